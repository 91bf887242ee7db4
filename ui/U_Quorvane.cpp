#include "U_Quorvane.h"

#include "answer_controls.h"
#include "board_controls.h"
#include "button_keys.h"
#include "board_view.h"
#include "cell_input.h"
#include "command_runner.h"
#include "main_menu.h"
#include "results_actions.h"
#include "utf8_text.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTableWidget>
#include <QValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int DesignWidth = 1016;  // client area as laid out
constexpr int DesignHeight = 673;
constexpr int PumpInterval = 50;   // ms between pumps of a search at full speed

const char* const MoveslblText = "Total moves tried: ";
const char* const GamelevelText = "Curent tour being tested";

const char* const Introduction[] = {
    "A Knight's Tour Investigation;",
    "",
    "Does a path exist from every cell to every cell of the opposite ",
    "color on an 8x8 chess board?",
    "",
    "By symmetry, only start positions in the first quadrant need to be ",
    "checked.  Board rotations could move that quadrant to cover ",
    "every other cell.   There are 32 potential end points for each of ",
    "the 16 squares in the 1st quadrant or 512 altogether.  You can ",
    "select any quadrant to search for its  512 tours.",
    "",
    "From the \"All in Quadrant\" panel, select a quadrant (1,2,3, or 4), then ",
    "click the \"Find all in quadrant\" button to see a summary of results ",
    "displayed here.   Any specific tour may be genrated from the ",
    "\"Single tour\" panel.",
    "",
    "Search uses the \"Warnsdorf algorithm\", cells with fewest availble ",
    "moves going forward are filled first.  If the search as specified fails, ",
    "searches in reversed, rotated, and rotated-reversed are tried.",
};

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

QLabel* MakeLabel(QWidget* AParent, const QString& AText, int ALeft, int ATop)
{
    auto* label = new QLabel(AText, AParent);
    label->move(ALeft, ATop);
    label->adjustSize();
    return label;
}

QPushButton* MakeButton(QWidget* AParent, const QString& AText, const QRect& AGeometry)
{
    auto* button = new QPushButton(AText, AParent);
    button->setGeometry(AGeometry);
    return button;
}

QGroupBox* MakeGroupBox(QWidget* AParent, const QString& ATitle, const QRect& AGeometry)
{
    auto* box = new QGroupBox(ATitle, AParent);
    box->setGeometry(AGeometry);
    return box;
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

// Gives the engine and the tour jobs what they need of the window. A search at
// full speed writes captions and log lines far faster than anyone can read them,
// so they are kept here and handed to the controls at the next pump (Flush), as
// the board's cells are; an animated step's progress line is shown at once.
class Tf::THost : public TBoardHost, public TTourHost {
public:
    explicit THost(Tf& AForm) : Form(AForm) {}

    void ProcessMessages() override { Form.ProcessMessages(); }
    void Sleep(int) override { Form.Pause(); }
    void ShowProgress(std::string_view AText) override
    {
        SetMoveslbl(AText);
        Flush();
        Form.Moveslbl->repaint();
    }
    void CellChanged(int ACol, int ARow) override { Form.BoardView->MarkCell(ACol, ARow); }
    void SquaresCleared() override { Form.BoardView->MarkAll(); }
    void BoardChanged() override { Form.BoardView->MarkAll(); }

    int SpeedbarMax() const override { return Form.Speedbar->maximum(); }
    int SpeedbarPosition() const override { return Form.Speedbar->value(); }
    bool ShowsCaptions() const override { return true; }
    void SetGamelevel(std::string_view AText) override { Gamelevel.Set(AText); }
    void SetMoveslbl(std::string_view AText) override { Moveslbl.Set(AText); }
    void ClearMemo() override
    {
        MemoText.clear();
        MemoCount = 0;
        Written.clear();
        Form.Memo1->clear();
    }
    void AppendMemo(std::string_view ALine) override
    {
        MemoText += ALine;
        MemoText += '\n';
        ++MemoCount;
    }
    // ALines log lines, each ended by a line break.
    void AppendMemoText(std::string_view AText, qsizetype ALines)
    {
        MemoText += AText;
        MemoCount += ALines;
    }
    void ShowMessage(std::string_view AText) override
    {
        Flush();
        Form.Message(FromUtf8(AText));
    }
    void BatchEnded() override
    {
        Flush();
        Form.Results->BatchEnded();
    }

    // Brings the controls up to date with everything written since the last call.
    void Flush()
    {
        if (Form.Runner)
            Form.Runner->ShowPending();
        Gamelevel.ApplyTo(Form.Gamelevel);
        Moveslbl.ApplyTo(Form.Moveslbl);
        FlushLog();
        if (!Form.Memo1->updatesEnabled())
            Form.Memo1->setUpdatesEnabled(true);
        Form.BoardView->FlushMarks();
    }
    // Hands the log lines written since the last call to the log.
    void FlushLog()
    {
        if (MemoCount > 0) {
            Form.Memo1->AppendLines(FromUtf8(std::string_view(MemoText).substr(0, MemoText.size() - 1)));
            Written += MemoText;
            MemoText.clear();
            MemoCount = 0;
            // The program's lines are no edit of the user's: Undo never takes them away.
            Form.Memo1->document()->clearUndoRedoStacks();
        }
    }
    qsizetype PendingLines() const { return MemoCount; }
    // Every line handed to the log since it was last cleared, each ended by a
    // line break.
    const std::string& WrittenLines() const { return Written; }

private:
    struct TCaption {
        QString Text;
        bool Changed = false;
        void Set(std::string_view AText)
        {
            Text = FromUtf8(AText);
            Changed = true;
        }
        void ApplyTo(QLabel* ALabel)
        {
            if (!Changed)
                return;
            ALabel->setText(Text);
            ALabel->adjustSize();
            Changed = false;
        }
    };

    Tf& Form;
    TCaption Gamelevel;
    TCaption Moveslbl;
    // The log lines not yet handed to the log, each ended by a line break.
    std::string MemoText;
    qsizetype MemoCount = 0;
    std::string Written;
};

Tf::Tf(int ASize)
    : FHost(std::make_unique<THost>(*this))
    , Board(ASize, FHost.get())
    , Jobs(Board, *FHost)
    , ShowMessage([this](const QString& AText) { ShowMessageBox(AText); })
{
    BuildLayout();
    FormCreate();
}

Tf::~Tf() = default;

TTourHost& Tf::TourHost()
{
    return *FHost;
}

void Tf::FlushHost()
{
    FHost->Flush();
}

QString Tf::WrittenLog() const
{
    const std::string& lines = FHost->WrittenLines();
    return FromUtf8(std::string_view(lines).substr(0, lines.empty() ? 0 : lines.size() - 1));
}

void Tf::AppendLog(std::string_view AText, qsizetype ALines)
{
    FHost->AppendMemoText(AText, ALines);
}

// The log is painted at the next Flush only: painting it for every handful of
// lines would cost more than handing them on.
void Tf::FlushLog(qsizetype AAtLeast)
{
    if (FHost->PendingLines() < AAtLeast)
        return;
    Memo1->setUpdatesEnabled(false);
    FHost->FlushLog();
}

void Tf::BuildLayout()
{
    // One face for every window, menu, box and dialog of the program.
    QFont face = QApplication::font();
    face.setFamilies({QString::fromLatin1(PictureFace)});
    QApplication::setFont(face);
    setWindowIcon(QIcon::fromTheme(QStringLiteral("quorvane"), QIcon(QStringLiteral(":/icons/quorvane.svg"))));
    setFont(WindowFont(11));

    // The menu bar takes its height above the laid-out client area.
    MenuBar = new QMenuBar(this);
    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    ClientArea->setMinimumSize(DesignWidth, DesignHeight);
    ClientArea->installEventFilter(this);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->setMenuBar(MenuBar);
    frame->addWidget(ClientArea);
    QWidget* const client = ClientArea;

    StaticText1 = new QLabel(client);
    QFont noticeFont = WindowFont(13);
    noticeFont.setBold(true);
    noticeFont.setUnderline(true);
    StaticText1->setFont(noticeFont);
    StaticText1->setAlignment(Qt::AlignCenter);
    StaticText1->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    StaticText1->setCursor(Qt::PointingHandCursor);

    Moveslbl = MakeLabel(client, QString::fromUtf8(MoveslblText), 480, 593);
    Gamelevel = MakeLabel(client, QString::fromUtf8(GamelevelText), 480, 616);

    SolvingPanel = new QFrame(client);
    SolvingPanel->setGeometry(24, 364, 353, 257);
    SolvingPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SolvingPanel->setLineWidth(1);

    Label1 = MakeLabel(SolvingPanel, QStringLiteral("Speed adjustment"), 72, 16);
    Speedbar = new QSlider(Qt::Horizontal, SolvingPanel);
    Speedbar->setGeometry(67, 28, 230, 37);
    Speedbar->setRange(0, 1000);
    Speedbar->setValue(500);
    Speedbar->setTickInterval(1);
    Speedbar->setTickPosition(QSlider::TicksBelow);
    UpdateSpeedTip();
    StopBtn = MakeButton(SolvingPanel, QStringLiteral("Stop current"), {116, 208, 77, 25});
    StopBtn->hide();
    stopallBtn = MakeButton(SolvingPanel, QStringLiteral("Stop all"), {208, 208, 89, 25});
    stopallBtn->hide();

    GroupBox1 = MakeGroupBox(SolvingPanel, QStringLiteral("Single tour"), {16, 64, 145, 121});
    Label2 = MakeLabel(GroupBox1, QStringLiteral("Start cell"), 27, 20);
    Label4 = MakeLabel(GroupBox1, QStringLiteral("End cell"), 27, 52);
    for (QLabel* label : {Label2, Label4}) {
        label->setFont(WindowFont(13));
        label->adjustSize();
    }
    auto* upperCase = new TUpperCaseValidator(this);
    StartEdt = new QLineEdit(QStringLiteral("A1"), GroupBox1);
    StartEdt->setGeometry(88, 18, 25, 21);
    EndEdt = new QLineEdit(QStringLiteral("H7"), GroupBox1);
    EndEdt->setGeometry(88, 50, 25, 21);
    for (QLineEdit* edit : {StartEdt, EndEdt}) {
        edit->setValidator(upperCase);
        edit->setTextMargins(0, 0, 0, 0);
    }
    Find1Btn = MakeButton(GroupBox1, QStringLiteral("Find 1 tour"), {32, 88, 75, 25});

    GroupBox2 = MakeGroupBox(SolvingPanel, QStringLiteral("All in Quadrant"), {176, 64, 145, 121});
    StringGrid1 = new QTableWidget(2, 2, GroupBox2);
    StringGrid1->setGeometry(64, 24, 53, 53);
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
    FindAllBtn = MakeButton(GroupBox2, QStringLiteral("Find all in quadrant"), {16, 88, 113, 25});
    // The whole board under "Find all in quadrant", on the row the stop buttons
    // take while a command runs ("Count tours" shares it on the left).
    FindBoardBtn = MakeButton(SolvingPanel, QStringLiteral("Find all on board"), {192, 208, 113, 25});
    FindBoardBtn->setToolTip(QStringLiteral("Every start square against every end square of the board"));

    Memo1 = new TLogEdit(client);
    Memo1->setGeometry(24, 16, 417, 337);
    Memo1->setFont(WindowFont(13));
    QPalette memoPalette = Memo1->palette();
    memoPalette.setColor(QPalette::Base, QColor(255, 255, 221));
    memoPalette.setColor(QPalette::Text, Qt::black);
    Memo1->setPalette(memoPalette);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setTabChangesFocus(true);
    QStringList lines;
    for (const char* line : Introduction)
        lines << QString::fromUtf8(line);
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));

    Panel1 = new QFrame(client);
    Panel1->setGeometry(480, 8, 513, 505);
    Panel1->hide();

    RadioGroup1 = MakeGroupBox(client, QStringLiteral("Max moves  before counting a tour as unsolvable"),
                               {480, 528, 265, 57});
    // Widen the box if its caption runs wider than the layout's box, so that
    // the whole caption shows.
    const int titleWidth = RadioGroup1->fontMetrics().horizontalAdvance(RadioGroup1->title()) + 16;
    RadioGroup1->resize(std::max(RadioGroup1->width(), titleWidth), RadioGroup1->height());
    for (int i = 0; i < 3; ++i) {
        RadioItems[i] = new QRadioButton(QString::number(BudgetItems[i]), RadioGroup1);
        RadioItems[i]->setGeometry(8 + i * 83, 24, 80, 20);
    }
    RadioItems[0]->setChecked(true);
    UpdateBudgetTabStop();

    // The board size beside the budget choice, level with its items.
    const int sizeLeft = RadioGroup1->geometry().right() + 1 + 16;
    BoardLbl = MakeLabel(client, QStringLiteral("Board"), sizeLeft, 556);
    BoardSizeEdt = new TBoardSizeBox(client);
    BoardSizeEdt->setValue(Board.BoardSize);
    BoardSizeEdt->setGeometry(BoardLbl->geometry().right() + 1 + 6, 552, 72, 22);
    BoardLbl->setBuddy(BoardSizeEdt);
    BoardSizeEdt->setToolTip(QStringLiteral("The board, 5 x 5 to 16 x 16; a new board starts with an empty log"));
    UpdateBoardTexts();

    const std::pair<QWidget*, const char*> names[] = {
        {StaticText1, "StaticText1"}, {Moveslbl, "Moveslbl"},     {Gamelevel, "Gamelevel"},
        {SolvingPanel, "SolvingPanel"}, {Label1, "Label1"},       {Speedbar, "Speedbar"},
        {StopBtn, "StopBtn"},         {stopallBtn, "stopallBtn"}, {Memo1, "Memo1"},
        {Panel1, "Panel1"},           {RadioGroup1, "RadioGroup1"}, {GroupBox1, "GroupBox1"},
        {Label2, "Label2"},           {StartEdt, "StartEdt"},     {Label4, "Label4"},
        {EndEdt, "EndEdt"},           {Find1Btn, "Find1Btn"},     {GroupBox2, "GroupBox2"},
        {StringGrid1, "StringGrid1"}, {FindAllBtn, "FindAllBtn"},
        {BoardLbl, "BoardLbl"},       {BoardSizeEdt, "BoardSizeEdt"}, {FindBoardBtn, "FindBoardBtn"},
    };
    for (const auto& [control, name] : names)
        control->setObjectName(QLatin1String(name));

    // Tab order, parent by parent; the board comes after the budget choice.
    setTabOrder(Speedbar, StopBtn);
    setTabOrder(StopBtn, stopallBtn);
    setTabOrder(stopallBtn, StartEdt);
    setTabOrder(StartEdt, EndEdt);
    setTabOrder(EndEdt, Find1Btn);
    setTabOrder(Find1Btn, StringGrid1);
    setTabOrder(StringGrid1, FindAllBtn);
    setTabOrder(FindAllBtn, FindBoardBtn);
    setTabOrder(FindBoardBtn, Memo1);
    setTabOrder(Memo1, RadioItems[0]);
    setTabOrder(RadioItems[0], RadioItems[1]);
    setTabOrder(RadioItems[1], RadioItems[2]);
    setTabOrder(RadioItems[2], BoardSizeEdt);

    // Enter or Return clicks a focused button and, in an edit box, finds one tour.
    for (QPushButton* button : {StopBtn, stopallBtn, Find1Btn, FindAllBtn, FindBoardBtn})
        button->installEventFilter(this);
    // Escape stops everything while a command runs.
    auto* stopAll = new QAction(this);
    stopAll->setShortcut(QKeySequence(Qt::Key_Escape));
    stopAll->setShortcutContext(Qt::WindowShortcut);
    addAction(stopAll);
    connect(stopAll, &QAction::triggered, this, [this] {
        if (FRunning)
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
}

void Tf::FormCreate()
{
    BoardView = new TBoardView(Board, Panel1->geometry(), ClientArea);
    BoardView->setObjectName(QStringLiteral("Board"));
    setTabOrder(BoardSizeEdt, BoardView);
    Jobs.ResetBoard(0, false);
    SolvingPanel->raise();
    UpdateCommandControls();
    PlaceAnchoredControls();
    FWake.setSingleShot(true);
    Results = std::make_unique<TResultsActions>(*this);
    Menu = std::make_unique<TMainMenu>(*this);
    Runner = std::make_unique<TCommandRunner>(*this);
    Answers = std::make_unique<TAnswerControls>(*this);
    resize(DesignWidth, DesignHeight + MenuBar->sizeHint().height());
    LoadSettings();
}

// What no stored setting changes stays as laid out; the speed is set when the
// window is first shown, as the activation sets it.
void Tf::LoadSettings()
{
    // Squares stored for another board than the one started (quorvane --size)
    // are not taken; squares that are not on this board give way to its own pair.
    if (Settings.Int(TSetting::BoardSize) == Board.BoardSize) {
        StartEdt->setText(Settings.String(TSetting::StartSquare));
        EndEdt->setText(Settings.String(TSetting::EndSquare));
    }
    if (!PairFitsBoard(StartEdt->text(), EndEdt->text(), Board.BoardSize, false)) {
        StartEdt->setText(DefaultStart(Board.BoardSize));
        EndEdt->setText(DefaultEnd(Board.BoardSize));
    }
    for (QRadioButton* item : RadioItems)
        if (item->text().toInt() == Settings.Int(TSetting::Budget))
            item->setChecked(true);
    Results->ShowPathAction->setChecked(Settings.Bool(TSetting::ShowPath));
}

void Tf::SaveSettings()
{
    for (QRadioButton* item : RadioItems)
        if (item->isChecked())
            Settings.SetValue(TSetting::Budget, item->text().toInt());
    Settings.SetValue(TSetting::BoardSize, Board.BoardSize);
    Settings.SetValue(TSetting::StartSquare, StartEdt->text());
    Settings.SetValue(TSetting::EndSquare, EndEdt->text());
    // A batch runs with the slider at its maximum: the speed kept is the user's.
    Settings.SetValue(TSetting::Speed, FRunning ? FUserSpeed : Speedbar->value());
    Settings.SetValue(TSetting::ShowPath, Results->ShowPathAction->isChecked());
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

// Centred on the screen; a window larger than the screen's free area keeps its
// top-left corner, and so its title bar, on the screen.
void Tf::PlaceOnScreen()
{
    const QScreen* display = screen();
    if (!display)
        return;
    const QRect area = display->availableGeometry();
    const QRect frame = frameGeometry();
    QPoint topLeft = area.center() - frame.center() + frame.topLeft();
    topLeft.setX(std::max(topLeft.x(), area.left()));
    topLeft.setY(std::max(topLeft.y(), area.top()));
    move(topLeft);
}

void Tf::closeEvent(QCloseEvent* AEvent)
{
    SaveSettings();
    Board.Tag = 2;
    FClosing = true;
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
// grows into it. So that the grown board covers nothing, the controls under it
// keep their distance from the bottom too, and the log grows to the panel.
void Tf::PlaceAnchoredControls()
{
    const int width = ClientArea->width();
    const int height = ClientArea->height();
    const int grownWidth = width - DesignWidth;
    const int grownHeight = height - DesignHeight;
    StaticText1->setGeometry(0, height - 20, width, 20);
    SolvingPanel->move(24, 364 + grownHeight);
    Moveslbl->move(480, 593 + grownHeight);
    Gamelevel->move(480, 616 + grownHeight);
    RadioGroup1->move(480, 528 + grownHeight);
    BoardLbl->move(BoardLbl->x(), 556 + grownHeight);
    BoardSizeEdt->move(BoardSizeEdt->x(), 552 + grownHeight);
    Memo1->resize(417, 337 + grownHeight);
    Panel1->resize(513 + grownWidth, 505 + grownHeight);
    BoardView->SetPlace(Panel1->geometry());
}

void Tf::SpeedbarChange()
{
    Board.Delay = Speedbar->maximum() - Speedbar->value();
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
    Board.Tag = 1;
}

void Tf::stopallBtnClick()
{
    Board.Tag = 2;
}

void Tf::RadioGroup1Click()
{
    for (QRadioButton* item : RadioItems)
        if (item->isChecked())
            Board.MaxMoves = item->text().toInt();
}

// Everything written so far reaches the screen before the box, and a close
// request still waiting is handled now: once a modal box is open, Qt drops a
// close request for the window under it.
void Tf::Message(const QString& AText)
{
    FHost->Flush();
    QCoreApplication::processEvents();
    if (!FClosing)
        ShowMessage(AText);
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
    if (FClosing)
        return;
    box.exec();
}

bool Tf::ParseCell(const QString& S, int& Col, int& Row)
{
    const QByteArray text = S.toUtf8();
    std::string message;
    if (::ParseCell(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), Board.BoardSize, Col, Row,
                    message))
        return true;
    Message(FromUtf8(message));
    return false;
}

// Disabling the command buttons moves the focus on; it comes back afterwards to
// the control that had it, so that the next key goes where the user left it.
// What a command writes to the log keeps no undo steps: undo takes back the
// user's own edits only, and a long batch's log is laid out much faster.
void Tf::RunCommand(const std::function<void()>& ACommand)
{
    if (FRunning)
        return;
    FRunning = true;
    Results->KeepLastBatch();
    FUserSpeed = Speedbar->value();
    Memo1->setUndoRedoEnabled(false);
    const QPointer<QWidget> focused = focusWidget();
    UpdateCommandControls();
    FSincePump.invalidate();
    ACommand();
    FHost->Flush();
    Memo1->setUndoRedoEnabled(true);
    FRunning = false;
    UpdateCommandControls();
    if (focused && focused->isVisible() && focused->isEnabled())
        focused->setFocus(Qt::OtherFocusReason);
}

// An odd board has no quadrants. The row of the stop buttons holds "Count
// tours" and "Find all on board" while no command runs.
void Tf::UpdateCommandControls()
{
    const bool quarters = Board.BoardSize % 2 == 0;
    Find1Btn->setEnabled(!FRunning);
    FindAllBtn->setEnabled(!FRunning && quarters);
    FindBoardBtn->setEnabled(!FRunning);
    FindBoardBtn->setVisible(!FRunning);
    StringGrid1->setEnabled(quarters);
    BoardSizeEdt->setEnabled(!FRunning);
    if (Answers)
        Answers->Update();
}

void Tf::UpdateBoardTexts()
{
    setWindowTitle(WindowCaption(Board.BoardSize));
    StaticText1->setText(WindowNotice(Board.BoardSize));
}

void Tf::BoardSizeChange(int ASize)
{
    if (FRunning || ASize == Board.BoardSize) {
        BoardSizeEdt->setValue(Board.BoardSize);
        return;
    }
    const int maxMoves = Board.MaxMoves;
    Board = TBoard(ASize, FHost.get());
    Board.MaxMoves = maxMoves;
    Results->KeepLastBatch();
    Jobs.Records.clear();
    Jobs.ResetBoard(0, false);
    FHost->ClearMemo();
    FHost->SetGamelevel(GamelevelText);
    FHost->SetMoveslbl(MoveslblText);
    FHost->Flush();
    BoardView->BoardResized();
    UpdateBoardTexts();
    UpdateCommandControls();
    // Squares that the new board has no tour between give way to its own pair.
    if (!PairFitsBoard(StartEdt->text(), EndEdt->text(), ASize, true)) {
        StartEdt->setText(DefaultStart(ASize));
        EndEdt->setText(DefaultEnd(ASize));
    }
}

void Tf::Find1BtnClick()
{
    RunCommand([this] {
        int startCol = 0, startRow = 0, endCol = 0, endRow = 0;
        if (!ParseCell(StartEdt->text(), startCol, startRow) || !ParseCell(EndEdt->text(), endCol, endRow))
            return;
        StopBtn->show();
        stopallBtn->show();
        if (!Jobs.FindSingleTour(startCol, startRow, endCol, endRow)) {
            // A same-colour pair was not searched at all: say why instead of
            // naming a budget that no move was tried against. A stopped search
            // says so instead of reading as a failure.
            const TPairRecord& record = Jobs.Records.back();
            std::string message;
            if (record.Outcome == TOutcome::SameColour)
                message = SameColourMessage(Board.BoardSize, startCol, startRow, endCol, endRow);
            else if (Board.Tag != 0)
                message = StoppedMessage(record.Start, record.End, record.TotalTries);
            else if (Answers->Proving())
                message = Runner->ProveSingleTour();
            else
                message = NoTourMessage(Board.MaxMoves);
            if (!message.empty())
                Message(FromUtf8(message));
        }
        StopBtn->hide();
        stopallBtn->hide();
    });
}

void Tf::FindAllBtnClick()
{
    if (Board.BoardSize % 2 != 0)
        return;
    const QTableWidgetItem* picked = StringGrid1->currentItem();
    const QString text = picked ? picked->text() : QString();
    const int quadrant = !text.isEmpty() && text[0] >= QLatin1Char('1') && text[0] <= QLatin1Char('4')
                             ? text[0].unicode() - '0'
                             : 1;
    RunBatch(QuadrantPairs(Board.BoardSize, quadrant), TSummaryKind::Quadrant, quadrant);
}

void Tf::FindBoardBtnClick()
{
    RunBatch(BoardPairs(Board.BoardSize), TSummaryKind::Board, 0);
}

void Tf::RunBatch(const std::vector<TPair>& APairs, TSummaryKind AKind, int AQuadrant)
{
    RunCommand([&] {
        RadioGroup1Click();
        Batch = {Board.BoardSize, AQuadrant, Board.MaxMoves};
        Speedbar->setValue(Speedbar->maximum());
        StopBtn->show();
        stopallBtn->show();
        Runner->RunBatch(APairs, AKind, Answers->Proving());
        FHost->Flush();
        Results->BatchLogged();
        StopBtn->hide();
        stopallBtn->hide();
        Speedbar->setValue(900);
    });
}

// A search at full speed asks for a pump at the start of every attempt and every
// 4096 tries; those are let through at most every PumpInterval ms, which keeps
// the window live while painting costs little next to the search. An animated
// step always pumps.
void Tf::ProcessMessages()
{
    if (OnPump)
        OnPump();
    if (Board.Delay == 0 && FSincePump.isValid() && FSincePump.elapsed() < PumpInterval)
        return;
    FHost->Flush();
    QCoreApplication::processEvents();
    FSincePump.start();
}

// The pause of an animated step: events keep running, and a stop request or a
// shorter delay set meanwhile ends it at once.
void Tf::Pause()
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const qint64 remaining = Board.Delay - clock.elapsed();
        if (Board.Tag != 0 || remaining <= 0)
            return;
        FWake.start(static_cast<int>(remaining));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}
