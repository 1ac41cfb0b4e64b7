// What a model change asks of the design page. The page's node watchers
// turn each change into one of these messages and post it to the page;
// the page brings the drawing up to date when the message comes, after the
// editing step that made the change is over. Only values travel in the
// queue beside the records, fields and help specifications the page watches
// (deleted only logically while drawn): a subfile keyword's token and
// display-size condition, never a keyword (a deleted keyword is freed
// before the message comes).
#pragma once

#include <cstdint>

#include "forms/formworkspace/nodes.h"
#include "forms/formshell/notifier.h"
#include "platform/win/exports.h"

namespace designnotice {

enum Message : unsigned long {
  kFirst = 1124,
  kPageLength = 1125,       // a printer file's page length: the elements are built again
  kPageWidth = 1126,
  kRulersRebuilt = 1128,    // the rulers' scales changed size: the page lays its cells out again
  kRecordAdded = 1134,      // p1 the record (the page watches its records again)
  kRecordRemoved = 1135,    // p1 the record
  kRecordWindow = 1136,     // a window made, removed or named: the page redraws
  kWindowResized = 1137,    // p1 the record whose window was resized
  kWindowBorder = 1138,     // WDWBORDER: the page redraws
  kWindowTitle = 1139,      // p1 the record whose WDWTITLE changed
  kHelpAdded = 1140,        // p1 the help specification
  kHelpRemoved = 1141,
  kHelpArea = 1142,         // HLPARA of the help specification p1
  kSubfileChange = 1143,    // p1 the keyword's token, p2 its display-size condition
  kFieldAdded = 1144,       // p1 the field
  kFieldRemoved = 1145,     // p1 the field
  kFieldText = 1146,        // the element updates of field p1, code 17 ...
  kFieldMoved = 1147,       // ... code 7: the field moved
  kFieldLength = 1148,      // code 3: length, editing, date and time formats
  kFieldChanged = 1149,     // code 8
  kFieldUsage = 1150,       // code 6
  kFieldType = 1151,        // code 1
  kFieldConstant = 1152,    // code 9
  kFieldDecimals = 1153,    // code 4
  kFieldLook = 1154,        // code 10: colour and display attributes
  kFieldContinued = 1155,   // code 12: CNTFLD
  kFieldRebuilt = 1156,     // code 16
  kRecordSpacing = 1157,    // the page redraws
  kStartLine = 1158,        // SLNO: the page redraws
  kConstantText = 1159,     // code 9
  kRepaint = 1160,          // the page redraws
  kOldLines = 1161,         // the old line list can go
  kDoubleByte = 1162,       // code 21: IGCANKCNV
  kToolBar = 1163,          // a node's name: the tool bar follows
  kChangedNode = 1180,      // the condition of node p1 changed
  kLast = 1279
};

// The element-update code of an element message, 0 for other messages.
int elementCode(unsigned long message);

struct Notice {
  unsigned long message = 0;  // 0: nothing to post
  uintptr_t p1 = 0, p2 = 0;
};

// The message for a change announced to a watcher of the node record that
// the data names (a file, group, record, field or help specification).
// `helpVisible` and `fieldVisible` answer whether a new help
// specification or field shows under the group's current indicator set.
PLAT_TEST_EXPORT Notice noticeFor(MNotifier::ChangeId id, const MNotifier::MNotificationData& data,
                                  int (*helpVisible)(ND_Help*), int (*fieldVisible)(ND_Field*));

// Whether moving a subfile field along its row repaints the page: it
// starts or ends at column 1, or its end crosses the line's last column.
PLAT_TEST_EXPORT int subfileMoveRepaints(int oldColumn, int newColumn, int length, int lineWidth);

}  // namespace designnotice
