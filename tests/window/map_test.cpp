// The results map of every board and of a proving batch, and the map window's
// scrolling and zooming, on Qt's offscreen platform.
#include "U_Quorvane.h"
#include "board_controls.h"
#include "pair_runner.h"
#include "picture_file.h"
#include "results_actions.h"
#include "results_map.h"
#include "results_map_window.h"

#include <QAction>
#include <QFile>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QFontInfo>
#include <QHelpEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolTip>
#include <QWheelEvent>
#include <QtTest>

#include <algorithm>
#include <map>
#include <memory>

namespace {

// The records of every batch of a whole board of AColumns x ARows, as
// quorvane-batch --all runs it, with or without the complete search's verdicts.
std::vector<TPairRecord> BoardRecords(int AColumns, int ARows, int ABudget, bool AProve, std::int64_t ANodeLimit = 0)
{
    // Budget, proving and node limit apply to each batch alike, and two threads share the work.
    // The batches run one after another into the same vector, so it ends with one record for each
    // start and end pair of the board. Callers look records up by Start and End and should not
    // rely on their order.
    TPairRunner runner;
    runner.Columns = AColumns;
    runner.Rows = ARows;
    runner.Budget = ABudget;
    runner.Prove = AProve;
    runner.NodeLimit = ANodeLimit;
    runner.Threads = 2;
    std::vector<TPairRecord> records;
    // A board may come as several batches. Their results are joined here because the map takes the
    // records of a whole board in a single vector.
    for (const std::vector<TPair>& pairs : BoardBatches(AColumns, ARows))
        runner.Run(pairs, [&](const TPairResult& AResult) {
            records.push_back(AResult.Record);
            return true;
        });
    return records;
}

// Records of every pair of a batch on AColumns x ARows, judged by the colour rule
// alone: what the map lays out does not depend on the search.
std::vector<TPairRecord> Unsearched(int AColumns, int ARows, const std::vector<TPair>& APairs)
{
    std::vector<TPairRecord> records;
    for (const TPair& pair : APairs) {
        TPairRecord record;
        record.Start = pair.Start;
        record.End = pair.End;
        // Each knight's move changes colour, and an 8 x 8 tour has 63 moves, so its ends must
        // differ in colour: A1 to H8 gets SameColour, A1 to H7 gets Unsolved. On a board with an
        // odd number of squares the rule turns round, but a pair that breaks it still gets
        // SameColour. Other fields keep their defaults.
        record.Outcome = ColoursAllowTour(AColumns, ARows, pair.Start, pair.End) ? TOutcome::Unsolved : TOutcome::SameColour;
        records.push_back(record);
    }
    return records;
}

// The batch of a board of AColumns x ARows, as the window and the batch tool
// name it.
TBatchInfo BatchOn(int AColumns, int ARows, int AQuadrant, int ABudget)
{
    // A square board is given by Size alone. A rectangle has Size 0 and carries its columns and
    // rows in the last two fields, so 9 x 6 whole at budget 100 becomes {0, 0, 100, 9, 6}.
    // Quadrant 0 stands for the whole board.
    if (AColumns == ARows)
        return {AColumns, AQuadrant, ABudget};
    return {0, AQuadrant, ABudget, AColumns, ARows};
}

// Draws the map without scaling, one pixel to a map unit, so that a rectangle from CellRect or a
// legend swatch can be used directly as pixel coordinates of the image.
QImage MapImage(const TResultsMap& AMap)
{
    QImage image(AMap.Size(), QImage::Format_RGB32);
    QPainter painter(&image);
    AMap.Paint(painter);
    return image;
}

QStringList LegendTexts(const TResultsMap& AMap)
{
    QStringList texts;
    for (const TResultsMap::TLegendEntry& entry : AMap.Legend())
        texts << entry.Text;
    return texts;
}

// The 0 for a missing text is a fully transparent value, while QColor::rgb and the pixels of an
// RGB32 image have an opaque alpha. A lookup that fails can therefore never equal a painted colour
// by chance, not even black.
QRgb LegendColour(const TResultsMap& AMap, const QString& AText)
{
    for (const TResultsMap::TLegendEntry& entry : AMap.Legend())
        if (entry.Text == AText)
            return entry.Colour.rgb();
    return 0;
}

// Gives the legend text that belongs to a verdict of the complete search. An empty string means
// the record has none of the three verdicts, and the caller then takes its colour from the record
// itself.
QString VerdictText(const TPairRecord& ARecord)
{
    if (ARecord.Verdict == TPairVerdict::Complete)
        return QStringLiteral("Found by the complete search");
    if (ARecord.Verdict == TPairVerdict::NoTour)
        return QStringLiteral("No tour exists");
    if (ARecord.Verdict == TPairVerdict::Undecided)
        return QStringLiteral("Undecided");
    return {};
}

}  // namespace

// Qt Test runs each private slot as a test and calls it once per row where a slot of the same name
// ending in _data exists. Tests of colours and verdict texts run the real search. Tests of layout
// and of the map window mostly use Unsearched records, which cost no search time even for the
// 65536 pairs of a 16 x 16 board.
class TMapTest : public QObject {
    Q_OBJECT

private slots:
    // Every pair of a proving batch in the colour of its verdict, and the legend
    // lists only the colours the map shows.
    void provingBatchColours_data()
    {
        // A text in neither list is left open: the row with the search cut short says nothing
        // about "No tour exists", because ten nodes may be enough to settle some pairs. The
        // remaining rows pass 0 as the node limit and expect no undecided pair.
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<qlonglong>("nodeLimit");
        QTest::addColumn<QStringList>("verdicts");  // in the legend
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("6 x 6: every open pair found")
            << 6 << 6 << 0LL << QStringList{QStringLiteral("Found by the complete search")}
            << QStringList{QStringLiteral("Not solved"), QStringLiteral("No tour exists"), QStringLiteral("Undecided"),
                           QStringLiteral("Not run (batch stopped)")};
        // With 25 squares the legend words the colour rule differently, so "Same colour, not
        // searched" must be absent here. The test asks for the other wording itself on every board
        // with an odd number of squares.
        QTest::newRow("5 x 5: many without a tour")
            << 5 << 5 << 0LL << QStringList{QStringLiteral("Found by the complete search"), QStringLiteral("No tour exists")}
            << QStringList{QStringLiteral("Not solved"), QStringLiteral("Undecided"), QStringLiteral("Same colour, not searched")};
        QTest::newRow("5 x 5 with the search cut short")
            << 5 << 5 << 10LL << QStringList{QStringLiteral("Undecided")}
            << QStringList{QStringLiteral("Not solved"), QStringLiteral("Found by the complete search")};
        QTest::newRow("5 x 3: no tour at all")
            << 5 << 3 << 0LL << QStringList{QStringLiteral("No tour exists")}
            << QStringList{QStringLiteral("Not solved"), QStringLiteral("Found by the complete search"),
                           QStringLiteral("Undecided"), QStringLiteral("Same colour, not searched")};
        QTest::newRow("6 x 4: an even board's quadrants")
            << 6 << 4 << 0LL
            << QStringList{QStringLiteral("Found by the complete search"), QStringLiteral("No tour exists"),
                           QStringLiteral("Same colour, not searched")}
            << QStringList{QStringLiteral("Not solved"), QStringLiteral("Undecided")};
    }
    void provingBatchColours()
    {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(qlonglong, nodeLimit);
        QFETCH(QStringList, verdicts);
        QFETCH(QStringList, absent);
        const std::vector<TPairRecord> records = BoardRecords(columns, rows, 100, true, nodeLimit);
        // Every start is paired with every end, including pairs that the colour rule excludes and
        // those that end where they start: 6 x 6 gives 36 * 36 = 1296 records and 5 x 3 gives 15 *
        // 15 = 225.
        QCOMPARE(records.size(), std::size_t(columns * rows * columns * rows));
        const TResultsMap map(records, BatchOn(columns, rows, 0, 100));
        const QImage image = MapImage(map);
        const QStringList legend = LegendTexts(map);
        for (const QString& text : verdicts)
            QVERIFY2(legend.contains(text), qPrintable(text));
        for (const QString& text : absent)
            QVERIFY2(!legend.contains(text), qPrintable(text));
        // A tour of 25 squares has 24 moves, so it starts and ends on the same colour, and both
        // ends must be of the colour that has 13 squares. Being of the same colour is then no
        // reason to skip a pair, hence the separate legend text.
        if (columns * rows % 2 != 0)
            QVERIFY(legend.contains(QStringLiteral("Ruled out by the colour rule, not searched")));

        int decided = 0;
        for (const TPairRecord& record : records) {
            // The centre of a cell is read so that its edges and the gaps between cells cannot
            // affect the colour.
            const QRgb shown = image.pixel(map.CellRect(record.Start, record.End).center());
            const QString verdict = VerdictText(record);
            if (!verdict.isEmpty()) {
                ++decided;
                // A verdict does not replace the outcome: the record stays Unsolved even when the
                // complete search found a tour. The map therefore has to let the verdict choose
                // the colour, or such a pair would look unsolved.
                QCOMPARE(record.Outcome, TOutcome::Unsolved);
                QCOMPARE(shown, LegendColour(map, verdict));
                QVERIFY(shown != LegendColour(map, QStringLiteral("Not solved")));
            } else {
                QCOMPARE(shown, TResultsMap::Colour(record).rgb());
            }
        }
        // Without this the loop could pass on records that carry no verdict, having compared only
        // the plain outcome colours.
        QVERIFY(decided > 0);
        // Each legend line stands for a colour of its own.
        std::map<QRgb, QString> seen;
        // The swatch painted in the picture must match the colour the entry reports. The map is
        // keyed by colour, so emplace fails on the second entry that uses a colour already seen,
        // and the message names that entry.
        for (const TResultsMap::TLegendEntry& entry : map.Legend()) {
            QCOMPARE(image.pixel(entry.Swatch.center()), entry.Colour.rgb());
            QVERIFY2(seen.emplace(entry.Colour.rgb(), entry.Text).second, qPrintable(entry.Text));
        }
    }

    void provingRecordsDescribeTheirVerdicts()
    {
        const std::vector<TPairRecord> records = BoardRecords(5, 5, 100, true);
        int checked = 0;
        for (const TPairRecord& record : records) {
            // A record has a node count when the complete search worked on its pair. Pairs settled
            // without it are skipped, as their descriptions are worded differently.
            if (!record.Nodes)
                continue;
            const QString pair = QString::fromLatin1(CellName(record.Start.X, record.Start.Y) + " to "
                                                     + CellName(record.End.X, record.End.Y));
            // Two texts are enough because no node limit is passed, so none of these pairs ends
            // undecided. Anything that is not Complete is expected to read as a proof that no tour
            // exists.
            const QString expected = record.Verdict == TPairVerdict::Complete
                                         ? QStringLiteral("%1: found by the complete search in %2 nodes")
                                         : QStringLiteral("%1: no tour exists (proved in %2 nodes)");
            QCOMPARE(TResultsMap::Describe(record), expected.arg(pair).arg(*record.Nodes));
            ++checked;
        }
        // Pins how many pairs of the 5 x 5 board reach the complete search at budget 100. It also
        // keeps the loop from passing with nothing checked. A change to the budget or to the
        // search that runs first can shift this number.
        QCOMPARE(checked, 76);
    }

    // One small board of C x R end squares per start square that ran, as the
    // start squares lie; the batch named in the title and in the picture.
    void everyBoardHasItsMap_data()
    {
        // The starts column is the number of small boards the map must show. A whole board has one
        // per square, 9 * 6 = 54. A quadrant has a quarter of them: 3 * 2 = 6 on 6 x 4, 2 * 5 = 10
        // on 4 x 10.
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("quadrant");
        QTest::addColumn<int>("starts");
        QTest::addColumn<QString>("heading");
        QTest::newRow("5 x 5 whole") << 5 << 5 << 0 << 25 << QStringLiteral("The whole 5 x 5 board, budget 100");
        QTest::newRow("8 x 8 quadrant 2") << 8 << 8 << 2 << 16 << QStringLiteral("Quadrant 2 of the 8 x 8 board, budget 100");
        QTest::newRow("10 x 10 quadrant 4") << 10 << 10 << 4 << 25 << QStringLiteral("Quadrant 4 of the 10 x 10 board, budget 100");
        QTest::newRow("16 x 16 whole") << 16 << 16 << 0 << 256 << QStringLiteral("The whole 16 x 16 board, budget 100");
        QTest::newRow("6 x 4 quadrant 1") << 6 << 4 << 1 << 6 << QStringLiteral("Quadrant 1 of the 6 x 4 board, budget 100");
        QTest::newRow("6 x 4 quadrant 4") << 6 << 4 << 4 << 6 << QStringLiteral("Quadrant 4 of the 6 x 4 board, budget 100");
        QTest::newRow("4 x 10 quadrant 2") << 4 << 10 << 2 << 10 << QStringLiteral("Quadrant 2 of the 4 x 10 board, budget 100");
        QTest::newRow("5 x 3 whole") << 5 << 3 << 0 << 15 << QStringLiteral("The whole 5 x 3 board, budget 100");
        QTest::newRow("9 x 6 whole") << 9 << 6 << 0 << 54 << QStringLiteral("The whole 9 x 6 board, budget 100");
        QTest::newRow("3 x 16 whole") << 3 << 16 << 0 << 48 << QStringLiteral("The whole 3 x 16 board, budget 100");
    }
    void everyBoardHasItsMap()
    {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(int, quadrant);
        QFETCH(int, starts);
        QFETCH(QString, heading);
        // Quadrant 0 collects every batch of the board. A numbered quadrant is wrapped in a list
        // of one batch so that the same loop serves both cases.
        std::vector<TPair> pairs;
        for (const std::vector<TPair>& batch : quadrant > 0
                                                   ? std::vector<std::vector<TPair>>{QuadrantPairs(columns, rows, quadrant)}
                                                   : BoardBatches(columns, rows))
            pairs.insert(pairs.end(), batch.begin(), batch.end());
        const std::vector<TPairRecord> records = Unsearched(columns, rows, pairs);
        const TResultsMap map(records, BatchOn(columns, rows, quadrant, 100));
        QCOMPARE(map.Heading(), heading);
        // Read off the records alone, the map knows the board and the batch too.
        QCOMPARE(TResultsMap(records).Heading(), heading.left(heading.indexOf(QStringLiteral(", budget"))));
        // The budget is not recoverable from the records, which is why the heading above is
        // compared only up to ", budget". Size is 0 for a rectangle, so code that needs the
        // dimensions must ask BoardColumns and BoardRows, which answer for squares and rectangles
        // alike.
        const TBatchInfo read = TResultsMap::BatchOf(records);
        QCOMPARE(read.Size, columns == rows ? columns : 0);
        QCOMPARE(read.BoardColumns(), columns);
        QCOMPARE(read.BoardRows(), rows);
        QCOMPARE(read.Quadrant, quadrant);

        std::vector<QRect> blocks;
        for (const TPairRecord& record : records) {
            const QRect cell = map.CellRect(record.Start, record.End);
            QVERIFY(!cell.isEmpty());
            QCOMPARE(cell.size(), QSize(TResultsMap::CellSide(), TResultsMap::CellSide()));
            // Each start has exactly one record that ends on A1, so collecting those cells gives
            // the top left cell of every small board, and their number is the number of starts.
            if (record.End == TPoint{0, 0})
                blocks.push_back(cell);
            // RecordAt has to undo CellRect: the centre of a pair's cell must lead back to that
            // same pair. The pointer is tested before it is read.
            const TPairRecord* hit = map.RecordAt(QRectF(cell).center());
            QVERIFY(hit && hit->Start == record.Start && hit->End == record.End);
        }
        QCOMPARE(int(blocks.size()), starts);
        // The last end square lies C - 1 cells right of and R - 1 below the first.
        const QRect first = map.CellRect(records.front().Start, {0, 0});
        const QRect last = map.CellRect(records.front().Start, {columns - 1, rows - 1});
        // Neighbouring cells are CellSide + 1 apart, which leaves a gap one unit wide. On 5 x 3
        // the last cell lies 4 steps right and 2 steps down from the first.
        QCOMPARE(last.topLeft() - first.topLeft(), QPoint(columns - 1, rows - 1) * (TResultsMap::CellSide() + 1));
        // One past the last column or row must give an empty rectangle. The neighbour checks below
        // depend on this to notice where the starts end.
        QVERIFY(map.CellRect(records.front().Start, {columns, 0}).isEmpty());
        QVERIFY(map.CellRect(records.front().Start, {0, rows}).isEmpty());
        for (const QRect& block : blocks)
            QVERIFY(QRect(QPoint(0, 0), map.Size()).contains(block));
        // A start square's right neighbour has its small board to the right, in
        // line, clear of this one's last column and of its label; the one below
        // it below, clear of its last row.
        QFont labelFont(QString::fromLatin1(PictureFace));
        // The label is measured with the picture's own face at the map's smallest text height. The
        // size is set in pixels so that the width comes out in the same units as the cell
        // rectangles.
        labelFont.setPixelSize(TResultsMap::SmallestTextHeight);
        const QFontMetrics label(labelFont);
        int neighbours = 0;
        for (const TPairRecord& record : records) {
            // One record per start is enough, so the others are passed over and each small board
            // is compared with its neighbours once.
            if (record.End != TPoint{0, 0})
                continue;
            const TPoint start = record.Start;
            const QRect corner = map.CellRect(start, {0, 0});
            // An empty rectangle means that no start lies to the right, either at the edge of the
            // board or at the edge of the quadrant that ran.
            if (const QRect right = map.CellRect({start.X + 1, start.Y}, {0, 0}); !right.isEmpty()) {
                QCOMPARE(right.top(), corner.top());
                // QRect::right is the last column inside the rectangle, so right() + 1 is the
                // first one outside. If the last cell ends at 50, the neighbour must begin at 52
                // or later, leaving column 51 free.
                QVERIFY(right.left() > map.CellRect(start, {columns - 1, 0}).right() + 1);
                const QString name = QStringLiteral("From ") + QString::fromLatin1(CellName(start));
                // The label can be wider than the small board under it, most likely on narrow
                // boards such as 3 x 16, so the spacing has to allow for both widths.
                QVERIFY2(right.left() > corner.left() + label.horizontalAdvance(name), qPrintable(name));
                ++neighbours;
            }
            if (const QRect below = map.CellRect({start.X, start.Y + 1}, {0, 0}); !below.isEmpty()) {
                QCOMPARE(below.left(), corner.left());
                QVERIFY(below.top() > map.CellRect(start, {0, rows - 1}).bottom() + 1);
                ++neighbours;
            }
        }
        QVERIFY(neighbours > 0);

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("map.svg"));
        QString error;
        QVERIFY2(SaveResultsMap(map, file, error), qPrintable(error));
        QFile svg(file);
        QVERIFY(svg.open(QIODevice::ReadOnly));
        // Text is stored in the SVG as text, so the heading and labels can be found by a plain
        // byte search. The label of the far corner, I6 on 9 x 6, is demanded only for a whole
        // board, since a quadrant need not contain that start.
        const QByteArray document = svg.readAll();
        QVERIFY(document.contains(heading.toUtf8()));
        QVERIFY(document.contains(QStringLiteral("From %1").arg(QString::fromLatin1(CellName(columns - 1, rows - 1))).toUtf8())
                || quadrant > 0);
    }

    // The map window opens with end squares of at least 6 pixels, scrolls where
    // the map is larger than the window, and zooms with the keys and the wheel.
    void mapWindowScrollsAndZooms()
    {
        TResultsMapWindow window(nullptr);
        window.SetRecords(Unsearched(16, 16, BoardPairs(16)), {16, 0, 100});
        QCOMPARE(window.windowTitle(), QStringLiteral("Results map: The whole 16 x 16 board, budget 100"));
        window.resize(window.sizeHint());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TResultsMapView* view = window.View;
        // This map is too large to fit at a readable size, so the view falls back to its lower
        // limit, where an end square is exactly MinimumSquare pixels wide. The scroll bars then
        // need a range in both directions.
        QCOMPARE(view->Scale() * TResultsMap::CellSide(), qreal(TResultsMapView::MinimumSquare));
        QVERIFY(window.Scroll->horizontalScrollBar()->maximum() > 0);
        QVERIFY(window.Scroll->verticalScrollBar()->maximum() > 0);

        const qreal opened = view->Scale();
        // One step multiplies the scale by 1.25, taking a square from 6 to 7.5 pixels, and the
        // widget grows with it, rounded up to whole pixels. One step back gives 6 again. A further
        // step would give 4.8, so the scale must stay where it is.
        QTest::keyClick(&window, Qt::Key_Plus, Qt::ControlModifier);
        QVERIFY(view->IsZoomed());
        QCOMPARE(view->Scale(), opened * 1.25);
        QCOMPARE(view->size(), QSize(qCeil(view->Map().Size().width() * view->Scale()),
                                     qCeil(view->Map().Size().height() * view->Scale())));
        QTest::keyClick(&window, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(view->Scale(), opened);
        QTest::keyClick(&window, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(view->Scale(), opened);  // never below six pixels a square

        // The wheel zooms about the pointer: what was under it stays there.
        const QPoint pointer = window.Scroll->viewport()->rect().center() + QPoint(40, -30);
        // The view's position inside the viewport is negative once scrolled, so subtracting it
        // turns a viewport point into view coordinates. The inverse transform then gives the map
        // point under the pointer, which does not depend on the zoom.
        const QPoint atView = pointer - view->pos();
        const QPointF under = view->MapToWidget().inverted().map(QPointF(atView));
        // An angle delta of 120 is one notch of an ordinary wheel, away from the user, and Ctrl
        // makes it a zoom.
        QWheelEvent up(atView, view->mapToGlobal(atView), {}, {0, 120}, Qt::NoButton, Qt::ControlModifier,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &up);
        QCOMPARE(view->Scale(), opened * 1.25);
        // Both the transform and the view's position have changed by now, so each is read again.
        // Scroll positions are whole pixels, which is why the two axes together may be off by up
        // to 2.
        const QPointF stays = view->MapToWidget().map(under) + QPointF(view->pos());
        QVERIFY2((stays - QPointF(pointer)).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1, %2").arg(stays.x()).arg(stays.y())));
        const QPoint middle = view->rect().center();
        // Without Ctrl the map leaves the wheel to the scroll area, which scrolls.
        const int scrolled = window.Scroll->verticalScrollBar()->value();
        QWheelEvent down(middle, view->mapToGlobal(middle), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &down);
        QVERIFY(!down.isAccepted());
        QCOMPARE(view->Scale(), opened * 1.25);
        // The same event goes to the viewport, where the scroll area handles it. The bar's value
        // was read beforehand, so any movement downwards counts.
        QApplication::sendEvent(window.Scroll->viewport(), &down);
        QVERIFY(window.Scroll->verticalScrollBar()->value() > scrolled);

        QTest::keyClick(&window, Qt::Key_0, Qt::ControlModifier);
        QVERIFY(!view->IsZoomed());
        // Dropping the zoom fits the map to the window again, and that may take another pass of
        // the event loop. QTRY_COMPARE keeps processing events until the scale is back or its time
        // runs out.
        QTRY_COMPARE(view->Scale(), opened);
    }

    // The window of a rectangle's map names its board; hovering an end square
    // tells of its pair, a double-click hands that pair on.
    void mapWindowFindsThePairsOfARectangle()
    {
        TResultsMapWindow window(nullptr);
        const std::vector<TPairRecord> records = Unsearched(9, 6, BoardPairs(9, 6));
        window.SetRecords(records, {0, 0, 100, 9, 6});
        QCOMPARE(window.windowTitle(), QStringLiteral("Results map: The whole 9 x 6 board, budget 100"));
        window.resize(window.sizeHint());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TResultsMapView* view = window.View;
        std::vector<TPair> chosen;
        // Takes the place of whatever the window would do with a chosen pair and notes it instead,
        // so that the order and number of double-clicks can be checked.
        view->OnPairChosen = [&](const TPairRecord& ARecord) { chosen.push_back({ARecord.Start, ARecord.End}); };
        // I6 to A1, the far corners; B1 to I5; and A6 to H1, each seen at its cell.
        for (const TPair& pair : {TPair{{8, 5}, {0, 0}}, TPair{{1, 0}, {8, 4}}, TPair{{0, 5}, {7, 0}}}) {
            // Goes from the pair to its cell in map units and from there to a widget pixel,
            // through the transform that the view reports for its current scale.
            const QPoint at = view->MapToWidget().map(QRectF(view->Map().CellRect(pair.Start, pair.End)).center()).toPoint();
            // Sending the help event directly avoids waiting for the hover delay. The colon in the
            // expected start closes the name of the end square, so A1 cannot pass for A10 or
            // later.
            QHelpEvent help(QEvent::ToolTip, at, view->mapToGlobal(at));
            QApplication::sendEvent(view, &help);
            const QString expected = QString::fromLatin1(CellName(pair.Start) + " to " + CellName(pair.End));
            QVERIFY2(QToolTip::text().startsWith(expected + QLatin1Char(':')), qPrintable(QToolTip::text()));
            QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, at);
            QVERIFY(!chosen.empty());
            QCOMPARE(chosen.back(), pair);
        }
        // Three double-clicks must give three calls. A pair reported twice would slip past the
        // comparison of the last entry above.
        QCOMPARE(chosen.size(), std::size_t(3));
    }

    // A map that fits the screen opens where its smallest text is as high as the
    // window's and is drawn to fit its window; zoomed in, it scrolls.
    void smallMapFitsItsWindow()
    {
        TResultsMapWindow window(nullptr);
        window.SetRecords(Unsearched(8, 8, QuadrantPairs(8, 1)), {8, 1, 100});
        window.resize(window.sizeHint());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TResultsMapView* view = window.View;
        // QFontInfo reports the size of the font really in use, even if it was requested in
        // points. If that is one and a half times the map's smallest text, the map should open at
        // 1.5, and it never opens below 1. The small tolerance covers window sizes in whole
        // pixels.
        const qreal readable = std::max(1.0, qreal(QFontInfo(window.font()).pixelSize()) / TResultsMap::SmallestTextHeight);
        QVERIFY2(qAbs(view->Scale() - readable) < 0.02, qPrintable(QString::number(view->Scale())));
        QCOMPARE(window.Scroll->horizontalScrollBar()->maximum(), 0);
        // Nobody has zoomed yet, so the scale must follow the window as it grows. Zooming in then
        // fixes the scale regardless of the window, and the reset hands it back to the fit, which
        // removes the scroll range again.
        window.resize(window.width() * 2, window.height() * 2);
        QVERIFY(view->Scale() > 1.5);
        for (int i = 0; i < 6; ++i)
            window.ZoomInAction->trigger();
        QVERIFY(window.Scroll->horizontalScrollBar()->maximum() > 0);
        window.ZoomResetAction->trigger();
        QTRY_COMPARE(window.Scroll->horizontalScrollBar()->maximum(), 0);
    }

    // The window's map of its last batch names it: a whole board after "Find all
    // on board", a quadrant after "Find all in quadrant".
    void windowMapNamesTheBatch()
    {
        Tf form(6);
        // Replaces the message box with nothing, because a modal box would wait for a click that
        // never comes.
        form.Model.ShowMessage = [](const QString&) {};
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(form.FindBoardBtn, Qt::LeftButton);
        form.Results->ResultsMapAction->trigger();
        TResultsMapWindow* window = form.Results->MapWindow();
        QVERIFY(window);
        // All 36 starts with all 36 ends, 1296 records, although the board's batches ran one by
        // one.
        QCOMPARE(window->View->Map().Records().size(), std::size_t(36 * 36));
        QCOMPARE(window->windowTitle(), QStringLiteral("Results map: The whole 6 x 6 board, budget 100"));
        // The map window stays open and must switch to the new batch by itself. Budgets differ
        // between the two commands, 100 for the board and 1000 for the quadrant. A quadrant of 6 x
        // 6 has 9 starts, so 9 * 36 = 324 records remain.
        QTest::mouseClick(form.RadioItems[1], Qt::LeftButton);
        QTest::mouseClick(form.FindAllBtn, Qt::LeftButton);
        QCOMPARE(window->View->Map().Heading(), QStringLiteral("Quadrant 1 of the 6 x 6 board, budget 1000"));
        QCOMPARE(window->View->Map().Records().size(), std::size_t(9 * 36));
        form.close();
    }
};

// Supplies main with a QApplication and runs the slots. The class has Q_OBJECT inside a .cpp file,
// so the generated moc code must be included after it.
QTEST_MAIN(TMapTest)
#include "map_test.moc"
