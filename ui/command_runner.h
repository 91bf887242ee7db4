#pragma once

#include "batch_plan.h"
#include "count_rule.h"
#include "pair_runner.h"
#include "verdicts.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class TWindowModel;

// Wakes the window's thread from another thread. The wake-up is a queued call
// of a slot named to Qt, so that Qt alone makes, hands over and frees the call;
// one call waits at a time, for the window's thread looks at everything that
// has changed once it handles it.
class TWaker : public QObject {
    Q_OBJECT
public:
    void Wake();
    Q_INVOKABLE void Woken();

private:
    std::atomic<bool> FPosted{false};
};

// BudgetBelowTourMessage as the window shows it, from a capital: "Budget 100 is
// below the 120 moves a tour of 11 x 11 needs; no pair can be solved". Empty
// when the budget allows a tour.
std::string BudgetBelowTour(int ABudget, int AColumns, int ARows);

// The node limit of the window's complete search of one pair: a few seconds at
// most, after which the pair is undecided.
inline constexpr std::int64_t WindowProveLimit = 100'000'000;

// What a batch writes after its pairs.
enum class TSummaryKind {
    // The box and the three lines of a quadrant batch.
    Quadrant,
    // The whole board: on an even board the pairs are its four quadrants one
    // after another, each numbered from 1 and ending in its three lines; then the
    // board line ("Board: Tried ...") in the log and in the box.
    Board,
};

// Runs the heavy part of a command off the window's thread: a batch on every
// core, the complete search of a pair, an exact count. The window's thread
// meanwhile handles its events, so it paints and answers the stop buttons,
// Escape and a close at once; it takes the results back in order and shows
// them through the same host calls as a run on its own thread would. It needs
// nothing of the window but its model.
class TCommandRunner {
public:
    explicit TCommandRunner(TWindowModel& AModel);
    ~TCommandRunner();

    // The threads of a batch; every CPU the process may use unless set.
    int Threads;
    // Gives one record of a searched pair its verdict, as ProveRecord does with
    // the complete search of the board's size and WindowProveLimit; false when
    // AStop ended it first. Runs off the window's thread.
    std::function<bool(TPairRecord& ARecord, const std::atomic<bool>* AStop)> Prove;
    // Counts the tours of a pair or of a start square, as CountTours does.
    // Runs off the window's thread.
    std::function<TCountedTours(const TCountTask& ATask, const TCountStatusFn& AOnStatus)> Count;

    // A batch over APairs at the budget in force, on Threads threads, with the
    // log lines, figures, captions and records the window's own run of the
    // pairs gives, and the summary of AKind; the whole board's pairs run as
    // BoardPlan cuts them. AProve gives every pair the ladder leaves unsolved
    // to the complete search, one pair at a time, and adds the verdict lines
    // and summaries. "Stop current" fails the pair under way (or
    // gives up its complete search), "Stop all" and a close end the batch.
    void RunBatch(const std::vector<TPair>& APairs, TSummaryKind AKind, bool AProve);
    // The complete search of the single tour the window just left unsolved:
    // logs its verdict line, shows a tour it found on the board, and returns the
    // box to show: none after a tour, otherwise why there is none.
    std::string ProveSingleTour();
    // The tours of ATask on every core, with its stop request raised by the
    // stop buttons; none when a stop ended the count. AOnTick runs on the
    // window's thread every tenth of a second meanwhile.
    std::optional<TCountedTours> CountTours(TCountTask ATask, const std::function<void()>& AOnTick);
    // How far the count under way is, as its counter told it last.
    TCountStatus CountStatus() const;

private:
    // The work thread's side of a batch.
    class TSearchJob;

    // The text of ASummary's box for a batch run at budget ABudget; a budget
    // below the moves of a tour is named there and in the caption.
    std::string SummaryBox(const TSummary& ASummary, int ABudget);

    // Brings the caption and the board up to what the batch has shown last;
    // runs at every Flush of the model, before the controls repaint.
    void ShowPending();
    // Starts AWork on the work thread; FDone is set when it has ended.
    void Start(std::function<void()> AWork);
    // Runs AWork on the work thread and handles events until it has ended; a
    // stop request meanwhile raises FWorkStop.
    void RunOffThread(const std::function<void()>& AWork);
    // Takes the board's shape for the command that starts.
    void TakeShape();
    // Searched pairs as the work thread hands them back, as many together as
    // were ready: their records, and their log lines (each ended by a line
    // break), pair k's in Text up to TextEnds[k].
    struct TSearchedBatch {
        std::vector<TPairRecord> Records;
        std::string Text;
        std::vector<std::size_t> TextEnds;
        std::vector<qsizetype> Lines;
        void Clear();
    };
    // One searched pair as the window takes it: Text lies in the batch being
    // shown, valid until the next AwaitResult.
    struct TSearched {
        TPairRecord Record;
        std::string_view Text;
        qsizetype Lines = 0;
    };
    // Starts the search of the batches AParts, one after another, on the work
    // thread; EndSearch stops it, waits for it and may be called again.
    void StartSearch(const std::vector<std::vector<TPair>>& AParts, bool AProve);
    void EndSearch();
    // Shows one batch of the command as its results come; ASearched counts the
    // searched pairs of the command. False when it was stopped all.
    bool ShowPart(const std::vector<TPair>& APairs, bool AProve, TRunCounts& ACounts, std::size_t& ASearched);
    // The result of the next searched pair, waited for while events run; none
    // when a stop-everything request came first.
    std::optional<TSearched> AwaitResult(std::size_t AIndex);
    // The pumps and captions of the ladder of pair S to E, then its log lines,
    // figures and record; AResult none or a stop at a pump fails the pair.
    void ShowPair(TPoint S, TPoint E, std::optional<TSearched> AResult, bool AProve, TRunCounts& ACounts);
    void WaitForEvents();
    void Join();
    // The board as the ladder left it for ARecord: its tour, or move 1 of the
    // last attempt.
    void ShowRecordOnBoard(const TPairRecord& ARecord);

    TWindowModel& Model;
    TWaker FWaker;       // receives the wake-ups of the window's thread
    QTimer FFlushLater;  // ends a wait when the screen is due to be brought up to date
    QTimer FPoll;        // ends a wait to look for the results of a batch

    // The batches' runner: its threads wait for the next batch, so that a batch
    // starts none.
    TPairRunner FPairRunner;
    std::thread FThread;
    std::atomic<bool> FDone{true};
    // Under FLock: the results handed back and waiting to be shown, and how
    // many; batches shown and emptied, to be filled again; whether the batch's
    // runner has ended, and the searched pair whose complete search runs.
    std::mutex FLock;
    std::deque<TSearchedBatch> FResults;
    std::size_t FWaiting = 0;
    std::vector<TSearchedBatch> FSpare;
    bool FFinished = false;
    std::int64_t FProving = -1;
    std::atomic<bool> FStop{false};      // ends the batch's runner
    std::atomic<bool> FWorkStop{false};  // ends the complete search or count under way
    mutable std::mutex FStatusLock;
    TCountStatus FCountStatus;  // under FStatusLock
    TSearchedBatch FShowing;  // the batch whose results the window takes now
    std::size_t FShown = 0;   // of FShowing's results

    int FColumns = DefaultBoardSize;           // the board's shape, when the command started
    int FRows = DefaultBoardSize;
    std::unique_ptr<TCompleteSearch> FSearch;  // the default Prove's, of that shape

    // The current-tour caption ShowPending still has to show.
    struct TPendingCaption {
        int Tried = 0;
        TPoint Start;
        TPoint End;
        TAttempt Attempt = TAttempt::Plain;
    };
    std::optional<TPendingCaption> FCaption;
    std::optional<std::size_t> FBoardRecord;  // index into the jobs' records
};
