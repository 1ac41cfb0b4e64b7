// Web settings nodes of the client.
#include "forms/formclient/websettings/websettings.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// Change ids by web-setting type; 0 means the common id.
constexpr MNotifier::ChangeId kCommonChange = 1105;
// Indexed by web-setting type, with 0 standing for a type that has no id of its own: type 13 gives
// 1092, while types 9, 10, 11, 18 and 19 end up with 1105 in getChangeID.
constexpr MNotifier::ChangeId kChangeByType[20] = {0,    1086, 1087, 1089, 1090, 1093, 1095, 1096, 1097, 0,
                                                   0,    0,    1091, 1092, 1094, 1088, 1101, 1102, 0,    0};

}  // namespace

// The result points into this object, so whatever is written through it changes the tables
// themselves.
WebSettingsTable* WebSettingsTables::forUsage(char usage) {
  switch (usage) {
    case 'I': return &input;
    case 'O': return &output;
    case 'B': return &both;
    case 'H': return &hidden;
    default: return nullptr;
  }
}

void buildLastWSNode(AnyNodeWithDescription* owner, int type, IString value) {
  if (!owner) return;
  // Built from the owner's node, the wrapper stands for a new setting; built from an
  // ND_WebSetting, as in the loops below, it wraps an existing one.
  WebSettingsNode setting(owner->pnode());
  setting.setType(static_cast<unsigned>(type));
  setting.setValue(value);
}

void deleteWSNode(AnyNodeWithDescription* owner, WebSettingsNode* setting, MNotifier::ChangeId id) {
  if (setting) {
    // With this set, deleting the wrapper takes the setting with it; a plain delete, as in
    // rebuildWebSettings, leaves the setting on its node.
    setting->setAutoDelete(1);
    delete setting;
  }
  // The setting is gone by now, so the data is null and the id has to be worked out by the caller
  // beforehand.
  if (owner) owner->notifyWithData(id, nullptr, 1);
}

MNotifier::ChangeId getChangeID(WebSettingsNode* setting) {
  if (!setting) return kCommonChange;
  const unsigned type = setting->getType();
  return type < 20 && kChangeByType[type] ? kChangeByType[type] : kCommonChange;
}

void deleteAllWebSettings(AnyNodeWithDescription* owner) {
  if (!owner) return;
  for (ND_WebSetting* s = owner->getWebSettings(); s;) {
    // Read first, because the deletion below frees s.
    ND_WebSetting* next = s->next;
    auto* wrapper = new WebSettingsNode(s);
    deleteWSNode(owner, wrapper, getChangeID(wrapper));
    s = next;
  }
}

IString webSettingValue(const IString& entry) {
  // indexOf counts from 1 and gives 0 when there is no blank. For "5 1 30" it gives 2, so the
  // value is "1 30", later blanks included.
  const unsigned blank = entry.indexOf(' ');
  return blank ? entry.subString(blank + 1) : IString();
}

void updateWebSettingFromText(WebSettingsNode* setting, const IString& entry) {
  if (setting) setWebSettingValue(setting, webSettingValue(entry));
}

void setWebSettingValue(WebSettingsNode* setting, const IString& value) {
  if (!setting) return;
  // Stored before the two announcements, so that whoever reacts to them reads the new value.
  setting->setValue(value);
  const MNotifier::ChangeId id = getChangeID(setting);
  setting->notifyParent(id);
  setting->notifyWithData(id, setting->pnode(), 1);
}

void rebuildWebSettings(AnyNodeWithDescription* field, char usage, WebSettingsTables& tables) {
  if (!field) return;
  WebSettingsTable* table = tables.forUsage(usage);
  // A hidden field's settings are not updated in place: its table is used
  // only to add them afresh.
  WebSettingsTable* update = usage == 'H' ? nullptr : table;
  for (ND_WebSetting* s = field->getWebSettings(); s;) {
    ND_WebSetting* next = s->next;
    auto* wrapper = new WebSettingsNode(s);
    const unsigned type = wrapper->getType();
    if (update && (type < 1 || type > 19)) {
      // The tables have no place for such a type: the setting stays.
      delete wrapper;
    } else if (IString* entry = update ? &(*update)[type] : nullptr; !entry || entry->length() == 0) {
      // Without an update table every setting ends here, which is how a hidden field is emptied
      // before its own entries are added.
      deleteWSNode(field, wrapper, getChangeID(wrapper));
    } else {
      updateWebSettingFromText(wrapper, *entry);
      *entry = IString();
      delete wrapper;
    }
    s = next;
  }
  if (!table) return;
  for (int type = 1; type <= 19; ++type)
    if ((*table)[type].length()) buildLastWSNode(field, type, webSettingValue((*table)[type]));
}

int getValueText(IString text, IString* names, IString* values, int capacity) {
  const std::string list = text.str();
  if (list.empty() || !names || !values || capacity <= 0) return 0;
  auto store = [&](const std::string& pair, int at) {
    const std::size_t equals = pair.find('=');
    names[at] = IString(pair.substr(0, equals).c_str());
    values[at] = IString(equals == std::string::npos ? "" : pair.substr(equals + 1).c_str());
  };
  int index = 0;
  std::size_t start = 0;
  for (std::size_t bar = list.find('|'); bar != std::string::npos; bar = list.find('|', start)) {
    // With capacity 2, "a|b|c" fills 0 and 1 and the result is 1, the last index written.
    if (index >= capacity) return capacity - 1;
    store(list.substr(start, bar - start), index++);
    start = bar + 1;
  }
  if (start < list.size()) {
    if (index >= capacity) return capacity - 1;
    store(list.substr(start), index);
  }
  return std::min(index, capacity - 1);
}

namespace {

// A number read as strtol reads it in base 10: 0 without digits.
long keyNumberOf(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

}  // namespace

void applyCommandKeyPairs(const IString& value, IString* numbers, IString* texts, int count, IString* marks) {
  const std::string pairs = value.str();
  if (pairs.empty() || count <= 0 || !numbers || !texts) return;
  std::size_t start = 0;
  while (start < pairs.size()) {
    const std::size_t bar = pairs.find('|', start);
    const std::string pair = pairs.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    // Moved on before the checks below, so that a skipped pair cannot stall the loop.
    start = bar == std::string::npos ? pairs.size() : bar + 1;
    const std::size_t equals = pair.find('=');
    if (equals == std::string::npos) continue;
    const long number = keyNumberOf(pair.substr(0, equals));
    // Text without leading digits reads as 0, so "F12=Back" is dropped here instead of matching
    // keys whose own number reads as 0. "05" reads as 5 and matches key 5.
    if (number < 1 || number > 24) continue;
    const IString text(pair.substr(equals + 1).c_str());
    // No stop at the first match, since a CA and a CF key may share the number.
    for (int i = 0; i < count; ++i)
      if (keyNumberOf(numbers[i].str()) == number) {
        if (marks) marks[i] = IString(std::to_string(number).c_str());
        texts[i] = text;
      }
  }
}

IString commandKeyItemText(const IString& item) {
  const std::string text = item.str();
  const std::size_t equals = text.find('=');
  // "F4=a=b" gives "a=b"; "F6=" and "F8" give an empty text.
  if (equals == std::string::npos || equals + 1 >= text.size()) return IString();
  return IString(text.substr(equals + 1).c_str());
}
