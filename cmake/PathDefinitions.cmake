# toolset_localize_path_definitions(target [PRECOMPILED])
#
# Tests name files of their checkout through compile definitions (fixture
# folders, helper programs: DDS_CORPUS="/home/.../corpus"). A definition that
# holds a path of this checkout makes each file compiled with it differ from
# one checkout to the next, so none of them would be found in the compiler
# cache that all checkouts share. Each such definition of the target is
# rewritten to name the path relative to the build tree, made absolute at run
# time (DDS_CORPUS=testsupport::buildPath("../dds/ddsverify/tests/corpus"),
# platform/testsupport/buildpath.h, compiled into the source with it), and
# moved from the whole target to the sources that use its name (in their own
# text or in a header they include by a quoted name). With the build tree in
# its usual place inside the checkout, every checkout compiles the same text.
#
# PRECOMPILED: the target's precompiled header brings buildpath.h (it has to
# come first in a source that uses it), so it is not compiled in again.
#
# The name stands for a run-time value: a source joins it to other text with
# +, never by writing string literals beside it.
#
# A source that starts to use such a name gets it at the next configure
# (cmake re-runs when a CMake file changes; "cmake build" runs it by hand);
# until then the compiler reports the name as undeclared.
function(toolset_localize_path_definitions target)
  cmake_parse_arguments(A "PRECOMPILED" "" "" ${ARGN})
  get_target_property(defs ${target} COMPILE_DEFINITIONS)
  if(NOT defs)
    return()
  endif()
  set(kept)
  set(local)
  foreach(def ${defs})
    string(FIND "${def}" "${TOOLSET_SOURCE_ROOT}/" in_source)
    string(FIND "${def}" "${CMAKE_BINARY_DIR}/" in_binary)
    string(FIND "${def}" "$<TARGET_FILE" target_file)
    if(def MATCHES "^[A-Za-z_][A-Za-z0-9_]*=" AND
       (in_source GREATER -1 OR in_binary GREATER -1 OR target_file GREATER -1))
      list(APPEND local "${def}")
    else()
      list(APPEND kept "${def}")
    endif()
  endforeach()
  if(NOT local)
    return()
  endif()
  set_property(TARGET ${target} PROPERTY COMPILE_DEFINITIONS "${kept}")

  # NAME="path" -> NAME=testsupport::buildPath("path relative to the build tree")
  set(relative)
  foreach(def ${local})
    string(REGEX REPLACE "=.*" "" name "${def}")
    string(REGEX REPLACE "^[^=]*=" "" value "${def}")
    string(REGEX REPLACE "^\"(.*)\"$" "\\1" value "${value}")
    if(value MATCHES "\\$<")
      set(rel "$<PATH:RELATIVE_PATH,${value},${CMAKE_BINARY_DIR}>")
    else()
      file(RELATIVE_PATH rel ${CMAKE_BINARY_DIR} ${value})
    endif()
    list(APPEND relative "${name}=testsupport::buildPath(\"${rel}\")")
  endforeach()
  set(buildpath_header ${TOOLSET_SOURCE_ROOT}/platform/testsupport/buildpath.h)

  get_target_property(sources ${target} SOURCES)
  foreach(src ${sources})
    if(src MATCHES "^\\$<" OR NOT src MATCHES "\\.(cpp|cc|c)$")
      continue()
    endif()
    get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(dir ${abs} DIRECTORY)
    file(READ ${abs} text)
    # The headers it includes by a quoted name, beside it or from the top.
    string(REGEX MATCHALL "#[ \t]*include[ \t]*\"[^\"]+\"" includes "${text}")
    foreach(inc ${includes})
      string(REGEX REPLACE ".*\"([^\"]+)\"" "\\1" name "${inc}")
      foreach(base ${dir} ${TOOLSET_SOURCE_ROOT})
        if(EXISTS ${base}/${name} AND NOT IS_DIRECTORY ${base}/${name})
          file(READ ${base}/${name} header)
          string(APPEND text "\n${header}")
          break()
        endif()
      endforeach()
    endforeach()
    # C sources keep the absolute path: the run-time lookup is C++.
    set(defs ${relative})
    if(abs MATCHES "\\.c$")
      set(defs ${local})
    endif()
    set(uses 0)
    foreach(def ${defs})
      string(REGEX REPLACE "=.*" "" name "${def}")
      if(text MATCHES "(^|[^A-Za-z0-9_])${name}([^A-Za-z0-9_]|$)")
        # Only where this target compiles the file: another target of the
        # folder may compile it too.
        set_property(SOURCE ${abs} APPEND PROPERTY COMPILE_DEFINITIONS
          "$<$<STREQUAL:$<TARGET_PROPERTY:NAME>,${target}>:${def}>")
        set(uses 1)
      endif()
    endforeach()
    if(uses AND NOT A_PRECOMPILED AND NOT abs MATCHES "\\.c$")
      set_property(SOURCE ${abs} APPEND PROPERTY COMPILE_OPTIONS
        "$<$<STREQUAL:$<TARGET_PROPERTY:NAME>,${target}>:-include${buildpath_header}>")
    endif()
  endforeach()
endfunction()
