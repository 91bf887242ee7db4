/*
 * Carries out what the user can do with results: copy the shown tour, save the board's picture,
 * the log, the batch's records or the results map, and run a pair picked in that map. Each save
 * asks for a name through Ask, writes the file and reports to Saved, which shows the error or
 * remembers the folder. The last batch lives either in the window's job records or in FLastBatch,
 * and LastBatch() tells which. BatchEnded, BatchLogged and KeepLastBatch move that state on: the
 * first drops the old batch and its log, the second stores the new log, and the third must run
 * before the job records are reused.
 */
#include "results_actions.h"

#include "U_Quorvane.h"
#include "board_view.h"
#include "command_runner.h"
#include "picture_file.h"
#include "record_writers.h"
#include "results_map_window.h"
#include "settings.h"
#include "utf8_text.h"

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
#include <sstream>

namespace {

QString Name(TPoint ASquare)
{
    return QString::fromLatin1(CellName(ASquare.X, ASquare.Y));
}

// The first filter of a list gives the dialog its starting suffix, so it should match the suffix
// of the proposed name.
const QStringList PictureFilters{QStringLiteral("PNG picture (*.png)"), QStringLiteral("SVG picture (*.svg)")};
const QStringList ResultFilters{QStringLiteral("CSV table (*.csv)"), QStringLiteral("JSON document (*.json)")};
const QStringList LogFilters{QStringLiteral("Text (*.txt)")};

// "png" for "PNG picture (*.png)".
QString SuffixOf(const QString& AFilter)
{
    // Static, so the pattern is compiled once. A filter without a suffix of this form gives an
    // empty string, and the dialog then adds none.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    const QRegularExpressionMatch match = pattern.match(AFilter);
    return match.hasMatch() ? match.captured(1) : QString();
}

// Returns an empty string when the dialog is cancelled, which the callers take as a wish to save
// nothing.
QString DialogFileName(QWidget* AParent, const QString& ACaption, const QStringList& AFilters, const QString& AProposed)
{
    QFileDialog dialog(AParent, ACaption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(AFilters);
    dialog.setDefaultSuffix(SuffixOf(AFilters.value(0)));
    dialog.selectFile(AProposed);
    // Keeps the added suffix in step with the chosen filter: a bare name like board becomes
    // board.svg once the SVG filter is picked.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& AFilter) { dialog.setDefaultSuffix(SuffixOf(AFilter)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// QSaveFile writes to a temporary file and replaces the target in commit(), so a failure on the
// way leaves an existing file as it was. A short write counts as a failure too. AError is set only
// when false is returned.
bool SaveText(const QString& AFile, const QString& AText, QString& AError)
{
    QSaveFile file(AFile);
    const QByteArray bytes = AText.toUtf8();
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
        // Some platforms leave shortcuts out of context menus unless an action asks for them.
        action->setShortcutVisibleInContextMenu(true);
    }
    return action;
}

}  // namespace

// The window's BoardView, Memo1 and Find1Btn must exist already, and the window must have
// connected its own handler to Find1Btn, since slots run in the order they were connected.
TResultsActions::TResultsActions(Tf& AForm)
    : QObject(nullptr)
    , ShowPathAction(MakeAction(this, QStringLiteral("Show &path")))
    , CopyTourAction(MakeAction(this, QStringLiteral("&Copy tour"), QKeySequence::Copy))
    , SavePictureAction(MakeAction(this, QStringLiteral("Save &picture..."), QKeySequence::Save))
    , SaveLogAction(MakeAction(this, QStringLiteral("Save &log..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)))
    , ResultsMapAction(MakeAction(this, QStringLiteral("Results &map..."), QKeySequence(Qt::CTRL | Qt::Key_M)))
    , SaveResultsAction(MakeAction(this, QStringLiteral("Save &results...")))
    , AskFileName([this](const QString& ACaption, const QStringList& AFilters) {
        // The dialog belongs to the window in use, so a save started from the results map opens
        // over the map. With no active window it falls back to the main one.
        QWidget* parent = QApplication::activeWindow();
        return DialogFileName(parent ? parent : &Form, ACaption, AFilters, FSuggested);
    })
    , Form(AForm)
    , FBoardMenu(new QMenu(AForm.BoardView))
{
    ShowPathAction->setCheckable(true);
    ShowPathAction->setChecked(false);
    // Both start disabled: RefreshCopyTour turns the first on when the board shows a tour,
    // BatchEnded the second when there is a batch.
    CopyTourAction->setEnabled(false);
    SaveResultsAction->setEnabled(false);

    // Ctrl+C copies the tour only while the board has the focus: elsewhere it is
    // the edit boxes' and the log's own copy.
    CopyTourAction->setShortcutContext(Qt::WidgetShortcut);
    // A widget shortcut works only on a widget that carries the action, so being in the menus
    // would not be enough.
    Form.BoardView->addAction(CopyTourAction);
    Form.addActions({SavePictureAction, SaveLogAction, ResultsMapAction});

    FBoardMenu->addAction(ShowPathAction);
    FBoardMenu->addAction(CopyTourAction);
    FBoardMenu->addAction(SavePictureAction);
    connect(FBoardMenu, &QMenu::aboutToShow, this, &TResultsActions::RefreshCopyTour);

    Form.BoardView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Form.BoardView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& APosition) { FBoardMenu->popup(Form.BoardView->mapToGlobal(APosition)); });
    Form.Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Form.Memo1, &QWidget::customContextMenuRequested, this, [this](const QPoint& APosition) {
        // Made anew for each request, because the standard entries depend on the selection and the
        // position, and deleted when it closes. A scroll area reports the position in its
        // viewport's coordinates, hence the viewport's mapping.
        QMenu* menu = CreateMemoMenu(APosition);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(Form.Memo1->viewport()->mapToGlobal(APosition));
    });

    connect(ShowPathAction, &QAction::toggled, Form.BoardView, &TBoardView::SetShowPath);
    connect(CopyTourAction, &QAction::triggered, this, &TResultsActions::CopyTour);
    connect(SavePictureAction, &QAction::triggered, this, &TResultsActions::SavePicture);
    connect(SaveLogAction, &QAction::triggered, this, &TResultsActions::SaveLog);
    connect(SaveResultsAction, &QAction::triggered, this, &TResultsActions::SaveResults);
    connect(ResultsMapAction, &QAction::triggered, this, &TResultsActions::ShowResultsMap);

    // Connected after the window's own handler, so this runs once the command
    // has finished.
    connect(Form.Find1Btn, &QPushButton::clicked, this, &TResultsActions::RefreshCopyTour);
    // Every change of the board reaches the screen through a repaint.
    Form.BoardView->installEventFilter(this);
    // The map goes when the window closes.
    Form.installEventFilter(this);
}

// Watches the board, the window and, once it is made, the results map. It acts beside the normal
// handling and passes the event on.
bool TResultsActions::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == Form.BoardView && AEvent->type() == QEvent::Paint)
        RefreshCopyTour();
    // Closing the map hides it, which brings the Hide event below through this same filter, so its
    // geometry is stored on this way out too.
    if (AWatched == &Form && AEvent->type() == QEvent::Close && FMapWindow)
        FMapWindow->close();
    if (AWatched == FMapWindow && AEvent->type() == QEvent::Hide)
        Form.Settings.SetValue(TSetting::MapGeometry, FMapWindow->saveGeometry());
    return QObject::eventFilter(AWatched, AEvent);
}

void TResultsActions::RefreshCopyTour()
{
    CopyTourAction->setEnabled(!ShownTour(Form.Board).empty());
}

// The caller owns the menu. The two added actions stay with this object and outlive it.
QMenu* TResultsActions::CreateMemoMenu(const QPoint& APosition)
{
    QMenu* menu = Form.Memo1->createStandardContextMenu(APosition);
    menu->addSeparator();
    menu->addAction(SaveLogAction);
    menu->addAction(ResultsMapAction);
    return menu;
}

void TResultsActions::CopyTour()
{
    const std::vector<TPoint> tour = ShownTour(Form.Board);
    // With no tour the clipboard keeps what it holds.
    if (tour.empty())
        return;
    QApplication::clipboard()->setText(FromUtf8(MoveList(tour) + '\n' + BoardText(Form.Board)));
}

// Leaves the proposed name in FSuggested, because AskFileName has no parameter for it. With the
// last folder /tmp/maps and the name board.png it proposes /tmp/maps/board.png; with no folder
// stored, the bare name.
QString TResultsActions::Ask(const QString& ACaption, const QStringList& AFilters, const QString& AName)
{
    const QString folder = Form.Settings.String(TSetting::LastFolder);
    FSuggested = folder.isEmpty() ? AName : QDir(folder).filePath(AName);
    // An unset AskFileName counts as a cancelled dialog, since calling an empty std::function
    // would throw.
    return AskFileName ? AskFileName(ACaption, AFilters) : QString();
}

// The common end of every save. The folder is remembered only after a success, so a place that
// could not be written is not proposed next time.
void TResultsActions::Saved(bool AOk, const QString& AFile, const QString& AError)
{
    if (!AOk) {
        Form.ShowMessage(AError);
        return;
    }
    Form.Settings.SetValue(TSetting::LastFolder, QFileInfo(AFile).absolutePath());
}

void TResultsActions::SavePicture()
{
    // Named after the pair the board shows: the last one searched.
    const std::vector<TPairRecord>& records = Form.Jobs.Records;
    // Searched from the back for the latest record, passing over pairs marked SameColour. With no
    // such record, as after KeepLastBatch has emptied the list, the name is board.png.
    const auto shown = std::find_if(records.rbegin(), records.rend(),
                                    [](const TPairRecord& ARecord) { return ARecord.Outcome != TOutcome::SameColour; });
    const QString name = shown == records.rend() ? QStringLiteral("board.png")
                                                 : QStringLiteral("tour-%1-%2.png").arg(Name(shown->Start), Name(shown->End));
    const QString file = Ask(QStringLiteral("Save picture"), PictureFilters, name);
    if (file.isEmpty())
        return;
    QString error;
    Saved(SaveBoardPicture(Form.Board, Form.BoardView->Style(), file, error), file, error);
}

void TResultsActions::SaveLog()
{
    const QString file = Ask(QStringLiteral("Save log"), LogFilters, QStringLiteral("quorvane-log.txt"));
    if (file.isEmpty())
        return;
    QString error;
    // toPlainText() puts no line break after the last line, so one is added to end the file.
    Saved(SaveText(file, Form.Memo1->toPlainText() + QLatin1Char('\n'), error), file, error);
}

void TResultsActions::SaveBatchLog()
{
    // Saves the text stored by BatchLogged, so what was written to or edited in the log since then
    // does not matter.
    const QString file = Ask(QStringLiteral("Save log of the batch"), LogFilters, BatchFileName() + QStringLiteral("-log.txt"));
    if (file.isEmpty())
        return;
    QString error;
    Saved(SaveText(file, FBatchLog + QLatin1Char('\n'), error), file, error);
}

// In the batch tool's formats, chosen by the name's suffix.
void TResultsActions::SaveResults()
{
    const QString file = Ask(QStringLiteral("Save results"), ResultFilters, BatchFileName() + QStringLiteral(".csv"));
    if (file.isEmpty())
        return;
    // The name decides, not the chosen filter: RUN.JSON gives JSON even under the CSV filter. Any
    // other ending stops here, before anything is written.
    const bool json = file.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive);
    if (!json && !file.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
        Form.ShowMessage(QStringLiteral("Cannot save \"%1\": the name must end in .csv or .json").arg(file));
        return;
    }
    const std::vector<TPairRecord>& records = LastBatch();
    // The writers need this when they are made, before they see a record, so the whole batch is
    // searched first. One record with a verdict is enough.
    const bool proving = std::any_of(records.begin(), records.end(),
                                     [](const TPairRecord& ARecord) { return ARecord.Verdict.has_value(); });
    std::unique_ptr<TRecordWriter> writer;
    if (json)
        writer = std::make_unique<TJsonWriter>(FLastBatchKind.Size, FLastBatchKind.Budget, proving);
    else
        writer = std::make_unique<TCsvWriter>(proving);
    // The whole document is built in memory, so that SaveText can write it in one step.
    std::ostringstream out;
    writer->Begin(out);
    for (const TPairRecord& record : records)
        writer->Write(out, record);
    writer->End(out);
    QString error;
    Saved(SaveText(file, FromUtf8(out.str()), error), file, error);
}

// The stem for the batch's files: quadrant 2 with budget 100 gives quadrant-2-budget-100, and a
// whole board of size 8 gives board-8-budget-100.
QString TResultsActions::BatchFileName() const
{
    const QString what = FLastBatchKind.Quadrant > 0 ? QStringLiteral("quadrant-%1").arg(FLastBatchKind.Quadrant)
                                                     : QStringLiteral("board-%1").arg(FLastBatchKind.Size);
    return what + QStringLiteral("-budget-%1").arg(FLastBatchKind.Budget);
}

void TResultsActions::BatchEnded()
{
    // From here LastBatch() means the job records, which the map is given below, so the flag has
    // to change before SetRecords.
    FLastBatchIsLive = true;
    Form.Runner->Discard(std::move(FLastBatch));
    // A moved-from vector may still hold something, so it is emptied explicitly.
    FLastBatch.clear();
    FLastBatchKind = Form.Batch;
    // The old log belongs to the old batch. Saving the log stays off in the map until BatchLogged
    // brings the new one.
    FBatchLog.clear();
    SaveResultsAction->setEnabled(true);
    if (FMapWindow) {
        FMapWindow->SetRecords(LastBatch(), FLastBatchKind);
        FMapWindow->SaveAction->setEnabled(true);
        FMapWindow->SaveLogAction->setEnabled(false);
        FMapWindow->View->repaint();
    }
    RefreshCopyTour();
}

// The reference names whichever vector is current: one taken before KeepLastBatch reads the
// emptied job records afterwards.
const std::vector<TPairRecord>& TResultsActions::LastBatch() const
{
    return FLastBatchIsLive ? Form.Jobs.Records : FLastBatch;
}

void TResultsActions::KeepLastBatch()
{
    // Without this check a second call would replace the kept batch with the records of a later
    // command.
    if (!FLastBatchIsLive)
        return;
    // The move takes over the records without copying them, and the job list is left empty for the
    // next command.
    FLastBatch = std::move(Form.Jobs.Records);
    Form.Jobs.Records.clear();
    FLastBatchIsLive = false;
}

void TResultsActions::BatchLogged()
{
    FBatchLog = Form.WrittenLog();
    if (FMapWindow)
        FMapWindow->SaveLogAction->setEnabled(true);
}

void TResultsActions::ShowResultsMap()
{
    // The map window is made on first use and filled from the last batch; after that BatchEnded
    // keeps it up to date, so a later call just brings it to the front.
    if (!FMapWindow) {
        FMapWindow = new TResultsMapWindow(&Form);
        FMapWindow->SetRecords(LastBatch(), FLastBatchKind);
        FMapWindow->View->OnPairChosen = [this](const TPairRecord& ARecord) { RunPair(ARecord); };
        FMapWindow->SaveAction->setEnabled(!LastBatch().empty());
        FMapWindow->SaveLogAction->setEnabled(!FBatchLog.isEmpty());
        connect(FMapWindow->SaveAction, &QAction::triggered, this, &TResultsActions::SaveMap);
        connect(FMapWindow->SaveLogAction, &QAction::triggered, this, &TResultsActions::SaveBatchLog);
        // The readable size serves both when no geometry is stored and when the stored bytes
        // cannot be restored.
        if (!Form.Settings.IsStored(TSetting::MapGeometry)
            || !FMapWindow->restoreGeometry(Form.Settings.Bytes(TSetting::MapGeometry)))
            FMapWindow->resize(FMapWindow->ReadableSize());
        FMapWindow->installEventFilter(this);
    }
    FMapWindow->show();
    FMapWindow->raise();
    FMapWindow->activateWindow();
}

void TResultsActions::SaveMap()
{
    if (LastBatch().empty())
        return;
    const QString file = Ask(QStringLiteral("Save results map"), PictureFilters, BatchFileName() + QStringLiteral(".png"));
    if (file.isEmpty())
        return;
    QString error;
    // An existing window lends the map it shows; without one, the same records are made into a map
    // for this save.
    const bool saved = FMapWindow ? SaveResultsMap(FMapWindow->View->Map(), file, error)
                                  : SaveResultsMap(TResultsMap(LastBatch(), FLastBatchKind), file, error);
    Saved(saved, file, error);
}

// Runs a pair as if the user had typed both squares and clicked the button, so the window's own
// handler does the work and RefreshCopyTour follows it. Ignored while a command runs and for pairs
// marked SameColour.
void TResultsActions::RunPair(const TPairRecord& ARecord)
{
    if (Form.IsRunning() || ARecord.Outcome == TOutcome::SameColour)
        return;
    Form.StartEdt->setText(Name(ARecord.Start));
    Form.EndEdt->setText(Name(ARecord.End));
    Form.raise();
    Form.activateWindow();
    Form.Find1Btn->click();
}
