// The part operations of a document's manager: IDs and names of new
// parts, clones inside a design, to the clipboard and when windows of
// another design are merged in, moves and deletes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/tests/documentfixtures.h"
#include "gui/partmodel/tests/mgrfailure.h"

using storetest::env;
using storetest::thrown;

namespace {

// A design document with its own manager.
struct Design {
  Design() : odf(static_cast<ODF*>(ODFNewClass(0, 0)->ormelNew(env()))), manager(nullptr, odf) {
    odf->addGUIDO(env(), manager.getGUIDOObject());
  }
  ~Design() { ormel::ormelFree(odf, env()); }
  GUIDO* doc() { return manager.getGUIDOObject(); }
  // A main window with a push button, named and linked as given.
  PContainerWindow* window(const char* name, const char* button, const char* subroutine = nullptr) {
    auto* win = dynamic_cast<PContainerWindow*>(manager.makePWindow_E("KAPESFrameWindow"));
    win->_set_s_Name(env(), name);
    manager.makeIWindow_E(win, nullptr, nullptr, false, false, true, -1, false);
    PWindow* pb = manager.makePWindow_E("KAPESPushButton");
    pb->_set_s_Name(env(), button);
    manager.makeIWindow_E(pb, win, nullptr, false, false, true, -1, false);
    if (subroutine) doc()->addLink(env(), pb, "PRESS", subroutine, 0);
    return win;
  }
  ODF* odf;
  GUIDOManager manager;
};

struct Recorder : CloneManipulator {
  int updateClone(PWindow* source, PWindow*) override {
    seen.push_back(source->_get_s_Name(env()));
    return 1;
  }
  std::vector<std::string> seen;
};

}  // namespace

TEST(PartOperations, NewPartsGetIdsFromTheDocument) {
  Design d;
  PWindow* first = d.manager.makePWindow_E("KAPESFrameWindow");
  EXPECT_EQ(first->_get_ul_ID(env()), 10u);
  EXPECT_EQ(d.manager.makePWindow_E("KAPESPushButton")->_get_ul_ID(env()), 11u);
  d.manager.makeIWindow_E(first, nullptr, nullptr, false, true, true, -1, false);
  EXPECT_EQ(d.manager.getNumberOfMainWindows_E(), 1);
  EXPECT_EQ(d.manager.getFrameWindowOfChildPWindow_E(first), nullptr);
  PWindow* loose = d.manager.makePWindow_E("KAPESPushButton");
  EXPECT_EQ(thrown([&] { d.manager.makeIWindow_E(loose, first, nullptr, false, false, false, 3, false); }),
            kMgrBadPositionWithoutAdd);
  ormel::ormelFree(loose, env());
}

TEST(PartOperations, ClipboardClonesKeepIdsAndPastedOnesGetNewOnes) {
  Design design, clipboard;
  PContainerWindow* win = design.window("WIN1", "PB1");
  win->_set_ul_TolqaStyles(env(), win->_get_ul_TolqaStyles(env()) | 0x80);
  PWindow* button = win->getNextShallowPWindow(env(), false, 1);
  button->_set_ul_TolqaStyles(env(), button->_get_ul_TolqaStyles(env()) | 0x80);

  PWindow* copy = design.manager.clonePWindow_E(win, nullptr, nullptr, CloneForClipboard, 0, &clipboard.manager, -1,
                                                nullptr);
  EXPECT_TRUE(clipboard.doc()->_get_b_IGUIDO(env()));
  EXPECT_EQ(copy->_get_ul_ID(env()), win->_get_ul_ID(env()));
  EXPECT_EQ(copy->_get_ul_TolqaStyles(env()) & 0x80, 0u);
  EXPECT_EQ(copy->getNextShallowPWindow(env(), false, 1)->_get_ul_TolqaStyles(env()) & 0x80, 0x80u);

  // Pasted back: new IDs, a new name for the window, children seen first.
  Recorder recorder;
  PWindow* pasted = clipboard.manager.clonePWindow_E(copy, nullptr, nullptr, CloneForPaste, 0, &design.manager, -1,
                                                     &recorder);
  EXPECT_EQ(recorder.seen, (std::vector<std::string>{"PB1", "WIN1"}));
  EXPECT_GT(pasted->_get_ul_ID(env()), win->_get_ul_ID(env()));
  EXPECT_STRNE(pasted->_get_s_Name(env()), "WIN1");
  EXPECT_EQ(design.manager.getNumberOfMainWindows_E(), 2);
}

TEST(PartOperations, CloneIntoItsOwnDescendantStopsThere) {
  Design d;
  PContainerWindow* win = d.window("WIN1", "PB1");
  auto* canvas = dynamic_cast<PContainerWindow*>(d.manager.makePWindow_E("KAPESCanvas"));
  d.manager.makeIWindow_E(canvas, win, nullptr, false, false, true, -1, false);
  PWindow* clone = d.manager.clonePWindow_E(win, canvas, nullptr, CloneInEditor, 0, nullptr, -1, nullptr);
  // The button was cloned; the canvas, where the walk met the new parent, was not.
  EXPECT_EQ(clone->getPWindowCount(env(), 1), 1u);
  EXPECT_EQ(canvas->getPWindowCount(env(), 1), 1u);
  // Each clone took a name the window did not hold, and the window holds it.
  PWindow* button = clone->getNextShallowPWindow(env(), false, 1);
  for (PWindow* part : {clone, button}) {
    SCOPED_TRACE(part->_get_s_Name(env()));
    EXPECT_STRNE(part->_get_s_Name(env()), "WIN1");
    EXPECT_STRNE(part->_get_s_Name(env()), "PB1");
    EXPECT_TRUE(win->locateName(env(), part->_get_s_Name(env())));
  }
  EXPECT_TRUE(win->locateName(env(), "PB1"));
  EXPECT_TRUE(d.doc()->locateName(env(), "WIN1")) << "the source window keeps its name in the document";
  EXPECT_FALSE(d.doc()->locateName(env(), clone->_get_s_Name(env()))) << "the clone is no main window";
}

// A child added from elsewhere takes a name free in its new window and is
// listed there; one moved inside its window keeps its name; the document
// is marked changed by each add; the first child that may be the frame's
// client area becomes it.
TEST(PartOperations, AddedChildrenTakeFreeNamesInTheirNewWindow) {
  Design d;
  PContainerWindow* first = d.window("WIN1", "PB1");
  PContainerWindow* second = d.window("WIN2", "PB1");
  auto* canvas = dynamic_cast<PContainerWindow*>(d.manager.makePWindow_E("KAPESCanvas"));
  d.manager.makeIWindow_E(canvas, first, nullptr, false, false, true, -1, false);
  EXPECT_FALSE(canvas->get_b_IAmClientArea(env())) << "the button came first";
  PWindow* moved = second->getNextShallowPWindow(env(), false, 0);
  d.doc()->_set_b_Dirty(env(), false);
  second->moveChildPWindowToAnother(env(), moved, canvas, -1);
  ASSERT_EQ(pendingNylException(env()), nullptr);
  EXPECT_STRNE(moved->_get_s_Name(env()), "PB1") << "WIN1 holds a PB1";
  EXPECT_TRUE(first->locateName(env(), moved->_get_s_Name(env())));
  EXPECT_FALSE(second->locateName(env(), moved->_get_s_Name(env())));
  EXPECT_FALSE(second->locateName(env(), "PB1"));
  EXPECT_TRUE(d.doc()->_get_b_Dirty(env()));

  const std::string name = moved->_get_s_Name(env());
  canvas->moveChildPWindowToAnother(env(), moved, first, -1);
  ASSERT_NE(pendingNylException(env()), nullptr) << "a frame takes no push button";
  ormel::ormelExceptionFree(env());
  EXPECT_EQ(moved->get_pPWParentNoExceptions(env()), canvas);
  canvas->moveChildPWindowToAnother(env(), moved, canvas, 0);
  ASSERT_EQ(pendingNylException(env()), nullptr);
  EXPECT_EQ(moved->_get_s_Name(env()), name) << "still in its window";
  EXPECT_TRUE(first->locateName(env(), name.c_str()));

  auto* frame = dynamic_cast<PContainerWindow*>(d.manager.makePWindow_E("KAPESFrameWindow"));
  d.manager.makeIWindow_E(frame, nullptr, nullptr, false, false, true, -1, false);
  PWindow* client = d.manager.makePWindow_E("KAPESCanvas");
  d.manager.makeIWindow_E(client, frame, nullptr, false, false, true, -1, false);
  EXPECT_TRUE(client->get_b_IAmClientArea(env()));
}

TEST(PartOperations, MergedWindowsRenameTheirSubroutinesWhereTheyCollide) {
  Design other, design;
  other.window("WIN1", "PB1", "PB1+PRESS+WIN1");
  design.window("WIN1", "PB9", "PB9+PRESS+WIN1");
  TRUManager merge("ORDERS.wzn", "SHOP.wzn", "SHOP.MRG", 20, env());
  PWindow* source = other.manager.getNextMainWindow_E(0);
  PWindow* clone = design.manager.clonePWindowCM_E(source, nullptr, &design.manager, other.doc(), &merge);
  const std::string newWindow = clone->_get_s_Name(env());
  ASSERT_NE(newWindow, "WIN1");
  PWindow* button = clone->getNextShallowPWindow(env(), false, 1);
  EXPECT_STREQ(button->_get_s_Name(env()), "PB1");
  ASSERT_NE(merge.findSubroutineRename("PB1+PRESS+WIN1"), nullptr);
  EXPECT_EQ(*merge.findSubroutineRename("PB1+PRESS+WIN1"), "PB1+PRESS+" + newWindow);
  EXPECT_TRUE(design.doc()->locateActionSubroutine(env(), ("PB1+PRESS+" + newWindow).c_str()));
  ASSERT_EQ(merge.mergeRequest().renames.size(), 2u);  // the window and, under it, the button
  EXPECT_EQ(merge.mergeRequest().renames[0].newWindow, newWindow);
  EXPECT_EQ(merge.partMap().size(), 2u);

  // A name that is taken in the design becomes DUP and a counter.
  Design third;
  third.window("WIN3", "PB3", "TAKEN");
  design.doc()->addLink(env(), design.manager.getNextMainWindow_E(0), "CLICK", "TAKEN", 0);
  TRUManager again("A.wzn", "B.wzn", "B.MRG", 1, env());
  design.manager.clonePWindowCM_E(third.manager.getNextMainWindow_E(0), nullptr, &design.manager, third.doc(), &again);
  ASSERT_NE(again.findSubroutineRename("TAKEN"), nullptr);
  EXPECT_EQ(*again.findSubroutineRename("TAKEN"), "DUP0000000");
}

TEST(PartOperations, MainWindowsMoveInsideTheDocumentAndAreDeleted) {
  Design d;
  PWindow* a = d.window("A", "PA");
  PWindow* b = d.window("B", "PB");
  d.manager.movePWindow_E(a, 0, false, nullptr, nullptr, 1, false);
  EXPECT_EQ(d.manager.getIndexOfPWindow_E(a), 0);
  d.manager.movePWindow_E(a, 0, false, nullptr, nullptr, 2, false);
  EXPECT_EQ(d.manager.getIndexOfPWindow_E(b), 0);
  EXPECT_EQ(d.manager.getIndexOfPWindow_E(a), 1);
  PWindow* button = a->getNextShallowPWindow(env(), false, 1);
  EXPECT_EQ(d.manager.getIndexOfPWindow_E(button), 0);
  EXPECT_EQ(d.manager.getFrameWindowOfChildPWindow_E(button), a);
  d.manager.deletePWindow_E(button, a);
  EXPECT_EQ(a->getPWindowCount(env(), 1), 0u);
  d.manager.deletePWindow_E(a, nullptr);
  EXPECT_EQ(d.manager.getNumberOfMainWindows_E(), 1);
}

// A new part whose class makes a child of its own gets it when the pass-on
// value is 1, with the first of the part's identifiers and the default name
// of that number; without it none is made.
TEST(PartOperations, ANewMenuOrPartWithACanvasMakesItsImplicitChild) {
  Design d;
  auto* frame = dynamic_cast<PContainerWindow*>(d.manager.makePWindow_E("KAPESFrameWindow"));
  d.manager.makeIWindow_E(frame, nullptr, nullptr, false, true, true, -1, false);
  auto* notebook = dynamic_cast<PContainerWindow*>(d.manager.makePWindow_E("KAPESNotebook"));
  auto* canvas = dynamic_cast<PContainerWindow*>(d.manager.makePWindow_E("KAPESCanvas"));
  d.manager.makeIWindow_E(canvas, frame, nullptr, false, true, true, -1, false);
  d.manager.makeIWindow_E(notebook, canvas, nullptr, false, true, true, -1, false);
  struct Case {
    const char* className;
    PContainerWindow* parent;  // null: a main window
    long position;
    const char* childClass;  // null: none is made
    long passOn;
  };
  const Case cases[] = {
      {"KAPESFrameWindowCanvas", nullptr, -1, "KAPESCanvas", 1},
      {"KAPESMenuBar", frame, -1, "KAPESMenuItem", 1},
      {"KAPESPopUpMenu", frame, 0, "KAPESMenuItem", 1},
      {"KAPESNotebookPageCanvas", notebook, -1, "KAPESCanvas", 1},
      {"KAPESNotebookPage", notebook, -1, nullptr, 1},
      {"KAPESFrameWindowCanvas", nullptr, -1, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.className) + " pass-on " + std::to_string(c.passOn));
    auto* part = dynamic_cast<PContainerWindow*>(d.manager.makePWindow_E(c.className));
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(thrown([&] { d.manager.makeIWindow_E(part, c.parent, nullptr, false, true, true, c.position, true,
                                                   c.passOn); }),
              0);
    if (c.parent && c.position != -1) {
      EXPECT_EQ(c.parent->getIndexOfPWindow(env(), part), c.position);
    }
    if (!c.childClass) {
      EXPECT_TRUE(part->children().empty());
      continue;
    }
    ASSERT_EQ(part->children().size(), 1u);
    PWindow* child = part->children()[0];
    EXPECT_STREQ(child->get_s_ClassName(env()), c.childClass);
    EXPECT_EQ(child->_get_ul_ID(env()), part->_get_ul_ID(env()) - 1);
    const std::string name = child->_get_s_Name(env());
    char digits[8];
    std::snprintf(digits, sizeof digits, "%07lX", part->_get_ul_ID(env()) - 1);
    EXPECT_EQ(name.substr(name.size() - 7), digits);
    EXPECT_EQ(child->_get_p_GUIDO(env()), d.doc());
    EXPECT_EQ(child->getTopParent(env()), part->getTopParent(env()));
  }
  // A class that makes a child, asked to check it, and not told to make it.
  PWindow* bar = d.manager.makePWindow_E("KAPESMenuBar");
  auto* other = dynamic_cast<PContainerWindow*>(d.manager.makePWindow_E("KAPESFrameWindow"));
  d.manager.makeIWindow_E(other, nullptr, nullptr, false, true, true, -1, false);
  EXPECT_EQ(thrown([&] { d.manager.makeIWindow_E(bar, other, nullptr, false, true, true, -1, true, 2); }),
            kMgrImplicitChildMissing);
}
