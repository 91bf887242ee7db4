/*
 * Keeps one font on the whole application and computes colours that stay readable on a background.
 * UseProgramFace stores the face, applies it and installs an event filter on the application; a
 * later font change makes the filter queue ApplyFace for the next turn of the event loop.
 * ApplyFace causes such changes itself, and its FaceHolds check is what ends that cycle.
 */
#include "theme.h"

#include "board_painter.h"

#include <QApplication>
#include <QFont>
#include <QTimer>

#include <cmath>

namespace {

// The classes that QApplication gives the fonts of a platform theme, and
// QWidget for every other one: an entry for a class wins over the
// application's font.
const char* const ThemedClasses[] = {
    "QWidget",     "QMenu",         "QMenuBar",  "QMenuItem",    "QMessageBox",       "QLabel",
    "QTipLabel",   "QStatusBar",    "QTabBar",   "QPushButton",  "QCheckBox",         "QRadioButton",
    "QToolButton", "QAbstractItemView", "QListView", "QHeaderView", "QComboMenuItem", "QComboLineEdit",
    "QMdiSubWindowTitleBar", "QDockWidgetTitle",
};

QFont& ProgramFace()
{
    // Local to the function so that the font is first built on use, after the application exists,
    // and not during static initialisation.
    static QFont face;
    return face;
}

bool FaceHolds()
{
    const QFont& face = ProgramFace();
    if (QApplication::font() != face)
        return false;
    for (const char* name : ThemedClasses)
        if (QApplication::font(name) != face)
            return false;
    return true;
}

void ApplyFace()
{
    if (FaceHolds())
        return;
    // The application's font has to come first, since setting it clears the entries per class.
    QApplication::setFont(ProgramFace());
    for (const char* name : ThemedClasses)
        QApplication::setFont(ProgramFace(), name);
}

// Setting the application's font clears the fonts per class after it has told
// the application, so the face is put back once that is done.
class TFaceKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AWatched == qApp && AEvent->type() == QEvent::ApplicationFontChange)
            QTimer::singleShot(0, qApp, ApplyFace);
        return false;
    }
};

double Luminance(const QColor& AColour)
{
    const auto linear = [](double AChannel) {
        return AChannel <= 0.03928 ? AChannel / 12.92 : std::pow((AChannel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(AColour.redF()) + 0.7152 * linear(AColour.greenF()) + 0.0722 * linear(AColour.blueF());
}

}  // namespace

void UseProgramFace()
{
    static TFaceKeeper* keeper = nullptr;
    if (keeper)
        return;
    QFont face = QApplication::font();
    face.setFamilies({QString::fromLatin1(PictureFace)});
    ProgramFace() = face;
    ApplyFace();
    keeper = new TFaceKeeper(qApp);
    qApp->installEventFilter(keeper);
}

double ContrastRatio(const QColor& A, const QColor& B)
{
    // The 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21.
    const double a = Luminance(A) + 0.05;
    const double b = Luminance(B) + 0.05;
    return a > b ? a / b : b / a;
}

QColor ReadableOn(const QColor& AText, const QColor& ABackground)
{
    // Near a luminance of 0.18 white and black contrast about equally, at roughly 4.6. The chosen
    // end therefore passes ReadableContrast, and step 20, which is that pure colour, is readable
    // at the latest.
    const QColor towards = Luminance(ABackground) < 0.18 ? QColor(Qt::white) : QColor(Qt::black);
    QColor text = AText;
    for (int step = 1; step <= 20 && ContrastRatio(text, ABackground) < ReadableContrast; ++step) {
        const double mix = step / 20.0;
        text = QColor::fromRgbF(static_cast<float>(AText.redF() + (towards.redF() - AText.redF()) * mix),
                                static_cast<float>(AText.greenF() + (towards.greenF() - AText.greenF()) * mix),
                                static_cast<float>(AText.blueF() + (towards.blueF() - AText.blueF()) * mix));
    }
    return text;
}
