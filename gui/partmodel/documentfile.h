// Where a document manager's design file lives, and the names generated for
// new documents: "P", a seven-digit object ID and ".ODF", the IDs counted
// in the file "ormelplast.id" of the document's folder.
#pragma once

#include <string>
#include "gui/partmodel/ormelmanager.h"
#include "platform/win/exports.h"

// The failures of the file names and the ID counter.
enum : std::uint16_t {
  kMgrIdFileNoNumber = 1002,
  kMgrIdFileTooFewWords = 1006,
  kMgrIdFileWrongWords = 1007,
  kMgrIdFileNotWritten = 1013,
  kMgrPathOnlyLeadingSeparator = 1052,
};

inline constexpr const char* kIdCounterFile = "ormelplast.id";
inline constexpr const char* kIdCounterText = "is the next available ID";

class PLAT_EXPORT DocumentFile {
public:
  // `fileName` is kept in upper case; with `ensureName` a record without a
  // name gets a generated one at once. A null manager throws its failures
  // as a MgrException of its own.
  DocumentFile(OrmelManager* manager, const char* directory, const char* fileName, bool ensureName);
  // Splits `path` at its last separator ("\" or "/"): what follows is the
  // file name, what comes before (with the separator) the directory; a
  // path whose only separator is a leading backslash throws 1052.
  DocumentFile(OrmelManager* manager, const char* path, bool ensureName);

  const std::string& fileName() const { return fileName_; }
  const std::string& directory() const { return directory_; }
  bool hasDirectory() const { return !directory_.empty(); }
  void setFileName(const char* name);
  void setDirectory(const char* directory);
  // The directory and the file name together.
  std::string path() const;

  // Gives an empty file name a new object ID and ".ODF", counted in the
  // record's directory, or (`inCurrentDirectory`, as a restore does) in the
  // process's current directory.
  void ensureFileName(bool inCurrentDirectory = false);
  // "P" and the next ID of the counter file in the record's directory (the
  // current directory when it has none, or when `inCurrentDirectory`), as
  // seven digits.
  std::string newObjectID(bool inCurrentDirectory = false);

private:
  [[noreturn]] void fail(std::uint16_t number) const;
  OrmelManager* manager_;
  std::string directory_;
  std::string fileName_;
};

// "MSG" and the number as four digits.
PLAT_EXPORT std::string makeMSGIndex(unsigned long n);

// The next ID of the counter file `counterFile`: reads the last ID handed
// out, writes it plus one and answers that, all under a lock on the file,
// so that two designers never hand out the same ID. A missing file counts
// from 0. Throws MgrException (through the manager when one is given).
PLAT_EXPORT unsigned long nextObjectId(OrmelManager* manager, const std::string& counterFile);
