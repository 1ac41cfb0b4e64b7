// The notebook of a vendor part: its pages chosen by what the vendor
// library answers, its texts from that library, and the attribute page's
// rows, checks, stores and Undo; a part without attributes gets an empty
// page.
#include <QApplication>
#include <QFocusEvent>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "gui/kapenb/pageids.h"
#include "gui/kapenb/tests/notebookfixture.h"
#include "gui/kapenb/typepages/vendornotebook.h"
#include "platform/classlib/gui/windowimpl.h"

namespace {

using namespace pagetest;

// A part of a vendor library: only its class number is its own.
class VendorPart : public PWindow {
public:
  ClassEnum queryControlType(Environment*) override { return static_cast<ClassEnum>(0x7fff); }
};

// An attribute the test describes; values of "bad" are refused.
class Attribute : public kapenb::VendorPartAttribute {
public:
  Attribute(std::string description, std::string value, std::string choices = "", bool range = false)
      : description_(std::move(description)), value_(std::move(value)), choices_(std::move(choices)),
        range_(range) {}
  std::string description() const override { return description_; }
  bool isEnumerated() const override { return !choices_.empty(); }
  unsigned long type() const override { return range_ ? 1 : choices_.empty() ? 0 : 3; }
  bool hasRange() const override { return range_; }
  std::pair<long, long> range() const override { return {0, 100}; }
  std::string enumeration() const override { return choices_; }
  std::string asStringValue() const override { return value_; }
  long longValue() const override { return std::stol(value_); }
  unsigned long unsignedLongValue() const override { return std::stoul(value_); }
  void setFromString(const std::string& value) override {
    value_ = value;
    writes.push_back(value);
    // A write the part model failed: left pending in the environment.
    if (failWrites) ormel::ormelSetException(env(), ormel::USER_EXCEPTION, "nylException", nullptr);
  }
  unsigned long validate(const std::string& value) const override { return value == "bad" ? 1 : 0; }
  std::string errorString() const override { return description_ + " will not take that"; }
  std::vector<std::string> writes;
  bool failWrites = false;

private:
  std::string description_, value_, choices_;
  bool range_;
};

class Vendor : public kapenb::VendorPartInterface {
public:
  std::string notebookTitle() const override { return "Gauge Settings"; }
  std::string tabText() const override { return "Gauge"; }
  bool hasBkgdColorPage() const override { return background; }
  bool hasFrgdColorPage() const override { return foreground; }
  std::string persistentAttributeNames(unsigned long) const override { return names; }
  unsigned long partHelpId() const override { return helpId; }
  std::string libraryName() const override { return library; }
  std::string helpTitle() const override { return "Gauge Help"; }
  kapenb::VendorPartAttribute* persistentAttribute(const std::string& name) override {
    auto found = attributes.find(name);
    return found == attributes.end() ? nullptr : &found->second;
  }
  bool background = false, foreground = false;
  std::string names = "GAUGE";
  unsigned long helpId = 0;
  std::string library;
  std::map<std::string, Attribute> attributes;
};

class VendorNotebook : public PageTest {
protected:
  void SetUp() override {
    PageTest::SetUp();
    kapenb::setVendorPartLookup([this](PWindow* p) { return p == &part_ ? &vendor_ : nullptr; });
    kapenb::setVendorErrorSink([this](const std::string& text) { errors_.push_back(text); });
  }
  void TearDown() override {
    kapenb::setVendorPartLookup(nullptr);
    kapenb::setVendorErrorSink(nullptr);
    PageTest::TearDown();
  }
  static std::string tabs(kapenb::CommonNotebook& notebook) {
    std::string out;
    for (std::size_t i = 0; i < notebook.pageCount(); ++i) out += (i ? " " : "") + std::string(notebook.tabText(i));
    return out;
  }
  VendorPart part_;
  Vendor vendor_;
  std::vector<std::string> errors_;
};

TEST_F(VendorNotebook, PagesFollowWhatTheVendorLibraryAnswers) {
  struct Case {
    bool background, foreground;
    const char* names;
    const char* tabs;
  };
  const Case cases[] = {
      {false, false, "GAUGE", "General Notes"},  // a single word: no attributes
      {false, true, "GAUGE", "General Colour Notes"},
      {true, false, "GAUGE LEVEL", "General Colour Gauge Notes"},
      {false, false, "GAUGE LEVEL", "General Gauge Notes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names);
    vendor_.background = c.background;
    vendor_.foreground = c.foreground;
    vendor_.names = c.names;
    auto notebook = open(&part_);
    EXPECT_EQ(tabs(*notebook), c.tabs);
    EXPECT_EQ(notebook->frameIds().frameId, 20003u);
    EXPECT_EQ(std::string(notebook->frame().text()), "Gauge Settings") << "the title is the library's";
  }
}

// The user leaves a control: the focus goes elsewhere.
void leave(IWindow* control) {
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(control->impl().widget, &out);
}

bool inErrorColours(IWindow* control) { return control->backgroundColor() == IColor(IColor::blue); }

TEST_F(VendorNotebook, AValueIsStoredWhenItsControlIsLeftAndARefusedOneIsToldOnceTheFocusMovedOn) {
  vendor_.names = "GAUGE LABEL STYLE LEVEL";
  vendor_.attributes.emplace("LABEL", Attribute("Label", "Fuel"));
  vendor_.attributes.emplace("STYLE", Attribute("Style", "B", "A B C"));
  vendor_.attributes.emplace("LEVEL", Attribute("Level", "40", "", true));
  auto notebook = open(&part_);
  kapenb::PageDialog* page = turnTo(*notebook, kapenb::kVendorAttributesDialog);
  ASSERT_NE(page, nullptr);
  auto* label = controlOf<IEntryField>(page, 20300);
  auto* style = controlOf<ITextSpinButton>(page, 20301);
  auto* level = controlOf<ISpinButton>(page, 20302);
  ASSERT_TRUE(label && style && level);
  EXPECT_EQ(std::string(controlOf<IStaticText>(page, 20200)->text()), "Label");
  EXPECT_EQ(label->limit(), 2048u);
  EXPECT_EQ(std::string(label->text()), "Fuel");
  ASSERT_EQ(style->count(), 3u);
  EXPECT_EQ(std::string(style->textAt(0)), "A");
  EXPECT_EQ(std::string(style->text()), "B") << "spun to the value";
  EXPECT_EQ(level->value(), 40);
  auto& labelWrites = vendor_.attributes.at("LABEL").writes;
  EXPECT_FALSE(markedChanged()) << "building the page stores nothing";

  // Left unchanged: nothing stored. Typed: stored once the field is left,
  // and the part marked changed.
  leave(label);
  EXPECT_TRUE(labelWrites.empty());
  EXPECT_FALSE(markedChanged());
  label->setText("Oil");
  EXPECT_TRUE(labelWrites.empty()) << "not while the user types";
  leave(label);
  EXPECT_EQ(vendor_.attributes.at("LABEL").asStringValue(), "Oil");
  EXPECT_TRUE(markedChanged());
  // A spin button stores each change.
  style->spinToPosition(2);
  EXPECT_EQ(vendor_.attributes.at("STYLE").asStringValue(), "C");
  level->spinTo(75);
  EXPECT_EQ(vendor_.attributes.at("LEVEL").asStringValue(), "75");
  EXPECT_TRUE(markedChanged());

  // Refused: in the error colours at once and the page holds the user; the
  // error text is told once the focus moved on, the last valid value back.
  label->setText("bad");
  leave(label);
  EXPECT_TRUE(inErrorColours(label));
  EXPECT_TRUE(errors_.empty()) << "told by the posted check";
  EXPECT_FALSE(page->apply());
  QApplication::processEvents();
  EXPECT_EQ(errors_, std::vector<std::string>{"Label will not take that"});
  EXPECT_EQ(std::string(label->text()), "Oil");
  EXPECT_FALSE(inErrorColours(label));
  EXPECT_EQ(labelWrites, std::vector<std::string>{"Oil"}) << "the refused value never reached the part";
  EXPECT_TRUE(page->apply());
  // Put right before the check: no message, the colours go.
  label->setText("bad");
  leave(label);
  label->setText("Gas");
  QApplication::processEvents();
  EXPECT_EQ(errors_.size(), 1u);
  EXPECT_FALSE(inErrorColours(label));

  // A value the focus never left (Enter on OK) is stored all the same.
  ASSERT_TRUE(notebook->command(kapenb::kCommandOk));
  EXPECT_EQ(vendor_.attributes.at("LABEL").asStringValue(), "Gas");

  // Undo: the first values back, without marking the part changed.
  EXPECT_TRUE(markedChanged());
  notebook->command(kapenb::kCommandUndoAll);
  EXPECT_EQ(vendor_.attributes.at("LABEL").asStringValue(), "Fuel");
  EXPECT_EQ(vendor_.attributes.at("STYLE").asStringValue(), "B");
  EXPECT_EQ(vendor_.attributes.at("LEVEL").asStringValue(), "40");
  EXPECT_EQ(std::string(style->text()), "B");
  EXPECT_FALSE(markedChanged());
}

// A failure the part model leaves after a store or an undo row is told
// (the store-failed message) and ends that step: undo goes no further.
TEST_F(VendorNotebook, APartModelFailureIsToldAndEndsTheUndo) {
  vendor_.names = "GAUGE FIRST SECOND";
  vendor_.attributes.emplace("FIRST", Attribute("First", "a"));
  vendor_.attributes.emplace("SECOND", Attribute("Second", "b"));
  auto notebook = open(&part_);
  kapenb::PageDialog* page = turnTo(*notebook, kapenb::kVendorAttributesDialog);
  ASSERT_NE(page, nullptr);
  Attribute& first = vendor_.attributes.at("FIRST");
  first.failWrites = true;
  type(page, 20300, "x");
  leave(page->control(20300));
  EXPECT_EQ(messages_, std::vector<unsigned long>{kapenb::kMessageStoreFailed});
  messages_.clear();
  page->undo();
  EXPECT_EQ(messages_, std::vector<unsigned long>{kapenb::kMessageStoreFailed});
  EXPECT_TRUE(vendor_.attributes.at("SECOND").writes.empty()) << "the undo ended at the failing row";
  first.failWrites = false;
  messages_.clear();
  page->undo();
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(vendor_.attributes.at("SECOND").writes, std::vector<std::string>{"b"});
}

// The labels are as wide as the widest description in their font and the
// rows as high as the font's characters and 6; the page starts with the
// focus on its rows' canvas.
TEST_F(VendorNotebook, LabelsAndRowsTakeTheLabelFontsMeasures) {
  vendor_.names = "GAUGE SHORT WIDE";
  vendor_.attributes.emplace("SHORT", Attribute("ii", "a"));
  vendor_.attributes.emplace("WIDE", Attribute("WWWWWWWWWW MMMMMMMMMM", "b"));
  auto notebook = open(&part_);
  notebook->frame().show();
  kapenb::PageDialog* page = turnTo(*notebook, kapenb::kVendorAttributesDialog);
  ASSERT_NE(page, nullptr);
  auto* wide = controlOf<IStaticText>(page, 20201);
  ASSERT_NE(wide, nullptr);
  const IFont font = wide->font();
  EXPECT_EQ(static_cast<unsigned long>(wide->size().width()), font.textWidth(wide->text()));
  EXPECT_EQ(page->control(20200)->size().width(), wide->size().width());
  EXPECT_EQ(static_cast<unsigned long>(wide->size().height()), font.maxCharHeight() + 6);
  EXPECT_EQ(page->control(20301)->size().height(), wide->size().height());
  page->setInitialFocus();
  QApplication::processEvents();
  IWindow* rows = page->control(20102);
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(QApplication::focusWidget(), rows->impl().widget.data());
}

TEST_F(VendorNotebook, APartWithoutAttributesGetsAnEmptyPage) {
  // The list names attributes the part does not answer, or none at all.
  for (const char* names : {"GAUGE NOSUCH OTHER", ""}) {
    SCOPED_TRACE(names);
    vendor_.names = names;
    auto notebook = open(&part_);
    const kapenb::PageEntry entry{kapenb::kVendorAttributesDialog, 0, kapenb::PageKind::Other};
    auto page = kapenb::makeVendorAttributePage(*notebook, entry);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->control(20300), nullptr) << "no rows";
    EXPECT_TRUE(page->apply());
    page->undo();
  }
  // Without the vendor library's interface the part still gets its notebook.
  kapenb::setVendorPartLookup(nullptr);
  auto notebook = open(&part_);
  EXPECT_EQ(tabs(*notebook), "General Notes");
}

TEST_F(VendorNotebook, EveryRowOfALongListCanBeScrolledToAndARefusedOneIsBroughtIntoSight) {
  vendor_.names = "GAUGE";
  for (int i = 0; i < 25; ++i) {
    const std::string name = "A" + std::to_string(i);
    vendor_.names += " " + name;
    vendor_.attributes.emplace(name, Attribute("Attribute " + std::to_string(i), "v"));
  }
  auto notebook = open(&part_);
  notebook->frame().show();
  kapenb::PageDialog* page = turnTo(*notebook, nbid::vendorAttributes::kPage);
  ASSERT_NE(page, nullptr);
  auto* view = controlOf<IViewPort>(page, 20101);
  IWindow* last = page->control(20324);
  ASSERT_TRUE(view && last);
  const long bottomOfLast = last->position().y() + last->size().height();
  EXPECT_GE(view->viewWindowSize().height(), bottomOfLast) << "the view holds every row";
  EXPECT_GT(bottomOfLast, view->size().height()) << "more rows than the page shows";
  type(page, 20324, "bad");
  leave(page->control(20324));
  EXPECT_FALSE(notebook->command(kapenb::kCommandOk));
  QApplication::processEvents();
  const IRectangle shown = view->viewRectangle();
  EXPECT_LE(shown.minY(), last->position().y());
  EXPECT_GE(shown.minY() + shown.height(), bottomOfLast) << "the refused row is in sight";
}

// The Help button of a vendor part's notebook shows the part's panel from
// the vendor library's help library, wherever the focus is; a part without
// help gets no help window.
TEST_F(VendorNotebook, HelpShowsThePartsPanelFromTheVendorHelpLibrary) {
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "vendorhelp";
  std::filesystem::create_directories(folder);
  {
    std::ofstream out(folder / "GAUGELIB.idm");
    out << ".panel 300 Gauge\n<p>The gauge part.</p>\n";
  }
  vendor_.library = (folder / "GAUGELIB").string();
  {
    auto notebook = open(&part_);
    EXPECT_EQ(IHTMLHelpWindow::helpWindow(&notebook->frame()), nullptr) << "no help panel, no help window";
  }
  vendor_.helpId = 300;
  {
    auto notebook = open(&part_);
    auto* help = dynamic_cast<IPushButton*>(notebook->frame().windowWithId(kapenb::kCommandHelp));
    ASSERT_NE(help, nullptr);
    help->click();
    IHTMLHelpWindow* window = IHTMLHelpWindow::helpWindow(&notebook->frame());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->shownPanel(), 300u);
    EXPECT_EQ(std::string(window->title()), "Gauge Help");
    window->hide();
  }
  std::filesystem::remove_all(folder);
}

// The attribute page is as wide as the widest page built before it, and
// its rows' values take the room.
TEST_F(VendorNotebook, AttributePageTakesTheWidthOfTheWidestPageBuilt) {
  vendor_.names = "GAUGE LABEL";
  vendor_.attributes.emplace("LABEL", Attribute("Label", "Fuel"));
  auto notebook = open(&part_);
  const kapenb::PageEntry entry{kapenb::kVendorAttributesDialog, 0, kapenb::PageKind::Other};
  kapenb::CommonNotebook::setLargestPageWidth(0);
  auto narrow = kapenb::makeVendorAttributePage(*notebook, entry);
  const long own = narrow->window()->minimumSize().width();
  const long valueWidth = narrow->control(20300)->size().width();
  kapenb::CommonNotebook::setLargestPageWidth(own + 200);
  auto wide = kapenb::makeVendorAttributePage(*notebook, entry);
  EXPECT_EQ(wide->window()->minimumSize().width(), own + 200);
  EXPECT_EQ(wide->control(20300)->size().width(), valueWidth + 200);

  // Turning to a page that is built tells the widest page so far.
  kapenb::PageDialog* page = turnTo(*notebook, kapenb::kVendorAttributesDialog);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(kapenb::CommonNotebook::largestPageWidth(), notebook->page(0)->window()->minimumSize().width());
}

}  // namespace
