#pragma once

#include <string>
#include <string_view>

// Outcome counters of a run.
struct TStatsrec {
    int Solved = 0;
    int Unsolved = 0;
    int Tried = 0;      // also the number of the current tour
    int SameColor = 0;
    std::string Note;   // how the current pair was solved when a rotation was needed
};

// What the tour jobs need of the window. Every call has an empty default; the
// slider defaults to its maximum, which means no animation.
class TTourHost {
public:
    virtual ~TTourHost() = default;
    // A host that shows the captions says so; for any other the jobs spend no
    // time on their texts.
    virtual bool ShowsCaptions() const { return false; }
    virtual int SpeedbarMax() const { return 1000; }
    virtual int SpeedbarPosition() const { return 1000; }
    virtual void SetGamelevel(std::string_view /*Text*/) {}  // the current-tour caption
    virtual void SetMoveslbl(std::string_view /*Text*/) {}   // the progress label
    virtual void ClearMemo() {}
    virtual void AppendMemo(std::string_view /*Line*/) {}
    virtual void ShowMessage(std::string_view /*Text*/) {}
    // A batch's records are complete; its summary box and lines follow.
    virtual void BatchEnded() {}
};
