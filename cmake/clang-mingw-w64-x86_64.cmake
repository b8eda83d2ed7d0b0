# Cross-compiles the Windows build with Debian's clang for the MinGW-w64 target, so that
# code only GCC accepts fails here. Clang brings no C++ library of its own for this target:
# it uses the headers and libraries of MinGW's posix g++ (std::mutex, which GoogleTest
# needs) and links with lld; everything links statically as in the GCC build.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TOOLCHAIN_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${TOOLCHAIN_PREFIX})
set(CMAKE_CXX_COMPILER_TARGET ${TOOLCHAIN_PREFIX})
set(CMAKE_RC_COMPILER ${TOOLCHAIN_PREFIX}-windres)
# MinGW's binutils: Debian's clang does not bring llvm-ar and llvm-objdump along.
find_program(CMAKE_AR ${TOOLCHAIN_PREFIX}-ar REQUIRED)
find_program(CMAKE_RANLIB ${TOOLCHAIN_PREFIX}-ranlib REQUIRED)
find_program(CMAKE_OBJDUMP ${TOOLCHAIN_PREFIX}-objdump REQUIRED)
# The sysroot keeps the host's /usr/include and /usr/lib out of clang's search paths.
set(CMAKE_SYSROOT /usr/${TOOLCHAIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Ask MinGW's g++ where its library and C++ headers are, rather than naming its version.
set(mingw_gxx ${TOOLCHAIN_PREFIX}-g++-posix)
execute_process(COMMAND ${mingw_gxx} -print-file-name=libstdc++.a
                OUTPUT_VARIABLE mingw_libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
if(NOT IS_ABSOLUTE "${mingw_libstdcxx}")
  message(FATAL_ERROR "${mingw_gxx} has no libstdc++.a: install g++-mingw-w64-x86-64")
endif()
cmake_path(GET mingw_libstdcxx PARENT_PATH mingw_gcc_lib_dir)

execute_process(COMMAND ${mingw_gxx} -xc++ -E -v -
                INPUT_FILE /dev/null OUTPUT_QUIET ERROR_VARIABLE mingw_gxx_verbose COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "#include <\\.\\.\\.> search starts here:\n(.*)\nEnd of search list" _ "${mingw_gxx_verbose}")
string(REGEX MATCHALL "[^\n ]+/include/c\\+\\+[^\n]*" mingw_cxx_include_dirs "${CMAKE_MATCH_1}")
if(NOT mingw_cxx_include_dirs)
  message(FATAL_ERROR "${mingw_gxx} named no C++ include folders")
endif()

# -isystem, not -I: the library's own headers must not trip -Werror.
set(mingw_cxx_includes "")
foreach(dir IN LISTS mingw_cxx_include_dirs)
  cmake_path(NORMAL_PATH dir)
  string(APPEND mingw_cxx_includes " -isystem ${dir}")
endforeach()
set(CMAKE_CXX_FLAGS_INIT "${mingw_cxx_includes}")
# The posix libstdc++ calls winpthreads, which g++-posix links by itself and clang does not.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -L${mingw_gcc_lib_dir} -lpthread")

# ctest runs the Windows programs through wine.
find_program(WINE_PROGRAM NAMES wine64 wine)
if(WINE_PROGRAM)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE_PROGRAM})
endif()
