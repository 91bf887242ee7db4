#pragma once

#include <QObject>
#include <QString>

class QAction;
class QSpinBox;
class QWidget;
class TBoardView;
class TWindowModel;

// The window's controls that a tour brought in is shown on.
struct TImportWidgets {
    QWidget* Window;      // parents the actions
    TBoardView* BoardView;
    QSpinBox* BoardSize;  // the board follows the tour's size through it
};

// Tours brought into the window from outside: "Paste tour" (Ctrl+V on the
// board) reads a move list or a numbered grid from the clipboard, checks it and
// shows it on the board with one log line saying what it is. A text that is no
// tour, or a tour of a board the window has not, is refused in a message box
// and changes nothing.
class TTourImport : public QObject {
public:
    TTourImport(TWindowModel& AModel, const TImportWidgets& AWidgets);

    QAction* PasteAction;  // Ctrl+V on the focused board

    void PasteTour();
    // Shows AText's first tour; false, with a message box, when it has none or
    // it is refused.
    bool ShowTourText(const QString& AText);

private:
    TWindowModel& Model;
    TImportWidgets Widgets;
};
