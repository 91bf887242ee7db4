#include "answer_controls.h"

#include "command_runner.h"
#include "format.h"
#include "utf8_text.h"
#include "window_model.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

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

void TAnswerControls::Update()
{
    const int size = Model.Board.BoardSize;
    const bool countable = size <= MaxCountSize;
    ProveBox->setEnabled(!Model.IsRunning());
    CountBtn->setEnabled(countable && !Model.IsRunning());
    CountBtn->setVisible(!Model.IsRunning());
    CountBtn->setToolTip(
        countable ? QStringLiteral("Count every open tour from the start square to the end square, exactly")
                  : FromUtf8(Format("Tours are counted on boards up to %d x %d: one of %d x %d has far too many "
                                    "tours to count",
                                    MaxCountSize, MaxCountSize, size, size)));
}

void TAnswerControls::CountBtnClick()
{
    Model.RunCommand([this] {
        int startCol = 0, startRow = 0, endCol = 0, endRow = 0;
        if (!Model.ParseCell(Widgets.StartEdt->text(), startCol, startRow)
            || !Model.ParseCell(Widgets.EndEdt->text(), endCol, endRow))
            return;
        const int size = Model.Board.BoardSize;
        const TPoint start{startCol, startRow};
        const TPoint end{endCol, endRow};
        if (!ColoursAllowTour(size, start, end)) {
            Model.Message(FromUtf8(SameColourMessage(size, startCol, startRow, endCol, endRow)));
            return;
        }
        Model.TourHost().ClearMemo();
        Model.Board.Tag = StopNone;
        Widgets.StopBtn->show();
        Widgets.stopallBtn->show();
        const std::string pair = CellName(startCol, startRow) + " to " + CellName(endCol, endRow);
        QElapsedTimer clock;
        clock.start();
        const auto seconds = [&clock] { return static_cast<double>(clock.elapsed()) / 1000.0; };
        const std::optional<TTourCount> count = Runner.CountPair(start, end, [&] {
            std::string line = Format("Counting the tours from %s: %.1f s", pair.c_str(), seconds());
            // A long count (7 x 7) knows its time left once its first pieces are done.
            if (const double left = Runner.CountSecondsLeft(); left >= 0)
                line += ", " + TimeLeft(left);
            Model.TourHost().SetMoveslbl(line);
        });
        if (count) {
            Model.TourHost().AppendMemo(CountLine(count->Pairs.empty() ? TPairCount{start, end, 0} : count->Pairs.front()));
            Model.TourHost().SetMoveslbl(Format("Tours from %s counted in %.1f s", pair.c_str(), seconds()));
        } else {
            // A stopped count leaves its line, as a stopped single tour does.
            const std::string stopped = Format("Count from %s stopped after %.1f s", pair.c_str(), seconds());
            Model.TourHost().AppendMemo(stopped);
            Model.TourHost().SetMoveslbl(stopped);
        }
        Widgets.StopBtn->hide();
        Widgets.stopallBtn->hide();
    });
}
