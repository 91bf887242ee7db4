#pragma once

#include "records.h"
#include "results_map.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QPoint;
class TResultsMapWindow;
class Tf;

// What a person can see and keep of a run, put onto the window's controls: the
// board's menu ("Show path", "Copy tour", "Save picture..."), the log's menu
// (Qt's own items, "Save log...", "Results map...") and the results map window
// of the last batch. It only reads the board, the log and the records; a pair
// chosen on the map runs through the window's own "Find 1 tour".
class TResultsActions : public QObject {
public:
    explicit TResultsActions(Tf& AForm);

    QAction* ShowPathAction;     // check item, off at start
    QAction* CopyTourAction;     // Ctrl+C on the focused board
    QAction* SavePictureAction;  // Ctrl+S
    QAction* SaveLogAction;
    QAction* ResultsMapAction;   // Ctrl+M

    // Asks where to save: a caption, the name filters (the first is the default,
    // its suffix added to a name typed without one). An empty answer cancels.
    // Tests replace it to answer without a dialog.
    std::function<QString(const QString& ACaption, const QStringList& AFilters)> AskFileName;

    QMenu* BoardMenu() const { return FBoardMenu; }
    // The log's menu for a click at APosition of its viewport: Qt's standard
    // items, then ours. The caller owns it.
    QMenu* CreateMemoMenu(const QPoint& APosition);
    // Null until the map is first opened.
    TResultsMapWindow* MapWindow() const { return FMapWindow; }
    // The records of the last batch, kept when the next command replaces the
    // window's own, and what that batch was.
    const std::vector<TPairRecord>& LastBatch() const { return FLastBatch; }
    const TMapBatch& LastBatchKind() const { return FLastBatchKind; }

    void CopyTour();
    void SavePicture();
    void SaveLog();
    void ShowResultsMap();
    void SaveMap();
    // Puts the pair into the edit boxes and runs "Find 1 tour".
    void RunPair(const TPairRecord& ARecord);

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void RefreshCopyTour();
    void BatchFinished();
    QString AskPictureName(const QString& ACaption);

    Tf& Form;
    QMenu* FBoardMenu;
    TResultsMapWindow* FMapWindow = nullptr;
    std::vector<TPairRecord> FLastBatch;
    TMapBatch FLastBatchKind;
};
