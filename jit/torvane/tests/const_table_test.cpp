// The constant hash tables of the quadruple phase: the constant-pool table
// points at the pool's own words, the literal table copies values and
// grows without moving what it gave out, and values are told apart by tag
// and words, never by numeric equality.
#include "jit/torvane/dataflow/const_table.h"
#include "jit/torvane/dataflow/dfq_copypropa.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <csetjmp>
#include <cstring>

namespace {

using namespace torvane;
using namespace torvane_test;

using ConstTableTest = FrontEndFixtureTest;

uint32_t floatWord(float f) {
  uint32_t w;
  memcpy(&w, &f, sizeof w);
  return w;
}

TEST_F(ConstTableTest, ThePoolTableRefersToTheConstantPoolsOwnWords) {
  FrontEndRun run(method("floatArith"));
  ASSERT_EQ(run.toQuadruples(), 0);
  const_table_init(&run.minfo);
  const jvm::cp_item_type* cp = cb->constantpool;
  int floats = 0, wide = 0;
  for (int i = 1; i < cb->constantpool_count; ++i) {
    const int tag = jvm::cp_tag(cp, i);
    if (tag != jvm::CONSTANT_Float && tag != jvm::CONSTANT_Long && tag != jvm::CONSTANT_Double) continue;
    SCOPED_TRACE(i);
    EXPECT_EQ(const_table_lookup(&run.minfo, run.minfo.cp_const_table, tag, &cp[i].u), &cp[i].u);
    // The same words under another tag are another value.
    const uint32_t words[2] = {cp[i].u, tag == jvm::CONSTANT_Float ? 0 : cp[i + 1].u};
    const int other = tag == jvm::CONSTANT_Long ? jvm::CONSTANT_Double : jvm::CONSTANT_Long;
    if (tag != jvm::CONSTANT_Float) {
      EXPECT_EQ(const_table_lookup(&run.minfo, run.minfo.cp_const_table, other, words), nullptr);
    }
    (tag == jvm::CONSTANT_Float ? floats : wide) += 1;
    if (tag != jvm::CONSTANT_Float) ++i;
  }
  EXPECT_GT(floats, 0);
  EXPECT_GT(wide, 0);
  EXPECT_EQ(run.minfo.cp_const_table->n_words, floats + 2 * wide);
  EXPECT_EQ(run.minfo.lit_const_table->n_words, 0);
  EXPECT_EQ(run.minfo.cp_const_table->value_words, nullptr);
}

// The literal table holds at most 32768 words (its counts are 16 bits):
// the value that would need more gives the compile up through the work
// memory's long jump, and what was entered keeps its words.
TEST_F(ConstTableTest, AFullLiteralTableGivesTheCompileUp) {
  FrontEndRun run(method("floatArith"));
  const_table_init(&run.minfo);
  const_hash_table* lit = run.minfo.lit_const_table;
  jmp_buf guard;
  jmp_buf* const saved = threadMemory().longJumpTarget;
  threadMemory().longJumpTarget = &guard;
  volatile uint32_t entered = 0;
  const uint32_t* volatile firstAddress = nullptr;
  if (setjmp(guard) == 0) {
    for (;;) {
      const uint32_t words[2] = {0x40000000u, uint32_t(entered)};
      const uint32_t* at = const_table_enter(&run.minfo, lit, jvm::CONSTANT_Double, words);
      if (entered == 0) firstAddress = at;
      entered = entered + 1;
      if (entered > 16384u) break;  // the table took more than it holds
    }
  }
  threadMemory().longJumpTarget = saved;
  EXPECT_EQ(entered, 16384u);
  EXPECT_EQ(lit->n_words, 32768);
  EXPECT_EQ(lit->max_words, 32768);
  const uint32_t first[2] = {0x40000000u, 0};
  EXPECT_EQ(const_table_lookup(&run.minfo, lit, jvm::CONSTANT_Double, first), firstAddress);
  const uint32_t last[2] = {0x40000000u, 16383};
  const uint32_t* lastAt = const_table_lookup(&run.minfo, lit, jvm::CONSTANT_Double, last);
  ASSERT_NE(lastAt, nullptr);
  EXPECT_EQ(lastAt[1], 16383u);
}

TEST_F(ConstTableTest, TheLiteralTableGrowsWithoutMovingWhatItGaveOut) {
  FrontEndRun run(method("floatArith"));
  const_table_init(&run.minfo);
  const_hash_table* lit = run.minfo.lit_const_table;
  const uint32_t zero = floatWord(0.0f), minusZero = floatWord(-0.0f);
  EXPECT_EQ(const_table_lookup(&run.minfo, lit, jvm::CONSTANT_Float, &zero), nullptr);
  const uint32_t* first = const_table_enter(&run.minfo, lit, jvm::CONSTANT_Float, &zero);
  EXPECT_NE(first, &zero);
  EXPECT_EQ(*first, zero);
  EXPECT_NE(const_table_enter(&run.minfo, lit, jvm::CONSTANT_Float, &minusZero), first);
  EXPECT_EQ(const_table_enter(&run.minfo, lit, jvm::CONSTANT_Float, &zero), first);
  // Thirteen more floats fill 15 of the 16 words; a double then needs two.
  for (uint32_t k = 1; k <= 13; ++k) {
    const uint32_t w = floatWord(float(k));
    const_table_enter(&run.minfo, lit, jvm::CONSTANT_Float, &w);
  }
  ASSERT_EQ(lit->n_words, 15);
  ASSERT_EQ(lit->max_words, 16);
  const uint32_t* before = lit->value_words;
  const uint32_t half[2] = {0, 0x3FE00000};
  const uint32_t* d = const_table_enter(&run.minfo, lit, jvm::CONSTANT_Double, half);
  EXPECT_EQ(lit->max_words, 32);
  EXPECT_NE(lit->value_words, before);
  EXPECT_EQ(lit->n_words, 17);
  EXPECT_EQ(d[0], 0u);
  EXPECT_EQ(d[1], 0x3FE00000u);
  // What was given out before the move still reads its value.
  EXPECT_EQ(*first, zero);
  EXPECT_EQ(const_table_lookup(&run.minfo, lit, jvm::CONSTANT_Float, &zero), first);
  // A long with the same words is another value.
  EXPECT_EQ(const_table_lookup(&run.minfo, lit, jvm::CONSTANT_Long, half), nullptr);
}

// Values in one bucket are told apart by their full hash, tag and words.
TEST_F(ConstTableTest, ValuesSharingABucketAreToldApart) {
  FrontEndRun run(method("floatArith"));
  const_table_init(&run.minfo);
  const_hash_table* lit = run.minfo.lit_const_table;
  const uint32_t a = 5, b = 5 + kConstHashBuckets, c[2] = {5, 0};
  ASSERT_EQ(const_table_hash(jvm::CONSTANT_Float, &a) % kConstHashBuckets,
            const_table_hash(jvm::CONSTANT_Float, &b) % kConstHashBuckets);
  const uint32_t* pa = const_table_enter(&run.minfo, lit, jvm::CONSTANT_Float, &a);
  const uint32_t* pb = const_table_enter(&run.minfo, lit, jvm::CONSTANT_Float, &b);
  EXPECT_NE(pa, pb);
  EXPECT_EQ(const_table_lookup(&run.minfo, lit, jvm::CONSTANT_Float, &a), pa);
  EXPECT_EQ(const_table_lookup(&run.minfo, lit, jvm::CONSTANT_Float, &b), pb);
  EXPECT_EQ(const_table_lookup(&run.minfo, lit, jvm::CONSTANT_Long, c), nullptr);
}

// The dump shows a long or double item high word first, with the double's
// value, whatever the item came from: the pool or a folded constant.
TEST_F(ConstTableTest, TheDumpShowsLongsAndDoublesHighWordFirst) {
  FrontEndRun run(method("floatArith"));
  const_table_init(&run.minfo);
  struct Case {
    int tag;
    uint64_t value;
    const char* line;
  } const cases[] = {
      {jvm::CONSTANT_Float, 0x40200000, "\tFLOAT  40200000 (2.500000)\n"},
      {jvm::CONSTANT_Long, 0x0000000100000002, "\tLONG   00000001 00000002\n"},
      {jvm::CONSTANT_Double, 0x3FF8000000000001, "\tDOUBLE 3FF80000 00000001 (1.500000)\n"},
      {jvm::CONSTANT_Double, 0xC059000000000000, "\tDOUBLE C0590000 00000000 (-100.000000)\n"},
  };
  for (const Case& c : cases) {
    int generated = 0;
    constant_item(&run.minfo, c.tag, c.value, &generated);
    EXPECT_EQ(generated, 1) << c.line;
  }
  gDebug.level = 20;
  gDebug.status |= DEBUG_STATUS_DFAO;
  FILE* trace = fopen(dir.file("trace.txt").c_str(), "w");
  run.minfo.channels[CH_DEBUG] = trace;
  const_table_dump(&run.minfo, run.minfo.lit_const_table);
  run.minfo.channels[CH_DEBUG] = nullptr;
  fclose(trace);
  gDebug.level = 0;
  gDebug.status &= ~DEBUG_STATUS_DFAO;
  const std::string text = readText(dir.file("trace.txt"));
  for (const Case& c : cases) EXPECT_NE(text.find(c.line), std::string::npos) << c.line << text;
}

}  // namespace
