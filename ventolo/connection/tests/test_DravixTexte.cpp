// Library statuses and codes as texts in the program's language.

#include "base/Globales.h"
#include "base/Texte.h"
#include "connection/DravixTexte.h"

#include <gtest/gtest.h>

namespace {

class DravixTexteTest : public ::testing::Test {
protected:
    void SetUp() override {
        spracheVorher_ = Bibliothekssprache();
        prefixVorher_ = shell().FehlerPrefix;
        englisch();
    }
    void TearDown() override {
        setzeBibliothekssprache(spracheVorher_);
        shell().FehlerPrefix = prefixVorher_;
    }
    void englisch() {
        setzeBibliothekssprache(BibliothekEnglisch);
        shell().FehlerPrefix = QStringLiteral("Error ");
    }
    void deutsch() {
        setzeBibliothekssprache(BibliothekDeutsch);
        shell().FehlerPrefix = QStringLiteral("Fehler ");
    }

private:
    std::int16_t spracheVorher_ = 0;
    QString prefixVorher_;
};

TEST_F(DravixTexteTest, FehlerTextMitVorzeichenUndBibliothekstext) {
    EXPECT_EQ(FehlerText(-23), QStringLiteral("Error -23: Transmission error: sensor module not responding"));
    EXPECT_EQ(FehlerText(-38), QStringLiteral("Error -38: Negative acknowledgement from sensor module"));
    deutsch();
    EXPECT_EQ(FehlerText(-23), QStringLiteral("Fehler -23: Übertragungsfehler: Sensormodul antwortet nicht"));
}

TEST_F(DravixTexteTest, EinheitUndMessartFolgenDerSprache) {
    EXPECT_EQ(EinheitText(1), QStringLiteral("°C"));
    EXPECT_EQ(EinheitText(10), QStringLiteral("% RH"));
    EXPECT_EQ(MessartText(1), QStringLiteral("Temperature"));
    EXPECT_EQ(MessartText(10), QStringLiteral("Relative Humidity"));
    deutsch();
    EXPECT_EQ(EinheitText(10), QStringLiteral("% r.F."));
    EXPECT_EQ(MessartText(1), QStringLiteral("Temperatur"));
}

// A code from the bus outside the library's tables is unknown; it must not
// wrap into another language's text (4096 + 10 would be the Czech "% RH").
TEST_F(DravixTexteTest, FremdeCodesSindUnbekannt) {
    for (const std::int32_t code : {4096 + 10, -5, 2147483647}) {
        EXPECT_EQ(EinheitText(code), QStringLiteral("?")) << code;
        EXPECT_EQ(MessartText(code), QStringLiteral("?")) << code;
    }
}

TEST_F(DravixTexteTest, FehlerTextEinesGespeichertenFehlerwerts) {
    // 16352 is error 0 in recorded data: "measuring range overrun".
    EXPECT_EQ(FehlerTextMesswert(16352), QStringLiteral("Above measuring range"));
    deutsch();
    EXPECT_EQ(FehlerTextMesswert(16352), QStringLiteral("Messbereich überschritten"));
}

TEST_F(DravixTexteTest, StatusTextHoechstesBitUndMerker) {
    struct {
        std::int32_t wort;
        const char* text;
        bool fehler;
        bool hoch;
    } const faelle[] = {
        {0x0000, "", false, false},           {0x0002, "Min. alarm", false, false},
        {0x0003, "Min. alarm", false, false}, {0x0401, "Sensor error", true, false},
        {0x8000, "Low battery", false, true}, {0x9001, "Low battery", true, true},
        {0x8003, "Low battery", false, true},
    };
    for (const auto& f : faelle) {
        bool fehler = !f.fehler, hoch = !f.hoch;
        EXPECT_EQ(StatusText(f.wort, fehler, hoch), QString::fromUtf8(f.text)) << f.wort;
        EXPECT_EQ(fehler, f.fehler) << f.wort;
        EXPECT_EQ(hoch, f.hoch) << f.wort;
    }
}

TEST_F(DravixTexteTest, TypTextEinesBekanntenUndUnbekanntenTyps) {
    EXPECT_FALSE(TypText(0x05212345).isEmpty());
    EXPECT_EQ(TypText(0x7FF00000), QStringLiteral("?")) << "a product group without a table";
    EXPECT_EQ(TypText(std::int32_t(0xF0000000u)), QString()) << "bit 31 set, no table";
}

} // namespace
