# The Debian package, built by CPack from this build tree (see scripts/make-package.sh).
#
# A plain install puts LICENSE into the documents folder. With ZENTAVO_DEBIAN_PACKAGE on, the
# build lays the documents out as Debian wants them instead: the licence as `copyright`
# (machine-readable, made from LICENSE, so the text is kept once) and `changelog.gz`.
option(ZENTAVO_DEBIAN_PACKAGE "Lay the documents out for a Debian package and set up CPack" OFF)
set(ZENTAVO_MAINTAINER "The Zentavo developers <zentavo@example.com>" CACHE STRING
    "Maintainer of the Debian package: a name and an e-mail address")

if(NOT ZENTAVO_DEBIAN_PACKAGE)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
    return()
endif()

set(zentavo_debian_dir ${PROJECT_BINARY_DIR}/debian)

# copyright: the licence text as one field, each line indented and an empty line as " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE zentavo_license)
string(REGEX REPLACE "\n$" "" zentavo_license "${zentavo_license}")
string(REGEX REPLACE "\n\n" "\n.\n" zentavo_license "${zentavo_license}")
string(REGEX REPLACE "\n" "\n " zentavo_license "${zentavo_license}")
file(WRITE ${zentavo_debian_dir}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Zentavo
Source: ${ZENTAVO_WEBSITE_URL}

Files: *
Copyright: 2026 The Zentavo developers
License: Expat
 ${zentavo_license}
")

# changelog.gz: every release of NEWS, each dated on its release day at noon UTC.
string(CONFIGURE "${ZENTAVO_CHANGELOG}" zentavo_changelog @ONLY)
file(WRITE ${zentavo_debian_dir}/changelog "${zentavo_changelog}")
zentavo_gzip(zentavo_debian_changelog ${zentavo_debian_dir}/changelog)
install(FILES ${zentavo_debian_dir}/copyright ${zentavo_debian_dir}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})

# lintian reads spelling mistakes out of the binary; the ones it finds are in messages whose
# wording is fixed (see the overrides file), so they are overridden there, each with its reason.
install(FILES ${PROJECT_SOURCE_DIR}/resources/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
    RENAME zentavo)

# The compiler's version note (.comment) says nothing a user needs; the package leaves it out,
# after CPack has stripped the program. Runs after every other install rule of the tree.
install(CODE "execute_process(
    COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/zentavo\"
    COMMAND_ERROR_IS_FATAL ANY)")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zentavo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Zentavo developers")
set(CPACK_PACKAGE_CONTACT "${ZENTAVO_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator for prices, profit, mark-up and margin")
set(CPACK_PACKAGE_DESCRIPTION
"Zentavo is a small desktop calculator for prices and profits. Type two linked
figures out of cost price, selling price, profit, mark-up percent and margin
percent, press Calculate, and Zentavo works out the others, together with the
cost price as a percent of the selling price.

All arithmetic is exact decimal arithmetic with two decimals, in the user's own
currency and without purchase or sales taxes.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZENTAVO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZENTAVO_WEBSITE_URL}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the binary links, from dpkg-shlibdeps; it also brings in libqt6gui6, which
# holds the X11 platform plugin (the pictures are carried as pixels and need no image reader).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the binary loads without linking it: the fonts that the window's typefaces are mapped
# to, the opener of the website link, and the event-sound library that the bell loads when it
# first rings on Wayland (so dpkg-shlibdeps cannot find it).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-comic-neue, xdg-utils, libcanberra0")
# The Wayland platform and the bell's sound, for desktops that run on Wayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, sound-theme-freedesktop")

include(CPack)
