// The rpgverify program as a user runs it: its command line, what it says
// when a run fails, and what it leaves on disk when an output is refused,
// cannot be written, or the run is killed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "platform/testsupport/corpus.h"
#include "platform/testsupport/scriptrun.h"
#include "rpg/rpgcheck/tests/realcorpus.h"
#include "runfixture.h"

namespace rpgverify_test {
namespace {

namespace fs = std::filesystem;
using rpgtest::cols;

struct program_run {
  int status = -1;  // exit status, or -1 when the program did not exit
  std::string out, err;
  // The lines of standard error.
  std::vector<std::string> error_lines() const {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < err.size()) {
      const std::size_t end = err.find('\n', at);
      lines.push_back(err.substr(at, end == std::string::npos ? std::string::npos : end - at));
      if (end == std::string::npos) break;
      at = end + 1;
    }
    return lines;
  }
};

// How a child is started: its folder, and at most how many bytes it may
// write to a file (0: no bound; a write beyond it fails with EFBIG).
struct start_options {
  fs::path folder;
  rlim_t file_size_limit = 0;
};

// Starts the program (rpgverify unless named) with the arguments; standard
// input is /dev/null, the outputs go to files of `capture`.
pid_t start_program(const std::vector<std::string>& args, const start_options& options, const fs::path& capture,
                    const char* program = RPGVERIFY_PROGRAM) {
  const std::string out = (capture / "stdout").string(), err = (capture / "stderr").string();
  std::vector<std::string> argv_text = {program};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || o < 0 || e < 0 || ::dup2(in, 0) < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0) ::_exit(126);
    if (!options.folder.empty() && ::chdir(options.folder.c_str()) != 0) ::_exit(126);
    if (options.file_size_limit != 0) {
      ::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of killing the program
      const rlimit limit{options.file_size_limit, options.file_size_limit};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

// Waits at most 60 seconds for the child; a child still running then is
// killed and the run has no exit status.
int wait_program(pid_t pid) {
  int status = 0;
  for (int i = 0; i < 6000; ++i) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return -1;
}

program_run run_program(const std::vector<std::string>& args, const start_options& options = {},
                        const char* program = RPGVERIFY_PROGRAM) {
  testsupport::TempDir capture("rpgverifyio");
  program_run run;
  run.status = wait_program(start_program(args, options, capture.path(), program));
  run.out = testsupport::readFile(capture.path() / "stdout");
  run.err = testsupport::readFile(capture.path() / "stderr");
  return run;
}

void write_lines(const fs::path& file, const std::vector<std::string>& lines) {
  std::ofstream out(file, std::ios::binary);
  for (const auto& line : lines) out << line << '\n';
}

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The messages of an events file as "ID@line", without the end-of-run notes.
std::vector<std::string> messages_at_lines(const fs::path& events) {
  std::vector<std::string> got;
  for (const auto& m : rpgtest::without_end_notes(rpgtest::parse_events(testsupport::readFile(events))))
    got.push_back(m.id + "@" + std::to_string(m.line));
  return got;
}

// A failure is one line on standard error that names the program.
void expect_one_failure_line(const program_run& run, const std::string& says) {
  const auto lines = run.error_lines();
  ASSERT_EQ(lines.size(), 1u) << run.err;
  EXPECT_EQ(lines[0].rfind("rpgverify: ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(says), std::string::npos) << lines[0];
}

// A definition line: name, type of definition, length ending in column 39,
// data type and decimals from column 40, keywords from column 44.
std::string definition_line(const std::string& name, const std::string& type, const std::string& length,
                            const std::string& data_type, const std::string& keywords) {
  return cols({{6, "D"}, {7, name}, {24, type}, {40 - static_cast<int>(length.size()), length}, {40, data_type},
               {44, keywords}});
}

// A program a user might verify: a few fields, a loop and an end.
const std::vector<std::string> kProgram = {
    rpgtest::standalone("Count", "5", "P", "0"),
    rpgtest::standalone("Total", "9", "P", "2"),
    cols({{6, "C"}, {26, "DO"}, {36, "10"}, {50, "Count"}}),
    cols({{6, "C"}, {26, "EVAL"}, {36, "Total = Total + Count"}}),
    cols({{6, "C"}, {26, "ENDDO"}}),
    cols({{6, "C"}, {26, "SETON"}, {71, "LR"}}),
};

// An output that is the source, by whatever name or link, is refused before
// anything is written: the source keeps its bytes and nothing else appears.
TEST(RpgverifyOutputs, AnOutputThatIsTheSourceIsRefused) {
  struct refusal {
    const char* name;
    const char* source;
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  const refusal cases[] = {
      {"default events name of a source named .EVT", "PROG.EVT", {"PROG.EVT"}, rpgcheck::kRunInternal, "events file"},
      {"events file named as the source", "src.rpgle", {"-e", "src.rpgle", "src.rpgle"}, rpgcheck::kRunInternal,
       "events file"},
      {"events file by another path", "src.rpgle", {"-e", "./sub/../src.rpgle", "src.rpgle"}, rpgcheck::kRunInternal,
       "events file"},
      {"events file a symbolic link to the source", "src.rpgle", {"-e", "link.evt", "src.rpgle"},
       rpgcheck::kRunInternal, "events file"},
      {"events file a hard link of the source", "src.rpgle", {"-e", "hard.evt", "src.rpgle"}, rpgcheck::kRunInternal,
       "events file"},
      {"listing file named as the source", "src.rpgle", {"--listing-file", "src.rpgle", "src.rpgle"},
       rpgcheck::kRunNoListing, "listing"},
      {"default listing name of a source named .LST", "P4.LST", {"-l", "P4.LST"}, rpgcheck::kRunNoListing, "listing"},
      {"events file the listing", "src.rpgle", {"--listing-file", "out.txt", "-e", "out.txt", "src.rpgle"},
       rpgcheck::kRunInternal, "is the listing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir("rpgrefuse");
    fs::create_directory(dir.path() / "sub");
    write_lines(dir.path() / c.source, kProgram);
    fs::create_symlink(c.source, dir.path() / "link.evt");
    fs::create_hard_link(dir.path() / c.source, dir.path() / "hard.evt");
    const std::string before = testsupport::readFile(dir.path() / c.source);
    const auto names = names_in(dir.path());
    const program_run run = run_program(c.args, {dir.path()});
    EXPECT_EQ(run.status, c.status);
    expect_one_failure_line(run, c.says);
    EXPECT_EQ(testsupport::readFile(dir.path() / c.source), before);
    EXPECT_EQ(names_in(dir.path()), names);
  }
}

// A killed run leaves the earlier listing as it was and no temporary file;
// the names that killed runs left behind are removed by the next run, those
// of running writers kept: where files can be made unnamed only the name an
// output takes for its rename ("NAME.tmpcK", locked by a running writer),
// elsewhere the temporary files of processes that ended.
TEST(RpgverifyOutputs, AKilledRunLeavesTheEarlierListingAndNoTemporaryFile) {
  testsupport::TempDir dir("rpgkill");
  const fs::path listing = dir.path() / "P.LST";
  write_lines(listing, {"earlier listing"});
  const std::string earlier = testsupport::readFile(listing);
  // The source is a pipe nobody writes to: the run opens its listing, then
  // waits for the source.
  ASSERT_EQ(::mkfifo((dir.path() / "P.rpgle").c_str(), 0600), 0);
  testsupport::TempDir capture("rpgkillio");
  const pid_t pid = start_program({"--listing-file", "P.LST", "-e", "P.EVT", "P.rpgle"}, {dir.path()}, capture.path());
  ASSERT_GT(pid, 0);
  // Wait until the child holds a file of the folder open: its listing.
  bool writing = false;
  const std::string folder = dir.path().string() + "/";
  for (int i = 0; i < 1000 && !writing; ++i) {
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
      std::error_code link_error;
      const std::string target = fs::read_symlink(fd.path(), link_error).string();
      if (!link_error && target.rfind(folder, 0) == 0) writing = true;
    }
    if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(writing) << "the run never opened its listing";
  EXPECT_EQ(testsupport::readFile(listing), earlier);
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"P.LST", "P.rpgle"}));

  // Names left by writers that ended, and one of a writer that runs: this
  // process.
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, &status, 0);
  const std::string dead = std::to_string(ended), alive = std::to_string(::getpid());
  fs::remove(dir.path() / "P.rpgle");
  write_lines(dir.path() / "P.rpgle", kProgram);
  const int probe = ::open(dir.path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  const bool unnamed = probe >= 0;
  if (unnamed) ::close(probe);
  const std::vector<std::string> left =
      unnamed ? std::vector<std::string>{"P.LST.tmpc1", "P.EVT.tmpc2", "P.LST.tmpc3"}
              : std::vector<std::string>{"P.LST.tmp" + dead + ".0", "P.EVT.tmp" + dead + ".3",
                                         "P.LST.tmp" + alive + ".1"};
  for (const std::string& name : left) write_lines(dir.path() / name, {"left by a killed run"});
  const int held = ::open((dir.path() / left[2]).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  const program_run run = run_program({"--listing-file", "P.LST", "-e", "P.EVT", "P.rpgle"}, {dir.path()});
  ::close(held);
  EXPECT_EQ(run.status, rpgcheck::kRunClean) << run.err;
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"P.EVT", "P.LST", left[2], "P.rpgle"}));
  EXPECT_NE(testsupport::readFile(listing), earlier);
}

// A write that fails (here: beyond the file size the process may write) is
// an error: the run says so and leaves no part of the output, the earlier
// file in place.
TEST(RpgverifyOutputs, AFailedWriteIsAnErrorAndLeavesNoPartialOutput) {
  std::vector<std::string> many_errors = kProgram;
  for (int i = 0; i < 60; ++i) many_errors.push_back(cols({{6, "C"}, {26, "NOSUCHOP"}}));
  struct full_disk {
    const char* name;
    std::vector<std::string> source;
    std::vector<std::string> args;
    const char* output;
    int status;
    const char* says;
  };
  const full_disk cases[] = {
      {"listing", kProgram, {"--listing-file", "P.LST", "-e", "P.EVT", "P.rpgle"}, "P.LST", rpgcheck::kRunNoListing,
       "cannot write listing P.LST"},
      {"events file", many_errors, {"-e", "P.EVT", "P.rpgle"}, "P.EVT", rpgcheck::kRunInternal,
       "cannot write events file P.EVT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir("rpgfull");
    write_lines(dir.path() / "P.rpgle", c.source);
    write_lines(dir.path() / c.output, {"earlier"});
    const program_run run = run_program(c.args, {dir.path(), 2048});
    EXPECT_EQ(run.status, c.status);
    expect_one_failure_line(run, c.says);
    EXPECT_EQ(testsupport::readFile(dir.path() / c.output), "earlier\n");
    for (const auto& name : names_in(dir.path())) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
  }
}

// Every failure is one line on standard error naming what failed; help is
// on standard output; a bad command line ends with 2, its line followed by
// the usage line.
TEST(RpgverifyCommandLine, FailuresAreOneLineAndHelpIsUsage) {
  constexpr int kBadCommandLine = 2;
  testsupport::TempDir dir("rpgcli");
  write_lines(dir.path() / "P.rpgle", kProgram);
  fs::create_directory(dir.path() / "closed");
  struct failure {
    std::vector<std::string> args;
    int status;
    const char* says;
    bool usageLine = false;  // a wrong command line: the usage line follows
    // What the summary says after the source's name.
    const char* summary = "the verify did not reach its end\n  nothing was written\n";
  };
  const failure cases[] = {
      {{"--frobnicate", "P.rpgle"}, kBadCommandLine, "unknown option --frobnicate", true},
      {{}, kBadCommandLine, "no source named", true},
      {{"P.rpgle", "Q.rpgle"}, kBadCommandLine, "more than one source", true},
      {{"-e"}, kBadCommandLine, "--events needs a value", true},
      {{"missing.rpgle"}, rpgcheck::kRunInternal, "cannot read source missing.rpgle"},
      {{"closed"}, rpgcheck::kRunInternal, "cannot read source closed"},
      {{"--listing-file", "no/such/folder/P.LST", "P.rpgle"}, rpgcheck::kRunNoListing,
       "cannot create listing no/such/folder/P.LST"},
      // The events file cannot be made, but the verify goes on to its end
      // and writes its listing when asked.
      {{"-e", "no/such/folder/P.EVT", "P.rpgle"}, rpgcheck::kRunInternal, "cannot write events file no/such/folder/P.EVT",
       false, "the verify reached its end, but its events file could not be written\n  nothing was written\n"},
      {{"-l", "-e", "no/such/folder/P.EVT", "P.rpgle"}, rpgcheck::kRunInternal,
       "cannot write events file no/such/folder/P.EVT", false,
       "the verify reached its end, but its events file could not be written\n  listing: P.LST\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    program_run run = run_program(c.args, {dir.path()});
    EXPECT_EQ(run.status, c.status);
    if (c.usageLine) {
      const std::string usageLine = "\nusage: rpgverify ";
      const auto at = run.err.find(usageLine);
      ASSERT_NE(at, std::string::npos) << run.err;
      EXPECT_EQ(run.err.find('\n', at + 1), run.err.size() - 1) << run.err;
      run.err.resize(at + 1);
    }
    expect_one_failure_line(run, c.says);
    // A run that could not verify says so in its summary; a bad command
    // line runs nothing.
    if (c.usageLine) EXPECT_EQ(run.out, "");
    else EXPECT_NE(run.out.find(std::string(": ") + c.summary), std::string::npos) << run.out;
  }
  for (const char* help : {"-h", "--help"}) {
    const program_run run = run_program({help});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.rfind("usage: rpgverify ", 0), 0u) << run.out;
    for (const char* option : {"--events", "--listing", "--listing-file", "--define", "--system", "--options", "--help"})
      EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
}

// The command lines of the README's rpgverify row as a user types them in
// the source's folder: each runs to its documented result, writes the
// outputs it names and prints its summary (messages, highest severity and
// the outputs written), nothing on standard error.
TEST(RpgverifyCommandLine, TheReadmeCommandLinesDoWhatItSays) {
  testsupport::TempDir dir("rpgreadme");
  fs::create_directory(dir.path() / "qcpysrc");
  write_lines(dir.path() / "qcpysrc" / "consts.rpgle",
              {cols({{6, "D"}, {7, "MAX_LINES"}, {24, "C"}, {44, "50"}})});
  std::vector<std::string> source = {"      /COPY QCPYSRC,CONSTS", rpgtest::standalone("Lines", "5", "P", "0")};
  source.insert(source.end(), kProgram.begin(), kProgram.end());
  source.insert(source.end() - 1, cols({{6, "C"}, {26, "EVAL"}, {36, "Lines = MAX_LINES"}}));
  write_lines(dir.path() / "source.rpgle", source);
  // A field nobody uses: the note of severity 0 about it is the only message.
  std::vector<std::string> noted = source;
  noted.insert(noted.begin() + 1, rpgtest::standalone("Unused", "1", "A"));
  write_lines(dir.path() / "noted.rpgle", noted);
  // A source in another folder: both outputs still go to the current one.
  fs::create_directory(dir.path() / "src");
  write_lines(dir.path() / "src" / "away.rpgle", kProgram);
  const std::string options = "-o \"OUTPUT(*YES) XREF(*YES) LPPAGE(66) DEFINE(A B) ALWNULL(*USRCTL)\"";
  struct readme_line {
    std::string command;
    int status;
    std::vector<std::string> outputs;
  };
  const readme_line cases[] = {
      {"rpgverify source.rpgle", rpgcheck::kRunClean, {"source.EVT"}},
      {"rpgverify -e events.EVT source.rpgle", rpgcheck::kRunClean, {"events.EVT"}},
      {"rpgverify -l source.rpgle", rpgcheck::kRunClean, {"source.EVT", "source.LST"}},
      {"rpgverify --listing-file path source.rpgle", rpgcheck::kRunClean, {"source.EVT", "path"}},
      {"rpgverify -D name source.rpgle", rpgcheck::kRunClean, {"source.EVT"}},
      {"rpgverify -s LOCAL source.rpgle", rpgcheck::kRunClean, {"source.EVT"}},
      // The option text's listing is VERIFY.LST unless FNAME and PATH name another.
      {"rpgverify " + options + " source.rpgle", rpgcheck::kRunClean, {"source.EVT", "VERIFY.LST"}},
      {"rpgverify -e events.EVT -l -D name -D other -s LOCAL " + options + " source.rpgle", rpgcheck::kRunClean,
       {"events.EVT", "source.LST"}},
      {"rpgverify noted.rpgle", rpgcheck::kRunWarnings, {"noted.EVT"}},
      {"rpgverify -l src/away.rpgle", rpgcheck::kRunClean, {"away.EVT", "away.LST"}},
  };
  const std::string program = std::string("'") + RPGVERIFY_PROGRAM + "'";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    for (const auto& name : names_in(dir.path()))
      if (name != "source.rpgle" && name != "noted.rpgle" && name != "qcpysrc" && name != "src")
        fs::remove(dir.path() / name);
    const std::string command = program + c.command.substr(std::string("rpgverify").size());
    const program_run run = run_program({"-c", command}, {dir.path()}, "/bin/sh");
    EXPECT_EQ(run.status, c.status);
    const std::string source_named = c.command.substr(c.command.rfind(' ') + 1);
    const bool noted_run = source_named == "noted.rpgle";
    std::string summary = source_named + (noted_run ? ": 1 message" : ": 0 messages") + ", highest severity 0\n";
    if (c.outputs.size() > 1) summary += "  listing: " + c.outputs[1] + "\n";
    summary += "  events:  " + c.outputs[0] + "\n";
    EXPECT_EQ(run.out, summary);
    EXPECT_EQ(run.err, "");
    std::vector<std::string> expected = c.outputs;
    expected.insert(expected.end(), {"noted.rpgle", "qcpysrc", "source.rpgle", "src"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names_in(dir.path()), expected);
    const std::string events = testsupport::readFile(dir.path() / c.outputs[0]);
    EXPECT_EQ(events.rfind("TIMESTAMP 0 ", 0), 0u) << events;
    for (const auto& m : rpgtest::parse_events(events)) EXPECT_EQ(m.severity, 0) << m.id << " " << m.text;
  }
}

// The indentation mark and the language identifier of an option text come
// from its INDENT and LANGID items, written as the options notebook writes
// them (a language name with its identifier in parentheses, a quoted mark)
// or typed (a bare identifier, an unquoted mark, in any case): the listing's
// prologue of a real program shows them.
TEST(RpgverifyOutputs, TheOptionTextGivesTheIndentationMarkAndLanguageIdentifier) {
  const fs::path folder = realcorpus::rpg_folder() / "001_SHIFT";
  if (!testsupport::haveRealCorpus(folder)) return;
  struct option_case {
    const char* options;
    const char* mark;      // the prologue's indentation mark
    const char* language;  // the prologue's language identifier
  };
  const option_case cases[] = {
      {"OUTPUT(*YES) INDENT('|') LANGID(US English(ENU)) UCACHE(*NO)", "'|'", "ENU"},
      {"output(*yes) indent(>) langid(eng)", "'>'", "ENG"},
      {"OUTPUT(*YES) INDENT(ab) LANGID(Belgian Dutch(NLB))", "'AB'", "NLB"},
      // A parenthesis or a doubled apostrophe within the quotes is the mark.
      {"OUTPUT(*YES) INDENT(')') LANGID(UK English(ENG)) UCACHE(*NO)", "')'", "ENG"},
      {"OUTPUT(*YES) INDENT('''') UCACHE(*NO)", "'''", "*JOBRUN"},
      // A blank is the second character of a mark.
      {"OUTPUT(*YES) INDENT('| ')", "'| '", "*JOBRUN"},
      {"OUTPUT(*YES) INDENT(*none) LANGID(*JOB)", "*NONE", "*JOB"},
      {"OUTPUT(*YES) LANGID(*JOBRUN)", "*NONE", "*JOBRUN"},
  };
  testsupport::FreshAccount account("rpgoptionmarks");
  fs::copy_file(realcorpus::program_of(folder), account.work() / "SHIFT.RPGLE");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    fs::remove(account.work() / "VERIFY.LST");
    const testsupport::ScriptRun run =
        testsupport::runScript(account.start(RPGVERIFY_PROGRAM, {"-o", c.options, "SHIFT.RPGLE"}), "");
    EXPECT_EQ(run.status, rpgcheck::kRunClean) << run.err;
    const std::string listing = testsupport::readFile(account.work() / "VERIFY.LST");
    std::smatch mark, language;
    ASSERT_TRUE(std::regex_search(listing, mark, std::regex(R"(\n  Indentation mark[ .]*\.('[^']*'|\S+) *\n)"))) << listing;
    ASSERT_TRUE(std::regex_search(listing, language, std::regex(R"(\n  Language identifier[ .]*\.(\S*) *\n)")))
        << listing;
    EXPECT_EQ(mark[1].str(), c.mark);
    EXPECT_EQ(language[1].str(), c.language);
  }
}

// What the run reads by name, it reads only from regular files of a bounded
// size: a /COPY member that is a pipe, a folder, a device or too large is a
// member not found (the member not delivered), and the run goes on without
// waiting.
TEST(RpgverifyInputs, ACopyMemberIsReadOnlyFromARegularFile) {
  struct member_case {
    const char* name;
    void (*make)(const fs::path& member);
  };
  const member_case cases[] = {
      {"pipe nobody writes to", [](const fs::path& m) { ASSERT_EQ(::mkfifo(m.c_str(), 0600), 0); }},
      {"folder", [](const fs::path& m) { fs::create_directory(m); }},
      {"device without end", [](const fs::path& m) { fs::create_symlink("/dev/zero", m); }},
      {"file beyond the size bound", [](const fs::path& m) {
         std::ofstream(m) << "";
         fs::resize_file(m, (std::uintmax_t{64} << 20) + 1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir("rpgcopy");
    fs::create_directory(dir.path() / "qcpysrc");
    c.make(dir.path() / "qcpysrc" / "consts.rpgle");
    write_lines(dir.path() / "P.rpgle", {"      /COPY QCPYSRC,CONSTS", kProgram.back()});
    const program_run run = run_program({"P.rpgle"}, {dir.path()});
    EXPECT_EQ(run.status, rpgcheck::kRunHostMissing);
    expect_one_failure_line(run, "a /COPY member or host description of P.rpgle not delivered");
    EXPECT_EQ(run.out, "P.rpgle: 1 message, highest severity 30\n  events:  P.EVT\n");
    const auto messages = rpgtest::without_end_notes(rpgtest::parse_events(testsupport::readFile(dir.path() / "P.EVT")));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].id, "RNF0273");
    EXPECT_EQ(messages[0].line, 1);
  }
}

// A /COPY member that opens but cannot be read to its end (here the reading
// process's own memory, whose first page is not mapped) ends the whole
// source: what follows the directive is not checked as if the member had
// been complete.
TEST(RpgverifyInputs, AMemberThatCannotBeReadEndsTheSource) {
  {
    const int fd = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    char byte = 0;
    const bool fails = fd >= 0 && ::pread(fd, &byte, 1, 0) < 0;
    if (fd >= 0) ::close(fd);
    if (!fails) GTEST_SKIP() << "/proc/self/mem cannot be opened or reads without error";
  }
  testsupport::TempDir dir("rpgcopy");
  fs::create_directory(dir.path() / "qcpysrc");
  fs::create_symlink("/proc/self/mem", dir.path() / "qcpysrc" / "consts.rpgle");
  write_lines(dir.path() / "P.rpgle",
              {"      /COPY QCPYSRC,CONSTS", cols({{6, "C"}, {26, "EVAL"}, {36, "Undefined = 1"}}), kProgram.back()});
  const program_run run = run_program({"P.rpgle"}, {dir.path()});
  EXPECT_EQ(run.status, rpgcheck::kRunErrors) << run.err;
  EXPECT_EQ(messages_at_lines(dir.path() / "P.EVT"), std::vector<std::string>{"RNF0098@1"});
  const std::string events = testsupport::readFile(dir.path() / "P.EVT");
  EXPECT_NE(events.find("\nFILEEND 0 2 "), std::string::npos) << events;
}

// A data structure that would hold itself through LIKEDS, directly or through
// other structures, is an error at the LIKEDS that closes the circle, and the
// run goes on; names whose subfields are short or begin with TAB are told
// apart by their own characters only.
TEST(RpgverifyInputs, LikedsCirclesAreErrorsAndSubfieldNamesAreReadWithinTheirLength) {
  struct definition_case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> expected;  // "ID@line" without the end-of-run notes
  };
  const definition_case cases[] = {
      {"a subfield like its own structure",
       {"     D Addr_t          DS                  QUALIFIED TEMPLATE",
        "     D  Street                       30A",
        "     D  Home                               LIKEDS(Addr_t)"},
       {"RNF3376@3"}},
      {"a circle through two structures",
       {"     D A_t             DS                  QUALIFIED TEMPLATE",
        "     D  Name                         10A",
        "     D  Other                              LIKEDS(B_t)",
        "     D B_t             DS                  QUALIFIED TEMPLATE",
        "     D  Code                          5A",
        "     D  Back                               LIKEDS(A_t)"},
       {"RNF3376@6"}},
      {"a circle through three structures, one an array",
       {"     D A_t             DS                  QUALIFIED TEMPLATE",
        "     D  ToB                                LIKEDS(B_t)",
        "     D B_t             DS                  QUALIFIED TEMPLATE",
        "     D  ToC                                LIKEDS(C_t) DIM(3)",
        "     D C_t             DS                  QUALIFIED TEMPLATE",
        "     D  ToA                                LIKEDS(A_t)"},
       {"RNF3376@6"}},
      {"a structure like itself", {"     D Self            DS                  LIKEDS(Self)"}, {"RNF3376@1", "RNF3530@1"}},
      {"structures that nest without a circle",
       {"     D Line_t          DS                  QUALIFIED TEMPLATE",
        "     D  Cd                            3A   DIM(4)",
        "     D Ord             DS                  QUALIFIED DIM(20)",
        "     D  L                                  LIKEDS(Line_t) DIM(5)",
        "     D Copy            DS                  LIKEDS(Ord)"},
       {}},
      {"a table subfield and short array subfields of a qualified structure",
       {"     D Q               DS                  QUALIFIED",
        "     D  X                             1A   DIM(3)",
        "     D  TA                            1A   DIM(3)",
        "     D  TABLE                         1A   DIM(3)"},
       {"RNF3705@4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir("rpglikeds");
    std::vector<std::string> lines = c.lines;
    lines.push_back(kProgram.back());
    write_lines(dir.path() / "P.rpgle", lines);
    const program_run run = run_program({"P.rpgle"}, {dir.path()});
    EXPECT_EQ(run.status, c.expected.empty() ? rpgcheck::kRunWarnings : rpgcheck::kRunErrors) << run.err;
    EXPECT_EQ(messages_at_lines(dir.path() / "P.EVT"), c.expected);
  }
}

// What a LIKEDS copy and an array over an array hold, as the verifier
// reports it: INZ(*LIKEDS) gives the copy its source's initial values (an
// exported copy may not hold an address), an ALIGN structure pads each
// element of a structure array, and integers over an array of 6-byte
// elements lose their alignment.
TEST(RpgverifyInputs, LikedsCopiesAndArraysOverArraysKeepTheirLayout) {
  const auto d = definition_line;
  struct layout_case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> expected;  // "ID@line" without the end-of-run notes
    int status;
  };
  const std::vector<std::string> source = {d("Target", "S", "10", "A", ""), d("Src", "DS", "", "", ""),
                                           d("  Ptr", "", "", "*", "INZ(%ADDR(Target))")};
  auto with_source = [&source](const std::string& last) {
    std::vector<std::string> all = source;
    all.push_back(last);
    return all;
  };
  const layout_case cases[] = {
      {"an exported copy that takes an address by INZ(*LIKEDS)",
       with_source(d("Copy", "DS", "", "", "EXPORT LIKEDS(Src) INZ(*LIKEDS)")), {"RNF3737@4"}, rpgcheck::kRunErrors},
      {"an exported copy with its own INZ", with_source(d("Copy", "DS", "", "", "EXPORT LIKEDS(Src) INZ")), {},
       rpgcheck::kRunWarnings},
      {"structure elements padded in an ALIGN structure",
       {d("Pair_t", "DS", "", "", "QUALIFIED"), d("  N", "", "10", "I 0", ""), d("  C", "", "1", "A", ""),
        d("Outer", "DS", "16", "", "ALIGN QUALIFIED"), d("  Arr", "", "", "", "LIKEDS(Pair_t) DIM(2)"),
        d("  X", "", "1", "A", "")},
       {"RNF7301@6"}, rpgcheck::kRunWarnings},  // a message of the lowest class
      {"integers over 6-byte elements in an ALIGN structure",
       {d("Rec", "DS", "", "", "ALIGN"), d("  Arr", "", "6", "A", "DIM(4)"), d("  Num", "", "10", "I 0", "OVERLAY(Arr)")},
       {"RNF0535@3"}, rpgcheck::kRunErrors},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir("rpglayout");
    std::vector<std::string> lines = c.lines;
    lines.push_back(kProgram.back());
    write_lines(dir.path() / "P.rpgle", lines);
    const program_run run = run_program({"P.rpgle"}, {dir.path()});
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(messages_at_lines(dir.path() / "P.EVT"), c.expected);
  }
}

// A subfield over an array is an array of its dimensions whose elements lie
// in the overlaid array's elements, so array built-ins take it and the
// subfields placed after it still lie in the first element. An object
// array with ALT is refused without being paired, so its partner keeps its
// compile-time data and stays free for another alternating array.
TEST(RpgverifyInputs, ArraysOverArraysAndObjectArraysWithAlternates) {
  const auto d = definition_line;
  const auto c = [](const std::string& operation, const std::string& factor2) {
    return cols({{6, "C"}, {26, operation}, {36, factor2}});
  };
  struct array_case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> expected;  // "ID@line" without the end-of-run notes
  };
  const array_case cases[] = {
      {"subfields over an array and over such a subfield",
       {d("N", "S", "5", "P 0", ""), d("Codes", "DS", "25", "", ""), d("  Arr", "", "5", "A", "DIM(5) ASCEND"),
        d("  Head", "", "2", "A", "OVERLAY(Arr)"), d("  Tail", "", "3", "A", "OVERLAY(Arr:*NEXT)"),
        d("  Last", "", "1", "A", "OVERLAY(Tail:3)"), c("EVAL", "N = %ELEM(Head) + %ELEM(Tail) + %ELEM(Last)"),
        c("SORTA", "Head"), c("EVAL", "Tail(2) = 'XYZ'"), kProgram.back()},
       {}},
      {"an object array with ALT beside a character one",
       {d("Str", "S", "", "O", "CLASS(*JAVA:'java.lang.String')"), d("Ct", "S", "3", "A", "DIM(3) CTDATA PERRCD(1)"),
        d("Obj", "S", "", "", "LIKE(Str) DIM(5) ALT(Ct)"), d("Chr", "S", "2", "A", "DIM(3) ALT(Ct)"), kProgram.back(),
        "**CTDATA Ct", "AAA11", "BBB22", "CCC33"},
       {"RNF3828@3"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    testsupport::TempDir dir("rpgarrays");
    write_lines(dir.path() / "P.rpgle", k.lines);
    const program_run run = run_program({"P.rpgle"}, {dir.path()});
    EXPECT_NE(run.status, -1) << run.err;
    EXPECT_EQ(messages_at_lines(dir.path() / "P.EVT"), k.expected);
  }
}

// A quotient of a 30-digit dividend keeps no decimal positions, which the
// listing notes at the divisor with the decimals kept, as a note; under
// EXPROPTS(*RESDECPOS) it keeps those of its target and nothing is said.
TEST(RpgverifyInputs, IntermediateResultsThatLoseDecimalsAreNoted) {
  const std::vector<std::string> program = {
      rpgtest::standalone("Total", "30", "P", "0"), rpgtest::standalone("Rate", "5", "P", "3"),
      rpgtest::standalone("Share", "9", "P", "2"), cols({{6, "C"}, {26, "EVAL"}, {36, "Share = Total / Rate"}}),
      kProgram.back()};
  testsupport::TempDir dir("rpgprecision");
  write_lines(dir.path() / "P.rpgle", program);
  const program_run run = run_program({"-l", "P.rpgle"}, {dir.path()});
  EXPECT_EQ(run.status, rpgcheck::kRunWarnings) << run.err;
  std::vector<std::string> got;
  for (const auto& m : rpgtest::without_end_notes(rpgtest::parse_events(testsupport::readFile(dir.path() / "P.EVT"))))
    got.push_back(m.id + "@" + std::to_string(m.line) + ":" + std::to_string(m.start_column));
  EXPECT_EQ(got, std::vector<std::string>{"RNF7551@4:52"});
  const std::string listing = testsupport::readFile(dir.path() / "P.LST");
  EXPECT_NE(listing.find("*RNF7551 00 1      000004  An intermediate result keeps only 0 decimal positions;"),
            std::string::npos)
      << listing;

  std::vector<std::string> kept = program;
  kept.insert(kept.begin(), cols({{6, "H"}, {7, "EXPROPTS(*RESDECPOS)"}}));
  write_lines(dir.path() / "P.rpgle", kept);
  const program_run again = run_program({"P.rpgle"}, {dir.path()});
  got.clear();
  for (const auto& m : rpgtest::without_end_notes(rpgtest::parse_events(testsupport::readFile(dir.path() / "P.EVT"))))
    got.push_back(m.id);
  EXPECT_EQ(got, std::vector<std::string>{}) << again.out;
}

// A program in the forms real sources carry: status codes with all five
// digits, a CALLP of a procedure of no parameters by its name alone, tabs
// between free-form tokens. Only the faulty forms beside them are reported.
TEST(RpgverifyInputs, StatusCodesCallsAndTabsOfRealProgramsAreAccepted) {
  const std::vector<std::string> program = {
      "     D Refresh         PR",
      "     D Log             PR",
      "     D  Text                         10A   CONST",
      "     D Count           S              5P 0",
      "      /FREE",
      "        monitor;",
      "          callp Refresh;",
      "        on-error 00102;",
      "          Log('divided');",
      "        on-error 00100 : 01211;",
      "          exsr\tCleanUp;",
      "        on-error 123456;",
      "        on-error *FILE;",
      "        endmon;",
      "        callp Log;",
      "        Count\t=\tCount + 1;",
      "        *inlr = *on;",
      "        begsr CleanUp;",
      "          callp(e) Refresh;",
      "        endsr;",
      "      /END-FREE",
      "     P Refresh         B",
      "     P Refresh         E",
      "     P Log             B",
      "     D Log             PI",
      "     D  Text                         10A   CONST",
      "     P Log             E"};
  testsupport::TempDir dir("rpgforms");
  write_lines(dir.path() / "P.rpgle", program);
  const program_run run = run_program({"-l", "P.rpgle"}, {dir.path()});
  EXPECT_EQ(run.status, rpgcheck::kRunErrors) << run.err;
  EXPECT_EQ(messages_at_lines(dir.path() / "P.EVT"), (std::vector<std::string>{"RNF5294@12", "RNF5502@15", "RNF5406@15"}));
}

// Empty parentheses after a name that is no procedure are refused once; the
// name stays the operand, so the rest of the expression is still checked:
// its type against the target, and the calls that follow it.
TEST(RpgverifyInputs, EmptyParenthesesAfterANameThatIsNoProcedure) {
  const std::vector<std::string> program = {
      "     D Count           S              5P 0",
      "     D Name            S             20A",
      "     D Limit           C                   100",
      "     D Sum             PR             5P 0",
      "     D  A                             5P 0 CONST",
      "     D  B                             5P 0 CONST",
      "      /FREE",
      "        Count = Count();",
      "        Count = Limit();",
      "        Count = Name();",
      "        Count = Limit() + Sum(1: 2: 3);",
      "        Count = Sum(Count: Limit) + Limit;",
      "        *inlr = *on;",
      "      /END-FREE"};
  testsupport::TempDir dir("rpgparens");
  write_lines(dir.path() / "P.rpgle", program);
  const program_run run = run_program({"P.rpgle"}, {dir.path()});
  EXPECT_EQ(run.status, rpgcheck::kRunErrors) << run.err;
  EXPECT_EQ(messages_at_lines(dir.path() / "P.EVT"),
            (std::vector<std::string>{"RNF7419@8", "RNF7419@9", "RNF7419@10", "RNF7416@10", "RNF7419@11",
                                      "RNF5407@11"}));
}

// A file of a varying field (VFLD) and its program under CVTOPT(*VARCHAR),
// with the expanded descriptions and the cross-reference listed.
const std::vector<std::string> kVaryingFile = {
    "     A          R VREC                      TEXT('Varying record')",
    "     A            VKEY           5A",
    "     A            VFLD          10A         VARLEN",
    "     A          K VKEY",
};
const std::vector<std::string> kVaryingUpdate = {
    "     H OPTION(*EXPDDS) CVTOPT(*VARCHAR)",
    "     FVFILE     UF   E           K DISK",
    "     C     *LOVAL        SETLL     VFILE",
    "     C                   READ      VFILE",
    "     C                   EVAL      VFLD = 'ABC'",
    "     C                   UPDATE    VREC",
    "     C                   EVAL      *INLR = *ON",
};

// Converted to fixed length, a varying field is as long as its storage
// (10 characters and the 2-byte prefix): read into a field of that length
// and written back from it, it agrees with its description.
TEST(RpgverifyInputs, AConvertedVaryingFieldIsAsLongAsItsStorage) {
  testsupport::TempDir dir("rpgvarchar");
  write_lines(dir.path() / "VFILE.pf", kVaryingFile);
  write_lines(dir.path() / "P.rpgle", kVaryingUpdate);
  const program_run run = run_program({"-l", "-o", "XREF(*YES)", "P.rpgle"}, {dir.path()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(messages_at_lines(dir.path() / "P.EVT"), std::vector<std::string>{});
  const std::string listing = testsupport::readFile(dir.path() / "P.LST");
  EXPECT_NE(listing.find("A    6   17  VFLD"), std::string::npos) << listing;
  EXPECT_TRUE(std::regex_search(listing, std::regex(R"(\n +VFLD +CHAR +12 BOTH)"))) << listing;
}

// A whole literal takes part in an intermediate result as the smallest
// integer that holds it, as a field of that integer would: X'01' as one
// digit, 18446744073709551615 as a 20-digit unsigned integer (as U20 does).
// A product beyond 30 digits keeps fewer decimals and says so.
TEST(RpgverifyInputs, WholeAndHexadecimalLiteralsCountAsTheIntegersThatHoldThem) {
  const auto d = [](const std::string& name, const std::string& length, const std::string& type,
                    const std::string& decimals) {
    return cols({{6, "D"}, {7, name}, {24, "S"}, {40 - static_cast<int>(length.size()), length}, {40, type},
                 {43 - static_cast<int>(decimals.size()), decimals}});
  };
  const auto when = [](const std::string& condition) {
    return std::vector<std::string>{cols({{6, "C"}, {26, "IF"}, {36, condition}}), cols({{6, "C"}, {26, "ENDIF"}})};
  };
  std::vector<std::string> source = {d("PD", "25", "P", "10"), d("P9", "9", "P", "2"), d("U20", "20", "U", "0")};
  for (const char* condition : {"PD * X'01' > 0", "PD * X'FFFFFFFFFFFFFFFF' > 0", "PD * 12 > 0",
                                "P9 * 18446744073709551615 > 0", "P9 * U20 > 0", "P9 * 1844674407370955161 > 0"}) {
    const auto lines = when(condition);
    source.insert(source.end(), lines.begin(), lines.end());
  }
  source.push_back(cols({{6, "C"}, {26, "SETON"}, {71, "LR"}}));
  testsupport::TempDir dir("rpgwhole");
  write_lines(dir.path() / "P.rpgle", source);
  const program_run run = run_program({"P.rpgle"}, {dir.path()});
  EXPECT_EQ(run.status, rpgcheck::kRunWarnings) << run.err;
  EXPECT_EQ(messages_at_lines(dir.path() / "P.EVT"), (std::vector<std::string>{"RNF7551@6", "RNF7551@10", "RNF7551@12"}));
}

// The names a built-in call reads whole (%ELEM, %SIZE, %EOF) are uses of
// those names in the cross-reference, each call one reference.
TEST(RpgverifyOutputs, NamesInBuiltinCallsAreCrossReferenced) {
  testsupport::TempDir dir("rpgxrefbif");
  write_lines(dir.path() / "P.rpgle", {
                                           "     FQPRINT    O    F  132        PRINTER",
                                           "     DARR              S              5A   DIM(10)",
                                           "     DBRR              S              5A   DIM(10)",
                                           "     DN                S              5P 0",
                                           "     C                   EVAL      N = %ELEM(ARR)",
                                           "     C                   EVAL      N = %SIZE(BRR) + %LEN(BRR)",
                                           "     C                   IF        %OPEN(QPRINT)",
                                           "     C                   ENDIF",
                                           "     C                   SETON                                        LR",
                                       });
  // The printer file without an overflow indicator gives a note.
  const program_run run = run_program({"-l", "-o", "OUTPUT(*YES) XREF(*YES)", "P.rpgle"}, {dir.path()});
  EXPECT_EQ(messages_at_lines(dir.path() / "P.EVT"), std::vector<std::string>{"RNF2318@1"}) << run.err;
  const std::string listing = testsupport::readFile(dir.path() / "P.LST");
  EXPECT_TRUE(std::regex_search(listing, std::regex(R"(\n +QPRINT +PRINTER +1D +7 *\n)"))) << listing;
  EXPECT_TRUE(std::regex_search(listing, std::regex(R"(\n +ARR\(10\) +A\(5\) +2D +5 *\n)"))) << listing;
  EXPECT_TRUE(std::regex_search(listing, std::regex(R"(\n +BRR\(10\) +A\(5\) +3D +6 +6 *\n)"))) << listing;
}

// The listing's body lines are written as the listing builds them, 132
// columns wide, trailing blanks and all (each line of the file begins with
// the blank that follows the line feed).
TEST(RpgverifyOutputs, ListingBodyLinesKeepTheirFullWidth) {
  testsupport::TempDir dir("rpgwidth");
  write_lines(dir.path() / "VFILE.pf", kVaryingFile);
  write_lines(dir.path() / "P.rpgle", kVaryingUpdate);
  const program_run run = run_program({"-l", "P.rpgle"}, {dir.path()});
  EXPECT_EQ(run.status, 0) << run.err;
  std::istringstream listing(testsupport::readFile(dir.path() / "P.LST"));
  int body = 0;
  for (std::string line; std::getline(listing, line);) {
    const bool source = line.find(" C                   READ      VFILE") != std::string::npos;
    const bool prologue = line.rfind("  Source member. . .", 0) == 0;
    if (!source && !prologue) continue;
    ++body;
    EXPECT_EQ(line.size(), 133u) << "[" << line << "]";
  }
  EXPECT_EQ(body, 3);  // the source line, the prologue and its repetition after the H line
}

// /SPACE writes its number of blank lines after itself; a number larger
// than the lines left on the page begins the next page instead.
TEST(RpgverifyOutputs, SpaceDirectivesWriteBlankLinesOrBeginAPage) {
  const std::vector<std::string> program = {
      kProgram[0],
      kProgram[1],
      kProgram[3],
      "      /SPACE 3",
      kProgram[3],
      "      /SPACE 112",
      kProgram[5],
      kProgram.back()};
  testsupport::TempDir dir("rpgspace");
  write_lines(dir.path() / "P.rpgle", program);
  const program_run run = run_program({"-l", "P.rpgle"}, {dir.path()});
  ASSERT_EQ(run.status, 0) << run.err;
  std::istringstream listing(testsupport::readFile(dir.path() / "P.LST"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(listing, line);) lines.push_back(line);
  const auto at = [&](const char* text) {
    const auto it = std::find_if(lines.begin(), lines.end(),
                                 [&](const std::string& l) { return l.find(text) != std::string::npos; });
    return static_cast<std::size_t>(it - lines.begin());
  };
  const std::size_t space3 = at("/SPACE 3"), space112 = at("/SPACE 112"), seton = at("SETON");
  ASSERT_LT(seton, lines.size());
  ASSERT_EQ(space112, space3 + 5);
  for (std::size_t i = space3 + 1; i < space3 + 4; ++i)
    EXPECT_EQ(lines[i].find_first_not_of(' '), std::string::npos) << "[" << lines[i] << "]";
  EXPECT_NE(lines[space3 + 4].find("Total = Total + Count"), std::string::npos);
  bool heading = false;
  for (std::size_t i = space112 + 1; i < seton; ++i)
    heading = heading || lines[i].rfind("RPG source verification", 0) == 0;
  EXPECT_TRUE(heading) << "no page begins between /SPACE 112 and the next statement";
}

// The checks made once the whole program is read (a name never defined, a
// file never opened) are listed under the additional diagnostics as they
// are found, not as markers under the last statement of the source: the
// first of them opens a page of later diagnostics under the message
// headings, and the page after them is back to no column headings.
TEST(RpgverifyOutputs, EndOfProgramMessagesStandUnderTheAdditionalDiagnostics) {
  const struct {
    const char* what;
    std::vector<std::string> program;
    const char* message;
    int status;
  } cases[] = {
      {"an undefined name", {cols({{6, "C"}, {26, "CLEAR"}, {50, "X"}}), cols({{6, "C"}, {26, "SETON"}, {71, "LR"}})},
       "*RNF7030 30      1 000001  The name or indicator X is not defined.", 1},
      {"a user-opened file never opened",
       {cols({{6, "F"}, {7, "QPRINT"}, {17, "O"}, {22, "F"}, {25, "132"}, {36, "PRINTER"}, {44, "USROPN"}}),
        cols({{6, "C"}, {26, "SETON"}, {71, "LR"}})},
       "*RNF7062 10      1 000001  The file QPRINT has USROPN but is never opened.", 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir("rpgdiag");
    write_lines(dir.path() / "P.rpgle", c.program);
    const program_run run = run_program({"-l", "P.rpgle"}, {dir.path()});
    EXPECT_EQ(run.status, c.status) << run.err;
    const std::string listing = testsupport::readFile(dir.path() / "P.LST");
    const std::size_t source = listing.find("S o u r c e   L i s t i n g");
    const std::size_t heading = listing.find("A d d i t i o n a l   D i a g n o s t i c   M e s s a g e s");
    const std::size_t summary = listing.find("M e s s a g e   S u m m a r y");
    ASSERT_NE(heading, std::string::npos) << listing;
    ASSERT_NE(summary, std::string::npos) << listing;
    const std::size_t message = listing.find(c.message, source);
    EXPECT_GT(message, heading) << listing;
    EXPECT_LT(message, summary) << listing;
    // The page that holds the message: its heading line, the message column
    // headings, the later-diagnostics title, then the message.
    std::vector<std::string> page;
    {
      std::istringstream in(listing.substr(0, message));
      for (std::string line; std::getline(in, line);) {
        if (line.rfind("RPG source verification", 0) == 0) page.clear();
        if (line.find_first_not_of(' ') != std::string::npos) page.push_back(line);
      }
    }
    ASSERT_EQ(page.size(), 3u) << listing;
    EXPECT_EQ(page[1].rfind(" Msg id  Sv Number Seq     Message text", 0), 0u) << listing;
    EXPECT_EQ(page[2].substr(0, page[2].find_last_not_of(' ') + 1), " L a t e r   D i a g n o s t i c s") << listing;
    EXPECT_EQ(listing.find("Msg id  Sv Number Seq", message), std::string::npos) << listing;
  }
}

// An edit code described on the host: a local run reaches no host, ends with
// the status of what was not delivered, and the listing's summary gives the
// message's text without an unfilled value.
TEST(RpgverifyOutputs, AnEditCodeOfTheHostOnALocalRun) {
  testsupport::TempDir dir("rpgeditc");
  write_lines(dir.path() / "P.rpgle",
              {cols({{6, "D"}, {7, "X"}, {24, "S"}, {38, "30"}, {40, "A"}}),
               cols({{6, "D"}, {7, "N"}, {24, "S"}, {39, "5"}, {40, "P"}, {42, "0"}}),
               cols({{6, "C"}, {26, "EVAL"}, {36, "X = %EDITC(N:'5')"}}), cols({{6, "C"}, {26, "SETON"}, {71, "LR"}})});
  const program_run run = run_program({"-l", "P.rpgle"}, {dir.path()});
  EXPECT_EQ(run.status, 8) << run.out << run.err;
  const std::string listing = testsupport::readFile(dir.path() / "P.LST");
  const std::size_t summary = listing.find("M e s s a g e   S u m m a r y");
  ASSERT_NE(summary, std::string::npos) << listing;
  EXPECT_NE(listing.find("RNF8005", summary), std::string::npos) << listing;
  EXPECT_EQ(listing.find("&1", summary), std::string::npos) << listing.substr(summary);
}

// With *EXPDDS the listing frames the description of a file under its file
// statement, and of each record format before the input lines of its fields:
// below the program's record line, or below the record line generated for a
// format the program does not name. Without *EXPDDS neither is written.
TEST(RpgverifyOutputs, ExternalDescriptionHeadingsStandBeforeTheDescribedLines) {
  const std::string file_box = "* RPG file name . . . . . . . : VFILE";
  const std::string record_box = "* RPG record name . . . . . . : VREC";
  const std::string format_line = "* Record format . . . . . . . : VREC";
  std::vector<std::string> named = kVaryingUpdate;
  named.insert(named.begin() + 2, "     IVREC");
  std::vector<std::string> plain = kVaryingUpdate;
  plain[0] = "     H CVTOPT(*VARCHAR)";
  const struct {
    const char* what;
    std::vector<std::string> program;
    const char* record_line;  // the line the record's heading follows; none: no headings
  } cases[] = {
      {"a format the program does not name", kVaryingUpdate, "      2=IVREC"},
      {"a format named by a record line", named, "      3 IVREC"},
      {"without *EXPDDS", plain, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir("rpgheading");
    write_lines(dir.path() / "VFILE.pf", kVaryingFile);
    write_lines(dir.path() / "P.rpgle", c.program);
    const program_run run = run_program({"-l", "P.rpgle"}, {dir.path()});
    EXPECT_NE(run.status, 1) << run.err;
    std::vector<std::string> lines;
    std::istringstream listing(testsupport::readFile(dir.path() / "P.LST"));
    for (std::string line; std::getline(listing, line);) lines.push_back(line);
    const auto index = [&lines](const std::string& text, std::size_t from = 0) {
      for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos) return i;
      return lines.size();
    };
    const std::size_t file_line = index("      2 FVFILE");
    ASSERT_LT(file_line, lines.size());
    if (c.record_line == nullptr) {
      EXPECT_EQ(index(file_box), lines.size());
      EXPECT_EQ(index(record_box), lines.size());
      continue;
    }
    // The file's box: a border, its four lines, a border.
    EXPECT_EQ(index(file_box), file_line + 2);
    EXPECT_EQ(index(format_line, file_line), file_line + 5);
    const std::size_t record_line = index(c.record_line);
    ASSERT_LT(record_line, lines.size());
    EXPECT_EQ(index(record_box), record_line + 2);
    EXPECT_EQ(lines[record_line + 3].find("* External file . . . . . . . : VFILE"), 9u) << lines[record_line + 3];
    EXPECT_EQ(lines[record_line + 4].find("* Library . . . . . . . . . . : *LIBL"), 9u) << lines[record_line + 4];
    EXPECT_EQ(index(format_line, record_line), record_line + 5);
    EXPECT_NE(lines[record_line + 6].find("VARYING RECORD"), std::string::npos) << lines[record_line + 6];
    // The generated field lines follow the box.
    EXPECT_EQ(index("A    1    5  VKEY"), record_line + 8);
  }
}

// A name that ends in "..." goes on at the first character of the next line
// that holds one, in fixed-form extended factor 2, free form and keyword
// areas: the name is the joined text, and a name over lines stands on the
// line where it ends. Comment and blank lines between are passed; dots that
// anything but blanks (or a free-form comment) follows continue nothing.
TEST(RpgverifyInputs, ANameEndingInThreeDotsGoesOnOnTheNextLine) {
  const std::vector<std::string> definitions = {
      "     D VeryLongNamePartTwo...",
      "     D                 S              5P 0",
      "     D Spare           S              5P 0",
      "     D Info            DS                  QUALIFIED",
      "     D  LongSubfieldNa...",
      "     D  me                            5P 0",
  };
  const std::string fixed_end = cols({{6, "C"}, {26, "SETON"}, {71, "LR"}});
  const std::vector<std::string> free_end = {"        *INLR = *ON;", "      /END-FREE"};
  struct continued_case {
    const char* what;
    std::vector<std::string> body;  // after the definitions (line 7 on)
    bool free_form;
    std::vector<std::string> messages;  // "ID@line:first-last column", the end notes left out
    const char* says = "";              // a text of the messages
  };
  const continued_case cases[] = {
      {"fixed-form EVAL",
       {cols({{6, "C"}, {26, "EVAL"}, {36, "VERYLONGNAMEPART..."}}), cols({{6, "C"}, {36, "TWO = 2"}})},
       false, {}},
      {"fixed form over a comment and a blank line, a qualified name continued",
       {cols({{6, "C"}, {26, "IF"}, {36, "VERYLONGNAME..."}}), cols({{6, "C"}, {7, "* a comment between"}}),
        cols({{6, "C"}}), cols({{6, "C"}, {36, "PARTTWO > Info.LongSub..."}}), cols({{6, "C"}, {36, "fieldName"}}),
        cols({{6, "C"}, {26, "ENDIF"}})},
       false, {}},
      {"a keyword parameter",
       {cols({{6, "D"}, {7, "Twin"}, {24, "S"}, {44, "LIKE(VERYLONGNAME..."}}), cols({{6, "D"}, {44, "PARTTWO)"}}),
        cols({{6, "C"}, {26, "EVAL"}, {36, "Twin = VeryLongNamePartTwo"}})},
       false, {}},
      {"free form", {"      /FREE", "        VERYLONGNAMEPART...", "        TWO = 2;"}, true, {}},
      {"free form, a comment after the dots, a comment line and a blank line",
       {"      /FREE", "        Spare = Info.LongSubfield... // the subfield", "        // a comment line", "",
        "              Name + VERYLONGNAMEPARTTWO;"},
       true, {}},
      {"the joined name is the one reported, on its last line",
       {"      /FREE", "        Spare = NoSuchName...", "           PartTwo;"}, true, {"RNF7503@9:12-18", "RNF7030@9:12-18"},
       "NOSUCHNAMEPARTTWO is not defined"},
      {"the statement ends after the dots",
       {"      /FREE", "        Spare = NoSuchName...", "        ;"}, true, {"RNF7503@8:17-29", "RNF7030@8:17-29"}},
      {"the statement ends after the dots in fixed form",
       {cols({{6, "C"}, {26, "EVAL"}, {36, "Spare = NoSuchName..."}})}, false, {"RNF7503@7:44-56", "RNF7030@7:44-56"}},
      {"dots followed by more text",
       {"      /FREE", "        Spare = VeryLongNamePartTwo... + 1;"}, true,
       {"RNF0623@8:36-36", "RNF0623@8:37-37", "RNF0623@8:38-38"}},
      {"a qualified name", {"      /FREE", "        Spare = Info.LongSubfieldName;"}, true, {}},
  };
  testsupport::FreshAccount account("rpgcontinued");
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> source = definitions;
    source.insert(source.end(), c.body.begin(), c.body.end());
    if (c.free_form) source.insert(source.end(), free_end.begin(), free_end.end());
    else source.push_back(fixed_end);
    const std::string name = "C" + std::to_string(++number);
    write_lines(account.work() / (name + ".rpgle"), source);
    const testsupport::ScriptRun run =
        testsupport::runScript(account.start(RPGVERIFY_PROGRAM, {"-l", name + ".rpgle"}), "");
    // Without errors only the notes of names never used may stand.
    if (c.messages.empty())
      EXPECT_TRUE(run.status == rpgcheck::kRunClean || run.status == rpgcheck::kRunWarnings) << run.status << run.err;
    else
      EXPECT_EQ(run.status, rpgcheck::kRunErrors) << run.err;
    std::vector<std::string> got;
    std::string texts;
    for (const auto& m :
         rpgtest::without_end_notes(rpgtest::parse_events(testsupport::readFile(account.work() / (name + ".EVT"))))) {
      got.push_back(m.id + "@" + std::to_string(m.line) + ":" + std::to_string(m.start_column) + "-" +
                    std::to_string(m.end_column));
      texts += m.text + "\n";
    }
    EXPECT_EQ(got, c.messages) << texts;
    EXPECT_NE(texts.find(c.says), std::string::npos) << texts;
    // Every source line is listed once, the continued ones included.
    const std::string listing = testsupport::readFile(account.work() / (name + ".LST"));
    for (std::size_t line = 1; line <= source.size(); ++line) {
      const std::regex listed("\n +" + std::to_string(line) + " [^\n]*\n");
      EXPECT_EQ(std::distance(std::sregex_iterator(listing.begin(), listing.end(), listed), std::sregex_iterator()), 1)
          << "line " << line << "\n" << listing;
    }
  }
}

// Verifies the program (and the files beside it) in a fresh account with
// the arguments before the source name; gives "ID@line:column" of each
// message without the end-of-run notes, and their texts.
struct account_run {
  std::vector<std::string> messages;
  std::string texts;
  std::string listing;
};
account_run verify_in_account(const std::vector<std::string>& program,
                              const std::vector<std::pair<std::string, std::vector<std::string>>>& files,
                              std::vector<std::string> arguments) {
  testsupport::FreshAccount account("rpgaccount");
  write_lines(account.work() / "P.rpgle", program);
  for (const auto& f : files) write_lines(account.work() / f.first, f.second);
  arguments.insert(arguments.end(), {"-l", "-e", "P.EVT", "P.rpgle"});
  const testsupport::ScriptRun run = testsupport::runScript(account.start(RPGVERIFY_PROGRAM, arguments), "");
  account_run got;
  EXPECT_NE(run.status, rpgcheck::kRunInternal) << run.err;
  for (const auto& m : rpgtest::without_end_notes(rpgtest::parse_events(testsupport::readFile(account.work() / "P.EVT")))) {
    got.messages.push_back(m.id + "@" + std::to_string(m.line) + ":" + std::to_string(m.start_column));
    got.texts += m.text + "\n";
  }
  got.listing = testsupport::readFile(account.work() / "P.LST");
  return got;
}

// The field lines of output records are checked once the whole program is
// read: an index within its array, the shift characters of graphic values,
// the position of a floating currency symbol, what an empty or a float
// constant writes, and a described field against its description (said
// once, at its record).
// Text after an indexed operand in its fixed field draws RNF0289 from the
// text to the end of the field; blanks there, or a field that ends with the
// operand, draw nothing.
TEST(RpgverifyInputs, TextLeftAfterAnIndexedOperandIsReported) {
  struct rest_case {
    const char* what;
    std::string result;  // columns 50-63
    std::vector<std::string> messages;
  };
  const rest_case cases[] = {
      {"a word after the index", "ARR(1) X", {"RNF0289@2:57-63"}},
      {"blanks after the index", "ARR(1)", {}},
      {"the index fills the field", "ARR(1)      XY", {"RNF0289@2:62-63"}},
  };
  testsupport::FreshAccount account("rpgrest");
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> source = {
        cols({{6, "D"}, {7, "ARR"}, {24, "S"}, {39, "5"}, {40, "P"}, {42, "0"}, {44, "DIM(3)"}}),
        cols({{6, "C"}, {26, "Z-ADD"}, {36, "1"}, {50, c.result}}),
        cols({{6, "C"}, {26, "SETON"}, {71, "LR"}})};
    const std::string name = "R" + std::to_string(++number);
    write_lines(account.work() / (name + ".rpgle"), source);
    const testsupport::ScriptRun run =
        testsupport::runScript(account.start(RPGVERIFY_PROGRAM, {"-l", name + ".rpgle"}), "");
    std::vector<std::string> got;
    for (const auto& m :
         rpgtest::without_end_notes(rpgtest::parse_events(testsupport::readFile(account.work() / (name + ".EVT")))))
      got.push_back(m.id + "@" + std::to_string(m.line) + ":" + std::to_string(m.start_column) + "-" +
                    std::to_string(m.end_column));
    EXPECT_EQ(got, c.messages) << run.err;
  }
}

TEST(RpgverifyOutputs, OutputFieldLinesAreCheckedOnceTheProgramIsRead) {
  const std::string printer =
      cols({{6, "F"}, {7, "QPRINT"}, {17, "O"}, {22, "F"}, {25, "132"}, {36, "PRINTER"}, {44, "OFLIND(*INOF)"}});
  const std::string disk = cols({{6, "F"}, {7, "OUTF"}, {17, "O"}, {22, "F"}, {26, "30"}, {36, "DISK"}});
  const std::vector<std::string> fields = {
      rpgtest::standalone("Arr", "5", "S", "0", "DIM(3)"), rpgtest::standalone("Grf", "4", "G"),
      rpgtest::standalone("Amt", "7", "P", "2"), rpgtest::standalone("Rate", "8", "F")};
  auto fld = [](const std::string& name, const std::string& end, const std::string& edit = "",
                const std::string& format = "", const std::string& constant = "") {
    return cols({{6, "O"}, {30, name}, {44, edit}, {52 - static_cast<int>(end.size()), end}, {52, format},
                 {53, constant}});
  };
  // Field lines start at line 9.
  const struct {
    const char* what;
    bool on_disk;
    std::vector<std::string> lines;
    std::vector<std::string> messages;
    const char* says;
  } cases[] = {
      {"an index beyond the array", false, {fld("Arr(5)", "40"), fld("Arr(3)", "50")}, {"RNF0530@9:30"}, "index 5"},
      {"a graphic field between its shift characters", false, {fld("Grf", "9"), fld("Grf", "20")}, {"RNF8003@9:1"},
       "output length 10 does not fit before end position 9"},
      {"a varying graphic field has no shift characters", false, {fld("Grf", "10", "", "", "*VAR")}, {}, ""},
      {"a graphic literal with its shift characters", false, {fld("", "5", "", "", "G'\x0E" "AABB\x0F'")},
       {"RNF8003@9:1"}, "output length 6 does not fit before end position 5"},
      {"a floating currency symbol takes a position", false,
       {fld("Amt", "9", "1", "", "'$'"), fld("Amt", "19", "1", "", "'*'")}, {"RNF8003@9:1"},
       "output length 10 does not fit before end position 9"},
      {"an empty literal places nothing", true, {fld("", "28", "", "", "''"), fld("Amt", "+0")}, {}, ""},
      {"a literal places what follows", true, {fld("", "28", "", "", "'X'"), fld("Amt", "+0")}, {"RNF8002@10:1"},
       "35"},
      {"a float field takes no constant", false, {fld("Rate", "30", "", "", "'$'")}, {"RNF7616@9:53"}, "float"},
      {"a numeric field is not varying", false, {fld("Amt", "20", "", "", "*VAR")}, {"RNF7619@9:53"}, "varying"},
      {"*PLACE with a blank end position is relative", false, {fld("Amt", "10"), fld("*PLACE", "")},
       {"RNF6120@10:47"}, ""},
      {"a constant element of *IN is used", false, {fld("*IN(50)", "20")}, {"RNF7030@9:34"}, "*IN50"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> program = {c.on_disk ? disk : printer};
    program.insert(program.end(), fields.begin(), fields.end());
    program.push_back(cols({{6, "C"}, {26, "EXCEPT"}}));
    program.push_back(cols({{6, "C"}, {26, "SETON"}, {71, "LR"}}));
    program.push_back(c.on_disk ? cols({{6, "O"}, {7, "OUTF"}, {17, "E"}})
                                : cols({{6, "O"}, {7, "QPRINT"}, {17, "E"}, {40, "     1"}}));
    program.insert(program.end(), c.lines.begin(), c.lines.end());
    const account_run run = verify_in_account(program, {}, {});
    EXPECT_EQ(run.messages, c.messages) << run.texts;
    EXPECT_NE(run.texts.find(c.says), std::string::npos) << run.texts;
  }

  const std::vector<std::string> described = {
      "     FVFILE     O    E             DISK",
      "     D VKEY            S              7A",
      "     D VAMT            S              7P 3",
      "     C                   EXCEPT    OUT",
      "     C                   EVAL      *INLR = *ON",
      "     OVREC      E            OUT",
      "     O                       VKEY",
      "     O                       VAMT",
  };
  const std::vector<std::string> description = {
      "     A          R VREC", "     A            VKEY           5A", "     A            VAMT           7P 2"};
  const account_run run = verify_in_account(described, {{"VFILE.pf", description}}, {});
  EXPECT_EQ(run.messages, (std::vector<std::string>{"RNF6033@6:62", "RNF6045@6:65"})) << run.texts;
}

// Under an indentation mark the calculations inside a structure stand
// indented by its level (a structure's own begin, switch and end lines at
// the level around it); without one the level stands beside the line.
TEST(RpgverifyOutputs, CalculationsInsideStructuresAreIndentedByTheirLevel) {
  const std::vector<std::string> program = {
      rpgtest::standalone("Count", "5", "P", "0"),
      rpgtest::standalone("Total", "9", "P", "2"),
      cols({{6, "C"}, {26, "DO"}, {36, "10"}, {50, "Count"}}),
      cols({{6, "C"}, {26, "IF"}, {36, "Count > 5"}}),
      cols({{6, "C"}, {26, "EVAL"}, {36, "Total = Total + Count"}}),
      cols({{6, "C"}, {26, "ELSE"}}),
      cols({{6, "C"}, {26, "EVAL"}, {36, "Total = 0"}}),
      cols({{6, "C"}, {26, "ENDIF"}}),
      cols({{6, "C"}, {26, "EVAL"}, {36, "Count = Count"}}),
      cols({{6, "C"}, {26, "ENDDO"}}),
      cols({{6, "C"}, {26, "EVAL"}, {36, "*INLR = *ON"}}),
  };
  const auto line_of = [](const std::string& listing, int statement) {
    const std::regex line("\n +" + std::to_string(statement) + " ([^\n]*)\n");
    std::smatch m;
    return std::regex_search(listing, m, line) ? m[1].str() : std::string();
  };
  const account_run marked = verify_in_account(program, {}, {"-o", "OUTPUT(*YES) INDENT('|')"});
  EXPECT_EQ(marked.messages, std::vector<std::string>{}) << marked.texts;
  const struct {
    int statement;
    const char* indented;  // what follows the first twenty source columns
  } rows[] = {{3, "DO "}, {4, "|IF "}, {5, "||EVAL "}, {6, "|ELSE "}, {7, "||EVAL "},
              {8, "|ENDIF "}, {9, "|EVAL "}, {10, "ENDDO "}, {11, "EVAL "}};
  for (const auto& r : rows) {
    const std::string line = line_of(marked.listing, r.statement);
    EXPECT_EQ(line.find(std::string("C                   ") + r.indented), 0u) << r.statement << ": " << line;
  }
  const account_run plain = verify_in_account(program, {}, {});
  const struct {
    int statement;
    const char* level;
  } levels[] = {{3, "B01"}, {4, "B02"}, {5, " 02"}, {6, "X02"}, {8, "E02"}, {9, " 01"}, {10, "E01"}, {11, "   "}};
  for (const auto& l : levels) {
    const std::string line = line_of(plain.listing, l.statement);
    // Columns 104-106 of the listing; the line above starts at column 8.
    ASSERT_GT(line.size(), 98u) << line;
    EXPECT_EQ(line.substr(96, 3), l.level) << l.statement << ": " << line;
  }
}

// One stand-alone field a case, with its initial value among its keywords.
struct initial_value_case {
  const char* length;
  const char* type;
  std::string keywords;
  const char* message;  // "" when the value is taken
};
struct initial_value_run {
  std::vector<std::string> got, expected;  // "ID@line:column", the unreferenced-name notes left out
  account_run run;
};
// Verifies the lines given, then a field for each case; each message is
// expected at its case's value.
initial_value_run verify_initial_values(std::vector<std::string> program,
                                        const std::vector<initial_value_case>& cases) {
  initial_value_run out;
  for (const auto& c : cases) {
    const int line = static_cast<int>(program.size()) + 1;
    program.push_back(cols({{6, "D"}, {7, "V" + std::to_string(line)}, {24, "S"},
                            {40 - static_cast<int>(std::strlen(c.length)), c.length}, {40, c.type}, {44, c.keywords}}));
    const std::size_t value_at = 44 + c.keywords.find("INZ(") + 4;
    if (*c.message)
      out.expected.push_back(std::string(c.message) + "@" + std::to_string(line) + ":" + std::to_string(value_at));
  }
  program.push_back(cols({{6, "C"}, {26, "SETON"}, {71, "LR"}}));
  out.run = verify_in_account(program, {}, {});
  for (const auto& m : out.run.messages)
    if (m.rfind("RNF7031", 0) != 0) out.got.push_back(m);
  return out;
}

// An initial value must fit the field it starts: a floating-point literal
// beyond the range of a 4-byte float is too long for one (an 8-byte float
// holds it), and a date beyond a two-digit year's window is no date of a
// field with such a format.
TEST(RpgverifyInputs, InitialValuesMustFitTheirFields) {
  const initial_value_run r = verify_initial_values({}, {
      {"4", "F", "INZ(1.0E300)", "RNF3431"},
      {"4", "F", "INZ(3.5E+38)", "RNF3431"},
      {"4", "F", "INZ(-3.5E+38)", "RNF3431"},
      {"4", "F", "INZ(3.4E+38)", ""},
      {"4", "F", "INZ(1.5E3)", ""},
      {"4", "F", "INZ(123456789)", ""},
      {"8", "F", "INZ(1.0E300)", ""},
      {"", "D", "DATFMT(*MDY) INZ(D'2050-01-01')", "RNF3492"},
      {"", "D", "DATFMT(*MDY) INZ(D'2039-12-31')", ""},
      {"", "D", "DATFMT(*ISO) INZ(D'2050-01-01')", ""},
  });
  EXPECT_EQ(r.got, r.expected) << r.run.texts;
}

// An initial value that is a built-in call must be known before the program
// runs: a call of literals takes its value (and is checked as that value), a
// size of a field stands, and a call whose result varies is refused.
TEST(RpgverifyInputs, InitialValueCallsMustBeConstant) {
  const initial_value_run r = verify_initial_values(
      {cols({{6, "D"}, {7, "Amount"}, {24, "S"}, {39, "5"}, {40, "P 0"}})}, {
          {"10", "I 0", "INZ(%ABS(Amount))", "RNF0314"},
          {"10", "I 0", "INZ(%ABS(%ABS(Amount)))", "RNF0314"},
          {"10", "I 0", "INZ(%PARMS)", "RNF0314"},
          {"1", "N", "INZ(%EOF)", "RNF0314"},
          {"10", "I 0", "INZ(%ABS(-5))", ""},
          {"3", "I 0", "INZ(%ABS(-500))", "RNF3431"},
          {"3", "I 0", "INZ(%ABS(-500) - 400)", ""},  // 100 fits: the call alone is no value
          {"10", "I 0", "INZ(%SIZE(Amount))", ""},
          {"10", "I 0", "INZ(%LEN(Amount))", ""},
          {"", "*", "INZ(%ADDR(Amount))", ""},
      });
  EXPECT_EQ(r.got, r.expected) << r.run.texts;
  // The message file holds the refusal's text.
  EXPECT_NE(r.run.listing.find("*RNF0314 30 1      000002  A constant is needed for %ABS;"), std::string::npos)
      << r.run.listing;
}

// A named constant that is a call of literals has the call's value while
// the program is verified: an array of that many elements takes an index up
// to it and refuses the next one, and a value of 0 is no dimension. The
// calls nest, a shift character counts as a character of a mixed literal,
// and hexadecimal values meet character ones byte by byte.
TEST(RpgverifyInputs, ConstantsTakeTheValuesOfCallsOfLiterals) {
  const std::string mixed = "'a\x0E" "BB\x0F" "b'";  // a, shift-out, one double-byte character, shift-in, b
  const struct {
    std::string call;
    int value;
  } cases[] = {
      {"%LEN(%TRIM('  ab  '))", 2},
      {"%LEN(%TRIM('   '))", 0},
      {"%SCAN(%TRIML(' c'):%TRIMR('abc  '))", 3},
      {"%SCAN('b':" + mixed + ")", 6},
      {"%LEN(%SUBST(" + mixed + ":2:4))", 4},
      {"%SCAN('b':%SUBST(" + mixed + ":6:1))", 1},
      // The apostrophe is the second byte of a double-byte character; cut
      // from its shift-out it is single-byte text.
      {"%SCAN('''':%SUBST('a\x0E" "B'\x0F" "b':3:2))", 2},
      {"%SCAN('c':X'616263')", 3},
      {"%SCAN(X'63':'abc')", 3},
      {"%LEN(%REPLACE('xy':X'616263':2:1))", 4},
      {"%SCAN('y':%REPLACE('y':X'6162':2))", 2},
  };
  std::vector<std::string> program, calcs, expected;
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    const std::string n = std::to_string(number++);
    program.push_back(cols({{6, "D"}, {7, "C" + n}, {24, "C"}, {44, c.call}}));
    ASSERT_LE(program.back().size(), 80u);
    program.push_back(cols({{6, "D"}, {7, "A" + n}, {24, "S"}, {39, "1"}, {40, "A"}, {44, "DIM(C" + n + ")"}}));
    if (c.value == 0) expected.push_back("RNF3452@" + std::to_string(program.size()));
    const int last = std::max(c.value, 1);
    for (int index : {last, last + 1})
      calcs.push_back(cols({{6, "C"}, {26, "EVAL"}, {36, "A" + n + "(" + std::to_string(index) + ") = 'x'"}}));
  }
  for (std::size_t i = 0; i < calcs.size(); ++i) {
    program.push_back(calcs[i]);
    if (i % 2 == 1) expected.push_back("RNF0530@" + std::to_string(program.size()));
  }
  program.push_back(cols({{6, "C"}, {26, "SETON"}, {71, "LR"}}));
  const account_run run = verify_in_account(program, {}, {});
  std::vector<std::string> got;
  for (const auto& m : run.messages)
    if (m.rfind("RNF7031", 0) != 0) got.push_back(m.substr(0, m.find(':')));
  EXPECT_EQ(got, expected) << run.texts;
}

// An externally described subfield's initial value is checked against the
// type the description gives it, and a value that fits starts the field;
// *EXTDFT there takes the description's default without a message.
TEST(RpgverifyInputs, AnExternallyDescribedSubfieldsInitialValueIsChecked) {
  const std::vector<std::string> description = {"     A          R VREC", "     A            VKEY           5A",
                                                "     A            VAMT           7P 2",
                                                "     A            VQTY           3P 0"};
  const auto sub = [](const std::string& name, const std::string& keywords) {
    return cols({{6, "D"}, {8, name}, {22, "E"}, {44, keywords}});
  };
  const std::vector<std::string> program = {
      cols({{6, "D"}, {7, "REC"}, {22, "E"}, {24, "DS"}, {44, "EXTNAME(VFILE)"}}),
      sub("VKEY", "INZ('ABCDEFG')"),
      sub("VAMT", "INZ(1234567)"),
      sub("VQTY", "INZ(*EXTDFT)"),
      cols({{6, "D"}, {7, "REC2"}, {22, "E"}, {24, "DS"}, {44, "EXTNAME(VFILE) PREFIX(B_)"}}),
      sub("BKEY", "EXTFLD(VKEY) INZ('AB')"),
      sub("BAMT", "EXTFLD(VAMT) INZ(12345.67)"),
      cols({{6, "C"}, {26, "SETON"}, {71, "LR"}}),
  };
  const account_run run = verify_in_account(program, {{"VFILE.pf", description}}, {});
  std::vector<std::string> got;
  for (const auto& m : run.messages)
    if (m.rfind("RNF7031", 0) != 0) got.push_back(m);
  EXPECT_EQ(got, (std::vector<std::string>{"RNF3431@2:48", "RNF3431@3:48"})) << run.texts;
  // The value that fits stands on the field's generated lines.
  EXPECT_TRUE(std::regex_search(run.listing, std::regex(R"(D BKEY +5A +EXTFLD \(VKEY\)[^\n]*\n +[0-9]+=D +INZ \('AB'\))"))) << run.listing;
}

// The subfields an external description gives a structure are numbered
// lines of the listing, and a message about a subfield stands under its own
// line (the events file places it on the structure's line); a message about
// a subfield line of the program stays under that line, and the statement
// that follows the structure is numbered after the generated lines.
TEST(RpgverifyInputs, GeneratedSubfieldLinesCarryTheirOwnMessages) {
  const std::vector<std::string> description = {
      "     A          R VREC", "     A            VKEY           5A", "     A            VNAME         20A",
      "     A            VAMT           7P 2", "     A            VQTY           3P 0"};
  const std::vector<std::string> program = {
      cols({{6, "D"}, {7, "REC"}, {22, "E"}, {24, "DS"}, {38, "10"}, {44, "EXTNAME(VFILE)"}}),
      cols({{6, "D"}, {8, "VKEY"}, {22, "E"}, {44, "INZ('ABCDEFG')"}}),
      cols({{6, "C"}, {26, "SETON"}, {71, "LR"}}),
  };
  const account_run run = verify_in_account(program, {{"VFILE.pf", description}}, {});
  std::vector<std::string> beyond;
  for (const auto& m : run.messages)
    if (m.rfind("RNF7301", 0) == 0 || m.rfind("RNF3431", 0) == 0) beyond.push_back(m);
  EXPECT_EQ(beyond, (std::vector<std::string>{"RNF3431@2:48", "RNF7301@1:8", "RNF7301@1:8", "RNF7301@1:8"}))
      << run.texts;
  // Each listed line with the message lines under it.
  std::vector<std::string> lines;
  std::istringstream listing(run.listing);
  for (std::string line; std::getline(listing, line);) lines.push_back(line);
  const auto line_of = [&lines](const std::string& text) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].find(text) != std::string::npos) return i;
    return lines.size();
  };
  const struct {
    const char* line;     // the listed line, from its statement number
    const char* message;  // the message the next message line gives, or none
  } cases[] = {
      {"      2 D VKEY          E", "Initial value 'ABCDEFG' is too long for VKEY."},
      {"      3=D VKEY                           5A", nullptr},
      {"      4=D VNAME                         20A", "Subfield VNAME from 6 to 25 ends beyond length 10 of REC."},
      {"      5=D VAMT                           7P 2", "Subfield VAMT from 26 to 29 ends beyond length 10 of REC."},
      {"      6=D VQTY                           3P 0", "Subfield VQTY from 30 to 31 ends beyond length 10 of REC."},
      {"      7 C                   SETON", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::size_t at = line_of(c.line);
    ASSERT_LT(at + 1, lines.size()) << run.listing;
    if (c.message == nullptr) {
      EXPECT_EQ(lines[at + 1].find("*RNF"), std::string::npos) << lines[at + 1];
      continue;
    }
    // The marker line, then the message.
    EXPECT_EQ(lines[at + 1].find(" ======>"), 0u) << run.listing;
    ASSERT_LT(at + 2, lines.size());
    EXPECT_NE(lines[at + 2].find(c.message), std::string::npos) << run.listing;
  }

  // Subfields over more than one line, one of them named by a line of the
  // program: the lines are numbered in the order they are listed, and the
  // named subfield's message waits for its own generated line.
  const account_run named = verify_in_account(
      {cols({{6, "D"}, {7, "REC2"}, {22, "E"}, {24, "DS"}, {38, "10"}, {44, "EXTNAME(VFILE) PREFIX(B_)"}}),
       cols({{6, "D"}, {8, "BAMT"}, {22, "E"}, {44, "EXTFLD(VAMT) INZ(12.5)"}}),
       cols({{6, "C"}, {26, "SETON"}, {71, "LR"}})},
      {{"VFILE.pf", description}}, {});
  std::vector<std::string> numbered;
  std::istringstream second(named.listing);
  for (std::string line; std::getline(second, line);) {
    if (line.size() > 8 && (line[7] == '=' || line[7] == ' ') && line.find_first_not_of(' ') < 7 &&
        std::isdigit(static_cast<unsigned char>(line[6])))
      numbered.push_back(line.substr(0, 46));
    else if (line.find("*RNF7301") != std::string::npos && line.find("Subfield") != std::string::npos)
      numbered.push_back(line.substr(line.find("Subfield"), 14));
  }
  EXPECT_EQ(numbered, (std::vector<std::string>{
                          "      1 DREC2           E DS            10    ",
                          "      2 D BAMT          E                     ",
                          "      3=D B_VKEY                         5A   ",
                          "      4=D B_VNAME                       20A   ",
                          "Subfield B_VNA",
                          "      5=D BAMT                           7P 2 ",
                          "Subfield BAMT ",
                          "      6=D                                     ",
                          "      7=D B_VQTY                         3P 0 ",
                          "Subfield B_VQT",
                          "      8 C                   SETON             ",
                      }))
      << named.listing;
}

// The listing's lines that are not blank, from the first that begins with
// first to the end, each cut to width and without its trailing blanks.
std::vector<std::string> listed_from(const std::string& text, const std::string& first, std::size_t width) {
  std::vector<std::string> lines;
  std::istringstream listing(text);
  for (std::string line; std::getline(listing, line);) {
    line = line.substr(0, width);
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty() && (!lines.empty() || line.rfind(first, 0) == 0)) lines.push_back(line);
  }
  return lines;
}

// Each file statement is listed with its own messages under it, marked, and
// before the next statement: a file named twice, a special word as a file
// name.
TEST(RpgverifyOutputs, FileStatementMessagesStandUnderTheirStatements) {
  testsupport::TempDir dir("rpgfilelist");
  const auto file = [](const std::string& name) { return rpgtest::program_file(name, "IF", "80", "DISK"); };
  write_lines(dir.path() / "P.rpgle", {file("FILEA"), file("FILEA"), file("UDATE"), file("FILEB"),
                                       cols({{6, "D"}, {7, "X"}, {24, "S"}, {39, "1"}}), kProgram.back()});
  const program_run run = run_program({"-l", "P.rpgle"}, {dir.path()});
  EXPECT_EQ(run.status, rpgcheck::kRunErrors) << run.err;
  const std::string text = testsupport::readFile(dir.path() / "P.LST");
  const std::vector<std::string> lines = listed_from(text, "      1 F", 36);
  ASSERT_GE(lines.size(), 9u) << text;
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 9), (std::vector<std::string>{
                                                      "      1 FFILEA     IF   F   80",
                                                      "      2 FFILEA     IF   F   80",
                                                      " ======> 11111",
                                                      " *RNF2026 30 1      000002  The file",
                                                      "      3 FUDATE     IF   F   80",
                                                      " ======> 11111",
                                                      " *RNF2299 30 1      000003  The spec",
                                                      "      4 FFILEB     IF   F   80",
                                                      "      5 DX                S",
                                                  }))
      << text;
}

// A free-form statement is listed after it is read whole; its messages
// still carry markers under the columns they are about.
TEST(RpgverifyOutputs, FreeFormMessagesAreMarkedUnderTheirLine) {
  testsupport::TempDir dir("rpgfreemark");
  write_lines(dir.path() / "P.rpgle", {cols({{6, "D"}, {7, "N1"}, {24, "S"}, {39, "5"}, {42, "0"}}), "      /FREE",
                                       "        N1 = 'X';", "        N1 = N1 +", "             'Y';", "      /END-FREE",
                                       kProgram.back()});
  const program_run run = run_program({"-l", "P.rpgle"}, {dir.path()});
  EXPECT_EQ(run.status, rpgcheck::kRunErrors) << run.err;
  const std::string text = testsupport::readFile(dir.path() / "P.LST");
  // Source column n stands at listing column n + 2.
  const std::vector<std::string> lines = listed_from(text, "      3 ", 30);
  ASSERT_GE(lines.size(), 9u) << text;
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 9), (std::vector<std::string>{
                                                                           "      3    N1 = 'X';",
                                                                           " ======>        111",
                                                                           " *RNF7416 30 1      000003  Th",
                                                                           "                            th",
                                                                           "      4    N1 = N1 +",
                                                                           "      5         'Y';",
                                                                           " ======>        111",
                                                                           " *RNF7421 30 1      000005  Th",
                                                                           "      6  /END-FREE",
                                                                       }))
      << text;
}

// The date words may not be assigned in an expression, fixed or free form,
// as a result field may not name them; a field of the program may be.
TEST(RpgverifyInputs, DateWordsAreNotAssignedInExpressions) {
  testsupport::TempDir dir("rpgdatewords");
  write_lines(dir.path() / "P.rpgle",
              {rpgtest::standalone("N1", "8", "S", "0"), cols({{6, "C"}, {26, "EVAL"}, {36, "UDATE = 1"}}),
               cols({{6, "C"}, {26, "EVAL"}, {36, "*DATE = 1"}}), cols({{6, "C"}, {26, "EVAL"}, {36, "N1 = UDAY"}}),
               cols({{6, "C"}, {26, "Z-ADD"}, {36, "1"}, {50, "UDATE"}}), "      /FREE", "        UDAY = 2;",
               "        N1 = *DATE;", "        *INLR = *ON;", "      /END-FREE"});
  const program_run run = run_program({"-l", "P.rpgle"}, {dir.path()});
  EXPECT_EQ(run.status, rpgcheck::kRunErrors) << run.err;
  std::vector<std::string> found;
  for (const auto& m : rpgtest::without_end_notes(rpgtest::parse_events(testsupport::readFile(dir.path() / "P.EVT"))))
    found.push_back(m.id + "@" + std::to_string(m.line) + ":" + std::to_string(m.start_column));
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"RNF5035@5:50", "RNF5346@2:36", "RNF5346@3:36", "RNF5346@7:9"}));
}

// A number that ends a fixed-form extended factor 2 spans its own digits,
// in the events file and on the marker line.
TEST(RpgverifyOutputs, ANumberAtTheEndOfAnExpressionSpansItsDigits) {
  testsupport::TempDir dir("rpgnumberspan");
  write_lines(dir.path() / "P.rpgle", {cols({{6, "D"}, {7, "C1"}, {24, "S"}, {39, "5"}}),
                                       cols({{6, "D"}, {7, "N1"}, {24, "S"}, {39, "5"}, {42, "0"}}),
                                       cols({{6, "C"}, {26, "EVAL"}, {36, "C1 = 25"}}),
                                       cols({{6, "C"}, {26, "EVAL"}, {36, "N1 = N1 / 0"}}), kProgram.back()});
  const program_run run = run_program({"-l", "P.rpgle"}, {dir.path()});
  EXPECT_EQ(run.status, rpgcheck::kRunErrors) << run.err;
  std::vector<std::string> spans;
  for (const auto& m : rpgtest::without_end_notes(rpgtest::parse_events(testsupport::readFile(dir.path() / "P.EVT"))))
    spans.push_back(m.id + "@" + std::to_string(m.line) + ":" + std::to_string(m.start_column) + "-" +
                    std::to_string(m.end_column));
  EXPECT_EQ(spans, (std::vector<std::string>{"RNF7416@3:41-42", "RNF7504@4:46-46"}));
  const std::string text = testsupport::readFile(dir.path() / "P.LST");
  EXPECT_NE(text.find("\n ======>                                   11 "), std::string::npos) << text;
  EXPECT_NE(text.find("\n ======>                                        1 "), std::string::npos) << text;
}

// A fixed-form calculation is read whole before it is checked: the comment
// or the /FREE after it is listed after its messages, and its messages carry
// their markers.
TEST(RpgverifyOutputs, ACalculationsMessagesComeBeforeTheLinesAfterIt) {
  testsupport::TempDir dir("rpglookahead");
  write_lines(dir.path() / "P.rpgle", {cols({{6, "D"}, {7, "N1"}, {24, "S"}, {39, "5"}, {42, "0"}}),
                                       cols({{6, "C"}, {26, "EVAL"}, {36, "N1 = 'ABC'"}}),
                                       cols({{6, "C"}, {7, "* a comment"}}),
                                       cols({{6, "C"}, {26, "EVAL"}, {36, "N1 = 'DEF'"}}), "      /FREE",
                                       "        *INLR = *ON;", "      /END-FREE"});
  const program_run run = run_program({"-l", "P.rpgle"}, {dir.path()});
  EXPECT_EQ(run.status, rpgcheck::kRunErrors) << run.err;
  const std::string text = testsupport::readFile(dir.path() / "P.LST");
  const std::vector<std::string> lines = listed_from(text, "      2 C", 30);
  ASSERT_GE(lines.size(), 11u) << text;
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 11), (std::vector<std::string>{
                                                       "      2 C                   EV",
                                                       " ======>",
                                                       " *RNF7416 30 1      000002  Th",
                                                       "                            th",
                                                       "      3 C* a comment",
                                                       "      4 C                   EV",
                                                       " ======>",
                                                       " *RNF7416 30 1      000004  Th",
                                                       "                            th",
                                                       "      5  /FREE",
                                                       "      6    *INLR = *ON;",
                                                   }))
      << text;
}

// A finding about the entry a file keyword names is written at the line of
// the keyword, also a continuation line of the file statement.
TEST(RpgverifyInputs, FileKeywordFindingsStandOnTheKeywordsLine) {
  testsupport::TempDir dir("rpgkeyword");
  write_lines(dir.path() / "P.rpgle",
              {rpgtest::program_file("TRANS", "IF", "80", "DISK", "INFDS(Plain)"),
               cols({{6, "F"}, {44, "INFSR(ERRSR)"}}),
               cols({{6, "D"}, {7, "Rec"}, {24, "DS"}}), cols({{6, "D"}, {8, "RecText"}, {38, "80"}}),
               cols({{6, "D"}, {7, "Plain"}, {24, "S"}, {38, "10"}}),
               rpgtest::calc("READ", "", "TRANS", "Rec", "", "", "    99"), kProgram.back()});
  const program_run run = run_program({"P.rpgle"}, {dir.path()});
  EXPECT_EQ(run.status, rpgcheck::kRunErrors) << run.err;
  EXPECT_EQ(messages_at_lines(dir.path() / "P.EVT"), (std::vector<std::string>{"RNF7002@1", "RNF7005@2"}));
}

// A compile-time array whose elements per record do not fit the data
// records is read one element a record; one whose element does not fit a
// record takes no compile-time data, so its section is reported.
TEST(RpgverifyInputs, ArraysThatDoNotFitTheirRecordsAreReadAsTheyCan) {
  const std::string end = cols({{6, "C"}, {26, "SETON"}, {71, "LR"}});
  const struct {
    const char* what;
    std::vector<std::string> program;
    std::vector<std::string> expected;
  } cases[] = {
      {"elements per record beyond the record",
       {cols({{6, "D"}, {7, "ARR"}, {24, "S"}, {39, "4"}, {44, "DIM(2) CTDATA PERRCD(30)"}}), end, "**CTDATA ARR",
        "AAAABBBB", "CCCC"},
       {"RNF7304@1"}},
      {"an element longer than the record",
       {cols({{6, "D"}, {7, "BIG"}, {24, "S"}, {37, "120"}, {40, "A"}, {44, "DIM(2) CTDATA"}}), end, "**CTDATA BIG",
        std::string(100, 'X'), std::string(100, 'Y')},
       {"RNF7305@1", "RNF8274@3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir("rpgarrays");
    write_lines(dir.path() / "P.rpgle", c.program);
    const program_run run = run_program({"P.rpgle"}, {dir.path()});
    EXPECT_EQ(run.status, rpgcheck::kRunErrors) << run.err;
    EXPECT_EQ(messages_at_lines(dir.path() / "P.EVT"), c.expected);
  }
}

// A figurative constant such as *BLANKS takes the CCSID of what it is
// compared with; only the *ALLU form carries the UCS-2 default of its own.
TEST(RpgverifyInputs, OnlyAnAllFormCarriesACcsidOfItsOwn) {
  testsupport::TempDir dir("rpgfigccsid");
  write_lines(dir.path() / "P.rpgle",
              {cols({{6, "D"}, {7, "Arr"}, {24, "S"}, {39, "5"}, {40, "C"}, {44, "DIM(3) CCSID(1200)"}}),
               cols({{6, "C"}, {12, "*BLANKS"}, {26, "LOOKUP"}, {36, "Arr"}, {75, "50"}}),
               cols({{6, "C"}, {12, "*HIVAL"}, {26, "LOOKUP"}, {36, "Arr"}, {75, "50"}}),
               cols({{6, "C"}, {12, "*ALLU'0041'"}, {26, "LOOKUP"}, {36, "Arr"}, {75, "50"}}),
               cols({{6, "C"}, {26, "SETON"}, {71, "LR"}})});
  const program_run run = run_program({"P.rpgle"}, {dir.path()});
  EXPECT_EQ(run.status, rpgcheck::kRunErrors) << run.err;
  EXPECT_EQ(messages_at_lines(dir.path() / "P.EVT"), (std::vector<std::string>{"RNF5430@4"}));
}

// A graphic record without its shift-out at position 1 is still read from
// position 2: a missing shift-in after its entries is reported as well.
TEST(RpgverifyInputs, AGraphicRecordWithoutItsShiftOutIsStillRead) {
  testsupport::TempDir dir("rpggraphicrun");
  write_lines(dir.path() / "P.rpgle",
              {cols({{6, "D"}, {7, "G"}, {24, "S"}, {39, "2"}, {40, "G"}, {44, "DIM(6) PERRCD(2) CTDATA"}}),
               cols({{6, "C"}, {26, "SETON"}, {71, "LR"}}), "**CTDATA G", "Xabcdefgh", "Xabcdefgh\x0f",
               "\x0e" "abcdefgh" "\x0f"});
  const program_run run = run_program({"P.rpgle"}, {dir.path()});
  EXPECT_EQ(run.status, rpgcheck::kRunErrors) << run.err;
  std::vector<std::string> got;
  for (const auto& m : rpgtest::without_end_notes(rpgtest::parse_events(testsupport::readFile(dir.path() / "P.EVT"))))
    got.push_back(m.id + "@" + std::to_string(m.line) + ":" + std::to_string(m.start_column));
  EXPECT_EQ(got, (std::vector<std::string>{"RNF8266@4:1", "RNF8266@4:10", "RNF8266@5:1"}));
}

// An assignment to a numbered indicator or *INLR analyses its value as an
// assignment to a named indicator does: the built-in calls and operators of
// the right side are checked, fixed and free form, with EVAL or without.
TEST(RpgverifyInputs, AnIndicatorTargetsValueIsAnalysed) {
  struct row {
    bool free;
    std::string statement;
    std::vector<std::string> ids;
  };
  const std::vector<row> rows = {
      {true, "*IN01 = %TLOOKUPGE(X : TABA);", {"RNF0202"}},
      {true, "*IN02 = %LOOKUPGE(X : ARR) > 0;", {"RNF0592"}},
      {true, "*IN03 = %SUBST(X : 0 : 1) = 'A';", {"RNF0362"}},
      {true, "EVAL *IN04 = %SUBST(X : 0 : 1) = 'A';", {"RNF0362"}},
      {true, "*IN06 = N = %LEN(%SUBST(X : 0 : 1));", {"RNF0362"}},
      {true, "*IN07 = X + 1;", {"RNF7421", "RNF7416"}},
      {true, "*INLR = X + 1;", {"RNF7421", "RNF7416"}},
      {true, "B = X + 1;", {"RNF7421", "RNF7416"}},
      {true, "*IN08 = X = 'A';", {}},
      {false, "*IN09 = %TLOOKUPGE(X : TABA)", {"RNF0202"}},
      {false, "*IN10 = %SUBST(X : 0 : 1) = 'A'", {"RNF0362"}},
      {false, "*IN11 = X + 1", {"RNF7421", "RNF7416"}},
      {false, "*INLR = X = 'A'", {}},
  };
  std::vector<std::string> source = {
      rpgtest::standalone("X", "10", "A"), rpgtest::standalone("N", "5", "P", "0"),
      rpgtest::standalone("B", "1", "N"), rpgtest::standalone("TABA", "5", "A", "", "DIM(10)"),
      rpgtest::standalone("ARR", "10", "A", "", "DIM(10)")};
  std::vector<std::string> expected;
  for (const row& r : rows) {
    if (r.free) {
      source.insert(source.end(), {cols({{7, "/FREE"}}), cols({{9, r.statement}}), cols({{7, "/END-FREE"}})});
    } else {
      source.push_back(cols({{6, "C"}, {26, "EVAL"}, {36, r.statement}}));
    }
    const std::size_t line = source.size() - (r.free ? 1 : 0);
    for (const std::string& id : r.ids) expected.push_back(id + "@" + std::to_string(line));
  }
  source.push_back(kProgram.back());
  testsupport::TempDir dir("rpgindtarget");
  write_lines(dir.path() / "P.rpgle", source);
  const program_run run = run_program({"P.rpgle"}, {dir.path()});
  EXPECT_EQ(run.status, rpgcheck::kRunErrors) << run.err;
  EXPECT_EQ(messages_at_lines(dir.path() / "P.EVT"), expected);
}

// %CHAR of a date, time or timestamp with a format is as long as the text of
// that format; without one, or with a format that does not suit the value,
// it keeps the value's own length. A start one past the end is refused and
// names that length; a start at the end is accepted.
TEST(RpgverifyInputs, ADateTextInTheFormatOfCharIsAsLongAsThatFormat) {
  struct row {
    std::string call;
    int length;
    std::string format_message;  // a refused format, else empty
  };
  const std::vector<row> rows = {
      {"%CHAR(D1 : *MDY)", 8, ""},   {"%CHAR(D1 : *DMY)", 8, ""},  {"%CHAR(D1 : *YMD)", 8, ""},
      {"%CHAR(D1 : *JUL)", 6, ""},   {"%CHAR(D1 : *MDY0)", 6, ""}, {"%CHAR(D1 : *ISO)", 10, ""},
      {"%CHAR(D1 : *USA)", 10, ""},  {"%CHAR(D1 : *EUR)", 10, ""}, {"%CHAR(D1 : *JIS)", 10, ""},
      {"%CHAR(D1 : *ISO0)", 8, ""},  {"%CHAR(J1 : *ISO)", 10, ""}, {"%CHAR(J1)", 6, ""},
      {"%CHAR(T1 : *HMS)", 8, ""},   {"%CHAR(T1 : *ISO)", 8, ""},  {"%CHAR(T1 : *USA)", 8, ""},
      {"%CHAR(T1 : *HMS0)", 6, ""},  {"%CHAR(Z1 : *ISO)", 26, ""}, {"%CHAR(Z1 : *ISO0)", 20, ""},
      {"%CHAR(Z1 : *MDY)", 26, "RNF0599"},
  };
  std::vector<std::string> source = {rpgtest::standalone("D1", "", "D", "", "DATFMT(*ISO)"),
                                     rpgtest::standalone("J1", "", "D", "", "DATFMT(*JUL)"),
                                     rpgtest::standalone("T1", "", "T", "", "TIMFMT(*ISO)"),
                                     rpgtest::standalone("Z1", "", "Z"), rpgtest::standalone("R", "1", "A"),
                                     cols({{7, "/FREE"}})};
  std::vector<std::string> expected;
  for (const row& r : rows) {
    for (int start : {r.length, r.length + 1}) {
      source.push_back(cols({{9, "R = %SUBST(" + r.call + " : " + std::to_string(start) + " : 1);"}}));
      const std::string at = "@" + std::to_string(source.size());
      if (!r.format_message.empty()) expected.push_back(r.format_message + at);
      if (start > r.length)
        expected.push_back("RNF0364" + at + " start " + std::to_string(start) + ", length " + std::to_string(r.length));
    }
  }
  source.insert(source.end(), {cols({{7, "/END-FREE"}}), kProgram.back()});
  testsupport::TempDir dir("rpgchardate");
  write_lines(dir.path() / "P.rpgle", source);
  const program_run run = run_program({"P.rpgle"}, {dir.path()});
  EXPECT_EQ(run.status, rpgcheck::kRunErrors) << run.err;
  std::vector<std::string> got;
  for (const auto& m : rpgtest::without_end_notes(rpgtest::parse_events(testsupport::readFile(dir.path() / "P.EVT")))) {
    std::string seen = m.id + "@" + std::to_string(m.line);
    const std::size_t start = m.text.find(": start ");
    if (m.id == "RNF0364" && start != std::string::npos) seen += m.text.substr(start + 1, m.text.find('.', start) - start - 1);
    got.push_back(seen);
  }
  EXPECT_EQ(got, expected);
}

// A /COPY member read from a local folder is listed in the member table by
// the library, file and member the statement names, as its /COPY block
// shows them, and the messages of its lines name it the same way; its CCSID
// is that of the UTF-8 text it was read from.
TEST(RpgverifyOutputs, ALocalCopyMemberIsListedByItsHostNamesAndCcsid) {
  testsupport::FreshAccount account("rpgcopytable");
  fs::create_directories(account.work() / "mylib" / "qcpysrc");
  write_lines(account.work() / "mylib" / "qcpysrc" / "cpy1.rpgle",
              {cols({{6, "D"}, {7, "MAX_LINES"}, {24, "C"}, {44, "50"}})});
  std::vector<std::string> source = {"      /COPY MYLIB/QCPYSRC,CPY1"};
  source.insert(source.end(), kProgram.begin(), kProgram.end());
  write_lines(account.work() / "P.rpgle", source);
  const testsupport::ScriptRun run = testsupport::runScript(
      account.start(RPGVERIFY_PROGRAM, {"-l", "-o", "OUTPUT(*YES) CPY(*YES)", "P.rpgle"}), "");
  EXPECT_TRUE(run.status == rpgcheck::kRunClean || run.status == rpgcheck::kRunWarnings) << run.status << run.err;
  const std::string listing = testsupport::readFile(account.work() / "P.LST");
  EXPECT_NE(listing.find("MYLIB/QCPYSRC(CPY1)"), std::string::npos) << listing;
  // A listing line's first character is its carriage control: column n is at n.
  const auto at = [](const std::string& line, std::size_t column, std::string_view text) {
    return line.size() >= column + text.size() && line.compare(column, text.size(), text) == 0;
  };
  int rows = 0;
  std::istringstream in(listing);
  for (std::string line; std::getline(in, line);) {
    if (!at(line, 24, "MYLIB ")) continue;
    ++rows;
    EXPECT_TRUE(at(line, 13, "cpy1 ")) << line;
    EXPECT_TRUE(at(line, 35, "QCPYSRC ")) << line;
    EXPECT_TRUE(at(line, 46, "CPY1 ")) << line;
    EXPECT_TRUE(at(line, 56, "  1208  ")) << line;
  }
  EXPECT_EQ(rows, 1) << listing;
  EXPECT_EQ(listing.find("./CPY1"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("mylib/qcpysrc/cpy1.rpgle"), std::string::npos) << listing;
}

// A procedure specification with nothing after its type begins and ends
// nothing: wherever it stands it is only listed.
TEST(RpgverifyInputs, BlankProcedureLinesAreOnlyListed) {
  const std::string blank = cols({{6, "P"}});
  const std::string proto = cols({{6, "D"}, {7, "ONE"}, {24, "PR"}});
  const std::string field = definition_line("FLD", "S", "5", "A", "");
  const std::string call = cols({{6, "C"}, {26, "CALLP"}, {36, "ONE"}});
  const std::string end_program = kProgram.back();
  const std::string begin = cols({{6, "P"}, {7, "ONE"}, {24, "B"}}), end = cols({{6, "P"}, {7, "ONE"}, {24, "E"}});
  const std::string ret = cols({{6, "C"}, {26, "RETURN"}});
  struct row {
    const char* name;
    std::vector<std::string> source;
  };
  const std::vector<row> rows = {
      {"inside a procedure, before its calculations", {proto, call, end_program, begin, blank, ret, end}},
      {"between the procedure's definitions",
       {proto, call, end_program, begin, field, blank, definition_line("FLD2", "S", "5", "A", ""), ret, end}},
      {"after the last procedure", {proto, call, end_program, begin, ret, end, blank}},
      {"among the main definitions", {proto, blank, field, call, end_program, begin, ret, end}},
      {"between the main calculations", {proto, call, blank, end_program, begin, ret, end}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    testsupport::TempDir dir("rpgblankp");
    write_lines(dir.path() / "P.rpgle", r.source);
    const program_run run = run_program({"-l", "P.rpgle"}, {dir.path()});
    // A field that is never used gives a note.
    EXPECT_TRUE(run.status == rpgcheck::kRunClean || run.status == rpgcheck::kRunWarnings) << run.status << run.err;
    EXPECT_EQ(messages_at_lines(dir.path() / "P.EVT"), std::vector<std::string>{});
    const std::string line = std::to_string(std::find(r.source.begin(), r.source.end(), blank) - r.source.begin() + 1);
    const std::string listed = "\n +" + line + " P +0*" + line + "\\b";
    EXPECT_TRUE(std::regex_search(testsupport::readFile(dir.path() / "P.LST"), std::regex(listed)));
  }
}

// A procedure's begin and end lines refer to its name in the
// cross-reference, with a prototype or without one; they are no calls, so
// a procedure of the module is no external reference.
TEST(RpgverifyOutputs, ProcedureBeginAndEndLinesAreCrossReferenced) {
  testsupport::TempDir dir("rpgxrefproc");
  write_lines(dir.path() / "P.rpgle", {
                                           "     DONE              PR",
                                           "     C                   CALLP     ONE",
                                           "     C                   SETON                                        LR",
                                           "     PONE              B",
                                           "     C                   RETURN",
                                           "     PONE              E",
                                           "     PTWO              B",
                                           "     C                   RETURN",
                                           "     PTWO              E",
                                       });
  const program_run run = run_program({"-l", "-o", "OUTPUT(*YES) XREF(*YES) EXT(*YES)", "P.rpgle"}, {dir.path()});
  EXPECT_EQ(run.status, rpgcheck::kRunClean) << run.err;
  const std::string listing = testsupport::readFile(dir.path() / "P.LST");
  EXPECT_TRUE(std::regex_search(listing, std::regex(R"(\n +ONE +PROTOTYPE +1D +2 +4 +6 *\n)"))) << listing;
  EXPECT_TRUE(std::regex_search(listing, std::regex(R"(\n +TWO +PROTOTYPE +7 +9 *\n)"))) << listing;
  const std::size_t externals = listing.find("E x t e r n a l   R e f e r e n c e s");
  ASSERT_NE(externals, std::string::npos) << listing;
  EXPECT_TRUE(std::regex_search(listing.substr(externals), std::regex(R"(References *\n \(none\))")))
      << listing.substr(externals);
}

// The result of a concatenation has a CCSID: the right operand's, or 65,535
// for graphic values joined to one of 65,535. A comparison checks it as it
// checks a field's.
TEST(RpgverifyInputs, ConcatenationsKeepTheirCcsidForComparisons) {
  struct row {
    const char* expression;
    std::vector<std::string> ids;
  };
  const std::vector<row> rows = {
      {"IND = U1 = U3", {"RNF5431"}},
      {"IND = (U1 + U2) = U3", {"RNF5431"}},
      {"IND = (U1 + U3) = U3", {"RNF5431"}},  // the concatenation itself
      {"IND = (U3 + U3) = U3", {}},
      {"IND = (G1 + G1) = G3", {"RNF5431"}},
      {"IND = (G65535 + G1) = G3", {}},
      {"IND = (G1 + G65535) = G3", {}},
      {"IND = (G1 + G1) = G1", {}},
  };
  std::vector<std::string> source = {cols({{6, "H"}, {7, "CCSID(*GRAPH:300)"}}),
                                     definition_line("U1", "S", "5", "C", "CCSID(13488)"),
                                     definition_line("U2", "S", "5", "C", "CCSID(13488)"),
                                     definition_line("U3", "S", "10", "C", "CCSID(1200)"),
                                     definition_line("G1", "S", "5", "G", "CCSID(300)"),
                                     definition_line("G65535", "S", "5", "G", "CCSID(65535)"),
                                     definition_line("G3", "S", "10", "G", "CCSID(835)"),
                                     definition_line("IND", "S", "1", "N", "")};
  std::vector<std::string> expected;
  for (const row& r : rows) {
    source.push_back(cols({{6, "C"}, {26, "EVAL"}, {36, r.expression}}));
    for (const std::string& id : r.ids) expected.push_back(id + "@" + std::to_string(source.size()));
  }
  source.push_back(kProgram.back());
  testsupport::TempDir dir("rpgccsidresult");
  write_lines(dir.path() / "P.rpgle", source);
  const program_run run = run_program({"P.rpgle"}, {dir.path()});
  EXPECT_EQ(run.status, rpgcheck::kRunErrors) << run.err;
  EXPECT_EQ(messages_at_lines(dir.path() / "P.EVT"), expected);
}

}  // namespace

}  // namespace rpgverify_test
