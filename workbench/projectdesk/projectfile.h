// Writing the project file from the window's options and filters, and the
// check of a filter text that the user enters.
#pragma once

#include <string>
#include <vector>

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

// Whether a filter text may be added to the tree: it names none of the
// texts `taken` (the tree's other items) and is a filter of a kind that can
// be listed.
FilterCheck checkFilterText(const std::vector<IString>& taken, const IString& text);

// A filter text as entered in a filter dialog in the form the project
// keeps it: a workstation path alone, a host filter after its "<SERVER>";
// its kind in `kind` (0 when it is no filter).
IString keptFilterText(const IString& entered, FilterType& kind);

// Whether one of `taken` names the filter `text`: a workstation path as it
// is written (the file system tells case), a host filter in upper case
// outside double quotes (the host's names do not).
bool filterTextTaken(const std::vector<IString>& taken, const IString& text);
