#include "gui/kapenb/stylespage.h"

#include <utility>

#include "gui/kapenb/pagehandlers.h"
#include "gui/partmodel/builder/omnuic.h"

namespace kapenb {

namespace {

// Window styles of the multi-line edit, ours.
constexpr unsigned long kMleVerticalScroll = 0x0002, kMleAutoScroll = 0x0020, kMleIgnoreTabs = 0x0040;

// One control of a dialog's own table.
struct TableControl {
  unsigned long controlId;
  bool own;  // the designer's styles; else the window styles
  unsigned long mask;
  bool inverted;  // checked means the bits are clear
};

struct StylesLayout {
  unsigned long dialogId;
  std::vector<TableControl> controls;
  unsigned long shortcutList;  // 0: none
};

TableControl win(unsigned long id, unsigned long mask, bool inverted = false) { return {id, false, mask, inverted}; }
TableControl own(unsigned long id, unsigned long mask, bool inverted = false) { return {id, true, mask, inverted}; }

const std::vector<StylesLayout>& layouts() {
  using namespace partstyle;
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
      // The multi-line edit: its border, tab handling and vertical scroll
      // bar (none, one, one that follows the text) are ours.
      {17370,
       {win(17373, kTabStop), win(17378, kGroup), win(17372, kMleReadOnly), own(17387, 0x400000, true),
        win(17375, kBorder), win(17374, kMleIgnoreTabs), win(17385, 0), win(17377, kMleVerticalScroll),
        win(17384, kMleVerticalScroll | kMleAutoScroll), own(17379, 0x400), own(17380, 0x800)},
       0},
      // The static text's group style and the designer's bit pair 0x400, 0x800.
      {17590, {win(17608, kGroup), own(17606, 0x400), own(17607, 0x800)}, 0},
      // The frame's accelerator table, beside its icon.
      {17710, {win(17713, kFrameAccelerators)}, 0},
  };
  return table;
}

const StylesLayout* layoutOf(unsigned long dialogId) {
  for (const StylesLayout& layout : layouts())
    if (layout.dialogId == dialogId) return &layout;
  return nullptr;
}

// The pages that handle their own clicks once they added their controls.
bool handlesOwnClicks(unsigned long dialogId) { return dialogId == 17590 || dialogId == 17710; }

}  // namespace

StylesPageDialog::StylesPageDialog(CommonNotebook& notebook, const PageEntry& entry)
    : PageDialog(notebook, entry), clicks_([this](unsigned long id) { return clicked(id); }) {
  const StylesLayout* layout = layoutOf(entry.dialogId);
  if (!layout) return;
  for (const TableControl& c : layout->controls) {
    if (c.own)
      addOwnStyleCheckBox(c.controlId, c.mask, !c.inverted);
    else
      addStyleCheckBox(c.controlId, c.mask, 0, !c.inverted);
  }
  if (layout->shortcutList) {
    shortcutListId_ = layout->shortcutList;
    if (auto* list = shortcutList()) {
      const Quiet quiet(settingControls_);
      for (unsigned long i = 0; i < kShortcutEntries; ++i) list->addAsLast(shortcutText(notebook_, i));
      startShortcut_ = part()->_get_ul_ShortcutKey(env());
      list->select(shortcutIndexOfValue(startShortcut_));
    }
  }
  if (!handlesOwnClicks(entry.dialogId)) handleClicks();
}

StylesPageDialog::~StylesPageDialog() {
  if (!handling_) return;
  for (const StyleControl& c : controls_)
    if (IWindow* w = control(c.controlId)) clicks_.stopHandlingEventsFor(w);
  if (auto* list = shortcutList()) clicks_.stopHandlingEventsFor(list);
}

void StylesPageDialog::addStyleCheckBox(unsigned long controlId, unsigned long styles, unsigned long extStyles,
                                        bool checkedMeansSet) {
  add({controlId, Source::WindowStyles, styles, extStyles, checkedMeansSet});
}

void StylesPageDialog::addOwnStyleCheckBox(unsigned long controlId, unsigned long mask, bool checkedMeansSet) {
  add({controlId, Source::OwnStyles, mask, 0, checkedMeansSet});
}

void StylesPageDialog::add(StyleControl c) {
  IWindow* w = control(c.controlId);
  if (!dynamic_cast<ICheckBox*>(w) && !dynamic_cast<IRadioButton*>(w)) return;
  show(c, readWords());
  c.originalState = isSelected(c.controlId);
  controls_.push_back(c);
  if (handling_) clicks_.handleEventsFor(w);
}

void StylesPageDialog::handleClicks() {
  if (handling_) return;
  handling_ = true;
  for (const StyleControl& c : controls_)
    if (IWindow* w = control(c.controlId)) clicks_.handleEventsFor(w);
  if (auto* list = shortcutList()) clicks_.handleEventsFor(list);
}

IBaseListControl* StylesPageDialog::shortcutList() const {
  return shortcutListId_ ? dynamic_cast<IBaseListControl*>(control(shortcutListId_)) : nullptr;
}

bool StylesPageDialog::isSelected(unsigned long controlId) const {
  IWindow* w = control(controlId);
  if (auto* box = dynamic_cast<ICheckBox*>(w)) return box->isSelected();
  if (auto* radio = dynamic_cast<IRadioButton*>(w)) return radio->isSelected();
  return false;
}

void StylesPageDialog::setSelected(unsigned long controlId, bool on) {
  const Quiet quiet(settingControls_);
  IWindow* w = control(controlId);
  if (auto* box = dynamic_cast<ICheckBox*>(w)) box->select(on);
  if (auto* radio = dynamic_cast<IRadioButton*>(w)) radio->select(on);
}

void StylesPageDialog::enableControl(unsigned long controlId, bool on) const {
  if (IWindow* w = control(controlId)) w->enable(on);
}

StylesPageDialog::Words StylesPageDialog::readWords() const {
  PWindow* p = part();
  return {p->_get_ul_Styles(env()), p->_get_ul_ExtStyles(env()), p->_get_ul_TolqaStyles(env())};
}

void StylesPageDialog::show(StyleControl& c, const Words& words) {
  const bool set = c.source == Source::WindowStyles
                       ? (words.styles & c.mask) == c.mask && (words.extStyles & c.extMask) == c.extMask
                       : (words.own & c.mask) == c.mask;
  setSelected(c.controlId, set == c.checkedMeansSet);
}

void StylesPageDialog::showStyleControls() {
  const Words words = readWords();
  for (StyleControl& c : controls_) show(c, words);
  if (auto* list = shortcutList()) {
    const Quiet quiet(settingControls_);
    list->select(shortcutIndexOfValue(part()->_get_ul_ShortcutKey(env())));
  }
}

void StylesPageDialog::store(const StyleControl& c, Words& words, int pass) const {
  const bool on = isSelected(c.controlId) == c.checkedMeansSet;
  if (on != (pass == 1)) return;
  if (c.source == Source::WindowStyles) {
    words.styles = on ? words.styles | c.mask : words.styles & ~c.mask;
    words.extStyles = on ? words.extStyles | c.extMask : words.extStyles & ~c.extMask;
  } else {
    words.own = on ? words.own | c.mask : words.own & ~c.mask;
  }
}

void StylesPageDialog::writeWords(const Words& before, const Words& after) {
  PWindow* p = part();
  if (after.styles != before.styles || after.extStyles != before.extStyles) {
    p->setStyles(env(), after.styles, after.extStyles);
    p->makeObjectDirty(env());
  }
  if (after.own != before.own) {
    p->setTolqaStyles(env(), after.own);
    p->makeObjectDirty(env());
  }
}

void StylesPageDialog::applyStyles() {
  const Words before = readWords();
  Words words = before;
  for (int pass = 0; pass < 2; ++pass)
    for (const StyleControl& c : controls_) store(c, words, pass);
  writeWords(before, words);
}

void StylesPageDialog::restoreStyleControls() {
  for (const StyleControl& c : controls_) setSelected(c.controlId, c.originalState);
}

void StylesPageDialog::undo() {
  restoreStyleControls();
  StylesPageDialog::applyStyles();
  if (shortcutList() && part()->_get_ul_ShortcutKey(env()) != startShortcut_) {
    part()->_set_ul_ShortcutKey(env(), startShortcut_);
    part()->makeObjectDirty(env());
  }
  if (auto* list = shortcutList()) {
    const Quiet quiet(settingControls_);
    list->select(shortcutIndexOfValue(startShortcut_));
  }
}

void StylesPageDialog::attributeChanged(const std::string&) { showStyleControls(); }

void StylesPageDialog::styleClicked(unsigned long controlId) {
  applyStyles();
  if (IWindow* w = control(controlId)) w->setFocus();
}

bool StylesPageDialog::clicked(unsigned long controlId) {
  if (settingControls_) return true;  // the page setting its own controls
  if (controlId != 0 && controlId == shortcutListId_) {
    if (auto* list = shortcutList()) part()->_set_ul_ShortcutKey(env(), shortcutValueOfIndex(list->selection()));
    part()->makeObjectDirty(env());
    return true;
  }
  for (const StyleControl& c : controls_) {
    if (c.controlId != controlId) continue;
    styleClicked(controlId);
    return true;
  }
  return false;
}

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
  return std::make_unique<StylesPageDialog>(notebook, entry);
}

}  // namespace kapenb
