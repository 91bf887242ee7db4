/*
 * Checks recorded tours read from a file or from standard input and sums up the result in the exit
 * status. RunCheckCommand turns the options into a stream, a name for messages and a
 * TCheckOptions; RunCheck then reads, judges and prints one tour at a time, so the input is never
 * held whole. Both say their own errors on Err, and RunCheck flushes its output before any message
 * about a bad record.
 */
#include "check_command.h"

#include "batch_environment.h"
#include "batch_output.h"
#include "format.h"
#include "tour_check.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>

int RunCheck(std::istream& AIn, std::string_view AName, const TCheckOptions& AOptions, std::ostream& AOut,
             std::ostream& AErr)
{
    // A stream that failed before the first line, such as a file that did not
    // open, must not pass for an empty input.
    if (!AIn) {
        AErr << "quorvane-batch: " << AName << ": cannot be read\n";
        return ExitBadUsage;
    }
    TCheckedOutput output(AOut, AErr);
    TTourReader reader(AIn, AOptions.Shape);
    // Records without a tour are counted apart and are no part of tours, so they do not make a
    // check fail.
    long long tours = 0, valid = 0, closed = 0, withoutTour = 0;
    try {
        while (const std::optional<TReadTour> tour = reader.Next()) {
            if (!tour->HasTour) {
                ++withoutTour;
                continue;
            }
            const TTourCheck check = CheckTour(*tour);
            if (AOptions.Format == TCheckFormat::Json)
                AOut << CheckJson(*tour, check) << '\n';
            else
                AOut << AName << ':' << tour->Line << ": " << CheckText(*tour, check) << '\n';
            ++tours;
            valid += check.Valid() ? 1 : 0;
            // Only a valid tour counts as closed, so closed never exceeds valid.
            closed += check.Valid() && check.Closed ? 1 : 0;
            // Output that is lost has nothing more to take.
            if (!AOut)
                break;
        }
    } catch (const TTourReadError& error) {
        // The lines of the tours before it come first.
        const bool delivered = output.Delivered();
        AErr << "quorvane-batch: " << AName << ':' << error.Line << ": " << error.Reason << '\n';
        return delivered ? ExitBadUsage : ExitOutputLost;
    }
    // With three tours, two valid and one of these closed, this reads: 3 tours checked: 2 valid (1
    // closed), 1 not a tour; 0 records without a tour.
    if (AOptions.Format == TCheckFormat::Text && AOut)
        AOut << Format("%lld %s checked: %lld valid (%lld closed), %lld not %s; %lld %s without a tour", tours,
                       tours == 1 ? "tour" : "tours", valid, closed, tours - valid,
                       tours - valid == 1 ? "a tour" : "tours", withoutTour, withoutTour == 1 ? "record" : "records")
             << '\n';
    if (!output.Delivered())
        return ExitOutputLost;
    // Input without any tour passes, as 0 equals 0.
    return valid == tours ? ExitDone : ExitNoTour;
}

// Needs AOptions.Check to be set.
int RunCheckCommand(const TOptions& AOptions, std::istream& AStandardInput, std::ostream& AOut, std::ostream& AErr)
{
    TCheckOptions check;
    // Rows without a Size sets no shape; a Size alone means a square board.
    if (AOptions.Size)
        check.Shape = TTourShape{*AOptions.Size, AOptions.Rows.value_or(*AOptions.Size)};
    // Any format other than JSON is checked as text.
    check.Format = AOptions.Format == TFormat::Json ? TCheckFormat::Json : TCheckFormat::Text;
    const std::string& file = *AOptions.Check;
    if (file == "-")
        return RunCheck(AStandardInput, "-", check, AOut, AErr);
    const std::string name = ShownArgument(file);
    // A folder opens as a file that reads nothing, which must not pass for an empty input.
    if (std::error_code error; std::filesystem::is_directory(file, error)) {
        AErr << "quorvane-batch: cannot read " << name << ": " << std::strerror(EISDIR) << '\n';
        return ExitBadUsage;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // A stream need not leave an errno when it fails to open, so EIO stands in for 0.
        AErr << "quorvane-batch: cannot read " << name << ": " << std::strerror(errno ? errno : EIO) << '\n';
        return ExitBadUsage;
    }
    return RunCheck(in, name, check, AOut, AErr);
}
