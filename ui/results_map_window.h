#pragma once

#include "results_map.h"

#include <QTransform>
#include <QWidget>

#include <functional>
#include <vector>

class QAction;
class QPushButton;
class QScrollArea;

// The results map drawn to fit the widget: the tries of a pair on hover, and a
// double-click on an end square hands its pair to OnPairChosen. It is never drawn
// with end squares smaller than MinimumSquare pixels; zoomed, it is drawn at the
// zoom's scale and grows beyond its place.
class TResultsMapView : public QWidget {
public:
    static constexpr int MinimumSquare = 6;

    explicit TResultsMapView(QWidget* AParent = nullptr);

    const TResultsMap& Map() const { return FMap; }
    void SetRecords(std::vector<TPairRecord> ARecords);
    void SetRecords(std::vector<TPairRecord> ARecords, const TBatchInfo& ABatch);
    // From the map's natural pixels to this widget's.
    QTransform MapToWidget() const;
    // The scale the map is drawn at now.
    qreal Scale() const;
    // The smallest scale, at which end squares are MinimumSquare pixels.
    qreal MinimumScale() const;

    // Each step by a quarter, from the scale shown; ResetZoom goes back to the
    // map drawn to fit.
    void ZoomIn();
    void ZoomOut();
    void ResetZoom();
    bool IsZoomed() const { return FZoom > 0; }

    std::function<void(const TPairRecord&)> OnPairChosen;

    QSize sizeHint() const override;

protected:
    bool event(QEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;

private:
    const TPairRecord* RecordAt(const QPoint& APoint) const;
    void SetZoom(qreal AZoom);

    TResultsMap FMap;
    qreal FZoom = 0;  // 0: drawn to fit
};

// A window of its own for the map of the last batch: non-modal, resizable, with
// buttons that save the map as a picture (also Ctrl+S) and the batch's log as it
// stood at the end of the batch. Both stay off until a batch has run. Escape
// closes it; Enter or Return clicks the focused button. The map scrolls where the
// window is too small for it and zooms with Ctrl++, Ctrl+- and Ctrl+0 and with
// the wheel while Ctrl is held.
class TResultsMapWindow : public QWidget {
public:
    explicit TResultsMapWindow(QWidget* AParent);

    // Shows the map of ARecords, a batch as ABatch describes it, in the map and in
    // the window's title.
    void SetRecords(std::vector<TPairRecord> ARecords, const TBatchInfo& ABatch);

    // The size at which every label of the map is at least as high as this
    // window's text, within the screen's free area; where even the smallest map
    // (end squares of MinimumSquare pixels) does not fit, the screen's free area.
    QSize ReadableSize() const;
    QSize sizeHint() const override;

    // One zoom step in or out that keeps the map's point at AAt (viewport
    // pixels) where it is.
    void ZoomAt(bool AIn, const QPoint& AAt);

    QScrollArea* Scroll;
    TResultsMapView* View;
    QPushButton* SaveBtn;
    QPushButton* SaveLogBtn;
    QAction* SaveAction;
    QAction* SaveLogAction;
    QAction* CloseAction;  // Escape
    QAction* ZoomInAction;
    QAction* ZoomOutAction;
    QAction* ZoomResetAction;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
};
