#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QWidget;
class TResultsActions;

// The window's controls that the menu fills and acts on.
struct TMenuWidgets {
    QMenuBar* MenuBar;
    QWidget* Window;  // takes the keys; Quit closes it
    QPlainTextEdit* Memo1;
};

// The window's menu bar: File, Edit, View and Help over the actions the window
// already has, with their standard keys and an access key on every item, and
// Shift+F10 for the focused control's menu, as the menu key opens it.
class TMainMenu : public QObject {
public:
    TMainMenu(const TMenuWidgets& AWidgets, TResultsActions& AResults);

    QMenu* FileMenu;
    QMenu* EditMenu;
    QMenu* ViewMenu;
    QMenu* HelpMenu;
    QAction* QuitAction;        // Ctrl+Q
    QAction* SelectAllAction;   // the whole log
    QAction* KeyboardAction;    // F1: every key of the program
    QAction* AboutAction;       // the version and the licence
    QAction* ContextMenuAction; // Shift+F10

    // Shows a help page (a title and rich text). Tests replace it to read the page.
    std::function<void(const QString& ATitle, const QString& AText)> ShowPage;

    static QString KeyboardPage();
    static QString AboutPage();

    // Sends the focused control the menu key's request for its context menu.
    static void OpenContextMenu();

private:
    TMenuWidgets Widgets;
};
