#include "frontier_count.h"

#include "threads.h"

#include <algorithm>
#include <array>
#include <barrier>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <fstream>
#include <limits>
#include <mutex>
#include <new>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

TExactCount CheckedAdd(TExactCount A, TExactCount B)
{
    TExactCount sum = 0;
    if (__builtin_add_overflow(A, B, &sum))
        throw std::overflow_error("a count passed 2^128 - 1");
    return sum;
}

TExactCount CheckedMul(TExactCount A, TExactCount B)
{
    TExactCount product = 0;
    if (__builtin_mul_overflow(A, B, &product))
        throw std::overflow_error("a count passed 2^128 - 1");
    return product;
}

std::string ExactCountText(TExactCount ACount)
{
    std::string digits;
    do {
        digits += static_cast<char>('0' + static_cast<int>(ACount % 10));
        ACount /= 10;
    } while (ACount != 0);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

TFrontierMemoryError::TFrontierMemoryError(const std::string& AWhat, std::uint64_t ANeeded, std::uint64_t ALimit)
    : std::runtime_error(AWhat), Needed(ANeeded), Limit(ALimit)
{
}

std::uint64_t DefaultFrontierMemoryLimit()
{
    std::uint64_t available = 0;
    std::ifstream info("/proc/meminfo");
    for (std::string name; info >> name;) {
        std::uint64_t kilobytes = 0;
        info >> kilobytes;
        if (name == "MemAvailable:") {
            available = kilobytes * 1024;
            break;
        }
        info.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    if (available == 0) {
        const long pages = sysconf(_SC_AVPHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGESIZE);
        if (pages > 0 && pageSize > 0)
            available = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
    }
    std::uint64_t limit = available / 4 * 3;
    rlimit space{};
    if (getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY)
        limit = std::min<std::uint64_t>(limit, space.rlim_cur / 4 * 3);
    return limit;
}

namespace {

// A state's key holds a 4-bit code for each of the 2W + 1 frontier squares and,
// above them, how many ends of the path are already fixed: up to W = 7 that is
// 62 bits, and no key is ever all ones.
constexpr int MaxShortSide = 7;
constexpr int EndsShift = 60;
constexpr std::uint64_t EmptyKey = ~std::uint64_t{0};

// Squares of a state: no edge yet, done (its final degree), or an open end of a
// piece of path whose other end is the square in Partner, or Loose: a final end
// of the whole path.
enum : std::uint8_t { Zero = 0, Full = 1, Open = 2 };
constexpr std::int8_t Loose = -2;

// Codes of a key: 0 Zero, 1 Full, 2 an open end whose partner is Loose, 3 + k the
// two open ends of the k-th piece in slot order.
constexpr std::uint64_t LooseCode = 2;
constexpr std::uint64_t FirstPairCode = 3;

enum class TMode { Free, Fixed, Closed };

// The board as the count walks it: W squares a line across the shorter side, L
// lines along the longer side; walk square i is (i % W, i / W). While square i is
// taken, window slot s holds walk square i - F + s, F = 2W + 1: every square an
// edge of i can reach, i itself in slot F.
struct TWalk {
    int Columns = 0;
    int Rows = 0;
    int W = 0;
    int L = 0;
    int N = 0;
    int F = 0;
    bool Transposed = false;  // the board's columns run along the walk
    TMode Mode = TMode::Free;
    std::vector<std::array<int, 4>> Back;           // per square, the slots of its neighbours taken before it
    std::vector<int> BackCount;
    std::vector<std::array<std::int8_t, 16>> Left;  // per square, by slot: neighbours taken after it
    std::vector<std::vector<int>> Finish;           // per square, the slots whose last neighbour it is
    std::vector<int> Target;                        // per square, its degree in the path

    TWalk(int AColumns, int ARows, TMode AMode)
        : Columns(AColumns), Rows(ARows), W(std::min(AColumns, ARows)), L(std::max(AColumns, ARows)), N(W * L),
          F(2 * W + 1), Transposed(AColumns > ARows), Mode(AMode), Back(static_cast<std::size_t>(N)),
          BackCount(static_cast<std::size_t>(N), 0), Left(static_cast<std::size_t>(N)),
          Finish(static_cast<std::size_t>(N)), Target(static_cast<std::size_t>(N), 2)
    {
        std::vector<int> lastNeighbour(static_cast<std::size_t>(N));
        for (int i = 0; i < N; ++i) {
            lastNeighbour[i] = i;
            for (const TPoint step : KnightMoves) {
                const int x = i % W + step.X;
                const int y = i / W + step.Y;
                if (x < 0 || x >= W || y < 0 || y >= L)
                    continue;
                const int j = y * W + x;
                lastNeighbour[i] = std::max(lastNeighbour[i], j);
                if (j < i)
                    Back[i][BackCount[i]++] = F - (i - j);
            }
        }
        for (int i = 0; i < N; ++i)
            for (int s = 0; s <= F; ++s) {
                const int j = i - F + s;
                Left[i][s] = 0;
                for (const TPoint step : KnightMoves) {
                    const int x = j % W + step.X;
                    const int y = j / W + step.Y;
                    if (j >= 0 && x >= 0 && x < W && y >= 0 && y < L && y * W + x > i)
                        ++Left[i][s];
                }
            }
        for (int j = 0; j < N; ++j)
            Finish[lastNeighbour[j]].push_back(F - (lastNeighbour[j] - j));
    }

    int Index(TPoint ASquare) const { return Transposed ? ASquare.X * W + ASquare.Y : ASquare.Y * W + ASquare.X; }
};

struct TState {
    std::array<std::uint8_t, 16> Type;
    std::array<std::int8_t, 16> Partner;
    int Ends = 0;       // final ends of the path so far (the whole-board count)
    int Completed = 0;  // pieces finished with both their ends final
};

// How many squares of window I lack more edges than their neighbours after I
// can give: -1 when one lacks two or more (or a fixed square one), and it is
// lost; otherwise each lacking one must become an end of the path, of which
// there are two. Only the slots in AMask count.
int Forced(const TWalk& AWalk, const TState& S, int I, std::uint32_t AMask)
{
    int forced = 0;
    for (; AMask != 0; AMask &= AMask - 1) {
        const int s = __builtin_ctz(AMask);
        if (S.Type[s] == Full)
            continue;
        const int lacking = (S.Type[s] == Open ? 1 : AWalk.Target[I - AWalk.F + s]) - AWalk.Left[I][s];
        if (lacking <= 0)
            continue;
        if (AWalk.Mode != TMode::Free || lacking > 1)
            return -1;
        ++forced;
    }
    return forced;
}

TState Decode(std::uint64_t AKey, int F)
{
    TState state;
    std::array<std::int8_t, 8> first;
    first.fill(-1);
    for (int s = 0; s < F; ++s) {
        const auto code = static_cast<int>((AKey >> (4 * s)) & 15);
        state.Partner[s] = Loose;
        if (code < Open) {
            state.Type[s] = static_cast<std::uint8_t>(code);
            continue;
        }
        state.Type[s] = Open;
        if (code == static_cast<int>(LooseCode))
            continue;
        const int label = code - static_cast<int>(FirstPairCode);
        if (first[label] < 0) {
            first[label] = static_cast<std::int8_t>(s);
        } else {
            state.Partner[s] = first[label];
            state.Partner[first[label]] = static_cast<std::int8_t>(s);
        }
    }
    state.Type[F] = Zero;
    state.Partner[F] = Loose;
    state.Ends = static_cast<int>(AKey >> EndsShift);
    return state;
}

// The state of the window moved on by one square (slot 0 drops out, done), its
// pieces labelled in slot order so that equal states have equal keys.
std::uint64_t Encode(const TState& AState, int F)
{
    std::uint64_t key = static_cast<std::uint64_t>(AState.Ends) << EndsShift;
    std::array<std::int8_t, 16> label;
    label.fill(-1);
    std::uint64_t nextLabel = 0;
    for (int s = 1; s <= F; ++s) {
        std::uint64_t code = AState.Type[s];
        if (code == Open) {
            const int partner = AState.Partner[s];
            if (partner == Loose) {
                code = LooseCode;
            } else {
                if (label[s] < 0) {
                    label[s] = static_cast<std::int8_t>(nextLabel);
                    label[partner] = static_cast<std::int8_t>(nextLabel);
                    ++nextLabel;
                }
                code = FirstPairCode + static_cast<std::uint64_t>(label[s]);
            }
        }
        key |= code << (4 * (s - 1));
    }
    return key;
}

// Adds the edge between slots AV and AU, whose squares end with degrees ATargetV
// and ATargetU; false when the edge breaks the path. Only the last square may
// finish a piece with both ends final (AMayFinish), or close the cycle (AMayClose).
bool Join(TState& S, int AV, int AU, int ATargetV, int ATargetU, bool AMayFinish, bool AMayClose)
{
    if (S.Type[AV] == Full || S.Type[AU] == Full)
        return false;
    if (S.Type[AV] == Open && S.Partner[AV] == AU) {
        if (!AMayClose)
            return false;
        S.Type[AV] = Full;
        S.Type[AU] = Full;
        ++S.Completed;
        return true;
    }
    int a = S.Type[AV] == Zero ? AV : S.Partner[AV];
    int b = S.Type[AU] == Zero ? AU : S.Partner[AU];
    S.Type[AV] = S.Type[AV] == Zero && ATargetV == 2 ? Open : Full;
    S.Type[AU] = S.Type[AU] == Zero && ATargetU == 2 ? Open : Full;
    if (a == AV && S.Type[AV] == Full)
        a = Loose;
    if (b == AU && S.Type[AU] == Full)
        b = Loose;
    if (a == Loose && b == Loose) {
        if (!AMayFinish)
            return false;
        ++S.Completed;
    } else if (a == Loose) {
        S.Partner[b] = Loose;
    } else if (b == Loose) {
        S.Partner[a] = Loose;
    } else {
        S.Partner[a] = static_cast<std::int8_t>(b);
        S.Partner[b] = static_cast<std::int8_t>(a);
    }
    return true;
}

// Slot AS has had its last chance of an edge: it must have its final degree, or,
// on the whole board, become one of the path's two free ends.
bool Finish(TState& S, int AS, TMode AMode, bool ALast)
{
    if (S.Type[AS] == Full)
        return true;
    if (S.Type[AS] == Zero || AMode != TMode::Free || ++S.Ends > 2)
        return false;
    S.Type[AS] = Full;
    const int partner = S.Partner[AS];
    if (partner == Loose) {
        if (!ALast)
            return false;
        ++S.Completed;
    } else {
        S.Partner[partner] = Loose;
    }
    return true;
}

// Takes square I into every state that AKey stands for: each way of joining it
// to its neighbours taken before it. AEmit gets the next step's keys; on the last
// square the paths completed are added to AResult.
template <typename TEmit>
void Expand(const TWalk& AWalk, int I, std::uint64_t AKey, TExactCount ACount, TEmit&& AEmit, TExactCount& AResult)
{
    const int F = AWalk.F;
    const bool last = I == AWalk.N - 1;
    const TState base = Decode(AKey, F);
    const int targetV = AWalk.Target[I];
    const std::array<int, 4>& back = AWalk.Back[I];
    const int backCount = AWalk.BackCount[I];
    const auto targetOf = [&](int ASlot) { return AWalk.Target[I - F + ASlot]; };
    const bool mayClose = last && AWalk.Mode == TMode::Closed;
    // Step 1. The squares a new edge can change are I and its neighbours before
    // it; the others lack what they lacked in every way of taking I.
    std::uint32_t changed = std::uint32_t{1} << F;
    for (int k = 0; k < backCount; ++k)
        changed |= std::uint32_t{1} << back[k];
    const std::uint32_t window = (std::uint32_t{2} << F) - 1;
    const int forcedBefore = Forced(AWalk, base, I, window & ~changed);
    if (forcedBefore < 0 || base.Ends + forcedBefore > 2)
        return;
    // Step 2. Each way: drop it when a square cannot get its degree any more,
    // then settle the squares whose last chance it was.
    const auto settle = [&](TState& S) {
        const int forced = Forced(AWalk, S, I, changed);
        if (forced < 0 || S.Ends + forcedBefore + forced > 2)
            return;
        for (const int s : AWalk.Finish[I])
            if (!Finish(S, s, AWalk.Mode, last))
                return;
        if (!last)
            AEmit(Encode(S, F), ACount);
        else if (S.Completed == 1)
            AResult = CheckedAdd(AResult, ACount);
    };

    TState none = base;
    settle(none);
    for (int a = 0; a < backCount; ++a) {
        TState one = base;
        if (Join(one, F, back[a], targetV, targetOf(back[a]), last, mayClose))
            settle(one);
        if (targetV < 2)
            continue;
        for (int b = a + 1; b < backCount; ++b) {
            TState two = base;
            if (Join(two, F, back[a], targetV, targetOf(back[a]), last, mayClose)
                && Join(two, F, back[b], targetV, targetOf(back[b]), last, mayClose))
                settle(two);
        }
    }
}

std::uint64_t Mix(std::uint64_t AKey)
{
    AKey ^= AKey >> 33;
    AKey *= 0xff51afd7ed558ccdULL;
    AKey ^= AKey >> 33;
    AKey *= 0xc4ceb9fe1a85ec53ULL;
    AKey ^= AKey >> 33;
    return AKey;
}

constexpr std::uint64_t BytesPerSlot = sizeof(std::uint64_t) + sizeof(TExactCount);

// The bytes the tables hold, against the limit: a table that would pass it is
// never allocated.
class TMemory {
public:
    explicit TMemory(std::uint64_t ALimit) : Limit(ALimit) {}

    void Take(std::uint64_t ABytes)
    {
        const std::uint64_t now = Held.fetch_add(ABytes) + ABytes;
        if (now > Limit) {
            Held.fetch_sub(ABytes);
            throw TFrontierMemoryError("the count's states need more than its memory limit of "
                                           + std::to_string(Limit) + " bytes",
                                       now, Limit);
        }
        std::uint64_t peak = Peak.load();
        while (now > peak && !Peak.compare_exchange_weak(peak, now)) {
        }
    }
    void Give(std::uint64_t ABytes) { Held.fetch_sub(ABytes); }

    const std::uint64_t Limit;
    std::atomic<std::uint64_t> Held{0};
    std::atomic<std::uint64_t> Peak{0};
};

// One step's states, packed.
struct TFlat {
    std::vector<std::uint64_t> Keys;
    std::vector<TExactCount> Counts;
};

// A shard of the next step's states: open addressing, linear probing, at most
// seven tenths full.
struct TTable {
    std::mutex Lock;
    std::vector<std::uint64_t> Keys;
    std::vector<TExactCount> Counts;
    std::size_t Used = 0;

    // Adds ACount to AKey's entry (AHash = Mix(AKey)); true when the key is new.
    bool Add(std::uint64_t AKey, std::uint64_t AHash, TExactCount ACount, TMemory& AMemory)
    {
        if ((Used + 1) * 10 > Keys.size() * 7)
            Grow(AMemory);
        const std::size_t mask = Keys.size() - 1;
        for (std::size_t at = AHash & mask;; at = (at + 1) & mask) {
            if (Keys[at] == AKey) {
                Counts[at] = CheckedAdd(Counts[at], ACount);
                return false;
            }
            if (Keys[at] == EmptyKey) {
                Keys[at] = AKey;
                Counts[at] = ACount;
                ++Used;
                return true;
            }
        }
    }

    void Grow(TMemory& AMemory)
    {
        const std::size_t size = std::max<std::size_t>(64, Keys.size() * 2);
        AMemory.Take(size * BytesPerSlot);
        std::vector<std::uint64_t> keys;
        std::vector<TExactCount> counts;
        try {
            keys.assign(size, EmptyKey);
            counts.resize(size);
        } catch (const std::bad_alloc&) {
            AMemory.Give(size * BytesPerSlot);
            throw;
        }
        const std::size_t mask = size - 1;
        for (std::size_t i = 0; i < Keys.size(); ++i)
            if (Keys[i] != EmptyKey) {
                std::size_t at = Mix(Keys[i]) & mask;
                while (keys[at] != EmptyKey)
                    at = (at + 1) & mask;
                keys[at] = Keys[i];
                counts[at] = Counts[i];
            }
        AMemory.Give(Keys.size() * BytesPerSlot);
        Keys = std::move(keys);
        Counts = std::move(counts);
    }

    // Packs the entries into a TFlat and frees the table.
    TFlat Pack(TMemory& AMemory)
    {
        TFlat flat;
        AMemory.Take(Used * BytesPerSlot);
        try {
            flat.Keys.reserve(Used);
            flat.Counts.reserve(Used);
        } catch (const std::bad_alloc&) {
            AMemory.Give(Used * BytesPerSlot);
            throw;
        }
        for (std::size_t i = 0; i < Keys.size(); ++i)
            if (Keys[i] != EmptyKey) {
                flat.Keys.push_back(Keys[i]);
                flat.Counts.push_back(Counts[i]);
            }
        AMemory.Give(Keys.size() * BytesPerSlot);
        Keys = {};
        Counts = {};
        Used = 0;
        return flat;
    }
};

constexpr std::size_t ChunkStates = 4096;
constexpr std::size_t BatchEntries = 64;
constexpr int ShardsPerThread = 16;
constexpr auto ProgressEvery = std::chrono::milliseconds(100);

// What the passes of one count share: threads, memory, the stop request and the
// progress figures.
struct TRunContext {
    int Threads = 1;
    TMemory Memory;
    const std::atomic<bool>* Stop = nullptr;
    const TFrontierHooks& Hooks;
    std::chrono::steady_clock::time_point Began = std::chrono::steady_clock::now();
    TFrontierProgress Progress;
    std::uint64_t PeakStates = 0;

    TRunContext(int AThreads, std::uint64_t ALimit, const std::atomic<bool>* AStop, const TFrontierHooks& AHooks)
        : Threads(AThreads), Memory(ALimit), Stop(AStop), Hooks(AHooks)
    {
    }

    bool StopRequested() const { return Stop && Stop->load(std::memory_order_relaxed); }

    void Report(std::uint64_t AStates)
    {
        if (!Hooks.OnProgress)
            return;
        Progress.States = AStates;
        Progress.Bytes = Memory.Held.load();
        Progress.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Began).count();
        Hooks.OnProgress(Progress);
    }
};

// One dynamic program over the whole walk; its figure, or none when stopped.
std::optional<TExactCount> RunPass(const TWalk& AWalk, TRunContext& AContext)
{
    std::vector<TFlat> current(1);
    // Before the first square every slot stands for a square off the board: done.
    std::uint64_t startKey = 0;
    for (int s = 0; s < AWalk.F; ++s)
        startKey |= std::uint64_t{Full} << (4 * s);
    AContext.Memory.Take(BytesPerSlot);
    current[0].Keys.push_back(startKey);
    current[0].Counts.push_back(1);
    std::uint64_t currentStates = 1;
    TExactCount result = 0;

    for (int i = 0; i < AWalk.N && currentStates > 0; ++i) {
        // Step 1. Cut the step's states into chunks that the threads take in turn;
        // a step of a few chunks runs on fewer threads, one on the calling thread,
        // and the next step's tables are sharded by the threads that fill them.
        std::vector<std::pair<std::size_t, std::size_t>> chunks;
        for (std::size_t flat = 0; flat < current.size(); ++flat)
            for (std::size_t at = 0; at < current[flat].Keys.size(); at += ChunkStates)
                chunks.emplace_back(flat, at);
        const int workers =
            static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(AContext.Threads), chunks.size()));
        const std::size_t shards = workers <= 1 ? 1 : static_cast<std::size_t>(ShardsPerThread * workers);
        std::vector<TTable> next(shards);
        std::vector<TFlat> packed(shards);
        std::atomic<std::size_t> nextChunk{0};
        std::atomic<std::size_t> nextShard{0};
        std::atomic<std::uint64_t> nextStates{0};
        std::atomic<bool> halt{false};
        std::mutex lock;
        std::condition_variable finished;
        int workersDone = 0;
        std::exception_ptr failure;
        const auto fail = [&] {
            std::lock_guard guard(lock);
            if (!failure)
                failure = std::current_exception();
            halt = true;
        };
        std::barrier<> expanded(std::max(1, workers));

        // Step 2. Each thread expands its chunks into batches per shard, and adds a
        // full batch to its shard's table under that table's lock.
        // AOnCaller: the only worker, on the calling thread, which reports progress
        // as it goes.
        const auto work = [&](bool AOnCaller) {
            TExactCount found = 0;
            try {
                std::vector<std::pair<std::uint64_t, TExactCount>> batches(shards * BatchEntries);
                std::vector<std::size_t> filled(shards, 0);
                const auto flush = [&](std::size_t AShard) {
                    std::uint64_t added = 0;
                    std::lock_guard guard(next[AShard].Lock);
                    for (std::size_t e = 0; e < filled[AShard]; ++e) {
                        const auto& [key, count] = batches[AShard * BatchEntries + e];
                        added += next[AShard].Add(key, Mix(key), count, AContext.Memory);
                    }
                    filled[AShard] = 0;
                    nextStates += added;
                };
                const auto emit = [&](std::uint64_t AKey, TExactCount ACount) {
                    const std::uint64_t hash = Mix(AKey);
                    const std::size_t shard = static_cast<std::size_t>(((hash >> 32) * shards) >> 32);
                    batches[shard * BatchEntries + filled[shard]] = {AKey, ACount};
                    if (++filled[shard] == BatchEntries)
                        flush(shard);
                };
                auto reported = std::chrono::steady_clock::now();
                for (std::size_t c = nextChunk++; c < chunks.size() && !halt; c = nextChunk++) {
                    if (AOnCaller && std::chrono::steady_clock::now() - reported >= ProgressEvery) {
                        AContext.Report(currentStates + nextStates.load());
                        reported = std::chrono::steady_clock::now();
                    }
                    if (AContext.StopRequested()) {
                        halt = true;
                        break;
                    }
                    const TFlat& flat = current[chunks[c].first];
                    const std::size_t end = std::min(flat.Keys.size(), chunks[c].second + ChunkStates);
                    for (std::size_t at = chunks[c].second; at < end; ++at)
                        Expand(AWalk, i, flat.Keys[at], flat.Counts[at], emit, found);
                }
                for (std::size_t shard = 0; shard < shards && !halt; ++shard)
                    flush(shard);
            } catch (const std::bad_alloc&) {
                try {
                    throw TFrontierMemoryError("the machine ran out of memory for the count's states",
                                               AContext.Memory.Held.load(), AContext.Memory.Limit);
                } catch (...) {
                    fail();
                }
            } catch (...) {
                fail();
            }
            {
                std::lock_guard guard(lock);
                try {
                    result = CheckedAdd(result, found);
                } catch (...) {
                    if (!failure)
                        failure = std::current_exception();
                    halt = true;
                }
            }
            // Step 3. Once every thread has expanded, the step's states go and the
            // next step's tables are packed, shard by shard.
            expanded.arrive_and_wait();
            try {
                const std::size_t tables = std::max(shards, current.size());
                for (std::size_t shard = nextShard++; shard < tables && !halt; shard = nextShard++) {
                    if (shard < current.size()) {
                        AContext.Memory.Give(current[shard].Keys.size() * BytesPerSlot);
                        current[shard] = {};
                    }
                    if (shard < shards)
                        packed[shard] = next[shard].Pack(AContext.Memory);
                }
            } catch (...) {
                fail();
            }
            std::lock_guard guard(lock);
            ++workersDone;
            finished.notify_all();
        };

        if (workers <= 1) {
            work(true);
        } else {
            std::vector<std::jthread> pool;
            for (int w = 0; w < workers; ++w)
                pool.emplace_back(work, false);
            std::unique_lock guard(lock);
            while (!finished.wait_for(guard, ProgressEvery, [&] { return workersDone == workers; })) {
                guard.unlock();
                AContext.Report(currentStates + nextStates.load());
                guard.lock();
            }
        }

        // Step 4. A failure or a stop leaves the tables as they are: free them.
        if (failure || halt) {
            for (const TFlat& flat : current)
                AContext.Memory.Give(flat.Keys.size() * BytesPerSlot);
            for (std::size_t shard = 0; shard < shards; ++shard)
                AContext.Memory.Give((packed[shard].Keys.size() + next[shard].Keys.size()) * BytesPerSlot);
            if (failure)
                std::rethrow_exception(failure);
            return std::nullopt;
        }
        current = std::move(packed);
        AContext.PeakStates = std::max(AContext.PeakStates, currentStates + nextStates.load());
        currentStates = nextStates.load();
        ++AContext.Progress.StepsDone;
        AContext.Report(currentStates);
    }
    return result;
}

// The colour rule on a Columns x Rows board: the knight changes colour at every
// move, so with an even number of squares the ends differ in colour, and with an
// odd number both are of the corners' colour, which has one square more.
bool ColoursAllowPath(int AColumns, int ARows, TPoint AStart, TPoint AEnd)
{
    if (AStart == AEnd)
        return false;
    const int startColour = (AStart.X + AStart.Y) % 2;
    const int endColour = (AEnd.X + AEnd.Y) % 2;
    if (AColumns * ARows % 2 == 0)
        return startColour != endColour;
    return startColour == 0 && endColour == 0;
}

// The most states one step and the next held together, measured on the whole
// board's count, by shorter side (3 to 6) and longer side (from the shorter one
// to 16); a start or end square, or the closed count, holds fewer. The peaks stop
// growing after a few lines: the frontier's states are all reached by then.
constexpr std::array<std::array<std::uint64_t, 14>, 4> MeasuredPeaks{{
    {3, 47, 147, 366, 772, 1654, 2081, 2480, 2851, 2851, 3107, 3107, 3107, 3107},
    {1026, 3549, 9332, 21245, 31406, 36088, 36780, 36944, 36988, 37003, 37006, 37006, 37006},
    {45736, 234432, 768818, 1279604, 1817707, 1817707, 1952208, 1952208, 1952208, 1952208, 1952208, 1952208},
    {9282800, 31778633, 44171153, 53559209, 54889815, 55106199, 55169385, 55185055, 55185798, 55185798, 55185798},
}};

// A state costs 24 bytes in its step's packed array and at most 24 / 0.35 in the
// next step's table, which is between 35 and 70 % full; the tables of many
// threads' shards start at 64 slots each.
constexpr std::uint64_t EstimatedBytesPerState = 88;
constexpr std::uint64_t EstimatedBytesAtLeast = 65536;

// The estimated peak of a board: measured up to a shorter side of 6; for 7, the
// step from 5 to 6 taken once more (peak6 * peak6 / peak5); 0 for a shorter side
// whose states no 64-bit key holds.
std::uint64_t EstimatedStates(int W, int L)
{
    if (W <= 6)
        return MeasuredPeaks[W - MinFrontierSide][L - W];
    if (W > MaxShortSide)
        return 0;
    const TExactCount six = MeasuredPeaks[6 - MinFrontierSide][L - 6];
    return static_cast<std::uint64_t>(six * six / MeasuredPeaks[5 - MinFrontierSide][L - 5]);
}

void CheckRequest(const TFrontierRequest& ARequest)
{
    for (const int side : {ARequest.Columns, ARequest.Rows})
        if (side < MinFrontierSide || side > MaxFrontierSide)
            throw std::invalid_argument("the frontier count takes sides of " + std::to_string(MinFrontierSide)
                                        + " to " + std::to_string(MaxFrontierSide) + " squares, not "
                                        + std::to_string(side));
    if (ARequest.End && !ARequest.Start)
        throw std::invalid_argument("a count to an end square needs a start square");
    if (ARequest.Closed && ARequest.Start)
        throw std::invalid_argument("closed tours are counted without start or end squares");
    for (const auto& square : {ARequest.Start, ARequest.End})
        if (square && (square->X < 0 || square->X >= ARequest.Columns || square->Y < 0 || square->Y >= ARequest.Rows))
            throw std::invalid_argument("square " + std::to_string(square->X) + ", " + std::to_string(square->Y)
                                        + " is off the board");
}

}  // namespace

TFrontierEstimate EstimateFrontier(const TFrontierRequest& ARequest)
{
    CheckRequest(ARequest);
    const int w = std::min(ARequest.Columns, ARequest.Rows);
    const int l = std::max(ARequest.Columns, ARequest.Rows);
    TFrontierEstimate estimate;
    const std::uint64_t states = EstimatedStates(w, l);
    if (states == 0) {
        estimate.States = std::numeric_limits<std::uint64_t>::max();
        estimate.Bytes = std::numeric_limits<std::uint64_t>::max();
        return estimate;
    }
    estimate.InReach = true;
    estimate.Measured = w <= 6;
    estimate.States = states;
    estimate.Bytes = states * EstimatedBytesPerState + EstimatedBytesAtLeast;
    return estimate;
}

TFrontierCount CountFrontier(const TFrontierRequest& ARequest, const TFrontierHooks& AHooks)
{
    CheckRequest(ARequest);
    const std::uint64_t limit = ARequest.MemoryLimit > 0 ? ARequest.MemoryLimit : DefaultFrontierMemoryLimit();
    const TFrontierEstimate estimate = EstimateFrontier(ARequest);
    if (!estimate.InReach)
        throw TFrontierMemoryError("the states of the " + std::to_string(ARequest.Columns) + " x "
                                       + std::to_string(ARequest.Rows) + " board are past any memory",
                                   estimate.Bytes, limit);

    TRunContext context(ARequest.Threads > 0 ? ARequest.Threads : AvailableCpus(), limit, ARequest.Stop, AHooks);
    TFrontierCount count;
    const auto finish = [&] {
        count.PeakStates = context.PeakStates;
        count.PeakBytes = context.Memory.Peak.load();
        count.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - context.Began).count();
        return count;
    };
    const auto stopped = [&] {
        count = {};
        count.Stopped = true;
        return finish();
    };

    // The passes: one dynamic program for the whole board or the closed tours,
    // one per end square the colour rule allows otherwise.
    std::vector<std::optional<TPoint>> ends;
    if (ARequest.End) {
        if (ColoursAllowPath(ARequest.Columns, ARequest.Rows, *ARequest.Start, *ARequest.End))
            ends.push_back(ARequest.End);
    } else if (ARequest.Start) {
        for (int row = 0; row < ARequest.Rows; ++row)
            for (int col = 0; col < ARequest.Columns; ++col) {
                const TPoint end{col, row};
                if (end == *ARequest.Start)
                    continue;
                count.Ends.push_back({end, 0});
                if (ColoursAllowPath(ARequest.Columns, ARequest.Rows, *ARequest.Start, end))
                    ends.push_back(end);
            }
    } else {
        ends.push_back(std::nullopt);
    }
    const int squares = ARequest.Columns * ARequest.Rows;
    context.Progress.Passes = static_cast<int>(ends.size());
    context.Progress.Steps = context.Progress.Passes * squares;
    context.Report(0);

    for (const std::optional<TPoint>& end : ends) {
        const TMode mode = ARequest.Closed ? TMode::Closed : end ? TMode::Fixed : TMode::Free;
        TWalk walk(ARequest.Columns, ARequest.Rows, mode);
        if (end) {
            walk.Target[walk.Index(*ARequest.Start)] = 1;
            walk.Target[walk.Index(*end)] = 1;
        }
        const std::optional<TExactCount> tours = RunPass(walk, context);
        if (!tours)
            return stopped();
        ++context.Progress.PassesDone;
        context.Report(0);
        if (mode == TMode::Free) {
            count.Total = CheckedMul(*tours, 2);
        } else {
            count.Total = CheckedAdd(count.Total, *tours);
            if (ARequest.Start && !ARequest.End)
                for (TFrontierEnd& figure : count.Ends)
                    if (figure.End == *end)
                        figure.Tours = *tours;
        }
    }
    return finish();
}
