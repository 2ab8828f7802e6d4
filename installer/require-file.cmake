# cmake -DFILE=path -P require-file.cmake: fails with a clear message when the
# file is missing (the 32-bit extension comes from another build tree).
if(NOT EXISTS "${FILE}")
  message(FATAL_ERROR "${FILE} is missing: build the win32 preset first (scripts/package builds both)")
endif()
