// What the record-level rules add to the library's shared forms (rules.h):
// the name mark, the command keys and the value tokens of a keyword's table.
#pragma once

#include <cstring>

#include "dds/ddsverify/scannerapi.h"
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

// The token of a special value as the keyword's value table codes it
// (TK_INVALID when the table lacks it).
inline tokens valueToken(const par_table* table, const char* name) {
  const par_table* entry = Schpmtab(name, table);
  return entry ? static_cast<tokens>(entry->token) : TK_INVALID;
}

inline bool isCommandKey(unsigned token) { return token >= TK_CA01 && token <= TK_CF24; }

// A subfile message key or program message queue field (SFLMSGKEY, SFLPGMQ).
inline bool isMessageKeyOrQueue(const ND_Field* f) { return f->fieldMarksC & (FMC_SFLMSGKEY | FMC_SFLPGMQ); }

// A keyword whose conflict with another was reported already, and the mark
// that says so.
inline bool isConflictReported(const ND_Keyword* k) { return hasFlag(k, ND_REPORTED); }
inline void flagConflict(ND_Keyword* k) { nodeFlagsOf(k) |= ND_REPORTED; }

}  // namespace recrules
