// Small services that every part of the printer-file scanner uses.
#include <algorithm>
#include <cstring>

#include "dds/ddsverify/scannerapi.h"
#include "dds/printscan/prtscanner.h"

namespace prtscan {

KeywordAreaState keywordArea;

void* newNode(std::size_t size, uint16_t nodeType) {
  auto* node = static_cast<anynode*>(nd_alloc(static_cast<unsigned>(size), DLL_ALLOC_NODE));
  // Throwing here lets callers link and fill the node without a null test.
  if (!node) throw ScanAborted{};
  node->nodeType = nodeType;
  return node;
}

void flagKept(void* node) {
  auto* n = static_cast<anynode*>(node);
  // A node already in error is left as it is, so a later call cannot make a flagHard() error
  // recoverable again.
  if (n && !(n->nodeFlags & ND_IN_ERROR)) n->nodeFlags |= ND_IN_ERROR | ND_KEPT;
}

void flagHard(void* node) {
  auto* n = static_cast<anynode*>(node);
  if (!n) return;
  n->nodeFlags |= ND_IN_ERROR;
  // Clearing ND_KEPT also overrides an earlier flagKept() on the same node.
  n->nodeFlags &= static_cast<uint8_t>(~ND_KEPT);
}

char column(const char* text, int index) {
  if (!text || index < 0) return ' ';
  // The reader ends every statement with a NUL; nothing is read past it.
  const size_t length = strnlen(text, static_cast<size_t>(index) + 1);
  // With index 5 and a three-character text, length is 3 and the result is a blank.
  return static_cast<size_t>(index) < length ? text[index] : ' ';
}

bool blankColumns(const char* text, int from, int count) {
  if (!text || count <= 0) return true;
  // Positions before the text and past its NUL are blank.
  const int end = from + count;
  // The end is clamped to 0 before the cast, since a negative value would become a huge size. With
  // from 16, count 28 and a 20-character text, only offsets 16 to 19 are compared.
  const int length = static_cast<int>(strnlen(text, static_cast<size_t>(std::max(end, 0))));
  for (int i = std::max(from, 0); i < end && i < length; ++i)
    if (text[i] != ' ') return false;
  return true;
}

void reportAt(unsigned long message, int position, int width, const char* line, const IString& insert) {
  if (!ddsDiags) return;
  // A negative position is reported as 0 rather than wrapping to a large unsigned column.
  ddsDiags->addErrorMessage(message, position < 0 ? 0u : static_cast<unsigned>(position),
                            static_cast<unsigned>(width), IString(line ? line : ""), insert);
}

// Node and scanner buffers hold the same 12 characters.
static_assert(ND_LINENUM_LEN == LINENUM_TEXT_SIZE, "line-number buffers differ");

// At the end of the source an empty text is copied, so no earlier line number stays behind.
void takeLineNumber() { copyLineNumber(scanRun.LineNum, scanRun.SrcPtr ? scanRun.SrcPtr->lineNumber : ""); }

char* statementText() { return scanRun.SrcPtr ? scanRun.SrcPtr->text : nullptr; }

bool fileHasIndara() { return scanRun.FilePtrDfsn && (scanRun.FilePtrDfsn->fileFlagsA & FFA_INDARA); }

const keyword_table* prtKeywordEntry(unsigned token) {
  for (const keyword_table& e : TF_keyword)
    if (e.token == token) return &e;
  return nullptr;
}

uint16_t prtValueToken(const par_table* table, const char* name) {
  const par_table* v = Schpmtab(name, table);
  return v ? v->token : 0;
}

}  // namespace prtscan
