#pragma once

#include "tour_reader.h"

#include <QSpinBox>
#include <QString>
#include <QStringList>

// The board size choice. Its arrows and the wheel step through the squares
// "5 x 5" to "16 x 16"; from any other board they go to the square of its
// longer side, or of its shorter one. Typing a number alone chooses that
// square, "9 x 6", "9x6" or "9X6" the board of 9 columns by 6 rows, every side
// from 3 to 16; a typed value takes effect on Enter or when the box loses the
// focus. The value is N for the N x N board, as it always was, and
// columns * 100 + rows for any other (ShapeValue).
class TBoardSizeBox : public QSpinBox {
public:
    explicit TBoardSizeBox(QWidget* AParent);

    // The box's value for the board of AColumns x ARows, and the board of a value.
    static int ShapeValue(int AColumns, int ARows);
    static TTourShape ShapeOf(int AValue);
    TTourShape Shape() const { return ShapeOf(value()); }
    void SetShape(int AColumns, int ARows) { setValue(ShapeValue(AColumns, ARows)); }

    void stepBy(int ASteps) override;

protected:
    QString textFromValue(int AValue) const override;
    int valueFromText(const QString& AText) const override;
    QValidator::State validate(QString& AText, int& APosition) const override;
    StepEnabled stepEnabled() const override;
};

// The squares the "Single tour" panel offers on a new board of AColumns x ARows
// when the ones typed have no tour there: A1 to H7 on 8 x 8, and on every other
// board a pair that the default budget solves where it can solve any.
QString DefaultStart(int AColumns, int ARows);
QString DefaultEnd(int AColumns, int ARows);
// Whether both square names lie on the board of AColumns x ARows and, with
// AColours, form a pair that the colour rule lets have a tour.
bool PairFitsBoard(const QString& AStart, const QString& AEnd, int AColumns, int ARows, bool AColours);

// The window's caption, with the number of valid end squares of one start
// square on the board of AColumns x ARows (32 on 8 x 8).
QString WindowCaption(int AColumns, int ARows);
// The footer's notice, naming the board.
QString WindowNotice(int AColumns, int ARows);
// The log's introduction at start, line by line: on 8 x 8 the text it always
// had; on another board the same questions with that board's figures (end
// squares of a start square, start squares of a quadrant, pairs of a batch).
QStringList LogIntroduction(int AColumns, int ARows);
