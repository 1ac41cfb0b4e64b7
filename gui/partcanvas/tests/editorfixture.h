// A design editor over a window of a fixture document, restored from a copy
// of the document in a temporary folder; the editor's messages are kept,
// not shown.
#pragma once

#include <QApplication>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>

#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/parts/room.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/filedata.h"

namespace canvastest {

inline const std::filesystem::path kFixtures = std::filesystem::path(PARTCANVAS_FIXTURES);

// A window monitor that hears everything and does nothing.
struct IdleMonitor : IWindowMonitor {
  void nameChanged(PWindow*) override {}
  void textChanged(const IString&, const IString&) override {}
  void liveWindowBuilt(PWindow*, QWidget*) override {}
  void liveWindowGoing(PWindow*) override {}
  void settingsNotebookClosed() override {}
  void childChanged(PWindow*, unsigned long) override {}
  void refresh() override {}
};

inline void ensureApplication() {
  static int argc = 1;
  static char name[] = "partcanvas_tests";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

class EditorFixture {
public:
  // `parent` stands for the designer's main window.
  EditorFixture(const char* document, const char* window, QWidget* parent = nullptr) : dir_("partcanvas") {
    ensureApplication();
    OmnuiControls::setModuleCode("KAPE");
    IDesedit::setQuietMessages(true);
    std::filesystem::copy_file(kFixtures / document, dir_.path() / document);
    manager_ = std::make_unique<ODFManager>((dir_.path() / document).string().c_str(), 0);
    GUIDOManager& parts = *manager_->getGUIDOMgrObject();
    for (int more = 0;; more = 1) {
      PWindow* w = parts.getNextMainWindow_E(more);
      if (!w) break;
      if (const char* name = w->_get_s_Name(parts.environment()); name && std::string(name) == window) window_ = w;
    }
    editor_ = std::make_unique<IDesedit>(parent, parts, window_, grid_);
    editor_->sizingFrame()->show();
    QApplication::processEvents();
  }
  ~EditorFixture() {
    editor_.reset();
    manager_.reset();
    ormel::ormelExceptionFree(ormel::ormelGetGlobalEnvironment());
  }

  IDesedit& editor() { return *editor_; }
  // The document's parts, for a second editor over another of its windows.
  GUIDOManager& parts() { return *manager_->getGUIDOMgrObject(); }
  ormel::Environment* ev() { return editor_->environment(); }
  GridSettings& grid() { return grid_; }
  // The glass of the part named so; null when none.
  IGlass* glass(const std::string& name) {
    for (const auto& g : editor_->glasses())
      if (const char* n = g->part()->_get_s_Name(ev()); n && name == n) return g.get();
    return nullptr;
  }
  // The centre of the named part's glass in design coordinates.
  QPoint centre(const std::string& name) { return glass(name)->rectInDesign().center(); }
  std::size_t childCount(const std::string& name) { return glass(name)->children().size(); }

private:
  testsupport::TempDir dir_;
  std::unique_ptr<ODFManager> manager_;
  PWindow* window_ = nullptr;
  GridSettings grid_{GridSettings::GRID_SCOPE_LOCAL, 0, QSize(10, 10), QSize(10, 10), 0, 0, 0};
  std::unique_ptr<IDesedit> editor_;
};

// A command as the designer's main window hands it on (or, with
// fromEditor, as the editor's own menu gives it).
inline bool commandFrom(IDesedit& editor, unsigned long id, bool fromEditor) {
  setcommandWasFromBuilder(fromEditor ? 0 : 1);
  return editor.command(id);
}

// A help library in `dir` holding the design window's panel 4010, for a
// help window to show; its path.
inline std::string writeFrameHelpLibrary(const std::filesystem::path& dir) {
  const std::filesystem::path library = dir / "FRAME.HLP";
  plat::replaceFile(library, ".panel 4010 The design window\n<p>The window you design.</p>\n");
  return library.string();
}

}  // namespace canvastest
