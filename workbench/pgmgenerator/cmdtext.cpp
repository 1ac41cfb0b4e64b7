#include "workbench/pgmgenerator/cmdtext.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "comm/hostquery/hostquery.h"
#include "platform/classlib/istring.h"

namespace {

bool like(const std::string& text, const char* pattern) { return IString(text).isLike(pattern); }

bool startsWithWord(const std::string& text, std::size_t at, const char* word) {
  return text.compare(at, std::strlen(word), word) == 0;
}

constexpr const char* kSubmitStart = "SBMMERROWJOB CMD(";
constexpr const char* kCmdDefault = "*CMDDFT";
constexpr std::size_t kNameField = 11, kAdditionalField = 280, kAdditionalLimit = 256;
constexpr std::size_t kHostNameLimit = 10;

}  // namespace

bool isMemberForm(const std::string& source) { return like(source, "*/*(*)"); }
// A path (a workstation file, or a host's integrated file-system path) is
// no part, however many folders deep it lies.
bool isPartForm(const std::string& source) { return !like(source, "/*") && like(source, "*/*/*/*"); }

SourceParts splitSource(const std::string& source) {
  SourceParts p;
  if (isMemberForm(source)) {
    const std::size_t slash = source.find('/'), open = source.find('('), close = source.find(')');
    p.library = source.substr(0, slash);
    if (open > slash) p.file = source.substr(slash + 1, open - slash - 1);
    if (close > open) p.member = source.substr(open + 1, close - open - 1);
  } else if (like(source, "/*")) {
    p.member = objectNameFromFileName(source.substr(source.rfind('/') + 1));
  } else if (isPartForm(source)) {
    std::string rest = source;
    auto takeLast = [&rest]() {
      const std::size_t at = rest.rfind('/');
      std::string last = at == std::string::npos ? rest : rest.substr(at + 1);
      rest = at == std::string::npos ? std::string() : rest.substr(0, at);
      return last;
    };
    p.member = takeLast();
    p.type = takeLast();
    p.group = takeLast();
    p.project = rest;
  } else if (like(source, "*/*")) {
    const std::size_t slash = source.find('/');
    p.library = source.substr(0, slash);
    p.file = source.substr(slash + 1);
  } else if (const std::size_t back = source.rfind('\\'); back != std::string::npos) {
    p.project = source.substr(0, back);
    p.file = source.substr(back + 1);
  } else if (const std::size_t colon = source.rfind(':'); colon != std::string::npos) {
    p.project = source.substr(0, colon);
    p.file = source.substr(colon + 1);
  }
  return p;
}

std::string substituteVariables(int kind, const std::string& system, const std::string& source,
                                const SourceParts& parts, const std::string& first,
                                const std::string& second, const std::string& third,
                                const std::string& templ) {
  const bool host = kind == kHostSystem;
  std::string out;
  bool inDouble = false, inApostrophes = false;
  for (std::size_t i = 0; i < templ.size(); ++i) {
    const char c = templ[i];
    if (c == '"') {
      inDouble = !inDouble;
      out += c;
      continue;
    }
    if (inDouble || c != '&' || i + 1 >= templ.size()) {
      if (c == '\'' && !inDouble) inApostrophes = !inApostrophes;
      out += c;
      continue;
    }
    const char v = static_cast<char>(std::toupper(static_cast<unsigned char>(templ[i + 1])));
    if (v == '&') {
      out += '&';
      ++i;
      continue;
    }
    const std::string* value = nullptr;
    std::string memberOrFile;
    switch (v) {
      case 'S': value = &system; break;
      case 'I': value = &source; break;
      case 'A': value = &first; break;
      case 'C': value = &second; break;
      case 'O': value = &third; break;
      case 'P': value = &parts.project; break;
      case 'T': value = &parts.type; break;
      case 'L': if (host) value = &parts.library; break;
      case 'F': if (host) value = &parts.file; break;
      case 'G': if (host) value = &parts.group; break;
      case 'M':
        if (host) {
          memberOrFile = parts.member.empty() ? parts.file : parts.member;
          value = &memberOrFile;
        }
        break;
      case 'N': if (!host) value = &parts.file; break;
      default: break;
    }
    if (!value) {
      out += c;
      continue;
    }
    // Inside apostrophes a value stays one quoted value.
    for (char ch : *value) {
      if (inApostrophes && ch == '\'') out += '\'';
      out += ch;
    }
    ++i;
  }
  return out;
}

// An apostrophe and a double quote each switch their own state, the other
// one's notwithstanding; only what stands outside both is upper-cased.
std::string upperCaseOutsideQuotes(const std::string& command) {
  std::string out = command;
  bool apostrophes = false, doubleQuotes = false;
  for (char& c : out) {
    if (c == '\'') apostrophes = !apostrophes;
    else if (c == '"') doubleQuotes = !doubleQuotes;
    else if (!apostrophes && !doubleQuotes) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

bool isSqlIleCommand(const std::string& command) {
  for (const char* word : {"CRTSQLCBLI", "CRTSQLRPGI", "CRTSQLCPPI", "CRTSQLCI"}) {
    const std::size_t at = command.find(word);
    if (at == std::string::npos) continue;
    if (at == 0) return true;
    if (at == std::strlen(kSubmitStart) && startsWithWord(command, 0, kSubmitStart)) return true;
  }
  return false;
}

std::string objectNameFromFileName(const std::string& name) {
  std::string result;
  for (char c : name) {
    if (result.size() >= kHostNameLimit || c == '.') break;
    if (c == ' ') continue;
    result += c;
  }
  if (result.size() == kHostNameLimit && result.front() == '"' && result.back() != '"') result.back() = '"';
  return result;
}

bool isValidHostName(const std::string& name) {
  if (name.empty()) return false;
  auto special = [](char c) { return c == '@' || c == '#' || c == '$'; };
  const unsigned char first = static_cast<unsigned char>(name[0]);
  if (!std::isalpha(first) && !special(name[0])) return false;
  for (std::size_t i = 1; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (!std::isalnum(c) && !special(name[i]) && c != '_' && c != '.') return false;
  }
  return true;
}

bool isCheckedHostPart(const std::string& name) {
  if (name.size() > kHostNameLimit) return false;
  if (!name.empty() && name[0] == '*') {
    if (name.size() < 2) return false;
    for (std::size_t i = 1; i < name.size(); ++i)
      if (!std::isalpha(static_cast<unsigned char>(name[i]))) return false;
    return true;
  }
  return isValidHostName(name);
}

bool isSafeSource(int kind, const std::string& source) {
  if (source.empty()) return true;
  for (char c : source)
    if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\'') return false;
  if (kind != kHostSystem) {
    // A local command takes the name as it is: nothing that a command
    // interpreter would read as its own.
    return source.find_first_of("`$;|&<>") == std::string::npos;
  }
  if (like(source, "/*")) return source.find_first_of("() ") == std::string::npos;
  const SourceParts p = splitSource(source);
  if (isMemberForm(source)) {
    // Nothing may follow the member's closing parenthesis.
    if (source.find(')') + 1 != source.size()) return false;
    return isCheckedHostPart(p.library) && isValidHostName(p.file) && p.file.size() <= kHostNameLimit &&
           isCheckedHostPart(p.member);
  }
  if (isPartForm(source)) {
    if (std::count(source.begin(), source.end(), '/') != 3) return false;
    for (const std::string* part : {&p.project, &p.group, &p.type, &p.member})
      if (!isValidHostName(*part) || part->size() > kHostNameLimit) return false;
    return true;
  }
  if (like(source, "*/*"))
    return source.find('/') == source.rfind('/') && isCheckedHostPart(p.library) && isValidHostName(p.file) &&
           p.file.size() <= kHostNameLimit;
  return isValidHostName(source) && source.size() <= kHostNameLimit;
}

std::string upperText(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string trimBlanks(const std::string& t) {
  const std::size_t a = t.find_first_not_of(" \t");
  if (a == std::string::npos) return std::string();
  return t.substr(a, t.find_last_not_of(" \t") - a + 1);
}

bool isBindCommand(const std::string& cmd) { return cmd == "CRTPGM" || cmd == "CRTSRVPGM"; }
bool isUpdateCommand(const std::string& cmd) { return cmd == "UPDPGM" || cmd == "UPDSRVPGM"; }

BatchRecord defaultBatchRecord() { return {kCmdDefault, kCmdDefault, kCmdDefault, kCmdDefault, ""}; }

std::string batchRecordText(const BatchRecord& record) {
  std::string text(kBatchRecordSize, '\0');
  std::size_t at = 0;
  for (const std::string* name : {&record.jobDescription, &record.jobDescriptionLibrary, &record.jobQueue,
                                  &record.jobQueueLibrary}) {
    text.replace(at, std::min(name->size(), kNameField - 1), name->substr(0, kNameField - 1));
    at += kNameField;
  }
  text.replace(at, std::min(record.additional.size(), kAdditionalLimit), record.additional.substr(0, kAdditionalLimit));
  return text;
}

bool parseBatchRecord(const std::string& text, BatchRecord& record) {
  if (text.size() != kBatchRecordSize) return false;
  auto field = [&text](std::size_t at, std::size_t width) {
    // A field ends at its NUL; the store keeps the NULs as blanks.
    std::string f = text.substr(at, width);
    f = f.substr(0, f.find('\0'));
    return f.substr(0, f.find_last_not_of(' ') + 1);
  };
  record.jobDescription = field(0, kNameField);
  record.jobDescriptionLibrary = field(kNameField, kNameField);
  record.jobQueue = field(2 * kNameField, kNameField);
  record.jobQueueLibrary = field(3 * kNameField, kNameField);
  record.additional = field(4 * kNameField, kAdditionalField);
  return true;
}

std::string makeSubmitCommand(const BatchRecord& record, bool notify) {
  auto present = [](const std::string& name) { return !name.empty() && upperText(name) != kCmdDefault; };
  std::string command = "SBMMERROWJOB CMD(&O)";
  auto qualified = [&](const char* keyword, const std::string& object, const std::string& library) {
    if (!present(object) && !present(library)) return;
    command += keyword;
    if (present(library)) command += library;
    if (present(library) && present(object)) command += "/";
    if (present(object)) command += object;
    command += ")";
  };
  qualified(" JOBD(", record.jobDescription, record.jobDescriptionLibrary);
  qualified(" JOBQ(", record.jobQueue, record.jobQueueLibrary);
  command += notify ? " NOTIFY(*YES)" : " NOTIFY(*NO)";
  if (!record.additional.empty()) {
    std::string doubled;
    for (char c : record.additional) {
      if (c == '\'') doubled += '\'';
      doubled += c;
    }
    command += " ADDPARMS('" + doubled + "')";
  }
  return command;
}

std::vector<std::string> eventsFileCommands(const std::string& command) {
  const std::size_t dbg = command.find("DBGVIEW(");
  const std::size_t opt = command.find("OPTION(");
  // The events option is looked for behind "OPTION(", or from the seventh
  // character when there is none.
  const std::size_t from = opt == std::string::npos ? 6 : opt + 7;
  const std::size_t ev = from < command.size() ? command.find("*EVENTF", from) : std::string::npos;
  const std::string upperCommand = upperCaseOutsideQuotes(command);
  std::string first, second;
  if (dbg != std::string::npos && opt != std::string::npos && ev != std::string::npos &&
      upperCommand.compare(dbg + 8, 8, "*SOURCE)") == 0) {
    first = upperCommand;
    first.replace(dbg, 16, " DBGVIEW(*NONE) ");
    if (const std::size_t n = first.find("NOTIFY(*YES)"); n != std::string::npos) first.replace(n, 12, "NOTIFY(*NO)");
    second = upperCommand;
    second.replace(ev, 7, "*NOEVENTF");
  } else if (dbg == std::string::npos && ev != std::string::npos) {
    const std::size_t submit = upperCommand.find(kSubmitStart);
    if (submit == std::string::npos) {
      first = upperCommand + " DBGVIEW(*NONE)";
    } else if (const std::size_t pair = upperCommand.find("))", submit + std::strlen(kSubmitStart));
               pair != std::string::npos) {
      first = upperCommand;
      first.insert(pair + 1, " DBGVIEW(*NONE)");
    }
  }
  if (first.empty()) return {upperCommand};
  if (second.empty()) return {first};
  return {first, second};
}

std::string editorArgumentText(const std::string& system, const std::string& name) {
  // The argument splitter reads "" inside a quoted argument as one quote.
  std::string quoted;
  for (char c : name) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return "/NOLOGO  \"<" + system + ">" + quoted + "\" /E";
}
