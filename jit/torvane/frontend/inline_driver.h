// Method inlining: the analysis that runs in the front end right after the
// compiled method's prescan (candidate checks, callee summaries, site
// classification and the block boundaries after expanded calls), and the
// execution at the start of the bytecode-level optimiser that splices the
// callees' code attributes in place of their calls.
#pragma once

#include "jit/torvane/frontend/call_sites.h"

#include <cstdint>

namespace torvane {

struct methodinformation;
struct miainfo;
struct bbattribute;

// Site classifications (the 4-bit field MILIST_CLASS).
constexpr uint32_t INLINE_CLASS_NONE = 0;        // never reached by the classification
constexpr uint32_t INLINE_CLASS_IN_LOOP = 2;     // ordinary inlining, the call inside a loop
constexpr uint32_t INLINE_CLASS_OUT_LOOP = 3;    // ordinary inlining, the call outside loops
constexpr uint32_t INLINE_CLASS_RECEIVER_IN_LOOP = 4;   // a dispatched call on the unchanged receiver, in a loop
constexpr uint32_t INLINE_CLASS_RECEIVER_OUT_LOOP = 5;  // the same outside loops
constexpr uint32_t INLINE_CLASS_RECURSIVE = 6;   // a self call that is not a tail call (left a call)
constexpr uint32_t INLINE_CLASS_TAIL = 7;        // a self call followed by its return
constexpr uint32_t INLINE_CLASS_NOT_INLINED = 8;

inline uint32_t milist_class(const MIilistT* mp) { return (mp->attr & MILIST_CLASS) >> MILIST_CLASS_SHIFT; }

// Whether the inliner's traces go to the method's IL stream: a debug level
// above 9, one of the status bits NMIN, RMIN, TREC, IMIN, the stream open
// and the thread filter passing.
bool inlineTrace(const methodinformation* minfo);

// Bits of MIsinfoT::attr the inliner owns.
constexpr uint32_t MISINFO_HAS_RECURSION = 0x80;       // self calls to transform
constexpr uint32_t MISINFO_IN_SYNC_REGION = 0x100000;  // the code runs inside an inlined synchronized region
constexpr uint32_t MISINFO_SPECIALIZE = 0x10;             // specialise the method by its receiver
constexpr uint32_t MISINFO_RECEIVER_CALL_IN_LOOP = 0x20;  // a call on the receiver lies in a loop
constexpr uint32_t MISINFO_SPECIALIZATION_READY = 0x2000000;  // the unspecialised copy is taken
constexpr uint32_t MISINFO_INHERITANCE_VISITED = 0x1000;     // visited by the inheritance walk
constexpr uint32_t MISINFO_CLASSIFICATION_VISITED = 0x2000;  // visited by the classification walk
constexpr uint32_t MISINFO_PARAMS_MADE = 0x4000;             // its sites have their parameter records

// Ordinary inlining, or inlining bound by the receiver's class.
inline bool ordinary_class(uint32_t cls) { return cls >= INLINE_CLASS_IN_LOOP && cls <= INLINE_CLASS_RECEIVER_OUT_LOOP; }

// One method of the call tree the analysis took in. Every site that is to
// be expanded has a record of its own, so that the copy of its body keeps
// the positions of its own calls and their depth.
struct inline_tree_node {
  MIsinfoT* mi;
  int32_t depth;   // calls from the compiled method (0 for it); the caller
                   // is the record's caller link
  bool spliced;    // the body stands in the compiled method's blocks
  bool late;       // spliced by the virtual pass (its direct calls still wait)
};

// Callees at most this long (bytecode bytes) are expanded beyond the
// inlining depth, and no call tree goes deeper than kInlineMaxDepth.
constexpr uint32_t kSmallCalleeBytes = 16;
constexpr int32_t kInlineMaxDepth = 10;

// Largest callee (bytecode bytes) that is inlined, and the largest that is
// still a candidate at all.
constexpr uint32_t kInlineEnableBytes = 128;
constexpr uint32_t kInlineCandidateBytes = 512;
// What the call tree of one compiled method may take in: code attributes,
// blocks, and the sums of the methods' operand-stack words and locals.
constexpr uint32_t kInlineCodeBudget = 4096;
constexpr uint32_t kInlineBlockBudget = 4096;
constexpr uint32_t kInlineStackBudget = 1023;
constexpr uint32_t kInlineLocalBudget = 1023;

// The first stage, per call site: 1 when the site may be inlined (candidate
// and enable bits set), 0 when not (both cleared). Reasons the site is
// refused are local to the call and its callee.
int check_inlining_candidate(methodinformation* minfo, const MIsinfoT* caller, MIilistT* mp);

// The pre-resolution's question about a resolved call of caller with the
// invoke operation op: 1 when the callee may be inlined. An interface call
// answers for the interface's one loaded implementation, which replaces
// *callee. *dispatched is set for calls that will need a dispatch check;
// dispatchedParent is the flag the caller itself was accepted with (the
// dispatched calls of such a callee are not walked).
int is_preresolution_candidate(methodblock* caller, methodblock** callee, int op, int dispatchedParent,
                               int* dispatched);

// 0 for a library method that is never inlined (it is then marked so), 1
// for any other; 0 for an interface whose calls are never bound to an
// implementation, 1 for any other.
int is_inlinable_library_method(methodblock* mb);
int is_inlinable_interface(const methodblock* intf);
// 1 when callee is one of the methods through which the analysis reached
// caller (its callers, their callers, and so on; never caller itself):
// then callee gets "InlineDisable ", "Recursive " and "Recursive_disable ",
// caller "InlineDisable " and "Recursive_disable ", and both lose
// "Inlinable ". 0 otherwise, with no marks.
int is_recursion_cycle(MIsinfoT* caller, methodblock* callee);

// The analysis: the callees of the compiled method's candidate sites are
// prescanned into summaries of their own, each site gets its
// classification, and a block boundary is added after every call that will
// be expanded. Runs on minfo's record (miainfo_of) before the blocks are
// made.
void method_inlining_analysis_driver(methodinformation* minfo);

// The execution: tables enlarged, the classified sites spliced, the block
// graph regenerated. 0 on success, 1 on failure (the optimisation of the
// method is given up and the compile falls back a level).
int method_inlining_execution_driver(methodinformation* minfo);

// The two splicing passes over the call tree, run by the execution in this
// order with the record's exit_bb set: the nonvirtual pass splices the
// sites without a guard and binds the receiver's calls in a method
// specialised by it; the virtual pass splices the guarded sites (and every
// site of a body it spliced itself). 0 done, 1 when a splice failed.
int inline_normal_nonvirtual_methods(miainfo* mia);
int inline_normal_virtual_methods(miainfo* mia);

// The ordinary splice of one classified site of the compiled method: its
// callee's blocks are generated behind the last block, the call becomes the
// argument stores (with the receiver's null check), returns jump to the
// call's successor and throws leave through the terminal block (exitBb).
// 0 on success, 1 on failure, kSpliceRefused when the callee's code needs
// the constant pool of its own class where the later phases read the
// compiled method's (the call then stays).
constexpr int kSpliceRefused = 2;
int inline_direct_call(methodinformation* minfo, MIilistT* mp, struct bbattribute* exitBb, int32_t* incMaxstack);

// A synchronized callee is framed by the enter and exit of its monitor
// (OPC_SYNCENTER in the call's block, OPC_SYNCEXIT in a block its returns
// reach); two locals are reserved in front of its own. The first local of
// the callee once the site of a classified call is spliced.
constexpr int32_t kSyncSaveSlots = 2;
int32_t splice_local_offset(const methodinformation* minfo, const MIilistT* mp);

// The first stage for a self call of the compiled method: 1 when it may be
// turned into a jump back to the method's start (a call followed by its
// return, outside any handler's range, in a method without subroutines;
// in an instance method the call is taken later only on its own
// receiver), 0 when it stays a call.
int check_tail_call_candidate(const MIsinfoT* caller, MIilistT* mp);

// Every classified tail call of the compiled method becomes the stores of
// its arguments into the method's parameters and a jump to the first
// block; a return block left without predecessors leaves the terminal
// block's link table (exitBb, put aside).
void optimize_tail_recursion(methodinformation* minfo, struct bbattribute* exitBb);

// The first stage for a self call that is not a tail call: 1 when one
// level of the recursion may run without the call (a copy of the method's
// body in its place; the method unsynchronized, without handlers or
// subroutines, of at most kInlineEnableBytes), 0 when it stays a call.
int check_unfold_candidate(const MIsinfoT* caller, MIilistT* mp);

// Every classified self call becomes a jump into a copy of the method's
// blocks as they stand (its callees already expanded), whose locals lie
// above the method's own; the copy's self calls stay calls. The terminal
// block (exitBb, put aside) gets the index one past the last block first.
// The method's locals and operand stack double, once.
void unfold_recursive_invocations(methodinformation* minfo, struct bbattribute* exitBb);

// A self call of an instance method made on its own receiver: argument 0
// loaded from local 0, unchanged since, and the method never assigns it.
bool self_call_on_receiver(const MIsinfoT* root, const MIilistT* mp);

// Whether the method can end (a return or a throw reached from its entry or
// a handler) without passing one of its own self calls. One that cannot
// recurses until its stack overflows: a self call made a jump would loop
// for ever instead.
bool ends_without_self_call(const MIsinfoT* mi);

// Extended tail recursion: 1 when the block returns the self call's result
// combined by one or two additions or subtractions (x p f(...), f(...) s v,
// (x p f(...)) s v) of an int or long method, else 0.
int is_ext_tail_recursion_shape(const struct bbattribute* bb);
// The one self call that becomes an accumulator loop: the method's only
// unfolding candidate, outside loops, whose return block only it reaches
// and has one of the shapes above, the method leaving through that block
// and one other return (exitBb, put aside). None when there is no such call.
MIilistT* find_ext_tail_recursion_call(methodinformation* minfo, const struct bbattribute* exitBb);
// The call of mp becomes the stores of its arguments into the parameters,
// the level's values joined to accumulators and a jump to the first block;
// the other return combines its value with the accumulators.
void eliminate_ext_tail_recursion(methodinformation* minfo, MIilistT* mp, struct bbattribute* exitBb);

// Specialisation by the receiver. A dispatched call on the method's own,
// never reassigned receiver whose target, for a receiver of exactly the
// method's class, is the callee found.
bool receiver_call_specializable(const MIsinfoT* root, const MIilistT* mp);
// The mark of receiver calls in loops stands only once the inlining analysis
// has run for the method; without it the mark is cleared.
void settle_receiver_loop_mark(MIsinfoT* root);
// The method's blocks as they were before inlining, with their counts.
struct spec_copy {
  bbattribute** blocks;
  int32_t n_bb;  // the terminal block included
  int32_t n_syncpairs, n_invoke, n_unresolve, n_objcache;
};
void prepare_method_specialization(methodinformation* minfo, spec_copy* copy);
// A guard at the entry sends receivers of another class than the method's
// to a copy of the blocks of `copy`, appended behind the last block (the
// terminal block, exitBb, put aside) and marked rare.
void specialize_method_by_receiver(methodinformation* minfo, const spec_copy& copy, struct bbattribute* exitBb);
// A receiver call of a specialised method: inlined without a guard, or made
// a direct call of its target. The results of inline_direct_call.
int bind_receiver_call(methodinformation* minfo, MIilistT* mp, struct bbattribute* exitBb, int32_t* incMaxstack);

// The direct splice with the body of cmi (the callee's summary) in place
// of the call of mp; results as inline_direct_call.
int splice_body(methodinformation* minfo, MIilistT* mp, MIsinfoT* cmi, struct bbattribute* exitBb,
                int32_t* incMaxstack);

// The splice of a virtual call whose callee is only probable: a guard (a
// patch point of class hierarchy analysis, or a compare of the receiver's
// method at the callee's slot with the callee, where a null receiver
// throws) selects the callee's blocks or the unchanged call on a rare
// path. The guard stands right behind the receiver's load when at most 15
// quiet pushes of the other arguments follow it (each path evaluates them
// again), else at the call. The run-time guard finds the receiver in a
// local nothing stores to before the call, or in a copy made at its load
// in the call's block; without one the call stays (-1). The results of
// inline_direct_call otherwise.
int inline_guarded_call(methodinformation* minfo, MIilistT* mp, struct bbattribute* exitBb, int32_t* incMaxstack);
// A virtual call that is bound but not inlined: behind the same guard, a
// direct call of the bound callee; the unchanged call on the rare path.
// 0 done, -1 left as it was.
int bind_guarded_call(methodinformation* minfo, MIilistT* mp, int32_t* incMaxstack);

// The stores of a call's arguments from the operand stack into the callee's
// locals from offset on, the last parameter first, with the null check of
// the receiver of a call that has one; a no-operation when nothing is
// written. Code attributes go to out (room for nparam + 3); the count
// written.
int32_t generate_argument_stores(methodinformation* minfo, MIilistT* mp, int32_t offset, struct codeattribute** out);

// Whether the site's arguments go through a conversion table (built when
// its callee is spliced).
bool has_conversion_table(const MIilistT* mp);
// The caller's local that callee local j of the site lives in once the
// callee is spliced at offset; -1 for a word that is a constant there.
int32_t inlined_local(const MIilistT* mp, int32_t offset, int32_t j);

// The block of a site that is to be expanded: the call is its last code
// attribute and it has one successor (checked).
struct bbattribute* expanded_call_block(methodinformation* minfo, const MIilistT* mp);
// A code attribute record, from the method's list of those given back
// while it has one, else new; its contents are left as they were.
struct codeattribute* take_cattr(methodinformation* minfo);
// A code attribute made by a transformation: every word 0, pc -1.
struct codeattribute* new_cattr(methodinformation* minfo);
// A block for inlined code: the inheritable bits of attr (loop, handler and
// reachability), one predecessor, a successor table of nsucc entries and a
// code table of ncode entries (none below 1, neither filled), no try
// region, every other field 0. It is not entered in the block table.
struct bbattribute* create_inlined_bbattr(methodinformation* minfo, int32_t id, methodblock* mb, uint32_t attr,
                                          int32_t nsucc, int32_t ncode);

// Sets ncode of the method to the code-attribute count of its reachable
// blocks between the entry and the terminal block.
void recount_method_code(methodinformation* minfo);

}  // namespace torvane
