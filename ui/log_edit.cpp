#include "log_edit.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextDocumentLayout>
#include <QResizeEvent>
#include <QTextBlock>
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
{
    auto* text = new QTextDocument(this);
    text->setDocumentLayout(new TLogLayout(text));
    setDocument(text);
}

void TLogEdit::AppendLines(QString ALines)
{
    int line = 0;
    for (QChar& c : ALines)
        if (c == u'\n' && ++line % GroupLines != 0)
            c = QChar::LineSeparator;
    appendPlainText(ALines);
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
