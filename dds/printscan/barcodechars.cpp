// Parameter handlers of BARCODE (bar code type, height and options) and
// DFNCHR (pairs of a character code and its dot-matrix definition).
#include <cstring>
#include <initializer_list>

#include "dds/ddsverify/scannerapi.h"
#include "dds/printscan/parmreading.h"
#include "dds/printscan/prtscanner.h"

using prtscan::flagKept;
using prtscan::prtValueToken;
using prtscan::reportAt;

namespace {

constexpr par_type kKindDfnchr = 30;
constexpr par_type kKindBarHeight = 61;
constexpr par_type kKindCheckDigit = 62;
constexpr par_type kKindBarWidth = 63;
constexpr par_type kKindBarRatio = 64;

// Literal lengths of DFNCHR: X'hh' and X' with 18 digits '.
constexpr int kCodeLiteralLength = 5;
constexpr int kDefinitionLiteralLength = 21;
constexpr int kCodeDigits = 2;
constexpr int kDefinitionDigits = 18;

// A literal whose length fits neither a code nor a definition. It matches neither pairing rule of
// HandlePrtDFNCHR, so it is not reported as a missing half of a pair.
constexpr int kKindNeither = -1;
constexpr int kKindDefinition = 0;
constexpr int kKindCode = 1;

// A character found directly after a closing apostrophe: reported once.
bool reportCharAfterApostrophe() {
  // Position 0 means that no such character is pending. The line number is stored beside the
  // position because the reader may have moved on to another statement since.
  if (!scanRun.ChrFolwAposPos) return false;
  reportAt(ddsmsg::kMsgCharAfterApostrophe, scanRun.ChrFolwAposPos, 1, scanRun.LNumChrFolwAposPos);
  // Cleared so that the next parameter does not report the same character again.
  scanRun.ChrFolwAposPos = 0;
  scanRun.ErrInKwParm = 1;
  return true;
}

// The value tokens of the bar code table that the rules below name.
struct BarcodeTokens {
  // The tokens are looked up by name from the keyword's own table, so the rules below hold no
  // token numbers of their own.
  uint16_t postnet, code39, ast, noast, width, ratio;
  uint16_t groups[3][3];  // mutually exclusive options (0: none)
};

BarcodeTokens barcodeTokens(const par_table* table) {
  auto t = [table](const char* name) { return prtValueToken(table, name); };
  return BarcodeTokens{
      t("POSTNET"),
      t("CODE3OF9"),
      t("*AST"),
      t("*NOAST"),
      t("*WIDTH"),
      t("*RATIO"),
      {{t("*HRZ"), t("*VRT"), 0}, {t("*HRI"), t("*HRITOP"), t("*NOHRI")}, {t("*AST"), t("*NOAST"), 0}}};
}

// Another option of the same exclusive group is present already.
bool conflicts(const BarcodeTokens& t, const ND_Parm* chain, uint16_t token) {
  // Finds the group of the token and looks for another member of it in the stored parameters. With
  // *HRZ stored, *VRT conflicts. A token outside the groups conflicts with nothing, and a repeated
  // token is left to the duplicate check of the caller.
  for (const auto& group : t.groups) {
    bool member = false;
    // The test for zero keeps the padding of the shorter groups from counting as a member.
    for (uint16_t g : group) member = member || (g && g == token);
    if (!member) continue;
    for (uint16_t g : group)
      if (g && g != token && prtparm::valueStored(chain, g)) return true;
  }
  return false;
}

// A parameter "(*WIDTH n)" or "(*RATIO n)".
int takeParenthesized(const par_table* table, const BarcodeTokens& t, ND_Parm**& slot,
                      const prtparm::Parameter& p, bool seen[2]) {
  // The text must start with "(*". The length test comes first, so a lone parenthesis is refused
  // without looking at a second character.
  if (scanRun.LenKeywdData < 2 || scanRun.KeywdData[1] != '*') return prtparm::refuse(ddsmsg::kMsgBadDecimalChar, p);
  const std::string word = prtparm::firstWord(scanRun.KeywdData + 1);
  const par_table* value = Schpmtab(word.c_str(), table);
  if (!value || (value->token != t.width && value->token != t.ratio))
    return prtparm::refuse(ddsmsg::kMsgBadDecimalChar, p);
  const int which = value->token == t.width ? 0 : 1;
  // The array belongs to the caller and lasts for the whole list, so a second *WIDTH is found even
  // with other options in between.
  if (seen[which]) return prtparm::refuse(ddsmsg::kMsgValueTwice, p);
  seen[which] = true;
  const par_type kind = which == 0 ? kKindBarWidth : kKindBarRatio;
  if (const unsigned rc = ParValidate(kind, slot, p.position, value->token, p.type))
    return static_cast<int>(rc);
  // The slot moves on after a successful store, so the next parameter lands in the link behind
  // this one.
  slot = prtparm::next(slot);
  return 0;
}

}  // namespace

// Reads the list one parameter at a time and chooses the rule by its first character, its table
// entry and its place. Returns 0, -1 when reading failed, or another nonzero result that the
// keyword scanner turns into messages and flags.
int HandlePrtBARCODE(const keyword_table* entry, ND_Parm** slot) {
  scanRun.ParCnt = 0;
  if (!scanRun.OpenBracePresent) return prtparm::noList(entry);
  const par_table* table = entry->parms;
  const BarcodeTokens t = barcodeTokens(table);
  // Stays at the start of the chain while slot moves on; the conflict and duplicate checks search
  // from here.
  ND_Parm* const* head = slot;
  bool code39 = false;
  bool checkDigitForHeight = false;
  bool hexSeen = false;
  bool parenthesizedSeen[2] = {false, false};

  while (prtparm::listContinues(entry->maxParms)) {
    prtparm::Parameter p;
    if (prtparm::read(p)) return -1;
    if (scanRun.LenKeywdData == 0) break;
    // Places count from 1: the bar code type is first, the height second, and options follow.
    const int place = ++scanRun.ParCnt;

    if (scanRun.KeywdData[0] == '(') {
      if (const int rc = takeParenthesized(table, t, slot, p, parenthesizedSeen)) return rc;
    } else if (const par_table* value = Schpmtab(scanRun.KeywdData, table)) {
      const uint16_t token = value->token;
      // This relies on token order: in the first place a table value is accepted up to the token
      // of POSTNET and refused above it.
      if (place == 1 && token > t.postnet) return prtparm::refuse(ddsmsg::kMsgValueNotAllowed, p);
      if (place >= 3 && (token == t.width || token == t.ratio)) return prtparm::refuse(ddsmsg::kMsgValueNotAllowed, p);
      // The type must come before the options, because *AST and *NOAST are judged by this flag.
      // Without CODE3OF9, *AST is refused, while *NOAST is reported and still stored.
      if (token == t.code39) code39 = true;
      if (token == t.ast && !code39) return prtparm::refuse(ddsmsg::kMsgAsteriskWithoutCode39, p);
      if (token == t.noast && !code39) reportAt(ddsmsg::kMsgNoAsteriskWithoutCode39, p.position, 1, scanRun.LineNum);
      // The conflict check ignores the token itself, so a repeated option falls through to the
      // next line and gets the message for a value given twice.
      if (conflicts(t, *head, token)) return prtparm::refuse(ddsmsg::kMsgBarCodeOptionsConflict, p);
      if (prtparm::valueStored(*head, token)) return prtparm::refuse(ddsmsg::kMsgValueTwice, p);
      if (const unsigned rc = ParValidate(prtparm::kKindSpecialValue, slot, p.position, token, p.type))
        return static_cast<int>(rc);
      slot = prtparm::next(slot);
    } else if (place == 1) {
      return prtparm::refuse(ddsmsg::kMsgValueNotAllowed, p);
    } else if (scanRun.KeywdData[0] == 'X' && scanRun.LenKeywdData > 1 && scanRun.KeywdData[1] == '\'') {
      // The check-digit option; in the second place it stands for an
      // omitted height.
      if (hexSeen) return prtparm::refuse(ddsmsg::kMsgValueTwice, p);
      hexSeen = true;
      // The omitted height is counted as well, so the next parameter is in place 4. With three
      // parameters written the counter goes 1, 3, 4 and is set back to 3 after the loop.
      if (place == 2) {
        checkDigitForHeight = true;
        ++scanRun.ParCnt;
      }
      if (const unsigned rc = ParValidate(kKindCheckDigit, slot, p.position, TK_PRTF_BARCODE, p.type))
        return static_cast<int>(rc);
      slot = prtparm::next(slot);
    } else if (place == 2) {
      if (const unsigned rc = ParValidate(kKindBarHeight, slot, p.position, TK_PRTF_BARCODE, p.type))
        return static_cast<int>(rc);
      slot = prtparm::next(slot);
    } else if (scanRun.KeywdData[0] == '\'') {
      scanRun.ErrInKwParm = 1;
      if (scanRun.CurKeywd) flagKept(scanRun.CurKeywd);
      if (scanRun.LenKeywdData < 2 || scanRun.KeywdData[scanRun.LenKeywdData - 1] != '\'') {
        reportAt(ddsmsg::kMsgUnclosedLiteral, p.position, 1, scanRun.LineNum);
      } else if (scanRun.LenKeywdData == 2) {
        reportAt(ddsmsg::kMsgEmptyLiteral, p.position, 1, scanRun.LineNum);
        return prtparm::refuse(ddsmsg::kMsgWrongValueKind, p);
      } else {
        return prtparm::refuse(ddsmsg::kMsgValueNotAllowed, p);
      }
    } else {
      return prtparm::refuse(ddsmsg::kMsgValueNotAllowed, p);
    }
    reportCharAfterApostrophe();
  }
  if (checkDigitForHeight) --scanRun.ParCnt;
  // An empty list is not reported here; the result tells the caller that a parameter is missing.
  return scanRun.ParCnt > 0 ? 0 : static_cast<int>(ddsmsg::kMsgParameterMissing);
}

// Returns 0 or the message it has reported. The kind follows from the length alone and is set
// before the digits are checked, so a code with a bad digit still counts as a code when literals
// are paired.
unsigned ChkDfnchrHexLiteral(const char* text, int position, int* kind) {
  *kind = kKindNeither;
  const int length = static_cast<int>(std::strlen(text));
  auto fail = [&](unsigned long message) {
    reportAt(message, position, 1, scanRun.LineNum);
    return static_cast<unsigned>(message);
  };
  if (length < 2 || text[0] != 'X' || text[1] != '\'') return fail(ddsmsg::kMsgWrongValueKind);
  // For the text X' the opening apostrophe is also the last character; the length test keeps it
  // from passing as the closing one.
  if (length < 3 || text[length - 1] != '\'') return fail(ddsmsg::kMsgUnclosedLiteral);
  if (length == kCodeLiteralLength) *kind = kKindCode;
  if (length == kDefinitionLiteralLength) *kind = kKindDefinition;
  // The X and the two apostrophes are not digits: X'4A' has length 5 and 2 digits. The digit test
  // below accepts upper-case letters only.
  const int digits = length - 3;
  for (int i = 2; i < length - 1; ++i)
    if (!std::strchr("0123456789ABCDEF", text[i])) return fail(ddsmsg::kMsgBadHexLiteral);
  if (digits == 0) return fail(ddsmsg::kMsgEmptyLiteral);
  if (digits % 2) return fail(ddsmsg::kMsgBadHexLiteral);
  // Two digits make a character code, and code 00 is not allowed.
  if (digits == kCodeDigits) return std::strncmp(text + 2, "00", 2) == 0 ? fail(ddsmsg::kMsgValueNotAllowed) : 0;
  if (digits == kDefinitionDigits) return 0;
  return fail(ddsmsg::kMsgTooLong);
}

// Checks each literal and pairs it with the one before it. A mistake does not end the loop, so
// later literals are checked too; the chain is cleaned up after the loop.
int HandlePrtDFNCHR(const keyword_table* entry, ND_Parm** slot) {
  scanRun.ParCnt = 0;
  if (!scanRun.OpenBracePresent) return prtparm::noList(entry);
  scanRun.ErrInKwParm = 0;
  ND_Parm** const head = slot;

  // The literal before the current one.
  struct Previous {
    int kind = kKindDefinition;  // the list must begin with a code
    bool passed = true;
    int position = 0;
    char line[LINENUM_TEXT_SIZE] = "";
    ND_Parm* node = nullptr;
  } previous;
  bool charAfterApostrophe = false;

  // The table's maximum counts pairs, and a pair is two literals.
  while (prtparm::listContinues(2 * entry->maxParms)) {
    prtparm::Parameter p;
    if (prtparm::read(p)) return -1;
    if (scanRun.LenKeywdData == 0) {
      if (scanRun.ParCnt == 0) return prtparm::empty(p);
      break;
    }
    ++scanRun.ParCnt;
    if (scanRun.LenKeywdData == 2) {
      reportAt(ddsmsg::kMsgEmptyLiteral, p.position, 1, scanRun.LineNum);
      scanRun.ErrInKwParm = 1;
      if (scanRun.CurKeywd) flagKept(scanRun.CurKeywd);
      // The previous literal stays as it was, so pairing continues across the skipped one.
      continue;
    }
    int kind = kKindNeither;
    const bool passed = ChkDfnchrHexLiteral(scanRun.KeywdData, p.position, &kind) == 0;
    if (!passed && scanRun.CurKeywd) flagKept(scanRun.CurKeywd);

    ND_Parm* stored = nullptr;
    // Moves the slot on only when a node was really stored. Otherwise stored stays null and the
    // list is marked in error.
    auto store = [&] {
      if (ParValidate(kKindDfnchr, slot, p.position, TK_PRTF_DFNCHR, p.type) == 0 && *slot) {
        stored = *slot;
        slot = &stored->next;
      } else {
        scanRun.ErrInKwParm = 1;
      }
    };
    // Two definitions in a row. The initial state counts as a definition, so a list that starts
    // with one comes here too. Nothing is stored.
    if (previous.kind == kKindDefinition && kind == kKindDefinition) {
      if (passed)
        reportAt(ddsmsg::kMsgDefinitionWithoutCode, p.position, 1, scanRun.LineNum);
      else
        reportAt(ddsmsg::kMsgDefinitionWithoutCode, previous.position, 1, previous.line);
      scanRun.ErrInKwParm = 1;
    } else if (previous.kind == kKindCode && kind == kKindCode) {
      reportAt(ddsmsg::kMsgCodeWithoutDefinition, previous.position, 1, previous.line);
      scanRun.ErrInKwParm = 1;
      // The earlier code has no definition, so its node is marked for removal below. The current
      // code may begin a new pair and is stored if it is valid.
      if (previous.node) previous.node->nodeFlags |= ND_IN_ERROR;
      if (passed) store();
    } else if (passed && previous.passed) {
      store();
    } else {
      scanRun.ErrInKwParm = 1;
    }
    previous.kind = kind;
    previous.passed = passed;
    previous.position = p.position;
    // The text is copied because the list may go on to another statement, which changes the
    // current line number before a missing definition is reported.
    std::memcpy(previous.line, scanRun.LineNum, sizeof previous.line);
    previous.node = stored;
    if (reportCharAfterApostrophe()) charAfterApostrophe = true;
  }

  // The last literal was a code with nothing behind it. This is not reported when a character
  // after an apostrophe already was.
  if (previous.kind == kKindCode && scanRun.ParCnt > 0 && !charAfterApostrophe) {
    reportAt(ddsmsg::kMsgCodeWithoutDefinition, previous.position, 1, previous.line);
    scanRun.ErrInKwParm = 1;
    if (previous.node) prtscan::flagHard(previous.node);
  }
  if (!scanRun.ErrInKwParm) return 0;

  // Only complete pairs stay: a code followed by its definition.
  bool completePair = false;
  // Both halves must be free of errors and adjacent. This is decided before the removal below,
  // which could make nodes neighbours that were not written as a pair.
  for (ND_Parm* p = *head; p && p->next; p = p->next)
    if (!(p->nodeFlags & ND_IN_ERROR) && p->parmTextLength == kCodeLiteralLength &&
        !(p->next->nodeFlags & ND_IN_ERROR) && p->next->parmTextLength > kCodeLiteralLength)
      completePair = true;
  // Works on the link, not the node, so the first node is removed like any other. After a removal
  // the link already holds the next node and must not move on.
  for (ND_Parm** link = head; *link;) {
    ND_Parm* p = *link;
    if (p->nodeFlags & ND_IN_ERROR) {
      *link = p->next;
      nd_free(p);
    } else {
      link = &p->next;
    }
  }
  if (!completePair && scanRun.CurKeywd) prtscan::flagHard(scanRun.CurKeywd);
  // Tells the caller that the messages are out and that the keyword just needs its error flag.
  return -2;
}
