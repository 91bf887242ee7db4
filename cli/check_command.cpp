#include "check_command.h"

#include "batch_environment.h"
#include "batch_output.h"
#include "format.h"
#include "tour_check.h"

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
    if (AOptions.Format == TCheckFormat::Text && AOut)
        AOut << Format("%lld tours checked: %lld valid (%lld closed), %lld not tours; %lld records without a tour",
                       tours, valid, closed, tours - valid, withoutTour)
             << '\n';
    if (!output.Delivered())
        return ExitOutputLost;
    return valid == tours ? ExitDone : ExitNoTour;
}
