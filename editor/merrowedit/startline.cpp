// The command line of "MERROWEDIT".
#include "editor/merrowedit/startline.h"

#include <filesystem>
#include <mutex>

#include "editor/editor.h"

namespace merrowedit {

namespace {

// A word that holds blanks (or nothing) goes on in double quotes.
std::string quoted(const std::string& word) {
  return word.find(' ') != std::string::npos || word.empty() ? "\"" + word + "\"" : word;
}

// The operand of "LIST SHOWERR" for an events file: the name and its
// system, "LOCAL" for a file of this machine (by its full path).
std::string eventsOperand(const std::string& name) {
  const std::size_t close = name.find('>');
  if (!name.empty() && name.front() == '<' && close != std::string::npos) {
    std::string member;
    for (char c : name.substr(close + 1)) member += c == '"' ? std::string("\"\"") : std::string(1, c);
    const std::string system = editor::upper(name.substr(1, close - 1));
    if (system != "LOCAL") return "\"" + member + "\" " + system;
    return quoted(name.substr(close + 1)) + " LOCAL";
  }
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(name, ec);
  return quoted(ec ? name : full.lexically_normal().string()) + " LOCAL";
}

// Whether a word that looks like an option names a file after all; when not,
// `error` says why (a name the system refuses, too long for one, is told as
// such rather than as an option).
bool existingFile(const std::string& word, std::string& error) {
  std::error_code ec;
  if (std::filesystem::exists(word, ec)) return true;
  error = ec ? word + ": " + ec.message() : "unknown option " + word;
  return false;
}

}  // namespace

const char* const kUsage =
    "usage: merrowedit [/ST type] [/V] [/E] [/NOLOGO] [/MERROW] [--] [file...] [/C command...]\n"
    "  /ST type   the source type of the files after it (e.g. DSPF, PRTF, RPGLE)\n"
    "  /V         open the files read-only\n"
    "  /E         show the files as events files in the error list\n"
    "  /C ...     run the rest of the line as an editor command once the files are open\n"
    "  -h, --help, -?, /?  print this text\n"
    "  --version  print the program's name and version\n"
    "exit status: the editor's when it ends, 2 a wrong command line\n";

StartLine parseStartLine(const std::vector<std::string>& args) {
  StartLine line;
  std::string type;
  bool filesOnly = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    const std::string option = editor::upper(word);
    if (filesOnly) {
      line.files.push_back({word, type});
    } else if (option == "--") {
      filesOnly = true;
    } else if (option == "-H" || option == "--HELP" || option == "-?" || option == "/?") {
      line.help = true;
    } else if (option == "/C") {
      for (++i; i < args.size(); ++i) line.command += (line.command.empty() ? "" : " ") + quoted(args[i]);
    } else if (option == "/ST") {
      if (i + 1 >= args.size()) {
        line.error = "/ST needs a source type";
        break;
      }
      type = args[++i];
    } else if (option == "/V") {
      line.browse = true;
    } else if (option == "/E") {
      line.events = true;
    } else if (option == "/NOLOGO" || option == "/MERROW") {
    } else if (word.size() > 1 && word[0] == '-') {
      line.error = "unknown option " + word;
      break;
    } else if (word.size() > 1 && word[0] == '/' && word.find('/', 1) == std::string::npos &&
               !existingFile(word, line.error)) {
      break;
    } else {
      line.files.push_back({word, type});
    }
  }
  return line;
}

void runStartLine(editor::Editor& e, const StartLine& line) {
  std::lock_guard<std::recursive_mutex> hold(e.lock());
  for (const StartLine::File& f : line.files) {
    if (line.events) {
      e.command("LIST SHOWERR " + eventsOperand(f.name));
      continue;
    }
    std::string open = "LX " + quoted(f.name);
    if (!f.sourceType.empty()) open += " /ST " + quoted(f.sourceType);
    if (line.browse) open += " /V";
    e.command(open);
  }
  if (!line.command.empty()) e.command(line.command);
}

}  // namespace merrowedit
