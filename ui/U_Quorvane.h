#pragma once

#include "board.h"
#include "log_edit.h"
#include "settings.h"
#include "results_map.h"
#include "tour_jobs.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QTableWidget;
class TAnswerControls;
class TBoardSizeBox;
class TBoardView;
class TCommandRunner;
class TMainMenu;
class TResultsActions;
enum class TSummaryKind;
struct TPair;

// The one window of the program: the board, the log, the speed slider, the
// budget choice, the board size, the single-tour, quadrant and whole-board
// commands and the stop buttons.
class Tf : public QWidget {
    class THost;
    friend class THost;
    friend class TAnswerControls;
    friend class TCommandRunner;
    std::unique_ptr<THost> FHost;  // first, as the board and the jobs talk to it

public:
    // A window on the ASize x ASize board, MinBoardSize <= ASize <= MaxBoardSize.
    explicit Tf(int ASize = DefaultBoardSize);
    ~Tf() override;

    // The menu bar, above the client area that holds the laid-out controls.
    QMenuBar* MenuBar;
    QWidget* ClientArea;
    // Controls, named as the handlers and the tests know them.
    QLabel* StaticText1;
    QLabel* Moveslbl;
    QLabel* Gamelevel;
    QFrame* SolvingPanel;
    QLabel* Label1;
    QSlider* Speedbar;
    QPushButton* StopBtn;
    QPushButton* stopallBtn;
    TLogEdit* Memo1;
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
    // The board size beside the budget choice and the whole-board command
    // (board_controls.h).
    QLabel* BoardLbl;
    TBoardSizeBox* BoardSizeEdt;
    QPushButton* FindBoardBtn;

    TSettings Settings;
    TBoard Board;
    TTourJobs Jobs;
    // The board, quadrant and budget of the last batch that ran.
    TBatchInfo Batch;
    // The menus, shortcuts and results map on these controls. Declared after the
    // board and the jobs it reads, so it goes before them, and before the closing
    // window's last events.
    std::unique_ptr<TResultsActions> Results;
    std::unique_ptr<TMainMenu> Menu;
    // Runs batches, complete searches and counts off the window's thread.
    std::unique_ptr<TCommandRunner> Runner;
    // The proving check box and "Count tours".
    std::unique_ptr<TAnswerControls> Answers;

    // The lines the program has written to the log since it was last cleared,
    // whatever the user typed into it.
    QString WrittenLog() const;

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
    void FindBoardBtnClick();
    // Sets up a new ASize x ASize board with an empty log; refused while a
    // command runs.
    void BoardSizeChange(int ASize);
    // A batch command over APairs with the summary of AKind, of quadrant
    // AQuadrant (0: the whole board): the budget taken afresh, the slider at its
    // maximum, the pairs on every core off the window's thread, the stop buttons
    // shown meanwhile.
    void RunBatch(const std::vector<TPair>& APairs, TSummaryKind AKind, int AQuadrant = 0);

    // The face of the whole window, at the pixel height given (11 for the
    // 8-point text, 13 for the larger texts).
    static QFont WindowFont(int APixelHeight);

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void showEvent(class QShowEvent* AEvent) override;
    void closeEvent(class QCloseEvent* AEvent) override;

private:
    void BuildLayout();
    void FormCreate();
    void FormActivate();
    void PlaceAnchoredControls();
    void PlaceOnScreen();
    // The stored choices onto the controls, and back at closing.
    void LoadSettings();
    void SaveSettings();
    // Lets Tab reach the budget choice only on its checked item.
    void UpdateBudgetTabStop();
    void UpdateSpeedTip();
    // The real box behind ShowMessage.
    void ShowMessageBox(const QString& AText);
    // Runs one command with the command buttons disabled; refuses a nested start.
    void RunCommand(const std::function<void()>& ACommand);
    // Enables the commands and the board size as the board and a run allow.
    void UpdateCommandControls();
    // The texts that name the board's figures.
    void UpdateBoardTexts();
    void ProcessMessages();
    void Pause();
    // What the tour jobs write to; FlushHost brings the controls up to date with it.
    TTourHost& TourHost();
    void FlushHost();
    // Writes ALines log lines (UTF-8) to the log, each ended by a line break in AText.
    void AppendLog(std::string_view AText, qsizetype ALines);
    // Hands the log lines written so far to the log once there are AAtLeast.
    void FlushLog(qsizetype AAtLeast);

    // A message box unless the window is closing.
    void Message(const QString& AText);

    bool FActivated = false;
    bool FRunning = false;
    bool FClosing = false;
    int FUserSpeed = 0;  // the slider's position when the running command started
    QElapsedTimer FSincePump;
    QTimer FWake;
};
