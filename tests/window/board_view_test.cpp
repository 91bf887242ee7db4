// The board painter, checked on the widget grabbed to an image.
#include "board.h"
#include "board_text.h"
#include "board_view.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <algorithm>

namespace {

const QRgb Silver = qRgb(192, 192, 192);
const QRgb Black = qRgb(0, 0, 0);

// Inked pixels (not of AFill) within ARect.
int Ink(const QImage& AImage, const QRect& ARect, QRgb AFill)
{
    int count = 0;
    for (int y = ARect.top(); y <= ARect.bottom(); ++y)
        for (int x = ARect.left(); x <= ARect.right(); ++x)
            if (AImage.pixel(x, y) != AFill)
                ++count;
    return count;
}

QRgb CellColour(int ACol, int ARow)
{
    return ACol % 2 == ARow % 2 ? Silver : Black;
}

// The middle of a cell, where a number goes and no name reaches.
QRect NumberArea(const TBoardView& AView, int ACol, int ARow)
{
    return AView.CellRect(ACol, ARow).adjusted(8, 16, -8, -8);
}

// The top-left corner of a cell, where its name goes.
QRect NameArea(const TBoardView& AView, int ACol, int ARow)
{
    const QRect cell = AView.CellRect(ACol, ARow);
    return {cell.left(), cell.top(), 24, 14};
}

}  // namespace

class TBoardViewTest : public QObject {
    Q_OBJECT

    TBoard Board;

    QImage Paint(TBoardView& AView) { return AView.grab().toImage().convertToFormat(QImage::Format_RGB32); }

private slots:
    void init() { Board = TBoard(); }

    void geometryFollowsTheWidth_data()
    {
        QTest::addColumn<QRect>("place");
        QTest::addColumn<int>("cell");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("window's placeholder") << QRect(480, 8, 513, 505) << 62 << QRect(480, 8, 507, 507);
        QTest::newRow("100 wide") << QRect(10, 20, 100, 300) << 10 << QRect(10, 20, 91, 91);
    }
    void geometryFollowsTheWidth()
    {
        QFETCH(QRect, place);
        QFETCH(int, cell);
        QFETCH(QRect, geometry);
        TBoardView view(Board, place, nullptr);
        QCOMPARE(view.CellRect(0, 0).size(), QSize(cell, cell));
        QCOMPARE(view.Side(), geometry.width());
        QCOMPARE(view.geometry(), geometry);
        // Eight whole cells and seven lines fill the frame.
        QCOMPARE(view.CellRect(7, 7).bottomRight(), QPoint(geometry.width() - 3, geometry.height() - 3));
    }

    // Every board in the window's place is as large as the 8 x 8 one: its cells
    // and lines fill the frame to the last pixel, no cell more than a pixel
    // larger than another, one line between neighbours.
    void everyBoardFillsTheDesignedSide()
    {
        for (int size = MinBoardSize; size <= MaxBoardSize; ++size) {
            const TBoard board(size);
            const TBoardView view(board, QRect(480, 8, 513, 505), nullptr);
            QCOMPARE(view.geometry(), QRect(480, 8, 507, 507));
            QCOMPARE(view.CellRect(size - 1, size - 1).bottomRight(), QPoint(507 - 3, 507 - 3));
            int smallest = view.CellRect(0, 0).width();
            int largest = smallest;
            for (int i = 0; i < size; ++i) {
                const QRect cell = view.CellRect(i, i);
                QCOMPARE(cell.width(), cell.height());
                QCOMPARE(cell.left(), i == 0 ? 2 : view.CellRect(i - 1, i - 1).right() + 2);
                smallest = std::min(smallest, cell.width());
                largest = std::max(largest, cell.width());
            }
            QVERIFY2(largest - smallest <= 1, qPrintable(QString::number(size)));
        }
    }

    void emptyBoardShowsCheckeredNames()
    {
        TBoardView view(Board, {0, 0, 513, 505}, nullptr);
        const QImage image = Paint(view);
        for (int col = 0; col < 8; ++col)
            for (int row = 0; row < 8; ++row) {
                const QRgb fill = CellColour(col, row);
                QCOMPARE(image.pixel(view.CellRect(col, row).bottomRight()), fill);
                QCOMPARE(Ink(image, NumberArea(view, col, row), fill), 0);
                QVERIFY2(Ink(image, NameArea(view, col, row), fill) > 10, "the square's name is drawn");
            }
        QCOMPARE(image.pixel(view.CellRect(0, 0).center()), Silver);  // A1 at the top left
        QCOMPARE(image.pixel(view.CellRect(7, 7).bottomRight()), Silver);  // H8 at the bottom right
        // Names are black on silver and white on black.
        int blackInk = 0, whiteInk = 0;
        const QRect a1 = NameArea(view, 0, 0);
        const QRect b1 = NameArea(view, 1, 0);
        for (int y = a1.top(); y <= a1.bottom(); ++y)
            for (int x = a1.left(); x <= a1.right(); ++x)
                blackInk += qGray(image.pixel(x, y)) < 96;
        for (int y = b1.top(); y <= b1.bottom(); ++y)
            for (int x = b1.left(); x <= b1.right(); ++x)
                whiteInk += qGray(image.pixel(x, y)) > 160;
        QVERIFY(blackInk > 0);
        QVERIFY(whiteInk > 0);
        // One-pixel silver lines between the cells.
        const QRect a1Cell = view.CellRect(0, 0);
        QCOMPARE(image.pixel(a1Cell.right() + 1, a1Cell.center().y()), Silver);
        QCOMPARE(image.pixel(a1Cell.center().x(), a1Cell.bottom() + 1), Silver);
    }

    void numberOnlyWhereTheSquareIsOccupied()
    {
        Board.MakeMove(3, 3);  // D4, a light cell
        Board.MakeMove(4, 5);  // E6, a dark cell
        TBoardView view(Board, {0, 0, 513, 505}, nullptr);
        QImage image = Paint(view);
        QVERIFY(Ink(image, NumberArea(view, 3, 3), Silver) > 10);
        QVERIFY(Ink(image, NumberArea(view, 4, 5), Black) > 10);
        QCOMPARE(Ink(image, NumberArea(view, 5, 5), Silver), 0);

        Board.ClearSquares();  // as a new attempt leaves it: old texts stay in the cells
        QCOMPARE(Board.Cells(3, 3), std::string("1"));
        image = Paint(view);
        QCOMPARE(Ink(image, NumberArea(view, 3, 3), Silver), 0);
        QCOMPARE(Ink(image, NumberArea(view, 4, 5), Black), 0);
    }

    void numberIsCentredByIntegerHalves()
    {
        Board.MakeMove(2, 2);
        for (int i = 0; i < 9; ++i)
            Board.MakeMove(7, i % 2);  // moves up to 11 in H1 and H2: two digits
        TBoardView view(Board, {0, 0, 513, 505}, nullptr);
        const QImage image = Paint(view);
        const QRect cell = view.CellRect(7, 0);
        int left = cell.right(), right = cell.left();
        for (int y = cell.top() + 14; y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (image.pixel(x, y) != Black) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        QVERIFY(left < right);
        QVERIFY2(std::abs((left - cell.left()) - (cell.right() - right)) <= 3, "the number sits in the middle");
    }

    // The number's pixels must be exactly those of its text drawn with its top
    // left at left + (cell - width) div 2, top + (cell - height) div 2, in the
    // bold 12-point (16-pixel) face, the height being the font's measured one.
    void numberSitsAtTheIntegerHalves_data()
    {
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QString>("number");
        QTest::newRow("1 on light A1") << QPoint(0, 0) << QStringLiteral("1");
        QTest::newRow("26 on dark B1") << QPoint(1, 0) << QStringLiteral("26");
        QTest::newRow("38 on light A8") << QPoint(0, 7) << QStringLiteral("38");
        QTest::newRow("64 on dark H7") << QPoint(7, 6) << QStringLiteral("64");
    }
    void numberSitsAtTheIntegerHalves()
    {
        QFETCH(QPoint, cell);
        QFETCH(QString, number);
        LoadPath(Board, WorkedTourA1H7);
        TBoardView view(Board, {0, 0, 513, 505}, nullptr);
        const QImage image = Paint(view);
        const QRect area = view.CellRect(cell.x(), cell.y());

        QFont font = view.font();
        font.setBold(true);
        font.setPixelSize(16);
        const QFontMetrics metrics(font);
        const int w = metrics.horizontalAdvance(number);
        const int h = metrics.height();
        const QPoint expected(area.left() + (area.width() - w) / 2, area.top() + (area.height() - h) / 2);

        // The cell as it must look, below the name's corner, with the number
        // placed at AOffset from where it belongs.
        const auto drawn = [&](QPoint AOffset) {
            QImage cellImage(image.size(), QImage::Format_RGB32);
            const bool light = CellColour(cell.x(), cell.y()) == Silver;
            cellImage.fill(light ? Silver : Black);
            QPainter painter(&cellImage);
            painter.setFont(font);
            painter.setPen(light ? Qt::black : Qt::white);
            painter.drawText(QRect(expected + AOffset, QSize(w, h)), Qt::AlignLeft | Qt::AlignTop, number);
            painter.end();
            return cellImage;
        };
        const QRect belowName = area.adjusted(0, 14, 0, 0);
        QCOMPARE(image.copy(belowName), drawn({0, 0}).copy(belowName));
        // The comparison sees a shift of two pixels either way.
        for (const QPoint& shift : {QPoint(0, 2), QPoint(2, 0), QPoint(0, -2)})
            QVERIFY(image.copy(belowName) != drawn(shift).copy(belowName));
    }

    void rotationMapsDisplayCellsToSquares_data()
    {
        QTest::addColumn<int>("rotation");
        QTest::addColumn<QPoint>("square");
        QTest::addColumn<QPoint>("cell");
        QTest::newRow("none") << 0 << QPoint(2, 1) << QPoint(2, 1);
        QTest::newRow("one turn") << 1 << QPoint(0, 0) << QPoint(0, 7);
        QTest::newRow("two turns") << 2 << QPoint(7, 7) << QPoint(0, 0);
        QTest::newRow("three turns") << 3 << QPoint(2, 1) << QPoint(6, 2);
    }
    void rotationMapsDisplayCellsToSquares()
    {
        QFETCH(int, rotation);
        QFETCH(QPoint, square);
        QFETCH(QPoint, cell);
        Board.Rotation = rotation;
        Board.MakeMove(square.x(), square.y());
        TBoardView view(Board, {0, 0, 513, 505}, nullptr);
        const QImage image = Paint(view);
        for (int col = 0; col < 8; ++col)
            for (int row = 0; row < 8; ++row) {
                const bool shown = Ink(image, NumberArea(view, col, row), CellColour(col, row)) > 0;
                QCOMPARE(shown, QPoint(col, row) == cell);
            }
    }

    void namesStayRegularAfterABoldNumber()
    {
        TBoardView plain(Board, {0, 0, 513, 505}, nullptr);
        const QImage before = Paint(plain);
        Board.MakeMove(0, 0);
        Board.MakeMove(1, 2);
        TBoardView numbered(Board, {0, 0, 513, 505}, nullptr);
        const QImage after = Paint(numbered);
        for (const QPoint& next : {QPoint(1, 0), QPoint(0, 1), QPoint(2, 2), QPoint(1, 3)}) {
            const QRect area = NameArea(plain, next.x(), next.y());
            QCOMPARE(after.copy(area), before.copy(area));
        }
    }
};

QTEST_MAIN(TBoardViewTest)
#include "board_view_test.moc"
