# Configures, builds and runs website_probe, and checks that the program holds every row
# byte for byte.
cmake_policy(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
execute_process(
    COMMAND ${CMAKE_COMMAND} -S "${PROBE_SOURCE}" -B "${WORK}" -G "${GENERATOR}"
            -DCMAKE_CXX_COMPILER=${CXX} -DZENTAVO_CMAKE_DIR=${ZENTAVO_CMAKE_DIR}
    RESULT_VARIABLE configured OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT configured EQUAL 0)
    message(FATAL_ERROR "the probe did not configure:\n${log}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build "${WORK}"
                RESULT_VARIABLE built OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the probe did not build:\n${log}")
endif()
execute_process(COMMAND "${WORK}/website_probe" RESULT_VARIABLE ran OUTPUT_VARIABLE held)
if(NOT ran EQUAL 0)
    message(FATAL_ERROR "the probe did not run")
endif()

file(READ "${WORK}/names.txt" names)
file(READ "${WORK}/expected.txt" expected)
string(REPLACE "\n" ";" held "${held}")
string(REPLACE "\n" ";" expected "${expected}")
set(i 0)
foreach(name IN LISTS names)
    list(GET held ${i} got)
    list(GET expected ${i} want)
    if(NOT "${name}=${got}" STREQUAL "${want}")
        message(SEND_ERROR "${name}: the program holds '${got}', the setting is ${want}")
    endif()
    math(EXPR i "${i} + 1")
endforeach()
