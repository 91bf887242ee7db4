#pragma once

#include "count_rule.h"

#include <QString>

#include <cstdint>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QWidget;
class TCommandRunner;
class TWindowModel;

// The window's controls that the answer controls read and show.
struct TAnswerWidgets {
    QWidget* Panel;  // the solving panel, which takes both
    QLineEdit* StartEdt;
    QLineEdit* EndEdt;
    QPushButton* StopBtn;
    QPushButton* stopallBtn;
};

// The controls of definite answers in the window's solving panel: the check box
// that gives what the budget leaves open to the complete search, and "Count
// tours", which counts every tour from the start square to the end square, or
// to every end square when the end is left empty, on every board a counter
// reaches, by the counter that CounterFor gives the board.
class TAnswerControls {
public:
    TAnswerControls(TWindowModel& AModel, TCommandRunner& ARunner, const TAnswerWidgets& AWidgets);

    QCheckBox* ProveBox;    // "Prove what the budget leaves open", off at start
    QPushButton* CountBtn;  // "Count tours"

    // The counter every count takes when set, whatever the board, and the
    // bytes the frontier count may hold (0: DefaultFrontierMemoryLimit()).
    std::optional<TCounterKind> ForcedCounter;
    std::uint64_t MemoryLimit = 0;

    bool Proving() const;
    // Whether the board shown is counted, by which counter, and if not why.
    TCountReach Reach() const;
    // Both are off while a command runs; "Count tours" also on a board that no
    // counter reaches, and its tool tip then says why. Called whenever the
    // board or a command's state changes.
    void Update();
    void CountBtnClick();

private:
    // The count of the start square, to AEnd or to every end square, with the
    // progress line meanwhile and the log lines of its figures.
    void Count(TPoint AStart, std::optional<TPoint> AEnd, TCounterKind ACounter);
    // The progress line of a count of AWhat ("A1 to B3", "A1") that has run ASeconds.
    std::string ProgressLine(const std::string& AWhat, double ASeconds) const;

    TWindowModel& Model;
    TCommandRunner& Runner;
    TAnswerWidgets Widgets;
};
