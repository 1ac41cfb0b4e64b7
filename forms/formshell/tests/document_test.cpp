/*
 * Checks the state that DDSModel and CommonView keep in static members: the open workspace, the
 * member type, the change counters, the focused record, the wait pointer and the frame. Because
 * that state outlives a test, the tests hand in local objects and detach them before those objects
 * go away. The workspace tests do this through a guard, the CommonView tests by explicit calls at
 * their end. The first test also relies on no workspace being set when it starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/formshell/formshell.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/classlib/gui/classlibgui.h"

namespace {

// A workspace whose file record has the given kind byte.
struct Design {
  // The symbols differ from the '$' and ',' rules of an empty model, so a test can tell the
  // record's values from the defaults. The workspace points into this same object, so a copy would
  // still point at the original's file.
  explicit Design(std::uint8_t kind) {
    file.fileType = kind;
    file.currencySymbol = '#';
    file.decimalSeparator = ',';
    workspace.file = &file;
  }
  ND_File file{};
  ND_WrkSpc workspace{};
};

// Declare it after the Design it opens: destruction runs in reverse, so the pointer is cleared
// while the workspace still exists. Clearing also lets the next row of a loop set another
// workspace.
struct WorkspaceGuard {
  explicit WorkspaceGuard(ND_WrkSpc* ws) { DDSModel::setWorkspacePtr(ws); }
  ~WorkspaceGuard() { DDSModel::setWorkspacePtr(nullptr); }
};

// With no workspace the model answers DDS_NONE, '$' and '.'. Record kinds 0 to 4 map to the named
// types, ICF belongs to neither pair, and the unknown kind 9 falls back to DDS_NONE.
TEST(DDSModel, KindOfTheOpenFile) {
  EXPECT_EQ(DDSModel::ddsType(), DDS_NONE);
  EXPECT_STREQ(DDSModel::ddsTypeName(DDSModel::ddsType()), "NONE");
  EXPECT_EQ(DDSModel::isDSPF() + DDSModel::isPRTF() + DDSModel::isPF() + DDSModel::isLF(), 0);
  EXPECT_EQ(DDSModel::queryCurrencySymbol(), '$');
  EXPECT_EQ(DDSModel::queryDecimalSymbol(), '.');

  struct Row {
    std::uint8_t recordKind;
    DDS_TYPES type;
    const char* name;
    int dspfOrPrtf, pfOrLf;
  } rows[] = {{0, DDS_DSPF, "DSPF", 1, 0}, {1, DDS_PRTF, "PRTF", 1, 0}, {2, DDS_ICF, "ICF", 0, 0},
              {3, DDS_LF, "LF", 0, 1},     {4, DDS_PF, "PF", 0, 1},     {9, DDS_NONE, "NONE", 0, 0}};
  for (const Row& row : rows) {
    Design design(row.recordKind);
    WorkspaceGuard open(&design.workspace);
    EXPECT_EQ(DDSModel::ddsType(), row.type) << row.name;
    EXPECT_STREQ(DDSModel::ddsTypeName(DDSModel::ddsType()), row.name);
    EXPECT_EQ(DDSModel::isDSPForPRTF(), row.dspfOrPrtf) << row.name;
    EXPECT_EQ(DDSModel::isPForLF(), row.pfOrLf) << row.name;
    EXPECT_EQ(DDSModel::queryCurrencySymbol(), '#');
    // A member type of fewer than 3 characters gives the kind's name.
    DDSModel::setMbrType("  PF ");
    EXPECT_EQ(DDSModel::mbrType().str(), row.name);
  }
  // Trimmed to four characters, this is long enough to be used as given. The empty type afterwards
  // removes it from the static state.
  DDSModel::setMbrType(" DSPF ");
  EXPECT_EQ(DDSModel::mbrType().str(), "DSPF");
  DDSModel::setMbrType("");
}

// Setting the same workspace again is accepted with 1, while a different one throws and leaves the
// first in place.
TEST(DDSModel, ASecondWorkspaceIsRefusedUntilTheFirstIsCleared) {
  Design first(0), second(1);
  WorkspaceGuard open(&first.workspace);
  EXPECT_EQ(DDSModel::setWorkspacePtr(&first.workspace), 1);
  bool refused = false;
  try {
    DDSModel::setWorkspacePtr(&second.workspace);
  } catch (const char* text) {
    refused = std::string(text) == "DDSModel::setWorkspacePtr";
  }
  EXPECT_TRUE(refused);
  EXPECT_EQ(DDSModel::filePtr(), &first.file);
  DDSModel::setWorkspacePtr(nullptr);
  EXPECT_EQ(DDSModel::setWorkspacePtr(&second.workspace), 1);
  EXPECT_EQ(DDSModel::isPRTF(), 1);
}

// Three increments give 3 changes in all, but only the one after resetCPChanges() counts for
// CPchanges(). resetChanges() clears both counters.
TEST(DDSModel, ChangeCounters) {
  DDSModel::resetChanges();
  DDSModel::incrementChanges();
  DDSModel::incrementChanges();
  DDSModel::resetCPChanges();
  DDSModel::incrementChanges();
  EXPECT_EQ(DDSModel::changes(), 3u);
  EXPECT_EQ(DDSModel::CPchanges(), 1u);
  DDSModel::resetChanges();
  EXPECT_EQ(DDSModel::changes() + DDSModel::CPchanges(), 0u);
}

// Writes each notification as "id:data" and notes whether the wait pointer was on during delivery;
// -1 means nothing has arrived.
struct FocusLog : IObserver {
  IObserver& dispatchNotificationEvent(const INotificationEvent& event) override {
    seen.push_back(std::string(event.notificationId()) + ":" + std::to_string(event.eventData()));
    waitDuringDelivery = CommonView::isPointerWait();
    return *this;
  }
  std::vector<std::string> seen;
  int waitDuringDelivery = -1;
};

TEST(CommonView, GotFocusGoesOutOnlyWhenTheRecordChanges) {
  // Viewers 0x10 and 0x11 show the same record; 0x20 another one.
  CommonView::setFocusRecordResolver([](void* viewer) -> void* {
    // Clearing the low four bits turns 0x10 and 0x11 into 0x10, one record, and leaves 0x20 as
    // another.
    return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(viewer) & ~uintptr_t{0xF});
  });
  FocusLog log;
  CommonView::observeSelectNotificationsWith(log);
  CommonView::selectNotify(MNotifier::GotFocus, reinterpret_cast<void*>(0x10));
  EXPECT_EQ(log.waitDuringDelivery, 1);
  CommonView::selectNotify(MNotifier::GotFocus, reinterpret_cast<void*>(0x11));
  CommonView::selectNotify(MNotifier::LostFocus, nullptr);
  CommonView::selectNotify(MNotifier::GotFocus, reinterpret_cast<void*>(0x20));
  CommonView::selectNotify(MNotifier::GotFocus, nullptr);
  CommonView::selectNotify(MNotifier::GotFocus, nullptr);
  CommonView::stopObservingSelectNotificationsWith(log);
  CommonView::selectNotify(MNotifier::GotFocus, reinterpret_cast<void*>(0x10));
  CommonView::setFocusRecordResolver(nullptr);
  // 0x11 adds no entry because its record is already focused, and neither does the second null.
  // The last call comes after the log stopped observing.
  EXPECT_EQ(log.seen, (std::vector<std::string>{"GotFocus:16", "LostFocus:0", "GotFocus:32",
                                                "GotFocus:0"}));
  EXPECT_EQ(CommonView::isPointerWait(), 0);
}

// Calls nest: two sets need two resets before the pointer goes back. The return value tells
// whether waiting is still on, not how deep, so the second set also returns 1.
TEST(CommonView, WaitPointerNests) {
  IFrameWindow frame(IString("wait"), 0x1000);
  CommonView::setFrame(&frame);
  EXPECT_EQ(CommonView::setPointerToWait(1), 1);
  EXPECT_EQ(CommonView::setPointerToWait(1), 1);
  EXPECT_TRUE(frame.hasWaitPointer());
  EXPECT_EQ(CommonView::resetPointer(), 1);
  EXPECT_TRUE(frame.hasWaitPointer());
  EXPECT_EQ(CommonView::resetPointer(), 0);
  EXPECT_FALSE(frame.hasWaitPointer());
  EXPECT_EQ(CommonView::resetPointer(), 0);
  EXPECT_EQ(CommonView::setPointerToWait(1), 1);  // the count stayed at 0
  EXPECT_EQ(CommonView::setPointerToWait(0), 0);
  // The frame is local, so CommonView must let go of it before it is destroyed.
  CommonView::setFrame(nullptr);
}

// Ids 24001 to 24938 become "Lumo" and the distance from 24000 in four digits, so 24938 gives
// "Lumo0938". The rows just outside both ends give "RC" and the plain id.
TEST(CommonView, MessageIdTexts) {
  struct Row {
    unsigned long id;
    const char* text;
  } rows[] = {{24000, "RC 24000"}, {24001, "Lumo0001"}, {24002, "Lumo0002"},
              {24938, "Lumo0938"}, {24939, "RC 24939"}, {7, "RC 7"}};
  for (const Row& row : rows) EXPECT_EQ(CommonView::MessageIdTextFromId(row.id).str(), row.text);
  try {
    CommonView::throwOutOfMemory();
  } catch (const IOutOfMemory& e) {
    EXPECT_EQ(e.errorId(), 24021u);
    EXPECT_STREQ(e.text(0), "E There is not enough memory left for the design.");
  }
}

}  // namespace
