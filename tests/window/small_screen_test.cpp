// The window on a screen smaller than its design: the desktop of the other
// window tests at QT_SCALE_FACTOR=2, 960 x 600 points. The window fits the
// screen's free area and scrolls its designed client area, whose every control
// keeps its designed place and size.
#include "U_Quorvane.h"
#include "window_fixture.h"
#include "board_controls.h"
#include "board_view.h"

#include <QGroupBox>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <utility>

class TSmallScreenTest : public QObject, public TWindowFixture {
    Q_OBJECT

private slots:
    void init() { Open(); }
    void cleanup() { Close(); }

    void windowFitsTheScreen()
    {
        QCOMPARE(F->devicePixelRatio(), 2.0);
        const QRect area = F->screen()->availableGeometry();
        QVERIFY(area.width() < 1016);
        QVERIFY(area.height() < 673 + F->MenuBar->height());
        const QRect frame = F->frameGeometry();
        QVERIFY2(area.contains(frame), "the window, title bar included, lies on the screen");
        QVERIFY(F->minimumWidth() <= area.width());
        QVERIFY(F->minimumHeight() <= area.height());
        // Every control keeps its designed place in the designed client area.
        QCOMPARE(F->ClientArea->size(), QSize(1016, 673));
        QCOMPARE(F->BoardView->geometry(), QRect(480, 8, 507, 507));
    }

    // What lies beyond the window's edges scrolls into view: the board's last
    // square, the budget choice and the board size at the bottom right.
    void everyControlScrollsIntoView()
    {
        QVERIFY(F->ClientScroller->horizontalScrollBar()->maximum() > 0);
        QVERIFY(F->ClientScroller->verticalScrollBar()->maximum() > 0);
        const QRect lastCell = F->BoardView->CellRect(F->Model.Board.BoardSize - 1, F->Model.Board.BoardSize - 1);
        const std::pair<QWidget*, QRect> targets[] = {
            {F->BoardView, lastCell}, {F->RadioGroup1, F->RadioGroup1->rect()}, {F->BoardSizeEdt, F->BoardSizeEdt->rect()}};
        for (const auto& [widget, place] : targets) {
            const QPoint centre = widget->mapTo(F->ClientArea, place.center());
            F->ClientScroller->ensureVisible(centre.x(), centre.y(), place.width() / 2 + 1, place.height() / 2 + 1);
            const QRect shown(widget->mapTo(F->ClientScroller->viewport(), place.topLeft()), place.size());
            QVERIFY2(F->ClientScroller->viewport()->rect().contains(shown), qPrintable(widget->objectName()));
        }
    }
};

QTEST_MAIN(TSmallScreenTest)
#include "small_screen_test.moc"
