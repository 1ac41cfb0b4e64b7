// The designer's settings dialog: a notebook of three pages over the
// designer's options; after OK the frame asks which options changed.
#pragma once

#include <memory>

#include "forms/formshell/basicdialog.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/win/exports.h"

// Which options OK set to a value other than the one shown at the start.
struct DesignerSettingsChanges {
  int frameToolBar = 0, tooltips = 0, cache = 0, autosaveDelay = 0, maxCheckpoints = 0,
      sequenceNumbers = 0, quietSave = 0, toolBar = 0, palette = 0, expandedListing = 0;
};

class PLAT_TEST_EXPORT DesignerSettingsDialog : public BasicDialog {
public:
  static constexpr unsigned long dialogId = 1278, titleText = 11344, helpPanel = 28085;
  static constexpr unsigned long okId = 1331, cancelId = 1332, helpId = 1333, notebookId = 1299;
  // Messages of a rejected sequence start and increment.
  static constexpr unsigned long badStartMessage = 24935, badIncrementMessage = 24936;

  explicit DesignerSettingsDialog(IWindow* owner);
  ~DesignerSettingsDialog() override;

  void changes(DesignerSettingsChanges& out) const { out = changes_; }
  int confirmed() const { return confirmed_; }
  // Validates and applies as OK does; false when a text was rejected.
  bool applyOK();
  INotebook& notebook() const { return *notebook_; }

  // "1.00" for 100, "0.05" for 5; back: the first "." removed.
  static IString sequenceText(unsigned long value);
  static unsigned long sequenceValue(const IString& text);
  // Digits and at most one ".", not only zeros and points, shorter than
  // limit when there is no ".".
  static bool validSequenceText(const IString& text, unsigned long limit);

protected:
  bool command(ICommandEvent& event) override;

private:
  struct Pages;
  struct Selection;
  void fill();
  void updateDependents();
  void followTopPage();
  std::unique_ptr<Pages> pages_;
  std::unique_ptr<Selection> selection_;
  INotebook* notebook_ = nullptr;
  DesignerSettingsChanges changes_;
  int confirmed_ = 0;
  unsigned tooltips_ = 0, cache_ = 0, autosave_ = 0, checkpoints_ = 0;
  unsigned long seqStart_ = 0, seqIncr_ = 0;
  int frameToolBar_ = 0, quietSave_ = 0, toolBar_ = 0, palette_ = 0, expanded_ = 0;
};
