#include "platform/win/sharedmemory.h"

#include "platform/win/dirs.h"
#include "servicesfixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

using plat::SharedMemory;

namespace {

class SharedMemoryTest : public ServicesTest {};

std::string textOf(const SharedMemory& block) {
  const char* p = static_cast<const char*>(block.data());
  return std::string(p, strnlen(p, block.size()));
}

bool allZero(const SharedMemory& block) {
  const char* p = static_cast<const char*>(block.data());
  for (std::size_t i = 0; i < block.size(); ++i)
    if (p[i] != 0) return false;
  return true;
}

// The block of that name has gone: opening finds nothing, and creating makes
// a new block of the size asked, all zero.
void expectGoneThenFresh(const std::string& name, std::size_t size) {
  EXPECT_FALSE(SharedMemory::open(name));
  auto fresh = SharedMemory::create(name, size);
  EXPECT_FALSE(fresh.alreadyExisted());
  EXPECT_EQ(fresh.size(), size);
  EXPECT_TRUE(allZero(fresh));
}

TEST_F(SharedMemoryTest, BlockWrittenByOneProcessIsReadByAnother) {
  // Windows names may hold both separators; they must not split the path.
  const std::string name = uniqueName("/SHAREMEM/Prog\\Unique");
  auto block = SharedMemory::create(name, 260);
  ASSERT_FALSE(block.alreadyExisted());
  std::strcpy(static_cast<char*>(block.data()), "from the parent");

  auto reader = startChild(CHILD_OBJECTS, {"read", name});
  EXPECT_EQ(readLine(reader.output()), "from the parent");
  EXPECT_EQ(reader.wait(plat::Timeout(10000)), 0);

  // And the other way round: the child creates, this process opens.
  const std::string other = uniqueName("child-made");
  auto writer = startChild(CHILD_OBJECTS, {"create", other, "64", "from the child"});
  ASSERT_EQ(readLine(writer.output()), "created");
  auto opened = SharedMemory::open(other);
  ASSERT_TRUE(opened);
  EXPECT_TRUE(opened->alreadyExisted());
  EXPECT_EQ(opened->size(), 64u);
  EXPECT_EQ(textOf(*opened), "from the child");
  // Both see one block, not copies.
  std::strcpy(static_cast<char*>(opened->data()), "changed");
  auto second = startChild(CHILD_OBJECTS, {"read", other});
  EXPECT_EQ(readLine(second.output()), "changed");
  // Both children end before the test's folders go: a child still ending
  // would make its run-time folder again after them.
  EXPECT_EQ(second.wait(plat::Timeout(10000)), 0);
  writer.input().close();
  EXPECT_TRUE(writer.wait(plat::Timeout(10000)).has_value());
}

TEST_F(SharedMemoryTest, AlreadyExistedFollowsTheLifeOfTheBlock) {
  const std::string name = uniqueName("life");
  EXPECT_FALSE(SharedMemory::open(name));
  {
    auto first = SharedMemory::create(name, 100);
    EXPECT_FALSE(first.alreadyExisted());
    std::memset(first.data(), 'x', first.size());
    auto second = SharedMemory::create(name, 4000);
    EXPECT_TRUE(second.alreadyExisted());
    EXPECT_EQ(second.size(), 100u) << "an existing block keeps its size";
    first = SharedMemory::create(uniqueName("other"), 10);  // drop one user
    auto third = SharedMemory::open(name);
    ASSERT_TRUE(third);
    EXPECT_EQ(static_cast<char*>(third->data())[99], 'x');
  }
  // The last user has gone: the block has gone with it.
  expectGoneThenFresh(name, 50);
}

TEST_F(SharedMemoryTest, BlockOfAKilledOnlyUserIsFreshOnNextCreate) {
  const std::string name = uniqueName("crash");
  auto holder = startChild(CHILD_OBJECTS, {"create", name, "128", "stale data"});
  ASSERT_EQ(readLine(holder.output()), "created");
  {
    auto seen = SharedMemory::create(name, 128);
    EXPECT_TRUE(seen.alreadyExisted());
  }
  holder.kill();
  holder.wait();
  expectGoneThenFresh(name, 256);
}

TEST_F(SharedMemoryTest, ObjectsAreOwnerOnlyFilesInTheRuntimeDirectory) {
  const std::string name = uniqueName("a/b\\..\\c");
  auto block = SharedMemory::create(name, 16);
  const auto dir = plat::runtimeDir();
  struct stat st {};
  ASSERT_EQ(::stat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename().string().rfind("shm.", 0) != 0) continue;
    ++files;
    ASSERT_EQ(::stat(entry.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << entry.path();
  }
  EXPECT_EQ(files, 1u) << "the name's separators made no sub-folders";
}

// What the block held does not stay in its file once the last user is gone:
// a reader that kept the file open sees nothing of it.
TEST_F(SharedMemoryTest, TheLastUserWipesTheBlock) {
  const std::string name = uniqueName("wipe");
  int fd = -1;
  {
    auto block = SharedMemory::create(name, 64);
    std::memcpy(block.data(), "PASSWORD", 8);
    fd = ::open(plat::runtimeObjectPath("shm", name).c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    char seen[8] = {};
    ASSERT_EQ(::pread(fd, seen, sizeof seen, 0), 8);
    EXPECT_EQ(std::string(seen, 8), "PASSWORD");
  }
  char after[8] = {};
  const ssize_t n = ::pread(fd, after, sizeof after, 0);
  ::close(fd);
  EXPECT_TRUE(n <= 0 || std::string(after, 8) == std::string(8, '\0')) << std::string(after, 8);
  EXPECT_FALSE(std::filesystem::exists(plat::runtimeObjectPath("shm", name)));
}

// Create, open and close lock the run-time folder itself, which keeps only
// the objects; a block released keeps its pages but not its file; and a
// block closed after its folder was removed (a process that outlives its
// folder) makes no folder again.
TEST_F(SharedMemoryTest, ObjectsLeaveNothingInTheirFolderWhenTheyGo) {
  namespace fs = std::filesystem;
  const fs::path dir = plat::runtimeDir();
  {
    auto block = SharedMemory::create(uniqueName("kept"), 16);
    block.release();
    ASSERT_NE(block.data(), nullptr);
    std::memcpy(block.data(), "ON", 2);  // still mapped, now the process's alone
    EXPECT_EQ(textOf(block), "ON");
  }
  EXPECT_TRUE(fs::is_empty(dir));
  {
    auto block = SharedMemory::create(uniqueName("orphan"), 16);
    fs::remove_all(dir);
  }
  EXPECT_FALSE(fs::exists(dir));
}

TEST_F(SharedMemoryTest, UnnamedBlockIsPrivateAndZeroed) {
  auto a = SharedMemory::create("", 32);
  auto b = SharedMemory::create("", 32);
  EXPECT_FALSE(a.alreadyExisted());
  EXPECT_NE(a.data(), b.data());
  EXPECT_TRUE(allZero(a));
  EXPECT_THROW(SharedMemory::create(uniqueName("empty"), 0), plat::Error);
}

}  // namespace
