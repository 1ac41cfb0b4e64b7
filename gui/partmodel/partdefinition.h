// The part-definition text: parts listed by class name with their
// attribute values, read into a document. Tokens stand alone between white
// space: "B" and two numbers start the text; "W" a part whose children
// follow up to "X"; "P" a part without children (at the top, in the
// stand-alone form, a main window too); "N" and a word the names record the
// design-file form requires; "E" the end. Each attribute is "D" (keep the
// class default) or "V" and its value; blanks inside a value are 0x1F.
#pragma once

#include <fstream>
#include <istream>
#include <string>
#include "gui/partmodel/odf/room.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/room.h"
#include "platform/win/exports.h"

// The failures of reading a part-definition text.
enum : std::uint16_t {
  kMgrDefinitionNoStream = 1111,
  kMgrDefinitionNotOpened = 1112,
  kMgrDefinitionNoEnd = 1113,
  kMgrDefinitionBadChild = 1114,
  kMgrDefinitionNoNames = 1115,
  kMgrDefinitionNoStart = 1117,
  kMgrDefinitionBadItem = 1119,
};

// The text file opened for reading; a stream that cannot be made (1111) or
// a file that cannot be opened (1112) throws with the stream's state as the
// major error.
PLAT_EXPORT std::ifstream openPartDefinitionText(OrmelManager& manager, const std::string& path);

class PLAT_EXPORT PartDefinitionText : public PartDefinitionReader {
public:
  // `designFile`: the form read into a design file's document ("W" parts
  // only, children ended by "X", the names record expected).
  PartDefinitionText(OrmelManager& manager, std::istream& in, bool designFile);

  // Reads the whole text into the document; throws MgrException, leaving
  // the parts read so far in the document.
  void read(GUIDO* document);

  bool readDefinitionLong() override;
  bool readDefinitionString() override;
  bool readDefinitionHexLong() override;
  bool readDefinitionChar() override;
  void readDefinitionWord() override;
  const std::string& names() const { return names_; }

private:
  bool isPartStart(char token) const { return token == 'W' || (!designFile_ && token == 'P'); }
  bool isPartEnd(char token, bool mayHaveChildren) const;
  std::string word();
  char token();
  // "D" (true) or "V" (false); anything else fails the reading.
  bool item();
  PWindow* makePart(const std::string& className, PWindow* parent);
  void readPart(PWindow* parent);

  OrmelManager& manager_;
  std::istream& in_;
  bool designFile_;
  GUIDO* document_ = nullptr;
  char token_ = 0;
  std::string names_;
};

// True when the text starts as a part-definition text ("B" and a number),
// not as a binary design file.
PLAT_EXPORT bool looksLikePartDefinition(std::string_view text);
