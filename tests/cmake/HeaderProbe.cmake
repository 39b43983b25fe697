# Builds each header probe and checks that it compiles, or fails because its header is not
# found: a probe broken for any other reason proves nothing.
cmake_policy(VERSION 3.25)

file(STRINGS "${ROWS}" rows)
foreach(row IN LISTS rows)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 name)
    list(GET fields 2 header)
    list(GET fields 3 want)
    list(GET fields 4 target)
    execute_process(COMMAND ${CMAKE_COMMAND} --build "${BUILD}" --config "${CONFIG}"
                            --target ${target}
                    RESULT_VARIABLE built OUTPUT_VARIABLE log ERROR_VARIABLE log)
    string(REGEX REPLACE "[.+]" "\\\\\\0" pattern "${header}")
    if(want STREQUAL "seen" AND NOT built EQUAL 0)
        message(SEND_ERROR "${name}: ${header} should compile:\n${log}")
    elseif(want STREQUAL "hidden" AND built EQUAL 0)
        message(SEND_ERROR "${name}: ${header} is visible")
    elseif(want STREQUAL "hidden"
           AND NOT log MATCHES "${pattern}[:'\"]? (No such file|file not found)")
        message(SEND_ERROR "${name}: ${header} failed for another reason:\n${log}")
    endif()
endforeach()
