# The versions that must agree with the project's: the newest release of NEWS and the newest
# entry of debian/changelog, in any of Debian's forms of it. Stops with the one that does not.
#   cmake -DZENTAVO_CMAKE_DIR=... -DSOURCE=... -DVERSION=... -P VersionsAgree.cmake
cmake_policy(VERSION 3.25)
include(${ZENTAVO_CMAKE_DIR}/WebsiteUrl.cmake)
include(${ZENTAVO_CMAKE_DIR}/News.cmake)
set(PROJECT_VERSION ${VERSION})
zentavo_read_news(${SOURCE}/NEWS)
zentavo_check_debian_changelog(${SOURCE}/debian/changelog ${VERSION})
