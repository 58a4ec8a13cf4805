# SPDX-License-Identifier: MIT
# Installation (cmake --install) and the Debian package (cpack -G DEB).
include(GNUInstallDirs)

set(THARN_PACKAGE_NAME "tharnwick-toolkit")
# Debian looks for a package's documents in a folder named after the package.
set(THARN_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/${THARN_PACKAGE_NAME}")
set(THARN_PACKAGING_DIR "${CMAKE_SOURCE_DIR}/packaging")

set(THARN_INSTALLED_PROGRAMS ${THARN_PROGRAMS})
if(TARGET ScenePeek)
  list(APPEND THARN_INSTALLED_PROGRAMS ScenePeek)
endif()
install(TARGETS ${THARN_INSTALLED_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The Python module, for Debian's Python 3, with its type stubs beside it.
if(TARGET tharnwick)
  set(THARN_PYTHON_INSTALL_DIR lib/python3/dist-packages)
  install(TARGETS tharnwick LIBRARY DESTINATION ${THARN_PYTHON_INSTALL_DIR})
  install(FILES ${CMAKE_SOURCE_DIR}/src/python/tharnwick.pyi DESTINATION ${THARN_PYTHON_INSTALL_DIR})
endif()

install(FILES ${THARN_PACKAGING_DIR}/scenepeek.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${THARN_PACKAGING_DIR}/scenepeek.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${THARN_PACKAGING_DIR}/copyright DESTINATION ${THARN_DOC_DIR})
# bash-completion loads a command's completion from a file named after it.
install(FILES ${THARN_PACKAGING_DIR}/completion/tharn.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME tharn)

# Manual pages and the changelog are installed compressed as Debian wants
# them: gzip -9 without a name or a time stamp, so the same text always
# gives the same bytes.
find_program(THARN_GZIP gzip REQUIRED)
set(THARN_COMPRESSED_DIR "${CMAKE_BINARY_DIR}/packaging")
set(THARN_COMPRESSED_FILES "")
function(tharn_compress source compressed_name)
  set(compressed "${THARN_COMPRESSED_DIR}/${compressed_name}")
  get_filename_component(compressed_dir ${compressed} DIRECTORY)
  # Written beside, then renamed: a failed run leaves no cut-off file.
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${compressed_dir}
    COMMAND sh -c "\"$0\" -9n -c \"$1\" > \"$2.new\" && mv \"$2.new\" \"$2\"" ${THARN_GZIP} ${source} ${compressed}
    DEPENDS ${source}
    VERBATIM)
  set(THARN_COMPRESSED_FILES ${THARN_COMPRESSED_FILES} ${compressed} PARENT_SCOPE)
endfunction()

# One page for each program that is installed, named after it, and the
# pages of tharn's nouns (tharn-NOUN.1) where a noun has a page of its own.
set(THARN_MAN_PAGES "")
foreach(program ${THARN_INSTALLED_PROGRAMS})
  if(EXISTS ${THARN_PACKAGING_DIR}/man/${program}.1)
    list(APPEND THARN_MAN_PAGES ${THARN_PACKAGING_DIR}/man/${program}.1)
  else()
    message(WARNING "${program} has no manual page: packaging/man/${program}.1 is missing")
  endif()
endforeach()
if(tharn IN_LIST THARN_INSTALLED_PROGRAMS)
  file(GLOB THARN_NOUN_PAGES CONFIGURE_DEPENDS ${THARN_PACKAGING_DIR}/man/tharn-*.1)
  list(APPEND THARN_MAN_PAGES ${THARN_NOUN_PAGES})
endif()
foreach(page ${THARN_MAN_PAGES})
  get_filename_component(page_name ${page} NAME)
  tharn_compress(${page} man1/${page_name}.gz)
  install(FILES ${THARN_COMPRESSED_DIR}/man1/${page_name}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
# A native package's changelog is changelog.gz (not changelog.Debian.gz).
tharn_compress(${THARN_PACKAGING_DIR}/changelog changelog.gz)
install(FILES ${THARN_COMPRESSED_DIR}/changelog.gz DESTINATION ${THARN_DOC_DIR})
add_custom_target(tharn_compressed_documents ALL DEPENDS ${THARN_COMPRESSED_FILES})

set(CPACK_PACKAGE_NAME "${THARN_PACKAGE_NAME}")
set(CPACK_PACKAGE_VENDOR "Tharnwick toolkit developers")
set(CPACK_PACKAGE_CONTACT "Tharnwick toolkit developers <maintainers@users.noreply.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tools for the data files of the game Tharnwick")
# The extended description: what each program does. CPack indents its lines
# and turns its empty line into the " ." that Debian wants. It is read here
# rather than named as CPACK_PACKAGE_DESCRIPTION_FILE, whose text CPack
# escapes for XML (an apostrophe would reach the package as "&apos;").
file(READ "${THARN_PACKAGING_DIR}/description.txt" CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${THARN_PACKAGING_DIR}/description.txt")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Most of the programs turn the game's pictures into images or show them.
set(CPACK_DEBIAN_PACKAGE_SECTION "graphics")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps finds the module's libraries; the Python it is built for
# and NumPy, which it loads when it is imported, are named here.
if(TARGET tharnwick)
  string(REGEX MATCH "^[0-9]+\\.[0-9]+" THARN_PYTHON_VERSION "${Python_VERSION}")
  math(EXPR THARN_PYTHON_NEXT_MINOR "${Python_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "python3 (>= ${THARN_PYTHON_VERSION}), python3 (<< ${Python_VERSION_MAJOR}.${THARN_PYTHON_NEXT_MINOR}), python3-numpy")
endif()
set(CPACK_STRIP_FILES ON)
include(CPack)
