// The real message box of the window, and close requests that reach the window
// just before a box would open.
#include "U_Quorvane.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QWindow>
#include <QtTest>

namespace {

// What a box showed when it came on screen.
struct TShownBox {
    QString Text;
    Qt::TextFormat Format = Qt::AutoText;
    QString LabelText;  // the text of the label that shows it
    Qt::TextFormat LabelFormat = Qt::AutoText;
    QString Memo;  // the log at that moment
};

// Watches the whole program for message boxes that come on screen, notes what
// each shows and closes it, so that no test waits on a box.
class TBoxWatch : public QObject {
public:
    explicit TBoxWatch(const Tf& AForm) : Form(AForm) { qApp->installEventFilter(this); }
    ~TBoxWatch() override { qApp->removeEventFilter(this); }

    QList<TShownBox> Boxes;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        auto* box = qobject_cast<QMessageBox*>(AWatched);
        if (box && AEvent->type() == QEvent::Show) {
            TShownBox shown{box->text(), box->textFormat(), {}, Qt::AutoText, Form.Memo1->toPlainText()};
            if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                shown.LabelText = label->text();
                shown.LabelFormat = label->textFormat();
            }
            Boxes << shown;
            QMetaObject::invokeMethod(box, &QMessageBox::reject, Qt::QueuedConnection);
        }
        return false;
    }

private:
    const Tf& Form;
};

// A close request as the window system sends it: a close event posted to the
// window's native handle, handled at the next pass of the event loop.
// A single tour at full speed that budget 100 leaves unsolved: B1 to C7.
void EnterUnsolvedPair(Tf& AForm)
{
    AForm.Speedbar->setValue(1000);
    AForm.StartEdt->setText(QStringLiteral("B1"));
    AForm.EndEdt->setText(QStringLiteral("C7"));
}

void PostClose(Tf& AForm)
{
    QCoreApplication::postEvent(AForm.windowHandle(), new QCloseEvent);
}

const QString WrongLength = QStringLiteral(". Must be column 'A' to 'H'\n followed by row '1' to '8'");

}  // namespace

class TMessageBoxTest : public QObject {
    Q_OBJECT

private slots:
    void textIsShownAsWritten_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::newRow("<B>") << QStringLiteral("<B>") << QStringLiteral("Invalid location <B>") + WrongLength;
        QTest::newRow("<U>X") << QStringLiteral("<U>X") << QStringLiteral("Invalid location <U>X") + WrongLength;
        QTest::newRow("A1 <I>") << QStringLiteral("A1 <I>") << QStringLiteral("Invalid location A1 <I>") + WrongLength;
        QTest::newRow("&amp;") << QStringLiteral("&amp;") << QStringLiteral("Invalid location &amp;") + WrongLength;
        QTest::newRow("<I") << QStringLiteral("<I")
                            << QStringLiteral("Location <I is not valid, must be column 'A' to 'H'\n"
                                              " followed by row '1' to '8'");
    }
    void textIsShownAsWritten()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        Tf f;
        TBoxWatch watch(f);
        f.show();
        int col = -1, row = -1;
        QVERIFY(!f.Model.ParseCell(typed, col, row));
        QCOMPARE(watch.Boxes.size(), 1);
        const TShownBox& box = watch.Boxes.first();
        QCOMPARE(box.Format, Qt::PlainText);
        QCOMPARE(box.Text, text);
        QCOMPARE(box.LabelFormat, Qt::PlainText);
        QCOMPARE(box.LabelText, text);
    }

    void logLineIsThereWhenTheBoxAppears()
    {
        Tf f;
        TBoxWatch watch(f);
        f.show();
        EnterUnsolvedPair(f);
        QTest::mouseClick(f.Find1Btn, Qt::LeftButton);
        QCOMPARE(watch.Boxes.size(), 1);
        QCOMPARE(watch.Boxes.first().Text, QStringLiteral("No solution found after 100 move attempts"));
        QCOMPARE(watch.Boxes.first().Memo, QStringLiteral("#1: From B1 to C7 Unsolved"));
    }

    void summaryIsLoggedAfterItsBox()
    {
        Tf f;
        TBoxWatch watch(f);
        f.show();
        QTest::mouseClick(f.FindAllBtn, Qt::LeftButton);
        QCOMPARE(watch.Boxes.size(), 1);
        QCOMPARE(watch.Boxes.first().Text, QStringLiteral("Tried 512, Solved 502, Not solved 10 "));
        const QStringList memo = watch.Boxes.first().Memo.split(QLatin1Char('\n'));
        QCOMPARE(memo.size(), 512 + 13);  // every pair's lines, the summary still to come
        QCOMPARE(memo.last(), QStringLiteral("#512: From D4 to G8 Solved in 63 move attempts"));
    }

    // A close request that arrives when the run has ended but its box is not yet
    // on screen ends the program as one during the run does: no box, status 0.
    void closeJustBeforeTheBox_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::newRow("last pair of a batch") << QStringLiteral("last pair");
        QTest::newRow("right after Stop all") << QStringLiteral("stop all");
        QTest::newRow("last pump of an unsolved single tour") << QStringLiteral("single tour");
    }
    void closeJustBeforeTheBox()
    {
        QFETCH(QString, moment);
        const bool single = moment == QStringLiteral("single tour");

        // The pumps an undisturbed single tour asks for, to find its last one.
        int singlePumps = 0;
        if (single) {
            Tf quiet;
            TBoxWatch watch(quiet);
            quiet.show();
            quiet.Model.OnPump = [&] { ++singlePumps; };
            EnterUnsolvedPair(quiet);
            QTest::mouseClick(quiet.Find1Btn, Qt::LeftButton);
            QCOMPARE(watch.Boxes.size(), 1);
            QVERIFY(singlePumps > 1);
        }

        Tf f;
        TBoxWatch watch(f);
        f.show();
        EnterUnsolvedPair(f);
        int pumps = 0;
        bool posted = false;
        f.Model.OnPump = [&] {
            ++pumps;
            if (posted || !f.isVisible())
                return;
            if (moment == QStringLiteral("last pair") && f.Model.Jobs.Stats.Tried == 512) {
                PostClose(f);
                posted = true;
            } else if (moment == QStringLiteral("stop all") && pumps == 40) {
                QTest::mouseClick(f.stopallBtn, Qt::LeftButton);
                PostClose(f);
                posted = true;
            } else if (single && pumps == singlePumps) {
                PostClose(f);
                posted = true;
            }
        };
        QTimer::singleShot(0, &f, [&] { QTest::mouseClick(single ? f.Find1Btn : f.FindAllBtn, Qt::LeftButton); });
        QCOMPARE(qApp->exec(), 0);
        QVERIFY(posted);
        QVERIFY(!f.isVisible());
        QVERIFY(!f.Model.IsRunning());
        QCOMPARE(watch.Boxes.size(), 0);
    }
};

QTEST_MAIN(TMessageBoxTest)
#include "message_box_test.moc"
