// Tours and results brought into the window: a move list or a numbered grid
// pasted onto the board, the records of a batch opened from the batch tool's
// files, and what a refusal leaves alone, in the real window on Qt's offscreen
// platform.
#include "U_Quorvane.h"
#include "window_fixture.h"
#include "board_controls.h"
#include "board_view.h"
#include "batch_plan.h"
#include "pair_runner.h"
#include "record_writers.h"
#include "records.h"
#include "results_actions.h"
#include "results_map_window.h"
#include "tour_import.h"
#include "tour_reader.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// Open tours found by Warnsdorff's rule, from A1.
const char* const Tour5 = "A1 B3 A5 C4 E5 D3 E1 C2 D4 B5 A3 B1 D2 E4 C5 A4 B2 D1 E3 D5 B4 A2 C3 E2 C1";
// Adjacent literals join into one string, so the space that ends the first piece matters: without
// it A2 and B4 would run together as A2B4, and Squares would meet a name that is no square.
const char* const Tour6 = "A1 B3 A5 C6 E5 F3 E1 C2 A3 B1 D2 F1 E3 F5 D6 C4 B6 A4 B2 D1 F2 E4 F6 D5 F4 E6 D4 B5 C3 E2 C1 A2 "
                          "B4 A6 C5 D3";
// Tours of boards that are not square, 4 x 3 and 3 x 4.
const char* const Tour4x3 = "A1 C2 A3 B1 D2 B3 C1 D3 B2 D1 C3 A2";
// Shapes read columns x rows. The letters here run from A to C and the numbers from 1 to 4, while
// Tour4x3 has letters to D and numbers to 3; a reader that swaps the two fails on both.
const char* const Tour3x4 = "A1 B3 C1 A2 B4 C2 A3 C4 B2 A4 C3 B1";

std::vector<TPoint> Squares(const QString& AList)
{
    // The result of ReadSquareName is dereferenced without a check, so AList must hold readable
    // names with exactly one space between them; split keeps empty parts, and a double space would
    // yield an empty name.
    std::vector<TPoint> squares;
    for (const QString& name : AList.split(QLatin1Char(' ')))
        squares.push_back(*ReadSquareName(name.toStdString()));
    return squares;
}

// ATour drawn as the batch tool's --board draws it.
QString Grid(const char* ATour, int AColumns, int ARows)
{
    return QString::fromStdString(TourText(Squares(QString::fromLatin1(ATour)), AColumns, ARows));
}

// Tour5 with one move replaced. AMove counts from 1 and must lie in 1 to 25: Tour5Changed(2, "B2")
// turns A1 B3 A5 into A1 B2 A5, and move 25 is the closing C1. The list keeps its 25 names, so
// only the order or the repetition of squares is at fault, not the length.
QString Tour5Changed(int AMove, const char* ASquare)
{
    QStringList names = QString::fromLatin1(Tour5).split(QLatin1Char(' '));
    names[AMove - 1] = QString::fromLatin1(ASquare);
    return names.join(QLatin1Char(' '));
}

// Searches APairs as a batch and gathers the records in the order the runner reports them. The
// tests depend on that order: a record's index plus one is the number its pair has in the log.
std::vector<TPairRecord> RunPairs(int AColumns, int ARows, const std::vector<TPair>& APairs, int ABudget)
{
    TPairRunner runner;
    runner.Columns = AColumns;
    runner.Rows = ARows;
    runner.Budget = ABudget;
    std::vector<TPairRecord> records;
    runner.Run(APairs, [&](TPairResult& AResult) {
        // The record is moved out of the result, tour included, so nothing may read it from
        // AResult after this line.
        records.push_back(std::move(AResult.Record));
        return true;
    });
    return records;
}

// The records as the batch tool writes them with --format json or csv.
QByteArray Written(const std::vector<TPairRecord>& ARecords, bool AJson, int AColumns, int ARows, int ABudget)
{
    // Only the JSON writer is given the board's shape and the budget. A CSV file therefore cannot
    // name its budget, which is why the tests below expect 0 in the batch and "not named" in the
    // log when they read one.
    std::unique_ptr<TRecordWriter> writer;
    if (AJson)
        writer = std::make_unique<TJsonWriter>(AColumns, ARows, ABudget, false);
    else
        writer = std::make_unique<TCsvWriter>(false);
    return QByteArray::fromStdString(WrittenRecords(*writer, ARecords));
}

}  // namespace

// Drives the real window through the clipboard, the keyboard, the mouse and its actions. The tests
// read refusals from Boxes and set Answer to a path before they trigger Open results. QObject has
// to stay the first base, as moc requires it of a class that inherits from several.
class TTourImportTest : public QObject, public TWindowFixture {
    Q_OBJECT

    void Paste(const QString& AText)
    {
        // The text has to be on the clipboard and the board has to have the focus before the key
        // arrives: with the focus in a square's box the same key is that box's own paste.
        QApplication::clipboard()->setText(AText);
        F->BoardView->setFocus();
        QTest::keyClick(F->BoardView, Qt::Key_V, Qt::ControlModifier);
    }

    // Lives as long as the test object and removes its files with it. Tests and data rows reuse
    // the names results.json, results.csv and damaged.csv; opening with WriteOnly truncates, so
    // nothing of an earlier row's file remains.
    QTemporaryDir Dir;

    // Gives the full path, or an empty string when the file cannot be opened or is written only in
    // part. The file is closed as the function returns, so its text is flushed before the window
    // reads it.
    QString WriteFile(const QString& AName, const QByteArray& AText)
    {
        const QString name = Dir.filePath(AName);
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly) || file.write(AText) != AText.size())
            return {};
        return name;
    }

    // Splitting an empty text still gives one empty part, so constLast has an element even when
    // the log is empty.
    QString LastLogLine() const { return F->Memo1->toPlainText().split(QLatin1Char('\n')).constLast(); }

private slots:
    // Qt Test runs init and cleanup around each data row as well as each test. The rows count on
    // that: a refusal row expects exactly one message, and the board and log of the row before
    // must not show through.
    void init() { Open(DefaultBoardSize, true); }
    void cleanup() { Close(); }

    // A move list and a grid of another board, square or not: the board
    // switches to the tour's shape, shows it and says what it is; Copy tour
    // gives it back, its grid as the board shows it.
    void pastesATourOfAnyForm_data()
    {
        // The text column is what goes on the clipboard, in whichever form; tour is the same tour
        // as a plain move list, so all forms are checked against one kind of answer. The says
        // column holds only the start of the log line.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("tour");
        QTest::addColumn<QString>("says");
        QTest::newRow("move list, 5 x 5") << QString::fromLatin1(Tour5) << 5 << 5 << QString::fromLatin1(Tour5)
                                          << QStringLiteral("Pasted tour: valid open tour from A1 to C1; ");
        QTest::newRow("grid, 6 x 6") << Grid(Tour6, 6, 6) << 6 << 6 << QString::fromLatin1(Tour6)
                                     << QStringLiteral("Pasted tour: valid open tour from A1 to D3; ");
        // Both forms one after the other, the move list and then the grid on the next lines, must
        // be read as a single tour and not as 50 squares.
        QTest::newRow("as Copy tour writes it")
            << QString::fromLatin1(Tour5) + QLatin1Char('\n') + Grid(Tour5, 5, 5) << 5 << 5
            << QString::fromLatin1(Tour5) << QStringLiteral("Pasted tour: valid open tour from A1 to C1; ");
        QTest::newRow("move list, 4 x 3") << QString::fromLatin1(Tour4x3) << 4 << 3 << QString::fromLatin1(Tour4x3)
                                          << QStringLiteral("Pasted tour: valid open tour from A1 to A2; ");
        QTest::newRow("grid, 3 x 4") << Grid(Tour3x4, 3, 4) << 3 << 4 << QString::fromLatin1(Tour3x4)
                                     << QStringLiteral("Pasted tour: valid open tour from A1 to B1; ");
    }
    void pastesATourOfAnyForm()
    {
        QFETCH(QString, text);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(QString, tour);
        QFETCH(QString, says);
        // Switched on before the paste, so that the check of ShowPath below proves the setting
        // survives the board's change of shape.
        F->Results->ShowPathAction->setChecked(true);
        Paste(text);
        QCOMPARE(Boxes, QStringList{});
        QCOMPARE(F->Model.Board.Columns, columns);
        QCOMPARE(F->Model.Board.Rows, rows);
        QCOMPARE(F->BoardSizeEdt->text(), QStringLiteral("%1 x %2").arg(columns).arg(rows));
        QCOMPARE(F->windowTitle(), WindowCaption(columns, rows));
        QCOMPARE(QString::fromStdString(MoveList(ShownTour(F->Model.Board))), tour);
        QVERIFY2(LastLogLine().startsWith(says), qPrintable(LastLogLine()));
        QVERIFY(LastLogLine().contains(QStringLiteral("; symmetries: ")));
        QVERIFY(F->BoardView->ShowPath());

        // The clipboard still holds the pasted text, and in the row "as Copy tour writes it" that
        // text equals the expected copy. Clearing it makes sure that what is compared was written
        // by the action.
        QApplication::clipboard()->clear();
        F->Results->CopyTourAction->trigger();
        // The bytes from toLatin1 are a temporary that lives to the end of the full expression,
        // long enough for Grid to read them through the pointer.
        QCOMPARE(QApplication::clipboard()->text(),
                 tour + QLatin1Char('\n') + Grid(tour.toLatin1().constData(), columns, rows));
    }

    // A tour of the board on the board: its size stays, the log keeps its lines.
    void pastesOntoTheBoardItFits()
    {
        Paste(QString::fromLatin1(Tour5));
        const QString before = F->Memo1->toPlainText();
        Paste(QString::fromStdString(TourText(Squares(QString::fromLatin1(Tour5)), 5)));
        QCOMPARE(Boxes, QStringList{});
        QCOMPARE(F->Model.Board.BoardSize, 5);
        // The expected text is the old log plus one line. A log that was cleared, gained nothing
        // or gained two lines would differ.
        QCOMPARE(F->Memo1->toPlainText(), before + QLatin1Char('\n') + LastLogLine());
    }

    // What is no tour of a board the window has is refused with the first fault,
    // and the board, the log and the board size stay as they were.
    void refusesWhatIsNoTour_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Each message is only the beginning of the one expected; the details after it are left
        // open here, and namesTheFirstFault looks into them.
        QTest::newRow("not a knight's move")
            << Tour5Changed(2, "B2")
            << QStringLiteral("Cannot paste the tour: not a tour: ");
        QTest::newRow("a square twice") << Tour5Changed(25, "A1") << QStringLiteral("Cannot paste the tour: not a tour: ");
        QTest::newRow("no square names") << QStringLiteral("A1 B3 knight")
                                         << QStringLiteral("Cannot paste the tour: line 1: ");
        QTest::newRow("nothing")
            << QString() << QStringLiteral("Cannot paste the tour: the clipboard holds no move list or numbered grid");
        // D2 is the fifth move, so the list becomes A1 C2 A3 B1 C3 B3 and so on: C3 stands twice,
        // D2 is never visited, and the count is still 12.
        QTest::newRow("a 4 x 3 tour broken")
            << QString::fromLatin1(Tour4x3).replace(QStringLiteral("D2"), QStringLiteral("C3"))
            << QStringLiteral("Cannot paste the tour: not a tour: ");
    }
    void refusesWhatIsNoTour()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        // A valid 6 x 6 tour goes on the board first. The refused texts are of other boards, 5 x 5
        // or 4 x 3, so a paste that changed the size or the squares before refusing would show
        // below.
        Paste(QString::fromLatin1(Tour6));
        const QString log = F->Memo1->toPlainText();
        const auto squares = F->Model.Board.Squares;
        Paste(text);
        // QCOMPARE leaves the test when it fails, so constFirst below is reached only with a
        // message in the list.
        QCOMPARE(Boxes.size(), 1);
        QVERIFY2(Boxes.constFirst().startsWith(message), qPrintable(Boxes.constFirst()));
        QCOMPARE(F->Model.Board.BoardSize, 6);
        QCOMPARE(F->BoardSizeEdt->value(), 6);
        QVERIFY(F->Model.Board.Squares == squares);
        QCOMPARE(F->Memo1->toPlainText(), log);
    }

    // The fault named is the first: the move that is no knight's move.
    void namesTheFirstFault()
    {
        // B2 lies one column and one row from A1, so the second move is the first that is no
        // knight's move, and the message has to name it.
        Paste(Tour5Changed(2, "B2"));
        QCOMPARE(Boxes.size(), 1);
        QVERIFY2(Boxes.constFirst().contains(QStringLiteral("B2")), qPrintable(Boxes.constFirst()));
    }

    // Ctrl+V pastes a tour only on the board: in a square's box it is the box's own.
    void ctrlVElsewhereIsTheControlsOwnPaste()
    {
        QApplication::clipboard()->setText(QStringLiteral("C3"));
        F->StartEdt->setFocus();
        // Pasting inserts into what the box holds, so it is emptied first for the text to be
        // exactly C3 afterwards.
        F->StartEdt->clear();
        QTest::keyClick(F->StartEdt, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(F->StartEdt->text(), QStringLiteral("C3"));
        QCOMPARE(Boxes, QStringList{});
        QVERIFY(ShownTour(F->Model.Board).empty());
    }

    // The batch tool's files of a whole 5 x 5 board and of an 8 x 8 quadrant:
    // the map shows the batch, the log lists its pairs, and a double-click on
    // a solved pair shows its tour on the board of the results.
    void opensResults_data()
    {
        // A quadrant of 0 stands for the whole board, in these rows as in the batch the window
        // reports.
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("quadrant");
        QTest::addColumn<bool>("json");
        for (const bool json : {false, true}) {
            const char* format = json ? "JSON" : "CSV";
            QTest::addRow("5 x 5 whole board, %s", format) << 5 << 0 << json;
            QTest::addRow("8 x 8 quadrant 3, %s", format) << 8 << 3 << json;
        }
    }
    void opensResults()
    {
        QFETCH(int, size);
        QFETCH(int, quadrant);
        QFETCH(bool, json);
        const int budget = 100;
        const std::vector<TPairRecord> records =
            RunPairs(size, size, quadrant ? QuadrantPairs(size, quadrant) : BoardPairs(size), budget);
        Answer = WriteFile(json ? QStringLiteral("results.json") : QStringLiteral("results.csv"),
                           Written(records, json, size, size, budget));
        QVERIFY(!Answer.isEmpty());
        F->Import->OpenResultsAction->trigger();

        QCOMPARE(Asked, QStringList{QStringLiteral("Open results")});
        QCOMPARE(Boxes, QStringList{});
        const std::size_t pairs = records.size();
        QCOMPARE(F->Model.LastBatch().size(), pairs);
        const TBatchInfo& batch = F->Model.LastBatchKind();
        QCOMPARE(batch.Size, size);
        QCOMPARE(batch.Quadrant, quadrant);
        QCOMPARE(batch.Budget, json ? budget : 0);
        QVERIFY(F->Results->SaveResultsAction->isEnabled());
        TResultsMapWindow* map = F->Results->MapWindow();
        QVERIFY(map && map->isVisible());
        // The click further down is aimed through the view's mapping to widget coordinates, so the
        // map has to be on the screen before that place is worked out.
        QVERIFY(QTest::qWaitForWindowExposed(map));
        QCOMPARE(map->View->Map().Records().size(), pairs);
        QCOMPARE(map->View->Map().Batch().Quadrant, quadrant);

        // A header line, a line a pair, the summary.
        const QStringList log = F->Memo1->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(log.size(), qsizetype(pairs) + 4);
        QVERIFY2(log[0].startsWith(QStringLiteral("Results of results.")), qPrintable(log[0]));
        TStatsrec stats;
        // A batch's summary counts the pairs searched: not those of one colour.
        for (const TPairRecord& record : records) {
            // Each comparison adds 0 or 1. Tried takes every record that SameColor does not, so
            // the two together make up the number of records.
            stats.Tried += record.Outcome != TOutcome::SameColour;
            stats.Solved += record.Outcome == TOutcome::Solved;
            stats.Unsolved += record.Outcome == TOutcome::Unsolved;
            stats.SameColor += record.Outcome == TOutcome::SameColour;
        }
        // The 5 x 5 board is one batch because 5 is odd, and the 8 x 8 row because it ran a single
        // quadrant; only a whole board of even size sums up as a board.
        const std::string summary = quadrant || size % 2 != 0 ? BatchSummary(stats) : BoardSummary(stats);
        QCOMPARE(log.constLast(), QString::fromStdString(summary));
        // This has to come before the double-click, which adds a line about the tour to the log.
        QCOMPARE(F->Model.BatchLog(), F->Memo1->toPlainText());

        const auto solved = std::find_if(records.begin(), records.end(),
                                         [](const TPairRecord& ARecord) { return ARecord.Outcome == TOutcome::Solved; });
        QVERIFY(solved != records.end());
        // The number is the record's index plus one. The attempt is named in brackets only when
        // the pair was not solved by the plain one.
        QVERIFY(log.contains(QStringLiteral("#%1: From %2 to %3 Solved in %4 move attempts")
                                 .arg(solved - records.begin() + 1)
                                 .arg(QString::fromStdString(CellName(solved->Start)),
                                      QString::fromStdString(CellName(solved->End)))
                                 .arg(solved->Tries)
                             + (solved->Attempt == TAttempt::Plain
                                    ? QString()
                                    : QStringLiteral(" (%1)").arg(QString::fromLatin1(AttemptName(solved->Attempt))))));
        // CellRect answers in the map's own coordinates; MapToWidget turns the cell's centre into
        // the point of the view where the mouse event must land.
        const QRectF cell = map->View->Map().CellRect(solved->Start, solved->End);
        const QPoint at = map->View->MapToWidget().map(cell.center()).toPoint();
        QTest::mouseDClick(map->View, Qt::LeftButton, {}, at);
        QCOMPARE(F->Model.Board.BoardSize, size);
        QCOMPARE(ShownTour(F->Model.Board), solved->Tour);
        // The markers %1 and %2 each stand twice in the pattern, and arg fills every occurrence:
        // the pair asked for and the ends of the tour shown must be the same two squares.
        QVERIFY2(LastLogLine().startsWith(QStringLiteral("Tour from %1 to %2 of the results: valid open tour from %1 to %2; ")
                                              .arg(QString::fromStdString(CellName(solved->Start)),
                                                   QString::fromStdString(CellName(solved->End)))),
                 qPrintable(LastLogLine()));
        QCOMPARE(Boxes, QStringList{});
    }

    // The records of a board that is not square: the window switches to that
    // board, the log names it and ends in the summary its batch has, and a
    // pair chosen on the map shows its tour there, whatever board the window
    // has meanwhile.
    void opensResultsOfARectangle_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("quadrant");
        QTest::addColumn<bool>("json");
        for (const bool json : {false, true}) {
            const char* format = json ? "JSON" : "CSV";
            QTest::addRow("6 x 4 quadrant 2, %s", format) << 6 << 4 << 2 << json;
            QTest::addRow("5 x 6 whole board, %s", format) << 5 << 6 << 0 << json;
            QTest::addRow("6 x 4 whole board, %s", format) << 6 << 4 << 0 << json;
        }
    }
    void opensResultsOfARectangle()
    {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(int, quadrant);
        QFETCH(bool, json);
        const int budget = 1000;
        const std::vector<TPairRecord> records = RunPairs(
            columns, rows, quadrant ? QuadrantPairs(columns, rows, quadrant) : BoardPairs(columns, rows), budget);
        Answer = WriteFile(json ? QStringLiteral("results.json") : QStringLiteral("results.csv"),
                           Written(records, json, columns, rows, budget));
        F->Import->OpenResultsAction->trigger();

        QCOMPARE(Boxes, QStringList{});
        QCOMPARE(F->Model.LastBatch().size(), records.size());
        const TBatchInfo& batch = F->Model.LastBatchKind();
        // Size is 0 for a board that is not square, and the shape is in Columns and Rows. Code
        // that reads Size alone would take such a batch for one without a board.
        QCOMPARE(batch.Size, 0);
        QCOMPARE(batch.Columns, columns);
        QCOMPARE(batch.Rows, rows);
        QCOMPARE(batch.Quadrant, quadrant);
        const QStringList log = F->Memo1->toPlainText().split(QLatin1Char('\n'));
        // For 6 x 4, quadrant 2, from JSON the line begins "Results of results.json: 6 x 4,
        // quadrant 2, budget 1000, " and ends with the number of pairs; from CSV it has "budget
        // not named" in place of the number.
        QCOMPARE(log[0], QStringLiteral("Results of %1: %2 x %3, %4, budget %5, %6 pairs")
                             .arg(QFileInfo(Answer).fileName())
                             .arg(columns)
                             .arg(rows)
                             .arg(quadrant ? QStringLiteral("quadrant %1").arg(quadrant)
                                           : QStringLiteral("the whole board"))
                             .arg(json ? QStringLiteral("%1").arg(budget) : QStringLiteral("not named"))
                             .arg(records.size()));
        // Quarters of an even by even board sum up as a whole board; any other
        // board is one batch.
        const bool quarters = columns % 2 == 0 && rows % 2 == 0;
        // The 6 x 4 whole board starts with "Board: Tried "; its quadrant 2 and the 5 x 6 board,
        // whose 5 is odd, start with "Tried ".
        QVERIFY2(log.constLast().startsWith(quadrant == 0 && quarters ? QStringLiteral("Board: Tried ")
                                                                       : QStringLiteral("Tried ")),
                 qPrintable(log.constLast()));

        // The reverse iterators find the last solved pair, so the test must compare with rend, not
        // end, before it reads the record.
        const auto solved = std::find_if(records.rbegin(), records.rend(), [](const TPairRecord& ARecord) {
            return ARecord.Outcome == TOutcome::Solved;
        });
        QVERIFY(solved != records.rend());
        // Opening the results has already given the window their shape. Moving to 8 x 8 first
        // means the checks after the double-click hold only if choosing a pair switches the board
        // back.
        F->BoardSizeEdt->SetShape(8, 8);
        TResultsMapWindow* map = F->Results->MapWindow();
        QVERIFY(map && map->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(map));
        QCOMPARE(map->View->Map().Records().size(), records.size());
        const QRectF cell = map->View->Map().CellRect(solved->Start, solved->End);
        QTest::mouseDClick(map->View, Qt::LeftButton, {}, map->View->MapToWidget().map(cell.center()).toPoint());
        QCOMPARE(F->Model.Board.Columns, columns);
        QCOMPARE(F->Model.Board.Rows, rows);
        QCOMPARE(F->BoardSizeEdt->text(), QStringLiteral("%1 x %2").arg(columns).arg(rows));
        QCOMPARE(ShownTour(F->Model.Board), solved->Tour);
        // Addresses are compared, not contents: the view must draw the model's own board, not some
        // other board that happens to hold an equal tour.
        QCOMPARE(&F->BoardView->ShownBoard(), &F->Model.Board);
        QCOMPARE(Boxes, QStringList{});
    }

    // A damaged file, or none, is refused with its line and the reason; the
    // board, the log and the last batch stay as they were.
    void refusesDamagedResults_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        const QByteArray csv = Written(RunPairs(5, 5, {{{0, 0}, {2, 0}}, {{0, 0}, {1, 0}}}, 100), false, 5, 5, 100);
        QTest::newRow("a field short")
            << QByteArray(csv).replace(",same-colour,", ",") << QStringLiteral("line 3: 6 fields where the header has 7");
        QTest::newRow("not results") << QByteArray("A1 B3 C1\n") << QStringLiteral("line 1: not a table of results");
        QByteArray json = Written(RunPairs(5, 5, {{{0, 0}, {2, 0}}}, 100), true, 5, 5, 100);
        // Keeps the newline before the closing bracket and drops the bracket with all that follows
        // it, the summary included.
        QTest::newRow("cut short") << json.left(json.indexOf("\n]") + 1)
                                   << QStringLiteral("line 3: the document ends before its summary");
    }
    void refusesDamagedResults()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        Paste(QString::fromLatin1(Tour6));
        const QString log = F->Memo1->toPlainText();
        const auto squares = F->Model.Board.Squares;
        // The name ends in .csv for the JSON row too, so the expected message comes only if the
        // format is told from the text and not from the name.
        Answer = WriteFile(QStringLiteral("damaged.csv"), text);
        F->Import->OpenResultsAction->trigger();
        QCOMPARE(Boxes.size(), 1);
        QVERIFY2(Boxes.constFirst().startsWith(QStringLiteral("Cannot open the results \"%1\": %2").arg(Answer, message)),
                 qPrintable(Boxes.constFirst()));
        QCOMPARE(F->Model.Board.BoardSize, 6);
        QVERIFY(F->Model.Board.Squares == squares);
        QCOMPARE(F->Memo1->toPlainText(), log);
        // No batch was run or opened in this window before, so staying as it was means an empty
        // batch, nothing to save and no map window made.
        QVERIFY(F->Model.LastBatch().empty());
        QVERIFY(!F->Results->SaveResultsAction->isEnabled());
        QCOMPARE(F->Results->MapWindow(), nullptr);

        // Emptied so that the count below is of the second refusal alone. No test writes none.csv,
        // and its message lacks the words "the results": the file could not be opened at all,
        // whereas the one before was read and found damaged.
        Boxes.clear();
        Answer = Dir.filePath(QStringLiteral("none.csv"));
        F->Import->OpenResultsAction->trigger();
        QCOMPARE(Boxes.size(), 1);
        QVERIFY2(Boxes.constFirst().startsWith(QStringLiteral("Cannot open \"%1\": ").arg(Answer)),
                 qPrintable(Boxes.constFirst()));
        QVERIFY(F->Model.LastBatch().empty());
    }
};

// The test needs widgets, for which the macro makes a QApplication. The class with Q_OBJECT is
// defined in this source file, so the code moc generates for it has to be included after the
// class.
QTEST_MAIN(TTourImportTest)
#include "tour_import_test.moc"
