// The properties page of OCX and Java bean parts: the member lists of each
// kind, refilled on each choice, the show command, and nothing written to
// the part.
#include <string>
#include <vector>

#include "gui/controlkit/components/ocxpart.h"
#include "gui/kapenb/pageids.h"
#include "gui/kapenb/tests/notebookfixture.h"
#include "gui/kapenb/typepages/memberpages.h"
#include "platform/testsupport/testsupport.h"

namespace {

using namespace pagetest;
using kapenb::MemberKind;

// A newline closes a line instead of separating two. The one at the end of "width\nheight\n"
// therefore adds no empty entry, while the doubled one in the middle keeps an empty name at its
// place between the others. An empty text gives no line at all, not one empty line.
TEST(BeanNames, OneNameALine) {
  struct Case {
    const char* names;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"width\nheight\n", {"width", "height"}},
      {"width\n\nheight", {"width", "", "height"}},
      {"alone", {"alone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names);
    EXPECT_EQ(kapenb::beanNameLines(c.names), c.lines);
  }
}

class MemberPages : public PageTest {
protected:
  // Both hooks are set through free functions and so outlast a test, and the callbacks the tests
  // install hold references to locals such as the list of shown ids and the OCX control. They are
  // taken out here so that no later test calls into a dead frame.
  void TearDown() override {
    kapenb::setBeanBridge({});
    kapenb::setOcxControlLookup(nullptr);
    PageTest::TearDown();
  }
  // Puts a semicolon after each row, so the order and the number of rows both show in one string.
  // A page without the list control also gives "", the same as an empty list.
  static std::string listed(kapenb::PageDialog* page) {
    auto* list = dynamic_cast<IBaseListControl*>(page->control(nbid::properties::kItemsList));
    std::string out;
    for (unsigned long i = 0; list && i < list->count(); ++i) out += std::string(list->itemText(i)) + ";";
    return out;
  }
};

TEST_F(MemberPages, BeanMembersOfEachKindComeFromTheBridgeByThePartsId) {
  PartPtr part = makePart("KAPESJavaBean");
  part->_set_ul_ID(env(), 4711);
  std::vector<unsigned long> shown;
  // The bridge answers for id 4711 alone; if the page asked with another number, "wrong bean"
  // would show up in the list. The second callback records which bean the page's button wants
  // shown.
  kapenb::setBeanBridge({[](unsigned long id, MemberKind kind) -> std::vector<std::string> {
                           if (id != 4711) return {"wrong bean"};
                           if (kind == MemberKind::Properties) return {"width", "height"};
                           if (kind == MemberKind::Methods) return {"repaint"};
                           return {};
                         },
                         [&](unsigned long id) { shown.push_back(id); }});
  // Read before the notebook opens, to be compared after OK: looking through the members must
  // leave the part's styles alone.
  const unsigned long styles = part->_get_ul_Styles(env());
  auto notebook = open(part.get());
  kapenb::PageDialog* page = turnTo(*notebook, nbid::properties::kPage);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(controlOf<IRadioButton>(page, nbid::properties::kProperties)->isSelected());
  EXPECT_EQ(listed(page), "width;height;");
  controlOf<IRadioButton>(page, nbid::properties::kMethods)->click();
  EXPECT_EQ(listed(page), "repaint;");
  controlOf<IRadioButton>(page, nbid::properties::kEvents)->click();
  EXPECT_EQ(listed(page), "") << "no events: the list is emptied";
  EXPECT_EQ(text(page, nbid::properties::kActivateButton), "Show the Bean");
  controlOf<IPushButton>(page, nbid::properties::kActivateButton)->click();
  EXPECT_EQ(shown, std::vector<unsigned long>{4711});
  EXPECT_TRUE(notebook->command(kapenb::kCommandOk));
  EXPECT_EQ(part->_get_ul_Styles(env()), styles);
}

TEST_F(MemberPages, OcxMembersComeFromTheLiveControlAndNoneWithoutOne) {
  PartPtr part = makePart("KAPESOCX");
  {
    auto notebook = open(part.get());
    kapenb::PageDialog* page = turnTo(*notebook, nbid::properties::kPage);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(listed(page), "") << "no live control";
    // The type column stands 80 dialog units in, beyond the default stops.
    EXPECT_GT(controlOf<IListBox>(page, nbid::properties::kItemsList)->tabStopPixels(), 80u);
    controlOf<IPushButton>(page, nbid::properties::kActivateButton)->click();  // does nothing
  }
  testsupport::TempDir dir("kapenbocx");
  controlkit::OCXCenter::getOCXCenter()->setProjectInfo(IString(dir.path().string()), IString("Pages"), 1);
  IFrameWindow frame(IString("ocx"), 1);
  controlkit::AOCXPart gauge(1005, &frame, &frame, "Plenvo.Gauge", IRectangle(0, 0, 120, 30));
  // The control is declared before the notebook below and so is destroyed after it; the lookup
  // never gives the open page a control that is gone. A part other than this one gets null.
  kapenb::setOcxControlLookup([&](PWindow* p) { return p == part.get() ? &gauge : nullptr; });
  auto notebook = open(part.get());
  kapenb::PageDialog* page = turnTo(*notebook, nbid::properties::kPage);
  ASSERT_NE(page, nullptr);
  // Name and type text, not the values of the control's own property page.
  EXPECT_EQ(listed(page), "Value\tNumeric;Caption\tString;BarColor\tNumeric;");
  controlOf<IRadioButton>(page, nbid::properties::kMethods)->click();
  // Each method's text ends with a semicolon of its own and listed() adds another, hence the
  // pairs.
  EXPECT_EQ(listed(page), "Long Step( [in] Long amount );;VOID Reset(  );;");
  controlOf<IRadioButton>(page, nbid::properties::kEvents)->click();
  EXPECT_EQ(listed(page), "Change;");
}

}  // namespace
