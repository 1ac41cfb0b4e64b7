// The design page's table of model changes: which message each change
// posts, by the kind of node watched, the change and the keyword.
#include "forms/formclient/design/notices.h"

#include <algorithm>
#include <initializer_list>

#include "forms/formmodel/changeids.h"
#include "forms/formmodel/keywordnode.h"

namespace designnotice {

namespace {

using Id = MNotifier::ChangeId;

bool among(unsigned value, std::initializer_list<unsigned> set) {
  return std::find(set.begin(), set.end(), value) != set.end();
}

// Keyword changes: created, deleted, changed, and, for the keywords of a
// record or field, a keyword moved (the file's and a help specification's
// rows do not react to a move).
bool keywordChange(Id id, unsigned short nodeType) {
  if (id == changeid::kMoved) return nodeType == NT_RECORD || nodeType == NT_FIELD;
  return id == changeid::kKeywordBack || id == changeid::kKeywordDeleted || id == changeid::kKeywordChanged;
}

// The keyword a change carries, or null.
const ND_Keyword* keywordOf(const MNotifier::MNotificationData& data) {
  const auto* keyword = static_cast<const ND_Keyword*>(data.data);
  return keyword && keyword->nodeType == NT_KEYWORD ? keyword : nullptr;
}

// The keyword rows of the table: the message a keyword of these tokens
// posts from a watcher of the node kind.
struct KeywordRow {
  unsigned short nodeType;
  std::initializer_list<unsigned> tokens;
  unsigned long message;
};
const KeywordRow kKeywordRows[] = {
    {NT_FILE, {TK_WDWBORDER}, kWindowBorder},
    {NT_FILE, {TK_PRTF_SKIPA, TK_PRTF_SKIPB}, kRepaint},
    {NT_RECORD, {TK_SFLLIN, TK_SFLPAG, TK_SFLSIZ}, kSubfileChange},
    {NT_RECORD, {TK_SLNO}, kStartLine},
    {NT_RECORD, {TK_WDWBORDER}, kWindowBorder},
    {NT_RECORD, {TK_WDWTITLE}, kWindowTitle},
    {NT_RECORD, {TK_WINDOW}, kRecordWindow},
    {NT_RECORD, {TK_PRTF_SKIPA, TK_PRTF_SKIPB, TK_PRTF_SPACEA, TK_PRTF_SPACEB}, kRepaint},
    {NT_FIELD, {TK_CNTFLD}, kFieldContinued},
    {NT_FIELD, {TK_COLOR, TK_DSPATR, TK_PRTF_COLOR, TK_PRTF_HIGHLIGHT, TK_PRTF_UNDERLINE}, kFieldLook},
    {NT_FIELD, {TK_DATE, TK_EDTCDE, TK_EDTMSK, TK_EDTWRD, TK_PRTF_DATE, TK_PRTF_EDTCDE, TK_PRTF_EDTWRD}, kFieldLength},
    {NT_FIELD, {TK_PRTF_IGCANKCNV}, kDoubleByte},
    {NT_FIELD, {TK_PRTF_SKIPA, TK_PRTF_SKIPB, TK_PRTF_SPACEA, TK_PRTF_SPACEB}, kRepaint},
    {NT_HELP, {TK_HLPARA}, kHelpArea},
};

// The plain rows: a change of the node kind posts the message.
struct ChangeRow {
  unsigned short nodeType;
  std::initializer_list<unsigned> changes;
  unsigned long message;
};
const ChangeRow kChangeRows[] = {
    {NT_FILE, {changeid::kPageLength}, kPageLength},
    {NT_FILE, {changeid::kPageWidth}, kPageWidth},
    {NT_FILE, {changeid::kVerified}, kRepaint},
    {NT_GROUP, {changeid::kRecordDeleted}, kRecordRemoved},
    {NT_GROUP, {changeid::kWindowCreated, changeid::kWindowDeleted}, kRecordWindow},
    {NT_GROUP, {changeid::kCurrentIndSet}, kRepaint},
    {NT_RECORD, {changeid::kNameChanged}, kToolBar},
    {NT_RECORD, {1046}, kWindowResized},
    {NT_RECORD, {changeid::kFieldDeleted}, kFieldRemoved},
    {NT_RECORD, {1066}, kRecordSpacing},
    {NT_FIELD, {changeid::kNameChanged}, kToolBar},
    {NT_FIELD, {changeid::kFieldConverted}, kFieldRebuilt},
    {NT_FIELD, {1054}, kFieldDecimals},
    {NT_FIELD, {1055, 1061}, kFieldLength},
    {NT_FIELD, {1056}, kFieldText},
    {NT_FIELD, {changeid::kFieldMoved}, kFieldMoved},
    {NT_FIELD, {1058}, kFieldChanged},
    {NT_FIELD, {1060, 1063}, kFieldType},
    {NT_FIELD, {changeid::kTextChanged}, kFieldConstant},
    {NT_FIELD, {1064}, kFieldUsage},
    {NT_HELP, {changeid::kNameChanged}, kToolBar},
};

}  // namespace

int elementCode(unsigned long message) {
  switch (message) {
    case kFieldText: return 17;
    case kFieldMoved: return 7;
    case kFieldLength: return 3;
    case kFieldChanged: return 8;
    case kFieldUsage: return 6;
    case kFieldType: return 1;
    case kFieldConstant: case kConstantText: return 9;
    case kFieldDecimals: return 4;
    case kFieldLook: return 10;
    case kFieldContinued: return 12;
    case kFieldRebuilt: return 16;
    case kDoubleByte: return 21;
    default: return 0;
  }
}

Notice noticeFor(Id id, const MNotifier::MNotificationData& data, int (*helpVisible)(ND_Help*),
                 int (*fieldVisible)(ND_Field*)) {
  Notice notice;
  const anynode* node = data.node;
  if (!node) return notice;
  const unsigned short kind = node->nodeType;
  const auto p1Node = reinterpret_cast<uintptr_t>(node);
  const auto p1Data = reinterpret_cast<uintptr_t>(data.data);
  if (keywordChange(id, kind)) {
    const ND_Keyword* keyword = keywordOf(data);
    if (!keyword) return notice;
    for (const KeywordRow& row : kKeywordRows) {
      if (row.nodeType != kind || !among(keyword->token, row.tokens)) continue;
      notice.message = row.message;
      if (row.message == kSubfileChange) {
        // The keyword itself may be gone when the message comes.
        notice.p1 = keyword->token;
        notice.p2 = static_cast<uintptr_t>(KeywordNode(const_cast<ND_Keyword*>(keyword)).displaySizeCondition());
      } else if ((kind == NT_FIELD && row.message != kRepaint) || row.message == kWindowTitle) {
        // The node, not the keyword: a deleted keyword is freed before the
        // message comes.
        notice.p1 = p1Node;
      } else {
        notice.p1 = kind == NT_HELP ? p1Node : p1Data;
        if (kind == NT_HELP) notice.p2 = p1Data;
      }
      return notice;
    }
    return notice;
  }
  // A condition changed: a field's look follows its conditioned keyword;
  // the node itself when the change names no keyword.
  if (id == changeid::kConditionChanged) {
    if (kind != NT_FIELD) return notice;
    if (const ND_Keyword* keyword = keywordOf(data)) {
      if (among(keyword->token, {TK_COLOR, TK_DSPATR, TK_PRTF_COLOR, TK_PRTF_HIGHLIGHT, TK_PRTF_UNDERLINE})) {
        notice.message = kFieldLook;
        notice.p1 = p1Node;
      }
      return notice;
    }
    if (!data.data) {
      notice.message = kChangedNode;
      notice.p1 = p1Node;
    }
    return notice;
  }
  // Records and help specifications that come back are watched, and drawn
  // when they show.
  if (kind == NT_GROUP && id == changeid::kRecordBack) {
    notice.message = kRecordAdded;
    notice.p1 = p1Data;
    return notice;
  }
  if (kind == NT_RECORD && data.data) {
    if (id == changeid::kWindowCreated || id == changeid::kWindowDeleted) {
      notice.message = kRecordWindow;
      notice.p1 = p1Data;
      return notice;
    }
    if (id == changeid::kHelpBack || id == changeid::kHelpDeleted) {
      auto* help = static_cast<ND_Help*>(data.data);
      if (id == changeid::kHelpDeleted || !helpVisible || helpVisible(help)) {
        notice.message = id == changeid::kHelpBack ? kHelpAdded : kHelpRemoved;
        notice.p1 = p1Data;
      }
      return notice;
    }
    if (id == changeid::kFieldBack || id == 1065) {
      if (!fieldVisible || fieldVisible(static_cast<ND_Field*>(data.data))) {
        notice.message = kFieldAdded;
        notice.p1 = p1Data;
      }
      return notice;
    }
  }
  for (const ChangeRow& row : kChangeRows) {
    if (row.nodeType != kind || !among(id, row.changes)) continue;
    notice.message = row.message;
    const bool ofNode = row.message == kToolBar || row.message == kWindowResized || kind == NT_FIELD;
    notice.p1 = ofNode ? p1Node : p1Data;
    return notice;
  }
  return notice;
}

int subfileMoveRepaints(int oldColumn, int newColumn, int length, int lineWidth) {
  const int delta = newColumn - oldColumn;
  if (delta == 0) return 0;
  if (oldColumn == 1 || newColumn == 1) return 1;
  const int last = oldColumn + length - 1;
  // The end crosses the line's last column, either way.
  return (lineWidth >= last && lineWidth < last + delta) || (lineWidth >= last + delta && lineWidth < last) ? 1 : 0;
}

}  // namespace designnotice
