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
# `cmake --install` puts the same files under CMAKE_INSTALL_PREFIX in the
# Linux layout (InstallLayout.cmake): bin/, lib/ostrin/, share/ostrin/.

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
include(${CMAKE_CURRENT_LIST_DIR}/RealCorpus.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/InstallLayout.cmake)
# The installed folders of res/, help/, system/ and samples/.
foreach(d RES HELP SYSTEM SAMPLES)
  toolset_install_dir(${TOOLSET_${d}_DIR} TOOLSET_INSTALL_${d}_DIR)
endforeach()

# Programs find their libraries in ../lib staged and in ../lib/ostrin
# installed; libraries find theirs beside themselves. One search directory
# each keeps the loader from probing every library in directories that
# cannot hold it. The staged programs and libraries carry the staging tree's
# search path, which their install rewrites (_toolset_rpath).
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_SKIP_BUILD_RPATH OFF)
set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)
set(CMAKE_INSTALL_RPATH "$ORIGIN/../lib;$ORIGIN")

# _toolset_rpath(target folder [extra...]): a staged program or library in
# that folder of the staging tree finds the libraries of stage/lib (and the
# extra folders, relative to its own: "." its own); installed, those of
# lib/ostrin. The install writes the installed path over the staged one in
# place, which it can only shorten: the staged path is repeated up to the
# installed one's length (the loader searches a folder named twice once).
# An empty entry, as CMake's own padding makes, would search the current
# folder.
function(_toolset_rpath name folder)
  file(RELATIVE_PATH rel ${TOOLSET_STAGE}/${folder} ${TOOLSET_STAGE}/${TOOLSET_LIB_DIR})
  set(staged "$ORIGIN")
  if(rel)
    set(staged "$ORIGIN/${rel}")
  endif()
  toolset_install_rpath(${folder} installed)
  foreach(extra ${ARGN})
    set(dir "$ORIGIN/${extra}")
    if(extra STREQUAL ".")
      set(dir "$ORIGIN")
    endif()
    list(APPEND staged "${dir}")
    list(APPEND installed "${dir}")
  endforeach()
  list(REMOVE_DUPLICATES staged)
  list(REMOVE_DUPLICATES installed)
  list(JOIN staged ":" once)
  list(JOIN installed ":" installed)
  set(staged "${once}")
  string(LENGTH "${installed}" wanted)
  string(LENGTH "${staged}" length)
  while(length LESS wanted)
    string(APPEND staged ":${once}")
    string(LENGTH "${staged}" length)
  endwhile()
  set_target_properties(${name} PROPERTIES
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "${staged}"
    TOOLSET_INSTALLED_RPATH "${installed}")
endfunction()

# _toolset_install_target(target LIBRARY|RUNTIME folder): installs a target
# of that folder of the staging tree where the layout puts it, with its
# installed search path.
function(_toolset_install_target name kind folder)
  toolset_install_dir(${folder} destination)
  install(TARGETS ${name} ${kind} DESTINATION ${destination})
  get_target_property(staged ${name} INSTALL_RPATH)
  get_target_property(installed ${name} TOOLSET_INSTALLED_RPATH)
  if(NOT staged STREQUAL installed)
    install(CODE "file(RPATH_CHANGE
      FILE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/$<TARGET_FILE_NAME:${name}>\"
      OLD_RPATH [[${staged}]] NEW_RPATH [[${installed}]])")
  endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/Unity.cmake)

# toolset_library(name SHARED|STATIC|MODULE|OBJECT [TEST_COPY] SOURCES files... [LINKS libs...])
#   a library of the tool set: shared libraries go to the staging tree's lib/
#   and are installed; OBJECT libraries are compiled once and built into
#   several libraries or programs ($<TARGET_OBJECTS:name>).
# A library's code is hidden from other modules (-fvisibility=hidden and
# -fvisibility-inlines-hidden): it offers only what carries a mark of
# platform/win/exports.h, so its surface is what its headers mark, and no
# more than its list of exports states (_toolset_export_list below).
function(toolset_library name kind)
  cmake_parse_arguments(A "TEST_COPY" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} ${kind} ${A_SOURCES} ${A_UNPARSED_ARGUMENTS})
  if(A_LINKS)
    target_link_libraries(${name} PUBLIC ${A_LINKS})
  endif()
  set_target_properties(${name} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${TOOLSET_STAGE}/${TOOLSET_LIB_DIR}
    ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/archive)
  _toolset_rpath(${name} ${TOOLSET_LIB_DIR})
  # The sanitizer build keeps every symbol visible: the undefined-behaviour
  # checks of virtual calls and casts compare the type information of a class
  # across modules, which a test reaching a library's internals needs whole.
  # The ordinary build is the one that holds each library to its surface.
  if(NOT TOOLSET_SANITIZE)
    set_target_properties(${name} PROPERTIES
      C_VISIBILITY_PRESET hidden
      CXX_VISIBILITY_PRESET hidden
      VISIBILITY_INLINES_HIDDEN ON)
  endif()
  toolset_unity(${name})
  if(kind STREQUAL "SHARED" OR kind STREQUAL "MODULE")
    _toolset_install_target(${name} LIBRARY ${TOOLSET_LIB_DIR})
  endif()
  if(kind STREQUAL "SHARED" OR kind STREQUAL "MODULE")
    _toolset_export_list(${name} ${kind} "${A_TEST_COPY}" "${A_SOURCES};${A_UNPARSED_ARGUMENTS}")
  elseif(A_TEST_COPY)
    message(FATAL_ERROR "${name}: only a shared library has a whole copy for its tests")
  endif()
endfunction()

# A shared library states its surface in <name>.exports beside its CMake
# file: one exported symbol a line, as the linker names it (`nm -D
# --defined-only`), `#` starting a comment. The library is linked with a
# version script made of the list, so it exports nothing else, whatever its
# marks (PLAT_TEST_EXPORT included); scripts/check-layout checks each staged
# library against its list. The sanitizer and fuzz builds link no list.
#
# A library whose tests reach more than its list (PLAT_TEST_EXPORT and
# other internals) says TEST_COPY: it gets <name>_testing, the same objects
# (never compiled again) linked without the list into build/testlib under
# the library's own file name. A test program or library that names the
# library links that copy instead and finds it there first; the libraries
# that link the shipped one, and a load by name (plat::loadLibrary answers
# with a library already in the process), then use that one copy, so the
# process holds one state of it.
function(_toolset_export_list name kind test_copy sources)
  set(list ${CMAKE_CURRENT_SOURCE_DIR}/${name}.exports)
  if(NOT EXISTS ${list})
    if(test_copy)
      message(FATAL_ERROR "${name}: TEST_COPY without a list of exports (${list})")
    endif()
    return()
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
  file(STRINGS ${list} lines)
  set(script "{\n  global:\n")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line)
      string(APPEND script "    \"${line}\";\n")
    endif()
  endforeach()
  string(APPEND script "  local: *;\n};\n")
  set(map ${CMAKE_BINARY_DIR}/exports/${name}.map)
  file(CONFIGURE OUTPUT ${map} CONTENT "${script}")
  # The sanitizer and fuzz builds, whose programs reach the libraries'
  # internals as tests do, link no list.
  if(NOT TOOLSET_SANITIZE AND NOT TOOLSET_FUZZ)
    # LINK_FLAGS, not LINK_OPTIONS, which the whole copy takes over.
    set_property(TARGET ${name} APPEND_STRING PROPERTY LINK_FLAGS " -Wl,--version-script=${map}")
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${map})
  endif()

  if(NOT test_copy)
    return()
  endif()
  set(objects $<TARGET_OBJECTS:${name}>)
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<TARGET_OBJECTS:")
      list(APPEND objects ${source})
    endif()
  endforeach()
  add_library(${name}_testing ${kind} EXCLUDE_FROM_ALL ${objects})
  set_property(GLOBAL APPEND PROPERTY TOOLSET_TEST_COPIES ${name})
  # It links what the library links and offers its users what it offers,
  # taken over once every link is known (at the end of the top folder).
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _toolset_test_copy_links [[${name}]])")
  set_target_properties(${name}_testing PROPERTIES
    OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/testlib
    INTERFACE_INCLUDE_DIRECTORIES $<TARGET_PROPERTY:${name},INTERFACE_INCLUDE_DIRECTORIES>
    INTERFACE_COMPILE_DEFINITIONS $<TARGET_PROPERTY:${name},INTERFACE_COMPILE_DEFINITIONS>
    LINK_OPTIONS $<TARGET_PROPERTY:${name},LINK_OPTIONS>
    BUILD_WITH_INSTALL_RPATH OFF
    BUILD_RPATH "${TOOLSET_STAGE}/${TOOLSET_LIB_DIR}")
endfunction()

# build/testlib holds only the whole copies the tree makes now: an older one
# left there would be found before the staged library.
function(_toolset_prune_test_copies)
  get_property(copies GLOBAL PROPERTY TOOLSET_TEST_COPIES)
  file(GLOB present ${CMAKE_BINARY_DIR}/testlib/*.so)
  foreach(file IN LISTS present)
    get_filename_component(base ${file} NAME_WE)
    string(REGEX REPLACE "^lib" "" base "${base}")
    if(NOT base IN_LIST copies)
      file(REMOVE ${file})
    endif()
  endforeach()
endfunction()
cmake_language(DEFER CALL _toolset_prune_test_copies)

function(_toolset_test_copy_links name)
  # The library's objects, taken by the copy, would then leave out the
  # linked OBJECT library's moc objects in the library itself (CMake 3.25).
  get_target_property(links ${name} LINK_LIBRARIES)
  foreach(lib IN LISTS links)
    if(TARGET ${lib})
      get_target_property(type ${lib} TYPE)
      get_target_property(moc ${lib} AUTOMOC)
      if(type STREQUAL "OBJECT_LIBRARY" AND moc)
        message(FATAL_ERROR "${name}: TEST_COPY with the OBJECT library ${lib} linked, whose AUTOMOC "
                            "objects the library would then lose")
      endif()
    endif()
  endforeach()
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(links ${name} ${property})
    if(links)
      set_property(TARGET ${name}_testing PROPERTY ${property} "${links}")
    endif()
  endforeach()
endfunction()

# A test program or library links the whole copy of each library it names
# that states its surface, and then looks in build/testlib before the staging
# tree; done once every library is known (at the end of the top folder).
function(_toolset_test_links_whole_copies name)
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _toolset_link_whole_copies [[${name}]])")
endfunction()

function(_toolset_link_whole_copies name)
  get_target_property(links ${name} LINK_LIBRARIES)
  set(changed 0)
  set(result)
  foreach(lib IN LISTS links)
    string(REGEX REPLACE "^::@\\(.*\\)$" "" plain "${lib}")
    if(plain AND TARGET ${plain}_testing)
      list(APPEND result ${plain}_testing)
      set(changed 1)
    else()
      list(APPEND result "${lib}")
    endif()
  endforeach()
  if(changed)
    set_property(TARGET ${name} PROPERTY LINK_LIBRARIES "${result}")
    # The search path is given whole: CMake's own would put the staging tree,
    # where the shipped copy lies, on a par with build/testlib.
    set_target_properties(${name} PROPERTIES SKIP_BUILD_RPATH ON)
    target_link_options(${name} PRIVATE
      "LINKER:-rpath,${CMAKE_BINARY_DIR}/testlib:${TOOLSET_STAGE}/${TOOLSET_LIB_DIR}")
  endif()
endfunction()

# toolset_optimize_for_speed(name)
#   compiles a library whose code runs per character or per node of its input
#   with -O3 (more inlining and unrolling than -O2) in the optimised builds,
#   and calls into other libraries (the C library's string functions, the
#   node store) through the address table directly instead of a jump slot
#   (-fno-plt); the sanitizer and fuzz builds keep their own options. GCC 12 reports
#   out-of-bounds and overlapping copies inside std::string at that level
#   that cannot happen (its known false alarms): those warnings are off there.
function(toolset_optimize_for_speed name)
  if(TOOLSET_SANITIZE OR TOOLSET_FUZZ)
    return()
  endif()
  target_compile_options(${name} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O3> -fno-plt)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-array-bounds -Wno-restrict -Wno-stringop-overread
                           -Wno-stringop-overflow)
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
    RUNTIME_OUTPUT_DIRECTORY ${TOOLSET_STAGE}/${dir})
  _toolset_rpath(${name} ${dir})
  if(A_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${A_OUTPUT_NAME})
  endif()
  toolset_unity(${name})
  _toolset_install_target(${name} RUNTIME ${dir})
  set_property(GLOBAL APPEND PROPERTY TOOLSET_STAGED_PROGRAMS "${name}|$<TARGET_FILE:${name}>|${name}")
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
    LIBRARY_OUTPUT_DIRECTORY ${TOOLSET_STAGE}/${A_SUBDIR})
  _toolset_rpath(${name} ${A_SUBDIR} .)
  toolset_unity(${name})
  _toolset_install_target(${name} LIBRARY ${A_SUBDIR})
  _toolset_export_list(${name} SHARED OFF "${A_SOURCES};${A_UNPARSED_ARGUMENTS}")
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
  _toolset_test_links_whole_copies(${name})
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
  _toolset_test_links_whole_copies(${name})
endfunction()

# A test run against a PostgreSQL server of its own, started with password
# authentication by runtime/odbcclasses/tests/pgrun.sh (the server's
# programs of whichever release is installed, the newest first).
#
#   toolset_postgresql_test(NAME name COMMAND program [args...])
function(toolset_postgresql_test)
  cmake_parse_arguments(A "" "NAME" "COMMAND" ${ARGN})
  file(GLOB pg_bin_dirs LIST_DIRECTORIES true /usr/lib/postgresql/*/bin)
  list(SORT pg_bin_dirs COMPARE NATURAL ORDER DESCENDING)
  find_program(PG_INITDB initdb PATHS ${pg_bin_dirs} NO_DEFAULT_PATH REQUIRED)
  get_filename_component(pg_bin_dir ${PG_INITDB} DIRECTORY)
  add_test(NAME ${A_NAME} COMMAND ${PROJECT_SOURCE_DIR}/runtime/odbcclasses/tests/pgrun.sh ${pg_bin_dir} ${A_COMMAND})
  set_tests_properties(${A_NAME} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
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
  _toolset_test_optimize(${owner})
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
  set(owner)
  if(TOOLSET_PCH)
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
  endif()
  toolset_test_compile(${name} "${owner}")
endfunction()

# toolset_test(name sources... [LINKS libs...] [ENV VAR=value...] [GUI]
#              [DISCOVER_FILTER filter])
# A GoogleTest program, discovered by CTest. GUI tests run offscreen.
function(toolset_test name)
  cmake_parse_arguments(A "GUI" "DISCOVER_FILTER" "SOURCES;LINKS;ENV" ${ARGN})
  add_executable(${name} ${A_SOURCES} ${A_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${A_LINKS} testsupport GTest::gtest GTest::gtest_main GTest::gmock)
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${TOOLSET_TEST_BIN}
    BUILD_WITH_INSTALL_RPATH OFF
    BUILD_RPATH "${TOOLSET_STAGE}/${TOOLSET_LIB_DIR}")
  # At the end of the folder, once every library the program links and every
  # definition it is compiled with are known.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _toolset_test_finish [[${name}]])")
  _toolset_test_links_whole_copies(${name})
  # GUI programs choose the offscreen platform themselves: a list of
  # variables does not survive the discovered tests' properties whole.
  set(env ${A_ENV})
  if(A_GUI)
    target_sources(${name} PRIVATE $<TARGET_OBJECTS:guitestenv>)
  endif()
  # DISCOVER_FILTER (a test filter) leaves out the tests another test runs,
  # with a server it starts.
  set(filter)
  if(A_DISCOVER_FILTER)
    set(filter TEST_FILTER "${A_DISCOVER_FILTER}")
  endif()
  gtest_discover_tests(${name} ${filter}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "${env}"
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST)
endfunction()

# toolset_stage_file(source destination-subdir [PROGRAM]): copy a data file
# into the staging tree (help, system, samples) and install it; a PROGRAM (a
# script) is staged and installed executable.
function(toolset_stage_file src subdir)
  get_filename_component(fname ${src} NAME)
  if("PROGRAM" IN_LIST ARGN)
    configure_file(${src} ${TOOLSET_STAGE}/${subdir}/${fname} COPYONLY
      FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    toolset_install_dir(${subdir} destination)
    install(PROGRAMS ${src} DESTINATION ${destination})
    set_property(GLOBAL APPEND PROPERTY TOOLSET_STAGED_PROGRAMS "${fname}|${TOOLSET_STAGE}/${subdir}/${fname}|${src}")
  else()
    configure_file(${src} ${TOOLSET_STAGE}/${subdir}/${fname} COPYONLY)
    toolset_install_dir(${subdir} destination)
    install(FILES ${src} DESTINATION ${destination})
  endif()
endfunction()
