#include "autoread/AutoreadLauf.h"

#include "autoread/AutoreadBericht.h"
#include "base/Globales.h"
#include "base/Meldungen.h"
#include "base/OleDatum.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "base/Uhr.h"
#include "base/Zeitzone.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <vector>

namespace {

std::int64_t alsMs(double datum) {
    return std::llround(datum * OleTagesMillisekunden);
}

QString zweistellig(int n) {
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

// The date part of a file name in the regional date order.
QString dateiDatum(double datum) {
    const QDate d = OleDatumTag(datum);
    const QString tag = zweistellig(d.day());
    const QString monat = zweistellig(d.month());
    const QString jahr = QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
    const QChar u = QLatin1Char('_');
    switch (regionalwerte().iDate) {
    case 0:
        return monat + u + tag + u + jahr;
    case 2:
        return jahr + u + monat + u + tag;
    default:
        return tag + u + monat + u + jahr;
    }
}

// The start of the range to read: the last successful data time less the
// job's overlap.
double leseStart(int daten, double letzterErfolgreich, double zykluszeitSekunden) {
    switch (daten) {
    case UeberlappungIntervall:
        return letzterErfolgreich - zykluszeitSekunden / 86400.0;
    case UeberlappungStunde:
        return letzterErfolgreich - 1.0 / 24.0;
    case UeberlappungTag:
        return letzterErfolgreich - 1.0;
    case UeberlappungWoche:
        return letzterErfolgreich - 7.0;
    case UeberlappungMonat: {
        // One calendar month back; a day the month before lacks (31 March)
        // becomes that month's last day.
        const QDateTime t = AusOleDatum(letzterErfolgreich);
        return ZuOleDatum(t.date().addMonths(-1), t.time());
    }
    default:
        return letzterErfolgreich;
    }
}

class Lauf {
public:
    Lauf(AutoreadUmgebung& u, double jetzt) : u_(u), jetzt_(jetzt) {}

    // Runs job i; false when the pass must end here.
    bool auftrag(int i);
    // Reopens the user's connection when the run closed it.
    void stelleVerbindungWiederHer();
    void beenden() {
        z_.laeuft = false;
        u_.zeigeWerkzeugleiste(true);
        u_.zeigeStatus();
    }

private:
    void bericht(const QString& teile) {
        // An unwritable report is shown once per pass, not once per line.
        if (SchreibeBericht(BerichtZeile(teile), !berichtFehlerGezeigt_) != 0) {
            berichtFehlerGezeigt_ = true;
        }
    }
    bool oeffneVerbindung(const AutoreadAuftrag& a);
    // A logger's last report line, and its outcome told after it: failed
    // with `fehler` (or else that text) unless ok; `datei` is the data file
    // that stays written, whose records `w` holds.
    void loggerEnde(const QString& praefix, const QString& text, int i, std::uint32_t id, bool ok = false,
                    const QString& fehler = {}, const AutoreadFenster* w = nullptr,
                    const QString& datei = {}) {
        bericht(praefix + text);
        AutoreadErgebnis e;
        e.auftrag = i;
        e.logger = id;
        e.ok = ok;
        if (w != nullptr && !datei.isEmpty()) {
            e.datei = datei;
            e.datensaetze = w->datenDatensaetze();
            e.serien = w->datenSerien();
        }
        e.fehler = ok ? QString() : fehler.isEmpty() ? text.trimmed() : fehler;
        u_.ergebnis(e);
    }
    void logger(int i, int j, double nominal, std::vector<std::unique_ptr<AutoreadFenster>>& fenster);

    AutoreadUmgebung& u_;
    AutoreadZustand& z_ = autoread();
    const double jetzt_;
    bool berichtFehlerGezeigt_ = false;
    QString verbindungsFehler_; // the last attempt's report text
    QString gemerkteVerbindung_;
    bool wiederOeffnen_ = false;
    bool modemBenutzt_ = false;
};

bool Lauf::auftrag(int i) {
    const AutoreadAuftrag& a = z_.auftraege[i];
    std::vector<double> nominal;
    for (const AutoreadLoggerEintrag& l : a.logger) {
        nominal.push_back(NaechsterPlanzeitpunkt(a, l.letzter));
    }

    u_.zeigeWerkzeugleiste(false);
    z_.laeuft = true;
    u_.zeigeStatus();

    if (shell().StartCountdown > 0 || u_.verbindungOffen()) {
        if (!u_.frage(LadeText(24), LadeText(816) + QLatin1Char('\n') + LadeText(817))) {
            z_.verschoben = jetzt_;
            stelleVerbindungWiederHer();
            beenden();
            return false;
        }
        shell().StartCountdown = 0;
        z_.verschoben = 0.0;
        if (u_.leseAktiv()) {
            // The user's read ends first; a later pass does the run.
            u_.brecheLesenAb();
            return false;
        }
        if (u_.verbindungOffen()) {
            const QString offen = u_.gewaehlteVerbindung();
            if (offen != a.anschluss) {
                u_.schliesseVerbindung();
                Warte(5.0f);
                gemerkteVerbindung_ = offen;
                wiederOeffnen_ = true;
            }
        }
    }
    // A connection the run took from the user stays marked until the end of
    // the pass, even when later jobs run without asking: the user gets it back.

    u_.schliesseDialoge();

    const bool warOffen = u_.verbindungOffen();
    if (!warOffen && !oeffneVerbindung(a)) {
        bericht(AuftragsPraefix(a) + LadeText(882));
        AutoreadErgebnis e;
        e.auftrag = i;
        e.fehler = verbindungsFehler_;
        u_.ergebnis(e);
        for (int j = 0; j < a.logger.size(); ++j) {
            SpeichereLaufzeiten(nominal[j], a.logger[j].letzterErfolgreich, i, j);
        }
        stelleVerbindungWiederHer();
        beenden();
        return false;
    }

    std::vector<std::unique_ptr<AutoreadFenster>> fenster;
    if (u_.verbindungOffen()) {
        for (int j = 0; j < a.logger.size(); ++j) {
            logger(i, j, nominal[j], fenster);
        }
    }
    for (auto& f : fenster) {
        f->schliesse();
    }
    if (wiederOeffnen_ || !warOffen) {
        u_.schliesseVerbindung();
    }
    return true;
}

bool Lauf::oeffneVerbindung(const AutoreadAuftrag& a) {
    const QString praefix = AuftragsPraefix(a);
    const std::optional<AutoreadVerbindung> v = u_.waehleVerbindung(a.anschluss);
    if (!v) {
        // The job names a connection the list no longer has: no attempt can work.
        verbindungsFehler_ = LadeText(303) + QLatin1Char(' ') + a.anschluss + QStringLiteral(" - ") +
                             LadeText(881) + QStringLiteral(" 1");
        bericht(praefix + verbindungsFehler_);
        return false;
    }
    u_.setzeZusatzVerzoegerung(v->zusatzVerzoegerung);
    for (int versuch = 1; versuch <= 3; ++versuch) {
        const QString nr = QString::number(versuch);
        if (v->modem) {
            modemBenutzt_ = true;
            if (versuch > 1) {
                u_.aktualisiereFortschritt();
                Warte(20.0f);
            }
            if (u_.oeffneModem(*v)) {
                return true;
            }
            u_.schliesseVerbindung();
            verbindungsFehler_ =
                u_.modemFehlerText() + QStringLiteral(" - ") + LadeText(881) + QLatin1Char(' ') + nr;
            bericht(praefix + verbindungsFehler_);
        } else {
            if (versuch > 1) {
                u_.aktualisiereFortschritt();
                Warte(10.0f);
            }
            const int code = u_.oeffneLokal(*v);
            if (code >= 0) {
                return true;
            }
            verbindungsFehler_ =
                u_.fehlerText(code) + QStringLiteral(" - ") + LadeText(881) + QLatin1Char(' ') + nr;
            bericht(praefix + verbindungsFehler_);
            u_.schliesseVerbindung();
        }
    }
    return false;
}

void Lauf::logger(int i, int j, double nominal, std::vector<std::unique_ptr<AutoreadFenster>>& fenster) {
    const AutoreadAuftrag& a = z_.auftraege[i];
    const AutoreadLoggerEintrag l = a.logger[j];
    const QString praefix = LoggerPraefix(a, l.id);
    const double erfolgreich = l.letzterErfolgreich;

    Warte(0.2f);
    const int code = u_.leseKennung(l.adresse);
    if (code < 0) {
        loggerEnde(praefix, u_.fehlerText(code), i, l.id);
        SpeichereLaufzeiten(jetzt_, erfolgreich, i, j);
        return;
    }

    std::unique_ptr<AutoreadFenster> neu = u_.oeffneLoggerFenster(
        QStringLiteral("Autoread_") + a.name + QStringLiteral(": ") + LoggerKennungText(l.id), l.adresse);
    if (!neu || neu->selbstGeschlossen()) {
        loggerEnde(praefix, LadeText(440), i, l.id);
        SpeichereLaufzeiten(nominal, erfolgreich, i, j);
        return;
    }
    AutoreadFenster& w = *neu;
    fenster.push_back(std::move(neu));

    if (w.datensaetze() < 1) {
        loggerEnde(praefix, LadeText(885), i, l.id);
        SpeichereLaufzeiten(jetzt_, erfolgreich, i, j);
        return;
    }

    AutoreadLesung lesung;
    if (a.daten != DatenAlle && erfolgreich != 0.0) {
        double start = leseStart(a.daten, erfolgreich, w.zykluszeit());
        const std::optional<double> frueheste = w.fruehesteZeit();
        if (!frueheste) {
            bericht(praefix + LadeText(441));
        } else {
            bool zuKurzGemeldet = false;
            if (*frueheste > start) {
                start = *frueheste;
                bericht(praefix + QLatin1Char(' ') + LadeText(803));
                zuKurzGemeldet = true;
            }
            if (alsMs(nominal) > alsMs(*frueheste)) {
                lesung = w.lese(LokalZuLoggerzeit(start), LokalZuLoggerzeit(nominal));
            } else if (!zuKurzGemeldet) {
                bericht(praefix + QLatin1Char(' ') + LadeText(803));
            }
        }
    } else {
        lesung = w.lese(w.loggerStart(), w.loggerStopp());
        // The file date and the next nominal time follow the time of the run.
        nominal = jetzt_;
    }

    if (!w.geaendert()) {
        loggerEnde(praefix, LadeText(885), i, l.id);
        SpeichereLaufzeiten(nominal, erfolgreich, i, j);
        return;
    }

    const AutoreadDateinamen namen = AutoreadDateiname(a, l.id, nominal);
    // Only files this run creates are removed after a failure: a single-file
    // job's file of the last run is replaced whole by a successful write and
    // stays as it was otherwise.
    const bool dateiWarDa = QFileInfo::exists(namen.datei);
    const int nummer = w.speichere(namen.datei);
    if (nummer != 0) {
        w.setzeGeaendert(false);
        if (!dateiWarDa && QFileInfo::exists(namen.datei)) {
            QFile::remove(namen.datei);
        }
        loggerEnde(praefix, shell().FehlerPrefix + QString::number(nummer) + LadeText(883), i, l.id);
        SpeichereLaufzeiten(jetzt_, erfolgreich, i, j);
        return;
    }

    if (a.exportieren != 0) {
        const bool csvWarDa = QFileInfo::exists(namen.csv);
        QString fehler;
        if (!w.exportiere(namen.csv, fehler)) {
            w.setzeGeaendert(false);
            if (!csvWarDa && QFileInfo::exists(namen.csv)) {
                QFile::remove(namen.csv);
            }
            loggerEnde(praefix, LadeText(317) + QLatin1Char(' ') + fehler, i, l.id, false, {}, &w,
                       namen.datei);
            SpeichereLaufzeiten(nominal, erfolgreich, i, j);
            return;
        }
    }

    QString druckFehler;
    if (a.diagrammDruck != 0) {
        for (int serie = 1; serie <= w.datenSerien(); ++serie) {
            QString fehler;
            if (!w.druckeDiagramm(serie, praefix, fehler)) {
                w.setzeGeaendert(false);
                druckFehler = LadeText(725) + QLatin1Char(' ') + fehler;
                bericht(praefix + LadeText(442) + Doppelpunkt() + druckFehler);
            }
        }
    }

    // A cancelled read keeps its file; the outcome is a failure all the same.
    if (lesung.abgebrochen && lesung.fehlercode != 0) {
        const QString fehler =
            LadeText(886) + QStringLiteral(" (") + u_.fehlerText(lesung.fehlercode) + QLatin1Char(')');
        loggerEnde(praefix, fehler + QStringLiteral(", ") + namen.datei, i, l.id, false, fehler, &w,
                   namen.datei);
    } else if (lesung.abgebrochen) {
        loggerEnde(praefix, LadeText(886) + QStringLiteral(", ") + namen.datei, i, l.id, false, LadeText(886),
                   &w, namen.datei);
    } else {
        loggerEnde(praefix,
                   LadeText(884) + QLatin1Char(' ') + AllgemeinesDatum(nominal) + QStringLiteral(", ") +
                       namen.datei,
                   i, l.id, druckFehler.isEmpty(), druckFehler, &w, namen.datei);
    }
    SpeichereLaufzeiten(nominal, LoggerzeitZuLokal(w.letzteDatenZeit()), i, j);
}

void Lauf::stelleVerbindungWiederHer() {
    if (!wiederOeffnen_) {
        return;
    }
    wiederOeffnen_ = false;
    const std::optional<AutoreadVerbindung> v = u_.waehleVerbindung(gemerkteVerbindung_);
    if (!v) {
        ZeigeMeldung(LadeText(303) + QLatin1Char(' ') + gemerkteVerbindung_ + QStringLiteral(" - ") +
                         LadeText(881) + QStringLiteral(" 1"),
                     Meldungen::Ok, Meldungen::Ausrufezeichen, LadeText(24));
        return;
    }
    u_.setzeZusatzVerzoegerung(v->zusatzVerzoegerung);
    int code = 0;
    for (int versuch = 1; versuch <= 3; ++versuch) {
        if (v->modem) {
            if (modemBenutzt_) {
                Warte(10.0f);
            }
            if (u_.oeffneModem(*v)) {
                return;
            }
            u_.schliesseVerbindung();
        } else {
            code = u_.oeffneLokal(*v);
            if (code >= 0) {
                return;
            }
            u_.schliesseVerbindung();
        }
    }
    ZeigeMeldung(v->modem ? u_.modemFehlerText() : u_.fehlerText(code), Meldungen::Ok,
                 Meldungen::Ausrufezeichen, LadeText(24));
}

} // namespace

bool AutoreadUmgebung::beschaeftigt() const {
    const Beschaeftigt& b = ::beschaeftigt();
    return b.LesenStoppenDialog || verbindung().LoggerOeffnenAktiv || b.Startup || b.AnsichtWaehlen;
}

bool AutoreadUmgebung::leseAktiv() const {
    return ::beschaeftigt().LeseAktiv;
}

void AutoreadUmgebung::brecheLesenAb() {
    ::beschaeftigt().LeseAbbrechen = true;
}

bool AutoreadUmgebung::frage(const QString& titel, const QString& text) {
    const std::int64_t start = Uhr::aktuell().millisekunden();
    const int antwort = ZeigeMeldung(text, Meldungen::OkAbbrechen, Meldungen::Frage, titel);
    if (Uhr::aktuell().millisekunden() - start >= std::int64_t{AutoreadCountdown::StartSekunden} * 1000) {
        return true;
    }
    return antwort == Meldungen::AntwortOk;
}

void AutoreadPruefen(AutoreadUmgebung& umgebung) {
    if (umgebung.beschaeftigt()) {
        return;
    }
    AutoreadPruefen(umgebung, {}, JetztOle());
}

namespace {
// A run's documents, texts and buffers leave freed memory that the allocator
// keeps for itself (about half a megabyte); a process that waits an hour for
// its next run hands it back, so that it holds only what it uses meanwhile.
void gibFreienSpeicherZurueck() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
} // namespace

void AutoreadPruefen(AutoreadUmgebung& umgebung, const std::function<bool(int)>& auswahl, double jetzt) {
    AutoreadZustand& z = autoread();
    Lauf lauf(umgebung, jetzt);
    try {
        bool gelaufen = z.laeuft;
        for (int i = 0; i < z.anzahl && i < MaxAutoreadAuftraege; ++i) {
            if (auswahl && !auswahl(i)) {
                continue;
            }
            const AutoreadAuftrag& a = z.auftraege[i];
            bool faellig = false;
            for (const AutoreadLoggerEintrag& l : a.logger) {
                faellig = faellig || AutoreadFaellig(a, l, jetzt);
            }
            if (!faellig) {
                continue;
            }
            gelaufen = true;
            if (!lauf.auftrag(i)) {
                return;
            }
        }
        if (gelaufen) {
            lauf.stelleVerbindungWiederHer();
            lauf.beenden();
            gibFreienSpeicherZurueck();
        }
    } catch (...) {
        lauf.beenden();
    }
}

std::vector<int> FaelligeAutoreadAuftraege(double jetzt) {
    const AutoreadZustand& z = autoread();
    std::vector<int> faellig;
    for (int i = 0; i < z.anzahl && i < MaxAutoreadAuftraege; ++i) {
        const AutoreadAuftrag& a = z.auftraege[i];
        for (const AutoreadLoggerEintrag& l : a.logger) {
            if (AutoreadFaellig(a, l, jetzt)) {
                faellig.push_back(i);
                break;
            }
        }
    }
    return faellig;
}

namespace {
bool zurueckgestellt(double jetzt) {
    const AutoreadZustand& z = autoread();
    return z.verschoben > 0.0 && alsMs(jetzt) - alsMs(z.verschoben) < 5 * 60 * 1000;
}
} // namespace

void AutoreadTimerSchritt(AutoreadUmgebung& umgebung) {
    if (!autoread().aktiv || zurueckgestellt(JetztOle())) {
        return;
    }
    AutoreadPruefen(umgebung);
}

bool AutoreadArbeitFaellig(double jetzt) {
    const AutoreadZustand& z = autoread();
    if (!z.aktiv || zurueckgestellt(jetzt)) {
        return false;
    }
    return z.laeuft || !FaelligeAutoreadAuftraege(jetzt).empty();
}

QString AutoreadStatusText() {
    const AutoreadZustand& z = autoread();
    if (z.laeuft) {
        return LadeText(976);
    }
    return LadeText(z.aktiv ? 974 : 975);
}

AutoreadDateinamen AutoreadDateiname(const AutoreadAuftrag& a, std::uint32_t id, double nominal) {
    QString basis = a.datei;
    if (!basis.endsWith(QLatin1Char('/'))) {
        basis += QLatin1Char('_');
    }
    basis += LoggerKennungText(id);
    if (a.singleFile != 0) {
        return {basis + QStringLiteral(".pv1"), basis + QStringLiteral(".csv")};
    }
    basis += QStringLiteral("__") + dateiDatum(nominal);
    QString datei = basis + QStringLiteral(".pv1");
    int k = 1;
    while (QFileInfo::exists(datei)) {
        ++k;
        datei = basis + QLatin1Char('_') + QString::number(k) + QStringLiteral(".pv1");
    }
    const QString csv = k <= 1 ? basis + QStringLiteral(".csv")
                               : basis + QLatin1Char('_') + QString::number(k) + QStringLiteral(".csv");
    return {datei, csv};
}
