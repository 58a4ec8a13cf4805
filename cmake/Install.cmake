# SPDX-License-Identifier: MIT
# Installation (cmake --install) and the Debian package (cpack -G DEB).
include(GNUInstallDirs)

set(THARN_INSTALLED_PROGRAMS ${THARN_PROGRAMS})
if(TARGET ScenePeek)
  list(APPEND THARN_INSTALLED_PROGRAMS ScenePeek)
endif()
install(TARGETS ${THARN_INSTALLED_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${CMAKE_SOURCE_DIR}/packaging/scenepeek.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/scenepeek.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME "tharnwick-toolkit")
set(CPACK_PACKAGE_VENDOR "Tharnwick toolkit developers")
set(CPACK_PACKAGE_CONTACT "Tharnwick toolkit developers <maintainers@users.noreply.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tools for the data files of the game Tharnwick")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Unpacks the game's HAG archives, converts its TT, SS and COD pictures to BMP,\n checks and rewrites its scene files, and shows scenes with their overlays.")
include(CPack)
