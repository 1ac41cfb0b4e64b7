/*
 * Runs the pages whose check boxes and radio buttons stand for bits in a part's style words. A
 * table lists, per dialog id, each control with its word and mask. The page shows the controls
 * from the part, and on a click it gathers the state of them all and writes back the words that
 * changed. Settings that are not single bits, such as tip texts, a column width, status bar panes
 * or the first weekday, belong to components that the page owns, undoes and reloads. The shortcut
 * key conversions at the end serve the picture pages as well.
 */
#include "gui/kapenb/stylespage.h"

#include <utility>

#include "gui/kapenb/pagehandlers.h"
#include "gui/kapenb/partmethods.h"
#include "gui/kapenb/textcomponents.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/parts/chartparts.h"
#include "gui/partmodel/parts/menuparts.h"
#include "gui/partmodel/parts/valueparts.h"
#include "platform/classlib/idate.h"

namespace kapenb {

namespace {

// Window styles of the multi-line edit, ours.
constexpr unsigned long kMleVerticalScroll = 0x0002, kMleAutoScroll = 0x0020, kMleIgnoreTabs = 0x0040;

// Which word of the part a control of a table edits.
enum class Word { Window, Own, Graph, Calendar, Attributes, Subfile };

// One control of a dialog's own table.
struct TableControl {
  unsigned long controlId;
  Word word;
  // All these bits have to be set for the control to count as on. A mask of 0 matches any word and
  // stands for the choice that sets no bit.
  unsigned long mask;
  bool inverted = false;  // checked means the bits are clear
  // With 0 the page leaves the button's group as the dialog has it.
  unsigned long group = 0;  // radio buttons: the page's group of them
};

// Rows fill this by position. A new field therefore belongs at the end with a default, and a row
// that needs a late field has to spell out those before it: the row with the tip texts ends in 0,
// 0, false, true.
struct StylesLayout {
  unsigned long dialogId;
  std::vector<TableControl> controls;
  unsigned long shortcutList;  // 0: none
  unsigned long dayList = 0;   // the calendar's first day of the week; 0: none
  bool panes = false;          // the status bar's pane editor
  bool tips = false;           // the subfile's six tip texts
  unsigned long columnWidth = 0;  // the subfile entry field's column width; 0: none
};

// The subfile's word of styles.
constexpr unsigned long kSubfileType = 29;
// Looked up in the part's class by name while the program runs. A misspelt name compiles, but the
// class then seems to have no such method and the subfile's controls are disabled.
constexpr const char* kGetSubfileStyles = "_get_ul_SubfileStyles";
constexpr const char* kSetSubfileStyles = "_set_ul_SubfileStyles";

// The tip text of one of the subfile's six navigation buttons, in an entry
// field of 15 characters, written as it is typed (without the blanks
// around it). A part whose class has no such text gets the field disabled.
class SubfileTipTextField : public PageComponent {
public:
  // The attribute's name is completed by a prefix: FirstRecTipText is read through
  // _get_s_FirstRecTipText and written through _set_s_FirstRecTipText. Only the getter is looked
  // for when deciding whether the class has the text.
  SubfileTipTextField(PageDialog& page, PWindow* part, ormel::Environment* ev, unsigned long fieldId,
                      const char* name)
      : field_(dynamic_cast<IEntryField*>(page.control(fieldId))), part_(part), ev_(ev),
        getter_(std::string("_get_s_") + name), setter_(std::string("_set_s_") + name),
        edits_([this](unsigned long id) { edited(id); }) {
    if (!field_) return;
    if (!partHasMethod(part_, getter_.c_str())) {
      field_->disable();
      // With the pointer cleared, undo, reload and the destructor leave the disabled field alone.
      field_ = nullptr;
      return;
    }
    field_->setLimit(15);
    // Taken before the handlers are attached, so it is the text the page opened with and not
    // something already typed.
    start_ = current();
    show(start_);
    edits_.handleEventsFor(field_);
    selectOnFocus_.handleEventsFor(field_);
  }
  ~SubfileTipTextField() override {
    if (!field_) return;
    edits_.stopHandlingEventsFor(field_);
    selectOnFocus_.stopHandlingEventsFor(field_);
  }
  // Nothing is left to do here, because edited has written each change as it came.
  bool apply() override { return true; }
  void undo() override {
    // If the trimmed field still equals the opening text, the part is neither written nor marked
    // changed.
    if (!field_ || typed() == start_) return;
    show(start_);
    store(start_);
  }
  void reload() override {
    if (field_) show(current());
  }

private:
  std::string current() const { return stringOf(getPartValue<const char*>(part_, ev_, getter_.c_str(), nullptr)); }
  std::string typed() const {
    const std::string text = field_->text().str();
    const std::size_t first = text.find_first_not_of(' ');
    // For a field holding two blanks, Next and two more blanks, first is 2 and the last letter is
    // at 5, so 5 - 2 + 1 = 4 characters are kept. A field of blanks only has no first letter and
    // gives an empty text.
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
  }
  void show(const std::string& text) {
    const Quiet quiet(quiet_);
    field_->setText(IString(text.c_str()));
  }
  void store(const std::string& text) {
    setPartValue<const char*>(part_, ev_, setter_.c_str(), text.c_str());
    part_->makeObjectDirty(ev_);
  }
  void edited(unsigned long) {
    if (quiet_) return;
    const std::string text = typed();
    // Typing a blank after a stored text changes the field but not the trimmed text, so nothing is
    // written for it.
    if (text != current()) store(text);
  }

  IEntryField* field_;
  PWindow* part_;
  ormel::Environment* ev_;
  std::string getter_, setter_, start_;
  bool quiet_ = false;
  EditForwarder edits_;
  SelectOnFocus selectOnFocus_;
};

// The subfile entry field's column width in a spin button (10 to 32767),
// written with every change; the part's live control follows. Undo puts
// back the width the page opened with without marking the part changed.
class ColumnWidthSpin : public PageComponent {
public:
  static constexpr long kLowest = 10, kHighest = 32767;
  ColumnWidthSpin(PageDialog& page, PWindow* part, ormel::Environment* ev, unsigned long id)
      : spin_(dynamic_cast<ISpinButton*>(page.control(id))), part_(part), ev_(ev),
        edits_([this](unsigned long) { edited(); }) {
    if (!spin_) return;
    // Same arrangement as for the tip texts: a class without the getter gets a disabled control,
    // and the null pointer turns the other methods into no-ops.
    if (!partHasMethod(part_, kGet)) {
      spin_->disable();
      spin_ = nullptr;
      return;
    }
    start_ = current();
    {
      const Quiet quiet(quiet_);
      spin_->setRange(kLowest, kHighest);
      spin_->spinTo(start_);
    }
    // Attached after the range and the opening width are set, so opening the page does not write
    // to the part.
    edits_.handleEventsFor(spin_);
  }
  ~ColumnWidthSpin() override {
    if (spin_) edits_.stopHandlingEventsFor(spin_);
  }
  bool apply() override { return true; }
  void undo() override {
    // Asks the part and not the spin button, since the two can differ: with 5 in the field the
    // part holds 10.
    if (!spin_ || current() == start_) return;
    {
      const Quiet quiet(quiet_);
      spin_->spinTo(start_);
    }
    setPartValue<long>(part_, ev_, kSet, start_);
    part_->setNonOmnuiAttributes(ev_);
  }
  void reload() override {
    if (!spin_) return;
    const Quiet quiet(quiet_);
    spin_->spinTo(current());
  }

private:
  static constexpr const char* kGet = "_get_l_ColumnWidth";
  static constexpr const char* kSet = "_set_l_ColumnWidth";
  long current() const { return getPartValue<long>(part_, ev_, kGet, 0L); }
  void edited() {
    if (quiet_) return;
    long value = spin_->value();
    // Ends the cases where the number has not really changed, so the part is not marked changed
    // for them.
    if (value == current()) return;
    // A number being typed passes through small values. On the way to 150 the 1 is stored as 10,
    // then 15 and 150 as they are. Only the stored value is raised; the field is left alone so
    // that typing can go on.
    if (value < kLowest) value = kLowest;
    setPartValue<long>(part_, ev_, kSet, value);
    part_->setNonOmnuiAttributes(ev_);
    part_->makeObjectDirty(ev_);
  }

  ISpinButton* spin_;
  PWindow* part_;
  ormel::Environment* ev_;
  long start_ = 0;
  bool quiet_ = false;
  EditForwarder edits_;
};

// The five panes of a status bar, one at a time: the pane spin button
// chooses it, the size spin button (0 to 100) and two groups of three
// choices edit it. A pane is size * 100 + first option * 10 + second
// option; every change writes all five panes.
class StatusBarPaneEditor : public PageComponent {
public:
  static constexpr unsigned long kSize = 17873, kPane = 17871;
  // The place in the array is the option's digit. The ids run downwards here and upwards in the
  // second group, so they must not be sorted.
  static constexpr unsigned long kFirst[3] = {17876, 17875, 17874};   // option 0, 1, 2
  static constexpr unsigned long kSecond[3] = {17877, 17878, 17879};  // option 0, 1, 2

  StatusBarPaneEditor(PageDialog& page, KAPESStatusBar* bar, ormel::Environment* ev)
      : page_(page), bar_(bar), ev_(ev),
        edits_([this](unsigned long id) { edited(id); }),
        clicks_([this](unsigned long id) { return clicked(id); }) {
    size_ = dynamic_cast<ISpinButton*>(page_.control(kSize));
    pane_ = dynamic_cast<ISpinButton*>(page_.control(kPane));
    // Both spin buttons are needed. Without one of them no pane is read and no click handler is
    // attached, and undo and reload do nothing.
    if (!size_ || !pane_) return;
    // Two separate groups, so a choice in one row does not clear the choice in the other.
    for (unsigned long id : kFirst) setGroupOf(id, 1);
    for (unsigned long id : kSecond) setGroupOf(id, 2);
    // start_ keeps the panes as they were at opening for undo, while current_ follows the edits.
    // All five are read because every write sends all five.
    for (unsigned i = 0; i < 5; ++i) start_[i] = current_[i] = bar_->pane(i);
    {
      const Quiet quiet(quiet_);
      pane_->setRange(1, 5);
      pane_->spinTo(1);
      size_->setRange(0, 100);
      // The typed range is wider than the range for spinning, so the value may exceed 100 while
      // the user types; storePane tests for that.
      size_->setTypedRange(0, 999);
    }
    showPane();
    edits_.handleEventsFor(size_);
    edits_.handleEventsFor(pane_);
    for (unsigned long id : kFirst) attach(id);
    for (unsigned long id : kSecond) attach(id);
  }
  ~StatusBarPaneEditor() override {
    // attached_ holds just the windows that took the handler, so they need not be looked up by id
    // again.
    for (IWindow* w : attached_) clicks_.stopHandlingEventsFor(w);
    if (size_) edits_.stopHandlingEventsFor(size_);
    if (pane_) edits_.stopHandlingEventsFor(pane_);
  }

  bool apply() override { return true; }
  void undo() override {
    if (!size_ || !pane_) return;
    // All five panes go back, not only the one on show, and they are written without a comparison
    // first.
    for (unsigned i = 0; i < 5; ++i) current_[i] = start_[i];
    showPane();
    writePanes();
  }
  // Panes changed elsewhere are shown, and a later write keeps them.
  void reload() override {
    if (!size_ || !pane_) return;
    for (unsigned i = 0; i < 5; ++i) current_[i] = bar_->pane(i);
    showPane();
  }

private:
  void setGroupOf(unsigned long id, unsigned long group) const {
    if (auto* radio = dynamic_cast<IRadioButton*>(page_.control(id))) radio->setGroup(group);
  }
  void attach(unsigned long id) {
    if (IWindow* w = page_.control(id)) {
      clicks_.handleEventsFor(w);
      attached_.push_back(w);
    }
  }
  bool selected(unsigned long id) const {
    auto* radio = dynamic_cast<IRadioButton*>(page_.control(id));
    return radio && radio->isSelected();
  }
  // A stored digit from 3 to 9 has no radio button and is shown as option 0.
  static unsigned option(unsigned digit) { return digit == 1 || digit == 2 ? digit : 0; }
  unsigned long chosen(const unsigned long (&ids)[3]) const {
    // With no button selected the result is 0, the same as for the first option.
    return selected(ids[2]) ? 2 : selected(ids[1]) ? 1 : 0;
  }

  // Takes the chosen pane's number apart. A pane of 2512 gives size 25, first option 1 (12 / 10)
  // and second option 2 (12 % 10), so buttons 17875 and 17879 are selected.
  void showPane() {
    const long p = pane_->value();
    if (p < 1 || p > 5) return;
    const unsigned short v = current_[p - 1];
    // Selecting the buttons and setting the size can report back as edits. Without this, storePane
    // could run halfway and mix the new pane's options with the old pane's size.
    const Quiet quiet(quiet_);
    if (auto* r = dynamic_cast<IRadioButton*>(page_.control(kFirst[option((v % 100) / 10)]))) r->select();
    if (auto* r = dynamic_cast<IRadioButton*>(page_.control(kSecond[option(v % 10)]))) r->select();
    size_->spinTo(v / 100);
  }

  void storePane() {
    const long p = pane_->value();
    // A size typed beyond 100 is never stored, whichever control asks.
    if (p < 1 || p > 5 || size_->value() < 0 || size_->value() > 100) return;
    // The spin button counts panes from 1 and the array from 0. The largest result is 100 * 100 +
    // 2 * 10 + 2 = 10022, which fits an unsigned short.
    current_[p - 1] = static_cast<unsigned short>(size_->value() * 100 + chosen(kFirst) * 10 + chosen(kSecond));
    writePanes();
  }

  void writePanes() {
    // Panes that were not edited go out exactly as they were read, including digits that the
    // buttons can only show as 0.
    for (unsigned i = 0; i < 5; ++i) bar_->setPane(i, current_[i]);
    bar_->setNonOmnuiAttributes(ev_);
    bar_->makeObjectDirty(ev_);
  }

  void edited(unsigned long id) {
    if (quiet_) return;
    // Changing the pane only shows it. The pane left behind needs no store, because each of its
    // edits was stored when it was made.
    if (id == kPane) showPane();
    if (id == kSize) storePane();
  }
  bool clicked(unsigned long) {
    if (!quiet_) storePane();
    // Answers false even after storing, so the click is not claimed; the day list below answers
    // true for its own.
    return false;
  }

  PageDialog& page_;
  KAPESStatusBar* bar_;
  ormel::Environment* ev_;
  ISpinButton* size_ = nullptr;
  ISpinButton* pane_ = nullptr;
  unsigned short start_[5] = {}, current_[5] = {};
  bool quiet_ = false;
  std::vector<IWindow*> attached_;
  EditForwarder edits_;
  SelectFunctionHandler clicks_;
};

// The day a calendar's weeks begin with, in the field 0x700000 of its
// style word (0 Sunday to 6 Saturday; 7 counts as Sunday), in a list of
// the seven day names from Sunday; a choice is stored at once.
class FirstDayOfWeekList : public PageComponent {
public:
  static constexpr unsigned long kField = 0x700000;
  FirstDayOfWeekList(PageDialog& page, KAPESCalendar* calendar, ormel::Environment* ev, unsigned long id)
      : list_(dynamic_cast<IBaseListControl*>(page.control(id))), calendar_(calendar), ev_(ev),
        clicks_([this](unsigned long) {
          if (!quiet_) store();
          return true;
        }) {
    if (!list_) return;
    const Quiet quiet(quiet_);
    // 7 to 13 February 1999 are a Sunday to a Saturday.
    for (int day = 7; day <= 13; ++day) list_->addAsLast(IDate(1999, 2, day).dayName());
    start_ = shownIndex();
    list_->select(start_);
    clicks_.handleEventsFor(list_);
  }
  ~FirstDayOfWeekList() override {
    if (list_) clicks_.stopHandlingEventsFor(list_);
  }
  bool apply() override { return true; }
  void undo() override {
    if (!list_ || list_->selection() == start_) return;
    {
      const Quiet quiet(quiet_);
      list_->select(start_);
    }
    // store takes the day from the list, so the old day has to be selected before this call.
    store();
  }
  void reload() override {
    if (!list_) return;
    const Quiet quiet(quiet_);
    list_->select(shownIndex());
  }

private:
  unsigned long shownIndex() const {
    // Bits 20 to 22 hold the day. A word with 0x300000 gives 3, Wednesday; 0x700000 gives 7, which
    // has no entry in the list and is shown as Sunday.
    const unsigned long index = (calendar_->_get_ul_CalendarStyles(ev_) >> 20) & 7;
    return index == 7 ? 0 : index;
  }
  void store() {
    const unsigned long index = list_->selection();
    // The word is read afresh and only the three day bits are cleared. The other calendar boxes of
    // the page keep their bits in the same word, and none of their masks touches this field.
    unsigned long word = calendar_->_get_ul_CalendarStyles(ev_) & ~kField;
    // Sunday needs no bits. An index above 6 is treated the same way, so it cannot spill into the
    // bits beyond the field.
    if (index >= 1 && index <= 6) word |= index << 20;
    calendar_->_set_ul_CalendarStyles(ev_, word);
    calendar_->setNonOmnuiAttributes(ev_);
    calendar_->makeObjectDirty(ev_);
  }

  IBaseListControl* list_;
  KAPESCalendar* calendar_;
  ormel::Environment* ev_;
  unsigned long start_ = 0;
  bool quiet_ = false;
  SelectFunctionHandler clicks_;
};

// These helpers tie a mask to the word it belongs to. The same number means different things in
// different words, so a row has to use the right one.
TableControl win(unsigned long id, unsigned long mask, bool inverted = false, unsigned long group = 0) {
  return {id, Word::Window, mask, inverted, group};
}
TableControl own(unsigned long id, unsigned long mask, bool inverted = false, unsigned long group = 0) {
  return {id, Word::Own, mask, inverted, group};
}
TableControl attr(unsigned long id, unsigned long mask) { return {id, Word::Attributes, mask}; }
TableControl sub(unsigned long id, unsigned long mask) { return {id, Word::Subfile, mask}; }
TableControl graph(unsigned long id, unsigned long mask, unsigned long group = 0) {
  return {id, Word::Graph, mask, false, group};
}
TableControl cal(unsigned long id, unsigned long mask, bool inverted = false, unsigned long group = 0) {
  return {id, Word::Calendar, mask, inverted, group};
}

// Window styles of the tables that the part model has no name for, ours.
constexpr unsigned long kComboAutoScroll = 0x0010, kComboIntegral = 0x0020;
constexpr unsigned long kEntryUnreadable = 0x0010, kEntryMargin = 0x0020, kEntryUpperCase = 0x0040;
constexpr unsigned long kListHorizontalScroll = 0x0002, kListNoIntegral = 0x0004, kListOwnerDraw = 0x0080;
constexpr unsigned long kOutlineThick = 0x0002, kOutlineShadow = 0x0004, kOutlineRounded = 0x0008;
constexpr unsigned long kMenuItemOwnerDraw = 0x0010;
constexpr unsigned long kSpinTexts = 0x0010, kSpinDatabaseTexts = 0x0020, kSpinWraps = 0x0040;
// A check box of three states; a radio button selected by a click (and
// its group's others cleared).
constexpr unsigned long kCheckBoxThreeState = 0x0004, kRadioAutomatic = 0x0008;
// How a frame window opens: as designed (none of these), minimized,
// maximized or where the window system places it.
constexpr unsigned long kFrameOpenMinimized = 0x00040000, kFrameOpenMaximized = 0x00080000,
                        kFrameSystemPlace = 0x00100000;
// A notebook that keeps every tab in sight.
constexpr unsigned long kNotebookAllTabs = 0x1000;

// The order of the controls matters where radio buttons exclude each other. The choice with mask 0
// matches any word, so it stands before its alternatives; and 0x140 comes after 0x40 and 0x100,
// which it contains. A later, more exact match is then selected after the general one.
const std::vector<StylesLayout>& layouts() {
  using namespace partstyle;
  // Built on the first call and kept until the program ends, so the pointers that layoutOf gives
  // out stay valid.
  static const std::vector<StylesLayout> table = {
      {17020, {win(17023, kTabStop), win(17022, kVisible), win(17026, kGroup), win(17024, kDisabled, true)}, 17028},
      {17040,
       {win(17042, kTabStop), win(17044, kGroup), win(17041, kCheckBoxThreeState), win(17043, kDisabled, true),
        own(17048, 0x40000000), own(17047, 0x2000)},
       0},
      {17410,
       {win(17412, kTabStop), win(17414, kGroup), win(17413, kDisabled, true), win(17418, kRadioAutomatic),
        own(17419, 0x40000000), own(17415, 0x2000)},
       0},
      {17680,
       {own(17689, 0x10), own(17105, 0x2), own(17688, 0x4), own(17106, 0x1), win(17685, 0),
        win(17687, kFrameOpenMinimized), win(17686, kFrameOpenMaximized), win(17684, kFrameSystemPlace)},
       0},
      {17770, {win(17780, kTabStop), win(17781, kGroup), win(17769, kNotebookAllTabs)}, 0},
      // The multi-line edit: its border, tab handling and vertical scroll
      // bar (none, one, one that follows the text) are ours.
      {17370,
       {win(17373, kTabStop), win(17378, kGroup), win(17372, kMleReadOnly), own(17387, 0x400000, true),
        win(17375, kBorder), win(17374, kMleIgnoreTabs), win(17385, 0), win(17377, kMleVerticalScroll),
        win(17384, kMleVerticalScroll | kMleAutoScroll), own(17379, 0x400), own(17380, 0x800)},
       0},
      {17035, {own(17030, 0x800000), own(17031, 0x800000, true), win(17029, kButtonHelp)}, 0},
      {17080,
       {win(17086, kTabStop), win(17088, kGroup), win(17087, kComboAutoScroll), win(17083, kComboSimple),
        win(17084, kComboDropDown), win(17085, kComboReadOnly), win(17091, kComboIntegral), own(17089, 0x400),
        own(17090, 0x800), own(17092, 0x10000000), own(17093, 0x8000000)},
       0},
      {17150,
       {win(17157, kTabStop), win(17162, kGroup), win(17154, kEntryAutoScroll), win(17158, kEntryReadOnly),
        win(17153, kBorder), win(17156, kEntryUnreadable), win(17159, kEntryLeft), win(17160, kEntryCenter),
        win(17161, kEntryRight), own(17166, 0x200), own(17167, 0x4000), win(17165, kEntryMargin), own(17163, 0x400),
        own(17164, 0x800), win(17152, kEntryUpperCase), own(17168, 0x8000000), own(17169, 0x10000000),
        own(17198, 0x20000000), own(17199, 0x400000, true)},
       0},
      {17280,
       {win(17288, kTabStop), win(17291, kGroup), win(17289, kListHorizontalScroll), win(17287, kListNoIntegral, true),
        win(17282, 0), win(17283, kListMultipleSelect), win(17285, kListMultipleSelect | kListExtendedSelect),
        win(17294, kListOwnerDraw), own(17292, 0x400), own(17293, 0x800)},
       0},
      {17362, {own(17360, 0x400), own(17361, 0x800)}, 0},
      // The menu item: checked and unavailable in its attribute word, its
      // kind (text, separator, picture, drawn by the program).
      {17320,
       {attr(17331, kMenuItemChecked), win(17334, 0), win(17329, kMenuItemSeparator), win(17327, kMenuItemBitmap),
        win(17328, kMenuItemOwnerDraw), attr(17325, kMenuItemDisabled), own(17335, 0x4000)},
       17346},
      {17390, {win(17392, kOutlineInner), win(17393, kOutlineThick), win(17394, kOutlineShadow),
               win(17395, kOutlineRounded)}, 0},
      // The subfile entry field: its heading's and its data's placement, a
      // group each.
      {17450,
       {own(17452, 0x2, true), own(17453, 0x8000), own(17464, 0x4000), own(17465, 0x200), own(17455, 0x10000),
        own(17457, 0x20000), own(17456, 0x40000), own(17459, 0x80000, false, 1), own(17461, 0x100000, false, 1),
        own(17460, 0x200000, false, 1)},
       0, 0, false, false, 17463},
      // The subfile: its selection, headings, separators and spacing, the
      // designer's sample data and flag and the tab stop; then its buttons,
      // each navigation button with its tip text.
      {17570,
       {sub(17576, 0x8), sub(17577, 0x10), sub(17578, 0x20), sub(17579, 0x40), sub(17567, 0x80), sub(17572, 0x1),
        sub(17573, 0x2), sub(17574, 0x4), own(17563, 0x4000000), own(17564, 0x10000000), win(17613, kTabStop)},
       0},
      {17565,
       {sub(17561, 0x100), sub(17562, 0x200), sub(17568, 0x1000), sub(17583, 0x2000), sub(17585, 0x4000),
        sub(17587, 0x8000), sub(17589, 0x10000), sub(17611, 0x20000)},
       0, 0, false, true},
      {17520,
       {win(17528, kTabStop), win(17534, kGroup), win(17522, kSpinReadOnly), win(17529, kBorder),
        win(17530, kSpinLeft), win(17532, kSpinCenter), win(17531, kSpinRight), win(17533, 0, false, 1),
        win(17537, kSpinTexts, false, 1), win(17536, kSpinDatabaseTexts, false, 1), win(17523, kSpinWraps),
        own(17527, 0x400000, false, 2), own(17526, 0x400000, true, 2)},
       0},
      {17904, {own(17946, 0x20000000, true), own(17947, 0x20000000)}, 0, 0, true},
      {17950,
       {graph(17952, 0x0), graph(17953, 0x1), graph(17954, 0x2), graph(17956, 0x0, 1), graph(17957, 0x4, 1),
        graph(17958, 0x10, 2), graph(17959, 0x20, 2), graph(17961, 0x40, 2), graph(17962, 0x100, 2),
        graph(17963, 0x140, 2), graph(17964, 0x200, 2), graph(17966, 0x400), own(17965, 0x4000000)},
       0},
      {17970,
       {cal(17984, 0x0), cal(17985, 0x100), cal(17986, 0x200), cal(17987, 0x400), cal(17972, 0x0, false, 1),
        cal(17973, 0x1, false, 1), cal(17974, 0x2, false, 1), cal(17975, 0x4, false, 1), cal(17977, 0x0, false, 2),
        cal(17978, 0x20, false, 2), cal(17979, 0x40, false, 2), cal(17989, 0x0, false, 3), cal(17993, 0x10, false, 3),
        cal(17998, 0x80, false, 3), cal(17999, 0x800, false, 3)},
       0},
      {17982,
       {cal(17990, 0x2000), cal(17991, 0x1000), cal(17995, 0x4000), cal(17996, 0x10000), cal(17997, 0x20000),
        cal(17968, 0x40000, true), cal(17969, 0x80000, true), own(17994, 0x4000000), cal(17937, 0x800000),
        cal(17927, 0x0), cal(17928, 0x1000000), cal(17929, 0x2000000)},
       0, 17939},
      // The static text's group style and the designer's bit pair 0x400, 0x800.
      {17590, {win(17608, kGroup), own(17606, 0x400), own(17607, 0x800)}, 0},
      // The frame's accelerator table, beside its icon.
      {17710, {win(17713, kFrameAccelerators)}, 0},
  };
  return table;
}

// Null for a dialog without a row; the page then starts with no controls of its own.
const StylesLayout* layoutOf(unsigned long dialogId) {
  for (const StylesLayout& layout : layouts())
    if (layout.dialogId == dialogId) return &layout;
  return nullptr;
}

// The pages that handle their own clicks once they added their controls.
bool handlesOwnClicks(unsigned long dialogId) { return dialogId == 17590 || dialogId == 17710; }

}  // namespace

// Sets the page up from its row: first the bit controls, then the shortcut list and the
// components. Click handling starts at the end, so what is selected while building is not taken
// for a choice by the user.
StylesPageDialog::StylesPageDialog(CommonNotebook& notebook, const PageEntry& entry)
    : PageDialog(notebook, entry), clicks_([this](unsigned long id) { return clicked(id); }) {
  const StylesLayout* layout = layoutOf(entry.dialogId);
  // Such a page has no controls and no click handling until addStyleCheckBox, addOwnStyleCheckBox
  // and handleClicks are called for it.
  if (!layout) return;
  for (const TableControl& c : layout->controls) {
    // The group has to be set before add selects the button, since selecting may clear the others
    // of whatever group it is in.
    if (c.group != 0)
      if (auto* radio = dynamic_cast<IRadioButton*>(control(c.controlId))) radio->setGroup(c.group);
    switch (c.word) {
      // The table says inverted while the control record says checkedMeansSet, hence the negation.
      // The 0 is the extended mask: no table row uses extended styles.
      case Word::Window: addStyleCheckBox(c.controlId, c.mask, 0, !c.inverted); break;
      case Word::Own: addOwnStyleCheckBox(c.controlId, c.mask, !c.inverted); break;
      case Word::Graph: add({c.controlId, Source::GraphStyles, c.mask, 0, !c.inverted}); break;
      case Word::Calendar: add({c.controlId, Source::CalendarStyles, c.mask, 0, !c.inverted}); break;
      case Word::Attributes: add({c.controlId, Source::Attributes, c.mask, 0, !c.inverted}); break;
      case Word::Subfile: add({c.controlId, Source::SubfileStyles, c.mask, 0, !c.inverted}); break;
    }
  }
  if (layout->shortcutList) {
    // Set before it is known whether the control is a list. If it is not, shortcutList answers
    // null, which each later use tests.
    shortcutListId_ = layout->shortcutList;
    if (auto* list = shortcutList()) {
      const Quiet quiet(settingControls_);
      for (unsigned long i = 0; i < kShortcutEntries; ++i) list->addAsLast(shortcutText(notebook_, i));
      startShortcut_ = part()->_get_ul_ShortcutKey(env());
      list->select(shortcutIndexOfValue(startShortcut_));
    }
  }
  // The component is made only if the part really is a calendar, as it calls that class directly.
  // The status bar's panes are treated alike, while the tip texts and the column width go by
  // method name and accept any part.
  if (layout->dayList)
    if (auto* calendar = dynamic_cast<KAPESCalendar*>(part()))
      components_.push_back(std::make_unique<FirstDayOfWeekList>(*this, calendar, env(), layout->dayList));
  if (layout->panes)
    if (auto* bar = dynamic_cast<KAPESStatusBar*>(part()))
      components_.push_back(std::make_unique<StatusBarPaneEditor>(*this, bar, env()));
  if (layout->tips) {
    // The tip texts of the first record, page up, previous record, next
    // record, page down and last record buttons.
    static constexpr std::pair<unsigned long, const char*> kTips[] = {
        {17582, "FirstRecTipText"}, {17584, "PageUpTipText"},   {17586, "PrevRecTipText"},
        {17588, "NextRecTipText"},  {17610, "PageDownTipText"}, {17612, "LastRecTipText"}};
    for (const auto& [id, name] : kTips)
      components_.push_back(std::make_unique<SubfileTipTextField>(*this, part(), env(), id, name));
  }
  if (layout->columnWidth)
    components_.push_back(std::make_unique<ColumnWidthSpin>(*this, part(), env(), layout->columnWidth));
  // Comes last, when controls_ is complete. For the two excluded dialogs clicks change nothing in
  // the part until handleClicks is called.
  if (!handlesOwnClicks(entry.dialogId)) handleClicks();
}

StylesPageDialog::~StylesPageDialog() {
  // Handlers are attached only once handling_ is set, so before that there is nothing to take off.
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

// Takes a control into the page: shows its bits, remembers that state for undo and lists it for
// storing. A control refused here is not in controls_, so its mask never changes a word.
void StylesPageDialog::add(StyleControl c) {
  IWindow* w = control(c.controlId);
  // The id has to belong to a check box or a radio button; anything else, a null window included,
  // is passed over.
  if (!dynamic_cast<ICheckBox*>(w) && !dynamic_cast<IRadioButton*>(w)) return;
  // A subfile whose class keeps no style word has nothing to show or store.
  if (c.source == Source::SubfileStyles && !partHasMethod(part(), kGetSubfileStyles)) {
    w->disable();
    return;
  }
  show(c, readWords());
  // Read back from the control, because undo sets the control and not the word. A radio button
  // with mask 0 is recorded as selected even when an alternative is selected right after it;
  // restoring in the same order ends on the same choice.
  c.originalState = isSelected(c.controlId);
  controls_.push_back(c);
  // For a control added after handleClicks has run, which went only through the controls known at
  // that time.
  if (handling_) clicks_.handleEventsFor(w);
}

void StylesPageDialog::handleClicks() {
  // A second call would attach the handler to the same controls again.
  if (handling_) return;
  handling_ = true;
  for (const StyleControl& c : controls_)
    if (IWindow* w = control(c.controlId)) clicks_.handleEventsFor(w);
  if (auto* list = shortcutList()) clicks_.handleEventsFor(list);
}

IBaseListControl* StylesPageDialog::shortcutList() const {
  // 0 means that the page has no shortcut list, so it is not looked up as a control id.
  return shortcutListId_ ? dynamic_cast<IBaseListControl*>(control(shortcutListId_)) : nullptr;
}

bool StylesPageDialog::isSelected(unsigned long controlId) const {
  IWindow* w = control(controlId);
  if (auto* box = dynamic_cast<ICheckBox*>(w)) return box->isSelected();
  if (auto* radio = dynamic_cast<IRadioButton*>(w)) return radio->isSelected();
  return false;
}

void StylesPageDialog::setSelected(unsigned long controlId, bool on) {
  // The class behind select may report the change as a click. While this guard lives, clicked
  // returns early and a half-updated page is not written to the part.
  const Quiet quiet(settingControls_);
  IWindow* w = control(controlId);
  if (auto* box = dynamic_cast<ICheckBox*>(w)) box->select(on);
  if (auto* radio = dynamic_cast<IRadioButton*>(w)) radio->select(on);
}

void StylesPageDialog::enableControl(unsigned long controlId, bool on) const {
  if (IWindow* w = control(controlId)) w->enable(on);
}

// Collects the words the controls can refer to. The attribute word stays 0 unless the part is a
// menu item. Graph, calendar and subfile share the field part, since a page edits one part and
// that is only one of these.
StylesPageDialog::Words StylesPageDialog::readWords() const {
  PWindow* p = part();
  Words words{p->_get_ul_Styles(env()), p->_get_ul_ExtStyles(env()), p->_get_ul_TolqaStyles(env()), 0, 0};
  if (auto* item = dynamic_cast<KAPESMenuItem*>(p)) words.attributes = item->getAttributes(env());
  if (auto* g = dynamic_cast<KAPESGraph*>(p)) words.part = g->_get_ul_GraphStyles(env());
  if (auto* c = dynamic_cast<KAPESCalendar*>(p)) words.part = c->_get_ul_CalendarStyles(env());
  if (static_cast<unsigned long>(p->queryControlType(env())) == kSubfileType)
    words.part = getPartValue<unsigned long>(p, env(), kGetSubfileStyles, 0ul);
  return words;
}

// A control is on only if its whole mask is set. With 0x140 in the word, the masks 0x40, 0x100 and
// 0x140 all match; with 0x40 alone, only the first. Window styles have to match in the extended
// word too, where a mask of 0 always does.
void StylesPageDialog::show(StyleControl& c, const Words& words) {
  const bool set = c.source == Source::WindowStyles
                       ? (words.styles & c.mask) == c.mask && (words.extStyles & c.extMask) == c.extMask
                       : (wordOf(c.source, words) & c.mask) == c.mask;
  // The comparison handles inverted controls: if checked means clear, a set mask gives true ==
  // false and the box is left unchecked.
  setSelected(c.controlId, set == c.checkedMeansSet);
}

void StylesPageDialog::showStyleControls() {
  // Read once for the whole round, so all controls show the same state of the part.
  const Words words = readWords();
  for (StyleControl& c : controls_) show(c, words);
  if (auto* list = shortcutList()) {
    const Quiet quiet(settingControls_);
    list->select(shortcutIndexOfValue(part()->_get_ul_ShortcutKey(env())));
  }
}

// Puts one control's state into the words. Pass 0 handles only the controls whose bits are off and
// clears them, pass 1 only those whose bits are on and sets them; applyStyles has to run both, in
// this order.
void StylesPageDialog::store(const StyleControl& c, Words& words, int pass) const {
  // The inverse of show. For an inverted box, unchecked gives false == false, so its bits are to
  // be set. Two radio buttons for one bit, one of them inverted, therefore agree on it.
  const bool on = isSelected(c.controlId) == c.checkedMeansSet;
  if (on != (pass == 1)) return;
  if (c.source == Source::WindowStyles) {
    words.styles = on ? words.styles | c.mask : words.styles & ~c.mask;
    words.extStyles = on ? words.extStyles | c.extMask : words.extStyles & ~c.extMask;
  } else {
    // A reference into the caller's words, so the assignment below changes the copy that
    // writeWords compares later.
    unsigned long& word = c.source == Source::OwnStyles    ? words.own
                          : c.source == Source::Attributes ? words.attributes
                                                           : words.part;
    word = on ? word | c.mask : word & ~c.mask;
  }
}

// Writes only the words that differ. Applying a page whose controls still match the part thus
// leaves it alone and does not mark it changed.
void StylesPageDialog::writeWords(const Words& before, const Words& after) {
  PWindow* p = part();
  if (after.styles != before.styles || after.extStyles != before.extStyles) {
    // One call takes both style words, so a change in either sends both.
    p->setStyles(env(), after.styles, after.extStyles);
    p->makeObjectDirty(env());
  }
  if (after.attributes != before.attributes) {
    if (auto* item = dynamic_cast<KAPESMenuItem*>(p)) item->setAttributes(env(), after.attributes);
    p->setNonOmnuiAttributes(env());
    p->makeObjectDirty(env());
  }
  if (after.own != before.own) {
    p->setTolqaStyles(env(), after.own);
    p->makeObjectDirty(env());
  }
  if (after.part != before.part) {
    // The graph's, calendar's or subfile's own word; its live control follows.
    if (auto* g = dynamic_cast<KAPESGraph*>(p)) g->_set_ul_GraphStyles(env(), after.part);
    if (auto* c = dynamic_cast<KAPESCalendar*>(p)) c->_set_ul_CalendarStyles(env(), after.part);
    if (static_cast<unsigned long>(p->queryControlType(env())) == kSubfileType)
      setPartValue<unsigned long>(p, env(), kSetSubfileStyles, after.part);
    // Has to follow the setter, as it passes on what the part now holds.
    p->setNonOmnuiAttributes(env());
    p->makeObjectDirty(env());
  }
}

void StylesPageDialog::applyStyles() {
  const Words before = readWords();
  // Starting from the part's present words keeps the bits that no control of this page stands for.
  Words words = before;
  // Masks may overlap, so all clearing comes before any setting. If 0x40 is chosen in the graph's
  // group, the unselected 0x140 comes later in the list, and in a single pass it would clear 0x40
  // again.
  for (int pass = 0; pass < 2; ++pass)
    for (const StyleControl& c : controls_) store(c, words, pass);
  writeWords(before, words);
}

void StylesPageDialog::restoreStyleControls() {
  for (const StyleControl& c : controls_) setSelected(c.controlId, c.originalState);
}

void StylesPageDialog::undo() {
  restoreStyleControls();
  // The class name in front calls this version directly, even if a derived page has its own
  // applyStyles.
  StylesPageDialog::applyStyles();
  // The list may already show another key than the opening one, so the part is asked. An equal key
  // is not written.
  if (shortcutList() && part()->_get_ul_ShortcutKey(env()) != startShortcut_) {
    part()->_set_ul_ShortcutKey(env(), startShortcut_);
    part()->makeObjectDirty(env());
  }
  if (auto* list = shortcutList()) {
    const Quiet quiet(settingControls_);
    list->select(shortcutIndexOfValue(startShortcut_));
  }
  // Components keep their own opening values. The calendar's day list shares a word with the boxes
  // restored above but reads it afresh, so the two do not undo each other's work.
  for (auto& c : components_) c->undo();
}

// Shows the part's new state but leaves originalState and startShortcut_ alone, so undo still goes
// back to how the page opened.
void StylesPageDialog::attributeChanged(const std::string&) {
  showStyleControls();
  for (auto& c : components_) c->reload();
}

void StylesPageDialog::styleClicked(unsigned long controlId) {
  // Stores all controls and not only the one clicked, because selecting a radio button also
  // changes the others in its group.
  applyStyles();
  if (IWindow* w = control(controlId)) w->setFocus();
}

bool StylesPageDialog::clicked(unsigned long controlId) {
  if (settingControls_) return true;  // the page setting its own controls
  // The test for 0 is needed because shortcutListId_ is 0 on a page without a list, and an id of 0
  // would otherwise match it.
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
  // Not one of this page's bit controls, so the click is left to others.
  return false;
}

// Entry 0 is the text for no key. The rest come in groups of twelve that share the same key texts
// and differ by prefix: index 14 gives key 1 and group 1, so text 18091 is followed by text 18093,
// while index 2 gives text 18093 alone.
IString shortcutText(const CommonNotebook& notebook, unsigned long index) {
  if (index == 0 || index >= kShortcutEntries) return notebook.text(18109);
  const unsigned long key = (index - 1) % 12;
  const unsigned long group = (index - 1) / 12;
  const std::string prefix = group == 0 ? "" : std::string(notebook.text(group == 1 ? 18091 : 18090));
  return IString((prefix + std::string(notebook.text(18092 + key))).c_str());
}

// Three runs of twelve values map to positions 1 to 12, 13 to 24 and 25 to 36: 43 gives 12, 288
// gives 13 and 555 gives 36. A value outside these runs is shown as no key.
unsigned long shortcutIndexOfValue(unsigned long value) {
  if (value >= 32 && value <= 43) return value - 31;
  if (value >= 288 && value <= 299) return value - 275;
  if (value >= 544 && value <= 555) return value - 519;
  return 0;
}

// The inverse of shortcutIndexOfValue, and the two have to be changed together: 12 gives 43, 13
// gives 288 and 25 gives 544. Position 0 or one past the list stores 0, no key.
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
