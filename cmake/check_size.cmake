# Fails when the executable is larger than the players were promised.
# Usage: cmake -DEXECUTABLE=... -DMAX_KIB=... -P check_size.cmake
cmake_minimum_required(VERSION 3.25)
file(SIZE "${EXECUTABLE}" bytes)
math(EXPR limit "${MAX_KIB} * 1024")
if(bytes GREATER limit)
  message(FATAL_ERROR "${EXECUTABLE} is ${bytes} bytes, over ${MAX_KIB} KiB")
endif()
message(STATUS "${EXECUTABLE} is ${bytes} bytes")
