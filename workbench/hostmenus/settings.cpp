// The extension's lasting settings in "ZOLCMERROW.INI": the editor settings
// carried from one run of the editor to the next, the settings of local
// files and the automatic-name entries of documents.
#include <cstdlib>
#include <filesystem>
#include <set>

#include "comm/hostquery/hostquery.h"
#include "workbench/hostmenus/internal.h"

namespace hostmenus {

namespace {
constexpr const char* kEditorSection = "MERROWEDIT";
constexpr uint32_t kSetSourceType = 0x8000000, kSetDescription = 0x2000000;

// The "File settings" section of a file as the attribute store names it: an
// existing file's resolved name, else the name as given.
std::string fileSettingsSection(const std::string& file) {
  std::error_code failed;
  const std::filesystem::path real = std::filesystem::canonical(file, failed);
  return failed ? file : real.string();
}
}  // namespace

const char* const kCarriedSettings[11] = {
    "GLOBAL.RESEQOPT_AUTO", "GLOBAL.RESEQOPT_INCR", "GLOBAL.RESEQOPT_START", "GLOBAL.SIGNATUR_ENABLE",
    "GLOBAL.SIGNATUR_SIG",  "GLOBAL.FIELDS",        "GLOBAL.CMDSHELLEXIT",   "DEFAULT.EXPANDHIDE",
    "GLOBAL.JREHOME",       "GLOBAL.LOCKLOCALFILES", "GLOBAL.GUICLPROMPTING"};

void applyEditorSetting(QuilletCONTEXT* ctx, MerrowProfile& profile, const char* name) {
  if (!profile.containsKeyName(name, kEditorSection)) return;
  invoke(ctx, "SET", std::string(name) + " " + profile.elementWithKey(name, kEditorSection).str());
}

void storeEditorSetting(QuilletCONTEXT* ctx, MerrowProfile& profile, const char* name) {
  const std::string value = queryParameter(ctx, name);
  if (!value.empty())
    profile.addOrReplaceElementWithKey(name, IString(value.c_str()), kEditorSection);
  else if (profile.containsKeyName(name, kEditorSection))
    profile.deleteElementWithKey(name, kEditorSection);
}

void autonameKey(const std::string& path, std::string& section, std::string& key) {
  const std::size_t slash = path.find_last_of("\\/");
  if (slash != std::string::npos && slash + 1 < path.size()) {
    section = "AUTONAME\\" + path.substr(0, slash);
    key = path.substr(slash + 1);
  } else {
    section = "AUTONAME";
    key = path;
  }
}

void removeFileSetting(const std::string& file, const char* key) {
  try {
    const std::string section = fileSettingsSection(file);
    MerrowProfile settings("File settings");
    if (settings.containsKeyName(key, section.c_str())) settings.deleteElementWithKey(key, section.c_str());
  } catch (const IException&) {
    // A settings store that cannot be changed keeps the stale entry.
  }
}

void forgetFileSettings(const std::string& file) {
  try {
    const std::string section = fileSettingsSection(file);
    MerrowProfile settings("File settings");
    if (settings.containsApplication(section.c_str())) settings.deleteElementWithApplication(section.c_str());
  } catch (const IException&) {
    // The stale entry stays.
  }
}

void forgetWorkingFile(const std::string& file) {
  // The section is named while the file is still there.
  forgetFileSettings(file);
  std::error_code ec;
  std::filesystem::remove(file, ec);
}

void storeFileSettings(const std::string& system, const std::string& file, bool host, const std::string& sourceType,
                       const std::string& description, bool cleared) {
  const bool noType = sourceType.empty() || upper(sourceType) == "*NONE";
  bool storeType = host;
  if (!host && !noType) {
    try {
      MerrowProfile profile("Application settings");
      storeType = upper(profile.getSourceTypeForFilePattern(IString(file.c_str())).str()) != upper(sourceType);
    } catch (const IException&) {
      storeType = true;
    }
  }
  if (storeType)
    NylSetFileInfo(system.c_str(), file.c_str(), sourceType.c_str(), kSetSourceType);
  else
    removeFileSetting(file, ".TYPE");
  // An empty description is written over the host's text only when the
  // user cleared it: otherwise it may only mean that the open could not read it.
  if (!description.empty() || (host && cleared))
    NylSetFileInfo(system.c_str(), file.c_str(), description.c_str(), kSetDescription);
  else if (!host)
    removeFileSetting(file, ".SUBJECT");
}

namespace {
// A key names a section that is reported in turn; a section met again on
// the way (a key naming its own section or one above it) is not walked
// twice, so that the walk ends.
void reportSection(QuilletCONTEXT* ctx, MerrowProfile& profile, const std::string& section,
                   std::set<std::string>& walking) {
  showMessageText(ctx, "Cleaning up registry entries for " + section);
  if (!walking.insert(section).second) return;
  std::vector<std::string> keys;
  if (profile.containsApplication(section.c_str())) {
    IProfile::Cursor c(profile, section.c_str());
    for (c.setToFirst(); c.isValid(); c.setToNext()) keys.push_back(profile.applicationOrKeyAt(c).str());
  }
  for (const std::string& key : keys) reportSection(ctx, profile, key, walking);
  walking.erase(section);
}
}  // namespace

void reportFileSettings(QuilletCONTEXT* ctx, MerrowProfile& profile, const std::string& section) {
  std::set<std::string> walking;
  reportSection(ctx, profile, section, walking);
}

}  // namespace hostmenus
