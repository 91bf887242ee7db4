#pragma once

#include <QSpinBox>
#include <QString>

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
// the ones typed have no tour there: A1 to H7 on 8 x 8, on other even boards A1
// to the last column's last row but one, on odd boards A1 to the opposite corner.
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
