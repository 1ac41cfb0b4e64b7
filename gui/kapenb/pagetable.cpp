#include "gui/kapenb/pagetable.h"

#include <array>
#include <utility>

namespace kapenb {

namespace {

constexpr unsigned long kVendorType = 0x7fff;

PageEntry general() { return {17210, 18041, PageKind::General}; }
PageEntry size() { return {17340, 18259, PageKind::Size}; }
PageEntry colour() { return {17050, 18050, PageKind::Colour}; }
PageEntry font() { return {17200, 18049, PageKind::Font}; }
PageEntry namePair() { return {17470, 18051, PageKind::NamePair}; }
PageEntry notes() { return {19100, 18244, PageKind::Notes}; }
PageEntry reference() { return {17420, 18047, PageKind::Reference}; }
PageEntry styles(unsigned long id) { return {id, stylesTabText(id), PageKind::Styles}; }
PageEntry other(unsigned long id, unsigned long tab, long argument = 0) {
  return {id, tab, PageKind::Other, argument};
}
// The data type page and the format page of the entry-like types.
PageEntry dataType(unsigned long id) { return other(id, 18044); }
PageEntry format(long entryMode) { return other(17170, 18055, entryMode); }

}  // namespace

unsigned long stylesTabText(unsigned long dialogId) {
  static constexpr std::array kStylesPages = {17020ul, 17035ul, 17040ul, 17080ul, 17150ul, 17240ul, 17280ul,
                                              17320ul, 17362ul, 17370ul, 17390ul, 17410ul, 17450ul, 17520ul,
                                              17565ul, 17570ul, 17680ul, 17770ul, 17904ul, 17950ul, 17970ul,
                                              17982ul};
  switch (dialogId) {
    case 17035: return 18058;
    case 17680: return 18046;
    case 17970: return 18082;
    case 17565: return 18056;
    default: break;
  }
  for (unsigned long id : kStylesPages)
    if (id == dialogId) return 18040;
  return 0;
}

std::vector<PageEntry> pagesOfType(unsigned long type) {
  type &= 0xffff;
  if (type == 4000 || type == 4001) type = 26;
  std::vector<PageEntry> middle;
  bool withSize = true;
  switch (type) {
    case 0: middle = {other(17010, 18040), namePair()}; break;
    case 1: return {general(), font(), colour(), other(17014, 18006), notes()};
    case 2: middle = {styles(17040), namePair(), font(), colour()}; break;
    case 3:
      middle = {reference(), styles(17080), other(17930, 18057), other(17070, 18044), font(), colour()};
      break;
    case 4:
      middle = {other(17830, 18040), other(17840, 18056), other(17860, 18053), font(), colour()};
      break;
    case 5: middle = {other(17140, 18040)}; break;
    case 6:
      middle = {reference(), styles(17150), dataType(17110), format(1), other(17650, 18043),
                namePair(),  font(),        colour()};
      break;
    case 7:
    case 8: middle = {styles(17680), other(17690, 18040), other(17710, 18056), font()}; break;
    case 9: middle = {other(17240, 18040), styles(17035)}; break;
    case 10: middle = {font(), colour()}; break;
    case 12: middle = {other(17270, 18040), namePair(), colour()}; break;
    case 13: middle = {styles(17280), other(17930, 18057), namePair(), font(), colour()}; break;
    case 14: middle = {other(17300, 18040), namePair(), colour()}; break;
    case 15:
    case 31:
    case 34:
    case 35:
    case 36: return {general(), notes()};
    case 16: return {general(), styles(17320), notes()};
    case 17: return {general(), styles(17362), font(), colour(), notes()};
    case 18: middle = {other(17370, 18040), font(), colour()}; break;
    case 20: middle = {styles(17770), other(17790, 18052), font()}; break;
    case 21: middle = {styles(17390)}; break;
    case 22: middle = {styles(17020), styles(17035), font(), colour()}; break;
    case 23: middle = {styles(17410), font(), colour()}; break;
    case 25:
      middle = {other(17480, 18040), other(17500, 18005), other(17800, 18059), namePair(), font(), colour()};
      break;
    case 26: middle = {styles(17520), font(), colour()}; break;
    case 28: middle = {other(17590, 18040), dataType(17540), format(0), font(), colour()}; break;
    case 29: middle = {styles(17570), styles(17565), other(17550, 18048), font(), colour()}; break;
    case 30:
      withSize = false;
      middle = {reference(), styles(17450), dataType(17110), format(1), other(17650, 18043)};
      break;
    case 32: middle = {other(17640, 18040), namePair()}; break;
    case 37: middle = {other(17910, 18047, 1), other(17909, 18054, 0)}; break;
    case 38: middle = {styles(17950), other(17941, 18245), font(), colour()}; break;
    case 39: middle = {styles(17982), styles(17970), font(), colour()}; break;
    case 40: break;
    case 41: middle = {other(17336, 18040)}; break;
    case 42: middle = {other(17645, 18040)}; break;
    case 43: middle = {other(17810, 18256)}; break;
    case 44: return {general(), styles(17904), notes()};
    case 45: middle = {other(17620, 18040, 1)}; break;
    case 46: middle = {other(17620, 18040, 0)}; break;
    case 47: middle = {other(17810, 18256)}; break;
    default: return {};
  }
  std::vector<PageEntry> pages{general()};
  if (withSize) pages.push_back(size());
  pages.insert(pages.end(), middle.begin(), middle.end());
  pages.push_back(notes());
  return pages;
}

NotebookFrame frameOfType(unsigned long type) {
  type &= 0xffff;
  static constexpr std::array<std::pair<unsigned long, NotebookFrame>, 43> kFrames = {{
      {0, {19019, 18031}},  {1, {19005, 18014}},  {2, {19001, 18010}},  {3, {19000, 18011}},
      {4, {19027, 18038}},  {5, {19002, 18029}},  {6, {19006, 18015}},  {7, {19004, 18013}},
      {8, {19004, 18013}},  {9, {19024, 18027}},  {10, {19007, 18016}}, {12, {19018, 18030}},
      {13, {19008, 18017}}, {14, {19022, 18035}}, {15, {19017, 18028}}, {16, {19010, 18019}},
      {17, {19020, 18033}}, {18, {19009, 18018}}, {20, {19025, 18036}}, {21, {19011, 18020}},
      {22, {19003, 18012}}, {23, {19012, 18021}}, {25, {19013, 18022}}, {26, {19014, 18023}},
      {28, {19015, 18024}}, {29, {19021, 18032}}, {30, {19023, 18034}}, {31, {19029, 18009}},
      {32, {19016, 18025}}, {34, {19026, 18037}}, {35, {19028, 18039}}, {36, {19026, 18037}},
      {37, {19060, 18240}}, {38, {19061, 18247}}, {39, {19062, 18248}}, {40, {19063, 18249}},
      {41, {19065, 18251}}, {42, {19066, 18250}}, {43, {19064, 18252}}, {44, {19067, 18253}},
      {45, {19068, 18254}}, {46, {19069, 18255}}, {47, {19070, 18258}},
  }};
  if (type == 4000 || type == 4001) type = 26;
  if (type == kVendorType) return {20003, 0};
  for (const auto& [t, frame] : kFrames)
    if (t == type) return frame;
  return {0, 0};
}

}  // namespace kapenb
