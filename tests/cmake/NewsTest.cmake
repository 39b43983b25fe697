# The release notes as the metainfo gets them, and the notes that must stop the configure
# rather than lose a line; the Debian versions that are of the project's version, in every form
# Debian writes them, and the ones that are not.
#   cmake -DZENTAVO_CMAKE_DIR=... -DWORK=... -P NewsTest.cmake
cmake_policy(VERSION 3.25)
include(${ZENTAVO_CMAKE_DIR}/WebsiteUrl.cmake)
include(${ZENTAVO_CMAKE_DIR}/News.cmake)
file(MAKE_DIRECTORY ${WORK})

if(DEFINED ROW_FILE)
    # One refused row, run as a script of its own so that its stop can be seen.
    set(PROJECT_VERSION 2.0.0)
    if(ROW_FILE MATCHES "changelog$")
        zentavo_check_debian_changelog(${ROW_FILE} ${PROJECT_VERSION})
    else()
        zentavo_read_news(${ROW_FILE})
    endif()
    return()
endif()

set(PROJECT_VERSION 2.0.0)
file(WRITE ${WORK}/NEWS "Zentavo 2.0.0 (2027-03-01)

- Profit & loss <shown> as it is.
- A note that goes on
  over a second line.

Zentavo 1.0.0 (2026-12-18)

- First release.
")
zentavo_read_news(${WORK}/NEWS)
set(want_xml [=[    <release version="2.0.0" date="2027-03-01">
      <description>
        <ul>
          <li>Profit &amp; loss &lt;shown&gt; as it is.</li>
          <li>A note that goes on over a second line.</li>
        </ul>
      </description>
    </release>
    <release version="1.0.0" date="2026-12-18">
      <description>
        <ul>
          <li>First release.</li>
        </ul>
      </description>
    </release>]=])
string(ASCII 59 semicolon)
if(NOT ZENTAVO_RELEASE_DATE STREQUAL "2027-03-01")
    message(SEND_ERROR "release date: got [${ZENTAVO_RELEASE_DATE}]")
endif()
if(NOT ZENTAVO_RELEASES_XML STREQUAL want_xml)
    message(SEND_ERROR "releases: got\n${ZENTAVO_RELEASES_XML}\nwant\n${want_xml}")
endif()
file(WRITE ${WORK}/changelog "zentavo (1:2.0.0+dfsg-3~bpo12+1) bookworm${semicolon} urgency=medium\n")
zentavo_check_debian_changelog(${WORK}/changelog 2.0.0)

# name|Debian version|of 2.0.0
set(debian_versions
    "with a revision|2.0.0-1|TRUE"
    "a later revision|2.0.0-12|TRUE"
    "with an epoch|1:2.0.0-1|TRUE"
    "repacked|2.0.0+dfsg-1|TRUE"
    "repacked twice|2.0.0+dfsg1-2|TRUE"
    "repacked with an epoch|3:2.0.0+ds-1|TRUE"
    "a backport|2.0.0-1~bpo12+1|TRUE"
    "a repacked backport|2.0.0+dfsg-1~bpo12+1|TRUE"
    "native|2.0.0|TRUE"
    "native with an epoch|1:2.0.0|TRUE"
    "a native backport|2.0.0~bpo12+1|TRUE"
    "a hyphen in the upstream part|2.0.0+git-x-1|TRUE"
    "an older version|1.0.0-1|FALSE"
    "a longer last number|2.0.01-1|FALSE"
    "a fourth number|2.0.0.1-1|FALSE"
    "a longer first number|12.0.0-1|FALSE"
    "another version after the epoch|2:1.0.0-1|FALSE"
    "the version as the revision|1.0.0-2.0.0|FALSE"
    "an empty revision|2.0.0-|FALSE"
    "a letter as epoch|x:2.0.0-1|FALSE"
    "no digit first|v2.0.0-1|FALSE"
    "empty||FALSE")
foreach(row IN LISTS debian_versions)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 name)
    list(GET fields 1 debian)
    list(GET fields 2 want)
    zentavo_debian_version_is_of(got "${debian}" 2.0.0)
    if(NOT got STREQUAL want)
        message(SEND_ERROR "Debian version ${name} [${debian}]: got ${got}, want ${want}")
    endif()
endforeach()

# name|file|its text|what the stop must say
set(refused
    "changelog of another version|changelog|zentavo (1.0.0-1) bookworm@ urgency=medium\n|the newest entry is of 1.0.0-1, the project's 2.0.0"
    "changelog without a version|changelog|zentavo bookworm@ urgency=medium\n|names no version"
    "changelog of a longer version|changelog|zentavo (1:2.0.01-1) bookworm@ urgency=medium\n|the newest entry is of 1:2.0.01-1"
    "newest is not the project's|NEWS|Zentavo 1.0.0 (2026-12-18)\n\n- Old.\n|the newest release is 1.0.0"
    "a stray line|NEWS|Zentavo 2.0.0 (2027-03-01)\n\nFixed a fault.\n|NEWS:3: neither"
    "continuation before a note|NEWS|Zentavo 2.0.0 (2027-03-01)\n  over a line.\n|NEWS:2: neither"
    "a release without notes|NEWS|Zentavo 2.0.0 (2027-03-01)\n\nZentavo 1.0.0 (2026-12-18)\n\n- Old.\n|release 2.0.0 has no notes"
    "a date of another shape|NEWS|Zentavo 2.0.0 (1 March 2027)\n\n- New.\n|NEWS:1: neither"
    "a semicolon|NEWS|Zentavo 2.0.0 (2027-03-01)\n\n- One@two.\n|no semicolons"
    "a bracket|NEWS|Zentavo 2.0.0 (2027-03-01)\n\n- One [two].\n|no semicolons, brackets")
foreach(row IN LISTS refused)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 name)
    list(GET fields 1 file)
    list(GET fields 2 text)
    list(GET fields 3 said)
    string(REPLACE "\\n" "\n" text "${text}")
    string(REPLACE "@" "${semicolon}" text "${text}")
    file(WRITE ${WORK}/refused/${file} "${text}")
    execute_process(
        COMMAND ${CMAKE_COMMAND} -DZENTAVO_CMAKE_DIR=${ZENTAVO_CMAKE_DIR} -DWORK=${WORK}
                -DROW_FILE=${WORK}/refused/${file} -P ${CMAKE_CURRENT_LIST_FILE}
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(REGEX REPLACE "[ \t\n]+" " " flat "${err}")
    string(FIND "${flat}" "${said}" at)
    if(status EQUAL 0 OR at EQUAL -1)
        message(SEND_ERROR "${name}: status ${status}, said: ${err}")
    endif()
endforeach()
