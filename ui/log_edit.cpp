#include "log_edit.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextDocumentLayout>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace {

// The lines of a block as the text box counts them before laying it out.
int LinesIn(const QTextBlock& ABlock)
{
    return ABlock.isVisible() ? 1 + static_cast<int>(ABlock.text().count(QChar::LineSeparator)) : 0;
}

// Qt's plain text layout takes a block that it has not laid out yet for one
// line, in the scroll bar's range and in scrolling, until it is shown; this one
// counts every line in it. A block that is laid out counts its lines as shown.
class TLogLayout : public QPlainTextDocumentLayout {
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

    void CountLines()
    {
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
            Count(block);
        emit documentSizeChanged(documentSize());
    }

    // The text box starts its view at the foot of the row above the top row,
    // and draws its rows a fraction of a pixel off when that foot falls
    // between pixels. Blocks of one row never do so; here every row is pushed
    // down by that fraction, which leaves it on the pixels of its own block.
    QRectF blockBoundingRect(const QTextBlock& ABlock) const override
    {
        const QRectF rect = QPlainTextDocumentLayout::blockBoundingRect(ABlock);
        QTextLayout* layout = ABlock.layout();
        if (layout->lineCount() < 2 || !ABlock.text().contains(QChar::LineSeparator))
            return rect;
        qreal top = 0;
        for (int k = 0; k < layout->lineCount(); ++k) {
            QTextLine row = layout->lineAt(k);
            row.setPosition(QPointF(row.x(), top + row.height() - row.naturalTextRect().height()));
            top += row.height();
        }
        // As tall as its rows, as the block of one row is.
        const qreal margin = ABlock.next().isValid() ? 0 : document()->documentMargin();
        return QRectF(rect.topLeft(), QSizeF(rect.width(), top + margin));
    }

protected:
    void documentChanged(int AFrom, int ACharsRemoved, int ACharsAdded) override
    {
        QPlainTextDocumentLayout::documentChanged(AFrom, ACharsRemoved, ACharsAdded);
        const QTextDocument* doc = document();
        const QTextBlock last = doc->findBlock(std::max(0, AFrom + ACharsRemoved + ACharsAdded - 1));
        for (QTextBlock block = doc->findBlock(AFrom); block.isValid(); block = block.next()) {
            Count(block);
            if (block == last)
                break;
        }
    }

private:
    static void Count(QTextBlock ABlock)
    {
        if (ABlock.layout()->lineCount() == 0)
            ABlock.setLineCount(LinesIn(ABlock));
    }
};

}  // namespace

TLogEdit::TLogEdit(QWidget* AParent)
    : QPlainTextEdit(AParent)
    , FText(QChar::ParagraphSeparator)
{
    auto* text = new QTextDocument(this);
    text->setDocumentLayout(new TLogLayout(text));
    text->setUndoRedoEnabled(false);
    setDocument(text);
    connect(text, &QTextDocument::contentsChange, this, &TLogEdit::Changed);
}

void TLogEdit::AppendLines(QString ALines)
{
    int line = 0;
    for (QChar& c : ALines)
        if (c == u'\n' && ++line % GroupLines != 0)
            c = QChar::LineSeparator;
    ProgramEdit([&] { appendPlainText(ALines); });
}

void TLogEdit::SetLines(const QString& AText)
{
    ProgramEdit([&] { setPlainText(AText); });
    FUndo.clear();
    FRedo.clear();
}

void TLogEdit::ClearLines()
{
    SetLines(QString());
}

void TLogEdit::ProgramEdit(const std::function<void()>& AEdit)
{
    const bool program = FProgram;
    FProgram = true;
    AEdit();
    FProgram = program;
}

// Qt may report more than what changed (a whole block whose format it
// touched): only the characters that differ make the step.
void TLogEdit::Changed(int AFrom, int ARemoved, int AAdded)
{
    const QTextDocument* text = document();
    const int count = text->characterCount();
    QTextCursor cursor(document());
    cursor.setPosition(AFrom);
    cursor.setPosition(std::min(AFrom + AAdded, count - 1), QTextCursor::KeepAnchor);
    QString added = cursor.selectedText();
    if (AFrom + AAdded == count)
        added += QChar::ParagraphSeparator;  // the last block's end, which no cursor selects
    if (FProgram) {
        FText.replace(AFrom, ARemoved, added);
        return;
    }
    const QString removed = FText.mid(AFrom, ARemoved);
    FText.replace(AFrom, ARemoved, added);
    qsizetype same = 0;
    while (same < removed.size() && same < added.size() && removed[same] == added[same])
        ++same;
    qsizetype tail = 0;
    while (tail < removed.size() - same && tail < added.size() - same
           && removed[removed.size() - 1 - tail] == added[added.size() - 1 - tail])
        ++tail;
    TStep step{AFrom + static_cast<int>(same), removed.mid(same, removed.size() - same - tail),
               added.mid(same, added.size() - same - tail)};
    if (step.Removed.isEmpty() && step.Added.isEmpty())
        return;
    FRedo.clear();
    // Characters typed one after another are one step, as in any text box.
    if (!FUndo.empty() && step.Removed.isEmpty() && FUndo.back().Removed.isEmpty()
        && FUndo.back().From + FUndo.back().Added.size() == step.From && step.Added.size() == 1
        && step.Added != QChar::ParagraphSeparator) {
        FUndo.back().Added += step.Added;
        return;
    }
    FUndo.push_back(std::move(step));
}

void TLogEdit::Replace(int AFrom, int ALength, const QString& AText)
{
    QTextCursor cursor(document());
    ProgramEdit([&] {
        cursor.setPosition(AFrom);
        cursor.setPosition(AFrom + ALength, QTextCursor::KeepAnchor);
        cursor.insertText(AText);
    });
    setTextCursor(cursor);
}

void TLogEdit::Undo()
{
    if (FUndo.empty())
        return;
    TStep step = std::move(FUndo.back());
    FUndo.pop_back();
    Replace(step.From, static_cast<int>(step.Added.size()), step.Removed);
    FRedo.push_back(std::move(step));
}

void TLogEdit::Redo()
{
    if (FRedo.empty())
        return;
    TStep step = std::move(FRedo.back());
    FRedo.pop_back();
    Replace(step.From, static_cast<int>(step.Removed.size()), step.Added);
    FUndo.push_back(std::move(step));
}

QMenu* TLogEdit::CreateMenu(const QPoint& APosition)
{
    QMenu* menu = createStandardContextMenu(APosition);
    for (QAction* action : menu->actions()) {
        const bool undo = action->objectName() == QLatin1String("edit-undo");
        if (!undo && action->objectName() != QLatin1String("edit-redo"))
            continue;
        action->disconnect();
        action->setEnabled(undo ? CanUndo() : CanRedo());
        connect(action, &QAction::triggered, this, undo ? &TLogEdit::Undo : &TLogEdit::Redo);
    }
    return menu;
}

void TLogEdit::keyPressEvent(QKeyEvent* AEvent)
{
    if (AEvent == QKeySequence::Undo) {
        Undo();
        return;
    }
    if (AEvent == QKeySequence::Redo) {
        Redo();
        return;
    }
    QPlainTextEdit::keyPressEvent(AEvent);
}

// A new width lays the whole text out again, and Qt's layout then counts every
// block as one line.
void TLogEdit::resizeEvent(QResizeEvent* AEvent)
{
    QPlainTextEdit::resizeEvent(AEvent);
    if (AEvent->size().width() != AEvent->oldSize().width())
        static_cast<TLogLayout*>(document()->documentLayout())->CountLines();
}

void TLogEdit::mouseDoubleClickEvent(QMouseEvent* AEvent)
{
    QPlainTextEdit::mouseDoubleClickEvent(AEvent);
    FDoubleClick.start();
    FDoubleClickAt = AEvent->position().toPoint();
}

// A triple click selects the line under the mouse with its line break, as it
// selects a block.
void TLogEdit::mousePressEvent(QMouseEvent* AEvent)
{
    const QPoint at = AEvent->position().toPoint();
    const bool triple = AEvent->button() == Qt::LeftButton && FDoubleClick.isValid()
                        && FDoubleClick.elapsed() < QApplication::doubleClickInterval()
                        && (at - FDoubleClickAt).manhattanLength() < QApplication::startDragDistance();
    FDoubleClick.invalidate();
    QPlainTextEdit::mousePressEvent(AEvent);
    if (!triple)
        return;
    QTextCursor cursor = cursorForPosition(at);
    const QTextBlock block = cursor.block();
    const QString text = block.text();
    const int in = cursor.positionInBlock();
    const qsizetype from = in == 0 ? 0 : text.lastIndexOf(QChar::LineSeparator, in - 1) + 1;
    const qsizetype to = text.indexOf(QChar::LineSeparator, in);
    cursor.setPosition(block.position() + static_cast<int>(from));
    if (to < 0) {
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    } else {
        cursor.setPosition(block.position() + static_cast<int>(to) + 1, QTextCursor::KeepAnchor);
    }
    setTextCursor(cursor);
}
