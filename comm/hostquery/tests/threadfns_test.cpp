// The request thread bodies: the request runs on a thread of its own, and
// its code lands in the result field that the creator named, later.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "comm/hostquery/request/threadfns.h"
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

TEST(RequestThreads, TheCompileAndPartRequestsStoreTheirCodesWhenTheirThreadsEnd) {
  testsupport::UserDirs dirs("hqthreadparts");
  // The check-in of a part is not supported: 7 once the thread has run; an
  // argument missing gives 133.
  char checkIn[64] = {};
  int putResult = kNotYet, missingResult = kNotYet;
  startRequestThread(new DIRUPutPartFn("NOSUCH", "PLX", "PRJ(P) GRP(G) TYPE(T) PART(N)", checkIn, &putResult));
  startRequestThread(new DIRUPutPartFn("NOSUCH", "PLX", nullptr, checkIn, &missingResult));
  EXPECT_EQ(settled(putResult), QRERC_NOT_SUPPORTED);
  EXPECT_EQ(settled(missingResult), QRERC_PROG_ERR);

  // A compile whose events name is too long ends before any host request.
  std::string command = "CRTDSPF FILE(LIB/SCREEN)";
  const std::string longName(300, 'E');
  uint32_t value = 0, byte = 0;
  int logged = 0, compileResult = kNotYet;
  char info[256] = {};
  void* handle = reinterpret_cast<void*>(1);
  startRequestThread(new DIRUCompileFn("NOSUCH", command.data(), longName.c_str(), 0, &value, &byte, &logged, info,
                                       &handle, &compileResult));
  EXPECT_EQ(settled(compileResult), QRERC_BUFFER_SMALL);
  EXPECT_EQ(handle, nullptr);

  // Part and library lists of a server that is not active answer its code.
  char member[64] = {};
  int getResult = kNotYet, listResult = kNotYet;
  startRequestThread(new DIRUGetPartFn("NOSUCH", 0, "PLX", "PRJ(P) GRP(G) TYPE(T) PART(N)", member, &getResult));
  EXPECT_EQ(settled(getResult), QreLibGetPart("NOSUCH", 0, "PLX", "PRJ(P) GRP(G) TYPE(T) PART(N)", member));
  QRELIBIN list{};
  void* listHandle = nullptr;
  startRequestThread(new DIRUListLibFn("NOSUCH", &list, &listHandle, &listResult));
  EXPECT_NE(settled(listResult), 0);
  QreClose(listHandle);
}

}  // namespace
