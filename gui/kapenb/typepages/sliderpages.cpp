/*
 * Edits a slider's styles, scale and tick texts on three pages, with a dialog for a single tick.
 * Tick texts take three forms: the stored string of blank-separated pairs numbered from 0, the
 * same string numbered from 1 for display, and list items such as "5 - High". The list control is
 * the working copy, and a store builds the string again from its items. New tick texts, or a new
 * number or spacing of increments, recreate the live slider if there is one. The pages borrow the
 * slider, which must outlive them.
 */
#include "gui/kapenb/typepages/sliderpages.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <utility>

#include "gui/kapenb/common/pagecontrols.h"
#include "gui/kapenb/pageids.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/parts/room.h"

namespace kapenb {

namespace {

// Stands in for a blank inside a tick text, because blanks separate the numbers and texts in the
// stored string. tickItem turns it back into a blank for the user.
constexpr char kBlankMark = 0x1F;
constexpr unsigned long kAddTitle = nbtext::kAddTickText, kChangeTitle = nbtext::kChangeTickText;
constexpr unsigned long kTickNumberInvalid = nbtext::kTickNumberMust1, kTickTextInvalid = nbtext::kTypeTickTextOne,
                        kTickBeyondIncrements = nbtext::kTickTextStandsBeyond;
constexpr unsigned long kSpacingInvalid = nbtext::kIncrementSpacingMustWhole,
                        kIncrementsInvalid = nbtext::kNumberIncrementsMustLeast,
                        kBoundInvalid = nbtext::kMaximumMustAboveMinimum;

unsigned long unsignedOf(const std::string& text) { return std::strtoul(text.c_str(), nullptr, 10); }
// Reads the number at the start and ignores what follows, so "12 - Mid" gives 12; a text without
// one gives 0. The sorting of list items rests on this, as their number stands first.
long signedOf(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

std::string replaced(std::string text, char from, char to) {
  std::replace(text.begin(), text.end(), from, to);
  return text;
}

// All digits, or a minus sign followed by digits.
bool isSignedDigits(const std::string& text) {
  // A lone minus sign fails, because from is then 1 and the text is no longer than that; an empty
  // text fails in the same way with from at 0. A plus sign or a blank is caught by the digit
  // search.
  const std::size_t from = !text.empty() && text[0] == '-' ? 1 : 0;
  return text.size() > from && text.find_first_not_of("0123456789", from) == std::string::npos;
}

std::string textOf(const PageDialog& page, unsigned long id) {
  IWindow* w = page.control(id);
  return w ? std::string(w->text()) : std::string();
}

// The style words a slider's boxes edit; a change of orientation turns the
// part's width and height.
BitBoxes::Read sliderStyles(KAPESSlider* slider, ormel::Environment* ev) {
  // The function returned keeps both pointers and reads the slider afresh on each call, so it must
  // not be used once either is gone.
  return [slider, ev] { return slider->_get_ul_Styles(ev); };
}
// The extended styles are read at the moment of the write and passed on unchanged, so a box alters
// the first style word alone.
BitBoxes::Write storeSliderStyles(CommonNotebook& notebook, KAPESSlider* slider) {
  return guardedWrite(notebook, slider, [slider, ev = notebook.env()](unsigned long v) {
    slider->setSliderStyles(ev, v, slider->_get_ul_ExtStyles(ev));
  });
}

// Mask over both direction bits. The two direction buttons share it, since choosing one must take
// the other's bit out of the word.
constexpr unsigned long kOrientation = partstyle::kSliderHorizontal | partstyle::kSliderVertical;
// The scale's side: the first (neither bit), the second 0x0400, both 0x0800;
// both bits: no scale.
constexpr unsigned long kScaleSide = 0x0C00;

// Has no apply of its own: reading, storing and undoing the bits is left to BitBoxes.
class SliderStylesPage : public PageDialog {
public:
  SliderStylesPage(CommonNotebook& notebook, const PageEntry& entry, KAPESSlider* slider)
      : PageDialog(notebook, entry),
        boxes_(*this,
               {{nbid::sliderStyles::kTabStop, partstyle::kTabStop},
                {nbid::sliderStyles::kGroup, partstyle::kGroup},
                {nbid::sliderStyles::kSnapIncrement, 0x0040},
                {nbid::sliderStyles::kReadOnly, 0x0080},
                {nbid::sliderStyles::kHorizontal, partstyle::kSliderHorizontal, false, kOrientation},
                {nbid::sliderStyles::kVertical, partstyle::kSliderVertical, false, kOrientation},
                {nbid::sliderStyles::kHomeOtherEnd, 0x0004},
                {nbid::sliderStyles::kRibbonStrip, 0x0020},
                {nbid::sliderStyles::kButtonsStart, 0x0008},
                {nbid::sliderStyles::kButtonsEnd, 0x0010},
                {nbid::sliderStyles::kArmCentredScale, 0x0100},
                {nbid::sliderStyles::kDrawnApplication, 0x0200}},
               sliderStyles(slider, notebook.env()), storeSliderStyles(notebook, slider)) {}

  void undo() override { boxes_.undo(); }
  void attributeChanged(const std::string&) override { boxes_.reload(); }

private:
  BitBoxes boxes_;
};

// The scale page: where the scale stands and which marks it shows, stored
// at once, and the four numbers, checked and stored on apply.
class SliderScalePage : public PageDialog {
public:
  static constexpr unsigned long kIncrements = nbid::sliderScale::kNumberIncrementsField,
                                 kSpacing = nbid::sliderScale::kIncrementSpacingField,
                                 kMaximum = nbid::sliderScale::kMaximumField,
                                 kMinimum = nbid::sliderScale::kMinimumField;

  // The four side buttons share the mask kScaleSide and treat its two bits as one value, while the
  // marks are single bits. A style word of 0x1800 gives 0x0800 under the mask, so the scale is on
  // both sides, and 0x1000 is set, so tick marks are shown.
  SliderScalePage(CommonNotebook& notebook, const PageEntry& entry, KAPESSlider* slider)
      : PageDialog(notebook, entry),
        slider_(slider),
        boxes_(*this,
               {{nbid::sliderScale::kNoScale, kScaleSide, false, kScaleSide},
                {nbid::sliderScale::kScaleFirstSide, 0x0000, false, kScaleSide},
                {nbid::sliderScale::kScaleSecondSide, 0x0400, false, kScaleSide},
                {nbid::sliderScale::kScaleBothSides, 0x0800, false, kScaleSide},
                {nbid::sliderScale::kTickMarks, 0x1000},
                {nbid::sliderScale::kIncrementNumbers, 0x2000}},
               sliderStyles(slider, notebook.env()), storeSliderStyles(notebook, slider)) {
    // Must list the values in the order of kFields, since both are read with the same index.
    saved_ = {std::to_string(slider_->_get_ul_NumOfIncrements(env())),
              std::to_string(slider_->_get_ul_IncrementSpacing(env())), std::to_string(slider_->_get_l_Max(env())),
              std::to_string(slider_->_get_l_Min(env()))};
    for (std::size_t i = 0; i < kFields.size(); ++i)
      if (IWindow* w = control(kFields[i])) {
        w->setText(IString(saved_[i].c_str()));
        selectOnFocus_.handleEventsFor(w);
      }
  }
  ~SliderScalePage() override {
    for (unsigned long id : kFields)
      if (IWindow* w = control(id)) selectOnFocus_.stopHandlingEventsFor(w);
  }
  // The scale's boxes show the part's styles again; typed numbers stay.
  void attributeChanged(const std::string&) override { boxes_.reload(); }

  // Each store runs under the notebook's guard: a failure is shown and the
  // next field is taken.
  bool apply() override {
    // The fields are taken one after another, and a changed value is stored as soon as it passes.
    // A refusal further down therefore leaves the earlier fields already stored.
    unsigned long spacing = 0;
    if (!parseDigits(textOf(*this, kSpacing), 4294967295ul, spacing)) {
      refuseField(notebook_, control(kSpacing), kSpacingInvalid);
      return false;
    }
    // The comparison spares an unchanged spacing the write and the rebuild of the live slider.
    if (spacing != slider_->_get_ul_IncrementSpacing(env()))
      store([&] { slider_->_set_ul_IncrementSpacing(env(), spacing); }, true);
    unsigned long increments = 0;
    // The tick texts limit this number as well, so a value can be refused although it is a proper
    // number of 2 or more.
    if (!incrementsValid(textOf(*this, kIncrements), increments)) {
      refuseField(notebook_, control(kIncrements), kIncrementsInvalid);
      return false;
    }
    if (increments != slider_->_get_ul_NumOfIncrements(env()))
      store([&] { slider_->_set_ul_NumOfIncrements(env(), increments); }, true);
    const std::string maximum = textOf(*this, kMaximum), minimum = textOf(*this, kMinimum);
    // The two bounds are compared here as typed, and the maximum field takes the refusal: 100 over
    // a minimum of 100 fails, 101 passes. A number too long for a long is clamped by strtol to its
    // largest value and so fails the limit of 65535.
    if (!isSignedDigits(maximum) || signedOf(maximum) > 65535 || signedOf(maximum) <= signedOf(minimum)) {
      refuseField(notebook_, control(kMaximum), kBoundInvalid);
      return false;
    }
    // Unlike the increments, a changed bound is stored without recreating the live slider.
    if (signedOf(maximum) != slider_->_get_l_Max(env())) store([&] { slider_->_set_l_Max(env(), signedOf(maximum)); });
    // The order of the bounds was settled above. What remains is the form of the text and the
    // lower limit of -32767.
    if (!isSignedDigits(minimum) || signedOf(minimum) < -32767) {
      refuseField(notebook_, control(kMinimum), kBoundInvalid);
      return false;
    }
    if (signedOf(minimum) != slider_->_get_l_Min(env())) store([&] { slider_->_set_l_Min(env(), signedOf(minimum)); });
    return true;
  }

  // The texts put back are stored without marking the part changed; a
  // scale put back rebuilds the live slider and marks it.
  void undo() override {
    boxes_.undo();
    bool scaleBack = false;
    for (std::size_t i = 0; i < kFields.size(); ++i) {
      IWindow* w = control(kFields[i]);
      // A field that still shows its opening text is neither set nor written.
      if (!w || std::string(w->text()) == saved_[i]) continue;
      w->setText(IString(saved_[i].c_str()));
      const std::string& back = saved_[i];
      notebook_.writeAttribute(nullptr, [&] {
        switch (kFields[i]) {
          case kIncrements: slider_->_set_ul_NumOfIncrements(env(), unsignedOf(back)); break;
          case kSpacing: slider_->_set_ul_IncrementSpacing(env(), unsignedOf(back)); break;
          case kMaximum: slider_->_set_l_Max(env(), signedOf(back)); break;
          default: slider_->_set_l_Min(env(), signedOf(back)); break;
        }
      });
      // Collected over the loop, so that increments and spacing put back together cause one
      // rebuild and not two.
      scaleBack = scaleBack || kFields[i] == kIncrements || kFields[i] == kSpacing;
    }
    if (scaleBack) store([] {}, true);
  }

private:
  // saved_ follows this order, and in undo the default case stands for the minimum.
  static constexpr std::array<unsigned long, 4> kFields = {kIncrements, kSpacing, kMaximum, kMinimum};

  // At least 2, and room for every tick text: no more texts than
  // increments, and the last tick number within them.
  bool incrementsValid(const std::string& text, unsigned long& n) const {
    if (!parseDigits(text, 4294967295ul, n) || n < 2) return false;
    // Stored tick numbers count from 0 and are raised by one for the test. "0 Low 4 High" becomes
    // "1 Low 5 High", which is two pairs with list[2] as 5: 5 increments pass, 4 are refused. The
    // last pair is taken for the highest number, which holds as long as the string is stored in
    // sorted order.
    const char* stored = slider_->_get_s_TickText(env());
    const std::vector<std::string> list = blankWords(tickTextsForDisplay(stored ? stored : ""));
    const std::size_t pairs = list.size() / 2;
    if (pairs > n) return false;
    return pairs == 0 || n >= unsignedOf(list[2 * pairs - 2]);
  }

  // One store step under the notebook's guard, the part marked changed when
  // it went through; a new scale rebuilds the live slider to show it.
  void store(const std::function<void()>& set, bool rebuild = false) {
    // The rebuild comes after the set, under the same guard, and is left out when the slider has
    // no live window. undo passes an empty set to get the rebuild and the mark alone.
    notebook_.writeAttribute(slider_, [&] {
      set();
      if (rebuild && slider_->isIWindowInstantiated(env())) slider_->destroyThenRecreateIWindow(env(), false);
    });
  }

  KAPESSlider* slider_;
  BitBoxes boxes_;
  std::vector<std::string> saved_;
  SelectOnFocus selectOnFocus_;
};

// The tick texts page: the list sorted by tick number, each change stored
// at once; apply refuses a tick beyond the number of increments.
class TickTextsPage : public PageDialog, public PageListOwner {
public:
  static constexpr unsigned long kList = nbid::sliderTickTexts::kTickTextsList,
                                 kAdd = nbid::sliderTickTexts::kAddButton, kEdit = nbid::sliderTickTexts::kChangeButton,
                                 kDelete = nbid::sliderTickTexts::kDeleteButton;

  TickTextsPage(CommonNotebook& notebook, const PageEntry& entry, KAPESSlider* slider)
      : PageDialog(notebook, entry), slider_(slider) {
    // A failure of the part model is shown and the page starts empty.
    notebook_.guardedStep([this] {
      const char* stored = slider_->_get_s_TickText(env());
      CommonNotebook::checkPartModel(env());
      // Assigned after the check, so a failed read leaves it empty.
      startStored_ = stored ? stored : "";
    });
    startList_ = tickTextsForDisplay(startStored_);
    fillTickList(startList_);
    for (unsigned long id : {kAdd, kEdit, kDelete})
      if (IWindow* w = control(id)) commands_.handleEventsFor(w);
    if (IWindow* l = control(kList)) selections_.handleEventsFor(l);
    listKeys_.attach(list());
    // Brings Change and Delete in line with the selection before the user can press them.
    updateTickButtons();
    // Without tick texts the user starts on Add, the page's default
    // button, else on the list.
    if (IWindow* first = control(startList_.empty() ? kAdd : kList)) first->setFocus();
    if (startList_.empty())
      if (IFrameWindow* page = dialogFrame()) page->setDefaultButton(control(kAdd));
  }

  ~TickTextsPage() override {
    // The handlers are members and end with the page, so they are detached while the controls can
    // still be reached.
    for (unsigned long id : {kAdd, kEdit, kDelete})
      if (IWindow* w = control(id)) commands_.stopHandlingEventsFor(w);
    if (IWindow* l = control(kList)) selections_.stopHandlingEventsFor(l);
    listKeys_.detach();
  }

  // The list's keys: the list stays sorted, so nothing moves.
  void moveItem(unsigned long, unsigned long) override {}
  // The keys take the same paths as the buttons, so a change made by key is stored and the focus
  // set in the same way.
  void deleteItem() override { remove(); }
  void insertItem(bool) override { edit(false); }
  // A pasted text opens the dialog for a new tick with it as the number.
  void insertText(bool, const IString& text) override { edit(false, std::string(text)); }
  void openItem() override { edit(true); }

  bool apply() override {
    unsigned long increments = 0;
    notebook_.guardedStep([&] {
      increments = slider_->_get_ul_NumOfIncrements(env());
      CommonNotebook::checkPartModel(env());
    });
    const std::vector<std::string> list = blankWords(currentList());
    // Numbers in the list count from 1, so with 10 increments tick 10 passes and tick 11 is
    // refused. The step of two walks over number and text pairs, and a last word without a partner
    // is ignored.
    for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
      if (static_cast<unsigned long>(signedOf(list[i])) > increments) {
        notebook_.showPageMessage(kTickBeyondIncrements);
        return false;
      }
    }
    return true;
  }

  void undo() override {
    // Both sides are in display form. currentList writes the same pattern of number, blank, text,
    // blank as tickTextsForDisplay, so an untouched list that was stored in sorted order compares
    // equal and nothing is written.
    if (currentList() != startList_)
      notebook_.writeAttribute(slider_, [this] {
        // The string goes back exactly as it was read, not converted again from the display form.
        slider_->setTickText(env(), startStored_.c_str(), 1);
        rebuild();
      });
    fillTickList(startList_);
    updateTickButtons();
  }

private:
  IBaseListControl* list() const { return dynamic_cast<IBaseListControl*>(control(kList)); }

  std::vector<std::string> items() const {
    std::vector<std::string> out;
    if (IBaseListControl* l = list())
      for (unsigned long i = 0; i < l->count(); ++i) out.emplace_back(l->itemText(i));
    return out;
  }
  // Built from the control on each call, so it also holds edits that have not been stored yet.
  std::string currentList() const { return tickTextsFromItems(items()); }

  // Sorted by tick number; a new item goes before items of its number.
  void fillTickList(const std::string& display) const {
    // A pair goes in before the first item whose number is not lower: with 2, 5 and 9 in the list,
    // another 5 lands at index 1. Refilling loses the selection, so a caller that needs one must
    // select again.
    IBaseListControl* l = list();
    if (!l) return;
    l->removeAll();
    const std::vector<std::string> w = blankWords(display);
    for (std::size_t i = 0; i + 1 < w.size(); i += 2) {
      const long number = signedOf(w[i]);
      unsigned long at = 0;
      while (at < l->count() && signedOf(std::string(l->itemText(at))) < number) ++at;
      l->add(at, IString(tickItem(w[i], w[i + 1]).c_str()));
    }
  }

  void updateTickButtons() const {
    // A missing list counts as having no selection.
    const bool any = list() && list()->selection() != IBaseListControl::notFound;
    for (unsigned long id : {kEdit, kDelete})
      if (IWindow* w = control(id)) w->enable(any);
  }

  // A failure of the part model is shown; the list keeps what the user sees.
  void store() const {
    notebook_.writeAttribute(slider_, [this] {
      // Takes the texts from the control, so the list must be changed before store is called. The
      // numbers go back to counting from 0 here.
      slider_->setTickText(env(), tickTextsForStorage(currentList()).c_str(), 1);
      rebuild();
    });
  }
  // The live slider shows the new tick texts after a rebuild.
  void rebuild() const {
    if (slider_->isIWindowInstantiated(env())) slider_->destroyThenRecreateIWindow(env(), false);
  }

  void select(unsigned long index) const {
    // An index past the end is ignored.
    if (IBaseListControl* l = list(); l && index < l->count()) l->select(index);
  }

  // Adds a tick (the dialog's number `numberText`) or changes the selected
  // one through the dialog; the list is sorted again and stored on OK.
  void edit(bool change, const std::string& numberText = std::string()) {
    IBaseListControl* l = list();
    if (!l) return;
    const unsigned long selected = l->selection();
    // A change needs a selected item. Without one the dialog does not open, and the buttons are
    // brought in line with the list.
    if (change && selected == IBaseListControl::notFound) return updateTickButtons();
    std::string number = numberText, text;
    if (change) splitTickItem(std::string(l->itemText(selected)), number, text);
    // The dialog gets the whole list, including the tick being changed, to look for a number
    // already taken. Blanks in the text are passed as marks, which the dialog turns back for its
    // field.
    TickTextDialog dialog(notebook_, slider_, change ? kChangeTitle : kAddTitle, currentList(),
                          replaced(text, ' ', kBlankMark), number);
    const bool ok = dialog.run() == 1;
    if (ok) {
      // The changed tick is taken out and comes back as a new item, so that a new number moves it
      // to its sorted place.
      if (change) l->remove(selected);
      l->addAsLast(IString(tickItem(dialog.number(), dialog.text()).c_str()));
      // The argument is a string built before fillTickList empties the control, so no item is
      // lost.
      fillTickList(currentList());
      store();
    }
    // A cancelled add leaves the selection as it was; a change selects the
    // place of the changed item either way.
    if (ok || change) select(selected == IBaseListControl::notFound ? 0 : selected);
    updateTickButtons();
    l->setFocus();
  }

  void remove() {
    IBaseListControl* l = list();
    if (l && l->selection() != IBaseListControl::notFound) {
      // Removed from the control first, because store saves what the list then holds.
      l->remove(l->selection());
      store();
    }
    updateTickButtons();
    if (l) l->setFocus();
  }

  void command(unsigned long id) {
    switch (id) {
      case kAdd:
        edit(false);
        // edit leaves the focus on the list; after the Add button it returns to the button, ready
        // for the next tick.
        if (IWindow* add = control(kAdd)) add->setFocus();
        break;
      case kEdit: edit(true); break;
      case kDelete: remove(); break;
      default: break;
    }
  }

  KAPESSlider* slider_;
  // The opening tick texts in two forms: the raw string for undo to write back, and the display
  // form to compare with and to refill the list from.
  std::string startStored_, startList_;
  PageEventHandler listKeys_{*this};
  ICommandFunctionHandler commands_{[this](unsigned long id) { command(id); }};
  // Another control's event is answered with false and leaves the buttons alone.
  SelectFunctionHandler selections_{[this](unsigned long id) {
    if (id != kList) return false;
    updateTickButtons();
    return true;
  }};
};

}  // namespace

// ---------------------------------------------------------------- conversions

std::string tickTextsForDisplay(const std::string& stored) {
  // Raises the numbers by one: "0 Low 4 High" becomes "1 Low 5 High " with a blank at the end.
  // Texts are copied as they are, with their blank marks, since a real blank would split them. A
  // last word without a partner is dropped.
  const std::vector<std::string> w = blankWords(stored);
  std::string out;
  for (std::size_t i = 0; i + 1 < w.size(); i += 2) out += std::to_string(unsignedOf(w[i]) + 1) + " " + w[i + 1] + " ";
  return out;
}

std::string tickTextsForStorage(const std::string& display) {
  const std::vector<std::string> w = blankWords(display);
  std::string out;
  for (std::size_t i = 0; i + 1 < w.size(); i += 2) {
    // The inverse step, so 5 becomes 4. A number of 0, which a word without digits also gives,
    // stays 0 instead of wrapping to the largest value.
    const unsigned long number = unsignedOf(w[i]);
    out += std::to_string(number > 0 ? number - 1 : 0) + " " + w[i + 1] + " ";
  }
  return out;
}

void splitTickItem(const std::string& item, std::string& number, std::string& text) {
  const std::vector<std::string> w = blankWords(item);
  number = w.empty() ? std::string() : w[0];
  // The first dash is the separator and the text starts two characters after it: in "12 - a-b" the
  // dash is at 3 and the text from 5 is a-b, so later dashes stay in the text. An item that ends
  // at its dash would put the start past the end, where substr throws; the minimum turns that into
  // an empty text.
  const std::size_t dash = item.find('-');
  text = dash == std::string::npos ? std::string() : item.substr(std::min(item.size(), dash + 2));
}

// Turns list items into the display string: "5 - Very High" gives 5 and the two words joined by
// the blank mark, so that blankWords later sees one number and one text.
std::string tickTextsFromItems(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) {
    std::string number, text;
    splitTickItem(item, number, text);
    out += number + " " + replaced(text, ' ', kBlankMark) + " ";
  }
  return out;
}

// Builds the form that splitTickItem takes apart, so the separator must be the same in both.
std::string tickItem(const std::string& number, const std::string& text) {
  return number + " - " + replaced(text, kBlankMark, ' ');
}

// ---------------------------------------------------------------- tick text dialog

TickTextDialog::TickTextDialog(CommonNotebook& notebook, KAPESSlider* slider, unsigned long titleTextId,
                               std::string displayList, std::string text, std::string number)
    : PageModalDialog(notebook, nbid::tickTextDialog::kPage, titleTextId, {1, 2}),
      slider_(slider),
      list_(std::move(displayList)),
      text_(std::move(text)),
      number_(std::move(number)) {
  if (IWindow* w = control(nbid::tickTextDialog::kTickNumberField)) w->setText(IString(number_.c_str()));
  // The user sees real blanks, while text_ keeps the marks it was given.
  if (IWindow* w = control(nbid::tickTextDialog::kTextField))
    w->setText(IString(replaced(text_, kBlankMark, ' ').c_str()));
  useHelpButton(nbid::tickTextDialog::kHelpButton);
  for (unsigned long id : {17821ul, 17823ul})
    if (IWindow* w = control(id)) selectOnFocus_.handleEventsFor(w);
  // The user starts on the text, its whole text selected.
  if (auto* field = dynamic_cast<IEntryField*>(control(nbid::tickTextDialog::kTextField))) {
    field->selectRange(0, static_cast<unsigned long>(field->text().length()));
    field->setFocus();
  }
}

TickTextDialog::~TickTextDialog() {
  for (unsigned long id : {17821ul, 17823ul})
    if (IWindow* w = control(id)) selectOnFocus_.stopHandlingEventsFor(w);
}

// Makes both checks before it answers, so a bad number and a bad text are both reported. The
// dialog is ended only when both pass.
bool TickTextDialog::ok() {
  IWindow* numberField = control(nbid::tickTextDialog::kTickNumberField);
  IWindow* textField = control(nbid::tickTextDialog::kTextField);
  const std::string number = numberField ? std::string(numberField->text()) : std::string();
  const std::string text = textField ? std::string(textField->text()) : std::string();
  bool numberValid = true;
  // list_ also holds the tick being changed, whose own number would be found there. A number left
  // as it was is therefore not looked up.
  if (signedOf(number) != signedOf(number_)) {
    const std::vector<std::string> w = blankWords(list_);
    for (std::size_t i = 0; i < w.size(); i += 2)
      if (signedOf(w[i]) == signedOf(number)) numberValid = false;  // another tick has it
  }
  // A failure of the part model is shown; the check goes on with the value read.
  ormel::Environment* ev = notebook_.env();
  // An old exception in the environment is freed first, so that the check below reports this read
  // and no earlier call.
  if (ev && ev->_major != ormel::NO_EXCEPTION) ormel::ormelExceptionFree(ev);
  unsigned long increments = 0;
  try {
    increments = slider_->_get_ul_NumOfIncrements(ev);
    CommonNotebook::checkPartModel(ev);
  } catch (const MgrException& e) {
    showMgrException(e);
  }
  // Ticks count from 1 to the number of increments. With increments at 0 no number passes.
  if (signedOf(number) < 1 || static_cast<unsigned long>(signedOf(number)) > increments) numberValid = false;
  // The text must be one word. An empty one would leave its number without a partner in the stored
  // string, and the pairs after it would be read out of step.
  const bool textValid = !text.empty() && text.find(' ') == std::string::npos;
  if (numberValid && textValid) {
    // Both results are set before the dialog ends, because the caller reads them once run has
    // returned 1.
    text_ = text;
    number_ = number;
    end(1);
    return true;
  }
  if (!numberValid) refuse(nbid::tickTextDialog::kTickNumberField, kTickNumberInvalid);
  // The text's box has no Help button.
  if (!textValid) refuse(nbid::tickTextDialog::kTextField, kTickTextInvalid, false);
  return false;
}

// ---------------------------------------------------------------- factory

std::unique_ptr<PageDialog> makeSliderPage(CommonNotebook& notebook, const PageEntry& entry) {
  // A part that is no slider gives null whatever the id; after that the id alone picks the page.
  auto* slider = dynamic_cast<KAPESSlider*>(notebook.editedControl());
  if (!slider) return nullptr;
  switch (entry.dialogId) {
    case nbid::sliderStyles::kPage:
      return std::make_unique<SliderStylesPage>(notebook, entry, slider);
    case nbid::sliderScale::kPage:
      return std::make_unique<SliderScalePage>(notebook, entry, slider);
    case nbid::sliderTickTexts::kPage:
      return std::make_unique<TickTextsPage>(notebook, entry, slider);
    default: return nullptr;
  }
}

}  // namespace kapenb
