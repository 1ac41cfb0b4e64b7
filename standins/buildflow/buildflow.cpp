// The build-flow library as a stand-in: a project file is a text of
// "key=value" lines (stub, title, target, nongui and the build settings);
// the project's folder is the file's folder and its stub, unless the file
// names one, the file's name without extension in upper case. A temporary
// project lives in a private folder of the program under the
// folder of the user's data, removed by wkfuDeleteTempProject or, when the
// program ends without it (a signal), at the process's end; its project
// file name is "UNTITLED".
#include "gui/kapedesign/buildflow.h"

#include <errno.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

#include "platform/classlib/gui/classlibgui.h"
#include "platform/classlib/iexception.h"
#include "platform/win/cleanup.h"
#include "platform/win/dirs.h"
#include "platform/win/filedata.h"
#include "platform/win/install.h"
#include "platform/win/paths.h"
#include "platform/win/process.h"

namespace fs = std::filesystem;

namespace {

// Project files are small; a larger one is no project file.
constexpr std::uintmax_t kLargestProjectFile = 64 * 1024;

// Works byte by byte. The cast to unsigned char is needed because std::toupper is undefined for
// negative values, which a plain char above 127 may have.
std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// One temporary project per program (one designer per program runs at a
// time). A recovery copies the autosaved files back into it.
fs::path tempProjectDir() {
  // The path depends on nothing but the data folder and the name the program was started under, so
  // the constructor and wkfuDeleteTempProject arrive at the same folder without passing it along.
  // A program started as "designer" gets buildflow/untitled-designer.
  return plat::dataDir() / "buildflow" / (std::string("untitled-") + program_invocation_short_name);
}

// The temporary project folder and, once it is empty, the folder of the
// temporary projects.
void removeTempProject(const fs::path& dir) {
  // The error-code overloads keep a failed removal from throwing, since this also runs at the
  // process's end.
  std::error_code error;
  fs::remove_all(dir, error);
  // fs::remove deletes a directory only when it is empty, so the parent stays as long as another
  // program's temporary project is in it.
  fs::remove(dir.parent_path(), error);
}

// The removal at the process's end of the temporary project it made.
plat::CleanupId tempProjectCleanup = 0;

// Messages the owner window takes from the build flow: clear the errors of
// the program source, show them.
constexpr unsigned long kClearErrors = 1576;
constexpr unsigned long kShowErrors = 1575;

// A one-text dialog of the library: the text in an entry field, OK and
// Cancel (Esc); true with the text changed when OK was pressed.
bool editOneText(IWindow* owner, const IString& title, const IString& heading, IString& text) {
  // The ids of the two buttons are also the results the dialog is dismissed with, so comparing the
  // modal result with kOkId tells them apart.
  constexpr unsigned long kClientId = 100, kHeadingId = 101, kTextId = 102, kOkId = 1, kCancelId = 2;
  IFrameWindow frame(0, nullptr, owner, IRectangle(), IFrameWindow::titleBar | IFrameWindow::systemMenu |
                                                          IFrameWindow::dialogBorder, title);
  frame.setObjectName("buildflowsetting");
  IMultiCellCanvas client(kClientId, &frame, &frame);
  frame.setClient(&client);
  IStaticText label(kHeadingId, &client, &client, IRectangle(), heading);
  IEntryField field(kTextId, &client, &client);
  field.setLimit(1024);
  field.setText(text);
  IPushButton ok(kOkId, &client, &client, IRectangle(), "OK");
  IPushButton cancel(kCancelId, &client, &client, IRectangle(), "Cancel");
  client.addToCell(&label, 2, 2, 3, 1);
  client.addToCell(&field, 2, 4, 3, 1);
  client.addToCell(&ok, 2, 6);
  client.addToCell(&cancel, 4, 6);
  client.setColumnWidth(3, IMultiCellCanvas::defaultCellWidth);
  client.setColumnWidth(5, IMultiCellCanvas::defaultCellWidth);
  client.setRowHeight(7, IMultiCellCanvas::defaultCellHeight);
  frame.setDefaultButton(&ok);
  // Asked for only after all cells are filled, as the size follows from the controls in them. The
  // width is then raised to at least 480 and the frame centred on the desktop.
  const ISize wanted = client.minimumSize();
  const ISize size(std::max<long>(wanted.width(), 480), wanted.height());
  const IPoint centre = IWindow::desktopRect().centerXY();
  frame.moveSizeToClient(IRectangle(IPoint(centre.x() - size.width() / 2, centre.y() - size.height() / 2), size));
  ICommandFunctionHandler buttons([&frame](unsigned long id) {
    if (id == kOkId || id == kCancelId) frame.dismiss(id);
  });
  // The handler listens at the canvas and at the frame, so a command that reaches either one ends
  // the dialog.
  buttons.handleEventsFor(&client);
  buttons.handleEventsFor(&frame);
  field.setFocus();
  const unsigned long result = frame.showModally();
  // All of these objects are locals that refer to each other. The handler lets go of both windows,
  // and the frame of its canvas, before the destructors run; the canvas is declared after the
  // frame and so is destroyed first.
  buttons.stopHandlingEventsFor(&client);
  buttons.stopHandlingEventsFor(&frame);
  frame.setClient(nullptr);
  // Any result but OK leaves the caller's text as it was.
  if (result != kOkId) return false;
  text = field.text();
  return true;
}

}  // namespace

// An empty file is the one mark of a temporary project, and the methods that need a saved project
// test it. The values hold every key of the file, also keys no method here asks for, so a save
// writes those back too.
struct WkfIntegrate::Data {
  IWindow* owner = nullptr;
  std::string file;       // empty for a temporary project
  std::string directory;
  std::map<std::string, std::string> values;
};

// Fills in defaults first and lets the lines of the file override them. Throws IAccessError for a
// path that is no readable project file, for a malformed line and for a stub that can't be a file
// name.
WkfIntegrate::WkfIntegrate(IWindow* owner, const IString& projectFile) : data_(std::make_unique<Data>()) {
  data_->owner = owner;
  if (projectFile.empty() || plat::equalsNoCase(projectFile.str(), kUntitled)) {
    data_->directory = plat::privateDirectory(tempProjectDir()).string();
    // The id is shared by the whole process: a second temporary project uses the same folder and
    // must not register its removal again.
    if (tempProjectCleanup == 0)
      tempProjectCleanup = plat::atProcessEnd([dir = tempProjectDir()] { removeTempProject(dir); });
    data_->values = {{"stub", kUntitled}, {"title", "Untitled"}, {"target", kUntitled}};
    return;
  }
  // Made absolute at once, so the project doesn't move when the current directory changes later.
  // For /work/demo.prj the directory is /work, the stub DEMO, the title demo.prj and the target
  // demo.
  const fs::path file = fs::absolute(fs::path(projectFile.str())).lexically_normal();
  data_->file = file.string();
  data_->directory = file.parent_path().string();
  const std::string name = file.stem().string();
  data_->values = {{"stub", upper(name)}, {"title", file.filename().string()}, {"target", name}};
  std::error_code error;
  // A file that doesn't exist yet is a new project with the defaults; wkfSaveProject creates it.
  if (!fs::exists(file, error)) return;
  // The size is checked before anything is read. When file_size fails it returns the largest
  // uintmax_t, which is over the limit, so that case is refused as well.
  if (!fs::is_regular_file(file, error) || fs::file_size(file, error) > kLargestProjectFile)
    throw IAccessError((data_->file + ": not a project file").c_str());
  std::string text;
  try {
    text = plat::readFileBytes(file);
  } catch (const std::exception& e) {
    throw IAccessError((data_->file + ": " + e.what()).c_str());
  }
  std::istringstream in(text);
  int line = 0;
  for (std::string l; std::getline(in, l);) {
    // Counted before blank and comment lines are skipped, so the number in the message is the
    // line's real place in the file.
    ++line;
    if (l.empty() || l[0] == '#') continue;
    // Splits at the first equals sign, so a value may contain more of them: "buildoptions=A=1"
    // gives the key "buildoptions" and the value "A=1". Spaces are kept, and of two lines with the
    // same key the later one wins.
    const std::size_t eq = l.find('=');
    if (eq == std::string::npos || eq == 0)
      throw IAccessError((data_->file + ":" + std::to_string(line) + ": not a \"key=value\" line").c_str());
    data_->values[l.substr(0, eq)] = l.substr(eq + 1);
  }
  // The stub is joined to the project's directory to name the source, the listing and the program,
  // so it must be a single name: empty text, separators and the dot directories are refused. A
  // line "stub=" ends here too, as it replaces the default by empty text.
  const std::string stub = data_->values["stub"];
  if (stub.empty() || stub.find_first_of("/\\") != std::string::npos || stub == "." || stub == "..")
    throw IAccessError((data_->file + ": the stub \"" + stub + "\" is no file name").c_str());
  data_->values["stub"] = upper(stub);
}

WkfIntegrate::~WkfIntegrate() = default;

// Looks up with find because operator[] would add the missing key, which the next save would then
// write. A missing key and an empty value give the same answer.
std::string WkfIntegrate::value(const char* key) const {
  const auto found = data_->values.find(key);
  return found == data_->values.end() ? "" : found->second;
}

IString WkfIntegrate::wkfGetProjectInfo(int item) const {
  switch (item) {
    case kProjectDirectory:
      return data_->directory;
    case kTargetName:
      return value("target");
    case kProjectFile:
      return data_->file.empty() ? std::string(kUntitled) : data_->file;
    default:
      return "";
  }
}

IString WkfIntegrate::wkfGetProjectTitle() const { return value("title"); }
IString WkfIntegrate::wkfGetProjectLocation() const { return data_->directory; }
IString WkfIntegrate::wkfGetNylFileStub() const { return value("stub"); }
int WkfIntegrate::wkfIsItVCRTempProject() const { return data_->file.empty() ? 1 : 0; }
int WkfIntegrate::wkfIsProjectNonGUI() const { return value("nongui") == "1" ? 1 : 0; }
// Like the other setters, changes the values in memory only; the file follows with wkfSaveProject.
void WkfIntegrate::wkfSetProjectNonGUI(int nonGui) { data_->values["nongui"] = nonGui ? "1" : "0"; }

// Only takes bits away from what the caller offers. Offered 15, a saved windowed project keeps 15,
// a saved one without windows 7 (the Java run, 8, is gone), and a temporary one 4.
void WkfIntegrate::wkfChkOptions(unsigned long& options) const {
  constexpr unsigned long kRun = 1, kCompile = 2, kBuild = 4, kJavaRun = 8, kJavaDebug = 128;
  unsigned long allowed = kRun | kCompile | kBuild | kJavaRun;
  (void)kJavaDebug;  // no Java debugger here
  if (wkfIsItVCRTempProject()) allowed = kBuild;
  if (wkfIsProjectNonGUI()) allowed &= ~(kJavaRun | kJavaDebug);
  options &= allowed;
}

int WkfIntegrate::wkfDoesListingExist() const {
  if (data_->file.empty()) return 0;
  std::error_code error;
  return fs::is_regular_file(fs::path(data_->directory) / (value("stub") + ".lst"), error) ? 1 : 0;
}

// A project counts as an application unless it says otherwise: without an "application" line the
// answer is 1, and only the exact value "0" or a project without windows makes it 0.
int WkfIntegrate::wkfIsProjectAnApp() const { return wkfIsProjectNonGUI() || value("application") == "0" ? 0 : 1; }

int WkfIntegrate::wkfValidateDirectory(const IString& directory) const {
  return WkfUtilities::wkfuValidateDirectory(directory);
}

IString WkfIntegrate::wkfGetBuildOptions() const { return value("buildoptions"); }
void WkfIntegrate::wkfSetBuildOptions(const IString& options) { data_->values["buildoptions"] = options.str(); }
IString WkfIntegrate::wkfGetBuildOptionsJava() const { return value("buildoptionsjava"); }

// Hands out the options and returns whether to prompt for them. A stored prompt setting decides,
// with "1" alone meaning yes; without one the answer is 1 exactly when no options are stored.
int WkfIntegrate::wkfGetBuildOptions(IString& options) const {
  options = value("buildoptions");
  const std::string prompt = value("promptbuildoptions");
  return prompt.empty() ? (options.empty() ? 1 : 0) : (prompt == "1" ? 1 : 0);
}

int WkfIntegrate::wkfGetBuildOptionsJava(IString& options) const {
  options = value("buildoptionsjava");
  const std::string prompt = value("promptbuildoptionsjava");
  return prompt.empty() ? (options.empty() ? 1 : 0) : (prompt == "1" ? 1 : 0);
}

unsigned long WkfIntegrate::wkfProjectOrganizerHandle() const { return 0; }

// Returns 0 when the program was started and 1 when it could not be. Except for a compile, which
// is waited for, 0 says nothing about how the program ends. An unknown code does nothing and
// returns 0.
int WkfIntegrate::wkfExecuteCommand(int code, int) {
  const fs::path bin = plat::installDir(plat::InstallDir::Bin);
  std::string program;
  std::vector<std::string> arguments;
  plat::ProcessOptions options;
  options.workingDirectory = data_->directory;
  if (code == kBuild || code == kBuildJava) {
    if (data_->file.empty()) return 1;
    program = (bin / "appbuilder").string();
    arguments = {data_->file};
    if (code == kBuildJava) arguments.push_back("/JAVA");
  } else if (code == kCompile) {
    return compile();
  } else if (code == kRun || code == kRunJava) {
    // The application runs in its target folder instead of the project's. With the stub DEMO in
    // /work, kRun starts /work/RT_WIN32/DEMO with /work/RT_WIN32 as working directory.
    const fs::path target = fs::path(data_->directory) / (code == kRun ? "RT_WIN32" : "RT_JAVA");
    program = (target / value("stub")).string();
    options.workingDirectory = target;
  } else if (code == kShowListing) {
    // The listing opens read-only in the source editor.
    if (!wkfDoesListingExist()) return 1;
    program = (bin / "merrowedit").string();
    arguments = {"/V", (fs::path(data_->directory) / (value("stub") + ".lst")).string()};
  } else {
    return 0;
  }
  try {
    options.newConsole = true;
    plat::Process::start(program, arguments, options);  // runs on by itself
  } catch (const std::exception&) {
    return 1;
  }
  return 0;
}
// Runs the compiler to its end and returns 0 also when it found errors in the source, because the
// owner can then show them. 1 means there was nothing to compile or the compiler gave no usable
// result.
int WkfIntegrate::compile() {
  if (data_->file.empty()) return 1;
  const fs::path source = fs::path(data_->directory) / (value("stub") + ".WZN");
  std::error_code error;
  if (!fs::is_regular_file(source, error)) return 1;
  // Comes after the checks above, so a request without a source file leaves the errors on display
  // alone.
  if (data_->owner) data_->owner->sendEvent(kClearErrors);
  // The language library a compile makes is no build's: it goes again.
  std::string folder = (plat::systemTempDir() / "guicompile-XXXXXX").string();
  // mkdtemp replaces the X characters in the string's own buffer, so from here on folder holds the
  // real name, for the compiler and for the removal.
  if (!::mkdtemp(folder.data())) return 1;
  // Starts as failure, so a compiler that can't be started, whose exception is swallowed below,
  // needs no handling of its own and the folder is still removed.
  int result = 1;
  try {
    plat::ProcessOptions options;
    options.workingDirectory = data_->directory;
    plat::Process compiler = plat::Process::start((plat::installDir(plat::InstallDir::Bin) / "guicompile").string(),
                                                  {source.string(), "-o", folder}, options);
    // An empty status, or an exit code outside the three, counts as failure.
    const std::optional<int> status = compiler.wait();
    // 0, 9 (warnings only) and 1 (errors) leave the events file.
    result = status && (*status == 0 || *status == 1 || *status == 9) ? 0 : 1;
  } catch (const std::exception&) {
  }
  fs::remove_all(folder, error);
  if (result == 0 && data_->owner) data_->owner->postEvent(kShowErrors);
  return result;
}

// Returns 0 when nothing changed (temporary project or Cancel), 1 when the new text is stored and
// saved, -1 when saving failed. wkfDisplayCommandParameters answers in the same way.
int WkfIntegrate::wkfDisplayBuildOptions(int platform) {
  if (data_->file.empty()) return 0;
  const char* key = platform == 2 ? "buildoptionsjava" : "buildoptions";
  IString options = value(key);
  if (!editOneText(data_->owner, IString(platform == 2 ? "Java build options - " : "Build options - ") + value("title"),
                   "Options of the build:", options))
    return 0;
  return storeSetting(key, options.str());
}

// The value must be in the map before the save, which writes the whole map. When the save reports
// failure the former value goes back, so the getters don't show a setting the user was told is not
// stored.
int WkfIntegrate::storeSetting(const char* key, const std::string& text) {
  const std::string before = value(key);
  data_->values[key] = text;
  if (wkfSaveProject()) return 1;
  data_->values[key] = before;
  return -1;
}

int WkfIntegrate::wkfDisplayCommandParameters() {
  if (data_->file.empty()) return 0;
  IString parameters = value("parameters");
  if (!editOneText(data_->owner, IString("Command parameters - ") + value("title"),
                   "Parameters of the application when it runs:", parameters))
    return 0;
  return storeSetting("parameters", parameters.str());
}

// Returns 0 once the organizer has been started, without waiting for it; a temporary project has
// no file to hand over and gets 1.
int WkfIntegrate::wkfOpenProject() {
  if (data_->file.empty()) return 1;
  try {
    plat::ProcessOptions options;
    options.workingDirectory = data_->directory;
    plat::Process::start((plat::installDir(plat::InstallDir::Bin) / "kapeporg").string(), {data_->file, "/GUI"},
                         options);
  } catch (const std::exception&) {
    return 1;
  }
  return 0;
}
void WkfIntegrate::wkfSetBuildOptionsJava(const IString& options) { data_->values["buildoptionsjava"] = options.str(); }
IString WkfIntegrate::wkfGetUserTestDir() const { return value("testdir"); }
void WkfIntegrate::wkfSetUserTestDir(const IString& directory) { data_->values["testdir"] = directory.str(); }
IString WkfIntegrate::wkfGetUserBuildCmd() const { return value("buildcommand"); }
void WkfIntegrate::wkfSetUserBuildCmd(const IString& command) { data_->values["buildcommand"] = command.str(); }
IString WkfIntegrate::wkfGetCommandParameters() const { return value("parameters"); }
void WkfIntegrate::wkfSetCommandParameters(const IString& parameters) { data_->values["parameters"] = parameters.str(); }

// Writes the file anew from the map, so keys come out in sorted order and comment lines of the old
// file are not kept. The text is complete before the file is touched.
bool WkfIntegrate::wkfSaveProject() {
  if (data_->file.empty()) return false;
  std::string text = "# build-flow project\n";
  for (const auto& [key, v] : data_->values) {
    // A line break inside a value would be read back as a separate line, so the save is refused
    // while the file still has its old contents.
    if (key.find('\n') != std::string::npos || v.find('\n') != std::string::npos) return false;
    text += key + "=" + v + "\n";
  }
  try {
    plat::replaceFile(data_->file, text);
  } catch (const std::exception&) {
    return false;
  }
  // The project's target directory of the default build, where the builder
  // delivers the application.
  std::error_code error;
  // For a directory that already exists this returns false without setting the error, so the error
  // is tested and not the return value; otherwise every save after the first would fail.
  fs::create_directory(fs::path(data_->directory) / "RT_WIN32", error);
  return !error;
}

// A directory of that name counts as existing too; a path that can't be examined counts as
// missing.
int WkfUtilities::wkfuDoesSpecificFileExist(const IString& directory, const IString& fileName) {
  std::error_code error;
  return fs::exists(fs::path(directory.str()) / fileName.str(), error) ? 1 : 0;
}

// Finds the first place where the option's text occurs and takes the word after it. With the
// option "/L" in the text /L "a b" /X, the search starts behind position 2, skips the space, sees
// the quote and yields a b. Without a match it returns 0 and leaves value unchanged; an empty
// option never matches.
int WkfUtilities::wkfuGetOptionValue(int, const IString& option, const IString& options, IString& value) {
  const std::string& text = options.str();
  const std::size_t at = option.empty() ? std::string::npos : text.find(option.str());
  if (at == std::string::npos) return 0;
  std::size_t from = at + option.length();
  while (from < text.size() && text[from] == ' ') ++from;
  std::size_t to;
  if (from < text.size() && text[from] == '"') {
    ++from;
    to = text.find('"', from);
  } else {
    // An unquoted value ends at the next space. When no space, or above no closing quote, follows,
    // the value runs to the end of the text; an option at the very end gives an empty value and
    // still returns 1.
    to = text.find(' ', from);
  }
  value = text.substr(from, to == std::string::npos ? std::string::npos : to - from);
  return 1;
}

// The directory must exist and be writable for the user running the program; an empty name is
// refused before the file system is asked.
int WkfUtilities::wkfuValidateDirectory(const IString& directory) {
  std::error_code error;
  return !directory.empty() && fs::is_directory(directory.str(), error) && ::access(directory.c_str(), W_OK) == 0
             ? 1
             : 0;
}

void WkfUtilities::wkfuDeleteTempProject() {
  // Deletes only when a registered removal was really cancelled, so a call without a temporary
  // project, or a second call, does nothing.
  if (!plat::cancelAtProcessEnd(tempProjectCleanup)) return;
  // Back to 0 so that the next temporary project of this process registers its removal again.
  tempProjectCleanup = 0;
  removeTempProject(tempProjectDir());
}
