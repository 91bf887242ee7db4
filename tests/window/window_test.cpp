// The real window on Qt's offscreen platform, driven through its controls.
#include "U_Quorvane.h"
#include "window_fixture.h"
#include "board_controls.h"
#include "board_text.h"
#include "board_view.h"
#include "tour_validator.h"

#include <QApplication>
#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTextBlock>
#include <QTableWidget>
#include <QTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Tail of the message for a text that is not two characters long. The rows put "Invalid location "
// and the text in front of it.
const QString WrongLength = QStringLiteral(". Must be column 'A' to 'H'\r followed by row '1' to '8'");
// Tail of the message for a text of two characters of which at least one is out of range; there
// the front reads "Location ".
const QString BadCharacter = QStringLiteral(" is not valid, must be column 'A' to 'H'\r followed by row '1' to '8'");

// An empty log gives a list with one empty string, not an empty list, because split() keeps the
// empty part.
QStringList MemoLines(const Tf& AForm)
{
    return AForm.Memo1->toPlainText().split(QLatin1Char('\n'));
}

// Runs AAction at the first pump of whatever command the test starts next.
void AtFirstPump(const std::function<void()>& AAction)
{
    // A zero timer fires when events are next processed. The commands run inside the click and
    // process events as they go, so the action lands in the middle of the command. It has to be
    // queued before the click, which returns only when the command is over. With qApp as context
    // the timer does not depend on the window.
    QTimer::singleShot(0, qApp, AAction);
}

}  // namespace

// QObject has to stay the first base, because moc requires it. The tests reach the window through
// F and read its messages from Boxes.
class TWindowTest : public QObject, public TWindowFixture {
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each test function and each data row, so
    // numbering, slider and log start afresh every time.
    void init() { Open(); }
    void cleanup() { Close(); }

    void startupState()
    {
        QCOMPARE(F->windowTitle(),
                 QStringLiteral("Quorvane (Sample tours from each square to all 32  valid ending squares)"));
        // The slider runs against the delay: 1000 - 900 = 100 ms.
        QCOMPARE(F->Speedbar->value(), 900);
        QCOMPARE(F->Model.Board.Delay, 100);
        QCOMPARE(F->Model.Board.MaxMoves, 100);
        QVERIFY(F->RadioItems[0]->isChecked());
        QCOMPARE(F->RadioItems[1]->text(), QStringLiteral("1000"));
        QCOMPARE(F->RadioItems[2]->text(), QStringLiteral("5000"));
        // The picker is a 2 x 2 grid numbered row by row, so item(row, column) with 1, 0 is
        // quadrant 3.
        QCOMPARE(F->StringGrid1->item(0, 0)->text(), QStringLiteral("1"));
        QCOMPARE(F->StringGrid1->item(0, 1)->text(), QStringLiteral("2"));
        QCOMPARE(F->StringGrid1->item(1, 0)->text(), QStringLiteral("3"));
        QCOMPARE(F->StringGrid1->item(1, 1)->text(), QStringLiteral("4"));
        QCOMPARE(F->StringGrid1->currentRow(), 0);
        QCOMPARE(F->StringGrid1->currentColumn(), 0);
        QVERIFY(!F->StopBtn->isVisible());
        QVERIFY(!F->stopallBtn->isVisible());
        QVERIFY(!F->Panel1->isVisible());
        QCOMPARE(F->Moveslbl->text(), QStringLiteral("Total moves tried: "));
        QCOMPARE(F->Gamelevel->text(), QStringLiteral("Curent tour being tested"));
        QCOMPARE(F->StartEdt->text(), QStringLiteral("A1"));
        QCOMPARE(F->EndEdt->text(), QStringLiteral("H7"));
        // A default TShownBoard stands for a board with no tour on it.
        QCOMPARE(ShownBoard(F->Model.Board), TShownBoard{});

        const QStringList memo = MemoLines(*F);
        // The size is checked before the lines are indexed; the last one read is memo[18].
        QCOMPARE(memo.size(), 19);
        QCOMPARE(memo[0], QStringLiteral("A Knight's Tour Investigation;"));
        QCOMPARE(memo[1], QString());
        QCOMPARE(memo[2], QStringLiteral("Does a path exist from every cell to every cell of the opposite "));
        QCOMPARE(memo[9], QStringLiteral("select any quadrant to search for its  512 tours."));
        QCOMPARE(memo[11],
                 QStringLiteral("From the \"All in Quadrant\" panel, select a quadrant (1,2,3, or 4), then "));
        QCOMPARE(memo[14], QStringLiteral("\"Single tour\" panel."));
        QCOMPARE(memo[16], QStringLiteral("Search uses the \"Warnsdorf algorithm\", cells with fewest availble "));
        QCOMPARE(memo[18], QStringLiteral("searches in reversed, rotated, and rotated-reversed are tried."));
    }

    // The rectangles are relative to each control's own parent, as QWidget::geometry() gives them,
    // so a control inside a panel or group has small offsets.
    void layout_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("Memo1") << QStringLiteral("Memo1") << QRect(24, 16, 417, 337);
        QTest::newRow("SolvingPanel") << QStringLiteral("SolvingPanel") << QRect(24, 364, 353, 257);
        QTest::newRow("Speedbar") << QStringLiteral("Speedbar") << QRect(67, 28, 230, 37);
        QTest::newRow("StopBtn") << QStringLiteral("StopBtn") << QRect(116, 208, 77, 25);
        QTest::newRow("stopallBtn") << QStringLiteral("stopallBtn") << QRect(208, 208, 89, 25);
        QTest::newRow("GroupBox1") << QStringLiteral("GroupBox1") << QRect(16, 64, 145, 121);
        QTest::newRow("StartEdt") << QStringLiteral("StartEdt") << QRect(88, 18, 25, 21);
        QTest::newRow("EndEdt") << QStringLiteral("EndEdt") << QRect(88, 50, 25, 21);
        QTest::newRow("Find1Btn") << QStringLiteral("Find1Btn") << QRect(32, 88, 75, 25);
        QTest::newRow("GroupBox2") << QStringLiteral("GroupBox2") << QRect(176, 64, 145, 121);
        QTest::newRow("StringGrid1") << QStringLiteral("StringGrid1") << QRect(64, 24, 53, 53);
        QTest::newRow("FindAllBtn") << QStringLiteral("FindAllBtn") << QRect(16, 88, 113, 25);
        QTest::newRow("Panel1") << QStringLiteral("Panel1") << QRect(480, 8, 513, 505);
        QTest::newRow("Board") << QStringLiteral("Board") << QRect(480, 8, 507, 507);
        QTest::newRow("StaticText1") << QStringLiteral("StaticText1") << QRect(0, 653, 1016, 20);
    }
    void layout()
    {
        QFETCH(QString, control);
        QFETCH(QRect, geometry);
        // The menu bar stands above the designed client area.
        QCOMPARE(F->ClientArea->size(), QSize(1016, 673));
        QCOMPARE(F->ClientArea->mapTo(F.get(), QPoint(0, 0)), QPoint(0, F->MenuBar->height()));
        QCOMPARE(F->size(), QSize(1016, 673 + F->MenuBar->height()));
        // Looks the control up by its object name, so the names in the table must match those the
        // window sets. The check after it stops a misspelt one before the pointer is used.
        const QWidget* widget = F->findChild<QWidget*>(control);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), geometry);
    }

    // The board grows into its place; the controls under it keep their distance
    // from its bottom, and the width it leaves goes to the log, with the board
    // and those controls moved right by as much.
    void resizeMovesBottomAnchoredControls()
    {
        // Read before the resize, because the later check compares against this place and not
        // against fixed numbers.
        const QPoint boardSize = F->BoardSizeEdt->pos();
        // Both sides of the client area grow by 100: 1016 to 1116 and 673 to 773.
        F->resize(1116, 773 + F->MenuBar->height());
        // Keeps its distance from the bottom edge: 364 + 100 = 464, with the left edge unchanged.
        QCOMPARE(F->SolvingPanel->pos(), QPoint(24, 464));
        QCOMPARE(F->StaticText1->geometry(), QRect(0, 753, 1116, 20));
        // A board of 73-pixel cells, 595 high, leaves 100 - 88 = 12 pixels of width.
        QCOMPARE(F->BoardView->geometry(), QRect(492, 8, 595, 595));
        // The log takes the 12 pixels of width left over by the board and all 100 pixels of new
        // height: 337 + 100 = 437.
        QCOMPARE(F->Memo1->geometry(), QRect(24, 16, 417 + 12, 437));
        // The board grew from 507 to 595 pixels, so what stands under it moves down by 88, and
        // right by the same 12 as the board: 480 + 12 = 492.
        QCOMPARE(F->Moveslbl->pos(), QPoint(492, 593 + 88));
        QCOMPARE(F->Gamelevel->pos(), QPoint(492, 616 + 88));
        QCOMPARE(F->RadioGroup1->pos(), QPoint(492, 528 + 88));
        QCOMPARE(F->BoardSizeEdt->pos(), boardSize + QPoint(12, 88));
        // The board's last pixel row is 8 + 595 - 1 = 602 and the group starts at 528 + 88 = 616,
        // so they do not overlap.
        QVERIFY(F->BoardView->geometry().bottom() < F->RadioGroup1->geometry().top());
    }

    // Made smaller than designed, the window keeps the designed client area and
    // scrolls it: every control keeps its place and size.
    void smallerThanDesignedScrolls()
    {
        F->resize(700, 500);
        QCOMPARE(F->size(), QSize(700, 500));
        QCOMPARE(F->ClientArea->size(), QSize(1016, 673));
        // The scroll bars may appear only after more events have been handled, so this check is
        // retried and not made once.
        QTRY_VERIFY(F->ClientScroller->horizontalScrollBar()->isVisible());
        QTRY_VERIFY(F->ClientScroller->verticalScrollBar()->isVisible());
        QVERIFY(F->SolvingPanel->geometry().top() > F->Memo1->geometry().bottom());
        QCOMPARE(F->BoardView->geometry(), QRect(480, 8, 507, 507));
        // Scrolls to the strip at the bottom of the client area with no margin. Its lower edge
        // must then meet the viewport's lower edge, which shows that the last pixel row can be
        // reached. Both edges are mapped to the window, since the two widgets have different
        // parents.
        F->ClientScroller->ensureWidgetVisible(F->StaticText1, 0, 0);
        QCOMPARE(F->StaticText1->mapTo(F.get(), QPoint(0, F->StaticText1->height())).y(),
                 F->ClientScroller->viewport()->mapTo(F.get(), QPoint(0, F->ClientScroller->viewport()->height())).y());
        // At its designed size again, nothing scrolls.
        F->resize(1016, 673 + F->MenuBar->height());
        QTRY_VERIFY(!F->ClientScroller->horizontalScrollBar()->isVisible());
        QTRY_VERIFY(!F->ClientScroller->verticalScrollBar()->isVisible());
        QCOMPARE(F->ClientArea->mapTo(F.get(), QPoint(0, 0)), QPoint(0, F->MenuBar->height()));
    }

    // The whole window is set in one face at the pixel sizes of the layout, and in
    // it every line of the introduction fits the log's width without wrapping.
    void introductionLinesFitTheLog()
    {
        // QFontInfo tells the font in real use and not the one asked for, so a missing face that
        // Qt replaced by another would show up here.
        QCOMPARE(QFontInfo(F->font()).family(), QStringLiteral("PT Sans"));
        QCOMPARE(QFontInfo(F->font()).pixelSize(), 11);
        QCOMPARE(QFontInfo(F->BoardView->font()).family(), QStringLiteral("PT Sans"));
        for (const QWidget* large : {static_cast<const QWidget*>(F->Memo1), static_cast<const QWidget*>(F->Label2),
                                     static_cast<const QWidget*>(F->StaticText1)}) {
            QCOMPARE(QFontInfo(large->font()).family(), QStringLiteral("PT Sans"));
            QCOMPARE(QFontInfo(large->font()).pixelSize(), 13);
        }

        const QFontMetrics metrics(F->Memo1->font());
        // The text has the viewport's width less the document margin on both sides.
        const int usable = F->Memo1->viewport()->width() - 2 * static_cast<int>(F->Memo1->document()->documentMargin());
        const QStringList lines = MemoLines(*F);
        QCOMPARE(lines.size(), 19);
        for (const QString& line : lines)
            QVERIFY2(metrics.horizontalAdvance(line) <= usable,
                     qPrintable(QStringLiteral("%1 pixels of %2: %3").arg(metrics.horizontalAdvance(line)).arg(usable).arg(line)));
        F->Memo1->document()->documentLayout();  // lays the text out
        // Asks the layout itself, as a second check beside the measured widths: a block that
        // wrapped would have two lines or more.
        for (QTextBlock block = F->Memo1->document()->begin(); block.isValid(); block = block.next())
            QVERIFY2(block.layout()->lineCount() <= 1, qPrintable(block.text()));
    }

    void sliderTipTellsThePause()
    {
        QCOMPARE(F->Speedbar->toolTip(), QStringLiteral("Pause per move: 100 ms"));
        F->Speedbar->setValue(250);
        QCOMPARE(F->Speedbar->toolTip(), QStringLiteral("Pause per move: 750 ms"));
        // The End key takes the slider to its maximum of 1000, so the pause is 1000 - 1000 = 0.
        // This goes through the keyboard, where the lines above set the value directly.
        QTest::keyClick(F->Speedbar, Qt::Key_End);
        QCOMPARE(F->Speedbar->toolTip(), QStringLiteral("Pause per move: 0 ms"));
    }

    void sliderSetsTheDelay()
    {
        F->Speedbar->setValue(250);
        // 1000 - 250 = 750.
        QCOMPARE(F->Model.Board.Delay, 750);
        // A0 is refused as a square, so no search runs; the delay has to be the same after the
        // message.
        FindOne(QStringLiteral("A1"), QStringLiteral("A0"));  // a message box comes and goes
        QCOMPARE(Boxes.size(), 1);
        QCOMPARE(F->Model.Board.Delay, 750);
        F->Speedbar->setValue(1000);
        QCOMPARE(F->Model.Board.Delay, 0);
        F->Speedbar->setValue(0);
        QCOMPARE(F->Model.Board.Delay, 1000);
    }

    void typedLettersBecomeCapitals()
    {
        // The box starts with "A1", so it is emptied before the keys are sent. Real key events are
        // used because setText() would pass by what happens on typing.
        F->StartEdt->clear();
        QTest::keyClicks(F->StartEdt, QStringLiteral("c3"));
        QCOMPARE(F->StartEdt->text(), QStringLiteral("C3"));
    }

    // Length decides first: a text that is not two characters long gets WrongLength, and one of
    // two characters with a wrong one gets BadCharacter. The message repeats the text exactly as
    // typed.
    void parseCellMessages_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QString() << QStringLiteral("Invalid location ") + WrongLength;
        QTest::newRow("A") << QStringLiteral("A") << QStringLiteral("Invalid location A") + WrongLength;
        QTest::newRow("A10") << QStringLiteral("A10") << QStringLiteral("Invalid location A10") + WrongLength;
        QTest::newRow("A1 blank") << QStringLiteral("A1 ") << QStringLiteral("Invalid location A1 ") + WrongLength;
        QTest::newRow("I1") << QStringLiteral("I1") << QStringLiteral("Location I1") + BadCharacter;
        QTest::newRow("A0") << QStringLiteral("A0") << QStringLiteral("Location A0") + BadCharacter;
        QTest::newRow("A9") << QStringLiteral("A9") << QStringLiteral("Location A9") + BadCharacter;
        QTest::newRow("1A") << QStringLiteral("1A") << QStringLiteral("Location 1A") + BadCharacter;
        // ParseCell itself takes capitals only; typed letters are changed earlier, in the edit
        // box.
        QTest::newRow("a1") << QStringLiteral("a1") << QStringLiteral("Location a1") + BadCharacter;
        // Full-width forms look like A1 but are other characters, so they must not pass as letter
        // and digit.
        QTest::newRow("full width") << QStringLiteral("\uFF21\uFF11") << QStringLiteral("Location \uFF21\uFF11") + BadCharacter;
        QTest::newRow("umlaut") << QStringLiteral("\u00C41") << QStringLiteral("Location \u00C41") + BadCharacter;
        // The emoji takes two QChars, so this text has a size() of 3 and still gets the message
        // for two characters: length counts whole characters, not QChars.
        QTest::newRow("emoji") << QStringLiteral("\U0001F600") + QLatin1Char('1')
                               << QStringLiteral("Location \U0001F600") + QLatin1Char('1') + BadCharacter;
        // The NUL counts as the second character and must not cut the message short.
        const QString withNul = QStringLiteral("A") + QChar(0);
        QTest::newRow("embedded NUL") << withNul << QStringLiteral("Location ") + withNul + BadCharacter;
        const QString longText(10000, QLatin1Char('B'));
        QTest::newRow("10,000 characters") << longText << QStringLiteral("Invalid location ") + longText + WrongLength;
    }
    void parseCellMessages()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        // -1 is no valid index, so the checks at the end show that a refused text leaves both
        // outputs untouched.
        int col = -1, row = -1;
        QVERIFY(!F->Model.ParseCell(text, col, row));
        QCOMPARE(Boxes, QStringList{message});
        QCOMPARE(col, -1);
        QCOMPARE(row, -1);
    }

    void invalidStartHidesTheEndsMessage()
    {
        const QString introduction = F->Memo1->toPlainText();
        // Both squares are wrong, but the start is checked first and ends the command, so one box
        // appears. The log stays as it was, since it is not cleared until both squares have been
        // read.
        FindOne(QStringLiteral("I1"), QStringLiteral("A10"));
        QCOMPARE(Boxes, QStringList{QStringLiteral("Location I1") + BadCharacter});
        QCOMPARE(F->Memo1->toPlainText(), introduction);

        // Boxes keeps growing while the window is open, so the first message has to go before the
        // next list is compared.
        Boxes.clear();
        FindOne(QStringLiteral("A1"), QStringLiteral("A10"));
        QCOMPARE(Boxes, QStringList{QStringLiteral("Invalid location A10") + WrongLength});
        QCOMPARE(F->Memo1->toPlainText(), introduction);
        QCOMPARE(F->Model.Jobs.Stats.Tried, 0);
    }

    // On 8 x 8 a tour has 63 moves, and a knight changes colour with each one, so an odd number of
    // moves must end on the other colour. A1 is (0, 0) and H8 is (7, 7): the sums 0 and 14 are
    // both even, so no tour exists. H1 and A8 both have the sum 7.
    void sameColourPair_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("why");
        const QString colours = QStringLiteral("both squares are of the same colour, and an open tour needs squares of "
                                               "opposite colours");
        QTest::newRow("A1 H8") << QStringLiteral("A1") << QStringLiteral("H8") << colours;
        QTest::newRow("C3 C3") << QStringLiteral("C3") << QStringLiteral("C3")
                               << QStringLiteral("an open tour needs two different squares");
        QTest::newRow("H1 A8") << QStringLiteral("H1") << QStringLiteral("A8") << colours;
    }
    void sameColourPair()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, why);
        FindOne(start, end);
        // Unlike a mistyped square, this pair clears the log. No search starts, so the count of
        // tried tours and the label stay as they were.
        QCOMPARE(F->Memo1->toPlainText(), QString());
        QCOMPARE(Boxes, QStringList{QStringLiteral("No tour from %1 to %2: %3").arg(start, end, why)});
        QCOMPARE(F->Model.Jobs.Stats.Tried, 0);
        QCOMPARE(F->Gamelevel->text(), QStringLiteral("Curent tour being tested"));
    }

    // A pair of opposite colours that the budget cannot solve keeps the budget's text.
    void searchedPairNotSolvedNamesTheBudget()
    {
        // No pause between moves, so the test does not wait for the animation. The budget is still
        // the 100 moves set at startup.
        F->Speedbar->setValue(1000);
        FindOne(QStringLiteral("B1"), QStringLiteral("C7"));
        QCOMPARE(Boxes, QStringList{QStringLiteral("No solution found after 100 move attempts")});
    }

    void singleTourA1ToH7Animated()
    {
        F->Speedbar->setValue(998);  // 2 ms per step
        FindOne(QStringLiteral("A1"), QStringLiteral("H7"));
        // 63 is the least possible for 64 squares, so this pair is solved without a single move
        // taken back. The label below reads 64, one more than the log.
        QCOMPARE(MemoLines(*F), QStringList{QStringLiteral("#1: From A1 to H7 Solved in 63 move attempts")});
        QVERIFY(Boxes.isEmpty());
        QCOMPARE(ShownBoard(F->Model.Board), ParseShownBoard(WorkedTourA1H7));
        QCOMPARE(F->Moveslbl->text(), QStringLiteral("Total moves tried: 64 Highest move:64"));
        QCOMPARE(F->Gamelevel->text(), QStringLiteral("Tour #1: Checking from A1 to H7"));
        QCOMPARE(F->Speedbar->value(), 998);  // a single tour leaves the slider alone
    }

    // Single tours count on from each other, while a batch starts again at #1. The batch of 512
    // therefore ends at #512 and the next single tour is #513, not #515.
    void tourNumbersRunOn()
    {
        F->Speedbar->setValue(1000);
        FindOne(QStringLiteral("A1"), QStringLiteral("H7"));
        QVERIFY(MemoLines(*F).first().startsWith(QStringLiteral("#1: ")));
        FindOne(QStringLiteral("A1"), QStringLiteral("B1"));
        QVERIFY(MemoLines(*F).first().startsWith(QStringLiteral("#2: ")));
        QTest::mouseClick(F->FindAllBtn, Qt::LeftButton);
        // Set again so that the last search does not depend on where the batch left the slider.
        F->Speedbar->setValue(1000);
        Boxes.clear();
        FindOne(QStringLiteral("A1"), QStringLiteral("H7"));
        QCOMPARE(MemoLines(*F), QStringList{QStringLiteral("#513: From A1 to H7 Solved in 63 move attempts")});
    }

    // A quadrant has 16 start squares with 32 end squares of the opposite colour each: 16 x 32 =
    // 512 pairs, of which 502 + 10 are accounted for.
    void quadrantBatch()
    {
        QTest::mouseClick(F->FindAllBtn, Qt::LeftButton);
        // The box text ends with a blank, and the same totals in the log do not.
        QCOMPARE(Boxes, QStringList{QStringLiteral("Tried 512, Solved 502, Not solved 10 ")});
        const QStringList memo = MemoLines(*F);
        QCOMPARE(memo.size(), 512 + 13 + 3);
        // 74 attempts against the 63 moves of a tour mean that 11 were spent on moves that did not
        // last, still within the budget of 100.
        QCOMPARE(memo.first(), QStringLiteral("#1: From A1 to B1 Solved in 74 move attempts"));
        // The log closes with an empty line, a rule and the totals.
        QCOMPARE(memo.mid(memo.size() - 3),
                 (QStringList{QString(), QStringLiteral("-----------------------------"),
                              QStringLiteral("Tried 512, Solved 502, Not solved 10")}));
        QCOMPARE(F->Model.Jobs.Stats.Solved, 502);
        QCOMPARE(F->Model.Jobs.Stats.Unsolved, 10);
        // After the batch the slider and the delay must read as they did at startup.
        QCOMPARE(F->Speedbar->value(), 900);
        QCOMPARE(F->Model.Board.Delay, 100);
        QVERIFY(!F->StopBtn->isVisible());
        QVERIFY(!F->stopallBtn->isVisible());
        QVERIFY(F->FindAllBtn->isEnabled());
        // D4 is the last square of the first quadrant. A reversed search shows the pair with its
        // ends swapped, so G8 comes first here.
        QCOMPARE(F->Gamelevel->text(), QStringLiteral("Tour #512: Checking from G8 to D4 (reversed)"));
    }

    void quadrantBatchReadsThePicker()
    {
        // Row 1, column 1 holds the 4, and that quadrant begins at E5.
        F->StringGrid1->setCurrentCell(1, 1);
        QTest::mouseClick(F->FindAllBtn, Qt::LeftButton);
        QVERIFY(MemoLines(*F).first().startsWith(QStringLiteral("#1: From E5 to ")));
        QCOMPARE(Boxes, QStringList{QStringLiteral("Tried 512, Solved 502, Not solved 10 ")});
    }

    void stopAllDuringTheFirstPair()
    {
        // Queued before the click below, which does not return until the batch has ended. A failed
        // check inside only leaves the lambda, so the batch would then run to its end and the box
        // text would differ.
        AtFirstPump([this] {
            QVERIFY(F->stopallBtn->isVisible());
            QTest::mouseClick(F->stopallBtn, Qt::LeftButton);
        });
        QTest::mouseClick(F->FindAllBtn, Qt::LeftButton);
        // The pair that was interrupted still counts as tried and as not solved, and the totals
        // are written all the same.
        QCOMPARE(Boxes, QStringList{QStringLiteral("Tried 1, Solved 0, Not solved 1 ")});
        QCOMPARE(MemoLines(*F), (QStringList{QStringLiteral("#1: From A1 to B1 Unsolved"), QString(),
                                            QStringLiteral("-----------------------------"),
                                            QStringLiteral("Tried 1, Solved 0, Not solved 1")}));
    }

    void stopCurrentFailsOnePair()
    {
        // This button gives up the current pair only. All 512 are still tried, and the first moves
        // from solved to unsolved: 502 - 1 = 501 and 10 + 1 = 11.
        AtFirstPump([this] { QTest::mouseClick(F->StopBtn, Qt::LeftButton); });
        QTest::mouseClick(F->FindAllBtn, Qt::LeftButton);
        QCOMPARE(Boxes, QStringList{QStringLiteral("Tried 512, Solved 501, Not solved 11 ")});
        QCOMPARE(MemoLines(*F).first(), QStringLiteral("#1: From A1 to B1 Unsolved"));
    }

    void budgetChangeDuringASearch()
    {
        F->Speedbar->setValue(1000);
        // The search has begun under the budget of 100 when the third choice, 5000, is clicked. It
        // can succeed only if the running search takes up the new limit.
        AtFirstPump([this] { QTest::mouseClick(F->RadioItems[2], Qt::LeftButton); });
        FindOne(QStringLiteral("B1"), QStringLiteral("C7"));  // beyond a budget of 100
        QCOMPARE(F->Model.Board.MaxMoves, 5000);
        QVERIFY(Boxes.isEmpty());
        QVERIFY2(MemoLines(*F).first().startsWith(QStringLiteral("#1: From B1 to C7 Solved in ")),
                 qPrintable(MemoLines(*F).first()));
        // The squares are given as column and row from 0: 1, 0 is B1 and 2, 6 is C7. An empty
        // answer means that the board holds a valid tour between them.
        QCOMPARE(QString::fromStdString(ValidateTour(ShownBoard(F->Model.Board), 1, 0, 2, 6)), QString());
    }

    void commandButtonsAreOffDuringARun()
    {
        F->Speedbar->setValue(1000);
        // Set at the very end of the action. Without it, an action that never ran would look the
        // same as one whose checks passed.
        bool checked = false;
        AtFirstPump([&] {
            QVERIFY(F->Model.IsRunning());
            QVERIFY(!F->Find1Btn->isEnabled());
            QVERIFY(!F->FindAllBtn->isEnabled());
            // Clicks on both disabled buttons in the middle of the run. A second command started
            // here would change the log and the count of tried tours checked below.
            QTest::mouseClick(F->FindAllBtn, Qt::LeftButton);
            QTest::mouseClick(F->Find1Btn, Qt::LeftButton);
            checked = true;
        });
        FindOne(QStringLiteral("A1"), QStringLiteral("H7"));
        QVERIFY(checked);
        QCOMPARE(MemoLines(*F), QStringList{QStringLiteral("#1: From A1 to H7 Solved in 63 move attempts")});
        QCOMPARE(F->Model.Jobs.Stats.Tried, 1);  // the clicks started nothing
        QVERIFY(F->Find1Btn->isEnabled());
        QVERIFY(F->FindAllBtn->isEnabled());
        QVERIFY(!F->Model.IsRunning());
    }

    void sliderEndsALongPause()
    {
        F->Speedbar->setValue(0);  // 1000 ms per step
        // Fires 50 ms into the first pause of 1000 ms. Staying under 1000 ms in total shows that
        // the move cuts the running pause short and that the other steps take up the new delay as
        // well.
        QTimer::singleShot(50, qApp, [this] { F->Speedbar->setValue(1000); });
        QElapsedTimer clock;
        clock.start();
        FindOne(QStringLiteral("A1"), QStringLiteral("H7"));
        QVERIFY2(clock.elapsed() < 1000, "the first pause ran to its end");
        QCOMPARE(MemoLines(*F), QStringList{QStringLiteral("#1: From A1 to H7 Solved in 63 move attempts")});
    }

    void closingDuringAnAnimatedTourShowsNoBox()
    {
        F->Speedbar->setValue(0);
        // Closes the window during the first pause, while the search is still on the call stack.
        QTimer::singleShot(50, qApp, [this] { F->close(); });
        FindOne(QStringLiteral("A1"), QStringLiteral("H7"));
        // close() hides the window but F still owns it, so its log can be read until cleanup().
        QVERIFY(!F->isVisible());
        // A single tour ended this way is logged as "Stopped" and not as "Unsolved".
        QCOMPARE(MemoLines(*F), QStringList{QStringLiteral("#1: From A1 to H7 Stopped")});
        QVERIFY(Boxes.isEmpty());
    }

    void closingDuringABatchEndsTheProgram()
    {
        // The batch has to start from inside exec(), so the outer timer waits for the event loop
        // and only then queues the closing and clicks the button. Queued any earlier, the closing
        // could come before the batch.
        QTimer::singleShot(0, qApp, [this] {
            AtFirstPump([this] { F->close(); });
            QTest::mouseClick(F->FindAllBtn, Qt::LeftButton);
        });
        // Qt leaves the event loop when the last window closes, by default. A batch that kept
        // running would keep exec() from returning.
        QCOMPARE(qApp->exec(), 0);
        QVERIFY(!F->Model.IsRunning());
        QVERIFY(Boxes.isEmpty());
        // The batch stops at the pair in hand: it counts as tried and unsolved, and the totals
        // reach the log although no box is shown.
        QCOMPARE(F->Model.Jobs.Stats.Tried, 1);
        QCOMPARE(MemoLines(*F).last(), QStringLiteral("Tried 1, Solved 0, Not solved 1"));
    }
};

QTEST_MAIN(TWindowTest)
#include "window_test.moc"
