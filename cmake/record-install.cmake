# Runs last in every install of this build: adds the files it wrote to the
# build's own record, which `cmake --build build --target uninstall`
# (cmake/uninstall.cmake) reads. CMake's install_manifest.txt cannot serve:
# every install rewrites it, CPack's staging install too, so after packaging
# it would name the package's files. Installs into the build tree (CPack's
# staging) are not recorded. The manifest's paths leave DESTDIR out (CPack's
# Debian generator stages with it): the files written are under it. Needs
# AUT2DOT_INSTALL_RECORD and AUT2DOT_BINARY_DIR.
set(installed)
foreach(path IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
  set(file "$ENV{DESTDIR}${path}")
  string(FIND "${file}" "${AUT2DOT_BINARY_DIR}/" at)
  if(NOT at EQUAL 0)
    list(APPEND installed "${file}")
  endif()
endforeach()
if(installed)
  if(EXISTS "${AUT2DOT_INSTALL_RECORD}")
    file(STRINGS "${AUT2DOT_INSTALL_RECORD}" recorded)
    list(PREPEND installed ${recorded})
  endif()
  list(REMOVE_DUPLICATES installed)
  list(JOIN installed "\n" lines)
  file(WRITE "${AUT2DOT_INSTALL_RECORD}" "${lines}\n")
endif()
