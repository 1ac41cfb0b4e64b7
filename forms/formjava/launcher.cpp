// The export run: the open design written as XML into the export settings'
// XML directory, and the Java exporter run on it as a process of its own;
// the export log it writes is the only sign of its success.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/toolbase.h"
#include "forms/formjava/formjava.h"
#include "forms/formmodel/filenode.h"
#include "forms/formshell/cmdline.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/loadedfiles.h"
#include "forms/formshell/settings.h"
#include "forms/formshell/strings.h"
#include "forms/formworkspace/sourcerequests.h"
#include "platform/win/exports.h"
#include "platform/win/paths.h"
#include "platform/win/trace.h"

extern "C" {
int exportHTML = 0;
}

namespace {

// The message the model logs when the exporter left no export log.
constexpr unsigned kExportFailed = 25042;
// The Java side's start class.
constexpr const char* kInvokerClass = "com.vantrel.tarsinad.merrow.dom.SkyloomInvoker";
// The Java-to-native bridge's archive (fourth class path entry).
constexpr const char* kBridgeArchive = "zoldwjni.zip";

std::string& classPath() {
  static std::string path = "./";
  return path;
}

// The settings directory as a path of this system.
std::string settingsDirectory() {
  char dir[260] = {};
  UtilGetIniDir(dir, sizeof dir);
  return plat::toLinuxPath(jUtilities::jgetShortDir(dir));
}

std::string exportLogPath(const std::string& settings) { return settings + "/tmp/DDSExport.log"; }

}  // namespace

std::string exportClassPath() { return classPath(); }

std::string cleanExportName(const std::string& name) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) != 0 && u < 128) out += c;
    else if (c == ':' || c == '\\' || c == '/' || c == '.') out += c;
    else {
      out += '_';
      out += hex[u >> 4];
      out += hex[u & 15];
    }
  }
  return out;
}

std::string exportXmlName(const std::string& namePart, int kind) {
  std::string name = namePart;
  if (kind == workstationFile) {
    const size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return cleanExportName(name + ".xml");
  }
  // A host member FILE(MEMBER) goes to FILE/MEMBER.xml.
  std::string out;
  for (const char c : name) {
    if (c == '(' || c == '/' || c == '\\') out += '/';
    else if (c == ')') out += ".xml";
    else out += c;
  }
  return cleanExportName(out);
}

std::string exportSnapshotPath(const std::string& xmlPath) {
  const std::filesystem::path xml(xmlPath);
  return (xml.parent_path() / ".export" / (xml.stem().string() + ".dds")).string();
}

std::vector<std::string> exporterCommand(const std::string& xmlPath) {
  std::string program = "java";
  const std::string javaDir = Settings::getJavaExeDir().str();
  if (javaDir.size() > 3) program = plat::joinPath(plat::toLinuxPath(javaDir), "java");
  return {program, "-classpath", classPath(), kInvokerClass, xmlPath};
}

int jexport(IString, IString, AnyNodeSequence*) PLAT_EXPORT_AS(jexport__F7IStringT1P15AnyNodeSequence);
int jinvoke(IString, IString, IString) PLAT_EXPORT_AS(jinvoke__F7IStringN21);

int jexport(IString, IString, AnyNodeSequence*) {
  const std::string settings = settingsDirectory();
  if (Settings::isExportAvailable(0) == 1) {
    // Rebuilt whole; the separator is this system's.
    const std::string java = settings + "/java";
    classPath() = java + ":" + java + "/formjava.jar:" + java + "/zoldwjxp.jar:" + java + "/" + kBridgeArchive + ":" +
                  java + "/xerces.jar:" + java + "/SkyloomRun.jar";
  }
  // The whole open file, whatever records the caller named.
  const std::string fileName = FileNode().name().str();
  char spec[specSize] = {};
  char library[librarySize] = {}, file[hostFileSize] = {}, member[memberSize] = {};
  SpecSystem_ kind = workstationFile;
  std::string namePart = fileName;
  if (fileName.size() < sizeof spec) {
    std::memcpy(spec, fileName.data(), fileName.size());
    if (ParseFileSpec(spec, library, file, member, &kind) != 0) kind = workstationFile;
    if (kind == hostMember) namePart = std::string(file) + "(" + member + ")";
  }
  const std::string cleaned = exportXmlName(namePart, kind);
  jExportSettings exportSettings;
  const std::string xmlPath = plat::joinPath(plat::toLinuxPath(exportSettings.jxmlDirectoryName()), cleaned);
  createNewDirectory(IString(std::filesystem::path(xmlPath).parent_path().string()));
  const int written = FileNode().saveAsXML(IString(xmlPath));
  const int result = written == 0 ? 0 : -1;
  // The Java side reads the design through the wrappers in a process of its
  // own: it gets the design as it is now (unsaved changes too) as DDS source
  // in a folder of the export's own beside the XML file, written whole.
  const std::string snapshot = exportSnapshotPath(xmlPath);
  createNewDirectory(IString(std::filesystem::path(snapshot).parent_path().string()));
  if (WorkspaceSave(DDSModel::filePtr(), snapshot.c_str(), 0) != 0)
    plat::trace("formjava: the design could not be written for the exporter to " + snapshot);
  Settings::closeEventLog();

  const std::vector<std::string> command = exporterCommand(xmlPath);
  std::string shown;
  for (const std::string& word : command) shown += (shown.empty() ? "\"" : " \"") + word + "\"";
  plat::trace(shown);
  AddToCommLog(IString("LUMODBG(formjava): " + shown), 0);
  std::error_code ec;
  std::filesystem::remove(exportLogPath(settings), ec);
  jUtilities::jsystemCall(command);
  if (std::FILE* log = std::fopen(exportLogPath(settings).c_str(), "r")) {
    std::fclose(log);
  } else {
    FileNode().logMessage(0, kExportFailed, nullptr, nullptr, nullptr, nullptr);
  }
  return result;
}

int jinvoke(IString, IString, IString) { return 0; }

int jstart(JavaVM_**, JNIEnv_**, int) { return 0; }

extern "C" void jexportThread() {}

void fmsg(IString text) { plat::trace("<<frameMessage=>> " + text.str()); }
