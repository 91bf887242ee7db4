// The board's and the log's menus and the results map window, in the real
// window on Qt's offscreen platform.
#include "U_Quorvane.h"
#include "window_fixture.h"
#include "board_controls.h"
#include "board_painter.h"
#include "board_text.h"
#include "board_view.h"
#include "results_actions.h"
#include "results_map_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTextDocument>
#include <QToolTip>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>

namespace {

// Leaves the separators out and keeps the ampersands and dots, so a test compares a menu's wording
// and order in one step and does not depend on where the dividing lines are.
QStringList Texts(const QList<QAction*>& AActions)
{
    QStringList texts;
    for (const QAction* action : AActions)
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

// The text has to match in full, with the mnemonic's ampersand and the trailing dots, as in "Save
// &log...". The first match wins, and a menu without such an item gives nullptr.
QAction* ActionNamed(const QMenu* AMenu, const QString& AText)
{
    for (QAction* action : AMenu->actions())
        if (action->text() == AText)
            return action;
    return nullptr;
}

// The move list and the board of the worked tour from A1 to H7, read off its
// drawing alone.
QString WorkedTourCopy()
{
    // Inverts the drawing: the number on a square is the place of its name in the list. B3 shows
    // 2, so its name goes to index 1. This relies on the drawing holding each number from 1 to 64
    // once; a repeated number would leave an empty name at another place.
    const TShownBoard shown = ParseShownBoard(WorkedTourA1H7);
    QStringList names(DefaultBoardSize * DefaultBoardSize);
    for (int col = 0; col < DefaultBoardSize; ++col)
        for (int row = 0; row < DefaultBoardSize; ++row)
            names[shown[col][row] - 1] = QString::fromLatin1(CellName(col, row));
    // The same shape as the clipboard text: the names on one line with single blanks, a line
    // break, then the drawing unchanged.
    return names.join(QLatin1Char(' ')) + QLatin1Char('\n') + QString::fromLatin1(WorkedTourA1H7);
}

// A knight's tour of the 8 x 8 board from AStart to AEnd, in move order, read
// off a copied move list; empty if it is none.
std::vector<TPoint> TourOf(const QString& AMoves, TPoint AStart, TPoint AEnd)
{
    std::vector<TPoint> tour;
    // Pairs of plain ints, because they bring the ordering that std::set needs.
    std::set<std::pair<int, int>> seen;
    for (const QString& name : AMoves.split(QLatin1Char(' '))) {
        // An empty move list ends here too: splitting an empty string still gives one empty name,
        // whose size is not 2.
        if (name.size() != 2)
            return {};
        // Letters count columns from 'A' and digits count rows from '1', both down to zero, so
        // "B3" becomes {1, 2}.
        const TPoint square{name[0].unicode() - 'A', name[1].unicode() - '1'};
        if (!tour.empty()) {
            // A product of 2 arises just from a step of 1 by 2 or 2 by 1, which is the knight's
            // move. B3 to C1 gives 1 * 2 = 2, while a diagonal neighbour gives 1 and a step along
            // a row or column gives 0. The first square has no predecessor and skips the test.
            const int dx = std::abs(square.X - tour.back().X), dy = std::abs(square.Y - tour.back().Y);
            if (dx * dy != 2)
                return {};
        }
        // insert() reports false for a square already in the set, so a second visit rejects the
        // list. Together with the size test below this makes 64 different squares.
        if (!seen.insert({square.X, square.Y}).second)
            return {};
        tour.push_back(square);
    }
    // The length is tested first, so front() and back() are read just for a full list. A tour
    // running from the end to the start is refused as well, since both ends are compared in their
    // order.
    if (tour.size() != 64 || !(tour.front() == AStart) || !(tour.back() == AEnd))
        return {};
    return tour;
}

// ATour drawn as the copy draws the board: row 1 first, move k on the k-th square.
QString Drawn(const std::vector<TPoint>& ATour)
{
    // Indexed by row first, because the drawing is put together row by row. B3 as move 2 is k = 1
    // and lands in numbers[2][1], the second column of the third line.
    int numbers[8][8] = {};
    for (std::size_t k = 0; k < ATour.size(); ++k)
        numbers[ATour[k].Y][ATour[k].X] = static_cast<int>(k) + 1;
    QString text;
    for (const auto& row : numbers) {
        QStringList cells;
        // Right-aligned to two characters, so move 7 becomes " 7" and the columns line up with the
        // two-digit moves. The last row ends with a line break like the others.
        for (int number : row)
            cells << QStringLiteral("%1").arg(number, 2);
        text += cells.join(QLatin1Char(' ')) + QLatin1Char('\n');
    }
    return text;
}

// A file that cannot be opened gives an empty array, just as an empty file does. Tests that
// compare contents therefore fail by themselves when nothing was written, while those expecting no
// file ask QFile::exists() instead.
QByteArray ReadAll(const QString& AFile)
{
    QFile file(AFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Qt Test runs each private slot as a test of its own, once per row where a matching _data slot
// exists, with init() before it and cleanup() after it, so no test builds on another one's window.
// The fixture supplies F, the window, and the records the tests compare: Boxes holds the message
// texts, Asked the titles of the save questions, and Answer is the path those questions are
// answered with. QObject has to stay the first base class, as moc requires.
class TResultsTest : public QObject, public TWindowFixture {
    Q_OBJECT

    TResultsActions* R = nullptr;

    // Runs a whole batch through the window's own controls. The quadrants lie in a 2 x 2 grid,
    // numbered along the rows: 3 gives row 1, column 0. The batch is finished when the click
    // returns, since callers read its records at once. Its message boxes are then dropped, so a
    // later comparison of Boxes sees just what the test itself caused.
    void RunQuadrant(int AQuadrant)
    {
        F->StringGrid1->setCurrentCell((AQuadrant - 1) / 2, (AQuadrant - 1) % 2);
        QTest::mouseClick(F->FindAllBtn, Qt::LeftButton);
        Boxes.clear();
    }

    // The first pair of the batch that ATest picks.
    TPairRecord PairOfBatch(const std::function<bool(const TPairRecord&)>& ATest)
    {
        for (const TPairRecord& record : F->Model.LastBatch())
            if (ATest(record))
                return record;
        // A default record stands for no match, so the caller has to check what it got, as
        // copyTourOfATurnedOrReversedSearch does by comparing the outcome, before it uses the
        // squares.
        return {};
    }

    // Turns a pair into the point of the view to click or hover. The cell is in the map's own
    // units and the view's transform scales it, so the result holds just for the view's present
    // size; callers wait until the window is exposed before asking. The centre is taken as QRectF
    // because QRect::center() rounds to whole units, an error the scaling would enlarge.
    QPoint CentreOfCell(TResultsMapView* AView, TPoint AStart, TPoint AEnd)
    {
        return AView->MapToWidget().map(QRectF(AView->Map().CellRect(AStart, AEnd)).center()).toPoint();
    }

    // Right-clicks AWidget and returns the menu that pops up, still open.
    QMenu* RightClick(QWidget* AWidget, QPoint APoint)
    {
        // sendEvent() delivers at once, so the menu is up when it returns. This works as long as
        // the handler pops the menu up without waiting for a choice; a blocking exec() would hold
        // the test here.
        QContextMenuEvent event(QContextMenuEvent::Mouse, APoint, AWidget->mapToGlobal(APoint));
        QApplication::sendEvent(AWidget, &event);
        // Gives nullptr both when nothing popped up and when the popup is not a menu, which the
        // callers check first.
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

private slots:
    // Every test starts on the 8 x 8 board with a known word on the clipboard. Tests in which
    // nothing may be copied look for that word afterwards.
    void init()
    {
        Open(DefaultBoardSize, true);
        R = F->Results.get();
        QApplication::clipboard()->setText(QStringLiteral("before"));
    }
    // Qt Test calls this after a failed test too. A failing QVERIFY leaves the slot early, so
    // closing the window at the end of each test would be skipped then.
    void cleanup() { Close(); }

    // The mouse and the menu key must open the same menu object, the one BoardMenu() returns. On a
    // fresh board the picture can be saved already, but there is no tour to copy.
    void boardMenu()
    {
        QVERIFY(R != nullptr);
        QMenu* menu = RightClick(F->BoardView, F->BoardView->CellRect(3, 3).center());
        QVERIFY(menu != nullptr);
        QCOMPARE(menu, R->BoardMenu());
        QCOMPARE(Texts(menu->actions()), (QStringList{"Show &path", "&Copy tour", "Save &picture..."}));
        QVERIFY(R->ShowPathAction->isCheckable());
        QVERIFY(!R->ShowPathAction->isChecked());
        QVERIFY2(!R->CopyTourAction->isEnabled(), "no tour on the board yet");
        QVERIFY(R->SavePictureAction->isEnabled());
        // The standard keys, shown in the menu.
        QCOMPARE(R->CopyTourAction->shortcut(), QKeySequence(QKeySequence::Copy));
        QCOMPARE(R->SavePictureAction->shortcut(), QKeySequence(QKeySequence::Save));
        QVERIFY(R->CopyTourAction->isShortcutVisibleInContextMenu());
        QVERIFY(R->SavePictureAction->isShortcutVisibleInContextMenu());
        // Needed for the second half: with this menu still open it would remain the active popup,
        // and the last check would pass even if the key event did nothing.
        menu->close();

        // The menu key opens it as well.
        F->BoardView->setFocus();
        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(10, 10), F->BoardView->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(F->BoardView, &key);
        QCOMPARE(QApplication::activePopupWidget(), R->BoardMenu());
    }

    // Counts the path's pixels before, during and after switching it on. The zero counts also show
    // that nothing else on the board, with all its 64 numbers in place, is painted in exactly that
    // colour.
    void showPathDrawsThePath()
    {
        FindOne(QStringLiteral("A1"), QStringLiteral("H7"), true);
        // Format_RGB32 gives opaque pixels, which is what QColor::rgb() returns too, so the two
        // compare directly. Blended pixels at a line's smoothed edge have other values and are not
        // counted.
        const auto pathPixels = [this] {
            const QImage image = F->BoardView->grab().toImage().convertToFormat(QImage::Format_RGB32);
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    count += image.pixel(x, y) == PathColour.rgb();
            return count;
        };
        QVERIFY(!F->BoardView->ShowPath());
        QCOMPARE(pathPixels(), 0);
        R->ShowPathAction->trigger();
        QVERIFY(F->BoardView->ShowPath());
        // A loose lower bound: it tells a drawn path from a few stray pixels without tying the
        // test to a line width.
        QVERIFY(pathPixels() > 1000);
        R->ShowPathAction->trigger();
        QVERIFY(!F->BoardView->ShowPath());
        QCOMPARE(pathPixels(), 0);
    }

    // On screen, not just in a fresh rendering: a move taken back takes its step
    // off the board although the cells the step crossed did not change.
    void pathOnScreenFollowsTakenBackMoves()
    {
        FindOne(QStringLiteral("A1"), QStringLiteral("H7"), true);
        R->ShowPathAction->trigger();
        // Lets the event loop run so that the repaint reaches the screen before it is grabbed.
        QTest::qWait(20);
        // Reads what is really on the screen. BoardView->grab() paints the widget anew, so a line
        // left behind by an incomplete repaint would not show there; the last comparison sets the
        // two against each other.
        const auto screen = [this] {
            return F->screen()->grabWindow(F->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        };
        // The screen grab covers the whole window, so positions on the board have to be shifted by
        // the board's corner.
        const QPoint origin = F->BoardView->mapTo(F.get(), QPoint(0, 0));
        // Looks at the point halfway between the centres of two successive squares. For a knight's
        // move from B3 to C1 that point lies on the edge between B2 and C2, away from the numbers
        // of both end squares.
        const auto midway = [&](const QImage& AImage, int AMove) {
            const TPoint a = F->Model.Board.Moves[AMove], b = F->Model.Board.Moves[AMove + 1];
            const QPointF middle = (QRectF(F->BoardView->CellRect(a.X, a.Y)).center()
                                    + QRectF(F->BoardView->CellRect(b.X, b.Y)).center()) / 2;
            return AImage.pixel(origin + middle.toPoint()) == PathColour.rgb();
        };
        const QImage before = screen();
        // Moves count from 1, and 64 moves have 63 steps between them; the last round reads
        // Moves[63] and Moves[64].
        for (int move = 1; move < 64; ++move)
            QVERIFY(midway(before, move));

        // Takes moves 64 to 61 back, which leaves 60 on the board and makes the last four steps
        // disappear from the path.
        for (int i = 0; i < 4; ++i)
            F->Model.Board.UndoMove();  // as the search takes moves back, through the board's host
        F->BoardView->FlushMarks();
        QTest::qWait(20);
        const QImage after = screen().copy(QRect(origin, F->BoardView->size()));
        // The first comparison makes sure the screen changed at all; the second wants it equal,
        // pixel for pixel, to a fresh rendering, so a remnant of a single old step fails it.
        QVERIFY(after != before.copy(QRect(origin, F->BoardView->size())));
        QCOMPARE(after, F->BoardView->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }

    // The real question: a save dialog with both kinds of picture, and a name
    // typed without a suffix gets ".png".
    void savePictureAsksWithAFileDialog()
    {
        FindOne(QStringLiteral("A1"), QStringLiteral("H7"), true);
        // The other tests have the question answered from Answer or by a function of their own;
        // this one puts the real dialog in.
        R->AskFileName = DefaultAsk;
        QTemporaryDir dir;
        QStringList filters;
        // Starts with the opposite of the expected value, so the check below fails if the timer
        // finds no dialog.
        QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
        // Has to be armed before the trigger, which does not return while the dialog is waiting.
        // The dialog's own event loop then fires the timer, and the lambda looks for the visible
        // dialog and answers it from inside.
        QTimer::singleShot(0, this, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) {
                    filters = dialog->nameFilters();
                    mode = dialog->acceptMode();
                    dialog->selectFile(dir.filePath(QStringLiteral("board")));
                    // Goes through QDialog because accept() is protected in QFileDialog but public
                    // in its base; the call is virtual and still reaches the file dialog's
                    // version.
                    static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, which adds the suffix
                }
        });
        R->SavePictureAction->trigger();
        QCOMPARE(mode, QFileDialog::AcceptSave);
        QCOMPARE(filters, (QStringList{"PNG picture (*.png)", "SVG picture (*.svg)"}));
        QCOMPARE(Boxes, QStringList{});
        // Checks the suffix as well: if the file had been saved as plain "board", no image would
        // load from "board.png" and its size would be 0 x 0.
        QCOMPARE(QImage(dir.filePath(QStringLiteral("board.png"))).size(), F->BoardView->size());
    }

    // Ctrl+C means two things in this window. With the board focused it copies the tour, and with
    // the log focused it copies the selected text, so both are pressed in turn and the clipboard
    // is compared after each.
    void copyTourWithTheBoardFocused()
    {
        FindOne(QStringLiteral("A1"), QStringLiteral("H7"), true);
        // Pending events are handled first, so the check holds whether the action is enabled at
        // once or by a queued update.
        QApplication::processEvents();
        QVERIFY(R->CopyTourAction->isEnabled());
        F->BoardView->setFocus();
        QVERIFY(F->BoardView->hasFocus());
        QTest::keyClick(F->BoardView, Qt::Key_C, Qt::ControlModifier);
        const QString copied = QApplication::clipboard()->text();
        // Move 2 on B3 and move 3 on C1, as the drawing has them.
        QVERIFY2(copied.startsWith(QStringLiteral("A1 B3 C1 A2 ")), qPrintable(copied));
        QCOMPARE(copied, WorkedTourCopy());
        QCOMPARE(copied.section(QLatin1Char('\n'), 0, 0).split(QLatin1Char(' ')).size(), 64);

        // Elsewhere Ctrl+C is the control's own copy.
        F->Memo1->setFocus();
        QVERIFY(F->Memo1->hasFocus());
        // A text edit copies its selection. Without one the clipboard would keep the tour from
        // above, and the last comparison would fail.
        F->Memo1->selectAll();
        QTest::keyClick(F->Memo1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), F->Memo1->toPlainText());
    }

    // Covers both ways of having no tour: before a search, and after one that ran out of attempts.
    // The key and the action itself must both leave the word that init() put on the clipboard.
    void copyTourNeedsACompleteTour()
    {
        F->BoardView->setFocus();
        QVERIFY(F->BoardView->hasFocus());
        QTest::keyClick(F->BoardView, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));

        FindOne(QStringLiteral("B1"), QStringLiteral("C7"), true);  // unsolved at 100: move 1 alone
        QCOMPARE(Boxes, QStringList{QStringLiteral("No solution found after 100 move attempts")});
        QApplication::processEvents();
        QVERIFY(!R->CopyTourAction->isEnabled());
        R->CopyTourAction->trigger();
        F->BoardView->setFocus();
        QVERIFY(F->BoardView->hasFocus());
        QTest::keyClick(F->BoardView, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    }

    // Each row pairs a file name with the bytes such a file has to begin with, so the test sees
    // that the suffix picks the format. The hex escape in the PNG row ends at the P, which is not
    // a hex digit.
    void savePictureByCtrlS_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("png") << QStringLiteral("board.png") << QByteArray("\x89PNG");
        QTest::newRow("svg") << QStringLiteral("board.svg") << QByteArray("<?xml");
    }
    void savePictureByCtrlS()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, start);
        FindOne(QStringLiteral("A1"), QStringLiteral("H7"), true);
        // The path is switched on so that the saved picture has to show it, just as the board
        // does.
        R->ShowPathAction->trigger();
        QTemporaryDir dir;
        Answer = dir.filePath(name);
        // The key goes to the window and not to the board as Ctrl+C does, so saving must work from
        // there.
        QTest::keyClick(F.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Asked, QStringList{QStringLiteral("Save picture")});
        QCOMPARE(Boxes, QStringList{});
        const QByteArray saved = ReadAll(Answer);
        QVERIFY(saved.startsWith(start));
        // The PNG must equal the board as drawn, pixel for pixel; both sides are converted to one
        // format because images of different formats do not compare equal. The SVG has no pixels
        // to compare, so the path is recognised by its colour, written as "#rrggbb".
        if (name.endsWith(QStringLiteral(".png")))
            QCOMPARE(QImage(Answer).convertToFormat(QImage::Format_RGB32),
                     F->BoardView->grab().toImage().convertToFormat(QImage::Format_RGB32));
        else
            QVERIFY(saved.contains(PathColour.name().toLatin1()));
    }

    void savePictureErrors()
    {
        QTemporaryDir dir;
        // The folder "missing" is not created, so the file cannot be opened. Just the start of the
        // message is compared, because the reason after the colon comes from the system.
        Answer = dir.filePath(QStringLiteral("missing/board.png"));
        R->SavePictureAction->trigger();
        QCOMPARE(Boxes.size(), 1);
        QVERIFY2(Boxes[0].startsWith(QStringLiteral("Cannot save \"%1\": ").arg(Answer)), qPrintable(Boxes[0]));
        QVERIFY(!QFile::exists(Answer));

        Boxes.clear();
        Answer = dir.filePath(QStringLiteral("board.bmp"));
        R->SavePictureAction->trigger();
        QCOMPARE(Boxes, QStringList{QStringLiteral("Cannot save \"%1\": the name must end in .png or .svg").arg(Answer)});
        // The folder is still empty, so neither failed save left a file behind, not even one of
        // zero bytes.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});

        // A question answered with nothing saves nothing and says nothing.
        Boxes.clear();
        Answer.clear();
        R->SavePictureAction->trigger();
        QCOMPARE(Boxes, QStringList{});
    }

    // The log's menu is Qt's standard menu with the program's two items added at its end.
    void memoMenu()
    {
        // In a QPlainTextEdit the mouse events of the text area arrive at the viewport, so the
        // right-click is sent there.
        QMenu* menu = RightClick(F->Memo1->viewport(), QPoint(20, 20));
        QVERIFY(menu != nullptr);
        const QStringList texts = Texts(menu->actions());
        QCOMPARE(texts.mid(texts.size() - 2), (QStringList{"Save &log...", "Results &map..."}));
        // Qt's own items come first.
        QVERIFY2(texts.size() > 4, qPrintable(texts.join(QLatin1Char('|'))));
        // The expected items come from a second standard menu made on the spot, so the test
        // follows the wording of the Qt it runs with.
        const QStringList standard = Texts(F->Memo1->createStandardContextMenu()->actions());
        QCOMPARE(texts.mid(0, standard.size()), standard);
        QCOMPARE(ActionNamed(menu, QStringLiteral("Results &map..."))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
        QVERIFY(ActionNamed(menu, QStringLiteral("Results &map..."))->isShortcutVisibleInContextMenu());
        menu->close();
    }

    void saveLogWritesUtf8()
    {
        FindOne(QStringLiteral("A1"), QStringLiteral("H7"), true);
        // Two full-width characters and a dash, each of them three bytes long in UTF-8. The check
        // of the file's end spells those bytes out, so another encoding cannot pass.
        F->Memo1->appendPlainText(QStringLiteral("Ａ１ – noted"));
        QTemporaryDir dir;
        Answer = dir.filePath(QStringLiteral("log.txt"));
        // Builds the menu without popping it up. It belongs to the caller, hence the delete once
        // the item was triggered.
        QMenu* menu = R->CreateMemoMenu(QPoint(5, 5));
        ActionNamed(menu, QStringLiteral("Save &log..."))->trigger();
        delete menu;
        QCOMPARE(Asked, QStringList{QStringLiteral("Save log")});
        QCOMPARE(Boxes, QStringList{});
        const QByteArray saved = ReadAll(Answer);
        QCOMPARE(QString::fromUtf8(saved), F->Memo1->toPlainText() + QLatin1Char('\n'));
        // 63 is the least possible: the start square is given, and each of the other 63 squares
        // takes one move, so this search took no move back.
        QVERIFY(saved.startsWith("#1: From A1 to H7 Solved in 63 move attempts\n"));
        QVERIFY(saved.endsWith("\xef\xbc\xa1\xef\xbc\x91 \xe2\x80\x93 noted\n"));

        Answer = dir.filePath(QStringLiteral("missing/log.txt"));
        // The action does not belong to the menu deleted above and can still be triggered.
        R->SaveLogAction->trigger();
        QCOMPARE(Boxes.size(), 1);
        QVERIFY2(Boxes[0].startsWith(QStringLiteral("Cannot save \"%1\": ").arg(Answer)), qPrintable(Boxes[0]));
        QVERIFY(!QFile::exists(Answer));
    }

    void resultsMapOfTheLastBatch()
    {
        // The map window does not exist until it is asked for the first time; from then on the
        // same one is used again.
        QVERIFY(R->MapWindow() == nullptr);
        RunQuadrant(1);
        // Quadrant 1 has 4 x 4 = 16 start squares, and each is paired with all 64 squares: 16 * 64
        // = 1024. The pairs that cannot have a tour are included.
        QCOMPARE(F->Model.LastBatch().size(), std::size_t(1024));
        QTest::keyClick(F.get(), Qt::Key_M, Qt::ControlModifier);
        TResultsMapWindow* map = R->MapWindow();
        QVERIFY(map != nullptr);
        QVERIFY(map->isVisible());
        // A separate window that does not block the main one; the rest of the test searches in the
        // main window while the map stays open.
        QVERIFY(map->isWindow());
        QCOMPARE(map->windowModality(), Qt::NonModal);
        QCOMPARE(map->View->Map().Records().size(), std::size_t(1024));
        // Resizable, and the picture follows the window.
        map->resize(900, 700);
        QCOMPARE(map->size(), QSize(900, 700));
        // m11() is the horizontal scale, so a value above 1 means the map is drawn larger than its
        // own size.
        QVERIFY(map->View->MapToWidget().m11() > 1.0);

        // A single tour leaves the map of the batch and its log; the next
        // batch replaces them.
        const QString batchLog = F->Memo1->toPlainText();
        FindOne(QStringLiteral("A1"), QStringLiteral("H7"), true);
        QCOMPARE(F->Model.Records().size(), std::size_t(1));
        QCOMPARE(F->Model.LastBatch().size(), std::size_t(1024));
        QCOMPARE(F->Model.LastBatch().front().Start, (TPoint{0, 0}));
        QCOMPARE(map->View->Map().Records().size(), std::size_t(1024));
        QTemporaryDir dir;
        Answer = dir.filePath(QStringLiteral("batch-log.txt"));
        // The log on screen now has the single tour in it, yet the map saves the text the log had
        // when the batch ended.
        map->SaveLogAction->trigger();
        QCOMPARE(QString::fromUtf8(ReadAll(Answer)), batchLog + QLatin1Char('\n'));
        RunQuadrant(4);
        // {4, 4} is E5, the first start square of quadrant 4. The map was open all the time and
        // took over the new batch without being reopened.
        QCOMPARE(map->View->Map().Records().front().Start, (TPoint{4, 4}));

        // Closing the map only hides it; closing the window closes the map too.
        map->close();
        R->ResultsMapAction->trigger();
        QCOMPARE(R->MapWindow(), map);
        QVERIFY(map->isVisible());
        F->close();
        QVERIFY(!map->isVisible());
    }

    void resultsMapTellsTheTriesOnHover()
    {
        RunQuadrant(1);
        R->ResultsMapAction->trigger();
        TResultsMapView* view = R->MapWindow()->View;
        // The view gets its final size when the window is shown. The transform depends on that
        // size, so the hover point is worked out after this wait.
        QVERIFY(QTest::qWaitForWindowExposed(R->MapWindow()));
        const TResultsMap& map = view->Map();
        // Columns and rows count from 0: {1, 0} is B1 and {2, 6} is C7, the pair that has no
        // solution within 100 attempts.
        const QPoint b1c7 = view->MapToWidget().map(QRectF(map.CellRect({1, 0}, {2, 6})).center()).toPoint();
        QHelpEvent help(QEvent::ToolTip, b1c7, view->mapToGlobal(b1c7));
        QApplication::sendEvent(view, &help);
        // Goes the opposite way, from the widget's point back to the map's units and to the record
        // there. The expected number of attempts thus comes from the batch itself and not from a
        // fixed figure.
        const TPairRecord* record = map.RecordAt(view->MapToWidget().inverted().map(QPointF(b1c7)));
        QVERIFY(record && record->Outcome == TOutcome::Unsolved);
        QCOMPARE(QToolTip::text(), QStringLiteral("B1 to C7: not solved after %1 move attempts").arg(record->TotalTries));
    }

    // A pair found on a turned board and from its end is the hardest case for this: the click must
    // still fill in the squares as the user sees them and arrive at the same tour as the batch.
    void doubleClickInTheMapRunsThePair()
    {
        RunQuadrant(1);
        R->ResultsMapAction->trigger();
        TResultsMapView* view = R->MapWindow()->View;
        QVERIFY(QTest::qWaitForWindowExposed(R->MapWindow()));
        // A pair the batch solved by a turned and reversed attempt.
        const TPairRecord* chosen = nullptr;
        for (const TPairRecord& record : view->Map().Records())
            if (record.Outcome == TOutcome::Solved && record.Attempt == TAttempt::Rotated90Reversed) {
                chosen = &record;
                break;
            }
        QVERIFY(chosen != nullptr);
        // A copy, because chosen points into the map's own records and the double-click below
        // starts a search.
        const TPairRecord pair = *chosen;
        const QString start = QString::fromLatin1(CellName(pair.Start.X, pair.Start.Y));
        const QString end = QString::fromLatin1(CellName(pair.End.X, pair.End.Y));
        F->Speedbar->setValue(F->Speedbar->maximum());
        const QPoint at = view->MapToWidget().map(QRectF(view->Map().CellRect(pair.Start, pair.End)).center()).toPoint();
        QTest::mouseDClick(view, Qt::LeftButton, {}, at);

        QCOMPARE(F->StartEdt->text(), start);
        QCOMPARE(F->EndEdt->text(), end);
        QCOMPARE(F->Model.Records().size(), std::size_t(1));
        QCOMPARE(F->Model.Records()[0].Start, pair.Start);
        QCOMPARE(F->Model.Records()[0].End, pair.End);
        QCOMPARE(F->Model.Records()[0].Tour, pair.Tour);
        const QStringList log = F->Memo1->toPlainText().split(QLatin1Char('\n'));
        // The line's number is the count of all pairs tried so far, the batch included, so it is
        // read from the statistics.
        QVERIFY2(log[0].startsWith(QStringLiteral("#%1: From %2 to %3 Solved in %4 move attempts")
                                       .arg(F->Model.Jobs.Stats.Tried)
                                       .arg(start, end)
                                       .arg(pair.Tries)),
                 qPrintable(log[0]));
        QCOMPARE(Boxes, QStringList{});
        // The map still shows the batch.
        QCOMPARE(view->Map().Records().size(), std::size_t(1024));
        // Outside the cells a double-click does nothing.
        QTest::mouseDClick(view, Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(F->StartEdt->text(), start);
    }

    // Saves the map in three ways, by its button, by Ctrl+S and by its action, the last one into a
    // folder that does not exist.
    void resultsMapSaves()
    {
        RunQuadrant(1);
        R->ResultsMapAction->trigger();
        TResultsMapWindow* map = R->MapWindow();
        QTemporaryDir dir;
        Answer = dir.filePath(QStringLiteral("map.png"));
        QTest::mouseClick(map->SaveBtn, Qt::LeftButton);
        QCOMPARE(Asked, QStringList{QStringLiteral("Save results map")});
        QCOMPARE(Boxes, QStringList{});
        // The picture has the map's own size and not the size of the view, so enlarging the window
        // does not change the file.
        QCOMPARE(QImage(Answer).size(), map->View->Map().Size());

        Answer = dir.filePath(QStringLiteral("map.svg"));
        QVERIFY(QTest::qWaitForWindowExposed(map));
        QTest::keyClick(map, Qt::Key_S, Qt::ControlModifier);
        // The labels are stored in the SVG as text, where they can be searched for.
        QVERIFY(ReadAll(Answer).contains("From B1"));

        Answer = dir.filePath(QStringLiteral("missing/map.svg"));
        map->SaveAction->trigger();
        QCOMPARE(Boxes.size(), 1);
        QVERIFY2(Boxes[0].startsWith(QStringLiteral("Cannot save \"%1\": ").arg(Answer)), qPrintable(Boxes[0]));
        QVERIFY(!QFile::exists(Answer));
    }

    // Every copy test above uses a pair the plain attempt solves: these tours
    // were found reversed or on a turned board, and the copy still runs from
    // the user's start square to the user's end square.
    void copyTourOfATurnedOrReversedSearch_data()
    {
        // Passed as an int, a type the data table takes without further declaration and one the
        // test can do sums with.
        QTest::addColumn<int>("attempt");
        QTest::newRow("reversed") << int(TAttempt::Reversed);
        QTest::newRow("rotated 90") << int(TAttempt::Rotated90);
        QTest::newRow("rotated 90 reversed") << int(TAttempt::Rotated90Reversed);
        QTest::newRow("rotated 180") << int(TAttempt::Rotated180);
    }
    void copyTourOfATurnedOrReversedSearch()
    {
        QFETCH(int, attempt);
        RunQuadrant(1);
        const TPairRecord pair = PairOfBatch([&](const TPairRecord& ARecord) {
            return ARecord.Outcome == TOutcome::Solved && int(ARecord.Attempt) == attempt;
        });
        // Fails here if the batch has no pair solved by this attempt, before the default record's
        // squares are used.
        QCOMPARE(pair.Outcome, TOutcome::Solved);
        FindOne(QString::fromLatin1(CellName(pair.Start.X, pair.Start.Y)),
                QString::fromLatin1(CellName(pair.End.X, pair.End.Y)), true);
        QCOMPARE(int(F->Model.Records().back().Attempt), attempt);
        // The attempts come in pairs: the odd ones are reversed, and half the value, rounded down,
        // is the board's rotation. Value 3 stands for Reversed true and Rotation 1.
        QCOMPARE(F->Model.Board.Reversed, attempt % 2 == 1);
        QCOMPARE(F->Model.Board.Rotation, attempt / 2);
        QApplication::processEvents();
        F->BoardView->setFocus();
        QTest::keyClick(F->BoardView, Qt::Key_C, Qt::ControlModifier);
        const QString copied = QApplication::clipboard()->text();
        const QString moves = copied.section(QLatin1Char('\n'), 0, 0);
        // Checks the copied list by the rules alone: knight's moves, 64 different squares, and the
        // user's start and end in that order. A list left in the direction or the turn of the
        // search would come back empty.
        const std::vector<TPoint> tour = TourOf(moves, pair.Start, pair.End);
        QVERIFY2(!tour.empty(), qPrintable(moves));
        QCOMPARE(tour, pair.Tour);  // the batch found the same tour
        // The drawing is made anew from the copied moves, so the two halves of the clipboard text
        // are checked against each other.
        QCOMPARE(copied, moves + QLatin1Char('\n') + Drawn(tour));
        // The board on screen numbers the same squares.
        for (std::size_t k = 0; k < tour.size(); ++k)
            QCOMPARE(F->Model.Board.ShownText(tour[k].X, tour[k].Y), std::to_string(k + 1));
    }

    // A double-click on the map never loses the batch: a pair that cannot have
    // a tour does nothing; a searchable pair runs as "Find 1 tour", and the map
    // still shows the batch and saves its log.
    void doubleClickInTheMap_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("runs");
        QTest::newRow("the start square") << QStringLiteral("A1") << QStringLiteral("A1") << false;
        // Each knight's move changes the square's colour. A tour of 64 squares has 63 moves, an
        // odd number, so its ends differ in colour and a pair of equal colour has no tour.
        QTest::newRow("a same-colour square") << QStringLiteral("A1") << QStringLiteral("C1") << false;
        QTest::newRow("the start square of B3") << QStringLiteral("B3") << QStringLiteral("B3") << false;
        QTest::newRow("a searchable pair") << QStringLiteral("A1") << QStringLiteral("H7") << true;
        QTest::newRow("a pair not solved") << QStringLiteral("B1") << QStringLiteral("C7") << true;
    }
    void doubleClickInTheMap()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, runs);
        RunQuadrant(1);
        const QString batchLog = F->Memo1->toPlainText();
        // Each of the 16 start squares has 32 squares of the other colour, which makes 512 pairs
        // to search. The last line has no line break after it, hence the 1 added to the count.
        QCOMPARE(batchLog.count(QLatin1Char('\n')) + 1, 512 + 13 + 3);  // every pair's lines and the summary
        R->ResultsMapAction->trigger();
        TResultsMapWindow* map = R->MapWindow();
        QVERIFY(QTest::qWaitForWindowExposed(map));
        QVERIFY(map->SaveLogBtn->isEnabled());
        int col = 0, row = 0, endCol = 0, endRow = 0;
        QVERIFY(F->Model.ParseCell(start, col, row) && F->Model.ParseCell(end, endCol, endRow));
        F->Speedbar->setValue(F->Speedbar->maximum());
        QTest::mouseDClick(map->View, Qt::LeftButton, {}, CentreOfCell(map->View, {col, row}, {endCol, endRow}));

        if (runs) {
            QCOMPARE(F->StartEdt->text(), start);
            QCOMPARE(F->EndEdt->text(), end);
            QCOMPARE(F->Model.Records().size(), std::size_t(1));
            // The numbering runs on from the batch: 512 pairs were tried there, so this search is
            // number 513.
            QVERIFY(F->Memo1->toPlainText().startsWith(QStringLiteral("#513: From %1 to %2 ").arg(start, end)));
            // A solved pair runs without a message and an unsolved one brings up one box, so the
            // expected list follows from the record.
            QCOMPARE(Boxes, QStringList(F->Model.Records()[0].Outcome == TOutcome::Solved
                                            ? QStringList{}
                                            : QStringList{QStringLiteral("No solution found after 100 move attempts")}));
        } else {
            // Nothing was started: the records, the log and the list of boxes are as the batch
            // left them.
            QCOMPARE(F->Model.Records().size(), std::size_t(1024));
            QCOMPARE(F->Memo1->toPlainText(), batchLog);
            QCOMPARE(Boxes, QStringList{});
        }
        QCOMPARE(map->View->Map().Records().size(), std::size_t(1024));
        QCOMPARE(map->windowTitle(), QStringLiteral("Results map: Quadrant 1 of the 8 x 8 board, budget 100"));

        // The batch's log as it stood at its end, from the map's button.
        QTemporaryDir dir;
        Answer = dir.filePath(QStringLiteral("batch.txt"));
        QTest::mouseClick(map->SaveLogBtn, Qt::LeftButton);
        QCOMPARE(Asked.last(), QStringLiteral("Save log of the batch"));
        QCOMPARE(QString::fromUtf8(ReadAll(Answer)), batchLog + QLatin1Char('\n'));
        QVERIFY(batchLog.endsWith(QStringLiteral("-----------------------------\nTried 512, Solved 502, Not solved 10")));
    }

    // The files a save after a batch proposes name that batch: a quadrant, or
    // the whole board after "Find all on board", with its budget.
    void batchFileNames_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("quadrant");  // 0: the whole board
        // The place of the button in RadioItems. As the expected names show, 0 stands for a budget
        // of 100, 1 for 1000 and 2 for 5000.
        QTest::addColumn<int>("budgetItem");
        QTest::addColumn<QString>("name");
        QTest::newRow("quadrant 1 of 8 x 8") << 8 << 1 << 0 << QStringLiteral("quadrant-1-budget-100");
        QTest::newRow("quadrant 4 of 10 x 10") << 10 << 4 << 1 << QStringLiteral("quadrant-4-budget-1000");
        QTest::newRow("the whole 8 x 8 board") << 8 << 0 << 0 << QStringLiteral("board-8-budget-100");
        QTest::newRow("the whole 6 x 6 board") << 6 << 0 << 2 << QStringLiteral("board-6-budget-5000");
        QTest::newRow("the whole 5 x 5 board") << 5 << 0 << 1 << QStringLiteral("board-5-budget-1000");
    }
    void batchFileNames()
    {
        QFETCH(int, size);
        QFETCH(int, quadrant);
        QFETCH(int, budgetItem);
        QFETCH(QString, name);
        F->BoardSizeEdt->setValue(size);
        F->RadioItems[budgetItem]->click();
        if (quadrant > 0)
            RunQuadrant(quadrant);
        else
            QTest::mouseClick(F->FindBoardBtn, Qt::LeftButton);
        // RunQuadrant() has cleared the list already, but the search of the whole board by its
        // button has not.
        Boxes.clear();
        QStringList proposed;
        // Notes the proposed name at the moment the question is put, which is when a dialog would
        // need it. The empty answer counts as a cancelled question, so no file is written and no
        // box appears.
        R->AskFileName = [&](const QString&, const QStringList&) {
            proposed << R->SuggestedFile();
            return QString();
        };
        R->SaveResultsAction->trigger();
        R->ResultsMapAction->trigger();
        R->MapWindow()->SaveAction->trigger();
        R->MapWindow()->SaveLogAction->trigger();
        // The names come in the order of the triggers: the results, the map's picture and the log
        // of the batch, which share one stem.
        QCOMPARE(proposed, (QStringList{name + QStringLiteral(".csv"), name + QStringLiteral(".png"),
                                        name + QStringLiteral("-log.txt")}));
        QCOMPARE(Boxes, QStringList{});
    }

    // After the board was changed, a double-click on the map runs the pair on
    // the board of the batch the map shows: the window goes back to it first.
    void doubleClickAfterABoardChange_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("a larger board") << 10;
        QTest::newRow("a board without the square") << 5;
    }
    void doubleClickAfterABoardChange()
    {
        QFETCH(int, size);
        RunQuadrant(1);
        R->ResultsMapAction->trigger();
        TResultsMapWindow* map = R->MapWindow();
        QVERIFY(QTest::qWaitForWindowExposed(map));
        F->BoardSizeEdt->setValue(size);
        QCOMPARE(F->Model.Board.BoardSize, size);
        F->Speedbar->setValue(F->Speedbar->maximum());
        // B1 to C7 again. On the 5 x 5 board there is no C7, so the pair can run just because the
        // window returns to 8 x 8 first.
        QTest::mouseDClick(map->View, Qt::LeftButton, {}, CentreOfCell(map->View, {1, 0}, {2, 6}));

        // The same box as on the batch's own board with its budget of 100.
        QCOMPARE(Boxes, QStringList{QStringLiteral("No solution found after 100 move attempts")});
        QCOMPARE(F->Model.Board.BoardSize, 8);
        QCOMPARE(F->BoardSizeEdt->text(), QStringLiteral("8 x 8"));
        QCOMPARE(F->StartEdt->text(), QStringLiteral("B1"));
        QCOMPARE(F->EndEdt->text(), QStringLiteral("C7"));
        QCOMPARE(F->Model.Records().size(), std::size_t(1));
        QCOMPARE(F->Model.Records()[0].Start, (TPoint{1, 0}));
        QCOMPARE(F->Model.Records()[0].End, (TPoint{2, 6}));
        QVERIFY2(F->Memo1->toPlainText().contains(QStringLiteral(": From B1 to C7 Unsolved")),
                 qPrintable(F->Memo1->toPlainText()));
        QCOMPARE(map->windowTitle(), QStringLiteral("Results map: Quadrant 1 of the 8 x 8 board, budget 100"));
    }

    // Before any batch the map has nothing to save; after one, its title names
    // the batch.
    void resultsMapBeforeAndAfterABatch()
    {
        R->ResultsMapAction->trigger();
        TResultsMapWindow* map = R->MapWindow();
        QVERIFY(QTest::qWaitForWindowExposed(map));
        QCOMPARE(map->windowTitle(), QStringLiteral("Results map: no batch has run yet"));
        QVERIFY(!map->SaveBtn->isEnabled());
        QVERIFY(!map->SaveAction->isEnabled());
        QVERIFY(!map->SaveLogBtn->isEnabled());
        // The button and the action are disabled, so the shortcut must not even put the question.
        QTest::keyClick(map, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Asked, QStringList{});

        // The map stays open from here on, and its title and buttons have to follow each batch
        // without a new opening.
        RunQuadrant(3);
        QCOMPARE(map->windowTitle(), QStringLiteral("Results map: Quadrant 3 of the 8 x 8 board, budget 100"));
        QVERIFY(map->SaveBtn->isEnabled());
        QVERIFY(map->SaveLogBtn->isEnabled());
        F->RadioItems[1]->click();
        RunQuadrant(2);
        QCOMPARE(map->windowTitle(), QStringLiteral("Results map: Quadrant 2 of the 8 x 8 board, budget 1000"));
    }

    // The map shows the batch as soon as it ends, while its summary box is up.
    void resultsMapUpdatedBeforeTheSummaryBox()
    {
        R->ResultsMapAction->trigger();
        TResultsMapWindow* map = R->MapWindow();
        // Starts at 0, so the comparison fails if the batch ends without a message.
        std::size_t shown = 0;
        QString title;
        // Takes the place of the message box and looks at the map at the moment a real box would
        // be waiting for the user. Reading the map after RunQuadrant() could not tell an update
        // before the box from one after it.
        F->Model.ShowMessage = [&](const QString& AText) {
            Boxes << AText;
            shown = map->View->Map().Records().size();
            title = map->windowTitle();
        };
        RunQuadrant(1);
        QCOMPARE(shown, std::size_t(1024));
        QCOMPARE(title, QStringLiteral("Results map: Quadrant 1 of the 8 x 8 board, budget 100"));
    }

    void resultsMapKeys()
    {
        RunQuadrant(1);
        R->ResultsMapAction->trigger();
        TResultsMapWindow* map = R->MapWindow();
        QVERIFY(QTest::qWaitForWindowExposed(map));
        // Keyboard focus takes effect in the active window, so the map is activated before its
        // buttons are given focus.
        map->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(map));
        QTemporaryDir dir;
        Answer = dir.filePath(QStringLiteral("map.png"));
        // Return and the keypad's Enter are two different key codes, and both have to press the
        // focused button.
        for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
            // Without this, the second round would find the file of the first and pass even if
            // Enter did nothing.
            QFile::remove(Answer);
            map->SaveBtn->setFocus(Qt::TabFocusReason);
            QTest::keyClick(map->SaveBtn, Qt::Key(key));
            QVERIFY(QFile::exists(Answer));
        }
        QCOMPARE(Asked, (QStringList{"Save results map", "Save results map"}));
        map->SaveLogBtn->setFocus(Qt::TabFocusReason);
        Answer = dir.filePath(QStringLiteral("log.txt"));
        QTest::keyClick(map->SaveLogBtn, Qt::Key_Return);
        QVERIFY(QFile::exists(Answer));

        // Escape puts away the map alone; the main window stays.
        QTest::keyClick(map, Qt::Key_Escape);
        QVERIFY(!map->isVisible());
        QVERIFY(F->isVisible());
    }

    // Opened at a size where the map's smallest label is as high as the
    // window's text; closing and opening again keeps the size the user gave it.
    void resultsMapOpensReadable_data()
    {
        QTest::addColumn<bool>("openedFirst");
        QTest::newRow("opened after the batch") << false;
        QTest::newRow("opened before any batch") << true;
    }
    void resultsMapOpensReadable()
    {
        QFETCH(bool, openedFirst);
        // Opened first, the window is up with an empty map and gets its batch later. The readable
        // size has to come out the same way in both orders.
        if (openedFirst)
            R->ResultsMapAction->trigger();
        RunQuadrant(1);
        R->ResultsMapAction->trigger();
        TResultsMapWindow* map = R->MapWindow();
        QVERIFY(QTest::qWaitForWindowExposed(map));
        // QFontInfo tells the pixel size really in use; QFont::pixelSize() is -1 for a font set in
        // points.
        const int text = QFontInfo(map->font()).pixelSize();
        QVERIFY(text >= 11);
        // The label's height in the map's units times the view's scale is its height on screen.
        // The 0.01 allows for rounding in the scale.
        QVERIFY2(TResultsMap::SmallestTextHeight * map->View->MapToWidget().m11() >= text - 0.01,
                 qPrintable(QStringLiteral("%1 x %2 for text of %3 px").arg(map->width()).arg(map->height()).arg(text)));
        QVERIFY(map->width() > 406 && map->height() > 316);
        // Makes the size differ from the one the window chose, so a window that picked its own
        // size again on reopening would be caught.
        map->resize(map->width() + 40, map->height() + 30);
        const QSize chosen = map->size();
        map->close();
        R->ResultsMapAction->trigger();
        QCOMPARE(map->size(), chosen);
    }

    // A cell whose start and end are the same square stands for no search. Its tip says so, and
    // the legend has an entry for it.
    void hoverOnTheStartSquare()
    {
        RunQuadrant(1);
        R->ResultsMapAction->trigger();
        TResultsMapView* view = R->MapWindow()->View;
        QVERIFY(QTest::qWaitForWindowExposed(R->MapWindow()));
        const QPoint a3 = CentreOfCell(view, {0, 2}, {0, 2});
        QHelpEvent help(QEvent::ToolTip, a3, view->mapToGlobal(a3));
        QApplication::sendEvent(view, &help);
        QCOMPARE(QToolTip::text(), QStringLiteral("A3 to A3: the start square"));
        const auto legend = view->Map().Legend();
        QVERIFY(std::any_of(legend.begin(), legend.end(),
                            [](const TResultsMap::TLegendEntry& AEntry) { return AEntry.Text == QStringLiteral("The start square"); }));
    }

    // The log is the program's output: Undo takes none of it away, and
    // the user's own typing after it can still be undone.
    void undoLeavesTheProgramsLines()
    {
        FindOne(QStringLiteral("A1"), QStringLiteral("H7"), true);
        const QString log = F->Memo1->toPlainText();
        // The program's lines must leave no undo step behind; otherwise Ctrl+Z in the log would
        // remove them.
        QVERIFY(!F->Memo1->document()->isUndoAvailable());
        F->Memo1->setFocus();
        QTest::keyClick(F->Memo1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(F->Memo1->toPlainText(), log);
        F->Memo1->moveCursor(QTextCursor::End);
        // Typed characters that follow one another are joined into one undo step, so the single
        // Ctrl+Z below takes back the whole " ok".
        QTest::keyClicks(F->Memo1, QStringLiteral(" ok"));
        QCOMPARE(F->Memo1->toPlainText(), log + QStringLiteral(" ok"));
        QTest::keyClick(F->Memo1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(F->Memo1->toPlainText(), log);
        // Once more than there is to undo: the text must stop at the program's lines.
        QTest::keyClick(F->Memo1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(F->Memo1->toPlainText(), log);
    }

    // The last batch in the batch tool's own formats, byte for byte.
    void saveResultsAsTheBatchToolWrites_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("format");
        QTest::newRow("csv") << QStringLiteral("results.csv") << QStringLiteral("csv");
        // The capital letters show that the suffix is recognised in either case.
        QTest::newRow("json") << QStringLiteral("results.JSON") << QStringLiteral("json");
    }
    void saveResultsAsTheBatchToolWrites()
    {
        QFETCH(QString, name);
        QFETCH(QString, format);
        QVERIFY(!R->SaveResultsAction->isEnabled());
        // The window is set to the quadrant and budget that the batch tool is given below; the
        // outputs can be equal just because both run the same batch.
        F->RadioItems[1]->click();
        RunQuadrant(2);
        QVERIFY(R->SaveResultsAction->isEnabled());
        FindOne(QStringLiteral("A1"), QStringLiteral("H7"), true);  // the batch stays the one saved
        QTemporaryDir dir;
        Answer = dir.filePath(name);
        R->SaveResultsAction->trigger();
        QCOMPARE(Asked, QStringList{QStringLiteral("Save results")});
        // The proposed name still tells of the batch, although a single tour was searched after
        // it.
        QCOMPARE(R->SuggestedFile(), QStringLiteral("quadrant-2-budget-1000.csv"));
        QCOMPARE(Boxes, QStringList{});

        QProcess tool;
        tool.start(QStringLiteral(QUORVANE_BATCH),
                   {QStringLiteral("--quadrant"), QStringLiteral("2"), QStringLiteral("--budget"), QStringLiteral("1000"),
                    QStringLiteral("--format"), format});
        QVERIFY(tool.waitForFinished(20000));
        QCOMPARE(tool.exitCode(), 0);
        const QByteArray expected = tool.readAllStandardOutput();
        // Guards the comparison below: ReadAll() gives an empty array for a file that was not
        // written, and that would equal the output of a tool that printed nothing.
        QVERIFY(expected.size() > 1000);
        QCOMPARE(ReadAll(Answer), expected);

        Boxes.clear();
        Answer = dir.filePath(QStringLiteral("results.txt"));
        R->SaveResultsAction->trigger();
        QCOMPARE(Boxes, QStringList{QStringLiteral("Cannot save \"%1\": the name must end in .csv or .json").arg(Answer)});
        QVERIFY(!QFile::exists(Answer));
    }
};

// Supplies main() with the QApplication that widgets need and runs the slots of the class. The
// class is declared in a .cpp file, so moc's output for it has to be included here, after the
// declaration.
QTEST_MAIN(TResultsTest)
#include "results_test.moc"
