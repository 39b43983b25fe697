include(GoogleTest)

# The time limit of every test that sets none of its own, in seconds. The slowest test takes
# about 15 s here; a two-core machine under load may take several times that. A test that
# hangs is then reported as failed and its servers die with it, rather than holding the run.
set(ZENTAVO_TEST_TIMEOUT 300)

# Gives each test of the calling directory that has no TIMEOUT the default one; called at the
# end of a directory's list file, once its tests are added.
function(zentavo_time_limits)
    get_property(tests DIRECTORY PROPERTY TESTS)
    foreach(test IN LISTS tests)
        get_test_property(${test} TIMEOUT timeout)
        if(NOT timeout)
            set_tests_properties(${test} PROPERTIES TIMEOUT ${ZENTAVO_TEST_TIMEOUT})
        endif()
    endforeach()
endfunction()

# zentavo_add_test(<name> MAIN <main> SOURCES ... LIBS ...)
# One GoogleTest executable; every test runs headless in its own build-tree working directory.
# MAIN names the one main() the executable gets, none of SOURCES or LIBS brings its own:
#   gtest    GoogleTest's own, for tests without widgets;
#   qt       a QApplication set up as the program's (tests/support/QtTestMain.cpp);
#   xvfb     the same on a private Xvfb server (tests/e2e/XvfbMain.cpp);
#   wayland  the same on a private headless weston (tests/e2e/WaylandMain.cpp).
function(zentavo_add_test name)
    cmake_parse_arguments(ARG "" "MAIN" "SOURCES;LIBS" ${ARGN})
    if(ARG_MAIN STREQUAL "gtest")
        set(main GTest::gtest_main)
    elseif(ARG_MAIN STREQUAL "qt")
        set(main zentavo_qt_test_main)
    elseif(ARG_MAIN STREQUAL "xvfb")
        set(main zentavo_xvfb_main)
    elseif(ARG_MAIN STREQUAL "wayland")
        set(main zentavo_wayland_main)
    else()
        message(FATAL_ERROR "zentavo_add_test(${name}): MAIN must be gtest, qt, xvfb or wayland")
    endif()
    add_executable(${name} ${ARG_SOURCES})
    # Tests include their shared helpers qualified by folder too: "tests/support/...".
    zentavo_folder_headers(${name} tests)
    # An object library's objects are linked into the executable itself, so its main is
    # defined there and never left to an archive's.
    target_link_libraries(${name} PRIVATE ${main} ${ARG_LIBS} GTest::gtest GTest::gmock)
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${ZENTAVO_TEST_TIMEOUT}
        DISCOVERY_TIMEOUT 30)
endfunction()
