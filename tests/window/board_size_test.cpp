// The board size in the real window, the whole board and the board that grows
// with the window, on Qt's offscreen platform.
#include "U_Quorvane.h"
#include "window_fixture.h"
#include "board_controls.h"
#include "board_painter.h"
#include "board_text.h"
#include "board_view.h"
#include "path_validator.h"
#include "picture_file.h"
#include "results_actions.h"
#include "tour_validator.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

QStringList MemoLines(const Tf& AForm)
{
    return AForm.Memo1->toPlainText().split(QLatin1Char('\n'));
}

// The number of the log line shown at APoint of the log's viewport.
int LineAt(const QPlainTextEdit& ALog, QPoint APoint)
{
    const int position = ALog.cursorForPosition(APoint).position();
    return static_cast<int>(ALog.toPlainText().left(position).count(QLatin1Char('\n')));
}

QString Name(int ACol, int ARow)
{
    return QString::fromLatin1(CellName(ACol, ARow));
}

QImage Grab(QWidget* AWidget)
{
    return AWidget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The lines the batch tool itself writes for AArgs.
QStringList BatchToolLines(const QStringList& AArgs)
{
    QProcess tool;
    tool.start(QStringLiteral(QUORVANE_BATCH), AArgs);
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return {QStringLiteral("the batch tool failed: ") + QString::fromUtf8(tool.readAllStandardError())};
    QString out = QString::fromUtf8(tool.readAllStandardOutput());
    if (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out.split(QLatin1Char('\n'));
}

}  // namespace

class TBoardSizeTest : public QObject, public TWindowFixture {
    Q_OBJECT

private slots:
    void init() { Open(); }
    void cleanup() { Close(); }

    // Each size chosen in the window: its names, its messages, its colour rule, a
    // tour with its path, and the picture, all of that board.
    // A new board keeps the squares typed where it has a tour between them, and
    // offers its own pair where it has none.
    void squaresFollowTheBoard_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("startAfter");
        QTest::addColumn<QString>("endAfter");
        QTest::newRow("on the larger board") << "A1" << "H7" << 10 << "A1" << "H7";
        QTest::newRow("off the smaller board") << "A1" << "H7" << 6 << "A1" << "F5";
        QTest::newRow("an odd board's colours") << "A1" << "H7" << 9 << "A1" << "I9";
        QTest::newRow("both on the odd board") << "A1" << "C3" << 5 << "A1" << "C3";
        QTest::newRow("a pair of the smaller board") << "B1" << "A3" << 6 << "B1" << "A3";
    }
    void squaresFollowTheBoard()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, size);
        F->StartEdt->setText(start);
        F->EndEdt->setText(end);
        F->BoardSizeEdt->setValue(size);
        QFETCH(QString, startAfter);
        QFETCH(QString, endAfter);
        QCOMPARE(F->StartEdt->text(), startAfter);
        QCOMPARE(F->EndEdt->text(), endAfter);
    }

    void everySize_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("end");     // of a tour from A1 found at the budget
        QTest::addColumn<int>("budgetItem");  // 0: 100, 1: 1000
        QTest::addColumn<int>("ends");        // in the caption
        QTest::newRow("5 x 5") << 5 << QStringLiteral("E5") << 1 << 12;
        QTest::newRow("6 x 6") << 6 << QStringLiteral("F5") << 0 << 18;
        QTest::newRow("7 x 7") << 7 << QStringLiteral("E5") << 0 << 24;
        QTest::newRow("8 x 8") << 8 << QStringLiteral("H7") << 0 << 32;
        QTest::newRow("11 x 11") << 11 << QStringLiteral("E5") << 1 << 60;
        QTest::newRow("16 x 16") << 16 << QStringLiteral("P15") << 1 << 128;
    }
    void everySize()
    {
        QFETCH(int, size);
        QFETCH(QString, end);
        QFETCH(int, budgetItem);
        QFETCH(int, ends);
        F->Speedbar->setValue(F->Speedbar->maximum());
        FindOne(QStringLiteral("A1"), QStringLiteral("H7"));  // something for the change to clear
        QTest::mouseClick(F->RadioItems[budgetItem], Qt::LeftButton);
        F->BoardSizeEdt->setValue(size);
        QCOMPARE(F->BoardSizeEdt->text(), QStringLiteral("%1 x %1").arg(size));
        QCOMPARE(F->Model.Board.BoardSize, size);
        QCOMPARE(F->windowTitle(),
                 QStringLiteral("Quorvane (Sample tours from each square to all %1  valid ending squares)").arg(ends));
        QVERIFY(F->StaticText1->text().contains(QStringLiteral("on the %1 x %1 board").arg(size)));
        if (size != DefaultBoardSize) {
            QCOMPARE(F->Memo1->toPlainText(), QString());
            QCOMPARE(ShownBoard(F->Model.Board), TShownBoard{});
        }

        // The last square is a square; the next row and the next column are not,
        // and the messages name the board's last letter and row.
        const QString last = Name(size - 1, size - 1);
        const QString lastLetter = last.left(1);
        int col = -1, row = -1;
        QVERIFY(F->Model.ParseCell(last, col, row));
        QCOMPARE(QPoint(col, row), QPoint(size - 1, size - 1));
        const QString rule = QStringLiteral(" is not valid, must be column 'A' to '%1'\r followed by row '1' to '%2'")
                                 .arg(lastLetter)
                                 .arg(size);
        for (const QString& outside : {QStringLiteral("A%1").arg(size + 1), QString(QChar(last[0].unicode() + 1)) + QLatin1Char('1')}) {
            Boxes.clear();
            QVERIFY(!F->Model.ParseCell(outside, col, row));
            QCOMPARE(Boxes, QStringList{QStringLiteral("Location ") + outside + rule});
        }

        // The colour rule: opposite colours on an even board, both of the
        // corners' colour on an odd one.
        Boxes.clear();
        FindOne(QStringLiteral("A1"), size % 2 == 0 ? QStringLiteral("C1") : QStringLiteral("B1"));
        QCOMPARE(Boxes, QStringList{size % 2 == 0 ? QStringLiteral("No tour from A1 to C1: both squares are of the same "
                                                                  "colour, and an open tour needs squares of opposite colours")
                                                  : QStringLiteral("No tour from A1 to B1: on a board of odd size an open "
                                                                   "tour starts and ends on squares of the corners' colour")});

        // A tour, on the board and as its path.
        Boxes.clear();
        FindOne(QStringLiteral("A1"), end);
        QCOMPARE(Boxes, QStringList{});
        int endCol = 0, endRow = 0;
        QVERIFY(F->Model.ParseCell(end, endCol, endRow));
        QVERIFY2(MemoLines(*F).first().startsWith(QStringLiteral("#%1: From A1 to %2 Solved in ").arg(F->Model.Jobs.Stats.Tried).arg(end)),
                 qPrintable(MemoLines(*F).first()));
        QCOMPARE(QString::fromStdString(ValidateTour(ShownBoard(F->Model.Board), size, {0, 0}, {endCol, endRow})), QString());
        const std::vector<TPoint> tour = ShownTour(F->Model.Board);
        QCOMPARE(QString::fromStdString(ValidatePath(size, tour, {0, 0}, {endCol, endRow})), QString());
        // The path is drawn in the order the search went, which may be the tour's
        // reverse.
        const std::vector<TPoint> path = ShownPath(F->Model.Board);
        QVERIFY(path == tour || std::equal(path.begin(), path.end(), tour.rbegin(), tour.rend()));

        // "Copy tour" copies the tour of this board.
        F->BoardView->setFocus();
        F->Results->CopyTourAction->trigger();
        const QStringList copied = QApplication::clipboard()->text().split(QLatin1Char('\n'));
        QCOMPARE(copied.first().split(QLatin1Char(' ')).size(), size * size);
        QCOMPARE(copied.first().split(QLatin1Char(' ')).last(), end);
        QCOMPARE(copied.size(), 1 + size + 1);  // the moves, the rows, the final line break

        // The picture is the board as the window shows it, path and all (the
        // focus frame, which is never in a picture, aside).
        F->StartEdt->setFocus();
        F->Results->ShowPathAction->setChecked(true);
        QCOMPARE(F->BoardView->size(), QSize(507, 507));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("board.png"));
        QString error;
        QVERIFY2(SaveBoardPicture(F->Model.Board, F->BoardView->Style(), file, error), qPrintable(error));
        const QImage picture = QImage(file).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(picture, Grab(F->BoardView));
        const QPointF halfway = (QRectF(F->BoardView->CellRect(path[0].X, path[0].Y)).center()
                                 + QRectF(F->BoardView->CellRect(path[1].X, path[1].Y)).center()) / 2;
        int onPath = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                onPath += picture.pixel(halfway.toPoint() + QPoint(dx, dy)) == PathColour.rgb();
        QVERIFY2(onPath > 0, "the path joins moves 1 and 2");
        const QRect lastCell = F->BoardView->CellRect(size - 1, size - 1);
        QCOMPARE(lastCell.bottomRight(), QPoint(picture.width() - 3, picture.height() - 3));
    }

    // The numbers and names of every size stay apart in their cells.
    void numbersClearTheNames_data()
    {
        QTest::addColumn<int>("size");
        for (const int size : {5, 8, 9, 12, 16})
            QTest::newRow(qPrintable(QStringLiteral("%1 x %1").arg(size))) << size;
    }
    void numbersClearTheNames()
    {
        QFETCH(int, size);
        F->BoardSizeEdt->setValue(size);
        const QImage empty = Grab(F->BoardView);
        TBoard& board = F->Model.Board;
        for (int move = 0; move < board.SquareCount; ++move)
            board.MakeMove(move % size, move / size);
        F->BoardView->update();
        const QImage numbered = Grab(F->BoardView);
        const QFontMetrics names(Tf::WindowFont(11));
        for (const QPoint& cell : {QPoint(0, 0), QPoint(size - 1, size - 1), QPoint(size - 1, 0)}) {
            const QRect area = F->BoardView->CellRect(cell.x(), cell.y());
            const QRect name(area.left(), area.top(), area.width(), 1 + names.ascent());
            QCOMPARE(numbered.copy(name), empty.copy(name));
            QVERIFY2(numbered.copy(area) != empty.copy(area), "the number is drawn");
        }
    }

    void sizeIsChangedOnlyWhileIdle()
    {
        F->Speedbar->setValue(990);
        bool checked = false;
        QTimer::singleShot(0, qApp, [&] {
            QVERIFY(F->Model.IsRunning());
            QVERIFY(!F->BoardSizeEdt->isEnabled());
            QVERIFY(!F->FindBoardBtn->isEnabled());
            F->BoardSizeChange(6);
            QCOMPARE(F->Model.Board.BoardSize, 8);
            QCOMPARE(F->BoardSizeEdt->value(), 8);
            checked = true;
        });
        FindOne(QStringLiteral("A1"), QStringLiteral("H7"));
        QVERIFY(checked);
        QCOMPARE(MemoLines(*F), QStringList{QStringLiteral("#1: From A1 to H7 Solved in 63 move attempts")});
        QVERIFY(F->BoardSizeEdt->isEnabled());
        QVERIFY(F->FindBoardBtn->isEnabled());
    }

    // Typed sizes count on Enter, as a number alone, as shown, or as columns
    // by rows with or without blanks; anything else leaves the board as it was.
    void typedSize_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");  // after Enter
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::newRow("a number") << "12" << "12 x 12" << 12 << 12;
        QTest::newRow("as shown") << "10 x 10" << "10 x 10" << 10 << 10;
        QTest::newRow("the smallest square") << "3" << "3 x 3" << 3 << 3;
        QTest::newRow("a square as a shape") << "4x4" << "4 x 4" << 4 << 4;
        QTest::newRow("a rectangle with blanks") << "9 x 6" << "9 x 6" << 9 << 6;
        QTest::newRow("a rectangle without") << "9x6" << "9 x 6" << 9 << 6;
        QTest::newRow("a capital X") << "9X6" << "9 x 6" << 9 << 6;
        QTest::newRow("a tall one, blanks around") << " 3 x 16 " << "3 x 16" << 3 << 16;
        QTest::newRow("a number too large") << "17" << "8 x 8" << 8 << 8;
        QTest::newRow("a number too small") << "2" << "8 x 8" << 8 << 8;
        QTest::newRow("rows too many") << "9 x 17" << "8 x 8" << 8 << 8;
        QTest::newRow("rows too few") << "9 x 2" << "8 x 8" << 8 << 8;
        QTest::newRow("no rows") << "9 x" << "8 x 8" << 8 << 8;
        QTest::newRow("no columns") << "x 6" << "8 x 8" << 8 << 8;
    }
    void typedSize()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, columns);
        QFETCH(int, rows);
        F->BoardSizeEdt->setFocus();
        F->BoardSizeEdt->selectAll();
        QTest::keyClicks(F->BoardSizeEdt, typed);
        QCOMPARE(F->Model.Board.Columns, 8);
        QTest::keyClick(F->BoardSizeEdt, Qt::Key_Return);
        QCOMPARE(F->BoardSizeEdt->text(), shown);
        QCOMPARE(F->Model.Board.Columns, columns);
        QCOMPARE(F->Model.Board.Rows, rows);
        QCOMPARE(F->windowTitle(), WindowCaption(columns, rows));
        QVERIFY(F->StaticText1->text().contains(QStringLiteral("on the %1 board").arg(shown)));
        QVERIFY(F->BoardSizeEdt->toolTip().contains(QStringLiteral("9 x 6")));
    }

    // The arrows step through the squares 5 x 5 to 16 x 16; from any other
    // board to the square of its longer side, or of its shorter one.
    void arrowsStepThroughTheSquares_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("to");
        QTest::newRow("a square up") << "12" << true << "13 x 13";
        QTest::newRow("a square down") << "12" << false << "11 x 11";
        QTest::newRow("the largest up") << "16" << true << "16 x 16";
        QTest::newRow("the smallest down") << "5" << false << "5 x 5";
        QTest::newRow("a rectangle up") << "9x6" << true << "9 x 9";
        QTest::newRow("a rectangle down") << "9x6" << false << "6 x 6";
        QTest::newRow("a narrow one up") << "3x16" << true << "16 x 16";
        QTest::newRow("a narrow one down") << "3x16" << false << "3 x 16";
        QTest::newRow("3 x 3 up") << "3" << true << "5 x 5";
        QTest::newRow("4 x 4 down") << "4" << false << "4 x 4";
    }
    void arrowsStepThroughTheSquares()
    {
        QFETCH(QString, from);
        QFETCH(bool, up);
        QFETCH(QString, to);
        F->BoardSizeEdt->setFocus();
        F->BoardSizeEdt->selectAll();
        QTest::keyClicks(F->BoardSizeEdt, from);
        QTest::keyClick(F->BoardSizeEdt, Qt::Key_Return);
        QTest::keyClick(F->BoardSizeEdt, up ? Qt::Key_Up : Qt::Key_Down);
        QCOMPARE(F->BoardSizeEdt->text(), to);
        QCOMPARE(QStringLiteral("%1 x %2").arg(F->Model.Board.Columns).arg(F->Model.Board.Rows), to);
    }

    void oddBoardHasNoQuadrants()
    {
        F->BoardSizeEdt->setValue(7);
        QVERIFY(!F->StringGrid1->isEnabled());
        QVERIFY(!F->FindAllBtn->isEnabled());
        QVERIFY(F->FindBoardBtn->isEnabled());
        F->FindAllBtnClick();  // however it is reached
        QCOMPARE(F->Memo1->toPlainText(), QString());
        QCOMPARE(Boxes, QStringList{});
        F->BoardSizeEdt->setValue(10);
        QVERIFY(F->StringGrid1->isEnabled());
        QVERIFY(F->FindAllBtn->isEnabled());
        QTest::mouseClick(F->FindAllBtn, Qt::LeftButton);
        QCOMPARE(Boxes, QStringList{QStringLiteral("Tried 1250, Solved 1068, Not solved 182 ")});
    }

    // Every square name of the board fits its box with a pixel of air inside
    // the frame; the boxes keep their designed width where the names have two
    // characters.
    void squareNamesFitTheirBoxes_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("designed");
        QTest::newRow("8 x 8") << 8 << true;
        QTest::newRow("9 x 9") << 9 << true;
        QTest::newRow("10 x 10") << 10 << false;
        QTest::newRow("16 x 16") << 16 << false;
    }
    void squareNamesFitTheirBoxes()
    {
        QFETCH(int, size);
        QFETCH(bool, designed);
        F->BoardSizeEdt->setValue(size);
        for (QLineEdit* edit : {F->StartEdt, F->EndEdt}) {
            if (designed)
                QCOMPARE(edit->width(), 25);
            QStyleOptionFrame option;
            option.initFrom(edit);
            option.rect = edit->rect();
            option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
            // QLineEdit keeps two pixels on either side of its text.
            const int room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width() - 4;
            for (int row = 0; row < size; ++row)
                for (int col = 0; col < size; ++col) {
                    const QString name = QString::fromLatin1(CellName(col, row));
                    QVERIFY2(edit->fontMetrics().horizontalAdvance(name) + 2 <= room, qPrintable(name));
                }
            QVERIFY(edit->geometry().right() < F->GroupBox1->width() - 2);
        }
        QCOMPARE(F->EndEdt->x(), F->StartEdt->x());
    }

    // "quorvane --size N" opens on that board, with the introduction of that board.
    void startsOnTheBoardAsked()
    {
        Open(10);
        QCOMPARE(F->Model.Board.BoardSize, 10);
        QCOMPARE(F->BoardSizeEdt->text(), QStringLiteral("10 x 10"));
        QCOMPARE(F->windowTitle(), QStringLiteral("Quorvane (Sample tours from each square to all 50  valid ending squares)"));
        QCOMPARE(MemoLines(*F).size(), 19);
        QCOMPARE(MemoLines(*F)[3], QStringLiteral("color on a 10x10 chess board?"));
        QCOMPARE(F->BoardView->Side(), 507);
    }

    // "Find all on board" writes what quorvane-batch --all writes, line for line,
    // and the board line in its box.
    void wholeBoardAsTheBatchTool_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("boardLine");
        QTest::newRow("5 x 5") << 5 << QStringLiteral("Board: Tried 156, Solved 80, Not solved 76");
        QTest::newRow("6 x 6") << 6 << QStringLiteral("Board: Tried 648, Solved 600, Not solved 48");
        QTest::newRow("8 x 8") << 8 << QStringLiteral("Board: Tried 2048, Solved 2008, Not solved 40");
    }
    void wholeBoardAsTheBatchTool()
    {
        QFETCH(int, size);
        QFETCH(QString, boardLine);
        F->BoardSizeEdt->setValue(size);
        QTest::mouseClick(F->FindBoardBtn, Qt::LeftButton);
        QCOMPARE(Boxes, QStringList{boardLine});
        const QStringList memo = MemoLines(*F);
        QCOMPARE(memo.last(), boardLine);
        QCOMPARE(memo, BatchToolLines({QStringLiteral("--all"), QStringLiteral("--size"), QString::number(size)}));
        QCOMPARE(memo.count(QStringLiteral("-----------------------------")), size % 2 == 0 ? 5 : 1);
        QCOMPARE(F->Model.Records().size(), std::size_t(size * size * size * size));
        QCOMPARE(F->Model.LastBatch().size(), std::size_t(size * size * size * size));
        QCOMPARE(F->Model.LastBatchKind().Quadrant, 0);
        QCOMPARE(F->Model.LastBatchKind().Size, size);
        QCOMPARE(F->Speedbar->value(), 900);
        QVERIFY(!F->StopBtn->isVisible());

        // The log copies line by line, as it saves, and scrolls a line a step.
        F->Memo1->selectAll();
        F->Memo1->copy();
        QCOMPARE(QApplication::clipboard()->text().split(QLatin1Char('\n')), memo);
        QScrollBar* bar = F->Memo1->verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
        const int middle = LineAt(*F->Memo1, QPoint(2, 2));
        QCOMPARE(middle, bar->value());
        for (int step = 1; step <= 30; ++step) {
            bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
            QCOMPARE(LineAt(*F->Memo1, QPoint(2, 2)), middle - step);
        }
        // Laid out again for another width, it still counts and scrolls lines.
        const QSize logSize = F->Memo1->size();
        F->Memo1->resize(logSize.width() + 40, logSize.height());
        bar->setValue(bar->maximum() / 2);
        QCOMPARE(LineAt(*F->Memo1, QPoint(2, 2)), bar->value());
        F->Memo1->resize(logSize);
        // Another board keeps the batch's records for the map and the results.
        F->BoardSizeEdt->setValue(size == 5 ? 6 : 5);
        QCOMPARE(F->Model.Records().size(), std::size_t(0));
        QCOMPARE(F->Model.LastBatch().size(), std::size_t(size * size * size * size));
        QCOMPARE(F->Model.LastBatchKind().Size, size);
    }

    // "Stop all" ends the whole board; the board line sums what ran.
    void stopAllEndsTheWholeBoard()
    {
        F->BoardSizeEdt->setValue(6);
        int pumps = 0;
        F->Model.OnPump = [&] {
            if (F->Model.Records().size() >= 200 && pumps++ == 0)
                F->stopallBtnClick();
        };
        QTest::mouseClick(F->FindBoardBtn, Qt::LeftButton);
        const QStringList memo = MemoLines(*F);
        QCOMPARE(Boxes.size(), 1);
        QVERIFY2(Boxes[0].startsWith(QStringLiteral("Board: Tried ")), qPrintable(Boxes[0]));
        QCOMPARE(memo.last(), Boxes[0]);
        QCOMPARE(memo.count(QStringLiteral("-----------------------------")), 2);
        QVERIFY(F->Model.Records().size() < 648);
        QCOMPARE(memo.mid(memo.size() - 6, 3).last(), QStringLiteral("Tried %1, Solved %2, Not solved %3")
                                                          .arg(F->Model.Jobs.Stats.Tried)
                                                          .arg(F->Model.Jobs.Stats.Solved)
                                                          .arg(F->Model.Jobs.Stats.Unsolved));
    }

    // Larger than designed, the board fills its place with square cells and its
    // texts scale with them; at the designed size nothing changes.
    void boardGrowsWithTheWindow_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("left");  // the board's, as the log takes the width it leaves
        QTest::newRow("8 x 8 as designed") << 8 << QSize(1016, 673) << 62 << 480;
        QTest::newRow("8 x 8, wider only") << 8 << QSize(1316, 673) << 62 << 780;
        QTest::newRow("8 x 8, 100 larger") << 8 << QSize(1116, 773) << 73 << 492;
        QTest::newRow("8 x 8, height to spare") << 8 << QSize(1116, 1073) << 74 << 484;
        QTest::newRow("8 x 8, width to spare") << 8 << QSize(1516, 873) << 86 << 788;
        QTest::newRow("8 x 8, a full 1920 x 1200 screen") << 8 << QSize(1920, 1150) << 120 << 920;
        QTest::newRow("16 x 16 as designed") << 16 << QSize(1016, 673) << 30 << 480;
        QTest::newRow("16 x 16, 100 larger") << 16 << QSize(1116, 773) << 35 << 508;
        QTest::newRow("5 x 5, 300 larger") << 5 << QSize(1316, 973) << 159 << 484;
    }
    void boardGrowsWithTheWindow()
    {
        QFETCH(int, size);
        QFETCH(QSize, window);
        QFETCH(int, cell);
        QFETCH(int, left);
        F->BoardSizeEdt->setValue(size);
        F->Model.Board.MakeMove(0, 0);
        F->BoardView->update();
        const QImage designed = Grab(F->BoardView);
        F->resize(window + QSize(0, F->MenuBar->height()));
        QCOMPARE(F->ClientArea->size(), window);
        const int side = cell == MeanCell(507, size) ? 507 : BoardSide(cell, size);
        QCOMPARE(F->BoardView->Side(), side);
        QCOMPARE(MeanCell(side, size), cell);
        QCOMPARE(F->BoardView->geometry(), QRect(left, 8, side, side));
        // The designed gaps: log to board, board to the budget choice under it,
        // and, where the log took width, board to the right edge.
        QCOMPARE(F->BoardView->x() - F->Memo1->geometry().right(), 480 - 440);
        QCOMPARE(F->RadioGroup1->y() - F->BoardView->geometry().bottom(), 528 - 514);
        if (left > 480)
            QCOMPARE(window.width() - F->BoardView->geometry().right(), 1016 - 986);
        QVERIFY(F->BoardView->geometry().right() < F->width());
        QCOMPARE(F->Memo1->height(), 337 + window.height() - 673);
        const QImage grown = Grab(F->BoardView);
        if (window == QSize(1016, 673))
            QCOMPARE(grown, designed);

        // The number in A1 grows with the cell.
        const auto inkRows = [&](const QImage& AImage, int ACell) {
            const QRect area = BoardCellRect(ACell == MeanCell(507, size) ? 507 : BoardSide(ACell, size), size, 0, 0);
            int top = area.bottom(), bottom = area.top();
            for (int y = area.top() + area.height() / 3; y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (qGray(AImage.pixel(x, y)) < 96) {
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            return bottom - top;
        };
        const int designedCell = MeanCell(507, size);
        QCOMPARE(F->BoardView->Style().TextScale, qreal(cell) / designedCell);
        if (cell > designedCell * 1.15)
            QVERIFY(inkRows(grown, cell) > inkRows(designed, designedCell));

        // Back at the designed size it is the board it was, pixel for pixel.
        F->resize(1016, 673);
        QCOMPARE(Grab(F->BoardView), designed);
    }

    // A board that is not square grows by its width and its height apart: the
    // controls under it follow its bottom, and what width it leaves goes to the
    // log, so the gaps around it stay as designed and nothing overlaps it.
    void rectangleGrowsWithTheWindow_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QSize>("window");
        QTest::newRow("16 x 3, wider") << 16 << 3 << QSize(1516, 673);
        QTest::newRow("16 x 3, larger") << 16 << 3 << QSize(1416, 973);
        QTest::newRow("3 x 16, taller") << 3 << 16 << QSize(1016, 1073);
        QTest::newRow("3 x 16, larger") << 3 << 16 << QSize(1416, 973);
        QTest::newRow("9 x 6, larger") << 9 << 6 << QSize(1316, 873);
    }
    void rectangleGrowsWithTheWindow()
    {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(QSize, window);
        F->BoardSizeEdt->SetShape(columns, rows);
        const QRect designed = F->BoardView->geometry();
        const int below = F->RadioGroup1->y() - designed.bottom();
        const int logGap = designed.left() - F->Memo1->geometry().right();
        F->resize(window + QSize(0, F->MenuBar->height()));
        const QRect grown = F->BoardView->geometry();
        QVERIFY(grown.width() > designed.width() && grown.height() > designed.height());
        QCOMPARE(MeanCell(grown.size(), columns, rows) * rows + rows + 3, grown.height());
        QCOMPARE(F->RadioGroup1->y() - grown.bottom(), below);
        QCOMPARE(grown.left() - F->Memo1->geometry().right(), logGap);
        QVERIFY(grown.right() < window.width());
        F->resize(1016, 673 + F->MenuBar->height());
        QCOMPARE(F->BoardView->geometry(), designed);
    }
};

QTEST_MAIN(TBoardSizeTest)
#include "board_size_test.moc"
