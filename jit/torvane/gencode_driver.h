// The per-method code generation driver and its method information record.
#pragma once

#include "jit/torvane/jit_debug.h"
#include "jit/torvane/jit_fixed_size_buffer.h"
#include "jit/torvane/jit_interface.h"

#include <cstdio>

namespace torvane {

struct committed_code;
struct prt_table;

// method_attrib bits.
constexpr uint32_t MATTR_MMI_TRANSFER = 0x8000;       // mixed-mode transfer requested
constexpr uint32_t MATTR_NO_RETRY = 0x200;            // no lower level after a failure
constexpr uint32_t MATTR_SETUP = 0x20000000;
constexpr uint32_t MATTR_NBCOPT = 0x08000000;
constexpr uint32_t MATTR_LEVEL0 = 0x80000000u;
constexpr uint32_t MATTR_QUADRUPLE = 0x00400000;

struct methodinformation {
  methodinformation* owner;      // the record holding the recompilation record
  uint32_t method_attrib;
  w_pool_ctrl* wsid;             // the work pool of the compile
  w_pool_ctrl* wsid_local;       // short-lived data of one phase
  w_pool_ctrl* wsid_method;      // the per-method pool
  int32_t n_reference;           // nref_minfo
  methodblock* mb_back_chain;
  int32_t maxstack;
  int32_t nlocals;
  void** rejit_info;
  bool ownsRejit;
  uint32_t transferRequest;
  prt_table* prt;                // the pre-resolution table
  void* committedCodeChain;      // the method's committed-code blocks
  void* attempt;                 // per-attempt pointer
  FILE* channels[kTraceChannels];
};

// Work-area fills for the phases: every 32-bit word of the area (size a
// multiple of 4), and any number of bytes at any alignment.
void bb_fill_words(void* area, uint32_t value, uint32_t size);
void bb_zero_words(void* area, uint32_t size);
void bb_zero_bytes(void* area, int32_t size);

int gencode_driver_setup(methodinformation** pminfo, methodblock* mb, ExecEnv* ee);
int JITGenNativeCode(methodblock* mb, methodinformation** pminfo, int level);
// Chains a kind-2 block of size + 4 bytes into the owner's committed-code
// list; *out = the block's address + 4, or 0.
void cc_block_alloc(void** out, methodinformation* owner, uint32_t size);
// Gives back the tail beyond `end` of a block cc_block_alloc made.
void cc_block_shrink(void* pointer, void* end);

}  // namespace torvane
