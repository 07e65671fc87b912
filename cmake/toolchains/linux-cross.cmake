# The common part of the cross toolchains: Debian's cross compilers for
# AUT2DOT_TRIPLE, their libraries under /usr/<triple>, and the tests run
# under qemu-user's AUT2DOT_QEMU (Debian's qemu-user-static).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${AUT2DOT_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${AUT2DOT_TRIPLE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${AUT2DOT_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${AUT2DOT_QEMU} -L /usr/${AUT2DOT_TRIPLE})
