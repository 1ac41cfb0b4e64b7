// The add order of the two list parts: a combination box's ADDITEM and a
// list box's INSERTITEM place items alike by SEQUENCE (1 ascending,
// 2 descending, 4 at the end), each reporting the items in that order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/partrun/partlibrary.h"
#include "runtime/partrun/tests/runtimedouble.h"

namespace partrun {
namespace {

using testing::ComponentDouble;
using testing::PartDouble;

class ListSequence : public ::testing::Test {
protected:
  struct Part {
    PControl* persistent = nullptr;
    PartDouble object;
  };

  controlkit::DControl* make(const char* type, const char* record, controlkit::DControl* parent) {
    auto part = std::make_unique<Part>();
    EXPECT_EQ(createPersistentControl(type, &part->persistent), 0);
    part->persistent->restore(record);
    part->object.pcontrol = part->persistent;
    CREATEDCONTROLOPTIONS options;
    options.fWindowPart = parent ? 0 : 1;
    controlkit::DControl* made = nullptr;
    EXPECT_EQ(createDynamicControl(type, &part->object, "Win1", parent, parent, &component, &made, &options), 0);
    part->object.dcontrol = made;
    parts.push_back(std::move(part));
    return made;
  }

  void TearDown() override {
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
      destroyDynamicControl((*it)->object.dcontrol);
      destroyPersistentControl((*it)->persistent);
    }
  }

  static std::int32_t setNumber(controlkit::DControl* part, const char* name, std::int32_t number) {
    VUV_ATTR_TYPE type = controlkit::VUV_ULONG;
    return part->setAttributeValue(name, &type, &number);
  }
  static std::string items(controlkit::DControl* part) {
    std::int32_t count = 0;
    VUV_ATTR_TYPE type = controlkit::VUV_ULONG;
    EXPECT_EQ(part->queryAttributeValue("COUNT", &type, &count), 0);
    std::string all;
    for (std::int32_t i = 1; i <= count; ++i) {
      setNumber(part, "INDEX", i);
      IString text;
      VUV_ATTR_TYPE stringType = controlkit::VUV_STRING;
      EXPECT_EQ(part->queryAttributeValue("GETITEM", &stringType, &text), 0);
      all += text.str() + "|";
    }
    return all;
  }

  ComponentDouble component;
  std::vector<std::unique_ptr<Part>> parts;
};

TEST_F(ListSequence, BothListPartsOrderAddedItemsAlike) {
  controlkit::DControl* frame = make("KAPESFrameWindow", testing::kFrameRecord, nullptr);
  ASSERT_TRUE(frame);
  struct Box {
    controlkit::DControl* part;
    const char* add;
    const char* removeAll;
  };
  const Box boxes[] = {
      {make("KAPESComboBox",
            "Fruit Win1 11 600 393216 %&&% 10 330 150 100 0 0 0 0 1 1 1 0 1 0 %&&% 0 1 %&&% 0 0 9 0 0 0 0 0 0 0 2 "
            "%&Red&% %&Blue&% 0 %&;&% 0 0 1 12 0 %&,&% 0",
            frame),
       "ADDITEM", "DELETEITEM"},
      {make("KAPESListBox",
            "Crops Win1 12 0 131072 10 440 200 100 0 0 0 0 1 1 1 0 %&&% 0 1 %&&% 0 0 8 0 0 0 0 0 0 0 0 0 0",
            frame),
       "INSERTITEM", "REMOVEITEM"},
  };
  struct Case {
    std::int32_t sequence;
    const char* order;
  };
  const Case cases[] = {{1, "apple|fig|fig|pear|"}, {2, "pear|fig|fig|apple|"}, {4, "pear|apple|fig|fig|"}};
  for (const Box& box : boxes) {
    ASSERT_TRUE(box.part);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(box.add) + " " + std::to_string(c.sequence));
      ASSERT_EQ(setNumber(box.part, box.removeAll, 0), 0);
      ASSERT_EQ(setNumber(box.part, "SEQUENCE", c.sequence), 0);
      for (const char* text : {"pear", "apple", "fig", "fig"}) {
        IString value(text);
        VUV_ATTR_TYPE type = controlkit::VUV_STRING;
        ASSERT_EQ(box.part->setAttributeValue(box.add, &type, &value), 0);
      }
      EXPECT_EQ(items(box.part), c.order);
    }
    EXPECT_EQ(setNumber(box.part, "SEQUENCE", 5), 39);
  }
}

}  // namespace
}  // namespace partrun
