/*
 * Turns the window's command line into an early answer or a set of options, and supplies the help
 * text. EarlyAnswer has to see the words first, because ParseWindowOptions knows no help or
 * version words and refuses them as unknown arguments. Both scan left to right and stop at '--'.
 * In the parser an empty result means success, and a string is the message for the user.
 */
#include "window_options.h"

#include "arguments.h"

std::optional<TWindowAnswer> EarlyAnswer(std::span<const std::string> AArgs)
{
    // Words are compared whole and without regard to their neighbours: '--size --help' answers
    // Help, while '--help=1' matches nothing here.
    for (const std::string& arg : AArgs) {
        if (arg == "--")
            break;
        if (arg == "--help" || arg == "-h")
            return TWindowAnswer::Help;
        if (arg == "--help-all")
            return TWindowAnswer::HelpAll;
        if (arg == "--version" || arg == "-v")
            return TWindowAnswer::Version;
    }
    return std::nullopt;
}

// AOptions should arrive with its defaults, since a value already set counts as a first use of
// that option. On an error it keeps what earlier words stored.
std::optional<std::string> ParseWindowOptions(std::span<const std::string> AArgs, TWindowOptions& AOptions)
{
    for (std::size_t i = 0; i < AArgs.size(); ++i) {
        const std::string& arg = AArgs[i];
        if (arg == "--") {
            if (i + 1 < AArgs.size())
                return "unexpected argument '" + AArgs[i + 1] + "' after --";
            break;
        }
        // Only words starting with '--' are split, at their first '='. Otherwise npos makes substr
        // below take the whole word: '--size=9x6' gives the name '--size', '-s=9' stays '-s=9'.
        const std::size_t equals = arg.starts_with("--") ? arg.find('=') : std::string::npos;
        const std::string name = arg.substr(0, equals);
        if (name == "--reset-settings") {
            if (equals != std::string::npos)
                return "option --reset-settings takes no value";
            if (AOptions.ResetSettings)
                return "option --reset-settings is given twice";
            AOptions.ResetSettings = true;
        } else if (name == "--size") {
            if (AOptions.Size)
                return "option --size is given twice";
            // This check keeps the ++i below inside AArgs.
            if (equals == std::string::npos && i + 1 == AArgs.size())
                return "option --size needs a value";
            // The next word is consumed whatever it looks like, so in '--size --reset-settings'
            // the second word is read as a board size.
            const std::string value = equals == std::string::npos ? AArgs[++i] : arg.substr(equals + 1);
            const auto shape = ParseBoardShape(value);
            if (!shape)
                return "invalid board size '" + value
                       + "': must be N or COLUMNSxROWS, each a whole number from 3 to 16";
            AOptions.Size = *shape;
        } else {
            return "unknown argument '" + arg + "'";
        }
    }
    return std::nullopt;
}

std::string WindowHelpText(bool AQt)
{
    std::string text = "Usage:\n"
                       "  quorvane [--size N|CxR] [--reset-settings] [Qt options]\n"
                       "  quorvane --help | -h | --help-all\n"
                       "  quorvane --version | -v\n"
                       "\n"
                       "Opens the window that searches knight's tours between any two squares of the\n"
                       "board.\n"
                       "\n"
                       "  --size N|CxR      start on the N x N board, or on the board of C columns by\n"
                       "                    R rows (9x6), 3 to 16 each (default: the last one, 8 at\n"
                       "                    first)\n"
                       "  --reset-settings  start from the defaults, forgetting every stored setting\n"
                       "  --help, -h        this text; --help-all also lists the options Qt reads\n"
                       "  --version, -v     the version\n"
                       "\n"
                       "An option's value may follow it as the next argument or after '=' (--size=10).\n"
                       "'--' ends the options.\n"
                       "\n"
                       "Exit status: 0, or 2 for bad arguments.\n";
    // The leading newline sets this section off with a blank line from the text above.
    if (AQt)
        text += "\n"
                "Qt reads its own options before the window does (see the documentation of\n"
                "QGuiApplication and QApplication), among them:\n"
                "  -platform NAME, -platformpluginpath PATH, -platformtheme NAME, -plugin NAME,\n"
                "  -qwindowgeometry GEOMETRY, -qwindowicon ICON, -qwindowtitle TITLE, -reverse,\n"
                "  -session NAME, -display DISPLAY, -style NAME, -stylesheet FILE, -widgetcount\n";
    return text;
}
