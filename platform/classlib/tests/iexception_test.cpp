#include "platform/classlib/iexception.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

namespace {

void throwsHere() { ITHROW(IInvalidParameter("bad value", 187, IException::recoverable)); }

void rethrowsHere() {
  try {
    throwsHere();
  } catch (IException& e) {
    e.addText("while checking");
    IRETHROW(e);
  }
}

std::vector<std::string> tracedNames;
void traceName(const IException& e) { tracedNames.push_back(e.name()); }

}  // namespace

TEST(IExceptionTest, TextsStackWithTheNewestOnTop) {
  IException e("first", 12);
  EXPECT_EQ(e.textCount(), 1u);
  e.addText("second");
  e.appendText(" more");
  EXPECT_EQ(e.textCount(), 2u);
  EXPECT_STREQ(e.text(), "second more");
  EXPECT_STREQ(e.text(1), "first");
  EXPECT_STREQ(e.text(2), "");
  EXPECT_STREQ(e.what(), "second more");
  e.setText("replaced");
  EXPECT_STREQ(e.text(0), "replaced");
  EXPECT_EQ(e.textCount(), 2u);
  EXPECT_EQ(e.errorId(), 12u);
  EXPECT_FALSE(e.isRecoverable());
  EXPECT_STREQ(e.errorCodeGroup(), IException::baseLibrary);
}

TEST(IExceptionTest, ThrowAndRethrowRecordTheirLocationsInOrder) {
  try {
    rethrowsHere();
    FAIL() << "nothing thrown";
  } catch (const IInvalidParameter& e) {
    EXPECT_EQ(e.errorId(), 187u);
    EXPECT_TRUE(e.isRecoverable());
    ASSERT_EQ(e.locationCount(), 2u);
    EXPECT_NE(std::string(e.locationAtIndex(0)->functionName()).find("throwsHere"), std::string::npos);
    EXPECT_NE(std::string(e.locationAtIndex(1)->functionName()).find("rethrowsHere"), std::string::npos);
    EXPECT_NE(std::string(e.locationAtIndex(0)->fileName()).find("iexception_test.cpp"), std::string::npos);
    EXPECT_GT(e.locationAtIndex(1)->lineNumber(), e.locationAtIndex(0)->lineNumber());
    EXPECT_EQ(e.locationAtIndex(2), nullptr);
    EXPECT_STREQ(e.text(), "while checking");  // the rethrown object is the caught one
  }
}

TEST(IExceptionTest, SubclassesAreCaughtAsTheirBasesAndNameThemselves) {
  struct Case {
    std::function<void()> raise;
    const char* name;
  };
  const Case cases[] = {
      {[] { ITHROW(IAccessError("a")); }, "IAccessError"},
      {[] { ITHROW(IInvalidRequest("a")); }, "IInvalidRequest"},
      {[] { ITHROW(IOutOfMemory("24021", 24021)); }, "IOutOfMemory"},
      {[] { ITHROW(IOutOfSystemResource("CreatePipe failed", 1, IException::recoverable)); }, "IOutOfSystemResource"},
      {[] { IASSERTPARM(1 == 2); }, "IInvalidParameter"},
      {[] { IASSERTSTATE(false); }, "IInvalidRequest"},
      {[] { IASSERT(0 > 1); }, "IAssertionFailure"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.raise();
      ADD_FAILURE() << "nothing thrown";
    } catch (const std::exception& e) {
      const auto* ie = dynamic_cast<const IException*>(&e);
      ASSERT_NE(ie, nullptr);
      EXPECT_STREQ(ie->name(), c.name);
      EXPECT_EQ(ie->locationCount(), 1u);
    }
  }
  try {
    ITHROW(IOutOfMemory("x"));
  } catch (const IResourceExhausted& e) {
    EXPECT_STREQ(e.name(), "IOutOfMemory");
  }
  try {
    IASSERTPARM(2 + 2 == 5);
  } catch (const IException& e) {
    EXPECT_NE(std::string(e.text()).find("2 + 2 == 5"), std::string::npos);
  }
}

TEST(IExceptionTest, SystemErrorCarriesTheErrorNumberAndText) {
  errno = ENOENT;
  try {
    ITHROWSYSTEMERROR("open");
    FAIL();
  } catch (const IAccessError& e) {
    EXPECT_EQ(e.errorId(), static_cast<unsigned long>(ENOENT));
    EXPECT_EQ(std::string(e.text()), std::string("open: ") + std::strerror(ENOENT));
    EXPECT_STREQ(e.errorCodeGroup(), IException::operatingSystem);
  }
}

TEST(IExceptionTest, EachThrowIsHandedToTheTraceFunction) {
  tracedNames.clear();
  IException::setTraceFunction(traceName);
  try {
    rethrowsHere();
  } catch (const IException&) {
  }
  IException::setTraceFunction(nullptr);
  EXPECT_EQ(tracedNames, (std::vector<std::string>{"IInvalidParameter", "IInvalidParameter"}));
}
