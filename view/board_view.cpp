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
    , FBoard(&ABoard)
    , FDesign(APlace)
    , FPlace(APlace)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    Relayout();
}

void TBoardView::SetPlace(const QRect& APlace, int AIndent)
{
    FPlace = APlace;
    FIndent = AIndent;
    Relayout();
}

void TBoardView::BoardResized()
{
    FMarks.reset();
    Relayout();
    update();
}

void TBoardView::ShowBoard(const TBoard& AShown)
{
    if (&AShown == FBoard)
        return;
    FBoard = &AShown;
    BoardResized();
}

int TBoardView::CellsAcross() const
{
    return std::max(FBoard->ShownColumns(), FBoard->ShownRows());
}

int TBoardView::DesignedSide() const
{
    return BoardSide(CellsFor(FDesign.width(), DefaultBoardSize), DefaultBoardSize);
}

// The designed board follows the width alone and may reach past its place's
// bottom by a pixel or two; a larger place must hold the whole board.
int TBoardView::SideFor(const QRect& APlace) const
{
    const int n = CellsAcross();
    return std::max(DesignedSide(), BoardSide(std::min(CellsFor(APlace.width(), n), CellsFor(APlace.height(), n)), n));
}

void TBoardView::Relayout()
{
    FSide = SideFor(FPlace);
    FTextScale = qreal(MeanCell(FSide, CellsAcross())) / MeanCell(DesignedSide(), CellsAcross());
    setGeometry(FPlace.left() + FIndent, FPlace.top(), FSide, FSide);
}

QSize TBoardView::sizeHint() const
{
    return size();
}

QRect TBoardView::CellRect(int ACol, int ARow) const
{
    return BoardCellRect(FSide, CellsAcross(), ACol, ARow);
}

// The painter draws the path of a square board only.
TBoardStyle TBoardView::Style() const
{
    return {FSide, font(), palette(), FShowPath && FBoard->BoardSize != 0, FTextScale, FClosedPath};
}

void TBoardView::SetClosedPath(bool AClosed)
{
    if (AClosed == FClosedPath)
        return;
    FClosedPath = AClosed;
    if (FShowPath)
        update();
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
    FMarks.set(static_cast<std::size_t>(ARow * CellsAcross() + ACol));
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
        const int n = CellsAcross();
        for (int bit = 0; bit < n * n; ++bit)
            if (FMarks.test(static_cast<std::size_t>(bit)))
                update(CellRect(bit % n, bit / n));
    }
    FMarks.reset();
    FAllMarked = false;
}

void TBoardView::paintEvent(QPaintEvent* AEvent)
{
    QPainter painter(this);
    PaintBoard(painter, *FBoard, Style(), AEvent->rect());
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
