# Cross build for armhf (Debian's g++-arm-linux-gnueabihf), tests under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(AUT2DOT_TRIPLE arm-linux-gnueabihf)
set(AUT2DOT_QEMU qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
