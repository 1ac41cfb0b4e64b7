// Parameter handlers of DSPSIZ (the file's display-size table), DSPMOD and
// WINDOW.
#include <cstdlib>
#include <cstring>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenscan/handlers.h"
#include "dds/screenscan/handlerutil.h"

using namespace dsphandlers;

namespace {

constexpr int kSmallRows = 24;
constexpr int kSmallColumns = 80;
constexpr int kLargeRows = 27;
constexpr int kLargeColumns = 132;

// Copies a name into a buffer of `size` bytes, cut to fit.
void copyName(char* target, size_t size, const char* name) {
  // At most size - 1 bytes are taken, which leaves room for the terminator. A size of 0 would wrap
  // around, so callers must pass at least 1.
  const size_t n = strnlen(name, size - 1);
  std::memcpy(target, name, n);
  target[n] = 0;
}

// Sets one entry of the file's display-size table.
void setSize(ND_File* f, int index, const char* name, uint16_t code) {
  ND_DspSizEntry& e = f->dspSizes[index];
  std::memset(e.name, 0, sizeof e.name);
  copyName(e.name, sizeof e.name, name);
  // The code is the order in which the sizes were written, not the slot: DSPSIZ(*DS4 *DS3) gives
  // slot 1 the code 1 and slot 0 the code 2.
  e.defined = code;
  // The slot alone decides the dimensions: index 0 is 24x80 and index 1 is 27x132. The numbers
  // written in the keyword serve only to choose the slot.
  e.rows = index == 0 ? kSmallRows : kLargeRows;
  e.columns = index == 0 ? kSmallColumns : kLargeColumns;
}

// Leaves the file without display sizes after a contradictory DSPSIZ.
void clearSizes(ND_File* f) {
  for (ND_DspSizEntry& e : f->dspSizes) {
    std::memset(e.name, 0, sizeof e.name);
    e.defined = 0;
  }
  f->dspsizCount = 0;
}

const char* defaultSizeName(int index) { return index == 0 ? "*DS3" : "*DS4"; }

// DSPSIZ(*DS3 [*DS4]) or DSPSIZ(*DS4 [*DS3]).
int readSpecialSizes(ND_File* f, ND_Parm** slot, keyword_table* entry, Value v) {
  // Narrows the limit of 6 set by HandleDSPSIZ, because this form has no separate rows, columns
  // and names.
  entry->minParms = 1;
  entry->maxParms = 2;
  const bool ds3 = valueIs("*DS3");
  if (ds3 || valueIs("*DS4")) {
    // Doubles as the slot in dspSizes and as the value of primaryDspsiz; 1 - first is then the
    // slot of the other size.
    const int first = ds3 ? 0 : 1;
    if (const unsigned rc = store(76, slot, v, 0)) {
      scanRun.ErrInKwParm = 1;
      return static_cast<int>(rc);
    }
    if (readValue(v)) return kStatementEnded;
    if (listEnded()) {
      setSize(f, first, defaultSizeName(first), 1);
      f->dspsizCount = 1;
      f->primaryDspsiz = static_cast<uint8_t>(first);
      return 0;
    }
    ++scanRun.ParCnt;
    if (valueIs(defaultSizeName(1 - first))) {
      if (const unsigned rc = store(76, slot, v, 0)) {
        scanRun.ErrInKwParm = 1;
        return static_cast<int>(rc);
      }
      setSize(f, first, defaultSizeName(first), 1);
      setSize(f, 1 - first, defaultSizeName(1 - first), 2);
      f->dspsizCount = 2;
      f->primaryDspsiz = static_cast<uint8_t>(first);
      return 0;
    }
    // This message is returned instead of reported here, so its position has to be left in
    // ParmPos. DSPSIZ(*DS3 *DS3) ends here with kMsgSizeTwice.
    scanRun.ParmPos = v.pos;
    return static_cast<int>(valueIs(defaultSizeName(first)) ? ddsmsg::kMsgSizeTwice : ddsmsg::kMsgBadSizeValue);
  }
  if (scanRun.LenKeywdData == 1) {
    report(ddsmsg::kMsgSizeNameLength, v.pos);
  } else {
    report(ddsmsg::kMsgBadSizeValue, v.pos);
    scanRun.ErrInKwParm = 1;
  }
  // The first value has already been refused, but the second is still read so that a fault in it
  // is reported in the same pass. Nothing is stored from here on.
  if (readValue(v)) return kStatementEnded;
  if (listEnded()) return kReported;
  ++scanRun.ParCnt;
  if (!valueIs("*DS3") && !valueIs("*DS4")) {
    report(ddsmsg::kMsgBadSizeValue, v.pos);
    scanRun.ErrInKwParm = 1;
  }
  return kReported;
}

// One size of the numeric form as written.
struct WrittenSize {
  int rows = 0;
  int columns = 0;
  int rowsPos = 0;
  // Line numbers are copied as text because scanRun.LineNum belongs to the value being read, while
  // repeated sizes are reported only after the whole list has been read.
  char rowsLine[LINENUM_TEXT_SIZE] = "";
  bool named = false;
  char name[ND_NAME_LEN] = "";
  ND_Parm* nameNode = nullptr;
  int namePos = 0;
  char nameLine[LINENUM_TEXT_SIZE] = "";
};

// Text that does not begin with a number gives 0, as strtol does.
int numberOfValue() { return static_cast<int>(std::strtol(scanRun.KeywdData, nullptr, 10)); }

void copyLine(char* target, const char* source) { copyName(target, LINENUM_TEXT_SIZE, source); }

// DSPSIZ(rows columns [*name] [rows columns [*name]]).
int readNumericSizes(ND_File* f, ND_Parm** slot, Value v) {
  WrittenSize sizes[2];
  int count = 0;
  int result = 0;
  for (int s = 0; s < 2; ++s) {
    WrittenSize& size = sizes[s];
    count = s + 1;
    size.rows = numberOfValue();
    size.rowsPos = v.pos;
    copyLine(size.rowsLine, scanRun.LineNum);
    unsigned rc = store(48, slot, v, 0);
    // A wrong size value is reported at once and reading goes on, so the columns are checked too.
    // Other failures of store end the handler and are returned unreported.
    if (rc == ddsmsg::kMsgDisplaySizeValue) {
      report(rc, v.pos);
      result = kReported;
    } else if (rc) {
      return static_cast<int>(rc);
    }
    const int expectedColumns = size.rows == kSmallRows ? kSmallColumns : kLargeColumns;

    if (const int rc = readRequiredValue(v)) return rc;
    size.columns = numberOfValue();
    rc = store(49, slot, v, 0);
    if (rc == ddsmsg::kMsgDisplaySizeValue) {
      report(rc, v.pos);
      result = kReported;
    } else if (rc) {
      // Catches columns that store accepts but that do not belong to the rows: after 24 rows only
      // 80 will do, after any other row count only 132.
      return static_cast<int>(rc);
    } else if (size.columns != expectedColumns) {
      report(ddsmsg::kMsgDisplaySizeValue, v.pos);
      result = kReported;
    }

    if (readValue(v)) return kStatementEnded;
    if (listEnded()) break;
    ++scanRun.ParCnt;
    // A value without an asterisk is not consumed here. It stays the current value, and the next
    // round takes it as the rows of the second size without reading again.
    if (startsWith('*')) {
      ND_Parm* node = nullptr;
      if (const unsigned nameRc = store(11, slot, v, 0, &node)) {
        report(nameRc, v.pos);
        result = kReported;
      } else {
        size.named = true;
        copyName(size.name, sizeof size.name, scanRun.KeywdData);
        size.nameNode = node;
        size.namePos = v.pos;
        copyLine(size.nameLine, scanRun.LineNum);
      }
      if (readValue(v)) return kStatementEnded;
      if (listEnded()) break;
      ++scanRun.ParCnt;
    }
    // After the second size and its optional name the list should have ended, so the value just
    // read is one too many.
    if (s == 1) {
      report(ddsmsg::kMsgDisplaySizeNotValidHere, v.pos);
      result = kReported;
      break;
    }
  }
  // The file's size table is not touched until the whole list has been read without a fault.
  if (result) return result;

  const int first = sizes[0].rows == kSmallRows ? 0 : 1;
  setSize(f, first, sizes[0].named ? sizes[0].name : defaultSizeName(first), 1);
  f->dspsizCount = 1;
  f->primaryDspsiz = static_cast<uint8_t>(first);
  if (count < 2) return 0;

  const WrittenSize& second = sizes[1];
  if (second.rows == sizes[0].rows && second.columns == sizes[0].columns) {
    scanRun.ErrInKwParm = 1;
    report(ddsmsg::kMsgSizeTwice, second.rowsPos, second.rowsLine);
    clearSizes(f);
    return kReported;
  }
  // The sizes differ but share one name. Only the second name's node is flagged, and the message
  // goes to where that name was written.
  if (sizes[0].named && second.named && !std::strcmp(sizes[0].name, second.name)) {
    hardFlag(second.nameNode);
    report(ddsmsg::kMsgSizeTwice, second.namePos, second.nameLine);
    clearSizes(f);
    return kReported;
  }
  // With two names the second size takes the slot the first left free. Otherwise its rows decide:
  // 24 goes to slot 0, anything else to slot 1.
  const int other = sizes[0].named && second.named ? 1 - first : (second.rows == kSmallRows ? 0 : 1);
  setSize(f, other, second.named ? second.name : defaultSizeName(other), 2);
  f->dspsizCount = 2;
  // Comparing the finished table also catches a written name that equals the other size's default.
  // If store accepts the name in DSPSIZ(24 80 *DS4 27 132), slot 0 is called *DS4 and slot 1 gets
  // *DS4 by default.
  if (!std::strcmp(f->dspSizes[0].name, f->dspSizes[1].name)) {
    // Without a name of its own the second size is marked at its rows.
    report(ddsmsg::kMsgSizeTwice, second.named ? second.namePos : second.rowsPos,
           second.named ? second.nameLine : second.rowsLine);
    clearSizes(f);
    return kReported;
  }
  return 0;
}

// The display-size index a WINDOW keyword's limits are read for.
int windowSizeIndex(const ND_File* f, const ND_Keyword* keyword) {
  // A display-size condition on the keyword itself goes before the file's primary size. An index
  // above 1 is ignored, and slot 0 is the last resort, also when there is no file.
  if (keyword->condKind == COND_DSPSIZ && keyword->condition.dsz <= 1) return keyword->condition.dsz;
  return f && f->primaryDspsiz <= 1 ? f->primaryDspsiz : 0;
}

// A WINDOW option after the size values (*MSGLIN, *NOMSGLIN, *RSTCSR,
// *NORSTCSR), or null.
const par_table* windowOption(const keyword_table* entry) {
  const par_table* value = Schpmtab(scanRun.KeywdData, entry->parms);
  // *DFT is in the same value table but may only stand first, where HandleWINDOW deals with it, so
  // it is no option here.
  return value && value->token != TK_STAR_DFT ? value : nullptr;
}

// Range test of one stored WINDOW value; 0 or the message reported.
unsigned checkWindowValue(const ND_Parm* p, int sizeIndex) {
  const int value = p->parmValue.num16;
  unsigned number = 0;
  switch (p->parmType) {
    case PAR_WINDOW_LINE: if (value < 1 || value > 27) number = ddsmsg::kMsgLineNumberRange; break;
    case PAR_WINDOW_POS: if (value < 1 || value > 132) number = ddsmsg::kMsgPositionNumberRange; break;
    case PAR_WINDOW_LINES: if (value < 1 || value > 25) number = ddsmsg::kMsgWindowLines; break;
    case PAR_WINDOW_POSITIONS: if (value < 1 || value > 128) number = ddsmsg::kMsgWindowPositions; break;
    // Fields given with & and special values are stored under other types and have no number to
    // test.
    default: return 0;
  }
  if (!number) return 0;
  if (number == ddsmsg::kMsgWindowLines || number == ddsmsg::kMsgWindowPositions)
    report(number, p->column, p->linenum, IString(value), IString(sizeIndex == 0 ? "24x80" : "27x132"));
  else
    report(number, p->column, p->linenum);
  // Any value out of range is reported, but only one below 1 also marks the parameter as in error.
  if (value < 1) scanRun.ErrInKwParm = 1;
  return number;
}

}  // namespace

extern "C" {

int HandleDSPSIZ(ND_Parm** slot, keyword_table* entry) {
  if (!entry) return ddsmsg::kMsgParameterMissing;
  entry->minParms = 1;
  entry->maxParms = 6;
  Value v;
  if (const int rc = openList(v)) return rc;
  ND_File* f = scanRun.FilePtrDfsn;
  if (!f) return ddsmsg::kMsgParameterMissing;
  // The first character of the first value selects the form for the whole list; the two forms
  // cannot be mixed.
  if (startsWith('*')) return readSpecialSizes(f, slot, entry, v);
  return readNumericSizes(f, slot, v);
}

int HandleDSPMOD(ND_Parm** slot) {
  Value v;
  if (const int rc = openList(v)) return rc;
  if (startsWith('*')) {
    // The length counts the asterisk, so one to seven characters may follow it.
    if (scanRun.LenKeywdData < 2 || scanRun.LenKeywdData > 8) {
      scanRun.ParmPos = v.pos;
      return static_cast<int>(ddsmsg::kMsgTooLong);
    }
    return static_cast<int>(store(11, slot, v, 0));
  }
  scanRun.ParmPos = v.pos;
  if (isLiteralOrNumber(v.kind, true)) {
    scanRun.ErrInKwParm = 1;
    return static_cast<int>(ddsmsg::kMsgWrongValueKind);
  }
  report(ddsmsg::kMsgNameWithoutAsterisk, v.pos);
  return kReported;
}

int HandleWINDOW(ND_Keyword* keyword, keyword_table* entry) {
  if (!keyword || !entry) return ddsmsg::kMsgParameterMissing;
  const int sizeIndex = windowSizeIndex(scanRun.FilePtrDfsn, keyword);
  entry->minParms = 4;
  entry->maxParms = 6;
  scanRun.ParCnt = 0;
  Value v;
  if (const int rc = openList(v)) return rc;

  ND_Parm** slot = chainEnd(&keyword->firstParm);
  // Nodes are collected while reading so that their ranges can be tested after the list is
  // complete. Six places match the largest maxParms.
  ND_Parm* values[6] = {};
  int stored = 0;
  int result = 0;
  bool defaultForm = false;
  auto keep = [&](ND_Parm* node) {
    if (node && stored < 6) values[stored++] = node;
  };

  ND_Parm* node = nullptr;
  unsigned rc = 0;
  const char c0 = scanRun.KeywdData[0];
  const par_table* first = Schpmtab(scanRun.KeywdData, entry->parms);
  if (c0 == '&') {
    rc = store(68, slot, v, 0, &node);
  } else if (std::strchr("0123456789+-.,)", c0)) {
    rc = store(PAR_WINDOW_LINE, slot, v, 0, &node);
  } else if (first && first->token == TK_STAR_DFT) {
    rc = store(PAR_SPECIAL_VALUE, slot, v, first->token, &node);
    defaultForm = true;
    // *DFT stands for both line and position, so the list is one value shorter: 3 to 5 instead of
    // 4 to 6.
    entry->minParms = 3;
    entry->maxParms = 5;
  } else if (c0 == '*') {
    rc = ddsmsg::kMsgValueNotAllowed;
  } else {
    // WINDOW(record): the window of another record.
    entry->minParms = 1;
    entry->maxParms = 1;
    return static_cast<int>(store(PAR_REF_RECORD_NAME, slot, v, 0));
  }
  if (rc) {
    report(rc, v.pos);
    result = kReported;
  }
  keep(node);

  // The first value is already taken, so position starts at 2. The bound is read from entry on
  // each round and is 5 after *DFT, otherwise 6.
  for (int position = 2; position <= entry->maxParms; ++position) {
    const int readRc = readValue(v);
    if (readRc || listEnded()) {
      // The list ended before the required values were there: WINDOW(5 10 8) stops at position 4
      // while minParms is 4. The message goes to the keyword, since there is no value to point at.
      if (position <= entry->minParms) {
        report(position == 2 ? ddsmsg::kMsgParmNameFirstChar : ddsmsg::kMsgWindowTooManyParms, keyword->column,
               keyword->linenum);
        entry->minParms = static_cast<int16_t>(scanRun.ParCnt);
        scanRun.ErrInKwParm = 1;
        return readRc ? kStatementEnded : kReported;
      }
      if (readRc) return kStatementEnded;
      break;
    }
    ++scanRun.ParCnt;
    node = nullptr;
    rc = 0;
    switch (position) {
      case 2:
        if (defaultForm)
          rc = store(PAR_WINDOW_LINES, slot, v, 0, &node);
        else
          rc = store(startsWith('&') ? 68 : PAR_WINDOW_POS, slot, v, 0, &node);
        break;
      case 3:
        rc = store(defaultForm ? PAR_WINDOW_POSITIONS : PAR_WINDOW_LINES, slot, v, 0, &node);
        break;
      case 4:
        // In the *DFT form the sizes were positions 2 and 3, so the fourth value is already an
        // option and falls through.
        if (!defaultForm) {
          rc = store(PAR_WINDOW_POSITIONS, slot, v, 0, &node);
          break;
        }
        [[fallthrough]];
      default: {
        const par_table* option = windowOption(entry);
        rc = option ? store(PAR_SPECIAL_VALUE, slot, v, option->token, &node) : ddsmsg::kMsgValueNotAllowed;
        break;
      }
    }
    // A refused value does not end the loop; the values after it are still read and checked.
    if (rc) {
      hardFlag(keyword);
      report(rc, v.pos);
      result = kReported;
    }
    keep(node);
  }
  if (result) return result;

  // Range tests run only on a list whose values were all accepted, and maxParms is first lowered
  // to the number of values counted.
  entry->maxParms = static_cast<int16_t>(scanRun.ParCnt);
  for (int i = 0; i < stored; ++i)
    if (checkWindowValue(values[i], sizeIndex)) result = kReported;
  return result;
}

}  // extern "C"
