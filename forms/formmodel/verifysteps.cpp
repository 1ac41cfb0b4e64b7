// The model's steps around a re-verify of the open design: PreVfy clears what
// the last verify left on the records, PostVfy clears what the new verify no
// longer confirms. Both work on the open design's file (AnyNode's current
// file) and do nothing without one.
#include <cstring>

#include "forms/formmodel/anynode.h"
#include "forms/formmodel/formmodel.h"

namespace {

constexpr uint8_t kErrorMarks = ND_IN_ERROR | ND_KEPT;
constexpr uint16_t kOverlapMarks = FCF_OVERLAP | FCF_OVERLAP_REPORTED;

template <class Node>
void clearMarks(Node* node) {
  node->nodeFlags = static_cast<uint8_t>(node->nodeFlags & ~kErrorMarks);
}

void clearKeywordMarks(ND_Keyword* keyword) {
  for (; keyword; keyword = keyword->next) {
    clearMarks(keyword);
    for (ND_Parm* parm = keyword->firstParm; parm; parm = parm->next) clearMarks(parm);
  }
}

// Error and overlap marks and the derived layout figures of one record.
int resetRecord(ND_Record* record) {
  clearMarks(record);
  record->recCheckFlags = static_cast<uint8_t>(record->recCheckFlags & ~RCK_RULE_ERR_PENDING);
  std::memset(record->layoutFigures, 0, sizeof record->layoutFigures);
  clearKeywordMarks(record->recKeywords);
  for (ND_Help* help = record->recHelps; help; help = help->next) {
    clearMarks(help);
    clearKeywordMarks(help->helpKeywords);
  }
  for (ND_Field* field = record->recFields; field; field = field->next) {
    clearMarks(field);
    field->compFlags = static_cast<uint16_t>(field->compFlags & ~kOverlapMarks);
    clearKeywordMarks(field->fieldKeywords);
  }
  return 0;
}

bool anyInError(const ND_Keyword* keyword) {
  for (; keyword; keyword = keyword->next)
    if ((keyword->nodeFlags & (ND_IN_ERROR | ND_DROPPED)) == ND_IN_ERROR) return true;
  return false;
}

// A record mark that none of the record's fields, helps and keywords backs
// any more is stale.
int settleRecord(ND_Record* record) {
  if (!(record->nodeFlags & ND_IN_ERROR)) return 0;
  bool backed = anyInError(record->recKeywords);
  for (ND_Help* help = record->recHelps; help && !backed; help = help->next)
    backed = (help->nodeFlags & ND_IN_ERROR) || anyInError(help->helpKeywords);
  for (ND_Field* field = record->recFields; field && !backed; field = field->next)
    backed = ((field->nodeFlags & (ND_IN_ERROR | ND_DROPPED)) == ND_IN_ERROR) || anyInError(field->fieldKeywords);
  if (!backed) clearMarks(record);
  return 0;
}

}  // namespace

extern "C" int PreVfy(void) {
  ND_File* file = AnyNode::currentFile();
  int result = 1;
  if (!file) return result;
  clearKeywordMarks(file->fileKeywords);
  for (ND_Record* record = file->firstRecord; record; record = record->next) result += resetRecord(record);
  return result;
}

extern "C" int PostVfy(void) {
  ND_File* file = AnyNode::currentFile();
  int result = 1;
  if (!file) return result;
  for (ND_Record* record = file->firstRecord; record; record = record->next) result += settleRecord(record);
  return result;
}
