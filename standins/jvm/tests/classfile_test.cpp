// The class-file reader's refusals and the machine's limits: bad input and
// exhausted resources end in Java errors, never in a crash.
#include "standins/jvm/tests/class_bytes.h"
#include "standins/jvm/tests/fixturerun.h"
#include "standins/jvm/vm.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// A file that cannot be opened gives an empty vector rather than an error, so callers must check
// the size before they index into the result.
std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ClassFile, InvokedynamicIsRefusedWithAClearError) {
  FixtureRun r = runFixture("Lambda");
  EXPECT_EQ(r.status, 1);
  // The kind of error, its cause and the file at fault are looked for separately as substrings, so
  // the wording between them may change without breaking the test.
  EXPECT_NE(r.uncaught.find("java.lang.ClassFormatError"), std::string::npos) << r.uncaught;
  EXPECT_NE(r.uncaught.find("invokedynamic is not supported"), std::string::npos) << r.uncaught;
  EXPECT_NE(r.uncaught.find("Lambda.class"), std::string::npos) << r.uncaught;
}

TEST(ClassFile, DamagedFilesAreRefusedWithTheirReason) {
  jvm::VmOptions options;
  options.classPath = {jvm::bootClassFolder()};
  jvm::Vm vm(options);
  std::vector<uint8_t> good = readBytes(fixtureClassFolder() + "/Uncaught.class");
  // The damage below writes as far as b[10] without a bounds check, and a fixture that could not
  // be read arrives here empty, so the test must stop at this point.
  ASSERT_GT(good.size(), 100u);
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* reason;
  };
  // The offsets follow the class-file header: magic in bytes 0 to 3, minor version in 4 and 5,
  // major version in 6 and 7, constant-pool count in 8 and 9, and the first entry's tag in 10.
  // Numbers are big-endian, so writing b[7] alone sets the major version while its high byte stays
  // 0.
  const Case cases[] = {
      {"bad magic", [](auto& b) { b[0] = 0; }, "bad magic"},
      {"version 53", [](auto& b) { b[7] = 53; }, "unsupported class-file version 53.0"},
      {"version 44", [](auto& b) { b[7] = 44; }, "unsupported class-file version 44.0"},
      {"truncated", [](auto& b) { b.resize(b.size() / 2); }, "truncated class file"},
      {"trailing bytes", [](auto& b) { b.push_back(0); }, "extra bytes"},
      {"unknown tag", [](auto& b) { b[10] = 99; }, "unknown constant-pool tag 99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case damages a fresh copy; otherwise an earlier fault, such as the bad magic, would
    // still be there to hide the later ones.
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    std::string error;
    EXPECT_EQ(jvm::parseClassFile("Uncaught", bytes, &error), nullptr);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  std::string error;
  // The untouched bytes must still parse, which shows that the refusals above come from the
  // damage. The same bytes asked for under another name are then refused, because the name within
  // the file has to match.
  EXPECT_NE(jvm::parseClassFile("Uncaught", good, &error), nullptr) << error;
  EXPECT_EQ(jvm::parseClassFile("Other", good, &error), nullptr);
  EXPECT_NE(error.find("file holds class Uncaught"), std::string::npos) << error;
}

TEST(ClassFile, VersionsFrom45To52AreRead) {
  jvm::VmOptions options;
  options.classPath = {jvm::bootClassFolder()};
  jvm::Vm vm(options);
  std::vector<uint8_t> bytes = readBytes(fixtureClassFolder() + "/Uncaught.class");
  // 45 and 52 are the ends of the accepted range; their neighbours 44 and 53 are refused in the
  // test above. Only the version byte changes between rounds, so the same buffer can be patched
  // again.
  for (uint8_t major : {45, 49, 50, 52}) {
    bytes[7] = major;
    std::string error;
    jvm::ClassClass* cb = jvm::parseClassFile("Uncaught", bytes, &error);
    ASSERT_NE(cb, nullptr) << int(major) << ": " << error;
    EXPECT_EQ(cb->major_version, major);
  }
}

// Writes a class file of version 45.3 by hand: class "Sub" with
// "static int f()" whose code the caller gives (max stack 2, 2 locals).
std::vector<uint8_t> version45Class(const std::vector<uint8_t>& code) {
  jvm_test::class_bytes c;
  auto u1 = [&](int v) { c.u1(v); };
  auto u2 = [&](int v) { c.u2(v); };
  auto u4 = [&](uint32_t v) { c.u4(v); };
  auto utf8 = [&](const char* text) { c.utf8(text); };
  u4(0xCAFEBABE);
  // The minor version comes before the major one.
  u2(3), u2(45);
  // The count is one more than the number of entries, as numbering starts at 1: 1 "Sub", 2 class
  // of 1, 3 "java/lang/Object", 4 class of 3, 5 "f", 6 "()I", 7 "Code". Adding or moving an entry
  // means changing this count and the indexes used below.
  u2(8);  // constant-pool count
  utf8("Sub");
  u1(jvm::CONSTANT_Class), u2(1);
  utf8("java/lang/Object");
  u1(jvm::CONSTANT_Class), u2(3);
  utf8("f");
  utf8("()I");
  utf8("Code");
  // After the flags come this class (entry 2), its superclass (entry 4), no interfaces and no
  // fields.
  u2(jvm::ACC_PUBLIC | jvm::ACC_SUPER), u2(2), u2(4), u2(0), u2(0);
  u2(1);  // one method
  u2(jvm::ACC_PUBLIC | jvm::ACC_STATIC), u2(5), u2(6), u2(1);
  // The 12 covers the attribute's fixed part: stack and locals limits (2 + 2), code length (4),
  // and the two empty counts written after the code (2 + 2). Code of 18 bytes gives a length of
  // 30.
  u2(7), u4(uint32_t(12 + code.size()));
  u2(2), u2(2), u4(uint32_t(code.size()));
  c.append(code);
  u2(0), u2(0);
  u2(0);  // class attributes
  return c.b;
}

TEST(ClassFile, Version45SubroutinesRunWithJsrAndRet) {
  // int r = 1; jsr L; (jsr_w L); return r;  L: astore_1; iinc 0 by 5; ret 1
  const std::vector<uint8_t> code = {
      0x04,                          // 0  iconst_1
      0x3B,                          // 1  istore_0
      0xA8, 0x00, 0x0A,              // 2  jsr +10 -> 12
      0xC9, 0x00, 0x00, 0x00, 0x07,  // 5  jsr_w +7 -> 12
      0x1A,                          // 10 iload_0
      0xAC,                          // 11 ireturn
      0x4C,                          // 12 astore_1
      0x84, 0x00, 0x05,              // 13 iinc 0 5
      0xA9, 0x01};                   // 16 ret 1
  std::string dir = ::testing::TempDir() + "/jvm_v45_" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  std::vector<uint8_t> bytes = version45Class(code);
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the machine looks for the class.
  std::ofstream(dir + "/Sub.class", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  jvm::VmOptions options;
  options.classPath = {jvm::bootClassFolder(), dir};
  jvm::Vm vm(options);
  jvm::ClassClass* cb = vm.findClass("Sub");
  ASSERT_NE(cb, nullptr) << vm.takePendingException();
  EXPECT_EQ(cb->major_version, 45);
  // r starts at 1. The jsr at 2 leaves return address 5, the subroutine adds 5 and ret goes back
  // to 5; jsr_w then leaves 10, r becomes 11, and ret reaches the iload_0 at 10.
  EXPECT_EQ(uint32_t(vm.invoke(vm.findMethod(cb, "f", "()I"), {})), 11u);
  std::filesystem::remove_all(dir);
}

// Loads class "Sub" of version45Class(code) from a folder of its own;
// answers the pending exception's text, empty when it loaded.
std::string loadVersion45(const std::vector<uint8_t>& code, uint32_t* result = nullptr) {
  std::string dir = ::testing::TempDir() + "/jvm_verify_" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  std::vector<uint8_t> bytes = version45Class(code);
  std::ofstream(dir + "/Sub.class", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  jvm::VmOptions options;
  options.classPath = {jvm::bootClassFolder(), dir};
  std::string pending;
  {
    // The inner scope destroys the machine before its class folder is removed.
    jvm::Vm vm(options);
    jvm::ClassClass* cb = vm.findClass("Sub");
    // Taken before f runs, so the answer covers loading only. *result stays untouched when the
    // class did not load.
    pending = vm.takePendingException();
    if (cb && result) *result = uint32_t(vm.invoke(vm.findMethod(cb, "f", "()I"), {}));
  }
  std::filesystem::remove_all(dir);
  return pending;
}

TEST(Verification, BadBytecodeIsAVerifyErrorAtLoading) {
  struct Case {
    const char* what;
    // Body of f under the limits version45Class sets: 2 stack words and 2 locals. Entry 4 of its
    // constant pool, used by the last case, is java/lang/Object.
    std::vector<uint8_t> code;
    const char* reason;
  };
  // Each body breaks one rule. In the third, the goto at 2 jumps by -1 to 1, the operand of the
  // bipush at 0. In the join case, ifeq at 1 reaches 5 with an empty stack, while falling through
  // the iconst_1 at 4 arrives there with one word. The lload of local 0 fits within the 2 locals,
  // so it fails on the kind and not on the range.
  const Case cases[] = {
      {"pop of an empty stack", {0x57, 0x03, 0xAC}, "operand stack underflow"},
      {"more than max stack", {0x03, 0x03, 0x03, 0xAC}, "operand stack over 2 words"},
      {"branch into an operand", {0x10, 0x05, 0xA7, 0xFF, 0xFF}, "bad branch target 1"},
      {"local past max locals", {0x15, 0x05, 0xAC}, "local 5 out of range"},
      {"code that runs off its end", {0x04}, "falls off its end"},
      {"an int as an array", {0x03, 0xBE, 0xAC}, "a reference expected"},
      {"a reference returned as an int", {0x01, 0xAC}, "an int expected"},
      {"half of a long popped", {0x09, 0x57, 0x03, 0xAC}, "a split long or double"},
      {"an int read from a long array", {0x04, 0xBC, 11, 0x03, 0x2E, 0xAC}, "[J is not an array of the kind"},
      {"stack heights differing at a join", {0x03, 0x99, 0x00, 0x04, 0x04, 0x04, 0xAC}, "stack heights differ at 5"},
      {"an undefined opcode", {0xFE}, "illegal opcode 0xfe"},
      {"a long read from an int local", {0x03, 0x3B, 0x16, 0x00, 0x88, 0xAC}, "local 0 holds another kind"},
      {"an array thrown", {0x04, 0xBC, 10, 0xBF}, "athrow of [I"},
      {"an array thrown as an Object", {0x04, 0xBD, 0x00, 0x04, 0x03, 0x32, 0xBF}, "athrow of Ljava/lang/Object;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string pending = loadVersion45(c.code);
    EXPECT_NE(pending.find("java.lang.VerifyError: (class: Sub, method: f signature: ()I)"), std::string::npos) << pending;
    EXPECT_NE(pending.find(c.reason), std::string::npos) << pending;
  }
  // A counted loop over a local passes and runs: i = 0; do i++ while (i < 10).
  uint32_t result = 0;
  // The if_icmplt at 8 jumps by -6 to the iinc at 2, where the stack is empty on both ways in.
  // This guards against a verifier that refuses valid backward branches.
  EXPECT_EQ(loadVersion45({0x03, 0x3B, 0x84, 0x00, 0x01, 0x1A, 0x10, 0x0A, 0xA1, 0xFF, 0xFA, 0x1A, 0xAC}, &result), "");
  EXPECT_EQ(result, 10u);
}

TEST(Limits, AFullHeapRaisesOutOfMemoryError) {
  FixtureRun r = runFixture("Exhaust", 1u << 20);
  // Status 0 together with the printed line shows that the program caught the error and went on to
  // end normally.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "OutOfMemoryError caught\n");
}

TEST(Limits, DeepRecursionRaisesStackOverflowError) {
  FixtureRun r = runFixture("Recurse");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "StackOverflowError true\n");
}

TEST(Limits, OneThreadTooManyFailsItsStart) {
  FixtureRun r = runFixture("ManyThreads");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "refused: unable to create new native thread\ntrue\n");
}

// Threads of big stacks fill the address space before the table: the start
// the system cannot make fails as the one too many does.
TEST(Limits, AThreadTheSystemCannotMakeFailsItsStart) {
  pthread_attr_t before, big;
  ASSERT_EQ(pthread_getattr_default_np(&before), 0);
  pthread_attr_init(&big);
  // 128 MiB each, so 32 such stacks would span 4 GiB of addresses.
  pthread_attr_setstacksize(&big, size_t(128) << 20);
  // The default applies to the whole process. It must be known to have taken effect, since the
  // expected output equals that of the test above and would not reveal an unchanged stack size.
  ASSERT_EQ(pthread_setattr_default_np(&big), 0);
  FixtureRun r = runFixture("ManyThreads");
  // Restored before the checks so that threads of later tests get the usual stack size whatever
  // the outcome here.
  pthread_setattr_default_np(&before);
  pthread_attr_destroy(&big);
  pthread_attr_destroy(&before);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "refused: unable to create new native thread\ntrue\n");
}

TEST(Limits, AnExceptionLeavingMainIsReported) {
  FixtureRun r = runFixture("Uncaught");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "before\n");
  // This holds the bare exception text; the error stream adds the thread's name in front and a
  // line end.
  EXPECT_EQ(r.uncaught, "java.lang.IllegalArgumentException: boom");
  EXPECT_EQ(r.err, "Exception in thread \"main\" java.lang.IllegalArgumentException: boom\n");
}

TEST(Limits, AMissingClassIsNoClassDefFoundError) {
  FixtureRun r = runFixture("NoSuchProgram");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.uncaught, "java.lang.NoClassDefFoundError: NoSuchProgram");
}

}  // namespace
