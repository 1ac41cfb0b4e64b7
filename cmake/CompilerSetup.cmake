# C++20, warnings and ccache, shared by the main build and the 32-bit sub-build.
# TOOLSET_SOURCE_ROOT is the checkout's top folder: ccache's base directory, so
# a clone in another folder still hits the cache.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(launcher env CCACHE_BASEDIR=${TOOLSET_SOURCE_ROOT} CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

# Sanitizer build (scripts/sanitize): AddressSanitizer and UndefinedBehaviorSanitizer
# in every object; undefined behaviour stops the program as a memory fault does.
option(TOOLSET_SANITIZE "Instrument the build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(TOOLSET_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # Quicker to build than -O2 -g, line numbers are all a report needs, and
  # the assertions stay on so that a broken invariant shows at its cause.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # The function-type check compares type records by address, and a library
    # loaded by name keeps its own copies: every call into one would be
    # reported, right types or not.
    add_compile_options(-O1 -gline-tables-only -UNDEBUG -fno-sanitize=function)
  else()
    add_compile_options(-O1 -g1 -UNDEBUG)
  endif()
endif()
