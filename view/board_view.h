#pragma once

#include "board.h"
#include "board_painter.h"
#include "end_counts.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <bitset>
#include <optional>

// The board on screen: the shown ShownColumns() x ShownRows() square cells with
// one-pixel silver lines between them inside a sunken two-pixel frame. It only
// paints what TBoard holds; the owner tells it which cells changed and when to
// schedule their repaint.
class TBoardView : public QWidget {
public:
    // Placed at the top left of APlace, the board's designed place. A square
    // board has the designed side of the 8 x 8 board whatever its size: sized
    // from the width alone, cells of (width - 8) / 8 - 1 pixels, a side of
    // (cell + 1) * 8 + 3. Any other board, of L squares along its longer side,
    // has the cells that the width gives L x L: (width - L) / L - 1 pixels.
    TBoardView(const TBoard& ABoard, const QRect& APlace, QWidget* AParent);

    // The whole board's width and height, frame included.
    QSize Extent() const { return FExtent; }
    // Its width: a square board's side.
    int Side() const { return FExtent.width(); }
    // Display cell (ACol, ARow) in widget coordinates; 0 <= ACol < ShownColumns(),
    // 0 <= ARow < ShownRows().
    QRect CellRect(int ACol, int ARow) const;

    // The place the layout gives the board now. The board keeps its designed
    // size until the place holds a larger board of even cells; then it is the
    // largest such board, its names and numbers scaled with its cells. It lies
    // AIndent pixels right of the place's left edge (0 <= AIndent <= the width
    // it leaves in the place).
    void SetPlace(const QRect& APlace, int AIndent = 0);
    // The size that the board takes in APlace, and that it has in its design.
    QSize ExtentFor(const QRect& APlace) const;
    QSize DesignedExtent() const;
    // Lays the board out again for the size the board now has.
    void BoardResized();
    // Shows AShown from now on instead of the board shown so far, such as the
    // transposed board of a turned attempt on a rectangle; the view keeps
    // reading it until told otherwise. Showing the board already shown changes
    // nothing.
    void ShowBoard(const TBoard& AShown);
    const TBoard& ShownBoard() const { return *FBoard; }

    // Cheap enough to call for every move of a search at full speed: marks only.
    void MarkCell(int ACol, int ARow);
    void MarkAll();
    // Schedules the repaint of what was marked since the last call.
    void FlushMarks();

    // The line of the path through the numbered squares; off at start.
    bool ShowPath() const { return FShowPath; }
    void SetShowPath(bool AShow);
    // The shown tour is closed: its path joins the last square to the first.
    bool ClosedPath() const { return FClosedPath; }
    void SetClosedPath(bool AClosed);
    // Shows ACounts, of the shown shape, as a heat map on the board with its
    // legend under it, until told otherwise; none shows the board as it is.
    // The board takes smaller cells where the place leaves no room for the
    // legend under it; the controls around it stay where they are.
    void SetHeat(std::optional<TEndCounts> ACounts);
    const std::optional<TEndCounts>& Heat() const { return FHeat; }
    // What a pointer resting at APoint (widget coordinates) is told: the exact
    // figure of the heat map's cell there; empty without heat or off the cells.
    QString TipAt(QPoint APoint) const;
    // What PaintBoard needs to draw this board as it is shown.
    TBoardStyle Style() const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;
    void focusInEvent(QFocusEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;

private:
    void Relayout();
    // The board's size with the heat map's legend under it, from its size
    // without.
    QSize HeatExtent(QSize AExtent) const;

    const TBoard* FBoard;
    const QRect FDesign;
    QRect FPlace;
    int FIndent = 0;
    QSize FExtent;
    qreal FTextScale = 1.0;
    std::bitset<TBoard::MaxSquareCount> FMarks;  // bit row * ShownColumns() + col
    bool FAllMarked = false;
    bool FShowPath = false;
    bool FClosedPath = false;
    std::optional<TEndCounts> FHeat;
};
