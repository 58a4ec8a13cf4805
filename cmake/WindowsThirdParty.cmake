# SPDX-License-Identifier: MIT
# The libraries of the core and of tharn for the Windows build. Debian builds
# none of them for mingw-w64, so they come from Debian's own sources:
#  - libspng from its source package (apt-get source, unpacked under the build
#    folder), compiled against mingw's zlib (libz-mingw-w64-dev);
#  - zstd, Nettle (its SHA-256 alone) and libzip from their source packages
#    the same way, for mod packages; libzip against mingw's zlib too;
#  - GoogleTest from /usr/src/googletest (package googletest);
#  - CLI11 and nlohmann-json are headers alone: their Debian headers are
#    reached through a folder of their own, so that no other Linux header
#    comes into a Windows compile.
# Each defines the target the Linux build gets from its package.
enable_language(C)

set(THARN_THIRD_PARTY_DIR ${CMAKE_BINARY_DIR}/third-party)

# --- libspng ----------------------------------------------------------------
set(THARN_SPNG_SOURCE ${THARN_THIRD_PARTY_DIR}/libspng)
if(NOT EXISTS ${THARN_SPNG_SOURCE}/spng/spng.c)
  message(STATUS "Fetching Debian's source package of libspng")
  execute_process(
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/fetch-debian-source.sh libspng ${THARN_THIRD_PARTY_DIR}
    RESULT_VARIABLE fetch_result)
  if(NOT fetch_result EQUAL 0 OR NOT EXISTS ${THARN_SPNG_SOURCE}/spng/spng.c)
    message(FATAL_ERROR "Could not fetch libspng's source package (apt-get source libspng)")
  endif()
endif()
# Linked into the programs: an .exe needs no zlib1.dll beside it.
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)
add_library(tharn_spng STATIC ${THARN_SPNG_SOURCE}/spng/spng.c)
target_include_directories(tharn_spng SYSTEM PUBLIC ${THARN_SPNG_SOURCE}/spng)
target_compile_definitions(tharn_spng PUBLIC SPNG_STATIC)
target_link_libraries(tharn_spng PUBLIC ZLIB::ZLIB)
add_library(PkgConfig::SPNG ALIAS tharn_spng)

# Unpacks Debian's source package of package into the third-party folder
# unless the file that proves it is there already.
function(tharn_fetch_debian_source package proof)
  if(NOT EXISTS ${THARN_THIRD_PARTY_DIR}/${package}/${proof})
    message(STATUS "Fetching Debian's source package of ${package}")
    execute_process(
      COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/fetch-debian-source.sh ${package} ${THARN_THIRD_PARTY_DIR}
      RESULT_VARIABLE fetch_result)
    if(NOT fetch_result EQUAL 0 OR NOT EXISTS ${THARN_THIRD_PARTY_DIR}/${package}/${proof})
      message(FATAL_ERROR "Could not fetch ${package}'s source package (apt-get source ${package})")
    endif()
  endif()
endfunction()

# --- zstd ---------------------------------------------------------------------
# The library's C files alone (no assembly, no threads): compression for
# tharn mod make, decompression for reading mods.
tharn_fetch_debian_source(libzstd lib/zstd.h)
set(THARN_ZSTD_SOURCE ${THARN_THIRD_PARTY_DIR}/libzstd/lib)
file(GLOB THARN_ZSTD_FILES
  ${THARN_ZSTD_SOURCE}/common/*.c ${THARN_ZSTD_SOURCE}/compress/*.c ${THARN_ZSTD_SOURCE}/decompress/*.c)
add_library(tharn_zstd STATIC ${THARN_ZSTD_FILES})
target_include_directories(tharn_zstd SYSTEM PUBLIC ${THARN_ZSTD_SOURCE})
target_compile_definitions(tharn_zstd PRIVATE ZSTD_DISABLE_ASM)
add_library(PkgConfig::ZSTD ALIAS tharn_zstd)

# --- Nettle: SHA-256 ------------------------------------------------------------
# The three C files of SHA-256 in their portable form; the headers are
# reached as <nettle/...> through a folder of their own.
tharn_fetch_debian_source(nettle sha256.c)
set(THARN_NETTLE_SOURCE ${THARN_THIRD_PARTY_DIR}/nettle)
add_library(tharn_nettle STATIC
  ${THARN_NETTLE_SOURCE}/sha256.c ${THARN_NETTLE_SOURCE}/sha256-compress.c ${THARN_NETTLE_SOURCE}/write-be32.c)
set(THARN_NETTLE_HEADERS ${THARN_THIRD_PARTY_DIR}/nettle-include)
file(MAKE_DIRECTORY ${THARN_NETTLE_HEADERS})
file(CREATE_LINK ${THARN_NETTLE_SOURCE} ${THARN_NETTLE_HEADERS}/nettle SYMBOLIC)
target_include_directories(tharn_nettle PRIVATE ${THARN_NETTLE_SOURCE})
target_include_directories(tharn_nettle SYSTEM PUBLIC ${THARN_NETTLE_HEADERS})
add_library(PkgConfig::NETTLE ALIAS tharn_nettle)

# --- libzip ---------------------------------------------------------------------
# Its own CMake build, as a static library with zlib alone: no encryption,
# no bzip2 or LZMA, none of its tools, tests or documents.
tharn_fetch_debian_source(libzip lib/zip.h)
foreach(option ENABLE_COMMONCRYPTO ENABLE_GNUTLS ENABLE_MBEDTLS ENABLE_OPENSSL ENABLE_WINDOWS_CRYPTO ENABLE_BZIP2
               ENABLE_LZMA BUILD_TOOLS BUILD_REGRESS BUILD_EXAMPLES BUILD_DOC BUILD_SHARED_LIBS LIBZIP_DO_INSTALL)
  set(${option} OFF CACHE BOOL "" FORCE)
endforeach()
set(CMAKE_POLICY_DEFAULT_CMP0063 NEW)
add_subdirectory(${THARN_THIRD_PARTY_DIR}/libzip ${THARN_THIRD_PARTY_DIR}/libzip-build EXCLUDE_FROM_ALL SYSTEM)
# Its zipconf.h says it is static; its Windows file layer's warnings are
# upstream's, not ours to see in every build.
target_compile_options(zip PRIVATE -w)
add_library(PkgConfig::LIBZIP ALIAS zip)

# --- header-only libraries ----------------------------------------------------
set(THARN_HEADER_DIR ${THARN_THIRD_PARTY_DIR}/include)
foreach(header_folder CLI nlohmann)
  if(NOT EXISTS /usr/include/${header_folder})
    message(FATAL_ERROR "/usr/include/${header_folder} is missing (packages libcli11-dev, nlohmann-json3-dev)")
  endif()
  file(MAKE_DIRECTORY ${THARN_HEADER_DIR})
  file(CREATE_LINK /usr/include/${header_folder} ${THARN_HEADER_DIR}/${header_folder} SYMBOLIC)
endforeach()
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${THARN_HEADER_DIR})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${THARN_HEADER_DIR})

# --- GoogleTest ---------------------------------------------------------------
if(THARN_BUILD_TESTS)
  if(NOT EXISTS /usr/src/googletest/CMakeLists.txt)
    message(FATAL_ERROR "/usr/src/googletest is missing (package googletest)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${THARN_THIRD_PARTY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # GoogleTest's own build names its targets GTest::gtest and GTest::gtest_main.
endif()
