/*
 * Registers four text window classes and gives them defaults, copying, definition reading and
 * stream storage. The first is the base of the other three: one adds two lists of texts, one adds
 * formatting, and the last extends the formatting class with check texts. Each override does its
 * own share and hands the rest up the chain. Readers and writers call the base first, because
 * definition and stream are read front to back. Loading an older stream also converts it and
 * raises the version number; derived classes therefore ask for the version as stored.
 */
#include "gui/partmodel/parts/formatwindows.h"

#include "gui/partmodel/builder/room.h"
#include "gui/partmodel/ormelmanager.h"

namespace {

// Names PTextWindow as the parent and takes the method table from the attribute macro, so an
// attribute added there is registered too.
ormel::ClassInfo dbInfo() {
  return {"PDBWindow", kPartModule, &PTextWindowNewClass, nullptr, nullptr, nullptr, nullptr,
          {CONTROLKIT_DBWINDOW_ATTRIBUTES(PARTMODEL_SCHEMA_METHOD, PDBWindow)}, {},
          kDBWindowMinorVersion};
}
// Besides the accessors from the attribute macro, the list methods are named one by one; a new
// list method must be added here to be found by name.
ormel::ClassInfo multTextInfo() {
  return {"PMultTextWindow", kPartModule, &PDBWindowNewClass, nullptr, nullptr, nullptr, nullptr,
          {ORMEL_METHOD(PMultTextWindow, replaceMultTextEntry), ORMEL_METHOD(PMultTextWindow, getMultTextEntry),
           ORMEL_METHOD(PMultTextWindow, addMultTextEntry), ORMEL_METHOD(PMultTextWindow, deleteMultTextEntry),
           ORMEL_METHOD(PMultTextWindow, getMultTextEntryCount), ORMEL_METHOD(PMultTextWindow, _get_values),
           ORMEL_METHOD(PMultTextWindow, _set_values), ORMEL_METHOD(PMultTextWindow, _get_dbvalues),
           ORMEL_METHOD(PMultTextWindow, _set_dbvalues),
           CONTROLKIT_MULTTEXTWINDOW_ATTRIBUTES(PARTMODEL_SCHEMA_METHOD, PMultTextWindow)},
          {},
          kMultTextMinorVersion};
}
// Uses the slot form of the attribute macro, passed through schemaSlots, where the other three
// classes list their methods directly.
ormel::ClassInfo formatTextInfo() {
  return {"PFormatTextWindow", kPartModule, &PDBWindowNewClass, nullptr, nullptr, nullptr, nullptr,
          schemaSlots({CONTROLKIT_FORMATTEXTWINDOW_ATTRIBUTES(PARTMODEL_SCHEMA_SLOT, PFormatTextWindow)}),
          {},
          kFormatMinorVersion};
}
// The parent is the formatting class, not PDBWindow, so the check texts come on top of its
// attributes.
ormel::ClassInfo formatEntryInfo() {
  return {"PFormatEntryWindow", kPartModule, &PFormatTextWindowNewClass, nullptr, nullptr, nullptr, nullptr,
          {CONTROLKIT_FORMATENTRYWINDOW_ATTRIBUTES(PARTMODEL_SCHEMA_METHOD, PFormatEntryWindow)},
          {},
          kFormatMinorVersion};
}

// Fetches a text through the part's metaclass object. Without one the result is an empty string,
// which callers have to expect.
std::string resourceText(PWindow* part, Environment* ev, unsigned long number) {
  IString text;
  if (const M_PWindow* meta = part->metaclassObject()) meta->getStringResource(ev, text, number, true, 0);
  return std::string(text);
}

}  // namespace

ORMEL_DEFINE_CLASS(PDBWindow, PDBWindow, kPartModule, dbInfo);
ORMEL_DEFINE_CLASS(PMultTextWindow, PMultTextWindow, kPartModule, multTextInfo);
ORMEL_DEFINE_CLASS(PFormatTextWindow, PFormatTextWindow, kPartModule, formatTextInfo);
ORMEL_DEFINE_CLASS(PFormatEntryWindow, PFormatEntryWindow, kPartModule, formatEntryInfo);

PARTMODEL_SCHEMA_CLASS(PDBWindow, "control\\common\\pdbwin", "PDBWindow", kDBWindowGroup)
PARTMODEL_SCHEMA_DEFINE_ACCESSORS(PDBWindow, CONTROLKIT_DBWINDOW_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_STORED(PDBWindow, CONTROLKIT_DBWINDOW_ATTRIBUTES)
PARTMODEL_SCHEMA_CLASS(PFormatTextWindow, "control\\common\\pftxtwin", "PFormatTextWindow", kFormatTextGroup)
PARTMODEL_SCHEMA_DEFINE_ACCESSORS(PFormatTextWindow, CONTROLKIT_FORMATTEXTWINDOW_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_STORED(PFormatTextWindow, CONTROLKIT_FORMATTEXTWINDOW_ATTRIBUTES)
PARTMODEL_SCHEMA_CLASS(PFormatEntryWindow, "control\\common\\pfentwin", "PFormatEntryWindow", kFormatEntryGroup)
PARTMODEL_SCHEMA_DEFINE_ACCESSORS(PFormatEntryWindow, CONTROLKIT_FORMATENTRYWINDOW_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_STORED(PFormatEntryWindow, CONTROLKIT_FORMATENTRYWINDOW_ATTRIBUTES)
PARTMODEL_SCHEMA_CLASS(PMultTextWindow, "control\\common\\pmtxtwin", "PMultTextWindow", kMultTextGroup)
PARTMODEL_SCHEMA_DEFINE_ACCESSORS(PMultTextWindow, CONTROLKIT_MULTTEXTWINDOW_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_STORED(PMultTextWindow, CONTROLKIT_MULTTEXTWINDOW_ATTRIBUTES)

// --- PDBWindow

void PDBWindow::initDefaultAttributes(Environment* ev) {
  defaultSchemaAttributes();
  PTextWindow::initDefaultAttributes(ev);
}

void PDBWindow::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  copySchemaAttributes(ev, target);
  PTextWindow::copyAttributes(ev, target, flag);
}

// Takes the base's fields first, then one string and one number from the same reader. A value is
// stored only when its read returns 0; otherwise the attribute keeps what it had.
void PDBWindow::initializeAttributesFromFile(Environment* ev, PartDefinitionReader& r) {
  PTextWindow::initializeAttributesFromFile(ev, r);
  if (!r.readDefinitionString()) _set_s_DBRefField(ev, r.restoreDefinitionBlanks().c_str());
  if (!r.readDefinitionLong()) {
    // The number only adds flags: 3 turns on drag and drop, 2 drop alone, and 0 leaves both as
    // they were. The other bits of the word are kept.
    unsigned long flags = _get_ul_TolqaStyles(ev);
    if (r.longValue & 0x1) flags |= kFlagDragEnabled;
    if (r.longValue & 0x2) flags |= kFlagDropEnabled;
    _set_ul_TolqaStyles(ev, flags);
  }
}

void PDBWindow::externalize_to_stream(CosPersistenceStream::Stream& s) {
  PTextWindow::externalize_to_stream(s);
  writeSchemaAttributes(s);
}

void PDBWindow::internalize_from_stream(CosPersistenceStream::Stream& s) {
  PTextWindow::internalize_from_stream(s);
  Environment* ev = ormel::ormelGetGlobalEnvironment();
  readSchemaAttributes(s);
  if (_get_ul_MinorVersion(ev) < kDBWindowMinorVersion) {
    // The older layout keeps drag and drop in a word of their own.
    const std::uint32_t word = s.read_unsigned_long();
    unsigned long flags = _get_ul_TolqaStyles(ev);
    if (word & 0x1) flags |= kFlagDragEnabled;
    if (word & 0x2) flags |= kFlagDropEnabled;
    _set_ul_TolqaStyles(ev, flags);
    // From here on the attribute no longer tells which layout the stream had; that is why the
    // derived classes compare storedMinorVersion instead.
    _set_ul_MinorVersion(ev, kDBWindowMinorVersion);
  }
}

void PDBWindow::describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) {
  PTextWindow::describeAttributes(ev, out);
  describeSchemaAttributes(out);
}

// --- PFormatTextWindow

std::string PFormatTextWindow::getValidationFlags(Environment* ev) { return OmnuiControls::getValidationFlags(ev, this); }
// Passes text and flags on together with this window; parsing and storing are left to
// OmnuiControls, as is the way back in getValidationFlags.
void PFormatTextWindow::setTextAndValidationFlags(Environment* ev, const char* text, const char* flags) {
  OmnuiControls::instance()->setTextAndValidationFlags(ev, text, flags, this);
}

void PFormatTextWindow::initDefaultAttributes(Environment* ev) {
  // Comes first, because the three resource texts below replace the schema's defaults for
  // currency, decimal symbol and thousands separator.
  defaultSchemaAttributes();
  schemaAssign(currency_, resourceText(this, ev, 3001).c_str());
  const std::string decimal = resourceText(this, ev, 3002);
  const std::string thousands = resourceText(this, ev, 3003);
  // Only the first character counts: a resource text "," gives the comma. An empty text gives 0,
  // and the test also keeps the code from taking a character out of nothing.
  decimalSymbol_ = decimal.empty() ? 0 : decimal[0];
  thousandSeparator_ = thousands.empty() ? 0 : thousands[0];
  PDBWindow::initDefaultAttributes(ev);
}

void PFormatTextWindow::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  copySchemaAttributes(ev, target);
  PDBWindow::copyAttributes(ev, target, flag);
}

void PFormatTextWindow::initializeAttributesFromFile(Environment* ev, PartDefinitionReader& r) {
  // The base's fields stand ahead of the format fields in the definition, so this call cannot move
  // below the macro.
  PDBWindow::initializeAttributesFromFile(ev, r);
  CONTROLKIT_FORMATTEXTWINDOW_DEFINITION(PARTMODEL_DEFINITION_READ, _)
  schemaAssign(outputCurrency_, "");
}

void PFormatTextWindow::externalize_to_stream(CosPersistenceStream::Stream& s) {
  PDBWindow::externalize_to_stream(s);
  writeSchemaAttributes(s);
}

void PFormatTextWindow::internalize_from_stream(CosPersistenceStream::Stream& s) {
  PDBWindow::internalize_from_stream(s);
  Environment* ev = ormel::ormelGetGlobalEnvironment();
  readSchemaAttributes(s);
  // The attributes are read in full first, whatever the version. For an older stream the output
  // currency is then emptied, so nothing taken from that layout stays in it.
  if (storedMinorVersion() < kFormatMinorVersion) {
    schemaAssign(outputCurrency_, "");
    _set_ul_MinorVersion(ev, kFormatMinorVersion);
  }
}

void PFormatTextWindow::describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) {
  PDBWindow::describeAttributes(ev, out);
  describeSchemaAttributes(out);
}

// --- PFormatEntryWindow

namespace {

// The check's texts by CheckText.
using CheckTextAccessors = std::pair<const char* (PFormatEntryWindow::*)(Environment*) const,
                                     void (PFormatEntryWindow::*)(Environment*, const char*)>;
// Makes one table entry, a getter and setter pair, by pasting the letter and the name into the
// accessors' names: letter s and a name X give _get_s_X and _set_s_X.
#define PARTMODEL_CHECK_TEXT(C, Name, letter, ...) {&C::_get_##letter##_##Name, &C::_set_##letter##_##Name},
#define PARTMODEL_CHECK_TEXT_IF_s PARTMODEL_CHECK_TEXT
// Attributes with the letters us are no texts and expand to nothing, so they take up no place in
// the table.
#define PARTMODEL_CHECK_TEXT_IF_us(...)
// Chooses by the attribute's letter which of the two macros above applies. An attribute with any
// other letter has no macro to go to and stops the build until one is added.
#define PARTMODEL_CHECK_TEXT_IF(C, Name, letter, ...) PARTMODEL_CHECK_TEXT_IF_##letter(C, Name, letter)
// Holds the text attributes in the order of the attribute macro. CheckText indexes this table
// directly, so its values must follow the same order; reordering or inserting a text attribute
// shifts the entries behind it.
const CheckTextAccessors kCheckTexts[] = {
    CONTROLKIT_FORMATENTRYWINDOW_ATTRIBUTES(PARTMODEL_CHECK_TEXT_IF, PFormatEntryWindow)};
#undef PARTMODEL_CHECK_TEXT_IF
#undef PARTMODEL_CHECK_TEXT_IF_us
#undef PARTMODEL_CHECK_TEXT_IF_s
#undef PARTMODEL_CHECK_TEXT

}  // namespace

// Calls the getter through the table and turns a null into an empty text, so callers need no test
// of their own. The index is not checked; `which` has to be one of the values the table covers.
const char* PFormatEntryWindow::checkText(CheckText which) const {
  const char* text = (this->*kCheckTexts[which].first)(nullptr);
  return text ? text : "";
}

void PFormatEntryWindow::setCheckText(Environment* ev, CheckText which, const char* text) {
  (this->*kCheckTexts[which].second)(ev, text);
}

void PFormatEntryWindow::initDefaultAttributes(Environment* ev) {
  defaultSchemaAttributes();
  PFormatTextWindow::initDefaultAttributes(ev);
}

void PFormatEntryWindow::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  copySchemaAttributes(ev, target);
  PFormatTextWindow::copyAttributes(ev, target, flag);
}

// Reads the base's fields, then this class's own, then the check texts by their CheckText number
// up to, but not including, kMessage. A text whose read does not return 0 keeps its present value.
void PFormatEntryWindow::initializeAttributesFromFile(Environment* ev, PartDefinitionReader& r) {
  PFormatTextWindow::initializeAttributesFromFile(ev, r);
  CONTROLKIT_FORMATENTRYWINDOW_DEFINITION(PARTMODEL_DEFINITION_READ, _)
  // The definition holds no validation message.
  for (int i = 0; i < kMessage; ++i)
    if (!r.readDefinitionString()) setCheckText(ev, CheckText(i), r.restoreDefinitionBlanks().c_str());
}

void PFormatEntryWindow::externalize_to_stream(CosPersistenceStream::Stream& s) {
  PFormatTextWindow::externalize_to_stream(s);
  writeSchemaAttributes(s);
}

void PFormatEntryWindow::internalize_from_stream(CosPersistenceStream::Stream& s) {
  PFormatTextWindow::internalize_from_stream(s);
  // Compared with the version as stored, before the bases raised it.
  readSchemaAttributes(s);
  // For streams older than the message, it is emptied after the read, so the part does not keep a
  // message that its stream did not hold.
  if (storedMinorVersion() < kValidationMessageVersion) schemaAssign(validationMessage_, "");
}

void PFormatEntryWindow::describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) {
  PFormatTextWindow::describeAttributes(ev, out);
  describeSchemaAttributes(out);
}

// --- PMultTextWindow

unsigned long insertListValue(std::vector<std::string>& values, const char* text, long index) {
  const auto length = static_cast<long>(values.size());
  if (index < -1) return PMultTextWindow::kBelowMinusOne;
  if (length > 0 && index > length) return PMultTextWindow::kBeyondLength;
  if (length == 0 && index != 0 && index != -1) return PMultTextWindow::kEmptyAtIndex;
  // Comes after the index checks, so a bad index is reported first. It also has to come before the
  // insert, as a std::string must not be made from null.
  if (text == nullptr) return PMultTextWindow::kSlotTaken;  // nothing to store in the emptied slot
  values.insert(index == -1 || length == 0 ? values.end() : values.begin() + index, text);
  return 0;
}

// Writes each list as its length followed by its values, the display list first. Lists of "A", "B"
// and of nothing give 2, "A", "B", 0. readValueLists relies on this order.
void writeValueLists(CosPersistenceStream::Stream& s, const std::vector<std::string>& values,
                     const std::vector<std::string>& dbValues, const char* const* itemLabel,
                     const char* const* dbItemLabel) {
  static const char* const count[] = {"Count=", nullptr};
  for (const std::vector<std::string>* list : {&values, &dbValues}) {
    s.setKeywordTable(count);
    s.write_long(static_cast<std::int32_t>(list->size()));
    for (const std::string& value : *list) {
      // The label table is set anew for each value, since the count's table was set before it.
      // Comparing the list's address tells which of the two lists is being written.
      s.setKeywordTable(list == &values ? itemLabel : dbItemLabel);
      s.write_string(value);
    }
  }
}

// Replaces both lists. A count of 0 or less leaves a list empty, and a count larger than the
// stream can serve ends at the first failure instead of running to the end.
void readValueLists(CosPersistenceStream::Stream& s, std::vector<std::string>& values,
                    std::vector<std::string>& dbValues) {
  for (std::vector<std::string>* list : {&values, &dbValues}) {
    list->clear();
    const std::int32_t n = s.read_long();
    for (std::int32_t i = 0; i < n && !s.host().exceptionPending(); ++i) list->push_back(s.read_string());
  }
}

// `which` picks the list, 0 for the items and 1 for their database counterparts. insertListValue
// makes the checks and returns the reason, which becomes the exception here.
void PMultTextWindow::addMultTextEntry(Environment*, const char* text, long index, unsigned char which) {
  if (const unsigned long reason = insertListValue(list(which), text, index))
    setNylException(this, kMultTextGroup, reason);
}

void PMultTextWindow::replaceMultTextEntry(Environment* ev, const char* text, long index, unsigned char which) {
  std::vector<std::string>& values = list(which);
  // An index is compared as an unsigned number: a negative one is beyond.
  if (static_cast<unsigned long>(index) >= values.size() || text == nullptr)
    return setNylException(this, kMultTextGroup, kReplaceBeyond);
  // Overwrites in place, so the list keeps its length and the other values their indexes.
  values[static_cast<std::size_t>(index)] = text;
  markTreeChanged(ev);
}

void PMultTextWindow::deleteMultTextEntry(Environment* ev, long index, unsigned char which) {
  std::vector<std::string>& values = list(which);
  if (static_cast<unsigned long>(index) >= values.size())
    return setNylException(this, kMultTextGroup, kDeleteBeyond);
  // The values behind the deleted one move down by one index. The cast above has already refused
  // negative indexes and an empty list.
  values.erase(values.begin() + index);
  makeObjectDirty(ev);
}

// The pointer leads into the list's own string and is good only until that list changes. A bad
// index gives null with an exception set, whereas an empty value gives an empty text.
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
  defaultSchemaAttributes();
  PDBWindow::initDefaultAttributes(ev);
}

void PMultTextWindow::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  if (auto* t = dynamic_cast<PMultTextWindow*>(target)) {
    // Both lists are copied by value and replace those of the target, so the two parts share
    // nothing afterwards. A target of another class gets only what the calls below copy.
    t->values_ = values_;
    t->dbValues_ = dbValues_;
  }
  copySchemaAttributes(ev, target);
  PDBWindow::copyAttributes(ev, target, flag);
}

void PMultTextWindow::initializeAttributesFromFile(Environment* ev, PartDefinitionReader& r) {
  PDBWindow::initializeAttributesFromFile(ev, r);
  for (unsigned char which : {0, 1}) {
    // A count that cannot be read is taken as 0, so that list gets no values and reading goes on
    // with the next one.
    const long n = r.readDefinitionLong() ? 0 : r.longValue;
    for (long i = 0; i < n && !checkException(ev); ++i) {
      // The result is not looked at here; the exception test in the loop's condition is what ends
      // the loop. Values are appended to whatever the list already holds.
      r.readDefinitionWord();
      list(which).push_back(r.restoreDefinitionBlanks());
    }
  }
}

void PMultTextWindow::externalize_to_stream(CosPersistenceStream::Stream& s) {
  PDBWindow::externalize_to_stream(s);
  static const char* const item[] = {"[Item]=", nullptr};
  static const char* const dbItem[] = {"[DBRefItem]=", nullptr};
  // The lists are written ahead of this class's schema attributes, and internalize_from_stream
  // must read them in that same order.
  writeValueLists(s, values_, dbValues_, item, dbItem);
  writeSchemaAttributes(s);
}

void PMultTextWindow::internalize_from_stream(CosPersistenceStream::Stream& s) {
  PDBWindow::internalize_from_stream(s);
  readValueLists(s, values_, dbValues_);
  // Defaults are set before the read, so an attribute that the read leaves alone has its default
  // and not a value from before the load.
  defaultSchemaAttributes();
  readSchemaAttributes(s);
  // Only the number is raised for streams up to 0x70000; the reading above is the same for old and
  // new.
  if (storedMinorVersion() <= 0x70000) _set_ul_MinorVersion(ormel::ormelGetGlobalEnvironment(), kMultTextMinorVersion);
}

void PMultTextWindow::describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) {
  PDBWindow::describeAttributes(ev, out);
  for (unsigned char which : {0, 1}) {
    // Joins a list with bars, so "a" and "b" give "a|b"; an empty list gives an empty text but
    // still has its entry.
    std::string joined;
    for (const std::string& v : list(which)) joined += (joined.empty() ? "" : "|") + v;
    out.emplace_back(which == 1 ? "DBRefItems" : "Items", joined);
  }
  describeSchemaAttributes(out);
}
