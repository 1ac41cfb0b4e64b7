// RecentProjectList: the project files opened or saved last, most recent
// first, kept in the profile ("RecentProjects1" to "RecentProjects10") and
// offered as numbered entries of the project menu.
#pragma once

#include <memory>
#include <string>

#include "platform/classlib/istring.h"

class IMenu;

class RecentProjectList {
public:
  static constexpr unsigned long kSeparatorId = 15120;
  static constexpr unsigned long kFirstEntryId = 15121;
  static constexpr unsigned kMostEntries = 10;

  RecentProjectList();
  ~RecentProjectList();
  RecentProjectList(const RecentProjectList&) = delete;
  RecentProjectList& operator=(const RecentProjectList&) = delete;

  // Puts the stored names at the front, keys 10 down to 1; empty keys are
  // skipped.
  void load();
  // 0 for an empty name. An entry of the same name in any letter case moves
  // to the front and takes the new spelling; else a new entry goes first.
  int add(const IString& name);
  // Writes the names to keys 1 and on; entries after the tenth go.
  void save();
  // Entry n from 1; empty outside 1 to 10 or past the end.
  IString entry(long n) const;
  IString nameForCommand(unsigned long commandId) const;
  // The separator and one item per entry, "~N NAME", at the end of the
  // submenu; their ids kept for nameForCommand.
  void addMenuItems(IMenu& menu, unsigned long submenu);

private:
  struct Node {
    IString name;
    std::unique_ptr<Node> next;
    unsigned long commandId = 0;
  };
  std::unique_ptr<Node> head_;
};
