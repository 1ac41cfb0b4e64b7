// Try regions and catch frames (see gencode_catch.h).
#include "jit/torvane/quadruples/gencode_catch.h"

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/register_committed_code.h"

#include <algorithm>

namespace torvane {

// Turns a method's exception table into what compiled code needs to dispatch an exception. Blocks
// first get their try region from the table in bytecode positions; build_catch_frames then works
// on the table in block numbers and lists, for an entry, its own catcher followed by those of
// later enclosing entries. Until the code is written a catcher keeps a table index in its handler
// field, and set_catch_handlers swaps it for an address. That swap can run only once for a method,
// because it overwrites the indices and block numbers it starts from.
void assign_try_regions(methodinformation* minfo, bbattribute** bbTable, int32_t nBb, const pc2bb_table* pc2bb,
                        const jvm::CatchFrame* table, int32_t cfsize, int32_t nJsr, methodblock* mb) {
  // With an empty table the blocks' try_region_no and attributes stay as they came in; they are
  // not set to -1.
  if (cfsize == 0) return;
  const uint32_t length = mb->code_length;
  for (int32_t b = 0; b < nBb; ++b) bbTable[b]->try_region_no = -1;
  jit_method_code_printf(minfo, "### initialize try region no of n_bb=%d BB.\n", nBb);
  jit_method_code_printf(minfo, "### assign try_region to BBs (cfsize=%d)...\n", cfsize);
  // Walking from the last entry to the first lets a lower index overwrite a higher one. With entry
  // 0 over blocks 2 to 3 and entry 1 over blocks 1 to 5, blocks 2 and 3 end with 0 and blocks 1, 4
  // and 5 with 1.
  for (int32_t i = cfsize - 1; i >= 0; --i) {
    const jvm::CatchFrame& e = table[i];
    const int32_t s = pc2bb[std::min<uint32_t>(e.start_pc, length - 1)].bb_no;
    // The end position is exclusive and may equal the code length, so pc2bb must have an entry
    // there too; start and handler are clamped to the last bytecode position instead.
    const int32_t end = pc2bb[std::min<uint32_t>(e.end_pc, length)].bb_no;
    const int32_t h = pc2bb[std::min<uint32_t>(e.handler_pc, length - 1)].bb_no;
    jit_method_code_printf(minfo, "###   cf-index=%d(start_bb(%d)[pc=%d]-end_bb(%d)[pc=%d],catchT=%d)\n", i, s,
                           e.start_pc, end, e.end_pc, e.catchType);
    for (int32_t b = s; b < end; ++b) {
      jit_method_code_printf(minfo, "###     overwrite bb[%d] try_region_no %d by %d\n", b, bbTable[b]->try_region_no,
                             i);
      bbTable[b]->try_region_no = i;
    }
    bbTable[h]->attr |= BBATTR_HANDLER_START;
  }
  if (minfo->channels[CH_CODE]) {
    for (int32_t b = 0; b < nBb; ++b) {
      const bbattribute* bb = bbTable[b];
      jit_method_code_printf(minfo, "|||   bb[%2d](", b);
      for (int32_t k = 0; k < bb->n_fwd_entry; ++k) jit_method_code_printf(minfo, k ? ",%d" : "%d", bb->fwd_entry[k]);
      jit_method_code_printf(minfo, ") try_region_no = %d\n", bb->try_region_no);
    }
  }
  jit_method_code_printf(minfo, "||| set set_try_region_no_flags ...\n");
  bbattribute* entry = bbTable[0];
  bbattribute* first = bbTable[entry->fwd_entry[0]];
  jit_method_code_printf(minfo, "|||   fwd of bb[0] = bb[%d]\n", first->bb_id);
  if (first->try_region_no != entry->try_region_no) first->attr |= BBATTR_SET_TRY_REGION_NO;
  for (int32_t j = 1; j < nBb - 1; ++j) {
    const bbattribute* bb = bbTable[j];
    for (int32_t k = 0; k < bb->n_fwd_entry; ++k) {
      bbattribute* to = bbTable[bb->fwd_entry[k]];
      if (to->try_region_no == bb->try_region_no) continue;
      jit_method_code_printf(minfo, "|||   set (bb[%d:try=%d]=fwd=>)bb[%d:try=%d]\n", j, bb->try_region_no, to->bb_id,
                             to->try_region_no);
      to->attr |= BBATTR_SET_TRY_REGION_NO;
    }
  }
  for (int32_t k = 0; k < nJsr; ++k) {
    // Subroutine targets sit in the entry block's successor list from index cfsize + 1 on, stored
    // as negated block numbers; with cfsize 2 the first one is at index 3.
    bbattribute* to = bbTable[-entry->fwd_entry[cfsize + 1 + k]];
    jit_method_code_printf(minfo, "|||   set (bb[-:try=-]=jsr=>)bb[%d:try=%d]\n", to->bb_id, to->try_region_no);
    to->attr |= BBATTR_SET_TRY_REGION_NO;
  }
  jit_method_code_printf(minfo, "+++ done.\n");
}

namespace {

// Equal ranges enclose each other, so an entry encloses itself, and a later entry with the same
// range counts as an outer catcher.
bool encloses(const jvm::CatchFrame& j, const jvm::CatchFrame& i) {
  return j.start_pc <= i.start_pc && j.end_pc >= i.end_pc;
}

bool sameEntry(const jvm::CatchFrame& a, const jvm::CatchFrame& b) {
  return a.start_pc == b.start_pc && a.end_pc == b.end_pc && a.handler_pc == b.handler_pc &&
         a.catchType == b.catchType;
}

// Committed-code storage that lives with the method's compiled code.
void* committedBlock(methodinformation* minfo, uint32_t size) {
  void* block = nullptr;
  cc_block_alloc(&block, minfo, size);
  if (block) cc_block_shrink(block, static_cast<char*>(block) + size);
  return block;
}

// A handler ignores the thrown object when its first operation links the
// object into a destination nothing keeps.
bool handlerUsesObject(const bbattribute* bb) {
  // Without a first record to look at, the handler is taken to use the object, the answer that
  // loses nothing.
  if (!bb || bb->n_code == 0) return true;
  const codeattribute* first = bb->code[0];
  return Get_OPC(first->op) != OPC_OBJECTLINK || unitClass(first->q.destination) != MC_NOT_USE;
}

}  // namespace

// Makes two passes with the same encloses test: the first counts the catchers of each entry, the
// second fills one shared array in which an entry owns a consecutive run. For the ranges 2-4, 5-6
// and 1-8 the counts are 2, 2 and 1, so five catchers are laid out, with the indices 0, 2, 1, 2, 2
// as handlers.
int compileCatchFrame(methodinformation* minfo, jvm::cp_item_type* cp, const jvm::CatchFrame* table, int32_t size) {
  jit_method_code_printf(minfo, "--- enter compileCatchFrame (cp=%x,cf_jit=%x,size=%d)\n", unsigned(uintptr_t(cp)),
                         unsigned(uintptr_t(table)), size);
  auto* ccf = static_cast<compiled_catch_frame*>(committedBlock(minfo, uint32_t(size) * sizeof(compiled_catch_frame)));
  if (!ccf) return 1;
  minfo->ccf = ccf;
  int32_t total = 0;
  for (int32_t i = 0; i < size; ++i) {
    ccf[i] = {0, nullptr};
    if (i > 0 && sameEntry(table[i], table[i - 1])) {
      // -1 marks a repeat of the entry before it: it gets no catchers, and loops bounded by
      // n_catcher pass over it.
      ccf[i].n_catcher = -1;
      continue;
    }
    ccf[i].n_catcher = 1;
    jit_method_code_printf(minfo, "---    i=%3d: start_bb=%3d end_bb=%3d\n", i, table[i].start_pc, table[i].end_pc);
    for (int32_t j = i + 1; j < size; ++j) {
      const bool outside = encloses(table[j], table[i]);
      jit_method_code_printf(minfo, "---   ii=%3d: start_bb=%3d end_bb=%3d%s", j, table[j].start_pc, table[j].end_pc,
                             outside ? " outside\n" : " not outside\n");
      if (outside) ++ccf[i].n_catcher;
    }
    total += ccf[i].n_catcher;
  }
  auto* catchers = static_cast<catcher*>(committedBlock(minfo, uint32_t(std::max(total, 1)) * sizeof(catcher)));
  if (!catchers) return 1;
  catcher* next = catchers;
  for (int32_t i = 0; i < size; ++i) {
    if (ccf[i].n_catcher == -1) continue;
    ccf[i].catchers = next;
    jit_method_code_printf(minfo, "---   try_reg_no=%d: (%08x) entry=%08x, n_catcher=%d\n", i,
                           unsigned(uintptr_t(&ccf[i])), unsigned(uintptr_t(next)), ccf[i].n_catcher);
    jit_method_code_printf(minfo, "---        code range BB%3d-BB%3d\n", table[i].start_pc, table[i].end_pc);
    int32_t k = i;
    // k starts at i, which encloses itself, so the entry's own catcher comes first. The search for
    // the next k needs no bound, because the counting pass used the same test and found exactly
    // n_catcher matches.
    for (int32_t n = 0; n < ccf[i].n_catcher; ++n, ++k, ++next) {
      while (!encloses(table[k], table[i])) ++k;
      const uint16_t type = table[k].catchType;
      next->reserved = 0;
      // A catch type of 0 catches everything and has no class to name, hence the null.
      next->className = type ? lvEntry<const char*(jvm::cp_item_type*, int)>(jvm::LV_CP_CLASS_NAME)(cp, type) : nullptr;
      next->handler = reinterpret_cast<void*>(uintptr_t(k));
      next->useObject = 1;
      jit_method_code_printf(minfo, "---     idx=%d, hdlr=%08x, exc_name=%s, use_object=%d\n", n, unsigned(k),
                             next->className ? next->className : "(null)", next->useObject);
    }
  }
  jit_method_code_printf(minfo, "--- leave compileCatchFrame\n");
  return 0;
}

const char* complete_catch_frames(methodinformation* minfo, jvm::cp_item_type* cp, jvm::CatchFrame* table,
                                  int32_t size, uint8_t* const* entries) {
  auto* ccf = static_cast<compiled_catch_frame*>(minfo->ccf);
  if (!ccf || !table || !entries) return "no catch frames";
  jit_method_code_printf(minfo, "--- enter compileCatchFrame (cp=%x,cf_jit=%x,size=%d)\n", unsigned(uintptr_t(cp)),
                         unsigned(uintptr_t(table)), size);
  for (int32_t i = 0; i < size; ++i) {
    // Everything is checked before anything is written, so a failure leaves the indices in place.
    // Repeated entries have a count of -1 and drop out of this loop.
    for (int32_t n = 0; n < ccf[i].n_catcher; ++n) {
      catcher& c = ccf[i].catchers[n];
      const auto k = int32_t(reinterpret_cast<uintptr_t>(c.handler));
      JIT_CHECK(k >= 0 && k < size);
      const int32_t bb = table[k].handler_pc;
      if (bb <= 0 || bb >= minfo->n_bb || !entries[bb]) return "a handler block without its catch entry";
    }
  }
  // Every entry is there: the indices become addresses.
  table[0].compiled_CatchFrame = ccf;
  for (int32_t i = 0; i < size; ++i) {
    if (ccf[i].n_catcher == -1) continue;
    jit_method_code_printf(minfo, "---   try_reg_no=%d: (%08x) entry=%08x, n_catcher=%d\n", i,
                           unsigned(uintptr_t(&ccf[i])), unsigned(uintptr_t(ccf[i].catchers)), ccf[i].n_catcher);
    jit_method_code_printf(minfo, "---        code range BB%3d-BB%3d\n", table[i].start_pc, table[i].end_pc);
    for (int32_t n = 0; n < ccf[i].n_catcher; ++n) {
      catcher& c = ccf[i].catchers[n];
      // The index has to be read before the next statement replaces it with the address.
      const int32_t bb = table[reinterpret_cast<uintptr_t>(c.handler)].handler_pc;
      c.handler = entries[bb];
      c.useObject = handlerUsesObject(minfo->bb_table[bb]) ? 1 : 0;
      jit_method_code_printf(minfo, "---     idx=%d, hdlr=%08x, exc_name=%s, use_object=%d\n", n,
                             unsigned(uintptr_t(c.handler)), c.className ? c.className : "(null)", c.useObject);
    }
  }
  jit_method_code_printf(minfo, "--- leave compileCatchFrame\n");
  return nullptr;
}

const char* set_catch_handlers(methodinformation* minfo, uint8_t* const* entries, const uint8_t* codeStart) {
  methodblock* mb = minfo->mb_back_chain;
  auto* table = static_cast<jvm::CatchFrame*>(minfo->eh_table_minfo);
  // complete_catch_frames uses the constant pool only for its trace output, so null will do when
  // there is no class.
  if (const char* why = complete_catch_frames(minfo, mb->fb.clazz ? mb->fb.clazz->constantpool : nullptr, table,
                                              minfo->eh_table_length, entries))
    return why;
  mb->exception_table[0].compiled_CatchFrame = minfo->ccf;
  // The handlers of the compiler's table become code positions (their low
  // 16 bits), read after the catch frames took the block numbers.
  for (int32_t i = 0; i < minfo->eh_table_length; ++i) {
    // The catch entry read here is known to exist: an entry that is not a repeat is its own first
    // catcher and was checked above, and a repeat has the same handler block as its predecessor.
    table[i].handler_pc = uint16_t(entries[table[i].handler_pc] - codeStart);
    jit_method_debug_printf(minfo, "set cf_jit->handler=%x\n", unsigned(table[i].handler_pc));
  }
  return nullptr;
}

int build_catch_frames(methodinformation* minfo) {
  methodblock* mb = minfo->mb_back_chain;
  return compileCatchFrame(minfo, mb->fb.clazz->constantpool, static_cast<const jvm::CatchFrame*>(minfo->eh_table_minfo),
                           minfo->eh_table_length);
}

}  // namespace torvane
