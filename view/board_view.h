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
    // Placed at the top left of APlace, sized from its width alone: cells of
    // (width - N) / N - 1 pixels, a side of (cell + 1) * N + 3. APlace is the
    // board's designed place.
    TBoardView(const TBoard& ABoard, const QRect& APlace, QWidget* AParent);

    int CellSize() const { return FCellSize; }
    // Display cell (ACol, ARow) in widget coordinates; 0 <= ACol, ARow < N.
    QRect CellRect(int ACol, int ARow) const;

    // The place the layout gives the board now. The board keeps its designed
    // cells until the place holds larger ones; then it is the largest board that
    // fits, its names and numbers scaled with its cells.
    void SetPlace(const QRect& APlace);
    // Lays the board out again for the size the board now has.
    void BoardResized();

    // Cheap enough to call for every move of a search at full speed: marks only.
    void MarkCell(int ACol, int ARow);
    void MarkAll();
    // Schedules the repaint of what was marked since the last call.
    void FlushMarks();

    // The line of the path through the numbered squares; off at start.
    bool ShowPath() const { return FShowPath; }
    void SetShowPath(bool AShow);
    // What PaintBoard needs to draw this board as it is shown.
    TBoardStyle Style() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void focusInEvent(QFocusEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;

private:
    void Relayout();

    const TBoard& Board;
    const QRect FDesign;
    QRect FPlace;
    int FCellSize = 0;
    qreal FTextScale = 1.0;
    std::bitset<TBoard::MaxSquareCount> FMarks;  // bit row * N + col
    bool FAllMarked = false;
    bool FShowPath = false;
};
