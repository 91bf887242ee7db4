// The keyboard in the real window: the Tab chain, Enter, Escape, the arrow keys
// in the picker and the budget choice, and where the focus is after a run.
#include "U_Quorvane.h"
#include "window_fixture.h"
#include "board_view.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <cstdint>
#include <functional>
#include <memory>

namespace {

// A null widget gives "(none)", so a lost focus shows up as a readable name in a failed comparison
// instead of a crash.
QString NameOf(const QWidget* AWidget)
{
    return AWidget ? AWidget->objectName() : QStringLiteral("(none)");
}

// The focus from AStart on, after each of ASteps presses of Tab (or Shift+Tab).
QStringList Walk(QWidget* AStart, bool AForwards, int ASteps)
{
    // The first name is read back from the application, not taken from AStart: a widget that
    // refuses the focus shows at once. The list holds ASteps + 1 names, or fewer if the focus gets
    // lost on the way.
    AStart->setFocus(Qt::OtherFocusReason);
    QStringList names{NameOf(QApplication::focusWidget())};
    for (int i = 0; i < ASteps; ++i) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused)
            break;
        // The key goes to the widget focused now, so each control's own handling of Tab is part of
        // the walk. One that kept Tab for itself would appear twice in a row. Shift+Tab is a key
        // of its own in Qt, Key_Backtab.
        if (AForwards)
            QTest::keyClick(focused, Qt::Key_Tab);
        else
            QTest::keyClick(focused, Qt::Key_Backtab, Qt::ShiftModifier);
        names << NameOf(QApplication::focusWidget());
    }
    return names;
}

// Works on a copy, so the caller's chain stays usable. As a chain starts and ends with the same
// control, its reverse is the walk backwards from that same start.
QStringList Reversed(QStringList AList)
{
    std::reverse(AList.begin(), AList.end());
    return AList;
}

// The Tab chain when no command runs, with the budget item that is checked.
QStringList IdleChain(const QString& ABudgetItem)
{
    // Speedbar stands at both ends to close the ring: 14 names for 13 stops. The three budget
    // items share one stop, the checked one, which is why its name is passed in.
    return {QStringLiteral("Speedbar"),     QStringLiteral("StartEdt"),    QStringLiteral("EndEdt"),
            QStringLiteral("ClosedBox"),    QStringLiteral("Find1Btn"),    QStringLiteral("StringGrid1"),
            QStringLiteral("FindAllBtn"),   QStringLiteral("FindBoardBtn"), QStringLiteral("ProveBox"),
            QStringLiteral("Memo1"),        ABudgetItem,                    QStringLiteral("BoardSizeEdt"),
            QStringLiteral("Board"),        QStringLiteral("Speedbar")};
}

// The tour from A1 to H7 at full speed, for the next command.
void FindOneQuickly(Tf& AForm)
{
    // Only fills in the controls; the caller starts the command by mouse or key.
    AForm.Speedbar->setValue(1000);
    AForm.StartEdt->setText(QStringLiteral("A1"));
    AForm.EndEdt->setText(QStringLiteral("H7"));
}

}  // namespace

// QtTest calls init and cleanup around each data row, so every row starts with a window of its own
// and may leave it in any state. QObject has to stay the first base, as moc requires.
class TFocusTest : public QObject, public TWindowFixture {
    Q_OBJECT

private slots:
    void init()
    {
        Open(DefaultBoardSize, true);
        // Walk reports object names, so the budget items get names here that the expected chains
        // can spell out.
        F->RadioItems[0]->setObjectName(QStringLiteral("100"));
        F->RadioItems[1]->setObjectName(QStringLiteral("1000"));
        F->RadioItems[2]->setObjectName(QStringLiteral("5000"));
    }
    void cleanup() { Close(); }

    // Tab and Shift+Tab go round every enabled control and change nothing.
    void tabWalksEveryControl_data()
    {
        // The "before" text selects a branch in the test body; an empty one matches none and
        // leaves the window as opened. "budgetItem" is an object name given in init.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("budgetItem");
        QTest::newRow("at start-up") << QString() << QStringLiteral("100");
        QTest::newRow("5000 clicked") << QStringLiteral("click 5000") << QStringLiteral("5000");
        QTest::newRow("1000 by arrow key") << QStringLiteral("arrow to 1000") << QStringLiteral("1000");
        QTest::newRow("picker on 4") << QStringLiteral("picker 4") << QStringLiteral("100");
        QTest::newRow("after Find 1 tour") << QStringLiteral("Find1Btn") << QStringLiteral("100");
        QTest::newRow("after Find all in quadrant") << QStringLiteral("FindAllBtn") << QStringLiteral("100");
    }
    void tabWalksEveryControl()
    {
        QFETCH(QString, before);
        QFETCH(QString, budgetItem);
        if (before == QStringLiteral("click 5000")) {
            QTest::mouseClick(F->RadioItems[2], Qt::LeftButton);
        } else if (before == QStringLiteral("arrow to 1000")) {
            // The arrow key moves the check mark along with the focus, so the Tab stop of the
            // group has to move to 1000 too.
            F->RadioItems[0]->setFocus(Qt::TabFocusReason);
            QTest::keyClick(F->RadioItems[0], Qt::Key_Right);
        } else if (before == QStringLiteral("picker 4")) {
            F->StringGrid1->setCurrentCell(1, 1);
        } else if (before == QStringLiteral("Find1Btn")) {
            FindOneQuickly(*F);
            QTest::mouseClick(F->Find1Btn, Qt::LeftButton);
            // The click returns only when the run is over, so the count can be checked right after
            // it.
            QCOMPARE(F->Model.Jobs.Stats.Tried, 1);
        } else if (before == QStringLiteral("FindAllBtn")) {
            QTest::mouseClick(F->FindAllBtn, Qt::LeftButton);
            QCOMPARE(F->Model.Jobs.Stats.Tried, 512);
        }
        // Read after the preparation and before the walks. A table can use Tab to move its current
        // cell, and only a comparison with these values shows that it did not.
        const int row = F->StringGrid1->currentRow();
        const int column = F->StringGrid1->currentColumn();
        const int budget = F->Model.Board.MaxMoves;
        const QStringList chain = IdleChain(budgetItem);

        // Two rounds forwards: 2 * 13 = 26 presses give 27 names, the 14 of the chain and 13 more.
        // mid(1) drops the Speedbar that would otherwise stand twice where the rounds meet.
        QCOMPARE(Walk(F->Speedbar, true, 2 * (chain.size() - 1)), chain + chain.mid(1));
        QCOMPARE(Walk(F->Speedbar, false, chain.size() - 1), Reversed(chain));

        QCOMPARE(F->StringGrid1->currentRow(), row);
        QCOMPARE(F->StringGrid1->currentColumn(), column);
        QCOMPARE(F->Model.Board.MaxMoves, budget);
        // The count is still that of the preparation, so no key press of the walks started a
        // command.
        QCOMPARE(F->Model.Jobs.Stats.Tried, before == QStringLiteral("FindAllBtn") ? 512 : before == "Find1Btn" ? 1 : 0);
    }

    // While a command runs the stop buttons join the chain and the command buttons
    // are left out.
    void tabDuringARun()
    {
        F->Speedbar->setValue(0);  // 1000 ms per step: the run waits for the test
        QStringList forwards, backwards;
        // The timer must be set before the click, which does not return while the run lasts. It
        // fires inside the first pause of the run.
        QTimer::singleShot(50, F.get(), [&] {
            forwards = Walk(F->Speedbar, true, 9);
            backwards = Walk(F->Speedbar, false, 9);
            // Comes after both walks, because it ends the run they need; without it the click
            // below would go on waiting.
            QTest::mouseClick(F->stopallBtn, Qt::LeftButton);
        });
        QTest::mouseClick(F->Find1Btn, Qt::LeftButton);
        // Nine stops: of the 13 idle ones ClosedBox, ProveBox, BoardSizeEdt and the three command
        // buttons drop out, and two stop buttons come in behind Speedbar. The comparison waits
        // until here because a failing QCOMPARE inside the lambda would leave only the lambda.
        const QStringList chain{QStringLiteral("Speedbar"), QStringLiteral("StopBtn"),     QStringLiteral("stopallBtn"),
                                QStringLiteral("StartEdt"), QStringLiteral("EndEdt"),      QStringLiteral("StringGrid1"),
                                QStringLiteral("Memo1"),    QStringLiteral("100"),         QStringLiteral("Board"),
                                QStringLiteral("Speedbar")};
        QCOMPARE(forwards, chain);
        QCOMPARE(backwards, Reversed(chain));
        QCOMPARE(F->StringGrid1->currentRow(), 0);
        QCOMPARE(F->StringGrid1->currentColumn(), 0);
    }

    // From the cell at 0, 0, Right leads to column 1 and Down to row 1, the cell that shows 4.
    void arrowKeysMoveThePickersCell()
    {
        F->StringGrid1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(F->StringGrid1, Qt::Key_Right);
        QCOMPARE(F->StringGrid1->currentColumn(), 1);
        QTest::keyClick(F->StringGrid1, Qt::Key_Down);
        QCOMPARE(F->StringGrid1->currentRow(), 1);
        QCOMPARE(F->StringGrid1->currentItem()->text(), QStringLiteral("4"));
    }

    void arrowKeysChooseTheBudget()
    {
        F->RadioItems[0]->setFocus(Qt::TabFocusReason);
        QTest::keyClick(F->RadioItems[0], Qt::Key_Right);
        // The focus has to follow the check mark, since the next key press is sent to this item.
        // MaxMoves is compared as well, to prove that the choice reached the board and not just
        // the buttons.
        QCOMPARE(QApplication::focusWidget(), F->RadioItems[1]);
        QVERIFY(F->RadioItems[1]->isChecked());
        QCOMPARE(F->Model.Board.MaxMoves, 1000);
        QTest::keyClick(F->RadioItems[1], Qt::Key_Right);
        QVERIFY(F->RadioItems[2]->isChecked());
        QCOMPARE(F->Model.Board.MaxMoves, 5000);
        QTest::keyClick(F->RadioItems[2], Qt::Key_Left);
        QVERIFY(F->RadioItems[1]->isChecked());
        QCOMPARE(F->Model.Board.MaxMoves, 1000);
    }

    // Enter and Return click a focused command button; in an edit box they find
    // one tour. Focus is back where it was when the command started.
    void enterRunsTheCommand_data()
    {
        // "control" is an object name for findChild. Return and the Enter of the keypad are
        // different key codes in Qt, so both get rows.
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("tried");
        QTest::newRow("Return on Find1Btn") << QStringLiteral("Find1Btn") << int(Qt::Key_Return) << 1;
        QTest::newRow("Enter on Find1Btn") << QStringLiteral("Find1Btn") << int(Qt::Key_Enter) << 1;
        QTest::newRow("Return on FindAllBtn") << QStringLiteral("FindAllBtn") << int(Qt::Key_Return) << 512;
        QTest::newRow("Enter on FindAllBtn") << QStringLiteral("FindAllBtn") << int(Qt::Key_Enter) << 512;
        QTest::newRow("Return in StartEdt") << QStringLiteral("StartEdt") << int(Qt::Key_Return) << 1;
        QTest::newRow("Enter in EndEdt") << QStringLiteral("EndEdt") << int(Qt::Key_Enter) << 1;
    }
    void enterRunsTheCommand()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(int, tried);
        FindOneQuickly(*F);
        QWidget* widget = F->findChild<QWidget*>(control);
        QVERIFY(widget);
        widget->setFocus(Qt::TabFocusReason);
        QTest::keyClick(widget, Qt::Key(key));
        QCOMPARE(F->Model.Jobs.Stats.Tried, tried);
        // Just the first line is compared, as a batch writes many. A batch takes its pairs from
        // the quadrant and not from the edit boxes: it starts with A1 to B1 although H7 was
        // entered.
        QCOMPARE(F->Memo1->toPlainText().split(QLatin1Char('\n')).first(),
                 tried == 1 ? QStringLiteral("#1: From A1 to H7 Solved in 63 move attempts")
                            : QStringLiteral("#1: From A1 to B1 Solved in 74 move attempts"));
        QCOMPARE(NameOf(QApplication::focusWidget()), control);
    }

    // The focus comes back to the button the mouse clicked, after the run and
    // after its box.
    void focusComesBackAfterARun_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("end");
        QTest::newRow("Find 1 tour, solved") << QStringLiteral("Find1Btn") << QStringLiteral("H7");
        QTest::newRow("Find 1 tour, not solved") << QStringLiteral("Find1Btn") << QStringLiteral("C7");
        QTest::newRow("Find all in quadrant") << QStringLiteral("FindAllBtn") << QStringLiteral("H7");
    }
    void focusComesBackAfterARun()
    {
        QFETCH(QString, button);
        QFETCH(QString, end);
        FindOneQuickly(*F);
        // B1 to C7 needs more than the 100 attempts of the default budget, so this row ends with a
        // box. The start square set by FindOneQuickly is replaced to match.
        F->StartEdt->setText(end == QStringLiteral("C7") ? QStringLiteral("B1") : QStringLiteral("A1"));
        F->EndEdt->setText(end);
        auto* widget = F->findChild<QPushButton*>(button);
        // A mouse click does not give a button the focus on every platform, so it is put there
        // first.
        widget->setFocus(Qt::TabFocusReason);
        QString focusedDuring;
        // Keeps the name seen at the first pump only. If no pump came, the name stays empty and
        // the check after the click fails, rather than the next one passing for nothing.
        F->Model.OnPump = [&] {
            if (focusedDuring.isEmpty())
                focusedDuring = NameOf(QApplication::focusWidget());
        };
        QTest::mouseClick(widget, Qt::LeftButton);
        QVERIFY(!focusedDuring.isEmpty());
        QVERIFY2(focusedDuring != button, "a disabled button cannot keep the focus");
        QCOMPARE(NameOf(QApplication::focusWidget()), button);
        QCOMPARE(F->StringGrid1->currentRow(), 0);
        QCOMPARE(F->StringGrid1->currentColumn(), 0);
    }

    // Both stop buttons and Escape end an animated single tour that would take
    // hours, as they end a batch.
    void stoppingASingleTour_data()
    {
        // The first two values are object names of buttons, clicked by the last branch of the
        // test; the others each have a branch of their own.
        QTest::addColumn<QString>("how");
        QTest::newRow("Stop current") << QStringLiteral("StopBtn");
        QTest::newRow("Stop all") << QStringLiteral("stopallBtn");
        QTest::newRow("Return on Stop all") << QStringLiteral("Return");
        QTest::newRow("Escape") << QStringLiteral("Escape");
        QTest::newRow("Escape in an edit box") << QStringLiteral("Escape in StartEdt");
    }
    void stoppingASingleTour()
    {
        QFETCH(QString, how);
        // A large budget and the longest pause keep the search running well past the moment the
        // timer fires.
        F->RadioItems[2]->click();  // 5000
        F->Speedbar->setValue(0);   // 1000 ms per step
        F->StartEdt->setText(QStringLiteral("B1"));
        F->EndEdt->setText(QStringLiteral("C7"));
        bool shown = false;
        QTimer::singleShot(50, F.get(), [&] {
            shown = F->StopBtn->isVisible() && F->stopallBtn->isVisible();
            if (how == QStringLiteral("Return")) {
                F->stopallBtn->setFocus(Qt::TabFocusReason);
                QTest::keyClick(F->stopallBtn, Qt::Key_Return);
            } else if (how == QStringLiteral("Escape")) {
                // Goes to whichever widget holds the focus during the run, which cannot be the
                // disabled Find1Btn.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            } else if (how == QStringLiteral("Escape in StartEdt")) {
                F->StartEdt->setFocus(Qt::TabFocusReason);
                QTest::keyClick(F->StartEdt, Qt::Key_Escape);
            } else {
                QTest::mouseClick(F->findChild<QPushButton*>(how), Qt::LeftButton);
            }
        });
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(F->Find1Btn, Qt::LeftButton);
        QVERIFY2(clock.elapsed() < 5000, "the tour was not stopped");
        QVERIFY(shown);
        // A stop is no failure: the log and the box say that the search was stopped.
        QCOMPARE(F->Memo1->toPlainText(), QStringLiteral("#1: From B1 to C7 Stopped"));
        // How many attempts fit in before the stop depends on timing, so the number is read from
        // the last record and built into the expected box text. With 1000 ms a step and a stop
        // after about 50 ms it has to be small.
        const std::int64_t tries = F->Model.Records().back().TotalTries;
        QVERIFY2(tries < 5, "stopped within the first pauses");
        QCOMPARE(Boxes, QStringList{QStringLiteral("Search from B1 to C7 stopped after %1 move attempts").arg(tries)});
        QVERIFY(!F->StopBtn->isVisible());
        QVERIFY(!F->stopallBtn->isVisible());
        QVERIFY(!F->Model.IsRunning());
    }

    // The same key in the same edit box stops a run in the test above; with no run it must not
    // leave a stop request in Tag.
    void escapeWithoutARunChangesNothing()
    {
        QTest::keyClick(F->StartEdt, Qt::Key_Escape);
        QCOMPARE(F->Model.Board.Tag, StopNone);
    }
};

// Supplies main with a QApplication, which the widgets and the focus queries need.
QTEST_MAIN(TFocusTest)
#include "focus_test.moc"
