#include "U_Quorvane.h"

#include "answer_controls.h"
#include "board_controls.h"
#include "board_view.h"
#include "button_keys.h"
#include "command_runner.h"
#include "log_edit.h"
#include "main_menu.h"
#include "results_actions.h"
#include "theme.h"
#include "tour_import.h"
#include "window_commands.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QTableWidget>
#include <QValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int DesignWidth = 1016;  // client area as laid out
constexpr int DesignHeight = 673;
constexpr QRect BoardPlace(480, 8, 513, 505);  // the placeholder's, the board's place
constexpr int SquareBoxWidth = 25;  // as designed, for the names of two characters

const char* const MoveslblText = "Total moves tried: ";
const char* const GamelevelText = "Curent tour being tested";

const int BudgetItems[] = {100, 1000, 5000};

// Turns typed letters into capitals as they are typed.
class TUpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& AInput, int&) const override
    {
        AInput = AInput.toUpper();
        return Acceptable;
    }
};

QLabel* MakeLabel(QWidget* AParent, const QString& AText)
{
    auto* label = new QLabel(AText, AParent);
    label->adjustSize();
    return label;
}

}  // namespace

// PT Sans: at 13 pixels every line of the introduction fits the log's width,
// as the layout was drawn for.
QFont Tf::WindowFont(int APixelHeight)
{
    QFont font(QString::fromLatin1(PictureFace));
    font.setPixelSize(APixelHeight);
    return font;
}

Tf::Tf(int ASize)
    : Tf(ASize, ASize)
{
}

Tf::Tf(int AColumns, int ARows)
    : Model(AColumns, ARows)
{
    Model.ShowMessage = [this](const QString& AText) { ShowMessageBox(AText); };
    BuildLayout();
    FormCreate();
}

Tf::~Tf() = default;

void Tf::BuildLayout()
{
    BuildFrame();
    BuildCaptions();
    BuildSolvingPanel();
    BuildSingleTourBox();
    BuildQuadrantBox();
    BuildLog();
    BuildBudgetBox();
    BuildPlacements();
    PlaceControls({0, 0}, 0, 0);
    UpdateBoardTexts();
    NameControls();
    SetTabOrder();
    BindHandlers();
}

void Tf::BuildFrame()
{
    UseProgramFace();
    setWindowIcon(QIcon::fromTheme(QStringLiteral("quorvane"), QIcon(QStringLiteral(":/icons/quorvane.svg"))));
    setFont(WindowFont(11));

    // The menu bar takes its height above the laid-out client area. The client
    // area never gets smaller than the design: on a smaller screen it scrolls,
    // so that every designed pixel stays as it was drawn.
    MenuBar = new QMenuBar(this);
    ClientScroller = new QScrollArea(this);
    ClientScroller->setFrameShape(QFrame::NoFrame);
    ClientScroller->setWidgetResizable(true);
    ClientScroller->setFocusPolicy(Qt::NoFocus);
    ClientArea = new QWidget;
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    ClientArea->setMinimumSize(DesignWidth, DesignHeight);
    ClientArea->installEventFilter(this);
    ClientScroller->setWidget(ClientArea);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->setMenuBar(MenuBar);
    frame->addWidget(ClientScroller);
}

void Tf::BuildCaptions()
{
    StaticText1 = new QLabel(ClientArea);
    QFont noticeFont = WindowFont(13);
    noticeFont.setBold(true);
    noticeFont.setUnderline(true);
    StaticText1->setFont(noticeFont);
    StaticText1->setAlignment(Qt::AlignCenter);
    UpdateNoticeColour();
    StaticText1->setCursor(Qt::PointingHandCursor);

    Moveslbl = MakeLabel(ClientArea, QString::fromUtf8(MoveslblText));
    Gamelevel = MakeLabel(ClientArea, QString::fromUtf8(GamelevelText));
}

void Tf::BuildSolvingPanel()
{
    SolvingPanel = new QFrame(ClientArea);
    SolvingPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SolvingPanel->setLineWidth(1);

    Label1 = MakeLabel(SolvingPanel, QStringLiteral("Speed adjustment"));
    Speedbar = new QSlider(Qt::Horizontal, SolvingPanel);
    Speedbar->setRange(0, 1000);
    Speedbar->setValue(500);
    Speedbar->setTickInterval(1);
    Speedbar->setTickPosition(QSlider::TicksBelow);
    UpdateSpeedTip();
    StopBtn = new QPushButton(QStringLiteral("Stop current"), SolvingPanel);
    StopBtn->hide();
    stopallBtn = new QPushButton(QStringLiteral("Stop all"), SolvingPanel);
    stopallBtn->hide();
}

void Tf::BuildSingleTourBox()
{
    GroupBox1 = new QGroupBox(QStringLiteral("Single tour"), SolvingPanel);
    Label2 = MakeLabel(GroupBox1, QStringLiteral("Start cell"));
    Label4 = MakeLabel(GroupBox1, QStringLiteral("End cell"));
    for (QLabel* label : {Label2, Label4}) {
        label->setFont(WindowFont(13));
        label->adjustSize();
    }
    auto* upperCase = new TUpperCaseValidator(this);
    StartEdt = new QLineEdit(QStringLiteral("A1"), GroupBox1);
    EndEdt = new QLineEdit(QStringLiteral("H7"), GroupBox1);
    for (QLineEdit* edit : {StartEdt, EndEdt}) {
        edit->setValidator(upperCase);
        edit->setTextMargins(0, 0, 0, 0);
    }
    ClosedBox = new QCheckBox(QStringLiteral("Closed tour"), GroupBox1);
    ClosedBox->setToolTip(QStringLiteral("A tour from the start cell whose last square is a knight's move from it"));
    Find1Btn = new QPushButton(QStringLiteral("Find 1 tour"), GroupBox1);
}

void Tf::BuildQuadrantBox()
{
    GroupBox2 = new QGroupBox(QStringLiteral("All in Quadrant"), SolvingPanel);
    StringGrid1 = new QTableWidget(2, 2, GroupBox2);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setMinimumSectionSize(1);
    StringGrid1->verticalHeader()->setMinimumSectionSize(1);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(24);
    StringGrid1->verticalHeader()->setDefaultSectionSize(24);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the picker; only the arrow keys move its current cell.
    StringGrid1->setTabKeyNavigation(false);
    StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            StringGrid1->setItem(row, col, item);
        }
    StringGrid1->setCurrentCell(0, 0);
    FindAllBtn = new QPushButton(QStringLiteral("Find all in quadrant"), GroupBox2);
    // The whole board under "Find all in quadrant", on the row the stop buttons
    // take while a command runs ("Count tours" shares it on the left).
    FindBoardBtn = new QPushButton(QStringLiteral("Find all on board"), SolvingPanel);
    FindBoardBtn->setToolTip(QStringLiteral("Every start square against every end square of the board"));
}

void Tf::BuildLog()
{
    Memo1 = new TLogEdit(ClientArea);
    Memo1->setFont(WindowFont(13));
    QPalette memoPalette = Memo1->palette();
    memoPalette.setColor(QPalette::Base, QColor(255, 255, 221));
    memoPalette.setColor(QPalette::Text, Qt::black);
    Memo1->setPalette(memoPalette);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setTabChangesFocus(true);
    Memo1->SetLines(LogIntroduction(Model.Board.Columns, Model.Board.Rows).join(QLatin1Char('\n')));

    Panel1 = new QFrame(ClientArea);
    Panel1->hide();
}

void Tf::BuildBudgetBox()
{
    RadioGroup1 = new QGroupBox(QStringLiteral("Max moves  before counting a tour as unsolvable"), ClientArea);
    for (int i = 0; i < 3; ++i)
        RadioItems[i] = new QRadioButton(QString::number(BudgetItems[i]), RadioGroup1);
    RadioItems[0]->setChecked(true);
    UpdateBudgetTabStop();

    BoardLbl = MakeLabel(ClientArea, QStringLiteral("Board"));
    BoardSizeEdt = new TBoardSizeBox(ClientArea);
    BoardSizeEdt->SetShape(Model.Board.Columns, Model.Board.Rows);
    BoardLbl->setBuddy(BoardSizeEdt);
    BoardSizeEdt->setToolTip(QStringLiteral("The board, 5 x 5 to 16 x 16, or any other typed as columns x rows, such "
                                            "as 9 x 6 (3 to 16 each); a new board starts with an empty log"));
}

// The design, control by control, in its parent's coordinates.
void Tf::BuildPlacements()
{
    // The budget box is widened where its caption runs wider than the design's
    // box, so that the whole caption shows; the board size sits beside it, level
    // with its items.
    const int titleWidth = RadioGroup1->fontMetrics().horizontalAdvance(RadioGroup1->title()) + 16;
    const QRect budgetBox(480, 528, std::max(265, titleWidth), 57);
    const QRect boardLbl(budgetBox.right() + 1 + 16, 556, 0, 0);
    const QRect boardSizeEdt(boardLbl.left() + BoardLbl->width() + 6, 552, 72, 22);

    const int topLeft = Left | Top;
    FPlacements = {
        {StaticText1, {0, DesignHeight - 20, DesignWidth, 20}, Left | Right | Bottom},
        {Moveslbl, {480, 593, 0, 0}, Left | Bottom | UnderBoard},
        {Gamelevel, {480, 616, 0, 0}, Left | Bottom | UnderBoard},
        {SolvingPanel, {24, 364, 353, 257}, Left | Bottom},
        {Label1, {72, 16, 0, 0}, topLeft},
        {Speedbar, {67, 28, 230, 37}, topLeft},
        {StopBtn, {116, 208, 77, 25}, topLeft},
        {stopallBtn, {208, 208, 89, 25}, topLeft},
        {GroupBox1, {16, 64, 145, 121}, topLeft},
        {Label2, {27, 20, 0, 0}, topLeft},
        {Label4, {27, 52, 0, 0}, topLeft},
        {StartEdt, {88, 18, SquareBoxWidth, 21}, topLeft},
        {EndEdt, {88, 50, SquareBoxWidth, 21}, topLeft},
        {ClosedBox, {27, 72, 112, 16}, topLeft},
        {Find1Btn, {32, 88, 75, 25}, topLeft},
        {GroupBox2, {176, 64, 145, 121}, topLeft},
        {StringGrid1, {64, 24, 53, 53}, topLeft},
        {FindAllBtn, {16, 88, 113, 25}, topLeft},
        {FindBoardBtn, {192, 208, 113, 25}, topLeft},
        {Memo1, {24, 16, 417, 337}, Left | Top | Bottom | TakesSpareWidth},
        {Panel1, BoardPlace, Left | Top | Right | Bottom},
        {RadioGroup1, budgetBox, Left | Bottom | UnderBoard},
        {RadioItems[0], {8, 24, 80, 20}, topLeft},
        {RadioItems[1], {8 + 83, 24, 80, 20}, topLeft},
        {RadioItems[2], {8 + 2 * 83, 24, 80, 20}, topLeft},
        {BoardLbl, boardLbl, Left | Bottom | UnderBoard},
        {BoardSizeEdt, boardSizeEdt, Left | Bottom | UnderBoard},
    };
}

// The design's boxes hold the names of two characters; on the larger boards a
// box grows to the widest name, with a pixel of air inside its frame.
void Tf::FitSquareBoxes()
{
    int widest = 0;
    for (int row = 0; row < Model.Board.Rows; ++row)
        for (int col = 0; col < Model.Board.Columns; ++col)
            widest = std::max(widest, StartEdt->fontMetrics().horizontalAdvance(QString::fromLatin1(CellName(col, row))));
    const int frame = StartEdt->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, StartEdt);
    // QLineEdit keeps two pixels between its frame and its text.
    const int width = std::max(SquareBoxWidth, widest + 2 * (frame + 2 + 1));
    for (TPlacement& placement : FPlacements)
        if (placement.Control == StartEdt || placement.Control == EndEdt)
            placement.Place.setWidth(width);
}

// A control held by two opposite edges grows with the client area; one of no
// designed size keeps its own (a label's).
void Tf::PlaceControls(QSize AGrowth, int ASpare, int ABoardGrowth)
{
    for (const TPlacement& placement : FPlacements) {
        const bool wide = (placement.Anchors & (Left | Right)) == (Left | Right);
        const bool tall = (placement.Anchors & (Top | Bottom)) == (Top | Bottom);
        const bool underBoard = placement.Anchors & UnderBoard;
        QRect place = placement.Place;
        const int down = (placement.Anchors & Bottom) && !tall ? (underBoard ? ABoardGrowth : AGrowth.height()) : 0;
        place.translate(((placement.Anchors & Right) && !wide ? AGrowth.width() : 0) + (underBoard ? ASpare : 0), down);
        if (place.size().isEmpty()) {
            placement.Control->move(place.topLeft());
            continue;
        }
        const int spare = placement.Anchors & TakesSpareWidth ? ASpare : 0;
        place.adjust(0, 0, (wide ? AGrowth.width() : 0) + spare, tall ? AGrowth.height() : 0);
        placement.Control->setGeometry(place);
    }
}

void Tf::NameControls()
{
    const std::pair<QWidget*, const char*> names[] = {
        {StaticText1, "StaticText1"}, {Moveslbl, "Moveslbl"},     {Gamelevel, "Gamelevel"},
        {SolvingPanel, "SolvingPanel"}, {Label1, "Label1"},       {Speedbar, "Speedbar"},
        {StopBtn, "StopBtn"},         {stopallBtn, "stopallBtn"}, {Memo1, "Memo1"},
        {Panel1, "Panel1"},           {RadioGroup1, "RadioGroup1"}, {GroupBox1, "GroupBox1"},
        {Label2, "Label2"},           {StartEdt, "StartEdt"},     {Label4, "Label4"},
        {EndEdt, "EndEdt"},           {ClosedBox, "ClosedBox"},   {Find1Btn, "Find1Btn"},
        {GroupBox2, "GroupBox2"},     {StringGrid1, "StringGrid1"}, {FindAllBtn, "FindAllBtn"},
        {BoardLbl, "BoardLbl"},       {BoardSizeEdt, "BoardSizeEdt"}, {FindBoardBtn, "FindBoardBtn"},
    };
    for (const auto& [control, name] : names)
        control->setObjectName(QLatin1String(name));
}

// Tab order, parent by parent; the board comes after the budget choice.
void Tf::SetTabOrder()
{
    setTabOrder(Speedbar, StopBtn);
    setTabOrder(StopBtn, stopallBtn);
    setTabOrder(stopallBtn, StartEdt);
    setTabOrder(StartEdt, EndEdt);
    setTabOrder(EndEdt, ClosedBox);
    setTabOrder(ClosedBox, Find1Btn);
    setTabOrder(Find1Btn, StringGrid1);
    setTabOrder(StringGrid1, FindAllBtn);
    setTabOrder(FindAllBtn, FindBoardBtn);
    setTabOrder(FindBoardBtn, Memo1);
    setTabOrder(Memo1, RadioItems[0]);
    setTabOrder(RadioItems[0], RadioItems[1]);
    setTabOrder(RadioItems[1], RadioItems[2]);
    setTabOrder(RadioItems[2], BoardSizeEdt);
}

void Tf::BindHandlers()
{
    // Enter or Return clicks a focused button and, in an edit box, finds one tour.
    for (QPushButton* button : {StopBtn, stopallBtn, Find1Btn, FindAllBtn, FindBoardBtn})
        button->installEventFilter(this);
    // Escape stops everything while a command runs.
    auto* stopAll = new QAction(this);
    stopAll->setShortcut(QKeySequence(Qt::Key_Escape));
    stopAll->setShortcutContext(Qt::WindowShortcut);
    addAction(stopAll);
    connect(stopAll, &QAction::triggered, this, [this] {
        if (Model.IsRunning())
            stopallBtnClick();
    });

    // The handlers are bound last, so that building the layout fires none.
    connect(Speedbar, &QSlider::valueChanged, this, &Tf::SpeedbarChange);
    connect(StopBtn, &QPushButton::clicked, this, &Tf::StopBtnClick);
    connect(stopallBtn, &QPushButton::clicked, this, &Tf::stopallBtnClick);
    connect(Find1Btn, &QPushButton::clicked, this, &Tf::Find1BtnClick);
    connect(FindAllBtn, &QPushButton::clicked, this, &Tf::FindAllBtnClick);
    connect(FindBoardBtn, &QPushButton::clicked, this, &Tf::FindBoardBtnClick);
    connect(BoardSizeEdt, &QSpinBox::valueChanged, this, &Tf::BoardSizeChange);
    for (QRadioButton* item : RadioItems) {
        connect(item, &QRadioButton::clicked, this, &Tf::RadioGroup1Click);
        connect(item, &QRadioButton::toggled, this, &Tf::UpdateBudgetTabStop);
    }
    for (QLineEdit* edit : {StartEdt, EndEdt})
        connect(edit, &QLineEdit::returnPressed, this, &Tf::Find1BtnClick);
    // A closed tour ends beside its start: the end square is not asked for.
    connect(ClosedBox, &QCheckBox::toggled, EndEdt, [this](bool AChecked) { EndEdt->setEnabled(!AChecked); });
}

// What the model writes reaches the controls at its pumps.
void Tf::BindModel()
{
    Model.SpeedMax = Speedbar->maximum();
    Model.SpeedPosition = Speedbar->value();
    const auto setCaption = [](QLabel* ALabel) {
        return [ALabel](const QString& AText) {
            ALabel->setText(AText);
            ALabel->adjustSize();
        };
    };
    connect(&Model, &TWindowModel::GamelevelChanged, Gamelevel, setCaption(Gamelevel));
    connect(&Model, &TWindowModel::MoveslblChanged, Moveslbl, setCaption(Moveslbl));
    connect(&Model, &TWindowModel::ProgressShown, Moveslbl, [this] { Moveslbl->repaint(); });
    connect(&Model, &TWindowModel::LogCleared, Memo1, &TLogEdit::ClearLines);
    connect(&Model, &TWindowModel::LogWritten, Memo1, [this](const QString& ALines, bool APaintLater) {
        if (APaintLater)
            Memo1->setUpdatesEnabled(false);
        Memo1->AppendLines(ALines);
    });
    connect(&Model, &TWindowModel::Flushed, BoardView, [this] {
        if (!Memo1->updatesEnabled())
            Memo1->setUpdatesEnabled(true);
        BoardView->ShowBoard(Model.ShownBoard());
        BoardView->FlushMarks();
    });
    connect(&Model, &TWindowModel::EndCountsShown, BoardView, [this](const TEndCounts& ACounts) {
        BoardView->SetHeat(ACounts);
    });
    connect(&Model, &TWindowModel::EndCountsCleared, BoardView, [this] { BoardView->SetHeat(std::nullopt); });
    connect(&Model, &TWindowModel::CellChanged, BoardView, &TBoardView::MarkCell);
    connect(&Model, &TWindowModel::AllCellsChanged, BoardView, &TBoardView::MarkAll);
    connect(&Model, &TWindowModel::RunningChanged, this, &Tf::RunningChanged);
}

void Tf::FormCreate()
{
    BoardView = new TBoardView(Model.Board, Panel1->geometry(), ClientArea);
    BoardView->setObjectName(QStringLiteral("Board"));
    setTabOrder(BoardSizeEdt, BoardView);
    BindModel();
    Model.Jobs.ResetBoard(0, false);
    SolvingPanel->raise();

    Runner = std::make_unique<TCommandRunner>(Model);
    Results = std::make_unique<TResultsActions>(
        Model, TResultsWidgets{this, BoardView, Memo1, StartEdt, EndEdt, Find1Btn, &Settings, BoardSizeEdt});
    Menu = std::make_unique<TMainMenu>(TMenuWidgets{MenuBar, this, Memo1}, *Results);
    Answers = std::make_unique<TAnswerControls>(Model, *Runner,
                                                TAnswerWidgets{SolvingPanel, StartEdt, EndEdt, StopBtn, stopallBtn});
    setTabOrder(Find1Btn, Answers->CountBtn);
    setTabOrder(Answers->CountBtn, StringGrid1);
    setTabOrder(FindBoardBtn, Answers->ProveBox);
    setTabOrder(Answers->ProveBox, Memo1);
    Answers->CountBtn->installEventFilter(this);  // Enter and Return click it
    Commands = std::make_unique<TWindowCommands>(
        Model, *Runner, *Answers,
        TCommandWidgets{StartEdt, EndEdt, ClosedBox, StopBtn, stopallBtn, Speedbar, BoardView,
                        {RadioItems[0], RadioItems[1], RadioItems[2]}});
    Import = std::make_unique<TTourImport>(Model, *Results, TImportWidgets{this, BoardView, BoardSizeEdt});
    Menu->EditMenu->insertAction(Menu->SelectAllAction, Import->PasteAction);
    Menu->FileMenu->insertAction(Results->SaveLogAction, Import->OpenResultsAction);

    UpdateCommandControls();
    FitSquareBoxes();
    PlaceAnchoredControls();
    resize(DesignWidth, DesignHeight + MenuBar->sizeHint().height());
    LoadSettings();

    FSaveTimer.setSingleShot(true);
    FSaveTimer.setInterval(300);
    connect(&FSaveTimer, &QTimer::timeout, this, &Tf::SaveSettings);
    for (QRadioButton* item : RadioItems)
        connect(item, &QRadioButton::toggled, this, &Tf::ScheduleSave);
    for (QLineEdit* edit : {StartEdt, EndEdt})
        connect(edit, &QLineEdit::textChanged, this, &Tf::ScheduleSave);
    connect(Speedbar, &QSlider::valueChanged, this, &Tf::ScheduleSave);
    connect(BoardSizeEdt, &QSpinBox::valueChanged, this, &Tf::ScheduleSave);
    connect(Results->ShowPathAction, &QAction::toggled, this, &Tf::ScheduleSave);
    connect(ClosedBox, &QCheckBox::toggled, this, &Tf::ScheduleSave);
}

// A change is written a moment after it is made, with whatever else changed
// meanwhile, so that a program killed or logged out loses at most that moment.
void Tf::ScheduleSave()
{
    if (!FSaveTimer.isActive())
        FSaveTimer.start();
}

// What no stored setting changes stays as laid out; the speed is set when the
// window is first shown, as the activation sets it.
void Tf::LoadSettings()
{
    // Squares stored for another board than the one started (quorvane --size)
    // are not taken; squares that are not on this board give way to its own pair.
    const int columns = Model.Board.Columns;
    const int rows = Model.Board.Rows;
    if (Settings.BoardShape() == TTourShape{columns, rows}) {
        StartEdt->setText(Settings.String(TSetting::StartSquare));
        EndEdt->setText(Settings.String(TSetting::EndSquare));
    }
    if (!PairFitsBoard(StartEdt->text(), EndEdt->text(), columns, rows, false)) {
        StartEdt->setText(DefaultStart(columns, rows));
        EndEdt->setText(DefaultEnd(columns, rows));
    }
    for (QRadioButton* item : RadioItems)
        if (item->text().toInt() == Settings.Int(TSetting::Budget))
            item->setChecked(true);
    Results->ShowPathAction->setChecked(Settings.Bool(TSetting::ShowPath));
    ClosedBox->setChecked(Settings.Bool(TSetting::ClosedTour));
}

void Tf::SaveSettings()
{
    for (QRadioButton* item : RadioItems)
        if (item->isChecked())
            Settings.SetValue(TSetting::Budget, item->text().toInt());
    Settings.SetBoardShape(Model.Board.Columns, Model.Board.Rows);
    Settings.SetValue(TSetting::StartSquare, StartEdt->text());
    Settings.SetValue(TSetting::EndSquare, EndEdt->text());
    // A batch runs with the slider at its maximum: the speed kept is the user's.
    Settings.SetValue(TSetting::Speed, Model.IsRunning() ? FUserSpeed : Speedbar->value());
    Settings.SetValue(TSetting::ShowPath, Results->ShowPathAction->isChecked());
    Settings.SetValue(TSetting::ClosedTour, ClosedBox->isChecked());
    Settings.SetValue(TSetting::WindowGeometry, saveGeometry());
}

void Tf::FormActivate()
{
    Speedbar->setValue(Settings.Int(TSetting::Speed));
    BoardView->update();
    for (int i = 0; i < 4; ++i)
        StringGrid1->item(i / 2, i % 2)->setText(QString::number(i + 1));
    RadioGroup1Click();
}

void Tf::showEvent(QShowEvent* AEvent)
{
    QWidget::showEvent(AEvent);
    if (FActivated)
        return;
    FActivated = true;
    if (!Settings.IsStored(TSetting::WindowGeometry) || !restoreGeometry(Settings.Bytes(TSetting::WindowGeometry)))
        PlaceOnScreen();
    FormActivate();
}

// Centred on the screen, and no larger than the screen's free area: a client
// area that the design does not fit scrolls. The top-left corner, and so the
// title bar, stays on the screen.
void Tf::PlaceOnScreen()
{
    const QScreen* display = screen();
    if (!display)
        return;
    const QRect area = display->availableGeometry();
    resize(size().boundedTo(area.size() - (frameGeometry().size() - geometry().size())));
    const QRect frame = frameGeometry();
    QPoint topLeft = area.center() - frame.center() + frame.topLeft();
    topLeft.setX(std::max(topLeft.x(), area.left()));
    topLeft.setY(std::max(topLeft.y(), area.top()));
    move(topLeft);
}

// The notice is blue, as designed, where blue reads on the window's colour; a
// dark palette gets a lighter blue.
void Tf::UpdateNoticeColour()
{
    QPalette notice = StaticText1->palette();
    notice.setColor(QPalette::WindowText, ReadableOn(QColor(0, 0, 255), palette().color(QPalette::Window)));
    StaticText1->setPalette(notice);
}

void Tf::changeEvent(QEvent* AEvent)
{
    QWidget::changeEvent(AEvent);
    if (AEvent->type() == QEvent::PaletteChange)
        UpdateNoticeColour();
}

void Tf::moveEvent(QMoveEvent* AEvent)
{
    QWidget::moveEvent(AEvent);
    if (FActivated)
        ScheduleSave();
}

void Tf::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    if (FActivated)
        ScheduleSave();
}

void Tf::closeEvent(QCloseEvent* AEvent)
{
    FSaveTimer.stop();
    SaveSettings();
    Model.Close();
    AEvent->accept();
}

bool Tf::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == ClientArea && AEvent->type() == QEvent::Resize)
        PlaceAnchoredControls();
    if (ClickOnEnter(AWatched, AEvent))
        return true;
    return QWidget::eventFilter(AWatched, AEvent);
}

// Bottom-anchored controls keep their distance from the bottom edge; the footer
// spans the full width; the placeholder follows all four edges, and the board
// grows into it. The controls under the board keep their distance from its
// bottom, and what width the board leaves in its place goes to the log: the
// board and the controls under it move right by as much.
void Tf::PlaceAnchoredControls()
{
    const QSize growth = ClientArea->size() - QSize(DesignWidth, DesignHeight);
    const QSize boardGrowth =
        BoardView->ExtentFor(BoardPlace.adjusted(0, 0, growth.width(), growth.height())) - BoardView->DesignedExtent();
    const int spare = std::max(0, growth.width() - boardGrowth.width());
    PlaceControls(growth, spare, boardGrowth.height());
    BoardView->SetPlace(Panel1->geometry(), spare);
}

void Tf::SpeedbarChange()
{
    Model.SpeedPosition = Speedbar->value();
    Model.SetDelay(Speedbar->maximum() - Speedbar->value());
    UpdateSpeedTip();
}

void Tf::UpdateSpeedTip()
{
    Speedbar->setToolTip(QStringLiteral("Pause per move: %1 ms").arg(Speedbar->maximum() - Speedbar->value()));
}

// As in a radio group: only the checked item is a Tab stop, the arrow keys
// move between the items and check the one they reach.
void Tf::UpdateBudgetTabStop()
{
    for (QRadioButton* item : RadioItems)
        item->setFocusPolicy(item->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void Tf::StopBtnClick()
{
    Model.StopCurrent();
}

void Tf::stopallBtnClick()
{
    Model.StopAll();
}

void Tf::RadioGroup1Click()
{
    Commands->TakeBudget();
}

void Tf::ShowMessageBox(const QString& AText)
{
    QMessageBox box(this);
    box.setWindowTitle(QStringLiteral("Quorvane"));
    box.setTextFormat(Qt::PlainText);
    box.setText(QString(AText).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    // Building the box takes a moment; a close request that came meanwhile
    // still ends the program instead of the box.
    QCoreApplication::processEvents();
    if (Model.IsClosing())
        return;
    box.exec();
}

// Disabling the command buttons moves the focus on; it comes back afterwards to
// the control that had it, so that the next key goes where the user left it.
void Tf::RunningChanged(bool ARunning)
{
    if (ARunning) {
        BoardView->SetClosedPath(false);
        FUserSpeed = Speedbar->value();
        FFocused = focusWidget();
        UpdateCommandControls();
        return;
    }
    UpdateCommandControls();
    if (FFocused && FFocused->isVisible() && FFocused->isEnabled())
        FFocused->setFocus(Qt::OtherFocusReason);
}

// Only a board of even columns and rows has quadrants. The row of the stop
// buttons holds "Count tours" and "Find all on board" while no command runs.
void Tf::UpdateCommandControls()
{
    const bool running = Model.IsRunning();
    const bool quarters = HasQuadrants(Model.Board.Columns, Model.Board.Rows);
    Find1Btn->setEnabled(!running);
    ClosedBox->setEnabled(!running);
    FindAllBtn->setEnabled(!running && quarters);
    FindBoardBtn->setEnabled(!running);
    FindBoardBtn->setVisible(!running);
    StringGrid1->setEnabled(quarters);
    BoardSizeEdt->setEnabled(!running);
    Answers->Update();
}

void Tf::UpdateBoardTexts()
{
    setWindowTitle(WindowCaption(Model.Board.Columns, Model.Board.Rows));
    StaticText1->setText(WindowNotice(Model.Board.Columns, Model.Board.Rows));
}

void Tf::BoardSizeChange(int AValue)
{
    const TTourShape shape = TBoardSizeBox::ShapeOf(AValue);
    if (Model.IsRunning() || shape == TTourShape{Model.Board.Columns, Model.Board.Rows}) {
        BoardSizeEdt->SetShape(Model.Board.Columns, Model.Board.Rows);
        return;
    }
    Model.ResizeBoard(shape.Columns, shape.Rows);
    // The transposed board the view may have shown went with the old board.
    BoardView->ShowBoard(Model.ShownBoard());
    BoardView->SetClosedPath(false);
    Model.TourHost().SetGamelevel(GamelevelText);
    Model.TourHost().SetMoveslbl(MoveslblText);
    Model.Flush();
    BoardView->BoardResized();
    FitSquareBoxes();
    PlaceAnchoredControls();
    UpdateBoardTexts();
    UpdateCommandControls();
    // Squares that the new board has no tour between give way to its own pair.
    if (!PairFitsBoard(StartEdt->text(), EndEdt->text(), shape.Columns, shape.Rows, true)) {
        StartEdt->setText(DefaultStart(shape.Columns, shape.Rows));
        EndEdt->setText(DefaultEnd(shape.Columns, shape.Rows));
    }
}

void Tf::Find1BtnClick()
{
    Commands->FindSingleTour();
}

void Tf::FindAllBtnClick()
{
    const int columns = Model.Board.Columns;
    const int rows = Model.Board.Rows;
    if (!HasQuadrants(columns, rows))
        return;
    const QTableWidgetItem* picked = StringGrid1->currentItem();
    const QString text = picked ? picked->text() : QString();
    const int quadrant = !text.isEmpty() && text[0] >= QLatin1Char('1') && text[0] <= QLatin1Char('4')
                             ? text[0].unicode() - '0'
                             : 1;
    Commands->RunBatch(QuadrantPairs(columns, rows, quadrant), TSummaryKind::Quadrant, quadrant);
}

void Tf::FindBoardBtnClick()
{
    Commands->RunBatch(BoardPairs(Model.Board.Columns, Model.Board.Rows), TSummaryKind::Board, 0);
}
