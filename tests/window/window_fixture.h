#pragma once

#include "U_Quorvane.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// One window for a test on Qt's offscreen platform: its message boxes are kept
// in Boxes instead of shown, and its file questions are kept in Asked and
// answered with Answer. A test class takes it as a second base.
class TWindowFixture {
public:
    std::unique_ptr<Tf> F;
    QStringList Boxes;
    QStringList Asked;   // the captions of the file questions
    QString Answer;      // the file name they get
    // The window's own question, with its file dialog.
    std::function<QString(const QString& ACaption, const QStringList& AFilters)> DefaultAsk;

    // A new window on the ASize x ASize board, shown; with AActive it also
    // has the keyboard.
    void Open(int ASize = DefaultBoardSize, bool AActive = false);
    // The same on the board of AColumns x ARows.
    void OpenBoard(int AColumns, int ARows, bool AActive = false);
    // Closes an open popup menu and the window.
    void Close();

    // Types the pair into the "Single tour" boxes.
    void Enter(const QString& AStart, const QString& AEnd);
    // Enters the pair and clicks "Find 1 tour"; with AFullSpeed the slider is
    // at its maximum first.
    void FindOne(const QString& AStart, const QString& AEnd, bool AFullSpeed = false);
};
