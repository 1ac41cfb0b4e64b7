// The document: main windows, IDs, names, the link table of action
// subroutines, and the document stored and read again inside its design
// file in both forms.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include "gui/partmodel/designfile.h"
#include "gui/partmodel/odf/room.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/room.h"
#include "gui/partmodel/tests/documentfixtures.h"

using ormel::Environment;

namespace {

using storetest::env;

// The part comes back attached to nothing, with its name already set. The order matters to
// callers: adding a part to a document or window checks and registers the name it carries at that
// moment.
template <class T = PWindow>
T* part(const char* className, const char* name) {
  T* p = storetest::newPart<T>(className);
  p->_set_s_Name(env(), name);
  return p;
}

// Each test gets a new design file holding a new document. The document is handed to the design
// file in SetUp, so TearDown frees the design file alone and must not free doc as well. A failure
// a test leaves pending is dropped there, so that it does not reach the next test.
class Document : public ::testing::Test {
protected:
  void SetUp() override {
    odf = static_cast<ODF*>(ODFNewClass(0, 0)->ormelNew(env()));
    doc = static_cast<GUIDO*>(GUIDONewClass(0, 0)->ormelNew(env()));
    odf->addGUIDO(env(), doc);
  }
  void TearDown() override {
    ormel::ormelFree(odf, env());
    ormel::ormelExceptionFree(env());
    setObjectType(0);
  }
  // Reads and clears in one step: a second call in a row answers 0, which is also the answer when
  // nothing failed. The number is copied out before the exception is freed, because r is not to be
  // read after that. An expectation on reason() therefore covers everything since the previous
  // call.
  unsigned long reason() {
    const NylExceptionRecord* r = pendingNylException(env());
    const unsigned long value = r ? r->reason : 0;
    ormel::ormelExceptionFree(env());
    return value;
  }
  // A main window with an entry field in it.
  PContainerWindow* window(const char* name) {
    // The frame is in the document before its field is attached, and both draw their identifiers
    // from the document's one counter. The returned name may differ from the one asked for, since
    // addPWindow renames a main window whose name is taken.
    auto* frame = part<PContainerWindow>("KAPESFrameWindow", name);
    frame->_set_ul_ID(env(), doc->getNewPWindowID(env()));
    doc->addPWindow(env(), frame, -1);
    PWindow* field = part("KAPESEntryField", "EF1");
    field->_set_ul_ID(env(), doc->getNewPWindowID(env()));
    frame->addChildPWindow(env(), field, -1);
    return frame;
  }
  ODF* odf = nullptr;
  GUIDO* doc = nullptr;
};

}  // namespace

TEST_F(Document, IdsWindowsAndTheirNames) {
  EXPECT_FALSE(doc->_get_b_IGUIDO(env()));  // held by its design file
  EXPECT_EQ(doc->getNewPWindowID(env()), 10u);
  // Resetting the stored identifier to 0 gives 10 again, not 1: the document starts its part
  // identifiers at 10 even when the stored number is lower.
  doc->_set_ul_PWindowID(env(), 0);
  EXPECT_EQ(doc->getNewPWindowID(env()), 10u);
  // A document without windows answers the empty list's code.
  EXPECT_EQ(doc->getIndexOfPWindow(env(), nullptr), -104);
  EXPECT_EQ(reason(), 104u);

  PContainerWindow* first = window("WIN1");
  PContainerWindow* second = window("WIN1");  // renamed: the names of main windows are unique
  EXPECT_EQ(reason(), 0u);
  EXPECT_STRNE(second->_get_s_Name(env()), "WIN1");
  EXPECT_TRUE(doc->locateName(env(), second->_get_s_Name(env())));
  // The flag false starts the walk at the first window and true goes on from the last one given.
  // After the end, a further call with true keeps answering null instead of starting over.
  EXPECT_EQ(doc->getNextPWindow(env(), false), first);
  EXPECT_EQ(doc->getNextPWindow(env(), true), second);
  EXPECT_EQ(doc->getNextPWindow(env(), true), nullptr);
  EXPECT_EQ(doc->getNextPWindow(env(), true), nullptr);

  // The arguments are the old position and the new one, both counted from 0, with -1 meaning the
  // end. Moving 1 to 0 puts the second window first, and moving 0 to -1 puts it back at index 1.
  // With two windows there is no position 2 to move from.
  doc->moveChildPWindow(env(), 1, 0);
  EXPECT_EQ(doc->getIndexOfPWindow(env(), second), 0);
  doc->moveChildPWindow(env(), 0, -1);
  EXPECT_EQ(doc->getIndexOfPWindow(env(), second), 1);
  doc->moveChildPWindow(env(), 2, 0);
  EXPECT_EQ(reason(), guidoreason::kMoveFromBeyond);

  PWindow* stray = part("KAPESFrameWindow", "STRAY");
  doc->removePWindow(env(), stray);
  EXPECT_EQ(reason(), guidoreason::kRemovedNotListed);
  // A window missing from a list that has entries gives -105, while the empty list above gave
  // -104. The same code, without its sign, is recorded as the failure's reason.
  EXPECT_EQ(doc->getIndexOfPWindow(env(), stray), -105);
  EXPECT_EQ(reason(), 105u);
  // A position the list cannot take: the codes of the sequence check.
  for (const auto& [position, code] : {std::pair{-2L, 102u}, std::pair{3L, 103u}}) {
    // Two windows are listed, so -2 lies below the append value -1, and 3 lies past the end.
    // Adding and moving must refuse such a position with the same code, and the count checked
    // after the loop shows that the refused additions left no trace.
    doc->addPWindow(env(), stray, position);
    EXPECT_EQ(reason(), code) << position;
    doc->moveChildPWindow(env(), 0, position);
    EXPECT_EQ(reason(), code) << position;
  }
  EXPECT_EQ(doc->getPWindowCount(env()), 2);
  // No document took the stray window, so the test still owns it and has to free it.
  ormel::ormelFree(stray, env());

  // Deleting the window also takes its name out of the document's table. The second window was
  // renamed on being added, so nothing else holds WIN1 and the name is free again.
  doc->deleteChild(env(), first);
  EXPECT_EQ(reason(), 0u);
  EXPECT_EQ(doc->getPWindowCount(env()), 1);
  EXPECT_FALSE(doc->locateName(env(), "WIN1"));
}

// Above trace level 0 every attribute accessor writes its line first.
std::string tracedLines;
TEST_F(Document, AttributeAccessorsTraceAboveLevelZero) {
  // The sink captures nothing and collects into a string at namespace scope, which is why the
  // string is cleared before use. The previous sink is kept so that it can be put back.
  const ormel::TraceSink old = ormel::ormelSetTraceSink([](const char* text) { tracedLines += text; });
  tracedLines.clear();
  doc->_get_b_Dirty(env());
  EXPECT_EQ(tracedLines, "") << "nothing at level 0";
  ormel::Ormel_TraceLevel = 1;
  doc->_set_b_Dirty(env(), true);
  doc->_get_ul_PWindowID(env());
  doc->_get_mbox(env());
  // Level and sink are shared by the whole process, so both are restored before the expectations
  // run; otherwise later accessor calls would go on writing into tracedLines.
  ormel::Ormel_TraceLevel = 0;
  ormel::ormelSetTraceSink(old);
  for (const char* method : {"_set_b_Dirty", "_get_ul_PWindowID", "_get_mbox"})
    EXPECT_NE(tracedLines.find(std::string(":\tIn GUIDO:") + method + " \n"), std::string::npos) << tracedLines;
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // collected text begins with the source name.
  EXPECT_EQ(tracedLines.rfind("\"odf\\common\\guido\": ", 0), 0u) << tracedLines;
}

TEST_F(Document, LinkTableKeepsSubroutinesInOrder) {
  PContainerWindow* win = window("WIN1");
  PWindow* pb1 = part("KAPESPushButton", "PB1");
  PWindow* pb2 = part("KAPESPushButton", "PB2");
  win->addChildPWindow(env(), pb1, -1);
  win->addChildPWindow(env(), pb2, -1);
  // The part's two strings are filled by hand, and the link is then added with 1 as the last
  // argument. The strings checked below hold PRESSED and OTHER once, so that call enters the table
  // without appending to the part, while the calls with 0 append. The missing blank is supplied
  // before B is appended.
  pb1->_set_s_EventName(env(), "PRESSED");  // no trailing blank
  pb1->_set_s_ActionSubroutineName(env(), "OTHER");
  doc->addLink(env(), pb1, "PRESSED", "OTHER", 1);
  for (const char* sub : {"B", "A", "C"}) doc->addLink(env(), sub[0] == 'A' ? pb2 : pb1, sub, sub, 0);
  EXPECT_EQ(reason(), 0u);
  // PRESS is accepted although the part already has PRESSED: events are compared as whole words,
  // not as beginnings of words.
  doc->addLink(env(), pb1, "PRESS", "PB1+PRESS+WIN1", 0);
  doc->addLink(env(), pb2, "PRESS", "PB1+PRESS+WIN1", 0);
  EXPECT_STREQ(pb1->_get_s_EventName(env()), "PRESSED B C PRESS ");
  EXPECT_STREQ(pb1->_get_s_ActionSubroutineName(env()), "OTHER B C PB1+PRESS+WIN1 ");
  // Positions count from 1 and follow the names, not the order of the calls: A, B, C, OTHER,
  // PB1+PRESS+WIN1. B was linked before A, yet A answers 1.
  EXPECT_EQ(doc->getActionSubroutineIndex(env(), "A"), 1);
  EXPECT_EQ(doc->getActionSubroutineIndex(env(), "C"), 3);
  EXPECT_EQ(doc->getActionSubroutineIndex(env(), "PB1+PRESS+WIN1"), 5);

  std::string events;
  doc->getLinkPartEvents(env(), "PB1+PRESS+WIN1", &events);
  EXPECT_EQ(events, "WIN1+PB1+PRESS WIN1+PB2+PRESS ");

  // Both refusals must leave the part's strings untouched. PRESS already runs a subroutine on this
  // part, and an event takes one; the second call fails on its name of 34 characters, not on its
  // event.
  doc->addLink(env(), pb1, "PRESS", "X", 0);
  EXPECT_EQ(reason(), guidoreason::kEventLinked);
  doc->addLink(env(), pb1, "CLICK", std::string(34, 'S').c_str(), 0);
  EXPECT_EQ(reason(), guidoreason::kSubroutineTooLong);
  EXPECT_STREQ(pb1->_get_s_EventName(env()), "PRESSED B C PRESS ");

  // A part leaves the entry of a subroutine it no longer runs, and an
  // empty entry goes.
  doc->removeLink(env(), pb2, "A");
  EXPECT_FALSE(doc->locateActionSubroutine(env(), "A"));
  EXPECT_EQ(doc->getActionSubroutineIndex(env(), "A"), -1);
  EXPECT_EQ(reason(), guidoreason::kNoSuchSubroutine);
  // The last argument of removeLink is the event, not the subroutine; the removal of A above works
  // because event and subroutine had the same name there. The part still has PRESS, so CLICK is
  // refused as not linked.
  doc->removeLink(env(), pb2, "CLICK");
  EXPECT_EQ(reason(), guidoreason::kEventNotLinked);

  // A part in two adjacent entries that both empty drops both.
  doc->removeLinkedPWindow(env(), pb1);
  // With A gone, B and C stand at positions 1 and 2. Dropping B moves C into its place, so a loop
  // that stepped on after a removal would pass over C and leave it behind.
  EXPECT_FALSE(doc->locateActionSubroutine(env(), "B"));
  EXPECT_FALSE(doc->locateActionSubroutine(env(), "C"));
  EXPECT_TRUE(doc->locateActionSubroutine(env(), "PB1+PRESS+WIN1"));  // pb2 stays linked
}

TEST_F(Document, StoredAndReadInBothFormsGivesTheSameText) {
  PContainerWindow* win = window("ORDERS");
  PWindow* pb = part("KAPESPushButton", "OK");
  win->addChildPWindow(env(), pb, -1);
  doc->addLink(env(), pb, "PRESS", "OK+PRESS+ORDERS", 0);
  ASSERT_EQ(reason(), 0u);

  OrmelStreamHost host;
  std::string text;
  // The design goes from text to objects, to binary, to objects and to text again, and the two
  // texts are compared at the end. A value lost by either form shows up there. Writing also clears
  // the document's changed mark.
  ASSERT_TRUE(buildDesignImage(host, *odf, 'A', text));
  EXPECT_FALSE(doc->_get_b_Dirty(env()));
  EXPECT_NE(text.find("[FileVersion]=0\r\n  BEGIN_OBJECT=GUIDO\r\n    MinorVersion=00060000\r\n"), std::string::npos)
      << text;

  char type = 0;
  std::unique_ptr<ODF, void (*)(ODF*)> fromText(dynamic_cast<ODF*>(readDesignImage(host, "ODF", text, type)),
                                                [](ODF* o) { ormel::ormelFree(o, env()); });
  ASSERT_TRUE(fromText);
  // The streamed operands are evaluated only if the assertion fails, so the failure record is not
  // dereferenced in the normal case.
  ASSERT_FALSE(host.exceptionPending()) << pendingNylException(env())->classCode << "/"
                                        << pendingNylException(env())->reason;
  std::string binary;
  ASSERT_TRUE(buildDesignImage(host, *fromText, 'B', binary));
  std::unique_ptr<ODF, void (*)(ODF*)> fromBinary(dynamic_cast<ODF*>(readDesignImage(host, "ODF", binary, type)),
                                                  [](ODF* o) { ormel::ormelFree(o, env()); });
  ASSERT_TRUE(fromBinary);
  std::string again;
  ASSERT_TRUE(buildDesignImage(host, *fromBinary, 'A', again));
  EXPECT_EQ(again, text);

  // The document read back knows its names and links.
  auto* read = dynamic_cast<GUIDO*>(fromBinary->_get_guido(env()));
  // The document belongs to the design file that fromBinary holds and is not freed on its own.
  // Names and links are looked up through its tables, which shows that reading rebuilt them and
  // not just the parts.
  ASSERT_NE(read, nullptr);
  EXPECT_FALSE(read->_get_b_IGUIDO(env()));
  EXPECT_TRUE(read->locateName(env(), "ORDERS"));
  EXPECT_EQ(read->getActionSubroutineIndex(env(), "OK+PRESS+ORDERS"), 1);
}

TEST_F(Document, OlderLayoutsCarryMoreNumbers) {
  struct Case {
    const char* minor;
    const char* extra;
    std::uint32_t after;
  };
  // Of the layouts tried, those up to 00050000 come back with the current minor version, while
  // 00050001 and 00060001 keep the number they were stored with.
  const Case cases[] = {
      {"0003ffff", "[Old]=1\r\n", kGUIDOMinorVersion},
      {"00040000", "", kGUIDOMinorVersion},
      {"00050000", "", kGUIDOMinorVersion},
      {"00050001", "", 0x50001},
      {"00060001", "", 0x60001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.minor);
    // Comparing as text is enough here, because the numbers have eight digits with leading zeros:
    // "0003ffff" sorts before "00040000" as 3 comes before 4. These two layouts carry one more
    // number after the identifier.
    const bool shortAfter = std::string(c.minor) <= "00040000";
    const std::string text = std::string("MinorVersion=") + c.minor + "\r\n" + c.extra + "[PWindowID]=41\r\n" +
                             (shortAfter ? "[Short]=2\r\n" : "") +
                             "[Count]=0\r\n  BEGIN_OBJECT=NULL\r\n  END_OBJECT=NULL\r\n"
                             "  BEGIN_OBJECT=NULL\r\n  END_OBJECT=NULL\r\n";
    OrmelStreamHost host;
    char type = 0;
    auto* read = dynamic_cast<GUIDO*>(readDesignImage(host, "GUIDO", text, type));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(reason(), 0u);
    // The value 41 proves that the extra numbers were taken in the right places. Had [Old]=1 been
    // read as the identifier, the answer would be 1.
    EXPECT_EQ(read->_get_ul_PWindowID(env()), 41u);
    EXPECT_EQ(read->_get_ul_MinorVersion(env()), c.after);
    EXPECT_TRUE(read->_get_b_IGUIDO(env()));  // the root of its file: stand-alone
    ormel::ormelFree(read, env());
  }
}

TEST_F(Document, AWindowThatDoesNotComeBackFailsTheReading) {
  // Two windows announced, the first a null reference: the reading fails
  // there, and what follows is not taken for the message lists.
  const std::string text =
      "MinorVersion=00060000\r\n[PWindowID]=12\r\n[Count]=2\r\n"
      "  BEGIN_OBJECT=NULL\r\n  END_OBJECT=NULL\r\n"
      "  BEGIN_OBJECT=MRef\r\n    [Count]=0\r\n  END_OBJECT=MRef\r\n"
      "  BEGIN_OBJECT=NULL\r\n  END_OBJECT=NULL\r\n";
  OrmelStreamHost host;
  char type = 0;
  auto* read = dynamic_cast<GUIDO*>(readDesignImage(host, "GUIDO", text, type));
  ASSERT_NE(read, nullptr);
  // The root is returned even though reading failed, so a caller has to ask for a pending
  // exception as well as test for null. The MRef that follows in the input must end up neither as
  // a window nor as a message list.
  EXPECT_EQ(read->getPWindowCount(env()), 0);
  EXPECT_EQ(read->_get_mbox(env()), nullptr);
  EXPECT_EQ(read->_get_mref(env()), nullptr);
  EXPECT_TRUE(host.exceptionPending());
  ormel::ormelFree(read, env());
  ormel::ormelExceptionFree(env());
}

TEST_F(Document, MessageBoxesAndReferencesByIdentifier) {
  auto* boxes = static_cast<MBox*>(MBoxNewClass(0, 0)->ormelNew(env()));
  auto* refs = static_cast<MRef*>(MRefNewClass(0, 0)->ormelNew(env()));
  doc->addMBox(env(), boxes);
  doc->addMRef(env(), refs);
  boxes->makeNewMessageBox(env(), 1, 100, 2, 13, true, 1, "NOTFOUND");
  boxes->makeNewMessageBox(env(), 7, 101, 2, 0, false, 1, "   ");
  boxes->makeNewMessageBox(env(), 3, 102, 2, 0, false, 1, " SAVED ");
  // A label of blanks is replaced by MSG and the identifier in four digits, so 7 gives MSG0007.
  // Blanks around a real label are cut off.
  EXPECT_EQ(boxes->getMessageBoxWithMessageID(env(), 7)->alias, "MSG0007");
  EXPECT_EQ(boxes->getMessageBoxWithMessageID(env(), 3)->alias, "SAVED");
  EXPECT_EQ(boxes->getMaxMessageID(env()), 7);
  boxes->deleteMessageBoxWithMessageID(env(), 1);
  EXPECT_EQ(boxes->getNextMessageBox(env(), false)->messageId, 3);  // the last took the first place
  boxes->deleteMessageBoxWithMessageID(env(), 1);
  EXPECT_EQ(reason(), 3u);

  refs->makeNewMessageRef(env(), 7, "MSG0007");
  refs->makeNewMessageRef(env(), 3, "SAVED");
  EXPECT_EQ(refs->getIDofMessageLabel(env(), "SAVED"), 3);
  // Labels are compared with regard to case, and a label that is not found answers -1.
  EXPECT_EQ(refs->getIDofMessageLabel(env(), "saved"), -1);

  // Stored with the document and read back in both forms.
  OrmelStreamHost host;
  for (char form : {'A', 'B'}) {
    SCOPED_TRACE(form);
    std::string image;
    ASSERT_TRUE(buildDesignImage(host, *odf, form, image));
    char type = 0;
    auto* back = dynamic_cast<ODF*>(readDesignImage(host, "ODF", image, type));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(reason(), 0u);
    auto* document = dynamic_cast<GUIDO*>(back->_get_guido(env()));
    auto* readBoxes = dynamic_cast<MBox*>(document->_get_mbox(env()));
    auto* readRefs = dynamic_cast<MRef*>(document->_get_mref(env()));
    ASSERT_TRUE(readBoxes && readRefs);
    EXPECT_EQ(readBoxes->getMessageBoxCount(env()), 2);
    EXPECT_EQ(readBoxes->getMessageBoxWithMessageID(env(), 3)->resId, 102);
    EXPECT_EQ(readBoxes->getMessageBoxWithMessageID(env(), 3)->alias, "SAVED");
    EXPECT_EQ(readRefs->getIDofMessageLabel(env(), "MSG0007"), 7);
    ormel::ormelFree(back, env());
  }
}

namespace {

// Records what the walks offer it ("F" the design file, "D" the document,
// "R" and "B" the message lists, each part by name and depth) and answers
// as told.
struct RecordingVisitor : DocumentVisitor {
  std::string seen;
  bool stopAtFile = false;
  int documentVisits = 0, stopAtDocumentVisit = 0;
  std::string stopAtPart, restartAtPart;
  int restarts = 0;
  unsigned char visitPart(PWindow* p, long depth) override {
    const std::string name = p->_get_s_Name(env());
    seen += name + "/" + std::to_string(depth) + " ";
    if (name == stopAtPart) return 2;
    // The counter goes up only at the named part, so the first visit asks for a restart and later
    // ones let the walk go on. Without it the same level would be walked for ever.
    if (name == restartAtPart && restarts++ == 0) return 3;
    return 0;
  }
  bool visitDocument(GUIDO*) override {
    seen += "D ";
    // The count is raised before the comparison, so the first visit is number 1 and the default of
    // 0 never stops the walk. True ends a walk; false lets it continue.
    return ++documentVisits == stopAtDocumentVisit;
  }
  bool visitMessageRefs(ORMELPKAPE*) override { return seen += "R ", false; }
  bool visitMessageBoxes(ORMELPKAPE*) override { return seen += "B ", false; }
  bool visitDesignFile(ODF*) override { return seen += "F ", stopAtFile; }
};

}  // namespace

TEST_F(Document, WalksOfferTheFileTheDocumentAndEveryPartInOrder) {
  window("W1");
  window("W2");
  // A window without parts, whose own answer is its walk's.
  auto* bare = part<PContainerWindow>("KAPESFrameWindow", "W3");
  bare->_set_ul_ID(env(), doc->getNewPWindowID(env()));
  doc->addPWindow(env(), bare, -1);
  struct Case {
    const char* title;
    void (*set)(RecordingVisitor&);
    const char* seen;
  };
  const Case cases[] = {
      {"the whole walk", [](RecordingVisitor&) {}, "F D D W1/0 EF1/1 W2/0 EF1/1 W3/0 "},
      {"the file stops it", [](RecordingVisitor& v) { v.stopAtFile = true; }, "F "},
      {"the document's first visit", [](RecordingVisitor& v) { v.stopAtDocumentVisit = 1; }, "F D "},
      {"the document's second visit", [](RecordingVisitor& v) { v.stopAtDocumentVisit = 2; }, "F D D "},
      {"a part stops it", [](RecordingVisitor& v) { v.stopAtPart = "W2"; }, "F D D W1/0 EF1/1 W2/0 "},
      {"a part walks its level again", [](RecordingVisitor& v) { v.restartAtPart = "EF1"; },
       "F D D W1/0 EF1/1 EF1/1 W2/0 EF1/1 W3/0 "},
      {"a window starts the windows again", [](RecordingVisitor& v) { v.restartAtPart = "W3"; },
       "F D D W1/0 EF1/1 W2/0 EF1/1 W3/0 W1/0 EF1/1 W2/0 EF1/1 W3/0 "},
  };
  for (const Case& c : cases) {
    // A new visitor is made for each case, because the text seen and the visit and restart counts
    // must start from zero.
    RecordingVisitor visitor;
    c.set(visitor);
    odf->traverseODFObjects(env(), &visitor);
    EXPECT_EQ(visitor.seen, c.seen) << c.title;
  }
  // The message lists come between the document's two visits.
  auto* boxes = static_cast<ORMELPKAPE*>(MBoxNewClass(0, 0)->ormelNew(env()));
  auto* refs = static_cast<ORMELPKAPE*>(MRefNewClass(0, 0)->ormelNew(env()));
  doc->addMBox(env(), boxes);
  doc->addMRef(env(), refs);
  RecordingVisitor visitor;
  doc->traverseGUIDOObjects(env(), &visitor);
  // Started at the document, the walk offers no design file. The references come before the boxes
  // although the boxes were added first, so the order is the walk's own.
  EXPECT_EQ(visitor.seen, "D R B D W1/0 EF1/1 W2/0 EF1/1 W3/0 ");
  EXPECT_EQ(pendingNylException(env()), nullptr);
}
