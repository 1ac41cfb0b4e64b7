// The audio, media panel and animation control parts: their records per
// version, and the live parts through the library's entries on the
// recording media device, with their refusals, their events and the links
// by which a media panel and an audio part follow each other.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSlider>
#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gui/controlkit/media/mediadevice.h"
#include "gui/controlkit/tests/wavefixture.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/testsupport/testsupport.h"
#include "runtime/partrun/composite/mediaparts.h"
#include "runtime/partrun/partlibrary.h"
#include "runtime/partrun/tests/partattributes.h"
#include "runtime/partrun/tests/runtimedouble.h"

namespace partrun {
namespace {

using testing::ComponentDouble;
using testing::number;
using testing::PartDouble;
using testing::setNumber;
using testing::setText;

PControl* restoredMedia(const char* type, const char* record) {
  PControl* part = nullptr;
  EXPECT_EQ(createPersistentControl(type, &part), 0) << type;
  if (part) part->restore(record);
  return part;
}

TEST(MediaRecords, EachVersionReadsTheFieldsItHolds) {
  struct Case {
    const char* type;
    const char* record;
    std::vector<std::pair<const char*, std::uint32_t>> ulongs;
    std::vector<std::pair<const char*, std::int32_t>> longs;
    std::vector<std::pair<const char*, const char*>> texts;
    std::uint32_t entries;
  };
  const Case cases[] = {
      // Major 2: the link text follows the bottom at once.
      {"KAPESAudio", "Player Win1 7 0 131072 10 40 %&Win1|Panel&% 1 %&tone.wav&% 0 1 PLAY 0 PLAYED -1",
       {{"ALLOWLINK", 1}, {"VISIBLE", 0}, {"MAJORVERS", 2}},
       {{"LEFT", 10}, {"BOTTOM", 40}},
       {{"ADDLINK", "Win1|Panel"}, {"FILENAME", "tone.wav"}, {"PARTTYPE", "KAPESAudio"}},
       1},
      {"KAPESAudio", "Player Win1 7 0 196608 10 40 30 20 %&&% 0 %&&% 1 0",
       {{"ALLOWLINK", 0}, {"VISIBLE", 1}, {"ID", 7}},
       {{"LEFT", 10}, {"BOTTOM", 40}},
       {{"FILENAME", ""}},
       0},
      // Major 0: no second to fourth style words; the colour behind a
      // default flag of 0 is taken.
      {"KAPESMediaPanel", "Panel Win1 8 0 0 10 200 280 110 5 1 1 0 4 %&&% 1 1 0 5 0",
       {{"STYLES", 5}, {"ENABLED", 1}, {"VISIBLE", 1}, {"VOLCTRL", 1}, {"POSCTRL", 0}, {"MPBUTTONS", 5},
        {"DEFAULTBACKCOLOR", 0}, {"ALLOWLINK", 1}},
       {{"BACKCOLOR", 4}, {"WIDTH", 280}, {"HEIGHT", 110}},
       {{"PARTTYPE", "KAPESMediaPanel"}},
       0},
      // Major 6: a colour behind a default flag of 1 changes nothing; the
      // button selection is a number of several digits.
      {"KAPESMediaPanel", "Panel Win1 8 0 393216 10 200 280 110 3 0 0 0 0 1 1 9 %&Win1|Player&% 0 0 1 255 0",
       {{"STYLES", 3}, {"ENABLED", 0}, {"VOLCTRL", 0}, {"POSCTRL", 1}, {"MPBUTTONS", 255}, {"DEFAULTBACKCOLOR", 1}},
       {{"BACKCOLOR", 0}, {"LEFT", 10}, {"BOTTOM", 200}},
       {{"ADDLINK", "Win1|Player"}},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    PControl* part = restoredMedia(c.type, c.record);
    ASSERT_TRUE(part);
    for (const auto& [name, value] : c.ulongs) EXPECT_EQ(part->queryULongAttribute(name, 0), value) << name;
    for (const auto& [name, value] : c.longs) EXPECT_EQ(part->queryLongAttribute(name, 0), value) << name;
    for (const auto& [name, value] : c.texts) EXPECT_STREQ(part->queryStringAttribute(name, 0), value) << name;
    EXPECT_EQ(part->namedValueCount(), c.entries);
    destroyPersistentControl(part);
  }
  // The audio record holds a size from major 3 on, yet no query answers it.
  PControl* audio = restoredMedia("KAPESAudio", "Player Win1 7 0 196608 10 40 30 20 %&&% 0 %&&% 1 0");
  ASSERT_TRUE(audio);
  EXPECT_THROW(audio->queryLongAttribute("WIDTH", 0), PControl::ExUnknownAttribute);
  EXPECT_THROW(audio->queryULongAttribute("HEIGHT", 0), PControl::ExUnknownAttribute);
  EXPECT_THROW(audio->queryStringAttribute("WIDTH", 0), PControl::ExUnknownAttribute);
  destroyPersistentControl(audio);
}

TEST(MediaRecords, CutAndMalformedRecordsAreBadData) {
  const std::pair<const char*, const char*> cases[] = {
      {"KAPESAudio", "Player Win1 7 0 196608 10 40 30 20 %&&% 0 %&&%"},
      {"KAPESAudio", "Player Win1 7 0 131072 10 40 %&unended 1 %&&% 1 0"},
      {"KAPESAudio", "Player Win1 7 0 196608 10 40 30 20 %&&% 0 %&&% 1 3 PLAY"},
      {"KAPESMediaPanel", "Panel Win1 8 0 393216 10 200 280 110 3 0 0 0 0 1 1 9 %&&% 0 0 1"},
      {"KAPESMediaPanel", "Panel Win1 8 0 393216 10 200 280 110 3 0 0 0 0 1 1 9 %&&% 0 0 1 255 2 PRESS 0 P -1"},
  };
  for (const auto& [type, record] : cases) {
    SCOPED_TRACE(record);
    PControl* part = nullptr;
    ASSERT_EQ(createPersistentControl(type, &part), 0);
    EXPECT_THROW(part->restore(record), PControl::ExBadPersistentData);
    destroyPersistentControl(part);
  }
}

// A frame with the parts of a test, made through the entries, on the
// recording media device; the last device made is at hand.
class MediaParts : public ::testing::Test {
protected:
  controlkit::DControl* make(const char* type, const std::string& record, controlkit::DControl* parent) {
    return made_->make(type, record, parent);
  }
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    controlkit::setMediaDeviceFactory([this](controlkit::MediaType) {
      auto device = std::make_unique<controlkit::StandInMediaDevice>();
      lastDevice = device.get();
      return device;
    });
    for (const char* name : {"tone.wav", "clip.avi"}) std::ofstream(file(name)) << "RIFF";
    frame = make("KAPESFrameWindow", testing::kFrameRecord, nullptr);
  }
  void TearDown() override {
    made_.reset();
    controlkit::setMediaDeviceFactory({});
  }
  std::string file(const char* name) const { return folder.filePath(name).toStdString(); }
  std::string audioRecord(const std::string& fileName, const char* links = "") const {
    return "Player Win1 7 0 196608 10 40 30 20 %&" + std::string(links) + "&% 1 %&" + fileName +
           "&% 1 3 COMPLETE 0 DONE -1 POSITIONCHANGE 0 MOVED -1 LINK 0 LINKED -1";
  }
  AudioDControl* makeAudio(const char* links = "") {
    return dynamic_cast<AudioDControl*>(make("KAPESAudio", audioRecord(file("tone.wav"), links), frame));
  }
  MediaPanelDControl* makePanel(const char* links = "") {
    const std::string record =
        "Panel Win1 8 0 393216 10 200 280 110 0 0 0 0 1 1 1 0 %&" + std::string(links) + "&% 1 1 1 255 3 PRESS 0 P -1 CHANGE 0 C -1 LINK 0 L -1";
    return dynamic_cast<MediaPanelDControl*>(make("KAPESMediaPanel", record, frame));
  }
  std::size_t eventCount(const std::string& event) const {
    return static_cast<std::size_t>(std::count(component.events.begin(), component.events.end(), event));
  }
  void runUntil(const std::function<bool()>& done, int ms = 2000) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms && !done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  static IString linkText(controlkit::DControl& part, const char* name) {
    IString text;
    VUV_ATTR_TYPE type = controlkit::VUV_STRING;
    EXPECT_EQ(part.queryLinkAttributeValue(name, &type, &text), 1) << name;
    return text;
  }
  controlkit::StandInMediaDevice* device() const { return lastDevice; }
  bool called(const std::string& call) const {
    return lastDevice && std::find(lastDevice->calls().begin(), lastDevice->calls().end(), call) !=
                             lastDevice->calls().end();
  }

  QTemporaryDir folder;
  ComponentDouble component;
  std::unique_ptr<testing::MadeParts> made_ = std::make_unique<testing::MadeParts>(component);
  controlkit::DControl* frame = nullptr;
  controlkit::StandInMediaDevice* lastDevice = nullptr;
};

TEST_F(MediaParts, AudioAttributesAndTheirRefusals) {
  AudioDControl* audio = makeAudio();
  ASSERT_TRUE(audio);
  ASSERT_TRUE(device());
  EXPECT_TRUE(called("open 0 " + file("tone.wav")));
  struct Case {
    const char* name;
    std::int32_t value;
    std::int32_t code;
    VUV_ATTR_TYPE type;
  };
  const Case cases[] = {
      {"VOLUME", 40, 0, controlkit::VUV_ULONG},     {"BASS", 70, 0, controlkit::VUV_ULONG},
      {"AUDIOMODE", 0, 39, controlkit::VUV_ULONG},  {"AUDIOMODE", 5, 39, controlkit::VUV_ULONG},
      {"PANEL", 2, 39, controlkit::VUV_ULONG},      {"LENGTH", 10, 38, controlkit::VUV_ULONG},
      {"VOLUME", 40, 28, controlkit::VUV_STRING},   {"PITCH", 1, 2, controlkit::VUV_ULONG},
      {"LEFT", 25, 0, controlkit::VUV_LONG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + std::string(" ") + std::to_string(c.value));
    EXPECT_EQ(setNumber(*audio, c.name, c.value, c.type), c.code);
  }
  EXPECT_EQ(number(*audio, "VOLUME"), 40);
  EXPECT_EQ(number(*audio, "BASS"), 70);
  EXPECT_EQ(number(*audio, "TREBLE"), 0);
  EXPECT_EQ(number(*audio, "LENGTH"), 60000);
  EXPECT_EQ(number(*audio, "LEFT", controlkit::VUV_LONG), 25);
  // Past 100 per cent is taken: the device gets its full value (a seek the
  // end) and the part answers the value set while the device stays there.
  device()->clearCalls();
  EXPECT_EQ(setNumber(*audio, "VOLUME", 150), 0);
  EXPECT_EQ(setNumber(*audio, "TREBLE", 200), 0);
  EXPECT_EQ(setNumber(*audio, "POSITION", 101), 0);
  EXPECT_TRUE(called("mixer volume 0 65535 65535"));
  EXPECT_TRUE(called("mixer treble 0 65535 65535"));
  EXPECT_TRUE(called("seek 60000"));
  EXPECT_EQ(number(*audio, "VOLUME"), 150);
  EXPECT_EQ(number(*audio, "TREBLE"), 200);
  EXPECT_EQ(number(*audio, "BASS"), 70);
  EXPECT_EQ(number(*audio, "POSITION"), 60000);
  // Moved by another way, the device's value stands again.
  device()->setStoredMixerValue(controlkit::MixerControl::volume, 32768);
  EXPECT_EQ(number(*audio, "VOLUME"), 50);
  VUV_ATTR_TYPE type = controlkit::VUV_ULONG;
  std::int32_t value = 0;
  EXPECT_EQ(audio->queryAttributeValue("AUDIOMODE", &type, &value), 38);
  // A file the control refuses (unknown kind, or missing) answers 39 and
  // keeps the file it has.
  EXPECT_EQ(setText(*audio, "FILENAME", file("notes.txt")), 39);
  EXPECT_EQ(setText(*audio, "FILENAME", file("missing.wav")), 39);
  IString name;
  type = controlkit::VUV_STRING;
  ASSERT_EQ(audio->queryAttributeValue("FILENAME", &type, &name), 0);
  EXPECT_EQ(name.str(), file("tone.wav"));
}

TEST_F(MediaParts, AudioPlaysTellsLinkedPartsAndCompletesAtTheEnd) {
  MediaPanelDControl* panel = makePanel();
  AudioDControl* audio = makeAudio();
  ASSERT_TRUE(panel && audio);
  // "COMPLETE" of the COMPLETE events, as a language library asks for it:
  // an unsigned number, not answered as a signed one.
  std::string completes;
  component.whileRouted = [&](controlkit::DEvent& event) {
    if (std::string(event.queryEventName()) != "COMPLETE") return;
    std::uint32_t complete = 9;
    std::int32_t signedComplete = 0;
    completes += event.queryAttributeType("COMPLETE") == controlkit::VUV_ULONG ? "U" : "?";
    completes += event.queryAttributeValue("COMPLETE", controlkit::VUV_ULONG, &complete) ? std::to_string(complete) : "-";
    completes += event.queryAttributeValue("COMPLETE", controlkit::VUV_LONG, &signedComplete) ? "L " : " ";
  };
  // Linked while it has a file: the panel hears of it at once.
  ASSERT_EQ(setText(*audio, "ADDLINK", "Win1|Panel"), 0);
  runUntil([&] { return eventCount("EVENT Panel LINK") > 0; });
  EXPECT_EQ(eventCount("EVENT Panel LINK"), 1u);
  ASSERT_EQ(setNumber(*audio, "AUDIOMODE", 2), 0);
  EXPECT_TRUE(called("play"));
  EXPECT_EQ(audio->command().str(), "PROCEED");
  EXPECT_TRUE(audio->isTimerRunning());
  // While it plays, the panel hears "NONE" with the position ten times a
  // second and moves its slider to it.
  device()->seek(30000);
  const std::size_t before = eventCount("EVENT Panel LINK");
  runUntil([&] { return eventCount("EVENT Panel LINK") >= before + 2; });
  EXPECT_GE(eventCount("EVENT Panel LINK"), before + 2);
  EXPECT_EQ(audio->command().str(), "NONE");
  // Half way is the eleventh of the slider's 20 ticks.
  EXPECT_EQ(panel->panel().positionSlider()->armTickOffset(), 10u);
  // The device stops by itself at the end: COMPLETE with 1, the position
  // back at 0 and the timer stopped.
  device()->setMode(controlkit::MediaMode::stopped);
  runUntil([&] { return eventCount("EVENT Player COMPLETE") > 0; });
  EXPECT_EQ(eventCount("EVENT Player COMPLETE"), 1u);
  EXPECT_EQ(device()->position(), 0u);
  EXPECT_EQ(audio->command().str(), "NONE");
  EXPECT_FALSE(audio->isTimerRunning());
  EXPECT_EQ(panel->panel().positionSlider()->armTickOffset(), 0u);
  // A device that loses its file while playing ends it aborted: COMPLETE
  // again, the command "RESETSTOP", the position left where it was.
  ASSERT_EQ(setNumber(*audio, "AUDIOMODE", 2), 0);
  device()->seek(20000);
  device()->setMode(controlkit::MediaMode::notReady);
  runUntil([&] { return eventCount("EVENT Player COMPLETE") > 1; });
  EXPECT_EQ(eventCount("EVENT Player COMPLETE"), 2u);
  EXPECT_EQ(audio->command().str(), "RESETSTOP");
  EXPECT_EQ(device()->position(), 20000u);
  EXPECT_FALSE(audio->isTimerRunning());
  // The notice of a normal end, as the media window sends it, ends a play.
  device()->setMode(controlkit::MediaMode::stopped);
  ASSERT_EQ(setNumber(*audio, "AUDIOMODE", 2), 0);
  audio->window()->sendEvent(controlkit::kMciNotify, controlkit::kMciNotifySuccessful, 0);
  EXPECT_EQ(eventCount("EVENT Player COMPLETE"), 3u);
  EXPECT_EQ(audio->command().str(), "NONE");
  EXPECT_EQ(device()->position(), 0u);
  EXPECT_EQ(completes, "U1 U0 U1 ");
  // A position set by the program is routed as POSITIONCHANGE.
  ASSERT_EQ(setNumber(*audio, "POSITION", 50), 0);
  EXPECT_EQ(device()->position(), 30000u);
  EXPECT_EQ(eventCount("EVENT Player POSITIONCHANGE"), 1u);
  // Linked parts read the file, the command and the position range.
  EXPECT_EQ(linkText(*audio, "STRING").str(), file("tone.wav"));
  std::int32_t maximum = 0;
  VUV_ATTR_TYPE type = controlkit::VUV_LONG;
  EXPECT_EQ(audio->queryLinkAttributeValue("MAXIMUM", &type, &maximum), 1);
  EXPECT_EQ(maximum, 60000);
  type = controlkit::VUV_STRING;
  EXPECT_EQ(audio->queryLinkAttributeValue("MAXIMUM", &type, &maximum), 0);
}

// A real wave file through Qt Multimedia: the device stops by itself at
// the end, and the part routes COMPLETE with 1 and rewinds.
TEST_F(MediaParts, AShortWavePlayedByQtMultimediaEndsWithComplete) {
  // The sound server's client keeps its run-time files in the test's folder.
  ::testsupport::ScopedEnv pulse("PULSE_RUNTIME_PATH", file("pulse"));
  wavefixture::writeWave(file("short.wav"), 400);
  controlkit::setMediaDeviceFactory([](controlkit::MediaType) { return controlkit::makeQtMediaDevice(); });
  auto* audio = dynamic_cast<AudioDControl*>(make("KAPESAudio", audioRecord(file("short.wav")), frame));
  ASSERT_TRUE(audio);
  EXPECT_NEAR(number(*audio, "LENGTH"), 400, 50);
  ASSERT_EQ(setNumber(*audio, "AUDIOMODE", 2), 0);
  EXPECT_EQ(audio->command().str(), "PROCEED");
  runUntil([&] { return eventCount("EVENT Player COMPLETE") > 0; }, 5000);
  EXPECT_EQ(eventCount("EVENT Player COMPLETE"), 1u);
  EXPECT_EQ(audio->command().str(), "NONE");
  EXPECT_FALSE(audio->isTimerRunning());
  EXPECT_LT(number(*audio, "POSITION"), 100);
}

TEST_F(MediaParts, PanelButtonsAndSlidersDriveALinkedAudioPart) {
  AudioDControl* audio = makeAudio();
  MediaPanelDControl* panel = makePanel("Win1|Player");
  ASSERT_TRUE(panel && audio);
  EXPECT_EQ(number(*panel, "PANELITEM", controlkit::VUV_LONG), 0);
  EXPECT_EQ(linkText(*panel, "COMMAND").str(), "NONE");
  // The user's volume move: CHANGE, and the audio part takes the volume.
  auto* volume = qobject_cast<QSlider*>(panel->panel().volumeSlider()->impl().widget.data());
  ASSERT_TRUE(volume);
  volume->setValue(14);
  EXPECT_EQ(eventCount("EVENT Panel CHANGE"), 1u);
  EXPECT_EQ(number(*panel, "PANELITEM", controlkit::VUV_LONG), 9);
  EXPECT_EQ(number(*audio, "VOLUME"), 75);
  // The user's Play button: PRESS; the audio part plays.
  auto* play = qobject_cast<QAbstractButton*>(panel->panel().button(3)->impl().widget.data());
  ASSERT_TRUE(play);
  play->click();
  EXPECT_EQ(eventCount("EVENT Panel PRESS"), 1u);
  EXPECT_EQ(number(*panel, "PANELITEM", controlkit::VUV_LONG), 2);
  EXPECT_EQ(linkText(*panel, "COMMAND").str(), "PROCEED");
  EXPECT_EQ(audio->command().str(), "PROCEED");
  EXPECT_EQ(device()->mode(), controlkit::MediaMode::playing);
  // The program's panel actions: no PRESS; pause and stop reach the player.
  const std::pair<std::int32_t, unsigned long> actions[] = {{1, controlkit::MediaMode::paused},
                                                            {4, controlkit::MediaMode::stopped}};
  for (const auto& [action, mode] : actions) {
    ASSERT_EQ(setNumber(*panel, "PANELMODE", action), 0);
    EXPECT_EQ(device()->mode(), mode) << action;
  }
  EXPECT_EQ(eventCount("EVENT Panel PRESS"), 1u);
  EXPECT_EQ(number(*panel, "PANELITEM", controlkit::VUV_LONG), 4);
  // A press on the panel off its buttons and sliders is a PRESS too, and
  // leaves what was used last.
  // (The panel's backdrop, its first child, lies under its controls.)
  QWidget* face = panel->window()->impl().widget;
  const auto children = face->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  ASSERT_FALSE(children.isEmpty());
  QWidget* backdrop = children.front();
  QPoint off(-1, -1);
  for (int y = 1; y < face->height() && off.x() < 0; y += 2)
    for (int x = 1; x < face->width(); x += 2)
      if (face->childAt(x, y) == backdrop) {
        off = QPoint(x, y);
        break;
      }
  ASSERT_GE(off.x(), 0);
  QMouseEvent down(QEvent::MouseButtonPress, QPointF(off), face->mapToGlobal(QPointF(off)), Qt::LeftButton,
                   Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(backdrop, &down);
  EXPECT_EQ(eventCount("EVENT Panel PRESS"), 2u);
  EXPECT_EQ(number(*panel, "PANELITEM", controlkit::VUV_LONG), 4);
  // The program's position: no CHANGE, yet the player seeks there.
  ASSERT_EQ(setNumber(*panel, "POSITION", 25), 0);
  EXPECT_EQ(eventCount("EVENT Panel CHANGE"), 1u);
  EXPECT_EQ(number(*panel, "PANELITEM", controlkit::VUV_LONG), 10);
  // 25 per cent is the slider's sixth tick, which the panel reads as 30.
  EXPECT_EQ(device()->position(), 18000u);
  // Refusals and the values linked parts can only ask the type of.
  // The volume is checked: a position past the end puts the arm at the
  // end; a panel action outside 1 to 4 is refused and does nothing.
  EXPECT_EQ(setNumber(*panel, "VOLUME", 101), 39);
  EXPECT_EQ(setNumber(*panel, "POSITION", 101), 0);
  EXPECT_EQ(number(*panel, "POSITION"), 100);
  for (const std::int32_t action : {0, 5}) {
    EXPECT_EQ(setNumber(*panel, "PANELMODE", action), 39) << action;
    EXPECT_EQ(device()->mode(), controlkit::MediaMode::stopped) << action;
    EXPECT_EQ(number(*panel, "PANELITEM", controlkit::VUV_LONG), 10) << action;
  }
  EXPECT_EQ(setNumber(*panel, "PANELITEM", 1, controlkit::VUV_LONG), 38);
  EXPECT_EQ(setNumber(*panel, "FOCUS", 1), 2);
  EXPECT_EQ(panel->queryLinkAttributeType("INDEX"), controlkit::VUV_LONG);
  std::int32_t index = 0;
  VUV_ATTR_TYPE type = controlkit::VUV_LONG;
  EXPECT_EQ(panel->queryLinkAttributeValue("INDEX", &type, &index), 0);
  // The help key on a slider asks the frame for the panel's help.
  struct HelpRecorder : IHandler {
    bool dispatchHandlerEvent(IEvent& event) override {
      if (event.eventId() == 2056) ids.push_back(event.parameter1().asUnsignedLong());
      return false;
    }
    std::vector<unsigned long> ids;
  } recorder;
  recorder.handleEventsFor(frame->window());
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QCoreApplication::sendEvent(volume, &f1);
  recorder.stopHandlingEventsFor(frame->window());
  EXPECT_EQ(recorder.ids, std::vector<unsigned long>{8});
}

TEST_F(MediaParts, AnimationControlOpensPlaysAndKeepsTheNameOfAClipItCannotOpen) {
  struct StyleCase {
    std::uint32_t record, word;
  };
  for (const StyleCase& c : {StyleCase{15, 0x800007}, StyleCase{2, 4}, StyleCase{8, 2}, StyleCase{0, 0}})
    EXPECT_EQ(AnimationControlDControl::styleWordOf(c.record), c.word) << c.record;
  const std::string record = "Anim Win1 9 0 262144 30 50 1 8 %&" + file("clip.avi") + "&% 0";
  auto* anim = dynamic_cast<AnimationControlDControl*>(make("KAPESAnimationControl", record, frame));
  ASSERT_TRUE(anim);
  EXPECT_EQ(anim->style(), 2u);
  EXPECT_EQ(number(*anim, "LEFT", controlkit::VUV_LONG), 30);
  EXPECT_EQ(number(*anim, "TOP", controlkit::VUV_LONG), 50);
  IString name;
  VUV_ATTR_TYPE type = controlkit::VUV_STRING;
  ASSERT_EQ(anim->queryAttributeValue("FILENAME", &type, &name), 0);
  EXPECT_EQ(name.str(), file("clip.avi"));
  controlkit::StandInMediaDevice* clip = device();
  ASSERT_TRUE(clip);
  for (std::int32_t v : {1, 1, 0, 2}) EXPECT_EQ(setNumber(*anim, "ANIMATE", v), 0);
  EXPECT_EQ(std::count(clip->calls().begin(), clip->calls().end(), "play"), 2);
  EXPECT_EQ(std::count(clip->calls().begin(), clip->calls().end(), "stop"), 1);
  EXPECT_EQ(setNumber(*anim, "AUTOPLAY", 1), 0);
  // A clip that cannot be opened closes the old one and keeps its name;
  // nothing plays and the part's end closes nothing more.
  EXPECT_EQ(setText(*anim, "FILENAME", file("missing.avi")), 0);
  EXPECT_EQ(clip->calls().back(), "close");
  ASSERT_EQ(anim->queryAttributeValue("FILENAME", &type, &name), 0);
  EXPECT_EQ(name.str(), file("clip.avi"));
  EXPECT_EQ(setNumber(*anim, "ANIMATE", 1), 0);
  EXPECT_EQ(clip->calls().back(), "close");
  // A sound file that is there is no clip either: the name stays and no
  // device plays it.
  std::ofstream(file("tune.mid")) << "MThd";
  for (const char* sound : {"tone.wav", "tune.mid"}) {
    const std::size_t callsBefore = clip->calls().size();
    EXPECT_EQ(setText(*anim, "FILENAME", file(sound)), 0) << sound;
    ASSERT_EQ(anim->queryAttributeValue("FILENAME", &type, &name), 0);
    EXPECT_EQ(name.str(), file("clip.avi")) << sound;
    EXPECT_EQ(device(), clip) << sound;
    EXPECT_EQ(clip->calls().size(), callsBefore) << sound;
  }
  EXPECT_EQ(setNumber(*anim, "FILENAME", 1), 28);
  EXPECT_EQ(setNumber(*anim, "WIDTH", 10, controlkit::VUV_LONG), 2);
}

// A bare clip name is the clip beside the component's help library; a
// name with a folder, or a help path without one, is taken as it is.
TEST_F(MediaParts, ABareClipNameIsLookedForBesideTheHelpLibrary) {
  QTemporaryDir help;
  ASSERT_TRUE(help.isValid());
  const std::string helpFolder = help.path().toStdString() + "/";
  std::ofstream(helpFolder + "reel.avi") << "RIFF";
  const std::string record = "Anim Win1 9 0 262144 30 50 1 8 %&&% 0";
  auto* anim = dynamic_cast<AnimationControlDControl*>(make("KAPESAnimationControl", record, frame));
  ASSERT_TRUE(anim);
  struct Case {
    std::string helpFile, name, opened;  // opened "": no clip opens
  };
  const Case cases[] = {
      {helpFolder + "ORDERS.HLP", "reel.avi", helpFolder + "reel.avi"},
      {helpFolder + "ORDERS.HLP", file("clip.avi"), file("clip.avi")},
      {"ORDERS.HLP", "reel.avi", ""},  // no folder: the current one, which has none
      {"", "reel.avi", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.helpFile + " " + k.name);
    component.helpFile = k.helpFile;
    EXPECT_EQ(anim->openAnimation(IString(k.name.c_str())), !k.opened.empty());
    if (!k.opened.empty()) {
      EXPECT_EQ(anim->clipFileName().str(), k.opened);
      const std::string& open = device()->calls().front();
      EXPECT_EQ(open.substr(open.find(' ', 5) + 1), k.opened);
    }
  }
}

TEST_F(MediaParts, OldAudioRecordsNeedTheParentForTheirPlace) {
  const std::string old = "Player Win1 7 0 131072 10 40 %&&% 0 %&&% 1 0";
  auto* audio = dynamic_cast<AudioDControl*>(make("KAPESAudio", old, frame));
  ASSERT_TRUE(audio);
  // Counted from the bottom of the frame's window, below its title bar.
  EXPECT_EQ(number(*audio, "TOP", controlkit::VUV_LONG), frame->window()->size().height() - 40);
  EXPECT_LT(frame->window()->size().height(), 300);
  EXPECT_EQ(number(*audio, "LENGTH"), 0);
  // Without a parent the old record has no place: refused, not guessed.
  PControl* persistent = restoredMedia("KAPESAudio", old.c_str());
  PartDouble object;
  object.pcontrol = persistent;
  CREATEDCONTROLOPTIONS options;
  options.fWindowPart = 0;
  controlkit::DControl* made = nullptr;
  EXPECT_NE(createDynamicControl("KAPESAudio", &object, "Win1", nullptr, nullptr, &component, &made, &options), 0);
  EXPECT_EQ(made, nullptr);
  destroyPersistentControl(persistent);
}

}  // namespace
}  // namespace partrun
