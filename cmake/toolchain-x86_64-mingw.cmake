# Cross build for 64-bit Windows with mingw-w64: the build that 64-bit Wine
# runs in the end-to-end tests.
#   cmake -S . -B build/win-x64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-x86_64-mingw.cmake
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TSY_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
