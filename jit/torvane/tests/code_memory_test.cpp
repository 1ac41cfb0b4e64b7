// The memory of generated code: blocks apart from the records, pages that
// are writable or executable but not both, write windows for code that may
// already run, and patches of installed code that take effect.
#include "jit/torvane/vm/code_memory.h"

#include "jit/platform/codepages.h"
#include "jit/torvane/vm/gates.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/register_committed_code.h"
#include "machine_code.h"
#include "torvane_fixture.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstring>
#include <thread>
#include <vector>

using namespace torvane;

namespace {

// mov eax, imm32 / ret
void putReturn(uint8_t* at, uint32_t value) {
  at[0] = 0xB8;
  memcpy(at + 1, &value, 4);
  at[5] = 0xC3;
}

// A block as large as a chunk of code memory, which no other block shares
// pages with wherever earlier tests left free room, and the place in it
// where a test writes code: the block's start when the block begins its
// page (a chunk's first page, as the mapping lists it first), else the first
// page boundary inside it.
struct own_page {
  uint8_t* block;
  uint8_t* at;
};
own_page ownPage() {
  const uintptr_t page = jitplat::codePageSize();
  auto* block = static_cast<uint8_t*>(jit_code_alloc(uint32_t(1u << 20)));
  if (!block) return {nullptr, nullptr};
  if ((uintptr_t(block) - 16) % page == 0) return {block, block};
  return {block, reinterpret_cast<uint8_t*>((uintptr_t(block) + page - 1) & ~(page - 1))};
}

extern "C" uint32_t answerSeven() { return 7; }
extern "C" uint32_t answerNine() { return 9; }

}  // namespace

TEST(CodeMemoryTest, BlocksAreAlignedSizedFreedAndReused) {
  void* a = jit_code_alloc(100);
  void* b = jit_code_alloc(40);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(uintptr_t(a) % 16, 0u);
  EXPECT_EQ(uintptr_t(b) % 16, 0u);
  // The size word before the payload, as the code region's blocks keep it.
  EXPECT_EQ(static_cast<uint32_t*>(a)[-1] & ~15u, 112u);
  EXPECT_TRUE(jit_code_owns(a));
  int local = 0;
  EXPECT_FALSE(jit_code_owns(&local));
  EXPECT_EQ(jit_code_alloc(0), nullptr);

  // A freed block is handed out again; the tail a shrink gives back is the
  // next block's place.
  jit_code_free(b);
  void* again = jit_code_alloc(40);
  EXPECT_EQ(again, b);
  {
    code_write_window window(static_cast<char*>(again) - 16, 16 + 48);
    jit_code_shrink(again, static_cast<char*>(again) + 16);
  }
  EXPECT_EQ(static_cast<uint32_t*>(again)[-1] & ~15u, 16u);
  // Free room that earlier blocks left before it (each too small for `b`,
  // so each holds one such block) is handed out first.
  std::vector<void*> before;
  void* tail = jit_code_alloc(16);
  while (tail && tail != static_cast<char*>(again) + 32 && before.size() < 4096) {
    before.push_back(tail);
    tail = jit_code_alloc(16);
  }
  EXPECT_EQ(tail, static_cast<char*>(again) + 32);
  // The code region's free and shrink reach these blocks too.
  EXPECT_EQ(jit_mem_free(tail), 0);
  EXPECT_EQ(jit_code_alloc(16), tail);
  jit_code_free(tail);
  for (void* block : before) jit_code_free(block);
  jit_code_free(again);
  jit_code_free(a);
}

TEST(CodeMemoryTest, PagesAreWritableOrExecutableAndBothOnlyInAWindow) {
  const own_page own = ownPage();
  uint8_t* block = own.block;
  ASSERT_NE(block, nullptr);
  uint8_t* code = own.at + 16;
  EXPECT_EQ(torvane_test::mappingAccess(code), "rw-");
  putReturn(code, 41);
  ASSERT_TRUE(jit_code_seal(code, 6));
  EXPECT_EQ(torvane_test::mappingAccess(code), "r-x");
  EXPECT_EQ(torvane_test_run_code(code), 41u);
  {
    code_write_window outer(code, 6);
    EXPECT_EQ(torvane_test::mappingAccess(code), "rwx");
    {
      code_write_window inner(code + 1, 4);
      putReturn(code, 42);
    }
    // The inner window's end leaves the outer one open.
    EXPECT_EQ(torvane_test::mappingAccess(code), "rwx");
  }
  EXPECT_EQ(torvane_test::mappingAccess(code), "r-x");
  // The patched code runs, not a stale copy of it.
  EXPECT_EQ(torvane_test_run_code(code), 42u);
  uint8_t bytes[6];
  putReturn(bytes, 43);
  jit_code_write(code, bytes, sizeof bytes);
  EXPECT_EQ(torvane_test::mappingAccess(code), "r-x");
  EXPECT_EQ(torvane_test_run_code(code), 43u);
  // A page with no code left goes back to writable, not executable.
  jit_code_free(block);
  EXPECT_EQ(torvane_test::mappingAccess(code), "rw-");
}

TEST(CodeMemoryTest, ABatchChangesEachPageOnceAndSealsItAtTheEnd) {
  const own_page own = ownPage();
  uint8_t* block = own.block;
  ASSERT_NE(block, nullptr);
  uint8_t* code = own.at + 16;
  {
    code_write_batch outer;
    putReturn(code, 51);
    // Sealed inside a batch: it runs at once, and stays writable.
    ASSERT_TRUE(jit_code_seal(code, 6));
    EXPECT_EQ(torvane_test::mappingAccess(code), "rwx");
    EXPECT_EQ(torvane_test_run_code(code), 51u);
    {
      code_write_batch inner;
      uint8_t bytes[6];
      putReturn(bytes, 52);
      jit_code_write(code, bytes, sizeof bytes);
    }
    // The inner batch's end leaves the outer one open.
    EXPECT_EQ(torvane_test::mappingAccess(code), "rwx");
    EXPECT_EQ(torvane_test_run_code(code), 52u);
    // A window still open at the batch's end keeps its page writable.
    jit_code_open_write(code, 6);
  }
  EXPECT_EQ(torvane_test::mappingAccess(code), "rwx");
  jit_code_close_write(code, 6);
  EXPECT_EQ(torvane_test::mappingAccess(code), "r-x");
  {
    code_write_batch batch;
    jit_code_write(code, code, 1);
    EXPECT_EQ(torvane_test::mappingAccess(code), "rwx");
  }
  // The batch's end seals what its windows left writable.
  EXPECT_EQ(torvane_test::mappingAccess(code), "r-x");
  EXPECT_EQ(torvane_test_run_code(code), 52u);
  {
    code_write_batch batch;
    jit_code_write(code, code, 1);
    // A page freed inside a batch is no longer executable.
    jit_code_free(block);
    EXPECT_EQ(torvane_test::mappingAccess(code), "rw-");
  }
  EXPECT_EQ(torvane_test::mappingAccess(code), "rw-");
}

namespace {

// Writes the code inside two batches and leaves by a long jump, as a compile
// does that runs out of work memory.
[[noreturn]] __attribute__((noinline)) void writeInBatchesAndJump(jmp_buf* guard, uint8_t* code) {
  jit_code_begin_batch();
  jit_code_begin_batch();
  uint8_t bytes[6];
  putReturn(bytes, 62);
  jit_code_write(code, bytes, sizeof bytes);
  longjmp(*guard, 1);
}

}  // namespace

TEST(CodeMemoryTest, AGuardEndsTheBatchesALongJumpLeftOpen) {
  const own_page own = ownPage();
  uint8_t* block = own.block;
  ASSERT_NE(block, nullptr);
  uint8_t* code = own.at + 16;
  putReturn(code, 61);
  ASSERT_TRUE(jit_code_seal(code, 6));
  code_write_batch outer;
  const uint32_t depth = jit_code_batch_depth();
  EXPECT_GE(depth, 1u);
  jmp_buf guard;
  if (setjmp(guard) == 0) writeInBatchesAndJump(&guard, code);
  EXPECT_EQ(jit_code_batch_depth(), depth + 2);
  EXPECT_EQ(torvane_test::mappingAccess(code), "rwx");
  EXPECT_TRUE(jit_code_end_batches_above(depth));
  EXPECT_EQ(jit_code_batch_depth(), depth);
  // The outer batch is still open: the page waits for its end.
  EXPECT_EQ(torvane_test::mappingAccess(code), "rwx");
  EXPECT_EQ(torvane_test_run_code(code), 62u);
  EXPECT_TRUE(jit_code_end_batches_above(depth - 1));
  EXPECT_EQ(torvane_test::mappingAccess(code), "r-x");
  jit_code_begin_batch();  // for the outer batch's end
  // Another thread counts only its own batches: it ends none of these.
  uint32_t otherDepth = 99;
  std::thread([&otherDepth] {
    EXPECT_TRUE(jit_code_end_batches_above(0));
    otherDepth = jit_code_batch_depth();
  }).join();
  EXPECT_EQ(otherDepth, 0u);
  EXPECT_EQ(jit_code_batch_depth(), depth);
  jit_code_free(block);
}

TEST(CodeMemoryTest, CallSitesOfInstalledCodeArePatched) {
  const own_page own = ownPage();
  uint8_t* block = own.block;
  ASSERT_NE(block, nullptr);
  // call answerSeven / ret
  uint8_t* code = own.at;
  code[0] = 0xE8;
  int32_t disp = int32_t(uintptr_t(&answerSeven) - uintptr_t(code + 5));
  memcpy(code + 1, &disp, 4);
  code[5] = 0xC3;
  ASSERT_TRUE(jit_code_seal(code, 6));
  EXPECT_EQ(torvane_test_run_code(code), 7u);
  jit_patch_call_target(code + 5, reinterpret_cast<const void*>(&answerNine));
  EXPECT_EQ(torvane_test::mappingAccess(code), "r-x");
  EXPECT_EQ(torvane_test_run_code(code), 9u);
  jit_code_free(block);
}

// A compiled method's buffer: chained into the committed code after its
// record, writable until installed, and freed with the chain.
class CodeBufferTest : public torvane_test::AttachedMachineTest {};

TEST_F(CodeBufferTest, ACodeBufferIsChainedAfterTheRecordAndFreedWithIt) {
  methodinformation minfo{};
  void* record = nullptr;
  cc_block_alloc(&record, &minfo, sizeof_struct_committed_code());
  ASSERT_NE(record, nullptr);
  void* buffer = nullptr;
  cc_code_block_alloc(&buffer, &minfo, 64);
  ASSERT_NE(buffer, nullptr);
  EXPECT_TRUE(jit_code_owns(static_cast<char*>(buffer) - 4));
  EXPECT_FALSE(jit_code_owns(static_cast<char*>(record) - 4));
  EXPECT_EQ(*static_cast<void**>(minfo.committedCodeChain), static_cast<char*>(buffer) - 4);
  putReturn(static_cast<uint8_t*>(buffer), 5);
  cc_block_shrink(buffer, static_cast<char*>(buffer) + 6);
  ASSERT_TRUE(jit_code_seal(buffer, 6));
  cc_code_block_close(buffer, 64);
  EXPECT_EQ(torvane_test::mappingAccess(buffer), "r-x");
  EXPECT_EQ(torvane_test_run_code(buffer), 5u);
  std::vector<void*> chain;
  for (void* block = minfo.committedCodeChain; block; block = *static_cast<void**>(block)) chain.push_back(block);
  ASSERT_EQ(chain.size(), 2u);
  for (void* block : chain) EXPECT_EQ(jit_mem_free(block), 0);
}
