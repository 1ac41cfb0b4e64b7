/*
 * Feeds whole command lines to readCommandOptions and checks the file names, option values,
 * messages and prompts that come out. The fixture supplies the arguments in writable storage, a
 * string stream as the person answering prompts, and another that collects the output. Results
 * land in two places: the run record info_ and the global option store behind ddsOptions(). Both
 * outlive a single read, as do the collected output and the trace log, so tests that read several
 * commands must clear whatever they compare.
 */
#include <sstream>
#include <string>
#include <vector>

#include "base/toolbase.h"
#include "dds/ddsverify/options.h"
#include "runenv.h"

namespace {

// Declared ahead because expectNames takes it by reference inside the class, while the full
// definition follows the class.
struct NamesCase;

class OptionsTest : public DdsTempDir {
protected:
  void expectNames(const NamesCase& c);
  // Reads the options of one command; the arguments are split at "|".
  void readCommand(const std::vector<std::string>& arguments, const std::string& answers = "") {
    // The arguments are copied into a member because the reader gets pointers to their characters
    // and rewrites options in place; the copies stay readable afterwards. No program name is put
    // in front, so the first pointer is the first real argument.
    args_ = arguments;
    std::vector<char*> argv;
    for (std::string& a : args_) argv.push_back(a.data());
    input_.str(answers);
    // Replacing the text does not reset the stream's state; without this an end of input reached
    // by an earlier command would make the new answers unreadable.
    input_.clear();
    setOptionStreams(&input_, &output_);
    readCommandOptions(&info_, static_cast<int>(argv.size()), argv.data());
  }
  // The id of the ExcInfo that ended option reading, 0 when none did.
  unsigned long readCommandFails(const std::vector<std::string>& arguments,
                                 const std::string& answers = "") {
    // An ExcInfo becomes its id, so that tests can compare it; any other exception passes through
    // and fails the test.
    try {
      readCommand(arguments, answers);
    } catch (const ExcInfo& e) {
      return e.errorId();
    }
    return 0;
  }

  // Not reset by readCommand: a test that reads a second command assigns a new one first if it
  // compares names.
  ddsFileInfo info_;
  std::vector<std::string> args_;
  std::istringstream input_;
  std::ostringstream output_;
};

// One command with the names expected from it. The answers hold one line per prompt, and an empty
// line accepts the default.
struct NamesCase {
  std::vector<std::string> arguments;
  const char* answers;
  const char* source;
  const char* irep;
  const char* object;
  const char* listing;
  const char* events;
  std::vector<int> messages;
};

// Reads the case's command and checks the names and messages it gave.
void OptionsTest::expectNames(const NamesCase& c) {
  // Without a new record and an empty log, names and messages of the previous case would mix with
  // this one's. The option store is not reset here; a test whose cases depend on it does that
  // itself.
  info_ = ddsFileInfo{};
  write("trace.log", "");
  readCommand(c.arguments, c.answers);
  EXPECT_EQ(info_.sourceName.str(), c.source);
  EXPECT_EQ(info_.irepName.str(), c.irep);
  EXPECT_EQ(info_.objectName.str(), c.object);
  EXPECT_EQ(info_.listingName.str(), c.listing);
  EXPECT_EQ(info_.eventsName.str(), c.events);
  EXPECT_EQ(shownMessages(), c.messages);
  EXPECT_EQ(info_.runMode, 3);
}

// The source keeps its path, while the defaults of the other names take just its last part without
// extension: "src/pay.dds" gives "pay.EXR". Commas count positions, so "x,,,my;" names the
// listing, and an option between commas leaves its position empty. With -prtf the object position
// drops out, so "x,a,b,c;" fills irep, listing and events. A semicolon ends the command and with
// it the prompting; a sixth name brings message 84. An empty answer at the source prompt is asked
// again until a name comes.
TEST_F(OptionsTest, NamesFromArgumentsPromptsAndDefaults) {
  const NamesCase cases[] = {
      {{"x"}, "\n\n\n\n", "x.DDS", "x.EXR", "x.OBJ", "x.LST", "x.EVT", {}},
      {{"src/pay.dds;"}, "", "src/pay.dds", "pay.EXR", "pay.OBJ", "pay.LST", "pay.EVT", {}},
      {{"C:\\SRC\\PAY.DDS;"}, "", "C:\\SRC\\PAY.DDS", "PAY.EXR", "PAY.OBJ", "PAY.LST", "PAY.EVT", {}},
      {{"-prtf", "x,a,b,c;"}, "", "x.DDS", "a.EXR", "x.OBJ", "b.LST", "c.EVT", {}},
      {{"x,,,my;"}, "", "x.DDS", "x.EXR", "x.OBJ", "my.LST", "x.EVT", {}},
      {{"x.dds y.exr;"}, "", "x.dds", "y.exr", "x.OBJ", "x.LST", "x.EVT", {}},
      {{"x, -list, y;"}, "", "x.DDS", "x.EXR", "y.OBJ", "x.LST", "x.EVT", {}},
      {{"x.;"}, "", "x..DDS", "x.EXR", "x.OBJ", "x.LST", "x.EVT", {}},
      {{"/home/me/src/Pay.dds;"}, "", "/home/me/src/Pay.dds", "Pay.EXR", "Pay.OBJ", "Pay.LST", "Pay.EVT", {}},
      {{"a,b,c,d,e,f;"}, "", "a.DDS", "b.EXR", "c.OBJ", "d.LST", "e.EVT", {84}},
      {{"2024.dds;"}, "", "2024.dds", "2024.EXR", "2024.OBJ", "2024.LST", "2024.EVT", {}},
      // An answer with only options leaves the position; later prompts are skipped.
      {{"x"}, "-nolist\n", "x.DDS", "x.EXR", "x.OBJ", "x.LST", "x.EVT", {}},
      {{}, "\n\nlate\n\n\n\n\n", "late.DDS", "late.EXR", "late.OBJ", "late.LST", "late.EVT", {}},
  };
  for (const NamesCase& c : cases) {
    // The case without arguments has no front element to read, so it gets a label of its own.
    SCOPED_TRACE(c.arguments.empty() ? std::string("(prompts)") : c.arguments.front());
    expectNames(c);
  }
}

TEST_F(OptionsTest, PromptsOnlyForOpenPositionsOfTheKind) {
  // Three empty answers suffice, one each for irep, listing and events.
  readCommand({"-prtf", "x"}, "\n\n\n");
  const std::string shown = output_.str();
  EXPECT_NE(shown.find(" [x.EXR]: "), std::string::npos);
  EXPECT_EQ(shown.find(" [x.OBJ]: "), std::string::npos);  // a printer file has no object
  EXPECT_NE(shown.find(" [x.LST]: "), std::string::npos);
  EXPECT_NE(shown.find(" [x.EVT]: "), std::string::npos);
}

TEST_F(OptionsTest, MissingSourceEndsWithException104) {
  EXPECT_EQ(readCommandFails({";"}), 104u);
  EXPECT_EQ(shownMessages(), std::vector<int>{85});
  // The log is emptied so that the second command must produce its own message 85.
  write("trace.log", "");
  // End of input at the source prompt.
  EXPECT_EQ(readCommandFails({}, ""), 104u);
  EXPECT_EQ(shownMessages(), std::vector<int>{85});
}

TEST_F(OptionsTest, HelpPrintsTheTextAndEndsWithException121) {
  // "-?" pauses twice where someone can answer, taking a character each time.
  EXPECT_EQ(readCommandFails({"-?"}, "xy"), ExcInfo::alreadyReported);
  const std::string shown = output_.str();
  // A search from the end limited to position 0 succeeds just when the text starts with the
  // string.
  EXPECT_EQ(shown.rfind("crtdspf <source>,<irep>,<object>,<listing>,<events> ;\n  where\n", 0), 0u);
  for (const char* line : {"    <listing> is the name of the source listing\n\n    <events>  is the name of the events file\n\n",
                           "    <events>  .EVT\n    <object>  .OBJ\n\nOptions are delimited by / or -\n",
                           "    /seclvl      generate second level messages  /noseclvl\nDSPF specific options:\n",
                           "    /share       file is shared                  /noshare\n\n\nCurrent debug options are:\n"
                           "    /dumpopt     list all options used by the DDS compiler\n",
                           "Usage: ddsverify [options]", "    --version", "RAVEZUZI.CNF", "Exit status"})
    EXPECT_NE(shown.find(line), std::string::npos) << line;
  // End of input shows that both characters were taken; further down, peeking at 'x' shows that
  // none was.
  EXPECT_EQ(input_.get(), EOF);

  // "-h" and "--help" anywhere before "--" show the same two parts, the
  // program's usage first, and never wait.
  const std::size_t program = shown.find("\nUsage: ddsverify");
  ASSERT_NE(program, std::string::npos);
  for (const char* help : {"-h", "--help"}) {
    // The output stream collects across commands and must be emptied before the next text is
    // compared whole.
    output_.str("");
    EXPECT_EQ(readCommandFails({"x.dds", help}, "xy"), ExcInfo::alreadyReported);
    EXPECT_EQ(output_.str(), shown.substr(program + 1) + "\n" + shown.substr(0, program));
    EXPECT_EQ(input_.peek(), 'x');
  }
  // After "--" it is a file name.
  EXPECT_EQ(readCommandFails({"--", "-h"}), 0u);
  // The name is taken as it stands, without the .DDS extension.
  EXPECT_EQ(info_.sourceName.str(), "-h");
}

// The help shows the command form and the options of the kind named before it.
TEST_F(OptionsTest, HelpShowsTheKindsCommandAndOptions) {
  struct Case {
    std::vector<std::string> arguments;
    const char* first;
    const char* section;
  };
  const Case cases[] = {
      {{"-prtf", "-?"}, "crtprtf <source>,<irep>,<listing>,<events> ;\n",
       "PRTF specific options:\n    /devtype:x   device type, x={SCS,IPDS,AFPDS} /devtype:scs\n"},
      {{"-PRTF", "-h"}, "crtprtf <source>,<irep>,<listing>,<events> ;\n", "PRTF specific options:\n"},
      {{"-icf", "-?"}, "crticff <source>,<irep>,<listing>,<events> ;\n",
       "ICF specific options:\n    None\n(Note: * = unsupported as yet)\n"},
      {{"-pf", "-?"}, "crtpf <source>,<irep>,<object>,<listing>,<events> ;\n",
       "PF specific options:\n    /maint:x     access path: immed, rebld, dly  /maint:immed\n"},
      {{"-lf", "--help"}, "crtlf <source>,<irep>,<object>,<listing>,<events> ;\n", "LF specific options:\n    None\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front() + " " + c.arguments.back());
    output_.str("");
    EXPECT_EQ(readCommandFails(c.arguments, "xy"), ExcInfo::alreadyReported);
    const std::string shown = output_.str();
    // "-?" starts with the kind's command, while "-h" and "--help" put the program's usage first.
    const bool programFirst = c.arguments.back() != "-?";
    EXPECT_EQ(shown.rfind(programFirst ? "Usage: ddsverify" : c.first, 0), 0u) << shown;
    EXPECT_NE(shown.find(c.first), std::string::npos) << shown;
    EXPECT_NE(shown.find(c.section), std::string::npos) << shown;
    int sections = 0;
    // The newline in front matters: without it "PF specific options" would also be found inside
    // "DSPF specific options" and the count would be wrong.
    for (const char* kind : {"DSPF", "PRTF", "PF", "LF", "ICF"})
      sections += shown.find(std::string("\n") + kind + " specific options:\n") != std::string::npos;
    EXPECT_EQ(sections, 1) << "only the kind's own options";
    // The expectation for the object lines is taken from the command form itself, so the two parts
    // of the help must agree.
    const bool object = std::string(c.first).find("<object>") != std::string::npos;
    EXPECT_EQ(shown.find("is the name of the object file") != std::string::npos, object);
    EXPECT_EQ(shown.find("    <object>  .OBJ") != std::string::npos, object);
  }
}

TEST_F(OptionsTest, AnUnknownOptionIsIgnoredWithMessage91) {
  for (const char* option : {"-dumpopt", "-zz:5", "-zz"}) {
    SCOPED_TRACE(option);
    write("trace.log", "");
    info_ = ddsFileInfo{};
    // The commas after "x" skip the irep, so "my" must be the object. A "5" left over from "-zz:5"
    // and read as a name would disturb that.
    readCommand({"x", option, ",,my;"});
    EXPECT_EQ(shownMessages(), std::vector<int>{91});
    EXPECT_EQ(read("trace.log").find("DUMPOPT"), std::string::npos) << "the message has no insert";
    // Reading went on: the value, if any, is no name; the later names count.
    EXPECT_EQ(info_.sourceName.str(), "x.DDS");
    EXPECT_EQ(info_.objectName.str(), "my.OBJ");
  }
}

// The value is fetched through a plain function pointer, which lambdas without captures convert
// to. It is called after the command was read, so it sees the store as that command left it.
struct OptionCase {
  std::vector<std::string> arguments;
  std::vector<int> messages;
  int (*value)();
  int expected;
};

// A refused value leaves the default: "-lc:4" gives message 89 and 60 lines. Some messages come
// with a value that is still taken: "-genlevel 30", with a blank for the colon, gives 86 and sets
// 30. The halves of a page size are judged apart: "70,379" keeps length 70 but falls back to width
// 132. Options also depend on the kind and on each other: -maint is refused with -pf until
// -tarsinfile is given too. Of two opposite options the later one counts.
TEST_F(OptionsTest, OptionValuesAndTheirMessages) {
  const OptionCase cases[] = {
      {{"x", "-lc:4", ";"}, {89}, [] { return ddsOptions().LINECNT; }, 60},
      {{"x", "-lc:255", ";"}, {}, [] { return ddsOptions().LINECNT; }, 255},
      {{"x", "/LINECOUNT:17", ";"}, {}, [] { return ddsOptions().LINECNT; }, 17},
      {{"x", "-genlevel 30", ";"}, {86}, [] { return ddsOptions().GENLEVEL; }, 30},
      {{"x", "-genlevel:x", ";"}, {88}, [] { return ddsOptions().GENLEVEL; }, 20},
      {{"x", "-genlevel:51;"}, {88}, [] { return ddsOptions().GENLEVEL; }, 20},
      {{"-prtf", "x", "-pagesize:66 132", ";"}, {87}, [] { return ddsOptions().PAGESIZE[1]; }, 132},
      {{"-prtf", "x", "-pagesize:70,379", ";"}, {82}, [] { return ddsOptions().PAGESIZE[1]; }, 132},
      {{"-prtf", "x", "-pagesize:70,379", ";"}, {82}, [] { return ddsOptions().PAGESIZE[0]; }, 70},
      {{"-prtf", "x", "-pagesize:0,100", ";"}, {81}, [] { return ddsOptions().PAGESIZE[1]; }, 100},
      {{"-prtf", "x", "-uom:mm", ";"}, {91}, [] { return static_cast<int>(ddsOptions().UOM); }, 0},
      {{"-prtf", "x", "-uom:cm", ";"}, {}, [] { return static_cast<int>(ddsOptions().UOM); }, 2},
      {{"-prtf", "x", "-devtype:ipds", ";"}, {}, [] { return static_cast<int>(ddsOptions().DEVTYPE); }, 1},
      {{"-prtf", "x", "-devtype:xyz", ";"}, {83}, [] { return static_cast<int>(ddsOptions().DEVTYPE); }, 0},
      {{"-prtf", "x", "-ovrflw:abc", ";"}, {90}, [] { return ddsOptions().OVRFLOW; }, 60},
      {{"-prtf", "x", "-lvlchk", ";"}, {91}, [] { return ddsOptions().LVLCHK; }, 1},
      {{"-prtf", "x", "-nolvlchk", ";"}, {91}, [] { return ddsOptions().LVLCHK; }, 1},
      {{"x", "-nolvlchk", ";"}, {}, [] { return ddsOptions().LVLCHK; }, 0},
      {{"-pf", "x", "-maint:dly", ";"}, {91}, [] { return static_cast<int>(ddsOptions().MAINT); }, 0},
      {{"-pf", "-tarsinfile", "x", "-maint:dly", ";"}, {}, [] { return static_cast<int>(ddsOptions().MAINT); }, 2},
      {{"-pf", "-tarsinfile", "x", "-maint:soon", ";"}, {92}, [] { return static_cast<int>(ddsOptions().MAINT); }, 0},
      {{"x", "-seclvl", ";"}, {91}, [] { return ddsOptions().SECLEVEL; }, 0},
      {{"x", "-List", "-NOLIST", ";"}, {}, [] { return ddsOptions().LIST; }, 0},
      {{"x", "-igcdta", ";"}, {}, [] { return ddsOptions().IGCDTA; }, 1},
      {{"-lf", "x", "-igcdta", ";"}, {91}, [] { return ddsOptions().IGCDTA; }, 0},
  };
  for (const OptionCase& c : cases) {
    std::string name;
    for (const std::string& a : c.arguments) name += a + " ";
    SCOPED_TRACE(name);
    // The store is global, so without this a value set by one case could satisfy or spoil the
    // next.
    ddsOptions() = ddsOptionStore{};
    info_ = ddsFileInfo{};
    write("trace.log", "");
    readCommand(c.arguments);
    EXPECT_EQ(shownMessages(), c.messages);
    EXPECT_EQ(c.value(), c.expected);
    // A refused value never becomes a file name.
    EXPECT_EQ(info_.sourceName.str(), "x.DDS");
    EXPECT_EQ(info_.listingName.str(), "x.LST");
  }
}

TEST_F(OptionsTest, SlashWordsThatAreNoOptionsAreFileNames) {
  // Both slash words after the path are options, and the later one wins. "/dumpopt.lst" matches no
  // option as a whole and so becomes the second name, the irep, keeping its own extension; no
  // message is shown, unlike for "-dumpopt".
  readCommand({"/tmp/list/x.dds", "/LIST", "/nolist", "/dumpopt.lst;"});
  EXPECT_EQ(info_.sourceName.str(), "/tmp/list/x.dds");
  EXPECT_EQ(ddsOptions().LIST, 0);
  EXPECT_EQ(info_.irepName.str(), "/dumpopt.lst");
  EXPECT_TRUE(shownMessages().empty());
}

TEST_F(OptionsTest, AbsolutePathsQuotedNamesAndNamesAfterTheEndOfOptions) {
  // Quotes make separators part of a name: blanks, commas, parentheses and semicolons stay, and a
  // doubled quote stands for one, so 'it''s.dds' gives it's.dds. After "--" even "-x, y;.dds" is
  // one name.
  const NamesCase cases[] = {
      // A path that begins with an option's name is a path.
      {{"/src/pay.dds;"}, "", "/src/pay.dds", "pay.EXR", "pay.OBJ", "pay.LST", "pay.EVT", {}},
      {{"-prtf", "/pf/a.dds,/lf/i,/list/l;"}, "", "/pf/a.dds", "/lf/i.EXR", "a.OBJ", "/list/l.LST", "a.EVT", {}},
      {{"\"my file.dds\",,,'a, (b);c.lst';"}, "", "my file.dds", "my file.EXR", "my file.OBJ", "a, (b);c.lst",
       "my file.EVT", {}},
      {{"'it''s.dds';"}, "", "it's.dds", "it's.EXR", "it's.OBJ", "it's.LST", "it's.EVT", {}},
      // After "--" each argument is one name, taken as given (no extension
      // is added); an empty one takes the default.
      {{"-nolist", "--", "-x, y;.dds", "", "", "/lc:5"}, "", "-x, y;.dds", "-x, y;.EXR", "-x, y;.OBJ", "/lc:5",
       "-x, y;.EVT", {}},
      {{"--", "a.dds", "b", "c", "d", "e", "f"}, "", "a.dds", "b", "c", "d", "e", {84}},
  };
  for (const NamesCase& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    ddsOptions() = ddsOptionStore{};
    expectNames(c);
    // The output is not cleared between cases, so this covers each of the earlier ones as well.
    EXPECT_EQ(output_.str(), "");  // no prompts: every name was given or defaulted
    // The "/lc:5" after "--" became the listing's name and must not have changed the line count.
    EXPECT_EQ(ddsOptions().LINECNT, 60);
  }
}

// An option gets a slash in front and upper case letters in the caller's own storage, so the
// arguments must be writable. The length stays the same, and a semicolon at the end is kept:
// "-lc:20;" becomes "/LC:20;".
TEST_F(OptionsTest, ArgumentsAreRewrittenInPlace) {
  readCommand({"x", "-nolist", "-lc:20;"});
  EXPECT_EQ(args_[1], "/NOLIST");
  EXPECT_EQ(args_[2], "/LC:20;");
  EXPECT_EQ(args_[0], "x");  // names keep their case
}

TEST_F(OptionsTest, OptionFileIsReadBeforeTheArguments) {
  // The first line starts with an asterisk and is skipped, so its "-list" has no effect. Lines may
  // end with or without a carriage return.
  write("RAVEZUZI.CNF", "* a comment line -list\r\n-nolist\r\n-lc:30\n");
  readCommand({"x;"});
  EXPECT_EQ(ddsOptions().LIST, 0);
  EXPECT_EQ(info_.linesPerPage, 30);
  // Both listing switches of the run record follow the one LIST option.
  EXPECT_EQ(info_.listSource, 0);
  EXPECT_EQ(info_.listExpanded, 0);
}

TEST_F(OptionsTest, OptionFileLineEndingTheCommandMakesArgumentsExcess) {
  // The semicolon ends the whole command, not just this line: "-nolist" on the next line is not
  // read, and "b" from the arguments is one name too many, hence message 84.
  write("RAVEZUZI.CNF", "a;\n-nolist\n");
  readCommand({"b"});
  EXPECT_EQ(info_.sourceName.str(), "a.DDS");
  EXPECT_EQ(ddsOptions().LIST, 1);  // reading stopped at the ";"
  EXPECT_EQ(shownMessages(), std::vector<int>{84});
}

TEST_F(OptionsTest, RunRecordReceivesTheOptions) {
  // Checks the copying from the option store into the run record, where some values take another
  // form: the device type afpds becomes the character '3', and centimetres become a unit flag of
  // 0, although the store holds 2 for them.
  readCommand({"-prtf", "-dbcs", "x", "-devtype:afpds", "-pagesize:60,198", "-uom:cm", "-lc:40;"});
  EXPECT_EQ(info_.fileType, 1);
  EXPECT_EQ(info_.dbcs, 1);
  EXPECT_EQ(info_.linesPerPage, 40);
  EXPECT_EQ(info_.printerProps.deviceType, '3');
  EXPECT_EQ(info_.printerProps.pageLength, 60);
  EXPECT_EQ(info_.printerProps.pageWidth, 198);
  EXPECT_EQ(info_.printerProps.unitFlag, 0u);
  EXPECT_EQ(info_.echoToTerminal, 0);
  // The command always names an events file, and the run writes it.
  EXPECT_EQ(info_.writeEvents, 1);
}

TEST_F(OptionsTest, QueriesOfTheOptionStore) {
  // Sets the store directly, as the queries need no command to have been read.
  ddsOptions().GENLEVEL = 30;
  EXPECT_EQ(ckoptval(OPT_GENLEVEL), 30);
  EXPECT_EQ(ckoptval(OPT_PAGEWIDTH), 132);
  EXPECT_EQ(ckoptbol(OPT_LVLCHK), 1);
  // The complaint about an unknown number goes to the output stream, so that must be set before
  // the calls. No input is needed here, and the answer for such a number is 0.
  setOptionStreams(nullptr, &output_);
  EXPECT_EQ(ckoptval(3), 0);
  EXPECT_EQ(ckoptbol(2), 0);
  EXPECT_EQ(output_.str(), "ckoptval: unrecognized option 3\nckoptbol: unrecognized option 2\n");
}

}  // namespace
