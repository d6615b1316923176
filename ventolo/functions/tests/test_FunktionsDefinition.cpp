#include "FunktionsTestHilfen.h"
#include "ScriptedMeldungen.h"

#include "base/TextHilfen.h"
#include "documents/Datendatei.h"
#include "documents/LoggerDokument.h"
#include "functions/Funktionen.h"
#include "functions/FunktionsDefinition.h"
#include "functions/FunktionsQuelle.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// Two logger windows: 1 "Greenhouse" with humidity, temperature and a
// counter; 2 "Cellar" with a temperature. Windows can be closed (removed)
// and read again (replaced) by the test.
class Quellen {
public:
    Quellen() {
        setze(1, 1, {50, 60, 70}, FeuchteCode, QStringLiteral("Greenhouse"));
        setze(1, 2, {20, 25, 30}, TemperaturCode, QStringLiteral("Greenhouse"));
        setze(1, 3, {1, 2, 3}, 40, QStringLiteral("Greenhouse"));
        setze(2, 1, {10, 11, 12}, TemperaturCode, QStringLiteral("Cellar"));
    }
    void setze(int fenster, int serie, std::vector<double> werte, int code, const QString& titel) {
        std::vector<double> zeiten;
        for (std::size_t i = 0; i < werte.size(); ++i) {
            zeiten.push_back(46000.0 + fenster + static_cast<double>(i) / 96.0);
        }
        auto q = std::make_unique<ArrayQuelle>(std::move(zeiten), std::move(werte));
        q->einheitNr = code;
        q->messartNr = code;
        q->titel = titel;
        q->zyklus = 900;
        quellen_[{fenster, serie}] = std::move(q);
    }
    void schliesse(int fenster) {
        std::erase_if(quellen_, [&](const auto& e) { return e.first.first == fenster; });
    }
    const ArrayQuelle* operator()(int fenster, int serie) const {
        auto it = quellen_.find({fenster, serie});
        return it == quellen_.end() ? nullptr : it->second.get();
    }
    QuellenSuche suche() const {
        return
            [this](const QuellenVerweis& v) -> const FunktionsQuelle* { return (*this)(v.fenster, v.serie); };
    }

private:
    std::map<std::pair<int, int>, std::unique_ptr<ArrayQuelle>> quellen_;
};

class Definitionen : public EnglischeTexte {
protected:
    void SetUp() override {
        EnglischeTexte::SetUp();
        vorher_ = regionalwerte();
    }
    void TearDown() override {
        setzeRegionalwerte(vorher_);
        EnglischeTexte::TearDown();
    }
    Quellen quellen;
    ScriptedMeldungen meldungen;

private:
    Regionalwerte vorher_;
};

FunktionsEingabe eingabe(int typ, std::vector<QuellenVerweis> q, QStringList konstanten = {}) {
    FunktionsEingabe e;
    e.typ = typ;
    e.quellen = std::move(q);
    e.konstantenTexte = std::move(konstanten);
    return e;
}

TEST_F(Definitionen, InputIsCheckedInTheDialogsOrder) {
    Regionalwerte r = regionalwerte();
    r.sDecimal = QStringLiteral(",");
    setzeRegionalwerte(r);
    const QuellenVerweis keine{};
    const QuellenVerweis feuchte{1, 1}, temp{1, 2}, zaehler{1, 3}, keller{2, 1}, weg{3, 1};
    struct Fall {
        const char* name;
        FunktionsEingabe e;
        int text;
        int konstante;
    };
    const Fall faelle[] = {
        {"scaling accepted", eingabe(0, {zaehler}, {"0", "2,5"}), 0, -1},
        {"a point is taken as decimal sign too", eingabe(0, {zaehler}, {"-1.5", "1e3"}), 0, -1},
        {"no source chosen", eingabe(0, {keine}, {"0", "1"}), 413, -1},
        {"source of a closed window", eingabe(3, {weg}, {"5"}), 413, -1},
        {"second picker empty", eingabe(2, {feuchte}), 413, -1},
        {"missing source comes before a bad constant", eingabe(0, {keine}, {"x", "1"}), 413, -1},
        {"constant not a number", eingabe(0, {zaehler}, {"0", "abc"}), 714, 1},
        {"empty constant", eingabe(3, {zaehler}, {""}), 714, 0},
        {"grouped number", eingabe(0, {zaehler}, {"1.000,5", "1"}), 714, 0},
        {"dew point accepted", eingabe(2, {feuchte, temp}), 0, -1},
        {"dew point with swapped sources", eingabe(2, {temp, feuchte}), 414, -1},
        {"dew point from a counter", eingabe(2, {zaehler, temp}), 414, -1},
        {"dew point over two loggers", eingabe(2, {feuchte, keller}), 412, -1},
        {"absolute humidity over two loggers", eingabe(4, {feuchte, keller}), 412, -1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        FunktionsDefinition d;
        const EingabePruefung p = PruefeFunktionsEingabe(f.e, quellen.suche(), d);
        EXPECT_EQ(p.text, f.text);
        EXPECT_EQ(p.konstante, f.konstante);
    }
    EXPECT_TRUE(meldungen.protokoll().empty());
}

TEST_F(Definitionen, AcceptedInputBecomesTheDefinition) {
    FunktionsEingabe e = eingabe(1, {{1, 3}}, {" 2 ", "0.5"});
    e.dp = 12;
    e.name = QString(50, QLatin1Char('n'));
    e.einheit = QStringLiteral("kWh");
    FunktionsDefinition d;
    ASSERT_TRUE(PruefeFunktionsEingabe(e, quellen.suche(), d).ok());
    EXPECT_EQ(d.typ, 1);
    EXPECT_EQ(d.konstanten, (std::vector<double>{2, 0.5}));
    EXPECT_EQ(d.quellen, (std::vector<QuellenVerweis>{{1, 3}}));
    EXPECT_EQ(d.dp, 8);
    EXPECT_EQ(d.name.size(), 40);
    EXPECT_EQ(d.einheit, "kWh");
    EXPECT_EQ(d.quellTitel, "Greenhouse");
    EXPECT_EQ(BerechneDefinition(d, quellen.suche()), (std::vector<double>{2.5, 5.5, 9}));
}

TEST_F(Definitionen, RejectedInputIsShownAsAWarning) {
    struct Fall {
        FunktionsEingabe e;
        QString text;
    };
    const Fall faelle[] = {
        {eingabe(0, {{}}, {"0", "1"}), "No data source selected."},
        {eingabe(0, {{1, 3}}, {"0", "?"}), "Invalid number."},
        {eingabe(2, {{1, 2}, {1, 1}}), "The data source has the wrong unit."},
        {eingabe(4, {{1, 1}, {2, 1}}), "Currently, only one logger is supported as the data source."},
    };
    for (const Fall& f : faelle) {
        meldungen.leeren();
        FunktionsDefinition d;
        EXPECT_FALSE(FunktionsEingabeBestaetigen(f.e, quellen.suche(), d).ok());
        ASSERT_EQ(meldungen.meldungenNur().size(), 1u);
        EXPECT_EQ(meldungen.letzte()->text, f.text);
        EXPECT_EQ(meldungen.letzte()->symbol, Meldungen::Ausrufezeichen);
    }
}

TEST_F(Definitionen, ConstantTextsUseTheRegionalDecimalSign) {
    Regionalwerte r = regionalwerte();
    r.sDecimal = QStringLiteral(",");
    setzeRegionalwerte(r);
    EXPECT_EQ(KonstantenText(2.5), "2,5");
    EXPECT_EQ(KonstantenText(-0.125), "-0,125");
    double w = 0;
    ASSERT_TRUE(ZahlAusEingabe(KonstantenText(0.1), w));
    EXPECT_DOUBLE_EQ(w, 0.1);
    EXPECT_FALSE(ZahlAusEingabe(QStringLiteral("inf"), w));

    // Under a point as decimal sign a comma is no digit grouping: "1,5" is
    // not fifteen.
    r.sDecimal = QStringLiteral(".");
    setzeRegionalwerte(r);
    EXPECT_EQ(KonstantenText(2.5), "2.5");
    EXPECT_FALSE(ZahlAusEingabe(QStringLiteral("1,5"), w));
    EXPECT_FALSE(ZahlAusEingabe(QStringLiteral("1,000"), w));
    ASSERT_TRUE(ZahlAusEingabe(QStringLiteral(" -2.5 "), w));
    EXPECT_DOUBLE_EQ(w, -2.5);
}

FunktionsDefinition definition(int typ, std::vector<QuellenVerweis> q, std::vector<double> k, QString name,
                               QString titel = QStringLiteral("Greenhouse")) {
    FunktionsDefinition d;
    d.typ = typ;
    d.quellen = std::move(q);
    d.konstanten = std::move(k);
    d.dp = 1;
    d.name = std::move(name);
    d.quellTitel = std::move(titel);
    return d;
}

TEST_F(Definitionen, FunctionWindowTakesTimesFromItsFirstSeries) {
    FunktionsDaten f;
    EXPECT_EQ(f.ZeitQuelle(), -1);
    ASSERT_EQ(f.SeriesAdd(definition(2, {{1, 1}, {1, 2}}, {}, "dew"), quellen.suche()), 0);
    EXPECT_EQ(f.P_Daten_Serien(), 1);
    EXPECT_EQ(f.P_Daten_Datensaetze(), 3);
    EXPECT_EQ(f.ZeitQuelle(), 1);
    EXPECT_EQ(f.Kopf().P_Daten_Zyklus, 900);
    EXPECT_DOUBLE_EQ(f.Kopf().DatenStart, quellen(1, 1)->zeit(1));
    EXPECT_DOUBLE_EQ(f.Kopf().DatenEnde, quellen(1, 1)->zeit(3));
    EXPECT_DOUBLE_EQ(f.P_Daten_T(2), quellen(1, 1)->zeit(2));
    EXPECT_DOUBLE_EQ(f.P_Daten_Y(1, 1), 9.2);
    EXPECT_THROW(f.P_Daten_Y(2, 1), std::out_of_range);
    EXPECT_THROW(f.P_Daten_Y(1, 4), std::out_of_range);
}

TEST_F(Definitionen, AtMostTenSeriesAndAMissingSourceChangesNothing) {
    FunktionsDaten f;
    for (int i = 1; i <= 10; ++i) {
        ASSERT_EQ(f.SeriesAdd(definition(0, {{1, 3}}, {double(i), 1}, "s"), quellen.suche()), 0);
    }
    EXPECT_EQ(f.SeriesAdd(definition(0, {{1, 3}}, {0, 1}, "s"), quellen.suche()), 802);
    EXPECT_EQ(f.P_Daten_Serien(), 10);
    f.SeriesDelete({10});
    // Another logger's series would not fit the window's time column.
    EXPECT_EQ(f.SeriesAdd(definition(0, {{2, 1}}, {0, 1}, "s", "Cellar"), quellen.suche()), 412);
    EXPECT_EQ(f.SeriesEdit(3, definition(0, {{2, 1}}, {0, 1}, "s", "Cellar"), quellen.suche()), 412);
    EXPECT_EQ(f.P_Daten_Serien(), 9);
    EXPECT_EQ(f.serie(3).definition.quellen.front().fenster, 1);

    FunktionsDaten g;
    EXPECT_EQ(g.SeriesAdd(definition(0, {{5, 1}}, {0, 1}, "s"), quellen.suche()), 800);
    EXPECT_EQ(g.P_Daten_Serien(), 0);
    EXPECT_EQ(g.P_Daten_Datensaetze(), 0);
    EXPECT_EQ(g.ZeitQuelle(), -1);
}

TEST_F(Definitionen, EditKeepsThePositionAndDeleteMovesLaterSeriesUp) {
    FunktionsDaten f;
    for (int i = 1; i <= 4; ++i) {
        ASSERT_EQ(
            f.SeriesAdd(definition(0, {{1, 3}}, {double(10 * i), 1}, QString::number(i)), quellen.suche()),
            0);
    }
    ASSERT_EQ(f.SeriesEdit(2, definition(1, {{1, 3}}, {0, 1}, "sum"), quellen.suche()), 0);
    EXPECT_EQ(f.serie(2).definition.name, "sum");
    EXPECT_EQ(f.serie(2).werte, (std::vector<double>{1, 3, 6}));
    EXPECT_EQ(f.SeriesEdit(2, definition(0, {{1, 9}}, {0, 1}, "gone"), quellen.suche()), 800);
    EXPECT_EQ(f.serie(2).definition.name, "sum");

    f.SeriesDelete({2, 2});
    ASSERT_EQ(f.P_Daten_Serien(), 3);
    EXPECT_EQ(f.serie(2).definition.name, "3");
    EXPECT_EQ(f.serie(3).definition.konstanten, (std::vector<double>{40, 1}));
    EXPECT_DOUBLE_EQ(f.P_Daten_Y(3, 1), 41);
    f.SeriesDelete({3, 1, 2});
    EXPECT_EQ(f.P_Daten_Serien(), 0);
    EXPECT_EQ(f.ZeitQuelle(), -1);
}

TEST_F(Definitionen, EditingTheOnlySeriesFollowsItsNewLogger) {
    FunktionsDaten f;
    ASSERT_EQ(f.SeriesAdd(definition(0, {{1, 3}}, {0, 1}, "a"), quellen.suche()), 0);
    ASSERT_EQ(f.SeriesEdit(1, definition(0, {{2, 1}}, {0, 1}, "b", "Cellar"), quellen.suche()), 0);
    EXPECT_EQ(f.ZeitQuelle(), 2);
    EXPECT_DOUBLE_EQ(f.P_Daten_T(1), quellen(2, 1)->zeit(1));
}

TEST_F(Definitionen, ReadingTheSourceAgainRecomputesEverySeriesItFeeds) {
    FunktionsDaten f;
    ASSERT_EQ(f.SeriesAdd(definition(3, {{1, 3}}, {2}, "mean"), quellen.suche()), 0);
    ASSERT_EQ(f.SeriesAdd(definition(1, {{1, 3}}, {0, 1}, "sum"), quellen.suche()), 0);
    // A series naming window 1 under an older caption stays as it is.
    ASSERT_EQ(f.SeriesAdd(definition(0, {{1, 3}}, {0, 1}, "old", "Old caption"), quellen.suche()), 0);

    quellen.setze(1, 3, {2, 4, 6, 8, 10}, 40, QStringLiteral("Greenhouse"));
    EXPECT_EQ(f.SeriesUpdate(1, QStringLiteral("Greenhouse"), quellen.suche()),
              (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(f.P_Daten_Datensaetze(), 5);
    EXPECT_DOUBLE_EQ(f.Kopf().DatenEnde, quellen(1, 3)->zeit(5));
    EXPECT_EQ(f.serie(1).werte, (std::vector<double>{2, 3, 5, 7, 9}));
    EXPECT_EQ(f.serie(2).werte, (std::vector<double>{2, 6, 12, 20, 30}));
    EXPECT_DOUBLE_EQ(f.P_Daten_Y(3, 3), 3);
    EXPECT_EQ(f.P_Daten_Y(3, 5), KeinWert); // computed before the source grew

    EXPECT_TRUE(f.SeriesUpdate(2, QStringLiteral("Cellar"), quellen.suche()).empty());
    quellen.schliesse(1);
    EXPECT_TRUE(f.SeriesUpdate(1, QStringLiteral("Greenhouse"), quellen.suche()).empty());
    EXPECT_EQ(f.P_Daten_Datensaetze(), 5);
}

TEST_F(Definitionen, LoggerDocumentSeriesFeedTheArithmetic) {
    LoggerDokument dok;
    DatenKopf k;
    k.P_Daten_Serien = 2;
    k.P_Daten_Datensaetze = 3;
    k.P_Daten_Zyklus = 60;
    k.DatenStart = 46100.0;
    dok.DatenRedimensionieren(k);
    const double werte[3][2] = {{50, 20}, {16355, 20}, {60, 25}};
    for (int j = 1; j <= 3; ++j) {
        dok.setzeY(1, j, werte[j - 1][0]);
        dok.setzeY(2, j, werte[j - 1][1]);
    }
    dok.setzeEinheitCode(1, FeuchteCode);
    dok.setzeMessartCode(1, FeuchteCode);
    dok.setzeEinheitCode(2, TemperaturCode);
    dok.setzeMessartCode(2, TemperaturCode);
    const LoggerQuelle rh(dok, 1, QStringLiteral("Logger 7")), t(dok, 2, QStringLiteral("Logger 7"));
    EXPECT_EQ(rh.anzahl(), 3);
    EXPECT_EQ(t.intervall(), 60);
    EXPECT_DOUBLE_EQ(t.zeit(3), dok.P_Daten_T(3));
    EXPECT_THROW(LoggerQuelle(dok, 3, QString()), std::out_of_range);

    const QuellenSuche suche = [&](const QuellenVerweis& v) -> const FunktionsQuelle* {
        return v.fenster != 7 ? nullptr : v.serie == 1 ? &rh : v.serie == 2 ? &t : nullptr;
    };
    FunktionsDefinition d;
    ASSERT_TRUE(PruefeFunktionsEingabe(eingabe(2, {{7, 1}, {7, 2}}), suche, d).ok());
    EXPECT_EQ(d.quellTitel, "Logger 7");
    meldungen.antworte(Meldungen::AntwortNein);
    EXPECT_EQ(BerechneDefinition(d, suche), (std::vector<double>{9.2, FehlerErgebnis(16355), 16.7}));
    EXPECT_TRUE(meldungen.letzte()->text.contains(QStringLiteral("Logger 7")));
}

TEST_F(Definitionen, FunctionFileKeepsValuesAndSpecialValues) {
    meldungen.antworte(Meldungen::AntwortNein);
    quellen.setze(1, 3, {1, 16355, 3}, 40, QStringLiteral("Greenhouse"));
    FunktionsDaten f;
    FunktionsDefinition a = definition(0, {{1, 3}}, {0, 1}, "scaled");
    a.einheit = QStringLiteral("kWh");
    ASSERT_EQ(f.SeriesAdd(a, quellen.suche()), 0);
    ASSERT_EQ(f.SeriesAdd(definition(3, {{1, 3}}, {2}, "mean"), quellen.suche()), 0);

    const FunktionsDatei datei = f.alsDatei(QStringLiteral("My functions"));
    const QByteArray bytes = FunktionsDatenBytes(datei, AnsiCodepage::Windows1252);
    FunktionsDatei zurueck;
    ASSERT_TRUE(LeseFunktionsDaten(bytes, zurueck, AnsiCodepage::Windows1252).ok());
    EXPECT_EQ(zurueck.name, "My functions");
    ASSERT_EQ(zurueck.serien.size(), 2u);
    EXPECT_EQ(zurueck.serien[0].name, "scaled");
    EXPECT_EQ(zurueck.serien[0].einheit, "kWh");
    EXPECT_EQ(zurueck.kopf.P_Daten_Datensaetze, 3);
    EXPECT_EQ(zurueck.werte,
              (std::vector<double>{1, 1, FehlerErgebnis(16355), FehlerErgebnis(16355), 3, KeinWert}));

    // Loaded again it shows the same values but cannot be computed anew.
    FunktionsDaten geladen;
    ASSERT_TRUE(geladen.ausDatei(zurueck));
    EXPECT_FALSE(geladen.Bearbeitbar());
    EXPECT_EQ(geladen.P_Daten_Serien(), 2);
    EXPECT_EQ(geladen.P_Daten_Messart(2), "mean");
    EXPECT_EQ(geladen.serie(2).werte, f.serie(2).werte);
    for (std::int32_t j = 1; j <= 3; ++j) {
        EXPECT_NEAR(geladen.P_Daten_T(j), f.P_Daten_T(j), 1e-9) << j;
    }
    EXPECT_TRUE(geladen.SeriesUpdate(1, QStringLiteral("Greenhouse"), quellen.suche()).empty());

    zurueck.werte.pop_back();
    EXPECT_FALSE(geladen.ausDatei(zurueck));
    EXPECT_EQ(geladen.P_Daten_Serien(), 2);
}

TEST_F(Definitionen, TableTextsAndStoredDefinitionFields) {
    Regionalwerte r = regionalwerte();
    r.sDecimal = QStringLiteral(",");
    setzeRegionalwerte(r);
    FunktionsDaten f;
    FunktionsDefinition d = definition(2, {{1, 1}, {1, 2}}, {}, "dew");
    d.dp = 2;
    ASSERT_EQ(f.SeriesAdd(d, quellen.suche()), 0);
    ASSERT_EQ(f.SeriesAdd(definition(0, {{1, 3}}, {-1.5, 2}, "lin"), quellen.suche()), 0);
    EXPECT_EQ(f.WertText(1, 1), "9,25");
    EXPECT_EQ(f.WertText(2, 3), "4,5");
    EXPECT_EQ(f.P_DezimalFormat(1), "0.00");
    EXPECT_EQ(FunktionsWertText(KeinWert, 2),
              QStringLiteral("E%1").arg(qint64(16362 + BibliotheksFehlerOffset + BibliothekEnglisch)));
    EXPECT_EQ(FunktionsWertText(FehlerErgebnis(16355), 2),
              QStringLiteral("E%1").arg(qint64(16355 + BibliotheksFehlerOffset + BibliothekEnglisch)));

    EXPECT_EQ(f.M_Funktion(1), 2);
    EXPECT_EQ(f.M_VariablenQuelle(2, 1), 1);
    EXPECT_EQ(f.M_VariablenIndex(2, 1), 2);
    EXPECT_EQ(f.M_VariablenIndex(3, 1), 0);
    EXPECT_DOUBLE_EQ(f.M_KonstantenFeld(1, 2), -1.5);
    EXPECT_DOUBLE_EQ(f.M_KonstantenFeld(2, 2), 2);
    EXPECT_DOUBLE_EQ(f.M_KonstantenFeld(3, 2), 0);
}

} // namespace
