#include "documents/Datendatei.h"

#include "base/Einstellungen.h"
#include "base/Meldungen.h"
#include "base/Texte.h"
#include "documents/AtomareDatei.h"
#include "documents/DokumentTexte.h"

#include <QFile>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "documents/DatendateiAufbau.h"

using namespace pv1;

// ---- Rounding ---------------------------------------------------------------------------------

double RundeAchtStellen(double wert) {
    if (!std::isfinite(wert) || std::fabs(wert) >= 9.0e7) {
        return wert;
    }
    return std::nearbyint(wert * 1e8) / 1e8;
}

// ---- Recognition ------------------------------------------------------------------------------

int DateiArtAusKopf(QByteArrayView anfang, const QString& pfad) {
    const QByteArrayView kopf = anfang.first(std::min<qsizetype>(anfang.size(), kKopfLaenge));
    if (kopf.startsWith(kLoggerKopf)) {
        return DateiLogger;
    }
    if (kopf.startsWith(kFunktionKopf)) {
        return DateiFunktion;
    }
    if (endetAufPvf(pfad)) {
        return DateiAltesFormat;
    }
    return DateiUnbekannt;
}

int DateiTypErmitteln(const QString& pfad) {
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) {
        const DateiFehler f =
            datei.exists() ? dateiFehler(FehlerZugriff) : dateiFehler(FehlerDateiNichtGefunden);
        ZeigeMeldung(f.text(), Meldungen::Ok, Meldungen::Stop, LadeText(260));
        return DateiUnbekannt;
    }
    const int art = DateiArtAusKopf(datei.read(kKopfLaenge), pfad);
    if (art == DateiUnbekannt) {
        ZeigeMeldung(LadeText(724), Meldungen::Ok, Meldungen::Ausrufezeichen, LadeText(5));
    }
    return art;
}

// ---- Logger documents: writing ------------------------------------------------------------------

DateiFehler SchreibeLoggerDaten(const LoggerDokument& d, const Ausgabe& ausgabe, AnsiCodepage seite,
                                const Fortschritt& fortschritt) {
    const DatenKopf& kopf = d.Kopf();
    const std::int32_t s = kopf.P_Daten_Serien;
    const std::int32_t n = kopf.P_Daten_Datensaetze;
    if (s < 0 || s > MaxDateiSerien || n < 0 ||
        d.Werte().size() != static_cast<std::size_t>(s) * static_cast<std::size_t>(n) ||
        d.KanalAnzahl() < s) {
        return dateiFehler(FehlerUngueltigerAufruf);
    }
    if (fortschritt) {
        fortschritt(0);
    }
    FesterTeil f;
    f.setzeText(0, aufgefuellt(kLoggerKopf, kKopfLaenge));
    f.setze<qint32>(kVersion, DatenDateiVersion);
    // The reader finds the end of the comment by its end byte, so the comment
    // itself must not hold one: such a character would cut the comment and
    // shift everything after it.
    const QByteArray kommentar = kommentarBytes(d.Kommentar(), seite);
    const qint64 kommentarPosition = kWerte + 8LL * s * n;
    if (kommentarPosition + 1 > std::numeric_limits<qint32>::max()) {
        return dateiFehler(FehlerUngueltigerAufruf);
    }
    f.setze<qint32>(kKommentarPosition, static_cast<qint32>(kommentarPosition + 1));
    f.setze<qint32>(kKommentarLaenge, static_cast<qint32>(kommentar.size()));
    f.setze<qint32>(kSerien, s);
    f.setze<qint32>(kID, d.ID);
    f.setzeDouble(kProgVersion, d.ProgVersion);
    f.setze<qint32>(kProgKennung, d.ProgKennung);
    f.setzeFlag(kBezeichner, d.LoggerBezeichner);
    // The memory kind is kept, so a reloaded ring-memory file still says so.
    f.setze<qint16>(kSpeicherart, d.LoggerRingMemory ? 1 : 0);
    for (std::int32_t i = 1; i <= s; ++i) {
        const KanalInfo& k = d.Kanal(i);
        const qint64 kb = kKanalBlock + 30LL * i;
        f.setze<qint32>(kb, k.EinheitCode);
        f.setze<qint32>(kb + 4, k.MessartCode);
        f.setze<qint32>(kb + 8, k.DP);
        f.setzeDouble(kb + 12, k.Min);
        f.setzeDouble(kb + 20, k.Max);
        f.setze<qint16>(kb + 28, k.Adresse);
        const KanalAlarm& a = d.Alarm(i);
        const qint64 ab = kAlarmBlock + 30LL * i;
        f.setzeFlag(ab, a.GrenzenVorhanden);
        f.setzeFlag(ab + 2, a.VerzoegerungVorhanden);
        f.setzeDouble(ab + 4, a.UntereGrenze);
        f.setzeDouble(ab + 12, a.ObereGrenze);
        f.setze<qint32>(ab + 20, a.Verzoegerung);
    }
    f.setze<qint32>(kSerien2, s);
    f.setze<qint32>(kDatensaetze, n);
    f.setze<qint16>(kReserve, kopf.DatenReserve);
    f.setze<qint32>(kZyklus, kopf.P_Daten_Zyklus);
    for (std::int32_t i = 1; i <= s; ++i) {
        const KanalInfo& k = d.Kanal(i);
        f.setze<qint32>(kEinheitSerie + 100LL * i, k.EinheitCode);
        f.setzeText(kNameSerie + 100LL * i, aufgefuellt(ZuAnsi(k.Bezeichner, seite), kNamenLaenge));
    }
    f.setzeDouble(kStart, kopf.DatenStart);
    if (!ausgabe(f.bytes().constData(), static_cast<std::size_t>(f.bytes().size())) ||
        !schreibeWerte(d.Werte(), s, n, ausgabe, fortschritt)) {
        return schreibfehler();
    }
    QByteArray rest = variablerAnfang(kommentar, ZuAnsi(d.MyName(), seite));
    for (std::int32_t i = 1; i <= s; ++i) {
        const KanalErweitert& e = d.Erweitert(i);
        QByteArray r;
        haenge<qint32>(r, e.SensorEinheitCode);
        haenge<qint32>(r, e.SensorMessartCode);
        haenge<qint32>(r, e.SensorDP);
        haengeDouble(r, e.SensorMin);
        haengeDouble(r, e.SensorMax);
        haenge<qint16>(r, e.HoeheVorhanden ? -1 : 0);
        haenge<qint16>(r, 0);
        haenge<qint32>(r, e.Hoehe);
        haenge<qint16>(r, e.KorrekturVorhanden ? -1 : 0);
        haenge<qint16>(r, 0);
        haengeDouble(r, e.Offset);
        haengeDouble(r, e.Skalierung);
        haenge<qint32>(r, e.SkalierungDP);
        haenge<qint16>(r, e.Zaehlereingang ? -1 : 0);
        haenge<qint16>(r, 0);
        haenge<qint32>(r, e.ZaehlerFenster);
        haenge<qint32>(r, e.ZaehlerMaximum);
        if (i < s) {
            r.append(QByteArray(kErweitertAbstand - kErweitertLaenge, '\0'));
        }
        rest.append(r);
    }
    if (!ausgabe(rest.constData(), static_cast<std::size_t>(rest.size()))) {
        return schreibfehler();
    }
    if (fortschritt) {
        fortschritt(100);
    }
    return {};
}

QByteArray LoggerDatenBytes(const LoggerDokument& d, AnsiCodepage seite, DateiFehler* fehler) {
    return pv1::InBytes([&](const Ausgabe& ausgabe) { return SchreibeLoggerDaten(d, ausgabe, seite); },
                        fehler);
}

int FILE_DateiSpeichern(LoggerDokument& d, const QString& pfad, bool meldungBeiFehler,
                        const Fortschritt& fortschritt) {
    DateiFehler f;
    {
        AtomareDatei datei(pfad);
        f = datei.fehler();
        if (!f) {
            f = SchreibeLoggerDaten(
                d, [&datei](const char* p, std::size_t n) { return datei.schreibe(p, n); }, DateiCodepage(),
                fortschritt);
            if (datei.fehler()) {
                f = datei.fehler();
            } else if (!f && !datei.abschliessen()) {
                f = datei.fehler();
            }
        }
    }
    if (f) {
        if (meldungBeiFehler) {
            ZeigeMeldung(f.text(), Meldungen::Ok, Meldungen::Stop, LadeText(6));
        }
        return f.nummer;
    }
    d.Geaendert = false;
    NeueLetzteDatei(pfad);
    return 0;
}

// ---- Logger documents: reading -----------------------------------------------------------------

namespace {

LeseErgebnis leseLoggerDaten(QByteArrayView inhalt, std::vector<double>* puffer, LoggerDokument& d,
                             AnsiCodepage seite, const Fortschritt& fortschritt) {
    Leser l(inhalt);
    d.LoggerBezeichner = false;
    GemeinsamerKopf g;
    if (LeseErgebnis e = leseGemeinsamenKopf(l, g); !e.ok()) {
        return e;
    }
    const std::int32_t s = g.kopf.P_Daten_Serien;
    const std::int32_t n = g.kopf.P_Daten_Datensaetze;
    d.ID = l.lese<qint32>(kID);
    d.ProgVersion = l.leseDouble(kProgVersion);
    d.ProgKennung = l.lese<qint32>(kProgKennung);
    d.LoggerBezeichner = l.leseFlag(kBezeichner);
    d.LoggerRingMemory = l.lese<qint16>(kSpeicherart) == 1;
    d.LoggerMemoryType = LadeText(d.LoggerRingMemory ? 958 : 959);

    std::vector<KanalInfo> kanaele(static_cast<std::size_t>(s));
    std::vector<KanalAlarm> alarme(static_cast<std::size_t>(s));
    for (std::int32_t i = 1; i <= s; ++i) {
        KanalInfo& k = kanaele[static_cast<std::size_t>(i - 1)];
        const qint64 kb = kKanalBlock + 30LL * i;
        k.EinheitCode = l.lese<qint32>(kb);
        k.MessartCode = l.lese<qint32>(kb + 4);
        k.DP = l.lese<qint32>(kb + 8);
        k.Min = l.leseDouble(kb + 12);
        k.Max = l.leseDouble(kb + 20);
        k.Adresse = l.lese<qint16>(kb + 28);
        k.KanalID = LoggerDokument::KanalIDText(d.ID, i);
        if (d.LoggerBezeichner) {
            k.Bezeichner = ohneEndLeerzeichen(feldText(l.bytes(kNameSerie + 100LL * i, kNamenLaenge), seite));
        }
        KanalAlarm& a = alarme[static_cast<std::size_t>(i - 1)];
        const qint64 ab = kAlarmBlock + 30LL * i;
        a.GrenzenVorhanden = l.leseFlag(ab);
        a.VerzoegerungVorhanden = l.leseFlag(ab + 2);
        a.UntereGrenze = l.leseDouble(ab + 4);
        a.ObereGrenze = l.leseDouble(ab + 12);
        a.Verzoegerung = l.lese<qint32>(ab + 20);
    }

    VariablerTeil v;
    if (LeseErgebnis e = leseVariablenTeil(l, g.kommentarPosition, seite, v); !e.ok()) {
        return e;
    }

    std::vector<KanalErweitert> erweitert(static_cast<std::size_t>(s));
    if (g.version > 3) {
        if (s > 0 && v.namenEnde < 0) {
            return alsFehler(FehlerDateiende);
        }
        const qint64 start = v.namenEnde + 1;
        if (s > 0 && !l.passt(start, kErweitertAbstand * (s - 1) + kErweitertLaenge)) {
            return alsFehler(FehlerDateiende);
        }
        for (std::int32_t i = 1; i <= s; ++i) {
            KanalErweitert& e = erweitert[static_cast<std::size_t>(i - 1)];
            const qint64 r = start + kErweitertAbstand * (i - 1);
            e.SensorEinheitCode = l.lese<qint32>(r);
            e.SensorMessartCode = l.lese<qint32>(r + 4);
            e.SensorDP = l.lese<qint32>(r + 8);
            e.SensorMin = l.leseDouble(r + 12);
            e.SensorMax = l.leseDouble(r + 20);
            e.HoeheVorhanden = l.leseFlag(r + 28);
            e.Hoehe = l.lese<qint32>(r + 32);
            e.KorrekturVorhanden = l.leseFlag(r + 36);
            e.Offset = l.leseDouble(r + 40);
            e.Skalierung = l.leseDouble(r + 48);
            e.SkalierungDP = l.lese<qint32>(r + 56);
            e.Zaehlereingang = l.leseFlag(r + 60);
            e.ZaehlerFenster = l.lese<qint32>(r + 64);
            e.ZaehlerMaximum = l.lese<qint32>(r + 68);
            e.Gueltig = true;
            e.HoeheEinstellbar = false;
        }
    } else {
        for (std::int32_t i = 1; i <= s; ++i) {
            erweitert[static_cast<std::size_t>(i - 1)] = ausKanal(kanaele[static_cast<std::size_t>(i - 1)]);
        }
    }
    if (l.fehler()) {
        return alsFehler(FehlerDateiende);
    }

    try {
        if (!d.DatenUebernehmen(g.kopf, dateiWerte(l, puffer, s, n, fortschritt))) {
            return alsFehler(FehlerDateiende);
        }
    } catch (const std::bad_alloc&) {
        return alsFehler(FehlerNichtGenugSpeicher);
    }
    if (fortschritt) {
        fortschritt(100);
    }

    for (std::int32_t i = 1; i <= s; ++i) {
        KanalInfo k = kanaele[static_cast<std::size_t>(i - 1)];
        d.setzeKanal(i, k, erweitert[static_cast<std::size_t>(i - 1)]);
        // Texts of the codes in the program's language.
        d.setzeEinheitCode(i, k.EinheitCode);
        d.setzeMessartCode(i, k.MessartCode);
        d.setzeAlarm(i, alarme[static_cast<std::size_t>(i - 1)]);
    }
    d.setzeKommentar(v.kommentar);
    // A name too long for a document is dropped like an empty one.
    QString name = v.name.size() > 254 ? QString() : v.name;
    if (name.isEmpty() && d.LoggerBezeichner) {
        name = d.BezeichnerNamen();
    }
    d.setzeMyName(name);
    d.DatenGeladen = true;
    d.Geaendert = false;
    return {};
}

} // namespace

LeseErgebnis LeseLoggerDaten(QByteArrayView inhalt, LoggerDokument& d, AnsiCodepage seite,
                             const Fortschritt& fortschritt) {
    return leseLoggerDaten(inhalt, nullptr, d, seite, fortschritt);
}

LeseErgebnis LeseAltDaten(QByteArrayView inhalt, LoggerDokument& d, AnsiCodepage seite) {
    constexpr qint64 kAltWerte = 999;
    Leser l(inhalt);
    if (l.groesse() < kAltWerte || !inhalt.startsWith(kAltKopf)) {
        return alsText(791);
    }
    const std::int32_t n = l.lese<qint32>(196);
    if (n < 0 || n > MaxAltDateiWerte || 8LL * n > l.groesse() - kAltWerte) {
        return alsText(791);
    }
    const std::uint32_t id = hexWert(feldText(l.bytes(99, 8), seite));
    if (id == 0) {
        return alsText(791);
    }
    const std::int16_t intervall = l.lese<qint16>(194);
    const double start = l.leseDouble(200);
    std::vector<double> gespeichert(static_cast<std::size_t>(n));
    for (std::int32_t j = 1; j <= n; ++j) {
        gespeichert[static_cast<std::size_t>(j - 1)] = l.leseDouble(kAltWerte + 8LL * (j - 1));
    }
    const auto pruefwort = static_cast<std::uint32_t>(l.lese<qint32>(89));
    if (altformat::Pruefwort(id, l.leseDouble(208), intervall, start, gespeichert) != pruefwort) {
        return alsText(791);
    }

    d.ID = static_cast<std::int32_t>(id);
    // The version text: "V" + version, or three version characters and the
    // program identifier in the first two of the last four.
    const QString versionText = feldText(l.bytes(137, 10), seite);
    QString version;
    if (versionText.startsWith(QLatin1Char('V'))) {
        version = versionText.mid(1);
        d.ProgKennung = 32;
    } else {
        version = versionText.left(3);
        double kennung = 0;
        if (istZahl(versionText.right(4).remove(QLatin1Char(' ')).left(2), &kennung)) {
            d.ProgKennung = static_cast<std::int32_t>(kennung);
        }
    }
    version = version.trimmed();
    const qsizetype punkt = version.indexOf(QLatin1Char('.'));
    if (punkt >= 0) {
        version = version.left(punkt) + version.mid(punkt + 1);
    }
    double v = 0;
    if (istZahl(version, &v)) {
        d.ProgVersion = v;
    }
    d.LoggerMemoryType = feldText(l.bytes(164, 30), seite).trimmed();

    DatenKopf kopf;
    kopf.P_Daten_Serien = 1;
    kopf.P_Daten_Datensaetze = n;
    kopf.P_Daten_Zyklus = intervall;
    kopf.DatenStart = start;
    try {
        d.setzeDatenKopf(kopf);
        d.DatenRedimensionieren(kopf);
    } catch (const std::bad_alloc&) {
        return alsFehler(FehlerNichtGenugSpeicher);
    }
    for (std::int32_t j = 1; j <= n; ++j) {
        d.setzeT(j, start + (j - 1.0) * intervall / 86400.0);
        d.setzeY(1, j,
                 RundeAchtStellen(gespeichert[static_cast<std::size_t>(j - 1)] - j * altformat::WertSchritt));
    }

    d.setzeKommentar(feldText(l.bytes(320, 200), seite).trimmed());
    const QString name = ohneEndLeerzeichen(feldText(l.bytes(254, 64), seite));
    d.LoggerBezeichner = !name.isEmpty();

    KanalInfo k;
    k.Adresse = l.lese<qint16>(162);
    k.DP = l.lese<qint16>(250);
    k.Min = l.leseDouble(234);
    k.Max = l.leseDouble(242);
    k.Bezeichner = name.left(40);
    k.KanalID = LoggerDokument::KanalIDText(d.ID, 1);
    const QString einheit = feldText(l.bytes(147, 15), seite).trimmed();
    // Without regard to case: older programs wrote "Pulses" where the English
    // table now says "pulses".
    for (int code = 1; code <= 200; ++code) {
        if (dokumentTexte().einheit(code + BibliothekEnglisch).compare(einheit, Qt::CaseInsensitive) == 0 ||
            dokumentTexte().einheit(code + BibliothekDeutsch).compare(einheit, Qt::CaseInsensitive) == 0) {
            k.EinheitCode = code;
            break;
        }
    }
    KanalAlarm a;
    a.GrenzenVorhanden = true;
    a.VerzoegerungVorhanden = true;
    a.UntereGrenze = l.leseDouble(216);
    a.ObereGrenze = l.leseDouble(224);
    a.Verzoegerung = l.lese<qint16>(232);
    if (l.fehler()) {
        return alsText(791);
    }
    d.setzeKanal(1, k, ausKanal(k));
    d.setzeEinheitCode(1, k.EinheitCode);
    d.setzeMessartCode(1, 0);
    d.setzeAlarm(1, a);
    if (d.LoggerBezeichner) {
        d.setzeMyName(name);
    }
    d.DatenGeladen = true;
    d.Geaendert = false;
    return {};
}

bool DateiLesen(LoggerDokument& d, const Fortschritt& fortschritt) {
    const bool alt = endetAufPvf(d.Filename);
    DateiInhalt inhalt(d.Filename);
    LeseErgebnis e;
    e.fehler = inhalt.oeffne();
    if (e.ok()) {
        if (alt) {
            e = LeseAltDaten(inhalt.ansicht(), d, DateiCodepage());
        } else {
            std::vector<double> puffer = inhalt.puffer();
            e = leseLoggerDaten({reinterpret_cast<const char*>(puffer.data()), inhalt.groesse()}, &puffer, d,
                                DateiCodepage(), fortschritt);
        }
    }
    return zeigeLeseErgebnis(e, alt);
}

// ---- Check word of the old format ----------------------------------------------------------------

std::uint32_t altformat::Pruefwort(std::uint32_t id, double zeit2, std::int16_t intervall, double start,
                                   const std::vector<double>& gespeicherteWerte) {
    std::uint32_t wort = id * IdFaktor + IdSummand;
    wort ^= static_cast<std::uint32_t>(ganz(zeit2 * 86400.0)) * ZeitFaktor + ZeitSummand;
    wort ^=
        static_cast<std::uint32_t>(static_cast<std::int32_t>(intervall)) * IntervallFaktor + IntervallSummand;
    wort ^= static_cast<std::uint32_t>(ganz(start * 86400.0)) * StartFaktor + StartSummand;
    for (std::size_t i = 0; i < gespeicherteWerte.size(); ++i) {
        const auto j = static_cast<std::uint32_t>(i + 1);
        wort ^= static_cast<std::uint32_t>(ganz(gespeicherteWerte[i] * 1000.0)) * (WertFaktor + j) +
                j * WertSummand;
    }
    return wort;
}
