// The window under a platform theme and a dark palette: PT Sans holds in menus,
// message boxes and tool tips when a theme sets other faces, and every text of
// the window reads on its background under light and dark palettes.
#include "U_Quorvane.h"
#include "window_fixture.h"
#include "theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QtTest>

namespace {

// A dark palette as desktop themes give it: light text on dark grey.
QPalette DarkPalette()
{
    QPalette dark(QColor(53, 53, 53), QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::Text, Qt::white);
    return dark;
}

// The roles of a control's text and of what it is drawn on.
std::pair<QPalette::ColorRole, QPalette::ColorRole> TextRoles(const QWidget* AWidget)
{
    if (qobject_cast<const QPushButton*>(AWidget))
        return {QPalette::ButtonText, QPalette::Button};
    if (qobject_cast<const QLineEdit*>(AWidget))
        return {QPalette::Text, QPalette::Base};
    return {QPalette::WindowText, QPalette::Window};
}

}  // namespace

class TThemeTest : public QObject, public TWindowFixture {
    Q_OBJECT

    QPalette Original;

private slots:
    void initTestCase() { Original = QApplication::palette(); }
    void cleanup()
    {
        Close();
        QApplication::setPalette(Original);
    }

    // A theme that sets another application face and its own faces for menus
    // and message boxes, as qt6ct does after the program has started.
    void faceHoldsUnderATheme()
    {
        Open();
        const QFont face = QApplication::font();
        QCOMPARE(QFontInfo(face).family(), QStringLiteral("PT Sans"));
        QMenu* fileMenu = F->MenuBar->actions().value(0)->menu();
        QVERIFY(fileMenu);
        QFont themed(QStringLiteral("DejaVu Sans"));
        themed.setPointSizeF(face.pointSizeF() + 3);
        QApplication::setFont(themed, "QMenu");
        QApplication::setFont(themed, "QMessageBox");
        QApplication::setFont(themed);
        QTRY_COMPARE(QApplication::font(), face);
        QCOMPARE(QApplication::font("QMenu"), face);
        QCOMPARE(QApplication::font("QMessageBox"), face);
        QCOMPARE(fileMenu->font(), face);
        QMenu menu;
        QMessageBox box(F.get());
        QLabel tip;
        for (const QWidget* widget : {static_cast<const QWidget*>(&menu), static_cast<const QWidget*>(&box),
                                      static_cast<const QWidget*>(&tip)}) {
            QCOMPARE(QFontInfo(widget->font()).family(), QStringLiteral("PT Sans"));
            QCOMPARE(widget->font().pointSizeF(), face.pointSizeF());
        }
        // The window's own texts, its menu bar's too, keep the sizes of the layout.
        QCOMPARE(QFontInfo(F->MenuBar->font()).family(), QStringLiteral("PT Sans"));
        QCOMPARE(QFontInfo(F->MenuBar->font()).pixelSize(), 11);
        QCOMPARE(QFontInfo(F->Label1->font()).pixelSize(), 11);
        QCOMPARE(QFontInfo(F->Memo1->font()).pixelSize(), 13);
    }

    void contrastRatio()
    {
        QCOMPARE(ContrastRatio(Qt::black, Qt::white), 21.0);
        QCOMPARE(ContrastRatio(Qt::white, Qt::black), 21.0);
        QCOMPARE(ContrastRatio(QColor(0, 0, 255), QColor(0, 0, 255)), 1.0);
        QVERIFY(qAbs(ContrastRatio(QColor(0, 0, 255), Qt::white) - 8.59) < 0.01);
        QCOMPARE(ReadableOn(QColor(0, 0, 255), Qt::white), QColor(0, 0, 255));
        const QColor lighter = ReadableOn(QColor(0, 0, 255), QColor(53, 53, 53));
        QVERIFY(ContrastRatio(lighter, QColor(53, 53, 53)) >= ReadableContrast);
        QVERIFY(lighter.blue() > lighter.red());
    }

    // Every text of the window that is shown and enabled reads on its
    // background; the notice is blue as designed on a light palette, and the
    // log keeps its own colours.
    void textsReadUnderEveryPalette_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<bool>("afterStart");
        QTest::newRow("the style's light palette") << QApplication::style()->standardPalette() << false;
        QTest::newRow("a dark palette") << DarkPalette() << false;
        QTest::newRow("a dark palette set after start") << DarkPalette() << true;
    }
    void textsReadUnderEveryPalette()
    {
        QFETCH(QPalette, palette);
        QFETCH(bool, afterStart);
        if (!afterStart)
            QApplication::setPalette(palette);
        Open();
        if (afterStart)
            QApplication::setPalette(palette);
        int checked = 0;
        for (const QWidget* widget : F->findChildren<QWidget*>()) {
            const bool hasText = qobject_cast<const QLabel*>(widget) || qobject_cast<const QAbstractButton*>(widget)
                                 || qobject_cast<const QGroupBox*>(widget) || qobject_cast<const QLineEdit*>(widget);
            if (!hasText || !widget->isVisible() || !widget->isEnabled() || widget == F->Memo1)
                continue;
            const auto [text, background] = TextRoles(widget);
            const double contrast = ContrastRatio(widget->palette().color(text), widget->palette().color(background));
            QVERIFY2(contrast >= ReadableContrast,
                     qPrintable(QStringLiteral("%1: %2").arg(widget->objectName()).arg(contrast)));
            ++checked;
        }
        QVERIFY(checked >= 20);
        const QColor notice = F->StaticText1->palette().color(QPalette::WindowText);
        if (palette.color(QPalette::Window).lightness() > 128)
            QCOMPARE(notice, QColor(0, 0, 255));
        else
            QVERIFY(notice.blue() > notice.red() && notice.blue() > notice.green());
        QCOMPARE(F->Memo1->palette().color(QPalette::Base), QColor(255, 255, 221));
        QCOMPARE(F->Memo1->palette().color(QPalette::Text), QColor(Qt::black));
    }
};

QTEST_MAIN(TThemeTest)
#include "theme_test.moc"
