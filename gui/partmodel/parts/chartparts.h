// The parts that draw their own content: the month calendar and the graph,
// each with the style word of its live control.
#pragma once

#include "gui/partmodel/parts/partclasses.h"
#include "gui/partmodel/parts/schema.h"

inline constexpr unsigned long kGraphGroup = 47000;
// The flag-word bit that asks for demonstration data at design time.
inline constexpr unsigned long kDemoDataFlag = 0x4000000;

// The colour and the font of an older graph's texts: "RED:GREEN:BLUE" (each
// decimal) into a colour area, and "SIZE FACE NAME" into a font area with
// style flags 0. Missing numbers count as 0.
PLAT_EXPORT void convertColorVendor2Vantrel(const char* text, long area, PWindow* part, Environment* ev);
PLAT_EXPORT void convertFontVendor2Vantrel(const char* text, long area, PTextWindow* part, Environment* ev);

class PLAT_EXPORT KAPESCalendar : public KAPESTextPart {
public:
  CONTROLKIT_CALENDAR_ATTRIBUTES(PARTMODEL_SCHEMA_ACCESSOR, _)

  bool isStylesType(Environment*) override { return true; }
  unsigned long extraColorAreaStartID(Environment*) override { return 6030; }
  unsigned long extraFontAreaStartID(Environment*) override { return 6070; }
  // The style word of a new calendar: the week start of the application's
  // text 15051 and 0x2804010.
  void initDefaultAttributes(Environment* ev) override;
  // The application's text 15052, the month and year title format.
  void initDefaultText(Environment* ev) override;
  // The demonstration flag shows or takes away the live calendar's sample
  // dates.
  void setTolqaStyles(Environment* ev, unsigned long flags) override;
  void copyAttributes(Environment* ev, PWindow* target, bool flag) override;
  IString getAttributesAsString(Environment* ev) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) override;

private:
  CONTROLKIT_CALENDAR_ATTRIBUTES(PARTMODEL_SCHEMA_MEMBER, _)
  PARTMODEL_SCHEMA_STORED
  PARTMODEL_SCHEMA_LINE
};

class PLAT_EXPORT KAPESGraph : public KAPESTextPart {
public:
  CONTROLKIT_GRAPH_ATTRIBUTES(PARTMODEL_SCHEMA_ACCESSOR, _)

  bool isStylesType(Environment*) override { return false; }
  unsigned long extraColorAreaStartID(Environment*) override { return 6020; }
  unsigned long extraFontAreaStartID(Environment*) override { return 6060; }
  // The demonstration-data flag set fills the live chart with sample data;
  // cleared, the chart is built anew without it.
  void setTolqaStyles(Environment* ev, unsigned long flags) override;
  void initDefaultAttributes(Environment* ev) override;
  void copyAttributes(Environment* ev, PWindow* target, bool flag) override;
  IString getAttributesAsString(Environment* ev) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) override;

private:
  CONTROLKIT_GRAPH_ATTRIBUTES(PARTMODEL_SCHEMA_MEMBER, _)
  PARTMODEL_SCHEMA_STORED
  PARTMODEL_SCHEMA_LINE
};
