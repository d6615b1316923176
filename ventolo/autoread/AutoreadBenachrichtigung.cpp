#include "autoread/AutoreadBenachrichtigung.h"

#include "autoread/Autoread.h"
#include "autoread/AutoreadBericht.h"
#include "autoread/AutoreadDesktop.h"
#include "autoread/AutoreadMail.h"
#include "base/Einstellungen.h"
#include "base/OleDatum.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "base/Zeitzone.h"
#include "documents/Codepage.h"
#include "documents/Datendatei.h"
#include "documents/LoggerDokument.h"
#include "documents/Statistik.h"
#include "documents/StatistikTexte.h"
#include "portlist/PasswortSpeicher.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSaveFile>

#include <cmath>
#include <set>
#include <utility>

namespace {

const QString kAbschnitt = QStringLiteral("AutoreadNotify");
const QString kMailPasswort = QStringLiteral("AutoreadNotify/Mail");

QString schluessel(const char* name) {
    return kAbschnitt + QLatin1Char('/') + QLatin1String(name);
}

std::shared_ptr<portlist::PasswortSpeicher> passwortSpeicher() {
    return portlist::keyringPasswortSpeicher(einstellungsOrdner() +
                                             QStringLiteral("/ConnectionsStore.passwords"));
}

// Values for a program have a point as the decimal separator whatever the
// regional settings; the message shows them in the regional form.
QString mitEinheit(double wert, std::int32_t dp, const QString& einheit, bool regional = false) {
    const QString zahl = regional ? LoggerDokument::WertText(wert, dp) : QString::number(wert, 'f', dp);
    return einheit.isEmpty() ? zahl : zahl + QLatin1Char(' ') + einheit;
}

// Times for a program: local civil time, as the user reads the table.
QString isoZeit(double loggerzeit) {
    return AusOleDatum(LoggerzeitZuLokal(loggerzeit)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

AutoreadMeldung ueberschreitungsMeldung(const QString& auftrag, std::uint32_t logger, const QString& datei,
                                        const StatistikReihe& r, const Ueberschreitung& u) {
    const double grenze = u.oben ? *r.obereGrenze : *r.untereGrenze;
    AutoreadMeldung m;
    m.auftrag = auftrag;
    m.datei = datei;
    m.logger = LoggerKennungText(logger);
    m.reihe = r.name;
    m.grenze = u.oben ? QStringLiteral("upper") : QStringLiteral("lower");
    m.grenzwert = mitEinheit(grenze, r.dp, r.einheit);
    m.wert = mitEinheit(u.extrem, r.dp, r.einheit);
    m.wertZeit = isoZeit(u.extremZeit);
    m.beginn = isoZeit(u.beginn);
    m.ende = isoZeit(u.ende);
    m.schluessel =
        m.logger + QLatin1Char('/') + r.name + QLatin1Char('/') + m.grenze + QLatin1Char('/') + m.beginn;
    m.betreff = LadeText(529);
    m.text = LadeText(531).arg(
        m.logger, r.name, LadeText(u.oben ? 524 : 525), mitEinheit(grenze, r.dp, r.einheit, true),
        StatistikZeitText(u.beginn), StatistikZeitText(u.ende),
        DauerTextTage(static_cast<std::int64_t>(std::llround(u.dauerSekunden(r.zyklus)))).trimmed(),
        mitEinheit(u.extrem, r.dp, r.einheit, true), StatistikZeitText(u.extremZeit),
        mitEinheit(std::abs(u.extrem - grenze), r.dp, r.einheit, true));
    if (u.endeRand == Rand::Datenrand) {
        m.text += QLatin1Char(' ') + LadeText(540);
    }
    m.text += QLatin1Char(' ') + LadeText(532).arg(auftrag, datei);
    return m;
}

AutoreadMeldung fehlerMeldung(const QString& auftrag, const AutoreadErgebnis& e) {
    AutoreadMeldung m;
    m.auftrag = auftrag;
    m.datei = e.datei;
    m.fehler = e.fehler.isEmpty() ? QStringLiteral("?") : e.fehler;
    m.betreff = LadeText(530);
    if (e.logger) {
        m.logger = LoggerKennungText(*e.logger);
        m.text = LadeText(534).arg(m.logger, auftrag, m.fehler);
    } else {
        m.text = LadeText(533).arg(auftrag, m.fehler);
    }
    return m;
}

QJsonObject alsJson(const AutoreadMeldung& m, const QString& kanal) {
    return QJsonObject{{QStringLiteral("channel"), kanal},   {QStringLiteral("key"), m.schluessel},
                       {QStringLiteral("job"), m.auftrag},   {QStringLiteral("file"), m.datei},
                       {QStringLiteral("logger"), m.logger}, {QStringLiteral("series"), m.reihe},
                       {QStringLiteral("limit"), m.grenze},  {QStringLiteral("limitValue"), m.grenzwert},
                       {QStringLiteral("value"), m.wert},    {QStringLiteral("valueTime"), m.wertZeit},
                       {QStringLiteral("start"), m.beginn},  {QStringLiteral("end"), m.ende},
                       {QStringLiteral("error"), m.fehler},  {QStringLiteral("subject"), m.betreff},
                       {QStringLiteral("message"), m.text}};
}

AutoreadMeldung ausJson(const QJsonObject& o) {
    const auto t = [&](const char* k) { return o.value(QLatin1String(k)).toString(); };
    AutoreadMeldung m;
    m.schluessel = t("key");
    m.auftrag = t("job");
    m.datei = t("file");
    m.logger = t("logger");
    m.reihe = t("series");
    m.grenze = t("limit");
    m.grenzwert = t("limitValue");
    m.wert = t("value");
    m.wertZeit = t("valueTime");
    m.beginn = t("start");
    m.ende = t("end");
    m.fehler = t("error");
    m.betreff = t("subject");
    m.text = t("message");
    return m;
}

// The record: the keys of the excursions told, and the messages still to go
// out through a channel.
struct Protokoll {
    std::set<QString> gemeldet;
    std::vector<std::pair<QString, AutoreadMeldung>> offen; // channel name, message
};

Protokoll leseProtokoll() {
    Protokoll p;
    QFile f(BenachrichtigungsProtokollDatei());
    if (!f.open(QIODevice::ReadOnly)) {
        return p;
    }
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    for (const QJsonValue& v : o.value(QStringLiteral("notified")).toArray()) {
        p.gemeldet.insert(v.toString());
    }
    for (const QJsonValue& v : o.value(QStringLiteral("pending")).toArray()) {
        const QJsonObject m = v.toObject();
        p.offen.emplace_back(m.value(QStringLiteral("channel")).toString(), ausJson(m));
    }
    return p;
}

bool schreibeProtokoll(const Protokoll& p) {
    QJsonArray gemeldet, offen;
    for (const QString& s : p.gemeldet) {
        gemeldet.append(s);
    }
    for (const auto& [kanal, m] : p.offen) {
        offen.append(alsJson(m, kanal));
    }
    QSaveFile f(BenachrichtigungsProtokollDatei());
    if (!f.open(QIODevice::WriteOnly)) {
        return false;
    }
    f.write(
        QJsonDocument(QJsonObject{{QStringLiteral("notified"), gemeldet}, {QStringLiteral("pending"), offen}})
            .toJson());
    return f.commit();
}

} // namespace

BenachrichtigungsEinstellungen LeseBenachrichtigungsEinstellungen() {
    const auto s = oeffneEinstellungen();
    BenachrichtigungsEinstellungen e;
    e.befehl = s->value(schluessel("Command")).toString();
    e.desktop = s->value(schluessel("Desktop"), false).toBool();
    MailEinstellungen& m = e.mail;
    m.an = s->value(schluessel("Mail"), false).toBool();
    m.server = s->value(schluessel("MailServer")).toString();
    m.port = s->value(schluessel("MailPort"), m.port).toInt();
    const int sicherheit = s->value(schluessel("MailSecurity"), static_cast<int>(m.sicherheit)).toInt();
    if (sicherheit >= 0 && sicherheit <= 2) {
        m.sicherheit = static_cast<MailSicherheit>(sicherheit);
    }
    m.benutzer = s->value(schluessel("MailUser")).toString();
    m.absender = s->value(schluessel("MailFrom")).toString();
    for (const QString& r : s->value(schluessel("MailTo")).toString().split(QLatin1Char(','))) {
        if (!r.trimmed().isEmpty()) {
            m.empfaenger.append(r.trimmed());
        }
    }
    return e;
}

bool SpeichereBenachrichtigungsEinstellungen(const BenachrichtigungsEinstellungen& e) {
    return SchreibeEinstellungen(EinstellungsBereich(541), [&](QSettings& s) {
        s.setValue(schluessel("Command"), e.befehl);
        s.setValue(schluessel("Desktop"), e.desktop);
        s.setValue(schluessel("Mail"), e.mail.an);
        s.setValue(schluessel("MailServer"), e.mail.server);
        s.setValue(schluessel("MailPort"), e.mail.port);
        s.setValue(schluessel("MailSecurity"), static_cast<int>(e.mail.sicherheit));
        s.setValue(schluessel("MailUser"), e.mail.benutzer);
        s.setValue(schluessel("MailFrom"), e.mail.absender);
        s.setValue(schluessel("MailTo"), e.mail.empfaenger.join(QStringLiteral(", ")));
    });
}

std::optional<GeheimerText> LeseMailPasswort() {
    return passwortSpeicher()->lesen(kMailPasswort);
}

bool SpeichereMailPasswort(const GeheimerText& passwort) {
    const auto speicher = passwortSpeicher();
    return passwort.size() == 0 ? speicher->loeschen(kMailPasswort)
                                : speicher->schreiben(kMailPasswort, passwort);
}

QString BenachrichtigungsProtokollDatei() {
    return einstellungsOrdner() + QStringLiteral("/AutoreadNotified.json");
}

BefehlsKanal::BefehlsKanal(QString befehl, int wartezeitMs)
    : befehl_(std::move(befehl)), wartezeitMs_(wartezeitMs) {}

QString BefehlsKanal::titel() const {
    return LadeText(536);
}

bool BefehlsKanal::sende(const AutoreadMeldung& m, QString& fehler) {
    // The command line is the user's own setting; the facts go only into the
    // environment, never into it.
    const QStringList teile = QProcess::splitCommand(befehl_);
    if (teile.isEmpty()) {
        fehler = LadeText(538).arg(befehl_);
        return false;
    }
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    const std::pair<const char*, const QString*> fakten[] = {
        {"VENTOLO_JOB", &m.auftrag},   {"VENTOLO_FILE", &m.datei},
        {"VENTOLO_LOGGER", &m.logger}, {"VENTOLO_SERIES", &m.reihe},
        {"VENTOLO_LIMIT", &m.grenze},  {"VENTOLO_LIMIT_VALUE", &m.grenzwert},
        {"VENTOLO_VALUE", &m.wert},    {"VENTOLO_VALUE_TIME", &m.wertZeit},
        {"VENTOLO_START", &m.beginn},  {"VENTOLO_END", &m.ende},
        {"VENTOLO_ERROR", &m.fehler},  {"VENTOLO_SUBJECT", &m.betreff},
        {"VENTOLO_MESSAGE", &m.text}};
    for (const auto& [name, wert] : fakten) {
        umgebung.insert(QLatin1String(name), *wert);
    }
    umgebung.insert(QStringLiteral("VENTOLO_KIND"),
                    m.istFehler() ? QStringLiteral("failure") : QStringLiteral("excursion"));
    QProcess p;
    p.setProcessEnvironment(umgebung);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(teile.first(), teile.mid(1));
    if (!p.waitForStarted()) {
        fehler = LadeText(538).arg(p.errorString());
        return false;
    }
    if (!p.waitForFinished(wartezeitMs_)) {
        p.kill();
        p.waitForFinished();
        fehler = LadeText(539).arg(wartezeitMs_ / 1000);
        return false;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        fehler = LadeText(537).arg(p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1);
        return false;
    }
    return true;
}

std::vector<std::unique_ptr<BenachrichtigungsKanal>>
KanaeleAusEinstellungen(const BenachrichtigungsEinstellungen& e, bool mitDesktop) {
    std::vector<std::unique_ptr<BenachrichtigungsKanal>> k;
    if (!e.befehl.trimmed().isEmpty()) {
        k.push_back(std::make_unique<BefehlsKanal>(e.befehl));
    }
    if (e.mail.an) {
        std::optional<GeheimerText> passwort;
        if (!e.mail.benutzer.isEmpty()) {
            passwort = LeseMailPasswort();
        }
        k.push_back(std::make_unique<MailKanal>(e.mail, passwort ? std::move(*passwort) : GeheimerText()));
    }
    if (e.desktop && mitDesktop) {
        k.push_back(std::make_unique<DesktopKanal>());
    }
    return k;
}

std::vector<AutoreadMeldung> UeberschreitungsMeldungen(const QString& auftrag, std::uint32_t logger,
                                                       const QString& datei) {
    std::vector<AutoreadMeldung> meldungen;
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly)) {
        return meldungen;
    }
    LoggerDokument d;
    d.Filename = datei;
    if (!LeseLoggerDaten(f.readAll(), d, DateiCodepage()).ok()) {
        return meldungen;
    }
    for (std::int32_t serie = 1; serie <= d.P_Daten_Serien(); ++serie) {
        const StatistikReihe r = LoggerStatistikReihe(d, serie);
        for (const Ueberschreitung& u : BerechneStatistik(r).ueberschreitungen) {
            meldungen.push_back(ueberschreitungsMeldung(auftrag, logger, datei, r, u));
        }
    }
    return meldungen;
}

void AutoreadBenachrichtigung::ergebnis(const AutoreadErgebnis& e) {
    const QString auftrag = autoread().auftraege[e.auftrag].name;
    std::vector<AutoreadMeldung> neu;
    if (!e.ok) {
        neu.push_back(fehlerMeldung(auftrag, e));
    }
    if (e.logger && !e.datei.isEmpty()) {
        auto ueber = UeberschreitungsMeldungen(auftrag, *e.logger, e.datei);
        neu.insert(neu.end(), ueber.begin(), ueber.end());
    }
    const std::lock_guard<std::mutex> gesperrt(sperre_);
    meldungen_.insert(meldungen_.end(), neu.begin(), neu.end());
}

int AutoreadBenachrichtigung::zustellen(const std::vector<BenachrichtigungsKanal*>& kanaele) {
    std::vector<AutoreadMeldung> meldungen;
    {
        const std::lock_guard<std::mutex> gesperrt(sperre_);
        meldungen.swap(meldungen_);
    }
    Protokoll p = leseProtokoll();
    // Each channel gets the messages that wait for it, then the new ones.
    std::vector<std::pair<QString, AutoreadMeldung>> auftraege = std::move(p.offen);
    p.offen.clear();
    for (const AutoreadMeldung& m : meldungen) {
        if (!m.schluessel.isEmpty() && !p.gemeldet.insert(m.schluessel).second) {
            continue;
        }
        for (const BenachrichtigungsKanal* k : kanaele) {
            auftraege.emplace_back(k->name(), m);
        }
    }
    int fehlgeschlagen = 0;
    for (auto& [kanalName, m] : auftraege) {
        BenachrichtigungsKanal* kanal = nullptr;
        for (BenachrichtigungsKanal* k : kanaele) {
            if (k->name() == kanalName) {
                kanal = k;
            }
        }
        if (kanal == nullptr) {
            // The user switched the channel off since: nothing waits for it.
            continue;
        }
        QString fehler;
        if (!kanal->sende(m, fehler)) {
            ++fehlgeschlagen;
            SchreibeBericht(
                BerichtZeile(LadeText(535).arg(kanal->titel(), fehler) + QStringLiteral(" - ") + m.text),
                false);
            p.offen.emplace_back(kanalName, m);
        }
    }
    if (!schreibeProtokoll(p)) {
        SchreibeBericht(BerichtZeile(LadeText(542).arg(BenachrichtigungsProtokollDatei())), false);
    }
    return fehlgeschlagen;
}

int AutoreadBenachrichtigung::zustellen(bool mitDesktop) {
    const auto kanaele = KanaeleAusEinstellungen(LeseBenachrichtigungsEinstellungen(), mitDesktop);
    std::vector<BenachrichtigungsKanal*> zeiger;
    for (const auto& k : kanaele) {
        zeiger.push_back(k.get());
    }
    return zustellen(zeiger);
}
