// The command runner on a window model alone, without a window: a batch's log,
// captions, box and records against the tour jobs run on one thread, its stops,
// and the records and log it leaves in the model.
#include "command_runner.h"
#include "recording_host.h"
#include "window_model.h"

#include <QtTest>

#include <memory>

namespace {

QString Joined(const std::vector<std::string>& ALines)
{
    QString text;
    for (const std::string& line : ALines)
        text += QString::fromStdString(line) + QLatin1Char('\n');
    return text;
}

bool SameRecords(const std::vector<TPairRecord>& AGot, const std::vector<TPairRecord>& AWant)
{
    if (AGot.size() != AWant.size())
        return false;
    for (std::size_t k = 0; k < AGot.size(); ++k) {
        const TPairRecord& got = AGot[k];
        const TPairRecord& want = AWant[k];
        if (!(got.Start == want.Start) || !(got.End == want.End) || got.Outcome != want.Outcome
            || got.Attempt != want.Attempt || got.TotalTries != want.TotalTries || !(got.Tour == want.Tour))
            return false;
    }
    return true;
}

}  // namespace

class TRunnerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TWindowModel> Model;
    std::unique_ptr<TCommandRunner> Runner;
    QString Log;          // what the model handed to the log since it was cleared
    QString Gamelevel;    // the last current-tour caption handed on
    QStringList Events;   // "records" when a batch has its records, then each box's text

    void RunQuadrant(int AQuadrant)
    {
        Model->RunCommand([&] {
            Model->StartBatch({Model->Board.BoardSize, AQuadrant, Model->Board.MaxMoves});
            Runner->RunBatch(QuadrantPairs(Model->Board.BoardSize, AQuadrant), TSummaryKind::Quadrant, false);
            Model->Flush();
            Model->KeepBatchLog();
        });
    }

private slots:
    void init()
    {
        Model = std::make_unique<TWindowModel>();
        Model->Board.MaxMoves = 100;
        Model->SpeedPosition = Model->SpeedMax;  // no pause between steps
        Runner = std::make_unique<TCommandRunner>(*Model);
        Runner->Threads = 4;
        Log.clear();
        Gamelevel.clear();
        Events.clear();
        connect(Model.get(), &TWindowModel::LogCleared, this, [this] { Log.clear(); });
        connect(Model.get(), &TWindowModel::LogWritten, this,
                [this](const QString& ALines, bool) { Log += ALines + QLatin1Char('\n'); });
        connect(Model.get(), &TWindowModel::GamelevelChanged, this, [this](const QString& AText) { Gamelevel = AText; });
        connect(Model.get(), &TWindowModel::BatchEnded, this, [this] { Events << QStringLiteral("records"); });
        Model->ShowMessage = [this](const QString& AText) { Events << AText; };
    }
    void cleanup()
    {
        Runner.reset();
        Model.reset();
    }

    void quadrantEqualsTheOneThreadRun_data()
    {
        QTest::addColumn<int>("quadrant");
        QTest::addColumn<int>("budget");
        QTest::newRow("quadrant 1, 100") << 1 << 100;
        QTest::newRow("quadrant 4, 100") << 4 << 100;
        QTest::newRow("quadrant 2, 1000") << 2 << 1000;
    }
    void quadrantEqualsTheOneThreadRun()
    {
        QFETCH(int, quadrant);
        QFETCH(int, budget);
        TJobsFixture one(budget);
        one.Jobs.FindAllInQuadrant(quadrant);

        Model->Board.MaxMoves = budget;
        RunQuadrant(quadrant);

        QCOMPARE(Log, Joined(one.Host.Memo));
        QCOMPARE(Model->WrittenLog() + QLatin1Char('\n'), Log);
        QCOMPARE(Model->BatchLog(), Model->WrittenLog());
        // The map and the save actions have the records before the summary box.
        QCOMPARE(Events, (QStringList{QStringLiteral("records"), QString::fromStdString(one.Host.Messages.at(0))}));
        QCOMPARE(Gamelevel, QString::fromStdString(one.Host.Captions.back()));
        QVERIFY(SameRecords(Model->LastBatch(), one.Jobs.Records));
        QCOMPARE(Model->LastBatchKind().Quadrant, quadrant);
        QCOMPARE(Model->LastBatchKind().Budget, budget);
        QCOMPARE(Model->LastBatchKind().Size, DefaultBoardSize);
        // Held once: the batch's records are the model's own.
        QCOMPARE(&Model->Records(), &Model->LastBatch());
        QVERIFY(Model->Jobs.Records.empty());
        QVERIFY(!Model->IsRunning());
    }

    // "Stop all" at a pump ends the batch with the pairs shown so far, in order,
    // and the summary of those.
    void stopAllKeepsThePairsShown()
    {
        const std::vector<TPair> pairs = QuadrantPairs(DefaultBoardSize, 1);
        Model->OnPump = [this] {
            if (Model->Jobs.Records.size() >= 100)
                Model->StopAll();
        };
        RunQuadrant(1);

        const std::vector<TPairRecord>& records = Model->LastBatch();
        QVERIFY(records.size() >= 100);
        QVERIFY(records.size() < pairs.size());
        for (std::size_t k = 0; k < records.size(); ++k)
            QVERIFY(records[k].Start == pairs[k].Start && records[k].End == pairs[k].End);
        QCOMPARE(Events.size(), 2);
        QCOMPARE(Events[0], QStringLiteral("records"));
        TStatsrec stats;
        for (const TPairRecord& record : records) {
            if (record.Outcome == TOutcome::SameColour) {
                ++stats.SameColor;
                continue;
            }
            ++stats.Tried;
            ++(record.Outcome == TOutcome::Solved ? stats.Solved : stats.Unsolved);
        }
        QCOMPARE(Events[1], QString::fromStdString(BatchSummary(stats) + " "));
        QVERIFY(Log.endsWith(QString::fromStdString(BatchSummary(stats)) + QLatin1Char('\n')));
    }

    // A new batch replaces the last one, whose records nothing else holds any
    // more, and the next search frees them.
    void aNewBatchReplacesTheLast()
    {
        RunQuadrant(1);
        const TPairRecord first = Model->LastBatch().front();
        RunQuadrant(4);
        QCOMPARE(Model->LastBatchKind().Quadrant, 4);
        QVERIFY(!(Model->LastBatch().front().Start == first.Start));
        const TRecordList replaced = Model->TakeReplaced();
        QVERIFY(replaced);
        QCOMPARE(replaced.use_count(), 1L);
        QCOMPARE(replaced->size(), std::size_t(1024));
        QVERIFY(replaced->front().Start == first.Start);
        QVERIFY(!Model->TakeReplaced());
    }

    // A single tour after a batch has records and a log of its own; the batch
    // keeps its records and its log.
    void theBatchOutlivesTheNextCommand()
    {
        RunQuadrant(1);
        const QString batchLog = Model->BatchLog();
        QVERIFY(batchLog.count(QLatin1Char('\n')) > 512);
        Model->RunCommand([this] { Model->Jobs.FindSingleTour(0, 0, 7, 6); });
        QCOMPARE(Model->Records().size(), std::size_t(1));
        QCOMPARE(Model->Records().front().Outcome, TOutcome::Solved);
        QCOMPARE(Model->LastBatch().size(), std::size_t(1024));
        QVERIFY(!Log.isEmpty());
        QVERIFY(Log.count(QLatin1Char('\n')) <= 2);
        QCOMPARE(Model->WrittenLog() + QLatin1Char('\n'), Log);
        QCOMPARE(Model->BatchLog(), batchLog);

        // A new board keeps the batch but drops the single tour and the log.
        Model->ResizeBoard(6);
        QVERIFY(Model->Records().empty());
        QVERIFY(Log.isEmpty());
        QCOMPARE(Model->LastBatch().size(), std::size_t(1024));
        QCOMPARE(Model->BatchLog(), batchLog);
    }
};

QTEST_MAIN(TRunnerTest)
#include "runner_test.moc"
