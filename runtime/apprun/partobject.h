// The run time's object of one part: its definition, its persistent part
// and its dynamic part (both made by a part library through the factory),
// its parent and children. A component's parts form a tree under a root.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/exports.h"
#include "runtime/apprun/definitions.h"
#include "runtime/apprun/rtobject.h"
#include "runtime/partrun/partlibrary.h"

class IHTMLHelpWindow;

namespace apprun {

class PartFactory;

class PLAT_TEST_EXPORT PartObject : public RtObject, public controlkit::PartObject {
public:
  // The root of a component's parts: "ROOT".
  explicit PartObject(Component* component);
  PartObject(const PartDefinition& definition, PartObject* parent, PartFactory* factory, Component* component);
  ~PartObject() override;

  controlkit::DControl* queryDControl() override { return dynamic_; }
  partrun::PControl* persistentPart() override { return persistent_.get(); }

  bool isLive() const override { return dynamic_ != nullptr; }
  Component* component() const override { return component_; }
  const std::string& partName() const override { return partName_; }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE type, const void* value) override;
  std::int32_t attributeTypeAccess(const char* name, unsigned char* access, VUV_ATTR_TYPE* type) override;
  std::int32_t checkValue(const char* name, VUV_ATTR_TYPE type, const void* value, std::int32_t* valid) override;

  bool isWindow() const { return isWindow_; }
  const std::string& windowName() const { return windowName_; }
  PartObject* addChild(std::unique_ptr<PartObject> child);
  const std::vector<std::unique_ptr<PartObject>>& children() const { return children_; }
  unsigned childCount() const { return static_cast<unsigned>(children_.size()); }
  // The child at a 1-based index; null outside 1 to childCount().
  PartObject* childAt(unsigned index) const;

  // Creates the part and its subtree: 0, 21 (exists already), 47, or the
  // factory's 4, 42, 47. immediateOnly: the open pass, which leaves windows
  // whose "IMMEDIATE" is 0 uncreated. A created window becomes the help
  // window's associated window (helpWindow may be null).
  std::int32_t create(IHTMLHelpWindow* helpWindow, bool immediateOnly);
  // 0, the factory's code, or 47 when the record does not restore (the
  // persistent part then stays, so a later create goes on to the live part).
  std::int32_t createPersistentPart();
  // Restores the persistent parts of the subtree; a created part's subtree
  // is restored already. The first failing code is answered.
  std::int32_t createPersistentParts();
  // True when this part had a dynamic part (now deleted with its subtree's).
  bool destroyDynamicParts();
  PartObject* findByName(const std::string& windowName, const std::string& partName, unsigned level);
  PartObject* findByDControl(const controlkit::DControl* dynamic);
  // Depth first, the first part of that id.
  PartObject* findById(std::uint32_t id);
  // Sends the window message to the created parts, children first; a frame
  // window left uncreated by its "IMMEDIATE" is skipped for "CREATE".
  void sendEventToTree(unsigned long eventId);
  // The persistent part's number; `fallback` for a type without it.
  std::uint32_t numberAttribute(const char* name, std::uint32_t fallback);

private:
  std::int32_t createDynamicPart();

  bool isRoot_;
  bool isWindow_ = false;
  Component* component_;
  std::uint32_t partId_ = 0;
  std::unique_ptr<partrun::PControl> persistent_;
  controlkit::DControl* dynamic_ = nullptr;  // owned; deleted through its virtual destructor
  PartObject* parent_ = nullptr;
  std::string className_;
  std::string partName_;
  std::string windowName_;
  std::string definitionText_;
  PartFactory* factory_ = nullptr;
  std::vector<std::unique_ptr<PartObject>> children_;
};

}  // namespace apprun
