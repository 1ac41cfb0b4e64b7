# Where `cmake --install` and the Debian package put each folder of the
# staging tree, in the Linux layout under the prefix:
#
#   stage/bin            PREFIX/bin              programs
#   stage/lib            PREFIX/lib/ostrin       the private libraries
#   stage/share/...      PREFIX/share/...        manual pages, desktop entries, icons
#   stage/FOLDER         PREFIX/share/ostrin/FOLDER
#                        the data root: registry, system, samples, res, help,
#                        standins, sna, emulator, java, jvm, Skyloom
#
# The programs tell the two layouts apart by the folder of the platform
# library (platform/win/install.h). Included by Toolset.cmake and by
# InstallCheck.cmake.

set(TOOLSET_INSTALL_LIB_DIR lib/ostrin)
set(TOOLSET_INSTALL_DATA_DIR share/ostrin)

# toolset_install_dir(folder VAR): the installed folder (relative to the
# prefix) of a folder of the staging tree.
function(toolset_install_dir folder var)
  if(folder MATCHES "^(bin|share)(/.*)?$")
    set(dir ${folder})
  elseif(folder MATCHES "^lib(/.*)?$")
    set(dir ${TOOLSET_INSTALL_LIB_DIR}${CMAKE_MATCH_1})
  else()
    set(dir ${TOOLSET_INSTALL_DATA_DIR}/${folder})
  endif()
  set(${var} ${dir} PARENT_SCOPE)
endfunction()

# toolset_install_rpath(folder VAR): the search path of a program or library
# installed from that folder of the staging tree: the private libraries'
# folder, relative to its own ($ORIGIN/../lib/ostrin from bin/).
function(toolset_install_rpath folder var)
  toolset_install_dir(${folder} dir)
  file(RELATIVE_PATH rel /prefix/${dir} /prefix/${TOOLSET_INSTALL_LIB_DIR})
  if(rel STREQUAL "")
    set(${var} "$ORIGIN" PARENT_SCOPE)
  else()
    set(${var} "$ORIGIN/${rel}" PARENT_SCOPE)
  endif()
endfunction()
