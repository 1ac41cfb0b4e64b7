#include "gui/partcanvas/saveablewindow.h"

#include <memory>

#include "gui/partcanvas/arrange/placement.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partcanvas/resources.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/parts/room.h"

SaveableWindow::~SaveableWindow() = default;
DGlassMaker::~DGlassMaker() = default;

namespace {

// A new window that could not be made whole leaves nothing of itself in
// the document.
void dropUnmadeWindow(GUIDOManager& manager, PWindow* window) {
  if (!window) return;
  try {
    manager.deletePWindow_E(window, nullptr);
  } catch (const MgrException&) {
    manager.resetOrmelException();
  }
}

}  // namespace

SaveableWindow* SaveableWindow::CreateDesignEditWindow(QWidget* parent, GUIDOManager& manager, GridSettings& grid,
                                                       const std::string& className) {
  PWindow* window = nullptr;
  try {
    window = manager.makePWindow_E(className.c_str());
    manager.makeIWindow_E(window, nullptr, nullptr, false, true, true, -1, false);
    // Its default child (the client area of a frame window) comes with it.
    if (auto* container = dynamic_cast<PContainerWindow*>(window)) {
      const std::string child = container->defaultChildClass(manager.environment());
      if (!child.empty()) {
        PWindow* client = manager.makePWindow_E(child.c_str());
        manager.makeIWindow_E(client, window, nullptr, false, true, true, -1, false);
      }
    }
  } catch (const MgrException& e) {
    IDesedit::showMessageBox(resid::kMakePartFailed, e.text(), parent);
    dropUnmadeWindow(manager, window);
    return nullptr;
  }
  // Away from the design windows already open (the first one centred),
  // asked before the new editor counts among them.
  ormel::Environment* ev = manager.environment();
  const IPoint at = NewDEPosition(ISize(window->_get_l_Width(ev), window->_get_l_Height(ev)));
  auto editor = std::make_unique<IDesedit>(parent, manager, window, grid);
  // Its live windows could not be built: the editor said so and goes.
  if (editor->restoreFailed()) {
    editor.reset();
    dropUnmadeWindow(manager, window);
    return nullptr;
  }
  editor->placeNewWindow(QPoint(static_cast<int>(at.x()), static_cast<int>(at.y())));
  return editor.release();
}

SaveableWindow* SaveableWindow::RestoreDesignEditWindow(QWidget* parent, GUIDOManager& manager, PWindow* window,
                                                        GridSettings& grid) {
  if (!window || windowOf(window)) return nullptr;
  auto editor = std::make_unique<IDesedit>(parent, manager, window, grid);
  if (editor->restoreFailed()) return nullptr;
  return editor.release();
}

std::vector<SaveableWindow*> SaveableWindow::allWindows() {
  std::vector<SaveableWindow*> out;
  for (IDesedit* e : IDesedit::xAllDesignEditors()) out.push_back(e);
  return out;
}

SaveableWindow* SaveableWindow::windowOf(const PWindow* window) {
  for (IDesedit* e : IDesedit::xAllDesignEditors())
    if (e->getPWindow() == window) return e;
  return nullptr;
}

// Only an editor still in the registry is deleted: a pointer already
// deleted (an editor that went with its top-level part's) or never
// registered is left alone.
void SaveableWindow::DeleteDesignEditWindow(SaveableWindow* window) {
  if (!window) return;
  for (IDesedit* editor : IDesedit::xAllDesignEditors()) {
    if (static_cast<SaveableWindow*>(editor) != window) continue;
    delete editor;
    return;
  }
}

unsigned SaveableWindow::NumberOfWindows() { return IDesedit::NumDesignEditors(); }

SaveableWindow* SaveableWindow::ActiveWindow() { return IDesedit::ActiveDesignEditor(); }

void SaveableWindow::Restoring() {
  for (IDesedit* editor : IDesedit::xAllDesignEditors()) editor->showPopups(1);
}

void SaveableWindow::Minimizing() {
  for (IDesedit* editor : IDesedit::xAllDesignEditors()) editor->showPopups(0);
}

void SaveableWindow::DeactivateAllWindows() {
  IDesedit::SetActiveDesignEditor(nullptr, 1);
  IDesedit::DeselectAllOtherDEs(nullptr);
}
