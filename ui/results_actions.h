#pragma once

#include "records.h"
#include "results_map.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QLineEdit;
class QMenu;
class QPoint;
class QPushButton;
class QWidget;
class TBoardSizeBox;
class TBoardView;
class TLogEdit;
class TResultsMapWindow;
class TSettings;
class TWindowModel;

// The window's controls that the results actions read and show.
struct TResultsWidgets {
    QWidget* Window;  // takes the shortcuts and parents the map, which closes with it
    TBoardView* BoardView;
    TLogEdit* Memo1;
    QLineEdit* StartEdt;
    QLineEdit* EndEdt;
    QPushButton* Find1Btn;
    TSettings* Settings;  // the last folder and the map's place
    // The board size choice, through which a pair of the map's board is run on
    // that board; without it such a pair is refused.
    TBoardSizeBox* BoardSizeEdt = nullptr;
};

// What a person can see and keep of a run, put onto the window's controls: the
// board's menu ("Show path", "Copy tour", "Save picture..."), the log's menu
// (Qt's own items, "Save log...", "Results map..."), the last batch's results
// as CSV or JSON, and the results map window of the last batch. It only reads
// the board, the log and the model's records; a searchable pair chosen on the
// map runs through the window's own "Find 1 tour", and the batch's log stays
// savable from the map.
class TResultsActions : public QObject {
public:
    TResultsActions(TWindowModel& AModel, const TResultsWidgets& AWidgets);

    QAction* ShowPathAction;     // check item, off at start
    QAction* CopyTourAction;     // Ctrl+C on the focused board
    QAction* SavePictureAction;  // Ctrl+S
    QAction* SaveLogAction;      // Ctrl+Shift+S
    QAction* ResultsMapAction;   // Ctrl+M
    QAction* SaveResultsAction;  // the last batch as CSV or JSON; off until a batch has run

    // Asks where to save: a caption, the name filters (the first is the default,
    // its suffix added to a name typed without one). An empty answer cancels.
    // The question proposes SuggestedFile(). Tests replace it to answer without
    // a dialog.
    std::function<QString(const QString& ACaption, const QStringList& AFilters)> AskFileName;
    // The file the current question proposes: a name for what is saved
    // ("tour-A1-H7.png", "quadrant-1-budget-100.csv", "quorvane-log.txt") in
    // the folder last saved to.
    const QString& SuggestedFile() const { return FSuggested; }
    // Asks, as AskFileName does, which existing file to open, in the folder
    // last saved to; an empty answer cancels.
    QString AskToOpen(const QString& ACaption, const QStringList& AFilters);
    // Shows the tour of a pair chosen on the map instead of running it, when it
    // returns true.
    std::function<bool(const TPairRecord& ARecord)> OnPairChosen;

    QMenu* BoardMenu() const { return FBoardMenu; }
    // The log's menu for a click at APosition of its viewport: Qt's standard
    // items, then ours. The caller owns it.
    QMenu* CreateMemoMenu(const QPoint& APosition);
    // Null until the map is first opened.
    TResultsMapWindow* MapWindow() const { return FMapWindow; }

    void CopyTour();
    void SavePicture();
    void SaveLog();
    void SaveResults();
    void ShowResultsMap();
    void SaveMap();
    void SaveBatchLog();
    // Puts a searchable pair of the last batch into the edit boxes and runs
    // "Find 1 tour" on that batch's board, switching the window to it first; a
    // pair that cannot have a tour (the start square, a same-colour square)
    // does nothing, and a board that cannot be switched to is refused in a box.
    void RunPair(const TPairRecord& ARecord);
    void RefreshCopyTour();

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    // Asks with ACaption and AFilters, proposing AName in the last folder; an
    // empty answer cancels.
    QString Ask(const QString& ACaption, const QStringList& AFilters, const QString& AName);
    // Keeps the folder of a file saved, and reports a failure.
    void Saved(bool AOk, const QString& AFile, const QString& AError);
    // "quadrant-1-budget-100" for the last batch.
    QString BatchFileName() const;
    // The model's batch has its records, before its summary box: the map shows
    // them.
    void ShowBatchRecords();
    // The same batch has written its summary lines: its log is kept.
    void OfferBatchLog();

    TWindowModel& Model;
    TResultsWidgets Widgets;
    QMenu* FBoardMenu;
    TResultsMapWindow* FMapWindow = nullptr;
    QString FSuggested;
    bool FOpening = false;  // the question asks for a file to open
};
