/*
 * Adds a check box and a button to the form's solving panel and carries out the exact count of one
 * pair's tours. A click goes through the form's RunCommand to the command runner, which counts on
 * its work thread while the window's thread goes on handling events. Progress and result return
 * through the tour host. The panel owns both widgets as their Qt parent, so nothing here deletes
 * them.
 */
#include "answer_controls.h"

#include "U_Quorvane.h"
#include "command_runner.h"
#include "format.h"
#include "utf8_text.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

// Both sit in the panel's free row and corner beneath the "Single tour" box,
// which has no room of its own for them.
TAnswerControls::TAnswerControls(Tf& AForm)
    : Form(AForm)
{
    ProveBox = new QCheckBox(QStringLiteral("Prove what the budget leaves open"), Form.SolvingPanel);
    ProveBox->setObjectName(QStringLiteral("ProveBox"));
    ProveBox->setGeometry(16, 187, 321, 19);
    ProveBox->setToolTip(QStringLiteral("Give every pair the search leaves unsolved to a complete search, which "
                                        "finds a tour or proves that none exists"));
    CountBtn = new QPushButton(QStringLiteral("Count tours"), Form.SolvingPanel);
    CountBtn->setObjectName(QStringLiteral("CountBtn"));
    CountBtn->setGeometry(16, 208, 89, 25);

    // Each call puts its second widget straight after its first, so these two slot the button in
    // between Find1Btn and the grid.
    QWidget::setTabOrder(Form.Find1Btn, CountBtn);
    QWidget::setTabOrder(CountBtn, Form.StringGrid1);
    QWidget::setTabOrder(Form.FindBoardBtn, ProveBox);
    QWidget::setTabOrder(ProveBox, Form.Memo1);
    CountBtn->installEventFilter(&Form);  // Enter and Return click it
    QObject::connect(CountBtn, &QPushButton::clicked, CountBtn, [this] { CountBtnClick(); });
    // Reads the board size and the running state, so the form must have both ready before it
    // constructs this object.
    Update();
}

bool TAnswerControls::Proving() const
{
    return ProveBox->isChecked();
}

void TAnswerControls::Update()
{
    const int size = Form.Board.BoardSize;
    const bool countable = size <= MaxCountSize;
    ProveBox->setEnabled(!Form.IsRunning());
    CountBtn->setEnabled(countable && !Form.IsRunning());
    CountBtn->setVisible(!Form.IsRunning());
    CountBtn->setToolTip(
        countable ? QStringLiteral("Count every open tour from the start square to the end square, exactly")
                  : FromUtf8(Format("Tours are counted on boards up to %d x %d: one of %d x %d has far too many "
                                    "tours to count",
                                    MaxCountSize, MaxCountSize, size, size)));
}

void TAnswerControls::CountBtnClick()
{
    Form.RunCommand([this] {
        int startCol = 0, startRow = 0, endCol = 0, endRow = 0;
        if (!Form.ParseCell(Form.StartEdt->text(), startCol, startRow)
            || !Form.ParseCell(Form.EndEdt->text(), endCol, endRow))
            return;
        const int size = Form.Board.BoardSize;
        const TPoint start{startCol, startRow};
        const TPoint end{endCol, endRow};
        // A knight changes colour on every move: an 8 x 8 tour has 63 moves and ends on the other
        // colour, a 5 x 5 one has 24 and ends on the same. Refusing here, before the stop buttons
        // appear, leaves nothing to undo.
        if (!ColoursAllowTour(size, start, end)) {
            Form.Message(FromUtf8(SameColourMessage(size, startCol, startRow, endCol, endRow)));
            return;
        }
        Form.TourHost().ClearMemo();
        // RunOffThread stops the work as soon as Tag is nonzero, so a request left from an earlier
        // command would end this count at once.
        Form.Board.Tag = 0;
        Form.StopBtn->show();
        Form.stopallBtn->show();
        const std::string pair = CellName(startCol, startRow) + " to " + CellName(endCol, endRow);
        QElapsedTimer clock;
        clock.start();
        const auto seconds = [&clock] { return static_cast<double>(clock.elapsed()) / 1000.0; };
        // Returns only when the count has ended, so the callback may hold these locals by
        // reference. It runs on the window's thread, once before the count starts and then from a
        // timer.
        const std::optional<TTourCount> count = Form.Runner->CountPair(start, end, [&] {
            std::string line = Format("Counting the tours from %s: %.1f s", pair.c_str(), seconds());
            // A long count (7 x 7) knows its time left once its first pieces are done.
            if (const double left = Form.Runner->CountSecondsLeft(); left >= 0)
                line += Format(", about %s left", Duration(left).c_str());
            Form.TourHost().SetMoveslbl(line);
        });
        if (count) {
            // An empty Pairs is logged as a count of 0 for this pair, since front() needs at least
            // one element.
            Form.TourHost().AppendMemo(CountLine(count->Pairs.empty() ? TPairCount{start, end, 0} : count->Pairs.front()));
            Form.TourHost().SetMoveslbl(Format("Tours from %s counted in %.1f s", pair.c_str(), seconds()));
        } else {
            Form.TourHost().SetMoveslbl(Format("Count from %s stopped after %.1f s", pair.c_str(), seconds()));
        }
        Form.StopBtn->hide();
        Form.stopallBtn->hide();
    });
}
