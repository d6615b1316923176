#include "base/Einstellungen.h"

#include "base/Laufzeitfehler.h"
#include "base/Meldungen.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"

#include "sicher/VerwaisteSperre.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

QString g_ordner;
Programmeinstellungen g_programm;
std::function<void(const QStringList&)> g_letzteDateienAnzeige;

const QString kProgramm = QStringLiteral("Ventolo");

QString schluessel(const QString& abschnitt, const QString& name) {
    return abschnitt + QLatin1Char('/') + name;
}

// A text value; a value the INI parser split at commas reads as the text
// that was stored.
std::optional<QString> roh(const QSettings& s, const QString& abschnitt, const QString& name) {
    const QVariant v = s.value(schluessel(abschnitt, name));
    if (!v.isValid()) {
        return std::nullopt;
    }
    if (v.typeId() == QMetaType::QStringList) {
        return v.toStringList().join(QStringLiteral(", "));
    }
    return v.toString();
}

QString text(const QSettings& s, const QString& abschnitt, const QString& name, const QString& vorgabe = {}) {
    return roh(s, abschnitt, name).value_or(vorgabe);
}

// A whole number as the user's locale or plain C writes it; nullopt when the
// text is none.
std::optional<double> zahl(const QString& t) {
    bool ok = false;
    double v = QLocale::c().toDouble(t.trimmed(), &ok);
    if (!ok) {
        v = QLocale::system().toDouble(t.trimmed(), &ok);
    }
    if (!ok) {
        QString komma = t.trimmed();
        komma.replace(QLatin1Char(','), QLatin1Char('.'));
        v = komma.toDouble(&ok);
    }
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

int ganzzahl(const QSettings& s, const QString& abschnitt, const QString& name, int vorgabe, int min = -32768,
             int max = 32767) {
    const auto t = roh(s, abschnitt, name);
    if (!t) {
        return vorgabe;
    }
    const auto v = zahl(*t);
    if (!v || std::round(*v) < min || std::round(*v) > max) {
        return vorgabe;
    }
    return static_cast<int>(std::lround(*v));
}

bool flag(const QSettings& s, const QString& abschnitt, const QString& name, bool vorgabe) {
    const auto t = roh(s, abschnitt, name);
    return t ? TextAlsFlag(*t, vorgabe) : vorgabe;
}

void zeigeSpeicherfehler(const QString& bereich, int nummer, const QString& beschreibung) {
    ZeigeMeldung(LadeText(784) + bereich + QLatin1Char('\r') + QString::number(nummer) + Doppelpunkt() +
                     beschreibung,
                 Meldungen::Ok, Meldungen::Stop, kProgramm);
}

// The store's file name stays the one the user knows, so the message says
// which file could not be written.
bool pruefeStatus(const QSettings& s, const QString& bereich) {
    switch (s.status()) {
    case QSettings::NoError:
        return true;
    case QSettings::AccessError:
        zeigeSpeicherfehler(bereich, 75, LaufzeitFehlerText(75) + QStringLiteral(" (%1)").arg(s.fileName()));
        return false;
    case QSettings::FormatError:
        zeigeSpeicherfehler(bereich, 75, LadeText(427).arg(s.fileName()));
        return false;
    }
    return false;
}

QString letzteDateiSchluessel(int i) {
    return schluessel(QStringLiteral("Recent Files"), QStringLiteral("RecentFile%1").arg(i));
}

const QString kLetzteLogger = QStringLiteral("Recent Loggers");

} // namespace

// ---- The store ----------------------------------------------------------------

void setzeEinstellungsOrdner(const QString& ordner) {
    g_ordner = ordner;
}

QString einstellungsOrdner() {
    if (!g_ordner.isEmpty()) {
        return g_ordner;
    }
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Ventolo");
}

QString einstellungsDatei() {
    return einstellungsOrdner() + QStringLiteral("/Ventolo.ini");
}

QString verbindungsSpeicherDatei() {
    return einstellungsOrdner() + QStringLiteral("/ConnectionsStore.ini");
}

std::unique_ptr<QSettings> oeffneEinstellungen() {
    return std::make_unique<QSettings>(einstellungsDatei(), QSettings::IniFormat);
}

QString EinstellungsBereich(int text) {
    return QStringLiteral(" (") + LadeText(text) + QLatin1Char(')');
}

bool SchreibeEinstellungen(const QString& bereich, const std::function<void(QSettings&)>& schreiben) {
    auto s = oeffneEinstellungen();
    // A store that cannot even be read (damaged file) is not written over.
    if (!pruefeStatus(*s, bereich)) {
        return false;
    }
    schreiben(*s);
    EntferneVerwaisteSperre(s->fileName());
    s->sync();
    return pruefeStatus(*s, bereich);
}

bool TextAlsFlag(const QString& t, bool vorgabe) {
    const QString w = t.trimmed();
    if (w.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (w.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    const auto v = zahl(w);
    return v ? *v != 0.0 : vorgabe;
}

// ---- Start-up and exit ----------------------------------------------------------

Programmeinstellungen& programmeinstellungen() {
    return g_programm;
}

void LeseRegionalwerte() {
    Regionalwerte r = RegionalwerteAusLocale(QLocale::system());
    const auto s = oeffneEinstellungen();
    const QString intl = QStringLiteral("intl");
    r.iTime = ganzzahl(*s, intl, QStringLiteral("iTime"), r.iTime, 0, 1);
    r.iDate = ganzzahl(*s, intl, QStringLiteral("iDate"), r.iDate, 0, 2);
    auto trenner = [&](const char* name, QString& wert) {
        const QString t = text(*s, intl, QString::fromLatin1(name));
        if (!t.isEmpty()) {
            wert = t.left(100);
        }
    };
    trenner("sTime", r.sTime);
    trenner("sDate", r.sDate);
    trenner("sDecimal", r.sDecimal);
    setzeRegionalwerte(r);
}

void LeseSprache(const std::function<void()>& sprachDialog) {
    const auto s = oeffneEinstellungen();
    const QString code =
        text(*s, QStringLiteral("International"), QStringLiteral("Language"), QStringLiteral("NONE"));
    setzeSprachbasis(SprachbasisAusCode(code));
    if (code == QLatin1String("NONE")) {
        setzeErsterStart(true);
        if (sprachDialog) {
            sprachDialog();
        }
        setzeErsterStart(false);
    }
}

bool SpeichereSprache() {
    return SchreibeEinstellungen(EinstellungsBereich(430), [](QSettings& s) {
        s.setValue(schluessel(QStringLiteral("International"), QStringLiteral("Language")),
                   SprachcodeAusBasis(Sprachbasis()));
    });
}

void LeseProgrammEinstellungen(const StartDialoge& dialoge) {
    {
        const auto s = oeffneEinstellungen();
        g_programm.verzeichnisAnsicht = text(*s, QStringLiteral("Directories"), QStringLiteral("view"));
        g_programm.verzeichnisDaten = text(*s, QStringLiteral("Directories"), QStringLiteral("data"));
    }
    LeseRegionalwerte();
    LeseSprache(dialoge.sprachDialog);
    {
        const QSettings verbindungen(verbindungsSpeicherDatei(), QSettings::IniFormat);
        g_programm.anzahlVerbindungen =
            ganzzahl(verbindungen, QStringLiteral("List"), QStringLiteral("Count"), 0, 0, 32767);
    }
    if (g_programm.anzahlVerbindungen == 0 && dialoge.verbindungsDialog) {
        dialoge.verbindungsDialog();
    }
    const auto s = oeffneEinstellungen();
    g_programm.legenden = flag(*s, QStringLiteral("Options"), QStringLiteral("Legends"), true);
    g_programm.autoZeitabgleich =
        flag(*s, QStringLiteral("Options"), QStringLiteral("AutoRealTimeSync"), false);
}

Fenstereinstellungen LeseFensterEinstellungen() {
    const auto s = oeffneEinstellungen();
    const QString mdi = QStringLiteral("MDI Settings");
    Fenstereinstellungen f;
    f.zustand = ganzzahl(*s, mdi, QStringLiteral("State"), 2, 0, 2);
    if (f.zustand == 1) {
        f.zustand = 0;
    }
    f.breite = ganzzahl(*s, mdi, QStringLiteral("SizeX"), 9000, 0, INT32_MAX);
    f.hoehe = ganzzahl(*s, mdi, QStringLiteral("SizeY"), 6000, 0, INT32_MAX);
    f.oben = ganzzahl(*s, mdi, QStringLiteral("Top"), 0, INT32_MIN, INT32_MAX);
    f.links = ganzzahl(*s, mdi, QStringLiteral("Left"), 0, INT32_MIN, INT32_MAX);
    const auto farbe = roh(*s, mdi, QStringLiteral("BackColor of read only elements"));
    if (farbe) {
        bool ok = false;
        const qlonglong v = farbe->trimmed().toLongLong(&ok);
        if (ok && v >= 0 && v <= 0xFFFFFF) {
            f.nurLeseFarbe = static_cast<std::uint32_t>(v);
        }
    }
    return f;
}

bool SpeichereFensterEinstellungen(const Fenstereinstellungen& f) {
    return SchreibeEinstellungen(EinstellungsBereich(431), [&](QSettings& s) {
        const QString mdi = QStringLiteral("MDI Settings");
        s.setValue(schluessel(mdi, QStringLiteral("State")), QString::number(f.zustand));
        if (f.zustand == 0) {
            s.setValue(schluessel(mdi, QStringLiteral("SizeX")), QString::number(f.breite));
            s.setValue(schluessel(mdi, QStringLiteral("SizeY")), QString::number(f.hoehe));
            s.setValue(schluessel(mdi, QStringLiteral("Top")), QString::number(f.oben));
            s.setValue(schluessel(mdi, QStringLiteral("Left")), QString::number(f.links));
        }
    });
}

bool SpeichereVerzeichnisse() {
    return SchreibeEinstellungen(EinstellungsBereich(432), [](QSettings& s) {
        if (!g_programm.verzeichnisAnsicht.trimmed().isEmpty()) {
            s.setValue(schluessel(QStringLiteral("Directories"), QStringLiteral("view")),
                       g_programm.verzeichnisAnsicht);
        }
        if (!g_programm.verzeichnisDaten.trimmed().isEmpty()) {
            s.setValue(schluessel(QStringLiteral("Directories"), QStringLiteral("data")),
                       g_programm.verzeichnisDaten);
        }
    });
}

QString DialogStartVerzeichnis(const QString& gespeichert) {
    if (!gespeichert.trimmed().isEmpty()) {
        return gespeichert;
    }
    const QString dokumente = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!dokumente.isEmpty() && QFileInfo(dokumente).isDir()) {
        return dokumente;
    }
    return QDir::homePath();
}

bool SpeichereOptionen() {
    return SchreibeEinstellungen(EinstellungsBereich(433), [](QSettings& s) {
        s.setValue(schluessel(QStringLiteral("Options"), QStringLiteral("Legends")),
                   FlagText(g_programm.legenden));
        s.setValue(schluessel(QStringLiteral("Options"), QStringLiteral("AutoRealTimeSync")),
                   FlagText(g_programm.autoZeitabgleich));
    });
}

// ---- Options of single dialogs -----------------------------------------------------

int LeseSchnittstellenOption() {
    const auto s = oeffneEinstellungen();
    const auto t = roh(*s, QStringLiteral("OpenInterface"), QStringLiteral("Fast"));
    if (!t) {
        return 1;
    }
    const auto v = zahl(*t);
    if (!v || std::round(*v) < -32768 || std::round(*v) > 32767) {
        ZeigeMeldung(LadeText(437), Meldungen::Ok, Meldungen::Ausrufezeichen, kProgramm);
        return 1;
    }
    return static_cast<int>(std::lround(*v));
}

bool SpeichereSchnittstellenOption(int schnell) {
    return SchreibeEinstellungen(EinstellungsBereich(4) + QStringLiteral(": "), [&](QSettings& s) {
        s.setValue(schluessel(QStringLiteral("OpenInterface"), QStringLiteral("Fast")),
                   QString::number(schnell));
    });
}

Kommentarvorlage LeseKommentarVorlage() {
    const auto s = oeffneEinstellungen();
    const QString o = QStringLiteral("Options");
    Kommentarvorlage k;
    k.automatisch = flag(*s, o, QStringLiteral("KEY_StandardCommentAutomatic"), false);
    k.ueberschreiben = flag(*s, o, QStringLiteral("KEY_StandardCommentOverwrite"), false);
    k.datei = text(*s, o, QStringLiteral("KEY_StandardCommentFilename"));
    return k;
}

bool SpeichereKommentarVorlage(const Kommentarvorlage& k) {
    return SchreibeEinstellungen(EinstellungsBereich(433), [&](QSettings& s) {
        const QString o = QStringLiteral("Options");
        s.setValue(schluessel(o, QStringLiteral("KEY_StandardCommentAutomatic")), FlagText(k.automatisch));
        s.setValue(schluessel(o, QStringLiteral("KEY_StandardCommentOverwrite")), FlagText(k.ueberschreiben));
        s.setValue(schluessel(o, QStringLiteral("KEY_StandardCommentFilename")), k.datei);
    });
}

Exporteinstellungen LeseExportEinstellungen() {
    const auto s = oeffneEinstellungen();
    const QString ex = QStringLiteral("Exportsettings");
    Exporteinstellungen e;
    e.spaltentrenner = ganzzahl(*s, ex, QStringLiteral("Column divider"), 2);
    e.dezimalpunkt = ganzzahl(*s, ex, QStringLiteral("Decimal Point"),
                              regionalwerte().sDecimal == QLatin1String(",") ? 1 : 2);
    e.zeilenende = ganzzahl(*s, ex, QStringLiteral("End of line"), 3);
    e.datumsformat = ganzzahl(*s, ex, QStringLiteral("Date format"), 1);
    e.datumsformatUnix = ganzzahl(*s, ex, QStringLiteral("Date format unix"), 0);
    return e;
}

bool SpeichereExportEinstellungen(const Exporteinstellungen& e) {
    return SchreibeEinstellungen(EinstellungsBereich(4) + QStringLiteral(": "), [&](QSettings& s) {
        const QString ex = QStringLiteral("Exportsettings");
        s.setValue(schluessel(ex, QStringLiteral("Column divider")), QString::number(e.spaltentrenner));
        s.setValue(schluessel(ex, QStringLiteral("Decimal Point")), QString::number(e.dezimalpunkt));
        s.setValue(schluessel(ex, QStringLiteral("End of line")), QString::number(e.zeilenende));
        s.setValue(schluessel(ex, QStringLiteral("Date format")), QString::number(e.datumsformat));
        s.setValue(schluessel(ex, QStringLiteral("Date format unix")), QString::number(e.datumsformatUnix));
    });
}

namespace {

struct DruckSchluessel {
    const char* name;
    int Druckeinstellungen::*wert;
};
const DruckSchluessel kDruckOptionen[] = {
    {"Option Printdate", &Druckeinstellungen::druckdatum},
    {"Option Title", &Druckeinstellungen::titel},
    {"Option Remark", &Druckeinstellungen::bemerkung},
    {"Option Info", &Druckeinstellungen::info},
    {"Option Settings", &Druckeinstellungen::einstellungen},
    {"Option Statistics", &Druckeinstellungen::statistik},
    {"Header Picture", &Druckeinstellungen::kopfbild},
    {"Footer Picture", &Druckeinstellungen::fussbild},
};
struct DruckText {
    const char* name;
    QString Druckeinstellungen::*wert;
};
const DruckText kDruckTexte[] = {
    {"Space Top", &Druckeinstellungen::randOben},
    {"Space bottom", &Druckeinstellungen::randUnten},
    {"Space Left", &Druckeinstellungen::randLinks},
    {"Space Right", &Druckeinstellungen::randRechts},
    {"Header Picture Filename", &Druckeinstellungen::kopfbildDatei},
    {"Footer Picture Filename", &Druckeinstellungen::fussbildDatei},
};

} // namespace

Druckeinstellungen LeseDruckEinstellungen() {
    const auto s = oeffneEinstellungen();
    const QString p = QStringLiteral("Print");
    Druckeinstellungen d;
    for (const auto& t : kDruckTexte) {
        d.*t.wert = text(*s, p, QString::fromLatin1(t.name), d.*t.wert);
    }
    d.ausrichtung = ganzzahl(*s, p, QStringLiteral("Orientation"), 1, INT32_MIN, INT32_MAX) == 2 ? 2 : 1;
    d.papierformat = ganzzahl(*s, p, QStringLiteral("Papersize"), 9);
    for (const auto& o : kDruckOptionen) {
        d.*o.wert = ganzzahl(*s, p, QString::fromLatin1(o.name), d.*o.wert);
    }
    return d;
}

bool SpeichereDruckEinstellungen(const Druckeinstellungen& d) {
    return SchreibeEinstellungen(EinstellungsBereich(434), [&](QSettings& s) {
        const QString p = QStringLiteral("Print");
        for (const auto& t : kDruckTexte) {
            s.setValue(schluessel(p, QString::fromLatin1(t.name)), d.*t.wert);
        }
        s.setValue(schluessel(p, QStringLiteral("Orientation")), QString::number(d.ausrichtung));
        s.setValue(schluessel(p, QStringLiteral("Papersize")), QString::number(d.papierformat));
        for (const auto& o : kDruckOptionen) {
            s.setValue(schluessel(p, QString::fromLatin1(o.name)), QString::number(d.*o.wert));
        }
    });
}

// ---- Recent files ---------------------------------------------------------------------

QStringList LetzteDateien() {
    const auto s = oeffneEinstellungen();
    QStringList r;
    for (int i = 1; i <= AnzahlLetzteDateien; ++i) {
        const QString datei = s->value(letzteDateiSchluessel(i)).toString();
        if (datei.isEmpty()) {
            break;
        }
        r.append(datei);
    }
    return r;
}

void setzeLetzteDateienAnzeige(std::function<void(const QStringList&)> anzeige) {
    g_letzteDateienAnzeige = std::move(anzeige);
}

// An empty list is shown too: after the last entry is removed, the menus
// must not keep offering it.
void ZeigeLetzteDateien() {
    if (g_letzteDateienAnzeige) {
        g_letzteDateienAnzeige(LetzteDateien());
    }
}

bool NeueLetzteDatei(const QString& datei) {
    if (datei.isEmpty() || LetzteDateien().contains(datei)) {
        return true;
    }
    const bool ok = SchreibeEinstellungen(EinstellungsBereich(435), [&](QSettings& s) {
        for (int i = AnzahlLetzteDateien - 1; i >= 1; --i) {
            const QString eintrag = s.value(letzteDateiSchluessel(i)).toString();
            if (!eintrag.isEmpty()) {
                s.setValue(letzteDateiSchluessel(i + 1), eintrag);
            }
        }
        s.setValue(letzteDateiSchluessel(1), datei);
    });
    ZeigeLetzteDateien();
    return ok;
}

bool EntferneLetzteDatei(const QString& datei) {
    if (!LetzteDateien().contains(datei)) {
        return true;
    }
    const bool ok = SchreibeEinstellungen(EinstellungsBereich(435), [&](QSettings& s) {
        int i = 1;
        while (i <= AnzahlLetzteDateien && s.value(letzteDateiSchluessel(i)).toString() != datei) {
            ++i;
        }
        s.remove(letzteDateiSchluessel(i));
        for (int k = i + 1; k <= AnzahlLetzteDateien; ++k) {
            const QString eintrag = s.value(letzteDateiSchluessel(k)).toString();
            if (!eintrag.isEmpty()) {
                s.setValue(letzteDateiSchluessel(k - 1), eintrag);
                s.remove(letzteDateiSchluessel(k));
            }
        }
    });
    ZeigeLetzteDateien();
    return ok;
}

// ---- Recent loggers per connection -----------------------------------------------------

QString LetzteLoggerAbschnitt(const QString& verbindung) {
    if (verbindung.isEmpty()) {
        return kLetzteLogger;
    }
    // The store reads "/" and "\" as group separators; a connection called
    // "Hall 3/4" must stay one section.
    QString name = verbindung;
    name.replace(QLatin1Char('%'), QLatin1String("%25"));
    name.replace(QLatin1Char('/'), QLatin1String("%2F"));
    name.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return kLetzteLogger + QLatin1Char('_') + name;
}

namespace {

QString nr(const char* name, int i) {
    return QString::fromLatin1(name) + QString::number(i);
}

bool hatNichtLeer(const QSettings& s, const QString& abschnitt, const QString& name) {
    const auto t = roh(s, abschnitt, name);
    return t && !t->isEmpty();
}

struct Lesefehler {
    int schritt;
    int nummer;
    QString beschreibung;
};

// A whole number of the given range, or a read error of the given step.
std::int64_t leseZahl(const QSettings& s, const QString& abschnitt, const QString& name, int schritt,
                      std::int64_t min, std::int64_t max, std::int64_t vorgabe,
                      std::optional<Lesefehler>& fehler) {
    const auto t = roh(s, abschnitt, name);
    if (!t) {
        return vorgabe;
    }
    const auto v = zahl(*t);
    if (!v) {
        fehler = Lesefehler{schritt, 13, LaufzeitFehlerText(13)};
        return 0;
    }
    const double r = std::round(*v);
    if (r < static_cast<double>(min) || r > static_cast<double>(max)) {
        fehler = Lesefehler{schritt, 6, LaufzeitFehlerText(6)};
        return 0;
    }
    return static_cast<std::int64_t>(r);
}

} // namespace

int GetRecentLoggers(const QString& verbindung, QVector<LetzterLogger>& liste) {
    liste.clear();
    const QString a = LetzteLoggerAbschnitt(verbindung);
    const auto s = oeffneEinstellungen();
    if (!hatNichtLeer(*s, a, nr("ID", 1))) {
        return -1;
    }
    std::optional<Lesefehler> fehler;
    for (int i = 1; i <= MaxLetzteLogger && !fehler; ++i) {
        LetzterLogger l;
        l.adresse = static_cast<int>(leseZahl(*s, a, nr("Address", i), 10, -32768, 32767, 0, fehler));
        l.typ = text(*s, a, nr("Type", i));
        // IDs of the upper product groups were stored as negative 32-bit
        // numbers; both forms read as the same ID.
        const std::int64_t id = leseZahl(*s, a, nr("ID", i), 30, INT32_MIN, UINT32_MAX, 0, fehler);
        l.id = static_cast<std::int32_t>(static_cast<std::uint32_t>(id));
        l.markiert = leseZahl(*s, a, nr("Checked", i), 40, -32768, 32767, 0, fehler) != 0;
        const int labels = static_cast<int>(leseZahl(*s, a, nr("Labels", i), 42, -32768, 32767, 1, fehler));
        for (int j = 1; j <= labels && !fehler; ++j) {
            l.namen.append(text(*s, a, QStringLiteral("Label%1_%2").arg(i).arg(j)));
        }
        if (fehler) {
            break;
        }
        liste.append(l);
        if (!hatNichtLeer(*s, a, nr("ID", i + 1))) {
            break;
        }
    }
    if (fehler) {
        liste.clear();
        ZeigeMeldung(fehler->beschreibung + QStringLiteral(": ") + QString::number(fehler->nummer),
                     Meldungen::Ok, Meldungen::Ausrufezeichen,
                     QString::number(fehler->schritt) + QStringLiteral("Einstellungen.GetRecentLoggers "));
        return 0;
    }
    return static_cast<int>(liste.size());
}

bool SpeichereLetzteLogger(const QVector<LetzterLogger>& liste, int anzahl, const QString& verbindung) {
    const QString a = LetzteLoggerAbschnitt(verbindung);
    const int n = std::clamp(anzahl, 0, static_cast<int>(std::min<qsizetype>(liste.size(), MaxLetzteLogger)));
    return SchreibeEinstellungen(EinstellungsBereich(436), [&](QSettings& s) {
        // Whatever was stored before goes, so no entry of a longer old list
        // survives behind the new one.
        s.remove(a);
        for (int i = 1; i <= n; ++i) {
            const LetzterLogger& l = liste[i - 1];
            s.setValue(schluessel(a, nr("Address", i)), QString::number(l.adresse));
            s.setValue(schluessel(a, nr("Type", i)), l.typ);
            s.setValue(schluessel(a, nr("ID", i)), QString::number(l.id));
            s.setValue(schluessel(a, nr("Checked", i)), FlagText(l.markiert));
            const int labels = std::max(1, static_cast<int>(l.namen.size()));
            s.setValue(schluessel(a, nr("Labels", i)), QString::number(labels));
            for (int j = 1; j <= labels; ++j) {
                s.setValue(schluessel(a, QStringLiteral("Label%1_%2").arg(i).arg(j)), l.namen.value(j - 1));
            }
        }
    });
}

bool BenenneLetztenLogger(const QString& verbindung, std::int32_t id, int kanal, const QString& bezeichnung) {
    const QString a = LetzteLoggerAbschnitt(verbindung);
    const auto s = oeffneEinstellungen();
    if (kanal < 1 || !hatNichtLeer(*s, a, nr("ID", 1))) {
        return true;
    }
    return SchreibeEinstellungen(EinstellungsBereich(436), [&](QSettings& w) {
        for (int i = 1; i <= MaxLetzteLogger && hatNichtLeer(w, a, nr("ID", i)); ++i) {
            bool ok = false;
            const qlonglong gespeichert = text(w, a, nr("ID", i)).trimmed().toLongLong(&ok);
            if (!ok || static_cast<std::int32_t>(static_cast<std::uint32_t>(gespeichert)) != id) {
                continue;
            }
            w.setValue(schluessel(a, QStringLiteral("Label%1_%2").arg(i).arg(kanal)), bezeichnung);
            // A list that knew fewer channels now counts up to this one.
            if (ganzzahl(w, a, nr("Labels", i), 1) < kanal) {
                w.setValue(schluessel(a, nr("Labels", i)), QString::number(kanal));
            }
        }
    });
}

bool LoescheLetzteLogger(const QString& verbindung) {
    const QString a = LetzteLoggerAbschnitt(verbindung);
    const auto s = oeffneEinstellungen();
    if (!hatNichtLeer(*s, a, nr("ID", 1))) {
        return true;
    }
    return SchreibeEinstellungen(EinstellungsBereich(436), [&](QSettings& w) { w.remove(a); });
}

bool VerlegeLetzteLogger(const QString& alterName, const QString& neuerName) {
    const QString alt = LetzteLoggerAbschnitt(alterName);
    const QString neu = LetzteLoggerAbschnitt(neuerName);
    const auto s = oeffneEinstellungen();
    if (alt == neu || !hatNichtLeer(*s, alt, nr("ID", 1))) {
        return false;
    }
    return SchreibeEinstellungen(EinstellungsBereich(436), [&](QSettings& w) {
        // A list left under the new name (a connection deleted without its
        // list) must not mix with the moved one.
        w.remove(neu);
        w.beginGroup(alt);
        const QStringList schluesselListe = w.childKeys();
        QList<QPair<QString, QVariant>> werte;
        for (const QString& k : schluesselListe) {
            werte.append({k, w.value(k)});
        }
        w.endGroup();
        for (const auto& [k, v] : werte) {
            w.setValue(schluessel(neu, k), v);
        }
        w.remove(alt);
    });
}
