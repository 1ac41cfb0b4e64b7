// The OCX part through the library's entries with a double of the run-time
// side: its record, the control it takes from the project's storage, its
// property, method and event attributes with their refusals, and the event
// sink's filter, limit and lifetime.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/testsupport/testsupport.h"
#include "platform/win/filedata.h"
#include "runtime/partrun/composite/ocxpart.h"
#include "runtime/partrun/partlibrary.h"
#include "runtime/partrun/tests/partattributes.h"
#include "runtime/partrun/tests/runtimedouble.h"

namespace partrun {
namespace {

namespace fs = std::filesystem;
using testing::number;
using testing::PartDouble;
using testing::setNumber;
using testing::setText;

// Id 30 at (10, 200) 120 x 30, major 4; OCXEVENT runs GAUGED.
const char* const kGaugeRecord = "GAUGE Win1 30 0 262144 10 200 120 30 1 OCXEVENT 0 GAUGED -1";
// Id 31 with no named values: no event connection, no actions.
const char* const kQuietRecord = "QUIET Win1 31 0 262144 10 240 120 30 0";
// Id 32 has no section in the storage.
const char* const kStrayRecord = "STRAY Win1 32 0 262144 10 280 120 30 0";

// A persistent part made through the library's entry.
struct Persistent {
  explicit Persistent(const char* type) { EXPECT_EQ(createPersistentControl(type, &part), 0) << type; }
  ~Persistent() { destroyPersistentControl(part); }
  PControl* operator->() const { return part; }
  PControl* part = nullptr;
};

TEST(OcxRecord, PlacementAndTheNamedValuesFollowTheHeaderInEveryVersion) {
  struct Case {
    const char* record;
    std::int32_t left, bottom, width, height;
    std::uint32_t major, values;
  };
  const Case cases[] = {{"G Win1 7 0 131072 -5 40 60 -20 0", -5, 40, 60, -20, 2, 0},
                        {"G Win1 7 0 196608 5 40 60 20 2 A 0 B -1 C 1 D 2", 5, 40, 60, 20, 3, 2},
                        {"G Win1 7 0 393216 5 40 60 20 -3", 5, 40, 60, 20, 6, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    Persistent part("KAPESOCX");
    EXPECT_STREQ(part->queryStringAttribute("PARTTYPE", 0), "KAPESOCX");
    part->restore(c.record);
    EXPECT_EQ(part->queryLongAttribute("LEFT", 0), c.left);
    EXPECT_EQ(part->queryLongAttribute("BOTTOM", 0), c.bottom);
    EXPECT_EQ(part->queryLongAttribute("WIDTH", 0), c.width);
    EXPECT_EQ(part->queryLongAttribute("HEIGHT", 0), c.height);
    EXPECT_EQ(part->queryULongAttribute("MAJORVERS", 0), c.major);
    EXPECT_EQ(part->namedValueCount(), c.values);
    EXPECT_STREQ(part->queryStringAttribute("PARENTNAME", 0), "Win1");
    EXPECT_EQ(part->queryULongAttribute("STYLES", 0), 0u);
  }
  Persistent part("KAPESOCX");
  part->restore(cases[1].record);
  for (const char* name : {"VISIBLE", "visible", "LEFT ", "ID2"})
    EXPECT_THROW(part->queryULongAttribute(name, 0), PControl::ExUnknownAttribute) << name;
  EXPECT_THROW(part->queryLongAttribute("VISIBLE", 0), PControl::ExUnknownAttribute);
  // A record cut short, or with fewer named values than it counts, is refused
  // and leaves the part as it was.
  for (const char* bad : {"G Win1 7 0 262144 5 40 60", "G Win1 7 0 262144 5 40 60 20 2 A 0 B -1", "G Win1 7 0 262144 5 40 60 20 1 A"}) {
    EXPECT_THROW(part->restore(bad), PControl::ExBadPersistentData) << bad;
    EXPECT_EQ(part->queryLongAttribute("LEFT", 0), 5);
  }
}

// The component names the project: its storage GAUGES.VCX lies in the
// current folder, as beside a generated application.
class OcxComponent : public testing::ComponentDouble {
public:
  IString componentName() override { return IString("GAUGES"); }
  std::int32_t processEvent(controlkit::DEvent& event) override {
    IString real;
    if (event.queryAttributeValue("REALNAME", controlkit::VUV_STRING, &real)) realNames.push_back(real.str());
    return ComponentDouble::processEvent(event);
  }
  std::vector<std::string> realNames;
};

class OcxPart : public ::testing::Test {
protected:
  struct Made {
    PControl* persistent = nullptr;
    PartDouble object;
  };
  controlkit::DControl* make(const char* type, const char* record, controlkit::DControl* parent,
                             std::int32_t expected = 0) {
    auto part = std::make_unique<Made>();
    EXPECT_EQ(createPersistentControl(type, &part->persistent), 0) << type;
    part->persistent->restore(record);
    part->object.pcontrol = part->persistent;
    CREATEDCONTROLOPTIONS options;
    options.fWindowPart = parent ? 0 : 1;
    controlkit::DControl* made = nullptr;
    EXPECT_EQ(createDynamicControl(type, &part->object, "Win1", parent, parent, &component, &made, &options),
              expected);
    part->object.dcontrol = made;
    if (made) component.parts[made->partName()] = made;
    parts.push_back(std::move(part));
    return made;
  }
  void SetUp() override {
    plat::replaceFile(dir.path() / "GAUGES.VCX",
                      "VCX 2\n[30] Plenvo.Gauge\nValue=40\nCaption=Fill\n[31] Plenvo.Gauge\nValue=5\n");
    fs::current_path(dir.path());
    // The project is named once per process: a later test of the same
    // process points it at its own folder.
    controlkit::OCXCenter& center = *controlkit::OCXCenter::getOCXCenter();
    if (center.projectFile() == "GAUGES.VCX") center.setProjectInfo(IString(), IString("GAUGES"), 0);
    frame = make("KAPESFrameWindow", testing::kFrameRecord, nullptr);
    gauge = make("KAPESOCX", kGaugeRecord, frame);
    ASSERT_TRUE(gauge);
  }
  void TearDown() override {
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
      destroyDynamicControl((*it)->object.dcontrol);
      destroyPersistentControl((*it)->persistent);
    }
    controlkit::OCXCenter::getOCXCenter()->closeProject();
    fs::current_path(home);
  }
  std::size_t fired() const {
    return static_cast<std::size_t>(
        std::count(component.events.begin(), component.events.end(), "EVENT GAUGE OCXEVENT"));
  }
  std::string text(const char* name) {
    IString value;
    VUV_ATTR_TYPE type = controlkit::VUV_STRING;
    EXPECT_EQ(gauge->queryAttributeValue(name, &type, &value), 0) << name;
    return value.str();
  }
  OCXDControl& live() { return *dynamic_cast<OCXDControl*>(gauge); }

  testsupport::TempDir dir{"ocxpart"};
  fs::path home = fs::current_path();
  OcxComponent component;
  std::vector<std::unique_ptr<Made>> parts;
  controlkit::DControl *frame = nullptr, *gauge = nullptr;
};

TEST_F(OcxPart, TheStorageNamesTheControlAndHoldsItsState) {
  EXPECT_EQ(text("CONTROL"), "Plenvo.Gauge");
  EXPECT_EQ(text("PARTTYPE"), "KAPESOCX");
  ASSERT_EQ(setText(*gauge, "PROPERTY", "Caption"), 0);
  EXPECT_EQ(text("PROPVALUE"), "Fill");
  EXPECT_EQ(number(*gauge, "WIDTH", controlkit::VUV_LONG), 120);
  EXPECT_EQ(number(*gauge, "BOTTOM", controlkit::VUV_LONG), 200);
  // The project is named once per process: a storage of another name is
  // never looked for, and a part the storage does not hold is not made.
  EXPECT_EQ(controlkit::OCXCenter::getOCXCenter()->projectFile(), "GAUGES.VCX");
  EXPECT_EQ(make("KAPESOCX", kStrayRecord, frame, 0), nullptr);
  EXPECT_EQ(controlkit::OCXCenter::getOCXCenter()->projectFile(), "GAUGES.VCX");
}

TEST_F(OcxPart, PropertiesMethodsAndIndexTextsWithTheirRefusals) {
  // Values travel as text with their blanks cut at both ends.
  ASSERT_EQ(setText(*gauge, "PROPERTY", "Value"), 0);
  EXPECT_EQ(text("PROPERTY"), "Value");
  ASSERT_EQ(setText(*gauge, "PROPVALUE", "  60  "), 0);
  EXPECT_EQ(text("PROPVALUE"), "60");
  ASSERT_EQ(setText(*gauge, "INVOKE", "Step, 30"), 0);
  EXPECT_EQ(text("PROPVALUE"), "90");
  // An index on a plain property makes its value unreadable; choosing the
  // property again sets the index back to none.
  ASSERT_EQ(setText(*gauge, "PROPINDEX", " 1\t"), 0);
  EXPECT_EQ(text("PROPVALUE"), "");
  ASSERT_EQ(setText(*gauge, "PROPERTY", "Value"), 0);
  EXPECT_EQ(text("PROPVALUE"), "90");
  struct Index {
    const char* text;
    std::int32_t code;
  };
  for (const Index& c : {Index{"1a", 28}, Index{"   ", 28}, Index{"", 28}, Index{"2 3", 0}}) {
    ASSERT_EQ(setText(*gauge, "PROPERTY", "Value"), 0);
    EXPECT_EQ(setText(*gauge, "PROPINDEX", c.text), c.code) << c.text;
    // A refused index leaves the property plain.
    if (c.code) {
      EXPECT_EQ(text("PROPVALUE"), "90") << c.text;
    }
  }
  // A property the control does not have: nothing to read or write.
  ASSERT_EQ(setText(*gauge, "PROPERTY", "Volume"), 0);
  EXPECT_EQ(text("PROPERTY"), "");
  EXPECT_EQ(setText(*gauge, "PROPVALUE", "3"), 0);
  EXPECT_EQ(text("PROPVALUE"), "");
  EXPECT_EQ(number(*gauge, "HASPAGES"), 1);

  struct Refusal {
    const char* name;
    std::int32_t value;
    VUV_ATTR_TYPE type;
    std::int32_t code;
  };
  const Refusal refusals[] = {{"VISIBLE", 2, controlkit::VUV_ULONG, 39}, {"WIDTH", -1, controlkit::VUV_LONG, 39},
                              {"HEIGHT", -4, controlkit::VUV_LONG, 39},  {"HASPAGES", 1, controlkit::VUV_ULONG, 38},
                              {"PROPVALUE", 1, controlkit::VUV_ULONG, 28}, {"COLOR", 1, controlkit::VUV_ULONG, 2}};
  for (const Refusal& r : refusals) EXPECT_EQ(setNumber(*gauge, r.name, r.value, r.type), r.code) << r.name;
  IString none;
  VUV_ATTR_TYPE type = controlkit::VUV_STRING;
  EXPECT_EQ(gauge->queryAttributeValue("INVOKE", &type, &none), 38);

  // Geometry: BOTTOM is the window's y plus its height.
  ASSERT_EQ(setNumber(*gauge, "TOP", 100, controlkit::VUV_LONG), 0);
  EXPECT_EQ(number(*gauge, "BOTTOM", controlkit::VUV_LONG), 130);
  ASSERT_EQ(setNumber(*gauge, "BOTTOM", 90, controlkit::VUV_LONG), 0);
  EXPECT_EQ(number(*gauge, "TOP", controlkit::VUV_LONG), 60);
  ASSERT_EQ(setNumber(*gauge, "VISIBLE", 0), 0);
  EXPECT_EQ(number(*gauge, "VISIBLE"), 0);
}

TEST_F(OcxPart, ControlEventsPassTheSinksFilterWithTheirRealName) {
  auto step = [&] { ASSERT_EQ(setText(*gauge, "INVOKE", "Step, 1"), 0); };
  step();
  EXPECT_EQ(fired(), 0u);  // nothing enabled: swallowed
  ASSERT_EQ(setText(*gauge, "ENABLEEVT", " Change  "), 0);
  step();
  ASSERT_EQ(fired(), 1u);
  EXPECT_EQ(component.realNames.back(), "Change");
  ASSERT_EQ(setText(*gauge, "DISABLEEVT", "Change"), 0);
  step();
  EXPECT_EQ(fired(), 1u);
  // "*ALL" lets every event through whatever the list says, until it is
  // disabled, which empties the list as well.
  ASSERT_EQ(setText(*gauge, "ENABLEEVT", "Change"), 0);
  ASSERT_EQ(setText(*gauge, "ENABLEEVT", "*ALL"), 0);
  ASSERT_EQ(setText(*gauge, "DISABLEEVT", "Change"), 0);
  step();
  EXPECT_EQ(fired(), 2u);
  ASSERT_EQ(setText(*gauge, "DISABLEEVT", "*ALL"), 0);
  step();
  EXPECT_EQ(fired(), 2u);
  // An unknown name changes nothing.
  EXPECT_EQ(setText(*gauge, "ENABLEEVT", "Changed"), 0);
  EXPECT_EQ(live().eventSink().enabledCount(), 0u);

  // The sink answers as a dispatch face: calls that are no method call,
  // or come through another interface, route nothing.
  OCXEventSink& sink = live().eventSink();
  ASSERT_EQ(sink.enableEvent(IString("*ALL")), OCXEventSink::Enabled::Done);
  EXPECT_EQ(sink.invoke(100, "{6A1E0C01-5B1D-4D2E-9F00-00000000E001}", kDispatchMethod, {}), kSinkInvalidArgument);
  EXPECT_EQ(sink.invoke(100, kNullInterface, 2, {}), kSinkMemberNotFound);
  EXPECT_EQ(fired(), 2u);
  EXPECT_EQ(sink.invoke(555, kNullInterface, kDispatchMethod, {}), kSinkOk);
  ASSERT_EQ(fired(), 3u);
  EXPECT_EQ(component.realNames.back(), "");  // no event of the control has that id
  OCXEventSink* out = &sink;
  EXPECT_EQ(sink.queryInterface("{B196B286-BAB4-101A-B69C-00AA00341D07}", &out), kSinkNoInterface);
  EXPECT_EQ(out, nullptr);
  unsigned count = 7;
  EXPECT_EQ(sink.getTypeInfoCount(&count), kSinkNotImplemented);
  EXPECT_EQ(count, 0u);
  void* info = &count;
  EXPECT_EQ(sink.getTypeInfo(&info), kSinkNotImplemented);
  EXPECT_EQ(info, nullptr);
  long firstId = 9;
  EXPECT_EQ(sink.getIDsOfNames(&firstId), kSinkNotImplemented);
  EXPECT_EQ(firstId, 0);
}

TEST_F(OcxPart, AControlLoadedAgainAfterAnUnloadKeepsReportingItsEvents) {
  ASSERT_EQ(setText(*gauge, "ENABLEEVT", "*ALL"), 0);
  controlkit::AOCXPart& window = live().ocxWindow();
  window.unloadControl();
  ASSERT_FALSE(window.hasControl());
  window.openObject();
  ASSERT_TRUE(window.hasControl());
  const std::size_t before = fired();
  ASSERT_EQ(setText(*gauge, "INVOKE", "Step, 1"), 0);
  EXPECT_EQ(fired(), before + 1);
}

TEST_F(OcxPart, TheHundredAndFirstSingleEventIsLeftOutSilently) {
  // Each enabling stores the event once more, up to 100.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(setText(*gauge, "ENABLEEVT", "Change"), 0) << i;
  EXPECT_EQ(setText(*gauge, "ENABLEEVT", "Change"), 0);
  EXPECT_EQ(setText(*gauge, "ENABLEEVTS", "Change"), 2);  // no such name
  EXPECT_EQ(live().eventSink().enableEvent(IString("Change")), OCXEventSink::Enabled::Full);
  EXPECT_EQ(live().eventSink().enabledCount(), 100u);
  // "*ALL" needs no room in the list.
  EXPECT_EQ(setText(*gauge, "ENABLEEVT", "*ALL"), 0);
  // Disabling the event removes all its copies, and there is room again.
  ASSERT_EQ(setText(*gauge, "DISABLEEVT", "Change"), 0);
  EXPECT_EQ(live().eventSink().enabledCount(), 0u);
  EXPECT_EQ(setText(*gauge, "ENABLEEVT", "Change"), 0);
}

TEST_F(OcxPart, TheSinkGoesWithItsLastReference) {
  ASSERT_EQ(OCXEventSink::liveCount(), 1u);
  // A part without named values connects nothing: its sink has one
  // reference, the part's.
  controlkit::DControl* quiet = make("KAPESOCX", kQuietRecord, frame);
  ASSERT_TRUE(quiet);
  EXPECT_EQ(OCXEventSink::liveCount(), 2u);
  OCXEventSink& connected = live().eventSink();
  EXPECT_EQ(connected.addRef(), 3u);  // the part's, the control's and this one
  EXPECT_EQ(connected.release(), 2u);
  destroyDynamicControl(quiet);
  parts.back()->object.dcontrol = nullptr;
  EXPECT_EQ(OCXEventSink::liveCount(), 1u);
  destroyDynamicControl(gauge);
  parts[1]->object.dcontrol = nullptr;
  EXPECT_EQ(OCXEventSink::liveCount(), 0u);
}

TEST_F(OcxPart, ThePartsOfAFrameWindowShareItsOcxFrame) {
  controlkit::DControl* quiet = make("KAPESOCX", kQuietRecord, frame);
  ASSERT_TRUE(quiet);
  auto& other = *dynamic_cast<OCXDControl*>(quiet);
  controlkit::OCXFrame* shared = live().ocxWindow().containerFrame();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(other.ocxWindow().containerFrame(), shared);
  EXPECT_EQ(shared->frameWindow(), frame->window());
  // One control is active in the frame at a time.
  ASSERT_EQ(setNumber(*gauge, "ACTIVATE", 1), 0);
  EXPECT_EQ(shared->activePart(), &live().ocxWindow());
  ASSERT_EQ(setNumber(*quiet, "ACTIVATE", 1), 0);
  EXPECT_EQ(shared->activePart(), &other.ocxWindow());
  ASSERT_EQ(setNumber(*quiet, "DEACTIVATE", 1), 0);
  EXPECT_EQ(shared->activePart(), nullptr);
}

}  // namespace
}  // namespace partrun
