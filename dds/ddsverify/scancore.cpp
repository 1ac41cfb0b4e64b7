// The statement scanner core: keyword names, parameter lists, continuation
// lines, statement size, keyword finishing and the compiler's node memory.
#include "dds/ddsverify/scancore.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "dds/ddsverify/checkreport.h"
#include "dds/ddsverify/ddsmessages.h"
#include "dds/ddsverify/ddsverify.h"
#include "dds/ddsverify/diagnostics.h"
#include "dds/ddsverify/keywordindex.h"
#include "dds/ddsverify/namecheck.h"
#include "dds/ddsverify/plaintext.h"
#include "dds/ddsverify/sourcereader.h"
#include "forms/formworkspace/formworkspace.h"

namespace {

// Takes the current line's characters from SrIdx up to `end` into the
// parameter text at once, when the statement and the parameter text stay
// within their limits; false (nothing taken) otherwise.
[[gnu::always_inline]] inline bool takeRunOfLine(int end) {
  const int n = end - scanRun.SrIdx;
  if (n <= 0 || scanRun.ChrInStatementCnt + n > MAX_STATEMENT_CHARS || scanRun.LenKeywdData + n > KEYWD_DATA_SIZE - 1)
    return false;
  std::memcpy(scanRun.KeywdData + scanRun.LenKeywdData, scanRun.TmpSrcRec + scanRun.SrIdx, static_cast<size_t>(n));
  scanRun.LenKeywdData += n;
  scanRun.KeywdData[scanRun.LenKeywdData] = 0;
  scanRun.ChrInStatementCnt += n;
  scanRun.SrIdx = end;
  return true;
}

// Whether the line after the current one continues its statement implicitly
// (columns 7 to 44 blank, something in the keyword area). The next line is
// read ahead and given back; the answer holds as long as the reader stands
// on the same line, so every parameter of a line asks the reader once.
struct NextLineAnswer {
  const ddsSourceInfo* source = nullptr;
  unsigned line = 0;
  int linesRead = -1;
  bool continues = false;
};

// Private state of the core in a run: one object, made anew for each run.
struct ScannerCore {
  int16_t KwAreaEnd = KW_AREA_END;  // where the keyword area of the current line ends
  int LiteralAsKeyword = 0;         // a literal stands where a keyword name was expected
  int KeepContBlanks = 0;           // a '-' continuation keeps the blanks of column 45 on
  int ImpContActive = 0;            // ChkImpCont wrote an implied '+'
  int ReaderDepth = 0;              // > 0 while a parameter reader runs
  int ValuesRead = 0;               // parameters read since the keyword's '(' (refused ones too)
  NextLineAnswer NextLine;
};
ScannerCore core;

// Checks of other parts that reject a keyword; its parameters are skipped.
bool isRejection(int result) { return result == ddsmsg::kMsgWrongLevel || result == ddsmsg::kMsgKeywordTwice ||
                                        result == ddsmsg::kMsgCommandKeyUsed || result == ddsmsg::kMsgAlsoAtFileLevel; }

const char* currentLineNumber() { return scanRun.SrcPtr ? scanRun.SrcPtr->lineNumber : ""; }

// The current line's number into a scanner buffer ("" before the first line).
inline void takeLineNumber(char (&target)[LINENUM_TEXT_SIZE]) {
  if (scanRun.SrcPtr)
    ddstext::copyLineNumberText(target, scanRun.SrcPtr->lineNumber);
  else
    target[0] = 0;
}

using ddstext::copyLineNumber;

// The length of the current line (TmpSrcRec), measured once: the reader
// refills the same buffer for every line and forgets the length when it
// does, so the text alone is the key. Writes that lengthen the line forget it.
void forgetLineLength() { scanRun.LineLengthText = nullptr; }

int measureLength(const char* text) {
  if (!text) return 0;
  if (text != scanRun.TmpSrcRec) return static_cast<int>(std::strlen(text));
  scanRun.LineLengthText = text;
  scanRun.LineLengthValue = static_cast<int>(std::strlen(text));
  return scanRun.LineLengthValue;
}

[[gnu::always_inline]] inline int textLength(const char* text) {
  if (text && text == scanRun.LineLengthText) return scanRun.LineLengthValue;
  return measureLength(text);
}

// The character at index i of a line; past its end a blank.
char charOf(const char* text, int i) {
  if (!text || i < 0 || i >= textLength(text)) return ' ';
  return text[i];
}

// areaChar for a line whose length is not measured yet.
[[gnu::noinline]] char areaCharMeasuring(int i) {
  return i < measureLength(scanRun.TmpSrcRec) ? scanRun.TmpSrcRec[i] : ' ';
}

// The character at index i of the keyword area of the current line. The
// measured line is looked at without a call, so the test that nearly every
// character of the scanners goes through needs no registers saved.
[[gnu::always_inline]] inline char areaChar(int i) {
  if (i >= core.KwAreaEnd || i < 0) return ' ';
  const char* text = scanRun.TmpSrcRec;
  if (!text) return ' ';
  if (text == scanRun.LineLengthText) return i < scanRun.LineLengthValue ? text[i] : ' ';
  return areaCharMeasuring(i);
}

// Whether the reader stands on a character of the keyword area of its
// line: most readers start on the character they want, and skipping blanks
// then has nothing to skip or count. Any reader state is asked safely (no
// line measures 0 long), so the callers here test it before the call.
[[gnu::always_inline]] inline bool onAreaCharacter() {
  const int i = scanRun.SrIdx;
  return i >= 0 && i < core.KwAreaEnd && i < textLength(scanRun.TmpSrcRec) && scanRun.TmpSrcRec[i] != ' ';
}

// SkipBlankSpace without its call where the reader stands on a character.
[[gnu::always_inline]] inline int skipBlanks(int count) { return onAreaCharacter() ? 0 : SkipBlankSpace(count); }

// Counts one character of the statement and notes where it first grew
// past its limit.
[[gnu::noinline, gnu::cold]] void noteFirstCharOverLimit() {
  takeLineNumber(scanRun.LineNumLastChrInStatement);
  scanRun.PosLastChrInStatment = scanRun.SrIdx;
}

inline void noteStatementChar() {
  ++scanRun.ChrInStatementCnt;
  if (scanRun.ChrInStatementCnt == MAX_STATEMENT_CHARS + 1) [[unlikely]]
    noteFirstCharOverLimit();
}

bool blankRange(const char* text, int from, int to) {
  // Past the end of the line every position is blank.
  const int end = std::min(to, textLength(text));
  const int i = std::max(from, 0);
  return end <= i || ddstext::allBlank(text + i, static_cast<size_t>(end - i));
}

// A continuation line: columns 7 to 44 blank.
bool isContinuationLine(const char* text) { return blankRange(text, 6, KW_AREA_START); }

// A '+' or '-' at i continues the statement: it is the last position of the
// keyword area or only blanks follow it there.
bool atContinuationPosition(int i) {
  return i == core.KwAreaEnd - 1 || blankRange(scanRun.TmpSrcRec, i + 1, core.KwAreaEnd);
}

bool isContinuationChar(int i) {
  const char c = areaChar(i);
  return (c == '+' || c == '-') && i < core.KwAreaEnd && atContinuationPosition(i);
}

// The last non-blank character of the keyword area of the current line.
char lastAreaChar() {
  for (int i = core.KwAreaEnd - 1; i >= KW_AREA_START; --i)
    if (charOf(scanRun.TmpSrcRec, i) != ' ') return charOf(scanRun.TmpSrcRec, i);
  return ' ';
}

// Inside a literal (or quoted name) a ')' ends the parameter when no further
// closing mark follows on the line and the line does not continue.
bool closingParenEnds(int i, char mark) {
  for (int j = i + 1; j < core.KwAreaEnd; ++j)
    if (charOf(scanRun.TmpSrcRec, j) == mark) return false;
  const char last = lastAreaChar();
  return last != '-' && last != '+';
}

// Out of line, so that the allocation every node goes through needs no frame
// for the message's texts.
[[gnu::noinline, gnu::cold]] void reportNodeMemoryFull() {
  if (ddsDiags) ddsDiags->severeError(ddsmsg::kMsgSevereErrorEnded);
}

void reportAtColumn(unsigned long number, int position, const char* line, const IString& insert1 = IString()) {
  ddscheck::report(number, position, line, insert1, 1);
}

void reportOnKeyword(unsigned long number, ND_Keyword* k, const IString& insert1 = IString()) {
  reportAtColumn(number, k->column, k->linenum, insert1);
  k->kwdStatus &= static_cast<uint8_t>(~KS_SOFT_ERROR);
}

// A line that does not continue the statement goes back to the reader, so
// that the scanner reads it as the next statement.
void giveLineBack() {
  if (ddsSource) ddsSource->requeueSourceLine();
}

void endStatement() {
  scanRun.EndOfStatement = 1;
  scanRun.SrIdx = core.KwAreaEnd;
}

// Skips what is left of a statement that was cut off.
void skipRestOfStatement() {
  while (NextSourceStatement()) {
    if (!isContinuationLine(scanRun.TmpSrcRec)) {
      giveLineBack();
      break;
    }
  }
  scanRun.SrIdx = core.KwAreaEnd;
}

// A statement past its limit: reported and skipped (-1) when a character
// stands at SrIdx.
[[gnu::noinline, gnu::cold]] int statementOverLimit() {
  if (scanRun.SrIdx < core.KwAreaEnd && areaChar(scanRun.SrIdx) != ' ') {
    reportAtColumn(ddsmsg::kMsgStatementTooLong, scanRun.PosLastChrInStatment, scanRun.LineNumLastChrInStatement);
    scanRun.EndOfStatement = 1;
    scanRun.ChrInStatementCnt = 0;
    scanRun.SrIdx = core.KwAreaEnd;
    skipRestOfStatement();
    return -1;
  }
  return 0;
}

// Counts the character at SrIdx; a statement that grows past its limit is
// reported and skipped (-1).
[[gnu::always_inline]] inline int statementSize() {
  noteStatementChar();
  if (scanRun.ChrInStatementCnt > MAX_STATEMENT_CHARS) [[unlikely]]
    return statementOverLimit();
  return 0;
}

[[gnu::always_inline]] inline bool appendKeywdData(char c) {
  if (scanRun.LenKeywdData >= KEYWD_DATA_SIZE - 1) return false;
  scanRun.KeywdData[scanRun.LenKeywdData++] = c;
  scanRun.KeywdData[scanRun.LenKeywdData] = 0;
  return true;
}

bool isNestingKeyword() {
  if (!scanRun.CurKeywd) return false;
  switch (scanRun.CurKeywd->token) {
    case TK_CHCAVAIL: case TK_CHCSLT: case TK_CHCUNAVAIL: case TK_ENTFLDATR: case TK_MAPVAL:
    case TK_MLTCHCFLD: case TK_MNUBARSEP: case TK_PSHBTNFLD: case TK_SNGCHCFLD: case TK_WDWBORDER:
    case TK_WDWTITLE: case TK_UNKNOWN: case TK_PRTF_BARCODE: case TK_PRTF_FONT:
    // Printer keywords kept as written, whose optional values come in groups
    // such as (*COLOR RED) or (*POINTSIZE 10).
    case TK_PRTF_BOX: case TK_PRTF_CDEFNT: case TK_PRTF_FNTCHRSET: case TK_PRTF_GDF:
    case TK_PRTF_IGCCDEFNT: case TK_PRTF_LINE: case TK_PRTF_OVERLAY: case TK_PRTF_PAGSEG:
    case TK_PRTF_POSITION: case TK_PRTF_UNKNOWN:
      return true;
    default:
      return false;
  }
}

// Keywords whose missing ')' keeps them (in error) with message 7616.
bool keepsOnMissingParen(unsigned token) {
  switch (token) {
    case TK_ALIAS: case TK_PRTF_ALIAS: case TK_PF_ALIAS: case TK_LF_ALIAS:
    case TK_REF: case TK_PRTF_REF: case TK_PF_REF:
    case TK_REFFLD: case TK_PRTF_REFFLD: case TK_PF_REFFLD:
    case TK_FLTPCN: case TK_PRTF_FLTPCN: case TK_PF_FLTPCN: case TK_LF_FLTPCN:
    case TK_LF_PFILE: case TK_LF_JFILE: case TK_LF_JFLD: case TK_LF_JOIN: case TK_LF_JDUPSEQ:
    case TK_LF_SST: case TK_LF_TRNTBL:
      return true;
    default:
      return false;
  }
}

bool isReffld(unsigned token) { return token == TK_REFFLD || token == TK_PRTF_REFFLD || token == TK_PF_REFFLD; }

// State of one parameter being read.
struct ParmReading {
  int* position;
  ParmType type = NAME_PAR;
  bool started = false;       // the parameter's first character was seen
  bool literalOpen = false;
  bool literalAtStart = false;
  bool closedOverSize = false;
  bool decimalMark = false;
  char sign = 0;
  int depth = 0;
  // double-byte reading
  bool dbcs = false;
  int shiftDepth = 0;         // shift-outs open inside the literal
  bool dbcsSecondByte = false;
  bool sbcsInLiteral = false;
};

// Classifies the first character of a parameter.
void startParameter(ParmReading& r, char c) {
  *r.position = scanRun.SrIdx;
  takeLineNumber(scanRun.LineNum);
  r.started = true;
  r.sign = 0;
  r.decimalMark = false;
  if (c == '\'') {
    r.type = CHAR_PAR;
  } else if (c == '+' || c == '-') {
    r.type = NUM_PAR;
    r.sign = c;
  } else if (c == ',' || c == '.') {
    r.type = NUM_PAR;
    r.decimalMark = true;
  } else if (c >= '0' && c <= '9') {
    r.type = NUM_PAR;
  } else {
    r.type = NAME_PAR;
  }
}

void classifyLater(ParmReading& r, char c) {
  if (r.type != NUM_PAR) return;
  if (c == ',' || c == '.') {
    if (r.decimalMark)
      r.type = NAME_PAR;
    else
      r.decimalMark = true;
  } else if (c == '+' || c == '-') {
    // A sign anywhere but in front makes a malformed number.
    r.type = BAD_NUM_PAR;
  } else if (c < '0' || c > '9') {
    r.type = NAME_PAR;
  }
}

// A failure inside the reader after something was read.
int readerFailure(ParmReading& r, int rc) {
  if (r.started) {
    scanRun.ParmPos = *r.position;
    scanRun.ParType = r.type;
    ++scanRun.ParCnt;
  }
  return rc;
}

// Counts and stores one character of the parameter.
// The parameter cut off by a statement past its limit.
[[gnu::noinline, gnu::cold]] int parameterCutOff(const ParmReading& r, int rc) {
  scanRun.ParmPos = *r.position;
  scanRun.ParType = r.type;
  ++scanRun.ParCnt;
  if (r.literalOpen || r.closedOverSize) reportAtColumn(ddsmsg::kMsgUnclosedLiteral, *r.position, scanRun.LineNum);
  return rc;
}

[[gnu::always_inline]] inline int storeChar(ParmReading& r, char c) {
  if (const int rc = statementSize()) [[unlikely]]
    return parameterCutOff(r, rc);
  appendKeywdData(c);
  ++scanRun.SrIdx;
  return 0;
}

// Counts, follows across continuations and drops what stands directly
// behind a closing apostrophe (the parameter checks report it).
int dropAfterApostrophe() {
  scanRun.ChrFolwAposPos = scanRun.SrIdx;
  takeLineNumber(scanRun.LNumChrFolwAposPos);
  while (scanRun.SrcPtr && scanRun.SrIdx < core.KwAreaEnd) {
    const char c = areaChar(scanRun.SrIdx);
    if (c == ' ' || c == ')') break;
    if (isContinuationChar(scanRun.SrIdx)) {
      if (const int rc = CheckConChar(0)) return rc;
      continue;
    }
    if (const int rc = statementSize()) return rc;
    ++scanRun.SrIdx;
  }
  return 0;
}

void finishParameter(ParmReading& r, bool failed) {
  if (r.literalOpen) {
    // An unclosed literal read without error is refused by the parameter
    // check, which reports it; the reader reports it only after an error.
    if (failed)
      reportAtColumn(ddsmsg::kMsgUnclosedLiteral, *r.position, scanRun.LineNum);
    else if (scanRun.LenKeywdData >= 2 && scanRun.KeywdData[scanRun.LenKeywdData - 1] == '\'')
      appendKeywdData(' ');
  }
  scanRun.KeywdData[scanRun.LenKeywdData] = 0;
  if (r.type == NUM_PAR) {
    if (r.decimalMark)
      r.type = scanRun.LenKeywdData == 1 ? NAME_PAR
               : r.sign == '+'           ? POS_DEC_PAR
               : r.sign == '-'           ? NEG_DEC_PAR
                                         : DEC_PAR;
    else if (scanRun.LenKeywdData > 1)
      r.type = r.sign == '+' ? POS_NUM_PAR : r.sign == '-' ? NEG_NUM_PAR : NUM_PAR;
  }
}

// Literal bookkeeping of the double-byte reader for one character.
void trackDbcs(ParmReading& r, char c) {
  if (!r.dbcs || !r.literalOpen) return;
  if (c == DDS_SHIFT_OUT) {
    ++r.shiftDepth;
    r.dbcsSecondByte = false;
    if (r.type == CHAR_PAR) r.type = r.sbcsInLiteral ? MIXED_PAR : DBCS_PAR;
    return;
  }
  if (c == DDS_SHIFT_IN) {
    if (r.shiftDepth > 0) --r.shiftDepth;
    r.dbcsSecondByte = false;
    return;
  }
  if (r.shiftDepth > 0) {
    r.dbcsSecondByte = !r.dbcsSecondByte;
    return;
  }
  if (c != '\'') {
    r.sbcsInLiteral = true;
    if (r.type == DBCS_PAR) r.type = MIXED_PAR;
  }
}

// Inside double-byte data every byte is data, never a delimiter.
bool inDbcsData(const ParmReading& r) { return r.dbcs && r.literalOpen && r.shiftDepth > 0; }

// A single-byte literal that opens the parameter and closes on the same line
// (no doubled apostrophe, continuation mark or closing parenthesis inside,
// a blank, ')' or the end of the area behind it), as most constants and
// values are: taken in one step, as the character loop would take it, while
// the statement and the parameter text stay within their limits. False,
// with nothing taken, for any other text.
bool takeWholeLiteral(int* position, ParmType* type) {
  const char* text = scanRun.TmpSrcRec;
  const int from = scanRun.SrIdx;
  if (!text || from < 0) return false;
  const int end = std::min(static_cast<int>(core.KwAreaEnd), textLength(text));
  if (from + 1 >= end || text[from] != '\'') return false;
  const int close = ddstext::firstOfLiteralRunEnd(text, from + 1, end);
  if (close >= end || text[close] != '\'') return false;
  const int after = close + 1;
  if (after < core.KwAreaEnd && areaChar(after) != ' ' && areaChar(after) != ')') return false;
  const int n = after - from;
  if (scanRun.ChrInStatementCnt + n > MAX_STATEMENT_CHARS || scanRun.LenKeywdData + n > KEYWD_DATA_SIZE - 1)
    return false;
  *position = from;
  takeLineNumber(scanRun.LineNum);
  takeRunOfLine(after);
  *type = CHAR_PAR;
  return true;
}

int readParameter(int* position, ParmType* type, bool dbcs) {
  scanRun.ChrFolwAposPos = 0;
  scanRun.LenKeywdData = 0;
  scanRun.KeywdData[0] = 0;
  scanRun.PlusForced = 0;
  ParmReading r;
  r.position = position;
  r.dbcs = dbcs;
  *type = NAME_PAR;
  if (const int rc = skipBlanks(1)) return rc;
  if (!scanRun.SrcPtr) return 0;
  scanRun.TmpSrcRec = scanRun.SrcPtr->text;
  if (areaChar(scanRun.SrIdx) == ')' || scanRun.SrIdx >= core.KwAreaEnd) return 0;
  if (areaChar(scanRun.SrIdx) == '"') return GetNames(position, type);
  if (!dbcs && takeWholeLiteral(position, type)) return 0;

  const bool nesting = isNestingKeyword();
  int rc = 0;
  while (scanRun.SrcPtr && scanRun.SrIdx < core.KwAreaEnd) {
    // Inside a single-byte literal a run of ordinary characters (no
    // apostrophe, continuation mark or closing parenthesis) is taken at once,
    // as the character loop below would take it, while the statement and the
    // parameter text stay within their limits.
    if (r.literalOpen && !r.dbcs && scanRun.SrIdx >= 0 && scanRun.TmpSrcRec) {
      const int end = std::min(static_cast<int>(core.KwAreaEnd), textLength(scanRun.TmpSrcRec));
      int j = ddstext::firstOfLiteralRunEnd(scanRun.TmpSrcRec, scanRun.SrIdx, end);
      if (takeRunOfLine(j)) continue;
    }
    // Outside literals and nested lists a run of ordinary characters (no
    // blank, parenthesis, apostrophe or sign) is taken at once, classified
    // as the character loop below would classify it one by one.
    if (!r.literalOpen && !nesting && r.depth == 0 && scanRun.SrIdx >= 0 && scanRun.TmpSrcRec) {
      const int end = std::min(static_cast<int>(core.KwAreaEnd), textLength(scanRun.TmpSrcRec));
      int j = scanRun.SrIdx;
      while (j < end) {
        const char d = scanRun.TmpSrcRec[j];
        if (d == ' ' || d == ')' || d == '\'' || d == '+' || d == '-') break;
        ++j;
      }
      const int n = j - scanRun.SrIdx;
      if (n > 0 && scanRun.ChrInStatementCnt + n <= MAX_STATEMENT_CHARS &&
          scanRun.LenKeywdData + n <= KEYWD_DATA_SIZE - 1) {
        int from = scanRun.SrIdx;
        if (!r.started) startParameter(r, scanRun.TmpSrcRec[from++]);
        for (; from < j && r.type == NUM_PAR; ++from) classifyLater(r, scanRun.TmpSrcRec[from]);
        takeRunOfLine(j);
        continue;
      }
    }
    char c = areaChar(scanRun.SrIdx);
    const bool data = inDbcsData(r);

    if (!data && !r.literalOpen) {
      if (r.depth == 0 && (c == ' ' || c == ')')) break;
      if (nesting && r.depth > 0 && c == ' ' && !scanRun.PlusForced) {
        while (scanRun.SrIdx + 2 < core.KwAreaEnd && areaChar(scanRun.SrIdx + 1) == ' ' &&
               areaChar(scanRun.SrIdx + 2) == ' ')
          ++scanRun.SrIdx;
      }
      // A nested list left open at the end of the line continues on the
      // next one: a '+' is written into the last position.
      if (nesting && r.depth > 0 && !scanRun.PlusForced && scanRun.SrIdx == core.KwAreaEnd - 2 &&
          charOf(scanRun.TmpSrcRec, core.KwAreaEnd - 1) == ' ' && areaChar(scanRun.SrIdx) != ')') {
        if (textLength(scanRun.TmpSrcRec) > core.KwAreaEnd - 1) scanRun.TmpSrcRec[core.KwAreaEnd - 1] = '+';
        scanRun.PlusForced = 1;
      }
    }

    if (!data && (c == '+' || c == '-') && isContinuationChar(scanRun.SrIdx)) {
      if (scanRun.SrIdx > 0 && charOf(scanRun.TmpSrcRec, scanRun.SrIdx - 1) != ' ') core.KeepContBlanks = 1;
      const bool forced = scanRun.PlusForced && scanRun.SrIdx == core.KwAreaEnd - 1;
      if ((rc = CheckConChar(r.literalOpen ? 1 : 0))) return readerFailure(r, rc);
      if (!scanRun.SrcPtr) break;
      if (r.dbcs && r.literalOpen && charOf(scanRun.TmpSrcRec, scanRun.SrIdx) == DDS_SHIFT_OUT &&
          scanRun.LenKeywdData > 0 && scanRun.KeywdData[scanRun.LenKeywdData - 1] == DDS_SHIFT_IN) {
        // Double-byte data joins across the lines: the shift-in dropped
        // closed it, the shift-out dropped opens it again.
        scanRun.KeywdData[--scanRun.LenKeywdData] = 0;
        ++scanRun.SrIdx;
        ++r.shiftDepth;
        r.dbcsSecondByte = false;
        continue;
      }
      if (forced) {
        r.started = false;  // classified afresh after the forced '+'
        continue;
      }
      if (r.literalOpen) {
        if (areaChar(scanRun.SrIdx) == ')' && closingParenEnds(scanRun.SrIdx, '\'')) break;
      } else if (r.depth == 0 && (areaChar(scanRun.SrIdx) == ' ' || areaChar(scanRun.SrIdx) == ')' ||
                                  scanRun.SrIdx >= core.KwAreaEnd)) {
        break;
      }
      continue;
    }

    if (!data && c == '\'') {
      if (!r.literalOpen) {
        const bool hexStart =
            r.started && r.type == NAME_PAR && scanRun.LenKeywdData == 1 && scanRun.KeywdData[0] == 'X';
        const bool graphicStart =
            dbcs && r.started && r.type == NAME_PAR && scanRun.LenKeywdData == 1 && scanRun.KeywdData[0] == 'G';
        if (!r.started || r.depth == 1) {
          if (!r.started) startParameter(r, c);
          r.literalOpen = true;
          r.literalAtStart = scanRun.LenKeywdData == 0;
          if ((rc = storeChar(r, c))) return rc;
          continue;
        }
        if (hexStart || graphicStart) {
          r.literalOpen = true;
          r.type = hexStart ? HEX_PAR : GRAPHIC_PAR;
          if ((rc = storeChar(r, c))) return rc;
          continue;
        }
        if (r.depth == 0) reportAtColumn(ddsmsg::kMsgApostropheInWord, scanRun.SrIdx, currentLineNumber());
        // read as an ordinary character below
      } else {
        if (scanRun.SrIdx == core.KwAreaEnd - 1) {
          if ((rc = storeChar(r, c))) return rc;
          r.literalOpen = false;
          break;
        }
        if (areaChar(scanRun.SrIdx + 1) == '\'') {
          // A doubled apostrophe: one is kept in a literal that opened the parameter.
          if ((rc = storeChar(r, c))) return rc;
          if (r.literalAtStart) {
            if ((rc = statementSize())) return parameterCutOff(r, rc);
            ++scanRun.SrIdx;
          } else if ((rc = storeChar(r, c))) {
            return rc;
          }
          continue;
        }
        r.literalOpen = false;
        if ((rc = storeChar(r, c))) return rc;
        r.closedOverSize = scanRun.ChrInStatementCnt > MAX_STATEMENT_CHARS;
        if (scanRun.SrIdx >= core.KwAreaEnd) break;
        const char next = areaChar(scanRun.SrIdx);
        if (r.depth == 0 && (next == ' ' || next == ')')) break;
        if (isContinuationChar(scanRun.SrIdx)) {
          if ((rc = CheckConChar(1))) return readerFailure(r, rc);
          if (!scanRun.SrcPtr) break;
          if (areaChar(scanRun.SrIdx) == '\'') {
            // 'AB' + and 'CD' on the next line read as one literal 'ABCD'.
            --scanRun.LenKeywdData;
            scanRun.KeywdData[scanRun.LenKeywdData] = 0;
            r.literalOpen = true;
            ++scanRun.SrIdx;
            continue;
          }
          if (r.depth == 0 &&
              (areaChar(scanRun.SrIdx) == ' ' || areaChar(scanRun.SrIdx) == ')' || scanRun.SrIdx >= core.KwAreaEnd))
            break;
          continue;
        }
        if (r.depth == 0) {
          if ((rc = dropAfterApostrophe())) return readerFailure(r, rc);
          break;
        }
        continue;
      }
    }

    if (!data && r.literalOpen && c == ')' && closingParenEnds(scanRun.SrIdx, '\'')) break;

    if (!data && !r.literalOpen && nesting) {
      if (c == '(' && (!r.started || r.depth > 0)) ++r.depth;
      else if (c == ')' && r.depth > 0) --r.depth;
    }

    if (!r.started)
      startParameter(r, c);
    else if (!r.literalOpen)
      classifyLater(r, c);
    trackDbcs(r, c);
    if ((rc = storeChar(r, c))) return rc;
  }
  finishParameter(r, false);
  *type = r.type;
  return 0;
}

}  // namespace

extern "C" {

int SourceTextLength(const char* text) { return textLength(text); }

int NextSourceStatement(void) {
  src_rec_info* record = ddsSource ? ddsSource->getSourceLine(&scanRun.CurCmtChain) : nullptr;
  scanRun.SrcPtr = record;
  scanRun.TmpSrcRec = record ? record->text : nullptr;
  return record != nullptr;
}

void TakeComments(ND_Comment** slot) {
  if (slot) *slot = scanRun.CurCmt;
  scanRun.CurCmt = nullptr;
  scanRun.CurCmtChain = &scanRun.CurCmt;
}

int ReadFirstStatement(ND_File* file) {
  core.NextLine = NextLineAnswer();
  scanRun.CurCmtChain = &scanRun.CurCmt;
  NextSourceStatement();
  file->fileComments = scanRun.CurCmt;
  ExtFileLvlCmt(&file->fileComments);
  return scanRun.SrcPtr != nullptr;
}

const keyword_table* Schkytab(const char* name, const keyword_table* table, int count) {
  if (!name || !table) return nullptr;
  if (const keyword_table* entry = ddskeywords::findInTable(name, table, count)) return entry;
  if (name[0] >= 'A' && name[0] <= 'Z') {
    std::strncpy(UnknownKwName, name, sizeof UnknownKwName - 1);
    UnknownKwName[sizeof UnknownKwName - 1] = 0;
    return &UnknownKwEntry;
  }
  return nullptr;
}

int SkipBlankSpace(int count) {
  if (!scanRun.SrcPtr) return 0;
  if (onAreaCharacter()) return 0;
  // The line does not change while its blanks are skipped (a statement
  // that grows too long returns at once), so its length is taken once.
  const int length = textLength(scanRun.TmpSrcRec);
  // Positions before the line and past its text count as blank.
  int end = scanRun.SrIdx;
  if (end < core.KwAreaEnd) {
    if (end < 0) end = std::min(0, static_cast<int>(core.KwAreaEnd));
    const int limit = std::min(static_cast<int>(core.KwAreaEnd), length);
    if (end < limit) end = ddstext::firstNonBlank(scanRun.TmpSrcRec, end, limit);
    if (end >= length && end < core.KwAreaEnd) end = core.KwAreaEnd;
  }
  // A blank counts toward the size but never ends the statement; the run is
  // counted at once unless it takes the statement past its limit, where the
  // position of the first character over it is noted.
  if (count && scanRun.ChrInStatementCnt + (end - scanRun.SrIdx) > MAX_STATEMENT_CHARS) {
    for (; scanRun.SrIdx < end; ++scanRun.SrIdx) noteStatementChar();
  } else if (count) {
    scanRun.ChrInStatementCnt += end - scanRun.SrIdx;
  }
  scanRun.SrIdx = end;
  return 0;
}

int CheckStatementSize(void) { return statementSize(); }

int CheckConChar(int keepBlanks) {
  char rememberedLine[LINENUM_TEXT_SIZE] = "";
  int rememberedPos = 0;
  bool firstOfChain = true;
  while (scanRun.SrcPtr && scanRun.SrIdx < core.KwAreaEnd && isContinuationChar(scanRun.SrIdx)) {
    const bool minus = areaChar(scanRun.SrIdx) == '-';
    if (firstOfChain) {
      takeLineNumber(rememberedLine);
      rememberedPos = scanRun.SrIdx;
      firstOfChain = false;
    }
    for (;;) {
      if (!NextSourceStatement()) {
        reportAtColumn(ddsmsg::kMsgSourceEndsAfterContinuation, rememberedPos, rememberedLine);
        scanRun.EndOfStatement = 1;
        core.KwAreaEnd = KW_AREA_END;
        scanRun.SrIdx = core.KwAreaEnd;
        core.KeepContBlanks = 0;
        return -1;
      }
      if (!isContinuationLine(scanRun.TmpSrcRec)) {
        if (!scanRun.PlusForced) reportAtColumn(ddsmsg::kMsgContinuedLineNotBlank, scanRun.SrIdx, rememberedLine);
        giveLineBack();
        core.KwAreaEnd = KW_AREA_END;
        endStatement();
        core.KeepContBlanks = 0;
        return -1;
      }
      scanRun.SrIdx = KW_AREA_START;
      // Implied continuations exist only while a parameter list is read.
      core.KwAreaEnd = core.ReaderDepth > 0 ? ChkImpCont(scanRun.TmpSrcRec + KW_AREA_START, KW_AREA_END, scanRun.SrcPtr)
                                  : static_cast<int16_t>(KW_AREA_END);
      if (!blankRange(scanRun.TmpSrcRec, KW_AREA_START, KW_AREA_END)) break;
    }
    if (minus) {
      if (!keepBlanks && !(core.KeepContBlanks && areaChar(KW_AREA_START) == ' ')) {
        if (const int rc = skipBlanks(1)) {
          core.KeepContBlanks = 0;
          return rc;
        }
      }
    } else {
      skipBlanks(0);
    }
    core.KeepContBlanks = 0;
  }
  return 0;
}

}  // extern "C"

namespace {

// Asks the reader once a line (see NextLineAnswer).
// Whether the answer for the reader's current line is known already.
bool nextLineAnswered() {
  return core.NextLine.source == ddsSource && core.NextLine.line == ddsSource->currentLineNumber() &&
         core.NextLine.linesRead == ddsSource->linesRead();
}

bool nextLineContinues() {
  if (nextLineAnswered()) return core.NextLine.continues;
  bool continues = false;
  std::string_view peek;
  if (ddsSource->peekNextLine(peek)) {
    // Columns 7 to 44 blank and something in the keyword area: each stretch
    // of the line (measured by the reader up to a terminator in it, as in
    // the peek record) looked at once, in place in the reader's kept text.
    const char* next = peek.data();
    const int length = static_cast<int>(peek.size());
    const int areaStart = std::min(static_cast<int>(KW_AREA_START), length);
    const int areaEnd = std::min(static_cast<int>(KW_AREA_END), length);
    continues = (areaStart <= 6 || ddstext::allBlank(next + 6, static_cast<size_t>(areaStart - 6))) &&
                areaStart < areaEnd && ddstext::firstNonBlank(next, areaStart, areaEnd) < areaEnd;
  }
  core.NextLine = {ddsSource, ddsSource->currentLineNumber(), ddsSource->linesRead(), continues};
  return continues;
}

}  // namespace

extern "C" {

int16_t ChkImpCont(char* text, int16_t areaEnd, src_rec_info* record) {
  if (!record || !record->text) return areaEnd;
  // Every way but a continuing next line returns areaEnd untouched: a line
  // already known not to be followed by one needs no look at its text.
  if (ddsSource && nextLineAnswered() && !core.NextLine.continues) return areaEnd;
  char* line = record->text;
  // Nothing in the keyword area (a blank line included): no continuation.
  const int lineLength = textLength(line);
  const int last = ddstext::lastNonBlank(line, KW_AREA_START, std::min(KW_AREA_END, lineLength));
  if (last < 0) return areaEnd;
  const int from = text && text >= line && text <= line + lineLength ? static_cast<int>(text - line) : 0;
  if (last >= from && (line[last] == '-' || line[last] == '+')) return areaEnd;
  if (!ddsSource) return areaEnd;
  if (!nextLineContinues()) return areaEnd;

  core.ImpContActive = 1;
  const int length = textLength(line);
  auto put = [&](int i, char c) {
    line[i] = c;
    if (i >= length) line[i + 1] = 0;
    forgetLineLength();
  };
  if (last == KW_AREA_END - 1) {
    put(KW_AREA_END, ' ');
    put(KW_AREA_END + 1, '+');
    return KW_AREA_END + 2;
  }
  if (last == KW_AREA_END - 2) {
    put(KW_AREA_END - 1, ' ');
    put(KW_AREA_END, '+');
    return KW_AREA_END + 1;
  }
  // Behind what is already read, so that the reader meets the '+'.
  const int plusAt = last + 2 > from ? last + 2 : from + 1;
  if (plusAt < KW_AREA_END) put(plusAt, '+');
  return areaEnd;
}

void StartImpCont(void) {
  core.ImpContActive = 0;
  core.KwAreaEnd =
      ChkImpCont(scanRun.TmpSrcRec ? scanRun.TmpSrcRec + scanRun.SrIdx : nullptr, KW_AREA_END, scanRun.SrcPtr);
}

}  // extern "C"

namespace {

// The implied '+' taken off the current line again: the last character of
// its keyword area and the two positions behind it, where it is a '+'. Out
// of line, as few parameters continue implicitly.
[[gnu::noinline]] void dropImpliedPlus(char* line) {
  const int length = textLength(line);
  const int end = length < KW_AREA_END + 2 ? length : KW_AREA_END + 2;
  const int last = ddstext::lastNonBlank(line, KW_AREA_START, end);
  if (last >= 0 && line[last] == '+') line[last] = ' ';
}

}  // namespace

extern "C" {

void EndImpCont(void) {
  if (core.ImpContActive && scanRun.SrcPtr && scanRun.SrcPtr->text) dropImpliedPlus(scanRun.SrcPtr->text);
  core.ImpContActive = 0;
  core.KwAreaEnd = KW_AREA_END;
}

int GetKeyword(int* position) {
  scanRun.LenKeywdData = 0;
  scanRun.KeywdData[0] = 0;
  if (const int rc = skipBlanks(1)) return rc;
  if (!scanRun.SrcPtr) return 0;
  while (scanRun.SrcPtr && scanRun.SrIdx < core.KwAreaEnd) {
    const char c = areaChar(scanRun.SrIdx);
    if (c == ' ') break;
    if (c == '(' && scanRun.LenKeywdData > 0) break;
    if ((c == '-' || c == '+') && isContinuationChar(scanRun.SrIdx)) {
      const int keep = c == '-' && scanRun.LenKeywdData > 0;
      if (CheckConChar(keep)) {
        if (scanRun.LenKeywdData > 0) {
          scanRun.KeywdData[scanRun.LenKeywdData] = 0;
          const keyword_table* entry = Schkytab(scanRun.KeywdData, keyword, KEYWORD_COUNT);
          if (entry && entry != &UnknownKwEntry && entry->token != TK_UNKNOWN) {
            if (scanRun.FilePtrDfsn) scanRun.FilePtrDfsn->kwdInError = 1;
            reportAtColumn(ddsmsg::kMsgNotAKeyword, *position, scanRun.LineNum);
          }
        }
        scanRun.EndOfStatement = 1;
        scanRun.SrIdx = core.KwAreaEnd;
        return -1;
      }
      if (scanRun.LenKeywdData > 0 && areaChar(scanRun.SrIdx) == '(') break;
      continue;
    }
    if (scanRun.LenKeywdData == 0) {
      *position = scanRun.SrIdx;
      takeLineNumber(scanRun.LineNum);
      const char next = areaChar(scanRun.SrIdx + 1);
      if (c == '\'' || ((c == 'X' || c == 'G') && (next == '\'' || next == '-' || next == '+'))) {
        core.LiteralAsKeyword = 1;
        ParmType type = NAME_PAR;
        const int rc = scanRun.GetParameter(position, &type);
        scanRun.ParType = type;
        core.LiteralAsKeyword = 0;
        return rc;
      }
    }
    if (const int rc = statementSize()) return rc;
    appendKeywdData(c);
    ++scanRun.SrIdx;
    // The rest of a plain name (no blank, '(' or possible continuation mark
    // up to the end of the area or the text) is taken at once, as the loop
    // would take it, while the statement and the name stay within their limits.
    if (scanRun.TmpSrcRec && scanRun.SrIdx > 0) {
      const int end = std::min(static_cast<int>(core.KwAreaEnd), textLength(scanRun.TmpSrcRec));
      int j = scanRun.SrIdx;
      for (; j < end; ++j) {
        const char d = scanRun.TmpSrcRec[j];
        if (d == ' ' || d == '(' || d == '-' || d == '+') break;
      }
      takeRunOfLine(j);
    }
  }
  if (scanRun.LenKeywdData) scanRun.KeywdData[scanRun.LenKeywdData] = 0;
  return 0;
}

int CheckOpenBrace(void) {
  scanRun.OpenBracePresent = 0;
  if (!scanRun.SrcPtr) return 0;
  if (areaChar(scanRun.SrIdx) == ' ') return 1;
  while (scanRun.SrcPtr && scanRun.SrIdx < core.KwAreaEnd) {
    const char c = areaChar(scanRun.SrIdx);
    if ((c == '-' || c == '+') && isContinuationChar(scanRun.SrIdx)) {
      if (CheckConChar(0) || !scanRun.SrcPtr) return 0;
      continue;
    }
    if (c == ' ') {
      if (skipBlanks(1)) return 0;
      continue;
    }
    if (c == '(') {
      scanRun.OpenBracePresent = 1;
      core.ValuesRead = 0;
      if (statementSize()) return 0;
      ++scanRun.SrIdx;
    }
    break;
  }
  return 1;
}

int GetParm(int* position, ParmType* type) {
  StartImpCont();
  ++core.ReaderDepth;
  const int rc = scanRun.ParmReader ? scanRun.ParmReader(position, type) : GetSBCSParameter(position, type);
  --core.ReaderDepth;
  EndImpCont();
  if (scanRun.LenKeywdData > 0) ++core.ValuesRead;
  return rc;
}

int GetSBCSParameter(int* position, ParmType* type) { return readParameter(position, type, false); }

int GetDBCSParameter(int* position, ParmType* type) { return readParameter(position, type, true); }

int GetNames(int* position, ParmType* type) {
  StartImpCont();
  ++core.ReaderDepth;
  struct Leave {
    ~Leave() {
      --core.ReaderDepth;
      EndImpCont();
      if (scanRun.LenKeywdData > 0) ++core.ValuesRead;
    }
  } leave;
  scanRun.ChrFolwAposPos = 0;
  scanRun.LenKeywdData = 0;
  scanRun.KeywdData[0] = 0;
  scanRun.DelimeterPos = -1;
  *type = NAME_PAR;
  if (const int rc = skipBlanks(1)) return rc;
  if (!scanRun.SrcPtr || areaChar(scanRun.SrIdx) == ')') return 0;

  ParmReading r;
  r.position = position;
  bool quoteOpen = false;
  bool fileNamePending = false;  // the next character begins the name after '/'
  auto store = [&](char c) -> int {
    if (!r.started) {
      *position = scanRun.SrIdx;
      takeLineNumber(scanRun.LineNum);
      scanRun.FileNamePos = scanRun.SrIdx;
      takeLineNumber(scanRun.FileNameLineNum);
      r.started = true;
    } else if (fileNamePending && c != '"') {
      scanRun.FileNamePos = scanRun.SrIdx;
      takeLineNumber(scanRun.FileNameLineNum);
      fileNamePending = false;
    }
    if (const int rc = statementSize()) return readerFailure(r, rc);
    appendKeywdData(c);
    ++scanRun.SrIdx;
    return 0;
  };
  int rc = 0;
  while (scanRun.SrcPtr && scanRun.SrIdx < core.KwAreaEnd) {
    const char c = areaChar(scanRun.SrIdx);
    if (!quoteOpen && (c == ' ' || c == ')')) break;
    if (quoteOpen && c == ')' && closingParenEnds(scanRun.SrIdx, '"')) break;
    if ((c == '+' || c == '-') && isContinuationChar(scanRun.SrIdx)) {
      if (scanRun.SrIdx > 0 && charOf(scanRun.TmpSrcRec, scanRun.SrIdx - 1) != ' ') core.KeepContBlanks = 1;
      if ((rc = CheckConChar(quoteOpen ? 1 : 0))) return readerFailure(r, rc);
      if (!quoteOpen &&
          (areaChar(scanRun.SrIdx) == ' ' || areaChar(scanRun.SrIdx) == ')' || scanRun.SrIdx >= core.KwAreaEnd))
        break;
      continue;
    }
    if (c == '"') {
      if (!quoteOpen) {
        if (!r.started || (scanRun.DelimeterPos >= 0 && scanRun.LenKeywdData == scanRun.DelimeterPos + 1))
          quoteOpen = true;
        if ((rc = store(c))) return rc;
        continue;
      }
      quoteOpen = false;
      if ((rc = store(c))) return rc;
      if (scanRun.SrIdx >= core.KwAreaEnd) break;
      if (isContinuationChar(scanRun.SrIdx)) {
        if ((rc = CheckConChar(0))) return readerFailure(r, rc);
        if (areaChar(scanRun.SrIdx) == ' ' || areaChar(scanRun.SrIdx) == ')' || scanRun.SrIdx >= core.KwAreaEnd) break;
        continue;
      }
      if (areaChar(scanRun.SrIdx) == '/' && scanRun.DelimeterPos < 0) {
        scanRun.DelimeterPos = scanRun.LenKeywdData;
        if ((rc = store('/'))) return rc;
        fileNamePending = true;
        if (areaChar(scanRun.SrIdx) == '"') {
          quoteOpen = true;
          if ((rc = store('"'))) return rc;
        }
      }
      continue;
    }
    if (c == '/' && !quoteOpen && scanRun.DelimeterPos < 0 && r.started) {
      scanRun.DelimeterPos = scanRun.LenKeywdData;
      if ((rc = store(c))) return rc;
      fileNamePending = true;
      continue;
    }
    if ((rc = store(c))) return rc;
  }
  if (scanRun.LenKeywdData > 0) {
    scanRun.KeywdData[scanRun.LenKeywdData] = 0;
    long value = 0;
    SignType sign = SIGN_NONE;
    int decimal = 0;
    switch (
        VerFreeFmtNumber(scanRun.KeywdData, static_cast<int16_t>(scanRun.LenKeywdData), &value, &sign, &decimal, 1)) {
      case 0: case 4: case 6:
        if (decimal)
          *type = sign == SIGN_PLUS ? POS_DEC_PAR : sign == SIGN_MINUS ? NEG_DEC_PAR : DEC_PAR;
        else
          *type = sign == SIGN_PLUS ? POS_NUM_PAR : sign == SIGN_MINUS ? NEG_NUM_PAR : NUM_PAR;
        break;
      case 2: case 5:
        *type = BAD_NUM_PAR;
        break;
      default:
        *type = NAME_PAR;
        break;
    }
  }
  return 0;
}

int VerBlank(const char* text, int start, int count, unsigned long message) {
  for (int i = start; i < start + count; ++i)
    if (charOf(text, i) != ' ') {
      if (message) reportAtColumn(message, start, currentLineNumber());
      return 0;
    }
  return 1;
}

int CleanupKwEntry(int checkResult, ND_Keyword* k, const keyword_table* e) {
  int q = scanRun.ParmPos;
  int result = 0;
  bool listClosed = false;
  bool errorFound = false;

  if (!e || isRejection(checkResult)) {
    if (skipBlanks(1)) return -1;
    bool literal = false;
    while (scanRun.SrcPtr && scanRun.SrIdx < core.KwAreaEnd) {
      const char c = areaChar(scanRun.SrIdx);
      if (c == '\'') literal = !literal;
      if ((c == '+' || c == '-') && isContinuationChar(scanRun.SrIdx)) {
        if (CheckConChar(literal ? 1 : 0)) return -1;
        continue;
      }
      if (c != ' ' && !scanRun.OpenBracePresent) break;
      if (c == ')' && !literal) {
        if (statementSize()) return -1;
        ++scanRun.SrIdx;
        listClosed = true;
        break;
      }
      if (statementSize()) return -1;
      ++scanRun.SrIdx;
    }
  } else {
    if (scanRun.OpenBracePresent) {
      bool readerFailed = false;
      while (scanRun.SrcPtr && scanRun.SrIdx < core.KwAreaEnd) {
        int position = 0;
        ParmType type = NAME_PAR;
        if (scanRun.GetParameter(&position, &type)) {
          readerFailed = true;
          break;
        }
        if (scanRun.LenKeywdData > 0) {
          ++scanRun.ParCnt;
          q = position;
          scanRun.ParType = type;
          continue;
        }
        if (scanRun.SrIdx < core.KwAreaEnd && areaChar(scanRun.SrIdx) == ')') {
          listClosed = true;
          // A list whose values were all refused is not empty: the count
          // check below reports what it lacks.
          if (scanRun.ParCnt == 0 && core.ValuesRead == 0) {
            reportOnKeyword(ddsmsg::kMsgEmptyParameter, k);
            errorFound = true;
          }
        }
        break;
      }
      if (!listClosed) {
        const bool wasInError = k->nodeFlags & ND_IN_ERROR;
        k->kwdStatus |= KS_NO_CLOSE_PAREN;
        errorFound = true;
        if (scanRun.ParCnt == 0) {
          k->nodeFlags |= ND_IN_ERROR;
          reportOnKeyword(ddsmsg::kMsgStatementEnded, k);
        } else {
          const bool exempt = isReffld(k->token) && k->refExempt;
          if (keepsOnMissingParen(k->token)) {
            if (!scanRun.ErrInKwParm && !exempt) {
              if (!wasInError) k->nodeFlags |= ND_IN_ERROR | ND_KEPT;
              if (!scanRun.EndOfStatement) reportOnKeyword(ddsmsg::kMsgKeywordInError, k, IString(e->name));
            }
          } else {
            k->nodeFlags |= ND_IN_ERROR;
            if (!scanRun.ErrInKwParm) {
              const keyword_table* named = KeywordEntryOfToken(k->token);
              reportOnKeyword(ddsmsg::kMsgKeywordIgnored, k, IString(named ? named->name : e->name));
            }
          }
          if (scanRun.ParType == CHAR_PAR || scanRun.ParType == NAME_PAR || scanRun.ParType == BAD_NUM_PAR) {
            reportAtColumn(ddsmsg::kMsgMissingParenAfterText, q, scanRun.LineNum);
            if (scanRun.ParType == BAD_NUM_PAR) reportAtColumn(ddsmsg::kMsgSignInsideNumber, q, scanRun.LineNum);
          } else {
            reportAtColumn(ddsmsg::kMsgStatementEnded, q, scanRun.LineNum);
          }
        }
        (void)readerFailed;
      }
    }

    if (scanRun.ParCnt > e->maxParms) {
      reportOnKeyword(k->token == TK_WINDOW ? ddsmsg::kMsgWindowTooManyParms : ddsmsg::kMsgParameterTooMany, k);
      k->nodeFlags |= ND_TOO_MANY;
      if (!(k->nodeFlags & ND_IN_ERROR)) k->nodeFlags |= ND_KEPT;
      k->kwdStatus &= static_cast<uint8_t>(~KS_SOFT_ERROR);
      errorFound = true;
    } else if (scanRun.ParCnt < e->minParms) {
      reportOnKeyword(ddsmsg::kMsgParameterMissing, k);
      k->nodeFlags |= ND_IN_ERROR;
      k->nodeFlags &= static_cast<uint8_t>(~ND_KEPT);
      k->kwdStatus &= static_cast<uint8_t>(~KS_SOFT_ERROR);
      errorFound = true;
    }

    if (scanRun.SrcPtr && scanRun.SrIdx < core.KwAreaEnd && (listClosed || !scanRun.OpenBracePresent)) {
      if (statementSize()) {
        if (scanRun.OpenBracePresent) {
          if (scanRun.ParCnt > 0) {
            reportAtColumn(ddsmsg::kMsgParenCountedOverSize, q, scanRun.LineNum);
            if (!(k->nodeFlags & ND_IN_ERROR)) k->nodeFlags |= ND_KEPT;
          } else {
            reportOnKeyword(ddsmsg::kMsgStatementEnded, k);
          }
        }
        // The statement ended; a REFFLD still marks its field below.
        result = -1;
        errorFound = true;
      } else {
        ++scanRun.SrIdx;
      }
    }
  }

  if (!result && listClosed && scanRun.SrcPtr && scanRun.SrIdx < core.KwAreaEnd) {
    const char c = areaChar(scanRun.SrIdx);
    if (c != ' ' && !isContinuationChar(scanRun.SrIdx))
      reportAtColumn(ddsmsg::kMsgNoBlankAfterParen, scanRun.SrIdx, currentLineNumber());
  }

  if (scanRun.SpecType == SPEC_FIELD && scanRun.CurFldPtr && errorFound && isReffld(k->token) && !k->refExempt) {
    scanRun.CurFldPtr->nodeFlags |= ND_IN_ERROR;
    k->nodeFlags = static_cast<uint8_t>((k->nodeFlags & ~ND_IN_ERROR) | (scanRun.CurFldPtr->nodeFlags & ND_IN_ERROR));
  }
  return result;
}

int KeyUNKNOWNParm(ND_Keyword* k, const keyword_table* e) {
  if (!k || !e) return 0;
  ND_Parm** link = &k->firstParm;
  while (*link) link = &(*link)->next;
  link = AddParm(link, NAME_PAR, e->name, textLength(e->name), scanRun.SrIdx, scanRun.LineNum);
  if (!link) return -1;
  if (!scanRun.OpenBracePresent) return 0;
  for (;;) {
    int position = 0;
    ParmType type = NAME_PAR;
    if (scanRun.GetParameter(&position, &type)) return -1;
    if (scanRun.LenKeywdData == 0) return 0;
    link = AddParm(link, type, scanRun.KeywdData, scanRun.LenKeywdData, position, scanRun.LineNum);
    if (!link) return -1;
    ++scanRun.ParCnt;
  }
}

ND_Parm* CrtParm(par_type kind, int length, int16_t position, const char* lineNumber) {
  auto* parm = static_cast<ND_Parm*>(nd_alloc(sizeof(ND_Parm), DLL_ALLOC_NODE));
  if (!parm) return nullptr;
  parm->nodeType = NT_PARM;
  parm->nodeFlags &= static_cast<uint8_t>(~ND_IN_ERROR);
  parm->parmType = kind;
  parm->column = static_cast<uint16_t>(position);
  if (length > 0) {
    parm->parmValue.text = static_cast<char*>(nd_alloc(static_cast<unsigned>(length) + 1, DLL_ALLOC_TEXT));
    if (!parm->parmValue.text) {
      nd_free(parm);
      return nullptr;
    }
    parm->parmTextLength = static_cast<uint16_t>(length);
  }
  copyLineNumber(parm->linenum, lineNumber);
  return parm;
}

ND_Parm** AddParm(ND_Parm** link, ParmType type, const char* text, int length, int position,
                  const char* lineNumber) {
  if (!link) return nullptr;
  ND_Parm* parm = CrtParm(0, length, static_cast<int16_t>(position), lineNumber);
  if (!parm) return nullptr;
  *link = parm;
  if (length > 0 && text) {
    std::memcpy(parm->parmValue.text, text, static_cast<size_t>(length));
    parm->parmValue.text[length] = 0;
  }
  parm->parmForm = type;
  return &parm->next;
}

void CheckKwdRecovery(ND_Keyword* k, const keyword_table* e) {
  if (!k || !(k->nodeFlags & ND_IN_ERROR) || !(k->nodeFlags & ND_KEPT)) return;
  int usable = 0;
  ND_Parm* last = nullptr;
  for (ND_Parm* p = k->firstParm; p; p = p->next) {
    if (p->nodeFlags & ND_DROPPED) continue;
    if ((p->nodeFlags & ND_IN_ERROR) && !(p->nodeFlags & ND_KEPT)) continue;
    ++usable;
    last = p;
  }
  if (e && usable < e->minParms) {
    k->nodeFlags &= static_cast<uint8_t>(~ND_KEPT);
    return;
  }
  // DFNCHR takes its parameters in pairs.
  if (k->token == TK_PRTF_DFNCHR && (usable % 2) && last) {
    last->nodeFlags |= ND_IN_ERROR | ND_DROPPED;
    last->nodeFlags &= static_cast<uint8_t>(~ND_KEPT);
  }
}

int CleanupTEXT(ND_Record* record, ND_Field* field, ND_Keyword* k) {
  if (!k) return 0;
  if ((k->nodeFlags & ND_IN_ERROR) && !(k->nodeFlags & ND_KEPT)) return 0;
  if (!k->firstParm) {
    k->nodeFlags |= ND_IN_ERROR;
    k->nodeFlags &= static_cast<uint8_t>(~ND_KEPT);
    return 0;
  }
  char* value = k->firstParm->parmValue.text;
  if (field) {
    if (!field->textKwd) field->textKwd = value;
  } else if (record && !record->textKwd) {
    record->textKwd = value;
  }
  return 0;
}

void SetKwdParent(SpecLevels level, ND_Keyword* k) {
  if (!k) return;
  if (level == SPEC_FILE)
    k->kwdOwner = scanRun.FilePtrDfsn;
  else if (level <= SPEC_RECORD_LAST)
    k->kwdOwner = scanRun.CurRecPtr;
  else if (level == SPEC_FIELD || level == SPEC_FIELD2 || (level >= SPEC_FIELD_FIRST_EXTRA && level <= SPEC_FIELD_LAST))
    k->kwdOwner = scanRun.CurFldPtr;
  else if (level == SPEC_KEY)
    k->kwdOwner = scanRun.CurKeyPtr;
  else if (level == SPEC_HELP)
    k->kwdOwner = scanRun.CurHelpPtr;
  else if (level == SPEC_JOIN)
    k->kwdOwner = scanRun.CurJoinPtr;
  else if (level == SPEC_SLTOMT)
    k->kwdOwner = scanRun.CurSOPtr;
}

void ExtFileLvlCmt(ND_Comment** fileComments) {
  scanRun.CurCmt = nullptr;
  scanRun.CurCmtChain = &scanRun.CurCmt;
  if (!fileComments) return;
  for (ND_Comment** link = fileComments; *link; link = &(*link)->next) {
    ND_Comment* c = *link;
    if (std::strncmp(c->commentText, "%%EC", 4) != 0) continue;
    *link = nullptr;
    scanRun.CurCmt = c->next;
    c->next = nullptr;
    ND_Comment** tail = &scanRun.CurCmt;
    while (*tail) tail = &(*tail)->next;
    scanRun.CurCmtChain = tail;
    return;
  }
}

void* nd_alloc(unsigned size, dll_alloc_type) {
  void* block = ND_Crt(scanRun.FilePtrDfsn, static_cast<unsigned short>(size));
  if (!block) [[unlikely]] reportNodeMemoryFull();
  return block;
}

void nd_free(void* node) { ND_Dlt(scanRun.FilePtrDfsn, node); }

void ResetScannerCore(void) { core = ScannerCore(); }

}  // extern "C"
