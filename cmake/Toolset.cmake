# Helpers that every deliverable uses, so that programs, libraries, resource
# libraries and samples land in one staging tree in the build directory that
# mirrors the installed tree:
#
#   stage/bin      programs
#   stage/lib      shared libraries (loaded by name from here)
#   stage/res      resource libraries and message files
#   stage/help     help panels
#   stage/system   system files (templates, tables)
#   stage/samples  bundled samples
#
# `cmake --install` produces the same tree under CMAKE_INSTALL_PREFIX.

set(TOOLSET_STAGE ${CMAKE_BINARY_DIR}/stage)
set(TOOLSET_BIN_DIR bin)
set(TOOLSET_LIB_DIR lib)
set(TOOLSET_RES_DIR res)
set(TOOLSET_HELP_DIR help)
set(TOOLSET_SYSTEM_DIR system)
set(TOOLSET_SAMPLES_DIR samples)
foreach(d bin lib res help system samples)
  file(MAKE_DIRECTORY ${TOOLSET_STAGE}/${d})
endforeach()
set(TOOLSET_TEST_BIN ${CMAKE_BINARY_DIR}/tests)

# Programs find their libraries beside them in ../lib, staged or installed;
# libraries find theirs beside themselves. One search directory each keeps
# the loader from probing every library in directories that cannot hold it.
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_SKIP_BUILD_RPATH OFF)
set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)
set(CMAKE_INSTALL_RPATH "$ORIGIN/../lib;$ORIGIN")

# toolset_library(name SHARED|STATIC sources... [LINKS libs...])
function(toolset_library name kind)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} ${kind} ${A_SOURCES} ${A_UNPARSED_ARGUMENTS})
  if(A_LINKS)
    target_link_libraries(${name} PUBLIC ${A_LINKS})
  endif()
  set_target_properties(${name} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${TOOLSET_STAGE}/${TOOLSET_LIB_DIR}
    ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/archive
    INSTALL_RPATH "$ORIGIN"
    CXX_VISIBILITY_PRESET default)
  if(kind STREQUAL "SHARED" OR kind STREQUAL "MODULE")
    install(TARGETS ${name} LIBRARY DESTINATION ${TOOLSET_LIB_DIR})
  endif()
endfunction()

# toolset_program(name sources... [LINKS libs...])
function(toolset_program name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${A_SOURCES} ${A_UNPARSED_ARGUMENTS})
  if(A_LINKS)
    target_link_libraries(${name} PRIVATE ${A_LINKS})
  endif()
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${TOOLSET_STAGE}/${TOOLSET_BIN_DIR}
    INSTALL_RPATH "$ORIGIN/../lib")
  install(TARGETS ${name} RUNTIME DESTINATION ${TOOLSET_BIN_DIR})
endfunction()

# toolset_test(name sources... [LINKS libs...] [ENV VAR=value...] [GUI])
# A GoogleTest program, discovered by CTest. GUI tests run offscreen.
function(toolset_test name)
  cmake_parse_arguments(A "GUI" "" "SOURCES;LINKS;ENV" ${ARGN})
  add_executable(${name} ${A_SOURCES} ${A_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${A_LINKS} testsupport GTest::gtest GTest::gtest_main GTest::gmock)
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${TOOLSET_TEST_BIN}
    BUILD_WITH_INSTALL_RPATH OFF
    BUILD_RPATH "${TOOLSET_STAGE}/${TOOLSET_LIB_DIR}")
  # GUI programs choose the offscreen platform themselves: a list of
  # variables does not survive the discovered tests' properties whole.
  set(env ${A_ENV})
  if(A_GUI)
    target_sources(${name} PRIVATE $<TARGET_OBJECTS:guitestenv>)
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "${env}"
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST)
endfunction()

# toolset_stage_file(source destination-subdir): copy a data file into the
# staging tree (help, system, samples) and install it.
function(toolset_stage_file src subdir)
  get_filename_component(fname ${src} NAME)
  configure_file(${src} ${TOOLSET_STAGE}/${subdir}/${fname} COPYONLY)
  install(FILES ${src} DESTINATION ${subdir})
endfunction()
