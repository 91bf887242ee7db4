#include "board_controls.h"

#include "cell_input.h"
#include "knight.h"

#include <QRegularExpression>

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

QString DefaultEnd(int ASize)
{
    return Named(ASize - 1, ASize % 2 == 0 ? ASize - 2 : ASize - 1);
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
