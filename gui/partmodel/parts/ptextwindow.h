// PTextWindow, the base of every part that shows a text or uses fonts: the
// part's text and one font record per font area of its class.
#pragma once

#include <string>
#include <vector>

#include "gui/partmodel/parts/pwindow.h"

class IFont;

// One font area: the point size, the flags and the face name. `named` is
// false only while no face name was ever given (a new part's records
// before its defaults): a first name then is no change of the name.
struct FontRecord {
  unsigned long pointSize = 0;
  unsigned long flags = 0;
  std::string faceName;
  bool named = true;
};

enum FontFlag : unsigned long {
  kFontBold = 0x1,
  kFontItalic = 0x2,
  kFontUnderline = 0x4,
  kFontStrikeOut = 0x8,
  kFontOther1 = 0x10,
  kFontDefault = 0x20,
  kFontOther2 = 0x40,
  kFontOther3 = 0x80,
};

// The answer bits of setFontInfoFromData: the record changed; the area has
// just become default.
inline constexpr unsigned long kFontChanged = 0x1;
inline constexpr unsigned long kFontBecameDefault = 0x2;

inline constexpr unsigned long kTextWindowMinorVersion = 0x50000;
inline constexpr unsigned long kTextWindowGroup = 8000;

class PLAT_EXPORT PTextWindow : public PWindow {
public:
  CONTROLKIT_TEXTWINDOW_ATTRIBUTES(PARTMODEL_SCHEMA_ACCESSOR, _)
  void setTextOnly(Environment* ev, const char* text);
  virtual void initDefaultText(Environment* ev);
  // Run after a text change that a window monitor was told of.
  virtual void afterSettingText(Environment*) {}
  // The text stored and shown in the live control.
  void setText(Environment* ev, const char* text) override;
  void setIWindowText(Environment* ev, const char* text);
  // The fonts reach the live control, unless every area is default; on a
  // canvas the sliders below it take their fonts anew too.
  void setIWindowFont(Environment* ev, bool noAdjust = false) override;
  void restorePWindow(Environment* ev, QWidget* parentWindow, long index) override;
  // The font records, one per font area (sized on first use).
  std::vector<FontRecord>& fonts(Environment* ev);
  bool isFontAreaDefault(Environment* ev, unsigned long area);
  bool areAllFontAreasDefault(Environment* ev);
  bool setFontName(Environment* ev, const char* name, unsigned long area);
  // The font of `area` as a class-library font: true with the record's face,
  // size and styles; false for a default area (the builder's default font
  // then) and, reason 9, for a null font.
  bool queryIFont(Environment* ev, IFont* font, unsigned long area);
  unsigned long setFontInfoFromData(Environment* ev, const char* name, unsigned long flags, unsigned long size,
                                    unsigned long area);
  // The record of `area` from a class-library font (or, `isDefault`, the
  // desktop's font with the default flag); the change bits of
  // setFontInfoFromData. Reason 6 for a class without font areas.
  unsigned long setFontInfoFromIFont(Environment* ev, const IFont& font, bool isDefault, unsigned long area);
  // The same, and the live control shows it: an area that just became
  // default is emptied and the control takes its default font back; a
  // change marks the document changed.
  void setFontInfoFromIFontAndUpdateIWindow(Environment* ev, const IFont& font, bool isDefault, unsigned long area);

  unsigned long getMinorVersion(Environment*) override { return kTextWindowMinorVersion; }
  bool isTextType(Environment*) override { return true; }
  unsigned long fontAreas(Environment*) override { return 1; }
  // The font areas whose records the stream of the part being read holds:
  // all of them, unless a class's older layouts had fewer.
  virtual unsigned long storedFontAreas(Environment* ev) { return fontAreas(ev); }
  const char* queryWindowText(Environment* ev) override { return _get_s_Text(ev); }
  void initDefaultAttributes(Environment* ev) override;
  void copyAttributes(Environment* ev, PWindow* target, bool flag) override;
  void initializeAttributesFromFile(Environment* ev, PartDefinitionReader& reader) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) override;

private:
  CONTROLKIT_TEXTWINDOW_ATTRIBUTES(PARTMODEL_SCHEMA_MEMBER, _)
  PARTMODEL_SCHEMA_STORED
  std::vector<FontRecord> fonts_;
  bool fontsSized_ = false;
};

ORMEL_DECLARE_CLASS(PTextWindow);
