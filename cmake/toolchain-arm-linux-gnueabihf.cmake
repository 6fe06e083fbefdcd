# Cross build for arm-linux-gnueabihf with Debian's g++-arm-linux-gnueabihf.
# Programs and tests run under qemu-user (qemu-arm), which is also how CTest
# lists and runs the unit tests.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
# The cross compiler's own root, and Debian's multiarch libraries for the
# target (libansilove-dev:ARCH), which lie in /usr/lib/arm-linux-gnueabihf.
set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabihf /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# One set of libraries, always: the cross compiler's loader with its own C
# and C++ libraries first, and the multiarch ones only for what it lacks.
# Without the search path, once libc6 for the target is installed through
# multiarch, the cross loader took that C library through the host's cache
# and some tests spun forever. A program that hangs is ended after 5 minutes.
set(CMAKE_CROSSCOMPILING_EMULATOR timeout -k 10 300 qemu-arm -L /usr/arm-linux-gnueabihf
    -E LD_LIBRARY_PATH=/usr/arm-linux-gnueabihf/lib:/usr/lib/arm-linux-gnueabihf)

