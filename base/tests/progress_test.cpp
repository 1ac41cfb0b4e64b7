/*
 * Checks the progress window by what its child controls show and what its calls answer. The tests
 * build a ProgressIndicator from the fixture's settings, where flag bits choose the lines, buttons
 * and animation. Because display() is modal, a test that needs the open window installs a modal
 * answer first; that callback runs inside display(), lets timer events through, works the controls
 * and ends the display. What it records in the test's locals is checked once display() has
 * returned.
 */
#include "base/toolbase.h"
#include "base/utilitytexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/tests/testdirs.h"
#include "platform/classlib/gui/iheadless.h"

namespace {

class ProgressTest : public ToolbaseTest {
protected:
  ProgressTest() : owner("Owner", 1) {}
  // Modal answers capture a test's locals by reference, so they are removed here before a later
  // window could call one with dead references.
  ~ProgressTest() override {
    setModalAnswer(nullptr);
    setMessageBoxAnswer(nullptr);
  }
  // The window gets a pointer to the fixture's owner, which outlives the windows that tests build
  // as locals. The last three values fill fields the window does not use.
  _TYPE_Progress settings(std::uint32_t flags) {
    return _TYPE_Progress{flags, &owner, "Transferring members", "Receiving MYLIB/QRPGSRC(PAYROLL)",
                          "from HOST1", "line 1200 of 4800", "", "", 0};
  }
  // Null both when no window has this id and when it is of another type, so absence can be tested
  // directly.
  static IStaticText* text(IWindow& w, unsigned long id) {
    return dynamic_cast<IStaticText*>(w.windowWithId(id));
  }
  static IPushButton* button(IWindow& w, unsigned long id) {
    return dynamic_cast<IPushButton*>(w.windowWithId(id));
  }
  IFrameWindow owner;
};

TEST_F(ProgressTest, FlagsZeroShowsOnlyTheElapsedTime) {
  ProgressIndicator window(settings(0));
  EXPECT_EQ(text(window, ProgressIndicator::text1Id), nullptr);
  EXPECT_EQ(button(window, ProgressIndicator::stopButtonId), nullptr);
  EXPECT_EQ(button(window, ProgressIndicator::closeButtonId), nullptr);
  // A slow machine may cross one second boundary while the window is built.
  EXPECT_TRUE(window.elapsedText().str() == "00:00:00" || window.elapsedText().str() == "00:00:01")
      << window.elapsedText().str();
  EXPECT_EQ(window.text().str(), "Transferring members");
}

TEST_F(ProgressTest, ShowsTextsButtonsAndElapsedTimeWhileDisplayed) {
  ProgressIndicator window(settings(ProgressIndicator::text1Line | ProgressIndicator::text2Line |
                                    ProgressIndicator::text3Line | ProgressIndicator::stopButton |
                                    ProgressIndicator::closeButton));
  EXPECT_EQ(text(window, ProgressIndicator::text1Id)->text().str(), "Receiving MYLIB/QRPGSRC(PAYROLL)");
  EXPECT_EQ(text(window, ProgressIndicator::text3Id)->text().str(), "line 1200 of 4800");
  EXPECT_EQ(button(window, ProgressIndicator::closeButtonId)->text().str(), "Close");
  EXPECT_EQ(button(window, ProgressIndicator::stopButtonId)->text().str(), "Stop");

  bool wasVisible = false, stillShownAfterClose = false;
  setModalAnswer([&](IFrameWindow& frame) {
    wasVisible = frame.isVisible();
    auto& progress = dynamic_cast<ProgressIndicator&>(frame);
    progress.updateText2("from HOST1 (2 of 3)");
    // Let the one-second timer tick once, then keep a picture of the window.
    IApplication::current().dispatchEventsFor(1100);
    EXPECT_TRUE(saveWindowAsPng(frame, std::string(TB_PICTURE_DIR) + "/progress-window.png"));
    progress.updateStopbutton(0);
    button(frame, ProgressIndicator::closeButtonId)->click();
    IApplication::current().dispatchEventsFor(50);
    // Close hides the window but must leave it modal; Stop, enabled again below, is what ends
    // display().
    stillShownAfterClose = frame.isModal();
    progress.updateStopbutton(1);
    button(frame, ProgressIndicator::stopButtonId)->click();
  });
  window.display();
  EXPECT_TRUE(wasVisible);
  EXPECT_TRUE(stillShownAfterClose);
  EXPECT_FALSE(window.isVisible());
  EXPECT_NE(window.elapsedText().str(), "");
  EXPECT_EQ(text(window, ProgressIndicator::text2Id)->text().str(), "from HOST1 (2 of 3)");
}

TEST_F(ProgressTest, ButtonAnswers) {
  ProgressIndicator window(settings(ProgressIndicator::closeButton));
  EXPECT_TRUE(window.buttonPressed(ProgressIndicator::close));
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(window.buttonPressed(ProgressIndicator::stop));
  // The enum's underlying type is int, so 7 is a valid value to cast although it names no button.
  EXPECT_FALSE(window.buttonPressed(static_cast<ProgressIndicator::button>(7)));
}

TEST_F(ProgressTest, ElapsedTimePastMidnightWrapsAroundNeverNegative) {
  ProgressIndicator window(settings(0));
  // Started ten seconds "later" than now: the count has gone round the clock.
  const ITime soon = ITime::now() + ITime(10);
  window.updateTimer(soon);
  window.updateTimer();
  const std::string shown = window.elapsedText().str();
  // With the start 10 seconds ahead the count is -10, taken round the day: 86400 - 10 = 86390
  // seconds, or 23:59:50. Time passing during the test only raises it, and two-digit strings
  // compare in number order.
  EXPECT_EQ(shown.substr(0, 6), "23:59:") << shown;
  EXPECT_GE(shown.substr(6), "49") << shown;
}

TEST_F(ProgressTest, AnimationTakesThePlaceOfTheElapsedLine) {
  ProgressIndicator window(settings(ProgressIndicator::animation | ProgressIndicator::text1Line));
  ASSERT_NE(window.windowWithId(ProgressIndicator::animationId), nullptr);
  setModalAnswer([&](IFrameWindow& frame) {
    auto& progress = dynamic_cast<ProgressIndicator&>(frame);
    // The one-second timer may fire a little early or late on a busy
    // machine: wait for its first count, up to a few seconds.
    for (int waited = 0; waited < 4000 && progress.elapsedText().str() == "00:00:00"; waited += 100)
      IApplication::current().dispatchEventsFor(100);
    // Reached even if the count never moved, so a silent timer fails the check below and does not
    // leave display() waiting.
    progress.buttonPressed(ProgressIndicator::stop);
  });
  window.display();
  // Still counted every second, only not shown.
  EXPECT_NE(window.elapsedText().str(), "00:00:00");
}

TEST_F(ProgressTest, TheAnimationShowsTheFivePicturesOfTheUtilityLibraryInTurn) {
  ProgressIndicator window(settings(ProgressIndicator::animation));
  std::vector<IBitmapControl*> pictures;
  for (unsigned long id = utiltext::kBusyPicture0; id <= utiltext::kBusyPicture4; ++id) {
    auto* picture = dynamic_cast<IBitmapControl*>(window.windowWithId(id));
    ASSERT_NE(picture, nullptr) << id;
    EXPECT_TRUE(picture->hasPicture()) << id;
    EXPECT_EQ(picture->pictureSize(), ISize(64, 16)) << id;
    pictures.push_back(picture);
  }
  std::vector<bool> seen(pictures.size(), false);
  int samples = 0, oneShown = 0;
  setModalAnswer([&](IFrameWindow& frame) {
    // Stops once all five were seen, or after 100 rounds of 30 ms.
    for (int waited = 0; waited < 3000 && std::count(seen.begin(), seen.end(), true) < 5; waited += 30) {
      IApplication::current().dispatchEventsFor(30);
      int shown = 0;
      for (std::size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i]->isVisible()) seen[i] = true, ++shown;
      ++samples;
      // Adds 1 only when exactly one picture is visible; a sample with none or two leaves oneShown
      // behind samples for good.
      oneShown += shown == 1;
    }
    dynamic_cast<ProgressIndicator&>(frame).buttonPressed(ProgressIndicator::stop);
  });
  window.display();
  EXPECT_EQ(seen, std::vector<bool>(5, true));
  EXPECT_EQ(oneShown, samples) << "one picture at a time";
}

TEST_F(ProgressTest, WithoutItsMessageLibraryTheWindowUsesBuiltInTexts) {
  set("OSTRIN_HOME", (dir.path() / "no-install").string());
  // The environment has to be changed before this line, since the button texts are already checked
  // without display() being called.
  ProgressIndicator window(settings(ProgressIndicator::stopButton | ProgressIndicator::closeButton));
  // The failure's own text lives in the missing library: the built-in text
  // reaches the trace, once.
  const std::string traced = trace();
  const std::string line = "Unable to load the message file ZOLUTLRC.DLL.";
  // Has to end the test on failure: after npos the next search would start at npos + 1, which is
  // 0, and could pass with no line traced at all.
  ASSERT_NE(traced.find(line), std::string::npos) << traced;
  EXPECT_EQ(traced.find(line, traced.find(line) + 1), std::string::npos) << traced;
  EXPECT_EQ(button(window, ProgressIndicator::closeButtonId)->text().str(), "CLOSE");
  EXPECT_EQ(button(window, ProgressIndicator::stopButtonId)->text().str(), "STOP");
  EXPECT_EQ(text(window, ProgressIndicator::timeId)->text().str(), "ELAPSED TIME : ");
}

}  // namespace
