# The website setting as it appears in the metainfo, the manual page and the package fields.
include(${ZENTAVO_CMAKE_DIR}/WebsiteUrl.cmake)

set(failures 0)
function(expect name address url xml)
    zentavo_website_url(got "${address}")
    zentavo_xml_text(got_xml "${got}")
    if(NOT got STREQUAL url OR NOT got_xml STREQUAL xml)
        message(SEND_ERROR "${name}: got [${got}] and [${got_xml}], want [${url}] and [${xml}]")
    endif()
endfunction()

expect(plain "www.example.com" "https://www.example.com/" "https://www.example.com/")
expect(path_and_query "shop.example.org/a?b=1&c=2" "https://shop.example.org/a?b=1&c=2/"
       "https://shop.example.org/a?b=1&amp;c=2/")
expect(quotes_and_tags [=[a")<b>'x]=] "https://a%22)%3Cb%3E%27x/" "https://a%22)%3Cb%3E%27x/")
expect(blanks_and_backslash "a b\\c\td" "https://a%20b%5Cc%09d/" "https://a%20b%5Cc%09d/")
expect(line_break "a\nSource: evil" "https://a%0ASource:%20evil/" "https://a%0ASource:%20evil/")
expect(non_ascii "café.example" "https://caf%C3%A9.example/" "https://caf%C3%A9.example/")
