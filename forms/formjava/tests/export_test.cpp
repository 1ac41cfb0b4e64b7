// The design export: XML file names, the exporter's command line as words,
// the child process without a shell, the wrappers over a realistic screen,
// and the whole export through the Java exporter stand-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "forms/formjava/formjava.h"
#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formmodel/websettingsnode.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/formshell/lumowindow.h"
#include "forms/formshell/settings.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/win/library.h"
#include "platform/win/registry.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ScopedEnv;

// The export entry as the frame binds it: the library by name, the entry by
// its entry name.
// Under the sanitizers the exporter's bridge library is instrumented, and the
// Java launcher has no sanitizer runtime of its own: the Java process gets a
// launcher that loads the shared runtime into it alone (SANITIZER_RUNTIME,
// set by the sanitizer build). The Java machine handles its own memory
// faults and frees little at exit, so only memory errors are checked there.
class SanitizedJava {
 public:
  explicit SanitizedJava(const fs::path& under) {
    const char* runtime = std::getenv("SANITIZER_RUNTIME");
    if (!runtime || !*runtime) return;
    const fs::path bin = under / "sanitizedjava" / "bin";
    fs::create_directories(bin);
    std::ofstream(bin / "java")
        << "#!/bin/sh\n"
        << "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0:allow_user_segv_handler=1:detect_leaks=0\" \\\n"
        << "  LD_PRELOAD='" << runtime << "' exec java \"$@\"\n";
    fs::permissions(bin / "java", fs::perms::owner_all);
    Settings::setJavaExeDir(IString(bin.string()));
    set_ = true;
  }
  ~SanitizedJava() {
    if (set_) Settings::setJavaExeDir(IString());
  }

 private:
  bool set_ = false;
};

int runExport() {
  using Entry = int (*)(IString, IString, AnyNodeSequence*);
  static const auto entry = reinterpret_cast<Entry>(
      plat::procAddress(plat::loadLibrary("formjava"), FORMJAVA_EXPORT_ENTRY));
  return entry(IString("factory"), IString("converter"), nullptr);
}

TEST(ExportNames, XmlFileOfTheOpenFile) {
  struct Case {
    const char* name;
    int kind;
    const char* xml;
  };
  const Case cases[] = {
      {"/home/u/src/MYSCREEN.dds", 1, "MYSCREEN.xml"},
      {"/home/u/src/screen.old.dds", 1, "screen.old.xml"},
      {"/home/u/src/NODOT", 1, "NODOT.xml"},
      {"C:\\dds\\MY SCREEN.dds", 1, "MY_20SCREEN.xml"},
      {"/src/PAY$.dds", 1, "PAY_24.xml"},
      {"QDDSSRC(MYSCREEN)", 3, "QDDSSRC/MYSCREEN.xml"},
      {"QDDSSRC(A<B)", 3, "QDDSSRC/A_3CB.xml"},
  };
  for (const Case& c : cases) EXPECT_EQ(exportXmlName(c.name, c.kind), c.xml) << c.name;
  EXPECT_EQ(cleanExportName("a:b.c\\d"), "a:b.c\\d");
}

TEST(ExportCommand, WordsAndClassPathPlaceholders) {
  const std::vector<std::string> words = commandWords("javac -cp \"a b\"  x\"y z\" end");
  EXPECT_EQ(words, (std::vector<std::string>{"javac", "-cp", "a b", "xy z", "end"}));
  EXPECT_TRUE(commandWords("   ").empty());
}

// The child gets its words as they are: a ";" or a quote in a word never
// reaches a shell, and both class path placeholders are replaced.
TEST(ExportCommand, ChildRunsWithoutAShell) {
  testsupport::UserDirs dir("formjava");
  ScopedEnv ini("MERROWINIDIR", dir.path().string());
  ScopedEnv tmp("MERROWTMPDIR", dir.path().string());
  fs::create_directories(dir.path() / "SYSTEM");
  std::string line = "touch \"made; touch pwned\" %MERROWLUMOCP%.1 %MERROWLUMOCP%.2";
  jUtilities::jsystemCall(line.data());
  EXPECT_TRUE(fs::exists(dir.path() / "SYSTEM" / "made; touch pwned"));
  EXPECT_FALSE(fs::exists(dir.path() / "SYSTEM" / "pwned"));
  EXPECT_FALSE(fs::exists(dir.path() / "SYSTEM" / "touch"));
  const std::string cp = exportClassPath();
  EXPECT_TRUE(fs::exists(dir.path() / "SYSTEM" / (cp + ".1")) || cp.find('/') != std::string::npos);
  // The scratch output file is gone once the child has ended.
  int left = 0;
  for (const auto& e : fs::directory_iterator(dir.path())) left += e.path().filename().string().starts_with("merrow");
  EXPECT_EQ(left, 0);
  // A program that cannot start is no crash and no output.
  std::string missing = "/nonexistent/program arg";
  jUtilities::jsystemCall(missing.data());
}

class ExportTest : public DesignTest {
 protected:
  void SetUp() override {
    ini = std::make_unique<ScopedEnv>("MERROWINIDIR", dir.path().string());
    tmp = std::make_unique<ScopedEnv>("MERROWTMPDIR", (dir.path() / "tmp").string());
    fs::create_directories(dir.path() / "SYSTEM");
    fs::create_directories(dir.path() / "tmp");
    fs::create_directories(dir.path() / "export");
    Settings::setExportDirectory(IString((dir.path() / "export").string()));
  }
  void installExport() {
    const std::string product = "SOFTWARE\\Vantrel\\Ostrin Client Server for Tarsin";
    plat::RegKey::create(plat::RegRoot::LocalMachine, product + "\\Components\\Merrow - Skyloom");
    ASSERT_EQ(Settings::isExportAvailable(1), 1);
    fs::create_directory_symlink(STAGE_JAVA, dir.path() / "java");
  }
  static std::string read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  std::unique_ptr<ScopedEnv> ini, tmp;
};

// The file's date is its source's last change, in local time; a design that
// does not know it gives an empty text.
TEST_F(ExportTest, TheFileIsDatedByItsSource) {
  const fs::path source = dir.path() / "ORDDATE.dds";
  std::ofstream(source) << "     A                                      DSPSIZ(24 80 *DS3)\n"
                           "     A          R ORDREC\n"
                           "     A                                  1 30'Orders'\n";
  std::tm when{};
  when.tm_year = 2026 - 1900, when.tm_mon = 2, when.tm_mday = 4, when.tm_hour = 10, when.tm_min = 20, when.tm_sec = 30;
  when.tm_isdst = -1;
  const std::time_t stamp = std::mktime(&when);
  // Half a second into the stamp's second: the two clocks are read one
  // after the other, which may move the time a little either way.
  const auto written = fs::file_time_type::clock::now() +
                       std::chrono::duration_cast<fs::file_time_type::duration>(
                           std::chrono::system_clock::from_time_t(stamp) + std::chrono::milliseconds(500) -
                           std::chrono::system_clock::now());
  fs::last_write_time(source, written);
  loadPath(source.string(), 0);
  jFileNode file(nullptr);
  EXPECT_STREQ(file.jdateTime(), "2026-03-04 10:20:30");
  this->file->dateTime = 0;
  EXPECT_STREQ(file.jdateTime(), "");
}

TEST_F(ExportTest, WrappersReadTheScreen) {
  loadCorpus("dspf/ORDSCRL.dds", 0);
  jFileNode file(nullptr);
  ASSERT_EQ(file.jisValid(), 1);
  EXPECT_STREQ(file.jddsType(), "D");
  ASSERT_GE(file.jnumberOfRecords(), 2u);
  EXPECT_STREQ(file.jrecordName(0), "ORDLSFL");
  jRecordNode sfl(file.jrecord(0ul));
  EXPECT_EQ(sfl.jisSFL(), 1);
  EXPECT_EQ(sfl.jnumberOfFields(), 3u);
  jFieldNode qty(sfl.jfield(2u));
  EXPECT_STREQ(qty.jname(), "LQTY");
  EXPECT_EQ(qty.jrow(0), 6u);
  EXPECT_EQ(qty.jcolumn(0), 23u);
  EXPECT_EQ(qty.jfieldUsage(), static_cast<unsigned>('B'));
  EXPECT_EQ(qty.jnumberOfKeywords(), 1u);  // EDTCDE
  // Its keyword's parameter, read through the parameter wrappers.
  std::unique_ptr<jKeywordSequence> keys(qty.jgetKeywords());
  jKeywordNode edtcde(keys->jelementAt(1));
  EXPECT_STREQ(edtcde.jname(), "EDTCDE");
  jKeywordParm parm(edtcde.jgetFirstParm());
  EXPECT_EQ(parm.jnext(), nullptr);
  EXPECT_EQ(jParmInfo(parm.jinfo()).jgetCharacter(), 'Z');
  EXPECT_EQ(jDisplaysizeIndicator(1).jdisplaySize(), 1);
  jFileNode other(sfl.jpnode());            // any record: still the file
  EXPECT_EQ(other.jpnode(), file.jpnode());
  jUtilities::setSelected(nullptr);
  std::unique_ptr<jAnyNodeSequence> selected(jUtilities::getSelected());
  EXPECT_EQ(selected->jnumberOfElements(), 0u);
}

// A record's date is its time stamp's; a record without one has none.
TEST_F(ExportTest, ARecordsDateIsItsTimeStamps) {
  loadText("     A                                      DSPSIZ(24 80 *DS3)\n"
           "     A          R ORDREC\n"
           "     A*%%TS  DD  20260301  101500  ORDSCR      REL-V5.1    Dovrane Hexlo\n"
           "     A                                  1  2'Orders'\n"
           "     A          R ORDEND\n"
           "     A                                  2  2'End of orders'\n",
           0);
  jFileNode file(nullptr);
  ASSERT_EQ(file.jnumberOfRecords(), 2u);
  EXPECT_STREQ(jRecordNode(file.jrecord(0ul)).jdate(), "20260301");
  EXPECT_STREQ(jRecordNode(file.jrecord(1ul)).jdate(), "");
}

TEST_F(ExportTest, InputFieldsInheritTheInputDefault) {
  loadCorpus("dspf/ITEMMNT.dds", 0);  // CHGINPDFT on the record ITEMDTL
  jFileNode file(nullptr);
  jRecordNode rec(file.jrecord(const_cast<char*>("ITEMDTL")));
  jAnyNodeWithKeywords input(rec.jfield("ITDESC"));
  std::unique_ptr<jKeywordSequence> keys(input.jgetKeywords());
  ASSERT_GE(keys->jnumberOfElements(), 1u);
  jKeywordNode last(keys->jelementAt(keys->jnumberOfElements()));
  EXPECT_EQ(last.jkeywordId(), static_cast<unsigned>(TK_CHGINPDFT));
  jAnyNodeWithKeywords output(rec.jfield("ITEMNO"));
  EXPECT_EQ(output.jfindCHGINPDFTKeyword(), nullptr);
}

TEST_F(ExportTest, HelpReferencesAndWebSettings) {
  loadCorpus("dspf/CONTRACT.dds", 0);
  jFileNode file(nullptr);
  ND_Help* help = nullptr;
  for (unsigned long r = 0; r < file.jnumberOfRecords() && !help; ++r)
    help = static_cast<ND_Record*>(file.jrecord(r))->recHelps;
  ASSERT_NE(help, nullptr);
  jHelpNode node(help);
  EXPECT_EQ(node.jnodeType(), static_cast<unsigned>(NT_HELP));
  const std::string first = node.jhelpTypeName(static_cast<char>(node.jhelpType()));
  EXPECT_FALSE(first.empty());
  EXPECT_GE(node.jnumberOfKeywords(), 1u);  // HLPPNLGRP, HLPARA
  // Help areas: HLPARA(3 1 21 80) is 80 by 19; an area of a field has no size.
  std::vector<std::pair<unsigned, unsigned>> sizes;
  for (unsigned long r = 0; r < file.jnumberOfRecords(); ++r)
    for (ND_Help* h = static_cast<ND_Record*>(file.jrecord(r))->recHelps; h; h = h->next) {
      jHelpNode area(h);
      sizes.emplace_back(area.jwidth(0), area.jheight(0));
    }
  EXPECT_NE(std::find(sizes.begin(), sizes.end(), std::make_pair(80u, 19u)), sizes.end());
  EXPECT_NE(std::find(sizes.begin(), sizes.end(), std::make_pair(0u, 0u)), sizes.end());
  EXPECT_EQ(node.jmaxWidth(0), 80u);
  EXPECT_EQ(node.jmaxWidth(1), 132u);
  EXPECT_EQ(node.jmaxHeight(1), 27u);

  // A web setting made on a record is read back through the sequence.
  jRecordNode rec(file.jrecord(0ul));
  EXPECT_EQ(rec.jnumberOfWebSettings(), 0u);
  WebSettingsNode made(static_cast<anynode*>(rec.jpnode()));
  made.setType(3);
  made.setValue(IString("orders.html"));
  std::unique_ptr<jWebSettingsSequence> settings(rec.jgetWebSettingsSequence());
  ASSERT_EQ(settings->jnumberOfElements(), 1u);
  std::unique_ptr<jWebSettingsNode> setting(settings->jelementAtC(1));
  EXPECT_EQ(setting->jgetType(), 3u);
  EXPECT_STREQ(setting->jgetValue(), "orders.html");
  jWebSettingsNode none(nullptr);
  EXPECT_EQ(none.jgetValue(), nullptr);
}

TEST_F(ExportTest, KeywordIndicatorsInColumnForm) {
  loadText("     A          R ONE\n"
           "     A  03N04\n"
           "     AO 05                              1  2'x'\n"
           "     A                                      DSPATR(HI)\n"
           "     A            F1            10A  B  3  2\n",
           0);
  jFileNode file(nullptr);
  jRecordNode rec(file.jrecord(0ul));
  jFieldNode constant(rec.jfield(0u));
  EXPECT_STREQ(constant.jindicatorString(), " 03N04 O 05");
  jFieldNode plain(rec.jfield(1u));
  EXPECT_STREQ(plain.jindicatorString(), "");
}

TEST_F(ExportTest, RecordKindsAnswerForTheirRecords) {
  loadCorpus("dspf/ORDSCRL.dds", 0);
  jFileNode file(nullptr);
  jSFLRecord sfl(file.jrecord(0ul));
  jSFLCTLRecord ctl(file.jrecord(1ul));
  EXPECT_EQ(sfl.jisSFL(), 1);
  EXPECT_EQ(ctl.jisSFLCTL(), 1);
  EXPECT_EQ(ctl.jisSFL(), 0);
  EXPECT_EQ(ctl.jrelatedSFL(), sfl.jpnode());
  EXPECT_EQ(sfl.jrelatedSFLCTL(), ctl.jpnode());
  EXPECT_EQ(sfl.jnodeType(), static_cast<unsigned>(NT_RECORD));
  EXPECT_EQ(sfl.jcanHaveFields(), 1);
  EXPECT_EQ(sfl.jisWindowed(), 0);
  EXPECT_EQ(sfl.jisRelativePRTF(), 0);
  EXPECT_STREQ(sfl.jnamedFieldName(2), "LQTY");
  EXPECT_EQ(sfl.jnumberOfNamedFields(), 3u);
  EXPECT_STREQ(sfl.jhelpSpecificationName(0), "");
  EXPECT_EQ(sfl.jprimaryDisplaySize(), 0u);
  EXPECT_EQ(jRecordNode(file.jrecord(1ul)).jnextNonSFLRecord(), ctl.jnextNonSFLRecord());
}

TEST_F(ExportTest, AWindowRecordGivesItsSizeAndItsFieldsTheirLengths) {
  loadCorpus("dspf/ADJWIN.dds", 0);
  jFileNode file(nullptr);
  void* window = nullptr;
  for (unsigned long r = 0; r < file.jnumberOfRecords() && !window; ++r)
    if (jRecordNode(file.jrecord(r)).jisWindow()) window = file.jrecord(r);
  ASSERT_NE(window, nullptr);
  jDSPFRecord rec(window);
  EXPECT_EQ(rec.jisWindowed(), 1);
  EXPECT_NE(rec.jwindowKwdForDSZ(0), nullptr);
  EXPECT_GT(rec.jwindowWidth(0), 0u);
  EXPECT_GT(rec.jwindowHeight(0), 0u);
  EXPECT_LE(rec.jwindowWidth(0), rec.jmaxWindowWidth(0));
  EXPECT_EQ(rec.jminWindowWidth(), 1u);
  // Every named field answers its lengths and type as the field node does.
  for (unsigned n = 0; rec.jnamedField(n); ++n) {
    jNamedField named(rec.jnamedField(n));
    FieldNode model(static_cast<ND_Field*>(rec.jnamedField(n)));
    SCOPED_TRACE(named.jname());
    EXPECT_EQ(named.jlength(), model.length());
    EXPECT_STREQ(named.jlengthAsString(), model.lengthAsString().c_str());
    EXPECT_STREQ(named.jfieldTypeName(static_cast<unsigned char>(named.jfieldType())),
                 model.fieldTypeName(static_cast<FldTypes>(model.fieldType())).c_str());
    EXPECT_EQ(named.jisNamed(), 1);
    EXPECT_LE(named.jminLength(), named.jlength());
  }
}

TEST_F(ExportTest, ReferenceFieldsReadTheirReferences) {
  loadCorpus("dspf/CUSTREF.dds", 0);
  jFileNode file(nullptr);
  jRecordNode rec(file.jrecord(0ul));
  jDBReferenceField cust(rec.jfield("CMCUST"));
  EXPECT_STREQ(cust.jreferencedField(), "CMCUST");
  EXPECT_STREQ(cust.jDBFile(), "CUSTMAST");
  EXPECT_STREQ(cust.jDBLibrary(), "*LIBL");
  EXPECT_EQ(cust.jisDLTCHK(), 0);
  EXPECT_EQ(cust.jisDBReferenceField(), 1);
  EXPECT_NE(cust.jreference(), nullptr);
  jReferenceField rep(rec.jfield("SLSREP"));
  EXPECT_STREQ(rep.jreferencedField(), "CMSREP");
  // The REF keyword's file, read into copies: the caller's buffers stay.
  char fileBuffer[11] = "KEEP", recordBuffer[11] = "ME";
  EXPECT_EQ(cust.jreferenceInfoFromREF(fileBuffer, recordBuffer), 1);
  EXPECT_STREQ(fileBuffer, "KEEP");
  EXPECT_STREQ(recordBuffer, "ME");
  EXPECT_STREQ(cust.joriginalFieldTypeName(99), "");
  jFieldNode constant(rec.jfield(0u));
  EXPECT_EQ(constant.jreference(), nullptr);
  EXPECT_EQ(constant.jisUnnamedConstantField(), 1);
}

TEST_F(ExportTest, ConditionsAndCommentsAsTheirOwnNodes) {
  loadText("     A* the title line\n"
           "     A          R ONE\n"
           "     A  03N04\n"
           "     AO 05                              1  2'x'\n"
           "     A            F1            10A  B  3  2\n"
           "     A  30                                  DSPATR(HI)\n",
           0);
  jFileNode file(nullptr);
  jRecordNode rec(file.jrecord(0ul));
  jFieldNode constant(rec.jfield(0u));
  ASSERT_NE(constant.jindicators(), nullptr);
  jConditionIndicatorNode condition(constant.jindicators(), constant.jpnode());
  EXPECT_EQ(condition.jindType(), 1);
  EXPECT_EQ(condition.jnodeType(), static_cast<unsigned>(NT_IND));
  EXPECT_EQ(condition.jpnode(), constant.jindicators());
  jKwdDSZIndicatorNode second(1, constant.jpnode());
  EXPECT_EQ(second.jindType(), 3);
  EXPECT_STREQ(second.jasString(), "*DS4");
  jDSZIndicatorNode sizes(nullptr, file.jpnode());
  EXPECT_EQ(sizes.jindType(), 2);
  EXPECT_EQ(sizes.jnodeType(), 14u);
  EXPECT_STREQ(sizes.jasString(), "*DSZ");
  EXPECT_EQ(jIndicatorNode().jindType(), 0);
  // The field's keyword, conditioned on 30.
  jFieldNode f1(rec.jfield(1u));
  jKeywordNode dspatr(f1.jfirstKeyword());
  EXPECT_NE(dspatr.jindicators(), nullptr);
  EXPECT_STREQ(dspatr.jindicatorString(), " 30");
  EXPECT_NE(dspatr.jdspatrParm(), 0u);
  EXPECT_EQ(dspatr.jfindParameter(static_cast<unsigned short>(99)), nullptr);
  // A comment added through the record's wrapper is in the design, and
  // goes again with the others.
  rec.jaddComment(const_cast<char*>("added by the export"));
  jRecordNode again(rec.jpnode());
  const std::string added = std::string(again.jcomment(0)) + "|" + again.jcomment(1) + "|" + again.jcomment(2);
  EXPECT_NE(added.find("added by the export"), std::string::npos) << added;
  again.jremoveAllComments();
  EXPECT_EQ(std::string(jRecordNode(rec.jpnode()).jcomment(0)) + jRecordNode(rec.jpnode()).jcomment(1), "");
}

TEST(ExportValues, PositionsPairsAndNames) {
  EXPECT_EQ(jRowCol().jrow(), 1u);
  EXPECT_EQ(jRowCol().jcol(), 1u);
  EXPECT_EQ(jRowCol(jROW_COL{5, 10}).jrow(), 5u);
  EXPECT_EQ(jRowCol(jROW_COL{5, 10}).jcol(), 10u);
  jFieldPosition start;
  EXPECT_EQ(start.jrow(0), 1u);
  EXPECT_EQ(start.jcolumn(0), 1u);
  EXPECT_EQ(start.jisValid(), 0);
  jFieldPositionInDisplaySize at(jRowCol(5, 10), 1, 0);
  EXPECT_EQ(at.jrelativeRow(), 1);
  EXPECT_EQ(at.jrelativeCol(), 0);
  EXPECT_STREQ(at.jasString(), "5, 10");
  jFieldPositionInDisplaySize copy(at);
  EXPECT_STREQ(copy.jasString(), "5, 10");
  char alias[8] = "A", lib[11] = "B", fileName[11] = "C", rec[11] = "D", fld[11] = "E";
  jDBFieldName("<SYS>LIB/FILE/REC/FLD").jparse(alias, lib, fileName, rec, fld);
  jDBName("LIB/FILE").jparse(alias, lib, fileName, rec, fld);
  EXPECT_STREQ(alias, "A");  // the buffers are read, never written
  EXPECT_STREQ(fld, "E");
}

// The whole road: the open design as XML, the exporter stand-in run as a
// child, its HTML naming every field and constant, and the export log.
TEST_F(ExportTest, ExportThroughTheJavaExporter) {
  if (!fs::exists(fs::path(STAGE_JAVA) / "SkyloomRun.jar")) GTEST_SKIP() << "the Java exporter is not built";
  installExport();
  const SanitizedJava java(dir.path());
  loadCorpus("dspf/ORDSCRL.dds", 0);
  fs::create_directories(dir.path() / "tmp");
  std::ofstream(dir.path() / "tmp" / "DDSExport.log") << "from an earlier export\n";
  EXPECT_EQ(runExport(), 0);
  const std::string xml = read(dir.path() / "tmp" / "xml" / "ORDSCRL.xml");
  EXPECT_EQ(xml.find("<dds>"), xml.find('\n') + 1);
  const std::string log = read(dir.path() / "tmp" / "DDSExport.log");
  EXPECT_NE(log.find("exported"), std::string::npos) << log;
  // The log names the page, which lies in the export directory.
  const size_t to = log.find(" to ");
  ASSERT_NE(to, std::string::npos);
  const fs::path page = log.substr(to + 4, log.find('\n') - to - 4);
  EXPECT_EQ(page.filename(), "ORDSCRL.html");
  const std::string html = read(page);
  ASSERT_FALSE(html.empty());
  // The page carries the designer's export settings, read through the bridge.
  const jExportSettings settings;
  EXPECT_NE(html.find(std::string("<body data-style=\"") + settings.jstyleName() + "\">"), std::string::npos) << html;
  const std::string application = settings.japplName();
  EXPECT_NE(html.find("<title>" + (application.empty() ? std::string("ORDSCRL") : application) + "</title>"),
            std::string::npos);
  for (const char* name : {"ORDLSFL.LOPT", "ORDLSFL.LITEM", "ORDLSFL.LQTY"})
    EXPECT_NE(html.find(std::string("id=\"") + name + "\""), std::string::npos) << name;
  // Every constant of the control record, with its text.
  jFileNode file(nullptr);
  jRecordNode ctl(file.jrecord(1ul));
  int constants = 0;
  for (unsigned i = 0; i < ctl.jnumberOfFields(); ++i) {
    jFieldNode probe(ctl.jfield(i));
    if (!probe.jisUnnamedConstantField()) {
      EXPECT_NE(html.find(std::string("id=\"ORDLCTL.") + probe.jname() + "\""), std::string::npos);
      continue;
    }
    jTextConstantNode text(ctl.jfield(i));
    std::string shown = text.jasText();
    EXPECT_NE(html.find(">" + shown + "</span>"), std::string::npos) << shown;
    ++constants;
  }
  EXPECT_GE(constants, 4);
  const std::string port = std::to_string(Settings::getxPortNumber());
  EXPECT_NE(html.find("<meta name=\"port\" content=\"" + port + "\">"), std::string::npos);
  EXPECT_NE(html.find("<h2>ORDLSFL</h2>"), std::string::npos);

  // Records chosen in the designer: the exporter takes them from the XML
  // form's marks into its own selection and writes only those.
  auto* chosen = new AnyNodeSequence;
  chosen->addAsLast(static_cast<anynode*>(file.jrecord(1ul)));
  jUtilities::setSelected(chosen);
  const int again = runExport();
  jUtilities::setSelected(nullptr);
  EXPECT_EQ(again, 0);
  const std::string only = read(page);
  EXPECT_NE(only.find("<h2>ORDLCTL</h2>"), std::string::npos) << only;
  EXPECT_EQ(only.find("<h2>ORDLSFL</h2>"), std::string::npos);
}

TEST_F(ExportTest, MissingExporterLeavesNoLog) {
  installExport();
  Settings::setJavaExeDir(IString((dir.path() / "nojava" / "bin").string()));
  loadCorpus("dspf/ORDSCRL.dds", 0);
  std::ofstream(dir.path() / "tmp" / "DDSExport.log") << "old\n";
  EXPECT_EQ(runExport(), 0);
  EXPECT_FALSE(fs::exists(dir.path() / "tmp" / "DDSExport.log"));
  Settings::setJavaExeDir(IString());
}

// The designer frame's export command binds the export library by name and
// exports the open design.
TEST(FrameExport, TheExportCommandExportsTheOpenDesign) {
  if (!fs::exists(fs::path(STAGE_JAVA) / "SkyloomRun.jar")) GTEST_SKIP() << "the Java exporter is not built";
  testsupport::UserDirs dir("frameexport");
  const SanitizedJava java(dir.path());
  ScopedEnv ini("MERROWINIDIR", dir.path().string());
  ScopedEnv tmp("MERROWTMPDIR", (dir.path() / "tmp").string());
  for (const char* sub : {"SYSTEM", "tmp", "src"}) fs::create_directories(dir.path() / sub);
  fs::create_directory_symlink(STAGE_JAVA, dir.path() / "java");
  plat::RegKey::create(plat::RegRoot::LocalMachine,
                       "SOFTWARE\\Vantrel\\Ostrin Client Server for Tarsin\\Components\\Merrow - Skyloom");
  const fs::path source = dir.path() / "src" / "CUSTINQ.dds";
  fs::copy_file(fs::path(DDS_CORPUS) / "dspf" / "CUSTINQ.dds", source);
  IApplication::current().setUserResourceLibrary("formmessages");
  {
    LumoWindow frame;
    CommonView::setFrame(&frame);
    ASSERT_NE(frame.openInto(IString(source.string()), DDS_DSPF), nullptr);
    EXPECT_TRUE(frame.executeCommand(LumoWindow::cmdExportDialog));
    EXPECT_TRUE(fs::exists(dir.path() / "tmp" / "xml" / "CUSTINQ.xml"));
    std::ifstream log(dir.path() / "tmp" / "DDSExport.log");
    std::string line;
    std::getline(log, line);
    std::ifstream xml(dir.path() / "tmp" / "xml" / "CUSTINQ.xml");
    std::string head(300, '\0');
    xml.read(head.data(), 300);
    EXPECT_NE(line.find("CUSTINQ.html"), std::string::npos) << line << head;
    frame.closeFile();
    CommonView::setFrame(nullptr);
  }
}

// The design's XML form, as the export writes it, names the export's root
// directory and marks the records chosen for the export: all of them while
// none are chosen, else only those.
TEST_F(ExportTest, TheXmlFormNamesTheExportDirectoryAndMarksTheChosenRecords) {
  loadCorpus("dspf/ORDSCRL.dds", 0);
  const std::string out = (dir.path() / "ORDSCRL.xml").string();
  jFileNode file(nullptr);
  auto* control = static_cast<anynode*>(file.jrecord(1ul));
  struct Case {
    bool chooseControl;
    const char* subfile;  // the two records' marks
    const char* controlRecord;
  };
  const Case cases[] = {{false, "1", "1"}, {true, "0", "1"}, {false, "1", "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chooseControl);
    AnyNodeSequence* chosen = nullptr;
    if (c.chooseControl) {
      chosen = new AnyNodeSequence;
      chosen->addAsLast(control);
    }
    jUtilities::setSelected(chosen);
    ASSERT_EQ(FileNode().saveAsXML(IString(out)), 0);
    const std::string xml = read(out);
    const std::string root = (dir.path() / "export").string() + "/";
    const std::size_t settings = xml.find("    <settings exportdirectory=\"" + root + "\"/>\n");
    ASSERT_NE(settings, std::string::npos) << xml.substr(0, 400);
    EXPECT_LT(xml.find("<file "), settings) << xml.substr(0, 400);
    EXPECT_NE(xml.find(std::string("<record name=\"ORDLSFL\" kind=\"1\" selected=\"") + c.subfile + "\""),
              std::string::npos);
    EXPECT_NE(xml.find(std::string("<record name=\"ORDLCTL\" kind=\"2\" selected=\"") + c.controlRecord + "\""),
              std::string::npos);
  }
}

TEST(ExportSettingsTexts, GettersAndBuffers) {
  testsupport::UserDirs dir("formjava");
  jExportSettings settings;
  settings.setApplName(IString("MYAPP"));
  EXPECT_STREQ(settings.japplName(), "MYAPP\\");
  EXPECT_EQ(settings.jcompileExport(), 1);
  const char* first = settings.jjspDirectory();
  EXPECT_EQ(settings.jjspDirectory(), first);
  std::string path = "/no/such/dir";
  EXPECT_STREQ(jUtilities::jgetShortDir(path.data()), "/no/such/dir");
  std::string longPath(400, 'a');
  EXPECT_EQ(std::string(jUtilities::jgetShortDir(longPath.data())).size(), 259u);
}

}  // namespace
