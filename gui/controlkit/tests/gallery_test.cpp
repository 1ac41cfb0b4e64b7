// The control gallery run from the build tree with its real command lines:
// the pictures it writes and its lines, and the entry field's value forms.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "platform/testsupport/testsupport.h"
#include "platform/win/process.h"

namespace fs = std::filesystem;

namespace {

// Runs the control gallery as a child process and judges it by exit code, standard output and
// standard error. One helper starts the program and gathers both streams and the status into a run
// record. One test has it write pictures and checks each printed size against the PNG; the other
// runs a table of --edit and --stored command lines against exact output.
struct GalleryRun {
  std::optional<int> status;
  std::string out;
  std::string err;
};

GalleryRun gallery(const std::vector<std::string>& args) {
  plat::ProcessOptions options;
  options.redirectOutput = true;
  options.redirectError = true;
  plat::Process p = plat::Process::start(CONTROLGALLERY, args, options);
  GalleryRun r;
  r.out = p.output().readAll();
  r.err = p.error().readAll();
  // Waiting comes after reading, since a child blocked on a full pipe would not exit. An empty
  // status matches no expected code.
  r.status = p.wait(plat::Timeout(60000));
  return r;
}

TEST(ControlGallery, WritesAPicturePerLine) {
  testsupport::UserDirs dirs("gallery");
  const fs::path out = dirs.path() / "shots";
  const GalleryRun r = gallery({out.string()});
  ASSERT_EQ(r.status, std::optional<int>(0)) << r.err;
  std::istringstream lines(r.out);
  std::map<std::string, std::pair<int, int>> sizes;
  std::string name;
  int width = 0;
  int height = 0;
  while (lines >> name >> width >> height) sizes[name] = {width, height};
  for (const char* mine : {"entryfield-numeric", "entryfield-character", "entryfield-editing", "statictext-values",
                           "container-design"})
    EXPECT_TRUE(sizes.count(mine)) << mine;
  EXPECT_TRUE(sizes.count("subfile-grid"));
  // Covers every name the program printed, so a shot beyond the required ones needs a readable PNG
  // too.
  for (const auto& [shot, size] : sizes) {
    SCOPED_TRACE(shot);
    const QImage image((out / (shot + ".png")).string().c_str());
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), size.first);
    EXPECT_EQ(image.height(), size.second);
  }
}

TEST(ControlGallery, ShowsAndStoresValues) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* out;
  };
  // Stored NUMERIC, -1.5 with 5 digits and 2 decimals is 00150, whose last digit turns into p to
  // carry the sign. With the same size 1234.5 needs six digits, so the status is 1; a length that
  // is no number gives 2.
  const Case cases[] = {
      {{"--edit", "J", "7", "2", "-1234.5"}, 0, " 1,234.50-\n"},
      {{"--edit", "Z", "5", "2", "-1.5"}, 0, "  150\n"},
      {{"--edit", "'  ,  0.  CR'", "7", "2", "1.5CR"}, 0, "     1.50CR\n"},
      {{"--stored", "NUMERIC", "5", "2", "-1.5"}, 0, "0015p\n"},
      {{"--stored", "0", "5", "2", "1234.5"}, 1, ""},
      {{"--stored", "0", "32", "0", "1"}, 1, ""},
      {{"--stored", "CHARACTER", "3", "0", "abc"}, 0, "abc\n"},
      {{"--edit", "J", "x", "2", "1"}, 2, ""},
  };
  testsupport::UserDirs dirs("gallery");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    const GalleryRun r = gallery(c.args);
    EXPECT_EQ(r.status, std::optional<int>(c.status));
    EXPECT_EQ(r.out, c.out);
    if (c.status) {
      EXPECT_NE(r.err.find("controlgallery: "), std::string::npos);
    }
  }
}

}  // namespace
