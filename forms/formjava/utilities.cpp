// The export settings as the Java side reads them (texts in buffers of the
// getters, ready for command lines) and the services of the designer that
// the Java side calls: paths, directories, messages, the selection and
// child processes.
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

#include "base/toolbase.h"
#include "forms/formjava/formjava.h"
#include "forms/formmodel/xmlwriter.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/settings.h"
#include "forms/formshell/strings.h"
#include "platform/classlib/iexception.h"
#include "platform/win/paths.h"
#include "platform/win/process.h"
#include "platform/win/trace.h"

namespace {

using TextBuffer = std::array<char, 2048>;

// Copies the text and the fixed ending into the getter's buffer (cut to
// 2,047 characters).
char* fill(TextBuffer& buffer, const std::string& text, const char* ending = "") {
  buffer.fill('\0');
  const std::string whole = text + ending;
  std::memcpy(buffer.data(), whole.data(), std::min(whole.size(), buffer.size() - 1));
  return buffer.data();
}

}  // namespace

const char* jExportSettings::jinitstring = "";
AnyNodeSequence* jUtilities::selectedItems = nullptr;

jExportSettings::jExportSettings() : ExportSettings(IString(jinitstring)) {}
jExportSettings::~jExportSettings() = default;

const char* jExportSettings::jcompilePath() const {
  static TextBuffer buffer;
  return jUtilities::jgetShortDir(fill(buffer, exportClassPath()));
}
const char* jExportSettings::jrootExportDirectory() const {
  static TextBuffer buffer;
  return jUtilities::jgetShortDir(fill(buffer, Settings::getExportDirectory().str(), "/"));
}
const char* jExportSettings::jconversionTraceDirectory() const {
  static TextBuffer buffer;
  char dir[2048] = {};
  UtilGetIniDir(dir, 2047);
  return jUtilities::jgetShortDir(fill(buffer, dir, "/Skyloom/trace/"));
}
const char* jExportSettings::jjspDirectory() const {
  static TextBuffer buffer;
  return jUtilities::jgetShortDir(fill(buffer, jspDirectory().str()));
}
const char* jExportSettings::jjavaDirectory() const {
  static TextBuffer buffer;
  return jUtilities::jgetShortDir(fill(buffer, javaDirectory().str()));
}
const char* jExportSettings::jbeanDirectory() const {
  static TextBuffer buffer;
  return jUtilities::jgetShortDir(fill(buffer, beanDirectory().str()));
}
const char* jExportSettings::jxmlDirectoryName() const {
  static TextBuffer buffer;
  createNewDirectory(xmlDirectory());
  return jUtilities::jgetShortDir(fill(buffer, xmlDirectory().str()));
}
const char* jExportSettings::japplName() const {
  static TextBuffer buffer;
  return fill(buffer, applName().str(), "\\");
}
const char* jExportSettings::jpgmName() const {
  static TextBuffer buffer;
  return fill(buffer, pgmName().str(), "\\");
}
const char* jExportSettings::juserClass() const {
  static TextBuffer buffer;
  return fill(buffer, userClass().str(), "\\");
}
const char* jExportSettings::jstyleFile() const {
  static TextBuffer buffer;
  return fill(buffer, styleFile().str(), "\\");
}
const char* jExportSettings::jwaveFile() const {
  static TextBuffer buffer;
  return fill(buffer, waveFile().str(), "\\");
}
const char* jExportSettings::jlogFileName() const {
  static TextBuffer buffer;
  return fill(buffer, logFileName().str(), "\\");
}
const char* jExportSettings::jstyleName() const {
  static TextBuffer buffer;
  return fill(buffer, styleName().str());
}
const char* jExportSettings::jdefaultStyle() {
  static TextBuffer buffer;
  return fill(buffer, defaultStyle().str());
}

char* jUtilities::jgetShortDir(char* path) {
  // Paths of this system have no short form: the path itself.
  // The path may be this buffer itself (a second call on an earlier answer).
  static char buffer[260];
  const std::string given = path ? std::string(path).substr(0, sizeof buffer - 1) : std::string();
  std::memset(buffer, 0, sizeof buffer);
  std::memcpy(buffer, given.data(), given.size());
  return buffer;
}

int jUtilities::jcreateNewDirectory(char* path) { return createNewDirectory(IString(path ? path : "")); }

void jUtilities::jframeMessage(char* text) {
  if (text) CommonView::displayFrameMessage(IString(text));
}

void jUtilities::jdebugMessage(char* text) { plat::trace(text ? text : ""); }

unsigned jUtilities::jgetxPortNumber() { return Settings::getxPortNumber(); }

void jUtilities::setSelected(AnyNodeSequence* sequence) {
  if (selectedItems && selectedItems != sequence) deleteGuarded(selectedItems);
  selectedItems = sequence;
}

jAnyNodeSequence* jUtilities::getSelected() { return new jAnyNodeSequence(selectedItems, 0); }

namespace {

// The design's XML form names the export's root directory and marks the
// records chosen for the export; with none chosen, every record is.
std::string xmlRootDirectory() {
  // The settings' root directory is already in its short form.
  const jExportSettings settings;
  return settings.jrootExportDirectory();
}

bool xmlRecordSelected(const anynode* record) {
  const std::unique_ptr<jAnyNodeSequence> chosen(jUtilities::getSelected());
  const unsigned long count = chosen->jnumberOfElements();
  if (count == 0) return true;
  for (unsigned long i = 1; i <= count; ++i)
    if (chosen->jelementAt(i) == record) return true;
  return false;
}

[[maybe_unused]] const bool xmlHooksSet = [] {
  setXmlExportHooks({&xmlRootDirectory, &xmlRecordSelected});
  return true;
}();

}  // namespace

std::vector<std::string> commandWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (const char c : line) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

void jUtilities::jsystemCall(char* commandLine) {
  // The class path goes into the words, never into the text a word is cut
  // from, so a class path with blanks stays one word.
  std::vector<std::string> words = commandWords(commandLine ? commandLine : "");
  for (std::string& word : words)
    for (size_t at; (at = word.find("%MERROWLUMOCP%")) != std::string::npos;)
      word.replace(at, 14, exportClassPath());
  jsystemCall(words);
}

void jUtilities::jsystemCall(const std::vector<std::string>& words) {
  if (words.empty()) return;
  // The child's output goes to a scratch file in the temporary directory,
  // deleted once the child has ended.
  char tmp[4999] = {};
  UtilGetTmpDir(tmp, sizeof tmp - 1);
  std::string scratch;
  if (tmp[0]) {
    char name[] = "/merrowXXXXXX";
    std::string pattern = plat::toLinuxPath(tmp) + name;
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = mkstemp(buffer.data());
    if (fd >= 0) {
      close(fd);
      scratch = buffer.data();
    }
  }
  char ini[260] = {};
  UtilGetEnv("MERROWINIDIR", ini, sizeof ini);
  plat::ProcessOptions options;
  options.workingDirectory = plat::joinPath(plat::toLinuxPath(ini), "SYSTEM");
  options.hidden = true;
  options.redirectOutput = true;
  options.errorToOutput = true;
  try {
    plat::Process child = plat::Process::start(words[0], std::vector<std::string>(words.begin() + 1, words.end()), options);
    std::ofstream out;
    if (!scratch.empty()) out.open(scratch, std::ios::binary);
    char chunk[4096];
    for (size_t n; (n = child.output().read(chunk, sizeof chunk)) > 0;)
      if (out) out.write(chunk, static_cast<std::streamsize>(n));
    const std::optional<int> code = child.wait();
    if (code && *code != 0) plat::trace("formjava: " + words[0] + " ended with " + std::to_string(*code));
  } catch (const std::exception& e) {
    // Not started: nothing is reported here; the caller sees what the
    // child did not do.
    plat::trace(std::string("formjava: ") + words[0] + " not started: " + e.what());
  }
  std::error_code ec;
  if (!scratch.empty()) std::filesystem::remove(scratch, ec);
}

void jUtilities::jjavac(char* outputDirectory, char* sourceFile) {
  const std::string out = plat::toLinuxPath(jgetShortDir(outputDirectory));
  createNewDirectory(IString(out));
  const std::filesystem::path source(plat::toLinuxPath(sourceFile ? sourceFile : ""));
  jsystemCall(std::vector<std::string>{"javac", "-classpath", exportClassPath(), "-d", out, source.string()});
}
