// The C interface: codes before and after initialisation, argument checks,
// the component name rules and tree, stale handles, the log, library calls
// and raw print jobs.
#include <gtest/gtest.h>

#include <QWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/classlib/gui/headless/iheadless.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/ihelpwin.h"
#include "platform/classlib/iresourcelibrary.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/win/library.h"
#include "platform/testsupport/testsupport.h"
#include "runtime/apprun/context.h"
#include "runtime/apprun/instancemonitor.h"
#include "runtime/apprun/partobject.h"
#include "runtime/apprun/vuvrt.h"

namespace {

const char kMinimalDuv[] =
    "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
    "KAPESFrameWindow x 1 0 0\nMAIN MAIN\n";

class RunTime : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(VuvRtInitialize(), 0);
    auto& folders = apprun::context()->folders;
    folders.insert(folders.begin(), {dir_.path(), PARTDOUBLE_DIR});
    apprun::context()->factory = std::make_unique<apprun::PartFactory>(folders);
    writeDuv("ORDERS", kMinimalDuv);
  }
  void TearDown() override { VuvRtTerminate(); }
  void writeDuv(const std::string& name, const std::string& content) {
    std::ofstream(dir_.path() / (name + ".DUV"), std::ios::binary) << content;
  }
  std::string calls() { return testsupport::readFile(log_); }

  testsupport::UserDirs dir_{"vuvrt"};
  std::filesystem::path log_ = dir_.path() / "calls.txt";
  testsupport::ScopedEnv logEnv_{"LANGDOUBLE_LOG", log_.string()};
};

}  // namespace

TEST(RunTimeLife, CallsBeforeInitialiseAnswer20AndStubsZero) {
  std::int32_t i = 0;
  VUV_ATTR_TYPE t;
  void* h = nullptr;
  EXPECT_EQ(VuvRtWriteToLog("x"), 20);
  EXPECT_EQ(VuvRtOpenComponent(nullptr, "A", "A", &h, nullptr, 0), 20);
  EXPECT_EQ(VuvRtQuerySystemAttributeType("SHDATA", &t), 20);
  EXPECT_EQ(VuvRtExecuteLibraryFunction("a", "b", nullptr, 0, &i), 20);
  EXPECT_EQ(VuvRtOpenPrintJob("job", &h), 20);
  EXPECT_EQ(VuvRtSetAttribute(1, 2), 0);
  EXPECT_EQ(VuvRtCreateWindow(), 0);
  ASSERT_EQ(VuvRtInitialize(), 0);
  EXPECT_EQ(VuvRtInitialize(), 1);
  VuvRtTerminate();
  EXPECT_EQ(VuvRtWriteToLog("x"), 20);
  ASSERT_EQ(VuvRtInitialize(), 0);
  VuvRtTerminate();
}

TEST_F(RunTime, ArgumentChecksAnswerTheirCodes) {
  void* h = nullptr;
  std::int32_t i = 0;
  unsigned char access = 0;
  VUV_ATTR_TYPE type;
  const char* text = nullptr;
  int dummy = 0;
  struct Case {
    const char* call;
    std::int32_t rc;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"open: no handle address", VuvRtOpenComponent(nullptr, "A", "A", nullptr, nullptr, 0), 8},
      {"open: no name", VuvRtOpenComponent(nullptr, "", "A", &h, nullptr, 0), 10},
      {"open: no second name", VuvRtOpenComponent(nullptr, "A", nullptr, &h, nullptr, 0), 10},
      {"open: parameters without length", VuvRtOpenComponent(nullptr, "A", "A", &h, &dummy, 0), 10},
      {"open: bad parent", VuvRtOpenComponent(&dummy, "A", "A", &h, nullptr, 0), 10},
      {"close: no flag", VuvRtCloseComponent(&dummy, nullptr, nullptr), 16},
      {"close: bad component", VuvRtCloseComponent(&dummy, nullptr, &i), 10},
      {"query component: no name", VuvRtQueryComponentHandleFromName("", "A", &h), 10},
      {"query component: no address", VuvRtQueryComponentHandleFromName("A", "A", nullptr), 8},
      {"query component: none", VuvRtQueryComponentHandleFromName("A", "A", &h), 24},
      {"open object: no part", VuvRtOpenObject(&dummy, "W", "", &h), 9},
      {"open object: no address", VuvRtOpenObject(&dummy, "W", "P", nullptr), 8},
      {"open object: bad component", VuvRtOpenObject(&dummy, "W", "P", &h), 10},
      {"close object: null", VuvRtCloseObject(nullptr), 9},
      {"close object: not live", VuvRtCloseObject(&dummy), 9},
      {"name valid: no flag", VuvRtIsObjectNameValid(&dummy, "W", "P", nullptr), 15},
      {"name valid: no part", VuvRtIsObjectNameValid(&dummy, "W", "", &i), 9},
      {"name valid: bad component", VuvRtIsObjectNameValid(&dummy, "W", "P", &i), 10},
      {"set: no object", VuvRtSetObjectAttributeValue(nullptr, "TEXT", VUV_STRING, "x"), 9},
      {"set: no attribute", VuvRtSetObjectAttributeValue(&dummy, "", VUV_STRING, "x"), 5},
      {"set: no value", VuvRtSetObjectAttributeValue(&dummy, "TEXT", VUV_STRING, nullptr), 16},
      {"set: stale object", VuvRtSetObjectAttributeValue(&dummy, "TEXT", VUV_STRING, "x"), 9},
      {"query: no value", VuvRtQueryObjectAttributeValue(&dummy, "TEXT", VUV_STRING, nullptr), 16},
      {"type: no type", VuvRtQueryObjectAttributeType(&dummy, "TEXT", nullptr), 14},
      {"valid: no access", VuvRtIsObjectAttributeValid(&dummy, "TEXT", nullptr), 12},
      {"valid: empty name", VuvRtIsObjectAttributeValid(&dummy, "", &access), 2},
      {"value valid: no value", VuvRtIsObjectAttributeValueValid(&dummy, "TEXT", VUV_LONG, nullptr), 16},
      {"event type: no event", VuvRtQueryEventAttributeType(nullptr, "X", &type), 7},
      {"event value: bad type", VuvRtQueryEventAttributeValue(&dummy, "X", VUV_NONE, &text), 28},
      {"event value: no attribute", VuvRtQueryEventAttributeValue(&dummy, "", VUV_STRING, &text), 5},
      {"system set: no name", VuvRtSetSystemAttributeValue(nullptr, VUV_LONG, &i), 5},
      {"system set: no value", VuvRtSetSystemAttributeValue("SHDATA", VUV_STRING, nullptr), 16},
      {"system type: no type", VuvRtQuerySystemAttributeType("SHDATA", nullptr), 14},
      {"log: no text", VuvRtWriteToLog(nullptr), 17},
      {"library: no name", VuvRtExecuteLibraryFunction("", "f", nullptr, 0, &i), 18},
      {"library: no function", VuvRtExecuteLibraryFunction("orders", "", nullptr, 0, &i), 19},
      {"library: no result", VuvRtExecuteLibraryFunction("orders", "f", nullptr, 0, nullptr), 16},
      {"library: data without length", VuvRtExecuteLibraryFunction("orders", "f", &dummy, 0, &i), 16},
      {"library: missing", VuvRtExecuteLibraryFunction("nosuchlibrary", "f", nullptr, 0, &i), 18},
            // A path is dropped: the library of the program's own folder answers.
      {"library: with a path", VuvRtExecuteLibraryFunction("/tmp/liborders.so", "f", nullptr, 0, &i), 19},
      {"library: missing function", VuvRtExecuteLibraryFunction("orders", "NoSuch", nullptr, 0, &i), 19},
      {"print: no name", VuvRtOpenPrintJob("", &h), 30},
      {"print: no address", VuvRtOpenPrintJob("job", nullptr), 8},
      {"print: no job", VuvRtSendPrintData(nullptr, "x", 1), 8},
      {"print: no data", VuvRtSendPrintData(&dummy, nullptr, 1), 30},
      // Before any job was opened, sending and closing answer 0.
      {"print: close, never opened", VuvRtClosePrintJob(&dummy), 0},
      {"print: send, never opened", VuvRtSendPrintData(&dummy, "x", 1), 0},
      {"async box: no handle", VuvRtProcessAsyncMessageBox("text", nullptr, nullptr, 0), 17},
      {"async box: shows nothing", VuvRtProcessAsyncMessageBox("text", &dummy, nullptr, 0), 0},
      {"async box: data without count", VuvRtProcessAsyncMessageBox("text", &dummy, &dummy, 0), 17},
  };
  for (const auto& c : cases) EXPECT_EQ(c.rc, c.expected) << c.call;
}

TEST_F(RunTime, ComponentNamesFollowTheRules) {
  void* a = nullptr;
  void* b = nullptr;
  void* found = nullptr;
  ASSERT_EQ(VuvRtOpenComponent(nullptr, "orders.duv", "first", &a, nullptr, 0), 0);
  EXPECT_EQ(VuvRtQueryComponentHandleFromName("ORDERS", "FIRST", &found), 0);
  EXPECT_EQ(found, a);
  EXPECT_EQ(VuvRtQueryComponentHandleFromName("orders", "first", &found), 24);  // no upper-casing here
  EXPECT_EQ(VuvRtOpenComponent(nullptr, "Orders", "First", &b, nullptr, 0), 23);
  EXPECT_EQ(b, nullptr);
  ASSERT_EQ(VuvRtOpenComponent(a, "ORDERS", "SECOND", &b, nullptr, 0), 0);
  EXPECT_EQ(VuvRtQueryComponentHandleFromName("ORDERS", "SECOND", &found), 0);
  EXPECT_EQ(found, b);
  // The program's own component is named after the program.
  void* own = nullptr;
  EXPECT_EQ(VuvRtOpenComponent(nullptr, "APPLICATION_START", "x", &own, nullptr, 0), 31);
  EXPECT_EQ(VuvRtOpenComponent(nullptr, "MISSING", "x", &own, nullptr, 0), 31);
  EXPECT_EQ(own, nullptr);
  // The second open reused the library: the entries were bound once.
  EXPECT_NE(calls().find("initialize 0\ninitialized 0\ninitialize 0\ninitialized 0\n"), std::string::npos);
}

// A name beginning with "." is cut to nothing. The language library of the
// empty name loads nothing and has no entry: without definitions ".DUV" the
// open answers 4, with them the first call of the library fails it with 32,
// each time (a component left in the tree would make the repeated name
// answer 23), and the run time goes on.
TEST_F(RunTime, ANameBeginningWithADotFindsNoLanguageLibrary) {
  for (const char* name : {".X", "."}) {
    void* h = nullptr;
    EXPECT_EQ(VuvRtOpenComponent(nullptr, name, "A", &h, nullptr, 0), VUVRT_RC_COMPONENT_NOT_FOUND) << name;
    EXPECT_EQ(h, nullptr) << name;
  }
  writeDuv("", kMinimalDuv);
  for (const char* name : {".X", ".", ".orders.duv", ".X"}) {
    void* h = nullptr;
    EXPECT_EQ(VuvRtOpenComponent(nullptr, name, "A", &h, nullptr, 0), 32) << name;
    EXPECT_EQ(h, nullptr) << name;
  }
  void* h = nullptr;
  EXPECT_EQ(VuvRtOpenComponent(nullptr, "ORDERS", "A", &h, nullptr, 0), 0);
}

TEST_F(RunTime, OpeningFailuresAnswerTheirCodes) {
  void* h = nullptr;
  writeDuv("ORDERS", "ObjectDefinitionExecutable\nVersionNumber 300 0 3\nPartDefinitions\n");
  {
    testsupport::ScopedEnv version("LANGDOUBLE_VERSION", "4");
    EXPECT_EQ(VuvRtOpenComponent(nullptr, "ORDERS", "A", &h, nullptr, 0), 34);
  }
  {
    testsupport::ScopedEnv version("LANGDOUBLE_VERSION", "3");
    testsupport::ScopedEnv init("LANGDOUBLE_INIT", "7");
    EXPECT_EQ(VuvRtOpenComponent(nullptr, "ORDERS", "A", &h, nullptr, 0), 33);
  }
  writeDuv("ORDERS", "ObjectDefinitionExecutable\nPartDefinitions\nKAPESPushButton x 2 9 0\nOK MAIN\n");
  EXPECT_EQ(VuvRtOpenComponent(nullptr, "ORDERS", "A", &h, nullptr, 0), 35);
  // Windows are restored when the component opens, also those made later.
  writeDuv("ORDERS", "ObjectDefinitionExecutable\nPartDefinitions\nKAPESFrameWindow x 1 0 0\nW W IMMEDIATE=0 BAD\n");
  EXPECT_EQ(VuvRtOpenComponent(nullptr, "ORDERS", "A", &h, nullptr, 0), 47);
  writeDuv("ORDERS", "ObjectDefinitionExecutable\nPartDefinitions\nKAPESPushButton x 1 0 0\nW W\n");
  EXPECT_EQ(VuvRtOpenComponent(nullptr, "ORDERS", "A", &h, nullptr, 0), 42);
  writeDuv("ORDERS", "ObjectDefinitionExecutable\nPartDefinitions\nKAPESEmpty x 1 0 0\nW W\n");
  EXPECT_EQ(VuvRtOpenComponent(nullptr, "ORDERS", "A", &h, nullptr, 0), 42);  // a window without a live part
  writeDuv("ORDERS", "ObjectDefinitionExecutable\nPartDefinitions\nGauge x 1 0 0\nW W\n");
  EXPECT_EQ(VuvRtOpenComponent(nullptr, "ORDERS", "A", &h, nullptr, 0), 4);  // no registration table
  std::filesystem::remove(dir_.path() / "ORDERS.DUV");
  EXPECT_EQ(VuvRtOpenComponent(nullptr, "ORDERS", "A", &h, nullptr, 0), 24);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(VuvRtQueryComponentHandleFromName("ORDERS", "A", &h), 24);  // nothing left behind
}

// A language library without one of its entries cannot be used: the open
// answers 32 and leaves no component. An exception out of an entry is the
// entry's answer 1: out of the initialisation, the open fails with 33.
TEST_F(RunTime, AMissingEntryOrAnEntrysExceptionFailsTheOpen) {
  void* h = nullptr;
  writeDuv("NOVERSION", kMinimalDuv);
  EXPECT_EQ(VuvRtOpenComponent(nullptr, "NOVERSION", "A", &h, nullptr, 0), 32);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(VuvRtQueryComponentHandleFromName("NOVERSION", "A", &h), 24);
  {
    testsupport::ScopedEnv fail("LANGDOUBLE_THROW", "1");
    EXPECT_EQ(VuvRtOpenComponent(nullptr, "ORDERS", "A", &h, nullptr, 0), 33);
    EXPECT_EQ(h, nullptr);
  }
  EXPECT_NE(calls().find("initialize 0\n"), std::string::npos) << calls();
  // The library stays usable: the next open goes through.
  EXPECT_EQ(VuvRtOpenComponent(nullptr, "ORDERS", "A", &h, nullptr, 0), 0);
}

TEST_F(RunTime, ClosedComponentLeavesStaleHandlesAnswering9) {
  void* c = nullptr;
  void* part = nullptr;
  ASSERT_EQ(VuvRtOpenComponent(nullptr, "ORDERS", "A", &c, nullptr, 0), 0);
  ASSERT_EQ(VuvRtQueryObjectHandleFromName(c, nullptr, "*component", &part), 0);
  const char* name = nullptr;
  ASSERT_EQ(VuvRtQueryObjectAttributeValue(part, "NAME", VUV_STRING, &name), 0);
  EXPECT_STREQ(name, "ORDERS");
  std::uint32_t count = 0;
  ASSERT_EQ(VuvRtSetObjectAttributeValue(part, "PARENT", VUV_STRING, "*COMPONENT"), 0);
  EXPECT_EQ(VuvRtQueryObjectAttributeValue(part, "PARTCOUNT", VUV_ULONG, &count), 0);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(VuvRtSetObjectAttributeValue(part, "NAME", VUV_STRING, "X"), 2);  // read only
  std::uint32_t two = 2;
  EXPECT_EQ(VuvRtSetObjectAttributeValue(part, "ALARM", VUV_ULONG, &two), 0);  // the value is not used
  EXPECT_EQ(VuvRtIsObjectAttributeValueValid(part, "ALARM", VUV_ULONG, &two), 39);
  unsigned char access = 0;
  EXPECT_EQ(VuvRtIsObjectAttributeValid(part, "appdata", &access), 0);
  EXPECT_EQ(access, 3);
  std::int32_t closesCaller = -1;
  ASSERT_EQ(VuvRtCloseComponent(c, c, &closesCaller), 0);
  EXPECT_EQ(closesCaller, 1);
  IApplication::current().dispatchEventsFromQueue();
  EXPECT_EQ(VuvRtQueryObjectAttributeValue(part, "NAME", VUV_STRING, &name), 9);
  EXPECT_EQ(VuvRtCloseComponent(c, nullptr, &closesCaller), 10);
  EXPECT_NE(calls().find("termination requested 0\n"), std::string::npos);
  EXPECT_NE(calls().find("closing 0\nterminating 0\n"), std::string::npos);
}

TEST_F(RunTime, RefusedTerminationKeepsTheComponent) {
  void* c = nullptr;
  ASSERT_EQ(VuvRtOpenComponent(nullptr, "ORDERS", "A", &c, nullptr, 0), 0);
  testsupport::ScopedEnv refuse("LANGDOUBLE_REFUSE", "1");
  std::int32_t closesCaller = 0;
  EXPECT_EQ(VuvRtCloseComponent(c, nullptr, &closesCaller), 45);
  IApplication::current().dispatchEventsFromQueue();
  void* found = nullptr;
  EXPECT_EQ(VuvRtQueryComponentHandleFromName("ORDERS", "A", &found), 0);
}

TEST_F(RunTime, LogLinesCarryDateTimeAndText) {
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir_.path());
  EXPECT_EQ(VuvRtWriteToLog("first"), 0);
  EXPECT_EQ(VuvRtWriteToLog("second line"), 0);
  VuvRtTerminate();
  std::filesystem::current_path(cwd);
  const std::string log = testsupport::readFile(dir_.path() / "apprun_tests.log");
  EXPECT_TRUE(std::regex_match(log, std::regex(R"([^\n]+ \d\d:\d\d:\d\d first\n[^\n]+ \d\d:\d\d:\d\d second line\n)")))
      << log;
  ASSERT_EQ(VuvRtInitialize(), 0);
}

TEST_F(RunTime, LibraryFunctionIsCalledWithDataAndLength) {
  std::int32_t result = 0;
  unsigned char byte = 7;
  ASSERT_EQ(VuvRtExecuteLibraryFunction("ORDERS.DLL", "AddFirstByte", &byte, 3, &result), 0);
  EXPECT_EQ(result, 10);
  ASSERT_EQ(VuvRtExecuteLibraryFunction("orders", "AddFirstByte", nullptr, 0, &result), 0);
  EXPECT_EQ(result, 1000);
}

TEST_F(RunTime, PrintJobsWriteThePortExclusively) {
  const auto port = dir_.path() / "prn";
  testsupport::ScopedEnv prn("OSTRIN_PRN", port.string());
  void* job = nullptr;
  void* second = nullptr;
  ASSERT_EQ(VuvRtOpenPrintJob("job", &job), 0);
  EXPECT_EQ(VuvRtOpenPrintJob("other", &second), 4);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(VuvRtSendPrintData(job, "\x1b" "ABC", 4), 0);
  EXPECT_EQ(VuvRtSendPrintData(job, nullptr, 0), 0);
  int notAJob = 0;
  EXPECT_EQ(VuvRtSendPrintData(&notAJob, "x", 1), 8);
  EXPECT_EQ(VuvRtSendPrintData(&notAJob, "x", 0), 0);  // no bytes: 0 before the job is looked for
  EXPECT_EQ(VuvRtClosePrintJob(job), 0);
  EXPECT_EQ(VuvRtClosePrintJob(job), 8);
  ASSERT_EQ(VuvRtOpenPrintJob("again", &job), 0);
  EXPECT_EQ(VuvRtSendPrintData(job, "D", 1), 0);
  EXPECT_EQ(testsupport::readFile(port), "\x1b" "ABCD");
  EXPECT_EQ(VuvRtClosePrintJob(job), 0);
  {
    testsupport::ScopedEnv full("OSTRIN_PRN", "/dev/full");  // every write fails
    ASSERT_EQ(VuvRtOpenPrintJob("full", &job), 0);
    EXPECT_EQ(VuvRtSendPrintData(job, "x", 1), 4);
    EXPECT_EQ(VuvRtClosePrintJob(job), 0);
  }
  testsupport::ScopedEnv unwritable("OSTRIN_PRN", (dir_.path() / "no" / "prn").string());
  EXPECT_EQ(VuvRtOpenPrintJob("job", &second), 4);
}

namespace {

// An event of a part, as a part library routes it.
class PartEvent : public controlkit::DEvent {
public:
  PartEvent(const char* name, controlkit::PartObject* part) : name_(name), part_(part) {}
  const char* queryEventName() override { return name_; }
  controlkit::PartObject* queryPartObject() override { return part_; }
  controlkit::DControl* queryDControl() override { return part_->queryDControl(); }
  const char* queryObjectName() override { return ""; }
  const char* queryParentObjectName() override { return ""; }
  std::int32_t queryAttributeValue(const char*, const VUV_ATTR_TYPE&, void*) override { return 0; }
  VUV_ATTR_TYPE queryAttributeType(const char*) override { return VUV_NONE; }

private:
  const char* name_;
  controlkit::PartObject* part_;
};

}  // namespace

TEST_F(RunTime, PartsAreCreatedThroughTheirLibrary) {
  writeDuv("ORDERS",
           "ObjectDefinitionExecutable\nPartDefinitions\n"
           "KAPESFrameWindow x 1 0 2\nMAIN MAIN\n"
           "KAPESEntryField x 2 1 0\nNAME MAIN PRESS:CHECKNAME\n"
           "KAPESEntryField x 3 1 0\nCITY MAIN\n"
           "KAPESFrameWindow x 4 0 1\nLATER LATER IMMEDIATE=0\n"
           "KAPESEntryField x 5 4 0\nINSIDE LATER IMMEDIATE=0\n"
           "KAPESFrameWindow x 6 0 1\nBROKEN BROKEN IMMEDIATE=0\n"
           "KAPESThrowing x 7 6 0\nBOOM BROKEN\n"
           "KAPESFrameWindow x 8 0 1\nHALF HALF IMMEDIATE=0\n"
           "KAPESEntryField x 9 8 0\nSPOILT HALF BAD\n");
  void* c = nullptr;
  ASSERT_EQ(VuvRtOpenComponent(nullptr, "ORDERS", "A", &c, nullptr, 0), 0);
  void* name = nullptr;
  ASSERT_EQ(VuvRtQueryObjectHandleFromName(c, "main", "name", &name), 0);
  void* inside = nullptr;
  ASSERT_EQ(VuvRtQueryObjectHandleFromName(c, "LATER", "INSIDE", &inside), 0);
  std::int32_t limit = 3;
  EXPECT_EQ(VuvRtSetObjectAttributeValue(inside, "LIMIT", VUV_LONG, &limit), 9);  // not created yet
  struct Case {
    const char* window;
    const char* part;
    std::int32_t rc;
  };
  // A window whose part threw is destroyed again; one whose part's record
  // is bad stays made.
  const Case cases[] = {
      {"MAIN", "MAIN", 21},     {"LATER", "LATER", 0}, {"LATER", "LATER", 21}, {"BROKEN", "BROKEN", 4},
      {"BROKEN", "BROKEN", 4},  {"HALF", "HALF", 47},  {"HALF", "HALF", 21},   {"MAIN", "NOSUCH", 29},
  };
  for (const auto& k : cases) {
    void* h = nullptr;
    EXPECT_EQ(VuvRtOpenObject(c, k.window, k.part, &h), k.rc) << k.window << "." << k.part;
    EXPECT_EQ(h != nullptr, k.rc == 0) << k.window << "." << k.part;
  }
  EXPECT_EQ(VuvRtSetObjectAttributeValue(inside, "LIMIT", VUV_LONG, &limit), 0);

  // Attributes go to the live part, its refusals come back unchanged.
  EXPECT_EQ(VuvRtSetObjectAttributeValue(name, "TEXT", VUV_STRING, "Smith"), 0);
  const char* text = nullptr;
  EXPECT_EQ(VuvRtQueryObjectAttributeValue(name, "TEXT", VUV_STRING, &text), 0);
  EXPECT_STREQ(text, "Smith");
  std::uint32_t count = 0;
  EXPECT_EQ(VuvRtQueryObjectAttributeValue(name, "COUNT", VUV_ULONG, &count), 0);
  EXPECT_EQ(count, 7u);
  EXPECT_EQ(VuvRtSetObjectAttributeValue(name, "COUNT", VUV_ULONG, &count), 38);
  limit = 11;
  EXPECT_EQ(VuvRtSetObjectAttributeValue(name, "LIMIT", VUV_LONG, &limit), 39);
  EXPECT_EQ(VuvRtIsObjectAttributeValueValid(name, "LIMIT", VUV_LONG, &limit), 39);
  EXPECT_EQ(VuvRtSetObjectAttributeValue(name, "LIMIT", VUV_ULONG, &limit), 28);
  EXPECT_EQ(VuvRtSetObjectAttributeValue(name, "NOSUCH", VUV_LONG, &limit), 2);
  VUV_ATTR_TYPE type = VUV_NONE;
  EXPECT_EQ(VuvRtQueryObjectAttributeType(name, "TEXT", &type), 0);
  EXPECT_EQ(type, VUV_STRING);

  // An event linked to a subroutine runs it; others run nothing.
  controlkit::PartObject* part = static_cast<apprun::PartObject*>(static_cast<apprun::RtObject*>(name));
  auto* component = static_cast<apprun::Component*>(c);
  PartEvent press("PRESS", part);
  PartEvent change("CHANGE", part);
  component->processEvent(press);
  component->processEvent(change);
  EXPECT_NE(calls().find("initialized 0\naction 1\n"), std::string::npos) << calls();
  EXPECT_EQ(calls().find("action 1\naction"), std::string::npos) << calls();

  // A closed window goes with its parts, later, and can be opened again.
  void* later = nullptr;
  ASSERT_EQ(VuvRtQueryObjectHandleFromName(c, "LATER", "LATER", &later), 0);
  std::int32_t five = 5;
  EXPECT_EQ(VuvRtCloseObject(later), 0);
  EXPECT_EQ(VuvRtSetObjectAttributeValue(inside, "LIMIT", VUV_LONG, &five), 0);  // not yet
  IApplication::current().dispatchEventsFromQueue();
  EXPECT_EQ(VuvRtSetObjectAttributeValue(inside, "LIMIT", VUV_LONG, &five), 9);
  EXPECT_EQ(VuvRtCloseObject(later), 9);
  void* again = nullptr;
  EXPECT_EQ(VuvRtOpenObject(c, "LATER", "LATER", &again), 0);
  EXPECT_EQ(again, later);
}

namespace {

// What the language double's action subroutines run, while set.
std::function<std::int32_t(apprun::PartObject*)> actionRuns;

std::int32_t runAction(std::int32_t, void* part, void*) {
  return actionRuns ? actionRuns(static_cast<apprun::PartObject*>(part)) : 0;
}

// The test's code as the component's action subroutines, while it lives.
class ActionSubroutines {
public:
  using Setter = void (*)(decltype(&runAction));
  explicit ActionSubroutines(std::function<std::int32_t(apprun::PartObject*)> run)
      : library_((std::filesystem::read_symlink("/proc/self/exe").parent_path() / "liborders.so").string()),
        set_(reinterpret_cast<Setter>(library_.proc("LangDoubleSetAction"))) {
    actionRuns = std::move(run);
    set_(&runAction);
  }
  ~ActionSubroutines() {
    set_(nullptr);
    actionRuns = nullptr;
  }
  ActionSubroutines(const ActionSubroutines&) = delete;
  ActionSubroutines& operator=(const ActionSubroutines&) = delete;

private:
  plat::Library library_;
  Setter set_;
};

apprun::PartObject* partOf(void* handle) {
  return static_cast<apprun::PartObject*>(static_cast<apprun::RtObject*>(handle));
}

}  // namespace

// The part tree of a component: children by 1-based index, parts by id,
// windows associated with the component's help and given its resources.
TEST_F(RunTime, PartTreeFindsItsPartsAndServesItsWindows) {
  writeDuv("ORDERS",
           "ObjectDefinitionExecutable\nPartDefinitions\n"
           "KAPESShown x 1 0 2\nMAIN MAIN\n"
           "KAPESEntryField x 2 1 0\nNAME MAIN\n"
           "KAPESEntryField x 3 1 0\nCITY MAIN\n"
           "KAPESShown x 4 0 1\nLATER LATER IMMEDIATE=0\n"
           "KAPESEntryField x 5 4 0\nINSIDE LATER\n");
  std::ofstream(dir_.path() / "ORDERS.HLP", std::ios::binary) << ".panel 1 Orders\n<p>The orders.</p>\n";
  void* c = nullptr;
  ASSERT_EQ(VuvRtOpenComponent(nullptr, "ORDERS", "A", &c, nullptr, 0), 0);
  auto* component = static_cast<apprun::Component*>(c);
  apprun::PartObject* root = component->partTree();
  ASSERT_NE(root, nullptr);
  apprun::PartObject* main = root->childAt(1);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(root->childCount(), 2u);
  EXPECT_EQ(main->childCount(), 2u);
  EXPECT_EQ(main->childAt(2)->partName(), "CITY");
  for (unsigned outside : {0u, 3u}) EXPECT_EQ(main->childAt(outside), nullptr) << outside;
  struct Case {
    std::uint32_t id;
    const char* part;
  };
  for (const Case& k : {Case{0, "ROOT"}, Case{1, "MAIN"}, Case{3, "CITY"}, Case{5, "INSIDE"}, Case{9, nullptr}}) {
    apprun::PartObject* found = root->findById(k.id);
    EXPECT_EQ(found ? found->partName() : std::string("none"), k.part ? k.part : "none") << k.id;
  }

  // Each window made becomes the help window's associated window; the
  // window made last holds it. Its resources come from the component's library.
  ASSERT_NE(component->helpWindow(), nullptr);
  IWindow* mainWindow = main->queryDControl()->window();
  EXPECT_NE(IHTMLHelpWindow::helpWindow(mainWindow), nullptr);
  EXPECT_EQ(std::string(IApplication::current().userResourceLibrary().fileName()), "ORDERS");
  void* later = nullptr;
  ASSERT_EQ(VuvRtOpenObject(c, "LATER", "LATER", &later), 0);
  EXPECT_NE(IHTMLHelpWindow::helpWindow(partOf(later)->queryDControl()->window()), nullptr);
  EXPECT_EQ(IHTMLHelpWindow::helpWindow(mainWindow), nullptr);
  IApplication::current().setUserResourceLibrary(nullptr);
}

// Restoring a tree: every part's record is read; a refused record answers
// 47 and stops the walk, but its persistent part stays, so the next
// create goes on to the live part. A created part's subtree is left alone.
TEST_F(RunTime, PersistentPartsAreRestoredAndARefusedOneStays) {
  apprun::PartFactory* factory = apprun::context()->factory.get();
  auto definition = [](const char* type, std::uint32_t id, std::uint32_t parent, const char* record) {
    apprun::PartDefinition d;
    d.className = type;
    d.id = id;
    d.parentId = parent;
    d.record = record;
    std::istringstream words(record);
    words >> d.name >> d.windowName;
    return d;
  };
  apprun::PartObject root(nullptr);
  apprun::PartObject* main = root.addChild(std::make_unique<apprun::PartObject>(
      definition("KAPESFrameWindow", 1, 0, "MAIN MAIN"), &root, factory, nullptr));
  apprun::PartObject* name = main->addChild(std::make_unique<apprun::PartObject>(
      definition("KAPESEntryField", 2, 1, "NAME MAIN BAD"), main, factory, nullptr));
  apprun::PartObject* city = main->addChild(std::make_unique<apprun::PartObject>(
      definition("KAPESEntryField", 3, 1, "CITY MAIN"), main, factory, nullptr));
  EXPECT_EQ(root.createPersistentParts(), 47);
  EXPECT_NE(main->persistentPart(), nullptr);
  EXPECT_NE(name->persistentPart(), nullptr);
  EXPECT_EQ(city->persistentPart(), nullptr);  // after the refused one
  EXPECT_EQ(root.create(nullptr, false), 0);
  EXPECT_TRUE(name->isLive());
  EXPECT_TRUE(city->isLive());
  EXPECT_EQ(root.createPersistentParts(), 0);
  EXPECT_EQ(root.create(nullptr, false), 21);
}

// An opened part saved visible is shown once its "CREATE" has run, a part
// inside a window as a window is; one saved hidden, or of a type without
// "VISIBLE", is not.
TEST_F(RunTime, AnOpenedPartSavedVisibleShowsAfterItsCreate) {
  writeDuv("ORDERS",
           "ObjectDefinitionExecutable\nPartDefinitions\n"
           "KAPESFrameWindow x 1 0 3\nMAIN MAIN\n"
           "KAPESShown x 2 1 0\nSHOWN MAIN VISIBLE=1\n"
           "KAPESShown x 3 1 0\nUNSEEN MAIN VISIBLE=0\n"
           "KAPESShown x 4 1 0\nPLAIN MAIN\n"
           "KAPESShown x 5 0 0\nPOPUP POPUP IMMEDIATE=0 VISIBLE=1 CREATE:HIDE\n");
  // The window's "CREATE" subroutine hides it.
  ActionSubroutines hide([](apprun::PartObject* part) {
    part->queryDControl()->window()->hide();
    return 0;
  });
  void* c = nullptr;
  ASSERT_EQ(VuvRtOpenComponent(nullptr, "ORDERS", "A", &c, nullptr, 0), 0);
  auto shownWhenOpened = [c](const char* window, const char* name) {
    void* part = nullptr;
    EXPECT_EQ(VuvRtQueryObjectHandleFromName(c, window, name, &part), 0) << name;
    if (partOf(part)->isLive()) {
      EXPECT_EQ(VuvRtCloseObject(part), 0) << name;
      IApplication::current().dispatchEventsFromQueue();
    }
    void* opened = nullptr;
    EXPECT_EQ(VuvRtOpenObject(c, window, name, &opened), 0) << name;
    controlkit::DControl* live = opened ? partOf(opened)->queryDControl() : nullptr;
    return live && live->window() && live->window()->isVisible();
  };
  EXPECT_TRUE(shownWhenOpened("MAIN", "SHOWN"));
  EXPECT_FALSE(shownWhenOpened("MAIN", "UNSEEN"));
  EXPECT_FALSE(shownWhenOpened("MAIN", "PLAIN"));
  EXPECT_TRUE(shownWhenOpened("POPUP", "POPUP"));
}

// What a part library asks of its component for other parts: a part's
// later destruction by its dynamic part, and a part of a window brought
// before the user by the window's name and the part's id.
TEST_F(RunTime, APartLibraryDestroysAndActivatesPartsThroughItsComponent) {
  writeDuv("ORDERS",
           "ObjectDefinitionExecutable\nPartDefinitions\n"
           "KAPESShown x 1 0 1\nMAIN MAIN\n"
           "KAPESShown x 2 1 0\nNAME MAIN\n"
           "KAPESShown x 3 0 1\nLATER LATER\n"
           "KAPESShown x 4 3 0\nINSIDE LATER\n"
           "KAPESShown x 5 0 0\nSHUT SHUT IMMEDIATE=0\n");
  void* c = nullptr;
  ASSERT_EQ(VuvRtOpenComponent(nullptr, "ORDERS", "A", &c, nullptr, 0), 0);
  auto* component = static_cast<apprun::Component*>(c);
  partrun::ComponentObject& library = *component;
  auto part = [c](const char* window, const char* name) {
    void* handle = nullptr;
    EXPECT_EQ(VuvRtQueryObjectHandleFromName(c, window, name, &handle), 0) << name;
    return partOf(handle);
  };
  auto shown = [](apprun::PartObject* p) { return p->isLive() && p->queryDControl()->window()->isVisible(); };

  // Each miss leaves every window as it was: no window part of that name,
  // an id outside that window, a part with no live side.
  struct Miss {
    const char* window;
    std::uint32_t id;
  };
  for (const Miss& m : {Miss{"NAME", 2}, Miss{"main", 2}, Miss{"MAIN", 4}, Miss{"MAIN", 9}, Miss{"SHUT", 5}}) {
    library.activatePart(IString(m.window), m.id);
    EXPECT_FALSE(shown(part("MAIN", "NAME"))) << m.window << " " << m.id;
    EXPECT_FALSE(shown(part("LATER", "INSIDE"))) << m.window << " " << m.id;
  }
  library.activatePart(IString("MAIN"), 2);
  EXPECT_TRUE(shown(part("MAIN", "NAME")));
  // The focus waits in its window for the window to be the active one.
  QWidget* name = part("MAIN", "NAME")->queryDControl()->window()->impl().widget;
  EXPECT_EQ(name->window()->focusWidget(), name);
  EXPECT_FALSE(shown(part("LATER", "INSIDE")));
  library.activatePart(IString("LATER"), 4);
  EXPECT_TRUE(shown(part("LATER", "INSIDE")));

  // A destruction asked for goes later, from the loop; a dynamic part the
  // component does not hold, or none, is refused.
  apprun::PartObject* later = part("LATER", "LATER");
  controlkit::DControl* live = later->queryDControl();
  EXPECT_EQ(library.destroyPart(live), 1);
  EXPECT_TRUE(later->isLive());
  IApplication::current().dispatchEventsFromQueue();
  EXPECT_FALSE(later->isLive());
  EXPECT_FALSE(part("LATER", "INSIDE")->isLive());
  EXPECT_EQ(library.destroyPart(live), 0);
  EXPECT_EQ(library.destroyPart(nullptr), 0);
  EXPECT_TRUE(part("MAIN", "NAME")->isLive());
}

// A part closed during a routing waits for its end; one closed while the
// subroutine's box with title shows waits for the box, apart from the
// first: both go, neither before the routing ends.
TEST_F(RunTime, APartClosedWhileTheBoxWithTitleShowsGoesAfterTheBox) {
  writeDuv("ORDERS",
           "ObjectDefinitionExecutable\nPartDefinitions\n"
           "KAPESFrameWindow x 1 0 3\nMAIN MAIN\n"
           "KAPESEntryField x 2 1 0\nFIRST MAIN\n"
           "KAPESEntryField x 3 1 0\nSECOND MAIN\n"
           "KAPESEntryField x 4 1 0\nGO MAIN PRESS:RUN\n");
  void* c = nullptr;
  ASSERT_EQ(VuvRtOpenComponent(nullptr, "ORDERS", "A", &c, nullptr, 0), 0);
  auto handle = [c](const char* name) {
    void* part = nullptr;
    EXPECT_EQ(VuvRtQueryObjectHandleFromName(c, "MAIN", name, &part), 0) << name;
    return part;
  };
  void* first = handle("FIRST");
  void* second = handle("SECOND");
  void* component = handle("*COMPONENT");
  // The box runs the loop until it is answered: SECOND's request is
  // handled while it shows. (An end of the loop left by an earlier close
  // would end the box at once.)
  clearExitRequest();
  setMessageBoxAnswer([](const IMessageBoxRequest&) { return IMessageBox::ok; });
  ActionSubroutines run([&](apprun::PartObject*) {
    EXPECT_EQ(VuvRtCloseObject(first), 0);
    std::uint32_t one = 1;
    EXPECT_EQ(VuvRtSetObjectAttributeValue(component, "DOEVENTS", VUV_ULONG, &one), 0);
    EXPECT_EQ(VuvRtCloseObject(second), 0);
    std::uint32_t answer = 0;
    EXPECT_EQ(VuvRtProcessMessageBoxWithTitle(c, 0, "Closing", 0, 1, &answer, 0, nullptr, "Parts"), 0);
    EXPECT_EQ(answer, 1u);
    // The loop ran in DOEVENTS and in the box; neither part went.
    EXPECT_TRUE(partOf(first)->isLive());
    EXPECT_TRUE(partOf(second)->isLive());
    return 0;
  });
  PartEvent press("PRESS", partOf(handle("GO")));
  static_cast<apprun::Component*>(c)->processEvent(press);
  IApplication::current().dispatchEventsFromQueue();
  EXPECT_FALSE(partOf(first)->isLive());
  EXPECT_FALSE(partOf(second)->isLive());
  setMessageBoxAnswer({});
}

// Below level 300 the listed parts' unnumbered links get the place of their
// subroutine's name among the distinct names; a listed ID naming no part
// fails the open.
TEST_F(RunTime, ActionLinksOfOldDefinitionsAreNumberedByName) {
  const std::string parts =
      "PartDefinitions\n"
      "KAPESFrameWindow x 1 0 2\nMAIN MAIN\n"
      "KAPESEntryField x 2 1 0\nNAME MAIN PRESS:ZETA? CHANGE:ALPHA?\n"
      "KAPESEntryField x 3 1 0\nCITY MAIN PRESS:ZETA? CHANGE:KEPT\n";
  struct Case {
    const char* header;
    std::int32_t openRc;
    const char* calls;  // the numbers NAME PRESS, NAME CHANGE, CITY PRESS, CITY CHANGE run
  };
  const Case cases[] = {
      {"ActionLinkParts 2 2 3\n", 0, "action 2\naction 1\naction 2\naction 2\n"},
      {"VersionNumber 300 0 0\nActionLinkParts 2 2 3\n", 0, "action -1\naction -1\naction -1\naction 2\n"},
      {"ActionLinkParts 1 3\n", 0, "action -1\naction -1\naction 1\naction 2\n"},
      {"ActionLinkParts 2 2 9\n", 35, ""},
  };
  for (const auto& k : cases) {
    writeDuv("ORDERS", std::string("ObjectDefinitionExecutable\n") + k.header + parts);
    std::filesystem::remove(log_);
    void* c = nullptr;
    ASSERT_EQ(VuvRtOpenComponent(nullptr, "ORDERS", "A", &c, nullptr, 0), k.openRc) << k.header;
    if (k.openRc) continue;
    auto* component = static_cast<apprun::Component*>(c);
    std::filesystem::remove(log_);
    for (const char* partName : {"NAME", "CITY"}) {
      void* h = nullptr;
      ASSERT_EQ(VuvRtQueryObjectHandleFromName(c, "MAIN", partName, &h), 0);
      controlkit::PartObject* part = static_cast<apprun::PartObject*>(static_cast<apprun::RtObject*>(h));
      PartEvent press("PRESS", part);
      PartEvent change("CHANGE", part);
      component->processEvent(press);
      component->processEvent(change);
    }
    EXPECT_EQ(calls(), k.calls) << k.header;
    std::int32_t closes = 0;
    ASSERT_EQ(VuvRtCloseComponent(c, nullptr, &closes), 0);
    IApplication::current().dispatchEventsFromQueue();
  }
}

// The component part's own attributes: the parent part whose children
// PARTCOUNT and PARTLIST describe, the dialog kind and the last dialog's
// button, the clipboard, the screen and the workstation; names of the
// table it serves nothing for answer 2.
TEST_F(RunTime, TheComponentPartAnswersItsParentDialogsAndWorkstation) {
  writeDuv("ORDERS",
           "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
           "KAPESFrameWindow x 1 0 2 2 3\nMAIN MAIN\nKAPESEntryField x 2 1 0\nOK MAIN\n"
           "KAPESEntryField x 3 1 0\nCANCELBUTTONX MAIN\n");
  void* c = nullptr;
  ASSERT_EQ(VuvRtOpenComponent(nullptr, "ORDERS", "A", &c, nullptr, 0), 0);
  void* part = nullptr;
  ASSERT_EQ(VuvRtQueryObjectHandleFromName(c, nullptr, "*COMPONENT", &part), 0);
  auto number = [part](const char* name, std::int32_t expectedCode = 0) {
    std::uint32_t value = 777;
    EXPECT_EQ(VuvRtQueryObjectAttributeValue(part, name, VUV_ULONG, &value), expectedCode) << name;
    return value;
  };
  auto text = [part](const char* name, std::int32_t expectedCode = 0) {
    const char* value = nullptr;
    EXPECT_EQ(VuvRtQueryObjectAttributeValue(part, name, VUV_STRING, &value), expectedCode) << name;
    return std::string(value ? value : "(none)");
  };
  auto set = [part](const char* name, const char* value) {
    return VuvRtSetObjectAttributeValue(part, name, VUV_STRING, value);
  };
  // No parent part yet.
  number("PARTCOUNT", 9);
  text("PARTLIST", 9);
  text("PARENT", 9);
  EXPECT_EQ(set("PARENT", "main|main"), 0);
  EXPECT_EQ(text("PARENT"), "MAIN|MAIN");
  EXPECT_EQ(number("PARTCOUNT"), 2u);
  EXPECT_EQ(text("PARTLIST"), "OK        CANCELBUTT");
  EXPECT_EQ(set("PARENT", " MAIN  MAIN "), 0);
  EXPECT_EQ(text("PARENT"), "MAIN|MAIN");
  EXPECT_EQ(set("PARENT", "*component"), 0);
  EXPECT_EQ(number("PARTCOUNT"), 1u);  // the frame under the tree's root
  EXPECT_EQ(set("PARENT", "MAIN"), 9);  // one word: unchanged
  EXPECT_EQ(number("PARTCOUNT"), 1u);
  EXPECT_EQ(set("PARENT", "MAIN NOSUCH"), 9);
  number("PARTCOUNT", 9);

  EXPECT_EQ(number("BUTTON"), 0u);  // no dialog yet
  std::uint32_t kind = 1;
  ASSERT_EQ(VuvRtSetObjectAttributeValue(part, "DIALOG", VUV_ULONG, &kind), 0);
  EXPECT_EQ(number("DIALOG"), 1u);
  // A set takes any value of its type: the range is the value check's alone.
  kind = 5;
  EXPECT_EQ(VuvRtIsObjectAttributeValueValid(part, "DIALOG", VUV_ULONG, &kind), 39);
  ASSERT_EQ(VuvRtSetObjectAttributeValue(part, "DIALOG", VUV_ULONG, &kind), 0);
  EXPECT_EQ(number("DIALOG"), 2u);
  kind = 1;
  ASSERT_EQ(VuvRtSetObjectAttributeValue(part, "DIALOG", VUV_ULONG, &kind), 0);
  EXPECT_EQ(number("DIALOG"), 1u);
  std::uint32_t zero = 0;
  EXPECT_EQ(VuvRtIsObjectAttributeValueValid(part, "MSGID", VUV_ULONG, &zero), 39);
  EXPECT_EQ(VuvRtSetObjectAttributeValue(part, "MSGID", VUV_ULONG, &zero), 0);
  kind = 7;
  EXPECT_EQ(VuvRtIsObjectAttributeValueValid(part, "SHOWMSGID", VUV_ULONG, &kind), 39);
  EXPECT_EQ(VuvRtSetObjectAttributeValue(part, "SHOWMSGID", VUV_ULONG, &kind), 0);
  // A name read that is only set, or set that is only read, is not served: 2.
  number("ALARM", 2);
  number("MSGID", 2);
  text("PLUGCMD", 2);
  EXPECT_EQ(set("NAME", "OTHER"), 2);
  EXPECT_EQ(VuvRtSetObjectAttributeValue(part, "ACTIVE", VUV_ULONG, &zero), 2);
  // The system's own answer, which applications test for.
  EXPECT_EQ(text("OS"), "WINDOWS");
  EXPECT_EQ(text("PLATFORM"), "WINDOWS");
  // The current folder, in at most 260 characters: a longer name is not read.
  EXPECT_EQ(text("CURRENTDIR"), std::filesystem::current_path().string());
  {
    const auto before = std::filesystem::current_path();
    auto deep = dir_.path();
    while (deep.string().size() <= 260) deep /= std::string(40, 'd');
    std::filesystem::create_directories(deep);
    std::filesystem::current_path(deep);
    text("CURRENTDIR", 98);
    std::filesystem::current_path(before);
  }

  EXPECT_EQ(set("CLIPBOARD", "copied"), 0);
  EXPECT_EQ(text("CLIPBOARD"), "copied");
  EXPECT_EQ(set("CLIPBOARD", ""), 0);  // keeps what the clipboard holds
  EXPECT_EQ(text("CLIPBOARD"), "copied");
  EXPECT_EQ(set("DLGOWNER", "MAIN MAIN"), 0);
  EXPECT_EQ(text("DLGOWNER"), "MAIN MAIN");
  EXPECT_GT(number("DSPWIDTH"), 0u);
  EXPECT_GT(number("DSPHEIGHT"), 0u);
  EXPECT_FALSE(text("WRKSTNNAME").empty());
  EXPECT_EQ(text("FILENAME"), "");
  text("SHDATA", 2);
  EXPECT_EQ(set("SHDATA", "x"), 2);
  std::int32_t closes = 0;
  ASSERT_EQ(VuvRtCloseComponent(c, nullptr, &closes), 0);
  IApplication::current().dispatchEventsFromQueue();
}

// ACTIVE reads the instance counter the application handed over (1 when
// more than one instance runs), SWITCHTO writes its window-handle cell.
TEST_F(RunTime, ActiveAndSwitchToGoThroughTheApplicationsCells) {
  void* c = nullptr;
  ASSERT_EQ(VuvRtOpenComponent(nullptr, "ORDERS", "A", &c, nullptr, 0), 0);
  void* part = nullptr;
  ASSERT_EQ(VuvRtQueryObjectHandleFromName(c, nullptr, "*COMPONENT", &part), 0);
  auto active = [part] {
    std::uint32_t value = 9;
    EXPECT_EQ(VuvRtQueryObjectAttributeValue(part, "ACTIVE", VUV_ULONG, &value), 0);
    return value;
  };
  EXPECT_EQ(active(), 0u);  // no counter handed over
  unsigned int counter = 1;
  InstanceMonitor::setInstCounterAddress(&counter);
  EXPECT_EQ(active(), 0u);
  counter = 2;
  EXPECT_EQ(active(), 1u);
  std::uint32_t handle = 77;
  EXPECT_EQ(VuvRtSetObjectAttributeValue(part, "SWITCHTO", VUV_ULONG, &handle), 0);  // no cell: nothing
  unsigned long cell = 0;
  InstanceMonitor::setInstHandleAddress(&cell);
  EXPECT_EQ(VuvRtSetObjectAttributeValue(part, "SWITCHTO", VUV_ULONG, &handle), 0);
  EXPECT_EQ(cell, 77u);
  std::uint32_t zero = 0;
  EXPECT_EQ(VuvRtIsObjectAttributeValueValid(part, "SWITCHTO", VUV_ULONG, &zero), 39);
  EXPECT_EQ(VuvRtSetObjectAttributeValue(part, "SWITCHTO", VUV_ULONG, &zero), 0);  // a set takes any value
  EXPECT_EQ(cell, 0u);
  InstanceMonitor::setInstCounterAddress(nullptr);
  InstanceMonitor::setInstHandleAddress(nullptr);
  EXPECT_EQ(active(), 0u);
  std::int32_t closes = 0;
  ASSERT_EQ(VuvRtCloseComponent(c, nullptr, &closes), 0);
  IApplication::current().dispatchEventsFromQueue();
}

// An end of the application asked for while DOEVENTS dispatches the waiting
// messages is asked for again: the loop run afterwards ends on it at once.
TEST_F(RunTime, DoEventsKeepsAnEndItDispatched) {
  void* c = nullptr;
  ASSERT_EQ(VuvRtOpenComponent(nullptr, "ORDERS", "A", &c, nullptr, 0), 0);
  void* part = nullptr;
  ASSERT_EQ(VuvRtQueryObjectHandleFromName(c, nullptr, "*COMPONENT", &part), 0);
  std::int32_t closesCaller = 0;
  ASSERT_EQ(VuvRtCloseComponent(c, nullptr, &closesCaller), 0);  // the last component: its deletion ends the loop
  std::uint32_t one = 1;
  EXPECT_EQ(VuvRtSetObjectAttributeValue(part, "DOEVENTS", VUV_ULONG, &one), 0);
  // Without the end asked for again the loop would run on until the guard.
  bool guardFired = false;
  ITimer guard(
      [&guardFired] {
        guardFired = true;
        IApplication::current().exit(7);
      },
      5000);
  IApplication::current().run();
  guard.stop();
  EXPECT_FALSE(guardFired);
}

// A "DESTROY" subroutine run while the run time ends finds no component:
// the look-ups, the open, the close and the message boxes answer as for a
// component that is not there.
TEST_F(RunTime, ADestroySubroutineRunWhileTheRunTimeEndsFindsNoComponent) {
  writeDuv("ORDERS",
           "ObjectDefinitionExecutable\nPartDefinitions\n"
           "KAPESFrameWindow x 1 0 1\nMAIN MAIN\n"
           "KAPESEntryField x 2 1 0\nNAME MAIN DESTROY:GONE\n");
  void* c = nullptr;
  ASSERT_EQ(VuvRtOpenComponent(nullptr, "ORDERS", "A", &c, nullptr, 0), 0);
  setMessageBoxAnswer([](const IMessageBoxRequest&) { return IMessageBox::ok; });
  std::vector<std::int32_t> answers;
  ActionSubroutines run([&](apprun::PartObject*) {
    void* found = nullptr;
    answers.push_back(VuvRtQueryComponentHandleFromName("ORDERS", "A", &found));
    void* opened = nullptr;
    answers.push_back(VuvRtOpenComponent(c, "ORDERS", "B", &opened, nullptr, 0));
    answers.push_back(VuvRtOpenComponent(nullptr, "ORDERS", "B", &opened, nullptr, 0));
    std::int32_t closes = 0;
    answers.push_back(VuvRtCloseComponent(c, nullptr, &closes));
    std::uint32_t answer = 0;
    answers.push_back(VuvRtProcessMessageBox(c, 0, "Gone", 0, 1, &answer, 0, nullptr));
    answers.push_back(VuvRtProcessSystemMessageBox("ORDERS", 1, 0, 1, &answer, 0, nullptr));
    const std::uint32_t ids[] = {1};
    std::int32_t chosen = 0;
    answers.push_back(VuvRtProcessSystemSelectionBox("ORDERS", 1, 1, c, 1, ids, &chosen, 0, nullptr));
    return 0;
  });
  VuvRtTerminate();
  setMessageBoxAnswer({});
  ASSERT_EQ(answers.size(), 7u) << calls();
  EXPECT_EQ(answers[0], VUVRT_RC_COMPONENT_NOT_FOUND);
  for (std::size_t i = 1; i < answers.size(); ++i) EXPECT_EQ(answers[i], VUVRT_RC_BAD_COMPONENT) << i;
}
