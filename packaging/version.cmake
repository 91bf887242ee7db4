# Writes OUTPUT from quorvane_version.h.in with VERSION and the commit of the
# source tree SOURCE, when git can tell it ("-dirty" for uncommitted changes).
# Run at every build; the header is rewritten only when its text changes.
set(QUORVANE_VERSION_TEXT "${VERSION}")
if(GIT)
    execute_process(COMMAND "${GIT}" -C "${SOURCE}" describe --always --dirty --abbrev=7 --exclude=*
                    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
    if(NOT failed AND commit)
        string(APPEND QUORVANE_VERSION_TEXT " (commit ${commit})")
    endif()
endif()
configure_file("${CMAKE_CURRENT_LIST_DIR}/quorvane_version.h.in" "${OUTPUT}" @ONLY)
