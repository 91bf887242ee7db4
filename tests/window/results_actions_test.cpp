// The results actions on a window model and the few controls they are handed,
// without the window: what they save and show follows the model's batches and
// commands.
#include "board_view.h"
#include "log_edit.h"
#include "record_writers.h"
#include "recording_host.h"
#include "results_actions.h"
#include "results_map_window.h"
#include "settings.h"
#include "window_model.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

QString ReadAll(const QString& AFile)
{
    QFile file(AFile);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString Csv(const std::vector<TPairRecord>& ARecords)
{
    TCsvWriter writer(false);
    return QString::fromStdString(WrittenRecords(writer, ARecords));
}

}  // namespace

class TResultsActionsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TWindowModel> Model;
    std::unique_ptr<QWidget> Window;
    QLineEdit* StartEdt = nullptr;
    QLineEdit* EndEdt = nullptr;
    QPushButton* Find1Btn = nullptr;
    TLogEdit* Memo1 = nullptr;
    TSettings Settings;  // keeps nothing: the test has no organisation name
    std::unique_ptr<TResultsActions> Results;
    QTemporaryDir Dir;
    QString Answer;          // the file every question gets
    QStringList Boxes;
    QStringList Proposed;    // the file each question proposed
    int Finds = 0;           // clicks of "Find 1 tour"

    // The quadrant on one thread, as a batch command of the model.
    void RunQuadrant(int AQuadrant)
    {
        Model->RunCommand([&] {
            Model->StartBatch({Model->Board.BoardSize, AQuadrant, Model->Board.MaxMoves});
            Model->Jobs.FindAllInQuadrant(AQuadrant);
            Model->Flush();
            Model->KeepBatchLog();
        });
    }
    void FindOne(TPoint AStart, TPoint AEnd)
    {
        Model->RunCommand([&] { Model->Jobs.FindSingleTour(AStart.X, AStart.Y, AEnd.X, AEnd.Y); });
    }

private slots:
    void init()
    {
        Model = std::make_unique<TWindowModel>();
        Model->Board.MaxMoves = 100;
        Model->SpeedPosition = Model->SpeedMax;
        Window = std::make_unique<QWidget>();
        auto* board = new TBoardView(Model->Board, QRect(0, 0, 400, 400), Window.get());
        Memo1 = new TLogEdit(Window.get());
        StartEdt = new QLineEdit(Window.get());
        EndEdt = new QLineEdit(Window.get());
        Find1Btn = new QPushButton(Window.get());
        Results = std::make_unique<TResultsActions>(
            *Model, TResultsWidgets{Window.get(), board, Memo1, StartEdt, EndEdt, Find1Btn, &Settings});
        Boxes.clear();
        Proposed.clear();
        Finds = 0;
        Model->ShowMessage = [this](const QString& AText) { Boxes << AText; };
        Results->AskFileName = [this](const QString&, const QStringList&) {
            Proposed << Results->SuggestedFile();
            return Answer;
        };
        connect(Find1Btn, &QPushButton::clicked, this, [this] { ++Finds; });
    }
    void cleanup()
    {
        Results.reset();
        Window.reset();
        Model.reset();
    }

    // The results saved are the last batch's, whatever ran after it.
    void savedResultsAreTheLastBatchs()
    {
        QVERIFY(!Results->SaveResultsAction->isEnabled());
        TJobsFixture one(100);
        one.Jobs.FindAllInQuadrant(2);
        RunQuadrant(2);
        QVERIFY(Results->SaveResultsAction->isEnabled());
        FindOne({0, 0}, {7, 6});  // A1 to H7
        QCOMPARE(Model->Records().size(), std::size_t(1));

        Answer = Dir.filePath(QStringLiteral("results.csv"));
        Results->SaveResultsAction->trigger();
        QCOMPARE(Proposed, QStringList{QStringLiteral("quadrant-2-budget-100.csv")});
        QCOMPARE(ReadAll(Answer), Csv(one.Jobs.Records));
        QCOMPARE(Boxes.size(), 1);  // the batch's summary box, no error
    }

    // The map shows a batch's records before its summary box and offers its log
    // once the batch has written it; the log saved stays the batch's.
    void mapFollowsTheBatch()
    {
        Results->ShowResultsMap();
        TResultsMapWindow* map = Results->MapWindow();
        QVERIFY(map != nullptr);
        QVERIFY(!map->SaveAction->isEnabled());
        QVERIFY(!map->SaveLogAction->isEnabled());
        std::size_t shownAtBox = 0;
        bool logAtBox = true;
        Model->ShowMessage = [&](const QString&) {
            shownAtBox = map->View->Map().Records().size();
            logAtBox = map->SaveLogAction->isEnabled();
        };
        RunQuadrant(1);
        QCOMPARE(shownAtBox, std::size_t(1024));
        QVERIFY(!logAtBox);
        QVERIFY(map->SaveAction->isEnabled());
        QVERIFY(map->SaveLogAction->isEnabled());

        const QString batchLog = Model->WrittenLog();
        FindOne({0, 0}, {7, 6});  // A1 to H7
        QVERIFY(Model->WrittenLog() != batchLog);
        Answer = Dir.filePath(QStringLiteral("batch-log.txt"));
        map->SaveLogAction->trigger();
        QCOMPARE(Proposed, QStringList{QStringLiteral("quadrant-1-budget-100-log.txt")});
        QCOMPARE(ReadAll(Answer), batchLog + QLatin1Char('\n'));
        QCOMPARE(map->View->Map().Records().size(), std::size_t(1024));
    }

    // The picture is named after the last pair the board shows: the single
    // tour's, or after a batch its last searched pair.
    void pictureNamedAfterTheRecords()
    {
        Answer.clear();
        Results->SavePictureAction->trigger();
        FindOne({0, 0}, {7, 6});  // A1 to H7
        Results->SavePictureAction->trigger();
        RunQuadrant(1);
        Results->SavePictureAction->trigger();
        QCOMPARE(Proposed, (QStringList{QStringLiteral("board.png"), QStringLiteral("tour-A1-H7.png"),
                                        QStringLiteral("tour-D4-G8.png")}));
    }

    // A pair chosen on the map goes into the boxes and clicks "Find 1 tour",
    // unless it cannot have a tour or a command runs.
    void chosenPairRunsFindOne()
    {
        TPairRecord record;
        record.Start = {1, 0};
        record.End = {2, 6};
        record.Outcome = TOutcome::Unsolved;
        Results->RunPair(record);
        QCOMPARE(StartEdt->text(), QStringLiteral("B1"));
        QCOMPARE(EndEdt->text(), QStringLiteral("C7"));
        QCOMPARE(Finds, 1);

        TPairRecord sameColour = record;
        sameColour.End = {3, 6};
        sameColour.Outcome = TOutcome::SameColour;
        Results->RunPair(sameColour);
        QCOMPARE(EndEdt->text(), QStringLiteral("C7"));
        Model->RunCommand([&] { Results->RunPair(record); });
        QCOMPARE(Finds, 1);
        QCOMPARE(Boxes, QStringList{});
    }

    // A pair of a batch on another board is never run on the board in place;
    // without a way to change the board it is refused with the reason.
    void pairOfAnotherBoardIsRefused()
    {
        RunQuadrant(1);
        Boxes.clear();
        Model->ResizeBoard(10);
        TPairRecord record;
        record.Start = {1, 0};
        record.End = {2, 6};
        record.Outcome = TOutcome::Unsolved;
        Results->RunPair(record);
        QCOMPARE(Finds, 0);
        QCOMPARE(StartEdt->text(), QString());
        QCOMPARE(Boxes, QStringList{QStringLiteral("The map shows the 8 x 8 board, and the window cannot change to it: "
                                                   "choose that board first")});
    }
};

QTEST_MAIN(TResultsActionsTest)
#include "results_actions_test.moc"
