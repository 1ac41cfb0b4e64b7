// The undo list: entries added after the current one, undone and redone in
// order, repeated as clones, and the operations that empty the list or the
// entries after them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/partcanvas/doableoperation.h"

namespace {

// Writes "+name" when redone and "-name" when undone into a shared log.
class Recorded : public DoableOperation {
public:
  Recorded(std::vector<std::string>& log, std::string name, int undoable = 1, int redoable = 1, int canUndo = 1)
      : log_(log), name_(std::move(name)), undoable_(undoable), redoable_(redoable), canUndo_(canUndo) {}
  int keepsHistory() const override { return undoable_; }
  int keepsRedoEntries() const override { return redoable_; }
  int canUndo() const override { return canUndo_; }
  int canRedo() const override { return 1; }
  std::string description() const override { return name_; }
  std::unique_ptr<DoableOperation> clone() const override {
    return std::make_unique<Recorded>(log_, name_ + "'", undoable_, redoable_, canUndo_);
  }
  std::unique_ptr<DoableOperation> fromCurrentState() const override {
    return std::make_unique<Recorded>(log_, "~" + name_, undoable_, redoable_, canUndo_);
  }
  // A name ending in "!" fails.
  int redo() override {
    log_.push_back("+" + name_);
    return name_.ends_with('!') ? 0 : 1;
  }
  int undo() override {
    log_.push_back("-" + name_);
    return name_.ends_with('!') ? 0 : 1;
  }

private:
  std::vector<std::string>& log_;
  std::string name_;
  int undoable_, redoable_, canUndo_;
};

using Log = std::vector<std::string>;

}  // namespace

TEST(UndoList, UndoAndRedoWalkTheEntriesInOrder) {
  Log log;
  UndoList list;
  EXPECT_EQ(list.canUndo(), 0);
  EXPECT_EQ(list.undo(), 0);
  EXPECT_EQ(list.redo(), 0);
  for (const char* name : {"a", "b", "c"}) list.add(std::make_unique<Recorded>(log, name));
  EXPECT_EQ(list.countUndoable(), 3u);
  EXPECT_EQ(list.undo(), 1);
  EXPECT_EQ(list.undo(), 1);
  EXPECT_EQ(list.countRedoable(), 2u);
  EXPECT_EQ(list.redo(), 1);
  EXPECT_EQ(list.undo(), 1);
  EXPECT_EQ(list.undo(), 1);
  EXPECT_EQ(list.undo(), 0);  // nothing older
  EXPECT_EQ(list.canRedo(), 1);
  EXPECT_EQ(list.redo(), 1);  // from the oldest again
  EXPECT_EQ(log, (Log{"-c", "-b", "+b", "-b", "-a", "+a"}));
  // A new entry drops those that could be redone.
  list.add(std::make_unique<Recorded>(log, "d"));
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(list.canRedo(), 0);
  EXPECT_EQ(list.current()->description(), "d");
}

TEST(UndoList, RepeatAddsAClonedEntryAndRedoesIt) {
  Log log;
  UndoList list;
  EXPECT_EQ(list.repeat(), 0);
  list.add(std::make_unique<Recorded>(log, "move"));
  EXPECT_EQ(list.repeat(), 1);
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(list.current()->description(), "move'");
  EXPECT_EQ(list.doCurrentAgain(), 1);
  EXPECT_EQ(log, (Log{"+move'", "+move'"}));
}

TEST(UndoList, OperationsThatCannotBeUndoneOrRedone) {
  Log log;
  UndoList list;
  list.add(std::make_unique<Recorded>(log, "a"));
  list.add(std::make_unique<Recorded>(log, "b"));
  // Not undoable: the list starts again with it.
  list.add(std::make_unique<Recorded>(log, "close", 0));
  EXPECT_EQ(list.size(), 1u);
  // A current entry that refuses its undo: nothing moves.
  UndoList refusing;
  refusing.add(std::make_unique<Recorded>(log, "x", 1, 1, 0));
  EXPECT_EQ(refusing.canUndo(), 0);
  EXPECT_EQ(refusing.undo(), 0);
  EXPECT_EQ(refusing.countUndoable(), 1u);
  // Redone, an entry that is not redoable drops the entries after it.
  UndoList once;
  once.add(std::make_unique<Recorded>(log, "p"));
  once.add(std::make_unique<Recorded>(log, "q", 1, 0));
  once.add(std::make_unique<Recorded>(log, "r"));
  once.undo();
  once.undo();
  EXPECT_EQ(once.redo(), 1);
  EXPECT_EQ(once.size(), 2u);
  EXPECT_EQ(once.canRedo(), 0);
  // Discarding the older entries keeps the current one as the oldest.
  once.discardOlder();
  EXPECT_EQ(once.size(), 1u);
  EXPECT_EQ(once.current()->description(), "q");
}

TEST(UndoList, AMultipleOperationRunsItsElementsInTheOrderTheyWereAdded) {
  Log log;
  MultipleOperation all;
  EXPECT_EQ(all.description(), "Multiple Ops:  ");
  EXPECT_EQ(all.redo(), 1);
  EXPECT_EQ(all.undo(), 1);
  EXPECT_EQ(all.keepsHistory() + all.canRedo() + all.canUndo() + all.keepsRedoEntries(), 4);
  all.add(std::make_unique<Recorded>(log, "1"));
  all.add(std::make_unique<Recorded>(log, "2"));
  all.add(nullptr);
  EXPECT_EQ(all.size(), 2u);
  EXPECT_EQ(all.description(), "Multiple Ops:   1 2");
  all.redo();
  all.undo();
  auto copy = all.clone();
  copy->redo();
  auto back = all.fromCurrentState();
  back->redo();
  EXPECT_EQ(log, (Log{"+1", "+2", "-1", "-2", "+1'", "+2'", "+~1", "+~2"}));
}

TEST(UndoList, AMultipleOperationStopsAtAFailingElementAndAnswersByItsElements) {
  Log log;
  MultipleOperation all;
  all.add(std::make_unique<Recorded>(log, "1"));
  all.add(std::make_unique<Recorded>(log, "2!"));
  all.add(std::make_unique<Recorded>(log, "3"));
  EXPECT_EQ(all.redo(), 0);
  EXPECT_EQ(all.undo(), 0);
  EXPECT_EQ(log, (Log{"+1", "+2!", "-1", "-2!"}));
  // One element that refuses makes the whole refuse.
  MultipleOperation mixed;
  mixed.add(std::make_unique<Recorded>(log, "a", 1, 0, 1));
  mixed.add(std::make_unique<Recorded>(log, "b", 0, 1, 0));
  EXPECT_EQ(mixed.keepsHistory(), 0);
  EXPECT_EQ(mixed.keepsRedoEntries(), 0);
  EXPECT_EQ(mixed.canUndo(), 0);
  EXPECT_EQ(mixed.canRedo(), 1);
  // Adding one that is not undoable empties the list first.
  UndoList list;
  list.add(std::make_unique<Recorded>(log, "x"));
  list.add(std::make_unique<MultipleOperation>(mixed));
  EXPECT_EQ(list.size(), 1u);
}

// The list says it replays while an entry is undone, redone or repeated (the
// editor records no new entries then), and only then.
TEST(UndoList, ReplaysOnlyWhileAnEntryIsUndoneRedoneOrRepeated) {
  class Watching : public Recorded {
  public:
    Watching(std::vector<std::string>& log, const UndoList& list) : Recorded(log, "w"), log_(log), list_(list) {}
    std::unique_ptr<DoableOperation> clone() const override { return std::make_unique<Watching>(log_, list_); }
    int redo() override { return note("redo"); }
    int undo() override { return note("undo"); }

  private:
    int note(const char* what) {
      log_.push_back(std::string(what) + (list_.replaying() ? " replaying" : " live"));
      return 1;
    }
    std::vector<std::string>& log_;
    const UndoList& list_;
  };
  Log log;
  UndoList list;
  list.add(std::make_unique<Watching>(log, list));
  EXPECT_FALSE(list.replaying());
  list.undo();
  list.redo();
  list.repeat();
  EXPECT_EQ(log, (Log{"undo replaying", "redo replaying", "redo replaying"}));
  EXPECT_FALSE(list.replaying());
}
