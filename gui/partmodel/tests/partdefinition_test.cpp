// The part-definition text read into a document: its structure, its
// errors, and a text with one part of every class that becomes a design
// file whose text and binary forms read back the same.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include "gui/controlkit/parttypes.h"
#include "gui/partmodel/designfile.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/partdefinition.h"
#include "gui/partmodel/tests/documentfixtures.h"
#include "gui/partmodel/tests/mgrfailure.h"
#include "platform/testsupport/testsupport.h"

using storetest::env;
using storetest::thrown;

namespace {

using storetest::defaults;

// Gives each test a new, empty document, made by a manager in a temporary directory, and a way to
// read definition text into it. Text read by several calls within one test goes into the same
// document.
class DefinitionText : public ::testing::Test {
protected:
  void SetUp() override { manager.createObject_E(dir.path().string().c_str(), "DEF.ODF", 0); }
  void TearDown() override { ormel::ormelExceptionFree(env()); }
  GUIDO* document() { return manager.getGUIDOObject(); }
  // designFile selects the form of the text: with true a section of names must follow the windows,
  // with false such a section is an error.
  void read(const std::string& text, bool designFile = false) {
    std::istringstream in(text);
    PartDefinitionText reader(manager, in, designFile);
    reader.read(document());
  }
  // Declared before the manager, so it is destroyed after it and the directory outlives the
  // manager's use of it.
  testsupport::TempDir dir;
  ODFManager manager{0};
};

}  // namespace

TEST_F(DefinitionText, WindowsAndTheirChildrenInOrder) {
  const std::string frame = "W KAPESFrameWindow " + defaults("KAPESFrameWindow");
  const std::string canvas = "W KAPESCanvas " + defaults("KAPESCanvas");
  const std::string button = "P KAPESPushButton " + defaults("KAPESPushButton");
  // W opens a part that can hold others and X closes it, P adds a part without children, and E
  // ends the text. The second frame here holds a canvas that holds a button, hence the two X in a
  // row.
  read("B 100 0\n" + frame + button + button + "X " + frame + canvas + button + "X X E \n");
  ASSERT_EQ(document()->getPWindowCount(env()), 2);
  auto* first = dynamic_cast<PContainerWindow*>(document()->getChildPWindowWithIndex(env(), 0));
  auto* second = dynamic_cast<PContainerWindow*>(document()->getChildPWindowWithIndex(env(), 1));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->getPWindowCount(env(), 1), 2u);
  ASSERT_EQ(second->getPWindowCount(env(), 1), 1u);
  auto* inner = dynamic_cast<PContainerWindow*>(second->getNextShallowPWindow(env(), false, 1));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->getPWindowCount(env(), 1), 1u);  // the button is the canvas's
  EXPECT_STRNE(first->_get_s_Name(env()), second->_get_s_Name(env()));
  // The first id handed out is 10.
  EXPECT_GT(first->_get_ul_ID(env()), 9u);
}

TEST_F(DefinitionText, APartNeedingSeveralIdsKeepsTheLastAsTheManagerGivesThem) {
  const std::string frame = "W KAPESFrameWindow " + defaults("KAPESFrameWindow");
  const std::string menu = "W KAPESMenuBar " + defaults("KAPESMenuBar") + "X ";
  const std::string button = "P KAPESPushButton " + defaults("KAPESPushButton");
  // The ids follow the order of the text: the window takes 10, the menu bar 11 and 12, the button
  // 13.
  read("B 100 0\n" + frame + menu + button + "X E \n");
  auto* window = dynamic_cast<PContainerWindow*>(document()->getChildPWindowWithIndex(env(), 0));
  ASSERT_NE(window, nullptr);
  PWindow* bar = window->getNthChildPWindow(env(), 0);
  PWindow* pushButton = window->getNthChildPWindow(env(), 1);
  ASSERT_TRUE(bar && pushButton);
  EXPECT_EQ(window->_get_ul_ID(env()), 10u);
  EXPECT_EQ(bar->_get_ul_ID(env()), 12u) << "the menu bar takes 11 and 12";
  EXPECT_EQ(pushButton->_get_ul_ID(env()), 13u);
  // The manager's own making of a part gives the same.
  PWindow* made = manager.getGUIDOMgrObject()->makePWindow_E("KAPESMenuBar");
  // The count goes on from the text: 14 and 15 are taken and the last is kept.
  EXPECT_EQ(made->_get_ul_ID(env()), 15u);
  ormel::ormelFree(made, env());
}

TEST_F(DefinitionText, ValuesAndErrors) {
  // The name is the ninth item of every part; blanks are written as 0x1F.
  std::string items = defaults("KAPESFrameWindow");
  // Each pass finds the next "D " and steps past it, so after eight passes the offset is at the
  // start of the ninth item. This relies on the items before it all being defaults.
  const std::size_t ninth = [&] {
    std::size_t at = 0;
    for (int i = 0; i < 8; ++i) at = items.find("D ", at) + 2;
    return at;
  }();
  // The literal is split because a hex escape takes in every hex digit that follows, and the e of
  // "entry" is one. The two characters replaced are the default item "D ".
  items.replace(ninth, 2, "V Order\x1F" "entry ");
  read("B 100 0 W KAPESFrameWindow " + items + "X E");
  EXPECT_STREQ(document()->getChildPWindowWithIndex(env(), 0)->_get_s_Name(env()), "Order entry");

  const std::string frame = "W KAPESFrameWindow " + defaults("KAPESFrameWindow");
  const std::string cut = frame.substr(0, frame.size() - 4) + "X E";  // one item short
  struct Case {
    const char* what;
    std::string text;
    bool designFile;
    int number;
  };
  // The frame with names appears twice with the same text: it passes as a design file and fails in
  // the stand-alone form. Q is neither a part nor the closing X, so it is refused as a child.
  const Case cases[] = {
      {"empty", "B 100 0 E", false, 0},
      {"no start", "A 100 0 E", false, kMgrDefinitionNoStart},
      {"an item short", "B 100 0 " + cut, false, kMgrDefinitionBadItem},
      {"a strange child", "B 100 0 " + frame + "Q X E", false, kMgrDefinitionBadChild},
      {"names in the stand-alone form", "B 100 0 " + frame + "X N names E", false, kMgrDefinitionNoEnd},
      {"no names in the design-file form", "B 100 0 " + frame + "X E", true, kMgrDefinitionNoNames},
      {"names given", "B 100 0 " + frame + "X N names E", true, 0},
      {"an unknown class", "B 100 0 W KAPESNoSuchPart D X E", false, kMgrLookupMakeObject},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A result of 0 stands for a read that threw nothing. Frames from earlier cases stay in the
    // document, so the cases compare error numbers and not window counts.
    EXPECT_EQ(thrown([&] { read(c.text, c.designFile); }), c.number);
    ormel::ormelExceptionFree(env());
  }
}

TEST_F(DefinitionText, OnePartOfEveryClassBecomesADesignFileThatReadsBackTheSame) {
  std::string text = "B 100 0\nW KAPESFrameWindow " + defaults("KAPESFrameWindow") + "\n";
  int parts = 0;
  for (const controlkit::PartType& row : controlkit::kPartTypes) {
    const std::string cls(row.className);
    // The frame is already the outer window that holds all the others.
    if (cls == "KAPESFrameWindow") continue;
    // Only the parts a window takes directly.
    PWindow* probe = storetest::newPart(cls.c_str());
    // A part is made just to ask this, since the answer decides between W with a closing X and P
    // without one.
    const bool container = probe->mayHaveChildren(env());
    ormel::ormelFree(probe, env());
    std::string one = (container ? "W " : "P ") + cls + " " + defaults(cls.c_str()) + (container ? "X" : "") + "\n";
    std::istringstream check("B 100 0 W KAPESFrameWindow " + defaults("KAPESFrameWindow") + one + "X E");
    // Each class is tried in a manager of its own, so a part that the frame refuses leaves nothing
    // behind in the document under test.
    ODFManager trial(1);
    trial.createObject_E(dir.path().string().c_str(), "TRIAL.ODF", 0);
    if (thrown([&] { PartDefinitionText(trial, check, false).read(trial.getGUIDOObject()); }) == 0) {
      // Joins the final text only after the trial read threw nothing.
      text += one;
      ++parts;
    }
    ormel::ormelExceptionFree(env());
  }
  text += "X E \n";
  // Without this floor the test would still pass if nearly every trial failed, as an almost empty
  // document also reads back the same.
  EXPECT_GE(parts, 30) << text;
  read(text);
  ASSERT_EQ(document()->getPWindowCount(env()), 1);

  OrmelStreamHost host;
  std::string first, binary, again;
  // 'A' writes the text form and 'B' the binary one. The image goes from text to objects, to
  // binary, to objects and back to text, so a value lost in either form shows up as a difference
  // between first and again.
  ASSERT_TRUE(buildDesignImage(host, *manager.getODFObject(), 'A', first));
  char type = 0;
  // The cast also gives null when the object read is not an ODF, so the check below covers both
  // failures.
  auto* fromText = dynamic_cast<ODF*>(readDesignImage(host, "ODF", first, type));
  ASSERT_NE(fromText, nullptr);
  ASSERT_FALSE(host.exceptionPending());
  ASSERT_TRUE(buildDesignImage(host, *fromText, 'B', binary));
  auto* fromBinary = dynamic_cast<ODF*>(readDesignImage(host, "ODF", binary, type));
  ASSERT_NE(fromBinary, nullptr);
  ASSERT_TRUE(buildDesignImage(host, *fromBinary, 'A', again));
  EXPECT_EQ(again, first);
  // The two documents read back are freed by the test; the one from manager.getODFObject() is not.
  ormel::ormelFree(fromText, env());
  ormel::ormelFree(fromBinary, env());
}
