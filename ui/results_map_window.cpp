/*
 * Draws the results map either fitted to its widget or at a fixed zoom, inside a window that adds
 * scrolling, saving and zoom by keys and wheel. Painting, hovering and double-clicking share one
 * transform, used forwards to draw and inverted to find the record under a point, so a hit matches
 * what is drawn. FZoom holds the zoom, with 0 for fitted; SetZoom turns it into the widget's
 * minimum size, which makes the scroll area scroll. That size comes from FMap, so a new map has to
 * be in place before SetZoom runs.
 */
#include "results_map_window.h"

#include "button_keys.h"
#include "tour_jobs.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QFontInfo>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr qreal ZoomStep = 1.25;
constexpr qreal MaximumScale = 8;

QSize Scaled(QSize ASize, qreal AScale)
{
    return {static_cast<int>(std::ceil(ASize.width() * AScale)), static_cast<int>(std::ceil(ASize.height() * AScale))};
}

}  // namespace

TResultsMapView::TResultsMapView(QWidget* AParent)
    : QWidget(AParent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    SetZoom(0);
}

void TResultsMapView::SetRecords(std::vector<TPairRecord> ARecords)
{
    // Read in a statement of its own, before the move: as arguments of one call, the records could
    // be moved from before BatchOf saw them.
    const TBatchInfo batch = TResultsMap::BatchOf(ARecords);
    SetRecords(std::move(ARecords), batch);
}

void TResultsMapView::SetRecords(std::vector<TPairRecord> ARecords, const TBatchInfo& ABatch)
{
    FMap = TResultsMap(std::move(ARecords), ABatch);
    SetZoom(0);
    // sizeHint is the map's own size, so a new map changes it and a layout has to ask again.
    updateGeometry();
}

QSize TResultsMapView::sizeHint() const
{
    return FMap.Size();
}

qreal TResultsMapView::MinimumScale() const
{
    // The cast keeps this from being an integer division: were the cell side 24, the scale would
    // be 6 / 24 = 0.25 rather than 0.
    return qreal(MinimumSquare) / TResultsMap::CellSide();
}

qreal TResultsMapView::Scale() const
{
    if (FZoom > 0)
        return FZoom;
    const QSize natural = FMap.Size();
    // The tighter direction decides: a map of 800 x 600 in a widget of 400 x 450 gives 0.5 and
    // 0.75, and is drawn at 0.5. MinimumScale wins over fitting. Neither side of the map's size
    // may be zero.
    return std::max(MinimumScale(), std::min(qreal(width()) / natural.width(), qreal(height()) / natural.height()));
}

// The map at its scale, in the middle of whatever room is left.
QTransform TResultsMapView::MapToWidget() const
{
    const QSize natural = FMap.Size();
    const qreal scale = Scale();
    QTransform transform;
    // Translating first keeps the offset in widget pixels, unscaled. A map 800 wide at 0.5 takes
    // 400 of a widget's 500 pixels, so the offset is 50 and the map's x = 100 lands on 100. A map
    // wider than the widget starts at 0, not at a negative offset.
    transform.translate(std::max(0.0, (width() - natural.width() * scale) / 2),
                        std::max(0.0, (height() - natural.height() * scale) / 2));
    transform.scale(scale, scale);
    return transform;
}

// The smallest size the map may take sets the widget's own: below it the
// scroll area around it scrolls.
void TResultsMapView::SetZoom(qreal AZoom)
{
    // Zero or less means fitted; a real zoom is held between MinimumScale and MaximumScale.
    // Zooming out at the lower limit therefore stays a zoom at that limit, and only ResetZoom or
    // new records bring fitting back.
    FZoom = AZoom > 0 ? std::clamp(AZoom, MinimumScale(), MaximumScale) : 0;
    setMinimumSize(Scaled(FMap.Size(), FZoom > 0 ? FZoom : MinimumScale()));
    update();
}

void TResultsMapView::ZoomIn()
{
    // Starts from the scale on screen, not from FZoom, which is 0 while fitted: a map fitted at
    // 0.8 goes to 1.0.
    SetZoom(Scale() * ZoomStep);
}

void TResultsMapView::ZoomOut()
{
    SetZoom(Scale() / ZoomStep);
}

void TResultsMapView::ResetZoom()
{
    SetZoom(0);
}

const TPairRecord* TResultsMapView::RecordAt(const QPoint& APoint) const
{
    // Half a pixel is added to test the pixel's centre instead of its top left corner. The result
    // is null where no record is found.
    return FMap.RecordAt(MapToWidget().inverted().map(QPointF(APoint) + QPointF(0.5, 0.5)));
}

bool TResultsMapView::event(QEvent* AEvent)
{
    if (AEvent->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(AEvent);
        if (const TPairRecord* record = RecordAt(help->pos())) {
            QToolTip::showText(help->globalPos(), TResultsMap::Describe(*record), this);
        } else {
            // Hides a tip left over from another square; ignoring the event lets Qt offer it to
            // the parent widget.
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
    // Filled before the transform is set, so that rect() is in widget pixels and the margins
    // around a centred map turn white too.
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
    , Scroll(new QScrollArea(this))
    , View(new TResultsMapView)
    , SaveBtn(new QPushButton(QStringLiteral("Save &picture..."), this))
    , SaveLogBtn(new QPushButton(QStringLiteral("Save &log..."), this))
    , SaveAction(new QAction(QStringLiteral("Save &picture..."), this))
    , SaveLogAction(new QAction(QStringLiteral("Save &log..."), this))
    , CloseAction(new QAction(QStringLiteral("Close"), this))
    , ZoomInAction(new QAction(QStringLiteral("Zoom in"), this))
    , ZoomOutAction(new QAction(QStringLiteral("Zoom out"), this))
    , ZoomResetAction(new QAction(QStringLiteral("Fit the map"), this))
{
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
        // The connection below carries later changes only, so the button has to be switched off by
        // hand along with its action. After that, enabling the action is enough.
        button->setEnabled(false);
        action->setEnabled(false);
        connect(action, &QAction::enabledChanged, button, &QPushButton::setEnabled);
        button->installEventFilter(this);
    }

    // Ctrl+= as well, for keyboards where + needs Shift.
    ZoomInAction->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    ZoomOutAction->setShortcut(QKeySequence::ZoomOut);
    ZoomResetAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    addActions({ZoomInAction, ZoomOutAction, ZoomResetAction});
    connect(ZoomInAction, &QAction::triggered, this, [this] { ZoomAt(true, Scroll->viewport()->rect().center()); });
    connect(ZoomOutAction, &QAction::triggered, this, [this] { ZoomAt(false, Scroll->viewport()->rect().center()); });
    connect(ZoomResetAction, &QAction::triggered, View, &TResultsMapView::ResetZoom);
    View->installEventFilter(this);

    // View was made without a parent; the scroll area takes ownership of it here.
    Scroll->setWidget(View);
    Scroll->setWidgetResizable(true);
    Scroll->setBackgroundRole(QPalette::Base);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveLogBtn);
    buttons->addWidget(SaveBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Scroll, 1);
    layout->addLayout(buttons);
    SetRecords({}, {});
}

void TResultsMapWindow::SetRecords(std::vector<TPairRecord> ARecords, const TBatchInfo& ABatch)
{
    View->SetRecords(std::move(ARecords), ABatch);
    setWindowTitle(View->Map().Records().empty() ? QStringLiteral("Results map: no batch has run yet")
                                                 : QStringLiteral("Results map: ") + View->Map().Heading());
}

void TResultsMapWindow::ZoomAt(bool AIn, const QPoint& AAt)
{
    // View->pos() turns negative as the map scrolls, so this goes from viewport to widget pixels.
    // With AAt.x() = 200 and the view at -100, the point is at 300; going from scale 1 to 1.25
    // moves it to 375, and a scroll value of 375 - 200 = 175 puts it back under 200. The map's
    // point has to be taken before the zoom changes the transform. The scroll bars limit the value
    // to their range, so near an edge the point can still shift.
    const QPoint inView = AAt - View->pos();
    const QPointF natural = View->MapToWidget().inverted().map(QPointF(inView));
    if (AIn)
        View->ZoomIn();
    else
        View->ZoomOut();
    // The scroll area would lay the map out at its next turn; the scroll bars
    // need its new size now.
    View->resize(View->minimumSize().expandedTo(Scroll->viewport()->size()));
    const QPointF shown = View->MapToWidget().map(natural);
    Scroll->horizontalScrollBar()->setValue(qRound(shown.x() - AAt.x()));
    Scroll->verticalScrollBar()->setValue(qRound(shown.y() - AAt.y()));
}

// As in the main window, Enter or Return clicks the focused button; with Ctrl
// the wheel zooms about the pointer, without it the scroll area scrolls.
bool TResultsMapWindow::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (ClickOnEnter(AWatched, AEvent))
        return true;
    if (AWatched == View && AEvent->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(AEvent);
        if ((wheel->modifiers() & Qt::ControlModifier) && wheel->angleDelta().y() != 0) {
            // The wheel's position is relative to the view, while ZoomAt expects viewport pixels,
            // hence the added offset. Each such event is one step, however large its delta.
            ZoomAt(wheel->angleDelta().y() > 0, View->pos() + wheel->position().toPoint());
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
        // Only the end squares are filled in, as these records serve to measure a map and are then
        // dropped.
        for (const TPair& pair : QuadrantPairs(DefaultBoardSize, 1)) {
            TPairRecord record;
            record.Start = pair.Start;
            record.End = pair.End;
            quadrant.push_back(std::move(record));
        }
        natural = TResultsMap(std::move(quadrant)).Size();
    }
    const QMargins margins = layout()->contentsMargins();
    const int frame = 2 * Scroll->frameWidth();
    const int buttons = layout()->spacing() + std::max(SaveBtn->sizeHint().height(), SaveLogBtn->sizeHint().height());
    const QSize around(margins.left() + margins.right() + frame, margins.top() + margins.bottom() + buttons + frame);
    // Every label at least as high as this window's text.
    const qreal textScale = std::max(1.0, qreal(QFontInfo(font()).pixelSize()) / TResultsMap::SmallestTextHeight);
    const QSize readable = Scaled(natural, textScale) + around;
    const QScreen* display = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!display)
        return readable;
    // Room for the window's frame and title bar, and for the scroll bars of a map
    // too large even at its smallest.
    const QSize room = display->availableGeometry().size() - QSize(16, 48);
    const QSize bars(Scroll->verticalScrollBar()->sizeHint().width(), Scroll->horizontalScrollBar()->sizeHint().height());
    const QSize smallest = Scaled(natural, View->MinimumScale()) + around;
    // Scroll bars take space from the map, so they are added before the limit is applied. With
    // room for 1000 x 700, a smallest size of 1200 x 500 and bars of 15, the result is 1000 x 515:
    // the height still holds the horizontal bar.
    if (smallest.width() > room.width() || smallest.height() > room.height())
        return (smallest + bars).boundedTo(room);
    return readable.boundedTo(room);
}

QSize TResultsMapWindow::sizeHint() const
{
    return ReadableSize();
}
