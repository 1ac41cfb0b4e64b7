// The parts that show or set a value on a scale, or carry status panes: the
// slider, the progress bar, the two scroll bars and the status bar.
#pragma once

#include "gui/partmodel/parts/partclasses.h"

inline constexpr unsigned long kSliderGroup = 20000;
inline constexpr unsigned long kStatusBarGroup = 48000;
inline constexpr unsigned long kProgressBarMinorVersion = 0x50000;

class PLAT_EXPORT KAPESSlider : public KAPESTextPart {
public:
  unsigned long _get_ul_NumOfIncrements(Environment* ev) const;
  void _set_ul_NumOfIncrements(Environment* ev, unsigned long v);
  unsigned long _get_ul_IncrementSpacing(Environment* ev) const;
  void _set_ul_IncrementSpacing(Environment* ev, unsigned long v);
  long _get_l_Min(Environment* ev) const;
  void _set_l_Min(Environment* ev, long v);
  long _get_l_Max(Environment* ev) const;
  void _set_l_Max(Environment* ev, long v);
  const char* _get_s_TickText(Environment* ev) const;
  void _set_s_TickText(Environment* ev, const char* text);
  // Stores the text first when `store` is 1, then applies the stored texts
  // to the live slider.
  void setTickText(Environment* ev, const char* text, unsigned long store);
  // Exchanges width and height when the orientation turns.
  void setSliderStyles(Environment* ev, unsigned long styles, unsigned long extStyles);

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
  unsigned long increments_ = 0;
  unsigned long spacing_ = 0;
  long max_ = 0;
  long min_ = 0;
  std::string tickText_;
  bool hasTickText_ = false;
};

class PLAT_EXPORT KAPESProgressBar : public KAPESLeafPart {
public:
  unsigned long _get_ul_ProgressRange(Environment*) const { return range_; }
  void _set_ul_ProgressRange(Environment*, unsigned long v) { range_ = v; }
  unsigned long _get_ul_StepSize(Environment*) const { return step_; }
  void _set_ul_StepSize(Environment*, unsigned long v) { step_ = v; }

  unsigned long getMinorVersion(Environment*) override { return kProgressBarMinorVersion; }
  void initDefaultAttributes(Environment* ev) override;
  void copyAttributes(Environment* ev, PWindow* target, bool flag) override;
  IString getAttributesAsString(Environment* ev) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) override;

private:
  unsigned long range_ = 0;
  unsigned long step_ = 0;
};

class PLAT_EXPORT KAPESScrollBar : public KAPESLeafPart {
public:
  unsigned long _get_ul_Range(Environment*) const { return range_; }
  void _set_ul_Range(Environment*, unsigned long v) { range_ = v; }
  unsigned long _get_ul_VisibleItems(Environment*) const { return visible_; }
  void _set_ul_VisibleItems(Environment*, unsigned long v) { visible_ = v; }

  bool isTabStopType(Environment*) override { return true; }
  void initDefaultAttributes(Environment* ev) override;
  void copyAttributes(Environment* ev, PWindow* target, bool flag) override;
  IString getAttributesAsString(Environment* ev) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) override;

private:
  unsigned long range_ = 0;
  unsigned long visible_ = 0;
};

class PLAT_EXPORT KAPESStatusBar : public KAPESDBPart {
public:
  unsigned short pane(unsigned i) const { return panes_[i]; }
  void setPane(unsigned i, unsigned short v) { panes_[i] = v; }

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
  unsigned short panes_[5] = {0, 0, 0, 0, 0};
};
