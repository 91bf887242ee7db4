// The window's command line, read by the batch tool's rules.
#include "window_options.h"

#include <QtTest>

#include <string>
#include <vector>

namespace {

// Turns the Qt words into the UTF-8 std::string words that the parser takes, in the same order.
std::vector<std::string> Words(const QStringList& AWords)
{
    std::vector<std::string> words;
    for (const QString& word : AWords)
        words.push_back(word.toStdString());
    return words;
}

}  // namespace

// Checks the parser with a table of command lines, then the early answers and help texts with
// direct calls.
class TWindowOptionsTest : public QObject {
    Q_OBJECT

private slots:
    // A row gives either the expected options or the expected message. In a refused row the size
    // and reset columns are placeholders, because commandLines() returns before it reads them.
    void commandLines_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("columns");  // 0: no size given
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("reset");
        QTest::addColumn<QString>("problem");  // empty: accepted
        QTest::newRow("nothing") << QStringList{} << 0 << 0 << false << QString();
        QTest::newRow("a size") << QStringList{"--size", "9"} << 9 << 9 << false << QString();
        QTest::newRow("a size after '='") << QStringList{"--size=16"} << 16 << 16 << false << QString();
        // A closing '--' with nothing after it is accepted; the row "a word after --" shows that a
        // word behind it is not.
        QTest::newRow("both") << QStringList{"--reset-settings", "--size", "5", "--"} << 5 << 5 << true << QString();
        QTest::newRow("a rectangle") << QStringList{"--size", "9x6"} << 9 << 6 << false << QString();
        // Covers the capital X as separator and both ends of the allowed range, 3 and 16, in one
        // size.
        QTest::newRow("a rectangle after '='") << QStringList{"--size=3X16"} << 3 << 16 << false << QString();
        QTest::newRow("the smallest square") << QStringList{"--size", "3"} << 3 << 3 << false << QString();
        QTest::newRow("a square as a shape") << QStringList{"--size", "4x4"} << 4 << 4 << false << QString();
        // 2 and 17 lie just outside the range of 3 to 16, and "9x2" and "17x6" break it on one
        // side only. The number of twenty nines does not fit in 64 bits, so it must be refused and
        // not wrap round to some size.
        for (const char* bad : {" 9", "+9", "9 ", "09x", "", "2", "17", "-5", "99999999999999999999", "9x", "x6",
                                "9 x 6", "9x6x2", "9x2", "17x6", "9*6"})
            QTest::addRow("size '%s'", bad)
                << QStringList{"--size", bad} << 0 << 0 << false
                << QStringLiteral("invalid board size '%1': must be N or COLUMNSxROWS, each a whole number from 3 to 16")
                       .arg(bad);
        QTest::newRow("a missing value") << QStringList{"--size"} << 0 << 0 << false << "option --size needs a value";
        QTest::newRow("a stray word") << QStringList{"--size", "9", "ten"} << 0 << 0 << false
                                      << "unknown argument 'ten'";
        QTest::newRow("a single dash") << QStringList{"-size", "9"} << 0 << 0 << false << "unknown argument '-size'";
        QTest::newRow("a word after --") << QStringList{"--", "9"} << 0 << 0 << false
                                         << "unexpected argument '9' after --";
        // The repeat is refused even though both values agree and the two spellings differ.
        QTest::newRow("twice") << QStringList{"--size", "9", "--size=9"} << 0 << 0 << false
                               << "option --size is given twice";
        QTest::newRow("a flag's value") << QStringList{"--reset-settings=yes"} << 0 << 0 << false
                                        << "option --reset-settings takes no value";
    }
    void commandLines()
    {
        QFETCH(QStringList, args);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(bool, reset);
        QFETCH(QString, problem);
        TWindowOptions options;
        const auto found = ParseWindowOptions(Words(args), options);
        // No problem becomes an empty string here, so one comparison serves the accepted and the
        // refused rows.
        QCOMPARE(QString::fromStdString(found.value_or(std::string())), problem);
        if (!problem.isEmpty())
            return;
        // Compares presence with presence, so a line without a size must leave Size unset and not
        // filled with a default.
        QCOMPARE(options.Size.has_value(), columns != 0);
        if (options.Size) {
            QCOMPARE(options.Size->Columns, columns);
            QCOMPARE(options.Size->Rows, rows);
        }
        QCOMPARE(options.ResetSettings, reset);
    }

    // Help and the version win over whatever else the line holds, up to '--'.
    void earlyAnswers()
    {
        QCOMPARE(EarlyAnswer(Words({"nonsense", "--help", "--version"})), TWindowAnswer::Help);
        // 99 is no valid board size, yet the version is still answered, so this question does not
        // depend on the rest being valid.
        QCOMPARE(EarlyAnswer(Words({"--size", "99", "-v"})), TWindowAnswer::Version);
        QCOMPARE(EarlyAnswer(Words({"--help-all"})), TWindowAnswer::HelpAll);
        QCOMPARE(EarlyAnswer(Words({"-h"})), TWindowAnswer::Help);
        QVERIFY(!EarlyAnswer(Words({"--", "--help"})));
        QVERIFY(!EarlyAnswer(Words({"--size", "9"})));
        QVERIFY(WindowHelpText(false).starts_with("Usage:\n  quorvane [--size N|CxR] [--reset-settings] [Qt options]\n"));
        // The Qt options belong to the long help alone, hence the same search with opposite
        // results.
        QVERIFY(WindowHelpText(true).find("-platform NAME") != std::string::npos);
        QVERIFY(WindowHelpText(false).find("-platform NAME") == std::string::npos);
    }
};

QTEST_MAIN(TWindowOptionsTest)
#include "window_options_test.moc"
