// Join specifications, key fields and select/omit specifications of a
// logical record format: one node per statement, its columns checked and its
// keywords scanned.
#include <cstring>

#include "dds/ddsverify/scannerapi.h"
#include "dds/logicalscan/lfscanner.h"

namespace lfscan {

namespace {

// Bits of ND_Join::joinFlags.
constexpr uint8_t kJoinOutOfOrder = 0x04;

// strchr also finds the terminating zero of the set, so without the second test a zero character
// would count as a member of every set.
bool nameTypeIs(const char* set) {
  const char c = column(17);
  return std::strchr(set, c) != nullptr && c != '\0';
}

// Copies no terminator, so the rest of the name must already be zero. A length of zero, one that
// fills the whole name, or a range past column 80 leaves the name untouched.
void copyName(char* name, int position, int length) {
  if (length > 0 && length < ND_NAME_LEN && position >= 0 && position + length <= 80)
    std::memcpy(name, scanRun.SrcPtr->text + position, static_cast<size_t>(length));
}

}  // namespace

// Entered at a J statement; a blank, R, K, S or O in column 17 hands control back to
// ScanLogicalRecordContents. Any other character, such as X, stays in the loop and becomes a join
// node in error.
void ScanLogicalJoins() {
  while (scanRun.SrcPtr && !scan.stopped && !nameTypeIs("R KSO")) {
    auto* join = static_cast<ND_Join*>(newNode(sizeof(ND_Join), NT_JOIN));
    if (!join) return;
    *scan.joinLink = join;
    scanRun.CurJoinPtr = join;
    // The link moves on to the new node's next, so joins keep their source order until linkRecord
    // points it at another record.
    scan.joinLink = &join->next;
    if (scan.sequenceError) {
      join->joinFlags |= kJoinOutOfOrder;
      join->nodeFlags |= ND_IN_ERROR;
    }
    checkConditioning();
    if (column(17) != 'J') {
      join->nodeFlags |= ND_IN_ERROR;
      reportAt(ddsmsg::kMsgBadCharacter, 17, 1);
    }
    if (column(18) != ' ') reportAt(ddsmsg::kMsgColumn18, 18, 1);
    // A join has no name, so the ten name columns 19 to 28 must be blank too.
    if (!columnsBlank(19, 28)) reportAt(ddsmsg::kMsgJoinPositional, 19, 10);
    TakeComments(&join->joinComments);
    HandleDBCols29to44(ddsmsg::kMsgJoinPositional);
    scanRun.CurKeywd = nullptr;
    scanRun.Pass1 = 1;
    // Comes last because it reads further lines: the column checks above need the statement's own
    // line.
    ScanLogicalKeywordArea(SPEC_JOIN, &join->joinKeywords);
  }
}

// A blank ends this loop, unlike in ScanLogicalSelectOmits, because after a key it starts a field
// statement, which the caller reports as out of order.
void ScanLogicalKeyFields() {
  scanRun.CurKeyPtr = nullptr;
  while (scanRun.SrcPtr && !scan.stopped && !nameTypeIs("R SOJ")) {
    ND_Key* key = startKeyNode(scan.keyLink, scan.sequenceError);
    if (!key) {  // the node store is full: nothing more is built
      scan.stopped = true;
      return;
    }
    const bool markedKey = column(17) == 'K';
    if (!markedKey) reportAt(ddsmsg::kMsgBadCharacter, 17, 1);
    if (column(18) != ' ') reportAt(ddsmsg::kMsgColumn18, 18, 1);
    // Positions count from 0, so 18 is column 19. VerName may change both values, and copyName
    // takes the name from the result.
    int position = 18;
    int length = 10;
    // An invalid name sets both flags. A valid one is merely not usable when the record takes no
    // keys at this point or column 17 is not K.
    if (!VerName(scanRun.SrcPtr->text, NAME_KEY, &position, &length, ""))
      key->keyFlags |= kKeyNameInvalid | kKeyNotUsable;
    else if (!scan.keysAllowed || !markedKey)
      key->keyFlags |= kKeyNotUsable;
    TakeComments(&key->keyComments);
    HandleDBCols29to44(ddsmsg::kMsgKeyPositional);
    // The error bit follows keyFlags alone: on a usable key it is cleared, whatever the calls
    // above left in it.
    if (key->keyFlags & kKeyNotUsable)
      key->nodeFlags |= ND_IN_ERROR;
    else
      key->nodeFlags &= static_cast<uint8_t>(~ND_IN_ERROR);
    copyName(key->keyName, position, length);
    scanRun.CurFldPtr = nullptr;
    scanRun.CurKeywd = nullptr;
    ScanLogicalKeywordArea(SPEC_KEY, &key->keyKeywords);
  }
}

void ScanLogicalSelectOmits() {
  scanRun.CurSOPtr = nullptr;
  scanRun.SpecType = SPEC_SLTOMT;
  // The loop starts at an S or O statement, so a kind is always known for
  // the AND continuations.
  bool select = column(17) != 'O';
  // Blank is not in the set, as it continues the current group: S, blank, O gives SO_SELECT, then
  // SO_AND | SO_SELECT, then neither.
  while (scanRun.SrcPtr && !scan.stopped && !nameTypeIs("RKJ")) {
    auto* spec = static_cast<ND_Sltomt*>(newNode(sizeof(ND_Sltomt), NT_SLTOMT));
    if (!spec) return;
    if (scan.sequenceError) {
      spec->soFlags |= SO_OUT_OF_ORDER;
      spec->nodeFlags |= ND_IN_ERROR;
    }
    *scan.selectOmitLink = spec;
    scanRun.CurSOPtr = spec;
    scan.selectOmitLink = &spec->next;
    checkConditioning();
    switch (column(17)) {
      case 'S': select = true; break;
      case 'O': select = false; break;
      case ' ': spec->soFlags |= SO_AND; break;
      default:
        spec->nodeFlags |= ND_IN_ERROR;
        reportAt(ddsmsg::kMsgBadCharacter, 17, 1);
        spec->soFlags |= SO_AND;
        break;
    }
    if (select) spec->soFlags |= SO_SELECT;
    if (column(18) != ' ') reportAt(ddsmsg::kMsgColumn18, 18, 1);
    TakeComments(&spec->soComments);
    // All ten columns are copied before the keywords are scanned, since that moves the source
    // line. The check of the name waits until it is known whether ALL was given.
    std::memcpy(spec->soName, scanRun.SrcPtr->text + 18, 10);
    spec->soName[10] = 0;
    HandleDBCols29to44(ddsmsg::kMsgPositionalEntries);
    scanRun.Pass1 = 1;
    ScanLogicalKeywordArea(SPEC_SLTOMT, &spec->soKeywords);
    if (scan.stopped) return;
    if (!QueryKwd(spec->soKeywords, TK_LF_ALL)) {
      int position = 0;
      int length = 10;
      // Checks the copy in the node, so the node's own line number is passed along for reports.
      if (VerName(spec->soName, NAME_FIELD, &position, &length, spec->linenum)) {
        spec->soFlags &= static_cast<uint8_t>(~SO_NAME_INVALID);
      } else {
        spec->soFlags |= SO_NAME_INVALID;
        spec->nodeFlags |= ND_IN_ERROR;
      }
      if (length >= 0 && length <= 10) spec->soName[length] = 0;
    } else {
      // ALL tests no field: the name is kept as written, without blanks.
      int length = 10;
      while (length > 0 && spec->soName[length - 1] == ' ') --length;
      spec->soName[length] = 0;
    }
  }
}

}  // namespace lfscan
