#include "runtime/partrun/persistent/gaugetypes.h"

#include "runtime/partrun/persistent/typedpcontrol.h"

namespace partrun {

namespace {

// A signed field of the record answered as an unsigned number.
template <class A>
struct SignedAsUnsigned {
  const char* name;
  std::int32_t A::*member;
};

template <class A, std::size_t N>
bool answerUnsigned(const SignedAsUnsigned<A> (&rows)[N], const A& a, std::string_view name, std::uint32_t& value) {
  for (const auto& row : rows)
    if (name == row.name) {
      value = static_cast<std::uint32_t>(a.*row.member);
      return true;
    }
  return false;
}

}  // namespace

struct ScrollBarTraits {
  static constexpr const char* kTypeName = "";
  static constexpr bool kSignedHeader = true;
  static constexpr Trailer kTrailer = Trailer::Signed;
  using A = ScrollBarAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {PARTRUN_VISIBLE_ROWS};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {
      PARTRUN_PLACE_ROWS};

  // RANGE and PAGESIZE are signed in the record and answered unsigned.
  static bool moreULong(const A& a, std::string_view name, std::uint32_t, std::uint32_t& value) {
    static constexpr SignedAsUnsigned<A> rows[] = {CONTROLKIT_SCROLLBAR_LINE(PARTRUN_LINE_UNSIGNED_ROW, _)};
    return answerUnsigned(rows, a, name, value);
  }

  static void read(RecordReader& r, A& a) {
    readPlacement(r, a);
    CONTROLKIT_STATE_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_SCROLLBAR_STYLE_LINE(PARTRUN_STYLE_READ, _)
    CONTROLKIT_SCROLLBAR_LINE(PARTRUN_LINE_READ, _)
    const std::uint32_t major = a.versionMajor;
    CONTROLKIT_SCROLLBAR_KIND_LINE(PARTRUN_RECORD_READ, a)
  }
};

template class TypedPControl<ScrollBarAttributes, ScrollBarTraits>;

// Records from major version 4 on add the visibility, range and step; older
// ones take 1, 100 and 10.
struct ProgressBarTraits {
  static constexpr const char* kTypeName = "KAPESProgressBar";
  static constexpr Trailer kTrailer = Trailer::Signed;
  using A = ProgressBarAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {PARTRUN_VISIBLE_ROWS};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {
      PARTRUN_PLACE_ROWS};

  static bool moreULong(const A& a, std::string_view name, std::uint32_t, std::uint32_t& value) {
    static constexpr SignedAsUnsigned<A> rows[] = {CONTROLKIT_PROGRESSBAR_LINE(PARTRUN_LINE_UNSIGNED_ROW, _)};
    return answerUnsigned(rows, a, name, value);
  }

  static void read(RecordReader& r, A& a) {
    readPlacement(r, a);
    CONTROLKIT_PROGRESSBAR_VISIBLE_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_PROGRESSBAR_LINE(PARTRUN_LINE_READ, _)
  }
};

// Records from major version 4 on add the visibility, the styles and the
// file; older ones take 1, 8 and no file.
struct AnimationControlTraits {
  static constexpr const char* kTypeName = "KAPESAnimationControl";
  static constexpr Trailer kTrailer = Trailer::Signed;
  using A = AnimationControlAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {PARTRUN_VISIBLE_ROWS PARTRUN_STYLES_ROWS};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {PARTRUN_POINT_ROWS};
  static constexpr QueryRow<A, IString> kString[] = {CONTROLKIT_ANIMATIONCONTROL_LINE(PARTRUN_LINE_STRING_ROW, _)};

  static void read(RecordReader& r, A& a) {
    readPoint(r, a);
    CONTROLKIT_ANIMATIONCONTROL_VISIBLE_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_ANIMATIONCONTROL_LINE(PARTRUN_LINE_READ, _)
  }
};

template class TypedPControl<ProgressBarAttributes, ProgressBarTraits>;
template class TypedPControl<AnimationControlAttributes, AnimationControlTraits>;

void ScrollBarPControl::restore(const char* record) {
  restoreInto(*this, record);
  setPartType(attributes().vertical ? "KAPESVScrollBar" : "KAPESHScrollBar");
}

}  // namespace partrun
