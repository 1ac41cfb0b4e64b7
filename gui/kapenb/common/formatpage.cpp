/*
 * Edits how a part formats numbers: the page's controls mirror the part, changed values are
 * written straight back, and a sample value is formatted from what the part then holds. The
 * constructor snapshots the part's values for undo, fills the controls and attaches the event
 * handlers last. A user event then runs one path: the controls are compared with the part and the
 * differences written, enabling is brought up to date, and the sample output is rebuilt. Because
 * the sample reads the part and not the controls, the writing has to come first. While the page
 * fills controls itself, a shared quiet flag keeps the handlers from writing half-filled values
 * back.
 */
#include "gui/kapenb/common/formatpage.h"

#include <vector>

#include "gui/controlkit/fields/editword.h"
#include "gui/controlkit/fields/fieldattrs.h"
#include "gui/controlkit/fields/keyboardhandler.h"
#include "gui/kapenb/common/pagecontrols.h"
#include "gui/kapenb/common/pagehandlers.h"
#include "gui/kapenb/pageids.h"
#include "gui/partmodel/parts/formatwindows.h"

namespace kapenb {

namespace {

using controlkit::EditWord;
using controlkit::FieldAttrs;
using controlkit::TarsinKeyboardHandler;

// Headings and labels.
constexpr unsigned long kKindHeading = nbid::numberFormat::kEditingFieldLabel,
                        kReferenceHeading = nbid::numberFormat::kDatabaseFieldLabel,
                        kCodeLabel = nbid::numberFormat::kEditCodeLabel;
constexpr unsigned long kCurrencyLabel = nbid::numberFormat::kCurrencySymbolLabel,
                        kOutputCurrencyLabel = nbid::numberFormat::kOutputCurrencyLabel,
                        kDecimalLabel = nbid::numberFormat::kDecimalSymbolLabel,
                        kThousandsLabel = nbid::numberFormat::kThousandsSeparatorLabel,
                        kSampleLabel = nbid::numberFormat::kValueLabel,
                        kSampleOutputLabel = nbid::numberFormat::kShownLabel,
                        kSampleBox = nbid::numberFormat::kSampleGroup;
// Fields and choices.
constexpr unsigned long kSampleInput = nbid::numberFormat::kValueField, kSampleOutput = nbid::numberFormat::kShownField,
                        kCurrency = nbid::numberFormat::kCurrencySymbolField,
                        kOutputCurrency = nbid::numberFormat::kOutputCurrencyField,
                        kDecimal = nbid::numberFormat::kDecimalSymbolField,
                        kThousands = nbid::numberFormat::kThousandsSeparatorField,
                        kEditWord = nbid::numberFormat::kEntryField2, kCodes = nbid::numberFormat::kEditCodeCombo,
                        kParms = nbid::numberFormat::kChoiceCombo;
// The radio buttons stand for the part's edit kinds 0, 1 and 2 in this order; selectedKind and
// selectEditKind hold the two directions of that mapping and must agree.
constexpr unsigned long kNoEdit = nbid::numberFormat::kNoEditing, kEditCodeKind = nbid::numberFormat::kEditCode,
                        kEditWordKind = nbid::numberFormat::kEditWord;
// The referenced database field's format.
constexpr unsigned long kDbCode = nbid::numberFormat::kControlValue, kDbParm = nbid::numberFormat::kEntryField,
                        kDbWord = nbid::numberFormat::kEntryField3;
// The list texts have consecutive IDs, so entry i is the first ID plus i. The position of a
// parameter text is also the parameter value stored in the part, so the order of these texts
// matters.
constexpr unsigned long kFirstCodeText = nbtext::kEditCode1, kCodeTexts = 18,
                        kFirstParmText = nbtext::kEditParameterNone, kParmTexts = 3;

// The sample output has these colors while the part is numeric; updateControlStates resets them
// otherwise.
constexpr IColor kSampleText{0, 0, 128};
constexpr IColor kSampleBackground{255, 255, 224};

// A zero character becomes empty text, but a blank stays a one-character text, so the two differ
// in comparisons.
std::string text1(char c) { return c ? std::string(1, c) : std::string(); }
// Takes off outer blanks and keeps inner ones; a text of blanks alone becomes empty. For "  kr "
// the first non-blank is at 2 and the last at 3, so two characters are kept: "kr".
std::string stripped(const std::string& s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The decimal separator of the sample: the user's, a full stop without one.
char sampleSeparator() {
  const char c = controlkit::userDecimalSymbol();
  return c ? c : '.';
}

// The controls are the working copy, the part is the stored state, and the saved members are the
// state undo goes back to. The saved members are set in the constructor alone, so undo returns to
// the values from when the page was built, however often values were stored since.
class FormatPageDialog : public ControlsPage {
public:
  FormatPageDialog(CommonNotebook& notebook, const PageEntry& entry, PFormatTextWindow* part)
      : ControlsPage(notebook, entry), part_(part), withReference_(entry.argument != 0) {
    // The separators are limited to one character because the part holds each as a single char and
    // writeValues passes on just the first.
    for (const auto& [id, limit] : {std::pair{kOutputCurrency, 3ul}, std::pair{kCurrency, 3ul},
                                    std::pair{kDecimal, 1ul}, std::pair{kThousands, 1ul},
                                    std::pair{kEditWord, 255ul}, std::pair{kDbWord, 255ul},
                                    std::pair{kSampleOutput, 255ul}})
      if (auto* field = dynamic_cast<IEntryField*>(control(id))) field->setLimit(limit);
    if (auto* out = dynamic_cast<IEntryField*>(control(kSampleOutput))) out->setReadOnly(true);
    // The edit codes and their parameters are chosen from their lists only.
    for (unsigned long id : {kCodes, kParms})
      if (auto* list = dynamic_cast<IComboBox*>(control(id))) list->setEntryReadOnly(true);
    for (unsigned long id : {kDbParm, kDbWord})
      if (auto* field = dynamic_cast<IEntryField*>(control(id))) field->setReadOnly(true);
    // Without a reference these four are hidden here once; showEditKindControls relies on that and
    // does not show them again.
    if (!withReference_)
      for (unsigned long id : {kReferenceHeading, kDbCode, kDbParm, kDbWord}) showControl(id, false);
    // Kept without outer blanks, the same form in which writeValues stores the typed symbol.
    savedOutputCurrency_ = stripped(stringOf(part_->_get_s_OutputCurrencySym(env())));
    savedCurrency_ = stringOf(part_->_get_s_CurrencySymbol(env()));
    savedDecimal_ = text1(part_->_get_c_DecimalSymbol(env()));
    savedThousands_ = text1(part_->_get_c_ThousandSeparator(env()));
    savedEditWord_ = stringOf(part_->_get_s_EditWord(env()));
    savedEditCode_ = text1(part_->_get_c_EditCode(env()));
    // An unset or blank code is saved as "1", so that showing the saved values looks for a list
    // entry beginning with 1 instead of passing selectCode an empty text.
    if (savedEditCode_.empty() || savedEditCode_ == " ") savedEditCode_ = "1";
    savedParm_ = part_->_get_us_EditCodeParm(env());
    savedEdit_ = part_->_get_us_Edit(env());
    showReferenceFormat();
    {
      // The lists must be filled before showSavedValues and refreshFromPart select in them: with
      // an empty parameter list the range check there would skip the selection.
      const Quiet quiet(quiet_);
      if (auto* codes = listControl(kCodes))
        for (unsigned long i = 0; i < kCodeTexts; ++i) codes->addAsLast(notebook_.text(kFirstCodeText + i));
      if (auto* parms = listControl(kParms))
        for (unsigned long i = 0; i < kParmTexts; ++i) parms->addAsLast(notebook_.text(kFirstParmText + i));
    }
    showSavedValues();
    resetSampleInput();
    refreshFromPart();
    updateSampleOutput();
    // Attached after all filling, so that building the page does not write to the part. From here
    // on, quiet_ has to cover the page's own changes to controls whose events lead to a write.
    attach(selects_, {kCodes, kParms, kNoEdit, kEditCodeKind, kEditWordKind});
    // These fields are stored on a focus event, not at each keystroke, so a half-typed edit word
    // does not reach the part while it is being typed.
    attach(focus_, {kCurrency, kDecimal, kThousands, kEditWord, kSampleInput, kOutputCurrency});
    attach(selectOnFocus_, {kCurrency, kDecimal, kThousands, kEditWord, kDbParm, kSampleInput, kOutputCurrency});
    // The sample input reacts to typing at once. Its event takes the common path through changed,
    // so text still waiting in the other fields is stored along with it.
    attach(edits_, {kSampleInput});
  }

  // The handlers are members that call back into this object, so they are detached before the
  // members are destroyed.
  ~FormatPageDialog() override {
    detachHandlers();
    dropKeyboardHandler();
  }

  // The typed fields are stored when they lose the focus; leaving the page
  // stores what is still typed.
  bool apply() override {
    applyValues();
    return true;
  }

  // The saved values travel through the controls: showSavedValues puts them there without events,
  // and applyValues then writes those that differ from the part. Saved values that are not shown
  // first would not be restored.
  void undo() override {
    showSavedValues();
    applyValues();
    showReferenceFormat();
    updateControlStates();
    updateSampleOutput();
  }

  // Data type, length and decimals are read here but not edited, so they are read again when the
  // page comes to the front; the sample and the enabling depend on them.
  void pageSelected() override {
    refreshFromPart();
    updateSampleOutput();
  }

private:


  // Neither of the first two buttons being on counts as the edit word kind, 2.
  unsigned short selectedKind() const {
    return radioOn(kNoEdit) ? 0 : radioOn(kEditCodeKind) ? 1 : 2;
  }

  void selected(unsigned long id) {
    if (quiet_) return;
    // An edit word kind with no word gets a starting pattern before changed stores the fields, so
    // the part receives the kind and the word in the same pass. A word already typed is kept.
    if (id == kEditWordKind && radioOn(kEditWordKind) && textOf(kEditWord).empty())
      setTextOf(kEditWord, defaultEditWord(part_->_get_us_DataLength(env()), part_->_get_us_DecimalPlaces(env()),
                                           sampleSeparator()));
    changed();
    if (id == kNoEdit || id == kEditCodeKind || id == kEditWordKind) showEditKindControls();
  }

  void changed() {
    if (quiet_) return;
    applyValues();
    updateSampleOutput();
  }

  // Turns the other two buttons off explicitly. Events are silenced because the intermediate
  // states would otherwise be read by selectedKind and stored.
  void selectEditKind(unsigned long kind) {
    const Quiet quiet(quiet_);
    for (const auto& [id, k] : {std::pair{kNoEdit, 0ul}, std::pair{kEditCodeKind, 1ul}, std::pair{kEditWordKind, 2ul}})
      if (auto* r = dynamic_cast<IRadioButton*>(control(id))) r->select(k == kind);
    showEditKindControls();
  }

  // Decides visibility by the selected kind; whether a visible control can be used is up to
  // updateControlStates. Kind 0 hides all format controls, 1 shows the code and its parameter, 2
  // the word with its currency symbol and separators. The output currency belongs to both 1 and 2.
  void showEditKindControls() const {
    const int kind = selectedKind();
    for (unsigned long id : {kCodeLabel, kCodes, kParms}) showControl(id, kind == 1);
    showControl(kEditWord, kind == 2);
    for (unsigned long id : {kOutputCurrencyLabel, kOutputCurrency, kKindHeading}) showControl(id, kind != 0);
    for (unsigned long id : {kCurrencyLabel, kCurrency, kDecimalLabel, kDecimal, kThousandsLabel, kThousands})
      showControl(id, kind == 2);
    // The database field's format only ever shows in entry mode.
    if (kind == 0) {
      for (unsigned long id : {kDbCode, kDbParm, kDbWord, kReferenceHeading}) showControl(id, false);
    } else if (withReference_) {
      for (unsigned long id : {kDbCode, kDbParm}) showControl(id, kind == 1);
      showControl(kDbWord, kind == 2);
      showControl(kReferenceHeading, true);
    } else if (kind == 1) {
      showControl(kDbWord, false);
    } else {
      for (unsigned long id : {kDbCode, kDbParm}) showControl(id, false);
    }
  }

  // Selects the first entry whose text begins with the code, since an entry starts with its code
  // character and goes on with a description. An empty or unknown code selects the first entry.
  void selectCode(const std::string& code) const {
    IBaseListControl* codes = listControl(kCodes);
    if (!codes) return;
    unsigned long at = 0;
    for (unsigned long i = 0; i < codes->count(); ++i)
      if (!code.empty() && std::string(codes->itemText(i)).rfind(code, 0) == 0) {
        at = i;
        break;
      }
    codes->select(at);
  }

  void showSavedValues() {
    const Quiet quiet(quiet_);
    selectEditKind(savedEdit_);
    setTextOf(kOutputCurrency, savedOutputCurrency_);
    setTextOf(kCurrency, savedCurrency_);
    setTextOf(kDecimal, savedDecimal_);
    setTextOf(kThousands, savedThousands_);
    setTextOf(kEditWord, savedEditWord_);
    selectCode(savedEditCode_);
    // A parameter beyond the list leaves the selection as it was.
    if (IBaseListControl* parms = listControl(kParms); parms && savedParm_ < parms->count()) parms->select(savedParm_);
  }

  // Loads the part's present values, not the saved ones, and leaves the saved ones alone. The kind
  // is selected before updateControlStates, which reads the radio buttons to decide what to
  // enable.
  void refreshFromPart() {
    const Quiet quiet(quiet_);
    resetSampleInput();
    showReferenceFormat();
    setTextOf(kOutputCurrency, stringOf(part_->_get_s_OutputCurrencySym(env())));
    setTextOf(kCurrency, stringOf(part_->_get_s_CurrencySymbol(env())));
    setTextOf(kDecimal, text1(part_->_get_c_DecimalSymbol(env())));
    setTextOf(kThousands, text1(part_->_get_c_ThousandSeparator(env())));
    setTextOf(kEditWord, stringOf(part_->_get_s_EditWord(env())));
    selectCode(text1(part_->_get_c_EditCode(env())));
    const unsigned short parm = part_->_get_us_EditCodeParm(env());
    if (IBaseListControl* parms = listControl(kParms); parms && parm < parms->count()) parms->select(parm);
    selectEditKind(part_->_get_us_Edit(env()));
    updateControlStates();
  }

  // Data type 0 is the numeric one; for any other the whole format is disabled and the function
  // ends before the kind matters. For a numeric part the code controls follow the code button, the
  // word controls the word button, and the output currency either of them.
  void updateControlStates() const {
    const bool numeric = part_->_get_us_DataType(env()) == 0;
    for (unsigned long id : {kNoEdit, kEditCodeKind, kEditWordKind}) enableControl(id, numeric);
    if (!numeric) {
      for (unsigned long id : {kCurrency, kDecimal, kThousands, kCodes, kParms, kEditWord, kSampleInput, kCodeLabel,
                               kOutputCurrencyLabel, kOutputCurrency, kCurrencyLabel, kDecimalLabel, kThousandsLabel,
                               kSampleLabel, kSampleOutputLabel, kSampleBox, kKindHeading, kReferenceHeading})
        enableControl(id, false);
      if (IWindow* out = control(kSampleOutput)) {
        out->resetColors();
        out->enable(false);
      }
      return;
    }
    const bool word = radioOn(kEditWordKind), code = radioOn(kEditCodeKind);
    for (unsigned long id : {kOutputCurrency, kOutputCurrencyLabel}) enableControl(id, word || code);
    for (unsigned long id : {kCurrency, kDecimal, kThousands, kCurrencyLabel, kDecimalLabel, kThousandsLabel, kEditWord})
      enableControl(id, word);
    for (unsigned long id : {kCodes, kParms, kCodeLabel}) enableControl(id, code);
    for (unsigned long id : {kSampleInput, kSampleLabel, kSampleOutputLabel, kSampleBox, kKindHeading,
                             kReferenceHeading, kSampleOutput})
      enableControl(id, true);
    if (IWindow* out = control(kSampleOutput)) {
      out->setForegroundColor(kSampleText);
      out->setBackgroundColor(kSampleBackground);
    }
  }

  // The handler has to stop listening to the field before it is destroyed, or the field would keep
  // calling a deleted object. Calling this with no handler does nothing.
  void dropKeyboardHandler() {
    if (keys_)
      if (IWindow* w = control(kSampleInput)) keys_->stopHandlingEventsFor(w);
    keys_.reset();
  }

  // Puts back the widest sample value and a keyboard handler that fits it. The handler is given
  // length and decimals when it is made, so a change of either needs a new one, and the old one is
  // dropped first so that two never listen to the field together.
  void resetSampleInput() {
    const unsigned short length = part_->_get_us_DataLength(env());
    const unsigned short decimals = part_->_get_us_DecimalPlaces(env());
    {
      // The sample input's edit event leads to changed, which would write the controls to the part
      // while refreshFromPart is still loading them.
      const Quiet quiet(quiet_);
      setTextOf(kSampleInput, formatSampleInput(length, decimals, sampleSeparator()));
    }
    dropKeyboardHandler();
    if (auto* field = dynamic_cast<IControl*>(control(kSampleInput))) {
      keys_ = std::make_unique<TarsinKeyboardHandler>(field, TarsinKeyboardHandler::ENTRYFIELD, FieldAttrs::NUMERIC,
                                                      FieldAttrs::NOEDIT, length, decimals, 1, 1);
      keys_->handleEventsFor(field);
    }
  }

  // Formats the typed sample by the kind stored in the part, so new control values show up only
  // after applyValues. For a part that is not numeric the output text is left as it is.
  void updateSampleOutput() {
    if (part_->_get_us_DataType(env()) != 0) return;
    const unsigned short length = part_->_get_us_DataLength(env());
    const unsigned short decimals = part_->_get_us_DecimalPlaces(env());
    const IString output(stringOf(part_->_get_s_OutputCurrencySym(env())).c_str());
    const IString sample(textOf(kSampleInput).c_str());
    std::unique_ptr<EditWord> word;
    switch (part_->_get_us_Edit(env())) {
      case 1:
        word = std::make_unique<EditWord>(length, decimals, part_->_get_c_EditCode(env()), output,
                                          part_->_get_us_EditCodeParm(env()));
        break;
      case 2:
        word = std::make_unique<EditWord>(IString(stringOf(part_->_get_s_EditWord(env())).c_str()),
                                          IString(stringOf(part_->_get_s_CurrencySymbol(env())).c_str()),
                                          part_->_get_c_DecimalSymbol(env()), part_->_get_c_ThousandSeparator(env()),
                                          output);
        break;
      // With no editing, length and decimals alone shape the output; the currency and separators
      // are not passed on.
      default: word = std::make_unique<EditWord>(length, decimals); break;
    }
    setTextOf(kSampleOutput, std::string(word->formatDisplayValue(sample)));
    if (static_cast<unsigned long>(part_->queryControlType(env())) == kSubfileEntryFieldType)
      part_->setNonOmnuiAttributes(env());
  }

  // Each control against the part; a setter only where they differ. A
  // failure of the part model is shown and ends the writing; the values
  // written before it stay, and the page shows the part as it is.
  void applyValues() {
    notebook_.guardedStep([this] { writeValues(); });
    showReferenceFormat();
    updateControlStates();
  }

  // Compares each control with the part and calls a setter just for a difference, so unchanged
  // values cause no writes. A check that finds a failure leaves by exception, which skips the
  // remaining values.
  void writeValues() {
    bool changed = false;
    auto storeText = [&](const std::string& typed, const char* now, void (PFormatTextWindow::*set)(Environment*,
                                                                                                     const char*)) {
      if (typed == stringOf(now)) return;
      (part_->*set)(env(), typed.c_str());
      CommonNotebook::checkPartModel(env());
      changed = true;
    };
    // A char cannot be empty, so an emptied field is stored as a blank: clearing a "," compares "
    // " with "," and stores ' '. The next pass finds " " on both sides and writes nothing.
    auto storeChar = [&](unsigned long id, char now, void (PFormatTextWindow::*set)(Environment*, char)) {
      std::string typed = textOf(id);
      if (typed.empty()) typed = " ";
      if (typed == text1(now)) return;
      (part_->*set)(env(), typed[0]);
      changed = true;
    };
    // Stripped before the comparison, so blanks typed around the symbol do not count as a change
    // by themselves.
    storeText(stripped(textOf(kOutputCurrency)), part_->_get_s_OutputCurrencySym(env()),
              &PFormatTextWindow::_set_s_OutputCurrencySym);
    storeText(textOf(kCurrency), part_->_get_s_CurrencySymbol(env()), &PFormatTextWindow::_set_s_CurrencySymbol);
    storeChar(kDecimal, part_->_get_c_DecimalSymbol(env()), &PFormatTextWindow::_set_c_DecimalSymbol);
    storeChar(kThousands, part_->_get_c_ThousandSeparator(env()), &PFormatTextWindow::_set_c_ThousandSeparator);
    storeText(textOf(kEditWord), part_->_get_s_EditWord(env()), &PFormatTextWindow::_set_s_EditWord);
    // With nothing selected the part keeps its code. Otherwise the first character of the entry is
    // the code, the same rule selectCode searches by.
    if (IBaseListControl* codes = listControl(kCodes); codes && codes->selection() != IBaseListControl::notFound) {
      const std::string item(codes->itemText(codes->selection()));
      if (!item.empty() && item.substr(0, 1) != text1(part_->_get_c_EditCode(env()))) {
        part_->_set_c_EditCode(env(), item[0]);
        changed = true;
      }
    }
    if (IBaseListControl* parms = listControl(kParms); parms && parms->selection() != IBaseListControl::notFound) {
      // The list position is the parameter value itself.
      const auto parm = static_cast<unsigned short>(parms->selection());
      if (parm != part_->_get_us_EditCodeParm(env())) {
        part_->_set_us_EditCodeParm(env(), parm);
        changed = true;
      }
    }
    const unsigned short kind = selectedKind();
    if (kind != part_->_get_us_Edit(env())) {
      part_->_set_us_Edit(env(), kind);
      changed = true;
    }
    // The part is marked as changed once, after all values are in, and not at all when every
    // comparison matched.
    if (changed) {
      part_->makeObjectDirty(env());
      CommonNotebook::checkPartModel(env());
    }
  }

  void showReferenceFormat() const {
    const std::string field = stringOf(part_->_get_s_DBRefField(env()));
    CommonNotebook::checkPartModel(env());
    // With no referenced field the three texts are cleared, so the format of an earlier reference
    // does not stay on the page.
    if (field.empty()) {
      for (unsigned long id : {kDbCode, kDbWord, kDbParm}) setTextOf(id, "");
      return;
    }
    // A failure here is shown; the fields not reached keep their text.
    try {
      // The part model reports failures through the environment, so each read is checked before
      // its value is shown.
      const char code = part_->_get_c_DBEditCode(env());
      CommonNotebook::checkPartModel(env());
      setTextOf(kDbCode, text1(code));
      const std::string word = stringOf(part_->_get_s_DBEditWord(env()));
      CommonNotebook::checkPartModel(env());
      setTextOf(kDbWord, word);
      // A parameter means something only with a code; without one, or with a blank, its text is
      // cleared. The texts are those of the parameter list, and a value outside its three entries
      // leaves the text unchanged.
      if (code && code != ' ') {
        const unsigned short parm = part_->_get_us_DBEditCodeParm(env());
        if (parm < kParmTexts) setTextOf(kDbParm, std::string(notebook_.text(kFirstParmText + parm)));
      } else {
        setTextOf(kDbParm, "");
      }
    } catch (const MgrException& e) {
      notebook_.showPageMgrException(e);
    }
  }

  PFormatTextWindow* part_;
  bool withReference_;
  std::string savedEditWord_, savedEditCode_, savedOutputCurrency_, savedCurrency_, savedDecimal_, savedThousands_;
  unsigned short savedParm_ = 0;
  unsigned long savedEdit_ = 0;
  // Set while the page itself changes controls; selected and changed then return without storing.
  bool quiet_ = false;
  // Owned here and tied to the sample field; replaced by resetSampleInput and released through
  // dropKeyboardHandler.
  std::unique_ptr<TarsinKeyboardHandler> keys_;
  SelectForwarder selects_{[this](unsigned long id) { selected(id); }};
  EditForwarder edits_{[this](unsigned long) { changed(); }};
  FocusForwarder focus_{[this](unsigned long) { changed(); }};
  SelectOnFocus selectOnFocus_;
};

}  // namespace

// The separator comes on top of the length: 7 digits with 2 decimals insert it at position 5,
// giving "99999.99", eight characters. With 2 and 2 it goes to the front, ".99". No decimals, or
// more than the length, give nines alone; the check also keeps the unsigned subtraction from
// wrapping.
std::string formatSampleInput(unsigned short length, unsigned short decimals, char separator) {
  std::string sample(length, '9');
  if (decimals != 0 && decimals <= length) sample.insert(length - decimals, 1, separator);
  return sample;
}

// Built like the sample input but with blanks: for 5 and 2 with '.', the text between the quotes
// is three blanks, the point and two blanks, eight characters with the quotes.
std::string defaultEditWord(unsigned short length, unsigned short decimals, char separator) {
  std::string word(length, ' ');
  if (decimals != 0 && decimals <= length) word.insert(length - decimals, 1, separator);
  return "'" + word + "'";
}

// A control of another type has none of the format attributes, so it gets the plain page without
// this behavior; the format dialog can therefore count on part_ not being null.
std::unique_ptr<PageDialog> makeFormatPage(CommonNotebook& notebook, const PageEntry& entry) {
  if (auto* part = dynamic_cast<PFormatTextWindow*>(notebook.editedControl()))
    return std::make_unique<FormatPageDialog>(notebook, entry, part);
  return std::make_unique<PageDialog>(notebook, entry);
}

}  // namespace kapenb
