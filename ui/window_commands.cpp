/*
 * Runs a search for the tour between two typed squares, for the closed tour from one, or for a
 * batch of pairs, each inside Model.RunCommand, which refuses a start while another command runs.
 * The single searches parse the squares, show the stop buttons, search, and on failure pick a
 * message from the board and the last record. A batch goes to the runner, and its log is kept
 * afterwards. A stop request comes back through the board's Tag.
 */
#include "window_commands.h"

#include "answer_controls.h"
#include "board_view.h"
#include "command_runner.h"
#include "utf8_text.h"
#include "window_model.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

TWindowCommands::TWindowCommands(TWindowModel& AModel, TCommandRunner& ARunner, const TAnswerControls& AAnswers,
                                 const TCommandWidgets& AWidgets)
    : Model(AModel)
    , Runner(ARunner)
    , Answers(AAnswers)
    , Widgets(AWidgets)
{
}

void TWindowCommands::TakeBudget()
{
    for (QRadioButton* item : Widgets.RadioItems)
        if (item->isChecked())
            Model.SetBudget(item->text().toInt());
}

void TWindowCommands::FindSingleTour()
{
    // Decided outside RunCommand, as FindClosedTour starts its own and a nested one would be
    // refused silently.
    if (Widgets.ClosedBox->isChecked()) {
        FindClosedTour();
        return;
    }
    Model.RunCommand([this] {
        TBoard& board = Model.Board;
        int startCol = 0, startRow = 0, endCol = 0, endRow = 0;
        // ParseCell shows its own box and the || stops at the first bad square, so at most one box
        // appears; the stop buttons are not yet shown, so returning leaves nothing to hide.
        if (!Model.ParseCell(Widgets.StartEdt->text(), startCol, startRow)
            || !Model.ParseCell(Widgets.EndEdt->text(), endCol, endRow))
            return;
        Widgets.StopBtn->show();
        Widgets.stopallBtn->show();
        if (!Model.Jobs.FindSingleTour(startCol, startRow, endCol, endRow)) {
            // A same-colour pair, or a pair of a board without any tour, was
            // not searched at all: say why instead of naming a budget that no
            // move was tried against. A stopped search says so instead of
            // reading as a failure.
            const TPairRecord& record = Model.Jobs.Records.back();
            const bool unsearched = record.Outcome == TOutcome::SameColour || !HasOpenTour(board.Columns, board.Rows);
            std::string message;
            if (record.Outcome == TOutcome::SameColour)
                message = SameColourMessage(board.Columns, board.Rows, startCol, startRow, endCol, endRow);
            else if (!HasOpenTour(board.Columns, board.Rows))
                message = NoTourExistsMessage(board.Columns, board.Rows);
            else if (board.Tag != StopNone)
                message = StoppedMessage(record.Start, record.End, record.TotalTries);
            else if (Answers.Proving())
                message = Runner.ProveSingleTour();
            else
                message = NoTourMessage(board.MaxMoves);
            // A budget that no tour of the board fits is the reason, not bad luck.
            if (const std::string below = BudgetBelowTour(board.MaxMoves, board.Columns, board.Rows);
                !below.empty() && !message.empty() && !unsearched && board.Tag == 0) {
                // Message flushes before opening its box, so this caption is handed on first; the
                // carriage return starts the box's second line.
                Model.TourHost().SetGamelevel(below);
                message += "\r" + below;
            }
            if (!message.empty())
                Model.Message(FromUtf8(message));
        }
        Widgets.StopBtn->hide();
        Widgets.stopallBtn->hide();
    });
}

void TWindowCommands::FindClosedTour()
{
    Model.RunCommand([this] {
        TBoard& board = Model.Board;
        int startCol = 0, startRow = 0;
        if (!Model.ParseCell(Widgets.StartEdt->text(), startCol, startRow))
            return;
        // Each move changes the square's colour, so a return to the start takes an even number of
        // moves; a 5 x 5 board would need 25.
        if (board.SquareCount % 2 != 0) {
            Model.Message(FromUtf8(OddBoardClosedMessage(board.Columns, board.Rows)));
            return;
        }
        Widgets.StopBtn->show();
        Widgets.stopallBtn->show();
        if (Model.Jobs.FindClosedTour(startCol, startRow)) {
            Widgets.BoardView->SetClosedPath(true);
        } else {
            const TPairRecord& record = Model.Jobs.Records.back();
            const bool tourless = !HasOpenTour(board.Columns, board.Rows);
            std::string message = tourless                 ? NoTourExistsMessage(board.Columns, board.Rows)
                                  : board.Tag != StopNone ? StoppedMessage(record.Start, record.End, record.TotalTries)
                                                          : NoClosedTourMessage({startCol, startRow}, board.MaxMoves);
            if (const std::string below = BudgetBelowTour(board.MaxMoves, board.Columns, board.Rows);
                !below.empty() && !tourless && board.Tag == StopNone) {
                Model.TourHost().SetGamelevel(below);
                message += "\r" + below;
            }
            Model.Message(FromUtf8(message));
        }
        Widgets.StopBtn->hide();
        Widgets.stopallBtn->hide();
    });
}

void TWindowCommands::RunBatch(const std::vector<TPair>& APairs, TSummaryKind AKind, int AQuadrant)
{
    Model.RunCommand([&] {
        TakeBudget();
        const TBoard& board = Model.Board;
        const bool square = board.BoardSize != 0;
        // A square board is given by its size alone: 6 x 6 passes size 6 with columns and rows 0,
        // while 5 x 6 passes size 0 with 5 and 6. MaxMoves is copied here, so TakeBudget must come
        // first.
        Model.StartBatch(
            {board.BoardSize, AQuadrant, board.MaxMoves, square ? 0 : board.Columns, square ? 0 : board.Rows});
        Widgets.Speedbar->setValue(Widgets.Speedbar->maximum());
        Widgets.StopBtn->show();
        Widgets.stopallBtn->show();
        Runner.RunBatch(APairs, AKind, Answers.Proving());
        // KeepBatchLog marks the log's end by the length of the text already handed on; without
        // this Flush, lines still pending would be cut off.
        Model.Flush();
        Model.KeepBatchLog();
        Widgets.StopBtn->hide();
        Widgets.stopallBtn->hide();
        // The slider ends at 900 whatever its position was before the batch.
        Widgets.Speedbar->setValue(900);
    });
}
