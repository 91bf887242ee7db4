/*
 * Opens, drives and closes one real window for a test. OpenBoard empties the recorders and hooks
 * the window's message boxes and file questions before it shows the window, so what comes up from
 * then on lands in Boxes and Asked. F is null until OpenBoard has run and again after Close, so
 * Enter and FindOne need an open window.
 */
#include "window_fixture.h"

#include "results_actions.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

void TWindowFixture::Open(int ASize, bool AActive)
{
    OpenBoard(ASize, ASize, AActive);
}

void TWindowFixture::OpenBoard(int AColumns, int ARows, bool AActive)
{
    F = std::make_unique<Tf>(AColumns, ARows);
    Boxes.clear();
    Asked.clear();
    Answer.clear();
    F->Model.ShowMessage = [this](const QString& AText) { Boxes << AText; };
    DefaultAsk = F->Results->AskFileName;
    F->Results->AskFileName = [this](const QString& ACaption, const QStringList&) {
        Asked << ACaption;
        return Answer;
    };
    F->show();
    QVERIFY(QTest::qWaitForWindowExposed(F.get()));
    if (!AActive)
        return;
    F->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(F.get()));
}

void TWindowFixture::Close()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    F.reset();
}

void TWindowFixture::Enter(const QString& AStart, const QString& AEnd)
{
    F->StartEdt->setText(AStart);
    F->EndEdt->setText(AEnd);
}

void TWindowFixture::FindOne(const QString& AStart, const QString& AEnd, bool AFullSpeed)
{
    // The slider goes first because the click runs the whole search before it returns.
    if (AFullSpeed)
        F->Speedbar->setValue(F->Speedbar->maximum());
    Enter(AStart, AEnd);
    QTest::mouseClick(F->Find1Btn, Qt::LeftButton);
}
