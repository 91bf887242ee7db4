#pragma once

#include "board.h"
#include "tour_jobs.h"

#include <functional>
#include <string>
#include <vector>

// Stands in for the window: keeps the log, the captions and the message boxes,
// and lets a test act inside the search's pumps.
class TRecordingHost : public TBoardHost, public TTourHost {
public:
    int Position = 1000;  // the speed slider; at its maximum of 1000 there is no pause
    std::vector<std::string> Memo;
    std::vector<std::string> Captions;
    std::vector<std::string> Messages;
    std::string Moveslbl = "Total moves tried: ";
    int Pumps = 0;
    std::function<void(int)> OnPump;                      // runs inside pump number k
    std::function<void(const std::string&)> OnMemoLine;  // runs as a log line is written

    void ProcessMessages() override
    {
        ++Pumps;
        if (OnPump)
            OnPump(Pumps);
    }
    void ShowProgress(std::string_view AText) override { Moveslbl = AText; }

    int SpeedbarPosition() const override { return Position; }
    bool ShowsCaptions() const override { return true; }
    void SetGamelevel(std::string_view AText) override { Captions.emplace_back(AText); }
    void SetMoveslbl(std::string_view AText) override { Moveslbl = AText; }
    void ClearMemo() override { Memo.clear(); }
    void AppendMemo(std::string_view ALine) override
    {
        Memo.emplace_back(ALine);
        if (OnMemoLine)
            OnMemoLine(Memo.back());
    }
    void ShowMessage(std::string_view AText) override { Messages.emplace_back(AText); }
};

// A board and its tour jobs wired to one recording host.
struct TJobsFixture {
    TRecordingHost Host;
    TBoard Board{&Host};
    TTourJobs Jobs{Board, Host};

    explicit TJobsFixture(int AMaxMoves = 100) { Board.MaxMoves = AMaxMoves; }
};
