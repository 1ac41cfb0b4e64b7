#include "platform/win/filedata.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/testsupport/fulloutputs.h"
#include "testtree.h"

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A committed file replaces the earlier one whole, with the earlier one's
// permissions, and leaves nothing else beside it; a reader that had the
// earlier file open goes on reading the earlier bytes.
TEST(ReplacingFile, CommitReplacesTheFileAndLeavesNoTemporaryFile) {
  struct Case {
    const char* name;
    const char* earlier;  // null: no earlier file
    mode_t earlierMode;
  };
  const Case cases[] = {
      {"new file", nullptr, 0},
      {"longer than the earlier", "old", 0640},
      {"shorter than the earlier", "the earlier contents, much longer than the new ones", 0600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestTree tree;
    const fs::path target = tree.root() / "out.lst";
    std::ifstream reader;
    if (c.earlier) {
      std::ofstream(target) << c.earlier;
      ASSERT_EQ(::chmod(target.c_str(), c.earlierMode), 0);
      reader.open(target);
    }
    plat::ReplacingFile file(target);
    ASSERT_TRUE(file.isOpen());
    std::fputs("new bytes\n", file.stream());
    EXPECT_EQ(contents(target), c.earlier ? c.earlier : "");  // nothing seen before the commit
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(contents(target), "new bytes\n");
    EXPECT_EQ(namesIn(tree.root()), (std::vector<std::string>{"lib", "out.lst", "res"}));
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    if (c.earlier) {
      EXPECT_EQ(st.st_mode & 07777, c.earlierMode);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), {}), c.earlier);
    }
  }
}

// A file that is not committed leaves the earlier one as it was; a target
// that is a symbolic link is replaced where the link points.
TEST(ReplacingFile, DiscardKeepsTheEarlierFileAndLinksAreFollowed) {
  TestTree tree;
  const fs::path real = tree.root() / "real.evt";
  const fs::path link = tree.root() / "link.evt";
  std::ofstream(real) << "earlier";
  fs::create_symlink(real, link);
  {
    plat::ReplacingFile file(link);
    std::fputs("dropped", file.stream());
  }
  EXPECT_EQ(contents(real), "earlier");
  plat::replaceFile(link, "replaced");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(contents(real), "replaced");
  EXPECT_EQ(namesIn(tree.root()), (std::vector<std::string>{"lib", "link.evt", "real.evt", "res"}));
}

// However the target's folder is named (none, ".", a step up, a linked
// folder, a link whose file lies in another folder), the new bytes land in
// the file that name means, and no temporary file stays in either folder.
TEST(ReplacingFile, EverySpellingOfTheFolderReplacesTheFileItNames) {
  TestTree tree;
  const fs::path sub = tree.root() / "sub";
  const fs::path other = tree.root() / "other";
  fs::create_directories(sub);
  fs::create_directories(other);
  fs::create_directory_symlink(sub, tree.root() / "linked");
  std::ofstream(other / "far.lst") << "earlier";
  fs::create_symlink(other / "far.lst", sub / "near.lst");
  struct Case {
    const char* given;  // relative to the tree's root, the current folder
    fs::path written;
  };
  const Case cases[] = {
      {"out.lst", tree.root() / "out.lst"},
      {"./dot.lst", tree.root() / "dot.lst"},
      {"sub/../up.lst", tree.root() / "up.lst"},
      {"linked/in.lst", sub / "in.lst"},
      {"sub/near.lst", other / "far.lst"},
  };
  const fs::path earlierFolder = fs::current_path();
  fs::current_path(tree.root());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    plat::replaceFile(c.given, std::string("bytes of ") + c.given);
    EXPECT_EQ(contents(c.written), std::string("bytes of ") + c.given);
  }
  fs::current_path(earlierFolder);
  EXPECT_TRUE(fs::is_symlink(sub / "near.lst"));
  EXPECT_EQ(namesIn(tree.root()),
            (std::vector<std::string>{"dot.lst", "lib", "linked", "other", "out.lst", "res", "sub", "up.lst"}));
  EXPECT_EQ(namesIn(sub), (std::vector<std::string>{"in.lst", "near.lst"}));
  EXPECT_EQ(namesIn(other), (std::vector<std::string>{"far.lst"}));
}

// A target that is no regular file (here a pipe, as /dev/null is a device)
// is written in place: it stays what it was, and what is written reaches it.
TEST(ReplacingFile, ATargetThatIsNoRegularFileIsWrittenInPlace) {
  TestTree tree;
  const fs::path pipe = tree.root() / "events.pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  plat::ReplacingFile file(pipe);
  ASSERT_TRUE(file.isOpen()) << file.error();
  std::fputs("written", file.stream());
  ASSERT_TRUE(file.commit());
  char got[16] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 7);
  ::close(reader);
  EXPECT_EQ(std::string(got), "written");
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_EQ(namesIn(tree.root()), (std::vector<std::string>{"events.pipe", "lib", "res"}));
}

// Links planted beside the target under the names of temporary files (as
// a writer with predictable names would use them) are never written
// through: the file they name keeps its bytes, and each link stays a link.
TEST(ReplacingFile, PlantedLinksAtTemporaryNamesAreNeverFollowed) {
  TestTree tree;
  const fs::path target = tree.root() / "project.prj";
  const fs::path victim = tree.root() / "victim";
  std::ofstream(victim) << "victim's bytes";
  std::ofstream(target) << "earlier";
  const std::string pid = std::to_string(::getpid());
  std::vector<fs::path> planted = {target.string() + ".tmp" + pid, target.string() + ".new"};
  for (int n = 0; n < 100; ++n) planted.push_back(target.string() + ".tmp" + pid + "." + std::to_string(n));
  for (int k = 1; k <= 4; ++k) planted.push_back(target.string() + ".tmpc" + std::to_string(k));
  for (const fs::path& p : planted) fs::create_symlink(victim, p);
  plat::replaceFile(target, "new bytes");
  EXPECT_EQ(contents(target), "new bytes");
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(contents(victim), "victim's bytes");
  for (const fs::path& p : planted) EXPECT_TRUE(fs::is_symlink(p)) << p;
  EXPECT_EQ(namesIn(tree.root()).size(), planted.size() + 4);  // lib, res, the target and the victim
}

// A read-only file (no write permission for anyone: the superuser too is
// held to it) is refused unless its replacement is asked for; then it keeps
// its mode.
TEST(ReplacingFile, AReadOnlyTargetIsRefusedUnlessItsReplacementIsAsked) {
  TestTree tree;
  const fs::path target = tree.root() / "kept.evt";
  std::ofstream(target) << "earlier";
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
  {
    plat::ReplacingFile file(target);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.error(), EACCES);
  }
  EXPECT_EQ(errorOf([&] { plat::replaceFile(target, "new"); }).find("cannot write " + target.string()), 0u);
  EXPECT_EQ(contents(target), "earlier");
  plat::ReplacingFile file(target, plat::ReplacingFile::ReadOnly::replace);
  ASSERT_TRUE(file.isOpen());
  std::fputs("new", file.stream());
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(contents(target), "new");
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
}

// A write that fails says why in the user's terms where the file or its
// folder tells it, else in the system's words; the earlier file stays.
TEST(ReplaceFile, AFailedWriteSaysWhy) {
  TestTree tree;
  const fs::path readOnly = tree.root() / "kept.evt", lockedFolder = tree.root() / "locked";
  std::ofstream(readOnly) << "earlier";
  ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
  fs::create_directory(lockedFolder);
  ASSERT_EQ(::chmod(lockedFolder.c_str(), 0555), 0);
  const bool full = testsupport::makeMemoryDevice(tree.root() / "full", testsupport::MemoryDevice::full);
  struct Case {
    fs::path file;
    std::string why;
    bool applies;
  };
  const Case cases[] = {
      {readOnly, "the file is read-only", true},
      {tree.root() / "gone" / "out.evt", "the folder " + (tree.root() / "gone").string() + " is not there", true},
      // The superuser may write any folder.
      {lockedFolder / "out.evt", "the folder " + lockedFolder.string() + " may not be written", ::geteuid() != 0},
      {tree.root() / "full", "No space left on device", full},
  };
  for (const Case& c : cases) {
    if (!c.applies) continue;
    SCOPED_TRACE(c.file.string());
    EXPECT_EQ(errorOf([&] { plat::replaceFile(c.file, "new"); }), "cannot write " + c.file.string() + ": " + c.why);
  }
  EXPECT_EQ(contents(readOnly), "earlier");
  ::chmod(lockedFolder.c_str(), 0755);
}

// A chain of links is followed to its end, a link to a file not yet there
// included: the file at the end gets the bytes, every link stays.
TEST(ReplacingFile, LinksAreWrittenThroughToTheFileAtTheirEnd) {
  struct Case {
    const char* name;
    bool endExists;
  };
  for (const Case c : {Case{"chain to a file", true}, Case{"link to a missing file", false}}) {
    SCOPED_TRACE(c.name);
    TestTree tree;
    const fs::path end = tree.root() / "res" / "real.lst";
    if (c.endExists) {
      std::ofstream(end) << "earlier";
      ASSERT_EQ(::chmod(end.c_str(), 0600), 0);
    }
    fs::create_symlink("res/real.lst", tree.root() / "inner");
    fs::create_symlink(tree.root() / "inner", tree.root() / "outer");
    plat::replaceFile(tree.root() / "outer", "through");
    EXPECT_TRUE(fs::is_symlink(tree.root() / "outer"));
    EXPECT_TRUE(fs::is_symlink(tree.root() / "inner"));
    EXPECT_EQ(contents(end), "through");
    if (c.endExists) {
      struct stat st {};
      ASSERT_EQ(::stat(end.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0600u);
    }
    EXPECT_EQ(namesIn(tree.root() / "res"), (std::vector<std::string>{"real.lst"}));
  }
}

// A device is written where it is, by its name or through a link: a full
// one fails the commit with the device's error, and the node stays a node.
TEST(ReplacingFile, DevicesAreWrittenInPlaceAndAFullOneFailsTheCommit) {
  TestTree tree;
  const fs::path full = tree.root() / "full", null = tree.root() / "null";
  if (!testsupport::makeMemoryDevice(full, testsupport::MemoryDevice::full) ||
      !testsupport::makeMemoryDevice(null, testsupport::MemoryDevice::null))
    GTEST_SKIP() << "device nodes need the superuser";
  fs::create_symlink(full, tree.root() / "to-full");
  struct Case {
    const char* name;
    bool commits;
  };
  for (const Case c : {Case{"full", false}, Case{"to-full", false}, Case{"null", true}}) {
    SCOPED_TRACE(c.name);
    plat::ReplacingFile file(tree.root() / c.name);
    ASSERT_TRUE(file.isOpen()) << file.error();
    std::fputs("bytes", file.stream());
    EXPECT_EQ(file.commit(), c.commits);
    if (!c.commits) {
      EXPECT_EQ(file.error(), ENOSPC);
    }
  }
  EXPECT_TRUE(testsupport::isCharacterDevice(full));
  EXPECT_TRUE(testsupport::isCharacterDevice(null));
  EXPECT_TRUE(fs::is_symlink(tree.root() / "to-full"));
  EXPECT_EQ(namesIn(tree.root()), (std::vector<std::string>{"full", "lib", "null", "res", "to-full"}));
}

// A save killed at any moment leaves the earlier file or the new one whole.
// The file has a name of its own only from its last write to the end of the
// rename; a run killed inside that rename (which a journalling file system
// may make wait) can leave the name, and the next save of the file removes
// it: after that nothing but the file is there.
TEST(ReplacingFile, ASaveKilledAtAnyMomentLeavesAWholeFileAndNoTemporary) {
  TestTree tree;
  const fs::path target = tree.root() / "out.lst";
  const std::string first(256 * 1024, 'a'), second(300 * 1024, 'b');
  plat::replaceFile(target, first);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (bool other = false;; other = !other) plat::replaceFile(target, other ? first : second);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(700 + round * 1300));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    const std::string now = contents(target);
    EXPECT_TRUE(now == first || now == second) << now.size() << " bytes";
    EXPECT_LE(namesIn(tree.root()).size(), 4u);
    plat::replaceFile(target, first);
    EXPECT_EQ(namesIn(tree.root()), (std::vector<std::string>{"lib", "out.lst", "res"}));
  }
}

// Where files can be unnamed, a replacement looks only at the commit names
// "NAME.tmpcK" of its own target, never through the folder: it removes one
// whose writer is gone (nobody holds it locked) and keeps one a live writer
// holds, a link planted there, and the temporary names of other files and of
// the other kind, dead writers' included.
TEST(ReplacingFile, OnlyTheTargetsCommitNamesLeftByDeadWritersAreRemoved) {
  TestTree tree;
  const int probe = ::open(tree.root().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (probe < 0) GTEST_SKIP() << "the file system has no unnamed files";
  ::close(probe);
  const fs::path target = tree.root() / "out.lst";
  std::ofstream(target) << "earlier";
  std::fflush(nullptr);
  const pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string deadName = "out.lst.tmp" + std::to_string(gone) + ".7";
  for (const char* name : {"out.lst.tmpc1", "out.lst.tmpc3", "other.lst.tmpc1"})
    std::ofstream(tree.root() / name) << "left by a killed commit";
  std::ofstream(tree.root() / deadName) << "left by a killed writer";
  fs::create_symlink(tree.root() / "out.lst", tree.root() / "out.lst.tmpc4");
  const int held = ::open((tree.root() / "out.lst.tmpc3").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);  // a writer inside its commit

  plat::replaceFile(target, "new bytes");
  ::close(held);
  EXPECT_EQ(contents(target), "new bytes");
  std::vector<std::string> kept = {deadName, "lib", "other.lst.tmpc1", "out.lst", "out.lst.tmpc3", "out.lst.tmpc4",
                                   "res"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(namesIn(tree.root()), kept);
}

// A commit name a killed writer left is removed whether the folder's names
// are read at once (a small folder) or looked up one by one (a folder of
// more names than one read takes); two replacements of one folder open at
// once look at it once, and a replacement opened after one of them is done
// looks again, so a name left in between goes then.
TEST(ReplacingFile, CommitNamesLeftAreFoundInSmallAndLargeFoldersAndByLaterReplacements) {
  for (const int others : {0, 400}) {
    SCOPED_TRACE(others);
    TestTree tree;
    const int probe = ::open(tree.root().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (probe < 0) GTEST_SKIP() << "the file system has no unnamed files";
    ::close(probe);
    const fs::path listing = tree.root() / "out.lst", events = tree.root() / "out.evt";
    for (int n = 0; n < others; ++n) std::ofstream(tree.root() / ("other-source-file-" + std::to_string(n)));
    std::ofstream(tree.root() / "out.lst.tmpc2") << "left by a killed commit";
    {
      plat::ReplacingFile first(listing);
      // Left after the first replacement looked at the folder: the second,
      // open beside it, may not see it.
      std::ofstream(tree.root() / "out.evt.tmpc3") << "left by a killed commit";
      plat::ReplacingFile second(events);
      ASSERT_TRUE(first.isOpen() && second.isOpen());
      std::fputs("listing", first.stream());
      std::fputs("events", second.stream());
      ASSERT_TRUE(first.commit());
      EXPECT_FALSE(fs::exists(tree.root() / "out.lst.tmpc2"));
      // Opened after the first was done: it looks at the folder again.
      plat::ReplacingFile third(events);
      ASSERT_TRUE(third.isOpen());
      EXPECT_FALSE(fs::exists(tree.root() / "out.evt.tmpc3"));
      std::fputs("events again", third.stream());
      ASSERT_TRUE(second.commit());
      ASSERT_TRUE(third.commit());
    }
    EXPECT_EQ(contents(listing), "listing");
    EXPECT_EQ(contents(events), "events again");
    EXPECT_EQ(namesIn(tree.root()).size(), static_cast<std::size_t>(others) + 4);  // lib, res and the two
  }
  // Names relative to the current folder, which changes between the two:
  // each file goes to its own folder.
  TestTree tree;
  fs::create_directory(tree.root() / "one");
  fs::create_directory(tree.root() / "two");
  const fs::path was = fs::current_path();
  fs::current_path(tree.root() / "one");
  plat::ReplacingFile first("out.lst");
  fs::current_path(tree.root() / "two");
  plat::ReplacingFile second("out.evt");
  fs::current_path(was);
  ASSERT_TRUE(first.isOpen() && second.isOpen());
  EXPECT_TRUE(first.commit());
  EXPECT_TRUE(second.commit());
  EXPECT_EQ(namesIn(tree.root() / "one"), std::vector<std::string>{"out.lst"});
  EXPECT_EQ(namesIn(tree.root() / "two"), std::vector<std::string>{"out.evt"});
}

// On a full file system the commit fails: the earlier file stays whole and
// no temporary file is left.
TEST(ReplacingFile, AFullFileSystemFailsTheCommitAndKeepsTheEarlierFile) {
  TestTree tree;
  const fs::path small = tree.root() / "small";
  fs::create_directory(small);
  const int rc = testsupport::inSmallFileSystem(small, 64, [&] {
    const fs::path target = small / "out.evt";
    { std::ofstream(target) << "earlier"; }
    if (!testsupport::fillFileSystem(small)) return 10;
    plat::ReplacingFile file(target);
    if (file.isOpen()) {
      const std::string bytes(256 * 1024, 'x');
      std::fwrite(bytes.data(), 1, bytes.size(), file.stream());
      if (file.commit()) return 11;
      if (file.error() != ENOSPC) return 12;
    } else if (file.error() != ENOSPC) {
      return 13;
    }
    if (contents(target) != "earlier") return 14;
    if (namesIn(small) != std::vector<std::string>{"filler", "out.evt"}) return 15;
    return 0;
  });
  if (rc == testsupport::kNoFileSystem) GTEST_SKIP() << "a file system of the test's own needs the superuser";
  EXPECT_EQ(rc, 0);
}

}  // namespace

namespace {

// A folder of its own for the group's files.
struct GroupFolder {
  TestTree tree;
  fs::path dir = tree.root() / "project";
  fs::path journal = dir / "P.$SV";
  GroupFolder() { fs::create_directories(dir); }
};

}  // namespace

// Files of the group's folder change only at its commit, all of them; a
// second replacement of one takes the first's place; a file elsewhere is
// replaced at once. A group that is not committed changes nothing. Neither
// leaves anything beside the files.
TEST(ReplacementGroup, TheFolderChangesAtTheCommitAllTogetherOrNotAtAll) {
  GroupFolder f;
  const fs::path a = f.dir / "P.ODF", b = f.dir / "P.DUV", outside = f.tree.root() / "elsewhere";
  plat::replaceFile(a, "old a");
  plat::replaceFile(b, "old b");
  {
    plat::ReplacementGroup group(f.journal);
    plat::replaceFile(a, "first a");
    plat::replaceFile(a, "new a");
    plat::replaceFile(b, "new b");
    plat::replaceFile(outside, "at once");
    EXPECT_EQ(contents(a), "old a");
    EXPECT_EQ(contents(b), "old b");
    EXPECT_EQ(contents(outside), "at once");
    ASSERT_TRUE(group.commit()) << group.error();
  }
  EXPECT_EQ(contents(a), "new a");
  EXPECT_EQ(contents(b), "new b");
  EXPECT_EQ(namesIn(f.dir), (std::vector<std::string>{"P.DUV", "P.ODF"}));
  {
    plat::ReplacementGroup group(f.journal);
    plat::replaceFile(a, "lost a");
    plat::replaceFile(b, "lost b");
  }
  EXPECT_EQ(contents(a), "new a");
  EXPECT_EQ(contents(b), "new b");
  EXPECT_EQ(namesIn(f.dir), (std::vector<std::string>{"P.DUV", "P.ODF"}));
  // Without a group the files are replaced at once again.
  plat::replaceFile(a, "single");
  EXPECT_EQ(contents(a), "single");
}

// A writer killed at any moment of its group saves: once the journal it
// may have left is carried out, both files are of one save, and the next
// save leaves nothing but them.
TEST(ReplacementGroup, AGroupKilledAtAnyMomentLeavesItsFilesOfOneSave) {
  GroupFolder f;
  const fs::path a = f.dir / "P.ODF", b = f.dir / "P.DUV";
  const auto save = [&](int n) {
    plat::ReplacementGroup group(f.journal);
    plat::replaceFile(a, std::string(64 * 1024, static_cast<char>('a' + n % 26)));
    plat::replaceFile(b, std::string(1024, static_cast<char>('a' + n % 26)));
    return group.commit();
  };
  ASSERT_TRUE(save(0));
  int journals = 0;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (int n = 1;; ++n) save(n);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500 + round * 700));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (fs::exists(f.journal)) ++journals;
    ASSERT_TRUE(plat::ReplacementGroup::finish(f.journal));
    EXPECT_FALSE(fs::exists(f.journal));
    const std::string nowA = contents(a), nowB = contents(b);
    ASSERT_EQ(nowA.size(), 64u * 1024);
    ASSERT_EQ(nowB.size(), 1024u);
    EXPECT_EQ(nowA[0], nowB[0]);
    ASSERT_TRUE(save(round));
    EXPECT_EQ(namesIn(f.dir), (std::vector<std::string>{"P.DUV", "P.ODF"}));
  }
  std::printf("kills with the journal in place: %d of 40\n", journals);
}

// A journal renames only kept files of its own folder named after their
// targets: a name that leaves the folder, a file not named after its
// target and a link planted under a kept file's name move nothing.
TEST(ReplacementGroup, AJournalMovesOnlyKeptFilesOfItsOwnFolder) {
  GroupFolder f;
  plat::replaceFile(f.tree.root() / "victim", "victim");
  plat::replaceFile(f.tree.root() / "victim.tmpc1", "planted");
  plat::replaceFile(f.dir / "other", "other");
  plat::replaceFile(f.dir / "A", "old A");
  plat::replaceFile(f.dir / "B", "old B");
  fs::create_symlink(f.tree.root() / "victim", f.dir / "A.tmpc1");
  plat::replaceFile(f.dir / "B.tmpc2", "new B");
  using namespace std::string_literals;
  plat::replaceFile(f.journal, "replacements 1\n"s + "../victim.tmpc1\0../victim\0"s + "other\0A\0"s +
                                   "A.tmpc1\0A\0"s + "B.tmpc2\0B\0"s);
  ASSERT_TRUE(plat::ReplacementGroup::finish(f.journal));
  EXPECT_EQ(contents(f.tree.root() / "victim"), "victim");
  EXPECT_EQ(contents(f.dir / "other"), "other");
  EXPECT_EQ(contents(f.dir / "A"), "old A");
  EXPECT_EQ(contents(f.dir / "B"), "new B");
  EXPECT_FALSE(fs::exists(f.journal));
  // Without a journal there is nothing to do.
  EXPECT_TRUE(plat::ReplacementGroup::finish(f.journal));
}
