// The gallery run as a user runs it: controlgallery OUTDIR writes the
// calendar's and the chart's pictures and names each with its size.
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <unistd.h>

namespace {

TEST(ChartGallery, WritesEachCalendarAndChartPictureAtItsSize) {
  // The process id in the name keeps test runs that overlap from writing into, or removing, each
  // other's pictures.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("chartgallery_" + std::to_string(::getpid()));
  QProcess run;
  run.start(CONTROLGALLERY, {QString::fromStdString((dir / "shots").string())});
  // Waits up to two minutes. A failed wait ends the test here, so the exit code and the output
  // below are read from a finished process.
  ASSERT_TRUE(run.waitForFinished(120000));
  EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
  // Keyed by picture name, so the order in which the program prints its lines does not matter. If
  // a name is printed twice, the later size is kept.
  std::map<std::string, std::pair<int, int>> lines;
  std::istringstream out(run.readAllStandardOutput().toStdString());
  std::string name;
  int w = 0, h = 0;
  while (out >> name >> w >> h) lines[name] = {w, h};
  const struct {
    const char* name;
    int w, h;
  } want[] = {{"calendar-month", 360, 280},        {"calendar-selected", 360, 280},
              {"calendar-areas", 360, 280},
              {"chart-bar", 480, 360},             {"chart-line", 480, 360},
              {"chart-linebar", 480, 360},         {"chart-pie", 480, 360},
              {"chart-bar-highlighted", 480, 360}, {"chart-pie-highlighted", 480, 360},
              {"calendar-window", 360, 280},       {"calendar-combos", 360, 280},       {"audio-player", 420, 56},       {"chart-window", 480, 360},
              {"chart-fillstyles", 640, 400},      {"chart-areas", 480, 360},      {"grid-popup", 440, 230},
              {"chart-edited", 480, 360},          {"grid-empty", 440, 230}};
  for (const auto& s : want) {
    SCOPED_TRACE(s.name);
    // This must come before the lookup below: operator[] on a missing name would insert a 0 x 0
    // entry.
    ASSERT_TRUE(lines.count(s.name));
    EXPECT_EQ(lines[s.name], std::make_pair(s.w, s.h));
    // QImage reports a missing or unreadable file as a null image of width 0, so the two size
    // checks also prove that the file exists and decodes.
    const QImage png(QString::fromStdString((dir / "shots" / (std::string(s.name) + ".png")).string()));
    EXPECT_EQ(png.width(), s.w);
    EXPECT_EQ(png.height(), s.h);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
