#include "editor/menu_items.h"

#include <array>

namespace {
using enum ItemKind;
using C = ColorField;
using S = BulletinSettings;

// The editor's letters D to O follow the screen, not the record.
constexpr std::array<MenuItem, 17> kItems = {{
    {'A', "APath to CONFIG.TG  : ", 1, 3, 26, kText, "Enter new CONFIG.TG path: ",
     40, &S::configPath, &S::setConfigPath, {}},
    {'B', "BOutput File        : ", 1, 4, 26, kText, "Enter new output file: ",
     12, &S::outputFile, &S::setOutputFile, {}},
    {'C', "CAvoided Dir List   : ", 1, 5, 26, kText, "Enter new avoid dirs list: ",
     12, &S::avoidFile, &S::setAvoidFile, {}},
    {'D', "DProgram Info Color : ", 1, 6, 26, kColor, "Enter new program info color: ",
     0, nullptr, nullptr, C::kProgramInfo},
    {'E', "EBBS Name Color     : ", 1, 7, 26, kColor, "Enter new BBS name color: ",
     0, nullptr, nullptr, C::kBbsName},
    {'F', "FDate Color         : ", 1, 8, 26, kColor, "Enter new date color: ",
     0, nullptr, nullptr, C::kDate},
    {'G', "GBorder Color       : ", 1, 9, 26, kColor, "Enter new border color: ",
     0, nullptr, nullptr, C::kBorder},
    {'H', "HCategory Color     : ", 1, 10, 26, kColor, "Enter new category color: ",
     0, nullptr, nullptr, C::kCategory},
    {'I', "ITotals Color       : ", 1, 11, 26, kColor, "Enter new totals color: ",
     0, nullptr, nullptr, C::kTotals},
    {'J', "JToday's Totals Color : ", 40, 4, 67, kColor, "Enter new today's totals name color: ",
     0, nullptr, nullptr, C::kTodayTotals},
    {'K', "KBPS Rates Color      : ", 40, 5, 67, kColor, "Enter new bps rates color: ",
     0, nullptr, nullptr, C::kBpsRates},
    {'L', "LBPS Percents Color   : ", 40, 6, 67, kColor, "Enter new bps percents color: ",
     0, nullptr, nullptr, C::kBpsPercents},
    {'M', "MTop Files Color      : ", 40, 7, 67, kColor, "Enter new top files color: ",
     0, nullptr, nullptr, C::kTopFiles},
    {'N', "NFile Downloads Color : ", 40, 8, 67, kColor, "Enter new file downloads color: ",
     0, nullptr, nullptr, C::kFileDownloads},
    {'O', "OFile Ranking Color   : ", 40, 9, 67, kColor, "Enter new file ranking color: ",
     0, nullptr, nullptr, C::kFileRanking},
    {'P', "PReset to Default Values", 40, 10, 0, kReset, "", 0, nullptr, nullptr, {}},
    {'Q', "QQuit VORNEDAL Config", 40, 11, 0, kQuit, "", 0, nullptr, nullptr, {}},
}};
}  // namespace

std::span<const MenuItem> MenuItems() { return kItems; }

std::string_view MenuKeys() {
  static const std::string kKeys = [] {
    std::string k;
    for (const MenuItem& item : kItems) k += item.key;
    return k;
  }();
  return kKeys;
}

// The letters run on from the first without a gap.
const MenuItem& MenuItemFor(char key) { return kItems.at(key - kItems.front().key); }

std::string TextValue(const BulletinSettings& settings, char key) {
  return (settings.*MenuItemFor(key).value)();
}

void SetTextValue(BulletinSettings& settings, char key, std::string_view value) {
  (settings.*MenuItemFor(key).setValue)(value);
}
