/*
 * Fills a details-view list from a constant table: the constructor creates the columns, then turns
 * each table row into an object and adds it to the control. The container owns rows and columns
 * through its vectors and hands the control raw pointers to them. Lookups by code search the same
 * vector.
 */
#include "forms/sheetpages/kit/editcodes.h"

#include "forms/formshell/strings.h"

namespace {

struct EditCodeRow {
  const char *code, *commas, *negativeSign, *zeroBalance;
};

// Letters A-D, J-Q and W-Z, then the digits 1-9; shown in this order.
constexpr EditCodeRow kEditCodes[] = {
    {"A", "Y", "CR", "Y"},         {"B", "Y", "CR", " "},         {"C", " ", "CR", "Y"},
    {"D", " ", "CR", " "},         {"J", "Y", "- at end", "Y"},   {"K", "Y", "- at end", " "},
    {"L", " ", "- at end", "Y"},   {"M", " ", "- at end", " "},   {"N", "Y", "- at start", "Y"},
    {"O", "Y", "- at start", " "}, {"P", " ", "- at start", "Y"}, {"Q", " ", "- at start", " "},
    {"W", " ", " ", " "},          {"X", " ", " ", " "},          {"Y", " ", " ", " "},
    {"Z", " ", " ", " "},          {"1", "Y", " ", "Y"},          {"2", "Y", " ", " "},
    {"3", " ", " ", "Y"},          {"4", " ", " ", " "},          {"5", " ", " ", " "},
    {"6", " ", " ", " "},          {"7", " ", " ", " "},          {"8", " ", " ", " "},
    {"9", " ", " ", " "},
};

}  // namespace

EditCodeObject::EditCodeObject(const IString& code, const IString& commas, const IString& negativeSign,
                               const IString& zeroBalance)
    : IContainerObject(code), texts{commas, negativeSign, zeroBalance} {}

// Indexes 0 to 2 select the object's own texts, so kZeroBalance (2) reads texts[2]; from 3 up the
// base class answers.
IString EditCodeObject::columnText(unsigned long dataIndex) const {
  if (dataIndex < texts.size()) return texts[dataIndex];
  return IContainerObject::columnText(dataIndex);
}

EditCodeContainer::EditCodeContainer(IWindow* parent, IWindow* owner) : IContainerControl(kWindowId, parent, owner) {
  showDetailsView();
  columns.push_back(std::make_unique<IContainerColumn>());
  columns.push_back(std::make_unique<IContainerColumn>(EditCodeObject::kCommas));
  columns.push_back(std::make_unique<IContainerColumn>(EditCodeObject::kNegativeSign));
  columns.push_back(std::make_unique<IContainerColumn>(EditCodeObject::kZeroBalance));
  columns[1]->setHeadingText(RString(kCommasHeading));
  columns[2]->setHeadingText(RString(kNegativeSignHeading));
  columns[3]->setHeadingText(RString(kZeroBalanceHeading));
  for (auto& column : columns) addColumn(column.get());
  addEditCodes();
  fitAllColumns();
}

EditCodeContainer::~EditCodeContainer() {
  // Members are destroyed after this body has run, so the control has been told to drop its raw
  // pointers before the vectors delete the rows and columns.
  removeAllObjects();
  for (auto& column : columns) removeColumn(column.get());
}

void EditCodeContainer::addEditCodes() {
  for (const EditCodeRow& row : kEditCodes) {
    codes.push_back(std::make_unique<EditCodeObject>(IString(row.code), IString(row.commas),
                                                     IString(row.negativeSign), IString(row.zeroBalance)));
    // The object sits behind its own unique_ptr, so this pointer stays valid when push_back moves
    // the vector's storage.
    addObject(codes.back().get());
  }
}

EditCodeObject* EditCodeContainer::rowOf(const IString& code) const {
  // The result stays owned by the container, so callers must not delete it or keep it longer.
  for (const auto& row : codes)
    if (row->code() == code) return row.get();
  return nullptr;
}
