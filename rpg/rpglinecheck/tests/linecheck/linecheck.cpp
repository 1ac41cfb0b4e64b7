// linecheck: checks every line of ILE RPG sources as the editor checks a
// line the user typed, and prints the lines that get a message:
//
//   tests/linecheck FILE...
//
// Each flagged line is printed as "FILE:LINE: NUMBER@COLUMN+LENGTH ..." and
// its text. Compile-time data (from the first line that begins with "**")
// is not checked. Exit status: 0 no line flagged, 1 lines flagged, 2 a file
// could not be read or the checker could not start.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "rpg/rpglinecheck/rpglinecheck.h"
#include "rpg/rpglinecheck/tests/datalines.h"

namespace {

namespace fs = std::filesystem;
using linechecktest::starts_data;

// A private folder for the editor's settings, removed at the end.
struct scratch_dir {
  fs::path path;
  scratch_dir() {
    std::string pattern = (fs::temp_directory_path() / "linecheck-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~scratch_dir() {
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
  }
};

// Checks the lines of one file; the count of flagged lines, -1 when the
// file cannot be read.
long check_file(void* handle, const fs::path& scratch, const std::string& file) {
  std::vector<std::string> lines;
  if (!editor::readLines(file, lines)) return -1;
  editor::Editor& ed = editor::Editor::instance();
  ed.closeAll();
  if (lines.empty()) return 0;
  // The document is named in the scratch folder: the file itself is only read.
  editor::View* view = ed.open((scratch / fs::path(file).filename()).string(), lines, "");
  if (view == nullptr) return -1;
  long flagged = 0;
  check_result result{};
  for (long n = 1; n <= static_cast<long>(lines.size()); ++n) {
    if (starts_data(lines[n - 1])) break;
    const int code = ile_sc_check(&result, handle, &view->ctx, view->doc->textLine(n), 0, "LOCAL");
    if (code == kCheckClean) continue;
    ++flagged;
    std::printf("%s:%ld:", file.c_str(), n);
    if (result.message_count == 0) std::printf(" result %d", code);
    for (int i = 0; i < result.message_count && i < result.capacity; ++i) {
      const check_message& m = result.messages[i];
      std::printf(" %u@%u+%u", m.number, m.start + 1u, m.length);
    }
    std::printf("\n    %s\n", lines[n - 1].c_str());
  }
  ed.closeAll();
  return flagged;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: linecheck FILE...\n");
    return 2;
  }
  scratch_dir dir;
  if (dir.path.empty()) return 2;
  for (const char* sub : {"config", "runtime"}) fs::create_directory(dir.path / sub);
  setenv("OSTRIN_CONFIG_DIR", (dir.path / "config").c_str(), 1);
  setenv("OSTRIN_RUNTIME_DIR", (dir.path / "runtime").c_str(), 1);
  std::ofstream(dir.path / "merrowedit.profile") << "\n";
  editor::Editor::instance().setProfileFile(dir.path / "merrowedit.profile");
  void* handle = ile_sc_open("LOCAL");
  if (handle == nullptr) return 2;
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    const long flagged = check_file(handle, dir.path, argv[i]);
    if (flagged < 0) {
      std::fprintf(stderr, "linecheck: cannot read %s\n", argv[i]);
      status = 2;
    } else if (flagged > 0 && status == 0) {
      status = 1;
    }
  }
  ile_sc_close(handle);
  return status;
}
