# Installs the build BUILD into a fresh folder and fails unless the installed
# tree holds exactly the files of the staging tree STAGE, each where the
# Linux layout puts its folder (InstallLayout.cmake: bin/, lib/ostrin/,
# share/ostrin/ ...), so that the stage is what a user gets. Run by the test
# install_matches_stage:
#   cmake -DBUILD=dir -DSTAGE=dir -DPREFIX=dir -P InstallCheck.cmake
foreach(var BUILD STAGE PREFIX)
  if(NOT ${var})
    message(FATAL_ERROR "InstallCheck.cmake needs -D${var}=...")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/InstallLayout.cmake)

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${output}")
endif()

file(GLOB_RECURSE staged_files LIST_DIRECTORIES false RELATIVE ${STAGE} ${STAGE}/*)
set(staged)
foreach(file IN LISTS staged_files)
  get_filename_component(folder ${file} DIRECTORY)
  get_filename_component(name ${file} NAME)
  toolset_install_dir("${folder}" dir)
  list(APPEND staged ${dir}/${name})
endforeach()
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT staged)
list(SORT installed)
set(only_staged ${staged})
set(only_installed ${installed})
if(installed)
  list(REMOVE_ITEM only_staged ${installed})
endif()
if(staged)
  list(REMOVE_ITEM only_installed ${staged})
endif()
file(REMOVE_RECURSE ${PREFIX})
if(only_staged OR only_installed)
  list(JOIN only_staged "\n  " a)
  list(JOIN only_installed "\n  " b)
  message(FATAL_ERROR "the install differs from the stage\nstaged (where installed), not installed:\n  ${a}\ninstalled, not staged:\n  ${b}")
endif()
list(LENGTH staged count)
message(STATUS "install and stage hold the same ${count} files")
