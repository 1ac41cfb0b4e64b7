// Loop transformation (see loop_transform.h).
#include "jit/torvane/frontend/loop_transform.h"

#include "jit/torvane/frontend/bb_goto_elimination.h"
#include "jit/torvane/frontend/block_graph.h"
#include "jit/torvane/frontend/bytecode_irgen.h"
#include "jit/torvane/frontend/loop_structure.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/bb_renumber.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_debug_control.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace torvane {
namespace {

// Rewrites loops so that a test at the top of a level is repeated at its bottom, and gives the
// levels it handles an entry pad and, where the bottom leaves the loop, an exit pad.
// transform_loops drives the work: it enlarges the method tables, cuts nests down to the levels
// worth handling, then has transform_loop go from the innermost level outward. New blocks are
// appended at the terminal block's number, and push_cins records where they belong; the
// renumbering at the end settles the layout. Until then block numbers do not follow layout order,
// so edges, predecessor counts, level tables and the transfer point are updated by hand at every
// step.
constexpr uint32_t kKeptWithoutLoopFlags = 0xbfff7000;
constexpr uint32_t BBATTR_ENTRY_PAD = 0x4;
constexpr uint32_t BBATTR_ENTRY_HANDLED = BBATTR_FLAG_400000;
constexpr uint32_t kEntryFlags = BBATTR_LOOP_ENTRY_POINT | BBATTR_LOOP_INNER_ENTRY_POINT | BBATTR_LOOP_INNERMOST_ENTRY_POINT;
constexpr uint32_t kExitFlags = BBATTR_LOOP_EXIT_POINT | BBATTR_LOOP_INNER_EXIT_POINT | BBATTR_LOOP_INNERMOST_EXIT_POINT;
// The flags a pad does not take from the block it is made from.
constexpr uint32_t kPadClears = 0x8dd8;

bool debugOpen() { return jit_channel(CH_DEBUG) != nullptr; }
bbattribute* block(methodinformation* minfo, int32_t b) { return minfo->bb_table[b]; }
bool inRange(int32_t b, const loopattribute* level) { return b >= level->top && b <= level->bot; }
bool isValid(const loopinformation* loop) { return !(loop->attr & LOOPINFO_INVALID); }
bool optimizable(const loopinformation* loop) { return isValid(loop) && !(loop->attr & LOOPINFO_NOT_OPTIMIZABLE); }
bool isOutermost(const loopinformation* loop, const loopattribute* level) { return level == loop->outer; }
bool isInnermost(const loopattribute* level) { return level->nest_level == 0; }

codeattribute* lastCode(const bbattribute* bb) { return bb->n_code ? bb->code[bb->n_code - 1] : nullptr; }

bool isIntCompareBranch(uint32_t opc) {
  return opc == OPC_ICMP1 || opc == OPC_ICMP2 || opc == OPC_ACMP1 || opc == OPC_ACMP2;
}

bool isArrayAccess(uint32_t opc) {
  switch (opc) {
    case OPC_IALOAD: case OPC_IASTORE: case OPC_LALOAD: case OPC_LASTORE: case OPC_FALOAD:
    case OPC_FASTORE: case OPC_DALOAD: case OPC_DASTORE: case OPC_AALOAD: case OPC_AASTORE:
      return true;
    default:
      return false;
  }
}

transfer_point* transferPoint(methodinformation* minfo) {
  if (!(minfo->method_attrib & MATTR_MMI_TRANSFER)) return nullptr;
  return minfo->transfer_point_info;
}

// The levels of a valid loop from index `from` outward.
template <class Visit>
void outward(loopinformation* loop, int from, Visit visit) {
  for (int l = from; l < loop->nest_level; ++l) visit(loop->inner[l]);
}

// Gives a pad block an attribute of its own, so lastCode on a pad is not null. The offset of -1
// ties it to no bytecode.
codeattribute* nopCode(methodinformation* minfo) {
  auto* c = static_cast<codeattribute*>(wmem_alloc(minfo->wsid, sizeof(codeattribute)));
  memset(c, 0, sizeof *c);
  c->bc_offset = -1;
  c->op = OPC_OTHERS | OTHERS_OP_NOP << 16;
  ++minfo->n_code;
  return c;
}

// A pad block made from `from` with one no-operation attribute and one
// successor.
bbattribute* padBlock(methodinformation* minfo, const bbattribute* from, int32_t number, int32_t successor) {
  // The predecessor count stays zero here; the caller sets it once it knows which edges it has
  // moved to the pad.
  auto* pad = static_cast<bbattribute*>(wmem_alloc(minfo->wsid, sizeof(bbattribute)));
  memset(pad, 0, sizeof *pad);
  pad->bb_id = number;
  pad->try_region_no = from->try_region_no;
  pad->mcontext = from->mcontext;
  pad->n_fwd_entry = 1;
  pad->fwd_entry = static_cast<int32_t*>(wmem_alloc(minfo->wsid, sizeof(int32_t)));
  pad->fwd_entry[0] = successor;
  pad->n_code = 1;
  pad->code = static_cast<codeattribute**>(wmem_alloc(minfo->wsid, sizeof(codeattribute*)));
  pad->code[0] = nopCode(minfo);
  pad->block_nlocals = from->block_nlocals;
  return pad;
}

// The terminal block moves to `number`; the table's count follows.
void moveTerminal(methodinformation* minfo, bbattribute* terminal, int32_t number) {
  // Callers must fetch the terminal's pointer before they store a new block in its table slot.
  // With n_bb at 10 the terminal is block 9; a pad takes 9, the terminal becomes 10 and n_bb
  // becomes 11.
  renumber_bbattr(minfo, terminal, number);
  minfo->n_bb = number + 1;
}

// This flag and the forward branch hint exclude each other: whichever is set first stays, and the
// later request is ignored.
void set_search_order_flag(bbattribute* bb) {
  if (!(bb->attr & BBATTR_SEARCH_SUCCESSOR0_LAST) && !(bb->attr2 & BBATTR2_FORWARD_BRANCH))
    bb->attr |= BBATTR_SEARCH_SUCCESSOR0_LAST;
}

void set_forward_branch_hint(bbattribute* bb) {
  if (!(bb->attr2 & BBATTR2_FORWARD_BRANCH) && !(bb->attr & BBATTR_SEARCH_SUCCESSOR0_LAST))
    bb->attr2 |= BBATTR2_FORWARD_BRANCH;
}

// Keeps the jump word in the code in step with a changed successor. Only a goto or the taken side
// (j == 1) of a two-way compare holds a target; a fall-through edge (j == 0) has no word to
// rewrite, and other endings are left alone.
void retarget_last_jump(methodinformation* minfo, bbattribute* bb, int j, int32_t oldTarget, int32_t newTarget) {
  if (bb->bb_id == 0) return;
  codeattribute* last = lastCode(bb);
  JIT_CHECK(last != nullptr);
  const uint32_t opc = Get_OPC(last->op);
  const bool twoWay = isIntCompareBranch(opc) || opc == OPC_FCMP2_JMP || opc == OPC_DCMP2_JMP || opc == OPC_LCMP2_JMP;
  if ((twoWay && j == 1) || opc == OPC_GOTO) {
    JIT_CHECK(opc != OPC_GOTO || j == 0);
    // The word must still name the old target, so the edge table and the code have not drifted
    // apart before this change.
    JIT_CHECK(int32_t(last->word[1]) == oldTarget);
    last->word[1] = uint32_t(newTarget);
  }
}

// Used when an enclosing level is cut away and this block's level becomes the outermost: inner
// entry and exit marks turn into the outermost kind.
void promote_level_flags(bbattribute* bb) {
  bb->attr &= ~BBATTR_WITHIN_INNER_LOOP;
  if (bb->attr & BBATTR_LOOP_INNER_ENTRY_POINT) {
    bb->attr &= ~BBATTR_LOOP_INNER_ENTRY_POINT;
    bb->attr |= BBATTR_LOOP_ENTRY_POINT;
  }
  if (bb->attr & BBATTR_LOOP_INNER_EXIT_POINT) {
    bb->attr &= ~BBATTR_LOOP_INNER_EXIT_POINT;
    bb->attr |= BBATTR_LOOP_EXIT_POINT;
  }
}

// The outermost test comes first, so the only level of a one-level loop, which is both outermost
// and innermost, gets the outermost mark.
void mark_new_level_entry(const loopinformation* loop, const loopattribute* level, bbattribute* bb) {
  if (isOutermost(loop, level))
    bb->attr |= BBATTR_LOOP_ENTRY_POINT;
  else if (isInnermost(level))
    bb->attr |= BBATTR_LOOP_INNERMOST_ENTRY_POINT | BBATTR_WITHIN_INNERMOST_LOOP;
  else
    bb->attr |= BBATTR_LOOP_INNER_ENTRY_POINT | BBATTR_WITHIN_INNER_LOOP;
}

void mark_copy_exit(const loopinformation* loop, const loopattribute* level, bbattribute* bb) {
  if (isOutermost(loop, level))
    bb->attr |= BBATTR_LOOP_EXIT_POINT;
  else if (isInnermost(level))
    bb->attr |= BBATTR_LOOP_INNERMOST_EXIT_POINT | BBATTR_WITHIN_INNERMOST_LOOP;
  else
    bb->attr |= BBATTR_LOOP_INNER_EXIT_POINT | BBATTR_WITHIN_INNER_LOOP;
}

void add_blocks_to_levels(methodinformation* minfo, loopinformation* loop, int from, int32_t first, int32_t last) {
  for (int32_t b = first; b <= last; ++b) {
    // A loop that is invalid or has no level array has just its outer level to extend. Otherwise
    // the blocks join level `from` and the levels around it, while deeper levels do not see them.
    if (!isValid(loop) || !loop->inner) {
      append_loop_block(loop->outer, block(minfo, b));
      continue;
    }
    outward(loop, from, [&](loopattribute* level) { append_loop_block(level, block(minfo, b)); });
  }
}

// The blocks from the level's top to `last` leave the front of its table.
void drop_level_prefix(loopattribute* level, int32_t oldTop, int32_t last) {
  // Only this level gives up the blocks; enclosing levels still hold them. The table must begin
  // with exactly this range, because the removal just moves the table's start: with top 3 and last
  // 4, count is 2 and the first two entries go.
  JIT_CHECK(level->top == oldTop);
  const int32_t count = last - oldTop + 1;
  JIT_CHECK(count >= 0 && count <= level->n_bb);
  for (int32_t k = 0; k < count; ++k) JIT_CHECK(level->bb[k]->bb_id >= oldTop && level->bb[k]->bb_id <= last);
  level->bb += count;
  level->n_bb -= count;
  level->bb_table_size -= count;
}

// The gate blocks that left the loop join the invalid loop around it.
void move_blocks_to_outside_loop(methodinformation* minfo, loopinformation* loop, int32_t first, int32_t last) {
  loopinformation* around = loop->outside;
  if (!around) return;
  loopattribute* level = around->outer;
  for (int32_t b = first; b <= last; ++b) {
    bbattribute* bb = block(minfo, b);
    // Replaces the marks of the loop the block left with those of the invalid loop that now holds
    // it.
    bb->attr = (bb->attr & kKeptWithoutLoopFlags) | BBATTR_WITHIN_LOOP | BBATTR_WITHIN_INVALID_LOOP;
    bb->nest_level = -1;
    bb->loop_id = int16_t(around->id);
    append_loop_block(level, bb);
    // A count of 1 right after the append means the table was empty, so its old top and bot mean
    // nothing and are overwritten instead of compared.
    if (level->n_bb == 1 || b < level->top) level->top = b;
    if (level->n_bb == 1 || b > level->bot) level->bot = b;
  }
}

// The copy of a gate block at number k.
bbattribute* copy_gate_block(methodinformation* minfo, const bbattribute* q, int32_t k) {
  JIT_CHECK(q->n_fwd_entry == 2 && q->fwd_entry[0] == q->bb_id + 1);
  auto* c = static_cast<bbattribute*>(wmem_alloc(minfo->wsid, sizeof(bbattribute)));
  *c = *q;
  // Loop marks are dropped because the copy plays another part than the original; the caller sets
  // the marks that fit its new place.
  c->attr = q->attr & kKeptWithoutLoopFlags & ~BBATTR_ENTRY_HANDLED;
  c->attr2 = 0;
  c->fwd_entry = static_cast<int32_t*>(wmem_alloc(minfo->wsid, 2 * sizeof(int32_t)));
  c->fwd_entry[0] = q->fwd_entry[0];
  c->fwd_entry[1] = q->fwd_entry[1];
  // The copy adds a second edge to the branch target, so that target's predecessor count grows.
  // The fall-through target is not counted, since the caller relinks that edge.
  ++block(minfo, abs(q->fwd_entry[1]))->n_bwd_entry;
  c->n_bwd_entry = 1;
  c->bb_id = k;
  c->code = static_cast<codeattribute**>(wmem_alloc(minfo->wsid, uint32_t(q->n_code) * sizeof(codeattribute*)));
  // The copy needs code records of its own: duplicate_loop_gate later negates the condition and
  // rewrites the target in the last copy, which would change the original test too if the records
  // were shared.
  auto* records = static_cast<codeattribute*>(wmem_alloc(minfo->wsid, uint32_t(q->n_code) * sizeof(codeattribute)));
  for (int32_t i = 0; i < q->n_code; ++i) {
    records[i] = *q->code[i];
    c->code[i] = &records[i];
  }
  minfo->n_code += q->n_code;
  return c;
}

}  // namespace

void mark_integer_constructor_call(codeattribute* c, const char* className, const char* name, const char* signature) {
  if (!className || !name || !signature) return;
  // Comparing first characters rejects most calls before the three full string comparisons run.
  if (className[0] != 'j' || name[0] != '<' || signature[0] != '(') return;
  if (strcmp(className, "java/lang/Integer") == 0 && strcmp(name, "<init>") == 0 && strcmp(signature, "(I)V") == 0)
    c->op |= CATTR_INTEGER_CTOR;
}

// The pad must already be stored in outer->pad. bb1 is cleared here, so anything that depends on
// it has to be decided before this call.
void move_transfer_point_to_entry_pad(methodinformation*, loopattribute* outer, bbattribute* old, transfer_point* tp) {
  JIT_CHECK(tp->bb2 == old && (old->attr2 & BBATTR2_TRANSFER_POINT));
  JIT_CHECK(outer->pad != nullptr);
  outer->pad->attr2 |= BBATTR2_TRANSFER_POINT;
  old->attr2 &= ~BBATTR2_TRANSFER_POINT;
  tp->bb2 = outer->pad;
  tp->bb1 = nullptr;
}

// Moves the transfer point from the loop to the block after its single exit. It needs an outermost
// level whose only exit is its bottom, and that exit's first successor must be reachable, lie
// outside the loop and be neither the first nor the last block.
void move_mmi_transfer_point_to_exit(methodinformation* minfo, loopinformation* loop, transfer_point* tp) {
  loopattribute* outer = loop->outer;
  bbattribute* transfer = tp->bb2;
  const bool fromOuter = (loop->attr & LOOPINFO_MMI_TP_FROM_OUTER) != 0;
  if (!fromOuter) JIT_CHECK(tp->bb1 == nullptr && transfer->bb_id == outer->ent);
  JIT_CHECK(transfer->attr2 & BBATTR2_TRANSFER_POINT);
  JIT_CHECK(outer->n_loop_exit_bb == 1 && outer->bot == outer->loop_exit_bb[0]);
  const bbattribute* exit = block(minfo, outer->loop_exit_bb[0]);
  bbattribute* successor = block(minfo, abs(exit->fwd_entry[0]));
  JIT_CHECK(!(successor->attr & BBATTR_UNREACHABLE_CODE));
  JIT_CHECK(successor->bb_id >= 1 && successor->bb_id <= minfo->n_bb - 2);
  const bool inLoop = (successor->attr & BBATTR_WITHIN_LOOP) != 0;
  JIT_CHECK(!inLoop || successor->loop_id != exit->loop_id);
  transfer->attr2 &= ~BBATTR2_TRANSFER_POINT;
  successor->attr2 |= BBATTR2_TRANSFER_POINT;
  tp->bb2 = successor;
  // Here the loop does not carry the other two transfer flags, as the check demands, so dropping
  // the from-outer flag is enough.
  if (fromOuter) {
    JIT_CHECK(!(loop->attr & (LOOPINFO_WITH_MMI_TRANSFER_POINT | LOOPINFO_MOVABLE_MMI_TRANSFER_POINT)));
    loop->attr &= ~LOOPINFO_MMI_TP_FROM_OUTER;
    return;
  }
  loop->attr &= ~(LOOPINFO_WITH_MMI_TRANSFER_POINT | LOOPINFO_MOVABLE_MMI_TRANSFER_POINT);
  // The successor may belong to another loop, but only to an invalid one, which then takes over
  // the flag saying that it holds the transfer point.
  if (inLoop) {
    loopinformation* around = minfo->loop_table[successor->loop_id];
    JIT_CHECK(around->attr & LOOPINFO_INVALID);
    around->attr |= LOOPINFO_WITH_MMI_TRANSFER_POINT;
  }
}

// Finds the run of test blocks at the level's entry: blocks of this very level that fall through
// to the next number and branch out of the level. With entry 3 and such tests in 3 and 4 the
// result is 3..4; if block 3 does not qualify it is 3..2, so last < first means there is no gate.
void find_gate_range(methodinformation* minfo, loopattribute* level, int32_t* first, int32_t* last) {
  *first = level->ent;
  *last = level->ent - 1;
  for (int32_t q = level->ent; q > 0 && q < level->bot; ++q) {
    const bbattribute* bb = block(minfo, q);
    const codeattribute* end = lastCode(bb);
    // The fall-through must be q + 1 because copy_gate_block and the relinking of the copies rely
    // on that shape. Block 0 and the bottom are kept out by the loop condition.
    const bool gate = bb->nest_level == level->nest_level && bb->n_fwd_entry == 2 && bb->fwd_entry[0] == q + 1 &&
                      !inRange(abs(bb->fwd_entry[1]), level) && end && Get_OPC(end->op) != OPC_CHA_PATCH;
    if (!gate) break;
    *last = q;
  }
}

// True for a level that already has the wanted shape: its entry is its top, and its bottom either
// falls out to the next block or branches back inside.
int is_bottom_tested_level(methodinformation* minfo, loopattribute* level) {
  if (level->ent != level->top) return 0;
  const bbattribute* bottom = block(minfo, level->bot);
  return bottom->nest_level == level->nest_level && bottom->n_fwd_entry == 2 &&
         bottom->fwd_entry[0] == level->bot + 1 && inRange(abs(bottom->fwd_entry[1]), level);
}

// True for a level with at least one gate at the entry and a bottom that does nothing but go back
// to the bwd block. Such a bottom can be redirected to copies of the gates.
int is_top_tested_gate_level(methodinformation* minfo, loopattribute* level) {
  if (level->ent <= 0 || !level->bwd) return 0;
  int32_t g1, g2;
  find_gate_range(minfo, level, &g1, &g2);
  const bbattribute* entry = block(minfo, level->ent);
  const bbattribute* bottom = block(minfo, level->bot);
  return entry->nest_level == level->nest_level && g2 >= g1 && bottom->n_fwd_entry == 1 &&
         bottom->fwd_entry[0] == level->bwd->bb_id;
}

// Splits a nest so that levels 0 to v stay in `loop`, while the blocks around them become a new
// one-level invalid loop. In a nest of three, v = 1 cuts off level 2 and inner[1] becomes the
// outermost; v = 0 leaves just inner[0], and the other blocks of level 1 go to the cut loop too.
// Returns 0 only for a negative v with levels to cut.
int cut_loop_nest(methodinformation* minfo, loopinformation* loop, int v) {
  if (loop->nest_level == v + 1) return 1;
  if (v < 0) return 0;
  JIT_CHECK(v < loop->nest_level - 1);
  loopattribute* outer = loop->outer;
  loopattribute* kept = loop->inner[v];
  // The record comes from the spare entries of loop_table, so the tables must have been enlarged
  // first.
  JIT_CHECK(minfo->n_loops < minfo->loop_table_size);
  loopinformation* cut = minfo->loop_table[minfo->n_loops];
  const int32_t id = minfo->n_loops++;
  memset(cut, 0, sizeof *cut);
  cut->id = id;
  cut->attr = LOOPINFO_GENERATED | LOOPINFO_INVALID;
  cut->nest_level = 1;
  cut->outer = outer;
  outer->nest_level = 0;
  // The new loop goes between `loop` and whatever surrounded it; move_blocks_to_outside_loop later
  // follows this link.
  cut->outside = loop->outside;
  loop->outside = cut;
  // The flag must follow the transfer block. If bb2 is deeper out than v, it now lies in the cut
  // loop; if only bb1 is, the loop keeps the flag and is marked as getting its transfer point from
  // outside.
  if (optimizable(loop) && (loop->attr & LOOPINFO_WITH_MMI_TRANSFER_POINT)) {
    const transfer_point* tp = transferPoint(minfo);
    if (tp && tp->bb2 && v < tp->bb2->nest_level) {
      cut->attr |= LOOPINFO_WITH_MMI_TRANSFER_POINT;
      loop->attr &= ~LOOPINFO_WITH_MMI_TRANSFER_POINT;
    } else if (tp && tp->bb1 && v < tp->bb1->nest_level) {
      loop->attr |= LOOPINFO_MMI_TP_FROM_OUTER;
    }
  }
  // The old outer level record is reused for the cut loop, so its range is saved before its table
  // is emptied and refilled with the blocks outside the kept range.
  const int32_t top = outer->top, bot = outer->bot;
  outer->n_bb = 0;
  for (int32_t w = top; w <= bot; ++w) {
    if (inRange(w, kept)) continue;
    bbattribute* bb = block(minfo, w);
    bb->loop_id = int16_t(id);
    bb->attr |= BBATTR_WITHIN_LOOP | BBATTR_WITHIN_INVALID_LOOP;
    append_loop_block(outer, bb);
  }
  outer->top = outer->n_bb ? outer->bb[0]->bb_id : 0;
  outer->bot = outer->n_bb ? outer->bb[outer->n_bb - 1]->bb_id : 0;
  outer->n_loop_exit_bb = 0;
  outer->loop_exit_bb = nullptr;
  block(minfo, kept->top)->attr |= BBATTR_LOOP_REGION_TOP;
  if (kept->ent) block(minfo, kept->ent)->attr |= BBATTR_LOOP_ENTRY_POINT;
  block(minfo, kept->bot)->attr |= BBATTR_LOOP_REGION_BOTTOM;
  // An outermost level needs a list of its exit blocks, while inner levels carry just a count, so
  // the list is built here for the kept level. It gets an entry for each edge that leaves the
  // range.
  std::vector<int32_t> exits;
  for (int32_t w = kept->top; w <= kept->bot; ++w) {
    bbattribute* bb = block(minfo, w);
    for (int32_t k = 0; k < bb->n_fwd_entry; ++k)
      if (!inRange(abs(bb->fwd_entry[k]), kept)) exits.push_back(w);
    if (bb->nest_level == v) promote_level_flags(bb);
  }
  kept->n_loop_exit_bb = int32_t(exits.size());
  kept->loop_exit_bb = nullptr;
  if (!exits.empty()) {
    kept->loop_exit_bb = static_cast<int32_t*>(wmem_alloc(minfo->wsid, uint32_t(exits.size()) * sizeof(int32_t)));
    memcpy(kept->loop_exit_bb, exits.data(), exits.size() * sizeof(int32_t));
  }
  loop->outer = kept;
  loop->nest_level = v + 1;
  return 1;
}

// Keeps the levels up to the one holding the transfer block, which makes that level the outermost.
int cut_nest_at_transfer_point(methodinformation* minfo, loopinformation* loop) {
  const transfer_point* tp = transferPoint(minfo);
  if (!tp || !tp->bb2) return 1;
  const int level = tp->bb2->nest_level;
  if (loop->nest_level != level + 1) cut_loop_nest(minfo, loop, level);
  return 1;
}

int choose_transform_nest(methodinformation* minfo, loopinformation* loop) {
  if (loop->nest_level == 1 || !loop->inner) return 1;
  // Looks from the outside inward for a level that leads straight into the next one: its gates end
  // right before the inner top, its top has one successor at another level, or both share a top.
  // Levels outside the first match are cut off. Without a match i ends at 0 and only the innermost
  // level is kept.
  int i = loop->nest_level - 1;
  for (; i >= 1; --i) {
    loopattribute* level = loop->inner[i];
    const loopattribute* inside = loop->inner[i - 1];
    const bbattribute* top = block(minfo, level->top);
    int32_t g1, g2;
    find_gate_range(minfo, level, &g1, &g2);
    if (g2 >= g1 && g2 + 1 == inside->top) break;
    if (top->n_fwd_entry == 1 && block(minfo, abs(top->fwd_entry[0]))->nest_level != top->nest_level) break;
    if (level->top == inside->top) break;
  }
  cut_loop_nest(minfo, loop, i);
  return 1;
}

// Two neighbouring levels with the same top and bottom cannot be told apart by block range, so
// transform_loops leaves such a loop alone.
int has_repeated_level(methodinformation*, loopinformation* loop) {
  if (!loop->inner) return 0;
  for (int l = 1; l < loop->nest_level; ++l)
    if (loop->inner[l]->top == loop->inner[l - 1]->top && loop->inner[l]->bot == loop->inner[l - 1]->bot) return 1;
  return 0;
}

// Turns `while` into `if` plus `do while`: the gates are copied to the bottom and the originals
// stay in front as a guard. With gate 3, bottom 7 and terminal 9, the copy becomes block 9, 7
// jumps to 9, 9 branches to 4 or falls out to the exit, and the level starts at 4. Returns 1
// without a change when no gate can be copied.
int duplicate_loop_gate(methodinformation* minfo, loopinformation* loop, loopattribute* level) {
  const bool outermost = isOutermost(loop, level);
  const bool innermost = isInnermost(level);
  const int32_t E = level->ent, B = level->bot;
  const bool withTransfer = (loop->attr & LOOPINFO_WITH_MMI_TRANSFER_POINT) != 0;
  // B + 1 stands for "no array access found". Otherwise gates are copied only up to the first
  // block with an array access, and an access in the entry itself leaves nothing to copy.
  int32_t limit = B + 1;
  if (!withTransfer) {
    for (int32_t q = E; q <= B && limit == B + 1; ++q) {
      const bbattribute* bb = block(minfo, q);
      for (int32_t i = 0; i < bb->n_code; ++i)
        if (isArrayAccess(Get_OPC(bb->code[i]->op))) {
          limit = q;
          break;
        }
    }
    if (limit == E) return 1;
  }
  int32_t g1, g2;
  find_gate_range(minfo, level, &g1, &g2);
  int32_t end = std::min(limit, g2 + 1);
  if (withTransfer)
    for (int32_t q = E; q < B; ++q)
      if (block(minfo, q)->attr2 & BBATTR2_TRANSFER_POINT) {
        // The transfer block must not be duplicated, so copying stops in front of it.
        end = std::min(end, q);
        break;
      }
  if (end <= E) return 1;

  // The first copy overwrites the terminal's table slot, so its pointer is kept here for
  // moveTerminal at the end.
  bbattribute* terminal = block(minfo, minfo->n_bb - 1);
  const int32_t first = minfo->n_bb - 1;
  int32_t k = first;
  for (int32_t q = E; q < end; ++q, ++k) {
    bbattribute* original = block(minfo, q);
    bbattribute* c = copy_gate_block(minfo, original, k);
    minfo->bb_table[k] = c;
    // Where a successor is the entry of a valid loop, the copy becomes one more way into it. This
    // has to run while the copy still names the original successors, before its first edge is
    // changed below.
    for (int32_t s = 0; s < c->n_fwd_entry; ++s) {
      bbattribute* to = block(minfo, abs(c->fwd_entry[s]));
      if (!(to->attr & BBATTR_WITHIN_LOOP) || !(to->attr & kEntryFlags)) continue;
      loopinformation* target = minfo->loop_table[to->loop_id];
      if (!isValid(target) || !target->inner) continue;
      add_pre_entry(minfo, target, to, c);
    }
    c->attr |= BBATTR_WITHIN_LOOP;
    for (int32_t s = 0; s < c->n_fwd_entry; ++s)
      if (!inRange(abs(c->fwd_entry[s]), level)) mark_copy_exit(loop, level, c);
    // The original stays in front of the loop as its guard.
    if (outermost) original->attr &= ~BBATTR_WITHIN_LOOP;
    if (innermost) original->attr &= ~BBATTR_WITHIN_INNERMOST_LOOP;
    // The guard moves one level out. In a nest of three, a guard of level 1 lands in level 2, the
    // outermost, and so is no longer within an inner loop.
    if (!outermost && level->nest_level == loop->nest_level - 2) original->attr &= ~BBATTR_WITHIN_INNER_LOOP;
    if (outermost) {
      // The copies are the exits now; the originals have left the loop, so the exit list must name
      // the copies instead.
      for (int32_t x = 0; x < level->n_loop_exit_bb; ++x)
        if (level->loop_exit_bb[x] == q) level->loop_exit_bb[x] = k;
      original->loop_id = -1;
    } else {
      original->attr &= ~(kEntryFlags | kExitFlags);
      original->nest_level = int16_t(level->nest_level + 1);
    }
    if (loop->attr & LOOPINFO_IN_RARE_PATH) c->attr2 |= BBATTR2_RARE;
    // Chains the copies one after another; the edge of the last copy is replaced below.
    c->fwd_entry[0] = k + 1;
  }
  const int32_t H = first, L = k - 1, F = end, G = end - 1;
  bbattribute* copyH = block(minfo, H);
  bbattribute* copyL = block(minfo, L);
  bbattribute* newTop = block(minfo, F);
  // The new top gains the edge from the last copy, and the old back edge's target loses the one
  // from the bottom.
  ++newTop->n_bwd_entry;
  bbattribute* bottom = block(minfo, B);
  JIT_CHECK(bottom->n_fwd_entry == 1);
  --block(minfo, abs(bottom->fwd_entry[0]))->n_bwd_entry;
  bottom->fwd_entry[0] = H;
  if (codeattribute* last = lastCode(bottom); last && Get_OPC(last->op) == OPC_GOTO) last->word[1] = uint32_t(H);
  copyH->n_bwd_entry = 1;

  codeattribute* test = lastCode(copyL);
  JIT_CHECK(copyL->n_fwd_entry == 2 && copyL->fwd_entry[0] == L + 1 && !inRange(abs(copyL->fwd_entry[1]), level));
  JIT_CHECK(test && isIntCompareBranch(Get_OPC(test->op)));
  // The original test leaves the loop when it holds; the last copy must stay in it. So the
  // condition is negated and the successors trade places: taken goes to the new top F,
  // fall-through to the exit. An exit on `i >= n` becomes a jump to F on `i < n`.
  test->operand = negate_condition(test->operand);
  const int32_t exit = copyL->fwd_entry[1];
  test->word[1] = uint32_t(F);
  copyL->fwd_entry[1] = F;
  copyL->fwd_entry[0] = exit;
  if (copyL->attr & BBATTR_SEARCH_SUCCESSOR0_LAST) {
    copyL->attr &= ~BBATTR_SEARCH_SUCCESSOR0_LAST;
  } else if (copyL->attr2 & BBATTR2_FORWARD_BRANCH) {
    copyL->attr2 &= ~BBATTR2_FORWARD_BRANCH;
    copyL->attr |= BBATTR_SEARCH_SUCCESSOR0_LAST;
  }
  JIT_CHECK(B + 1 < first && !(block(minfo, B + 1)->attr & BBATTR_UNREACHABLE_CODE));

  if (!push_cins(minfo, B, H, L, 0)) return 0;
  const int32_t oldTop = level->top;
  // This uses the level's old top, so it has to come before top, ent and bot are changed below.
  drop_level_prefix(level, oldTop, G);
  add_blocks_to_levels(minfo, loop, level->nest_level, H, L);
  if (outermost) move_blocks_to_outside_loop(minfo, loop, oldTop, G);

  // Only two ways into the new top remain: the last guard and the last copy. The list is rebuilt
  // from these instead of edited.
  level->n_pre = 0;
  push_loop_pre_entry(minfo, level, block(minfo, G));
  push_loop_pre_entry(minfo, level, copyL);
  level->bwd = newTop;
  level->top = level->ent = F;
  level->bot = L;
  mark_new_level_entry(loop, level, newTop);
  // n_bb is raised only now; until here it still has its old value although the copies are in the
  // table.
  moveTerminal(minfo, terminal, L + 1);
  loop->attr |= LOOPINFO_GATE_DUPLICATED;
  return 1;
}

int insert_entry_pad(methodinformation* minfo, loopinformation* loop, loopattribute* level) {
  JIT_CHECK(level->ent == level->top);
  const bool outermost = isOutermost(loop, level);
  const bool innermost = isInnermost(level);
  const int l = level->nest_level;
  bbattribute* entry = block(minfo, level->ent);
  const int32_t E = entry->bb_id;
  const int32_t k = minfo->n_bb - 1;
  bbattribute* terminal = block(minfo, k);
  bbattribute* pad = padBlock(minfo, entry, k, E);
  pad->attr = (entry->attr & ~kPadClears) | BBATTR_ENTRY_PAD;
  if (innermost) pad->attr &= ~BBATTR_WITHIN_INNER_LOOP;
  if (loop->attr & LOOPINFO_IN_RARE_PATH) pad->attr2 |= BBATTR2_RARE;
  pad->nest_level = int16_t(l);
  pad->loop_id = int16_t(loop->id);
  minfo->bb_table[k] = pad;
  entry->attr |= BBATTR_ENTRY_HANDLED;
  // Deeper levels that share this entry see the pad as a way in, replacing the outside
  // predecessors removed from their lists below.
  for (int i = l - 1; i >= 0; --i)
    if (loop->inner[i]->ent == E) push_loop_pre_entry(minfo, loop->inner[i], pad);

  int32_t count = 0;
  // Works on a copy, because the calls below remove entries from the level's own list.
  const std::vector<bbattribute*> pre(level->pre, level->pre + level->n_pre);
  for (bbattribute* from : pre) {
    if (!inRange(from->bb_id, level)) {
      for (int32_t j = 0; j < from->n_fwd_entry; ++j) {
        if (abs(from->fwd_entry[j]) != E) continue;
        // The sign of the edge is kept, since other code here reads targets through abs.
        from->fwd_entry[j] = from->fwd_entry[j] < 0 ? -k : k;
        retarget_last_jump(minfo, from, j, E, k);
      }
      if (!innermost)
        for (int i = l - 1; i >= 0 && loop->inner[i]->ent == E; --i) remove_loop_pre_entry(loop->inner[i], from);
      ++count;
    } else {
      // Predecessors inside the level are back edges. They keep going to the entry and must not
      // pass through the pad, or it would run on every iteration.
      if (!innermost && from->bb_id != level->bot) remove_loop_pre_entry(level, from);
      if (!outermost)
        for (int i = l + 1; i < loop->nest_level && loop->inner[i]->ent == E; ++i)
          remove_loop_pre_entry(loop->inner[i], from);
    }
  }
  pad->n_bwd_entry = count;
  // The entry loses the redirected predecessors and gains the pad. With one outside predecessor
  // and one back edge, the pad gets 1 and the entry stays at 2 - 1 + 1 = 2.
  entry->n_bwd_entry = entry->n_bwd_entry - count + 1;
  if (!outermost) {
    // Enclosing levels that began at the same block now begin at the pad. Because transform_loop
    // works outward, they find this new entry when their turn comes.
    for (int i = l + 1; i < loop->nest_level && loop->inner[i]->ent == E; ++i) {
      loopattribute* around = loop->inner[i];
      JIT_CHECK(around->bwd == entry);
      around->ent = around->top = k;
      around->bwd = pad;
      const uint32_t flag = around == loop->outer ? BBATTR_LOOP_ENTRY_POINT : BBATTR_LOOP_INNER_ENTRY_POINT;
      entry->attr &= ~flag;
      pad->attr |= flag;
    }
  }
  level->pad = pad;
  level->ent = k;
  if (outermost && (entry->attr2 & BBATTR2_TRANSFER_POINT)) {
    transfer_point* tp = transferPoint(minfo);
    if (tp && (loop->attr & LOOPINFO_WITH_MMI_TRANSFER_POINT) && (loop->attr & LOOPINFO_MMI_TP_FROM_OUTER)) {
      bbattribute* transfer = tp->bb2;
      JIT_CHECK(transfer && transfer->loop_id == loop->id && (transfer->attr2 & BBATTR2_TRANSFER_POINT));
      transfer->attr2 &= ~BBATTR2_TRANSFER_POINT;
      pad->attr2 |= BBATTR2_TRANSFER_POINT;
      tp->bb2 = pad;
    } else if (tp && (loop->attr & LOOPINFO_WITH_MMI_TRANSFER_POINT) && tp->bb2 == entry) {
      // This must be decided before the call below, which clears tp->bb1. The point counts as
      // movable only if the loop's single exit is that block.
      if (level->n_loop_exit_bb == 1 && tp->bb1 && level->loop_exit_bb[0] == tp->bb1->bb_id)
        loop->attr |= LOOPINFO_MOVABLE_MMI_TRANSFER_POINT;
      move_transfer_point_to_entry_pad(minfo, level, entry, tp);
    }
  }
  add_blocks_to_levels(minfo, loop, l, k, k);
  entry->attr &= ~kEntryFlags;
  mark_new_level_entry(loop, level, pad);
  // The old top is the anchor for placing the pad, so level->top may change only after this call.
  if (!push_cins(minfo, level->top, k, k, 1)) return 0;
  moveTerminal(minfo, terminal, k + 1);
  level->top = k;
  return 1;
}

// Gathers the exits that lead to the bottom's first successor X in one new block. Exits to other
// places stay as they are, and a bottom that is not an exit needs no pad.
int insert_exit_pad(methodinformation* minfo, loopinformation* loop, loopattribute* level, int32_t oldBottom) {
  bbattribute* bottom = block(minfo, level->bot);
  if (!(bottom->attr & kExitFlags)) return 1;
  const bool outermost = isOutermost(loop, level);
  if (bottom->n_fwd_entry == 2) set_search_order_flag(bottom);
  // For a two-way bottom this is the side that leaves the level, both in the bottom-tested shape
  // and after the successors were swapped by duplicate_loop_gate.
  const int32_t X = abs(bottom->fwd_entry[0]);
  bbattribute* exitBlock = block(minfo, X);
  std::vector<int32_t> exits;
  if (outermost)
    exits.assign(level->loop_exit_bb, level->loop_exit_bb + level->n_loop_exit_bb);
  else
    JIT_CHECK(level->loop_exit_bb == nullptr);
  const int32_t k = minfo->n_bb - 1;
  bbattribute* terminal = block(minfo, k);
  bbattribute* pad = padBlock(minfo, bottom, k, X);
  pad->attr = (bottom->attr & ~kPadClears) | (bottom->attr & kExitFlags) |
              (bottom->attr & (BBATTR_WITHIN_LOOP | BBATTR_WITHIN_INNER_LOOP | BBATTR_WITHIN_INNERMOST_LOOP));
  if (loop->attr & LOOPINFO_IN_RARE_PATH) pad->attr2 |= BBATTR2_RARE;
  pad->nest_level = level->nest_level;
  pad->loop_id = int16_t(loop->id);
  minfo->bb_table[k] = pad;

  // If X is itself the entry of a valid loop, that loop's list of ways in must lose the redirected
  // exits and gain the pad.
  const bool exitIsEntry = (exitBlock->attr & BBATTR_WITHIN_LOOP) && (exitBlock->attr & kEntryFlags) &&
                           isValid(minfo->loop_table[exitBlock->loop_id]);
  auto leaveExitEntry = [&](bbattribute* from) {
    if (!exitIsEntry) return;
    loopinformation* target = minfo->loop_table[exitBlock->loop_id];
    JIT_CHECK(target != loop || exitBlock->nest_level != from->nest_level);
    if (!target->inner) return;
    remove_pre_entry(target, exitBlock, from);
  };
  // Moves every position of `from` naming the exit to the pad.
  auto redirect = [&](bbattribute* from, bool hints) {
    int moved = 0;
    for (int32_t j = 0; j < from->n_fwd_entry; ++j) {
      if (abs(from->fwd_entry[j]) != X) continue;
      from->fwd_entry[j] = k;
      if (hints && from->n_fwd_entry == 2) {
        if (j == 1)
          set_forward_branch_hint(from);
        else
          set_search_order_flag(from);
      }
      retarget_last_jump(minfo, from, j, X, k);
      ++pad->n_bwd_entry;
      --exitBlock->n_bwd_entry;
      ++moved;
    }
    if (moved) {
      from->attr &= ~kExitFlags;
      leaveExitEntry(from);
    }
    return moved;
  };
  int32_t exitCount = level->n_loop_exit_bb;
  if (outermost) {
    int left = 0;
    for (size_t y = 0; y < exits.size();) {
      if (redirect(block(minfo, exits[y]), true)) {
        // The last entry fills the gap, so y stays put and the moved entry is looked at next.
        exits[y] = exits.back();
        exits.pop_back();
        ++left;
      } else {
        ++y;
      }
    }
    JIT_CHECK(left > 0);
    exits.push_back(k);
    exitCount = int32_t(exits.size());
  } else {
    // Inner levels hold a count instead of a list, so their exits are found by walking the level's
    // blocks.
    for (int32_t m = 0; m < level->n_bb; ++m) {
      bbattribute* from = level->bb[m];
      if (from->nest_level != level->nest_level || !(from->attr & kExitFlags)) continue;
      exitCount -= redirect(from, false);
    }
    // Adds the pad's own exit. Three exit edges of which two go to X give 3 - 2 + 1 = 2.
    ++exitCount;
  }
  // Makes up for the edge from the pad to X; each redirected edge was already taken off this
  // count.
  ++exitBlock->n_bwd_entry;
  if (exitIsEntry) {
    loopinformation* target = minfo->loop_table[exitBlock->loop_id];
    if (target->inner)
      add_pre_entry(minfo, target, exitBlock, pad);
  }
  add_blocks_to_levels(minfo, loop, level->nest_level, k, k);
  level->n_loop_exit_bb = exitCount;
  level->loop_exit_bb = nullptr;
  if (outermost) {
    level->loop_exit_bb = static_cast<int32_t*>(wmem_alloc(minfo->wsid, uint32_t(exits.size()) * sizeof(int32_t)));
    memcpy(level->loop_exit_bb, exits.data(), exits.size() * sizeof(int32_t));
  }
  level->bot = k;
  // The pad belongs right before the block that followed the old bottom. level->bot cannot serve
  // as the anchor, since it may name an appended block.
  if (!push_cins(minfo, oldBottom + 1, k, k, 1)) return 0;
  moveTerminal(minfo, terminal, k + 1);
  return 1;
}

int pad_loop_level(methodinformation* minfo, loopinformation* loop, loopattribute* level) {
  const int32_t bottom = level->bot;
  return insert_entry_pad(minfo, loop, level) && insert_exit_pad(minfo, loop, level, bottom);
}

int rotate_loop_level(methodinformation* minfo, loopinformation* loop, loopattribute* level) {
  // Saved before the gates are copied, because duplicate_loop_gate sets level->bot to the last
  // copy and the exit pad still needs the old layout position.
  const int32_t bottom = level->bot;
  if (!duplicate_loop_gate(minfo, loop, level)) return 0;
  if (!insert_entry_pad(minfo, loop, level)) return 0;
  dump_method_info(minfo, minfo->channels[CH_IL]);
  dump_codeattr(minfo, minfo->channels[CH_IL]);
  return insert_exit_pad(minfo, loop, level, bottom);
}

namespace {

// Whether a reachable block of the method's own follows the level's bottom:
// a rotation lays the gate copies and the exit pad out between the two. A
// bottom that is the method's last block (a loop in the last handler, whose
// exits lead back), or that dead code or a block this pass appended
// follows, has no such place, and its level is left as it is.
bool followedByOwnBlock(methodinformation* minfo, const loopattribute* level) {
  const int32_t next = level->bot + 1;
  // The terminal does not count as a block to insert before: with n_bb at 10, next may be at most
  // 8.
  if (next >= minfo->n_bb - 1 || (block(minfo, next)->attr & BBATTR_UNREACHABLE_CODE)) return false;
  for (const cins_entry* c = minfo->cins_list; c; c = c->next)
    if (next >= c->numbers[1] && next <= c->numbers[2]) return false;
  return true;
}

}  // namespace

int transform_loop(methodinformation* minfo, loopinformation* loop) {
  // The region marks come off the old ends and go back on at the end, as padding and rotation can
  // change both top and bot.
  block(minfo, loop->outer->top)->attr &= ~BBATTR_LOOP_REGION_TOP;
  block(minfo, loop->outer->bot)->attr &= ~BBATTR_LOOP_REGION_BOTTOM;
  // Inner levels go first, since their entry pads may replace the entry of the levels around them.
  for (int l = loop->nest_level - 1; l >= 0; --l) {
    loopattribute* level = loop->inner[l];
    JIT_CHECK(level->nest_level == l);
    if (level->ent <= 0) continue;
    bbattribute* entry = block(minfo, level->ent);
    JIT_CHECK(!(entry->attr & BBATTR_IN_TRY) && entry->nest_level <= l);
    if (is_bottom_tested_level(minfo, level)) {
      if (!pad_loop_level(minfo, loop, level)) return 0;
    } else if (entry->nest_level == l && is_top_tested_gate_level(minfo, level) && followedByOwnBlock(minfo, level)) {
      if (!rotate_loop_level(minfo, loop, level)) return 0;
    } else {
      // A level of neither shape is left as it is, but its entry is still marked as handled.
      entry->attr |= BBATTR_ENTRY_HANDLED;
    }
  }
  if (loop->attr & LOOPINFO_MOVABLE_MMI_TRANSFER_POINT) {
    const transfer_point* tp = transferPoint(minfo);
    JIT_CHECK(tp && tp->bb2 && loop->outer->ent == tp->bb2->bb_id);
  }
  if (debugOpen()) jit_method_debug_printf(minfo, "dup finished\n");
  if (gDebug.level > 19 && (gDebug.status & DEBUG_STATUS_DPLC)) {
    dump_method_info(minfo, minfo->channels[CH_IL]);
    dump_codeattr(minfo, minfo->channels[CH_IL]);
  }
  block(minfo, loop->outer->top)->attr |= BBATTR_LOOP_REGION_TOP;
  block(minfo, loop->outer->bot)->attr |= BBATTR_LOOP_REGION_BOTTOM;
  return 1;
}

// Estimates how many blocks may be added. A loop of 5 blocks and 2 levels starts with 5 + 2 * 2 =
// 9, then a = 5 + 9 + 1 = 15 gives a growth of 24 and adds 15 to the total.
void estimate_loop_growth(methodinformation* minfo, int32_t* total) {
  int32_t S = 0;
  for (int32_t i = 0; i < minfo->n_loops; ++i) {
    loopinformation* loop = minfo->loop_table[i];
    loop->bb_growth = int16_t(loop->outer->n_bb + 2 * loop->nest_level);
  }
  for (int32_t i = 0; i < minfo->n_loops; ++i) {
    loopinformation* loop = minfo->loop_table[i];
    const int32_t a = loop->outer->n_bb + loop->bb_growth + 1;
    loop->bb_growth = int16_t(loop->bb_growth + a);
    S += a;
  }
  for (int32_t i = 0; i < minfo->n_loops; ++i) {
    loopinformation* loop = minfo->loop_table[i];
    // An invalid loop can receive guard blocks from loops inside it, so it gets at least the total
    // over the loops.
    if ((loop->attr & LOOPINFO_INVALID) && loop->bb_growth < S) loop->bb_growth = int16_t(S);
  }
  *total = S;
}

int transform_loops(methodinformation* minfo) {
  if (minfo->n_loops == 0) return 1;
  int32_t S = 0;
  estimate_loop_growth(minfo, &S);
  int32_t levels = 0;
  // Summed before any cut. A nest of three can be cut at most twice, so this sum also bounds the
  // number of loop records that cutting can lead to.
  for (int32_t i = 0; i < minfo->n_loops; ++i) levels += minfo->loop_table[i]->nest_level;
  int changed = 0;
  enlarge_method_tables(minfo, S + 1, 0, levels, block(minfo, minfo->n_bb - 1)->n_bwd_entry, 0, 1, &changed);
  generate_bb_cfg(minfo);
  // The count is read once per pass, because cutting appends loops to the table while the pass
  // runs.
  for (int32_t i = 0, n = minfo->n_loops; i < n; ++i) {
    loopinformation* loop = minfo->loop_table[i];
    if (optimizable(loop) && (loop->attr & LOOPINFO_WITH_MMI_TRANSFER_POINT)) cut_nest_at_transfer_point(minfo, loop);
  }
  for (int32_t i = 0, n = minfo->n_loops; i < n; ++i) {
    loopinformation* loop = minfo->loop_table[i];
    // Also reaches a loop that lost its transfer flag to the cut loop in the pass above. Cut loops
    // have a single level and come back unchanged.
    if (!optimizable(loop) || !(loop->attr & LOOPINFO_WITH_MMI_TRANSFER_POINT)) choose_transform_nest(minfo, loop);
  }
  for (int32_t i = 0, n = minfo->n_loops; i < n; ++i) {
    loopinformation* loop = minfo->loop_table[i];
    if (optimizable(loop) && !has_repeated_level(minfo, loop) && !transform_loop(minfo, loop)) return 0;
  }
  // Renumbering is needed only if blocks were recorded for insertion; it puts the appended blocks
  // where push_cins said they belong, and the flow graph is rebuilt afterwards.
  if (minfo->cins_list && !renumber_basic_blocks(minfo, 0, 0, 0)) return 0;
  generate_bb_cfg(minfo);
  return 1;
}

}  // namespace torvane
