// Long arithmetic helpers called as compiled code calls them: operands
// pushed low word first, the result in EDX:EAX, the caller removing the
// operands, ECX, EBX, ESI and EDI unchanged.
#include "jit/torvane/vm/jitrt.h"
#include "jit/torvane/vm/longarith.h"
#include "torvane_fixture.h"

#include <climits>

// Calls the long helpers through an assembly bridge that builds their stack frame by hand and
// reports what they left in four registers. The wrappers split 64-bit operands into words, run the
// bridge and check the registers against the patterns loaded before the call. The tests then
// compare results with C++ arithmetic, handling apart the one quotient that C++ leaves undefined.
// They also pin helper table positions and check that a zero divisor ends the process.
extern "C" uint64_t torvane_test_call_long(void* fn, const uint32_t* words, int n, uint32_t* registersAfter);

// The words are copied upward from ESP, so the first one lies directly above the return address
// when the routine starts. EAX is saved while the registers are stored and EDX is not touched,
// which keeps the 64-bit result whole. ESP is then recomputed from EBP, which drops the operands
// and leaves the three saved registers ready to pop.
asm(R"(
    .text
    .intel_syntax noprefix
    .globl torvane_test_call_long
    .type torvane_test_call_long, @function
torvane_test_call_long:
    # (routine, words, word count, four words receiving ECX, EBX, ESI, EDI)
    push ebp
    mov ebp, esp
    push ebx
    push esi
    push edi
    mov ecx, [ebp+16]
    lea eax, [ecx*4]
    sub esp, eax
    mov esi, [ebp+12]
    mov edi, esp
    cld
    rep movsd
    mov ecx, 0x11111111
    mov ebx, 0x22222222
    mov esi, 0x33333333
    mov edi, 0x44444444
    call dword ptr [ebp+8]
    push eax
    mov eax, [ebp+20]
    mov [eax], ecx
    mov [eax+4], ebx
    mov [eax+8], esi
    mov [eax+12], edi
    pop eax
    lea esp, [ebp-12]
    pop edi
    pop esi
    pop ebx
    pop ebp
    ret
    .size torvane_test_call_long, .-torvane_test_call_long
    .att_syntax prefix
)");

namespace {

int64_t callLong(void (*fn)(), int64_t a, int64_t b) {
  // The shift is done on the unsigned value, so the high word is the plain upper half of the bit
  // pattern, also for negative operands.
  uint32_t words[4] = {uint32_t(a), uint32_t(uint64_t(a) >> 32), uint32_t(b), uint32_t(uint64_t(b) >> 32)};
  uint32_t after[4] = {};
  auto result = int64_t(torvane_test_call_long(reinterpret_cast<void*>(fn), words, 4, after));
  EXPECT_EQ(after[0], 0x11111111u);
  EXPECT_EQ(after[1], 0x22222222u);
  EXPECT_EQ(after[2], 0x33333333u);
  EXPECT_EQ(after[3], 0x44444444u);
  return result;
}

int64_t callLongInt(void (*fn)(), int64_t a, int32_t d) {
  // The divisor takes one word, not two, so the frame has three words.
  uint32_t words[3] = {uint32_t(a), uint32_t(uint64_t(a) >> 32), uint32_t(d)};
  uint32_t after[4] = {};
  auto result = int64_t(torvane_test_call_long(reinterpret_cast<void*>(fn), words, 3, after));
  EXPECT_EQ(after[0], 0x11111111u);
  EXPECT_EQ(after[3], 0x44444444u);
  return result;
}

TEST(LongArithmetic, MultiplyDivideAndRemainderAsJavaDefinesThem) {
  const int64_t big = (int64_t(1) << 40) + 5;
  struct Case {
    int64_t a, b;
  };
  const Case cases[] = {
      {LLONG_MIN, -1},         {-7, 2},
      {7, -2},                 {-7, -2},
      {(int64_t(1) << 32) + 1, (int64_t(1) << 32) + 1},
      {big, 3},                {LLONG_MAX, LLONG_MAX},
      {LLONG_MIN, LLONG_MIN},  {LLONG_MIN, 1},
      {0x123456789ABCDEFll, 0x1234567ll << 20},
      {-0x123456789ABCDEFll, 0x7FFFFFFF12345678ll},
      {0x7FFFFFFFFFFFFFF0ll, 0x100000001ll},
      {1, LLONG_MIN},          {0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b));
    // Java multiplication keeps the low 64 bits. The expected value is computed unsigned because
    // signed overflow is undefined in C++.
    EXPECT_EQ(callLong(&ofs_ll_mul, c.a, c.b), int64_t(uint64_t(c.a) * uint64_t(c.b)));
    // The smallest long divided by -1 does not fit, and C++ leaves it undefined; Java defines the
    // quotient as the dividend and the remainder as 0.
    int64_t quotient = (c.a == LLONG_MIN && c.b == -1) ? LLONG_MIN : c.a / c.b;
    int64_t remainder = (c.a == LLONG_MIN && c.b == -1) ? 0 : c.a % c.b;
    EXPECT_EQ(callLong(&ofs_ll_div, c.a, c.b), quotient);
    EXPECT_EQ(callLong(&ofs_ll_rem, c.a, c.b), remainder);
  }
  // The square is 2^64 + 2^33 + 1, and the first term falls away.
  EXPECT_EQ(callLong(&ofs_ll_mul, (int64_t(1) << 32) + 1, (int64_t(1) << 32) + 1), (int64_t(1) << 33) + 1);
}

TEST(LongArithmetic, ThirtyTwoBitDivisors) {
  struct Case {
    int64_t a;
    int32_t d;
  };
  const Case cases[] = {
      {(int64_t(1) << 40) + 5, INT_MIN}, {-((int64_t(1) << 40) + 7), 3}, {LLONG_MIN, -1}, {LLONG_MIN, INT_MIN},
      {-7, 2},                           {7, -2},                        {123, 1000},    {LLONG_MAX, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.d));
    int64_t quotient = (c.a == LLONG_MIN && c.d == -1) ? LLONG_MIN : c.a / c.d;
    int64_t remainder = (c.a == LLONG_MIN && c.d == -1) ? 0 : c.a % c.d;
    EXPECT_EQ(callLongInt(&ofs_li_div, c.a, c.d), quotient);
    EXPECT_EQ(callLongInt(&ofs_li_rem, c.a, c.d), remainder);
  }
  // 2^40 divided by -2^31 is -512, and the remaining 5 is truncated away.
  EXPECT_EQ(callLongInt(&ofs_li_div, (int64_t(1) << 40) + 5, INT_MIN), -512);
  // The remainder takes the dividend's sign: 2^40 + 7 leaves 2 when divided by 3, so the result is
  // -2.
  EXPECT_EQ(callLongInt(&ofs_li_rem, -((int64_t(1) << 40) + 7), 3), -2);
}

TEST(LongArithmetic, HelperTableSlots) {
  // These positions are fixed numbers, so inserting or moving a helper in the table makes this
  // test fail.
  EXPECT_EQ(torvane::jit_helper_table[26], uint32_t(uintptr_t(&ofs_ll_mul)));
  EXPECT_EQ(torvane::jit_helper_table[30], uint32_t(uintptr_t(&ofs_li_rem)));
  EXPECT_STREQ(torvane::jit_helper_names[28], "ofs_ll_rem");
}

TEST(LongArithmeticDeathTest, AZeroDivisorTrapsInTheRoutine) {
  // In this style the child process starts the test program afresh instead of continuing from a
  // fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (void (*fn)() : {&ofs_ll_div, &ofs_ll_rem}) EXPECT_DEATH(callLong(fn, 5, 0), "");
  for (void (*fn)() : {&ofs_li_div, &ofs_li_rem}) EXPECT_DEATH(callLongInt(fn, 5, 0), "");
}

}  // namespace
