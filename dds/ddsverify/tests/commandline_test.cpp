// The ddsverify program as a user runs it from a shell: what it refuses to
// write over, the file names it takes, how large a source it verifies, how it
// reads UTF-8 sources, and its exit status.
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "dds/ddsverify/tests/bench/benchsource.h"
#include "platform/testsupport/fulloutputs.h"
#include "platform/testsupport/readme.h"
#include "platform/win/install.h"
#include "verifyrun.h"

namespace {

struct ProgramRun {
  int status = -1;  // exit status; -1 when the program did not exit
  std::string out;
  std::string err;
};

std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

class CommandLineTest : public DdsTempDir {
protected:
  // Runs the program in the test's folder with the arguments (each passed
  // as one word) and `environment` ("NAME=value ..." or empty) before it.
  ProgramRun run(const std::vector<std::string>& arguments, const std::string& environment = "") {
    std::string command = "cd " + shellQuoted(dir_.string()) + " && " + environment + " " +
                          shellQuoted(DDS_PROGRAM);
    for (const std::string& a : arguments) command += " " + shellQuoted(a);
    command += " </dev/null >.out 2>.err";
    const int status = std::system(command.c_str());
    ProgramRun result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = read(".out");
    result.err = read(".err");
    return result;
  }
  // The ERROR records of an events file of the folder.
  std::vector<DdsFinding> findingsOf(const std::string& events) const {
    return exists(events) ? parseEventsErrors(read(events)) : std::vector<DdsFinding>{};
  }
  static std::vector<int> idsOf(const std::vector<DdsFinding>& findings) {
    std::vector<int> ids;
    for (const DdsFinding& f : findings) ids.push_back(f.id);
    return ids;
  }
  // "OSTRIN_HOME=..." for a run in which the libraries of these names are
  // files that cannot be loaded; the other libraries and the message texts
  // are the staged ones.
  std::string unloadable(std::initializer_list<const char*> libraries) const {
    const std::filesystem::path home = dir_ / "home";
    std::filesystem::create_directories(home / "lib");
    if (!std::filesystem::exists(home / "res"))
      std::filesystem::create_directory_symlink(plat::installDir() / "res", home / "res");
    for (const char* name : libraries) std::ofstream(home / "lib" / ("lib" + std::string(name) + ".so"));
    return "OSTRIN_HOME=" + shellQuoted(home.string());
  }
  // Names in the folder that a run left behind under a temporary name.
  std::vector<std::string> leftoverTemporaries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      if (entry.path().filename().string().find(".tmp") != std::string::npos)
        names.push_back(entry.path().filename().string());
    return names;
  }
};

// A small valid display file: one record with a constant and a field.
const std::string kValid = ddsSourceText({
    ddsStatement({{45, "DSPSIZ(24 80 *DS3)"}}),
    ddsStatement({{17, "R"}, {19, "PANEL"}}),
    ddsStatement({{39, "  1"}, {42, "  2"}, {45, "'Customer'"}}),
    ddsStatement({{19, "CUSTNO"}, {30, "    6"}, {35, "A"}, {38, "B"}, {39, "  1"}, {42, " 12"}}),
});

// The same with an error: an unknown display attribute.
const std::string kFaulty = ddsSourceText({
    ddsStatement({{17, "R"}, {19, "PANEL"}}),
    ddsStatement({{19, "CUSTNO"}, {30, "    6"}, {35, "A"}, {38, "B"}, {39, "  1"}, {42, " 12"},
                  {45, "DSPATR(ZZ)"}}),
});

TEST_F(CommandLineTest, OutputNamingTheSourceIsRefusedAndTheSourceKept) {
  struct Case {
    const char* source;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"a.dds", {"a.dds,,,a.dds,a.evt ;"}},
      {"b.dds", {"b.dds,,,b.lst,b.dds ;"}},
      {"cust.LST", {"cust.LST;"}},  // its default listing is its own name
      {"c.dds", {"c.dds,,,hard.lst;"}},  // another name of the same file
      {"d.dds", {"d.dds,,,./sub/../d.dds;"}},
      {"e.dds", {"-prtf", "--", "e.dds", "", "x.lst", "e.dds"}},
  };
  std::filesystem::create_directory(path("sub"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    write(c.source, kValid);
    if (std::string(c.source) == "c.dds") std::filesystem::create_hard_link(path("c.dds"), path("hard.lst"));
    const ProgramRun r = run(c.arguments);
    EXPECT_EQ(r.status, 2) << r.out << r.err;
    EXPECT_EQ(read(c.source), kValid);
    EXPECT_NE(read("trace.log").find("is the source file"), std::string::npos);
    EXPECT_TRUE(leftoverTemporaries().empty());
  }
}

TEST_F(CommandLineTest, OutputsReplaceEarlierFilesOnlyWhenTheRunWritesThem) {
  write("old.lst", "earlier listing\n");
  write("old.evt", "earlier events\n");
  // No source: nothing is written, the earlier files stay.
  EXPECT_EQ(run({"nope.dds,,,old.lst,old.evt;"}).status, 2);
  EXPECT_EQ(read("old.lst"), "earlier listing\n");
  EXPECT_EQ(read("old.evt"), "earlier events\n");
  // A run writes both whole, in the files' places, with their permissions.
  ::chmod(path("old.lst").c_str(), 0640);
  write("src.dds", kFaulty);
  EXPECT_EQ(run({"src.dds,,,old.lst,old.evt;"}).status, 1);
  EXPECT_NE(read("old.lst").find("DDS"), std::string::npos);
  EXPECT_FALSE(findingsOf("old.evt").empty());
  struct stat st {};
  ASSERT_EQ(::stat(path("old.lst").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_TRUE(leftoverTemporaries().empty());
}

TEST_F(CommandLineTest, AnyFileNameCanBeGiven) {
  struct Case {
    const char* file;
    std::vector<std::string> arguments;
    const char* listing;
  };
  const Case cases[] = {
      {"my screen.dds", {"\"my screen.dds\";"}, "my screen.LST"},
      {"a,b;c(1).dds", {"'a,b;c(1).dds',,,'out, (1).lst';"}, "out, (1).lst"},
      {"it's.dds", {"'it''s.dds';"}, "it's.LST"},
      {"-dash (2).dds", {"--", "-dash (2).dds"}, "-dash (2).LST"},
      {"x.dds", {"-nolist", "--", "x.dds", "", "", "x list.lst", "x events"}, "x list.lst"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    write(c.file, kValid);
    const ProgramRun r = run(c.arguments);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find(std::string(c.file) + ": 0 messages"), std::string::npos) << r.out;
    EXPECT_TRUE(exists(c.listing));
  }
  EXPECT_TRUE(exists("x events"));  // taken as given after "--"
}

TEST_F(CommandLineTest, EmptySourceAndDirectoryAreErrors) {
  write("empty.dds", "");
  ProgramRun r;
  // Every scanner's "no record format" is written, not only counted; the
  // logical-file scanner marks the file alone.
  for (const char* kind : {"-DSPF", "-PRTF", "-PF"}) {
    SCOPED_TRACE(kind);
    r = run({kind, "empty.dds;"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(idsOf(findingsOf("empty.EVT")), std::vector<int>{5234});
    EXPECT_NE(r.out.find("1 message, highest severity 20"), std::string::npos) << r.out;
    EXPECT_NE(read("empty.LST").find("DDS5234"), std::string::npos);
  }
  r = run({"-LF", "empty.dds;"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(idsOf(findingsOf("empty.EVT")), std::vector<int>{});
  EXPECT_NE(r.out.find("empty.dds: 0 messages"), std::string::npos) << r.out;

  std::filesystem::create_directory(path("dir.dds"));
  r = run({"dir.dds;"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(read("trace.log").find("dir.dds cannot be opened: it is a directory"), std::string::npos);
  EXPECT_FALSE(exists("dir.LST"));
  EXPECT_FALSE(exists("dir.EVT"));
}

TEST_F(CommandLineTest, ExitStatusFollowsTheHighestSeverity) {
  write("clean.dds", kValid);
  write("faulty.dds", kFaulty);
  write("rec.dds", ddsSourceText({ddsStatement({{17, "R"}, {19, "REC"}})}));
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* summary;
    std::string environment;
  };
  const Case cases[] = {
      {{"clean.dds;"}, 0, "clean.dds: 0 messages, highest severity 0", ""},
      {{"faulty.dds;"}, 1, "messages, highest severity 20\n", ""},
      // A physical-file scanner that cannot be loaded: a terminal end, whose
      // summary and events file agree on severity 50.
      {{"-pf", "rec.dds;"}, 2, "rec.dds: 2 messages, highest severity 50 (ended by a terminal error)",
       unloadable({"physscan"})},
      {{}, 2, "", ""},  // no source named
      {{"-?"}, 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.summary);
    const ProgramRun r = run(c.arguments, c.environment);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    EXPECT_NE(r.out.find(c.summary), std::string::npos) << r.out;
  }
  int highest = 0;
  for (const DdsFinding& f : findingsOf("rec.EVT")) highest = std::max(highest, f.severity);
  EXPECT_EQ(highest, 50);
}

// A list of values that are all refused is reported once for each value
// and once for the missing value; only a list with nothing in it is empty.
TEST_F(CommandLineTest, RefusedValuesLeaveTheListNotEmpty) {
  const struct {
    const char* keywords;
    std::vector<int> ids;  // on the field's line, in the events file's order
  } cases[] = {
      {"DSPATR(ZZ)", {7498, 7494}},
      {"DSPATR(ZZ YY)", {7498, 7494, 7494}},
      {"COLOR(XX)", {7498, 7494}},
      {"DSPATR(HI ZZ)", {7494}},
      {"DSPATR()", {7498, 7512}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keywords);
    write("values.dds", ddsSourceText({
                            ddsStatement({{17, "R"}, {19, "PANEL"}}),
                            ddsStatement({{19, "CUSTNO"}, {30, "    6"}, {35, "A"}, {38, "B"}, {39, "  1"},
                                          {42, "  2"}, {45, c.keywords}}),
                        }));
    run({"values.dds;"}, "HOME=" + shellQuoted(dir_.string()));
    std::vector<int> ids;
    for (const DdsFinding& f : findingsOf("values.EVT"))
      if (f.line == 2) ids.push_back(f.id);
    EXPECT_EQ(ids, c.ids) << read("values.EVT");
  }
}

// A parameter that a handler reads and refuses still counts: a refused
// operator or name is not also reported as missing, and a parameter behind
// the file name of FORMAT is reported as one too many.
TEST_F(CommandLineTest, RefusedParametersCountAsRead) {
  const std::string record = ddsStatement({{17, "R"}, {19, "REC"}, {45, "PFILE(BASE)"}});
  const struct {
    const char* option;
    const char* file;
    std::vector<std::string> lines;  // the checked keyword is on line 2
    std::vector<int> ids;            // errors of severity 20 on line 2, in order
  } cases[] = {
      {"-DSPF", "dspcomp.dds",
       {ddsStatement({{17, "R"}, {19, "PANEL"}}),
        ddsStatement({{19, "CUSTNO"}, {30, "    6"}, {35, "A"}, {38, "B"}, {39, "  1"}, {42, "  2"}, {45, "COMP(XX 5)"}})},
       {7520, 7494}},
      {"-DSPF", "dspalias.dds",
       {ddsStatement({{17, "R"}, {19, "PANEL"}}),
        ddsStatement({{19, "CUSTNO"}, {30, "    6"}, {35, "A"}, {38, "B"}, {39, "  1"}, {42, "  2"}, {45, "ALIAS('x')"}})},
       {7616, 7510}},
      {"-LF", "alias.lf", {record, ddsStatement({{19, "FLD2"}, {45, "ALIAS('x')"}})}, {7616, 7510}},
      {"-LF", "comp.lf",
       {record, ddsStatement({{17, "S"}, {19, "FLD1"}, {45, "COMP(XX 5)"}}), ddsStatement({{19, "FLD1"}})},
       {7520, 7494}},
      {"-LF", "format.lf", {record, ddsStatement({{45, "FORMAT(LIB/FILE X)"}}), ddsStatement({{19, "FLD1"}})},
       {7516}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    write(c.file, ddsSourceText(c.lines));
    const ProgramRun r = run({c.option, std::string(c.file) + ";"}, "HOME=" + shellQuoted(dir_.string()));
    ASSERT_NE(r.status, -1) << r.err;
    const std::string events = std::filesystem::path(c.file).stem().string() + ".EVT";
    std::vector<int> ids;
    for (const DdsFinding& f : findingsOf(events))
      if (f.line == 2 && f.severity >= 20) ids.push_back(f.id);
    EXPECT_EQ(ids, c.ids) << read(events);
  }
}

// A subfile page that fits the primary display size but not the secondary
// one: the program reports it on the control record and ends with status 1.
TEST_F(CommandLineTest, SubfilePageIsCheckedOnBothDisplaySizes) {
  auto source = [](const char* page) {
    return ddsSourceText({
        ddsStatement({{45, "DSPSIZ(27 132 *DS4 24 80 *DS3)"}}),
        ddsStatement({{17, "R"}, {19, "SFL1"}, {45, "SFL"}}),
        ddsStatement({{19, "FLD1"}, {30, "   10"}, {35, "A"}, {38, "O"}, {39, "  5"}, {42, "  2"}}),
        ddsStatement({{17, "R"}, {19, "CTL1"}, {45, "SFLCTL(SFL1)"}}),
        ddsStatement({{45, "SFLSIZ(30)"}}),
        ddsStatement({{45, page}}),
        ddsStatement({{45, "SFLDSP"}}),
        ddsStatement({{45, "SFLDSPCTL"}}),
        ddsStatement({{39, "  1"}, {42, "  2"}, {45, "'List'"}}),
    });
  };
  write("tall.dds", source("SFLPAG(21)"));
  write("fits.dds", source("SFLPAG(20)"));
  const ProgramRun tall = run({"tall.dds;"});
  EXPECT_EQ(tall.status, 1) << tall.out << tall.err;
  // The control record in error leaves the file without a record free of
  // errors (DDS5238), as a page too tall for the primary size does.
  const std::vector<DdsFinding> findings = findingsOf("tall.EVT");
  ASSERT_EQ(idsOf(findings), (std::vector<int>{7817, 5238})) << read("tall.EVT");
  EXPECT_EQ(findings[0].line, 4);
  const ProgramRun fits = run({"fits.dds;"});
  EXPECT_EQ(fits.status, 0) << fits.out << fits.err;
  EXPECT_TRUE(findingsOf("fits.EVT").empty()) << read("fits.EVT");
}

// The expanded source of the listing puts the buffer columns on the field's
// own line (the last conditioning line), lists a secondary location that
// differs from the primary one, and gives an unconditioned SFLLIN a line of
// its own under the primary size's name.
TEST_F(CommandLineTest, ExpandedSourceLinesOfConditionedFieldsLocationsAndSubfileLines) {
  write("lines.dds", ddsSourceText({
                         ddsStatement({{45, "DSPSIZ(24 80 *DS3 27 132 *DS4)"}}),
                         ddsStatement({{17, "R"}, {19, "REC1"}}),
                         ddsStatement({{8, " 01 02 03"}}),
                         ddsStatement({{7, "A 04"}}),
                         ddsStatement({{7, "O 05"}, {19, "F1"}, {30, "    5"}, {38, "O"}, {39, "  5  2"}}),
                         ddsStatement({{19, "F2"}, {30, "    5"}, {38, "O"}, {39, "  6  2"}}),
                         ddsStatement({{8, " *DS4"}, {39, "  7 90"}}),
                         ddsStatement({{19, "F3"}, {30, "    4"}, {38, "B"}, {39, "  8  2"}}),
                         ddsStatement({{8, " *DS4"}, {39, "  8  2"}}),
                         ddsStatement({{17, "R"}, {19, "SFL1"}, {45, "SFL"}}),
                         ddsStatement({{19, "S1"}, {30, "    5"}, {38, "O"}, {39, "  9  2"}}),
                         ddsStatement({{17, "R"}, {19, "CTL1"}, {45, "SFLCTL(SFL1)"}}),
                         ddsStatement({{45, "SFLPAG(4) SFLSIZ(8) SFLLIN(3) SFLDSP"}}),
                         ddsStatement({{45, "SFLDSPCTL"}}),
                     }));
  const ProgramRun r = run({"lines.dds;"});
  ASSERT_EQ(r.status, 0) << r.out << r.err << read("lines.EVT");
  std::vector<std::string> lines;
  const std::string listing = read("lines.LST");
  const size_t from = listing.find("Expanded source");
  ASSERT_NE(from, std::string::npos) << listing;
  for (size_t at = listing.find('\n', from) + 1, end; at < listing.size(); at = end + 1) {
    end = std::min(listing.find('\n', at), listing.size());
    lines.push_back(listing.substr(at, end - at));
  }
  auto indexOf = [&](const std::string& text) {
    const auto it = std::find_if(lines.begin(), lines.end(),
                                 [&](const std::string& l) { return l.find(text) != std::string::npos; });
    return it - lines.begin();
  };
  const std::string pad18(18, ' ');
  struct Case {
    const char* anchor;  // text of a line
    int offset;          // the line checked, from the anchor's
    std::string line;    // the whole line expected
  };
  const Case cases[] = {
      {"01 02 03", 0, pad18 + "01 02 03"},
      {"01 02 03", 1, pad18 + "04"},
      {" F1 ", 0,
       "                O 05        F1             5A  O  5  2" + std::string(41, ' ') + "5            6"},
      {" F2 ", 1, pad18 + "*DS4" + std::string(28, ' ') + "7 90"},
      {" F3 ", 1, "                          R SFL1                      SFL"},
      {"SFLSIZ(0008)", 2, pad18 + "*DS3" + std::string(32, ' ') + "SFLLIN(3)"},
      {"SFLSIZ(0008)", 3, std::string(54, ' ') + "SFLDSP SFLDSPCTL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.anchor) + " +" + std::to_string(c.offset));
    const auto at = indexOf(c.anchor) + c.offset;
    ASSERT_LT(at, static_cast<long>(lines.size())) << listing.substr(from);
    EXPECT_EQ(lines[static_cast<size_t>(at)], c.line) << listing.substr(from);
  }
}

// The cause of a terminal end that the loader shows on the terminal is also
// in the listing and the events file.
TEST_F(CommandLineTest, MissingLibrarySaysWhatWasNotChecked) {
  write("rec.dds", ddsSourceText({ddsStatement({{17, "R"}, {19, "REC"}})}));
  const std::string environment = unloadable({"physscan", "printrules"});
  struct Case {
    const char* kind;
    int message;
    const char* library;
  };
  for (const Case& c : {Case{"-pf", 14, "physscan"}, Case{"-prtf", 15, "printrules"}}) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(run({c.kind, "rec.dds;"}, environment).status, 2);
    const std::vector<DdsFinding> findings = findingsOf("rec.EVT");
    ASSERT_GE(findings.size(), 2u) << read("rec.EVT");
    const DdsFinding& cause = findings[findings.size() - 2];
    EXPECT_EQ(cause.id, c.message);
    EXPECT_EQ(cause.line, 0);
    EXPECT_NE(cause.text.find(c.library), std::string::npos);
    EXPECT_EQ(findings.back().id, 13);
    EXPECT_NE(read("rec.LST").find(cause.text.substr(0, 40)), std::string::npos);
  }
}

TEST_F(CommandLineTest, RecordNamedLikeTheMemberWhateverTheFileNameCase) {
  write("panel.dds", kValid);  // member PANEL, record PANEL
  EXPECT_EQ(run({"panel.dds;"}).status, 1);
  ASSERT_EQ(idsOf(findingsOf("panel.EVT")), std::vector<int>{5235});
  EXPECT_EQ(findingsOf("panel.EVT")[0].line, 2);
  write("other.dds", kValid);
  EXPECT_EQ(run({"other.dds;"}).status, 0);
}

// A display file far beyond the default node space (about 6,700 lines)
// verifies whole: no node-space message, no terminal end. About two seconds.
TEST_F(CommandLineTest, LargeDisplayFileVerifies) {
  constexpr int kLines = 100000;
  write("big.dds", ddsbench::generate(kLines));
  const auto start = std::chrono::steady_clock::now();
  const ProgramRun r = run({"big.dds;"});
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Its fields are spread over 1,000 records, within the limit of record
  // formats: a valid file.
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("big.dds: 0 messages, highest severity 0"), std::string::npos) << r.out;
  EXPECT_EQ(idsOf(findingsOf("big.EVT")), std::vector<int>{});
  // The listing holds every line.
  EXPECT_NE(read("big.LST").find(rightAligned(std::to_string(kLines), 8) + "  "), std::string::npos);
  RecordProperty("seconds", std::to_string(seconds));
}

// The line with every "#" replaced by `character` (UTF-8): as many columns,
// more bytes.
std::string withCharacter(std::string line, const std::string& character) {
  for (std::size_t at = line.find('#'); at != std::string::npos; at = line.find('#', at + character.size()))
    line.replace(at, 1, character);
  return line;
}

// UTF-8 sources: a byte-order mark and characters of several bytes leave
// every column where it is counted in characters; a comment line stays one.
TEST_F(CommandLineTest, Utf8SourceKeepsItsColumns) {
  const std::vector<std::string> lines = {
      ddsStatement({{17, "R"}, {19, "SCREEN"}}),
      ddsLine(1, "##", ddsStatement({{7, "*"}, {9, "Note about the fields #"}})),
      ddsStatement({{39, "  1"}, {42, "  2"}, {45, "'Pr#nom'"}, {54, "DSPATR(ZZ)"}}),
  };
  std::vector<std::string> plain;
  std::vector<std::string> utf8;
  for (const std::string& l : lines) {
    plain.push_back(withCharacter(l, "e"));
    utf8.push_back(withCharacter(l, "\xC3\xA9"));
  }
  write("plain.dds", ddsSourceText(plain));
  ASSERT_EQ(run({"plain.dds;"}).status, 1);
  const std::vector<DdsFinding> expected = findingsOf("plain.EVT");
  ASSERT_FALSE(expected.empty());
  for (const DdsFinding& f : expected) EXPECT_EQ(f.line, 3) << f;

  write("utf8.dds", "\xEF\xBB\xBF" + ddsSourceText(utf8));
  ASSERT_EQ(run({"utf8.dds;"}).status, 1);
  const std::vector<DdsFinding> found = findingsOf("utf8.EVT");
  ASSERT_EQ(found.size(), expected.size()) << read("utf8.EVT");
  for (std::size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].id, expected[i].id);
    EXPECT_EQ(found[i].line, expected[i].line);
    EXPECT_EQ(found[i].startColumn, expected[i].startColumn);
  }
  // The listing shows the text as it was written.
  EXPECT_NE(read("utf8.LST").find("'Pr\xC3\xA9nom'"), std::string::npos);
}

TEST_F(CommandLineTest, CharacterWithoutWorkstationFormIsReportedOnce) {
  // Cyrillic has no form in the workstation code page: one warning where the
  // first such character stands, and otherwise the findings of "?" there.
  const std::vector<std::string> lines = {
      ddsStatement({{17, "R"}, {19, "SCREEN"}}),
      ddsStatement({{39, "  1"}, {42, "  2"}, {45, "'##'"}, {50, "DSPATR(ZZ)"}}),
      ddsStatement({{39, "  2"}, {42, "  2"}, {45, "'#'"}}),
  };
  std::vector<std::string> substituted;
  std::vector<std::string> cyrillic;
  for (const std::string& l : lines) {
    substituted.push_back(withCharacter(l, "?"));
    cyrillic.push_back(withCharacter(l, "\xD0\x96"));
  }
  write("subst.dds", ddsSourceText(substituted));
  run({"subst.dds;"});
  std::vector<DdsFinding> expected = findingsOf("subst.EVT");
  write("cyr.dds", ddsSourceText(cyrillic));
  EXPECT_EQ(run({"cyr.dds;"}).status, 1);
  std::vector<DdsFinding> found = findingsOf("cyr.EVT");
  int warnings = 0;
  for (auto it = found.begin(); it != found.end();) {
    if (it->id != 11) {
      ++it;
      continue;
    }
    ++warnings;
    EXPECT_EQ(it->line, 2);
    EXPECT_EQ(it->startColumn, 46);
    EXPECT_EQ(it->severity, 10);
    it = found.erase(it);
  }
  EXPECT_EQ(warnings, 1) << read("cyr.EVT");
  ASSERT_EQ(found.size(), expected.size()) << read("cyr.EVT");
  for (std::size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].id, expected[i].id);
    EXPECT_EQ(found[i].startColumn, expected[i].startColumn);
  }

  // With double-byte support on, Japanese text goes in double-byte form and
  // comes back in the listing as written.
  write("jp.dds", ddsSourceText({
                      ddsStatement({{17, "R"}, {19, "SCREEN"}}),
                      ddsStatement({{39, "  1"}, {42, "  2"}, {45, "'\xE6\x97\xA5\xE6\x9C\xAC'"}}),
                  }));
  const ProgramRun r = run({"-dbcs", "jp.dds;"}, "OSTRIN_DBCS=1");
  EXPECT_EQ(idsOf(findingsOf("jp.EVT")), std::vector<int>{}) << read("jp.EVT");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(read("jp.LST").find("'\xE6\x97\xA5\xE6\x9C\xAC'"), std::string::npos);
}

}  // namespace

// The lines a run wrote on standard error.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// Help, usage errors and a missing source: nothing waits for input, the help
// names every kind option, and a failure is one line naming the program.
TEST_F(CommandLineTest, HelpAndUsageErrorsAsAShellUserExpects) {
#define kUsageLine "\nusage: ddsverify [options] <source>[,<irep>[,<object>],<listing>,<events>] ;"
  write("screen.dds", kValid);
  write("MEMBER", kValid);  // saved without an extension, as copied from a host
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* out;    // in standard output ("" for nothing to look for)
    const char* error;  // the one line on standard error ("" for none)
  };
  const Case cases[] = {
      {{"-h"}, 0, "Usage: ddsverify", ""},
      {{"--help"}, 0, "Usage: ddsverify", ""},
      {{"-?"}, 0, "Usage: ddsverify", ""},
      {{"-PRTF", "-h", "x.dds"}, 0, "Usage: ddsverify", ""},
      {{"--version"}, 0, "ddsverify 1.0\n", ""},
      // A wrong command line: its line, then the usage line.
      {{}, 2, "", "ddsverify: no source file named (ddsverify -h shows how to name one)" kUsageLine},
      // A short option the compiler does not know is ignored with its message.
      {{"-zz", "screen.dds;"}, 0, "screen.dds: 0 messages", "ddsverify: The option -ZZ is not supported here and is ignored."},
      {{"-dumpopt", "screen.dds;"}, 0, "screen.dds: 0 messages",
       "ddsverify: The option -DUMPOPT is not supported here and is ignored."},
      {{"--frobnicate", "screen.dds;"}, 2, "", "ddsverify: unknown option --frobnicate" kUsageLine},
      // After "--" an argument is a file name, however it looks.
      {{"--", "--version"}, 2, "", "ddsverify: The source file --version cannot be opened: No such file or directory."},
      {{"nope.dds;"}, 2, "nope.dds: the verify did not reach its end\n  nothing was written\n",
       "ddsverify: The source file nope.dds cannot be opened: No such file or directory."},
      // Without the closing ";" and no terminal: the defaults, no prompt.
      {{"screen.dds"}, 0, "screen.dds: 0 messages, highest severity 0\n  listing: screen.LST\n  events:  screen.EVT\n", ""},
      // A name that exists, or follows "--", is taken as given.
      {{"MEMBER;"}, 0, "MEMBER: 0 messages", ""},
      // A source specification of the designer names the local file after "<LOCAL>".
      {{"<LOCAL>screen.dds;"}, 0, "<LOCAL>screen.dds: 0 messages", ""},
      {{"--", "/dev/null"}, 1, "/dev/null: 1 message", ""},
      {{"--", "nothere"}, 2, "", "ddsverify: The source file nothere cannot be opened: No such file or directory."},
      {{"nothere;"}, 2, "", "ddsverify: The source file nothere.DDS cannot be opened: No such file or directory."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? std::string("(none)") : c.arguments.front() + " " + c.arguments.back());
    const ProgramRun r = run(c.arguments);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
    if (*c.error)
      EXPECT_EQ(linesOf(r.err), linesOf(c.error));
    else
      EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.find("[.DDS]"), std::string::npos) << "no prompt without a terminal";
    if (std::string(c.out) == "Usage: ddsverify") {
      for (const char* option : {"-DSPF", "-PRTF", "-PF", "-LF", "--", "-?, -h, --help", "Exit status"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
      // "-?" shows the compiler's text first, -h and --help the program's usage.
      EXPECT_EQ(r.out.rfind(c.arguments.front() == "-?" ? "crtdspf <source>" : "Usage: ddsverify", 0), 0u);
      EXPECT_NE(r.out.find(c.arguments.front() == "-PRTF" ? "\ncrtprtf <source>" : "crtdspf <source>"),
                std::string::npos);
    }
  }
  EXPECT_TRUE(exists("MEMBER.LST"));
  EXPECT_TRUE(exists("null.EVT"));
#undef kUsageLine
}

// An output named with the other output's extension is written, with a
// warning that names it; the printer form has no object position.
TEST_F(CommandLineTest, OutputWithTheOtherOutputsExtensionIsWarnedAbout) {
  write("inv.dds", read(std::string(DDS_CORPUS) + "/prtf/INVOICE.dds"));
  const ProgramRun r = run({"-PRTF", "--", "inv.dds", "", "", "out.lst"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(linesOf(r.err),
            std::vector<std::string>{"ddsverify: The events file out.lst has the extension of the listing file."});
  EXPECT_NE(r.out.find("  listing: inv.LST\n  events:  out.lst\n"), std::string::npos) << r.out;
}

// A write that fails (a file-size limit stands for a full disk) is an error:
// neither earlier output is replaced, the summary names no output, and the
// one line on standard error says which failed. One output that cannot be
// created leaves the other's earlier file as it was.
TEST_F(CommandLineTest, FailedWritesKeepBothEarlierOutputs) {
  write("big.dds", ddsbench::generate(2000));
  struct Case {
    std::vector<std::string> arguments;
    std::string environment;
    const char* error;
  };
  const Case cases[] = {
      {{"big.dds,,,old.lst,old.evt;"}, "ulimit -f 16 &&",
       "ddsverify: The listing file old.lst could not be written: File too large; neither output replaced an "
       "earlier file."},
      {{"big.dds,,,old.lst,nodir/old.evt;"}, "",
       "ddsverify: The events file nodir/old.evt cannot be opened: No such file or directory."},
      {{"big.dds,,,nodir/old.lst,old.evt;"}, "",
       "ddsverify: The listing file nodir/old.lst cannot be opened: No such file or directory."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    write("old.lst", "earlier listing\n");
    write("old.evt", "earlier events\n");
    const ProgramRun r = run(c.arguments, c.environment);
    EXPECT_EQ(r.status, 2) << r.out << r.err;
    EXPECT_EQ(linesOf(r.err), std::vector<std::string>{c.error});
    EXPECT_EQ(r.out.find("listing:"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("events:"), std::string::npos) << r.out;
    EXPECT_EQ(read("old.lst"), "earlier listing\n");
    EXPECT_EQ(read("old.evt"), "earlier events\n");
    EXPECT_TRUE(leftoverTemporaries().empty());
  }
}

// A listing or events file whose name would be made from that of something
// that is not a regular file (a device, a pipe, a folder) by adding its
// extension is refused with a message, and nothing is made beside it; the
// device named after "--" is written where it is. The devices are made in
// the test's folder (never the machine's /dev), which needs the superuser:
// without it those rows are passed over.
TEST_F(CommandLineTest, AnOutputNamedAfterADeviceIsRefused) {
  write("x.dds", kValid);
  const bool devices = testsupport::makeMemoryDevice(path("full"), testsupport::MemoryDevice::full) &&
                       testsupport::makeMemoryDevice(path("null"), testsupport::MemoryDevice::null);
  ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
  std::filesystem::create_directory(path("outdir"));
  const struct {
    const char* names;
    bool device;
    const char* said;
    const char* notMade;
  } cases[] = {
      {"x.dds,,,full;", true, "The listing file full.LST is named after full", "full.LST"},
      {"x.dds,,,,null;", true, "The events file null.EVT is named after null", "null.EVT"},
      {"x.dds,,,pipe;", false, "The listing file pipe.LST is named after pipe", "pipe.LST"},
      {"x.dds,,,x.lst,outdir;", false, "The events file outdir.EVT is named after outdir", "outdir.EVT"},
  };
  for (const auto& c : cases) {
    if (c.device && !devices) continue;
    SCOPED_TRACE(c.names);
    const ProgramRun r = run({c.names});
    EXPECT_EQ(r.status, 2) << r.out << r.err;
    EXPECT_EQ(linesOf(r.err), std::vector<std::string>{"ddsverify: " + std::string(c.said) +
                                                        ", which is not a regular file; it is not made and "
                                                        "nothing is verified."});
    EXPECT_NE(r.out.find("nothing was written"), std::string::npos) << r.out;
    EXPECT_FALSE(exists(c.notMade));
    EXPECT_FALSE(exists("x.lst"));
  }
  if (!devices) GTEST_SKIP() << "device nodes of the test's own need the superuser";
  // After "--" the name is the device's own, and it is written.
  ASSERT_TRUE(testsupport::makeMemoryDevice(path("null2"), testsupport::MemoryDevice::null));
  const ProgramRun written = run({"--", "x.dds", "", "", "null", "null2"});
  EXPECT_EQ(written.status, 0) << written.out << written.err;
  EXPECT_NE(written.out.find("  listing: null\n  events:  null2\n"), std::string::npos) << written.out;
  EXPECT_TRUE(testsupport::isCharacterDevice(path("null")));
  EXPECT_TRUE(testsupport::isCharacterDevice(path("null2")));
  EXPECT_FALSE(exists("null.LST"));
}

// The ddsverify command lines of its reference page, in order.
std::vector<std::string> readmeCommands() {
  std::ifstream in(std::filesystem::path(DDS_SAMPLES) / ".." / "docs" / "ddsverify.md");
  const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return testsupport::documentedCommands(page, "build/stage/bin/ddsverify");
}

// Every command line the reference page gives runs as written from a folder laid
// out like the repository (the program, the staged samples, the corpus):
// each verifies its file cleanly and writes the outputs its summary names,
// the listing under a listing's name and the events file under an events
// file's name.
TEST_F(CommandLineTest, ReadmeCommandLinesRunAsWritten) {
  namespace fs = std::filesystem;
  fs::create_directories(path("build/stage/bin"));
  write("build/stage/bin/ddsverify", "#!/bin/sh\nexec " + shellQuoted(DDS_PROGRAM) + " \"$@\"\n");
  fs::permissions(path("build/stage/bin/ddsverify"), fs::perms::owner_all);
  fs::create_directory_symlink(DDS_SAMPLES, path("build/stage/samples"));
  fs::create_directories(path("dds/ddsverify/tests"));
  fs::create_directory_symlink(DDS_CORPUS, path("dds/ddsverify/tests/corpus"));
  const std::string display = read(std::string(DDS_SAMPLES) + "/CUSTLIST.dds");
  const std::string printer = read(std::string(DDS_CORPUS) + "/prtf/INVOICE.dds");
  for (const char* name : {"src.dds", "my file.dds"}) write(name, display);
  for (const char* name : {"inv.dds", "my invoice.dds"}) write(name, printer);

  const std::vector<std::string> commands = readmeCommands();
  ASSERT_GE(commands.size(), 9u);
  std::map<std::string, int> forms;
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    for (const char* form : {"-PRTF", "-PF", "-LF", "--"})
      if (command.find(std::string(" ") + form + " ") != std::string::npos) ++forms[form];
    const int status = std::system(("cd " + shellQuoted(dir_.string()) + " && " + command +
                                    " </dev/null >.out 2>.err").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    const std::string out = read(".out");
    EXPECT_EQ(WEXITSTATUS(status), 0) << out << read(".err");
    if (command.find(" -h") != std::string::npos) {
      EXPECT_EQ(out.rfind("Usage: ddsverify", 0), 0u) << out;
      EXPECT_NE(out.find("\ncrtdspf <source>"), std::string::npos) << out;
      continue;
    }
    const std::size_t listingAt = out.find("  listing: ");
    const std::size_t eventsAt = out.find("  events:  ");
    ASSERT_NE(listingAt, std::string::npos) << out;
    ASSERT_NE(eventsAt, std::string::npos) << out;
    const std::string listing = out.substr(listingAt + 11, out.find('\n', listingAt) - listingAt - 11);
    const std::string events = out.substr(eventsAt + 11, out.find('\n', eventsAt) - eventsAt - 11);
    EXPECT_FALSE(read(listing).empty()) << listing;
    EXPECT_EQ(read(events).rfind("TIMESTAMP", 0), 0u) << events;
    auto extension = [](const std::string& name) {
      std::string e = fs::path(name).extension().string();
      for (char& ch : e) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      return e;
    };
    EXPECT_EQ(extension(listing), ".LST");
    EXPECT_EQ(extension(events), ".EVT");
    EXPECT_EQ(read(".err"), "");
  }
  for (const char* form : {"-PRTF", "-PF", "-LF", "--"}) EXPECT_GT(forms[form], 0) << form;
}

// The keywords of a physical- or logical-file field are checked against the
// field once its type, length and decimal positions are known: each line of
// the source below holds one field and the messages it should get.
TEST_F(CommandLineTest, DatabaseFieldKeywordsAreCheckedAgainstTheirField) {
  struct Field {
    const char* name;
    const char* length;
    const char* type;
    const char* decimals;
    const char* keywords;
    std::vector<int> ids;
  };
  const Field physical[] = {
      {"CHARCODE", "   10", "A", "  ", "EDTCDE(J)", {5243}},
      {"LONGY", "    9", "P", " 0", "EDTCDE(Y)", {7560}},
      {"GOODY", "    8", "P", " 0", "EDTCDE(Y)", {}},
      {"SHORTW", "    4", "P", " 0", "EDTCDE(W)", {7560}},
      {"HOSTCODE", "    9", "P", " 0", "EDTCDE(5)", {95}},
      {"DOWN", "    5", "S", " 0", "RANGE(9 1)", {5239}},
      {"UP", "    5", "S", " 0", "RANGE(1 9)", {}},
      {"REPEATS", "    5", "A", "  ", "VALUES('A' 'B' 'A')", {5241}},
      {"SINGLE", "   12", "F", " 2", "", {7635}},
      {"DOUBLE", "   12", "F", " 2", "FLTPCN(*DOUBLE)", {}},
      {"WIDE", "  300", "A", "  ", "CHECK(VNE)", {7725, 7520}},
      {"SHIFTD", "    5", "S", " 2", "REFSHIFT(D)", {7696, 7520}},
  };
  const Field logical[] = {
      {"CHARCODE", "   10", "A", "  ", "EDTCDE(J)", {5243}},
      {"SHORTW", "    4", "P", " 0", "EDTCDE(W)", {7560}},
      {"SAME", "    5", "S", " 0", "RANGE(5 5)", {5239}},
      {"REPEATS", "    5", "S", " 0", "VALUES(1 1)", {5241}},
  };
  const auto source = [](const char* record, const auto& fields) {
    std::vector<std::string> lines{ddsStatement({{17, "R"}, {19, "REC"}, {45, record}})};
    for (const Field& f : fields)
      lines.push_back(ddsStatement({{19, f.name}, {30, f.length}, {35, f.type}, {36, f.decimals}, {45, f.keywords}}));
    return ddsSourceText(lines);
  };
  const struct {
    const char* option;
    const char* file;
    const char* record;
    const Field* fields;
    size_t count;
  } runs[] = {{"-PF", "fields.pf", "", physical, std::size(physical)},
              {"-LF", "fields.lf", "PFILE(BASE)", logical, std::size(logical)}};
  for (const auto& r : runs) {
    SCOPED_TRACE(r.option);
    write(r.file, source(r.record, std::vector<Field>(r.fields, r.fields + r.count)));
    const ProgramRun run_ = run({r.option, std::string(r.file) + ";"});
    ASSERT_NE(run_.status, -1) << run_.err;
    std::map<int, std::vector<int>> byLine;
    for (const DdsFinding& f : findingsOf("fields.EVT"))
      if (f.line > 1) byLine[f.line].push_back(f.id);
    for (size_t i = 0; i < r.count; ++i) {
      std::vector<int> got = byLine[static_cast<int>(i) + 2];
      std::vector<int> want = r.fields[i].ids;
      std::sort(got.begin(), got.end());
      std::sort(want.begin(), want.end());
      EXPECT_EQ(got, want) << r.fields[i].name << " " << r.fields[i].keywords;
    }
  }
}
