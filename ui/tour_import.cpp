#include "tour_import.h"

#include "board_view.h"
#include "tour_check.h"
#include "tour_reader.h"
#include "utf8_text.h"
#include "window_model.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QSpinBox>

#include <sstream>

TTourImport::TTourImport(TWindowModel& AModel, const TImportWidgets& AWidgets)
    : QObject(nullptr)
    , PasteAction(new QAction(QStringLiteral("&Paste tour"), this))
    , Model(AModel)
    , Widgets(AWidgets)
{
    PasteAction->setShortcut(QKeySequence::Paste);
    PasteAction->setShortcutVisibleInContextMenu(true);
    // Ctrl+V pastes a tour only while the board has the focus: elsewhere it is
    // the edit boxes' and the log's own paste.
    PasteAction->setShortcutContext(Qt::WidgetShortcut);
    Widgets.BoardView->addAction(PasteAction);
    connect(PasteAction, &QAction::triggered, this, &TTourImport::PasteTour);
    connect(&Model, &TWindowModel::RunningChanged, PasteAction, [this](bool ARunning) { PasteAction->setEnabled(!ARunning); });
}

void TTourImport::PasteTour()
{
    ShowTourText(QApplication::clipboard()->text());
}

bool TTourImport::ShowTourText(const QString& AText)
{
    if (Model.IsRunning())
        return false;
    const QByteArray bytes = AText.toUtf8();
    std::istringstream in(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    std::optional<TReadTour> tour;
    try {
        // A copied tour is its move list and then its grid: the first is taken.
        tour = TTourReader(in).Next();
    } catch (const TTourReadError& error) {
        Model.ShowMessage(QStringLiteral("Cannot paste the tour: line %1: %2").arg(error.Line).arg(FromUtf8(error.Reason)));
        return false;
    }
    if (!tour || !tour->HasTour || (tour->Form != TTourForm::Moves && tour->Form != TTourForm::Grid)) {
        Model.ShowMessage(QStringLiteral("Cannot paste the tour: the clipboard holds no move list or numbered grid"));
        return false;
    }
    const TTourShape shape = tour->Shape;
    if (shape.Columns != shape.Rows || shape.Columns < MinBoardSize || shape.Columns > MaxBoardSize) {
        Model.ShowMessage(QStringLiteral("Cannot paste the tour: it is a tour of a %1 x %2 board; the window has square "
                                         "boards of %3 x %3 to %4 x %4")
                              .arg(shape.Columns)
                              .arg(shape.Rows)
                              .arg(MinBoardSize)
                              .arg(MaxBoardSize));
        return false;
    }
    const TTourCheck check = CheckTour(*tour);
    if (!check.Valid()) {
        Model.ShowMessage(QStringLiteral("Cannot paste the tour: %1").arg(FromUtf8(CheckText(*tour, check))));
        return false;
    }

    if (shape.Columns != Model.Board.BoardSize)
        Widgets.BoardSize->setValue(shape.Columns);
    TBoard& board = Model.Board;
    Model.Jobs.ResetBoard(0, false);
    for (std::size_t k = 0; k < check.Tour.size(); ++k) {
        const TPoint square = check.Tour[k];
        board.Squares[square.X][square.Y] = static_cast<int>(k) + 1;
        board.Moves[k + 1] = square;
    }
    board.MoveCount = board.SquareCount;
    emit Model.AllCellsChanged();
    Model.AppendLog("Pasted tour: " + CheckText(*tour, check) + '\n', 1);
    Model.Flush();
    Widgets.BoardView->repaint();
    return true;
}
