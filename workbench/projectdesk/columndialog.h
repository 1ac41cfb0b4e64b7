// The columns of the details view: which are shown and in which order
// (kept in the settings profile as two lists of column numbers), and the
// dialog in which the user moves them between a shown and a hidden list.
// One column dialog is open at a time across all running organizers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/istring.h"

// A text of the program's resource library ("" when it has none).
IString deskText(unsigned long id);

// Column numbers of the details view; 0 (the item name) always comes first.
constexpr int kColumnCount = 13;
constexpr int kColumnName = 0;
// The heading text of a column (ids of the program's resource library).
unsigned long columnHeadingId(int column);

// Commands the dialog sends its owner around a change of the settings.
constexpr unsigned long kCmdColumnsHide = 1532;
constexpr unsigned long kCmdColumnsShow = 1531;
// The window's command that opens the dialog.
constexpr unsigned long kCmdColumnSettings = 1047;

class ColumnSettings {
public:
  ColumnSettings();
  // Reads both lists again.
  void reload();
  // Replace a list and write it (both keys are always written together).
  void setShowing(const IString& list);
  void setHidden(const IString& list);
  IString showing() const { return showing_; }
  IString hidden() const { return hidden_; }
  // The 1-based place of the column in the shown list, 0 when not there.
  int position(uint8_t column) const;
  // The numbers of a stored list, each once, 0 to 12 only.
  static std::vector<int> columnsOf(const IString& list);
  static IString listOf(const std::vector<int>& columns);
  static IString defaultShowing();

private:
  void write() const;
  IString showing_;
  IString hidden_;
};

class ColumnDialog : public IFrameWindow {
public:
  // Thrown by the constructor when another column dialog is open: the
  // words of its block (its window handle first).
  struct ProcessInfo {
    uint32_t window;
    uint32_t thread;
  };
  // Ids of the dialog's controls.
  static constexpr unsigned long kShow = 1522, kHide = 1523, kDefaults = 1524, kMoveUp = 1291, kMoveDown = 1292,
                                 kOk = 11, kApply = 1219, kCancel = 12, kHelp = 3000;

  // `send` gives the owner a command at once (hide before, show after a
  // write of the settings).
  ColumnDialog(IFrameWindow* owner, std::function<void(unsigned long)> send, Style style = defaultStyle());
  ~ColumnDialog() override;

  // A command of the dialog's buttons; false for another id.
  bool command(unsigned long id);
  // Selects entries of a list (by their place) as a user would.
  void selectEntries(bool shownList, const std::vector<int>& places);

  // What the dialog shows.
  std::vector<int> shownColumns() const;
  std::vector<int> hiddenColumns() const;
  bool isButtonEnabled(unsigned long id) const;
  std::string infoText() const;
  bool changed() const { return changed_; }
  // The help panel the help button showed last (0 before).
  unsigned long shownHelpPanel() const;

private:
  struct Widgets;
  void fill(bool defaults);
  void updateButtons(bool selected, bool shownList);
  void moveSelected(bool toShown);
  void checkChanged(bool compare);
  void saveSettings();
  void enable(unsigned long id, bool on);

  std::function<void(unsigned long)> send_;
  std::unique_ptr<Widgets> w_;
  ColumnSettings settings_;
  bool changed_ = false;
  std::unique_ptr<class InstanceGuard> block_;
  std::unique_ptr<class IHandler> frontHandler_;
  std::unique_ptr<class IMerrowHelpWindow> help_;
};
