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
file(REMOVE "${doc}/LICENSE")

# A native package's changelog.gz is its Debian changelog.
execute_process(COMMAND awk -v "maintainer=${CPACK_PACKAGE_CONTACT}"
                        -f "${CPACK_AUT2DOT_SOURCE_DIR}/cmake/news-to-changelog.awk" "${doc}/NEWS.md"
                OUTPUT_FILE "${doc}/changelog" COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE "${doc}/NEWS.md")
execute_process(COMMAND gzip -9nf "${doc}/changelog" COMMAND_ERROR_IS_FATAL ANY)
