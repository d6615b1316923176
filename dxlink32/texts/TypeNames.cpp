// Model names of the device types, by product group and type code of the module ID.
#include "Texts.h"

#include <algorithm>
#include <span>
#include <utility>

namespace dx::texts {

namespace {

// Type codes are the signed byte of bits 27..20; codes from 128 up appear as negative numbers.
using TypeRow = std::pair<int, std::string_view>;

// clang-format off
// Group 0: bus modules (sensor modules, loggers, bus nodes, interface units, outputs).
constexpr TypeRow kBusModules[] = {
    {0, "DXS 100"}, {2, "DXS 120"}, {18, "DXS 300 rF"},
    {32, "PL 20-T"}, {33, "PL 20-TT"}, {34, "PL 20-TH"}, {35, "PL 20-U"}, {37, "PL 20-I"},
    {48, "PL 40-T"}, {50, "PL 40-TH"}, {55, "PL 40-P"}, {56, "PL 40-PD"},
    {82, "PL 80-TH"}, {88, "PL 80-N"},
    {96, "Tessik 4"}, {98, "Tessik 8"},
    // 112 and 113 are two hardware revisions of the same interface unit.
    {112, "DXU 232"}, {113, "DXU 232"}, {114, "DXU 485"},
    {118, "DXA 20"}, {119, "DXA 40"}, {120, "DXD 10"}, {121, "DXD 20"},
    {-128, "PL Multi 4"}, {-126, "PL Multi 8"}, {-112, "DXR 2"}, {-110, "DXR 4"},
};

// Group 3: handheld instruments of the KVT series.
constexpr TypeRow kKvtSeries[] = {
    {1, "KVT 1100"}, {2, "KVT 1110"}, {3, "KVT 1120"}, {4, "KVT 1150"}, {5, "KVT 1170"},
    {6, "KVT 1200"}, {7, "KVT 1220"}, {8, "KVT 1250"}, {9, "KVT 1300"},
    {16, "KVT 2000"}, {17, "KVT 2010"}, {18, "KVT 2020"}, {19, "KVT 2050"}, {20, "KVT 2100"},
    {21, "KVT 2110"}, {22, "KVT 2150"}, {23, "KVT 2200"}, {24, "KVT 2250"}, {25, "KVT 2300"},
    {32, "KVT 3100"}, {33, "KVT 3110"}, {34, "KVT 3120"}, {35, "KVT 3150"}, {36, "KVT 3160"},
    {37, "KVT 3200"}, {38, "KVT 3210"}, {39, "KVT 3250"}, {40, "KVT 3300"}, {41, "KVT 3350"},
    {48, "KVT 4100 pH"}, {49, "KVT 4110 pH"}, {50, "KVT 4150 Redox"}, {51, "KVT 4200 LF"}, {52, "KVT 4210 LF"},
    {53, "KVT 4250 LF"}, {54, "KVT 4300 pH/LF"}, {55, "KVT 4310 pH/LF"}, {56, "KVT 4400 SAL"}, {57, "KVT 4450 TDS"},
    {64, "KVT 5100 O2"}, {65, "KVT 5110 O2"}, {66, "KVT 5150 O2"}, {67, "KVT 5200 O2"}, {68, "KVT 5250 O2"},
    {69, "KVT 5300 CO"}, {70, "KVT 5310 CO"}, {71, "KVT 5400 CO2"}, {72, "KVT 5410 CO2"}, {73, "KVT 5500 Gas"},
    {80, "KVT 6100"}, {81, "KVT 6110"}, {82, "KVT 6150"}, {83, "KVT 6200"}, {84, "KVT 6250"},
    {85, "KVT 6300 Lux"}, {86, "KVT 6310 Lux"}, {87, "KVT 6400 dB"}, {88, "KVT 6410 dB"}, {89, "KVT 6500 U/I"},
    {96, "KVT 7100 Logger"}, {97, "KVT 7200 Logger"}, {98, "KVT 7300 Logger"},
    {112, "KVT 8100 Multi"}, {113, "KVT 8110 Multi"}, {114, "KVT 8200 Multi"}, {115, "KVT 8210 Multi"},
    // Service and calibration firmware answers with either code.
    {-128, "KVT Service"}, {-127, "KVT Service"},
};

// Group 4: handheld pressure and humidity instruments of the second line.
constexpr TypeRow kPressureHumidityLine[] = {
    {20, "PHM 200"}, {22, "PHM 220"}, {34, "PHM 340"}, {37, "PHM 370"}, {38, "PHM 380"}, {41, "PHM 410"},
    {48, "HHM 480"},
    // The same humidity meter with its sensor on a cable or built in.
    {65, "HHM 650"}, {66, "HHM 650"},
    {-128, "PHM Pro"},
};

// Group 5: bus modules built for an OEM customer.
constexpr TypeRow kOemModules[] = {
    {0, "XS 100 OEM"}, {2, "XS 120 OEM"}, {34, "XL 20-TH OEM"}, {37, "XL 20-I OEM"},
    {82, "XL 80-TH OEM"}, {88, "XL 80-N OEM"}, {98, "XK 8 OEM"}, {100, "XK 16 OEM"}, {-110, "XR 4 OEM"},
};

// Group 6: handheld instruments of the third line.
constexpr TypeRow kThirdLine[] = {
    {1, "KVH 10 T"}, {2, "KVH 12 T"}, {3, "KVH 14 TT"}, {5, "KVH 20 Pt"}, {6, "KVH 22 Pt"}, {7, "KVH 24 Pt"},
    {9, "KVH 30 IR"},
    {20, "KVH 40 rF"}, {21, "KVH 42 rF"}, {22, "KVH 44 rF"}, {23, "KVH 46 rF"},
    {34, "KVH 50 P"}, {35, "KVH 52 P"}, {36, "KVH 54 PD"}, {37, "KVH 56 PD"},
    {39, "KVH 60 pH"}, {40, "KVH 62 pH"}, {41, "KVH 64 Redox"},
    {48, "KVH 70 LF"}, {49, "KVH 72 LF"}, {50, "KVH 74 O2"}, {51, "KVH 76 O2"}, {52, "KVH 78 CO2"},
    {57, "KVH 80 U/I"},
    {70, "KVH 90 Lux"},
};
// clang-format on

std::span<const TypeRow> typesOfGroup(std::uint32_t group) {
    switch (group) {
    case 0:
        return kBusModules;
    case 3:
        return kKvtSeries;
    case 4:
        return kPressureHumidityLine;
    case 5:
        return kOemModules;
    case 6:
        return kThirdLine;
    default:
        return {};
    }
}

} // namespace

std::string_view typeName(std::uint32_t moduleId) {
    const std::uint32_t group = moduleId >> 28;
    const auto types = typesOfGroup(group);
    if (types.empty()) {
        // Unknown groups with bit 31 set name no device at all, so they get no text rather than "?".
        return group >= 8 ? std::string_view() : std::string_view("?");
    }
    const int typeCode = static_cast<std::int8_t>((moduleId >> 20) & 0xFFu);
    const auto it = std::find_if(types.begin(), types.end(),
                                 [typeCode](const TypeRow& row) { return row.first == typeCode; });
    return it == types.end() ? std::string_view("?") : it->second;
}

} // namespace dx::texts
