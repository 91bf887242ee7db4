#include "board_view.h"

#include <QPaintEvent>
#include <QPainter>

#include <bit>

TBoardView::TBoardView(const TBoard& ABoard, const QRect& APlace, QWidget* AParent)
    : QWidget(AParent)
    , Board(ABoard)
    , FCellSize((APlace.width() - ABoard.BoardSize) / ABoard.BoardSize - 1)
{
    const int side = BoardSide(FCellSize, Board.BoardSize);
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
    return BoardCellRect(FCellSize, ACol, ARow);
}

TBoardStyle TBoardView::Style() const
{
    return {FCellSize, font(), palette(), FShowPath};
}

void TBoardView::SetShowPath(bool AShow)
{
    if (AShow == FShowPath)
        return;
    FShowPath = AShow;
    update();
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
    // The path's line crosses cells that did not change, so with the path shown
    // any change repaints the whole board.
    if (FAllMarked || (FShowPath && FMarks != 0)) {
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
    PaintBoard(painter, Board, Style(), AEvent->rect());
    // The focus shows on screen only, over the two-pixel frame; a saved picture
    // is drawn by PaintBoard alone.
    if (hasFocus()) {
        const QColor highlight = palette().color(QPalette::Highlight);
        const int side = width();
        for (const QRect& edge : {QRect(0, 0, side, 2), QRect(0, side - 2, side, 2), QRect(0, 0, 2, side),
                                  QRect(side - 2, 0, 2, side)})
            painter.fillRect(edge, highlight);
    }
}

void TBoardView::focusInEvent(QFocusEvent* AEvent)
{
    QWidget::focusInEvent(AEvent);
    update();
}

void TBoardView::focusOutEvent(QFocusEvent* AEvent)
{
    QWidget::focusOutEvent(AEvent);
    update();
}
