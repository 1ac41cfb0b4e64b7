# C++20, warnings and ccache, shared by the main build and the 32-bit sub-build.
# TOOLSET_SOURCE_ROOT is the checkout's top folder: ccache's base directory, so
# a clone in another folder still hits the cache.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

# The debug information and __FILE__ name the checkout's files relative to
# its top folder ("./build/..." for the compile folder, "../../dds/..." for a
# source from there), never another clone's absolute path: a debugger or a
# sanitizer report run from the top of the checkout finds this clone's files.
# ccache hashes the compile folder as the map gives it, so every clone shares
# the cache.
add_compile_options(-ffile-prefix-map=${TOOLSET_SOURCE_ROOT}=.)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(launcher env CCACHE_BASEDIR=${TOOLSET_SOURCE_ROOT}
      CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

# The tree builds without a warning at this level; CI (scripts/check) builds
# with -DTOOLSET_WERROR=ON, so that a warning fails it and none creeps back in.
option(TOOLSET_WERROR "Treat compiler warnings as errors" OFF)
add_compile_options(-Wall -Wextra -Wno-unused-parameter)
if(TOOLSET_WERROR)
  add_compile_options(-Werror)
endif()

# Debug information: "lines" (-g1: function names and line tables, enough
# for backtraces, sanitizer reports and profiles) unless asked for "full"
# (-g: variables and types, for stepping through in a debugger; the Debug
# build type's default) or "none". Full information triples the size of the
# objects and costs about a fifth of the compile time.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(toolset_debug_default full)
else()
  set(toolset_debug_default lines)
endif()
set(TOOLSET_DEBUG_INFO ${toolset_debug_default} CACHE STRING "Debug information: full, lines or none")
set_property(CACHE TOOLSET_DEBUG_INFO PROPERTY STRINGS full lines none)
if(TOOLSET_DEBUG_INFO STREQUAL "lines")
  set(toolset_g -g1)
elseif(TOOLSET_DEBUG_INFO STREQUAL "none")
  set(toolset_g "")
elseif(TOOLSET_DEBUG_INFO STREQUAL "full")
  set(toolset_g -g)
else()
  message(FATAL_ERROR "TOOLSET_DEBUG_INFO must be full, lines or none, not ${TOOLSET_DEBUG_INFO}")
endif()
foreach(lang C CXX)
  foreach(config DEBUG RELWITHDEBINFO)
    string(REGEX REPLACE "(^| )-g[0-9]*( |$)" " ${toolset_g} " flags "${CMAKE_${lang}_FLAGS_${config}}")
    string(STRIP "${flags}" flags)
    set(CMAKE_${lang}_FLAGS_${config} "${flags}")
  endforeach()
endforeach()

# lld links several times faster than the default linker, which matters for
# the hundred-odd libraries and test programs.
find_program(TOOLSET_LLD ld.lld)
if(TOOLSET_LLD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_link_options(-fuse-ld=lld)
endif()
# A program or library records only the libraries it uses, whichever
# compiler links it (the sanitizer build's does not by default): a
# command-line program needs no window system though a library it links
# is also linked by windowed ones.
add_link_options(-Wl,--as-needed)
# Every shared library names each symbol it needs among the libraries it
# links: the platform layer binds the installation's libraries lazily
# (platform/win/library.cpp), which is sound only if none can miss a symbol.
# The sanitizers' runtimes resolve their hooks from the program instead.
if(NOT TOOLSET_SANITIZE AND NOT TOOLSET_FUZZ)
  string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,-z,defs")
  string(APPEND CMAKE_MODULE_LINKER_FLAGS " -Wl,-z,defs")
endif()
# The 32-bit sub-build makes static libraries and test programs only. The
# JIT's hand-written code addresses its tables and routines absolutely, which
# a position-independent program could hold only as relocations in its text
# (lld refuses them): its programs are linked at a fixed address.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  add_link_options(-no-pie)
endif()

# Sanitizer build (scripts/sanitize): AddressSanitizer and UndefinedBehaviorSanitizer
# in every object; undefined behaviour stops the program as a memory fault does.
option(TOOLSET_SANITIZE "Instrument the build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
# The 32-bit programs run under the user-mode emulator, where AddressSanitizer
# cannot map its shadow memory (its own checks fail at start): they get the
# undefined-behaviour checks alone.
if(TOOLSET_SANITIZE)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(toolset_sanitizers undefined)
  else()
    set(toolset_sanitizers address,undefined)
  endif()
  add_compile_options(-fsanitize=${toolset_sanitizers} -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${toolset_sanitizers})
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

# The test programs' own code is compiled for a quick build rather than
# for speed (the libraries they test keep the build type's optimisation):
# -Og halves the compile time of a test file against -O2 and keeps the
# warnings that need the optimiser's flow analysis. Empty: the build type's.
set(TOOLSET_TEST_OPTIMIZE "-Og" CACHE STRING "Optimisation flag of the test programs' own code")

function(_toolset_test_optimize name)
  if(TOOLSET_TEST_OPTIMIZE)
    target_compile_options(${name} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${TOOLSET_TEST_OPTIMIZE}>)
  endif()
endfunction()
