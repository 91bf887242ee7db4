#include "batch_output.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <unistd.h>

TFdStreambuf::TFdStreambuf(int AFd, const std::atomic<bool>* AStop)
    : FFd(AFd), FStop(AStop)
{
    // The whole array is the put area, so up to 65536 characters gather before overflow is called.
    setp(FBuffer.data(), FBuffer.data() + FBuffer.size());
}

TFdStreambuf::~TFdStreambuf()
{
    Drain();
}

bool TFdStreambuf::Drain()
{
    // How long one wait for a full pipe lasts before the stop flag is looked at.
    constexpr int WaitMilliseconds = 100;
    const char* data = pbase();
    std::size_t left = static_cast<std::size_t>(pptr() - pbase());
    while (left > 0 && FError == 0 && !FAbandoned) {
        pollfd ready{FFd, POLLOUT, 0};
        const int polled = ::poll(&ready, 1, WaitMilliseconds);
        if (polled == 0 || (polled < 0 && errno == EINTR)) {
            // Nothing can be written yet, or a signal came: a stop gives up.
            if (FStop && FStop->load())
                FAbandoned = true;
            continue;
        }
        if (polled < 0) {
            FError = errno;
            break;
        }
        // Writable (or failing, which the write tells): a pipe that has room
        // takes PIPE_BUF bytes without blocking.
        const ssize_t written = ::write(FFd, data, std::min<std::size_t>(left, PIPE_BUF));
        if (written < 0) {
            // EINTR and EAGAIN leave data and left as they were, so the same bytes go back to the
            // poll.
            if (errno != EINTR && errno != EAGAIN)
                FError = errno;
        } else {
            data += written;
            left -= static_cast<std::size_t>(written);
        }
    }
    // The buffer is emptied after a failure too: what was left is dropped, and since the flags
    // stay set, each later Drain fails at once without touching the descriptor.
    setp(FBuffer.data(), FBuffer.data() + FBuffer.size());
    return FError == 0 && !FAbandoned;
}

TFdStreambuf::int_type TFdStreambuf::overflow(int_type ACharacter)
{
    if (!Drain())
        return traits_type::eof();
    // Drain has reset the put area, so the character that did not fit becomes the first in the
    // empty buffer; with eof there is none to store.
    if (!traits_type::eq_int_type(ACharacter, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(ACharacter);
        pbump(1);
    }
    return traits_type::not_eof(ACharacter);
}

int TFdStreambuf::sync()
{
    return Drain() ? 0 : -1;
}

std::string WriteFailureReason(const std::ostream& AOut)
{
    if (const auto* fd = dynamic_cast<const TFdStreambuf*>(AOut.rdbuf()); fd && fd->Error() != 0)
        return std::strerror(fd->Error());
    return "the output stream failed";
}

bool OutputAbandoned(const std::ostream& AOut)
{
    const auto* fd = dynamic_cast<const TFdStreambuf*>(AOut.rdbuf());
    return fd && fd->Abandoned() && fd->Error() == 0;
}

bool TCheckedOutput::Delivered()
{
    if (FLost)
        return false;
    Out.flush();
    if (Out)
        return true;
    // FLost stays false here, which lets the caller tell a stop from a failure.
    if (OutputAbandoned(Out))
        return false;
    FLost = true;
    Err << "quorvane-batch: cannot write output: " << WriteFailureReason(Out) << '\n';
    return false;
}

void TProgressLine::Show(std::int64_t ADone, std::int64_t ATotal, std::int64_t ATries, TClock::time_point ANow)
{
    if (Mode == TProgressMode::Off)
        return;
    const double seconds = std::chrono::duration<double>(ANow - Started).count();
    char text[128];
    const int length = std::snprintf(text, sizeof text, "%lld of %lld pairs, %lld tries, %.0f s",
                                     static_cast<long long>(ADone), static_cast<long long>(ATotal),
                                     static_cast<long long>(ATries), seconds);
    ShowText(std::string(text, static_cast<std::size_t>(length)), ANow);
}

void TProgressLine::ShowText(const std::string& ALine, TClock::time_point ANow)
{
    using namespace std::chrono_literals;
    if (Mode == TProgressMode::Log) {
        if (ANow - Started >= LogInterval && ANow - FLastShown >= LogInterval) {
            Err << "quorvane-batch: " << ALine << '\n' << std::flush;
            FLastShown = ANow;
        }
        return;
    }
    if (Mode == TProgressMode::Off || ANow - Started < 1s || ANow - FLastShown < 250ms)
        return;
    // A line as wide as the terminal would wrap on some terminals, and a
    // wrapped line cannot be wiped from its start: the line stays a column short.
    const int columns = Columns ? Columns() : 0;
    const std::string line =
        columns > 1 ? ALine.substr(0, static_cast<std::size_t>(columns - 1)) : ALine;
    const std::size_t shown = columns > 1 ? std::min<std::size_t>(FShownLength, static_cast<std::size_t>(columns - 1))
                                          : FShownLength;
    // Blanks wipe what is left of a longer line shown before.
    Err << '\r' << line << std::string(shown > line.size() ? shown - line.size() : 0, ' ') << std::flush;
    FShownLength = std::max(shown, line.size());
    FLastShown = ANow;
}

void TProgressLine::BeforeOutput()
{
    if (SharesTerminal)
        Clear();
}

std::optional<double> TSteadyEstimate::Add(double ASeconds, double ASecondsLeft)
{
    if (ASecondsLeft < 0) {
        FRecent.clear();
        return std::nullopt;
    }
    if (FSteady)
        return ASecondsLeft;
    const double end = ASeconds + ASecondsLeft;
    FRecent.emplace_back(ASeconds, end);
    // One estimate from SteadyFor ago or before is kept, to tell that the
    // estimates have spanned that long.
    while (FRecent.size() > 1 && FRecent[1].first <= ASeconds - SteadyFor)
        FRecent.pop_front();
    const double spread = std::max(MinimumSpread, ASecondsLeft / 4);
    FSteady = FRecent.front().first <= ASeconds - SteadyFor
              && std::all_of(FRecent.begin(), FRecent.end(),
                             [&](const auto& AEstimate) { return std::abs(AEstimate.second - end) <= spread; });
    if (!FSteady)
        return std::nullopt;
    FRecent.clear();
    return ASecondsLeft;
}

void TProgressLine::Clear()
{
    if (FShownLength == 0)
        return;
    Err << '\r' << std::string(FShownLength, ' ') << '\r' << std::flush;
    FShownLength = 0;
}
