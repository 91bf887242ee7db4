#include "board_view.h"

#include "count_map.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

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

// A square board of any size has the side of the designed 8 x 8 one; any other
// shape has the cells that the designed width gives a square board of its
// longer side.
QSize TBoardView::DesignedExtent() const
{
    const int columns = FBoard->ShownColumns();
    const int rows = FBoard->ShownRows();
    if (columns == rows) {
        const int side = BoardSide(CellsFor(FDesign.width(), DefaultBoardSize), DefaultBoardSize);
        return {side, side};
    }
    return BoardExtent(CellsFor(FDesign.width(), std::max(columns, rows)), columns, rows);
}

// The designed board follows the width alone and may reach past its place's
// bottom by a pixel or two; a larger place must hold the whole board.
QSize TBoardView::ExtentFor(const QRect& APlace) const
{
    const int columns = FBoard->ShownColumns();
    const int rows = FBoard->ShownRows();
    const QSize designed = DesignedExtent();
    const int cell = std::min(CellsFor(APlace.width(), columns), CellsFor(APlace.height(), rows));
    if (columns == rows) {
        const int side = std::max(designed.width(), BoardSide(cell, columns));
        return {side, side};
    }
    return BoardExtent(std::max(MeanCell(designed, columns, rows), cell), columns, rows);
}

// The legend goes under the board where the place has room for it below the
// board: the height that the design leaves under the board, which the controls
// under it keep as it grows. Where that is too little, the cells shrink until
// the board and the legend fit the board's own height and that room.
QSize TBoardView::HeatExtent(QSize AExtent) const
{
    const int columns = FBoard->ShownColumns();
    const int rows = FBoard->ShownRows();
    const int room = AExtent.height() + std::max(0, FDesign.height() - DesignedExtent().height());
    TBoardStyle heat;
    heat.Size = AExtent;
    heat.Heat = &*FHeat;
    const int legend = BoardPictureSize(heat).height() - AExtent.height();
    if (AExtent.height() + legend <= room)
        return AExtent;
    const int cell = std::min(MeanCell(AExtent, columns, rows), (room - legend - 3) / rows - 1);
    return BoardExtent(std::max(cell, 1), columns, rows);
}

void TBoardView::Relayout()
{
    const int columns = FBoard->ShownColumns();
    const int rows = FBoard->ShownRows();
    FExtent = ExtentFor(FPlace);
    if (FHeat)
        FExtent = HeatExtent(FExtent);
    FTextScale = qreal(MeanCell(FExtent, columns, rows)) / MeanCell(DesignedExtent(), columns, rows);
    setGeometry(QRect(QPoint(FPlace.left() + FIndent, FPlace.top()), BoardPictureSize(Style())));
}

void TBoardView::SetHeat(std::optional<TEndCounts> ACounts)
{
    if (!ACounts && !FHeat)
        return;
    FHeat = std::move(ACounts);
    Relayout();
    update();
}

QString TBoardView::TipAt(QPoint APoint) const
{
    if (!FHeat || FHeat->Columns != FBoard->ShownColumns() || FHeat->Rows != FBoard->ShownRows())
        return {};
    for (int row = 0; row < FHeat->Rows; ++row)
        for (int col = 0; col < FHeat->Columns; ++col)
            if (CellRect(col, row).contains(APoint))
                return CountTip(*FHeat, {col, row});
    return {};
}

bool TBoardView::event(QEvent* AEvent)
{
    if (AEvent->type() != QEvent::ToolTip || !FHeat)
        return QWidget::event(AEvent);
    const auto* help = static_cast<QHelpEvent*>(AEvent);
    const QString tip = TipAt(help->pos());
    if (tip.isEmpty()) {
        QToolTip::hideText();
        AEvent->ignore();
    } else {
        QToolTip::showText(help->globalPos(), tip, this);
    }
    return true;
}

QSize TBoardView::sizeHint() const
{
    return size();
}

QRect TBoardView::CellRect(int ACol, int ARow) const
{
    return BoardCellRect(FExtent, FBoard->ShownColumns(), FBoard->ShownRows(), ACol, ARow);
}

TBoardStyle TBoardView::Style() const
{
    return {FExtent, font(), palette(), FShowPath, FTextScale, FClosedPath, FHeat ? &*FHeat : nullptr};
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
    FMarks.set(static_cast<std::size_t>(ARow * FBoard->ShownColumns() + ACol));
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
        const int columns = FBoard->ShownColumns();
        for (int bit = 0; bit < FBoard->SquareCount; ++bit)
            if (FMarks.test(static_cast<std::size_t>(bit)))
                update(CellRect(bit % columns, bit / columns));
    }
    FMarks.reset();
    FAllMarked = false;
}

void TBoardView::paintEvent(QPaintEvent* AEvent)
{
    QPainter painter(this);
    if (FHeat)
        PaintBoardPicture(painter, *FBoard, Style());
    else
        PaintBoard(painter, *FBoard, Style(), AEvent->rect());
    // The focus shows on screen only, over the board's two-pixel frame; a saved
    // picture is drawn by PaintBoardPicture alone.
    if (hasFocus()) {
        const QColor highlight = palette().color(QPalette::Highlight);
        const int w = FExtent.width();
        const int h = FExtent.height();
        for (const QRect& edge : {QRect(0, 0, w, 2), QRect(0, h - 2, w, 2), QRect(0, 0, 2, h), QRect(w - 2, 0, 2, h)})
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
