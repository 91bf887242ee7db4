#pragma once

#include <QSpinBox>
#include <QString>
#include <QStringList>

// The board size choice: "5 x 5" to "16 x 16". Typing a number alone chooses that
// board; a typed value takes effect on Enter or when the box loses the focus.
class TBoardSizeBox : public QSpinBox {
public:
    explicit TBoardSizeBox(QWidget* AParent);

protected:
    QString textFromValue(int AValue) const override;
    int valueFromText(const QString& AText) const override;
    QValidator::State validate(QString& AText, int& APosition) const override;
};

// The squares the "Single tour" panel offers on a new ASize x ASize board when
// the ones typed have no tour there: A1 to H7 on 8 x 8, and on every other
// board a pair that the default budget solves where it can solve any.
QString DefaultStart(int ASize);
QString DefaultEnd(int ASize);
// Whether both square names lie on an ASize x ASize board and, with AColours,
// form a pair that the colour rule lets have a tour.
bool PairFitsBoard(const QString& AStart, const QString& AEnd, int ASize, bool AColours);

// The window's caption, with the number of valid end squares of one start
// square on an ASize x ASize board (32 on 8 x 8).
QString WindowCaption(int ASize);
// The footer's notice, naming the board.
QString WindowNotice(int ASize);
// The log's introduction at start, line by line: on 8 x 8 the text it always
// had; on another board the same questions with that board's figures (end
// squares of a start square, start squares of a quadrant, pairs of a batch).
QStringList LogIntroduction(int ASize);
