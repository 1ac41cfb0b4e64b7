#include "gui/appbuilder/makefile.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>
#include <system_error>
#include "gui/appbuilder/buildmessages.h"
#include "gui/appbuilder/javatarget.h"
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
  // make runs in the project directory: the project file by its absolute
  // path, whatever directory the argument was relative to.
  const std::string projectWord =
      escapeMakeWord(settings.projectPath.empty() ? settings.projectArgument : settings.projectPath.string());
  DependencyLists lists;

  std::vector<fs::path> helpFiles;
  bool helpRemote = false;
  scanDependencies(ImbedLineRecognizer(), projectFileInAnyCase(settings, ".IPF"), settings.projectDir, helpFiles,
                   true, helpRemote);
  lists.help = dependencyList(helpFiles) + " " + projectWord;

  std::vector<fs::path> programFiles;
  bool remote = false;
  scanDependencies(CopyLineRecognizer(), projectFileInAnyCase(settings, ".WZN"), settings.projectDir, programFiles,
                   true, remote);
  if (!remote && !programFiles.empty())
    lists.program = escapeMakeWord(projectFileInAnyCase(settings, ".DUV").string()) + " " + dependencyList(programFiles) +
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

namespace {

// What make does with a text at a place of a template line.
enum class MakeContext {
  Word,          // a target or prerequisite of a rule line
  Value,         // the value of an assignment, or a directive's text
  Recipe,        // a recipe's command, outside quotes
  RecipeDouble,  // inside a recipe's double quotes
  RecipeSingle,  // inside a recipe's single quotes
};

bool isAssignmentAt(std::string_view line, std::size_t colon) {
  return line.substr(colon, 2) == ":=" || line.substr(colon, 3) == "::=";
}

// The context of `column` on `line`: a line starting with a tab, or the part
// of a rule line behind its ";", is a recipe, read by the shell; behind an
// "=" (an assignment or a rule's variable) a value; elsewhere on a rule line
// a word; any other line a value.
MakeContext contextAt(std::string_view line, std::size_t column) {
  std::size_t recipe = std::string_view::npos;
  if (!line.empty() && line.front() == '\t') {
    recipe = 1;
  } else {
    bool rule = false;
    for (std::size_t i = 0; i < column; ++i) {
      if (line[i] == '=') return MakeContext::Value;
      if (line[i] == ':' && !rule && !isAssignmentAt(line, i)) rule = true;
      if (line[i] == ';' && rule) {
        recipe = i + 1;
        break;
      }
    }
    if (recipe == std::string_view::npos) return rule ? MakeContext::Word : MakeContext::Value;
  }
  char quote = 0;
  for (std::size_t i = recipe; i < column; ++i) {
    const char c = line[i];
    if (quote == '\'') {
      if (c == '\'') quote = 0;
    } else if (c == '\\') {
      ++i;
    } else if (c == quote) {
      quote = 0;
    } else if (!quote && (c == '"' || c == '\'')) {
      quote = c;
    }
  }
  return quote == '"' ? MakeContext::RecipeDouble : quote == '\'' ? MakeContext::RecipeSingle : MakeContext::Recipe;
}

// A text as the shell reads it in a recipe at `context`, its "$" doubled for
// make and a line end turned into a blank: one word outside quotes (quoted
// when it holds more than letters, digits and "_./,+-=:@%^"), within quotes
// the same text.
std::string escapeForRecipe(std::string_view text, MakeContext context) {
  std::string shell;
  const auto plain = [](unsigned char c) {
    return std::isalnum(c) || std::string_view("_./,+-=:@%^").find(static_cast<char>(c)) != std::string_view::npos;
  };
  if (context == MakeContext::RecipeDouble) {
    for (const char c : text) {
      if (c == '"' || c == '\\' || c == '$' || c == '`') shell += '\\';
      shell += c;
    }
  } else {
    for (const char c : text) shell += c == '\'' ? std::string("'\\''") : std::string(1, c);
    if (context == MakeContext::Recipe && (text.empty() || !std::all_of(text.begin(), text.end(), plain)))
      shell = "'" + shell + "'";
  }
  std::string out;
  for (const char c : shell) {
    if (c == '$') out += "$$";
    else out += c == '\n' || c == '\r' ? ' ' : c;
  }
  return out;
}

std::string escapeFor(std::string_view text, MakeContext context) {
  switch (context) {
    case MakeContext::Word: return escapeMakeWord(text);
    case MakeContext::Value: return escapeMakeValue(text);
    default: return escapeForRecipe(text, context);
  }
}

struct Placeholder {
  std::string_view name;
  std::optional<std::string> text;  // nothing: the placeholder stays
  bool words = false;               // a list of words written for make already
};

// One pass over the template: each placeholder is filled for the place it
// stands at, so no filled value is ever read as a placeholder or as a part of
// the line that decides another one's place.
std::string fillPlaceholders(std::string_view text, const std::vector<Placeholder>& placeholders) {
  std::string out;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\n') lineStart = i + 1;
    const Placeholder* found = nullptr;
    if (text[i] == '#')
      for (const Placeholder& p : placeholders)
        if (p.text && text.substr(i, p.name.size()) == p.name) found = &p;
    if (!found) {
      out += text[i++];
      continue;
    }
    if (found->words) {
      out += *found->text;
    } else {
      const std::size_t lineEnd = text.find('\n', i);
      const std::string_view line =
          text.substr(lineStart, lineEnd == std::string_view::npos ? lineEnd : lineEnd - lineStart);
      out += escapeFor(*found->text, contextAt(line, i - lineStart));
    }
    i += found->name.size();
  }
  return out;
}

}  // namespace

namespace {

// The help source the help target compiles: stub.IPF, else the designer's
// stub.WZF, each in any letter case; empty when the project has neither.
std::string helpSource(const BuildSettings& settings) {
  for (const char* extension : {".IPF", ".WZF"})
    if (const auto file = fileInAnyCase(settings.projectDir, settings.fileStub + extension))
      return file->filename().string();
  return "";
}

}  // namespace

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

  const bool win = settings.target == TargetKind::Win;
  // Every value is escaped for where it stands (a rule's word, a variable's
  // value, a recipe's command), so a value can neither add a rule nor run a
  // command.
  std::string text = fillPlaceholders(
      first + " \n" + templateText,
      {
          {"#PLATFORM#", java ? "JAVA" : "WIN32"},
          {"#JAVAC#", java ? std::optional<std::string>(settings.javaCompiler) : std::nullopt},
          {"#APPLETBASE#", java ? std::optional<std::string>(
                                      productFile(settings, "java/vapplet.jar", "java/vapplet.jar").string())
                                : std::nullopt},
          {"#NOMSGID#", settings.noMessageId ? "NOMSGID" : ""},
          {"#FILESTUB#", upperStub(settings)},
          {"#SOURCEDIR#", settings.projectDir.string()},
          {"#OPTIONS#", options},
          {"#HELPWINTITLE#", settings.helpTitle},
          {"#MSGFILE#", settings.messageFile},
          {"#IPFDEPLIST#", dependencies.help, true},
          {"#WZNDEPLIST#", dependencies.program, true},
          {"#TOLQA#", win ? "tolqawin" : "tolqa"},
          {"#MAIN#", win ? "kapwmain" : "kapnmain"},
          {"#TOLQASYS#", (settings.runtimeDir / "system").string()},
          {"#WZNSOURCE#", projectFileInAnyCase(settings, ".WZN").filename().string()},
          {"#DUVFILE#", projectFileInAnyCase(settings, ".DUV").filename().string()},
          {"#HELPSOURCE#", helpSource(settings)},
      });

  if (settings.helpCompilerMissing)
    text += "\nHCFAIL:\n\t@echo " + escapeForRecipe(builderText(kTextHelpCompilerFails), MakeContext::Recipe) + "\n";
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
