// The host commands that the properties dialog's OK sends, against a
// recording runner: templates, apostrophes, hostile values, failures.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/testsupport/testsupport.h"
#include "workbench/itemhelpers/tests/recordinghost.h"
#include "workbench/listdialogs/listdialogs.h"

namespace fs = std::filesystem;

namespace {

// Stands in for the host connection of PropertyChanges. Each run goes into three parallel vectors,
// so index n of commands, servers and messages belongs to the same call. The return codes come
// from a queue that the test fills beforehand.
class RecordingRunner : public HostCommandRunner {
public:
  int run(const IString& server, const IString& command, const IString& expected) override {
    commands.push_back(command.str());
    servers.push_back(server.str());
    messages.push_back(expected.str());
    // An exhausted queue answers 0, which counts as success, so a row lists codes only up to the
    // failure it wants: {0, 12} lets the rename pass and fails the change after it.
    if (results.empty()) return 0;
    const int rc = results.front();
    results.pop_front();
    return rc;
  }
  std::vector<std::string> commands, servers, messages;
  std::deque<int> results;
};

// What the item held before the user typed. A typed text equal to the one here yields no TEXT
// parameter. The rows fill this struct by position, so the order of the fields matters.
struct Loaded {
  const char* type;
  const char* attribute;
  const char* text;
  const char* parentGroup;
  const char* prmCode;
  const char* accKey;
};

// One row holds the old item, the new values, the runner's answers and all that must follow. kind
// decides the commands: RNMM and CHGPFM for a member, RNMPART and CHGPARTINF for a part.
struct CommandCase {
  const char* what;
  ItemKind kind;
  const char* original;
  Loaded loaded;
  PropertyValues values;
  std::vector<int> results;  // what the runs answer, in order
  PropertyChanges::Outcome outcome;
  std::vector<std::string> commands;
  // Compared only when the row expects at least one command; rows without commands leave it empty.
  const char* expected;  // the last command's completion message
  int nameChanged;
  int infoChanged;
};

// attribute comes last with an empty default. An empty one sends nothing even where the loaded
// item has RPGLE, as the object rename row shows.
PropertyValues values(const char* name, const char* location, const char* type, const char* text,
                      const char* attribute = "") {
  PropertyValues v;
  v.name = name;
  v.location = location;
  v.type = type;
  v.text = text;
  v.attribute = attribute;
  return v;
}

// The three parts of P1/G1/RPGSRC reappear in the commands as PRJ(P1), GRP(G1) and TYPE(RPGSRC).
// language travels in attribute, and its default equals the loaded part's, so LANG shows up only
// in the row that passes CLLE.
PropertyValues part(const char* name, const char* text, const char* key, const char* list,
                    const char* language = "RPGLE") {
  PropertyValues v = values(name, "P1/G1/RPGSRC", "RPGSRC", text, language);
  v.accessKey = key;
  v.partList = list;
  return v;
}

// The name stays G1, so rows built here test changes without a rename. The loaded parent is DEV,
// and a typed dev counts as unchanged: that row sends PRMCODE and no parent.
PropertyValues grp(const char* text, const char* parent, const char* code) {
  PropertyValues v = values("G1", "P1", "*GRP", text);
  v.parentGroup = parent;
  v.promotionCode = code;
  return v;
}

// Each row runs one apply, from loaded item to exact command text. In "rename then change" M1
// becomes M2 and the text becomes New: RNMM goes first, and CHGPFM then names MBR(M2), because M1
// is gone by that time. When the rename answers 576 the change must not go out, as it would
// address a member that does not exist.
TEST(PropertyChanges, CommandsSentForEachKind) {
  const Loaded lib{"*LIB", "*PROD", "Library", "", "", ""};
  const Loaded mbr{"RPGLE", "", "Old text", "", "", ""};
  // An empty loaded type matches a typed *BLANK, so that row expects no SRCTYPE and no command.
  const Loaded noType{"", "", "Old text", "", "", ""};
  const Loaded obj{"*PGM", "RPGLE", "Program", "", "", ""};
  const Loaded prt{"RPGSRC", "RPGLE", "Part", "DEV", "", ""};
  const Loaded grpLoaded{"*GRP", "", "Group", "DEV", "*NONE", ""};
  // A typed "  it's new " loses its outer blanks and has its apostrophe doubled, giving
  // TEXT('it''s new'). The doubling also keeps a text containing ') inside its literal. Names,
  // types and locations go into commands without such quoting, so a parenthesis there ends in
  // badName or badValue with nothing sent. Names are upper-cased, xyz to XYZ, unless they stand in
  // double quotes.
  const CommandCase cases[] = {
      {"library rename", kindLibrary, "ABC", lib, values("xyz", "", "*LIB", "Library", "*PROD"),
       {}, PropertyChanges::done, {"RNMOBJ OBJ(QSYS/ABC) OBJTYPE(*LIB) NEWOBJ(XYZ)"}, "CPC2192", 1, 0},
      {"library type alone", kindLibrary, "MYLIB", lib, values("MYLIB", "", "*LIB", "Library", "*test"),
       {}, PropertyChanges::done, {"CHGLIB LIB(MYLIB) TYPE(*TEST)"}, "CPC2103", 0, 0},
      {"object rename", kindObject, "PGM1", obj, values("PGM2", "MYLIB", "*PGM", "Program"),
       {}, PropertyChanges::done, {"RNMOBJ OBJ(MYLIB/PGM1) OBJTYPE(*PGM) NEWOBJ(PGM2)"}, "CPC2192", 1, 0},
      {"object text with apostrophe", kindObject, "PGM1", obj,
       values("PGM1", "MYLIB", "*PGM", "it's"), {}, PropertyChanges::done,
       {"CHGOBJD OBJ(MYLIB/PGM1) OBJTYPE(*PGM) TEXT('it''s')"}, "CPC2103", 0, 1},
      {"member text only", kindMember, "M1", mbr, values("M1", "LIB/SRC", "RPGLE", "  it's new "),
       {}, PropertyChanges::done, {"CHGPFM FILE(LIB/SRC) MBR(M1) TEXT('it''s new')"}, "CPC3201", 0, 1},
      {"member type and text", kindMember, "M1", mbr, values("M1", "LIB/SRC", "sqlrpgle", "New"),
       {}, PropertyChanges::done, {"CHGPFM FILE(LIB/SRC) MBR(M1) SRCTYPE(SQLRPGLE) TEXT('New')"},
       "CPC3201", 0, 1},
      {"*BLANK for an empty type", kindMember, "M1", noType, values("M1", "LIB/SRC", "*BLANK", "Old text"),
       {}, PropertyChanges::done, {}, "", 0, 0},
      {"rename then change", kindMember, "M1", mbr, values("M2", "LIB/SRC", "RPGLE", "New"),
       {}, PropertyChanges::done,
       {"RNMM FILE(LIB/SRC) MBR(M1) NEWMBR(M2)", "CHGPFM FILE(LIB/SRC) MBR(M2) TEXT('New')"},
       "CPC3201", 1, 1},
      {"failed rename sends no change", kindMember, "M1", mbr, values("M2", "LIB/SRC", "RPGLE", "New"),
       {576}, PropertyChanges::renameFailed, {"RNMM FILE(LIB/SRC) MBR(M1) NEWMBR(M2)"}, "CPC3202", 0, 0},
      {"failed change keeps the rename", kindMember, "M1", mbr, values("M2", "LIB/SRC", "RPGLE", "New"),
       {0, 12}, PropertyChanges::changeFailed,
       {"RNMM FILE(LIB/SRC) MBR(M1) NEWMBR(M2)", "CHGPFM FILE(LIB/SRC) MBR(M2) TEXT('New')"},
       "CPC3201", 1, 1},
      {"part rename", kindPlxPart, "A", prt, part("b", "Part", "", ""), {}, PropertyChanges::done,
       {"RNMPART PRJ(P1) GRP(G1) TYPE(RPGSRC) PART(A) NEWPART(B)"}, "PLX1754", 1, 0},
      {"part with *NONE key sends nothing", kindPlxPart, "A", prt, part("A", "Part", "*NONE", "L1"),
       {}, PropertyChanges::done, {}, "", 0, 0},
      {"part text carries the part list", kindPlxPart, "A", prt, part("A", "New", "*NONE", "L1"),
       {}, PropertyChanges::done,
       {"CHGPARTINF PRJ(P1) GRP(G1) TYPE(RPGSRC) PART(A) PARTL(L1) TEXT('New')"}, "PLX1663", 0, 1},
      {"part language and key", kindPlxPart, "A", prt, part("A", "Part", "KEY1", "", "CLLE"),
       {}, PropertyChanges::done,
       {"CHGPARTINF PRJ(P1) GRP(G1) TYPE(RPGSRC) PART(A) LANG(CLLE) ACCKEY(KEY1)"}, "PLX1663", 0, 1},
      {"group promotion code", kindPlxGroup, "G1", grpLoaded, grp("Group", "dev", "*parent"),
       {}, PropertyChanges::done, {"CHGGRP PRJ(P1) GRP(G1) PRMCODE(*PARENT)"}, "PLX1224", 0, 1},
      {"project text", kindPlxProject, "P1", {"*PRJ", "", "Old", "", "", ""},
       values("P1", "", "*PRJ", "New"), {}, PropertyChanges::done,
       {"CHGPRJ PRJ(P1) TEXT('New')"}, "PLX1005", 0, 1},
      {"field never sends", kindField, "FLD", {"Packed decimal", "", "Old", "", "", ""},
       values("OTHER", "L/F/R", "Packed decimal", "New"), {}, PropertyChanges::done, {}, "", 0, 0},
      {"part list name change", kindPlxPartList, "L1", {"", "", "", "", "", ""},
       values("L2", "P1", "", ""), {}, PropertyChanges::done, {}, "", 1, 0},
      {"quoted name keeps its case", kindObject, "PGM1", obj, values("\"pgm2\"", "MYLIB", "*PGM", "Program"),
       {}, PropertyChanges::done, {"RNMOBJ OBJ(MYLIB/PGM1) OBJTYPE(*PGM) NEWOBJ(\"pgm2\")"}, "CPC2192", 1, 0},
      // Hostile values never reach a command.
      {"name with a command in it", kindLibrary, "ABC", lib,
       values("X) DLTLIB LIB(PROD", "", "*LIB", "Library", "*PROD"), {}, PropertyChanges::badName, {}, "", 0, 0},
      {"text closing its quote", kindMember, "M1", mbr,
       values("M1", "LIB/SRC", "RPGLE", "x') DLTLIB LIB(PROD) TEXT('"), {}, PropertyChanges::done,
       {"CHGPFM FILE(LIB/SRC) MBR(M1) TEXT('x'') DLTLIB LIB(PROD) TEXT(''')"}, "CPC3201", 0, 1},
      {"location with a command", kindMember, "M1", mbr,
       values("M1", "LIB/SRC) RMVM(X", "RPGLE", "New"), {}, PropertyChanges::badValue, {}, "", 0, 0},
      {"object type with a command", kindObject, "PGM1", obj,
       values("PGM2", "MYLIB", "*PGM) X(", "Program"), {}, PropertyChanges::badValue, {}, "", 0, 0},
      {"member type with a command", kindMember, "M1", mbr,
       values("M1", "LIB/SRC", "RPG) RMVM(X", "Old text"), {}, PropertyChanges::badValue, {}, "", 0, 0},
      {"group parent with a command", kindPlxGroup, "G1", grpLoaded,
       grp("Group", "DEV) DLTGRP(X", "*NONE"), {}, PropertyChanges::badValue, {}, "", 0, 0},
      {"empty name", kindMember, "M1", mbr, values("   ", "LIB/SRC", "RPGLE", "New"),
       {}, PropertyChanges::missingName, {}, "", 0, 0},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The fields are set by hand and query is not called, so the rows need no host.
    ItemAttributes attributes("X", "SYS1");
    attributes.type = c.loaded.type;
    attributes.attribute = c.loaded.attribute;
    attributes.text = c.loaded.text;
    attributes.parentGroup = c.loaded.parentGroup;
    attributes.prmCode = c.loaded.prmCode;
    attributes.accKey = c.loaded.accKey;
    RecordingRunner runner;
    runner.results.assign(c.results.begin(), c.results.end());
    PropertyChanges changes(c.kind, "SYS1", c.original, attributes, runner);
    // The rows are const, so apply works on a copy.
    PropertyValues v = c.values;
    EXPECT_EQ(changes.apply(v), c.outcome);
    EXPECT_EQ(runner.commands, c.commands);
    // back() on an empty vector is undefined, so rows that send nothing skip these two checks.
    if (!c.commands.empty()) {
      EXPECT_EQ(runner.messages.back(), c.expected);
      EXPECT_EQ(runner.servers.back(), "SYS1");
    }
    // A change that fails after a good rename still counts: with {0, 12} both values are 1, while
    // a failed rename leaves both at 0.
    EXPECT_EQ(changes.nameChanged(), c.nameChanged);
    EXPECT_EQ(changes.infoChanged(), c.infoChanged);
  }
}

// A local item is renamed on disk, not by a host command. Names with a path in them and the bare
// .. are refused and the file keeps its place; a plain name moves it within src.
TEST(PropertyChanges, LocalRenameStaysInItsDirectory) {
  testsupport::UserDirs dirs("localrename");
  const fs::path dir = dirs.path() / "src";
  fs::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the file is complete before query
  // looks at it.
  std::ofstream(dir / "Calc.rpgle") << "x\n";
  RecordingRunner runner;
  struct Case {
    const char* name;
    PropertyChanges::Outcome outcome;
    const char* file;  // where the file is afterwards
  };
  const Case cases[] = {
      {"../Calc.rpgle", PropertyChanges::badName, "Calc.rpgle"},
      {"sub/x", PropertyChanges::badName, "Calc.rpgle"},
      {"..", PropertyChanges::badName, "Calc.rpgle"},
      {"NewCalc.rpgle", PropertyChanges::done, "NewCalc.rpgle"},
  };
  IString original = "Calc.rpgle";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew each round, since the path follows the last accepted name.
    ItemAttributes attributes((dir / original.str()).string(), "LOCAL");
    ASSERT_EQ(attributes.query(), 0);
    PropertyChanges changes(kindLocal, "LOCAL", original, attributes, runner);
    PropertyValues v = values(c.name, dir.string().c_str(), "", "");
    EXPECT_EQ(changes.apply(v), c.outcome);
    EXPECT_TRUE(fs::exists(dir / c.file));
    // Only an accepted rename moves the file, so after a refusal the next row still starts from
    // Calc.rpgle.
    if (c.outcome == PropertyChanges::done) original = c.name;
  }
  EXPECT_TRUE(runner.commands.empty());
  // dirs.path() is the parent of src, the place where ../Calc.rpgle would have put the file.
  EXPECT_FALSE(fs::exists(dirs.path() / "Calc.rpgle"));
}

// For a local item keepSequenceNumbers is written where a later query of the same path finds it,
// and no host command is sent.
TEST(PropertyChanges, LocalSequenceNumberChangeWritesAttributes) {
  testsupport::UserDirs dirs("localattrs");
  const std::string path = (dirs.path() / "a.rpg").string();
  std::ofstream(path) << "x\n";
  ItemAttributes attributes(path, "LOCAL");
  ASSERT_EQ(attributes.query(), 0);
  RecordingRunner runner;
  PropertyChanges changes(kindLocal, "LOCAL", "a.rpg", attributes, runner);
  PropertyValues v = values("a.rpg", dirs.path().string().c_str(), "", "");
  // The name stays a.rpg, so this flag alone has to make apply write and count an info change.
  v.keepSequenceNumbers = true;
  EXPECT_EQ(changes.apply(v), PropertyChanges::done);
  EXPECT_EQ(changes.infoChanged(), 1);
  // A second object reads the state afresh; checking the first would only show what it holds in
  // memory.
  ItemAttributes again(path, "LOCAL");
  ASSERT_EQ(again.query(), 0);
  EXPECT_EQ(again.keepSequenceNumbers, 1);
  EXPECT_TRUE(runner.commands.empty());
}

}  // namespace
