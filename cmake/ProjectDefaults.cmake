# Language level, warnings and platform definitions for Quillon's own targets.
# Dependencies are built with their own flags and never link this.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# A compiler cache outside the build tree makes a fresh clone's build quick
# when the same sources were compiled before, in this clone or another one:
# paths are hashed relative to the source tree.
find_program(QUILLON_CCACHE ccache)
if(QUILLON_CCACHE)
  set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${QUILLON_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

option(QUILLON_WERROR "Treat warnings in Quillon's own code as errors" OFF)
option(QUILLON_SANITIZE "Build Quillon's own code with AddressSanitizer and UBSan (Linux)" OFF)
option(QUILLON_TSAN "Build Quillon's own code with ThreadSanitizer (Linux; not with QUILLON_SANITIZE)" OFF)

add_library(quillon_defaults INTERFACE)
target_compile_options(quillon_defaults INTERFACE -Wall -Wextra $<$<BOOL:${QUILLON_WERROR}>:-Werror>)

if(WIN32)
  enable_language(RC)
  # Wide Windows API everywhere; text crosses into it through one converter.
  target_compile_definitions(quillon_defaults INTERFACE
    UNICODE _UNICODE NOMINMAX _WIN32_WINNT=0x0601)
elseif(QUILLON_SANITIZE)
  target_compile_options(quillon_defaults INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(quillon_defaults INTERFACE -fsanitize=address,undefined)
elseif(QUILLON_TSAN)
  target_compile_options(quillon_defaults INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(quillon_defaults INTERFACE -fsanitize=thread)
endif()
if(QUILLON_SANITIZE OR QUILLON_TSAN)
  # A sanitizer's report needs only line tables (inlined frames included);
  # full debug information adds about a sixth to these trees' compile time.
  target_compile_options(quillon_defaults INTERFACE $<$<CONFIG:RelWithDebInfo>:-g1>)
endif()
