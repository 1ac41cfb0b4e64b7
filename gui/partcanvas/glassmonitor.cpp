/*
 * Follows one part for the editor: changes to it repaint the pane, and a live window built or
 * going updates the glass's drop targets. The glass is looked up afresh through the editor on each
 * call, so it may be null at any time and is tested before use.
 */
#include "gui/partcanvas/glassmonitor.h"

#include "gui/partcanvas/editormessages.h"
#include "gui/partcanvas/glass.h"
#include "gui/partcanvas/glassdrops.h"
#include "gui/partcanvas/glasspane.h"
#include "gui/partcanvas/idesedit.h"

GlassMonitor::~GlassMonitor() = default;

IGlass* GlassMonitor::glass() const { return editor_ ? editor_->glassOf(part_) : nullptr; }

void GlassMonitor::repaint() const {
  if (editor_ && editor_->pane()) editor_->pane()->update();
}

void GlassMonitor::nameChanged(PWindow* part) {
  repaint();
  if (editor_ && part) notifyPartChanged(*editor_, part);
}

void GlassMonitor::textChanged(const IString&, const IString&) {
  repaint();
  if (IGlass* g = glass(); g && g->part()) notifyPartChanged(*editor_, g->part());
}
void GlassMonitor::settingsNotebookClosed() { repaint(); }
void GlassMonitor::childChanged(PWindow*, unsigned long) { repaint(); }

void GlassMonitor::liveWindowBuilt(PWindow*, QWidget*) {
  // A window built anew stands above the pane: the pane covers it again,
  // and it takes drags like the one before.
  if (!editor_) return;
  // Registered again for each window built, matching the revoke in liveWindowGoing.
  if (IGlass* g = glass()) registerGlassDropTargets(*g);
  editor_->refreshGlasses();
}

void GlassMonitor::liveWindowGoing(PWindow*) {
  if (!editor_) return;
  // Revoked before the pane is looked at, so it happens even when the editor has no pane.
  if (IGlass* g = glass()) revokeGlassDropTargets(*g);
  if (!editor_->pane()) return;
  if (IGlass* g = glass()) editor_->pane()->forgetGlass(g);
  repaint();
}

void GlassMonitor::refresh() {
  if (editor_) editor_->refreshGlasses();
}

IGlass* monitorObjectOfPWindow(PWindow* part, ormel::Environment* ev) {
  // Null comes back for no part, for no monitor or one of another class, and for a monitor without
  // an editor or glass.
  auto* monitor = part ? dynamic_cast<GlassMonitor*>(part->get_pIWindowMonitor(ev)) : nullptr;
  return monitor ? monitor->glass() : nullptr;
}
