#pragma once

#include <QString>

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
// tours", which counts every tour from the start square to the end square on
// the boards that can be counted.
class TAnswerControls {
public:
    TAnswerControls(TWindowModel& AModel, TCommandRunner& ARunner, const TAnswerWidgets& AWidgets);

    QCheckBox* ProveBox;    // "Prove what the budget leaves open", off at start
    QPushButton* CountBtn;  // "Count tours"

    bool Proving() const;
    // Both are off while a command runs; "Count tours" also on a board too
    // large to count, and its tool tip then says why. Called whenever the board
    // or a command's state changes.
    void Update();
    void CountBtnClick();

private:
    TWindowModel& Model;
    TCommandRunner& Runner;
    TAnswerWidgets Widgets;
};
