// The programs that read files and write others, run as they are staged:
// an output that is one of the run's inputs (by name, by a symbolic or hard
// link, a /COPY member, a file a script names, a file of the host cache) is
// refused with one line and nothing written; a device is written where it
// is, never replaced, and a full one fails the run as a full file system
// does, the earlier output kept whole.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testsupport/fulloutputs.h"
#include "platform/testsupport/testsupport.h"

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  int status = -1;
  std::string err;
  std::vector<std::string> errorLines() const {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

const std::map<std::string, const char*>& programs() {
  static const std::map<std::string, const char*> paths = {
      {"rescomp", RESCOMP_PROGRAM},     {"lsxcomp", LSXCOMP_PROGRAM},       {"rpgverify", RPGVERIFY_PROGRAM},
      {"ddsverify", DDSVERIFY_PROGRAM}, {"rpgopcodes", RPGOPCODES_PROGRAM}, {"hostfiles", HOSTFILES_PROGRAM},
  };
  return paths;
}

// Runs the staged program in `folder`: standard input /dev/null, standard
// error into `errFile`; the exit status (-1 when it did not end by itself).
int runIn(const fs::path& folder, const std::string& program, const std::vector<std::string>& args,
          const fs::path& errFile) {
  std::vector<std::string> text = {programs().at(program)};
  text.insert(text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : text) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The program's own temporary folder (its error log among them) is the one
  // that holds the captured error stream, so a run leaves nothing elsewhere.
  const std::string ownTemp = errFile.parent_path().string();
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("MERROWTMPDIR", ownTemp.c_str(), 1);
    const int in = ::open("/dev/null", O_RDONLY), out = ::open("/dev/null", O_WRONLY);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
        ::chdir(folder.c_str()) != 0)
      ::_exit(126);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ProgramRun run(const fs::path& folder, const std::string& program, const std::vector<std::string>& args) {
  testsupport::TempDir capture("outputsio");
  ProgramRun r;
  r.status = runIn(folder, program, args, capture.path() / "stderr");
  r.err = testsupport::readFile(capture.path() / "stderr");
  return r;
}

void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Every name in the folder (and below) with the bytes of its regular files.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(e.path(), folder).string();
    files[name] = e.is_regular_file() && !e.is_symlink() ? testsupport::readFile(e.path()) : "";
  }
  return files;
}

// The inputs of every program: scripts, sources, a /COPY and an /INCLUDE
// member, a bitmap a script names, and links to them.
class Inputs : public testsupport::TempDir {
public:
  Inputs() : TempDir("outputs") {
    write(path() / "s.rc", "STRINGTABLE {\n  1 \"one\"\n}\nBITMAP 200 \"logo.bmp\"\n");
    write(path() / "two.rc", "STRINGTABLE {\n  2 \"two\"\n}\n");
    write(path() / "logo.bmp", "BM not really a picture");
    write(path() / "t.lsxs", "TOKENS {\n  TOKEN \"A\" 1\n}\n");
    write(path() / "src.rpgle", "      * copies a member and includes another\n      /COPY MEM\n      /INCLUDE INC2\n");
    write(path() / "MEM.rpgle", "      * the /COPY member\n");
    write(path() / "INC2.rpgle", "      * the /INCLUDE member\n");
    write(path() / "plain.rpgle", "      * a source of its own\n");
    fs::copy_file(testsupport::buildPath("stage/samples/CUSTLIST.dds"), path() / "s.dds");
    write(path() / "text.txt", "a member's text\n");
    fs::create_symlink("s.rc", path() / "rc.link");
    fs::create_hard_link(path() / "s.rc", path() / "rc.hard");
    fs::create_symlink("t.lsxs", path() / "lsx.link");
    fs::create_symlink("MEM.rpgle", path() / "mem.link");
    fs::create_hard_link(path() / "MEM.rpgle", path() / "mem.hard");
    fs::create_symlink("s.dds", path() / "dds.link");
  }
};

// A table of runs whose output is an input: each is refused with one line on
// standard error, and no file of the folder changes or appears.
TEST(ProgramOutputs, AnOutputThatIsAnInputIsRefusedAndNothingIsWritten) {
  struct Case {
    const char* name;
    const char* program;
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {"rescomp: the script", "rescomp", {"s.rc", "-o", "s.rc"}, 1, "is the input s.rc"},
      {"rescomp: a link to the script", "rescomp", {"s.rc", "-o", "rc.link"}, 1, "is the input s.rc"},
      {"rescomp: a hard link of the script", "rescomp", {"s.rc", "-o", "rc.hard"}, 1, "is the input s.rc"},
      {"rescomp: a file the script names", "rescomp", {"s.rc", "-o", "logo.bmp"}, 1, "is the input"},
      {"rescomp: the second script", "rescomp", {"s.rc", "two.rc", "-o", "two.rc"}, 1, "is the input two.rc"},
      {"lsxcomp: a link to the script", "lsxcomp", {"t.lsxs", "-o", "lsx.link"}, 1, "would replace the script"},
      {"rpgverify: events file the /COPY member", "rpgverify", {"-e", "MEM.rpgle", "src.rpgle"}, 2,
       "is the /COPY member"},
      {"rpgverify: events file a link to the member", "rpgverify", {"-e", "mem.link", "src.rpgle"}, 2,
       "is the /COPY member"},
      {"rpgverify: events file a hard link of the member", "rpgverify", {"-e", "mem.hard", "src.rpgle"}, 2,
       "is the /COPY member"},
      {"rpgverify: listing the /COPY member", "rpgverify", {"--listing-file", "MEM.rpgle", "src.rpgle"}, 5,
       "is the /COPY member"},
      {"rpgverify: listing the /INCLUDE member", "rpgverify", {"--listing-file", "INC2.rpgle", "src.rpgle"}, 5,
       "is the /COPY member"},
      {"ddsverify: listing a link to the source", "ddsverify", {"--", "s.dds", "", "", "dds.link", "x.evt"}, 2,
       "source"},
      {"hostfiles: the member's own file", "hostfiles",
       {"--root", "host", "put", "LIB1/QSRC(MBR1)", "TXT", "host/LIB1/QSRC/MBR1.MBR"}, 1, "itself"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Inputs dir;
    if (std::string(c.program) == "hostfiles") {
      ASSERT_EQ(run(dir.path(), "hostfiles", {"--root", "host", "put", "LIB1/QSRC(MBR1)", "TXT", "text.txt"}).status,
                0);
    }
    const auto before = snapshot(dir.path());
    const ProgramRun r = run(dir.path(), c.program, c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    const auto lines = r.errorLines();
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_EQ(lines[0].rfind(std::string(c.program) + ": ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
    EXPECT_EQ(snapshot(dir.path()), before);
  }
}

// The host cache holds the descriptions a host run reads: rpgverify never
// writes one of its files (by name or link), wherever the cache lies.
TEST(ProgramOutputs, RpgverifyNeverWritesAFileOfTheHostCache) {
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  const Case cases[] = {
      {{"-e", "cache/ZOLCACHE.A1", "plain.rpgle"}, 2},
      {{"-e", "entry.link", "plain.rpgle"}, 2},
      {{"--listing-file", "cache/ZOLCACHE.", "plain.rpgle"}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    Inputs dir;
    testsupport::UserDirs user("outputsuser");
    const testsupport::ScopedEnv cache("MERROWCACHEDIR", (dir.path() / "cache").string());
    fs::create_directory(dir.path() / "cache");
    write(dir.path() / "cache" / "ZOLCACHE.", "V3R6M0\n");
    write(dir.path() / "cache" / "ZOLCACHE.A1", "a cached description");
    fs::create_symlink("cache/ZOLCACHE.A1", dir.path() / "entry.link");
    const auto before = snapshot(dir.path());
    const ProgramRun r = run(dir.path(), "rpgverify", c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    const auto lines = r.errorLines();
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_NE(lines[0].find("is a file of the host cache; nothing written"), std::string::npos) << lines[0];
    EXPECT_EQ(snapshot(dir.path()), before);
  }
}

// The runs of every program that writes, with its output named by `OUT`.
struct Writer {
  const char* name;
  const char* program;
  std::vector<std::string> args;
};

const std::vector<Writer>& writers() {
  static const std::vector<Writer> all = {
      {"rpgopcodes", "rpgopcodes", {"ile", "OUT"}},
      {"rescomp", "rescomp", {"s.rc", "-o", "OUT"}},
      {"lsxcomp", "lsxcomp", {"t.lsxs", "-o", "OUT"}},
      {"rpgverify events file", "rpgverify", {"-e", "OUT", "plain.rpgle"}},
      {"rpgverify listing", "rpgverify", {"--listing-file", "OUT", "-e", "x.evt", "plain.rpgle"}},
      {"ddsverify listing", "ddsverify", {"--", "s.dds", "", "", "OUT", "x.evt"}},
      {"ddsverify events file", "ddsverify", {"--", "s.dds", "", "", "x.lst", "OUT"}},
  };
  return all;
}

std::vector<std::string> naming(std::vector<std::string> args, const std::string& output) {
  std::replace(args.begin(), args.end(), std::string("OUT"), output);
  return args;
}

// A device node of the test's own folder, or a link to one (as /dev/stdout
// is), stays what it is: what a program writes goes into it (to the null
// device: the run ends as it does with a file), a full one ends the run with
// one line on standard error. No extension is added to a name after "--",
// and nothing appears beside the device.
TEST(ProgramOutputs, ADeviceIsWrittenWhereItIsAndAFullOneFailsTheRun) {
  for (const Writer& w : writers()) {
    SCOPED_TRACE(w.name);
    Inputs dir;
    if (!testsupport::makeMemoryDevice(dir.path() / "full", testsupport::MemoryDevice::full) ||
        !testsupport::makeMemoryDevice(dir.path() / "null", testsupport::MemoryDevice::null))
      GTEST_SKIP() << "device nodes need the superuser";
    fs::create_symlink("full", dir.path() / "to-full");
    const ProgramRun plain = run(dir.path(), w.program, naming(w.args, "plain.out"));
    ASSERT_TRUE(fs::is_regular_file(dir.path() / "plain.out")) << plain.err;
    fs::remove(dir.path() / "plain.out");
    const auto before = snapshot(dir.path());

    const ProgramRun null = run(dir.path(), w.program, naming(w.args, "null"));
    EXPECT_EQ(null.status, plain.status) << null.err;
    for (const char* device : {"full", "to-full"}) {
      SCOPED_TRACE(device);
      const ProgramRun full = run(dir.path(), w.program, naming(w.args, device));
      EXPECT_NE(full.status, 0);
      EXPECT_NE(full.status, plain.status);
      const auto lines = full.errorLines();
      ASSERT_EQ(lines.size(), 1u) << full.err;
      EXPECT_EQ(lines[0].rfind(std::string(w.program) + ": ", 0), 0u) << lines[0];
      EXPECT_NE(lines[0].find("No space left on device"), std::string::npos) << lines[0];
    }
    EXPECT_TRUE(testsupport::isCharacterDevice(dir.path() / "full"));
    EXPECT_TRUE(testsupport::isCharacterDevice(dir.path() / "null"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "to-full"));
    // The other output of a run (x.evt, x.lst) may come and go; nothing else.
    auto after = snapshot(dir.path());
    for (const char* other : {"x.evt", "x.lst"}) after.erase(other);
    auto expected = before;
    for (const char* other : {"x.evt", "x.lst"}) expected.erase(other);
    EXPECT_EQ(after, expected);
  }
}

// On a full file system every program fails with one line on standard error
// and the earlier output stays whole, with nothing left beside it; the
// member store of the stand-in host as well.
TEST(ProgramOutputs, AFullFileSystemFailsTheRunAndKeepsTheEarlierOutput) {
  std::vector<Writer> all = writers();
  all.push_back({"hostfiles put", "hostfiles", {"--root", "small/host", "put", "LIB1/QSRC(MBR1)", "TXT", "big.txt"}});
  for (const Writer& w : all) {
    SCOPED_TRACE(w.name);
    Inputs dir;
    write(dir.path() / "big.txt", std::string(100000, 'x') + "\n");
    const fs::path small = dir.path() / "small";
    fs::create_directory(small);
    const bool host = std::string(w.program) == "hostfiles";
    const fs::path earlier = host ? small / "host" / "LIB1" / "QSRC" / "MBR1.MBR" : small / "out";
    const int rc = testsupport::inSmallFileSystem(small, 64, [&] {
      if (host) {
        if (runIn(dir.path(), "hostfiles", {"--root", "small/host", "put", "LIB1/QSRC(MBR1)", "TXT", "text.txt"},
                  dir.path() / "setup.err") != 0)
          return 10;
      } else {
        write(earlier, "earlier");
      }
      const std::string kept = testsupport::readFile(earlier);
      if (!testsupport::fillFileSystem(small)) return 11;
      const int status = runIn(dir.path(), w.program, naming(w.args, "small/out"), dir.path() / "run.err");
      std::ofstream report(dir.path() / "report");
      report << status << "\n" << (testsupport::readFile(earlier) == kept ? "kept" : "changed") << "\n";
      for (const auto& e : fs::recursive_directory_iterator(small)) report << fs::relative(e.path(), small).string() << "\n";
      return 0;
    });
    if (rc == testsupport::kNoFileSystem) GTEST_SKIP() << "a file system of the test's own needs the superuser";
    ASSERT_EQ(rc, 0);
    std::istringstream report(testsupport::readFile(dir.path() / "report"));
    int status = 0;
    std::string kept;
    report >> status >> kept;
    std::vector<std::string> names;
    for (std::string name; report >> name;) names.push_back(name);
    std::sort(names.begin(), names.end());
    EXPECT_NE(status, 0);
    EXPECT_EQ(kept, "kept");
    const std::vector<std::string> expected =
        host ? std::vector<std::string>{"filler", "host", "host/LIB1", "host/LIB1/QSRC", "host/LIB1/QSRC/MBR1.ATR",
                                        "host/LIB1/QSRC/MBR1.MBR"}
             : std::vector<std::string>{"filler", "out"};
    EXPECT_EQ(names, expected);
    ProgramRun r;
    r.err = testsupport::readFile(dir.path() / "run.err");
    const auto lines = r.errorLines();
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_EQ(lines[0].rfind(std::string(w.program) + ": ", 0), 0u) << lines[0];
  }
}

// An existing output keeps its mode, and a link to it stays a link to the
// new contents.
TEST(ProgramOutputs, AnOutputKeepsItsModeAndALinkToItStays) {
  for (const Writer& w : writers()) {
    SCOPED_TRACE(w.name);
    Inputs dir;
    write(dir.path() / "real.out", "earlier");
    ASSERT_EQ(::chmod((dir.path() / "real.out").c_str(), 0600), 0);
    fs::create_symlink("real.out", dir.path() / "link.out");
    const ProgramRun r = run(dir.path(), w.program, naming(w.args, "link.out"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.out")) << r.err;
    EXPECT_NE(testsupport::readFile(dir.path() / "real.out"), "earlier") << r.err;
    struct stat st {};
    ASSERT_EQ(::stat((dir.path() / "real.out").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
  }
}

}  // namespace
