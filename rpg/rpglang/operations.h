// The operation codes of the RPG language, written once. One row per
// operation: what factor 1, factor 2 and the result field may hold, the
// conditioning rule, the extenders and resulting indicators allowed and how
// the operation behaves, and how the free-form converter writes it. The
// verifier, the line checker, the converter and the editor parsers each take
// the rows they know and encode them in records of their own (the verifier
// by dictionary kinds, the line checker by token kinds).
//
// Rows are in byte order of their names, so that every reader's selection
// is sorted for its binary search; the checkers' internal records (the
// blank and unknown operations first, the DEFINE forms and the SQL
// statement last) stand at the ends.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rpglang {

// The readers of an operation.
namespace reader {
// The reader values are single bits, since one row's readers field is a union of them and the
// selections below test it with a bitwise and. DEBUG and FREE carry this bit alone, so they reach
// the verifier's records and nobody else's.
constexpr std::uint8_t kVerifier = 0x1;
// The line checker shares most rows with the verifier, and TOTAL-CALCS is the one row that carries
// this bit alone. Where its rule for a shared row differs, the row itself stays as it is and the
// difference stands in kLineCheckerOperands or kLineCheckerBehaviour.
constexpr std::uint8_t kLineChecker = 0x2;
// Selects the rows that editor_lists numbers and that rpgopcodes writes for the "ile" and "tokens"
// editions. Giving a row this bit or taking it away shifts the string and panel numbers of the
// rows that follow it, because both are counted up in row order.
constexpr std::uint8_t kEditor = 0x4;     // the ILE RPG editor's prompter
// BEGACT, ENDACT, GETATR and SETATR carry this bit without kEditor. They are the rows the
// "gui-tokens" edition picks out, numbered 14301 to 14304 in that order.
constexpr std::uint8_t kGuiEditor = 0x8;  // the prompter of the GUI build's language
// A mark on top of the reader bits, not a reader of its own: a row needs kVerifier, kLineChecker
// or kConverter beside it to be selected at all. names_ascending skips rows with this bit, which
// lets "unknown" stand before "ACQ" and "/sql" after "edefine" although neither place fits the
// byte order.
constexpr std::uint8_t kInternal = 0x10;  // a checker's own record, never found by name
// Kept out of kEveryReader, so a row that the converter knows must name it separately. A row with
// this bit also spells out its FreeFormRule, while rows without it leave the rule to its defaults.
constexpr std::uint8_t kConverter = 0x20;  // the free-form converter (its blank row first)
// The value is 0x0F: both checkers and both prompters, without kInternal and kConverter.
// Operations the GUI language lacks take one bit away again, as FOR does with (kEveryReader &
// ~kGuiEditor) | kConverter, which gives 0x27.
constexpr std::uint8_t kEveryReader = kVerifier | kLineChecker | kEditor | kGuiEditor;
}  // namespace reader

// What an operand may be.
namespace operand {
// In the tables it stands together with kAllowed, so an operand is in one of three states: neither
// bit for a place that must stay blank, kAllowed alone for an optional operand, both for one that
// must be given. ADD shows two of them: factor 1 is optional and factor 2 is required.
constexpr std::uint32_t kRequired = 0x0001;
// An operand written as {} has no flags and so lacks this bit, which is how a row says that
// nothing may stand there. When an operand becomes permitted, set this bit as well as its kinds,
// for kinds alone do not admit it.
constexpr std::uint32_t kAllowed = 0x0002;
// Stands for the data type and is independent of the kinds of names and literals. It may be
// combined with kCharacter when either type will do, as in the factors of IFEQ. The value 0x4
// differs from result::kNumeric in builtins.h, which is 0x2, so the two sets of bits must not be
// mixed.
constexpr std::uint32_t kNumeric = 0x0004;
// The restriction holds unless kVaryingAccepted stands beside it: CALL factor 2 has both bits,
// CALLB factor 2 has this one alone. Its value 0x8 equals result::kGraphic of the built-in
// functions, another reason to keep those bit sets apart.
constexpr std::uint32_t kCharacter = 0x0008;      // the verifier refuses varying fields and empty literals
// Used by SORTA and XFOOT for factor 2, where a single element would make no sense. Both rows set
// kWholeArray as well, so the array without an index is both demanded and accepted.
constexpr std::uint32_t kArrayOnly = 0x0010;      // the operand must be a whole array
// Permits a whole array but does not insist on one; kArrayOnly does that. A row without this bit,
// such as the factors of DO, does not admit an array name that lacks its index.
constexpr std::uint32_t kWholeArray = 0x0020;     // an array without an index is accepted
// Covers names that come into being on the statement, such as the subroutine of BEGSR or the label
// of TAG, and also result fields that may be declared there, as with ADD. It is separate from
// kChanged: TESTN has this bit for its result but does not change the field.
constexpr std::uint32_t kDefined = 0x0040;        // the operation defines the operand
// Often paired with kDefined on a result field, but not bound to it: the results of ALLOC and
// DEALLOC are changed without being defined there. It is not confined to the result either, since
// PARM sets it on factor 1.
constexpr std::uint32_t kChanged = 0x0080;        // the operation changes the operand
// Describes operands of the form value:number, such as a start position or a count of blanks. SCAN
// allows it on both factors; CAT, CHECK, CHECKR, SUBST and XLATE allow it on factor 2. The bit
// concerns the part after the colon, so the other flags still describe the part before it.
constexpr std::uint32_t kSecondNumber = 0x0100;   // a numeric second part may follow a colon
// Used by factor 1 of XLATE, written from:to, where both parts are character operands of the same
// sort. Compare kSecondNumber, where the part after the colon is a number whatever the first part
// is.
constexpr std::uint32_t kSecondKind = 0x0200;     // a second part checked by the operand's own kinds
// Tested by takes_expression, and therefore decides in which of the two editor lists an operation
// stands. Setting or clearing it on a row moves the operation between the lists and shifts the
// numbers in both. The test reads factor 2 of the row in kOperations, not the line checker's
// variants.
constexpr std::uint32_t kExtended = 0x0400;       // an extended factor 2: an expression in columns 36-80
// Marks operands such as 3:*DAYS on ADDDUR. EXTRCT has it on factor 2, and SUBDUR has it on factor
// 2 and on the result, because that operation can either subtract a duration or yield one between
// two dates.
constexpr std::uint32_t kDuration = 0x0800;       // a duration code follows a colon
// Has a meaning beside kCharacter, whose restriction it lifts, and the rows use it in that
// company. The line checker's variant of MOVEA factor 2 leaves it out, while the row that the
// verifier reads has it.
constexpr std::uint32_t kVaryingAccepted = 0x1000;  // switches the verifier's kCharacter rule off
// Read by the line checker only.
constexpr std::uint32_t kDeclaredName = 0x10000;     // names a declared item: reserved names refused
// Stands on factor 2 of END and ENDDO, where a numeric field or literal gives the loop increment.
// Those operands take kField, which would otherwise let such a name through as an ordinary field
// name.
constexpr std::uint32_t kNoIndicatorName = 0x20000;  // an indicator name *INxx is refused
// It must still be kept when a row is edited, since it is part of the flags an encoder receives.
// It is not a twin of kDeclaredName, though they often stand together: WRITE factor 2 has this bit
// alone and ACQ factor 2 has only the other.
constexpr std::uint32_t kCarriedMark = 0x40000;      // carried in its records; no check tests it
}  // namespace operand

// What kinds of names and literals an operand accepts. The bit numbers are
// the verifier's dictionary kinds; the line checker, which sees tokens,
// reads every name kind as a name.
namespace kind {
// Accepted alone by operations on a file as a whole, such as OPEN and FEOD, and together with
// kFormat where a record format will do as well, such as READ and CHAIN. CLOSE adds kSpecialWord
// for its word that stands for all files.
constexpr std::uint32_t kFile = 1u << 1;
// EXFMT and READC take a format but no file name, so they have this kind without kFile. CLEAR and
// RESET accept it in the result beside kField, since they can work on a whole format.
constexpr std::uint32_t kFormat = 1u << 2;
// Says that the operand may be a name for data, not which type the data has; kNumeric and
// kCharacter in the flags settle the type. A whole array is covered by this kind too but needs
// kWholeArray among the flags.
constexpr std::uint32_t kField = 1u << 3;  // field, data structure, array or other data item
// BEGSR introduces such a name in factor 1. EXSR refers to it in factor 2 and the CAS operations
// in the result, so the same kind appears at three different places of the statement.
constexpr std::uint32_t kSubroutine = 1u << 4;
// TAG and ENDSR define labels in factor 1, the latter optionally. GOTO names one in factor 2 and
// the CAB operations in the result, where it may be left out if only the indicators are wanted.
constexpr std::uint32_t kLabel = 1u << 5;
// PLIST defines the name, and CALL and CALLB may give it in the result. The line checker has its
// own entry for PLIST factor 1, with kField and kSpecialWord in place of this kind.
constexpr std::uint32_t kParameterList = 1u << 6;
// KLIST defines the name. CHAIN, DELETE, READE, READPE, SETGT and SETLL accept it in factor 1 as
// an alternative to a single field or literal, so a search argument can be one value or a
// composite key.
constexpr std::uint32_t kKeyList = 1u << 7;
// Accepted by factor 2 of EXCEPT alone. The operand is optional there, because the operation can
// also stand without a name.
constexpr std::uint32_t kExceptName = 1u << 8;
// The bit is 10, not 9: the numbers belong to the verifier's dictionary and are not consecutive,
// so a gap must not be closed by renumbering. The operand is required for ACQ, NEXT and REL and
// optional for POST.
constexpr std::uint32_t kDeviceName = 1u << 10;  // factor 1 of ACQ, NEXT, POST and REL only
// Factor 2 of CALLP, for the verifier. The line checker's variant of that operand lists fields and
// literals instead, as it has the tokens of the statement and no resolved prototype.
constexpr std::uint32_t kPrototype = 1u << 11;
// The kinds from here to kUcs2Literal are literals, not names, and each has a bit of its own so
// that a row can admit some and refuse others. The internal "edefine" record takes a character or
// hexadecimal literal in factor 2 and no name at all.
constexpr std::uint32_t kCharLiteral = 1u << 13;
// Usually listed beside kCharLiteral but not implied by it: ENDSR factor 2 accepts a character
// literal and leaves this one out. A row that should take both has to name both.
constexpr std::uint32_t kHexLiteral = 1u << 14;
// Admitted where operands of the string operations may be graphic data, as in CAT, CHECK and SCAN.
// Operations that work on bytes or program names, such as BITON and CALL, do not list it.
constexpr std::uint32_t kGraphicLiteral = 1u << 15;
// Independent of the kNumeric flag, so the literal can be admitted by an operand that does not
// carry it. ADDDUR factor 2 is such a case: it lists this kind for the count before the duration
// code while its flags state no data type.
constexpr std::uint32_t kNumericLiteral = 1u << 16;
// Stands together with the time and timestamp literals wherever it is used, so a new operand for
// date data normally needs all three bits. SUBDUR factor 2 has them and ADDDUR factor 2 does not,
// because subtracting one date from another gives a duration but adding two dates has no meaning.
constexpr std::uint32_t kDateLiteral = 1u << 17;
// Like the date and timestamp literals, it is admitted by EXTRCT factor 2 and by the comparing
// operations. The line checker's variant of MOVEA factor 2 drops these three kinds from the row's
// list.
constexpr std::uint32_t kTimeLiteral = 1u << 18;
// A kind of its own and not a combination of the date and time bits, so kDateLiteral |
// kTimeLiteral does not admit it.
constexpr std::uint32_t kTimestampLiteral = 1u << 19;
// Often found beside kGraphicLiteral, but one does not bring the other: DUMP factor 1 admits a
// graphic literal and not this one. CAT, CHECK, SCAN, SUBST, XLATE and EVALR take both.
constexpr std::uint32_t kUcs2Literal = 1u << 20;
// Words such as *BLANKS or *ZEROS that stand for a value. Comparing and arithmetic operations
// accept them, but COMMIT factor 1 does not, although it admits the same range of literals as a
// comparison. They differ from kSpecialWord, whose words direct the operation and are not values.
constexpr std::uint32_t kFigurative = 1u << 21;
// One bit covers all such words, so it cannot tell which of them an operation takes; that choice
// is not recorded in the row. SETLL factor 1 has the bit and SETGT factor 1 has not, although the
// two operands are otherwise alike.
constexpr std::uint32_t kSpecialWord = 1u << 22;  // *LIKE, *DTAARA, *ALL, *NOKEY, *LOCK, *START, *END and the like
// The sole kind of factor 1 in MOVE, MOVEL and TEST, where the word tells how date data is laid
// out. No field or literal is accepted in that place, so the word cannot be supplied by a
// variable.
constexpr std::uint32_t kFormatWord = 1u << 24;   // date, time or timestamp format word
// The line checker marks operands that name files, record formats, arrays
// and tables; the mark admits no token.
constexpr std::uint32_t kFileOrArray = 1u << 31;
}  // namespace kind

// How an operation behaves.
namespace behaviour {
// Not the same as kDeclarative: BEGSR and ENDSR are declarative without this bit, and WHEN and TAG
// have it without being declarative. Check both bits when adding an operation that resembles
// either group.
constexpr std::uint32_t kNoLevel = 0x2;          // no control level; declaratives, ELSE, OTHER, WHEN
// COMP, LOOKUP, SETON, SETOFF, TESTB, TESTN and TESTZ have it. Their three indicator rules are
// each kOptional, which alone would allow none to be given; the bit adds the condition over all
// three. SHTDN needs no such bit, because its high indicator is kMandatory.
constexpr std::uint32_t kNeedsIndicator = 0x4;   // at least one resulting indicator
// Expresses a rule the operand flags cannot: for CAS both factors are optional one by one, but
// giving one calls for the other. The forms with a relation, such as CASEQ, simply mark both
// factors as required and do without the bit.
constexpr std::uint32_t kPairedFactors = 0x8;    // factor 1 and factor 2 go together (CAB, CAS)
// Marks ANDxx and ORxx, the lines that continue the condition of an operation above them. The
// converter has an enumerator of the same name, so the table writes free_form::kAndOr in full and
// imports just single names from that namespace; importing it whole would make the plain name
// ambiguous.
constexpr std::uint32_t kAndOr = 0x10;
// Carried by BEGSR, DO, FOR, MONITOR, SELECT and the IF, DOU and DOW families, whose free-form
// rules accordingly open one nesting level. The line checker's record of FOR lacks the bit through
// kLineCheckerBehaviour. The CAS operations do not have it; kCas identifies them.
constexpr std::uint32_t kStartsGroup = 0x20;
// The counterpart on END and its specific forms, including ENDSR. ENDCS has the bit too, but its
// free-form rule closes no nesting level, which matches the CAS rows, whose rules open none.
constexpr std::uint32_t kEndsGroup = 0x40;
// A rule across two indicators, which the separate entries of Operation::indicators cannot state.
// With kNeedsIndicator on the same row, LOOKUP may have high, low or equal alone, or equal with
// one of the others, but not high with low.
constexpr std::uint32_t kHighLowExclusive = 0x80;  // high and low indicators not both (LOOKUP)
// All seven CAS rows carry it, with or without a relation in the name. The plain CAS is told apart
// by kCasWithoutRelation, which comes in addition to this bit and does not replace it.
constexpr std::uint32_t kCas = 0x100;
// Carried by ADD, SUB, MULT, DIV, SQRT, Z-ADD, Z-SUB and EVAL. The line checker counts EVALR here
// as well, through its variant. XFOOT and MVR yield numbers but do not have the bit, so it cannot
// be read as "has a numeric result".
constexpr std::uint32_t kArithmetic = 0x200;
// Found on BEGSR, ENDSR, DEFINE, KLIST, KFLD, PLIST, PARM and the two internal DEFINE forms. These
// statements set up names or structure, and accordingly their rows are kNotConditioned.
constexpr std::uint32_t kDeclarative = 0x400;
// Marks the CAB family, which compares and then branches to the label in the result. Each of these
// rows also has kComparison, so a test for comparisons in general finds them without looking at
// this bit.
constexpr std::uint32_t kBranchCompare = 0x800;
// Set on the plain CAS row alone, beside kCas and kPairedFactors. It separates the form whose
// factors may be absent from CASEQ and its relatives, where the relation in the name needs both
// factors.
constexpr std::uint32_t kCasWithoutRelation = 0x1000;
// Stands on operations that put a value into the result field, for instance ADD, MOVE, EXTRCT and
// the zone moves. MOVEA is not among them although MOVE and MOVEL are. PARM has the bit for the
// verifier and loses it in the line checker's variant.
constexpr std::uint32_t kResultValue = 0x2000;
// Overlaps with kResultValue without matching it: ADD, MOVE and SQRT have both bits, MOVEA has
// this one alone, and ADDDUR and MHHZO have just the other. Choose each bit by its own meaning
// when adding an operation.
constexpr std::uint32_t kNumericMove = 0x4000;
// Held by TESTN alone. Its operands and indicators are described exactly as those of TESTZ, so
// this bit is the one difference in the rules of the two rows.
constexpr std::uint32_t kTestNumeric = 0x8000;
// Covers the operations whose names hold a relation and also IF, ELSEIF, DOU, DOW and WHEN, where
// the comparison is in the expression. COMP has it too, while LOOKUP does not, although it
// searches by comparing.
constexpr std::uint32_t kComparison = 0x10000;
// Broader than reading and writing, since OPEN, CLOSE, FEOD, UNLOCK and POST have it as well.
// EXCEPT, COMMIT and ROLBK do not carry it, so the bit is not a complete list of statements that
// affect files.
constexpr std::uint32_t kFileOperation = 0x20000;
// CHAIN, READ, READE, READP and READPE. Each of them also has kFileOperation and kResultStructure.
// READC and EXFMT are file operations without this bit, and their rows allow no result.
constexpr std::uint32_t kInputOperation = 0x40000;
// UPDATE and WRITE. Both have kFileOperation and kResultStructure too, but their result lacks
// kDefined and kChanged, for the structure is the source of the record here and not its
// destination.
constexpr std::uint32_t kOutputOperation = 0x80000;
// In the table it goes with kInputOperation or kOutputOperation. The result of these rows is an
// optional character operand of kind kField, and the bit narrows what that field may be to a data
// structure.
constexpr std::uint32_t kResultStructure = 0x100000;
// Carried by CHAIN, DELETE, SETGT, SETLL, READE, READP and READPE. The bit does not say that
// factor 1 is present: it is optional for DELETE, READE and READPE, and READP has none.
constexpr std::uint32_t kSearchArgument = 0x200000;
// Concerns what may be written in free form, not what the converter does with a fixed line. IFEQ
// lacks the bit and is converted, because the text becomes an IF, which has it. POST has the bit
// while its rule says kNotConverted. No row that is kStaysFixed has it.
constexpr std::uint32_t kFreeForm = 0x400000;  // allowed in free-form calculations
}  // namespace behaviour

// Conditioning indicators (columns 9-11).
enum Conditioning : std::uint8_t { kNotConditioned = 0, kConditioned = 2, kBlankLine = 3 };

// The rule of one resulting indicator (high, low, equal).
enum IndicatorRule : std::uint8_t { kNone = 0, kOptional = 2, kMandatory = 3 };

// The default value describes an operand that is not permitted, so the tables can write {} for an
// unused place. Flags and kinds are read together: the flags say whether something may stand there
// and of what type, the kinds say by which names or literals it may be given.
struct Operand {
  // Comes first in the braces of a row. Since flags and kinds have the same integer type, the
  // compiler accepts them in the wrong order, and kFile (0x2) would then pass for kAllowed (0x2).
  std::uint32_t flags = 0;  // operand::
  // May be zero for an operand that is allowed: factor 2 of ON-ERROR and RETURN is {kAllowed |
  // kExtended, 0}, where the extended form is what describes the content. An empty mask therefore
  // must not be taken as "no operand"; that is for kAllowed to say.
  std::uint32_t kinds = 0;  // kind::
};

// How the free-form converter writes an operation.
namespace free_form {
// What becomes of a line: kept, or written from its factors or from its
// extended factor 2.
enum Form : std::uint8_t { kNotConverted = 0, kStaysFixed = 5, kFromFactors = 6, kFromExpression = 7 };
// Operations the converter writes by a rule of their own.
enum Special : std::uint8_t { kPlain, kAndOr, kCompare, kDsply, kEnd, kReade, kSeton, kShtdn };
}  // namespace free_form

// The members are in the order in which a row lists them, with four booleans in sequence. The
// compiler cannot notice two of those exchanged, so compare with a neighbouring row such as READ
// when adding one: low_error and equal_eof are true there, the other two false.
struct FreeFormRule {
  // The default applies to rows that the converter does not know. The converter's own rows can
  // hold the same value, among them END, ENDDO, ENDSR, POST and the ANDxx and ORxx lines, so it
  // does not tell whether a row belongs to the converter; readers does.
  free_form::Form form = free_form::kNotConverted;
  // Closing comes before opening. IF has 0 and 1, ELSE has 1 and 1, ENDIF has 1 and 0: from level
  // 0 the IF leads to 1, the ELSE closes that level and opens another, leaving 1, and the ENDIF
  // returns to 0. WHEN, OTHER and ON-ERROR follow the pattern of ELSE.
  std::uint8_t nest_out = 0, nest_in = 0;  // the nesting levels the operation closes and opens
  // The resulting indicators become assignments: high of NOT %FOUND, low of
  // %ERROR, equal of %EOF or of %EQUAL.
  bool high_found = false, low_error = false, equal_eof = false, equal_equal = false;
  // Both are empty except where special is kCompare or kAndOr. DOUGE has "DOU" and ">=", so a line
  // with factors A and B becomes a DOU with the expression A >= B. For ANDNE the pair is "AND" and
  // "<>", which adds a term to the condition above it.
  std::string_view base, compare;  // a comparing form: its free-form operation and operator
  // Chooses the rule by which the line is written, in addition to form. Related operations may
  // share one: READE and READPE both use kReade, SETON and SETOFF both use kSeton. A reader of
  // kSeton must therefore look at the operation as well to know which value is set.
  free_form::Special special = free_form::kPlain;
};

// An aggregate that the table fills by position, so the order of the members is the order in every
// row. A new member belongs at the end with a default value, as free_form shows; inserted earlier,
// it would shift the values of all the rows after it.
struct Operation {
  // Serves as the search key and must be unique within the rows of one reader. The lower case of
  // "define" keeps that internal record distinct from the operation DEFINE, which has a row of its
  // own.
  std::string_view name;  // upper case; the internal records in lower case
  // A union of the reader bits, and the sole thing that decides who sees the row. A row without
  // any of the reader bits would compile and then be picked by no selection.
  std::uint8_t readers;   // reader::
  // Given in the order of the fixed-form statement, which operand_at maps to the values of
  // OperandPlace. These are the rules as the verifier reads them; for some operations
  // kLineCheckerOperands holds a different one for the line checker.
  Operand factor1, factor2, result;
  // Rows for declarations and for the inner parts of groups, such as TAG, ELSE and WHEN, are
  // kNotConditioned. kBlankLine is used by the blank record alone.
  Conditioning conditioning;
  // Each character is one extender, and their order has no significance because extender_mask
  // turns them into bits. An empty string means that none is allowed. A letter used here must also
  // occur in the order that a reader passes to extender_mask, such as kExtenderLetters.
  std::string_view extenders;  // the extender letters allowed
  // Each entry is judged by itself: CHAIN has {kOptional, kOptional, kNone}, so high and low may
  // be given and equal may not. Conditions that span several entries are behaviour bits, namely
  // kNeedsIndicator and kHighLowExclusive.
  IndicatorRule indicators[3];  // high, low, equal
  // Bits that a single operand or indicator rule cannot express. The line checker's record can
  // hold other bits for the same operation, through kLineCheckerBehaviour.
  std::uint32_t behaviour;      // behaviour::
  // The default initializer lets rows such as DEBUG or BEGACT end after the behaviour bits. It
  // yields kNotConverted, no change of nesting and no indicator assignments. A row that gains
  // kConverter should also be given an explicit rule, since the compiler will not ask for one.
  FreeFormRule free_form{};     // read by the converter (reader::kConverter)
};

// Names an operand by position, so that a variant can refer to one operand of an operation. The
// values follow the order of the members factor1, factor2 and result in Operation.
enum OperandPlace : std::uint8_t { kFactor1 = 0, kFactor2 = 1, kResult = 2 };

// An operand the line checker reads its own way.
struct OperandVariant {
  // Must be spelled exactly like the name of a row in kOperations, because no check here ties the
  // two tables together. The name alone is not a unique key: EXTRCT has two variants, one for
  // factor 2 and one for the result.
  std::string_view operation;
  // Completes the key. Together with the operation it picks out a single operand, the one
  // operand_at returns for the same row and place.
  OperandPlace place;
  // A complete operand with its flags and kinds, not a difference from the row. The entry for the
  // result of MVR repeats the row's flags and merely lacks kWholeArray. When the row in
  // kOperations changes, the variant does not follow and has to be looked at too.
  Operand operand;
};

// A statement behaviour the line checker carries its own way.
struct BehaviourVariant {
  // The same spelling as in kOperations. Unlike the operand variants, one entry per operation is
  // enough here, as it covers the whole statement.
  std::string_view operation;
  // The full set of bits, again not a difference. FOR has kStartsGroup | kFreeForm in its row and
  // kFreeForm here, so the free-form permission had to be repeated to be kept. A bit added to such
  // a row in kOperations must be added here as well if the line checker should have it.
  std::uint32_t behaviour;
};

namespace operation_table {
using namespace reader;
using namespace operand;
using namespace kind;
using namespace behaviour;
using free_form::kFromExpression;
using free_form::kFromFactors;
using free_form::kNotConverted;
using free_form::kStaysFixed;

// To add an operation, put its row at its place in byte order and list its readers; the static
// assertion below rejects a misplaced name. The hyphen sorts before the letters, hence ON-ERROR
// before OPEN and Z-ADD last among its kind. Position matters beyond searching: encoded records,
// list numbers and token panels are counted in row order, so a new row moves those that follow.
// The table has 172 rows, the first two and the last three being internal records.
inline constexpr Operation kOperations[] = {
    {"", kVerifier | kLineChecker | kInternal | kConverter,
     {}, {}, {},
     kBlankLine, "", {kNone, kNone, kNone}, 0,
     {kNotConverted, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"unknown", kVerifier | kLineChecker | kInternal,
     {}, {}, {},
     kNotConditioned, "", {kNone, kNone, kNone}, 0},
    {"ACQ", kEveryReader | kConverter,
     {kRequired | kAllowed | kCharacter, kField | kDeviceName | kCharLiteral | kHexLiteral | kFigurative},  // factor 1
     {kRequired | kAllowed | kDeclaredName, kFile | kFileOrArray},  // factor 2
     {},  // result
     kConditioned, "E", {kNone, kOptional, kNone}, kFileOperation | kFreeForm,
     {kFromFactors, 0, 0, false, true, false, false, "", "", free_form::kPlain}},  // free form
    {"ADD", kEveryReader | kConverter,
     {kAllowed | kNumeric | kWholeArray, kField | kNumericLiteral | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kWholeArray, kField | kNumericLiteral | kFigurative},  // factor 2
     {kRequired | kAllowed | kNumeric | kWholeArray | kDefined | kChanged, kField},  // result
     kConditioned, "H", {kOptional, kOptional, kOptional}, kArithmetic | kResultValue | kNumericMove,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"ADDDUR", kEveryReader | kConverter,
     {kAllowed | kWholeArray, kField | kDateLiteral | kTimeLiteral | kTimestampLiteral},  // factor 1
     {kRequired | kAllowed | kWholeArray | kDuration, kField | kNumericLiteral | kFigurative},  // factor 2
     {kRequired | kAllowed | kWholeArray | kChanged, kField},  // result
     kConditioned, "E", {kNone, kOptional, kNone}, kResultValue,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"ALLOC", kEveryReader | kConverter,
     {},  // factor 1
     {kRequired | kAllowed | kNumeric, kField | kNumericLiteral | kFigurative},  // factor 2
     {kRequired | kAllowed | kChanged, kField},  // result
     kConditioned, "E", {kNone, kOptional, kNone}, 0,
     {kStaysFixed, 0, 0, false, true, false, false, "", "", free_form::kPlain}},  // free form
    {"ANDEQ", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kNotConditioned, "", {kNone, kNone, kNone}, kAndOr | kComparison,
     {kNotConverted, 1, 1, false, false, false, false, "AND", "=", free_form::kAndOr}},  // free form
    {"ANDGE", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kNotConditioned, "", {kNone, kNone, kNone}, kAndOr | kComparison,
     {kNotConverted, 1, 1, false, false, false, false, "AND", ">=", free_form::kAndOr}},  // free form
    {"ANDGT", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kNotConditioned, "", {kNone, kNone, kNone}, kAndOr | kComparison,
     {kNotConverted, 1, 1, false, false, false, false, "AND", ">", free_form::kAndOr}},  // free form
    {"ANDLE", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kNotConditioned, "", {kNone, kNone, kNone}, kAndOr | kComparison,
     {kNotConverted, 1, 1, false, false, false, false, "AND", "<=", free_form::kAndOr}},  // free form
    {"ANDLT", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kNotConditioned, "", {kNone, kNone, kNone}, kAndOr | kComparison,
     {kNotConverted, 1, 1, false, false, false, false, "AND", "<", free_form::kAndOr}},  // free form
    {"ANDNE", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kNotConditioned, "", {kNone, kNone, kNone}, kAndOr | kComparison,
     {kNotConverted, 1, 1, false, false, false, false, "AND", "<>", free_form::kAndOr}},  // free form
    {"BEGACT", kGuiEditor,
     {}, {}, {},
     kConditioned, "", {kNone, kNone, kNone}, 0},
    {"BEGSR", kEveryReader | kConverter,
     {kRequired | kAllowed | kDefined | kDeclaredName | kCarriedMark, kSubroutine},  // factor 1
     {},  // factor 2
     {},  // result
     kNotConditioned, "", {kNone, kNone, kNone}, kStartsGroup | kDeclarative | kFreeForm,
     {kFromFactors, 0, 1, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"BITOFF", kEveryReader | kConverter,
     {},  // factor 1
     {kRequired | kAllowed | kCharacter, kField | kCharLiteral | kHexLiteral},  // factor 2
     {kRequired | kAllowed | kCharacter | kDefined | kChanged, kField},  // result
     kConditioned, "", {kNone, kNone, kNone}, 0,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"BITON", kEveryReader | kConverter,
     {},  // factor 1
     {kRequired | kAllowed | kCharacter, kField | kCharLiteral | kHexLiteral},  // factor 2
     {kRequired | kAllowed | kCharacter | kDefined | kChanged, kField},  // result
     kConditioned, "", {kNone, kNone, kNone}, 0,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"CAB", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {kAllowed | kDeclaredName | kCarriedMark, kLabel},  // result
     kConditioned, "", {kOptional, kOptional, kOptional}, kPairedFactors | kBranchCompare | kComparison,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"CABEQ", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {kAllowed | kDeclaredName | kCarriedMark, kLabel},  // result
     kConditioned, "", {kOptional, kOptional, kOptional}, kBranchCompare | kComparison,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"CABGE", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {kAllowed | kDeclaredName | kCarriedMark, kLabel},  // result
     kConditioned, "", {kOptional, kOptional, kOptional}, kBranchCompare | kComparison,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"CABGT", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {kAllowed | kDeclaredName | kCarriedMark, kLabel},  // result
     kConditioned, "", {kOptional, kOptional, kOptional}, kBranchCompare | kComparison,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"CABLE", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {kAllowed | kDeclaredName | kCarriedMark, kLabel},  // result
     kConditioned, "", {kOptional, kOptional, kOptional}, kBranchCompare | kComparison,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"CABLT", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {kAllowed | kDeclaredName | kCarriedMark, kLabel},  // result
     kConditioned, "", {kOptional, kOptional, kOptional}, kBranchCompare | kComparison,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"CABNE", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {kAllowed | kDeclaredName | kCarriedMark, kLabel},  // result
     kConditioned, "", {kOptional, kOptional, kOptional}, kBranchCompare | kComparison,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"CALL", kEveryReader | kConverter,
     {},  // factor 1
     {kRequired | kAllowed | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral},  // factor 2
     {kAllowed | kDeclaredName | kCarriedMark, kParameterList},  // result
     kConditioned, "E", {kNone, kOptional, kOptional}, 0,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"CALLB", kEveryReader | kConverter,
     {},  // factor 1
     {kRequired | kAllowed | kCharacter, kField | kCharLiteral | kHexLiteral},  // factor 2
     {kAllowed | kDeclaredName | kCarriedMark, kParameterList},  // result
     kConditioned, "DE", {kNone, kOptional, kOptional}, 0,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"CALLP", kEveryReader | kConverter,
     {},  // factor 1
     {kAllowed | kExtended, kPrototype},  // factor 2
     {},  // result
     kConditioned, "MRE", {kNone, kNone, kNone}, kFreeForm,
     {kFromExpression, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"CAS", kEveryReader | kConverter,
     {kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {kRequired | kAllowed | kDeclaredName | kCarriedMark, kSubroutine},  // result
     kConditioned, "", {kOptional, kOptional, kOptional}, kPairedFactors | kCas | kCasWithoutRelation | kComparison,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"CASEQ", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {kRequired | kAllowed | kDeclaredName | kCarriedMark, kSubroutine},  // result
     kConditioned, "", {kOptional, kOptional, kOptional}, kCas | kComparison,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"CASGE", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {kRequired | kAllowed | kDeclaredName | kCarriedMark, kSubroutine},  // result
     kConditioned, "", {kOptional, kOptional, kOptional}, kCas | kComparison,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"CASGT", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {kRequired | kAllowed | kDeclaredName | kCarriedMark, kSubroutine},  // result
     kConditioned, "", {kOptional, kOptional, kOptional}, kCas | kComparison,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"CASLE", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {kRequired | kAllowed | kDeclaredName | kCarriedMark, kSubroutine},  // result
     kConditioned, "", {kOptional, kOptional, kOptional}, kCas | kComparison,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"CASLT", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {kRequired | kAllowed | kDeclaredName | kCarriedMark, kSubroutine},  // result
     kConditioned, "", {kOptional, kOptional, kOptional}, kCas | kComparison,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"CASNE", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {kRequired | kAllowed | kDeclaredName | kCarriedMark, kSubroutine},  // result
     kConditioned, "", {kOptional, kOptional, kOptional}, kCas | kComparison,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"CAT", kEveryReader | kConverter,
     {kAllowed | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kUcs2Literal},  // factor 1
     {kRequired | kAllowed | kCharacter | kSecondNumber | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kUcs2Literal},  // factor 2
     {kRequired | kAllowed | kCharacter | kDefined | kChanged | kVaryingAccepted, kField},  // result
     kConditioned, "P", {kNone, kNone, kNone}, 0,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"CHAIN", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kKeyList | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kDeclaredName | kCarriedMark, kFile | kFormat | kFileOrArray},  // factor 2
     {kAllowed | kCharacter | kDefined | kChanged, kField},  // result
     kConditioned, "NE", {kOptional, kOptional, kNone}, kFileOperation | kInputOperation | kResultStructure | kSearchArgument | kFreeForm,
     {kFromFactors, 0, 0, true, true, false, false, "", "", free_form::kPlain}},  // free form
    {"CHECK", kEveryReader | kConverter,
     {kRequired | kAllowed | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kUcs2Literal},  // factor 1
     {kRequired | kAllowed | kCharacter | kSecondNumber | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kUcs2Literal},  // factor 2
     {kAllowed | kNumeric | kWholeArray | kDefined | kChanged, kField},  // result
     kConditioned, "E", {kNone, kOptional, kOptional}, 0,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"CHECKR", kEveryReader | kConverter,
     {kRequired | kAllowed | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kUcs2Literal},  // factor 1
     {kRequired | kAllowed | kCharacter | kSecondNumber | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kUcs2Literal},  // factor 2
     {kAllowed | kNumeric | kWholeArray | kDefined | kChanged, kField},  // result
     kConditioned, "E", {kNone, kOptional, kOptional}, 0,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"CLEAR", kEveryReader | kConverter,
     {kAllowed, kSpecialWord},  // factor 1
     {kAllowed, kSpecialWord},  // factor 2
     {kRequired | kAllowed | kNumeric | kCharacter | kWholeArray | kDefined | kChanged | kVaryingAccepted, kFormat | kField},  // result
     kConditioned, "", {kNone, kNone, kNone}, kFreeForm,
     {kFromFactors, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"CLOSE", kEveryReader | kConverter,
     {},  // factor 1
     {kRequired | kAllowed | kDeclaredName | kCarriedMark, kFile | kSpecialWord | kFileOrArray},  // factor 2
     {},  // result
     kConditioned, "E", {kNone, kOptional, kNone}, kFileOperation | kFreeForm,
     {kFromFactors, 0, 0, false, true, false, false, "", "", free_form::kPlain}},  // free form
    {"COMMIT", kEveryReader | kConverter,
     {kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal},  // factor 1
     {},  // factor 2
     {},  // result
     kConditioned, "E", {kNone, kOptional, kNone}, kFreeForm,
     {kFromFactors, 0, 0, false, true, false, false, "", "", free_form::kPlain}},  // free form
    {"COMP", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kConditioned, "", {kOptional, kOptional, kOptional}, kNeedsIndicator | kComparison,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"DEALLOC", (kEveryReader & ~kGuiEditor) | kConverter,
     {},  // factor 1
     {},  // factor 2
     {kRequired | kAllowed | kChanged, kField},  // result
     kConditioned, "NE", {kNone, kOptional, kNone}, kFreeForm,
     {kFromFactors, 0, 0, false, true, false, false, "", "", free_form::kPlain}},  // free form
    {"DEBUG", kVerifier,
     {kAllowed | kNumeric | kCharacter, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral},  // factor 1
     {kAllowed, kFile},  // factor 2
     {kAllowed | kNumeric | kCharacter | kWholeArray | kDefined, kField | kKeyList},  // result
     kConditioned, "", {kNone, kNone, kNone}, 0},
    {"DEFINE", kEveryReader | kConverter,
     {kRequired | kAllowed, kSpecialWord},  // factor 1
     {kAllowed | kDefined, kSpecialWord},  // factor 2
     {kRequired | kAllowed | kNumeric | kCharacter | kDefined | kCarriedMark, kField},  // result
     kNotConditioned, "", {kNone, kNone, kNone}, kNoLevel | kDeclarative,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"DELETE", kEveryReader | kConverter,
     {kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kKeyList | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kDeclaredName | kCarriedMark, kFile | kFormat | kFileOrArray},  // factor 2
     {},  // result
     kConditioned, "E", {kOptional, kOptional, kNone}, kFileOperation | kSearchArgument | kFreeForm,
     {kFromFactors, 0, 0, true, true, false, false, "", "", free_form::kPlain}},  // free form
    {"DIV", kEveryReader | kConverter,
     {kAllowed | kNumeric | kWholeArray, kField | kNumericLiteral | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kWholeArray, kField | kNumericLiteral | kFigurative},  // factor 2
     {kRequired | kAllowed | kNumeric | kWholeArray | kDefined | kChanged, kField},  // result
     kConditioned, "H", {kOptional, kOptional, kOptional}, kArithmetic | kResultValue | kNumericMove,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"DO", kEveryReader | kConverter,
     {kAllowed | kNumeric, kField | kNumericLiteral | kFigurative},  // factor 1
     {kAllowed | kNumeric, kField | kNumericLiteral | kFigurative},  // factor 2
     {kAllowed | kNumeric | kDefined | kChanged, kField},  // result
     kConditioned, "", {kNone, kNone, kNone}, kStartsGroup,
     {kStaysFixed, 0, 1, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"DOU", kEveryReader | kConverter,
     {},  // factor 1
     {kAllowed | kNumeric | kWholeArray | kExtended, kField | kNumericLiteral | kFigurative},  // factor 2
     {},  // result
     kConditioned, "MR", {kNone, kNone, kNone}, kStartsGroup | kComparison | kFreeForm,
     {kFromExpression, 0, 1, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"DOUEQ", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kConditioned, "", {kNone, kNone, kNone}, kStartsGroup | kComparison,
     {kFromExpression, 0, 1, false, false, false, false, "DOU", "=", free_form::kCompare}},  // free form
    {"DOUGE", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kConditioned, "", {kNone, kNone, kNone}, kStartsGroup | kComparison,
     {kFromExpression, 0, 1, false, false, false, false, "DOU", ">=", free_form::kCompare}},  // free form
    {"DOUGT", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kConditioned, "", {kNone, kNone, kNone}, kStartsGroup | kComparison,
     {kFromExpression, 0, 1, false, false, false, false, "DOU", ">", free_form::kCompare}},  // free form
    {"DOULE", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kConditioned, "", {kNone, kNone, kNone}, kStartsGroup | kComparison,
     {kFromExpression, 0, 1, false, false, false, false, "DOU", "<=", free_form::kCompare}},  // free form
    {"DOULT", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kConditioned, "", {kNone, kNone, kNone}, kStartsGroup | kComparison,
     {kFromExpression, 0, 1, false, false, false, false, "DOU", "<", free_form::kCompare}},  // free form
    {"DOUNE", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kConditioned, "", {kNone, kNone, kNone}, kStartsGroup | kComparison,
     {kFromExpression, 0, 1, false, false, false, false, "DOU", "<>", free_form::kCompare}},  // free form
    {"DOW", kEveryReader | kConverter,
     {},  // factor 1
     {kAllowed | kNumeric | kWholeArray | kExtended, kField | kNumericLiteral | kFigurative},  // factor 2
     {},  // result
     kConditioned, "MR", {kNone, kNone, kNone}, kStartsGroup | kComparison | kFreeForm,
     {kFromExpression, 0, 1, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"DOWEQ", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kConditioned, "", {kNone, kNone, kNone}, kStartsGroup | kComparison,
     {kFromExpression, 0, 1, false, false, false, false, "DOW", "=", free_form::kCompare}},  // free form
    {"DOWGE", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kConditioned, "", {kNone, kNone, kNone}, kStartsGroup | kComparison,
     {kFromExpression, 0, 1, false, false, false, false, "DOW", ">=", free_form::kCompare}},  // free form
    {"DOWGT", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kConditioned, "", {kNone, kNone, kNone}, kStartsGroup | kComparison,
     {kFromExpression, 0, 1, false, false, false, false, "DOW", ">", free_form::kCompare}},  // free form
    {"DOWLE", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kConditioned, "", {kNone, kNone, kNone}, kStartsGroup | kComparison,
     {kFromExpression, 0, 1, false, false, false, false, "DOW", "<=", free_form::kCompare}},  // free form
    {"DOWLT", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kConditioned, "", {kNone, kNone, kNone}, kStartsGroup | kComparison,
     {kFromExpression, 0, 1, false, false, false, false, "DOW", "<", free_form::kCompare}},  // free form
    {"DOWNE", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kConditioned, "", {kNone, kNone, kNone}, kStartsGroup | kComparison,
     {kFromExpression, 0, 1, false, false, false, false, "DOW", "<>", free_form::kCompare}},  // free form
    {"DSPLY", kEveryReader | kConverter,
     {kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kSpecialWord},  // factor 1
     {kAllowed | kCharacter, kField | kCharLiteral | kHexLiteral},  // factor 2
     {kAllowed | kNumeric | kDefined | kChanged, kField},  // result
     kConditioned, "E", {kNone, kOptional, kNone}, kFreeForm,
     {kFromFactors, 0, 0, false, true, false, false, "", "", free_form::kDsply}},  // free form
    {"DUMP", kEveryReader | kConverter,
     {kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral},  // factor 1
     {},  // factor 2
     {},  // result
     kConditioned, "A", {kNone, kNone, kNone}, kFreeForm,
     {kFromFactors, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"ELSE", kEveryReader | kConverter,
     {}, {}, {},
     kNotConditioned, "", {kNone, kNone, kNone}, kNoLevel | kFreeForm,
     {kFromFactors, 1, 1, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"ELSEIF", kEveryReader | kConverter,
     {},  // factor 1
     {kAllowed | kNumeric | kWholeArray | kExtended, kField | kNumericLiteral | kFigurative},  // factor 2
     {},  // result
     kNotConditioned, "MR", {kNone, kNone, kNone}, kComparison | kFreeForm,
     {kFromExpression, 1, 1, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"END", kEveryReader | kConverter,
     {},  // factor 1
     {kAllowed | kNumeric | kNoIndicatorName, kField | kNumericLiteral},  // factor 2
     {},  // result
     kConditioned, "", {kNone, kNone, kNone}, kEndsGroup,
     {kNotConverted, 1, 0, false, false, false, false, "", "", free_form::kEnd}},  // free form
    {"ENDACT", kGuiEditor,
     {}, {}, {},
     kConditioned, "", {kNone, kNone, kNone}, 0},
    {"ENDCS", kEveryReader | kConverter,
     {}, {}, {},
     kNotConditioned, "", {kNone, kNone, kNone}, kEndsGroup,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"ENDDO", kEveryReader | kConverter,
     {},  // factor 1
     {kAllowed | kNumeric | kNoIndicatorName, kField | kNumericLiteral},  // factor 2
     {},  // result
     kConditioned, "", {kNone, kNone, kNone}, kEndsGroup | kFreeForm,
     {kNotConverted, 1, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"ENDFOR", (kEveryReader & ~kGuiEditor) | kConverter,
     {}, {}, {},
     kConditioned, "", {kNone, kNone, kNone}, kEndsGroup | kFreeForm,
     {kFromFactors, 1, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"ENDIF", kEveryReader | kConverter,
     {}, {}, {},
     kNotConditioned, "", {kNone, kNone, kNone}, kEndsGroup | kFreeForm,
     {kFromFactors, 1, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"ENDMON", (kEveryReader & ~kGuiEditor) | kConverter,
     {}, {}, {},
     kNotConditioned, "", {kNone, kNone, kNone}, kEndsGroup | kFreeForm,
     {kFromFactors, 1, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"ENDSL", kEveryReader | kConverter,
     {}, {}, {},
     kNotConditioned, "", {kNone, kNone, kNone}, kEndsGroup | kFreeForm,
     {kFromFactors, 1, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"ENDSR", kEveryReader | kConverter,
     {kAllowed | kDefined | kDeclaredName | kCarriedMark, kLabel},  // factor 1
     {kAllowed | kCharacter | kDeclaredName, kField | kCharLiteral},  // factor 2
     {},  // result
     kNotConditioned, "", {kNone, kNone, kNone}, kEndsGroup | kDeclarative | kFreeForm,
     {kNotConverted, 1, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"EVAL", kEveryReader | kConverter,
     {},  // factor 1
     {kAllowed | kNumeric | kWholeArray | kExtended, kField | kNumericLiteral | kFigurative},  // factor 2
     {},  // result
     kConditioned, "HMR", {kNone, kNone, kNone}, kArithmetic | kFreeForm,
     {kFromExpression, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"EVALR", kEveryReader | kConverter,
     {},  // factor 1
     {kAllowed | kWholeArray | kExtended, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kUcs2Literal},  // factor 2
     {},  // result
     kConditioned, "MR", {kNone, kNone, kNone}, kFreeForm,
     {kFromExpression, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"EXCEPT", kEveryReader | kConverter,
     {},  // factor 1
     {kAllowed | kDeclaredName | kCarriedMark, kExceptName},  // factor 2
     {},  // result
     kConditioned, "", {kNone, kNone, kNone}, kFreeForm,
     {kFromFactors, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"EXFMT", kEveryReader | kConverter,
     {},  // factor 1
     {kRequired | kAllowed | kDeclaredName | kCarriedMark, kFormat | kFileOrArray},  // factor 2
     {},  // result
     kConditioned, "E", {kNone, kOptional, kNone}, kFileOperation | kFreeForm,
     {kFromFactors, 0, 0, false, true, false, false, "", "", free_form::kPlain}},  // free form
    {"EXSR", kEveryReader | kConverter,
     {},  // factor 1
     {kRequired | kAllowed | kDeclaredName | kCarriedMark, kSubroutine},  // factor 2
     {},  // result
     kConditioned, "", {kNone, kNone, kNone}, kFreeForm,
     {kFromFactors, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"EXTRCT", kEveryReader | kConverter,
     {},  // factor 1
     {kRequired | kAllowed | kDuration, kField | kDateLiteral | kTimeLiteral | kTimestampLiteral},  // factor 2
     {kRequired | kAllowed | kNumeric | kCharacter | kDefined | kChanged, kField},  // result
     kConditioned, "E", {kNone, kOptional, kNone}, kResultValue,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"FEOD", kEveryReader | kConverter,
     {},  // factor 1
     {kRequired | kAllowed | kDeclaredName | kCarriedMark, kFile | kFileOrArray},  // factor 2
     {},  // result
     kConditioned, "E", {kNone, kOptional, kNone}, kFileOperation | kFreeForm,
     {kFromFactors, 0, 0, false, true, false, false, "", "", free_form::kPlain}},  // free form
    {"FOR", (kEveryReader & ~kGuiEditor) | kConverter,
     {},  // factor 1
     {kAllowed | kNumeric | kExtended, kField | kNumericLiteral | kFigurative},  // factor 2
     {},  // result
     kConditioned, "MR", {kNone, kNone, kNone}, kStartsGroup | kFreeForm,
     {kFromExpression, 0, 1, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"FORCE", kEveryReader | kConverter,
     {},  // factor 1
     {kRequired | kAllowed | kDeclaredName | kCarriedMark, kFile | kFileOrArray},  // factor 2
     {},  // result
     kConditioned, "", {kNone, kNone, kNone}, kFileOperation | kFreeForm,
     {kFromFactors, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"FREE", kVerifier,
     {},  // factor 1
     {kRequired | kAllowed | kCharacter, kField | kCharLiteral | kHexLiteral},  // factor 2
     {},  // result
     kConditioned, "", {kNone, kOptional, kNone}, 0},
    {"GETATR", kGuiEditor,
     {}, {}, {},
     kConditioned, "", {kNone, kNone, kNone}, 0},
    {"GOTO", kEveryReader | kConverter,
     {},  // factor 1
     {kRequired | kAllowed | kDeclaredName | kCarriedMark, kLabel},  // factor 2
     {},  // result
     kConditioned, "", {kNone, kNone, kNone}, 0,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"IF", kEveryReader | kConverter,
     {},  // factor 1
     {kAllowed | kNumeric | kWholeArray | kExtended, kField | kNumericLiteral | kFigurative},  // factor 2
     {},  // result
     kConditioned, "MR", {kNone, kNone, kNone}, kStartsGroup | kComparison | kFreeForm,
     {kFromExpression, 0, 1, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"IFEQ", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kConditioned, "", {kNone, kNone, kNone}, kStartsGroup | kComparison,
     {kFromExpression, 0, 1, false, false, false, false, "IF", "=", free_form::kCompare}},  // free form
    {"IFGE", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kConditioned, "", {kNone, kNone, kNone}, kStartsGroup | kComparison,
     {kFromExpression, 0, 1, false, false, false, false, "IF", ">=", free_form::kCompare}},  // free form
    {"IFGT", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kConditioned, "", {kNone, kNone, kNone}, kStartsGroup | kComparison,
     {kFromExpression, 0, 1, false, false, false, false, "IF", ">", free_form::kCompare}},  // free form
    {"IFLE", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kConditioned, "", {kNone, kNone, kNone}, kStartsGroup | kComparison,
     {kFromExpression, 0, 1, false, false, false, false, "IF", "<=", free_form::kCompare}},  // free form
    {"IFLT", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kConditioned, "", {kNone, kNone, kNone}, kStartsGroup | kComparison,
     {kFromExpression, 0, 1, false, false, false, false, "IF", "<", free_form::kCompare}},  // free form
    {"IFNE", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kConditioned, "", {kNone, kNone, kNone}, kStartsGroup | kComparison,
     {kFromExpression, 0, 1, false, false, false, false, "IF", "<>", free_form::kCompare}},  // free form
    {"IN", kEveryReader | kConverter,
     {kAllowed, kSpecialWord},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter, kField | kSpecialWord},  // factor 2
     {},  // result
     kConditioned, "E", {kNone, kOptional, kNone}, kFreeForm,
     {kFromFactors, 0, 0, false, true, false, false, "", "", free_form::kPlain}},  // free form
    {"ITER", kEveryReader | kConverter,
     {}, {}, {},
     kConditioned, "", {kNone, kNone, kNone}, kFreeForm,
     {kFromFactors, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"KFLD", kEveryReader | kConverter,
     {},  // factor 1
     {kAllowed | kCharacter, kField},  // factor 2
     {kRequired | kAllowed | kNumeric | kCharacter | kDefined | kVaryingAccepted | kDeclaredName, kField},  // result
     kNotConditioned, "", {kNone, kNone, kNone}, kNoLevel | kDeclarative,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"KLIST", kEveryReader | kConverter,
     {kRequired | kAllowed | kDefined | kDeclaredName | kCarriedMark, kKeyList},  // factor 1
     {},  // factor 2
     {},  // result
     kNotConditioned, "", {kNone, kNone, kNone}, kNoLevel | kDeclarative,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"LEAVE", kEveryReader | kConverter,
     {}, {}, {},
     kConditioned, "", {kNone, kNone, kNone}, kFreeForm,
     {kFromFactors, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"LEAVESR", (kEveryReader & ~kGuiEditor) | kConverter,
     {}, {}, {},
     kConditioned, "", {kNone, kNone, kNone}, kFreeForm,
     {kFromFactors, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"LOOKUP", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kWholeArray | kVaryingAccepted, kField | kFileOrArray},  // factor 2
     {kAllowed | kNumeric | kCharacter | kDefined | kVaryingAccepted, kField | kFileOrArray},  // result
     kConditioned, "", {kOptional, kOptional, kOptional}, kNeedsIndicator | kHighLowExclusive,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"MHHZO", kEveryReader | kConverter,
     {},  // factor 1
     {kRequired | kAllowed | kCharacter | kWholeArray, kField | kCharLiteral | kHexLiteral},  // factor 2
     {kRequired | kAllowed | kCharacter | kWholeArray | kDefined | kChanged, kField},  // result
     kConditioned, "", {kNone, kNone, kNone}, kResultValue,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"MHLZO", kEveryReader | kConverter,
     {},  // factor 1
     {kRequired | kAllowed | kCharacter | kWholeArray, kField | kCharLiteral | kHexLiteral},  // factor 2
     {kRequired | kAllowed | kNumeric | kCharacter | kWholeArray | kDefined | kChanged, kField},  // result
     kConditioned, "", {kNone, kNone, kNone}, kResultValue,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"MLHZO", kEveryReader | kConverter,
     {},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kWholeArray, kField | kCharLiteral | kHexLiteral | kNumericLiteral},  // factor 2
     {kRequired | kAllowed | kCharacter | kWholeArray | kDefined | kChanged, kField},  // result
     kConditioned, "", {kNone, kNone, kNone}, kResultValue,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"MLLZO", kEveryReader | kConverter,
     {},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kWholeArray, kField | kCharLiteral | kHexLiteral | kNumericLiteral},  // factor 2
     {kRequired | kAllowed | kNumeric | kCharacter | kWholeArray | kDefined | kChanged, kField},  // result
     kConditioned, "", {kNone, kNone, kNone}, kResultValue,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"MONITOR", (kEveryReader & ~kGuiEditor) | kConverter,
     {}, {}, {},
     kConditioned, "", {kNone, kNone, kNone}, kStartsGroup | kFreeForm,
     {kFromFactors, 0, 1, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"MOVE", kEveryReader | kConverter,
     {kAllowed, kFormatWord},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kWholeArray | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {kRequired | kAllowed | kNumeric | kCharacter | kWholeArray | kDefined | kChanged | kVaryingAccepted, kField},  // result
     kConditioned, "P", {kOptional, kOptional, kOptional}, kResultValue | kNumericMove,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"MOVEA", kEveryReader | kConverter,
     {},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kWholeArray | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {kRequired | kAllowed | kNumeric | kCharacter | kWholeArray | kDefined | kChanged | kVaryingAccepted, kField},  // result
     kConditioned, "P", {kOptional, kOptional, kOptional}, kNumericMove,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"MOVEL", kEveryReader | kConverter,
     {kAllowed, kFormatWord},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kWholeArray | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {kRequired | kAllowed | kNumeric | kCharacter | kWholeArray | kDefined | kChanged | kVaryingAccepted, kField},  // result
     kConditioned, "P", {kOptional, kOptional, kOptional}, kResultValue | kNumericMove,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"MULT", kEveryReader | kConverter,
     {kAllowed | kNumeric | kWholeArray, kField | kNumericLiteral | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kWholeArray, kField | kNumericLiteral | kFigurative},  // factor 2
     {kRequired | kAllowed | kNumeric | kWholeArray | kDefined | kChanged, kField},  // result
     kConditioned, "H", {kOptional, kOptional, kOptional}, kArithmetic | kResultValue | kNumericMove,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"MVR", kEveryReader | kConverter,
     {},  // factor 1
     {},  // factor 2
     {kRequired | kAllowed | kNumeric | kWholeArray | kDefined | kChanged, kField},  // result
     kConditioned, "", {kOptional, kOptional, kOptional}, 0,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"NEXT", kEveryReader | kConverter,
     {kRequired | kAllowed | kCharacter, kField | kDeviceName | kCharLiteral | kHexLiteral | kFigurative},  // factor 1
     {kRequired | kAllowed | kDeclaredName, kFile | kFileOrArray},  // factor 2
     {},  // result
     kConditioned, "E", {kNone, kOptional, kNone}, kFileOperation | kFreeForm,
     {kFromFactors, 0, 0, false, true, false, false, "", "", free_form::kPlain}},  // free form
    {"OCCUR", kEveryReader | kConverter,
     {kAllowed | kNumeric | kCharacter, kField | kNumericLiteral},  // factor 1
     {kRequired | kAllowed | kCharacter, kField | kFileOrArray},  // factor 2
     {kAllowed | kNumeric | kDefined | kChanged, kField},  // result
     kConditioned, "E", {kNone, kOptional, kNone}, 0,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"ON-ERROR", (kEveryReader & ~kGuiEditor) | kConverter,
     {},  // factor 1
     {kAllowed | kExtended, 0},  // factor 2
     {},  // result
     kNotConditioned, "", {kNone, kNone, kNone}, kNoLevel | kFreeForm,
     {kFromExpression, 1, 1, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"OPEN", kEveryReader | kConverter,
     {},  // factor 1
     {kRequired | kAllowed | kDeclaredName | kCarriedMark, kFile | kFileOrArray},  // factor 2
     {},  // result
     kConditioned, "E", {kNone, kOptional, kNone}, kFileOperation | kFreeForm,
     {kFromFactors, 0, 0, false, true, false, false, "", "", free_form::kPlain}},  // free form
    {"OREQ", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kNotConditioned, "", {kNone, kNone, kNone}, kAndOr | kComparison,
     {kNotConverted, 1, 1, false, false, false, false, "OR", "=", free_form::kAndOr}},  // free form
    {"ORGE", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kNotConditioned, "", {kNone, kNone, kNone}, kAndOr | kComparison,
     {kNotConverted, 1, 1, false, false, false, false, "OR", ">=", free_form::kAndOr}},  // free form
    {"ORGT", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kNotConditioned, "", {kNone, kNone, kNone}, kAndOr | kComparison,
     {kNotConverted, 1, 1, false, false, false, false, "OR", ">", free_form::kAndOr}},  // free form
    {"ORLE", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kNotConditioned, "", {kNone, kNone, kNone}, kAndOr | kComparison,
     {kNotConverted, 1, 1, false, false, false, false, "OR", "<=", free_form::kAndOr}},  // free form
    {"ORLT", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kNotConditioned, "", {kNone, kNone, kNone}, kAndOr | kComparison,
     {kNotConverted, 1, 1, false, false, false, false, "OR", "<", free_form::kAndOr}},  // free form
    {"ORNE", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kNotConditioned, "", {kNone, kNone, kNone}, kAndOr | kComparison,
     {kNotConverted, 1, 1, false, false, false, false, "OR", "<>", free_form::kAndOr}},  // free form
    {"OTHER", kEveryReader | kConverter,
     {}, {}, {},
     kNotConditioned, "", {kNone, kNone, kNone}, kNoLevel | kFreeForm,
     {kFromFactors, 1, 1, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"OUT", kEveryReader | kConverter,
     {kAllowed, kSpecialWord},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter, kField | kSpecialWord},  // factor 2
     {},  // result
     kConditioned, "E", {kNone, kOptional, kNone}, kFreeForm,
     {kFromFactors, 0, 0, false, true, false, false, "", "", free_form::kPlain}},  // free form
    {"PARM", kEveryReader | kConverter,
     {kAllowed | kNumeric | kCharacter | kWholeArray | kChanged | kVaryingAccepted, kField},  // factor 1
     {kAllowed | kNumeric | kCharacter | kWholeArray | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {kRequired | kAllowed | kNumeric | kCharacter | kWholeArray | kDefined | kChanged | kVaryingAccepted, kField | kSpecialWord},  // result
     kNotConditioned, "", {kNone, kNone, kNone}, kNoLevel | kDeclarative | kResultValue,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"PLIST", kEveryReader | kConverter,
     {kRequired | kAllowed | kDefined | kDeclaredName | kCarriedMark, kParameterList},  // factor 1
     {},  // factor 2
     {},  // result
     kNotConditioned, "", {kNone, kNone, kNone}, kNoLevel | kDeclarative,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"POST", kEveryReader | kConverter,
     {kAllowed | kCharacter, kField | kDeviceName | kCharLiteral | kHexLiteral | kFigurative},  // factor 1
     {kAllowed | kDeclaredName, kFile | kFileOrArray},  // factor 2
     {kAllowed, kField},  // result
     kConditioned, "E", {kNone, kOptional, kNone}, kFileOperation | kFreeForm,
     {kNotConverted, 0, 0, false, true, false, false, "", "", free_form::kPlain}},  // free form
    {"READ", kEveryReader | kConverter,
     {},  // factor 1
     {kRequired | kAllowed | kDeclaredName | kCarriedMark, kFile | kFormat | kFileOrArray},  // factor 2
     {kAllowed | kCharacter | kDefined | kChanged, kField},  // result
     kConditioned, "NE", {kNone, kOptional, kOptional}, kFileOperation | kInputOperation | kResultStructure | kFreeForm,
     {kFromFactors, 0, 0, false, true, true, false, "", "", free_form::kPlain}},  // free form
    {"READC", kEveryReader | kConverter,
     {},  // factor 1
     {kRequired | kAllowed | kDeclaredName | kCarriedMark, kFormat | kFileOrArray},  // factor 2
     {},  // result
     kConditioned, "E", {kNone, kOptional, kOptional}, kFileOperation | kFreeForm,
     {kFromFactors, 0, 0, false, true, true, false, "", "", free_form::kPlain}},  // free form
    {"READE", kEveryReader | kConverter,
     {kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kKeyList | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative | kSpecialWord},  // factor 1
     {kRequired | kAllowed | kDeclaredName | kCarriedMark, kFile | kFormat | kFileOrArray},  // factor 2
     {kAllowed | kCharacter | kDefined | kChanged, kField},  // result
     kConditioned, "NE", {kNone, kOptional, kOptional}, kFileOperation | kInputOperation | kResultStructure | kSearchArgument | kFreeForm,
     {kFromFactors, 0, 0, false, true, true, false, "", "", free_form::kReade}},  // free form
    {"READP", kEveryReader | kConverter,
     {},  // factor 1
     {kRequired | kAllowed | kDeclaredName | kCarriedMark, kFile | kFormat | kFileOrArray},  // factor 2
     {kAllowed | kCharacter | kDefined | kChanged, kField},  // result
     kConditioned, "NE", {kNone, kOptional, kOptional}, kFileOperation | kInputOperation | kResultStructure | kSearchArgument | kFreeForm,
     {kFromFactors, 0, 0, false, true, true, false, "", "", free_form::kPlain}},  // free form
    {"READPE", kEveryReader | kConverter,
     {kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kKeyList | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative | kSpecialWord},  // factor 1
     {kRequired | kAllowed | kDeclaredName | kCarriedMark, kFile | kFormat | kFileOrArray},  // factor 2
     {kAllowed | kCharacter | kDefined | kChanged, kField},  // result
     kConditioned, "NE", {kNone, kOptional, kOptional}, kFileOperation | kInputOperation | kResultStructure | kSearchArgument | kFreeForm,
     {kFromFactors, 0, 0, false, true, true, false, "", "", free_form::kReade}},  // free form
    {"REALLOC", (kEveryReader & ~kGuiEditor) | kConverter,
     {},  // factor 1
     {kRequired | kAllowed | kNumeric, kField | kNumericLiteral | kFigurative},  // factor 2
     {kRequired | kAllowed | kChanged, kField},  // result
     kConditioned, "E", {kNone, kOptional, kNone}, 0,
     {kStaysFixed, 0, 0, false, true, false, false, "", "", free_form::kPlain}},  // free form
    {"REL", kEveryReader | kConverter,
     {kRequired | kAllowed | kCharacter, kField | kDeviceName | kCharLiteral | kHexLiteral | kFigurative},  // factor 1
     {kRequired | kAllowed | kDeclaredName, kFile | kFileOrArray},  // factor 2
     {},  // result
     kConditioned, "E", {kNone, kOptional, kNone}, kFileOperation | kFreeForm,
     {kFromFactors, 0, 0, false, true, false, false, "", "", free_form::kPlain}},  // free form
    {"RESET", kEveryReader | kConverter,
     {kAllowed, kSpecialWord},  // factor 1
     {kAllowed, kSpecialWord},  // factor 2
     {kRequired | kAllowed | kNumeric | kCharacter | kWholeArray | kDefined | kChanged | kVaryingAccepted, kFormat | kField},  // result
     kConditioned, "E", {kNone, kOptional, kNone}, kFreeForm,
     {kFromFactors, 0, 0, false, true, false, false, "", "", free_form::kPlain}},  // free form
    {"RETURN", kEveryReader | kConverter,
     {},  // factor 1
     {kAllowed | kExtended, 0},  // factor 2
     {},  // result
     kConditioned, "HMR", {kNone, kNone, kNone}, kFreeForm,
     {kFromExpression, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"ROLBK", kEveryReader | kConverter,
     {}, {}, {},
     kConditioned, "E", {kNone, kOptional, kNone}, kFreeForm,
     {kFromFactors, 0, 0, false, true, false, false, "", "", free_form::kPlain}},  // free form
    {"SCAN", kEveryReader | kConverter,
     {kRequired | kAllowed | kCharacter | kSecondNumber | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kUcs2Literal},  // factor 1
     {kRequired | kAllowed | kCharacter | kSecondNumber | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kUcs2Literal},  // factor 2
     {kAllowed | kNumeric | kWholeArray | kDefined | kChanged, kField},  // result
     kConditioned, "E", {kNone, kOptional, kOptional}, 0,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"SELECT", kEveryReader | kConverter,
     {}, {}, {},
     kConditioned, "", {kNone, kNone, kNone}, kStartsGroup | kFreeForm,
     {kFromFactors, 0, 1, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"SETATR", kGuiEditor,
     {}, {}, {},
     kConditioned, "", {kNone, kNone, kNone}, 0},
    {"SETGT", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kKeyList | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kDeclaredName | kCarriedMark, kFile | kFormat | kFileOrArray},  // factor 2
     {},  // result
     kConditioned, "E", {kOptional, kOptional, kNone}, kFileOperation | kSearchArgument | kFreeForm,
     {kFromFactors, 0, 0, true, true, false, false, "", "", free_form::kPlain}},  // free form
    {"SETLL", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kKeyList | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative | kSpecialWord},  // factor 1
     {kRequired | kAllowed | kDeclaredName | kCarriedMark, kFile | kFormat | kFileOrArray},  // factor 2
     {},  // result
     kConditioned, "E", {kOptional, kOptional, kOptional}, kFileOperation | kSearchArgument | kFreeForm,
     {kFromFactors, 0, 0, true, true, false, true, "", "", free_form::kPlain}},  // free form
    {"SETOFF", kEveryReader | kConverter,
     {}, {}, {},
     kConditioned, "", {kOptional, kOptional, kOptional}, kNeedsIndicator,
     {kFromFactors, 0, 0, false, false, false, false, "", "", free_form::kSeton}},  // free form
    {"SETON", kEveryReader | kConverter,
     {}, {}, {},
     kConditioned, "", {kOptional, kOptional, kOptional}, kNeedsIndicator,
     {kFromFactors, 0, 0, false, false, false, false, "", "", free_form::kSeton}},  // free form
    {"SHTDN", kEveryReader | kConverter,
     {}, {}, {},
     kConditioned, "", {kMandatory, kNone, kNone}, 0,
     {kFromFactors, 0, 0, false, false, false, false, "", "", free_form::kShtdn}},  // free form
    {"SORTA", kEveryReader | kConverter,
     {},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kArrayOnly | kWholeArray | kVaryingAccepted, kField | kFileOrArray},  // factor 2
     {},  // result
     kConditioned, "", {kNone, kNone, kNone}, kFreeForm,
     {kFromFactors, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"SQRT", kEveryReader | kConverter,
     {},  // factor 1
     {kRequired | kAllowed | kNumeric | kWholeArray, kField | kNumericLiteral | kFigurative},  // factor 2
     {kRequired | kAllowed | kNumeric | kWholeArray | kDefined | kChanged, kField},  // result
     kConditioned, "H", {kNone, kNone, kNone}, kArithmetic | kResultValue | kNumericMove,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"SUB", kEveryReader | kConverter,
     {kAllowed | kNumeric | kWholeArray, kField | kNumericLiteral | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kWholeArray, kField | kNumericLiteral | kFigurative},  // factor 2
     {kRequired | kAllowed | kNumeric | kWholeArray | kDefined | kChanged, kField},  // result
     kConditioned, "H", {kOptional, kOptional, kOptional}, kArithmetic | kResultValue | kNumericMove,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"SUBDUR", kEveryReader | kConverter,
     {kAllowed | kWholeArray, kField | kDateLiteral | kTimeLiteral | kTimestampLiteral},  // factor 1
     {kRequired | kAllowed | kWholeArray | kDuration, kField | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kFigurative},  // factor 2
     {kRequired | kAllowed | kNumeric | kWholeArray | kDefined | kChanged | kDuration, kField},  // result
     kConditioned, "E", {kNone, kOptional, kNone}, kResultValue,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"SUBST", kEveryReader | kConverter,
     {kAllowed | kNumeric, kField | kNumericLiteral},  // factor 1
     {kRequired | kAllowed | kCharacter | kSecondNumber | kVaryingAccepted | kDeclaredName, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kUcs2Literal},  // factor 2
     {kRequired | kAllowed | kCharacter | kDefined | kChanged | kVaryingAccepted, kField},  // result
     kConditioned, "PE", {kNone, kOptional, kNone}, 0,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"TAG", kEveryReader | kConverter,
     {kRequired | kAllowed | kDefined | kDeclaredName | kCarriedMark, kLabel},  // factor 1
     {},  // factor 2
     {},  // result
     kNotConditioned, "", {kNone, kNone, kNone}, kNoLevel,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"TEST", kEveryReader | kConverter,
     {kAllowed, kFormatWord},  // factor 1
     {},  // factor 2
     {kRequired | kAllowed | kNumeric | kCharacter | kDefined, kField},  // result
     kConditioned, "DTZE", {kNone, kOptional, kNone}, kFreeForm,
     {kFromFactors, 0, 0, false, true, false, false, "", "", free_form::kPlain}},  // free form
    {"TESTB", kEveryReader | kConverter,
     {},  // factor 1
     {kRequired | kAllowed | kCharacter, kField | kCharLiteral | kHexLiteral},  // factor 2
     {kRequired | kAllowed | kCharacter | kDefined | kChanged, kField},  // result
     kConditioned, "", {kOptional, kOptional, kOptional}, kNeedsIndicator,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"TESTN", kEveryReader | kConverter,
     {},  // factor 1
     {},  // factor 2
     {kRequired | kAllowed | kCharacter | kDefined | kVaryingAccepted, kField},  // result
     kConditioned, "", {kOptional, kOptional, kOptional}, kNeedsIndicator | kTestNumeric,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"TESTZ", kEveryReader | kConverter,
     {},  // factor 1
     {},  // factor 2
     {kRequired | kAllowed | kCharacter | kDefined | kVaryingAccepted, kField},  // result
     kConditioned, "", {kOptional, kOptional, kOptional}, kNeedsIndicator,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"TIME", kEveryReader | kConverter,
     {},  // factor 1
     {},  // factor 2
     {kRequired | kAllowed | kNumeric | kDefined | kChanged, kField},  // result
     kConditioned, "", {kNone, kNone, kNone}, 0,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"TOTAL-CALCS", kLineChecker,
     {}, {}, {},
     kNotConditioned, "", {kNone, kNone, kNone}, kFreeForm},
    {"UNLOCK", kEveryReader | kConverter,
     {},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter, kFile | kField | kSpecialWord},  // factor 2
     {},  // result
     kConditioned, "E", {kNone, kOptional, kNone}, kFileOperation | kFreeForm,
     {kFromFactors, 0, 0, false, true, false, false, "", "", free_form::kPlain}},  // free form
    {"UPDATE", kEveryReader | kConverter,
     {},  // factor 1
     {kRequired | kAllowed | kDeclaredName | kCarriedMark, kFile | kFormat | kFileOrArray},  // factor 2
     {kAllowed | kCharacter, kField},  // result
     kConditioned, "E", {kNone, kOptional, kNone}, kFileOperation | kOutputOperation | kResultStructure | kFreeForm,
     {kFromFactors, 0, 0, false, true, false, false, "", "", free_form::kPlain}},  // free form
    {"WHEN", kEveryReader | kConverter,
     {},  // factor 1
     {kRequired | kAllowed | kExtended, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kNotConditioned, "MR", {kNone, kNone, kNone}, kNoLevel | kComparison | kFreeForm,
     {kFromExpression, 1, 1, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"WHENEQ", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kNotConditioned, "", {kNone, kNone, kNone}, kNoLevel | kComparison,
     {kFromExpression, 1, 1, false, false, false, false, "WHEN", "=", free_form::kCompare}},  // free form
    {"WHENGE", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kNotConditioned, "", {kNone, kNone, kNone}, kNoLevel | kComparison,
     {kFromExpression, 1, 1, false, false, false, false, "WHEN", ">=", free_form::kCompare}},  // free form
    {"WHENGT", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kNotConditioned, "", {kNone, kNone, kNone}, kNoLevel | kComparison,
     {kFromExpression, 1, 1, false, false, false, false, "WHEN", ">", free_form::kCompare}},  // free form
    {"WHENLE", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kNotConditioned, "", {kNone, kNone, kNone}, kNoLevel | kComparison,
     {kFromExpression, 1, 1, false, false, false, false, "WHEN", "<=", free_form::kCompare}},  // free form
    {"WHENLT", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kNotConditioned, "", {kNone, kNone, kNone}, kNoLevel | kComparison,
     {kFromExpression, 1, 1, false, false, false, false, "WHEN", "<", free_form::kCompare}},  // free form
    {"WHENNE", kEveryReader | kConverter,
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kVaryingAccepted, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative},  // factor 2
     {},  // result
     kNotConditioned, "", {kNone, kNone, kNone}, kNoLevel | kComparison,
     {kFromExpression, 1, 1, false, false, false, false, "WHEN", "<>", free_form::kCompare}},  // free form
    {"WRITE", kEveryReader | kConverter,
     {},  // factor 1
     {kRequired | kAllowed | kCarriedMark, kFile | kFormat | kFileOrArray},  // factor 2
     {kAllowed | kCharacter, kField},  // result
     kConditioned, "E", {kNone, kOptional, kOptional}, kFileOperation | kOutputOperation | kResultStructure | kFreeForm,
     {kFromFactors, 0, 0, false, true, true, false, "", "", free_form::kPlain}},  // free form
    {"XFOOT", kEveryReader | kConverter,
     {},  // factor 1
     {kRequired | kAllowed | kNumeric | kArrayOnly | kWholeArray, kField | kFileOrArray},  // factor 2
     {kRequired | kAllowed | kNumeric | kDefined | kChanged, kField},  // result
     kConditioned, "H", {kOptional, kOptional, kOptional}, 0,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"XLATE", kEveryReader | kConverter,
     {kRequired | kAllowed | kCharacter | kSecondKind | kVaryingAccepted | kDeclaredName, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kUcs2Literal},  // factor 1
     {kRequired | kAllowed | kCharacter | kSecondNumber | kVaryingAccepted | kDeclaredName, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kUcs2Literal},  // factor 2
     {kRequired | kAllowed | kCharacter | kDefined | kChanged | kVaryingAccepted | kDeclaredName, kField},  // result
     kConditioned, "PE", {kNone, kOptional, kNone}, 0,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"Z-ADD", kEveryReader | kConverter,
     {},  // factor 1
     {kRequired | kAllowed | kNumeric | kWholeArray, kField | kNumericLiteral | kFigurative},  // factor 2
     {kRequired | kAllowed | kNumeric | kWholeArray | kDefined | kChanged, kField},  // result
     kConditioned, "H", {kOptional, kOptional, kOptional}, kArithmetic | kResultValue | kNumericMove,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"Z-SUB", kEveryReader | kConverter,
     {},  // factor 1
     {kRequired | kAllowed | kNumeric | kWholeArray, kField | kNumericLiteral | kFigurative},  // factor 2
     {kRequired | kAllowed | kNumeric | kWholeArray | kDefined | kChanged, kField},  // result
     kConditioned, "H", {kOptional, kOptional, kOptional}, kArithmetic | kResultValue | kNumericMove,
     {kStaysFixed, 0, 0, false, false, false, false, "", "", free_form::kPlain}},  // free form
    {"define", kVerifier | kLineChecker | kInternal,
     {kRequired | kAllowed, kSpecialWord},  // factor 1
     {kRequired | kAllowed | kNumeric | kCharacter | kWholeArray, kField},  // factor 2
     {kRequired | kAllowed | kNumeric | kCharacter | kDefined | kDeclaredName | kCarriedMark, kField},  // result
     kNotConditioned, "", {kNone, kNone, kNone}, kNoLevel | kDeclarative},
    {"edefine", kVerifier | kLineChecker | kInternal,
     {kRequired | kAllowed, kSpecialWord},  // factor 1
     {kRequired | kAllowed | kCharacter, kCharLiteral | kHexLiteral},  // factor 2
     {},  // result
     kNotConditioned, "", {kNone, kNone, kNone}, kNoLevel | kDeclarative},
    {"/sql", kVerifier | kLineChecker | kInternal,
     {}, {}, {},
     kNotConditioned, "", {kNone, kNone, kNone}, 0},
};

// Where the line checker's rule of an operand is its own: it sees the
// tokens of one statement, where the verifier sees resolved names.
inline constexpr OperandVariant kLineCheckerOperands[] = {
    {"CALLP", kFactor2, {kRequired | kAllowed | kNumeric | kCharacter | kExtended, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative}},
    {"DEFINE", kFactor2, {kAllowed | kDefined, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative | kSpecialWord | kFormatWord}},
    {"DSPLY", kResult, {kAllowed | kNumeric | kCharacter | kDefined | kChanged, kField}},
    {"EXTRCT", kFactor2, {kRequired | kAllowed | kWholeArray | kDuration, kField | kDateLiteral | kTimeLiteral | kTimestampLiteral}},
    {"EXTRCT", kResult, {kRequired | kAllowed | kNumeric | kWholeArray | kDefined | kChanged, kField}},
    {"MOVEA", kFactor2, {kRequired | kAllowed | kNumeric | kCharacter | kWholeArray, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kUcs2Literal | kFigurative}},
    {"MVR", kResult, {kRequired | kAllowed | kNumeric | kDefined | kChanged, kField}},
    {"PLIST", kFactor1, {kRequired | kAllowed | kDefined | kDeclaredName | kCarriedMark, kField | kSpecialWord}},
    {"RETURN", kFactor2, {kAllowed | kNumeric | kCharacter | kExtended, kField | kCharLiteral | kHexLiteral | kGraphicLiteral | kNumericLiteral | kDateLiteral | kTimeLiteral | kTimestampLiteral | kUcs2Literal | kFigurative}},
};

// Where the line checker's record carries other behaviour bits than the
// verifier's: EVALR counts with the arithmetic operations, FOR opens no group
// there and PARM carries no result-value mark.
inline constexpr BehaviourVariant kLineCheckerBehaviour[] = {
    {"EVALR", kArithmetic | kFreeForm},
    {"FOR", kFreeForm},
    {"PARM", kNoLevel | kDeclarative},
};

}  // namespace operation_table

using operation_table::kLineCheckerBehaviour;
using operation_table::kLineCheckerOperands;
using operation_table::kOperations;

// The extender letters in the order both checkers number them from.
constexpr std::string_view kExtenderLetters = "DHNPTZMREA";

// The operand of a row at a place.
constexpr const Operand& operand_at(const Operation& op, OperandPlace place) {
  // Returns a reference into the row passed in, so nothing is copied, and the result is valid as
  // long as that row is. Rows of kOperations last for the whole program; a temporary Operation
  // would not outlive the full expression. A place other than kFactor1 and kFactor2 is taken as
  // the result. For SUBDUR and kResult this gives the operand that has kDuration set.
  return place == kFactor1 ? op.factor1 : place == kFactor2 ? op.factor2 : op.result;
}

// Whether an operation takes an extended factor 2.
constexpr bool takes_expression(const Operation& op) { return (op.factor2.flags & operand::kExtended) != 0; }

// The mask of extender letters in a reader's numbering: a letter's bit is 1
// shifted left by its place in `order`.
constexpr std::uint32_t extender_mask(std::string_view letters, std::string_view order) {
  // Starts from zero, so an operation with an empty list of extenders gets an empty mask.
  std::uint32_t bits = 0;
  // Every letter must occur in the given order. For a missing one find returns npos, and a shift
  // by that amount is undefined; during constant evaluation the compiler rejects it, which exposes
  // an unknown letter at build time. With kExtenderLetters, "HMR" has the places 1, 6 and 7 and
  // gives 0x02 | 0x40 | 0x80 = 0xC2. A repeated letter would merely set its bit again.
  for (char c : letters) bits |= 1u << order.find(c);
  // The bits mean something only together with the order they were built from. Masks made with two
  // different orders cannot be compared, even for the same operation: "E" is 0x100 under
  // kExtenderLetters and 0x1 under an order that begins with E.
  return bits;
}

// A reader's records of the rows it knows, in row order.
template <class Record, std::size_t N, class Encode>
constexpr std::array<Record, N> encode_rows(std::uint8_t reader, Encode encode) {
  // The braces give every element a defined value, which constant evaluation before C++20 requires
  // and which makes surplus elements empty records. N is meant to be count_for(reader). A smaller
  // N would write past the end, an error that constant evaluation reports; a larger one would
  // leave empty records at the end, where they could upset a search that expects sorted names.
  std::array<Record, N> table{};
  // Counts the rows taken, not the rows visited, so the records lie without gaps although the
  // reader skips some rows.
  std::size_t n = 0;
  // Internal records are encoded like the others if the reader's bit is set. For the verifier the
  // blank operation gets index 0, "unknown" index 1 and ACQ index 2, while the converter has the
  // blank row at 0 and ACQ at 1. An editor has no internal rows and starts with ACQ at 0. A search
  // by name has to leave the internal ones out of its range.
  for (const Operation& op : kOperations)
    if (op.readers & reader) table[n++] = encode(op);
  // Returned by value, so a reader can store the result in a constexpr variable and have its table
  // built by the compiler, provided its Record and its encode function can be used in constant
  // expressions.
  return table;
}

// Whether a reader's rows by name (its internal records left out) stand in
// ascending byte order: every reader looks operations up by binary search.
constexpr bool names_ascending(std::uint8_t reader) {
  // The name of the previous row that counted. Empty means there was none yet, which is
  // unambiguous because the one row with an empty name is internal and is skipped.
  std::string_view last;
  // Goes through the whole table and compares neighbours within the reader's selection, which need
  // not be neighbours in the table. For the verifier BEGSR is compared with ANDNE, since BEGACT
  // between them belongs to the GUI editor.
  for (const Operation& op : kOperations) {
    // Without the second test the check would fail on the fixed records: "unknown" stands before
    // "ACQ", but a lower-case letter comes after the capitals in byte order.
    if (!(op.readers & reader) || (op.readers & reader::kInternal)) continue;
    // The comparison is strict, so a name that appears twice for one reader is refused as well as
    // one out of order. A name sorts before its own extensions, as CAB before CABEQ, and both uses
    // of a binary search, finding the row and finding nothing, depend on this order.
    if (!last.empty() && !(last < op.name)) return false;
    // Reached only for rows that passed both tests, so skipped rows never become the basis of the
    // next comparison.
    last = op.name;
  }
  // Also the answer for a reader with no rows or a single one, as there is nothing to compare.
  return true;
}
// Fails the build instead of letting a search miss an operation at run time. Each reader is
// checked on its own, because the order matters within a selection: two rows that no reader
// shares, such as BEGACT and DEBUG, are not compared with each other. A new reader that searches
// by name needs a call of its own here.
static_assert(names_ascending(reader::kVerifier) && names_ascending(reader::kLineChecker) &&
                  names_ascending(reader::kConverter) && names_ascending(reader::kEditor) &&
                  names_ascending(reader::kGuiEditor),
              "operations in name order");

// The number of rows a reader knows.
constexpr int count_for(std::uint8_t readers) {
  // An int, although encode_rows takes its size as std::size_t; a constant that is not negative
  // converts without trouble when it is used as the template argument.
  int n = 0;
  // A row counts once if it has any of the bits passed, so a mask of two readers gives the size of
  // their union and not the sum of the two. Internal records are included. The test is the same as
  // in encode_rows, and it has to stay the same, for the array size comes from here and the
  // records from there.
  for (const Operation& op : kOperations)
    if (op.readers & readers) ++n;
  // For kEditor the result is 160 and for kGuiEditor 156: the GUI prompter lacks eight operations
  // of the ILE one and has four of its own.
  return n;
}

// The string numbers of an editor's operation-code lists: the fixed-form
// list from 1 (those without an extended factor 2), then those with one,
// each in name order. Holds the first and last number of each list.
struct EditorLists {
  // All four numbers are inclusive. The two ranges adjoin, so extended_first is fixed_last + 1,
  // and extended_last is also the number of operations the editor has. An empty list would show as
  // a first number greater than its last.
  std::uint16_t fixed_first, fixed_last, extended_first, extended_last;
};
// Computes the ranges without building the lists. script_for in opcodelist.cpp writes the strings
// by walking the same table twice, first for the fixed-form rows and then for the extended ones.
// Both must use the same test on readers and takes_expression, or the ranges would no longer fit
// the numbers in the written script.
constexpr EditorLists editor_lists(std::uint8_t editor) {
  // Two separate counts, because the numbers of the second list depend on the final length of the
  // first. They are 16 bits wide like the members they end up in.
  std::uint16_t fixed = 0, extended = 0;
  // One pass is enough, since only the lengths are needed here. The conditional expression yields
  // one of the two variables itself and not a copy, so the increment acts on the chosen counter.
  // IF has an extended factor 2 and raises extended; IFEQ is written with two factors and raises
  // fixed.
  for (const Operation& op : kOperations)
    if (op.readers & editor) ++(takes_expression(op) ? extended : fixed);
  // For the ILE editor 149 fixed-form and 11 extended operations give {1, 149, 150, 160}; for the
  // GUI editor 147 and 9 give {1, 147, 148, 156}. The sums are computed as int, and braces refuse
  // an implicit narrowing to 16 bits, hence the casts. Numbers start at 1, as script_for
  // increments before it writes.
  return {1, fixed, static_cast<std::uint16_t>(fixed + 1), static_cast<std::uint16_t>(fixed + extended)};
}

}  // namespace rpglang
