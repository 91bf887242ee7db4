#include "tour_count.h"
#include "failing_allocation.h"
#include "path_validator.h"

#include <gtest/gtest.h>

#include <ostream>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <new>
#include <stdexcept>
#include <system_error>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

std::string PairText(const TPairCount& APair)
{
    return CellName(APair.Start.X, APair.Start.Y) + " to " + CellName(APair.End.X, APair.End.Y);
}

// The counts by pair, "A1-B3" -> tours.
std::map<std::string, std::int64_t> ByPair(const TTourCount& ACount)
{
    std::map<std::string, std::int64_t> pairs;
    for (const TPairCount& pair : ACount.Pairs)
        pairs[CellName(pair.Start.X, pair.Start.Y) + "-" + CellName(pair.End.X, pair.End.Y)] = pair.Tours;
    return pairs;
}

// Published figures of the 5 x 5 board: 1,728 directed open tours, 304 from a
// corner, 64 from the centre.
TEST(TourCount, Counts5x5AsPublished)
{
    const TTourCount all = CountAllTours(5, 2);
    EXPECT_FALSE(all.Stopped);
    EXPECT_EQ(all.Total, 1728);
    // Pinned: weaker pruning, a lost symmetry or another split changes it.
    EXPECT_EQ(all.Nodes, 4037);
    // Every pair of two squares of the corners' colour, 13 x 12, in square order.
    ASSERT_EQ(all.Pairs.size(), 13U * 12U);
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < all.Pairs.size(); ++i) {
        const TPairCount& pair = all.Pairs[i];
        EXPECT_TRUE(ColoursAllowTour(5, pair.Start, pair.End)) << PairText(pair);
        if (i > 0) {
            const TPairCount& before = all.Pairs[i - 1];
            const auto key = [](const TPairCount& APair) {
                return std::pair(APair.Start.Y * 5 + APair.Start.X, APair.End.Y * 5 + APair.End.X);
            };
            EXPECT_LT(key(before), key(pair)) << PairText(before) << " before " << PairText(pair);
        }
        sum += pair.Tours;
    }
    EXPECT_EQ(sum, all.Total);

    const TTourCount corner = CountToursFrom(5, {0, 0});
    EXPECT_EQ(corner.Total, 304);
    EXPECT_EQ(corner.Pairs.size(), 12U);
    const TTourCount centre = CountToursFrom(5, {2, 2});
    EXPECT_EQ(centre.Total, 64);
    EXPECT_EQ(centre.Pairs.size(), 12U);

    // The same figures from the whole board and from one start or one pair.
    const auto pairs = ByPair(all);
    for (const TPairCount& pair : corner.Pairs) {
        EXPECT_EQ(pair.Tours, pairs.at(CellName(pair.Start.X, pair.Start.Y) + "-" + CellName(pair.End.X, pair.End.Y))) << PairText(pair);
        const TTourCount one = CountPairTours(5, pair.Start, pair.End);
        ASSERT_EQ(one.Pairs.size(), 1U);
        EXPECT_EQ(one.Total, pair.Tours) << PairText(pair);
    }
    // A start off the corners' colour has no end the colour rule allows.
    EXPECT_TRUE(CountToursFrom(5, {1, 0}).Pairs.empty());
}

// Each tour read backwards, or on the board turned, is a tour of the pair read
// backwards or turned: the per-pair figures must show it.
TEST(TourCount, PairFiguresShowTheBoardsSymmetry)
{
    const auto pairs = ByPair(CountAllTours(5));
    int nonZero = 0;
    for (const auto& [name, tours] : pairs) {
        const std::size_t dash = name.find('-');
        const TPoint start = LabelledSquare(name.substr(0, dash));
        const TPoint end = LabelledSquare(name.substr(dash + 1));
        EXPECT_EQ(pairs.at(CellName(end.X, end.Y) + "-" + CellName(start.X, start.Y)), tours) << name << " backwards";
        for (int turn = 1; turn < 4; ++turn) {
            const TPoint s = RotatePoint(turn, 5, start.X, start.Y);
            const TPoint e = RotatePoint(turn, 5, end.X, end.Y);
            EXPECT_EQ(pairs.at(CellName(s.X, s.Y) + "-" + CellName(e.X, e.Y)), tours) << name << " turned " << turn;
        }
        // Mirrored left to right.
        EXPECT_EQ(pairs.at(CellName(4 - start.X, start.Y) + "-" + CellName(4 - end.X, end.Y)), tours)
            << name << " mirrored";
        nonZero += tours > 0;
    }
    EXPECT_GT(nonZero, 0);
    EXPECT_LT(nonZero, static_cast<int>(pairs.size()));
}

// The figures and their order do not depend on the number of threads.
TEST(TourCount, SameFiguresOnAnyNumberOfThreads)
{
    const TTourCount one = CountAllTours(5, 1);
    for (const int threads : {2, 3, 8, 0}) {
        const TTourCount many = CountAllTours(5, threads);
        EXPECT_EQ(many.Total, one.Total) << threads;
        EXPECT_EQ(many.Nodes, one.Nodes) << threads;
        ASSERT_EQ(many.Pairs.size(), one.Pairs.size()) << threads;
        for (std::size_t i = 0; i < one.Pairs.size(); ++i) {
            EXPECT_EQ(many.Pairs[i].Start, one.Pairs[i].Start);
            EXPECT_EQ(many.Pairs[i].End, one.Pairs[i].End);
            EXPECT_EQ(many.Pairs[i].Tours, one.Pairs[i].Tours) << PairText(one.Pairs[i]) << ", " << threads;
        }
    }
    const TTourCount pairOne = CountPairTours(6, {0, 0}, {1, 2}, 1);
    const TTourCount pairMany = CountPairTours(6, {0, 0}, {1, 2}, 5);
    EXPECT_EQ(pairOne.Total, pairMany.Total);
    EXPECT_EQ(pairOne.Nodes, pairMany.Nodes);
}

// A corner to either of its knight's-move neighbours on 6 x 6: each such path
// closes into a closed tour and each closed tour opens into one, so both count
// the 9,862 closed tours of the board.
TEST(TourCount, CornerToNeighbourOn6x6IsTheClosedTourCount)
{
    for (const TPoint end : {TPoint{1, 2}, TPoint{2, 1}}) {
        const TTourCount count = CountPairTours(6, {0, 0}, end);
        ASSERT_EQ(count.Pairs.size(), 1U);
        EXPECT_EQ(count.Pairs[0].Start, (TPoint{0, 0}));
        EXPECT_EQ(count.Pairs[0].End, end);
        EXPECT_EQ(count.Total, 9862) << CellName(end.X, end.Y);
    }
}

// The published figure of the 6 x 6 board, 6,637,920 directed open tours. The
// heaviest test of the suite: about 200 million nodes, some seconds on two
// cores; left out of the sanitizer build, where it takes minutes.
TEST(TourCount, Counts6x6AsPublished)
{
#ifdef QUORVANE_SLOW_BUILD
    GTEST_SKIP() << "the whole 6 x 6 count is left to the optimised build";
#endif
    const TTourCount all = CountAllTours(6);
    EXPECT_FALSE(all.Stopped);
    EXPECT_EQ(all.Total, 6637920);
    EXPECT_EQ(all.Nodes, 16967947);
    EXPECT_EQ(all.Pairs.size(), 36U * 18U);
    const auto pairs = ByPair(all);
    EXPECT_EQ(pairs.at("A1-B3"), 9862);
    EXPECT_EQ(pairs.at("A1-C2"), 9862);
    for (const auto& [name, tours] : pairs)
        EXPECT_GT(tours, 0) << name;
}

TEST(TourCount, PairsTheColourRuleForbidsAreNotCounted)
{
    for (const auto& [start, end] : {std::pair(TPoint{0, 0}, TPoint{2, 0}), std::pair(TPoint{3, 3}, TPoint{3, 3})}) {
        const TTourCount count = CountPairTours(6, start, end);
        EXPECT_TRUE(count.Pairs.empty());
        EXPECT_EQ(count.Total, 0);
        EXPECT_EQ(count.Nodes, 0);
    }
    EXPECT_TRUE(CountPairTours(5, {0, 0}, {1, 0}).Pairs.empty());
}

TEST(TourCount, RefusesBoardsAndSquaresItCannotCount)
{
    EXPECT_THROW(CountAllTours(8), std::invalid_argument);
    EXPECT_THROW(CountAllTours(4), std::invalid_argument);
    EXPECT_THROW(CountToursFrom(8, {0, 0}), std::invalid_argument);
    EXPECT_THROW(CountPairTours(16, {0, 0}, {1, 2}), std::invalid_argument);
    EXPECT_THROW(CountToursFrom(6, {6, 0}), std::invalid_argument);
    EXPECT_THROW(CountToursFrom(6, {0, -1}), std::invalid_argument);
    EXPECT_THROW(CountPairTours(6, {0, 0}, {1, 6}), std::invalid_argument);
    EXPECT_EQ(MaxCountSize, 7);
}

TEST(TourCount, StopRequestEndsTheCountWithoutFigures)
{
    const std::atomic<bool> stop{true};
    for (const int threads : {1, 4}) {
        const TTourCount count = CountAllTours(6, threads, &stop);
        EXPECT_TRUE(count.Stopped);
        EXPECT_TRUE(count.Pairs.empty());
        EXPECT_EQ(count.Total, 0);
    }
    EXPECT_TRUE(CountPairTours(6, {0, 0}, {1, 2}, 2, &stop).Stopped);
}

// A stop request while the threads are at work.
TEST(TourCount, StopRequestDuringTheCount)
{
    std::atomic<bool> stop{false};
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        stop = true;
    });
    const TTourCount count = CountAllTours(6, 2, &stop);
    stopper.join();
    EXPECT_TRUE(count.Stopped);
    EXPECT_TRUE(count.Pairs.empty());
}

TCountRequest Ask(int ASize, std::optional<TPoint> AStart = std::nullopt, std::optional<TPoint> AEnd = std::nullopt,
                  int AShare = 1, int AShares = 1)
{
    return {ASize, AStart, AEnd, AShare, AShares};
}

// The figures of a count, pair by pair.
std::vector<std::int64_t> Figures(const TTourCount& ACount)
{
    std::vector<std::int64_t> figures;
    for (const TPairCount& pair : ACount.Pairs)
        figures.push_back(pair.Tours);
    return figures;
}

// The shares of a count are disjoint and together the whole: added up pair by
// pair they give the whole count, and their nodes add up to its nodes.
TEST(TourCount, SharesAddUpToTheWholeCount)
{
    struct TCase {
        TCountRequest Request;
        std::int64_t Total;
    };
    std::vector<TCase> cases = {{Ask(5), 1728}, {Ask(6, TPoint{0, 0}), 524486}, {Ask(5, TPoint{1, 0}), 0}};
#ifndef QUORVANE_SLOW_BUILD
    cases.push_back({Ask(6), 6637920});
#endif
    for (TCase& c : cases) {
        const TTourCount whole = TTourCounter(c.Request).Run(0);
        EXPECT_EQ(whole.Total, c.Total);
        for (const int shares : {1, 3, 7}) {
            std::vector<std::int64_t> sum(whole.Pairs.size(), 0);
            std::int64_t nodes = 0;
            for (int share = 1; share <= shares; ++share) {
                TCountRequest request = c.Request;
                request.Share = share;
                request.Shares = shares;
                TTourCounter counter(request);
                EXPECT_EQ(counter.Pieces() > 0, whole.Total > 0) << share << "/" << shares;
                const TTourCount part = counter.Run(0);
                ASSERT_EQ(part.Pairs.size(), whole.Pairs.size());
                for (std::size_t i = 0; i < sum.size(); ++i) {
                    EXPECT_EQ(part.Pairs[i].Start, whole.Pairs[i].Start);
                    EXPECT_EQ(part.Pairs[i].End, whole.Pairs[i].End);
                    sum[i] += part.Pairs[i].Tours;
                }
                nodes += part.Nodes;
                if (shares > 1 && whole.Total > 0) {
                    EXPECT_LT(part.Total, whole.Total) << share << "/" << shares;
                }
            }
            EXPECT_EQ(sum, Figures(whole)) << c.Request.Size << " x " << c.Request.Size << ", " << shares << " shares";
            EXPECT_EQ(nodes, whole.Nodes) << shares << " shares";
        }
    }
}

// However finely the count is split, and on however many threads, its figures
// are the same, and so are its shares' sums.
TEST(TourCount, SameFiguresForEverySplit)
{
    for (const TCountRequest& base : {Ask(5), Ask(6, TPoint{0, 0}), Ask(6, TPoint{1, 0}, TPoint{0, 2})}) {
        const TTourCount whole = TTourCounter(base).Run(2);
        int lastPieces = 0;
        for (const int pieces : {1, 40, 512, 20000}) {
            TCountRequest request = base;
            request.Pieces = pieces;
            TTourCounter counter(request);
            EXPECT_GE(counter.Pieces(), lastPieces) << pieces;
            lastPieces = counter.Pieces();
            for (const int threads : {1, 5}) {
                EXPECT_EQ(Figures(TTourCounter(request).Run(threads)), Figures(whole)) << pieces << ", " << threads;
            }
            std::vector<std::int64_t> sum(whole.Pairs.size(), 0);
            for (int share = 1; share <= 3; ++share) {
                request.Share = share;
                request.Shares = 3;
                const TTourCount part = TTourCounter(request).Run(3);
                for (std::size_t i = 0; i < sum.size() && i < part.Pairs.size(); ++i)
                    sum[i] += part.Pairs[i].Tours;
            }
            EXPECT_EQ(sum, Figures(whole)) << pieces << " pieces, 3 shares";
        }
        EXPECT_GT(lastPieces, 5000) << "the finest split has more pieces";
    }
    // 7 x 7 is split so finely that no piece holds up a share.
    EXPECT_GE(TTourCounter(Ask(7, TPoint{0, 0}, std::nullopt, 1, 8)).Pieces(), 2000);
}

// The request a state names reads back, and a line that is not one is refused.
TEST(TourCount, StateNamesItsRequest)
{
    for (const TCountRequest& request : {Ask(5), Ask(6, TPoint{0, 0}), Ask(7, TPoint{1, 1}, TPoint{5, 5}, 3, 8)}) {
        const std::string state = TTourCounter(request).State();
        const std::size_t line = state.find('\n') + 1;
        const std::optional<TCountRequest> read = StateRequest(state.substr(line, state.find('\n', line) - line));
        ASSERT_TRUE(read) << state;
        EXPECT_EQ(read->Size, request.Size);
        EXPECT_EQ(read->Start, request.Start);
        EXPECT_EQ(read->End, request.End);
        EXPECT_EQ(read->Share, request.Share);
        EXPECT_EQ(read->Shares, request.Shares);
        EXPECT_EQ(TTourCounter(*read).State(), state);
    }
    for (const char* line : {"", "request size 8 start - end - share 1/1 pieces 1 key 0",
                             "request size 6 start Z9 end - share 1/1 pieces 1 key 0",
                             "request size 6 start - end B1 share 1/1 pieces 1 key 0",
                             "request size 6 start - end - share 2/1 pieces 1 key 0",
                             "request size 6 start - end - share 1/10001 pieces 1 key 0",
                             "request size 6 start - end - share 1/1 pieces 1 key"})
        EXPECT_FALSE(StateRequest(line)) << line;
}

// Symmetry does the work once per class: the pieces of a whole 6 x 6 count are
// those of its six classes of start squares, and a start that a mirror keeps in
// place (a corner) is counted through one of its two first moves only.
TEST(TourCount, SymmetryCountsEachClassOnce)
{
    const TTourCount corner = CountToursFrom(6, {0, 0}, 1);
    TCompleteSearch search(6);
    search.Rules = PruneDegree;
    const TPoint viaB3[] = {{0, 0}, {1, 2}};
    search.CountTours(viaB3, std::nullopt);
    EXPECT_EQ(corner.Total, 2 * search.Count());
    EXPECT_LT(corner.Nodes, search.Nodes() * 5 / 4) << "the mirror image is not counted again";

    const TTourCount all = CountAllTours(6, 0);
    std::int64_t classNodes = 0;
    for (const TPoint start : {TPoint{0, 0}, TPoint{1, 0}, TPoint{2, 0}, TPoint{1, 1}, TPoint{2, 1}, TPoint{2, 2}})
        classNodes += CountToursFrom(6, start, 0).Nodes;
    // The same work, split differently (each piece remembers positions of its own).
    EXPECT_GT(all.Nodes, classNodes / 2);
    EXPECT_LT(all.Nodes, classNodes * 3 / 2);
}

// Each pair's figure is handed out in order as soon as its start is counted, on
// the calling thread; a count stopped on the way has handed out only whole,
// right figures.
TEST(TourCount, PairsComeInOrderAsTheyAreCounted)
{
    const TTourCount whole = CountAllTours(6, 0);
    for (const bool stopEarly : {false, true}) {
        std::atomic<bool> stop{false};
        std::vector<TPairCount> handed;
        TCountHooks hooks;
        const std::thread::id caller = std::this_thread::get_id();
        bool elsewhere = false;
        hooks.OnPair = [&](const TPairCount& APair) {
            elsewhere |= std::this_thread::get_id() != caller;
            handed.push_back(APair);
            if (stopEarly && handed.size() == 100)
                stop = true;
            return true;
        };
        const TTourCount count = TTourCounter(Ask(6)).Run(3, &stop, hooks);
        EXPECT_FALSE(elsewhere);
        EXPECT_EQ(count.Stopped, stopEarly);
        if (stopEarly) {
            EXPECT_LT(handed.size(), whole.Pairs.size());
        } else {
            EXPECT_EQ(handed.size(), whole.Pairs.size());
        }
        ASSERT_LE(handed.size(), whole.Pairs.size());
        for (std::size_t i = 0; i < handed.size(); ++i) {
            EXPECT_EQ(handed[i].Start, whole.Pairs[i].Start) << i;
            EXPECT_EQ(handed[i].End, whole.Pairs[i].End) << i;
            EXPECT_EQ(handed[i].Tours, whole.Pairs[i].Tours) << PairText(handed[i]);
        }
    }
    // A hook that refuses a pair stops the count.
    TCountHooks refusing;
    int calls = 0;
    refusing.OnPair = [&](const TPairCount&) { return ++calls < 3; };
    EXPECT_TRUE(TTourCounter(Ask(6)).Run(2, nullptr, refusing).Stopped);
    EXPECT_EQ(calls, 3);
}

// A count stopped and resumed from its saved state gives the figures and the
// nodes of a count never stopped, whatever the moment of the stop.
TEST(TourCount, ResumedCountEqualsTheUninterruptedOne)
{
    const TCountRequest request = Ask(6, TPoint{1, 0});
    const TTourCount whole = TTourCounter(request).Run(2);
    ASSERT_FALSE(whole.Stopped);
    for (const int after : {0, 1, 40, 200}) {
        std::atomic<bool> stop{false};
        TTourCounter first(request);
        TCountHooks hooks;
        std::string saved;
        hooks.OnProgress = [&](const TCountProgress& AProgress) {
            if (AProgress.PiecesDone >= after)
                stop = true;
        };
        hooks.OnSave = [&](const std::string& AState) {
            saved = AState;
            return true;
        };
        const TTourCount cut = first.Run(3, &stop, hooks);
        ASSERT_TRUE(cut.Stopped) << after;
        EXPECT_EQ(saved, first.State()) << "the state is saved at the end";

        TTourCounter second(request);
        std::string problem;
        ASSERT_TRUE(second.Resume(saved, problem)) << problem;
        int resumedWith = -1;
        TCountHooks counting;
        counting.OnProgress = [&](const TCountProgress& AProgress) {
            if (resumedWith < 0)
                resumedWith = AProgress.PiecesDone;
        };
        const TTourCount rest = second.Run(2, nullptr, counting);
        EXPECT_FALSE(rest.Stopped);
        EXPECT_GE(resumedWith, after) << "the pieces done before are not counted again";
        EXPECT_EQ(Figures(rest), Figures(whole)) << after;
        EXPECT_EQ(rest.Total, whole.Total);
        EXPECT_EQ(rest.Nodes, whole.Nodes);
    }
}

// Memory that runs out on a thread of the count while the calling thread waits
// for the pieces: the failure reaches the caller, after the pieces done are
// handed out to be kept once more, and nothing of them is lost.
TEST(TourCount, ThreadFailingWhileTheCallerWaitsReachesIt)
{
    const TCountRequest request = Ask(6, TPoint{0, 0});
    const TTourCount whole = TTourCounter(request).Run(2);
    TTourCounter first(request);
    TCountHooks hooks;
    hooks.Launch = MarkedThreadLauncher;
    bool armed = false;
    int donePieces = 0;
    hooks.OnProgress = [&](const TCountProgress& AProgress) {
        donePieces = AProgress.PiecesDone;
        if (!std::exchange(armed, true))
            FailAllocationAfter(0);
    };
    std::string saved;
    hooks.OnSave = [&](const std::string& AState) {
        saved = AState;
        return true;
    };
    hooks.SaveInterval = std::chrono::hours(1);
    EXPECT_THROW(first.Run(3, nullptr, hooks), std::bad_alloc);
    DisarmAllocationFailure();
    EXPECT_TRUE(armed);
    EXPECT_LT(donePieces, first.Pieces());
    ASSERT_FALSE(saved.empty()) << "the state is handed out after the failure";

    TTourCounter second(request);
    std::string problem;
    ASSERT_TRUE(second.Resume(saved, problem)) << problem;
    const TTourCount rest = second.Run(2);
    EXPECT_FALSE(rest.Stopped);
    EXPECT_EQ(rest.Total, whole.Total);
    EXPECT_EQ(rest.Nodes, whole.Nodes);
}

// Threads that cannot be started: the count goes on with those that did, or
// on the calling thread alone, with the same figures, and says so once.
TEST(TourCount, RunsOnTheThreadsThatStarted)
{
    const TCountRequest request = Ask(6, TPoint{1, 0});
    const TTourCount whole = TTourCounter(request).Run(1);
    for (const int working : {0, 1, 2}) {
        int asked = 0;
        TCountHooks hooks;
        hooks.Launch = [&](std::function<void()> AWork) {
            if (++asked > working)
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            return std::thread(std::move(AWork));
        };
        std::vector<std::pair<int, int>> notes;
        hooks.OnFewerThreads = [&](int AStarted, int AAsked) { notes.emplace_back(AStarted, AAsked); };
        const TTourCount count = TTourCounter(request).Run(4, nullptr, hooks);
        EXPECT_EQ(count.Total, whole.Total) << working;
        EXPECT_EQ(count.Nodes, whole.Nodes) << working;
        EXPECT_EQ(notes, (std::vector<std::pair<int, int>>{{working, 4}})) << working;
        EXPECT_EQ(asked, working + 1) << "no thread is tried again once one failed";
    }
}

// A state that is damaged, another program's or another count's is refused,
// and leaves the counter as it was.
TEST(TourCount, RefusesAStateItCannotTrust)
{
    const TCountRequest request = Ask(5, TPoint{0, 0});
    TTourCounter source(request);
    std::atomic<bool> stop{false};
    TCountHooks hooks;
    hooks.OnProgress = [&](const TCountProgress& AProgress) { stop = AProgress.PiecesDone >= 5; };
    source.Run(1, &stop, hooks);
    const std::string state = source.State();
    ASSERT_NE(state.find("\npiece "), std::string::npos);

    // The checksum made right again after an edit.
    const auto signedAgain = [](std::string AText) {
        AText.erase(AText.rfind("check "));
        std::uint64_t hash = 14695981039346656037ULL;
        for (const char c : AText)
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        char check[40];
        std::snprintf(check, sizeof check, "check %016llx\n", static_cast<unsigned long long>(hash));
        return AText + check;
    };
    std::string flipped = state;
    flipped[flipped.find("\npiece ") + 9] ^= 1;
    std::string firstPiece = state.substr(state.find("\npiece ") + 1);
    firstPiece = firstPiece.substr(0, firstPiece.find('\n') + 1);
    std::string twice = state;
    twice.insert(twice.find("\npiece ") + 1, firstPiece);
    std::string badNumber = state;
    badNumber.replace(badNumber.find("\npiece ") + 7, 1, "x");
    std::string version = state;
    version.replace(0, version.find('\n'), "quorvane count state 2");
    // Figures that each fit in 64 bits, but whose sum does not.
    std::string huge = state;
    for (std::size_t at = huge.find("\npiece "); at != std::string::npos; at = huge.find("\npiece ", at + 1)) {
        const std::size_t end = huge.find('\n', at + 1);
        const std::size_t last = huge.rfind(' ', end);
        huge.replace(last + 1, end - last - 1, "4611686018427387904");
    }

    struct TCase {
        const char* What;
        TCountRequest Request;
        std::string Text;
        std::string Reason;
    };
    const TCase cases[] = {
        {"empty", request, "", "not a saved count"},
        {"another program's", request, "P6\n3 2\n", "not a saved count"},
        {"cut off", request, state.substr(0, state.size() - 5), "damaged"},
        {"one bit flipped", request, flipped, "checksum"},
        {"another version", request, signedAgain(version), "format this version does not read"},
        {"another start", Ask(5, TPoint{2, 2}), state, "another count"},
        {"another board", Ask(6, TPoint{0, 0}), state, "another count"},
        {"another share", Ask(5, TPoint{0, 0}, std::nullopt, 1, 2), state, "another count"},
        {"a piece twice", request, signedAgain(twice), "damaged (line 4)"},
        {"a bad number", request, signedAgain(badNumber), "damaged (line 3)"},
        {"sums past 64 bits", request, signedAgain(huge), "more than 64 bits hold"},
    };
    for (const TCase& c : cases) {
        TTourCounter counter(c.Request);
        std::string problem;
        EXPECT_FALSE(counter.Resume(c.Text, problem)) << c.What;
        EXPECT_NE(problem.find(c.Reason), std::string::npos) << c.What << ": " << problem;
        EXPECT_EQ(counter.State(), TTourCounter(c.Request).State()) << c.What << ": nothing taken up";
    }
    TTourCounter good(request);
    std::string problem;
    EXPECT_TRUE(good.Resume(signedAgain(state), problem)) << problem;
    EXPECT_EQ(good.Run(1).Total, 304);
}

// A count stopped late, once its last piece has begun while an earlier one is
// still being counted, must not pass for a whole count.
TEST(TourCount, CountStoppedLateIsNotTakenForWhole)
{
    const TTourCount whole = CountToursFrom(6, {0, 0}, 0);
    // Whether the stop lands while two pieces are still open is a matter of
    // timing: the count runs until it has at least once, and at least five times.
    int late = 0;
    for (int attempt = 0; attempt < 5 || (late == 0 && attempt < 60); ++attempt) {
        std::atomic<bool> stop{false};
        TCountHooks hooks;
        bool fired = false;
        hooks.OnProgress = [&](const TCountProgress& AProgress) {
            if (!fired && AProgress.PiecesStarted == AProgress.Pieces && AProgress.PiecesDone < AProgress.Pieces - 1) {
                fired = true;
                stop = true;
            }
        };
        // Two threads over the pieces of the corner, the heaviest class.
        const TTourCount count = TTourCounter(Ask(6, TPoint{0, 0})).Run(2, &stop, hooks);
        late += fired;
        if (count.Stopped) {
            EXPECT_TRUE(fired);
            EXPECT_TRUE(count.Pairs.empty());
            EXPECT_EQ(count.Total, 0);
        } else {
            EXPECT_EQ(count.Total, whole.Total) << "a count that says it is whole must be";
            EXPECT_EQ(Figures(count), Figures(whole));
        }
    }
    EXPECT_GT(late, 0) << "the stop never came late";
}

// The progress callback runs on the calling thread, and at the end has seen
// every piece and every tour.
TEST(TourCount, ProgressReachesTheEnd)
{
    std::vector<TCountProgress> seen;
    const std::thread::id caller = std::this_thread::get_id();
    bool elsewhere = false;
    const TTourCount count = CountToursFrom(6, {0, 0}, 3, nullptr, [&](const TCountProgress& AProgress) {
        elsewhere |= std::this_thread::get_id() != caller;
        seen.push_back(AProgress);
    });
    EXPECT_FALSE(elsewhere);
    ASSERT_GE(seen.size(), 2U);
    const TCountProgress& last = seen.back();
    EXPECT_GT(last.Pieces, 100);
    EXPECT_EQ(last.PiecesDone, last.Pieces);
    EXPECT_EQ(last.PiecesStarted, last.Pieces);
    EXPECT_EQ(last.Tours, count.Total);
    EXPECT_EQ(last.Nodes, count.Nodes);
    EXPECT_EQ(last.SecondsLeft, 0);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GE(seen[i].PiecesDone, seen[i - 1].PiecesDone);
        EXPECT_GE(seen[i].Tours, seen[i - 1].Tours);
        EXPECT_LE(seen[i].PiecesDone, seen[i].PiecesStarted);
        if (seen[i].PiecesDone > 0) {
            EXPECT_GE(seen[i].SecondsLeft, 0);
        }
    }
}

// 7 x 7 is counted; an end square, a start off the corners' colour and shares
// that do not exist are refused or need no work.
TEST(TourCount, SevenBySevenAndRequestsThatCannotBeCounted)
{
    const std::atomic<bool> stop{true};
    TTourCounter seven(Ask(7, TPoint{0, 0}));
    EXPECT_GT(seven.Pieces(), 500);
    EXPECT_TRUE(seven.Run(2, &stop).Stopped);
    EXPECT_EQ(TTourCounter(Ask(7, TPoint{1, 0})).Pieces(), 0);
    EXPECT_EQ(TTourCounter(Ask(7, TPoint{1, 0})).Run(2).Total, 0);
    EXPECT_THROW(TTourCounter(Ask(6, std::nullopt, TPoint{0, 0})), std::invalid_argument);
    EXPECT_THROW(TTourCounter(Ask(6, TPoint{0, 0}, std::nullopt, 0, 3)), std::invalid_argument);
    EXPECT_THROW(TTourCounter(Ask(6, TPoint{0, 0}, std::nullopt, 4, 3)), std::invalid_argument);
    EXPECT_THROW(TTourCounter(Ask(8)), std::invalid_argument);
}

}  // namespace
