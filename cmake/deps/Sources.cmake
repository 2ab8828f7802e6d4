# Third-party sources live under .deps/src (fetched by scripts/bootstrap).
# Our build works on a copy in the build tree so that its few, commented
# changes never touch the fetched tree.

set(QUILLON_DEPS_DIR ${PROJECT_SOURCE_DIR}/.deps CACHE PATH "Where scripts/bootstrap puts third-party sources")

function(quillon_dependency_source name out_var)
  set(dir ${QUILLON_DEPS_DIR}/src/${name})
  if(NOT EXISTS ${dir}/.version)
    message(FATAL_ERROR "Source of ${name} is missing in ${dir}: run scripts/bootstrap")
  endif()
  set(${out_var} ${dir} PARENT_SCOPE)
endfunction()

# Copies SOURCE to DEST again whenever the source version or KEY changes;
# sets FRESH_VAR to TRUE when it did, so the caller applies its changes once.
function(quillon_copy_source source dest key fresh_var)
  file(READ ${source}/.version version)
  string(SHA256 stamp "${version}|${key}")
  set(${fresh_var} FALSE PARENT_SCOPE)
  if(EXISTS ${dest}/.copy-stamp)
    file(READ ${dest}/.copy-stamp old)
    if(old STREQUAL stamp)
      return()
    endif()
  endif()
  file(REMOVE_RECURSE ${dest})
  file(COPY ${source}/ DESTINATION ${dest} PATTERN .pc EXCLUDE)
  file(WRITE ${dest}/.copy-stamp ${stamp})
  set(${fresh_var} TRUE PARENT_SCOPE)
endfunction()

# Replaces exactly one occurrence of OLD in FILE; fails loudly when a new
# source version no longer matches, instead of silently building unchanged.
function(quillon_replace_once file old new)
  file(READ ${file} text)
  string(FIND "${text}" "${old}" first)
  string(FIND "${text}" "${old}" last REVERSE)
  if(first EQUAL -1 OR NOT first EQUAL last)
    message(FATAL_ERROR "Expected exactly one match in ${file} for:\n${old}")
  endif()
  string(REPLACE "${old}" "${new}" text "${text}")
  file(WRITE ${file} "${text}")
endfunction()

# Configures, builds and installs a CMake-based dependency while our project
# configures, so find_package() can use it. Skipped when the same source,
# options and toolchain are already installed. VERSION_FROM names the fetched
# tree whose version counts when SOURCE_DIR is a build recipe of our own.
function(quillon_build_dependency name)
  cmake_parse_arguments(ARG "" "SOURCE_DIR;VERSION_FROM" "OPTIONS" ${ARGN})
  set(work ${QUILLON_DEPS_BUILD_DIR}/${name}-build)
  if(NOT ARG_VERSION_FROM)
    set(ARG_VERSION_FROM ${ARG_SOURCE_DIR})
  endif()
  file(READ ${ARG_VERSION_FROM}/.version version)
  # A changed recipe (our own CMakeLists or the changes made to a copy) rebuilds too.
  file(SHA256 ${ARG_SOURCE_DIR}/CMakeLists.txt recipe)
  if(EXISTS ${ARG_SOURCE_DIR}/.copy-stamp)
    file(READ ${ARG_SOURCE_DIR}/.copy-stamp copy)
    string(APPEND recipe "|${copy}")
  endif()
  string(SHA256 stamp "${version}|${recipe}|${ARG_OPTIONS}|${CMAKE_TOOLCHAIN_FILE}|${CMAKE_C_COMPILER}")
  if(EXISTS ${work}/.install-stamp)
    file(READ ${work}/.install-stamp old)
    if(old STREQUAL stamp)
      return()
    endif()
  endif()

  message(STATUS "Building dependency ${name} ${version}")
  set(toolchain)
  if(CMAKE_TOOLCHAIN_FILE)
    set(toolchain -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE})
  endif()
  file(REMOVE_RECURSE ${work})
  foreach(step configure build)
    if(step STREQUAL configure)
      set(command ${CMAKE_COMMAND} -S ${ARG_SOURCE_DIR} -B ${work} -G ${CMAKE_GENERATOR}
          -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=${QUILLON_DEPS_PREFIX}
          -DCMAKE_POSITION_INDEPENDENT_CODE=ON ${toolchain} ${ARG_OPTIONS})
    else()
      set(command ${CMAKE_COMMAND} --build ${work} --target install)
    endif()
    execute_process(COMMAND ${command} RESULT_VARIABLE rc
                    OUTPUT_FILE ${work}-${step}.log ERROR_FILE ${work}-${step}.log)
    if(NOT rc EQUAL 0)
      file(READ ${work}-${step}.log log)
      message(FATAL_ERROR "${name}: ${step} failed\n${log}")
    endif()
  endforeach()
  file(WRITE ${work}/.install-stamp ${stamp})
endfunction()

# The libraries are built with their own flags, never with our sanitizers, so
# the trees of one platform and compiler (the native and the ThreadSanitizer
# tree) share them: libzip and bzip2 are built and installed once, and UnRAR
# and GoogleTest compile from the same sources with the same flags, which the
# compiler cache answers for the second tree. A tree prepares them under a
# lock: two trees may be configured at once.
set(QUILLON_DEPS_BUILD_ROOT ${PROJECT_SOURCE_DIR}/build/deps CACHE PATH "Where the trees share their third-party builds")
set(QUILLON_DEPS_BUILD_DIR
  ${QUILLON_DEPS_BUILD_ROOT}/${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}-${CMAKE_CXX_COMPILER_ID}-${CMAKE_CXX_COMPILER_VERSION})
set(QUILLON_DEPS_PREFIX ${QUILLON_DEPS_BUILD_DIR}/install)
