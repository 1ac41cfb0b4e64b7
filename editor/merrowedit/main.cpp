// MERROWEDIT: the source editor (the command line: startline.h).
#include <QApplication>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/merrowedit/editwindow.h"
#include "editor/merrowedit/startline.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  editor::Editor& e = editor::Editor::instance();
  const merrowedit::StartLine line = merrowedit::parseStartLine(std::vector<std::string>(argv + 1, argv + argc));
  merrowedit::EditWindow window;
  merrowedit::runStartLine(e, line);
  window.refresh();
  window.show();
  const int rc = app.exec();
  std::lock_guard<std::recursive_mutex> hold(e.lock());
  e.closeAll();
  return rc;
}
