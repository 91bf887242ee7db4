#pragma once

#include <QColor>

// One face for every window, menu, box and dialog of the program: PT Sans at the
// platform's text size, for the application and for each widget class that a
// platform theme (qt6ct, a desktop's own) gives a face of its own. A theme or a
// program that sets another application font later is undone a moment after.
void UseProgramFace();

// The contrast ratio of two colours as the web's accessibility guidelines
// measure it: 1 (the same) to 21 (black on white).
double ContrastRatio(const QColor& A, const QColor& B);
// The least readable contrast of a text on its background.
inline constexpr double ReadableContrast = 4.5;
// AText where it reads on ABackground; else AText mixed towards white (on a dark
// background) or black (on a light one) until it does.
QColor ReadableOn(const QColor& AText, const QColor& ABackground);
