// The host field's entry field and static text.
#include "gui/controlkit/fields/entryfield.h"

#include "gui/controlkit/fields/hostfield.h"

namespace controlkit {
namespace {

FieldAttrs attrsOf(unsigned short dataType, unsigned short length, unsigned short decimals, unsigned short editType,
                   char editCode, unsigned short modifier, const char* editWord, const char* placeholder,
                   char decimalMark, char thousandsMark, const char* currency, unsigned short validity = 0,
                   unsigned short comparison = 0, const char* compValue = "", const char* rangeMin = "",
                   const char* rangeMax = "") {
  return FieldAttrs(static_cast<FieldAttrs::DATATYPES>(dataType), length, decimals,
                    static_cast<FieldAttrs::EDITTYPES>(editType), editCode, static_cast<unsigned char>(modifier),
                    editWord, placeholder, decimalMark, thousandsMark, currency,
                    static_cast<FieldAttrs::VALIDITYTYPES>(validity),
                    static_cast<FieldAttrs::COMPARISONTYPES>(comparison), compValue, rangeMin, rangeMax);
}

Validate plainCheck(FieldAttrs::DATATYPES type, unsigned short length, unsigned short decimals) {
  return Validate(type, length, decimals, FieldAttrs::NOCHECK, "", "", "", FieldAttrs::EQ);
}

}  // namespace

// --- entry field -----------------------------------------------------------

AEntryField::AEntryField(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
                         unsigned short dataType, unsigned short length, unsigned short decimals,
                         unsigned short editType, char editCode, unsigned short modifier, const char* editWord,
                         const char* placeholder, char decimalMark, char thousandsMark, const char* currency,
                         unsigned short validity, unsigned short comparison, const char* compValue,
                         const char* rangeMin, const char* rangeMax)
    : IEntryField(id, parent, owner, rect) {
  setupDetail(attrsOf(dataType, length, decimals, editType, editCode, modifier, editWord, placeholder, decimalMark,
                      thousandsMark, currency, validity, comparison, compValue, rangeMin, rangeMax));
}

AEntryField::~AEntryField() { dropHelpers(); }

void AEntryField::dropHelpers() {
  if (keys_) keys_->stopHandlingEventsFor(this);
  keys_.reset();
  zoned_.reset();
  edit_.reset();
  validate_.reset();
}

void AEntryField::setFieldAttrs(unsigned short dataType, unsigned short length, unsigned short decimals,
                                unsigned short editType, char editCode, unsigned short modifier, const char* editWord,
                                const char* placeholder, char decimalMark, char thousandsMark, const char* currency,
                                unsigned short validity, unsigned short comparison, const char* compValue,
                                const char* rangeMin, const char* rangeMax) {
  dropHelpers();
  setupDetail(attrsOf(dataType, length, decimals, editType, editCode, modifier, editWord, placeholder, decimalMark,
                      thousandsMark, currency, validity, comparison, compValue, rangeMin, rangeMax));
  refresh();
}

void AEntryField::setupDetail(const FieldAttrs& a) {
  length_ = a.length;
  decimals_ = a.decimals;
  dataType_ = a.dataType;
  editType_ = a.editType;
  stored_ = displayed_ = IString();
  validated_ = 0;
  edit_ = std::make_unique<EditWord>(editWordOf(a));
  validate_ = std::make_unique<Validate>(a.dataType, a.length, a.decimals, a.validityType, a.rangeMin, a.rangeMax,
                                         a.compValue, a.comparisonType);
  const int signs = !(a.editType == FieldAttrs::EDITCODE && a.editCode == 'Z');
  keys_ = std::make_unique<TarsinKeyboardHandler>(this, TarsinKeyboardHandler::ENTRYFIELD, a.dataType, a.editType,
                                                  a.length, a.decimals, signs, 1);
  keys_->handleEventsFor(this);
  if (a.dataType == FieldAttrs::NUMERIC) {
    zoned_ = std::make_unique<ZonedDecimal>(a.length, a.decimals);
    setLimit(kNumericLimit);
  } else if (a.dataType == FieldAttrs::DBCSONLY) {
    if (a.length > 2) setLimit(a.length - 2u);
  } else {
    setLimit(a.length);
  }
}

int AEntryField::displayValue(const IString& value, int validate) {
  validated_ = 0;
  if (dataType_ == FieldAttrs::NUMERIC) setLimit(kNumericLimit);
  const HostValue v = hostValueOf(value, dataType_, length_, zoned_.get(), *edit_);
  if (validate && !validate_->isValid(v.plain)) return 0;
  stored_ = dataType_ == FieldAttrs::NUMERIC ? v.stored : value;
  keys_->setRestoreValue(v.plain);
  keys_->setFirstKey();
  keys_->resetChangeStatus();
  displayed_ = v.shown;
  setText(displayed_);
  if (validate) validated_ = 1;
  keys_->setCursor({0, -1});
  return 1;
}

int AEntryField::getValue(IString& value) {
  const IString typed = text();
  const bool untouched = typed == displayed_ && !keys_->hasChanged();
  if (validated_ && untouched) {
    value = paddedDoubleByte(stored_, dataType_, length_);
    return 1;
  }
  IString candidate = untouched ? keys_->restoreValue() : typed;
  if (dataType_ == FieldAttrs::NUMERIC && !untouched) {
    IString number;
    if (!validate_->processString(IString::strip(candidate), number, edit_->decimals())) number = IString();
    candidate = number;
  }
  if (!validate_->isValid(candidate)) {
    value = IString();
    validated_ = 0;
    return 0;
  }
  validated_ = 1;
  IString shown = candidate;
  if (dataType_ == FieldAttrs::NUMERIC) {
    IString key;
    IString raw;
    validate_->makeNumericString(candidate, key, raw);
    stored_ = zoned_->numericToZonedDecimal(validate_->rawToExternal(raw));
    const HostValue v = hostValueOf(stored_, dataType_, length_, zoned_.get(), *edit_);
    keys_->setRestoreValue(v.plain);
    shown = v.shown;
  } else {
    stored_ = candidate;
    keys_->setRestoreValue(candidate);
  }
  if (keys_->hasChanged() || typed != displayed_) displayed_ = shown;
  value = paddedDoubleByte(stored_, dataType_, length_);
  return 1;
}

int AEntryField::isValid(const IString& value, IString& stored) const {
  stored = value;
  if (!validate_->isValid(value)) return 0;
  if (dataType_ == FieldAttrs::NUMERIC) {
    IString key;
    IString raw;
    validate_->makeNumericString(value, key, raw);
    stored = zoned_->numericToZonedDecimal(validate_->rawToExternal(raw));
  }
  return 1;
}

// --- static text -----------------------------------------------------------

AStaticText::AStaticText(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
                         unsigned short dataType, unsigned short length, unsigned short decimals,
                         unsigned short editType, char editCode, unsigned short modifier, const char* editWord,
                         const char* placeholder, char decimalMark, char thousandsMark, const char* currency)
    : IStaticText(id, parent, owner, rect) {
  setupDetail(attrsOf(dataType, length, decimals, editType, editCode, modifier, editWord, placeholder, decimalMark,
                      thousandsMark, currency));
}

AStaticText::AStaticText(unsigned long id, IWindow* parent, unsigned short dataType, unsigned short length,
                         unsigned short decimals, unsigned short editType, char editCode, unsigned short modifier,
                         const char* editWord, const char* placeholder, char decimalMark, char thousandsMark,
                         const char* currency)
    : AStaticText(id, parent, nullptr, IRectangle(), dataType, length, decimals, editType, editCode, modifier,
                  editWord, placeholder, decimalMark, thousandsMark, currency) {}

AStaticText::~AStaticText() = default;

void AStaticText::setFieldAttrs(unsigned short dataType, unsigned short length, unsigned short decimals,
                                unsigned short editType, char editCode, unsigned short modifier, const char* editWord,
                                const char* placeholder, char decimalMark, char thousandsMark, const char* currency) {
  zoned_.reset();
  edit_.reset();
  setupDetail(attrsOf(dataType, length, decimals, editType, editCode, modifier, editWord, placeholder, decimalMark,
                      thousandsMark, currency));
  refresh();
}

void AStaticText::setupDetail(const FieldAttrs& a) {
  decimal_ = userDecimalSymbol();
  dataType_ = a.dataType;
  length_ = a.length;
  decimals_ = a.decimals;
  edit_ = std::make_unique<EditWord>(editWordOf(a));
  if (a.dataType == FieldAttrs::NUMERIC) zoned_ = std::make_unique<ZonedDecimal>(a.length, a.decimals);
}

int AStaticText::displayValue(const IString& value, int validate) {
  const HostValue v = hostValueOf(value, dataType_, length_, zoned_.get(), *edit_, true);
  if (validate && !plainCheck(dataType_, length_, decimals_).isValid(v.plain)) return 0;
  value_ = v.stored;
  setText(v.shown);
  return 1;
}

IString AStaticText::getValue() const { return paddedDoubleByte(value_, dataType_, length_); }

int AStaticText::isValid(const IString& value, IString& stored) const {
  stored = value;
  if (!plainCheck(dataType_, length_, decimals_).isValid(value)) return 0;
  if (dataType_ == FieldAttrs::NUMERIC) stored = zoned_->numericToZonedDecimal(value);
  return 1;
}

}  // namespace controlkit
