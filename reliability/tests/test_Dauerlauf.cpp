// Unattended automatic reading over simulated days: ten loggers on two
// connections read by 20 daily jobs at the full hours, every run checked
// (report lines, files, values, job times). VENTOLO_TAGE sets the number of
// days (1 here; 30 for a campaign).

#include "Dauerlauf.h"

#include <gtest/gtest.h>

namespace {

TEST(Dauerlauf, JederLaufMeldetSichRichtigUndJedeDateiHaeltDieWerteDesLoggersOhneLueckeZumVortag) {
    const int tage = DauerlaufTage(1);
    Dauerlauf lauf;
    ASSERT_TRUE(lauf.bereit()) << lauf.fehler().join('\n').toStdString();
    for (int tag = 1; tag <= tage; ++tag) {
        const DauerlaufTag t = lauf.naechsterTag();
        // Twenty runs of five loggers; South's files come with an export.
        EXPECT_EQ(t.laeufe, Dauerlauf::Auftraege) << "day " << tag;
        EXPECT_EQ(t.lesungen, Dauerlauf::Auftraege * Dauerlauf::LoggerJeBus) << "day " << tag;
        EXPECT_EQ(t.zeilen, t.lesungen) << "day " << tag;
        EXPECT_EQ(t.dateien, t.lesungen * 3 / 2) << "day " << tag;
        ASSERT_EQ(lauf.fehlerzahl(), 0) << "day " << tag << ":\n" << lauf.fehler().join('\n').toStdString();
    }
}

} // namespace
