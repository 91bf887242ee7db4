/*
 * Lets the user copy, save and look over what the model and the log hold. Saves share one path:
 * Ask puts a proposed name to AskFileName, an empty answer ends the matter, and Saved takes the
 * outcome of the writing, keeping the folder or showing the error. The map window is made at the
 * first request and kept; later batches reach it through two signals of the model. A pair chosen
 * on the map can go back into the window's own boxes and be started by its button.
 */
#include "results_actions.h"

#include "board_controls.h"
#include "board_view.h"
#include "log_edit.h"
#include "picture_file.h"
#include "record_writers.h"
#include "results_map_window.h"
#include "settings.h"
#include "utf8_text.h"
#include "window_model.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <memory>

namespace {

QString Name(TPoint ASquare)
{
    return QString::fromLatin1(CellName(ASquare));
}

// The first filter is the default, and SuffixOf reads the suffix out of the part in brackets, so
// each filter needs its pattern there.
const QStringList PictureFilters{QStringLiteral("PNG picture (*.png)"), QStringLiteral("SVG picture (*.svg)")};
const QStringList ResultFilters{QStringLiteral("CSV table (*.csv)"), QStringLiteral("JSON document (*.json)")};
const QStringList LogFilters{QStringLiteral("Text (*.txt)")};

// "png" for "PNG picture (*.png)".
QString SuffixOf(const QString& AFilter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    const QRegularExpressionMatch match = pattern.match(AFilter);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString DialogFileName(QWidget* AParent, const QString& ACaption, const QStringList& AFilters, const QString& AProposed,
                       bool AOpen)
{
    QFileDialog dialog(AParent, ACaption);
    dialog.setAcceptMode(AOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (AOpen)
        dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(AFilters);
    // value(0) gives an empty text for an empty list, and so no suffix. Later the suffix follows
    // the chosen filter: with the SVG one picked, a typed "board" becomes "board.svg".
    dialog.setDefaultSuffix(SuffixOf(AFilters.value(0)));
    dialog.selectFile(AProposed);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& AFilter) { dialog.setDefaultSuffix(SuffixOf(AFilter)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool SaveText(const QString& AFile, const QString& AText, QString& AError)
{
    QSaveFile file(AFile);
    const QByteArray bytes = AText.toUtf8();
    // QSaveFile puts the new text in place only at commit(), so a failure at any step leaves an
    // existing file as it was. The count compared is of bytes, not characters: "é" is one
    // character and two bytes.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        AError = QStringLiteral("Cannot save \"%1\": %2").arg(AFile, file.errorString());
        return false;
    }
    return true;
}

QAction* MakeAction(QObject* AParent, const QString& AText, const QKeySequence& AKeys = {})
{
    auto* action = new QAction(AText, AParent);
    if (!AKeys.isEmpty()) {
        action->setShortcut(AKeys);
        action->setShortcutVisibleInContextMenu(true);
    }
    return action;
}

}  // namespace

TResultsActions::TResultsActions(TWindowModel& AModel, const TResultsWidgets& AWidgets)
    : QObject(nullptr)
    , ShowPathAction(MakeAction(this, QStringLiteral("Show &path")))
    , CopyTourAction(MakeAction(this, QStringLiteral("&Copy tour"), QKeySequence::Copy))
    , SavePictureAction(MakeAction(this, QStringLiteral("Save &picture..."), QKeySequence::Save))
    , SaveLogAction(MakeAction(this, QStringLiteral("Save &log..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)))
    , ResultsMapAction(MakeAction(this, QStringLiteral("Results &map..."), QKeySequence(Qt::CTRL | Qt::Key_M)))
    , SaveResultsAction(MakeAction(this, QStringLiteral("Save &results...")))
    , AskFileName([this](const QString& ACaption, const QStringList& AFilters) {
        // The dialog opens over the window in use, which may be the map. FSuggested and FOpening
        // carry what the two parameters do not: Ask and AskToOpen set them before the call.
        QWidget* parent = QApplication::activeWindow();
        return DialogFileName(parent ? parent : Widgets.Window, ACaption, AFilters, FSuggested, FOpening);
    })
    , Model(AModel)
    , Widgets(AWidgets)
    , FBoardMenu(new QMenu(AWidgets.BoardView))
{
    ShowPathAction->setCheckable(true);
    ShowPathAction->setChecked(false);
    CopyTourAction->setEnabled(false);
    SaveResultsAction->setEnabled(false);

    // Ctrl+C copies the tour only while the board has the focus: elsewhere it is
    // the edit boxes' and the log's own copy.
    CopyTourAction->setShortcutContext(Qt::WidgetShortcut);
    Widgets.BoardView->addAction(CopyTourAction);
    Widgets.Window->addActions({SavePictureAction, SaveLogAction, ResultsMapAction});

    FBoardMenu->addAction(ShowPathAction);
    FBoardMenu->addAction(CopyTourAction);
    FBoardMenu->addAction(SavePictureAction);
    connect(FBoardMenu, &QMenu::aboutToShow, this, &TResultsActions::RefreshCopyTour);

    Widgets.BoardView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Widgets.BoardView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& APosition) { FBoardMenu->popup(Widgets.BoardView->mapToGlobal(APosition)); });
    Widgets.Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Widgets.Memo1, &QWidget::customContextMenuRequested, this, [this](const QPoint& APosition) {
        // A menu is built for the place of each request. popup() returns at once, so the menu has
        // to delete itself when it closes. The position counts from the viewport, not from the
        // log's frame.
        QMenu* menu = CreateMemoMenu(APosition);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(Widgets.Memo1->viewport()->mapToGlobal(APosition));
    });

    connect(ShowPathAction, &QAction::toggled, Widgets.BoardView, &TBoardView::SetShowPath);
    connect(CopyTourAction, &QAction::triggered, this, &TResultsActions::CopyTour);
    connect(SavePictureAction, &QAction::triggered, this, &TResultsActions::SavePicture);
    connect(SaveLogAction, &QAction::triggered, this, &TResultsActions::SaveLog);
    connect(SaveResultsAction, &QAction::triggered, this, &TResultsActions::SaveResults);
    connect(ResultsMapAction, &QAction::triggered, this, &TResultsActions::ShowResultsMap);
    // The order of the two signals matters: ShowBatchRecords turns the map's log action off and
    // OfferBatchLog turns it on again, so BatchEnded must come first.
    connect(&Model, &TWindowModel::BatchEnded, this, &TResultsActions::ShowBatchRecords);
    connect(&Model, &TWindowModel::BatchLogKept, this, &TResultsActions::OfferBatchLog);

    // Connected after the window's own handler, so this runs once the command
    // has finished.
    connect(Widgets.Find1Btn, &QPushButton::clicked, this, &TResultsActions::RefreshCopyTour);
    // Every change of the board reaches the screen through a repaint.
    Widgets.BoardView->installEventFilter(this);
    // The map goes when the window closes.
    Widgets.Window->installEventFilter(this);
}

bool TResultsActions::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == Widgets.BoardView && AEvent->type() == QEvent::Paint)
        RefreshCopyTour();
    // Closing the map hides it, and that Hide event stores its geometry below, just as when the
    // user closes the map alone.
    if (AWatched == Widgets.Window && AEvent->type() == QEvent::Close && FMapWindow)
        FMapWindow->close();
    if (AWatched == FMapWindow && AEvent->type() == QEvent::Hide)
        Widgets.Settings->SetValue(TSetting::MapGeometry, FMapWindow->saveGeometry());
    return QObject::eventFilter(AWatched, AEvent);
}

void TResultsActions::RefreshCopyTour()
{
    CopyTourAction->setEnabled(!ShownTour(Model.ShownBoard()).empty());
}

QMenu* TResultsActions::CreateMemoMenu(const QPoint& APosition)
{
    QMenu* menu = Widgets.Memo1->CreateMenu(APosition);
    menu->addSeparator();
    menu->addAction(SaveLogAction);
    menu->addAction(ResultsMapAction);
    return menu;
}

void TResultsActions::CopyTour()
{
    const TBoard& board = Model.ShownBoard();
    const std::vector<TPoint> tour = ShownTour(board);
    // Checked again here, as CopyTour can be called without the action; with no tour the clipboard
    // keeps what it had.
    if (tour.empty())
        return;
    QApplication::clipboard()->setText(FromUtf8(MoveList(tour) + '\n' + BoardText(board)));
}

QString TResultsActions::Ask(const QString& ACaption, const QStringList& AFilters, const QString& AName)
{
    const QString folder = Widgets.Settings->String(TSetting::LastFolder);
    // With the folder /tmp/tours, "board.png" is proposed as /tmp/tours/board.png; while no folder
    // is stored, the bare name is. The empty name from AskToOpen proposes the folder alone.
    FSuggested = folder.isEmpty() ? AName : QDir(folder).filePath(AName);
    return AskFileName ? AskFileName(ACaption, AFilters) : QString();
}

QString TResultsActions::AskToOpen(const QString& ACaption, const QStringList& AFilters)
{
    // AskFileName's own dialog reads the flag while Ask runs; it is lowered afterwards so that the
    // next question is one for saving.
    FOpening = true;
    const QString file = Ask(ACaption, AFilters, QString());
    FOpening = false;
    return file;
}

void TResultsActions::Saved(bool AOk, const QString& AFile, const QString& AError)
{
    if (!AOk) {
        Model.ShowMessage(AError);
        return;
    }
    // Reached only after a successful save, so a failure does not move the folder.
    Widgets.Settings->SetValue(TSetting::LastFolder, QFileInfo(AFile).absolutePath());
}

void TResultsActions::SavePicture()
{
    // Named after the pair the board shows: the last one searched.
    const std::vector<TPairRecord>& records = Model.Records();
    // Searched from the newest record back, passing over same-colour pairs: if A1-H7 was searched
    // and A1-C1 was recorded after it, the name is tour-A1-H7.png.
    const auto shown = std::find_if(records.rbegin(), records.rend(),
                                    [](const TPairRecord& ARecord) { return ARecord.Outcome != TOutcome::SameColour; });
    const QString name = shown == records.rend() ? QStringLiteral("board.png")
                                                 : QStringLiteral("tour-%1-%2.png").arg(Name(shown->Start), Name(shown->End));
    const QString file = Ask(QStringLiteral("Save picture"), PictureFilters, name);
    if (file.isEmpty())
        return;
    QString error;
    // Saved takes the error by reference, so it reads what the save wrote there although both
    // stand in one call.
    Saved(SaveBoardPicture(Model.ShownBoard(), Widgets.BoardView->Style(), file, error), file, error);
}

void TResultsActions::SaveLog()
{
    const QString file = Ask(QStringLiteral("Save log"), LogFilters, QStringLiteral("quorvane-log.txt"));
    if (file.isEmpty())
        return;
    QString error;
    Saved(SaveText(file, Widgets.Memo1->toPlainText() + QLatin1Char('\n'), error), file, error);
}

void TResultsActions::SaveBatchLog()
{
    const QString file = Ask(QStringLiteral("Save log of the batch"), LogFilters, BatchFileName() + QStringLiteral("-log.txt"));
    if (file.isEmpty())
        return;
    QString error;
    Saved(SaveText(file, Model.BatchLog() + QLatin1Char('\n'), error), file, error);
}

// In the batch tool's formats, chosen by the name's suffix.
void TResultsActions::SaveResults()
{
    const QString file = Ask(QStringLiteral("Save results"), ResultFilters, BatchFileName() + QStringLiteral(".csv"));
    if (file.isEmpty())
        return;
    // The case of the suffix does not matter: run.JSON is JSON. The dialog adds a suffix only to a
    // name without one, so run.txt can get this far, and is refused before anything is written.
    const bool json = file.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive);
    if (!json && !file.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
        Model.ShowMessage(QStringLiteral("Cannot save \"%1\": the name must end in .csv or .json").arg(file));
        return;
    }
    const std::vector<TPairRecord>& records = Model.LastBatch();
    // One record with a verdict makes the whole batch a proving one for the writer; an empty batch
    // is not.
    const bool proving = std::any_of(records.begin(), records.end(),
                                     [](const TPairRecord& ARecord) { return ARecord.Verdict.has_value(); });
    std::unique_ptr<TRecordWriter> writer;
    if (json)
        writer = std::make_unique<TJsonWriter>(Model.LastBatchKind().BoardColumns(), Model.LastBatchKind().BoardRows(),
                                               Model.LastBatchKind().Budget, proving);
    else
        writer = std::make_unique<TCsvWriter>(proving);
    QString error;
    Saved(SaveText(file, FromUtf8(WrittenRecords(*writer, records)), error), file, error);
}

QString TResultsActions::BatchFileName() const
{
    const TBatchInfo& batch = Model.LastBatchKind();
    // A size of 0 has the board named by its two sides. Without a quadrant, 6 columns, 5 rows and
    // a budget of 100 give "board-6x5-budget-100"; with quadrant 2 the board drops out, which
    // leaves "quadrant-2-budget-100".
    const QString board = batch.Size != 0 ? QString::number(batch.Size)
                                          : QStringLiteral("%1x%2").arg(batch.Columns).arg(batch.Rows);
    const QString what = batch.Quadrant > 0 ? QStringLiteral("quadrant-%1").arg(batch.Quadrant)
                                            : QStringLiteral("board-%1").arg(board);
    return what + QStringLiteral("-budget-%1").arg(batch.Budget);
}

void TResultsActions::ShowBatchRecords()
{
    SaveResultsAction->setEnabled(true);
    if (FMapWindow) {
        FMapWindow->SetRecords(Model.LastBatch(), Model.LastBatchKind());
        FMapWindow->SaveAction->setEnabled(true);
        FMapWindow->SaveLogAction->setEnabled(false);
        // repaint() draws at once instead of waiting for the event loop, so the map is up to date
        // before the model goes on.
        FMapWindow->View->repaint();
    }
    RefreshCopyTour();
}

void TResultsActions::OfferBatchLog()
{
    if (FMapWindow)
        FMapWindow->SaveLogAction->setEnabled(true);
}

void TResultsActions::ShowResultsMap()
{
    // Made once: a closed map is only hidden, and ShowBatchRecords keeps feeding it meanwhile.
    if (!FMapWindow) {
        FMapWindow = new TResultsMapWindow(Widgets.Window);
        FMapWindow->SetRecords(Model.LastBatch(), Model.LastBatchKind());
        // OnPairChosen is asked first, at the time of the choice; the pair runs when none is set
        // or when it returns false.
        FMapWindow->View->OnPairChosen = [this](const TPairRecord& ARecord) {
            if (!OnPairChosen || !OnPairChosen(ARecord))
                RunPair(ARecord);
        };
        // Catches up with a batch that ended before the window existed.
        FMapWindow->SaveAction->setEnabled(!Model.LastBatch().empty());
        FMapWindow->SaveLogAction->setEnabled(!Model.BatchLog().isEmpty());
        connect(FMapWindow->SaveAction, &QAction::triggered, this, &TResultsActions::SaveMap);
        connect(FMapWindow->SaveLogAction, &QAction::triggered, this, &TResultsActions::SaveBatchLog);
        // Stored geometry counts only if it is there and can be restored; otherwise the map opens
        // at its readable size.
        if (!Widgets.Settings->IsStored(TSetting::MapGeometry)
            || !FMapWindow->restoreGeometry(Widgets.Settings->Bytes(TSetting::MapGeometry)))
            FMapWindow->resize(FMapWindow->ReadableSize());
        FMapWindow->installEventFilter(this);
    }
    FMapWindow->show();
    // show() alone does not bring forward a map already open behind other windows.
    FMapWindow->raise();
    FMapWindow->activateWindow();
}

void TResultsActions::SaveMap()
{
    if (Model.LastBatch().empty())
        return;
    const QString file = Ask(QStringLiteral("Save results map"), PictureFilters, BatchFileName() + QStringLiteral(".png"));
    if (file.isEmpty())
        return;
    QString error;
    // A map window, even a hidden one, gives its own map; without one, a map is made from the
    // batch just for the file.
    const bool saved = FMapWindow ? SaveResultsMap(FMapWindow->View->Map(), file, error)
                                  : SaveResultsMap(TResultsMap(Model.LastBatch(), Model.LastBatchKind()), file, error);
    Saved(saved, file, error);
}

void TResultsActions::RunPair(const TPairRecord& ARecord)
{
    if (Model.IsRunning() || ARecord.Outcome == TOutcome::SameColour)
        return;
    // The map shows its batch's board: the pair runs there and on no other.
    const TBatchInfo& batch = Model.LastBatchKind();
    const TTourShape shape{batch.BoardColumns(), batch.BoardRows()};
    // A function, because the question is put twice: before the switch, and after it to learn
    // whether it took. With the window on 6 x 5 and the map on 8 x 8, the first answer is false,
    // SetShape(8, 8) is tried, and the pair goes on only if the model's board is then 8 x 8.
    // Without a size box the second answer is false too.
    const auto onBoard = [&] { return shape == TTourShape{Model.Board.Columns, Model.Board.Rows}; };
    if (!onBoard() && Widgets.BoardSizeEdt)
        Widgets.BoardSizeEdt->SetShape(shape.Columns, shape.Rows);
    if (!onBoard()) {
        Model.ShowMessage(QStringLiteral("The map shows the %1 x %2 board, and the window cannot change to it: "
                                         "choose that board first")
                              .arg(shape.Columns)
                              .arg(shape.Rows));
        return;
    }
    // Both boxes are filled before the click, since click() runs its handlers before it returns.
    Widgets.StartEdt->setText(Name(ARecord.Start));
    Widgets.EndEdt->setText(Name(ARecord.End));
    Widgets.Window->raise();
    Widgets.Window->activateWindow();
    Widgets.Find1Btn->click();
}
