// The window monitors the editor gives the parts of its window: the part
// model tells them when it builds a part's live window anew or lets it
// go, and the editor keeps its glasses over the new window (the glass pane
// stands above every window the model builds). A monitor also finds the
// glass of its part.
#pragma once

#include <string>

#include "gui/partmodel/parts/room.h"
#include "platform/win/exports.h"

class IDesedit;
class IGlass;

class PLAT_EXPORT GlassMonitor : public IWindowMonitor {
public:
  GlassMonitor(IDesedit* editor, const PWindow* part) : editor_(editor), part_(part) {}
  ~GlassMonitor() override;
  // The glass of the monitored part; null when it has none now.
  IGlass* glass() const;
  // An editor that goes hears nothing more.
  void forgetEditor() { editor_ = nullptr; }
  // The part's settings notebook is opened by the editor: its text and
  // validation flags as they are now, compared when it closes.
  void settingsOpening(PWindow* part);
  // The opening failed: its closing records nothing.
  void settingsFailed() { settingsPending_ = false; }

  void nameChanged(PWindow* part) override;
  void textChanged(const IString& oldText, const IString& newText) override;
  void liveWindowBuilt(PWindow* part, QWidget* window) override;
  void liveWindowGoing(PWindow* part) override;
  void partGoing(PWindow* part) override;
  void settingsNotebookClosed() override;
  void childChanged(PWindow* child, unsigned long code) override;
  void refresh() override;
  // Records a move from the part's stored rectangle to the new one (unless
  // an undo or redo runs) and keeps the new one in the part.
  bool windowRectChanged(int, long left, long bottom, long width, long height, int record) override;
  // The editor; null once it went.
  DGlassMaker* glassMaker() const override;
  void deleteByGlassMaker() override;

private:
  void repaint() const;
  IDesedit* editor_;
  bool settingsPending_ = false;
  std::string savedText_;
  std::string savedFlags_;
  // Only compared, never followed: the part may go before its monitor.
  const PWindow* part_;
};

// The glass of a part through its window monitor; null when its monitor is
// none of the editors'.
PLAT_EXPORT IGlass* monitorObjectOfPWindow(PWindow* part, ormel::Environment* ev);
