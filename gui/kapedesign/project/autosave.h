// The file lists and names of autosave and recovery.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace kapedesign {

// The side files an autosave run copies: every one for the temporary
// project ("UNTITLED"), the program and help sources for a named one.
std::vector<std::string> autosaveCopyList(const std::string& projectFile);
// What a new run removes and a recovery copies back: the copy list and the
// files the document managers write (the design document among them).
std::vector<std::string> autosaveRecoveryList(const std::string& projectFile);
// The folder of one project under the autosave directory: its stub and a
// hash of its project file (FNV-1a), so that projects sharing a stub keep
// apart. Anybody can work the name out: the run checks that the folder is
// the user's own before it writes.
inline std::string autosaveFolderName(const std::string& stub, const std::string& projectFile) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const unsigned char c : projectFile) hash = (hash ^ c) * 1099511628211ull;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return stub + "." + text;
}
// The program and help sources of the project at sourceBase that the
// editor holds, saved or not, written to autosaveBase and their extension
// as the editor names them; the files that could not be written, each with
// the reason. The editor's current document and cursor stay as they were.
std::vector<std::string> autosaveEditorSources(const std::string& sourceBase, const std::string& autosaveBase);
// Minutes of "Autosave\Time": a number below 1, or none, is 5.
unsigned long autosaveInterval(const std::string& text);

}  // namespace kapedesign
