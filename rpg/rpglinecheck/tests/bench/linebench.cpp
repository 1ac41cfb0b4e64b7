// linebench: statements checked per second by ile_sc_check over the
// statements of a generated ILE RPG program (20,000 lines unless given),
// each checked from its first line as the editor parser checks a range.
//
//   tests/linebench [LINES] [RUNS]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "rpg/rpglinecheck/rpglinecheck.h"

namespace {

// Columns count from 1 and the line is taken by value, so calls nest and each adds one field. A
// short line is padded with blanks first: at("", 6, "H") gives five blanks and the H. Text already
// in those columns is overwritten.
std::string at(std::string line, int column, const std::string& text) {
  const std::size_t pos = static_cast<std::size_t>(column - 1);
  if (line.size() < pos + text.size()) line.resize(pos + text.size(), ' ');
  line.replace(pos, text.size(), text);
  return line;
}

// Control and definition statements, then fixed-form calculations with
// extended factor 2 expressions continued on a second line, comments among
// them. Returns the lines and the first line of each statement.
std::vector<std::string> program(int lines, std::vector<long>& statements) {
  std::vector<std::string> out;
  auto put = [&](const std::string& line, bool starts) {
    out.push_back(line);
    // The size after the push is the line's number counted from 1, which is what main hands to
    // textLine.
    if (starts) statements.push_back(static_cast<long>(out.size()));
  };
  put(at(at("", 6, "H"), 7, "DFTACTGRP(*NO) ACTGRP('BENCH') DATFMT(*ISO)"), true);
  // The control line counts towards the quarter: 20,000 lines give 4,999 definitions, Field0 to
  // Field4998, which covers the Field0 to Field499 that the calculations name.
  for (int i = 0; static_cast<int>(out.size()) < lines / 4; ++i) {
    std::string d = at(at(at("", 6, "D"), 7, "Field" + std::to_string(i)), 24, "S");
    put(at(at(at(d, 33, "      9"), 40, "P"), 41, " 2") + " INZ(1234.56)", true);
  }
  // Eight turns give nine lines and seven statements, as the comment and the continuation line are
  // not recorded. The size is looked at between turns, so a two-line turn at the end can exceed
  // the requested count by one.
  for (int i = 0; static_cast<int>(out.size()) < lines; ++i) {
    const std::string n = std::to_string(i % 500);
    switch (i % 8) {
      case 0: put(at(at("", 6, "C"), 7, "* totals of group " + n), false); break;
      case 1:
        put(at(at(at("", 6, "C"), 26, "EVAL"), 36, "Field" + n + " = (Field1 + Field2) * 1.05 -"), true);
        put(at(at("", 6, "C"), 36, "%DEC(Field3 / 3 : 9 : 2) + %ELEM(Arr)"), false);
        break;
      // Field1 takes columns 36-41 and the eight blanks 42-49, so Total starts at the result
      // column 50.
      case 2: put(at(at(at(at("", 6, "C"), 12, "Field" + n), 26, "ADD"), 36, "Field1") + "        Total", true); break;
      case 3: put(at(at(at("", 6, "C"), 26, "IF"), 36, "Total > 1000 AND NOT %EOF(CUSTMAST)"), true); break;
      case 4:
        put(at(at(at(at(at("", 6, "C"), 12, "CustNo"), 26, "CHAIN"), 36, "CUSTMAST"), 71, "99"), true);
        break;
      case 5: put(at(at(at("", 6, "C"), 26, "CALLP"), 36, "Report(Field" + n + " : *OMIT : 'X')"), true); break;
      case 6: put(at(at(at(at(at(at("", 6, "C"), 26, "Z-ADD"), 36, "0"), 50, "Count"), 68, "5"), 70, "0"), true); break;
      default: put(at(at("", 6, "C"), 26, "ENDIF"), true); break;
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  // atoi gives 0 for text that is no number, which max raises to 100 lines here and to one run
  // below.
  const int lines = argc > 1 ? std::max(100, std::atoi(argv[1])) : 20000;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  std::string pattern = (std::filesystem::temp_directory_path() / "linebench-XXXXXX").string();
  // mkdtemp replaces the X's in the string itself, so dir is taken from it afterwards.
  if (!mkdtemp(pattern.data())) return 1;
  const std::filesystem::path dir = pattern;
  for (const char* sub : {"config", "runtime"}) std::filesystem::create_directory(dir / sub);
  setenv("OSTRIN_CONFIG_DIR", (dir / "config").c_str(), 1);
  setenv("OSTRIN_RUNTIME_DIR", (dir / "runtime").c_str(), 1);
  std::ofstream(dir / "merrowedit.profile") << "\n";
  editor::Editor& ed = editor::Editor::instance();
  ed.setProfileFile(dir / "merrowedit.profile");

  std::vector<long> statements;
  const std::vector<std::string> text = program(lines, statements);
  editor::View* view = ed.open((dir / "bench.rpgle").string(), text, "");
  if (!view) return 1;
  void* handle = ile_sc_open("LOCAL");
  // The editor's line elements, found once: the measure is of the checker.
  std::vector<tele*> elements;
  for (long n : statements) elements.push_back(view->doc->textLine(n));
  check_result result;
  double best = 0;
  long with_messages = 0;
  for (int run = 0; run < runs; ++run) {
    // Counted afresh, so the final figure belongs to the last run and is not the sum of the runs.
    with_messages = 0;
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < elements.size(); ++i) {
      if (ile_sc_check(&result, handle, &view->ctx, elements[i], 1, "LOCAL") == kCheckClean) continue;
      // The increment stands first in the condition and so happens for each statement with
      // messages; the printing is left to the first one of the first run.
      if (with_messages++ == 0 && run == 0)
        std::printf("first message: line %ld: %u at %u\n", statements[i], result.messages[0].number,
                    result.messages[0].start);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The fastest run is kept, since other load on the machine tends to slow a run down.
    best = std::max(best, static_cast<double>(statements.size()) / seconds);
  }
  ile_sc_close(handle);
  ed.closeAll();
  std::filesystem::remove_all(dir);
  std::printf("lines %zu, statements %zu, with messages %ld, statements per second %.0f (best of %d)\n",
              text.size(), statements.size(), with_messages, best, runs);
  return 0;
}
