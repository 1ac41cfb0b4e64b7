#include "gui/partmodel/trumanager.h"

namespace {
constexpr std::size_t kNameField = 10;
constexpr std::size_t kPartMapCapacity = 100;
}  // namespace

TRUManager::TRUManager(const std::string& sourceFile, const std::string& targetFile, const std::string& logFile,
                       long nextMessageNumber, ormel::Environment* owner)
    : owner_(owner) {
  request_.sourceFile = sourceFile;
  request_.targetFile = targetFile;
  request_.logFile = logFile;
  request_.nextMessageNumber = nextMessageNumber;
  partMap_.reserve(kPartMapCapacity);
}

const std::pair<long, long>* TRUManager::messageMapCursor(bool restart) {
  if (restart) {
    cursor_ = 0;
    cursorValid_ = true;
  } else if (cursorValid_) {
    ++cursor_;
  }
  if (!cursorValid_ || cursor_ >= request_.messageMap.size()) {
    cursorValid_ = false;
    return nullptr;
  }
  return &request_.messageMap[cursor_];
}

void TRUManager::addPartRename(const std::string& oldWindow, const std::string& oldPart,
                               const std::string& newWindow, const std::string& newPart) {
  request_.renames.push_back({oldWindow.substr(0, kNameField), oldPart.substr(0, kNameField),
                              newWindow.substr(0, kNameField), newPart.substr(0, kNameField)});
}

void TRUManager::addSubroutineRename(const std::string& oldName, const std::string& newName) {
  request_.selection.push_back({oldName, newName});
}

const std::string* TRUManager::findSubroutineRename(const std::string& oldName) const {
  for (const auto& s : request_.selection)
    if (s.oldName == oldName) return &s.newName;
  return nullptr;
}
