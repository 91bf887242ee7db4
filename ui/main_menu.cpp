/*
 * Builds the menu bar, partly out of actions of its own and partly out of those of
 * TResultsActions, which are only placed here. The constructor does all the wiring once, so the
 * window, the log and the results actions must exist before it. From then on a help item builds
 * its page as rich text and hands it to ShowPage, and Shift+F10 becomes a context menu event for
 * the control that has the focus.
 */
#include "main_menu.h"

#include "results_actions.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>

namespace {

// What the repository says of its licence: it carries no licence file, only the
// notice in the window's footer.
const char* const Licence = "This copy carries no licence file. The program's own notice calls it "
                            "free software: share and enjoy.";

// KeyboardPage shows the rows in this order. Nothing ties a row to the shortcut it describes, so a
// shortcut changed in the code needs its row changed by hand. The page escapes the text, so & and
// < can be written here as they are.
const char* const Keys[][2] = {
    {"Tab, Shift+Tab", "the next or the previous control"},
    {"Left, Right, Up, Down", "move the slider, the quadrant picker's cell and the budget choice; in the Board "
                              "box, Up and Down build the next larger or smaller board"},
    {"Page Up, Page Down, Home, End", "move the slider in large steps or to its ends; scroll the log; in the Board "
                                      "box, Page Up and Page Down build a board 10 squares a side larger or "
                                      "smaller, up to 16 x 16 and down to 5 x 5"},
    {"Enter, Return", "click the focused button; in a square's box, find one tour; in the Board box, build the "
                      "board typed"},
    {"Space", "click the focused button, choose the focused budget, or check or clear the focused check box"},
    {"Escape", "stop everything while a command runs; close the results map"},
    {"Ctrl+A", "in the log, select all of it; in a box, all of its text"},
    {"Ctrl+Z, Ctrl+Shift+Z", "in the log, undo or redo your own edits (the program's lines stay); in a box, "
                             "its own"},
    {"Ctrl+C", "copy the tour while the board has the focus; elsewhere the control's own copy"},
    {"Ctrl+V", "paste a tour while the board has the focus; elsewhere the control's own paste"},
    {"Ctrl+S", "save the board's picture (in the results map: the map's picture)"},
    {"Ctrl+Shift+S", "save the log"},
    {"Ctrl+M", "show the results map of the last batch"},
    {"Ctrl++, Ctrl+=, Ctrl+-, Ctrl+0", "in the results map: zoom in, zoom out, fit the map to its window"},
    {"Ctrl+wheel", "in the results map: zoom about the pointer"},
    {"Ctrl+Q", "quit"},
    {"F1", "this page"},
    {"Menu key, Shift+F10", "the focused control's menu"},
    {"Alt+underlined letter", "open a menu of the menu bar; in an open menu, the letter alone picks the item"},
};

}  // namespace

// The menus are made through AWidgets, because Widgets is declared last and is not yet filled at
// that point. The menu bar owns the menus; the new actions belong to this object, which has no
// parent, so they live as long as its holder keeps it.
TMainMenu::TMainMenu(const TMenuWidgets& AWidgets, TResultsActions& AResults)
    : QObject(nullptr)
    , FileMenu(AWidgets.MenuBar->addMenu(QStringLiteral("&File")))
    , EditMenu(AWidgets.MenuBar->addMenu(QStringLiteral("&Edit")))
    , ViewMenu(AWidgets.MenuBar->addMenu(QStringLiteral("&View")))
    , HelpMenu(AWidgets.MenuBar->addMenu(QStringLiteral("&Help")))
    , QuitAction(new QAction(QStringLiteral("&Quit"), this))
    , SelectAllAction(new QAction(QStringLiteral("Select &all in the log"), this))
    , KeyboardAction(new QAction(QStringLiteral("&Keyboard"), this))
    , AboutAction(new QAction(QStringLiteral("&About Quorvane"), this))
    , ContextMenuAction(new QAction(this))
    , ShowPage([this](const QString& ATitle, const QString& AText) {
        // Runs only when a page is asked for, by which time Widgets is set.
        QMessageBox box(QMessageBox::NoIcon, ATitle, AText, QMessageBox::Close, Widgets.Window);
        box.setTextFormat(Qt::RichText);
        box.exec();
    })
    , Widgets(AWidgets)
{
    TResultsActions& results = AResults;
    QuitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    KeyboardAction->setShortcut(QKeySequence::HelpContents);
    ContextMenuAction->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10));
    // Application wide, so that the key also works from another window, such as the results map.
    // The action sits in no menu: adding it to the window is what makes its shortcut live.
    ContextMenuAction->setShortcutContext(Qt::ApplicationShortcut);
    Widgets.Window->addAction(ContextMenuAction);

    FileMenu->addAction(results.SaveLogAction);
    FileMenu->addAction(results.SavePictureAction);
    FileMenu->addAction(results.SaveResultsAction);
    FileMenu->addSeparator();
    FileMenu->addAction(QuitAction);
    EditMenu->addAction(results.CopyTourAction);
    EditMenu->addAction(SelectAllAction);
    ViewMenu->addAction(results.ShowPathAction);
    ViewMenu->addAction(results.ResultsMapAction);
    HelpMenu->addAction(KeyboardAction);
    HelpMenu->addAction(AboutAction);
    for (QAction* action : {QuitAction, KeyboardAction})
        Widgets.Window->addAction(action);
    // Copy tour is offered in the menu as soon as the board holds one.
    connect(EditMenu, &QMenu::aboutToShow, &results, &TResultsActions::RefreshCopyTour);

    // Quitting is an ordinary close of the window: TResultsActions watches for that event and
    // closes the map with it.
    connect(QuitAction, &QAction::triggered, Widgets.Window, &QWidget::close);
    // The log takes the focus first, so that a Ctrl+C that follows copies the selection; on a
    // focused board it would copy the tour.
    connect(SelectAllAction, &QAction::triggered, this, [this] {
        Widgets.Memo1->setFocus(Qt::ShortcutFocusReason);
        Widgets.Memo1->selectAll();
    });
    // ShowPage is looked up at each trigger, so a function put in its place later is the one
    // called.
    connect(KeyboardAction, &QAction::triggered, this,
            [this] { ShowPage(QStringLiteral("Keyboard"), KeyboardPage()); });
    connect(AboutAction, &QAction::triggered, this,
            [this] { ShowPage(QStringLiteral("About Quorvane"), AboutPage()); });
    connect(ContextMenuAction, &QAction::triggered, this, &TMainMenu::OpenContextMenu);
}

QString TMainMenu::KeyboardPage()
{
    QString rows;
    // Both texts go into one arg() call, which fills the two places in a single pass, so a percent
    // sign in a text is not taken for a place.
    for (const auto& [keys, what] : Keys)
        rows += QStringLiteral("<tr><td style=\"padding-right: 12px\"><b>%1</b></td><td>%2</td></tr>")
                    .arg(QString::fromUtf8(keys).toHtmlEscaped(), QString::fromUtf8(what).toHtmlEscaped());
    return QStringLiteral("<table>%1</table>").arg(rows);
}

QString TMainMenu::AboutPage()
{
    return QStringLiteral("<p><b>Quorvane %1</b></p><p>Knight's tours between any two squares of the board.</p><p>%2</p>")
        .arg(QStringLiteral(QUORVANE_VERSION), QString::fromUtf8(Licence).toHtmlEscaped());
}

void TMainMenu::OpenContextMenu()
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return;
    // A scrolled control takes its menu requests on its viewport.
    auto* area = qobject_cast<QAbstractScrollArea*>(focused);
    QWidget* target = area ? area->viewport() : focused;
    // The menu opens at the text cursor or, if the control reports no valid rectangle, at its
    // middle: (99, 14) in a control of 200 x 30. The point counts from the focused control, so it
    // is carried over to the target, whose origin can differ when it is a viewport.
    const QRect cursor = focused->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QPoint at = target->mapFrom(focused, cursor.isValid() ? cursor.center() : focused->rect().center());
    // sendEvent delivers at once and does not take the event over, so one on the stack will do.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
}
