// The corpus of real programs written by others (../shared/corpus/rpg beside
// the checkout), each verified through the rpgverify program in its folder as
// a user runs it: no message of severity 20 or more but those of a /COPY
// member or description the repository did not hold, except for the programs
// kept below, each with its reason, each checked to still fail. The editor's
// verify of ten of them gives the command line's diagnostics.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

#include "platform/testsupport/corpus.h"
#include "rpg/rpgcheck/tests/realcorpus.h"
#include "rpg/rpgcheck/tests/runfixture.h"

namespace realcorpus_test {
namespace {

namespace fs = std::filesystem;

// One row of the kept list. The test holds a row to two things: its folder exists in the corpus,
// and its program still gives at least one error that counts.
struct kept_program {
  // The whole folder name, number and suffix included, compared exactly and with case:
  // "009_ORD900" would not match the folder "009_ORD900.PGM".
  const char* folder;
  // Text for the reader, printed when the program no longer gives errors. The message ids in it
  // are not compared with those of the run, so it has to be updated by hand when the errors of a
  // program change.
  const char* reason;
};

// Programs that still give messages of severity 20 or more: a fault of the
// program, a language element of a later release, a message kept as the
// language has it, or names of a member the repository did not hold.
const kept_program kKept[] = {
    {"008_LOG100.PGM",
     "the /COPY names the member by its repository file name, with '-', no member name (RNF0272)"},
    {"009_ORD900.PGM",
     "DTAARA with a quoted data area name (RNF3343), kept as the language has it"},
    {"010_ORD901.PGM",
     "%DEC of a date (RNF0327), a later release"},
    {"016_IFSLEGACY-IFS_Sample_legacy_RPG_Column_Based.pgm",
     "a quoted /COPY or /INCLUDE path (RNF0272), a later release; its names follow (RNF7030)"},
    {"020_SFLSNIP1-Old_Column_Based",
     "a snippet whose file and calculation lines stand one column off: a fault of the program"},
    {"025_CDTRN02R",
     "LIKEREC (RNF3308), a later release"},
    {"038_AIR06_03",
     "names from /COPY members or descriptions the repository does not hold (RNF7030 and what follows)"},
    {"039_BLOBSRV",
     "SQLTYPE (RNF3308), a later release"},
    {"040_BNK_TFRR",
     "names from /COPY members or descriptions the repository does not hold (RNF7030 and what follows)"},
    {"042_IFS2BLOB_T",
     "SQLTYPE (RNF3308), a later release"},
    {"046_SVAIRPDF",
     "names from a /COPY member the repository does not hold (RNF7030); a qualified name broken after its period onto the next line (RNF0623 and what follows), which the language does not join"},
    {"048_XMLEX2R",
     "LIKEREC (RNF3308), %SCANRPL (RNF0604) and LIKE of a qualified subfield (RNF0622), a later release"},
    {"049_jsonread2",
     "names from /COPY members or descriptions the repository does not hold (RNF7030 and what follows)"},
    {"050_vardemo1",
     "names from /COPY members or descriptions the repository does not hold (RNF7030 and what follows)"},
    {"051_SIPR01",
     "comment lines with the asterisk in column 6, not 7 (RNF0257): a fault of the program"},
    {"053_PGRLO003",
     "DTAARA with a quoted name (RNF3343, kept) and %DEC of character data (RNF0327, a later release)"},
    {"054_PGRLO010V2",
     "DTAARA with a quoted name (RNF3343, kept) and %DEC of character data (RNF0327, a later release)"},
    {"055_PINTO028",
     "DTAARA with a quoted data area name (RNF3343), kept as the language has it"},
    {"056_PINTO050V0",
     "DTAARA with a quoted data area name (RNF3343), kept as the language has it"},
    {"057_PPRDO011",
     "DTAARA with a quoted data area name (RNF3343), kept as the language has it"},
    {"058_PPRDO105V0",
     "DTAARA with a quoted data area name (RNF3343), kept as the language has it"},
    {"059_RCOBO016V1",
     "DTAARA with a quoted data area name (RNF3343), kept as the language has it"},
    {"060_RGRLO017__",
     "DTAARA with a quoted name (RNF3343, kept); its interfaces differ from the prototypes of the /COPY member beside it (RNF3764, RNF3765): a fault of the program"},
    {"061_RINTO051",
     "DTAARA with a quoted data area name (RNF3343), kept as the language has it"},
    {"062_RPRDO023",
     "DTAARA with a quoted name (RNF3343, kept) and %DEC of character data (RNF0327, a later release)"},
    {"063_RPRDO036V3",
     "DTAARA with a quoted name (RNF3343, kept) and %DEC of character data (RNF0327, a later release)"},
    {"064_RPRDT015V1",
     "DTAARA with a quoted data area name (RNF3343), kept as the language has it"},
    {"065_decompress.pgm",
     "the MAIN control keyword (RNF1301) and OPTIONS(*TRIM) (RNF3744), a later release"},
    {"067_lnkdbsqlo",
     "a quoted /COPY path (RNF0272) and OPTIONS(*TRIM) (RNF3744), a later release"},
    {"070_lstpgmmodr.pgm",
     "names from /COPY members or descriptions the repository does not hold (RNF7030 and what follows)"},
    {"072_poplog.pgm",
     "a fixed-form DO in /FREE (RNF5503) and a call left unfinished (RNF0312): a fault of the program"},
    {"073_sendbkup.1.pgm",
     "names from /COPY members or descriptions the repository does not hold (RNF7030 and what follows)"},
    {"074_sendbkup.5.pgm",
     "names from /COPY members or descriptions the repository does not hold (RNF7030 and what follows)"},
    {"075_simult2.pgm",
     "a quoted /COPY or /INCLUDE path (RNF0272), a later release; its names follow (RNF7030)"},
    {"077_sqlifs.pgm",
     "SQLTYPE (RNF3308), a later release"},
    {"079_A_TESTRMT",
     "// comments on fixed-form lines (RNF0257 and what follows), a later release"},
    {"081_CHKLICEXPD",
     "fixed-form specifications after /FREE without /END-FREE (RNF5505, RNF0202 and what follows), a later release"},
    {"082_CLRMQMSG",
     "names from /COPY members the repository does not hold (RNF7030)"},
    {"084_JYMONMQ",
     "names from /COPY members the repository does not hold (RNF7030)"},
    {"085_LBCPYNV",
     "a snippet with text before its first statement: a fault of the program"},
    {"089_RTVMQMQATR",
     "names from /COPY members the repository does not hold (RNF7030)"},
    {"090_SKTEXITCNN",
     "LIKEDS with OVERLAY on a subfield (RNF3372), a later release"},
    {"094_CBX167",
     "OPTIONS(*TRIM) (RNF3744), a later release"},
    {"096_CBX247",
     "names from /COPY members or descriptions the repository does not hold (RNF7030 and what follows)"},
    {"097_CBX248V",
     "OPTIONS(*TRIM) (RNF3744) and %ADDR with *DATA (RNF0317), a later release"},
    {"098_CBX249",
     "%ADDR with *DATA (RNF0317), a later release; names from a member the repository does not hold (RNF7030)"},
    {"099_CBX249V",
     "OPTIONS(*TRIM) (RNF3744) and %ADDR with *DATA (RNF0317), a later release"},
    {"100_CBX2501",
     "a subfield without a length, sized by the subfields that overlay it (RNF7030 for it and them), a later release"},
    {"101_CBX2503",
     "a subfield without a length, sized by the subfields that overlay it (RNF7030 for it and them), a later release"},
    {"104_AMQ3CBF4",
     "names from /COPY members the repository does not hold (RNF7030)"},
    {"105_AMQ3ECH4",
     "structures and names from /COPY members the repository does not hold (RNF3530, RNF7030); %BITAND (RNF0604), a later release"},
    {"106_AMQ3INQ4",
     "structures and names from /COPY members the repository does not hold (RNF3530, RNF7030); %BITAND (RNF0604), a later release"},
    {"107_AMQ3IQM4",
     "structures and names from /COPY members the repository does not hold (RNF3530, RNF7030); %ADDR with *DATA (RNF0317), a later release"},
    {"108_AMQ3PUB4",
     "names from /COPY members the repository does not hold (RNF7030)"},
    {"109_AMQ3PUT4",
     "names from /COPY members the repository does not hold (RNF7030)"},
    {"110_AMQ3REQ4",
     "names from /COPY members the repository does not hold (RNF7030)"},
    {"111_AMQ3SET4",
     "structures and names from /COPY members the repository does not hold (RNF3530, RNF7030); %BITAND (RNF0604), a later release"},
    {"112_AMQ3SRV4",
     "names from /COPY members the repository does not hold (RNF7030)"},
    {"113_AMQ3STM4",
     "names from /COPY members the repository does not hold (RNF7030)"},
    {"114_AMQ3SUB4",
     "names from /COPY members the repository does not hold (RNF7030)"},
    {"115_AMQ3TRG4",
     "names from /COPY members the repository does not hold (RNF7030)"},
    {"116_BMP",
     "a decimal comma inside a call's parentheses, where a comma separates (RNF0312): kept as the language has it; a literal of 31 digits (RNF0266), a later release"},
    {"117_CLOBSET",
     "SQLTYPE (RNF3308), a later release"},
    {"118_DMPIFSR",
     "a member included inside a /FREE block read as fixed form (RNF0257, RNF0202 and what follows) and %BITAND (RNF0604), a later release"},
    {"123_PDFPALETTE",
     "DIM above 32,767 (RNF3452), LIKE of a qualified subfield (RNF0622), a literal of 31 digits (RNF0266) and a subfield sized by the subfields that overlay it (RNF7030), a later release"},
    {"125_SPLF2PDFR",
     "DIM above 32,767 (RNF3452), LIKE of a qualified subfield (RNF0622), a literal of 31 digits (RNF0266), %INT of character data (RNF0325) and a subfield sized by the subfields that overlay it (RNF7030), a later release"},
};

// The messages of severity 20 or more that are not offline ones, "ID@file/line".
std::vector<std::string> errors_of(const std::vector<rpgtest::event_message>& messages) {
  // Keeps the order of the events and any repeated message. An empty result means that the program
  // passes, whatever notes and lesser messages it gave.
  std::vector<std::string> out;
  // The severity alone does not decide: RNF0273, for a member not found, is left out even at
  // severity 30. An undefined name that follows from the missing member, RNF7030, is no offline
  // message and does count, which is why many programs below such a member stand on the list.
  for (const auto& m : messages)
    if (m.severity >= 20 && !realcorpus::offline_message(m.id))
      out.push_back(m.id + "@" + std::to_string(m.file) + "/" + std::to_string(m.line) + ": " + m.text);
  return out;
}

// The check works in both directions. A program off the list fails the test by any error that
// counts, and a program on the list fails it by having none, so the list can neither miss a
// failing program nor keep one that has come to pass.
TEST(RealCorpus, ProgramsGiveNoErrorsButTheKeptOnes) {
  if (!testsupport::haveRealCorpus(realcorpus::rpg_folder())) return;
  // Keyed by folder name for the lookup in the loop; were a folder listed twice, the later reason
  // would replace the earlier one.
  std::map<std::string, std::string> kept;
  for (const kept_program& k : kKept) kept[k.folder] = k.reason;
  // The kept folders met in the corpus, compared with the whole list after the loop.
  std::set<std::string> seen;
  testsupport::TempDir temp("rpgrealcorpus");
  const auto folders = realcorpus::program_folders();
  // program_folders() gives an empty list when the corpus folder cannot be read. Without this line
  // the loop would do nothing and only the kept rows would fail, each with a misleading text.
  ASSERT_FALSE(folders.empty());
  for (const fs::path& folder : folders) {
    const std::string name = folder.filename().string();
    SCOPED_TRACE(name);
    // The name looked for is what follows the first underscore, without regard to case:
    // "040_BNK_TFRR" needs bnk_tfrr.rpgle or bnk_tfrr.sqlrpgle. A folder without such a file ends
    // the whole test at the next line, so later folders are not verified.
    const fs::path program = realcorpus::program_of(folder);
    ASSERT_FALSE(program.empty()) << "no program named like the folder";
    // The extension is appended, not replaced, because folder names can hold periods:
    // "009_ORD900.PGM" gives "009_ORD900.PGM.EVT". Each program has its own events file, outside
    // the corpus folders.
    const fs::path events = temp.path() / (name + ".EVT");
    // The cd happens in the shell that std::system starts, so the test's own current folder stays
    // as it is. The program is named without its folder and finds the /COPY members beside it. Its
    // printed output is dropped; the exit status and the events file are what is judged.
    const std::string command = "cd '" + folder.string() + "' && '" + RPGVERIFY_PROGRAM + "' -e '" + events.string() +
                                "' '" + program.filename().string() + "' > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    // std::system gives a wait status, not the exit code: on Linux an exit with 1 arrives as 256.
    // The code may be taken out only after this check.
    ASSERT_TRUE(WIFEXITED(status));
    const int result = WEXITSTATUS(status);
    // Errors and undelivered members are accepted results here, because the events decide below
    // which messages count. Any other result, such as kRunInternal, is a failure, but the events
    // are still examined after it.
    EXPECT_TRUE(result == rpgcheck::kRunClean || result == rpgcheck::kRunWarnings || result == rpgcheck::kRunErrors ||
                result == rpgcheck::kRunHostMissing)
        << "result " << result;
    const auto errors = errors_of(rpgtest::parse_events(testsupport::readFile(events)));
    const auto k = kept.find(name);
    if (k == kept.end()) {
      // One failure for each message, under the folder name of the trace, so a single run shows
      // everything that is wrong with a program and goes on to the next.
      for (const auto& e : errors) ADD_FAILURE() << e;
    } else {
      // Recorded before the errors are looked at, so a kept program that now passes is reported
      // once, as one to take off the list, and not also as missing from the corpus.
      seen.insert(name);
      EXPECT_FALSE(errors.empty()) << "kept (" << k->second << ") but verified without errors: take it off the list";
    }
  }
  // Finds rows whose folder was renamed, removed or misspelled. The loop goes by the folders on
  // disk and would never come upon such a row.
  for (const kept_program& k : kKept) EXPECT_TRUE(seen.count(k.folder)) << k.folder << " is no program of the corpus";
}

}  // namespace
}  // namespace realcorpus_test
