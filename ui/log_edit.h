#pragma once

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPoint>
#include <QString>

#include <functional>
#include <vector>

class QMenu;

// The window's log: a plain text box that the user may edit, and that takes
// the program's lines several to a text block. A text block costs the text box
// far more than the characters in it, and a whole board writes thousands of
// lines in a few hundredths of a second; within a block the lines are parted by
// line separators, which the text box shows, copies and saves as line breaks.
// The box still counts, scrolls and selects (a triple click) by lines.
//
// Undo and Redo take back and bring back the user's own edits only, whenever
// they were made, while a command writes or not: the program's lines are no
// steps of them. The text box's own undo is off (it would take the program's
// lines too, and it costs a long batch's log dearly); the log keeps its own
// steps, which the program's appends at the end leave in place.
class TLogEdit : public QPlainTextEdit {
public:
    static constexpr int GroupLines = 8;  // program lines a text block takes at most

    explicit TLogEdit(QWidget* AParent);

    // The program's text: appends ALines, parted by '\n', as lines of their own
    // at the end, as appendPlainText does; or sets the whole text, or clears it
    // (which forgets the user's steps, whose text is gone).
    void AppendLines(QString ALines);
    void SetLines(const QString& AText);
    void ClearLines();

    bool CanUndo() const { return !FUndo.empty(); }
    bool CanRedo() const { return !FRedo.empty(); }
    void Undo();
    void Redo();
    // Qt's standard menu of the box, its Undo and Redo acting on the user's steps.
    QMenu* CreateMenu(const QPoint& APosition);

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;

private:
    // One edit of the user's: at From, the text Removed gave way to Added.
    struct TStep {
        int From = 0;
        QString Removed;
        QString Added;
    };

    // Every change of the text: the copy follows it, and a change of the
    // user's becomes a step.
    void Changed(int AFrom, int ARemoved, int AAdded);
    // Puts AText in place of the ALength characters at AFrom, as no step.
    void Replace(int AFrom, int ALength, const QString& AText);
    // Runs a change of the program's own.
    void ProgramEdit(const std::function<void()>& AEdit);

    QElapsedTimer FDoubleClick;  // since the last double click
    QPoint FDoubleClickAt;
    // The text as it stands, character by character as the document counts
    // them (blocks parted by U+2029, the last one ended by one too): what a
    // user's removal took away is read here.
    QString FText;
    bool FProgram = false;  // the change under way is the program's, or an undo's
    std::vector<TStep> FUndo;
    std::vector<TStep> FRedo;
};
