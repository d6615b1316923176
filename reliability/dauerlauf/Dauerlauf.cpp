/*
 * Runs the endurance check: one Daten object owns the fake clock, the scripted message boxes, the
 * temporary profile and both simulated buses, and einrichten must succeed before any step runs.
 * naechsterTag calls schritt once for each of 24 full hours, advancing the FakeUhr between calls,
 * then checks the stored jobs and counts the files in the data folders. schritt syncs the
 * simulators' device clocks to the test clock, runs the program's automatic-reading step, reads
 * the new report lines through neueZeilen and hands each file a line names to pruefeDatei. Every
 * deviation goes through fehlt, which counts all of them but keeps only the first MaxFehlertexte
 * texts.
 */
#include "Dauerlauf.h"

#include "AutoreadSimProfil.h"
#include "FakeUhr.h"
#include "ScriptedMeldungen.h"
#include "autoread/Autoread.h"
#include "autoread/AutoreadBericht.h"
#include "autoread/AutoreadBus.h"
#include "autoread/AutoreadLauf.h"
#include "base/Einstellungen.h"
#include "base/Globales.h"
#include "base/OleDatum.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "base/Zeitzone.h"
#include "connection/Verbindung.h"
#include "documents/Datendatei.h"
#include "documents/LoggerDokument.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>

#include <array>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

// Ports handed to profil.starteBus, one per bus: index 0 is North, index 1 is South, matching
// namen in einrichten.
constexpr int PortNord = 81;
constexpr int PortSued = 82;
// Cap on stored error texts so the list stays bounded over a long run; fehlerzahl keeps counting
// past it.
constexpr int MaxFehlertexte = 200;

// The loggers of one bus: mixed intervals that all give new values every
// hour, two of them with two channels, the last with a ring memory small
// enough to wrap during a long run.
struct LoggerPlan {
    // Passed to the simulator as the logger's id and its random seed, and copied into each job's
    // logger list.
    std::uint32_t id = 0;
    // Bus address; plan gives 1, 3, 5, 7 and 9.
    int adresse = 0;
    // 1 or 2; with 2, szenario adds a humidity channel.
    int kanaele = 1;
    // Seconds; pruefeDatei expects consecutive file records exactly this far apart.
    int intervall = 300;
};

// Entry k is logger k's interval; 3600 is a multiple of each, giving 12, 6 or 4 records an hour.
constexpr std::array<int, Dauerlauf::LoggerJeBus> Intervalle{300, 600, 900, 300, 600};

// Builds one bus's five plans: for k = 0..4 the id is idBasis + (k+1)·0x10, the address is 1 + 2k,
// loggers 0 and 1 get two channels, and the interval comes from Intervalle. For example, k = 2
// gives idBasis + 0x30, address 5, one channel, 900 s.
std::vector<LoggerPlan> plan(std::uint32_t idBasis) {
    std::vector<LoggerPlan> p;
    for (int k = 0; k < Dauerlauf::LoggerJeBus; ++k) {
        // Decimal-coded identifiers ten apart, so a second channel's follows.
        p.push_back({idBasis + static_cast<std::uint32_t>(k + 1) * 0x10u, 1 + 2 * k, k < 2 ? 2 : 1,
                     Intervalle[static_cast<std::size_t>(k)]});
    }
    return p;
}

// Turns a bus plan into a simulator scenario. Every logger records into ring memory with two days
// of history and uses its id as seed. Each logger has a temperature channel, and the two-channel
// ones also have a humidity channel with a 0–100 range.
dxsim::Scenario szenario(const std::string& name, const std::vector<LoggerPlan>& logger) {
    dxsim::Scenario s;
    s.name = name;
    s.converter = 2;
    s.latencyMs = 0;
    for (std::size_t k = 0; k < logger.size(); ++k) {
        dxsim::LoggerConfig l;
        l.id = logger[k].id;
        l.address = logger[k].adresse;
        l.interval = logger[k].intervall;
        l.ringMemory = true;
        // Only the last logger of the list gets the small capacity.
        l.capacity = k + 1 == logger.size() ? 1500 : 32000;
        l.historyDays = 2.0;
        l.seed = logger[k].id;
        dxsim::ChannelConfig t;
        t.name = "Temperatur";
        l.channels = {t};
        if (logger[k].kanaele == 2) {
            dxsim::ChannelConfig f;
            f.name = "Feuchte";
            f.curve = dxsim::Curve::Humidity;
            f.base = 60.0;
            f.amplitude = 15.0;
            f.unit = 10;
            f.measuringKind = 10;
            f.displayMin = f.rangeMin = 0.0;
            f.displayMax = f.rangeMax = 100.0;
            l.channels.push_back(f);
        }
        s.loggers.push_back(l);
    }
    return s;
}

// Whole milliseconds of an OLE date in days, so that times differing only by floating-point
// rounding compare equal; every time comparison below goes through it.
std::int64_t ms(double ole) {
    return std::llround(ole * OleTagesMillisekunden);
}

// Seconds of the loggers' clock (local standard time) since 1997-01-01.
std::int64_t geraeteSekunden(double loggerzeit) {
    // For example, an OLE time exactly one day after the epoch gives 86400; llround drops any
    // fractional-second noise of the double.
    return std::llround((loggerzeit - ZuOleDatum(QDate(1997, 1, 1))) * 86400.0);
}

} // namespace

// State of one run, hidden behind Dauerlauf::d_. Members are built in declaration order, so zone
// sets TZ before the clock, the profile and the simulators exist.
struct Dauerlauf::Daten {
    // The loggers' clocks know no daylight saving time; a zone without it
    // keeps civil and logger time one.
    struct Zone {
        // tzset makes the C library reread TZ; as the first member, this runs before any other
        // member is constructed.
        Zone() {
            qputenv("TZ", "UTC");
            tzset();
        }
    } zone;
    // Collects message boxes instead of showing them; schritt reports the first one and clears the
    // rest.
    ScriptedMeldungen meldungen;
    // Starts half an hour before midnight; einrichten advances it to 00:00 for the first step.
    FakeUhr uhr{QDateTime(QDate(2026, 2, 28), QTime(23, 30))};
    AutoreadSimProfil profil;
    // Set by einrichten from profil.starteBus; schritt dereferences both, so it may only run after
    // a successful setup, which naechsterTag ensures through bereit.
    std::array<dxsim::Simulator*, 2> sims{};
    // Index 0 is North, index 1 is South; job h uses logger[h % 2].
    std::array<std::vector<LoggerPlan>, 2> logger{plan(0x05300000), plan(0x05400000)};
    std::array<QString, 2> ordner;
    QStringList fehler;
    int fehlerzahl = 0;
    // Day counter; -1 marks a failed setup, which bereit reads.
    int tag = 0;
    // Byte offset in the report up to which neueZeilen has already read.
    qint64 berichtPos = 0;
    // Header line count of a CSV export, learned from the first one checked; stays -1 until then.
    int csvKopfzeilen = -1;
    // One per data file checked plus one per South export; naechsterTag compares the folder count
    // with it.
    int dateienErwartet = 0;

    // Counts the deviation and, while fewer than MaxFehlertexte texts are stored, keeps it
    // prefixed with the day and the test clock's time.
    void fehlt(const QString& text) {
        ++fehlerzahl;
        if (fehler.size() < MaxFehlertexte) {
            fehler << QStringLiteral("day %1 %2: %3")
                          .arg(tag)
                          .arg(AusOleDatum(JetztOle()).toString(QStringLiteral("dd.MM.yyyy HH:mm")), text);
        }
    }

    bool einrichten();
    void schritt(DauerlaufTag& t);
    QStringList neueZeilen();
    void pruefeDatei(int auftrag, int j, const QString& datei, double nominal, double vorherErfolgreich,
                     DauerlaufTag& t);
    void pruefeSpeicher();
};

// Sets up in order: the program's zone, both buses and their folders, the 20 jobs stored and read
// back, then the clock moved to midnight. Any failure records its reason through fehlt and returns
// false at once, leaving the later steps undone.
bool Dauerlauf::Daten::einrichten() {
    setzeZeitzone(QTimeZone::utc());
    if (!profil.gueltig()) {
        fehlt(QStringLiteral("no temporary profile"));
        return false;
    }
    const std::array<QString, 2> namen{QStringLiteral("North"), QStringLiteral("South")};
    const std::array<int, 2> ports{PortNord, PortSued};
    // Both buses start from the same device clock, taken from the test clock converted to logger
    // time.
    const std::int64_t start = geraeteSekunden(LokalZuLoggerzeit(JetztOle()));
    for (int b = 0; b < 2; ++b) {
        auto s = szenario(namen[b].toStdString(), logger[b]);
        std::string grund;
        // The recordings are laid out from the clock the bus starts with.
        profil.setzeGeraetezeit(start);
        sims[b] = profil.starteBus(s, ports[b], namen[b], &grund);
        if (sims[b] == nullptr) {
            fehlt(QStringLiteral("bus %1 did not start: %2").arg(namen[b], QString::fromStdString(grund)));
            return false;
        }
        // For example, "<output>/north" for the North bus.
        ordner[b] = profil.ausgabe() + QLatin1Char('/') + namen[b].toLower();
        QDir().mkpath(ordner[b]);
    }

    AutoreadZustand& z = autoread();
    z.aktiv = true;
    z.protokoll = profil.ausgabe() + QStringLiteral("/report.txt");
    // Job h belongs to bus h % 2 and runs daily at h hours, since zyklusZeit is a fraction of a
    // day. For example, h = 7 is "South 07" at 07:00 and h = 12 is "North 12" at 12:00.
    for (int h = 0; h < Auftraege; ++h) {
        const int b = h % 2;
        AutoreadAuftrag a;
        a.name = namen[b] + QStringLiteral(" %1").arg(h, 2, 10, QLatin1Char('0'));
        a.anschluss = namen[b];
        a.datei = AutoreadZiel(ordner[b], QString());
        // South's jobs (b = 1) export; North's do not.
        a.exportieren = b;
        a.zyklus = ZyklusTaeglich;
        a.zyklusZeit = h / 24.0;
        a.daten = UeberlappungIntervall;
        for (const LoggerPlan& l : logger[b]) {
            a.logger.push_back({l.id, l.adresse, 0.0, 0.0});
        }
        // The returned index must equal h, because schritt and pruefeDatei look a job up as
        // auftraege[h].
        if (FuegeAutoreadAuftragHinzu(a) != h) {
            fehlt(QStringLiteral("job %1 could not be added").arg(a.name));
            return false;
        }
        // As the job dialog's OK: the last scheduled time before now.
        SetzeNominalzeiten(h);
    }
    if (!SpeichereAutoreadAuftraege()) {
        fehlt(QStringLiteral("the jobs could not be stored"));
        return false;
    }
    // The program reads them back at start-up.
    if (!LeseAutoreadAuftraege()) {
        fehlt(QStringLiteral("the jobs could not be read back"));
        return false;
    }
    // The first step comes at midnight.
    uhr.vorstellen(30 * 60 * 1000);
    return true;
}

// Returns the report lines written since the last call. It reads from berichtPos to the end and
// moves berichtPos past them. A report that cannot be opened gives an empty list. SkipEmptyParts
// keeps the trailing newline from producing an empty line.
QStringList Dauerlauf::Daten::neueZeilen() {
    QFile f(autoread().protokoll);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    if (!f.seek(berichtPos)) {
        fehlt(QStringLiteral("the report is shorter than before"));
        return {};
    }
    const QByteArray neu = f.readAll();
    berichtPos += neu.size();
    if (!neu.isEmpty() && !neu.endsWith('\n')) {
        fehlt(QStringLiteral("the report ends inside a line"));
    }
    return QString::fromUtf8(neu).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// One hourly step. It syncs the simulator clocks, snapshots every job's logger times, checks that
// exactly this hour's job is due, and runs the program's step under the lock. It then matches the
// new report lines in order against the expected readings, checks each named file, and finally
// requires that jobs which did not run kept their times.
void Dauerlauf::Daten::schritt(DauerlaufTag& t) {
    ++t.schritte;
    AutoreadZustand& z = autoread();
    const double jetzt = JetztOle();
    const std::int64_t geraet = geraeteSekunden(LokalZuLoggerzeit(jetzt));
    for (dxsim::Simulator* s : sims) {
        // The loggers follow the test clock, so their newest records line up with the current
        // hour.
        s->setDeviceTime(geraet);
    }
    const int stunde = AusOleDatum(jetzt).time().hour();
    // Times before the run: the expected nominal time and the file's allowed start derive from
    // them, and jobs that did not run are compared with them afterwards.
    std::array<QVector<AutoreadLoggerEintrag>, Auftraege> vorher;
    for (int i = 0; i < Auftraege; ++i) {
        vorher[static_cast<std::size_t>(i)] = z.auftraege[i].logger;
    }

    // Job h is due at hour h, and only then.
    const std::vector<int> faellig = FaelligeAutoreadAuftraege(jetzt);
    // Hours 20 to 23 expect no job, since jobs exist only for hours 0 to 19.
    const std::vector<int> erwartet = stunde < Auftraege ? std::vector<int>{stunde} : std::vector<int>{};
    if (faellig != erwartet) {
        QStringList f;
        for (int i : faellig) {
            f << QString::number(i);
        }
        fehlt(QStringLiteral("due jobs [%1], expected the job of this hour only").arg(f.join(',')));
    }

    // The program's step, as its main window runs it without the window.
    if (AutoreadArbeitFaellig(jetzt)) {
        // If the lock is held, the program's step is skipped for this hour and the skip is
        // recorded.
        AutoreadSperre sperre;
        if (!sperre.nehmen()) {
            fehlt(QStringLiteral("the automatic-reading lock was not free"));
        } else {
            AutoreadBusUmgebung umgebung(&AutoreadVerbindungAusListe, {});
            AutoreadTimerSchritt(umgebung);
        }
    }

    // Any message box during the unattended step is a deviation; only the first is reported, and
    // all are cleared so the next step starts empty.
    if (!meldungen.protokoll().empty()) {
        fehlt(QStringLiteral("a message box: ") + meldungen.protokoll().front().text);
        meldungen.leeren();
    }
    if (z.laeuft) {
        fehlt(QStringLiteral("the running flag stayed set"));
    }
    if (verbindung().VerbindungOffen) {
        fehlt(QStringLiteral("the run left its connection open"));
    }

    const QStringList zeilen = neueZeilen();
    int zeile = 0;
    for (int i : erwartet) {
        ++t.laeufe;
        const AutoreadAuftrag& a = z.auftraege[i];
        const int b = i % 2;
        // The connection's earlier jobs of the day took the lower numbers.
        const int nummer = i / 2 + 1;
        // The pattern's DD, MM and YYYY placeholders are filled with today's date.
        QString datum = AutoreadDatumsMuster();
        const QDate heute = AusOleDatum(jetzt).date();
        datum.replace(QStringLiteral("DD"), heute.toString(QStringLiteral("dd")))
            .replace(QStringLiteral("MM"), heute.toString(QStringLiteral("MM")))
            .replace(QStringLiteral("YYYY"), heute.toString(QStringLiteral("yyyy")));
        for (int j = 0; j < a.logger.size(); ++j) {
            const AutoreadLoggerEintrag& l = vorher[static_cast<std::size_t>(i)][j];
            // A logger never read successfully is expected at now. Otherwise it is expected at the
            // schedule's next time after its last nominal time, which for a daily job must be this
            // hour again.
            const double nominal = l.letzterErfolgreich == 0.0 ? jetzt : NaechsterPlanzeitpunkt(a, l.letzter);
            if (ms(nominal) != ms(jetzt)) {
                fehlt(QStringLiteral("job %1: nominal time %2 is not the hour of the run")
                          .arg(a.name, AllgemeinesDatum(nominal)));
            }
            // For example, "<folder>/<logger id text>__<date>_2.pv1" for a bus's second job of the
            // day.
            const QString datei =
                ordner[b] + QLatin1Char('/') + LoggerKennungText(l.id) + QStringLiteral("__") + datum +
                (nummer > 1 ? QStringLiteral("_%1").arg(nummer) : QString()) + QStringLiteral(".pv1");
            // Everything after the timestamp: the logger prefix, the loaded text, a blank, the
            // nominal time, a comma and the file path.
            const QString teile = LoggerPraefix(a, l.id) + LadeText(884) + QLatin1Char(' ') +
                                  AllgemeinesDatum(nominal) + QStringLiteral(", ") + datei;
            // zeile does not advance here, so every later logger of this run is reported as
            // missing too.
            if (zeile >= zeilen.size()) {
                fehlt(QStringLiteral("no report line for ") + LoggerPraefix(a, l.id));
                continue;
            }
            const QString& z0 = zeilen[zeile++];
            ++t.zeilen;
            // Now (the date, and the time unless it is midnight), a blank, the parts.
            static const QRegularExpression form(QStringLiteral("^(\\S+)( \\S+)? (.*)$"));
            const QRegularExpressionMatch m = form.match(z0);
            if (!m.hasMatch() || m.captured(1) != DatumText(std::floor(JetztOle())) ||
                m.captured(3) != teile) {
                fehlt(QStringLiteral("report line \"%1\", expected \"<now> %2\"").arg(z0, teile));
                continue;
            }
            pruefeDatei(i, j, datei, nominal, l.letzterErfolgreich, t);
        }
    }
    // Lines left over after all expected ones are deviations, including any line written in an
    // hour without a job.
    for (; zeile < zeilen.size(); ++zeile) {
        fehlt(QStringLiteral("unexpected report line \"%1\"").arg(zeilen[zeile]));
    }

    // Jobs that did not run keep their times.
    for (int i = 0; i < Auftraege; ++i) {
        if (std::find(erwartet.begin(), erwartet.end(), i) != erwartet.end()) {
            continue;
        }
        const auto& jetztLogger = z.auftraege[i].logger;
        const auto& alt = vorher[static_cast<std::size_t>(i)];
        for (int j = 0; j < alt.size() && j < jetztLogger.size(); ++j) {
            if (jetztLogger[j].letzter != alt[j].letzter ||
                jetztLogger[j].letzterErfolgreich != alt[j].letzterErfolgreich) {
                fehlt(QStringLiteral("job %1 did not run but its times moved").arg(z.auftraege[i].name));
            }
        }
    }
}

// Checks one reading's data file in this order: it opens with the logger's channel count, its
// records are exactly one interval apart and end at the nominal time, its start joins the previous
// reading, and its values match the simulator's. South's export must also be present with a
// consistent line count, and the job's times must have advanced. The counters rise before the file
// is opened, so even a failed file counts as expected in the folder.
void Dauerlauf::Daten::pruefeDatei(int auftrag, int j, const QString& datei, double nominal,
                                   double vorherErfolgreich, DauerlaufTag& t) {
    const int b = auftrag % 2;
    const LoggerPlan& p = logger[static_cast<std::size_t>(b)][static_cast<std::size_t>(j)];
    const QString wer = LoggerKennungText(p.id) + QStringLiteral(" (job %1)").arg(auftrag);
    ++t.lesungen;
    ++t.dateien;
    ++dateienErwartet;

    LoggerDokument d;
    d.Filename = datei;
    if (!DateiLesen(d)) {
        fehlt(wer + QStringLiteral(": the data file does not open: ") + datei);
        return;
    }
    // The file's records are addressed 1..n below.
    const std::int32_t n = d.P_Daten_Datensaetze();
    if (d.P_Daten_Serien() != p.kanaele || n < 1) {
        fehlt(wer + QStringLiteral(": %1 series of %2 records").arg(d.P_Daten_Serien()).arg(n));
        return;
    }
    // Records one interval apart, the last at the nominal time.
    std::vector<std::int64_t> zeiten;
    for (std::int32_t r = 1; r <= n; ++r) {
        // Times are converted to device seconds so intervals compare as exact integers.
        zeiten.push_back(geraeteSekunden(d.P_Daten_T(r)));
    }
    for (std::size_t r = 1; r < zeiten.size(); ++r) {
        if (zeiten[r] - zeiten[r - 1] != p.intervall) {
            fehlt(wer + QStringLiteral(": records %1 and %2 are %3 s apart")
                            .arg(r)
                            .arg(r + 1)
                            .arg(zeiten[r] - zeiten[r - 1]));
            return;
        }
    }
    const std::int64_t ende = geraeteSekunden(LokalZuLoggerzeit(nominal));
    if (zeiten.back() != ende) {
        fehlt(wer +
              QStringLiteral(": the last record is %1 s from the nominal time").arg(zeiten.back() - ende));
    }
    // Joined to the job's reading before: from its last record, or one
    // interval before it (the overlap asked for), never later.
    if (vorherErfolgreich != 0.0) {
        const std::int64_t bisher = geraeteSekunden(LokalZuLoggerzeit(vorherErfolgreich));
        // For example, with the last record read before at second 10000 and an interval of 600,
        // any start from 9400 to 10000 inclusive passes.
        if (zeiten.front() > bisher || zeiten.front() < bisher - p.intervall) {
            fehlt(wer + QStringLiteral(": the file starts %1 s from the last record read before (0 or one "
                                       "interval earlier expected)")
                            .arg(zeiten.front() - bisher));
        }
    }
    // The values are the logger's own. One value more than the file holds
    // tells whether the logger holds more; asking for its whole memory would
    // copy more every day until the memory is full.
    for (int k = 0; k < p.kanaele; ++k) {
        const std::vector<double> werte =
            sims[static_cast<std::size_t>(b)]->recordedValues(p.adresse, k, static_cast<std::size_t>(n) + 1);
        if (static_cast<std::int64_t>(werte.size()) < n) {
            fehlt(wer +
                  QStringLiteral(": %1 records in the file, the logger holds %2").arg(n).arg(werte.size()));
            return;
        }
        // A first reading must hold everything, so the simulator must have returned exactly n
        // values and no older one.
        if (vorherErfolgreich == 0.0 && static_cast<std::int64_t>(werte.size()) != n) {
            fehlt(wer + QStringLiteral(": all data gave %1 records of %2").arg(n).arg(werte.size()));
        }
        // These are the newest n of the returned values. For example, with n = 12 and 13 returned,
        // versatz is 1, so record 1 is compared with werte[1].
        const std::size_t versatz = werte.size() - static_cast<std::size_t>(n);
        for (std::int32_t r = 1; r <= n; ++r) {
            const double soll = werte[versatz + static_cast<std::size_t>(r - 1)];
            const double ist = d.P_Daten_Y(k + 1, r);
            ++t.werte;
            if (std::abs(ist - soll) > 0.051) {
                fehlt(wer + QStringLiteral(": channel %1 record %2 is %3, the logger recorded %4")
                                .arg(k + 1)
                                .arg(r)
                                .arg(ist)
                                .arg(soll));
                return;
            }
        }
    }
    // The export beside it: whole, one line per record below a fixed head.
    if (b == 1) {
        ++t.dateien;
        ++dateienErwartet;
        QString csv = datei;
        // Swaps the four-character ".pv1" ending for ".csv".
        csv.replace(csv.size() - 4, 4, QStringLiteral(".csv"));
        QFile f(csv);
        if (!f.open(QIODevice::ReadOnly)) {
            fehlt(wer + QStringLiteral(": no export ") + csv);
        } else {
            const QByteArray inhalt = f.readAll();
            const int zeilen = static_cast<int>(inhalt.count('\n'));
            if (!inhalt.endsWith('\n')) {
                fehlt(wer + QStringLiteral(": the export ends inside a line"));
            }
            // The first export checked fixes the header line count. Every later export must have
            // the same number of lines beyond its records, and a negative count is always a
            // deviation.
            if (csvKopfzeilen < 0) {
                csvKopfzeilen = zeilen - n;
            }
            if (zeilen - n != csvKopfzeilen || csvKopfzeilen < 0) {
                fehlt(wer + QStringLiteral(": the export has %1 lines for %2 records").arg(zeilen).arg(n));
            }
        }
    }
    // The job's times moved on to this run.
    const AutoreadLoggerEintrag& l = autoread().auftraege[auftrag].logger[j];
    // letzter must equal the nominal time, and letzterErfolgreich must equal the last record's
    // time converted back to local time, both at millisecond precision.
    if (ms(l.letzter) != ms(nominal) || ms(l.letzterErfolgreich) != ms(LoggerzeitZuLokal(d.P_Daten_T(n)))) {
        fehlt(wer + QStringLiteral(": times after the run %1 / %2")
                        .arg(AllgemeinesDatum(l.letzter), AllgemeinesDatum(l.letzterErfolgreich)));
    }
}

// What the store holds is what the run keeps in memory.
void Dauerlauf::Daten::pruefeSpeicher() {
    // Snapshots the in-memory times before LeseAutoreadAuftraege replaces them with the stored
    // ones, then compares each logger's id and both times, to the millisecond.
    std::array<QVector<AutoreadLoggerEintrag>, Auftraege> imSpeicher;
    for (int i = 0; i < Auftraege; ++i) {
        imSpeicher[static_cast<std::size_t>(i)] = autoread().auftraege[i].logger;
    }
    if (!LeseAutoreadAuftraege() || autoread().anzahl != Auftraege) {
        fehlt(QStringLiteral("the stored jobs do not read back"));
        return;
    }
    for (int i = 0; i < Auftraege; ++i) {
        const auto& gelesen = autoread().auftraege[i].logger;
        const auto& soll = imSpeicher[static_cast<std::size_t>(i)];
        bool gleich = gelesen.size() == soll.size();
        for (int j = 0; gleich && j < soll.size(); ++j) {
            gleich = gelesen[j].id == soll[j].id && ms(gelesen[j].letzter) == ms(soll[j].letzter) &&
                     ms(gelesen[j].letzterErfolgreich) == ms(soll[j].letzterErfolgreich);
        }
        if (!gleich) {
            fehlt(QStringLiteral("job %1: the store holds other times than the run").arg(i));
        }
    }
}

// A failed setup sets tag to -1, so bereit is false and naechsterTag returns an empty day.
Dauerlauf::Dauerlauf() : d_(std::make_unique<Daten>()) {
    if (!d_->einrichten()) {
        d_->tag = -1;
    }
}

Dauerlauf::~Dauerlauf() = default;

bool Dauerlauf::bereit() const {
    return d_->tag >= 0;
}

DauerlaufTag Dauerlauf::naechsterTag() {
    DauerlaufTag t;
    if (!bereit()) {
        return t;
    }
    // Day numbers start at 1.
    t.tag = ++d_->tag;
    // Steps run at 00:00 through 23:00, since einrichten left the clock at midnight.
    for (int stunde = 0; stunde < 24; ++stunde) {
        d_->schritt(t);
        // On to the next full hour (the run's waits moved the clock a little).
        const QDateTime jetzt = d_->uhr.jetzt();
        const QDateTime naechste(jetzt.date(), QTime(jetzt.time().hour(), 0));
        // For example, if the step ended at 05:00:07, the clock moves 59 min 53 s, to 06:00:00.
        d_->uhr.vorstellen(jetzt.msecsTo(naechste.addSecs(3600)));
    }
    // Checked once per day, after all 24 steps.
    d_->pruefeSpeicher();
    // Counted one entry at a time: a list of every file would be a temporary
    // that grows with each day and shows in the memory measured after it.
    int imOrdner = 0;
    for (const QString& o : d_->ordner) {
        for (QDirIterator it(o, QDir::Files | QDir::Hidden); it.hasNext(); it.next()) {
            ++imOrdner;
        }
    }
    t.dateienImOrdner = imOrdner;
    if (imOrdner != d_->dateienErwartet) {
        d_->fehlt(QStringLiteral("%1 files in the data folders, %2 expected")
                      .arg(imOrdner)
                      .arg(d_->dateienErwartet));
    }
    // The report and settings file sizes are returned so a caller can follow their growth across
    // days.
    t.berichtBytes = QFileInfo(autoread().protokoll).size();
    t.einstellungenBytes = QFileInfo(einstellungsDatei()).size();
    return t;
}

const QStringList& Dauerlauf::fehler() const {
    return d_->fehler;
}

int Dauerlauf::fehlerzahl() const {
    return d_->fehlerzahl;
}

QString Dauerlauf::datenOrdner() const {
    return d_->profil.ausgabe();
}

int DauerlaufTage(int vorgabe) {
    bool ok = false;
    // ok is false when the variable is unset or not a number; zero and negative values also fall
    // back to vorgabe.
    const int n = qEnvironmentVariableIntValue("VENTOLO_TAGE", &ok);
    return ok && n > 0 ? n : vorgabe;
}
