// The corpus of real DDS sources written by others (../shared/corpus/dds
// beside the checkout, DDS_REAL_CORPUS): its folders by file kind, their
// files, and the ddsverify command that verifies one of them as a user runs
// it, its listing and events file named x.LST and x.EVT in the current folder.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace realsources {

struct Kind {
  const char* folder;
  const char* option;   // the program's file-kind option
  const char* docType;  // the editor's document type
};
inline constexpr Kind kKinds[] = {{"dspf", "-DSPF", "DSPF400"}, {"prtf", "-PRTF", "PRTF400"},
                                  {"pf", "-PF", "PF400"}, {"lf", "-LF", "LF400"}};

// The files of a kind's folder, sorted by name.
inline std::vector<std::filesystem::path> sourcesOf(const std::filesystem::path& corpus, const Kind& kind) {
  std::vector<std::filesystem::path> sources;
  for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(corpus / kind.folder))
    if (e.is_regular_file()) sources.push_back(e.path());
  std::sort(sources.begin(), sources.end());
  return sources;
}

// The shell command that runs `program` over `source` (a path without an
// apostrophe), its output to program.out.
inline std::string verifyCommand(const std::string& program, const std::filesystem::path& source, const Kind& kind) {
  // Printer files have no object name.
  const std::string outputs = std::string(kind.folder) == "prtf" ? "'' x.LST x.EVT" : "'' '' x.LST x.EVT";
  return "'" + program + "' " + kind.option + " -- '" + source.string() + "' " + outputs +
         " </dev/null >program.out 2>&1";
}

}  // namespace realsources
