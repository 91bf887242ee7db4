#pragma once

#include "board.h"
#include "tour_jobs.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTableWidget;
class TAnswerControls;
class TBoardView;
class TCommandRunner;
class TResultsActions;
enum class TSummaryKind;
struct TPair;

// The one window of the program: the board, the log, the speed slider, the
// budget choice, the single-tour and quadrant commands and the stop buttons.
class Tf : public QWidget {
    class THost;
    friend class THost;
    friend class TAnswerControls;
    friend class TCommandRunner;
    std::unique_ptr<THost> FHost;  // first, as the board and the jobs talk to it

public:
    Tf();
    ~Tf() override;

    // Controls, named as the handlers and the tests know them.
    QLabel* StaticText1;
    QLabel* Moveslbl;
    QLabel* Gamelevel;
    QFrame* SolvingPanel;
    QLabel* Label1;
    QSlider* Speedbar;
    QPushButton* StopBtn;
    QPushButton* stopallBtn;
    QPlainTextEdit* Memo1;
    QFrame* Panel1;
    QGroupBox* RadioGroup1;
    QRadioButton* RadioItems[3];  // "100", "1000", "5000"
    QGroupBox* GroupBox1;
    QLabel* Label2;
    QLineEdit* StartEdt;
    QLabel* Label4;
    QLineEdit* EndEdt;
    QPushButton* Find1Btn;
    QGroupBox* GroupBox2;
    QTableWidget* StringGrid1;
    QPushButton* FindAllBtn;
    TBoardView* BoardView;

    TBoard Board;
    TTourJobs Jobs;
    // The menus, shortcuts and results map on these controls. Declared after the
    // board and the jobs it reads, so it goes before them, and before the closing
    // window's last events.
    std::unique_ptr<TResultsActions> Results;
    // Runs batches, complete searches and counts off the window's thread.
    std::unique_ptr<TCommandRunner> Runner;
    // The proving check box and "Count tours".
    std::unique_ptr<TAnswerControls> Answers;

    // Shows one modal message box with the text as it stands (plain text); a
    // carriage return in it starts a second line. Tests replace it to read the
    // text instead.
    std::function<void(const QString&)> ShowMessage;
    // Runs at every pump a search asks for, whether or not the window then lets
    // events through; tests act here at chosen moments of a run.
    std::function<void()> OnPump;

    // Reads a square name from an edit box; on failure shows why and returns false.
    bool ParseCell(const QString& S, int& Col, int& Row);
    // True while a command runs.
    bool IsRunning() const { return FRunning; }

    void SpeedbarChange();
    void StopBtnClick();
    void stopallBtnClick();
    void RadioGroup1Click();
    void Find1BtnClick();
    void FindAllBtnClick();
    // A batch command over APairs with the summary of AKind: the budget taken
    // afresh, the slider at its maximum, the pairs on every core off the
    // window's thread, the stop buttons shown meanwhile.
    void RunBatch(const std::vector<TPair>& APairs, TSummaryKind AKind);

    // The face of the whole window, at the pixel height given (11 for the
    // 8-point text, 13 for the larger texts).
    static QFont WindowFont(int APixelHeight);

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void showEvent(class QShowEvent* AEvent) override;
    void closeEvent(class QCloseEvent* AEvent) override;
    void resizeEvent(class QResizeEvent* AEvent) override;

private:
    void BuildLayout();
    void FormCreate();
    void FormActivate();
    void PlaceAnchoredControls();
    void PlaceOnScreen();
    // Lets Tab reach the budget choice only on its checked item.
    void UpdateBudgetTabStop();
    void UpdateSpeedTip();
    // The real box behind ShowMessage.
    void ShowMessageBox(const QString& AText);
    // Runs one command with the command buttons disabled; refuses a nested start.
    void RunCommand(const std::function<void()>& ACommand);
    void ProcessMessages();
    void Pause();
    // What the tour jobs write to; FlushHost brings the controls up to date with it.
    TTourHost& TourHost();
    void FlushHost();
    // Hands the log lines written so far to the log once there are AAtLeast.
    void FlushLog(qsizetype AAtLeast);

    // A message box unless the window is closing.
    void Message(const QString& AText);

    bool FActivated = false;
    bool FRunning = false;
    bool FClosing = false;
    QElapsedTimer FSincePump;
    QTimer FWake;
};
