// SpeedBarDialog: the user puts the speed bar together from the commands
// of the main menu. The available list starts with a separator row, which
// is never used up; each command on the bar is taken out of it until its
// button leaves the bar again. OK rebuilds the bar; Cancel changes nothing.
#pragma once

#include <QPoint>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/kapedesign/mainids.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/resourcetemplates.h"

class IBaseListControl;
class SpeedBar;

// The two lists of the dialog; rows are numbered from 1. A new row goes
// before the row it is put at; the row after the last one is the end.
class SpeedBarRows {
public:
  SpeedBarRows(std::vector<unsigned long> commands, std::vector<unsigned long> used);
  // The commands of a menu, depth first, without the ones the bar never
  // takes (the events and verb submenus, close, the product version ...).
  static std::vector<unsigned long> commandsOfMenu(const plat::MenuTemplate& menu);

  const std::vector<unsigned long>& used() const { return used_; }
  // The separator, then every command not on the bar.
  std::vector<unsigned long> available() const;
  // Whether the id may go to the row: a command always (into an empty
  // list only as the first row); a separator only between two rows of
  // which neither is a separator.
  bool canInsert(unsigned long id, unsigned long row) const;
  // Whether the row may move to the position: not onto itself or just
  // below it, and a separator only where one may be inserted.
  bool canMove(unsigned long from, unsigned long to) const;
  // False (nothing changed) where it may not.
  bool insert(unsigned long id, unsigned long row);
  bool move(unsigned long from, unsigned long to);
  // Takes the row out and tidies the separators: none twice in a row,
  // none first or last.
  void remove(unsigned long row);
  // The bar's list: each id and a blank.
  std::string text() const;

private:
  bool isSeparatorRow(unsigned long row) const;
  void normalise();
  std::vector<unsigned long> commands_;
  std::vector<unsigned long> used_;
};

class SpeedBarDialog : public IFrameWindow, public ICommandHandler {
public:
  static constexpr unsigned long kDialogId = kapeid::speedBarDialog::kPage;
  static constexpr unsigned long kAvailableId = kapeid::speedBarDialog::kAvailableCommandsList,
                                 kUsedId = kapeid::speedBarDialog::kButtonsSpeedBarList;
  static constexpr unsigned long kAddId = kapeid::speedBarDialog::kAddButton,
                                 kRemoveId = kapeid::speedBarDialog::kRemoveButton,
                                 kUpId = kapeid::speedBarDialog::kUpButton,
                                 kDownId = kapeid::speedBarDialog::kDownButton;
  static constexpr unsigned long kOkId = kapeid::speedBarDialog::kOKButton,
                                 kCancelId = kapeid::speedBarDialog::kCancelButton,
                                 kHelpId = kapeid::speedBarDialog::kHelpButton;
  // Builds the dialog and shows it modally.
  SpeedBarDialog(IWindow* owner, SpeedBar& speedBar);
  ~SpeedBarDialog() override;

  // A row dragged and dropped on a list at the point (the text the drag
  // carries: "AvailableButton ID" or "UsedButton ROW"): on the used list it
  // goes before the row under the point when the point lies in that row's
  // upper half, else after it (a used row moves there); on an empty used
  // list it is the first. False when the list does not take it there.
  bool dropped(unsigned long listId, const std::string& text, QPoint at);

protected:
  bool command(ICommandEvent& event) override;

private:
  class Drops;
  // What a drop does: a used row (`fromUsed`, `number` its row) or an
  // available command (`number` its id) going to used row `to`; with `to`
  // 0, the used row taken off.
  struct Drop {
    bool fromUsed;
    unsigned long number;
    unsigned long to;
  };
  // The drop of the dragged text on the list at the point; none where the
  // list does not take it there.
  std::optional<Drop> takes(unsigned long listId, const std::string& text, QPoint at) const;
  void fill();
  // Puts the command after the selected button, or at the end; or at
  // `row` when it is given.
  bool addCommand(unsigned long id, unsigned long row = 0);
  // The used list's row a drop at the point goes to; 0 off the rows.
  unsigned long dropRow(QPoint at) const;
  IBaseListControl& list(unsigned long id) const;
  SpeedBar& speedBar_;
  SpeedBarRows rows_;
  std::unique_ptr<Drops> drops_;
};
