// Boards that are not square in the real window, on Qt's offscreen platform:
// what the window says of them, the ladder's turned rungs on the jobs'
// transposed board, the stops that reach it, the quadrant batch of an even by
// even board, and the boards without a tour.
#include "U_Quorvane.h"
#include "window_fixture.h"
#include "board_controls.h"
#include "board_view.h"
#include "records.h"
#include "results_actions.h"
#include "tour_check.h"
#include "tour_messages.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QtTest>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

QStringList MemoLines(const Tf& AForm)
{
    return AForm.Memo1->toPlainText().split(QLatin1Char('\n'));
}

// The lines the batch tool itself writes for AArgs.
QStringList BatchToolLines(const QStringList& AArgs)
{
    QProcess tool;
    tool.start(QStringLiteral(QUORVANE_BATCH), AArgs);
    if (!tool.waitForFinished(60000))
        return {QStringLiteral("the batch tool failed: ") + QString::fromUtf8(tool.readAllStandardError())};
    QString out = QString::fromUtf8(tool.readAllStandardOutput());
    if (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out.split(QLatin1Char('\n'));
}

QString Shape(int AColumns, int ARows)
{
    return QStringLiteral("%1x%2").arg(AColumns).arg(ARows);
}

}  // namespace

class TRectangleTest : public QObject, public TWindowFixture {
    Q_OBJECT

    // The pair of 9 x 6 that the ladder first solves turned by 90 degrees: the
    // plain and the reversed attempts fail at the budget of 100.
    const QString TurnedStart = QStringLiteral("E1");
    const QString TurnedEnd = QStringLiteral("D1");

    // Finds the turned pair with a pause per step, so that every step pumps;
    // AAtPump runs at each pump of a turned attempt.
    void FindTurned(const std::function<void()>& AAtPump)
    {
        OpenBoard(9, 6);
        F->Speedbar->setValue(F->Speedbar->maximum() - 1);
        const TBoard* turned = F->Model.Jobs.TurnedBoard();
        QVERIFY(turned);
        F->Model.OnPump = [this, turned, AAtPump] {
            if (&F->Model.Jobs.SearchedBoard() == turned)
                AAtPump();
        };
        FindOne(TurnedStart, TurnedEnd);
        F->Model.OnPump = nullptr;
    }

private slots:
    void cleanup() { Close(); }

    // A window started on a rectangle names it everywhere, offers a pair that
    // the budget solves, and has quadrants only with even columns and rows.
    void startsOnARectangle_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("ends");      // in the caption
        QTest::addColumn<QString>("asks");  // the introduction's question
        QTest::addColumn<bool>("quarters");
        QTest::addColumn<QString>("end");  // offered after A1; empty: the board's own (DefaultEnd)
        QTest::newRow("9 x 6") << 9 << 6 << 27 << "color on a 9x6 chess board?" << false << QString();
        QTest::newRow("6 x 4") << 6 << 4 << 12 << "color on a 6x4 chess board?" << true << QString();
        QTest::newRow("5 x 6") << 5 << 6 << 15 << "color on a 5x6 chess board?" << false << QString();
        QTest::newRow("7 x 5") << 7 << 5 << 17 << "other cell of that color on a 7x5 chess board?" << false
                               << QString();
        // A1 to H7 has a tour there: the pair typed stays.
        QTest::newRow("8 x 12") << 8 << 12 << 48 << "color on an 8x12 chess board?" << true << "H7";
    }
    void startsOnARectangle()
    {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(int, ends);
        QFETCH(QString, asks);
        QFETCH(bool, quarters);
        QFETCH(QString, end);
        OpenBoard(columns, rows);
        QCOMPARE(F->BoardSizeEdt->text(), QStringLiteral("%1 x %2").arg(columns).arg(rows));
        QCOMPARE(F->windowTitle(),
                 QStringLiteral("Quorvane (Sample tours from each square to all %1  valid ending squares)").arg(ends));
        QVERIFY(F->StaticText1->text().contains(QStringLiteral("on the %1 x %2 board").arg(columns).arg(rows)));
        QVERIFY2(MemoLines(*F).contains(asks), qPrintable(F->Memo1->toPlainText()));
        QCOMPARE(F->StringGrid1->isEnabled(), quarters);
        QCOMPARE(F->FindAllBtn->isEnabled(), quarters);
        QVERIFY(F->FindBoardBtn->isEnabled());
        QCOMPARE(F->StartEdt->text(), DefaultStart(columns, rows));
        QCOMPARE(F->EndEdt->text(), end.isEmpty() ? DefaultEnd(columns, rows) : end);

        // The pair offered is solved, and the squares off the board are refused.
        FindOne(F->StartEdt->text(), F->EndEdt->text(), true);
        QCOMPARE(Boxes, QStringList{});
        QVERIFY2(MemoLines(*F).first().contains(QStringLiteral(" Solved in ")), qPrintable(MemoLines(*F).first()));
        int col = 0, row = 0;
        const QString lastLetter(QChar(QLatin1Char('A').unicode() + columns - 1));
        QVERIFY(F->Model.ParseCell(lastLetter + QString::number(rows), col, row));
        QCOMPARE(QPoint(col, row), QPoint(columns - 1, rows - 1));
        const QString nextLetter(QChar(lastLetter[0].unicode() + 1));
        for (const QString& outside : {lastLetter + QString::number(rows + 1), nextLetter + QLatin1Char('1')}) {
            Boxes.clear();
            QVERIFY(!F->Model.ParseCell(outside, col, row));
            QCOMPARE(Boxes, QStringList{QStringLiteral("Location %1 is not valid, must be column 'A' to '%2'\r "
                                                       "followed by row '1' to '%3'")
                                            .arg(outside, lastLetter)
                                            .arg(rows)});
        }
    }

    // The turned rung runs on the jobs' transposed board, which the board view
    // shows while it runs; the tour found is the user's board's afterwards,
    // unturned, and the log reads as the batch tool's.
    void aTurnedRungShowsAsItRuns()
    {
        int shownTurned = 0;
        FindTurned([&] { shownTurned += &F->BoardView->ShownBoard() == F->Model.Jobs.TurnedBoard(); });
        QVERIFY(shownTurned > 10);
        QCOMPARE(Boxes, QStringList{});
        QCOMPARE(MemoLines(*F),
                 BatchToolLines({QStringLiteral("--size"), QStringLiteral("9x6"), QStringLiteral("--pair"), TurnedStart,
                                 TurnedEnd}));
        QVERIFY(F->Model.Records().back().Attempt == TAttempt::Rotated90);

        const TBoard& board = F->Model.Board;
        QCOMPARE(&F->BoardView->ShownBoard(), &board);
        QCOMPARE(board.Rotation, 0);
        QCOMPARE(board.MoveCount, 54);
        const std::vector<TPoint> tour = ShownTour(board);
        QCOMPARE(tour, F->Model.Records().back().Tour);
        QVERIFY(CheckTour(tour, TTourShape{9, 6}).Valid());
        QCOMPARE(QString::fromStdString(CellName(tour.front())), TurnedStart);
        QCOMPARE(QString::fromStdString(CellName(tour.back())), TurnedEnd);
        // "Copy tour" copies it as the board shows it.
        QTRY_VERIFY(F->Results->CopyTourAction->isEnabled());
        QApplication::clipboard()->clear();
        F->Results->CopyTourAction->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QString::fromStdString(MoveList(tour) + '\n' + BoardText(board)));
    }

    // Either stop button, pressed while a turned rung runs, stops that rung at
    // once and the ladder with it.
    void aStopReachesTheTurnedRung_data()
    {
        QTest::addColumn<bool>("all");
        QTest::newRow("Stop current") << false;
        QTest::newRow("Stop all") << true;
    }
    void aStopReachesTheTurnedRung()
    {
        QFETCH(bool, all);
        bool pressed = false;
        FindTurned([&] {
            if (pressed || F->Model.Jobs.SearchedBoard().MoveCount < 5)
                return;
            pressed = true;
            QTest::mouseClick(all ? F->stopallBtn : F->StopBtn, Qt::LeftButton);
        });
        QVERIFY(pressed);
        QCOMPARE(MemoLines(*F), QStringList{QStringLiteral("#1: From E1 to D1 Stopped")});
        QCOMPARE(Boxes.size(), 1);
        QVERIFY2(Boxes[0].startsWith(QStringLiteral("Search from E1 to D1 stopped after ")), qPrintable(Boxes[0]));
        QVERIFY(F->Model.Records().back().Outcome == TOutcome::Unsolved);
        QVERIFY(!F->StopBtn->isVisible());
    }

    // The quadrant batch of an even by even board takes half its columns by
    // half its rows; a board of odd columns or rows runs whole. Both write what
    // the batch tool writes.
    void quadrantsOfAnEvenByEvenBoard_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("quadrant");  // 0: "Find all on board"
        QTest::newRow("6 x 4, quadrant 1") << 6 << 4 << 1;
        QTest::newRow("6 x 4, quadrant 4") << 6 << 4 << 4;
        QTest::newRow("6 x 4, whole board") << 6 << 4 << 0;
        QTest::newRow("5 x 6, whole board") << 5 << 6 << 0;
    }
    void quadrantsOfAnEvenByEvenBoard()
    {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(int, quadrant);
        OpenBoard(columns, rows);
        QStringList args{QStringLiteral("--size"), Shape(columns, rows)};
        if (quadrant == 0) {
            QTest::mouseClick(F->FindBoardBtn, Qt::LeftButton);
            args << QStringLiteral("--all");
        } else {
            F->StringGrid1->setCurrentCell((quadrant - 1) / 2, (quadrant - 1) % 2);
            QTest::mouseClick(F->FindAllBtn, Qt::LeftButton);
            args << QStringLiteral("--quadrant") << QString::number(quadrant);
        }
        const QStringList memo = MemoLines(*F);
        QCOMPARE(memo, BatchToolLines(args));
        QCOMPARE(Boxes.size(), 1);
        QCOMPARE(Boxes[0].trimmed(), memo.last());
        const std::size_t squares = static_cast<std::size_t>(columns * rows);
        QCOMPARE(F->Model.LastBatch().size(), quadrant == 0 ? squares * squares : squares * squares / 4);
        const TBatchInfo& batch = F->Model.LastBatchKind();
        QCOMPARE(batch.Size, 0);
        QCOMPARE(batch.Columns, columns);
        QCOMPARE(batch.Rows, rows);
        QCOMPARE(batch.Quadrant, quadrant);
        // The quarter's start squares, and no other.
        if (quadrant != 0)
            for (const TPairRecord& record : F->Model.LastBatch()) {
                const TPoint base = QuadrantBase(quadrant, columns, rows);
                QVERIFY(record.Start.X >= base.X && record.Start.X < base.X + columns / 2);
                QVERIFY(record.Start.Y >= base.Y && record.Start.Y < base.Y + rows / 2);
            }
    }

    // A board of odd columns or rows has no quadrants, however they are asked for.
    void noQuadrantsOnAnOddSide()
    {
        OpenBoard(5, 6);
        QVERIFY(!F->StringGrid1->isEnabled());
        QVERIFY(!F->FindAllBtn->isEnabled());
        F->FindAllBtnClick();
        QCOMPARE(F->Model.LastBatch().size(), std::size_t(0));
        QCOMPARE(Boxes, QStringList{});
        F->BoardSizeEdt->SetShape(6, 4);
        QVERIFY(F->StringGrid1->isEnabled());
        QVERIFY(F->FindAllBtn->isEnabled());
        F->BoardSizeEdt->SetShape(6, 5);
        QVERIFY(!F->FindAllBtn->isEnabled());
    }

    // A board without an open tour answers every pair at once with the reason,
    // without a search: the single tour in its box and its log line, the whole
    // board as the batch tool answers it.
    void aBoardWithoutATourIsAnsweredAtOnce_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::newRow("3 x 3") << 3 << 3;
        QTest::newRow("4 x 4") << 4 << 4;
        QTest::newRow("3 x 5") << 3 << 5;
        QTest::newRow("3 x 6") << 3 << 6;
        QTest::newRow("5 x 3") << 5 << 3;
        QTest::newRow("6 x 3") << 6 << 3;
    }
    void aBoardWithoutATourIsAnsweredAtOnce()
    {
        QFETCH(int, columns);
        QFETCH(int, rows);
        OpenBoard(columns, rows);
        const QString reason = QString::fromStdString(NoTourExistsMessage(columns, rows));
        int pumps = 0;
        F->Model.OnPump = [&] { ++pumps; };
        FindOne(F->StartEdt->text(), F->EndEdt->text());
        QCOMPARE(Boxes, QStringList{reason});
        const QString pair = QStringLiteral("#1: From %1 to %2 ").arg(F->StartEdt->text(), F->EndEdt->text());
        QCOMPARE(MemoLines(*F), QStringList{pair + reason});
        QCOMPARE(F->Model.Records().back().TotalTries, std::int64_t(0));
        QCOMPARE(F->Model.Jobs.TotalTries, std::int64_t(0));
        QCOMPARE(pumps, 0);
        QVERIFY(!F->Gamelevel->text().startsWith(QStringLiteral("Tour #")));

        Boxes.clear();
        QTest::mouseClick(F->FindBoardBtn, Qt::LeftButton);
        const QStringList memo = MemoLines(*F);
        QCOMPARE(memo, BatchToolLines({QStringLiteral("--size"), Shape(columns, rows), QStringLiteral("--all")}));
        QCOMPARE(Boxes, QStringList{memo.last()});
        qsizetype searched = 0;
        for (const TPairRecord& record : F->Model.LastBatch()) {
            QVERIFY(record.Outcome != TOutcome::Solved);
            QCOMPARE(record.TotalTries, std::int64_t(0));
            searched += record.Outcome == TOutcome::Unsolved;
        }
        QVERIFY(searched > 0);
        QCOMPARE(std::count_if(memo.begin(), memo.end(), [&](const QString& ALine) { return ALine.endsWith(reason); }),
                 searched);
        QCOMPARE(pumps, 0);
        QCOMPARE(F->Model.Jobs.TotalTries, std::int64_t(0));
    }
};

QTEST_MAIN(TRectangleTest)
#include "rectangle_test.moc"
