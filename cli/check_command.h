#pragma once

#include "batch_options.h"
#include "tour_reader.h"

#include <iosfwd>
#include <optional>
#include <string_view>

enum class TCheckFormat { Text, Json };

// What a check is told besides its input.
struct TCheckOptions {
    // The board of the tours whose records do not name theirs (--size N: N x N).
    std::optional<TTourShape> Shape;
    TCheckFormat Format = TCheckFormat::Text;
};

// Reads the tours of AIn (named AName in messages) one at a time and writes one
// line for each: in text "NAME:LINE: " and what CheckText says, then a last
// line that counts them and the records without a tour; in JSON the object of
// CheckJson, and nothing for a record without a tour. Returns the exit
// status: ExitDone when every tour is valid, ExitNoTour (1) when some is not,
// ExitBadUsage (2) when the input cannot be read, said on AErr as
// "quorvane-batch: NAME:LINE: reason" after the lines of the tours before it
// (or "quorvane-batch: NAME: cannot be read" when AIn has failed already),
// ExitOutputLost (3) when AOut fails.
int RunCheck(std::istream& AIn, std::string_view AName, const TCheckOptions& AOptions, std::ostream& AOut,
             std::ostream& AErr);

// --check as the command line asks for it: the file it names (or AStandardInput
// for "-"), on the board of --size, in the format of --format. A file that
// cannot be opened, or a folder, is input that cannot be read.
int RunCheckCommand(const TOptions& AOptions, std::istream& AStandardInput, std::ostream& AOut, std::ostream& AErr);
