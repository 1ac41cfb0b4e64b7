/*
 * Lets the key separator and the delimiter of a list part be switched on and typed, with one table
 * row per use driving the same code for both. A click on a check box writes its style bit to the
 * part at once, whereas a typed character reaches the part only in apply, which refuses an empty
 * field whose box is on. The constructor keeps the starting texts and box states for undo to show
 * again.
 */
#include "gui/kapenb/common/separatorpage.h"

#include <array>
#include <string>

#include "gui/kapenb/common/pagecontrols.h"
#include "gui/kapenb/common/pagehandlers.h"
#include "gui/kapenb/pageids.h"
#include "gui/partmodel/parts/formatwindows.h"

namespace kapenb {

namespace {

// One use: its character field, check box, style bit and message.
struct SeparatorUse {
  unsigned long field;
  unsigned long box;
  unsigned long bit;
  unsigned long message;
  char (PMultTextWindow::*get)(Environment*) const;
  void (PMultTextWindow::*set)(Environment*, char);
};

// Row i belongs to startText_[i] and startOn_[i], so a third use needs those arrays made longer
// too.
const std::array<SeparatorUse, 2>& uses() {
  static const std::array<SeparatorUse, 2> table = {{
      {nbid::separator::kKeySeparatorField, nbid::separator::kValuesHaveKey, kKeySeparatorUsed, kMessageNoKeySeparator,
       &PMultTextWindow::_get_c_KeySeparator, &PMultTextWindow::_set_c_KeySeparator},
      {nbid::separator::kDelimiterField, nbid::separator::kValuesAreDelimited, kDelimiterUsed, kMessageNoDelimiter,
       &PMultTextWindow::_get_c_Delimiter, &PMultTextWindow::_set_c_Delimiter},
  }};
  return table;
}

class SeparatorPageDialog : public ControlsPage {
public:
  SeparatorPageDialog(CommonNotebook& notebook, const PageEntry& entry, PMultTextWindow* part)
      : ControlsPage(notebook, entry), part_(part) {
    const unsigned long styles = part_->_get_ul_TolqaStyles(env());
    for (std::size_t i = 0; i < uses().size(); ++i) {
      const SeparatorUse& u = uses()[i];
      if (auto* field = dynamic_cast<IEntryField*>(control(u.field))) field->setLimit(1);
      // A zero character means none is set and shows as an empty field.
      const char c = (part_->*u.get)(env());
      startText_[i] = c ? std::string(1, c) : std::string();
      startOn_[i] = (styles & u.bit) != 0;
      setTextOf(u.field, startText_[i]);
      showUse(u, startOn_[i]);
    }
    attach(clicks_, {uses()[0].box, uses()[1].box});
    attach(selectOnFocus_, {uses()[0].field, uses()[1].field});
    if (IWindow* box = control(uses()[0].box)) box->setFocus();
  }

  // The handlers are members of this class and are destroyed before the base class's destructor
  // runs, so they are detached here.
  ~SeparatorPageDialog() override { detachHandlers(); }

  bool apply() override {
    for (const SeparatorUse& u : uses()) {
      const std::string typed = textOf(u.field);
      if (typed.empty()) {
        // With its box off an empty field is accepted, and the part keeps the character it has.
        if (!boxOn(u)) continue;
        notebook_.showPageMessage(u.message);
        if (IWindow* w = control(u.field)) w->setFocus();
        return false;
      }
      if (typed[0] != (part_->*u.get)(env())) {
        (part_->*u.set)(env(), typed[0]);
        part_->makeObjectDirty(env());
      }
    }
    return true;
  }

  void undo() override {
    unsigned long styles = part_->_get_ul_TolqaStyles(env());
    bool restyled = false;
    for (std::size_t i = 0; i < uses().size(); ++i) {
      const SeparatorUse& u = uses()[i];
      if (textOf(u.field) != startText_[i]) setTextOf(u.field, startText_[i]);
      if (boxOn(u) == startOn_[i]) continue;
      // Only this use's bit changes in the word read above: putting 0x1000 back leaves 0x80000000
      // and the other bits alone.
      styles = startOn_[i] ? (styles | u.bit) : (styles & ~u.bit);
      showUse(u, startOn_[i]);
      restyled = true;
    }
    if (!restyled) return;
    part_->_set_ul_TolqaStyles(env(), styles);
    part_->makeObjectDirty(env());
  }

private:
  bool boxOn(const SeparatorUse& u) const {
    auto* box = dynamic_cast<ICheckBox*>(control(u.box));
    return box && box->isSelected();
  }
  void showUse(const SeparatorUse& u, bool on) {
    // If selecting the box raises a selection event, the guard makes clicked ignore it instead of
    // writing the style again.
    const Quiet quiet(quiet_);
    if (auto* box = dynamic_cast<ICheckBox*>(control(u.box))) box->select(on);
    enableControl(u.field, on);
  }
  // A click writes its style bit at once.
  void clicked(unsigned long id) {
    if (quiet_) return;
    for (const SeparatorUse& u : uses()) {
      if (u.box != id) continue;
      const bool on = boxOn(u);
      const unsigned long styles = part_->_get_ul_TolqaStyles(env());
      part_->_set_ul_TolqaStyles(env(), on ? (styles | u.bit) : (styles & ~u.bit));
      enableControl(u.field, on);
      part_->makeObjectDirty(env());
    }
  }

  PMultTextWindow* part_;
  std::array<std::string, 2> startText_;
  std::array<bool, 2> startOn_{};
  bool quiet_ = false;
  SelectForwarder clicks_{[this](unsigned long id) { clicked(id); }};
  SelectOnFocus selectOnFocus_;
};

}  // namespace

// A part that is not a PMultTextWindow gets a plain PageDialog, since the page works through that
// class's methods.
std::unique_ptr<PageDialog> makeSeparatorPage(CommonNotebook& notebook, const PageEntry& entry) {
  if (auto* part = dynamic_cast<PMultTextWindow*>(notebook.editedControl()))
    return std::make_unique<SeparatorPageDialog>(notebook, entry, part);
  return std::make_unique<PageDialog>(notebook, entry);
}

}  // namespace kapenb
