// IDMItem: one item of a drag, as the class library hands it to a drop
// target: the renderings it carries (tested by name), its name text, the
// operation the user asked for and the process the drag started in. A
// drag's data is text only: it never carries addresses between processes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/win/exports.h"

class PLAT_EXPORT IDMItem {
public:
  // The operations of a drag: the default (no key held), copy (Ctrl), move
  // (Shift), link, and the pass-through one a target offers unchanged.
  enum Operation : int { kOpDefault = 0, kOpCopy = 1, kOpMove = 2, kOpLink = 3, kOpPassThrough = 4, kOpOther = 9 };

  IDMItem(std::string name, std::vector<std::string> renderings, Operation operation = kOpDefault);
  // The item's two names: the target name (name) and the source name,
  // which is the target name unless the item was given one of its own.
  const std::string& name() const { return name_; }
  const std::string& sourceName() const { return sourceName_.empty() ? name_ : sourceName_; }
  void setSourceName(std::string name) { sourceName_ = std::move(name); }
  bool hasRendering(const std::string& rendering) const;
  const std::vector<std::string>& renderings() const { return renderings_; }
  Operation operation() const { return operation_; }
  void setOperation(Operation operation) { operation_ = operation; }
  // The id of the process the drag started in; this process's by default.
  long sourceProcess() const { return sourceProcess_; }
  void setSourceProcess(long process) { sourceProcess_ = process; }
  bool fromThisProcess() const;

  // The item as the text a drag carries between windows (its own data
  // format), and back; nullopt for a text that is no item. A source name of
  // its own follows the name on a line "source=".
  static constexpr const char* kMimeType = "application/x-ostrin-dragitem";
  std::string toText() const;
  static std::optional<IDMItem> fromText(const std::string& text);

private:
  std::string name_;
  std::string sourceName_;
  std::vector<std::string> renderings_;
  Operation operation_;
  long sourceProcess_;
};

// The indicator a drop target shows while the pointer is over it.
enum class DropIndicator : int { kNotHere = 0, kOk = 1, kNever = 3 };
