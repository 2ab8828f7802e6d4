# libzip (static) from Debian 12's source, the same version on every target,
# with zlib and bzip2. Windows: crypto through CNG, bzip2 built from source,
# zlib static from MinGW. Linux: crypto through GnuTLS, system zlib and bzip2.

quillon_dependency_source(libzip libzip_source)
set(libzip_tree ${QUILLON_DEPS_BUILD_DIR}/libzip)
file(SHA256 ${CMAKE_CURRENT_LIST_FILE} libzip_recipe)
quillon_copy_source(${libzip_source} ${libzip_tree} ${libzip_recipe} libzip_fresh)

if(libzip_fresh)
  # AE-2 entries (7-Zip's AES archives) carry no CRC; this version still
  # checks it for entries of 20 bytes and more and rejects good archives.
  # The upstream fix: never trust the CRC of an AE-2 entry.
  quillon_replace_once(${libzip_tree}/lib/zip_dirent.c
    "\tif (de->uncomp_size < 20 /* TODO: constant */) {\n\t    crc_valid = false;\n\t}\n"
    "\tcrc_valid = false;\n")
  # Info-ZIP writes a Zip64 folder entry with version 1.0 needed in the
  # central directory and 4.5 in its local header. The version needed says
  # nothing about whether an entry is whole, so the check that every local
  # header agrees with its central entry compares everything else.
  quillon_replace_once(${libzip_tree}/lib/zip_open.c
    "    if ((central->version_needed < local->version_needed)\n"
    "    if (false\n")
  # Bytes after the end record and its comment (a signature block, a copy
  # tool's padding) leave the archive whole: Info-ZIP and 7-Zip read it. A
  # cut archive still fails: its end record, or what that names, is missing.
  quillon_replace_once(${libzip_tree}/lib/zip_open.c
    "\tif (tail_len < comment_len || ((za->open_flags & ZIP_CHECKCONS) && tail_len != comment_len)) {\n"
    "\tif (tail_len < comment_len) {\n")
  # With a data descriptor the local header need not know the CRC and sizes:
  # each of them may be left zero there while the others are written. What
  # is written must still be the central entry's value.
  quillon_replace_once(${libzip_tree}/lib/zip_open.c
    "\tif (((local->bitflags & ZIP_GPBF_DATA_DESCRIPTOR) == 0 || local->crc != 0 || local->comp_size != 0 || local->uncomp_size != 0))\n"
    "\tif ((local->bitflags & ZIP_GPBF_DATA_DESCRIPTOR) == 0 || (local->crc != 0 && local->crc != central->crc) || (local->comp_size != 0 && local->comp_size != central->comp_size) || (local->uncomp_size != 0 && local->uncomp_size != central->uncomp_size))\n")
  # A local Zip64 extra field may hold only the size its header marks with
  # all ones; the compressed size is then the first value, not the second.
  quillon_replace_once(${libzip_tree}/lib/zip_dirent.c
    "\telse if (local) {\n"
    "\telse if (local && got_len >= 16) {\n")
endif()

if(WIN32)
  # The static library: the import library would make the programs need zlib1.dll.
  find_library(ZLIB_LIBRARY NAMES libz.a REQUIRED)
  find_path(ZLIB_INCLUDE_DIR zlib.h REQUIRED)

  quillon_dependency_source(bzip2 bzip2_source)
  quillon_build_dependency(bzip2 SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/bzip2 VERSION_FROM ${bzip2_source}
    OPTIONS -DBZIP2_SOURCE_DIR=${bzip2_source})
  set(BZIP2_INCLUDE_DIR ${QUILLON_DEPS_PREFIX}/include)
  set(BZIP2_LIBRARY_RELEASE ${QUILLON_DEPS_PREFIX}/lib/libbz2.a)
  set(crypto_options -DENABLE_WINDOWS_CRYPTO=ON -DENABLE_GNUTLS=OFF)
else()
  set(crypto_options -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_GNUTLS=ON)
endif()

find_package(ZLIB REQUIRED)
find_package(BZip2 REQUIRED)

set(dependency_paths)
if(WIN32)
  list(APPEND dependency_paths
    -DZLIB_INCLUDE_DIR=${ZLIB_INCLUDE_DIR} -DZLIB_LIBRARY=${ZLIB_LIBRARY}
    -DBZIP2_INCLUDE_DIR=${BZIP2_INCLUDE_DIR} -DBZIP2_LIBRARY_RELEASE=${BZIP2_LIBRARY_RELEASE})
endif()
quillon_build_dependency(libzip SOURCE_DIR ${libzip_tree}
  OPTIONS -DBUILD_SHARED_LIBS=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF
          -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF -DENABLE_LZMA=OFF -DENABLE_BZIP2=ON
          -DENABLE_COMMONCRYPTO=OFF -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF
          ${crypto_options} ${dependency_paths})

# libzip's installed package configuration names the targets of its
# dependencies without looking for them; they are found here first.
if(NOT WIN32)
  find_package(GnuTLS REQUIRED)
  list(APPEND CMAKE_MODULE_PATH ${libzip_tree}/cmake)
  find_package(Nettle REQUIRED)
endif()
set(libzip_DIR ${QUILLON_DEPS_PREFIX}/lib/cmake/libzip)
find_package(libzip CONFIG REQUIRED)
