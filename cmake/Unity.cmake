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
# case tables under the same names in several files (report, trim, kLr, the
# short and full calculation builders `c`, the register names of the JIT's
# tests), which clash in one translation unit, or worse, become overloads of
# one another: they compile file by file until those names are made unique or
# shared. A target joins the batches once it compiles as one batch of all
# its files (-DTOOLSET_UNITY_BATCH=1000), and no file-local function of it
# shares its name with another of its functions of other parameter types;
# a test program also joins once each of its files keeps its names in a
# namespace of its own (the RPG front end's tests: `namespace <file> {`).
# (The JIT library itself, torvane, is not batched: its files are many small
# ones with local helpers of the same names.)
set(toolset_unity_clashes rpgcheck rpglinecheckcore torvane_test)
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

# Test programs compile in batches too, once their path definitions sit on
# the files that use them (toolset_localize_path_definitions).
function(_toolset_test_unity name)
  if(TOOLSET_UNITY AND NOT name IN_LIST toolset_unity_clashes AND NOT name IN_LIST TOOLSET_UNITY_OPT_OUT)
    _toolset_make_unity(${name})
  endif()
endfunction()

# toolset_test_compile(name owner): how a test program's own files compile,
# in the main build and the 32-bit one alike: with TOOLSET_TEST_OPTIMIZE,
# their checkout paths moved onto the files that use them, in batches, and
# with the precompiled header of the target owner (none: without one).
function(toolset_test_compile name owner)
  _toolset_test_optimize(${name})
  if(NOT owner)
    toolset_localize_path_definitions(${name})
    _toolset_test_unity(${name})
    return()
  endif()
  toolset_localize_path_definitions(${name} PRECOMPILED)
  _toolset_test_unity(${name})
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
