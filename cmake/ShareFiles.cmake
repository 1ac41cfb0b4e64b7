# The files a desktop looks for under the staging tree's share/ folder, made
# at build time by scripts/share-entries and installed the same way:
#
#   share/man/man1/PROGRAM.1        every staged program: its --help and its
#                                   docs page (docs/PROGRAM.md) where it has one
#   share/applications/ostrin-PROGRAM.desktop
#   share/icons/hicolor/48x48/apps/ostrin-PROGRAM.png
#                                   every windowed program a user starts
#
# The staged desktop entries start the staged programs; the installed ones
# are written again at install time to start the installed programs.

set(TOOLSET_SHARE_SCRIPT ${CMAKE_SOURCE_DIR}/scripts/share-entries)
set(TOOLSET_SHARE_DEPENDS ${TOOLSET_SHARE_SCRIPT} ${CMAKE_SOURCE_DIR}/scripts/outputfile.py)
set(TOOLSET_MAN_DIR share/man/man1)
set(TOOLSET_APPLICATIONS_DIR share/applications)
set(TOOLSET_ICONS_DIR share/icons/hicolor/48x48/apps)

# The windowed programs a user starts (not the daemon, nor the stand-ins
# started by other programs or tests):
#   program|name|comment|categories (",")|arguments|offered|icon picture
# offered: "menu", or "file" for a program started only on a file.
# arguments: a field code (%f: a file) or "-" for none.
set(TOOLSET_DESKTOP_PROGRAMS
  "kapedesign|GUI designer|Design the windows and parts of an application|Development,GUIDesigner|%f|menu|standins/designerpictures/pictures/parts/framewindow.xpm"
  "appbuilder|Application builder|Build a designer project into an application|Development,Building|%f|file|standins/designerpictures/pictures/parts/progressbar.xpm"
  "kapeporg|Designer project organizer|List the settings of a designer project|Development|%f /GUI|file|workbench/listdialogs/icons/item-plxproject.xpm"
  "projectdesk|Project organizer|Organize host and workstation projects, their members and actions|Development,ProjectManagement|%f|menu|workbench/listdialogs/icons/project.xpm"
  "actioneditor|Actions editor|Edit the actions the project organizer offers on its items|Development|-|menu|standins/toolbitmaps/pictures/command.xpm"
  "pgmgenerator|Program generator|Create programs on the host with option sets per language|Development,Building|-|menu|workbench/listdialogs/icons/item-newparts.xpm"
  "merrowedit|Source editor|Edit and check host sources in a window|Utility,TextEditor|%F|menu|standins/designerpictures/pictures/parts/multilineedit.xpm"
  "formlauncher|Display-file designer|Design display, printer and physical files|Development,GUIDesigner|%f|menu|standins/designerpictures/pictures/parts/entryfield.xpm"
  "merrowsrv|TCP/IP set-up assistant|Set the workbench up for a host: test the connection and save the sign-on|Development,Settings|ASSISTANT|menu|workbench/listdialogs/icons/item-newhostparts.xpm"
  "supportinfo|Support information|Show the installed product's levels for a support call|System|-|menu|tools/supportinfo/pictures/supportinfo.xpm")

# _toolset_fields(entry variables...): the "|"-separated fields of entry,
# one into each variable in the caller's scope.
function(_toolset_fields entry)
  string(REPLACE "|" ";" fields "${entry}")
  set(i 0)
  foreach(variable ${ARGN})
    list(GET fields ${i} value)
    set(${variable} "${value}" PARENT_SCOPE)
    math(EXPR i "${i} + 1")
  endforeach()
endfunction()

function(_toolset_share_files)
  set(outputs)
  # name|staged file|what makes it (a target or a source), from
  # toolset_program, toolset_stage_file and the programs of sub-builds
  get_property(entries GLOBAL PROPERTY TOOLSET_STAGED_PROGRAMS)
  foreach(entry ${entries})
    _toolset_fields("${entry}" name program dependency)
    if(TARGET ${dependency})
      # The name the program is staged by, which its folder may have set
      # after toolset_program.
      get_target_property(output ${dependency} OUTPUT_NAME)
      if(output)
        set(name ${output})
      endif()
    endif()
    set(page ${CMAKE_SOURCE_DIR}/docs/${name}.md)
    set(depends ${TOOLSET_SHARE_DEPENDS} ${dependency})
    if(EXISTS ${page})
      list(APPEND depends ${page})
    else()
      set(page -)
    endif()
    set(out ${TOOLSET_STAGE}/${TOOLSET_MAN_DIR}/${name}.1)
    add_custom_command(OUTPUT ${out}
      COMMAND python3 ${TOOLSET_SHARE_SCRIPT} man ${program} ${page} ${out}
      DEPENDS ${depends}
      COMMENT "manual page of ${name}" VERBATIM)
    list(APPEND outputs ${out})
    install(FILES ${out} DESTINATION ${TOOLSET_MAN_DIR})
  endforeach()

  foreach(entry ${TOOLSET_DESKTOP_PROGRAMS})
    _toolset_fields("${entry}" name title comment categories arguments offered picture)
    set(icon ostrin-${name})
    set(png ${TOOLSET_STAGE}/${TOOLSET_ICONS_DIR}/${icon}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND python3 ${TOOLSET_SHARE_SCRIPT} icon ${CMAKE_SOURCE_DIR}/${picture} ${png}
      DEPENDS ${TOOLSET_SHARE_DEPENDS} ${CMAKE_SOURCE_DIR}/${picture}
      COMMENT "icon of ${name}" VERBATIM)
    install(FILES ${png} DESTINATION ${TOOLSET_ICONS_DIR})
    set(desktop ${TOOLSET_STAGE}/${TOOLSET_APPLICATIONS_DIR}/${icon}.desktop)
    add_custom_command(OUTPUT ${desktop}
      COMMAND python3 ${TOOLSET_SHARE_SCRIPT} desktop ${TOOLSET_STAGE}/${TOOLSET_BIN_DIR}/${name} "${title}"
              "${comment}" ${categories} ${arguments} ${offered} ${icon} ${desktop}
      DEPENDS ${TOOLSET_SHARE_DEPENDS} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
      COMMENT "desktop entry of ${name}" VERBATIM)
    list(APPEND outputs ${png} ${desktop})
    # The installed entry starts the installed program.
    install(CODE "execute_process(COMMAND python3 [[${TOOLSET_SHARE_SCRIPT}]] desktop
        \"\${CMAKE_INSTALL_PREFIX}/${TOOLSET_BIN_DIR}/${name}\" [[${title}]] [[${comment}]]
        [[${categories}]] [[${arguments}]] ${offered} ${icon}
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TOOLSET_APPLICATIONS_DIR}/${icon}.desktop\"
        COMMAND_ERROR_IS_FATAL ANY)")
  endforeach()
  add_custom_target(share_files ALL DEPENDS ${outputs})
endfunction()
_toolset_share_files()
