#include "gui/partmodel/parts/formatwindows.h"

#include "gui/partmodel/builder/room.h"
#include "gui/partmodel/ormelmanager.h"

namespace {

ormel::ClassInfo dbInfo() {
  return {"PDBWindow", kPartModule, &PTextWindowNewClass, nullptr, nullptr, nullptr, nullptr,
          {ORMEL_METHOD(PDBWindow, _get_s_DBRefField), ORMEL_METHOD(PDBWindow, _set_s_DBRefField)}, {},
          kDBWindowMinorVersion};
}
ormel::ClassInfo multTextInfo() {
  return {"PMultTextWindow", kPartModule, &PDBWindowNewClass, nullptr, nullptr, nullptr, nullptr,
          {ORMEL_METHOD(PMultTextWindow, replaceMultTextEntry), ORMEL_METHOD(PMultTextWindow, getMultTextEntry),
           ORMEL_METHOD(PMultTextWindow, addMultTextEntry), ORMEL_METHOD(PMultTextWindow, deleteMultTextEntry),
           ORMEL_METHOD(PMultTextWindow, getMultTextEntryCount),
           {"_get_values", nullptr}, {"_set_values", nullptr}, {"_get_dbvalues", nullptr}, {"_set_dbvalues", nullptr},
           ORMEL_METHOD(PMultTextWindow, _get_c_KeySeparator), ORMEL_METHOD(PMultTextWindow, _set_c_KeySeparator),
           ORMEL_METHOD(PMultTextWindow, _get_us_FieldLength), ORMEL_METHOD(PMultTextWindow, _set_us_FieldLength),
           ORMEL_METHOD(PMultTextWindow, _get_us_DBFieldLength),
           ORMEL_METHOD(PMultTextWindow, _set_us_DBFieldLength),
           ORMEL_METHOD(PMultTextWindow, _get_c_Delimiter), ORMEL_METHOD(PMultTextWindow, _set_c_Delimiter)},
          {},
          kMultTextMinorVersion};
}
ormel::ClassInfo formatTextInfo() {
  return {"PFormatTextWindow", kPartModule, &PDBWindowNewClass, nullptr, nullptr, nullptr, nullptr,
          {ORMEL_METHOD(PFormatTextWindow, _get_us_DataType), ORMEL_METHOD(PFormatTextWindow, _set_us_DataType),
           ORMEL_METHOD(PFormatTextWindow, _get_us_DataLength), ORMEL_METHOD(PFormatTextWindow, _set_us_DataLength),
           ORMEL_METHOD(PFormatTextWindow, _get_us_DecimalPlaces),
           ORMEL_METHOD(PFormatTextWindow, _set_us_DecimalPlaces),
           ORMEL_METHOD(PFormatTextWindow, _get_us_DBDataType), ORMEL_METHOD(PFormatTextWindow, _set_us_DBDataType),
           ORMEL_METHOD(PFormatTextWindow, _get_us_DBDataLength),
           ORMEL_METHOD(PFormatTextWindow, _set_us_DBDataLength),
           ORMEL_METHOD(PFormatTextWindow, _get_us_DBDecimalPlaces),
           ORMEL_METHOD(PFormatTextWindow, _set_us_DBDecimalPlaces),
           ORMEL_METHOD(PFormatTextWindow, _get_us_Edit), ORMEL_METHOD(PFormatTextWindow, _set_us_Edit),
           ORMEL_METHOD(PFormatTextWindow, _get_c_EditCode), ORMEL_METHOD(PFormatTextWindow, _set_c_EditCode),
           ORMEL_METHOD(PFormatTextWindow, _get_us_EditCodeParm),
           ORMEL_METHOD(PFormatTextWindow, _set_us_EditCodeParm),
           ORMEL_METHOD(PFormatTextWindow, _get_us_DBEdit), ORMEL_METHOD(PFormatTextWindow, _set_us_DBEdit),
           ORMEL_METHOD(PFormatTextWindow, _get_c_DBEditCode), ORMEL_METHOD(PFormatTextWindow, _set_c_DBEditCode),
           ORMEL_METHOD(PFormatTextWindow, _get_us_DBEditCodeParm),
           ORMEL_METHOD(PFormatTextWindow, _set_us_DBEditCodeParm),
           ORMEL_METHOD(PFormatTextWindow, _get_s_EditWord), ORMEL_METHOD(PFormatTextWindow, _set_s_EditWord),
           ORMEL_METHOD(PFormatTextWindow, _get_s_DBEditWord), ORMEL_METHOD(PFormatTextWindow, _set_s_DBEditWord),
           ORMEL_METHOD(PFormatTextWindow, _get_c_DecimalSymbol),
           ORMEL_METHOD(PFormatTextWindow, _set_c_DecimalSymbol),
           ORMEL_METHOD(PFormatTextWindow, _get_c_ThousandSeparator),
           ORMEL_METHOD(PFormatTextWindow, _set_c_ThousandSeparator),
           ORMEL_METHOD(PFormatTextWindow, _get_s_CurrencySymbol),
           ORMEL_METHOD(PFormatTextWindow, _set_s_CurrencySymbol),
           ORMEL_METHOD(PFormatTextWindow, _get_s_OutputCurrencySym),
           ORMEL_METHOD(PFormatTextWindow, _set_s_OutputCurrencySym)},
          {},
          kFormatMinorVersion};
}
ormel::ClassInfo formatEntryInfo() {
  return {"PFormatEntryWindow", kPartModule, &PFormatTextWindowNewClass, nullptr, nullptr, nullptr, nullptr,
          {ORMEL_METHOD(PFormatEntryWindow, _get_us_ValidityCheck),
           ORMEL_METHOD(PFormatEntryWindow, _set_us_ValidityCheck),
           ORMEL_METHOD(PFormatEntryWindow, _get_us_CompareOp), ORMEL_METHOD(PFormatEntryWindow, _set_us_CompareOp),
           ORMEL_METHOD(PFormatEntryWindow, _get_us_DBCompareOp),
           ORMEL_METHOD(PFormatEntryWindow, _set_us_DBCompareOp),
           ORMEL_METHOD(PFormatEntryWindow, _get_s_CompareValue),
           ORMEL_METHOD(PFormatEntryWindow, _set_s_CompareValue),
           ORMEL_METHOD(PFormatEntryWindow, _get_s_DBCompareValue),
           ORMEL_METHOD(PFormatEntryWindow, _set_s_DBCompareValue),
           ORMEL_METHOD(PFormatEntryWindow, _get_s_RangeMin), ORMEL_METHOD(PFormatEntryWindow, _set_s_RangeMin),
           ORMEL_METHOD(PFormatEntryWindow, _get_s_DBRangeMin), ORMEL_METHOD(PFormatEntryWindow, _set_s_DBRangeMin),
           ORMEL_METHOD(PFormatEntryWindow, _get_s_RangeMax), ORMEL_METHOD(PFormatEntryWindow, _set_s_RangeMax),
           ORMEL_METHOD(PFormatEntryWindow, _get_s_DBRangeMax), ORMEL_METHOD(PFormatEntryWindow, _set_s_DBRangeMax),
           ORMEL_METHOD(PFormatEntryWindow, _get_s_ValidationMessage),
           ORMEL_METHOD(PFormatEntryWindow, _set_s_ValidationMessage)},
          {},
          kFormatMinorVersion};
}

// Stores a text unless it is null, which records the setter's reason.
void storeText(PWindow* part, std::string& field, const char* text, unsigned long group, unsigned long reason) {
  if (!text) {
    setNylException(part, group, reason);
    return;
  }
  field = text;
}

std::string resourceText(PWindow* part, Environment* ev, unsigned long number) {
  IString text;
  if (const M_PWindow* meta = part->metaclassObject()) meta->getStringResource(ev, text, number, true, 0);
  return std::string(text);
}

std::string charText(char c) { return c ? std::string(1, c) : std::string(); }

}  // namespace

ORMEL_DEFINE_CLASS(PDBWindow, PDBWindow, kPartModule, dbInfo);
ORMEL_DEFINE_CLASS(PMultTextWindow, PMultTextWindow, kPartModule, multTextInfo);
ORMEL_DEFINE_CLASS(PFormatTextWindow, PFormatTextWindow, kPartModule, formatTextInfo);
ORMEL_DEFINE_CLASS(PFormatEntryWindow, PFormatEntryWindow, kPartModule, formatEntryInfo);

// --- PDBWindow

const char* PDBWindow::_get_s_DBRefField(Environment*) const {
  ormel::ormelTraceMethod("control\\common\\pdbwin", 1, "PDBWindow", "_get_s_DBRefField");
  return hasDBRefField_ ? dbRefField_.c_str() : nullptr;
}

void PDBWindow::_set_s_DBRefField(Environment*, const char* name) {
  ormel::ormelTraceMethod("control\\common\\pdbwin", 1, "PDBWindow", "_set_s_DBRefField");
  setOwnedText(dbRefField_, hasDBRefField_, name, kDBWindowGroup, 1);
}

void PDBWindow::initDefaultAttributes(Environment* ev) {
  _set_s_DBRefField(ev, "");
  PTextWindow::initDefaultAttributes(ev);
}

void PDBWindow::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  if (auto* t = dynamic_cast<PDBWindow*>(target)) t->_set_s_DBRefField(ev, dbRefField_.c_str());
  PTextWindow::copyAttributes(ev, target, flag);
}

void PDBWindow::initializeAttributesFromFile(Environment* ev, PartDefinitionReader& r) {
  PTextWindow::initializeAttributesFromFile(ev, r);
  if (!r.readDefinitionString()) _set_s_DBRefField(ev, r.restoreDefinitionBlanks().c_str());
  if (!r.readDefinitionLong()) {
    unsigned long flags = _get_ul_TolqaStyles(ev);
    if (r.longValue & 0x1) flags |= kFlagDragEnabled;
    if (r.longValue & 0x2) flags |= kFlagDropEnabled;
    _set_ul_TolqaStyles(ev, flags);
  }
}

void PDBWindow::externalize_to_stream(CosPersistenceStream::Stream& s) {
  PTextWindow::externalize_to_stream(s);
  static const char* const labels[] = {"[DBRefName]=", nullptr};
  s.setKeywordTable(labels);
  s.write_string(dbRefField_);
}

void PDBWindow::internalize_from_stream(CosPersistenceStream::Stream& s) {
  PTextWindow::internalize_from_stream(s);
  Environment* ev = ormel::ormelGetGlobalEnvironment();
  dbRefField_ = s.read_string();
  hasDBRefField_ = true;
  if (_get_ul_MinorVersion(ev) < kDBWindowMinorVersion) {
    // The older layout keeps drag and drop in a word of their own.
    const std::uint32_t word = s.read_unsigned_long();
    unsigned long flags = _get_ul_TolqaStyles(ev);
    if (word & 0x1) flags |= kFlagDragEnabled;
    if (word & 0x2) flags |= kFlagDropEnabled;
    _set_ul_TolqaStyles(ev, flags);
    _set_ul_MinorVersion(ev, kDBWindowMinorVersion);
  }
}

void PDBWindow::describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) {
  PTextWindow::describeAttributes(ev, out);
  out.emplace_back("DBRefName", dbRefField_);
}

// --- PFormatTextWindow

void PFormatTextWindow::_set_s_EditWord(Environment*, const char* text) {
  traceFormatText("_set_s_EditWord");
  storeText(this, editWord_, text, kFormatTextGroup, 2);
}
void PFormatTextWindow::_set_s_DBEditWord(Environment*, const char* text) {
  traceFormatText("_set_s_DBEditWord");
  storeText(this, dbEditWord_, text, kFormatTextGroup, 3);
}
void PFormatTextWindow::_set_s_CurrencySymbol(Environment*, const char* text) {
  traceFormatText("_set_s_CurrencySymbol");
  storeText(this, currency_, text, kFormatTextGroup, 1);
}
void PFormatTextWindow::_set_s_OutputCurrencySym(Environment*, const char* text) {
  traceFormatText("_set_s_OutputCurrencySym");
  storeText(this, outputCurrency_, text, kFormatTextGroup, 1);
}

std::string PFormatTextWindow::getValidationFlags(Environment* ev) { return OmnuiControls::getValidationFlags(ev, this); }
void PFormatTextWindow::setTextAndValidationFlags(Environment* ev, const char* text, const char* flags) {
  OmnuiControls::instance()->setTextAndValidationFlags(ev, text, flags, this);
}

void PFormatTextWindow::initDefaultAttributes(Environment* ev) {
  dataType_ = 1;
  dataLength_ = 255;
  decimals_ = 0;
  dbDataType_ = 0;
  dbDataLength_ = 1;
  dbDecimals_ = 0;
  edit_ = 0;
  editCode_ = '1';
  editCodeParm_ = 0;
  editWord_.clear();
  dbEdit_ = 1;
  dbEditCode_ = '1';
  dbEditCodeParm_ = 0;
  dbEditWord_.clear();
  currency_ = resourceText(this, ev, 3001);
  const std::string decimal = resourceText(this, ev, 3002);
  const std::string thousands = resourceText(this, ev, 3003);
  decimalSymbol_ = decimal.empty() ? 0 : decimal[0];
  thousandSeparator_ = thousands.empty() ? 0 : thousands[0];
  outputCurrency_.clear();
  PDBWindow::initDefaultAttributes(ev);
}

void PFormatTextWindow::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  if (auto* t = dynamic_cast<PFormatTextWindow*>(target)) {
    t->dataType_ = dataType_;
    t->dataLength_ = dataLength_;
    t->decimals_ = decimals_;
    t->dbDataType_ = dbDataType_;
    t->dbDataLength_ = dbDataLength_;
    t->dbDecimals_ = dbDecimals_;
    t->edit_ = edit_;
    t->editCode_ = editCode_;
    t->editCodeParm_ = editCodeParm_;
    t->dbEdit_ = dbEdit_;
    t->dbEditCode_ = dbEditCode_;
    t->dbEditCodeParm_ = dbEditCodeParm_;
    t->_set_s_CurrencySymbol(ev, currency_.c_str());
    t->_set_s_EditWord(ev, editWord_.c_str());
    t->_set_s_DBEditWord(ev, dbEditWord_.c_str());
    t->decimalSymbol_ = decimalSymbol_;
    t->thousandSeparator_ = thousandSeparator_;
    t->_set_s_OutputCurrencySym(ev, outputCurrency_.c_str());
  }
  PDBWindow::copyAttributes(ev, target, flag);
}

void PFormatTextWindow::initializeAttributesFromFile(Environment* ev, PartDefinitionReader& r) {
  PDBWindow::initializeAttributesFromFile(ev, r);
  for (unsigned short* field : {&dataType_, &dataLength_, &decimals_, &dbDataType_, &dbDataLength_, &dbDecimals_,
                                &edit_})
    if (!r.readDefinitionLong()) *field = static_cast<unsigned short>(r.longValue);
  if (!r.readDefinitionChar()) editCode_ = r.definitionValueChar();
  if (!r.readDefinitionLong()) editCodeParm_ = static_cast<unsigned short>(r.longValue);
  if (!r.readDefinitionString()) editWord_ = r.restoreDefinitionBlanks();
  if (!r.readDefinitionLong()) dbEdit_ = static_cast<unsigned short>(r.longValue);
  if (!r.readDefinitionChar()) dbEditCode_ = r.definitionValueChar();
  if (!r.readDefinitionLong()) dbEditCodeParm_ = static_cast<unsigned short>(r.longValue);
  if (!r.readDefinitionString()) dbEditWord_ = r.restoreDefinitionBlanks();
  if (!r.readDefinitionString()) currency_ = r.restoreDefinitionBlanks();
  if (!r.readDefinitionChar()) decimalSymbol_ = r.definitionValueChar();
  if (!r.readDefinitionChar()) thousandSeparator_ = r.definitionValueChar();
  outputCurrency_.clear();
}

void PFormatTextWindow::externalize_to_stream(CosPersistenceStream::Stream& s) {
  PDBWindow::externalize_to_stream(s);
  static const char* const labels[] = {
      "DataType=",         "[DataLength]=",      "[DecimalPlaces]=",   "[DBDataType]=",
      "[DBDataLength]=",   "[DBDecimalPlaces]=", "[Edit]=",            "[EditCode]=",
      "[EditCodeParm]=",   "[DBEdit]=",          "[DBEditCode]=",      "[DBEditCodeParm]=",
      "[CurrencySymbol]=", "[EditWord]=",        "[DBEditWord]=",      "[DecimalSymbol]=",
      "[ThousandSeparator]=", "[OutputCurrencySymbol]=", nullptr};
  s.setKeywordTable(labels);
  for (unsigned short v : {dataType_, dataLength_, decimals_, dbDataType_, dbDataLength_, dbDecimals_, edit_})
    s.write_unsigned_short(v);
  s.write_char(editCode_);
  s.write_unsigned_short(editCodeParm_);
  s.write_unsigned_short(dbEdit_);
  s.write_char(dbEditCode_);
  s.write_unsigned_short(dbEditCodeParm_);
  s.write_string(currency_);
  s.write_string(editWord_);
  s.write_string(dbEditWord_);
  s.write_char(decimalSymbol_);
  s.write_char(thousandSeparator_);
  s.write_string(outputCurrency_);
}

void PFormatTextWindow::internalize_from_stream(CosPersistenceStream::Stream& s) {
  PDBWindow::internalize_from_stream(s);
  Environment* ev = ormel::ormelGetGlobalEnvironment();
  for (unsigned short* field : {&dataType_, &dataLength_, &decimals_, &dbDataType_, &dbDataLength_, &dbDecimals_,
                                &edit_})
    *field = s.read_unsigned_short();
  editCode_ = s.read_char();
  editCodeParm_ = s.read_unsigned_short();
  dbEdit_ = s.read_unsigned_short();
  dbEditCode_ = s.read_char();
  dbEditCodeParm_ = s.read_unsigned_short();
  currency_ = s.read_string();
  editWord_ = s.read_string();
  dbEditWord_ = s.read_string();
  decimalSymbol_ = s.read_char();
  thousandSeparator_ = s.read_char();
  if (_get_ul_MinorVersion(ev) < kFormatMinorVersion) {
    outputCurrency_.clear();
    _set_ul_MinorVersion(ev, kFormatMinorVersion);
  } else {
    outputCurrency_ = s.read_string();
  }
}

void PFormatTextWindow::describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) {
  PDBWindow::describeAttributes(ev, out);
  const std::pair<const char*, unsigned short> numbers[] = {
      {"DataType", dataType_}, {"DataLength", dataLength_}, {"DecimalPlaces", decimals_},
      {"DBDataType", dbDataType_}, {"DBDataLength", dbDataLength_}, {"DBDecimalPlaces", dbDecimals_},
      {"Edit", edit_}};
  for (const auto& [name, value] : numbers) out.emplace_back(name, std::to_string(value));
  out.emplace_back("EditCode", charText(editCode_));
  out.emplace_back("EditCodeParm", std::to_string(editCodeParm_));
  out.emplace_back("DBEdit", std::to_string(dbEdit_));
  out.emplace_back("DBEditCode", charText(dbEditCode_));
  out.emplace_back("DBEditCodeParm", std::to_string(dbEditCodeParm_));
  out.emplace_back("CurrencySymbol", currency_);
  out.emplace_back("EditWord", editWord_);
  out.emplace_back("DBEditWord", dbEditWord_);
  out.emplace_back("DecimalSymbol", charText(decimalSymbol_));
  out.emplace_back("ThousandSeparator", charText(thousandSeparator_));
  out.emplace_back("OutputCurrencySymbol", outputCurrency_);
}

// --- PFormatEntryWindow

void PFormatEntryWindow::setCheckText(Environment*, CheckText which, const char* text) {
  storeText(this, texts_[which], text, kFormatEntryGroup, static_cast<unsigned long>(which) + 1);
}

void PFormatEntryWindow::initDefaultAttributes(Environment* ev) {
  validityCheck_ = compareOp_ = dbCompareOp_ = 0;
  for (std::string& t : texts_) t.clear();
  PFormatTextWindow::initDefaultAttributes(ev);
}

void PFormatEntryWindow::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  if (auto* t = dynamic_cast<PFormatEntryWindow*>(target)) {
    t->validityCheck_ = validityCheck_;
    t->compareOp_ = compareOp_;
    t->dbCompareOp_ = dbCompareOp_;
    for (int i = 0; i <= kMessage; ++i) t->setCheckText(ev, CheckText(i), texts_[i].c_str());
  }
  PFormatTextWindow::copyAttributes(ev, target, flag);
}

void PFormatEntryWindow::initializeAttributesFromFile(Environment* ev, PartDefinitionReader& r) {
  PFormatTextWindow::initializeAttributesFromFile(ev, r);
  for (unsigned short* field : {&validityCheck_, &compareOp_, &dbCompareOp_})
    if (!r.readDefinitionLong()) *field = static_cast<unsigned short>(r.longValue);
  for (int i = 0; i < kMessage; ++i)
    if (!r.readDefinitionString()) texts_[i] = r.restoreDefinitionBlanks();
}

void PFormatEntryWindow::externalize_to_stream(CosPersistenceStream::Stream& s) {
  PFormatTextWindow::externalize_to_stream(s);
  static const char* const labels[] = {"[ValidityCheck]=", "[CompareOp]=",   "[DBCompareOp]=", "[CompareValue]=",
                                       "[DBCompareValue]=", "[RangeMin]=",   "[DBRangeMin]=",  "[RangeMax]=",
                                       "[DBRangeMax]=",     "[ValidationMsg]=", nullptr};
  s.setKeywordTable(labels);
  for (unsigned short v : {validityCheck_, compareOp_, dbCompareOp_}) s.write_unsigned_short(v);
  for (const std::string& t : texts_) s.write_string(t);
}

void PFormatEntryWindow::internalize_from_stream(CosPersistenceStream::Stream& s) {
  PFormatTextWindow::internalize_from_stream(s);
  for (unsigned short* field : {&validityCheck_, &compareOp_, &dbCompareOp_}) *field = s.read_unsigned_short();
  for (int i = 0; i < kMessage; ++i) texts_[i] = s.read_string();
  // Compared with the version as stored, before the bases raised it:
  // objects of before 0x70000 hold no validation message.
  constexpr unsigned long kValidationMessageVersion = 0x70000;
  if (storedMinorVersion() < kValidationMessageVersion)
    texts_[kMessage].clear();
  else
    texts_[kMessage] = s.read_string();
}

void PFormatEntryWindow::describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) {
  PFormatTextWindow::describeAttributes(ev, out);
  out.emplace_back("ValidityCheck", std::to_string(validityCheck_));
  out.emplace_back("CompareOp", std::to_string(compareOp_));
  out.emplace_back("DBCompareOp", std::to_string(dbCompareOp_));
  const char* const order[] = {"CompareValue", "DBCompareValue", "RangeMin", "DBRangeMin", "RangeMax",
                               "DBRangeMax", "ValidationMsg"};
  for (int i = 0; i <= kMessage; ++i) out.emplace_back(order[i], texts_[i]);
}

// --- PMultTextWindow

unsigned long insertListValue(std::vector<std::string>& values, const char* text, long index) {
  const auto length = static_cast<long>(values.size());
  if (index < -1) return PMultTextWindow::kBelowMinusOne;
  if (length > 0 && index > length) return PMultTextWindow::kBeyondLength;
  if (length == 0 && index != 0 && index != -1) return PMultTextWindow::kEmptyAtIndex;
  if (text == nullptr) return PMultTextWindow::kSlotTaken;  // nothing to store in the emptied slot
  values.insert(index == -1 || length == 0 ? values.end() : values.begin() + index, text);
  return 0;
}

void writeValueLists(CosPersistenceStream::Stream& s, const std::vector<std::string>& values,
                     const std::vector<std::string>& dbValues, const char* const* itemLabel,
                     const char* const* dbItemLabel) {
  static const char* const count[] = {"Count=", nullptr};
  for (const std::vector<std::string>* list : {&values, &dbValues}) {
    s.setKeywordTable(count);
    s.write_long(static_cast<std::int32_t>(list->size()));
    for (const std::string& value : *list) {
      s.setKeywordTable(list == &values ? itemLabel : dbItemLabel);
      s.write_string(value);
    }
  }
}

void readValueLists(CosPersistenceStream::Stream& s, std::vector<std::string>& values,
                    std::vector<std::string>& dbValues) {
  for (std::vector<std::string>* list : {&values, &dbValues}) {
    list->clear();
    const std::int32_t n = s.read_long();
    for (std::int32_t i = 0; i < n && !s.host().exceptionPending(); ++i) list->push_back(s.read_string());
  }
}

void PMultTextWindow::addMultTextEntry(Environment*, const char* text, long index, unsigned char which) {
  if (const unsigned long reason = insertListValue(list(which), text, index))
    setNylException(this, kMultTextGroup, reason);
}

void PMultTextWindow::replaceMultTextEntry(Environment* ev, const char* text, long index, unsigned char which) {
  std::vector<std::string>& values = list(which);
  // An index is compared as an unsigned number: a negative one is beyond.
  if (static_cast<unsigned long>(index) >= values.size() || text == nullptr)
    return setNylException(this, kMultTextGroup, kReplaceBeyond);
  values[static_cast<std::size_t>(index)] = text;
  markTreeChanged(ev);
}

void PMultTextWindow::deleteMultTextEntry(Environment* ev, long index, unsigned char which) {
  std::vector<std::string>& values = list(which);
  if (static_cast<unsigned long>(index) >= values.size())
    return setNylException(this, kMultTextGroup, kDeleteBeyond);
  values.erase(values.begin() + index);
  makeObjectDirty(ev);
}

const char* PMultTextWindow::getMultTextEntry(Environment*, long index, unsigned char which) {
  const std::vector<std::string>& values = list(which);
  if (static_cast<unsigned long>(index) >= values.size()) {
    setNylException(this, kMultTextGroup, kGetBeyond);
    return nullptr;
  }
  return values[static_cast<std::size_t>(index)].c_str();
}

long PMultTextWindow::getMultTextEntryCount(Environment*, unsigned char which) const {
  return static_cast<long>(list(which).size());
}

void PMultTextWindow::initDefaultAttributes(Environment* ev) {
  keySeparator_ = ';';
  fieldLength_ = dbFieldLength_ = 255;
  delimiter_ = ' ';
  PDBWindow::initDefaultAttributes(ev);
}

void PMultTextWindow::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  if (auto* t = dynamic_cast<PMultTextWindow*>(target)) {
    t->values_ = values_;
    t->dbValues_ = dbValues_;
    t->keySeparator_ = keySeparator_;
    t->fieldLength_ = fieldLength_;
    t->dbFieldLength_ = dbFieldLength_;
    t->delimiter_ = delimiter_;
  }
  PDBWindow::copyAttributes(ev, target, flag);
}

void PMultTextWindow::initializeAttributesFromFile(Environment* ev, PartDefinitionReader& r) {
  PDBWindow::initializeAttributesFromFile(ev, r);
  for (unsigned char which : {0, 1}) {
    const long n = r.readDefinitionLong() ? 0 : r.longValue;
    for (long i = 0; i < n && !checkException(ev); ++i) {
      r.readDefinitionWord();
      list(which).push_back(r.restoreDefinitionBlanks());
    }
  }
}

void PMultTextWindow::externalize_to_stream(CosPersistenceStream::Stream& s) {
  PDBWindow::externalize_to_stream(s);
  static const char* const item[] = {"[Item]=", nullptr};
  static const char* const dbItem[] = {"[DBRefItem]=", nullptr};
  static const char* const tail[] = {"[ItemKey]=", "FieldLength=", "DBFieldLength=", "Delimiter=", nullptr};
  writeValueLists(s, values_, dbValues_, item, dbItem);
  s.setKeywordTable(tail);
  s.write_char(keySeparator_);
  s.write_unsigned_short(fieldLength_);
  s.write_unsigned_short(dbFieldLength_);
  s.write_char(delimiter_);
}

void PMultTextWindow::internalize_from_stream(CosPersistenceStream::Stream& s) {
  PDBWindow::internalize_from_stream(s);
  Environment* ev = ormel::ormelGetGlobalEnvironment();
  readValueLists(s, values_, dbValues_);
  fieldLength_ = dbFieldLength_ = 255;
  delimiter_ = ' ';
  const unsigned long recorded = _get_ul_MinorVersion(ev);
  if (recorded <= 0x60000) {
    // The older layout has no key separator: the default one.
    keySeparator_ = ';';
    _set_ul_MinorVersion(ev, kMultTextMinorVersion);
    return;
  }
  keySeparator_ = s.read_char();
  if (recorded > 0x70000) {
    fieldLength_ = s.read_unsigned_short();
    dbFieldLength_ = s.read_unsigned_short();
    delimiter_ = s.read_char();
  } else {
    _set_ul_MinorVersion(ev, kMultTextMinorVersion);
  }
}

void PMultTextWindow::describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) {
  PDBWindow::describeAttributes(ev, out);
  for (unsigned char which : {0, 1}) {
    std::string joined;
    for (const std::string& v : list(which)) joined += (joined.empty() ? "" : "|") + v;
    out.emplace_back(which == 1 ? "DBRefItems" : "Items", joined);
  }
  out.emplace_back("ItemKey", charText(keySeparator_));
  out.emplace_back("FieldLength", std::to_string(fieldLength_));
  out.emplace_back("DBFieldLength", std::to_string(dbFieldLength_));
  out.emplace_back("Delimiter", charText(delimiter_));
}
