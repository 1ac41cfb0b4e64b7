// Statement helpers, node creation and the private state of the display-file
// scanner.
#include <algorithm>
#include <cstring>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenscan/displayscan.h"

namespace dspscan {

ScanState gScan;

namespace {
struct Limits {
  int16_t minParms;
  int16_t maxParms;
};
// Parameter limits that can change during a scan, indexed by token - 1. ResetKeywordLimits fills
// row i from keyword[i], so the keyword table has to stay in token order, starting at 1.
Limits gLimits[KEYWORD_COUNT];
}  // namespace

void report(unsigned long number, int position, int width, const char* line,
            const IString& insert1) {
  if (!ddsDiags) return;
  ddsDiags->addErrorMessage(number, position < 0 ? 0u : static_cast<unsigned>(position),
                            width < 0 ? 0u : static_cast<unsigned>(width),
                            IString(line ? line : ""), insert1);
}

void reportEntries(const char* text, unsigned long message, int from, int to, const char* line) {
  static const struct {
    int column;
    int width;
  } kAreas[] = {{kColName, 10},    {kColReference, 1}, {kColLength, 5}, {kColDataType, 1},
                {kColDecimals, 2}, {kColUsage, 1},     {kColLine, 3},   {kColPos, 3}};
  // Only an area's start column is tested against from and to, so an area that starts at to is
  // still examined over its full width.
  for (const auto& a : kAreas)
    if (a.column >= from && a.column <= to && !blank(text, a.column, a.width))
      report(message, a.column, a.width, line);
}

void* newNode(unsigned size, uint16_t nodeType) {
  auto* node = static_cast<anynode*>(nd_alloc(size, DLL_ALLOC_NODE));
  if (!node) throw ScanEnded{};
  node->nodeType = nodeType;
  return node;
}


void flagSoft(void* node) {
  auto* n = static_cast<anynode*>(node);
  // A node already in error is left alone, so a later soft flag cannot put ND_KEPT back after
  // flagHard has cleared it.
  if (!(n->nodeFlags & ND_IN_ERROR)) n->nodeFlags |= ND_IN_ERROR | ND_KEPT;
}

void flagHard(void* node) {
  auto* n = static_cast<anynode*>(node);
  n->nodeFlags |= ND_IN_ERROR;
  n->nodeFlags &= static_cast<uint8_t>(~ND_KEPT);
}

void dropSource() {
  if (scanRun.FilePtrDfsn) scanRun.FilePtrDfsn->fileFlagsA |= FFA_SOURCE_DROPPED;
}

// A null source gives an empty statement. The copy stops one byte short of the buffer, so the zero
// fill supplies the terminator, and record.text points at this object's own buffer, not at the
// caller's line.
void SavedStatement::save(const src_rec_info* from) {
  std::memset(text, 0, sizeof text);
  std::memset(&record, 0, sizeof record);
  if (from) {
    if (from->text) std::memcpy(text, from->text, strnlen(from->text, sizeof text - 1));
    copyLineNumber(record.lineNumber, from->lineNumber);
  }
  record.text = text;
}

void ResetKeywordLimits() {
  for (int i = 0; i < KEYWORD_COUNT; ++i) gLimits[i] = {keyword[i].minParms, keyword[i].maxParms};
}

// Works on a copy: limits a handler changes in it last only if the copy is passed to
// KeepKeywordLimits. Tokens outside 1..KEYWORD_COUNT keep the limits of the entry itself.
keyword_table WorkingEntry(const keyword_table* entry) {
  keyword_table work = *entry;
  if (entry->token >= 1 && entry->token <= KEYWORD_COUNT) {
    work.minParms = gLimits[entry->token - 1].minParms;
    work.maxParms = gLimits[entry->token - 1].maxParms;
  }
  return work;
}

void KeepKeywordLimits(const keyword_table& work) {
  if (work.token >= 1 && work.token <= KEYWORD_COUNT)
    gLimits[work.token - 1] = {work.minParms, work.maxParms};
}

void SetKeptMinParms(unsigned id, int16_t minParms) {
  if (id >= 1 && id <= KEYWORD_COUNT) gLimits[id - 1].minParms = minParms;
}

}  // namespace dspscan
