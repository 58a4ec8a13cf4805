# SPDX-License-Identifier: MIT
# Cross-building for 64-bit Windows with Debian's mingw-w64 (GCC, POSIX
# thread model). Programs link the compiler's runtime statically, so an .exe
# needs no DLL beyond Windows' own. Tests run under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(THARN_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${THARN_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${THARN_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${THARN_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${THARN_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(THARN_WINE NAMES wine wine64)
if(THARN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${THARN_WINE})
endif()
