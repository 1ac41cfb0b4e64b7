/*
 * Turns the builder's arguments and options text into build settings, and readies the icon and the
 * directories a build works in. The options stay one plain string: they are found by substring
 * search, and applyBuildOptions writes each edited text back into the same settings for the next
 * step. Option values come through the caller's callback, so this code only decides which ones to
 * ask for. The functions keep no state between calls and report an expected failure through an
 * empty optional, false or a returned text.
 */
#include "base/text.h"
#include "gui/appbuilder/startup.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <system_error>
#include "gui/appbuilder/buildmessages.h"
#include "gui/appbuilder/completion.h"
#include "gui/kapedesign/base/modulecode.h"
#include "platform/win/sharedmemory.h"

namespace fs = std::filesystem;

namespace appbuilder {

namespace {

// The designer's shared blocks: the open project's name and its main
// window's handle.
constexpr const char* kDesignerProjectBlock = "SHAREMEM_KAPEGUIB_PROJECTNAME";
constexpr const char* kDesignerWindowBlock = "SHAREMEM_KAPEGUIB";

}  // namespace

void parseBuilderOptions(const std::vector<std::string>& options, BuildSettings& settings) {
  for (const std::string& option : options) {
    // An argument can only switch a flag on; whatever no argument names keeps the value the caller
    // put into the settings.
    if (option == "/WIN") settings.target = TargetKind::Win;
    else if (option == "/JAVA") settings.target = TargetKind::Java;
    else if (option == "/B") settings.batch = true;
    else if (option == "/CRIT") settings.critical = true;
  }
}

std::string templateDirVariable(const std::string& programPath) {
  // The installed name must match whole. Any other name, such as "varnbuild", goes through the
  // module code of its path.
  const bool installed = kapedesign::programFileName(programPath) == "appbuilder";
  return kapedesign::productDirVariableOf(installed ? "KAPE" : kapedesign::moduleCodeOf(programPath));
}

std::string buildTitle(const BuildSettings& settings) {
  const int target = settings.target == TargetKind::Win    ? kTextWinTarget
                     : settings.target == TargetKind::Java ? kTextJavaTarget
                                                           : kTextDefaultTarget;
  return builderText(kTextBuildTitle) + " (" + builderText(target) + ") - " + builderText(kTextBuilderName);
}

std::string separateJavaCompilerOption(std::string options) {
  // The search resumes at the quotation mark, now one place further on. /JC"javac -g" becomes /JC
  // "javac -g", which no longer matches, so a second call changes nothing.
  for (std::size_t at = options.find("/JC\""); at != std::string::npos; at = options.find("/JC\"", at + 4))
    options.insert(at + 3, " ");
  return options;
}

bool optionsContain(const std::string& options, const std::string& word) {
  // A word also counts when a longer one contains it: "/ICON" is found in "/ICONdefault".
  return options.find(word) != std::string::npos;
}

std::string withoutOption(std::string options, const std::string& word) {
  // After an erase the following text has moved to the same position, so the search goes on from
  // there. The word must not be empty, or the loop would never end. Blanks around a removed word
  // stay.
  for (std::size_t at = options.find(word); at != std::string::npos; at = options.find(word, at))
    options.erase(at, word.size());
  return options;
}

std::string editListOption(std::string options) {
  const std::size_t option = options.find("/LI");
  if (option == std::string::npos) return options;
  // The quoted value behind the option, found anew after each edit.
  const auto edit = [&](char wanted, const std::string& replacement) {
    const std::size_t open = options.find('"', option + 3);
    if (open == std::string::npos) return;
    const std::size_t close = options.find('"', open + 1);
    if (close == std::string::npos) return;
    // A match behind the closing quotation mark belongs to other options and is left alone.
    const std::size_t at = options.find(wanted, open + 1);
    if (at != std::string::npos && at < close) options.replace(at, 1, replacement);
  };
  // The backslash goes first, because the bar's replacement brings in a backslash of its own: a|c
  // would otherwise end as a\\VBc instead of a\VBc.
  edit('\\', "\\\\");
  edit('|', "\\VB");
  return options;
}

void applyBuildOptions(BuildSettings& settings, const OptionValue& valueOf) {
  const auto value = [&](const char* option) { return valueOf(option).value_or(std::string()); };
  // The flag is set even without a "/HCDIR" value; the directory is then empty.
  if (optionsContain(settings.options, "/HCU")) {
    settings.helpCache = true;
    settings.helpCacheDir = value("/HCDIR");
  }
  if (optionsContain(settings.options, "/HCR")) settings.helpRefresh = true;
  // The project title holds unless "/HELPTITLE" occurs; an option without a value then gives an
  // empty title.
  settings.helpTitle = settings.projectTitle;
  if (optionsContain(settings.options, "/HELPTITLE")) settings.helpTitle = value("/HELPTITLE");
  settings.messageFile.clear();
  if (optionsContain(settings.options, "/MSGF")) settings.messageFile = value("/MSGF");
  // The flag must keep the request, since the word itself leaves the text.
  if (optionsContain(settings.options, "/NOMSGID")) {
    settings.noMessageId = true;
    settings.options = withoutOption(settings.options, "/NOMSGID");
  }
  if (optionsContain(settings.options, "/NOEMBED")) settings.options = withoutOption(settings.options, "/NOEMBED");
  if (optionsContain(settings.options, "/LI")) settings.options = editListOption(settings.options);
}

std::optional<std::string> copyApplicationIcon(const BuildSettings& settings, const OptionValue& valueOf) {
  if (!settings.application || !settings.windowsTarget() || !optionsContain(settings.options, "/ICON"))
    return std::nullopt;
  // An "/ICON" without a value counts as "default".
  const std::string icon = valueOf("/ICON").value_or("default");
  const fs::path source = icon == "default" ? settings.runtimeDir / "system" / "appexe.ico" : fs::path(icon);
  const fs::path target = settings.targetDir / "TOLQA$APP.ICO";
  // A value from the copy is its failure text; an empty optional means success.
  if (const std::optional<std::string> failure = copyResultFile(source, target))
    return target.string() + ": the icon " + source.string() + " cannot be copied: " + *failure;
  return std::nullopt;
}

bool prepareTempDirectory(const BuildSettings& settings, const std::function<bool()>& reuse) {
  const fs::path temp = settings.tempDir();
  std::error_code error;
  // An existing directory gives false without an error, which leads to the reuse question; a real
  // error or a non-directory of that name ends here.
  if (!fs::create_directory(temp, error)) {
    if (error || !fs::is_directory(temp)) return false;
    if (!reuse()) return false;
  }
  std::vector<std::string> extensions = {".ODF", ".DUV"};
  if (settings.windowsTarget()) extensions.insert(extensions.end(), {".TXM", ".VCX"});
  for (const std::string& extension : extensions) {
    // The copy gets the stub's spelling and a capital extension: with the stub ORDERS,
    // "Orders.duv" arrives as "ORDERS.DUV". A missing file or a failed copy does not change the
    // result.
    if (const auto file = fileInAnyCase(settings.projectDir, settings.fileStub + extension))
      (void)copyResultFile(*file, temp / (settings.fileStub + extension));
  }
  if (settings.windowsTarget()) {
    // Unlike the design's files, the help is taken from the target directory.
    if (const auto help = fileInAnyCase(settings.targetDir, settings.fileStub + ".HLP"))
      (void)copyResultFile(*help, temp / (settings.fileStub + ".HLP"));
  }
  return true;
}

fs::path targetDirectoryName(const BuildSettings& settings) {
  const char* name = settings.target == TargetKind::Java ? "RT_JAVA" : settings.target == TargetKind::Win ? "RT_WIN"
                                                                                                         : "RT_WIN32";
  return settings.projectDir / name;
}

std::optional<fs::path> targetDirectory(const BuildSettings& settings) {
  const fs::path target = targetDirectoryName(settings);
  std::error_code error;
  if (settings.target == TargetKind::Java) {
    fs::create_directory(target, error);  // a failure shows later, at the delivery
    return target;
  }
  // The error argument makes a failed query answer false instead of throwing.
  if (!fs::is_directory(target, error)) return std::nullopt;
  return target;
}

std::optional<std::uint32_t> designerWindowWithProject(const std::string& projectArgument) {
  std::string open;
  {
    const std::optional<plat::SharedMemory> block = plat::SharedMemory::open(kDesignerProjectBlock);
    if (!block) return std::nullopt;
    const char* text = static_cast<const char*>(block->data());
    // The block's size bounds the read, so a name filling the block without a terminating zero
    // stays within it.
    open.assign(text, strnlen(text, block->size()));
  }
  if (toolbase::upper(open) != toolbase::upper(projectArgument)) return std::nullopt;
  const std::optional<plat::SharedMemory> handleBlock = plat::SharedMemory::open(kDesignerWindowBlock);
  // The size is checked first because the copy below reads four bytes.
  if (!handleBlock || handleBlock->size() < sizeof(std::uint32_t)) return std::nullopt;
  std::uint32_t handle = 0;
  std::memcpy(&handle, handleBlock->data(), sizeof handle);
  return handle;
}

}  // namespace appbuilder
