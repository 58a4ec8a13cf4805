# SPDX-License-Identifier: MIT
# Qt 6 for the Windows build of the viewer. Debian packages no Qt for
# mingw-w64, so cmake/build-windows-qt.sh builds Debian's own qt6-base source
# once into a cache folder outside the build tree and every later configure
# reuses it while the source version and the configure options match.
# The cache folder: THARN_QT_CACHE if set, else $XDG_CACHE_HOME/tharnwick,
# else ~/.cache/tharnwick. THARN_QT_JOBS sets the build's parallel jobs (6).
if(DEFINED ENV{THARN_QT_CACHE})
  set(THARN_QT_CACHE_DEFAULT "$ENV{THARN_QT_CACHE}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(THARN_QT_CACHE_DEFAULT "$ENV{XDG_CACHE_HOME}/tharnwick")
else()
  set(THARN_QT_CACHE_DEFAULT "$ENV{HOME}/.cache/tharnwick")
endif()
set(THARN_QT_CACHE "${THARN_QT_CACHE_DEFAULT}" CACHE PATH
    "Folder where Qt for Windows is built once and kept (outside the build tree)")
if(DEFINED ENV{THARN_QT_JOBS})
  set(THARN_QT_JOBS "$ENV{THARN_QT_JOBS}")
else()
  set(THARN_QT_JOBS 6)
endif()

message(STATUS "Qt for Windows: looking in ${THARN_QT_CACHE}/qt6-windows (the first build takes a while)")
execute_process(
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/build-windows-qt.sh ${THARN_QT_CACHE}/qt6-windows ${THARN_QT_JOBS}
  OUTPUT_VARIABLE THARN_QT_OUTPUT
  OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE qt_result)
string(REGEX REPLACE ".*\n" "" THARN_WINDOWS_QT_DIR "${THARN_QT_OUTPUT}")
if(NOT qt_result EQUAL 0 OR NOT EXISTS ${THARN_WINDOWS_QT_DIR}/lib/cmake/Qt6/Qt6Config.cmake)
  message(FATAL_ERROR "Could not build Qt for Windows from Debian's qt6-base source (see the logs in ${THARN_QT_CACHE}/qt6-windows)")
endif()
message(STATUS "Qt for Windows: ${THARN_WINDOWS_QT_DIR}")

# The installation is found as if it were part of mingw's root; its host
# tools (moc, uic, rcc) are Debian's own of the same version.
list(APPEND CMAKE_FIND_ROOT_PATH ${THARN_WINDOWS_QT_DIR})
list(APPEND CMAKE_PREFIX_PATH ${THARN_WINDOWS_QT_DIR})
set(QT_HOST_PATH /usr CACHE PATH "")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")

# What ScenePeek.exe needs beside it: the Qt DLLs, the windows platform
# plugin, and the compiler's runtime DLLs, which Qt's DLLs link to. The
# offscreen plugin and Qt Test serve the tests under wine alone.
set(THARN_QT_RUNTIME_DLLS
  ${THARN_WINDOWS_QT_DIR}/bin/Qt6Core.dll ${THARN_WINDOWS_QT_DIR}/bin/Qt6Gui.dll ${THARN_WINDOWS_QT_DIR}/bin/Qt6Widgets.dll)
foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                  OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${runtime_path}" OR NOT EXISTS "${runtime_path}")
    message(FATAL_ERROR "mingw-w64's ${runtime} was not found")
  endif()
  file(REAL_PATH ${runtime_path} runtime_path)
  list(APPEND THARN_QT_RUNTIME_DLLS ${runtime_path})
endforeach()
set(THARN_QT_PLATFORM_PLUGIN ${THARN_WINDOWS_QT_DIR}/plugins/platforms/qwindows.dll)
set(THARN_QT_STYLE_PLUGIN ${THARN_WINDOWS_QT_DIR}/plugins/styles/qwindowsvistastyle.dll)

set(THARN_QT_BIN_DIR ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
file(COPY ${THARN_QT_RUNTIME_DLLS} DESTINATION ${THARN_QT_BIN_DIR})
file(COPY ${THARN_QT_PLATFORM_PLUGIN} ${THARN_WINDOWS_QT_DIR}/plugins/platforms/qoffscreen.dll
     DESTINATION ${THARN_QT_BIN_DIR}/platforms)
if(EXISTS ${THARN_QT_STYLE_PLUGIN})
  file(COPY ${THARN_QT_STYLE_PLUGIN} DESTINATION ${THARN_QT_BIN_DIR}/styles)
endif()
if(THARN_BUILD_TESTS)
  file(COPY ${THARN_WINDOWS_QT_DIR}/bin/Qt6Test.dll DESTINATION ${THARN_QT_BIN_DIR})
endif()
