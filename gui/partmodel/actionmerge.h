// The merge of action subroutines from another project's program source
// (".wzn", fixed-column RPG) into the open project's: the selected action
// subroutines, every subroutine and procedure they call, directly or not,
// and the interfaces of those procedures, with the copy's new window, part
// and subroutine names and new message numbers, reported in a merge log
// (".MRG").
#pragma once

#include <string>
#include <utility>
#include <vector>
#include "platform/win/exports.h"

// A part that the copy gave a new name; names of at most 10 characters.
struct MergeRename {
  std::string oldWindow;
  std::string oldPart;
  std::string newWindow;
  std::string newPart;
};

// An action subroutine to copy, named "PART+EVENT+WINDOW", and its new name.
struct MergeSelection {
  std::string oldName;
  std::string newName;
};

struct MergeRequest {
  std::string sourceFile;
  std::string targetFile;
  std::string logFile;
  std::vector<MergeRename> renames;
  std::vector<MergeSelection> selection;
  long nextMessageNumber = 1;
  // Old message number -> the new number the merge gave it.
  std::vector<std::pair<long, long>> messageMap;
};

// Results of the merge.
enum : int {
  kMergeDone = 0,
  kMergeNoSource = 1,
  kMergeNotWritten = 9,
};

// Texts of the merge log, by their number in the part model's resource
// library.
enum : int {
  kMergeLogHeading = 7015,
  kMergeLogActionCopied = 7016,
  kMergeLogSubroutineCopied = 7017,
  kMergeLogProcedureCopied = 7018,
  kMergeLogActionRenamed = 7019,
  kMergeLogMessageReference = 7020,
  kMergeLogTargetCreated = 7021,
  kMergeLogSubroutineMissing = 7022,
  kMergeLogNoSource = 7023,
  kMergeLogTargetNotCreated = 7024,
  kMergeLogWriteFailed = 7025,
  kMergeLogNoMemory = 7026,
};

// Merges as the request says: 0 done (or nothing to merge), 1 the other
// source cannot be read, 9 the target cannot be written or replaced (the
// target then stays as it was) or no memory was left.
PLAT_EXPORT int mergeActionSubroutines(MergeRequest& request);

// The renames of parts made in the open design, applied to its program
// source as a merge applies them to copied code: the quoted window and part
// names of SETATR and GETATR and of %SETATR and %GETATR calls (in every
// expression), and the BEGACT fields of the renamed parts' action
// subroutines, whose old and new names (empty fields at the end left out)
// are added to `renamed`. Message references stay as they are. Returns the
// source's new text, line by line.
PLAT_EXPORT std::string renamePartsInSource(const std::string& text, const std::vector<MergeRename>& renames,
                                            std::vector<MergeSelection>& renamed);
