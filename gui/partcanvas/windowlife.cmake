# The life of glasses and of the designed window: glass removal with its
# hierarchy notices, Hide and Close, and the frame's message handlers.
set(partcanvas_windowlife_sources
  editormessages.cpp
  editormessages.h
  editorutils.cpp
  editorutils.h
  framecaption.cpp
  framecaption.h
  framehandlers.cpp
  framehandlers.h
  glass/glassremoval.cpp
  grid/gridpainter.cpp
  grid/gridpainter.h
  helpfilter.cpp
  helpfilter.h
  reparent.cpp
  sticky.cpp
  clipboard/transfer.cpp
  windowclose.cpp)

target_sources(partcanvas PRIVATE ${partcanvas_windowlife_sources})

toolset_test(canvaswindowlife_tests
  SOURCES tests/glassremoval_test.cpp tests/framehandlers_test.cpp tests/editormessages_test.cpp tests/reparent_test.cpp tests/helpfilter_test.cpp tests/sticky_test.cpp tests/pictures_test.cpp tests/gridpainter_test.cpp tests/framecaption_test.cpp tests/editorutils_test.cpp tests/notebookenable_test.cpp tests/glassmonitor_test.cpp tests/sizingframe_test.cpp tests/glassdrops_test.cpp tests/editorfixture.h tests/notices.h
  LINKS partcanvas partmodel controlkit classlibgui classlib platwin Qt6::Widgets
  GUI)
add_dependencies(canvaswindowlife_tests resource_kapectrr resource_KAPNARES standin_dbreference)
target_compile_definitions(canvaswindowlife_tests PRIVATE
  PARTCANVAS_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/tests/fixtures"
  DBREFERENCE="${TOOLSET_STAGE}/standins/dbreference")

# The settings notebooks, Close and the events submenu through the staged
# designedit, by script and under the script player.
toolset_test(designedit_window_tests
  SOURCES tests/designedit_window_test.cpp
  LINKS platwin Qt6::Widgets
  GUI)
add_dependencies(designedit_window_tests designedit designdoc kapenb standin_listcontrols resource_kapectrr
  resource_KAPNARES standin_dbreference)
target_compile_definitions(designedit_window_tests PRIVATE
  DESIGNEDIT="$<TARGET_FILE:designedit>"
  DESIGNDOC="$<TARGET_FILE:designdoc>"
  PARTCANVAS_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/tests/fixtures"
  PICTURES_DIR="${CMAKE_CURRENT_BINARY_DIR}/tests"
  DBREFERENCE="${TOOLSET_STAGE}/standins/dbreference")
