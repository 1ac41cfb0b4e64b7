/*
 * Shows and stores an entry field's validity check: none, a comparison, a range or a list of
 * values, together with the message text. Opening the page copies the part's values into the
 * controls and into saved members, which undo() writes back. A click on a kind or an operator goes
 * to the part at once, while typed values and list edits wait in the controls until apply() has
 * checked them against the part's data type. Two flags link these paths: quiet_ mutes the select
 * and edit handlers while code fills controls, and changed_ says that values wait for apply().
 * Value lists go through the ValueList interface, whose replacement routine takes back its
 * additions when one is refused.
 */
#include "gui/kapenb/common/validationpage.h"

#include <optional>
#include <sstream>

#include "gui/controlkit/fields/fieldattrs.h"
#include "gui/kapenb/common/pagecontrols.h"
#include "gui/kapenb/common/pagehandlers.h"
#include "gui/kapenb/common/valueentrydialog.h"
#include "gui/kapenb/pageids.h"
#include "gui/kapenb/partmethods.h"
#include "gui/partmodel/parts/formatwindows.h"

namespace kapenb {

namespace {

using controlkit::FieldAttrs;
using controlkit::Validate;

// The part stores the choice as 0 to 3 in this order; kindSwitch() turns the number into a radio
// button and selected() turns the button into the number.
constexpr unsigned long kNoCheck = nbid::validation::kNoCheck, kCompare = nbid::validation::kComparison,
                        kRange = nbid::validation::kRange, kValues = nbid::validation::kListValues;
// The message field belongs to no kind's group, so it stays whatever is chosen; the two labels go
// away for kind 0.
constexpr unsigned long kMessage = nbid::validation::kMessageField, kCommonLabelA = nbid::validation::kFieldLabel,
                        kCommonLabelB = nbid::validation::kDatabaseFieldLabel;
// The group of kind 1. The two Db controls show the operator and value that come with the database
// reference field, beside the part's own.
constexpr unsigned long kOperator = nbid::validation::kOperatorCombo, kCompareValue = nbid::validation::kValueField,
                        kCompareLabelA = nbid::validation::kOperatorLabel,
                        kCompareLabelB = nbid::validation::kValueLabel, kDbOperator = nbid::validation::kControlValue,
                        kDbCompareValue = nbid::validation::kEntryField;
constexpr unsigned long kMinimum = nbid::validation::kMinimumField, kMaximum = nbid::validation::kMaximumField,
                        kRangeLabelA = nbid::validation::kMinimumLabel, kRangeLabelB = nbid::validation::kMaximumLabel,
                        kDbMinimum = nbid::validation::kEntryField2, kDbMaximum = nbid::validation::kEntryField3;
constexpr unsigned long kValueList = nbid::validation::kItemsList, kDbValueList = nbid::validation::kItemsList2,
                        kAddAfter = nbid::validation::kAddAfterButton, kAddBefore = nbid::validation::kAddBeforeButton,
                        kChange = nbid::validation::kChangeButton, kRemove = nbid::validation::kRemoveButton,
                        kMoveUp = nbid::validation::kArrowsUpDown, kMoveDown = 30131;
// kMoveUp is the up-down control; kMoveDown names its lower arrow's move.
constexpr unsigned long kFirstOperatorText = nbtext::kCompareEQEqual, kOperators = 8,
                        kFirstTypeText = nbtext::kTypeNumeric;
// The value entry dialog's titles.
constexpr unsigned long kTitleAddBefore = nbtext::kAddValueBefore, kTitleAddAfter = nbtext::kAddValueAfter,
                        kTitleChange = nbtext::kChangeValue;

// List 0 and 1 of a part whose class keeps value lists, reached through
// the class by the methods' names; every refusal of the part is taken from
// the environment so that the next call starts clean.
class PartValueList : public ValueList {
public:
  PartValueList(PWindow* part, ormel::Environment* ev) : part_(part), ev_(ev) {}
  // Must hold before an object is made for the part: call() resolves a method by its name and
  // calls the result without testing it.
  static bool keptBy(const PWindow* part) {
    for (const char* name : {kCount, kEntry, kAdd, kDelete})
      if (!partHasMethod(part, name)) return false;
    return true;
  }
  // List 0 holds the field's own values, the ones the page edits; list 1 fills the database
  // column.
  long count(int which) override { return call<long>(kCount, static_cast<unsigned char>(which)); }
  // The returned pointer is turned into a string after refused() has found no exception; a refusal
  // gives an empty string instead.
  std::string at(long index, int which) override {
    const char* text = call<const char*>(kEntry, index, static_cast<unsigned char>(which));
    return refused() ? std::string() : stringOf(text);
  }
  // Writes go to list 0, with the list number fixed here and in remove(); list 1 can be read
  // through this class but not changed.
  bool insert(long index, const std::string& value) override {
    call<void>(kAdd, value.c_str(), index, static_cast<unsigned char>(0));
    return !refused();
  }
  bool remove(long index) override {
    call<void>(kDelete, index, static_cast<unsigned char>(0));
    return !refused();
  }

private:
  static constexpr const char* kCount = "getMultTextEntryCount";
  static constexpr const char* kEntry = "getMultTextEntry";
  static constexpr const char* kAdd = "addMultTextEntry";
  static constexpr const char* kDelete = "deleteMultTextEntry";
  // A call starts with no exception pending, so that what it leaves is
  // its own refusal.
  template <class R, class... A>
  R call(const char* name, A... args) {
    if (ev_->_major != ormel::NO_EXCEPTION) ormel::ormelExceptionFree(ev_);
    // The argument types deduced from the call become the signature that is called, which is why
    // the callers cast the list number to unsigned char instead of passing their int.
    return ormel::ormelCall<R, A...>(ormel::ormelResolveByName(part_, name), part_, ev_, args...);
  }
  // The part's refusal is kept as the manager's exception, shown by the
  // page that asked.
  bool refused() {
    if (ev_->_major == ormel::NO_EXCEPTION) return false;
    try {
      // checkPartModel() reports a pending exception by throwing; catching it here lets the list
      // methods answer with false or an empty value while the reason is kept.
      CommonNotebook::checkPartModel(ev_);
    } catch (const MgrException& e) {
      refusal_ = e;
    }
    // Frees the exception if the check above left it in the environment, so the page's other calls
    // through the same environment do not meet it.
    if (ev_->_major != ormel::NO_EXCEPTION) ormel::ormelExceptionFree(ev_);
    return true;
  }

public:
  const std::optional<MgrException>& refusal() const { return refusal_; }

private:
  PWindow* part_;
  ormel::Environment* ev_;
  // The latest refusal. A later success does not clear it, so after the additions have been taken
  // back without trouble it still tells why the insertion failed.
  std::optional<MgrException> refusal_;
};

class ValidationPageDialog : public ControlsPage {
public:
  ValidationPageDialog(CommonNotebook& notebook, const PageEntry& entry, PFormatEntryWindow* part)
      : ControlsPage(notebook, entry), part_(part) {
    // Stays null for a part whose class lacks one of the four list methods; hasValueList() tests
    // this before the list is used.
    if (PartValueList::keptBy(part)) values_ = std::make_unique<PartValueList>(part, env());
    // The message takes 15 characters and the values 255. A control that is missing or is no entry
    // field gives null in the cast and is passed over.
    for (const auto& [id, limit] : {std::pair{kMessage, 15ul}, std::pair{kCompareValue, 255ul},
                                    std::pair{kDbCompareValue, 255ul}, std::pair{kDbMinimum, 255ul},
                                    std::pair{kDbMaximum, 255ul}, std::pair{kMinimum, 255ul},
                                    std::pair{kMaximum, 255ul}})
      if (auto* field = dynamic_cast<IEntryField*>(control(id))) field->setLimit(limit);
    for (unsigned long id : {kDbCompareValue, kDbMinimum, kDbMaximum})
      if (auto* field = dynamic_cast<IEntryField*>(control(id))) field->setReadOnly(true);
    // These are the texts as the part holds them, not their display forms, so undo() can write
    // them back without converting them.
    savedMessage_ = stringOf(part_->_get_s_ValidationMessage(env()));
    savedCompare_ = part_->checkText(PFormatEntryWindow::kCompareValue);
    savedMinimum_ = part_->checkText(PFormatEntryWindow::kRangeMin);
    savedMaximum_ = part_->checkText(PFormatEntryWindow::kRangeMax);
    savedOperator_ = part_->_get_us_CompareOp(env());
    if (!hasValueList()) showControl(kValues, false);
    savedKind_ = part_->_get_us_ValidityCheck(env());
    const Quiet quiet(quiet_);
    kindSwitch(savedKind_);
    refreshDatabaseColumn();
    // The position in this list is the operator's number in the part, so the eight texts must be
    // added in order. A stored number of 8 or more leaves nothing selected.
    if (auto* ops = listControl(kOperator)) {
      for (unsigned long i = 0; i < kOperators; ++i) ops->addAsLast(notebook_.text(kFirstOperatorText + i));
      if (savedOperator_ < kOperators) ops->select(savedOperator_);
    }
    const Validate check = validate();
    setTextOf(kCompareValue, check.displayToExternalForm(IString(savedCompare_.c_str())).str());
    setTextOf(kMessage, savedMessage_);
    setTextOf(kMinimum, check.displayToExternalForm(IString(savedMinimum_.c_str())).str());
    setTextOf(kMaximum, check.displayToExternalForm(IString(savedMaximum_.c_str())).str());
    if (hasValueList()) {
      for (long i = 0; i < values_->count(0); ++i)
        savedValues_.push_back(check.displayToExternalForm(IString(values_->at(i, 0).c_str())).str());
      fillValueLists(savedValues_);
    }
    // The handlers are attached after the controls are filled. The message field is in
    // selectOnFocus_ but not in edits_: typing there does not set changed_, and apply() compares
    // its text with the part instead.
    attach(selects_, {kNoCheck, kCompare, kRange, kValues, kOperator, kValueList});
    attach(edits_, {kCompareValue, kMinimum, kMaximum});
    attach(commands_, {kAddAfter, kAddBefore, kChange, kRemove});
    attach(arrows_, {kMoveUp});
    attach(selectOnFocus_, {kMessage, kCompareValue, kMinimum, kMaximum});
    focusMessage();
    changed_ = false;
  }

  // The handlers are members and are destroyed before the base class, so they are detached while
  // they still exist.
  ~ValidationPageDialog() override { detachHandlers(); }

  bool apply() override {
    const std::string message = textOf(kMessage);
    // Zero means the text is accepted; any other number is the reason handed to refuseField(). The
    // message is checked and stored before changed_ is looked at, so it is saved even when no
    // value was edited.
    if (const unsigned long refused = part_->isTextValid(env(), message.c_str(), true, true)) {
      refuseField(notebook_, control(kMessage), refused);
      return false;
    }
    if (message != stringOf(part_->_get_s_ValidationMessage(env())))
      notebook_.writeAttribute(part_, [&] { part_->_set_s_ValidationMessage(env(), message.c_str()); });
    if (!changed_) return true;
    const Validate check = validate();
    const Quiet quiet(quiet_);
    // The values of the chosen kind are the ones checked and stored. Text left in the fields of
    // another kind does not hold the user on the page.
    if (radioOn(kCompare)) {
      IString stored;
      if (!check.isCompValueValid(IString(textOf(kCompareValue).c_str()), stored))
        return refuseValue(kMessageValueNotOfType, kCompareValue);
      // The field is rewritten from the converted value, so the user sees the form in which the
      // value was understood.
      setTextOf(kCompareValue, check.displayToExternalForm(stored).str());
      notebook_.writeAttribute(
          part_, [&] { part_->setCheckText(env(), PFormatEntryWindow::kCompareValue, stored.str().c_str()); });
    }
    if (radioOn(kRange)) {
      IString low, high;
      const int result =
          check.isRangeValid(IString(textOf(kMinimum).c_str()), IString(textOf(kMaximum).c_str()), low, high);
      // Results 1 and 3 send the user to the minimum and 2 to the maximum; with any other result
      // both limits are stored.
      if (result == 1 || result == 3) return refuseValue(kMessageBadMinimum, kMinimum);
      if (result == 2) return refuseValue(kMessageBadMaximum, kMaximum);
      setTextOf(kMinimum, check.displayToExternalForm(low).str());
      setTextOf(kMaximum, check.displayToExternalForm(high).str());
      notebook_.writeAttribute(part_, [&] {
        part_->setCheckText(env(), PFormatEntryWindow::kRangeMin, low.str().c_str());
        part_->setCheckText(env(), PFormatEntryWindow::kRangeMax, high.str().c_str());
      });
    }
    if (radioOn(kValues) && hasValueList()) {
      // The whole list is converted before the part is touched, so one value of the wrong type
      // leaves the part's list as it was.
      std::vector<std::string> internal;
      IBaseListControl* shown = listControl(kValueList);
      for (unsigned long i = 0; shown && i < shown->count(); ++i) {
        IString stored;
        if (!check.isCompValueValid(shown->itemText(i), stored)) {
          showDataTypeMessage(kMessageValueNotOfType);
          return false;
        }
        internal.push_back(stored.str());
      }
      if (!replaceValueList(*values_, internal)) {
        showValuesRefusal();
        return false;
      }
      // The list is stored without writeAttribute(), so the part is marked as changed here.
      part_->makeObjectDirty(env());
    }
    // Reached when everything was stored. Each refusal above returns earlier and leaves the flag
    // set, so the next apply() checks the values again.
    changed_ = false;
    return true;
  }

  void undo() override {
    {
      // The controls are set back first, in a scope of their own, so that the handlers do not take
      // this for input by the user.
      const Quiet quiet(quiet_);
      kindSwitch(savedKind_);
      if (IBaseListControl* ops = listControl(kOperator); ops && savedOperator_ < kOperators) ops->select(savedOperator_);
      const Validate check = validate();
      setTextOf(kCompareValue, check.displayToExternalForm(IString(savedCompare_.c_str())).str());
      setTextOf(kMinimum, check.displayToExternalForm(IString(savedMinimum_.c_str())).str());
      setTextOf(kMaximum, check.displayToExternalForm(IString(savedMaximum_.c_str())).str());
      setTextOf(kMessage, savedMessage_);
    }
    // A failure is shown and the undo goes on: the kind is written back
    // whatever became of the values.
    notebook_.guardedStep([&] {
      part_->_set_s_ValidationMessage(env(), savedMessage_.c_str());
      part_->setCheckText(env(), PFormatEntryWindow::kCompareValue, savedCompare_.c_str());
      part_->setCheckText(env(), PFormatEntryWindow::kRangeMin, savedMinimum_.c_str());
      part_->setCheckText(env(), PFormatEntryWindow::kRangeMax, savedMaximum_.c_str());
      part_->_set_us_CompareOp(env(), savedOperator_);
      CommonNotebook::checkPartModel(env());
    });
    notebook_.writeAttribute(part_, [&] { part_->_set_us_ValidityCheck(env(), savedKind_); });
    if (hasValueList()) {
      const Validate check = validate();
      std::vector<std::string> internal;
      for (const std::string& shown : savedValues_) {
        // The saved values are display forms and must be converted back. The result starts as the
        // shown text, so a value the check refuses without writing one goes back as it was shown.
        IString stored(shown.c_str());
        check.isCompValueValid(IString(shown.c_str()), stored);
        internal.push_back(stored.str());
      }
      if (!replaceValueList(*values_, internal)) showValuesRefusal();
      const Quiet quiet(quiet_);
      fillValueLists(savedValues_);
    }
    refreshDatabaseColumn();
  }

  // Makes the next apply() check the values again although nobody typed here, against the data
  // type the part has by then.
  void valuesChangedElsewhere() override { changed_ = true; }

  // A notice shows the part again unless values typed or edited on the page
  // wait for apply: they stay, and only the database column follows.
  void attributeChanged(const std::string&) override {
    if (changed_) {
      const Quiet quiet(quiet_);
      refreshDatabaseColumn();
      return;
    }
    showPart();
  }

  // The part may have been changed on other pages: the page shows what it
  // holds and starts on the message.
  void pageSelected() override {
    showPart();
    focusMessage();
  }

private:
  void focusMessage() const {
    if (IWindow* w = control(kMessage)) w->setFocus();
  }
  void showPart() {
    const Quiet quiet(quiet_);
    // The message field is not refreshed in this method, so text typed there survives a notice
    // from another page.
    refreshDatabaseColumn();
    kindSwitch(part_->_get_us_ValidityCheck(env()));
    const Validate check = validate();
    setTextOf(kCompareValue,
              check.displayToExternalForm(IString(part_->checkText(PFormatEntryWindow::kCompareValue))).str());
    setTextOf(kMaximum, check.displayToExternalForm(IString(part_->checkText(PFormatEntryWindow::kRangeMax))).str());
    setTextOf(kMinimum, check.displayToExternalForm(IString(part_->checkText(PFormatEntryWindow::kRangeMin))).str());
    const unsigned short op = part_->_get_us_CompareOp(env());
    if (IBaseListControl* ops = listControl(kOperator); ops && op < kOperators) ops->select(op);
    if (hasValueList()) {
      // What is shown is cut to the current data length; the part keeps
      // its texts until apply stores the list.
      const auto type = part_->_get_us_DataType(env());
      const std::size_t length = part_->_get_us_DataLength(env());
      savedValues_.clear();
      for (long i = 0; i < values_->count(0); ++i)
        savedValues_.push_back(
            check.displayToExternalForm(IString(shortenedValue(values_->at(i, 0), type, length).c_str())).str());
      fillValueLists(savedValues_);
    }
  }

  // Besides the list methods the part must be a subfile entry field. This is the guard for
  // values_, and the null test has to come first.
  bool hasValueList() const {
    return values_ && static_cast<unsigned long>(part_->queryControlType(env())) == kSubfileEntryFieldType;
  }
  // Built anew for each use, so it follows a data type, length or decimal places changed on
  // another page. It serves to convert and to test single values, hence no check kind and empty
  // limits.
  Validate validate() const {
    return Validate(static_cast<FieldAttrs::DATATYPES>(part_->_get_us_DataType(env())),
                    part_->_get_us_DataLength(env()), part_->_get_us_DecimalPlaces(env()), FieldAttrs::NOCHECK,
                    IString(), IString(), IString(), FieldAttrs::EQ);
  }

  // Enabling goes by group: Change and Remove come out enabled even with no value selected, so
  // selected() corrects them after switching to the list.
  void showGroup(const std::vector<unsigned long>& ids, bool on) const {
    for (unsigned long id : ids) {
      showControl(id, on);
      if (IWindow* w = control(id)) w->enable(on);
    }
  }
  // The radio button of the kind, its group shown and the others hidden.
  void kindSwitch(unsigned long kind) const {
    // Leaves the page as it is for an unknown kind, and keeps the index into the four buttons in
    // range.
    if (kind > 3) return;
    const unsigned long radios[] = {kNoCheck, kCompare, kRange, kValues};
    // Selecting the button can report back to selected(), so every caller holds quiet_ while it
    // calls this method.
    if (auto* r = dynamic_cast<IRadioButton*>(control(radios[kind]))) r->select();
    showGroup({kOperator, kCompareValue, kCompareLabelA, kCompareLabelB, kDbOperator, kDbCompareValue}, kind == 1);
    showGroup({kMinimum, kMaximum, kRangeLabelA, kRangeLabelB, kDbMinimum, kDbMaximum}, kind == 2);
    showGroup({kValueList, kDbValueList, kAddAfter, kAddBefore, kChange, kRemove, kMoveUp}, kind == 3);
    for (unsigned long id : {kCommonLabelA, kCommonLabelB}) showControl(id, kind != 0);
  }

  void refreshDatabaseColumn() const {
    // Without a database reference field the four fields are emptied, so nothing from an earlier
    // reference stays on show.
    if (stringOf(part_->_get_s_DBRefField(env())).empty()) {
      for (unsigned long id : {kDbOperator, kDbMinimum, kDbMaximum, kDbCompareValue}) setTextOf(id, "");
      return;
    }
    const unsigned short op = part_->_get_us_DBCompareOp(env());
    if (op < kOperators) {
      // The column shows the first word of the operator's text; the list on the page shows the
      // whole text.
      std::istringstream words(notebook_.text(kFirstOperatorText + op).str());
      std::string first;
      words >> first;
      setTextOf(kDbOperator, first);
    }
    setTextOf(kDbMinimum, part_->checkText(PFormatEntryWindow::kDBRangeMin));
    setTextOf(kDbMaximum, part_->checkText(PFormatEntryWindow::kDBRangeMax));
    setTextOf(kDbCompareValue, part_->checkText(PFormatEntryWindow::kDBCompareValue));
  }

  // Callers must have found hasValueList() true, since list 1 is read through values_. The own
  // values come from the argument, because they are display forms, while the database values are
  // shown as stored.
  void fillValueLists(const std::vector<std::string>& shown) const {
    if (IBaseListControl* l = listControl(kValueList)) {
      l->removeAll();
      for (const std::string& v : shown) l->addAsLast(IString(v.c_str()));
    }
    if (IBaseListControl* l = listControl(kDbValueList)) {
      l->removeAll();
      for (long i = 0; i < values_->count(1); ++i) l->addAsLast(IString(values_->at(i, 1).c_str()));
    }
  }

  void updateValueButtons() const {
    IBaseListControl* l = listControl(kValueList);
    const bool chosen = l && l->selection() != IBaseListControl::notFound;
    for (unsigned long id : {kChange, kRemove})
      if (IWindow* w = control(id)) w->enable(chosen);
  }

  void showValuesRefusal() {
    if (const auto& e = values_->refusal()) notebook_.showPageMgrException(*e);
  }

  // Returns false in every case, so that apply() can show the message, mark the field and refuse
  // in one statement.
  bool refuseValue(unsigned long message, unsigned long field) {
    showDataTypeMessage(message);
    reselectFieldContents(control(field));
    return false;
  }
  void showDataTypeMessage(unsigned long message) {
    const unsigned short type = part_->_get_us_DataType(env());
    // Types 0 to 4 have a name text; for a higher number the name is left empty instead of reading
    // an unrelated text.
    const std::string name = type <= 4 ? notebook_.text(kFirstTypeText + type).str() : std::string();
    notebook_.showPageMessage(message, IString(dataTypeInsert(name, part_->_get_us_DataLength(env()),
                                                              part_->_get_us_DecimalPlaces(env()))
                                                   .c_str()));
  }

  void selected(unsigned long id) {
    if (quiet_) return;
    switch (id) {
      case kNoCheck:
      case kCompare:
      case kRange:
      case kValues: {
        // A button that reports but is not on is ignored, so switching kinds is handled once, by
        // the button that was chosen.
        if (!radioOn(id)) return;
        const unsigned short kind = id == kNoCheck ? 0 : id == kCompare ? 1 : id == kRange ? 2 : 3;
        if (part_->_get_us_ValidityCheck(env()) != kind)
          notebook_.writeAttribute(part_, [&] { part_->_set_us_ValidityCheck(env(), kind); });
        // kindSwitch() selects the button again, which would lead back into this method.
        const Quiet quiet(quiet_);
        kindSwitch(kind);
        // Change and Remove keep the template's state until the first
        // click on the list kind, selection or list command.
        if (kind == 3) updateValueButtons();
        // Kind 0 has no values to check. For the others the fields now on show must pass apply()
        // even if the user types nothing, as they may be empty or unfit for the type.
        if (kind != 0) changed_ = true;
        return;
      }
      case kOperator:
        if (IBaseListControl* ops = listControl(kOperator); ops && ops->selection() < kOperators) {
          const auto op = static_cast<unsigned short>(ops->selection());
          // The operator is stored at once, but the value beside it is not, so apply() still has
          // to check that value.
          notebook_.writeAttribute(part_, [&] { part_->_set_us_CompareOp(env(), op); });
          changed_ = true;
        }
        return;
      case kValueList: updateValueButtons(); return;
      default: return;
    }
  }

  void command(unsigned long id) {
    IBaseListControl* l = listControl(kValueList);
    if (!l) return;
    const unsigned long at = l->selection();
    const bool chosen = at != IBaseListControl::notFound;
    switch (id) {
      case kAddAfter:
      case kAddBefore: {
        std::string value;
        if (!ask(id == kAddAfter ? kTitleAddAfter : kTitleAddBefore, value)) break;
        // With nothing selected, "after" means the end of the list and "before" its start, and the
        // new value is not selected.
        if (!chosen) {
          if (id == kAddAfter)
            l->addAsLast(IString(value.c_str()));
          else
            l->addAsFirst(IString(value.c_str()));
        } else {
          // With position 2 selected, "after" inserts at 3 and "before" at 2, which pushes the
          // selected value down to 3. The new value is then selected, so repeated "after" commands
          // keep their order.
          const unsigned long index = id == kAddAfter ? at + 1 : at;
          l->add(index, IString(value.c_str()));
          l->select(index);
        }
        changed_ = true;
        break;
      }
      case kChange: {
        if (!chosen) break;
        std::string value = l->itemText(at).str();
        if (!ask(kTitleChange, value)) break;
        // The text is replaced by removing and adding at the same position, which loses the
        // selection unless it is set again.
        l->remove(at);
        l->add(at, IString(value.c_str()));
        l->select(at);
        changed_ = true;
        break;
      }
      case kRemove:
        if (!chosen) break;
        l->remove(at);
        // Nothing is selected afterwards, not the value that moved up.
        l->deselectAll();
        changed_ = true;
        break;
      case kMoveUp:
      case kMoveDown: {
        if (!chosen) break;
        const unsigned long to = id == kMoveUp ? at - 1 : at + 1;
        // At position 0 the subtraction above wraps around, as the type is unsigned; this test
        // leaves before the result is used. In a list of four, moving down from 3 stops because 3
        // + 1 reaches the count.
        if ((id == kMoveUp && at == 0) || (id == kMoveDown && at + 1 >= l->count())) break;
        const IString text = l->itemText(at);
        l->remove(at);
        // The target needs no correction for the removal: moving 2 down takes it out, the old 3
        // slides to 2, and adding at 3 puts the text behind it.
        l->add(to, text);
        l->select(to);
        changed_ = true;
        break;
      }
      default: return;
    }
    // Each command changes the list or the selection, so Change and Remove are set to match, also
    // after a cancelled dialog.
    updateValueButtons();
  }

  // One value asked for in the value entry dialog, with the keyboard rules
  // of the part's data type; false when cancelled.
  bool ask(unsigned long titleId, std::string& value) {
    // The text passed in is what the dialog starts with, empty for a new value and the present
    // text for a change; on true it holds the answer.
    ValueEntryDialog dialog(notebook_, titleId, value, part_->_get_us_DataLength(env()),
                            static_cast<unsigned char>(part_->_get_us_DataType(env())),
                            part_->_get_us_DecimalPlaces(env()));
    return dialog.run() == kValueEntryOk;
  }

  PFormatEntryWindow* part_;
  // Null when the part's class keeps no value lists.
  std::unique_ptr<PartValueList> values_;
  std::string savedMessage_, savedCompare_, savedMinimum_, savedMaximum_;
  unsigned short savedOperator_ = 0;
  unsigned short savedKind_ = 0;
  std::vector<std::string> savedValues_;  // display forms
  // True while values, list edits or a new kind or operator wait to be checked by apply(). It also
  // keeps attributeChanged() from overwriting them.
  bool changed_ = false;
  // Raised through a Quiet object while code sets controls. selected() and the edit handler look
  // at it; command() does not.
  bool quiet_ = false;
  SelectForwarder selects_{[this](unsigned long id) { selected(id); }};
  EditForwarder edits_{[this](unsigned long) {
    if (!quiet_) changed_ = true;
  }};
  ICommandFunctionHandler commands_{[this](unsigned long id) { command(id); }};
  // The up-down control is one control with two directions, so the direction picks which command
  // id is passed on.
  SpinFunctionHandler arrows_{[this](bool up) { command(up ? kMoveUp : kMoveDown); }};
  SelectOnFocus selectOnFocus_;
};

}  // namespace

ValueList::~ValueList() = default;

// Adds the new values behind the old ones and then deletes the old, so the old list is complete
// until every new value is accepted. With two old and three new values, the new ones go to 2, 3
// and 4; deleting 1 and 0 moves them to 0, 1 and 2.
bool replaceValueList(ValueList& list, const std::vector<std::string>& values) {
  const long old = list.count(0);
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!list.insert(old + static_cast<long>(i), values[i])) {
      // Back to the old list: the new entries stored so far go again.
      for (long k = old + static_cast<long>(i) - 1; k >= old; --k) list.remove(k);
      return false;
    }
  }
  // Deleting from the back keeps the positions of the old values still to be deleted unchanged.
  for (long k = old - 1; k >= 0; --k)
    if (!list.remove(k)) return false;
  return true;
}

// Keeps the last characters of a value that is too long. For data type 0 a leading minus is not
// counted and is put back: "-12345" with length 3 becomes "-345". For another type the minus is an
// ordinary character, and the same text becomes "345".
std::string shortenedValue(std::string value, unsigned short dataType, std::size_t length) {
  const bool negative = dataType == 0 && !value.empty() && value.front() == '-';
  if (negative) value.erase(0, 1);
  if (value.size() > length) value.erase(0, value.size() - length);
  return negative ? "-" + value : value;
}

// Forms the insert for a message about the data type: an empty name with length 10 and 2 decimals
// gives ", 10, 2".
std::string dataTypeInsert(const std::string& typeName, unsigned short length, unsigned short decimals) {
  return typeName + ", " + std::to_string(length) + ", " + std::to_string(decimals);
}

std::unique_ptr<PageDialog> makeValidationPage(CommonNotebook& notebook, const PageEntry& entry) {
  // The cast also gives null when the notebook has no edited control; then, as for any part that
  // is no entry field, a plain page is made without the validation logic.
  if (auto* part = dynamic_cast<PFormatEntryWindow*>(notebook.editedControl()))
    return std::make_unique<ValidationPageDialog>(notebook, entry, part);
  return std::make_unique<PageDialog>(notebook, entry);
}

}  // namespace kapenb
