/*
 * Runs the style pages of a part's notebook from one table, whose row for a dialog ties check
 * boxes and radio buttons to bits of the part's style words. The constructor looks the row up,
 * shows the bits and adds the row's extra editors, such as the shortcut list or the status bar
 * panes. A click on a style control reads the words, merges in the state of all the added controls
 * and writes the words that changed. The extra editors store their own changes as they happen.
 * Flags keep what the page sets itself from being stored as the user's input.
 */
#include "gui/kapenb/common/stylespage.h"

#include <utility>

#include "gui/kapenb/common/pagehandlers.h"
#include "gui/kapenb/common/textcomponents.h"
#include "gui/controlkit/partattributes.h"
#include "gui/kapenb/pageids.h"
#include "gui/kapenb/partmethods.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/parts/chartparts.h"
#include "gui/partmodel/parts/menuparts.h"
#include "gui/partmodel/parts/valueparts.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/classlib/idate.h"

namespace kapenb {

namespace {

namespace cs = calendarstyle;

// Window styles of the multi-line edit, ours.
constexpr unsigned long kMleVerticalScroll = 0x0002, kMleAutoScroll = 0x0020, kMleIgnoreTabs = 0x0040;

// Which word of the part a control of a table edits.
enum class Word { Window, Own, Graph, Calendar, Attributes, Subfile };

// One control of a dialog's own table.
struct TableControl {
  unsigned long controlId;
  Word word;
  // A control matches when all of these bits are set, so a mask of 0 matches every word. It serves
  // as the choice for "none of the alternatives" and has to stand before them in the table.
  unsigned long mask;
  bool inverted = false;  // checked means the bits are clear
  unsigned long group = 0;  // radio buttons: the page's group of them
};

// The table fills this by position, so a row that needs a late member spells out those before it:
// the subfile entry field gives 0, 0, false, false ahead of its column width. A new member belongs
// at the end, with a default.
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
// The subfile's word is reached by method name instead of through a class. A part that lacks the
// getter gets its style controls disabled in add.
constexpr const char* kGetSubfileStyles = "_get_ul_SubfileStyles";
constexpr const char* kSetSubfileStyles = "_set_ul_SubfileStyles";

// The tip text of one of the subfile's six navigation buttons, in an entry
// field of 15 characters, written as it is typed (without the blanks
// around it). A part whose class has no such text gets the field disabled.
class SubfileTipTextField : public PageComponent {
public:
  // The name is the attribute without its prefix: "PageUpTipText" gives the methods
  // _get_s_PageUpTipText and _set_s_PageUpTipText. The handlers are attached last, once the field
  // holds its starting text.
  SubfileTipTextField(PageDialog& page, CommonNotebook& notebook, PWindow* part, ormel::Environment* ev,
                      unsigned long fieldId, const char* name)
      : field_(dynamic_cast<IEntryField*>(page.control(fieldId))), notebook_(notebook), part_(part), ev_(ev),
        getter_(std::string("_get_s_") + name), setter_(std::string("_set_s_") + name),
        edits_([this](unsigned long id) { edited(id); }) {
    if (!field_) return;
    if (!partHasMethod(part_, getter_.c_str())) {
      // A null field_ marks the component as idle from here on: the destructor, undo and reload
      // test it and do nothing.
      field_->disable();
      field_ = nullptr;
      return;
    }
    field_->setLimit(15);
    // A part-model failure of the read is shown; the starting text is what
    // was read (empty when nothing was).
    if (ev_ && ev_->_major != ormel::NO_EXCEPTION) ormel::ormelExceptionFree(ev_);
    try {
      start_ = current();
      CommonNotebook::checkPartModel(ev_);
    } catch (const MgrException& e) {
      notebook_.showPageMgrException(e);
    }
    show(start_);
    edits_.handleEventsFor(field_);
    selectOnFocus_.handleEventsFor(field_);
  }
  ~SubfileTipTextField() override {
    if (!field_) return;
    edits_.stopHandlingEventsFor(field_);
    selectOnFocus_.stopHandlingEventsFor(field_);
  }
  bool apply() override { return true; }
  void undo() override {
    // Edits were stored as they were typed, so the field tells whether there is anything to take
    // back. If it shows the starting text, nothing is written.
    if (!field_ || typed() == start_) return;
    show(start_);
    store(start_);
  }
  // The starting text stays the one the page opened with, so undo still goes back to that after a
  // reload.
  void reload() override {
    if (field_) show(current());
  }

private:
  std::string current() const { return stringOf(getPartValue<const char*>(part_, ev_, getter_.c_str(), nullptr)); }
  // Cuts blanks at both ends: in "  Next " the first other character is at 2 and the last at 5, so
  // 4 characters from 2 on give "Next". A text of blanks alone counts as empty.
  std::string typed() const {
    const std::string text = field_->text().str();
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
  }
  void show(const std::string& text) {
    const Quiet quiet(quiet_);
    field_->setText(IString(text.c_str()));
  }
  // Through the page's write sequence: a part-model failure is shown.
  void store(const std::string& text) {
    notebook_.writeAttribute(part_, [&] { setPartValue<const char*>(part_, ev_, setter_.c_str(), text.c_str()); });
  }
  void edited(unsigned long) {
    if (quiet_) return;
    const std::string text = typed();
    // Blanks typed around the text change nothing after trimming, and the comparison then spares
    // the write.
    if (text != current()) store(text);
  }

  IEntryField* field_;
  CommonNotebook& notebook_;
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
  // As with the tip text field, a part without the getter leaves spin_ null and the component
  // idle. The handler is attached after the range and the starting value are set.
  ColumnWidthSpin(PageDialog& page, PWindow* part, ormel::Environment* ev, unsigned long id)
      : spin_(dynamic_cast<ISpinButton*>(page.control(id))), part_(part), ev_(ev),
        edits_([this](unsigned long) { edited(); }) {
    if (!spin_) return;
    if (!partHasMethod(part_, kGet)) {
      spin_->disable();
      spin_ = nullptr;
      return;
    }
    start_ = current();
    {
      // Setting the range or the value may be reported as an edit; under the guard edited ignores
      // it and the part is not marked changed.
      const Quiet quiet(quiet_);
      spin_->setRange(kLowest, kHighest);
      spin_->spinTo(start_);
    }
    edits_.handleEventsFor(spin_);
  }
  ~ColumnWidthSpin() override {
    if (spin_) edits_.stopHandlingEventsFor(spin_);
  }
  bool apply() override { return true; }
  void undo() override {
    if (!spin_ || current() == start_) return;
    {
      const Quiet quiet(quiet_);
      spin_->spinTo(start_);
    }
    // The attribute is set first, since the refresh that follows has the live control take up the
    // part's attributes.
    setPartValue<long>(part_, ev_, kSet, start_);
    part_->setNonOmnuiAttributes(ev_);
  }
  void reload() override {
    if (!spin_) return;
    // Only the display follows here. The start_ value is left alone, so undo keeps its target.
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
    // A report without a new value ends here, before the part is marked changed.
    if (value == current()) return;
    // The number can be below the range while it is still being typed. A 5 is stored as 10, and
    // the 50 it may grow into is stored by the next edit.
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
  static constexpr unsigned long kSize = nbid::statusBarStyles::kSizePercentSpin,
                                 kPane = nbid::statusBarStyles::kPaneSpin;
  static constexpr unsigned long kFirst[3] = {nbid::statusBarStyles::kLeft, nbid::statusBarStyles::kCentre,
                                              nbid::statusBarStyles::kRight};  // option 0, 1, 2
  static constexpr unsigned long kSecond[3] = {nbid::statusBarStyles::kNone, nbid::statusBarStyles::kSunken,
                                               nbid::statusBarStyles::kRaised};  // option 0, 1, 2

  // When either spin button is missing the constructor stops early, which is why undo and reload
  // test both pointers. Otherwise the panes are read first, then pane 1 is chosen and shown, and
  // the handlers come last.
  StatusBarPaneEditor(PageDialog& page, KAPESStatusBar* bar, ormel::Environment* ev)
      : page_(page), bar_(bar), ev_(ev),
        edits_([this](unsigned long id) { edited(id); }),
        clicks_([this](unsigned long id) { return clicked(id); }) {
    size_ = dynamic_cast<ISpinButton*>(page_.control(kSize));
    pane_ = dynamic_cast<ISpinButton*>(page_.control(kPane));
    if (!size_ || !pane_) return;
    // The two sets of three choices get different group numbers, so that a choice in one set
    // leaves the other set's choice standing.
    for (unsigned long id : kFirst) setGroupOf(id, 1);
    for (unsigned long id : kSecond) setGroupOf(id, 2);
    // The current_ array is the working copy that edits change and writePanes sends to the bar;
    // start_ keeps the opening values for undo.
    for (unsigned i = 0; i < 5; ++i) start_[i] = current_[i] = bar_->pane(i);
    {
      const Quiet quiet(quiet_);
      pane_->setRange(1, 5);
      pane_->spinTo(1);
      size_->setRange(0, 100);
      // Typing may go past what spinning allows, so edited and storePane check for 0 to 100
      // themselves: a typed 250 is not stored.
      size_->setTypedRange(0, 999);
    }
    showPane();
    edits_.handleEventsFor(size_);
    edits_.handleEventsFor(pane_);
    for (unsigned long id : kFirst) attach(id);
    for (unsigned long id : kSecond) attach(id);
  }
  ~StatusBarPaneEditor() override {
    // Just the windows that attach found are listed, so a button missing from the dialog needs no
    // handling here.
    for (IWindow* w : attached_) clicks_.stopHandlingEventsFor(w);
    if (size_) edits_.stopHandlingEventsFor(size_);
    if (pane_) edits_.stopHandlingEventsFor(pane_);
  }

  bool apply() override { return true; }
  void undo() override {
    if (!size_ || !pane_) return;
    for (unsigned i = 0; i < 5; ++i) current_[i] = start_[i];
    // The display is brought back before the write, and showPane works under the guard, so the
    // selections it makes do not store a half-restored pane.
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
  // A digit from 3 to 9 is no option and shows as option 0. This also keeps the index into kFirst
  // and kSecond within their three entries.
  static unsigned option(unsigned digit) { return digit == 1 || digit == 2 ? digit : 0; }
  // The position of the selected button is the option's digit. If neither the second nor the third
  // is selected, the answer is 0, even when the first is not selected either.
  unsigned long chosen(const unsigned long (&ids)[3]) const {
    return selected(ids[2]) ? 2 : selected(ids[1]) ? 1 : 0;
  }

  void showPane() {
    const long p = pane_->value();
    // The spin button counts panes from 1 and the arrays from 0. A number outside 1 to 5 leaves
    // the display as it is.
    if (p < 1 || p > 5) return;
    // A value of 2512 splits into size 25 (2512 / 100), first option 1 for centre (12 / 10) and
    // second option 2 for raised (2512 % 10).
    const unsigned short v = current_[p - 1];
    const Quiet quiet(quiet_);
    if (auto* r = dynamic_cast<IRadioButton*>(page_.control(kFirst[option((v % 100) / 10)]))) r->select();
    if (auto* r = dynamic_cast<IRadioButton*>(page_.control(kSecond[option(v % 10)]))) r->select();
    size_->spinTo(v / 100);
  }

  void storePane() {
    const long p = pane_->value();
    // A size typed beyond 100 is never stored, whichever control asks.
    if (p < 1 || p > 5 || size_->value() < 0 || size_->value() > 100) return;
    // The reverse of showPane: size 25, centre and raised give 25 * 100 + 1 * 10 + 2 = 2512. The
    // largest value is 100 * 100 + 22 = 10022, which fits an unsigned short.
    current_[p - 1] = static_cast<unsigned short>(size_->value() * 100 + chosen(kFirst) * 10 + chosen(kSecond));
    writePanes();
  }

  void writePanes() {
    for (unsigned i = 0; i < 5; ++i) bar_->setPane(i, current_[i]);
    // The design-time bar is made again: the control the user works in
    // keeps the focus, and taking it back starts no further write.
    IWindow* focused = ownFocusWindow();
    bar_->setNonOmnuiAttributes(ev_);
    bar_->makeObjectDirty(ev_);
    // The focus is moved only if one of the editor's own controls had it and lost it in the
    // refresh. A focus that was elsewhere is left there.
    if (focused && !focused->hasFocus()) {
      const Quiet quiet(quiet_);
      focused->setFocus();
    }
  }
  // The editor's own control that has the focus, or null.
  IWindow* ownFocusWindow() const {
    // The focus window is compared by address with the two spin buttons and the attached choice
    // buttons.
    IWindow* focus = IWindow::focusWindow();
    if (!focus) return nullptr;
    if (focus == size_ || focus == pane_) return focus;
    for (IWindow* w : attached_)
      if (focus == w) return focus;
    return nullptr;
  }

  // Choosing another pane only shows it, as valid edits of the previous one are already in
  // current_. A size in range is stored at once, and the focus then goes to the size button under
  // the guard, so that the focus change starts no second write.
  void edited(unsigned long id) {
    if (quiet_) return;
    if (id == kPane) showPane();
    if (id == kSize && size_->value() >= 0 && size_->value() <= 100) {
      storePane();
      const Quiet quiet(quiet_);
      size_->setFocus();
    }
  }
  bool clicked(unsigned long) {
    if (!quiet_) storePane();
    // False lets the click go on to the control's other handlers.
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
// the seven day names from Sunday; a choice is stored at once. A failure
// of the part model is the page's message 18063; the list then starts on
// Sunday.
class FirstDayOfWeekList : public PageComponent {
public:
  // Three bits, 20 to 22, which is why the day is shifted by 20 and masked with 7.
  static constexpr unsigned long kField = 0x700000;
  FirstDayOfWeekList(PageDialog& page, CommonNotebook& notebook, KAPESCalendar* calendar, ormel::Environment* ev,
                     unsigned long id)
      : list_(dynamic_cast<IBaseListControl*>(page.control(id))), notebook_(notebook), calendar_(calendar), ev_(ev),
        clicks_([this](unsigned long) {
          if (!quiet_) store();
          return true;
        }) {
    if (!list_) return;
    // The guard lasts to the end of the constructor, so neither filling the list nor selecting the
    // first entry stores a day.
    const Quiet quiet(quiet_);
    // 7 to 13 February 1999 are a Sunday to a Saturday.
    for (int day = 7; day <= 13; ++day) list_->addAsLast(IDate(1999, 2, day).dayName());
    // The read starts with no failure pending, so that what it finds is its own.
    if (ev_ && ev_->_major != ormel::NO_EXCEPTION) ormel::ormelExceptionFree(ev_);
    try {
      // The check comes after the read because a part-model failure is left in the environment and
      // becomes an exception only in checkPartModel.
      start_ = shownIndex();
      CommonNotebook::checkPartModel(ev_);
    } catch (const MgrException& e) {
      notebook_.showPageMgrException(e);
      // The assignment above may already have happened when the check throws, so the index is put
      // back to Sunday explicitly.
      start_ = 0;
    }
    list_->select(start_);
    clicks_.handleEventsFor(list_);
  }
  ~FirstDayOfWeekList() override {
    if (list_) clicks_.stopHandlingEventsFor(list_);
  }
  bool apply() override { return true; }
  void undo() override {
    // A choice is stored as it is made, so a list that shows the starting day has nothing to take
    // back.
    if (!list_ || list_->selection() == start_) return;
    {
      const Quiet quiet(quiet_);
      list_->select(start_);
    }
    // The guard has ended with the block above. The day is stored by this direct call and not
    // through the click handler.
    store();
  }
  void reload() override {
    if (!list_) return;
    const Quiet quiet(quiet_);
    list_->select(shownIndex());
  }

private:
  unsigned long shownIndex() const {
    // A style word with 0x300000 in the field gives 3, which is Wednesday in a list that starts at
    // 0 with Sunday.
    const unsigned long index = (calendar_->_get_ul_CalendarStyles(ev_) >> 20) & 7;
    return index == 7 ? 0 : index;
  }
  void store() {
    const unsigned long index = list_->selection();
    // The rest of the word is read afresh, so styles stored meanwhile by the page's check boxes
    // survive.
    unsigned long word = calendar_->_get_ul_CalendarStyles(ev_) & ~kField;
    // Sunday is the cleared field. A selection outside 1 to 6, such as no entry at all, is
    // therefore stored as Sunday too.
    if (index >= 1 && index <= 6) word |= index << 20;
    notebook_.writeAttribute(calendar_, [&] {
      calendar_->_set_ul_CalendarStyles(ev_, word);
      // The live control is refreshed after the word is set, within the same guarded write.
      calendar_->setNonOmnuiAttributes(ev_);
    });
  }

  IBaseListControl* list_;
  CommonNotebook& notebook_;
  KAPESCalendar* calendar_;
  ormel::Environment* ev_;
  unsigned long start_ = 0;
  bool quiet_ = false;
  SelectFunctionHandler clicks_;
};

// This and the functions after it build table rows, each for one word of the part. Those without
// an inverted or group parameter leave the defaults: checked means set, and group 0.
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
// kListNoIntegral says the opposite of its check box, so its row is inverted: "whole items only"
// is checked while 0x0004 is clear.
constexpr unsigned long kListHorizontalScroll = 0x0002, kListNoIntegral = 0x0004, kListOwnerDraw = 0x0080;
constexpr unsigned long kOutlineThick = 0x0002, kOutlineShadow = 0x0004, kOutlineRounded = 0x0008;
constexpr unsigned long kMenuItemOwnerDraw = 0x0010;
// There is no bit for a spin button of numbers. That choice has the mask 0 in the table and stands
// before kSpinTexts and kSpinDatabaseTexts.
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

// The order within a row matters for radio buttons. Controls are shown in table order and more
// than one mask may match, so the last match keeps the selection. A graph word with 0x140 matches
// lines (0x40), bars (0x100) and then lines with bars (0x140), which is the one that stays. A
// broader mask thus goes after the narrower ones it contains.
const std::vector<StylesLayout>& layouts() {
  using namespace partstyle;
  // The table is built on the first call and lives to the end of the program, so layoutOf can hand
  // out pointers into it.
  static const std::vector<StylesLayout> table = {
      {nbid::pushButtonStyles::kPage,
       {win(nbid::pushButtonStyles::kTabStop, kTabStop), win(nbid::pushButtonStyles::kVisible, kVisible),
        win(nbid::pushButtonStyles::kGroup, kGroup), win(nbid::pushButtonStyles::kEnabled, kDisabled, true)},
       nbid::pushButtonStyles::kShortcutKeyList},
      {nbid::checkBoxStyles::kPage,
       {win(nbid::checkBoxStyles::kTabStop, kTabStop), win(nbid::checkBoxStyles::kGroup, kGroup),
        win(nbid::checkBoxStyles::kThreeStates, kCheckBoxThreeState),
        win(nbid::checkBoxStyles::kEnabled, kDisabled, true), own(nbid::checkBoxStyles::kSelectedStart, 0x40000000),
        own(nbid::checkBoxStyles::kSelectedField, 0x2000)},
       0},
      {nbid::radioButtonStyles::kPage,
       {win(nbid::radioButtonStyles::kTabStop, kTabStop), win(nbid::radioButtonStyles::kGroup, kGroup),
        win(nbid::radioButtonStyles::kEnabled, kDisabled, true),
        win(nbid::radioButtonStyles::kSelectedClick, kRadioAutomatic),
        own(nbid::radioButtonStyles::kSelectedStart, 0x40000000), own(nbid::radioButtonStyles::kSelectedField, 0x2000)},
       0},
      {nbid::frameDesign::kPage,
       {own(nbid::frameDesign::kClosedOwner, 0x10), own(nbid::frameDesign::kOpenedStart, 0x2),
        own(nbid::frameDesign::kModal, 0x4), own(nbid::frameDesign::kMainWindow, 0x1),
        win(nbid::frameDesign::kDesigned, 0), win(nbid::frameDesign::kMinimized, kFrameOpenMinimized),
        win(nbid::frameDesign::kMaximized, kFrameOpenMaximized),
        win(nbid::frameDesign::kPlacedSystem, kFrameSystemPlace)},
       0},
      {nbid::notebookStyles::kPage,
       {win(nbid::notebookStyles::kTabStop, kTabStop), win(nbid::notebookStyles::kGroup, kGroup),
        win(nbid::notebookStyles::kAllTabsShown, kNotebookAllTabs)},
       0},
      // The multi-line edit: its border, tab handling and vertical scroll
      // bar (none, one, one that follows the text) are ours.
      {nbid::multiLineEdit::kPage,
       {win(nbid::multiLineEdit::kTabStop, kTabStop), win(nbid::multiLineEdit::kGroup, kGroup),
        win(nbid::multiLineEdit::kReadOnly, kMleReadOnly), own(nbid::multiLineEdit::kKeepsText, 0x400000, true),
        win(nbid::multiLineEdit::kBorder, kBorder), win(nbid::multiLineEdit::kIgnoreTabs, kMleIgnoreTabs),
        win(nbid::multiLineEdit::kNone, 0), win(nbid::multiLineEdit::kScrollBar, kMleVerticalScroll),
        win(nbid::multiLineEdit::kFollowingText, kMleVerticalScroll | kMleAutoScroll),
        own(nbid::multiLineEdit::kFixedWidth, 0x400), own(nbid::multiLineEdit::kFixedHeight, 0x800)},
       0},
      {nbid::pushButtonPress::kPage,
       {own(nbid::pushButtonPress::kDefaultButton, 0x800000),
        own(nbid::pushButtonPress::kOrdinaryButton, 0x800000, true),
        win(nbid::pushButtonPress::kHelpButton, kButtonHelp)},
       0},
      {nbid::comboBoxStyles::kPage,
       {win(nbid::comboBoxStyles::kTabStop, kTabStop), win(nbid::comboBoxStyles::kGroup, kGroup),
        win(nbid::comboBoxStyles::kScrollsText, kComboAutoScroll),
        win(nbid::comboBoxStyles::kShownAlways, kComboSimple), win(nbid::comboBoxStyles::kDropDown, kComboDropDown),
        win(nbid::comboBoxStyles::kDropDownNoTyping, kComboReadOnly),
        win(nbid::comboBoxStyles::kWholeItemsOnly, kComboIntegral), own(nbid::comboBoxStyles::kFixedWidth, 0x400),
        own(nbid::comboBoxStyles::kFixedHeight, 0x800), own(nbid::comboBoxStyles::kSortedValues, 0x10000000),
        own(nbid::comboBoxStyles::kValuesDatabase, 0x8000000)},
       0},
      {nbid::entryFieldStyles::kPage,
       {win(nbid::entryFieldStyles::kTabStop, kTabStop), win(nbid::entryFieldStyles::kGroup, kGroup),
        win(nbid::entryFieldStyles::kScrollsText, kEntryAutoScroll),
        win(nbid::entryFieldStyles::kReadOnly, kEntryReadOnly), win(nbid::entryFieldStyles::kBorder, kBorder),
        win(nbid::entryFieldStyles::kUnreadable, kEntryUnreadable), win(nbid::entryFieldStyles::kLeft, kEntryLeft),
        win(nbid::entryFieldStyles::kCentre, kEntryCenter), win(nbid::entryFieldStyles::kRight, kEntryRight),
        own(nbid::entryFieldStyles::kAutomaticEnter, 0x200), own(nbid::entryFieldStyles::kFieldExit, 0x4000),
        win(nbid::entryFieldStyles::kMargin, kEntryMargin), own(nbid::entryFieldStyles::kFixedWidth, 0x400),
        own(nbid::entryFieldStyles::kFixedHeight, 0x800), win(nbid::entryFieldStyles::kUpperCase, kEntryUpperCase),
        own(nbid::entryFieldStyles::kMandatoryEntry, 0x8000000),
        own(nbid::entryFieldStyles::kMandatoryFill, 0x10000000),
        own(nbid::entryFieldStyles::kRightAdjusted, 0x20000000),
        own(nbid::entryFieldStyles::kKeepsValue, 0x400000, true)},
       0},
      {nbid::listBoxStyles::kPage,
       {win(nbid::listBoxStyles::kTabStop, kTabStop), win(nbid::listBoxStyles::kGroup, kGroup),
        win(nbid::listBoxStyles::kHorizontalScrollBar, kListHorizontalScroll),
        win(nbid::listBoxStyles::kWholeItemsOnly, kListNoIntegral, true), win(nbid::listBoxStyles::kSingle, 0),
        win(nbid::listBoxStyles::kMultiple, kListMultipleSelect),
        win(nbid::listBoxStyles::kExtended, kListMultipleSelect | kListExtendedSelect),
        win(nbid::listBoxStyles::kDrawsItems, kListOwnerDraw), own(nbid::listBoxStyles::kFixedWidth, 0x400),
        own(nbid::listBoxStyles::kFixedHeight, 0x800)},
       0},
      {nbid::messageSubfileStyles::kPage,
       {own(nbid::messageSubfileStyles::kFixedWidth, 0x400), own(nbid::messageSubfileStyles::kFixedHeight, 0x800)},
       0},
      // The menu item: checked and unavailable in its attribute word, its
      // kind (text, separator, picture, drawn by the program).
      {nbid::menuItemStyles::kPage,
       {attr(nbid::menuItemStyles::kChecked, kMenuItemChecked), win(nbid::menuItemStyles::kText, 0),
        win(nbid::menuItemStyles::kSeparator, kMenuItemSeparator), win(nbid::menuItemStyles::kPicture, kMenuItemBitmap),
        win(nbid::menuItemStyles::kDrawnProgram, kMenuItemOwnerDraw),
        attr(nbid::menuItemStyles::kUnavailable, kMenuItemDisabled), own(nbid::menuItemStyles::kHelpItem, 0x4000)},
       nbid::menuItemStyles::kShortcutKeyList},
      {nbid::outlineBoxStyles::kPage,
       {win(nbid::outlineBoxStyles::kInnerOutline, kOutlineInner), win(nbid::outlineBoxStyles::kThick, kOutlineThick),
        win(nbid::outlineBoxStyles::kShadow, kOutlineShadow), win(nbid::outlineBoxStyles::kRounded, kOutlineRounded)},
       0},
      // The subfile entry field: its heading's and its data's placement, a
      // group each.
      {nbid::subfileFieldStyles::kPage,
       {own(nbid::subfileFieldStyles::kShowsHeading, 0x2, true), own(nbid::subfileFieldStyles::kWrapsHeading, 0x8000),
        own(nbid::subfileFieldStyles::kFieldExit, 0x4000), own(nbid::subfileFieldStyles::kAutomaticEnter, 0x200),
        own(nbid::subfileFieldStyles::kLeft, 0x10000), own(nbid::subfileFieldStyles::kCentre, 0x20000),
        own(nbid::subfileFieldStyles::kRight, 0x40000), own(nbid::subfileFieldStyles::kLeft2, 0x80000, false, 1),
        own(nbid::subfileFieldStyles::kCentre2, 0x100000, false, 1),
        own(nbid::subfileFieldStyles::kRight2, 0x200000, false, 1)},
       0,
       0,
       false,
       false,
       nbid::subfileFieldStyles::kColumnWidthSpin},
      // The subfile: its selection, headings, separators and spacing, the
      // designer's sample data and flag and the tab stop; then its buttons,
      // each navigation button with its tip text.
      {nbid::subfileStyles::kPage,
       {sub(nbid::subfileStyles::kColumnHeadings, 0x8), sub(nbid::subfileStyles::kHeadingSeparators, 0x10),
        sub(nbid::subfileStyles::kSpaceBeforeColumn, 0x20), sub(nbid::subfileStyles::kColumnSeparators, 0x40),
        sub(nbid::subfileStyles::kRowSeparators, 0x80), sub(nbid::subfileStyles::kSingle, 0x1),
        sub(nbid::subfileStyles::kMultiple, 0x2), sub(nbid::subfileStyles::kExtended, 0x4),
        own(nbid::subfileStyles::kSampleData, 0x4000000), own(nbid::subfileStyles::kDesignerFlag, 0x10000000),
        win(nbid::subfileStyles::kTabStop, kTabStop)},
       0},
      {nbid::subfileButtons::kPage,
       {sub(nbid::subfileButtons::kShowButtons, 0x100), sub(nbid::subfileButtons::kButtonsTakeClicks, 0x200),
        sub(nbid::subfileButtons::kFirstRecord, 0x1000), sub(nbid::subfileButtons::kPageUp, 0x2000),
        sub(nbid::subfileButtons::kPreviousRecord, 0x4000), sub(nbid::subfileButtons::kNextRecord, 0x8000),
        sub(nbid::subfileButtons::kPageDown, 0x10000), sub(nbid::subfileButtons::kLastRecord, 0x20000)},
       0,
       0,
       false,
       true},
      {nbid::spinButtonStyles::kPage,
       {win(nbid::spinButtonStyles::kTabStop, kTabStop), win(nbid::spinButtonStyles::kGroup, kGroup),
        win(nbid::spinButtonStyles::kReadOnly, kSpinReadOnly), win(nbid::spinButtonStyles::kBorder, kBorder),
        win(nbid::spinButtonStyles::kLeft, kSpinLeft), win(nbid::spinButtonStyles::kCentre, kSpinCenter),
        win(nbid::spinButtonStyles::kRight, kSpinRight), win(nbid::spinButtonStyles::kNumbers, 0, false, 1),
        win(nbid::spinButtonStyles::kTexts, kSpinTexts, false, 1),
        win(nbid::spinButtonStyles::kTextsDatabase, kSpinDatabaseTexts, false, 1),
        win(nbid::spinButtonStyles::kWrapsAround, kSpinWraps), own(nbid::spinButtonStyles::kLeads, 0x400000, false, 2),
        own(nbid::spinButtonStyles::kFollows, 0x400000, true, 2)},
       0},
      {nbid::statusBarStyles::kPage,
       {own(nbid::statusBarStyles::kPanes, 0x20000000, true), own(nbid::statusBarStyles::kOneText, 0x20000000)},
       0,
       0,
       true},
      {nbid::graphStyles::kPage,
       {graph(nbid::graphStyles::kNone, 0x0), graph(nbid::graphStyles::kAbove, 0x1),
        graph(nbid::graphStyles::kBelow, 0x2), graph(nbid::graphStyles::kNone2, 0x0, 1),
        graph(nbid::graphStyles::kDataPoint, 0x4, 1), graph(nbid::graphStyles::kGroupLegendOnly, 0x10, 1),
        graph(nbid::graphStyles::kPointLegendOnly, 0x20, 1), graph(nbid::graphStyles::kLines, 0x40, 2),
        graph(nbid::graphStyles::kBars, 0x100, 2), graph(nbid::graphStyles::kLinesBars, 0x140, 2),
        graph(nbid::graphStyles::kPie, 0x200, 2), graph(nbid::graphStyles::kBorder, 0x400),
        own(nbid::graphStyles::kDataProgram, 0x4000000)},
       0},
      // The calendar's pages read its style word as the control does.
      {nbid::calendarDays::kPage,
       {cal(nbid::calendarDays::kTopLeft, 0x0), cal(nbid::calendarDays::kTopRight, cs::kCornerTopRight),
        cal(nbid::calendarDays::kBottomLeft, cs::kCornerBottomLeft),
        cal(nbid::calendarDays::kBottomRight, cs::kCornerBottomRight),
        cal(nbid::calendarDays::kMonthName, 0x0, false, 1), cal(nbid::calendarDays::kMonthShort, cs::kMonthShort, false, 1),
        cal(nbid::calendarDays::kMonthNumber, cs::kMonthNumber, false, 1),
        cal(nbid::calendarDays::kMonthTwoDigits, cs::kMonthTwoDigits, false, 1),
        cal(nbid::calendarDays::kYearFull, 0x0, false, 2), cal(nbid::calendarDays::kYearShort, cs::kYearShort, false, 2),
        cal(nbid::calendarDays::kYearTwoDigits, cs::kYearTwoDigits, false, 2),
        cal(nbid::calendarDays::kDayNamesWhole, 0x0, false, 3),
        cal(nbid::calendarDays::kDayNamesShort, cs::kShortDayNames, false, 3),
        cal(nbid::calendarDays::kDayNamesTwoLetters, cs::kTwoLetterDayNames, false, 3),
        cal(nbid::calendarDays::kDayNamesOneLetter, cs::kOneLetterDayNames, false, 3)},
       0},
      {nbid::calendarStyles::kPage,
       {cal(nbid::calendarStyles::kBorder, cs::kBorder), cal(nbid::calendarStyles::kDayNumberBoxes, cs::kDayNumberBoxes),
        cal(nbid::calendarStyles::kMonthArrows, cs::kMonthArrows),
        cal(nbid::calendarStyles::kActiveTexts, cs::kActiveTexts),
        cal(nbid::calendarStyles::kActiveBoxes, cs::kActiveRects),
        cal(nbid::calendarStyles::kVerticalLines, cs::kNoVerticalLines, true),
        cal(nbid::calendarStyles::kHorizontalLines, cs::kNoHorizontalLines, true),
        own(nbid::calendarStyles::kDataProgram, 0x4000000), cal(nbid::calendarStyles::kComboBoxes, cs::kComboBoxes),
        cal(nbid::calendarStyles::kFlat, 0x0), cal(nbid::calendarStyles::kRaised, cs::kBevelsDarkBottomRight),
        cal(nbid::calendarStyles::kSunken, cs::kBevelsLightBottomRight)},
       0,
       nbid::calendarStyles::kFirstDayWeekList},
      // The static text's group style and the designer's bit pair 0x400, 0x800.
      {nbid::staticTextStyles::kPage,
       {win(nbid::staticTextStyles::kGroup, kGroup), own(nbid::staticTextStyles::kFixedWidth, 0x400),
        own(nbid::staticTextStyles::kFixedHeight, 0x800)},
       0},
      // The frame's accelerator table, beside its icon.
      {nbid::frameIcon::kPage, {win(nbid::frameIcon::kAcceleratorTable, kFrameAccelerators)}, 0},
  };
  return table;
}

const StylesLayout* layoutOf(unsigned long dialogId) {
  for (const StylesLayout& layout : layouts())
    if (layout.dialogId == dialogId) return &layout;
  // Null tells the constructor that the dialog has no row.
  return nullptr;
}

// The pages that handle their own clicks once they added their controls.
bool handlesOwnClicks(unsigned long dialogId) {
  // For these two dialogs the constructor does not call handleClicks, so the style controls answer
  // no clicks until it is called.
  return dialogId == nbid::staticTextStyles::kPage || dialogId == nbid::frameIcon::kPage;
}

}  // namespace

// Controls are added and shown first and click handling starts last. A dialog without a row gets
// no style controls and no extra editors here, but controls can still be added afterwards through
// the add methods.
StylesPageDialog::StylesPageDialog(CommonNotebook& notebook, const PageEntry& entry)
    : PageDialog(notebook, entry), clicks_([this](unsigned long id) { return clicked(id); }) {
  const StylesLayout* layout = layoutOf(entry.dialogId);
  if (!layout) return;
  for (const TableControl& c : layout->controls) {
    // The group is set before the button is added, because add already selects it. The subfile
    // entry field has two placements on one page, and without group 1 for the second, showing it
    // would disturb the first.
    if (c.group != 0)
      if (auto* radio = dynamic_cast<IRadioButton*>(control(c.controlId))) radio->setGroup(c.group);
    // Only window styles have an extended word beside them. The table has no column for it, so its
    // mask is passed as 0 here.
    switch (c.word) {
      case Word::Window: addStyleCheckBox(c.controlId, c.mask, 0, !c.inverted); break;
      case Word::Own: addOwnStyleCheckBox(c.controlId, c.mask, !c.inverted); break;
      case Word::Graph: add({c.controlId, Source::GraphStyles, c.mask, 0, !c.inverted}); break;
      case Word::Calendar: add({c.controlId, Source::CalendarStyles, c.mask, 0, !c.inverted}); break;
      case Word::Attributes: add({c.controlId, Source::Attributes, c.mask, 0, !c.inverted}); break;
      case Word::Subfile: add({c.controlId, Source::SubfileStyles, c.mask, 0, !c.inverted}); break;
    }
  }
  if (layout->shortcutList) {
    // Filling the list and selecting its entry are the page's doing and must not count as a click.
    const Quiet quiet(settingControls_);
    shortcuts_.emplace(*this, notebook_, part(), layout->shortcutList);
  }
  // The cast decides here and for the status bar: a part of another class gets no such editor, and
  // its list or buttons stay without one.
  if (layout->dayList)
    if (auto* calendar = dynamic_cast<KAPESCalendar*>(part()))
      components_.push_back(std::make_unique<FirstDayOfWeekList>(*this, notebook_, calendar, env(), layout->dayList));
  if (layout->panes)
    if (auto* bar = dynamic_cast<KAPESStatusBar*>(part()))
      components_.push_back(std::make_unique<StatusBarPaneEditor>(*this, bar, env()));
  if (layout->tips) {
    // The tip texts of the first record, page up, previous record, next
    // record, page down and last record buttons.
    static constexpr std::pair<unsigned long, const char*> kTips[] = {
        {nbid::subfileButtons::kEntryField, "FirstRecTipText"},
        {nbid::subfileButtons::kEntryField2, "PageUpTipText"},
        {nbid::subfileButtons::kEntryField3, "PrevRecTipText"},
        {nbid::subfileButtons::kEntryField4, "NextRecTipText"},
        {nbid::subfileButtons::kEntryField5, "PageDownTipText"},
        {nbid::subfileButtons::kEntryField6, "LastRecTipText"}};
    // One component is made for each field. A tip text that the part's class lacks disables that
    // field alone.
    for (const auto& [id, name] : kTips)
      components_.push_back(std::make_unique<SubfileTipTextField>(*this, notebook_, part(), env(), id, name));
  }
  if (layout->columnWidth)
    components_.push_back(std::make_unique<ColumnWidthSpin>(*this, part(), env(), layout->columnWidth));
  if (!handlesOwnClicks(entry.dialogId)) handleClicks();
}

// Handlers are attached only once handling_ is set, by handleClicks or by a later add, so without
// it there is nothing to detach.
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

// A control that is missing, or is neither a check box nor a radio button, is not recorded, and
// applyStyles then never touches its bits. The same holds for a subfile control that is disabled
// here.
void StylesPageDialog::add(StyleControl c) {
  IWindow* w = control(c.controlId);
  if (!dynamic_cast<ICheckBox*>(w) && !dynamic_cast<IRadioButton*>(w)) return;
  // A subfile whose class keeps no style word has nothing to show or store.
  if (c.source == Source::SubfileStyles && !partHasMethod(part(), kGetSubfileStyles)) {
    w->disable();
    return;
  }
  show(c, readWords());
  // The state is taken before later buttons of the group are shown, so several of them can be
  // recorded as selected. restoreStyleControls sets them in the same order, and the last one wins
  // again as it did here.
  c.originalState = isSelected(c.controlId);
  controls_.push_back(c);
  // A control added after handleClicks is attached at once; an earlier one waits for handleClicks.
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

IBaseListControl* StylesPageDialog::shortcutList() const { return shortcuts_ ? shortcuts_->list() : nullptr; }

bool StylesPageDialog::isSelected(unsigned long controlId) const {
  IWindow* w = control(controlId);
  if (auto* box = dynamic_cast<ICheckBox*>(w)) return box->isSelected();
  if (auto* radio = dynamic_cast<IRadioButton*>(w)) return radio->isSelected();
  return false;
}

void StylesPageDialog::setSelected(unsigned long controlId, bool on) {
  // Selecting a control may report a click, and clicked returns early while this flag is set.
  // Without it, showing the first control would store the states of others not yet shown.
  const Quiet quiet(settingControls_);
  IWindow* w = control(controlId);
  if (auto* box = dynamic_cast<ICheckBox*>(w)) box->select(on);
  if (auto* radio = dynamic_cast<IRadioButton*>(w)) radio->select(on);
}

void StylesPageDialog::enableControl(unsigned long controlId, bool on) const {
  if (IWindow* w = control(controlId)) w->enable(on);
}

// Takes all the words at once, so that applyStyles can compare them with what it is about to
// write. A word the part does not have stays 0.
StylesPageDialog::Words StylesPageDialog::readWords() const {
  PWindow* p = part();
  // The first three words are read for every part. The last two start at 0 and are filled by the
  // tests below.
  Words words{p->_get_ul_Styles(env()), p->_get_ul_ExtStyles(env()), p->_get_ul_TolqaStyles(env()), 0, 0};
  if (auto* item = dynamic_cast<KAPESMenuItem*>(p)) words.attributes = item->getAttributes(env());
  // Graph, calendar and subfile share the one slot words.part. This works as long as a part is
  // only one of the three.
  if (auto* g = dynamic_cast<KAPESGraph*>(p)) words.part = g->_get_ul_GraphStyles(env());
  if (auto* c = dynamic_cast<KAPESCalendar*>(p)) words.part = c->_get_ul_CalendarStyles(env());
  // The subfile is told by its control type, since its word is reached by method name.
  if (static_cast<unsigned long>(p->queryControlType(env())) == kSubfileType)
    words.part = getPartValue<unsigned long>(p, env(), kGetSubfileStyles, 0ul);
  return words;
}

void StylesPageDialog::show(StyleControl& c, const Words& words) {
  // Window styles need both masks to match. With an extended mask of 0, as the table's rows have,
  // the second test is always true.
  const bool set = c.source == Source::WindowStyles
                       ? (words.styles & c.mask) == c.mask && (words.extStyles & c.extMask) == c.extMask
                       : (wordOf(c.source, words) & c.mask) == c.mask;
  // For an inverted control the two sides swap: with kDisabled set, the "enabled" box compares
  // true with false and is left unchecked.
  setSelected(c.controlId, set == c.checkedMeansSet);
}

void StylesPageDialog::showStyleControls() {
  // One reading serves all the controls, so they show the same state of the part.
  const Words words = readWords();
  for (StyleControl& c : controls_) show(c, words);
  if (shortcuts_) {
    const Quiet quiet(settingControls_);
    shortcuts_->show();
  }
}

void StylesPageDialog::store(const StyleControl& c, Words& words, int pass) const {
  // The reverse of show: "on" says that the bits are to be set, which for an inverted control
  // means it is not selected.
  const bool on = isSelected(c.controlId) == c.checkedMeansSet;
  // Pass 0 handles the controls whose bits are to be cleared and pass 1 those whose bits are to be
  // set.
  if (on != (pass == 1)) return;
  if (c.source == Source::WindowStyles) {
    words.styles = on ? words.styles | c.mask : words.styles & ~c.mask;
    words.extStyles = on ? words.extStyles | c.extMask : words.extStyles & ~c.extMask;
  } else {
    unsigned long& word = c.source == Source::OwnStyles    ? words.own
                          : c.source == Source::Attributes ? words.attributes
                                                           : words.part;
    // A mask of 0 changes nothing in either pass. Such a choice takes effect because the
    // unselected alternatives clear their bits.
    word = on ? word | c.mask : word & ~c.mask;
  }
}

void StylesPageDialog::writeWords(const Words& before, const Words& after) {
  // Each changed word is written with the part model's check after every
  // setter and then marked; the first refusal is told and ends the write.
  PWindow* p = part();
  ormel::Environment* ev = env();
  const auto checked = [ev] { CommonNotebook::checkPartModel(ev); };
  // Both style words go through one setter, so a change in either writes the two together.
  if ((after.styles != before.styles || after.extStyles != before.extStyles) &&
      !notebook_.writeAttribute(p, [&] { p->setStyles(ev, after.styles, after.extStyles); }))
    return;
  if (after.attributes != before.attributes && !notebook_.writeAttribute(p, [&] {
        if (auto* item = dynamic_cast<KAPESMenuItem*>(p)) item->setAttributes(ev, after.attributes);
        // A failed setter leaves the step here by an exception, before the live control is
        // refreshed with a word that was refused.
        checked();
        p->setNonOmnuiAttributes(ev);
      }))
    return;
  if (after.own != before.own && !notebook_.writeAttribute(p, [&] { p->setTolqaStyles(ev, after.own); })) return;
  if (after.part != before.part)
    notebook_.writeAttribute(p, [&] {
      // The graph's, calendar's or subfile's own word; its live control follows.
      if (auto* g = dynamic_cast<KAPESGraph*>(p)) g->_set_ul_GraphStyles(ev, after.part);
      // The casts and the control type pick the same owner of words.part as in readWords; the two
      // places have to agree.
      if (auto* c = dynamic_cast<KAPESCalendar*>(p)) c->_set_ul_CalendarStyles(ev, after.part);
      if (static_cast<unsigned long>(p->queryControlType(ev)) == kSubfileType)
        setPartValue<unsigned long>(p, ev, kSetSubfileStyles, after.part);
      checked();
      p->setNonOmnuiAttributes(ev);
    });
}

// The words are read anew, so bits that no control stands for are written back as they were. The
// state of all recorded controls is stored, not just the clicked one's, so the controls have to
// show the part's present words when this runs.
void StylesPageDialog::applyStyles() {
  const Words before = readWords();
  Words words = before;
  // Clearing goes before setting because masks overlap. With bars (0x100) chosen on a graph, the
  // unselected lines with bars button clears 0x140 in the first pass and bars sets 0x100 in the
  // second. In a single pass in table order, that later clear would take 0x100 away again.
  for (int pass = 0; pass < 2; ++pass)
    for (const StyleControl& c : controls_) store(c, words, pass);
  writeWords(before, words);
}

void StylesPageDialog::restoreStyleControls() {
  for (const StyleControl& c : controls_) setSelected(c.controlId, c.originalState);
}

// The controls are put back first, since applyStyles takes the words from them. Words that come
// out unchanged are not written.
void StylesPageDialog::undo() {
  restoreStyleControls();
  // The qualified name runs this class's version, whatever a derived class may do under that name.
  StylesPageDialog::applyStyles();
  if (shortcuts_) {
    const Quiet quiet(settingControls_);
    shortcuts_->undo();
  }
  // The extra editors keep their own starting values and write them back themselves.
  for (auto& c : components_) c->undo();
}

// The attribute's name is not used: whatever changed, the controls and editors read the part
// again. The values that undo goes back to are not altered.
void StylesPageDialog::attributeChanged(const std::string&) {
  showStyleControls();
  for (auto& c : components_) c->reload();
}

void StylesPageDialog::styleClicked(unsigned long controlId) {
  // The focus is given to the clicked control after the write, as the write can refresh the part's
  // live control.
  applyStyles();
  if (IWindow* w = control(controlId)) w->setFocus();
}

bool StylesPageDialog::clicked(unsigned long controlId) {
  if (settingControls_) return true;  // the page setting its own controls
  // The shortcut list answers true for its own id even if it writes nothing, so its selections
  // never reach the style controls below.
  if (shortcuts_ && shortcuts_->selected(controlId)) return true;
  // A stored style leaves the click to the class library's handling too.
  for (const StyleControl& c : controls_) {
    if (c.controlId != controlId) continue;
    styleClicked(controlId);
    break;
  }
  return false;
}

IString shortcutText(const CommonNotebook& notebook, unsigned long index) {
  if (index == 0 || index >= kShortcutEntries) {
    // A library without the list's own "none" text has the common one.
    const IString none = notebook.text(nbtext::kKeyNone);
    // A text that reads as its own number counts as absent, and the common one is used in its
    // place.
    return std::string(none) == std::to_string(nbtext::kKeyNone) ? notebook.text(nbtext::kEditParameterNone) : none;
  }
  // Entries run in three sets of twelve: plain, with Shift and with Ctrl. Index 14 gives key 13 %
  // 12 = 1 and group 13 / 12 = 1, which is Shift with F2.
  const unsigned long key = (index - 1) % 12;
  const unsigned long group = (index - 1) / 12;
  const std::string prefix =
      group == 0 ? "" : std::string(notebook.text(group == 1 ? nbtext::kKeyShift : nbtext::kKeyCtrl));
  return IString((prefix + std::string(notebook.text(nbtext::kKeyF1 + key))).c_str());
}

ShortcutKeyList::ShortcutKeyList(PageDialog& page, CommonNotebook& notebook, PWindow* part, unsigned long listId)
    : page_(page), notebook_(notebook), part_(part), listId_(listId) {
  IBaseListControl* l = list();
  if (!l) return;
  showing_ = true;
  // The entry at position i must be the text of index i, as shortcutIndexOfValue and
  // shortcutValueOfIndex count on that order.
  for (unsigned long i = 0; i < kShortcutEntries; ++i) l->addAsLast(shortcutText(notebook_, i));
  showing_ = false;
  // The raw value is kept and not the list index, so undo can put back a key that the list has no
  // entry for.
  startKey_ = readKey();
  showKey(startKey_);
}

// Null without a part or without a list control. The methods that touch part_ test this first, so
// they need no test of their own.
IBaseListControl* ShortcutKeyList::list() const {
  return part_ ? dynamic_cast<IBaseListControl*>(page_.control(listId_)) : nullptr;
}

void ShortcutKeyList::show() {
  if (list()) showKey(readKey());
}

void ShortcutKeyList::undo() {
  if (!list()) return;
  // Writing only a different key keeps undo from marking an unchanged part.
  if (readKey() != startKey_) writeKey(startKey_);
  showKey(startKey_);
}

bool ShortcutKeyList::selected(unsigned long controlId) {
  // A click that is not the list's own is left to the caller. An id of 0 stands for no list and
  // matches nothing.
  if (controlId == 0 || controlId != listId_) return false;
  // While the list is being filled or set, the selection is not written, but the answer is still
  // true.
  if (IBaseListControl* l = list(); l && !showing_) writeKey(shortcutValueOfIndex(l->selection()));
  return true;
}

// Runs one access to the part model and answers whether it succeeded. A failure is shown as a
// message owned by the page's window, if there is one, and does not leave this method as an
// exception.
bool ShortcutKeyList::guarded(const std::function<void()>& step) const {
  ormel::Environment* ev = notebook_.env();
  // The step starts with no failure pending, so that what it finds is its own.
  if (ev && ev->_major != ormel::NO_EXCEPTION) ormel::ormelExceptionFree(ev);
  try {
    step();
    CommonNotebook::checkPartModel(ev);
    return true;
  } catch (const MgrException& e) {
    IWindow* owner = page_.window();
    notebook_.showOwnedMgrException(e, owner ? owner->impl().widget.data() : nullptr);
    return false;
  }
}

unsigned long ShortcutKeyList::readKey() const {
  // If the read throws before the assignment the key stays 0, which shows as the "none" entry.
  unsigned long key = 0;
  guarded([&] { key = part_->_get_ul_ShortcutKey(notebook_.env()); });
  return key;
}

void ShortcutKeyList::writeKey(unsigned long key) const {
  // The part is marked changed only when the key was accepted.
  if (guarded([&] { part_->_set_ul_ShortcutKey(notebook_.env(), key); }))
    part_->makeObjectDirty(notebook_.env());
}

// Showing a key never writes it. A value the list does not know selects entry 0, and the part
// keeps that value until another entry is chosen.
void ShortcutKeyList::showKey(unsigned long key) {
  IBaseListControl* l = list();
  if (!l) return;
  showing_ = true;
  l->select(shortcutIndexOfValue(key));
  showing_ = false;
}

// Three ranges of twelve values map to entries 1 to 12, 13 to 24 and 25 to 36: 43 gives 12, 288
// gives 13 and 544 gives 25. Any other value gives 0, the "none" entry.
unsigned long shortcutIndexOfValue(unsigned long value) {
  if (value >= 32 && value <= 43) return value - 31;
  if (value >= 288 && value <= 299) return value - 275;
  if (value >= 544 && value <= 555) return value - 519;
  return 0;
}

// The inverse of shortcutIndexOfValue: index 14 gives 14 + 275 = 289, and 289 - 275 is 14 again.
// The offsets of the two functions must change together. An index past the list, as with no
// selection, gives 0 for no key.
unsigned long shortcutValueOfIndex(unsigned long index) {
  if (index == 0 || index >= kShortcutEntries) return 0;
  if (index <= 12) return index + 31;
  if (index <= 24) return index + 275;
  return index + 519;
}

// The same class serves every style dialog; the entry's dialog id selects the table row in the
// constructor.
std::unique_ptr<PageDialog> makeStylesPage(CommonNotebook& notebook, const PageEntry& entry) {
  return std::make_unique<StylesPageDialog>(notebook, entry);
}

}  // namespace kapenb
