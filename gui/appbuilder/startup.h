// The builder's start: the command line, the build title, the edits of the
// build options, the temporary directory and the designer's shared blocks.
// The program (main.cpp) runs these in order around the build-flow library.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "gui/appbuilder/buildsettings.h"

namespace appbuilder {

// Messages to the project organizer and to the designer that has the project
// open.
inline constexpr unsigned long kOrganizerBuildState = 1624;  // 0 starts, 1 ended
inline constexpr unsigned long kDesignerBuildStarts = 1576;
inline constexpr unsigned long kDesignerShowErrors = 1575;

// The options the build prompt offers when the project has none.
inline constexpr const char* kDefaultBuildOptions = "/GL 10 /Ti /RT /SVC /SVG /L /LX /LC /LD /LE /LV /LM2 /ICONdefault";

// The arguments after the project file, each compared exactly, in the order
// "/WIN", "/JAVA", "/B", "/CRIT"; a later "/WIN" or "/JAVA" wins over an
// earlier one. Others are ignored.
void parseBuilderOptions(const std::vector<std::string>& options, BuildSettings& settings);

// The variable naming the template directory, chosen by the module code of
// the builder's program path: "TOLQADIR" for the KAPE variant, which the
// installed builder "appbuilder" serves, "VARNODIR" for any other code.
std::string templateDirVariable(const std::string& programPath);

// Text 8100, " (", the target's text, ") - ", text 15000.
std::string buildTitle(const BuildSettings& settings);

// A Java build's options: every "/JC" directly followed by a quotation mark
// gets one blank between them.
std::string separateJavaCompilerOption(std::string options);

// True when the word occurs anywhere in the options text.
bool optionsContain(const std::string& options, const std::string& word);

// Removes every occurrence of the word from the options text.
std::string withoutOption(std::string options, const std::string& word);

// The "/LI" option's quoted value: its first backslash doubled, then its first
// vertical bar written "\VB".
std::string editListOption(std::string options);

// The value written after an option: a quoted text without its quotation
// marks, else the next word; nothing when the option is not there.
using OptionValue = std::function<std::optional<std::string>(const std::string& option)>;

// The options the start reads from the options text: the help cache and
// refresh flags, the help title, the message file, "/NOMSGID" and "/NOEMBED"
// (both removed from the text) and the "/LI" edit.
void applyBuildOptions(BuildSettings& settings, const OptionValue& valueOf);

// The icon of an application on a Windows target: "default" (the run time's
// system/appexe.ico) or the "/ICON" value, copied into the target directory
// as TOLQA$APP.ICO. A failed copy does not stop the build; its text is
// given back for the user (nothing when the icon was copied or not asked for).
std::optional<std::string> copyApplicationIcon(const BuildSettings& settings, const OptionValue& valueOf);

// _TMP_ in the project directory. An existing one is reused when `reuse`
// answers true (it is asked only then); false when the build is to stop.
// The design's files are copied in, each over an earlier one.
bool prepareTempDirectory(const BuildSettings& settings, const std::function<bool()>& reuse);

// The project's target directory for the build's kind, made or not.
std::filesystem::path targetDirectoryName(const BuildSettings& settings);
// The target directory of the build's kind; a Java build's is made when
// missing. Nothing when a Windows target's directory does not exist.
std::optional<std::filesystem::path> targetDirectory(const BuildSettings& settings);

// The main window's handle of the designer whose open project is
// `projectArgument` (compared in upper case), from its shared blocks;
// nothing when no designer runs or it has another project open.
std::optional<std::uint32_t> designerWindowWithProject(const std::string& projectArgument);

}  // namespace appbuilder
