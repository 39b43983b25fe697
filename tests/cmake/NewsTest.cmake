# The release notes as the metainfo gets them, and the notes that must stop the configure
# rather than lose a line; the Debian changelog that must name the project's version.
#   cmake -DZENTAVO_CMAKE_DIR=... -DWORK=... -P NewsTest.cmake
include(${ZENTAVO_CMAKE_DIR}/WebsiteUrl.cmake)
include(${ZENTAVO_CMAKE_DIR}/News.cmake)
file(MAKE_DIRECTORY ${WORK})

if(DEFINED ROW_FILE)
    # One refused row, run as a script of its own so that its stop can be seen.
    set(PROJECT_VERSION 2.0.0)
    if(ROW_FILE MATCHES "changelog$")
        zentavo_check_debian_changelog(${ROW_FILE})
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
file(WRITE ${WORK}/changelog "zentavo (2.0.0-3) bookworm${semicolon} urgency=medium\n")
zentavo_check_debian_changelog(${WORK}/changelog)

# name|file|its text|what the stop must say
set(refused
    "changelog of another version|changelog|zentavo (1.0.0-1) bookworm@ urgency=medium\n|the newest entry is of 1.0.0, the project's 2.0.0"
    "changelog without a Debian revision|changelog|zentavo (2.0.0) bookworm@ urgency=medium\n|names no version"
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
