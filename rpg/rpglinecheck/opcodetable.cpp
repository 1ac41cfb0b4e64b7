// The line checker's table of calculation operation codes, encoded from the
// language table at compile time. Records 2 to 162 are sorted by name for
// the binary search; 0 is the blank operation, 1 an unknown one (its name
// sorts between the two), 163-165 internal forms that no look-up yields.
#include <cstring>
#include <string_view>

#include "rpg/rpglang/operations.h"
#include "rpg/rpglinecheck/calcspec.h"
#include "rpg/rpglinecheck/scanner.h"

namespace rlc {

namespace {

namespace operand = rpglang::operand;
namespace kind = rpglang::kind;
namespace behaviour = rpglang::behaviour;

// The record name of a row: the operation code; the blank record eleven
// blanks, the unknown one nine blanks and an A, the other internal records
// blank-padded to ten characters.
constexpr void set_name(opcode_entry& e, std::string_view name, bool internal) {
  // The name gets no terminator of its own: the entry arrives zeroed from encode, and the zero
  // bytes left behind the last character end the string that find_opcode passes to strcmp. "ADD"
  // fills three places and an empty internal name eleven blanks.
  std::size_t width = name.size();
  if (internal) {
    width = name.empty() ? 11 : 10;
    // Ten characters again, so the width set above still fits. The A in the tenth place sorts
    // after the blank that record 0 has there, and the leading blanks sort before a code that
    // starts with a letter.
    if (name == "unknown") name = "         A";
  }
  for (std::size_t i = 0; i < width; ++i) e.name[i] = i < name.size() ? name[i] : ' ';
}

// Pairs a flag of the language table with the checker's own 16-bit flag. Nothing ties the two bit
// layouts together, so a mask of one set must not be tested against the other.
struct flag_pair {
  std::uint32_t language;
  std::uint16_t line;
};
// operand_flags drops a language flag that has no row here without any message, so a flag the
// checks have to see needs its pair in this list.
constexpr flag_pair kOperandFlags[] = {
    {operand::kRequired, kOperandRequired},         {operand::kAllowed, kOperandAllowed},
    {operand::kNumeric, kOperandNumeric},           {operand::kCharacter, kOperandCharacter},
    {operand::kArrayOnly, kOperandWholeArray},      {operand::kWholeArray, kOperandArrayAccepted},
    {operand::kDefined, kOperandDefines},           {operand::kChanged, kOperandChanged},
    {operand::kSecondNumber, kOperandNumericSecond}, {operand::kCarriedMark, kOperandCarried},
    {operand::kSecondKind, kOperandKindSecond},     {operand::kDeclaredName, kOperandDeclared},
    {operand::kNoIndicatorName, kOperandNoIndicator}, {operand::kDuration, kOperandDuration},
    {operand::kExtended, kOperandExpression},
};

// The translation runs one way only: a file and a label both become the name-token bit, and the
// mask can no longer tell them apart.
struct kind_pair {
  std::uint32_t language;
  std::uint32_t tokens;
};
// The token kind must be below 32, or the shift leaves the mask.
constexpr std::uint32_t bit(token_kind k) { return 1u << k; }
// Bit 0 of a kinds mask marks a file, record format, array or table; no
// token has kind 0.
constexpr std::uint32_t kFileOrArrayMark = 0x1;
// Every name kind is a name token; a subroutine may also be *PSSR or
// *INZSR, which the scanner gives as special words.
constexpr kind_pair kKinds[] = {
    {kind::kFile, bit(kTokenName)},
    {kind::kFormat, bit(kTokenName)},
    {kind::kField, bit(kTokenName)},
    {kind::kSubroutine, bit(kTokenName) | bit(kTokenSpecialWord)},
    {kind::kLabel, bit(kTokenName)},
    {kind::kParameterList, bit(kTokenName)},
    {kind::kKeyList, bit(kTokenName)},
    {kind::kExceptName, bit(kTokenName)},
    {kind::kDeviceName, bit(kTokenName)},
    {kind::kPrototype, bit(kTokenName)},
    {kind::kCharLiteral, bit(kTokenCharLiteral)},
    {kind::kHexLiteral, bit(kTokenHexLiteral)},
    {kind::kGraphicLiteral, bit(kTokenGraphicLiteral)},
    {kind::kNumericLiteral, bit(kTokenNumericLiteral)},
    {kind::kDateLiteral, bit(kTokenDateLiteral)},
    {kind::kTimeLiteral, bit(kTokenTimeLiteral)},
    {kind::kTimestampLiteral, bit(kTokenTimestampLiteral)},
    {kind::kUcs2Literal, bit(kTokenUcs2Literal)},
    {kind::kFigurative, bit(kTokenFigurative)},
    {kind::kSpecialWord, bit(kTokenSpecialWord)},
    {kind::kFormatWord, bit(kTokenFormatWord)},
    {kind::kFileOrArray, kFileOrArrayMark},
};

// A line-checker variant replaces the whole operand, flags and kinds together, and the first match
// wins. Without one the operand comes from the general language row.
constexpr rpglang::Operand operand_of(const rpglang::Operation& op, rpglang::OperandPlace place) {
  for (const rpglang::OperandVariant& v : rpglang::kLineCheckerOperands)
    if (v.operation == op.name && v.place == place) return v.operand;
  return rpglang::operand_at(op, place);
}

constexpr std::uint16_t operand_flags(const rpglang::Operand& o) {
  std::uint16_t flags = 0;
  for (const flag_pair& f : kOperandFlags)
    if (o.flags & f.language) flags = static_cast<std::uint16_t>(flags | f.line);
  return flags;
}

// Masks add up over the rows: an operand that allows a subroutine and a character literal gets the
// name, special-word and character-literal bits, while a label added to these changes nothing
// because the name bit is already set.
constexpr std::uint32_t operand_kinds(const rpglang::Operand& o) {
  std::uint32_t kinds = 0;
  for (const kind_pair& k : kKinds)
    if (o.kinds & k.language) kinds |= k.tokens;
  return kinds;
}

// The statement flags: the language's behaviour below the file operations,
// and the free-form mark.
static_assert(kStatementNeedsIndicator == behaviour::kNeedsIndicator &&
              kStatementPairedFactors == behaviour::kPairedFactors &&
              kStatementHighLowExclusive == behaviour::kHighLowExclusive &&
              kStatementBranchCompare == behaviour::kBranchCompare &&
              kStatementCasWithoutRelation == behaviour::kCasWithoutRelation);
// A behaviour variant replaces the row's value and is not merged with it. The loop does not stop
// at a match, so the last variant for a name counts, whereas operand_of takes the first.
constexpr std::uint32_t statement_flags(const rpglang::Operation& op) {
  std::uint32_t b = op.behaviour;
  for (const rpglang::BehaviourVariant& v : rpglang::kLineCheckerBehaviour)
    if (v.operation == op.name) b = v.behaviour;
  // Subtracting 1 from the single bit kFileOperation gives a mask of all lower bits. Those pass
  // through untranslated, which works only while the assertion above holds; the free-form bit is
  // outside the mask and is set separately.
  return (b & (behaviour::kFileOperation - 1)) | ((b & behaviour::kFreeForm) ? kStatementFreeForm : 0);
}

// Called by encode_rows at compile time for the line checker's rows. The braces zero the entry
// first, and set_name depends on that for the end of the name.
constexpr opcode_entry encode(const rpglang::Operation& op) {
  opcode_entry e{};
  set_name(e, op.name, (op.readers & rpglang::reader::kInternal) != 0);
  const rpglang::Operand f1 = operand_of(op, rpglang::kFactor1), f2 = operand_of(op, rpglang::kFactor2),
                         r = operand_of(op, rpglang::kResult);
  e.factor1_flags = operand_flags(f1);
  e.factor1_kinds = operand_kinds(f1);
  e.factor2_flags = operand_flags(f2);
  e.factor2_kinds = operand_kinds(f2);
  e.result_flags = operand_flags(r);
  e.result_kinds = operand_kinds(r);
  e.conditioning = op.conditioning;
  // The bits are laid out in the order of kExtenderOrder, so a change to that order changes the
  // meaning of this mask for its readers.
  e.extenders = rpglang::extender_mask(op.extenders, kExtenderOrder);
  for (int i = 0; i < 3; ++i) e.indicators[i] = op.indicators[i];
  e.statement_flags = statement_flags(op);
  return e;
}

// Stops the build when the language table gains or loses a line-checker row, since the array size
// and the fixed operation numbers both rest on this count.
static_assert(rpglang::count_for(rpglang::reader::kLineChecker) == kOpcodeCount);

}  // namespace

// A record's place in this array is its operation number, so the order of the rows is part of the
// interface.
constexpr std::array<opcode_entry, kOpcodeCount> calc_opcode_table =
    rpglang::encode_rows<opcode_entry, kOpcodeCount>(rpglang::reader::kLineChecker, encode);

// The operation numbers the checks name are the places of their records.
constexpr bool named_at(int number, std::string_view name) {
  // The comparison covers the stored name up to its terminator, padding included: "define" with
  // four blanks matches its record, and without them it does not.
  return std::string_view(calc_opcode_table[number].name) == name;
}
// A row inserted in the middle moves the numbers of all rows behind it. These assertions turn that
// into a build error, where otherwise a check for one operation would run on another.
static_assert(named_at(op::kAcq, "ACQ") && named_at(op::kAdd, "ADD") && named_at(op::kAdddur, "ADDDUR") &&
              named_at(op::kAlloc, "ALLOC") && named_at(op::kBegsr, "BEGSR") && named_at(op::kBitoff, "BITOFF") &&
              named_at(op::kBiton, "BITON") && named_at(op::kCab, "CAB") && named_at(op::kCall, "CALL") &&
              named_at(op::kCallb, "CALLB") && named_at(op::kCallp, "CALLP") && named_at(op::kCas, "CAS") &&
              named_at(op::kCat, "CAT") && named_at(op::kChain, "CHAIN") && named_at(op::kCheck, "CHECK") &&
              named_at(op::kCheckr, "CHECKR") && named_at(op::kClear, "CLEAR") && named_at(op::kComp, "COMP") &&
              named_at(op::kDefine, "DEFINE") && named_at(op::kDelete, "DELETE") && named_at(op::kDiv, "DIV") &&
              named_at(op::kDo, "DO") && named_at(op::kDou, "DOU") && named_at(op::kDow, "DOW") &&
              named_at(op::kDsply, "DSPLY") && named_at(op::kElseif, "ELSEIF") && named_at(op::kEnd, "END") &&
              named_at(op::kEndcs, "ENDCS") && named_at(op::kEnddo, "ENDDO") && named_at(op::kEndsr, "ENDSR") &&
              named_at(op::kEval, "EVAL") && named_at(op::kEvalr, "EVALR") && named_at(op::kExtrct, "EXTRCT") &&
              named_at(op::kFor, "FOR") && named_at(op::kForce, "FORCE") && named_at(op::kIf, "IF") &&
              named_at(op::kIn, "IN") && named_at(op::kLookup, "LOOKUP") && named_at(op::kMhhzo, "MHHZO") &&
              named_at(op::kMhlzo, "MHLZO") && named_at(op::kMlhzo, "MLHZO") && named_at(op::kMllzo, "MLLZO") &&
              named_at(op::kMove, "MOVE") && named_at(op::kMovea, "MOVEA") && named_at(op::kMovel, "MOVEL") &&
              named_at(op::kNext, "NEXT") && named_at(op::kOccur, "OCCUR") && named_at(op::kOnError, "ON-ERROR") &&
              named_at(op::kOut, "OUT") && named_at(op::kParm, "PARM") && named_at(op::kPlist, "PLIST") &&
              named_at(op::kPost, "POST") && named_at(op::kReade, "READE") && named_at(op::kReadpe, "READPE") &&
              named_at(op::kRealloc, "REALLOC") && named_at(op::kRel, "REL") && named_at(op::kReset, "RESET") &&
              named_at(op::kReturn, "RETURN") && named_at(op::kScan, "SCAN") && named_at(op::kSetll, "SETLL") &&
              named_at(op::kSetoff, "SETOFF") && named_at(op::kSqrt, "SQRT") && named_at(op::kSubdur, "SUBDUR") &&
              named_at(op::kSubst, "SUBST") && named_at(op::kTest, "TEST") && named_at(op::kTestb, "TESTB") &&
              named_at(op::kUnlock, "UNLOCK") && named_at(op::kWhen, "WHEN") && named_at(op::kXlate, "XLATE") &&
              named_at(op::kDefineLike, "define    ") && named_at(op::kEdefine, "edefine   "));
static_assert(named_at(op::kAndeq, "ANDEQ") && named_at(op::kAndne, "ANDNE") && named_at(op::kCabne, "CABNE") &&
              named_at(op::kCaseq, "CASEQ") && named_at(op::kCasne, "CASNE") && named_at(op::kDoueq, "DOUEQ") &&
              named_at(op::kDoune, "DOUNE") && named_at(op::kDoweq, "DOWEQ") && named_at(op::kDowne, "DOWNE") &&
              named_at(op::kIfeq, "IFEQ") && named_at(op::kIfne, "IFNE") && named_at(op::kOreq, "OREQ") &&
              named_at(op::kOrne, "ORNE") && named_at(op::kWheneq, "WHENEQ") && named_at(op::kWhenne, "WHENNE"));

// The text is matched as a whole, so the caller has to leave out surrounding blanks: "ADD" is
// found, "ADD" with a blank behind it is unknown. Lower case is accepted through upper_char.
int find_opcode(const char* text, int length) {
  if (length <= 0) return op::kBlank;
  // Eleven characters and the terminator fill the buffer below exactly; longer text must not reach
  // the copy.
  if (length > 11) return op::kUnknown;
  char name[12];
  for (int i = 0; i < length; ++i) name[i] = upper_char(text[i]);
  name[length] = 0;
  // The upper bound keeps the internal records at the end out of the search. They are not part of
  // the sorted range, so the bound has to follow when sorted rows are added.
  int low = 0, high = 162;
  while (low <= high) {
    const int mid = (low + high) / 2;
    // A negative order means the record sorts before the wanted name, so the search goes on above
    // it. The rows must be in strcmp's byte order, not in some language collation.
    const int order = std::strcmp(calc_opcode_table[mid].name, name);
    if (order == 0) return mid;
    if (order < 0) low = mid + 1;
    else high = mid - 1;
  }
  return op::kUnknown;
}

// The range test comes first so that a number outside the table answers 0 and is never used as an
// index.
int opcode_takes_expression_number(int opcode) {
  return opcode >= 0 && opcode < kOpcodeCount && (calc_opcode_table[opcode].factor2_flags & kOperandExpression) ? 1 : 0;
}

}  // namespace rlc
