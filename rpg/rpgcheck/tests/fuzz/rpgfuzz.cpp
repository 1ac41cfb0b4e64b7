// Fuzz target of the RPG verifier: each input is verified as a source file
// (with a listing), and each of its lines is also run through the token
// scanner in fixed and free form and through the expression programs. Any
// crash, sanitizer report or time-out is a fault.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/scan/interp.h"
#include "rpg/rpgcheck/rpgcheck.h"
#include "rpg/rpgcheck/scan/tokens.h"

namespace {

// A private folder for the source, listing and events files, made once.
void prepare_folder() {
  static bool done = false;
  if (done) return;
  done = true;
  std::string pattern = (std::filesystem::temp_directory_path() / "rpgfuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  const std::filesystem::path dir = pattern;
  for (const char* sub : {"config", "runtime"}) std::filesystem::create_directory(dir / sub);
  setenv("OSTRIN_CONFIG_DIR", (dir / "config").c_str(), 1);
  setenv("OSTRIN_RUNTIME_DIR", (dir / "runtime").c_str(), 1);
  std::filesystem::current_path(dir);
}

int ignore_error(std::uint32_t, int, const rpgcheck::verifier_token&, const rpgcheck::expected_token*) { return 2; }
void no_skip() {}

// Every line through the scanner (both forms) and the expression programs.
void scan_lines(const std::string& text) {
  using namespace rpgcheck;
  try {
    reset_dictionary();
    make_marker_entries();
    std::vector<parse_frame> stack(kParseCallStackSize);
    parse_routines routines;
    routines.error = &ignore_error;
    routines.skip_rest = &no_skip;
    std::size_t from = 0;
    while (from < text.size()) {
      std::size_t end = text.find('\n', from);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(from, end - from);
      for (int mode : {kScanField, kScanContinued, kScanNameField, kScanFreeForm}) {
        init_line_scanner(line.c_str(), nullptr, 0, static_cast<int>(line.size()), mode);
        verifier_token token;
        for (int i = 0; i < 100000; ++i) {
          const int result = next_token(scan_options{}, token);
          if (result == kTokenRead && token.kind == kTokenEnd) break;
        }
      }
      init_line_scanner(line.c_str(), nullptr, 0, static_cast<int>(line.size()), kScanFreeForm);
      run_parse_program(expression_programs(), kProgEval, stack.data(), kParseCallStackSize, routines);
      from = end + 1;
    }
  } catch (const run_exit&) {
  }
  rpgcheck::reset_dictionary();
  rpgcheck::release_run_memory();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  prepare_folder();
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The line scanner works on text without NUL characters, as the reader gives it.
  std::string lines = text;
  for (char& c : lines) {
    if (c == '\0') c = ' ';
  }
  scan_lines(lines);
  {
    std::ofstream source("src.rpgle", std::ios::binary | std::ios::trunc);
    source.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  rpgcheck::verify_options options;
  rpgcheck::set_default_options(options);
  options.output_listing = 1;
  rpgcheck::verify_call_block block{"LOCAL", "src.rpgle", "src.evt", &options};
  LScompCall(nullptr, rpgcheck::kCallRunWithoutEditor, nullptr, nullptr, reinterpret_cast<void**>(&block));
  return 0;
}
