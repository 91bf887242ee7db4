#pragma once

#include "board.h"
#include "end_counts.h"
#include "records.h"
#include "tour_jobs.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The records of one command, held once and shared by whoever shows or saves them.
using TRecordList = std::shared_ptr<const std::vector<TPairRecord>>;

// What a command needs and changes: the board and the tour jobs, the records of
// the last command and of the last batch, the log and the captions, the running
// flag, the stop request and the pump clock. It is the host of the board and
// the jobs. A search at full speed writes captions and log lines far faster
// than anyone can read them, so they are kept here and handed on at the next
// pump (Flush), as the board's cells are; the signals say what the controls
// are to show.
class TWindowModel : public QObject {
    Q_OBJECT
    class THost;
    std::unique_ptr<THost> FHost;  // first, as the board and the jobs talk to it

public:
    // Milliseconds between pumps of a search at full speed, and between the
    // repaints while the results of a batch come in.
    static constexpr int PumpInterval = 50;

    // A model of the ASize x ASize board, MinBoardSize <= ASize <= MaxBoardSize.
    explicit TWindowModel(int ASize = DefaultBoardSize);
    // A model of the board of AColumns x ARows, each from MinBoardSide to
    // MaxBoardSide; the turned rungs of a rectangle's ladder run on the jobs'
    // transposed board, which has the same host.
    TWindowModel(int AColumns, int ARows);
    ~TWindowModel() override;

    TBoard Board;
    TTourJobs Jobs;
    // The speed slider's range and position, which the jobs read when they
    // reset the board.
    int SpeedMax = 1000;
    int SpeedPosition = 1000;

    // Shows one modal message box with the text as it stands (plain text); a
    // carriage return in it starts a second line. Tests replace it to read the
    // text instead.
    std::function<void(const QString&)> ShowMessage;
    // Runs at every pump a search asks for, whether or not the events then run;
    // tests act here at chosen moments of a run.
    std::function<void()> OnPump;

    // What the tour jobs write to.
    TTourHost& TourHost();

    // True while a command runs; the window is closing once Close was called.
    bool IsRunning() const { return FRunning; }
    bool IsClosing() const { return FClosing; }
    // Runs one command, announced by RunningChanged before and after; a start
    // while one runs is refused.
    void RunCommand(const std::function<void()>& ACommand);
    // The stop request (the board's Tag): the current tour, or everything. It
    // reaches the transposed board too, which a turned rung searches on.
    void StopCurrent() { Jobs.SetStop(StopThisTour); }
    void StopAll() { Jobs.SetStop(StopEverything); }
    // The pause per step and the budget, on both boards as the stop request.
    void SetDelay(int ADelay) { Jobs.SetDelay(ADelay); }
    void SetBudget(int AMaxMoves) { Jobs.SetMaxMoves(AMaxMoves); }
    // The board the window shows: the one that shows the latest attempt
    // (TTourJobs::SearchedBoard), so that a turned rung on a rectangle shows
    // as it runs.
    const TBoard& ShownBoard() const { return Jobs.SearchedBoard(); }
    // Stops everything for good: no message box shows any more.
    void Close();
    // A new board of AColumns x ARows (each from MinBoardSide to MaxBoardSide)
    // with the budget kept, no records of a command and an empty log; the last
    // batch stays.
    void ResizeBoard(int AColumns, int ARows);
    // The same for the ASize x ASize board.
    void ResizeBoard(int ASize) { ResizeBoard(ASize, ASize); }

    // Reads a square name of the board; on failure shows why and returns false.
    bool ParseCell(const QString& S, int& Col, int& Row);
    // A message box unless the window is closing, after everything written so
    // far has been shown.
    void Message(const QString& AText);

    // A search's pump: at full speed at most every PumpInterval ms, always for
    // an animated step.
    void ProcessMessages();
    // The pause of an animated step: events keep running, and a stop request or
    // a shorter delay set meanwhile ends it at once.
    void Pause();
    // Milliseconds since the last pump; PumpInterval when none has been this
    // command.
    qint64 SincePump() const;
    void RestartPumpClock() { FSincePump.start(); }

    // Writes ALines log lines (UTF-8), each ended by a line break in AText.
    void AppendLog(std::string_view AText, qsizetype ALines);
    // Hands the log lines written so far on once there are AAtLeast; the log
    // then paints them at the next Flush only.
    void FlushLog(qsizetype AAtLeast);
    // Hands everything written since the last call on to the controls.
    void Flush();
    // The lines the program has written to the log since it was last cleared,
    // whatever the user typed into it.
    QString WrittenLog() const;

    // The records of the command under way as the jobs write them, or of the
    // last command that wrote any.
    const std::vector<TPairRecord>& Records() const;
    // The records of the last batch, what that batch was, and the log lines it
    // wrote.
    const std::vector<TPairRecord>& LastBatch() const { return *FLastBatch; }
    const TBatchInfo& LastBatchKind() const { return FLastBatchKind; }
    QString BatchLog() const;
    // The batch about to run: its board, quadrant (0: the whole board) and budget.
    void StartBatch(const TBatchInfo& ABatch) { FBatchKind = ABatch; }
    // The batch under way has written its summary lines: its log is kept.
    void KeepBatchLog();
    // Records of a batch that ran before, read back: they become the last
    // batch's, announced by BatchEnded as a batch's are.
    void OpenBatch(std::vector<TPairRecord> ARecords, const TBatchInfo& ABatch);
    // The records of a batch that a newer one replaced, for the taker to free.
    TRecordList TakeReplaced() { return std::move(FReplaced); }
    // The counts of the last "Count tours" from a start square to every end
    // square, announced by EndCountsShown; none once the next command starts or
    // the log is cleared.
    const std::optional<TEndCounts>& EndCounts() const { return FEndCounts; }
    void ShowEndCounts(TEndCounts ACounts);

signals:
    // A pump begins: whoever holds back what a search has shown hands it on now.
    void Flushing();
    void GamelevelChanged(const QString& AText);
    void MoveslblChanged(const QString& AText);
    // The progress line of an animated step was handed on, to be painted at once.
    void ProgressShown();
    void LogCleared();
    // Log lines, parted by '\n'; with APaintLater the log paints them at Flushed
    // only.
    void LogWritten(const QString& ALines, bool APaintLater);
    // The pump has handed everything on: the board and the log paint now.
    void Flushed();
    void CellChanged(int ACol, int ARow);
    void AllCellsChanged();
    void RunningChanged(bool ARunning);
    // The batch under way has its records (LastBatch), before its summary box.
    void BatchEnded();
    // Its summary lines are written and its log kept (BatchLog).
    void BatchLogKept();
    // EndCounts has the counts of a start square, or has none any more.
    void EndCountsShown(const TEndCounts& ACounts);
    void EndCountsCleared();

private:
    // A caption written by the jobs, handed to its label at the next Flush.
    struct TLabelText {
        QString Text;
        bool Changed = false;
        void Set(std::string_view AText);
    };

    void ClearLog();
    void AppendLine(std::string_view ALine);
    // Hands the log lines not yet handed on to the log.
    void HandOnLog(bool APaintLater);
    void EndBatch();
    void ClearEndCounts();

    bool FRunning = false;
    bool FClosing = false;
    QElapsedTimer FSincePump;
    QTimer FWake;  // ends the wait of a pause

    TLabelText FGamelevel;
    TLabelText FMoveslbl;
    // The log lines not yet handed on, each ended by a line break.
    std::string FPending;
    qsizetype FPendingLines = 0;
    // Every line handed on since the log was last cleared, each ended by a line
    // break; the last batch's log is the first FBatchLogSize characters of the
    // text it shares.
    std::shared_ptr<std::string> FWritten;
    std::shared_ptr<const std::string> FBatchLog;
    std::size_t FBatchLogSize = 0;

    TRecordList FRecords;
    TRecordList FLastBatch;
    TRecordList FReplaced;
    TBatchInfo FBatchKind;
    TBatchInfo FLastBatchKind;
    std::optional<TEndCounts> FEndCounts;
};
