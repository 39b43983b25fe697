include(GoogleTest)

# zentavo_add_test(<name> SOURCES ... LIBS ...)
# One GoogleTest executable; every test runs headless in its own build-tree working directory.
function(zentavo_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    # Tests include their shared helpers qualified by folder too: "tests/support/...".
    zentavo_folder_headers(${name} tests)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        DISCOVERY_TIMEOUT 30)
endfunction()
