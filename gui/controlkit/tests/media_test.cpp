// The audio control over the stand-in media device (the calls it makes and
// the state it keeps), one real wave file through Qt Multimedia, and the
// media panel's layout, volume and modes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <fstream>

#include "gui/controlkit/media/aaudio.h"
#include "gui/controlkit/media/acanvas.h"
#include "gui/controlkit/media/aimage.h"
#include "gui/controlkit/media/amediapanel.h"
#include "gui/controlkit/tests/wavefixture.h"
#include "platform/classlib/gui/classlibgui.h"
#include "platform/testsupport/testsupport.h"

using namespace controlkit;
using testsupport::TempDir;

namespace {

using wavefixture::writeWave;

class Audio : public ::testing::Test {
protected:
  void SetUp() override {
    setMediaDeviceFactory([](MediaType) { return std::make_unique<StandInMediaDevice>(); });
    for (const char* name : {"Song.wav", "tune.MID", "clip.avi"}) std::ofstream(dir.path() / name) << "x";
  }
  void TearDown() override { setMediaDeviceFactory(nullptr); }
  std::string at(const char* name) const { return (dir.path() / name).string(); }
  StandInMediaDevice& device(AAudio& audio) { return *static_cast<StandInMediaDevice*>(audio.device()); }
  TempDir dir{"audio"};
  IFrameWindow frame{IString("audio"), 1};
};

TEST_F(Audio, NamesChooseTheMediaTypeAndMustBeFound) {
  struct Case { std::string name; int opened, type; } cases[] = {
      {at("song.wav"), 1, 0}, {"  " + at("SONG.WaV") + "  ", 1, 0}, {at("clip.AVI"), 1, 2},
      {at("tune.mid"), 1, 1}, {at("notes.txt"), 0, -1}, {at("absent.wav"), 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AAudio audio(1, &frame, &frame, 0, IRectangle(10, 20, 110, 60));
    EXPECT_EQ(audio.setFilename(IString(c.name)) != 0, c.opened == 1);
    EXPECT_EQ(audio.mediaType(), c.type);
  }
  AAudio audio(1, &frame, &frame, 0, IRectangle(10, 20, 110, 60));
  ASSERT_EQ(audio.setFilename(IString(at("SONG.WAV"))), 1);
  EXPECT_EQ(std::string(audio.filename().c_str()), at("Song.wav"));  // the file as found, its case kept
  EXPECT_EQ(audio.inplaceRect(), IRectangle(10, 20, 110, 60));
}

// A name without its folder is found in the current folder, then in the
// folders of PATH; the control keeps the full path found.
TEST_F(Audio, ABareNameIsFoundHereOrOnThePathAndKeptAsTheFullPath) {
  TempDir here{"audio-here"}, onPath{"audio-path"};
  std::ofstream(here.path() / "Local.wav") << "x";
  std::ofstream(onPath.path() / "Chime.WAV") << "x";
  testsupport::ScopedEnv path{"PATH", ("/nonexistent:" + onPath.path().string()).c_str()};
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(here.path());
  struct Case {
    const char* name;
    std::filesystem::path found;  // empty: not found
  } cases[] = {{"local.wav", here.path() / "Local.wav"},
               {"chime.wav", onPath.path() / "Chime.WAV"},
               {"nowhere.wav", {}},
               {"sub/chime.wav", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AAudio audio(1, &frame, &frame, 0, IRectangle(10, 20, 110, 60));
    EXPECT_EQ(audio.setFilename(IString(c.name)), c.found.empty() ? 0 : 1);
    if (!c.found.empty()) {
      EXPECT_EQ(std::string(audio.filename().c_str()), std::filesystem::canonical(c.found).string());
    }
  }
  std::filesystem::current_path(before);
}

// A video's pictures show in the player under its bars; a floating player
// takes the picture's size; a sound file after it shows none.
TEST_F(Audio, AVideoShowsItsPicturesInThePlayer) {
  AAudio audio(1, &frame, &frame, 0, IRectangle(10, 20, 330, 300));
  ASSERT_EQ(audio.setFilename(IString(at("clip.avi"))), 1);
  ASSERT_NE(audio.player(), nullptr);
  EXPECT_EQ(audio.player()->video(), nullptr);
  const std::vector<std::uint32_t> red(320 * 200, 0xFFFF0000u);
  ASSERT_TRUE(device(audio).showFrame(320, 200, red.data()));
  const APictureWindow* video = audio.player()->video();
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(video->picture().size(), QSize(320, 200));
  EXPECT_EQ(video->picture().pixel(5, 5), 0xFFFF0000u);
  EXPECT_EQ(video->rect(), IRectangle(2, 52, 418, 252));  // the floating player is 420 wide at least
  EXPECT_TRUE(video->isVisible());
  // In place, the picture fills the control's rectangle under the bars;
  // the player made again keeps the latest picture.
  audio.setInplace(1);
  ASSERT_NE(audio.player()->video(), nullptr);
  EXPECT_EQ(audio.player()->video()->rect(), IRectangle(2, 52, 318, 278));
  ASSERT_EQ(audio.setFilename(IString(at("Song.wav"))), 1);
  EXPECT_EQ(audio.player()->video(), nullptr);
  EXPECT_FALSE(device(audio).showFrame(320, 200, red.data())) << "a sound file takes no pictures";
}

TEST_F(Audio, CommandsFollowThePlayersMode) {
  AAudio audio(1, &frame, &frame, 0, IRectangle());
  EXPECT_EQ(audio.play() + audio.pause() + audio.stop() + audio.setPosition(10), 0);  // no player yet
  EXPECT_EQ(audio.length(), 0u);
  ASSERT_EQ(audio.setFilename(IString(at("Song.wav"))), 1);
  StandInMediaDevice& d = device(audio);
  d.clearCalls();
  EXPECT_EQ(audio.pause(), 0);  // stopped: nothing sent
  EXPECT_TRUE(d.calls().empty());
  EXPECT_EQ(audio.play(), 1);
  EXPECT_EQ(audio.play(), 0);  // already playing
  EXPECT_EQ(audio.pause(), 1);
  EXPECT_EQ(audio.setPosition(25), 1);  // of 60000 ms
  EXPECT_EQ(audio.queryPosition(), 15000u);
  EXPECT_EQ(audio.stop(), 1);  // after playing: nothing saved
  EXPECT_EQ(audio.record(), 0);
  EXPECT_EQ(audio.play(), 0);  // recording
  EXPECT_EQ(audio.stop(), 1);
  EXPECT_EQ(d.calls(), (std::vector<std::string>{"play", "pause", "seek 15000", "stop", "record", "stop",
                                                 "save " + at("Song.wav")}));
}

TEST_F(Audio, ThePlayerFloatsOrSitsInPlaceAndItsButtonsDriveTheDevice) {
  AAudio audio(1, &frame, &frame, 0, IRectangle(10, 20, 370, 50));
  EXPECT_EQ(audio.player(), nullptr);  // nothing before the first file
  ASSERT_EQ(audio.setFilename(IString(at("Song.wav"))), 1);
  AAudioPlayer* floating = audio.player();
  ASSERT_NE(floating, nullptr);
  EXPECT_NE(floating->parent(), &frame);
  EXPECT_EQ(std::string(floating->text().c_str()), at("Song.wav"));
  EXPECT_TRUE(floating->isVisible());
  EXPECT_EQ(floating->status().text().str(), "Song.wav - stopped - 0:00 / 1:00");

  // The play bar's buttons are the control's commands.
  device(audio).clearCalls();
  floating->button(AAudioPlayer::playId).click();
  EXPECT_EQ(device(audio).calls(), std::vector<std::string>{"play"});
  EXPECT_EQ(floating->status().text().str(), "Song.wav - playing - 0:00 / 1:00");
  floating->button(AAudioPlayer::pauseId).click();
  floating->button(AAudioPlayer::stopId).click();
  EXPECT_EQ(device(audio).calls(), (std::vector<std::string>{"play", "pause", "stop"}));

  // In place: in the parent at the control's rectangle; floating again
  // where it was last seen.
  floating->moveTo(IPoint(140, 160));
  const IRectangle seen = floating->rect();
  audio.setInplace(1);
  ASSERT_NE(audio.player(), nullptr);
  EXPECT_EQ(audio.player()->parent(), &frame);
  EXPECT_EQ(audio.player()->rect(), IRectangle(10, 20, 370, 50));
  audio.setPanelEnabled(0);
  EXPECT_FALSE(audio.player()->isVisible());
  audio.setPanelEnabled(1);
  audio.setInplace(0);
  EXPECT_EQ(audio.player()->rect(), seen);

  EXPECT_EQ(AAudioPlayer::statusText("a.wav", MediaMode::paused, 61500, 600000), "a.wav - paused - 1:01 / 10:00");
}

TEST_F(Audio, ThePlayersSliderFollowsAndSeeksAndItsMenuCommandsTheDevice) {
  AAudio audio(1, &frame, &frame, 0, IRectangle());
  ASSERT_EQ(audio.setFilename(IString(at("Song.wav"))), 1);  // 60000 ms on the stand-in
  AAudioPlayer& player = *audio.player();
  StandInMediaDevice& d = device(audio);
  // The floating player has room for the status line under the play bar.
  EXPECT_TRUE(player.status().isVisible());
  EXPECT_GE(player.rect().height(), 52);

  // The slider follows the device without seeking it.
  audio.setPosition(25);
  d.clearCalls();
  player.updateStatus();
  EXPECT_EQ(player.sliderPosition(), 25);
  EXPECT_TRUE(d.calls().empty());
  // Moving it seeks there.
  player.slideTo(60);
  EXPECT_EQ(d.calls(), std::vector<std::string>{"seek 36000"});
  EXPECT_EQ(audio.queryPosition(), 36000u);

  // The menu button's menu: the play bar's commands, the two ends of the
  // file and the volume in steps, kept within 0 to 100.
  struct Step {
    unsigned long item;
    std::string call;
  } steps[] = {{AAudioPlayer::playId, "play"},           {AAudioPlayer::rewindId, "seek 0"},
               {AAudioPlayer::toEndId, "seek 60000"},    {AAudioPlayer::pauseId, "pause"},
               {AAudioPlayer::stopId, "stop"}};
  for (const Step& step : steps) {
    d.clearCalls();
    player.menu().selectItem(step.item);
    ASSERT_FALSE(d.calls().empty()) << step.call;
    EXPECT_EQ(d.calls().front(), step.call);
  }
  audio.setVolume(95);
  player.menu().selectItem(AAudioPlayer::louderId);
  EXPECT_EQ(audio.volume(), 100u);
  audio.setVolume(5);
  player.menu().selectItem(AAudioPlayer::softerId);
  EXPECT_EQ(audio.volume(), 0u);
  player.menu().selectItem(AAudioPlayer::louderId);
  EXPECT_EQ(audio.volume(), AAudioPlayer::volumeStep);
  // The button opens the menu under itself.
  player.button(AAudioPlayer::menuId).click();
  EXPECT_TRUE(player.menu().isShowing());
  player.menu().hide();
}

TEST_F(Audio, RecordsOnlyWaveAudio) {
  AAudio audio(1, &frame, &frame, 0, IRectangle());
  ASSERT_EQ(audio.setFilename(IString(at("tune.mid"))), 1);
  device(audio).clearCalls();
  audio.record();
  EXPECT_TRUE(device(audio).calls().empty());
}

TEST_F(Audio, MixerValuesInPerCent) {
  EXPECT_EQ(AAudio::percentOfMixer(32768), 50u);
  EXPECT_EQ(AAudio::percentOfMixer(65535), 100u);
  EXPECT_EQ(AAudio::mixerOfPercent(50), 32768u);
  EXPECT_EQ(AAudio::mixerOfPercent(100), 65535u);
  AAudio wave(1, &frame, &frame, 0, IRectangle()), midi(2, &frame, &frame, 0, IRectangle());
  ASSERT_EQ(wave.setFilename(IString(at("Song.wav"))), 1);
  ASSERT_EQ(midi.setFilename(IString(at("tune.mid"))), 1);
  device(wave).clearCalls();
  EXPECT_EQ(wave.setVolume(50), 1);
  wave.setBass(100);
  wave.setTreble(0);
  EXPECT_EQ(midi.setVolume(100), 1);
  EXPECT_EQ(device(wave).calls(), (std::vector<std::string>{"mixer volume 0 32768 32768", "mixer bass 0 65535 65535",
                                                            "mixer treble 0 0 0"}));
  EXPECT_EQ(device(midi).calls().back(), "mixer volume 1 65535 65535");  // the MIDI line
  EXPECT_EQ(wave.volume(), 50u);
  EXPECT_EQ(wave.getBass(), 100u);
  device(wave).setStoredMixerValue(MixerControl::treble, 32768);
  EXPECT_EQ(wave.getTreble(), 50u);
  // Past 100 the device gets its full value, not a value beyond its range;
  // the per cent asked for is answered while the device stays at full.
  device(wave).clearCalls();
  EXPECT_EQ(wave.setVolume(150), 1);
  wave.setBass(1000);
  EXPECT_EQ(device(wave).calls(), (std::vector<std::string>{"mixer volume 0 65535 65535", "mixer bass 0 65535 65535"}));
  EXPECT_EQ(wave.volume(), 150u);
  EXPECT_EQ(wave.getBass(), 1000u);
  device(wave).setStoredMixerValue(MixerControl::volume, 32768);
  EXPECT_EQ(wave.volume(), 50u);
  EXPECT_EQ(wave.setVolume(80), 1);
  EXPECT_EQ(wave.volume(), 80u);
}

TEST_F(Audio, APlayerWithoutPanelStaysHidden) {
  AAudio audio(1, &frame, &frame, 0, IRectangle());
  audio.setPanelEnabled(0);
  ASSERT_EQ(audio.setFilename(IString(at("Song.wav"))), 1);
  EXPECT_FALSE(device(audio).isShown());
  audio.play();
  EXPECT_EQ(device(audio).calls().back(), "hide");
  audio.setPanelEnabled(1);
  EXPECT_TRUE(device(audio).isShown());
}

TEST(RealWave, PlaysPausesSeeksAndStops) {
  TempDir dir("wave");
  // The sound server's client keeps its run-time files in a folder of the
  // test's own, so nothing stays in the user's run-time folder.
  testsupport::ScopedEnv pulse("PULSE_RUNTIME_PATH", (dir.path() / "pulse").string());
  const std::string path = (dir.path() / "tone.wav").string();
  writeWave(path, 2000);
  setMediaDeviceFactory([](MediaType) { return makeQtMediaDevice(); });
  {
    IFrameWindow frame(IString("wave"), 1);
    AAudio audio(1, &frame, &frame, 0, IRectangle());
    ASSERT_EQ(audio.setFilename(IString(path)), 1);
    EXPECT_NEAR(double(audio.length()), 2000.0, 50.0);
    const auto waitFor = [](const std::function<bool()>& done) {
      QElapsedTimer clock;
      clock.start();
      while (!done() && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      return done();
    };
    ASSERT_EQ(audio.play(), 1);
    EXPECT_TRUE(waitFor([&] { return audio.queryPosition() > 100; })) << audio.queryPosition();
    EXPECT_EQ(audio.pause(), 1);
    EXPECT_TRUE(waitFor([&] { return audio.device()->mode() == MediaMode::paused; }));
    const unsigned long paused = audio.queryPosition();
    EXPECT_EQ(audio.setPosition(75), 1);
    EXPECT_TRUE(waitFor([&] { return audio.queryPosition() >= 1400; })) << paused << " " << audio.queryPosition();
    EXPECT_EQ(audio.stop(), 1);
    EXPECT_TRUE(waitFor([&] { return audio.device()->mode() == MediaMode::stopped; }));

    // Recording from the default audio input overwrites the file when it
    // stops; a machine without an input records nothing and keeps the file.
    const std::string played = testsupport::readFile(path);
    EXPECT_EQ(audio.record(), 0);
    const bool recording = waitFor([&] { return audio.device()->mode() == MediaMode::recording; });
    if (recording) {
      QElapsedTimer clock;
      clock.start();
      while (clock.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(audio.stop(), 1);
    const std::string kept = testsupport::readFile(path);
    if (recording) {
      EXPECT_EQ(kept.substr(0, 4), "RIFF");
      EXPECT_NE(kept, played);
    } else {
      EXPECT_EQ(kept, played);
    }
  }
  setMediaDeviceFactory(nullptr);
}

TEST(MediaPanel, ButtonsAreLaidOutByTheMask) {
  IFrameWindow frame(IString("panel"), 1);
  struct Case { unsigned long mask; std::vector<std::pair<unsigned, IRectangle>> places; } cases[] = {
      {0xFF, {{0, {10, 5, 40, 35}}, {1, {40, 5, 70, 35}}, {2, {70, 5, 100, 35}}, {3, {100, 5, 130, 35}},
              {4, {130, 5, 160, 35}}, {6, {160, 5, 190, 35}}, {7, {190, 5, 220, 35}}, {5, {250, 5, 280, 35}}}},
      // Without record the right group starts at 250, and play fills up to it.
      {0x0C, {{2, {10, 5, 70, 35}}, {3, {70, 5, 280, 35}}}},
      {0x2C, {{2, {10, 5, 70, 35}}, {3, {70, 5, 220, 35}}, {5, {250, 5, 280, 35}}}},
      {0x98, {{3, {10, 5, 220, 35}}, {4, {220, 5, 250, 35}}, {7, {250, 5, 280, 35}}}},
  };
  for (const Case& c : cases) {
    AMediaPanel panel(3, &frame, &frame, c.mask, 1, 1, IRectangle(0, 0, 290, 120));
    EXPECT_EQ(AMediaPanel::numberOfButtons(c.mask), c.places.size());
    for (const auto& [index, rect] : c.places) {
      ASSERT_NE(panel.button(index), nullptr) << index;
      EXPECT_EQ(panel.button(index)->rect(), rect) << c.mask << " " << index;
      EXPECT_EQ(panel.button(index)->id(), AMediaPanel::firstButtonId + index);
    }
    EXPECT_EQ(panel.volumeSlider()->rect(), IRectangle(40, 40, 280, 70));
    EXPECT_EQ(panel.positionSlider()->rect(), IRectangle(40, 75, 280, 110));
    // Each slider's picture stands in front of it, as high as the slider's row.
    ASSERT_NE(panel.windowWithId(AMediaPanel::volumePictureId), nullptr);
    EXPECT_EQ(panel.windowWithId(AMediaPanel::volumePictureId)->rect(), IRectangle(10, 40, 40, 70));
    ASSERT_NE(panel.windowWithId(AMediaPanel::positionPictureId), nullptr);
    EXPECT_EQ(panel.windowWithId(AMediaPanel::positionPictureId)->rect(), IRectangle(10, 75, 40, 110));
  }
  AMediaPanel bare(3, &frame, &frame, 0x100, 1, 0, IRectangle(0, 0, 290, 80));
  EXPECT_EQ(bare.volumeSlider()->rect(), IRectangle(40, 5, 280, 35));  // in the buttons' place
  EXPECT_EQ(bare.position(), 0);
  bare.redefineControls(0x08, 0, 1);
  EXPECT_EQ(bare.volume(), 80);
  EXPECT_NE(bare.button(3), nullptr);
  EXPECT_EQ(bare.backdrop()->size(), ISize(290, 80));

  // Sizing keeps the panel where it is, whatever the position slider shows.
  AMediaPanel placed(4, &frame, &frame, 0xFF, 1, 1, IRectangle(20, 30, 310, 150));
  placed.setPosition(60);
  placed.sizeTo(ISize(300, 140));
  EXPECT_EQ(placed.rect(), IRectangle(20, 30, 320, 170));
  EXPECT_EQ(placed.backdrop()->size(), ISize(300, 140));
  // The canvas's style: made without `visible` the panel starts hidden.
  AMediaPanel hidden(5, &frame, &frame, 0xFF, 1, 1, IRectangle(0, 0, 290, 120), ICanvas::noStyle);
  // The image and the picture canvas take the canvas style as well.
  AImage image(6, &frame, &frame, IRectangle(0, 0, 50, 50), 0, 1, 0, 1, ICanvas::noStyle);
  ACanvas canvas(7, &frame, &frame, IRectangle(0, 0, 50, 50), IString(), ICanvas::noStyle);
  ACanvas shownCanvas(8, &frame, &frame, IRectangle(0, 0, 50, 50), IString());
  frame.show();
  EXPECT_FALSE(hidden.isVisible());
  EXPECT_TRUE(placed.isVisible());
  EXPECT_FALSE(image.isVisible());
  EXPECT_FALSE(canvas.isVisible());
  EXPECT_TRUE(shownCanvas.isVisible());
}

// The buttons' and the sliders' pictures come from "KAPNARES"; without the
// library the panel has its sliders alone.
TEST(MediaPanel, WithoutItsPictureLibraryThePanelHasNoButtons) {
  IFrameWindow frame(IString("panel"), 1);
  AMediaPanel full(3, &frame, &frame, 0xFF, 1, 1, IRectangle(0, 0, 290, 120));
  EXPECT_TRUE(full.picture(2003).isNull());  // the library is open only while the controls are built
  ASSERT_NE(full.button(3), nullptr);
  EXPECT_FALSE(full.button(3)->graphic().isNull());
  TempDir empty("nopictures");
  testsupport::ScopedEnv home("OSTRIN_HOME", empty.path().string());
  AMediaPanel bare(4, &frame, &frame, 0xFF, 1, 1, IRectangle(0, 0, 290, 120));
  for (unsigned i = 0; i < 8; ++i) EXPECT_EQ(bare.button(i), nullptr) << i;
  EXPECT_EQ(bare.windowWithId(AMediaPanel::volumePictureId), nullptr);
  ASSERT_NE(bare.volumeSlider(), nullptr);
  EXPECT_EQ(bare.volumeSlider()->rect(), IRectangle(40, 40, 280, 70));  // the rows stay where buttons would be
}

TEST(MediaPanel, VolumeAndPositionInPerCentOfTwentyTicks) {
  IFrameWindow frame(IString("panel"), 1);
  AMediaPanel panel(3, &frame, &frame, 0xFF, 1, 1, IRectangle(0, 0, 290, 120));
  EXPECT_EQ(panel.volume(), 55);
  struct Case { long set; unsigned long tick; long read; } cases[] = {{50, 10, 55}, {100, 19, 100}, {-5, 0, 5}, {300, 19, 100}};
  for (const Case& c : cases) {
    panel.setVolume(c.set);
    EXPECT_EQ(panel.volumeSlider()->armTickOffset(), c.tick) << c.set;
    EXPECT_EQ(panel.volume(), c.read) << c.set;
  }
  panel.setPosition(25);
  EXPECT_EQ(panel.positionSlider()->armTickOffset(), 5u);
}

TEST(MediaPanel, ModesEnableAndHighlightTheButtons) {
  IFrameWindow frame(IString("panel"), 1);
  AMediaPanel panel(3, &frame, &frame, 0xFF, 1, 1, IRectangle(0, 0, 290, 120));
  // Enabled and highlighted per button (0 previous track ... 7 next track).
  const auto state = [&] {
    std::string s;
    for (unsigned i = 0; i < 8; ++i)
      s += std::string(panel.button(i)->isEnabled() ? "E" : "d") + (panel.button(i)->isHighlighted() ? "H" : "-");
    return s + (panel.positionSlider()->isEnabled() ? "E" : "d");
  };
  panel.setModePlay();
  EXPECT_EQ(state(), "d-d-E-dHE-d-d-d-d");
  panel.setModePause();
  EXPECT_EQ(state(), "E-E-E-EHdHd-E-E-E");
  panel.setModeRecord();
  EXPECT_EQ(state(), "d-d-E-dHd-dHd-d-d");
  panel.setModeStop();
  EXPECT_EQ(state(), "E-E-d-E-d-E-E-E-E");
}

}  // namespace
