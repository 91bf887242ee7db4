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
// a button and Ctrl+S that save the map as a picture.
class TResultsMapWindow : public QWidget {
public:
    explicit TResultsMapWindow(QWidget* AParent);

    TResultsMapView* View;
    QPushButton* SaveBtn;
    QAction* SaveAction;
};
