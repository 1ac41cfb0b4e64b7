// The three-state keyword GUI over DATFMT of realistic display files: each
// state of the box writes its token or removes the parameter, a parameter
// of another token is not the component's, and nothing is announced when
// nothing changes.
#include <gtest/gtest.h>

#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/formmodel/tests/filekinds.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/threestate.h"
#include "platform/classlib/gui/iframe.h"

namespace {


class ThreeStateTest : public DesignTest {
 protected:
  void open(const char* corpus, const char* recordName, const char* fieldName) {
    loadCorpus(corpus, kDisplay);
    datfmt = std::make_unique<KeywordNode>(keyword(field(recordName, fieldName), TK_DATFMT), &log);
    component = std::make_unique<kw3StatesComponent>(datfmt.get(), TK_STAR_ISO, TK_STAR_MDY);
    box = new kw3StateCheckBox("Date format", &canvas, 2, 2);
    gui = new kw3StatesGui(component.get(), box, new kwStaticText("", &canvas, 4, 2), 10024, 10023, 10024);
    component->setGui(gui);
    component->place();
    component->load(nullptr);
  }
  void choose(int boxState) {
    box->setState(boxState);
    gui->changed(box, 0);
  }
  std::string line(const char* fieldName) { return linesWith(source(), fieldName); }

  ChangeLog log;
  IFrameWindow frame{IString("kit"), 0x15a0};
  IMultiCellCanvas canvas{0x15a1, &frame, &frame};
  std::unique_ptr<KeywordNode> datfmt;
  std::unique_ptr<kw3StatesComponent> component;
  kw3StateCheckBox* box = nullptr;
  kw3StatesGui* gui = nullptr;
};

TEST_F(ThreeStateTest, EachStateWritesItsTokenOrNone) {
  open("dspf/CONTRACT.dds", "CTRSFL", "CSTART");
  // Its kit base is the parameter GUI: it shows no single widget's value.
  EXPECT_EQ(gui->isA(kw3StatesGui::kw3StatesGuikw3StatesGui), 1);
  EXPECT_EQ(gui->isA(kwParameterGui::kwParameterGuikwParameterGui), 1);
  EXPECT_EQ(gui->isA(pngGui::pngGuipngGui), 1);
  EXPECT_EQ(gui->isA(kwSimpleParameterGui::kwSimpleParameterGuikwSimpleParameterGui), 0);
  EXPECT_EQ(gui->choice(), 1);  // *ISO: the first token
  EXPECT_EQ(box->state(), 1);   // checked
  // Box looks: 0 half-checked, 1 checked, 2 clear.
  struct Row {
    int boxState;
    const char* written;  // null: no parameter
    size_t announced;
  } rows[] = {{2, "DATFMT(*MDY)", 1}, {1, "DATFMT(*ISO)", 2}, {1, "DATFMT(*ISO)", 2},
              {0, nullptr, 4},  // the deletion announces itself too
              {0, nullptr, 4}, {2, "DATFMT(*MDY)", 5}};
  for (const Row& r : rows) {
    choose(r.boxState);
    const std::string text = line("CSTART");
    if (r.written)
      EXPECT_NE(text.find(r.written), std::string::npos) << text;
    else
      EXPECT_EQ(text.find("DATFMT(*"), std::string::npos) << text;
    EXPECT_EQ(log.changes.size(), r.announced) << r.boxState;
  }
}

TEST_F(ThreeStateTest, AParameterOfAnotherTokenIsNotTheComponents) {
  open("dspf/HOLIDAY.dds", "HOLREC", "HDATE");  // DATFMT(*JOB)
  EXPECT_EQ(gui->choice(), 0);
  EXPECT_EQ(box->state(), 0);  // no parameter of its own: a half-checked box
  choose(1);
  EXPECT_NE(line("HDATE").find("*JOB"), std::string::npos) << line("HDATE");
  EXPECT_NE(line("HDATE").find("*ISO"), std::string::npos) << line("HDATE");
  choose(0);  // half-checked deletes exactly the component's parameter
  EXPECT_NE(line("HDATE").find("DATFMT(*JOB)"), std::string::npos) << line("HDATE");
}

// The state text is sized in its own font for the longest of its texts: a
// large font needs more room than a count of characters gives.
TEST_F(ThreeStateTest, TheStateTextHasRoomForItsLongestTextInItsFont) {
  loadCorpus("dspf/CONTRACT.dds", kDisplay);
  datfmt = std::make_unique<KeywordNode>(keyword(field("CTRSFL", "CSTART"), TK_DATFMT), &log);
  component = std::make_unique<kw3StatesComponent>(datfmt.get(), TK_STAR_ISO, TK_STAR_MDY);
  box = new kw3StateCheckBox("Date format", &canvas, 2, 2);
  auto* state = new kwStaticText("", &canvas, 4, 2);
  state->control()->setFont(IFont(IString("Sans"), 40));
  gui = new kw3StatesGui(component.get(), box, state, 10024, 10023, 10024);
  component->setGui(gui);
  const IFont& font = state->control()->font();
  for (const unsigned long id : {10023ul, 10024ul})
    EXPECT_GE(state->control()->minimumSize().width(), font.textWidth(kwResourceText(id)) + 8) << id;
}

}  // namespace
