#pragma once

#include "tour_reader.h"

#include <optional>
#include <span>
#include <string>

// What the window's command line asks for, read by the batch tool's rules: an
// option's value as the next word or after '=' (--size=10), whole numbers in
// plain digits, every other word refused, '--' ending the options.
struct TWindowOptions {
    std::optional<TTourShape> Size;  // N or COLUMNSxROWS, 3..16 each
    bool ResetSettings = false;
};

// What is answered before the platform starts, and so needs no display.
enum class TWindowAnswer { Help, HelpAll, Version };

// --help, -h, --help-all, --version or -v anywhere before '--' is answered
// whatever else the line holds; the first of them wins.
std::optional<TWindowAnswer> EarlyAnswer(std::span<const std::string> AArgs);

// Reads AArgs, the words after the program's name once Qt has taken its own
// options; the problem when they are not a command the window takes.
std::optional<std::string> ParseWindowOptions(std::span<const std::string> AArgs, TWindowOptions& AOptions);

// The text of --help; with AQt (--help-all) also the options that Qt reads.
std::string WindowHelpText(bool AQt);
