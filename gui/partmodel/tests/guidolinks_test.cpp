// The link, name, lookup and message operations of a document's manager,
// and the walks and name rules they share with the document.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "gui/controlkit/parttypes.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/partrename.h"
#include "gui/partmodel/odf/common/guido.h"
#include "gui/partmodel/odf/common/mbox.h"
#include "gui/partmodel/odf/common/odf.h"
#include "gui/partmodel/tests/documentfixtures.h"
#include "gui/partmodel/tests/mgrfailure.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/filedata.h"

using storetest::env;
using storetest::thrown;

namespace {

// A design document (main-window names kept) with its manager, its message
// lists, and main windows made by name.
struct LinkedDesign {
  // Members are initialized in the order of their declaration, so odf has to stay declared above
  // manager, which is built from it.
  LinkedDesign() : odf(static_cast<ODF*>(ODFNewClass(0, 0)->ormelNew(env()))), manager(nullptr, odf) {
    // The document is the one the manager works on. Giving it to the design file is what makes it
    // keep main-window names, and it also means that the destructor frees only the design file.
    odf->addGUIDO(env(), doc());
    doc()->addMBox(env(), static_cast<ORMELPKAPE*>(MBoxNewClass(0, 0)->ormelNew(env())));
    doc()->addMRef(env(), static_cast<ORMELPKAPE*>(MRefNewClass(0, 0)->ormelNew(env())));
  }
  ~LinkedDesign() {
    ormel::ormelFree(odf, env());
    ormel::ormelExceptionFree(env());
  }
  GUIDO* doc() { return manager.getGUIDOObject(); }
  // The name is set between making the part and placing it, so that placing registers the wanted
  // name and not the default one. A null parent makes the part a main window of the document.
  PContainerWindow* window(const char* name) {
    auto* win = dynamic_cast<PContainerWindow*>(manager.makePWindow_E("KAPESFrameWindow"));
    win->_set_s_Name(env(), name);
    manager.makeIWindow_E(win, nullptr, nullptr, false, false, true, -1, false);
    return win;
  }
  PWindow* part(PWindow* parent, const char* className, const char* name) {
    PWindow* p = manager.makePWindow_E(className);
    p->_set_s_Name(env(), name);
    manager.makeIWindow_E(p, parent, nullptr, false, false, true, -1, false);
    return p;
  }
  ODF* odf;
  GUIDOManager manager;
};

// Walks are compared by name, so a failed expectation prints the parts in order instead of their
// addresses.
std::vector<std::string> walkedNames(const std::vector<PWindow*>& parts) {
  std::vector<std::string> out;
  for (PWindow* p : parts) out.push_back(partNameOf(p, env()));
  return out;
}

}  // namespace

TEST(PartNames, SyntaxAloneWithoutAPart) {
  struct Case {
    const char* name;
    int result;
  };
  // The cases pin the rule down: a capital letter or one of $, # and @ comes first, digits and the
  // underscore may follow but not lead, and ten characters is the limit. ABCDEFGHIJ has ten and
  // passes, and one letter more fails. Lower case, blanks and hyphens are refused.
  const Case cases[] = {
      {"PB1", kPartNameValid},  {"pb1", kPartNameSyntax},        {"1PB", kPartNameSyntax},
      {"_PB", kPartNameSyntax}, {"PB_1", kPartNameValid},        {"ABCDEFGHIJK", kPartNameSyntax},
      {"ABCDEFGHIJ", kPartNameValid}, {"$#@", kPartNameValid},   {"", kPartNameSyntax},
      {"PB 1", kPartNameSyntax}, {"PB-1", kPartNameSyntax},
  };
  LinkedDesign d;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(d.manager.isPartNameValid_E(nullptr, c.name), c.result);
  }
  // A null name is a misuse by the caller and throws, whereas the empty name is an ordinary wrong
  // input and is answered as a syntax result.
  EXPECT_EQ(thrown([&] { d.manager.isPartNameValid_E(nullptr, nullptr); }), kMgrNameNull);
}

TEST(PartNames, UniqueInTheirWindowAndMainWindowsInTheDocument) {
  LinkedDesign d;
  PContainerWindow* win1 = d.window("WIN1");
  PContainerWindow* win2 = d.window("WIN2");
  PWindow* pb1 = d.part(win1, "KAPESPushButton", "PB1");
  d.part(win1, "KAPESPushButton", "PB2");
  d.part(win2, "KAPESPushButton", "OTHER");

  EXPECT_EQ(d.manager.isPartNameValid_E(pb1, "PB1"), kPartNameValid);   // its own name: no test
  EXPECT_EQ(d.manager.isPartNameValid_E(pb1, "PB2"), kPartNameUsed);
  EXPECT_EQ(d.manager.isPartNameValid_E(pb1, "WIN1"), kPartNameUsed);  // its window's name
  // OTHER exists only in the second window, and a part's name has to be unique just within its own
  // window. The reverse holds for windows below: WIN1 may take PB2, because a main window is
  // compared with main windows and not with parts.
  EXPECT_EQ(d.manager.isPartNameValid_E(pb1, "OTHER"), kPartNameValid);
  EXPECT_EQ(d.manager.isPartNameValid_E(pb1, "pb9"), kPartNameSyntax);
  EXPECT_EQ(d.manager.isPartNameValid_E(win1, "WIN2"), kPartNameUsed);
  EXPECT_EQ(d.manager.isPartNameValid_E(win1, "PB2"), kPartNameValid);

  // A part not yet attached is checked where it will go.
  PWindow* loose = d.manager.makePWindow_E("KAPESPushButton");
  // The part has no parent yet, so the window it is meant for is passed in. The same name is
  // refused for WIN1, which has a PB2, and accepted for WIN2.
  EXPECT_FALSE(d.manager.isNameUniqueForRPG_E(loose, "PB2", win1, 1));
  EXPECT_TRUE(d.manager.isNameUniqueForRPG_E(loose, "PB2", win2, 1));
  EXPECT_TRUE(d.manager.isNameUniqueForRPG_E(loose, "WIN1", nullptr, 0));  // no document yet
  ormel::ormelFree(loose, env());

  // A renamed part leaves the window's table with its new name only.
  pb1->_set_s_Name(env(), "PB9");
  // The question is asked for the second child, PB2, since pb1 itself would pass with its own name
  // untested. The old name PB1 must be free for it and the new name PB9 taken.
  EXPECT_EQ(d.manager.isPartNameValid_E(win1->children()[1], "PB1"), kPartNameValid);
  EXPECT_EQ(d.manager.isPartNameValid_E(win1->children()[1], "PB9"), kPartNameUsed);
}

// A failure recorded while a name is checked is reported as the name
// check's own (1009), whether or not the uniqueness test ran; the
// uniqueness operation called on its own reports its own number.
TEST(PartNames, AFailureRecordedDuringTheCheckIsTheChecksOwn) {
  LinkedDesign d;
  PContainerWindow* win = d.window("WIN1");
  PWindow* pb1 = d.part(win, "KAPESPushButton", "PB1");
  struct Case {
    const char* what;
    std::function<void()> call;
    int number;
  };
  const Case cases[] = {
      {"part, unique name", [&] { d.manager.isPartNameValid_E(pb1, "PB2"); }, kMgrNameCheck},
      {"part, used name", [&] { d.manager.isPartNameValid_E(pb1, "WIN1"); }, kMgrNameCheck},
      {"no part", [&] { d.manager.isPartNameValid_E(nullptr, "PB2"); }, kMgrNameCheck},
      {"uniqueness alone", [&] { d.manager.isNameUniqueForRPG_E(pb1, "PB2", nullptr, 0); }, kMgrNameUnique},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The failure is recorded before the call, so it does not stem from the names tried. The call
    // must still notice it and throw, and it must take the record over, or the next round would
    // begin with an old failure.
    setNylException(nullptr, 7000, 3);
    EXPECT_EQ(thrown(c.call), c.number);
    EXPECT_EQ(env()->_major, ormel::NO_EXCEPTION);  // taken over by the exception
  }
}

// A new part's name is one the user could have given: a valid part name,
// even with the largest identifier, different from every other part's in
// the design, and short enough that the action subroutine of each of its
// events in a window of a default name has a name the link accepts.
TEST(PartNames, EveryPartTypesDefaultNameIsAValidNameThatLeavesRoomForItsLinks) {
  LinkedDesign d;
  // The largest identifier has seven hexadecimal digits. Behind the three letters of WIN that
  // makes ten characters, exactly the longest part name allowed, so a longer prefix would break
  // the rule at this identifier.
  constexpr unsigned long kLargestId = 0xFFFFFFF;
  PWindow* window = d.manager.makePWindow_E("KAPESFrameWindowCanvas");
  const std::string windowName = window->initializeName(env(), kLargestId);
  EXPECT_EQ(windowName, "WINFFFFFFF");
  std::set<std::string> made;
  for (const controlkit::PartType& row : controlkit::kPartTypes) {
    SCOPED_TRACE(std::string(row.className));
    PWindow* part = d.manager.makePWindow_E(std::string(row.className).c_str());
    // The insertion reports false if an earlier part type already produced the name. The parts are
    // freed at the end of their round, but their names stay in the set, so types are compared with
    // all those before them.
    EXPECT_TRUE(made.insert(partNameOf(part, env())).second) << partNameOf(part, env());
    const std::string name = part->initializeName(env(), kLargestId);
    EXPECT_EQ(d.manager.isPartNameValid_E(nullptr, name.c_str()), kPartNameValid) << name;
    EXPECT_LE(name.size(), kLongestPartName);
    // The table holds a part type's events as words separated by blanks, and the stream takes them
    // apart. With a part name of ten characters, PRESS and WINFFFFFFF, the subroutine name comes
    // to 10 + 1 + 5 + 1 + 10 = 27 characters.
    std::istringstream events{std::string(row.events)};
    for (std::string event; events >> event;)
      EXPECT_LE((name + "+" + event + "+" + windowName).size(), kMaxSubroutineName) << event;
    ormel::ormelFree(part, env());
  }
  ormel::ormelFree(window, env());
}

TEST(PartNames, StandAloneDocumentsKeepNoMainWindowNames) {
  GUIDOManager clipboard(nullptr, nullptr);  // a document of its own, no design file
  auto* win = dynamic_cast<PContainerWindow*>(clipboard.makePWindow_E("KAPESFrameWindow"));
  win->_set_s_Name(env(), "WIN1");
  clipboard.makeIWindow_E(win, nullptr, nullptr, false, false, true, -1, false);
  PWindow* second = clipboard.makePWindow_E("KAPESFrameWindow");
  clipboard.makeIWindow_E(second, nullptr, nullptr, false, false, true, -1, false);
  // The first window is already called WIN1, yet the second may have the name too. In a document
  // held by a design file the same question is answered with kPartNameUsed.
  EXPECT_EQ(clipboard.isPartNameValid_E(second, "WIN1"), kPartNameValid);
  // No design file holds this document, so the test frees it itself.
  ormel::ormelFree(clipboard.getGUIDOObject(), env());
}

TEST(PartNames, RenamedAtRandomUntilFree) {
  LinkedDesign d;
  PContainerWindow* win = d.window("WIN1");
  d.part(win, "KAPESPushButton", "PB1");
  PWindow* copy = d.manager.makePWindow_E("KAPESPushButton");
  copy->_set_s_Name(env(), "PB1");
  // The copy is not placed yet, so the window whose names it must not repeat is passed along. The
  // new name is random, and the checks below therefore test what it must satisfy and not a fixed
  // value.
  makePartNameUnique(env(), copy, win);
  EXPECT_EQ(pendingNylException(env()), nullptr);
  const std::string renamed = partNameOf(copy, env());
  EXPECT_NE(renamed, "PB1");
  EXPECT_EQ(d.manager.isPartNameValid_E(nullptr, renamed.c_str()), kPartNameValid) << renamed;
  // The name is free before the copy is placed and taken for any other part afterwards: placing
  // registers it, while choosing it does not reserve it.
  EXPECT_TRUE(isPartNameFree(env(), copy, renamed.c_str(), win, true));
  d.manager.makeIWindow_E(copy, win, nullptr, false, false, true, -1, false);
  EXPECT_FALSE(isPartNameFree(env(), d.manager.makePWindow_E("KAPESPushButton"), renamed.c_str(), win, true));
}

TEST(EventLinks, AddedRemovedAndListed) {
  LinkedDesign d;
  PContainerWindow* win = d.window("WIN1");
  PWindow* pb = d.part(win, "KAPESPushButton", "PB1");
  d.manager.addLink_E(pb, "PRESS", "PB1+PRESS+WIN1");
  d.manager.addLink_E(pb, "CLICK", "PB1+CLICK+WIN1");
  // One subroutine may serve several parts. The window is linked to the subroutine named after
  // PB1, and in the list it appears as its own part, WIN1+WIN1+CLOSE.
  d.manager.addLink_E(win, "CLOSE", "PB1+PRESS+WIN1");
  EXPECT_EQ(std::string(d.manager.getLinkedPartEvents_E("PB1+PRESS+WIN1")), "WIN1+PB1+PRESS WIN1+WIN1+CLOSE ");
  // An unknown subroutine gives an empty list and does not throw, so this call cannot tell a
  // missing subroutine from one without links.
  EXPECT_EQ(std::string(d.manager.getLinkedPartEvents_E("NOSUCH")), "");

  // An event that is already linked and a subroutine name that is too long both surface as
  // kMgrLinkAdd. The pending exception is freed after each refusal, so that the next call is
  // judged by its own failure.
  EXPECT_EQ(thrown([&] { d.manager.addLink_E(pb, "PRESS", "AGAIN"); }), kMgrLinkAdd);
  ormel::ormelExceptionFree(env());
  EXPECT_EQ(thrown([&] { d.manager.addLink_E(pb, "OTHER", std::string(34, 'S').c_str()); }), kMgrLinkAdd);
  ormel::ormelExceptionFree(env());
  EXPECT_EQ(thrown([&] { d.manager.removeLink_E(pb, "NOSUCH"); }), kMgrLinkRemove);
  ormel::ormelExceptionFree(env());

  d.manager.removeAllLinks_E(pb);
  EXPECT_STREQ(pb->_get_s_EventName(env()), "");
  // Removing the button's links leaves the shared subroutine with the window's link. The CLICK
  // subroutine had no other user and now reads like one that never existed.
  EXPECT_EQ(std::string(d.manager.getLinkedPartEvents_E("PB1+PRESS+WIN1")), "WIN1+WIN1+CLOSE ");
  EXPECT_EQ(std::string(d.manager.getLinkedPartEvents_E("PB1+CLICK+WIN1")), "");
}

// A deleted part takes its links, and those of the parts below it, out of
// the document: no link names a part that is gone.
TEST(EventLinks, GoWithTheDeletedPartAndItsSubtree) {
  LinkedDesign d;
  PContainerWindow* win = d.window("WIN1");
  PWindow* canvas = d.part(win, "KAPESCanvas", "CANVAS1");
  PWindow* pb = d.part(canvas, "KAPESPushButton", "PB1");
  PWindow* keep = d.part(win, "KAPESPushButton", "PB2");
  d.manager.addLink_E(pb, "PRESS", "DOIT");
  d.manager.addLink_E(canvas, "CREATE", "DOIT");
  d.manager.addLink_E(keep, "PRESS", "DOIT");
  // Deleting the canvas also deletes the button below it, so neither pointer may be used after
  // this call. All three parts run DOIT, and the one entry left shows that both the deleted part's
  // link and its child's were taken out.
  d.manager.deletePWindow_E(canvas, win);
  EXPECT_EQ(std::string(d.manager.getLinkedPartEvents_E("DOIT")), "WIN1+PB2+PRESS ");
}

// A part renamed in the design: its program source gets the new names and
// each link to a subroutine the source renamed, or to the part event's own
// old name, moves to the new name; a link to another name stays. A window's
// rename takes its parts' links along; without a source the links follow
// all the same, and a source that cannot be read moves nothing.
TEST(EventLinks, FollowAPartRenameWithTheProgramSource) {
  LinkedDesign d;
  testsupport::TempDir dir("partrename");
  const std::string source = (dir.path() / "SHOP.WZN").string();
  plat::replaceFile(source,
                    "     C     OK            BEGACT    PRESS         ORDERS\n"
                    "     C     'OK'          SETATR    'TEXT'        'Saved'\n"
                    "     C                   ENDACT\n"
                    "     C     ORDERS        BEGACT    CLOSE         ORDERS\n"
                    "     C                   ENDACT\n");
  PContainerWindow* win = d.window("ORDERS");
  PWindow* ok = d.part(win, "KAPESPushButton", "OK");
  // Three kinds of link are set up: one named after its own part and event, one with a free name
  // that must never move, and one on the window itself.
  d.manager.addLink_E(ok, "PRESS", "OK+PRESS+ORDERS");
  d.manager.addLink_E(ok, "DBLCLK", "CUSTOM");
  d.manager.addLink_E(win, "CLOSE", "ORDERS+CLOSE+ORDERS");
  // The two strings run in parallel: the first event belongs to the first subroutine, the second
  // to the second. Joining them lets one comparison check the names and their pairing.
  const auto links = [&](PWindow* p) {
    return std::string(p->_get_s_EventName(env())) + "/" + p->_get_s_ActionSubroutineName(env());
  };

  // The part carries its new name before the source is changed, so the old name has to be passed
  // in for finding what to replace.
  ok->_set_s_Name(env(), "SAVE");
  ASSERT_EQ(renamePartInProgram(d.manager, ok, "OK", source), kMergeDone);
  // Replacing keeps the columns: 'SAVE' is two characters longer than 'OK' and takes two of the
  // blanks behind it, so SETATR stays where it was. The lines that belong to the window do not
  // change.
  EXPECT_EQ(plat::readFileBytes(source),
            "     C     SAVE          BEGACT    PRESS         ORDERS        \n"
            "     C     'SAVE'        SETATR    'TEXT'        'Saved'\n"
            "     C                   ENDACT\n"
            "     C     ORDERS        BEGACT    CLOSE         ORDERS\n"
            "     C                   ENDACT\n");
  // PRESS was linked first but now stands behind DBLCLK, because the renamed link goes to the end
  // of both strings. Event and subroutine move together, so the pairs stay matched.
  EXPECT_EQ(links(ok), "DBLCLK PRESS /CUSTOM SAVE+PRESS+ORDERS ");

  win->_set_s_Name(env(), "SHOP");
  ASSERT_EQ(renamePartInProgram(d.manager, win, "ORDERS", source), kMergeDone);
  EXPECT_NE(plat::readFileBytes(source).find("     C     SHOP          BEGACT    CLOSE         SHOP"), std::string::npos);
  // The button was not renamed here, but its subroutine name ends with the window's name and has
  // to follow. The free name CUSTOM stays.
  EXPECT_EQ(links(ok), "DBLCLK PRESS /CUSTOM SAVE+PRESS+SHOP ");
  EXPECT_EQ(links(win), "CLOSE /SHOP+CLOSE+SHOP ");

  std::filesystem::remove(source);
  ok->_set_s_Name(env(), "STORE");
  ASSERT_EQ(renamePartInProgram(d.manager, ok, "SAVE", source), kMergeDone);
  // A missing source counts as done, and the call must not create a file in its place.
  EXPECT_FALSE(std::filesystem::exists(source));
  EXPECT_EQ(links(ok), "DBLCLK PRESS /CUSTOM STORE+PRESS+SHOP ");

  // A folder in the source's place cannot be read.
  std::filesystem::create_directory(source);
  ok->_set_s_Name(env(), "KEEP");
  EXPECT_EQ(renamePartInProgram(d.manager, ok, "STORE", source), kMergeNotWritten);
  // The part is already named KEEP, yet its link still ends in the old names: when the source
  // cannot be read, the links stay in step with the program and not with the part.
  EXPECT_EQ(links(ok), "DBLCLK PRESS /CUSTOM STORE+PRESS+SHOP ");
}

TEST(EventLinks, WalkedInDocumentOrder) {
  LinkedDesign d;
  EXPECT_EQ(d.manager.getNextPWindowWithActionLink_E(1), nullptr);  // no walk started
  PContainerWindow* win1 = d.window("WIN1");
  PWindow* canvas = d.part(win1, "KAPESCanvas", "CANVAS");
  PWindow* pb1 = d.part(canvas, "KAPESPushButton", "PB1");
  d.part(canvas, "KAPESPushButton", "PB2");
  PContainerWindow* win2 = d.window("WIN2");
  // The links are added in an order that differs from the order of the parts, so the expected
  // result can come only from walking the document. The canvas and PB2 have no links and are
  // passed over.
  d.manager.addLink_E(pb1, "PRESS", "A");
  d.manager.addLink_E(win2, "CLOSE", "B");
  d.manager.addLink_E(win1, "CLOSE", "C");

  std::vector<PWindow*> walked;
  for (PWindow* p = d.manager.getNextPWindowWithActionLink_E(0); p; p = d.manager.getNextPWindowWithActionLink_E(1))
    walked.push_back(p);
  // A parent comes before the parts below it, and the first window's tree is finished before the
  // second window is reached.
  EXPECT_EQ(walkedNames(walked), (std::vector<std::string>{"WIN1", "PB1", "WIN2"}));
  EXPECT_EQ(d.manager.getNextPWindowWithActionLink_E(1), nullptr);
  EXPECT_EQ(d.manager.getNextPWindowWithActionLink_E(0), win1);  // 0 starts again
}

TEST(PartWalks, EveryPartThenNothingAndTheExcludedPartNever) {
  LinkedDesign d;
  PContainerWindow* win1 = d.window("MAIN1");
  PWindow* a = d.part(win1, "KAPESPushButton", "A");
  d.part(win1, "KAPESPushButton", "B");
  d.window("MAIN2");
  // Kind 1 with every part linked walks the whole document.
  for (PWindow* p : {static_cast<PWindow*>(win1), a, win1->children()[1], d.doc()->windows()[1]})
    d.manager.addLink_E(p, "E", "S");
  // The fourth argument is the part to leave out, null here. As all four parts have been given a
  // link, a walk that looks for parts with events has to find the whole document.
  PartWalker all(PartWalker::WithEvents, &d.manager, env(), nullptr);
  std::vector<PWindow*> walked;
  for (PWindow* p = all.next(); p; p = all.next()) walked.push_back(p);
  // The part model walks a window's children from the last one.
  EXPECT_EQ(walkedNames(walked), (std::vector<std::string>{"MAIN1", "B", "A", "MAIN2"}));
  EXPECT_EQ(all.next(), nullptr);

  // Only one part is called A and it is the excluded one, so the search finds nothing.
  PartWalker byName(PartWalker::ByName, &d.manager, "A", env(), a);
  EXPECT_EQ(byName.next(), nullptr);
  // Kind 7 is not a known kind of search, and such a walker matches no part, even when the name
  // fits.
  PartWalker other(7, &d.manager, "A", env(), nullptr);
  EXPECT_FALSE(other.matches(a));
  PartWalker top(PartWalker::ByName, &d.manager, "MAIN1", env(), nullptr);
  // The search tests the part it starts from as well as those below it, and a null start answers
  // null.
  EXPECT_EQ(top.findInTree(win1), win1);
  EXPECT_EQ(top.findInTree(nullptr), nullptr);
}

TEST(PartLookups, ByWindowAndPartName) {
  LinkedDesign d;
  PContainerWindow* win1 = d.window("WIN1");
  PWindow* canvas = d.part(win1, "KAPESCanvas", "CANVAS");
  PWindow* ef = d.part(canvas, "KAPESEntryField", "EF1");
  d.window("WIN2");
  // Giving the window's name twice finds the window itself. EF1 is found although it lies a level
  // deeper, below the canvas, and it is looked for in the named window alone.
  EXPECT_EQ(d.manager.getPWindowFromTopParentChildName_E("WIN1", "WIN1"), win1);
  EXPECT_EQ(d.manager.getPWindowFromTopParentChildName_E("WIN1", "EF1"), ef);
  EXPECT_EQ(d.manager.getPWindowFromTopParentChildName_E("WIN2", "EF1"), nullptr);
  EXPECT_EQ(d.manager.getPWindowFromTopParentChildName_E("WIN1", "ef1"), nullptr);
  // A part that is not found answers null, but a main window that does not exist throws.
  EXPECT_EQ(thrown([&] { d.manager.getPWindowFromTopParentChildName_E("WIN3", "EF1"); }), kMgrNoSuchMainWindow);
}

TEST(PartLookups, ClassNamesOfDroppedDatabaseFields) {
  LinkedDesign d;
  PContainerWindow* win = d.window("WIN1");
  PWindow* canvas = d.part(win, "KAPESCanvas", "CANVAS");
  canvas->_set_ul_TolqaStyles(env(), canvas->_get_ul_TolqaStyles(env()) | 0x80);  // the client area
  PWindow* pb = d.part(canvas, "KAPESPushButton", "PB1");
  // The list holds pairs of a description and a field name, and each pair yields two words: the
  // class of the field's part and that of its label, or 0 for no label. E01 gives an entry field
  // with static text, and C00 gives a combo box without one.
  EXPECT_EQ(std::string(d.manager.translateClassNames_E("E01 F1 C00 F2", canvas)),
            "KAPESEntryField KAPESStaticText KAPESComboBox 0 ");
  EXPECT_EQ(std::string(d.manager.translateClassNames_E("E01 F1 C00", pb)), "");  // no children: no check
  // Three words leave the last description without its field name. The empty list is refused with
  // the same number, while X01 comes as a full pair and fails because the canvas does not accept
  // its description.
  EXPECT_EQ(thrown([&] { d.manager.translateClassNames_E("E01 F1 C00", canvas); }), kMgrPairListOdd);
  EXPECT_EQ(thrown([&] { d.manager.translateClassNames_E("", canvas); }), kMgrPairListOdd);
  EXPECT_EQ(thrown([&] { d.manager.translateClassNames_E("X01 F1", canvas); }), kMgrPairRefused);
  // The frame with its client area makes nothing: the walk stops quietly.
  EXPECT_EQ(std::string(d.manager.translateClassNames_E("E01 F1", win)), "");
}

TEST(DatabaseFieldParts, EachContainerKind) {
  struct Case {
    const char* className;
    const char* description;
    long where;
    // 0 means that the classes were found, 1 that the description was refused, and 2 that this
    // container makes no part in this place. The frame shows all three: E01 works for place 2,
    // gives 2 for place 1, and Q02 is refused.
    int result;
    const char* classes;
  };
  const Case cases[] = {
      {"KAPESFrameWindow", "E01", 2, 0, "KAPESEntryField 0"},
      {"KAPESFrameWindow", "E01", 1, 2, ""},
      {"KAPESFrameWindow", "Q02", 2, 1, ""},
      {"KAPESNotebookPage", "C11", 2, 0, "KAPESComboBox 0"},
      {"KAPESSubfile", "E00", 1, 0, "KAPESSubfileEntryField 0"},
      {"KAPESSubfile", "X00", 2, 1, " 0"},
      {"KAPESCanvas", "C01", 5, 0, "KAPESComboBox KAPESStaticText"},
      {"KAPESCanvas", "E0", 2, 1, "KAPESEntryField"},
      {"KAPESMenuBar", "E01", 2, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.className) + " " + c.description);
    auto* container = storetest::newPart<PContainerWindow>(c.className);
    ASSERT_NE(container, nullptr);
    // The text is compared after a refusal too, where it may hold a part of the answer: E0 on a
    // canvas leaves the entry field's class without a second word. It therefore has to start empty
    // for each case.
    std::string classes;
    EXPECT_EQ(container->getDBRefClasses(env(), c.description, classes, c.where), c.result);
    EXPECT_EQ(classes, c.classes);
    ormel::ormelFree(container, env());
  }
}

TEST(MessageOperations, BoxesAndReferencesByIdentifier) {
  LinkedDesign d;
  // The resource number is 70005, more than 16 bits hold: 70005 - 65536 = 4469 is what the box
  // keeps.
  d.manager.makeNewMessageBox_E(12, 70000 + 5, 3, 11, 1, 2, "HELLO");
  MBox_MessageBox* box = d.manager.getMessageBoxWithMessageID_E(12);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->resId, 4469);  // cut to 16 bits
  EXPECT_EQ(box->responseButton, 11);
  EXPECT_TRUE(box->moveable);
  EXPECT_EQ(box->alias, "HELLO");
  // Looking up a missing message answers null, whereas deleting one throws, as the second deletion
  // below shows.
  EXPECT_EQ(d.manager.getMessageBoxWithMessageID_E(13), nullptr);
  d.manager.deleteMessageBoxWithMessageID_E(12);
  EXPECT_EQ(d.manager.getMBox()->getMessageBoxCount(env()), 0);
  EXPECT_EQ(thrown([&] { d.manager.deleteMessageBoxWithMessageID_E(12); }), kMgrMessageBoxDelete);
  ormel::ormelExceptionFree(env());

  d.manager.makeNewMessageRef_E(7, "^HELLO");
  MRef_MessageRef* ref = d.manager.getMessageRefWithMessageID_E(7);
  ASSERT_NE(ref, nullptr);
  // The label is changed on the entry itself, and the lookup by label then finds the new text. A
  // null label is refused with an exception.
  d.manager.set_sLabel(ref, "^BYE");
  EXPECT_EQ(d.manager.getMRef()->getIDofMessageLabel(env(), "^BYE"), 7);
  EXPECT_EQ(thrown([&] { d.manager.set_sLabel(ref, nullptr); }), kMgrMessageLabelSet);
  ormel::ormelExceptionFree(env());
  d.manager.deleteMessageRefWithMessageID_E(7);
  EXPECT_EQ(thrown([&] { d.manager.deleteMessageRefWithMessageID_E(7); }), kMgrMessageRefDelete);
}

TEST(PartMoves, ToAnotherParentKeepingTheNameRegistry) {
  LinkedDesign d;
  PContainerWindow* win1 = d.window("WIN1");
  PWindow* canvas1 = d.part(win1, "KAPESCanvas", "CANVAS1");
  PWindow* pb = d.part(canvas1, "KAPESPushButton", "PB1");
  PContainerWindow* win2 = d.window("WIN2");
  PWindow* canvas2 = d.part(win2, "KAPESCanvas", "CANVAS2");
  d.part(canvas2, "KAPESPushButton", "PB2");

  // Position 0 puts the button ahead of PB2, which is already on the second canvas. The move
  // crosses from one main window to another, so the name has to leave the first window's table and
  // enter the second's; otherwise lookups by window and name would miss the part.
  d.manager.movePWindow_E(pb, 0, false, canvas1, canvas2, 0, false);
  EXPECT_EQ(pb->get_pPWParentNoExceptions(env()), canvas2);
  EXPECT_EQ(pb->getTopParent(env()), win2);
  EXPECT_EQ(dynamic_cast<PContainerWindow*>(canvas2)->children()[0], pb);
  EXPECT_TRUE(dynamic_cast<PContainerWindow*>(canvas1)->children().empty());
  EXPECT_FALSE(win1->locateName(env(), "PB1"));
  EXPECT_TRUE(win2->locateName(env(), "PB1"));
  EXPECT_EQ(d.manager.getPWindowFromTopParentChildName_E("WIN2", "PB1"), pb);

  // By index, and errors: a main window never goes under a part, a leaf
  // holds no parts.
  d.manager.movePWindow_E(nullptr, 0, true, canvas2, canvas1, -1, false);
  // No part was named in this move: with the flag true, the part is taken by its index in the old
  // parent, and index 0 of the second canvas is the button moved there before.
  EXPECT_EQ(pb->get_pPWParentNoExceptions(env()), canvas1);
  EXPECT_EQ(thrown([&] { d.manager.movePWindow_E(win2, 1, false, nullptr, canvas1, -1, false); }),
            kMgrMoveToOther);
  EXPECT_EQ(thrown([&] { d.manager.movePWindow_E(pb, 0, false, canvas1, pb, -1, false); }),
            kMgrMoveNewParentNoChildren);
  // PB2 is the only part left on the second canvas, so position 5 is far past its end. The error
  // lies with the new parent, and the button must still be on the canvas it came from.
  EXPECT_EQ(thrown([&] { d.manager.movePWindow_E(pb, 0, false, canvas1, canvas2, 5, false); }), kMgrMoveToOther);
  EXPECT_EQ(pb->get_pPWParentNoExceptions(env()), canvas1) << "a failed move leaves the part";
}
