#pragma once

#include "batch_environment.h"
#include "batch_options.h"
#include "batch_output.h"

#include <iosfwd>
#include <string>

// What the batch tool's commands share: the options, the checked output, the
// error stream with its progress line, and how a run ends.
class TToolCommand {
protected:
    TToolCommand(const TOptions& AOptions, std::ostream& AOut, std::ostream& AErr,
                 const TBatchEnvironment& AEnvironment);

    // The run's status: AStatus, unless the output was lost or the run stopped;
    // a stop is reported, followed by StopNote.
    int Finish(int AStatus);
    bool Stopped() const { return Environment.Stop && Environment.Stop->load(); }
    // A command line the tool cannot take: AMessage, and where to look.
    int BadUsage(const std::string& AMessage) { return ::BadUsage(Err, AMessage); }
    // AMessage on the error stream; false, for the caller to return.
    bool Refuse(const std::string& AMessage);
    // Says that only AStarted of the AAsked threads could be started, and that
    // the run goes on with them (0: on the calling thread).
    void SayFewerThreads(int AStarted, int AAsked);
    // Whether a file can be made in AFile's folder, so that a long run does not
    // end in a picture that cannot be written; says why not.
    bool CanWriteInto(const std::string& AFile);

    const TOptions& Options;
    std::ostream& Out;
    std::ostream& Err;
    const TBatchEnvironment& Environment;
    TCheckedOutput Output{Out, Err};
    TProgressLine Progress{Err, Environment.ErrIsTerminal ? TProgressMode::Terminal
                                : Options.Progress           ? TProgressMode::Log
                                                             : TProgressMode::Off};
    std::string StopNote;
};
