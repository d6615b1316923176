#include "DokumentTestHilfen.h"
#include "ScriptedMeldungen.h"
#include "documents/DokumentSchliessen.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

TEST(DokumentSchliessen, SaveGoesStraightOnlyToNewFormatFiles) {
    struct Fall {
        const char* filename;
        bool direkt;
    };
    for (const Fall& f :
         {Fall{"", false}, Fall{"/d/a.pv1", true}, Fall{"/d/a.pvf", false}, Fall{"/d/A.PvF", false},
          Fall{"/d/alt.pvf.kopie", false}, Fall{"/d/pvf/a.pv1", true}}) {
        LoggerDokument d;
        d.Filename = QString::fromUtf8(f.filename);
        EXPECT_EQ(SpeichertDirekt(d), f.direkt) << f.filename;
    }
}

TEST(DokumentSchliessen, CloseQuestionAndItsAnswers) {
    SpracheUndTexte sprache;
    struct Fall {
        const char* wie;
        bool autoread;
        bool geaendert;
        std::optional<Meldungen::Antwort> antwort; // none: no question expected
        bool speichernGelingt;
        bool schliesst;
        int gespeichert;
    };
    const Fall faelle[] = {
        {"unmodified", false, false, std::nullopt, true, true, 0},
        {"automatic reading, modified", true, true, std::nullopt, true, false, 0},
        {"automatic reading, unmodified", true, false, std::nullopt, true, false, 0},
        {"yes, saved", false, true, Meldungen::AntwortJa, true, true, 1},
        {"yes, saving failed or cancelled", false, true, Meldungen::AntwortJa, false, false, 1},
        {"no", false, true, Meldungen::AntwortNein, true, true, 0},
        {"cancel", false, true, Meldungen::AntwortAbbrechen, true, false, 0},
    };
    for (const Fall& f : faelle) {
        ScriptedMeldungen meldungen;
        if (f.antwort) {
            meldungen.antworte(*f.antwort);
        }
        int gespeichert = 0;
        const bool schliesst =
            DarfLoggerFensterSchliessen(f.autoread, f.geaendert, QStringLiteral("/d/a.pv1"), [&] {
                ++gespeichert;
                return f.speichernGelingt;
            });
        EXPECT_EQ(schliesst, f.schliesst) << f.wie;
        EXPECT_EQ(gespeichert, f.gespeichert) << f.wie;
        ASSERT_EQ(meldungen.protokoll().size(), f.antwort ? 1u : 0u) << f.wie;
        if (f.antwort) {
            EXPECT_EQ(meldungen.letzte()->text,
                      QStringLiteral("The loaded data has not been saved. Do you want to save it now?"));
            EXPECT_EQ(meldungen.letzte()->knoepfe, Meldungen::JaNeinAbbrechen);
            EXPECT_EQ(meldungen.letzte()->titel, QStringLiteral("/d/a.pv1"));
        }
    }
}

} // namespace
