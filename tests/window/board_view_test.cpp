// The board painter, checked on the widget grabbed to an image.
#include "board.h"
#include "board_text.h"
#include "board_view.h"
#include "count_map.h"
#include "picture_file.h"

#include <QHelpEvent>
#include <QImage>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QToolTip>
#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <vector>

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

// The board shown as AColumns x ARows while its search runs turned by
// ARotation: built on the search's shape, the transposed one for an odd turn.
TBoard ShownAs(int AColumns, int ARows, int ARotation)
{
    TBoard board = ARotation % 2 == 0 ? TBoard(AColumns, ARows) : TBoard(ARows, AColumns);
    board.Rotation = ARotation;
    return board;
}

// The lengths of the black runs met on ACount pixels from AFrom, AStep at a time.
std::vector<int> BlackRuns(const QImage& AImage, QPoint AFrom, QPoint AStep, int ACount)
{
    std::vector<int> runs;
    bool inRun = false;
    for (int i = 0; i < ACount; ++i) {
        const bool black = AImage.pixel(AFrom + AStep * i) == Black;
        if (black && !inRun)
            runs.push_back(0);
        if (black)
            ++runs.back();
        inRun = black;
    }
    return runs;
}

// Counts from A1 to every end square of a board, each the colour rule allows
// different and growing with its square, one of them none.
TEndCounts SomeCounts(int AColumns, int ARows)
{
    TEndCounts counts(AColumns, ARows, {0, 0});
    for (int k = 1; k < AColumns * ARows; ++k) {
        const TPoint end{k % AColumns, k / AColumns};
        if (ColoursAllowTour(AColumns, ARows, counts.Start, end))
            counts.At(end) = static_cast<TExactCount>(k) * k * 1000;
    }
    counts.At({AColumns - 1, ARows - 1}) = 0;
    return counts;
}

// Records what each paint event covered.
class TPaintRecorder : public TBoardView {
public:
    using TBoardView::TBoardView;
    QRegion Painted;

protected:
    void paintEvent(QPaintEvent* AEvent) override
    {
        Painted += AEvent->region();
        TBoardView::paintEvent(AEvent);
    }
};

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

    // A board of any other shape has square cells, as many as it has columns
    // and rows as shown, of the side that the designed width gives a square
    // board of its longer side.
    void rectangleHasSquareCellsOfItsShape_data()
    {
        QTest::addColumn<int>("columns");  // as shown
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("rotation");
        QTest::addColumn<int>("cell");
        QTest::newRow("9 x 6") << 9 << 6 << 0 << 55;
        QTest::newRow("6 x 9") << 6 << 9 << 0 << 55;
        QTest::newRow("16 x 3") << 16 << 3 << 0 << 30;
        QTest::newRow("3 x 16") << 3 << 16 << 0 << 30;
        QTest::newRow("10 x 7 turned twice") << 10 << 7 << 2 << 49;
        QTest::newRow("9 x 6 on a search turned once") << 9 << 6 << 1 << 55;
        QTest::newRow("12 x 5") << 12 << 5 << 0 << 40;
        QTest::newRow("5 x 3 on a search turned three times") << 5 << 3 << 3 << 100;
    }
    void rectangleHasSquareCellsOfItsShape()
    {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(int, rotation);
        QFETCH(int, cell);
        const TBoard board = ShownAs(columns, rows, rotation);
        TBoardView view(board, QRect(480, 8, 513, 505), nullptr);
        const QSize extent((cell + 1) * columns + 3, (cell + 1) * rows + 3);
        QCOMPARE(view.Extent(), extent);
        QCOMPARE(view.geometry(), QRect(QPoint(480, 8), extent));
        QCOMPARE(view.DesignedExtent(), extent);
        QCOMPARE(view.Style().Size, extent);
        QCOMPARE(view.Style().TextScale, 1.0);
        for (int col = 0; col < columns; ++col)
            for (int row = 0; row < rows; ++row)
                QCOMPARE(view.CellRect(col, row), QRect(2 + col * (cell + 1), 2 + row * (cell + 1), cell, cell));

        // Painted: along the foot of each of the first two rows, one black run a
        // cell wide for every dark cell, and likewise down the right edge of
        // each of the first two columns, clear of the names.
        const QImage image = Paint(view);
        QCOMPARE(image.size(), extent);
        for (int line = 0; line < 2; ++line) {
            const int offset = 2 + line * (cell + 1) + cell - 3;
            const std::vector<int> across = BlackRuns(image, {2, offset}, {1, 0}, extent.width() - 4);
            const std::vector<int> down = BlackRuns(image, {offset, 2}, {0, 1}, extent.height() - 4);
            QCOMPARE(across, std::vector<int>(static_cast<std::size_t>((columns + line) / 2), cell));
            QCOMPARE(down, std::vector<int>(static_cast<std::size_t>((rows + line) / 2), cell));
        }
        QCOMPARE(image.pixel(view.CellRect(0, 0).center()), Silver);
        QCOMPARE(image.pixel(view.CellRect(columns - 1, rows - 1).bottomRight()), CellColour(columns - 1, rows - 1));
    }

    // The name of each corner is drawn in it: A1 at the top left, as on every
    // board, the last column's letter at the right, the last row's number at
    // the bottom.
    void rectangleNamesItsCorners_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("rotation");
        QTest::newRow("9 x 6") << 9 << 6 << 0;
        QTest::newRow("9 x 6 on a search turned once") << 9 << 6 << 1;
        QTest::newRow("3 x 16") << 3 << 16 << 0;
    }
    void rectangleNamesItsCorners()
    {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(int, rotation);
        const TBoard board = ShownAs(columns, rows, rotation);
        TBoardView view(board, QRect(0, 0, 513, 505), nullptr);
        const QImage image = Paint(view);
        QFont font = view.font();
        font.setPixelSize(11);
        // The cell at ACell as it looks with AName alone in its corner.
        const auto named = [&](QPoint ACell, const QString& AName) {
            const QRect area = view.CellRect(ACell.x(), ACell.y());
            const bool light = CellColour(ACell.x(), ACell.y()) == Silver;
            QImage cellImage(image.size(), QImage::Format_RGB32);
            cellImage.fill(light ? Silver : Black);
            QPainter painter(&cellImage);
            painter.setFont(font);
            painter.setPen(light ? Qt::black : Qt::white);
            painter.drawText(area.adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, AName);
            painter.end();
            return cellImage.copy(area);
        };
        const QPoint corners[] = {{0, 0}, {columns - 1, 0}, {0, rows - 1}, {columns - 1, rows - 1}};
        const QString names[] = {QStringLiteral("A1"), QString::fromLatin1(CellName(columns - 1, 0)),
                                 QString::fromLatin1(CellName(0, rows - 1)),
                                 QString::fromLatin1(CellName(columns - 1, rows - 1))};
        for (int i = 0; i < 4; ++i) {
            const QPoint corner = corners[i];
            const QImage shown = image.copy(view.CellRect(corner.x(), corner.y()));
            QVERIFY2(shown == named(corner, names[i]), qPrintable(names[i]));
            // The row's number is read: the opposite row's name is not what is drawn.
            QVERIFY2(shown != named(corner, names[(i + 2) % 4]), qPrintable(names[i]));
        }
    }

    // Past its design the board takes the largest whole cells with which it
    // fits its place, width and height; it never shrinks below its design.
    void rectangleGrowsWithItsPlace_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QSize>("place");
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("designedCell");
        QTest::newRow("9 x 6, wide place") << 9 << 6 << QSize(900, 400) << 64 << 55;
        QTest::newRow("9 x 6, tall place") << 9 << 6 << QSize(600, 800) << 64 << 55;
        QTest::newRow("9 x 6, small place") << 9 << 6 << QSize(400, 300) << 55 << 55;
        QTest::newRow("16 x 3, wide place") << 16 << 3 << QSize(1200, 200) << 64 << 30;
        QTest::newRow("3 x 16, designed place") << 3 << 16 << QSize(513, 505) << 30 << 30;
        QTest::newRow("3 x 16, tall place") << 3 << 16 << QSize(513, 700) << 41 << 30;
    }
    void rectangleGrowsWithItsPlace()
    {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(QSize, place);
        QFETCH(int, cell);
        QFETCH(int, designedCell);
        const TBoard board(columns, rows);
        TBoardView view(board, QRect(480, 8, 513, 505), nullptr);
        const QRect grown(QPoint(20, 30), place);
        view.SetPlace(grown, 4);
        const QSize extent((cell + 1) * columns + 3, (cell + 1) * rows + 3);
        QCOMPARE(view.ExtentFor(grown), extent);
        QCOMPARE(view.Extent(), extent);
        QCOMPARE(view.geometry(), QRect(QPoint(24, 30), extent));
        QCOMPARE(view.CellRect(columns - 1, rows - 1).size(), QSize(cell, cell));
        QCOMPARE(view.Style().TextScale, qreal(cell) / designedCell);
        if (cell > designedCell)
            QVERIFY(extent.width() <= place.width() && extent.height() <= place.height());
        // The designed size again, pixel for pixel.
        const QImage large = Paint(view);
        view.SetPlace(QRect(480, 8, 513, 505));
        QCOMPARE(view.CellRect(0, 0).size(), QSize(designedCell, designedCell));
        QCOMPARE(Paint(view).size(), QSize((designedCell + 1) * columns + 3, (designedCell + 1) * rows + 3));
        QCOMPARE(large.size(), extent);
    }

    // A changed cell is repainted where it is shown, on the shown shape.
    void marksRepaintTheCellsOfTheShownShape()
    {
        const TBoard board = ShownAs(9, 6, 1);
        TPaintRecorder view(board, QRect(0, 0, 513, 505), nullptr);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_VERIFY(!view.Painted.isEmpty());
        view.Painted = QRegion();
        view.MarkCell(8, 5);
        view.MarkCell(0, 1);
        view.FlushMarks();
        QTRY_VERIFY(!view.Painted.isEmpty());
        QVERIFY(view.Painted.contains(view.CellRect(8, 5)));
        QVERIFY(view.Painted.contains(view.CellRect(0, 1)));
        for (int col = 0; col < 9; ++col)
            QVERIFY2(!view.Painted.intersects(view.CellRect(col, 0)), "the top row is left alone");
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

    // Counts from a start square show on the board as a heat map: each cell in
    // its count's colour, the legend under the board within the room the
    // window's design leaves there (smaller cells where it leaves too little),
    // the exact figure of a cell to a pointer resting on it, and the same in
    // the saved picture. Taken back, the board is the one it was.
    void heatMapShowsTheCountsOnTheBoard_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("cellsKept");
        QTest::newRow("6 x 6") << 6 << 6 << false;
        QTest::newRow("5 x 4") << 5 << 4 << true;
        QTest::newRow("16 x 3") << 16 << 3 << true;
        QTest::newRow("3 x 16") << 3 << 16 << false;
    }
    void heatMapShowsTheCountsOnTheBoard()
    {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(bool, cellsKept);
        const QRect place(480, 8, 513, 505);
        TBoard board(columns, rows);
        board.MakeMove(1, 2);
        TBoardView view(board, place, nullptr);
        const QImage before = Paint(view);
        const QRect geometry = view.geometry();
        const TEndCounts counts = SomeCounts(columns, rows);

        view.SetHeat(counts);
        QCOMPARE(view.Style().Heat, &*view.Heat());
        QCOMPARE(view.Extent() == geometry.size(), cellsKept);
        QVERIFY(view.Extent().width() <= geometry.width() && view.Extent().height() <= geometry.height());
        const QRect legend = HeatLegendRect(view.Style());
        QCOMPARE(legend.top(), view.Extent().height() + HeatLegendGap);
        QCOMPARE(view.size(), QSize(std::max(view.Extent().width(), legend.width()), legend.bottom() + 1));
        QVERIFY(view.geometry().bottom() <= std::max(place.bottom(), geometry.bottom()));
        const QImage heat = Paint(view);
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < columns; ++col) {
                const QRect cell = view.CellRect(col, row);
                QCOMPARE(heat.pixelColor(cell.bottomRight() - QPoint(1, 1)), CountColour(counts, {col, row}));
                QCOMPARE(view.TipAt(cell.center()), CountTip(counts, {col, row}));
            }
        QCOMPARE(view.TipAt(legend.center()), QString());
        // The legend lies on white and shows the ramp from its lightest colour,
        // the least count's, to its darkest, the most's.
        const QImage card = heat.copy(legend);
        QCOMPARE(card.pixelColor(legend.width() / 2, 0), QColor(Qt::white));
        const auto shows = [&](const QColor& AColour) {
            for (int y = 0; y < card.height(); ++y)
                for (int x = 0; x < card.width(); ++x) {
                    const QColor pixel = card.pixelColor(x, y);
                    if (std::abs(pixel.red() - AColour.red()) + std::abs(pixel.green() - AColour.green())
                            + std::abs(pixel.blue() - AColour.blue())
                        <= 12)
                        return true;
                }
            return false;
        };
        const THeatScale scale(counts);
        QVERIFY(shows(scale.Colour(scale.Least())));
        QVERIFY(shows(scale.Colour(scale.Most())));

        // A pointer resting on a cell is told its figure.
        const QPoint pointer = view.CellRect(columns - 1, 0).center();
        QHelpEvent help(QEvent::ToolTip, pointer, view.mapToGlobal(pointer));
        QApplication::sendEvent(&view, &help);
        QCOMPARE(QToolTip::text(), CountTip(counts, {columns - 1, 0}));
        QToolTip::hideText();

        const QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("heat.png"));
        QString error;
        QVERIFY2(SaveBoardPicture(board, view.Style(), file, error), qPrintable(error));
        QCOMPARE(QImage(file).convertToFormat(QImage::Format_RGB32), heat);

        view.SetHeat(std::nullopt);
        QVERIFY(!view.Style().Heat);
        QCOMPARE(view.geometry(), geometry);
        QCOMPARE(Paint(view), before);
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
