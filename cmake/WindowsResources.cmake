# SPDX-License-Identifier: MIT
# The resources every Windows program carries (packaging/windows): the
# toolkit's icon, made at build time from packaging/scenepeek.svg with
# rsvg-convert and icotool; the version information (product, version,
# licence) that Explorer shows; and a manifest that sets the process's ANSI
# code page to UTF-8 and makes it long-path aware, and for ScenePeek
# per-monitor DPI aware (PerMonitorV2, as Qt asks for itself).
enable_language(RC)

find_program(THARN_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(THARN_ICOTOOL icotool REQUIRED)

set(THARN_WINDOWS_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging/windows)
set(THARN_RESOURCE_DIR ${CMAKE_BINARY_DIR}/resources)
set(THARN_ICON ${THARN_RESOURCE_DIR}/tharnwick.ico)
add_custom_command(OUTPUT ${THARN_ICON}
  COMMAND ${THARN_WINDOWS_PACKAGING_DIR}/make-icon.sh ${CMAKE_SOURCE_DIR}/packaging/scenepeek.svg ${THARN_ICON}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/scenepeek.svg ${THARN_WINDOWS_PACKAGING_DIR}/make-icon.sh
  COMMENT "Drawing the programs' icon")
add_custom_target(tharn_icon DEPENDS ${THARN_ICON})

# What Explorer says each program is.
set(THARN_DESCRIPTION_tiledump "Converts TT background pictures to BMP images")
set(THARN_DESCRIPTION_layerdump "Converts COD layers to BMP images")
set(THARN_DESCRIPTION_spritedump "Converts the frames of SS sprite files to BMP images")
set(THARN_DESCRIPTION_hagunpack "Copies the files out of HAG archives")
set(THARN_DESCRIPTION_tharn "Checks, renders, exports and changes the game's files")
set(THARN_DESCRIPTION_ScenePeek "Shows scenes with their rails and hotspots")

# FILEVERSION takes four numbers; the fourth is always 0.
set(THARN_RC_VERSION_DOTS "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
string(REPLACE "." "," THARN_RC_VERSION_COMMAS "${THARN_RC_VERSION_DOTS}")

# tharn_windows_resources(TARGET [DPI_AWARE]): the icon, version
# information and manifest of one program.
function(tharn_windows_resources target)
  cmake_parse_arguments(PARSE_ARGV 1 RESOURCE "DPI_AWARE" "" "")
  set(THARN_RC_NAME ${target})
  set(THARN_RC_DESCRIPTION "${THARN_DESCRIPTION_${target}}")
  if(NOT THARN_RC_DESCRIPTION)
    message(FATAL_ERROR "cmake/WindowsResources.cmake: no description of ${target}")
  endif()
  set(THARN_RC_DPI_NOTE "")
  set(THARN_RC_DPI_SETTINGS "")
  if(RESOURCE_DPI_AWARE)
    set(THARN_RC_DPI_NOTE "\n     Its windows are drawn for each monitor's own scale (PerMonitorV2,\n     which Qt would set itself; older systems take the plain per-monitor\n     or system setting).")
    set(THARN_RC_DPI_SETTINGS "\n      <dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm</dpiAware>\n      <dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2, PerMonitor</dpiAwareness>")
  endif()
  set(THARN_RC_ICON ${THARN_ICON})
  set(THARN_RC_MANIFEST ${THARN_RESOURCE_DIR}/${target}.manifest)
  configure_file(${THARN_WINDOWS_PACKAGING_DIR}/program.manifest.in ${THARN_RC_MANIFEST} @ONLY)
  configure_file(${THARN_WINDOWS_PACKAGING_DIR}/program.rc.in ${THARN_RESOURCE_DIR}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${THARN_RESOURCE_DIR}/${target}.rc)
  set_source_files_properties(${THARN_RESOURCE_DIR}/${target}.rc PROPERTIES
    OBJECT_DEPENDS "${THARN_ICON};${THARN_RC_MANIFEST}")
  add_dependencies(${target} tharn_icon)
endfunction()

foreach(program ${THARN_PROGRAMS})
  tharn_windows_resources(${program})
endforeach()
if(TARGET ScenePeek)
  tharn_windows_resources(ScenePeek DPI_AWARE)
endif()
