// Writing the project file from the window's options and filters, and the
// check of a filter text that the user enters.
#pragma once

#include <string>

#include "workbench/projectdesk/projectreader.h"

// Writes the project file `path` whole: the options, then one line per
// filter in the tree's order. The old file stays as it was when any step
// fails; false then, with the reason in `error`.
bool saveProjectFile(const IString& path, const ProjectOptions& options, const ProjectFilters& tree,
                     std::string& error);

// Message and text ids of the filter check.
constexpr unsigned long kMessageFilterExists = 1154;
constexpr unsigned long kTextFilterRefused = 1160;

struct FilterCheck {
  enum Outcome { accepted, duplicate, refused } outcome = accepted;
  IString shown;  // the upper-cased text of a duplicate, the text as typed otherwise
};

// Whether a filter text may be added to the tree (or replace item `except`,
// -1 when a filter is added): it names no other item's text and is a
// filter of a kind that can be listed.
FilterCheck checkFilterText(const ProjectFilters& tree, int except, const IString& text);

// The index of the first item other than `except` whose text is `text`.
int findFilterText(const ProjectFilters& tree, const IString& text, int except);
