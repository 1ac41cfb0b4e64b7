// The counted front end of the list library: initialised by the first
// instance, terminated by the last, failures as EVLMException; and the
// library's stand-in reached by name.
#include <gtest/gtest.h>

#include <string>
#include "gui/partmodel/eventlistmanager.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/library.h"

namespace {

// A list library that counts its calls and answers what the test sets.
struct FakeLists {
  // Tests EventListManager first against a table of fake functions, then against a list library
  // found by name. The first instance initialises the library and the last one terminates it, so
  // the tests use inner scopes to decide when each call happens. The fake's counters and answers
  // are static and outlive a test; the fixture therefore resets them and installs the table before
  // each test, and takes the table out again afterwards. codeOf turns a thrown EVLMException into
  // values that can be compared.
  static inline int inits = 0, terms = 0;
  static inline long initResult = 0, termResult = 0;
  // The comma operator counts the call before giving the answer, so failed calls are counted too.
  static long init() { return ++inits, initResult; }
  static long term() { return ++terms, termResult; }
  static const char* events(const char* name) { return std::string(name) == "KAPESPushButton" ? "PRESS" : nullptr; }
  // Asks events so that both lists know the same single class; for other names both answer null,
  // which the manager reports as listNotFound.
  static const char* attributes(const char* name) { return events(name) ? "Name Text" : nullptr; }
  static constexpr EventListEntries entries{init, term, events, attributes};
};

class EventLists : public ::testing::Test {
protected:
  void SetUp() override {
    FakeLists::inits = FakeLists::terms = 0;
    FakeLists::initResult = FakeLists::termResult = 0;
    EventListManager::useEntries(&FakeLists::entries);
  }
  void TearDown() override { EventListManager::useEntries(nullptr); }
};

// Leaves returnCode alone and gives 0 when nothing is thrown. run is a plain function pointer, so
// the lambdas passed here cannot capture anything.
EVLMException::EVLMErrors codeOf(long& returnCode, void (*run)()) {
  try {
    run();
  } catch (const EVLMException& e) {
    returnCode = e.returnCode();
    return e.errorCode();
  }
  return EVLMException::EVLMErrors(0);
}

}  // namespace

TEST_F(EventLists, TheFirstInstanceInitialisesAndTheLastTerminates) {
  {
    EventListManager first;
    {
      EventListManager second;
      EXPECT_EQ(EventListManager::l_InitRefCount, 2);
    }
    // The inner instance is gone but the outer one still counts, so the library must not be
    // terminated yet.
    EXPECT_EQ(FakeLists::terms, 0);
    EXPECT_STREQ(first.getList("KAPESPushButton"), "PRESS");
    EXPECT_EQ(std::string(first.getAttributeList("KAPESPushButton")), "Name Text");
  }
  EXPECT_EQ(EventListManager::l_InitRefCount, 0);
  EXPECT_EQ(FakeLists::inits, 1);
  EXPECT_EQ(FakeLists::terms, 1);
  { EventListManager again; }  // initialised anew after the count fell to 0
  EXPECT_EQ(FakeLists::inits, 2);
}

TEST_F(EventLists, FailuresCarryTheirCodeAndTheLibrarysAnswer) {
  // A value that the fake does not answer, so the 0 expected below must have come from the
  // exception.
  long rc = -7;
  EXPECT_EQ(codeOf(rc, [] { EventListManager().getList("KAPESTimer"); }), EVLMException::listNotFound);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(codeOf(rc, [] { EventListManager().getAttributeList("NOSUCH"); }), EVLMException::listNotFound);

  FakeLists::initResult = 42;
  EXPECT_EQ(codeOf(rc, [] { EventListManager m; }), EVLMException::initFailed);
  EXPECT_EQ(rc, 42);
  // The destructor does not run for an object whose constructor threw, so the constructor itself
  // has to take its count back.
  EXPECT_EQ(EventListManager::l_InitRefCount, 0);
  FakeLists::initResult = 0;
  const int before = FakeLists::inits;
  { EventListManager tried; }  // a later construction tries again
  EXPECT_EQ(FakeLists::inits, before + 1);

  FakeLists::termResult = 9;
  // Here the exception comes out of the destructor at the end of the lambda, after the count has
  // fallen to 0. During another unwinding such a throw would end the program, hence the quiet case
  // below.
  EXPECT_EQ(codeOf(rc, [] { EventListManager m; }), EVLMException::termFailed);
  EXPECT_EQ(rc, 9);
  EXPECT_EQ(EventListManager::l_InitRefCount, 0);
  // While another exception unwinds, a failed termination stays quiet.
  EXPECT_THROW(
      {
        EventListManager m;
        throw std::runtime_error("other");
      },
      std::runtime_error);
}

TEST(EventListLibrary, TheStandInAnswersEventsAndAttributesByClass) {
  testsupport::ScopedEnv path("OSTRIN_LIBRARY_PATH", DESIGNERLIBS);
  plat::Library held("listcontrols");  // keeps the stand-in's record loaded
  {
    EventListManager lists;
    EXPECT_STREQ(lists.getList("KAPESPushButton"),
                 "CREATE DESTROY GOTFOCUS LOSTFOCUS MOUSEENTER MOUSEEXIT MOUSEMOVE POPUP PRESS");
    const std::string attributes(lists.getAttributeList("KAPESAudio"));
    EXPECT_NE(attributes.find("FileName"), std::string::npos) << attributes;
    long rc = 0;
    try {
      lists.getList("KAPESNothing");
    } catch (const EVLMException& e) {
      rc = e.errorCode();
    }
    EXPECT_EQ(rc, EVLMException::listNotFound);
  }
  // Read after the inner scope has closed, so that the termination is already in the record: one
  // start, three queries including the failed one, one end.
  EXPECT_EQ(std::string(held.proc<const char* (*)()>("recordedCalls")()),
            "initEvtLstMgr\ngetEventList KAPESPushButton\ngetAttrList KAPESAudio\ngetEventList KAPESNothing\n"
            "termEvtLstMgr\n");
  EXPECT_THROW(EventListManager().getList(nullptr), EVLMException);
}
