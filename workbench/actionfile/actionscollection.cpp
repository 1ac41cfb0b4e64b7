// The actions files: reading, writing and changing the actions of one level.
#include <filesystem>

#include "platform/win/paths.h"
#include "workbench/actionfile/actionfile.h"
#include "workbench/actionfile/internal.h"
#include "workbench/itemhelpers/safefile.h"

using namespace actionfile;

namespace {

struct Level {
  const char* fileName;
  const char* title;
  const char* section;
};

// In the order in which a path is tested for them.
constexpr Level kLevels[] = {
    {kProjectActionsFile, "Project level actions", "PROJECT_ACTIONS"},
    {kLocalActionsFile, "File level actions for local files", "FILE_ACTIONS_LOCAL"},
    {kMemberActionsFile, "File level actions for Cendrix members", "FILE_ACTIONS_MEMBERS"},
    {kObjectActionsFile, "File level actions for Cendrix objects", "FILE_ACTIONS_CENDRIX"},
    {kPlxProjectActionsFile, "File level actions for Fenwold Manager projects", "FILE_ACTIONS_PLXPRJ"},
    {kPlxGroupActionsFile, "File level actions for Fenwold Manager groups", "FILE_ACTIONS_PLXGRP"},
    {kPlxPartActionsFile, "File level actions for Fenwold Manager parts", "FILE_ACTIONS_PLXPRT"},
};

bool isLocalFilesFile(const IString& path) {
  return path.includes(kLocalActionsFile) || path.includes(kLocalActionsFileOldName);
}

const Level* levelOf(const IString& path) {
  for (const Level& level : kLevels)
    if (path.includes(level.fileName)) return &level;
  if (path.includes(kLocalActionsFileOldName)) return &kLevels[1];
  return nullptr;
}

const char* yesNo(int flag) { return flag ? "Y" : "N"; }

}  // namespace

// ---------------------------------------------------------------------------

ActionsListItem::ActionsListItem(const IString& name) : ByStringLinkedClass(name) {}

ActionsListItem::~ActionsListItem() = default;

int ActionsListItem::change(ActionsListItem other) {
  if (key == other.key && command_ == other.command_ && comment_ == other.comment_ &&
      types_ == other.types_ && prompt_ == other.prompt_ && refresh_ == other.refresh_ &&
      remote_ == other.remote_ && collect_ == other.collect_)
    return 0;
  key = other.key;
  command_ = other.command_;
  comment_ = other.comment_;
  types_ = other.types_;
  prompt_ = other.prompt_;
  refresh_ = other.refresh_;
  remote_ = other.remote_;
  collect_ = other.collect_;
  changed_ = 1;
  return 1;
}

// ---------------------------------------------------------------------------

ActionsCollection::ActionsCollection() = default;

ActionsCollection::ActionsCollection(const IString& fileName) : name_(fileName) {}

ActionsCollection::~ActionsCollection() = default;

int ActionsCollection::readIn() {
  // Read under the writers' lock, so the status taken after the read is that
  // of the content read.
  wbfile::UpdateLock lock(name_.str());
  errorLine_ = 0;
  nbrActions_ = 0;
  actions_.dltAll();
  fileStatus_ = {};

  IString path = name_;
  InFile in;
  in.setSkipDoubleSlashLines();
  bool opened = !path.empty() && in.open(path);
  if (!opened && !path.empty() && path.includes(kLocalActionsFile)) {
    // A user whose local-files actions still carry the older name.
    const IString oldName(plat::joinPath(plat::directoryOf(path.str()), kLocalActionsFileOldName));
    std::error_code unreadable;  // a name the system refuses is no older file either
    if (std::filesystem::exists(oldName.str(), unreadable)) {
      path = oldName;
      opened = in.open(path);
    }
  }
  int result = kActionFileOk;
  if (!opened) {
    if (!name_.empty()) {
      if (shippedCopyTried_) return kActionFileCannotOpen;
      IString shippedName = fileNamePart(name_);
      if (shippedName == kLocalActionsFileOldName) shippedName = kLocalActionsFile;
      copyShipped(shippedPath(shippedName), name_);
      shippedCopyTried_ = 1;
      return readIn();
    }
  } else {
    IString line;
    int lineNumber = 0;
    if (!nextLine(in, line, lineNumber) || line.numWords() > 3 || line.word(1) != "TYPE:") {
      result = kActionFileBadHeader;
    } else {
      version_ = line.word(3);
      ActionsListItem* action = nullptr;
      while (nextLine(in, line, lineNumber)) {
        const IString key = line.word(1);
        const IString value = valueOf(line);
        if (key == "ACTION_NAME:") {
          action = new ActionsListItem(value);
          actions_.add(action);
          ++nbrActions_;
          continue;
        }
        if (key == "ACTION_CMD:" || key == "ACTION_CMT:" || key == "ACTION_TYPES:") {
          if (!action) continue;
          if (key == "ACTION_CMD:") {
            action->setCommand(value);
          } else if (key == "ACTION_CMT:") {
            if (!value.empty()) action->setComment(value);
          } else {
            action->setTypes(value);
            action->setAllTypes(value.word(1) == "<ALL>");
          }
          continue;
        }
        static const char* const flagKeys[] = {"ACTION_PROMPT:",  "ACTION_REFRESH:",
                                               "ACTION_REMOTE:",  "ACTION_COLLECT:",
                                               "ACTION_VANTREL:", "ACTION_CHANGED:"};
        int which = -1;
        for (int i = 0; i < 6; ++i)
          if (key == flagKeys[i]) which = i;
        if (which < 0) {
          errorLine_ = lineNumber;
          result = kActionFileUnknownKey;
          break;
        }
        if (!action || value != "Y") continue;
        switch (which) {
          case 0: action->setPrompt(1); break;
          case 1: action->setRefresh(1); break;
          case 2: action->setRemote(1); break;
          case 3: action->setCollect(1); break;
          case 4: action->setVantrelShipped(1); break;
          case 5: action->setChanged(1); break;
        }
      }
    }
    in.close();
  }
  if (result == kActionFileOk) {
    populated_ = 1;
    takeStatus(path, fileStatus_);
    base_ = linesByName();
    basePath_ = path;
    baseStatus_ = fileStatus_;
  }
  return result;
}

int ActionsCollection::readInIfChanged(long* rc) {
  if (rc) *rc = 0;
  struct stat now {};
  if (!populated_ || !takeStatus(name_, now) || sameStatus(now, fileStatus_)) return 0;
  const long result = readIn();
  if (rc) *rc = result;
  return 1;
}

IString ActionsCollection::actionLines(ActionsListItem* item) {
  const bool localFiles = isLocalFilesFile(name_);
  const bool project = name_.includes(kProjectActionsFile);
  IString out;
  out += "ACTION_NAME: " + item->getName() + "\n";
  out += "ACTION_CMD:  " + item->getCommand() + "\n";
  out += "ACTION_CMT:  " + item->getComment() + "\n";
  if (!localFiles) {
    out += IString("ACTION_PROMPT: ") + yesNo(item->getPrompt()) + "\n";
    out += IString("ACTION_REMOTE: ") + yesNo(item->getRemote()) + "\n";
  }
  out += IString("ACTION_REFRESH: ") + yesNo(item->getRefresh()) + "\n";
  if (!project) {
    out += IString("ACTION_COLLECT: ") + yesNo(item->getCollect()) + "\n";
    out += "ACTION_TYPES: " + item->getTypes() + "\n";
  }
  out += IString("ACTION_VANTREL: ") + yesNo(item->getVantrelShipped()) + "\n";
  out += IString("ACTION_CHANGED: ") + yesNo(item->getChanged()) + "\n";
  out += "\n";
  return out;
}

IString ActionsCollection::actionLines(LinkedListOfPtrsToStringKeys* list) {
  IString out;
  for (auto* item = static_cast<ActionsListItem*>(list->first()); item;
       item = static_cast<ActionsListItem*>(list->next()))
    out += actionLines(item);
  return out;
}

std::map<std::string, std::string> ActionsCollection::linesByName() {
  std::map<std::string, std::string> lines;
  for (auto* item = first(); item; item = next())
    lines.emplace(item->getName().str(), actionLines(item).str());
  return lines;
}

bool ActionsCollection::mergeOwnChangesInto(ActionsCollection& current) {
  current.shippedCopyTried_ = 1;  // a file gone meanwhile is not replaced here
  if (current.readIn() != kActionFileOk) return false;  // unreadable: this list stands
  const std::map<std::string, std::string> mine = linesByName();
  for (const auto& [name, lines] : base_)
    if (!mine.count(name))
      if (ByStringLinkedClass* gone = current.actions_.find(IString(name))) current.actions_.dlt(gone);
  for (const auto& [name, lines] : mine) {
    const auto before = base_.find(name);
    if (before != base_.end() && before->second == lines) continue;  // not changed here
    auto* own = static_cast<ActionsListItem*>(actions_.find(IString(name)));
    auto* there = static_cast<ActionsListItem*>(current.actions_.find(IString(name)));
    if (!there) {
      current.actions_.add(new ActionsListItem(*own));
      continue;
    }
    ByStringLinkedClass* const next = there->next;
    ByStringLinkedClass* const previous = there->previous;
    *there = *own;
    there->next = next;
    there->previous = previous;
  }
  return true;
}

int ActionsCollection::writeActionsToFile(LinkedListOfPtrsToStringKeys* list, ofstream* out) {
  if (out) *out << actionLines(list).str();
  return 1;
}

int ActionsCollection::writeOut() {
  if (name_.empty()) return kActionFileCannotOpen;
  // Another tool may have rewritten the file since this collection read it:
  // its changes are kept and this collection's own go on top.
  wbfile::UpdateLock lock(name_.str());
  struct stat now {};
  // The merged list is built apart and taken only once it is written, so a
  // failed write leaves this collection and its items as they were.
  std::unique_ptr<ActionsCollection> merged;
  if (basePath_ == name_ && takeStatus(name_, now) && !sameStatus(now, baseStatus_)) {
    merged = std::make_unique<ActionsCollection>(name_);
    if (!mergeOwnChangesInto(*merged)) merged.reset();
  }
  const Level* level = levelOf(name_);
  IString text = "//\n// Merrow Actions File \n// ";
  text += level ? level->title : "";
  text += "\n//\nTYPE: ";
  text += level ? level->section : "";
  text += IString(" ") + kActionFileLevel + "\n";
  text += actionLines(merged ? &merged->actions_ : &actions_);
  if (!wbfile::writeWhole(name_.str(), text.str())) return kActionFileCannotOpen;
  if (merged) {
    // The merged list, in the file's order with this collection's additions last.
    actions_.dltAll();
    for (auto* item = merged->first(); item; item = merged->next()) actions_.add(new ActionsListItem(*item));
  }
  base_ = linesByName();
  basePath_ = name_;
  takeStatus(name_, baseStatus_);
  return kActionFileOk;
}

int ActionsCollection::addAction(ActionsListItem item, int replace) {
  auto* added = new ActionsListItem(item.getName());
  added->setCommand(item.getCommand());
  added->setComment(item.getComment());
  added->setTypes(item.getTypes());
  added->setPrompt(item.getPrompt());
  added->setRefresh(item.getRefresh());
  added->setRemote(item.getRemote());
  added->setCollect(item.getCollect());
  ActionsListItem* found = isInCollection(item);
  if (found) {
    delete added;
    return replace ? found->change(item) : 0;
  }
  if (item.getVantrelShipped()) {
    delete added;
    return 0;
  }
  actions_.add(added);
  return 1;
}

ActionsListItem* ActionsCollection::isInCollection(ActionsListItem item) {
  return static_cast<ActionsListItem*>(actions_.find(item.getName()));
}
