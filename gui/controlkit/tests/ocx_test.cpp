// The OCX part over the stand-in control registry: type information, calls
// by name, the events a control fires, the project's ".VCX" storage, and
// the container: the frame, the document and the control's site.
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QApplication>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "gui/controlkit/components/ocxpart.h"
#include "platform/classlib/gui/classlibgui.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/classlib/gui/ihandler.h"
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

// The control's extent and its window follow a resized part.
TEST(OcxPart, TheControlFollowsTheSizeOfThePart) {
  testsupport::TempDir dir("ocx");
  OCXCenter& center = *OCXCenter::getOCXCenter();
  center.setProjectInfo(IString(dir.path().string()), IString("Sizes"), 1);
  IFrameWindow frame(IString("ocx"), 1);
  {
    AOCXPart gauge(1005, &frame, &frame, "Plenvo.Gauge", IRectangle(0, 0, 120, 30));
    ASSERT_NE(gauge.document(), nullptr);
    ASSERT_NE(gauge.document()->site(), nullptr);
    frame.show();
    IApplication::current().dispatchEventsFor(20);
    gauge.sizeTo(ISize(200, 50));
    IApplication::current().dispatchEventsFor(20);
    const IRectangle shown = gauge.document()->site()->GetObjRect();
    EXPECT_NEAR(shown.width(), 200, 1);
    EXPECT_NEAR(shown.height(), 50, 1);
  }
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

// In the designer the storage reaches its file by Save and Save As alone:
// a part deleted after the save, the project then closed unsaved, keeps
// the state the saved design's part was stored with.
TEST(OcxPart, TheDesignersStorageIsWrittenOnlyWhenTheProjectIsSaved) {
  testsupport::TempDir dir("ocxunsaved");
  OCXCenter& center = *OCXCenter::getOCXCenter();
  IFrameWindow frame(IString("ocx"), 1);
  center.setProjectInfo(IString(dir.path().string()), IString("Shop"), 1);
  {
    AOCXPart gauge(1005, &frame, &frame, "Plenvo.Gauge", IRectangle(0, 0, 120, 30));
    gauge.setProperty("Value", "40");
    center.save();
    const std::string saved = plat::readFileBytes(dir.path() / "Shop.VCX");
    gauge.setProperty("Value", "41");
    center.deleteStorage(1005);
    center.closeProject();
    EXPECT_EQ(plat::readFileBytes(dir.path() / "Shop.VCX"), saved);
  }
  // A new project closed unsaved leaves no file.
  center.setProjectInfo(IString(dir.path().string()), IString("Fresh"), 1);
  {
    AOCXPart gauge(1006, &frame, &frame, "Plenvo.Gauge", IRectangle(0, 0, 120, 30));
    center.closeProject();
  }
  EXPECT_FALSE(fs::exists(dir.path() / "Fresh.VCX"));
}

// A generated application leaves its project's storage as it read it
// unless a part's state changed.
TEST(OcxPart, AnApplicationWritesItsStorageBackOnlyWhenAStateChanged) {
  testsupport::TempDir dir("ocx");
  IFrameWindow frame(IString("ocx"), 1);
  OCXCenter& center = *OCXCenter::getOCXCenter();
  center.setProjectInfo(IString(dir.path().string()), IString("Kept"), 1);
  {
    AOCXPart gauge(1005, &frame, &frame, "Plenvo.Gauge", IRectangle(0, 0, 120, 30));
    gauge.setProperty("Value", "40");
    center.save();
  }
  center.closeProject();
  const fs::path file = dir.path() / "Kept.VCX";
  const std::string written = plat::readFileBytes(file);
  const fs::path before = fs::current_path();
  fs::current_path(dir.path());
  // The file is replaced by a new one when written: its inode tells.
  auto inode = [&] {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
  };
  for (const char* value : {"", "55"}) {
    SCOPED_TRACE(value);
    const std::string was = plat::readFileBytes(file);
    const auto node = inode();
    center.setProjectInfo(IString(""), IString("Kept"), 0);
    {
      AOCXPart gauge(1005, &frame, &frame, "", IRectangle(0, 0, 120, 30));
      if (*value) gauge.setProperty("Value", value);
      gauge.saveObject();
    }
    center.closeProject();
    if (*value) {
      EXPECT_NE(plat::readFileBytes(file), was);
    } else {
      EXPECT_EQ(plat::readFileBytes(file), written);
      EXPECT_EQ(inode(), node) << "rewritten";
    }
  }
  fs::current_path(before);
}

TEST(OcxPart, BrokenStorageFilesAreRefused) {
  const char* broken[] = {"",
                          "VCX 3\n",
                          "VCX 1\nValue=1\n",
                          "VCX 1\n[one]\nValue=1\n",
                          "VCX 1\n[7] Plenvo.Gauge\nValue=1\n",  // the first version keeps no class
                          "VCX 2\n[7]Plenvo.Gauge\n",
                          "VCX 2\n[7] Plenvo Gauge\n",
                          "VCX 2\n[-7]\n",
                          "VCX 2\n[99999999999]\n"};
  for (const char* text : broken) EXPECT_THROW(OCXCenter::parseStorage(text), AOCXException) << text;
  using Stored = OCXCenter::StoredPart;
  const std::map<unsigned long, Stored> parts{{7, Stored{"Plenvo.Gauge", "Value=1\n"}},
                                              {12, Stored{"", "On=0\nLabel=x\n"}}};
  EXPECT_EQ(OCXCenter::parseStorage(OCXCenter::formatStorage(parts)), parts);
  // A file of the first version reads with no class for its parts.
  const auto old = OCXCenter::parseStorage("VCX 1\n[7]\nValue=1\n");
  ASSERT_EQ(old.count(7), 1u);
  EXPECT_EQ(old.at(7), (Stored{"", "Value=1\n"}));
}

// The run time gives no ProgID: the storage tells which control each part
// holds, and a part stored by a file of the first version names none.
TEST(OcxPart, AStoredPartReopensWithItsControlClassAlone) {
  testsupport::TempDir dir("ocxclass");
  IFrameWindow frame(IString("classes"), 1);
  OCXCenter& center = *OCXCenter::getOCXCenter();
  center.setProjectInfo(IString(dir.path().string()), IString("Kinds"), 1);
  {
    AOCXPart gauge(1040, &frame, &frame, "Plenvo.Gauge", IRectangle(0, 0, 120, 30));
    gauge.setProperty("Value", "64");
    AOCXPart lamp(1041, &frame, &frame, "Plenvo.Lamp", IRectangle(0, 40, 40, 70));
    center.save();
  }
  center.closeProject();
  const auto stored = OCXCenter::parseStorage(plat::readFileBytes(dir.path() / "Kinds.VCX"));
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored.at(1040).progId, "Plenvo.Gauge");
  EXPECT_EQ(stored.at(1041).progId, "Plenvo.Lamp");

  center.setProjectInfo(IString(dir.path().string()), IString("Kinds"), 1);
  {
    AOCXPart gauge(1040, &frame, &frame, "", IRectangle(0, 0, 120, 30));
    EXPECT_EQ(gauge.typeInfo().progId, "Plenvo.Gauge");
    EXPECT_EQ(gauge.property("Value"), "64");
    AOCXPart lamp(1041, &frame, &frame, "", IRectangle(0, 40, 40, 70));
    EXPECT_EQ(lamp.typeInfo().progId, "Plenvo.Lamp");
  }
  center.closeProject();

  plat::replaceFile(dir.path() / "Old.VCX", "VCX 1\n[1042]\nValue=5\n");
  center.setProjectInfo(IString(dir.path().string()), IString("Old"), 1);
  try {
    AOCXPart unnamed(1042, &frame, &frame, "", IRectangle(0, 0, 120, 30));
    ADD_FAILURE() << "a part without a class was made";
  } catch (const AOCXException& e) {
    EXPECT_NE(std::string(e.what()).find("names no control"), std::string::npos) << e.what();
  }
  // The old file is read, not rewritten, by a part that failed.
  EXPECT_EQ(plat::readFileBytes(dir.path() / "Old.VCX"), "VCX 1\n[1042]\nValue=5\n");
  center.closeProject();
}

// Widths go by the device's horizontal resolution, heights by its vertical
// one: a device of 96 pixels per inch across and 120 down keeps them apart.
TEST(OcxSite, HimetricAndPixelsRoundToTheNearestWidthsAcrossHeightsDown) {
  QImage device(1, 1, QImage::Format_RGB32);
  device.setDotsPerMeterX(3780);  // 96 per inch
  device.setDotsPerMeterY(4724);  // 120 per inch
  ASSERT_EQ(device.logicalDpiX(), 96);
  ASSERT_EQ(device.logicalDpiY(), 120);
  const struct {
    long value, across, down;
  } toPixels[] = {{2540, 96, 120}, {1000, 38, 47}, {-1000, -38, -47}, {13, 0, 1}, {14, 1, 1}},
    toHimetric[] = {{96, 2540, 2032}, {1, 26, 21}, {-1, -26, -21}, {10, 265, 212}};
  for (const auto& c : toPixels) {
    EXPECT_EQ(XformWidthInHimetricToPixels(&device, c.value), c.across) << c.value;
    EXPECT_EQ(XformHeightInHimetricToPixels(&device, c.value), c.down) << c.value;
  }
  for (const auto& c : toHimetric) {
    EXPECT_EQ(XformWidthInPixelsToHimetric(&device, c.value), c.across) << c.value;
    EXPECT_EQ(XformHeightInPixelsToHimetric(&device, c.value), c.down) << c.value;
  }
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
    EXPECT_EQ(site.GetObjRect(), IRectangle(0, 0, 120, 30));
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
  // A stored part comes back with the control it was stored with, asking
  // nothing; a chooser set by the program takes the dialog's place.
  part.reset();
  EXPECT_EQ(AOCXPart(1016, client.get(), frame.get(), "", IRectangle()).typeInfo().progId,
            ocx::Registry::instance().progIds()[1]);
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
  // The frame's own menu and border back: the control's menu leaves it.
  shared.AddFrameLevelUI();
  EXPECT_FALSE(bar.containsItem(control));
  EXPECT_TRUE(bar.containsItem(101));
  // No part active: the frame's menu alone.
  lampPart->deactivateControl();
  EXPECT_FALSE(bar.containsItem(control));
  EXPECT_EQ(bar.numberOfItems(), 1u);
  lampPart.reset();
  gaugePart.reset();
  shared.setFrameMenu(nullptr);
}

TEST_F(OcxSiteTest, TheVerbMenuJoinsTheSecondPopUpAndGoesWithItsDocument) {
  IMenuBar bar(frame.get());
  bar.addSubmenu(100, "~File").addText(101, "E~xit", 100);
  bar.addSubmenu(200, "~Edit").addText(201, "~Insert object", 200).addText(202, "~Copy", 200);
  OCXFrame shared(frame.get());
  shared.setFrameMenu(&bar);
  EXPECT_EQ(shared.framePopUp(1), 200u);
  EXPECT_EQ(shared.framePopUp(2), 0u);
  const unsigned long verbs = OCXFrame::verbMenuId, edit = OCXFrame::firstVerbCommand;
  {
    AOCXPart gauge(1030, client.get(), frame.get(), "Plenvo.Gauge", IRectangle(0, 0, 120, 40), &shared);
    OCXDocument& doc = *gauge.document();
    doc.DisableInsertObject();
    EXPECT_FALSE(bar.isItemEnabled(201));
    EXPECT_TRUE(bar.isItemEnabled(202));
    EXPECT_EQ(doc.lAddVerbs(), 0);
    ASSERT_TRUE(bar.containsItem(verbs));
    EXPECT_EQ(bar.itemText(verbs).str(), "Gauge &Object");
    EXPECT_EQ(bar.itemIdAt(2, 200), verbs);  // at the end of the pop-up
    const std::vector<std::string> names = doc.verbs();
    ASSERT_EQ(bar.numberOfItems(verbs), names.size());
    EXPECT_EQ(bar.itemText(edit).str(), "&Edit");
    EXPECT_EQ(names.size() > 1, gauge.hasPropertyPages() == 1);
    // Added once only.
    doc.lAddVerbs();
    EXPECT_EQ(bar.numberOfItems(200), 3u);
    // The primary verb activates the control in place.
    bar.selectItem(edit);
    QApplication::processEvents();
    EXPECT_EQ(shared.activePart(), &gauge);
    gauge.deactivateControl();
    // An item the pop-up gains later stays when the document goes.
    bar.addText(203, "~Paste", 200);
  }
  EXPECT_FALSE(bar.containsItem(verbs));
  EXPECT_TRUE(bar.containsItem(203));
  EXPECT_EQ(shared.verbDocument(), nullptr);
  // A verb command without a document is none of the frame's.
  EXPECT_FALSE(shared.controlMenuCommand(edit));
  // Without a second pop-up nothing is added, and a going document takes
  // nothing away.
  IMenuBar plain(frame.get());
  plain.addSubmenu(300, "~File").addText(301, "E~xit", 300);
  shared.setFrameMenu(&plain);
  {
    AOCXPart lamp(1031, client.get(), frame.get(), "Plenvo.Lamp", IRectangle(0, 50, 120, 90), &shared);
    lamp.document()->lAddVerbs();
    EXPECT_FALSE(lamp.document()->verbsAdded());
    lamp.document()->DisableInsertObject();
  }
  EXPECT_EQ(plain.numberOfItems(300), 1u);
  EXPECT_TRUE(plain.isItemEnabled(301));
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
  EXPECT_EQ(windowless.QueryNewPalette(), 1);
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

TEST_F(OcxSiteTest, TheTypeInformationListsTheControlAndTextCallsGoThroughIt) {
  std::unique_ptr<AOCXPart> part = gauge(1030, IRectangle(0, 0, 120, 40));
  EXPECT_EQ(part->numOfMethods(), 2u);
  EXPECT_EQ(part->numOfProperties(), 3u);
  EXPECT_EQ(part->numOfEvents(), 1u);
  EXPECT_EQ(part->getEventsClassId(), part->typeInfo().eventsId);
  EXPECT_EQ(part->getMethodList()[0]->description().str(), "Long Step( [in] Long amount );");
  EXPECT_EQ(part->getEventList()[0]->name().str(), "Change");

  // Text calls: name, then arguments, each between commas, blanks left out.
  struct Call {
    const char* text;
    const char* result;  // the part's method result afterwards
    const char* value;   // the gauge's value afterwards
  };
  const Call calls[] = {
      {"Step, 30", "30", "30"},
      {"  Step ,5 ", "35", "35"},
      {"Step", "35", "35"},       // Step takes one argument: nothing happens
      {"Step, 1, 2", "35", "35"},
      {"step, 1", "35", "35"},    // the case of the name counts
      {"Nothing, 1", "35", "35"},
      {"Reset,", "35", "35"},     // one empty argument: no match for Reset
      {"Reset", "", "0"},
  };
  for (const Call& c : calls) {
    part->invokeMethod(IString(c.text));
    EXPECT_EQ(part->methodResult().str(), c.result) << c.text;
    EXPECT_EQ(part->property("Value"), c.value) << c.text;
  }

  // Properties written and read through their descriptions.
  OCXPropertyInfo* caption = part->getOCXPropertyInfo(" Caption ");
  ASSERT_NE(caption, nullptr);
  caption->setValue("Fuel", "NULL");
  EXPECT_EQ(part->property("Caption"), "Fuel");
  EXPECT_EQ(caption->getValue("NULL").str(), "Fuel");
  OCXPropertyInfo* value = part->getOCXPropertyInfo("Value");
  value->setValue("150", "NULL");  // the control keeps it within 0 to 100
  EXPECT_EQ(value->getValue("NULL").str(), "100");
  EXPECT_EQ(part->getOCXPropertyInfo("BarColor")->typeText().str(), "Numeric");
  EXPECT_EQ(part->getOCXMethodInfo("Nothing"), nullptr);

  // A control without events: none, and the zero identifier.
  std::unique_ptr<AOCXPart> lamp =
      std::make_unique<AOCXPart>(1031, client.get(), frame.get(), "Plenvo.Lamp", IRectangle(0, 50, 120, 90));
  EXPECT_EQ(lamp->numOfEvents(), 0u);
  EXPECT_EQ(lamp->getEventList(), nullptr);
  EXPECT_EQ(lamp->getEventsClassId(), OCXInfo::zeroClassId);
  EXPECT_EQ(lamp->getMethodList()[0]->description().str(), "Boolean Toggle(  );");
}

TEST_F(OcxSiteTest, AnUnloadedControlComesBackFromItsLastSave) {
  std::unique_ptr<AOCXPart> part = gauge(1032, IRectangle(0, 0, 120, 40));
  part->activateControl();
  OCXFrame& container = *part->containerFrame();
  part->setProperty("Value", "40");
  // Terminating saves the control, then unloads it.
  part->terminate();
  EXPECT_FALSE(part->hasControl());
  EXPECT_EQ(part->document(), nullptr);
  EXPECT_EQ(part->controlWindow(), nullptr);
  EXPECT_EQ(container.activePart(), nullptr);
  EXPECT_EQ(center.partState(1032).find("Value=40\n"), 0u);
  // Without a document: empty lists, no pages, no calls.
  EXPECT_EQ(part->numOfProperties() + part->numOfMethods() + part->numOfEvents(), 0u);
  EXPECT_EQ(part->getPropertyList(), nullptr);
  EXPECT_EQ(part->getOCXMethodInfo("Step"), nullptr);
  EXPECT_EQ(part->hasPropertyPages(), 0);
  EXPECT_EQ(part->showPropertyPages(), 0);
  EXPECT_THROW(part->getEventsClassId(), AOCXException);
  EXPECT_THROW(part->property("Value"), AOCXException);
  EXPECT_EQ(part->invokeMethod(IString("Step, 5")).str(), "");
  part->activateControl();  // nothing to activate
  EXPECT_EQ(container.activePart(), nullptr);

  part->openObject();
  ASSERT_TRUE(part->hasControl());
  EXPECT_EQ(part->document()->site()->isLoaded(), 1);
  EXPECT_EQ(part->property("Value"), "40");
  EXPECT_EQ(part->hasPropertyPages(), 1);
  EXPECT_EQ(part->numOfMethods(), 2u);

  // Unloading alone does not save: the next load has the saved value.
  part->setProperty("Value", "70");
  part->unloadControl();
  part->openObject();
  EXPECT_EQ(part->property("Value"), "40");

  // A new document for the part keeps the control.
  part->createDoc(0);
  EXPECT_EQ(part->numOfMethods(), 0u);  // no type information before the control comes in
  part->openObject();
  EXPECT_EQ(part->numOfMethods(), 2u);

  // Deleting the storage terminates the part, and the destructor saves nothing.
  part->deleteStorage();
  EXPECT_FALSE(center.hasPartState(1032));
  part.reset();
  EXPECT_FALSE(center.hasPartState(1032));
}

TEST_F(OcxSiteTest, SelectingActivatesInPlaceAndHidingEndsIt) {
  frame->show();  // the client takes the frame's size, and the control's window can show
  std::unique_ptr<AOCXPart> part = gauge(1033, IRectangle(0, 0, 120, 40));
  part->show();
  OCXSite& site = *part->document()->site();
  OCXFrame& container = *part->containerFrame();
  IEvent click(part.get(), IMessageId::button1Down);
  part->selectObject(click);
  EXPECT_TRUE(site.isInPlaceActive());
  EXPECT_FALSE(site.isUIActive());
  EXPECT_EQ(container.activePart(), nullptr);  // selected, not the frame's active part
  EXPECT_EQ(part->controlWindow()->rect(), IRectangle(5, 5, 115, 35));
  EXPECT_TRUE(part->controlWindow()->isVisible());

  part->activateControl();
  EXPECT_EQ(container.activePart(), part.get());
  part->hideObject(click);
  EXPECT_FALSE(site.isInPlaceActive());
  EXPECT_EQ(container.activePart(), nullptr);
  EXPECT_FALSE(part->controlWindow()->isVisible());
  // A click leaves it hidden; a double click of button 1 shows it again and
  // makes it the frame's active part.
  IEvent press(part.get(), IMessageId::button1Down);
  part->dispatch(press);
  EXPECT_FALSE(part->controlWindow()->isVisible());
  IEvent twice(part.get(), IMessageId::button1DoubleClick);
  part->dispatch(twice);
  EXPECT_TRUE(part->controlWindow()->isVisible());
  EXPECT_TRUE(site.isUIActive());
  EXPECT_EQ(container.activePart(), part.get());

  // In the designer the part leaves its clicks to the designer's handlers.
  part.reset();
  center.closeProject();
  center.setProjectInfo(IString(dir.path().string()), IString("Design"), 1);
  std::unique_ptr<AOCXPart> designed = gauge(1037, IRectangle(0, 0, 120, 40));
  designed->show();
  IEvent hide(designed.get(), IMessageId::button1Down);
  designed->hideObject(hide);
  IEvent designClick(designed.get(), IMessageId::button1DoubleClick);
  designed->dispatch(designClick);
  EXPECT_EQ(designed->controlWindow(), nullptr);  // the designer draws the control's picture
  EXPECT_FALSE(designed->document()->site()->isInPlaceActive());
}

TEST_F(OcxSiteTest, TheContainerDrawsTheControlWhereItHasNoWindowAndHatchesItWhileOpen) {
  const auto drawn = [](const OCXSite& site, bool& painted) {
    QImage image(120, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    IGraphicContext gc(p);
    painted = site.PaintObj(gc);
    p.end();
    return image;
  };
  // Black pixels along a diagonal of the control's place.
  const auto hatched = [](const QImage& image) {
    int black = 0;
    for (int x = 6; x < 34; ++x) black += image.pixelColor(x, 20).lightness() < 40 ? 1 : 0;
    return black;
  };
  bool painted = false;
  // A generated application: the control active in place paints its own
  // window; inactive, its container draws it.
  std::unique_ptr<AOCXPart> part = gauge(1040, IRectangle(0, 0, 120, 40));
  part->setProperty("Caption", "");
  OCXSite& site = *part->document()->site();
  part->activateControl();
  drawn(site, painted);
  EXPECT_FALSE(painted);
  part->deactivateControl();
  QImage plain = drawn(site, painted);
  EXPECT_TRUE(painted);
  EXPECT_EQ(plain.pixelColor(2, 2), QColor(250, 250, 250));  // the gauge's own background
  EXPECT_EQ(hatched(plain), 0);
  // Open in a window of its own: the place is hatched.
  site.onShowWindow(true);
  EXPECT_GE(hatched(drawn(site, painted)), 2);
  site.onShowWindow(false);
  EXPECT_EQ(hatched(drawn(site, painted)), 0);
  part.reset();

  // The designer: no control window, the part's own paint shows the picture,
  // in place or not.
  center.closeProject();
  center.setProjectInfo(IString(dir.path().string()), IString("Design"), 1);
  std::unique_ptr<AOCXPart> designed = gauge(1041, IRectangle(0, 0, 120, 40));
  frame->show();
  designed->show();
  designed->document()->site()->onInPlaceActivate();
  drawn(*designed->document()->site(), painted);
  EXPECT_TRUE(painted);
  const QImage face = designed->impl().widget->grab().toImage();
  EXPECT_EQ(face.pixelColor(2, 2), QColor(250, 250, 250));
}

// A key press as the frame window gets it.
IEvent keyPress(IWindow* window, unsigned long key, unsigned long modifiers) {
  return IEvent(window, IMessageId::keyDown, key, 1 | modifiers);
}

TEST_F(OcxSiteTest, TheActiveControlTakesItsAcceleratorsAndFollowsContextHelp) {
  OCXFrame shared(frame.get());
  std::unique_ptr<AOCXPart> gaugePart = std::make_unique<AOCXPart>(1034, client.get(), frame.get(), "Plenvo.Gauge",
                                                                   IRectangle(0, 0, 120, 40), &shared);
  std::unique_ptr<AOCXPart> lampPart = std::make_unique<AOCXPart>(1035, client.get(), frame.get(), "Plenvo.Lamp",
                                                                  IRectangle(0, 50, 120, 90), &shared);
  const unsigned long ctrl = IKeyboardEvent::ctrlBit, shift = IKeyboardEvent::shiftBit;
  struct Key {
    AOCXPart* active;  // null: none
    unsigned long key, modifiers;
    bool taken;
    const char* value;  // the gauge's value afterwards
  };
  const Key keys[] = {
      {nullptr, IKeyboardEvent::up, ctrl, false, "0"},  // no control active
      {gaugePart.get(), IKeyboardEvent::up, ctrl, true, "10"},
      {gaugePart.get(), IKeyboardEvent::up, ctrl, true, "20"},
      {gaugePart.get(), IKeyboardEvent::down, ctrl, true, "10"},
      {gaugePart.get(), IKeyboardEvent::up, 0, false, "10"},
      {gaugePart.get(), IKeyboardEvent::up, ctrl | shift, false, "10"},
      {lampPart.get(), IKeyboardEvent::up, ctrl, false, "10"},  // the lamp has no accelerators
  };
  for (const Key& k : keys) {
    if (k.active) k.active->activateControl();
    IEvent event = keyPress(frame.get(), k.key, k.modifiers);
    EXPECT_EQ(shared.HandleAccelerators(IKeyboardEvent(event)), k.taken) << k.key << " " << k.modifiers;
    EXPECT_EQ(gaugePart->property("Value"), k.value);
  }
  EXPECT_FALSE(shared.translateAccelerator(IKeyboardEvent(keyPress(frame.get(), IKeyboardEvent::up, ctrl))));

  // The frame window's keys: accelerators go to the active control.
  gaugePart->activateControl();
  IEvent up = keyPress(frame.get(), IKeyboardEvent::up, ctrl);
  EXPECT_TRUE(frame->dispatch(up));
  EXPECT_EQ(gaugePart->property("Value"), "20");

  // Shift+F1 starts context help, which reaches the active control; Escape
  // ends it.
  IEvent help = keyPress(frame.get(), IKeyboardEvent::F1, shift);
  EXPECT_TRUE(frame->dispatch(help));
  EXPECT_TRUE(shared.contextHelp());
  EXPECT_TRUE(gaugePart->control().inContextHelp());
  EXPECT_FALSE(lampPart->control().inContextHelp());
  IEvent escape = keyPress(frame.get(), IKeyboardEvent::esc, 0);
  EXPECT_TRUE(frame->dispatch(escape));
  EXPECT_FALSE(gaugePart->control().inContextHelp());
  IEvent again = keyPress(frame.get(), IKeyboardEvent::esc, 0);
  EXPECT_FALSE(frame->dispatch(again));  // outside context help Escape is not the frame's

  // The site sets the frame's mode only; a frame without window keeps none.
  gaugePart->document()->site()->contextSensitiveHelp(true);
  EXPECT_TRUE(shared.contextHelp());
  EXPECT_FALSE(gaugePart->control().inContextHelp());
  OCXFrame windowless(nullptr);
  windowless.contextSensitiveHelp(true);
  EXPECT_FALSE(windowless.contextHelp());
}

TEST_F(OcxSiteTest, EachPartsOwnFrameOfOneFrameWindowHearsItsKeys) {
  // Parts without a shared container frame each make one for the window.
  std::unique_ptr<AOCXPart> older = gauge(1036, IRectangle(0, 0, 120, 40));
  std::unique_ptr<AOCXPart> newer = gauge(1037, IRectangle(0, 50, 120, 90));
  ASSERT_NE(older->containerFrame(), newer->containerFrame());
  const unsigned long ctrl = IKeyboardEvent::ctrlBit, shift = IKeyboardEvent::shiftBit;
  // The older part is active: its accelerators and context help reach it
  // past the newer part's frame.
  older->activateControl();
  IEvent up = keyPress(frame.get(), IKeyboardEvent::up, ctrl);
  EXPECT_TRUE(frame->dispatch(up));
  EXPECT_EQ(older->property("Value"), "10");
  EXPECT_EQ(newer->property("Value"), "0");
  IEvent help = keyPress(frame.get(), IKeyboardEvent::F1, shift);
  EXPECT_TRUE(frame->dispatch(help));
  EXPECT_TRUE(older->containerFrame()->contextHelp());
  EXPECT_TRUE(newer->containerFrame()->contextHelp());
  EXPECT_TRUE(older->control().inContextHelp());
  IEvent escape = keyPress(frame.get(), IKeyboardEvent::esc, 0);
  EXPECT_TRUE(frame->dispatch(escape));
  EXPECT_FALSE(older->control().inContextHelp());
  EXPECT_FALSE(newer->containerFrame()->contextHelp());
  // With the newer part gone the older one's frame still hears the window.
  newer.reset();
  IEvent helpAgain = keyPress(frame.get(), IKeyboardEvent::F1, shift);
  EXPECT_TRUE(frame->dispatch(helpAgain));
  EXPECT_TRUE(older->control().inContextHelp());
  older.reset();
  IEvent afterAll = keyPress(frame.get(), IKeyboardEvent::F1, shift);
  EXPECT_FALSE(frame->dispatch(afterAll));  // no frame left to hear it
}

// Acts in the property frame once it is up: `act` gets the dialog's client.
void whenThePropertiesShow(const std::function<void(IWindow&)>& act) {
  QTimer::singleShot(0, [act] {
    IFrameWindow* dialog = OCXPropertyFrame::showing();
    if (!dialog) return (void)(ADD_FAILURE() << "no property frame");
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->text().str(), "Gauge Properties");
    act(*dialog->client());
  });
}

IEntryField& field(IWindow& client, unsigned long row) {
  return dynamic_cast<IEntryField&>(*client.windowWithId(OCXPropertyFrame::firstFieldId + row));
}
void press(IWindow& client, unsigned long button) {
  dynamic_cast<IPushButton&>(*client.windowWithId(button)).click();
}

TEST_F(OcxSiteTest, ThePropertyPageWritesChangedValuesAndKeepsARefusedOneUp) {
  std::unique_ptr<AOCXPart> part = gauge(1036, IRectangle(0, 0, 120, 40));
  part->setProperty("Value", "25");
  // Apply with a refused value names it and stays up; OK with good values
  // writes them and closes.
  whenThePropertiesShow([](IWindow& client) {
    EXPECT_EQ(field(client, 0).text().str(), "25");
    EXPECT_EQ(field(client, 1).text().str(), "Gauge");
    field(client, 0).setText("60");
    field(client, 1).setText("Oil");
    field(client, 2).setText("red");
    press(client, OCXPropertyFrame::applyId);
    const std::string message = client.windowWithId(OCXPropertyFrame::messageId)->text().str();
    EXPECT_NE(message.find("BarColor"), std::string::npos) << message;
    EXPECT_NE(OCXPropertyFrame::showing(), nullptr);
    field(client, 2).setText("255");
    press(client, OCXPropertyFrame::okId);
  });
  EXPECT_EQ(part->showPropertyPages(), 1);
  EXPECT_EQ(OCXPropertyFrame::showing(), nullptr);
  EXPECT_EQ(part->property("Value"), "60");
  EXPECT_EQ(part->property("Caption"), "Oil");
  EXPECT_EQ(part->property("BarColor"), "255");

  // Cancel leaves the control as it was.
  whenThePropertiesShow([](IWindow& client) {
    field(client, 0).setText("5");
    press(client, OCXPropertyFrame::cancelId);
  });
  EXPECT_EQ(part->showPropertyPages(), 0);
  EXPECT_EQ(part->property("Value"), "60");
}

}  // namespace
