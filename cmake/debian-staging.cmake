# Run by cpack between staging the installed files and building the package
# (CPACK_PRE_BUILD_SCRIPTS). `cmake --install` leaves the files as they are;
# a Debian package carries them in Debian's layout: the man page compressed
# (gzip -9n), the committed machine-readable copyright file instead of
# LICENSE, NEWS.md as the Debian changelog, and the binary without the
# compiler's .comment section.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

# cpack itself stops without a Maintainer or without `file`, but only notes
# a missing dpkg-shlibdeps and writes a package with no Depends.
find_program(AUT2DOT_SHLIBDEPS dpkg-shlibdeps)
if(NOT AUT2DOT_SHLIBDEPS)
  message(FATAL_ERROR "The package's Depends field needs dpkg-shlibdeps: "
    "install the Debian package dpkg-dev.")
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

# The copyright file names the viewer page, and the licences of what it
# embeds, only in a package that carries the page.
get_filename_component(doc "${licenses}" DIRECTORY)
set(copyright "${CPACK_AUT2DOT_SOURCE_DIR}/cmake/debian/copyright")
file(READ "${copyright}" text)
file(GLOB_RECURSE viewer "${CPACK_TEMPORARY_DIRECTORY}/*/share/aut2dot/aut2dot.html")
if(viewer)
  file(READ "${copyright}-viewer" viewer_text)
  string(APPEND text "${viewer_text}")
endif()
file(WRITE "${doc}/copyright" "${text}")
file(REMOVE "${doc}/LICENSE")

# A native package's changelog.gz is its Debian changelog. An unreleased
# entry is dated when the package is built (or at SOURCE_DATE_EPOCH).
string(TIMESTAMP now "%a, %d %b %Y %H:%M:%S +0000" UTC)
execute_process(COMMAND awk -v "maintainer=${CPACK_PACKAGE_CONTACT}" -v "now=${now}"
                        -f "${CPACK_AUT2DOT_SOURCE_DIR}/cmake/news-to-changelog.awk" "${doc}/NEWS.md"
                OUTPUT_FILE "${doc}/changelog" COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE "${doc}/NEWS.md")
execute_process(COMMAND gzip -9nf "${doc}/changelog" COMMAND_ERROR_IS_FATAL ANY)
