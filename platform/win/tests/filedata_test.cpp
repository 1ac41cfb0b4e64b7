#include "platform/win/filedata.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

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

}  // namespace
