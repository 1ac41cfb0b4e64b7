#include "forms/formmodel/sizedkeywords.h"

#include "forms/formmodel/structure.h"

namespace sizedkw {

// The live copy of the token on the record that follows the keyword, or null.
ND_Keyword* copyAfter(RecordNode& record, tokens token, ND_Keyword* keyword) {
  KeywordSequence copies;
  record.keywordsOfType(token, copies);
  for (unsigned long i = 1; i < copies.numberOfElements(); ++i)
    if (copies.elementAt(i) == keyword) return copies.elementAt(i + 1);
  return nullptr;
}

// The number of the copy of the keyword that serves the first (second 0)
// or the second display size; 1 when a copy took it.
int writeValueForSize(RecordNode& record, tokens token, par_type kind, short value, int second) {
  ND_Keyword* r = record.findKeyword(token);
  if (!r) return 0;
  const unsigned p = primarySize(record), s = 1 - p;
  const unsigned condition = KeywordNode(r).displaySizeCondition();
  ND_Keyword* target = r;
  if (!((condition == KeywordNode::kAllSizes && !second) || (condition == p && !second) || (condition == s && second)))
    target = copyAfter(record, token, r);
  if (!target) return 0;
  KeywordNode keyword(target);
  // A loaded keyword keeps its parameter's kind; a new one gets the kind of
  // its keyword.
  if (ND_Parm* parm = target->firstParm; parm && parm->parmType != PAR_PROGRAM_FIELD) {
    if (parm->parmValue.num16 != value) keyword.replaceParameter(parm, value, 1);
  } else {
    keyword.stripParameters();
    keyword.replaceParameter(value, kind, 1);
  }
  return 1;
}

// Gives the second display size a copy of its own with the value (on), or
// makes one keyword serve both sizes again (off).
void makeSizeSpecific(RecordNode& record, tokens token, par_type kind, short value, int on) {
  const auto p = static_cast<KeywordNode::DisplaySize>(primarySize(record));
  const auto s = static_cast<KeywordNode::DisplaySize>(1 - p);
  if (on) {
    if (ND_Keyword* r = record.findKeyword(token)) {
      KeywordNode(r).setDisplaySizeCondition(p);
      // The copy is written as the keyword it copies.
      if (r->firstParm && r->firstParm->parmType != PAR_PROGRAM_FIELD) kind = static_cast<par_type>(r->firstParm->parmType);
    }
    ND_Keyword* made = record.createKeyword(token, 0, nullptr, 1);
    if (!made) return;
    KeywordNode keyword(made);
    keyword.setDisplaySizeCondition(s);
    keyword.replaceParameter(value, kind, 1);
  } else if (ND_Keyword* r = record.findKeyword(token)) {
    ND_Keyword* q = nullptr;
    if (KeywordNode(r).displaySizeCondition() == s) {
      record.deleteKeyword(r, nullptr);
      q = record.findKeyword(token);
    } else {
      KeywordNode(r).setDisplaySizeCondition(KeywordNode::kAllSizes);
      q = copyAfter(record, token, r);
    }
    if (q) {
      if (KeywordNode(q).displaySizeCondition() == s) record.deleteKeyword(q, nullptr);
      else KeywordNode(q).setDisplaySizeCondition(KeywordNode::kAllSizes);
    }
  }
}

unsigned primarySize(RecordNode& record) { return record.primaryDisplaySize() ? 1 : 0; }

ND_Keyword* effectiveKeyword(RecordNode& record, tokens token, unsigned size, bool allowShared) {
  const bool primary = size == primarySize(record);
  ND_Keyword* shared = nullptr;
  for (ND_Keyword* k = record.findKeyword(token); k; k = copyAfter(record, token, k)) {
    const unsigned condition = KeywordNode(k).displaySizeCondition();
    if (condition == size || (condition == KeywordNode::kAllSizes && primary)) return k;
    if (condition == KeywordNode::kAllSizes && !shared) shared = k;
  }
  return allowShared ? shared : nullptr;
}

void cacheValue(ND_Record* record, tokens token, unsigned size, short value) {
  if (!record || size > 1) return;
  const auto v = static_cast<uint16_t>(value);
  if (token == TK_SFLPAG) record->dszInfo[size] = v;
  else if (token == TK_SFLSIZ) record->dszInfo[2 + size] = v;
  else if (token == TK_SFLLIN) record->sfllin[size] = v;
}

void refreshCachedValues(RecordNode& record, tokens token) {
  auto* r = reinterpret_cast<ND_Record*>(record.pnode());
  if (!r || (token != TK_SFLPAG && token != TK_SFLSIZ && token != TK_SFLLIN)) return;
  for (unsigned size = 0; size < 2; ++size) {
    ND_Keyword* k = effectiveKeyword(record, token, size, true);
    const ND_Parm* parm = k ? k->firstParm : nullptr;
    short value = 0;
    if (parm && parm->parmType != PAR_PROGRAM_FIELD) value = parm->parmValue.num16;
    else if (parm && token == TK_SFLSIZ) value = static_cast<short>(r->dszInfo[size]);
    cacheValue(r, token, size, value);
  }
}

}  // namespace sizedkw
