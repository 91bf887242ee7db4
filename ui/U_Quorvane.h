#pragma once

#include "log_edit.h"
#include "settings.h"
#include "window_model.h"

#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QTableWidget;
class TAnswerControls;
class TBoardSizeBox;
class TBoardView;
class TCommandRunner;
class TMainMenu;
class TResultsActions;
class TTourImport;
class TWindowCommands;

// The one window of the program: the board, the log, the speed slider, the
// budget choice, the board size, the single-tour, quadrant and whole-board
// commands and the stop buttons. It lays out its controls and wires them to the
// model, which the commands run on, and to the panels.
class Tf : public QWidget {
public:
    // A window on the ASize x ASize board, MinBoardSize <= ASize <= MaxBoardSize.
    explicit Tf(int ASize = DefaultBoardSize);
    // A window on the board of AColumns x ARows, each from MinBoardSide to MaxBoardSide.
    Tf(int AColumns, int ARows);
    ~Tf() override;

    // The menu bar, above the client area that holds the laid-out controls; the
    // client area scrolls where the screen is too small for the design.
    QMenuBar* MenuBar;
    QScrollArea* ClientScroller;
    QWidget* ClientArea;
    // Controls, named as the handlers and the tests know them.
    QLabel* StaticText1;  // the footer notice under the whole window
    QLabel* Moveslbl;     // the progress line
    QLabel* Gamelevel;    // the current tour's caption
    QFrame* SolvingPanel;
    QLabel* Label1;  // "Speed adjustment", over the slider
    QSlider* Speedbar;
    QPushButton* StopBtn;
    QPushButton* stopallBtn;
    TLogEdit* Memo1;              // the log
    QFrame* Panel1;               // the hidden placeholder whose place the board takes
    QGroupBox* RadioGroup1;       // the budget choice
    QRadioButton* RadioItems[3];  // "100", "1000", "5000"
    QGroupBox* GroupBox1;         // the "Single tour" box
    QLabel* Label2;               // "Start cell"
    QLineEdit* StartEdt;
    QLabel* Label4;  // "End cell"
    QLineEdit* EndEdt;
    QCheckBox* ClosedBox;  // "Closed tour": the start square's closed tour, no end square
    QPushButton* Find1Btn;
    QGroupBox* GroupBox2;       // the "All in Quadrant" box
    QTableWidget* StringGrid1;  // the quadrant picker, 2 x 2
    QPushButton* FindAllBtn;
    TBoardView* BoardView;
    // The board size beside the budget choice and the whole-board command
    // (board_controls.h).
    QLabel* BoardLbl;
    TBoardSizeBox* BoardSizeEdt;
    QPushButton* FindBoardBtn;

    TSettings Settings;
    // The board, the jobs, the records and the log: what the commands change.
    // Declared before the panels, which go first.
    TWindowModel Model;
    // Runs batches, complete searches and counts off the window's thread.
    std::unique_ptr<TCommandRunner> Runner;
    // The menus, shortcuts and results map on these controls.
    std::unique_ptr<TResultsActions> Results;
    std::unique_ptr<TMainMenu> Menu;
    // The proving check box and "Count tours".
    std::unique_ptr<TAnswerControls> Answers;
    // "Find 1 tour" and the batches.
    std::unique_ptr<TWindowCommands> Commands;
    // "Paste tour" and "Open results...".
    std::unique_ptr<TTourImport> Import;

    void SpeedbarChange();
    void StopBtnClick();
    void stopallBtnClick();
    void RadioGroup1Click();
    void Find1BtnClick();
    void FindAllBtnClick();
    void FindBoardBtnClick();
    // Sets up the new board of the size box's value AValue (TBoardSizeBox)
    // with an empty log; refused while a command runs.
    void BoardSizeChange(int AValue);

    // The face of the whole window, at the pixel height given (11 for the
    // 8-point text, 13 for the larger texts).
    static QFont WindowFont(int APixelHeight);

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void showEvent(class QShowEvent* AEvent) override;
    void closeEvent(class QCloseEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;
    void moveEvent(class QMoveEvent* AEvent) override;
    void resizeEvent(class QResizeEvent* AEvent) override;

private:
    // Which edges of the client area a control keeps its distance from, as the
    // window grows beyond its design; a control held by two opposite edges
    // grows with it. A control under the board moves right by the width that
    // the board leaves in its place to the log, and held at the bottom it keeps
    // its distance from the board's bottom instead; the log takes that width.
    enum TAnchor { Left = 1, Top = 2, Right = 4, Bottom = 8, UnderBoard = 16, TakesSpareWidth = 32 };
    // Where a control lies in the design; a control of no designed size keeps
    // its own.
    struct TPlacement {
        QWidget* Control;
        QRect Place;
        int Anchors;
    };

    void BuildLayout();
    void BuildFrame();
    void BuildCaptions();
    void BuildSolvingPanel();
    void BuildSingleTourBox();
    void BuildQuadrantBox();
    void BuildLog();
    void BuildBudgetBox();
    void BuildPlacements();
    void NameControls();
    void SetTabOrder();
    void BindHandlers();
    void BindModel();
    void FormCreate();
    void FormActivate();
    // Every control where the placements put it on a client area grown by
    // AGrowth beyond the design, with a board grown ABoardGrowth pixels taller
    // that leaves ASpare pixels of its place's width to the log.
    void PlaceControls(QSize AGrowth, int ASpare, int ABoardGrowth);
    void PlaceAnchoredControls();
    // The square boxes wide enough for every square name of the board.
    void FitSquareBoxes();
    void PlaceOnScreen();
    // The stored choices onto the controls, and back a moment after each change
    // and at closing.
    void LoadSettings();
    void SaveSettings();
    void ScheduleSave();
    // Lets Tab reach the budget choice only on its checked item.
    void UpdateBudgetTabStop();
    void UpdateSpeedTip();
    void UpdateNoticeColour();
    // The real box behind the model's ShowMessage.
    void ShowMessageBox(const QString& AText);
    // A command starts or has ended.
    void RunningChanged(bool ARunning);
    // Enables the commands and the board size as the board and a run allow.
    void UpdateCommandControls();
    // The texts that name the board's figures.
    void UpdateBoardTexts();

    std::vector<TPlacement> FPlacements;
    QTimer FSaveTimer;  // coalesces the changes of a moment into one write
    bool FActivated = false;
    int FUserSpeed = 0;  // the slider's position when the running command started
    QPointer<QWidget> FFocused;  // what had the focus when the running command started
};
