// The log keeps the program's lines several to a text block; to the user it is
// still a box of lines: it gives them back, counts, scrolls and selects them one
// by one, and the user's own edits count too.
#include "log_edit.h"
#include "U_Quorvane.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QtTest>

#include <memory>

namespace {

QStringList Numbered(int AFrom, int ACount)
{
    QStringList lines;
    for (int k = AFrom; k < AFrom + ACount; ++k)
        lines << QStringLiteral("%1: From A1 to H7 Solved").arg(k);
    return lines;
}

// The number of the log line shown at APoint of the log's viewport.
int LineAt(const QPlainTextEdit& ALog, QPoint APoint)
{
    const int position = ALog.cursorForPosition(APoint).position();
    return static_cast<int>(ALog.toPlainText().left(position).count(QLatin1Char('\n')));
}

// Where the word "From" of line ALine is drawn, in the log's viewport.
QPoint PointOfLine(const QPlainTextEdit& ALog, int ALine)
{
    const QString text = ALog.toPlainText();
    int position = 0;
    for (int k = 0; k < ALine; ++k)
        position = static_cast<int>(text.indexOf(QLatin1Char('\n'), position)) + 1;
    QTextCursor cursor(ALog.document());
    cursor.setPosition(position + static_cast<int>(text.indexOf(QLatin1String("From"), position)) - position + 2);
    return ALog.cursorRect(cursor).center();
}

}  // namespace

class TLogEditTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TLogEdit> Log;
    QStringList Lines;

private slots:
    // Three appends of the program, the first one longer than a block and with
    // an empty line in it.
    void init()
    {
        Log = std::make_unique<TLogEdit>(nullptr);
        Log->resize(320, 200);
        Log->setFont(Tf::WindowFont(13));
        Log->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        Log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        Log->show();
        QVERIFY(QTest::qWaitForWindowExposed(Log.get()));
        QStringList first = Numbered(1, 3 * TLogEdit::GroupLines + 3);
        first[5].clear();  // an empty line, as before a summary
        Lines = first + Numbered(100, 5) + Numbered(200, 60);
        Log->AppendLines(first.join(QLatin1Char('\n')));
        Log->AppendLines(Lines.mid(first.size(), 5).join(QLatin1Char('\n')));
        Log->AppendLines(Lines.mid(first.size() + 5).join(QLatin1Char('\n')));
    }
    void cleanup() { Log.reset(); }

    void givesTheLinesBackAsWritten()
    {
        QCOMPARE(Log->toPlainText().split(QLatin1Char('\n')), Lines);
        QVERIFY(Log->document()->blockCount() < Lines.size() / 2);
        Log->selectAll();
        Log->copy();
        QCOMPARE(QApplication::clipboard()->text().split(QLatin1Char('\n')), Lines);
    }

    // The lines look as they would one to a block, wherever the log is
    // scrolled to, step by step or at once.
    void showsTheLinesAsBlocksOfTheirOwn()
    {
        QPlainTextEdit plain;
        plain.setFont(Log->font());
        plain.resize(Log->size());
        plain.setLineWrapMode(QPlainTextEdit::WidgetWidth);
        plain.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        plain.appendPlainText(Lines.join(QLatin1Char('\n')));
        const auto same = [&] { return Log->grab().toImage() == plain.grab().toImage(); };
        for (const int top : {0, 10, 30, 5}) {
            plain.verticalScrollBar()->setValue(top);
            Log->verticalScrollBar()->setValue(top);
            QVERIFY2(same(), qPrintable(QStringLiteral("at line %1").arg(top)));
        }
        for (int step = 0; step < 2 * TLogEdit::GroupLines + 1; ++step) {
            plain.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            Log->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            QVERIFY2(same(), qPrintable(QStringLiteral("at step %1").arg(step)));
        }
    }

    // The scroll bar counts every line, shown or not, and a value is the line
    // at the top.
    void scrollsByLines()
    {
        QScrollBar* bar = Log->verticalScrollBar();
        QCOMPARE(Log->document()->lineCount(), Lines.size());
        const int shown = bar->pageStep();
        QVERIFY(shown > 3);
        QCOMPARE(bar->maximum(), Lines.size() - shown);
        for (const int top : {bar->maximum(), 0, 7, 8, 9, 31, 45})
        {
            bar->setValue(top);
            QCOMPARE(LineAt(*Log, QPoint(2, 2)), top);
        }
        bar->setValue(20);
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(LineAt(*Log, QPoint(2, 2)), 21);
    }

    // A line break put within a block of the program's lines, as Return puts
    // it, is one line more, though the block is not shown.
    void countsTheUsersEdits()
    {
        QScrollBar* bar = Log->verticalScrollBar();
        QCOMPARE(bar->value(), bar->maximum());
        QTextCursor cursor(Log->document()->findBlockByNumber(1));
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 3);
        cursor.insertBlock();
        QCOMPARE(Log->document()->lineCount(), Lines.size() + 1);
        QCOMPARE(bar->maximum(), Lines.size() + 1 - bar->pageStep());
        bar->setValue(40);
        QCOMPARE(LineAt(*Log, QPoint(2, 2)), 40);
    }

    // n lines appended at once take exactly ceil(n / GroupLines) blocks, and
    // each append starts blocks of its own.
    void blocksOfAnAppend_data()
    {
        QTest::addColumn<int>("lines");
        for (const int n : {1, 2, 7, 8, 9, 15, 16, 17, 64, 100})
            QTest::addRow("%d lines", n) << n;
    }
    void blocksOfAnAppend()
    {
        QFETCH(int, lines);
        const int blocks = (lines + TLogEdit::GroupLines - 1) / TLogEdit::GroupLines;
        TLogEdit log(nullptr);
        log.AppendLines(Numbered(1, lines).join(QLatin1Char('\n')));
        QCOMPARE(log.blockCount(), blocks);
        log.AppendLines(Numbered(1, lines).join(QLatin1Char('\n')));
        QCOMPARE(log.blockCount(), 2 * blocks);
        QCOMPARE(log.toPlainText(), (Numbered(1, lines) + Numbered(1, lines)).join(QLatin1Char('\n')));
    }

    // Undo and Redo take back and bring back the user's edits, wherever they
    // were made, with the program's lines appended in between left alone; a
    // new edit drops what could be redone, and the program's clearing drops all.
    void undoesTheUsersEditsOnly()
    {
        const QString written = Log->toPlainText();
        QVERIFY(!Log->CanUndo());
        Log->setFocus(Qt::OtherFocusReason);
        QTextCursor cursor(Log->document()->findBlockByNumber(1));
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 2);
        Log->setTextCursor(cursor);
        QTest::keyClicks(Log.get(), QStringLiteral("abc"));
        Log->AppendLines(QStringLiteral("300: one more\n301: and another"));
        Log->moveCursor(QTextCursor::Start);
        Log->moveCursor(QTextCursor::Right, QTextCursor::KeepAnchor);
        QTest::keyClick(Log.get(), Qt::Key_Delete);
        Log->AppendLines(QStringLiteral("302: the last"));
        const QString program = written + QStringLiteral("\n300: one more\n301: and another\n302: the last");
        const QString edited = Log->toPlainText();
        QCOMPARE(edited.size(), program.size() + 3 - 1);

        QTest::keyClick(Log.get(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(Log->toPlainText().startsWith(written.left(1)));
        Log->Undo();
        QCOMPARE(Log->toPlainText(), program);
        QVERIFY(!Log->CanUndo());
        Log->Undo();  // nothing left: the program's lines stay
        QCOMPARE(Log->toPlainText(), program);
        Log->Redo();
        QTest::keyClick(Log.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Log->toPlainText(), edited);
        QVERIFY(!Log->CanRedo());

        Log->Undo();
        Log->moveCursor(QTextCursor::End);
        QTest::keyClicks(Log.get(), QStringLiteral("!"));
        QVERIFY(!Log->CanRedo());
        Log->ClearLines();
        QVERIFY(!Log->CanUndo());
        QCOMPARE(Log->toPlainText(), QString());
    }

    void tripleClickSelectsTheLine_data()
    {
        QTest::addColumn<int>("line");
        QTest::newRow("first") << 0;
        QTest::newRow("within a block") << 3;
        QTest::newRow("last of a block") << TLogEdit::GroupLines - 1;
        QTest::newRow("first of the next block") << TLogEdit::GroupLines;
        QTest::newRow("last of a shorter block") << 3 * TLogEdit::GroupLines + 2;
    }
    void tripleClickSelectsTheLine()
    {
        QFETCH(int, line);
        Log->verticalScrollBar()->setValue(std::max(0, line - 2));
        const QPoint at = PointOfLine(*Log, line);
        QTest::mouseDClick(Log->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(Log->textCursor().selectedText(), QStringLiteral("From"));
        QTest::mouseClick(Log->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(Log->textCursor().selection().toPlainText(), Lines[line] + QLatin1Char('\n'));
    }

    void tripleClickOnTheLastLine()
    {
        Log->verticalScrollBar()->setValue(Log->verticalScrollBar()->maximum());
        const QPoint at = PointOfLine(*Log, static_cast<int>(Lines.size()) - 1);
        QTest::mouseDClick(Log->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseClick(Log->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(Log->textCursor().selection().toPlainText(), Lines.last());
    }
};

QTEST_MAIN(TLogEditTest)
#include "log_edit_test.moc"
