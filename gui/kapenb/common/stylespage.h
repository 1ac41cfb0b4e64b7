// The styles pages: one check box or radio button per style of the part,
// the whole page stored at every click, and the shortcut key list of the
// pages that have one.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "gui/kapenb/common/pagecontrols.h"
#include "gui/kapenb/common/textcomponents.h"
#include "gui/kapenb/notebook.h"
#include "platform/win/exports.h"

namespace kapenb {

// The shortcut key list: 37 entries, none and twelve keys plain and with
// each of two modifiers. A stored value that is none of them shows as none.
inline constexpr unsigned long kShortcutEntries = 37;
PLAT_TEST_EXPORT unsigned long shortcutIndexOfValue(unsigned long value);
// The value of a list index; 0 for an index past the list.
PLAT_TEST_EXPORT unsigned long shortcutValueOfIndex(unsigned long index);
// The text of a list entry: "(none)", "F1", "Shift+F1", "Ctrl+F1".
IString shortcutText(const CommonNotebook& notebook, unsigned long index);

// A page's shortcut key list: filled with the entries, it shows the part's
// key; a selection stores its key and undo the starting one. A failure of
// the part model is shown in a box the page owns and the list goes on with
// the value read.
class ShortcutKeyList {
public:
  ShortcutKeyList(PageDialog& page, CommonNotebook& notebook, PWindow* part, unsigned long listId);
  IBaseListControl* list() const;
  // Selects the part's key; the selection is not stored.
  void show();
  void undo();
  // A selection event of a control of the page: stores the key selected
  // when it is this list's (true), false for another control.
  bool selected(unsigned long controlId);

private:
  unsigned long readKey() const;
  void writeKey(unsigned long key) const;
  void showKey(unsigned long key);
  bool guarded(const std::function<void()>& step) const;

  PageDialog& page_;
  CommonNotebook& notebook_;
  PWindow* part_;
  unsigned long listId_, startKey_ = 0;
  bool showing_ = false;
};

// A page of style controls. Each control stands for a mask of one word of
// the part: a window style (a pair of masks, the first on the styles, the
// second on the extended styles) or bits of the designer's own styles.
// A control shows the style set when the word holds every bit of its mask
// (the reverse where checked means clear); radio buttons of a group are
// shown in the order added, so the last choice whose mask is set wins (a
// choice with mask 0 always is). Every click stores the whole page: first
// every control that is off clears its bits, then every control that is on
// sets its own; only words that changed are written. Undo puts every
// control back as it was when the page was built and stores the page.
class StylesPageDialog : public PageDialog {
public:
  // The controls of the dialog's own table; a page that adds further
  // controls calls handleClicks() once they are added.
  StylesPageDialog(CommonNotebook& notebook, const PageEntry& entry);
  ~StylesPageDialog() override;

  void undo() override;
  void attributeChanged(const std::string& name) override;
  // Stores every control of the page.
  virtual void applyStyles();

protected:
  enum class Source { WindowStyles, OwnStyles, GraphStyles, CalendarStyles, Attributes, SubfileStyles };
  struct StyleControl {
    unsigned long controlId;
    Source source;
    unsigned long mask, extMask;
    bool checkedMeansSet;
    bool originalState = false;
  };
  void add(StyleControl c);
  void addStyleCheckBox(unsigned long controlId, unsigned long styles, unsigned long extStyles,
                        bool checkedMeansSet = true);
  void addOwnStyleCheckBox(unsigned long controlId, unsigned long mask, bool checkedMeansSet = true);
  // The clicks of the page's style controls (and its shortcut list) reach
  // styleClicked from now on.
  void handleClicks();
  // A click on a control of the page: stores the page (applyStyles) and
  // gives the control the focus back.
  virtual void styleClicked(unsigned long controlId);
  // Puts every control back as it was when added (not stored).
  void restoreStyleControls();
  // Shows the part's words in every control.
  void showStyleControls();

  bool isSelected(unsigned long controlId) const;
  // Selects or deselects a control without it counting as a click.
  void setSelected(unsigned long controlId, bool on);
  void enableControl(unsigned long controlId, bool on) const;
  // Set while the page sets its own controls: their notifications are no
  // clicks.
  bool settingControls_ = false;

private:
  struct Words {
    unsigned long styles, extStyles, own;
    unsigned long part;        // the graph's, calendar's or subfile's word; 0 for other parts
    unsigned long attributes;  // the menu item's attribute word; 0 for other parts
  };
  static unsigned long wordOf(Source source, const Words& words) {
    return source == Source::OwnStyles ? words.own : source == Source::Attributes ? words.attributes : words.part;
  }
  void show(StyleControl& c, const Words& words);
  void store(const StyleControl& c, Words& words, int pass) const;
  Words readWords() const;
  void writeWords(const Words& before, const Words& after);
  bool clicked(unsigned long controlId);
  IBaseListControl* shortcutList() const;

  std::vector<StyleControl> controls_;
  // What the page shows beside its style controls (the calendar's first
  // day of the week): undone with the page, reloaded with it.
  std::vector<std::unique_ptr<PageComponent>> components_;
  std::optional<ShortcutKeyList> shortcuts_;
  bool handling_ = false;
  SelectFunctionHandler clicks_;
};

std::unique_ptr<PageDialog> makeStylesPage(CommonNotebook& notebook, const PageEntry& entry);

}  // namespace kapenb
