// The OCX part over the stand-in control registry: type information, calls
// by name, the events a control fires, the project's ".VCX" storage, and
// the container: the frame, the document and the control's site.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "gui/controlkit/ocxpart.h"
#include "platform/classlib/gui/classlibgui.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/imenu.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/filedata.h"

using namespace controlkit;
namespace fs = std::filesystem;

namespace {

TEST(OcxRegistry, ControlsAnswerByNameAndFireTheirEvents) {
  const auto ids = ocx::Registry::instance().progIds();
  EXPECT_EQ(ids, (std::vector<std::string>{"Plenvo.Gauge", "Plenvo.Lamp"}));
  const ocx::TypeLibrary* gauge = ocx::Registry::instance().typeLibrary("Plenvo.Gauge");
  ASSERT_NE(gauge, nullptr);
  auto byClass = ocx::Registry::instance().create(gauge->classId);
  ASSERT_NE(byClass, nullptr);
  EXPECT_EQ(ocx::Registry::instance().create("Plenvo.Missing"), nullptr);

  std::vector<std::string> seen;
  byClass->setEventSink([&](long dispid, const std::vector<std::string>& args) {
    seen.push_back(std::to_string(dispid) + ":" + args.at(0));
  });
  EXPECT_EQ(byClass->invoke(10, {"70"}), "70");
  EXPECT_EQ(byClass->invoke(10, {"70"}), "100");  // kept within 0 to 100
  EXPECT_EQ(byClass->invoke(10, {"5"}), "100");   // no change, no event
  EXPECT_EQ(seen, (std::vector<std::string>{"100:70", "100:100"}));
  EXPECT_THROW(byClass->invoke(10, {"many"}), ocx::InvokeError);
  EXPECT_THROW(byClass->invoke(99, {}), ocx::InvokeError);
}

TEST(OcxPart, TypeInformationAndCallsByName) {
  testsupport::TempDir dir("ocx");
  OCXCenter& center = *OCXCenter::getOCXCenter();
  center.setProjectInfo(IString(dir.path().string()), IString("Types"), 1);
  IFrameWindow frame(IString("ocx"), 1);
  {
    AOCXPart gauge(1005, &frame, &frame, "Plenvo.Gauge", IRectangle(0, 0, 120, 30));
    EXPECT_EQ(gauge.propertyNames(), (std::vector<std::string>{"Value", "Caption", "BarColor"}));
    EXPECT_EQ(gauge.methodNames(), (std::vector<std::string>{"Step", "Reset"}));
    EXPECT_EQ(gauge.eventNames(), (std::vector<std::string>{"Change"}));
    EXPECT_EQ(gauge.methodDescription("Step"), "Step(long amount) : long");
    EXPECT_EQ(gauge.methodDescription("Reset"), "Reset() : void");
    EXPECT_FALSE(gauge.eventsClassId().empty());
    EXPECT_EQ(gauge.invokeMethod("Step", {"30"}), "30");
    gauge.setProperty("Caption", "Fuel");
    EXPECT_TRUE(gauge.hasPropertyPages());
    EXPECT_EQ(gauge.propertyPage()[0], (std::pair<std::string, std::string>{"Value", "30"}));
    EXPECT_EQ(gauge.propertyPage()[1].second, "Fuel");
    EXPECT_THROW(gauge.setProperty("Value", "lots"), AOCXException);
    EXPECT_THROW(gauge.property("Missing"), AOCXException);
    EXPECT_THROW(gauge.invokeMethod("Missing", {}), AOCXException);
    AOCXPart lamp(1006, &frame, &frame, "Plenvo.Lamp", IRectangle(0, 40, 120, 70));
    EXPECT_TRUE(lamp.eventsClassId().empty());  // nothing to connect to
    EXPECT_EQ(lamp.invokeMethod("Toggle", {}), "1");
  }
  EXPECT_THROW(AOCXPart(1007, &frame, &frame, "Plenvo.Missing", IRectangle()), AOCXException);
  center.closeProject();
}

TEST(OcxPart, ProjectStorageKeepsEachPartsState) {
  testsupport::TempDir dir("ocx");
  OCXCenter& center = *OCXCenter::getOCXCenter();
  IFrameWindow frame(IString("ocx"), 1);
  center.setProjectInfo(IString(dir.path().string()), IString("Shop"), 1);
  EXPECT_EQ(center.isNewProject(), 1);
  {
    AOCXPart gauge(1005, &frame, &frame, "Plenvo.Gauge", IRectangle(0, 0, 120, 30));
    AOCXPart other(1006, &frame, &frame, "Plenvo.Gauge", IRectangle(0, 40, 120, 70));
    gauge.setProperty("Value", "40");
    gauge.setProperty("Caption", "two\nlines \\ and a slash");
    other.setProperty("Value", "90");
    center.save();
    EXPECT_EQ(center.parts().size(), 2u);
    center.deleteStorage(1006);  // that part alone loses its state
    center.save();
  }
  center.closeProject();
  ASSERT_TRUE(fs::is_regular_file(dir.path() / "Shop.VCX"));
  const auto stored = OCXCenter::parseStorage(plat::readFileBytes(dir.path() / "Shop.VCX"));
  EXPECT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored.count(1005), 1u);

  // Found again without regard to case, and read back.
  center.setProjectInfo(IString(dir.path().string()), IString("SHOP"), 1);
  EXPECT_EQ(center.isNewProject(), 0);
  {
    AOCXPart gauge(1005, &frame, &frame, "Plenvo.Gauge", IRectangle(0, 0, 120, 30));
    EXPECT_EQ(gauge.property("Value"), "40");
    EXPECT_EQ(gauge.property("Caption"), "two\nlines \\ and a slash");
    AOCXPart other(1006, &frame, &frame, "Plenvo.Gauge", IRectangle(0, 40, 120, 70));
    EXPECT_EQ(other.property("Value"), "0");
  }
  center.closeProject();

  // Outside the designer a missing file is no new project; a save under a
  // new name with nothing open only renames.
  center.setProjectInfo(IString(dir.path().string()), IString("Absent"), 0);
  EXPECT_EQ(center.isNewProject(), 0);
  center.saveAs(IString(dir.path().string()), IString("Renamed"));
  EXPECT_EQ(center.projectFile(), "Renamed.VCX");
  EXPECT_FALSE(fs::exists(dir.path() / "Renamed.VCX"));
}

TEST(OcxPart, BrokenStorageFilesAreRefused) {
  const char* broken[] = {"", "VCX 2\n", "VCX 1\nValue=1\n", "VCX 1\n[one]\nValue=1\n"};
  for (const char* text : broken) EXPECT_THROW(OCXCenter::parseStorage(text), AOCXException) << text;
  const std::map<unsigned long, std::string> parts{{7, "Value=1\n"}, {12, "On=0\nLabel=x\n"}};
  EXPECT_EQ(OCXCenter::parseStorage(OCXCenter::formatStorage(parts)), parts);
}

TEST(OcxSite, HimetricAndPixelsRoundToTheNearest) {
  const struct {
    long value, ppi, converted;
  } toPixels[] = {{2540, 96, 96}, {1000, 96, 38}, {-1000, 96, -38}, {13, 96, 0}, {14, 96, 1}},
    toHimetric[] = {{96, 96, 2540}, {1, 96, 26}, {-1, 96, -26}, {10, 120, 212}};
  for (const auto& c : toPixels) EXPECT_EQ(himetricToPixels(c.value, c.ppi), c.converted) << c.value;
  for (const auto& c : toHimetric) EXPECT_EQ(pixelsToHimetric(c.value, c.ppi), c.converted) << c.value;
}

// A frame window with a client for the parts, in a generated application
// whose project storage lies in the current folder.
class OcxSiteTest : public ::testing::Test {
protected:
  testsupport::TempDir dir{"ocxsite"};
  fs::path home = fs::current_path();
  OCXCenter& center = *OCXCenter::getOCXCenter();
  std::unique_ptr<IFrameWindow> frame;
  std::unique_ptr<IWindow> client;
  void SetUp() override {
    plat::replaceFile(dir.path() / "Sites.VCX", "VCX 1\n");
    fs::current_path(dir.path());
    center.setProjectInfo(IString(dir.path().string()), IString("Sites"), 0);
    frame = std::make_unique<IFrameWindow>(IString("ocx"), 1);
    frame->sizeTo(ISize(400, 300));
    client = std::make_unique<IWindow>(5, frame.get());
    frame->setClient(client.get());
  }
  void TearDown() override {
    client.reset();
    frame.reset();
    center.closeProject();
    fs::current_path(home);
  }
  std::unique_ptr<AOCXPart> gauge(unsigned long id, const IRectangle& rect) {
    return std::make_unique<AOCXPart>(id, client.get(), frame.get(), "Plenvo.Gauge", rect);
  }
};

TEST_F(OcxSiteTest, ANewPartIsStoredAtOnceAndLoadsFromThereNextTime) {
  {
    std::unique_ptr<AOCXPart> part = gauge(1010, IRectangle(10, 10, 130, 40));
    ASSERT_NE(part->document(), nullptr);
    OCXSite& site = *part->document()->site();
    EXPECT_EQ(site.isLoaded(), 0);
    EXPECT_TRUE(center.hasPartState(1010));
    // The extent travels in HIMETRIC and comes back as the control's size.
    EXPECT_EQ(site.getObjRect(), IRectangle(0, 0, 120, 30));
    part->setProperty("Value", "55");
  }
  std::unique_ptr<AOCXPart> again = gauge(1010, IRectangle(10, 10, 130, 40));
  EXPECT_EQ(again->document()->site()->isLoaded(), 1);
  EXPECT_EQ(again->property("Value"), "55");
}

TEST_F(OcxSiteTest, OnePartOfAFrameIsActiveInPlaceAtATime) {
  std::unique_ptr<AOCXPart> first = gauge(1011, IRectangle(0, 0, 120, 40));
  std::unique_ptr<AOCXPart> second = gauge(1012, IRectangle(0, 50, 120, 90));
  OCXFrame* container = first->containerFrame();
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->frameWindow(), frame.get());
  EXPECT_EQ(container->client(), client.get());
  OCXSite& site = *first->document()->site();

  // Where the control may show itself: the part less 5 pixels, within the
  // frame's client area.
  const OCXSite::WindowContext context = site.getWindowContext();
  EXPECT_EQ(context.position, IRectangle(5, 5, 115, 35));
  EXPECT_EQ(context.clip, IRectangle(IPoint(), client->size()));
  EXPECT_EQ(context.frameWindow, frame.get());
  EXPECT_EQ(site.getWindow(), first.get());

  first->activateControl();
  EXPECT_TRUE(site.isUIActive());
  EXPECT_EQ(container->isInPlaceActive(), 1);
  EXPECT_EQ(container->activePart(), first.get());
  EXPECT_EQ(first->controlWindow()->rect(), IRectangle(0, 0, 120, 40));

  // Each part keeps a frame of its own unless the parts are given one.
  EXPECT_NE(second->containerFrame(), container);
  OCXFrame shared(frame.get());
  std::unique_ptr<AOCXPart> a = std::make_unique<AOCXPart>(1013, client.get(), frame.get(), "Plenvo.Gauge",
                                                           IRectangle(0, 100, 120, 140), &shared);
  std::unique_ptr<AOCXPart> b = std::make_unique<AOCXPart>(1014, client.get(), frame.get(), "Plenvo.Lamp",
                                                           IRectangle(0, 150, 120, 190), &shared);
  a->activateControl();
  b->activateControl();
  EXPECT_EQ(shared.activePart(), b.get());
  EXPECT_FALSE(a->document()->site()->isInPlaceActive());
  EXPECT_TRUE(b->document()->site()->isUIActive());
  b->deactivateControl();
  EXPECT_EQ(shared.activePart(), nullptr);
  EXPECT_EQ(shared.isInPlaceActive(), 0);
  b.reset();
  a.reset();

  // Border widths move the client inside the frame's client area.
  const IRectangle area = container->getBorder();
  const BorderWidths widths{10, 20, 5, 5};
  container->setBorderSpace(&widths);
  EXPECT_EQ(client->rect(), IRectangle(10, 20, area.maxX() - 5, area.maxY() - 5));

  // References are counted only: the window context above handed out one,
  // and giving it back deletes nothing.
  EXPECT_EQ(container->release(), 0);
  EXPECT_EQ(container->frameWindow(), frame.get());
  EXPECT_EQ(container->getWindow(), frame.get());
}

// Acts in the Insert Object dialog once it is up: `act` gets the dialog.
void whenTheDialogShows(const std::function<void(IFrameWindow&)>& act) {
  QTimer::singleShot(0, [act] {
    IFrameWindow* dialog = OCXInsertObjectDialog::showing();
    if (!dialog) return (void)(ADD_FAILURE() << "no Insert Object dialog");
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->text().str(), "Insert Object");
    act(*dialog);
  });
}

TEST_F(OcxSiteTest, ANewPartWithoutAControlAsksForOneAndCancellingStoresNothing) {
  // The dialog lists the registered controls; the second one is chosen.
  whenTheDialogShows([](IFrameWindow& dialog) {
    auto* list = dynamic_cast<IListBox*>(dialog.client()->windowWithId(OCXInsertObjectDialog::listId));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), ocx::Registry::instance().progIds().size());
    list->select(1);
    dynamic_cast<IPushButton*>(dialog.client()->windowWithId(OCXInsertObjectDialog::okId))->click();
  });
  std::unique_ptr<AOCXPart> part =
      std::make_unique<AOCXPart>(1016, client.get(), frame.get(), "", IRectangle(0, 0, 120, 40));
  EXPECT_EQ(part->typeInfo().progId, ocx::Registry::instance().progIds()[1]);
  EXPECT_EQ(part->document()->site()->isLoaded(), 0);
  EXPECT_TRUE(center.hasPartState(1016));

  // Cancelled: no part, nothing stored for it.
  whenTheDialogShows([](IFrameWindow& dialog) {
    dynamic_cast<IPushButton*>(dialog.client()->windowWithId(OCXInsertObjectDialog::cancelId))->click();
  });
  EXPECT_THROW(AOCXPart(1017, client.get(), frame.get(), "", IRectangle(0, 50, 120, 90)), AOCXException);
  EXPECT_FALSE(center.hasPartState(1017));
  // A stored part must name its control; a chooser set by the program
  // takes the dialog's place.
  EXPECT_THROW(AOCXPart(1016, client.get(), frame.get(), "", IRectangle()), AOCXException);
  setInsertObjectChooser([](IWindow*) { return std::string("Plenvo.Lamp"); });
  EXPECT_EQ(AOCXPart(1018, client.get(), frame.get(), "", IRectangle(0, 0, 50, 50)).typeInfo().progId, "Plenvo.Lamp");
  setInsertObjectChooser(nullptr);
}

TEST_F(OcxSiteTest, TheActiveControlsMenuJoinsTheFramesMenuAndItsItemsCallTheControl) {
  IMenuBar bar(frame.get());
  bar.addSubmenu(100, "~File").addText(101, "E~xit", 100);
  OCXFrame shared(frame.get());
  shared.setFrameMenu(&bar);
  std::unique_ptr<AOCXPart> gaugePart = std::make_unique<AOCXPart>(1020, client.get(), frame.get(), "Plenvo.Gauge",
                                                                   IRectangle(0, 0, 120, 40), &shared);
  std::unique_ptr<AOCXPart> lampPart = std::make_unique<AOCXPart>(1021, client.get(), frame.get(), "Plenvo.Lamp",
                                                                  IRectangle(0, 50, 120, 90), &shared);
  const unsigned long control = OCXFrame::controlMenuId;
  EXPECT_FALSE(bar.containsItem(control));

  // The gauge active: its menu holds its one method without arguments.
  gaugePart->setProperty("Value", "40");
  gaugePart->activateControl();
  ASSERT_TRUE(bar.containsItem(control));
  EXPECT_EQ(bar.itemText(control).str(), "&Gauge");  // the text as the menu shows it
  ASSERT_EQ(bar.numberOfItems(control), 1u);
  EXPECT_EQ(bar.itemText(control + 1).str(), "Reset");
  EXPECT_TRUE(bar.containsItem(101));  // the frame's own items stay
  bar.selectItem(control + 1);
  QApplication::processEvents();
  EXPECT_EQ(gaugePart->property("Value"), "0");

  // Another part active: its menu takes the place of the gauge's.
  const std::string lit = lampPart->property("On");
  lampPart->activateControl();
  EXPECT_EQ(bar.itemText(control).str(), "&Lamp");
  EXPECT_EQ(bar.itemText(control + 1).str(), "Toggle");
  bar.selectItem(control + 1);
  QApplication::processEvents();
  EXPECT_NE(lampPart->property("On"), lit);
  // No part active: the frame's menu alone.
  lampPart->deactivateControl();
  EXPECT_FALSE(bar.containsItem(control));
  EXPECT_EQ(bar.numberOfItems(), 1u);
  lampPart.reset();
  gaugePart.reset();
  shared.setFrameMenu(nullptr);
}

TEST(OcxPalette, TheHalftonePaletteIsRealisedOnlyWhenThereIsOne) {
  EXPECT_EQ(halftonePalette().size(), 256u);
  EXPECT_EQ(wSelectPalette(nullptr, nullptr, false), 0);
  const OCXPalette none;
  EXPECT_EQ(wSelectPalette(nullptr, &none, false), 0);
  EXPECT_EQ(wSelectPalette(nullptr, &halftonePalette(), true), 1);
  // A frame without a window has nothing to realise it in.
  OCXFrame windowless(nullptr);
  EXPECT_EQ(windowless.queryNewPalette(), 1);
}

TEST_F(OcxSiteTest, TheDesignerSeesNoWindowsOfFrameOrSite) {
  center.closeProject();
  center.setProjectInfo(IString(dir.path().string()), IString("Design"), 1);
  std::unique_ptr<AOCXPart> part = gauge(1015, IRectangle(0, 0, 120, 40));
  OCXSite& site = *part->document()->site();
  EXPECT_EQ(site.getWindow(), nullptr);
  EXPECT_EQ(part->containerFrame()->getWindow(), nullptr);
  EXPECT_EQ(site.getWindowContext().frameWindow, nullptr);
}

}  // namespace
