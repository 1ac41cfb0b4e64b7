// The actions files: exact writing per level, tolerant reading, changes,
// the shipped copy of a missing file, and safe writes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/testsupport/testsupport.h"
#include "workbench/itemhelpers/tests/failingwrites.h"
#include "workbench/actionfile/actionfile.h"

namespace fs = std::filesystem;
using testsupport::readFile;

namespace {

class ActionsFileTest : public ::testing::Test {
protected:
  ActionsFileTest() : ini_(dirs_.path() / "ini"), env_("MERROWINIDIR", ini_.string()) {
    fs::create_directories(ini_ / "SYSTEM");
  }

  std::string path(const char* name) const { return (ini_ / name).string(); }
  void write(const std::string& file, const std::string& text) const {
    std::ofstream(file, std::ios::binary) << text;
  }
  void ship(const char* name) const {
    fs::copy_file(fs::path(SHIPPED_DIR) / name, ini_ / "SYSTEM" / name);
  }

  static ActionsListItem action(const char* name, const char* command) {
    ActionsListItem a(name);
    a.setCommand(command);
    return a;
  }

  testsupport::UserDirs dirs_{"actionfile"};
  fs::path ini_;
  testsupport::ScopedEnv env_;
  // Shipped files of the build tree stay out of sight.
  testsupport::ScopedEnv home_{"OSTRIN_HOME", (dirs_.path() / "home").string()};
};

// Two actions with every field set, as each level writes them.
void addSample(ActionsCollection& c) {
  ActionsListItem a("Compile");
  a.setCommand("CRTBNDRPG PGM(&OL/&N)");
  a.setComment("Create the program");
  a.setTypes("<RPG> SQLRPGLE");
  a.setPrompt(1);
  a.setRemote(1);
  a.setRefresh(1);
  a.setCollect(1);
  c.addAction(a, 0);
  c.addAction(ActionsListItem("Empty"), 0);
}

TEST_F(ActionsFileTest, WritesEachLevelExactly) {
  const std::string actions =
      "ACTION_NAME: Compile\n"
      "ACTION_CMD:  CRTBNDRPG PGM(&OL/&N)\n"
      "ACTION_CMT:  Create the program\n"
      "%PR"
      "ACTION_REFRESH: Y\n"
      "%CO"
      "ACTION_VANTREL: N\n"
      "ACTION_CHANGED: N\n"
      "\n"
      "ACTION_NAME: Empty\n"
      "ACTION_CMD:  \n"
      "ACTION_CMT:  \n"
      "%pr"
      "ACTION_REFRESH: N\n"
      "%co"
      "ACTION_VANTREL: N\n"
      "ACTION_CHANGED: N\n"
      "\n";
  struct Case {
    const char* file;
    const char* title;
    const char* section;
    bool promptRemote;
    bool collectTypes;
  };
  const Case cases[] = {
      {"ZOLACTPR.WAC", "Project level actions", "PROJECT_ACTIONS", true, false},
      {"ZOLACTFL.WAC", "File level actions for local files", "FILE_ACTIONS_LOCAL", false, true},
      {"ZOLACTFM.WAC", "File level actions for Cendrix members", "FILE_ACTIONS_MEMBERS", true, true},
      {"ZOLACTFO.WAC", "File level actions for Cendrix objects", "FILE_ACTIONS_CENDRIX", true, true},
      {"ZOLACTFJ.WAC", "File level actions for Fenwold Manager projects", "FILE_ACTIONS_PLXPRJ", true, true},
      {"ZOLACTFG.WAC", "File level actions for Fenwold Manager groups", "FILE_ACTIONS_PLXGRP", true, true},
      {"ZOLACTFP.WAC", "File level actions for Fenwold Manager parts", "FILE_ACTIONS_PLXPRT", true, true},
      {"OTHER.WAC", "", "", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ActionsCollection collection(path(c.file));
    addSample(collection);
    ASSERT_EQ(collection.writeOut(), 0);
    std::string expected = std::string("//\n// Merrow Actions File \n// ") + c.title + "\n//\nTYPE: " +
                           c.section + " V5R1M0\n" + actions;
    auto put = [&](const char* mark, const std::string& text) {
      expected.replace(expected.find(mark), 3, text);
    };
    put("%PR", c.promptRemote ? "ACTION_PROMPT: Y\nACTION_REMOTE: Y\n" : "");
    put("%pr", c.promptRemote ? "ACTION_PROMPT: N\nACTION_REMOTE: N\n" : "");
    put("%CO", c.collectTypes ? "ACTION_COLLECT: Y\nACTION_TYPES: <RPG> SQLRPGLE\n" : "");
    put("%co", c.collectTypes ? "ACTION_COLLECT: N\nACTION_TYPES: \n" : "");
    EXPECT_EQ(readFile(path(c.file)), expected);
  }
}

TEST_F(ActionsFileTest, ReadsDamagedFilesTolerantly) {
  struct Case {
    const char* what;
    const char* text;
    int rc;
    int errorLine;
    int actions;
    const char* version;
  };
  const Case cases[] = {
      {"header only", "// c\nTYPE: PROJECT_ACTIONS\n", 0, 0, 0, ""},
      {"header of four words", "TYPE: PROJECT_ACTIONS V5R1M0 extra\nACTION_NAME: A\n", 1157, 0, 0, ""},
      {"no header", "ACTION_NAME: A\nACTION_CMD: X\n", 1157, 0, 0, ""},
      {"empty file", "", 1157, 0, 0, ""},
      {"unknown key on line 9, comments counted",
       "//\n\nTYPE: X V5R1M0\nACTION_NAME: A\n  // note\n\nACTION_CMD: x\n\nACTION_BOGUS: 1\n"
       "ACTION_NAME: B\n",
       1156, 9, 1, "V5R1M0"},
      {"keys before the first action ignored", "TYPE: X V1\nACTION_CMD: lost\nACTION_NAME: A\n", 0, 0,
       1, "V1"},
      {"CR LF line ends and blanks", "TYPE: X V2\r\n   ACTION_NAME:   A  \r\n\tACTION_CMD: c \r\n", 0,
       0, 1, "V2"},
      {"last line without line end", "TYPE: X V3\nACTION_NAME: A\nACTION_NAME: B", 0, 0, 2, "V3"},
      {"duplicate names kept", "TYPE: X V4\nACTION_NAME: A\nACTION_NAME: A\n", 0, 0, 2, "V4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write(path("ZOLACTFM.WAC"), c.text);
    ActionsCollection collection(path("ZOLACTFM.WAC"));
    EXPECT_EQ(collection.readIn(), c.rc);
    EXPECT_EQ(collection.getErrorLine(), c.errorLine);
    EXPECT_EQ(collection.getActions()->count(), c.actions);
    if (c.rc != 1157) {
      EXPECT_EQ(collection.getVersion(), c.version);
    }
  }
}

TEST_F(ActionsFileTest, KeyValuesFollowTheirRules) {
  write(path("ZOLACTFO.WAC"),
        "TYPE: FILE_ACTIONS_CENDRIX V5R1M0\n"
        "ACTION_NAME: Call it\n"
        "ACTION_CMD:  CALL PGM(&L/&N)   PARM('a  b')  \n"
        "ACTION_CMT:  First comment\n"
        "ACTION_CMT:\n"
        "ACTION_PROMPT: y\n"
        "ACTION_REMOTE: Y\n"
        "ACTION_REMOTE: N\n"
        "ACTION_TYPES: <ALL> *PGM\n"
        "ACTION_NAME: Cleared\n"
        "ACTION_CMD: something\n"
        "ACTION_CMD:\n");
  ActionsCollection c(path("ZOLACTFO.WAC"));
  ASSERT_EQ(c.readIn(), 0);
  ActionsListItem* a = c.first();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->getCommand(), "CALL PGM(&L/&N)   PARM('a  b')");
  EXPECT_EQ(a->getComment(), "First comment");  // an empty comment keeps it
  EXPECT_EQ(a->getPrompt(), 0);                 // only "Y" sets a flag
  EXPECT_EQ(a->getRemote(), 1);                 // a flag once set stays set
  EXPECT_EQ(a->getAllTypes(), 1);
  ActionsListItem* b = c.next();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->getCommand(), "");  // an empty command clears it
  EXPECT_EQ(c.next(), nullptr);
}

TEST_F(ActionsFileTest, RoundTripKeepsWhatTheLevelWrites) {
  ActionsCollection local(path("ZOLACTFL.WAC"));
  ActionsListItem a("Edit");
  a.setCommand("  merrowedit &P");
  a.setComment("Edit it");
  a.setTypes("<ALL>");
  a.setPrompt(1);
  a.setRemote(1);
  a.setCollect(1);
  a.setInPopup(1);
  local.addAction(a, 0);
  ASSERT_EQ(local.writeOut(), 0);
  ActionsCollection back(path("ZOLACTFL.WAC"));
  ASSERT_EQ(back.readIn(), 0);
  ActionsListItem* r = back.first();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->getCommand(), "merrowedit &P");
  EXPECT_EQ(r->getPrompt(), 0);  // the local-files level does not keep it
  EXPECT_EQ(r->getRemote(), 0);
  EXPECT_EQ(r->getCollect(), 1);
  EXPECT_EQ(r->getAllTypes(), 1);
  EXPECT_EQ(r->inPopup(), 0);
}

TEST_F(ActionsFileTest, AddActionAddsReplacesOrRefuses) {
  ActionsCollection c(path("ZOLACTFM.WAC"));
  ActionsListItem shipped = action("Shipped", "X");
  shipped.setVantrelShipped(1);
  EXPECT_EQ(c.addAction(shipped, 0), 0);
  EXPECT_EQ(c.getActions()->count(), 0);

  EXPECT_EQ(c.addAction(action("A", "one"), 0), 1);
  EXPECT_EQ(c.addAction(action("A", "two"), 0), 0);
  EXPECT_EQ(c.isInCollection(action("A", ""))->getCommand(), "one");
  EXPECT_EQ(c.addAction(action("A", "one"), 1), 0);  // identical
  EXPECT_EQ(c.isInCollection(action("A", ""))->getChanged(), 0);
  EXPECT_EQ(c.addAction(action("A", "two"), 1), 1);
  EXPECT_EQ(c.isInCollection(action("A", ""))->getCommand(), "two");
  EXPECT_EQ(c.isInCollection(action("A", ""))->getChanged(), 1);
  EXPECT_EQ(c.getNbrActions(), 0);
}

TEST_F(ActionsFileTest, RereadsOnlyWhenTheFileChanged) {
  ActionsCollection c(path("ZOLACTFM.WAC"));
  long rc = -1;
  EXPECT_EQ(c.readInIfChanged(&rc), 0);  // never read
  EXPECT_EQ(rc, 0);
  c.addAction(action("A", "a"), 0);
  ASSERT_EQ(c.writeOut(), 0);
  ASSERT_EQ(c.readIn(), 0);
  EXPECT_EQ(c.readInIfChanged(&rc), 0);

  ActionsCollection editor(path("ZOLACTFM.WAC"));
  editor.addAction(action("A", "a"), 0);
  editor.addAction(action("B", "b"), 0);
  ASSERT_EQ(editor.writeOut(), 0);
  EXPECT_EQ(c.readInIfChanged(&rc), 1);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(c.getActions()->count(), 2);
}

TEST_F(ActionsFileTest, MissingUserFileIsTakenFromTheShippedCopy) {
  ship("ZOLACTFM.WAC");
  ActionsCollection c(path("ZOLACTFM.WAC"));
  ASSERT_EQ(c.readIn(), 0);
  EXPECT_EQ(c.getVersion(), "V5R1M0");
  EXPECT_GT(c.getActions()->count(), 3);
  EXPECT_TRUE(fs::exists(path("ZOLACTFM.WAC")));

  ActionsCollection none(path("ZOLACTFO.WAC"));  // nothing shipped
  EXPECT_EQ(none.readIn(), 1151);
  EXPECT_EQ(none.readIn(), 1151);  // the shipped copy is tried once
}

TEST_F(ActionsFileTest, LocalActionsUnderTheOlderNameAreStillRead) {
  write(path("actionfile.WAC"), "TYPE: FILE_ACTIONS_LOCAL V5R1M0\nACTION_NAME: Old\n");
  ActionsCollection c(path("ZOLACTFL.WAC"));
  ASSERT_EQ(c.readIn(), 0);
  ASSERT_NE(c.first(), nullptr);
  EXPECT_EQ(c.first()->getName(), "Old");
  ASSERT_EQ(c.writeOut(), 0);  // saved under the current name
  EXPECT_NE(readFile(path("ZOLACTFL.WAC")).find("FILE_ACTIONS_LOCAL"), std::string::npos);
}

TEST_F(ActionsFileTest, FailedWriteLeavesTheFileWholeAndIsReported) {
  const std::string good = "TYPE: FILE_ACTIONS_MEMBERS V5R1M0\nACTION_NAME: Keep\n";
  write(path("ZOLACTFM.WAC"), good);
  ActionsCollection c(path("ZOLACTFM.WAC"));
  ASSERT_EQ(c.readIn(), 0);
  c.addAction(action("New", "x"), 0);
  {
    FailingWrites full;
    EXPECT_EQ(c.writeOut(), 1151);
  }
  EXPECT_EQ(readFile(path("ZOLACTFM.WAC")), good);
  // Nothing left beside it: the file and the shipped copies' directory.
  EXPECT_EQ(std::distance(fs::directory_iterator(ini_), fs::directory_iterator()), 2);
  ActionsCollection nowhere((ini_ / "missing" / "ZOLACTFM.WAC").string());
  EXPECT_EQ(nowhere.writeOut(), 1151);
  EXPECT_FALSE(fs::exists(ini_ / "missing"));
}

// Another tool rewrote the file since the read, so the write merges; when
// the write then fails the collection keeps its own list and items (a
// pointer taken before stays good), and the next write merges again.
TEST_F(ActionsFileTest, FailedMergingWriteLeavesTheCollectionAsItWas) {
  write(path("ZOLACTFM.WAC"), "TYPE: FILE_ACTIONS_MEMBERS V5R1M0\nACTION_NAME: Keep\nACTION_CMD: K\n");
  ActionsCollection c(path("ZOLACTFM.WAC"));
  ASSERT_EQ(c.readIn(), 0);
  const std::string other =
      "TYPE: FILE_ACTIONS_MEMBERS V5R1M0\nACTION_NAME: Keep\nACTION_CMD: K\n\n"
      "ACTION_NAME: Theirs\nACTION_CMD: T\n";
  write(path("ZOLACTFM.WAC"), other);
  c.addAction(action("Mine", "M"), 0);
  ActionsListItem* const held = c.first();
  {
    FailingWrites full;
    EXPECT_EQ(c.writeOut(), 1151);
  }
  EXPECT_EQ(readFile(path("ZOLACTFM.WAC")), other);
  EXPECT_EQ(c.first(), held);
  EXPECT_EQ(held->getName(), "Keep");
  EXPECT_EQ(c.getActions()->count(), 2);
  EXPECT_EQ(c.isInCollection(action("Theirs", "")), nullptr);
  ASSERT_NE(c.isInCollection(action("Mine", "")), nullptr);

  ASSERT_EQ(c.writeOut(), 0);
  EXPECT_NE(c.isInCollection(action("Theirs", "")), nullptr);
  ActionsCollection again(path("ZOLACTFM.WAC"));
  ASSERT_EQ(again.readIn(), 0);
  EXPECT_NE(again.isInCollection(action("Theirs", "")), nullptr);
  EXPECT_NE(again.isInCollection(action("Mine", "")), nullptr);
}

TEST_F(ActionsFileTest, RefreshWaitsForAnEditorsReadChangeWrite) {
  ship("ZOLACTFM.WAC");
  write(path("ZOLACTFM.WAC"), "TYPE: FILE_ACTIONS_MEMBERS V4R4M0\nACTION_NAME: Mine\nACTION_CMD: X\n");
  std::atomic<bool> refreshed{false};
  std::thread organizer;
  {
    // The editor reads, changes and writes under the lock.
    ActionFileLock held(path("ZOLACTFM.WAC"));
    ActionsCollection editor(path("ZOLACTFM.WAC"));
    ASSERT_EQ(editor.readIn(), 0);
    organizer = std::thread([&] {
      ActionsCollection c(path("ZOLACTFM.WAC"));
      c.updateActionFile();
      refreshed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(refreshed.load());
    editor.addAction(action("Added meanwhile", "Y"), 0);
    ASSERT_EQ(editor.writeOut(), 0);  // the holder writes without waiting
  }
  organizer.join();
  EXPECT_TRUE(refreshed.load());
  ActionsCollection merged(path("ZOLACTFM.WAC"));
  ASSERT_EQ(merged.readIn(), 0);
  EXPECT_NE(merged.isInCollection(action("Added meanwhile", "")), nullptr);  // not lost
  EXPECT_NE(merged.isInCollection(action("Mine", "")), nullptr);
  EXPECT_EQ(merged.getVersion(), "V5R1M0");
}

// Two tools (processes) keep the same actions file open, as the actions
// editor and the project organizer do: each read it once, then adds actions
// and writes after each one, and the first also changes and deletes one of
// the actions that were there. Every change of both reaches the file.
TEST_F(ActionsFileTest, TwoProcessesWritingAtOnceLoseNothing) {
  write(path("ZOLACTFM.WAC"),
        "TYPE: FILE_ACTIONS_MEMBERS V5R1M0\n"
        "ACTION_NAME: Keep\nACTION_CMD: K\n\n"
        "ACTION_NAME: Change\nACTION_CMD: old\n\n"
        "ACTION_NAME: Drop\nACTION_CMD: D\n");
  constexpr int kEach = 25;
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  pid_t children[2];
  for (int p = 0; p < 2; ++p) {
    children[p] = ::fork();
    ASSERT_GE(children[p], 0);
    if (children[p] == 0) {
      ::close(gate[1]);
      ActionsCollection tool(path("ZOLACTFM.WAC"));
      if (tool.readIn() != 0) ::_exit(2);
      char go;
      if (::read(gate[0], &go, 1) != 0) ::_exit(3);  // both start when the gate closes
      for (int i = 0; i < kEach; ++i) {
        if (p == 0 && i == kEach / 2) {
          static_cast<ActionsListItem*>(tool.getActions()->find("Change"))->setCommand("new");
          tool.getActions()->dlt(tool.getActions()->find("Drop"));
        }
        const std::string name = "P" + std::to_string(p) + "-" + std::to_string(i);
        tool.addAction(action(name.c_str(), "CMD"), 0);
        if (tool.writeOut() != 0) ::_exit(4);
      }
      ::_exit(0);
    }
  }
  ::close(gate[0]);
  ::close(gate[1]);
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  ActionsCollection result(path("ZOLACTFM.WAC"));
  ASSERT_EQ(result.readIn(), 0);
  for (int p = 0; p < 2; ++p)
    for (int i = 0; i < kEach; ++i) {
      const std::string name = "P" + std::to_string(p) + "-" + std::to_string(i);
      EXPECT_NE(result.isInCollection(action(name.c_str(), "")), nullptr) << name;
    }
  EXPECT_NE(result.isInCollection(action("Keep", "")), nullptr);
  EXPECT_EQ(result.isInCollection(action("Drop", "")), nullptr);
  ActionsListItem* changed = result.isInCollection(action("Change", ""));
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(changed->getCommand(), "new");
  EXPECT_EQ(result.getNbrActions(), 2 * kEach + 2);
}

TEST(StringKeyedList, WalksFindsAndDeletes) {
  LinkedListOfPtrsToStringKeys list;
  EXPECT_EQ(list.first(), nullptr);
  EXPECT_EQ(list.next(), nullptr);
  auto* a = new ByStringLinkedClass("abc");
  auto* b = new ByStringLinkedClass("ABC");
  auto* c = new ByStringLinkedClass("abc");
  list.add(a);
  list.add(b);
  list.add(c);
  EXPECT_EQ(list.find("abc"), a);
  EXPECT_EQ(list.find("abc "), nullptr);
  list.dlt(a);
  EXPECT_EQ(list.first(), b);
  EXPECT_EQ(b->previous, nullptr);
  EXPECT_EQ(list.find("abc"), c);
  list.dlt(c);
  EXPECT_EQ(list.first(), b);
  EXPECT_EQ(list.next(), nullptr);
  EXPECT_EQ(list.next(), nullptr);
  list.dlt(b);
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.first(), nullptr);
  list.setChanged(1);
  list.dltAll();
  EXPECT_EQ(list.wasChanged(), 1);
}

}  // namespace
