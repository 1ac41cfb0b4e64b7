#include "gui/appbuilder/makefile.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>
#include "gui/appbuilder/buildmessages.h"
#include "platform/win/error.h"
#include "platform/win/filedata.h"

namespace appbuilder {

namespace fs = std::filesystem;

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

void removeAll(std::string& text, std::string_view word) { replaceAll(text, word, ""); }

bool contains(std::string_view text, std::string_view word) {
  return text.find(word) != std::string_view::npos;
}

std::string withoutTrailingSpace(std::string line) {
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return line;
}

std::string withoutLeadingBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

// The path a scan compares: absolute, links and ".." resolved where they exist.
fs::path comparablePath(const fs::path& file, const fs::path& baseDir) {
  const fs::path full = file.is_absolute() ? file : baseDir / file;
  std::error_code error;
  const fs::path resolved = fs::weakly_canonical(full, error);
  return error ? full.lexically_normal() : resolved;
}

std::string dependencyList(const std::vector<fs::path>& files) {
  std::string list;
  for (const fs::path& file : files) list += escapeMakeWord(file.string()) + " ";
  return list;
}

}  // namespace

LineRecognizer::Match CopyLineRecognizer::recognize(const std::string& line) const {
  static constexpr std::string_view kCopy = "      /COPY ";
  Match match;
  if (!startsWith(line, kCopy)) return match;
  match.names = true;
  match.name = withoutLeadingBlanks(std::string_view(line).substr(kCopy.size()));
  const std::string firstWord = match.name.substr(0, match.name.find_first_of(" \t"));
  match.remote = firstWord == "*REMOTE";
  return match;
}

LineRecognizer::Match ImbedLineRecognizer::recognize(const std::string& line) const {
  Match match;
  if (line.size() < 4) return match;
  std::string head = line.substr(0, 4);
  std::transform(head.begin(), head.end(), head.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (head != ".im ") return match;
  match.names = true;
  match.name = withoutLeadingBlanks(std::string_view(line).substr(4));
  return match;
}

void scanDependencies(const LineRecognizer& recognizer, const fs::path& file, const fs::path& baseDir,
                      std::vector<fs::path>& visited, bool recurse, bool& remote) {
  const fs::path path = comparablePath(file, baseDir);
  std::ifstream in(path);
  if (!in) return;
  if (std::find(visited.begin(), visited.end(), path) != visited.end()) return;
  visited.push_back(path);
  std::vector<std::string> named;
  for (std::string line; std::getline(in, line);) {
    line = withoutTrailingSpace(std::move(line));
    if (line.empty()) continue;
    const LineRecognizer::Match match = recognizer.recognize(line);
    if (match.remote) {
      remote = true;
      return;
    }
    if (match.names && !match.name.empty()) named.push_back(match.name);
  }
  if (!recurse) return;
  // A copied member's own names are taken from the folder of the project,
  // as the compiler takes them.
  for (const std::string& name : named) scanDependencies(recognizer, name, baseDir, visited, true, remote);
}

DependencyLists collectDependencies(const BuildSettings& settings) {
  const std::string projectWord = escapeMakeWord(settings.projectArgument);
  DependencyLists lists;

  std::vector<fs::path> helpFiles;
  bool helpRemote = false;
  scanDependencies(ImbedLineRecognizer(), settings.projectFile(".IPF"), settings.projectDir, helpFiles, true,
                   helpRemote);
  lists.help = dependencyList(helpFiles) + " " + projectWord;

  std::vector<fs::path> programFiles;
  bool remote = false;
  scanDependencies(CopyLineRecognizer(), settings.projectFile(".WZN"), settings.projectDir, programFiles, true,
                   remote);
  if (!remote && !programFiles.empty())
    lists.program = escapeMakeWord(settings.projectFile(".DUV").string()) + " " + dependencyList(programFiles) +
                    " " + projectWord;
  return lists;
}

std::string escapeMakeValue(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '$': out += "$$"; break;
      case '#': out += "\\#"; break;
      case '\n':
      case '\r': out += ' '; break;
      case '\\':
        out += c;
        // An empty reference keeps a backslash from escaping a "#" or the
        // line end that follows it.
        if (i + 1 == text.size() || text[i + 1] == '#' || text[i + 1] == '\n' || text[i + 1] == '\r')
          out += "$()";
        break;
      default: out += c;
    }
  }
  return out;
}

std::string escapeMakeWord(std::string_view text) {
  std::string out;
  for (const char c : escapeMakeValue(text)) {
    if (c == ' ' || c == '\t' || c == ':' || c == '%' || c == ';' || c == '=') out += '\\';
    out += c;
  }
  return out;
}

std::string makefileText(BuildSettings& settings, const std::string& templateText,
                         const DependencyLists& dependencies) {
  const bool java = settings.target == TargetKind::Java;
  std::string first;
  if (java)
    first = settings.nonGui ? "all: GENBYTECODE " : "all: ./#FILESTUB#.duv  GENBYTECODE ";
  else
    first = settings.nonGui ? "all: NONGUI " : "all: ./#FILESTUB#.duv  ./#FILESTUB#.rc  COMPILE ";
  if (settings.application && !java && !settings.nonGui) first += " ./_TMP_/#FILESTUB#.exe ";

  std::string options = settings.options;
  if (contains(options, "/NOHELP") || java || settings.nonGui)
    settings.helpCompilerMissing = false;
  else if (settings.helpCompilerMissing)
    first += " HCFAIL ";
  else
    first += contains(options, "/NOIPF2RTF") ? " GENHELP " : " ./_TMP_/#FILESTUB#.hlp ";
  removeAll(options, "/NOHELP");
  removeAll(options, "/NOIPF2RTF");
  if (java) options = "/J " + options;

  std::string text = first + " \n" + templateText;
  const bool win = settings.target == TargetKind::Win;
  // Every value is escaped for make, so a value can neither add a rule nor
  // hold a placeholder that a later replacement would fill.
  replaceAll(text, "#PLATFORM#", java ? "JAVA" : "WIN32");
  if (java) replaceAll(text, "#JAVAC#", escapeMakeValue(settings.javaCompiler));
  replaceAll(text, "#NOMSGID#", settings.noMessageId ? "NOMSGID" : "");
  replaceAll(text, "#FILESTUB#", escapeMakeWord(upperStub(settings)));
  replaceAll(text, "#SOURCEDIR#", escapeMakeValue(settings.projectDir.string()));
  replaceAll(text, "#OPTIONS#", escapeMakeValue(options));
  replaceAll(text, "#HELPWINTITLE#", escapeMakeValue(settings.helpTitle));
  replaceAll(text, "#MSGFILE#", escapeMakeValue(settings.messageFile));
  replaceAll(text, "#IPFDEPLIST#", dependencies.help);
  replaceAll(text, "#WZNDEPLIST#", dependencies.program);
  replaceAll(text, "#TOLQA#", win ? "tolqawin" : "tolqa");
  replaceAll(text, "#MAIN#", win ? "kapwmain" : "kapnmain");
  replaceAll(text, "#TOLQASYS#", escapeMakeValue((settings.runtimeDir / "system").string()));

  if (settings.helpCompilerMissing)
    text += "\nHCFAIL:\n\t@echo '" + escapeMakeValue(builderText(kTextHelpCompilerFails)) + "'\n";
  return text;
}

void writeMakefile(BuildSettings& settings, const DependencyLists& dependencies) {
  // A template that cannot be read leaves the makefile its first line: the
  // make then fails under the status window, where the user reads why.
  std::string templateText;
  try {
    templateText = plat::readFileBytes(settings.runtimeDir / "system" / "makefile.tem");
  } catch (const plat::Error&) {
  }
  plat::replaceFile(settings.projectDir / "MAKEFILE", makefileText(settings, templateText, dependencies));
}

}  // namespace appbuilder
