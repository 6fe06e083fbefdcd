# Cross build for aarch64-linux-gnu with Debian's g++-aarch64-linux-gnu.
# Programs and tests run under qemu-user (qemu-aarch64), which is also how CTest
# lists and runs the unit tests.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# The cross compiler's own root, and Debian's multiarch libraries for the
# target (libansilove-dev:ARCH), which lie in /usr/lib/aarch64-linux-gnu.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# One set of libraries, always: the cross compiler's loader with its own C
# and C++ libraries first, and the multiarch ones only for what it lacks.
# Without the search path, once libc6 for the target is installed through
# multiarch, the cross loader took that C library through the host's cache
# and some tests spun forever. A program that hangs is ended after 5 minutes.
set(CMAKE_CROSSCOMPILING_EMULATOR timeout -k 10 300 qemu-aarch64 -L /usr/aarch64-linux-gnu
    -E LD_LIBRARY_PATH=/usr/aarch64-linux-gnu/lib:/usr/lib/aarch64-linux-gnu)

