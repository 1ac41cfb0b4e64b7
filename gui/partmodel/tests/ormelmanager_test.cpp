/*
 * Checks how failures recorded in the environment become MgrException objects with codes and a
 * part name. A small tree of parts and a document stand behind a manager that hands the document
 * out. setNylException or ormelSetException leaves a failure, and the manager's query and check
 * calls then clear and throw it. Class lookup and part creation leave their reasons in the same
 * pending record. Since that record lives in the global environment and the first failure is kept,
 * it must be cleared between failures.
 */
#include "gui/partmodel/ormelmanager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ormel;

namespace {

// A document of top-level windows and a part with children, reached by the
// error state only through their methods by name.
class TreePart : public OrmelObject {
public:
  std::string name;
  std::vector<TreePart*> children;
  std::size_t cursor = 0;
  // The pointer refers to the string inside the part, so it is valid until the name changes or the
  // part is freed.
  const char* _get_s_Name(Environment*) { return name.c_str(); }
  // Pre-order over the subtree; enough for a tree two levels deep.
  TreePart* getNextDeepPWindow(Environment*, bool next, bool) {
    // A call with next false rewinds and returns the first child; further calls with true go on
    // from the cursor. With one child the answers are that child, then null. The cursor belongs to
    // the part, so two walks over the same part would disturb each other.
    if (!next) cursor = 0;
    return cursor < children.size() ? children[cursor++] : nullptr;
  }
};
class TreeDocument : public OrmelObject {
public:
  std::vector<TreePart*> windows;
  std::size_t cursor = 0;
  TreePart* getNextPWindow(Environment*, bool next) {
    if (!next) cursor = 0;
    return cursor < windows.size() ? windows[cursor++] : nullptr;
  }
};

ClassInfo partInfo();
ClassInfo documentInfo();

}  // namespace

ORMEL_DECLARE_CLASS(TTreePart);
ORMEL_DECLARE_CLASS(TTreeDocument);
ORMEL_DEFINE_CLASS(TTreePart, TreePart, "treetest", partInfo);
ORMEL_DEFINE_CLASS(TTreeDocument, TreeDocument, "treetest", documentInfo);

namespace {

// The methods are found by these names at run time, so renaming one breaks the part name lookup
// without a compile error. The module "treetest" also matters, since one lookup case relies on it
// not being the part module.
ClassInfo partInfo() {
  return {"TTreePart", "treetest", nullptr, nullptr, [] { return static_cast<OrmelObject*>(new TreePart); },
          nullptr, nullptr, {ORMEL_METHOD(TreePart, _get_s_Name), ORMEL_METHOD(TreePart, getNextDeepPWindow)},
          {}, 0};
}
ClassInfo documentInfo() {
  return {"TTreeDocument", "treetest", nullptr, nullptr,
          [] { return static_cast<OrmelObject*>(new TreeDocument); }, nullptr, nullptr,
          {ORMEL_METHOD(TreeDocument, getNextPWindow)}, {}, 0};
}

class DocumentManager : public OrmelManager {
public:
  // Borrowed from the test, which keeps the document alive; null means that the manager has no
  // document to search.
  GUIDO* document = nullptr;
  GUIDO* getGUIDOObject() override { return document; }
};

// The members are initialized in the order they are declared, so ev must stay first: doc and
// make() both use it. The stray part is put in no list on purpose.
struct Tree {
  Environment* ev = ormelGetGlobalEnvironment();
  TreeDocument* doc = static_cast<TreeDocument*>(TTreeDocumentNewClass(0, 0)->ormelNew(ev));
  TreePart* window = make("Window1");
  TreePart* button = make("PushButton1");
  TreePart* stray = make("Stray1");
  Tree() {
    window->children.push_back(button);
    doc->windows.push_back(window);
  }
  ~Tree() {
    // The lists hold plain pointers and free nothing, so each of the four objects is freed here
    // once. The casts give the braced list a single element type.
    for (OrmelObject* o : {static_cast<OrmelObject*>(doc), static_cast<OrmelObject*>(window),
                           static_cast<OrmelObject*>(button), static_cast<OrmelObject*>(stray)})
      ormelFree(o, ev);
  }
  TreePart* make(const char* name) {
    auto* p = static_cast<TreePart*>(TTreePartNewClass(0, 0)->ormelNew(ev));
    p->name = name;
    return p;
  }
};

class ManagerTest : public ::testing::Test {
protected:
  // An exception left behind would count as the first failure of the next test and hide the one
  // set there.
  void TearDown() override { ormelExceptionFree(ormelGetGlobalEnvironment()); }
};

TEST_F(ManagerTest, FirstFailureWinsAndCheckRaisesItOnce) {
  DocumentManager mgr;
  setNylException(nullptr, 7000, 3);
  // This second failure is dropped: the codes expected below are 7000 and 3, not 8000 and 4.
  setNylException(nullptr, 8000, 4);
  try {
    mgr.checkOrmelError(MgrErrNum(1042));
    FAIL() << "no exception";
  } catch (const MgrException& e) {
    EXPECT_EQ(e.errorNumber(), 1042);
    EXPECT_EQ(e.majorError(), 7000u);
    EXPECT_EQ(e.minorError(), 3u);
  }
  EXPECT_EQ(mgr.lastError(), 1042);
  EXPECT_FALSE(mgr.queryOrmelException()) << "the trace cleared the exception";
  EXPECT_EQ(mgr.majorError(), 7000u) << "no new trace: the codes stay";
}

TEST_F(ManagerTest, SystemExceptionGivesItsKindAsBothCodes) {
  DocumentManager mgr;
  ormelSetException(mgr.environment(), SYSTEM_EXCEPTION, "system", nullptr);
  EXPECT_THROW(mgr.queryOrmelException(), MgrException);
  EXPECT_EQ(mgr.majorError(), 2u);
  EXPECT_EQ(mgr.minorError(), 2u);
  EXPECT_EQ(mgr.errorObject(), nullptr);
}

TEST_F(ManagerTest, SetErrorTwiceReportsTheSameCodes) {
  DocumentManager mgr;
  mgr.setMajorError(11);
  mgr.setMinorError(22);
  // The second pass shows that throwing does not reset the codes: both must report 11 and 22.
  for (int i = 0; i < 2; ++i) {
    try {
      mgr.setError(MgrErrNum(1111));
    } catch (const MgrException& e) {
      EXPECT_EQ(e.majorError(), 11u);
      EXPECT_EQ(e.minorError(), 22u);
    }
  }
}

TEST_F(ManagerTest, PartNameNamesTheTopWindowOfTheDocument) {
  Tree tree;
  struct Case {
    OrmelObject* object;
    const char* partName;
  };
  // The address of a plain int stands for a pointer that is no object; the name must then come out
  // empty.
  int notAnObject = 0;
  // The name is the top window, a plus sign and the part. A top window is thus named twice, and a
  // part that no window holds gets just its own name.
  const Case cases[] = {
      {tree.window, "Window1+Window1"},
      {tree.button, "Window1+PushButton1"},
      {tree.stray, "Stray1"},
      {reinterpret_cast<OrmelObject*>(&notAnObject), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.partName);
    DocumentManager mgr;
    // TreeDocument is no GUIDO. The cast works while the document is used through methods found by
    // name; a direct call to a GUIDO member would not.
    mgr.document = reinterpret_cast<GUIDO*>(tree.doc);
    setNylException(c.object, 7000, 1);
    try {
      mgr.queryOrmelException();
      FAIL();
    } catch (const MgrException& e) {
      EXPECT_EQ(std::string(e.partName()), c.partName);
    }
  }
  // Without a document there is no window to search, so the button loses its "Window1+" prefix.
  const MgrException noDocument(MgrErrNum(1031), 0, 0, reinterpret_cast<unsigned long>(tree.button), nullptr,
                                tree.ev);
  EXPECT_EQ(std::string(noDocument.partName()), "PushButton1");
}

TEST_F(ManagerTest, ClassLookupRecordsItsReasons) {
  Environment* ev = ormelGetGlobalEnvironment();
  TreePart unmade;  // made outside the class: it has no class
  struct Case {
    OrmelObject* part;
    const char* name;
    unsigned long reason;
  };
  // A given part decides alone, even when it has no class. Otherwise the name is tried, and the
  // reason tells where it failed: no name, a refused name, text that forms no identifier, or no
  // class found.
  const Case cases[] = {
      {&unmade, "ignored", kLookupNoClassOfObject},
      {nullptr, nullptr, kLookupNothingGiven},
      {nullptr, "KAPES Other", kLookupRefusedName},
      {nullptr, "no-such", kLookupNoIdentifier},
      {nullptr, "", kLookupNoIdentifier},
      {nullptr, "KAPESNoSuchPart", kLookupNoSuchClass},
      {nullptr, "TTreePart", kLookupNoSuchClass},  // registered, but not in the part module
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "(null)");
    EXPECT_EQ(findPartClass(ev, c.part, c.name, 43000), nullptr);
    const NylExceptionRecord* record = pendingNylException(ev);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->classCode, 43000u);
    EXPECT_EQ(record->reason, c.reason);
    // Makes room for the next case, whose failure would otherwise not be recorded.
    ormelExceptionFree(ev);
  }
  Tree tree;
  EXPECT_EQ(findPartClass(ev, tree.button, "KAPES Other", 43000), TTreePartClassData.classObject)
      << "a given part's class is asked and the name ignored";
  EXPECT_EQ(pendingNylException(ev), nullptr);
}

TEST_F(ManagerTest, MakePartObjectCountsTheWordsOfTheName) {
  Environment* ev = ormelGetGlobalEnvironment();
  OrmelClass* cls = TTreePartNewClass(0, 0);
  // One word and four words are accepted, while the two words tried below are refused.
  for (const char* name : {"TTreePart", "TTreePart a b c"}) {
    OrmelObject* o = makePartObject(cls, name, 43000);
    EXPECT_TRUE(ormelIsObj(o)) << name;
    ormelFree(o, ev);
  }
  EXPECT_EQ(makePartObject(cls, "TTreePart two", 43000), nullptr);
  EXPECT_EQ(pendingNylException(ev)->reason, kCreateWordCount);
  ormelExceptionFree(ev);
  EXPECT_EQ(makePartObject(cls, nullptr, 43000), nullptr);
  EXPECT_EQ(pendingNylException(ev)->reason, kCreateNoName);
  ormelExceptionFree(ev);
  DocumentManager mgr;
  // The inner handler checks the error number and rethrows, so that the macro still sees the
  // exception and a call that throws nothing fails as well.
  EXPECT_THROW(
      {
        try {
          mgr.makeOrmelObject_E("KAPESNoSuchPart");
        } catch (const MgrException& e) {
          EXPECT_EQ(e.errorNumber(), kMgrLookupMakeObject);
          throw;
        }
      },
      MgrException);
}

}  // namespace
