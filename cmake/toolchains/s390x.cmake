# Cross build for s390x (Debian's g++-s390x-linux-gnu), tests under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(AUT2DOT_TRIPLE s390x-linux-gnu)
set(AUT2DOT_QEMU qemu-s390x-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
