# TOOLSET_MAIN_JOB_ONLY: the configuration of scripts/demo. Only the folders
# of the DDS verifier, the libraries it loads by name, the resource compiler
# that builds its message library and the samples it runs on are configured,
# so no window system, test framework or database server is looked for: a
# machine without them still builds and runs the main job. Every other
# folder's add_subdirectory is passed over.
set(_toolset_main_job_folders
  platform platform/win platform/win/rescomp platform/classlib platform/codepage
  base
  forms forms/formextract forms/formworkspace
  dds dds/ddsverify dds/screenscan dds/printscan dds/logicalscan dds/screenrules
  standins standins/ddsoutside standins/formextractlf standins/formglobals
  samples)

macro(add_subdirectory dir)
  file(RELATIVE_PATH _toolset_folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
  if(_toolset_folder IN_LIST _toolset_main_job_folders)
    _add_subdirectory(${ARGV})
  endif()
endmacro()
