// The keyword node.
#include "forms/formmodel/keywordnode.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "forms/formmodel/changeids.h"
#include "forms/formmodel/indicatornodes.h"
#include "forms/formmodel/typedtext.h"
#include "forms/formshell/formshell.h"
#include "forms/formworkspace/formworkspace.h"

namespace {

// The kinds whose generated text loses its quotes, and the keywords whose
// values keep them.
bool quotedKind(par_type k) { return k == 3 || k == 4 || k == 6 || k == 24 || k == 30 || k == 62; }
// Asked by parameterAsString for the quoted kinds: a value 'A' stays 'A' for DFT and becomes A for
// a name that is not listed.
bool keepsQuotes(const char* name) {
  static const char* const keep[] = {"CHCACCEL", "COMP", "DFT", "DFTVAL", "EDTMSK", "EDTWRD", "RANGE", "VALUES", "WDWTITLE"};
  for (const char* k : keep)
    if (std::strcmp(k, name) == 0) return true;
  return false;
}
bool qualifiedKind(par_type k) { return k == 31 || k == 33 || k == 38 || k == 54 || k == 88; }

// The value of a parameter generated with a prefix of `skip` characters
// and closed by a character and ")": what stands between them (without a
// ")", all but the last character).
std::string enclosedValue(const std::string& text, size_t skip) {
  // A text no longer than the prefix has no value to cut out.
  if (text.size() <= skip) return std::string();
  const std::string rest = text.substr(skip);
  const size_t close = rest.find(')');
  if (close == std::string::npos) return rest.substr(0, rest.size() - 1);
  // Drops the character before ")" as well. With skip 3, "X('ab')" leaves "ab')", the bracket
  // stands at 3, and the first two characters give ab. A bracket at 0 gives an empty value.
  return rest.substr(0, close ? close - 1 : 0);
}

// Keywords whose change the owner hears of with 1072.
bool announcedToOwner(const char* name, DDS_TYPES kind) {
  static const char* const display[] = {"CHGINPDFT", "CNTFLD", "COLOR", "DSPATR", "EDTCDE", "EDTWRD", "HLPARA",
                                        "HLPDOC", "HLPPNLGRP", "HLPRCD", "REFFLD", "SFLLIN", "SFLPAG", "SFLSIZ",
                                        "WDWBORDER", "WDWTITLE", "WINDOW"};
  static const char* const printer[] = {"COLOR", "EDTCDE", "EDTWRD", "HIGHLIGHT", "REFFLD",
                                        "SKIPA", "SKIPB", "SPACEA", "SPACEB", "UNDERLINE"};
  if (kind == DDS_DSPF) {
    // Covers the command keys by their shape, such as CA01 or CF24, instead of listing them.
    if ((name[0] == 'C' && (name[1] == 'A' || name[1] == 'F')) && std::strlen(name) == 4) return true;
    for (const char* n : display)
      if (std::strcmp(n, name) == 0) return true;
  }
  if (kind == DDS_PRTF)
    for (const char* n : printer)
      if (std::strcmp(n, name) == 0) return true;
  // File kinds other than display and printer end here, so for them ownerChange has just the alias
  // and descend cases.
  return false;
}

}  // namespace

KeywordNode::KeywordNode(ND_Keyword* k, AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : AnyNode(reinterpret_cast<anynode*>(k), observer, undo, autoDelete), keyword(k) {}

// The copy looks at the same keyword but takes neither observer nor undo stack. It does not take
// cachedIndicators either: both destructors would delete the same object.
KeywordNode::KeywordNode(const KeywordNode& other)
    : AnyNode(reinterpret_cast<anynode*>(other.keyword)), keyword(other.keyword) {}

KeywordNode::~KeywordNode() { delete cachedIndicators; }

anynode* KeywordNode::parentNode() { return keyword ? static_cast<anynode*>(keyword->kwdOwner) : nullptr; }

// An unknown keyword has no name in the table. Its name is the text of its first parameter, where
// setUnknownKeyword puts it.
IString KeywordNode::name() {
  if (!keyword) return IString();
  const auto token = static_cast<tokens>(keyword->token);
  const KWDTBL* entry = keywordTableEntry(token);
  const bool unknown = entry && std::strcmp(entry->name, "UNKNOWN") == 0;
  if (unknown) {
    ND_Parm* first = keyword->firstParm;
    return QryParmIsText(first) ? IString(std::string(first->parmValue.text, first->parmTextLength)) : IString();
  }
  return IString(keywordName(token));
}

const KWDTBL* KeywordNode::tableEntry() { return keyword ? keywordTableEntry(static_cast<tokens>(keyword->token)) : nullptr; }

// ---- Parameters ----------------------------------------------------------

ND_Parm* KeywordNode::findParameter(unsigned short n) {
  // Counts from 1. A position of 0 also gives the first parameter, as the loop does not run, and
  // one past the end gives null.
  ND_Parm* p = keyword ? keyword->firstParm : nullptr;
  for (unsigned short i = 1; p && i < n; ++i) p = p->next;
  return p;
}

// Text parameters are passed over because their value holds a pointer, whose bytes could happen to
// equal a token.
ND_Parm* KeywordNode::findParameter(tokens token) {
  for (ND_Parm* p = keyword ? keyword->firstParm : nullptr; p; p = p->next)
    if (!QryParmIsText(p) && p->parmValue.token == static_cast<uint16_t>(token)) return p;
  return nullptr;
}

ND_Parm* KeywordNode::findParameterOfKind(par_type kind) {
  for (ND_Parm* p = keyword ? keyword->firstParm : nullptr; p; p = p->next)
    if (p->parmType == kind) return p;
  return nullptr;
}

// Looks just beneath the first parameter with this token; a second one with the same token is not
// searched.
ND_Parm* KeywordNode::findSubParameter(tokens token, par_type kind) {
  ND_Parm* parent = findParameter(token);
  for (ND_Parm* p = parent ? parent->subParms : nullptr; p; p = p->next)
    if (p->parmType == kind) return p;
  return nullptr;
}

// A missing parameter and a stored zero both give 0, so use findParameter to tell them apart.
short KeywordNode::numericParameter(unsigned n) {
  ND_Parm* p = findParameter(static_cast<unsigned short>(n));
  return p ? p->parmValue.num16 : 0;
}

// The owner is wrapped in a temporary node that belongs to this method and is deleted here. Owners
// that hold keywords first get to react to the changed keyword, then the owner is marked.
// Observers are told separately, through announceChange.
void KeywordNode::changeOwner() {
  if (AnyNode* owner = CreateNode(parentNode())) {
    if (auto* withKeywords = dynamic_cast<AnyNodeWithKeywords*>(owner)) withKeywords->afterChangeKeyword(keyword);
    owner->setChanged();
    delete owner;
  }
}

// The keyword's own observers hear of the change first; the owner hears of it if ownerChange has
// an id for this keyword.
void KeywordNode::announceChange() {
  notifyWithData(changeid::kKeywordChanged, keyword, 1);
  notifyParent();
}

// The other createParameter overloads end here. A failed creation throws, so a null result can
// come just from the text overload, when it refuses its input.
ND_Parm* KeywordNode::createParameter(par_type kind, parminfo value, unsigned short position) {
  ND_Parm* p = CrtKwdParm(static_cast<PMINFO*>(pmInfo()), keyword, kind, value, position, 0);
  if (!p) CommonView::throwOutOfMemory();
  changeOwner();
  return p;
}

ND_Parm* KeywordNode::createParameter(par_type kind, short number, unsigned short position) {
  parminfo v{};
  v.value.num16 = number;
  return createParameter(kind, v, position);
}

ND_Parm* KeywordNode::createParameter(par_type kind, const char* text, unsigned short position) {
  std::string held;
  if (!typedTextForRecords(text, held)) return nullptr;
  parminfo v{};
  // The value points into held, which therefore has to live until the inner call returns.
  v.value.text = held.data();
  v.isText = 1;
  v.form = 8;
  return createParameter(kind, v, position);
}

ND_Parm* KeywordNode::createParameter(tokens token, unsigned short position, int key) {
  parminfo v{};
  v.value.token = static_cast<uint16_t>(token);
  // The kind matters to readers: those that ask for PAR_SPECIAL_VALUE, such as isConditionable, do
  // not see a value stored as PAR_TOKEN.
  return createParameter(key ? PAR_TOKEN : PAR_SPECIAL_VALUE, v, position);
}

ND_Parm* KeywordNode::createSubParameter(ND_Parm* parent, par_type kind, parminfo value, unsigned short position) {
  ND_Parm* p = CrtSubParm(static_cast<PMINFO*>(pmInfo()), parent, kind, value, position, 0);
  if (!p) CommonView::throwOutOfMemory();
  changeOwner();
  return p;
}

ND_Parm* KeywordNode::createSubParameter(ND_Parm* parent, tokens token, unsigned short position) {
  parminfo v{};
  v.value.token = static_cast<uint16_t>(token);
  return createSubParameter(parent, PAR_SPECIAL_VALUE, v, position);
}

ND_Parm* KeywordNode::createSubParameter(ND_Parm* parent, par_type kind, const char* text, unsigned short position) {
  std::string held;
  // Refused text creates nothing and gives null, so a caller that uses the result must test it.
  if (!typedTextForRecords(text, held)) return nullptr;
  parminfo v{};
  v.value.text = held.data();
  v.isText = 1;
  v.form = 8;
  return createSubParameter(parent, kind, v, position);
}

ND_Parm* KeywordNode::createParameter(command_keys key, unsigned short position) {
  parminfo v{};
  v.value.code = static_cast<uint8_t>(key);
  return createParameter(static_cast<par_type>(PAR_COMMAND_KEY), v, position);
}

// Removes the first parameter of the kind, not all of them, and marks the keyword changed if there
// was one.
void KeywordNode::deleteParameterOfKind(par_type kind, int notify) {
  if (ND_Parm* p = findParameterOfKind(kind)) {
    deleteParameter(p, notify);
    setChanged();
  }
}

// Does not call setChanged; the overloads by kind, position and token do so after it. A caller
// that passes the parameter itself has to mark the keyword.
void KeywordNode::deleteParameter(ND_Parm* parm, int notify) {
  if (!parm) return;
  DltKwdParm(designFile(), keyword, parm);
  changeOwner();
  if (notify) announceChange();
}

void KeywordNode::deleteParameter(unsigned short n, int notify) {
  if (ND_Parm* p = findParameter(n)) {
    deleteParameter(p, notify);
    setChanged();
  }
}

void KeywordNode::deleteParameter(tokens token, int notify) {
  if (ND_Parm* p = findParameter(token)) {
    deleteParameter(p, notify);
    setChanged();
  }
}

// Tells neither owner nor observers, so a caller that does not go on to create parameters must
// announce the change itself.
void KeywordNode::stripParameters() { DltKwdPrms(designFile(), keyword); }

// Returns 0 just when the token is already there; then nobody is told. A null parameter is
// created, so callers may pass the first parameter of an empty keyword.
int KeywordNode::replaceParameter(ND_Parm* parm, tokens token, int notify) {
  if (!parm) {
    createParameter(token, 0, 0);
  } else if (QryParmIsText(parm)) {
    // A text becomes the token: its text goes, and no byte of its pointer
    // stays behind in the value.
    ND_Dlt(designFile(), parm->parmValue.text);
    parm->parmValue = ND_ParmValue{};
    parm->parmTextLength = 0;
    parm->parmValue.token = static_cast<uint16_t>(token);
    changeOwner();
  } else {
    if (parm->parmValue.token == static_cast<uint16_t>(token)) return 0;
    // The token is 16 bits wide, so without this the upper half of an older 32-bit number would
    // stay in the value.
    parm->parmValue.num32 = 0;
    parm->parmValue.token = static_cast<uint16_t>(token);
    changeOwner();
  }
  if (notify) announceChange();
  return 1;
}

// Differs from replaceParameter for a missing parameter, which is created as PAR_TOKEN. An
// existing one keeps its kind.
int KeywordNode::replaceParameterKeyToken(ND_Parm* parm, tokens token, int notify) {
  if (!parm) {
    createParameter(token, 0, 1);
    if (notify) announceChange();
    return 1;
  }
  return replaceParameter(parm, token, notify);
}

// Unlike the token overload this creates nothing: a null parameter gives 0, the same answer as an
// unchanged number.
int KeywordNode::replaceParameter(ND_Parm* parm, short number, int notify) {
  if (!parm || parm->parmValue.num16 == number) return 0;
  parm->parmValue.num16 = number;
  changeOwner();
  if (notify) announceChange();
  return 1;
}

int KeywordNode::replaceParameter(ND_Parm* parm, long number, int notify) {
  // Compares the number after the same narrowing to 32 bits that is used to store it, so a
  // repeated call with one number counts as no change.
  if (!parm || parm->parmValue.num32 == static_cast<int32_t>(number)) return 0;
  parm->parmValue.num32 = static_cast<int32_t>(number);
  changeOwner();
  if (notify) announceChange();
  return 1;
}

int KeywordNode::replaceParameter(ND_Parm* parm, float number, int notify) {
  // An exact comparison; a NaN equals nothing, not even itself, and so counts as a change each
  // time.
  if (!parm || parm->parmValue.flt == number) return 0;
  parm->parmValue.flt = number;
  changeOwner();
  if (notify) announceChange();
  return 1;
}

// Mouse events, command keys and relational operators share this path, as each is stored as a
// single byte. The other bytes are cleared first so that no part of a wider value remains.
int KeywordNode::replaceCode(ND_Parm* parm, uint8_t code, int notify) {
  if (!parm || parm->parmValue.code == code) return 0;
  parm->parmValue.num32 = 0;
  parm->parmValue.code = code;
  changeOwner();
  if (notify) announceChange();
  return 1;
}

int KeywordNode::replaceParameter(ND_Parm* parm, mouse_events event, int notify) {
  return replaceCode(parm, static_cast<uint8_t>(event), notify);
}

int KeywordNode::replaceParameter(ND_Parm* parm, command_keys key, int notify) {
  return replaceCode(parm, static_cast<uint8_t>(key), notify);
}

int KeywordNode::replaceParameterRelOper(ND_Parm* parm, rel_ops op, int notify) {
  return replaceCode(parm, static_cast<uint8_t>(op), notify);
}

// Updates the first parameter of the kind or creates one, so unlike the overload that takes a
// parameter it also works on an empty keyword.
int KeywordNode::replaceParameter(short number, par_type kind, int notify) {
  ND_Parm* p = findParameterOfKind(kind);
  if (!p) {
    createParameter(kind, number, 0);
    if (notify) announceChange();
    return 1;
  }
  return replaceParameter(p, number, notify);
}

int KeywordNode::replaceParameter(const char* text, par_type kind, int notify) {
  ND_Parm* p = findParameterOfKind(kind);
  if (!p) {
    if (!createParameter(kind, text, 0)) return 0;
    // Needed on this path because createParameter does not mark the keyword itself; the replacing
    // overload below does.
    setChanged();
    if (notify) announceChange();
    return 1;
  }
  return replaceParameter(p, text, notify);
}

int KeywordNode::replaceParameter(ND_Parm* p, const char* typed, int notify) {
  if (!p) return 0;
  // The text is held in a string of its own, so the caller may even pass the parameter's present
  // text: freeing the old block later does not touch it.
  std::string held;
  if (!typedTextForRecords(typed, held)) return 0;
  const char* text = held.c_str();
  int changed = 1;
  {
    const size_t n = text ? std::strlen(text) : 0;
    if (QryParmIsText(p) && p->parmTextLength == n && std::memcmp(p->parmValue.text, text, n) == 0) {
      changed = 0;
    } else {
      char* copy = static_cast<char*>(allocMem(static_cast<unsigned>(n + 1)));
      std::memcpy(copy, text ? text : "", n + 1);
      // Just a text value owns a block. A token or number in the same place is no pointer and must
      // not be freed.
      if (QryParmIsText(p)) FreeMemBlock(designFile(), p->parmValue.text);
      p->parmValue.text = copy;
      p->parmTextLength = static_cast<uint16_t>(n);
      changeOwner();
    }
  }
  setChanged();
  if (changed && notify) announceChange();
  return changed;
}

int KeywordNode::replaceParameterAt(const char* text, int index, int notify) {
  ND_Parm* p = findParameter(static_cast<unsigned short>(index));
  // The position is narrowed to 16 bits for the search, so 65537 would land on the first
  // parameter; the second test refuses that. Parameters that hold no text are refused too.
  if (!p || (index > 1 && p == keyword->firstParm) || !QryParmIsText(p)) return 0;
  // The text goes into that parameter itself: an earlier one of the same
  // kind keeps its value.
  return replaceParameter(p, text, notify);
}

// The order is fixed: name() reads the first parameter as the keyword's name, and parmsAsString
// starts behind it.
void KeywordNode::setUnknownKeyword(const IString& keywordNameText, const IString& text) {
  stripParameters();
  createParameter(static_cast<par_type>(0), keywordNameText.c_str(), 0);
  createParameter(static_cast<par_type>(0), text.c_str(), 0);
}

void KeywordNode::changeREFParameter(const IString& fileName, const IString& record, int notify) {
  constexpr par_type kFileKind = PAR_QUALIFIED_NAME, kRecordKind = PAR_REF_RECORD_NAME;
  // The single steps run without notice, so that observers hear once at the end, when the
  // parameters and the file's copied names agree.
  if (ND_Parm* file = findParameterOfKind(kFileKind))
    replaceParameter(file, fileName.c_str(), 0);
  else
    createParameter(kFileKind, fileName.c_str(), 1);
  ND_Parm* format = findParameterOfKind(kRecordKind);
  // An empty record name means no record: its parameter is removed rather than left empty.
  if (!record.length()) {
    if (format) deleteParameter(format, 0);
  } else if (format) {
    replaceParameter(format, record.c_str(), 0);
  } else {
    createParameter(kRecordKind, record.c_str(), 0);
  }
  // The file's own reference, which the reference fields resolve against.
  anynode* owner = parentNode();
  if (owner && owner->nodeType == NT_FILE) {
    ND_File* f = reinterpret_cast<ND_File*>(owner);
    const std::string text(fileName.c_str());
    const size_t slash = text.find('/');
    // "LIB/FILE" gives library LIB and file FILE; "FILE" alone gives an empty library.
    const std::string library = slash == std::string::npos ? std::string() : text.substr(0, slash);
    const std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
    auto copy = [](char* target, const std::string& value) {
      // Clearing the whole field removes the rest of a longer old name, and the copy stops one
      // short of the end so that a terminator remains.
      std::memset(target, 0, ND_NAME_LEN);
      std::memcpy(target, value.data(), std::min<size_t>(value.size(), ND_NAME_LEN - 1));
    };
    copy(f->refLibrary, library);
    copy(f->refFile, name);
    copy(f->refRecord, record.c_str());
  }
  if (notify) {
    notifyParent();
    notifyWithData(changeid::kKeywordChanged, pnode(), 1);
  }
}

// ---- Conditioning ----------------------------------------------------------

int KeywordNode::isConditionable(int* byIndicators, int* byDisplaySize) {
  int indicatorsOk = 0, sizeOk = 0;
  const KWDTBL* entry = tableEntry();
  // CHECK is known by the entry of its first value.
  if (entry && std::strcmp(entry->name, "CHECK") == 0) {
    // A CHECK without a special value in first place has no entry, and so cannot be conditioned at
    // all.
    const ND_Parm* p = keyword->firstParm;
    entry = p && p->parmType == PAR_SPECIAL_VALUE
                ? compositeKeywordTableEntry(static_cast<tokens>(keyword->token), p->parmValue.token)
                : nullptr;
  }
  if (entry) {
    indicatorsOk = (entry->condFlags & KWDC_INDICATORS) ? 1 : 0;
    sizeOk = (entry->condFlags & KWDC_DSPSIZ) ? 1 : 0;
  }
  if (byIndicators) *byIndicators = indicatorsOk;
  if (byDisplaySize) *byDisplaySize = sizeOk;
  return indicatorsOk || sizeOk ? 1 : 0;
}

// The node belongs to this object and is rebuilt on each call, so a pointer from an earlier call
// is dead afterwards. isConditionedOn calls this method, and so does asText for a keyword with
// indicators.
IndicatorNode* KeywordNode::indicators() {
  delete cachedIndicators;
  cachedIndicators = nullptr;
  int byIndicators = 0;
  if (!isConditionable(&byIndicators, nullptr)) return nullptr;
  auto* self = reinterpret_cast<anynode*>(keyword);
  switch (keyword->condKind) {
    case COND_INDICATORS: cachedIndicators = new ConditionIndicatorNode(keyword->condition.ind, self); break;
    case COND_DSPSIZ: cachedIndicators = new KwdDSZIndicatorNode(keyword->condition.dsz, self); break;
    default:
      // No condition is set yet, so the caller gets an empty node of a kind the keyword accepts.
      // Where both kinds are allowed, indicators win.
      if (byIndicators)
        cachedIndicators = new ConditionIndicatorNode(nullptr, self);
      else
        cachedIndicators = new KwdDSZIndicatorNode(kAllSizes, self);
  }
  return cachedIndicators;
}

void KeywordNode::setIndicators(IndicatorNode* node) {
  if (node) node->setIndicatorsToKeyword(keyword);
}

void KeywordNode::removeIndicators() {
  ND_File* file = designFile();
  if (keyword->condKind == COND_INDICATORS && keyword->condition.ind) {
    ND_Ind* ind = keyword->condition.ind;
    // The entries hang on the indicator node, so they are deleted while it can still be reached,
    // and the node itself goes after them.
    if (ind->indEntries) ND_Dlt(file, ind->indEntries);
    ND_Rmv(file, ind, nullptr);
  }
  keyword->condition.ind = nullptr;
  keyword->condKind = COND_NONE;
  notifyWithData(changeid::kConditionChanged, nullptr, 1);
  notifyParent();
  setChanged();
}

int KeywordNode::isConditionedOn(ND_IndSet* set) {
  if (!set) return 1;
  // The cast gives null for a display size condition and for a keyword that cannot be conditioned;
  // both count as holding, since indicators do not decide them.
  auto* condition = dynamic_cast<ConditionIndicatorNode*>(indicators());
  return condition ? condition->evaluate(set) : 1;
}

KeywordNode::DisplaySize KeywordNode::displaySizeCondition() {
  return keyword->condKind == COND_DSPSIZ ? static_cast<DisplaySize>(keyword->condition.dsz ? 1 : 0) : kAllSizes;
}

void KeywordNode::setDisplaySizeCondition(DisplaySize size) {
  if (size == kAllSizes) {
    // A display size shares its place with the indicators: it stays, so
    // that the size once chosen is still there when the condition returns.
    if (keyword->condKind != COND_DSPSIZ) keyword->condition.ind = nullptr;
    // With the kind gone, displaySizeCondition answers kAllSizes whatever size is still stored.
    keyword->condKind = COND_NONE;
  } else {
    // The name node goes with the condition: the source names the size.
    SetKwdDSZCond(designFile(), keyword, size);
  }
  setChanged();
}

// ---- Text ----------------------------------------------------------------

IString KeywordNode::parmsAsString() {
  char buffer[999];
  ND_Parm* first = keyword->firstParm;
  const KWDTBL* entry = tableEntry();
  if (entry && std::strcmp(entry->name, "UNKNOWN") == 0) {
    // An unknown keyword keeps its name in the first parameter, so the text begins with the
    // second; with a name alone there is none.
    if (!first || !first->next) return IString();
    first = first->next;
  }
  return IString(GenKwdParms(keyword, first, buffer, sizeof buffer));
}

IString KeywordNode::parameterAsString(ND_Parm* parm, IString* library) {
  if (!parm) return IString();
  char buffer[999];
  ND_Parm* following = parm->next;
  // The parameter is cut from its chain for a moment so that just this one is generated. The link
  // must be restored before any return, or the parameters behind it would be lost.
  parm->next = nullptr;
  std::string text = GenKwdParms(keyword, parm, buffer, sizeof buffer);
  parm->next = following;
  const par_type kind = parm->parmType;
  // Takes off just the outer apostrophes: 'it''s' comes back as it''s, with the inner pair still
  // doubled.
  if (quotedKind(kind) && !keepsQuotes(keywordName(keywordId())) && text.size() >= 2 && text.front() == '\'' &&
      text.back() == '\'')
    return IString(text.substr(1, text.size() - 2));
  if (qualifiedKind(kind)) {
    const size_t slash = text.find('/');
    if (library) *library = IString(slash == std::string::npos ? "*LIBL" : "");
    return IString(slash == std::string::npos ? text : text.substr(slash + 1));
  }
  // The numbers are the lengths of the prefixes generated for these kinds, so they have to change
  // along with the generated form.
  if (kind == 63 || kind == 64) return IString(enclosedValue(text, 8));
  if (kind == 80) return IString(enclosedValue(text, 12));
  if (kind == 68 && !text.empty()) return IString(text.substr(1));
  return IString(text);
}

// Just indicators are written in front; a display size condition does not show. The brackets
// appear even when there are no parameters.
IString KeywordNode::asText() {
  std::string out;
  if (keyword->condKind == COND_INDICATORS)
    if (IndicatorNode* ind = indicators()) out += ind->asString().str() + " ";
  return IString(out + name().str() + "(" + parmsAsString().str() + ")");
}

// Three things forbid deletion: a flag on the keyword itself, a table entry marked as required,
// and the printer file's PAGNBR token.
int KeywordNode::isDeletable() {
  if (keyword->kwdFlags & KF_NO_DELETE) return 0;
  const KWDTBL* entry = tableEntry();
  if (entry && (entry->required || entry->token == TK_PRTF_PAGNBR)) return 0;
  return keyword->token == TK_PRTF_PAGNBR ? 0 : 1;
}

// ---- Place and start line ----------------------------------------------------

int KeywordNode::moveAfter(anynode* after, int notify) {
  // The base is told not to notify, so that observers hear of the move after the same-token chain
  // has been rebuilt.
  const int moved = AnyNode::moveAfter(after, 0);
  if (moved == 1) {
    // The same-token chain follows the owner's chain again.
    ND_Keyword* previous = nullptr;
    void** head = keywordHeadCell(parentNode());
    for (ND_Keyword* k = head ? static_cast<ND_Keyword*>(*head) : nullptr; k; k = k->next) {
      if (k->token != keyword->token) continue;
      k->prevSorted = previous;
      // Cleared for each keyword in turn and filled in when the next match is found, so the last
      // one ends the chain. For an order of X1, Y, X2 this links X1 to X2 and passes over Y.
      k->nextSorted = nullptr;
      if (previous) previous->nextSorted = k;
      previous = k;
    }
    if (notify == 1) AnyNode(parentNode()).notifyWithData(changeid::kMoved, keyword, 1);
  }
  setChanged();
  return moved;
}

// The rows of the record's fields and help areas are kept as the source
// writes them, counted from the record's first line (as the compiler reads
// them): a new start line moves them on the display, not in the record.
void KeywordNode::applySLNO(short newLine) {
  // A start line is stored just on a record; with any other owner the keyword is still marked
  // changed.
  anynode* owner = parentNode();
  if (owner && owner->nodeType == NT_RECORD) reinterpret_cast<ND_Record*>(owner)->slno = static_cast<uint16_t>(newLine);
  setChanged();
}

// Picks the id under which the owner hears of this keyword, or 0 when it is not told. The file
// kind takes part in the choice: DESCEND counts in physical and logical files, but not in a
// display file.
changeid::Id KeywordNode::ownerChange() {
  ND_File* file = designFile();
  const DDS_TYPES kind = FileRecordKind(file);
  const auto mapped = static_cast<tokens>(MapKwdID(file, keywordId()));
  const char* keywordText = keywordName(mapped);
  if (std::strcmp(keywordText, "ALIAS") == 0 && (kind == DDS_DSPF || kind == DDS_PF || kind == DDS_PRTF))
    return changeid::kAliasChanged;
  if (std::strcmp(keywordText, "DESCEND") == 0 && (kind == DDS_PF || kind == DDS_LF)) return changeid::kDescendChanged;
  if (announcedToOwner(keywordText, kind)) return changeid::kKeywordChanged;
  return 0;
}

void KeywordNode::notifyParent() {
  anynode* owner = parentNode();
  if (!owner) return;
  // The message goes out on the owner's node with this keyword as its data, so a listener on the
  // owner can tell which keyword changed.
  if (const changeid::Id change = ownerChange()) AnyNode(owner).notifyWithData(change, keyword, 1);
}
