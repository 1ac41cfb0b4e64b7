# The life of glasses and of the designed window: glass removal with its
# hierarchy notices, Hide and Close, and the frame's message handlers.
set(partcanvas_windowlife_sources
  framehandlers.cpp
  framehandlers.h
  glassremoval.cpp
  windowclose.cpp)

target_sources(partcanvas PRIVATE ${partcanvas_windowlife_sources})

toolset_test(canvaswindowlife_tests
  SOURCES tests/glassremoval_test.cpp tests/framehandlers_test.cpp tests/editorfixture.h
  LINKS partcanvas partmodel controlkit classlibgui classlib platwin Qt6::Widgets
  GUI)
target_compile_definitions(canvaswindowlife_tests PRIVATE
  PARTCANVAS_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/tests/fixtures")
