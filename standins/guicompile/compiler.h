// The compile of a component's program source (guicompile): the action
// subroutines read from BEGSR ... ENDSR blocks and checked against the
// component's part definitions through the build-time validation library
// (the component open while check() runs), each finding kept for the events
// file.
#pragma once

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <istream>
#include <set>
#include <string>
#include <vector>

#include "runtime/appvalidate/vuvbt.h"
#include "standins/guilang/statements.h"

namespace guicompile {

inline constexpr int kWarning = 10;
inline constexpr int kError = 30;

struct Finding {
  long line;
  std::string id;
  int severity;
  std::string text;
};

using Subroutine = guilang::Block;

inline std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

inline std::string stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

inline std::string oneLine(std::string text) {
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}

// The events file the error list reads: the source, then one record a finding.
inline std::string eventsText(const std::string& source, const std::vector<Finding>& findings) {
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
inline bool expanded(const std::string& word) { return word.find('&') != std::string::npos; }

class Compiler {
public:
  std::vector<Finding> findings;

  void read(std::istream& source) {
    std::vector<guilang::BlockFault> faults;
    subroutines_ = guilang::readBlocks(source, faults);
    for (const guilang::BlockFault& f : faults) add(f.line, f.id, kError, f.text);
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

}  // namespace guicompile
