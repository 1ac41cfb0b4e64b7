// Work memory: size texts, work pools (reset, release, reuse, destroy) and
// the long jump when a pool cannot grow.
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/driver/torvane.h"
#include "torvane_fixture.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using namespace torvane;

TEST(WorkMemory, ParsesSizeTexts) {
  struct Case {
    const char* text;
    uint32_t bytes;
  };
  const Case cases[] = {{"8M", 8388608}, {"1.5K", 1536}, {"12x", 0},   {"4096", 4096},
                        {"2k", 2048},    {"", 0},         {"1K5", 15360}, {"0.5m", 524288}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(jit_parse_size(c.text), c.bytes);
  }
}

TEST(WorkAreas, FillsCoverExactlyTheirArea) {
  struct Case {
    int offset;
    int size;
  };
  const Case cases[] = {{0, 0}, {1, 1}, {1, 3}, {3, 9}, {0, 16}, {2, 30}, {4, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset) + "+" + std::to_string(c.size));
    alignas(4) uint8_t area[48];
    memset(area, 0xAB, sizeof area);
    bb_zero_bytes(area + c.offset, c.size);
    for (int i = 0; i < 48; ++i) EXPECT_EQ(area[i], i >= c.offset && i < c.offset + c.size ? 0 : 0xAB) << i;
  }
  alignas(4) uint32_t words[6] = {1, 1, 1, 1, 1, 1};
  bb_fill_words(words + 1, 0x12345678, 16);
  EXPECT_EQ(words[0], 1u);
  EXPECT_EQ(words[4], 0x12345678u);
  EXPECT_EQ(words[5], 1u);
  bb_zero_words(words, 8);
  EXPECT_EQ(words[1], 0u);
  EXPECT_EQ(words[2], 0x12345678u);
}

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override { jit_mem_init(); }
  void TearDown() override {
    jit_wmem_free_all();
    for (void* p : filler) jit_mem_free(p);
    jit_mem_set_heap_limit(0);
  }
  // Leaves the work region without room and the heap without more.
  void exhaustWorkRegion() {
    jit_mem_set_heap_limit(jit_mem_heap_used());
    for (uint32_t size : {60000u, 4000u, 200u, 8u})
      while (void* p = jit_mem_alloc(size, MEM_ATTACH)) filler.push_back(p);
  }
  // The block map is consistent: a check that fails reports on stderr.
  void expectConsistent() {
    testing::internal::CaptureStderr();
    mem_dump();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
  std::vector<void*> filler;
};

TEST_F(PoolTest, CodeBlocksComeFromTheFrontAndCoalesceWhenFreed) {
  char* a = static_cast<char*>(jit_mem_alloc(100, MEM_COMPILED_METHOD));
  char* b = static_cast<char*>(jit_mem_alloc(100, MEM_COMPILED_METHOD));
  char* c = static_cast<char*>(jit_mem_alloc(100, MEM_COMPILED_METHOD));
  // 100 + 4 rounds to 104; each block has an 8-byte header.
  EXPECT_EQ(b - a, 112);
  EXPECT_EQ(c - b, 112);
  jit_mem_free(a);
  jit_mem_free(c);
  jit_mem_free(b);
  expectConsistent();
  // The three merged with the rest of the chunk: one request the size of
  // all three lands where the first was.
  EXPECT_EQ(jit_mem_alloc(320, MEM_COMPILED_METHOD), a);
}

TEST_F(PoolTest, WorkBlocksComeFromTheTop) {
  char* a = static_cast<char*>(jit_mem_alloc(100, MEM_ATTACH));
  char* b = static_cast<char*>(jit_mem_alloc(100, MEM_ATTACH));
  EXPECT_EQ(a - b, 112);
  jit_mem_free(a);
  jit_mem_free(b);
  expectConsistent();
}

TEST_F(PoolTest, ShrinkingGivesTheTailBack) {
  char* a = static_cast<char*>(jit_mem_alloc(1000, MEM_COMPILED_METHOD));
  jit_mem_shrink(a, a + 100);
  char* b = static_cast<char*>(jit_mem_alloc(500, MEM_COMPILED_METHOD));
  EXPECT_EQ(b - a, 104 + 8);
  // A tail under 24 bytes stays with the block.
  jit_mem_shrink(b, b + 490);
  char* c = static_cast<char*>(jit_mem_alloc(8, MEM_COMPILED_METHOD));
  EXPECT_GT(c - b, 500);
  expectConsistent();
}

TEST_F(PoolTest, RegionsGrowByTheirOwnRules) {
  size_t before = jit_mem_heap_used();
  // A code request larger than a code chunk fails without growing.
  EXPECT_EQ(jit_mem_alloc(kDefaultCodeChunkSize - 8, MEM_COMPILED_METHOD), nullptr);
  EXPECT_EQ(jit_mem_heap_used(), before);
  // A large work request grows the work region by (R + 8) rounded to 8,
  // plus 12.
  void* big = jit_mem_alloc(2000000, MEM_ATTACH);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(jit_mem_heap_used() - before, size_t(2000008 + 8 + 12));
  // A small one that does not fit any more grows it by at least 524288 + 12.
  exhaustWorkRegion();
  jit_mem_set_heap_limit(0);
  before = jit_mem_heap_used();
  void* small = jit_mem_alloc(64, MEM_ATTACH);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(jit_mem_heap_used() - before, size_t(524288 + 12));
  jit_mem_free(big);
  jit_mem_free(small);
  expectConsistent();
}

TEST_F(PoolTest, ManyRandomChangesKeepTheBlockListSound) {
  std::vector<void*> live;
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245 + 12345, (seed >> 8) & 0xFFFF; };
  for (int step = 0; step < 4000; ++step) {
    if (live.empty() || next() % 3 != 0) {
      int kind = next() % 2 ? MEM_COMPILED_METHOD : MEM_POOL_BUFFER;
      if (void* p = jit_mem_alloc(1 + next() % 3000, kind)) live.push_back(p);
    } else {
      size_t i = next() % live.size();
      jit_mem_free(live[i]);
      live.erase(live.begin() + long(i));
    }
  }
  expectConsistent();
  for (void* p : live) jit_mem_free(p);
  expectConsistent();
}

TEST_F(PoolTest, AllocatesResetsAndReusesBuffersInChainOrder) {
  w_pool_ctrl* wpc = jit_wmem_create(0, 0);
  ASSERT_NE(wpc, nullptr);
  EXPECT_EQ(threadMemory().pools, wpc);
  EXPECT_EQ(wpc->num, 1u);
  EXPECT_EQ(wpc->top->size, kDefaultPoolBufferSize);
  EXPECT_EQ(wmem_alloc(wpc, 0), nullptr);
  char* a = static_cast<char*>(wmem_alloc(wpc, 5));
  char* b = static_cast<char*>(wmem_alloc(wpc, 4));
  EXPECT_EQ(b - a, 8);  // sizes round up to 4
  // A request larger than the default buffer gets a buffer of its own size.
  void* big = wmem_alloc(wpc, 40000);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(wpc->num, 2u);
  EXPECT_EQ(wpc->last->size, 40000u);
  w_pool* second = wpc->last;

  jit_wmem_reset(wpc);
  EXPECT_EQ(wmem_alloc(wpc, 16), W_POOL_BODY(wpc->top));
  // Past the first buffer the chained one is reused, not a new one made.
  wmem_alloc(wpc, kDefaultPoolBufferSize);
  EXPECT_EQ(wpc->last, second);
  EXPECT_EQ(wpc->num, 2u);

  jit_wpool_release(wpc);
  EXPECT_EQ(wpc->top->next, nullptr);
  EXPECT_EQ(wpc->num, 1u);
  jit_wmem_destroy(wpc);
  EXPECT_EQ(threadMemory().pools, nullptr);
}

TEST_F(PoolTest, DestroyingTheOlderOfTwoPoolsKeepsTheHead) {
  w_pool_ctrl* older = jit_wmem_create(64, 0);
  w_pool_ctrl* newer = jit_wmem_create(64, 0);
  EXPECT_EQ(threadMemory().pools, newer);
  jit_wmem_destroy(older);
  EXPECT_EQ(threadMemory().pools, newer);
  EXPECT_EQ(newer->older, nullptr);
  testing::internal::CaptureStderr();
  jit_wmem_destroy(nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("'wpc != W_POOL_CTRL_INVALID'"), std::string::npos);
}

// A broken pool is reported in the allocator's words when the pools of the
// thread are freed, and freeing still goes on.
TEST_F(PoolTest, BrokenPoolsAreReportedWhenFreed) {
  w_pool_ctrl* wpc = jit_wmem_create(64, 0);
  ASSERT_NE(wpc, nullptr);
  wpc->current = W_POOL_BODY(wpc->last) + wpc->last->size + 4;
  char* mapText = nullptr;
  size_t mapSize = 0;
  FILE* map = open_memstream(&mapText, &mapSize);
  jit_debug_set_channel(CH_CODE, map);
  testing::internal::CaptureStderr();
  jit_wmem_free_all();
  const std::string report = testing::internal::GetCapturedStderr();
  jit_debug_set_channel(CH_CODE, nullptr);
  fclose(map);
  // The block map follows the report; a free block is in overstrike bold:
  // each character, then three times a backspace and the character.
  const std::string blocks(mapText, mapSize);
  free(mapText);
  EXPECT_NE(blocks.find("mem_dump:---"), std::string::npos) << blocks;
  EXPECT_NE(blocks.find("F\bF\bF\bF"), std::string::npos) << blocks;
  EXPECT_EQ(blocks.find("\b\b"), std::string::npos) << blocks;
  EXPECT_NE(report.find("JIT MEMORY: assertion '(unsigned int)W_POOL_CTRL_CURRENT(wpc) <= "
                        "(unsigned int)((char*)W_POOL_BODY(lastp) + W_POOL_SIZE(lastp))' failed at line "),
            std::string::npos)
      << report;
  EXPECT_NE(report.find(" of jit_fixed_size_buffer\n"), std::string::npos);
  EXPECT_EQ(threadMemory().pools, nullptr);
}

TEST_F(PoolTest, ExhaustedPoolJumpsBackToTheCompile) {
  w_pool_ctrl* wpc = jit_wmem_create(64, 0);
  ASSERT_NE(wpc, nullptr);
  exhaustWorkRegion();
  jmp_buf target;
  threadMemory().longJumpTarget = &target;
  volatile int jumped = 0;
  if (setjmp(target) == 0) {
    wmem_alloc(wpc, 4096);
    ADD_FAILURE() << "no long jump";
  } else {
    jumped = 1;
  }
  threadMemory().longJumpTarget = nullptr;
  EXPECT_EQ(jumped, 1);
  EXPECT_EQ(jit_mem_alloc(0, MEM_ATTACH), nullptr);
}

TEST_F(PoolTest, CodeBlocksNeverExceedACodeChunk) {
  EXPECT_EQ(jit_mem_alloc(kDefaultCodeChunkSize, MEM_COMPILED_METHOD), nullptr);
  void* p = jit_mem_alloc(100, MEM_COMPILED_METHOD);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(jit_mem_free(p), 0);
  EXPECT_EQ(jit_mem_free(nullptr), 0);
}

}  // namespace
