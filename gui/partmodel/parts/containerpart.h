// The container part: records shown in columns, with its horizontal
// spacing, its container style word and the ordered list of its columns
// that the settings notebook edits.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/partmodel/parts/partclasses.h"

inline constexpr unsigned long kColumnGroup = 35000;
inline constexpr unsigned long kColumnPlaceGroup = 9000;
inline constexpr unsigned long kContainerMinorVersion = 0x60000;
// The designer flag (ul_TolqaStyles) that shows sample records in the live
// container, and the text before each sample record's number.
inline constexpr unsigned long kContainerSampleData = 0x4000000;
inline constexpr char kContainerRecordText[] = "Record ";

// One column: its kind (1 to 4), heading text or picture file, width and
// the styles of its heading and data cells.
struct ContainerColumn {
  unsigned short columnType = 0;
  std::string textOrFileName;
  bool hasText = false;
  unsigned long columnWidth = 0;
  unsigned long headingStyle = 0;
  unsigned long dataStyle = 0;
};

class PLAT_EXPORT KAPESContainerControl : public KAPESTextPart {
public:
  CONTROLKIT_CONTAINERCONTROL_ATTRIBUTES(PARTMODEL_SCHEMA_ACCESSOR, _)
  // The attribute word; a new one builds the live control anew.
  unsigned long getAttributes(Environment* ev) override { return _get_ul_Attributes(ev); }
  void setAttributes(Environment* ev, unsigned long v) override;
  // A change of the sample-data flag shows or removes the live container's
  // sample records.
  void setTolqaStyles(Environment* ev, unsigned long flags) override;

  // The column list as a whole: its records (shared, not copied), and a new
  // list of copies of the records given.
  std::vector<ContainerColumn*> _get_cols(Environment* ev) const;
  void _set_cols(Environment* ev, std::vector<ContainerColumn> columns);

  // Adds a column at `position` (-1: after the last one).
  void makeNewColumn(Environment* ev, unsigned short type, const char* text, unsigned long width,
                     unsigned long headingStyle, unsigned long dataStyle, long position, bool refresh);
  void deleteColumn(Environment* ev, long position);
  // Kind 0: every column; 1: those of type 4 or 2; 2: those of type 3 or 1.
  unsigned long getColumnCount(Environment* ev, unsigned char kind);
  void set_sTitleOrFN(Environment* ev, ContainerColumn* column, const char* text);
  // Walks the columns; `next` false starts again before the first.
  ContainerColumn* getNextColumn(Environment* ev, bool next);
  ContainerColumn* getColumnWithIndex(Environment* ev, long position);
  void setColumnAttributes(Environment* ev, ContainerColumn* column, unsigned short type, const char* text,
                           unsigned long width, unsigned long headingStyle, unsigned long dataStyle, bool refresh);

  unsigned long getMinorVersion(Environment*) override { return kContainerMinorVersion; }
  bool isTabStopType(Environment*) override { return true; }
  void initDefaultAttributes(Environment* ev) override;
  void copyAttributes(Environment* ev, PWindow* target, bool flag) override;
  IString getAttributesAsString(Environment* ev) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) override;

private:
  bool isOwnColumn(const ContainerColumn* column) const;

  CONTROLKIT_CONTAINERCONTROL_ATTRIBUTES(PARTMODEL_SCHEMA_MEMBER, _)
  PARTMODEL_SCHEMA_STORED
  // Records are kept by pointer so that a column handed out stays valid
  // while others are added or deleted.
  std::vector<std::unique_ptr<ContainerColumn>> columns_;
  long cursor_ = -1;
};
