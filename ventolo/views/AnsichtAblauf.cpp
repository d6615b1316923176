#include "views/AnsichtAblauf.h"

#include "base/Einstellungen.h"
#include "base/Globales.h"
#include "base/Meldungen.h"
#include "base/OleDatum.h"
#include "base/Texte.h"
#include "connection/LoggerBefehle.h"
#include "connection/LoggerSuche.h"
#include "documents/AtomareDatei.h"
#include "functions/Funktionen.h"
#include "views/AnsichtHost.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <exception>
#include <limits>
#include <map>

namespace {

const QString Ventolo = QStringLiteral("Ventolo");

// The busy flag of a view being restored, cleared however the restore ends.
struct AnsichtLaedt {
    AnsichtLaedt() { beschaeftigt().AnsichtLaden = true; }
    ~AnsichtLaedt() { beschaeftigt().AnsichtLaden = false; }
};

int slotVon(const std::map<int, int>& zuordnung, int abschnitt) {
    const auto it = zuordnung.find(abschnitt);
    return it != zuordnung.end() ? it->second : 0;
}

// A definition the arithmetic can compute: a known function with as many
// constants and sources as it takes.
bool berechenbar(const FunktionsDefinition& d) {
    return d.typ >= 0 && d.typ < FunktionsAnzahl() &&
           static_cast<int>(d.konstanten.size()) == KonstantenAnzahl(d.typ) &&
           static_cast<int>(d.quellen.size()) == QuellenAnzahl(d.typ) && d.dp >= 0 && d.dp <= 8 &&
           std::all_of(d.quellen.begin(), d.quellen.end(),
                       [](const QuellenVerweis& v) { return v.gewaehlt(); });
}

QString eigeneVersion() {
    const Programmversion v = ProgrammVersion();
    return QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision);
}

} // namespace

int AnsichtSpeichern(AnsichtHost& host) {
    QString pfad = meldungen().dateiSpeichern(
        LadeText(19), LadeText(405),
        DialogStartVerzeichnis(programmeinstellungen().verzeichnisAnsicht) + QLatin1Char('/'));
    if (pfad.isEmpty()) {
        return 2;
    }
    if (QFileInfo(pfad).suffix().isEmpty()) {
        pfad += QStringLiteral(".vaf");
    }
    programmeinstellungen().verzeichnisAnsicht = QFileInfo(pfad).absolutePath();

    Ansicht a;
    a.version = eigeneVersion();
    a.programm = AnsichtProgramm;
    a.hauptfenster = host.hauptfensterPlatz();
    a.logger = host.loggerFenster();
    const QString verbindung = host.verbindungsName();
    for (AnsichtLogger& l : a.logger) {
        if (!l.pfad) {
            l.verbindung = verbindung;
        }
    }
    a.port = host.verbindungsPort();
    a.funktionen = host.funktionsFenster();
    a.diagramme = host.diagrammFenster();

    // Written beside the old file and renamed over it: a failure keeps the old view.
    const QByteArray bytes = AnsichtZuProfil(a).alsBytes();
    AtomareDatei datei(pfad);
    if (!datei.schreibe(bytes.constData(), static_cast<std::size_t>(bytes.size())) || !datei.abschliessen()) {
        const DateiFehler& f = datei.fehler();
        ZeigeMeldung(StandardFehlermeldung(f.nummer, f.beschreibung), Meldungen::Ok,
                     Meldungen::Ausrufezeichen, LadeText(19));
        return f.nummer != 0 ? f.nummer : FehlerZugriff;
    }
    return 0;
}

void AnsichtOeffnen(AnsichtHost& host) {
    beschaeftigt().AnsichtWaehlen = true;
    const QString pfad = meldungen().dateiOeffnen(
        LadeText(18), LadeText(405), DialogStartVerzeichnis(programmeinstellungen().verzeichnisAnsicht));
    if (pfad.isEmpty()) {
        beschaeftigt().AnsichtWaehlen = false;
        return;
    }
    const bool unbekannt = AnsichtLaden(host, pfad);
    beschaeftigt().AnsichtWaehlen = false;
    programmeinstellungen().verzeichnisAnsicht = QFileInfo(pfad).absolutePath();
    if (unbekannt) {
        ZeigeMeldung(LadeText(724), Meldungen::Ok, Meldungen::Ausrufezeichen, LadeText(5));
    }
    host.fortschrittSchliessen();
}

bool AnsichtLaden(AnsichtHost& host, const QString& pfad) {
    AnsichtLaedt flag;
    int schritt = 10;
    try {
        QFile datei(pfad);
        if (!datei.open(QIODevice::ReadOnly)) {
            const DateiFehler f = dateiFehler(datei.exists() ? FehlerZugriff : FehlerDateiNichtGefunden);
            ZeigeMeldung(StandardFehlermeldung(f.nummer, f.beschreibung), Meldungen::Ok,
                         Meldungen::Ausrufezeichen, LadeText(18));
            return false;
        }
        // No view file is this large; the size is checked before reading.
        if (datei.size() > ProfilDatei::MaxDateiBytes) {
            return true;
        }
        const std::optional<ProfilDatei> profil = ProfilDatei::lesen(datei.readAll());
        if (!profil) {
            return true;
        }
        const Ansicht a = AnsichtAusProfil(*profil);
        if (a.programm != AnsichtProgramm) {
            return true;
        }
        schritt = 20;
        const bool alt = AlteAnsichtVersion(a.version, eigeneVersion());
        host.hauptfensterPlatzieren(a.hauptfenster);

        schritt = 30;
        if (!host.alleFensterSchliessen()) {
            return false;
        }

        // Section number -> slot of the window restored from it.
        std::map<int, int> loggerSlots;
        std::map<int, int> funktionsSlots;
        std::vector<std::pair<int, const AnsichtLogger*>> wiederhergestellt;
        bool liveMitDaten = false;
        bool verbindungFehlt = false;

        schritt = 40;
        for (std::size_t i = 0; i < a.logger.size(); ++i) {
            const AnsichtLogger& l = a.logger[i];
            if (l.slot <= 0) {
                continue;
            }
            int slot = 0;
            if (!l.pfad) {
                bool gefunden = true;
                const std::int16_t status = host.verbindungOeffnen(l.verbindung, gefunden);
                if (!gefunden) {
                    ZeigeMeldung(LadeText(799), Meldungen::Ok, Meldungen::Ausrufezeichen, Ventolo);
                }
                if (status < 0) {
                    verbindungFehlt = true;
                    break;
                }
                std::int32_t id = 0;
                const auto adresse = static_cast<std::int16_t>(l.adresse);
                if (l.adresse < 0 || l.adresse > 255 || LeseID(adresse, id) < 0) {
                    ZeigeMeldung(LadeText(729) + QStringLiteral(": ") + LadeText(911) + QLatin1Char(' ') +
                                     QString::number(l.adresse),
                                 Meldungen::Ok, Meldungen::Information, Ventolo);
                    continue;
                }
                slot = host.liveLoggerFensterOeffnen(std::min(l.slot, AnsichtMaxFenster),
                                                     LoggerFensterTitel(id), adresse);
                liveMitDaten = liveMitDaten || (slot > 0 && l.daten > 0);
            } else if (QFileInfo::exists(*l.pfad)) {
                slot = host.loggerDateiOeffnen(*l.pfad);
            } else {
                ZeigeMeldung(LadeText(719) + QStringLiteral(": ") + *l.pfad, Meldungen::Ok,
                             Meldungen::Ausrufezeichen, LadeText(18));
            }
            if (slot > 0) {
                loggerSlots[static_cast<int>(i) + 1] = slot;
                if (!l.name.isEmpty()) {
                    host.loggerNameSetzen(slot, l.name);
                }
                wiederhergestellt.emplace_back(slot, &l);
            }
        }

        schritt = 50;
        if (liveMitDaten && ZeigeMeldung(LadeText(793), Meldungen::JaNein, Meldungen::Frage, Ventolo) ==
                                Meldungen::AntwortJa) {
            host.loggerLesen();
        }

        schritt = 60;
        for (const auto& [slot, l] : wiederhergestellt) {
            const int tab = alt ? l->tab + 1 : l->tab;
            host.loggerFensterPlatzieren(slot, tab >= 0 && tab < 6 ? tab : -1, l->platz);
        }
        // A connection that could not be opened ends the restore here.
        if (verbindungFehlt) {
            return false;
        }

        schritt = 70;
        for (std::size_t i = 0; i < a.funktionen.size(); ++i) {
            const AnsichtFunktion& f = a.funktionen[i];
            if (f.slot <= 0) {
                continue;
            }
            int slot = 0;
            if (f.pfad) {
                if (QFileInfo::exists(*f.pfad)) {
                    slot = host.funktionsDateiOeffnen(*f.pfad);
                } else {
                    ZeigeMeldung(LadeText(719) + QStringLiteral(": ") + *f.pfad, Meldungen::Ok,
                                 Meldungen::Ausrufezeichen, LadeText(18));
                }
            } else {
                schritt = 80;
                slot = host.funktionsFensterAnlegen();
                bool ok = !f.reihen.empty();
                for (const FunktionsDefinition& r : f.reihen) {
                    FunktionsDefinition d = r;
                    for (QuellenVerweis& v : d.quellen) {
                        const int s = slotVon(loggerSlots, v.fenster);
                        v.fenster = s > 0 ? s : -1;
                    }
                    ok = berechenbar(d) && host.loggerHatDaten(d.quellen.front().fenster) &&
                         host.funktionsReiheHinzufuegen(slot, d) == 0;
                    if (!ok) {
                        break;
                    }
                }
                if (!ok) {
                    host.funktionsFensterSchliessen(slot);
                    ZeigeMeldung(LadeText(794), Meldungen::Ok, Meldungen::Ausrufezeichen, Ventolo);
                    break;
                }
                if (!f.name.isEmpty()) {
                    host.funktionsNameSetzen(slot, f.name);
                }
            }
            if (slot > 0) {
                schritt = 90;
                funktionsSlots[static_cast<int>(i) + 1] = slot;
                host.funktionsFensterPlatzieren(slot, f.tab, f.platz);
            }
        }

        schritt = 100;
        for (std::size_t n = 1; n <= a.diagramme.size(); ++n) {
            const AnsichtDiagramm& g = a.diagramme[n - 1];
            const QString titel =
                g.name.isEmpty() ? LadeText(10) + QLatin1Char(' ') + QString::number(n) : g.name;
            const int slot = host.diagrammAnlegen(titel);
            const QString fortschrittTitel = titel + QStringLiteral(": ") + LadeText(258);
            host.fortschritt(fortschrittTitel, 10);
            host.diagrammPlatzieren(slot, g.platz);
            host.diagrammZeichnen(slot, false);
            schritt = 110;
            double erst = std::numeric_limits<double>::max();
            double letzt = std::numeric_limits<double>::lowest();
            int k = 0;
            for (const AnsichtKurve& kurve : g.kurven) {
                ++k;
                const int quelle = slotVon(kurve.art == 1 ? funktionsSlots : loggerSlots, kurve.quelle);
                double e = 0.0;
                double l = 0.0;
                if (quelle > 0 && host.diagrammReiheHinzufuegen(slot, kurve.art, quelle, kurve.serie, e, l)) {
                    erst = std::min(erst, e);
                    letzt = std::max(letzt, l);
                }
                if (k < 8) {
                    host.fortschritt(fortschrittTitel, 10 * k + 15);
                }
            }
            schritt = 120;
            if (!host.diagrammHatReihen(slot)) {
                host.diagrammZeichnen(slot, true);
                ZeigeMeldung(LadeText(795), Meldungen::Ok, Meldungen::Ausrufezeichen, Ventolo);
                host.diagrammSchliessen(slot);
                host.fortschrittSchliessen();
                continue;
            }
            host.diagrammOptionen(slot, g.cursor, g.legende, g.symbole, g.toolbar);
            if (g.xmin) {
                const auto von = AnsichtDatumAusText(*g.xmin);
                const auto bis = AnsichtDatumAusText(g.xmax.value_or(QString()));
                if (von && bis) {
                    double tmin = g.xall ? 0.0 : *von;
                    double tmax = g.xall ? ZuOleDatum(QDate(2100, 1, 1)) : *bis;
                    // A range beyond the restored data keeps its width and
                    // ends at the last record.
                    if (erst > tmin || letzt < tmax) {
                        const double breite = tmax - tmin;
                        tmax = letzt;
                        tmin = std::max(erst, tmax - breite);
                    }
                    for (const AnsichtGruppenZoom& z : g.zooms) {
                        host.diagrammZoom(slot, z.gruppe, tmin, tmax, z.ymin, z.ymax);
                    }
                } else {
                    ZeigeMeldung(LadeText(796), Meldungen::Ok, Meldungen::Ausrufezeichen, Ventolo);
                }
            }
            for (const AnsichtLabel& label : g.labels) {
                host.diagrammLabel(slot, label.gruppe, label.serie, label.punkt, label.text);
            }
            host.fortschritt(fortschrittTitel, 100);
            host.diagrammZeichnen(slot, true);
            host.fortschrittSchliessen();
        }
        schritt = 200;
        return false;
    } catch (const std::exception& e) {
        host.fortschrittSchliessen();
        ZeigeMeldung(StandardFehlermeldung(0, QString::fromUtf8(e.what())), Meldungen::Ok, Meldungen::Stop,
                     Ventolo + QLatin1Char(' ') + QString::number(schritt));
        return false;
    }
}
