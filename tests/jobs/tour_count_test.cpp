#include "tour_count.h"
#include "path_validator.h"

#include <gtest/gtest.h>

#include <ostream>

#include <atomic>
#include <chrono>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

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
    EXPECT_GT(all.Nodes, 0);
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

}  // namespace
