// The shared parts of the physical- and logical-file scanners.
#include "dds/ddsverify/dbscan.h"

#include <cstdio>
#include <cstring>

#include "dds/ddsverify/checkmarks.h"
#include "dds/ddsverify/commonchecks.h"
#include "dds/ddsverify/ddsmessages.h"
#include "dds/ddsverify/diagnostics.h"
#include "dds/ddsverify/fieldchecks.h"
#include "dds/ddsverify/indicators.h"
#include "dds/ddsverify/kwdhandlers.h"
#include "dds/ddsverify/kwdqueries.h"
#include "dds/ddsverify/namecheck.h"
#include "dds/ddsverify/scancore.h"
#include "dds/ddsverify/sourcereader.h"

namespace {
// A guard against a chain that does not end.
constexpr int kChainBound = 65535;
}  // namespace

namespace dbscan {

char column(int c) {
  if (!scanRun.SrcPtr || !scanRun.SrcPtr->text || c < 1 || c > 80) return ' ';
  // The reader pads every statement to 80 columns; a NUL inside counts as
  // a character that is not blank.
  return scanRun.SrcPtr->text[c - 1];
}

bool columnsBlank(int from, int to) {
  for (int c = from; c <= to; ++c)
    if (column(c) != ' ') return false;
  return true;
}

void reportAt(unsigned long message, int c, unsigned width, const char* line, const char* insert1) {
  if (!ddsDiags) return;
  ddsDiags->addErrorMessage(message, c > 0 ? static_cast<unsigned>(c - 1) : 0u, width,
                            IString(line ? line : ""), insert1 ? IString(insert1) : IString());
}

void checkConditioning() {
  if (!columnsBlank(7, 16)) reportAt(ddsmsg::kMsgNotInDatabaseFile, 7, 10);
}

bool checkFieldStatementStart() {
  checkConditioning();
  const bool nameTypeBlank = column(17) == ' ';
  if (!nameTypeBlank) reportAt(ddsmsg::kMsgBadCharacter, 17, 1);
  if (column(18) != ' ') reportAt(ddsmsg::kMsgColumn18, 18, 1);
  return nameTypeBlank;
}

void* newNode(unsigned size, uint16_t type) {
  auto* node = static_cast<anynode*>(nd_alloc(size, DLL_ALLOC_NODE));
  if (!node) return nullptr;
  node->nodeType = type;
  if (scanRun.SrcPtr) {
    std::strncpy(node->linenum, scanRun.SrcPtr->lineNumber, ND_LINENUM_LEN - 1);
    node->linenum[ND_LINENUM_LEN - 1] = 0;
  }
  return node;
}

ND_Key* startKeyNode(ND_Key**& link, bool outOfOrder) {
  auto* key = static_cast<ND_Key*>(newNode(sizeof(ND_Key), NT_KEY));
  if (!key) return nullptr;
  *link = key;
  link = &key->next;
  scanRun.CurKeyPtr = key;
  key->keyRecord = scanRun.CurRecPtr;
  if (outOfOrder) key->keyFlags |= kKeyOutOfOrder;
  checkConditioning();
  return key;
}

void setHardError(void* node) {
  auto* n = static_cast<anynode*>(node);
  n->nodeFlags |= ND_IN_ERROR;
  n->nodeFlags &= static_cast<uint8_t>(~ND_KEPT);
}

void setSoftError(void* node) {
  auto* n = static_cast<anynode*>(node);
  if (!(n->nodeFlags & ND_IN_ERROR)) n->nodeFlags |= ND_IN_ERROR | ND_KEPT;
}

void checkKeywordsAgainstType(ND_Field* field) {
  if (!field) return;
  // The pass sets the decimal marker from the data type for its checks; the
  // marker as written stays the field's, as the source text is made from it.
  char decimals[2];
  std::memcpy(decimals, field->decMark, sizeof(decimals));
  scanRun.CurFldPtr = field;
  scanRun.CurKeywd = field->fieldKeywords;
  ChkKwAllowWithPosEntries();
  std::memcpy(field->decMark, decimals, sizeof(decimals));
}

void setFieldKind(ND_Field* field, tokens precision, const par_table* values) {
  if (!field) return;
  switch (field->fieldShiftChar) {
    case ' ': case '\0': case static_cast<char>(0xFF):
      field->fieldKind = hasDecimals(field) ? FT_PACKED : FT_CHARACTER;
      return;
    case 'A': field->fieldKind = FT_CHARACTER; return;
    case 'S': field->fieldKind = FT_ZONED; return;
    case 'F': {
      const ND_Keyword* k = QueryKwd(field->fieldKeywords, precision);
      const par_table* doubled = Schpmtab("*DOUBLE", values);
      if (k && k->firstParm && doubled && k->firstParm->parmValue.token == doubled->token)
        field->fieldMarksA |= FMA_DOUBLE_FLOAT;
      break;
    }
    default: break;
  }
  SetFieldKind(field);
}

bool startScan(ND_File* file, const char** rootName, int* rootLength, bool emptyMessage) {
  *rootName = nullptr;
  *rootLength = 0;
  scanRun.Pass1 = 1;
  scanRun.FilePtrDfsn = file;
  scanRun.CurRecPtr = nullptr;
  scanRun.CurKeyPtr = nullptr;
  scanRun.CurFldPtr = nullptr;
  scanRun.CurJoinPtr = nullptr;
  scanRun.CurSOPtr = nullptr;
  scanRun.CurKeywd = nullptr;
  ReadFirstStatement(file);
  if (!scanRun.SrcPtr) {
    // An empty source holds no record format; a logical file says so by
    // its flag alone.
    if (emptyMessage) reportAt(ddsmsg::kMsgNoRecord, 0, 0);
    file->nodeFlags |= ND_IN_ERROR;
    return false;
  }
  if (const char* root = ExtractRootName(file->sourceName, file->sourceNameKind)) {
    *rootName = root;
    *rootLength = static_cast<int>(std::strlen(root));
  }
  return true;
}

RecordName checkRecordName(const char* rootName, int rootLength) {
  RecordName r;
  r.valid = VerName(scanRun.SrcPtr->text, NAME_RECORD, &r.position, &r.length, "") != 0;
  if (!r.valid) return r;
  const char* name = scanRun.SrcPtr->text + r.position;
  if (rootLength > 0 && r.length == rootLength && std::memcmp(name, rootName, static_cast<size_t>(rootLength)) == 0)
    reportAt(ddsmsg::kMsgRecordNameIsSource, 19, 10);
  ND_Field* owner = nullptr;
  if (!UniqueName(name, r.length, NAME_RECORD, 1, &owner)) {
    reportAt(ddsmsg::kMsgDuplicateRecord, r.position + 1, static_cast<unsigned>(r.length));
    r.duplicate = true;
    r.valid = false;
  }
  return r;
}

}  // namespace dbscan

namespace {

using namespace dbscan;

// Handler results that the area reports nowhere: the count check of the
// clean-up reports what is missing.
constexpr ddsmsg::MessageNumber kQuietResults[] = {
    ddsmsg::kMsgParameterMissing, ddsmsg::kMsgMissingParenAfterText, ddsmsg::kMsgListMissing,
    ddsmsg::kMsgEmptyParameter,   ddsmsg::kMsgStatementEnded,        ddsmsg::kMsgParameterTooMany};
constexpr int kMsgKeywordTwice = static_cast<int>(ddsmsg::kMsgKeywordTwice);
constexpr int kLongestName = 10;
// Most keywords one line can hold; a guard against a reader that stops moving.
constexpr int kMaxKeywordsPerLine = 80;

// State of one keyword area.
const DbKeywordArea* area = nullptr;
const keyword_table* currentEntry = nullptr;
bool endedReported = false;  // the unended keyword was reported

bool stopped() { return area->stopped && area->stopped(); }

void reportAtPosition(unsigned long message, int position, const char* line) {
  reportAt(message, position + 1, 1, line);
}

bool isQuiet(int result) {
  for (ddsmsg::MessageNumber r : kQuietResults)
    if (static_cast<int>(r) == result) return true;
  return false;
}

bool restOfLineBlank() {
  if (!scanRun.SrcPtr) return true;
  for (int i = scanRun.SrIdx; i < KW_AREA_END; ++i)
    if (scanRun.SrcPtr->text[i] != ' ') return false;
  return true;
}

// Where the reader stands; a keyword that leaves it unchanged has read
// nothing.
struct ReadPoint {
  int linesRead;
  int index;
  bool operator==(const ReadPoint& o) const { return linesRead == o.linesRead && index == o.index; }
};
ReadPoint readPoint() { return {ddsSource ? ddsSource->linesRead() : 0, scanRun.SrIdx}; }

// Acts on the result of the level check or the handler.
void actOnResult(ND_Keyword* k, int result) {
  if (result == 0) {
    k->nodeFlags &= static_cast<uint8_t>(~ND_IN_ERROR);
  } else if (result == kDbAreaReported) {
    if (k->token != area->unknownToken) setHardError(k);
  } else if (result == kDbAreaReaderFailed) {
    setHardError(k);
    scanRun.EndOfStatement = 1;
  } else if (isQuiet(result)) {
    if (area->onQuietResult) area->onQuietResult(k);
  } else {
    setHardError(k);
    reportAtPosition(static_cast<unsigned>(result), scanRun.ParmPos, scanRun.LineNum);
  }
}

// Consumes the parameter list of a word that made no keyword node.
void skipParameterList() {
  if (!scanRun.EndOfStatement && CheckOpenBrace() && scanRun.OpenBracePresent) CleanupKwEntry(0, nullptr, nullptr);
}

enum class Next { Keyword, LeaveLine };

// One keyword of the line.
Next scanKeyword(SpecLevels level, ND_Keyword**& link, ND_Keyword*& first) {
  scanRun.OpenBracePresent = 0;
  scanRun.ParCnt = 0;
  scanRun.ErrInKwParm = 0;
  scanRun.CurKeywd = nullptr;
  endedReported = false;
  int position = -1;
  const int rc = GetKeyword(&position);
  if (rc && !scanRun.SrcPtr) scanRun.EndOfStatement = 1;
  const int start = position >= 0 ? position : scanRun.SrIdx;
  if (scanRun.LenKeywdData > kLongestName) {
    reportAtPosition(ddsmsg::kMsgKeywordTooLong, start, scanRun.LineNum);
    skipParameterList();
    return Next::Keyword;
  }
  if (scanRun.EndOfStatement) {
    scanRun.ErrInKwParm = 1;
    return Next::LeaveLine;
  }
  if (!CheckOpenBrace()) return Next::LeaveLine;
  const keyword_table* entry =
      scanRun.LenKeywdData > 0 ? Schkytab(scanRun.KeywdData, area->table, area->count) : nullptr;
  if (!entry) {
    scanRun.FilePtrDfsn->fileFlagsA |= FFA_SOURCE_DROPPED;
    reportAtPosition(ddsmsg::kMsgNotAKeyword, start, scanRun.LineNum);
    if (scanRun.OpenBracePresent) CleanupKwEntry(0, nullptr, nullptr);
    if (scanRun.EndOfStatement) scanRun.ErrInKwParm = 1;
    return Next::Keyword;
  }
  currentEntry = entry;
  auto* k = static_cast<ND_Keyword*>(area->newNode(sizeof(ND_Keyword), NT_KEYWORD));
  if (!k) return Next::LeaveLine;
  *link = k;
  scanRun.CurKeywd = k;
  if (!first) first = k;
  link = &k->next;
  k->condKind = COND_NONE;
  k->condition.dsz = 0;
  SetKwdParent(level, k);
  TakeComments(&k->kwdComments);
  k->nameEntry = KeywordNameEntry(entry);
  k->column = static_cast<uint16_t>(start);
  scanRun.ParmPos = start;
  std::memcpy(k->linenum, scanRun.LineNum, ND_LINENUM_LEN);
  k->linenum[ND_LINENUM_LEN - 1] = 0;
  k->nodeFlags &= static_cast<uint8_t>(~ND_IN_ERROR);
  k->token = entry->token;

  int result = static_cast<int>(CheckDBKeywordAllow(const_cast<keyword_table*>(entry), KEYWORD_TABLE_ENTRY, nullptr));
  if (entry == &UnknownKwEntry) {
    // A word that no keyword of the kind has: kept, in error, with its
    // parameters as written.
    reportAtPosition(ddsmsg::kMsgNotAKeyword, k->column, scanRun.LineNum);
    result = KeyUNKNOWNParm(k, entry);
    if (result == 0) result = kDbAreaReported;
    setSoftError(k);
    k->token = static_cast<uint16_t>(area->unknownToken);
  } else if (result == 0) {
    result = area->runHandler(k, entry);
  } else if (result == kMsgKeywordTwice) {
    // The parameters are read all the same; the repeat is reported at the
    // keyword.
    area->runHandler(k, entry);
    std::memcpy(scanRun.LineNum, k->linenum, sizeof(scanRun.LineNum));
    scanRun.ParmPos = k->column;
  }
  if (stopped()) return Next::LeaveLine;
  actOnResult(k, result);
  if (scanRun.ErrInKwParm && !endedReported && result != kMsgKeywordTwice) ReportUnendedDbKeyword();

  if (scanRun.EndOfStatement && !endedReported) {
    scanRun.ErrInKwParm = 1;
    ReportUnendedDbKeyword();
  }
  CleanupKwEntry(0, k, entry);
  if (k->token == area->textToken) CleanupTEXT(scanRun.CurRecPtr, scanRun.CurFldPtr, k);
  CheckKwdRecovery(k, entry);
  return Next::Keyword;
}

// The keywords of one line.
void scanLine(SpecLevels level, ND_Keyword**& link, ND_Keyword*& first) {
  for (int n = 0; n < kMaxKeywordsPerLine && scanRun.SrcPtr && scanRun.SrIdx < KW_AREA_END && !restOfLineBlank(); ++n) {
    const ReadPoint before = readPoint();
    if (scanKeyword(level, link, first) == Next::LeaveLine) return;
    if (stopped()) return;
    if (readPoint() == before && !scanRun.EndOfStatement) return;  // nothing was read
  }
}

// Splits every usable CHECK keyword of several values into one keyword per
// value.
void splitCheckKeywords(ND_Keyword* first) {
  int count = 0;
  for (ND_Keyword* k = first; k && count < kChainBound; k = k->next, ++count) {
    if (k->token != area->checkToken || (k->nodeFlags & ND_DROPPED)) continue;
    if ((k->nodeFlags & ND_IN_ERROR) && !(k->nodeFlags & ND_KEPT)) continue;
    SplitKwParm(k);
  }
}

}  // namespace

void ScanDbKeywordArea(const DbKeywordArea& spec, SpecLevels level, ND_Keyword** head) {
  area = &spec;
  scanRun.SpecType = level;
  scanRun.TmpSrcRec = scanRun.SrcPtr ? scanRun.SrcPtr->text : nullptr;
  const int continuationFrom = level == SPEC_FILE ? 17 : 7;
  scanRun.ChrInStatementCnt = 0;
  scanRun.EndOfStatement = 0;
  ND_Keyword* first = nullptr;
  ND_Keyword** link = head;
  for (int n = 0; *link && n < kChainBound; ++n) link = &(*link)->next;
  bool endedEarly = false;
  while (scanRun.SrcPtr && !stopped()) {
    scanRun.SrIdx = KW_AREA_START;
    scanRun.TmpSrcRec = scanRun.SrcPtr->text;
    std::snprintf(scanRun.LineNum, LINENUM_TEXT_SIZE, "%s", scanRun.SrcPtr->lineNumber);
    if (level == SPEC_FILE) checkConditioning();
    scanLine(level, link, first);
    if (stopped()) return;
    if (scanRun.EndOfStatement) {
      endedEarly = true;
      break;
    }
    if (scanRun.SrcPtr && (scanRun.ChrInStatementCnt != 0 || !columnsBlank(45, 80)) && SkipBlankSpace(1)) {
      endedEarly = true;
      break;
    }
    // A following statement blank in the continuation columns carries more
    // keywords of the same area.
    if (!NextSourceStatement() || !columnsBlank(continuationFrom, 44)) break;
  }
  // A statement ended inside its keywords is done: the scan goes on with
  // the next statement.
  if (endedEarly && scanRun.SrcPtr) NextSourceStatement();
  if (level == SPEC_FIELD) splitCheckKeywords(first);
}

void ReportUnendedDbKeyword() {
  ND_Keyword* k = scanRun.CurKeywd;
  if (!k || !area) return;
  endedReported = true;
  area->reportUnended(k, currentEntry);
}
