// The application object the tests' windows need, made once per program.
#pragma once

#include <QApplication>

namespace canvastest {

inline QApplication& guiApplication() {
  static int argc = 1;
  static char name[] = "canvas_tests";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
  return *static_cast<QApplication*>(QApplication::instance());
}

}  // namespace canvastest
