// The non-visual parts that only keep texts: the component reference (a
// part of another component with its attribute and notification source)
// and the exchange client (a server application, a topic and linked items).
#pragma once

#include <array>

#include "gui/partmodel/parts/partclasses.h"

inline constexpr unsigned long kComponentReferenceGroup = 39000;
inline constexpr unsigned long kExchangeClientGroup = 19000;

// One text attribute of such a part: its dump name, stream keyword and the
// reason its setter gives for a null text.
struct TextAttribute {
  const char* name;
  const char* keyword;
  unsigned long reason;
};

// A non-visual part whose own attributes are N owned texts, streamed in the
// order of their table.
template <std::size_t N>
class PLAT_EXPORT KAPESTextsPart : public KAPESLeafPart {
public:
  void copyAttributes(Environment* ev, PWindow* target, bool flag) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) override;

protected:
  KAPESTextsPart(const std::array<TextAttribute, N>& table, unsigned long group, const char* className)
      : table_(table), group_(group), className_(className) {}
  const char* text(std::size_t i) const;
  void setText(std::size_t i, const char* value);
  void clearTexts();

private:
  const std::array<TextAttribute, N>& table_;
  unsigned long group_;
  const char* className_;
  std::array<std::string, N> texts_;
  std::array<bool, N> isSet_{};
};

#define PARTMODEL_TEXT_ACCESSORS(Name, index)                                        \
  const char* _get_s_##Name(Environment*) const { return text(index); }             \
  void _set_s_##Name(Environment*, const char* value) { setText(index, value); }

class PLAT_EXPORT KAPESVComponentReference : public KAPESTextsPart<9> {
public:
  KAPESVComponentReference();
  PARTMODEL_TEXT_ACCESSORS(CompName, 0)
  PARTMODEL_TEXT_ACCESSORS(CompInstan, 1)
  PARTMODEL_TEXT_ACCESSORS(RefPart, 2)
  PARTMODEL_TEXT_ACCESSORS(RefParent, 3)
  PARTMODEL_TEXT_ACCESSORS(RefAttr, 4)
  PARTMODEL_TEXT_ACCESSORS(AttrValue, 5)
  PARTMODEL_TEXT_ACCESSORS(NotScrWin, 6)
  PARTMODEL_TEXT_ACCESSORS(NotScrPart, 7)
  PARTMODEL_TEXT_ACCESSORS(NotScrEvt, 8)

  bool isStylesType(Environment*) override { return false; }
  bool isTranslucentType(Environment*) override { return true; }
  void initDefaultAttributes(Environment* ev) override;
  IString getAttributesAsString(Environment* ev) override;
};

class PLAT_EXPORT KAPESDDEClient : public KAPESTextsPart<3> {
public:
  KAPESDDEClient();
  PARTMODEL_TEXT_ACCESSORS(DDEParentItemList, 0)
  PARTMODEL_TEXT_ACCESSORS(ApplicationName, 1)
  PARTMODEL_TEXT_ACCESSORS(TopicName, 2)

  void initDefaultAttributes(Environment* ev) override;
  IString getAttributesAsString(Environment* ev) override;
};

#undef PARTMODEL_TEXT_ACCESSORS
