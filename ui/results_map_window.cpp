#include "results_map_window.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

TResultsMapView::TResultsMapView(QWidget* AParent)
    : QWidget(AParent)
{
    setMinimumSize(200, 150);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TResultsMapView::SetRecords(std::vector<TPairRecord> ARecords)
{
    FMap = TResultsMap(std::move(ARecords));
    updateGeometry();
    update();
}

QSize TResultsMapView::sizeHint() const
{
    return FMap.Size();
}

// The whole map, as large as fits, in the middle.
QTransform TResultsMapView::MapToWidget() const
{
    const QSize natural = FMap.Size();
    const qreal scale = std::min(qreal(width()) / natural.width(), qreal(height()) / natural.height());
    QTransform transform;
    transform.translate((width() - natural.width() * scale) / 2, (height() - natural.height() * scale) / 2);
    transform.scale(scale, scale);
    return transform;
}

const TPairRecord* TResultsMapView::RecordAt(const QPoint& APoint) const
{
    return FMap.RecordAt(MapToWidget().inverted().map(QPointF(APoint) + QPointF(0.5, 0.5)));
}

bool TResultsMapView::event(QEvent* AEvent)
{
    if (AEvent->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(AEvent);
        if (const TPairRecord* record = RecordAt(help->pos())) {
            QToolTip::showText(help->globalPos(), TResultsMap::Describe(*record), this);
        } else {
            QToolTip::hideText();
            AEvent->ignore();
        }
        return true;
    }
    return QWidget::event(AEvent);
}

void TResultsMapView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setTransform(MapToWidget());
    FMap.Paint(painter);
}

void TResultsMapView::mouseDoubleClickEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() != Qt::LeftButton)
        return;
    if (const TPairRecord* record = RecordAt(AEvent->position().toPoint()); record && OnPairChosen) {
        const TPairRecord chosen = *record;  // the map may change while the pair runs
        OnPairChosen(chosen);
    }
}

TResultsMapWindow::TResultsMapWindow(QWidget* AParent)
    : QWidget(AParent, Qt::Window)
    , View(new TResultsMapView(this))
    , SaveBtn(new QPushButton(QStringLiteral("Save picture..."), this))
    , SaveAction(new QAction(QStringLiteral("Save picture..."), this))
{
    setWindowTitle(QStringLiteral("Results map"));
    setObjectName(QStringLiteral("ResultsMap"));
    SaveAction->setShortcut(QKeySequence::Save);
    addAction(SaveAction);
    SaveBtn->setToolTip(QStringLiteral("Save the map as PNG or SVG (%1)")
                            .arg(SaveAction->shortcut().toString(QKeySequence::NativeText)));
    connect(SaveBtn, &QPushButton::clicked, SaveAction, &QAction::trigger);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(View, 1);
    layout->addLayout(buttons);
}
