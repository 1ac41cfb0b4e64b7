// The logical-file scanner's private state and the steps of the scan that
// its files share. One scan runs at a time; the entry resets the state.
#pragma once

#include <cstdint>

#include "dds/ddsverify/scannerapi.h"

namespace lfscan {

// Limits, counted per record format.
constexpr int kMaxFieldsPerRecord = 8000;
constexpr int kMaxBasedOnFiles = 32;

// Handler results besides message numbers.
constexpr int kReaderFailed = kDbAreaReaderFailed;
constexpr int kReported = kDbAreaReported;

// The keyword table of logical files (46 entries sorted by name, UNKNOWN
// last) and its count.
constexpr int kKeywordCount = 46;
extern const keyword_table LF_keyword[kKeywordCount];
// The table entry of a logical-file keyword token (UNKNOWN for any other).
const keyword_table* LogicalKeywordEntry(unsigned token);

struct ScanState {
  // Where the next record, join, field, key field and select/omit goes.
  ND_Record** recordLink = nullptr;
  ND_Join** joinLink = nullptr;
  ND_Field** fieldLink = nullptr;
  ND_Key** keyLink = nullptr;
  ND_Sltomt** selectOmitLink = nullptr;
  ND_Field* lastField = nullptr;  // the last field of the current record
  // Root name of the source (a block of the node store) and its length.
  const char* rootName = nullptr;
  int rootLength = 0;
  bool sequenceError = false;   // 7913 or 7420 reported for the current record
  bool duplicateName = false;   // the last record name was a duplicate
  bool fieldSeen = false;
  bool keySeen = false;
  bool selectOmitSeen = false;
  bool firstGroup = false;      // the record contents loop is in its first round
  bool keysAllowed = false;
  bool formatRecord = false;    // the record takes its fields from FORMAT
  bool pfileTaken = false;
  // Counts of the current record format: the based-on files found and the
  // field statements taken.
  uint16_t basedOnCount = 0;
  int fieldCount = 0;
  // Columns 29-37 and the line of the current field statement, kept while
  // its keyword area reads further lines.
  src_rec_info savedField{};
  char savedFieldText[81] = {};
  // A node could not be allocated: the scan ends.
  bool stopped = false;
};
extern ScanState scan;

// Columns of the current statement, reports at them, marks and the
// keywords held against the data type: shared with the physical-file scanner.
using dbscan::checkConditioning;
using dbscan::checkKeywordsAgainstType;
using dbscan::column;
using dbscan::columnsBlank;
using dbscan::reportAt;
using dbscan::setHardError;
using dbscan::setSoftError;
using dbscan::startKeyNode;
using dbscan::kKeyNameInvalid;
using dbscan::kKeyNotUsable;
// Reports `message` at the 0-based position `position` (one column) on the
// line `line`, as handlers report at ParmPos on LineNum.
void reportAtPosition(unsigned message, int position, const char* line);
// A zero-filled node of `size` bytes of type `type` carrying the current
// statement's line; null (and the scan stopped) when the store is full.
void* newNode(unsigned size, uint16_t type);
// Starts the per-record counts (based-on files, field statements).
void startRecordCounts();
// Links a new record at the record link, makes it current and points the
// join, field, key and select/omit links at its chains.
void linkRecord(ND_Record* record);
// The run's source is eligible for host extraction.
bool hostExtractionRuns();

// The steps of the scan.
void ScanLogicalRecordContents();
void ScanLogicalRecord(int namePosition, int nameLength, int nameValid);
int ScanLogicalFields();
void ScanLogicalJoins();
void ScanLogicalKeyFields();
void ScanLogicalSelectOmits();
void ScanLogicalKeywordArea(SpecLevels level, ND_Keyword** head);
void ReportUnendedLogicalKeyword();

// Parameter handlers of the scanner's own keywords.
int HandleSST(ND_Parm** parms);
int HandleRENAME(ND_Parm** parms);
int HandleJREF(ND_Parm** parms);
int HandleJOIN(const keyword_table* entry, ND_Parm** parms);
int HandleJFLD(const keyword_table* entry, ND_Parm** parms);
int HandlePFILEorJFILE(const keyword_table* entry, ND_Parm** parms);
int HandleJDUPSEQ(ND_Parm** parms);
int HandleCONCAT(const keyword_table* entry, ND_Parm** parms);

}  // namespace lfscan
