// The parts that draw their own content: the month calendar and the graph,
// each with the style word of its live control.
#pragma once

#include "gui/partmodel/parts/partclasses.h"

inline constexpr unsigned long kGraphGroup = 47000;
inline constexpr unsigned long kCalendarDefaultStyles = 0x2804010;
inline constexpr unsigned long kGraphDefaultStyles = 0x605;
// The flag-word bit that asks for demonstration data at design time.
inline constexpr unsigned long kDemoDataFlag = 0x4000000;

// The colour and the font of an older graph's texts: "RED:GREEN:BLUE" (each
// decimal) into a colour area, and "SIZE FACE NAME" into a font area with
// style flags 0. Missing numbers count as 0.
PLAT_EXPORT void convertColorVendor2Vantrel(const char* text, long area, PWindow* part, Environment* ev);
PLAT_EXPORT void convertFontVendor2Vantrel(const char* text, long area, PTextWindow* part, Environment* ev);

class PLAT_EXPORT KAPESCalendar : public KAPESTextPart {
public:
  unsigned long _get_ul_CalendarStyles(Environment* ev) const;
  void _set_ul_CalendarStyles(Environment* ev, unsigned long v);

  bool isStylesType(Environment*) override { return true; }
  // The style word of a new calendar: the week start of the application's
  // text 15051 and 0x2804010.
  void initDefaultAttributes(Environment* ev) override;
  // The application's text 15052, the month and year title format.
  void initDefaultText(Environment* ev) override;
  void copyAttributes(Environment* ev, PWindow* target, bool flag) override;
  IString getAttributesAsString(Environment* ev) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) override;

private:
  unsigned long styles_ = 0;
};

class PLAT_EXPORT KAPESGraph : public KAPESTextPart {
public:
  unsigned long _get_ul_GraphStyles(Environment* ev) const;
  void _set_ul_GraphStyles(Environment* ev, unsigned long v);
  const char* _get_s_XAxisLabel(Environment* ev) const;
  void _set_s_XAxisLabel(Environment* ev, const char* text);
  const char* _get_s_YAxisLabel(Environment* ev) const;
  void _set_s_YAxisLabel(Environment* ev, const char* text);

  bool isStylesType(Environment*) override { return false; }
  void initDefaultAttributes(Environment* ev) override;
  void copyAttributes(Environment* ev, PWindow* target, bool flag) override;
  IString getAttributesAsString(Environment* ev) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) override;

private:
  unsigned long styles_ = 0;
  std::string xLabel_;
  bool hasXLabel_ = false;
  std::string yLabel_;
  bool hasYLabel_ = false;
};
