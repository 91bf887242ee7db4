/*
 * Looks for a knight's tour between a start and an end square by trying up to eight equivalent
 * forms of the pair: as given, reversed, then turned by 90, 180 and 270 degrees, each both ways
 * round. The pair travels through ConstraintTable, which ResetBoard copies into the board's pins
 * before each attempt, so the table has to be written before an attempt runs. FindTour keeps a
 * record, the statistics and the memo lines for one pair, while RunBatch feeds it a list of pairs.
 * Board.Tag carries stop requests through all of this: above 1 it blocks further attempts, and any
 * value but 0 prevents a repeated ladder.
 */
#include "tour_jobs.h"

#include "format.h"

#include <cstdio>
#include <ostream>

namespace {

constexpr int MoveRow = 0;
constexpr int ColRow = 1;
constexpr int RowRow = 2;

std::string Name(TPoint P)
{
    return CellName(P.X, P.Y);
}

// "after Rotate %d degrees ", written over ANote so that its buffer is reused.
void SetRotationNote(std::string& ANote, int ADegrees)
{
    char text[32];
    // The longest text, for 270 degrees, is 25 characters and fits the buffer with its terminator;
    // a longer wording needs a larger buffer, because the returned length is used below unchecked.
    const int length = std::snprintf(text, sizeof text, "after Rotate %d degrees ", ADegrees);
    ANote.assign(text, static_cast<std::size_t>(length));
}

}  // namespace

std::array<std::string, 9> TConstraintTable::Texts() const
{
    std::array<std::string, 9> texts{"Move", "", "", "Col", "", "", "Row", "", ""};
    // Column 0 holds the row labels, so the numbers start at column 1; the end square's row
    // number, at row 2 and column 2, lands at index 8.
    for (int row = 0; row < 3; ++row)
        for (int column = 1; column < Columns; ++column)
            texts[static_cast<std::size_t>(row * Columns + column)] = std::to_string(Value(row, column));
    return texts;
}

void PrintTo(const TConstraintTable& ATable, std::ostream* AOut)
{
    for (const std::string& text : ATable.Texts())
        *AOut << '"' << text << "\" ";
}

std::string NoTourMessage(int AMaxMoves)
{
    return Format("No solution found after %d move attempts", AMaxMoves);
}

std::string StoppedMessage(TPoint AStart, TPoint AEnd, std::int64_t ATries)
{
    // The cast matches %lld on platforms where std::int64_t is not long long.
    return Format("Search from %s to %s stopped after %lld move attempts", Name(AStart).c_str(), Name(AEnd).c_str(),
                  static_cast<long long>(ATries));
}

// Gives the reason a pair was refused and expects one that the colour rule forbids; it doesn't
// check this itself. On an even board identical squares share a colour, so the first message
// covers them too.
std::string SameColourMessage(int ASize, int AStartCol, int AStartRow, int AEndCol, int AEndRow)
{
    const std::string start = CellName(AStartCol, AStartRow);
    const std::string end = CellName(AEndCol, AEndRow);
    if (ASize % 2 == 0)
        return Format("No tour from %s to %s: both squares are of the same colour, and an open tour "
                      "needs squares of opposite colours",
                      start.c_str(), end.c_str());
    // Tested before the colour message because a pair such as A1 to A1 on a 5 x 5 board does lie
    // on the corners' colour. There 13 squares have that colour and 12 the other, so an
    // alternating path must start and end on the larger set.
    if (start == end)
        return Format("No tour from %s to %s: an open tour needs two different squares", start.c_str(),
                      end.c_str());
    return Format("No tour from %s to %s: on a board of odd size an open tour starts and ends on "
                  "squares of the corners' colour",
                  start.c_str(), end.c_str());
}

// S and E are the pair before any turning; the attempt's number holds both the turns and the
// direction. Number 5 gives two quarter turns and reversed, so both squares are turned by 180
// degrees, then swapped, and the caption ends in "(rotated 180 & reversed)".
std::string AttemptCaption(int ATried, TPoint S, TPoint E, TAttempt AAttempt, int ASize)
{
    const int index = static_cast<int>(AAttempt);
    const int turns = index / 2;
    const bool reversed = index % 2 != 0;
    const TPoint s = RotatePoint(turns, ASize, S.X, S.Y);
    const TPoint e = RotatePoint(turns, ASize, E.X, E.Y);
    const TPoint first = reversed ? e : s;
    const TPoint last = reversed ? s : e;
    std::string caption = Format("Tour #%d: Checking from %s to %s", ATried, Name(first).c_str(), Name(last).c_str());
    if (turns == 0)
        return reversed ? caption + " (reversed)" : caption;
    return caption + Format(reversed ? " (rotated %d & reversed)" : " (rotated %d)", turns * 90);
}

std::string UnsolvedLine(int ATried, TPoint S, TPoint E)
{
    return Format("#%d: From %s to %s Unsolved", ATried, Name(S).c_str(), Name(E).c_str());
}

std::string StoppedLine(int ATried, TPoint S, TPoint E)
{
    return Format("#%d: From %s to %s Stopped", ATried, Name(S).c_str(), Name(E).c_str());
}

// Pairs refused for their colours are not part of Tried, so Tried equals Solved plus Unsolved once
// a batch is over.
std::string BatchSummary(const TStatsrec& AStats)
{
    return Format("Tried %d, Solved %d, Not solved %d", AStats.Tried, AStats.Solved, AStats.Unsolved);
}

std::string BoardSummary(const TStatsrec& AStats)
{
    return "Board: " + BatchSummary(AStats);
}

// Quadrants run from 1 to 4, row by row. On a 6 x 6 board their bases are {0, 0}, {3, 0}, {0, 3}
// and {3, 3}.
TPoint QuadrantBase(int AQuadrant, int ASize)
{
    const int index = AQuadrant - 1;
    const int half = ASize / 2;
    return {(index % 2) * half, (index / 2) * half};
}

// Joins each start square of the quadrant with every square of the board, refused pairs included,
// since FindTour sorts those out. Size 6 gives 9 starts times 36 ends, 324 pairs. An odd size or a
// quadrant outside 1 to 4 gives an empty list.
std::vector<TPair> QuadrantPairs(int ASize, int AQuadrant)
{
    std::vector<TPair> pairs;
    if (ASize % 2 != 0 || AQuadrant < 1 || AQuadrant > 4)
        return pairs;
    const int half = ASize / 2;
    const TPoint base = QuadrantBase(AQuadrant, ASize);
    pairs.reserve(static_cast<std::size_t>(half * half * ASize * ASize));
    for (int i = 0; i < half * half; ++i)
        for (int j = 0; j < ASize * ASize; ++j)
            pairs.push_back({{base.X + i % half, base.Y + i / half}, {j % ASize, j / ASize}});
    return pairs;
}

// On an even board the starts come quadrant by quadrant, so the order equals that of the lists
// from BoardBatches joined together; on an odd board they come row by row.
std::vector<TPair> BoardPairs(int ASize)
{
    std::vector<TPair> pairs;
    if (ASize % 2 == 0) {
        for (int quadrant = 1; quadrant <= 4; ++quadrant) {
            const std::vector<TPair> quarter = QuadrantPairs(ASize, quadrant);
            pairs.insert(pairs.end(), quarter.begin(), quarter.end());
        }
        return pairs;
    }
    pairs.reserve(static_cast<std::size_t>(ASize * ASize * ASize * ASize));
    for (int i = 0; i < ASize * ASize; ++i)
        for (int j = 0; j < ASize * ASize; ++j)
            pairs.push_back({{i % ASize, i / ASize}, {j % ASize, j / ASize}});
    return pairs;
}

std::vector<std::vector<TPair>> BoardBatches(int ASize)
{
    if (ASize % 2 != 0)
        return {BoardPairs(ASize)};
    std::vector<std::vector<TPair>> batches;
    for (int quadrant = 1; quadrant <= 4; ++quadrant)
        batches.push_back(QuadrantPairs(ASize, quadrant));
    return batches;
}

// Adds up the tries of twelve quadrant runs, three budgets times four quadrants, each on a new
// board and host so that no state carries over from one run to the next.
std::int64_t SignatureTries()
{
    std::int64_t total = 0;
    for (const int budget : {100, 1000, 5000})
        for (int quadrant = 1; quadrant <= 4; ++quadrant) {
            TTourHost host;
            TBoard board;
            board.MaxMoves = budget;
            TTourJobs jobs(board, host);
            jobs.FindAllInQuadrant(quadrant);
            total += jobs.TotalTries;
        }
    return total;
}

TTourJobs::TTourJobs(TBoard& ABoard, TTourHost& AHost)
    : Board(ABoard)
    , Host(AHost)
{
}

// The table counts columns and rows from 1, while TPoint counts from 0; WriteSquare makes the
// opposite shift.
TPoint TTourJobs::TableSquare(int AColumn) const
{
    return {ConstraintTable.Value(ColRow, AColumn) - 1, ConstraintTable.Value(RowRow, AColumn) - 1};
}

void TTourJobs::ResetBoard(int ARotation, bool AReversed)
{
    // An attempt leaves only the squares of its path occupied and only the
    // pins in force set: those are all that need clearing.
    Board.ClearMoves();
    Board.MoveCount = 0;
    Board.Tries = 0;
    Board.Rotation = ARotation;
    Board.Reversed = AReversed;
    // The further the speed bar is moved up, the shorter the delay; at its maximum the delay is 0.
    Board.Delay = Host.SpeedbarMax() - Host.SpeedbarPosition();
    Board.HighestMove = 1;
    // Has to run while ConstraintCount still holds the previous number of pins; after it drops to
    // 2, any pin beyond the second would keep its old Move.
    for (int i = 1; i <= Board.ConstraintCount; ++i)
        Board.Constraints[i].Move = 0;
    Board.ConstraintCount = 2;
    for (int i = 1; i <= 2; ++i) {
        Board.Constraints[i].Move = ConstraintTable.Value(MoveRow, i);
        Board.Constraints[i].Col = ConstraintTable.Value(ColRow, i);
        Board.Constraints[i].Row = ConstraintTable.Value(RowRow, i);
    }
}

// Runs one search on the squares now in the table; the arguments only label the attempt and do not
// turn or swap anything. The caller must have written the matching squares first.
bool TTourJobs::RunAttempt(int ARotation, bool AReversed)
{
    if (Board.Tag > 1)
        return false;
    ResetBoard(ARotation, AReversed);
    // The search starts from the pin for move 1, whichever column holds it. Pins count from 1,
    // hence the subtraction when the first move is made.
    for (int i = 1; i <= Board.ConstraintCount; ++i)
        if (Board.Constraints[i].Move == 1) {
            StartCol = Board.Constraints[i].Col;
            StartRow = Board.Constraints[i].Row;
            break;
        }
    if (Board.Tag > 1)
        return false;
    // Two numbers per quarter turn, the odd one reversed: rotation 3 reversed becomes 7.
    // AttemptCaption takes the number apart the same way.
    FLastAttempt = static_cast<TAttempt>(ARotation * 2 + (AReversed ? 1 : 0));
    Host.SetMoveslbl({});
    Board.MakeMove(StartCol - 1, StartRow - 1);
    const bool solved = ReadableSearch ? Board.Solve(Board.Col, Board.Row) : Board.SolveFast(Board.Col, Board.Row);
    // ResetBoard zeroes Board.Tries for each attempt, so the sum over attempts has to be kept
    // here.
    TotalTries += Board.Tries;
    return solved;
}

void TTourJobs::WriteSquare(int AColumn, TPoint P)
{
    ConstraintTable.SetValue(ColRow, AColumn, P.X + 1);
    ConstraintTable.SetValue(RowRow, AColumn, P.Y + 1);
}

// Replaces only the squares; the move numbers from WritePair stay, so whatever goes into column 1
// becomes the start.
void TTourJobs::WriteTable(TPoint P, TPoint Q)
{
    WriteSquare(1, P);
    WriteSquare(2, Q);
}

// Pins the first square to move 1 and the second to the last move. Square {5, 5} of a 6 x 6 board
// is stored as 6 and 6.
void TTourJobs::WritePair(int AStartCol, int AStartRow, int AEndCol, int AEndRow)
{
    ConstraintTable.SetValue(MoveRow, 1, 1);
    WriteSquare(1, {AStartCol, AStartRow});
    ConstraintTable.SetValue(MoveRow, 2, Board.SquareCount);
    WriteSquare(2, {AEndCol, AEndRow});
}

// The table must already hold this pair, as WritePair leaves it, because the first attempt reads
// its squares from there and not from the arguments. Each call adds one record, refused pairs
// included.
bool TTourJobs::FindTour(int AStartCol, int AStartRow, int AEndCol, int AEndRow, TStatsrec& AStats)
{
    const TPoint S{AStartCol, AStartRow};
    const TPoint E{AEndCol, AEndRow};
    Board.Tag = 0;
    TPairRecord record;
    record.Start = S;
    record.End = E;

    if (!ColoursAllowTour(Board.BoardSize, S, E)) {
        ++AStats.SameColor;
        AStats.Note = Board.BoardSize % 2 == 0 ? "Start and end squares must have opposite colours"
                                               : "Start and end squares must both have the corners' colour";
        record.Outcome = TOutcome::SameColour;
        Records.push_back(std::move(record));
        return false;
    }

    ++AStats.Tried;
    if (Host.ShowsCaptions())
        Host.SetGamelevel(AttemptCaption(AStats.Tried, S, E, TAttempt::Plain, Board.BoardSize));

    // With an unchanged budget a second ladder would repeat the first try for try,
    // so it runs again only when the budget was raised while the ladder ran and
    // no stop was requested; then the earlier attempts get the larger budget too.
    bool solved = false;
    int ladderBudget = 0;
    const std::int64_t triesBefore = TotalTries;
    do {
        ladderBudget = Board.MaxMoves;
        solved = RunLadder(S, E, AStats);
    } while (!solved && Board.Tag == 0 && Board.MaxMoves > ladderBudget);
    record.TotalTries = TotalTries - triesBefore;

    if (solved) {
        record.Outcome = TOutcome::Solved;
        record.Attempt = FLastAttempt;
        // Tries belongs to the winning attempt alone, while TotalTries above also covers the
        // failed attempts and any repeated ladder. Both this and the tour must be read before
        // another attempt resets the board.
        record.Tries = Board.Tries;
        record.Tour = ShownTour(Board);
    }
    Records.push_back(std::move(record));

    if (solved) {
        ++AStats.Solved;
        Host.AppendMemo(Format("#%d: From %s to %s Solved in %lld move attempts", AStats.Tried,
                               Name(S).c_str(), Name(E).c_str(), static_cast<long long>(Board.Tries)));
        // The winning attempt leaves its squares in the table, so this line names the turned
        // squares that were searched. The note is empty when the plain or the unturned reversed
        // attempt won, and the line is then left out.
        if (!AStats.Note.empty())
            Host.AppendMemo(Format("          Solved  as %s to %s ", Name(TableSquare(1)).c_str(),
                                   Name(TableSquare(2)).c_str()) + AStats.Note);
    } else {
        ++AStats.Unsolved;
        // A stopped pair counts as unsolved either way; only a single search words it differently.
        Host.AppendMemo(FSingleTour && Board.Tag != 0 ? StoppedLine(AStats.Tried, S, E) : UnsolvedLine(AStats.Tried, S, E));
    }
    return solved;
}

bool TTourJobs::RunLadder(TPoint S, TPoint E, TStatsrec& AStats)
{
    // Attempt 1: the pair as the caller wrote it.
    bool solved = RunAttempt(0, false);
    AStats.Note.clear();
    if (!solved)
        solved = TryReversed(S, E, AStats);
    if (!solved)
        solved = TryRotated(S, E, AStats);
    // Puts the original pair back after a failure, so a repeated ladder begins with the plain
    // attempt again and not with the last turned one.
    if (!solved)
        WriteTable(S, E);
    return solved;
}

bool TTourJobs::TryReversed(TPoint S, TPoint E, TStatsrec& AStats)
{
    WriteTable(E, S);
    if (Host.ShowsCaptions())
        Host.SetGamelevel(AttemptCaption(AStats.Tried, S, E, TAttempt::Reversed, Board.BoardSize));
    return RunAttempt(0, true);
}

bool TTourJobs::TryRotated(TPoint S, TPoint E, TStatsrec& AStats)
{
    TPoint s = S;
    TPoint e = E;
    for (int i = 1; i <= 3; ++i) {
        s = RotatePoint(1, Board.BoardSize, s.X, s.Y);
        e = RotatePoint(1, Board.BoardSize, e.X, e.Y);
        const int degrees = i * 90;

        WriteTable(s, e);
        // The caption gets the original S and E because AttemptCaption turns them itself; passing
        // s and e would turn them twice.
        if (Host.ShowsCaptions())
            Host.SetGamelevel(AttemptCaption(AStats.Tried, S, E, static_cast<TAttempt>(i * 2), Board.BoardSize));
        const bool solved = RunAttempt(i, false);
        // Written before the result is looked at, since the reversed attempt below adds its words
        // to the same note.
        SetRotationNote(AStats.Note, degrees);
        if (solved)
            return true;

        WriteTable(e, s);
        if (Host.ShowsCaptions())
            Host.SetGamelevel(AttemptCaption(AStats.Tried, S, E, static_cast<TAttempt>(i * 2 + 1), Board.BoardSize));
        if (RunAttempt(i, true)) {
            AStats.Note += "  Reverse direction";
            return true;
        }
    }
    return false;
}

// Stats is not zeroed here, unlike in RunBatch, so the numbering goes on: after a batch that tried
// 5 pairs, the next allowed pair is #6.
bool TTourJobs::FindSingleTour(int AStartCol, int AStartRow, int AEndCol, int AEndRow)
{
    Host.ClearMemo();
    Records.clear();
    WritePair(AStartCol, AStartRow, AEndCol, AEndRow);
    FSingleTour = true;
    const bool solved = FindTour(AStartCol, AStartRow, AEndCol, AEndRow, Stats);
    FSingleTour = false;
    return solved;
}

void TTourJobs::FindAllInQuadrant(int AQuadrant)
{
    const std::vector<TPair> pairs = QuadrantPairs(Board.BoardSize, AQuadrant);
    // With no pairs, the memo, records and statistics of the previous run stay as they are.
    if (!pairs.empty())
        RunBatch(pairs);
}

void TTourJobs::FindAllOnBoard()
{
    RunBatch(BoardPairs(Board.BoardSize));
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
    Board.Tag = 0;

    for (const TPair& pair : APairs) {
        const TPoint S = pair.Start;
        const TPoint E = pair.End;
        WritePair(S.X, S.Y, E.X, E.Y);
        FindTour(S.X, S.Y, E.X, E.Y, Stats);
        // Must be tested before the next pair, because FindTour sets Tag back to 0. A Tag of 1
        // does not end the batch, which moves on to the next pair.
        if (Board.Tag == 2)
            break;
    }

    // Reached after a stop as well; the summary then covers just the pairs handled so far.
    Host.BatchEnded();
    Host.ShowMessage(BatchSummary(Stats) + " ");
    Host.AppendMemo({});
    Host.AppendMemo("-----------------------------");
    Host.AppendMemo(BatchSummary(Stats));
}
