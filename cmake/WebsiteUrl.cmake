# zentavo_website_url(<out> <address>)
# Sets <out> to "https://<address>/" with every byte of <address> that may not stand in an
# address as it is (blanks, quotes, angle brackets, backslashes, control and non-ASCII bytes)
# percent-encoded, so that the website setting can end no line, field or tag of the files
# that name it (the metainfo, the manual page, the package's fields).
function(zentavo_website_url out address)
    string(HEX "${address}" hex)
    string(LENGTH "${hex}" length)
    set(url "")
    set(i 0)
    while(i LESS length)
        string(SUBSTRING "${hex}" ${i} 2 byte)
        math(EXPR code "0x${byte}")
        string(ASCII ${code} char)
        if(char MATCHES "^[-A-Za-z0-9._~:/?#@!$&()*+,;=]$")
            string(APPEND url "${char}")
        else()
            string(TOUPPER "${byte}" byte)
            string(APPEND url "%${byte}")
        endif()
        math(EXPR i "${i} + 2")
    endwhile()
    set(${out} "https://${url}/" PARENT_SCOPE)
endfunction()

# zentavo_xml_text(<out> <text>): <text> with XML's special characters as entities.
function(zentavo_xml_text out text)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    string(REPLACE "\"" "&quot;" text "${text}")
    string(REPLACE "'" "&apos;" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# zentavo_check_url(<setting>): stops the configure unless the setting is an http or https
# address of characters that can stand in an address as they are, so that it ends no line,
# field or tag of the files that name it.
function(zentavo_check_url setting)
    if(NOT "${${setting}}" MATCHES "^https?://[-A-Za-z0-9._~:/?#@!$&()*+,=%]+$")
        message(FATAL_ERROR "${setting} is not an http(s) address of plain characters: "
                            "'${${setting}}' (percent-encode the others)")
    endif()
endfunction()
