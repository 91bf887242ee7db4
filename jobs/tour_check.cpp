/*
 * Decides whether a move list or a numbered grid is a knight's tour, and describes the ones that
 * are. A grid first passes through GridMoves, which makes a move list of it and may report a break
 * in the numbering; both kinds then go through FirstFault and Analysed. Only a faultless tour
 * reaches the symmetry and magic tests, which rely on every square being visited exactly once.
 * CheckText and CheckJson render the result and need the same TReadTour that was checked, since
 * they take the shape and line from it.
 */
#include "tour_check.h"

#include "format.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

bool OnBoard(TPoint ASquare, TTourShape AShape)
{
    return ASquare.X >= 0 && ASquare.X < AShape.Columns && ASquare.Y >= 0 && ASquare.Y < AShape.Rows;
}

// Numbers the squares row by row: with 8 columns, column 2 of row 1 is 1 * 8 + 2 = 10. The square
// must be on the board, or the result can name another square or fall outside the vectors it
// indexes.
std::size_t Index(TPoint ASquare, TTourShape AShape)
{
    return static_cast<std::size_t>(ASquare.Y * AShape.Columns + ASquare.X);
}

// The inverse of Index: with 8 columns, 10 gives column 10 % 8 = 2 and row 10 / 8 = 1.
TPoint SquareAt(std::size_t AIndex, TTourShape AShape)
{
    const int index = static_cast<int>(AIndex);
    return {index % AShape.Columns, index / AShape.Columns};
}

bool IsKnightStep(TPoint AFrom, TPoint ATo)
{
    const int dx = std::abs(AFrom.X - ATo.X);
    const int dy = std::abs(AFrom.Y - ATo.Y);
    // Whole distances multiply to 2 only as 1 and 2, in either order, which is exactly a knight's
    // move.
    return dx * dy == 2;
}

std::string Name(TPoint ASquare)
{
    return SquareName(ASquare);
}

// The first fault of AMoves in tour order. AStop is where a grid's numbering
// broke off after AMoves: it counts once every move before it is sound.
std::optional<TTourFault> FirstFault(const std::vector<TPoint>& AMoves, TTourShape AShape,
                                     std::optional<TPoint> AStart, std::optional<TPoint> AEnd,
                                     const std::optional<TTourFault>& AStop)
{
    const std::size_t count = static_cast<std::size_t>(AShape.SquareCount());
    // The move that visited each square, counted from 1, so that 0 can mean not visited.
    std::vector<int> visitedAt(count);
    for (std::size_t k = 0; k < AMoves.size(); ++k) {
        const TPoint square = AMoves[k];
        const int move = static_cast<int>(k) + 1;
        // This test has to come first, because the ones below use the square as an index.
        if (!OnBoard(square, AShape))
            return TTourFault{TFaultKind::OffBoard, move, square, {}, 0, 0};
        if (k == 0 && AStart && square != *AStart)
            return TTourFault{TFaultKind::WrongStart, move, square, *AStart, 0, 0};
        // Tested before the knight's step, so a jump back to a visited square is reported as a
        // repeat, with the earlier move's number.
        if (const int earlier = visitedAt[Index(square, AShape)]; earlier > 0)
            return TTourFault{TFaultKind::Repeated, move, square, {}, earlier, 0};
        if (k > 0 && !IsKnightStep(AMoves[k - 1], square))
            return TTourFault{TFaultKind::NotKnightMove, move, square, AMoves[k - 1], 0, 0};
        visitedAt[Index(square, AShape)] = move;
    }
    // The moves before the break are sound by now, so the break in the grid's numbering is the
    // first fault. It must precede the length test, which would otherwise report the shortened
    // list as a tour that ends early.
    if (AStop)
        return AStop;
    // Every move that got through the loop is on the board and on a square of its own, so there
    // cannot be more than count of them, and a shorter list leaves at least one 0 to find. With 60
    // moves on 64 squares the fault has move 61 and 4 unvisited, and names the first empty square
    // row by row.
    if (AMoves.size() < count) {
        const auto first = std::find(visitedAt.begin(), visitedAt.end(), 0);
        return TTourFault{TFaultKind::Missing, static_cast<int>(AMoves.size()) + 1,
                          SquareAt(static_cast<std::size_t>(first - visitedAt.begin()), AShape), {}, 0,
                          static_cast<int>(count - AMoves.size())};
    }
    // Only a full-length tour gets here, so a short one is reported as missing squares and not as
    // a wrong end.
    if (AEnd && AMoves.back() != *AEnd)
        return TTourFault{TFaultKind::WrongEnd, static_cast<int>(count), AMoves.back(), *AEnd, 0, 0};
    return std::nullopt;
}

// A grid's squares in the order of their numbers, up to the first number that
// is on two squares or on none; that number's fault goes into AStop.
std::vector<TPoint> GridMoves(const std::vector<int>& ANumbers, TTourShape AShape, std::optional<TTourFault>& AStop)
{
    const std::size_t count = static_cast<std::size_t>(AShape.SquareCount());
    constexpr std::size_t None = static_cast<std::size_t>(-1);
    // Both are indexed by the number itself, hence count + 1 entries with entry 0 unused. The
    // grid's numbers must therefore lie in 0 to count. If a number stands on three squares, second
    // keeps the last of them.
    std::vector<std::size_t> first(count + 1, None), second(count + 1, None);
    for (std::size_t index = 0; index < ANumbers.size(); ++index) {
        const auto number = static_cast<std::size_t>(ANumbers[index]);
        // A 0 is a square without a number; it shows up later as a number that no square has.
        if (number == 0)
            continue;
        (first[number] == None ? first[number] : second[number]) = index;
    }
    std::vector<TPoint> moves;
    for (std::size_t number = 1; number <= count; ++number) {
        const int move = static_cast<int>(number);
        if (first[number] == None) {
            // Unvisited stays 0 here, which is how FaultText tells a number absent from the grid
            // from a move list that ends early.
            AStop = TTourFault{TFaultKind::Missing, move, {}, {}, 0, 0};
            break;
        }
        // The lowest faulty number wins: if 5 is absent and 9 is there twice, the loop stops at 5
        // and returns moves 1 to 4.
        if (second[number] != None) {
            AStop = TTourFault{TFaultKind::NumberTwice, move, SquareAt(first[number], AShape),
                               SquareAt(second[number], AShape), 0, 0};
            break;
        }
        moves.push_back(SquareAt(first[number], AShape));
    }
    return moves;
}

std::vector<TSymmetryMatch> TourSymmetries(const std::vector<TPoint>& ATour, TTourShape AShape, bool AClosed)
{
    const std::size_t count = ATour.size();
    // The tour turned inside out: for each square, the 0-based place where the tour visits it.
    // This needs a complete tour, as an unvisited square would keep place 0 and look like the
    // start.
    std::vector<std::size_t> position(count);
    for (std::size_t k = 0; k < count; ++k)
        position[Index(ATour[k], AShape)] = k;
    std::vector<TSymmetryMatch> matches;
    for (const TSymmetry symmetry : BoardSymmetries(AShape)) {
        // Where the image of each move stands in the tour: onto itself when
        // the images keep the tour's order, onto its reverse when they walk it
        // backwards; from its own first square, or anywhere on a closed tour's cycle.
        const std::size_t shift = position[Index(Apply(symmetry, AShape, ATour[0]), AShape)];
        // An open tour has fixed ends, so its image must begin on the tour's first square to match
        // it, or on its last to match its reverse. A closed one may begin anywhere.
        bool same = AClosed || shift == 0;
        bool reversed = AClosed || shift == count - 1;
        for (std::size_t k = 0; k < count && (same || reversed); ++k) {
            const std::size_t image = position[Index(Apply(symmetry, AShape, ATour[k]), AShape)];
            // With 64 squares and shift 10, the image of k = 60 must stand at (10 + 60) % 64 = 6
            // to keep the order, or at (10 + 64 - 60) % 64 = 14 to reverse it. Adding count before
            // taking k away keeps the unsigned value from wrapping.
            same = same && image == (shift + k) % count;
            reversed = reversed && image == (shift + count - k) % count;
        }
        if (same)
            matches.push_back({symmetry, false});
        if (reversed)
            matches.push_back({symmetry, true});
    }
    return matches;
}

// Whether every row adds to one sum and every column to one sum, and on a
// square board whether both long diagonals add to that sum too.
void MagicSums(const std::vector<TPoint>& ATour, TTourShape AShape, TTourCheck& ACheck)
{
    std::vector<long long> rows(static_cast<std::size_t>(AShape.Rows)), columns(static_cast<std::size_t>(AShape.Columns));
    long long diagonal = 0, antidiagonal = 0;
    for (std::size_t k = 0; k < ATour.size(); ++k) {
        const TPoint square = ATour[k];
        const long long number = static_cast<long long>(k) + 1;
        rows[static_cast<std::size_t>(square.Y)] += number;
        columns[static_cast<std::size_t>(square.X)] += number;
        if (square.X == square.Y)
            diagonal += number;
        // On 8 columns these are the squares whose column and row add to 7. The diagonal sums are
        // gathered on every shape but used only on a square board.
        if (square.X + square.Y == AShape.Columns - 1)
            antidiagonal += number;
    }
    const auto allEqual = [](const std::vector<long long>& ASums) {
        // Looks for two neighbouring sums that differ; finding none means that all are equal.
        return std::adjacent_find(ASums.begin(), ASums.end(), std::not_equal_to<>()) == ASums.end();
    };
    ACheck.SemiMagic = allEqual(rows) && allEqual(columns);
    // On a square board equal rows and equal columns share one sum, since both split the same
    // total into as many lines: 2080 / 8 = 260 on 8 x 8. So rows[0] stands for the columns too.
    // Other shapes get no Magic value.
    if (AShape.Columns == AShape.Rows)
        ACheck.Magic = ACheck.SemiMagic && diagonal == rows[0] && antidiagonal == rows[0];
}

TTourCheck Analysed(std::vector<TPoint> ATour, TTourShape AShape, std::optional<TTourFault> AFault)
{
    TTourCheck check;
    check.Fault = std::move(AFault);
    // A faulty tour is returned without its squares, so callers must look at Fault before they use
    // Tour.
    if (check.Fault)
        return check;
    check.Tour = std::move(ATour);
    // With two squares the step back is the same step again and makes no cycle, hence more than 2.
    // Closed has to be set before the symmetries, which depend on it.
    check.Closed = check.Tour.size() > 2 && IsKnightStep(check.Tour.back(), check.Tour.front());
    check.Symmetries = TourSymmetries(check.Tour, AShape, check.Closed);
    MagicSums(check.Tour, AShape, check);
    return check;
}

std::string MagicText(const TTourCheck& ACheck)
{
    // Magic has no value on a board that is not square, so there the answer can only be semi-magic
    // or not magic.
    if (ACheck.Magic.value_or(false))
        return "magic";
    return ACheck.SemiMagic ? "semi-magic" : "not magic";
}

}  // namespace

std::string_view FaultKindName(TFaultKind AKind)
{
    switch (AKind) {
    case TFaultKind::OffBoard: return "off-board";
    case TFaultKind::Repeated: return "repeated";
    case TFaultKind::NumberTwice: return "number-twice";
    case TFaultKind::NotKnightMove: return "not-knight-move";
    case TFaultKind::Missing: return "missing";
    case TFaultKind::WrongStart: return "wrong-start";
    case TFaultKind::WrongEnd: return "wrong-end";
    }
    return {};
}

std::string FaultText(const TTourFault& AFault, TTourShape AShape)
{
    const std::string square = Name(AFault.Square);
    const std::string other = Name(AFault.Other);
    switch (AFault.Kind) {
    case TFaultKind::OffBoard:
        return Format("move %d: %s is off the %d x %d board", AFault.Move, square.c_str(), AShape.Columns, AShape.Rows);
    case TFaultKind::Repeated:
        return Format("move %d: %s again, first visited at move %d", AFault.Move, square.c_str(), AFault.EarlierMove);
    case TFaultKind::NumberTwice:
        return Format("move %d is on two squares, %s and %s", AFault.Move, square.c_str(), other.c_str());
    case TFaultKind::NotKnightMove:
        return Format("move %d: %s to %s is not a knight's move", AFault.Move, other.c_str(), square.c_str());
    case TFaultKind::Missing:
        // Move is the absent number for a grid, but one past the last move made for a list, which
        // is why the text below takes 1 off.
        if (AFault.Unvisited == 0)
            return Format("squares missing: no square shows move %d", AFault.Move);
        return Format("squares missing: the tour ends after move %d with %d of the %d squares not visited, %s first",
                      AFault.Move - 1, AFault.Unvisited, AShape.SquareCount(), square.c_str());
    case TFaultKind::WrongStart:
        return Format("starts on %s, where the record says %s", square.c_str(), other.c_str());
    case TFaultKind::WrongEnd:
        return Format("ends on %s, where the record says %s", square.c_str(), other.c_str());
    }
    return {};
}

std::vector<TSymmetry> BoardSymmetries(TTourShape AShape)
{
    // Quarter turns and diagonal mirrors swap columns with rows, so they map only a square board
    // onto itself.
    if (AShape.Columns == AShape.Rows)
        return {TSymmetry::Rotate90,      TSymmetry::Rotate180,  TSymmetry::Rotate270,     TSymmetry::MirrorColumns,
                TSymmetry::MirrorRows, TSymmetry::MirrorDiagonal, TSymmetry::MirrorAntidiagonal};
    return {TSymmetry::Rotate180, TSymmetry::MirrorColumns, TSymmetry::MirrorRows};
}

TPoint Apply(TSymmetry ASymmetry, TTourShape AShape, TPoint ASquare)
{
    const int lastCol = AShape.Columns - 1;
    const int lastRow = AShape.Rows - 1;
    switch (ASymmetry) {
    // The quarter turns pass one side length, enough because BoardSymmetries offers them on square
    // boards only.
    case TSymmetry::Rotate90: return RotatePoint(1, AShape.Columns, ASquare.X, ASquare.Y);
    case TSymmetry::Rotate180: return {lastCol - ASquare.X, lastRow - ASquare.Y};
    case TSymmetry::Rotate270: return RotatePoint(3, AShape.Columns, ASquare.X, ASquare.Y);
    case TSymmetry::MirrorColumns: return {lastCol - ASquare.X, ASquare.Y};
    case TSymmetry::MirrorRows: return {ASquare.X, lastRow - ASquare.Y};
    case TSymmetry::MirrorDiagonal: return {ASquare.Y, ASquare.X};
    // On 8 x 8, column 2 of row 0 goes to column 7 - 0 = 7 of row 7 - 2 = 5; the corner at column
    // 7, row 0 stays put.
    case TSymmetry::MirrorAntidiagonal: return {lastCol - ASquare.Y, lastRow - ASquare.X};
    }
    return ASquare;
}

std::string SymmetryName(TSymmetryMatch AMatch)
{
    // Indexed by the enum's value, so a change to the order of TSymmetry needs the same change
    // here.
    static constexpr std::string_view Names[]{"rotate-90",   "rotate-180",      "rotate-270",         "mirror-columns",
                                              "mirror-rows", "mirror-diagonal", "mirror-antidiagonal"};
    return std::string(Names[static_cast<std::size_t>(AMatch.Symmetry)]) + (AMatch.Reversed ? "-reversed" : "");
}

TTourCheck CheckTour(const TReadTour& ATour)
{
    std::optional<TTourFault> stop;
    std::vector<TPoint> moves = ATour.Form == TTourForm::Grid ? GridMoves(ATour.Numbers, ATour.Shape, stop) : ATour.Moves;
    // Reads moves before the next line moves them away, so the two steps cannot be merged into one
    // call without care for the order of evaluation.
    std::optional<TTourFault> fault = FirstFault(moves, ATour.Shape, ATour.Start, ATour.End, stop);
    return Analysed(std::move(moves), ATour.Shape, std::move(fault));
}

TTourCheck CheckTour(const std::vector<TPoint>& ASquares, TTourShape AShape)
{
    // A bare list of squares has no recorded start or end to compare with and no grid numbering
    // that could break off.
    return Analysed(ASquares, AShape, FirstFault(ASquares, AShape, std::nullopt, std::nullopt, std::nullopt));
}

std::string CheckText(const TReadTour& ATour, const TTourCheck& ACheck)
{
    // Has to return before the text below, which takes the first and last square of a tour that is
    // empty when there is a fault.
    if (ACheck.Fault)
        return "not a tour: " + FaultText(*ACheck.Fault, ATour.Shape);
    std::string symmetries;
    for (const TSymmetryMatch& match : ACheck.Symmetries)
        symmetries += (symmetries.empty() ? "" : ", ") + SymmetryName(match);
    return Format("valid %s tour from %s to %s; symmetries: %s; %s", ACheck.Closed ? "closed" : "open",
                  Name(ACheck.Tour.front()).c_str(), Name(ACheck.Tour.back()).c_str(),
                  symmetries.empty() ? "none" : symmetries.c_str(), MagicText(ACheck).c_str());
}

std::string CheckJson(const TReadTour& ATour, const TTourCheck& ACheck)
{
    nlohmann::ordered_json line;
    line["line"] = ATour.Line;
    const bool valid = ACheck.Valid();
    line["valid"] = valid;
    // Fields that a faulty tour cannot fill become null instead of being left out, so every line
    // has the same keys.
    line["closed"] = valid ? nlohmann::ordered_json(ACheck.Closed) : nullptr;
    line["start"] = valid ? nlohmann::ordered_json(Name(ACheck.Tour.front())) : nullptr;
    line["end"] = valid ? nlohmann::ordered_json(Name(ACheck.Tour.back())) : nullptr;
    if (ACheck.Fault) {
        // A reference into line, valid only until another key is added to it, so the fault is
        // completed first.
        auto& fault = line["fault"];
        fault["kind"] = FaultKindName(ACheck.Fault->Kind);
        fault["move"] = ACheck.Fault->Move;
        fault["text"] = FaultText(*ACheck.Fault, ATour.Shape);
    } else {
        line["fault"] = nullptr;
    }
    // An empty array means a valid tour without symmetries, null a tour that was not examined. The
    // loop adds nothing to the null, as a faulty check has no matches.
    auto& symmetries = line["symmetries"] = valid ? nlohmann::ordered_json::array() : nlohmann::ordered_json();
    for (const TSymmetryMatch& match : ACheck.Symmetries)
        symmetries.push_back(SymmetryName(match));
    // Also null for a valid tour on a board that is not square, where Magic was not worked out.
    line["magic"] = valid && ACheck.Magic ? nlohmann::ordered_json(*ACheck.Magic) : nullptr;
    line["semi_magic"] = valid ? nlohmann::ordered_json(ACheck.SemiMagic) : nullptr;
    return line.dump();
}
