# The decimal and calculation libraries and their tests, without Qt. GoogleTest is built from
# the sources that Debian's libgtest-dev ships, so that it matches the target (-m32 included).
set(ZENTAVO_GTEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH "GoogleTest's source tree")

if(BUILD_TESTING)
    # Before the project's warning options, which are not GoogleTest's to meet.
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${ZENTAVO_GTEST_SOURCE_DIR} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()

add_compile_options(-Wall -Wextra -Wpedantic)
if(ZENTAVO_WERROR)
    add_compile_options(-Werror)
endif()

include(cmake/ZentavoHeaders.cmake)
add_subdirectory(decimal)
add_subdirectory(calc)

if(BUILD_TESTING)
    include(cmake/ZentavoTesting.cmake)
    add_subdirectory(tests/decimal)
    add_subdirectory(tests/calc)
endif()
