// The OCX part over the stand-in control registry: type information, calls
// by name, the events a control fires, and the project's ".VCX" storage.
#include <gtest/gtest.h>

#include <filesystem>

#include "gui/controlkit/ocxpart.h"
#include "platform/classlib/gui/classlibgui.h"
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

}  // namespace
