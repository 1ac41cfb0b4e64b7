// What the record-level rules add to the library's shared forms (rules.h):
// the name mark, the primary and other display size, the level guard of a
// large file, displayable fields and the value tokens of a keyword's table.
#pragma once

#include <cstring>

#include "dds/ddsverify/kwdhandlers.h"
#include "dds/ddsverify/kwdqueries.h"
#include "dds/screenrules/ruleforms.h"
#include "dds/screenrules/rules.h"

namespace recrules {

using namespace screenrules;

// Over the name (positions 19-28) on the statement of a record or field.
inline void reportAtName(unsigned long number, const void* node, const IString& insert1 = IString(),
                         const IString& insert2 = IString()) {
  reportAt(number, kNameColumn, kNameWidth, static_cast<const anynode*>(node)->linenum, insert1,
           insert2);
}

// Option indicators on the keyword's own statement after a duplicate
// finding: 7428, or 5208 when the file has INDARA.
inline void reportOwnConditioning(const ND_Keyword* k) { ruleforms::conditioningNote(k); }

// The text of a parameter ("" when it holds none).
inline const char* parmText(const ND_Parm* p) {
  return p && p->parmValue.text ? p->parmValue.text : "";
}

// The token of a special value as the keyword's value table codes it
// (TK_INVALID when the table lacks it).
inline tokens valueToken(const par_table* table, const char* name) {
  const par_table* entry = Schpmtab(name, table);
  return entry ? static_cast<tokens>(entry->token) : TK_INVALID;
}

inline bool isCommandKey(unsigned token) { return token >= TK_CA01 && token <= TK_CF24; }

inline bool hasIndara(const ND_File* f) { return f && (f->fileFlagsA & FFA_INDARA); }
inline int primaryIndex(const ND_File* f) { return f && f->primaryDspsiz == 1 ? 1 : 0; }
inline int otherIndex(const ND_File* f) { return primaryIndex(f) == 0 ? 1 : 0; }

// A rule with a level guard stands back during a full verify of a file whose
// name-count level exceeds the guard.
inline bool levelGuardHolds(const ND_File* f, unsigned guard) {
  return fullVerify(f) && f->listLevel > guard;
}

// A constant, or a field of usage blank, B, I or O.
inline bool isDisplayable(const ND_Field* f) {
  if (f->constMarks & FMK_CONSTANT) return true;
  switch (f->fieldUse) {
    case ' ': case 'B': case 'I': case 'O': case 0: return true;
    default: return false;
  }
}

}  // namespace recrules
