# Read by cpack before it builds a package (CPACK_PROJECT_CONFIG_FILE).
# A Debian package must not go out with a made-up Maintainer or, because a
# tool was missing, without its Depends: cpack would otherwise go on
# silently.
if(CPACK_GENERATOR STREQUAL "DEB")
  if(NOT CPACK_PACKAGE_CONTACT)
    message(FATAL_ERROR "The package has no Maintainer: configure with "
      "-DCPACK_PACKAGE_CONTACT=\"Name <address>\" and run cpack again.")
  endif()
  find_program(AUT2DOT_SHLIBDEPS dpkg-shlibdeps)
  find_program(AUT2DOT_FILE file)
  if(NOT AUT2DOT_SHLIBDEPS OR NOT AUT2DOT_FILE)
    message(FATAL_ERROR "The package's Depends field needs dpkg-shlibdeps and file: "
      "install the Debian packages dpkg-dev and file (apt-get install dpkg-dev file).")
  endif()
endif()
