# The README as installed: beside format.md, LICENSE and NEWS.md in the
# documentation directory, away from the rest of docs/. Its link to the
# grammar points at the installed format.md; pictures are left out; links to
# files that are not installed become their names in the source tree.
# Sets AUT2DOT_INSTALLED_README to the file written.
file(READ ${PROJECT_SOURCE_DIR}/README.md readme)
string(REPLACE "[`docs/format.md`](docs/format.md)" "[`format.md`](format.md)" readme "${readme}")
string(REGEX REPLACE "!\\[[^]\n]*\\]\\(docs/[^)\n]*\\)\n\n" "" readme "${readme}")
string(REGEX REPLACE "\\[(`docs/[^`\n]*`)\\]\\(docs/[^)\n]*\\)" "\\1" readme "${readme}")
if(readme MATCHES "\\]\\(docs/")
  message(FATAL_ERROR "README.md links into docs/ in a way cmake/installed-readme.cmake does not rewrite")
endif()
set(AUT2DOT_INSTALLED_README ${PROJECT_BINARY_DIR}/README.md)
set(old "")
if(EXISTS ${AUT2DOT_INSTALLED_README})
  file(READ ${AUT2DOT_INSTALLED_README} old)
endif()
if(NOT old STREQUAL readme)
  file(WRITE ${AUT2DOT_INSTALLED_README} "${readme}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md)
