/*
 * Brings tours and results from outside into the window: a tour from the clipboard, or a results
 * file that then stands as the last batch. Pasted text is parsed and checked before ShowTour
 * writes it to the board; a file is parsed in full before the model changes, so a failed read
 * leaves the earlier batch in place. FOpened records that the batch came from a file, and
 * ShowPairTour uses it to decide whether a pair chosen in the results is answered with its stored
 * tour. Each entry point does nothing to the board while the model is running.
 */
#include "tour_import.h"

#include "batch_plan.h"
#include "board_controls.h"
#include "board_view.h"
#include "format.h"
#include "record_reader.h"
#include "results_actions.h"
#include "tour_check.h"
#include "tour_messages.h"
#include "tour_reader.h"
#include "utf8_text.h"
#include "verdicts.h"
#include "window_model.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <sstream>

namespace {

const QStringList ResultFilters{QStringLiteral("Results (*.csv *.json)"), QStringLiteral("CSV table (*.csv)"),
                                QStringLiteral("JSON document (*.json)")};

std::string Text(const QString& AText)
{
    const QByteArray bytes = AText.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// "From A1 to C1 Solved in 40 move attempts (rotated-90)": one line a pair,
// as a batch writes its first; a proving run's verdict line after it.
std::string PairLines(int ANumber, const TPairRecord& ARecord)
{
    // Each line added here ends in a newline, the verdict's included, because OpenResultsFile
    // counts newlines to learn how many log lines a pair took.
    std::string lines;
    switch (ARecord.Outcome) {
    case TOutcome::Solved:
        lines = Format("#%d: From %s to %s Solved in %lld move attempts", ANumber, CellName(ARecord.Start).c_str(),
                       CellName(ARecord.End).c_str(), static_cast<long long>(ARecord.Tries));
        if (ARecord.Attempt != TAttempt::Plain)
            lines += " (" + std::string(AttemptName(ARecord.Attempt)) + ")";
        break;
    case TOutcome::Unsolved: lines = UnsolvedLine(ANumber, ARecord.Start, ARecord.End); break;
    case TOutcome::SameColour:
        lines = Format("#%d: From %s to %s Same colour", ANumber, CellName(ARecord.Start).c_str(),
                       CellName(ARecord.End).c_str());
        break;
    }
    lines += '\n';
    if (const std::optional<std::string> verdict = VerdictLine(ANumber, ARecord))
        lines += *verdict + '\n';
    return lines;
}

}  // namespace

TTourImport::TTourImport(TWindowModel& AModel, TResultsActions& AResults, const TImportWidgets& AWidgets)
    : QObject(nullptr)
    , PasteAction(new QAction(QStringLiteral("&Paste tour"), this))
    , OpenResultsAction(new QAction(QStringLiteral("&Open results..."), this))
    , Model(AModel)
    , Results(AResults)
    , Widgets(AWidgets)
{
    PasteAction->setShortcut(QKeySequence::Paste);
    PasteAction->setShortcutVisibleInContextMenu(true);
    // Ctrl+V pastes a tour only while the board has the focus: elsewhere it is
    // the edit boxes' and the log's own paste.
    PasteAction->setShortcutContext(Qt::WidgetShortcut);
    // A widget shortcut works only on a widget that holds the action, so the board view has to be
    // given it.
    Widgets.BoardView->addAction(PasteAction);
    connect(PasteAction, &QAction::triggered, this, &TTourImport::PasteTour);
    connect(OpenResultsAction, &QAction::triggered, this, &TTourImport::OpenResults);
    connect(&Model, &TWindowModel::RunningChanged, this, [this](bool ARunning) {
        PasteAction->setEnabled(!ARunning);
        OpenResultsAction->setEnabled(!ARunning);
    });
    // A batch that runs replaces the opened one.
    connect(&Model, &TWindowModel::BatchEnded, this, [this] { FOpened = false; });
    Results.OnPairChosen = [this](const TPairRecord& ARecord) { return ShowPairTour(ARecord); };
}

void TTourImport::PasteTour()
{
    ShowTourText(QApplication::clipboard()->text());
}

bool TTourImport::ShowTourText(const QString& AText)
{
    // Checked here as well as through the disabled action, since a caller can pass text without
    // going through the action.
    if (Model.IsRunning())
        return false;
    std::istringstream in(Text(AText));
    std::optional<TReadTour> tour;
    try {
        // A copied tour is its move list and then its grid: the first is taken.
        tour = TTourReader(in).Next();
    } catch (const TTourReadError& error) {
        Model.ShowMessage(
            QStringLiteral("Cannot paste the tour: line %1: %2").arg(error.Line).arg(FromUtf8(error.Reason)));
        return false;
    }
    // Text that parses may still hold no tour, or one in another form; both end in the same
    // message.
    if (!tour || !tour->HasTour || (tour->Form != TTourForm::Moves && tour->Form != TTourForm::Grid)) {
        Model.ShowMessage(QStringLiteral("Cannot paste the tour: the clipboard holds no move list or numbered grid"));
        return false;
    }
    const TTourCheck check = CheckTour(*tour);
    if (!check.Valid()) {
        Model.ShowMessage(QStringLiteral("Cannot paste the tour: %1").arg(FromUtf8(CheckText(*tour, check))));
        return false;
    }
    ShowTour(check.Tour, tour->Shape, "Pasted tour: " + CheckText(*tour, check));
    return true;
}

void TTourImport::ChooseBoard(TTourShape AShape)
{
    if (AShape != TTourShape{Model.Board.Columns, Model.Board.Rows})
        Widgets.BoardSize->SetShape(AShape.Columns, AShape.Rows);
}

void TTourImport::ShowTour(const std::vector<TPoint>& ATour, TTourShape AShape, const std::string& ALogLine)
{
    // The shape comes before the reset, because the loop below writes squares that have to lie on
    // the new board.
    ChooseBoard(AShape);
    TBoard& board = Model.Jobs.ResetBoard(0, false);
    for (std::size_t k = 0; k < ATour.size(); ++k) {
        const TPoint square = ATour[k];
        // Moves count from 1 while k counts from 0: ATour[0] gets number 1 and becomes Moves[1].
        // Squares and Moves mirror each other and have to be filled together.
        board.Squares[square.X][square.Y] = static_cast<int>(k) + 1;
        board.Moves[k + 1] = square;
    }
    // The board counts as fully visited, so ATour is expected to hold as many squares as the board
    // has.
    board.MoveCount = board.SquareCount;
    emit Model.AllCellsChanged();
    Model.AppendLog(ALogLine + '\n', 1);
    Model.Flush();
    // Painted at once: what the board shows decides whether it can be copied.
    Widgets.BoardView->repaint();
}

void TTourImport::OpenResults()
{
    if (Model.IsRunning())
        return;
    const QString file = Results.AskToOpen(QStringLiteral("Open results"), ResultFilters);
    // An empty name means that no file was chosen, and nothing changes.
    if (!file.isEmpty())
        OpenResultsFile(file);
}

bool TTourImport::OpenResultsFile(const QString& AFile)
{
    if (Model.IsRunning())
        return false;
    QFile input(AFile);
    if (!input.open(QIODevice::ReadOnly)) {
        Model.ShowMessage(QStringLiteral("Cannot open \"%1\": %2").arg(AFile, input.errorString()));
        return false;
    }
    const QByteArray bytes = input.readAll();
    std::istringstream in(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    TRecordFile results;
    try {
        results = ReadRecordFile(in);
    } catch (const TTourReadError& error) {
        Model.ShowMessage(QStringLiteral("Cannot open the results \"%1\": line %2: %3")
                              .arg(AFile)
                              .arg(error.Line)
                              .arg(FromUtf8(error.Reason)));
        return false;
    }

    // The log lists the pairs and ends in the batch's summary, as after a batch.
    const TBatchInfo batch = results.Batch;
    const std::string what = batch.Quadrant > 0 ? Format("quadrant %d", batch.Quadrant) : std::string("the whole board");
    const std::string budget = batch.Budget > 0 ? Format("budget %d", batch.Budget) : std::string("budget not named");
    std::string lines = Format("Results of %s: %d x %d, %s, %s, %zu pairs\n", Text(QFileInfo(AFile).fileName()).c_str(),
                               batch.BoardColumns(), batch.BoardRows(), what.c_str(), budget.c_str(),
                               results.Records.size());
    // Starts at 1 for the heading above. Two pairs, one of them with a verdict line, and a summary
    // of four lines give 1 + 1 + 2 + 4 = 8, the count that AppendLog gets with the text.
    qsizetype count = 1;
    TRunCounts counts;
    int number = 0;
    for (const TPairRecord& record : results.Records) {
        counts.Add(record);
        const std::string pair = PairLines(++number, record);
        lines += pair;
        count += std::count(pair.begin(), pair.end(), '\n');
    }
    const bool quarters = HasQuadrants(batch.BoardColumns(), batch.BoardRows());
    // The board summary is only for a whole board that divides into quadrants; a single quadrant,
    // or a board without them, gets the batch summary.
    const TSummary summary = batch.Quadrant > 0 || !quarters ? BatchSummaryOf(counts, results.Proving)
                                                              : BoardSummaryOf(counts, results.Proving);
    for (const std::string& line : summary.Block()) {
        lines += line + '\n';
        ++count;
    }

    Model.TourHost().ClearMemo();
    // The records are moved away here, so the log lines, the counts and the summary have to be
    // finished by now.
    Model.OpenBatch(std::move(results.Records), batch);
    // From here ShowPairTour answers for the pairs of this batch, until BatchEnded clears the
    // flag.
    FOpened = true;
    Model.AppendLog(lines, count);
    Model.Flush();
    // Comes after the append and the flush, so that the lines of the opened file are already in
    // the log.
    Model.KeepBatchLog();
    Results.ShowResultsMap();
    return true;
}

// False leaves the pair to the caller: the batch was not opened from a file, or the record holds
// no tour. While the model runs the answer is true although nothing is shown, so the choice ends
// here.
bool TTourImport::ShowPairTour(const TPairRecord& ARecord)
{
    if (!FOpened)
        return false;
    if (Model.IsRunning())
        return true;
    const TBatchInfo& batch = Model.LastBatchKind();
    const TTourShape shape{batch.BoardColumns(), batch.BoardRows()};
    // Chosen before the test for an empty tour, so the batch's shape is selected even when the
    // pair goes back to the caller.
    ChooseBoard(shape);
    if (ARecord.Tour.empty())
        return false;
    TReadTour tour;
    // CheckText takes a read tour, but this one carries only the shape; the moves themselves go to
    // CheckTour straight from the record.
    tour.Shape = shape;
    const TTourCheck check = CheckTour(ARecord.Tour, tour.Shape);
    ShowTour(ARecord.Tour, shape,
             Format("Tour from %s to %s of the results: ", CellName(ARecord.Start).c_str(), CellName(ARecord.End).c_str())
                 + CheckText(tour, check));
    return true;
}
