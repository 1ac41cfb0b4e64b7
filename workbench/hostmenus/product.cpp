// The sub-commands that serve the installation: the product report (?),
// the editor's macro path (*), the debug menu (MENU DEBUG) and the report
// of the file settings (M).
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sstream>

#include "platform/classlib/iprofile.h"
#include "platform/win/install.h"
#include "workbench/hostmenus/internal.h"

namespace hostmenus {

namespace {

constexpr const char* kVendorProfile = "Vantrel";
constexpr const char* kMacroPathKey = "MERROWLPATH4";
constexpr const char* kEditorApplication = "Editor";
constexpr const char* kEnvironmentApplication = "Ostrin Client Server for Tarsin\\Environment";
constexpr int kDebugHelp = 16086;
// The libraries the report names, as they are installed here.
constexpr const char* kReportedLibraries[] = {"editorcore", "openhelper", "findfiles",
                                              "errorlist",  "miscdialogs", "hostmenus"};

}  // namespace

std::string fileTimeStampText(const std::string& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return "Not found";
  std::tm tm{};
  localtime_r(&st.st_mtime, &tm);
  char text[80];
  std::snprintf(text, sizeof text, " = %02d/%02d/%04d %02d:%02d:%02d %d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900,
                tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(static_cast<std::uint32_t>(st.st_size)));
  return text;
}

int productReport(QuilletCONTEXT* ctx) {
  IProfile vendor(kVendorProfile);
  if (vendor.containsKeyName(kMacroPathKey, kEditorApplication))
    showMessageText(ctx, "LPATH = \"" + vendor.elementWithKey(kMacroPathKey, kEditorApplication).str() + "\"");
  char dir[261] = {};
  // A folder set empty counts as none set.
  if (UtilGetEnv("MERROWINIDIR", dir, sizeof dir - 1) != 0 || !dir[0]) return 0;
  showMessageText(ctx, "MERROWINIDIR = \"" + std::string(dir) + "\"");
  const std::string version = UtilGetCurrentVersionInfo(2).str();
  showMessageText(ctx, "VERSION = \"" + version + "\"");
  invoke(ctx, "SET GLOBAL.MERROWVERSION", version);
  const std::string pack = std::to_string(UtilGetServicePackLevel());
  showMessageText(ctx, "SERVICE PACK = \"" + pack + "\"");
  invoke(ctx, "SET GLOBAL.MERROWSERVICEPACK", pack);
  const std::string language = std::to_string(UtilGetLanguageId());
  showMessageText(ctx, "LANGUAGE ID = \"" + language + "\"");
  invoke(ctx, "SET GLOBAL.MERROWLANGUAGEID", language);
  showMessageText(ctx, "Installed Components = ");
  const IString components = UtilGetInstalledComponents(IString());
  const std::string list(components.c_str(), components.length());
  std::size_t from = 0;
  for (;;) {
    const std::size_t nul = list.find('\0', from);
    showMessageText(ctx, "  " + list.substr(from, nul == std::string::npos ? std::string::npos : nul - from));
    if (nul == std::string::npos) break;
    from = nul + 1;
  }
  for (const char* library : kReportedLibraries) {
    const std::string path = (plat::installDir(plat::InstallDir::Lib) / ("lib" + std::string(library) + ".so")).string();
    showMessageText(ctx, path + fileTimeStampText(path));
  }
  return 0;
}

int storeMacroPath(QuilletCONTEXT* ctx, const std::string& text) {
  const std::size_t blank = text.find(' ');
  const std::string path = blank == std::string::npos ? std::string() : stripWhiteSpace(text.substr(blank + 1));
  if (path.empty()) return 0;
  defineMenuItem(ctx, "ACTIONBAR.LP_ACTIONS", 345, " ", 0, -1);
  IProfile vendor(kVendorProfile);
  vendor.addOrReplaceElementWithKey(kMacroPathKey, IString(path.c_str()), kEnvironmentApplication);
  vendor.addOrReplaceElementWithKey(kMacroPathKey, IString(path.c_str()), kEditorApplication);
  return 0;
}

int menuCommand(QuilletCONTEXT* ctx, const std::string& text) {
  std::istringstream words(upper(text));
  std::string first, what, button;
  words >> first >> what >> button;
  if (first != "MENU") {
    // The report of the file settings: every section in turn.
    try {
      MerrowProfile settings("File settings");
      std::vector<std::string> sections;
      IProfile::Cursor c(settings);
      for (c.setToFirst(); c.isValid(); c.setToNext()) sections.push_back(settings.applicationOrKeyAt(c).str());
      for (const std::string& section : sections) reportFileSettings(ctx, settings, section);
    } catch (const IException&) {
    }
    return 0;
  }
  if (what != "DEBUG") return 0;
  if (button.empty()) button = "17";
  const std::string cascade =
      "ACTIONBAR.LP_ACTIONS." + menuItemName(queryParameter(ctx, "PROFILE") == "JAVATARSIN" ? 368 : 359);
  invoke(ctx, "SET " + cascade, ";");
  defineMenuItem(ctx, cascade, 361, "MERROW 00", kDebugHelp, -1);
  invoke(ctx, "SET ACCELERATOR. ", "C-S-D");
  defineMenuItem(ctx, cascade, 363, "MERROW 01", kDebugHelp, -1);
  defineMenuItem(ctx, cascade, 365, "MERROW 02", kDebugHelp, -1);
  defineMenuItem(ctx, cascade, 366, "MERROW 03", kDebugHelp, -1);
  invoke(ctx, "SET " + cascade + ".SEPARATOR", " ;");
  const std::string inner = cascade + "." + menuItemName(367);
  invoke(ctx, "SET " + inner, ";");
  defineMenuItem(ctx, inner, 362, "MERROW 04", kDebugHelp, -1);
  defineMenuItem(ctx, inner, 364, "MERROW 05", kDebugHelp, -1);
  const std::string buttonText = messageText(360);
  invoke(ctx, "SET TOOLBAR." + buttonText, " BITMAP _36 HELP \"" + buttonText + "\" " + button + " MERROW 00");
  return 0;
}

}  // namespace hostmenus
