#include "results_actions.h"

#include "U_Quorvane.h"
#include "board_view.h"
#include "picture_file.h"
#include "results_map_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

QString FromUtf8(const std::string& AText)
{
    return QString::fromUtf8(AText.data(), static_cast<qsizetype>(AText.size()));
}

QString Name(TPoint ASquare)
{
    return QString::fromLatin1(CellName(ASquare.X, ASquare.Y));
}

const QStringList PictureFilters{QStringLiteral("PNG picture (*.png)"), QStringLiteral("SVG picture (*.svg)")};

// "png" for "PNG picture (*.png)".
QString SuffixOf(const QString& AFilter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    const QRegularExpressionMatch match = pattern.match(AFilter);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString DialogFileName(QWidget* AParent, const QString& ACaption, const QStringList& AFilters)
{
    QFileDialog dialog(AParent, ACaption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(AFilters);
    dialog.setDefaultSuffix(SuffixOf(AFilters.value(0)));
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

TResultsActions::TResultsActions(Tf& AForm)
    : QObject(nullptr)
    , ShowPathAction(MakeAction(this, QStringLiteral("Show path")))
    , CopyTourAction(MakeAction(this, QStringLiteral("Copy tour"), QKeySequence::Copy))
    , SavePictureAction(MakeAction(this, QStringLiteral("Save picture..."), QKeySequence::Save))
    , SaveLogAction(MakeAction(this, QStringLiteral("Save log...")))
    , ResultsMapAction(MakeAction(this, QStringLiteral("Results map..."), QKeySequence(Qt::CTRL | Qt::Key_M)))
    , AskFileName([this](const QString& ACaption, const QStringList& AFilters) {
        QWidget* parent = QApplication::activeWindow();
        return DialogFileName(parent ? parent : &Form, ACaption, AFilters);
    })
    , Form(AForm)
    , FBoardMenu(new QMenu(AForm.BoardView))
{
    ShowPathAction->setCheckable(true);
    ShowPathAction->setChecked(false);
    CopyTourAction->setEnabled(false);

    // Ctrl+C copies the tour only while the board has the focus: elsewhere it is
    // the edit boxes' and the log's own copy.
    CopyTourAction->setShortcutContext(Qt::WidgetShortcut);
    Form.BoardView->addAction(CopyTourAction);
    Form.addAction(SavePictureAction);
    Form.addAction(ResultsMapAction);

    FBoardMenu->addAction(ShowPathAction);
    FBoardMenu->addAction(CopyTourAction);
    FBoardMenu->addAction(SavePictureAction);
    connect(FBoardMenu, &QMenu::aboutToShow, this, &TResultsActions::RefreshCopyTour);

    Form.BoardView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Form.BoardView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& APosition) { FBoardMenu->popup(Form.BoardView->mapToGlobal(APosition)); });
    Form.Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Form.Memo1, &QWidget::customContextMenuRequested, this, [this](const QPoint& APosition) {
        QMenu* menu = CreateMemoMenu(APosition);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(Form.Memo1->viewport()->mapToGlobal(APosition));
    });

    connect(ShowPathAction, &QAction::toggled, Form.BoardView, &TBoardView::SetShowPath);
    connect(CopyTourAction, &QAction::triggered, this, &TResultsActions::CopyTour);
    connect(SavePictureAction, &QAction::triggered, this, &TResultsActions::SavePicture);
    connect(SaveLogAction, &QAction::triggered, this, &TResultsActions::SaveLog);
    connect(ResultsMapAction, &QAction::triggered, this, &TResultsActions::ShowResultsMap);

    // Connected after the window's own handlers, so these run once the command
    // has finished.
    connect(Form.FindAllBtn, &QPushButton::clicked, this, &TResultsActions::BatchFinished);
    connect(Form.FindBoardBtn, &QPushButton::clicked, this, &TResultsActions::BatchFinished);
    connect(Form.Find1Btn, &QPushButton::clicked, this, &TResultsActions::RefreshCopyTour);
    // Every change of the board reaches the screen through a repaint.
    Form.BoardView->installEventFilter(this);
    // The map goes when the window closes.
    Form.installEventFilter(this);
}

bool TResultsActions::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == Form.BoardView && AEvent->type() == QEvent::Paint)
        RefreshCopyTour();
    if (AWatched == &Form && AEvent->type() == QEvent::Close && FMapWindow)
        FMapWindow->close();
    return QObject::eventFilter(AWatched, AEvent);
}

void TResultsActions::RefreshCopyTour()
{
    CopyTourAction->setEnabled(!ShownTour(Form.Board).empty());
}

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
    if (tour.empty())
        return;
    QApplication::clipboard()->setText(FromUtf8(MoveList(tour) + '\n' + BoardText(Form.Board)));
}

QString TResultsActions::AskPictureName(const QString& ACaption)
{
    return AskFileName ? AskFileName(ACaption, PictureFilters) : QString();
}

void TResultsActions::SavePicture()
{
    const QString file = AskPictureName(QStringLiteral("Save picture"));
    if (file.isEmpty())
        return;
    QString error;
    if (!SaveBoardPicture(Form.Board, Form.BoardView->Style(), file, error))
        Form.ShowMessage(error);
}

void TResultsActions::SaveLog()
{
    const QString file = AskFileName ? AskFileName(QStringLiteral("Save log"), {QStringLiteral("Text (*.txt)")}) : QString();
    if (file.isEmpty())
        return;
    QString error;
    if (!SaveText(file, Form.Memo1->toPlainText() + QLatin1Char('\n'), error))
        Form.ShowMessage(error);
}

void TResultsActions::BatchFinished()
{
    FLastBatch = Form.Jobs.Records;
    FLastBatchKind = Form.Batch;
    if (FMapWindow)
        FMapWindow->SetRecords(FLastBatch, FLastBatchKind);
    RefreshCopyTour();
}

void TResultsActions::ShowResultsMap()
{
    if (!FMapWindow) {
        FMapWindow = new TResultsMapWindow(&Form);
        FMapWindow->SetRecords(FLastBatch, FLastBatchKind);
        FMapWindow->View->OnPairChosen = [this](const TPairRecord& ARecord) { RunPair(ARecord); };
        connect(FMapWindow->SaveAction, &QAction::triggered, this, &TResultsActions::SaveMap);
        FMapWindow->resize(FMapWindow->sizeHint());
    }
    FMapWindow->show();
    FMapWindow->raise();
    FMapWindow->activateWindow();
}

void TResultsActions::SaveMap()
{
    const QString file = AskPictureName(QStringLiteral("Save results map"));
    if (file.isEmpty())
        return;
    QString error;
    const bool saved = FMapWindow ? SaveResultsMap(FMapWindow->View->Map(), file, error)
                                  : SaveResultsMap(TResultsMap(FLastBatch, FLastBatchKind), file, error);
    if (!saved)
        Form.ShowMessage(error);
}

void TResultsActions::RunPair(const TPairRecord& ARecord)
{
    if (Form.IsRunning())
        return;
    Form.StartEdt->setText(Name(ARecord.Start));
    Form.EndEdt->setText(Name(ARecord.End));
    Form.raise();
    Form.activateWindow();
    Form.Find1Btn->click();
}
