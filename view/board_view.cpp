#include "board_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <qdrawutil.h>

#include <bit>

namespace {

constexpr int FrameWidth = 2;
constexpr QColor Silver{192, 192, 192};
constexpr QColor Black{0, 0, 0};
constexpr QColor White{255, 255, 255};
// Pixel heights of the window's 8-point text and of the 12-point move numbers.
constexpr int NameHeight = 11;
constexpr int NumberHeight = 16;

}  // namespace

TBoardView::TBoardView(const TBoard& ABoard, const QRect& APlace, QWidget* AParent)
    : QWidget(AParent)
    , Board(ABoard)
    , FCellSize((APlace.width() - ABoard.BoardSize) / ABoard.BoardSize - 1)
{
    const int side = (FCellSize + 1) * Board.BoardSize + 3;
    setGeometry(APlace.left(), APlace.top(), side, side);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize TBoardView::sizeHint() const
{
    return size();
}

QRect TBoardView::CellRect(int ACol, int ARow) const
{
    return {FrameWidth + ACol * (FCellSize + 1), FrameWidth + ARow * (FCellSize + 1), FCellSize, FCellSize};
}

void TBoardView::MarkCell(int ACol, int ARow)
{
    FMarks |= std::uint64_t{1} << (ARow * Board.BoardSize + ACol);
}

void TBoardView::MarkAll()
{
    FAllMarked = true;
}

void TBoardView::FlushMarks()
{
    if (FAllMarked) {
        update();
    } else {
        for (std::uint64_t marks = FMarks; marks != 0; marks &= marks - 1) {
            const int bit = std::countr_zero(marks);
            update(CellRect(bit % Board.BoardSize, bit / Board.BoardSize));
        }
    }
    FMarks = 0;
    FAllMarked = false;
}

void TBoardView::paintEvent(QPaintEvent* AEvent)
{
    QPainter painter(this);
    qDrawWinPanel(&painter, rect(), palette(), true);
    painter.fillRect(rect().adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth), Silver);
    for (int row = 0; row < Board.BoardSize; ++row)
        for (int col = 0; col < Board.BoardSize; ++col)
            if (AEvent->rect().intersects(CellRect(col, row)))
                DrawCell(painter, col, row);
}

void TBoardView::DrawCell(QPainter& APainter, int ACol, int ARow) const
{
    const QRect cell = CellRect(ACol, ARow);
    const bool light = ACol % 2 == ARow % 2;
    APainter.fillRect(cell, light ? Silver : Black);
    APainter.setPen(light ? Black : White);

    // Each cell starts again from the board's font, so a bold number never
    // carries over into the next cell's name.
    QFont font = this->font();
    font.setPixelSize(NameHeight);
    APainter.setFont(font);
    APainter.drawText(QRect(cell.left() + 1, cell.top() + 1, cell.width() - 1, cell.height() - 1),
                      Qt::AlignLeft | Qt::AlignTop, QString::fromLatin1(CellName(ACol, ARow)));

    const std::string_view number = Board.ShownText(ACol, ARow);
    if (number.empty())
        return;
    font.setBold(true);
    font.setPixelSize(NumberHeight);
    APainter.setFont(font);
    const QString text = QString::fromLatin1(number.data(), static_cast<qsizetype>(number.size()));
    const QFontMetrics metrics(font);
    const int w = metrics.horizontalAdvance(text);
    const int h = metrics.height();
    const QRect box(cell.left() + (cell.width() - w) / 2, cell.top() + (cell.height() - h) / 2, w, h);
    APainter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
}
