// Field-position keyword checks of display, printer and database fields.
#include "dds/ddsverify/fldposchecks.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "dds/ddsverify/checkmarks.h"
#include "dds/ddsverify/checkreport.h"
#include "dds/ddsverify/commonchecks.h"
#include "dds/ddsverify/ddsmessages.h"
#include "dds/ddsverify/fieldchecks.h"
#include "dds/ddsverify/kwdqueries.h"
#include "dds/ddsverify/parvalidate.h"
#include "dds/ddsverify/sourcereader.h"

using namespace ddscheck;

namespace {

// Columns (from 0) and widths of the field statement's parts.
constexpr SourceSpan kIndicators{6, 10};
constexpr SourceSpan kConditionName{8, 8};
// Positions count from 0, so {29, 5} covers columns 30 to 34 of the source line. A report passes
// both numbers on, which makes the whole entry the place of the message.
constexpr SourceSpan kLengthSpan{29, 5};
constexpr SourceSpan kDecimalsSpan{35, 2};
constexpr SourceSpan kUsage{37, 1};
constexpr SourceSpan kLineAndPosition{38, 6};
// The last three columns of kLineAndPosition. It is used alone when the line number was given or
// may be left out, and the wider span when both entries are missing.
constexpr SourceSpan kPosition{41, 3};
constexpr SourceSpan kKeywordArea{44, 1};

// A missing file counts as no compile run, so callers need no null check of their own.
bool compileRun(const ND_File* file) { return file && (file->fileKind[1] & FK1_COMPILE_RUN); }

// A field's first usable keyword of a kind; most fields have none, and
// their many questions are answered here without a call.
inline ND_Keyword* fieldKwd(const ND_Field* f, tokens token) {
  return f->fieldKeywords ? QueryKwd(f->fieldKeywords, token) : nullptr;
}

// A set of keyword tokens, a bit for each token below 256; a token above
// them counts as every token (so that a test of the set never says "none"
// wrongly).
struct TokenSet {
  // Four words of 64 bits. meets() names the four words one by one, so a larger kCount needs more
  // terms there.
  static constexpr unsigned kCount = 256;
  uint64_t bits[kCount / 64] = {};

  constexpr TokenSet() = default;
  constexpr TokenSet(std::initializer_list<tokens> list) {
    for (tokens t : list) add(t);
  }
  constexpr void add(unsigned token) {
    // Token 70, for example, sets bit 6 of word 1. A token of 256 or more fills all the words,
    // after which has() and meets() can no longer rule anything out.
    if (token < kCount)
      bits[token / 64] |= uint64_t{1} << (token % 64);
    else
      for (uint64_t& word : bits) word = ~uint64_t{0};
  }
  constexpr bool has(unsigned token) const { return token >= kCount || ((bits[token / 64] >> (token % 64)) & 1); }
  constexpr bool meets(const TokenSet& other) const {
    return ((bits[0] & other.bits[0]) | (bits[1] & other.bits[1]) | (bits[2] & other.bits[2]) |
            (bits[3] & other.bits[3])) != 0;
  }
};

// The tokens of every keyword of a chain, whatever their marks. The display
// field checks ask for a dozen keywords that most fields lack: one walk over
// the chain answers "none of that kind" for all of them at once.
class ChainTokens {
public:
  // Marks are ignored here, so a token found means "perhaps usable" and fieldKwd still has to
  // decide. Only the answer "absent" is final.
  explicit ChainTokens(const ND_Keyword* chain) {
    for (const ND_Keyword* k = chain; k; k = k->next) tokens_.add(k->token);
  }
  bool mayHave(unsigned token) const { return tokens_.has(token); }
  bool mayHaveAny(const TokenSet& set) const { return tokens_.meets(set); }

private:
  TokenSet tokens_;
};

// Whether a usable keyword of the chain has one of the tokens.
bool anyUsableOf(ND_Keyword* chain, const TokenSet& set) {
  for (ND_Keyword* k = chain; k; k = k->next)
    if (NodeUsable(k) && set.has(k->token)) return true;
  return false;
}

// Keywords that give a constant its value.
constexpr TokenSet kValueKeywords{TK_MSGCON, TK_DATE, TK_TIME, TK_USER, TK_SYSNAME, TK_DFT};
constexpr TokenSet kMessageFieldKeywords{TK_SFLMSGKEY, TK_SFLPGMQ};
constexpr TokenSet kNumberFieldKeywords{TK_SFLRCDNBR, TK_SFLROLVAL};

void reportField(unsigned message, SourceSpan where, const ND_Field* f, const IString& insert = IString()) {
  report(message, where.position, f->linenum, insert, where.width);
}

void reportKeyword(unsigned message, const ND_Keyword* k, const IString& insert = IString()) {
  report(message, k->column, k->linenum, insert, 1);
}

// Fields, keywords and parameters all come through here and are reached by their common anynode
// part. The kept mark goes at the same moment as the error mark is set, so a node treated this way
// never carries both.
void markInErrorNotKept(void* node) {
  auto* n = static_cast<anynode*>(node);
  n->nodeFlags |= ND_IN_ERROR;
  n->nodeFlags &= static_cast<uint8_t>(~ND_KEPT);
}

bool usableKeyword(const ND_Keyword* k) { return !(k->nodeFlags & (ND_IN_ERROR | ND_DROPPED)); }
// 'I' stands for an entry already found invalid, and counts as not given so that later checks pass
// it over. '=' does count as given, which is how a defaulted value still takes part in the checks.
bool givenMark(char mark) { return mark != ' ' && mark != 0 && mark != 'I'; }
bool namedField(const ND_Field* f) { return !isConstantField(f); }

// Marks the keyword as refused by a field-position check, reporting the
// message (when not 0) at the given column and line.
void DropKwdPosChk(unsigned message, int column, const char* line, ND_Keyword* k) {
  // KS_REFUSED is set besides the error mark because the search for orphaned conditioning lines at
  // the end of the field checks looks for that flag. With message 0 the keyword is refused
  // silently.
  markInErrorNotKept(k);
  k->kwdStatus |= KS_REFUSED;
  if (message) report(message, column, line, IString(), 1);
}

// Null for a keyword without a condition, and for one whose condition node is absent. Callers take
// null as "no line to report".
const char* conditionLine(const ND_Keyword* k) {
  if (k->condKind == COND_INDICATORS && k->condition.ind) return k->condition.ind->linenum;
  if (k->condKind == COND_DSPSIZ && k->condSizeName) return k->condSizeName->linenum;
  return nullptr;
}

// Line numbers are compared over ND_LINENUM_LEN characters and need not be terminated. Two null
// lines do not count as the same line.
bool sameLine(const char* a, const char* b) { return a && b && std::strncmp(a, b, ND_LINENUM_LEN) == 0; }

// Searches from `first` up to but not including `stop`. Refused keywords still count as users of
// the line while keywords in error for another reason do not, so a line shared by two refused
// keywords is reported for the first of them and not again for the second.
int DspCondLineUsed(ND_Keyword* first, ND_Keyword* stop, uint8_t kind, const char* line) {
  for (ND_Keyword* k = first; k && k != stop; k = k->next) {
    if (!(k->kwdStatus & KS_REFUSED) && isInError(k)) continue;
    if (k->condKind == kind && sameLine(conditionLine(k), line)) return 1;
  }
  return 0;
}

// Unlike the display version this runs to the end of the chain and looks at indicator conditions
// only. A keyword with KS_PARM_ERROR still counts as a user of the line, although it may be marked
// in error.
int PrtCondLineUsed(ND_Keyword* first, const char* line) {
  for (ND_Keyword* k = first; k; k = k->next) {
    if (!(k->kwdStatus & KS_PARM_ERROR) && !usableKeyword(k)) continue;
    if (k->condKind == COND_INDICATORS && sameLine(conditionLine(k), line)) return 1;
  }
  return 0;
}

void reportOrphanIndicatorLine(const ND_File* file, const char* line) {
  const unsigned message = file && file->useMsg5208 ? ddsmsg::kMsgOrphanConditioningIndara : ddsmsg::kMsgOrphanConditioning;
  report(message, kIndicators.position, line, IString(line), kIndicators.width);
}

// The edit code X marks the field; other codes are asked of the host.
void checkEditCode(ND_File* file, ND_Field* f, tokens token) {
  // Code X needs no question to the host, so it is settled first, and the others go to
  // ChkEdtCdeHost only when EditCodesAskHost allows it. A keyword without a parameter is passed
  // over.
  ND_Keyword* k = fieldKwd(f, token);
  if (!k || !k->firstParm) return;
  if (k->firstParm->parmValue.ch == 'X') {
    f->compFlags |= FCF_EDIT_CODE_X;
    return;
  }
  if (EditCodesAskHost()) ChkEdtCdeHost(file, k, f);
}

// Must run before the float length checks, which read FMA_DOUBLE_FLOAT: a float field of length 12
// passes them only when this has found *DOUBLE.
void setDoublePrecision(ND_Field* f, tokens token) {
  ND_Keyword* k = fieldKwd(f, token);
  if (k && k->firstParm && k->firstParm->parmType == PAR_SPECIAL_VALUE &&
      k->firstParm->parmValue.token == TK_STAR_DOUBLE)
    f->fieldMarksA |= FMA_DOUBLE_FLOAT;
}

// An empty string means that the table has no such token. The callers compare the result with
// fixed names, so an unknown token simply matches none of them.
std::string valueName(const par_table* table, uint16_t token) {
  const par_table* v = ValueEntryOfToken(table, token);
  return v ? v->name : std::string();
}

// The printer keyword entry of a token: a forward scan that stops at the
// token or at the table's end marker.
keyword_table GetPrtKwdEntry(int token) {
  // The scan starts at token - 511, so token 520 starts at index 9, and an entry placed before
  // that index would not be found. New table entries must keep to this. A token that is not found
  // yields the last entry of the table, not an error.
  int index = token - 511;
  if (index < 0) index = 0;
  for (; index < TF_KEYWORD_COUNT - 1; ++index)
    if (TF_keyword[index].token == token) break;
  return TF_keyword[index];
}

// Puts the default's parameter back into scanRun as the current text, length, line and position,
// settles its form again where needed, and has ParValidate check it. The current field must
// already be set in scanRun.
void RevalPrtDftParm(ND_Keyword* k) {
  ND_Field* f = scanRun.CurFldPtr;
  scanRun.CurKeywd = k;
  ND_Parm* p = k->firstParm;
  if (!p) return;
  std::memcpy(scanRun.LineNum, p->linenum, sizeof scanRun.LineNum);
  scanRun.LineNum[sizeof scanRun.LineNum - 1] = 0;
  scanRun.LenKeywdData = 0;
  scanRun.KeywdData[0] = 0;
  if (ParmKindHoldsText(p->parmType) && p->parmValue.text) {
    // Cut to leave room for the terminator. The length stored is the cut one, so KeywdData and
    // LenKeywdData always agree here.
    scanRun.LenKeywdData = std::min<int>(p->parmTextLength, KEYWD_DATA_SIZE - 1);
    std::memcpy(scanRun.KeywdData, p->parmValue.text, static_cast<size_t>(scanRun.LenKeywdData));
    scanRun.KeywdData[scanRun.LenKeywdData] = 0;
  }
  scanRun.ParmPos = p->column;
  // Outside a compile run the form is worked out again from the text just loaded. A compile run
  // keeps the form stored with the parameter.
  if (!compileRun(scanRun.FilePtrDfsn)) {
    if (p->parmType == 24)
      p->parmForm = HEX_PAR;
    else if (p->parmType == 0 || (p->parmType >= 6 && p->parmType <= 9))
      p->parmForm = ChkActualParmType(scanRun.KeywdData, static_cast<short>(scanRun.LenKeywdData), p->parmType,
                                      scanRun.FilePtrDfsn);
  }
  // The form decides which kind of value is validated. For a hex form the stored type is changed
  // as well, so that the parameter and the kind being checked agree.
  par_type kind;
  switch (p->parmForm) {
    case CHAR_PAR: kind = 6; break;
    case DBCS_PAR: kind = 7; break;
    case MIXED_PAR: kind = 8; break;
    case HEX_PAR: kind = 24; p->parmType = 24; break;
    case GRAPHIC_PAR: kind = 9; break;
    default: return;  // numbers and words are not checked again
  }
  // ParValidate gets the address of a copy of the pointer, so `p` still names the original
  // parameter for the message below.
  ND_Parm* slot = p;
  const unsigned rc = ParValidate(kind, &slot, p->column, TK_PRTF_DFT, p->parmForm);
  if (rc) {
    report(rc, p->column, p->linenum, IString(), 1);
    reportKeyword(ddsmsg::kMsgKeywordInError, k, IString("DFT"));
    k->kwdStatus &= static_cast<uint8_t>(~KS_SOFT_ERROR);
    if (f) markInError(f);
    markInError(k);
    k->kwdStatus |= KS_REFUSED;
  } else if (k->kwdStatus & KS_NO_CLOSE_PAREN) {
    // The value is valid but the keyword was not closed, so it is refused without a message from
    // here.
    markInError(k);
    k->kwdStatus |= KS_REFUSED;
  }
}

// The result is compared with the dataTypes mask of a table entry. 0 means that there is no bit
// for the type, and the caller then skips the mask test instead of refusing the field.
uint16_t printerShiftBit(char type) {
  switch (type) {
    case ' ': return SH_BLANK;
    case 'A': return SH_A;
    case 'S': return 0x0002;
    case 'F': return SH_F;
    case 'O': return SH_O;
    case 'G': return SH_G;
    default: return 0;
  }
}

// Display length of a date with its separators: two-digit years take 8 as in 31/12/99, *JUL takes
// 6 as in 99/365, and other formats, or no keyword at all, take 10. For *JOB the file's own date
// format decides, with 8 when there is no file.
int datfmtLength(ND_Field* f, const ND_File* file) {
  ND_Keyword* datfmt = fieldKwd(f, TK_PF_DATFMT);
  std::string format;
  if (datfmt && datfmt->firstParm) {
    const keyword_table* entry = KeywordEntryOfToken(TK_PF_DATFMT);
    format = valueName(entry ? entry->parms : nullptr, datfmt->firstParm->parmValue.token);
  }
  if (format == "*DMY" || format == "*MDY" || format == "*YMD") return 8;
  if (format == "*JUL") return 6;
  if (format == "*JOB") return file && file->jobDateFormat == 26 ? 6 : 8;
  return 10;
}

}  // namespace

extern "C" {

// Returns 0 or the number of the message to report, and reports nothing itself. With a value the
// mask comes from that value's table entry, or stays the keyword's own if the value is not in the
// table. Type and decimals failures then share one message number. Needs scanRun.CurFldPtr, and
// answers 0 without it.
unsigned ChkPrtKwdOnFld(tokens keyword, tokens value) {
  ND_Field* f = scanRun.CurFldPtr;
  if (!f) return 0;
  const keyword_table entry = GetPrtKwdEntry(keyword);
  uint16_t mask = entry.dataTypes;
  if (value) {
    if (const par_table* v = ValueEntryOfToken(entry.parms, value)) {
      // Tested before the reference check below, because whether a field is a constant is known
      // even when its referenced attributes are not.
      if (!(v->fieldKinds & (isConstantField(f) ? KFK_CONSTANT : KFK_NAMED))) return ddsmsg::kMsgDbcsMismatch;
      mask = v->dataTypes;
    }
  }
  if (referenceUnresolved(f)) return 0;
  const uint16_t bit = printerShiftBit(fieldType(f));
  if (bit && !(mask & bit)) return value ? ddsmsg::kMsgDbcsMismatch : ddsmsg::kMsgTypeNotAllowed;
  // Named fields without decimals need a keyword that allows character fields, those with decimals
  // one that allows numeric fields. An invalid decimals entry leaves open which of the two
  // applies, so it is not judged.
  if (namedField(f) && decimalMark(f) != 'I') {
    if (!hasDecimals(f) && !(entry.fieldKinds & KFK_CHARACTER))
      return value ? ddsmsg::kMsgDbcsMismatch : ddsmsg::kMsgKeywordNeedsCharacter;
    if (hasDecimals(f) && !(entry.fieldKinds & KFK_NUMERIC))
      return value ? ddsmsg::kMsgDbcsMismatch : ddsmsg::kMsgKeywordNeedsNoDecimals;
  }
  return 0;
}

unsigned ChkBarcodeTypeOnFld(tokens value) {
  ND_Field* f = scanRun.CurFldPtr;
  if (!f || referenceUnresolved(f)) return 0;
  const bool decimalsGiven = givenMark(decimalMark(f));
  const std::string name = valueName(TF_barcode_par, value);
  // For these three types even an entry of 0 decimals is refused, since it makes the field
  // numeric. With other types a field of 9 digits and 0 decimals passes, and one with 2 decimals
  // gets the second message.
  if (namedField(f) && decimalsGiven && (name == "CODEABAR" || name == "CODE128" || name == "CODE3OF9"))
    return ddsmsg::kMsgDbcsMismatch;
  if (decimalsGiven && f->decimals != 0) return ddsmsg::kMsgBarcodeDecimals;
  return 0;
}

// Here 1 means the length is acceptable and 0 means it is not or there is no field, the reverse of
// the checks that return a message number. The message has already been reported when 0 comes back
// for a wrong length.
int ChkDBFldLength(void) {
  ND_Field* f = scanRun.CurFldPtr;
  if (!f) return 0;
  const long n = f->length;
  unsigned message = 0;
  switch (fieldType(f)) {
    case 'A': case 'H': if (n > 32766) message = ddsmsg::kMsgLengthTooLarge; break;
    case 'B': if (n > 9) message = ddsmsg::kMsgLengthTooLarge; break;
    case 'E': case 'J':
      if (n > 32766) message = ddsmsg::kMsgLengthTooLarge;
      else if (n < 4 || n % 2) message = ddsmsg::kMsgLengthTooSmall;
      break;
    case 'F': if (n > 17) message = ddsmsg::kMsgLengthTooLarge; break;
    case 'G':
      if (n > 16383) message = ddsmsg::kMsgLengthTooLarge;
      else if (n < 1) message = ddsmsg::kMsgLengthTooSmall;
      break;
    case 'O':
      if (n > 32766) message = ddsmsg::kMsgLengthTooLarge;
      else if (n < 4) message = ddsmsg::kMsgLengthTooSmall;
      break;
    case 'P': case 'S': if (n > 31) message = ddsmsg::kMsgLengthTooLarge; break;
    case 'L': case 'T': case 'Z': break;
    // A type without a case here ends in a severe message, so callers must keep blank and invalid
    // types away from this function.
    default:
      reportSevere(ddsmsg::kMsgSevereEnd);
      return 0;
  }
  if (!message) return 1;
  reportField(message, kLengthSpan, f);
  return 0;
}

// Settles the field first and judges it afterwards: message-field flags, then the default keyboard
// shift, then decimals and length, then the value keywords, then float lengths, location and
// subfile use. Each stage relies on the marks left by the ones before it, so the stages can't be
// reordered freely.
void DSPChkKwAgaintFldPosEntry(ND_File* file, ND_Record* record, ND_Field* f) {
  if (!f) return;
  scanRun.CurFldPtr = f;
  scanRun.CurRecPtr = record;
  scanRun.FilePtrDfsn = file;
  scanRun.Pass1 = 0;
  const bool compile = compileRun(file);
  const int idx = primaryIndex(file);
  // Without its referenced attributes a field keeps its columns as written
  // and the checks that need its type, length or decimals pass it over.
  const bool attributesKnown = !referenceUnresolved(f);
  // Keywords are marked below but never added or renamed: a token absent
  // from the chain now stays absent.
  const ChainTokens carried(f->fieldKeywords);
  // Asks the token set first, so an absent keyword costs no walk along the chain.
  auto keywordOf = [&](tokens token) { return carried.mayHave(token) ? fieldKwd(f, token) : nullptr; };

  // Message-key and program-queue fields.
  f->fieldMarksC &= static_cast<uint8_t>(~(FMC_SFLMSGKEY | FMC_SFLPGMQ));
  static constexpr struct {
    tokens token;
    uint8_t flag;
  } messageFields[] = {{TK_SFLMSGKEY, FMC_SFLMSGKEY}, {TK_SFLPGMQ, FMC_SFLPGMQ}};
  for (const auto& m : messageFields) {
    // The set holds both tokens of the table, so if neither is in the chain there is nothing left
    // for the loop to find.
    if (!carried.mayHaveAny(kMessageFieldKeywords)) break;
    ND_Keyword* k = keywordOf(m.token);
    if (!k) continue;
    if (f->fieldUse == 'H') f->fieldShiftChar = 'N';
    else if (f->fieldUse == 'O') DropKwdPosChk(ddsmsg::kMsgUsageNotAllowed, k->column, k->linenum, k);
    // A keyword left unclosed in a compile run doesn't make the field a message field. In the
    // other cases the flag is set even if the usage was refused above, and the checks of shift and
    // decimals then leave the field alone.
    if (compile && (k->kwdStatus & KS_NO_CLOSE_PAREN))
      DropKwdPosChk(0, k->column, k->linenum, k);
    else
      f->fieldMarksC |= m.flag;
  }
  const bool messageField = f->fieldMarksC & (FMC_SFLMSGKEY | FMC_SFLPGMQ);
  // A blank usage is read as hidden for the checks that follow and put back after the conditioning
  // lines. A return added in between would leave the field changed for good.
  const bool usageWasBlank = messageField && f->fieldUse == ' ';
  if (usageWasBlank) f->fieldUse = 'H';

  // Default keyboard shift.
  if (attributesKnown && namedField(f) && !messageField && f->fieldShiftChar == ' ') {
    // No decimals means character. An 'I' mark shows that something was entered, so such a field
    // takes the numeric branch although the entry is invalid.
    if (!givenMark(decimalMark(f)) && decimalMark(f) != 'I') {
      f->fieldShiftChar = 'A';
    } else {
      // A numeric field gets S, or Y if it has an edit word or edit code: 7 digits with 2 decimals
      // and EDTCDE becomes Y. An unclosed keyword in a compile run is refused and does not count,
      // so the other one is still tried.
      char shift = 'S';
      for (tokens t : {TK_EDTWRD, TK_EDTCDE}) {
        ND_Keyword* k = keywordOf(t);
        if (!k) continue;
        if (compile && (k->kwdStatus & KS_NO_CLOSE_PAREN)) {
          DropKwdPosChk(0, k->column, k->linenum, k);
          continue;
        }
        shift = 'Y';
        break;
      }
      f->fieldShiftChar = shift;
    }
  }
  if (carried.mayHave(TK_EDTCDE)) checkEditCode(file, f, TK_EDTCDE);

  // Decimal positions against the keyboard shift.
  const char shift = fieldType(f);
  if (attributesKnown && namedField(f) && !messageField && decimalMark(f) != 'I') {
    const bool given = givenMark(decimalMark(f));
    unsigned message = 0;
    // F, S and Y need a decimals entry except for usage M, the letters of the next test must not
    // have one, and D accepts only 0.
    if (typeIn(shift, "FSY") && !given && f->fieldUse != 'M') message = ddsmsg::kMsgLengthNotForType;
    else if (typeIn(shift, "AEGJLMOTWXZ") && given) message = ddsmsg::kMsgLengthNotForType;
    else if (shift == 'D' && given && f->decimals != 0) message = ddsmsg::kMsgDecimalsTooLarge;
    if (message) {
      reportField(message, kDecimalsSpan, f);
      markInError(f);
      // The mark keeps the later checks from judging a value already refused. A field with
      // reference 'R' keeps its first mark.
      f->decMark[1] = 'I';
      if (f->reference != 'R') f->decMark[0] = 'I';
    }
  }

  // Length against the keyboard shift.
  if (attributesKnown && givenMark(lengthMark(f))) {
    const long n = f->length;
    unsigned message = 0;
    // For J and E a length of 6 passes, while 2 is too short and 7 is odd. The IGCALTTYP test
    // comes last and so applies to lengths that the type itself allows.
    if ((shift == 'O' && n > 32763) || (typeIn(shift, "JE") && n > 32762) || (shift == 'G' && n > 16381))
      message = ddsmsg::kMsgLengthTooLarge;
    else if ((shift == 'O' && n < 4) || (typeIn(shift, "JE") && (n < 4 || n % 2)) || (shift == 'G' && n < 1))
      message = ddsmsg::kMsgLengthTooSmall;
    else if (keywordOf(TK_IGCALTTYP) && n < 4)
      message = ddsmsg::kMsgLengthForType;
    if (message) {
      reportField(message, kLengthSpan, f);
      markInError(f);
      setLengthMarks(f, 'I');
    }
  }

  // The value keywords against the settled field.
  for (ND_Keyword* k = f->fieldKeywords; k; k = k->next) {
    // An inherited keyword is not checked again against this field.
    if (!usableKeyword(k) || inherited(k)) continue;
    // Outside a compile run the default of a field whose name starts with '*' is left unchecked.
    if (k->token == TK_DFT && f->fieldName[0] == '*' && !compile) continue;
    if (k->token == TK_DFT || k->token == TK_DFTVAL || k->token == TK_EDTCDE || k->token == TK_EDTWRD ||
        k->token == TK_COMP || k->token == TK_CMP || k->token == TK_RANGE || k->token == TK_VALUES)
      ChkCommonKwdParms(k);
  }
  if (carried.mayHave(TK_FLTPCN)) setDoublePrecision(f, TK_FLTPCN);
  // Lengths 1 to 5 are refused with FLTFIXDEC, so 6 is the shortest positive length that passes.
  if (attributesKnown && keywordOf(TK_FLTFIXDEC) && f->length >= 1 && f->length <= 5) {
    reportField(ddsmsg::kMsgLengthForType, kLengthSpan, f);
    markInError(f);
  }

  // Conditioning lines of keywords that the checks refused.
  if (compile) {
    for (ND_Keyword* k = f->fieldKeywords; k; k = k->next) {
      if (!(k->kwdStatus & KS_REFUSED)) continue;
      const char* line = conditionLine(k);
      // Only keywords before this one are searched, so a line that an earlier keyword accounts for
      // is not reported here.
      if (!line || DspCondLineUsed(f->fieldKeywords, k, k->condKind, line)) continue;
      if (k->condKind == COND_INDICATORS) {
        reportOrphanIndicatorLine(file, line);
      } else if (k->condKind == COND_DSPSIZ && k->condition.dsz != idx) {
        // Not reported when the condition names the file's primary display size.
        report(ddsmsg::kMsgNoDspsizCondition, kConditionName.position, line, IString(), kConditionName.width);
        markInError(f);
      }
    }
  }
  if (usageWasBlank) f->fieldUse = ' ';

  // Float lengths.
  if (attributesKnown && shift == 'F' && f->length < 32) {
    // Without *DOUBLE a length of 9 is the longest accepted. With it 10 to 17 pass too, so 12 is
    // accepted, and 20 is refused either way.
    if (f->length >= 18) {
      reportField(ddsmsg::kMsgLengthTooLarge, kLengthSpan, f);
      markInError(f);
    } else if (!(f->fieldMarksA & FMA_DOUBLE_FLOAT) && f->length >= 10) {
      reportField(ddsmsg::kMsgFloatLength, kLengthSpan, f);
      markInError(f);
    }
  }

  // Location and length given at all.
  const bool firstIsMessageKeyword =
      f->fieldKeywords && (f->fieldKeywords->token == TK_SFLMSGKEY || f->fieldKeywords->token == TK_SFLPGMQ);
  if (!firstIsMessageKeyword) {
    // -2 marks a position that was not given. It becomes -1 once reported, which also stops the
    // check of valueless constants below from adding a second message for the same field. Fields
    // of usage H and P need no position.
    if (f->col[idx] == -2 && f->fieldUse != 'H' && f->fieldUse != 'P') {
      f->col[idx] = -1;
      markInError(f);
      // The first field of a record has no earlier field to take its line from, so when its line
      // is missing as well the message covers both entries.
      const bool first = record && record->recFields == f && f->row[idx] == -2;
      reportField(ddsmsg::kMsgMissingEntry, first ? kLineAndPosition : kPosition, f);
    }
    // Constants carry no length; only a named field needs one.
    if (namedField(f) && (lengthMark(f) == ' ' || lengthMark(f) == 0) && f->reference != 'R' &&
        !typeIn(fieldType(f), "LTZ")) {
      // Fields of type L, T and Z don't reach this, since their length need not be entered, nor do
      // fields with reference 'R'.
      markInError(f);
      setLengthMarks(f, 'I');
      reportField(ddsmsg::kMsgMissingEntry, kLengthSpan, f);
    }
  }
  if (compile && isConstantField(f) &&
      !(carried.mayHaveAny(kValueKeywords) && anyUsableOf(f->fieldKeywords, kValueKeywords)) &&
      f->row[idx] != -1 && f->col[idx] != -1) {
    reportField(ddsmsg::kMsgConstantWithoutValue, kKeywordArea, f);
    markInError(f);
  }

  // Subfile record-number and roll-value fields.
  static constexpr struct {
    tokens token;
    uint16_t flag;
  } numberFields[] = {{TK_SFLRCDNBR, FCF_SFL_RECORD_NUMBER}, {TK_SFLROLVAL, FCF_ROLL_VALUE}};
  for (const auto& n : numberFields) {
    if (!carried.mayHaveAny(kNumberFieldKeywords)) break;
    ND_Keyword* k = keywordOf(n.token);
    if (!k) continue;
    // Up to 4 digits without decimals: length 4 passes and 5 is refused. Invalid decimals are not
    // held against the keyword, and a field whose referenced attributes are unknown is accepted as
    // it stands.
    if (!attributesKnown || (f->length < 5 && (decimalMark(f) == 'I' || f->decimals == 0))) {
      f->compFlags |= n.flag;
    } else {
      reportKeyword(ddsmsg::kMsgSubfileNumberField, k);
      markInError(k);
    }
  }
  if (namedField(f) && f->fieldUse == 'M' && record &&
      (record->recType == REC_SFL || record->recType == REC_SFLMSG)) {
    reportField(ddsmsg::kMsgMessageFieldInSubfile, kUsage, f);
    markInError(f);
  }
  // Comes after the checks on purpose: they judge the entries as written, and only then is a
  // message field turned into plain character data without decimals.
  if (compile && f->fieldUse == 'M') {
    f->fieldShiftChar = 'A';
    setDecimalMarks(f, ' ');
    f->fieldDataCode = 0;
  }
  if (keywordOf(TK_MSGID)) f->compFlags |= FCF_MSGID;
}

// Fills in defaults, compares the column entries, and then checks each keyword against the settled
// field. Float lengths, the edit keywords and orphaned indicator lines follow, because they depend
// on flags set in the keyword loop, and the data class comes last.
void PRTChkKwAgaintFldPosEntry(ND_File* file, ND_Field* f) {
  if (!f) return;
  scanRun.CurFldPtr = f;
  scanRun.FilePtrDfsn = file;
  scanRun.Pass1 = 0;
  const bool compile = compileRun(file);
  const bool attributesKnown = !referenceUnresolved(f);

  // Defaults the columns leave open.
  if (attributesKnown && typeIn(fieldType(f), "SF") && (decimalMark(f) == ' ' || decimalMark(f) == 0)) {
    // The '=' mark makes the 0 count as given, so hasDecimals-style tests and the comparison with
    // the length can use it like an entered value.
    f->decimals = 0;
    setDecimalMarks(f, '=');
  }
  if (f->fieldUse == ' ' || f->fieldUse == 0) f->fieldUse = 'O';
  if (attributesKnown && namedField(f) && f->fieldShiftChar == ' ')
    f->fieldShiftChar = hasDecimals(f) ? 'S' : 'A';

  // Column entries against each other.
  const char type = fieldType(f);
  // An unresolved reference turns off both, and with them the column checks that would otherwise
  // judge attributes not yet known.
  const bool lengthGiven = attributesKnown && givenMark(lengthMark(f));
  const bool decimalsGiven = attributesKnown && givenMark(decimalMark(f));
  bool lengthError = false, decimalsError = false;
  if (lengthGiven && ((type == 'S' && f->length > 31) || f->length > 32767)) {
    reportField(ddsmsg::kMsgLengthTooLarge, kLengthSpan, f);
    lengthError = true;
  }
  // A length of 3 with 5 decimals is refused. The message points at the decimals entry, and that
  // is the mark set to invalid below.
  if (lengthGiven && decimalsGiven && f->reference != 'R' && f->length < f->decimals) {
    reportField(ddsmsg::kMsgLengthBelowDecimals, kDecimalsSpan, f);
    decimalsError = true;
  }
  if (lengthGiven && type == 'O' && f->length < 4) {
    reportField(ddsmsg::kMsgLengthTooSmall, kLengthSpan, f);
    lengthError = true;
  }
  if (attributesKnown && decimalMark(f) == '=' && f->decimals > 31) {
    reportField(ddsmsg::kMsgDecimalsTooLarge, kDecimalsSpan, f);
    decimalsError = true;
  }
  if (decimalsGiven && namedField(f) && typeIn(type, "AOEGJ")) {
    reportField(ddsmsg::kMsgLengthNotForType, kDecimalsSpan, f);
    decimalsError = true;
  }
  if (lengthError || decimalsError) {
    markInErrorNotKept(f);
    if (decimalsError) setDecimalMarks(f, 'I');
    else setLengthMarks(f, 'I');
  }

  // Each keyword against the field.
  for (ND_Keyword* k = f->fieldKeywords; k; k = k->next) {
    // For a constant even unusable and inherited keywords are tested, while for a named field they
    // are skipped. The test further down drops them again before the parameter checks.
    if (!((usableKeyword(k) && !inherited(k)) || isConstantField(f))) continue;
    scanRun.CurKeywd = k;
    const unsigned rc = ChkPrtKwdOnFld(static_cast<tokens>(k->token), TK_INVALID);
    if (rc) {
      reportKeyword(rc, k);
      markInError(k);
      k->kwdStatus |= KS_PARM_ERROR;
      // Of the results possible here, the one for a keyword that needs a character field sets no
      // type error flag.
      if (rc == ddsmsg::kMsgDbcsMismatch || rc == ddsmsg::kMsgTypeNotAllowed || rc == ddsmsg::kMsgKeywordNeedsNoDecimals)
        k->kwdStatus |= KS_PRINTER_TYPE_ERROR;
      if (k->token == TK_PRTF_IGCALTTYP || k->token == TK_PRTF_FLTFIXDEC || k->token == TK_PRTF_BARCODE)
        k->kwdStatus |= KS_SOFT_ERROR;
    } else if (k->token == TK_PRTF_BARCODE) {
      for (ND_Parm* p = k->firstParm; p; p = p->next) {
        if (p->parmType != PAR_SPECIAL_VALUE || isInError(p)) continue;
        // Two questions for each bar code type: first whether the table allows it on this field,
        // then whether the decimals suit it. `fromFirst` remembers which one failed, because only
        // the first can be a printer type error.
        unsigned prc = ChkPrtKwdOnFld(TK_PRTF_BARCODE, static_cast<tokens>(p->parmValue.token));
        const bool fromFirst = prc != 0;
        if (!prc) prc = ChkBarcodeTypeOnFld(static_cast<tokens>(p->parmValue.token));
        if (!prc) continue;
        report(prc, p->column, p->linenum, IString(), 1);
        markInErrorNotKept(p);
        k->kwdStatus |= KS_PARM_ERROR;
        if (fromFirst && prc == ddsmsg::kMsgDbcsMismatch) k->kwdStatus |= KS_PRINTER_TYPE_ERROR;
      }
      // One refused parameter is enough to have the whole keyword ignored. This waits until the
      // loop has ended, so all the wrong parameters get their own message first.
      if (usableKeyword(k) && (k->kwdStatus & KS_PARM_ERROR)) {
        reportKeyword(ddsmsg::kMsgKeywordIgnored, k, IString("BARCODE"));
        markInErrorNotKept(k);
        k->kwdStatus &= static_cast<uint8_t>(~KS_SOFT_ERROR);
      }
    }
    // Tested again because the checks just above may have marked the keyword.
    if (!usableKeyword(k) || inherited(k)) continue;
    if (k->token == TK_PRTF_DFT) {
      if (k->firstParm && !(f->fieldName[0] == '*' && !compile)) RevalPrtDftParm(k);
    } else if (k->token == TK_PRTF_EDTCDE || k->token == TK_PRTF_EDTWRD) {
      // Checked once below, after the edit code's host check.
    } else {
      ChkCommonKwdParms(k);
    }
  }
  checkEditCode(file, f, TK_PRTF_EDTCDE);
  setDoublePrecision(f, TK_PRTF_FLTPCN);

  // Float lengths.
  if (type == 'F' && lengthGiven) {
    // From 18 up both messages appear, and from 10 to 17 without *DOUBLE only the second one.
    const bool tooLong = f->length >= 18;
    const bool notDouble = !(f->fieldMarksA & FMA_DOUBLE_FLOAT) && f->length >= 10 && f->length <= 17;
    if (tooLong) reportField(ddsmsg::kMsgLengthTooLarge, kLengthSpan, f);
    if (tooLong || notDouble) {
      reportField(ddsmsg::kMsgFloatLength, kLengthSpan, f);
      setLengthMarks(f, 'I');
      markInError(f);
    }
  }

  // Edit keywords and the default, unless refused already.
  for (ND_Keyword* k = f->fieldKeywords; k; k = k->next) {
    if (k->token != TK_PRTF_EDTWRD && k->token != TK_PRTF_EDTCDE && k->token != TK_PRTF_DFT) continue;
    // Comes before the test for earlier errors, so that an unclosed keyword gets KS_REFUSED even
    // if it is already in error. The indicator line search below depends on that flag.
    if (k->kwdStatus & KS_NO_CLOSE_PAREN) {
      markInError(k);
      k->kwdStatus |= KS_REFUSED;
      continue;
    }
    if (inherited(k) || isDropped(k) || isInError(k)) continue;
    if (k->token == TK_PRTF_DFT) continue;  // checked again above
    ChkCommonKwdParms(k);
  }

  // Indicator lines left to refused keywords only.
  for (ND_Keyword* k = f->fieldKeywords; k; k = k->next) {
    if (!(k->kwdStatus & KS_REFUSED) || k->condKind != COND_INDICATORS) continue;
    const char* line = conditionLine(k);
    // Only the keywords after this one are searched for another use of the line.
    if (line && !PrtCondLineUsed(k->next, line)) reportOrphanIndicatorLine(file, line);
  }

  // Data class, and the kinds and lengths of date and time fields.
  if (namedField(f)) {
    switch (fieldType(f)) {
      case 'F': f->fieldDataCode = 2; break;
      case 'L': f->fieldDataCode = 7; break;
      case 'S': f->fieldDataCode = 1; break;
      case 'T': f->fieldDataCode = 8; break;
      case 'Z': f->fieldDataCode = 9; break;
      default: f->fieldDataCode = 0; break;
    }
    const char t = fieldType(f);
    if (typeIn(t, "LTZ")) {
      f->fieldKind = t == 'L' ? FT_DATE : t == 'T' ? FT_TIME : FT_TIMESTAMP;
      // Replaces whatever length the columns held by the number of print positions.
      f->length = QryDispLen(f);
    }
  }
}

// Works on copies of the type and decimals marks and stores them at the end, so the tests in
// between see a consistent pair. With applyDefaults 0 nothing is filled in, and blank entries are
// marked invalid instead.
void RelChkAndSetDef(int applyDefaults) {
  ND_Field* f = scanRun.CurFldPtr;
  if (!f) return;
  char t = fieldType(f);
  char d = decimalMark(f);
  // Marks a type that is invalid or absent, as distinct from a blank one that may still get a
  // default.
  const char none = static_cast<char>(0xFF);
  if (applyDefaults) {
    // Unless both length marks are given, the length follows from the type: 8 for a time as in
    // 23:59:59, 26 for a timestamp, and the date format's length for a date.
    if (typeIn(t, "LTZ") && !(givenMark(f->lenMark[0]) && givenMark(f->lenMark[1]))) {
      f->length = t == 'T' ? 8 : t == 'Z' ? 26 : datfmtLength(f, scanRun.FilePtrDfsn);
      setLengthMarks(f, '=');
    } else {
      // An invalid entry on one side prevents a default on the other: with bad decimals a blank
      // type can't be chosen, and with a bad type blank decimals can't be filled in.
      if (d == 'I' && t == ' ') {
        t = none;
        markInErrorNotKept(f);
      } else if (t == none && d == ' ') {
        d = 'I';
        markInErrorNotKept(f);
      }
      // Length 10 with blank decimals becomes type A, and length 7 with 2 decimals becomes P. The
      // test below then gives decimals of 0 to numeric types that have none.
      if (t == ' ' && lengthMark(f) != 'I') t = d == ' ' ? 'A' : 'P';
      if (typeIn(t, "PSBF") && d == ' ') {
        f->decimals = 0;
        d = '=';
      }
    }
  }
  const bool realType = t != none && t != ' ' && t != 0;
  bool lengthInvalid = false;
  if (realType && givenMark(lengthMark(f)) && !isInError(f)) {
    // Stored early because ChkDBFldLength reads the type from the field, not from the local copy.
    // The condition above keeps out the blank and invalid types that would end in its severe
    // message.
    f->fieldShiftChar = t;
    if (!ChkDBFldLength()) {
      markInError(f);
      lengthInvalid = true;
    }
  }
  if (givenMark(d)) {
    unsigned message = 0;
    if (typeIn(t, "AHEJOG")) message = ddsmsg::kMsgLengthNotForType;
    else if (typeIn(t, "LTZ")) message = ddsmsg::kMsgLengthForDate;
    if (message) {
      reportField(message, kDecimalsSpan, f, message == ddsmsg::kMsgLengthForDate ? IString(f->fieldName) : IString());
      d = 'I';
      f->decMark[0] = ' ';
      markInError(f);
    } else if ((t == 'B' && f->decimals > 9) || (t == 'F' && f->decimals > 17) ||
               (typeIn(t, "PS") && f->decimals > 31)) {
      reportField(ddsmsg::kMsgDecimalsTooLarge, kDecimalsSpan, f);
      d = 'I';
      markInErrorNotKept(f);
    }
  }
  // `d` is 'I' by now if the decimals were refused above, so they are not reported twice. A length
  // of 5 with 7 decimals is refused here.
  if (givenMark(lengthMark(f)) && givenMark(d) && f->length < f->decimals) {
    reportField(ddsmsg::kMsgLengthBelowDecimals, kDecimalsSpan, f);
    d = 'I';
    markInError(f);
  }
  // Held back until the last comparison of length and decimals is done.
  if (lengthInvalid) f->lenMark[1] = 'I';
  f->fieldShiftChar = t;
  f->decMark[1] = d;
  // With no defaults to come, blank marks turn into invalid ones, so that later code doesn't take
  // them for entries still to be filled in.
  if (!applyDefaults) {
    if (t == ' ') f->fieldShiftChar = none;
    if (lengthMark(f) == ' ') f->lenMark[1] = 'I';
    if (f->decMark[0] == ' ') f->decMark[0] = 'I';
    if (f->decMark[1] == ' ') f->decMark[1] = 'I';
  }
}

}  // extern "C"
