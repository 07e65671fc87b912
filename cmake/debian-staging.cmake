# Run by cpack between staging the installed files and building the package
# (CPACK_PRE_BUILD_SCRIPTS). `cmake --install` leaves the files as they are;
# a Debian package carries them in Debian's layout: the man page compressed
# (gzip -9n), LICENSE as the machine-readable copyright file, NEWS.md as
# the Debian changelog, and the binary without the compiler's .comment section.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

file(GLOB_RECURSE pages "${CPACK_TEMPORARY_DIRECTORY}/*/share/man/man*/*.[1-9]")
file(GLOB_RECURSE tools "${CPACK_TEMPORARY_DIRECTORY}/*/bin/aut2dot")
file(GLOB_RECURSE licenses "${CPACK_TEMPORARY_DIRECTORY}/*/share/doc/aut2dot/LICENSE")
if(NOT pages OR NOT tools OR NOT licenses)
  message(FATAL_ERROR "the man page, the tool or LICENSE is not staged under ${CPACK_TEMPORARY_DIRECTORY}")
endif()

foreach(page IN LISTS pages)
  execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

foreach(tool IN LISTS tools)
  execute_process(COMMAND "${CPACK_AUT2DOT_OBJCOPY}" --remove-section=.comment "${tool}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# DEP-5 copyright: the licence text indented by one space, blank lines as " .".
get_filename_component(doc "${licenses}" DIRECTORY)
file(READ "${doc}/LICENSE" license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" holder "${license}")
set(holder "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^MIT License\n\nCopyright[^\n]*\n\n" "" body "${license}")
string(REGEX REPLACE "\n+$" "" body "${body}")
string(REPLACE "\n\n" "\n.\n" body "${body}")
string(REPLACE "\n" "\n " body "${body}")
file(WRITE "${doc}/copyright"
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: aut2dot

Files: *
Copyright: ${holder}
License: Expat
 ${body}
")
# The viewer page, when it was built, embeds Viz.js: Graphviz and Expat
# compiled to WebAssembly, under their own licences.
file(GLOB_RECURSE viewer "${CPACK_TEMPORARY_DIRECTORY}/*/share/aut2dot/aut2dot.html")
if(viewer)
  file(APPEND "${doc}/copyright"
"
Files: viewer/aut2dot.html
Copyright: the aut2dot authors
 Michael Daines (Viz.js)
 AT&T Research and the Graphviz contributors (Graphviz)
 Expat development team (Expat)
License: Expat and EPL-1.0
Comment: The viewer page embeds Viz.js 3.31.0 (npm package @viz-js/viz), a
 WebAssembly build of Graphviz and Expat; aut2dot's own code in it is under
 the Expat licence above, Viz.js and Expat under the Expat licence, Graphviz
 under the Eclipse Public License 1.0. The source of Graphviz is available
 from https://graphviz.org, that of Viz.js from https://github.com/mdaines/viz-js.

License: EPL-1.0
 Eclipse Public License - v 1.0, the licence of Graphviz; its full text is
 at https://www.eclipse.org/legal/epl-v10.html and in Graphviz's sources.
")
endif()
file(REMOVE "${doc}/LICENSE")

# A native package's changelog.gz is its Debian changelog.
execute_process(COMMAND awk -v "maintainer=${CPACK_PACKAGE_CONTACT}"
                        -f "${CPACK_AUT2DOT_SOURCE_DIR}/cmake/news-to-changelog.awk" "${doc}/NEWS.md"
                OUTPUT_FILE "${doc}/changelog" COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE "${doc}/NEWS.md")
execute_process(COMMAND gzip -9nf "${doc}/changelog" COMMAND_ERROR_IS_FATAL ANY)
