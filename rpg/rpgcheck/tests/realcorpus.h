// The corpus of real programs written by others, beside the checkout
// (../shared/corpus/rpg): one folder a program, with the /COPY members of its
// repository beside it under the names a local run finds.
#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace realcorpus {

namespace fs = std::filesystem;

inline fs::path rpg_folder() { return fs::path(REAL_CORPUS_DIR) / "rpg"; }

// The folders of the corpus, in name order.
inline std::vector<fs::path> program_folders() {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(rpg_folder(), ec))
    if (e.is_directory()) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

inline std::string lower_text(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The program of a folder: the file named like the folder after its number
// ("003_ART201" holds ART201.RPGLE), with an extension of RPG source.
inline fs::path program_of(const fs::path& folder) {
  const std::string folder_name = folder.filename().string();
  const std::string name = lower_text(folder_name.substr(folder_name.find('_') + 1));
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string file = lower_text(e.path().filename().string());
    for (const char* ext : {".rpgle", ".sqlrpgle"})
      if (file == name + ext) return e.path();
  }
  return {};
}

// The messages of a run that say a /COPY member or a host description was
// not found: a local run has no host to deliver what the repository lacked.
inline bool offline_message(const std::string& id) {
  return id == "RNF0273" || id == "RNF2120" || id == "RNF3523";
}

}  // namespace realcorpus
