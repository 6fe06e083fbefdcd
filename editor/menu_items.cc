#include "editor/menu_items.h"

#include <array>

namespace {
using enum ItemKind;
using C = ColorField;

// The editor's letters D to O follow the screen, not the record.
constexpr std::array<MenuItem, 17> kItems = {{
    {'A', "APath to CONFIG.TG  : ", 1, 3, 26, text, C::programInfo, 40},
    {'B', "BOutput File        : ", 1, 4, 26, text, C::programInfo, 12},
    {'C', "CAvoided Dir List   : ", 1, 5, 26, text, C::programInfo, 12},
    {'D', "DProgram Info Color : ", 1, 6, 26, color, C::programInfo, 0},
    {'E', "EBBS Name Color     : ", 1, 7, 26, color, C::bbsName, 0},
    {'F', "FDate Color         : ", 1, 8, 26, color, C::date, 0},
    {'G', "GBorder Color       : ", 1, 9, 26, color, C::border, 0},
    {'H', "HCategory Color     : ", 1, 10, 26, color, C::category, 0},
    {'I', "ITotals Color       : ", 1, 11, 26, color, C::totals, 0},
    {'J', "JToday's Totals Color : ", 40, 4, 67, color, C::todayTotals, 0},
    {'K', "KBPS Rates Color      : ", 40, 5, 67, color, C::bpsRates, 0},
    {'L', "LBPS Percents Color   : ", 40, 6, 67, color, C::bpsPercents, 0},
    {'M', "MTop Files Color      : ", 40, 7, 67, color, C::topFiles, 0},
    {'N', "NFile Downloads Color : ", 40, 8, 67, color, C::fileDownloads, 0},
    {'O', "OFile Ranking Color   : ", 40, 9, 67, color, C::fileRanking, 0},
    {'P', "PReset to Default Values", 40, 10, 0, reset, C::programInfo, 0},
    {'Q', "QQuit VORNEDAL Config", 40, 11, 0, quit, C::programInfo, 0},
}};
}  // namespace

const MenuItem& MenuItemFor(char key) { return kItems.at(key - 'A'); }

std::string TextValue(const BulletinSettings& settings, char key) {
  switch (key) {
    case 'A': return settings.configPath();
    case 'B': return settings.outputFile();
    default: return settings.avoidFile();
  }
}

void SetTextValue(BulletinSettings& settings, char key, std::string_view value) {
  switch (key) {
    case 'A': settings.setConfigPath(value); break;
    case 'B': settings.setOutputFile(value); break;
    default: settings.setAvoidFile(value); break;
  }
}
