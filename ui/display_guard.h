#pragma once

// Held while the application object is created: if Qt cannot open a display, the
// program ends with one line that says so and how to run it without one, instead
// of Qt's abort; if its platform fails for another reason, with Qt's own words.
// Messages Qt writes meanwhile are held back and passed on once the display is
// open.
class TDisplayGuard {
public:
    TDisplayGuard();
    ~TDisplayGuard();
    TDisplayGuard(const TDisplayGuard&) = delete;
    TDisplayGuard& operator=(const TDisplayGuard&) = delete;

    // The display is open: restore Qt's message output and replay what was held.
    void Release();
};
