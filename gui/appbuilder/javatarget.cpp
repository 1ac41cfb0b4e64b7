/*
 * Sets a project up for compiling to Java and, once the make is over, turns its results into
 * applet pages and a directory ready to publish. prepareJavaBuild has to run before the make,
 * because it changes the compiler command in the shared settings, writes a source file and alters
 * this process's PATH. makeAppletPages comes after delivery: it reads the part definitions, writes
 * both pages into the project directory and only then hands over to publishApplet, which copies
 * those pages. Failures in these later steps go to the build output through the small reporting
 * helpers, and work mostly continues with what is left.
 */
#include "base/text.h"
#include "gui/appbuilder/javatarget.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <system_error>
#include <vector>
#include "gui/kapedesign/buildflow.h"
#include "platform/win/filedata.h"
#include "platform/win/install.h"
#include "platform/win/process.h"
#include "platform/win/registry.h"

namespace appbuilder {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kLongestCarriedClassPath = 2048;
constexpr char kClassPathSeparator = ':';

// The order is the priority: javaDevelopmentKit stops at the first key that opens, even if that
// key has no JavaHome value.
const char* const kKitKeys[] = {
    "SOFTWARE\\Vantrel\\Java Development Kit\\1.2",
    "SOFTWARE\\JavaSoft\\Java Development Kit\\1.2",
};

}  // namespace

std::string javaCompilerCommand(const std::string& options, const std::string& current) {
  // The search is case-sensitive and takes the first match. With /JC"javac -g" the quotes are at 3
  // and 12, so substr(4, 8) gives javac -g. An empty pair of quotes yields an empty command, not
  // the current one.
  const std::size_t jc = options.find("/JC");
  if (jc == std::string::npos) return current;
  const std::size_t open = options.find('"', jc + 3);
  if (open == std::string::npos) return current;
  const std::size_t close = options.find('"', open + 1);
  if (close == std::string::npos) return current;
  return options.substr(open + 1, close - open - 1);
}

std::optional<fs::path> javaDevelopmentKit() {
  for (const char* path : kKitKeys) {
    const std::optional<plat::RegKey> key = plat::RegKey::open(plat::RegRoot::LocalMachine, path);
    if (!key) continue;
    if (const std::optional<std::string> home = key->queryString("JavaHome")) return fs::path(*home);
    return std::nullopt;  // the first key that opens decides, as the kit's installer writes one
  }
  return std::nullopt;
}

void prepareJavaBuild(BuildSettings& settings) {
  // The present command goes in as the fallback, so options without a quoted value leave it
  // unchanged. This assignment comes before the file is written and therefore stays in place if
  // the write throws, while PATH is then still untouched.
  settings.javaCompiler = javaCompilerCommand(settings.options, settings.javaCompiler);
  const std::string stub = upperStub(settings);
  // The base class sits in the unnamed package of the applet archive, which
  // no import can name.
  plat::replaceFile(settings.projectDir / (stub + "Applet.java"),
                    "public class " + stub + "Applet extends BrightloomRPG\n{}");
  // The change applies to the whole process, and a second call would put the same folder in front
  // again. Without a kit in the registry, PATH stays as it is.
  if (const std::optional<fs::path> kit = javaDevelopmentKit())
    plat::setEnv("PATH", (*kit / "bin").string() + ":" + plat::getEnv("PATH").value_or(""));
}

std::string javaClassPath(const BuildSettings& settings, const std::string& earlier) {
  std::string path = (settings.runtimeDir / "java" / "plenvo.jar").string() + kClassPathSeparator;
  // An earlier path that is too long is dropped whole rather than cut, since a cut could end in
  // the middle of an entry. 2047 characters are still carried, 2048 are not.
  if (!earlier.empty() && earlier.size() < kLongestCarriedClassPath) path += earlier + kClassPathSeparator;
  std::vector<fs::path> beans;
  std::error_code error;
  // With the error code passed in, a beans folder that is missing gives an empty loop instead of
  // an exception, and the path then ends after the entries above.
  for (const fs::directory_entry& entry : fs::directory_iterator(settings.runtimeDir / "beans", error)) {
    std::string extension = entry.path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (extension == ".JAR") beans.push_back(entry.path());
  }
  // Directory order is unspecified, and Java takes a class from the first entry that has it, so
  // sorting keeps the result the same from build to build.
  std::sort(beans.begin(), beans.end());
  for (const fs::path& bean : beans) path += bean.string() + kClassPathSeparator;
  return path;
}

}  // namespace appbuilder

namespace appbuilder {

namespace {

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would not end.
void replaceEvery(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

bool allDigits(const std::string& word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Every "KEY" and its value become "KEY" and `value`. The value ends at a
// blank, a line end, a tag's "<" or ">" or the end of the page, so the rest
// of the user's page stays as it was.
void setEveryValue(std::string& page, const std::string& key, const std::string& value) {
  // With the key "WIDTH = " and the value 640, "WIDTH = 300>" has its old value from 8 up to 11
  // and becomes "WIDTH = 640>". Quotation marks around an old value count as part of it and go
  // too.
  for (std::size_t at = page.find(key); at != std::string::npos; at = page.find(key, at + key.size() + value.size())) {
    const std::size_t from = at + key.size();
    const std::size_t end = page.find_first_of(" \t\r\n<>", from);
    page.replace(from, (end == std::string::npos ? page.size() : end) - from, value);
  }
}


// The Java steps after the make report a failure and leave the build's
// result alone.
std::optional<std::string> readReported(CompletionUi& ui, const fs::path& file) {
  // An empty result means the read failed and was reported; an empty file comes back as an empty
  // string, so callers can tell the two apart.
  try {
    return plat::readFileBytes(file);
  } catch (const plat::Error& e) {
    reportUncounted(ui, e.what());
    return std::nullopt;
  }
}

bool writeReported(CompletionUi& ui, const fs::path& file, const std::string& text) {
  try {
    plat::replaceFile(file, text);
    return true;
  } catch (const plat::Error& e) {
    reportUncounted(ui, e.what());
    return false;
  }
}

bool copyReported(CompletionUi& ui, const fs::path& source, const fs::path& target) {
  const std::optional<std::string> failure = copyResultFile(source, target);
  if (failure) reportUncounted(ui, *failure);
  return !failure;
}

// A template: read as an empty text when it cannot be read.
std::string templateText(CompletionUi& ui, const fs::path& file) {
  return readReported(ui, file).value_or(std::string());
}

void publishApplet(BuildSettings& settings, CompletionUi& ui, const CompletionTools& tools) {
  const fs::path& applet = settings.appletDir;
  const fs::path page = settings.projectFile(".htm");
  // The main page decides: if it cannot be copied, nothing else is published. Failures of the
  // later copies are reported and passed over.
  if (!copyReported(ui, page, applet / page.filename())) return;
  const fs::path second = settings.projectFile("_applet.htm");
  copyReported(ui, second, applet / second.filename());
  copyReported(ui, productFile(settings, "java/vapplet.jar", "java/vapplet.jar"), applet / "vapplet.jar");

  // Both sides of the later comparison are in upper case, so the archives are recognised however
  // their names are written on disk.
  const std::string ownArchives[] = {toolbase::upper(settings.fileStub + "hs.jar"),
                                     toolbase::upper(settings.fileStub + "_ser.jar")};
  std::vector<fs::path> files;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(settings.targetDir, error))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<std::string> arguments = {"-cf", (applet / (settings.fileStub + ".jar")).string()};
  // For the stub demo, logo.gif and demohs.jar are copied beside the page, Main.class goes into
  // demo.jar, and an archive with another name is neither copied nor packed.
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    const std::string extension = toolbase::upper(file.extension().string());
    if (extension == ".GIF" || extension == ".JPG" || extension == ".JPEG" || extension == ".MOV" ||
        extension == ".AVI") {
      copyReported(ui, file, applet / name);
    } else if (extension == ".JAR") {
      const std::string upperName = toolbase::upper(name);
      if (upperName == ownArchives[0] || upperName == ownArchives[1]) copyReported(ui, file, applet / name);
    } else {
      arguments.push_back(name);
    }
  }
  // The archive holds the files by their names in the target directory.
  runBuildTool(settings, ui, tools.jar.string(), arguments, true, settings.targetDir, false, tools.waitLimit);
}

}  // namespace

fs::path productFile(const BuildSettings& settings, const fs::path& inProduct, const fs::path& staged) {
  if (!settings.productDir.empty()) return settings.productDir / inProduct;
  return plat::installedPath(plat::installDir(), staged);
}

fs::path templateFile(const BuildSettings& settings, const std::string& name) {
  if (!settings.templateDir.empty()) return settings.templateDir / "MACROS" / name;
  return plat::installedPath(plat::installDir(), fs::path("system/macros") / name);
}

WindowSize appletWindowSize(const std::string& definitions) {
  WindowSize size;
  const std::size_t frame = definitions.find("KAPESFrameWindow");
  if (frame == std::string::npos) return size;
  const std::size_t lineEnd = definitions.find('\n', frame);
  if (lineEnd == std::string::npos) return size;
  // Starting at the line end keeps a 600 on the naming line from matching; the match may lie
  // several lines further down. From " 600 5 5 0 640 480" the words at index 4 and 5 give width
  // 640 and height 480.
  const std::size_t at = definitions.find(" 600 ", lineEnd);
  if (at == std::string::npos) return size;
  const std::size_t end = definitions.find('\n', at);
  std::istringstream words(definitions.substr(at, end == std::string::npos ? std::string::npos : end - at));
  std::vector<std::string> list;
  for (std::string word; words >> word;) list.push_back(word);
  // Each measure is checked by itself, so a missing or non-numeric one keeps its default of 300
  // while the other is still taken.
  if (list.size() > 4 && allDigits(list[4])) size.width = list[4];
  if (list.size() > 5 && allDigits(list[5])) size.height = list[5];
  return size;
}

void makeAppletPages(BuildSettings& settings, CompletionUi& ui, const CompletionTools& tools) {
  const std::string stub = upperStub(settings);
  WindowSize size;
  std::error_code ignored;
  // The definitions come from the build's temporary directory, so this must run before that
  // directory is removed. When the file is absent, nothing is reported and the default size is
  // used.
  const fs::path definitions = settings.tempDir() / (settings.fileStub + ".DUV");
  if (fs::is_regular_file(definitions, ignored)) {
    if (const auto text = readReported(ui, definitions)) size = appletWindowSize(*text);
  }

  const fs::path page = settings.projectFile(".htm");
  std::optional<std::string> text;
  if (fs::exists(page, ignored)) {
    text = readReported(ui, page);
    if (text) {
      setEveryValue(*text, "WIDTH = ", size.width);
      setEveryValue(*text, "HEIGHT = ", size.height);
      if (text->find("BrightloomRPG.class") != std::string::npos)
        replaceEvery(*text, "BrightloomRPG.class", stub + "Applet.class");
      // The setting can appear in two spellings, as an attribute and as a name with a VALUE, and
      // each needs its own replacement.
      replaceEvery(*text, "Embedded = \"Y\"", "Embedded = \"N\"");
      replaceEvery(*text, "\"Embedded\" VALUE = \"Y\"", "\"Embedded\" VALUE = \"N\"");
    }
  } else {
    text = templateText(ui, templateFile(settings, "HTMTEM.HTM"));
    replaceEvery(*text, "#FILESTUB#", stub);
    replaceEvery(*text, "#XLEN#", size.width);
    replaceEvery(*text, "#YLEN#", size.height);
    replaceEvery(*text, "#EMBEDDED#", "N");
  }
  // An existing page that cannot be read is left as it is.
  if (text) writeReported(ui, page, *text);

  // This page is written only when absent, so changes a user makes to it survive later builds.
  const fs::path second = settings.projectFile("_applet.htm");
  if (!fs::exists(second, ignored)) {
    std::string secondText =
        templateText(ui, templateFile(settings, "APPLET.HTM"));
    replaceEvery(secondText, "#FILESTUB#", stub);
    writeReported(ui, second, secondText);
  }
  // Published only into a directory the build can write.
  if (!settings.appletDir.empty() && WkfUtilities::wkfuValidateDirectory(settings.appletDir.string()))
    publishApplet(settings, ui, tools);
}

}  // namespace appbuilder
