# toolset_localize_path_definitions(target)
#
# Tests name files of their checkout through compile definitions (fixture
# folders, helper programs: DDS_CORPUS="/home/.../corpus"). A definition that
# holds a path of this checkout makes each file compiled with it differ from
# one checkout to the next, so none of them is found in the compiler cache
# that all checkouts share. This moves each such definition of the target
# from the whole target to the sources that use its name (in their own text
# or in a header they include by a quoted name), so that the target's other
# sources compile the same everywhere.
#
# A source that starts to use such a name gets it at the next configure
# (cmake re-runs when a CMake file changes; "cmake build" runs it by hand);
# until then the compiler reports the name as undeclared.
function(toolset_localize_path_definitions target)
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
    foreach(def ${local})
      string(REGEX REPLACE "=.*" "" name "${def}")
      if(text MATCHES "(^|[^A-Za-z0-9_])${name}([^A-Za-z0-9_]|$)")
        # Only where this target compiles the file: another target of the
        # folder may compile it too.
        set_property(SOURCE ${abs} APPEND PROPERTY COMPILE_DEFINITIONS
          "$<$<STREQUAL:$<TARGET_PROPERTY:NAME>,${target}>:${def}>")
      endif()
    endforeach()
  endforeach()
endfunction()
