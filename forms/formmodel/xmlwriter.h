// The character escaping of the design's XML form.
#pragma once

#include <string>

#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

// The XML text of one character: the five entities, the character itself
// for the safe alphabet, else a numeric reference with two hex digits.
PLAT_TEST_EXPORT IString xmlEscapeChar(char ch);

struct anynode;

// What the export adds to the XML form, set by the export's library when it
// is loaded: the export's root directory for the file's settings element,
// and whether a record is among those chosen for the export. Without them
// no settings element is written and every record counts as chosen.
struct XmlExportHooks {
  std::string (*rootDirectory)() = nullptr;
  bool (*recordSelected)(const anynode* record) = nullptr;
};
PLAT_EXPORT void setXmlExportHooks(const XmlExportHooks& hooks);
