// Class hierarchy analysis: per loaded class, the method-table slots it
// defines itself, its loaded subclasses and, for an interface, how many loaded
// classes implement it. The compiler asks whether a virtual or interface call
// may be bound directly; the code that relied on an answer is registered and
// patched to its general path when a class loaded later breaks it. Option
// NCHA switches all of it off.
#pragma once

#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_interface.h"

#include <cstdint>

namespace torvane {

struct cha_applies;

struct cha_class {
  uint32_t has_other_loader;
  cha_applies* ap_list;       // dependency records, newest first
  ClassClass* cb;
  uint32_t max_subclass;
  uint32_t n_subclass;
  cha_class** subcp;          // direct subclasses; of an interface: who names it
  uint32_t n_mtable;          // words of mtable_bits
  uint32_t n_methods;         // method-table size at registration
  uint32_t* mtable_bits;      // slot i overridden or new: bit 31 - i % 32 of word i / 32
  uint32_t n_implements;      // of an interface: registered implementors (never lowered)
};

struct cha_patch_site {
  uint8_t* address;
  void* pinfo;
  methodblock* mb;            // the compiled method that holds the site
  void* mbstart;              // and its code start
};

struct cha_applies {
  cha_applies* next;
  uint32_t valid;
  methodblock* mb;
  uint32_t max_codeinfo;
  uint32_t n_codeinfo;
  cha_patch_site* codeinfo;
};

void cha_init();
int cha_add_class(ClassClass* cb, int atStartup);
void cha_remove_class(ClassClass* cb);
// The method to bind a virtual call of mb to, or null. ctx (or null) is the
// emitter's state for the trace.
methodblock* IsDirectBind(pass_trace_state* ctx, methodblock* mb);
// The method to bind an interface call of intfMb to, or null; nImpl gets the
// interface's implementation count as seen, implMb the implementation found.
methodblock* IsDirectBindIntf(pass_trace_state* ctx, methodblock* intfMb, ClassClass* recvCb, int* nImpl,
                              methodblock** implMb);
void cha_record_patch_site(pass_trace_state* ctx, methodblock* mb, uint8_t* address, void* pinfo,
                           methodblock* owner, void* ownerStart);
// The lock every record is read and written under (re-entrant).
void cha_lock_enter();
void cha_lock_leave();
// Whether the analysis runs (NCHA clear).
bool cha_enabled();
// Writes the jump of a patch record over its site. The emitter puts the
// record after the method body: the callee, the jump's length (2 or 5), the
// jump, and from kChaSavedBytesAt the bytes the jump displaces.
constexpr int kChaSavedBytesAt = 10;
void cha_apply_patch(uint8_t* address, void* patchRecord);

}  // namespace torvane
