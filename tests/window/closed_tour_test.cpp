// "Closed tour" in the "Single tour" box: the start square's closed tour
// through "Find 1 tour", its log, its refusals and its stops.
#include "U_Quorvane.h"
#include "window_fixture.h"
#include "board_controls.h"
#include "board_view.h"
#include "tour_jobs.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The log that the jobs write, line by line.
class TLogHost : public TTourHost {
public:
    QStringList Lines;
    void AppendMemo(std::string_view ALine) override { Lines << QString::fromUtf8(ALine.data(), static_cast<qsizetype>(ALine.size())); }
};

bool KnightStep(TPoint A, TPoint B)
{
    const int dx = std::abs(A.X - B.X);
    const int dy = std::abs(A.Y - B.Y);
    return (dx == 1 && dy == 2) || (dx == 2 && dy == 1);
}

// The knight's neighbours of AStart on the ASize x ASize board, in the order of
// KnightMoves.
QStringList Neighbours(int ASize, TPoint AStart)
{
    QStringList ends;
    for (const TPoint& move : KnightMoves) {
        const TPoint end{AStart.X + move.X, AStart.Y + move.Y};
        if (end.X >= 0 && end.X < ASize && end.Y >= 0 && end.Y < ASize)
            ends << QString::fromStdString(CellName(end));
    }
    return ends;
}

QStringList MemoLines(const Tf& AForm)
{
    return AForm.Memo1->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Runs AAction at the first pump of whatever command the test starts next.
void AtFirstPump(const std::function<void()>& AAction)
{
    QTimer::singleShot(0, qApp, AAction);
}

}  // namespace

class TClosedTourTest : public QObject, public TWindowFixture {
    Q_OBJECT

    // Checks "Closed tour" and clicks "Find 1 tour" from AStart at full speed.
    void FindClosed(const QString& AStart)
    {
        if (!F->ClosedBox->isChecked())
            QTest::mouseClick(F->ClosedBox, Qt::LeftButton);
        QVERIFY(F->ClosedBox->isChecked());
        FindOne(AStart, F->EndEdt->text(), true);
    }

private slots:
    void cleanup() { Close(); }

    // The tour on the board is closed and every square is on it once; the log
    // holds each pair's lines as the jobs write them, numbered through, and the
    // line that says what the tour is.
    void findsAClosedTour_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("budget");  // the item of the budget choice
        QTest::newRow("6 x 6 from A1") << 6 << QStringLiteral("A1") << 1;
        QTest::newRow("8 x 8 from A1") << 8 << QStringLiteral("A1") << 0;
        QTest::newRow("8 x 8 from C4") << 8 << QStringLiteral("C4") << 0;
    }
    void findsAClosedTour()
    {
        QFETCH(int, size);
        QFETCH(QString, start);
        QFETCH(int, budget);
        Open(size);
        F->RadioItems[budget]->click();
        FindClosed(start);
        QVERIFY2(Boxes.isEmpty(), qPrintable(Boxes.join(QLatin1Char('|'))));

        const std::vector<TPoint> tour = F->Model.Records().back().Tour;
        QCOMPARE(static_cast<int>(tour.size()), size * size);
        QCOMPARE(QString::fromStdString(CellName(tour.front())), start);
        std::set<std::pair<int, int>> squares;
        for (std::size_t i = 0; i < tour.size(); ++i) {
            const TPoint square = tour[i];
            QVERIFY(square.X >= 0 && square.X < size && square.Y >= 0 && square.Y < size);
            squares.insert({square.X, square.Y});
            QCOMPARE(F->Model.Board.ShownText(square.X, square.Y), std::to_string(i + 1));
            if (i > 0)
                QVERIFY2(KnightStep(tour[i - 1], square), qPrintable(QString::number(i + 1)));
        }
        QCOMPARE(static_cast<int>(squares.size()), size * size);
        QVERIFY(KnightStep(tour.back(), tour.front()));
        QVERIFY(F->BoardView->ClosedPath());

        // The same pairs, run by the jobs on a board of their own.
        TBoard board(size);
        board.MaxMoves = F->Model.Board.MaxMoves;
        TLogHost host;
        TTourJobs jobs(board, host);
        int startCol = 0, startRow = 0;
        QVERIFY(F->Model.ParseCell(start, startCol, startRow));
        QVERIFY(jobs.FindClosedTour(startCol, startRow));
        QCOMPARE(MemoLines(*F), host.Lines);

        // One line a pair, in the order of KnightMoves, then what the tour is.
        const QStringList lines = host.Lines;
        QVERIFY(lines.size() >= 2);
        const QStringList ends = Neighbours(size, {startCol, startRow});
        int pair = 0;
        for (const QString& line : lines.mid(0, lines.size() - 1)) {
            if (line.startsWith(QLatin1Char(' ')))
                continue;  // a solved pair's note
            QVERIFY2(line.startsWith(QStringLiteral("#%1: From %2 to %3 ").arg(pair + 1).arg(start, ends.value(pair))),
                     qPrintable(line));
            ++pair;
        }
        QVERIFY(lines[lines.size() - 2].contains(QStringLiteral(" Solved in ")));
        QVERIFY2(lines.last().startsWith(QStringLiteral("valid closed tour from %1 to %2; symmetries: ")
                                             .arg(start, QString::fromStdString(CellName(tour.back())))),
                 qPrintable(lines.last()));
        QVERIFY(lines.last().endsWith(QStringLiteral("magic")));
    }

    // A board of odd side has an odd count of squares and so no closed tour:
    // refused at once, nothing searched, the log untouched.
    void anOddBoardIsRefusedAtOnce()
    {
        Open(7);
        const QString log = F->Memo1->toPlainText();
        FindClosed(QStringLiteral("A1"));
        QCOMPARE(Boxes, QStringList{QStringLiteral("A 7 x 7 board has no closed tour: its squares' count is odd")});
        QCOMPARE(F->Memo1->toPlainText(), log);
        QCOMPARE(F->Model.Jobs.TotalTries, std::int64_t{0});
        QVERIFY(F->Model.Records().empty());
        QVERIFY(!F->Model.IsRunning());
    }

    // With the box unchecked "Find 1 tour" is the pair's search, before a
    // closed tour and after one, and the closed tour's last step is gone.
    void uncheckedTheBoxLeavesTheSingleTour()
    {
        Open();
        QVERIFY(!F->ClosedBox->isChecked());
        QVERIFY(F->EndEdt->isEnabled());
        FindOne(QStringLiteral("A1"), QStringLiteral("H7"), true);
        const QStringList single{QStringLiteral("#1: From A1 to H7 Solved in 63 move attempts")};
        QCOMPARE(MemoLines(*F), single);
        QVERIFY(!F->BoardView->ClosedPath());

        FindClosed(QStringLiteral("A1"));
        QVERIFY(!F->EndEdt->isEnabled());
        QVERIFY(F->BoardView->ClosedPath());
        QTest::mouseClick(F->ClosedBox, Qt::LeftButton);
        QVERIFY(F->EndEdt->isEnabled());
        FindOne(QStringLiteral("A1"), QStringLiteral("H7"), true);
        QVERIFY(!F->BoardView->ClosedPath());
        QCOMPARE(MemoLines(*F).size(), 1);
        QVERIFY2(MemoLines(*F).first().endsWith(QStringLiteral(": From A1 to H7 Solved in 63 move attempts")),
                 qPrintable(MemoLines(*F).first()));
        QVERIFY(Boxes.isEmpty());
    }

    // The box lies inside "Single tour" and clear of its other controls, which
    // stay where the design puts them.
    void theBoxFitsTheDesign()
    {
        Open();
        QCOMPARE(F->ClosedBox->parentWidget(), F->GroupBox1);
        QVERIFY(F->ClosedBox->isVisible());
        QVERIFY(QRect(QPoint(0, 0), F->GroupBox1->size()).contains(F->ClosedBox->geometry()));
        for (QWidget* other : std::initializer_list<QWidget*>{F->Label2, F->Label4, F->StartEdt, F->EndEdt, F->Find1Btn})
            QVERIFY2(!other->geometry().intersects(F->ClosedBox->geometry()), qPrintable(other->objectName()));
        QCOMPARE(F->StartEdt->geometry(), QRect(88, 18, 25, 21));
        QCOMPARE(F->EndEdt->geometry(), QRect(88, 50, 25, 21));
        QCOMPARE(F->Find1Btn->geometry(), QRect(32, 88, 75, 25));
        QCOMPARE(F->GroupBox1->geometry(), QRect(16, 64, 145, 121));
    }

    // Either stop button ends the whole search, as it ends a single tour: the
    // pair it stopped is the last one searched.
    void aStopEndsTheSearch_data()
    {
        QTest::addColumn<bool>("all");
        QTest::newRow("Stop current") << false;
        QTest::newRow("Stop all") << true;
    }
    void aStopEndsTheSearch()
    {
        QFETCH(bool, all);
        Open();
        const QString first = Neighbours(8, {0, 0}).first();
        F->RadioItems[2]->click();
        AtFirstPump([&] { QTest::mouseClick(all ? F->stopallBtn : F->StopBtn, Qt::LeftButton); });
        FindClosed(QStringLiteral("A1"));
        QCOMPARE(F->Model.Records().size(), std::size_t{1});
        QCOMPARE(MemoLines(*F), QStringList{QStringLiteral("#1: From A1 to %1 Stopped").arg(first)});
        QCOMPARE(Boxes.size(), 1);
        QVERIFY2(Boxes.first().startsWith(QStringLiteral("Search from A1 to %1 stopped after ").arg(first)), qPrintable(Boxes.first()));
        QVERIFY(!F->BoardView->ClosedPath());
        QVERIFY(!F->Model.IsRunning());
    }
};

QTEST_MAIN(TClosedTourTest)
#include "closed_tour_test.moc"
