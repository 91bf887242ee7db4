#include "board_view.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

// The cells of N along a side of ALength pixels, as the designed board has them.
int CellsFor(int ALength, int N)
{
    return (ALength - N) / N - 1;
}

}  // namespace

TBoardView::TBoardView(const TBoard& ABoard, const QRect& APlace, QWidget* AParent)
    : QWidget(AParent)
    , Board(ABoard)
    , FDesign(APlace)
    , FPlace(APlace)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    Relayout();
}

void TBoardView::SetPlace(const QRect& APlace)
{
    FPlace = APlace;
    Relayout();
}

void TBoardView::BoardResized()
{
    FMarks.reset();
    Relayout();
    update();
}

// The designed board follows the width alone and may reach past its place's
// bottom by a pixel or two; a larger place must hold the whole board.
void TBoardView::Relayout()
{
    const int n = Board.BoardSize;
    const int designed = CellsFor(FDesign.width(), n);
    FCellSize = std::max(designed, std::min(CellsFor(FPlace.width(), n), CellsFor(FPlace.height(), n)));
    FTextScale = qreal(FCellSize) / designed;
    const int side = BoardSide(FCellSize, n);
    setGeometry(FPlace.left(), FPlace.top(), side, side);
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
    return {FCellSize, font(), palette(), FShowPath, FTextScale};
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
    FMarks.set(static_cast<std::size_t>(ARow * Board.BoardSize + ACol));
}

void TBoardView::MarkAll()
{
    FAllMarked = true;
}

void TBoardView::FlushMarks()
{
    // The path's line crosses cells that did not change, so with the path shown
    // any change repaints the whole board.
    if (FAllMarked || (FShowPath && FMarks.any())) {
        update();
    } else if (FMarks.any()) {
        for (int bit = 0; bit < Board.SquareCount; ++bit)
            if (FMarks.test(static_cast<std::size_t>(bit)))
                update(CellRect(bit % Board.BoardSize, bit / Board.BoardSize));
    }
    FMarks.reset();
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
