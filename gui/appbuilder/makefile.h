// MAKEFILE from the installed template "system/makefile.tem": the first line
// with the targets of the build's kind, the placeholders replaced by the
// project's values, and the dependency lists that the scans of the program
// source ("/COPY") and the help source (".im") collect.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>
#include "gui/appbuilder/buildsettings.h"

namespace appbuilder {

// Decides whether one source line names a file the source pulls in.
class LineRecognizer {
public:
  struct Match {
    bool names = false;   // the line names a dependency
    bool remote = false;  // it names a member on the host ("*REMOTE")
    std::string name;
  };
  virtual ~LineRecognizer() = default;
  virtual Match recognize(const std::string& line) const = 0;
  virtual void reset() {}
};

// Program source: six blanks, then "/COPY " and the name.
class CopyLineRecognizer : public LineRecognizer {
public:
  Match recognize(const std::string& line) const override;
};

// Help source: ".im " in any case, then the name.
class ImbedLineRecognizer : public LineRecognizer {
public:
  Match recognize(const std::string& line) const override;
};

// Adds `file` (relative names are taken from `baseDir`) and, when recursing,
// what it names to `visited`; a file already there is not read again, so a
// file that names itself is read once. A file that cannot be opened is left
// out. A line naming a remote member sets `remote` and ends that file's scan.
void scanDependencies(const LineRecognizer& recognizer, const std::filesystem::path& file,
                      const std::filesystem::path& baseDir, std::vector<std::filesystem::path>& visited,
                      bool recurse, bool& remote);

struct DependencyLists {
  std::string help;     // #IPFDEPLIST#
  std::string program;  // #WZNDEPLIST#
};

// Scans stub.IPF and stub.WZN in the project directory. Each file is one
// word written for make (blanks, "$" and "#" escaped) and a blank; the
// project file (its absolute path) ends both lists. The program list is
// empty when the source copies a remote member or no file was found.
DependencyLists collectDependencies(const BuildSettings& settings);

// A text escaped for a make variable's value: "$" doubled, "#" escaped, a
// line end turned into a blank, and a closing backslash kept from joining
// the next line, so the text can never add a rule or a variable.
std::string escapeMakeValue(std::string_view text);
// A file name as one word of a rule line: also blanks, ":" and "%" escaped.
std::string escapeMakeWord(std::string_view text);

// The makefile's text from the template's text. Each placeholder is filled
// for where it stands: on a rule line as a word (escapeMakeWord), in an
// assignment or a directive as a value (escapeMakeValue), in a recipe as the
// shell's one word or, within the recipe's quotes, as their text ("$"
// doubled for make). The dependency lists go in as the words they are.
// Clears the settings' help-compiler-missing when no help is built (Java,
// non-GUI, "/NOHELP").
std::string makefileText(BuildSettings& settings, const std::string& templateText,
                         const DependencyLists& dependencies);

// Reads the template from the run-time directory and writes MAKEFILE into
// the project directory; a template that cannot be read counts as empty, so
// the makefile holds the first line only. Throws plat::Error when the
// makefile cannot be written.
void writeMakefile(BuildSettings& settings, const DependencyLists& dependencies);

}  // namespace appbuilder
