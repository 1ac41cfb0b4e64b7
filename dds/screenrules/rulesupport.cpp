// Reporting and keyword-name helpers that every rule of the library shares.
#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/ruleforms.h"
#include "dds/screenrules/rules.h"

namespace screenrules {

// Turns keyword tokens into names, sends messages to ddsDiags at the position of a keyword or
// parameter, and works out which display size a keyword applies to. The keyword and parameter
// reporters both go through reportAt, and pageIsSize builds on sizeInProgramField.
const char* keywordName(unsigned token) {
  const keyword_table* entry = KeywordEntryOfToken(token);
  return entry && entry->name ? entry->name : "";
}

void reportAt(unsigned long number, unsigned column, unsigned width, const char* line,
              const IString& insert1, const IString& insert2, const IString& insert3,
              const IString& insert4) {
  if (!ddsDiags) return;
  ddsDiags->addErrorMessage(number, column, width, IString(line ? line : ""), insert1, insert2,
                            insert3, insert4);
}

void reportOnKeyword(unsigned long number, const ND_Keyword* k, const IString& insert1,
                     const IString& insert2) {
  if (k) reportAt(number, k->column, 1, k->linenum, insert1, insert2);
}

void reportOnParm(unsigned long number, const ND_Parm* p, const IString& insert1,
                  const IString& insert2) {
  if (p) reportAt(number, p->column, 1, p->linenum, insert1, insert2);
}

uint16_t keywordSizeIndex(const ND_File* file, const ND_Keyword* k) {
  const uint16_t primary = file ? file->primaryDspsiz : 0;
  // The index shares its place with the option-indicator list: a keyword
  // conditioned by indicators has none of its own.
  if (!k || k->condKind == COND_INDICATORS) return primary;
  if (!fullVerify(file) && k->condKind != COND_DSPSIZ) return primary;
  // Callers index two-element arrays with the result, so a stored 2 or more falls back to the
  // primary size.
  return k->condition.dsz > 1 ? primary : k->condition.dsz;
}

bool sizeInProgramField(ND_Record* record) {
  // Goes on past an SFLSIZ that is flagged or holds a number, since a later one may still name a
  // field.
  for (ND_Keyword* k = QueryKwd(record->recKeywords, TK_SFLSIZ); k; k = QueryKwd(k->next, TK_SFLSIZ)) {
    const ND_Parm* p = k->firstParm;
    if (isUsable(k) && p && isUsableOrKept(p) && p->parmType == ruleforms::kParmFieldRef) return true;
  }
  return false;
}

bool pageIsSize(ND_Record* record, int d) {
  const uint16_t page = record->dszInfo[d];
  // Pages sit at 0 and 1, sizes at 2 and 3: d = 1 compares entries 1 and 3. A zero page never
  // matches, and one usable field-valued SFLSIZ rules out equality for both display sizes.
  return page != 0 && record->dszInfo[2 + d] == page && !sizeInProgramField(record);
}

}  // namespace screenrules
