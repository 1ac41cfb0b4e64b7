// Calculation statements: the operation-code table, the records the
// statement check fills for one statement, and the checks that read them.
#pragma once

#include <array>
#include <cstdint>

#include "rpg/rpglinecheck/checkstate.h"

namespace rlc {

// One operation code and what it accepts.
struct opcode_entry {
  char name[12];
  std::uint16_t factor1_flags;
  std::uint32_t factor1_kinds;
  std::uint16_t factor2_flags;
  std::uint32_t factor2_kinds;
  std::uint16_t result_flags;
  std::uint32_t result_kinds;
  std::uint32_t conditioning;  // 2 conditioning indicators allowed, 0 not; 3 the blank operation
  std::uint32_t extenders;     // bits of "HNPDTZMREA" from 0x2 upwards
  std::uint8_t indicators[3];  // high, low, equal: 0 not allowed, 2 allowed, 3 required
  std::uint32_t statement_flags;
};

constexpr int kOpcodeCount = 166;
// Encoded from the language table (rpg/rpglang/operations.h): records 0 and
// 1 the blank and unknown operations, 2-162 the operation codes in byte
// order of their names, 163-165 internal forms that no look-up yields.
extern const std::array<opcode_entry, kOpcodeCount> calc_opcode_table;

// Operation numbers the checks name.
namespace op {
constexpr int kBlank = 0, kUnknown = 1, kAcq = 2, kAdd = 3, kAdddur = 4, kAlloc = 5, kBegsr = 12, kBitoff = 13,
              kBiton = 14, kCab = 15, kCall = 22, kCallb = 23, kCallp = 24, kCas = 25, kCat = 32, kChain = 33,
              kCheck = 34, kCheckr = 35, kClear = 36, kComp = 39, kDefine = 41, kDelete = 42, kDiv = 43, kDo = 44,
              kDou = 45, kDow = 52, kDsply = 59, kElseif = 62, kEnd = 63, kEndcs = 64, kEnddo = 65, kEndsr = 70,
              kEval = 71, kEvalr = 72, kExtrct = 76, kFor = 78, kForce = 79, kIf = 81, kIn = 88, kLookup = 94,
              kMhhzo = 95, kMhlzo = 96, kMlhzo = 97, kMllzo = 98, kMove = 100, kMovea = 101, kMovel = 102,
              kNext = 105, kOccur = 106, kOnError = 107, kOut = 116, kParm = 117, kPlist = 118, kPost = 119,
              kReade = 122, kReadpe = 124, kRealloc = 125, kRel = 126, kReset = 127, kReturn = 128, kScan = 130,
              kSetll = 133, kSetoff = 134, kSqrt = 138, kSubdur = 140, kSubst = 141, kTest = 143, kTestb = 144,
              kUnlock = 149, kWhen = 151, kXlate = 160, kDefineLike = 163, kEdefine = 164;
// The first and last of the comparing families (EQ, GE, GT, LE, LT, NE).
constexpr int kAndeq = 6, kAndne = 11, kCabne = 21, kCaseq = 26, kCasne = 31, kDoueq = 46, kDoune = 51, kDoweq = 53,
              kDowne = 58, kIfeq = 82, kIfne = 87, kOreq = 109, kOrne = 114, kWheneq = 152, kWhenne = 157;
}  // namespace op

// Operand flag bits.
constexpr std::uint16_t kOperandRequired = 0x0001;
constexpr std::uint16_t kOperandAllowed = 0x0002;
constexpr std::uint16_t kOperandNumeric = 0x0004;
constexpr std::uint16_t kOperandCharacter = 0x0008;
constexpr std::uint16_t kOperandWholeArray = 0x0010;  // the operand must be a whole array
constexpr std::uint16_t kOperandArrayAccepted = 0x0020;
constexpr std::uint16_t kOperandDefines = 0x0040;
constexpr std::uint16_t kOperandChanged = 0x0080;
constexpr std::uint16_t kOperandNumericSecond = 0x0100;
constexpr std::uint16_t kOperandCarried = 0x0200;  // carried; no check tests it
constexpr std::uint16_t kOperandKindSecond = 0x0400;
constexpr std::uint16_t kOperandDeclared = 0x0800;
constexpr std::uint16_t kOperandNoIndicator = 0x1000;
constexpr std::uint16_t kOperandDuration = 0x2000;
constexpr std::uint16_t kOperandExpression = 0x4000;

// Extender bits: a letter's bit is 1 shifted left by its place in this
// order (H 0x2 upwards; the blank marks no letter).
constexpr char kExtenderOrder[] = " HNPDTZMREA";
constexpr std::uint32_t kExtenderD = 0x10, kExtenderT = 0x20, kExtenderZ = 0x40, kExtenderM = 0x80, kExtenderR = 0x100,
                        kExtenderE = 0x200;

// Statement flags the checks test.
constexpr std::uint32_t kStatementNeedsIndicator = 0x4;
constexpr std::uint32_t kStatementPairedFactors = 0x8;
constexpr std::uint32_t kStatementHighLowExclusive = 0x80;
constexpr std::uint32_t kStatementBranchCompare = 0x800;
constexpr std::uint32_t kStatementCasWithoutRelation = 0x1000;
// Carried for the operations allowed in free-form calculations.
constexpr std::uint32_t kStatementFreeForm = 0x20000;

// 0 for no text, 1 when not found, else the operation number.
int find_opcode(const char* text, int length);

// What the statement check found for factor 1, factor 2 and the result.
struct calc_operand {
  std::uint8_t given;
  std::uint8_t indexed;
  std::uint32_t kind;
  std::uint32_t code;
  std::uint32_t figurative_code;
  std::uint8_t negative, has_decimals, is_zero;
  std::uint32_t error_marks;
  std::uint32_t text_length;
  const char* text;
  std::uint8_t name_flags;
  std::int32_t length;    // result only: positions 64-68, 0 when blank
  std::int32_t decimals;  // result only: positions 69-70, -1 when blank
};

enum operand_place { kFactor1 = 0, kFactor2 = 1, kResult = 2 };

// Error marks of each operand: type, index, second part, its index.
struct operand_marks {
  std::uint32_t type, index, second, second_index;
};
constexpr operand_marks kMarks[3] = {
    {0x1, 0x2, 0x10, 0x20}, {0x100, 0x4, 0x1000, 0x2000}, {0x10000, 0x20000, 0x100000, 0}};

struct calc_line {
  name_record* main[3];    // first token of each operand
  name_record* second[3];  // the part after ":" (null when none)
  name_record* index[3];   // the index of the main part
  source_pos place[3];
  source_pos second_place[3];
  source_pos opcode_place;
  source_pos extender_place;
  std::uint32_t extenders;
  int extender_e_column;   // 0-based column of the E, -1 none
  std::uint8_t indicators[3];  // indicator numbers at high, low, equal (0 none)
  bool indicator_valid[3];
  int level_class;  // 1 L0-L9 and LR, 2 SR or BEGSR/ENDSR, 0 otherwise
  bool colon[3];    // the operand's field held a ":" with a part after it
  int colon_start[3];
};

struct calc_statement {
  int opcode_number;
  calc_operand operands[3];
  calc_line line;
};
extern calc_statement calc;

inline const opcode_entry& current_opcode() { return calc_opcode_table[calc.opcode_number]; }

// The statement check of a C line (its lines gathered).
void check_calc_spec();
// 1 when the operation's factor 2 is an extended factor 2.
int opcode_takes_expression_number(int opcode);
// 1 when the operand can hold character data as far as the statement shows.
int operand_is_character(const calc_operand& operand);
// Offset of the first ":" outside quoted literals in the text at 0-based
// `start` of `length` columns; -1 when none. A final ":" counts as none and
// is reported with `message` (when not 0), and `length` loses it.
int find_colon(int start, int& length, std::uint16_t message);

// Checks of the statement flags and the per-operation checks.
void check_statement_flags();
void run_opcode_check();

// The extended factor 2 of a free-form operation, from column 36 on.
void check_free_form_factor(int opcode, bool scanner_ready);

// The procedure name check of CALLB, for an operand `t` of token kind
// `kind` written as `text` at `where`: a character or hexadecimal literal
// names a procedure (the part after a "/" outside double quotes, at most 255
// characters) that may not be blank; another operand may not be written as
// the line's result is.
void check_procedure_name(const name_record* t, std::uint32_t kind, const char* text, std::uint32_t length,
                          const source_pos& where);

// Messages at the fixed places of a calculation line.
void report_at_place(std::uint16_t number, const source_pos& where);
void report_at_columns(std::uint16_t number, int start, int length);

}  // namespace rlc
