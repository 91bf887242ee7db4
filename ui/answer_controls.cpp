#include "answer_controls.h"

#include "command_runner.h"
#include "format.h"
#include "tour_messages.h"
#include "utf8_text.h"
#include "window_model.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cctype>

namespace {

// A refusal of the counters as the window shows it: from a capital.
QString Sentence(std::string AText)
{
    if (!AText.empty())
        AText.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(AText.front())));
    return FromUtf8(AText);
}

}  // namespace

// Both sit in the panel's free row and corner beneath the "Single tour" box,
// which has no room of its own for them.
TAnswerControls::TAnswerControls(TWindowModel& AModel, TCommandRunner& ARunner, const TAnswerWidgets& AWidgets)
    : Model(AModel)
    , Runner(ARunner)
    , Widgets(AWidgets)
{
    ProveBox = new QCheckBox(QStringLiteral("Prove what the budget leaves open"), Widgets.Panel);
    ProveBox->setObjectName(QStringLiteral("ProveBox"));
    ProveBox->setGeometry(16, 187, 321, 19);
    ProveBox->setToolTip(QStringLiteral("Give every pair the search leaves unsolved to a complete search, which "
                                        "finds a tour or proves that none exists"));
    CountBtn = new QPushButton(QStringLiteral("Count tours"), Widgets.Panel);
    CountBtn->setObjectName(QStringLiteral("CountBtn"));
    CountBtn->setGeometry(16, 208, 89, 25);

    QObject::connect(CountBtn, &QPushButton::clicked, CountBtn, [this] { CountBtnClick(); });
    Update();
}

bool TAnswerControls::Proving() const
{
    return ProveBox->isChecked();
}

TCountReach TAnswerControls::Reach() const
{
    const int columns = Model.Board.Columns, rows = Model.Board.Rows;
    return CountReach(columns, rows, CounterFor(columns, rows, ForcedCounter), MemoryLimit);
}

void TAnswerControls::Update()
{
    const TCountReach reach = Reach();
    ProveBox->setEnabled(!Model.IsRunning());
    CountBtn->setEnabled(reach.InReach() && !Model.IsRunning());
    CountBtn->setVisible(!Model.IsRunning());
    if (!reach.InReach())
        CountBtn->setToolTip(Sentence(RefusalText(reach)));
    else
        CountBtn->setToolTip(reach.Counter == TCounterKind::Search
                                 ? QStringLiteral("Count every open tour from the start square to the end square, or "
                                                  "to every square when the end is empty, exactly, by the enumeration")
                                 : QStringLiteral("Count every open tour from the start square to the end square, or "
                                                  "to every square when the end is empty, exactly, by the frontier "
                                                  "count"));
}

// The board's refusal comes first, whatever the squares; a start that the
// colour rule leaves no end, or a pair that it forbids, is refused as the
// batch tool refuses it.
void TAnswerControls::CountBtnClick()
{
    Model.RunCommand([this] {
        const TCountReach reach = Reach();
        if (!reach.InReach()) {
            Model.Message(Sentence(RefusalText(reach)));
            return;
        }
        const int columns = Model.Board.Columns, rows = Model.Board.Rows;
        int startCol = 0, startRow = 0;
        if (!Model.ParseCell(Widgets.StartEdt->text(), startCol, startRow))
            return;
        const TPoint start{startCol, startRow};
        std::optional<TPoint> end;
        if (!Widgets.EndEdt->text().isEmpty()) {
            int endCol = 0, endRow = 0;
            if (!Model.ParseCell(Widgets.EndEdt->text(), endCol, endRow))
                return;
            end = TPoint{endCol, endRow};
            if (!ColoursAllowTour(columns, rows, start, *end)) {
                Model.Message(FromUtf8(SameColourMessage(columns, rows, startCol, startRow, endCol, endRow)));
                return;
            }
        } else if (!ColoursAllowTourFrom(columns, rows, start)) {
            Model.Message(FromUtf8(NoTourFromMessage(columns, rows, start)));
            return;
        }
        Count(start, end, reach.Counter);
    });
}

std::string TAnswerControls::ProgressLine(const std::string& AWhat, double ASeconds) const
{
    std::string line = Format("Counting the tours from %s: %.1f s", AWhat.c_str(), ASeconds);
    const TCountStatus status = Runner.CountStatus();
    if (status.Counter == TCounterKind::Search) {
        // A long count (7 x 7) knows its time left once its first pieces are done.
        if (status.Search.SecondsLeft >= 0)
            line += ", " + TimeLeft(status.Search.SecondsLeft);
    } else if (status.Frontier.Steps > 0) {
        // A count from a start makes one pass per end square.
        if (status.Frontier.Passes > 1)
            line += Format(", pass %d of %d", std::min(status.Frontier.PassesDone + 1, status.Frontier.Passes),
                           status.Frontier.Passes);
        line += ", " + FrontierProgressText(status.Frontier);
    }
    return line;
}

void TAnswerControls::Count(TPoint AStart, std::optional<TPoint> AEnd, TCounterKind ACounter)
{
    TTourHost& host = Model.TourHost();
    host.ClearMemo();
    Model.Board.Tag = StopNone;
    Widgets.StopBtn->show();
    Widgets.stopallBtn->show();
    const std::string what = CellName(AStart) + (AEnd ? " to " + CellName(*AEnd) : std::string());
    QElapsedTimer clock;
    clock.start();
    const auto seconds = [&clock] { return static_cast<double>(clock.elapsed()) / 1000.0; };

    TCountTask task;
    task.Columns = Model.Board.Columns;
    task.Rows = Model.Board.Rows;
    task.Start = AStart;
    task.End = AEnd;
    task.Counter = ACounter;
    task.MemoryLimit = MemoryLimit;
    const std::optional<TCountedTours> counted =
        Runner.CountTours(task, [&] { host.SetMoveslbl(ProgressLine(what, seconds())); });
    Widgets.StopBtn->hide();
    Widgets.stopallBtn->hide();

    // A stopped count leaves its line, as a stopped single tour does; one that
    // ran out of memory also says so in a box.
    if (!counted || counted->Refusal != TCountRefusal::None) {
        const std::string stopped = Format("Count from %s stopped after %.1f s", what.c_str(), seconds())
                                    + (counted ? ": out of memory" : "");
        host.AppendMemo(stopped);
        host.SetMoveslbl(stopped);
        if (counted)
            Model.Message(Sentence(counted->Reason));
        return;
    }
    if (AEnd) {
        host.AppendMemo(CountLine(AStart, *AEnd, counted->Tours));
    } else {
        // Every end square that the colour rule allows, in square order (A1, B1,
        // ..., A2, ...), then the total, as the batch tool writes them.
        const TEndCounts& ends = counted->Ends;
        for (int k = 0; k < ends.Columns * ends.Rows; ++k) {
            const TPoint end{k % ends.Columns, k / ends.Columns};
            if (ColoursAllowTour(ends.Columns, ends.Rows, AStart, end))
                host.AppendMemo(CountLine(AStart, end, ends.At(end)));
        }
        host.AppendMemo("");
        host.AppendMemo(CountTotalLine(counted->Tours));
        Model.ShowEndCounts(counted->Ends);
    }
    host.SetMoveslbl(Format("Tours from %s counted in %.1f s", what.c_str(), seconds()));
}
