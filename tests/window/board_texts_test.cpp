// What the window says on boards other than 8 x 8: the log's introduction, the
// pair it offers, a square paired with itself, and a budget too small for any
// tour of the board. On 8 x 8 everything reads as it always did.
#include "U_Quorvane.h"
#include "window_fixture.h"
#include "board_controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

class TBoardTextsTest : public QObject, public TWindowFixture {
    Q_OBJECT

private slots:
    void cleanup() { Close(); }

    // Opened on each board, the introduction gives that board's figures, and
    // the squares it names are what a batch of the board runs.
    void introductionDescribesTheBoardShown_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QStringList>("figures");  // the lines that name the board and its counts
        QTest::newRow("8 x 8, as always")
            << 8
            << QStringList{"color on an 8x8 chess board?",
                           "every other cell.   There are 32 potential end points for each of ",
                           "the 16 squares in the 1st quadrant or 512 altogether.  You can ",
                           "select any quadrant to search for its  512 tours."};
        QTest::newRow("10 x 10")
            << 10
            << QStringList{"color on a 10x10 chess board?",
                           "every other cell.   There are 50 potential end points for each of ",
                           "the 25 squares in the 1st quadrant or 1250 altogether.  You can ",
                           "select any quadrant to search for its  1250 tours."};
        QTest::newRow("16 x 16")
            << 16
            << QStringList{"color on a 16x16 chess board?",
                           "every other cell.   There are 128 potential end points for each of ",
                           "the 64 squares in the 1st quadrant or 8192 altogether.  You can ",
                           "select any quadrant to search for its  8192 tours."};
        QTest::newRow("5 x 5, no quadrants")
            << 5
            << QStringList{"other cell of that color on a 5x5 chess board?",
                           "12 potential end points for each of its 13 squares of the corners' ",
                           "color, or 156 altogether."};
        QTest::newRow("11 x 11, no quadrants")
            << 11
            << QStringList{"other cell of that color on an 11x11 chess board?",
                           "60 potential end points for each of its 61 squares of the corners' ",
                           "color, or 3660 altogether."};
    }
    void introductionDescribesTheBoardShown()
    {
        QFETCH(int, size);
        QFETCH(QStringList, figures);
        Open(size);
        const QStringList lines = F->Memo1->toPlainText().split(QLatin1Char('\n'));
        for (const QString& line : figures)
            QVERIFY2(lines.contains(line), qPrintable(line));
        if (size == 8) {
            QCOMPARE(lines.size(), 19);
            QCOMPARE(lines[2], QStringLiteral("Does a path exist from every cell to every cell of the opposite "));
            QCOMPARE(lines[11],
                     QStringLiteral("From the \"All in Quadrant\" panel, select a quadrant (1,2,3, or 4), then "));
        }
        // An odd board's introduction points at the command it has.
        QCOMPARE(F->Memo1->toPlainText().contains(QStringLiteral("\"Find all on board\"")), size % 2 != 0);
        QCOMPARE(F->Memo1->toPlainText().contains(QStringLiteral("\"All in Quadrant\"")), size % 2 == 0);
        // Every line fits the log's width, as on 8 x 8.
        const QFontMetrics metrics(F->Memo1->font());
        for (const QString& line : lines)
            QVERIFY2(metrics.horizontalAdvance(line) < F->Memo1->viewport()->width(), qPrintable(line));
    }

    // The pair offered on a new board is solved at the default budget (100)
    // wherever that budget solves any pair; beyond it (11 x 11 and up) at
    // 1000, the next budget.
    void offeredPairIsSolved_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("budgetItem");
        const char* const ends[] = {"C5", "F5", "G5", "H7", "I9", "J9", "K11", "L11", "M11", "N13", "O15", "P15"};
        for (int size = 5; size <= 16; ++size)
            QTest::addRow("%d x %d", size, size) << size << QString::fromLatin1(ends[size - 5]) << (size <= 10 ? 0 : 1);
    }
    void offeredPairIsSolved()
    {
        QFETCH(int, size);
        QFETCH(QString, end);
        QFETCH(int, budgetItem);
        Open(size == 5 ? 6 : 5);
        F->Speedbar->setValue(F->Speedbar->maximum());
        Enter(QStringLiteral("A1"), QStringLiteral("Q1"));  // on no board
        F->BoardSizeEdt->setValue(size);
        QCOMPARE(F->StartEdt->text(), QStringLiteral("A1"));
        QCOMPARE(F->EndEdt->text(), end);
        QTest::mouseClick(F->RadioItems[budgetItem], Qt::LeftButton);
        QTest::mouseClick(F->Find1Btn, Qt::LeftButton);
        QCOMPARE(Boxes, QStringList{});
        QVERIFY2(F->Memo1->toPlainText().startsWith(QStringLiteral("#1: From A1 to %1 Solved in ").arg(end)),
                 qPrintable(F->Memo1->toPlainText()));
    }

    // A square paired with itself has the same reason on every board.
    void squareWithItselfOnEveryBoard_data()
    {
        QTest::addColumn<int>("size");
        for (const int size : {5, 6, 8, 9, 16})
            QTest::addRow("%d x %d", size, size) << size;
    }
    void squareWithItselfOnEveryBoard()
    {
        QFETCH(int, size);
        Open(size);
        FindOne(QStringLiteral("C3"), QStringLiteral("C3"));
        QCOMPARE(Boxes, QStringList{QStringLiteral("No tour from C3 to C3: an open tour needs two different squares")});
        Boxes.clear();
        // Two squares of one colour on an even board keep their own reason.
        if (size % 2 == 0) {
            FindOne(QStringLiteral("A1"), QStringLiteral("C3"));
            QCOMPARE(Boxes, QStringList{QStringLiteral("No tour from A1 to C3: both squares are of the same colour, "
                                                       "and an open tour needs squares of opposite colours")});
        }
    }

    // Below the moves a tour of the board needs, the box and the caption say
    // so; the log stays as the batch tool writes it.
    void budgetBelowATourIsNamed()
    {
        Open(12);
        F->Speedbar->setValue(F->Speedbar->maximum());
        const QString below =
            QStringLiteral("Budget 100 is below the 143 moves a tour of 12 x 12 needs; no pair can be solved");
        FindOne(QStringLiteral("A1"), QStringLiteral("L11"));
        QCOMPARE(Boxes, QStringList{QStringLiteral("No solution found after 100 move attempts\r") + below});
        QCOMPARE(F->Gamelevel->text(), below);
        QCOMPARE(F->Memo1->toPlainText(), QStringLiteral("#1: From A1 to L11 Unsolved"));

        Boxes.clear();
        QTest::mouseClick(F->FindAllBtn, Qt::LeftButton);
        QCOMPARE(Boxes, QStringList{QStringLiteral("Tried 2592, Solved 0, Not solved 2592 \r") + below});
        QCOMPARE(F->Gamelevel->text(), below);
        QVERIFY(F->Memo1->toPlainText().endsWith(QStringLiteral("\nTried 2592, Solved 0, Not solved 2592")));
        QVERIFY(!F->Memo1->toPlainText().contains(QStringLiteral("below")));

        // A budget that fits a tour says nothing of the kind.
        Boxes.clear();
        QTest::mouseClick(F->RadioItems[1], Qt::LeftButton);
        FindOne(QStringLiteral("A1"), QStringLiteral("L11"));
        QCOMPARE(Boxes, QStringList{});
        QVERIFY(!F->Gamelevel->text().contains(QStringLiteral("below")));
    }
};

QTEST_MAIN(TBoardTextsTest)
#include "board_texts_test.moc"
