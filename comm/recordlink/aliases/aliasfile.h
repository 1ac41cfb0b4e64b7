// Server alias files (".RST"): the entry-file reader they share with the
// logon file, their entry records, one alias file in memory and the
// process's register of loaded alias files.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>
#include "platform/win/exports.h"

// ---- entry-file reader ------------------------------------------------------

// Reads a whole entry file into words and hands them out again as entry
// keywords (the DEFINE_ words that open an entry), value fields
// (KEYWORD(value)) and values. "//" starts a comment to the end of its line.
// Exported: readers of other entry files derive from it.
class PLAT_EXPORT EntryFileServers {
public:
  EntryFileServers();
  // A copy holds the same words and starts unpositioned, with no last user
  // and no entries changed; an assignment replaces the words only and
  // leaves the object unpositioned.
  EntryFileServers(const EntryFileServers& other);
  EntryFileServers& operator=(const EntryFileServers& other);
  virtual ~EntryFileServers();

  // The full path of the file to read.
  virtual std::string locateInputFile() = 0;
  // Reads the file; false only after a read error (logged). A missing file
  // is no error: the words stay as they were.
  bool loadInputFile();
  // The next entry keyword, stray words before it joined by blanks; "" at the end.
  std::string getNextEntryKeyword();
  // The next value field of the current entry; "" when the entry ended.
  std::string getNextValueField();
  // The text between the field's first "(" and last ")", trimmed.
  static std::string getNextValue(const std::string& field);

  const std::string& lastUser() const { return lastUser_; }

protected:
  std::vector<std::string> tokens_;
  std::size_t cursor_ = 0;
  bool positioned_ = false;
  std::string lastUser_;
  std::string loadedLastUser_;
  // Set by a derived reader when it changes an entry; the reader itself
  // never touches it.
  std::int32_t entriesChanged_ = 0;
};

// ---- entry records ----------------------------------------------------------

struct AmServElem {
  std::string netProtocol, srvAlias, rmtLoc, text;
  bool isComplete() const { return !srvAlias.empty() && !rmtLoc.empty(); }
};
struct AmFileElem {
  std::string fileAlias, rmtFileName, srvAlias, text;
  bool isComplete() const { return !fileAlias.empty() && !rmtFileName.empty() && !srvAlias.empty(); }
};
struct AmDataElem {
  std::string dataAreaAlias, rmtDataAreaName, srvAlias, text;
  bool isComplete() const { return !dataAreaAlias.empty() && !rmtDataAreaName.empty() && !srvAlias.empty(); }
};
struct AmProgElem {
  std::string progAlias, rmtProgName, srvAlias, text;
  bool isComplete() const { return !progAlias.empty() && !rmtProgName.empty() && !srvAlias.empty(); }
};
struct AmUserElem {
  std::string userSpaceAlias, rmtUserSpaceName, srvAlias, text;
  bool isComplete() const { return !userSpaceAlias.empty() && !rmtUserSpaceName.empty() && !srvAlias.empty(); }
};
struct AmCCtlElem {
  std::string srvAlias, lockLevel, text;
  bool isComplete() const { return !srvAlias.empty() && !lockLevel.empty(); }
};
struct AmNlssElem {
  std::string srvAlias, text;
  bool isComplete() const { return !srvAlias.empty(); }
};

// ---- one alias file -----------------------------------------------------------

// Exported: programs given the alias manager's files read, change and save
// them themselves.
class PLAT_EXPORT DdmRstFile : public EntryFileServers {
public:
  explicit DdmRstFile(std::string fileName);

  // The name itself when it holds a directory, else the first of that name
  // along PATH, else the name in the current directory (getExePath()).
  std::string locateInputFile() override;
  // The process's current working directory followed by "/"; "" (logged)
  // when it cannot be read.
  static std::string getExePath();
  const std::string& fileName() const { return fileName_; }
  // Files are the same and ordered by the name they were made with (exact,
  // case-sensitive), as the alias manager keys them.
  bool operator==(const DdmRstFile& other) const;
  bool operator<(const DdmRstFile& other) const;

  // True when the file was not modified since the last load or save;
  // HvncRstFileNotFound when it does not exist.
  bool isRstFileUnchanged() const;
  void updateRstFileStatus();
  void load();
  void loadDataFromFile() {
    if (!isRstFileUnchanged()) load();
  }
  // Rewrites an existing file in the file layout; the copies beside it and
  // in the test folders that exist are refreshed.
  void save();
  void saveDataToFile() { save(); }

  std::vector<AmServElem> requestSetofAmSEntries() const { return servEntries_; }
  std::vector<AmFileElem> requestSetofAmFEntries() const { return fileEntries_; }
  std::vector<AmDataElem> requestSetofAmDEntries() const { return dataEntries_; }
  std::vector<AmProgElem> requestSetofAmPEntries() const { return progEntries_; }
  std::vector<AmUserElem> requestSetofAmUEntries() const { return userEntries_; }
  AmCCtlElem requestAmCEntry() const { return ccEntry_; }
  AmNlssElem requestAmNlssEntry() const { return nlssEntry_; }
  void resetSetofAmSEntries(const std::vector<AmServElem>& list) { servEntries_ = list; }
  void resetSetofAmFEntries(const std::vector<AmFileElem>& list) { fileEntries_ = list; }
  void resetSetofAmDEntries(const std::vector<AmDataElem>& list) { dataEntries_ = list; }
  void resetSetofAmPEntries(const std::vector<AmProgElem>& list) { progEntries_ = list; }
  void resetSetofAmUEntries(const std::vector<AmUserElem>& list) { userEntries_ = list; }
  void resetAmCEntry(const AmCCtlElem& e) { ccEntry_ = e; }
  void resetAmNlssEntry(const AmNlssElem& e) { nlssEntry_ = {e.srvAlias, e.text}; }

  // Resolutions; HvncNoDefaultServer when neither the alias nor a default
  // server is known. A file on server "*CLIENT" is on the workstation.
  std::string requestRemLoc(const std::string& srvAlias) const;
  void requestRfnRloc(const std::string& fileAlias, std::string& rmtFileName, std::string& rmtLoc) const;
  void requestRdnRloc(const std::string& dataAreaAlias, std::string& rmtDataAreaName, std::string& rmtLoc) const;
  void requestRpnRloc(const std::string& progAlias, std::string& rmtProgName, std::string& rmtLoc) const;
  void requestRunRloc(const std::string& userSpaceAlias, std::string& rmtUserSpaceName, std::string& rmtLoc) const;
  void requestCommitControlInfo(std::string& rmtLoc, std::string& lockLevel) const;
  void requestNlssTableInfo(std::string& rmtLoc) const;

private:
  template <class E>
  void resolve(const std::vector<E>& list, const std::string& alias, std::string& rmtName, std::string& rmtLoc,
               bool clientFiles) const;

  std::string fileName_;
  std::string filePath_;
  std::time_t modified_ = 0;
  std::vector<AmServElem> servEntries_;
  std::vector<AmFileElem> fileEntries_;
  std::vector<AmDataElem> dataEntries_;
  std::vector<AmProgElem> progEntries_;
  std::vector<AmUserElem> userEntries_;
  AmCCtlElem ccEntry_;
  AmNlssElem nlssEntry_;
  bool hasDefaultServer_ = false;
  std::string defaultRmtLoc_;
};

// ---- the register of loaded alias files -----------------------------------------

class PLAT_EXPORT AliasManager {
public:
  // Upper case, ".RST" when the file's own name (behind its folders) has no
  // dot.
  static void prepareRstFileName(std::string& name);
  // Loads the file, or reads a loaded one again when it changed on disk.
  void loadRstFile(std::string name);
  // Rewrites a loaded file; nothing for one never loaded.
  void saveRstFile(std::string name);
  // The loaded file (loaded now when it was not).
  DdmRstFile& file(std::string name);

  // The questions and changes of one file: each prepares the name, loads the
  // file when it is not loaded yet and answers from the copy in memory.
  std::vector<AmServElem> requestSetofAmSEntries(std::string name) { return file(std::move(name)).requestSetofAmSEntries(); }
  std::vector<AmFileElem> requestSetofAmFEntries(std::string name) { return file(std::move(name)).requestSetofAmFEntries(); }
  std::vector<AmDataElem> requestSetofAmDEntries(std::string name) { return file(std::move(name)).requestSetofAmDEntries(); }
  std::vector<AmProgElem> requestSetofAmPEntries(std::string name) { return file(std::move(name)).requestSetofAmPEntries(); }
  std::vector<AmUserElem> requestSetofAmUEntries(std::string name) { return file(std::move(name)).requestSetofAmUEntries(); }
  AmCCtlElem requestAmCEntry(std::string name) { return file(std::move(name)).requestAmCEntry(); }
  AmNlssElem requestAmNlssEntry(std::string name) { return file(std::move(name)).requestAmNlssEntry(); }
  void resetSetofAmSEntries(std::string name, const std::vector<AmServElem>& list) { file(std::move(name)).resetSetofAmSEntries(list); }
  void resetSetofAmFEntries(std::string name, const std::vector<AmFileElem>& list) { file(std::move(name)).resetSetofAmFEntries(list); }
  void resetSetofAmDEntries(std::string name, const std::vector<AmDataElem>& list) { file(std::move(name)).resetSetofAmDEntries(list); }
  void resetSetofAmPEntries(std::string name, const std::vector<AmProgElem>& list) { file(std::move(name)).resetSetofAmPEntries(list); }
  void resetSetofAmUEntries(std::string name, const std::vector<AmUserElem>& list) { file(std::move(name)).resetSetofAmUEntries(list); }
  void resetAmCEntry(std::string name, const AmCCtlElem& entry) { file(std::move(name)).resetAmCEntry(entry); }
  void resetAmNlssEntry(std::string name, const AmNlssElem& entry) { file(std::move(name)).resetAmNlssEntry(entry); }

  void requestCommitControlInfo(std::string name, std::string& rmtLoc, std::string& lockLevel) {
    file(std::move(name)).requestCommitControlInfo(rmtLoc, lockLevel);
  }
  void requestNlssTableInfo(std::string name, std::string& rmtLoc) { file(std::move(name)).requestNlssTableInfo(rmtLoc); }
  void requestRemLoc(std::string name, const std::string& srvAlias, std::string& rmtLoc) {
    rmtLoc = file(std::move(name)).requestRemLoc(srvAlias);
  }
  void requestRfnRloc(std::string name, const std::string& fileAlias, std::string& rmtFileName, std::string& rmtLoc) {
    file(std::move(name)).requestRfnRloc(fileAlias, rmtFileName, rmtLoc);
  }
  void requestRdnRloc(std::string name, const std::string& dataAreaAlias, std::string& rmtDataAreaName,
                      std::string& rmtLoc) {
    file(std::move(name)).requestRdnRloc(dataAreaAlias, rmtDataAreaName, rmtLoc);
  }
  void requestRpnRloc(std::string name, const std::string& progAlias, std::string& rmtProgName, std::string& rmtLoc) {
    file(std::move(name)).requestRpnRloc(progAlias, rmtProgName, rmtLoc);
  }
  void requestRunRloc(std::string name, const std::string& userSpaceAlias, std::string& rmtUserSpaceName,
                      std::string& rmtLoc) {
    file(std::move(name)).requestRunRloc(userSpaceAlias, rmtUserSpaceName, rmtLoc);
  }

  // The status word is 0 from construction on: the register is always usable.
  bool operator!() const { return statusWord_ != 0; }
  operator void*() { return statusWord_ == 0 ? this : nullptr; }
  operator const void*() const { return statusWord_ == 0 ? this : nullptr; }

private:
  std::map<std::string, DdmRstFile> loaded_;
  long statusWord_ = 0;
};

namespace DdmGlobal {
PLAT_EXPORT AliasManager& aliasMgr();
}
