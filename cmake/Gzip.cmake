# zentavo_gzip(<target> <file>)
# Builds <file>.gz in every build, as the target <target>, compressed as Debian installs its
# documents and manual pages (gzip -n: no time stamp, so the same file gives the same bytes).
find_program(ZENTAVO_GZIP gzip REQUIRED)

function(zentavo_gzip target file)
    add_custom_command(
        OUTPUT ${file}.gz
        COMMAND ${ZENTAVO_GZIP} -9 -n -c ${file} > ${file}.gz
        DEPENDS ${file}
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${file}.gz)
endfunction()
