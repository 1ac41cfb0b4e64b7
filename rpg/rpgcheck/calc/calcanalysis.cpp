// The analysis of calculation operands after the whole source is read: the
// stored statements of each scope are read back, alias entries are replaced
// by the entries they stand for, each operand's kind is checked against the
// operation's kinds, the file rules of file operations run, and each
// statement goes to the check of its operation.
#include "rpg/rpgcheck/calc/calcanalysis.h"

#include <array>
#include <cstring>
#include <deque>
#include <string>
#include <unordered_map>

#include "rpg/rpgcheck/calc/calcpass.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/calc/exprcheck.h"
#include "rpg/rpgcheck/file/filedetails.h"
#include "rpg/rpgcheck/file/filespec.h"
#include "rpg/rpgcheck/core/intermediate.h"
#include "rpg/rpgcheck/scan/literals.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/calc/opclasses.h"
#include "rpg/rpgcheck/calc/opcodetable.h"
#include "rpg/rpgcheck/calc/opslots.h"
#include "rpg/rpgcheck/def/procspec.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/runcontext.h"

namespace rpgcheck {

namespace {

// Operation indexes the dispatch names.
enum : int {
  // These values index opcode_table and equal the operation byte of a stored statement header, so
  // they must follow the table's order. Each First to Last range spans six neighbouring entries,
  // one for each relation, and the dispatch relies on that in its range tests.
  kAcq = 2, kAdd = 3, kAdddur = 4, kAlloc = 5, kAndFirst = 6, kAndLast = 11, kBegsr = 12, kBitoff = 13, kBiton = 14,
  kCab = 15, kCabFirst = 16, kCabLast = 21, kCall = 22, kCallb = 23, kCallp = 24, kCas = 25, kCasFirst = 26,
  kCasLast = 31, kCat = 32, kChain = 33, kCheck = 34, kCheckr = 35, kClear = 36, kClose = 37, kCommit = 38,
  kComp = 39, kDealloc = 40, kDebug = 41, kDefine = 42, kDelete = 43, kDiv = 44, kDo = 45, kDou = 46, kDouFirst = 47,
  kDouLast = 52, kDow = 53, kDowFirst = 54, kDowLast = 59, kDsply = 60, kDump = 61, kElse = 62, kElseif = 63,
  kEnd = 64, kEndsl = 70, kEndsr = 71, kEval = 72, kEvalr = 73, kExcept = 74, kExfmt = 75, kExsr = 76,
  kExtrct = 77, kFeod = 78, kFor = 79, kForce = 80, kGoto = 82, kIf = 83, kIfFirst = 84, kIfLast = 89, kIn = 90,
  kLookup = 96, kMhhzo = 97, kMhlzo = 98, kMlhzo = 99, kMllzo = 100, kMonitor = 101, kMove = 102, kMovea = 103,
  kMovel = 104, kMult = 105, kMvr = 106, kNext = 107, kOccur = 108, kOnError = 109, kOpen = 110, kOrFirst = 111,
  kOrLast = 116, kOut = 118, kParm = 119, kPost = 121, kRead = 122, kReadc = 123, kReade = 124, kReadp = 125,
  kReadpe = 126, kRealloc = 127, kRel = 128, kReset = 129, kReturn = 130, kRolbk = 131, kScan = 132, kSelect = 133,
  kSetgt = 134, kSetll = 135, kSorta = 139, kSqrt = 140, kSub = 141, kSubdur = 142, kSubst = 143, kTest = 145,
  kTestb = 146, kTestn = 147, kTestz = 148, kTime = 149, kUnlock = 150, kUpdate = 151, kWhen = 152,
  kWhenFirst = 153, kWhenLast = 158, kWrite = 159, kXfoot = 160, kXlate = 161, kZadd = 162, kZsub = 163,
  kLastChecked = 165,
};
// The relation of the xx forms in table order (EQ GE GT LE LT NE): 1 EQ,
// 2 GT, 3 GE, 4 LT, 5 LE, 6 NE.
constexpr int kRelations[6] = {1, 3, 2, 5, 4, 6};
// op must lie within the six entries that start at first; callers test the range beforehand. For
// op 86 and first 84 the offset is 2, which gives relation 2, GT.
int relation_of(int op, int first) { return kRelations[op - first]; }

// The stored records hold 16-bit values low byte first. Going byte by byte keeps this independent
// of the alignment of the address and of the host's byte order.
void put16(std::uint8_t* at, std::uint16_t v) {
  at[0] = static_cast<std::uint8_t>(v);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}
std::uint16_t get16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }

struct calc_scope {
  proc_info table{};
  bool main_scope = true;
};

// The run's calculation analysis (a part of the run context): the scopes,
// whether the program can end, the file operations used, and the statement
// being analysed.
struct analysis_state {
  // A deque, because set_intermediate_procedure is handed the address of a scope's table: adding a
  // scope at the end leaves the earlier elements where they are.
  std::deque<calc_scope> scopes;
  bool can_end = false;
  // One mask per file, with bit n set once usage n has been recorded. Files without an entry have
  // recorded no use.
  std::unordered_map<const dict_entry*, std::uint32_t> file_usage;
  calc_now now;
};
// The state hangs on the current run, so a reference obtained here belongs to that run and should
// not be kept beyond it.
analysis_state& as() { return current_run().part<analysis_state>(); }

calc_now& now() { return as().now; }

// Fixed-form slot columns of the operand groups.
constexpr int kSlotColumns[kGroupCount] = {11, 11, 35, 35, 49, 49};

// Literals and the other types in this range need no definition, so they count as known without
// either flag. The test depends on the order of the type enumeration: a type inserted between the
// two ends becomes known as well.
bool is_known(const dict_entry* e) {
  return (e->flags & (DEFINED | DECLARED)) != 0 || (e->type >= CHAR_LITERAL && e->type <= DATETIME_FORMAT_WORD);
}

// The kind bits an entry stands for: a named constant stands for its value.
std::uint32_t entry_kind_bits(dict_entry* e) {
  // A constant carries its own bit and that of its value, so a mask that accepts either one lets
  // it pass. Without a value it has every bit set, which keeps a kind message from being added to
  // a constant whose value is missing.
  if (e->type == CONSTANT_NAME) {
    dict_entry* value = e->constant().literal;
    if (value == nullptr) return ~0u;
    return kind_bit(CONSTANT_NAME) | kind_bit(value->type);
  }
  return kind_bit(e->type);
}


// The rule of a numeric second part: a numeric literal passes, a float is
// RNF7550, anything else that is not a whole-number data item is the
// caller's message.
void check_numeric_second(int group, const char* kind_message, std::uint32_t bit) {
  // An error bit that is already set ends the check, so one operand does not earn a second
  // message. The accepted kinds return early, and the code after the branches runs only when a
  // message was issued.
  calc_now& c = now();
  dict_entry* e = c.operand[group];
  if (e == nullptr || (c.errors & bit) != 0) return;
  std::string name = entry_name(e);
  if (float_operand(e)) {
    calc_report("RNF7550", group, name.c_str());
  } else if (e->type == NUMERIC_LITERAL) {
    return;
  } else if (e->type == FIELD_NAME && e->field().data_class == CLASS_NUMERIC && e->field().decimals == 0) {
    return;
  } else if (e->type == CONSTANT_NAME && e->constant().literal != nullptr &&
             e->constant().literal->type == NUMERIC_LITERAL) {
    return;
  } else {
    calc_report(kind_message, group, name.c_str());
  }
  c.errors |= bit;
  c.changed = true;
}

// Kind checks of the operands against the operation's masks.
void check_operand_kinds() {
  calc_now& c = now();
  const opcode_entry& rules = opcode_table[c.operation];
  // One row per main operand: its mask, the message for a wrong kind, the error bit that message
  // sets, and whether the rule applies to this operation.
  struct kind_rule {
    int group;
    std::uint32_t mask;
    const char* message;
    std::uint32_t bit;
    bool when;
  };
  // Factor 2 is tested only when the operation has the kAllowed flag; factor 1 and the result are
  // tested whenever they are present.
  const kind_rule plain[] = {
      {kGroupFactor1, rules.factor1_kinds, "RNF7259", calc_error::kFactor1, true},
      {kGroupFactor2, rules.factor2_kinds, "RNF7260", calc_error::kFactor2,
       (rules.factor2_flags & operand_flag::kAllowed) != 0},
      {kGroupResult, rules.result_kinds, "RNF7261", calc_error::kResult, true},
  };
  for (const kind_rule& r : plain) {
    dict_entry* e = c.operand[r.group];
    if (e == nullptr || (c.errors & r.bit) != 0 || !r.when) continue;
    if (e->type == BUILTIN_CALL) continue;  // refused where the statement was read
    // An undefined or faulty operand gets its error bit without a message, so that later checks
    // leave it alone. The changed flag is not needed for this, because analyse_statement also
    // compares the error bits with those it read.
    if (!is_known(e) || (e->flags & IN_ERROR) != 0) {
      // Undefined names are reported at the end of the run.
      c.errors |= r.bit;
      continue;
    }
    // One shared bit is enough: a constant passes where the mask has the bit for constants or the
    // bit for its value's type.
    if ((entry_kind_bits(e) & r.mask) != 0) continue;
    const std::string name = entry_name(e);
    calc_report(r.message, r.group, name.c_str());
    c.errors |= r.bit;
    c.changed = true;
    // A factor 1 of the wrong kind is dropped from the statement, so later checks that test the
    // pointer see none given.
    if (r.group == kGroupFactor1) c.operand[kGroupFactor1] = nullptr;
  }
  // The second part of factor 1 has either a numeric rule or a kind rule. The kind rule borrows
  // factor 1's own mask, and the numeric rule wins when both flags are set.
  if (rules.factor1_flags & operand_flag::kSecondNumber) {
    check_numeric_second(kGroupFactor1Second, "RNF7259", calc_error::kFactor1Second);
  } else if ((rules.factor1_flags & operand_flag::kSecondKind) && c.operand[kGroupFactor1Second] != nullptr &&
             (c.errors & calc_error::kFactor1Second) == 0) {
    dict_entry* e = c.operand[kGroupFactor1Second];
    // An unknown name passes here without a message and without an error bit, unlike an unknown
    // main operand.
    if (is_known(e) && (entry_kind_bits(e) & rules.factor1_kinds) == 0) {
      const std::string name = entry_name(e);
      calc_report("RNF7259", kGroupFactor1Second, name.c_str());
      c.errors |= calc_error::kFactor1Second;
      c.changed = true;
    }
  }
  if (rules.factor2_flags & operand_flag::kSecondNumber)
    check_numeric_second(kGroupFactor2Second, "RNF7260", calc_error::kFactor2Second);
}

// Walks the file's list of subfiles and compares entries by address, so the format has to be the
// resolved entry and not an alias of it.
bool is_subfile_record(dict_entry* file, dict_entry* format) {
  if (file == nullptr || format == nullptr || format->type != FORMAT_NAME) return false;
  for (subfile_node* s = details_of(file).subfiles; s != nullptr; s = s->next)
    if (s->format == format) return true;
  return false;
}

// The index operator creates a zero mask for a file seen for the first time, so no earlier
// registration is needed. The bit must be below 32.
void record_usage(dict_entry* file, int bit) { as().file_usage[file] |= 1u << bit; }

// The capability rule of a file operation and the usage it records.
void check_file_capability(dict_entry* file) {
  // Control runs from the special case of CLOSE through the rule of the operation to the recording
  // of the usage. A refusal sets the factor 2 error bit, and that bit is what later prevents the
  // usage from being recorded.
  calc_now& c = now();
  const int op = c.operation;
  dict_entry* f2 = c.operand[kGroupFactor2];
  const bool workstn = file != nullptr && file_of(file).device == kDeviceWorkstn;
  const bool subfile = is_subfile_record(file, f2);
  const bool format_given = f2 != nullptr && f2->type == FORMAT_NAME;
  auto refuse = [&](const char* id) {
    calc_report(id, kGroupFactor2);
    c.errors |= calc_error::kFactor2;
    c.changed = true;
  };
  auto rule = [&](int capability, const char* id) {
    if (!file_allows(file, capability)) refuse(id);
  };
  // CLOSE with *ALL must be handled before the test for a null file: check_file_operation returns
  // null for a figurative name, and the files would otherwise not be marked. A statement in error
  // marks none of them.
  if (op == kClose) {
    if (f2 != nullptr && f2->type == FIGURATIVE_NAME && entry_name(f2) == "*ALL") {
      if ((c.errors & calc_error::kFactor2) == 0 && c.erroneous == 0)
        for (dict_entry* f = first_file(); f != nullptr; f = file_of(f).next_file) record_usage(f, kUsedClose);
      return;
    }
  }
  // A null file or a factor 2 already in error ends the check quietly, since whoever set that
  // state has dealt with the message.
  if (file == nullptr || (c.errors & calc_error::kFactor2) != 0) return;
  // Stays -1 for an operation without a case below, which then records nothing.
  int usage = -1;
  switch (op) {
    case kOpen: rule(kOpOpen, "RNF5071"); usage = kOpOpen; break;
    case kClose: usage = kUsedClose; break;
    case kRead:
      // A subfile's record format cannot be read by READ and is refused before the file's
      // capability is asked; any other operand goes by the capability.
      if (format_given && subfile) refuse("RNF5200");
      else rule(kOpRead, "RNF5276");
      usage = kOpRead;
      break;
    case kReade: rule(kOpReade, "RNF5201"); usage = kOpReade; break;
    case kReadp: rule(kOpReadp, "RNF5276"); usage = kOpReadp; break;
    case kReadpe: rule(kOpReadpe, "RNF5201"); usage = kOpReadpe; break;
    case kReadc:
      // READC needs a subfile record. Once it has one, a WORKSTN file passes without a capability
      // test, and other devices still go through it.
      if (!subfile) refuse("RNF5190");
      else if (!workstn) rule(kOpReadc, "RNF5190");
      usage = kOpReadc;
      break;
    case kChain:
      // On a WORKSTN file CHAIN works on subfile records only, so naming the file or an ordinary
      // format is refused.
      if (workstn && !subfile) refuse("RNF5189");
      else rule(kOpChain, "RNF5202");
      usage = kOpChain;
      break;
    case kSetll:
      // The capability comes first. The second message is for a figurative name as search argument
      // together with a record format, and it is held back when factor 1 is already in error.
      if (!file_allows(file, kOpSetll)) {
        refuse("RNF5202");
      } else if (format_given && c.operand[kGroupFactor1] != nullptr &&
                 c.operand[kGroupFactor1]->type == FIGURATIVE_NAME && (c.errors & calc_error::kFactor1) == 0) {
        refuse("RNF5319");
      }
      usage = kOpSetll;
      break;
    case kSetgt: rule(kOpSetgt, "RNF5202"); usage = kOpSetgt; break;
    case kWrite:
      // Writing a subfile record of a WORKSTN file skips the capability test, which applies to
      // other writes.
      if (!(workstn && subfile)) rule(kOpWrite, "RNF5197");
      // The third resulting indicator needs a file with at least one subfile. This fault sets the
      // bit of the indicator and not of factor 2, so the usage of the file is still recorded
      // below.
      if ((c.errors & calc_error::kFactor2) == 0 && c.indicators[2] != 0 && details_of(file).subfiles == nullptr &&
          (c.errors & calc_error::kEqual) == 0) {
        calc_report("RNF5128", -1);
        c.errors |= calc_error::kEqual;
        c.changed = true;
      }
      usage = kOpWrite;
      break;
    case kUpdate:
      if (workstn && !subfile) refuse("RNF5189");
      else rule(kOpUpdate, "RNF5198");
      usage = kOpUpdate;
      break;
    case kDelete: rule(kOpDelete, "RNF5198"); usage = kOpDelete; break;
    case kForce: rule(kOpForce, "RNF5021"); usage = kOpForce; break;
    case kExfmt:
      if (format_given && subfile) refuse("RNF5199");
      else rule(kOpExfmt, "RNF5199");
      usage = kOpExfmt;
      break;
    case kFeod: rule(kOpFeod, "RNF5244"); usage = kOpFeod; break;
    case kAcq: rule(kOpAcq, "RNF5226"); usage = kOpAcq; break;
    case kNext: rule(kOpNext, "RNF5226"); usage = kOpNext; break;
    case kRel: rule(kOpRel, "RNF5226"); usage = kOpRel; break;
    default: break;
  }
  // Usage counts only when factor 2 is free of errors and the statement has not been marked
  // erroneous.
  if (usage < 0 || (c.errors & calc_error::kFactor2) != 0 || c.erroneous != 0) return;
  record_usage(file, usage);
  // DELETE records two bits: the general one above and one that tells whether a valid factor 1
  // selected the record or the current record is meant.
  if (op == kDelete) {
    const bool by_key = c.operand[kGroupFactor1] != nullptr && (c.errors & calc_error::kFactor1) == 0;
    record_usage(file, by_key ? kUsedDeleteByKey : kUsedDeleteCurrent);
  }
}

// The file of a file operation: the file in factor 2, or the file of the
// record format there. Null when there is none to check.
dict_entry* check_file_operation() {
  // Runs after the kind checks and trusts their factor 2 bit. A missing operand or one marked in
  // error sets that bit here without a message of its own.
  calc_now& c = now();
  dict_entry* f2 = c.operand[kGroupFactor2];
  if (f2 == nullptr || (f2->flags & IN_ERROR) != 0) {
    c.errors |= calc_error::kFactor2;
    return nullptr;
  }
  if ((c.errors & calc_error::kFactor2) != 0) return nullptr;
  dict_entry* file = nullptr;
  if (f2->type == FILE_NAME) {
    file = f2;
  } else if (f2->type == FORMAT_NAME) {
    // A record format leads to its file. A format that belongs to no file is reported here and
    // stops the file checks.
    file = format_of(f2).file;
    if (file == nullptr) {
      calc_report("RNF5154", kGroupFactor2);
      c.errors |= calc_error::kFactor2;
      c.changed = true;
      return nullptr;
    }
  } else {
    return nullptr;
  }
  const std::uint32_t flags = opcode_table[c.operation].operation_flags;
  // The operand check runs for operations with at least one of these flags. It gets the format
  // only when factor 2 named one; null tells it that the file itself was named.
  if (flags & (operation_flag::kResultStructure | operation_flag::kInputOperation | operation_flag::kOutputOperation |
               operation_flag::kSearchArgument))
    check_file_operation_operands(file, f2->type == FORMAT_NAME ? f2 : nullptr);
  // Outside the main scope a file that has an infsr entry is refused. The file is still returned,
  // but the factor 2 bit set here makes check_file_capability stop before it records a usage.
  if (!c.main_scope && details_of(file).infsr != nullptr) {
    report_infsr_file(file);
    c.errors |= calc_error::kFactor2;
    c.changed = true;
  }
  return file;
}

// Dispatch of a statement to the checks of its operation.
void dispatch_operation() {
  // One branch at most runs for a statement. Operations without a branch, such as READ or CHAIN,
  // fall through and get just the kind, slot and file checks made earlier. Within a branch the
  // general checks come first, since they set error bits that the specific check can consult.
  calc_now& c = now();
  const int op = c.operation;
  if (op == kAdd || op == kSub || op == kMult || op == kDiv) {
    check_array_pairing(kGroupFactor1, kGroupResult, "RNF5302");
    check_array_pairing(kGroupFactor2, kGroupResult, "RNF5186");
    check_whole_array_indicators();
    check_arith_operands();
    check_arith_float();
    if (op == kDiv) remember_div();
  } else if (op == kMvr) {
    check_mvr();
  } else if (op == kZadd || op == kZsub) {
    check_array_pairing(kGroupFactor2, kGroupResult, "RNF5186");
    check_whole_array_indicators();
    check_zadd();
    check_float_all_literal();
  } else if (op == kSqrt) {
    check_array_pairing(kGroupFactor2, kGroupResult, "RNF5186");
    check_whole_array_indicators();
    check_sqrt_xfoot();
  } else if (op == kXfoot) {
    check_sqrt_xfoot();
  } else if (op == kMove || op == kMovel) {
    check_array_pairing(kGroupFactor2, kGroupResult, "RNF5186");
    check_whole_array_indicators();
    check_bit_value_operand();
    check_move();
  } else if (op == kMovea) {
    check_whole_array_indicators();
    check_bit_value_operand();
    check_movea();
  } else if (op >= kMhhzo && op <= kMllzo) {
    check_array_pairing(kGroupFactor2, kGroupResult, "RNF5186");
    if (op == kMhhzo) check_mhhzo();
    else if (op == kMhlzo) check_mhlzo();
    else if (op == kMlhzo) check_mlhzo();
    else check_mllzo();
  } else if (op == kBiton || op == kBitoff || op == kTestb) {
    check_bit_operation();
  } else if (op == kTestn || op == kTestz) {
    check_testn_testz();
  } else if (op == kAdddur || op == kSubdur) {
    check_array_pairing(kGroupFactor1, kGroupResult, "RNF5302");
    check_array_pairing(kGroupFactor2, kGroupResult, "RNF5186");
    if (op == kAdddur) check_adddur();
    else check_subdur();
  } else if (op == kExtrct) {
    check_array_pairing(kGroupFactor2, kGroupResult, "RNF5186");
    check_extrct();
  } else if (op == kTest) {
    check_test();
  } else if (op == kTime) {
    check_time();
  } else if (op == kCat) {
    check_cat();
  } else if (op == kCheck || op == kCheckr || op == kScan || op == kSubst || op == kXlate) {
    // The start position is checked ahead of the operation's own rules for this whole group. CHECK
    // and CHECKR share the last branch.
    check_position_literal();
    if (op == kScan) check_scan();
    else if (op == kSubst) check_subst();
    else if (op == kXlate) check_xlate();
    else check_check();
  } else if (op == kComp) {
    // Relation 0 means that the operation code names no comparison; CAB and CAS without a suffix
    // pass 0 for the same reason.
    check_compare_operands(0);
    check_float_all_literal();
  } else if ((op >= kAndFirst && op <= kAndLast) || (op >= kOrFirst && op <= kOrLast) ||
             (op >= kWhenFirst && op <= kWhenLast)) {
    // The three ranges lie in ascending order, so comparing with their upper ends finds the right
    // start. Operation 113 is above 11 but not above 116, so first is 111 and the offset 2 gives
    // GT.
    const int first = op <= kAndLast ? kAndFirst : op <= kOrLast ? kOrFirst : kWhenFirst;
    check_compare_operands(relation_of(op, first));
    check_float_all_literal();
  } else if ((op >= kIfFirst && op <= kIfLast) || (op >= kDouFirst && op <= kDouLast) ||
             (op >= kDowFirst && op <= kDowLast)) {
    // Here the test goes downwards from the highest range: 84 and up is IF, 54 and up is DOW, and
    // what remains is DOU.
    const int first = op >= kIfFirst ? kIfFirst : op >= kDowFirst ? kDowFirst : kDouFirst;
    check_compare_operands(relation_of(op, first));
    check_float_all_literal();
    // The group is pushed after the comparison has been checked, so the statement's error bits are
    // settled by then.
    push_group();
  } else if (op == kCab || (op >= kCabFirst && op <= kCabLast)) {
    check_cab(op == kCab ? 0 : relation_of(op, kCabFirst));
    check_float_all_literal();
  } else if (op == kCas || (op >= kCasFirst && op <= kCasLast)) {
    check_cas(op == kCas ? 0 : relation_of(op, kCasFirst));
    check_float_all_literal();
  } else if (op == kIf || op == kDou || op == kDow) {
    check_logical_expression();
    push_group();
  } else if (op == kElseif || op == kWhen) {
    check_logical_expression();
  } else if (op == kEval || op == kEvalr) {
    check_eval_expression();
  } else if (op == kFor) {
    check_eval_expression();
    push_group();
  } else if (op == kDo) {
    check_do();
  } else if (op == kSelect || op == kMonitor) {
    // SELECT and MONITOR have no condition to check and open their group at once. MONITOR then
    // also starts its chain, after the push.
    push_group();
    if (op == kMonitor) begin_monitor_chain();
  } else if (op == kElse) {
    inherit_group_error();
  } else if (op >= kEnd && op <= kEndsl) {
    // The range covers END and the specific forms up to ENDSL; ENDSR lies just behind it and has
    // its own branch.
    check_end();
  } else if (op == kOnError) {
    check_on_error();
  } else if (op == kBegsr) {
    begin_subroutine();
  } else if (op == kEndsr) {
    check_endsr();
  } else if (op == kExsr) {
    check_exsr();
  } else if (op == kGoto) {
    check_goto();
  } else if (op == kCallp) {
    check_callp();
  } else if (op == kReturn) {
    check_return();
  } else if (op == kCall) {
    check_call();
  } else if (op == kCallb) {
    check_callb();
  } else if (op == kParm) {
    // PARM pairs the result with factor 1 in that order, the reverse of the arithmetic operations,
    // so a message for this pair is placed at the result.
    check_array_pairing(kGroupResult, kGroupFactor1, "RNF7614");
    check_array_pairing(kGroupFactor2, kGroupResult, "RNF5186");
    check_bit_value_operand();
    check_float_all_literal();
  } else if (op == kClear) {
    check_clear();
  } else if (op == kReset) {
    check_reset();
  } else if (op == kOccur) {
    check_occur();
  } else if (op == kLookup) {
    check_lookup();
  } else if (op == kSorta) {
    check_sorta();
  } else if (op == kAlloc || op == kRealloc) {
    check_alloc();
  } else if (op == kDealloc) {
    check_dealloc();
  } else if (op == kDefine) {
    check_define();
  } else if (op == kDebug) {
    check_debug();
  } else if (op == kDsply) {
    check_dsply();
  } else if (op == kDump) {
    check_dump();
  } else if (op == kExcept) {
    check_except();
  } else if (op == kIn || op == kOut) {
    check_data_area_op();
  } else if (op == kUnlock) {
    check_unlock();
  } else if (op == kCommit || op == kRolbk) {
    check_commit();
  } else if (op == kPost) {
    check_post();
  } else if (op == kAcq || op == kNext || op == kRel) {
    check_device_operand();
  }
}

// The slot checks' state of the statement: its error bits.
operand_check_state slot_state() {
  // The slot checks work on this copy of the error bits. Callers fetch it, run the check and hand
  // it back through take_slot_state.
  operand_check_state st;
  st.operation = now().operation;
  st.error_bits = now().errors;
  return st;
}
void take_slot_state(const operand_check_state& st) {
  // The copy replaces the statement's bits and is not merged into them. A bit set directly on the
  // statement between slot_state and this call would be lost.
  if (st.error_bits != now().errors) {
    now().errors = st.error_bits;
    now().changed = true;
  }
}
// Only the first extra item of an operand, its index, is passed on; the other entries keep their
// initial values.
operand_indexes indexes_of(int group) {
  operand_indexes ix;
  ix.index[0] = now().extra[group][0];
  return ix;
}
std::uint16_t group_flags(int group) {
  const opcode_entry& r = opcode_table[now().operation];
  // The comparisons rely on the group order factor 1, its second part, factor 2, its second part,
  // result, its second part. A second part gets the flags of its main operand.
  return group <= kGroupFactor1Second ? r.factor1_flags : group <= kGroupFactor2Second ? r.factor2_flags : r.result_flags;
}

}  // namespace

// Visits the operands that are present in group order. One copy of the error bits goes through the
// whole loop, so a check can see what the checks of earlier groups found.
void check_calc_operand_slots() {
  calc_now& c = now();
  operand_check_state st = slot_state();
  int changed = 0;
  for (int group = 0; group < kGroupCount; ++group) {
    dict_entry* e = c.operand[group];
    if (e == nullptr) continue;
    // The second parts are numbers or duration codes: the slot rules are
    // those of their operand only as far as arrays and indexes go.
    const bool second = group == kGroupFactor1Second || group == kGroupFactor2Second || group == kGroupResultSecond;
    const std::uint16_t flags = second ? 0 : group_flags(group);
    // The last argument is the place of the index, next to the operand's own slot. For the result,
    // group 4, that is slot 17. The second result part has a single slot, 19, as 4 * 5 + 1 would
    // lie beyond the twenty slots.
    changed |= check_operand_slot(st, c.operation, group, flags, e, group_slot(group), indexes_of(group),
                                  c.slots[group == kGroupResultSecond ? 19 : 4 * group + 1]);
  }
  // The bits go back before the changed flag is considered, so a check that changed an operand but
  // no error bit still leads to a write-back.
  take_slot_state(st);
  if (changed) c.changed = true;
}

// Supplies the statement's operands, slots and error bits to the check of the same name that takes
// a state. Nothing is compared unless both operands are present, which lets the dispatch call it
// for optional operands.
void check_array_pairing(int first_group, int second_group, const char* message_id) {
  calc_now& c = now();
  if (c.operand[first_group] == nullptr || c.operand[second_group] == nullptr) return;
  operand_check_state st = slot_state();
  const std::uint32_t message = file_message(message_id);
  if (check_array_pairing(st, first_group, c.operand[first_group], group_slot(first_group), indexes_of(first_group),
                          second_group, c.operand[second_group], indexes_of(second_group), message) != 0)
    c.changed = true;
  take_slot_state(st);
}

void check_whole_array_indicators() {
  calc_now& c = now();
  // The check concerns a result that is a whole array, so a statement without a result has nothing
  // to test.
  if (c.operand[kGroupResult] == nullptr) return;
  operand_check_state st = slot_state();
  if (check_whole_array_indicators(st, c.operand[kGroupResult], indexes_of(kGroupResult), c.indicators) != 0)
    c.changed = true;
  take_slot_state(st);
}

void check_bit_value_operand() {
  calc_now& c = now();
  // Needs both sides, since the value in factor 2 is judged against the result.
  if (c.operand[kGroupFactor2] == nullptr || c.operand[kGroupResult] == nullptr) return;
  operand_check_state st = slot_state();
  if (check_bit_value_operand(st, kGroupFactor2, c.operand[kGroupFactor2], group_slot(kGroupFactor2), kGroupResult,
                              c.operand[kGroupResult]) != 0)
    c.changed = true;
  take_slot_state(st);
}

void check_position_literal() {
  // The start position in factor 2's second part, against factor 2.
  calc_now& c = now();
  // The start position is optional; without one there is nothing to compare with factor 2.
  if (c.operand[kGroupFactor2Second] == nullptr) return;
  operand_check_state st = slot_state();
  if (check_position_literal(st, kGroupFactor2Second, c.operand[kGroupFactor2Second], group_slot(kGroupFactor2Second),
                             kGroupFactor2, c.operand[kGroupFactor2], file_message("RNF5216")) != 0)
    c.changed = true;
  take_slot_state(st);
}

// Issues the message only. The caller sets the factor 2 error bit and the changed flag.
void report_infsr_file(dict_entry* file) {
  const std::string name = entry_name(file);
  calc_report("RNF5416", kGroupFactor2, name.c_str());
}

namespace {

// Reads the operand references of the statement in presence-bit order.
void read_operands() {
  // The references are read from a stream, so the loops must follow the order in which they were
  // stored: by group, then by item within the group.
  calc_now& c = now();
  const bool expression = (opcode_table[c.operation].factor2_flags & operand_flag::kExtended) != 0;
  if (expression) return;  // the expression checks read their own operands
  for (int group = 0; group < kGroupCount; ++group) {
    // Item 0 is the operand itself and items 1 to 3 are its extras. The second result part has
    // item 0 only.
    const int items = group == kGroupResultSecond ? 1 : 4;
    for (int item = 0; item < items; ++item) {
      // An absent item has no reference in the record. Reading one for it would shift the operands
      // that follow.
      if ((c.presence & presence_bit(group, item)) == 0) continue;
      source_position at{};
      operand_handle handle{};
      dict_entry* e = next_operand_ref(&at, &handle);
      if (e != nullptr && e->type == ALIAS_NAME) {
        dict_entry* target = e;
        // The limit of 64 steps ends the walk when aliases point at each other in a circle.
        for (int guard = 0; guard < 64 && target != nullptr && target->type == ALIAS_NAME; ++guard)
          target = target->alias().target;
        // The stored reference is replaced as well as the one in memory, so later readers of the
        // statement meet the target and not the alias. The changed flag makes sure the block is
        // written back.
        if (target != nullptr && target != e) {
          patch_operand_ref(target, handle);
          e = target;
          c.changed = true;
        }
      }
      if (item == 0) c.operand[group] = e;
      else c.extra[group][item - 1] = e;
    }
  }
  // The three indicator bytes come after the operand references, so they can be fetched only once
  // the loop has consumed those.
  if (c.presence & kPresenceIndicators) {
    const std::uint8_t* bytes = skip_short_item();
    if (bytes != nullptr) std::memcpy(c.indicators, bytes, 3);
  }
}

bool required(std::uint16_t flags) { return (flags & operand_flag::kRequired) != 0; }

// Handles one stored statement: unpack the header and prologue into the current statement, read
// the operands, run the checks in order, and write the block back if something changed. scope_seen
// carries the last scope number from one statement to the next.
void analyse_statement(std::uint8_t* prologue, std::uint8_t* header, int* scope_seen) {
  calc_now& c = now();
  const bool main_scope = c.main_scope;
  // The reset clears what the previous statement left. The scope kind is saved around it because
  // it is set once for each scope and not stored in the header.
  c = calc_now{};
  c.main_scope = main_scope;
  c.header = header;
  c.prologue = prologue;
  c.operation = header[4];
  c.presence = header_presence(header);
  c.errors = header_error_bits(header);
  c.extenders = header_extenders(header);
  c.erroneous = prologue_erroneous(prologue);
  c.level_state = prologue_level_state(prologue);
  c.free_form = (c.presence & kPresenceFreeForm) != 0;
  c.position = {item_u32(header, 20), item_u16(header, 24), item_u16(header, 26)};
  c.statement = item_u32(prologue, 4);
  // A position with a statement number of its own takes precedence over the number in the
  // prologue.
  if (c.position.statement != 0) c.statement = c.position.statement;
  // Checks that issue at the current statement issue at this one.
  state().statement = c.statement;
  const int scope = header_scope(header);
  const bool new_scope = scope != *scope_seen;
  if (new_scope) {
    *scope_seen = scope;
    reset_scope_checks();
  }
  count_calc_statement(new_scope);
  // In free form each slot is the statement's whole position. In fixed form a slot gets the column
  // of its group and length 14: slot 9 belongs to group 2 and so starts at column 35. Slot 19
  // would fall into group 4 by division and is therefore singled out.
  for (int slot = 0; slot < 20; ++slot) {
    const int group = slot == 19 ? kGroupResultSecond : slot / 4;
    c.slots[slot] = c.free_form ? c.position
                                : source_position{c.statement, static_cast<std::uint16_t>(kSlotColumns[group]), 14};
  }
  // These copies are taken before the operands are read, so that a change made by any later step
  // shows up in the comparison at the end.
  const std::uint32_t errors_read = c.errors;
  const std::uint16_t erroneous_read = c.erroneous;
  read_operands();
  // Operation numbers above the last checked one get a diagnostic message and no checks, which
  // keeps them out of the kind rules and the dispatch.
  if (c.operation > kLastChecked) {
    issue_message(static_cast<std::uint32_t>(find_message_number("RNF0099")), 0, 0, c.statement, 1,
                  std::array<const char*, 1>{"DIAG-01"}.data());
  } else {
    check_operand_kinds();
    check_calc_operand_slots();
    // The file checks come after the kind and slot checks, whose factor 2 bit they consult, and
    // before the dispatch. The file found by the inner call feeds the capability check, null
    // included.
    if (opcode_table[c.operation].operation_flags & operation_flag::kFileOperation)
      check_file_capability(check_file_operation());
    dispatch_operation();
  }
  // An operation number outside the table falls back to entry 0, so the lookup stays within
  // bounds.
  const opcode_entry& rules = opcode_table[c.operation < kOpcodeCount ? c.operation : 0];
  // Only an error in a required operand, or in its index, makes the whole statement erroneous. An
  // error in an optional operand stays recorded in its own bit.
  if ((required(rules.factor1_flags) && (c.errors & (calc_error::kFactor1 | calc_error::kFactor1Index))) ||
      (required(rules.factor2_flags) && (c.errors & (calc_error::kFactor2 | calc_error::kFactor2Index))) ||
      (required(rules.result_flags) && (c.errors & (calc_error::kResult | calc_error::kResultIndex))))
    c.erroneous = 1;
  // Unchanged blocks are not rewritten. Comparing the bits as well as the flag catches checks that
  // set an error without setting changed.
  if (c.changed || c.errors != errors_read || c.erroneous != erroneous_read) {
    set_header_error_bits(header, c.errors);
    set_header_extenders(header, c.extenders);
    set_prologue_erroneous(prologue, c.erroneous);
    write_back_operand_blocks();
  }
}

}  // namespace

// Each group owns four bits, the first of them for the operand: group 2 gives 1 << 8, or 0x100.
// The second result part does not fit this pattern and has a named bit.
std::uint32_t group_error_bit(int group) {
  return group == kGroupResultSecond ? calc_error::kResultSecond : 1u << (4 * group);
}
// The index bit is the one above the operand's bit, so group 2 gives 0x200. The second result part
// has no index, and its 0 makes a test for an error come out false.
std::uint32_t group_index_error_bit(int group) { return group == kGroupResultSecond ? 0 : 2u << (4 * group); }

// The 32 bits lie in two separate halves, the low one at offset 16 and the high one at offset 6.
// The value 0x00120034 is stored as 0x0034 at 16 and 0x0012 at 6.
std::uint32_t header_error_bits(const std::uint8_t* h) {
  return static_cast<std::uint32_t>(get16(h + 16)) | (static_cast<std::uint32_t>(get16(h + 6)) << 16);
}
void set_header_error_bits(std::uint8_t* h, std::uint32_t bits) {
  put16(h + 16, static_cast<std::uint16_t>(bits));
  put16(h + 6, static_cast<std::uint16_t>(bits >> 16));
}
// The accessors from here on fix the layout of the stored records. Offsets of h count from the
// statement header and those of p from the block's prologue, so offset 16 means different things
// in the two.
std::uint16_t header_extenders(const std::uint8_t* h) { return get16(h + 8); }
void set_header_extenders(std::uint8_t* h, std::uint16_t bits) { put16(h + 8, bits); }
std::uint16_t header_scope(const std::uint8_t* h) { return get16(h + 2); }
void set_header_scope(std::uint8_t* h, std::uint16_t scope) { put16(h + 2, scope); }
std::uint32_t header_presence(const std::uint8_t* h) { return item_u32(h, 12); }
std::uint16_t prologue_erroneous(const std::uint8_t* p) { return get16(p + 16); }
void set_prologue_erroneous(std::uint8_t* p, std::uint16_t value) { put16(p + 16, value); }
std::uint16_t prologue_level_state(const std::uint8_t* p) { return get16(p + 22); }
void set_prologue_level_state(std::uint8_t* p, std::uint16_t value) { put16(p + 22, value); }

// Gives the live state, not a copy: it is overwritten when the next statement is analysed.
calc_now& current_calc() { return now(); }

// Looks at the entry itself and does not follow a named constant to its value, so a constant that
// names a float literal gives false here.
bool float_operand(dict_entry* e) {
  if (e == nullptr) return false;
  if (e->type == FIELD_NAME) return e->field().data_class == CLASS_NUMERIC && e->field().intfmt == FMT_FLOAT;
  return e->type == NUMERIC_LITERAL && (literal_of(e).marks & kLitFloat) != 0;
}

// Unlike a direct read of the operand array, this passes the operand through constant_value. Use
// the array where the named constant itself matters.
dict_entry* calc_operand(int group) { return constant_value(now().operand[group]); }

bool calc_has_error(std::uint32_t bit) { return (now().errors & bit) != 0; }
void set_calc_error(std::uint32_t bit) {
  // Setting a bit that is already there is no change and causes no write-back.
  if ((now().errors & bit) == 0) now().changed = true;
  now().errors |= bit;
}
void mark_block_erroneous() {
  if (now().erroneous == 0) now().changed = true;
  now().erroneous = 1;
}
// Requires the operand to be present and its main error bit to be clear; an error in its index is
// not considered.
bool calc_valid(int group) { return now().operand[group] != nullptr && !calc_has_error(group_error_bit(group)); }
// The reference points into the current statement's slots, so it has to be used before the next
// statement is read.
const source_position& group_slot(int group) {
  return now().slots[group == kGroupResultSecond ? 19 : 4 * group];
}

void calc_report(const char* id, int group, const char* v1, const char* v2) {
  const calc_now& c = now();
  // A negative group means that no operand is to blame: the message goes to the statement with
  // column and length 0.
  if (group < 0) {
    file_report(id, 0, 0, c.statement, v1, v2);
    return;
  }
  const source_position& at = group_slot(group);
  file_report(id, at.column, at.length, at.statement, v1, v2);
}

void calc_report_statement(const char* id, const char* v1, const char* v2) {
  const calc_now& c = now();
  // Takes the column and length of the statement's stored position, where calc_report with a
  // negative group gives none.
  file_report(id, c.position.column, c.position.length, c.statement, v1, v2);
}

// Replays the stored statements scope by scope, in the order in which the scopes were begun. The
// current statement number is borrowed by the checks and put back at the end.
int check_calc_operands() {
  analysis_state& s = as();
  reset_storage_checks();
  const std::uint32_t statement_read = state().statement;
  for (calc_scope& scope : s.scopes) {
    // The scope's table has to be selected before the seek, which positions within the selected
    // table.
    set_intermediate_procedure(&scope.table);
    seek_intermediate_kind(kRecordOperandBlock);
    now().main_scope = scope.main_scope;
    // No 16-bit scope number equals -1, so the first statement of each table counts as a new scope
    // and resets the scope checks.
    int scope_seen = -1;
    std::uint8_t* prologue = nullptr;
    std::uint8_t* header = nullptr;
    while (read_operand_blocks(&prologue, &header) != 0) {
      // A block may come without a header; there is then no statement to analyse.
      if (header != nullptr) analyse_statement(prologue, header, &scope_seen);
    }
  }
  // Deselects the last scope's table and clears the current statement, so that nothing points into
  // the stored blocks after the run.
  set_intermediate_procedure(nullptr);
  state().statement = statement_read;
  now() = calc_now{};
  return 0;
}

void begin_calc_scope(bool main_scope) {
  analysis_state& s = as();
  // The scope is added and its table selected before the begin record is emitted; otherwise the
  // record would go to the table selected before.
  s.scopes.emplace_back();
  s.scopes.back().main_scope = main_scope;
  set_intermediate_procedure(&s.scopes.back().table);
  // The procedure's begin record starts the scope, so that its statements
  // begin a run of operand blocks in the scope's table.
  emit_open_procedure_record(kRecordProcedureBegin);
}

void end_calc_scope() {
  // The end record closes the scope's last run, so that the records written
  // for the main procedure afterwards start runs of their own.
  emit_open_procedure_record(kRecordProcedureEnd);
  // The table is deselected only after the end record has been written to it.
  set_intermediate_procedure(nullptr);
}

// The number is the count of scopes begun so far: 0 before the first, then 1 for the first one.
// Ending a scope does not lower it.
std::uint16_t current_calc_scope_number() { return static_cast<std::uint16_t>(as().scopes.size()); }

void reset_calc_analysis() {
  // Replaces the whole state, which drops the scopes with their tables, the file usage and the
  // flag for the program's end.
  as() = analysis_state{};
  reset_deferred_expressions();
}

// Both notes set the same flag, and it stays set until the analysis is reset. One of them anywhere
// in the program is enough.
void note_ending_indicator() { as().can_end = true; }
void note_program_can_end() { as().can_end = true; }

// A program that never noted an end is still accepted when its first file is a primary file.
// Otherwise the message is issued without a position, as it concerns the whole program.
void check_program_can_end() {
  if (as().can_end) return;
  dict_entry* first = first_file_in_order();
  if (first != nullptr && file_of(first).designation == kDesignationPrimary) return;
  file_report("RNF7023", 0, 0, 0);
}

std::uint32_t file_operations_used(dict_entry* file) {
  // Uses find so that asking about an unused file adds no entry for it; the answer is then an
  // empty mask.
  const auto it = as().file_usage.find(file);
  return it == as().file_usage.end() ? 0 : it->second;
}

// This use is recorded directly, without the capability rules or the error tests that guard the
// file operations.
void record_debug_usage(dict_entry* file) { record_usage(file, kUsedDebug); }

}  // namespace rpgcheck
