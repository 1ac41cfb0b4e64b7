// The text of a component's executable part definitions (".DUV") as its
// writer (the designer's code library) and its readers (the run time, the
// build-time validation, the part libraries) share it: the two marks, the
// header keys and the text item "%&", the text, "&%", in which the parts'
// attribute texts and the message references hold their texts.
//
// Inside the item every "&" of the text is written "&#", a line feed "&n"
// and a carriage return "&r", so no text can hold the "&%" that ends the
// item nor break its line; the reader turns them back and keeps any other
// "&" as it stands.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win/exports.h"

namespace controlkit {

// The first line that is not a comment, and the line that ends the header.
inline constexpr std::string_view kDefinitionsMark = "ObjectDefinitionExecutable";
inline constexpr std::string_view kPartDefinitionsMark = "PartDefinitions";
// A line whose first character is this is a comment wherever it stands.
inline constexpr char kDefinitionsComment = '/';
// The header keys, word 1 of a header line.
inline constexpr std::string_view kMessageBoxKey = "MessageBox";
inline constexpr std::string_view kMessageReferenceKey = "MessageReference";
inline constexpr std::string_view kVersionNumberKey = "VersionNumber";
inline constexpr std::string_view kActionLinkPartsKey = "ActionLinkParts";
inline constexpr std::string_view kMessageFileKey = "MessageFile";
inline constexpr std::string_view kNoMessageIdKey = "NoMessageID";

inline constexpr std::string_view kTextItemOpen = "%&";
inline constexpr std::string_view kTextItemClose = "&%";

// "%&", the text escaped, "&%".
PLAT_EXPORT std::string textItem(std::string_view text);

struct TextItem {
  std::string text;      // as the writer was given it
  std::size_t close;     // where the "&%" that ends the item stands
  std::size_t end;       // just behind that "&%"
};

// The item that opens at `at` of `line`: the two characters there are
// taken as its "%&" unchecked (a record's reader stands on one by the
// record's layout), and the first "&" followed by "%" behind them ends it.
// Nothing when the line ends before the open mark is whole or before an
// end mark. With `window`, each search for the next "&" looks at most that
// many characters ahead (a record's limit). Never reads outside the line.
PLAT_EXPORT std::optional<TextItem> readTextItem(std::string_view line, std::size_t at,
                                                 std::size_t window = std::string_view::npos);

}  // namespace controlkit
