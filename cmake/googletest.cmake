# GoogleTest for the test suite: the installed package, or, for another
# toolchain (cross compilers, libc++), its sources built with that toolchain:
# -DAUT2DOT_GTEST_SOURCE=/usr/src/googletest. Sets AUT2DOT_HAVE_GTEST.
set(AUT2DOT_GTEST_SOURCE "" CACHE PATH "GoogleTest sources to build with this toolchain instead of the installed GoogleTest")
if(AUT2DOT_GTEST_SOURCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${AUT2DOT_GTEST_SOURCE} googletest EXCLUDE_FROM_ALL)
  # GoogleTest is not held to this project's warnings, and its headers are
  # system headers to the tests, as an installed GoogleTest's are.
  foreach(target gtest gtest_main)
    set_target_properties(${target} PROPERTIES COMPILE_OPTIONS -w)
    get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
    set_target_properties(${target} PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${dirs}")
  endforeach()
  if(NOT TARGET GTest::gtest_main)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
  set(AUT2DOT_HAVE_GTEST ON)
else()
  find_package(GTest QUIET)
  set(AUT2DOT_HAVE_GTEST ${GTest_FOUND})
endif()
if(AUT2DOT_HAVE_GTEST)
  include(GoogleTest)
else()
  message(WARNING "GoogleTest was not found: the tool is built, the tests are not "
    "(install libgtest-dev, or configure with -DBUILD_TESTING=OFF to silence this).")
endif()
