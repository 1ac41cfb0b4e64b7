# The editor's operations: arrangement, placement of new windows, tracking
# arithmetic, database-reference layout, colour brightness and the part
# clipboard's file, with their tests.
set(partcanvas_operations_sources
  arrange/arrange.cpp
  arrange/arrange.h
  arrange/arrangecommands.cpp
  clipboard/clipboard.cpp
  clipboard/clipboard.h
  clipboard/clipboardcommands.cpp
  colortriple.cpp
  colortriple.h
  dbref/dbreflayout.cpp
  dbref/dbreflayout.h
  dbref/dbrefrule.cpp
  grid/griddialog.cpp
  grid/griddialog.h
  arrange/movesizecommands.cpp
  arrange/placement.cpp
  arrange/placement.h
  arrange/tracking.cpp
  arrange/tracking.h
  arrange/trackstep.cpp
  arrange/trackstep.h)

target_sources(partcanvas PRIVATE ${partcanvas_operations_sources})

set(partcanvas_operations_tests
  tests/arrange_test.cpp
  tests/clipboard_test.cpp
  tests/colortriple_test.cpp
  tests/creationchecks_test.cpp
  tests/dbreflayout_test.cpp
  tests/dbrefrule_test.cpp
  tests/focustaker_test.cpp
  tests/framesizing_test.cpp
  tests/griddialog_test.cpp
  tests/guiapplication.h
  tests/movesize_test.cpp
  tests/placement_test.cpp
  tests/tracking_test.cpp
  tests/trackstep_test.cpp)

toolset_test(canvasoperations_tests
  SOURCES ${partcanvas_operations_tests}
  LINKS partcanvas partmodel controlkit classlibgui classlib platwin Qt6::Widgets
  GUI)
target_compile_definitions(canvasoperations_tests PRIVATE
  PARTCANVAS_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/tests/fixtures")

# The commands through designedit scripts on the staged program.
toolset_test(canvascommands_tests SOURCES tests/editcommands_test.cpp)
add_dependencies(canvascommands_tests designedit designdoc)
