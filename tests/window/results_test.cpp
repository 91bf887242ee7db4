// The board's and the log's menus and the results map window, in the real
// window on Qt's offscreen platform.
#include "U_Quorvane.h"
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
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

QStringList Texts(const QList<QAction*>& AActions)
{
    QStringList texts;
    for (const QAction* action : AActions)
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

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
    const TShownBoard shown = ParseShownBoard(WorkedTourA1H7);
    QStringList names(DefaultBoardSize * DefaultBoardSize);
    for (int col = 0; col < DefaultBoardSize; ++col)
        for (int row = 0; row < DefaultBoardSize; ++row)
            names[shown[col][row] - 1] = QString::fromLatin1(CellName(col, row));
    return names.join(QLatin1Char(' ')) + QLatin1Char('\n') + QString::fromLatin1(WorkedTourA1H7);
}

QByteArray ReadAll(const QString& AFile)
{
    QFile file(AFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TResultsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Tf> F;
    TResultsActions* R = nullptr;
    QStringList Boxes;
    QStringList Asked;    // captions of the file questions
    QString Answer;       // the file name they get
    std::function<QString(const QString&, const QStringList&)> DefaultAsk;

    void FindOne(const QString& AStart, const QString& AEnd)
    {
        F->Speedbar->setValue(F->Speedbar->maximum());
        F->StartEdt->setText(AStart);
        F->EndEdt->setText(AEnd);
        QTest::mouseClick(F->Find1Btn, Qt::LeftButton);
    }

    void RunQuadrant(int AQuadrant)
    {
        F->StringGrid1->setCurrentCell((AQuadrant - 1) / 2, (AQuadrant - 1) % 2);
        QTest::mouseClick(F->FindAllBtn, Qt::LeftButton);
        Boxes.clear();
    }

    // Right-clicks AWidget and returns the menu that pops up, still open.
    QMenu* RightClick(QWidget* AWidget, QPoint APoint)
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, APoint, AWidget->mapToGlobal(APoint));
        QApplication::sendEvent(AWidget, &event);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

private slots:
    void init()
    {
        F = std::make_unique<Tf>();
        R = F->Results.get();
        Boxes.clear();
        Asked.clear();
        Answer.clear();
        F->ShowMessage = [this](const QString& AText) { Boxes << AText; };
        DefaultAsk = R->AskFileName;
        R->AskFileName = [this](const QString& ACaption, const QStringList&) {
            Asked << ACaption;
            return Answer;
        };
        F->show();
        QVERIFY(QTest::qWaitForWindowExposed(F.get()));
        F->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F.get()));
        QApplication::clipboard()->setText(QStringLiteral("before"));
    }
    void cleanup()
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        F.reset();
    }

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
        menu->close();

        // The menu key opens it as well.
        F->BoardView->setFocus();
        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(10, 10), F->BoardView->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(F->BoardView, &key);
        QCOMPARE(QApplication::activePopupWidget(), R->BoardMenu());
    }

    void showPathDrawsThePath()
    {
        FindOne(QStringLiteral("A1"), QStringLiteral("H7"));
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
        QVERIFY(pathPixels() > 1000);
        R->ShowPathAction->trigger();
        QVERIFY(!F->BoardView->ShowPath());
        QCOMPARE(pathPixels(), 0);
    }

    // On screen, not just in a fresh rendering: a move taken back takes its step
    // off the board although the cells the step crossed did not change.
    void pathOnScreenFollowsTakenBackMoves()
    {
        FindOne(QStringLiteral("A1"), QStringLiteral("H7"));
        R->ShowPathAction->trigger();
        QTest::qWait(20);
        const auto screen = [this] {
            return F->screen()->grabWindow(F->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        };
        const QPoint origin = F->BoardView->mapTo(F.get(), QPoint(0, 0));
        const auto midway = [&](const QImage& AImage, int AMove) {
            const TPoint a = F->Board.Moves[AMove], b = F->Board.Moves[AMove + 1];
            const QPointF middle = (QRectF(F->BoardView->CellRect(a.X, a.Y)).center()
                                    + QRectF(F->BoardView->CellRect(b.X, b.Y)).center()) / 2;
            return AImage.pixel(origin + middle.toPoint()) == PathColour.rgb();
        };
        const QImage before = screen();
        for (int move = 1; move < 64; ++move)
            QVERIFY(midway(before, move));

        for (int i = 0; i < 4; ++i)
            F->Board.UndoMove();  // as the search takes moves back, through the board's host
        F->BoardView->FlushMarks();
        QTest::qWait(20);
        const QImage after = screen().copy(QRect(origin, F->BoardView->size()));
        QVERIFY(after != before.copy(QRect(origin, F->BoardView->size())));
        QCOMPARE(after, F->BoardView->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }

    // The real question: a save dialog with both kinds of picture, and a name
    // typed without a suffix gets ".png".
    void savePictureAsksWithAFileDialog()
    {
        FindOne(QStringLiteral("A1"), QStringLiteral("H7"));
        R->AskFileName = DefaultAsk;
        QTemporaryDir dir;
        QStringList filters;
        QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
        QTimer::singleShot(0, this, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) {
                    filters = dialog->nameFilters();
                    mode = dialog->acceptMode();
                    dialog->selectFile(dir.filePath(QStringLiteral("board")));
                    static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, which adds the suffix
                }
        });
        R->SavePictureAction->trigger();
        QCOMPARE(mode, QFileDialog::AcceptSave);
        QCOMPARE(filters, (QStringList{"PNG picture (*.png)", "SVG picture (*.svg)"}));
        QCOMPARE(Boxes, QStringList{});
        QCOMPARE(QImage(dir.filePath(QStringLiteral("board.png"))).size(), F->BoardView->size());
    }

    void copyTourWithTheBoardFocused()
    {
        FindOne(QStringLiteral("A1"), QStringLiteral("H7"));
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
        F->Memo1->selectAll();
        QTest::keyClick(F->Memo1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), F->Memo1->toPlainText());
    }

    void copyTourNeedsACompleteTour()
    {
        F->BoardView->setFocus();
        QVERIFY(F->BoardView->hasFocus());
        QTest::keyClick(F->BoardView, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));

        FindOne(QStringLiteral("B1"), QStringLiteral("C7"));  // unsolved at 100: move 1 alone
        QCOMPARE(Boxes, QStringList{QStringLiteral("No solution found after 100 move attempts")});
        QApplication::processEvents();
        QVERIFY(!R->CopyTourAction->isEnabled());
        R->CopyTourAction->trigger();
        F->BoardView->setFocus();
        QVERIFY(F->BoardView->hasFocus());
        QTest::keyClick(F->BoardView, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    }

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
        FindOne(QStringLiteral("A1"), QStringLiteral("H7"));
        R->ShowPathAction->trigger();
        QTemporaryDir dir;
        Answer = dir.filePath(name);
        QTest::keyClick(F.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Asked, QStringList{QStringLiteral("Save picture")});
        QCOMPARE(Boxes, QStringList{});
        const QByteArray saved = ReadAll(Answer);
        QVERIFY(saved.startsWith(start));
        if (name.endsWith(QStringLiteral(".png")))
            QCOMPARE(QImage(Answer).convertToFormat(QImage::Format_RGB32),
                     F->BoardView->grab().toImage().convertToFormat(QImage::Format_RGB32));
        else
            QVERIFY(saved.contains(PathColour.name().toLatin1()));
    }

    void savePictureErrors()
    {
        QTemporaryDir dir;
        Answer = dir.filePath(QStringLiteral("missing/board.png"));
        R->SavePictureAction->trigger();
        QCOMPARE(Boxes.size(), 1);
        QVERIFY2(Boxes[0].startsWith(QStringLiteral("Cannot save \"%1\": ").arg(Answer)), qPrintable(Boxes[0]));
        QVERIFY(!QFile::exists(Answer));

        Boxes.clear();
        Answer = dir.filePath(QStringLiteral("board.bmp"));
        R->SavePictureAction->trigger();
        QCOMPARE(Boxes, QStringList{QStringLiteral("Cannot save \"%1\": the name must end in .png or .svg").arg(Answer)});
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});

        // A question answered with nothing saves nothing and says nothing.
        Boxes.clear();
        Answer.clear();
        R->SavePictureAction->trigger();
        QCOMPARE(Boxes, QStringList{});
    }

    void memoMenu()
    {
        QMenu* menu = RightClick(F->Memo1->viewport(), QPoint(20, 20));
        QVERIFY(menu != nullptr);
        const QStringList texts = Texts(menu->actions());
        QCOMPARE(texts.mid(texts.size() - 2), (QStringList{"Save &log...", "Results &map..."}));
        // Qt's own items come first.
        QVERIFY2(texts.size() > 4, qPrintable(texts.join(QLatin1Char('|'))));
        const QStringList standard = Texts(F->Memo1->createStandardContextMenu()->actions());
        QCOMPARE(texts.mid(0, standard.size()), standard);
        QCOMPARE(ActionNamed(menu, QStringLiteral("Results &map..."))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
        QVERIFY(ActionNamed(menu, QStringLiteral("Results &map..."))->isShortcutVisibleInContextMenu());
        menu->close();
    }

    void saveLogWritesUtf8()
    {
        FindOne(QStringLiteral("A1"), QStringLiteral("H7"));
        F->Memo1->appendPlainText(QStringLiteral("Ａ１ – noted"));
        QTemporaryDir dir;
        Answer = dir.filePath(QStringLiteral("log.txt"));
        QMenu* menu = R->CreateMemoMenu(QPoint(5, 5));
        ActionNamed(menu, QStringLiteral("Save &log..."))->trigger();
        delete menu;
        QCOMPARE(Asked, QStringList{QStringLiteral("Save log")});
        QCOMPARE(Boxes, QStringList{});
        const QByteArray saved = ReadAll(Answer);
        QCOMPARE(QString::fromUtf8(saved), F->Memo1->toPlainText() + QLatin1Char('\n'));
        QVERIFY(saved.startsWith("#1: From A1 to H7 Solved in 63 move attempts\n"));
        QVERIFY(saved.endsWith("\xef\xbc\xa1\xef\xbc\x91 \xe2\x80\x93 noted\n"));

        Answer = dir.filePath(QStringLiteral("missing/log.txt"));
        R->SaveLogAction->trigger();
        QCOMPARE(Boxes.size(), 1);
        QVERIFY2(Boxes[0].startsWith(QStringLiteral("Cannot save \"%1\": ").arg(Answer)), qPrintable(Boxes[0]));
        QVERIFY(!QFile::exists(Answer));
    }

    void resultsMapOfTheLastBatch()
    {
        QVERIFY(R->MapWindow() == nullptr);
        RunQuadrant(1);
        QCOMPARE(R->LastBatch().size(), std::size_t(1024));
        QTest::keyClick(F.get(), Qt::Key_M, Qt::ControlModifier);
        TResultsMapWindow* map = R->MapWindow();
        QVERIFY(map != nullptr);
        QVERIFY(map->isVisible());
        QVERIFY(map->isWindow());
        QCOMPARE(map->windowModality(), Qt::NonModal);
        QCOMPARE(map->View->Map().Records().size(), std::size_t(1024));
        // Resizable, and the picture follows the window.
        map->resize(900, 700);
        QCOMPARE(map->size(), QSize(900, 700));
        QVERIFY(map->View->MapToWidget().m11() > 1.0);

        // A single tour leaves the map of the batch; the next batch replaces it.
        FindOne(QStringLiteral("A1"), QStringLiteral("H7"));
        QCOMPARE(F->Jobs.Records.size(), std::size_t(1));
        QCOMPARE(map->View->Map().Records().size(), std::size_t(1024));
        RunQuadrant(4);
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
        QVERIFY(QTest::qWaitForWindowExposed(R->MapWindow()));
        const TResultsMap& map = view->Map();
        const QPoint b1c7 = view->MapToWidget().map(QRectF(map.CellRect({1, 0}, {2, 6})).center()).toPoint();
        QHelpEvent help(QEvent::ToolTip, b1c7, view->mapToGlobal(b1c7));
        QApplication::sendEvent(view, &help);
        const TPairRecord* record = map.RecordAt(view->MapToWidget().inverted().map(QPointF(b1c7)));
        QVERIFY(record && record->Outcome == TOutcome::Unsolved);
        QCOMPARE(QToolTip::text(), QStringLiteral("B1 to C7: not solved after %1 move attempts").arg(record->TotalTries));
    }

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
        const TPairRecord pair = *chosen;
        const QString start = QString::fromLatin1(CellName(pair.Start.X, pair.Start.Y));
        const QString end = QString::fromLatin1(CellName(pair.End.X, pair.End.Y));
        F->Speedbar->setValue(F->Speedbar->maximum());
        const QPoint at = view->MapToWidget().map(QRectF(view->Map().CellRect(pair.Start, pair.End)).center()).toPoint();
        QTest::mouseDClick(view, Qt::LeftButton, {}, at);

        QCOMPARE(F->StartEdt->text(), start);
        QCOMPARE(F->EndEdt->text(), end);
        QCOMPARE(F->Jobs.Records.size(), std::size_t(1));
        QCOMPARE(F->Jobs.Records[0].Start, pair.Start);
        QCOMPARE(F->Jobs.Records[0].End, pair.End);
        QCOMPARE(F->Jobs.Records[0].Tour, pair.Tour);
        const QStringList log = F->Memo1->toPlainText().split(QLatin1Char('\n'));
        QVERIFY2(log[0].startsWith(QStringLiteral("#%1: From %2 to %3 Solved in %4 move attempts")
                                       .arg(F->Jobs.Stats.Tried)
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
        QCOMPARE(QImage(Answer).size(), map->View->Map().Size());

        Answer = dir.filePath(QStringLiteral("map.svg"));
        QVERIFY(QTest::qWaitForWindowExposed(map));
        QTest::keyClick(map, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(ReadAll(Answer).contains("From B1"));

        Answer = dir.filePath(QStringLiteral("missing/map.svg"));
        map->SaveAction->trigger();
        QCOMPARE(Boxes.size(), 1);
        QVERIFY2(Boxes[0].startsWith(QStringLiteral("Cannot save \"%1\": ").arg(Answer)), qPrintable(Boxes[0]));
        QVERIFY(!QFile::exists(Answer));
    }
};

QTEST_MAIN(TResultsTest)
#include "results_test.moc"
