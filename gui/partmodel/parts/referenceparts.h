// The non-visual parts that only keep texts: the component reference (a
// part of another component with its attribute and notification source)
// and the exchange client (a server application, a topic and linked items).
#pragma once

#include "gui/partmodel/parts/partclasses.h"

inline constexpr unsigned long kComponentReferenceGroup = 39000;
inline constexpr unsigned long kExchangeClientGroup = 19000;

// The component reference: its texts are its only attributes.
class PLAT_EXPORT KAPESVComponentReference : public KAPESLeafPart {
public:
  CONTROLKIT_VCOMPONENTREFERENCE_ATTRIBUTES(PARTMODEL_SCHEMA_ACCESSOR, _)

  bool isStylesType(Environment*) override { return false; }
  bool isTranslucentType(Environment*) override { return true; }
  void initDefaultAttributes(Environment* ev) override;
  void copyAttributes(Environment* ev, PWindow* target, bool flag) override;
  IString getAttributesAsString(Environment* ev) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) override;

private:
  CONTROLKIT_VCOMPONENTREFERENCE_ATTRIBUTES(PARTMODEL_SCHEMA_MEMBER, _)
  PARTMODEL_SCHEMA_STORED
};

class PLAT_EXPORT KAPESDDEClient : public KAPESLeafPart {
public:
  CONTROLKIT_DDECLIENT_ATTRIBUTES(PARTMODEL_SCHEMA_ACCESSOR, _)

  void initDefaultAttributes(Environment* ev) override;
  void copyAttributes(Environment* ev, PWindow* target, bool flag) override;
  IString getAttributesAsString(Environment* ev) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) override;

private:
  CONTROLKIT_DDECLIENT_ATTRIBUTES(PARTMODEL_SCHEMA_MEMBER, _)
  PARTMODEL_SCHEMA_STORED
};
