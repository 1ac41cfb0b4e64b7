#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "forms/formshell/formshell.h"
#include "base/toolbase.h"
#include "platform/testsupport/testsupport.h"

namespace {

// A deletion of a node named by a number: undo and commit are recorded.
struct Deletion : UndoObject {
  Deletion(int n, std::vector<std::string>& log)
      : UndoObject(reinterpret_cast<anynode*>(static_cast<uintptr_t>(n)), 1, nullptr), n(n), log(log) {}
  void undo() override { log.push_back("undo " + std::to_string(n)); }
  void makeChangePermanent() override {
    log.push_back("commit " + std::to_string(n));
    UndoObject::makeChangePermanent();
  }
  int n;
  std::vector<std::string>& log;
};

std::vector<int> buttonCalls;

class UndoStackTest : public ::testing::Test {
protected:
  void SetUp() override {
    buttonCalls.clear();
    CommonView::setUndoButtonHandler([](int on) { buttonCalls.push_back(on); });
  }
  void TearDown() override { CommonView::setUndoButtonHandler(nullptr); }
  testsupport::UserDirs dirs{"formshell-undo"};
};

// One row: the depth setting, the script of operations, the log expected
// and whether the undo button ends enabled.
struct Row {
  const char* name;
  int depth;
  const char* script;  // d<n> delete, [ begin chain, ] end chain, u undo, c commit oldest, a remove all
  std::vector<std::string> log;
  int buttonAfter;
};

TEST_F(UndoStackTest, Table) {
  const Row rows[] = {
      {"depth 0 keeps one step", 0, "d1 d2 u",
       {"commit 1", "undo 2"}, 0},
      {"depth 1 as depth 0", 1, "d1 d2 u u",
       {"commit 1", "undo 2"}, 0},
      {"depth 3, four deletions", 3, "d1 d2 d3 d4 u u u",
       {"commit 1", "undo 4", "undo 3", "undo 2"}, 0},
      {"a chain is one step, undone newest first", 1, "[ d1 d2 d3 ] u",
       {"undo 3", "undo 2", "undo 1"}, 0},
      {"a new chain commits the step before it at depth 1", 1, "d1 [ d2 d3 ] u",
       {"commit 1", "undo 3", "undo 2"}, 0},
      {"beginChain(0) ends a bracket", 5, "[ d1 d2 0 d3 u",
       {"undo 3"}, 1},
      {"commit oldest of a chain commits newest first", 5, "[ d1 d2 ] d3 c",
       {"commit 2", "commit 1"}, 1},
      {"remove all commits oldest step first", 5, "d1 [ d2 d3 ] a",
       {"commit 1", "commit 3", "commit 2"}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Settings::setUndoDepth(static_cast<std::uint16_t>(row.depth));
    std::vector<std::string> log;
    UndoStack stack;
    std::string token;
    std::istringstream in(row.script);
    while (in >> token) {
      if (token[0] == 'd') stack.addUndo(new Deletion(std::stoi(token.substr(1)), log));
      else if (token == "[") stack.beginChain(1);
      else if (token == "]") stack.endChain();
      else if (token == "0") stack.beginChain(0);
      else if (token == "u") stack.undo();
      else if (token == "c") stack.commitOldest();
      else if (token == "a") stack.removeAll();
    }
    EXPECT_EQ(log, row.log);
    ASSERT_FALSE(buttonCalls.empty());
    EXPECT_EQ(buttonCalls.back(), row.buttonAfter);
    stack.removeAll();
  }
}

TEST_F(UndoStackTest, EmptyStackAnswersAndButtonRules) {
  std::vector<std::string> log;
  UndoStack stack;
  EXPECT_EQ(stack.empty(), 1);
  EXPECT_EQ(stack.typeOfTopObject(), 0);
  EXPECT_EQ(stack.removeAll(), 0);
  EXPECT_TRUE(buttonCalls.empty());  // removeAll on an empty stack leaves the button
  EXPECT_EQ(stack.commitOldest(), 0);
  EXPECT_EQ(buttonCalls, std::vector<int>{0});
  stack.undo();
  EXPECT_EQ(buttonCalls, (std::vector<int>{0, 0}));

  // A null object adds nothing and enables nothing.
  EXPECT_EQ(stack.addUndo(nullptr), 1);
  EXPECT_EQ(stack.empty(), 1);
  EXPECT_EQ(buttonCalls.size(), 2u);

  Settings::setUndoDepth(4);
  stack.addUndo(new Deletion(9, log));
  EXPECT_EQ(stack.typeOfTopObject(), 1);
  EXPECT_EQ(buttonCalls.back(), 1);
  EXPECT_EQ(CommonView::undoButtonEnabled(), 1);
  // The stack's destructor commits what is left.
  {
    UndoStack scoped;
    scoped.addUndo(new Deletion(10, log));
  }
  EXPECT_EQ(log, std::vector<std::string>{"commit 10"});
}

TEST_F(UndoStackTest, UndoDepthIsWrittenToTheDesignersProfile) {
  Settings::setUndoDepth(2);
  MerrowProfile profile("Merrow Designer", "ZOLCMERROW.INI", 0);
  EXPECT_EQ(profile.integerWithKey("Undo Depth", "Settings"), 2);
  std::vector<std::string> log;
  UndoStack stack;
  for (int n = 1; n <= 3; ++n) stack.addUndo(new Deletion(n, log));
  EXPECT_EQ(log, std::vector<std::string>{"commit 1"});
  EXPECT_EQ(stack.steps(), 2u);
}

TEST_F(UndoStackTest, MakeUndoableRecordsOnTheDesignersStack) {
  Settings::setUndoDepth(3);
  std::vector<std::string> log;
  CommonView::undoStack.removeAll();
  CommonView::makeUndoable(new Deletion(5, log));
  EXPECT_EQ(CommonView::undoStack.typeOfTopObject(), 1);
  CommonView::undoStack.undo();
  EXPECT_EQ(log, std::vector<std::string>{"undo 5"});
  EXPECT_EQ(CommonView::undoStack.empty(), 1);
}

}  // namespace

namespace {

// An undo whose change records undo objects of its own (a creation undone
// by a logical deletion) adds no step: at the stack's full depth it would
// push the step being undone off the stack.
TEST_F(UndoStackTest, WhatAnUndoChangesIsNoNewStep) {
  struct Recording : UndoObject {
    Recording(UndoStack& stack, std::vector<std::string>& log)
        : UndoObject(nullptr, 1, nullptr), stack(stack), log(log) {}
    void undo() override {
      log.push_back("undo");
      stack.addUndo(new Deletion(7, log));
    }
    UndoStack& stack;
    std::vector<std::string>& log;
  };
  Settings::setUndoDepth(1);
  std::vector<std::string> log;
  UndoStack stack;
  stack.beginChain(1);
  stack.addUndo(new Recording(stack, log));
  stack.addUndo(new Recording(stack, log));
  stack.endChain();
  stack.undo();
  EXPECT_EQ(log, (std::vector<std::string>{"undo", "undo"}));
  EXPECT_EQ(stack.empty(), 1);
  // Recording works as before afterwards.
  stack.addUndo(new Deletion(8, log));
  EXPECT_EQ(stack.steps(), 1u);
}

}  // namespace
