# zentavo_cpp_string_literal(<out> <text>)
# Sets <out> to a C++ string literal holding exactly the bytes of <text>: every byte is a
# hex escape, so no character of a build setting can end the literal or reach the compiler
# as code. A hex escape is greedy, but the next one always starts with a backslash.
function(zentavo_cpp_string_literal out text)
    string(HEX "${text}" hex)
    string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${hex}")
    set(${out} "\"${escaped}\"" PARENT_SCOPE)
endfunction()
