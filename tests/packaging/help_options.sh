# The options that quorvane-batch --help names, one a line, sorted: every word
# of the help that begins with a hyphen after a space, a bracket, a bar or a
# comma.  Sourced by the tests of the manual page and of the completion.
HelpOptions()
{
    "$1" --help | grep -oE '(^|[][ |,(])--?[A-Za-z][A-Za-z0-9-]*' | sed -E 's/^[][ |,(]//' | sort -u
}
