# The Debian package: `cpack -G DEB` in the build directory.
#
# Whoever builds it sets the Maintainer field with
# -DCPACK_PACKAGE_CONTACT="Name <address>"; there is no default, since a
# placeholder address would be published with the package, and cpack stops
# without one.
set(CPACK_PACKAGE_NAME aut2dot)
set(CPACK_PACKAGE_VENDOR "the aut2dot authors")
set(CPACK_PACKAGE_CONTACT "" CACHE STRING "The Debian package's Maintainer field: \"Name <address>\"")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert an automaton to a Graphviz DOT graph")
set(CPACK_PACKAGE_DESCRIPTION "aut2dot is a filter that reads one automaton in a plain text format
(states with a fill flag and a tag list, transitions labelled with
propositional formulas in prefix notation) on standard input and writes a
Graphviz DOT digraph on standard output. It converts in one pass and in
constant memory, reports the first syntax error with a fixed message and
exit status 1, and never reports a failed read or write as success.")
if(AUT2DOT_VIEWER)
  string(APPEND CPACK_PACKAGE_DESCRIPTION "
The package also carries the viewer, /usr/share/aut2dot/aut2dot.html: one
web page, working offline, that converts with the same converter compiled
to WebAssembly and draws with Graphviz's WebAssembly build.")
endif()
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS graphviz)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Debian's layout of the staged files: compressed man page, copyright,
# changelog.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian-staging.cmake)
set(CPACK_AUT2DOT_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_AUT2DOT_OBJCOPY ${CMAKE_OBJCOPY})
include(CPack)
