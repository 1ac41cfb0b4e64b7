/*
 * Builds the notebook page for a dialog id when the edited part has the type that page needs, and
 * moves settings between the page's controls and the part. Pages with number fields hand
 * NumberFields a table of bounds, message, getter and setter, while the graph page compares and
 * writes its two texts itself. The part is read while a page is built, apply checks and writes,
 * and undo goes back to the opening state. The pages keep plain pointers to the part and the
 * environment, so both must outlive them.
 */
#include "gui/kapenb/typepages/rangepages.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "gui/kapenb/common/pagecontrols.h"
#include "gui/kapenb/common/pagehandlers.h"
#include "gui/kapenb/common/stylespage.h"
#include "gui/kapenb/pageids.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/parts/room.h"

namespace kapenb {

namespace {

// 2^32 - 1, the upper bound of the multi-line edit's byte count, so a size is refused as too large
// only above what 32 bits can hold.
constexpr unsigned long kLargest = 4294967295ul;

// A page of number fields and, where it has them, style boxes written at
// once.
class NumbersPage : public PageDialog {
public:
  NumbersPage(CommonNotebook& notebook, const PageEntry& entry) : PageDialog(notebook, entry) {}

  // Builds the field set in place once the page exists, because NumberFields is given this page. A
  // second call would destroy the first set and put the new one in its place, so all the fields of
  // a page belong in one call.
  void addNumbers(std::vector<NumberField> fields) { numbers_.emplace(*this, notebook_, std::move(fields)); }
  BitBoxes& addWindowStyles(std::vector<BitBox> boxes) {
    PWindow* p = part();
    ormel::Environment* ev = env();
    styles_.emplace(*this, std::move(boxes), [p, ev] { return p->_get_ul_Styles(ev); }, [p, ev](unsigned long v) {
      p->setStyles(ev, v, p->_get_ul_ExtStyles(ev));
      p->makeObjectDirty(ev);
    });
    return *styles_;
  }

  // The page's first field takes the focus as the page first shows.
  void startOnInitialField() { focusInitialControl(); }
  void pageSelected() override { focusInitialControlOnFirstShow(); }

  // Before addNumbers has run there is nothing to check and the answer is true; after that the
  // field set decides.
  bool apply() override { return !numbers_ || numbers_->apply(); }
  void undo() override {
    if (numbers_) numbers_->undo();
    if (styles_) styles_->undo();
  }

  PWindow* editedPart() const { return part(); }
  ormel::Environment* environment() const { return env(); }
  // Null until addNumbers has finished, since the optional is still empty while the set is being
  // built. The scroll bar's cross-check goes through this pointer without a test, so it may run
  // only on a finished set.
  NumberFields* numbers() { return numbers_ ? &*numbers_ : nullptr; }

private:
  std::optional<NumberFields> numbers_;
  std::optional<BitBoxes> styles_;
};

// The scroll bar page: range and visible items (no more than the range
// typed on the page), and the tab stop and group boxes, stored with the
// numbers as the part's complete style words: the bar's orientation, tab
// stop and group.
class ScrollBarPage : public NumbersPage {
public:
  static constexpr unsigned long kRange = nbid::scrollBar::kRangeField, kVisible = nbid::scrollBar::kVisibleItemsField,
                                 kTabStop = nbid::scrollBar::kTabStop, kGroup = nbid::scrollBar::kGroup;

  // Sets up the numbers, then works out the orientation part of the style word once and notes the
  // opening state of the two boxes for undo. The orientation comes from the control type's default
  // styles, not from the word stored in the part.
  ScrollBarPage(CommonNotebook& notebook, const PageEntry& entry, KAPESScrollBar* bar) : NumbersPage(notebook, entry) {
    ormel::Environment* ev = environment();
    // Both numbers run from 1 to 32767. The visible count is also compared with the range as
    // typed, not as stored: with a stored range of 100, typing range 200 and visible items 150
    // passes, while range 100 with 120 is refused. When valueOf yields no range, the visible count
    // is refused too.
    addNumbers(
        {{kRange, 5, 1, 32767, nbtext::kRangeMustWholeNumber2, [bar, ev] { return bar->_get_ul_Range(ev); },
          [bar, ev](unsigned long v) { bar->_set_ul_Range(ev, v); }},
         {kVisible, 5, 1, 32767, nbtext::kVisibleItemsMustWhole, [bar, ev] { return bar->_get_ul_VisibleItems(ev); },
          [bar, ev](unsigned long v) { bar->_set_ul_VisibleItems(ev, v); },
          [this](unsigned long visible) {
            unsigned long range = 0;
            return numbers()->valueOf(kRange, range) && visible <= range;
          }}});
    OmnuiControls::defaultStyles(bar->queryControlType(ev), orientation_, orientationExt_);
    // The defaults may carry the two bits that the boxes decide. They are cleared here because
    // storeStyles only adds bits, and a default tab stop could otherwise not be unchecked.
    orientation_ &= ~(partstyle::kTabStop | partstyle::kGroup);
    const unsigned long styles = bar->_get_ul_Styles(ev);
    startTab_ = (styles & partstyle::kTabStop) != 0;
    startGroup_ = (styles & partstyle::kGroup) != 0;
    showBoxes(startTab_, startGroup_);
  }

  bool apply() override {
    // The numbers go first: when one is refused, the style words stay as they are.
    if (!NumbersPage::apply()) return false;
    storeStyles(checked(kTabStop), checked(kGroup), true);
    return true;
  }

  void undo() override {
    NumbersPage::undo();
    // The boxes are compared with their opening state before anything is written, so an undo with
    // both boxes unchanged leaves the style words alone.
    if (checked(kTabStop) != startTab_ || checked(kGroup) != startGroup_) {
      showBoxes(startTab_, startGroup_);
      // Putting the opening styles back is no change of the part.
      storeStyles(startTab_, startGroup_, false);
    }
  }

  // Any notice: the two boxes show the part's styles, the typed numbers stay.
  void attributeChanged(const std::string&) override {
    // startTab_ and startGroup_ are not moved here, so undo still goes back to the state at
    // opening and not to the one now shown.
    const unsigned long styles = editedPart()->_get_ul_Styles(environment());
    showBoxes((styles & partstyle::kTabStop) != 0, (styles & partstyle::kGroup) != 0);
  }

private:
  bool checked(unsigned long id) const {
    auto* box = dynamic_cast<ICheckBox*>(control(id));
    return box && box->isSelected();
  }
  void showBoxes(bool tab, bool group) const {
    if (auto* box = dynamic_cast<ICheckBox*>(control(kTabStop))) box->select(tab);
    if (auto* box = dynamic_cast<ICheckBox*>(control(kGroup))) box->select(group);
  }
  // Replaces the whole style word instead of merging into the stored one, so bits other than the
  // default orientation, tab stop and group do not survive. With tab stop checked and group not,
  // the word is orientation_ with kTabStop added.
  void storeStyles(bool tab, bool group, bool markChanged) const {
    const unsigned long styles =
        orientation_ | (tab ? partstyle::kTabStop : 0ul) | (group ? partstyle::kGroup : 0ul);
    editedPart()->setStyles(environment(), styles, orientationExt_);
    if (markChanged) editedPart()->makeObjectDirty(environment());
  }

  unsigned long orientation_ = 0, orientationExt_ = 0;
  bool startTab_ = false, startGroup_ = false;
};

// The graph page: the two axis labels, stored when the page is left.
class GraphPage : public PageDialog {
public:
  static constexpr unsigned long kXLabel = nbid::graphAxes::kXAxisLabelField,
                                 kYLabel = nbid::graphAxes::kYAxisLabelField;

  // Keeps the labels as they stand at opening for undo. The handlers are attached last, when the
  // fields already show those labels; a focus loss handled earlier would let apply compare empty
  // fields with the part.
  GraphPage(CommonNotebook& notebook, const PageEntry& entry, KAPESGraph* graph)
      : PageDialog(notebook, entry), graph_(graph) {
    startX_ = label(graph_->_get_s_XAxisLabel(env()));
    startY_ = label(graph_->_get_s_YAxisLabel(env()));
    for (unsigned long id : {kXLabel, kYLabel})
      if (auto* field = dynamic_cast<IEntryField*>(control(id))) field->setLimit(255);
    show(startX_, startY_);
    // A label is stored when its field is left; a field entered has its
    // whole text selected.
    for (unsigned long id : {kXLabel, kYLabel})
      if (IWindow* field = control(id)) {
        left_.handleEventsFor(field);
        selectOnFocus_.handleEventsFor(field);
      }
  }
  ~GraphPage() override {
    for (unsigned long id : {kXLabel, kYLabel})
      if (IWindow* field = control(id)) {
        // The handlers are members of this page and end with it. They are detached first so that
        // the fields do not keep pointers to destroyed handlers.
        left_.stopHandlingEventsFor(field);
        selectOnFocus_.stopHandlingEventsFor(field);
      }
  }

  // Writes a label only when its text differs from the stored one, so leaving an unchanged field
  // does not touch the part. The result is true even after a failed write: guarded has shown the
  // failure, and the user is not held on the page.
  bool apply() override {
    const std::string x = textOf(kXLabel), y = textOf(kYLabel);
    bool changed = false;
    guarded([&] {
      if (x != label(graph_->_get_s_XAxisLabel(env()))) {
        changed = true;
        graph_->_set_s_XAxisLabel(env(), x.c_str());
        // Checked after each setter, so a failure on the first label leaves the second one
        // unwritten.
        CommonNotebook::checkPartModel(env());
      }
      if (y != label(graph_->_get_s_YAxisLabel(env()))) {
        changed = true;
        graph_->_set_s_YAxisLabel(env(), y.c_str());
        CommonNotebook::checkPartModel(env());
      }
      if (changed) graph_->makeObjectDirty(env());
    });
    // Called once for both labels and outside the guard. As changed is set before a setter is
    // called, this also runs when the write itself failed.
    if (changed) graph_->setNonOmnuiAttributes(env());
    return true;
  }

  void undo() override {
    show(startX_, startY_);
    // When the part already holds the opening labels, putting back the fields was enough. This is
    // the case when a text was typed but not yet stored.
    if (label(graph_->_get_s_XAxisLabel(env())) == startX_ && label(graph_->_get_s_YAxisLabel(env())) == startY_)
      return;
    guarded([&] {
      graph_->_set_s_XAxisLabel(env(), startX_.c_str());
      CommonNotebook::checkPartModel(env());
      graph_->_set_s_YAxisLabel(env(), startY_.c_str());
      CommonNotebook::checkPartModel(env());
    });
    // Follows the guard, so it runs after a failed write as well. Undo does not mark the part
    // changed.
    graph_->setNonOmnuiAttributes(env());
  }

private:
  // A part-model failure of a label write is shown on the page; what was
  // stored before it stays.
  void guarded(const std::function<void()>& writes) {
    // An exception left in the environment by an earlier call is freed first. checkPartModel looks
    // at the same environment after a write and would otherwise take the old failure for a new
    // one.
    if (env()->_major != ormel::NO_EXCEPTION) ormel::ormelExceptionFree(env());
    try {
      writes();
    } catch (const MgrException& e) {
      notebook_.showPageMgrException(e);
    }
  }
  // Null and empty count as the same label, so an empty field over a null label is no change.
  static std::string label(const char* s) { return s ? s : ""; }
  std::string textOf(unsigned long id) const {
    IWindow* w = control(id);
    return w ? std::string(w->text()) : std::string();
  }
  void show(const std::string& x, const std::string& y) const {
    if (IWindow* w = control(kXLabel)) w->setText(IString(x.c_str()));
    if (IWindow* w = control(kYLabel)) w->setText(IString(y.c_str()));
  }

  KAPESGraph* graph_;
  std::string startX_, startY_;
  // The id of the field that was left is ignored, because apply looks at both labels anyway.
  FocusForwarder left_{[this](unsigned long) { apply(); }};
  SelectOnFocus selectOnFocus_;
};

// The multi-line edit's horizontal scroll bar, ours.
constexpr unsigned long kMleHorizontalScroll = 0x0004;

// The multi-line edit's page: the styles of its table and the horizontal
// scroll bar, unavailable (and cleared) while word wrap is checked, and the
// largest number of bytes the control takes.
class MultiLineEditPage : public StylesPageDialog {
public:
  static constexpr unsigned long kWordWrap = nbid::multiLineEdit::kWordWrap,
                                 kHorizontalScroll = nbid::multiLineEdit::kHorizontalScrollBar;

  // env() can be used while numbers_ is built because the base class is complete by then. The size
  // runs from 0 to kLargest. The null stands where the scroll bar page passes its cross-check, as
  // this number depends on no other field.
  MultiLineEditPage(CommonNotebook& notebook, const PageEntry& entry, KAPESMultiLineEdit* mle)
      : StylesPageDialog(notebook, entry),
        numbers_(*this, notebook,
                 {{nbid::multiLineEdit::kMaximumSizeBytesField, 10, 0, kLargest, nbtext::kMaximumSizeMustWhole,
                   [mle, ev = env()] { return mle->_get_ul_MaxBytes(ev); },
                   [mle, ev = env()](unsigned long v) { mle->_set_ul_MaxBytes(ev, v); }, nullptr, false,
                   true}}) {
    // Both boxes are added before the dependency is worked out, because that step reads one of
    // them and may clear the other.
    addStyleCheckBox(kHorizontalScroll, kMleHorizontalScroll, 0);
    addStyleCheckBox(kWordWrap, partstyle::kMleWordWrap, 0);
    updateStyleDependency();
  }

  void applyStyles() override {
    // Must come before the store: in the other order a scroll bar bit that word wrap has just
    // ruled out would still be written.
    updateStyleDependency();
    StylesPageDialog::applyStyles();
  }
  // Handles the size alone; the style boxes go through applyStyles.
  bool apply() override { return numbers_.apply(); }
  void undo() override {
    StylesPageDialog::undo();
    numbers_.undo();
    // Runs last, when the boxes are back in place, so that it stores the opening styles and makes
    // the scroll bar box fit the restored word wrap.
    applyStyles();
  }

private:
  // Checking word wrap clears the scroll bar box as well as disabling it, so no bit stays set
  // behind a disabled box. Unchecking it makes the box available again but leaves it unchecked:
  // the earlier choice is not remembered.
  void updateStyleDependency() {
    if (isSelected(kWordWrap)) {
      enableControl(kHorizontalScroll, false);
      setSelected(kHorizontalScroll, false);
    } else {
      enableControl(kHorizontalScroll, true);
    }
  }

  NumberFields numbers_;
};

}  // namespace

// The id is matched first, then the part's type by dynamic_cast. A known id with a part of another
// type, or with no part, ends at the null return. The caller owns the page; the part is only
// borrowed.
std::unique_ptr<PageDialog> makeRangePage(CommonNotebook& notebook, const PageEntry& entry) {
  PWindow* part = notebook.editedControl();
  ormel::Environment* ev = notebook.env();
  switch (entry.dialogId) {
    case nbid::progressBar::kPage:  // progress bar
      if (auto* bar = dynamic_cast<KAPESProgressBar*>(part)) {
        auto page = std::make_unique<NumbersPage>(notebook, entry);
        // Range and step size are checked separately, both from 1 to 65535, with no cross-check
        // between them.
        page->addNumbers({{nbid::progressBar::kRangeField, 5, 1, 65535, nbtext::kRangeMustWholeNumber,
                           [bar, ev] { return bar->_get_ul_ProgressRange(ev); },
                           [bar, ev](unsigned long v) { bar->_set_ul_ProgressRange(ev, v); }},
                          {nbid::progressBar::kStepSizeField, 5, 1, 65535, nbtext::kStepSizeMustWhole,
                           [bar, ev] { return bar->_get_ul_StepSize(ev); },
                           [bar, ev](unsigned long v) { bar->_set_ul_StepSize(ev, v); }}});
        // Comes after addNumbers, so the fields are set up before one takes the focus. The timer
        // page leaves the focus to pageSelected.
        page->startOnInitialField();
        return page;
      }
      break;
    case nbid::scrollBar::kPage:  // scroll bars
      if (auto* bar = dynamic_cast<KAPESScrollBar*>(part)) return std::make_unique<ScrollBarPage>(notebook, entry, bar);
      break;
    case nbid::timer::kPage:  // timer
      if (auto* timer = dynamic_cast<KAPESTimer*>(part)) {
        // The smallest pair accepted is interval 100 with multiplier 1; an interval of 99 is
        // refused.
        auto page = std::make_unique<NumbersPage>(notebook, entry);
        // The run time's timer takes an interval and a multiplier up to 65535.
        page->addNumbers({{nbid::timer::kIntervalField, 10, 100, 65535, nbtext::kIntervalMustWholeNumber,
                           [timer, ev] { return timer->_get_ul_Interval(ev); },
                           [timer, ev](unsigned long v) { timer->_set_ul_Interval(ev, v); }},
                          {nbid::timer::kMultiplierField, 10, 1, 65535, nbtext::kMultiplierMustWholeNumber,
                           [timer, ev] { return timer->_get_ul_Multiplier(ev); },
                           [timer, ev](unsigned long v) { timer->_set_ul_Multiplier(ev, v); }}});
        return page;
      }
      break;
    case nbid::multiLineEdit::kPage:  // multi-line edit
      if (auto* mle = dynamic_cast<KAPESMultiLineEdit*>(part)) return std::make_unique<MultiLineEditPage>(notebook, entry, mle);
      break;
    case nbid::graphAxes::kPage:  // graph
      if (auto* graph = dynamic_cast<KAPESGraph*>(part)) return std::make_unique<GraphPage>(notebook, entry, graph);
      break;
    default: break;
  }
  return nullptr;
}

}  // namespace kapenb
