// Text exports of dxlink32: status bits, measured quantities, units, device types,
// status codes and error values in five languages.
#include "dxlink32.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kGerman = DXLINK32_LANG_GERMAN;
constexpr int kEnglish = DXLINK32_LANG_ENGLISH;
constexpr int kCzech = DXLINK32_LANG_CZECH;
constexpr int kSpanish = DXLINK32_LANG_SPANISH;
constexpr int kFrench = DXLINK32_LANG_FRENCH;
constexpr std::array kOffsets = {kGerman, kEnglish, kCzech, kSpanish, kFrench};

struct Lookup {
    std::string text;
    int length;
};

// Calls an export with a buffer prefilled with garbage, so a missing terminator shows.
template <typename Fn, typename Arg> Lookup call(Fn fn, Arg arg) {
    std::array<char, 512> buffer;
    buffer.fill('#');
    const int length = fn(arg, buffer.data());
    return {std::string(buffer.data(), strnlen(buffer.data(), buffer.size())), length};
}

Lookup measurement(int code) {
    return call(GetMeasurement, static_cast<int16_t>(code));
}
Lookup statusMessage(int code) {
    return call(GetStatusMessage, static_cast<int16_t>(code));
}
Lookup unit(int code) {
    return call(GetUnit, static_cast<int16_t>(code));
}
Lookup type(uint32_t id) {
    return call(GetType, static_cast<int32_t>(id));
}
Lookup errorRet(int code) {
    return call(GetErrorMessageRet, static_cast<int16_t>(code));
}
Lookup errorFl(double value) {
    return call(GetErrorMessageFL, value);
}

bool isValidUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int follow = c < 0x80             ? 0
                           : (c & 0xE0) == 0xC0 ? 1
                           : (c & 0xF0) == 0xE0 ? 2
                           : (c & 0xF8) == 0xF0 ? 3
                                                : -1;
        if (follow < 0 || i + follow >= s.size())
            return false;
        for (int k = 1; k <= follow; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += follow + 1;
    }
    return true;
}

uint32_t moduleId(uint32_t group, int typeCode, uint32_t serial = 12345) {
    return (group << 28) | ((static_cast<uint32_t>(typeCode) & 0xFFu) << 20) | serial;
}

std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}

std::vector<int> join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> v;
    for (const auto& p : parts)
        v.insert(v.end(), p.begin(), p.end());
    return v;
}

// ---- Completeness of the tables -------------------------------------------------------------

const std::vector<int> kStatusBits = {0, 1, 2, 3, 8, 9, 10, 12, 13, 15};
const std::vector<int> kMeasurands = {
    1,   2,   10,  11,  12,  13,  14,  15,  16,  17,  18,  20,  21,  22,  23,  24,  25,  26,
    27,  28,  30,  31,  32,  33,  34,  35,  40,  41,  42,  43,  50,  51,  52,  53,  54,  60,
    61,  70,  71,  72,  73,  100, 101, 102, 103, 104, 105, 110, 111, 112, 120, 130, 131, 132,
    133, 140, 160, 180, 190, 191, 192, 193, 194, 200, 220, 221, 223, 224, 225, 239, 250, 251};
const std::vector<int> kUnits = {
    1,   2,   3,   10,  18,  19,  20,  21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,
    40,  42,  45,  46,  47,  50,  53,  55,  60,  61,  62,  63,  70,  71,  72,  73,  74,  75,  79,
    80,  81,  82,  83,  84,  85,  86,  87,  88,  90,  91,  92,  93,  94,  100, 101, 102, 105, 106,
    107, 111, 112, 115, 116, 117, 119, 120, 121, 122, 123, 125, 126, 130, 131, 132, 150, 151, 152,
    153, 160, 161, 162, 163, 170, 171, 172, 173, 175, 176, 177, 190, 191, 192, 193};
const std::vector<int> kStatusCodes =
    join({range(-6, -1), range(-17, -10), range(-49, -20), range(-63, -51), {-70, -71}});
const std::vector<int> kErrorNumbers = join({{0, 1}, range(10, 22)});

struct Table {
    const char* name;
    const std::vector<int>* codes;
    Lookup (*lookup)(int code, int offset);
};

// Every code the device documentation lists has a real text of its own in every language:
// not empty, not the unknown-code text, valid UTF-8, and the returned length is its byte length.
TEST(TextTables, EveryListedCodeHasATextInEveryLanguage) {
    const Table tables[] = {
        {"GetStatusMessage", &kStatusBits, [](int c, int o) { return statusMessage(c + o); }},
        {"GetMeasurement", &kMeasurands, [](int c, int o) { return measurement(c + o); }},
        {"GetUnit", &kUnits, [](int c, int o) { return unit(c + o); }},
        {"GetErrorMessageRet", &kStatusCodes, [](int c, int o) { return errorRet(c + o); }},
        {"GetErrorMessageFL", &kErrorNumbers, [](int c, int o) { return errorFl(100000000.0 + c + o); }},
    };
    const int unknownCode[] = {4, 3, 4, -50, 5}; // a code without a text, per table
    int t = 0;
    for (const Table& table : tables) {
        for (int offset : kOffsets) {
            const std::string unknown = table.lookup(unknownCode[t], offset).text;
            for (int code : *table.codes) {
                const Lookup l = table.lookup(code, offset);
                SCOPED_TRACE(std::string(table.name) + " code " + std::to_string(code) + " offset " +
                             std::to_string(offset) + ": \"" + l.text + "\"");
                EXPECT_FALSE(l.text.empty());
                EXPECT_NE(l.text, "?");
                EXPECT_NE(l.text, unknown);
                EXPECT_EQ(l.length, static_cast<int>(l.text.size()));
                EXPECT_LT(l.text.size(), 256u);
                EXPECT_TRUE(isValidUtf8(l.text));
            }
        }
        ++t;
    }
}

struct TypeGroup {
    uint32_t group;
    std::vector<int> codes;
};

TEST(TextTables, EveryListedDeviceTypeHasAName) {
    const TypeGroup groups[] = {
        {0, join({{0, 2, 18},
                  range(32, 35),
                  {37, 48, 50, 55, 56, 82, 88, 96, 98},
                  range(112, 114),
                  range(118, 121),
                  {-128, -126, -112, -110}})},
        {3, join({range(1, 9),
                  range(16, 25),
                  range(32, 41),
                  range(48, 57),
                  range(64, 73),
                  range(80, 89),
                  range(96, 98),
                  range(112, 115),
                  {-128, -127}})},
        {4, {20, 22, 34, 37, 38, 41, 48, 65, 66, -128}},
        {5, {0, 2, 34, 37, 82, 88, 98, 100, -110}},
        {6, join({range(1, 3),
                  range(5, 7),
                  {9},
                  range(20, 23),
                  range(34, 37),
                  range(39, 41),
                  range(48, 52),
                  {57, 70}})},
    };
    for (const TypeGroup& g : groups) {
        for (int code : g.codes) {
            const Lookup l = type(moduleId(g.group, code));
            SCOPED_TRACE("group " + std::to_string(g.group) + " type " + std::to_string(code) + ": \"" +
                         l.text + "\"");
            EXPECT_FALSE(l.text.empty());
            EXPECT_NE(l.text, "?");
            EXPECT_EQ(l.length, static_cast<int>(l.text.size()));
            EXPECT_TRUE(isValidUtf8(l.text));
        }
    }
}

// ---- Texts quoted by the device documentation -----------------------------------------------

struct Quoted {
    const char* what;
    Lookup (*lookup)(int code);
    int code;
    const char* expected;
};

TEST(TextTables, QuotedTextsVerbatim) {
    const Quoted cases[] = {
        {"status bit 2 de", statusMessage, kGerman + 2, "Darstellbarer Bereich überschritten"},
        {"status bit 15 en", statusMessage, kEnglish + 15, "Low battery"},
        {"status bit 15 fr", statusMessage, kFrench + 15, "Batterie vide"},
        {"status bit 0 es", statusMessage, kSpanish + 0, "Alarma Máx."},
        {"status bit 13 de", statusMessage, kGerman + 13, "Berechnung nicht möglich"},
        {"status unknown de", statusMessage, kGerman + 16, "unbekannter Dravix Statuscode"},
        {"status unknown en", statusMessage, kEnglish + 4, "Unknown Dravix status code"},
        {"measurand 1 de", measurement, kGerman + 1, "Temperatur"},
        {"measurand 1 cs", measurement, kCzech + 1, "Teplota"},
        {"measurand 1 es", measurement, kSpanish + 1, "Temperatura"},
        {"measurand 1 fr", measurement, kFrench + 1, "Température"},
        {"measurand 11 en", measurement, kEnglish + 11, "Mixing Ratio"},
        {"measurand 23 en", measurement, kEnglish + 23, "Absolute Pressure Max."},
        {"measurand 35 de", measurement, kGerman + 35, "spezifischer Flüssigkeits-Widerstand"},
        {"measurand 225 de", measurement, kGerman + 225, "Kohlenoxyhämoglobin"},
        {"measurand 251 en", measurement, kEnglish + 251, "Radiation"},
        {"unit 10 de", unit, kGerman + 10, "% r.F."},
        {"unit 10 en", unit, kEnglish + 10, "% RH"},
        {"unit 10 cs", unit, kCzech + 10, "% r.v."},
        {"unit 10 es", unit, kSpanish + 10, "% RH"},
        {"unit 10 fr", unit, kFrench + 10, "% H.R."},
        {"unit 29 de", unit, kGerman + 29, "mm H20"},
        {"unit 29 cs", unit, kCzech + 29, "mm H2O"},
        {"unit 50 de", unit, kGerman + 50, "U/min"},
        {"unit 50 cs", unit, kCzech + 50, "rpm"},
        {"unit 50 fr", unit, kFrench + 50, "tr/mn"},
        {"unit 55 en", unit, kEnglish + 55, "pulses"},
        {"unit 55 cs", unit, kCzech + 55, "Impulse"},
        {"unit 55 es", unit, kSpanish + 55, "Pulsos"},
        {"unit 55 fr", unit, kFrench + 55, "Impulsions"},
        {"unit 63 de", unit, kGerman + 63, "Knoten"},
        {"unit 63 fr", unit, kFrench + 63, "knots"},
        {"unit 32 fr", unit, kFrench + 32, "µS/cm"},
        {"unit 193 cs", unit, kCzech + 193, "db(SPL)"},
        {"status -23 de", errorRet, kGerman - 23, "Übertragungsfehler: Sensormodul antwortet nicht"},
        {"status -23 en", errorRet, kEnglish - 23, "Transmission error: sensor module not responding"},
        {"status -23 es", errorRet, kSpanish - 23, "Error de transmisión: el módulo del sensor no responde"},
        {"status -23 fr", errorRet, kFrench - 23, "Erreur de transmission: Module de sonde ne repond pas "},
        {"status -41 en", errorRet, kEnglish - 41, "Data received within locked range (3eb1h-3fffh)"},
        {"status -71 de", errorRet, kGerman - 71, "Pegelwandler Überlast detektiert"},
        {"status -1 de", errorRet, kGerman - 1, "Ungültige oder nicht unterstützte Portnummer (CreateFile)"},
        {"mixed -63 fr", errorRet, kFrench - 63, "DLL Initialisierungsfehler: Memory not available"},
        {"mixed -49 cs", errorRet, kCzech - 49, "More than 20 sensor modules found on an Tessik"},
        {"mixed -55 es", errorRet, kSpanish - 55, "Cannot read state of modem connection"},
        {"unknown de", errorRet, kGerman - 50, "unbekannter Dravix Fehlercode"},
        {"unknown en", errorRet, kEnglish - 50, "Unknown Dravix error code"},
        {"unknown cs", errorRet, kCzech - 64, "Neznámý chybový kód Dravix"},
        {"unknown es", errorRet, kSpanish - 101, "Dravix error desconocido"},
        {"unknown fr", errorRet, kFrench - 7, "Code erreur Dravix inconnu"},
    };
    for (const Quoted& c : cases) {
        const Lookup l = c.lookup(c.code);
        EXPECT_EQ(l.text, c.expected) << c.what;
        EXPECT_EQ(l.length, static_cast<int>(std::strlen(c.expected))) << c.what;
    }
}

TEST(TextTables, QuotedErrorValueTexts) {
    const char* const french[] = {"Etendue de mesure sur-dépassée",
                                  "Etendue de mesure sous-dépassée",
                                  "Calcul impossible",
                                  "Erreur du system",
                                  "Batterie vide",
                                  "Pas de sonde",
                                  "Erreur d’enregistrement, Erreur EEPROM",
                                  "Somme de contrôle d'EEPROM fausse",
                                  "Erreur d’enregistrement, Erreur 6: Redémarrage",
                                  "Erreur d’enregistrement: Afficheur de données",
                                  "Err. d’enregistrement: Marquage, Données invalides",
                                  "Données invalides",
                                  "Enregistrement démarré",
                                  "Enregistrement stoppé",
                                  "Pas de données disponibles"};
    for (std::size_t i = 0; i < kErrorNumbers.size(); ++i)
        EXPECT_EQ(errorFl(100000000.0 + kFrench + kErrorNumbers[i]).text, french[i]) << kErrorNumbers[i];

    // The Czech table has one text for all recording errors except the checksum.
    for (int n : {14, 16, 17, 18})
        EXPECT_EQ(errorFl(100000000.0 + kCzech + n).text, "Chyba záznamu") << n;
    EXPECT_NE(errorFl(100000000.0 + kCzech + 15).text, "Chyba záznamu");

    EXPECT_EQ(errorFl(100000010.0 + kEnglish).text, "No value");
    EXPECT_EQ(errorFl(100000010.0 + kGerman).text, "Berechnung nicht möglich");
    EXPECT_EQ(errorFl(100000016.0 + kEnglish).text, "Recording error 6: system restarted");
    EXPECT_EQ(errorFl(100000099.0 + kEnglish).text, "Unknown Dravix error code");
}

// ---- Lengths and buffers --------------------------------------------------------------------

TEST(TextExports, LengthIsByteLengthOfUtf8Text) {
    const Lookup celsius = unit(1);
    EXPECT_EQ(celsius.text, "°C");
    EXPECT_EQ(celsius.length, 3);
    const Lookup micro = unit(kEnglish + 163);
    EXPECT_EQ(micro.text, "µg/m^3");
    EXPECT_EQ(micro.length, 7);
    const Lookup temperature = measurement(4097);
    EXPECT_EQ(temperature.text, "Temperature");
    EXPECT_EQ(temperature.length, 11);
    const Lookup french = measurement(kFrench + 1);
    EXPECT_EQ(french.length, static_cast<int>(std::strlen("Température")));
    EXPECT_EQ(french.length, 12);
}

// Code 0 (no quantity, no unit) is a single blank; codes without a text are "?".
TEST(TextExports, BlankAndQuestionMarkRules) {
    struct Case {
        const char* what;
        Lookup (*lookup)(int);
        int code;
        const char* expected;
    };
    const Case cases[] = {
        {"measurand 0", measurement, 0, " "},
        {"measurand 0 fr", measurement, kFrench, " "},
        {"measurand gap", measurement, kEnglish + 3, "?"},
        {"measurand 252", measurement, kEnglish + 252, "?"},
        {"measurand 4095", measurement, kCzech + 4095, "?"},
        {"unit 0", unit, 0, " "},
        {"unit gap", unit, kSpanish + 4, "?"},
        {"unit 194", unit, 194, "?"},
        {"unit 255", unit, kEnglish + 255, "?"},
        {"status bit 16", statusMessage, kEnglish + 16, "Unknown Dravix status code"},
        {"status bit 11", statusMessage, kEnglish + 11, "Unknown Dravix status code"},
        {"status bit 14", statusMessage, kGerman + 14, "unbekannter Dravix Statuscode"},
    };
    for (const Case& c : cases) {
        const Lookup l = c.lookup(c.code);
        EXPECT_EQ(l.text, c.expected) << c.what;
        EXPECT_EQ(l.length, static_cast<int>(std::strlen(c.expected))) << c.what;
    }
}

TEST(TextExports, NullBufferReturnsLengthWithoutWriting) {
    EXPECT_EQ(GetMeasurement(kEnglish + 1, nullptr), 11);
    EXPECT_EQ(GetStatusMessage(kEnglish + 15, nullptr), 11);
    EXPECT_EQ(GetUnit(1, nullptr), 3);
    EXPECT_EQ(GetType(static_cast<int32_t>(moduleId(7, 0)), nullptr), 1);
    EXPECT_EQ(GetType(static_cast<int32_t>(moduleId(8, 0)), nullptr), 0);
    EXPECT_EQ(GetErrorMessageRet(kEnglish - 57, nullptr), 14);
    EXPECT_EQ(GetErrorMessageFL(100004096.0 + 20, nullptr), 17);
}

// The texts explain -62/-63 too, so they must work on a thread the library holds no record for.
TEST(TextExports, WorkOnAnyThread) {
    Lookup fromThread;
    std::thread([&] { fromThread = errorRet(kEnglish - 63); }).join();
    EXPECT_EQ(fromThread.text, "DLL initialisation error: memory not available");
}

// ---- Language selection ---------------------------------------------------------------------

TEST(LanguageSelection, LookupCodesSplitIntoOffsetAndNumber) {
    struct Case {
        int code;
        const char* expected;
    };
    const Case cases[] = {
        {kGerman + 1, "Temperatur"},   {kEnglish + 1, "Temperature"},
        {kCzech + 1, "Teplota"},       {kSpanish + 1, "Temperatura"},
        {kFrench + 1, "Température"},  {5 * 4096 + 1, "Temperature"}, // an offset beyond French means English
        {7 * 4096 + 1, "Temperature"},                                // the largest positive 16-bit offset
        {-32768 + 1, "Temperature"},                                  // a negative code: high part 8
        {-4096 + 1, "Temperature"},                                   // high part 15
    };
    for (const Case& c : cases)
        EXPECT_EQ(measurement(c.code).text, c.expected) << c.code;

    EXPECT_EQ(unit(5 * 4096 + 10).text, "% RH");
    EXPECT_EQ(unit(-1).text, "?"); // number 4095
    EXPECT_EQ(statusMessage(6 * 4096 + 0).text, "Max. alarm");
}

TEST(LanguageSelection, StatusCodesUseBitsOfCodePlus4096) {
    struct Case {
        int code;
        const char* expected;
    };
    const Case cases[] = {
        {-23, "Übertragungsfehler: Sensormodul antwortet nicht"},
        {kEnglish - 23, "Transmission error: sensor module not responding"},
        {kCzech - 23, "Chyba přenosu: senzorový modul neodpovídá"},
        {kFrench - 71, "Surcharge du convertisseur de niveau détectée"},
        // -4096 is the lowest German code: anything in German below -71 is unknown.
        {-4096, "unbekannter Dravix Fehlercode"},
        // 0 and success values are no status codes; 0 + 4096 has the English bits.
        {0, "Unknown Dravix error code"},
        {5, "Unknown Dravix error code"},
        // Likewise an offset with no code falls into the next language's bits.
        {kEnglish, "Neznámý chybový kód Dravix"},
        // Below -4096 the 16-bit sum wraps to a high part of 15, which is English.
        {-4096 - 23, "Transmission error: sensor module not responding"},
        {-32768, "Unknown Dravix error code"},
        // Offsets beyond French are English.
        {5 * 4096 - 23, "Transmission error: sensor module not responding"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorRet(c.code).text, c.expected) << c.code;
}

TEST(LanguageSelection, ErrorValues) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {100000000.0, "Messbereich überschritten"},
        {100004096.0, "Above measuring range"},
        {100000020.0, "Aufzeichnung gestartet"},
        {100000020.0 + kEnglish, "Recording started"},
        {100000012.0 + kCzech, "Vybitá baterie"},
        {100000021.0 + kFrench, "Enregistrement stoppé"},
        {100000001.0 + kSpanish, "Por debajo del rango de medición"},
        {100000020.9, "Aufzeichnung gestartet"}, // truncated, not rounded
        {100000019.999 + kEnglish, "Data invalid"},
        {100000000.0 + 5 * 4096, "Above measuring range"},    // 0x5000: English
        {100000000.0 + 0x10000, "Messbereich überschritten"}, // only bits 15..12 name the language
        {100000002.0, "unbekannter Dravix Fehlercode"},
        {100000031.0 + kEnglish, "Unknown Dravix error code"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorFl(c.value).text, c.expected) << std::to_string(c.value);
}

// Ordinary measurements and values no integer holds are no error values: they must not be
// masked into the range of a real error text.
TEST(LanguageSelection, NonErrorValuesGiveTheUnknownText) {
    const double values[] = {0.0,
                             5.0,
                             -1.0,
                             99995904.0, // 100000000 - 4096: would mask to number 0
                             99999999.9,
                             1e300,
                             -1e300,
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (double v : values)
        EXPECT_EQ(errorFl(v).text, "Unknown Dravix error code") << v;
}

// ---- Device types ---------------------------------------------------------------------------

TEST(DeviceTypes, GroupRules) {
    struct Case {
        const char* what;
        uint32_t id;
        const char* expected;
    };
    const Case cases[] = {
        {"group 1", moduleId(1, 0), "?"},
        {"group 2", moduleId(2, 32), "?"},
        {"group 7", moduleId(7, 32), "?"},
        {"group 7, all bits", 0x7FFFFFFFu, "?"},
        {"group 8", moduleId(8, 0), ""},
        {"group 8, known type code", moduleId(8, 32), ""},
        {"group 15", 0xFFFFFFFFu, ""},
        {"group 0, unnamed code", moduleId(0, 1), "?"},
        {"group 0, unnamed negative code", moduleId(0, -127), "?"},
        {"group 3, unnamed code", moduleId(3, 0), "?"},
        {"group 3, unnamed code 127", moduleId(3, 127), "?"},
        {"group 4, unnamed code", moduleId(4, 21), "?"},
        {"group 5, unnamed code", moduleId(5, 1), "?"},
        {"group 6, unnamed code", moduleId(6, 4), "?"},
    };
    for (const Case& c : cases) {
        const Lookup l = type(c.id);
        EXPECT_EQ(l.text, c.expected) << c.what;
        EXPECT_EQ(l.length, static_cast<int>(std::strlen(c.expected))) << c.what;
    }
}

TEST(DeviceTypes, SerialNumberDoesNotChangeTheName) {
    const std::string name = type(moduleId(0, 48, 0)).text;
    EXPECT_NE(name, "?");
    EXPECT_EQ(type(moduleId(0, 48, 99999)).text, name);
    EXPECT_EQ(type(moduleId(0, 48, 0xFFFFF)).text, name);
    // Type code 0x80 is read as -128, and must not collide with code 0 of the same group.
    EXPECT_NE(type(moduleId(0, -128)).text, type(moduleId(0, 0)).text);
    // The same type code names different devices in different groups.
    EXPECT_NE(type(moduleId(0, 34)).text, type(moduleId(3, 34)).text);
}

} // namespace
