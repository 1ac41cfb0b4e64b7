// The date and time format groups of a field.
#pragma once

#include "forms/sheetpages/props/pagecommon.h"
#include "platform/win/exports.h"

// The field keywords whose ids the field groups take by the kind of the
// open file.
enum class FieldKeyword { timeFormat, timeSeparator, dateFormat, dateSeparator, defaultValue };
// The keyword's id in a design file of the kind; 228 (UNKNOWN) where the
// kind has none, as DFT of a logical file.
PLAT_TEST_EXPORT tokens fieldKeywordToken(FieldKeyword keyword, DDS_TYPES fileKind);

// The format and separator of a date or time field (DATFMT and DATSEP, or
// TIMFMT and TIMSEP): each a keyword switch over its list, whose choice a
// token component writes. The separator can be had only for the formats that
// have one (a date in all but *ISO, *USA, *EUR and *JIS; a time in *HMS),
// and goes when the format changes to one without or goes itself.
class PLAT_TEST_EXPORT FormatCanvas : public IMultiCellCanvas {
 public:
  enum Kind { date, time };
  // On a page of its own field kind the switches read "Format" and
  // "Separator", and switched on they give *ISO and *JOB; elsewhere they
  // name date or time and give *JOB (date) or *HMS (time) and a blank.
  enum Captions { named, plain };
  // The separator below the format, or beside it on the same row.
  enum Layout { stacked, sideBySide };
  // The format keyword's token in the open file's kind (228 for a kind
  // without one).
  static tokens formatToken(Kind kind, DDS_TYPES fileKind);
  static const std::vector<std::string>& formats(Kind kind);
  static const std::vector<std::string>& separators(Kind kind);
  // The separator keyword's token in the open file's kind.
  static tokens separatorToken(Kind kind);
  FormatCanvas(IWindow* parent, Kind kind, AnyNodeWithKeywords& node, Captions captions, Layout layout = stacked);
  ~FormatCanvas() override;
  // 1 when the format keyword holds a format that has a separator.
  int separatorAllowed();
  void refresh();
  // Told after the user's switch or choice was written (the separator
  // followed the format).
  std::function<void()> changed;
  IComboBox& formatList();
  IComboBox& separatorList();
  ICheckBox& formatSwitch();
  ICheckBox& separatorSwitch();

 private:
  class Switch;
  // The separator taken away when the format has none (by the user's
  // change only), and offered only where the format has one.
  void followFormat(int user);
  void showAvailable();
  void told(int user);
  tokens separatorToken() const { return separatorToken(kind); }
  Kind kind;
  Captions captions;
  AnyNodeWithKeywords& node;
  kwCheckBox* formatBox;
  kwCheckBox* separatorBox;
  kwComboBox* formatChoice;
  kwComboBox* separatorChoice;
  std::unique_ptr<Switch> formatSelector, separatorSelector;
  int following = 0;
};

// DATFMT and DATSEP.
class DateFormatGroup : public FormatCanvas {
 public:
  DateFormatGroup(IWindow* parent, AnyNodeWithKeywords& node, Captions captions = named, Layout layout = stacked)
      : FormatCanvas(parent, date, node, captions, layout) {}
};

// TIMFMT and TIMSEP.
class TimeFormatGroup : public FormatCanvas {
 public:
  TimeFormatGroup(IWindow* parent, AnyNodeWithKeywords& node, Captions captions = named, Layout layout = stacked)
      : FormatCanvas(parent, time, node, captions, layout) {}
};
