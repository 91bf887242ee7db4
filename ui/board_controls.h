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

// The window's caption, with the number of valid end squares of one start
// square on an ASize x ASize board (32 on 8 x 8).
QString WindowCaption(int ASize);
// The footer's notice, naming the board.
QString WindowNotice(int ASize);
