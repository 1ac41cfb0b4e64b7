// Block and code-attribute copies on real method bodies after the front
// end: an unshifted copy equals its source, a shifted copy into another
// place of the block table renumbers blocks and locals and turns returns
// into value-carrying jumps to a continuation block; throws still leave to
// the terminal block; no-operations and plain record copies.
#include "frontend_run.h"
#include "torvane_fixture.h"
#include "jit/torvane/frontend/jit_code_duplication.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace torvane_test;

namespace {

class BlockDuplicationTest : public FrontEndFixtureTest {
 protected:
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    useFixtureClass("LoopVersions");
  }
};

// A terminal block with room for every predecessor the copies give it.
struct Terminal {
  explicit Terminal(int32_t id) {
    bb.bb_id = id;
    bb.fwd_entry = preds.data();
  }
  bbattribute bb{};
  std::vector<int32_t> preds = std::vector<int32_t>(64, -1);
};

bool sameRecord(const codeattribute* a, const codeattribute* b) { return memcmp(a, b, sizeof *a) == 0; }

}  // namespace

// Copied in place with no shifts and no continuation, every block keeps its
// flags, edges and code attributes (fresh records, equal bytes); the edges
// to the terminal block reach the copy's terminal block, which lists them.
TEST_F(BlockDuplicationTest, AnUnshiftedCopyEqualsItsSource) {
  for (const char* name : {"sum", "overrun", "matrix"}) {
    SCOPED_TRACE(name);
    FrontEndRun run(method(name));
    ASSERT_EQ(run.run(), 0);
    methodinformation& m = run.minfo;
    const int32_t termId = m.n_bb - 1;
    Terminal term(termId);
    const dup_shifts none{0, 0, 0, 0, termId};
    int toTerm = 0;
    for (int32_t k = 1; k < termId; ++k) {
      const bbattribute* src = m.bb_table[k];
      const bbattribute* copy = duplicate_bbattr(k, src, none, 0, nullptr, &term.bb, &m);
      EXPECT_EQ(copy->bb_id, k);
      EXPECT_EQ(copy->attr, src->attr);
      EXPECT_EQ(copy->nest_level, src->nest_level);
      if (src->attr & BBATTR_UNREACHABLE_CODE) continue;
      ASSERT_EQ(copy->n_code, src->n_code);
      ASSERT_EQ(copy->n_fwd_entry, src->n_fwd_entry);
      for (int32_t e = 0; e < src->n_fwd_entry; ++e) {
        EXPECT_EQ(copy->fwd_entry[e], src->fwd_entry[e]);
        toTerm += src->fwd_entry[e] == termId;
      }
      for (int32_t c = 0; c < src->n_code; ++c) {
        EXPECT_NE(copy->code[c], src->code[c]);
        EXPECT_TRUE(sameRecord(copy->code[c], src->code[c])) << "block " << k << " code " << c;
      }
    }
    EXPECT_GT(toTerm, 0);
    EXPECT_EQ(term.bb.n_bwd_entry, toTerm);
  }
}

// sum copied ten blocks further with its locals three higher and a
// continuation: loads and stores name the shifted locals, branches and
// gotos inside the body the shifted blocks, and the int return becomes a
// goto to the continuation carrying an int, whose stack base (the copy's
// first block) is marked.
TEST_F(BlockDuplicationTest, AShiftedCopyRenumbersAndReturnsToTheContinuation) {
  FrontEndRun run(method("sum"));
  ASSERT_EQ(run.run(), 0);
  methodinformation& m = run.minfo;
  const int32_t n = m.n_bb, termId = n - 1, offset = 10;
  std::vector<bbattribute*> table(size_t(n + offset + 1), nullptr);
  for (int32_t k = 0; k < n; ++k) table[size_t(k)] = m.bb_table[k];
  bbattribute** original = m.bb_table;
  m.bb_table = table.data();
  Terminal term(termId);
  bbattribute cont{};
  cont.bb_id = 50;
  const dup_shifts shifts{offset, 3, 0, 0, termId};
  int returns = 0;
  for (int32_t k = 1; k < termId; ++k) {
    const bbattribute* src = original[k];
    bbattribute* copy = duplicate_bbattr(k + offset, src, shifts, 0, &cont, &term.bb, &m);
    table[size_t(k + offset)] = copy;
    if (src->attr & BBATTR_UNREACHABLE_CODE) continue;
    for (int32_t e = 0; e < src->n_fwd_entry; ++e)
      EXPECT_EQ(copy->fwd_entry[e], src->fwd_entry[e] == termId ? 50 : src->fwd_entry[e] + offset);
    for (int32_t c = 0; c < src->n_code; ++c) {
      const codeattribute* a = src->code[c];
      const codeattribute* b = copy->code[c];
      switch (Get_OPC(a->op)) {
        case OPC_ILOAD: case OPC_ALOAD: case OPC_ISTORE: case OPC_IINC:
          EXPECT_EQ(b->local, a->local + 3);
          break;
        case OPC_ICMP1: case OPC_ICMP2:
          EXPECT_EQ(b->word[1], a->word[1] + offset);
          break;
        case OPC_GOTO:
          EXPECT_EQ(int32_t(b->word[1]), int32_t(a->word[1]) < termId ? int32_t(a->word[1]) + offset
                                                                       : int32_t(a->word[1]));
          break;
        case OPC_IRETURN:
          ++returns;
          EXPECT_EQ(Get_OPC(b->op), OPC_GOTO);
          EXPECT_EQ(opcodeKind(b->op), 2u);
          EXPECT_EQ(b->word[1], 50u);
          EXPECT_EQ(b->operand, offset + 1);
          EXPECT_EQ(b->word[4], uint32_t(-1));
          break;
        default:
          EXPECT_EQ(b->op, a->op);
          break;
      }
    }
  }
  m.bb_table = original;
  EXPECT_EQ(returns, 1);
  EXPECT_EQ(cont.n_bwd_entry, 1);
  EXPECT_EQ(term.bb.n_bwd_entry, 0);
  EXPECT_TRUE(table[size_t(offset + 1)]->attr & BBATTR_GOTO_STACK_BASE);
}

// A return copied to a block below the shifted stack base it would carry
// is an internal error that names the rule.
TEST_F(BlockDuplicationTest, AReturnCopiedBelowItsStackBaseIsAnInternalError) {
  FrontEndRun run(method("sum"));
  ASSERT_EQ(run.run(), 0);
  methodinformation& m = run.minfo;
  const int32_t termId = m.n_bb - 1, offset = 10;
  int32_t returning = -1;
  for (int32_t k = 1; k < termId && returning < 0; ++k)
    for (int32_t c = 0; c < m.bb_table[k]->n_code; ++c)
      if (Get_OPC(m.bb_table[k]->code[c]->op) == OPC_IRETURN) returning = k;
  ASSERT_GT(returning, 0);
  Terminal term(termId);
  bbattribute cont{};
  cont.bb_id = 50;
  const dup_shifts shifts{offset, 0, 0, 0, termId};
  EXPECT_DEATH(duplicate_bbattr(offset, m.bb_table[returning], shifts, 0, &cont, &term.bb, &m),
               "assertion 'bb_offset\\+1 == id_bbattr \\(bbattr\\)'");
}

// A block that throws leaves to the copy's terminal block even with a
// continuation; an unreachable block is copied with its flags, nesting and
// id only; the caller's reference flags add only the inherited bits.
TEST_F(BlockDuplicationTest, ThrowsLeaveToTheTerminalAndUnreachableBlocksStayEmpty) {
  methodinformation m{};
  m.wsid = jit_wmem_create(0, 0);
  codeattribute load{}, thrower{};
  load.op = OPC_ALOAD;
  load.local = 2;
  thrower.op = OPC_ATHROW;
  codeattribute* code[2] = {&load, &thrower};
  int32_t edges[1] = {7};
  bbattribute src{};
  src.bb_id = 3;
  src.n_code = 2;
  src.code = code;
  src.n_fwd_entry = 1;
  src.fwd_entry = edges;
  src.nest_level = 2;
  Terminal term(30);
  bbattribute cont{};
  cont.bb_id = 31;
  const dup_shifts shifts{20, 1, 0, 0, 7};
  const bbattribute* copy = duplicate_bbattr(23, &src, shifts, 0xFFFFFFFFu, &cont, &term.bb, &m);
  EXPECT_EQ(copy->attr, DUP_INHERITED_BB_FLAGS);
  EXPECT_EQ(copy->fwd_entry[0], 30);
  EXPECT_EQ(term.bb.n_bwd_entry, 1);
  EXPECT_EQ(term.preds[0], 23);
  EXPECT_EQ(cont.n_bwd_entry, 0);
  EXPECT_EQ(copy->code[0]->local, 3);
  src.attr = BBATTR_UNREACHABLE_CODE;
  const bbattribute* empty = duplicate_bbattr(24, &src, shifts, 0, &cont, &term.bb, &m);
  EXPECT_EQ(empty->bb_id, 24);
  EXPECT_EQ(empty->attr, BBATTR_UNREACHABLE_CODE);
  EXPECT_EQ(empty->nest_level, 2);
  EXPECT_EQ(empty->n_code, 0);
  EXPECT_EQ(empty->n_fwd_entry, 0);
  EXPECT_EQ(empty->code, nullptr);
  jit_wmem_destroy(m.wsid);
}

// No-operations keep nothing of what they were; record copies copy whole
// records, into one contiguous array when new ones are made.
// The copies take the records given back to the method first, then new
// ones; each holds its source's bytes either way.
TEST_F(BlockDuplicationTest, CopiesReuseTheRecordsGivenBack) {
  FrontEndRun run(method("sum"));
  ASSERT_EQ(run.run(), 0);
  methodinformation& m = run.minfo;
  int32_t k = 1;
  while (k < m.n_bb - 1 && m.bb_table[k]->n_code < 2) ++k;
  ASSERT_LT(k, m.n_bb - 1);
  const bbattribute* src = m.bb_table[k];
  codeattribute given[1]{};
  codeattribute* none = nullptr;
  memcpy(&given[0], &none, sizeof none);
  m.free_cattrs = &given[0];
  Terminal term(m.n_bb - 1);
  const dup_shifts shifts{0, 0, 0, 0, m.n_bb - 1};
  const bbattribute* copy = duplicate_bbattr(k, src, shifts, 0, nullptr, &term.bb, &m);
  ASSERT_EQ(copy->n_code, src->n_code);
  EXPECT_EQ(copy->code[0], &given[0]);
  EXPECT_EQ(m.free_cattrs, nullptr);
  for (int32_t c = 0; c < src->n_code; ++c) {
    EXPECT_TRUE(sameRecord(copy->code[c], src->code[c])) << c;
    if (c > 0) {
      EXPECT_NE(copy->code[c], &given[0]);
    }
  }
}

TEST_F(BlockDuplicationTest, NoOperationsAndRecordCopies) {
  methodinformation m{};
  m.wsid = jit_wmem_create(0, 0);
  codeattribute a{}, b{}, c{};
  a.op = OPC_ICMP2 | (3u << 16);
  a.word[1] = 9;
  a.operand = 4;
  a.local = 5;
  b = a;
  b.op = OPC_IINC;
  c = a;
  codeattribute* code[3] = {&a, &b, &c};
  bbattribute bb{};
  bb.code = code;
  bb.n_code = 3;
  nop_cattrs(&bb, 0, 1);
  for (const codeattribute* n : {&a, &b}) {
    EXPECT_EQ(n->op, OPC_OTHERS | (OTHERS_OP_NOP << 16));
    EXPECT_EQ(n->word[1], 0u);
    EXPECT_EQ(n->operand, 0);
    EXPECT_EQ(n->local, 0);
    EXPECT_EQ(n->word[4], uint32_t(-1));
  }
  EXPECT_EQ(c.op, OPC_ICMP2 | (3u << 16));
  codeattribute* copies[3] = {};
  dup_cattrs(copies, code, 3, &m);
  for (int k = 0; k < 3; ++k) {
    EXPECT_TRUE(sameRecord(copies[k], code[k]));
    EXPECT_EQ(copies[k], copies[0] + k);
  }
  codeattribute d{};
  codeattribute* into[1] = {&d};
  copy_cattrs_to(into, &code[2], 1);
  EXPECT_TRUE(sameRecord(&d, &c));
  codeattribute* pointers[3] = {};
  copy_cattr_ptrs(pointers, code, 3);
  EXPECT_EQ(pointers[2], &c);
  jit_wmem_destroy(m.wsid);
}
