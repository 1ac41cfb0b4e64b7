// The project file reader: the filters of a ".WPJ" file as top-level items
// and its options into the project's options.
#pragma once

#include <cstdint>
#include <vector>

#include "workbench/projectdesk/projectmodel.h"

// Results of the reader, numbers of the workbench message library.
constexpr int16_t kProjectCannotOpen = 1151;
constexpr int16_t kProjectBadLine = 1155;
constexpr int16_t kProjectBadHeader = 1157;

// One top-level item of the project tree as the reader makes it.
struct FilterItem {
  FilterType kind;
  IString text;
};

// The project's top-level items and the reader's state.
struct ProjectFilters {
  std::vector<FilterItem> items;
  int newItem = -1;     // the index of the item of new parts, -1 when none
  int cursor = -1;      // the cursored item after reading, -1 when none
  bool quiet = true;    // the next cursor change only clears this flag
  int errorLine = 0;    // the line of the last error
  IString newItemText;  // the text of a new-parts item the reader adds
};

// Reads `fileName` (upper-cased, ".WPJ" added when it has no "."): replaces
// the items and sets the options the file names (options it does not name
// keep their values). Answers 0 or a result above; errorLine tells where.
int16_t readProjectFile(ProjectFilters& tree, ProjectOptions& options, const IString& fileName);

// A project name with ".WPJ" added where its file name has no "." (a dot in
// a folder's name does not count).
std::string withProjectExtension(const std::string& given);

// The file a project name stands for: its extension added, and the file of
// that name found whatever its case.
std::string projectPath(const std::string& given);

// Puts the value of the first %NAME% of `text` (from the workbench
// settings or the environment) in place of every %NAME%.
IString expandEnvironment(const IString& text);
