# Cross build for aarch64 (Debian's g++-aarch64-linux-gnu), tests under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(AUT2DOT_TRIPLE aarch64-linux-gnu)
set(AUT2DOT_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
