// The parts that show or take text and react to clicks: the multi-line
// entry, the push, radio and spin buttons, the static text and the outline
// box. Flags older streams kept in booleans of their own live in bits of
// the designer flag word.
#pragma once

#include "gui/controlkit/partattributes.h"
#include "gui/partmodel/parts/partclasses.h"

inline constexpr unsigned long kButtonMinorVersion = 0x60000;

// Items and rules the part classes share.
// The common middle of a line: tooltip, rectangle, styles with enabled and
// visible, the two colours.
void middle(PWindow* part, IString& text, Environment* ev);
// The head of a part that shows a text: the common middle, the link, the
// text and the fonts.
void labelledHead(PTextWindow* part, IString& text, Environment* ev);
// The labelled head of a formatted field, its drag-and-drop flags and its
// format items.
void formatHead(PFormatTextWindow* part, IString& text, Environment* ev);
void defaultSize(PWindow* part, Environment* ev, long width, long height);
// The part's font groups; a part that keeps no font of its own writes the
// one group the run time reads, the default font.
void fontsOrDefault(PTextWindow* part, IString& text, Environment* ev);
bool flagSet(PWindow* part, Environment* ev, unsigned long bit);
// Older layouts kept the flag in a boolean after the base's fields: read it
// into the bit and raise the part to the current layout.
void upgradeFlagBoolean(PWindow* part, CosPersistenceStream::Stream& s, unsigned long bit);

class PLAT_EXPORT KAPESMultiLineEdit : public KAPESDBPart {
public:
  CONTROLKIT_MULTILINEEDIT_ATTRIBUTES(PARTMODEL_SCHEMA_ACCESSOR, _)
  bool isTextType(Environment*) override { return false; }
  unsigned long fontAreas(Environment*) override { return 1; }
  bool isTabStopType(Environment*) override { return true; }
  void initDefaultAttributes(Environment* ev) override;
  void copyAttributes(Environment* ev, PWindow* target, bool flag) override;
  void initializeAttributesFromFile(Environment* ev, PartDefinitionReader& reader) override;
  IString getAttributesAsString(Environment* ev) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) override;

private:
  CONTROLKIT_MULTILINEEDIT_ATTRIBUTES(PARTMODEL_SCHEMA_MEMBER, _)
  PARTMODEL_SCHEMA_STORED
};

// A button whose flag older streams kept in a boolean after the text
// part's fields; the part-definition text gives it as a number.
class PLAT_EXPORT KAPESFlagButton : public KAPESTextPart {
public:
  explicit KAPESFlagButton(unsigned long flag) : flag_(flag) {}
  unsigned long getMinorVersion(Environment*) override { return kButtonMinorVersion; }
  bool isTabStopType(Environment*) override { return true; }
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;

protected:
  unsigned long flag_;
};

class PLAT_EXPORT KAPESPushButton : public KAPESFlagButton {
public:
  KAPESPushButton() : KAPESFlagButton(kPushButtonFlag) {}
  CONTROLKIT_PUSHBUTTON_ATTRIBUTES(PARTMODEL_SCHEMA_ACCESSOR, _)
  void initDefaultAttributes(Environment* ev) override;
  void initializeAttributesFromFile(Environment* ev, PartDefinitionReader& reader) override;
  IString getAttributesAsString(Environment* ev) override;

private:
  CONTROLKIT_PUSHBUTTON_ATTRIBUTES(PARTMODEL_SCHEMA_MEMBER, _)
  PARTMODEL_SCHEMA_STORED
};

class PLAT_EXPORT KAPESRadioButton : public KAPESFlagButton {
public:
  KAPESRadioButton() : KAPESFlagButton(kRadioButtonFlag) {}
  void initDefaultAttributes(Environment* ev) override;
  void initializeAttributesFromFile(Environment* ev, PartDefinitionReader& reader) override;
  // The first radio button of a canvas carries the group style in its text.
  IString getAttributesAsString(Environment* ev) override;
};

class PLAT_EXPORT KAPESSpinButton : public KAPESFlagButton {
public:
  KAPESSpinButton() : KAPESFlagButton(kNumericSpinFlag) {}
  bool isTextType(Environment*) override { return false; }
  unsigned long fontAreas(Environment*) override { return 1; }
  // TextSpinButton, or NumericSpinButton when the numeric flag is set.
  ClassEnum queryControlType(Environment* ev) override;
  void initDefaultAttributes(Environment* ev) override;
  IString getAttributesAsString(Environment* ev) override;
};

class PLAT_EXPORT KAPESStaticText : public KAPESFormatTextPart {
public:
  bool isTranslucentType(Environment*) override { return true; }
  void initDefaultAttributes(Environment* ev) override;
  IString getAttributesAsString(Environment* ev) override;
};

class PLAT_EXPORT KAPESOutlineBox : public KAPESLeafPart {
public:
  bool isTranslucentType(Environment*) override { return true; }
  void initDefaultAttributes(Environment* ev) override;
  IString getAttributesAsString(Environment* ev) override;
};
