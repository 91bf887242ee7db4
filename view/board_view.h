#pragma once

#include "board.h"
#include "board_painter.h"

#include <QRect>
#include <QWidget>

#include <bitset>

// The board on screen: N x N square cells with one-pixel silver lines between
// them inside a sunken two-pixel frame. It only paints what TBoard holds; the
// owner tells it which cells changed and when to schedule their repaint.
class TBoardView : public QWidget {
public:
    // Placed at the top left of APlace, the board's designed place, with the
    // designed side of the 8 x 8 board whatever its size: sized from the width
    // alone, cells of (width - 8) / 8 - 1 pixels, a side of (cell + 1) * 8 + 3.
    TBoardView(const TBoard& ABoard, const QRect& APlace, QWidget* AParent);

    // The whole board's side, frame included.
    int Side() const { return FSide; }
    // Display cell (ACol, ARow) in widget coordinates; 0 <= ACol, ARow < N.
    QRect CellRect(int ACol, int ARow) const;

    // The place the layout gives the board now. The board keeps its designed
    // side until the place holds a larger board of even cells; then it is the
    // largest such board, its names and numbers scaled with its cells. It lies
    // AIndent pixels right of the place's left edge (0 <= AIndent <= the width
    // it leaves in the place).
    void SetPlace(const QRect& APlace, int AIndent = 0);
    // The side that the board takes in APlace, and that it has in its design.
    int SideFor(const QRect& APlace) const;
    int DesignedSide() const;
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
    // What PaintBoard needs to draw this board as it is shown.
    TBoardStyle Style() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void focusInEvent(QFocusEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;

private:
    void Relayout();
    // The cells along the board's longer side.
    int CellsAcross() const;

    const TBoard* FBoard;
    const QRect FDesign;
    QRect FPlace;
    int FIndent = 0;
    int FSide = 0;
    qreal FTextScale = 1.0;
    std::bitset<TBoard::MaxSquareCount> FMarks;  // bit row * N + col
    bool FAllMarked = false;
    bool FShowPath = false;
    bool FClosedPath = false;
};
