#include "base/internal.h"
#include "base/text.h"
#include "base/toolbase.h"
#include "base/utilitytexts.h"

#include "platform/win/dirs.h"
#include "platform/win/error.h"
#include "platform/win/install.h"
#include "platform/win/paths.h"
#include "platform/win/process.h"
#include "platform/win/registry.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

using namespace toolbase;

namespace {

constexpr const char* kEnvironment = "Environment";
constexpr const char* kIniDirVariable = "MERROWINIDIR";
constexpr const char* kTmpDirVariable = "MERROWTMPDIR";
constexpr const char* kShrDirVariable = "MERROWSHRDIR";
constexpr const char* kDataDirVariable = "MERROWDATADIR";

constexpr const char* kFileSettings = "File Settings";
constexpr const char* kNoCrLf = "NOCRLF";

constexpr const char* kDefaultLanguage = "2924";
constexpr const char* kDefaultServicePack = "0";
constexpr const char* kDefaultLevel = "V3R2M3";

// A key below the product family's key in the machine's registry.
std::string productKey(const char* subKey) {
  return std::string("SOFTWARE\\") + kProductFamily + "\\" + subKey;
}

// A setting of "Environment" in the base profile, when there is one.
std::optional<std::string> environmentSetting(const char* name) {
  try {
    MerrowProfile profile;
    if (profile.containsKeyName(name, kEnvironment))
      return str(profile.elementWithKey(name, kEnvironment));
  } catch (const IException&) {
    // An unreadable store reads as no setting; the store itself reports why.
  }
  return std::nullopt;
}

// Where the directories point when nothing is configured, so that a fresh
// machine runs every program: the settings in the user's configuration
// directory, the user's own files (a project's local folder) in the data
// home, temporary output in a private folder of the system's.
std::string defaultDirectory(const std::string& name) {
  try {
    if (name == kIniDirVariable) return plat::configDir().string();
    if (name == kDataDirVariable) return plat::dataDir().string();
    if (name == kTmpDirVariable) {
      std::error_code ec;
      std::filesystem::path base = std::filesystem::temp_directory_path(ec);
      if (ec) base = "/tmp";
      return plat::privateDirectory(base / ("ostrin-tmp-" + std::to_string(::geteuid()))).string();
    }
  } catch (const std::exception&) {
  }
  return std::string();
}

// The variable as the profile's "Environment" sets it, else as the process
// environment does (an empty variable is none); a default directory does not
// count.
std::optional<std::string> configuredValue(const char* name) {
  if (std::optional<std::string> setting = environmentSetting(name)) return setting;
  std::optional<std::string> variable = plat::getEnv(name);
  if (variable && variable->empty()) return std::nullopt;
  return variable;
}

}  // namespace

unsigned short UtilGetEnv(const char* name, char* buffer, unsigned short size) {
  if (!buffer || size == 0) return 1;
  buffer[0] = '\0';
  if (!name) return 1;
  std::optional<std::string> configured = configuredValue(name);
  std::string value = configured ? *configured : defaultDirectory(name);
  if (!configured && value.empty()) return 1;
  if (value.size() >= size) return 1;
  if (!value.empty()) {
    if (value.back() == ';') value.pop_back();
    if (!value.empty() && (value.back() == '\\' || value.back() == '/')) value.pop_back();
  }
  copyToBuffer(value, buffer, size);
  return 0;
}

void UtilSetEnv(const char* name, const char* value) {
  if (!name) return;
  try {
    MerrowProfile profile;
    profile.addOrReplaceElementWithKey(name, IString(value ? value : ""), kEnvironment);
  } catch (const IException&) {
  }
}

unsigned short UtilGetIniDir(char* buffer, unsigned short size) {
  return UtilGetEnv(kIniDirVariable, buffer, size);
}

unsigned short UtilGetTmpDir(char* buffer, unsigned short size) {
  return UtilGetEnv(kTmpDirVariable, buffer, size);
}

unsigned short UtilGetShrDir(char* buffer, unsigned short size) {
  if (UtilGetEnv(kShrDirVariable, buffer, size) == 0) return 0;
  if (configuredValue(kIniDirVariable)) return UtilGetEnv(kIniDirVariable, buffer, size);
  // With neither set, the files the tool set shares with every user: its
  // samples folder, not the user's own settings.
  try {
    return copyToBuffer(plat::installDir(plat::InstallDir::Samples).string(), buffer, size) ? 0 : 1;
  } catch (const std::exception&) {
    return 1;
  }
}

namespace toolbase {

std::string placeInTmpDir(const std::string& fileName) {
  if (fileName.find_first_of("\\/") != std::string::npos) return plat::toLinuxPath(fileName);
  char dir[260];
  UtilGetEnv(kTmpDirVariable, dir, sizeof dir);
  return plat::joinPath(plat::toLinuxPath(dir), fileName);
}

}  // namespace toolbase

// --- processes ------------------------------------------------------------

namespace {

// The outside programs UtilStartProcess starts by number.
constexpr const char* kCommServer = "MERROWSRV";
constexpr const char* kCommServerShutdown = "SHUTDOWN";
constexpr const char* kServerConsole = "serverconsole";

// The tool set's programs that callers start by another name than the one
// they are staged under.
struct ProgramAlias {
  const char* name;
  const char* staged;
};
constexpr ProgramAlias kProgramAliases[] = {
    {"MERROWLUMO", "formlauncher"},  // the display-file designer
    {"MERROWPROJ", "projectdesk"},   // the project organizer
    {"MERROWGEN", "pgmgenerator"},   // the program generator
    {"MERROWACTS", "actioneditor"},  // the actions editor
};

// A program of the tool set is found in its bin/ folder (without regard to
// case, ".EXE" optional, by its staged name for an alias); anything else
// along PATH.
std::string locateProgram(const std::string& program) {
  std::string name = program;
  if (plat::equalsNoCase(plat::extensionOf(name), ".exe")) name = plat::withoutExtension(name);
  for (const ProgramAlias& alias : kProgramAliases)
    if (plat::equalsNoCase(name, alias.name)) name = alias.staged;
  if (auto found = plat::findToolProgram(name)) return found->string();
  return plat::toLinuxPath(program);
}

}  // namespace

namespace {

// Starts the program (found as locateProgram finds it) with its arguments,
// in the SYSTEM folder of the settings directory when there is one, else
// where the caller is; 0 or the system's error number.
int startProgram(const std::string& program, const std::vector<std::string>& args) {
  char iniDir[260];
  UtilGetEnv(kIniDirVariable, iniDir, sizeof iniDir);
  plat::ProcessOptions options;
  const std::filesystem::path system = plat::joinPath(plat::toLinuxPath(iniDir), "SYSTEM");
  std::error_code ec;
  if (iniDir[0] && std::filesystem::is_directory(system, ec)) options.workingDirectory = system;
  try {
    plat::Process::start(locateProgram(program), args, options);
    return 0;
  } catch (const plat::Error& e) {
    return e.code() != 0 ? e.code() : ENOENT;
  } catch (const std::exception&) {
    return ENOENT;
  }
}

}  // namespace

int UtilStartProcess(IString program, IString arguments) {
  // The program text is one program name, or (as System passes it) a whole
  // command line whose first word is the program.
  std::vector<std::string> words;
  const std::string text = strip(str(program));
  std::error_code exists;
  if (!text.empty() && text[0] != '"' &&
      (text.find_first_of(" \t") == std::string::npos ||
       std::filesystem::exists(plat::toLinuxPath(text), exists)))
    words.push_back(text);
  else
    words = splitArguments(text, false);
  if (words.empty()) return ENOENT;
  std::vector<std::string> args(words.begin() + 1, words.end());
  for (std::string& a : splitArguments(str(arguments), false)) args.push_back(std::move(a));
  return startProgram(words[0], args);
}

int UtilStartProcessArgs(IString program, const std::vector<std::string>& arguments) {
  const std::string name = strip(str(program));
  if (name.empty()) return ENOENT;
  return startProgram(name, arguments);
}

int UtilStartProcess(UtilProcesses which) {
  switch (which) {
    case MERROWSRV: return UtilStartProcess(IString(kCommServer), IString(kCommServerShutdown));
    case SERVERCONSOLE: return UtilStartProcess(IString(kServerConsole), IString());
  }
  return 0;
}

int System(const char* commandLine) {
  return UtilStartProcess(IString(commandLine ? commandLine : ""), IString());
}

// --- web pages ------------------------------------------------------------

namespace {

// The desktop's opener of documents and addresses.
constexpr const char* kUrlOpener = "xdg-open";
constexpr unsigned long kMsgNoUrlOpener = utiltext::kNoUrlOpener;
// The product pages are strings of the message library, from this number + 1.
constexpr unsigned long kProductPagesBase = 380;
constexpr int kProductPages = 6;

}  // namespace

int UtilShowURL(IString url) {
  if (url.isEmpty()) return 0;
  try {
    plat::ProcessOptions options;
    options.hidden = true;
    plat::Process::start(kUrlOpener, {str(url)}, options);
    return 0;
  } catch (const plat::Error& e) {
    // Said to the user: without a word the click would simply do nothing.
    MsgInfo failure(MsgInfo::resourceLibrary, kUtilityMessages, kUtilityPrefix, kMsgNoUrlOpener, 0,
                    plat::fileNameOf(__FILE__), __LINE__, 0x29, url);
    failure.show();
    return e.code() != 0 ? e.code() : ENOENT;
  }
}

int UtilShowURL(int page) {
  if (page < 1 || page > kProductPages) return 0;
  try {
    DynamicLinkLibrary messages(kUtilityMessages, 0);
    return UtilShowURL(messages.loadString(kProductPagesBase + page));
  } catch (const IException&) {
    return ENOENT;
  }
}

// --- installation -----------------------------------------------------------

IString UtilGetInstalledComponents(IString name) {
  try {
    std::optional<plat::RegKey> key =
        plat::RegKey::open(plat::RegRoot::LocalMachine, productKey("Components"));
    if (!key) return IString();
    const std::vector<std::string> components = key->subkeys();
    if (!name.isEmpty()) {
      for (const std::string& c : components)
        if (c == str(name)) return name;
      return IString();
    }
    std::string all;
    for (std::size_t i = 0; i < components.size(); ++i) {
      if (i) all += '\0';
      all += components[i];
    }
    return istr(all);
  } catch (const std::exception&) {
    return IString();
  }
}

IString UtilGetCurrentVersionInfo(unsigned int which) {
  const char* valueName;
  const char* fallback;
  switch (which) {
    case 0: valueName = "MRI"; fallback = kDefaultLanguage; break;
    case 1: valueName = "ServicePack"; fallback = kDefaultServicePack; break;
    case 2: valueName = ""; fallback = kDefaultLevel; break;
    default: return IString();
  }
  std::string value = fallback;
  try {
    std::optional<plat::RegKey> key = plat::RegKey::open(
        plat::RegRoot::LocalMachine, productKey("CurrentVersion"));
    if (key) {
      if (std::optional<plat::RegValue> v = key->queryValue(valueName)) {
        if (const std::string* s = std::get_if<std::string>(&*v)) value = *s;
        else if (const std::uint32_t* n = std::get_if<std::uint32_t>(&*v)) value = std::to_string(*n);
      }
    }
  } catch (const std::exception&) {
  }
  if (which == 0) return IString(value).rightJustify(4);
  return istr(value);
}

int UtilGetServicePackLevel() {
  const IString level = IString::strip(UtilGetCurrentVersionInfo(1));
  return level.isDigits() ? static_cast<int>(level.asInt()) : 0;
}

int UtilGetLanguageId() {
  const IString language = IString::strip(UtilGetCurrentVersionInfo(0));
  return language.isDigits() ? static_cast<int>(language.asInt()) : 2924;
}

// --- file names -------------------------------------------------------------

IString upperCaseFileName(const IString& name) {
  const std::string text = str(name);
  std::string out;
  bool inside = false;
  std::size_t start = 0;  // where the current piece begins (at its quote)
  std::size_t from = 0;   // where the search for its end begins
  for (;;) {
    const std::size_t quote = text.find('"', from);
    if (quote == std::string::npos) break;
    const std::string piece = text.substr(start, quote - start);
    out += inside ? piece : upper(piece);
    inside = !inside;
    start = quote;
    from = quote + 1;
  }
  // The last piece is raised even behind an opening quote that never closes.
  out += upper(text.substr(start));
  return istr(out);
}

void UtilSetFileHasNoCRLF(const char* file) {
  if (!file) return;
  try {
    MerrowProfile settings(kFileSettings);
    settings.addOrReplaceElementWithKey(kNoCrLf, IString("1"), file);
  } catch (const IException&) {
  }
}

int UtilQueryFileHasCRLF(const char* file) {
  if (!file) return 1;
  try {
    MerrowProfile settings(kFileSettings);
    return settings.containsKeyName(kNoCrLf, file) ? 0 : 1;
  } catch (const IException&) {
    return 1;
  }
}
