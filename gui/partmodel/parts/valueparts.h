// The parts that show or set a value on a scale, or carry status panes: the
// slider, the progress bar, the two scroll bars and the status bar.
#pragma once

#include "gui/partmodel/parts/partclasses.h"

inline constexpr unsigned long kSliderGroup = 20000;
inline constexpr unsigned long kStatusBarGroup = 48000;
inline constexpr unsigned long kProgressBarMinorVersion = 0x50000;

class PLAT_EXPORT KAPESSlider : public KAPESTextPart {
public:
  CONTROLKIT_SLIDER_ATTRIBUTES(PARTMODEL_SCHEMA_ACCESSOR, _)
  // Stores the text first when `store` is 1, then applies the stored texts
  // to the live slider.
  void setTickText(Environment* ev, const char* text, unsigned long store);
  // Exchanges width and height when the orientation turns; style words
  // that hold both orientations are refused (reason 2 for the new words,
  // 3 for the current ones) and change nothing.
  void setStyles(Environment* ev, unsigned long styles, unsigned long extStyles) override;
  void setSliderStyles(Environment* ev, unsigned long styles, unsigned long extStyles) {
    setStyles(ev, styles, extStyles);
  }

  bool isTabStopType(Environment*) override { return true; }
  bool isTextType(Environment*) override { return false; }
  unsigned long fontAreas(Environment*) override { return 1; }
  void initDefaultAttributes(Environment* ev) override;
  void copyAttributes(Environment* ev, PWindow* target, bool flag) override;
  void restorePWindow(Environment* ev, QWidget* parentWindow, long index) override;
  IString getAttributesAsString(Environment* ev) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) override;

private:
  CONTROLKIT_SLIDER_ATTRIBUTES(PARTMODEL_SCHEMA_MEMBER, _)
  PARTMODEL_SCHEMA_STORED
};

class PLAT_EXPORT KAPESProgressBar : public KAPESLeafPart {
public:
  CONTROLKIT_PROGRESSBAR_ATTRIBUTES(PARTMODEL_SCHEMA_ACCESSOR, _)

  unsigned long getMinorVersion(Environment*) override { return kProgressBarMinorVersion; }
  void initDefaultAttributes(Environment* ev) override;
  void copyAttributes(Environment* ev, PWindow* target, bool flag) override;
  IString getAttributesAsString(Environment* ev) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) override;

private:
  CONTROLKIT_PROGRESSBAR_ATTRIBUTES(PARTMODEL_SCHEMA_MEMBER, _)
  PARTMODEL_SCHEMA_STORED
};

class PLAT_EXPORT KAPESScrollBar : public KAPESLeafPart {
public:
  CONTROLKIT_SCROLLBAR_ATTRIBUTES(PARTMODEL_SCHEMA_ACCESSOR, _)

  bool isTabStopType(Environment*) override { return true; }
  void initDefaultAttributes(Environment* ev) override;
  void copyAttributes(Environment* ev, PWindow* target, bool flag) override;
  IString getAttributesAsString(Environment* ev) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) override;

private:
  CONTROLKIT_SCROLLBAR_ATTRIBUTES(PARTMODEL_SCHEMA_MEMBER, _)
  PARTMODEL_SCHEMA_STORED
};
// The two scroll bars trace their accessors under their own modules and names.
PLAT_EXPORT const char* schemaTraceFile(const KAPESScrollBar* bar);
PLAT_EXPORT const char* schemaTraceName(const KAPESScrollBar* bar);

class PLAT_EXPORT KAPESStatusBar : public KAPESDBPart {
public:
  CONTROLKIT_STATUSBAR_ATTRIBUTES(PARTMODEL_SCHEMA_ACCESSOR, _)
  // Pane `i` (from 0) of the five.
  unsigned short pane(unsigned i) const;
  void setPane(unsigned i, unsigned short v);

  bool isMoveable(Environment*) override { return false; }
  bool isTextType(Environment*) override { return false; }
  bool isStylesType(Environment*) override { return false; }
  unsigned long sizingDirections(Environment*) override { return 0; }
  bool checkMakeIWindowPreconditions(Environment* ev, PWindow* parentPart) override;
  void initDefaultAttributes(Environment* ev) override;
  void copyAttributes(Environment* ev, PWindow* target, bool flag) override;
  IString getAttributesAsString(Environment* ev) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) override;

private:
  CONTROLKIT_STATUSBAR_ATTRIBUTES(PARTMODEL_SCHEMA_MEMBER, _)
  PARTMODEL_SCHEMA_STORED
  PARTMODEL_SCHEMA_LINE
};
