// The arguments of a built-in call read whole by the scanner (%ELEM, %SIZE,
// %EOF and the other calls whose argument is a name): the call waits until
// every argument is defined, then its call check runs, and only a call that
// passes becomes defined itself.
#include <map>
#include <vector>

#include "rpg/rpgcheck/builtin/builtinresult.h"
#include "rpg/rpgcheck/builtin/builtins.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/file/room.h"
#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/scan/exprbuild.h"
#include "rpg/rpgcheck/scan/extnames.h"
#include "rpg/rpgcheck/scan/fieldparse.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/scan/tokens.h"
#include "rpg/rpgcheck/core/runcontext.h"

namespace rpgcheck {

namespace {

constexpr int kElem = 1, kSize = 2, kAddr = 3, kPaddr = 4, kEof = 28, kOpen = 29, kEqual = 30, kFound = 31,
              kStatus = 33;

// The operations that reach a file's end (a primary or secondary file's
// cycle, which FORCE stands for, included; a subfile's WRITE counts too) and
// those that set %FOUND.
constexpr std::uint32_t kEofOperations = 1u << kOpRead | 1u << kOpReade | 1u << kOpReadp | 1u << kOpReadc |
                                         1u << kOpReadpe | 1u << kOpForce;
constexpr std::uint32_t kFoundOperations = 1u << kOpChain | 1u << kOpSetll | 1u << kOpSetgt | 1u << kOpDelete;

struct call_arguments {
  std::vector<dict_entry*> arguments;
  std::vector<source_position> places;  // of each argument
  dict_entry* index = nullptr;
  source_position at{};
  // Where argument n stands; the call's place when it is not known.
  const source_position& place(std::size_t n) const { return n < places.size() ? places[n] : at; }
};

// By call entry; emptied at the start of every run.
std::map<const dict_entry*, call_arguments>& calls() { return current_run().part<std::map<const dict_entry*, call_arguments>>(); }

void refuse(dict_entry* call, std::uint32_t message, const source_position& at, const dict_entry* argument) {
  const std::string name = argument ? std::string(argument->name, argument->namelen) : std::string();
  const char* values[] = {name.c_str()};
  issue_message(message, at.column, at.length, at.statement, 1, values);
  call->flags |= IN_ERROR;
}

bool is_literal(const dict_entry* e) { return e->type >= CHAR_LITERAL && e->type <= UCS2_LITERAL; }

// The checks of the calls whose argument is a name: 0 to go on, 1 to stop.
int builtin_call_check(dict_entry* call, const call_arguments& a) {
  dict_entry* first = a.arguments.empty() ? nullptr : resolve_alias_entry(a.arguments[0]);
  const int number = call->builtin().number;
  auto need_file = [&](std::uint32_t message) {
    if (first != nullptr && first->type != FILE_NAME) {
      refuse(call, message, a.place(0), first);
      return 1;
    }
    return 0;
  };
  // A file whose operations never set the condition the call asks for. A
  // file in error, or one whose columns matched no row, is left alone.
  auto need_operation = [&](std::uint32_t operations, std::uint32_t message) {
    if (first == nullptr || file_in_error(first)) return 0;
    const file_details& d = details_of(first);
    const bool sets = (d.operations & operations) != 0 ||
                      (operations == kEofOperations && ((d.kinds & kKindReadable) != 0 || d.subfiles != nullptr));
    if (d.operations == 0 || sets) return 0;
    refuse(call, message, a.place(0), first);
    return 1;
  };
  switch (number) {
    case kElem: {
      if (first == nullptr) return 0;
      const def_info* i = first->type == FIELD_NAME ? find_info(first) : nullptr;
      const bool dimensioned = i != nullptr && (i->dim_count > 0 || (i->ds_marks & DS_MULTIPLE));
      const field_member* f = first->type == FIELD_NAME ? &first->field() : nullptr;
      const bool array = f != nullptr && (f->shape == SHAPE_ARRAY || f->shape == SHAPE_TABLE);
      if (!array && !dimensioned) {
        refuse(call, rpgmsg::kElemArgument, a.place(0), first);
        return 1;
      }
      set_folded_result(call, fold_elem(first), true);
      return 0;
    }
    case kSize: {
      if (first != nullptr && first->type != FIELD_NAME && !is_literal(first)) {
        refuse(call, rpgmsg::kSizeArgument, a.place(0), first);
        return 1;
      }
      // The second argument may only be *ALL, and *ALL only counts the
      // elements of an array, a table or a multiple-occurrence structure.
      bool all = false;
      if (a.arguments.size() > 1 && a.arguments[1] != nullptr) {
        dict_entry* second = resolve_alias_entry(a.arguments[1]);
        if (second == nullptr || second->type != FIGURATIVE_NAME || entry_code(second) != 0) {
          const source_position& second_at = a.place(1);
          issue_message(rpgmsg::kSizeSecond, second_at.column, second_at.length, second_at.statement, 0, nullptr);
          call->flags |= IN_ERROR;
        } else if (first != nullptr && first->type == FIELD_NAME) {
          const def_info* i = find_info(first);
          const field_member& f = first->field();
          all = f.shape == SHAPE_ARRAY || f.shape == SHAPE_TABLE ||
                (i != nullptr && ((i->ds_marks & DS_MULTIPLE) != 0 || i->dim_count > 0));
          const source_position& second_at = a.place(1);
          if (!all)
            issue_message(rpgmsg::kSizeAllNotArray, second_at.column, second_at.length, second_at.statement, 0,
                          nullptr);
        }
      }
      if (first != nullptr) set_folded_result(call, fold_size(first, all), true);
      return 0;
    }
    case kPaddr: {
      // A procedure: its prototype (not a program's, not a Java method's) or
      // its external name as a literal.
      if (first == nullptr) return 0;
      const bool literal = first->type == CHAR_LITERAL || first->type == HEX_LITERAL;
      const bool procedure = first->type == PROTOTYPE_NAME && !prototype_is_program(first) &&
                             !prototype_is_java_instance_method(first);
      if (!literal && !procedure) {
        refuse(call, rpgmsg::kPaddrArgument, a.place(0), first);
        return 1;
      }
      // A literal names a bound procedure, listed with the external references.
      if (literal && !note_bound_call(first, a.place(0))) {
        call->flags |= IN_ERROR;
        return 1;
      }
      return 0;
    }
    case kEof:
      return need_file(rpgmsg::kEofFile) != 0 ? 1 : need_operation(kEofOperations, rpgmsg::kEofNoCondition);
    case kOpen:
      return need_file(rpgmsg::kOpenFile);
    case kEqual:
      return need_file(rpgmsg::kEqualFile) != 0 ? 1 : need_operation(1u << kOpSetll, rpgmsg::kEqualNotSet);
    case kFound:
      return need_file(rpgmsg::kFoundFile) != 0 ? 1 : need_operation(kFoundOperations, rpgmsg::kFoundNotSet);
    case kStatus:
      return need_file(rpgmsg::kStatusFile);
    default:
      return 0;
  }
}

// An argument is ready when it is defined; for %ELEM, an array, table or
// multiple-occurrence structure whose count is already known.
bool ready(dict_entry* e, int number) {
  if (e->flags & DEFINED) return true;
  if (number == kSize && e->type == FIELD_NAME && e->field().shape == SHAPE_AGGREGATE) {
    const def_info* i = find_info(e);
    if (i != nullptr && i->stated_length != 0) return true;
  }
  if (e->type == FIGURATIVE_NAME) return true;  // *ALL of %SIZE
  if (number == kElem && e->type == FIELD_NAME && (e->flags & DECLARED)) {
    const def_info* i = find_info(e);
    if (i != nullptr && ((i->dim_count > 0 && i->dims[0] != 0) || i->occurs != 0)) return true;
  }
  return false;
}

void run_check_biff_arg(dict_entry* argument, dict_entry* call, source_position at, source_position,
                        std::int32_t argument_number, std::int32_t) {
  check_biff_arg(argument, call, at, argument_number);
}

}  // namespace

void check_biff_arg(dict_entry*, dict_entry* call, const source_position& at, int argument_number) {
  const auto found = calls().find(call);
  if (found == calls().end()) {
    complete_definition(call);
    return;
  }
  call_arguments& a = found->second;
  const int number = call->builtin().number;
  const int slots = static_cast<int>(a.arguments.size()) + (a.index ? 1 : 0);
  for (int n = argument_number; n < slots; ++n) {
    dict_entry* raw = n < static_cast<int>(a.arguments.size()) ? a.arguments[n] : a.index;
    dict_entry* e = raw ? resolve_alias_entry(raw) : nullptr;
    if (e == nullptr) continue;
    if (n == 0 && number == kSize && e->type == FIELD_NAME && !(e->flags & DEFINED)) {
      // A structure of a stated length settles its length now.
      const def_info* i = find_info(e);
      if (i != nullptr && i->stated_length != 0) finish_ds_length(e, false);
    }
    if (n == 0 && number == kAddr) indicators_addressed(e);
    if (number == kPaddr && e->type == PROTOTYPE_NAME) continue;
    if (n == 0 && (number == kElem || number == kSize) && e->type == FIELD_NAME) {
      // A dimension whose named constant is still to come: the count waits for it.
      const def_info* i = find_info(e);
      dict_entry* constant = i != nullptr && i->dim_count > 0 && i->dims[0] == 0 && i->dim_entry != nullptr
                                 ? resolve_alias_entry(i->dim_entry)
                                 : nullptr;
      if (constant != nullptr && !(constant->flags & DEFINED)) {
        queue_deferred_check(run_check_biff_arg, "check_biff_arg", constant, call, at, nullptr, n, 0);
        return;
      }
    }
    if (ready(e, number)) continue;
    if (!queue_deferred_check(run_check_biff_arg, "check_biff_arg", e, call, at, nullptr, n, 0)) {
      // The argument already waits for this call: a circle, left undefined.
      return;
    }
    return;
  }
  if (builtin_call_check(call, a) != 0) return;
  complete_definition(call);
  call->def_stmt = call->ref_stmt;
  call->def_col = call->ref_col;
  call->def_len = call->ref_len;
}

void complete_builtin_call(dict_entry* call, const std::vector<dict_entry*>& arguments,
                           const std::vector<source_position>& places, dict_entry* index, const source_position& at) {
  if (arguments.empty() && index == nullptr) {
    complete_definition(call);
    call->def_stmt = call->ref_stmt;
    call->def_col = call->ref_col;
    call->def_len = call->ref_len;
    return;
  }
  call_arguments& a = calls()[call];
  a.arguments = arguments;
  a.places = places;
  a.index = index;
  a.at = at;
  check_biff_arg(arguments.empty() ? index : arguments[0], call, at, 0);
}

}  // namespace rpgcheck
