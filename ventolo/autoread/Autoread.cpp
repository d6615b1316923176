#include "autoread/Autoread.h"

#include "base/Einstellungen.h"
#include "base/Globales.h"
#include "base/Laufzeitfehler.h"
#include "base/Meldungen.h"
#include "base/OleDatum.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "connection/Verbindung.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSettings>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>

namespace {

AutoreadZustand g_zustand;
std::optional<Qt::DayOfWeek> g_ersterWochentag;

const QString kAbschnitt = QStringLiteral("Autoread");

QString schluessel(const QString& name) {
    return kAbschnitt + QLatin1Char('/') + name;
}
QString auftragsSchluessel(int i, const char* name) {
    return schluessel(QString::number(i) + QLatin1Char('_') + QLatin1String(name));
}
QString loggerSchluessel(int i, int j, const char* name) {
    return schluessel(QString::number(i) + QLatin1Char('_') + QString::number(j) + QLatin1Char('_') +
                      QLatin1String(name));
}

// A malformed stored value: the run-time error it stands for.
struct Lesefehler {
    int nummer;
    QString beschreibung;
};

std::optional<QString> roh(const QSettings& s, const QString& key) {
    const QVariant v = s.value(key);
    if (!v.isValid()) {
        return std::nullopt;
    }
    // The INI parser splits a text at commas; the stored text is the joined list.
    if (v.typeId() == QMetaType::QStringList) {
        return v.toStringList().join(QStringLiteral(", "));
    }
    return v.toString();
}

QString text(const QSettings& s, const QString& key) {
    return roh(s, key).value_or(QString());
}

// A whole number within [min, max]; a text that is no number or lies outside
// the range stops the reading.
std::int64_t zahl(const QSettings& s, const QString& key, std::int64_t vorgabe, std::int64_t min,
                  std::int64_t max) {
    const auto t = roh(s, key);
    if (!t) {
        return vorgabe;
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(t->trimmed(), &ok);
    if (!ok || !std::isfinite(v)) {
        throw Lesefehler{13, LaufzeitFehlerText(13)};
    }
    const double r = std::round(v);
    if (r < static_cast<double>(min) || r > static_cast<double>(max)) {
        throw Lesefehler{6, LaufzeitFehlerText(6)};
    }
    return static_cast<std::int64_t>(r);
}

int zahl16(const QSettings& s, const QString& key, int vorgabe = 0) {
    return static_cast<int>(zahl(s, key, vorgabe, -32768, 32767));
}

int imBereich(int wert, int min, int max, int nummer) {
    if (wert < min || wert > max) {
        throw Lesefehler{nummer, LaufzeitFehlerText(nummer)};
    }
    return wert;
}

bool flag(const QSettings& s, const QString& key) {
    const auto t = roh(s, key);
    if (!t) {
        return false;
    }
    const QString w = t->trimmed();
    if (w.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (w.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    return zahl16(s, key) != 0;
}

double datumZeit(const QSettings& s, const QString& key) {
    return TextZuDatum(text(s, key));
}

void leseAuftrag(const QSettings& s, int i, AutoreadAuftrag& a) {
    a.name = text(s, auftragsSchluessel(i, "Auftragsname"));
    a.anschluss = text(s, auftragsSchluessel(i, "Anschluss"));
    a.datei = text(s, auftragsSchluessel(i, "Datei"));
    a.singleFile = zahl16(s, auftragsSchluessel(i, "SingleFile"));
    a.exportieren = zahl16(s, auftragsSchluessel(i, "Export"));
    a.diagrammDruck = zahl16(s, auftragsSchluessel(i, "DiagrammDruck"));
    const int loggerzahl = zahl16(s, auftragsSchluessel(i, "Loggerzahl"));
    imBereich(loggerzahl, 0, MaxAutoreadLogger, 9);
    // The count stands once read; loggers after a malformed value stay 0.
    a.logger.resize(loggerzahl);
    for (int j = 0; j < loggerzahl; ++j) {
        AutoreadLoggerEintrag& l = a.logger[j];
        // Identifiers of the upper product groups may be stored as negative
        // 32-bit numbers; both forms are the same identifier.
        l.id =
            static_cast<std::uint32_t>(zahl(s, loggerSchluessel(i, j, "LoggerID"), 0, INT32_MIN, UINT32_MAX));
        l.adresse = zahl16(s, loggerSchluessel(i, j, "Loggeradresse"));
        l.letzter = datumZeit(s, loggerSchluessel(i, j, "Letzter"));
        l.letzterErfolgreich = datumZeit(s, loggerSchluessel(i, j, "LetzterErfolgreich"));
    }
    a.zyklus = imBereich(zahl16(s, auftragsSchluessel(i, "Zyklus")), ZyklusMonatlich, ZyklusTaeglich, 380);
    a.zyklusTag = zahl16(s, auftragsSchluessel(i, "ZyklusTag"));
    a.zyklusZeit = datumZeit(s, auftragsSchluessel(i, "ZyklusZeit"));
    a.daten = imBereich(zahl16(s, auftragsSchluessel(i, "Daten")), DatenAlle, UeberlappungMonat, 380);
}

QString idText(std::uint32_t id) {
    // Written as the signed 32-bit number the store has always held.
    return QString::number(static_cast<std::int32_t>(id));
}

void schreibeLaufzeiten(QSettings& s, int i, int j, const AutoreadLoggerEintrag& l) {
    s.setValue(loggerSchluessel(i, j, "Letzter"), DatumZuText(l.letzter));
    s.setValue(loggerSchluessel(i, j, "LetzterErfolgreich"), DatumZuText(l.letzterErfolgreich));
}

// Time of day in whole milliseconds, so that comparisons do not depend on how
// a fraction of a day was rounded.
std::int64_t tagesMs(double datum) {
    const QDateTime t = AusOleDatum(datum);
    return t.isValid() ? t.time().msecsSinceStartOfDay() : 0;
}
std::int64_t alsMs(double datum) {
    return std::llround(datum * OleTagesMillisekunden);
}
double zeitAnteil(const AutoreadAuftrag& a) {
    return static_cast<double>(tagesMs(a.zyklusZeit)) / OleTagesMillisekunden;
}
double amTag(const QDate& d, const AutoreadAuftrag& a) {
    return ZuOleDatum(d) + zeitAnteil(a);
}
// A month day outside 1..31 (only a hand-edited store has one) would make
// the schedule stand still; it counts as the nearest valid day.
int monatsTag(const AutoreadAuftrag& a) {
    return std::clamp(a.zyklusTag, 1, 31);
}

} // namespace

void AutoreadZustandZuruecksetzen() {
    VerbindungsZustandZuruecksetzen();
    g_zustand = AutoreadZustand{};
    g_ersterWochentag.reset();
}

AutoreadZustand& autoread() {
    return g_zustand;
}

Qt::DayOfWeek AutoreadErsterWochentag() {
    return g_ersterWochentag.value_or(QLocale::system().firstDayOfWeek());
}

void setzeAutoreadErsterWochentag(Qt::DayOfWeek tag) {
    g_ersterWochentag = tag;
}

// ---- Storage -------------------------------------------------------------------------

bool LeseAutoreadAuftraege() {
    AutoreadZustand& z = g_zustand;
    z.aktiv = false;
    z.anzahl = 0;
    z.protokoll.clear();
    z.auftraege.fill(AutoreadAuftrag{});
    const auto s = oeffneEinstellungen();
    try {
        z.aktiv = flag(*s, schluessel(QStringLiteral("Aktiv")));
        z.protokoll = text(*s, schluessel(QStringLiteral("Protokoll")));
        const int anzahl = zahl16(*s, schluessel(QStringLiteral("Anzahl")));
        imBereich(anzahl, 0, MaxAutoreadAuftraege, 9);
        z.anzahl = anzahl;
        for (int i = 0; i < anzahl; ++i) {
            leseAuftrag(*s, i, z.auftraege[i]);
        }
    } catch (const Lesefehler& f) {
        ZeigeMeldung(LadeText(443) + QLatin1Char('\n') + StandardFehlermeldung(f.nummer, f.beschreibung),
                     Meldungen::Ok, Meldungen::Stop, QStringLiteral("Ventolo"));
        return false;
    }
    return true;
}

bool SpeichereAutoreadAuftraege() {
    const AutoreadZustand& z = g_zustand;
    return SchreibeEinstellungen(EinstellungsBereich(24), [&](QSettings& s) {
        s.remove(kAbschnitt);
        s.setValue(schluessel(QStringLiteral("Aktiv")), FlagText(z.aktiv));
        s.setValue(schluessel(QStringLiteral("Anzahl")), QString::number(z.anzahl));
        s.setValue(schluessel(QStringLiteral("Protokoll")), z.protokoll);
        for (int i = 0; i < z.anzahl && i < MaxAutoreadAuftraege; ++i) {
            const AutoreadAuftrag& a = z.auftraege[i];
            s.setValue(auftragsSchluessel(i, "Auftragsname"), a.name);
            s.setValue(auftragsSchluessel(i, "Anschluss"), a.anschluss);
            s.setValue(auftragsSchluessel(i, "Datei"), a.datei);
            s.setValue(auftragsSchluessel(i, "SingleFile"), QString::number(a.singleFile));
            s.setValue(auftragsSchluessel(i, "Export"), QString::number(a.exportieren));
            s.setValue(auftragsSchluessel(i, "DiagrammDruck"), QString::number(a.diagrammDruck));
            const int loggerzahl = std::min<int>(a.logger.size(), MaxAutoreadLogger);
            s.setValue(auftragsSchluessel(i, "Loggerzahl"), QString::number(loggerzahl));
            for (int j = 0; j < loggerzahl; ++j) {
                const AutoreadLoggerEintrag& l = a.logger[j];
                s.setValue(loggerSchluessel(i, j, "LoggerID"), idText(l.id));
                s.setValue(loggerSchluessel(i, j, "Loggeradresse"), QString::number(l.adresse));
                schreibeLaufzeiten(s, i, j, l);
            }
            s.setValue(auftragsSchluessel(i, "Zyklus"), QString::number(a.zyklus));
            s.setValue(auftragsSchluessel(i, "ZyklusTag"), QString::number(a.zyklusTag));
            s.setValue(auftragsSchluessel(i, "ZyklusZeit"), DatumZuText(a.zyklusZeit));
            s.setValue(auftragsSchluessel(i, "Daten"), QString::number(a.daten));
        }
    });
}

bool SpeichereLaufzeiten(double letzter, double letzterErfolgreich, int auftrag, int logger) {
    if (auftrag < 0 || auftrag >= MaxAutoreadAuftraege) {
        return false;
    }
    AutoreadAuftrag& a = g_zustand.auftraege[auftrag];
    if (logger < 0 || logger >= a.logger.size()) {
        return false;
    }
    static std::mutex sperre;
    const std::lock_guard<std::mutex> gesperrt(sperre);
    AutoreadLoggerEintrag& l = a.logger[logger];
    l.letzter = letzter;
    l.letzterErfolgreich = letzterErfolgreich;
    return SchreibeEinstellungen(EinstellungsBereich(24),
                                 [&](QSettings& s) { schreibeLaufzeiten(s, auftrag, logger, l); });
}

bool SetzeNominalzeiten(int auftrag) {
    if (auftrag < 0 || auftrag >= MaxAutoreadAuftraege) {
        return false;
    }
    AutoreadAuftrag& a = g_zustand.auftraege[auftrag];
    const double nominal = LetzterPlanzeitpunkt(a, JetztOle());
    for (AutoreadLoggerEintrag& l : a.logger) {
        l.letzter = nominal;
        l.letzterErfolgreich = 0.0;
    }
    // All loggers' keys in one write rather than one store rewrite per logger.
    return SchreibeEinstellungen(EinstellungsBereich(24), [&](QSettings& s) {
        for (int j = 0; j < a.logger.size(); ++j) {
            schreibeLaufzeiten(s, auftrag, j, a.logger[j]);
        }
    });
}

bool SetzeAlleZurueck() {
    for (int i = 0; i < g_zustand.anzahl && i < MaxAutoreadAuftraege; ++i) {
        SetzeNominalzeiten(i);
    }
    return true;
}

// ---- Editing the list ----------------------------------------------------------------

int FuegeAutoreadAuftragHinzu(const AutoreadAuftrag& auftrag) {
    AutoreadZustand& z = g_zustand;
    if (z.anzahl >= MaxAutoreadAuftraege) {
        return -1;
    }
    z.auftraege[z.anzahl] = auftrag;
    if (z.auftraege[z.anzahl].logger.size() > MaxAutoreadLogger) {
        z.auftraege[z.anzahl].logger.resize(MaxAutoreadLogger);
    }
    return z.anzahl++;
}

bool LoescheAutoreadAuftrag(int auftrag) {
    AutoreadZustand& z = g_zustand;
    if (auftrag < 0 || auftrag >= z.anzahl) {
        return false;
    }
    for (int i = auftrag; i + 1 < z.anzahl; ++i) {
        z.auftraege[i] = z.auftraege[i + 1];
    }
    z.auftraege[z.anzahl - 1] = AutoreadAuftrag{};
    --z.anzahl;
    return true;
}

// ---- Schedule --------------------------------------------------------------------------

QDate KalenderDatum(int jahr, int monat, int tag) {
    // Normalise the month first (0 -> December before, 13 -> January after),
    // then count the days from the 1st, so day 0 is the last of the month before.
    const int m0 = monat - 1;
    const int jahre = m0 >= 0 ? m0 / 12 : -((-m0 + 11) / 12);
    const int monatNorm = m0 - jahre * 12 + 1;
    return QDate(jahr + jahre, monatNorm, 1).addDays(tag - 1);
}

double LetzterPlanzeitpunkt(const AutoreadAuftrag& a, double jetzt) {
    const QDateTime jetztZeit = AusOleDatum(jetzt);
    const QDate heute = jetztZeit.date();
    const std::int64_t t = jetztZeit.time().msecsSinceStartOfDay();
    const bool zeitVorbei = tagesMs(a.zyklusZeit) <= t;
    switch (a.zyklus) {
    case ZyklusTaeglich:
        return amTag(zeitVorbei ? heute : heute.addDays(-1), a);
    case ZyklusWoechentlich: {
        const int erster = static_cast<int>(AutoreadErsterWochentag());
        const int wochentag = (heute.dayOfWeek() - erster + 7) % 7 + 1; // 1..7 from the first day
        const int d = wochentag - 1 - a.zyklusTag;                      // days since the scheduled weekday
        if (d > 0 || (d == 0 && zeitVorbei)) {
            return amTag(heute.addDays(-d), a);
        }
        return amTag(heute.addDays(-7 - d), a);
    }
    default: {
        const int tag = monatsTag(a);
        if (tag < heute.day() || (tag == heute.day() && zeitVorbei)) {
            return amTag(KalenderDatum(heute.year(), heute.month(), tag), a);
        }
        // The 30th of February rolls over to early March and may still lie
        // ahead of now; the latest point not in the future is then a month
        // earlier still.
        int monat = heute.month() - 1;
        double termin = amTag(KalenderDatum(heute.year(), monat, tag), a);
        while (std::llround(termin * OleTagesMillisekunden) > std::llround(jetzt * OleTagesMillisekunden)) {
            termin = amTag(KalenderDatum(heute.year(), --monat, tag), a);
        }
        return termin;
    }
    }
}

double NaechsterPlanzeitpunkt(const AutoreadAuftrag& a, double letzter) {
    const QDate l = OleDatumTag(letzter);
    if (!l.isValid()) {
        return 0.0;
    }
    switch (a.zyklus) {
    case ZyklusTaeglich:
        return amTag(l.addDays(1), a);
    case ZyklusWoechentlich:
        return amTag(l.addDays(7), a);
    default: {
        // A day beyond a month's end rolls into the next month (the 31st of
        // April is the 1st of May). Such a rolled-over date still belongs to
        // the month before, so the next run is in the month of the date itself:
        // otherwise a job for the 31st would skip every month after a short one.
        const int tag = monatsTag(a);
        if (KalenderDatum(l.year(), l.month() - 1, tag) == l) {
            return amTag(KalenderDatum(l.year(), l.month(), tag), a);
        }
        return amTag(KalenderDatum(l.year(), l.month() + 1, tag), a);
    }
    }
}

bool AutoreadFaellig(const AutoreadAuftrag& a, const AutoreadLoggerEintrag& l, double jetzt) {
    return alsMs(jetzt) >= alsMs(NaechsterPlanzeitpunkt(a, l.letzter));
}

// ---- Texts -------------------------------------------------------------------------------

QString KurzeZeitText(double zeit) {
    const std::int64_t ms = tagesMs(zeit);
    const int stunde = static_cast<int>(ms / 3'600'000);
    const int minute = static_cast<int>(ms / 60'000 % 60);
    const Regionalwerte& r = regionalwerte();
    const QString mm = QString::number(minute).rightJustified(2, QLatin1Char('0'));
    if (r.iTime == 1) {
        return QString::number(stunde).rightJustified(2, QLatin1Char('0')) + r.sTime + mm;
    }
    const int h12 = stunde % 12 == 0 ? 12 : stunde % 12;
    return QString::number(h12) + r.sTime + mm +
           (stunde < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

QString LoggerKennungText(std::uint32_t id) {
    return QStringLiteral("%1").arg(id, 8, 16, QLatin1Char('0')).toUpper();
}

QString AuftragsBeschreibung(const AutoreadAuftrag& a) {
    const QChar blank = QLatin1Char(' ');
    QString t = a.name + Doppelpunkt() + LadeText(303) + blank + a.anschluss;
    switch (a.zyklus) {
    case ZyklusMonatlich:
        t += blank + LadeText(991) + blank + LadeText(984) + blank + TagImMonatText(a.zyklusTag);
        break;
    case ZyklusWoechentlich: {
        // Text 984 fits a day of the month only ("at the 15th"); a weekday
        // takes the language's own preposition and, in Czech, case.
        const int erster = static_cast<int>(AutoreadErsterWochentag());
        const int tag = ((erster - 1 + a.zyklusTag) % 7 + 7) % 7 + 1;
        t += blank + LadeText(992) + blank + AmWochentagText(tag);
        break;
    }
    default:
        t += blank + LadeText(993);
        break;
    }
    t += blank + LadeText(964) + blank + KurzeZeitText(a.zyklusZeit);
    // English has no word after the time (text 966 is empty there).
    const QString uhr = LadeText(966);
    return uhr.isEmpty() ? t : t + blank + uhr;
}

QString AuftragsBeschreibung(int auftrag) {
    if (auftrag < 0 || auftrag >= MaxAutoreadAuftraege) {
        return {};
    }
    return AuftragsBeschreibung(g_zustand.auftraege[auftrag]);
}

std::optional<double> UhrzeitAusText(const QString& text) {
    const QString sep = QRegularExpression::escape(regionalwerte().sTime);
    const QRegularExpression muster(QStringLiteral("^(\\d{1,2})\\s*(?:%1|:)\\s*(\\d{1,2})"
                                                   "(?:\\s*(?:%1|:)\\s*(\\d{1,2}))?\\s*(AM|PM)?$")
                                        .arg(sep),
                                    QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = muster.match(text.trimmed());
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    int stunde = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    const int sekunde = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    const QString ampm = m.captured(4).toUpper();
    if (!ampm.isEmpty()) {
        if (stunde < 1 || stunde > 12) {
            return std::nullopt;
        }
        stunde = stunde % 12 + (ampm == QLatin1String("PM") ? 12 : 0);
    }
    if (stunde > 23 || minute > 59 || sekunde > 59) {
        return std::nullopt;
    }
    return (stunde * 3600.0 + minute * 60.0 + sekunde) / 86400.0;
}

QString AutoreadZiel(const QString& ordner, const QString& praefix) {
    if (ordner.endsWith(QLatin1Char('/'))) {
        return ordner + praefix;
    }
    return ordner + QLatin1Char('/') + praefix;
}

AutoreadZielTeile AutoreadZielTeilen(const QString& ziel) {
    const qsizetype schnitt = ziel.lastIndexOf(QLatin1Char('/'));
    if (schnitt < 0) {
        return {QString(), ziel};
    }
    // The root folder keeps its separator, so it still names a folder.
    return {schnitt == 0 ? QStringLiteral("/") : ziel.left(schnitt), ziel.mid(schnitt + 1)};
}

QString AutoreadDatumsMuster() {
    switch (regionalwerte().iDate) {
    case 0:
        return QStringLiteral("MM_DD_YYYY");
    case 2:
        return QStringLiteral("YYYY_MM_DD");
    default:
        return QStringLiteral("DD_MM_YYYY");
    }
}

QStringList AutoreadWochentagNamen() {
    const int erster = static_cast<int>(AutoreadErsterWochentag());
    QStringList namen;
    for (int d = 0; d < 7; ++d) {
        namen << WochentagName((erster - 1 + d) % 7 + 1);
    }
    return namen;
}

QVector<AutoreadLoggerEintrag> AutoreadLoggerAusLetzten(const QString& verbindung) {
    QVector<LetzterLogger> liste;
    const int anzahl = GetRecentLoggers(verbindung, liste);
    QVector<AutoreadLoggerEintrag> alle;
    QVector<AutoreadLoggerEintrag> markierte;
    for (int k = 0; k < anzahl && k < liste.size() && k < MaxAutoreadLogger; ++k) {
        AutoreadLoggerEintrag e;
        e.id = static_cast<std::uint32_t>(liste[k].id);
        e.adresse = liste[k].adresse;
        alle << e;
        if (liste[k].markiert) {
            markierte << e;
        }
    }
    return markierte.isEmpty() ? alle : markierte;
}
