// What the syntax scanners of physical and logical files share: the columns
// of the current statement, reports at them, node making and marks, and the
// keyword area (columns 45-80 and the continuation statements that follow).
// In the keyword area each keyword becomes a keyword node, is checked
// against its level, and its parameters go to the scanner's handler; what
// the handler returns decides the keyword's state and message.
#pragma once

#include <cstdint>

#include "dds/ddsverify/scanstate.h"
#include "platform/win/exports.h"

namespace dbscan {

// The character of 1-based `column` of the current statement (blank when
// there is none).
PLAT_EXPORT char column(int column);
// Whether 1-based columns from..to of the current statement are blank.
PLAT_EXPORT bool columnsBlank(int from, int to);
// Reports `message` over `width` columns from 1-based `column`, on the line
// `line` (empty: the current statement).
PLAT_EXPORT void reportAt(unsigned long message, int column, unsigned width, const char* line = "",
                          const char* insert1 = nullptr);
// Columns 7-16 (conditioning) must be blank on every database-file
// statement: 7416 over them.
PLAT_EXPORT void checkConditioning();
// Columns 7-18 of a field statement: no conditioning, a blank name type
// (7410 otherwise) and a blank column 18 (7415); false when the name type
// is not blank.
PLAT_EXPORT bool checkFieldStatementStart();
// A zero-filled node of `size` bytes of type `type` carrying the current
// statement's line; null when the node store is full (reported already).
PLAT_EXPORT void* newNode(unsigned size, uint16_t type);
// Key-field flag bits of a database file's key node.
constexpr uint8_t kKeyNameInvalid = 0x01;
constexpr uint8_t kKeyOutOfOrder = 0x08;
constexpr uint8_t kKeyNotUsable = 0x20;
// Starts the key-field node of the current statement: made, linked at
// `*link` (which moves on to the new node's next link), owned by the current
// record, marked out of order when `outOfOrder`, and its conditioning
// columns checked. Null when the node store is full (reported already).
PLAT_EXPORT ND_Key* startKeyNode(ND_Key**& link, bool outOfOrder);
// In error without kept; in error and kept unless already in error.
PLAT_EXPORT void setHardError(void* node);
PLAT_EXPORT void setSoftError(void* node);
// Every usable keyword of the field against the field's data type.
PLAT_EXPORT void checkKeywordsAgainstType(ND_Field* field);
// The field kind of a named field of a physical or logical file, once its
// data type is settled: a blank data type is the file's default (packed
// with decimal positions, character without), a float whose FLTPCN keyword
// (`precision`, values `values`) says *DOUBLE has double precision; the
// other types as in a display or printer file.
PLAT_EXPORT void setFieldKind(ND_Field* field, tokens precision, const par_table* values);

// Starts the scan of `file`: the scanner's current nodes cleared and the
// first statement read. False (the file in error) for a source without
// statements, which `emptyMessage` says is also reported (5234: no record
// format); else `rootName` and `rootLength` give the source member's name
// (null and 0 when it has none).
PLAT_EXPORT bool startScan(ND_File* file, const char** rootName, int* rootLength, bool emptyMessage);
// The name of the current record statement (columns 19-28), checked: a
// valid name, not the source member's name (5235), not given before (5236).
struct RecordName {
  int position = 18;
  int length = 10;
  bool valid = false;
  bool duplicate = false;  // reported; the record stays recoverable
};
PLAT_EXPORT RecordName checkRecordName(const char* rootName, int rootLength);

}  // namespace dbscan

// Handler results besides 0 (accepted) and a message number to report.
constexpr int kDbAreaReaderFailed = -1;  // the parameter reader failed: the statement ends
constexpr int kDbAreaReported = -2;      // the handler reported its own message

// What a scanner gives the keyword area.
struct DbKeywordArea {
  const keyword_table* table;  // sorted by name, UNKNOWN last
  int count;
  unsigned unknownToken;
  unsigned textToken;   // TEXT: its text is cut to the field or record
  unsigned checkToken;  // CHECK: one keyword per value afterwards (field level)
  // The parameter handler of the keyword `k` of table entry `e`.
  int (*runHandler)(ND_Keyword* k, const keyword_table* e);
  // A result the area reports nowhere (the count check of the clean-up
  // reports what is missing); may mark what the keyword leaves unusable.
  void (*onQuietResult)(ND_Keyword* k);
  // A keyword whose statement ended inside its parameters: marks and
  // reports it. `entry` is the table entry being scanned.
  void (*reportUnended)(ND_Keyword* k, const keyword_table* entry);
  // A zero-filled node carrying the current line; null ends the scan.
  void* (*newNode)(unsigned size, uint16_t type);
  // The scan has ended (a node could not be made).
  bool (*stopped)();
};

// Scans the keyword area of the current statement at `level` into the
// chain `head` (appending).
PLAT_EXPORT void ScanDbKeywordArea(const DbKeywordArea& area, SpecLevels level, ND_Keyword** head);
// Reports the current keyword as unended, once per keyword.
PLAT_EXPORT void ReportUnendedDbKeyword();
