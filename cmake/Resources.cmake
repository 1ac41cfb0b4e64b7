# Resource libraries and message files, made at build time by rescomp into
# the staging tree's res/ folder and installed beside it.
#
#   toolset_resource(NAME script [SCRIPTS more...] [DEPENDS files...])
#       compiles the resource script (and the further SCRIPTS, whose ids must
#       not repeat) into res/NAME.res; DEPENDS lists the
#       files the script names (bitmaps, icons) so that a change rebuilds it.
#   toolset_message_file(file)
#       checks a message file and stages it in res/ under its own name.
#
# A faulty script or message file fails the build with "file:line: message".

function(toolset_resource name script)
  cmake_parse_arguments(A "" "" "SCRIPTS;DEPENDS" ${ARGN})
  get_filename_component(src ${script} ABSOLUTE)
  set(more)
  foreach(s ${A_SCRIPTS})
    get_filename_component(s ${s} ABSOLUTE)
    list(APPEND more ${s})
  endforeach()
  set(out ${TOOLSET_STAGE}/${TOOLSET_RES_DIR}/${name}.res)
  add_custom_command(OUTPUT ${out}
    COMMAND rescomp ${src} ${more} -o ${out}
    DEPENDS rescomp ${src} ${more} ${A_DEPENDS}
    COMMENT "Compiling resource library ${name}"
    VERBATIM)
  add_custom_target(resource_${name} ALL DEPENDS ${out})
  install(FILES ${out} DESTINATION ${TOOLSET_INSTALL_RES_DIR})
endfunction()

function(toolset_message_file file)
  get_filename_component(src ${file} ABSOLUTE)
  get_filename_component(fname ${file} NAME)
  set(out ${TOOLSET_STAGE}/${TOOLSET_RES_DIR}/${fname})
  add_custom_command(OUTPUT ${out}
    COMMAND rescomp --messages ${src} -o ${out}
    DEPENDS rescomp ${src}
    COMMENT "Checking message file ${fname}"
    VERBATIM)
  add_custom_target(messages_${fname} ALL DEPENDS ${out})
  install(FILES ${out} DESTINATION ${TOOLSET_INSTALL_RES_DIR})
endfunction()
