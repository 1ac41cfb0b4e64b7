// The designer program: it opens the file its command line names, a second
// start on that file shows the first designer, and /EXIT ends them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "forms/formshell/formshell.h"
#include "forms/formshell/loadedfiles.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/iresourcelibrary.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/registry.h"
#include "platform/win/process.h"
#include "platform/win/sync.h"

namespace fs = std::filesystem;

namespace {

plat::Process launch(const std::vector<std::string>& args) {
  return plat::Process::start(FORMLAUNCHER, args, plat::ProcessOptions());
}

// The names in a folder that start with a prefix.
std::vector<std::string> namesIn(const fs::path& dir, const std::string& prefix) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec))
    if (entry.path().filename().string().starts_with(prefix)) names.push_back(entry.path().filename().string());
  return names;
}

// Waits until a designer holds the file; its frame, or 0.
IWindowHandle designerOf(const std::string& file) {
  for (int i = 0; i < 100; ++i) {
    const IWindowHandle window = LumoLoadedFiles().windowOfFile(file.c_str());
    if (window.isValid()) return window;
    plat::sleep(plat::Timeout(100));
  }
  return IWindowHandle();
}

// A fresh home with its own temporary folder and a copy of CUSTINQ.dds.
struct DesignerHome {
  testsupport::UserDirs dirs{"launcher"};
  fs::path temp = dirs.path() / "tmp";
  testsupport::ScopedEnv tempDir{"MERROWTMPDIR", (fs::create_directories(temp), temp.string())};
  fs::path source = dirs.path() / "CUSTINQ.dds";
  DesignerHome() {
    IApplication::current();
    fs::copy_file(fs::path(DDS_CORPUS) / "dspf" / "CUSTINQ.dds", source);
  }
};

// An exit request ends every designer; the given one must end with 0.
void endDesigners(plat::Process& designer) {
  plat::Process exitRequest = launch({"/EXIT"});
  EXPECT_EQ(exitRequest.wait(plat::Timeout(10000)), std::optional<int>(0));
  const auto code = designer.wait(plat::Timeout(10000));
  if (!code) designer.kill();
  EXPECT_EQ(code, std::optional<int>(0));
}

TEST(Launcher, OpensTheFileAndEndsOnAnExitRequest) {
  DesignerHome home;
  const fs::path& source = home.source;

  plat::Process designer = launch({source.string()});
  const IWindowHandle frame = designerOf(source.string());
  ASSERT_TRUE(frame.isValid()) << "the designer did not register its file";

  // A second start on the same file hands it over and ends at once.
  plat::Process second = launch({source.string()});
  EXPECT_EQ(second.wait(plat::Timeout(10000)), std::optional<int>(0));
  EXPECT_TRUE(designer.running());

  endDesigners(designer);
  EXPECT_FALSE(LumoLoadedFiles().windowOfFile(source.string().c_str()).isValid());
  // The frame's help window gathered its libraries into a temporary file,
  // which goes with the designer.
  EXPECT_EQ(namesIn(home.temp, "TMP"), std::vector<std::string>());
}

// A second start, from the same folder, on the file already open under
// another spelling of its path shows the first designer and ends too.
TEST(Launcher, ASecondStartOnAnotherSpellingOfTheOpenFileEndsAtOnce) {
  DesignerHome home;
  const fs::path& source = home.source;

  plat::ProcessOptions inFolder;
  inFolder.workingDirectory = home.dirs.path();
  plat::Process designer = plat::Process::start(FORMLAUNCHER, {"CUSTINQ.dds"}, inFolder);
  const IWindowHandle frame = designerOf("CUSTINQ.dds");
  ASSERT_TRUE(frame.isValid()) << "the designer did not register its file";

  for (const fs::path& other : {source, home.dirs.path() / "." / "CUSTINQ.dds"}) {
    plat::Process second = plat::Process::start(FORMLAUNCHER, {other.string()}, inFolder);
    const auto code = second.wait(plat::Timeout(10000));
    if (!code) second.kill();
    EXPECT_EQ(code, std::optional<int>(0)) << other;
    EXPECT_TRUE(designer.running());
  }

  endDesigners(designer);
}

// An unattended conversion run: every file of its list is loaded and
// exported in turn (one that cannot be read is passed over), the events of
// each go into the run's event log, "all.done" marks the end in the export
// directory and the designer ends by itself. The sources stay as they were.
TEST(Launcher, AConversionRunTakesEveryFileOfItsListAndEndsByItself) {
  testsupport::UserDirs dirs("convert");
  testsupport::ScopedEnv tempDir("MERROWTMPDIR", dirs.path().string());
  IApplication::current();
  plat::RegKey::create(plat::RegRoot::LocalMachine,
                       "SOFTWARE\\Vantrel\\Ostrin Client Server for Tarsin\\Components\\Merrow - Skyloom");
  std::vector<fs::path> sources;
  for (const char* name : {"CUSTINQ.dds", "ORDHDR.dds", "MAINMNU.dds"}) {
    sources.push_back(dirs.path() / name);
    fs::copy_file(fs::path(DDS_CORPUS) / "dspf" / name, sources.back());
  }
  const fs::path list = dirs.path() / "convert.lst";
  {
    std::ofstream out(list);
    out << "  " << sources[0].string() << "  \n\n" << (dirs.path() / "MISSING.dds").string() << "\n"
        << sources[1].string() << "\n" << sources[2].string();
  }
  const fs::path exports = dirs.path() / "export";
  fs::create_directories(exports);

  plat::Process designer = launch({"/FX", "+" + list.string(), "/XD", exports.string()});
  const auto code = designer.wait(plat::Timeout(60000));
  if (!code) designer.kill();
  ASSERT_EQ(code, std::optional<int>(0)) << "the run did not end by itself";
  EXPECT_EQ(testsupport::readFile(exports / "all.done"), " ");
  const std::string log = testsupport::readFile(exports / "merrowlumo.evt");
  // No exporter runs here, so each export leaves no log of its own: the
  // designer's message says so in an ERROR record, severity and all, ended
  // by CR LF as the compiler's records are; no line of the log is bare.
  EXPECT_NE(log.find("ERROR 1 1 2 0 0 0 0 0 DDS5042 E 20 "), std::string::npos) << log;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_TRUE(line.ends_with("\r")) << line;
    EXPECT_TRUE(line.starts_with("ERROR ") || line.starts_with("FILEID ") || line.starts_with("TIMESTAMP ") ||
                line.starts_with("PROCESSOR ") || line.starts_with("FILEEND "))
        << line;
  }
  for (const fs::path& source : sources) {
    EXPECT_NE(log.find("FILEID"), std::string::npos);
    EXPECT_NE(log.find(source.string()), std::string::npos) << source << " was not converted:\n" << log;
    EXPECT_EQ(testsupport::readFile(source),
              testsupport::readFile(fs::path(DDS_CORPUS) / "dspf" / source.filename()));
  }
}

// Without the export component (its registry key) a conversion run cannot
// convert: it ends at once with a message and status 1, writes nothing into
// the export directory and never waits for a window.
TEST(Launcher, AConversionRunWithoutTheExportComponentEndsWithAMessage) {
  testsupport::UserDirs dirs("noexport");
  const fs::path source = dirs.path() / "CUSTINQ.dds";
  fs::copy_file(fs::path(DDS_CORPUS) / "dspf" / "CUSTINQ.dds", source);
  const fs::path exports = dirs.path() / "export";
  fs::create_directories(exports);
  plat::ProcessOptions options;
  options.redirectError = true;
  plat::Process designer =
      plat::Process::start(FORMLAUNCHER, {"/FX", source.string(), "/XD", exports.string()}, options);
  const auto code = designer.wait(plat::Timeout(20000));
  if (!code) designer.kill();
  const std::string err = designer.error().readAll();
  EXPECT_EQ(code, std::optional<int>(1)) << err;
  EXPECT_NE(err.find("formlauncher: the export component is not installed"), std::string::npos) << err;
  EXPECT_TRUE(fs::is_empty(exports));
}

// A help request prints the usage and ends, with no window system needed.
// The program's resources hold the icon its frame shows.
TEST(Launcher, TheProgramsIconIsAPictureForTheFrame) {
  IApplication::current();
  const IResourceLibrary library("formlauncher");
  IFrameWindow frame(IString("Designer"), 100);
  EXPECT_NO_THROW(frame.setIcon(IResourceId(1, library)));
}

TEST(Launcher, HelpPrintsTheUsage) {
  for (const char* option : {"-h", "--help", "/?"}) {
    plat::ProcessOptions options;
    options.redirectOutput = true;
    plat::Process help = plat::Process::start(FORMLAUNCHER, {option}, options);
    const std::string out = help.output().readAll();
    EXPECT_EQ(help.wait(plat::Timeout(10000)), std::optional<int>(0)) << option;
    EXPECT_NE(out.find("usage: formlauncher [FILE]"), std::string::npos) << option << ": " << out;
  }
}

}  // namespace
