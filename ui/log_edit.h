#pragma once

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPoint>

// The window's log: a plain text box that the user may edit, and that takes
// the program's lines several to a text block. A text block costs the text box
// far more than the characters in it, and a whole board writes thousands of
// lines in a few hundredths of a second; within a block the lines are parted by
// line separators, which the text box shows, copies and saves as line breaks.
// The box still counts, scrolls and selects (a triple click) by lines.
class TLogEdit : public QPlainTextEdit {
public:
    static constexpr int GroupLines = 8;  // program lines a text block takes at most

    explicit TLogEdit(QWidget* AParent);

    // Appends ALines, parted by '\n', as lines of their own at the end, as
    // appendPlainText does.
    void AppendLines(QString ALines);

protected:
    void resizeEvent(QResizeEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;

private:
    QElapsedTimer FDoubleClick;  // since the last double click
    QPoint FDoubleClickAt;
};
