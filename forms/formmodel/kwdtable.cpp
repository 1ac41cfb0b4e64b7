// The designer's keyword table and its queries. The table is built once per
// process from the verifier's vocabulary (bound by name, so the DDS language
// is written down in one place): one entry per keyword token, with that
// token's file kind and levels, minus the keywords the designer does not show
// as keywords. A few printer keywords share the entry of the display-file
// keyword of the same name, and the UNKNOWN keywords share one entry.
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/verifierentries.h"
#include "platform/classlib/idynamiclinklibrary.h"
#include "platform/classlib/iexception.h"

namespace {

constexpr unsigned kLastIndexedToken = 563;

// Keywords that the designer edits as properties of their nodes rather than
// as keywords, per vocabulary.
const char* const kHiddenDisplay[] = {"AUTO", "CMP", "DATE", "DLTCHK", "DLTEDT", "FLTPCN", "LOWER",
                                      "MSGCON", "REFFLD", "ROLLDOWN", "ROLLUP", "SETOFF", "SFL", "SFLCTL",
                                      "SYSNAME", "TEXT", "TIME", "USER", "USRDFN"};
const char* const kHiddenPhysical[] = {"CMP", "FLTPCN", "REFFLD", "TEXT"};
const char* const kHiddenPrinter[] = {"DATE", "DFT", "DLTEDT", "FLTPCN", "MSGCON", "REFFLD", "TEXT", "TIME"};
// Of a logical file the designer shows only these.
const char* const kShownLogical[] = {"CHECK", "DYNSLT", "EDTCDE", "EDTWRD", "JDFTVAL",
                                     "JREF", "REFACCPTH", "TRNTBL", "VARLEN", "UNKNOWN"};

// Printer-file keywords that have no entry of their own: they use the entry
// of the display-file keyword of the same name, valid in both file kinds.
const char* const kPrinterSharesDisplay[] = {"ALIAS", "COLOR", "INDARA", "REF", "TIMFMT", "TIMSEP", "EDTCDE"};

// The designer's own node rules, where they are narrower or wider than the
// levels the source allows: a help specification takes the help-area
// keywords only, and those go on nothing else; a select/omit specification
// takes the comparison keywords.
const char* const kHelpSpecificationOnly[] = {"HLPARA", "HLPBDY", "HLPEXCLD"};
const char* const kSelectOmitKeywords[] = {"COMP", "RANGE", "VALUES"};

// The bit of a node kind in an entry's node kinds.
constexpr uint8_t nodeBit(short nodeType) {
  switch (nodeType) {
    case NT_RECORD: return 2;
    case NT_FIELD: return 4;
    case NT_KEY: return 8;
    case NT_JOIN: return 16;
    case NT_SLTOMT: return 32;
    case NT_HELP: return 64;
    default: return 1;  // the file, and every node that is no keyword owner
  }
}
constexpr uint8_t kHelpBit = nodeBit(NT_HELP), kSelectOmitBit = nodeBit(NT_SLTOMT);

template <size_t N>
bool listed(const char* const (&names)[N], const char* name) {
  for (const char* n : names)
    if (std::strcmp(n, name) == 0) return true;
  return false;
}

uint8_t designerNodeKinds(const LUMOKWDFACTS& f) {
  if (f.unknown) return f.nodeKinds;
  if (listed(kHelpSpecificationOnly, f.name)) return kHelpBit;
  auto kinds = static_cast<uint8_t>(f.nodeKinds & ~kHelpBit);
  if (listed(kSelectOmitKeywords, f.name)) kinds |= kSelectOmitBit;
  return kinds;
}

bool shownByDesigner(const LUMOKWDFACTS& f) {
  switch (f.fileKind) {
    case DDS_DSPF: return !listed(kHiddenDisplay, f.name);
    case DDS_PF: return !listed(kHiddenPhysical, f.name);
    case DDS_PRTF: return !listed(kHiddenPrinter, f.name);
    case DDS_LF: return listed(kShownLogical, f.name);
    default: return false;
  }
}

LumoValueNameFn valueNames = nullptr;
LumoKeywordValueFactsFn valueFacts = nullptr;

struct Table {
  std::vector<KWDTBL> entries;
  int index[kLastIndexedToken + 1];
  char names[kLastIndexedToken + 1][12];
};

// Fills the table from the verifier's facts; an empty table (nothing shown,
// nothing valid) when the verifier cannot be had.
void build(Table& t) {
  for (int& i : t.index) i = -1;
  std::memset(t.names, 0, sizeof t.names);
  LumoKeywordFactsFn facts = nullptr;
  try {
    static IDynamicLinkLibrary library(LUMO_VERIFIER_LIBRARY);
    facts = reinterpret_cast<LumoKeywordFactsFn>(library.procAddress(LUMO_KWD_FACTS_ENTRY));
    valueNames = reinterpret_cast<LumoValueNameFn>(library.procAddress(LUMO_VALUE_NAME_ENTRY));
    valueFacts = reinterpret_cast<LumoKeywordValueFactsFn>(library.procAddress(LUMO_KWD_VALUE_FACTS_ENTRY));
  } catch (const IException&) {
    return;
  }
  for (unsigned token = 1; token <= kLastIndexedToken; ++token) {
    LUMOKWDFACTS f{};
    if (!facts(token, &f)) continue;
    std::memcpy(t.names[token], f.name, sizeof f.name);
    if (!shownByDesigner(f)) continue;
    // The entry this token shares, if any: the one UNKNOWN entry, or the
    // display-file entry of a printer keyword that has none of its own.
    const char* key = f.unknown ? "UNKNOWN" : f.name;
    int at = -1;
    if (f.unknown) {
      for (size_t i = 0; i < t.entries.size() && at < 0; ++i)
        if (std::strcmp(t.entries[i].name, "UNKNOWN") == 0) at = static_cast<int>(i);
    } else if (f.fileKind == DDS_PRTF && listed(kPrinterSharesDisplay, f.name)) {
      for (size_t i = 0; i < t.entries.size() && at < 0; ++i)
        if (std::strcmp(t.entries[i].name, f.name) == 0 && (t.entries[i].fileKinds & 1u)) at = static_cast<int>(i);
    }
    if (at < 0) {
      KWDTBL e{};
      std::snprintf(e.name, sizeof e.name, "%s", key);
      e.token = token;
      e.required = f.minParms > 0 ? static_cast<uint32_t>(f.minParms) : 0;
      e.maxParms = static_cast<uint16_t>(f.maxParms < 0 ? 0 : f.maxParms);
      t.entries.push_back(e);
      at = static_cast<int>(t.entries.size() - 1);
    }
    KWDTBL& e = t.entries[static_cast<size_t>(at)];
    e.fileKinds = static_cast<uint8_t>(e.fileKinds | (f.unknown ? 0x1F : (1u << f.fileKind)));
    e.nodeKinds = static_cast<uint8_t>(e.nodeKinds | designerNodeKinds(f));
    e.condFlags = static_cast<uint8_t>(e.condFlags | f.condFlags);
    // Field masks by file kind; the UNKNOWN entry restricts nothing anywhere.
    for (unsigned kind = 0; kind < 5; ++kind) {
      if (!f.unknown && kind != f.fileKind) continue;
      KWDFIELDMASKS& m = e.fieldMasks[kind];
      m.known = 1;
      m.recordKinds = static_cast<uint8_t>(m.recordKinds | f.recordKinds);
      m.usages = static_cast<uint8_t>(m.usages | f.usages);
      m.shifts = static_cast<uint16_t>(m.shifts | f.shifts);
      m.fieldKinds |= f.fieldKinds;
    }
    t.index[token] = at;
  }
}

const Table& table() {
  static Table t;
  static std::once_flag once;
  std::call_once(once, [] { build(t); });
  return t;
}

uint8_t fileBit(DDS_TYPES kind) {
  switch (kind) {
    case DDS_PRTF: return 2;
    case DDS_PF: return 4;
    case DDS_LF: return 8;
    case DDS_ICF: return 16;
    default: return 1;
  }
}

}  // namespace

extern "C" {

const KWDTBL* keywordTableEntry(tokens token) {
  const unsigned t = static_cast<unsigned>(token);
  if (t > kLastIndexedToken) return nullptr;
  const Table& tb = table();
  const int at = tb.index[t];
  return at < 0 ? nullptr : &tb.entries[static_cast<size_t>(at)];
}

const KWDTBL* compositeKeywordTableEntry(tokens token, unsigned valueToken) {
  const KWDTBL* base = keywordTableEntry(token);
  if (!base || !valueFacts) return nullptr;
  static std::mutex lock;
  static std::map<uint32_t, std::unique_ptr<KWDTBL>> entries;
  const uint32_t key = static_cast<uint32_t>(token) << 16 | (valueToken & 0xFFFF);
  std::lock_guard<std::mutex> hold(lock);
  auto found = entries.find(key);
  if (found != entries.end()) return found->second.get();
  LUMOKWDFACTS f{};
  if (!valueFacts(static_cast<unsigned>(token), valueToken, &f)) return nullptr;
  auto entry = std::make_unique<KWDTBL>(*base);
  // The value's masks stand for the keyword's in the vocabulary of its token.
  if (f.fileKind < 5) {
    KWDFIELDMASKS& m = entry->fieldMasks[f.fileKind];
    m.known = 1;
    m.recordKinds = f.recordKinds;
    m.usages = f.usages;
    m.shifts = f.shifts;
    m.fieldKinds = f.fieldKinds;
  }
  return entries.emplace(key, std::move(entry)).first->second.get();
}

int isKeywordVisible(tokens token) { return keywordTableEntry(token) ? 1 : 0; }

int isKeywordValidForNodeType(tokens token, short nodeType) {
  const KWDTBL* e = keywordTableEntry(token);
  return e ? (e->nodeKinds & nodeBit(nodeType)) : 0;
}

int isKeywordValidForDDSType(tokens token, DDS_TYPES kind) {
  const KWDTBL* e = keywordTableEntry(token);
  return e ? (e->fileKinds & fileBit(kind)) : 0;
}

const char* keywordName(tokens token) {
  const unsigned t = static_cast<unsigned>(token);
  return t <= kLastIndexedToken ? table().names[t] : "";
}

const char* keywordValueName(tokens keyword, unsigned value) {
  table();
  return valueNames ? valueNames(static_cast<unsigned>(keyword), value) : nullptr;
}

const char* relationalOperatorName(unsigned code) {
  static const char* const names[] = {"EQ", "NE", "LT", "NL", "GT", "NG", "LE", "GE"};
  return code < sizeof names / sizeof names[0] ? names[code] : nullptr;
}

char* GenKwdParms(ND_Keyword* keyword, ND_Parm* first, char* buffer, unsigned short size) {
  if (!buffer || !size) return buffer;
  std::string out;
  const tokens token = keyword ? static_cast<tokens>(keyword->token) : TK_INVALID;
  for (const ND_Parm* p = first; p; p = p->next) {
    if (!out.empty()) out += ' ';
    const size_t start = out.size();
    if (QryParmIsText(p)) {
      out.append(p->parmValue.text, p->parmTextLength);
    } else if (p->parmForm == 8) {
      out += "''";
    } else if (p->parmType == PAR_SPECIAL_VALUE || p->parmType == PAR_TOKEN) {
      const char* name = keywordValueName(token, p->parmValue.token);
      // A keyword token (IGCCNV's CFnn) is written by its keyword's name, as
      // the source writer writes it.
      if (!name && p->parmType == PAR_TOKEN && *keywordName(static_cast<tokens>(p->parmValue.token)))
        name = keywordName(static_cast<tokens>(p->parmValue.token));
      out += name ? name : std::to_string(p->parmValue.token);
    } else if (p->parmType == PAR_COMMAND_KEY || p->parmType == PAR_MOUSE_EVENT) {
      // A key or mouse event by the name its keyword's vocabulary gives it.
      // MOUBTN's values give its mouse events codes the command keys also
      // have: a key takes its name from the command keys alone, which a
      // push-button choice's values list.
      const char* name = p->parmType == PAR_COMMAND_KEY ? keywordValueName(TK_PSHBTNCHC, p->parmValue.code) : nullptr;
      if (!name) name = keywordValueName(token, p->parmValue.code);
      out += name ? name : std::to_string(p->parmValue.code);
    } else if (p->parmType == PAR_RELATIONAL) {
      const char* name = relationalOperatorName(p->parmValue.code);
      out += name ? name : std::to_string(p->parmValue.code);
    } else if (p->parmType == PAR_EDIT_CODE) {
      out += p->parmValue.ch;
    } else if (p->parmType == PAR_RESPONSE_IND) {
      char digits[8];
      std::snprintf(digits, sizeof digits, "%02d", p->parmValue.num16);
      out += digits;
    } else {
      out += std::to_string(p->parmValue.num16);
    }
    if (p->subParms) {
      // A group as the source writes it: its own value and the values it
      // holds, in parentheses together ((*COLOR BLU)).
      char inner[1000];
      std::string group = out.substr(start);
      const std::string held = GenKwdParms(keyword, p->subParms, inner, sizeof inner);
      group += group.empty() || held.empty() ? held : " " + held;
      out.replace(start, std::string::npos, "(" + group + ")");
    }
  }
  std::snprintf(buffer, size, "%s", out.c_str());
  return buffer;
}

}  // extern "C"
