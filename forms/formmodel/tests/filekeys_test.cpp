// The file node, key fields, host file names and record groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/formmodel/tests/filekinds.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/groupnode.h"
#include "forms/formmodel/indicatornodes.h"
#include "forms/formmodel/keynode.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/formshell/settings.h"

namespace {


using FileAndKeys = DesignTest;

TEST_F(FileAndKeys, FileNameShowsTheHostAliasOfHostFilesOnly) {
  loadCorpus("dspf/ORDSCRL.dds", kDisplay);
  const std::string source = std::string(DDS_CORPUS) + "/dspf/ORDSCRL.dds";
  EXPECT_EQ(FileNode().name().str(), source);  // a workstation file
  file->fromSys = 2;
  std::snprintf(file->hostInfo.alias, sizeof file->hostInfo.alias, "SYS1");
  EXPECT_EQ(FileNode().name().str(), "<SYS1>" + source);
  // plxName replaces the whole source path and adds /PLX inside the brackets. It points into this
  // local array, so it must go back to null before the array ends, or the file would keep a
  // dangling pointer.
  char plx[] = "PLXMBR";
  file->plxName = plx;
  EXPECT_EQ(FileNode().name().str(), "<SYS1/PLX>PLXMBR");
  file->plxName = nullptr;
}

TEST_F(FileAndKeys, FileIndicatorSetsRecordsAndPageSize) {
  loadCorpus("prtf/APCHECK.dds", kPrinter);
  FileNode node;
  EXPECT_EQ(node.indicatorSet(0), nullptr);
  EXPECT_FALSE(node.indicatorSetName(0).str().empty());
  // The first set created lands at index 2, because entries 0 and 1 stand for the file's own set.
  ND_IndSet* named = IndicatorSetNode::createIndicatorSetNode(IString("TOTALS"), {}, 0);
  EXPECT_EQ(node.indicatorSet(2), named);
  EXPECT_EQ(node.indicatorSetName(2).str(), "TOTALS");
  // Found by name: blanks around it do not count, case only with anyCase;
  // the names of the first two entries stand for the file's own set, and a
  // removed set is found no more.
  const struct {
    const char* name;
    int anyCase;
    ND_IndSet* found;
  } lookups[] = {
      {"TOTALS", 0, named},  {"  TOTALS ", 0, named}, {"totals", 0, nullptr}, {"totals", 1, named},
      {"TOTAL", 1, nullptr}, {"", 1, nullptr},
  };
  for (const auto& l : lookups) EXPECT_EQ(node.findIndicatorSet(l.name, l.anyCase), l.found) << "[" << l.name << "]";
  // By name, entry 0 does lead to a set: the search returns fileIndSet, where indicatorSet(0)
  // above returned null.
  for (unsigned long n : {0ul, 1ul})
    EXPECT_EQ(node.findIndicatorSet(node.indicatorSetName(n).str().c_str(), 0), file->fileIndSet) << n;
  named->setFlags |= IS_REMOVED;
  EXPECT_EQ(node.findIndicatorSet("TOTALS", 0), nullptr);
  named->setFlags &= static_cast<uint8_t>(~IS_REMOVED);
  ChangeLog log;
  // The watcher is attached only now, so creating the set above is not in its log. Deleting a null
  // record reports nothing, which leaves 1033, from the page width change, as the single entry
  // expected at the end.
  FileNode watcher(file, &log);
  EXPECT_EQ(node.deleteRecord(static_cast<ND_Record*>(nullptr)), 0);
  EXPECT_TRUE(log.changes.empty());
  EXPECT_EQ(node.setPrinterPageWidth(400), 400u);
  EXPECT_EQ(node.printerPageWidth(), 400u);  // no range here, unlike SetPageWidth
  EXPECT_EQ(Settings::PRTFpagewidth(), 400);
  EXPECT_EQ(log.ids(), std::vector<unsigned>{1033});
}

TEST(HostNames, ParseIntoAliasAndParts) {
  struct Case {
    const char* text;
    const char* alias;
    const char* parts[4];
  };
  // A closed pair of brackets gives the alias, and slashes split the rest by position: LIB//MBR
  // keeps its empty second part, so MBR stays third. An opening bracket that is never closed
  // leaves all five outputs empty, while a closing one without an opening drops the text before
  // it, so SYS>LIB gives just LIB and no alias.
  const Case cases[] = {
      {"<SYS>LIB/FILE/MBR", "SYS", {"LIB", "FILE", "MBR", ""}},
      {"<SYS>LIB//MBR", "SYS", {"LIB", "", "MBR", ""}},
      {"LIB/FILE", "", {"LIB", "FILE", "", ""}},
      {"<SYS LIB/FILE", "", {"", "", "", ""}},
      {"SYS>LIB", "", {"LIB", "", "", ""}},
      {"a/b/c/d/e", "", {"a", "b", "c", "d"}},  // what follows a fifth part is no part
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    IString alias, p[4];
    DBName(IString(c.text)).parse(alias, p[0], p[1], p[2], p[3]);
    EXPECT_EQ(alias.str(), c.alias);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p[i].str(), c.parts[i]) << i;
  }
}

TEST_F(FileAndKeys, KeyFieldsOfAPhysicalFile) {
  loadCorpus("pf/CUSTMAST.dds", kPhysical);
  KeyNode cusno(record("CUSTREC")->recKeyFields);
  EXPECT_EQ(cusno.isASC(), 1);
  EXPECT_EQ(cusno.field(), field("CUSTREC", "CUSNO"));
  cusno.createKeyword(TK_PF_DESCEND, 0, nullptr, 0);
  EXPECT_EQ(cusno.isDEC(), 1);
  ChangeLog log;
  // The watcher sits on the record, not on the key, and comes after DESCEND was created, so 1078
  // stems from adding the key alone.
  AnyNode watcher(reinterpret_cast<anynode*>(record("CUSTREC")), &log);
  // Constructing a KeyNode from a field is what adds the key: it is linked to the field's record,
  // behind CUSNO.
  KeyNode added(field("CUSTREC", "CUSNAM"));
  EXPECT_EQ(static_cast<ND_Key*>(added)->keyRecord, record("CUSTREC"));
  EXPECT_EQ(RecordNode(record("CUSTREC")).keyedFieldName(1).str(), "CUSNAM");
  EXPECT_EQ(log.ids(), std::vector<unsigned>{1078});
}

TEST_F(FileAndKeys, GroupsWalkTheirRecordsAndKeepSubfilePairs) {
  loadCorpus("dspf/ORDSCRL.dds", kDisplay);
  DSPFRecord extra;
  SFLMSGRecord messages;
  GroupNode group(static_cast<ND_Group*>(nullptr));
  EXPECT_EQ(group.addRecord(messages, 0), 0);
  EXPECT_EQ(group.isEmpty(), 1);  // message subfiles stay out
  group.addRecord(record("ORDLSFL"), 0);  // brings its control record
  group.addRecord(extra, 0);
  // The group now runs ORDLSFL, ORDLCTL, extra. A second argument of 1 wraps round the ends, so
  // extra is followed by ORDLSFL and ORDLSFL preceded by extra; with 0 the walk ends in null.
  EXPECT_EQ(group.nextRecord(extra, 1), record("ORDLSFL"));
  EXPECT_EQ(group.nextRecord(extra, 0), nullptr);
  EXPECT_EQ(group.previousRecord(record("ORDLSFL"), 1), static_cast<ND_Record*>(extra));
  EXPECT_EQ(group.otherNames().str(), "");
  // Removing the control record takes its subfile out too, so extra moves up to index 0 and both
  // names appear outside the group, each followed by a blank.
  group.removeRecord(record("ORDLCTL"), 0);
  EXPECT_EQ(group.recordName(0).str(), std::string(static_cast<ND_Record*>(extra)->recName));
  EXPECT_EQ(group.otherNames().str(), "ORDLSFL ORDLCTL ");
  // A list of one node of each kind ignores other kinds.
  ND_NodeList list{};
  GroupAnythingNode anything(&list);
  // The indicator is linked first, so record() has to pass over it instead of taking the head of
  // the list.
  ND_Ind ind{};
  ind.nodeType = NT_IND;
  anything.linkNode(reinterpret_cast<anynode*>(&ind));
  anything.linkNode(reinterpret_cast<anynode*>(record("ORDLSFL")));
  EXPECT_EQ(anything.record(), record("ORDLSFL"));
  EXPECT_EQ(anything.field(), nullptr);
}

// The group's cursors: its own records in list order, or the file's records
// outside it (message subfiles never), with names and descriptions; and the
// walks by name and by entry.
TEST_F(FileAndKeys, CursorsWalkAGroupAndTheRecordsOutsideIt) {
  loadCorpus("dspf/CONTRACT.dds", kDisplay);
  GroupNode group(static_cast<ND_Group*>(nullptr));
  std::vector<std::string> all;
  for (void* r = QryFirst(file, NT_RECORD); r; r = QryNxt(r)) all.push_back(static_cast<ND_Record*>(r)->recName);
  ASSERT_GE(all.size(), 3u);
  // The last record goes in first, so the group's order is the reverse of the file's, and a cursor
  // that walked in file order would fail the checks on inGroup.
  group.addRecord(record(all.back().c_str()), 0);
  group.addRecord(record(all.front().c_str()), 0);
  auto walk = [&](GroupNode::recordsCursorType type) {
    std::vector<std::string> names;
    GroupNode::recordsCursor cursor(&group, type);
    for (cursor.setToFirst(); cursor.isValid(); cursor.setToNext()) names.push_back(cursor.recordName().str());
    return names;
  };
  const std::vector<std::string> inGroup = walk(GroupNode::groupRecords);
  ASSERT_EQ(inGroup.size(), 2u);
  EXPECT_EQ(inGroup[0], all.back());
  EXPECT_EQ(inGroup[1], all.front());
  std::string outside;
  for (const std::string& n : walk(GroupNode::otherRecords)) outside += n + " ";
  EXPECT_EQ(outside, group.otherNames().str());
  EXPECT_EQ(outside.find("MSGSFL"), std::string::npos);
  EXPECT_EQ(outside.find("MSGCTL"), std::string::npos);

  GroupNode::recordsCursor cursor(&group, GroupNode::groupRecords);
  cursor.setToFirst();
  ASSERT_TRUE(cursor.isValid());
  char text[51] = {};
  EXPECT_EQ(cursor.recordDescription().str(), QryDesc(cursor.current(), text));
  // Changing the type drops the position, so setToFirst has to be called again before the cursor
  // is used.
  cursor.setType(GroupNode::otherRecords);
  EXPECT_FALSE(cursor.isValid()) << "a new type starts over";

  std::string first = all.back(), second = all.front();
  EXPECT_EQ(group.nextRecord(first.data(), 0), record(second.c_str()));
  EXPECT_EQ(group.nextRecord(second.data(), 1), record(first.c_str()));
  EXPECT_EQ(group.previousRecord(first.data(), 0), nullptr);
  // With two records, two wrapping steps return to the head, and a step back lands where a step
  // forward does; without wrapping the second step gives null.
  ND_RecLst* head = group.firstRecord();
  EXPECT_EQ(group.nextGroupRecord(group.nextGroupRecord(head, 1), 1), head);
  EXPECT_EQ(group.nextGroupRecord(group.nextGroupRecord(head, 0), 0), nullptr);
  EXPECT_EQ(group.previousGroupRecord(head, 1), group.nextGroupRecord(head, 0));
  EXPECT_EQ(group.removeRecord(1UL), 1);
  EXPECT_EQ(group.recordName(0).str(), first);
  EXPECT_EQ(group.record(1UL), nullptr);
}

}  // namespace
