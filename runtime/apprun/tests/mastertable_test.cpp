// The master table: masters waiting for parts by their names are linked as
// the parts are made; a part that goes is forgotten as a slave (and not
// linked again) or, while its component closes, only as a master.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/gui/iwindow.h"
#include "runtime/apprun/mastertable.h"

namespace apprun {
namespace {

// A part that records the links made to it and taken from it.
class LinkedPart : public controlkit::DControl {
public:
  explicit LinkedPart(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  IWindow* window() override { return &window_; }
  controlkit::PartObject* partObject() override { return nullptr; }
  void attachPart(DControl*) override {}
  std::int32_t queryAttributeValue(const char*, controlkit::VUV_ATTR_TYPE*, void*) override { return 2; }
  std::int32_t setAttributeValue(const char*, controlkit::VUV_ATTR_TYPE*, void*) override { return 2; }
  controlkit::VUV_ATTR_TYPE queryLinkAttributeType(const char*) override { return controlkit::VUV_NONE; }
  std::int32_t queryLinkAttributeValue(const char*, controlkit::VUV_ATTR_TYPE*, void*) override { return 0; }
  void addLinkTarget(DControl* target) override { log_.push_back(name_ + " links " + target->partName()); }
  std::int32_t linksEnabled() override { return 1; }
  void linkReceived(controlkit::DEvent*) override {}
  void setLinksEnabled(std::int32_t) override {}
  std::int32_t notifyLink(DControl*, std::uintptr_t) override { return 0; }
  std::int32_t notifyLinks(std::uintptr_t) override { return 0; }
  std::uint32_t linkCount() override { return 0; }
  void removeAllLinks() override {}
  void removeLinkWindow(IWindow*) override { log_.push_back(name_ + " unlinks"); }
  const char* partName() override { return name_.c_str(); }
  const char* parentName() override { return "W"; }
  const char* typeName() override { return "KAPESEntryField"; }
  std::int32_t attributeInfo(const char*, unsigned char*, unsigned char*) override { return 2; }
  std::int32_t checkValue(const char*, controlkit::VUV_ATTR_TYPE, const void*, std::int32_t*) override { return 0; }

private:
  std::vector<std::string>& log_;
  std::string name_;
  IWindow window_{1, nullptr};
};

TEST(MasterTable, APartThatGoesIsForgottenAsSlaveOrWhileClosingOnlyAsMaster) {
  struct Case {
    bool closing;  // the slave goes while its component closes
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {false, {"M links S", "M unlinks"}},
      {true, {"M links S", "M links S"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closing);
    std::vector<std::string> log;
    MasterSlaveTable table;
    LinkedPart master(log, "M");
    {
      LinkedPart slave(log, "S");
      // The master asks for the slave before it is made.
      EXPECT_EQ(table.link(&master, "W", "S", nullptr), 29);
      table.partCreated(&slave, "W", "S");
      if (c.closing) table.forgetMaster(&slave);
      else table.partDestroyed(&slave, "W", "S");
    }
    LinkedPart again(log, "S");
    table.partCreated(&again, "W", "S");
    EXPECT_EQ(log, c.log);
    // A master that went is never asked again.
    table.forgetMaster(&master);
    EXPECT_TRUE(table.empty());
    table.partCreated(&again, "W", "S");
    EXPECT_EQ(log, c.log);
  }
}

}  // namespace
}  // namespace apprun
