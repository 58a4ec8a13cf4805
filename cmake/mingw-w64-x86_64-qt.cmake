# SPDX-License-Identifier: MIT
# The toolchain that Qt for Windows is built with (cmake/build-windows-qt.sh):
# the project's mingw-w64 toolchain, but with the compiler's runtime as
# DLLs, since Qt's own libraries are DLLs that share one C++ runtime.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake)
set(CMAKE_EXE_LINKER_FLAGS_INIT "")
