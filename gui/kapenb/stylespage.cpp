#include "gui/kapenb/stylespage.h"

#include <utility>
#include <vector>

#include "gui/partmodel/builder/omnuic.h"
#include "platform/classlib/gui/ihandler.h"

namespace kapenb {

namespace {

// Which word of the part a control edits.
enum class Source { WindowStyles, OwnStyles };

struct StyleControl {
  unsigned long controlId;
  Source source;
  unsigned long mask;
  bool inverted;  // checked means the bit is clear
};

constexpr unsigned long kTabStop = partstyle::kTabStop;
constexpr unsigned long kGroup = partstyle::kGroup;
constexpr unsigned long kVisible = partstyle::kVisible;
constexpr unsigned long kDisabled = partstyle::kDisabled;

struct StylesLayout {
  unsigned long dialogId;
  std::vector<StyleControl> controls;
  unsigned long shortcutList;  // 0: none
};

StyleControl win(unsigned long id, unsigned long mask, bool inverted = false) {
  return {id, Source::WindowStyles, mask, inverted};
}
StyleControl own(unsigned long id, unsigned long mask, bool inverted = false) {
  return {id, Source::OwnStyles, mask, inverted};
}

const std::vector<StylesLayout>& layouts() {
  static const std::vector<StylesLayout> table = {
      {17020, {win(17023, kTabStop), win(17022, kVisible), win(17026, kGroup), win(17024, kDisabled, true)}, 17028},
      {17040,
       {win(17042, kTabStop), win(17044, kGroup), win(17043, kDisabled, true), own(17048, 0x40000000),
        own(17047, 0x2000)},
       0},
      {17410,
       {win(17412, kTabStop), win(17414, kGroup), win(17413, kDisabled, true), own(17419, 0x40000000),
        own(17415, 0x2000)},
       0},
      {17680, {own(17689, 0x10), own(17105, 0x2), own(17688, 0x4), own(17106, 0x1)}, 0},
      {17770, {win(17780, kTabStop), win(17781, kGroup)}, 0},
  };
  return table;
}

class StylesPageDialog : public PageDialog {
public:
  StylesPageDialog(CommonNotebook& notebook, const PageEntry& entry, const StylesLayout* layout)
      : PageDialog(notebook, entry), layout_(layout) {
    startStyles_ = part()->_get_ul_Styles(env());
    startOwn_ = part()->_get_ul_TolqaStyles(env());
    if (!layout_) return;
    for (const StyleControl& c : layout_->controls)
      if (IWindow* w = control(c.controlId)) clicks_.handleEventsFor(w);
    if (auto* list = shortcutList()) {
      for (unsigned long i = 0; i < kShortcutEntries; ++i) list->addAsLast(shortcutText(notebook_, i));
      startShortcut_ = part()->_get_ul_ShortcutKey(env());
      clicks_.handleEventsFor(list);
    }
    show();
  }

  ~StylesPageDialog() override {
    if (!layout_) return;
    for (const StyleControl& c : layout_->controls)
      if (IWindow* w = control(c.controlId)) clicks_.stopHandlingEventsFor(w);
    if (auto* list = shortcutList()) clicks_.stopHandlingEventsFor(list);
  }

  void undo() override {
    if (!layout_) return;
    PWindow* p = part();
    if (p->_get_ul_Styles(env()) != startStyles_) p->setStyles(env(), startStyles_, p->_get_ul_ExtStyles(env()));
    if (p->_get_ul_TolqaStyles(env()) != startOwn_) p->setTolqaStyles(env(), startOwn_);
    if (shortcutList() && p->_get_ul_ShortcutKey(env()) != startShortcut_) p->_set_ul_ShortcutKey(env(), startShortcut_);
    p->makeObjectDirty(env());
    show();
  }

private:
  class Clicks : public ISelectHandler {
  public:
    explicit Clicks(StylesPageDialog& page) : page_(page) {}

  protected:
    bool selected(IControlEvent& event) override { return page_.clicked(event.controlId()); }

  private:
    StylesPageDialog& page_;
  };

  IBaseListControl* shortcutList() const {
    return layout_ && layout_->shortcutList ? dynamic_cast<IBaseListControl*>(control(layout_->shortcutList))
                                            : nullptr;
  }

  bool isChecked(const StyleControl& c) const {
    if (auto* box = dynamic_cast<ICheckBox*>(control(c.controlId))) return box->isSelected();
    if (auto* radio = dynamic_cast<IRadioButton*>(control(c.controlId))) return radio->isSelected();
    return false;
  }

  void check(const StyleControl& c, bool on) const {
    if (auto* box = dynamic_cast<ICheckBox*>(control(c.controlId))) box->select(on);
    if (auto* radio = dynamic_cast<IRadioButton*>(control(c.controlId))) radio->select(on);
  }

  void show() {
    const bool showing = std::exchange(showing_, true);
    const unsigned long styles = part()->_get_ul_Styles(env());
    const unsigned long ownBits = part()->_get_ul_TolqaStyles(env());
    for (const StyleControl& c : layout_->controls) {
      const unsigned long word = c.source == Source::WindowStyles ? styles : ownBits;
      check(c, ((word & c.mask) == c.mask) != c.inverted);
    }
    if (auto* list = shortcutList()) list->select(shortcutIndexOfValue(part()->_get_ul_ShortcutKey(env())));
    showing_ = showing;
  }

  bool clicked(unsigned long id) {
    if (showing_) return true;  // the page setting its own controls
    PWindow* p = part();
    if (layout_->shortcutList == id) {
      if (auto* list = shortcutList()) p->_set_ul_ShortcutKey(env(), shortcutValueOfIndex(list->selection()));
      p->makeObjectDirty(env());
      return true;
    }
    for (const StyleControl& c : layout_->controls) {
      if (c.controlId != id) continue;
      const bool set = isChecked(c) != c.inverted;
      if (c.source == Source::WindowStyles) {
        const unsigned long styles = p->_get_ul_Styles(env());
        p->setStyles(env(), set ? (styles | c.mask) : (styles & ~c.mask), p->_get_ul_ExtStyles(env()));
      } else {
        const unsigned long bits = p->_get_ul_TolqaStyles(env());
        p->setTolqaStyles(env(), set ? (bits | c.mask) : (bits & ~c.mask));
      }
      p->makeObjectDirty(env());
      return true;
    }
    return false;
  }

  const StylesLayout* layout_;
  unsigned long startStyles_ = 0, startOwn_ = 0, startShortcut_ = 0;
  bool showing_ = false;
  Clicks clicks_{*this};
};

}  // namespace

IString shortcutText(const CommonNotebook& notebook, unsigned long index) {
  if (index == 0 || index >= kShortcutEntries) return notebook.text(18109);
  const unsigned long key = (index - 1) % 12;
  const unsigned long group = (index - 1) / 12;
  const std::string prefix = group == 0 ? "" : std::string(notebook.text(group == 1 ? 18091 : 18090));
  return IString((prefix + std::string(notebook.text(18092 + key))).c_str());
}

unsigned long shortcutIndexOfValue(unsigned long value) {
  if (value >= 32 && value <= 43) return value - 31;
  if (value >= 288 && value <= 299) return value - 275;
  if (value >= 544 && value <= 555) return value - 519;
  return 0;
}

unsigned long shortcutValueOfIndex(unsigned long index) {
  if (index == 0 || index >= kShortcutEntries) return 0;
  if (index <= 12) return index + 31;
  if (index <= 24) return index + 275;
  return index + 519;
}

std::unique_ptr<PageDialog> makeStylesPage(CommonNotebook& notebook, const PageEntry& entry) {
  for (const StylesLayout& layout : layouts())
    if (layout.dialogId == entry.dialogId) return std::make_unique<StylesPageDialog>(notebook, entry, &layout);
  return std::make_unique<StylesPageDialog>(notebook, entry, nullptr);
}

}  // namespace kapenb
