// Stops, closes and budget changes at many moments of a run, in the real window.
#include "U_Quorvane.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <set>

namespace {

// A log cut into the lines of each pair; the three summary lines stay apart.
struct TLog {
    QList<QStringList> Pairs;
    QStringList Summary;
};

TLog SplitLog(const QString& AText)
{
    static const QRegularExpression pairLine(QStringLiteral("^#\\d+: "));
    TLog log;
    QStringList lines = AText.split(QLatin1Char('\n'));
    log.Summary = lines.mid(lines.size() - 3);
    lines = lines.mid(0, lines.size() - 3);
    for (const QString& line : lines) {
        if (pairLine.match(line).hasMatch())
            log.Pairs.append(QStringList{});
        log.Pairs.last().append(line);
    }
    return log;
}

QStringList SummaryLines(int ATried, int ASolved, int AUnsolved)
{
    return {QString(), QStringLiteral("-----------------------------"),
            QStringLiteral("Tried %1, Solved %2, Not solved %3").arg(ATried).arg(ASolved).arg(AUnsolved)};
}

// "#7: From A1 to A2 Solved in 83 move attempts" -> "#7: From A1 to A2 Unsolved";
// an unsolved pair's line stays as it is.
QString AsUnsolved(const QString& AFirstLine)
{
    const qsizetype solved = AFirstLine.indexOf(QStringLiteral(" Solved in "));
    return solved < 0 ? AFirstLine : AFirstLine.left(solved) + QStringLiteral(" Unsolved");
}

// What a run through the window left behind.
struct TRun {
    TLog Log;
    QStringList Boxes;
    TStatsrec Stats;
    int Pumps = 0;
    int PairAtAction = 0;  // the tour number under way when the action ran
    bool Visible = false;
    int ExitCode = -1;
};

}  // namespace

class TFaultTest : public QObject {
    Q_OBJECT

    TRun Baseline;

    // A quadrant 1 batch at budget 100 in a new window; AAction runs at pump AAt
    // (0: never). With AInLoop the batch runs inside the application's event loop,
    // which must end by itself when the window closes.
    TRun RunBatch(int AAt, const std::function<void(Tf&)>& AAction, bool AInLoop = false)
    {
        TRun run;
        Tf f;
        f.Model.ShowMessage = [&](const QString& AText) { run.Boxes << AText; };
        f.Model.OnPump = [&] {
            if (++run.Pumps == AAt) {
                run.PairAtAction = f.Model.Jobs.Stats.Tried;
                AAction(f);
            }
        };
        f.show();
        if (AInLoop) {
            QTimer::singleShot(0, &f, [&] { QTest::mouseClick(f.FindAllBtn, Qt::LeftButton); });
            run.ExitCode = qApp->exec();
        } else {
            QTest::mouseClick(f.FindAllBtn, Qt::LeftButton);
        }
        run.Log = SplitLog(f.Memo1->toPlainText());
        run.Stats = f.Model.Jobs.Stats;
        run.Visible = f.isVisible();
        if (f.isVisible()) {
            // The batch tidied up after itself.
            [&] {
                QVERIFY(!f.StopBtn->isVisible());
                QVERIFY(!f.stopallBtn->isVisible());
                QVERIFY(f.FindAllBtn->isEnabled());
                QCOMPARE(f.Speedbar->value(), 900);
            }();
        }
        return run;
    }

    // Pump moments from the first pair to the last: the first few, then every
    // thirty-second part of the batch.
    std::set<int> Moments() const
    {
        const int last = Baseline.Pumps;
        std::set<int> moments{1, 2, 3, 7, 20, last - 1};
        for (int part = 1; part <= 32; ++part)
            moments.insert(last * part / 32);
        return moments;
    }

    // The log and counts of a batch that ended with pair APair.
    void CheckEndedWith(const TRun& ARun, int APair)
    {
        QCOMPARE(ARun.Stats.Tried, APair);
        QCOMPARE(ARun.Stats.Solved + ARun.Stats.Unsolved, APair);
        QCOMPARE(ARun.Log.Pairs.size(), APair);
        for (int i = 0; i + 1 < APair; ++i)
            QCOMPARE(ARun.Log.Pairs[i], Baseline.Log.Pairs[i]);
        QCOMPARE(ARun.Log.Pairs.last(), QStringList{AsUnsolved(Baseline.Log.Pairs[APair - 1].first())});
        QCOMPARE(ARun.Log.Summary, SummaryLines(APair, ARun.Stats.Solved, ARun.Stats.Unsolved));
    }

private slots:
    void initTestCase()
    {
        Baseline = RunBatch(0, {});
        QCOMPARE(Baseline.Stats.Tried, 512);
        QCOMPARE(Baseline.Stats.Solved, 502);
        QCOMPARE(Baseline.Log.Pairs.size(), 512);
        QVERIFY(Baseline.Pumps > 512);  // at least one per attempt
        qInfo("%d pumps in a batch, %d moments tried for each fault", Baseline.Pumps,
              static_cast<int>(Moments().size()));
    }

    void stopAllAtManyMoments()
    {
        for (const int at : Moments()) {
            const TRun run = RunBatch(at, [](Tf& AForm) { QTest::mouseClick(AForm.stopallBtn, Qt::LeftButton); });
            CheckEndedWith(run, run.PairAtAction);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(run.Boxes, QStringList{QStringLiteral("Tried %1, Solved %2, Not solved %3 ")
                                                .arg(run.Stats.Tried)
                                                .arg(run.Stats.Solved)
                                                .arg(run.Stats.Unsolved)});
        }
    }

    void closingAtManyMomentsEndsTheProgram()
    {
        for (const int at : Moments()) {
            const TRun run = RunBatch(at, [](Tf& AForm) { AForm.close(); }, true);
            QCOMPARE(run.ExitCode, 0);
            QVERIFY(!run.Visible);
            QVERIFY2(run.Boxes.isEmpty(), "no box once the window is closing");
            CheckEndedWith(run, run.PairAtAction);
            if (QTest::currentTestFailed())
                return;
        }
    }

    void stopCurrentAtManyMoments()
    {
        for (const int at : Moments()) {
            const TRun run = RunBatch(at, [](Tf& AForm) { QTest::mouseClick(AForm.StopBtn, Qt::LeftButton); });
            const int stopped = run.PairAtAction;
            QCOMPARE(run.Stats.Tried, 512);
            QCOMPARE(run.Log.Pairs.size(), 512);
            for (int i = 0; i < 512; ++i) {
                if (i + 1 == stopped)
                    QCOMPARE(run.Log.Pairs[i], QStringList{AsUnsolved(Baseline.Log.Pairs[i].first())});
                else
                    QCOMPARE(run.Log.Pairs[i], Baseline.Log.Pairs[i]);
            }
            const bool wasSolved = Baseline.Log.Pairs[stopped - 1].first().contains(QStringLiteral(" Solved in "));
            QCOMPARE(run.Stats.Solved, 502 - (wasSolved ? 1 : 0));
            QCOMPARE(run.Log.Summary, SummaryLines(512, run.Stats.Solved, run.Stats.Unsolved));
        }
    }

    // With a pause set every step pumps, so a budget chosen in pump k applies from
    // the very call that pumped.
    void budgetLoweredDuringASearchStopsItAtTheNextStep()
    {
        Tf f;
        QStringList boxes;
        f.Model.ShowMessage = [&](const QString& AText) { boxes << AText; };
        f.show();
        f.RadioItems[1]->click();  // 1000
        f.Speedbar->setValue(999);
        int pumps = 0, depth = 0;
        bool deeper = false;
        f.Model.OnPump = [&] {
            ++pumps;
            if (pumps == 150) {
                QTest::mouseClick(f.RadioItems[0], Qt::LeftButton);  // 100
                depth = f.Model.Board.MoveCount;
            } else if (pumps > 150 && f.Gamelevel->text() == QStringLiteral("Tour #1: Checking from B1 to C7")) {
                deeper = deeper || f.Model.Board.MoveCount > depth;
            }
        };
        f.StartEdt->setText(QStringLiteral("B1"));
        f.EndEdt->setText(QStringLiteral("C7"));
        QTest::mouseClick(f.Find1Btn, Qt::LeftButton);
        QVERIFY(pumps > 150);
        QVERIFY2(!deeper, "the path grew after the budget was lowered");
        QCOMPARE(f.Memo1->toPlainText(), QStringLiteral("#1: From B1 to C7 Unsolved"));
        QCOMPARE(boxes, QStringList{QStringLiteral("No solution found after 100 move attempts")});
    }

    void budgetRaisedDuringASearchLetsItGoOn()
    {
        Tf f;
        QStringList boxes;
        f.Model.ShowMessage = [&](const QString& AText) { boxes << AText; };
        f.show();
        f.Speedbar->setValue(999);
        int pumps = 0;
        f.Model.OnPump = [&] {
            if (++pumps == 50)
                QTest::mouseClick(f.RadioItems[1], Qt::LeftButton);  // 1000
        };
        f.StartEdt->setText(QStringLiteral("B1"));
        f.EndEdt->setText(QStringLiteral("C7"));
        QTest::mouseClick(f.Find1Btn, Qt::LeftButton);
        QCOMPARE(f.Memo1->toPlainText(), QStringLiteral("#1: From B1 to C7 Solved in 146 move attempts"));
        QVERIFY(boxes.isEmpty());
    }
};

QTEST_MAIN(TFaultTest)
#include "fault_test.moc"
