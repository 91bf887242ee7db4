#include "window_model.h"

#include "cell_input.h"
#include "utf8_text.h"

#include <QCoreApplication>

namespace {

const TRecordList NoRecords = std::make_shared<const std::vector<TPairRecord>>();

// AText without its last line break.
QString WithoutLastBreak(std::string_view AText)
{
    return FromUtf8(AText.substr(0, AText.empty() ? 0 : AText.size() - 1));
}

}  // namespace

// What the board and the jobs see of the window.
class TWindowModel::THost : public TBoardHost, public TTourHost {
public:
    explicit THost(TWindowModel& AModel) : Model(AModel) {}

    void ProcessMessages() override { Model.ProcessMessages(); }
    void Sleep(int) override { Model.Pause(); }
    void ShowProgress(std::string_view AText) override
    {
        SetMoveslbl(AText);
        Model.Flush();
        emit Model.ProgressShown();
    }
    void CellChanged(int ACol, int ARow) override { emit Model.CellChanged(ACol, ARow); }
    void SquaresCleared() override { emit Model.AllCellsChanged(); }
    void BoardChanged() override { emit Model.AllCellsChanged(); }

    int SpeedbarMax() const override { return Model.SpeedMax; }
    int SpeedbarPosition() const override { return Model.SpeedPosition; }
    bool ShowsCaptions() const override { return true; }
    void SetGamelevel(std::string_view AText) override { Model.FGamelevel.Set(AText); }
    void SetMoveslbl(std::string_view AText) override { Model.FMoveslbl.Set(AText); }
    void ClearMemo() override { Model.ClearLog(); }
    void AppendMemo(std::string_view ALine) override { Model.AppendLine(ALine); }
    void ShowMessage(std::string_view AText) override
    {
        Model.Flush();
        Model.Message(FromUtf8(AText));
    }
    void BatchEnded() override
    {
        Model.Flush();
        Model.EndBatch();
    }

private:
    TWindowModel& Model;
};

void TWindowModel::TLabelText::Set(std::string_view AText)
{
    Text = FromUtf8(AText);
    Changed = true;
}

TWindowModel::TWindowModel(int ASize)
    : TWindowModel(ASize, ASize)
{
}

TWindowModel::TWindowModel(int AColumns, int ARows)
    : FHost(std::make_unique<THost>(*this))
    , Board(AColumns, ARows, FHost.get())
    , Jobs(Board, *FHost, FHost.get())
    , FWritten(std::make_shared<std::string>())
    , FRecords(NoRecords)
    , FLastBatch(NoRecords)
{
    FWake.setSingleShot(true);
}

TWindowModel::~TWindowModel() = default;

TTourHost& TWindowModel::TourHost()
{
    return *FHost;
}

// The records a command leaves are the window's from its end; the last batch's
// stop being so when the next command starts.
void TWindowModel::RunCommand(const std::function<void()>& ACommand)
{
    if (FRunning)
        return;
    FRunning = true;
    ClearEndCounts();
    if (FRecords == FLastBatch)
        FRecords = NoRecords;
    emit RunningChanged(true);
    FSincePump.invalidate();
    ACommand();
    Flush();
    if (!Jobs.Records.empty()) {
        FRecords = std::make_shared<const std::vector<TPairRecord>>(std::move(Jobs.Records));
        Jobs.Records.clear();
    }
    FRunning = false;
    emit RunningChanged(false);
}

void TWindowModel::Close()
{
    StopAll();
    FClosing = true;
}

void TWindowModel::ResizeBoard(int AColumns, int ARows)
{
    const int maxMoves = Board.MaxMoves;
    Board = TBoard(AColumns, ARows, FHost.get());
    Board.MaxMoves = maxMoves;
    Jobs.BoardReshaped();
    FRecords = NoRecords;
    Jobs.Records.clear();
    Jobs.ResetBoard(0, false);
    ClearLog();
}

bool TWindowModel::ParseCell(const QString& S, int& Col, int& Row)
{
    const QByteArray text = S.toUtf8();
    std::string message;
    const std::string_view typed(text.constData(), static_cast<std::size_t>(text.size()));
    if (::ParseCell(typed, Board.Columns, Board.Rows, Col, Row, message, typed))
        return true;
    Message(FromUtf8(message));
    return false;
}

// Everything written so far reaches the screen before the box, and a close
// request still waiting is handled now: once a modal box is open, Qt drops a
// close request for the window under it.
void TWindowModel::Message(const QString& AText)
{
    Flush();
    QCoreApplication::processEvents();
    if (!FClosing && ShowMessage)
        ShowMessage(AText);
}

// A search at full speed asks for a pump at the start of every attempt and every
// 4096 tries; those are let through at most every PumpInterval ms, which keeps
// the window live while painting costs little next to the search. An animated
// step always pumps.
void TWindowModel::ProcessMessages()
{
    if (OnPump)
        OnPump();
    if (ShownBoard().Delay == 0 && SincePump() < PumpInterval)
        return;
    Flush();
    QCoreApplication::processEvents();
    FSincePump.start();
}

void TWindowModel::Pause()
{
    QElapsedTimer clock;
    clock.start();
    const TBoard& board = ShownBoard();
    for (;;) {
        const qint64 remaining = board.Delay - clock.elapsed();
        if (board.Tag != StopNone || remaining <= 0)
            return;
        FWake.start(static_cast<int>(remaining));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

qint64 TWindowModel::SincePump() const
{
    return FSincePump.isValid() ? FSincePump.elapsed() : PumpInterval;
}

void TWindowModel::ShowEndCounts(TEndCounts ACounts)
{
    FEndCounts = std::move(ACounts);
    emit EndCountsShown(*FEndCounts);
}

void TWindowModel::ClearEndCounts()
{
    if (!FEndCounts)
        return;
    FEndCounts.reset();
    emit EndCountsCleared();
}

void TWindowModel::ClearLog()
{
    ClearEndCounts();
    FPending.clear();
    FPendingLines = 0;
    FWritten = std::make_shared<std::string>();
    emit LogCleared();
}

void TWindowModel::AppendLine(std::string_view ALine)
{
    FPending += ALine;
    FPending += '\n';
    ++FPendingLines;
}

void TWindowModel::AppendLog(std::string_view AText, qsizetype ALines)
{
    FPending += AText;
    FPendingLines += ALines;
}

// The log is painted at the next Flush only: painting it for every handful of
// lines would cost more than handing them on.
void TWindowModel::FlushLog(qsizetype AAtLeast)
{
    if (FPendingLines < AAtLeast)
        return;
    HandOnLog(true);
}

void TWindowModel::HandOnLog(bool APaintLater)
{
    if (FPendingLines == 0)
        return;
    emit LogWritten(WithoutLastBreak(FPending), APaintLater);
    *FWritten += FPending;
    FPending.clear();
    FPendingLines = 0;
}

void TWindowModel::Flush()
{
    emit Flushing();
    if (FGamelevel.Changed) {
        FGamelevel.Changed = false;
        emit GamelevelChanged(FGamelevel.Text);
    }
    if (FMoveslbl.Changed) {
        FMoveslbl.Changed = false;
        emit MoveslblChanged(FMoveslbl.Text);
    }
    HandOnLog(false);
    emit Flushed();
}

QString TWindowModel::WrittenLog() const
{
    return WithoutLastBreak(*FWritten);
}

const std::vector<TPairRecord>& TWindowModel::Records() const
{
    return Jobs.Records.empty() ? *FRecords : Jobs.Records;
}

QString TWindowModel::BatchLog() const
{
    return FBatchLog ? WithoutLastBreak(std::string_view(*FBatchLog).substr(0, FBatchLogSize)) : QString();
}

// The batch's records become the last batch's, and the window's own; the ones
// they replace wait for a taker to free them off the window's thread.
void TWindowModel::EndBatch()
{
    FReplaced = std::move(FLastBatch);
    FLastBatch = std::make_shared<const std::vector<TPairRecord>>(std::move(Jobs.Records));
    Jobs.Records.clear();
    FRecords = FLastBatch;
    FLastBatchKind = FBatchKind;
    FBatchLog.reset();
    FBatchLogSize = 0;
    emit BatchEnded();
}

void TWindowModel::OpenBatch(std::vector<TPairRecord> ARecords, const TBatchInfo& ABatch)
{
    FBatchKind = ABatch;
    Jobs.Records = std::move(ARecords);
    EndBatch();
}

void TWindowModel::KeepBatchLog()
{
    FBatchLog = FWritten;
    FBatchLogSize = FWritten->size();
    emit BatchLogKept();
}
