// The settings that last between runs, kept in a temporary folder: the round
// trip through a restart, the defaults without a file and with a corrupt one,
// values that cannot be trusted, the names and folder a save proposes, and
// --reset-settings.
#include "U_Quorvane.h"
#include "window_fixture.h"
#include "board_controls.h"
#include "board_view.h"
#include "results_actions.h"
#include "results_map_window.h"
#include "settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDataStream>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

// Checks the settings from three sides: windows opened inside the test process, a settings reader
// queried directly, and the real program run as a child process. The in-process tests put values
// in the store or work the controls, drop the window, and compare what a second window or the file
// then shows. The child-process tests point the program at a temporary folder through its
// environment and judge it by the file and its error output. The tests share the organisation and
// application names, which have to be set after the reference window was taken and before a test
// touches the store.
Q_DECLARE_METATYPE(TSetting)

namespace {

// What a window shows of the settings once it is up.
struct TStartState {
    // Slider position, not the pause itself: the pause is 1000 minus this, so 900 stands for a
    // delay of 100.
    int Speed;
    int Budget;
    QString Start;
    QString End;
    bool ShowPath;
    bool Closed;
    QRect Geometry;
    // Compares the fields in full, the geometry included, so a window that comes back one pixel
    // off fails the test.
    friend bool operator==(const TStartState&, const TStartState&) = default;
};

// QCOMPARE finds this overload through the argument's namespace and prints its text when two
// states differ. It frees the text with delete[], which is why it has to come from qstrdup. A
// field added to TStartState needs a place here too, or a mismatch in it prints two equal lines.
char* toString(const TStartState& AState)
{
    return qstrdup(QStringLiteral("speed %1, budget %2, %3 to %4, path %5, closed %6, at %7,%8 %9 x %10")
                       .arg(AState.Speed)
                       .arg(AState.Budget)
                       .arg(AState.Start, AState.End)
                       .arg(AState.ShowPath)
                       .arg(AState.Closed)
                       .arg(AState.Geometry.x())
                       .arg(AState.Geometry.y())
                       .arg(AState.Geometry.width())
                       .arg(AState.Geometry.height())
                       .toUtf8());
}

// Reads the controls for most fields but the budget from the model, so equal states also mean that
// the chosen budget reached the search.
TStartState StateOf(const Tf& AForm)
{
    return {AForm.Speedbar->value(), AForm.Model.Board.MaxMoves, AForm.StartEdt->text(), AForm.EndEdt->text(),
            AForm.BoardView->ShowPath(), AForm.ClosedBox->isChecked(), AForm.geometry()};
}

// Makes the folder first, because a fresh temporary folder has no subfolder for the settings yet.
// A failed QVERIFY leaves this helper but not the test that called it. The bytes are on disk once
// the file object goes out of scope on return.
void WriteFile(const QString& AFile, const QByteArray& ABytes)
{
    QDir().mkpath(QFileInfo(AFile).absolutePath());
    QFile file(AFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ABytes);
}

// The value of "section/key" as the file on disk holds it, read past QSettings,
// whose objects in one process share what was set but maybe not yet written.
QString OnDisk(const QString& AFile, const QString& AKey)
{
    // Opened anew on each call, so a polling caller sees the latest write. A missing file and a
    // missing key both give a null string, which QCOMPARE treats as equal to an empty one; the
    // tests use that to check that a key is absent.
    QFile file(AFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString section;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // For "search/speed", the line "[search]" sets the section, then "speed=250" matches and
        // gives "250". The equals sign is part of the match, so that a key which merely begins
        // with the same letters is not taken.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))
            section = line.mid(1, line.size() - 2);
        else if (line.startsWith(AKey.section(QLatin1Char('/'), 1) + QLatin1Char('='))
                 && section == AKey.section(QLatin1Char('/'), 0, 0))
            return line.section(QLatin1Char('='), 1);
    }
    return {};
}

// A window geometry as saveGeometry writes it, with its frame and its normal
// place replaced by ARect.
QByteArray GeometryWith(const QRect& ARect)
{
    // A real geometry is the starting point, so that the parts after the two rectangles stay well
    // formed and the rectangles alone decide whether the value is accepted.
    QWidget probe;
    probe.setGeometry(100, 100, 400, 300);
    QByteArray bytes = probe.saveGeometry();
    // Opening a byte array for writing does not empty it, so the stream overwrites in place and
    // the bytes that follow are kept.
    QDataStream patch(&bytes, QIODevice::WriteOnly);
    // The magic number takes 4 bytes and the two version parts 2 each, 8 in all. Each rectangle is
    // then four 32-bit numbers, so the next line replaces bytes 8 to 39.
    patch.device()->seek(8);  // past the magic number and the version
    patch << ARect << ARect;
    return bytes;
}

// The real program on the settings of ADir, on a screen of its own.
void StartProgram(QProcess& AProgram, const QString& ADir, const QStringList& AArguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both variables lead to the temporary folder, so the child does not read or change the
    // settings of the user who runs the tests.
    environment.insert(QStringLiteral("HOME"), ADir);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), ADir);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    AProgram.setProcessEnvironment(environment);
    AProgram.start(QStringLiteral(QUORVANE_GUI), AArguments);
    // As in WriteFile, a failure here ends the helper alone; the caller goes on and fails at its
    // own checks.
    QVERIFY(AProgram.waitForStarted(10000));
}

}  // namespace

// QtTest calls initTestCase once, then init and cleanup around each test and each row of its data,
// so rows do not see each other's settings.
class TSettingsTest : public QObject, public TWindowFixture {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> Dir;
    TStartState Fresh{};  // a window that keeps no settings

    // Asks a default-constructed QSettings, so the answer depends on the names set in initTestCase
    // and on the path set by the latest init. It must not be kept from one test to the next.
    QString SettingsFile() const { return QSettings().fileName(); }

private slots:
    // The order matters: the window is opened and measured while the names are still unset. Set
    // earlier, they would let stored settings into Fresh, and the comparisons against it would
    // prove nothing.
    void initTestCase()
    {
        // A host without an organisation keeps no settings: the window as it
        // always started.
        Open();
        Fresh = StateOf(*F);
        F.reset();
        QCOMPARE(Fresh.Speed, 900);
        QVERIFY(!Fresh.Closed);
        QApplication::setOrganizationName(QStringLiteral("Quorvane"));
        QApplication::setApplicationName(QStringLiteral("quorvane"));
    }
    void init()
    {
        // The path applies to QSettings objects made after the call, so it has to be set before a
        // test opens a window or a store.
        Dir = std::make_unique<QTemporaryDir>();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Dir->path());
        Boxes.clear();
        Answer.clear();
    }
    void cleanup()
    {
        // The window goes before its folder, so that no window is left whose settings path points
        // to a removed place. This runs after a failed test as well.
        F.reset();
        Dir.reset();
    }

    void defaultsWithoutTrustedSettings_data()
    {
        QTest::addColumn<QByteArray>("file");
        // A null array stands for no file and the empty string on the next row for a file of
        // length 0; the test tells them apart with isNull.
        QTest::newRow("no settings file") << QByteArray();
        QTest::newRow("an empty file") << QByteArray("");
        QTest::newRow("a corrupt file") << QByteArray("[search\nbudget=1000\nspeed=10\n");
        // The length is given because the text starts with a zero byte, at which a plain string
        // would end: 4 junk bytes, 8 for the section, 1 line break and 11 for the budget make 24.
        QTest::newRow("binary junk") << QByteArray("\x00\xff\xfe\x01[search]\nbudget=1000", 24);
        // The doubled backslashes put the escapes into the file as text, for the settings reader
        // to decode.
        QTest::newRow("a variant of unknown type") << QByteArray("[search]\nbudget=@Variant(\\0\\0\\0\\x7f\\0\\0)\n");
    }
    void defaultsWithoutTrustedSettings()
    {
        QFETCH(QByteArray, file);
        if (!file.isNull())
            WriteFile(SettingsFile(), file);
        Open();
        QCOMPARE(StateOf(*F), Fresh);
        QVERIFY(F->RadioItems[0]->isChecked());
        // The slider stands at 900, so the delay is 1000 - 900 = 100.
        QCOMPARE(F->Model.Board.Delay, 100);
        // Closing writes a file that the next start trusts.
        F->RadioItems[2]->click();
        F->close();
        // The third button is the budget of 5000. Reading it back through a new TSettings shows
        // that the bad content did not stop the file from being used again.
        QCOMPARE(TSettings().Int(TSetting::Budget), 5000);
    }

    void untrustedValuesAreIgnored_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        // A column of this type works because TSetting is declared as a metatype at the top.
        QTest::addColumn<TSetting>("setting");
        QTest::newRow("budget not a number") << "search/budget" << QVariant("lots") << TSetting::Budget;
        QTest::newRow("budget not offered") << "search/budget" << QVariant(123) << TSetting::Budget;
        // Both entries would be valid budgets alone; it is the list that is refused.
        QTest::newRow("budget a list") << "search/budget" << QVariant(QStringList{"100", "1000"}) << TSetting::Budget;
        // One past each end of the slider: changesAreWrittenAtOnce_data has 0 and 1000 accepted,
        // so 1001 and -1 are the nearest values that must fail.
        QTest::newRow("speed too high") << "search/speed" << QVariant(1001) << TSetting::Speed;
        QTest::newRow("speed below 0") << "search/speed" << QVariant(-1) << TSetting::Speed;
        QTest::newRow("speed in words") << "search/speed" << QVariant("fast") << TSetting::Speed;
        QTest::newRow("start off the board") << "search/start" << QVariant("I1") << TSetting::StartSquare;
        QTest::newRow("start in lower case") << "search/start" << QVariant("a1") << TSetting::StartSquare;
        QTest::newRow("start empty") << "search/start" << QVariant("") << TSetting::StartSquare;
        QTest::newRow("end off the board") << "search/end" << QVariant("H9") << TSetting::EndSquare;
        QTest::newRow("path neither true nor false") << "board/showPath" << QVariant("yes") << TSetting::ShowPath;
        QTest::newRow("closed neither true nor false") << "search/closedTour" << QVariant("yes") << TSetting::ClosedTour;
        QTest::newRow("geometry of the wrong type") << "window/geometry" << QVariant("1,2,3,4") << TSetting::WindowGeometry;
        QTest::newRow("geometry that is none") << "window/geometry" << QVariant(QByteArray("\x01\xd9\xd0\xcb junk"))
                                               << TSetting::WindowGeometry;
        QTest::newRow("geometry of a frame 0 x 7fffffff")
            << "window/geometry" << QVariant(GeometryWith(QRect(0, 0, 0, 0x7fffffff))) << TSetting::WindowGeometry;
        QTest::newRow("geometry larger than the screen")
            << "window/geometry" << QVariant(GeometryWith(QRect(10, 30, 2500, 1000))) << TSetting::WindowGeometry;
        // Sides run from 3 to 16: the 3 x 16 board is kept in changesAreWrittenAtOnce_data, while
        // 2 and 17 are refused here for columns and rows alike.
        QTest::newRow("board too small") << "search/boardSize" << QVariant(2) << TSetting::BoardSize;
        QTest::newRow("rows too many") << "search/boardRows" << QVariant(17) << TSetting::BoardRows;
        QTest::newRow("rows too few") << "search/boardRows" << QVariant(2) << TSetting::BoardRows;
        QTest::newRow("board too large") << "search/boardSize" << QVariant(17) << TSetting::BoardSize;
        QTest::newRow("folder that is gone") << "files/lastFolder" << QVariant("/no/such/folder")
                                             << TSetting::LastFolder;
        QTest::newRow("folder not absolute") << "files/lastFolder" << QVariant(".") << TSetting::LastFolder;
    }
    void untrustedValuesAreIgnored()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(TSetting, setting);
        // Taken before the bad value is stored, so it is the true default and not a result of the
        // reading under test.
        const QVariant fallback = TSettings().Value(setting);
        {
            // The inner scope destroys the store before anything reads, so the value has been
            // handed over by then.
            QSettings store;
            store.setValue(key, value);
        }
        // Shows that the value did reach the store. Without this, the next check would also pass
        // for a key that was never written.
        QCOMPARE(QSettings().value(key).isValid(), true);
        QVERIFY(!TSettings().IsStored(setting));
        QCOMPARE(TSettings().Value(setting), fallback);
        Open();
        QCOMPARE(StateOf(*F), Fresh);
    }

    // The squares are read against the board size stored with them.
    void squaresFollowTheStoredBoardSize()
    {
        {
            QSettings store;
            store.setValue(QStringLiteral("search/boardSize"), 6);
            store.setValue(QStringLiteral("search/start"), QStringLiteral("B2"));
            // H is the eighth column and 7 the seventh row, so H7 fits 8 x 8 but not the 6 x 6
            // stored above.
            store.setValue(QStringLiteral("search/end"), QStringLiteral("H7"));
        }
        const TSettings settings;
        QCOMPARE(settings.Int(TSetting::BoardSize), 6);
        QVERIFY(settings.BoardShape() == (TTourShape{6, 6}));
        QCOMPARE(settings.String(TSetting::StartSquare), QStringLiteral("B2"));
        // This is the check that shows the refusal: the text read back below is H7 as well, so by
        // itself it could not tell a default from the stored square.
        QVERIFY(!settings.IsStored(TSetting::EndSquare));
        QCOMPARE(settings.String(TSetting::EndSquare), QStringLiteral("H7"));
    }

    // Rows stored beside the columns make the board a rectangle, whose squares
    // are read against both.
    void squaresFollowTheStoredRectangle()
    {
        {
            QSettings store;
            store.setValue(QStringLiteral("search/boardSize"), 9);
            store.setValue(QStringLiteral("search/boardRows"), 6);
            // I6 is the far corner of 9 columns by 6 rows, valid only if the width is taken from
            // the columns. F7 is one row too far, yet would pass on a 9 x 9 board, so its refusal
            // shows that the rows are read too.
            store.setValue(QStringLiteral("search/start"), QStringLiteral("I6"));
            store.setValue(QStringLiteral("search/end"), QStringLiteral("F7"));
        }
        const TSettings settings;
        QVERIFY(settings.BoardShape() == (TTourShape{9, 6}));
        QCOMPARE(settings.String(TSetting::StartSquare), QStringLiteral("I6"));
        QVERIFY(!settings.IsStored(TSetting::EndSquare));
    }

    // Everything the user chose comes back at the next start.
    void roundTripThroughARestart()
    {
        Open();
        F->RadioItems[1]->click();
        F->StartEdt->setText(QStringLiteral("C3"));
        F->EndEdt->setText(QStringLiteral("F6"));
        F->Speedbar->setValue(250);
        F->Results->ShowPathAction->trigger();
        F->ClosedBox->click();
        // Grows the window from its present size instead of setting a fixed one, so the request
        // cannot fall below what the window already has.
        F->setGeometry(QRect(QPoint(30, 40), F->size() + QSize(60, 50)));
        F->Results->ResultsMapAction->trigger();
        TResultsMapWindow* map = F->Results->MapWindow();
        // The map has to be on screen before it is moved, so that showing it does not change the
        // place afterwards.
        QVERIFY(QTest::qWaitForWindowExposed(map));
        map->setGeometry(100, 120, 640, 520);
        // Read back rather than taken from the numbers above, so the test compares with the place
        // the window really got.
        const QRect mapPlace = map->geometry();
        map->close();
        // Taken before the close, as the state that the second window has to match, geometry
        // included.
        const TStartState chosen = StateOf(*F);
        QCOMPARE(chosen.Speed, 250);
        QVERIFY(chosen.Closed);
        F->close();
        F.reset();

        Open();
        QCOMPARE(StateOf(*F), chosen);
        QVERIFY(!F->EndEdt->isEnabled());  // a closed tour asks for no end square
        QVERIFY(F->RadioItems[1]->isChecked());
        QCOMPARE(F->Model.Board.MaxMoves, 1000);
        // 1000 - 250: the restored slider has to reach the model's delay, not just the control.
        QCOMPARE(F->Model.Board.Delay, 750);
        F->Results->ResultsMapAction->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(F->Results->MapWindow()));
        QCOMPARE(F->Results->MapWindow()->geometry(), mapPlace);
    }

    // A batch moves the slider to its end; the speed kept is the user's.
    void closingDuringABatchKeepsTheUsersSpeed()
    {
        Open();
        F->Speedbar->setValue(300);
        // The outer timer fires once exec runs. It queues the close first, because the click
        // returns only when the batch is over; the close then runs while the batch processes
        // events. Queued after the click, it would come too late to interrupt anything.
        QTimer::singleShot(0, qApp, [this] {
            QTimer::singleShot(0, qApp, [this] { F->close(); });
            QTest::mouseClick(F->FindAllBtn, Qt::LeftButton);
        });
        // exec returns here because the closed window ends the application; 0 is a normal quit.
        QCOMPARE(qApp->exec(), 0);
        QCOMPARE(TSettings().Int(TSetting::Speed), 300);
    }

    // Each change reaches the file a moment after it is made, without a quit,
    // and the next start takes it back: the extremes of every range included.
    void changesAreWrittenAtOnce_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("budget");
        // Each row differs from the starting speed of 900 and from the 8 x 8 board, so there is a
        // real change to write.
        QTest::newRow("slowest, smallest board") << 0 << MinBoardSide << MinBoardSide << 5000;
        QTest::newRow("fastest, largest board") << 1000 << MaxBoardSize << MaxBoardSize << 1000;
        QTest::newRow("a wide rectangle") << 500 << 9 << 6 << 5000;
        QTest::newRow("a tall rectangle") << 20 << 3 << 16 << 1000;
    }
    void changesAreWrittenAtOnce()
    {
        QFETCH(int, speed);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(int, budget);
        Open();
        F->Speedbar->setValue(speed);
        F->BoardSizeEdt->SetShape(columns, rows);
        // Finds the button by its number, so the row does not depend on the order of the buttons.
        for (QRadioButton* item : F->RadioItems)
            if (item->text().toInt() == budget)
                item->click();
        F->Results->ShowPathAction->trigger();
        // Read after the new shape is set, since these are the squares that belong to that board
        // and have to come back on it.
        const QString start = F->StartEdt->text();
        const QString end = F->EndEdt->text();
        // Polls while the event loop runs, which the delayed write needs. Once the speed is on
        // disk the checks below do not wait, so they rely on the other changes having been written
        // with it.
        QTRY_COMPARE(OnDisk(SettingsFile(), QStringLiteral("search/speed")), QString::number(speed));
        QCOMPARE(OnDisk(SettingsFile(), QStringLiteral("search/boardSize")), QString::number(columns));
        // A square stores no rows, as before there were rectangles.
        QCOMPARE(OnDisk(SettingsFile(), QStringLiteral("search/boardRows")),
                 columns == rows ? QString() : QString::number(rows));
        QCOMPARE(OnDisk(SettingsFile(), QStringLiteral("search/budget")), QString::number(budget));
        QCOMPARE(OnDisk(SettingsFile(), QStringLiteral("board/showPath")), QStringLiteral("true"));
        // B1 exists on each of the boards in the table. Changing to it and back tests two separate
        // writes of one key; if the second were lost, the file would keep B1 and the check of the
        // start square at the end would fail.
        F->StartEdt->setText(QStringLiteral("B1"));
        QTRY_COMPARE(OnDisk(SettingsFile(), QStringLiteral("search/start")), QStringLiteral("B1"));
        F->StartEdt->setText(start);
        QTRY_COMPARE(OnDisk(SettingsFile(), QStringLiteral("search/start")), start);
        // Gone without a close, as a killed program goes.
        F.reset();

        const TTourShape stored = TSettings().BoardShape();
        // The board is opened in the shape just read from the file, so the stored squares meet a
        // board they fit.
        OpenBoard(stored.Columns, stored.Rows);
        QCOMPARE(F->Model.Board.Columns, columns);
        QCOMPARE(F->Model.Board.Rows, rows);
        QCOMPARE(F->BoardSizeEdt->text(), QStringLiteral("%1 x %2").arg(columns).arg(rows));
        QCOMPARE(F->Speedbar->value(), speed);
        // At speed 20, for example, the delay has to be 980.
        QCOMPARE(F->Model.Board.Delay, 1000 - speed);
        QCOMPARE(F->Model.Board.MaxMoves, budget);
        QVERIFY(F->BoardView->ShowPath());
        QCOMPARE(F->StartEdt->text(), start);
        QCOMPARE(F->EndEdt->text(), end);
    }

    // The real program started on the board asked and killed after a change:
    // the change is in the file, and the file is whole.
    void aKilledProgramKeepsItsChange_data()
    {
        QTest::addColumn<bool>("hard");
        QTest::addColumn<QString>("size");     // --size
        QTest::addColumn<QString>("columns");  // as stored
        QTest::addColumn<QString>("rows");
        QTest::newRow("SIGTERM") << false << "12" << "12" << "";
        QTest::newRow("SIGKILL") << true << "12" << "12" << "";
        QTest::newRow("a rectangle, SIGTERM") << false << "9x6" << "9" << "6";
        // The capital X is on purpose: it has to separate the two sides just as the small one
        // does. An empty rows column, as in the first two rows, means that the key must be absent.
        QTest::newRow("a rectangle, SIGKILL") << true << "3X16" << "3" << "16";
    }
    void aKilledProgramKeepsItsChange()
    {
        QFETCH(bool, hard);
        QFETCH(QString, size);
        QFETCH(QString, columns);
        QFETCH(QString, rows);
        const QString file = Dir->filePath(QStringLiteral("Quorvane/quorvane.conf"));
        // The size starts at 8, so that finding 12, 9 or 3 proves a write. The budget is not
        // touched by the run and has to survive it, which shows that the write keeps the keys it
        // does not change.
        WriteFile(file, "[search]\nbudget=1000\nboardSize=8\n");
        QProcess window;
        StartProgram(window, Dir->path(), {QStringLiteral("--size"), size});
        QTRY_COMPARE_WITH_TIMEOUT(OnDisk(file, QStringLiteral("search/boardSize")), columns, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(OnDisk(file, QStringLiteral("search/boardRows")), rows, 10000);
        // Still running, so the change was written during the run and not on the way out.
        QCOMPARE(window.state(), QProcess::Running);
        if (hard)
            window.kill();
        else
            window.terminate();
        QVERIFY(window.waitForFinished(10000));
        // QProcess reports a death by signal as a crash. This holds for SIGTERM too, so neither
        // row gives the program an orderly close in which it could save.
        QCOMPARE(window.exitStatus(), QProcess::CrashExit);
        QCOMPARE(OnDisk(file, QStringLiteral("search/boardSize")), columns);
        QCOMPARE(OnDisk(file, QStringLiteral("search/boardRows")), rows);
        QCOMPARE(OnDisk(file, QStringLiteral("search/budget")), QStringLiteral("1000"));
    }

    // A file that cannot be opened is left as it is, and the program says so
    // once, however much changes.
    void anUnreadableFileIsNeverOverwritten_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("no permission") << false;
        QTest::newRow("a folder in its place") << true;
    }
    void anUnreadableFileIsNeverOverwritten()
    {
        QFETCH(bool, folder);
        const QString file = Dir->filePath(QStringLiteral("Quorvane/quorvane.conf"));
        const QByteArray kept = "[search]\nbudget=1000\n";
        if (folder) {
            // Making a folder below the path turns the settings file's own name into a folder. Its
            // content is checked at the end, to show that it was not removed to make room.
            QVERIFY(QDir().mkpath(file + QStringLiteral("/inside")));
        } else {
            WriteFile(file, kept);
            QVERIFY(QFile::setPermissions(file, QFileDevice::Permissions()));
            // Permissions do not stop a user such as root, for whom the case cannot be set up, so
            // the row is skipped instead of failing.
            if (QFile(file).open(QIODevice::ReadOnly))
                QSKIP("this user reads a file of mode 000");
        }
        QProcess window;
        // The other size gives the program something to save, so it has a reason to touch the
        // file.
        StartProgram(window, Dir->path(), {QStringLiteral("--size"), QStringLiteral("12")});
        const QByteArray told = "quorvane: cannot read the settings file " + file.toUtf8()
                                + "; the settings of this run are not kept\n";
        QByteArray errors;
        // Reading empties the pipe and the macro evaluates this many times, so the pieces are
        // collected. A message that arrives in two parts is still found, and the count below sees
        // the whole output.
        QTRY_VERIFY_WITH_TIMEOUT((errors += window.readAllStandardError()).contains(told), 10000);
        window.terminate();
        QVERIFY(window.waitForFinished(10000));
        errors += window.readAllStandardError();
        // Counted after the process has ended and the rest of its output was added, so a late
        // second message would be noticed.
        QCOMPARE(errors.count(told), 1);
        if (folder) {
            QVERIFY(QFileInfo(file).isDir());
            QVERIFY(QFileInfo::exists(file + QStringLiteral("/inside")));
            return;
        }
        // The right to read has to be given back before the content can be compared.
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QFile back(file);
        QVERIFY(back.open(QIODevice::ReadOnly));
        QCOMPARE(back.readAll(), kept);
    }

    // A save proposes a name for what it saves, in the folder saved to last.
    void savesProposeANameInTheLastFolder()
    {
        Open();
        TResultsActions& results = *F->Results;
        QStringList proposed;
        // Takes the place of the dialog: notes the proposal at the moment of asking and answers
        // with Answer. An empty answer acts as a cancelled dialog, so later steps can check names
        // without writing files.
        results.AskFileName = [&](const QString&, const QStringList&) {
            proposed << results.SuggestedFile();
            return Answer;
        };
        QVERIFY(QDir(Dir->path()).mkdir(QStringLiteral("kept")));
        const QString kept = Dir->filePath(QStringLiteral("kept"));
        Answer = kept + QStringLiteral("/log.txt");
        results.SaveLogAction->trigger();
        // No folder has been saved to yet, so the bare name is proposed. The save that follows
        // succeeds and makes its folder the one for the next proposals.
        QCOMPARE(proposed.takeFirst(), QStringLiteral("quorvane-log.txt"));
        QCOMPARE(TSettings().String(TSetting::LastFolder), kept);

        // The top of the slider means a delay of 0, so the tour and the batch run without pauses.
        F->Speedbar->setValue(1000);
        F->EndEdt->setText(QStringLiteral("H7"));
        QTest::mouseClick(F->Find1Btn, Qt::LeftButton);
        Answer.clear();
        results.SavePictureAction->trigger();
        QCOMPARE(proposed.takeFirst(), kept + QStringLiteral("/tour-A1-H7.png"));

        QTest::mouseClick(F->FindAllBtn, Qt::LeftButton);
        results.SaveResultsAction->trigger();
        QCOMPARE(proposed.takeFirst(), kept + QStringLiteral("/quadrant-1-budget-100.csv"));
        // After a batch the board shows its last searched pair, not the same-colour one after it.
        results.SavePictureAction->trigger();
        // From D4 (4 + 4, even) the square G8 (7 + 8, odd) has the other colour and is searched,
        // while H8 (8 + 8, even) has the same colour and is not. The picture is therefore named
        // after D4 to G8.
        QCOMPARE(proposed.takeFirst(), kept + QStringLiteral("/tour-D4-G8.png"));
        results.ResultsMapAction->trigger();
        results.MapWindow()->SaveAction->trigger();
        QCOMPARE(proposed.takeFirst(), kept + QStringLiteral("/quadrant-1-budget-100.png"));
        results.MapWindow()->SaveLogAction->trigger();
        QCOMPARE(proposed.takeFirst(), kept + QStringLiteral("/quadrant-1-budget-100-log.txt"));

        // A failed save keeps the folder; a folder that is gone is not proposed.
        Boxes.clear();
        // The folder "missing" does not exist, so the file cannot be written and one message box
        // is expected.
        Answer = Dir->filePath(QStringLiteral("missing/log.txt"));
        results.SaveLogAction->trigger();
        QCOMPARE(Boxes.size(), 1);
        QCOMPARE(TSettings().String(TSetting::LastFolder), kept);
        QVERIFY(QDir(kept).removeRecursively());
        Answer.clear();
        results.SaveLogAction->trigger();
        // Uses last because the failed save above also added a proposal, which was not taken from
        // the list.
        QCOMPARE(proposed.last(), QStringLiteral("quorvane-log.txt"));
    }

    // The real dialog opens on the proposed file.
    void theDialogOpensOnTheProposal()
    {
        Open();
        TResultsActions& results = *F->Results;
        // Puts the real dialog back in place of the fixture's answer.
        results.AskFileName = DefaultAsk;
        TSettings().SetValue(TSetting::LastFolder, Dir->path());
        QString selected;
        // The trigger below does not return while the dialog is open, so the look inside is queued
        // beforehand and runs in the dialog's own event loop. Rejecting the dialog is what lets
        // the trigger return.
        QTimer::singleShot(0, qApp, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) {
                    selected = dialog->selectedFiles().value(0);
                    dialog->reject();
                }
        });
        results.SaveLogAction->trigger();
        QCOMPARE(selected, Dir->filePath(QStringLiteral("quorvane-log.txt")));
    }

    // quorvane --reset-settings starts from the defaults.
    void resetSettingsOption()
    {
        QProcess help;
        help.start(QStringLiteral(QUORVANE_GUI), {QStringLiteral("--help")});
        QVERIFY(help.waitForFinished(10000));
        QVERIFY(help.readAllStandardOutput().contains("--reset-settings"));

        const QString file = Dir->filePath(QStringLiteral("Quorvane/quorvane.conf"));
        WriteFile(file, "[search]\nbudget=1000\n");
        QProcess window;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Dir->path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        window.setProcessEnvironment(environment);
        window.start(QStringLiteral(QUORVANE_GUI), {QStringLiteral("--reset-settings")});
        QVERIFY(window.waitForStarted(10000));
        // False both when the file is gone and when it no longer has a budget, so either way of
        // resetting passes.
        const auto stored = [&] {
            QFile settings(file);
            return settings.open(QIODevice::ReadOnly) && settings.readAll().contains("budget");
        };
        // Polled, because a started process has not necessarily reached its reset yet.
        QTRY_VERIFY_WITH_TIMEOUT(!stored(), 10000);
        window.kill();
        window.waitForFinished(10000);
    }
};

// Makes the QApplication that the windows need and runs the slots. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TSettingsTest)
#include "settings_test.moc"
