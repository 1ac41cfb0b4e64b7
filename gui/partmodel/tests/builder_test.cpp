#include "gui/partmodel/builder/omnuic.h"

#include <gtest/gtest.h>

#include <string>

#include "gui/partmodel/tests/partfixtures.h"
#include "platform/testsupport/buildpath.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/library.h"

using namespace parttest;

namespace {

TEST(BuilderLibraries, ModuleCodeIsTheProgramNameCutToFour) {
  struct Case {
    const char* argument0;
    const char* code;
  };
  const Case cases[] = {
      {"/opt/ostrin/bin/kapedesign", "kape"},
      {"C:\\TOOLS\\KAPEDSGN.EXE", "KAPE"},
      {"ab", "ab  "},
      {"", "    "},
  };
  for (const Case& c : cases) EXPECT_EQ(OmnuiControls::moduleCodeOf(c.argument0), c.code) << c.argument0;
}

TEST(BuilderLibraries, NotebookAndCodeLibrariesAreBoundByNameAndCalled) {
  testsupport::ScopedEnv path("OSTRIN_LIBRARY_PATH", DESIGNERLIBS);
  const std::string oldCode = OmnuiControls::moduleCode();
  OmnuiControls::setModuleCode("KAPE");
  PartPtr<> button(newPart("KAPESPushButton", 0x30));
  OmnuiControls* builder = OmnuiControls::instance();
  ASSERT_TRUE(builder->openSettingsNotebook(env(), button.get()));
  EXPECT_NE(button->get_pSettings(env()), nullptr) << "the notebook it answers is kept in the part";
  EXPECT_EQ(builder->generateRC(ClassEnum::PushButton, 48, "ok.ico", "PushButton1", 0, 1, 2, 3), 0);
  EXPECT_EQ(builder->endGenerateRC(env(), button.get()), 0);
  builder->closeSettingsNotebook(env(), button.get());
  EXPECT_EQ(button->get_pSettings(env()), nullptr) << "a closed notebook is no longer the part's";
  OmnuiControls::setModuleCode(oldCode);

  plat::Library notebooks("KAPENB"), code("kapecg");
  EXPECT_EQ(std::string(notebooks.proc<const char* (*)()>("recordedCalls")()),
            "newSettingsNotebook KAPESPushButton PushButton0000030\n"
            "closeSettingsNotebook KAPESPushButton PushButton0000030\n");
  EXPECT_EQ(std::string(code.proc<const char* (*)()>("recordedCalls")()),
            "addCodeFromPWindow 22 48 ok.ico PushButton1 0 1 2 3\nendCodeFromPWindow KAPESPushButton\n");
}

std::vector<std::pair<unsigned long, bool>> mainWindowEvents;
long answer1229 = 1;

TEST(BuilderLibraries, SingleNotebookModeAsksAndTellsTheMainWindow) {
  testsupport::ScopedEnv path("OSTRIN_LIBRARY_PATH", DESIGNERLIBS);
  const std::string oldCode = OmnuiControls::moduleCode();
  OmnuiControls* builder = OmnuiControls::instance();
  builder->singleNotebook = true;
  builder->mainWindowEvent = [](unsigned long event, void* parameter) {
    mainWindowEvents.emplace_back(event, parameter != nullptr);
    return event == 1229 ? answer1229 : 0L;
  };
  OmnuiControls::setModuleCode("KAPE");
  PartPtr<> field(newPart("KAPESEntryField", 0x31));

  answer1229 = 0;
  field->showSettingsNotebook(env(), nullptr);
  EXPECT_EQ(field->get_pSettings(env()), nullptr) << "the main window refused";
  EXPECT_EQ(pendingNylException(env()), nullptr);

  answer1229 = 1;
  const unsigned long surfaced = builder->notebooksSurfaced;
  field->showSettingsNotebook(env(), nullptr);
  field->showSettingsNotebook(env(), nullptr);
  EXPECT_NE(field->get_pSettings(env()), nullptr);
  EXPECT_EQ(builder->notebooksSurfaced, surfaced + 1) << "the second request brings the open one forward";
  field->notifyCloseSettingsNotebook(env(), false);
  EXPECT_EQ(field->get_pSettings(env()), nullptr);
  plat::Library notebooks("KAPENB");
  const std::string calls(notebooks.proc<const char* (*)()>("recordedCalls")());
  EXPECT_NE(calls.find("newSettingsNotebook KAPESEntryField EntryField0000031\n"
                       "closeSettingsNotebook KAPESEntryField EntryField0000031\n"),
            std::string::npos)
      << calls << ": the closed notebook is deleted";
  EXPECT_EQ(mainWindowEvents, (std::vector<std::pair<unsigned long, bool>>{
                                  {1229, false}, {1229, false}, {1230, true}, {1230, false}}));
  builder->singleNotebook = false;
  builder->mainWindowEvent = nullptr;
  OmnuiControls::setModuleCode(oldCode);
}

TEST(BuilderDefaults, ColourAreasAndIndexesByType) {
  struct Case {
    ClassEnum type;
    const char* areas;
    long background, foreground;
  };
  const Case cases[] = {
      {ClassEnum::GroupBox, "FFFFFFFF", -1, 0},
      {ClassEnum::Image, "FFFFFFFF", 0, -1},
      {ClassEnum::PushButton, "FFFFFFFF FFFFFFFF", 0, 1},
      {ClassEnum::Subfile, "FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF", -1, -1},
      {ClassEnum::TextSpinButton, "FFFFFFFF FFFFFFFF", 0, 1},
      {ClassEnum::Timer, "", -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_EQ(OmnuiControls::defaultColorAreas(c.type), c.areas);
    EXPECT_EQ(OmnuiControls::colorAreaIndex(c.type, 0), c.background);
    EXPECT_EQ(OmnuiControls::colorAreaIndex(c.type, 1), c.foreground);
  }
  EXPECT_EQ(OmnuiControls::defaultColorAreas(ClassEnum::Calendar).size(), 17u * 9 - 1);
  EXPECT_EQ(notImplementedText(ClassEnum::Timer), "*** THIS FUNCTION HAS NOT YET BEEN IMPLEMENTED ***32");
}

}  // namespace

TEST(BuilderTexts, NewCalendarsTakeTheWeekStartAndTitleFormatOfTheApplication) {
  struct Case {
    const char* text;
    unsigned long bits;
  };
  for (const Case& c : {Case{"3", 0x300000}, Case{"1", 0x100000}, Case{"6", 0x600000}, Case{"7", 0},
                        Case{"0", 0}, Case{"", 0}}) {
    OmnuiControls::setApplicationText(15051, c.text);
    EXPECT_EQ(OmnuiControls::calendarWeekStartStyle(), c.bits) << c.text;
  }
  OmnuiControls::setApplicationText(15051, "2");
  PartPtr<KAPESCalendar> calendar(newPart<KAPESCalendar>("KAPESCalendar", 0x40));
  EXPECT_EQ(calendar->_get_ul_CalendarStyles(env()), 0x200000u | 0x2804010u);
  EXPECT_STREQ(calendar->_get_s_Text(env()), "MMONTH YYEAR");
  OmnuiControls::setApplicationText(15051, "");
}
