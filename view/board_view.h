#pragma once

#include "board.h"
#include "board_painter.h"

#include <QRect>
#include <QWidget>

#include <cstdint>

// The board on screen: 8 x 8 square cells with one-pixel silver lines between
// them inside a sunken two-pixel frame. It only paints what TBoard holds; the
// owner tells it which cells changed and when to schedule their repaint.
class TBoardView : public QWidget {
public:
    // Placed at the top left of APlace, sized from its width alone: cells of
    // (width - 8) / 8 - 1 pixels, a side of (cell + 1) * 8 + 3.
    TBoardView(const TBoard& ABoard, const QRect& APlace, QWidget* AParent);

    int CellSize() const { return FCellSize; }
    // Display cell (ACol, ARow) in widget coordinates; 0 <= ACol, ARow < 8.
    QRect CellRect(int ACol, int ARow) const;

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
    const TBoard& Board;
    int FCellSize;
    std::uint64_t FMarks = 0;  // bit row * 8 + col
    bool FAllMarked = false;
    bool FShowPath = false;
};
