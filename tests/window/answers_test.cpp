// Batches on every core off the window's thread, the complete search of what the
// budget leaves open and exact counts, in the real window on Qt's offscreen
// platform, against the batch tool and the tour jobs run on one thread.
#include "U_Quorvane.h"
#include "window_fixture.h"
#include "answer_controls.h"
#include "batch_tool.h"
#include "board_controls.h"
#include "board_text.h"
#include "board_view.h"
#include "command_runner.h"
#include "count_rule.h"
#include "recording_host.h"
#include "tour_validator.h"
#include "window_commands.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

namespace {

// What the batch tool writes to standard output for AArgs.
QString BatchTool(const std::vector<std::string>& AArgs)
{
    std::ostringstream out, err;
    RunBatchTool(AArgs, out, err);
    return QString::fromStdString(out.str());
}

QString Log(const Tf& AForm)
{
    return AForm.Memo1->toPlainText() + QLatin1Char('\n');
}

QString Joined(const std::vector<std::string>& ALines)
{
    QString text;
    for (const std::string& line : ALines)
        text += QString::fromStdString(line) + QLatin1Char('\n');
    return text;
}

// The window has one board of 8 x 8 until the board size control comes; a count
// needs a smaller one, put in its place here.
// Stands in for a complete search or a count that takes far longer than any
// test: it ends only when its stop flag is raised, and says so meanwhile.
struct TEndlessWork {
    std::atomic<bool> Waiting{false};
    std::atomic<int> Given{0};  // searches given up

    void WaitForStop(const std::atomic<bool>* AStop)
    {
        Waiting = true;
        while (!AStop->load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Waiting = false;
        ++Given;
    }
};

// Runs AAction on the window's thread as soon as AWork waits for its stop and
// the window shows tour number ATour under way (0: any).
void WhenWaiting(Tf& AForm, TEndlessWork& AWork, const std::function<void()>& AAction, int ATour = 0)
{
    auto* poll = new QTimer(&AForm);
    QObject::connect(poll, &QTimer::timeout, &AForm, [poll, &AForm, &AWork, AAction, ATour] {
        if (!AWork.Waiting || (ATour > 0 && AForm.Model.Jobs.Stats.Tried != ATour))
            return;
        poll->stop();
        poll->deleteLater();
        AAction();
    });
    poll->start(2);
}

// The ways to end a command, as the user has them.
enum class TStop { Current, All, Escape, Close };

void Stop(Tf& AForm, TStop AHow)
{
    switch (AHow) {
    case TStop::Current: QTest::mouseClick(AForm.StopBtn, Qt::LeftButton); break;
    case TStop::All: QTest::mouseClick(AForm.stopallBtn, Qt::LeftButton); break;
    case TStop::Escape: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); break;
    case TStop::Close: AForm.close(); break;
    }
}

// Clicks AButton, inside the application's event loop when the stop closes the
// window: the loop must then end by itself, with status 0.
void RunCommand(Tf& AForm, QPushButton* AButton, TStop AHow)
{
    if (AHow != TStop::Close) {
        QTest::mouseClick(AButton, Qt::LeftButton);
        return;
    }
    QTimer::singleShot(0, &AForm, [AButton] { QTest::mouseClick(AButton, Qt::LeftButton); });
    QCOMPARE(qApp->exec(), 0);
    QVERIFY(!AForm.isVisible());
}

// Runs AAction on the window's thread as soon as AReady holds.
void WhenReady(Tf& AForm, const std::function<bool()>& AReady, const std::function<void()>& AAction)
{
    auto* poll = new QTimer(&AForm);
    QObject::connect(poll, &QTimer::timeout, &AForm, [poll, AReady, AAction] {
        if (!AReady())
            return;
        poll->stop();
        poll->deleteLater();
        AAction();
    });
    poll->start(2);
}

// The end counts the window model announces, and how often it takes them back.
struct TEndCountsSeen {
    std::vector<TEndCounts> Shown;
    int Cleared = 0;

    explicit TEndCountsSeen(TWindowModel& AModel)
    {
        QObject::connect(&AModel, &TWindowModel::EndCountsShown, &AModel,
                         [this](const TEndCounts& ACounts) { Shown.push_back(ACounts); });
        QObject::connect(&AModel, &TWindowModel::EndCountsCleared, &AModel, [this] { ++Cleared; });
    }
};

// Counts in ACalls the counts the runner is asked for, and counts nothing.
void CountOnly(TCommandRunner& ARunner, int& ACalls)
{
    ARunner.Count = [&ACalls](const TCountTask&, const TCountStatusFn&) {
        ++ACalls;
        return TCountedTours();
    };
}

void AddStopRows()
{
    QTest::addColumn<int>("how");
    QTest::newRow("Stop current") << int(TStop::Current);
    QTest::newRow("Stop all") << int(TStop::All);
    QTest::newRow("Escape") << int(TStop::Escape);
    QTest::newRow("close") << int(TStop::Close);
}

}  // namespace

class TAnswersTest : public QObject, public TWindowFixture {
    Q_OBJECT

private slots:
    void init()
    {
        Open(DefaultBoardSize, true);
        F->Speedbar->setValue(1000);
    }
    void cleanup() { Close(); }

    void controlsAtStart()
    {
        QCOMPARE(F->Answers->ProveBox->text(), QStringLiteral("Prove what the budget leaves open"));
        QVERIFY(!F->Answers->ProveBox->isChecked());
        QVERIFY(F->Answers->ProveBox->isEnabled());
        QCOMPARE(F->Answers->CountBtn->text(), QStringLiteral("Count tours"));
        QVERIFY(F->Answers->CountBtn->isVisible());
        QVERIFY2(!F->Answers->CountBtn->isEnabled(), "8 x 8 has far too many tours to count");
        QCOMPARE(F->Answers->CountBtn->toolTip(),
                 QStringLiteral("The enumeration counts square boards up to 7 x 7, which already has "
                                "165,575,218,320 tours and takes hours on many cores, and the frontier count reaches "
                                "boards up to 7 squares across: the states of 8 x 8 do not fit its keys"));
        // Beside the controls of the layout, overlapping none of them.
        for (const QWidget* control : {static_cast<QWidget*>(F->GroupBox1), static_cast<QWidget*>(F->GroupBox2),
                                       static_cast<QWidget*>(F->StopBtn), static_cast<QWidget*>(F->stopallBtn)})
            for (const QWidget* added : {static_cast<QWidget*>(F->Answers->ProveBox),
                                         static_cast<QWidget*>(F->Answers->CountBtn)})
                QVERIFY2(!control->geometry().intersects(added->geometry()), qPrintable(added->objectName()));
    }

    // The lines a command writes cannot be undone; the user's own edits can.
    void commandLinesKeepNoUndoSteps()
    {
        Enter(QStringLiteral("A1"), QStringLiteral("H7"));
        QTest::mouseClick(F->Find1Btn, Qt::LeftButton);
        QCOMPARE(Log(*F), QStringLiteral("#1: From A1 to H7 Solved in 63 move attempts\n"));
        QVERIFY(!F->Memo1->CanUndo());
        F->Memo1->setFocus(Qt::OtherFocusReason);
        F->Memo1->moveCursor(QTextCursor::End);
        QTest::keyClicks(F->Memo1, QStringLiteral("!"));
        QVERIFY(F->Memo1->CanUndo());
        F->Memo1->Undo();
        QCOMPARE(Log(*F), QStringLiteral("#1: From A1 to H7 Solved in 63 move attempts\n"));
    }

    // A one-thread batch shows its first lines in the log while it runs, not
    // all of them at its end; the log then holds every line it wrote.
    void batchShowsItsLinesAsItRuns()
    {
        F->Runner->Threads = 1;
        F->RadioItems[2]->click();
        int shownAt = 0;  // the tour under way when the first line showed
        // The batch is stretched to last about a second.
        F->Model.OnPump = [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); };
        // Once the window has handed on what it holds, the log paints what it has.
        const QMetaObject::Connection shown = connect(&F->Model, &TWindowModel::Flushed, this, [&] {
            if (shownAt == 0 && F->Memo1->updatesEnabled()
                && F->Memo1->toPlainText().startsWith(QStringLiteral("#1: From A1 to B1 Solved in ")))
                shownAt = F->Model.Jobs.Stats.Tried;
        });
        QTest::mouseClick(F->FindAllBtn, Qt::LeftButton);
        F->Model.OnPump = nullptr;
        disconnect(shown);
        QVERIFY2(shownAt > 0 && shownAt < 256, qPrintable(QString::number(shownAt)));
        QCOMPARE(F->Memo1->toPlainText(), F->Model.WrittenLog());
        QVERIFY(F->Memo1->toPlainText().endsWith(QStringLiteral("\nTried 512, Solved 512, Not solved 0")));
    }

    // What the user types into the log while a batch writes it can be undone
    // afterwards (and redone), in the log's own menu too; the batch's lines stay.
    void editsTypedDuringABatchCanBeUndone()
    {
        F->Runner->Threads = 1;
        F->RadioItems[2]->click();
        int typed = 0;
        F->Model.OnPump = [&] {
            // The batch is stretched to last about a second.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (typed > 0 || F->Memo1->blockCount() < 3)
                return;
            typed = F->Model.Jobs.Stats.Tried;
            F->Memo1->setFocus(Qt::OtherFocusReason);
            F->Memo1->moveCursor(QTextCursor::End);
            QTest::keyClicks(F->Memo1, QStringLiteral("typed"));
            F->Memo1->moveCursor(QTextCursor::Start);
            QTest::keyClick(F->Memo1, Qt::Key_Delete);
        };
        QTest::mouseClick(F->FindAllBtn, Qt::LeftButton);
        F->Model.OnPump = nullptr;
        QVERIFY2(typed > 0, "the batch wrote its lines before it ended");
        const QString program = F->Model.WrittenLog();
        QVERIFY(program.endsWith(QStringLiteral("Tried 512, Solved 512, Not solved 0")));
        QVERIFY(F->Memo1->toPlainText().contains(QStringLiteral("typed\n")));
        QVERIFY(!F->Memo1->toPlainText().startsWith(QLatin1Char('#')));
        QVERIFY(F->Memo1->CanUndo());
        F->Memo1->Undo();
        QVERIFY(F->Memo1->toPlainText().startsWith(QLatin1Char('#')));
        std::unique_ptr<QMenu> menu(F->Memo1->CreateMenu(QPoint(2, 2)));
        QAction* undo = menu->findChild<QAction*>(QStringLiteral("edit-undo"));
        QVERIFY(undo && undo->isEnabled());
        undo->trigger();
        QCOMPARE(F->Memo1->toPlainText(), program);
        QVERIFY(!F->Memo1->CanUndo());
        F->Memo1->Redo();
        F->Memo1->Redo();
        QVERIFY(F->Memo1->toPlainText().contains(QStringLiteral("typed\n")));
        QVERIFY(!F->Memo1->toPlainText().startsWith(QLatin1Char('#')));
    }

    // A batch at full speed on every core gives what one board running the pairs
    // in order gives: the log, the figures, the records, the last caption and the
    // board, with a pump at the start of every attempt.
    void threadedBatchEqualsTheOneThreadRun_data()
    {
        QTest::addColumn<int>("quadrant");
        QTest::addColumn<int>("budgetItem");
        QTest::newRow("quadrant 1, 100") << 1 << 0;
        QTest::newRow("quadrant 3, 100") << 3 << 0;
        QTest::newRow("quadrant 2, 1000") << 2 << 1;
        QTest::newRow("quadrant 4, 5000") << 4 << 2;
    }
    void threadedBatchEqualsTheOneThreadRun()
    {
        QFETCH(int, quadrant);
        QFETCH(int, budgetItem);
        const int budget = F->RadioItems[budgetItem]->text().toInt();
        TJobsFixture one(budget);
        one.Jobs.FindAllInQuadrant(quadrant);

        F->Runner->Threads = 4;
        F->RadioItems[budgetItem]->click();
        F->StringGrid1->setCurrentCell((quadrant - 1) / 2, (quadrant - 1) % 2);
        int pumps = 0;
        F->Model.OnPump = [&] { ++pumps; };
        QTest::mouseClick(F->FindAllBtn, Qt::LeftButton);

        QCOMPARE(Log(*F), Joined(one.Host.Memo));
        QCOMPARE(Boxes, QStringList{QString::fromStdString(one.Host.Messages.at(0))});
        QCOMPARE(F->Model.Jobs.Stats.Tried, one.Jobs.Stats.Tried);
        QCOMPARE(F->Model.Jobs.Stats.Solved, one.Jobs.Stats.Solved);
        QCOMPARE(F->Model.Jobs.Stats.SameColor, one.Jobs.Stats.SameColor);
        QCOMPARE(F->Model.Jobs.TotalTries, one.Jobs.TotalTries);
        QCOMPARE(F->Model.Records().size(), one.Jobs.Records.size());
        for (std::size_t k = 0; k < one.Jobs.Records.size(); ++k) {
            const TPairRecord& got = F->Model.Records()[k];
            const TPairRecord& want = one.Jobs.Records[k];
            QVERIFY(got.Start == want.Start && got.End == want.End);
            QCOMPARE(got.Outcome, want.Outcome);
            QCOMPARE(got.Attempt, want.Attempt);
            QCOMPARE(got.Tries, want.Tries);
            QCOMPARE(got.TotalTries, want.TotalTries);
            QVERIFY(got.Tour == want.Tour);
        }
        QCOMPARE(F->Gamelevel->text(), QString::fromStdString(one.Host.Captions.back()));
        QCOMPARE(ShownBoard(F->Model.Board), ShownBoard(one.Board));
        // The one-thread search pumps at the start of every attempt and every
        // 4096 tries, which budgets below 4096 never reach; the window pumps
        // at the start of every attempt.
        if (budget < 4096)
            QCOMPARE(pumps, one.Host.Pumps);
        else
            QVERIFY(pumps > 512 && pumps < one.Host.Pumps);
    }

    void provingSingleTourFindsTheTour()
    {
        F->Answers->ProveBox->setChecked(true);
        Enter(QStringLiteral("B1"), QStringLiteral("C7"));
        QTest::mouseClick(F->Find1Btn, Qt::LeftButton);
        QVERIFY2(Boxes.isEmpty(), qPrintable(Boxes.join(QLatin1Char('|'))));
        QCOMPARE(Log(*F), BatchTool({"--pair", "B1", "C7", "--prove"}));
        QVERIFY(Log(*F).contains(QStringLiteral("#1: From B1 to C7 Found by the complete search in ")));
        QCOMPARE(QString::fromStdString(ValidateTour(ShownBoard(F->Model.Board), 1, 0, 2, 6)), QString());
        QCOMPARE(F->Model.Records().back().Verdict, TPairVerdict::Complete);
        QVERIFY(F->Model.Records().back().Tour == ShownTour(F->Model.Board));
    }

    // Unchecked, or for a pair the ladder solves, nothing changes.
    void singleTourWithoutAProof_data()
    {
        QTest::addColumn<bool>("proving");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("log");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("unchecked, not solved")
            << false << QStringLiteral("C7") << QStringLiteral("#1: From B1 to C7 Unsolved\n")
            << QStringList{QStringLiteral("No solution found after 100 move attempts")};
        QTest::newRow("checked, solved by the ladder")
            << true << QStringLiteral("A3") << QStringLiteral("#1: From B1 to A3 Solved in 65 move attempts\n")
            << QStringList{};
    }
    void singleTourWithoutAProof()
    {
        QFETCH(bool, proving);
        QFETCH(QString, end);
        QFETCH(QString, log);
        QFETCH(QStringList, boxes);
        F->Answers->ProveBox->setChecked(proving);
        Enter(QStringLiteral("B1"), end);
        QTest::mouseClick(F->Find1Btn, Qt::LeftButton);
        QCOMPARE(Log(*F), log);
        QCOMPARE(Boxes, boxes);
        QVERIFY(!F->Model.Records().back().Nodes);
    }

    // A complete search that reaches its node limit says so in the box.
    void provingSingleTourUndecidedAtItsLimit()
    {
        F->Answers->ProveBox->setChecked(true);
        F->Runner->Prove = [](TPairRecord& ARecord, const std::atomic<bool>* AStop) {
            TCompleteSearch search(DefaultBoardSize);
            return ProveRecord(ARecord, search, 3, AStop);
        };
        Enter(QStringLiteral("B1"), QStringLiteral("C7"));
        QTest::mouseClick(F->Find1Btn, Qt::LeftButton);
        QCOMPARE(Log(*F), QStringLiteral("#1: From B1 to C7 Unsolved\n"));
        QCOMPARE(Boxes, QStringList{QStringLiteral(
                            "No tour found from B1 to C7: the complete search gave up after 3 nodes")});
        QCOMPARE(F->Model.Records().back().Verdict, TPairVerdict::Undecided);
    }

    // The log of a proving batch is the batch tool's, summaries included, and
    // the box has the verdicts too.
    void provingBatchEqualsTheBatchTool()
    {
        F->Answers->ProveBox->setChecked(true);
        QTest::mouseClick(F->FindAllBtn, Qt::LeftButton);
        QCOMPARE(Log(*F), BatchTool({"--quadrant", "1", "--prove"}));
        QCOMPARE(Boxes, QStringList{QStringLiteral(
                            "Tried 512, Solved 502, Not solved 10 \rVerdicts: 502 found by the ladder, 10 found by "
                            "the complete search, 0 no tour, 0 undecided, 512 impossible by colour")});
        int found = 0;
        for (const TPairRecord& record : F->Model.Records())
            if (record.Verdict == TPairVerdict::Complete) {
                ++found;
                const TShownBoard shown = ParseShownBoard(TourText(record.Tour, DefaultBoardSize));
                QCOMPARE(QString::fromStdString(ValidateTour(shown, DefaultBoardSize, record.Start, record.End)),
                         QString());
            }
        QCOMPARE(found, 10);
    }

    // The whole board through the one batch path: four quadrants, each with
    // its summary, then the board's lines, as the batch tool writes them.
    void wholeBoardEqualsTheBatchTool_data()
    {
        QTest::addColumn<bool>("proving");
        QTest::newRow("search") << false;
        QTest::newRow("proving") << true;
    }
    void wholeBoardEqualsTheBatchTool()
    {
        QFETCH(bool, proving);
        F->Answers->ProveBox->setChecked(proving);
        F->Commands->RunBatch(BoardPairs(DefaultBoardSize), TSummaryKind::Board);
        std::vector<std::string> args{"--all"};
        if (proving)
            args.push_back("--prove");
        QCOMPARE(Log(*F), BatchTool(args));
        const QString board = QStringLiteral("Board: Tried 2048, Solved 2008, Not solved 40");
        QCOMPARE(Boxes, QStringList{proving ? board + QStringLiteral(
                                                  "\rBoard: Verdicts: 2008 found by the ladder, 40 found by the "
                                                  "complete search, 0 no tour, 0 undecided, 2048 impossible by "
                                                  "colour\rAnswer: yes, a tour joins every pair of squares that the "
                                                  "colour rule allows")
                                            : board});
        QCOMPARE(F->Model.Records().size(), std::size_t(4096));
    }

    // While the complete search of a single tour runs the window handles its
    // events: every way to stop ends it, a close without a box.
    void stoppingTheProofOfASingleTour_data() { AddStopRows(); }
    void stoppingTheProofOfASingleTour()
    {
        QFETCH(int, how);
        TEndlessWork work;
        F->Runner->Prove = [&](TPairRecord&, const std::atomic<bool>* AStop) {
            work.WaitForStop(AStop);
            return false;
        };
        F->Answers->ProveBox->setChecked(true);
        Enter(QStringLiteral("B1"), QStringLiteral("C7"));
        bool shown = false;
        WhenWaiting(*F, work, [&] {
            shown = F->StopBtn->isVisible() && F->Model.IsRunning();
            Stop(*F, TStop(how));
        });
        RunCommand(*F, F->Find1Btn, TStop(how));
        QVERIFY(shown);
        QCOMPARE(work.Given.load(), 1);
        QVERIFY(!F->Model.IsRunning());
        QCOMPARE(Log(*F), QStringLiteral("#1: From B1 to C7 Unsolved\n"));
        QCOMPARE(Boxes, TStop(how) == TStop::Close
                            ? QStringList{}
                            : QStringList{QStringLiteral("No solution found after 100 move attempts")});
    }

    // In a proving batch "Stop current" gives up the pair being proved and the
    // batch goes on; the other stops end it there.
    void stoppingAProofInABatch_data() { AddStopRows(); }
    void stoppingAProofInABatch()
    {
        QFETCH(int, how);
        const QStringList tool = BatchTool({"--quadrant", "1", "--prove"}).split(QLatin1Char('\n'));
        TEndlessWork work;
        const auto prove = F->Runner->Prove;
        F->Runner->Prove = [&](TPairRecord& ARecord, const std::atomic<bool>* AStop) {
            if (ARecord.Outcome != TOutcome::Unsolved || work.Given > 0)
                return prove(ARecord, AStop);
            work.WaitForStop(AStop);  // the first pair left open
            return false;
        };
        // The first pair left open, its tour number and the pairs turned away
        // by colour before it.
        const auto at = std::find_if(tool.begin(), tool.end(), [](const QString& ALine) {
                            return ALine.endsWith(QStringLiteral(" Unsolved"));
                        }) - tool.begin();
        const int number = tool[at].section(QLatin1Char(':'), 0, 0).mid(1).toInt();
        QCOMPARE(tool[at], QStringLiteral("#%1: From B1 to C7 Unsolved").arg(number));
        QVERIFY(tool[at + 1].startsWith(QStringLiteral("#%1: From B1 to C7 Found by the complete search").arg(number)));

        F->Answers->ProveBox->setChecked(true);
        WhenWaiting(*F, work, [&] { Stop(*F, TStop(how)); }, number);
        RunCommand(*F, F->FindAllBtn, TStop(how));
        QCOMPARE(work.Given.load(), 1);
        QVERIFY(!F->Model.IsRunning());
        int sameColour = 0;
        for (const TPair& pair : QuadrantPairs(DefaultBoardSize, 1)) {
            if (pair.Start == TPoint{1, 0} && pair.End == TPoint{2, 6})
                break;
            sameColour += !ColoursAllowTour(DefaultBoardSize, pair.Start, pair.End);
        }

        const QStringList log = Log(*F).split(QLatin1Char('\n'));
        if (TStop(how) == TStop::Current) {
            QStringList want = tool;
            want.removeAt(at + 1);
            want[want.size() - 2] = QStringLiteral("Verdicts: 502 found by the ladder, 9 found by the complete search, "
                                                   "0 no tour, 1 undecided, 512 impossible by colour");
            QCOMPARE(log, want);
            QCOMPARE(Boxes.size(), 1);
        } else {
            QCOMPARE(log.mid(0, at + 1), tool.mid(0, at + 1));
            QCOMPARE(log.mid(at + 1),
                     (QStringList{QString(), QStringLiteral("-----------------------------"),
                                  QStringLiteral("Tried %1, Solved %2, Not solved 1").arg(number).arg(number - 1),
                                  QStringLiteral("Verdicts: %1 found by the ladder, 0 found by the complete search, 0 "
                                                 "no tour, 1 undecided, %2 impossible by colour")
                                      .arg(number - 1)
                                      .arg(sameColour),
                                  QString()}));
            QCOMPARE(Boxes.size(), TStop(how) == TStop::Close ? 0 : 1);
        }
    }

    // Every way to stop ends a batch on every core at the pair under way, which
    // fails; "Stop current" lets the batch go on with the next one.
    void stoppingAThreadedBatch_data() { AddStopRows(); }
    void stoppingAThreadedBatch()
    {
        QFETCH(int, how);
        TJobsFixture one;
        one.Jobs.FindAllInQuadrant(1);
        int pumps = 0;
        int under = 0;
        bool controlsOff = false;
        F->Model.OnPump = [&] {
            if (++pumps == 400) {
                under = F->Model.Jobs.Stats.Tried;
                controlsOff = !F->Answers->ProveBox->isEnabled() && !F->Answers->CountBtn->isEnabled();
                Stop(*F, TStop(how));
            }
        };
        RunCommand(*F, F->FindAllBtn, TStop(how));
        QVERIFY(under > 1);
        QVERIFY(controlsOff);
        QVERIFY(!F->Model.IsRunning());
        QVERIFY(F->Answers->ProveBox->isEnabled());

        // The lines of the pairs before the one under way are the one-thread
        // run's; that one failed.
        const TPairRecord* failed = nullptr;
        int number = 0;
        for (const TPairRecord& record : one.Jobs.Records)
            if (record.Outcome != TOutcome::SameColour && ++number == under) {
                failed = &record;
                break;
            }
        QVERIFY(failed);
        const QStringList log = F->Memo1->toPlainText().split(QLatin1Char('\n'));
        const QStringList want = Joined(one.Host.Memo).split(QLatin1Char('\n'));
        const QString prefix = QStringLiteral("#%1: ").arg(under);
        const auto at = std::find_if(log.begin(), log.end(), [&](const QString& ALine) { return ALine.startsWith(prefix); })
                        - log.begin();
        QCOMPARE(log.mid(0, at), want.mid(0, at));
        QCOMPARE(log[at], QString::fromStdString(UnsolvedLine(under, failed->Start, failed->End)));
        QCOMPARE(F->Model.Jobs.Stats.Tried, TStop(how) == TStop::Current ? 512 : under);
        QCOMPARE(Boxes.size(), TStop(how) == TStop::Close ? 0 : 1);
    }

    // "Count tours" counts on every core what the batch tool counts.
    void countEqualsTheBatchTool_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("6 x 6, A1 to B3") << 6 << QStringLiteral("A1") << QStringLiteral("B3");
        QTest::newRow("6 x 6, C3 to D3") << 6 << QStringLiteral("C3") << QStringLiteral("D3");
        QTest::newRow("5 x 5, A1 to E5") << 5 << QStringLiteral("A1") << QStringLiteral("E5");
        QTest::newRow("5 x 5, C3 to A1") << 5 << QStringLiteral("C3") << QStringLiteral("A1");
    }
    void countEqualsTheBatchTool()
    {
        QFETCH(int, size);
        QFETCH(QString, start);
        QFETCH(QString, end);
        F->BoardSizeEdt->setValue(size);
        QVERIFY(F->Answers->CountBtn->isEnabled());
        Enter(start, end);
        QTest::mouseClick(F->Answers->CountBtn, Qt::LeftButton);
        QVERIFY(Boxes.isEmpty());
        const QString tool = BatchTool({"--size", std::to_string(size), "--count", start.toStdString(),
                                        end.toStdString()});
        QCOMPARE(Log(*F), tool.section(QLatin1Char('\n'), 0, 0) + QLatin1Char('\n'));
        if (size == 6 && start == QStringLiteral("A1"))
            QCOMPARE(Log(*F), QStringLiteral("From A1 to B3: 9862 tours\n"));
        QVERIFY2(F->Moveslbl->text().startsWith(QStringLiteral("Tours from %1 to %2 counted in ").arg(start, end)),
                 qPrintable(F->Moveslbl->text()));
        QVERIFY(F->Answers->CountBtn->isEnabled());
        QVERIFY(!F->StopBtn->isVisible());
    }

    // What the colour rule leaves no tour is refused with the batch tool's
    // reason, before any count.
    void countOfASameColourPairSaysWhy_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("box");
        QTest::newRow("6 x 6, A1 to C3") << 6 << QStringLiteral("A1") << QStringLiteral("C3")
                                         << QStringLiteral("No tour from A1 to C3: both squares are of the same "
                                                           "colour, and an open tour needs squares of opposite colours");
        QTest::newRow("5 x 5, A1 to A1") << 5 << QStringLiteral("A1") << QStringLiteral("A1")
                                         << QStringLiteral("No tour from A1 to A1: an open tour needs two different "
                                                           "squares");
        QTest::newRow("5 x 5, from B1") << 5 << QStringLiteral("B1") << QString()
                                        << QStringLiteral("No tour from B1: on a board of odd size an open tour "
                                                          "starts and ends on squares of the corners' colour");
    }
    void countOfASameColourPairSaysWhy()
    {
        QFETCH(int, size);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, box);
        F->BoardSizeEdt->setValue(size);
        int counts = 0;
        CountOnly(*F->Runner, counts);
        Enter(start, end);
        QTest::mouseClick(F->Answers->CountBtn, Qt::LeftButton);
        QCOMPARE(Boxes, QStringList{box});
        QCOMPARE(counts, 0);
        QCOMPARE(F->Memo1->toPlainText(), QString());
    }

    // While a count runs, its progress line shows the time it has taken, and
    // every way to stop ends it with a line in the log that says so.
    void stoppingACount_data() { AddStopRows(); }
    void stoppingACount()
    {
        QFETCH(int, how);
        F->BoardSizeEdt->setValue(6);
        TEndlessWork work;
        F->Runner->Count = [&](const TCountTask& ATask, const TCountStatusFn&) {
            work.WaitForStop(ATask.Stop);
            TCountedTours count;
            count.Stopped = true;
            return count;
        };
        Enter(QStringLiteral("A1"), QStringLiteral("B3"));
        QString progress;
        WhenWaiting(*F, work, [&] {
            QTimer::singleShot(150, F.get(), [&, how] {
                progress = F->Moveslbl->text();
                Stop(*F, TStop(how));
            });
        });
        RunCommand(*F, F->Answers->CountBtn, TStop(how));
        QCOMPARE(work.Given.load(), 1);
        QVERIFY2(progress.startsWith(QStringLiteral("Counting the tours from A1 to B3: ")) && progress.endsWith(" s")
                     && progress != QStringLiteral("Counting the tours from A1 to B3: 0.0 s"),
                 qPrintable(progress));
        // The line of the stop, with the time the count had taken, in the log
        // and in the progress line; the earlier log gave way to it.
        static const QRegularExpression stopped(QStringLiteral("^Count from A1 to B3 stopped after \\d+\\.\\d s$"));
        QVERIFY2(stopped.match(F->Memo1->toPlainText()).hasMatch(), qPrintable(F->Memo1->toPlainText()));
        QCOMPARE(F->Moveslbl->text(), F->Memo1->toPlainText());
        QVERIFY(F->Moveslbl->text() != QStringLiteral("Count from A1 to B3 stopped after 0.0 s"));
        QVERIFY(Boxes.isEmpty());
        QVERIFY(!F->Model.IsRunning());
    }

    // The frontier count gives every pair the enumeration's figure.
    void countByEitherCounter_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("6 x 6, A1 to B3") << 6 << QStringLiteral("A1") << QStringLiteral("B3");
        QTest::newRow("6 x 6, C3 to D3") << 6 << QStringLiteral("C3") << QStringLiteral("D3");
        QTest::newRow("5 x 5, A1 to E5") << 5 << QStringLiteral("A1") << QStringLiteral("E5");
        QTest::newRow("5 x 5, from C3") << 5 << QStringLiteral("C3") << QString();
    }
    void countByEitherCounter()
    {
        QFETCH(int, size);
        QFETCH(QString, start);
        QFETCH(QString, end);
        F->BoardSizeEdt->setValue(size);
        Enter(start, end);
        QStringList logs;
        for (const TCounterKind counter : {TCounterKind::Search, TCounterKind::Frontier}) {
            std::optional<TCounterKind> counted;
            F->Runner->Count = [&](const TCountTask& ATask, const TCountStatusFn& AOnStatus) {
                counted = ATask.Counter;
                return CountTours(ATask, AOnStatus);
            };
            F->Answers->ForcedCounter = counter;
            F->Answers->Update();
            QVERIFY(F->Answers->CountBtn->isEnabled());
            QVERIFY2(F->Answers->CountBtn->toolTip().endsWith(counter == TCounterKind::Search
                                                                  ? QStringLiteral(", by the enumeration")
                                                                  : QStringLiteral(", by the frontier count")),
                     qPrintable(F->Answers->CountBtn->toolTip()));
            QTest::mouseClick(F->Answers->CountBtn, Qt::LeftButton);
            QCOMPARE(counted, std::optional<TCounterKind>(counter));
            logs += Log(*F);
        }
        QVERIFY(Boxes.isEmpty());
        QCOMPARE(logs[1], logs[0]);
        std::vector<std::string> args{"--size", std::to_string(size), "--count", start.toStdString()};
        if (!end.isEmpty()) {
            args.push_back(end.toStdString());
            QCOMPARE(logs[0], BatchTool(args).section(QLatin1Char('\n'), 0, 0) + QLatin1Char('\n'));
        } else {
            QCOMPARE(logs[0], BatchTool(args));
        }
    }

    // With the end square left empty, the count goes from the start to every
    // end square: a line for each end the colour rule allows, the total, and the figures
    // of every end square for the model's listeners.
    void countFromAStart()
    {
        F->BoardSizeEdt->setValue(5);
        TEndCountsSeen seen(F->Model);
        Enter(QStringLiteral("A1"), QString());
        QTest::mouseClick(F->Answers->CountBtn, Qt::LeftButton);
        QVERIFY(Boxes.isEmpty());
        QCOMPARE(Log(*F), BatchTool({"--size", "5", "--count", "A1"}));
        QVERIFY(Log(*F).endsWith(QStringLiteral("\n\nTotal: 304 tours\n")));
        QCOMPARE(F->Moveslbl->text().left(27), QStringLiteral("Tours from A1 counted in 0."));
        QCOMPARE(seen.Shown.size(), std::size_t{1});
        const TEndCounts& counts = seen.Shown.front();
        QCOMPARE(counts.Columns, 5);
        QCOMPARE(counts.Rows, 5);
        QCOMPARE(CellName(counts.Start), std::string("A1"));
        QCOMPARE(ExactCountText(counts.Total()), std::string("304"));
        QCOMPARE(ExactCountText(counts.At({4, 4})), std::string("56"));
        QCOMPARE(ExactCountText(counts.At({0, 4})), std::string("60"));
        QCOMPARE(ExactCountText(counts.At({1, 0})), std::string("0"));
        QVERIFY(F->Model.EndCounts().has_value());
        QCOMPARE(F->Model.EndCounts()->Tours, counts.Tours);
        QCOMPARE(seen.Cleared, 0);
        // The board shows them as its heat map.
        QVERIFY(F->BoardView->Heat().has_value());
        QCOMPARE(F->BoardView->Heat()->Tours, counts.Tours);
        QCOMPARE(F->BoardView->TipAt(F->BoardView->CellRect(4, 4).center()), QStringLiteral("E5: 56 tours from A1"));

        // The next command takes them back, and so does a new board.
        Enter(QStringLiteral("A1"), QStringLiteral("E5"));
        QTest::mouseClick(F->Answers->CountBtn, Qt::LeftButton);
        QCOMPARE(Log(*F), QStringLiteral("From A1 to E5: 56 tours\n"));
        QCOMPARE(seen.Cleared, 1);
        QVERIFY(!F->Model.EndCounts());
        QVERIFY(!F->BoardView->Heat());
        Enter(QStringLiteral("C3"), QString());
        QTest::mouseClick(F->Answers->CountBtn, Qt::LeftButton);
        QCOMPARE(seen.Shown.size(), std::size_t{2});
        QCOMPARE(ExactCountText(seen.Shown.back().Total()), std::string("64"));
        F->BoardSizeEdt->setValue(6);
        QCOMPARE(seen.Cleared, 2);
        QVERIFY(!F->Model.EndCounts());
    }

    // The counts from every start square of the corners' colour together are
    // every tour of the board.
    void countsFromEveryStartAddUpToTheBoard()
    {
        F->BoardSizeEdt->setValue(5);
        TEndCountsSeen seen(F->Model);
        TExactCount total = 0;
        for (int k = 0; k < 25; k += 2) {
            Enter(QString::fromStdString(CellName(k % 5, k / 5)), QString());
            QTest::mouseClick(F->Answers->CountBtn, Qt::LeftButton);
            QCOMPARE(seen.Shown.size(), std::size_t(k / 2 + 1));
            const TExactCount tours = seen.Shown.back().Total();
            total += tours;
            const QString line = QStringLiteral("Total: %1 tours\n").arg(QString::fromStdString(ExactCountText(tours)));
            QVERIFY(Log(*F).endsWith(line));
        }
        QVERIFY(Boxes.isEmpty());
        QCOMPARE(ExactCountText(total), std::string("1728"));
    }

    // A board that the rule's counter does not reach: the button is off, and
    // its tool tip and the box of a click say why, with the estimate when
    // memory is short; nothing is counted.
    void countRefusesWhatNoCounterReaches_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("forced");  // -1: the rule's own counter
        QTest::addColumn<qulonglong>("memory");
        QTest::addColumn<QString>("reason");
        QTest::newRow("8 x 8") << 8 << -1 << 0ULL
                               << QStringLiteral("The enumeration counts square boards up to 7 x 7, which already has "
                                                 "165,575,218,320 tours and takes hours on many cores, and the "
                                                 "frontier count reaches boards up to 7 squares across: the states of "
                                                 "8 x 8 do not fit its keys");
        QTest::newRow("8 x 8, frontier count") << 8 << int(TCounterKind::Frontier) << 0ULL
                                               << QStringLiteral("The frontier count reaches boards up to 7 squares "
                                                                 "across: the states of 8 x 8 do not fit its keys");
        QTest::newRow("6 x 6, frontier count in 1 MB")
            << 6 << int(TCounterKind::Frontier) << 1048576ULL
            << QStringLiteral("The frontier count of 6 x 6 needs about 817 MB for its states (9282800 at once), more "
                              "than the 1 MB it may hold");
    }
    void countRefusesWhatNoCounterReaches()
    {
        QFETCH(int, size);
        QFETCH(int, forced);
        QFETCH(qulonglong, memory);
        QFETCH(QString, reason);
        F->BoardSizeEdt->setValue(size);
        int counts = 0;
        CountOnly(*F->Runner, counts);
        if (forced >= 0)
            F->Answers->ForcedCounter = TCounterKind(forced);
        F->Answers->MemoryLimit = memory;
        F->Answers->Update();
        QVERIFY(!F->Answers->CountBtn->isEnabled());
        QCOMPARE(F->Answers->CountBtn->toolTip(), reason);
        // The board may have come out of reach since the button was last set.
        Enter(QStringLiteral("A1"), QString());
        const QString log = F->Memo1->toPlainText();
        F->Answers->CountBtnClick();
        QCOMPARE(Boxes, QStringList{reason});
        QCOMPARE(counts, 0);
        QCOMPARE(F->Memo1->toPlainText(), log);
    }

    // A frontier count that would pass its memory while it runs ends as a
    // stopped count does, and a box says what it needed.
    void countOutOfMemorySaysSo()
    {
        F->BoardSizeEdt->setValue(6);
        F->Answers->ForcedCounter = TCounterKind::Frontier;
        F->Answers->Update();
        TEndCountsSeen seen(F->Model);
        const TCountReach reach = CountReach(6, 6, TCounterKind::Frontier, std::uint64_t{1} << 40);
        const TFrontierMemoryError full("full", 3'100'000'000, 2'000'000'000);
        F->Runner->Count = [&](const TCountTask&, const TCountStatusFn&) {
            TCountedTours counted;
            counted.Refusal = TCountRefusal::RanOutOfMemory;
            counted.Reason = RefusalText(RanOutOfMemory(reach, full));
            return counted;
        };
        Enter(QStringLiteral("A1"), QString());
        QTest::mouseClick(F->Answers->CountBtn, Qt::LeftButton);
        QCOMPARE(Boxes, QStringList{QStringLiteral("Out of memory: the frontier count needed 3.1 GB, more than the "
                                                   "2.0 GB it may hold")});
        static const QRegularExpression stopped(
            QStringLiteral("^Count from A1 stopped after \\d+\\.\\d s: out of memory$"));
        QVERIFY2(stopped.match(F->Memo1->toPlainText()).hasMatch(), qPrintable(F->Memo1->toPlainText()));
        QCOMPARE(F->Moveslbl->text(), F->Memo1->toPlainText());
        QVERIFY(seen.Shown.empty());
    }

    // A count from a start stopped after some of its end squares leaves no
    // figures: its stop line alone, no end counts. Its progress line shows the
    // frontier count's passes, squares, states and memory.
    void stoppingACountFromAStart_data() { AddStopRows(); }
    void stoppingACountFromAStart()
    {
        QFETCH(int, how);
        F->BoardSizeEdt->setValue(6);
        F->Answers->ForcedCounter = TCounterKind::Frontier;
        F->Answers->Update();
        TEndCountsSeen seen(F->Model);
        Enter(QStringLiteral("A1"), QString());
        QString progress;
        WhenReady(*F, [&] { return F->Runner->CountStatus().Frontier.PassesDone >= 1; },
                  [&] {
                      QTimer::singleShot(150, F.get(), [&, how] {
                          progress = F->Moveslbl->text();
                          Stop(*F, TStop(how));
                      });
                  });
        RunCommand(*F, F->Answers->CountBtn, TStop(how));
        static const QRegularExpression counting(QStringLiteral(
            "^Counting the tours from A1: \\d+\\.\\d s, pass \\d+ of 18, \\d+ of 648 squares, \\d+ states, "
            "\\d+(\\.\\d)? [MG]B$"));
        QVERIFY2(counting.match(progress).hasMatch(), qPrintable(progress));
        static const QRegularExpression stopped(QStringLiteral("^Count from A1 stopped after \\d+\\.\\d s$"));
        QVERIFY2(stopped.match(F->Memo1->toPlainText()).hasMatch(), qPrintable(F->Memo1->toPlainText()));
        QVERIFY(seen.Shown.empty());
        QVERIFY(!F->Model.EndCounts());
        QVERIFY(Boxes.isEmpty());
        QVERIFY(!F->Model.IsRunning());
    }
};

QTEST_MAIN(TAnswersTest)
#include "answers_test.moc"
