# SPDX-License-Identifier: MIT
# The Windows package (cpack -G ZIP): tharnwick-toolkit-VERSION-win64.zip,
# one folder of that name holding the console programs' .exe files,
# ScenePeek.exe with its DLLs, the README and the copyright.
set(THARN_PACKAGE_NAME "tharnwick-toolkit")
set(THARN_PACKAGING_DIR "${CMAKE_SOURCE_DIR}/packaging")

install(TARGETS ${THARN_PROGRAMS} RUNTIME DESTINATION .)
# ScenePeek.exe with what it needs beside it (cmake/WindowsQt.cmake): Qt's
# DLLs, the compiler's runtime, the windows platform plugin and style.
if(TARGET ScenePeek)
  install(TARGETS ScenePeek RUNTIME DESTINATION .)
  install(FILES ${THARN_QT_RUNTIME_DLLS} DESTINATION .)
  install(FILES ${THARN_QT_PLATFORM_PLUGIN} DESTINATION platforms)
  if(EXISTS ${THARN_QT_STYLE_PLUGIN})
    install(FILES ${THARN_QT_STYLE_PLUGIN} DESTINATION styles)
  endif()
endif()
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${THARN_PACKAGING_DIR}/copyright DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME "${THARN_PACKAGE_NAME}")
set(CPACK_PACKAGE_VENDOR "Tharnwick toolkit developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_SYSTEM_NAME win64)
set(CPACK_PACKAGE_FILE_NAME "${THARN_PACKAGE_NAME}-${PROJECT_VERSION}-win64")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
