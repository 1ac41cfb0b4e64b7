// formextractlf: resolves what a logical file's record format is built on.
// ExtFormat takes the record format named by a FORMAT keyword; ExtPJFile
// looks up each file that a PFILE or JFILE keyword names and sets its
// parameter node's extractStatus. Until a host-request layer is installed
// there is no host to ask: both answer that the host did not check the name,
// which the scanner reports as a warning and accepts as given.
#pragma once

#include <cstdint>

#include "forms/formworkspace/nodes.h"
#include "platform/win/exports.h"

/* One-byte result of the extraction calls; 0 success. */
typedef uint8_t EXTRC;

/* Results and file statuses this library gives. */
enum extrc_lf_values {
  EXTRC_LF_OK = 0,
  EXTRC_LF_UNRESOLVED = 1,    /* ExtPJFile: the file list could not be resolved at all */
  EXTRC_LF_FILE_NOT_FOUND = 5, /* the file named was not found */
  EXTRC_LF_NOT_CHECKED = 63    /* no host checked the name; it is taken as given */
};

#ifdef __cplusplus
extern "C" {
#endif

/* The record format that `format` (a FORMAT keyword of `record`) names. */
PLAT_EXPORT EXTRC ExtFormat(ND_File* file, ND_Record* record, ND_Keyword* format);

/* Looks up the files of `fileKeyword` (kind 'P' PFILE, 'J' JFILE); `usable`
 * is 1 when no PFILE keyword of the record is in error. Returns 1 when the
 * list could not be resolved at all; otherwise every parameter node of the
 * keyword has its extractStatus set, 0 for a file that was found. */
PLAT_EXPORT int ExtPJFile(ND_File* file, ND_Record* record, ND_Keyword* fileKeyword, char kind, int usable);

#ifdef __cplusplus
}

// What needs the host goes through this interface; tests install a double.
class PLAT_TEST_EXPORT LogicalFileExtraction {
public:
  virtual ~LogicalFileExtraction() = default;
  // The built-in answers: the file is not found.
  virtual EXTRC format(ND_File* file, ND_Record* record, ND_Keyword* format);
  // Sets the status of one named file (a parameter node of the keyword).
  virtual EXTRC basedOnFile(ND_File* file, ND_Record* record, ND_Keyword* fileKeyword, char kind,
                            ND_Parm* fileName);
};

// Installs the extraction (null: the built-in one, which reaches no host);
// answers the one installed before (null for the built-in one).
PLAT_TEST_EXPORT LogicalFileExtraction* setLogicalFileExtraction(LogicalFileExtraction* extraction);
#endif
