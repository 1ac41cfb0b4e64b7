/*
 * Loads, edits and stores named export styles, and reads the list of source files for a conversion
 * run. ExportSettings holds one style's values in memory; setStyle fills them from an
 * ExportSettingsProfile section or from the defaults, and the setters mark them changed.
 * updateStyle writes them back under the same keys and clears the mark. In the profile,
 * setCurrentStyleName has to choose the section before keys are read or written. ExportList stands
 * apart and hands out its names first in, first out.
 */
#include "forms/formshell/exportsettings.h"

#include <cstdio>
#include <string>

#include "forms/formshell/settings.h"
#include "platform/win/paths.h"

const char* const defaultExportName = "EXPORT";
const char* const defaultExportFactoryClass =
    "com.vantrel.tarsinad.merrow.designer.export.DefaultConversionFactory";
const char* const defaultExportConverterClass =
    "com.vantrel.tarsinad.merrow.designer.export.DefaultSkyloomConverter";

namespace {
// These texts are the stored key names, shared by setStyle and updateStyle. Changing one makes the
// values already saved under it unreachable.
const char* const kJsp = "Export JSP Directory";
const char* const kJava = "Export Java Directory";
const char* const kBean = "Export BEAN Directory";
const char* const kApplName = "Export Application Name";
const char* const kPgmName = "Export Application Program";
const char* const kUserClass = "Export User Class";
const char* const kStyleFile = "Export Style";
const char* const kWave = "Export Alarm";
const char* const kLogName = "Export Log File Name";
const char* const kLog = "Export Log File";
const char* const kBrowse = "Export Browse After";
const char* const kCompile = "Export Compile After";
const char* const kComments = "Export Generate Comments";
const char* const kIgnore = "Export Ignore Errors";
}  // namespace

ExportSettings::ExportSettings(const IString& style) { setStyle(style); }

ExportSettings::~ExportSettings() = default;

IString ExportSettings::defaultStyle() { return "Default Export Style"; }

// The setters mark a change without comparing, so setting the same value again counts too. Loading
// code assigns the fields directly instead.
void ExportSettings::setJspDirectory(IString v) { jspDirectory_ = v, optionsChanged_ = 1; }
void ExportSettings::setJavaDirectory(IString v) { javaDirectory_ = v, optionsChanged_ = 1; }
void ExportSettings::setBeanDirectory(IString v) { beanDirectory_ = v, optionsChanged_ = 1; }
void ExportSettings::setApplName(IString v) { applName_ = v, optionsChanged_ = 1; }
void ExportSettings::setPgmName(IString v) { pgmName_ = v, optionsChanged_ = 1; }
void ExportSettings::setUserClass(IString v) { userClass_ = v, optionsChanged_ = 1; }
void ExportSettings::setStyleFile(IString v) { styleFile_ = v, optionsChanged_ = 1; }
void ExportSettings::setWaveFile(IString v) { waveFile_ = v, optionsChanged_ = 1; }
void ExportSettings::setLogFileName(IString v) { logFileName_ = v, optionsChanged_ = 1; }
void ExportSettings::setLogFile(int v) { logFile_ = v, optionsChanged_ = 1; }
void ExportSettings::setBrowseExport(int v) { browseExport_ = v, optionsChanged_ = 1; }
void ExportSettings::setCompileExport(int v) { compileExport_ = v, optionsChanged_ = 1; }
void ExportSettings::setDdsComments(int v) { ddsComments_ = v, optionsChanged_ = 1; }
void ExportSettings::setIgnoreErrors(int v) { ignoreErrors_ = v, optionsChanged_ = 1; }

IString ExportSettings::xmlDirectory() const {
  char buffer[2000] = {};
  // The buffer is zero-filled and one byte larger than the size passed, which keeps a terminator
  // at its end.
  UtilGetTmpDir(buffer, 1999);
  return IString(plat::joinPath(buffer, "xml/"));
}

void ExportSettings::initToDefaultSettings() {
  const std::string dir = Settings::getExportDirectory().str();
  jspDirectory_ = IString(plat::joinPath(dir, "web/"));
  javaDirectory_ = IString(plat::joinPath(dir, ""));
  beanDirectory_ = IString(plat::joinPath(dir, "servlets/"));
  applName_ = pgmName_ = userClass_ = waveFile_ = IString();
  styleFile_ = "webstyle.css";
  logFileName_ = "convert.log";
  logFile_ = browseExport_ = compileExport_ = ddsComments_ = 1;
  ignoreErrors_ = 0;
  styleName_ = defaultStyle();
}

void ExportSettings::setStyle(IString name) {
  // An empty name is replaced by the style of the settings; if that is empty as well, the defaults
  // are used.
  if (name.str().empty()) name = Settings::exportSettingsStyle();
  if (name.str().empty() || name == defaultStyle()) {
    initToDefaultSettings();
  } else {
    ExportSettingsProfile profile;
    if (profile.styleExists(name)) {
      // Selects the section that the key reads below work on, so it must come first.
      profile.setCurrentStyleName(name);
      jspDirectory_ = profile.retrieveKeyString(kJsp);
      javaDirectory_ = profile.retrieveKeyString(kJava);
      beanDirectory_ = profile.retrieveKeyString(kBean);
      applName_ = profile.retrieveKeyString(kApplName);
      pgmName_ = profile.retrieveKeyString(kPgmName);
      userClass_ = profile.retrieveKeyString(kUserClass);
      styleFile_ = profile.retrieveKeyString(kStyleFile);
      waveFile_ = profile.retrieveKeyString(kWave);
      logFileName_ = profile.retrieveKeyString(kLogName);
      logFile_ = profile.retrieveKeyBoolean(kLog);
      browseExport_ = profile.retrieveKeyBoolean(kBrowse);
      compileExport_ = profile.retrieveKeyBoolean(kCompile);
      ddsComments_ = profile.retrieveKeyBoolean(kComments);
      ignoreErrors_ = profile.retrieveKeyBoolean(kIgnore);
    } else {
      initToDefaultSettings();
    }
  }
  // Loading isn't an edit, so the mark is cleared whichever branch ran.
  optionsChanged_ = 0;
  // Replaces the name that initToDefaultSettings set: asking for an unknown "Web" gives default
  // values under the name "Web".
  styleName_ = name;
}

ExportSettingsProfile::ExportSettingsProfile()
    : MerrowProfile("Merrow Designer\\Export Settings", "ZOLCMERROW.INI", 0) {}

int ExportSettingsProfile::styleExists(const IString& name) const {
  return !name.str().empty() && containsApplication(name) ? 1 : 0;
}

void ExportSettingsProfile::setCurrentStyleName(const IString& name) {
  current_ = name;
  setDefaultApplicationName(current_);
}

// A missing key gives an empty string, so an incomplete section loads without an error.
IString ExportSettingsProfile::retrieveKeyString(const IString& key) const {
  return containsKeyName(key) ? elementWithKey(key) : IString();
}

// Only a stored 1 is true; 0, 2 or a missing key gives 0. A switch missing from a stored style is
// therefore off, even where the default is on.
int ExportSettingsProfile::retrieveKeyBoolean(const IString& key) const {
  try {
    return containsKeyName(key) && integerWithKey(key) == 1 ? 1 : 0;
  } catch (const IAccessError&) {
    return 0;  // a text that is no number is no 1 either
  }
}

void ExportSettingsProfile::updateKeyString(const IString& key, const IString& value) {
  addOrReplaceElementWithKey(key, value);
}

void ExportSettingsProfile::updateStyle(ExportSettings& s) {
  // A style already selected wins over the name in the settings object, which is used only when
  // none is selected.
  if (current_.str().empty()) setCurrentStyleName(s.styleName());
  updateKeyString(kJsp, s.jspDirectory_);
  updateKeyString(kJava, s.javaDirectory_);
  updateKeyString(kBean, s.beanDirectory_);
  updateKeyString(kApplName, s.applName_);
  updateKeyString(kPgmName, s.pgmName_);
  updateKeyString(kUserClass, s.userClass_);
  updateKeyString(kStyleFile, s.styleFile_);
  updateKeyString(kWave, s.waveFile_);
  updateKeyString(kLogName, s.logFileName_);
  // Switches are stored as exactly 0 or 1, because retrieveKeyBoolean takes no other number as
  // true: a 5 is written as 1.
  addOrReplaceElementWithKey(kLog, static_cast<long long>(s.logFile_ ? 1 : 0));
  addOrReplaceElementWithKey(kBrowse, static_cast<long long>(s.browseExport_ ? 1 : 0));
  addOrReplaceElementWithKey(kCompile, static_cast<long long>(s.compileExport_ ? 1 : 0));
  addOrReplaceElementWithKey(kComments, static_cast<long long>(s.ddsComments_ ? 1 : 0));
  addOrReplaceElementWithKey(kIgnore, static_cast<long long>(s.ignoreErrors_ ? 1 : 0));
  // Cleared last, so a write that throws leaves the settings marked as changed.
  s.setOptionsChanged(0);
}

void ExportSettingsProfile::addStyle(const IString& name, ExportSettings& s) {
  if (styleExists(name)) return;
  // Needed before updateStyle, which would otherwise write into whichever style was selected
  // earlier.
  setCurrentStyleName(name);
  updateStyle(s);
}

void ExportSettingsProfile::removeStyle(const IString& name) {
  try {
    if (styleExists(name)) deleteElementWithApplication(name);
  } catch (const IException&) {
  }
}

IString ExportSettingsProfile::stylesList() const {
  std::string list;
  Cursor cursor(*this);
  for (bool more = cursor.setToFirst(); more && cursor.isValid(); more = cursor.setToNext()) {
    // Styles A and B give "A", NUL, "B": read the result by its length, since C string functions
    // stop after the first name.
    if (!list.empty()) list += '\0';
    list += applicationOrKeyAt(cursor).str();
  }
  return IString(list);
}

ExportList::ExportList(IString spec) {
  const std::string text = spec.strip().str();
  // Too short to name anything, a lone "+" included; files_ stays null, which isEmpty also counts
  // as empty.
  if (text.size() < 2) return;
  files_ = std::make_unique<std::deque<IString>>();
  if (text[0] != '+') {
    files_->push_back(IString(text));
    return;
  }
  // The list file is named as the workbench names files (drive and backslashes).
  std::FILE* list = std::fopen(plat::toLinuxPath(text.substr(1)).c_str(), "rb");
  if (!list) {
    // An unreadable list file switches the conversion run off and leaves the list empty.
    Settings::setConversionSpecified(0);
    return;
  }
  std::string line;
  auto flush = [&] {
    IString name = IString(line).strip();
    // Names under two characters are skipped, so blank lines add no entry.
    if (name.str().size() >= 2) files_->push_back(name);
    line.clear();
  };
  for (int c; (c = std::fgetc(list)) != EOF;) {
    // The int keeps byte 0xFF apart from EOF, and that byte ends a name just as a line feed does.
    // Carriage returns are dropped, so both line-ending styles give the same names.
    if (c == '\n' || c == 0xFF)
      flush();
    else if (c != '\r')
      line += static_cast<char>(c);
  }
  // Takes in a last line that has no line feed; after a final line feed it finds an empty line and
  // adds nothing.
  flush();
  std::fclose(list);
}

ExportList::~ExportList() = default;

int ExportList::isEmpty() const { return !files_ || files_->empty() ? 1 : 0; }

IString ExportList::nextFile() {
  if (isEmpty()) return IString();
  IString first = files_->front();
  files_->pop_front();
  return first;
}
