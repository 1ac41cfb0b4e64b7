// A run on a host system with the stand-in host: externally described files
// whose descriptions the host holds, user edit codes the host describes, the
// sort sequence table it gives and the CCSIDs it judges.
#include "rpg/rpgcheck/tests/hostfixture.h"
#include "rpg/rpgcheck/tests/runfixture.h"

#include "rpg/rpgcheck/host/copymember.h"
#include "rpg/rpgcheck/host/hostservices.h"
#include "rpg/rpgcheck/core/textcase.h"
#include "comm/linkpipe/ipcglobal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <cstdio>

namespace {

namespace fs = std::filesystem;
using rpgtest::briefs;
using rpgtest::cols;
using rpgtest::kHostServer;

using rpgcheck::lower;
using rpgcheck::upper;

// The messages of a run that are more than notes (severity above 0), as
// run_outcome::brief writes them.
briefs significant(const rpgtest::run_outcome& outcome) {
  const briefs all = outcome.brief();
  briefs out;
  for (std::size_t i = 0; i < all.size() && i < outcome.messages.size(); ++i)
    if (outcome.messages[i].severity > 0) out.push_back(all[i]);
  return out;
}

class HostDescribedFiles : public rpgtest::host_server_fixture {
protected:
  // The corpus' description members, /COPY members and prototypes, each
  // put into the source file of MYLIB that its folder names.
  void put_corpus_members() {
    const std::pair<const char*, const char*> folders[] = {
        {"qddssrc", "QDDSSRC"}, {"qcpysrc", "QCPYSRC"}, {"qrpglesrc", "QRPGLESRC"}};
    for (const auto& [folder, file] : folders)
      for (const auto& e : fs::directory_iterator(fs::path(RPG_CORPUS_DIR) / folder)) {
        // A member named with a national character in the local file's UTF-8
        // spelling is not a name of the stand-in host: it stays local.
        const std::string stem = e.path().stem().string();
        if (std::any_of(stem.begin(), stem.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
          continue;
        std::string type = upper(e.path().extension().string().substr(1));
        library_.putMemberText("MYLIB", file, upper(e.path().stem().string()), type,
                               testsupport::readFile(e.path()));
      }
  }
};

// The files a program takes descriptions of: externally described files of
// its file statements, EXTNAME files and externally described structures.
std::vector<std::string> described_files(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  auto name_at = [](const std::string& line, std::size_t from, std::size_t width) {
    std::string n = line.size() > from ? line.substr(from, width) : std::string();
    n.erase(n.find_last_not_of(' ') + 1);
    n.erase(0, n.find_first_not_of(' '));
    return upper(n);
  };
  for (const std::string& line : lines) {
    if (line.size() < 22 || line[6] == '*') continue;
    const char spec = static_cast<char>(std::toupper(static_cast<unsigned char>(line[5])));
    const char described = static_cast<char>(std::toupper(static_cast<unsigned char>(line[21])));
    if (spec == 'F' && described == 'E') out.push_back(name_at(line, 6, 10));
    if (spec == 'D' && described == 'E') {
      const std::string text = upper(line);
      const auto at = text.find("EXTNAME(");
      if (at != std::string::npos) out.push_back(name_at(text.substr(at + 8, text.find_first_of(":)", at) - at - 8), 0, 10));
      else out.push_back(name_at(line, 6, 15));
    }
  }
  return out;
}

TEST_F(HostDescribedFiles, CorpusProgramsVerifyCleanWithTheHostHoldingTheirFiles) {
  put_corpus_members();
  // The programs whose described files all have their descriptions in the
  // corpus (the others name files the corpus does not describe).
  std::vector<fs::path> sources;
  for (const auto& e : fs::directory_iterator(RPG_CORPUS_DIR))
    if (e.is_regular_file() && e.path().extension() == ".rpgle") sources.push_back(e.path());
  std::sort(sources.begin(), sources.end());
  int described = 0;
  for (const auto& source : sources) {
    std::vector<std::string> lines;
    std::ifstream in(source);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const auto files = described_files(lines);
    const bool all_known = std::all_of(files.begin(), files.end(), [](const std::string& f) {
      for (const char* ext : {".pf", ".lf", ".dspf", ".prtf"})
        if (fs::exists(fs::path(RPG_CORPUS_DIR) / "qddssrc" / (lower(f) + ext))) return true;
      return false;
    });
    if (files.empty() || !all_known) continue;
    ++described;
    SCOPED_TRACE(source.filename().string());
    rpgtest::fixture_dir d;
    d.write(source.filename().string(), lines);
    const auto outcome = d.verify(source.filename().string(), nullptr, kHostServer);
    for (const auto& m : outcome.messages)
      EXPECT_LT(m.severity, 20) << m.id << " at " << m.file << "/" << m.line << ": " << m.text;
  }
  EXPECT_GE(described, 8) << "programs with host-described files";
}

// SAVEIND reaching the display file's lowest response indicator (CA03 of
// the screen) is reported at the keyword, and the file is then passed by:
// its USROPN without OPEN is not reported as well.
TEST_F(HostDescribedFiles, SavedIndicatorsMustLieBelowTheResponseIndicators) {
  library_.putMemberText("MYLIB", "QDDSSRC", "CUSTSCR", "DSPF",
                         testsupport::readFile(fs::path(RPG_CORPUS_DIR) / "qddssrc" / "custscr.dspf"));
  const struct {
    const char* name;
    const char* keywords;
    briefs expected;
  } cases[] = {
      {"below the response indicators", "MAXDEV(*FILE) SAVEIND(2) USROPN", {"RNF7062@1:1"}},
      {"reaching them", "MAXDEV(*FILE) SAVEIND(5) USROPN", {"RNF7100@2:58"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rpgtest::fixture_dir d;
    d.write("main.rpgle", {"     FCUSTSCR   CF   E             WORKSTN SFILE(CUSTSFL:SflRrn)",
                           cols({{6, "F"}, {44, c.keywords}}),
                           cols({{6, "D"}, {7, "SflRrn"}, {24, "S"}, {39, "4"}, {42, "0"}}),
                           cols({{6, "C"}, {26, "WRITE"}, {36, "CUSTSFL"}}), rpgtest::kCalcLine});
    const auto outcome = d.verify("main.rpgle", nullptr, kHostServer);
    EXPECT_EQ(significant(outcome), c.expected) << outcome.events;
  }
}

// SLN needs a record format whose start line the program gives (SLNO(*VAR));
// the host's format list marks such formats.
TEST_F(HostDescribedFiles, AStartLineFieldNeedsAFormatWithAVariableStartLine) {
  library_.putMemberText("MYLIB", "QDDSSRC", "WINSCR", "DSPF",
                         text_of({"     A          R WINREC                    SLNO(*VAR)",
                                  "     A            WCUST          7S 0B  3 10"}));
  library_.putMemberText("MYLIB", "QDDSSRC", "PLAINSCR", "DSPF",
                         text_of({"     A          R PROMPT", "     A            PNUM           7S 0B  3 20"}));
  struct Case {
    const char* name;
    std::string file_line;
    briefs expected;
  };
  const Case cases[] = {
      {"a format with a variable start line",
       cols({{6, "F"}, {7, "WINSCR"}, {17, "CF"}, {22, "E"}, {36, "WORKSTN"}, {44, "SLN(Line)"}}), {}},
      {"formats with fixed lines",
       cols({{6, "F"}, {7, "PLAINSCR"}, {17, "CF"}, {22, "E"}, {36, "WORKSTN"}, {44, "SLN(Line)"}}),
       {"RNF2029@1:48"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rpgtest::fixture_dir d;
    d.write("main.rpgle", {c.file_line, cols({{6, "D"}, {7, "Line"}, {24, "S"}, {39, "2"}, {40, "S"}, {42, "0"}}),
                           rpgtest::kCalcLine});
    const auto outcome = d.verify("main.rpgle", nullptr, kHostServer);
    EXPECT_EQ(significant(outcome), c.expected) << outcome.events;
  }
}

TEST_F(HostDescribedFiles, AFileTheHostCannotDescribeIsReportedAtItsName) {
  put_corpus_members();
  // A display file that keeps its indicators in the records.
  library_.putMemberText("MYLIB", "QDDSSRC", "PLAINSCR", "DSPF",
                         text_of({"     A          R PROMPT", "     A                                      CA03(03 'Exit')",
                                  "     A            PNUM           7S 0B  3 20"}));
  // A printer file.
  library_.putMemberText("MYLIB", "QDDSSRC", "CUSTPRT", "PRTF",
                         text_of({"     A          R HEADING                   SKIPB(1)",
                                  "     A                                     2'Customers'"}));
  const std::string indicators = cols({{6, "D"}, {7, "Inds"}, {24, "DS"}, {38, "99"}});
  const std::string exit_indicator = cols({{6, "D"}, {8, "Exit"}, {40, "N"}, {44, "OVERLAY(Inds:3)"}});
  struct Case {
    const char* name;
    std::string file_line;
    briefs expected;
    bool with_indicator_structure = false;
  };
  const Case cases[] = {
      {"database file", cols({{6, "F"}, {7, "CUSTMAST"}, {17, "IF"}, {22, "E"}, {34, "K"}, {36, "DISK"}}), {}},
      {"display file", cols({{6, "F"}, {7, "CUSTSCR"}, {17, "CF"}, {22, "E"}, {36, "WORKSTN"}}), {}},
      {"no such file", cols({{6, "F"}, {7, "NOFILE"}, {17, "IF"}, {22, "E"}, {36, "DISK"}}), {"RNF2120@1:7"}},
      // INDDS needs the file's indicators kept apart (INDARA).
      {"display file with an indicator area",
       cols({{6, "F"}, {7, "CUSTSCR"}, {17, "CF"}, {22, "E"}, {36, "WORKSTN"}, {44, "INDDS(Inds)"}}), {}, true},
      {"display file without one",
       cols({{6, "F"}, {7, "PLAINSCR"}, {17, "CF"}, {22, "E"}, {36, "WORKSTN"}, {44, "INDDS(Inds)"}}),
       {"RNF2565@1:44"}, true},
      {"printer file", cols({{6, "F"}, {7, "CUSTPRT"}, {17, "O"}, {22, "E"}, {36, "PRINTER"}}), {}},
      // A workstation file must be a device file.
      {"database file as workstation", cols({{6, "F"}, {7, "VENDMAST"}, {17, "CF"}, {22, "E"}, {36, "WORKSTN"}}),
       {"RNF2086@1:7"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rpgtest::fixture_dir d;
    if (c.with_indicator_structure)
      d.write("main.rpgle", {c.file_line, indicators, exit_indicator, rpgtest::kCalcLine});
    else d.write("main.rpgle", {c.file_line, rpgtest::kCalcLine});
    const auto outcome = d.verify("main.rpgle", nullptr, kHostServer);
    EXPECT_EQ(significant(outcome), c.expected) << outcome.events;
  }
  // A server the request layer does not know: the look-up fails, the file is
  // reported and the run goes on.
  rpgtest::fixture_dir d;
  d.write("main.rpgle", {cases[0].file_line, rpgtest::kCalcLine});
  const auto outcome = d.verify("main.rpgle", nullptr, "NOSRV");
  EXPECT_EQ(significant(outcome), (briefs{"RNF0401@1:1", "RNF2120@1:7"})) << outcome.events;
}

TEST_F(HostDescribedFiles, UserEditCodesAreEditedByTheHost) {
  // Edit code 5 of this host: thousands separated, a decimal point and a
  // trailing minus; code 9 is not described.
  fs::create_directories(hostRoot_.path() / "QSYS");
  std::ofstream(hostRoot_.path() / "QSYS" / "QEDIT5.EDTD") << "separator=,\ndecimal=.\nright=-\n";
  struct Case {
    char code;
    int length, decimals;
    int status, edited;
  };
  const Case cases[] = {
      {'5', 7, 2, rpgcheck::kHostOk, 10},  // 00,000.00-
      {'5', 3, 0, rpgcheck::kHostOk, 4},   // 000-
      {'5', 9, 0, rpgcheck::kHostOk, 12},  // 000,000,000-
      {'9', 7, 2, 22, 7},                  // not described: the unedited length
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.code) + " " + std::to_string(c.length) + "," + std::to_string(c.decimals));
    int edited = -1;
    EXPECT_EQ(rpgcheck::host_edit_length(kHostServer, c.code, c.length, c.decimals, "", edited), c.status);
    EXPECT_EQ(edited, c.edited);
  }
  // Through a run: %EDITC with a user edit code the host describes, and
  // with one it does not.
  struct RunCase {
    const char* code;
    briefs expected;
  };
  const RunCase runs[] = {{"5", {}}, {"9", {"RNF8005"}}};
  for (const auto& r : runs) {
    SCOPED_TRACE(std::string("%EDITC code ") + r.code);
    rpgtest::fixture_dir d;
    d.write("main.rpgle", {cols({{6, "D"}, {7, "Amount"}, {24, "S"}, {39, "7"}, {40, "P"}, {42, "2"}}),
                           cols({{6, "D"}, {7, "Text"}, {24, "S"}, {38, "20"}, {40, "A"}}),
                           cols({{6, "C"}, {26, "EVAL"}, {36, std::string("Text = %EDITC(Amount : '") + r.code + "')"}}),
                           rpgtest::kCalcLine});
    briefs ids;
    const auto outcome = d.verify("main.rpgle", nullptr, kHostServer);
    for (const auto& m : outcome.messages)
      if (m.severity > 0) ids.push_back(m.id);
    EXPECT_EQ(ids, r.expected);
  }
}

}  // namespace

namespace {

class HostSortSequence : public rpgtest::host_server_fixture {};

TEST_F(HostSortSequence, TheSortSequenceTableIsAskedOfTheHost) {
  struct Case {
    const char* name;
    std::string control;
    briefs host, local;
  };
  const Case cases[] = {
      {"a language table of the host", "ALTSEQ(*EXT) SRTSEQ(*LANGIDSHR) LANGID('ENU')", {}, {"RNF8070@2:1"}},
      {"a table the host does not have", "ALTSEQ(*EXT) SRTSEQ('MYLIB/NOSEQ')", {"RNF8070@2:1"}, {"RNF8070@2:1"}},
      {"a table known only when the program runs", "ALTSEQ(*EXT) SRTSEQ(*JOBRUN)", {"RNF8071@2:1"},
       {"RNF8071@2:1"}},
      {"the job's table in the job's language", "ALTSEQ(*EXT) SRTSEQ(*JOB) LANGID(*JOB)", {}, {"RNF8070@2:1"}},
      // The job's table is a language table: its weights depend on the
      // language the program runs under. Without the host nothing is known
      // of the job's table, so the request simply fails.
      {"the job's language table under the run-time language", "ALTSEQ(*EXT) SRTSEQ(*JOB) LANGID(*JOBRUN)",
       {"RNF8071@2:1"}, {"RNF8070@2:1"}},
      {"a language the host has no table for", "ALTSEQ(*EXT) SRTSEQ(*JOB) LANGID('XYZ')", {"RNF8070@2:1"},
       {"RNF8070@2:1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rpgtest::fixture_dir d;
    d.write("main.rpgle", {cols({{6, "H"}, {7, c.control}}), rpgtest::kCalcLine});
    EXPECT_EQ(d.verify("main.rpgle", nullptr, kHostServer).brief(), c.host);
    EXPECT_EQ(d.verify("main.rpgle").brief(), c.local);
  }
}


// The listing's sort-sequence block: the setting (for *JOB the job's own
// sequence), a named table with its library, the language and the value the
// host gave for it; a retrieved table follows with its differing entries.
TEST_F(HostSortSequence, TheListingShowsTheSequenceAndLanguage) {
  struct Case {
    const char* name;
    std::string control;
    const char* system;
    std::string setting;                  // from column 64 of the setting line
    std::string table, library;           // columns 47 and 66 of the table line; none when empty
    std::string language, value;          // column 64 of the language lines; none when empty
    bool weights;                         // the table of differing entries follows
  };
  const Case cases[] = {
      {"the job's table, resolved by the host", "ALTSEQ(*EXT) SRTSEQ(*JOB) LANGID(*JOB)", kHostServer, "*LANGIDSHR",
       "*LANGIDSHR", "QSYS", "*JOB", "ENU", true},
      // The request for the job's language fails; the job's own sequence is
      // asked for on its own and shown, the table is not taken.
      {"the job's sequence after a failed request", "ALTSEQ(*EXT) SRTSEQ(*JOB) LANGID('XYZ')", kHostServer, "*HEX",
       "*HEX", "", "XYZ", "", false},
      {"a named table of a library", "ALTSEQ(*EXT) SRTSEQ('MYLIB/SEQ1')", "LOCAL", "SEQ1", "SEQ1", "MYLIB", "", "",
       false},
      {"the hexadecimal sequence", "ALTSEQ(*EXT) SRTSEQ(*HEX)", "LOCAL", "*HEX", "", "", "", "", true},
  };
  // A listing line's first character is its carriage control: column n is
  // at index n.
  const auto value_at = [](const std::string& line, std::size_t column) {
    if (line.size() <= column) return std::string();
    std::string v = line.substr(column);
    return v.substr(0, v.find(' '));
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rpgtest::fixture_dir d;
    d.write("main.rpgle", {cols({{6, "H"}, {7, c.control}}), rpgtest::kCalcLine});
    rpgcheck::verify_options options;
    rpgcheck::set_default_options(options);
    options.output_listing = 1;
    options.listing_file[0] = '\0';
    std::snprintf(options.listing_dir, sizeof options.listing_dir, "%s", d.path().string().c_str());
    d.verify("main.rpgle", &options, c.system);
    std::vector<std::string> listing;
    {
      std::istringstream in(testsupport::readFile(d.path() / "main.LST"));
      for (std::string line; std::getline(in, line);) listing.push_back(line);
    }
    const auto line_of = [&](const char* label) -> std::string {
      for (const auto& l : listing)
        if (l.find(label) != std::string::npos) return l;
      return {};
    };
    const std::string setting = line_of("Sort sequence . . ."), table = line_of("Sort sequence table");
    ASSERT_FALSE(setting.empty());
    EXPECT_EQ(setting.find("Sort sequence"), 12u) << setting;
    EXPECT_EQ(value_at(setting, 64), c.setting);
    EXPECT_EQ(value_at(table, 47), c.table);
    EXPECT_EQ(value_at(table, 66), c.library);
    EXPECT_EQ(value_at(line_of("Language identifier . "), 64), c.language);
    EXPECT_EQ(value_at(line_of("Language value"), 64), c.value);
    const std::string differing = line_of("Entries that differ");
    EXPECT_EQ(!differing.empty(), c.weights);
  }
}

// A run with the local cache asks with the cache bits: the first run fills
// the cache from the host, later ones read it (or refresh it) and get the
// same table; with no cache directory set up the look-up fails.
TEST_F(HostSortSequence, ARunWithTheLocalCacheGetsTheSameTable) {
  rpgtest::fixture_dir d;
  d.write("main.rpgle", {cols({{6, "H"}, {7, "ALTSEQ(*EXT) SRTSEQ(*LANGIDSHR) LANGID('ENU')"}}), rpgtest::kCalcLine});
  const auto run = [&](int refresh) {
    rpgcheck::verify_options options;
    rpgcheck::set_default_options(options);
    options.use_cache = 1;
    options.refresh_cache = refresh;
    return d.verify("main.rpgle", &options, kHostServer).brief();
  };
  testsupport::TempDir cache("rpghostcache");
  std::snprintf(szLSFDir, kLsfDirSize, "%s", cache.path().c_str());
  EXPECT_EQ(run(0), briefs{});
  const auto entries = [&] {
    return std::distance(std::filesystem::directory_iterator(cache.path()), std::filesystem::directory_iterator());
  };
  const auto filled = entries();
  EXPECT_GT(filled, 0) << "the cache holds the table";
  EXPECT_EQ(run(1), briefs{});
  EXPECT_EQ(run(0), briefs{});
  EXPECT_EQ(entries(), filled);
  szLSFDir[0] = '\0';
  EXPECT_EQ(run(0), briefs{"RNF0099@2:1"});
}

TEST_F(HostSortSequence, TheHostsWeightsOrderCompileTimeData) {
  // Upper and lower case weigh the same in the host's shared language table,
  // so "B" then "b" is in ascending order there; by their codes it is not.
  const std::vector<std::string> source = {
      cols({{6, "H"}, {7, "ALTSEQ(*EXT) SRTSEQ(*LANGIDSHR) LANGID('ENU')"}}),
      cols({{6, "D"}, {7, "Names"}, {24, "S"}, {39, "1"}, {40, "A"}, {44, "DIM(2) CTDATA PERRCD(1) ASCEND"}}),
      rpgtest::kCalcLine,
      "**CTDATA Names",
      "B",
      "b",
  };
  rpgtest::fixture_dir d;
  d.write("main.rpgle", source);
  EXPECT_EQ(significant(d.verify("main.rpgle", nullptr, kHostServer)), briefs{});
  std::vector<std::string> hex = source;
  hex[0] = cols({{6, "H"}, {7, "ALTSEQ(*EXT) SRTSEQ(*HEX)"}});
  d.write("main.rpgle", hex);
  EXPECT_EQ(significant(d.verify("main.rpgle", nullptr, kHostServer)).size(), 1u) << "out of sequence by the codes";
  // The entries are compared in the host's code page, as the host of the run
  // translates them: a run whose host cannot translate ends there.
  const auto outcome = d.verify("main.rpgle", nullptr, "NOSRV");
  EXPECT_EQ(significant(outcome), briefs{"RNF0400@6:1"}) << outcome.events;
  EXPECT_EQ(outcome.result, 8);
}
}  // namespace

namespace {

class HostCcsids : public rpgtest::host_server_fixture {};

TEST_F(HostCcsids, TheHostTellsWhetherACcsidSuitsTheData) {
  struct Case {
    const char* name;
    std::string definition;
    bool accepted;
  };
  const Case cases[] = {
      {"UCS-2 data in a UCS-2 CCSID", cols({{6, "D"}, {7, "Label"}, {24, "S"}, {38, "30"}, {40, "C"}, {44, "CCSID(13488)"}}),
       true},
      {"graphic data in a UCS-2 CCSID",
       cols({{6, "D"}, {7, "Label"}, {24, "S"}, {38, "30"}, {40, "G"}, {44, "CCSID(13488)"}}), false},
      {"UCS-2 data in a single-byte CCSID",
       cols({{6, "D"}, {7, "Label"}, {24, "S"}, {38, "30"}, {40, "C"}, {44, "CCSID(37)"}}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rpgtest::fixture_dir d;
    d.write("main.rpgle", {c.definition, rpgtest::kCalcLine});
    const auto host = d.verify("main.rpgle", nullptr, kHostServer).brief();
    // The host answers as the verifier's own table does on a local run.
    EXPECT_EQ(host, d.verify("main.rpgle").brief());
    EXPECT_EQ(host.empty(), c.accepted) << (host.empty() ? "" : host.front());
  }
}

}  // namespace
