// guicompile: the stand-in of the application compiler. It reads a
// component's program source (NAME.WZN, the statements of the stand-in
// language in BEGSR ... ENDSR blocks), checks every part, attribute and event
// the action subroutines name against the component's executable part
// definitions (NAME.DUV beside the source) through the build-time validation
// library, writes each finding to the events file, and, when no error was
// found, writes the component's language library: NAME.act with the
// subroutines and libNAME.so, a link to the stand-in language library.
// It is not the host language's compiler.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/win/filedata.h"
#include "platform/win/install.h"
#include "platform/win/programoptions.h"
#include "runtime/apprun/asciifile.h"
#include "runtime/appvalidate/vuvbt.h"
#include "standins/guilang/statements.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: guicompile SOURCE.WZN [-o FOLDER] [-e EVENTS]\n"
    "Checks the action subroutines of a component's program source against its\n"
    "part definitions (NAME.DUV beside the source) and writes the component's\n"
    "language library (NAME.act and libNAME.so) into FOLDER (the source's folder).\n"
    "  -o FOLDER   where the language library goes\n"
    "  -e EVENTS   the events file (default: the source's name with \".EVT\")\n"
    "Exit status: 0 no message, 9 warnings only, 1 errors (nothing is written\n"
    "but the events file), 2 bad command line, source or definitions not read,\n"
    "an output that is one of the files the run reads, or an output not written.\n";

const plat::ProgramUsage kProgram{"guicompile", kUsage};

constexpr int kWarning = 10;
constexpr int kError = 30;

struct Finding {
  long line;
  std::string id;
  int severity;
  std::string text;
};

struct Subroutine {
  std::string name;
  long line = 0;
  bool user = false;
  std::vector<std::pair<long, std::string>> statements;  // source line and text
};

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

std::string oneLine(std::string text) {
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}

// The events file the error list reads: the source, then one record a finding.
std::string eventsText(const std::string& source, const std::vector<Finding>& findings) {
  const std::string when = stamp();
  const std::string name = oneLine(source);
  std::string text = "TIMESTAMP 0 " + when + "\r\nPROCESSOR 0 0 1\r\n";
  text += "FILEID 0 1 0 " + std::to_string(name.size()) + " " + name + " " + when + "\r\n";
  for (const Finding& f : findings) {
    const std::string message = oneLine(f.text);
    const std::string l = std::to_string(f.line);
    text += "ERROR 0 1 1 " + l + " " + l + " 1 " + l + " 1 " + f.id + " " + (f.severity >= kError ? "E" : "W") +
            " " + std::to_string(f.severity) + " " + std::to_string(message.size()) + " " + message + "\r\n";
  }
  return text + "FILEEND 0 1 0\r\n\x1A";
}

// A word the language expands at run time ("&I") is not checked here.
bool expanded(const std::string& word) { return word.find('&') != std::string::npos; }

class Compiler {
public:
  std::vector<Finding> findings;

  void read(const fs::path& source) {
    std::ifstream in(source);
    std::string line, previous;
    Subroutine* current = nullptr;
    long number = 0;
    while (std::getline(in, line)) {
      ++number;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::vector<std::string> w = guilang::splitStatement(line);
      if (w.empty()) continue;
      if (w[0] == "BEGSR") {
        if (current) add(number, "GUI0002", kError, "BEGSR inside the subroutine " + current->name);
        if (w.size() != 2) {
          add(number, "GUI0001", kError, "BEGSR needs one name");
          current = nullptr;
        } else {
          subroutines_.push_back({w[1], number, upper(previous).find("USER SUBROUTINE") != std::string::npos, {}});
          current = &subroutines_.back();
        }
      } else if (w[0] == "ENDSR") {
        if (!current) add(number, "GUI0003", kError, "ENDSR without BEGSR");
        current = nullptr;
      } else if (current) {
        current->statements.push_back({number, line});
      }
      previous = line;
    }
    if (current) add(current->line, "GUI0004", kError, "the subroutine " + current->name + " has no ENDSR");
  }

  void check() {
    std::set<std::string> inSource;
    for (const Subroutine& s : subroutines_) {
      if (!inSource.insert(s.name).second) add(s.line, "GUI0005", kError, "a second subroutine " + s.name);
      if (s.user) continue;
      int number = 0;
      if (VuvBtQueryActionSubroutineIndex(s.name.c_str(), &number) != 0)
        add(s.line, "GUI0020", kWarning, "no part event is linked to the action subroutine " + s.name);
      checkStatements(s);
    }
    // Linked subroutines the source lacks: the event then does nothing.
    char* name = nullptr;
    int number = 0;
    for (unsigned k = 0; VuvBtQueryActionSubroutineListEntry(k, &name, &number) == 0; ++k)
      if (!inSource.count(name)) add(0, "GUI0021", kWarning, std::string("the linked action subroutine ") + name +
                                                                 " is not in the program source");
  }

  std::string actText() const {
    std::string text;
    for (const Subroutine& s : subroutines_) {
      text += "BEGSR " + s.name + "\n";
      for (const auto& [line, statement] : s.statements) text += statement + "\n";
      text += "ENDSR\n";
    }
    return text;
  }

  int highest() const {
    int most = 0;
    for (const Finding& f : findings) most = std::max(most, f.severity);
    return most;
  }

private:
  std::vector<Subroutine> subroutines_;

  void add(long line, const char* id, int severity, const std::string& text) {
    findings.push_back({line, id, severity, text});
  }

  // The windows whose parts the subroutine's statements name: those of its
  // linked part events, or every window when none is linked.
  std::vector<std::string> windowsOf(const Subroutine& s, std::vector<std::string>& events,
                                     std::vector<std::string>& parts) const {
    std::vector<std::string> windows;
    char *window = nullptr, *part = nullptr, *event = nullptr;
    for (unsigned k = 0; VuvBtQueryActionSubroutineEventListEntry(s.name.c_str(), k, &window, &part, &event) == 0;
         ++k) {
      windows.push_back(window);
      parts.push_back(part);
      events.push_back(event);
    }
    if (windows.empty()) {
      char* name = nullptr;
      int immediate = 0;
      for (unsigned k = 0; VuvBtQueryParentNameList(k, &name, &immediate) == 0; ++k)
        if (std::strcmp(name, "*COMPONENT") != 0) windows.push_back(name);
    }
    return windows;
  }

  // The window of the part, as the language finds it: a part of one of the
  // windows, else a window of that name. Empty when there is none.
  static std::string windowOfPart(const std::vector<std::string>& windows, const std::string& part) {
    int valid = 0;
    for (const std::string& w : windows)
      if (VuvBtIsObjectNameValid(w.c_str(), part.c_str(), &valid) == 0 && valid) return w;
    if (VuvBtIsObjectNameValid(nullptr, part.c_str(), &valid) == 0 && valid) return part;
    return {};
  }

  void checkPartAttribute(long line, const std::vector<std::string>& windows, const std::string& part,
                          const std::string& attribute, const std::string* value) {
    if (expanded(part) || expanded(attribute)) return;
    const std::string window = windowOfPart(windows, part);
    if (window.empty()) {
      add(line, "GUI0010", kError, "the part " + part + " is not in the windows of the subroutine");
      return;
    }
    char type = 0;
    if (VuvBtIsObjectAttributeValid(window.c_str(), part.c_str(), attribute.c_str(), &type) != 0) {
      add(line, "GUI0011", kError, attribute + " is not an attribute of the part " + part);
      return;
    }
    if (!value || expanded(*value)) return;
    int valid = 1;
    if (type == 1 || type == 2) {  // LONG, ULONG: a number
      char* end = nullptr;
      const long number = std::strtol(value->c_str(), &end, 10);
      if (value->empty() || *end) {
        add(line, "GUI0012", kError, "the attribute " + attribute + " takes a number, not '" + *value + "'");
        return;
      }
      const int n = static_cast<int>(number);
      VuvBtIsObjectAttributeValueValid(window.c_str(), part.c_str(), attribute.c_str(), type, &n, &valid);
    } else if (type == 3) {
      VuvBtIsObjectAttributeValueValid(window.c_str(), part.c_str(), attribute.c_str(), type, value->c_str(), &valid);
    }
    if (!valid) add(line, "GUI0013", kError, "'" + *value + "' is not a value of the attribute " + attribute);
  }

  void checkStatements(const Subroutine& s) {
    std::vector<std::string> events, eventParts;
    const std::vector<std::string> windows = windowsOf(s, events, eventParts);
    int depth = 0;
    for (const auto& [line, text] : s.statements) {
      const std::vector<std::string> w = guilang::splitStatement(text);
      const guilang::StatementShape* shape = nullptr;
      for (const auto& known : guilang::kStatementShapes)
        if (w[0] == known.verb) shape = &known;
      if (!shape || (shape->words ? w.size() != shape->words : w.size() < shape->least) ||
          (w[0] == "READ" && w[3] != "INTO")) {
        add(line, "GUI0006", kError, "not a statement: " + text);
        continue;
      }
      if (w[0] == "DO") ++depth;
      if (w[0] == "ENDDO" && --depth < 0) {
        add(line, "GUI0007", kError, "ENDDO without DO");
        depth = 0;
      }
      if (w[0] == "SET") checkPartAttribute(line, windows, w[1], w[2], &w[3]);
      if (w[0] == "GET" || w[0] == "GETALL") checkPartAttribute(line, windows, w[1], w[2], nullptr);
      if (w[0] == "READ") checkPartAttribute(line, windows, w[4], w[5], nullptr);
      if (w[0] == "GETEVENT" && !events.empty() && !expanded(w[1])) {
        bool carried = false;
        for (std::size_t i = 0; i < events.size() && !carried; ++i) {
          int valid = 0;
          carried = VuvBtIsEventAttributeValid(windows[i].c_str(), eventParts[i].c_str(), events[i].c_str(),
                                               w[1].c_str(), &valid) == 0 && valid;
        }
        if (!carried && upper(w[1]) != "EVENTNAME" && upper(w[1]) != "DATA")
          add(line, "GUI0014", kError, "no linked event carries " + w[1]);
      }
    }
    if (depth > 0) add(s.line, "GUI0008", kError, "a DO of the subroutine " + s.name + " has no ENDDO");
  }
};

int fail(const std::string& message) {
  std::fprintf(stderr, "guicompile: %s\n", message.c_str());
  return 2;
}

// 2 with a message when one of the outputs is one of the inputs or another
// output, by any name or link; else 0.
int refuseInputs(const std::vector<fs::path>& outputs, const std::vector<fs::path>& inputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (const fs::path* input = plat::inputNamedBy(outputs[i], inputs))
      return fail(outputs[i].string() + " is an input of the run (" + input->lexically_normal().string() +
                  "); nothing was written");
    for (std::size_t earlier = 0; earlier < i; ++earlier)
      if (plat::sameFile(outputs[i], outputs[earlier]))
        return fail(outputs[i].string() + " is also the output " + outputs[earlier].string() +
                    "; nothing was written");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int rc = plat::standardOptions(argc, argv, kProgram); rc >= 0) return rc;
  fs::path source, folder, events;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "-o" || a == "-e") && i + 1 < argc) {
      (a == "-o" ? folder : events) = fs::absolute(argv[++i]);
    } else if (!a.empty() && a[0] == '-') {
      return plat::unknownOption(kProgram, a);
    } else if (source.empty()) {
      source = fs::absolute(a);
    } else {
      return plat::badCommandLine(kProgram, "one source only");
    }
  }
  if (source.empty()) return plat::badCommandLine(kProgram, "a program source is needed");
  if (!fs::is_regular_file(source)) return fail("cannot read " + source.string());
  if (folder.empty()) folder = source.parent_path();
  if (events.empty()) events = fs::path(source).replace_extension(".EVT");
  const std::string component = upper(source.stem().string());
  const fs::path act = folder / (component + ".act");
  const fs::path library = folder / ("lib" + component + ".so");
  const fs::path definitions = source.parent_path() / (component + ".DUV");
  std::vector<fs::path> inputs = {source, definitions};
  if (const int refused = refuseInputs({events, act, library}, inputs)) return refused;

  // The definitions are looked for in the folder the build runs in.
  std::error_code ec;
  fs::current_path(source.parent_path(), ec);
  if (ec) return fail("cannot enter " + source.parent_path().string());
  const int opened = VuvBtInitialize(component.c_str());
  if (opened != 0)
    return fail("the part definitions " + definitions.string() + " cannot be read (code " + std::to_string(opened) +
                ")");
  Compiler compiler;
  compiler.read(source);
  compiler.check();
  VuvBtTerminate();
  // Every file the validation read (the definitions, the registration
  // tables) is an input too.
  inputs.insert(inputs.end(), apprun::filesRead().begin(), apprun::filesRead().end());
  if (const int refused = refuseInputs({events, act, library}, inputs)) return refused;

  try {
    plat::replaceFile(events, eventsText(source.string(), compiler.findings));
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  const int highest = compiler.highest();
  std::printf("%s: %zu messages, highest severity %d\n", source.string().c_str(), compiler.findings.size(), highest);
  for (const Finding& f : compiler.findings)
    std::printf("  %ld %s %s\n", f.line, f.id.c_str(), f.text.c_str());
  if (highest >= kError) return 1;
  try {
    plat::replaceFile(act, compiler.actText());
    // The language library is the stand-in's, under the component's name:
    // a new link put in place of the old one.
    const fs::path target = plat::installDir(plat::InstallDir::Lib) / "libguilang.so";
    const fs::path temporary = folder / (".lib" + component + ".so.new");
    fs::remove(temporary, ec);
    fs::create_symlink(target, temporary);
    fs::rename(temporary, library);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  std::printf("  language library: %s\n", library.string().c_str());
  return highest > 0 ? 9 : 0;
}
