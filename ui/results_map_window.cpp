#include "results_map_window.h"

#include "tour_jobs.h"

#include <QAction>
#include <QHBoxLayout>
#include <QFontInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QtMath>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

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
    , SaveBtn(new QPushButton(QStringLiteral("Save &picture..."), this))
    , SaveLogBtn(new QPushButton(QStringLiteral("Save &log..."), this))
    , SaveAction(new QAction(QStringLiteral("Save &picture..."), this))
    , SaveLogAction(new QAction(QStringLiteral("Save &log..."), this))
    , CloseAction(new QAction(QStringLiteral("Close"), this))
{
    setWindowTitle(QStringLiteral("Results map"));
    setObjectName(QStringLiteral("ResultsMap"));
    SaveAction->setShortcut(QKeySequence::Save);
    CloseAction->setShortcut(QKeySequence(Qt::Key_Escape));
    addActions({SaveAction, SaveLogAction, CloseAction});
    SaveBtn->setToolTip(QStringLiteral("Save the map as PNG or SVG (%1)")
                            .arg(SaveAction->shortcut().toString(QKeySequence::NativeText)));
    SaveLogBtn->setToolTip(QStringLiteral("Save the batch's log as it stood at the end of the batch"));
    connect(SaveBtn, &QPushButton::clicked, SaveAction, &QAction::trigger);
    connect(SaveLogBtn, &QPushButton::clicked, SaveLogAction, &QAction::trigger);
    connect(CloseAction, &QAction::triggered, this, &QWidget::close);
    // The buttons follow their actions.
    for (auto [button, action] : {std::pair{SaveBtn, SaveAction}, std::pair{SaveLogBtn, SaveLogAction}}) {
        button->setEnabled(false);
        action->setEnabled(false);
        connect(action, &QAction::enabledChanged, button, &QPushButton::setEnabled);
        button->installEventFilter(this);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveLogBtn);
    buttons->addWidget(SaveBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(View, 1);
    layout->addLayout(buttons);
}

// As in the main window: Enter or Return clicks the focused button.
bool TResultsMapWindow::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(AEvent)->key();
        auto* button = qobject_cast<QPushButton*>(AWatched);
        if (button && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            if (button->isEnabled())
                button->click();
            return true;
        }
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

QSize TResultsMapWindow::ReadableSize() const
{
    // Before any batch, sized for a quadrant's map, so that the first batch reads as well.
    QSize natural = View->Map().Size();
    if (View->Map().Records().empty()) {
        std::vector<TPairRecord> quadrant;
        for (const TPair& pair : QuadrantPairs(DefaultBoardSize, 1)) {
            TPairRecord record;
            record.Start = pair.Start;
            record.End = pair.End;
            quadrant.push_back(std::move(record));
        }
        natural = TResultsMap(std::move(quadrant)).Size();
    }
    const qreal scale = std::max(1.0, qreal(QFontInfo(font()).pixelSize()) / TResultsMap::SmallestTextHeight);
    const QSize map(qCeil(natural.width() * scale), qCeil(natural.height() * scale));
    const QMargins margins = layout()->contentsMargins();
    const int buttons = layout()->spacing() + std::max(SaveBtn->sizeHint().height(), SaveLogBtn->sizeHint().height());
    QSize wanted(map.width() + margins.left() + margins.right(),
                 map.height() + margins.top() + margins.bottom() + buttons);
    if (const QScreen* display = screen())
        wanted = wanted.boundedTo(display->availableGeometry().size());
    return wanted;
}
