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
include(${CMAKE_CURRENT_LIST_DIR}/PathDefinitions.cmake)

# Programs find their libraries beside them in ../lib, staged or installed;
# libraries find theirs beside themselves. One search directory each keeps
# the loader from probing every library in directories that cannot hold it.
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_SKIP_BUILD_RPATH OFF)
set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)
set(CMAKE_INSTALL_RPATH "$ORIGIN/../lib;$ORIGIN")

# Unity builds: each library's and program's C++ sources are compiled a few
# at a time as one translation unit, which parses the headers they share (Qt,
# the standard library, the tree's own) once per batch instead of once per
# file. The batch files include the sources by paths relative to themselves,
# so that a second checkout builds the same batch files and hits the compiler
# cache (CMake's own UNITY_BUILD writes absolute paths).
#
# A target whose sources do not compile together (file-local names that
# clash) is named in TOOLSET_UNITY_OPT_OUT; a single file stays out of the
# batches with the source property SKIP_UNITY_BUILD_INCLUSION. Targets that
# run moc (AUTOMOC) keep their files as they are.
option(TOOLSET_UNITY "Compile the sources of each library and program in batches" ON)
set(TOOLSET_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")
# These libraries and test programs define file-local helpers, constants and
# case tables under the same names
# in several files (report, trim, kOkId, Case, ...), which clash in one translation
# unit, or worse, become overloads of one another: they compile file by file
# until those names are made unique or shared. A library joins the batches
# once it compiles as one batch of all its files (-DTOOLSET_UNITY_BATCH=1000),
# and no file-local function of it shares its name with another of the
# library's functions of other parameter types.
set(toolset_unity_clashes rpgcheck rpglinecheck rpgfront_tests)
set(TOOLSET_UNITY_OPT_OUT "" CACHE STRING "More targets to compile file by file")

function(toolset_unity name)
  if(TOOLSET_UNITY AND NOT name IN_LIST toolset_unity_clashes AND NOT name IN_LIST TOOLSET_UNITY_OPT_OUT)
    # At the end of the folder, once every property of the target is set
    # (EVAL: a deferred call would expand ${name} only when it runs).
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _toolset_make_unity [[${name}]])")
  endif()
endfunction()

# One batch file, with the path definitions (and the header they need) of
# the files it includes.
function(_toolset_unity_batch file text defs options)
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}" @ONLY)
  list(REMOVE_DUPLICATES defs)
  list(REMOVE_DUPLICATES options)
  set_source_files_properties(${file} PROPERTIES COMPILE_DEFINITIONS "${defs}" COMPILE_OPTIONS "${options}")
endfunction()

function(_toolset_make_unity name)
  get_target_property(automoc ${name} AUTOMOC)
  if(automoc)
    return()
  endif()
  get_target_property(sources ${name} SOURCES)
  set(kept)
  set(batched)
  foreach(src ${sources})
    get_source_file_property(skip ${src} SKIP_UNITY_BUILD_INCLUSION)
    get_source_file_property(generated ${src} GENERATED)
    # A file with definitions of its own compiles alone, unless they are only
    # the target's checkout paths moved onto it (PathDefinitions.cmake): those
    # the target's files may all share, so its batch gets them.
    get_source_file_property(own_defs ${src} COMPILE_DEFINITIONS)
    get_source_file_property(own_options ${src} COMPILE_OPTIONS)
    if(NOT own_defs)
      set(own_defs)
    endif()
    if(NOT own_options)
      set(own_options)
    endif()
    set(path_defs_only 1)
    foreach(def ${own_defs})
      if(NOT def MATCHES "^\\$<\\$<STREQUAL:\\$<TARGET_PROPERTY:NAME>,${name}>:[A-Za-z_][A-Za-z0-9_]*=testsupport::buildPath\\(")
        set(path_defs_only 0)
      endif()
    endforeach()
    foreach(option ${own_options})
      if(NOT option MATCHES "^\\$<\\$<STREQUAL:\\$<TARGET_PROPERTY:NAME>,${name}>:-include.*/platform/testsupport/buildpath\\.h>$")
        set(path_defs_only 0)
      endif()
    endforeach()
    if(src MATCHES "^\\$<" OR NOT src MATCHES "\\.(cpp|cc)$" OR skip OR generated OR NOT path_defs_only)
      list(APPEND kept ${src})
    else()
      get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      list(APPEND batched ${abs})
    endif()
  endforeach()
  list(LENGTH batched count)
  if(count LESS 2)
    return()
  endif()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name}.unity)
  set(index 0)
  set(in_batch 0)
  set(text "")
  set(defs)
  set(options)
  foreach(abs ${batched})
    file(RELATIVE_PATH rel ${dir} ${abs})
    string(APPEND text "#include \"${rel}\"\n")
    get_source_file_property(own_defs ${abs} COMPILE_DEFINITIONS)
    get_source_file_property(own_options ${abs} COMPILE_OPTIONS)
    if(own_defs)
      list(APPEND defs ${own_defs})
    endif()
    if(own_options)
      list(APPEND options ${own_options})
    endif()
    math(EXPR in_batch "${in_batch} + 1")
    if(in_batch EQUAL TOOLSET_UNITY_BATCH)
      _toolset_unity_batch(${dir}/unity_${index}.cpp "${text}" "${defs}" "${options}")
      list(APPEND kept ${dir}/unity_${index}.cpp)
      math(EXPR index "${index} + 1")
      set(in_batch 0)
      set(text "")
      set(defs)
      set(options)
    endif()
  endforeach()
  if(in_batch GREATER 0)
    _toolset_unity_batch(${dir}/unity_${index}.cpp "${text}" "${defs}" "${options}")
    list(APPEND kept ${dir}/unity_${index}.cpp)
  endif()
  set_property(TARGET ${name} PROPERTY SOURCES ${kept})
  # A class defined in a source file whose member has a type of that file's
  # anonymous namespace is fine on its own; included into a batch, GCC takes
  # the file for a header and warns.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  endif()
endfunction()

# toolset_library(name SHARED|STATIC|MODULE|OBJECT SOURCES files... [LINKS libs...])
#   a library of the tool set: shared libraries go to the staging tree's lib/
#   and are installed; OBJECT libraries are compiled once and built into
#   several libraries or programs ($<TARGET_OBJECTS:name>).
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
  toolset_unity(${name})
  if(kind STREQUAL "SHARED" OR kind STREQUAL "MODULE")
    install(TARGETS ${name} LIBRARY DESTINATION ${TOOLSET_LIB_DIR})
  endif()
endfunction()

# toolset_program(name sources... [LINKS libs...] [OUTPUT_NAME name] [SUBDIR dir])
#   a program in the staging tree's bin/ (or SUBDIR, for the stand-ins of
#   outside products that live in folders of their own), installed the same way.
function(toolset_program name)
  cmake_parse_arguments(A "" "OUTPUT_NAME;SUBDIR" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${A_SOURCES} ${A_UNPARSED_ARGUMENTS})
  if(A_LINKS)
    target_link_libraries(${name} PRIVATE ${A_LINKS})
  endif()
  set(dir ${TOOLSET_BIN_DIR})
  if(A_SUBDIR)
    set(dir ${A_SUBDIR})
  endif()
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${TOOLSET_STAGE}/${dir}
    INSTALL_RPATH "$ORIGIN/../lib")
  if(A_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${A_OUTPUT_NAME})
  endif()
  toolset_unity(${name})
  install(TARGETS ${name} RUNTIME DESTINATION ${dir})
endfunction()

# toolset_outside_library(name SUBDIR dir SOURCES files... [LINKS libs...])
#   a stand-in of an outside product's library in a folder of its own in the
#   staging tree (not lib/), installed the same way, found only where a
#   caller puts that folder on its path.
function(toolset_outside_library name)
  cmake_parse_arguments(A "" "SUBDIR" "SOURCES;LINKS" ${ARGN})
  add_library(${name} SHARED ${A_SOURCES} ${A_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${A_LINKS})
  set_target_properties(${name} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${TOOLSET_STAGE}/${A_SUBDIR}
    INSTALL_RPATH "$ORIGIN/../lib;$ORIGIN")
  toolset_unity(${name})
  install(TARGETS ${name} LIBRARY DESTINATION ${A_SUBDIR})
endfunction()

# Helpers of the tests, never installed: programs the tests start (peers,
# children) and benchmarks run by hand go to the tests' bin folder; libraries
# the tests load by name go there too, or to OUTPUT_DIR where a test wants a
# folder that holds nothing else. Both find the staged libraries.
#
#   toolset_test_program(name SOURCES files... [LINKS libs...])
#   toolset_test_library(name SHARED|MODULE SOURCES files... [LINKS libs...] [OUTPUT_DIR dir])
function(toolset_test_program name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${A_SOURCES} ${A_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${A_LINKS})
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${TOOLSET_TEST_BIN}
    BUILD_WITH_INSTALL_RPATH OFF
    BUILD_RPATH "${TOOLSET_STAGE}/${TOOLSET_LIB_DIR}")
endfunction()

function(toolset_test_library name kind)
  cmake_parse_arguments(A "" "OUTPUT_DIR" "SOURCES;LINKS" ${ARGN})
  add_library(${name} ${kind} ${A_SOURCES} ${A_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${A_LINKS})
  set(dir ${TOOLSET_TEST_BIN})
  if(A_OUTPUT_DIR)
    set(dir ${A_OUTPUT_DIR})
  endif()
  set_target_properties(${name} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${dir}
    BUILD_WITH_INSTALL_RPATH OFF
    BUILD_RPATH "${TOOLSET_STAGE}/${TOOLSET_LIB_DIR}")
endfunction()

# The test programs' sources share GoogleTest's headers, precompiled once:
# one header for the programs that link Qt (which compile with -fPIC) and one
# for the others (-fPIE); a precompiled header serves only code compiled with
# the same settings.
option(TOOLSET_PCH "Precompile GoogleTest's headers for the test programs" ON)

function(_toolset_test_pch owner qt)
  if(TARGET ${owner})
    return()
  endif()
  set(src ${CMAKE_BINARY_DIR}/toolset_pch/${owner}.cpp)
  file(CONFIGURE OUTPUT ${src} CONTENT "int main() { return 0; }\n")
  add_executable(${owner} EXCLUDE_FROM_ALL ${src})
  target_link_libraries(${owner} PRIVATE testsupport GTest::gtest GTest::gmock)
  if(qt)
    find_package(Qt6 REQUIRED COMPONENTS Widgets)
    target_link_libraries(${owner} PRIVATE Qt6::Widgets)
  endif()
  # GoogleTest, and the standard headers the tests' shared helpers
  # (testsupport.h) and many tests use beyond what GoogleTest includes.
  # buildpath.h: the run-time paths of the tests' path definitions
  # (PathDefinitions.cmake).
  target_precompile_headers(${owner} PRIVATE <gtest/gtest.h> <gmock/gmock.h>
    <filesystem> <fstream> <optional> <regex> <platform/testsupport/buildpath.h>)
endfunction()

function(_toolset_test_finish name)
  if(NOT TOOLSET_PCH)
    toolset_localize_path_definitions(${name})
    _toolset_test_unity(${name})
    return()
  endif()
  toolset_localize_path_definitions(${name} PRECOMPILED)
  _toolset_test_unity(${name})
  get_target_property(links ${name} LINK_LIBRARIES)
  set(qt 0)
  foreach(lib ${links})
    if(lib MATCHES "^Qt6::")
      set(qt 1)
    endif()
  endforeach()
  set(owner toolset_test_pch)
  if(qt)
    set(owner toolset_test_pch_qt)
  endif()
  _toolset_test_pch(${owner} ${qt})
  target_precompile_headers(${name} REUSE_FROM ${owner})
  # GCC 12 reports out-of-bounds copies inside std::string that cannot happen
  # (its known false alarms), more of them once the header is precompiled;
  # the sanitizer builds check the tests' memory use for real.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-array-bounds -Wno-restrict -Wno-stringop-overread
                           -Wno-stringop-overflow)
  endif()
  # C sources of a test (a header checked as C) compile without it.
  get_target_property(sources ${name} SOURCES)
  foreach(src ${sources})
    if(src MATCHES "\\.c$")
      set_source_files_properties(${src} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()

# Test programs compile in batches too, once their path definitions sit on
# the files that use them (those files compile alone).
function(_toolset_test_unity name)
  if(TOOLSET_UNITY AND NOT name IN_LIST toolset_unity_clashes AND NOT name IN_LIST TOOLSET_UNITY_OPT_OUT)
    _toolset_make_unity(${name})
  endif()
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
  # At the end of the folder, once every library the program links and every
  # definition it is compiled with are known.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _toolset_test_finish [[${name}]])")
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
