// Fuzz target of the line checker: the input is a piece of source, opened
// as a document of the source editor stand-in; every line is checked as the
// editor parser checks it, with and without the single-line flag. Any
// crash, sanitizer report, time-out or result record that breaks its own
// rules is a fault.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "rpg/rpglinecheck/rpglinecheck.h"

namespace {

// Stops the run with the broken rule and the line it was found on.
[[noreturn]] void fault(const char* rule, long line, int code) {
  std::fprintf(stderr, "linefuzz: %s (line %ld, result %d)\n", rule, line, code);
  std::abort();
}

// A private folder for the editor's settings, made once.
void prepare_folder() {
  static bool done = false;
  if (done) return;
  done = true;
  std::string pattern = (std::filesystem::temp_directory_path() / "linefuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  const std::filesystem::path dir = pattern;
  for (const char* sub : {"config", "runtime"}) std::filesystem::create_directory(dir / sub);
  setenv("OSTRIN_CONFIG_DIR", (dir / "config").c_str(), 1);
  setenv("OSTRIN_RUNTIME_DIR", (dir / "runtime").c_str(), 1);
  std::ofstream(dir / "merrowedit.profile") << "\n";
  editor::Editor::instance().setProfileFile(dir / "merrowedit.profile");
  std::filesystem::current_path(dir);
}

// A piece of source of at most 300 lines.
std::vector<std::string> lines_of(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < size && lines.size() < 300; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line.push_back(c);
    }
  }
  if (!line.empty() && lines.size() < 300) lines.push_back(line);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  prepare_folder();
  const std::vector<std::string> lines = lines_of(data, size);
  if (lines.empty()) return 0;
  editor::Editor& ed = editor::Editor::instance();
  ed.closeAll();
  editor::View* view = ed.open("member.txt", lines, "");
  if (!view) return 0;
  void* handle = ile_sc_open("LOCAL");
  if (!handle) std::abort();
  check_result result;
  for (long n = 1; n <= static_cast<long>(lines.size()); ++n) {
    for (unsigned char single : {0, 1}) {
      std::memset(&result, 0, sizeof result);
      const int code = ile_sc_check(&result, handle, &view->ctx, view->doc->textLine(n), single, "LOCAL");
      if (code < 0 || code > kCheckNoStorage) fault("result code out of range", n, code);
      if (result.capacity != kCheckCapacity) fault("capacity not set", n, code);
      const int stored = result.message_count < result.capacity ? result.message_count : result.capacity;
      for (int i = 0; i < stored; ++i) {
        const check_message& m = result.messages[i];
        if (m.value_count > 9 || !m.line) fault("message without line or with too many values", n, code);
        for (std::uint32_t v = 0; v < m.value_count; ++v)
          if (m.values[v] < m.text || m.values[v] >= m.text + sizeof m.text) fault("value outside its entry", n, code);
      }
      if (code == kCheckClean && result.message_count != 0) fault("messages with result 0", n, code);
      if (code == kCheckOverflow && result.message_count <= result.capacity) fault("result 2 within capacity", n, code);
    }
  }
  ile_sc_close(handle);
  ed.closeAll();
  return 0;
}
