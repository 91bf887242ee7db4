#pragma once

#include "results_map.h"

#include <QTransform>
#include <QWidget>

#include <functional>
#include <vector>

class QAction;
class QPushButton;

// The results map drawn to fit the widget: the tries of a pair on hover, and a
// double-click on an end square hands its pair to OnPairChosen.
class TResultsMapView : public QWidget {
public:
    explicit TResultsMapView(QWidget* AParent = nullptr);

    const TResultsMap& Map() const { return FMap; }
    void SetRecords(std::vector<TPairRecord> ARecords);
    // From the map's natural pixels to this widget's.
    QTransform MapToWidget() const;

    std::function<void(const TPairRecord&)> OnPairChosen;

    QSize sizeHint() const override;

protected:
    bool event(QEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;

private:
    const TPairRecord* RecordAt(const QPoint& APoint) const;

    TResultsMap FMap;
};

// A window of its own for the map of the last batch: non-modal, resizable, with
// buttons that save the map as a picture (also Ctrl+S) and the batch's log as it
// stood at the end of the batch. Both stay off until a batch has run. Escape
// closes it; Enter or Return clicks the focused button.
class TResultsMapWindow : public QWidget {
public:
    explicit TResultsMapWindow(QWidget* AParent);

    TResultsMapView* View;
    QPushButton* SaveBtn;
    QPushButton* SaveLogBtn;
    QAction* SaveAction;
    QAction* SaveLogAction;
    QAction* CloseAction;  // Escape

    // The size at which every label of the map is at least as high as this
    // window's text, within the screen's free area.
    QSize ReadableSize() const;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
};
