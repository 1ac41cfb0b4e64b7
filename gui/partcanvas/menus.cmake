# The part menus (the selected-part pop-up menu, its Edit submenu and its
# events submenu, tailored to the parts they act on), bulk selection and
# marking.
set(partcanvas_menu_sources
  arrange/bulkselect.cpp
  arrange/bulkselect.h
  dbref/dbrefcreate.cpp
  dbref/dbrefcreate.h
  editorservices.cpp
  editorservices.h
  menumanager.cpp
  menumanager.h
  navigation.cpp
  navigation.h
  windowstate.cpp)

target_sources(partcanvas PRIVATE ${partcanvas_menu_sources})
# Its helpers keep short names of their own: compiled on its own.
set_source_files_properties(menumanager.cpp navigation.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

toolset_test(canvasmenus_tests
  SOURCES tests/menumanager_test.cpp tests/bulkselect_test.cpp tests/navigation_test.cpp tests/dbrefcreate_test.cpp tests/editorservices_test.cpp
    tests/guiapplication.h
  LINKS partcanvas partmodel controlkit classlibgui classlib platwin Qt6::Widgets
  GUI)
target_compile_definitions(canvasmenus_tests PRIVATE
  PARTCANVAS_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/tests/fixtures"
  DBREFERENCE="${TOOLSET_STAGE}/standins/dbreference")
add_dependencies(canvasmenus_tests standin_dbreference)

# The window state commands through designedit scripts on the staged program.
toolset_test(canvaswindowstate_tests SOURCES tests/windowstate_test.cpp)
add_dependencies(canvaswindowstate_tests designedit designdoc)
