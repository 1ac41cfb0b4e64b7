// Block straightening along the depth-first list (see bb_straighten.h).
#include "jit/torvane/frontend/bb_straighten.h"

#include "jit/torvane/frontend/bb_goto_elimination.h"
#include "jit/torvane/frontend/block_graph.h"
#include "jit/torvane/frontend/bytecode_irgen.h"
#include "jit/torvane/frontend/jit_code_duplication.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/bb_renumber.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/quadruples/quad_slots.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace torvane {
namespace {

bool debugOpen() { return jit_channel(CH_DEBUG) != nullptr; }

bool isTwoWayBranch(uint32_t opc) {
  switch (opc) {
    case OPC_ICMP1: case OPC_ICMP2: case OPC_ACMP1: case OPC_ACMP2:
    case OPC_FCMP2_JMP: case OPC_DCMP2_JMP: case OPC_LCMP2_JMP: case OPC_CHA_PATCH:
      return true;
    default:
      return false;
  }
}

}  // namespace

int reverse_cond(methodinformation* minfo) {
  for (int32_t i = minfo->n_dfs_list - 2; i >= 1; --i) {
    bbattribute* bb = minfo->bb_table[minfo->dfs_list[i]];
    if ((bb->attr & BBATTR_UNREACHABLE_CODE) || bb->n_code == 0) continue;
    codeattribute* last = bb->code[bb->n_code - 1];
    if (!isTwoWayBranch(Get_OPC(last->op)) || bb->n_fwd_entry < 2) continue;
    if (abs(bb->fwd_entry[1]) != minfo->dfs_list[i + 1]) continue;
    swap_branch_successors(minfo, bb, last);
  }
  return 1;
}

void renumber_bb_references(bbattribute** old, int32_t newCount, methodinformation* minfo) {
  const int32_t n = minfo->n_bb;
  const int32_t terminal = n - 1;
  auto renumber = [&](int32_t b) {
    JIT_CHECK(b >= 0 && b < n && !(old[b]->attr & BBATTR_UNREACHABLE_CODE));
    return old[b]->bb_id;
  };
  for (int32_t b = 0; b < terminal; ++b) {
    bbattribute* bb = old[b];
    if (bb->attr & BBATTR_UNREACHABLE_CODE) continue;
    for (int32_t k = 0; k < bb->n_fwd_entry; ++k) {
      const int32_t s = bb->fwd_entry[k];
      bb->fwd_entry[k] = s < 0 ? -renumber(-s) : renumber(s);
    }
    if (b == 0) continue;
    JIT_CHECK(bb->n_code > 0);
    renumber_code_block_refs(bb, renumber);
  }
  bbattribute* end = old[terminal];
  JIT_CHECK(end->bb_id == newCount - 1);
  for (int32_t k = 0; k < end->n_bwd_entry; ++k) {
    JIT_CHECK(end->fwd_entry[k] > 0);
    end->fwd_entry[k] = renumber(end->fwd_entry[k]);
  }
  if (auto* table = static_cast<jvm::CatchFrame*>(minfo->eh_table_minfo)) {
    for (int32_t i = 0; i < minfo->eh_table_length; ++i) {
      table[i].handler_pc = uint16_t(renumber(table[i].handler_pc));
      table[i].start_pc = uint16_t(renumber(table[i].start_pc));
      table[i].end_pc = uint16_t(renumber(table[i].end_pc));
      if (debugOpen())
        jit_method_debug_printf(minfo, "renumber cf_jit: handler=%x, start=%x, end=%x\n", table[i].handler_pc,
                                table[i].start_pc, table[i].end_pc);
    }
  }
  for (int32_t j = 0; j < minfo->n_jsr_entry; ++j) {
    jsrinformation& sub = minfo->jsr_entry[j];
    int32_t kept = 0;
    for (int32_t k = 0; k < sub.n_dfs_list; ++k) {
      const int32_t b = sub.dfs_list[k];
      JIT_CHECK(b >= 0 && b < n);
      if (old[b]->attr & BBATTR_UNREACHABLE_CODE) continue;
      sub.dfs_list[kept++] = old[b]->bb_id;
    }
    sub.n_dfs_list = kept;
  }
}

int straighten_bb_along_dfs(methodinformation* minfo) {
  rebuild_bb_cfg(minfo);
  reverse_cond(minfo);
  rebuild_bb_cfg(minfo);
  if (debugOpen()) jit_method_debug_printf(minfo, "after reverse_cond\n");
  dump_codeattr(minfo, minfo->channels[CH_IL]);
  dump_method_info(minfo, minfo->channels[CH_IL]);

  const int32_t n = minfo->n_bb;
  auto* table = static_cast<bbattribute**>(wmem_alloc(minfo->wsid_local, uint32_t(n) * sizeof(bbattribute*)));
  if (!table) return 1;
  int32_t count = 0;
  auto number = [&](int32_t b) {
    JIT_CHECK(count < n);
    bbattribute* bb = minfo->bb_table[b];
    bb->bb_id = count;
    table[count++] = bb;
  };
  for (int32_t k = 0; k < minfo->n_dfs_list - 1; ++k) number(minfo->dfs_list[k]);
  for (int32_t j = 0; j < minfo->n_jsr_entry; ++j)
    for (int32_t k = 0; k < minfo->jsr_entry[j].n_dfs_list; ++k) number(minfo->jsr_entry[j].dfs_list[k]);
  number(minfo->dfs_list[minfo->n_dfs_list - 1]);

  renumber_bb_references(minfo->bb_table, count, minfo);
  install_bb_table(minfo, table, count);
  jit_wmem_reset(minfo->wsid_local);
  return 0;
}

}  // namespace torvane

// Block merging on quadruples.
namespace torvane {
namespace {

// The attribute bits a merged-away block hands to its chain's head: loop
// entry, exit, region top and bottom, the innermost loop's entry and exit,
// the alignment wish and the order of the registers' adaptation.
constexpr uint32_t kHandedOnBits = BBATTR_LOOP_ENTRY_POINT | BBATTR_LOOP_EXIT_POINT | BBATTR_LOOP_REGION_TOP |
                                   BBATTR_LOOP_REGION_BOTTOM | BBATTR_LOOP_INNERMOST_ENTRY_POINT |
                                   BBATTR_LOOP_INNERMOST_EXIT_POINT | BBATTR_FLAG_400000 | BBATTR_FLAG_8000000 |
                                   BBATTR_HAS_ARRAY_ACCESS;

// One chain of the walk: its first node, or none for a chain that began at
// block 1 (which never merges).
struct bb_chain_entry {
  bb_chain_node* head;
  bb_chain_entry* next;
};

void memoryFailure() {
  fprintf(stderr, "Basic Block Straightening Failed because of Memory Allocation Error\n");
  fflush(stderr);
}

bool inLoop(const bbattribute* bb) { return (bb->attr & BBATTR_WITHIN_LOOP) != 0; }
bool inInvalidLoop(const bbattribute* bb) { return (bb->attr & BBATTR_WITHIN_INVALID_LOOP) != 0; }
bool inTry(const bbattribute* bb) { return (bb->attr & BBATTR_IN_TRY) != 0; }

const codeattribute* lastCode(const bbattribute* bb) { return bb->n_code > 0 ? bb->code[bb->n_code - 1] : nullptr; }

// The method whose code a block holds.
const methodblock* blockMethod(const methodinformation* minfo, const bbattribute* bb) {
  return bb->mcontext ? bb->mcontext : minfo->mb_back_chain;
}

bool namedByExceptionTable(const methodinformation* minfo, int32_t block) {
  const auto* table = static_cast<const jvm::CatchFrame*>(minfo->eh_table_minfo);
  for (int32_t i = 0; table && i < minfo->eh_table_length; ++i)
    if (table[i].handler_pc == block) return true;
  return false;
}

// Why f, b's only successor and f's only predecessor, does not continue
// b's chain (the trace text), or none when it does.
const char* chainBreak(const methodinformation* minfo, const bbattribute* b, const bbattribute* f, int flag) {
  if ((f->attr & BBATTR_SET_TRY_REGION_NO) || f->try_region_no != b->try_region_no) return " (try reigon boundary)\n";
  if (inLoop(b) != inLoop(f)) return " (tiles/loops)\n";
  if (b->loop_id != f->loop_id && !(!inLoop(b) && !inLoop(f) && b->tile_id == f->tile_id))
    return " (in different loops)\n";
  if (!flag && (f->attr & BBATTR_GOTO_STACK_BASE)) return " (target is stack base)\n";
  if (inLoop(b) && b->nest_level != f->nest_level && !(inInvalidLoop(b) && inInvalidLoop(f)))
    return " (with different loop nests)\n";
  if (f->attr2 & BBATTR2_TRANSFER_POINT) return " (MMI Transference point)\n";
  if (inTry(b) != inTry(f)) return " (try and no try)\n";
  // What the merged block must hold alike: handler entries and subroutine
  // entries are entered from elsewhere, handler code and loop kinds are
  // block-wide, and a block's code keeps the method it was compiled from.
  if ((f->attr & (BBATTR_HANDLER_START | BBATTR_JSR_ENTRY)) || namedByExceptionTable(minfo, f->bb_id))
    return " (handler or subroutine entry)\n";
  uint32_t alike = BBATTR_WITHIN_EXCEPTION_HANDLE_CODE;
  if (inLoop(b)) alike |= BBATTR_WITHIN_INVALID_LOOP;
  if (within_valid_loop(b)) alike |= BBATTR_WITHIN_INNERMOST_LOOP;
  if ((b->attr & alike) != (f->attr & alike)) return " (different block kinds)\n";
  if (blockMethod(minfo, b) != blockMethod(minfo, f)) return " (another method's code)\n";
  return nullptr;
}

// Builds the chains along the depth-first list; the merge map takes each
// block of a chain to the chain's head. False when memory failed.
bool buildChains(methodinformation* minfo, int flag, int32_t* map, bb_chain_entry** chains) {
  const int32_t n = minfo->n_bb;
  const int32_t terminal = n - 1;
  bb_chain_entry** tail = chains;
  bool failed = false;
  for (int32_t i = 0; i < minfo->n_dfs_list;) {
    const int32_t h = minfo->dfs_list[i];
    bb_chain_node* head = nullptr;
    bb_chain_node** nodeTail = &head;
    auto add = [&](int32_t b) {
      auto* node = static_cast<bb_chain_node*>(wmem_alloc(minfo->wsid, sizeof(bb_chain_node)));
      if (!node) {
        failed = true;
        return;
      }
      *node = {b, nullptr};
      *nodeTail = node;
      nodeTail = &node->next;
    };
    if (h == 0 || h == terminal) {
      const bbattribute* bb = minfo->bb_table[h];
      jit_method_debug_printf(minfo, " BB[%d]: <-%d %d-> (top or bottom)", h, bb->n_bwd_entry, bb->n_fwd_entry);
      add(h);
      ++i;
    } else {
      for (;;) {
        const int32_t b = minfo->dfs_list[i];
        // A block that ends a chain without joining it starts none either.
        if (b == 1) {
          jit_method_debug_printf(minfo, " (BB[1] is special block) \n");
          ++i;
          break;
        }
        if (b == 0 || b == terminal) {
          jit_method_debug_printf(minfo, " (top or bottom) \n");
          ++i;
          break;
        }
        JIT_CHECK(b < n);  // dfs[i] < bb_num
        const bbattribute* bb = minfo->bb_table[b];
        jit_method_debug_printf(minfo, " BB[%d]: <-%d %d-> ", b, bb->n_bwd_entry, bb->n_fwd_entry);
        add(b);
        map[b] = h;
        ++i;
        const codeattribute* last = lastCode(bb);
        if (last && Get_OPC(last->op) == OPC_JSR) {
          jit_method_debug_printf(minfo, " (ended by JSR)\n");
          break;
        }
        if (!flag && last && Get_OPC(last->op) == OPC_GOTO && opcodeKind(last->op) != 0) {
          jit_method_debug_printf(minfo, " (ended by abnormal GOTO)\n");
          break;
        }
        // An empty block joins like any other: its successor may be a join
        // or lie elsewhere in the list.
        const int32_t f = bb->n_fwd_entry == 1 ? bb->fwd_entry[0] : -1;
        if (f <= 0 || f >= n || minfo->bb_table[f]->n_bwd_entry != 1 || i >= minfo->n_dfs_list ||
            minfo->dfs_list[i] != f) {
          jit_method_debug_printf(minfo, " (not straight!!)\n");
          break;
        }
        if (const char* why = chainBreak(minfo, bb, minfo->bb_table[f], flag)) {
          jit_method_debug_printf(minfo, "%s", why);
          break;
        }
      }
    }
    auto* entry = static_cast<bb_chain_entry*>(wmem_alloc(minfo->wsid, sizeof(bb_chain_entry)));
    if (!entry) {
      failed = true;
      continue;
    }
    *entry = {h == 1 ? nullptr : head, nullptr};
    *tail = entry;
    tail = &entry->next;
  }
  return !failed;
}

// A valid loop level's entry, pad and backward-edge blocks moved to their
// chains' heads.
void rewriteLoopEntry(methodinformation* minfo, loopattribute* level, bool valid, const int32_t* map) {
  if (!valid) return;
  const int32_t n = minfo->n_bb;
  if (level->ent >= 0 && level->ent < n) level->ent = map[level->ent];
  if (level->pad) level->pad = minfo->bb_table[map[level->pad->bb_id]];
  if (level->bwd) level->bwd = minfo->bb_table[map[level->bwd->bb_id]];
}

// A loop level's block references moved to their chains' heads.
void rewriteLoopLevel(methodinformation* minfo, loopattribute* level, bool valid, const int32_t* map) {
  const int32_t n = minfo->n_bb;
  auto mapped = [&](int32_t b) { return b >= 0 && b < n ? map[b] : b; };
  auto mappedBlock = [&](bbattribute* bb) { return bb ? minfo->bb_table[mapped(bb->bb_id)] : bb; };
  level->top = mapped(level->top);
  level->bot = mapped(level->bot);
  for (int32_t k = 0; k < level->n_pre; ++k) level->pre[k] = mappedBlock(level->pre[k]);
  // Exits are block ids too (kept on the outer level only); a chain holding
  // two of them names its head once.
  if (!level->loop_exit_bb) return rewriteLoopEntry(minfo, level, valid, map);
  int32_t kept = 0;
  for (int32_t k = 0; k < level->n_loop_exit_bb; ++k) {
    const int32_t e = mapped(level->loop_exit_bb[k]);
    bool seen = false;
    for (int32_t j = 0; j < kept && !seen; ++j) seen = level->loop_exit_bb[j] == e;
    if (!seen) level->loop_exit_bb[kept++] = e;
  }
  level->n_loop_exit_bb = kept;
  rewriteLoopEntry(minfo, level, valid, map);
}

void rewriteLoops(methodinformation* minfo, const int32_t* map) {
  jit_method_debug_printf(minfo, "Rewriting Loop Info\n");
  for (int32_t l = 0; l < minfo->n_loops; ++l) {
    loopinformation* loop = minfo->loop_table[l];
    if (!loop || !loop->outer || loop->id != l) continue;
    const bool valid = !(loop->attr & LOOPINFO_INVALID);
    rewriteLoopLevel(minfo, loop->outer, valid, map);
    if (!valid || loop->nest_level <= 1 || !loop->inner) continue;
    for (int32_t k = loop->nest_level - 2; k >= 0; --k)
      if (loop->inner[k]) rewriteLoopLevel(minfo, loop->inner[k], valid, map);
  }
  jit_method_debug_printf(minfo, "Rewriting Loop Info end\n");
}

// The gotos that end the chain's blocks but its last (they go when the
// blocks merge); *total receives the chain's code count.
int32_t chainTailGotos(const methodinformation* minfo, const bb_chain_node* head, int32_t* total) {
  int32_t gotos = 0;
  *total = 0;
  for (const bb_chain_node* node = head; node; node = node->next) {
    const bbattribute* bb = minfo->bb_table[node->idx];
    *total += bb->n_code;
    const codeattribute* last = lastCode(bb);
    if (node->next && last && Get_OPC(last->op) == OPC_GOTO) ++gotos;
  }
  return gotos;
}

// A chain of gotos and empty blocks would leave its head without code: it
// stays as it is.
bool chainKeepsCode(const methodinformation* minfo, const bb_chain_node* head) {
  int32_t total = 0;
  const int32_t gotos = chainTailGotos(minfo, head, &total);
  return total - gotos > 0;
}

void keepApart(int32_t* map, const bb_chain_node* head) {
  for (const bb_chain_node* node = head; node; node = node->next) map[node->idx] = node->idx;
}

}  // namespace

int merge_bb_chain(methodinformation* minfo, bb_chain_node* head) {
  if (!head->next || !chainKeepsCode(minfo, head)) {
    jit_method_debug_printf(minfo, "Nothing to be done.\n");
    return 1;
  }
  bbattribute* first = minfo->bb_table[head->idx];
  JIT_CHECK(!(first->attr & BBATTR_UNREACHABLE_CODE));  // !n_unreachable_code
  JIT_CHECK(!(first->attr & BBATTR_JSR_ENTRY));         // !n_jsr_entry_point
  int32_t total = 0;
  const int32_t tailGotos = chainTailGotos(minfo, head, &total);
  bbattribute* lastBlock = first;
  for (const bb_chain_node* node = head; node; node = node->next) lastBlock = minfo->bb_table[node->idx];
  auto* code = static_cast<codeattribute**>(wmem_alloc(minfo->wsid, uint32_t(total) * sizeof(codeattribute*)));
  if (!code) {
    fprintf(stderr, "not enough memory\n");
    fflush(stderr);
    return 0;
  }
  int32_t count = 0;
  uint32_t handedOn = 0;
  for (const bb_chain_node* node = head; node; node = node->next) {
    bbattribute* bb = minfo->bb_table[node->idx];
    for (int32_t k = 0; k < bb->n_code; ++k) {
      codeattribute* c = bb->code[k];
      const uint32_t opc = Get_OPC(c->op);
      if (k == bb->n_code - 1 && opc == OPC_GOTO) {
        if (node->next) continue;  // the next block follows
        // The successor is reached by the block's end; a goto that sets the
        // operand stack back for a returned value stays.
        if (opcodeKind(c->op) == 0) make_nop_cattr(c);
      } else if (k == bb->n_code - 1 && opc == OPC_SWITCH && node->next) {
        make_nop_cattr(c);  // every case leads to the next block
      }
      code[count++] = c;
    }
    if (bb == first) continue;
    bb->attr |= BBATTR_UNREACHABLE_CODE;
    // Its codes live on in the head alone: a pass that walks every block
    // must not reach them a second time.
    bb->n_code = 0;
    bb->code = nullptr;
    // Chain invariants (the walk ends a chain where they would not hold).
    JIT_CHECK(!(bb->attr & BBATTR_JSR_ENTRY));
    JIT_CHECK(inLoop(bb) == inLoop(first));
    JIT_CHECK(!inLoop(first) || inInvalidLoop(bb) == inInvalidLoop(first));
    JIT_CHECK(!within_valid_loop(first) ||
              (bb->attr & BBATTR_WITHIN_INNERMOST_LOOP) == (first->attr & BBATTR_WITHIN_INNERMOST_LOOP));
    JIT_CHECK((bb->attr & BBATTR_WITHIN_EXCEPTION_HANDLE_CODE) == (first->attr & BBATTR_WITHIN_EXCEPTION_HANDLE_CODE));
    JIT_CHECK(inTry(bb) == inTry(first));
    handedOn |= bb->attr & kHandedOnBits;
    first->attr2 |= bb->attr2 & BBATTR2_HAS_CALL;
    first->min_int = std::min(first->min_int, bb->min_int);
    first->max_int = std::max(first->max_int, bb->max_int);
    first->min_fp = std::min(first->min_fp, bb->min_fp);
    first->max_fp = std::max(first->max_fp, bb->max_fp);
    first->n_bb_invoke += bb->n_bb_invoke;
    first->n_inline_sites += bb->n_inline_sites;
    first->block_nlocals = std::max(first->block_nlocals, bb->block_nlocals);
    first->n_inline_lvars = std::max(first->n_inline_lvars, bb->n_inline_lvars);
  }
  JIT_CHECK(count == total - tailGotos);  // total_n_code - tail_goto > 0
  first->n_fwd_entry = lastBlock->n_fwd_entry;
  first->fwd_entry = lastBlock->fwd_entry;
  first->attr |= handedOn;
  // The head's own goto went; the last block's is a no-operation now.
  first->attr2 &= ~BBATTR2_ENDS_IN_GOTO;
  first->n_code = count;
  minfo->n_code -= tailGotos;
  first->code = code;
  return 1;
}

int straighten_basic_blocks(methodinformation* minfo, int flag, int* changed) {
  *changed = 0;
  if (compileOptWord(1) & OPT1_NBBMERGE) return 0;
  jit_method_debug_printf(minfo, "Entering Basic Block Straightening\n");
  dump_method_info(minfo, minfo->channels[CH_DEBUG]);
  dump_codeattr(minfo, minfo->channels[CH_DEBUG]);
  const int32_t n = minfo->n_bb;
  if (n <= 3) {
    jit_method_debug_printf(minfo, "Only One Basic Block. Nothing To Be Done\n");
    jit_method_debug_printf(minfo, "Leaving Basic Block Straightening\n");
    return 0;
  }
  jit_method_debug_printf(minfo, "#bb %d\n", n - 1);
  auto* map = static_cast<int32_t*>(wmem_alloc(minfo->wsid, uint32_t(n) * sizeof(int32_t)));
  if (!map) {
    memoryFailure();
    return 1;
  }
  for (int32_t b = 0; b < n; ++b) map[b] = b;
  bb_chain_entry* chains = nullptr;
  if (!buildChains(minfo, flag, map, &chains)) {
    memoryFailure();
    return 1;
  }
  // The map names only merges that happen: a chain left without code stays
  // apart.
  for (bb_chain_entry* entry = chains; entry; entry = entry->next)
    if (entry->head && entry->head->next && !chainKeepsCode(minfo, entry->head)) keepApart(map, entry->head);
  jit_method_debug_printf(minfo, "\nShowing the BB-Merging MAP\n");
  for (int32_t b = 0; b < n; ++b) jit_method_debug_printf(minfo, "%4d", b);
  jit_method_debug_printf(minfo, "\n");
  for (int32_t b = 0; b < n; ++b) jit_method_debug_printf(minfo, "%4d", map[b]);
  jit_method_debug_printf(minfo, "\n");
  for (bb_chain_entry* entry = chains; entry; entry = entry->next) {
    jit_method_debug_printf(minfo, "merging (  ");
    for (const bb_chain_node* node = entry->head; node; node = node->next)
      jit_method_debug_printf(minfo, "BB[%d] ", node->idx);
    jit_method_debug_printf(minfo, ")\n");
    if (entry->head && !merge_bb_chain(minfo, entry->head)) keepApart(map, entry->head);
    *changed = 1;
  }
  // References to merged-away blocks move to their heads.
  bbattribute* terminal = minfo->bb_table[n - 1];
  for (int32_t k = 0; k < terminal->n_bwd_entry; ++k) {
    const int32_t p = terminal->fwd_entry[k];
    if (p >= 0 && p < n) terminal->fwd_entry[k] = map[p];
  }
  if (minfo->n_loops > 0) rewriteLoops(minfo, map);
  jit_method_debug_printf(minfo, "Leaving Basic Block Straightening\n");
  return 0;
}

}  // namespace torvane
