// Blocks appended at the end of a method's block table are laid out where
// they belong: the insertions are recorded, then applied in one
// renumbering of every block number the method holds.
#pragma once

#include "jit/torvane/quadruples/bb_access.h"

#include <cstdint>

namespace torvane {

struct methodinformation;
struct bbattribute;

// The new block order: count pointers copied into the method's block table
// (never more than it holds), n_bb set to count.
void install_bb_table(methodinformation* minfo, bbattribute* const* table, int32_t count);

// Rewrites the block numbers a block's code attributes hold: every jsr's
// target and the target of the jump that ends the block (with a patch
// site's second block and the base block of a goto that has one).
template <class Renumber>
void renumber_code_block_refs(bbattribute* bb, Renumber renumber) {
  for (int32_t k = 0; k < bb->n_code; ++k) {
    codeattribute* c = bb->code[k];
    if (Get_OPC(c->op) == OPC_JSR) c->word[1] = uint32_t(renumber(int32_t(c->word[1])));
  }
  if (bb->n_code == 0) return;
  codeattribute* last = bb->code[bb->n_code - 1];
  switch (Get_OPC(last->op)) {
    case OPC_ICMP1: case OPC_ICMP2: case OPC_ACMP1: case OPC_ACMP2: case OPC_FCMP2_JMP: case OPC_DCMP2_JMP:
    case OPC_LCMP2_JMP: case OPC_METHODBLOCKCHECK: case OPC_MTADDRESSCHECK:
      last->word[1] = uint32_t(renumber(int32_t(last->word[1])));
      break;
    case OPC_GOTO:
      last->word[1] = uint32_t(renumber(int32_t(last->word[1])));
      if (opcodeKind(last->op) != 0 && last->operand != 0) last->operand = uint16_t(renumber(last->operand));
      break;
    case OPC_CHA_PATCH:
      last->word[1] = uint32_t(renumber(int32_t(last->word[1])));
      last->operand2 = uint16_t(renumber(last->operand2));
      break;
    default:
      break;
  }
}

// Records that the blocks first..last (appended where the terminal block
// stood) go before (before = 1) or after (0) the block at position. Non-zero
// on success.
int push_cins(methodinformation* minfo, int32_t position, int32_t first, int32_t last, int32_t before);

// Applies the recorded insertions: blocks move to their places (unreachable
// ones are dropped, the terminal block goes last) and every block number in
// successor lists, jump targets, the exception table, the loop and jsr
// records and, with renumberDfs, the depth-first list is rewritten. Non-zero
// on success; the insertion list is empty afterwards.
int renumber_basic_blocks(methodinformation* minfo, int a, int b, int renumberDfs);

}  // namespace torvane
