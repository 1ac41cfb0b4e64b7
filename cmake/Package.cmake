# The Debian package of the installed tree (cpack -G DEB in the build
# folder, or the target "package_deb"): the files `cmake --install` puts
# under /usr in the layout of InstallLayout.cmake, with the programs'
# version. Its dependencies: the
# system libraries the programs and libraries link (dpkg-shlibdeps), and the
# packages the lists of scripts/packages.d mark "run" (what the programs load
# by name or start at run time).

# The version the programs print (--version).
set(version_source ${CMAKE_SOURCE_DIR}/platform/win/programoptions.cpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${version_source})
file(STRINGS ${version_source} version_line REGEX "toolsetVersion\\(\\) { return \"[^\"]+\"")
string(REGEX REPLACE ".*return \"([^\"]+)\".*" "\\1" TOOLSET_VERSION "${version_line}")
if(NOT TOOLSET_VERSION MATCHES "^[0-9][0-9.]*$")
  message(FATAL_ERROR "no version in ${version_source}")
endif()

file(GLOB package_lists ${CMAKE_SOURCE_DIR}/scripts/packages.d/*.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${package_lists})
set(run_packages)
foreach(list IN LISTS package_lists)
  file(STRINGS ${list} lines REGEX "^[^# \t]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(POP_FRONT fields name)
    if("run" IN_LIST fields)
      # "NAME|PATTERN...": the package NAME, or any that a pattern matches.
      string(REPLACE "|" " | " name "${name}")
      list(APPEND run_packages "${name}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES run_packages)
list(JOIN run_packages ", " run_depends)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ostrin)
set(CPACK_PACKAGE_VERSION ${TOOLSET_VERSION})
set(CPACK_PACKAGE_CONTACT "Ostrin developers <ostrin@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Workstation tools for programmers of a midrange host")
set(CPACK_PACKAGE_DESCRIPTION "Host communication, a display-file designer, DDS and RPG verifiers with
their editor plug-ins, a source editor, workbench tools, and a just-in-time
compiler for Java bytecode on a stand-in virtual machine.")
# The install runs into /usr with DESTDIR, so that what names the prefix at
# install time (the desktop entries' programs) names /usr.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_OUTPUT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackConfig.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${run_depends}")
# Fast to make and to unpack; the package is made in the tests.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
include(CPack)

add_custom_target(package_deb
  COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Making the Debian package in ${CMAKE_BINARY_DIR}/package"
  VERBATIM)
