/*
 * Turns a board's shape into what the window shows for it and reads it back from what the user
 * types. The size box keeps the shape as a single integer, and its arrows, display text, parsing
 * and validation all go through the same pair of encoding functions, so a change to the encoding
 * must be made in both directions. The remaining functions hold no state: they derive the offered
 * squares, the caption, the footer notice and the log's introduction from columns and rows alone,
 * and check typed squares against a board.
 */
#include "board_controls.h"

#include "batch_plan.h"
#include "cell_input.h"
#include "knight.h"
#include "offered_pair.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace {

// A square's number or a board's shape, as typed or shown: "10", "10 x 10",
// "9x6"; a number may be missing while it is being typed.
const QRegularExpression& SizePattern()
{
    // Group 1 holds the columns, group 2 the cross and group 3 the rows. An empty group 2 is how
    // the readers below tell a lone number, meaning a square board, from a shape whose rows are
    // still to be typed, such as "9 x".
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{0,2})\\s*(?:([xX])\\s*(\\d{0,2})\\s*)?$"));
    return pattern;
}

// A square name as the edit boxes hold it.
QString Named(int ACol, int ARow)
{
    return QString::fromLatin1(CellName(ACol, ARow));
}

// The square the arrows step to from AShape, upwards or downwards; 0 when
// there is none.
int SteppedSquare(TTourShape AShape, bool AUp)
{
    // A square moves on by one, while a rectangle first goes to the square of one of its own
    // sides: 9 x 6 steps up to 9 and down to 6, but 9 x 9 steps up to 10. Going up, the result is
    // raised to at least MinBoardSize, so a board smaller than that still has a square above it;
    // going down from 10 x 3 gives 3, which is too small and returns 0.
    const int square = AShape.Columns == AShape.Rows ? 1 : 0;
    const int side = AUp ? std::max(std::max(AShape.Columns, AShape.Rows) + square, MinBoardSize)
                         : std::min(AShape.Columns, AShape.Rows) - square;
    return side >= MinBoardSize && side <= MaxBoardSize ? side : 0;
}

}  // namespace

QString DefaultStart(int, int)
{
    return Named(OfferedStart.X, OfferedStart.Y);
}

QString DefaultEnd(int AColumns, int ARows)
{
    const TPoint end = OfferedEnd(AColumns, ARows);
    return Named(end.X, end.Y);
}

bool PairFitsBoard(const QString& AStart, const QString& AEnd, int AColumns, int ARows, bool AColours)
{
    // Both names must parse before their colours are compared, since the colour rule needs two
    // squares on the board. The parser's message is dropped because the caller only learns yes or
    // no.
    TPoint squares[2];
    const QString names[2] = {AStart, AEnd};
    for (int i = 0; i < 2; ++i) {
        const QByteArray text = names[i].toUtf8();
        const std::string_view typed(text.constData(), static_cast<std::size_t>(text.size()));
        std::string message;
        if (!ParseCell(typed, AColumns, ARows, squares[i].X, squares[i].Y, message, typed))
            return false;
    }
    return !AColours || ColoursAllowTour(AColumns, ARows, squares[0], squares[1]);
}

TBoardSizeBox::TBoardSizeBox(QWidget* AParent)
    : QSpinBox(AParent)
{
    // The top of the range is not the largest square, whose value is just 16, but the rectangle
    // with the highest code, 16 x 15 at 1615. Many numbers between the limits are no board at all,
    // so the range alone does not validate a value.
    setRange(ShapeValue(MinBoardSide, MinBoardSide), ShapeValue(MaxBoardSide, MaxBoardSide - 1));
    setValue(DefaultBoardSize);
    setKeyboardTracking(false);
    setAccelerated(false);
}

int TBoardSizeBox::ShapeValue(int AColumns, int ARows)
{
    // The two forms cannot collide: a square's value is at most 16, while the smallest rectangle,
    // 3 x 4, already gives 304. ShapeOf relies on this gap when it splits at 100, so 906 becomes 9
    // x 6.
    return AColumns == ARows ? AColumns : AColumns * 100 + ARows;
}

TTourShape TBoardSizeBox::ShapeOf(int AValue)
{
    return AValue < 100 ? TTourShape{AValue, AValue} : TTourShape{AValue / 100, AValue % 100};
}

// A value typed and not yet taken is taken first, as the arrows of a plain
// spin box take it.
void TBoardSizeBox::stepBy(int ASteps)
{
    interpretText();
    TTourShape shape = Shape();
    for (int i = 0; i < std::abs(ASteps); ++i) {
        const int side = SteppedSquare(shape, ASteps > 0);
        if (side == 0)
            break;
        shape = {side, side};
    }
    // The base class adds its argument to the value, so it is given the difference between the two
    // codes. Stepping up from 9 x 6 to 9 x 9 therefore passes 9 - 906 = -897, and a step with no
    // square to go to passes 0.
    QSpinBox::stepBy(ShapeValue(shape.Columns, shape.Rows) - value());
}

QAbstractSpinBox::StepEnabled TBoardSizeBox::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    // The numeric range can't decide this: 16 x 16 has the value 16, far below the maximum of
    // 1615, yet no larger square follows it.
    StepEnabled enabled = StepNone;
    if (SteppedSquare(Shape(), true) != 0)
        enabled |= StepUpEnabled;
    if (SteppedSquare(Shape(), false) != 0)
        enabled |= StepDownEnabled;
    return enabled;
}

QString TBoardSizeBox::textFromValue(int AValue) const
{
    const TTourShape shape = ShapeOf(AValue);
    return QStringLiteral("%1 x %2").arg(shape.Columns).arg(shape.Rows);
}

int TBoardSizeBox::valueFromText(const QString& AText) const
{
    const QRegularExpressionMatch match = SizePattern().match(AText);
    const int columns = match.captured(1).toInt();
    // Without a cross the one number serves for both sides, so "10" gives 10 and "9x6" gives 906.
    // "9 x 9" also gives 9, the same value as the square typed alone. A missing side would read as
    // 0, which validate never reports as Acceptable.
    return ShapeValue(columns, match.captured(2).isEmpty() ? columns : match.captured(3).toInt());
}

QValidator::State TBoardSizeBox::validate(QString& AText, int&) const
{
    const QRegularExpressionMatch match = SizePattern().match(AText);
    if (!match.hasMatch())
        return QValidator::Invalid;
    const bool crossed = !match.captured(2).isEmpty();
    const QString sides[2] = {match.captured(1), crossed ? match.captured(3) : match.captured(1)};
    QValidator::State state = QValidator::Acceptable;
    for (const QString& digits : sides) {
        // More digits can't bring a side above the maximum back into range, so it is refused at
        // once. A side that is empty or too small stays Intermediate, because "1" may yet become
        // "12".
        if (!digits.isEmpty() && digits.toInt() > MaxBoardSide)
            return QValidator::Invalid;
        if (digits.isEmpty() || digits.toInt() < MinBoardSide)
            state = QValidator::Intermediate;
    }
    return state;
}

QString WindowCaption(int AColumns, int ARows)
{
    // On an even board half the squares have the other colour; on an odd one a
    // start of the corners' colour may end on any other square of that colour.
    const int squares = AColumns * ARows;
    // 8 x 8 gives 32. 5 x 5 has 13 squares of the corners' colour, and leaving out the start
    // itself gives 12.
    const int ends = squares % 2 == 0 ? squares / 2 : (squares - 1) / 2;
    return QStringLiteral("Quorvane (Sample tours from each square to all %1  valid ending squares)").arg(ends);
}

QString WindowNotice(int AColumns, int ARows)
{
    return QStringLiteral("Quorvane \u2014 knight's tours on the %1 x %2 board \u2014 free software, share and enjoy")
        .arg(AColumns)
        .arg(ARows);
}

// The 8 x 8 text as it always read; another board gets its own figures. A
// board without quadrants says what it has instead: an odd one its squares of
// the corners' colour, one of odd columns or rows all its squares.
QStringList LogIntroduction(int AColumns, int ARows)
{
    // The article follows how the column count is spoken, as in "an 8x8" but "a 9x6".
    const QLatin1String article(AColumns == 8 || AColumns == 11 ? "an" : "a");
    const QString board = QStringLiteral("%1 %2x%3").arg(article).arg(AColumns).arg(ARows);
    const int squares = AColumns * ARows;
    QStringList lines{QStringLiteral("A Knight's Tour Investigation;"), QString()};
    if (HasQuadrants(AColumns, ARows)) {
        const int ends = squares / 2;
        // A quadrant is a quarter of the squares: on 8 x 8 it has 16 starts with 32 ends each, 512
        // pairs in all.
        const int starts = squares / 4;
        lines << QStringLiteral("Does a path exist from every cell to every cell of the opposite ")
              << QStringLiteral("color on %1 chess board?").arg(board) << QString()
              << QStringLiteral("By symmetry, only start positions in the first quadrant need to be ")
              << QStringLiteral("checked.  Board rotations could move that quadrant to cover ")
              << QStringLiteral("every other cell.   There are %1 potential end points for each of ").arg(ends)
              << QStringLiteral("the %1 squares in the 1st quadrant or %2 altogether.  You can ")
                     .arg(starts)
                     .arg(starts * ends)
              << QStringLiteral("select any quadrant to search for its  %1 tours.").arg(starts * ends) << QString()
              << QStringLiteral("From the \"All in Quadrant\" panel, select a quadrant (1,2,3, or 4), then ")
              << QStringLiteral("click the \"Find all in quadrant\" button to see a summary of results ");
    } else if (squares % 2 == 0) {
        // With no quadrant to stand for the rest, every square counts as a start: 9 x 6 has 54
        // squares with 27 ends each, 1458 pairs.
        const int ends = squares / 2;
        lines << QStringLiteral("Does a path exist from every cell to every cell of the opposite ")
              << QStringLiteral("color on %1 chess board?").arg(board) << QString()
              << QStringLiteral("A board with an odd number of columns or rows has no quadrants to ")
              << QStringLiteral("choose from.  There are %1 potential end points for each of its ").arg(ends)
              << QStringLiteral("%1 squares, or %2 altogether.").arg(squares).arg(squares * ends) << QString()
              << QStringLiteral("Click the \"Find all on board\" button to see a summary of results ");
    } else {
        // The corners' colour has one square more than the other on an odd board, and each start
        // pairs with the others of its colour: 5 x 5 gives 13 starts with 12 ends each, 156 pairs.
        const int starts = (squares + 1) / 2;
        lines << QStringLiteral("Does a path exist from every cell of the corners' color to every ")
              << QStringLiteral("other cell of that color on %1 chess board?").arg(board) << QString()
              << QStringLiteral("A board of odd size has no quadrants to choose from.  There are ")
              << QStringLiteral("%1 potential end points for each of its %2 squares of the corners' ")
                     .arg(starts - 1)
                     .arg(starts)
              << QStringLiteral("color, or %1 altogether.").arg(starts * (starts - 1)) << QString()
              << QStringLiteral("Click the \"Find all on board\" button to see a summary of results ");
    }
    // These lines finish the sentence that each branch above leaves open at "a summary of
    // results", so a new branch must end on the same words.
    lines << QStringLiteral("displayed here.   Any specific tour may be genrated from the ")
          << QStringLiteral("\"Single tour\" panel.") << QString()
          << QStringLiteral("Search uses the \"Warnsdorf algorithm\", cells with fewest availble ")
          << QStringLiteral("moves going forward are filled first.  If the search as specified fails, ")
          << QStringLiteral("searches in reversed, rotated, and rotated-reversed are tried.");
    return lines;
}
