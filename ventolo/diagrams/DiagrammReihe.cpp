/*
 * Turns the data of logger documents and function data into DiagrammReihe values for the chart,
 * proposes names for new diagrams and picks the registry slot for the next diagram window.
 * LoggerReihe and FunktionsReihe fill a series from one source series: a name, the source's kind,
 * slot and series number, and time and value vectors of equal length. The value helpers replace
 * out-of-range values with the chart's gap value. Records and series are numbered from 1 in the
 * source, while the vectors are indexed from 0.
 */
#include "diagrams/DiagrammReihe.h"

#include "base/Fensterregister.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"

// A negative record count gives an empty vector through std::max. Record j goes to index j-1. Only
// values strictly above DiagrammFehlerGrenze become gaps, so a value equal to the limit is kept.
std::vector<double> LoggerWerte(const LoggerDokument& d, std::int32_t serie) {
    const std::int32_t n = d.P_Daten_Datensaetze();
    std::vector<double> werte(static_cast<std::size_t>(std::max(n, 0)));
    for (std::int32_t j = 1; j <= n; ++j) {
        const double y = d.P_Daten_Y(serie, j);
        werte[static_cast<std::size_t>(j - 1)] = y > DiagrammFehlerGrenze ? DiagrammLuecke : y;
    }
    return werte;
}

std::vector<double> LoggerZeiten(const LoggerDokument& d) {
    const std::int32_t n = d.P_Daten_Datensaetze();
    std::vector<double> zeiten(static_cast<std::size_t>(std::max(n, 0)));
    for (std::int32_t j = 1; j <= n; ++j) {
        zeiten[static_cast<std::size_t>(j - 1)] = d.P_Daten_T(j);
    }
    return zeiten;
}

// The display range is set from the channel's Min and Max, while FunktionsReihe leaves bereich
// false. The name has up to three parts: the file name and " - " only for a file window, then
// KanalID, then " - " and Bezeichner only if the logger keeps names and the name is not blank
// after trimming.
DiagrammReihe LoggerReihe(const LoggerDokument& d, int slot, std::int32_t serie) {
    const KanalInfo& k = d.Kanal(serie);
    DiagrammReihe r;
    if (d.P_DatenDatei()) {
        r.name = DateiName(d.Filename) + QStringLiteral(" - ");
    }
    r.name += k.KanalID;
    if (d.LoggerBezeichner && !k.Bezeichner.trimmed().isEmpty()) {
        r.name += QStringLiteral(" - ") + k.Bezeichner;
    }
    r.quellArt = QuelleLogger;
    r.quellSlot = slot;
    r.quellSerie = serie;
    r.zeiten = LoggerZeiten(d);
    r.werte = LoggerWerte(d, serie);
    r.einheit = k.Einheit;
    r.messart = k.Messart;
    r.bereich = true;
    r.bereichMin = k.Min;
    r.bereichMax = k.Max;
    return r;
}

// Unlike LoggerWerte, the test is >=, so a value exactly equal to FunktionKeinWert already becomes
// a gap.
std::vector<double> FunktionsWerte(const FunktionsDaten& d, std::int32_t serie) {
    const std::int32_t n = d.P_Daten_Datensaetze();
    std::vector<double> werte(static_cast<std::size_t>(std::max(n, 0)));
    for (std::int32_t j = 1; j <= n; ++j) {
        const double y = d.P_Daten_Y(serie, j);
        werte[static_cast<std::size_t>(j - 1)] = y >= FunktionKeinWert ? DiagrammLuecke : y;
    }
    return werte;
}

DiagrammReihe FunktionsReihe(const FunktionsDaten& d, const QString& caption, int slot, std::int32_t serie) {
    DiagrammReihe r;
    r.name = caption;
    r.quellArt = QuelleFunktion;
    r.quellSlot = slot;
    r.quellSerie = serie;
    r.zeiten = d.zeiten();
    // The times are cut or zero-padded to the record count, so zeiten and werte have the same
    // length for AddSeries.
    r.zeiten.resize(static_cast<std::size_t>(std::max(d.P_Daten_Datensaetze(), 0)));
    r.werte = FunktionsWerte(d, serie);
    r.einheit = d.P_Daten_Einheit(serie);
    r.messart = d.P_Daten_Messart(serie);
    return r;
}

QString DiagrammNamensVorschlag(int platz, const QStringList& loggerCaptions,
                                const QStringList& funktionsCaptions) {
    QString name = LadeText(10) + QLatin1Char(' ');
    if (loggerCaptions.size() == 1 && funktionsCaptions.isEmpty()) {
        name += loggerCaptions.front();
    } else if (loggerCaptions.isEmpty() && funktionsCaptions.size() == 1) {
        name += funktionsCaptions.front();
    } else {
        // With several windows or none listed, the result is returned here without the shortening
        // below, for example text 10, a blank and "3".
        return name + QString::number(platz);
    }
    return KuerzePfad(name, 5);
}

// For example, with an upper bound of 3 and slot 2 free, the result is 2. With all three slots
// taken, or an upper bound of 0, it is the bound plus 1.
int NaechsterDiagrammPlatz() {
    const auto& reg = fensterregister().diagramme;
    for (int i = 1; i <= reg.obereGrenze(); ++i) {
        if (reg.satz(i).Frei) {
            return i;
        }
    }
    return reg.obereGrenze() + 1;
}
