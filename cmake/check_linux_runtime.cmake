# Fails unless the Linux trainer starts on the oldest systems the README
# names: no glibc symbol version newer than MAX_GLIBC, and no SDL function
# newer than MAX_SDL by the minimum versions of Debian's symbols file for
# libSDL2 (SDL_SYMBOLS). A newer SDL function is looked up at run time
# instead, so that an older SDL still starts the trainer; raising MAX_SDL
# means raising the README's figure with it.
# Usage: cmake -DEXECUTABLE=... -DREADELF=... -DMAX_GLIBC=2.35 -DSDL_SYMBOLS=... -DMAX_SDL=... -P check_linux_runtime.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT EXISTS "${SDL_SYMBOLS}")
  message(FATAL_ERROR "no symbols file for libSDL2 at ${SDL_SYMBOLS}")
endif()

execute_process(COMMAND ${READELF} -V -W ${EXECUTABLE} OUTPUT_VARIABLE versions COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "Name: GLIBC_[0-9.]+" glibc "${versions}")
set(newest_glibc 0)
foreach(entry IN LISTS glibc)
  string(REGEX REPLACE "Name: GLIBC_" "" version "${entry}")
  if(version VERSION_GREATER newest_glibc)
    set(newest_glibc ${version})
  endif()
endforeach()
if(newest_glibc VERSION_GREATER MAX_GLIBC)
  message(FATAL_ERROR "${EXECUTABLE} needs GLIBC_${newest_glibc}, newer than ${MAX_GLIBC}")
endif()

file(STRINGS "${SDL_SYMBOLS}" minimums REGEX "^ SDL_")
execute_process(COMMAND ${READELF} --dyn-syms -W ${EXECUTABLE} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL " UND SDL_[A-Za-z0-9_]+" imported "${symbols}")
set(newest_sdl 0)
foreach(entry IN LISTS imported)
  string(REPLACE " UND " "" function "${entry}")
  # list(FILTER) works in place: the line is looked up in a copy.
  set(lines "${minimums}")
  list(FILTER lines INCLUDE REGEX "^ ${function}@Base ")
  if(NOT lines)
    message(FATAL_ERROR "${function} is not in ${SDL_SYMBOLS}: look it up at run time")
  endif()
  list(GET lines 0 line)
  string(REGEX REPLACE "^ [^ ]+ ([0-9.]+).*" "\\1" version "${line}")
  if(version VERSION_GREATER MAX_SDL)
    message(FATAL_ERROR "${EXECUTABLE} links ${function}, from SDL ${version}, newer than ${MAX_SDL}: "
                        "look it up at run time")
  endif()
  if(version VERSION_GREATER newest_sdl)
    set(newest_sdl ${version})
  endif()
endforeach()
message(STATUS "${EXECUTABLE} needs GLIBC_${newest_glibc} and SDL ${newest_sdl}")
