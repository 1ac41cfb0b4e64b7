#include "gui/partmodel/parts/referenceparts.h"

#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/attrtext.h"

namespace {

const std::array<TextAttribute, 9> kReferenceTexts = {{
    {"CompName", "CompName=", 1},
    {"CompInstan", "[CompInstan]=", 6},
    {"RefPart", "RefPart=", 2},
    {"RefParent", "RefParent=", 3},
    {"RefAttr", "RefAttr=", 4},
    {"AttrValue", "AttrValue=", 5},
    {"NotScrWin", "NotScrWin=", 7},
    {"NotScrPart", "NotScrPart=", 8},
    {"NotScrEvt", "NotScrEvt=", 9},
}};

const std::array<TextAttribute, 3> kExchangeTexts = {{
    {"Item", "Item=", 3},
    {"AppName", "AppName=", 1},
    {"Topic", "Topic=", 2},
}};

void appendHexItem(IString& text, const char* value) { text += string2HexDigits(value) + IString(" "); }

}  // namespace

template <std::size_t N>
const char* KAPESTextsPart<N>::text(std::size_t i) const {
  ormel::ormelTraceMethod("control\\common", 1, className_, ("_get_s_" + std::string(table_[i].name)).c_str());
  return isSet_[i] ? texts_[i].c_str() : nullptr;
}

template <std::size_t N>
void KAPESTextsPart<N>::setText(std::size_t i, const char* value) {
  setOwnedText(texts_[i], isSet_[i], value, group_, table_[i].reason);
}

template <std::size_t N>
void KAPESTextsPart<N>::clearTexts() {
  for (std::size_t i = 0; i < N; ++i) setText(i, "");
}

template <std::size_t N>
void KAPESTextsPart<N>::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  if (auto* t = dynamic_cast<KAPESTextsPart<N>*>(target); t && &t->table_ == &table_)
    for (std::size_t i = 0; i < N; ++i) t->setText(i, texts_[i].c_str());
  KAPESLeafPart::copyAttributes(ev, target, flag);
}

template <std::size_t N>
void KAPESTextsPart<N>::externalize_to_stream(CosPersistenceStream::Stream& s) {
  KAPESLeafPart::externalize_to_stream(s);
  std::array<const char*, N + 1> labels{};
  for (std::size_t i = 0; i < N; ++i) labels[i] = table_[i].keyword;
  s.setKeywordTable(labels.data());
  for (const std::string& t : texts_) s.write_string(t);
}

template <std::size_t N>
void KAPESTextsPart<N>::internalize_from_stream(CosPersistenceStream::Stream& s) {
  KAPESLeafPart::internalize_from_stream(s);
  for (std::size_t i = 0; i < N; ++i) {
    texts_[i] = s.read_string();
    isSet_[i] = true;
  }
}

template <std::size_t N>
void KAPESTextsPart<N>::describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) {
  KAPESLeafPart::describeAttributes(ev, out);
  for (std::size_t i = 0; i < N; ++i) out.emplace_back(table_[i].name, texts_[i]);
}

template class KAPESTextsPart<9>;
template class KAPESTextsPart<3>;

// --- component reference

KAPESVComponentReference::KAPESVComponentReference()
    : KAPESTextsPart<9>(kReferenceTexts, kComponentReferenceGroup, "KAPESVComponentReference") {}

void KAPESVComponentReference::initDefaultAttributes(Environment* ev) {
  KAPESTextsPart<9>::initDefaultAttributes(ev);
  _set_l_Width(ev, 40);
  _set_l_Height(ev, 40);
  clearTexts();
}

IString KAPESVComponentReference::getAttributesAsString(Environment* ev) {
  IString line;
  appendHead(this, line, ev);
  // The referenced parent stands before the referenced part here.
  for (std::size_t i : {0u, 1u, 3u, 2u, 4u, 5u, 6u, 7u, 8u}) appendHexItem(line, text(i));
  appendNumber(line, _get_l_Left(ev));
  appendNumber(line, runTimeRectangle(this, ev).bottom);
  getSEV(this, line, ev, 4);
  getActionSubroutine(this, line, ev);
  return line;
}

// --- exchange client

KAPESDDEClient::KAPESDDEClient() : KAPESTextsPart<3>(kExchangeTexts, kExchangeClientGroup, "KAPESDDEClient") {}

void KAPESDDEClient::initDefaultAttributes(Environment* ev) {
  KAPESTextsPart<3>::initDefaultAttributes(ev);
  clearTexts();
  _set_l_Width(ev, 40);
  _set_l_Height(ev, 40);
}

IString KAPESDDEClient::getAttributesAsString(Environment* ev) {
  IString text;
  appendHead(this, text, ev);
  appendNumber(text, _get_l_Left(ev));
  appendNumber(text, runTimeRectangle(this, ev).bottom);
  getSEV(this, text, ev, 4);
  appendTextItem(text, _get_s_ApplicationName(ev));
  appendTextItem(text, _get_s_TopicName(ev));
  // The linked items in pairs: "first|second", pairs apart by a blank.
  const std::vector<std::string> words = blankWords(_get_s_DDEParentItemList(ev));
  std::string items;
  for (std::size_t i = 0; i < words.size(); i += 2) {
    if (i) items += " ";
    items += words[i] + "|" + (i + 1 < words.size() ? words[i + 1] : "");
  }
  appendTextItem(text, items.c_str());
  getActionSubroutine(this, text, ev);
  return text;
}
