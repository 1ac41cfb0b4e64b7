// The array-copy movers called as compiled code calls them (ESI source,
// EDI destination, EBX count), against memmove, for every element size,
// length, alignment and overlap in the mover's direction.
#include "jit/torvane/vm/arraycopy.h"
#include "jit/torvane/vm/jitrt.h"
#include "torvane_fixture.h"

#include <cstring>
#include <vector>

// esiEdiAfter must have room for two pointers: ESI as the mover left it goes in the first, EDI in
// the second.
extern "C" void torvane_test_move(void (*mover)(), const void* source, void* destination, uint32_t count,
                                  void** esiEdiAfter);

// After the push of EBP the first argument lies at [ebp+8], above the saved EBP and the return
// address. EBX, ESI and EDI belong to the C++ caller, so they are saved here, while EAX is loaded
// only after the call and the mover may change it. The closing directive gives the assembler back
// the AT&T syntax for the code that follows.
asm(R"(
    .text
    .intel_syntax noprefix
    .globl torvane_test_move
torvane_test_move:
    push ebp
    mov ebp, esp
    push ebx
    push esi
    push edi
    mov esi, [ebp+12]
    mov edi, [ebp+16]
    mov ebx, [ebp+20]
    call dword ptr [ebp+8]
    mov eax, [ebp+24]
    mov [eax], esi
    mov [eax+4], edi
    pop edi
    pop esi
    pop ebx
    pop ebp
    ret
    .att_syntax prefix
)");

namespace {

struct mover {
  void (*fn)();
  int size;
  bool descending;
};
const mover kMovers[] = {
    {&ofs_system_arraycopy_1byte, 1, false},   {&ofs_system_arraycopy_2byte, 2, false},
    {&ofs_system_arraycopy_4byte, 4, false},   {&ofs_system_arraycopy_8byte, 8, false},
    {&ofs_system_arraycopy_1byte_r, 1, true},  {&ofs_system_arraycopy_2byte_r, 2, true},
    {&ofs_system_arraycopy_4byte_r, 4, true},  {&ofs_system_arraycopy_8byte_r, 8, true},
};

// Descending movers take the addresses just past the ranges: 3 elements of 4 bytes pass source +
// 12 and destination + 12. Either kind must hand back the pointers it was given.
void move(const mover& m, const char* source, char* destination, uint32_t count) {
  uint32_t bytes = count * uint32_t(m.size);
  const void* s = m.descending ? source + bytes : source;
  void* d = m.descending ? destination + bytes : destination;
  void* after[2] = {};
  torvane_test_move(m.fn, s, d, count, after);
  EXPECT_EQ(after[0], s) << "ESI not kept";
  EXPECT_EQ(after[1], d) << "EDI not kept";
}

std::vector<char> pattern(size_t n) {
  std::vector<char> v(n);
  // As 7 is odd, the values repeat only after 256 bytes, so a copy shifted by a few bytes shows
  // up.
  for (size_t i = 0; i < n; ++i) v[i] = char(i * 7 + 3);
  return v;
}

TEST(ArrayCopy, SeparateRangesAtEveryAlignment) {
  for (const mover& m : kMovers) {
    for (uint32_t count = 0; count <= 37; ++count) {
      // Offsets step by the element size but by no more than 4, so the 8-byte movers also meet
      // destinations at offset 4.
      for (int offset = 0; offset < 8; offset += m.size < 4 ? m.size : 4) {
        SCOPED_TRACE(std::to_string(m.size) + (m.descending ? "_r" : "") + " count " + std::to_string(count) +
                     " offset " + std::to_string(offset));
        std::vector<char> source = pattern(400);
        std::vector<char> actual(400, 'x');
        // The whole buffer is compared, so a write outside the range shows as a lost 'x'. The
        // longest copy, 37 * 8 = 296 bytes, ends at 316 of 400.
        std::vector<char> expected(400, 'x');
        memcpy(expected.data() + 16 + offset, source.data() + 8, count * uint32_t(m.size));
        move(m, source.data() + 8, actual.data() + 16 + offset, count);
        ASSERT_EQ(actual, expected);
      }
    }
  }
}

TEST(ArrayCopy, OverlapsInTheMoversDirection) {
  for (const mover& m : kMovers) {
    for (uint32_t count : {1u, 3u, 5u, 9u, 17u, 33u}) {
      for (int shift = 1; shift <= 20; ++shift) {
        // Only shifts by whole elements are tried: 8 and 16 for the 8-byte movers.
        if (shift % m.size) continue;
        SCOPED_TRACE(std::to_string(m.size) + (m.descending ? "_r" : "") + " count " + std::to_string(count) +
                     " shift " + std::to_string(shift));
        std::vector<char> actual = pattern(400);
        std::vector<char> expected = actual;
        // Ascending movers serve a destination below the source, descending
        // ones a destination above it.
        char* source = actual.data() + 100;
        char* destination = m.descending ? source + shift : source - shift;
        memmove(expected.data() + (destination - actual.data()), expected.data() + 100, count * uint32_t(m.size));
        move(m, source, destination, count);
        ASSERT_EQ(actual, expected);
      }
    }
  }
}

TEST(ArrayCopy, ZeroLengthTouchesNoMemory) {
  for (const mover& m : kMovers) {
    // With a count of zero the start and end of a range coincide, so both directions take the same
    // addresses.
    void* after[2] = {};
    // Addresses that would fault if anything were read or written.
    torvane_test_move(m.fn, reinterpret_cast<void*>(0x11), reinterpret_cast<void*>(0x22), 0, after);
    EXPECT_EQ(after[0], reinterpret_cast<void*>(0x11));
  }
}

TEST(ArrayCopy, HelperSlots) {
  EXPECT_EQ(torvane::jit_helper_table[139], uint32_t(uintptr_t(&ofs_system_arraycopy_1byte)));
  EXPECT_EQ(torvane::jit_helper_table[146], uint32_t(uintptr_t(&ofs_system_arraycopy_8byte_r)));
  EXPECT_STREQ(torvane::jit_helper_names[146], "ofs_system_arraycopy_8byte_r");
}

}  // namespace
