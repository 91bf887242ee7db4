// The painters: the path on the board, the results map, and the pictures saved
// from them, checked on grabbed and saved images.
#include "board.h"
#include "board_painter.h"
#include "board_text.h"
#include "board_view.h"
#include "picture_file.h"
#include "results_map.h"
#include "tour_jobs.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <map>
#include <set>
#include <thread>

namespace {

// Compared with whole pixel values. QColor::rgb() gives full alpha, and so does a pixel read from
// an RGB32 image, so equality here depends on the colour alone.
const QRgb Path = PathColour.rgb();

// The conversion to one fixed format matters where whole images are compared: QImage finds images
// of different formats unequal even when their pixels look the same.
QImage Grab(TBoardView& AView)
{
    return AView.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The centre is taken from a QRectF because QRect::center() works in whole pixels. For a rectangle
// 62 wide at 0, QRect gives 30 and QRectF gives 31.
QPointF Centre(const TBoardView& AView, TPoint ACell)
{
    return QRectF(AView.CellRect(ACell.X, ACell.Y)).center();
}

// The pixel halfway between the centres of two cells: on the line joining them,
// clear of every name and number.
QRgb Midway(const QImage& AImage, const TBoardView& AView, TPoint A, TPoint B)
{
    // For a knight's step the middle falls on the border between two other cells: from (0, 0) to
    // (1, 2) it is half a cell right and one cell down, between (0, 1) and (1, 1). The floor picks
    // the pixel that contains the point.
    const QPointF middle = (Centre(AView, A) + Centre(AView, B)) / 2;
    return AImage.pixel(qFloor(middle.x()), qFloor(middle.y()));
}

// Counts exact matches only, so an edge pixel blended with the background does not count. The
// tests use it for "nothing drawn", a count of 0, and to compare two drawings of one board.
int PathPixels(const QImage& AImage)
{
    int count = 0;
    for (int y = 0; y < AImage.height(); ++y)
        for (int x = 0; x < AImage.width(); ++x)
            count += AImage.pixel(x, y) == Path;
    return count;
}

// Path-coloured pixels among the four at ADistance straight left, right, up and
// down of a cell's centre.
int PathAround(const QImage& AImage, const TBoardView& AView, TPoint ACell, int ADistance)
{
    // The result runs from 0 to 4, and the tests expect one end or the other: 4 where a mark
    // surrounds the centre at this distance, 0 where nothing does. ADistance is in image pixels,
    // so a larger cell needs larger distances.
    const QPoint centre = Centre(AView, ACell).toPoint();
    int count = 0;
    for (const QPoint& step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
        count += AImage.pixel(centre + step * ADistance) == Path;
    return count;
}

// The display cells of the worked tour from A1 to H7, move 1 first.
std::vector<TPoint> WorkedTourCells()
{
    // Inverts the board: the number shown in a cell, less one, is that cell's index in the list.
    // A1 shows 1 and goes to index 0, H7 shows 64 and goes to index 63. The numbers must be 1 to
    // 64, each once; a 0 would wrap round to an index far outside the vector.
    const TShownBoard shown = ParseShownBoard(WorkedTourA1H7);
    std::vector<TPoint> cells(DefaultBoardSize * DefaultBoardSize);
    for (int col = 0; col < DefaultBoardSize; ++col)
        for (int row = 0; row < DefaultBoardSize; ++row)
            cells[static_cast<std::size_t>(shown[col][row] - 1)] = {col, row};
    return cells;
}

// Runs a real batch on a board of its own, so the fixture's Board is untouched. The budget is set
// before the batch starts. The records are returned by value because the jobs object that holds
// them ends with this call.
std::vector<TPairRecord> QuadrantRecords(int AQuadrant, int ABudget)
{
    TBoard board;
    TTourHost host;
    TTourJobs jobs(board, host);
    board.MaxMoves = ABudget;
    jobs.FindAllInQuadrant(AQuadrant);
    return jobs.Records;
}

const TPairRecord& Find(const std::vector<TPairRecord>& ARecords, TPoint AStart, TPoint AEnd)
{
    for (const TPairRecord& record : ARecords)
        if (record.Start == AStart && record.End == AEnd)
            return record;
    throw std::logic_error("no such pair");
}

// A new QImage has undefined pixels and is not filled here, so comparing the whole image with a
// saved one relies on Paint covering all of it.
QImage MapImage(const TResultsMap& AMap)
{
    QImage image(AMap.Size(), QImage::Format_RGB32);
    QPainter painter(&image);
    AMap.Paint(painter);
    return image;
}

// Reads the middle of the pair's cell, away from its borders. The pair must be on the map, since
// CellRect is empty for one that is not.
QRgb CellColour(const QImage& AImage, const TResultsMap& AMap, TPoint AStart, TPoint AEnd)
{
    return AImage.pixel(AMap.CellRect(AStart, AEnd).center());
}

// Looks the colour up by the exact legend text, so the tests name an outcome in words and a
// changed wording throws here instead of comparing the wrong colour.
QRgb LegendColour(const TResultsMap& AMap, const QString& AText)
{
    for (const TResultsMap::TLegendEntry& entry : AMap.Legend())
        if (entry.Text == AText)
            return entry.Colour.rgb();
    throw std::logic_error("no such legend entry");
}

// Element names of an SVG document; empty when it is not well-formed XML.
std::multiset<QString> SvgElements(const QByteArray& ADocument, QStringList& ATexts)
{
    // A multiset, because the tests count how often an element name occurs as well as whether it
    // does.
    std::multiset<QString> names;
    QXmlStreamReader reader(ADocument);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement())
            names.insert(reader.name().toString());
        // Whitespace between elements is skipped and the rest trimmed, so ATexts holds bare
        // strings such as "A1" that can be matched whole. Texts are appended; the caller passes an
        // empty list.
        if (reader.isCharacters() && !reader.isWhitespace())
            ATexts << reader.text().toString().trimmed();
    }
    // An error also ends the loop above, so it has to be told apart from a proper end here. The
    // names read so far are dropped, but ATexts keeps what was added before the error.
    if (reader.hasError())
        return {};
    return names;
}

// Leaves out elements that only group or define, such as "g" and "defs", so a document with
// structure but no drawing counts 0.
int DrawingElements(const std::multiset<QString>& ANames)
{
    int count = 0;
    for (const char* name : {"path", "rect", "polyline", "polygon", "line", "circle", "ellipse", "text", "image"})
        count += static_cast<int>(ANames.count(QString::fromLatin1(name)));
    return count;
}

// A file that cannot be opened reads as empty. An empty document is an error to the XML reader, so
// SvgElements then returns no names and the caller's check fails.
QByteArray ReadAll(const QString& AFile)
{
    QFile file(AFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// The tests share one Board, and the views they build on it follow its later changes: assigning a
// new TBoard or making a move shows in the next Grab without building the view again.
class TPainterTest : public QObject {
    Q_OBJECT

    TBoard Board;

private slots:
    // Qt Test calls this before each test function and each data row, so moves, rotation and
    // reversal set by one do not reach the next.
    void init() { Board = TBoard(); }

    void pathJoinsConsecutiveSquares()
    {
        LoadPath(Board, WorkedTourA1H7);
        TBoardView view(Board, {0, 0, 513, 505}, nullptr);
        QCOMPARE(PathPixels(Grab(view)), 0);  // off at start

        view.SetShowPath(true);
        const QImage image = Grab(view);
        // 64 squares make 63 steps, so i runs from 0 to 62. A failure prints i + 1, the number of
        // the move the broken step starts from. Writing the bound as i + 1 < size() also keeps an
        // empty tour from wrapping below zero.
        const std::vector<TPoint> tour = WorkedTourCells();
        for (std::size_t i = 0; i + 1 < tour.size(); ++i)
            QVERIFY2(Midway(image, view, tour[i], tour[i + 1]) == Path, qPrintable(QString::number(i + 1)));
        // Move 1 to move 64 is no step of the path.
        QVERIFY(Midway(image, view, tour.front(), tour.back()) != Path);

        view.SetShowPath(false);
        QCOMPARE(PathPixels(Grab(view)), 0);
    }

    // A closed tour's path joins its last square to its first; an open tour has
    // no such step to draw, and "Show path" off draws none at all.
    void closedPathJoinsTheEnds()
    {
        TTourHost host;
        TTourJobs jobs(Board, host);
        // The search leaves its tour on Board, which the view below draws, and its record at the
        // back of Records. The squares are copied from that record to know where the steps should
        // be.
        QVERIFY(jobs.FindClosedTour(0, 0));
        const std::vector<TPoint> tour = jobs.Records.back().Tour;
        TBoardView view(Board, {0, 0, 513, 505}, nullptr);
        view.SetShowPath(true);
        // Grabbed before the closing step is switched on, as the base for the pixel count below.
        const QImage open = Grab(view);

        view.SetClosedPath(true);
        const QImage closed = Grab(view);
        QCOMPARE(Midway(closed, view, tour.back(), tour.front()), Path);
        for (std::size_t i = 0; i + 1 < tour.size(); ++i)
            QVERIFY2(Midway(closed, view, tour[i], tour[i + 1]) == Path, qPrintable(QString::number(i + 1)));
        // Closing the path may only add to it. The loop above has checked that the 63 ordinary
        // steps are still there, and the larger count shows that something was drawn besides them.
        QVERIFY(PathPixels(closed) > PathPixels(open));

        view.SetShowPath(false);
        QCOMPARE(PathPixels(Grab(view)), 0);

        // The board is emptied first, since it still holds the closed tour. The view keeps its
        // reference and shows the new content.
        Board = TBoard();
        LoadPath(Board, WorkedTourA1H7);
        view.SetShowPath(true);
        view.SetClosedPath(false);
        const QImage workedOpen = Grab(view);
        // The worked tour ends at (0, 0) and (7, 6), which are 7 columns and 6 rows apart and so
        // no knight's move. The closed setting must then change nothing at all, hence the
        // comparison of whole images.
        view.SetClosedPath(true);
        QVERIFY(Grab(view) == workedOpen);
    }

    // The path follows the search as it stands: a move taken back takes its
    // step with it; a turned search is drawn in the cells the user sees, on a
    // rectangle the search's board turned into the user's.
    void pathFollowsTheLiveBoard_data()
    {
        QTest::addColumn<int>("columns");  // of the search's board
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("rotation");
        QTest::addColumn<QPoint>("first");   // squares in search orientation
        QTest::addColumn<QPoint>("second");
        QTest::addColumn<QPoint>("third");
        QTest::addColumn<QPoint>("firstCell");  // where they are shown
        QTest::addColumn<QPoint>("secondCell");
        QTest::addColumn<QPoint>("thirdCell");
        // The three squares form two knight's steps, (0, 0) to (1, 2) to (3, 3). With no turn, the
        // cells shown are the squares themselves.
        QTest::newRow("none") << 8 << 8 << 0 << QPoint(0, 0) << QPoint(1, 2) << QPoint(3, 3)
                              << QPoint(0, 0) << QPoint(1, 2) << QPoint(3, 3);
        // One turn shows square (x, y) at (y, columns - 1 - x): on 8 columns (1, 2) goes to (2, 7
        // - 1) = (2, 6).
        QTest::newRow("one turn") << 8 << 8 << 1 << QPoint(0, 0) << QPoint(1, 2) << QPoint(3, 3)
                                  << QPoint(0, 7) << QPoint(2, 6) << QPoint(3, 4);
        // Two turns show (x, y) at (columns - 1 - x, rows - 1 - y): (1, 2) goes to (6, 5).
        QTest::newRow("two turns") << 8 << 8 << 2 << QPoint(0, 0) << QPoint(1, 2) << QPoint(3, 3)
                                   << QPoint(7, 7) << QPoint(6, 5) << QPoint(4, 4);
        // Three turns show (x, y) at (rows - 1 - y, x): (1, 2) goes to (7 - 2, 1) = (5, 1).
        QTest::newRow("three turns") << 8 << 8 << 3 << QPoint(0, 0) << QPoint(1, 2) << QPoint(3, 3)
                                     << QPoint(7, 0) << QPoint(5, 1) << QPoint(4, 3);
        // Searched on 4 x 7, shown on 7 x 4 for an odd turn.
        QTest::newRow("4 x 7, none") << 4 << 7 << 0 << QPoint(0, 0) << QPoint(1, 2) << QPoint(3, 3)
                                     << QPoint(0, 0) << QPoint(1, 2) << QPoint(3, 3);
        // The same rule with the search board's 4 columns: (3, 3) goes to (3, 4 - 1 - 3) = (3, 0).
        // Using the 7 rows instead would give (3, 3), a mistake the square board cannot show.
        QTest::newRow("4 x 7, one turn") << 4 << 7 << 1 << QPoint(0, 0) << QPoint(1, 2) << QPoint(3, 3)
                                         << QPoint(0, 3) << QPoint(2, 2) << QPoint(3, 0);
        QTest::newRow("4 x 7, two turns") << 4 << 7 << 2 << QPoint(0, 0) << QPoint(1, 2) << QPoint(3, 3)
                                          << QPoint(3, 6) << QPoint(2, 4) << QPoint(0, 3);
        // Here the 7 rows count: (0, 0) goes to (7 - 1 - 0, 0) = (6, 0), a column that exists only
        // on the turned 7 x 4 board.
        QTest::newRow("4 x 7, three turns") << 4 << 7 << 3 << QPoint(0, 0) << QPoint(1, 2) << QPoint(3, 3)
                                            << QPoint(6, 0) << QPoint(4, 1) << QPoint(3, 3);
    }
    void pathFollowsTheLiveBoard()
    {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(int, rotation);
        QFETCH(QPoint, first);
        QFETCH(QPoint, second);
        QFETCH(QPoint, third);
        QFETCH(QPoint, firstCell);
        QFETCH(QPoint, secondCell);
        QFETCH(QPoint, thirdCell);
        const TPoint a{firstCell.x(), firstCell.y()}, b{secondCell.x(), secondCell.y()}, c{thirdCell.x(), thirdCell.y()};
        Board = TBoard(columns, rows);
        Board.Rotation = rotation;
        TBoardView view(Board, {0, 0, 513, 505}, nullptr);
        // The view exists before the first move is made, so what it draws below comes from the
        // board as it is at each Grab. The moves are given in search squares and the pixels are
        // checked in shown cells.
        view.SetShowPath(true);
        for (const QPoint& square : {first, second, third})
            Board.MakeMove(square.x(), square.y());
        // The numbers are where the path says they are.
        QCOMPARE(Board.ShownText(c.X, c.Y), std::string_view("3"));

        QImage image = Grab(view);
        QCOMPARE(Midway(image, view, a, b), Path);
        QCOMPARE(Midway(image, view, b, c), Path);
        // Without a turn the squares and the cells are the same, and this pixel is on the path, so
        // the check makes sense only for a turned board.
        if (rotation != 0)  // the unturned squares stay clear
            QVERIFY(Midway(image, view, {first.x(), first.y()}, {second.x(), second.y()}) != Path);

        // Takes back move 3 only: the step from b to c must vanish while the one from a to b
        // stays.
        Board.UndoMove();
        image = Grab(view);
        QCOMPARE(Midway(image, view, a, b), Path);
        QVERIFY(Midway(image, view, b, c) != Path);

        // Two more undos empty the board of its three moves. The count of 0 covers the end marks
        // as well as the lines.
        Board.UndoMove();
        Board.UndoMove();
        QCOMPARE(PathPixels(Grab(view)), 0);
    }

    // A disc on the square that shows 1, a ring on the one that shows 64,
    // whichever way the search ran.
    void pathEndsAreMarked_data()
    {
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<QPoint>("disc");
        QTest::addColumn<QPoint>("ring");
        QTest::newRow("plain") << false << QPoint(0, 0) << QPoint(7, 6);
        // In the reversed row the end marks change places: H7, cell (7, 6), shows 1 and gets the
        // disc, and A1 gets the ring.
        QTest::newRow("reversed") << true << QPoint(7, 6) << QPoint(0, 0);
    }
    void pathEndsAreMarked()
    {
        QFETCH(bool, reversed);
        QFETCH(QPoint, disc);
        QFETCH(QPoint, ring);
        // Set before the tour is loaded, so the board is already in its final orientation when the
        // moves go in. The ShownText check below confirms which cell shows 1 before any pixel is
        // read.
        Board.Reversed = reversed;
        LoadPath(Board, WorkedTourA1H7);
        QCOMPARE(Board.ShownText(disc.x(), disc.y()), std::string_view("1"));
        TBoardView view(Board, {0, 0, 513, 505}, nullptr);
        view.SetShowPath(true);
        const QImage image = Grab(view);
        const TPoint discCell{disc.x(), disc.y()}, ringCell{ring.x(), ring.y()}, middle{3, 3};
        // Two distances tell the marks apart. The disc is filled, so it is coloured at 9 pixels
        // and over by 15; the ring is hollow, so it is clear at 9 and coloured at 15.
        QCOMPARE(PathAround(image, view, discCell, 9), 4);
        QCOMPARE(PathAround(image, view, discCell, 15), 0);
        QCOMPARE(PathAround(image, view, ringCell, 15), 4);
        QCOMPARE(PathAround(image, view, ringCell, 9), 0);
        // Path lines run through D4 too, but a knight's step leaves the centre at a slant: 9
        // pixels to the side it is already 4.5 up or down. The straight samples miss it, so a
        // count of 4 elsewhere comes from a mark.
        QCOMPARE(PathAround(image, view, middle, 9), 0);
        QCOMPARE(PathAround(image, view, middle, 15), 0);
    }

    // The painter keeps the names and numbers it has laid out, by font: a board
    // painted after boards of other sizes and scales is painted as it is alone.
    void textsDoNotDependOnWhatWasPaintedBefore()
    {
        LoadPath(Board, WorkedTourA1H7);
        // Paints the board straight into an image without a view, so that the cell size and the
        // text scale can be chosen freely. Each call uses a new style and painter; only what the
        // painter itself keeps can carry over between calls.
        const auto paint = [&](int ACellSize, qreal AScale) {
            TBoardStyle style;
            style.Font = QFont(QString::fromLatin1(PictureFace));
            const int side = BoardSide(ACellSize, Board.BoardSize);
            style.Size = {side, side};
            style.TextScale = AScale;
            QImage image(side, side, QImage::Format_RGB32);
            QPainter painter(&image);
            PaintBoard(painter, Board, style);
            return image;
        };
        // Each size alone on a thread of its own, as the first thing it paints.
        const auto alone = [&](int ACellSize, qreal AScale) {
            // The thread gives a clean start as long as the painter keeps its texts per thread. It
            // is joined before the return, so the image it writes through the reference is
            // complete and still alive.
            QImage image;
            std::thread([&] { image = paint(ACellSize, AScale); }).join();
            return image;
        };
        const QImage first = alone(62, 1.0);
        const QImage larger = alone(93, 1.5);
        const QImage smaller = alone(20, 0.3);
        // The first round compares each size right after a different one. The loop at its end then
        // paints 30 sizes, cells of 63 to 92 at scales of about 1.02 to 1.48, so the second round
        // asks for the same three sizes after many others.
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(paint(62, 1.0), first);
            QCOMPARE(paint(93, 1.5), larger);
            QCOMPARE(paint(20, 0.3), smaller);
            // A board grown a pixel at a time, through more fonts than are kept.
            for (int cell = 63; cell < 93; ++cell)
                paint(cell, cell / 62.0);
        }
        // The larger texts are taller: more of the cell at move 1 is black.
        const auto ink = [](const QImage& AImage, QRect ACell) {
            // Counts pixels darker than grey 96, so faint edge pixels of the letters are left out.
            int count = 0;
            for (int y = ACell.top(); y <= ACell.bottom(); ++y)
                for (int x = ACell.left(); x <= ACell.right(); ++x)
                    count += qGray(AImage.pixel(x, y)) < 96;
            return count;
        };
        // Text 1.5 times as high and as wide covers about 1.5 x 1.5 = 2.25 times the area, so a
        // factor of 2 is passed only when the text really grew; text left at its old size would
        // give about 1.
        QVERIFY(ink(larger, BoardCellRect(BoardSide(93, 8), 8, 0, 0)) > 2 * ink(first, BoardCellRect(507, 8, 0, 0)));
    }

    // A rectangle's pictures are the board on screen, in its size: here the
    // 5 x 6 tour from D1 to C1, which the ladder finds turned once, shown on
    // the 6 x 5 board it was found on.
    void rectanglePicturesAreTheBoardOnScreen()
    {
        TBoard user(5, 6);
        TTourHost host;
        TTourJobs jobs(user, host);
        user.MaxMoves = 100;
        // From (3, 0), D1, to (2, 0), C1, on 5 columns and 6 rows. The budget of 100 is set first
        // because the outcome, and with it the rung checked next, depends on it.
        QVERIFY(jobs.FindSingleTour(3, 0, 2, 0));
        QCOMPARE(jobs.Records.back().Attempt, TAttempt::Rotated90);
        const std::vector<TPoint> tour = jobs.Records.back().Tour;
        QCOMPARE(tour.size(), std::size_t(30));
        // Rebuilds the search's own board, 6 x 5 and turned once, from the tour in the user's
        // squares. RotatePoint takes each square back to search orientation: D1 (3, 0) must land
        // on (5, 3), which one turn shows at (3, 6 - 1 - 5) = (3, 0).
        Board = TBoard(6, 5);
        Board.Rotation = 1;
        for (const TPoint& square : tour) {
            const TPoint turned = RotatePoint(1, 5, 6, square.X, square.Y);
            Board.MakeMove(turned.X, turned.Y);
        }
        // Proves the turn went the right way: the last of the 30 squares, as the user names it,
        // shows 30.
        QCOMPARE(Board.ShownText(tour.back().X, tour.back().Y), std::string_view("30"));
        TBoardView view(Board, {0, 0, 513, 505}, nullptr);
        view.SetShowPath(true);
        // 423 by 507 pixels, upright like the user's 5 x 6 board and not like the 6 x 5 board
        // searched.
        QCOMPARE(view.Extent(), QSize(84 * 5 + 3, 84 * 6 + 3));
        const QImage screen = Grab(view);
        for (std::size_t i = 0; i + 1 < tour.size(); ++i)
            QVERIFY2(Midway(screen, view, tour[i], tour[i + 1]) == Path, qPrintable(QString::number(i + 1)));
        // The disc and the ring grow with the cell: 84 pixels here.
        QCOMPARE(PathAround(screen, view, tour.front(), 12), 4);
        // The distances of the 8 x 8 test, 9 and 15, grow by a third to 12 and 20: clear inside
        // the ring, coloured on it.
        QCOMPARE(PathAround(screen, view, tour.back(), 12), 0);
        QCOMPARE(PathAround(screen, view, tour.back(), 20), 4);

        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("board.png"));
        QString error;
        QVERIFY2(SaveBoardPicture(Board, view.Style(), png, error), qPrintable(error));
        // PNG loses nothing, so the file can be held to the screen pixel for pixel. Both sides are
        // in RGB32 for the comparison.
        QCOMPARE(QImage(png).convertToFormat(QImage::Format_RGB32), screen);

        const QString svg = dir.filePath(QStringLiteral("board.svg"));
        QVERIFY2(SaveBoardPicture(Board, view.Style(), svg, error), qPrintable(error));
        QSvgRenderer renderer(ReadAll(svg));
        QVERIFY(renderer.isValid());
        // The view box starts at 0, 0 and has the board's size in pixels, so drawing it into an
        // image of that size keeps the scale at 1 and the view's cell positions can be used on the
        // result.
        QCOMPARE(renderer.viewBox(), QRect(QPoint(0, 0), view.Extent()));
        QImage image(view.Extent(), QImage::Format_RGB32);
        // A new image has undefined pixels, and an SVG need not paint its whole area. White gives
        // the unpainted parts a known colour.
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        for (std::size_t i = 0; i + 1 < tour.size(); ++i)
            QCOMPARE(Midway(image, view, tour[i], tour[i + 1]), Path);
    }

    // The picture saved is the board on screen, pixel for pixel, with its path.
    void savedPngIsTheBoardOnScreen()
    {
        LoadPath(Board, WorkedTourA1H7);
        TBoardView view(Board, {0, 0, 513, 505}, nullptr);
        view.SetShowPath(true);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("board.png"));
        QString error;
        QVERIFY2(SaveBoardPicture(Board, view.Style(), file, error), qPrintable(error));
        QVERIFY(error.isEmpty());
        const QImage saved(file);
        // An image that could not be loaded has the invalid format. Checking this first separates
        // a missing or broken file from one with wrong pixels.
        QCOMPARE(saved.format() == QImage::Format_Invalid, false);
        QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), Grab(view));
        // The folder holds the picture alone, so saving left no working file beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("board.png")});
    }

    void boardSvgIsXmlWithTheDrawing()
    {
        LoadPath(Board, WorkedTourA1H7);
        TBoardView view(Board, {0, 0, 513, 505}, nullptr);
        view.SetShowPath(true);
        QTemporaryDir dir;
        // The suffix is in capitals, so this also checks that the format is chosen without regard
        // to case.
        const QString file = dir.filePath(QStringLiteral("board.SVG"));
        QString error;
        QVERIFY2(SaveBoardPicture(Board, view.Style(), file, error), qPrintable(error));
        const QByteArray document = ReadAll(file);
        QStringList texts;
        const std::multiset<QString> names = SvgElements(document, texts);
        QVERIFY2(names.count(QStringLiteral("svg")) == 1, document.left(200).constData());
        QVERIFY(DrawingElements(names) >= 64);
        // The list is searched for whole strings, so "1" is not satisfied by "A1" or "16". Names
        // and numbers must therefore be in the file as text of their own, not as outlines.
        for (const char* text : {"A1", "H8", "1", "26", "64"})
            QVERIFY2(texts.contains(QString::fromLatin1(text)), text);
        // QColor::name() gives the colour as "#rrggbb" in lower case, the spelling looked for in
        // the raw document.
        QVERIFY2(document.contains(PathColour.name().toLatin1()), "the path's colour is in the drawing");

        // Drawn back, the picture shows the path where the screen shows it.
        QSvgRenderer renderer(document);
        QVERIFY(renderer.isValid());
        QCOMPARE(renderer.viewBox(), QRect(QPoint(0, 0), view.size()));
        QImage image(view.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        const std::vector<TPoint> tour = WorkedTourCells();
        for (std::size_t i = 0; i + 1 < tour.size(); ++i)
            QCOMPARE(Midway(image, view, tour[i], tour[i + 1]), Path);
    }

    // B1 to C7 is not solved at budget 100; A1 to H7 is solved at once; the
    // legend names the colour of each.
    void mapColoursByOutcomeAndRung()
    {
        const std::vector<TPairRecord> records = QuadrantRecords(1, 100);
        // 16 start squares times 64 end squares: same-colour pairs and the start square itself
        // have records too.
        QCOMPARE(records.size(), std::size_t(1024));
        const TResultsMap map(records);
        const QImage image = MapImage(map);
        const TPoint b1{1, 0}, c7{2, 6}, a1{0, 0}, h7{7, 6}, a3{0, 2};
        // The record is checked before the pixel, so a change in what the search can solve shows
        // up here and not as a wrong colour.
        QCOMPARE(Find(records, b1, c7).Outcome, TOutcome::Unsolved);
        QCOMPARE(CellColour(image, map, b1, c7), LegendColour(map, QStringLiteral("Not solved")));
        QCOMPARE(Find(records, a1, h7).Attempt, TAttempt::Plain);
        QCOMPARE(CellColour(image, map, a1, h7), LegendColour(map, QStringLiteral("Solved, plain")));
        QCOMPARE(CellColour(image, map, a1, a3), LegendColour(map, QStringLiteral("Same colour, not searched")));
        QCOMPARE(CellColour(image, map, a1, a1), LegendColour(map, QStringLiteral("The start square")));

        // Every pair in the colour of its outcome and rung; each rung that found
        // a tour in this batch shows, each in a colour of its own.
        std::map<QRgb, QString> names;
        for (const TResultsMap::TLegendEntry& entry : map.Legend()) {
            QCOMPARE(image.pixel(entry.Swatch.center()), entry.Colour.rgb());
            // emplace reports false for a colour already in the map, so two legend entries sharing
            // one colour fail, with the second entry's text as the message.
            QVERIFY2(names.emplace(entry.Colour.rgb(), entry.Text).second, qPrintable(entry.Text));
        }
        std::set<TAttempt> rungs;
        for (const TPairRecord& record : records) {
            QCOMPARE(CellColour(image, map, record.Start, record.End), TResultsMap::Colour(record).rgb());
            if (record.Outcome == TOutcome::Solved) {
                rungs.insert(record.Attempt);
                const std::string_view rung = AttemptName(record.Attempt);
                // The text expected is the rung's name with spaces for hyphens, so the plain rung
                // gives "Solved, plain". Indexing adds an empty text for a colour the legend
                // lacks, which then fails the comparison.
                QCOMPARE(names[TResultsMap::Colour(record).rgb()],
                         QStringLiteral("Solved, ") + QString::fromLatin1(rung.data(), qsizetype(rung.size())).replace(QLatin1Char('-'), QLatin1Char(' ')));
            }
        }
        // At least three rungs must have solved something; with fewer, the check on separate
        // colours would say little.
        QVERIFY(rungs.size() > 2);
    }

    // The small boards lie as their start squares do: a quadrant's 16 in four
    // rows of four, the whole board's 64 in eight rows of eight.
    void mapPlacesStartSquaresAsOnTheBoard()
    {
        // The four quadrants are joined into one list of 4 x 1024 = 4096 records, which is 64
        // starts times 64 ends.
        std::vector<TPairRecord> all;
        for (int quadrant = 1; quadrant <= 4; ++quadrant) {
            const std::vector<TPairRecord> records = QuadrantRecords(quadrant, 100);
            all.insert(all.end(), records.begin(), records.end());
        }
        QCOMPARE(all.size(), std::size_t(4096));
        const TResultsMap map(all);
        const TResultsMap quadrant(QuadrantRecords(4, 100));
        // E5, F5 and E6 are start squares in both maps, so the same checks hold for the whole
        // board and for quadrant 4 alone: F5 lies right of E5 in the same row, E6 below it in the
        // same column.
        for (const TResultsMap* shown : {&map, &quadrant}) {
            const QRect e5 = shown->CellRect({4, 4}, {0, 0});
            const QRect f5 = shown->CellRect({5, 4}, {0, 0});
            const QRect e6 = shown->CellRect({4, 5}, {0, 0});
            QVERIFY(!e5.isEmpty() && !f5.isEmpty() && !e6.isEmpty());
            QVERIFY(f5.left() > e5.right() && f5.top() == e5.top());
            QVERIFY(e6.top() > e5.bottom() && e6.left() == e5.left());
        }
        QVERIFY(!map.CellRect({0, 0}, {7, 7}).isEmpty());
        // A1 is not a start square of quadrant 4, so its pair has a cell on the full map and an
        // empty rectangle on this one.
        QVERIFY(quadrant.CellRect({0, 0}, {7, 7}).isEmpty());
        QVERIFY(map.Size().width() > quadrant.Size().width());
        // The hit test finds each pair in its own cell.
        for (const TPairRecord& record : all) {
            const TPairRecord* hit = map.RecordAt(QRectF(map.CellRect(record.Start, record.End)).center());
            QVERIFY(hit && hit->Start == record.Start && hit->End == record.End);
        }
        // A point near the corner lies in the margin, where no pair is; the answer is a null
        // pointer that callers have to expect.
        QVERIFY(map.RecordAt(QPointF(1, 1)) == nullptr);
    }

    void mapOfAStoppedBatchShowsWhatRan()
    {
        std::vector<TPairRecord> records = QuadrantRecords(1, 100);
        records.resize(100);  // A1's 64 pairs and B1's first 36, up to B1 to D5
        const TResultsMap map(records);
        const QImage image = MapImage(map);
        // End squares run along the rows, so B1's 36 records are four full rows, 32 pairs, and
        // then A5 to D5. D5, (3, 4), is the last that ran and E5, (4, 4), the first that did not.
        QVERIFY(!map.CellRect({1, 0}, {3, 4}).isEmpty());
        QVERIFY(map.CellRect({1, 0}, {4, 4}).isEmpty());
        QVERIFY(map.RecordAt(QRectF(map.CellRect({1, 0}, {3, 4})).center()) != nullptr);
        const QRect b1ToA1 = map.CellRect({1, 0}, {0, 0});
        // CellRect is empty for a pair that did not run, so the place of B1 to E5 is worked out
        // from B1 to A1: four cells right and four down, each step a cell's width plus one pixel.
        const QPoint b1ToE5 = b1ToA1.center() + QPoint(4, 4) * (b1ToA1.width() + 1);
        QVERIFY(map.RecordAt(b1ToE5) == nullptr);
        QCOMPARE(image.pixel(b1ToE5), LegendColour(map, QStringLiteral("Not run (batch stopped)")));
        // The batch stopped before C1 was a start square, so not even its first pair has a cell.
        QVERIFY(map.CellRect({2, 0}, {0, 0}).isEmpty());
    }

    void mapDescribesEachPair()
    {
        const std::vector<TPairRecord> records = QuadrantRecords(1, 100);
        const TPairRecord& unsolved = Find(records, {1, 0}, {2, 6});
        // The number of attempts is taken from the record, so the test fixes the wording and not
        // the cost of the search.
        QCOMPARE(TResultsMap::Describe(unsolved),
                 QStringLiteral("B1 to C7: not solved after %1 move attempts").arg(unsolved.TotalTries));
        // 63 attempts are the fewest possible for 64 squares, the start being given: no move was
        // taken back. Plain solved it without help from another rung, so the total is 63 as well.
        QCOMPARE(TResultsMap::Describe(Find(records, {0, 0}, {7, 6})),
                 QStringLiteral("A1 to H7: solved plain in 63 move attempts (63 in all)"));
        QCOMPARE(TResultsMap::Describe(Find(records, {0, 0}, {2, 0})), QStringLiteral("A1 to C1: same colour, not searched"));
        for (const TPairRecord& record : records)
            if (record.Outcome == TOutcome::Solved && record.Attempt == TAttempt::Rotated90Reversed) {
                QVERIFY(TResultsMap::Describe(record).contains(QStringLiteral(": solved rotated 90 reversed in %1 move attempts (%2 in all)")
                                                                   .arg(record.Tries)
                                                                   .arg(record.TotalTries)));
                // The total also holds the attempts spent on earlier rungs that failed, so for
                // this rung it must be larger than the rung's own count.
                QVERIFY(record.TotalTries > record.Tries);
            }
    }

    void mapSvgIsXmlWithTheDrawing()
    {
        const std::vector<TPairRecord> records = QuadrantRecords(1, 100);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("map.svg"));
        QString error;
        QVERIFY2(SaveResultsMap(records, file, error), qPrintable(error));
        const QByteArray document = ReadAll(file);
        QStringList texts;
        const std::multiset<QString> names = SvgElements(document, texts);
        QCOMPARE(names.count(QStringLiteral("svg")), std::size_t(1));
        // At least one drawing element for each of the 1024 pairs.
        QVERIFY(DrawingElements(names) >= 1024);
        QVERIFY(texts.contains(QStringLiteral("From B1")));
        QVERIFY(texts.contains(QStringLiteral("Not solved")));

        const TResultsMap map(records);
        QSvgRenderer renderer(document);
        QCOMPARE(renderer.viewBox(), QRect(QPoint(0, 0), map.Size()));
        QImage image(map.Size(), QImage::Format_RGB32);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        QCOMPARE(CellColour(image, map, {1, 0}, {2, 6}), LegendColour(map, QStringLiteral("Not solved")));
        QCOMPARE(CellColour(image, map, {0, 0}, {7, 6}), LegendColour(map, QStringLiteral("Solved, plain")));

        const QString png = dir.filePath(QStringLiteral("map.png"));
        QVERIFY2(SaveResultsMap(records, png, error), qPrintable(error));
        // The PNG must equal the map painted directly, which also needs two paintings of the same
        // records to agree in every pixel.
        QCOMPARE(QImage(png).convertToFormat(QImage::Format_RGB32), MapImage(map));
    }

    // A picture that cannot be written says why, names the file and leaves
    // nothing behind, in the folder or beside it.
    void failedSaveLeavesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        // An empty reason means the wording is left open, as it may come from the system; the test
        // then asks only that some reason is given.
        QTest::newRow("png in a missing folder") << QStringLiteral("missing/board.png") << QString();
        QTest::newRow("svg in a missing folder") << QStringLiteral("missing/board.svg") << QString();
        QTest::newRow("another suffix") << QStringLiteral("board.jpg") << QStringLiteral("the name must end in .png or .svg");
        QTest::newRow("no suffix") << QStringLiteral("board") << QStringLiteral("the name must end in .png or .svg");
        // The name is nothing but the suffix, with no base name before it, and is refused like a
        // name without one.
        QTest::newRow("suffix alone") << QStringLiteral(".png") << QStringLiteral("the name must end in .png or .svg");
    }
    void failedSaveLeavesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString file = dir.filePath(name);
        LoadPath(Board, WorkedTourA1H7);
        // Both ways of saving are put through the same checks, the board first and then the map,
        // with a new error text each time.
        for (int kind = 0; kind < 2; ++kind) {
            QString error;
            const bool saved = kind == 0 ? SaveBoardPicture(Board, TBoardStyle{}, file, error)
                                         : SaveResultsMap(QuadrantRecords(1, 100), file, error);
            QVERIFY(!saved);
            QVERIFY2(error.startsWith(QStringLiteral("Cannot save \"%1\": ").arg(file)), qPrintable(error));
            // Cuts off the fixed opening, file name included, to leave the reason. The check above
            // has made sure the message starts with exactly that text.
            const QString why = error.mid(QStringLiteral("Cannot save \"%1\": ").arg(file).size());
            QVERIFY2(!why.isEmpty(), qPrintable(error));
            if (!reason.isEmpty())
                QCOMPARE(why, reason);
            QVERIFY(!QFile::exists(file));
            // Lists folders and hidden entries too, so neither a leftover working file nor a newly
            // made "missing" folder would go unseen.
            QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
        }
    }
};

// Supplies main() with the application object that widgets and fonts need. The class with Q_OBJECT
// is defined in a source file, so its moc output has to be included after it.
QTEST_MAIN(TPainterTest)
#include "painter_test.moc"
