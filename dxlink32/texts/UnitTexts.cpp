// Unit texts by unit code. Units are international symbols, so only a few differ by language.
#include "TextTable.h"

#include <algorithm>
#include <utility>

namespace dx::texts {

namespace {

constexpr int kLastUnitCode = 193;

// clang-format off
constexpr std::pair<int, std::string_view> kUnits[] = {
    {1, "°C"}, {2, "°F"}, {3, "K"},
    {18, "inHg(0°C)"}, {19, "inHg(60°F)"},
    {20, "bar"}, {21, "mbar"}, {22, "Pascal"}, {23, "hPascal"}, {24, "kPascal"}, {25, "MPascal"},
    {26, "kg/cm^2"}, {27, "mmHg"}, {28, "PSI"},
    {30, "S/cm"}, {31, "mS/cm"}, {32, "µS/cm"},
    {40, "pH"}, {42, "rH"},
    {45, "mg/l O2"}, {46, "% Sat O2"}, {47, "% O2"},
    {53, "Hz"},
    {60, "m/s"}, {61, "km/h"}, {62, "mph"},
    {70, "mm"}, {71, "m"}, {72, "inch"}, {73, "ft"}, {74, "cm"}, {75, "km"},
    {79, "l/s"}, {80, "l/h"}, {81, "l/min"}, {82, "m^3/h"}, {83, "m^3/min"}, {84, "nm^3/h"},
    {85, "ml/s"}, {86, "ml/min"}, {87, "ml/h"}, {88, "m^3/s"},
    {90, "g"}, {91, "kg"}, {92, "N"}, {93, "Nm"}, {94, "t"},
    {100, "A"}, {101, "mA"}, {102, "µA"},
    {105, "V"}, {106, "mV"}, {107, "µV"},
    {111, "W"}, {112, "kW"}, {115, "Wh"}, {116, "kWh"}, {117, "mW/cm^2"}, {119, "Wh/m2"},
    {120, "mOhm"}, {121, "Ohm"}, {122, "kOhm"}, {123, "MOhm"}, {125, "kOhm*cm"}, {126, "MOhm*cm"},
    {130, "cd"}, {131, "lx"}, {132, "lm"},
    {150, "%"}, {151, "°"}, {152, "ppm"}, {153, "ppb"},
    {160, "g/kg"}, {161, "g/m^3"}, {162, "mg/m^3"}, {163, "µg/m^3"},
    {170, "kJ/kg"}, {171, "kcal/kg"}, {172, "mg/l"}, {173, "g/l"},
    {175, "dB"}, {176, "dBm"}, {177, "dBA"},
    {190, "sone"}, {191, "phon"}, {192, "µPa"}, {193, "db(SPL)"},
};

constexpr TextRow kUnitsByLanguage[] = {
    // code  German, English, Czech, Spanish, French
    {10, {"% r.F.", "% RH", "% r.v.", "% RH", "% H.R."}},
    {29, {"mm H20", "mm H2O", "mm H2O", "mm H20", "mm H20"}},
    {50, {"U/min", "rpm", "rpm", "rpm", "tr/mn"}},
    {55, {"Impulse", "pulses", "Impulse", "Pulsos", "Impulsions"}},
    {63, {"Knoten", "knots", "knots", "knots", "knots"}},
};
// clang-format on

} // namespace

std::string_view unitName(int code, Language language) {
    if (code == 0) {
        return " ";
    }
    if (code < 0 || code > kLastUnitCode) {
        return "?";
    }
    if (const TextRow* row = findRow(kUnitsByLanguage, code)) {
        return inLanguage(*row, language);
    }
    const auto it = std::find_if(std::begin(kUnits), std::end(kUnits),
                                 [code](const auto& unit) { return unit.first == code; });
    return it == std::end(kUnits) ? std::string_view("?") : it->second;
}

} // namespace dx::texts
