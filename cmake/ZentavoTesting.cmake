include(GoogleTest)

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
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        DISCOVERY_TIMEOUT 30)
endfunction()
