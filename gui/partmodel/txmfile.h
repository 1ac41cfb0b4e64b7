// The message text file of a project (".txm"): a prefix section of three
// letters, then one section per message, named by its prefix and four
// digits: "ABC0001E: alias::: text".
#pragma once

#include <string>
#include "gui/partmodel/indxfile.h"
#include "platform/win/exports.h"

class PLAT_EXPORT TxmFile : public IndxFile {
public:
  TxmFile(const std::string& fileStub, const std::string& extension);

  std::string newSectionBegins(const std::string& line) override;
  // The message's text: after its first "::: ", else after its first ": ".
  std::string extract(const std::string& name) override;
  std::string extractAlias(const std::string& name);
  std::string getMsgType(const std::string& name);
  // Stores the message as name, type, ": ", alias, "::: " and text; 0 when
  // the type is none of "E", "H", "I", "P", "W" and "?" ("?": deleted).
  int save(const std::string& text, const std::string& name, const std::string& type, const std::string& alias);
  int save(const std::string&, const std::string&) override { return 1; }
  using IndxFile::remove;
  // Marks the message deleted, keeping its number taken.
  void remove(const std::string& name) override;
  long getMsgId() const;
  long getFirstNotEffectiveNum() const;
  std::string getFirstEffectiveIdx() const { return getNextEffectiveIdx(prefix_); }
  std::string getNextEffectiveIdx(const std::string& after) const;
  const std::string& prefix() const { return prefix_; }

protected:
  bool sectionShaped(const std::string& line) const override;

private:
  static bool messageLine(const std::string& line);
  static bool prefixLine(const std::string& line);
  std::string prefix_;
};
