// Storage of the scanner state and the lookups of the keyword tables by id
// and by file kind.
#include "dds/ddsverify/scanstate.h"

#include <initializer_list>
#include <memory>

#include "dds/ddsverify/scancore.h"

extern "C" {

// Holds the one scanner state object of the process and translates between keyword ids, table
// entries and value names. Id lookups rely on the table order: an id minus its table's first id is
// the index. KeywordNameEntry and KeywordEntryByName are inverses that must walk the file kinds'
// tables alike, both through KeywordTableOfKind.
char UnknownKwName[60];
// The name is a shared buffer, so it lasts only until Schkytab copies in the next unknown name.
keyword_table UnknownKwEntry = {UnknownKwName, nullptr, 0xFFFF, TK_UNKNOWN, 0x0005, 0, 32767,
                                0x0F,          0x7F,    0x7FFF, 3};

}  // extern "C"

ScanRunState scanRun;

extern "C" {

void BeginScanRun(void) {
  // A new object in the place of the old one: what a run left is gone,
  // and nothing is reset member by member.
  std::destroy_at(&scanRun);
  // Built in place because CurCmtChain starts as the address of the object's own CurCmt; assigning
  // a temporary would leave it pointing into that temporary.
  std::construct_at(&scanRun);
  ResetScannerCore();
}

const keyword_table* KeywordEntryOfToken(unsigned token) {
  struct Range {
    unsigned first;
    const keyword_table* table;
    unsigned count;
  };
  static const Range ranges[] = {
      {TK_ALARM, keyword, KEYWORD_COUNT},
      {TK_PRTF_ALIAS, TF_keyword, TF_KEYWORD_COUNT},
      {TK_PF_ABSVAL, PF_keyword, PF_KEYWORD_COUNT},
      {TK_LF_ABSVAL, LF_keyword, LF_KEYWORD_COUNT},
  };
  // Id 380 lies in the physical range from 378, giving index 2; ids in the gaps between ranges
  // give null.
  for (const Range& r : ranges)
    if (token >= r.first && token < r.first + r.count) return &r.table[token - r.first];
  return nullptr;
}

const par_table* ValueEntryOfToken(const par_table* table, int token) {
  for (const par_table* v = table; v && v->name; ++v)
    if (v->token == token) return v;
  return nullptr;
}

const char* KeywordValueName(unsigned keywordToken, int valueToken) {
  const keyword_table* entry = KeywordEntryOfToken(keywordToken);
  const par_table* v = ValueEntryOfToken(entry ? entry->parms : nullptr, valueToken);
  return v ? v->name : nullptr;
}

uint8_t KeywordNameEntry(const keyword_table* entry) {
  for (DDS_TYPES kind : {DDS_DSPF, DDS_PRTF, DDS_PF, DDS_LF}) {
    int count = 0;
    const keyword_table* table = KeywordTableOfKind(kind, &count);
    // Index 254 is the last whose place, 255, fits the byte; 0 stays free for entries such as
    // UnknownKwEntry.
    if (table && entry >= table && entry < table + count && entry - table < 255)
      return static_cast<uint8_t>(entry - table + 1);
  }
  return 0;
}

const keyword_table* KeywordEntryByName(unsigned token, uint8_t nameEntry) {
  if (nameEntry == 0) return nullptr;
  for (DDS_TYPES kind : {DDS_DSPF, DDS_PRTF, DDS_PF, DDS_LF}) {
    int count = 0;
    const keyword_table* table = KeywordTableOfKind(kind, &count);
    // The place alone does not tell the file kind, so the token decides which table it belongs to.
    if (table && nameEntry <= count && table[nameEntry - 1].token == token) return &table[nameEntry - 1];
  }
  return nullptr;
}

const keyword_table* KeywordTableOfKind(DDS_TYPES kind, int* count) {
  const keyword_table* table = nullptr;
  int n = 0;
  switch (kind) {
    case DDS_DSPF: table = keyword; n = KEYWORD_COUNT; break;
    case DDS_PRTF: table = TF_keyword; n = TF_KEYWORD_COUNT; break;
    case DDS_PF: table = PF_keyword; n = PF_KEYWORD_COUNT; break;
    case DDS_LF: table = LF_keyword; n = LF_KEYWORD_COUNT; break;
    default: break;
  }
  if (count) *count = n;
  return table;
}

const par_table* ParListAfter(const par_table* table, int n) {
  if (!table) return nullptr;
  const par_table* p = table;
  for (int i = 0; i < n; ++i) {
    while (p->name) ++p;
    // With n = 0 the loop is skipped and the table itself is returned.
    ++p;  // behind the terminator
  }
  return p;
}

}  // extern "C"
