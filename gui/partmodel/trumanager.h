// The record of one copy of windows from another design document: what
// received a new name or number while the parts were cloned and their
// action subroutines merged. Its MergeRequest is what the merge receives.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>
#include "gui/partmodel/actionmerge.h"
#include "gui/partmodel/ormel.h"
#include "platform/win/exports.h"

class PLAT_EXPORT TRUManager {
public:
  // One copied part: its new and old ID, names and file name.
  struct IdMapping {
    unsigned long newId = 0;
    unsigned long oldId = 0;
    std::string oldWindow;
    std::string newWindow;
    std::string newPart;
    std::string oldPart;
    std::string fileName;
  };

  TRUManager(const std::string& sourceFile, const std::string& targetFile, const std::string& logFile,
             long nextMessageNumber, ormel::Environment* owner);

  MergeRequest& mergeRequest() { return request_; }
  void setNextMessageNumber(long n) { request_.nextMessageNumber = n; }
  long nextMessageNumber() const { return request_.nextMessageNumber; }

  // With `restart` the first pair of the message map, else the next one;
  // null once past the end.
  const std::pair<long, long>* messageMapCursor(bool restart);

  // Names are kept to 10 characters, as their fields hold.
  void addPartRename(const std::string& oldWindow, const std::string& oldPart, const std::string& newWindow,
                     const std::string& newPart);
  void addSubroutineRename(const std::string& oldName, const std::string& newName);
  // The new name of the first rename of `oldName`; null when there is none.
  const std::string* findSubroutineRename(const std::string& oldName) const;

  // Message labels the copied parts refer to, each followed by a blank.
  std::string& messageReferences() { return messageReferences_; }
  std::vector<IdMapping>& partMap() { return partMap_; }
  ormel::Environment* owner() const { return owner_; }

private:
  std::string messageReferences_;
  std::vector<IdMapping> partMap_;
  MergeRequest request_;
  std::size_t cursor_ = 0;
  bool cursorValid_ = false;
  ormel::Environment* owner_;
};
