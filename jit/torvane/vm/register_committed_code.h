// The registry of compiled code: every code range handed to the machine, in
// a height-balanced tree keyed by its start and guarded by a spinning
// readers-writer lock, with a cache of recent lookups. Beside it: catch
// matching, the class of a dispatched exception and the table of library
// methods replaced by hand-written code.
#pragma once

#include "jit/torvane/vm/jit_interface.h"

#include <cstdint>

namespace torvane {

struct methodinformation;

struct committed_code {
  committed_code* next;  // further records with the same (empty) range
  int32_t balance;       // height of the right subtree minus the left
  int32_t count;         // records chained at this start, this one included
  committed_code* left;
  committed_code* right;
  methodblock* mb;
  void* start;           // the range [start, end], end included
  void* end;
  uint32_t marks;        // bit 0 revoked, bit 1 in use
  uint32_t glue;         // copied from the registering compile context
  void* frameDescription;
  uint32_t contextLast;
};
static_assert(sizeof(committed_code) == 48);
constexpr uint32_t sizeof_struct_committed_code() { return sizeof(committed_code); }
constexpr uint32_t CC_MARK_REVOKED = 0x1;
constexpr uint32_t CC_MARK_IN_USE = 0x2;
constexpr uint32_t kUnloadedMethodSize = 8;  // what overwriting code in place needs

// Set-up at attachment: chooses the cached lookups on processors that have
// them unless NSCC_CACHE is given.
void registry_init();
bool registry_uses_cache();

void register_committed_code0(committed_code* cc, methodblock* mb, void* start, void* end, methodinformation* minfo);
void deregister_committed_code(committed_code* const* records, int n);
inline void deregister_committed_code(committed_code* cc) { deregister_committed_code(&cc, 1); }
committed_code* find_committed_code(const void* address);
methodblock* find_method_of_code(const void* address);
void mark_committed_code_revoked(committed_code* cc);
int registry_count();
// Visits every registered range with a non-empty extent in address order,
// holding the lock for readers throughout (visit must not register or
// remove ranges); verbose traces every node on the code channel.
using committed_code_visitor = void (*)(committed_code* node, int depth, void* arg);
void walk_committed_codes(committed_code_visitor visit, void* arg, int verbose);

// Readers-writer lock of the registry.
void registry_reader_enter();
void registry_reader_leave();
void registry_writer_enter();
void registry_writer_leave();

// Compiled catch frames, one per exception-table entry, made by quadruple
// generation; the first entry of the table points at the array.
struct catcher {
  uint32_t reserved;
  const char* className;  // null for a finally clause
  void* handler;
  int32_t useObject;
};
struct compiled_catch_frame {
  int32_t n_catcher;
  catcher* catchers;
};
void* testCatcher(int tryRegion, jvm::CatchFrame* table, int length, ClassClass* exceptionClass, int* useObject);

// The class of an exception dispatched by name; null when neither it nor
// java/lang/UnknownError can be found (the machine's own exception is then
// pending).
ClassClass* dispatched_exception_class(ExecEnv* ee, const char* className);

// Replacement of library methods by hand-written bodies.
using replacement_installer = void (*)(methodblock* mb);
int replacement_row(ClassClass* cb);
int replacement_entry(int row, methodblock* mb);
void replacement_apply(methodblock* mb, int row, int entry);
void replacement_reset();

}  // namespace torvane
