# SPDX-License-Identifier: MIT
# The Windows packages: the ZIP (cpack -G ZIP) and the installer (cpack -G
# NSIS, Debian's nsis), tharnwick-toolkit-VERSION-win64.zip and .exe. Both
# hold the same tree:
#   bin/        the console programs' .exe files, ScenePeek.exe with its DLLs
#               and Qt's plugins
#   samples/    the sample game
#   licences/   the licence of the toolkit and of each library in the
#               programs, as .txt files with CR LF line ends
#   README-Windows.txt, Tharnwick prompt.cmd (CR LF), README.md
# The installer adds Start menu entries for ScenePeek, a command prompt with
# bin on PATH and the Windows README, a choice to add bin to PATH, and the
# file types ScenePeek opens (packaging/windows/installer.nsh); its
# uninstaller takes all of it back.
set(THARN_PACKAGE_FILE_NAME "tharnwick-toolkit-${PROJECT_VERSION}-win64")
set(THARN_PACKAGING_DIR "${CMAKE_SOURCE_DIR}/packaging")
set(THARN_WINDOWS_TEXT_DIR "${CMAKE_BINARY_DIR}/package-text")

install(TARGETS ${THARN_PROGRAMS} RUNTIME DESTINATION bin)
# ScenePeek.exe with what it needs beside it (cmake/WindowsQt.cmake): Qt's
# DLLs, the compiler's runtime, the windows platform plugin and style.
if(TARGET ScenePeek)
  install(TARGETS ScenePeek RUNTIME DESTINATION bin)
  install(FILES ${THARN_QT_RUNTIME_DLLS} DESTINATION bin)
  install(FILES ${THARN_QT_PLATFORM_PLUGIN} DESTINATION bin/platforms)
  if(EXISTS ${THARN_QT_STYLE_PLUGIN})
    install(FILES ${THARN_QT_STYLE_PLUGIN} DESTINATION bin/styles)
  endif()
  # cpack strips the programs alone; the DLLs come with their symbols and,
  # the compiler's runtime, its debugging information (libstdc++-6.dll is
  # 23 MB so, 2 MB without): stripped too, in the package's copy only.
  set(THARN_PACKAGED_DLLS "")
  foreach(dll ${THARN_QT_RUNTIME_DLLS})
    get_filename_component(dll_name ${dll} NAME)
    list(APPEND THARN_PACKAGED_DLLS bin/${dll_name})
  endforeach()
  get_filename_component(plugin_name ${THARN_QT_PLATFORM_PLUGIN} NAME)
  list(APPEND THARN_PACKAGED_DLLS bin/platforms/${plugin_name})
  if(EXISTS ${THARN_QT_STYLE_PLUGIN})
    get_filename_component(plugin_name ${THARN_QT_STYLE_PLUGIN} NAME)
    list(APPEND THARN_PACKAGED_DLLS bin/styles/${plugin_name})
  endif()
  install(CODE "
    foreach(dll ${THARN_PACKAGED_DLLS})
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${dll}\"
                      RESULT_VARIABLE stripped)
      if(NOT stripped EQUAL 0)
        message(FATAL_ERROR \"could not strip \${dll}\")
      endif()
    endforeach()")
endif()

# Texts a Windows user opens in Notepad: CR LF line ends, whatever the
# source has.
function(tharn_windows_text source name)
  file(READ "${source}" text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE "${THARN_WINDOWS_TEXT_DIR}/${name}" "${text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
endfunction()

file(REMOVE_RECURSE ${THARN_WINDOWS_TEXT_DIR})
configure_file(${THARN_PACKAGING_DIR}/windows/README-Windows.txt.in ${CMAKE_BINARY_DIR}/README-Windows.txt @ONLY)
tharn_windows_text(${CMAKE_BINARY_DIR}/README-Windows.txt README-Windows.txt)
configure_file(${THARN_PACKAGING_DIR}/windows/prompt.cmd.in ${CMAKE_BINARY_DIR}/prompt.cmd @ONLY)
tharn_windows_text(${CMAKE_BINARY_DIR}/prompt.cmd "Tharnwick prompt.cmd")

# The licences, each under the name of what it covers: the toolkit's own,
# and the Debian copyright file of every library built into the programs
# or shipped beside them, with the licence texts those refer to.
set(THARN_LICENCES
  "Tharnwick toolkit|${THARN_PACKAGING_DIR}/copyright"
  "libspng|${THARN_THIRD_PARTY_DIR}/libspng/debian/copyright"
  "zlib|/usr/share/doc/libz-mingw-w64-dev/copyright"
  "CLI11|/usr/share/doc/libcli11-dev/copyright"
  "nlohmann-json|/usr/share/doc/nlohmann-json3-dev/copyright"
  "GCC runtime|/usr/share/doc/gcc-mingw-w64-base/copyright"
  "mingw-w64 runtime|/usr/share/doc/mingw-w64-common/copyright"
  "GPL-2|/usr/share/common-licenses/GPL-2"
  "GPL-3|/usr/share/common-licenses/GPL-3"
  "LGPL-3|/usr/share/common-licenses/LGPL-3")
if(THARN_HAS_MODS)
  list(APPEND THARN_LICENCES
    "zstd|${THARN_THIRD_PARTY_DIR}/libzstd/debian/copyright"
    "Nettle|${THARN_THIRD_PARTY_DIR}/nettle/debian/copyright"
    "libzip|${THARN_THIRD_PARTY_DIR}/libzip/debian/copyright")
endif()
if(TARGET ScenePeek)
  list(APPEND THARN_LICENCES "Qt|${THARN_QT_CACHE}/qt6-windows/source/qt6-base/debian/copyright")
endif()
foreach(licence ${THARN_LICENCES})
  string(REPLACE "|" ";" licence "${licence}")
  list(GET licence 0 licence_name)
  list(GET licence 1 licence_source)
  if(NOT EXISTS "${licence_source}")
    message(FATAL_ERROR "The licence of ${licence_name} is not at ${licence_source}")
  endif()
  tharn_windows_text("${licence_source}" "licences/${licence_name}.txt")
endforeach()

install(DIRECTORY ${THARN_WINDOWS_TEXT_DIR}/ DESTINATION .)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION .)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/samples/ DESTINATION samples PATTERN ".git*" EXCLUDE)

set(CPACK_GENERATOR ZIP NSIS)
# The values below reach NSIS as written here (quotes and backslashes too).
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME "Tharnwick toolkit")
set(CPACK_PACKAGE_VENDOR "Tharnwick toolkit developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_SYSTEM_NAME win64)
set(CPACK_PACKAGE_FILE_NAME "${THARN_PACKAGE_FILE_NAME}")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE "${THARN_WINDOWS_TEXT_DIR}/licences/Tharnwick toolkit.txt")

# The installer. Debian's makensis makes 32-bit installers unless told
# otherwise, and a 32-bit program does not start in a 64-bit-only wine
# prefix (Debian's wine64 without wine32): there "/S" ran nothing and
# installed nothing. A 64-bit installer runs there and on every 64-bit
# Windows, installs into the 64-bit Program Files and writes the 64-bit
# registry that the 64-bit programs read.
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Tharnwick toolkit")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Tharnwick toolkit")
set(CPACK_NSIS_PACKAGE_NAME "Tharnwick toolkit ${PROJECT_VERSION}")
set(CPACK_NSIS_DISPLAY_NAME "Tharnwick toolkit ${PROJECT_VERSION}")
set(CPACK_NSIS_MUI_ICON "${THARN_ICON}")
set(CPACK_NSIS_MUI_UNIICON "${THARN_ICON}")
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\ScenePeek.exe")
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MODIFY_PATH ON)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY bin)
if(TARGET ScenePeek)
  set(CPACK_PACKAGE_EXECUTABLES ScenePeek ScenePeek)
  # The options page's desktop icon, when ticked.
  set(CPACK_CREATE_DESKTOP_LINKS ScenePeek)
endif()
# NSIS reads "\" in a path given by the build as an escape: the include
# names the file with "/".
set(CPACK_NSIS_DEFINES "Target amd64-unicode
!include \"${THARN_PACKAGING_DIR}/windows/installer.nsh\"")
set(CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS "!insertmacro TharnPathOption")
# The command prompt starts in the user's own folder.
set(CPACK_NSIS_CREATE_ICONS_EXTRA "
  SetOutPath \"$PROFILE\"
  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\Tharnwick command prompt.lnk\" \"$INSTDIR\\Tharnwick prompt.cmd\" \"\" \"$SYSDIR\\cmd.exe\" 0
  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\README for Windows.lnk\" \"$INSTDIR\\README-Windows.txt\"
  SetOutPath \"$INSTDIR\"")
set(CPACK_NSIS_DELETE_ICONS_EXTRA "
  Delete \"$SMPROGRAMS\\$MUI_TEMP\\Tharnwick command prompt.lnk\"
  Delete \"$SMPROGRAMS\\$MUI_TEMP\\README for Windows.lnk\"")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "!insertmacro TharnRemovePath")
if(TARGET ScenePeek)
  set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "!insertmacro TharnInstallFileTypes")
  string(APPEND CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "\n!insertmacro TharnRemoveFileTypes")
endif()
include(CPack)
