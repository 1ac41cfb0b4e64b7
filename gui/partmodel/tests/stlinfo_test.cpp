// Message boxes and references of the project's document by message name,
// and the message labels used in its design.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/odf/common/guido.h"
#include "gui/partmodel/odf/common/mbox.h"
#include "gui/partmodel/stlinfo.h"
#include "gui/partmodel/tests/documentfixtures.h"
#include "gui/partmodel/tests/mgrfailure.h"
#include "platform/testsupport/testsupport.h"

using storetest::env;

namespace {

// The project's document, new and unsaved, with its two message lists.
class Messages : public ::testing::Test {
protected:
  // A null file name gives a new document without a file. StlInfo is constructed without an
  // argument and works on this document, so it has to be created first.
  Messages() { project.createObject_E(dir.path().string().c_str(), nullptr, 0); }
  ~Messages() override { ormel::ormelExceptionFree(env()); }
  GUIDOManager& parts() { return *project.getGUIDOMgrObject(); }
  testsupport::TempDir dir;
  // Declared after dir, so it is destroyed before the directory is removed.
  ODFManager project{0};
};

// Only MsgError counts as true; another exception passes through and fails the test.
bool throwsMsgError(const std::function<void()>& run) {
  try {
    run();
  } catch (const StlInfo::MsgError&) {
    return true;
  }
  return false;
}

}  // namespace

TEST_F(Messages, BoxesAreReadAndChangedByName) {
  StlInfo info;
  EXPECT_EQ(StlInfo::messageId("MSG0012"), 12);
  // The id 70001 does not fit into 16 bits and is stored as 70001 - 65536 = 4465, which getResId
  // returns as text. Style 3 is stored as 13, and of the movability value 0x101 the low byte
  // decides.
  info.saveMsgBox("MSG0012", "70001", 2, 3, 0x101, 1, "HELLO");  // a new box
  MBox_MessageBox* box = info.getMsgBoxObj("MSG0012");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->resId, 70001 - 65536);
  EXPECT_EQ(box->responseButton, 13);
  EXPECT_EQ(info.getMsgStyle("MSG0012"), 3);
  EXPECT_EQ(std::string(info.getResId("MSG0012")), "4465");
  EXPECT_EQ(info.getMsgType("MSG0012"), 2u);
  EXPECT_EQ(info.getDefButton("MSG0012"), 1);
  EXPECT_TRUE(info.getMsgMovability("MSG0012"));

  info.saveMsgBox("MSG0012", "7", 1, 2, 0x100, 2, "BYE");  // the same box changed; low byte of moveable
  EXPECT_EQ(parts().getMBox()->getMessageBoxCount(env()), 1);
  EXPECT_FALSE(info.getMsgMovability("MSG0012"));
  EXPECT_EQ(box->alias, "BYE");
  EXPECT_EQ(std::string(info.getResId("MSG0012")), "7");

  // Older documents stored the button style without the 10.
  struct Case {
    unsigned short stored;
    int style;
  };
  // The values are written straight into the box, because saveMsgBox adds the 10 itself. 12 gives
  // 12 - 10 = 2; the values below 10 follow a mapping of their own, in which 1, 2 and 4 all answer
  // style 1.
  for (const Case c : {Case{12, 2}, Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{4, 1}, Case{9, 6}}) {
    box->responseButton = c.stored;
    EXPECT_EQ(info.getMsgStyle("MSG0012"), c.style) << c.stored;
  }

  info.removeMsgBoxObj("MSG0012");
  info.removeMsgBoxObj("MSG0012");  // already gone: quiet
  EXPECT_TRUE(throwsMsgError([&] { info.getMsgStyle("MSG0012"); }));
}

TEST_F(Messages, ReferencesAndTheTypeOfAReferenceOnly) {
  StlInfo info;
  info.saveMsgRef("MSG0005", "^HELLO");
  EXPECT_EQ(std::string(info.getLable("MSG0005")), "^HELLO");
  // A name with a reference and no box has type 4, while a name with neither raises MsgError.
  EXPECT_EQ(info.getMsgType("MSG0005"), 4u);
  info.saveMsgRef("MSG0005", "^BYE");
  EXPECT_EQ(parts().getMRef()->getMessageRefCount(env()), 1);
  EXPECT_EQ(std::string(info.getLable("MSG0005")), "^BYE");
  EXPECT_TRUE(throwsMsgError([&] { info.getMsgType("MSG0006"); }));
  info.removeMsgRefObj("MSG0005");
  EXPECT_TRUE(throwsMsgError([&] { info.getLable("MSG0005"); }));
  // For a missing reference the object query answers null, where the label query throws.
  EXPECT_EQ(info.getMsgRefObj("MSG0005"), nullptr);
  // Without a name getResId hands out a new number, so two calls in a row differ by one.
  const unsigned long id = info.getResId();
  EXPECT_EQ(info.getResId(), id + 1);
}

TEST_F(Messages, LabelsOfTheDesignEachOnce) {
  auto* win = dynamic_cast<PContainerWindow*>(parts().makePWindow_E("KAPESFrameWindow"));
  win->_set_s_Text(env(), "^A");
  parts().makeIWindow_E(win, nullptr, nullptr, false, false, true, -1, false);
  auto add = [&](PWindow* parent, const char* cls) {
    PWindow* p = parts().makePWindow_E(cls);
    parts().makeIWindow_E(p, parent, nullptr, false, false, true, -1, false);
    return p;
  };
  PWindow* canvas = add(win, "KAPESCanvas");
  add(canvas, "KAPESPushButton")->_set_s_TooltipText(env(), "^A");
  dynamic_cast<PTextWindow*>(add(canvas, "KAPESStaticText"))->_set_s_Text(env(), "^TWO WORDS");
  auto* ef = dynamic_cast<PFormatEntryWindow*>(add(canvas, "KAPESEntryField"));
  ef->_set_s_ValidationMessage(env(), "^CHECK");
  ef->_set_s_Text(env(), "^EF");
  PWindow* subfile = add(canvas, "KAPESSubfile");
  auto* column = dynamic_cast<PTextWindow*>(add(subfile, "KAPESSubfileEntryField"));
  // The column text is split at \x1F: "^ONE" and "^T W" count, "plain" has no "^", and the empty
  // piece ends the walk before "^LAST". A label in a column may contain a space, while "^TWO
  // WORDS" in the static text is not taken as a label.
  column->_set_s_Text(env(), "^ONE\x1F" "plain\x1F" "^T W\x1F\x1F^LAST");

  StlInfo info;
  EXPECT_EQ(info.getLableSetFromODF(), (std::set<std::string>{"^A", "^CHECK", "^EF", "^ONE", "^T W"}));
}
