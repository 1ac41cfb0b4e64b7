// The floating-point and lookupswitch helpers called as compiled code
// calls them: operands on the x87 stack or in registers, and for
// lookupswitch a table of code addresses after the call.
#include "jit/torvane/vm/fpswitch.h"
#include "jit/torvane/vm/jitrt.h"
#include "torvane_fixture.h"

#include <cmath>
#include <limits>

extern "C" {
double torvane_test_fp1(void (*fn)(), double x, uint16_t control, uint16_t* controlAfter);
double torvane_test_fp2(void (*fn)(), double base, double exponent);
void torvane_test_f2i(double x, uint32_t* eaxEdx);
void torvane_test_fp_pair(void (*fn)(), double x, double y, double* top, double* second);
uint64_t torvane_test_lookupswitch(const void* pairs, int32_t pairsMinusOne, int32_t key);
}

asm(R"(
    .text
    .intel_syntax noprefix
    # (routine, x, control word to run with, control word after the call)
    .globl torvane_test_fp1
torvane_test_fp1:
    sub esp, 4
    fnstcw [esp]
    fldcw [esp+20]
    fld qword ptr [esp+12]
    call dword ptr [esp+8]
    mov eax, [esp+24]
    fnstcw [eax]
    fldcw [esp]
    add esp, 4
    ret
    # (routine, base, exponent): ST1 base, ST0 exponent
    .globl torvane_test_fp2
torvane_test_fp2:
    fld qword ptr [esp+8]
    fld qword ptr [esp+16]
    call dword ptr [esp+4]
    ret
    # (routine, x, y, top, second): ST0 x, ST1 y; both stored after.
    .globl torvane_test_fp_pair
torvane_test_fp_pair:
    fld qword ptr [esp+16]
    fld qword ptr [esp+8]
    call dword ptr [esp+4]
    mov eax, [esp+24]
    fstp qword ptr [eax]
    mov eax, [esp+28]
    fstp qword ptr [eax]
    ret
    .globl torvane_test_f2i
torvane_test_f2i:
    fld qword ptr [esp+4]
    call ofs_get_correct_f2i
    fstp st(0)
    mov ecx, [esp+12]
    mov [ecx], eax
    mov [ecx+4], edx
    ret
    # (pairs, pairs - 1, key): EAX the chosen entry, EDX the ECX after it.
    .globl torvane_test_lookupswitch
torvane_test_lookupswitch:
    push ebx
    push ebp
    mov eax, [esp+12]
    mov edx, [esp+16]
    mov ecx, [esp+20]
    call ofs_lookupswitch
    .long 10f, 11f, 12f, 13f, 14f
10: mov eax, 0
    jmp 19f
11: mov eax, 1
    jmp 19f
12: mov eax, 2
    jmp 19f
13: mov eax, 3
    jmp 19f
14: mov eax, 4
19: mov edx, ecx
    pop ebp
    pop ebx
    ret
    .att_syntax prefix
)");

namespace {

constexpr uint16_t kCompiledControl = 0x027F;

double fp1(void (*fn)(), double x, uint16_t control = kCompiledControl) {
  uint16_t after = 0;
  double r = torvane_test_fp1(fn, x, control, &after);
  EXPECT_EQ(after, control) << "control word not restored";
  return r;
}

TEST(FloatingPoint, ControlWords) {
  const uint16_t* words = jit_fp_control_words();
  EXPECT_EQ(words[0], 0x027F);
  EXPECT_EQ(words[1], 0x0E7F);
  EXPECT_EQ(words[2], 0x007F);
  EXPECT_EQ(words[3], 0x0C7F);
}

TEST(FloatingPoint, FloorAndCeilingWhateverTheCallersRounding) {
  struct Case {
    double x, floor, ceil;
  };
  const Case cases[] = {{-1.5, -2, -1}, {1.5, 1, 2}, {2.0, 2, 2}, {-0.25, -1, -0.0}, {1e300, 1e300, 1e300}};
  for (uint16_t control : {uint16_t(0x027F), uint16_t(0x0E7F), uint16_t(0x0A7F)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.x) + " with control " + std::to_string(control));
      EXPECT_EQ(fp1(&ofs_floorof, c.x, control), c.floor);
      EXPECT_EQ(fp1(&ofs_ceilof, c.x, control), c.ceil);
    }
  }
}

TEST(FloatingPoint, MaximumAndMinimumAsJavaOrdersThem) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double x, y, max, min;
  };
  const Case cases[] = {
      {1, 2, 2, 1},        {2, 1, 2, 1},          {-3, -3, -3, -3},     {0.0, -0.0, 0.0, -0.0},
      {-0.0, 0.0, 0.0, -0.0}, {nan, 1, nan, nan}, {1, nan, nan, nan},   {5, inf, inf, 5},
      {-inf, 5, 5, -inf},  {-0.0, -0.0, -0.0, -0.0},
  };
  auto same = [](double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
    double top = 0, second = 0;
    torvane_test_fp_pair(&ofs_maxof, c.x, c.y, &top, &second);
    EXPECT_TRUE(same(top, c.max)) << top;
    EXPECT_TRUE(same(top, c.x) ? same(second, c.y) : same(second, c.x)) << second;
    torvane_test_fp_pair(&ofs_minof, c.x, c.y, &top, &second);
    EXPECT_TRUE(same(top, c.min)) << top;
  }
}

TEST(FloatingPoint, PowerLogarithmAndExponential) {
  struct Case {
    double base, exponent, expected;
  };
  const Case cases[] = {{-2, 3, -8}, {0, 0, 1}, {0, 5, 0}, {2, 10, 1024}, {2, 0.5, std::sqrt(2.0)},
                        {-2, 2, 4},  {10, -2, 0.01}, {9, 0.5, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.base) + " ^ " + std::to_string(c.exponent));
    EXPECT_NEAR(torvane_test_fp2(&ofs_powerof, c.base, c.exponent), c.expected, 1e-12 * std::fabs(c.expected) + 1e-15);
  }
  EXPECT_TRUE(std::isnan(torvane_test_fp2(&ofs_powerof, std::nan(""), 2)));
  EXPECT_NEAR(fp1(&ofs_logof, std::exp(1.0)), 1.0, 1e-15);
  EXPECT_NEAR(fp1(&ofs_logof, 1024), 10 * std::log(2.0), 1e-13);
  EXPECT_NEAR(fp1(&ofs_expof, 1.0), std::exp(1.0), 1e-14);
  EXPECT_NEAR(fp1(&ofs_expof, -3.5), std::exp(-3.5), 1e-15);
}

TEST(FloatingPoint, OverflowedConversionsToIntegers) {
  struct Case {
    double x;
    uint32_t eax, edx;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {inf, 0x7FFFFFFF, 0xFFFFFFFF},  {1e20, 0x7FFFFFFF, 0xFFFFFFFF},       {-inf, 0x80000000, 0},
      {-1e20, 0x80000000, 0},         {std::nan(""), 0, 0},                 {-std::nan(""), 0, 0},
      {0.0, 0x7FFFFFFF, 0xFFFFFFFF},  {4.9e-324, 0x7FFFFFFF, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    uint32_t out[2] = {1, 1};
    torvane_test_f2i(c.x, out);
    EXPECT_EQ(out[0], c.eax);
    EXPECT_EQ(out[1], c.edx);
  }
}

// Match-offset pairs as the class file holds them: big-endian words.
struct pair_be {
  uint32_t match;
  uint32_t offset;
};
uint32_t be(int32_t v) { return __builtin_bswap32(uint32_t(v)); }

TEST(LookupSwitch, BinarySearchOverTheBytecodePairs) {
  const pair_be one[] = {{be(42), 0}};
  EXPECT_EQ(torvane_test_lookupswitch(one, 0, 42) & 0xFFFFFFFF, 1u);
  EXPECT_EQ(torvane_test_lookupswitch(one, 0, 41) & 0xFFFFFFFF, 0u);
  const pair_be four[] = {{be(-100), 0}, {be(-1), 0}, {be(7), 0}, {be(1 << 30), 0}};
  struct Case {
    int32_t key;
    uint32_t entry;
  };
  const Case cases[] = {{-100, 1}, {-1, 2}, {7, 3}, {1 << 30, 4}, {0, 0}, {-101, 0}, {INT32_MAX, 0}, {INT32_MIN, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    uint64_t r = torvane_test_lookupswitch(four, 3, c.key);
    EXPECT_EQ(uint32_t(r), c.entry);
    EXPECT_EQ(int32_t(r >> 32), c.key);  // ECX kept
  }
}

TEST(LookupSwitch, HelperSlots) {
  EXPECT_EQ(torvane::jit_helper_table[1], uint32_t(uintptr_t(&ofs_lookupswitch)));
  EXPECT_EQ(torvane::jit_helper_table[38], uint32_t(uintptr_t(&ofs_get_correct_f2i)));
}

}  // namespace
