#include "gui/kapenb/common/datatypepage.h"

#include <algorithm>

#include "gui/controlkit/fields/fieldattrs.h"
#include "gui/kapenb/common/pagehandlers.h"
#include "gui/kapenb/pageids.h"
#include "gui/partmodel/parts/formatwindows.h"

namespace kapenb {

namespace {

using controlkit::AStringLengthValidation;
using controlkit::DefaultValueValidation;
using controlkit::FieldAttrs;
using controlkit::Validate;

constexpr unsigned long kLength = nbid::fieldDataType::kLengthSpin,
                        kDecimals = nbid::fieldDataType::kDecimalPositionsSpin,
                        kTypeList = nbid::fieldDataType::kDataTypeCombo;
constexpr unsigned long kDbType = nbid::fieldDataType::kDataTypeValue, kDbLength = nbid::fieldDataType::kLengthValue,
                        kDbDecimals = nbid::fieldDataType::kDecimalPositionsValue;
constexpr unsigned long kFirstTypeText = nbtext::kTypeNumeric;
// The general page's text field.
constexpr unsigned long kGeneralTextField = nbid::general::kTextField;
constexpr unsigned short kTypes = 5;

class DataTypePageDialog : public PageDialog {
public:
  DataTypePageDialog(CommonNotebook& notebook, const PageEntry& entry, PFormatTextWindow* part)
      : PageDialog(notebook, entry), part_(part) {
    length_ = dynamic_cast<ISpinButton*>(control(kLength));
    decimals_ = dynamic_cast<ISpinButton*>(control(kDecimals));
    types_ = dynamic_cast<IComboBox*>(control(kTypeList));
    // Typed values beyond the range stay, so that apply can refuse them.
    if (length_) length_->setTypedRange(0, 9999);
    if (decimals_) decimals_->setTypedRange(0, 9999);
    readFormatAttributes();
    initialType_ = dataType_;
    initialLength_ = dataLength_;
    initialDecimals_ = decimals_v_;
    dbRefField_ = dbRef();
    showDatabaseAttributes();
    if (types_) {
      types_->setEntryReadOnly(true);
      for (unsigned long i = 0; i < kTypes; ++i) types_->addAsLast(notebook_.text(kFirstTypeText + i));
      selectType(dataType_);
    }
    setLengthRanges(dataType_, dataLength_, decimals_v_);
    enableDecimalPlaces();
    if (length_) edits_.handleEventsFor(length_);
    if (decimals_) edits_.handleEventsFor(decimals_);
    if (types_) selects_.handleEventsFor(types_);
  }

  // Turned to, the page shows what the other pages changed meanwhile (the
  // text on the general page bounds the length).
  void pageSelected() override { attributeChanged(std::string()); }

  // The part changed elsewhere (its reference chosen or removed): the page
  // shows its type, length and decimals and the database field's again.
  void attributeChanged(const std::string&) override {
    const Quiet quiet(quiet_);
    readFormatAttributes();
    dbRefField_ = dbRef();
    showDatabaseAttributes();
    selectType(dataType_);
    setLengthRanges(dataType_, dataLength_, decimals_v_);
    enableDecimalPlaces();
  }

  ~DataTypePageDialog() override {
    if (length_) edits_.stopHandlingEventsFor(length_);
    if (decimals_) edits_.stopHandlingEventsFor(decimals_);
    if (types_) selects_.stopHandlingEventsFor(types_);
  }

  bool apply() override {
    const bool anyChanged = typeChanged_ || lengthChanged_ || decimalsChanged_;
    bool r = true;
    if (lengthChanged_) {
      r = applyLengthAndDecimals(true);
      if (r) {
        lengthChanged_ = false;
      } else {
        refuse(kMessageBadValue, length_);
      }
    }
    if (typeChanged_ && r) {
      if (!compareValueFits()) {
        r = false;
        notebook_.showPageMessage(kMessageCompareValueType, externalCompareValue());
        if (types_) types_->setFocus();
      } else {
        typeChanged_ = false;
      }
    }
    if (decimalsChanged_ && r) {
      r = applyLengthAndDecimals(true);
      if (r) {
        decimalsChanged_ = false;
      } else {
        refuse(kMessageBadValue, decimals_);
      }
    }
    if (anyChanged && r) refreshPart();
    return r;
  }

  void undo() override {
    const Quiet quiet(quiet_);
    const unsigned short current = part_->_get_us_DataType(env());
    part_->_set_us_DataType(env(), initialType_);
    bool convertBack = false;
    if (current != initialType_) {
      part_->makeObjectDirty(env());
      if (current == 0) convertValidationValues(true);
      convertBack = initialType_ == 0;
    }
    selectType(initialType_);
    part_->_set_us_DataLength(env(), initialLength_);
    part_->_set_us_DecimalPlaces(env(), initialDecimals_);
    // The text again, so that the live control shows it in the restored format.
    notebook_.guardedStep([this] {
      part_->setText(env(), stringOf(part_->_get_s_Text(env())).c_str());
      CommonNotebook::checkPartModel(env());
    });
    setLengthRanges(initialType_, initialLength_, initialDecimals_);
    enableDecimalPlaces();
    showDatabaseAttributes();
    if (convertBack) convertValidationValues(false);
    typeChanged_ = lengthChanged_ = decimalsChanged_ = false;
    readFormatAttributes();
    refreshPart();
  }

  // The edit of a spin button or a new type chosen in the list.
  void changed(unsigned long id) {
    if (quiet_) return;
    if (id == kLength || id == kDecimals) {
      (id == kLength ? lengthChanged_ : decimalsChanged_) = true;
      applyLengthAndDecimals(false);
      return;
    }
    if (id == kTypeList) typeChosen();
  }

private:


  unsigned short selectedType() const {
    const unsigned long at = types_ ? types_->selection() : IBaseListControl::notFound;
    return at == IBaseListControl::notFound ? dataType_ : static_cast<unsigned short>(at);
  }
  void selectType(unsigned short type) {
    const Quiet quiet(quiet_);
    if (types_ && type < kTypes) types_->select(type);
  }
  std::string dbRef() const { return stringOf(part_->_get_s_DBRefField(env())); }

  void readFormatAttributes() {
    dataLength_ = part_->_get_us_DataLength(env());
    decimals_v_ = part_->_get_us_DecimalPlaces(env());
    dataType_ = part_->_get_us_DataType(env());
    text_ = stringOf(part_->_get_s_Text(env()));
  }

  // The real length for a type of the text the general page holds (typed
  // there or not yet), else of the part's: the lower length bound.
  unsigned short textLength(unsigned short type) const {
    IString text(stringOf(part_->_get_s_Text(env())).c_str());
    if (PageDialog* general = notebook_.pageCount() ? notebook_.page(0) : nullptr; general && general != this)
      if (IWindow* field = general->control(kGeneralTextField); field && field->isEnabled()) text = field->text();
    return AStringLengthValidation::realStrLength(text, type);
  }

  // A length moved into the range reaches the part through the change
  // handler, as the user's spin would.
  void setLengthRanges(unsigned short type, unsigned short length, unsigned short decimals) {
    const LengthRange range = dataLengthRange(type, textLength(type));
    if (length_) {
      length_->setRange(range.lower, range.upper);
      length_->spinTo(length >= range.lower && length <= range.upper ? length : range.upper);
    }
    if (decimals_) {
      decimals_->setRange(0, type == 0 ? length : 31);
      decimals_->spinTo(decimals);
    }
  }

  // A failure of the part model is shown and the step still counts as done.
  bool applyLengthAndDecimals(bool refresh) {
    if (!length_ || !length_->isInRange()) return false;
    const Quiet quiet(quiet_);
    notebook_.guardedStep([&] {
      part_->_set_us_DataLength(env(), static_cast<unsigned short>(length_->value()));
      CommonNotebook::checkPartModel(env());
      if (decimals_) {
        decimals_->setRange(0, length_->value());
        if (decimals_->value() > length_->value()) decimals_->spinTo(length_->value());
        part_->_set_us_DecimalPlaces(env(), static_cast<unsigned short>(decimals_->value()));
        CommonNotebook::checkPartModel(env());
      }
      if (refresh) setNonOmnui();
      part_->makeObjectDirty(env());
    });
    return true;
  }

  void typeChosen() {
    const unsigned short old = part_->_get_us_DataType(env());
    const unsigned short chosen = selectedType();
    typeChanged_ = true;
    part_->_set_us_DataType(env(), chosen);
    part_->makeObjectDirty(env());
    if (old == 0) convertValidationValues(true);
    const long spun = length_ ? length_->value() : 0;
    readFormatAttributes();
    if (dataType_ == 0 && textLength(0) > DefaultValueValidation::kMaxNumericLength) {
      // The text's digits do not fit a numeric field: the old type again.
      notebook_.showPageMessage(kMessageTextTooLongForNumeric);
      part_->_set_us_DataType(env(), old);
      part_->makeObjectDirty(env());
      typeChanged_ = false;
      dataType_ = old;
      selectType(old);
      if (types_) types_->setFocus();
      return;
    }
    setLengthRanges(dataType_, dataLength_, decimals_v_);
    long wanted = dbRef().empty() ? spun : dataLength_;
    if (chosen == 0 && wanted > 31) wanted = 31;
    if (chosen >= 2 && wanted < 4) wanted = 255;
    if (length_ && length_->value() != wanted) {
      length_->spinTo(wanted);
      lengthChanged_ = true;
    }
    enableDecimalPlaces();
    if (chosen == 0) convertValidationValues(false);
  }

  // Compare value and range limits in external form while the type is not
  // numeric, normalised again when it comes back to numeric; a failure of
  // the part model is shown.
  void convertValidationValues(bool toExternal) {
    notebook_.guardedStep([&] { convertValidationValuesOf(toExternal); });
  }
  void convertValidationValuesOf(bool toExternal) {
    if (static_cast<unsigned long>(part_->queryControlType(env())) == kStaticTextType) return;
    auto* entry = dynamic_cast<PFormatEntryWindow*>(part_);
    if (!entry) return;
    // The validation page, when built, stores and checks them again on its apply.
    if (PageDialog* validation = notebook_.builtPage(notebook_.pageIndexOfDialog(nbid::validation::kPage)))
      validation->valuesChangedElsewhere();
    const unsigned short length = std::min<unsigned short>(part_->_get_us_DataLength(env()), 31);
    unsigned short decimals = part_->_get_us_DecimalPlaces(env());
    if (decimals > length) decimals = length;
    try {
      const DefaultValueValidation check(0, length, decimals);
      for (auto which : {PFormatEntryWindow::kCompareValue, PFormatEntryWindow::kRangeMin,
                         PFormatEntryWindow::kRangeMax}) {
        const std::string value = entry->checkText(which);
        if (value.empty()) continue;
        // A value that is no number keeps its text.
        IString converted(value.c_str());
        if (toExternal) {
          converted = check.externalForm(IString(value.c_str()), ' ');
        } else {
          check.isValid(IString(value.c_str()), converted);
        }
        entry->setCheckText(env(), which, converted.str().c_str());
        CommonNotebook::checkPartModel(env());
      }
    } catch (const IException&) {
      // A length the numeric form cannot take leaves the values as they are.
    }
  }

  bool compareValueFits() const {
    const unsigned long type = static_cast<unsigned long>(part_->queryControlType(env()));
    auto* entry = dynamic_cast<PFormatEntryWindow*>(part_);
    if (!entry || (type != kEntryFieldType && type != kSubfileEntryFieldType) || entry->_get_us_ValidityCheck(env()) != 1) return true;
    return compareValueFits(entry->checkText(PFormatEntryWindow::kCompareValue), selectedType());
  }
  static bool compareValueFits(const std::string& value, unsigned short type) {
    return compareValueFitsType(value, type);
  }
  // The compare value as the message names it: in display form for the
  // type, length and decimal positions the page shows.
  IString externalCompareValue() const {
    auto* entry = dynamic_cast<PFormatEntryWindow*>(part_);
    const IString value(entry ? entry->checkText(PFormatEntryWindow::kCompareValue) : "");
    const Validate shown(static_cast<FieldAttrs::DATATYPES>(selectedType()),
                         static_cast<unsigned short>(length_ ? length_->value() : dataLength_),
                         static_cast<unsigned short>(decimals_ ? decimals_->value() : decimals_v_),
                         static_cast<FieldAttrs::VALIDITYTYPES>(0), IString(), IString(), IString(),
                         static_cast<FieldAttrs::COMPARISONTYPES>(0));
    return shown.displayToExternalForm(value);
  }

  void showDatabaseAttributes() const {
    auto set = [this](unsigned long id, const IString& text) {
      if (IWindow* w = control(id)) w->setText(text);
    };
    if (dbRef().empty()) {
      for (unsigned long id : {kDbType, kDbLength, kDbDecimals}) set(id, IString());
      return;
    }
    const unsigned short dbType = part_->_get_us_DBDataType(env());
    if (dbType < kTypes) set(kDbType, notebook_.text(kFirstTypeText + dbType));
    set(kDbLength, IString(std::to_string(part_->_get_us_DBDataLength(env())).c_str()));
    set(kDbDecimals, IString(std::to_string(part_->_get_us_DBDecimalPlaces(env())).c_str()));
  }

  void enableDecimalPlaces() const {
    if (decimals_) decimals_->enable(selectedType() == 0);
  }

  void refuse(unsigned long message, IWindow* field) {
    notebook_.showPageMessage(message);
    if (field) field->setFocus();
  }

  void setNonOmnui() {
    try {
      part_->setNonOmnuiAttributes(env());
    } catch (const IException&) {
      notebook_.showPageMessage(kMessageStoreFailed);
    }
    CommonNotebook::checkPartModel(env());
  }
  void refreshPart() {
    notebook_.guardedStep([this] {
      setNonOmnui();
      part_->makeObjectDirty(env());
    });
  }

  PFormatTextWindow* part_;
  ISpinButton* length_ = nullptr;
  ISpinButton* decimals_ = nullptr;
  IComboBox* types_ = nullptr;
  unsigned short initialType_ = 0, initialLength_ = 0, initialDecimals_ = 0;
  unsigned short dataType_ = 0, dataLength_ = 0, decimals_v_ = 0;
  std::string text_, dbRefField_;
  bool typeChanged_ = false, lengthChanged_ = false, decimalsChanged_ = false;
  bool quiet_ = false;
  EditForwarder edits_{[this](unsigned long id) { changed(id); }};
  SelectForwarder selects_{[this](unsigned long id) { changed(id); }};
};

}  // namespace

LengthRange dataLengthRange(unsigned short type, unsigned short textLength) {
  const long t = textLength;
  if (type == 0) return {t ? t : 1, 31};
  if (type == 1) return {t ? t : 1, 255};
  return {t >= 4 ? t : 4, 255};
}

bool compareValueFitsType(const std::string& value, unsigned short type) {
  const IString text(value.c_str());
  switch (type) {
    case 0: return value.find_first_not_of("0123456789") == std::string::npos;
    case 2:
    case 3: {
      // Characters and bytes as the host counts them: each double-byte
      // character is one character of two bytes.
      const long chars = AStringLengthValidation::realStrLength(text, FieldAttrs::CHARACTER);
      const long bytes = AStringLengthValidation::realStrLength(text, FieldAttrs::DBCSONLY) - 2;
      const long doubleBytes = bytes - chars, singles = chars - doubleBytes;
      return type == 2 ? singles == 0 : (singles == 0 || doubleBytes == 0);
    }
    default: return true;
  }
}

std::unique_ptr<PageDialog> makeDataTypePage(CommonNotebook& notebook, const PageEntry& entry) {
  if (auto* part = dynamic_cast<PFormatTextWindow*>(notebook.editedControl()))
    return std::make_unique<DataTypePageDialog>(notebook, entry, part);
  return std::make_unique<PageDialog>(notebook, entry);
}

}  // namespace kapenb
