#include "functions/FunktionsFenster.h"

#include "base/Einstellungen.h"
#include "base/Meldungen.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "base/Zeitzone.h"
#include "documents/DateiOperationen.h"
#include "documents/Datendatei.h"
#include "documents/LoggerDokument.h"
#include "functions/Funktionen.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

std::vector<FunktionsFensterHost::LoggerFenster> QuellenVerzeichnis::mitDaten() const {
    std::vector<FunktionsFensterHost::LoggerFenster> liste;
    for (const auto& f : host_.loggerFenster()) {
        if (f.dokument != nullptr && f.dokument->DatenGeladen && f.dokument->P_Daten_Datensaetze() > 0 &&
            f.dokument->P_Daten_Serien() > 0) {
            liste.push_back(f);
        }
    }
    return liste;
}

std::optional<FunktionsFensterHost::LoggerFenster> QuellenVerzeichnis::fenster(std::int32_t index) const {
    for (const auto& f : host_.loggerFenster()) {
        if (f.index == index && f.dokument != nullptr) {
            return f;
        }
    }
    return std::nullopt;
}

std::int32_t QuellenVerzeichnis::fensterMitTitel(const QString& titel) const {
    for (const auto& f : mitDaten()) {
        if (f.titel == titel) {
            return f.index;
        }
    }
    return -1;
}

const FunktionsQuelle* QuellenVerzeichnis::quelle(const QuellenVerweis& verweis) {
    const auto f = fenster(verweis.fenster);
    if (!f || !f->dokument->DatenGeladen || verweis.serie < 1 ||
        verweis.serie > f->dokument->P_Daten_Serien()) {
        return nullptr;
    }
    quellen_.push_back(std::make_unique<LoggerQuelle>(*f->dokument, verweis.serie, f->titel));
    return quellen_.back().get();
}

QuellenSuche QuellenVerzeichnis::suche() {
    return [this](const QuellenVerweis& v) { return quelle(v); };
}

bool QuellenVerzeichnis::quellenOffen(const FunktionsDefinition& definition) const {
    if (definition.quellen.empty()) {
        return false;
    }
    for (const QuellenVerweis& v : definition.quellen) {
        const auto f = fenster(v.fenster);
        if (!f || f->titel != definition.quellTitel) {
            return false;
        }
    }
    return true;
}

QString KurvenEintrag(const LoggerDokument& dokument, std::int32_t serie) {
    const QString name = dokument.Kanal(serie).Bezeichner.trimmed();
    return (name.isEmpty() ? QStringLiteral("---") : name) + QStringLiteral(" [") +
           dokument.P_Daten_Einheit(serie) + QLatin1Char(']');
}

QString MittelwertName(const QString& messart) {
    // The kind text first, so that the name still says what was averaged
    // once it is cut to 40 characters.
    return messart.trimmed() + QLatin1Char(' ') + FunktionsName(FunktionMittelwert);
}

QStringList SerienAuswahlTexte(const FunktionsDaten& daten) {
    QStringList texte;
    for (std::int32_t s = 1; s <= daten.P_Daten_Serien(); ++s) {
        texte << LadeText(452) + QString::number(s) + QStringLiteral(": ") + daten.P_Daten_Messart(s) +
                     QLatin1Char(' ') + daten.P_Daten_Einheit(s);
    }
    return texte;
}

QString EinheitKopf(const QString& einheit) {
    return einheit.isEmpty() ? QString() : QLatin1Char('[') + einheit + QLatin1Char(']');
}

FunktionsMenues FunktionsMenueZustand(bool geaendert, std::int32_t datensaetze, bool bearbeitbar) {
    FunktionsMenues m;
    const bool daten = datensaetze > 0;
    m.speichern = geaendert;
    m.speichernUnter = daten;
    m.exportieren = daten;
    m.drucken = daten;
    m.hinzufuegen = bearbeitbar;
    m.bearbeiten = bearbeitbar;
    m.entfernen = true;
    return m;
}

StatistikReihe FunktionsStatistikReihe(const FunktionsDaten& daten, std::int32_t serie) {
    StatistikReihe r;
    r.name = daten.P_Daten_Messart(serie);
    r.einheit = daten.P_Daten_Einheit(serie);
    r.dp = daten.M_DP(serie);
    r.zyklus = daten.Kopf().P_Daten_Zyklus;
    r.anzahl = daten.P_Daten_Datensaetze();
    r.zeit = [&daten](std::int32_t j) { return daten.P_Daten_T(j); };
    r.wert = [&daten, serie](std::int32_t j) { return daten.P_Daten_Y(serie, j); };
    return r;
}

int FunktionsDateiSchreiben(const FunktionsDaten& daten, const QString& name, const QString& kommentar,
                            const QString& pfad) {
    DateiFehler fehler;
    try {
        FunktionsDatei datei = daten.alsDatei(name);
        datei.kommentar = kommentar;
        fehler = SpeichereFunktionsDatei(datei, pfad);
    } catch (const std::bad_alloc&) {
        fehler = dateiFehler(FehlerNichtGenugSpeicher);
    } catch (const std::exception& e) {
        fehler = dateiFehler(FehlerUngueltigerAufruf);
        fehler.beschreibung = QString::fromUtf8(e.what());
    }
    if (fehler) {
        ZeigeMeldung(fehler.text(), Meldungen::Ok, Meldungen::Ausrufezeichen, LadeText(6));
    } else {
        // A saved function file is a recent file like a saved logger file.
        NeueLetzteDatei(pfad);
    }
    return fehler.nummer;
}

int FunktionsDateiSpeichernUnter(const FunktionsFensterHost& host, const FunktionsDaten& daten,
                                 const QString& name, const QString& kommentar, QString& caption, int slot) {
    QString vorschlag = SpeichernVorschlag(caption, !daten.Bearbeitbar());
    if (QFileInfo(vorschlag).isRelative()) {
        vorschlag =
            QDir(DialogStartVerzeichnis(programmeinstellungen().verzeichnisDaten)).filePath(vorschlag);
    }
    const QString titel = caption + Doppelpunkt() + LadeText(6);
    QString ziel;
    for (;;) {
        ziel = meldungen().dateiSpeichern(titel, LadeText(404), vorschlag);
        if (ziel.isEmpty()) {
            return DateiAbgebrochen;
        }
        const QString verzeichnis = QFileInfo(ziel).absolutePath();
        if (programmeinstellungen().verzeichnisDaten != verzeichnis) {
            programmeinstellungen().verzeichnisDaten = verzeichnis;
            SpeichereVerzeichnisse();
        }
        if (!host.anderesFunktionsDateiFensterZeigt(ziel, slot)) {
            break;
        }
        ZeigeMeldung(LadeText(728), Meldungen::Ok, Meldungen::Ausrufezeichen, caption);
        vorschlag = ziel;
    }
    const int ergebnis = FunktionsDateiSchreiben(daten, name, kommentar, ziel);
    if (ergebnis == 0) {
        caption = ziel;
    }
    return ergebnis;
}

// ---- FunktionsTabellenModell ----------------------------------------------------------------------

void FunktionsTabellenModell::zeige(const FunktionsDaten* daten) {
    beginResetModel();
    daten_ = daten;
    endResetModel();
}

int FunktionsTabellenModell::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || daten_ == nullptr || daten_->P_Daten_Serien() == 0) {
        return 0;
    }
    return daten_->P_Daten_Datensaetze();
}

int FunktionsTabellenModell::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || daten_ == nullptr) {
        return 0;
    }
    return ErsteSerienSpalte + daten_->P_Daten_Serien();
}

QString FunktionsTabellenModell::zellText(int zeile, int spalte) const {
    if (daten_ == nullptr || zeile < 0 || zeile >= rowCount() || spalte < 0 || spalte >= columnCount()) {
        return {};
    }
    const std::int32_t satz = zeile + 1;
    switch (spalte) {
    case 0:
        return QString::number(satz);
    case 1:
        return DatumText(LoggerzeitZuLokal(daten_->P_Daten_T(satz)));
    case 2:
        return ZeitText(LoggerzeitZuLokal(daten_->P_Daten_T(satz)));
    default:
        return daten_->WertText(spalte - ErsteSerienSpalte + 1, satz);
    }
}

QStringList FunktionsTabellenModell::kopfZeilen(int spalte) const {
    switch (spalte) {
    case 0:
        return {LadeText(908)};
    case 1:
        return {LadeText(909)};
    case 2:
        return {LadeText(910)};
    default:
        break;
    }
    if (daten_ == nullptr || spalte < 0 || spalte >= columnCount()) {
        return {};
    }
    const std::int32_t serie = spalte - ErsteSerienSpalte + 1;
    return {daten_->P_Daten_Messart(serie), EinheitKopf(daten_->P_Daten_Einheit(serie))};
}

QVariant FunktionsTabellenModell::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return zellText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return index.column() >= ErsteSerienSpalte ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                   : QVariant(Qt::AlignCenter);
    default:
        return {};
    }
}

QVariant FunktionsTabellenModell::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        return kopfZeilen(section).join(QLatin1Char('\n'));
    }
    return {};
}
