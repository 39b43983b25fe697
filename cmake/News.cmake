# zentavo_read_news(<file>)
# Reads the release notes, newest release first:
#
#   Zentavo 1.0.0 (2026-12-18)
#
#   - A note, which may go on
#     over indented lines.
#
# and sets, in the caller's scope:
#   ZENTAVO_RELEASE_DATE       the newest release's date (it must be PROJECT_VERSION's)
#   ZENTAVO_RELEASES_XML       the metainfo's <release> elements
# A line of another shape stops the configure, so that a note is never silently lost.
function(zentavo_read_news file)
    file(READ "${file}" text)
    if(text MATCHES "[][;\\\\]")
        message(FATAL_ERROR "${file}: no semicolons, brackets or backslashes, please")
    endif()
    string(REGEX REPLACE "\n$" "" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(versions "")
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(line MATCHES "^Zentavo ([0-9]+\\.[0-9]+\\.[0-9]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
            set(version "${CMAKE_MATCH_1}")
            list(APPEND versions "${version}")
            set(date_${version} "${CMAKE_MATCH_2}")
            set(notes_${version} 0)
        elseif(line MATCHES "^- (.+)$" AND DEFINED version)
            math(EXPR notes_${version} "${notes_${version}} + 1")
            set(note_${version}_${notes_${version}} "${CMAKE_MATCH_1}")
        elseif(line MATCHES "^  ([^ ].*)$" AND DEFINED version AND notes_${version} GREATER 0)
            set(n ${notes_${version}})
            string(APPEND note_${version}_${n} "\n${CMAKE_MATCH_1}")
        elseif(NOT line STREQUAL "")
            message(FATAL_ERROR "${file}:${number}: neither a release, a note nor its continuation")
        endif()
    endforeach()
    list(GET versions 0 newest)
    if(NOT newest STREQUAL PROJECT_VERSION)
        message(FATAL_ERROR "${file}: the newest release is ${newest}, the project's ${PROJECT_VERSION}")
    endif()

    set(xml "")
    foreach(version IN LISTS versions)
        if(notes_${version} EQUAL 0)
            message(FATAL_ERROR "${file}: release ${version} has no notes")
        endif()
        string(APPEND xml "    <release version=\"${version}\" date=\"${date_${version}}\">\n"
                          "      <description>\n        <ul>\n")
        foreach(n RANGE 1 ${notes_${version}})
            set(note "${note_${version}_${n}}")
            string(REPLACE "\n" " " flat "${note}")
            zentavo_xml_text(flat "${flat}")
            string(APPEND xml "          <li>${flat}</li>\n")
        endforeach()
        string(APPEND xml "        </ul>\n      </description>\n    </release>\n")
    endforeach()
    string(REGEX REPLACE "\n$" "" xml "${xml}")
    set(ZENTAVO_RELEASE_DATE "${date_${newest}}" PARENT_SCOPE)
    set(ZENTAVO_RELEASES_XML "${xml}" PARENT_SCOPE)
endfunction()

# zentavo_debian_version_is_of(<out> <debian-version> <version>)
# Sets <out> to TRUE when a Debian package version is of upstream <version> in any of the forms
# Debian gives it: an epoch (1:1.0.0-1), a repack (1.0.0+dfsg-1), a backport (1.0.0-1~bpo12+1),
# a native package (1.0.0); else to FALSE. 1.0.01 or 1.0.0.1 are other versions.
function(zentavo_debian_version_is_of out debian version)
    set(${out} FALSE PARENT_SCOPE)
    string(REGEX REPLACE "^[0-9]+:" "" upstream "${debian}")
    # The revision is what follows the last hyphen; a version without one is native.
    if(upstream MATCHES "^(.+)-([A-Za-z0-9.+~]+)$")
        set(upstream "${CMAKE_MATCH_1}")
    endif()
    if(NOT upstream MATCHES "^[0-9][A-Za-z0-9.+~-]*$")
        return()
    endif()
    string(REPLACE "." "\\." pattern "${version}")
    if(upstream STREQUAL version OR upstream MATCHES "^${pattern}[+~]")
        set(${out} TRUE PARENT_SCOPE)
    endif()
endfunction()

# zentavo_check_debian_changelog(<file> <version>)
# Stops when the newest entry of a Debian changelog is not of <version>, so that a package
# never carries another version than the program.
function(zentavo_check_debian_changelog file version)
    file(STRINGS "${file}" first LIMIT_COUNT 1)
    if(NOT first MATCHES "^zentavo \\(([^ ()]+)\\) ")
        message(FATAL_ERROR "${file}: the first line names no version")
    endif()
    zentavo_debian_version_is_of(agrees "${CMAKE_MATCH_1}" "${version}")
    if(NOT agrees)
        message(FATAL_ERROR
            "${file}: the newest entry is of ${CMAKE_MATCH_1}, the project's ${version}")
    endif()
endfunction()
