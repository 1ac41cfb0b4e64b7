// The persistent part of the component reference: a part that stands for an
// attribute of a part of an open component and can listen to an event of a
// part. Its record is read word by word; its texts are hex-coded (two hex
// digits a character) so that they can hold blanks.
#pragma once

#include <string>

#include "runtime/partrun/persistent/pcontrolbase.h"

namespace partrun {

struct ComponentReferenceAttributes {
  IString partName, parentName;
  std::uint32_t id = 0, majorVersionField = 0, minorVersionField = 0, versionMajor = 0, versionMinor = 0;
  IString componentName, componentInstance, refParent, refPart, refAttribute, attributeValue;
  IString sourceWindow, sourcePart, sourceEvent;
  std::int32_t left = 0, bottom = 0;
  std::uint32_t visible = 0, attributeType = 0, namedValueCount = 0;
};

class PLAT_TEST_EXPORT ComponentReferencePControl : public PControlBase {
public:
  ComponentReferencePControl() { setPartType("KAPESVComponentReference"); }
  // An empty part filled by `restore` from `record`.
  explicit ComponentReferencePControl(const char* record) : ComponentReferencePControl() { restore(record); }
  std::uint32_t queryULongAttribute(const char* name, std::uint32_t index) override;
  std::int32_t queryLongAttribute(const char* name, std::uint32_t index) override;
  const char* queryStringAttribute(const char* name, std::uint32_t index) override;
  std::uint32_t partId() override { return attrs_.id; }
  const char* partName() override { return attrs_.partName.c_str(); }
  // A record that does not read leaves the part as it was; one that reads
  // adds its named values to those already held.
  void restore(const char* record) override;
  const ComponentReferenceAttributes& attributes() const { return attrs_; }

  // The text of a hex-coded word (a zero byte adds nothing); an odd length
  // or a character that is no hex digit is bad data.
  static std::string decodeHexText(const std::string& word);
  static unsigned char hexPairToByte(char first, char second);

private:
  void read(const char* record);
  ComponentReferenceAttributes attrs_;
};

}  // namespace partrun
