// The heat map of the tour counts from one start square: its colour scale, its
// short figures and tips, its legend and where its cells lie, on Qt's offscreen
// platform.
#include "count_map.h"
#include "picture_file.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr TExactCount TwoTo64 = TExactCount{1} << 64;

// Counts drawn as a board, row 1 first, one word a square: "S" the start, "."
// none, or the figure.
TEndCounts CountsOf(int AColumns, const std::vector<std::string>& ARows)
{
    TEndCounts counts(AColumns, static_cast<int>(ARows.size()), {});
    for (int row = 0; row < counts.Rows; ++row) {
        std::istringstream words(ARows[static_cast<std::size_t>(row)]);
        std::string word;
        for (int col = 0; col < AColumns && words >> word; ++col) {
            if (word == "S")
                counts.Start = {col, row};
            TExactCount tours = 0;
            for (const char digit : word)
                if (digit >= '0' && digit <= '9')
                    tours = tours * 10 + static_cast<TExactCount>(digit - '0');
            counts.At({col, row}) = tours;
        }
    }
    return counts;
}

// The tours of 5 x 5 from A1, as the counters give them.
TEndCounts FiveFromCorner()
{
    return CountsOf(5, {"S  .  14 .  60",
                        ".  16 .  14 .",
                        "14 .  16 .  14",
                        ".  14 .  12 .",
                        "60 .  14 .  56"});
}

// 4 x 5 from A1: ends of the other colour without a tour, and the same colour.
TEndCounts FourByFiveFromCorner()
{
    return CountsOf(4, {"S  .  .  12",
                        "3  .  .  .",
                        ".  .  .  2",
                        "1  .  .  .",
                        ".  .  .  12"});
}

// The relative luminance of sRGB, 0 for black to 1 for white.
double Luminance(const QColor& AColour)
{
    const auto linear = [](int AChannel) {
        const double c = AChannel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(AColour.red()) + 0.7152 * linear(AColour.green()) + 0.0722 * linear(AColour.blue());
}

double Contrast(const QColor& A, const QColor& B)
{
    const double a = Luminance(A), b = Luminance(B);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

double Distance(const QColor& A, const QColor& B)
{
    return std::hypot(A.red() - B.red(), A.green() - B.green(), A.blue() - B.blue());
}

// The texts that APaint draws on ASize pixels, as an SVG picture holds them.
QStringList SvgTexts(QSize ASize, const std::function<void(QPainter&)>& APaint)
{
    const QString svg = QString::fromUtf8(EncodePicture(TPictureFormat::Svg, ASize, APaint));
    QStringList texts;
    const QRegularExpression text(QStringLiteral(">([^<]*)</text>"));
    for (auto match = text.globalMatch(svg); match.hasNext();)
        texts << match.next().captured(1);
    return texts;
}

}  // namespace

class TCountMapTest : public QObject {
    Q_OBJECT

private slots:
    // More tours, more heat: the ramp darkens steadily from the least count
    // (heat 0) to the most (heat 1), past what 64 bits hold.
    void moreToursMoreHeat()
    {
        const TExactCount most = TwoTo64 << 36;
        const THeatScale scale(1, most);
        const std::vector<TExactCount> counts{1, 2, 3, 10, 1000, 1000000, 1000000000000, TwoTo64, most};
        QCOMPARE(scale.Heat(1), 0.0);
        QCOMPARE(scale.Heat(most), 1.0);
        for (std::size_t i = 1; i < counts.size(); ++i) {
            QVERIFY2(scale.Heat(counts[i]) > scale.Heat(counts[i - 1]), qPrintable(QString::number(i)));
            QVERIFY2(Luminance(scale.Colour(counts[i])) < Luminance(scale.Colour(counts[i - 1])),
                     qPrintable(QString::number(i)));
        }
        // The scale spans the map's own counts above 0.
        const TEndCounts counts5 = FiveFromCorner();
        const THeatScale own(counts5);
        QCOMPARE(ExactCountText(own.Least()), std::string("12"));
        QCOMPARE(ExactCountText(own.Most()), std::string("60"));
        QCOMPARE(CountColour(counts5, {3, 3}), THeatScale::RampColour(0));  // D4, 12 tours
        QCOMPARE(CountColour(counts5, {4, 0}), THeatScale::RampColour(1));  // E1, 60 tours
        QVERIFY(Luminance(CountColour(counts5, {2, 2})) < Luminance(CountColour(counts5, {2, 0})));  // C3 16, C1 14
        // Equal counts are all the hottest.
        QCOMPARE(THeatScale(5, 5).Heat(5), 1.0);
    }

    // No tour and the start square stand apart from every heat, and from each
    // other; figures on any of them read well.
    void neutralSquaresStandApart()
    {
        const TEndCounts counts = FourByFiveFromCorner();
        QCOMPARE(CountColour(counts, {0, 0}), StartSquareColour);
        QCOMPARE(CountColour(counts, {1, 0}), NoTourColour);  // of the other colour, without a tour
        QCOMPARE(CountColour(counts, {2, 0}), NoTourColour);  // of the same colour
        QVERIFY(Distance(NoTourColour, StartSquareColour) > 100);
        std::vector<QColor> colours{NoTourColour, StartSquareColour};
        for (int i = 0; i <= 1000; ++i) {
            const QColor heat = THeatScale::RampColour(i / 1000.0);
            QVERIFY2(Distance(heat, NoTourColour) > 40, qPrintable(heat.name()));
            QVERIFY2(Distance(heat, StartSquareColour) > 40, qPrintable(heat.name()));
            colours.push_back(heat);
        }
        for (const QColor& colour : colours)
            QVERIFY2(Contrast(TextColourOn(colour), colour) >= 4.5, qPrintable(colour.name()));
    }

    void shortFigures_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("figure");
        const auto row = [](const char* ADigits, const char* AFigure) {
            QTest::newRow(ADigits) << QString::fromLatin1(ADigits) << QString::fromLatin1(AFigure);
        };
        row("0", "0");
        row("304", "304");
        row("1728", "1,728");
        row("9999", "9,999");
        row("10000", "10.0k");
        row("12345", "12.3k");
        row("99949", "99.9k");
        row("99950", "100k");
        row("999499", "999k");
        row("999500", "1.00M");
        row("4560000", "4.56M");
        row("999499999", "999M");
        row("999500000", "1.0e9");
        row("61000000000", "6.1e10");
        row("165575218320", "1.7e11");
        row("18446744073709551615", "1.8e19");
        row("18446744073709551616", "1.8e19");
        row("99999999999999999999", "1.0e20");
        row("340282366920938463463374607431768211455", "3.4e38");
    }
    // A figure that fits a cell, for every count up to 128 bits; the exact
    // figure in groups of three.
    void shortFigures()
    {
        QFETCH(QString, digits);
        QFETCH(QString, figure);
        TExactCount tours = 0;
        for (const QChar digit : digits)
            tours = tours * 10 + static_cast<TExactCount>(digit.digitValue());
        QCOMPARE(ShortCount(tours), figure);
        QVERIFY(figure.size() <= 6);
        QString grouped = GroupedCount(tours);
        QCOMPARE(grouped.remove(QLatin1Char(',')), digits);
        QVERIFY(!GroupedCount(tours).startsWith(QLatin1Char(',')));
        QCOMPARE(GroupedCount(TwoTo64), QStringLiteral("18,446,744,073,709,551,616"));
    }

    void tips_data()
    {
        QTest::addColumn<bool>("even");  // the 4 x 5 board, else 5 x 5
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("tip");
        QTest::newRow("start") << false << 0 << 0 << QStringLiteral("A1: the start square");
        QTest::newRow("tours") << false << 4 << 0 << QStringLiteral("E1: 60 tours from A1");
        QTest::newRow("colour rule, odd") << false << 1 << 0 << QStringLiteral("B1: no tour from A1 (colour rule)");
        QTest::newRow("same colour") << true << 2 << 0 << QStringLiteral("C1: no tour from A1 (same colour)");
        QTest::newRow("none found") << true << 1 << 0 << QStringLiteral("B1: no tour from A1");
        QTest::newRow("one tour") << true << 0 << 3 << QStringLiteral("A4: 1 tour from A1");
        QTest::newRow("off the board") << true << 4 << 0 << QString();
    }
    void tips()
    {
        QFETCH(bool, even);
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(QString, tip);
        const TCountMap map(even ? FourByFiveFromCorner() : FiveFromCorner());
        QCOMPARE(map.Tip({col, row}), tip);
        TEndCounts huge = FiveFromCorner();
        huge.At({2, 4}) = TwoTo64;
        QCOMPARE(CountTip(huge, {2, 4}), QStringLiteral("C5: 18,446,744,073,709,551,616 tours from A1"));
    }

    // The legend shows the ramp's ends as the short figures of the least and
    // the most count, and the two neutral swatches; without a tour, no ramp.
    void legendNamesTheExtremes()
    {
        const QSize size(CountLegendWidth, CountLegendHeight);
        TEndCounts counts = FiveFromCorner();
        const auto legend = [&] {
            return SvgTexts(size,
                            [&](QPainter& APainter) { PaintCountLegend(APainter, counts, QRect(QPoint(), size)); });
        };
        QStringList texts = legend();
        for (const char* text : {"12", "60", "No tour", "The start square, A1"})
            QVERIFY2(texts.contains(QString::fromLatin1(text)), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY(!texts.contains(QStringLiteral("14")));

        counts.At({4, 4}) = TwoTo64;
        counts.At({3, 3}) = 1;
        texts = legend();
        QVERIFY2(texts.contains(QStringLiteral("1")) && texts.contains(QStringLiteral("1.8e19")),
                 qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY(!texts.contains(QStringLiteral("60")));

        for (TExactCount& tours : counts.Tours)
            tours = 0;
        texts = legend();
        QVERIFY(texts.contains(QStringLiteral("No end square has a tour")));
        QVERIFY(!texts.contains(QStringLiteral("0")));
    }

    // The picture: the title with the exact total, every cell where CellRect
    // puts it in its colour, A1 at the top left, the figures in the cells.
    void pictureShowsEveryCell()
    {
        TEndCounts counts = FiveFromCorner();
        counts.At({2, 4}) = TwoTo64;  // C5
        const TCountMap map(counts);
        const QStringList texts = SvgTexts(map.Size(), [&](QPainter& APainter) { map.Paint(APainter); });
        for (const char* text : {"Tours from A1 on the 5 x 5 board", "18,446,744,073,709,551,906 tours in all", "E1",
                                 "C5", "60", "56", "1.8e19"})
            QVERIFY2(texts.contains(QString::fromLatin1(text)), qPrintable(texts.join(QLatin1Char('|'))));

        QImage image(map.Size(), QImage::Format_RGB32);
        {
            QPainter painter(&image);
            map.Paint(painter);
        }
        const QRect a1 = map.CellRect({0, 0});
        const QRect e5 = map.CellRect({4, 4});
        QVERIFY(a1.left() < e5.left() && a1.top() < e5.top());
        for (int row = 0; row < counts.Rows; ++row)
            for (int col = 0; col < counts.Columns; ++col) {
                const QRect cell = map.CellRect({col, row});
                QVERIFY(QRect(QPoint(), map.Size()).contains(cell));
                QCOMPARE(image.pixelColor(cell.left() + 1, cell.bottom() - 1), CountColour(counts, {col, row}));
            }
    }

    // Every square of every shape is found again at its cell's centre and
    // corners; a point off the board is no square.
    void endAtFindsTheCell_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::newRow("3 x 3") << 3 << 3;
        QTest::newRow("16 x 3") << 16 << 3;
        QTest::newRow("3 x 16") << 3 << 16;
        QTest::newRow("4 x 5") << 4 << 5;
        QTest::newRow("16 x 16") << 16 << 16;
    }
    void endAtFindsTheCell()
    {
        QFETCH(int, columns);
        QFETCH(int, rows);
        const TCountMap map(TEndCounts(columns, rows, {columns - 1, 0}));
        QRect board;
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < columns; ++col) {
                const TPoint square{col, row};
                const QRect cell = map.CellRect(square);
                QCOMPARE(cell.size(), QSize(TCountMap::CellSide, TCountMap::CellSide));
                for (const QPointF& point : {QPointF(cell.center()), QPointF(cell.topLeft()),
                                             QPointF(cell.bottomRight()) + QPointF(0.5, 0.5)})
                    QCOMPARE(map.EndAt(point), std::optional<TPoint>(square));
                board |= cell;
            }
        QVERIFY(QRect(QPoint(), map.Size()).contains(board));
        QCOMPARE(map.CellRect({0, 0}).topLeft(), board.topLeft());
        QCOMPARE(map.CellRect({columns - 1, rows - 1}).bottomRight(), board.bottomRight());
        for (const QPointF& outside : {QPointF(board.left() - 1, board.center().y()),
                                       QPointF(board.center().x(), board.bottom() + 2), QPointF(0, 0),
                                       QPointF(board.right() + 2, board.top())})
            QCOMPARE(map.EndAt(outside), std::optional<TPoint>());
        for (const TPoint off : {TPoint{-1, 0}, TPoint{columns, 0}, TPoint{0, rows}})
            QVERIFY(map.CellRect(off).isEmpty());
    }
};

QTEST_MAIN(TCountMapTest)
#include "count_map_test.moc"
