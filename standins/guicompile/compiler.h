// The compile of a component's program source (guicompile): its fixed-form
// RPG read (standins/guilang/program.h), the action subroutines checked against the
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
#include <sstream>
#include <string>
#include <vector>

#include "runtime/appvalidate/vuvbt.h"
#include "standins/guilang/program.h"

namespace guicompile {

inline constexpr int kWarning = 10;
inline constexpr int kError = 30;

struct Finding {
  long line;
  std::string id;
  int severity;
  std::string text;
};

using Subroutine = guilang::Subroutine;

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

class Compiler {
public:
  std::vector<Finding> findings;

  void read(std::istream& source) {
    std::ostringstream copy;
    copy << source.rdbuf();
    text_ = copy.str();
    std::istringstream in(text_);
    std::vector<guilang::Fault> faults;
    program_ = guilang::readProgram(in, faults);
    for (const guilang::Fault& f : faults) add(f.line, f.id, f.warning ? kWarning : kError, f.text);
  }

  void check() {
    std::set<std::string> inSource;
    for (const Subroutine& s : program_.subroutines) {
      if (!inSource.insert((s.user ? "U " : "A ") + s.name).second)
        add(s.line, "GUI0005", kError, "a second subroutine " + s.name);
      if (s.user) {
        checkStatements(s, {}, {}, {});
        continue;
      }
      int number = 0;
      if (VuvBtQueryActionSubroutineIndex(s.name.c_str(), &number) != 0)
        add(s.line, "GUI0020", kWarning, "no part event is linked to the action subroutine " + s.name);
      std::vector<std::string> events, eventParts;
      const std::vector<std::string> windows = windowsOf(s, events, eventParts);
      checkStatements(s, windows, events, eventParts);
    }
    // Linked subroutines the source lacks: the event then does nothing.
    char* name = nullptr;
    int number = 0;
    for (unsigned k = 0; VuvBtQueryActionSubroutineListEntry(k, &name, &number) == 0; ++k)
      if (!inSource.count(std::string("A ") + name))
        add(0, "GUI0021", kWarning, std::string("the linked action subroutine ") + name + " is not in the program source");
  }

  // The component's program as the language library reads it: the source.
  const std::string& actText() const { return text_; }

  int highest() const {
    int most = 0;
    for (const Finding& f : findings) most = std::max(most, f.severity);
    return most;
  }

private:
  std::string text_;
  guilang::Program program_;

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
    if (windows.empty()) allWindows(windows);
    return windows;
  }

  static void allWindows(std::vector<std::string>& windows) {
    char* name = nullptr;
    int immediate = 0;
    for (unsigned k = 0; VuvBtQueryParentNameList(k, &name, &immediate) == 0; ++k)
      if (std::strcmp(name, "*COMPONENT") != 0) windows.push_back(name);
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

  // A literal operand's text, or null when the operand is worked out at run
  // time (and so not checked here).
  static const std::string* literal(const guilang::ExprPtr& e) {
    return e && (e->kind == guilang::Expr::Text || e->kind == guilang::Expr::Number) ? &e->text : nullptr;
  }

  void checkPartAttribute(long line, const std::vector<std::string>& windows, const std::string& part,
                          const std::string& attribute, const std::string* value) {
    if (part == "*COMPONENT") return;  // the component's own part: the run time checks its attributes
    const std::string window = windowOfPart(windows, part);
    if (window.empty()) {
      add(line, "GUI0010", kError, "the part " + part + " is not in the windows of the subroutine");
      return;
    }
    checkAttribute(line, window, part, attribute, value);
  }

  void checkAttribute(long line, const std::string& window, const std::string& part, const std::string& attribute,
                      const std::string* value) {
    char type = 0;
    if (VuvBtIsObjectAttributeValid(window.c_str(), part.c_str(), attribute.c_str(), &type) != 0) {
      add(line, "GUI0011", kError, attribute + " is not an attribute of the part " + part);
      return;
    }
    if (!value) return;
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

  // %GETATR and %SETATR name the window: the part must be one of its, or
  // the window itself.
  void checkCall(long line, const guilang::Expr& call, const std::string* value) {
    const std::string *window = literal(call.operands[0]), *part = literal(call.operands[1]),
                      *attribute = literal(call.operands[2]);
    if (!window || !part || !attribute || *part == "*COMPONENT") return;
    int valid = 0;
    const bool isWindow = *window == *part && VuvBtIsObjectNameValid(nullptr, part->c_str(), &valid) == 0 && valid;
    if (!isWindow && !(VuvBtIsObjectNameValid(window->c_str(), part->c_str(), &valid) == 0 && valid)) {
      add(line, "GUI0010", kError, "the part " + *part + " is not in the window " + *window);
      return;
    }
    checkAttribute(line, *window, *part, *attribute, value);
  }

  // Every %GETATR of the expression, every field it names.
  void checkExpression(long line, const guilang::ExprPtr& e) {
    if (!e) return;
    if (e->kind == guilang::Expr::Field && !program_.field(e->text))
      add(line, "GUI0015", kError, e->text + " is not a field of the program");
    if (e->kind == guilang::Expr::Call && e->text == "%GETATR") checkCall(line, *e, nullptr);
    if (e->kind == guilang::Expr::Call && e->text == "%SETATR")
      add(line, "GUI0015", kError, "%SETATR stands on the left of an EVAL");
    for (const guilang::ExprPtr& o : e->operands) checkExpression(line, o);
  }

  void checkField(long line, const guilang::ExprPtr& e) {
    if (e && e->kind == guilang::Expr::Field && !program_.field(e->text))
      add(line, "GUI0015", kError, e->text + " is not a field of the program");
  }

  void checkStatements(const Subroutine& s, const std::vector<std::string>& windows,
                       const std::vector<std::string>& events, const std::vector<std::string>& eventParts) {
    std::vector<std::string> all = windows;
    if (s.user) allWindows(all);  // a user subroutine runs for any event
    for (const guilang::Statement& st : s.statements) {
      const long line = st.line;
      const std::string& op = st.opcode;
      checkExpression(line, st.expression);
      if (op == "EVAL" && st.target) {
        if (st.target->kind == guilang::Expr::Call) {
          for (const guilang::ExprPtr& o : st.target->operands) checkExpression(line, o);
          checkCall(line, *st.target, literal(st.expression));
        } else if (st.target->kind == guilang::Expr::Special && st.target->text != "*INLR") {
          add(line, "GUI0015", kError, st.target->text + " cannot be set");
        } else {
          checkField(line, st.target);
        }
      }
      if (op == "SETATR" || op == "GETATR") {
        checkField(line, st.operandResult);
        const std::string& part = st.operand1->text;
        const std::string& attribute = st.operand2->text;
        if (part == "*EVENT") {
          if (op == "SETATR") add(line, "GUI0015", kError, "the event's attributes are read, not set");
          else checkEventAttribute(line, windows, events, eventParts, attribute);
        } else {
          checkPartAttribute(line, all, part, attribute, op == "SETATR" ? literal(st.operandResult) : nullptr);
        }
      }
      if (op == "DSPLY" || op == "CHAIN") {
        checkField(line, st.operand1);
        checkField(line, st.operandResult);
      }
      if (op == "CHAIN" && !program_.file(guilang::upperText(st.factor2)))
        add(line, "GUI0015", kError, st.factor2 + " is not a file of the program (an F specification)");
      if (op == "EXSR" && !program_.subroutine(guilang::upperText(st.factor2), true))
        add(line, "GUI0017", kError, "there is no subroutine " + st.factor2 + " (BEGSR) to run");
    }
  }

  void checkEventAttribute(long line, const std::vector<std::string>& windows, const std::vector<std::string>& events,
                           const std::vector<std::string>& eventParts, const std::string& attribute) {
    if (events.empty()) return;
    bool carried = false;
    for (std::size_t i = 0; i < events.size() && !carried; ++i) {
      int valid = 0;
      carried = VuvBtIsEventAttributeValid(windows[i].c_str(), eventParts[i].c_str(), events[i].c_str(),
                                           attribute.c_str(), &valid) == 0 && valid;
    }
    if (!carried && upper(attribute) != "EVENTNAME" && upper(attribute) != "DATA")
      add(line, "GUI0014", kError, "no linked event carries " + attribute);
  }
};

}  // namespace guicompile
