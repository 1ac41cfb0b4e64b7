// The inliner's call-site records: one per call of a prescanned method, on
// the method's callee list in pc order, with the parameter record that the
// parameter analysis hangs on a candidate site. The candidate checks and the
// analysis that classifies the sites are the inliner's; these are the
// records and the services that the front end already needs.
#pragma once

#include "jit/torvane/frontend/bytecode_traverse.h"

#include <cstdint>
#include <cstdio>

namespace torvane {

struct methodinformation;
struct pc2bb_table;

// One parameter's pushing instruction.
struct MIparamPos {
  int32_t pc_idx_param_bc_milist;  // -1: not known
  uint16_t walk_word;              // not used by the front end
  int16_t bc_idx_param_bc_milist;  // code attribute in the call's block, -1: an earlier block
};

// The parameter record of a call site.
struct MIparamInfo {
  uint16_t nparam_milist;  // the receiver included; a long or double counts once
  int16_t a0;              // the local argument 0 is loaded from, -1 none
  uint16_t* param_attr_info_milist;
  MIparamPos* param_pos_info_milist;
  uint8_t* param_conv_attr_milist;   // args_size + 1 entries, or none yet
  int32_t* param_conv_tbl_milist;    // args_size + 1 entries, or none yet
  // By argument word: the constant the caller pushes for a word that is a
  // constant in the inlined body (CONV_CONSTANT), else none.
  struct codeattribute** param_conv_const_milist;
};

// Conversion attributes of a callee's argument words once it is inlined:
// the caller's local (the table entry) stands for the word, the constant
// pushed for it does, or the word has a local of its own in the body.
constexpr uint8_t CONV_CALLER_LOCAL = 0x1;
constexpr uint8_t CONV_CONSTANT = 0x2;
constexpr uint8_t CONV_COPIED = 0x4;

// Parameter attribute word: type code in the low byte, then the bits of the
// parameter-use walk.
constexpr uint16_t PARAM_TYPE_INT = 0x11;
constexpr uint16_t PARAM_TYPE_FLOAT = 0x22;
constexpr uint16_t PARAM_TYPE_LONG = 0x53;
constexpr uint16_t PARAM_TYPE_DOUBLE = 0x64;
constexpr uint16_t PARAM_TWO_WORDS = 0x40;
constexpr uint16_t PARAM_LOADED = 0x100;            // pushed by a load of a local
constexpr uint16_t PARAM_LOAD_UNCHANGED = 0x200;    // that local is not stored to before the call
constexpr uint16_t PARAM_CALLEE_KEEPS = 0x400;      // the callee never assigns the parameter
constexpr uint16_t PARAM_PASSED_THROUGH = 0x800;    // a recursive call passes the parameter on
constexpr uint16_t PARAM_CONSTANT = 0x1000;         // pushed by a constant instruction
constexpr uint16_t PARAM_OWN_THIS = 0x4000;         // the caller's own unassigned receiver

// One call site.
struct MIilistT {
  MIilistT* next;
  uint32_t attr;
  uint32_t _pc;
  uint16_t bb_index_pos_milist;
  uint16_t bc_index_pos_milist;
  MIparamInfo* param_info_milist;
  void* target;  // signature text, method block or MIsinfoT, by the callee form
  // An interface site bound by class hierarchy analysis: the interface
  // method (the target is then its one implementation).
  methodblock* intf_mb;
  // A dispatched call whose callee a loaded class overrides: it may only be
  // bound on the method's own receiver in a method specialised by it.
  uint8_t receiver_only;
};

// Attribute word of a call site.
constexpr uint32_t MILIST_INVOKE_OP = 0xF;
constexpr uint32_t MILIST_CLASS_SHIFT = 4;
constexpr uint32_t MILIST_CLASS = 0xF0;
constexpr uint32_t MILIST_FORM = 0x300;
constexpr uint32_t MILIST_FORM_MB = 0x100;
constexpr uint32_t MILIST_FORM_MISINFO = 0x200;
constexpr uint32_t MILIST_PC_POSITION = 0x400;
constexpr uint32_t MILIST_BOUNDARY_ADDED = 0x800;
constexpr uint32_t MILIST_CANDIDATE = 0x1000;
constexpr uint32_t MILIST_ENABLE_INLINING = 0x2000;
constexpr uint32_t MILIST_USELESS_CALLEE = 0x4000;
constexpr uint32_t MILIST_TRIVIAL_CALL = 0x8000;
constexpr uint32_t MILIST_SMALL_CALLEE = 0x10000;
constexpr uint32_t MILIST_DIRECT_SMALL = 0x20000;
constexpr uint32_t MILIST_RECURSIVE = 0x40000;
constexpr uint32_t MILIST_SYNC_CALLEE = 0x80000;
constexpr uint32_t MILIST_KIND_SHIFT = 20;
constexpr uint32_t MILIST_KIND = 0x700000;
constexpr uint32_t MILIST_SPECIALIZED = 0x200000;
constexpr uint32_t MILIST_UNSAFE_CALLEE = 0x800000;
constexpr uint32_t MILIST_GUARDED_CALL = 0x1000000;
constexpr uint32_t MILIST_FINAL_TARGET = 0x2000000;
constexpr uint32_t MILIST_IN_LOOP = 0x4000000;
constexpr uint32_t MILIST_UNUSABLE = 0x8000000;
constexpr uint32_t MILIST_TAIL_CALL = 0x10000000;
constexpr uint32_t MILIST_NATIVE_REPLACED = 0x20000000;
constexpr uint32_t MILIST_INLINED = 0x40000000;
constexpr uint32_t MILIST_RESOLVED = 0x80000000;

// Invocation kinds (the 3-bit field).
constexpr uint32_t MILIST_KIND_STATIC = 0;
constexpr uint32_t MILIST_KIND_NONVIRTUAL = 1;
constexpr uint32_t MILIST_KIND_VIRTUAL = 3;
constexpr uint32_t MILIST_KIND_INTERFACE = 7;

inline uint32_t milist_kind(const MIilistT* mp) { return (mp->attr & MILIST_KIND) >> MILIST_KIND_SHIFT; }
// The callee's method block, when the site names one.
methodblock* milist_callee_mb(const MIilistT* mp);
// The callee's summary, when the site names one.
inline MIsinfoT* milist_callee_misinfo(const MIilistT* mp) {
  return (mp->attr & MILIST_FORM) == MILIST_FORM_MISINFO ? static_cast<MIsinfoT*>(mp->target) : nullptr;
}

// Makes the record of the call at pc of the scanned method (kind: its
// invoke operation; target: the callee or none, then the signature text
// names the call) and puts it at the head of the method's callee list.
// The candidate checks are not made here.
MIilistT* create_milist(methodinformation* minfo, MIsinfoT* misinfo, int resolved, methodblock* target,
                        const char* signature, int kind, uint32_t pc, int tailCall);

// Fills the block position of a call site (and of its parameters' pushing
// instructions) from the pc-to-block table.
void set_milist_position(MIilistT* mp, const pc2bb_table* pc2bb);

// The parameter record of a site naming a callee method: one attribute word
// (its type code) and one unknown position per parameter, a0 -1.
MIparamInfo* make_param_record(methodinformation* minfo, MIilistT* mp);

// Puts one more link to caller at the head of callee's caller list when the
// list is empty or names only that caller; leaves a list naming another
// caller unchanged, so that the links of all records form a tree.
void link_misinfo_caller(methodinformation* minfo, MIsinfoT* caller, MIsinfoT* callee);
// The record through which the analysis first reached mi, or none.
inline MIsinfoT* misinfo_caller(const MIsinfoT* mi) { return mi->callers ? mi->callers->caller : nullptr; }

// A private copy of callee's call-site list from the method's work memory,
// in list order: every record with its parameter record, the targets
// shared; none for an empty list.
MIilistT* duplicate_milist(const MIsinfoT* callee, methodinformation* minfo);

// Writes a call-site list; nothing when the stream is null.
void dump_milist(const MIilistT* list, int depth, FILE* stream);
// Writes the conversion table of a site, when it has one.
void dump_conversion_table(const MIilistT* mp, FILE* stream);
// Writes a method's record with its call sites, then the records of the
// callees it may inline (depth + 1 each, down to depth 11).
void dump_misinfo_tree(const MIsinfoT* mi, int depth, FILE* stream);

}  // namespace torvane
