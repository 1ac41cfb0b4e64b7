// The persistent parts of the types the library serves: each holds its
// type's attribute record, which the type's creator reads in place.
#pragma once

#include <list>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/partrun/persistent/lineitems.h"
#include "runtime/partrun/persistent/pcontrolbase.h"

namespace partrun {

// A persistent part with the attribute record `Attrs` and the three query
// tables of `Traits` (the types are made in parttypes.cpp).
template <class Attrs, class Traits>
class PLAT_TEST_EXPORT TypedPControl : public PControlBase {
public:
  TypedPControl();
  // An empty part filled by `restore` from `record`.
  explicit TypedPControl(const char* record);

  std::uint32_t queryULongAttribute(const char* name, std::uint32_t index) override;
  std::int32_t queryLongAttribute(const char* name, std::uint32_t index) override;
  const char* queryStringAttribute(const char* name, std::uint32_t index) override;
  void restore(const char* record) override;
  void takeFrom(TypedPControl& other) {
    takeBase(other);
    attrs_ = other.attrs_;
  }
  const Attrs& attributes() const { return attrs_; }

protected:
  void readFields(RecordReader& reader) override;
  Attrs& mutableAttributes() { return attrs_; }

private:
  // Keeps a text made for a query for the part's life.
  const char* keep(std::string_view name, std::uint32_t index, const IString& made);

  Attrs attrs_;
  // The texts made for queries, by name and index: each stays as it was
  // answered (a later, different text is kept beside it).
  std::map<std::pair<std::string, std::uint32_t>, std::list<IString>> held_;
};

struct EntryFieldAttributes : VersionPiece, FontPiece, StylePiece, Placement, ColorPiece, LinkPiece, DragDropPiece, StatePiece {
  CONTROLKIT_ENTRYFIELD_TEXT_LINE(PARTRUN_LINE_MEMBER, _)
  CONTROLKIT_FORMATTEXTWINDOW_LINE(PARTRUN_LINE_MEMBER, _)
  CONTROLKIT_FORMATENTRYWINDOW_LINE(PARTRUN_LINE_MEMBER, _)
  CONTROLKIT_ENTRYFIELD_MESSAGE_LINE(PARTRUN_LINE_MEMBER, _)
  CONTROLKIT_ENTRYFIELD_LIMIT_LINE(PARTRUN_LINE_MEMBER, _)
  CONTROLKIT_ENTRYFIELD_LINE(PARTRUN_LINE_MEMBER, _)
  std::uint32_t autoScroll = 0, readOnly = 0, namedValueCount = 0;
};

struct FrameWindowAttributes : VersionPiece, FontPiece, StylePiece, Placement, ColorPiece, StatePiece {
  CONTROLKIT_LABEL_LINE(PARTRUN_LINE_MEMBER, _)
  CONTROLKIT_FRAMEWINDOW_LINE(PARTRUN_LINE_MEMBER, _)
  std::uint32_t center = 0, contextHelpButton = 0, focusHelp = 0, namedValueCount = 0, termOnClose = 0;
};

struct PushButtonAttributes : VersionPiece, FontPiece, StylePiece, Placement, ColorPiece, LinkPiece, StatePiece {
  CONTROLKIT_LABEL_LINE(PARTRUN_LINE_MEMBER, _)
  std::uint32_t border = 0, helpEnable = 0, namedValueCount = 0;
  CONTROLKIT_PUSHBUTTON_LINE(PARTRUN_LINE_MEMBER, _)
};

struct StaticTextAttributes : VersionPiece, FontPiece, StylePiece, Placement, ColorPiece, LinkPiece, DragDropPiece, StatePiece {
  CONTROLKIT_LABEL_LINE(PARTRUN_LINE_MEMBER, _)
  CONTROLKIT_FORMATTEXTWINDOW_LINE(PARTRUN_LINE_MEMBER, _)
  std::uint32_t namedValueCount = 0;
};

struct EntryFieldTraits;
struct FrameWindowTraits;
struct PushButtonTraits;
struct StaticTextTraits;

using EntryFieldPControl = TypedPControl<EntryFieldAttributes, EntryFieldTraits>;
using FrameWindowPControl = TypedPControl<FrameWindowAttributes, FrameWindowTraits>;
using PushButtonPControl = TypedPControl<PushButtonAttributes, PushButtonTraits>;
using StaticTextPControl = TypedPControl<StaticTextAttributes, StaticTextTraits>;

}  // namespace partrun

namespace partrun {
extern template class TypedPControl<EntryFieldAttributes, EntryFieldTraits>;
extern template class TypedPControl<FrameWindowAttributes, FrameWindowTraits>;
extern template class TypedPControl<PushButtonAttributes, PushButtonTraits>;
extern template class TypedPControl<StaticTextAttributes, StaticTextTraits>;
}  // namespace partrun
