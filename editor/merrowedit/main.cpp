// MERROWEDIT: the source editor (the command line: startline.h).
#include <QApplication>
#include <cstdio>
#include <strings.h>
#include <mutex>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/merrowedit/editwindow.h"
#include "editor/merrowedit/startline.h"
#include "platform/win/programoptions.h"

int main(int argc, char** argv) {
  // The start line is read before Qt sees it, so that -h works without a display.
  const plat::ProgramUsage program{"merrowedit", merrowedit::kUsage};
  // The words after /C are the editor command's own.
  int ownWords = 1;
  while (ownWords < argc && strcasecmp(argv[ownWords], "/C") != 0) ++ownWords;
  if (const int rc = plat::standardOptions(ownWords, argv, program); rc >= 0) return rc;
  const merrowedit::StartLine line = merrowedit::parseStartLine(std::vector<std::string>(argv + 1, argv + argc));
  if (line.help) {
    std::fputs(merrowedit::kUsage, stdout);
    return 0;
  }
  if (!line.error.empty()) return plat::badCommandLine(program, line.error);
  QApplication app(argc, argv);
  editor::Editor& e = editor::Editor::instance();
  merrowedit::EditWindow window;
  merrowedit::runStartLine(e, line);
  // QUIT or QQUIT of the start line's command left nothing to edit: done.
  if (e.exitRequested()) {
    std::lock_guard<std::recursive_mutex> hold(e.lock());
    e.closeAll();
    return 0;
  }
  window.refresh();
  window.show();
  const int rc = app.exec();
  std::lock_guard<std::recursive_mutex> hold(e.lock());
  e.closeAll();
  return rc;
}
