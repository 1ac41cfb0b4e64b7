// The road of a generated application with a media panel, an audio part
// and an animation control: the staged stand-in program started under its
// component's name in a fresh account, its window driven by the script
// player. A button's subroutine links the panel to the player and sets
// the volume through the panel; the user's Play on the panel starts the
// player, and a second button seeks it, which its POSITIONCHANGE
// subroutine reads back. The sound is a MIDI file, which the recording
// media device plays, so the road needs no decoder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <QImage>

#include "platform/testsupport/pictures.h"
#include "platform/testsupport/scriptrun.h"
#include "runtime/apprun/tests/avifixture.h"
#include "runtime/apprun/tests/stagedapp.h"

namespace fs = std::filesystem;

namespace {

const char* const kMediaDefinitions =
    "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
    "KAPESFrameWindow x 1 0 5 2 3 4 5 6\n"
    "MAIN MAIN 1 0 0 10 10 420 320 0 1 1 %&Player&% 1 0\n"
    "KAPESMediaPanel x 2 1 0\n"
    "PANEL MAIN 2 0 393216 10 200 280 110 0 0 0 0 1 1 1 0 %&&% 1 1 1 255 1 PRESS 2 PLAYED -1\n"
    "KAPESAudio x 3 1 0\n"
    "PLAYER MAIN 3 0 196608 10 210 280 50 %&MAIN|PANEL&% 1 %&tune.mid&% 0 1 POSITIONCHANGE 2 MOVED -1\n"
    "KAPESAnimationControl x 4 1 0\n"
    "ANIM MAIN 4 0 262144 320 20 1 8 %&none.avi&% 0\n"
    "KAPESPushButton x 5 1 0\n"
    "GO MAIN 5 0 0 10 10 80 30 0 1 1 1 0 1 0 %&&% 0 %&Go&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 SETUP -1\n"
    "KAPESPushButton x 6 1 0\n"
    "SEEK MAIN 6 0 0 100 10 80 30 0 1 1 1 0 1 0 %&&% 0 %&Seek&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 SEEKHALF -1\n";

const char* const kMediaActions =
    "     D Value           S            256A\n"
    "     C     SETUP         BEGACT\n"
    "     C     'PLAYER'      SETATR    'INPLACE'     1\n"
    "     C     'PANEL'       SETATR    'ADDLINK'     'MAIN|PLAYER'\n"
    "     C     'PANEL'       SETATR    'VOLUME'      50\n"
    "     C     'PANEL'       SETATR    'PANELMODE'   5\n"
    "     C     'PANEL'       SETATR    'VOLUME'      101\n"
    "     C     'PLAYER'      GETATR    'VOLUME'      Value\n"
    "     C     'PLAYER'      GETATR    'LENGTH'      Value\n"
    "     C     'PLAYER'      SETATR    'VOLUME'      101\n"
    "     C     'PLAYER'      GETATR    'VOLUME'      Value\n"
    "     C     'PLAYER'      SETATR    'AUDIOMODE'   9\n"
    "     C     'ANIM'        GETATR    'FILENAME'    Value\n"
    "     C                   ENDACT\n"
    "     C     PLAYED        BEGACT\n"
    "     C     'PANEL'       GETATR    'PANELITEM'   Value\n"
    "     C                   ENDACT\n"
    "     C     SEEKHALF      BEGACT\n"
    "     C     'PLAYER'      SETATR    'POSITION'    50\n"
    "     C                   ENDACT\n"
    "     C     MOVED         BEGACT\n"
    "     C     'PLAYER'      GETATR    'POSITION'    Value\n"
    "     C     'PANEL'       SETATR    'PANELMODE'   4\n"
    "     C     'PANEL'       GETATR    'PANELITEM'   Value\n"
    "     C                   ENDACT\n";

}  // namespace

TEST(MediaRoad, ThePanelDrivesTheLinkedPlayerAndTheProgramSeeksIt) {
  testsupport::FreshAccount account("mediaroad");
  const fs::path program = account.work() / "TUNES";
  fs::create_symlink(fs::path(STAGE_DIR) / "bin" / "apprunner", program);
  fs::create_symlink(fs::path(STAGE_DIR) / "lib" / "libguilang.so", account.work() / "libTUNES.so");
  std::ofstream(account.work() / "TUNES.DUV", std::ios::binary) << kMediaDefinitions;
  std::ofstream(account.work() / "TUNES.act", std::ios::binary) << kMediaActions;
  std::ofstream(account.work() / "tune.mid", std::ios::binary) << "MThd";
  const fs::path shot = account.work() / "media.png";
  // The panel's Play button is its fourth, 100 to 130 across.
  const std::string script = "click Go\nclick AT 115 20 IN PANEL\nclick Seek\nwait 200\nshot " + shot.string() + "\nquit\n";
  auto start = account.start(program.string());
  start.timeoutSeconds = 60;
  const auto r = testsupport::runScript(start, script);
  EXPECT_EQ(r.status, 0) << r.err;
  // The panel's volume of 50 is the eleventh of its slider's 20 ticks,
  // which it reads, and hands on, as 55.
  // A panel action outside 1 to 4 is refused, as is a volume past 100 on
  // the panel. The player takes a volume past 100: its
  // device plays at full volume and the player answers what was set.
  for (const char* line : {"EVENT PLAYER LINK\n'PANEL' SETATR 'PANELMODE' 5: 39\n'PANEL' SETATR 'VOLUME' 101: 39\nVALUE PLAYER VOLUME '55'\nVALUE PLAYER LENGTH '60000'\nVALUE PLAYER VOLUME '101'\n"
                           "'PLAYER' SETATR 'AUDIOMODE' 9: 39\nVALUE ANIM FILENAME ''\n",
                           "EVENT PANEL PRESS\nVALUE PANEL PANELITEM '2'\n",
                           "EVENT PLAYER POSITIONCHANGE\nVALUE PLAYER POSITION '30000'\n", "VALUE PANEL PANELITEM '4'\n"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  ASSERT_TRUE(fs::exists(shot)) << r.err;
  // The panel's buttons; its volume slider blue to the left of the thumb
  // only (55 of 100); the position slider at its start; the animation
  // control without a file, blank above the panel.
  using testsupport::Look;
  testsupport::expectLooks(shot, {{28, 102, 14, 14, Look::ink}, {28, 216, 25, 12, Look::ink},
                                      {52, 138, 110, 4, Look::blue}, {190, 138, 90, 4, Look::noBlue},
                                      {70, 176, 200, 4, Look::noBlue}, {10, 10, 400, 80, Look::noInk}},
                               420, 306);
  testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(), "apprun-road-media.png");
  std::error_code ignored;
  for (int n = 2; n <= 4; ++n) fs::remove(account.work() / ("media-" + std::to_string(n) + ".png"), ignored);
}

namespace {

// Two animation controls: one given a clip, one a file that is no clip.
const char* const kClipDefinitions =
    "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
    "KAPESFrameWindow x 1 0 4 2 3 4 5\n"
    "MAIN MAIN 1 0 196608 10 250 300 240 0 0 0 0 1 1 1 %&&% 0 0 9 0 0 0 0 0 %&Clips&% 1 0 0 0 0\n"
    "KAPESAnimationControl x 2 1 0\n"
    "ANIM MAIN 2 0 262144 20 120 1 0 %&&% 0\n"
    "KAPESAnimationControl x 3 1 0\n"
    "BROKEN MAIN 3 0 262144 160 120 1 0 %&&% 0\n"
    "KAPESPushButton x 4 1 0\n"
    "OPEN MAIN 4 0 0 10 -10 80 30 0 1 1 1 0 1 0 %&&% 0 %&Open&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 OPENCLIPS -1\n"
    "KAPESPushButton x 5 1 0\n"
    "PLAY MAIN 5 0 0 100 -10 80 30 0 1 1 1 0 1 0 %&&% 0 %&Play&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 PLAYCLIP -1\n";

const char* const kClipActions =
    "     D Value           S            256A\n"
    "     C     OPENCLIPS     BEGACT\n"
    "     C     'ANIM'        SETATR    'FILENAME'    'clip.avi'\n"
    "     C     'ANIM'        GETATR    'FILENAME'    Value\n"
    "     C     'BROKEN'      SETATR    'FILENAME'    'broken.avi'\n"
    "     C     'BROKEN'      GETATR    'FILENAME'    Value\n"
    "     C                   ENDACT\n"
    "     C     PLAYCLIP      BEGACT\n"
    "     C     'ANIM'        SETATR    'ANIMATE'     1\n"
    "     C                   ENDACT\n";

// Pixels of a shot of exactly one colour.
long pixelsOf(const QImage& shot, QRgb colour) {
  long count = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) count += (shot.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
  return count;
}

}  // namespace

// An animation control shows its clip's first frame once opened and the
// later frames while it plays (pictures of the window: the clip's colours
// where the part stands, at the clip's size); a file that is no clip opens
// nothing, shows nothing and leaves no name.
TEST(MediaRoad, AnAnimationShowsTheFramesOfItsClip) {
  apprun::testing::StagedApplication app("CLIPS", kClipDefinitions, kClipActions);
  const fs::path work = app.work();
  // Red for half a second, then blue and green, 48 by 32 pixels.
  avifixture::writeClip((work / "clip.avi").string(), 48, 32,
                        {0xff0000, 0xff0000, 0x0000ff, 0x0000ff, 0x00ff00, 0x00ff00, 0x0000ff, 0x0000ff}, 4);
  std::ofstream(work / "broken.avi", std::ios::binary) << "RIFF this is no clip";
  const auto r = app.run("click Open\nwait 300\nshot " + (work / "opened.png").string() + "\nclick Play\nwait 900\nshot " +
                         (work / "playing.png").string() + "\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(r, 0), "");
  apprun::testing::expectInOutput(r, {"VALUE ANIM FILENAME 'clip.avi'\nVALUE BROKEN FILENAME ''\n"});
  const QImage opened((work / "opened.png").string().c_str()), playing((work / "playing.png").string().c_str());
  ASSERT_FALSE(opened.isNull());
  ASSERT_FALSE(playing.isNull());
  // The first frame, whole, once: the broken part shows no picture.
  EXPECT_EQ(pixelsOf(opened, 0xff0000), 48 * 32);
  EXPECT_EQ(pixelsOf(playing, 0xff0000), 0);
  EXPECT_EQ(pixelsOf(playing, 0x0000ff) + pixelsOf(playing, 0x00ff00), 48 * 32);
  testsupport::keepPicture(work / "playing.png", fs::read_symlink("/proc/self/exe").parent_path(),
                           "apprun-road-animation.png");
}
