#pragma once

#include "records.h"
#include "tour_reader.h"

#include <QObject>
#include <QString>

#include <string>
#include <vector>

class QAction;
class QWidget;
class TBoardSizeBox;
class TBoardView;
class TResultsActions;
class TWindowModel;

// The window's controls that a tour brought in is shown on.
struct TImportWidgets {
    QWidget* Window;      // parents the actions
    TBoardView* BoardView;
    TBoardSizeBox* BoardSize;  // the board follows the tour's shape through it
};

// Tours and results brought into the window from outside. "Paste tour"
// (Ctrl+V on the board) reads a move list or a numbered grid from the
// clipboard, checks it and shows it on the board with one log line saying what
// it is. "Open results..." reads the CSV or JSON records of a batch, which
// become the last batch as if it had just run: the results map shows them, the
// log lists the pairs, and a pair chosen on the map shows its tour. What is no
// tour, a tour of a board the window has not, or a damaged file is refused in a
// message box and changes nothing.
class TTourImport : public QObject {
public:
    TTourImport(TWindowModel& AModel, TResultsActions& AResults, const TImportWidgets& AWidgets);

    QAction* PasteAction;        // Ctrl+V on the focused board
    QAction* OpenResultsAction;

    void PasteTour();
    // Shows AText's first tour; false, with a message box, when it has none or
    // it is refused.
    bool ShowTourText(const QString& AText);
    void OpenResults();
    // Opens the records of AFile; false, with a message box, when it cannot.
    bool OpenResultsFile(const QString& AFile);

private:
    // Shows ATour, a valid tour of the board of AShape, switching the board to
    // that shape first, and writes ALogLine.
    void ShowTour(const std::vector<TPoint>& ATour, TTourShape AShape, const std::string& ALogLine);
    // Switches the board to AShape unless it has it.
    void ChooseBoard(TTourShape AShape);
    // A pair chosen on the map of opened results: its tour, on the board of the
    // results. False for a pair without one, which runs as a batch's does.
    bool ShowPairTour(const TPairRecord& ARecord);

    TWindowModel& Model;
    TResultsActions& Results;
    TImportWidgets Widgets;
    bool FOpened = false;  // the last batch was read from a file
};
