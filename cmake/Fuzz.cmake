# Fuzzing build (scripts/fuzz): configured with clang and -DTOOLSET_FUZZ=ON,
# every object is instrumented for libFuzzer and AddressSanitizer.
#
#   toolset_fuzz_target(NAME SOURCES files... [LINKS libs...] [DEPENDS targets...]
#                       [DEFINES defs...])
#       a libFuzzer program in the staging tree's bin/; DEPENDS names the
#       libraries it loads by name, so they are built with it.
option(TOOLSET_FUZZ "Instrument the build for libFuzzer and make the fuzz targets" OFF)

if(TOOLSET_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TOOLSET_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address)
endif()

function(toolset_fuzz_target name)
  if(NOT TOOLSET_FUZZ)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LINKS;DEPENDS;DEFINES" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LINKS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_compile_definitions(${name} PRIVATE ${A_DEFINES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TOOLSET_STAGE}/${TOOLSET_BIN_DIR})
  if(A_DEPENDS)
    add_dependencies(${name} ${A_DEPENDS})
  endif()
endfunction()
