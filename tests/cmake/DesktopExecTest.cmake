# The launcher's path as the desktop entry's Exec key names it, for any install prefix.
include(${ZENTAVO_CMAKE_DIR}/DesktopExec.cmake)

function(expect name path exec)
    zentavo_desktop_exec(got "${path}")
    if(NOT got STREQUAL exec)
        message(SEND_ERROR "${name}: got [${got}], want [${exec}]")
    endif()
endfunction()

expect(plain "/usr/libexec/zentavo/zentavo-launch" "/usr/libexec/zentavo/zentavo-launch")
expect(home "/home/ann/.local/libexec/zentavo/zentavo-launch"
       "/home/ann/.local/libexec/zentavo/zentavo-launch")
expect(blank "/home/ann b/x" [=["/home/ann b/x"]=])
expect(percent "/opt/100%/x" "/opt/100%%/x")
expect(quote_and_dollar [=[/a"b$c/x]=] [=["/a\\"b\\$c/x"]=])
expect(backquote "/a`b/x" [=["/a\\`b/x"]=])
expect(backslash [=[/a\b/x]=] [=["/a\\\\b/x"]=])
expect(percent_and_blank "/a b%/x" [=["/a b%%/x"]=])
