// The hand-written String.equals, installed at attachment and called
// through the machine (its invoker) and as compiled code.
#include "jit/torvane/vm/jitrt.h"
#include "jit/torvane/vm/register_committed_code.h"
#include "jit/torvane/vm/string_equals.h"
#include "jit/torvane/driver/torvane.h"
#include "torvane_fixture.h"

#include <cstring>

// Checks String.equals along two routes: an assembly stub that enters string_equals_body directly,
// and the machine's invoke on the method block found in SetUp. The fixture builds the strings, and
// the case table sends each pair through both routes and expects one answer. The last test also
// reads a trace, since the answers alone cannot show whether an instance test was repeated.
extern "C" uint32_t torvane_test_call_equals(void* receiver, void* argument);

// EBX, ESI and EDI must survive the call: the stub loads them with known values and returns 99,
// neither 0 nor 1, if one has changed. Three pushes and the return address take 16 bytes, so the
// arguments are read at ESP+16 and ESP+20.
asm(R"(
    .text
    .intel_syntax noprefix
    # The compiled convention: EAX the receiver, EDX the argument.
    .globl torvane_test_call_equals
torvane_test_call_equals:
    push ebx
    push esi
    push edi
    mov ebx, 0x22222222
    mov esi, 0x33333333
    mov edi, 0x44444444
    mov eax, [esp+16]
    mov edx, [esp+20]
    call string_equals_body
    cmp ebx, 0x22222222
    jne 1f
    cmp esi, 0x33333333
    jne 1f
    cmp edi, 0x44444444
    jne 1f
    pop edi
    pop esi
    pop ebx
    ret
1:  mov eax, 99
    pop edi
    pop esi
    pop ebx
    ret
    .att_syntax prefix
)");

namespace {

using namespace torvane_test;

class StringEqualsTest : public AttachedMachineTest {
 protected:
  void SetUp() override {
    AttachedMachineTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // lookups would still run.
    if (HasFatalFailure()) return;
    string = vm.findClass("java/lang/String");
    equals = vm.findMethod(string, "equals", "(Ljava/lang/Object;)Z");
  }
  void* text(const char* t) { return jvm::newStringUtf8(vm.env(), t); }
  // The text held at an offset of a larger character array.
  void* shifted(const char* t, int offset) {
    // With "abc" and 3 the array holds "###abc##", offset 3 and count 3, so a compare that ignores
    // either field meets '#'.
    std::string padded = std::string(size_t(offset), '#') + t + "##";
    auto* s = static_cast<jvm::HString*>(text(padded.c_str()));
    s->offset = offset;
    s->count = int32_t(strlen(t));
    return s;
  }
  int viaMachine(void* receiver, void* argument) {
    return int(vm.invoke(equals, {uint32_t(uintptr_t(receiver)), uint32_t(uintptr_t(argument))}));
  }
  jvm::ClassClass* string = nullptr;
  jvm::methodblock* equals = nullptr;
};

TEST_F(StringEqualsTest, IsInstalledInPlaceOfCompiling) {
  EXPECT_TRUE(equals->fb.access & jvm::ACC_MACHINE_COMPILED);
  EXPECT_EQ(equals->invoker, &string_equals_invoker);
  EXPECT_EQ((equals->CompiledCodeFlags >> 8) & 0xFF, 4u);
  EXPECT_EQ(torvane::find_method_of_code(reinterpret_cast<void*>(&string_equals_body)), equals);
  EXPECT_EQ(torvane::PCinCompiledCode(reinterpret_cast<void*>(&string_equals_body), equals), 1);
}

TEST_F(StringEqualsTest, AnswersAsJavaDoes) {
  void* abc = text("abc");
  void* object = vm.findClass("java/lang/Object");  // a Class object
  void* ints = torvane::ofs_jit_newarray(jvm::T_INT, 3, nullptr, reinterpret_cast<void*>(1));
  struct Case {
    const char* what;
    void* receiver;
    void* argument;
    uint32_t expected;
  };
  // "abc" begins "abcd", so only the count tells those two apart, while the empty string at offset
  // 2 still has a non-empty array behind it.
  const Case cases[] = {
      {"itself", abc, abc, 1},
      {"null", abc, nullptr, 0},
      {"other arrays and offsets", shifted("abc", 3), shifted("abc", 5), 1},
      {"last character", shifted("abc", 1), text("abd"), 0},
      {"first pair", text("xbcd"), text("abcd"), 0},
      {"lengths", text("abc"), text("abcd"), 0},
      {"empty", text(""), shifted("", 2), 1},
      {"long", text("the same long text of many characters"), text("the same long text of many characters"), 1},
      {"another class", abc, object, 0},
      {"an array", abc, ints, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(torvane_test_call_equals(c.receiver, c.argument), c.expected);
    EXPECT_EQ(viaMachine(c.receiver, c.argument), int(c.expected));
  }
}

TEST_F(StringEqualsTest, TheNegativeCacheSavesTheInstanceTest) {
  void* abc = text("abc");
  void* classObject = vm.findClass("java/lang/String");
  EXPECT_EQ(torvane_test_call_equals(abc, classObject), 0u);
  EXPECT_EQ(torvane_test_call_equals(abc, classObject), 0u);
  std::string rt = readText(dir.file("rt.txt"));
  size_t first = rt.find("is_instance_of java/lang/String");
  // Without a first hit, first + 1 would wrap to 0 and the next search would prove nothing. One
  // line for two calls means the second was answered without another instance test.
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(rt.find("is_instance_of java/lang/String", first + 1), std::string::npos);
}

}  // namespace
