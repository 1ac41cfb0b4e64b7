// The edit codes of a numeric field as a list: one row per code with how it
// edits a value (commas, the negative sign, a zero balance), in the order
// the codes are usually listed.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/classlib/gui/icontainer.h"
#include "platform/win/exports.h"

// One row: the code as the object's text, then its three properties.
class PLAT_TEST_EXPORT EditCodeObject : public IContainerObject {
 public:
  enum Column : unsigned long { kCommas = 0, kNegativeSign = 1, kZeroBalance = 2 };
  EditCodeObject(const IString& code, const IString& commas, const IString& negativeSign, const IString& zeroBalance);
  IString code() const { return iconText(); }
  IString columnText(unsigned long dataIndex) const override;
  unsigned long helpId() const override { return 28057; }

 private:
  std::array<IString, 3> texts;
};

class PLAT_TEST_EXPORT EditCodeContainer : public IContainerControl {
 public:
  static constexpr unsigned long kWindowId = 857;
  static constexpr unsigned long kCommasHeading = 10330, kNegativeSignHeading = 10331, kZeroBalanceHeading = 10332;
  EditCodeContainer(IWindow* parent, IWindow* owner);
  ~EditCodeContainer() override;
  // The row of a code (its text); null for a code the list does not hold.
  EditCodeObject* rowOf(const IString& code) const;
  const std::vector<std::unique_ptr<EditCodeObject>>& rows() const { return codes; }

 private:
  void addEditCodes();
  std::vector<std::unique_ptr<EditCodeObject>> codes;
  std::vector<std::unique_ptr<IContainerColumn>> columns;
};
