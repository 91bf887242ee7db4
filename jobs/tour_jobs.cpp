/*
 * Searches for knight's tours between two given squares, for one pair or a batch. FindTour takes a
 * pair through a ladder of up to eight attempts: as written, reversed, then turned by 90, 180 and
 * 270 degrees in both directions, until one succeeds. The endpoint table carries the squares of
 * each attempt: a rung writes it, RunAttempt has it copied into the board's pins and then
 * searches, so the table must be written before the attempt starts. Board.Tag carries stop
 * requests to the loops here, and FindTour clears it at the start of a pair.
 */
#include "tour_jobs.h"

#include "format.h"
#include "tour_check.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int MoveRow = 0;
constexpr int ColRow = 1;
constexpr int RowRow = 2;

// "after Rotate %d degrees ", written over ANote so that its buffer is reused.
void SetRotationNote(std::string& ANote, int ADegrees)
{
    // snprintf returns the untruncated length, so the text must fit the buffer. The callers pass
    // 90, 180 or 270, which gives at most 25 characters and the terminator.
    char text[32];
    const int length = std::snprintf(text, sizeof text, "after Rotate %d degrees ", ADegrees);
    ANote.assign(text, static_cast<std::size_t>(length));
}

}  // namespace

TTourJobs::TTourJobs(TBoard& ABoard, TTourHost& AHost, TBoardHost* ATurnedHost)
    : Board(ABoard)
    , Host(AHost)
    , FTurnedHost(ATurnedHost)
{
    BoardReshaped();
}

void TTourJobs::BoardReshaped()
{
    // Set before FTurned is replaced or dropped, since FSearched may still point at the old
    // transposed board.
    FSearched = &Board;
    if (Board.Columns != Board.Rows)
        FTurned = std::make_unique<TBoard>(Board.Rows, Board.Columns, FTurnedHost);
    else
        FTurned.reset();
}

void TTourJobs::SetStop(int ATag)
{
    Board.Tag = ATag;
    if (FTurned)
        FTurned->Tag = ATag;
}

void TTourJobs::SetDelay(int ADelay)
{
    Board.Delay = ADelay;
    if (FTurned)
        FTurned->Delay = ADelay;
}

void TTourJobs::SetMaxMoves(int AMaxMoves)
{
    Board.MaxMoves = AMaxMoves;
    if (FTurned)
        FTurned->MaxMoves = AMaxMoves;
}

TBoard& TTourJobs::AttemptBoard(int ARotation)
{
    // A quarter turn swaps columns and rows, a half turn does not: on a 5 x 8 board rotations 1
    // and 3 need the 8 x 5 board, while 0 and 2 fit the user's own.
    return FTurned && ARotation % 2 != 0 ? *FTurned : Board;
}

TPoint TTourJobs::TableSquare(int AColumn) const
{
    return {ConstraintTable.Value(ColRow, AColumn) - 1, ConstraintTable.Value(RowRow, AColumn) - 1};
}

TBoard& TTourJobs::ResetBoard(int ARotation, bool AReversed)
{
    TBoard& board = AttemptBoard(ARotation);
    if (&board != &Board) {
        // FindTour clears the stop request on the user's board only. Without this copy a stop left
        // on the transposed board by an earlier pair would still be set there, and RunAttempt
        // would carry it back to the user's board.
        board.MaxMoves = Board.MaxMoves;
        board.Tag = Board.Tag;
    }
    FSearched = &board;
    ResetAttemptBoard(board, ARotation, AReversed);
    return board;
}

void TTourJobs::ResetAttemptBoard(TBoard& ABoard, int ARotation, bool AReversed)
{
    // An attempt leaves only the squares of its path occupied and only the
    // pins in force set: those are all that need clearing.
    ABoard.ClearMoves();
    ABoard.MoveCount = 0;
    ABoard.Tries = 0;
    ABoard.Rotation = ARotation;
    ABoard.Reversed = AReversed;
    // The slider counts speed and the board wants a pause, so the scale is turned round: a slider
    // at its maximum of 1000 gives a delay of 0.
    ABoard.Delay = Host.SpeedbarMax() - Host.SpeedbarPosition();
    ABoard.HighestMove = 1;
    // Clears the old pins while ConstraintCount still tells how many there are; only then is it
    // set to the two endpoints.
    for (int i = 1; i <= ABoard.ConstraintCount; ++i)
        ABoard.Constraints[i].Move = 0;
    ABoard.ConstraintCount = 2;
    for (int i = 1; i <= 2; ++i) {
        ABoard.Constraints[i].Move = ConstraintTable.Value(MoveRow, i);
        ABoard.Constraints[i].Col = ConstraintTable.Value(ColRow, i);
        ABoard.Constraints[i].Row = ConstraintTable.Value(RowRow, i);
    }
}

bool TTourJobs::RunAttempt(int ARotation, bool AReversed)
{
    // Once everything is to stop, the remaining rungs of a ladder fall through here without
    // touching a board, and FLastAttempt keeps the last rung that really ran.
    if (Board.Tag >= StopEverything)
        return false;
    TBoard& board = ResetBoard(ARotation, AReversed);
    for (int i = 1; i <= board.ConstraintCount; ++i)
        if (board.Constraints[i].Move == 1) {
            StartCol = board.Constraints[i].Col;
            StartRow = board.Constraints[i].Row;
            break;
        }
    // Read again, because a stop may have come in while the board was being readied.
    if (Board.Tag >= StopEverything)
        return false;
    // Rotation and direction packed into one value: 0 is the plain attempt, 1 the reversed one,
    // and 270 degrees reversed is 3 * 2 + 1 = 7.
    FLastAttempt = static_cast<TAttempt>(ARotation * 2 + (AReversed ? 1 : 0));
    Host.SetMoveslbl({});
    // The pins and StartCol and StartRow count from 1, the board's moves from 0.
    board.MakeMove(StartCol - 1, StartRow - 1);
    const bool solved = ReadableSearch ? board.Solve(board.Col, board.Row) : board.SolveFast(board.Col, board.Row);
    TotalTries += board.Tries;
    if (&board != &Board) {
        // The higher of the two requests wins, so a stop that reached only one of the boards still
        // ends the ladder and the batch.
        Board.Tag = std::max(Board.Tag, board.Tag);
        if (solved)
            ShowTurnedTour();
    }
    return solved;
}

void TTourJobs::ShowTurnedTour()
{
    // The transposed board shows its tour as the user's board; the user's board
    // takes it over unturned, so that it shows what a square board would.
    const std::vector<TPoint> tour = ShownTour(*FTurned);
    Board.ClearMoves();
    Board.MoveCount = 0;
    // The squares replayed below are already in the user's orientation. With no rotation and no
    // reversal set, ShownTour(Board) in FindTour does not turn them a second time.
    Board.Rotation = 0;
    Board.Reversed = false;
    for (const TPoint& square : tour)
        Board.MakeMove(square.X, square.Y);
    // FindTour takes the tries of a solved pair from the user's board, whichever board searched.
    Board.Tries = FTurned->Tries;
    FSearched = &Board;
}

void TTourJobs::WriteSquare(int AColumn, TPoint P)
{
    ConstraintTable.SetValue(ColRow, AColumn, P.X + 1);
    ConstraintTable.SetValue(RowRow, AColumn, P.Y + 1);
}

void TTourJobs::WriteTable(TPoint P, TPoint Q)
{
    // Only the squares change. The move row stays as WritePair left it, so column 1 remains move
    // 1, and swapping the arguments is what makes an attempt run from the end square.
    WriteSquare(1, P);
    WriteSquare(2, Q);
}

void TTourJobs::WritePair(int AStartCol, int AStartRow, int AEndCol, int AEndRow)
{
    ConstraintTable.SetValue(MoveRow, 1, 1);
    WriteSquare(1, {AStartCol, AStartRow});
    ConstraintTable.SetValue(MoveRow, 2, Board.SquareCount);
    WriteSquare(2, {AEndCol, AEndRow});
}

bool TTourJobs::FindTour(int AStartCol, int AStartRow, int AEndCol, int AEndRow, TStatsrec& AStats)
{
    const TPoint S{AStartCol, AStartRow};
    const TPoint E{AEndCol, AEndRow};
    Board.Tag = StopNone;
    // Such a pair gets a record and its own counter but no tour number: Tried goes up only further
    // down.
    if (!ColoursAllowTour(Board.Columns, Board.Rows, S, E)) {
        ++AStats.SameColor;
        AStats.Note = Board.SquareCount % 2 == 0 ? "Start and end squares must have opposite colours"
                                               : "Start and end squares must both have the corners' colour";
        Records.push_back(SameColourRecord({S, E}, false));
        return false;
    }
    TPairRecord record;
    record.Start = S;
    record.End = E;

    ++AStats.Tried;
    if (!HasOpenTour(Board.Columns, Board.Rows)) {
        // Nothing to search: the board has no open tour at all.
        record.Verdict = TPairVerdict::NoTour;
        Records.push_back(std::move(record));
        ++AStats.Unsolved;
        AStats.Note.clear();
        Host.AppendMemo(NoTourExistsLine(AStats.Tried, S, E, Board.Columns, Board.Rows));
        return false;
    }
    if (Host.ShowsCaptions())
        Host.SetGamelevel(AttemptCaption(AStats.Tried, S, E, TAttempt::Plain, Board.Columns, Board.Rows));

    // With an unchanged budget a second ladder would repeat the first try for try,
    // so it runs again only when the budget was raised while the ladder ran and
    // no stop was requested; then the earlier attempts get the larger budget too.
    bool solved = false;
    int ladderBudget = 0;
    const std::int64_t triesBefore = TotalTries;
    do {
        ladderBudget = Board.MaxMoves;
        solved = RunLadder(S, E, AStats);
    } while (!solved && Board.Tag == StopNone && Board.MaxMoves > ladderBudget);
    // Sums every rung of every ladder run for this pair, whereas Tries below counts the successful
    // attempt alone.
    record.TotalTries = TotalTries - triesBefore;

    if (solved) {
        record.Outcome = TOutcome::Solved;
        record.Attempt = FLastAttempt;
        record.Tries = Board.Tries;
        record.Tour = ShownTour(Board);
    }
    Records.push_back(std::move(record));

    if (solved) {
        ++AStats.Solved;
        Host.AppendMemo(Format("#%d: From %s to %s Solved in %lld move attempts", AStats.Tried,
                               CellName(S).c_str(), CellName(E).c_str(), static_cast<long long>(Board.Tries)));
        // The note is set only by the turned rungs, so a pair solved plain or just reversed gets
        // no second line. The table still holds the squares of the rung that succeeded.
        if (!AStats.Note.empty())
            Host.AppendMemo(Format("          Solved  as %s to %s ", CellName(TableSquare(1)).c_str(),
                                   CellName(TableSquare(2)).c_str()) + AStats.Note);
    } else {
        ++AStats.Unsolved;
        // In a batch a stopped pair is logged as unsolved; only the single-tour and closed-tour
        // commands tell the two apart.
        Host.AppendMemo(FSingleTour && Board.Tag != StopNone ? StoppedLine(AStats.Tried, S, E) : UnsolvedLine(AStats.Tried, S, E));
    }
    return solved;
}

bool TTourJobs::RunLadder(TPoint S, TPoint E, TStatsrec& AStats)
{
    // Attempt 1: the pair as the caller wrote it.
    bool solved = RunAttempt(0, false);
    // Drops the note of the pair before, which would otherwise be logged with a pair solved by one
    // of the first two attempts.
    AStats.Note.clear();
    if (!solved)
        solved = TryReversed(S, E, AStats);
    if (!solved)
        solved = TryRotated(S, E, AStats);
    // The failed rungs left turned squares in the table; this puts back the pair as asked.
    if (!solved)
        WriteTable(S, E);
    return solved;
}

bool TTourJobs::TryReversed(TPoint S, TPoint E, TStatsrec& AStats)
{
    WriteTable(E, S);
    if (Host.ShowsCaptions())
        Host.SetGamelevel(AttemptCaption(AStats.Tried, S, E, TAttempt::Reversed, Board.Columns, Board.Rows));
    return RunAttempt(0, true);
}

bool TTourJobs::TryRotated(TPoint S, TPoint E, TStatsrec& AStats)
{
    // Each turn starts from the original S and E, not from the turn before, so the rungs do not
    // depend on each other.
    for (int i = 1; i <= 3; ++i) {
        const TPoint s = RotatePoint(i, Board.Columns, Board.Rows, S.X, S.Y);
        const TPoint e = RotatePoint(i, Board.Columns, Board.Rows, E.X, E.Y);
        const int degrees = i * 90;

        WriteTable(s, e);
        if (Host.ShowsCaptions())
            Host.SetGamelevel(AttemptCaption(AStats.Tried, S, E, static_cast<TAttempt>(i * 2), Board.Columns, Board.Rows));
        const bool solved = RunAttempt(i, false);
        // Written before the result is tested, because the reversed attempt below adds its words
        // to the same note.
        SetRotationNote(AStats.Note, degrees);
        if (solved)
            return true;

        WriteTable(e, s);
        if (Host.ShowsCaptions())
            Host.SetGamelevel(AttemptCaption(AStats.Tried, S, E, static_cast<TAttempt>(i * 2 + 1), Board.Columns, Board.Rows));
        if (RunAttempt(i, true)) {
            AStats.Note += "  Reverse direction";
            return true;
        }
    }
    return false;
}

bool TTourJobs::FindSingleTour(int AStartCol, int AStartRow, int AEndCol, int AEndRow)
{
    Host.ClearMemo();
    Records.clear();
    WritePair(AStartCol, AStartRow, AEndCol, AEndRow);
    FSingleTour = true;
    // Stats is not reset here, so tour numbers run on from one single command to the next;
    // RunBatch starts them again.
    const bool solved = FindTour(AStartCol, AStartRow, AEndCol, AEndRow, Stats);
    FSingleTour = false;
    return solved;
}

bool TTourJobs::FindClosedTour(int AStartCol, int AStartRow)
{
    Host.ClearMemo();
    Records.clear();
    Board.Tag = StopNone;
    // Each knight's move changes the colour, so returning to the start takes an even number of
    // moves, one for each square.
    if (Board.SquareCount % 2 != 0)
        return false;
    FSingleTour = true;
    bool solved = false;
    for (const TPair& pair : ClosedPairs(Board.Columns, Board.Rows, {AStartCol, AStartRow})) {
        WritePair(pair.Start.X, pair.Start.Y, pair.End.X, pair.End.Y);
        solved = FindTour(pair.Start.X, pair.Start.Y, pair.End.X, pair.End.Y, Stats);
        // Any stop request ends this command, whereas RunBatch goes on after one below
        // StopEverything.
        if (solved || Board.Tag != StopNone)
            break;
    }
    FSingleTour = false;
    if (solved) {
        TReadTour tour;
        tour.Shape = {Board.Columns, Board.Rows};
        // The loop ended at the solved pair, so the last record is the one that holds its tour.
        tour.Moves = Records.back().Tour;
        Host.AppendMemo(CheckText(tour, CheckTour(tour)));
    }
    return solved;
}

void TTourJobs::FindAllInQuadrant(int AQuadrant)
{
    const std::vector<TPair> pairs = QuadrantPairs(Board.Columns, Board.Rows, AQuadrant);
    // Tested here because RunBatch would clear the log, the records and the counters even with no
    // pairs to run.
    if (!pairs.empty())
        RunBatch(pairs);
}

void TTourJobs::FindAllOnBoard()
{
    RunBatch(BoardPairs(Board.Columns, Board.Rows));
}

void TTourJobs::RunBatch(const std::vector<TPair>& APairs)
{
    Stats.Tried = 0;
    Stats.Solved = 0;
    Stats.SameColor = 0;
    Stats.Unsolved = 0;
    Host.ClearMemo();
    Records.clear();
    Records.reserve(APairs.size());
    Board.Tag = StopNone;

    for (const TPair& pair : APairs) {
        const TPoint S = pair.Start;
        const TPoint E = pair.End;
        WritePair(S.X, S.Y, E.X, E.Y);
        FindTour(S.X, S.Y, E.X, E.Y, Stats);
        // Any other stop value ends just the current pair, since the next FindTour sets the tag
        // back to StopNone.
        if (Board.Tag == StopEverything)
            break;
    }

    // Reached after a stop too, so the summary then covers the pairs run so far.
    const TSummary summary = BatchSummaryOf({Stats, {}}, false);
    Host.BatchEnded();
    Host.ShowMessage(summary.Box);
    for (const std::string& line : summary.Block())
        Host.AppendMemo(line);
}
