#include "gui/partcanvas/glass/glassmonitor.h"

#include "gui/partcanvas/doableoperation.h"
#include "gui/partcanvas/editormessages.h"
#include "gui/partcanvas/glass/glass.h"
#include "gui/partcanvas/glass/glassdrops.h"
#include "gui/partcanvas/glass/glasspane.h"
#include "gui/partcanvas/helpfilter.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partmodel/parts/pwindow.h"

GlassMonitor::~GlassMonitor() = default;

IGlass* GlassMonitor::glass() const { return editor_ ? editor_->glassOf(part_) : nullptr; }

void GlassMonitor::repaint() const {
  if (editor_ && editor_->pane()) editor_->pane()->update();
}

void GlassMonitor::nameChanged(PWindow* part) {
  repaint();
  if (editor_ && part) notifyPartChanged(*editor_, part);
}

namespace {

// The part's text and validation flags as the undo records keep them.
std::string textOf(ormel::Environment* ev, PWindow* part) {
  const char* text = part->queryWindowText(ev);
  return text ? text : "";
}

}  // namespace

void GlassMonitor::textChanged(const IString& oldText, const IString& newText) {
  repaint();
  if (editor_) editor_->keepTitleInCaption();
  IGlass* g = glass();
  if (!g || !g->part()) return;
  PWindow* part = g->part();
  ormel::Environment* ev = editor_->environment();
  // A text changed by its settings notebook, by an undo or redo, by the
  // editor filling in a part it made, or not at all is no entry of its own.
  if (!part->get_pSettings(ev) && !editor_->undoList().replaying() && oldText != newText && !editor_->creatingANewControl())
    editor_->addDoableOperation(std::make_unique<AttributeChangeOperation>(
        editor_, part->_get_ul_ID(ev), oldText.str(), newText.str(), 0, "", ""));
  notifyPartChanged(*editor_, part);
}

void GlassMonitor::settingsOpening(PWindow* part) {
  ormel::Environment* ev = editor_ ? editor_->environment() : nullptr;
  if (part->isTextType(ev)) {
    savedText_ = textOf(ev, part);
    savedFlags_ = part->getValidationFlags(ev);
  }
  settingsPending_ = true;
}

void GlassMonitor::settingsNotebookClosed() {
  repaint();
  const bool pending = settingsPending_;
  settingsPending_ = false;
  IGlass* g = glass();
  if (!pending || !g || !g->part()) return;
  PWindow* part = g->part();
  ormel::Environment* ev = editor_->environment();
  if (!part->isTextType(ev)) return;
  const std::string text = textOf(ev, part);
  const std::string flags = part->getValidationFlags(ev);
  if (text == savedText_ && flags == savedFlags_) return;
  editor_->addDoableOperation(std::make_unique<AttributeChangeOperation>(
      editor_, part->_get_ul_ID(ev), savedText_, text, flags != savedFlags_ ? 1 : 0, savedFlags_, flags));
}
bool GlassMonitor::windowRectChanged(int, long left, long bottom, long width, long height, int record) {
  if (record == 0) return true;
  IGlass* g = glass();
  if (!g || !g->part()) return false;
  PWindow* part = g->part();
  ormel::Environment* ev = editor_->environment();
  const PartRect stored{part->_get_l_Left(ev), part->_get_l_Bottom(ev), part->_get_l_Width(ev), part->_get_l_Height(ev)};
  const PartRect now{left, bottom, width, height};
  if (stored == now) return true;
  if (!editor_->undoList().replaying())
    editor_->addDoableOperation(std::make_unique<MoveOperation>(editor_, part->_get_ul_ID(ev), stored, now));
  part->setSizeAndPosition(ev, width, height, left, bottom);
  part->copyAttributesPM2Ormel(ev, 3);
  part->makeObjectDirty(ev);
  repaint();
  return true;
}

void GlassMonitor::childChanged(PWindow*, unsigned long) { repaint(); }

void GlassMonitor::liveWindowBuilt(PWindow*, QWidget*) {
  // A window built anew stands above the pane: the pane covers it again,
  // it takes drags like the one before and asks for no help of its own.
  if (!editor_) return;
  if (IGlass* g = glass()) registerGlassDropTargets(*g);
  filterHelpOfGlasses(*editor_);
  editor_->refreshGlasses();
}

void GlassMonitor::liveWindowGoing(PWindow*) {
  if (!editor_) return;
  if (IGlass* g = glass()) revokeGlassDropTargets(*g);
  if (!editor_->pane()) return;
  if (IGlass* g = glass()) editor_->pane()->forgetGlass(g);
  repaint();
}

void GlassMonitor::partGoing(PWindow*) {
  // The glass must not outlive its part: it goes, with one hierarchy notice.
  deleteByGlassMaker();
}

void GlassMonitor::deleteByGlassMaker() {
  if (editor_) editor_->deleteMonitor(this);
}

DGlassMaker* GlassMonitor::glassMaker() const { return editor_; }

void GlassMonitor::refresh() {
  if (editor_) editor_->refreshGlasses();
}

IGlass* monitorObjectOfPWindow(PWindow* part, ormel::Environment* ev) {
  auto* monitor = part ? dynamic_cast<GlassMonitor*>(part->get_pIWindowMonitor(ev)) : nullptr;
  return monitor ? monitor->glass() : nullptr;
}
