// The request thread bodies: the request runs on a thread of its own, and
// its code lands in the result field that the creator named, later.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "comm/hostquery/threadfns.h"
#include "platform/testsupport/testsupport.h"

namespace {

constexpr int kNotYet = -12345;

// Waits (bounded) until the field changes from kNotYet.
int settled(const volatile int& field) {
  for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
       field == kNotYet && std::chrono::steady_clock::now() < deadline;)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return field;
}

TEST(RequestThreads, EachOperationStoresItsRequestsCodeInItsOwnResultField) {
  testsupport::UserDirs dirs("hqthreads");
  // Two request objects reading: each code lands in the field of the object
  // that started the read, and nowhere else.
  void* handle = nullptr;
  int openResult = kNotYet, firstRead = kNotYet, secondRead = kNotYet;
  uint16_t length = 0;
  char buffer[100];
  startRequestThread(new DIRUOpenFn("NOSUCH", kQreOpenMember, 0, "LIB/FILE(MBR)", &handle, &openResult));
  EXPECT_EQ(settled(openResult), QreOpen("NOSUCH", kQreOpenMember, 0, "LIB/FILE(MBR)", &handle));
  EXPECT_NE(openResult, 0);

  startRequestThread(new DIRUReadFn(nullptr, buffer, sizeof buffer, &length, &firstRead));
  EXPECT_EQ(settled(firstRead), QreRead(nullptr, buffer, sizeof buffer, &length));
  EXPECT_EQ(secondRead, kNotYet);
  startRequestThread(new DIRUReadFn(nullptr, buffer, sizeof buffer, &length, &secondRead));
  EXPECT_EQ(settled(secondRead), firstRead);

  int executeResult = kNotYet;
  startRequestThread(new DIRUExecuteFn("NOSUCH", "DSPLIB QGPL", 0, 0, nullptr, nullptr, nullptr, &executeResult));
  EXPECT_NE(settled(executeResult), kNotYet);

  // The close stores nothing anywhere: it only ends the request.
  startRequestThread(new DIRUCloseFn(handle));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(openResult, QreOpen("NOSUCH", kQreOpenMember, 0, "LIB/FILE(MBR)", &handle));
}

}  // namespace
