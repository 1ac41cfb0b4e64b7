#include "gui/partmodel/parts/referenceparts.h"

#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/attrtext.h"

namespace {

void appendHexItem(IString& text, const char* value) { text += string2HexDigits(value) + IString(" "); }

}  // namespace

PARTMODEL_SCHEMA_CLASS(KAPESVComponentReference, "control\\common\\scompref", "KAPESVComponentReference",
                       kComponentReferenceGroup)
PARTMODEL_SCHEMA_CLASS(KAPESDDEClient, "control\\common\\sddecli", "KAPESDDEClient", kExchangeClientGroup)

// The stored parts of both classes, which keep only their texts.
#define PARTMODEL_TEXTS_PART(Cls, LIST)                                                               \
  PARTMODEL_SCHEMA_DEFINE_ACCESSORS(Cls, LIST)                                                        \
  PARTMODEL_SCHEMA_DEFINE_STORED(Cls, LIST)                                                           \
  void Cls::copyAttributes(Environment* ev, PWindow* target, bool flag) {                             \
    copySchemaAttributes(ev, target);                                                                 \
    KAPESLeafPart::copyAttributes(ev, target, flag);                                                  \
  }                                                                                                   \
  void Cls::externalize_to_stream(CosPersistenceStream::Stream& s) {                                  \
    KAPESLeafPart::externalize_to_stream(s);                                                          \
    writeSchemaAttributes(s);                                                                         \
  }                                                                                                   \
  void Cls::internalize_from_stream(CosPersistenceStream::Stream& s) {                                \
    KAPESLeafPart::internalize_from_stream(s);                                                        \
    readSchemaAttributes(s);                                                                          \
  }                                                                                                   \
  void Cls::describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) { \
    KAPESLeafPart::describeAttributes(ev, out);                                                       \
    describeSchemaAttributes(out);                                                                    \
  }
PARTMODEL_TEXTS_PART(KAPESVComponentReference, CONTROLKIT_VCOMPONENTREFERENCE_ATTRIBUTES)
PARTMODEL_TEXTS_PART(KAPESDDEClient, CONTROLKIT_DDECLIENT_ATTRIBUTES)
#undef PARTMODEL_TEXTS_PART

// --- component reference

void KAPESVComponentReference::initDefaultAttributes(Environment* ev) {
  KAPESLeafPart::initDefaultAttributes(ev);
  _set_l_Width(ev, 40);
  _set_l_Height(ev, 40);
  defaultSchemaAttributes();
}

IString KAPESVComponentReference::getAttributesAsString(Environment* ev) {
  IString line;
  appendHead(this, line, ev);
  // The referenced parent stands before the referenced part here.
  for (const char* item : {_get_s_CompName(ev), _get_s_CompInstan(ev), _get_s_RefParent(ev), _get_s_RefPart(ev),
                           _get_s_RefAttr(ev), _get_s_AttrValue(ev), _get_s_NotScrWin(ev), _get_s_NotScrPart(ev),
                           _get_s_NotScrEvt(ev)})
    appendHexItem(line, item);
  appendNumber(line, _get_l_Left(ev));
  appendNumber(line, runTimeRectangle(this, ev).bottom);
  getSEV(this, line, ev, 4);
  getActionSubroutine(this, line, ev);
  return line;
}

// --- exchange client

void KAPESDDEClient::initDefaultAttributes(Environment* ev) {
  KAPESLeafPart::initDefaultAttributes(ev);
  defaultSchemaAttributes();
  _set_l_Width(ev, 40);
  _set_l_Height(ev, 40);
}

IString KAPESDDEClient::getAttributesAsString(Environment* ev) {
  IString text;
  appendHead(this, text, ev);
  RunTimeRectangle place = runTimeRectangle(this, ev);
  place.left = _get_l_Left(ev);
  CONTROLKIT_POINT_LINE(PARTMODEL_RECORD_LINE_ITEM, place)
  getSEV(this, text, ev, 4);
  CONTROLKIT_DDECLIENT_LINE(PARTMODEL_SCHEMA_ITEM_OF, this)
  // The linked items in pairs: "first|second", pairs apart by a blank.
  const std::vector<std::string> words = blankWords(_get_s_DDEParentItemList(ev));
  std::string items;
  for (std::size_t i = 0; i < words.size(); i += 2) {
    if (i) items += " ";
    items += words[i] + "|" + (i + 1 < words.size() ? words[i + 1] : "");
  }
  const struct {
    const char* items;
  } linked{items.c_str()};
  CONTROLKIT_DDECLIENT_ITEMS_LINE(PARTMODEL_RECORD_LINE_ITEM, linked)
  getActionSubroutine(this, text, ev);
  return text;
}
