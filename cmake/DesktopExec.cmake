# zentavo_desktop_exec(<out> <path>)
# Sets <out> to <path> as the Exec key of a desktop entry names it: as it is when it holds only
# plain characters, else quoted, with the characters that a quoted argument reserves escaped
# (" ` $ \), and every backslash then escaped once more for the key's string value. A percent
# sign is a field code there, so it is doubled either way.
function(zentavo_desktop_exec out path)
    string(REPLACE "%" "%%" path "${path}")
    if(path MATCHES "^[-A-Za-z0-9_./+@%,:=~]+$")
        set(${out} "${path}" PARENT_SCOPE)
        return()
    endif()
    string(REPLACE "\\" "\\\\" path "${path}")
    string(REPLACE "\"" "\\\"" path "${path}")
    string(REPLACE "`" "\\`" path "${path}")
    string(REPLACE "$" "\\$" path "${path}")
    string(REPLACE "\\" "\\\\" path "${path}")
    set(${out} "\"${path}\"" PARENT_SCOPE)
endfunction()
