// The audio player walked as a user walks it: the gallery's --audio form
// run from the build tree on a fresh account with a wave file the test
// makes, played through Qt Multimedia and driven by a UI script: Play, a
// press on the position slider, the player's menu to pause and to turn the
// volume down; the program prints where the file stood and the volume.
#include <gtest/gtest.h>

#include <QImage>
#include <sstream>
#include <string>

#include "gui/controlkit/tests/wavefixture.h"
#include "platform/testsupport/scriptrun.h"

namespace {

TEST(AudioRoad, APressOnTheSliderSeeksAndTheMenuPausesAndTurnsTheVolumeDown) {
  testsupport::FreshAccount account{"audio-road"};
  const std::string wave = (account.work() / "tone.wav").string();
  // Long enough that a loaded machine cannot play it out between the seek
  // and the pause.
  wavefixture::writeWave(wave, 20000);
  const auto player = [&](const std::string& script) {
    return testsupport::runScript(account.start(CONTROLGALLERY, {"--audio", wave}), script);
  };
  const testsupport::ScriptRun first = player("quit\n");
  ASSERT_EQ(first.status, 0) << first.err;
  std::istringstream layout(first.out);
  std::string word;
  long length = 0, width = 0, height = 0;
  layout >> word >> length >> word >> width >> height;
  ASSERT_EQ(word, "slider") << first.out;
  EXPECT_NEAR(double(length), 20000.0, 50.0);
  ASSERT_GT(width, 20) << first.out;

  // Three quarters along the slider is three quarters into the file.
  const std::string at = std::to_string(width * 3 / 4) + " " + std::to_string(height / 2);
  const std::string fromTheMenu = "click Menu\nmenu ";
  const testsupport::ScriptRun run = player("click Play\nexpect playing\nclick AT " + at + " IN position\n" +
                                            fromTheMenu + "Pause\nexpect paused\n" + fromTheMenu +
                                            "Softer\nshot audio-road.png\nquit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const size_t at_end = run.out.find("position ");
  ASSERT_NE(at_end, std::string::npos) << run.out;
  std::istringstream end(run.out.substr(at_end));
  long position = 0, volume = 0;
  end >> word >> position >> word >> volume;
  EXPECT_GE(position, length * 3 / 4 - 100) << run.out;
  EXPECT_LT(position, length) << run.out;
  EXPECT_EQ(volume, 90) << run.out;
  EXPECT_FALSE(QImage((account.work() / "audio-road.png").string().c_str()).isNull());
  testsupport::keepPicture(account.work() / "audio-road.png", TEST_OUTPUT_DIR, "audio-road.png");
}

}  // namespace
