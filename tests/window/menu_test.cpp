// The menu bar, its keys and help pages, the one face of every window and
// picture, and the board's focus frame, in the real window on Qt's offscreen
// platform.
#include "U_Quorvane.h"
#include "window_fixture.h"
#include "answer_controls.h"
#include "board_controls.h"
#include "board_view.h"
#include "main_menu.h"
#include "picture_file.h"
#include "results_actions.h"
#include "results_map_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Compared with QFontInfo, which tells the family actually used. If the font could not be loaded,
// Qt would substitute another and the comparisons would fail, even though the widgets had asked
// for the right name.
const QString Face = QStringLiteral("PT Sans");

// Keeps the '&' and the dots of each text, since the tests compare and look up items by their
// exact text.
QStringList Texts(const QList<QAction*>& AActions)
{
    QStringList texts;
    for (const QAction* action : AActions)
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

// The letter after the single '&' of AText, lower case; none without one.
QChar AccessKey(const QString& AText)
{
    // "Save &log..." gives 'l'. A text with no '&', with one at its very end or with more than one
    // gives a null QChar, which is not a letter and so fails the check in menuBarItems.
    const qsizetype at = AText.indexOf(QLatin1Char('&'));
    if (at < 0 || at + 1 >= AText.size() || AText.indexOf(QLatin1Char('&'), at + 1) >= 0)
        return {};
    return AText[at + 1].toLower();
}

// A file that cannot be opened reads as empty, so a picture or log that was not written fails the
// caller's comparison of its content.
QByteArray ReadAll(const QString& AFile)
{
    QFile file(AFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs AAction on the first top-level widget of type T once it shows.
template <typename T>
void WhenShown(const std::function<void(T*)>& AAction)
{
    // A modal dialog blocks its caller, so this must be called before the dialog opens. The timer
    // then ticks inside the dialog's own event loop and looks for it every 10 ms. AAction has to
    // close the dialog, or the caller never gets control back.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, AAction] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<T*>(widget); shown && shown->isVisible()) {
                // The timer is stopped before AAction runs, as the action may process events and
                // another tick would run it twice. Its deletion is deferred because this code is
                // still being called from its signal.
                timer->deleteLater();
                timer->stop();
                AAction(shown);
                return;
            }
    });
    timer->start(10);
}

}  // namespace

class TMenuTest : public QObject, public TWindowFixture {
    Q_OBJECT

    TMainMenu* M = nullptr;
    // Every page adds two entries, so the title of the first page is at index 0 and that of the
    // second at index 2.
    QStringList Pages;  // title, then text, of each help page shown

    // The title must match exactly, including its '&'. An unknown title gives a null pointer.
    QMenu* MenuTitled(const QString& ATitle)
    {
        for (QAction* action : F->MenuBar->actions())
            if (action->text() == ATitle)
                return action->menu();
        return nullptr;
    }

    // Returns null when either the menu or the item is not there. Several tests trigger the result
    // directly, so the texts passed must be the exact ones listed in menuBarItems_data.
    QAction* Item(const QString& AMenu, const QString& AText)
    {
        if (QMenu* menu = MenuTitled(AMenu))
            for (QAction* action : menu->actions())
                if (action->text() == AText)
                    return action;
        return nullptr;
    }

private slots:
    void init()
    {
        Open(DefaultBoardSize, true);
        // Has to follow Open, which provides the window that owns the menu.
        M = F->Menu.get();
        Pages.clear();
        // Collects help pages in place of showing them, so opening one from a test does not wait
        // for someone to close it.
        M->ShowPage = [this](const QString& ATitle, const QString& AText) { Pages << ATitle << AText; };
    }
    void cleanup() { Close(); }

    void menuBarItems_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("items");
        // The keys run parallel to the items, one entry each in the same order. An item without a
        // shortcut needs the empty sequence in its place, or the keys after it would be compared
        // with the wrong items.
        QTest::addColumn<QList<QKeySequence>>("keys");
        const QKeySequence none;
        QTest::newRow("File") << QStringLiteral("&File")
                              << QStringList{"&Open results...", "Save &log...", "Save &picture...", "Save &results...", "&Quit"}
                              << QList<QKeySequence>{none, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                                                     QKeySequence(Qt::CTRL | Qt::Key_S), none,
                                                     QKeySequence(Qt::CTRL | Qt::Key_Q)};
        QTest::newRow("Edit") << QStringLiteral("&Edit") << QStringList{"&Copy tour", "&Paste tour", "Select &all in the log"}
                              << QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_V), none};
        QTest::newRow("View") << QStringLiteral("&View") << QStringList{"Show &path", "Results &map..."}
                              << QList<QKeySequence>{none, QKeySequence(Qt::CTRL | Qt::Key_M)};
        QTest::newRow("Help") << QStringLiteral("&Help") << QStringList{"&Keyboard", "&About Quorvane"}
                              << QList<QKeySequence>{QKeySequence(Qt::Key_F1), none};
    }
    void menuBarItems()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, items);
        QFETCH(QList<QKeySequence>, keys);
        QCOMPARE(Texts(F->MenuBar->actions()), (QStringList{"&File", "&Edit", "&View", "&Help"}));
        QMenu* shown = MenuTitled(menu);
        QVERIFY(shown);
        QCOMPARE(Texts(shown->actions()), items);
        // Gathers the access letters of one menu, because two items with the same letter would
        // make Alt navigation ambiguous. The File menu uses o, l, p, r and q. Letters may repeat
        // between menus, as p does in File, Edit and View.
        QString letters;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QAction* action = Item(menu, items[i]);
            QCOMPARE(action->shortcut(), keys[i]);
            const QChar key = AccessKey(items[i]);
            QVERIFY2(key.isLetter(), qPrintable(items[i]));
            QVERIFY2(!letters.contains(key), qPrintable(items[i]));
            letters += key;
        }
        // The four titles need different letters too. A set drops duplicates, so a size of 4 shows
        // that f, e, v and h are all distinct.
        QSet<QChar> bar;
        for (const QString& title : Texts(F->MenuBar->actions()))
            bar.insert(AccessKey(title));
        QCOMPARE(bar.size(), 4);
    }

    // The menu bar stands above the laid-out controls, which keep their places.
    void menuBarAboveTheLayout()
    {
        QVERIFY(F->MenuBar->isVisible());
        QCOMPARE(F->MenuBar->geometry().top(), 0);
        QVERIFY(F->MenuBar->height() > 0);
        // The client area begins directly under the menu bar and keeps its full 1016 x 673, so the
        // bar adds to the window's height and takes nothing from the controls. The log, at 24, 16
        // in the layout, moves down by the height of the bar alone.
        QCOMPARE(QRect(F->ClientArea->mapTo(F.get(), QPoint(0, 0)), F->ClientArea->size()),
                 QRect(0, F->MenuBar->height(), 1016, 673));
        QCOMPARE(F->Memo1->mapTo(F.get(), QPoint(0, 0)), QPoint(24, 16 + F->MenuBar->height()));
    }

    void itemsDoWhatTheyName()
    {
        TResultsActions& results = *F->Results;
        // A finished tour is needed first, since copying, the path and the saved log all depend on
        // it.
        FindOne(QStringLiteral("A1"), QStringLiteral("H7"), true);
        QApplication::processEvents();

        // A known text goes on the clipboard so that the check below proves the copy replaced it.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        // Triggering an item from code does not open its menu, so the signal that opening would
        // send is emitted by hand to let the menu bring its items up to date.
        MenuTitled(QStringLiteral("&Edit"))->aboutToShow();
        QVERIFY(results.CopyTourAction->isEnabled());
        Item(QStringLiteral("&Edit"), QStringLiteral("&Copy tour"))->trigger();
        QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("A1 B3 C1 A2 ")));

        Item(QStringLiteral("&Edit"), QStringLiteral("Select &all in the log"))->trigger();
        QVERIFY(F->Memo1->hasFocus());
        // A selection marks line breaks with U+2029 where the plain text has a newline. The two
        // can be compared directly here because the log holds a single line.
        QCOMPARE(F->Memo1->textCursor().selectedText(), F->Memo1->toPlainText());

        Item(QStringLiteral("&View"), QStringLiteral("Show &path"))->trigger();
        QVERIFY(F->BoardView->ShowPath());

        QTemporaryDir dir;
        // The name that the next file dialog will return. It is set before each command that saves
        // a file.
        Answer = dir.filePath(QStringLiteral("log.txt"));
        F->StartEdt->setFocus();
        // The keys go to the Start box and not to the menu, which shows that the shortcut also
        // works while an edit field has the focus.
        QTest::keyClick(F->StartEdt, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Asked, QStringList{QStringLiteral("Save log")});
        QVERIFY(ReadAll(Answer).startsWith("#1: From A1 to H7 Solved in 63 move attempts\n"));
        Answer = dir.filePath(QStringLiteral("board.png"));
        Item(QStringLiteral("&File"), QStringLiteral("Save &picture..."))->trigger();
        QCOMPARE(QImage(Answer).size(), F->BoardView->size());
        // Only a single pair has been searched so far, so there are no batch results to save.
        QVERIFY(!Item(QStringLiteral("&File"), QStringLiteral("Save &results..."))->isEnabled());

        QTest::keyClick(F->StartEdt, Qt::Key_M, Qt::ControlModifier);
        QVERIFY(results.MapWindow() && results.MapWindow()->isVisible());
        results.MapWindow()->close();

        QTest::keyClick(F->StartEdt, Qt::Key_F1);
        // value gives an empty string when no page was recorded, so a missing page fails the
        // comparison and does not stop the program on a bad index.
        QCOMPARE(Pages.value(0), QStringLiteral("Keyboard"));
        Item(QStringLiteral("&Help"), QStringLiteral("&About Quorvane"))->trigger();
        QCOMPARE(Pages.value(2), QStringLiteral("About Quorvane"));
        QCOMPARE(Boxes, QStringList{});

        // The map window was opened and closed in between, and shortcuts work in the active
        // window, so the main window is made active again before Ctrl+Q. Quitting comes last
        // because nothing can be tried after it.
        F->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F.get()));
        QTest::keyClick(F->StartEdt, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!F->isVisible());
    }

    // The keyboard page names every key any action of the window answers to.
    void keyboardPageListsEveryKey()
    {
        const QString page = TMainMenu::KeyboardPage();
        // Gathers actions from every place that can hold a shortcut: the window, the board, the
        // menus and the map window. An action found in two places is checked twice, which does no
        // harm.
        QList<QAction*> actions = F->actions() + F->BoardView->actions();
        for (QAction* menu : F->MenuBar->actions())
            actions += menu->menu()->actions();
        // The map window's actions can be listed only after it has been opened.
        F->Results->ResultsMapAction->trigger();
        actions += F->Results->MapWindow()->actions();
        int keys = 0;
        for (const QAction* action : actions)
            for (const QKeySequence& key : action->shortcuts()) {
                ++keys;
                // The page is HTML, so each key is escaped the same way before it is looked for.
                // The native form is used because that is how the key is shown to the user.
                QVERIFY2(page.contains(key.toString(QKeySequence::NativeText).toHtmlEscaped()),
                         qPrintable(key.toString(QKeySequence::NativeText)));
            }
        // A lower limit, so that the test cannot pass on lists that have lost their actions.
        QVERIFY(keys >= 9);
        // These keys belong to no action and cannot be collected as above, so they are looked up
        // by name.
        for (const char* key : {"Tab", "Enter", "Return", "Space", "Escape", "Menu key", "Alt"})
            QVERIFY2(page.contains(QLatin1String(key)), key);
    }

    // The keys that the controls answer to themselves are on the page too, each
    // in the row that names what it does there; and each does it.
    void keyboardPageListsTheControlsKeys()
    {
        const QString page = TMainMenu::KeyboardPage();
        const auto type = [](QWidget* AWidget, const QString& AText) {
            AWidget->setFocus(Qt::OtherFocusReason);
            QTest::keyClicks(AWidget, AText);
        };
        // One key on one control. Keys and Words must both be found on the page. Before, where
        // given, prepares the control, and Done tells whether the key had its effect.
        struct TKeyCase {
            const char* Name;
            QWidget* Control;
            Qt::Key Key;
            Qt::KeyboardModifiers Modifiers;
            QString Keys;  // the row's keys and the words of its text about this control
            QString Words;
            std::function<void()> Before;
            std::function<bool()> Done;
        };
        QWidget* sizeBox = F->BoardSizeEdt;
        QPlainTextEdit* log = F->Memo1;
        // Each case starts from a board of 8. Up gives 9 and Down gives 7. Page Up would give 18
        // and stops at 16, and Page Down would give -2 and stops at 5, the limits that the page
        // names.
        const TKeyCase cases[] = {
            {"Up in the Board box", sizeBox, Qt::Key_Up, Qt::NoModifier, "Left, Right, Up, Down",
             "in the Board box, Up and Down build the next larger or smaller board", {},
             [this] { return F->Model.Board.BoardSize == 9; }},
            {"Down in the Board box", sizeBox, Qt::Key_Down, Qt::NoModifier, "Left, Right, Up, Down",
             "Up and Down build the next larger or smaller board", {},
             [this] { return F->Model.Board.BoardSize == 7; }},
            {"Page Up in the Board box", sizeBox, Qt::Key_PageUp, Qt::NoModifier, "Page Up, Page Down",
             "in the Board box, Page Up and Page Down build a board 10 squares a side larger or smaller, up to "
             "16 x 16",
             {}, [this] { return F->Model.Board.BoardSize == 16; }},
            {"Page Down in the Board box", sizeBox, Qt::Key_PageDown, Qt::NoModifier, "Page Up, Page Down",
             "and down to 5 x 5", {}, [this] { return F->Model.Board.BoardSize == 5; }},
            {"Enter in the Board box", sizeBox, Qt::Key_Return, Qt::NoModifier, "Enter, Return",
             "in the Board box, build the board typed",
             [&] {
                 // Selecting the old number first makes the typed 12 replace it, where otherwise
                 // the digits would be added to the 8. Enter then has to build the board.
                 static_cast<QAbstractSpinBox*>(sizeBox)->selectAll();
                 type(sizeBox, QStringLiteral("12"));
             },
             [this] { return F->Model.Board.BoardSize == 12; }},
            {"Space on the check box", F->Answers->ProveBox, Qt::Key_Space, Qt::NoModifier, "Space",
             "check or clear the focused check box", {}, [this] { return F->Answers->ProveBox->isChecked(); }},
            {"Ctrl+A in the log", log, Qt::Key_A, Qt::ControlModifier, "Ctrl+A", "in the log, select all of it",
             [&] {
                 // Two lines are typed to show that Ctrl+A takes more than the current one. The
                 // cursor goes back to the start so that nothing is selected before the key, and
                 // the selection shows the line break as U+2029.
                 type(log, QStringLiteral("two"));
                 QTest::keyClick(log, Qt::Key_Return);
                 type(log, QStringLiteral("lines"));
                 log->moveCursor(QTextCursor::Start);
             },
             [log] { return log->textCursor().selectedText() == QStringLiteral("two\u2029lines"); }},
            {"Ctrl+Z in the log", log, Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z",
             "in the log, undo or redo your own edits (the program's lines stay)",
             [&] {
                 // The program's line is written first and one character typed after it. Undo must
                 // remove the "!" and leave the program's line whole.
                 FindOne(QStringLiteral("A1"), QStringLiteral("H7"), true);
                 log->moveCursor(QTextCursor::End);
                 type(log, QStringLiteral("!"));
             },
             [log] { return log->toPlainText() == QStringLiteral("#1: From A1 to H7 Solved in 63 move attempts"); }},
        };
        for (const TKeyCase& key : cases) {
            QVERIFY2(page.contains(key.Keys.toHtmlEscaped()), key.Name);
            QVERIFY2(page.contains(key.Words.toHtmlEscaped()), key.Name);
            // Undoes the size left by the case before, so every case can be read by itself and the
            // order of the table does not matter for the sizes.
            F->BoardSizeEdt->setValue(8);
            key.Control->setFocus(Qt::OtherFocusReason);
            if (key.Before)
                key.Before();
            QTest::keyClick(key.Control, key.Key, key.Modifiers);
            QVERIFY2(key.Done(), key.Name);
        }
    }

    void aboutNamesTheVersionAndTheLicence()
    {
        const QString page = TMainMenu::AboutPage();
        // The version is a macro holding a string literal, which the compiler joins to the name
        // before it. The page is thus held to the version that the program was built with.
        QVERIFY(page.contains(QStringLiteral("Quorvane " QUORVANE_VERSION)));
        QVERIFY(page.contains(QStringLiteral("licence")));
    }

    // Shift+F10 opens the focused control's own menu, as the menu key does.
    void shiftF10OpensTheContextMenu()
    {
        F->BoardView->setFocus();
        QTest::keyClick(F->BoardView, Qt::Key_F10, Qt::ShiftModifier);
        // The board has one lasting menu, so the popup can be compared by pointer. It is closed
        // again so that the next popup found is the log's.
        QCOMPARE(QApplication::activePopupWidget(), F->Results->BoardMenu());
        QApplication::activePopupWidget()->close();

        F->Memo1->setFocus();
        QTest::keyClick(F->Memo1, Qt::Key_F10, Qt::ShiftModifier);
        auto* memoMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(memoMenu);
        // The log's menu is recognised by an item of its own, since it is made anew for each
        // opening and there is no pointer to compare with.
        QVERIFY(Texts(memoMenu->actions()).contains(QStringLiteral("Save &log...")));
        memoMenu->close();

        F->StartEdt->setFocus();
        QTest::keyClick(F->StartEdt, Qt::Key_F10, Qt::ShiftModifier);
        auto* editMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(editMenu);
        QVERIFY(editMenu != memoMenu && editMenu != F->Results->BoardMenu());
    }

    void windowIcon()
    {
        QVERIFY(!F->windowIcon().isNull());
        QVERIFY(!F->windowIcon().pixmap(32).isNull());
        F->Results->ResultsMapAction->trigger();
        // Two icons have the same cache key when they share the same data, so this shows that the
        // map window uses the main window's icon and not merely a similar one.
        QCOMPARE(F->Results->MapWindow()->windowIcon().cacheKey(), F->windowIcon().cacheKey());
    }

    // One face: the window, its menus, boxes, dialogs, the map window and the
    // pictures are all in PT Sans.
    void oneFace()
    {
        QCOMPARE(QFontInfo(QApplication::font()).family(), Face);
        QCOMPARE(QFontInfo(F->MenuBar->font()).family(), Face);
        QCOMPARE(QFontInfo(MenuTitled(QStringLiteral("&File"))->font()).family(), Face);
        QCOMPARE(QFontInfo(F->Results->BoardMenu()->font()).family(), Face);
        // CreateMemoMenu hands over a new menu that the caller must delete, which the unique_ptr
        // does.
        std::unique_ptr<QMenu> memoMenu(F->Results->CreateMemoMenu(QPoint(5, 5)));
        QCOMPARE(QFontInfo(memoMenu->font()).family(), Face);
        F->Results->ResultsMapAction->trigger();
        QCOMPARE(QFontInfo(F->Results->MapWindow()->font()).family(), Face);
        QCOMPARE(QFontInfo(F->Results->MapWindow()->SaveBtn->font()).family(), Face);

        QString boxFace;
        // Must be set up before QMessageBox::information, which does not return until the box is
        // closed. The text label is found by the object name that Qt gives it. If no box showed
        // up, boxFace would stay empty and fail the comparison.
        WhenShown<QMessageBox>([&](QMessageBox* ABox) {
            boxFace = QFontInfo(ABox->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->font()).family();
            ABox->close();
        });
        QMessageBox::information(F.get(), QStringLiteral("Quorvane"), QStringLiteral("text"));
        QCOMPARE(boxFace, Face);

        QString dialogFace;
        WhenShown<QFileDialog>([&](QFileDialog* ADialog) {
            dialogFace = QFontInfo(ADialog->findChild<QLineEdit*>()->font()).family();
            ADialog->reject();
        });
        QFileDialog dialog(F.get());
        // A native dialog has no Qt widgets inside, so the line edit whose font is read would not
        // exist.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.exec();
        QCOMPARE(dialogFace, Face);

        // The pictures name the face for every text and no other.
        FindOne(QStringLiteral("A1"), QStringLiteral("H7"), true);
        QTemporaryDir dir;
        QString error;
        QVERIFY(SaveBoardPicture(F->Model.Board, F->BoardView->Style(), dir.filePath(QStringLiteral("board.svg")), error));
        // Chooses a square and runs a batch from it, because LastBatch must have records before a
        // map can be saved.
        F->StringGrid1->setCurrentCell(0, 0);
        QTest::mouseClick(F->FindAllBtn, Qt::LeftButton);
        QVERIFY(SaveResultsMap(F->Model.LastBatch(), dir.filePath(QStringLiteral("map.svg")), error));
        // The batch tool draws its map with the same painter.
        QProcess tool;
        // The path of the batch tool comes from the build as a macro. The tool is a separate
        // process with its own font setup, so its map could differ in face even when the window's
        // is right.
        tool.start(QStringLiteral(QUORVANE_BATCH), {QStringLiteral("--map"), dir.filePath(QStringLiteral("tool.svg"))});
        QVERIFY(tool.waitForFinished(20000));
        QCOMPARE(tool.exitCode(), 0);
        for (const QString& name : {QStringLiteral("board.svg"), QStringLiteral("map.svg"), QStringLiteral("tool.svg")}) {
            const QString svg = QString::fromUtf8(ReadAll(dir.filePath(name)));
            // The first check makes sure that the picture has a fair number of texts in this face.
            // The second compares two counts: if they are equal, no text names any other family.
            QVERIFY2(svg.count(QStringLiteral("font-family=\"PT Sans\"")) > 10, qPrintable(name));
            QCOMPARE(svg.count(QStringLiteral("font-family=")), svg.count(QStringLiteral("font-family=\"PT Sans\"")));
        }
    }

    // A frame in the highlight colour while the board has the focus, on screen
    // only: the saved picture is the board without it.
    void focusFrameOnScreenOnly()
    {
        FindOne(QStringLiteral("A1"), QStringLiteral("H7"), true);
        const QRgb highlight = F->BoardView->palette().color(QPalette::Highlight).rgb();
        // Renders the board into an image of a fixed format, so that images can be compared pixel
        // by pixel with each other and with a saved file.
        const auto grab = [this] { return F->BoardView->grab().toImage().convertToFormat(QImage::Format_RGB32); };
        const auto framed = [&](const QImage& AImage) {
            // Samples corners and edge middles, on the outermost pixels and one pixel further in,
            // as the frame is two pixels wide. The board is square, so one last index serves for
            // both directions.
            const int last = AImage.width() - 1;
            for (const QPoint& at : {QPoint(0, 0), QPoint(1, 1), QPoint(last, last), QPoint(last - 1, last / 2),
                                     QPoint(last / 2, 0), QPoint(0, last / 2)})
                if (AImage.pixel(at) != highlight)
                    return false;
            return true;
        };
        // Moves the focus away first to get a picture without the frame, which every later
        // comparison uses as its reference.
        F->StartEdt->setFocus();
        const QImage unfocused = grab();
        QVERIFY(!framed(unfocused));

        F->BoardView->setFocus(Qt::TabFocusReason);
        QVERIFY(F->BoardView->hasFocus());
        const QImage focused = grab();
        QVERIFY(framed(focused));
        // Only the frame differs.
        QCOMPARE(focused.copy(2, 2, focused.width() - 4, focused.height() - 4),
                 unfocused.copy(2, 2, unfocused.width() - 4, unfocused.height() - 4));
        // And on the screen itself, not only in a fresh rendering.
        QTest::qWait(20);
        // The screen grab covers the whole window, so the board's corner is first found in window
        // coordinates. The wait gives the window time to repaint.
        const QPoint origin = F->BoardView->mapTo(F.get(), QPoint(0, 0));
        const QImage screen = F->screen()->grabWindow(F->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(screen.pixel(origin + QPoint(1, 1)), highlight);

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("board.png"));
        QString error;
        // Saved while the board still has the focus, so equality with the unfocused image shows
        // that the frame is left out on purpose and not by luck of timing.
        QVERIFY(SaveBoardPicture(F->Model.Board, F->BoardView->Style(), file, error));
        QCOMPARE(QImage(file).convertToFormat(QImage::Format_RGB32), unfocused);

        // When the focus leaves, the frame must go without a trace, giving exactly the first image
        // again.
        F->StartEdt->setFocus();
        QCOMPARE(grab(), unfocused);
    }
};

QTEST_MAIN(TMenuTest)
#include "menu_test.moc"
