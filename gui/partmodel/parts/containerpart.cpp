/*
 * Keeps the container part's ordered column list and carries it through editing, copying, run-time
 * text and stream storage. The part owns its column records and hands out plain pointers to them;
 * edits check a position or a pointer first and report a refusal as a numbered exception. One
 * cursor kept in the part drives the walk over the columns, and copying and the run-time text use
 * it too. Changes that the live container should show rebuild its window, since it takes its
 * columns when it is built. In the stream the column count and records follow the other
 * attributes.
 */
#include "gui/partmodel/parts/containerpart.h"

#include "gui/partmodel/builder/room.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/attrtext.h"

PARTMODEL_SCHEMA_CLASS(KAPESContainerControl, "scnrctl", "KAPESContainerControl", 0)
PARTMODEL_SCHEMA_DEFINE_ACCESSORS(KAPESContainerControl, CONTROLKIT_CONTAINERCONTROL_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_STORED(KAPESContainerControl, CONTROLKIT_CONTAINERCONTROL_ATTRIBUTES)

bool KAPESContainerControl::isOwnColumn(const ContainerColumn* column) const {
  for (const auto& c : columns_)
    if (c.get() == column) return true;
  return false;
}

// The pointers stay owned by the part. Each is good until its column is deleted or the whole list
// is replaced.
std::vector<ContainerColumn*> KAPESContainerControl::_get_cols(Environment*) const {
  ormel::ormelTraceMethod(SchemaClass<KAPESContainerControl>::kFile, __LINE__, "KAPESContainerControl", "_get_cols");
  std::vector<ContainerColumn*> out;
  for (const auto& column : columns_) out.push_back(column.get());
  return out;
}

void KAPESContainerControl::_set_cols(Environment*, std::vector<ContainerColumn> columns) {
  ormel::ormelTraceMethod(SchemaClass<KAPESContainerControl>::kFile, __LINE__, "KAPESContainerControl", "_set_cols");
  // Destroys the old records, so pointers handed out earlier end here. The cursor goes back before
  // the first column because its old place means nothing in the new list.
  columns_.clear();
  for (ContainerColumn& column : columns) columns_.push_back(std::make_unique<ContainerColumn>(std::move(column)));
  cursor_ = -1;
}

// Accepts 0 up to the column count, or -1 for the end. With three columns, 1 inserts between the
// first and the second, 3 appends and 4 is refused with reason 8. An empty list takes only 0 or
// -1, otherwise reason 6; anything below -1 gives reason 7.
void KAPESContainerControl::makeNewColumn(Environment* ev, unsigned short type, const char* text,
                                          unsigned long width, unsigned long headingStyle,
                                          unsigned long dataStyle, long position, bool refresh) {
  const long length = static_cast<long>(columns_.size());
  unsigned long reason = 0;
  if (position < -1)
    reason = 7;
  else if (length > 0 && position > length)
    reason = 8;
  else if (length == 0 && position != 0 && position != -1)
    reason = 6;
  if (reason) {
    setNylException(this, kColumnPlaceGroup, reason);
    return;
  }
  if (position == -1) position = length;
  // The new record is put in the list before it is filled, since setColumnAttributes refuses a
  // column that is not in this part's list. `added` keeps the address after the move hands
  // ownership to the list.
  auto column = std::make_unique<ContainerColumn>();
  ContainerColumn* added = column.get();
  columns_.insert(columns_.begin() + position, std::move(column));
  setColumnAttributes(ev, added, type, text, width, headingStyle, dataStyle, refresh);
}

void KAPESContainerControl::deleteColumn(Environment* ev, long position) {
  // The cast turns a negative position into a very large number, so one comparison refuses both
  // ends, and with an empty list it refuses any position.
  if (static_cast<unsigned long>(position) >= columns_.size()) {
    setNylException(this, kColumnGroup, 1);
    return;
  }
  // Destroys the record; pointers to this column end here, while those to the other columns stay
  // good.
  columns_.erase(columns_.begin() + position);
  // Built anew first: a part outside a document still shows the change.
  destroyThenRecreateIWindow(ev, false);
  makeObjectDirty(ev);
}

// For the types 1, 2, 3, 4 and 4, kind 0 gives 5, kind 1 gives 3 and kind 2 gives 2. An unknown
// kind sets reason 5 and returns 0, so a 0 alone does not tell an error from an empty result.
unsigned long KAPESContainerControl::getColumnCount(Environment*, unsigned char kind) {
  auto count = [&](unsigned short a, unsigned short b) {
    unsigned long n = 0;
    for (const auto& c : columns_) n += (c->columnType == a || c->columnType == b) ? 1 : 0;
    return n;
  };
  switch (kind) {
    case 0:
      return columns_.size();
    case 1:
      return count(4, 2);
    case 2:
      return count(3, 1);
    default:
      setNylException(this, kColumnGroup, 5);
      return 0;
  }
}

void KAPESContainerControl::set_sTitleOrFN(Environment*, ContainerColumn* column, const char* text) {
  if (!column) {
    setNylException(this, kColumnGroup, 2);
    return;
  }
  // A null text is refused and leaves the column's text as it was; an empty text is accepted and
  // counts as text.
  if (!text) {
    setNylException(this, kColumnGroup, 3);
    return;
  }
  column->textOrFileName = text;
  column->hasText = true;
}

// Steps the part's single cursor and returns the column there. With two columns, false gives the
// first, true the second, and true again null. Since the cursor belongs to the part, a second walk
// started inside the first moves it for both; copyAttributes and getAttributesAsString walk this
// way too.
ContainerColumn* KAPESContainerControl::getNextColumn(Environment*, bool next) {
  if (!next) cursor_ = -1;
  ++cursor_;
  if (cursor_ >= static_cast<long>(columns_.size())) {
    // Held at the list's length, so further calls with `next` true keep returning null and the
    // cursor does not run on.
    cursor_ = static_cast<long>(columns_.size());
    return nullptr;
  }
  return columns_[static_cast<std::size_t>(cursor_)].get();
}

// The returned pointer stays owned by the part. A negative position is refused like one beyond the
// end, because it is compared as an unsigned number.
ContainerColumn* KAPESContainerControl::getColumnWithIndex(Environment*, long position) {
  if (static_cast<unsigned long>(position) >= columns_.size()) {
    setNylException(this, kColumnGroup, 4);
    return nullptr;
  }
  return columns_[static_cast<std::size_t>(position)].get();
}

void KAPESContainerControl::setColumnAttributes(Environment* ev, ContainerColumn* column, unsigned short type,
                                                const char* text, unsigned long width, unsigned long headingStyle,
                                                unsigned long dataStyle, bool refresh) {
  if (!column) {
    setNylException(this, kColumnPlaceGroup, 9);
    return;
  }
  // Tested before any field is written, so a column of another part is left unchanged.
  if (!isOwnColumn(column)) {
    setNylException(this, kColumnPlaceGroup, 10);
    return;
  }
  column->columnType = type;
  column->columnWidth = width;
  column->headingStyle = headingStyle;
  column->dataStyle = dataStyle;
  set_sTitleOrFN(ev, column, text);
  // The live container shows its columns as they were when it was built.
  if (refresh) destroyThenRecreateIWindow(ev, false);
}

void KAPESContainerControl::setAttributes(Environment* ev, unsigned long v) {
  _set_ul_Attributes(ev, v);
  destroyThenRecreateIWindow(ev, false);
}

void KAPESContainerControl::setTolqaStyles(Environment* ev, unsigned long flags) {
  const unsigned long old = _get_ul_TolqaStyles(ev);
  _set_ul_TolqaStyles(ev, flags);
  // Only a change of the sample-data bit reaches the live container; the word itself is already
  // stored.
  if (((old ^ flags) & kContainerSampleData) == 0) return;
  OmnuiControls::showContainerSampleData(get_pIWindow(ev), (flags & kContainerSampleData) != 0);
}

void KAPESContainerControl::initDefaultAttributes(Environment* ev) {
  KAPESTextPart::initDefaultAttributes(ev);
  _set_l_Width(ev, 110);
  _set_l_Height(ev, 110);
  defaultSchemaAttributes();
  // Set after the schema defaults so that the attribute word for this control type is the one that
  // stays.
  attributes_ = OmnuiControls::defaultControlAttributes(queryControlType(ev));
}

void KAPESContainerControl::copyAttributes(Environment* ev, PWindow* target, bool flag) {
  copySchemaAttributes(ev, target);
  if (auto* t = dynamic_cast<KAPESContainerControl*>(target)) {
    // Appending with -1 keeps the columns' order, after any that the target already has. Refresh
    // is off so that the target is not rebuilt once per column. A column without text passes null
    // instead of an empty text, which would count as one.
    for (ContainerColumn* c = getNextColumn(ev, false); c; c = getNextColumn(ev, true))
      t->makeNewColumn(ev, c->columnType, c->hasText ? c->textOrFileName.c_str() : nullptr, c->columnWidth,
                       c->headingStyle, c->dataStyle, -1, false);
  }
  KAPESTextPart::copyAttributes(ev, target, flag);
}

namespace {

// The fields of the items after the container's spacing, and of a column's.
struct RunTimeContainerView {
  unsigned long spacing, view, viewFlag, columns;
};

struct RunTimeContainerColumn {
  unsigned long columnType;
  const char* heading;
  unsigned long columnWidth, headingStyle, dataStyle;
};

// The column's words, the last without its blank.
IString columnItem(const ContainerColumn& c) {
  // An empty heading is written as "_" so that the heading's word does not vanish between the
  // blanks. The record only borrows the heading's characters from `c`.
  const RunTimeContainerColumn column{c.columnType, c.textOrFileName.empty() ? "_" : c.textOrFileName.c_str(),
                                      c.columnWidth, c.headingStyle, c.dataStyle};
  IString text;
  CONTROLKIT_CONTAINERCOLUMN_LINE(PARTMODEL_RECORD_LINE_ITEM, column)
  std::string words = text.str();
  // The empty test is needed because pop_back on an empty string is undefined.
  if (!words.empty()) words.pop_back();
  return IString(words);
}

}  // namespace

IString KAPESContainerControl::getAttributesAsString(Environment* ev) {
  unsigned long a = 0, b = 0, c = 0;
  // Splits the attribute word into three; `c` becomes the view field further down.
  getContainerStyles(attributes_, 0, a, b, c);
  IString text;
  appendHead(this, text, ev);
  getTooltipText(this, text, ev);
  getRectangle(this, text, ev);
  getSEV(this, text, ev, 1);
  CONTROLKIT_CONTAINERCONTROL_LINE(PARTMODEL_SCHEMA_ITEM_OF, this)
  getSEV(this, text, ev, 6);
  CONTROLKIT_CONTAINERCONTROL_VIEW_LINE(PARTMODEL_SCHEMA_ITEM_OF, this)
  CONTROLKIT_LABEL_LINE(PARTMODEL_SCHEMA_ITEM_OF, this)
  getColor(this, text, ev, 3, 0);
  getFontsInfo(this, text, ev);
  CONTROLKIT_CONTAINERCONTROL_SPACING_LINE(PARTMODEL_SCHEMA_ITEM_OF, this)
  const RunTimeContainerView view{5, c, 0, columns_.size()};
  CONTROLKIT_CONTAINERVIEW_LINE(PARTMODEL_RECORD_LINE_ITEM, view)
  for (ContainerColumn* col = getNextColumn(ev, false); col; col = getNextColumn(ev, true))
    appendTextItem(text, columnItem(*col).c_str());
  getActionSubroutine(this, text, ev);
  return text;
}

void KAPESContainerControl::externalize_to_stream(CosPersistenceStream::Stream& s) {
  KAPESTextPart::externalize_to_stream(s);
  writeSchemaAttributes(s);
  // Static because the stream is given a pointer to this table, not the labels themselves.
  static const char* const countLabel[] = {"[Count]=", nullptr};
  s.setKeywordTable(countLabel);
  s.write_long(static_cast<std::int32_t>(columns_.size()));
  for (const auto& c : columns_) PARTMODEL_RECORD_WRITE_ALL(s, (*c), CONTROLKIT_CONTAINERCOLUMN_RECORD);
}

void KAPESContainerControl::internalize_from_stream(CosPersistenceStream::Stream& s) {
  KAPESTextPart::internalize_from_stream(s);
  Environment* ev = ormel::ormelGetGlobalEnvironment();
  // The older layout has the spacing, two values no longer kept, and the attribute word in
  // hexadecimal. The two must still be read, or the attribute word and the column count would be
  // taken from the wrong place. Raising the version marks the part as holding the present layout.
  if (storedMinorVersion() < kContainerMinorVersion) {
    hSpacing_ = s.read_unsigned_long();
    s.read_unsigned_long();
    s.read_boolean();
    attributes_ = s.read_unsigned_long_hex();
    _set_ul_MinorVersion(ev, kContainerMinorVersion);
  } else {
    readSchemaAttributes(s);
  }
  const long count = s.read_long();
  // Loading replaces the columns; a count of 0 or less leaves the list empty.
  columns_.clear();
  cursor_ = -1;
  // A count the stream cannot hold ends at the stream's failure on the
  // first record it lacks.
  for (long i = 0; i < count && !s.host().exceptionPending(); ++i) {
    // A column read back counts as having text, even if that text is empty.
    auto c = std::make_unique<ContainerColumn>();
    CONTROLKIT_CONTAINERCOLUMN_RECORD(PARTMODEL_RECORD_READ, (*c))
    c->hasText = true;
    columns_.push_back(std::move(c));
  }
}

void KAPESContainerControl::describeAttributes(Environment* ev,
                                               std::vector<std::pair<std::string, std::string>>& out) {
  KAPESTextPart::describeAttributes(ev, out);
  describeSchemaAttributes(out);
  // One "Count" entry comes first, then one "Column" entry per column in list order.
  out.emplace_back("Count", std::to_string(columns_.size()));
  // A column's fields in their stream order, apart by blanks.
#define PARTMODEL_COLUMN_DESCRIBE(C, field, label, form) \
  description += (description.empty() ? "" : " ") + schemaDescribe(C.field, controlkit::StoredForm::form);
  for (const auto& c : columns_) {
    std::string description;
    CONTROLKIT_CONTAINERCOLUMN_RECORD(PARTMODEL_COLUMN_DESCRIBE, (*c))
    out.emplace_back("Column", description);
  }
#undef PARTMODEL_COLUMN_DESCRIBE
}
