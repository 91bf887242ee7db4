#pragma once

#include <array>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class TAnswerControls;
class TBoardView;
class TCommandRunner;
class TWindowModel;
enum class TSummaryKind;
struct TPair;

// The window's controls that the commands read and show.
struct TCommandWidgets {
    QLineEdit* StartEdt;
    QLineEdit* EndEdt;
    QCheckBox* ClosedBox;  // checked: the start square's closed tour instead of the pair
    QPushButton* StopBtn;
    QPushButton* stopallBtn;
    QSlider* Speedbar;
    TBoardView* BoardView;  // draws a closed tour's path back to its start
    std::array<QRadioButton*, 3> RadioItems;  // the budget choice
};

// The window's commands on its model: the tour between the squares typed, and
// a batch of pairs off the window's thread. The stop buttons show while one
// runs.
class TWindowCommands {
public:
    TWindowCommands(TWindowModel& AModel, TCommandRunner& ARunner, const TAnswerControls& AAnswers,
                    const TCommandWidgets& AWidgets);

    // The budget of the checked item of the choice.
    void TakeBudget();
    // "Find 1 tour": a box says why a pair has no tour shown. With "Closed
    // tour" checked, the closed tour from the start square instead.
    void FindSingleTour();
    // A batch over APairs with the summary of AKind, of quadrant AQuadrant (0:
    // the whole board): the budget taken afresh, the slider at its maximum, the
    // pairs on every core off the window's thread.
    void RunBatch(const std::vector<TPair>& APairs, TSummaryKind AKind, int AQuadrant = 0);

private:
    // The closed tour from the start square; a box says when none is shown.
    void FindClosedTour();

    TWindowModel& Model;
    TCommandRunner& Runner;
    const TAnswerControls& Answers;
    TCommandWidgets Widgets;
};
