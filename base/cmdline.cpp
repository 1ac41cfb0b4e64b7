#include "base/text.h"
#include "base/toolbase.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <utility>

using namespace toolbase;

namespace {

// The program word that stands in front of a command line given as text.
constexpr const char* kDummyProgram = "V3R2M1";

bool startsAsOption(const std::string& arg) {
  return !arg.empty() && (arg[0] == '/' || arg[0] == '-');
}

// An absolute workstation path ("/home/u/a.dds") starts like an option: a
// word that starts with "/" and holds a further "/" is a path.
bool isPathWord(const std::string& arg) {
  return arg.size() > 1 && arg[0] == '/' && arg.find('/', 1) != std::string::npos;
}

// Where the first word of the line that reads as switchText starts, and its
// length with the blanks after it; npos when none does. Words are split as
// splitArguments splits them; a quoted word is compared as written, quotes
// and all.
std::pair<std::size_t, std::size_t> findWord(const std::string& line, std::string_view switchText) {
  std::size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && isWhite(line[pos])) ++pos;
    if (pos >= line.size()) break;
    std::size_t end = pos;
    if (line[pos] == '"') {
      ++end;
      while (end < line.size()) {
        if (line[end] == '"') {
          if (end + 1 < line.size() && line[end + 1] == '"') {
            end += 2;
            continue;
          }
          ++end;
          break;
        }
        ++end;
      }
    } else {
      while (end < line.size() && !isWhite(line[end])) ++end;
    }
    std::string word = upper(line.substr(pos, end - pos));
    if (word.starts_with("--")) word.erase(0, 1);  // "--help" as "-help"
    if (!word.empty() && word[0] == '-') word[0] = '/';
    if (word == switchText) {
      // The blanks after the word go with it.
      std::size_t next = end;
      while (next < line.size() && isWhite(line[next])) ++next;
      return {pos, next - pos};
    }
    pos = end;
  }
  return {std::string::npos, 0};
}

bool allOf(const std::string& s, int (*test)(int)) {
  for (unsigned char c : s)
    if (!test(c)) return false;
  return true;
}

// The process's own command line, each argument quoted again where it holds
// blanks or quotes, so that splitting it gives the same arguments back.
std::string processCommandLine() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string line;
  std::size_t start = 0;
  while (start < raw.size()) {
    std::size_t end = raw.find('\0', start);
    if (end == std::string::npos) end = raw.size();
    std::string arg = raw.substr(start, end - start);
    if (!line.empty()) line += ' ';
    bool quote = arg.empty() || arg.find_first_of(" \t\"") != std::string::npos;
    if (quote) {
      line += '"';
      for (char c : arg) {
        if (c == '"') line += '"';
        line += c;
      }
      line += '"';
    } else {
      line += arg;
    }
    start = end + 1;
  }
  return line;
}

}  // namespace

namespace toolbase {

std::vector<std::string> splitArguments(std::string_view line, bool keepQuotes) {
  std::vector<std::string> args;
  std::string text = strip(line);
  while (!text.empty()) {
    const std::size_t quote = text.find('"');
    if (quote == std::string::npos) {
      std::size_t pos = 0;
      while (pos < text.size()) {
        while (pos < text.size() && isWhite(text[pos])) ++pos;
        std::size_t end = pos;
        while (end < text.size() && !isWhite(text[end])) ++end;
        if (end > pos) args.push_back(text.substr(pos, end - pos));
        pos = end;
      }
      break;
    }
    if (quote == 0) {
      // A quoted argument: "" stands for one quote, a single quote ends it.
      std::string arg;
      std::size_t pos = 1;
      if (text.find('"', 1) == std::string::npos) text += '"';
      while (pos < text.size()) {
        if (text[pos] == '"') {
          if (pos + 1 < text.size() && text[pos + 1] == '"') {
            arg += '"';
            pos += 2;
            continue;
          }
          ++pos;
          break;
        }
        arg += text[pos++];
      }
      if (keepQuotes) {
        std::string quoted = "\"";
        for (char c : arg) {
          if (c == '"') quoted += '"';
          quoted += c;
        }
        arg = quoted + '"';
      }
      args.push_back(arg);
      text = strip(std::string_view(text).substr(pos));
    } else {
      std::size_t end = 0;
      while (end < text.size() && !isWhite(text[end])) ++end;
      args.push_back(text.substr(0, end));
      text = strip(std::string_view(text).substr(end));
    }
  }
  return args;
}

}  // namespace toolbase

// --- CmdLineOption --------------------------------------------------------

CmdLineOption::CmdLineOption() = default;

CmdLineOption::CmdLineOption(const IString& name, const IString& abbreviation, int flags,
                             int maximumLength)
    : name_(upper(str(name))),
      abbreviation_(upper(str(abbreviation))),
      flags_(flags),
      maximumLength_(maximumLength) {}

CmdLineOption::CmdLineOption(const CmdLineOption& other)
    : name_(other.name_),
      abbreviation_(other.abbreviation_),
      flags_(other.flags_),
      maximumLength_(other.maximumLength_),
      specified_(other.specified_) {}

CmdLineOption& CmdLineOption::operator=(const CmdLineOption& other) {
  if (this != &other) {
    name_ = other.name_;
    abbreviation_ = other.abbreviation_;
    flags_ = other.flags_;
    maximumLength_ = other.maximumLength_;
    specified_ = other.specified_;
    parms_.clear();
  }
  return *this;
}

IString CmdLineOption::parm(int n) const {
  if (n < 1 || n > numberOfParms()) return IString();
  const std::string& p = parms_[n - 1];
  if (maximumLength_ > 0 && p.size() > static_cast<std::size_t>(maximumLength_))
    return istr(p.substr(0, maximumLength_));
  return istr(p);
}

IString CmdLineOption::name() const { return istr(name_); }
IString CmdLineOption::abbreviation() const { return istr(abbreviation_); }

// --- CmdLine --------------------------------------------------------------

CmdLine::CmdLine(int keepQuotes) : commandLine_(processCommandLine()), keepQuotes_(keepQuotes) {}

CmdLine::CmdLine(const IString& arguments, int keepQuotes)
    : commandLine_(std::string(kDummyProgram) + " " + str(arguments)), keepQuotes_(keepQuotes) {}

int CmdLine::registerOption(CmdLineOption* option) {
  options_.push_back(option);
  return 1;
}

IString CmdLine::file(int n) const {
  return n >= 1 && n <= numberOfFiles() ? istr(files_[n - 1]) : IString();
}

IString CmdLine::argument(int n) const {
  return n >= 1 && n <= numberOfArguments() ? istr(arguments_[n - 1]) : IString();
}

IString CmdLine::invalidOptions() const { return istr(invalidOptions_); }
IString CmdLine::commandLine() const { return istr(commandLine_); }

namespace {

// Applies the Y/N and character-class tests; a parameter that fails is empty.
std::string testedParm(std::string p, int flags) {
  if (flags & (CmdLineOption::yesNoDefaultYes | CmdLineOption::yesNoDefaultNo)) {
    char c = p.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(p[0])));
    p = (c == 'Y' || c == 'N') ? std::string(1, c) : std::string();
  }
  if ((flags & CmdLineOption::alphanumericParm) && !allOf(p, std::isalnum)) p.clear();
  if ((flags & CmdLineOption::numericParm) && !allOf(p, std::isdigit)) p.clear();
  if (p.empty()) {
    if (flags & CmdLineOption::yesNoDefaultYes) p = "Y";
    else if (flags & CmdLineOption::yesNoDefaultNo) p = "N";
  }
  return p;
}

}  // namespace

bool CmdLine::parse() {
  arguments_ = splitArguments(commandLine_, keepQuotes_ != 0);
  files_.clear();
  invalidOptions_.clear();

  // The registered option an argument names, and the length of the name
  // it matched; null when none.
  auto optionOf = [&](const std::string& arg, std::size_t& matched) -> CmdLineOption* {
    const std::string body = upper(arg.substr(1));
    for (CmdLineOption* o : options_) {
      for (const std::string* key : {&o->name_, &o->abbreviation_}) {
        if (key->empty() || body.compare(0, key->size(), *key) != 0) continue;
        if (body.size() == key->size() || (o->flags_ & CmdLineOption::joinedParm)) {
          matched = key->size();
          return o;
        }
      }
    }
    return nullptr;
  };
  // A path is an argument, not an option; "/XD=/tmp/x" is an option with
  // a path for its value.
  auto isOption = [](const std::string& arg) {
    return startsAsOption(arg) &&
           (!isPathWord(arg) || arg.find_first_of("=:(") < arg.find('/', 1));
  };

  // The parameter that follows in the next argument, consumed; empty when
  // the next argument is itself an option or there is none.
  std::size_t i = 1;
  auto nextArgumentParm = [&]() -> std::string {
    if (i + 1 < arguments_.size() && !isOption(arguments_[i + 1])) return arguments_[++i];
    return std::string();
  };

  for (; i < arguments_.size(); ++i) {
    const std::string& arg = arguments_[i];
    if (!isOption(arg)) {
      files_.push_back(arg);
      continue;
    }
    std::size_t matched = 0;
    CmdLineOption* option = optionOf(arg, matched);
    if (!option) {
      invalidOptions_ += arg + " ";
      continue;
    }
    if ((option->flags_ & ~CmdLineOption::plainSwitch) == 0) {
      option->specified_ = 1;
      continue;
    }

    std::string first;
    std::string rest = arg.substr(1 + matched);
    if (!rest.empty()) {
      if (rest[0] == ':' || rest[0] == '=') rest.erase(0, 1);
      if (rest.size() >= 2 && rest.front() == '(' && rest.back() == ')')
        rest = rest.substr(1, rest.size() - 2);
      first = rest;
    } else {
      first = nextArgumentParm();
    }
    first = testedParm(first, option->flags_);
    if (first.empty() && (option->flags_ & CmdLineOption::requiredParm)) continue;
    // The first occurrence of an option keeps its parameters.
    const bool firstOccurrence = option->specified_ == 0;
    if (!first.empty() && firstOccurrence) option->parms_.push_back(first);
    if (option->flags_ & CmdLineOption::multipleParms) {
      for (;;) {
        std::string more = testedParm(nextArgumentParm(), option->flags_);
        if (more.empty()) break;
        if (firstOccurrence) option->parms_.push_back(more);
      }
    }
    option->specified_ = 1;
  }
  return hasInvalidOptions();
}

bool CmdLine::findAndRemove(const char* switchText) {
  const auto [at, length] = findWord(commandLine_, switchText);
  if (at == std::string::npos) return false;
  commandLine_.erase(at, length);
  commandLine_ = strip(commandLine_);
  return true;
}

bool CmdLine::isImmediateExitRequested() { return findAndRemove("/!KABOOM!"); }

bool CmdLine::isExitRequested() {
  if (findWord(commandLine_, "/!KABOOM!").first != std::string::npos) return true;
  return findAndRemove("/EXIT");
}

bool CmdLine::isHelpRequested() {
  for (const char* s : {"/H", "/?", "/HELP", "?", "\"?\""})
    if (findAndRemove(s)) return true;
  return false;
}
