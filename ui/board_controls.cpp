#include "board_controls.h"

#include "cell_input.h"
#include "knight.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// A board's number, optionally followed by "x" and a number: "10", "10 x 10".
const QRegularExpression& SizePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{0,2})\\s*(?:[xX]\\s*\\d{0,2}\\s*)?$"));
    return pattern;
}

// A square name as the edit boxes hold it.
QString Named(int ACol, int ARow)
{
    return QString::fromLatin1(CellName(ACol, ARow));
}

}  // namespace

QString DefaultStart(int)
{
    return Named(0, 0);
}

// From A1, what quorvane-batch --pair solves at budget 100 on 5 x 5 to 10 x 10,
// and, as no budget of 100 reaches a tour of 11 x 11 and up, at budget 1000 on
// the larger boards: the last column's last row but one on an even board, the
// opposite corner on an odd one, except where that pair is not solved (E5,
// G7, M13).
QString DefaultEnd(int ASize)
{
    static constexpr const char* Ends[MaxBoardSize - MinBoardSize + 1] = {
        "C5", "F5", "G5", "H7", "I9", "J9", "K11", "L11", "M11", "N13", "O15", "P15",
    };
    return QString::fromLatin1(Ends[ASize - MinBoardSize]);
}

bool PairFitsBoard(const QString& AStart, const QString& AEnd, int ASize, bool AColours)
{
    TPoint squares[2];
    const QString names[2] = {AStart, AEnd};
    for (int i = 0; i < 2; ++i) {
        const QByteArray text = names[i].toUtf8();
        std::string message;
        if (!ParseCell(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), ASize,
                       squares[i].X, squares[i].Y, message))
            return false;
    }
    return !AColours || ColoursAllowTour(ASize, squares[0], squares[1]);
}

TBoardSizeBox::TBoardSizeBox(QWidget* AParent)
    : QSpinBox(AParent)
{
    setRange(MinBoardSize, MaxBoardSize);
    setValue(DefaultBoardSize);
    setKeyboardTracking(false);
    setAccelerated(false);
}

QString TBoardSizeBox::textFromValue(int AValue) const
{
    return QStringLiteral("%1 x %1").arg(AValue);
}

int TBoardSizeBox::valueFromText(const QString& AText) const
{
    return SizePattern().match(AText).captured(1).toInt();
}

QValidator::State TBoardSizeBox::validate(QString& AText, int&) const
{
    const QRegularExpressionMatch match = SizePattern().match(AText);
    if (!match.hasMatch())
        return QValidator::Invalid;
    const QString digits = match.captured(1);
    if (digits.isEmpty())
        return QValidator::Intermediate;
    const int size = digits.toInt();
    if (size > MaxBoardSize)
        return QValidator::Invalid;
    return size >= MinBoardSize ? QValidator::Acceptable : QValidator::Intermediate;
}

QString WindowCaption(int ASize)
{
    // On an even board half the squares have the other colour; on an odd one a
    // start of the corners' colour may end on any other square of that colour.
    const int ends = ASize % 2 == 0 ? ASize * ASize / 2 : (ASize * ASize - 1) / 2;
    return QStringLiteral("Quorvane (Sample tours from each square to all %1  valid ending squares)").arg(ends);
}

QString WindowNotice(int ASize)
{
    return QStringLiteral("Quorvane \u2014 knight's tours on the %1 x %1 board \u2014 free software, share and enjoy").arg(ASize);
}

// The 8 x 8 text as it always read; another board gets its own figures, and an
// odd board, which has no quadrants, says what it has instead.
QStringList LogIntroduction(int ASize)
{
    const QLatin1String article(ASize == 8 || ASize == 11 ? "an" : "a");
    const QString board = QStringLiteral("%1 %2x%2").arg(article).arg(ASize);
    QStringList lines{QStringLiteral("A Knight's Tour Investigation;"), QString()};
    if (ASize % 2 == 0) {
        const int ends = ASize * ASize / 2;
        const int starts = ASize * ASize / 4;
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
    } else {
        const int starts = (ASize * ASize + 1) / 2;
        lines << QStringLiteral("Does a path exist from every cell of the corners' color to every ")
              << QStringLiteral("other cell of that color on %1 chess board?").arg(board) << QString()
              << QStringLiteral("A board of odd size has no quadrants to choose from.  There are ")
              << QStringLiteral("%1 potential end points for each of its %2 squares of the corners' ")
                     .arg(starts - 1)
                     .arg(starts)
              << QStringLiteral("color, or %1 altogether.").arg(starts * (starts - 1)) << QString()
              << QStringLiteral("Click the \"Find all on board\" button to see a summary of results ");
    }
    lines << QStringLiteral("displayed here.   Any specific tour may be genrated from the ")
          << QStringLiteral("\"Single tour\" panel.") << QString()
          << QStringLiteral("Search uses the \"Warnsdorf algorithm\", cells with fewest availble ")
          << QStringLiteral("moves going forward are filled first.  If the search as specified fails, ")
          << QStringLiteral("searches in reversed, rotated, and rotated-reversed are tried.");
    return lines;
}
