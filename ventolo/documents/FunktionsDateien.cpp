#include "documents/Datendatei.h"

#include "documents/DatendateiAufbau.h"

using namespace pv1;

// ---- Function files -------------------------------------------------------------------------------

DateiFehler SchreibeFunktionsDaten(const FunktionsDatei& daten, const Ausgabe& ausgabe, AnsiCodepage seite,
                                   const Fortschritt& fortschritt) {
    const std::int32_t s = daten.kopf.P_Daten_Serien;
    const std::int32_t n = daten.kopf.P_Daten_Datensaetze;
    if (s < 0 || s > MaxDateiSerien || n < 0 || daten.serien.size() < static_cast<std::size_t>(s) ||
        daten.werte.size() != static_cast<std::size_t>(s) * static_cast<std::size_t>(n)) {
        return dateiFehler(FehlerUngueltigerAufruf);
    }
    if (fortschritt) {
        fortschritt(0);
    }
    std::vector<QByteArray> einheiten, namen;
    for (std::int32_t i = 0; i < s; ++i) {
        einheiten.push_back(ZuAnsi(daten.serien[static_cast<std::size_t>(i)].einheit, seite));
        namen.push_back(ZuAnsi(daten.serien[static_cast<std::size_t>(i)].name, seite));
    }
    FesterTeil f;
    f.setzeText(0, aufgefuellt(kFunktionKopf, kKopfLaenge));
    f.setze<qint32>(kVersion, DatenDateiVersion);
    const qint64 kommentarPosition = kWerte + 8LL * s * n;
    if (kommentarPosition + 1 > std::numeric_limits<qint32>::max()) {
        return dateiFehler(FehlerUngueltigerAufruf);
    }
    f.setze<qint32>(kKommentarPosition, static_cast<qint32>(kommentarPosition + 1));
    f.setze<qint32>(kSerien, s);
    for (std::int32_t i = 1; i <= s; ++i) {
        const qint64 kb = kKanalBlock + 30LL * i;
        f.setze<qint32>(kb, static_cast<qint32>(einheiten[static_cast<std::size_t>(i - 1)].size()));
        f.setze<qint32>(kb + 4, static_cast<qint32>(namen[static_cast<std::size_t>(i - 1)].size()));
        f.setze<qint16>(kb + 8, daten.serien[static_cast<std::size_t>(i - 1)].dp);
        f.setzeText(kNameSerie + 100LL * i, QByteArray(kNamenLaenge, ' '));
    }
    f.setze<qint32>(kSerien2, s);
    f.setze<qint32>(kDatensaetze, n);
    f.setze<qint16>(kReserve, -1);
    f.setze<qint32>(kZyklus, daten.kopf.P_Daten_Zyklus);
    f.setzeDouble(kStart, daten.kopf.DatenStart);
    if (!ausgabe(f.bytes().constData(), static_cast<std::size_t>(f.bytes().size())) ||
        !schreibeWerte(daten.werte, s, n, ausgabe, fortschritt)) {
        return schreibfehler();
    }
    // The comment goes where the logger file keeps it; the length field stays
    // 0 as function files have always carried it, since readers stop at 0x04.
    QByteArray rest = variablerAnfang(kommentarBytes(daten.kommentar, seite), ZuAnsi(daten.name, seite));
    for (std::int32_t i = 0; i < s; ++i) {
        for (const QByteArray* text :
             {&einheiten[static_cast<std::size_t>(i)], &namen[static_cast<std::size_t>(i)]}) {
            rest.append(text->isEmpty() ? QByteArray(" ") : *text);
            rest.append(kEnde);
        }
    }
    if (!ausgabe(rest.constData(), static_cast<std::size_t>(rest.size()))) {
        return schreibfehler();
    }
    if (fortschritt) {
        fortschritt(100);
    }
    return {};
}

QByteArray FunktionsDatenBytes(const FunktionsDatei& daten, AnsiCodepage seite, DateiFehler* fehler) {
    return pv1::InBytes([&](const Ausgabe& ausgabe) { return SchreibeFunktionsDaten(daten, ausgabe, seite); },
                        fehler);
}

namespace {

LeseErgebnis leseFunktionsDaten(QByteArrayView inhalt, std::vector<double>* puffer, FunktionsDatei& daten,
                                AnsiCodepage seite, const Fortschritt& fortschritt) {
    Leser l(inhalt);
    GemeinsamerKopf g;
    if (LeseErgebnis e = leseGemeinsamenKopf(l, g); !e.ok()) {
        return e;
    }
    const std::int32_t s = g.kopf.P_Daten_Serien;
    const std::int32_t n = g.kopf.P_Daten_Datensaetze;
    g.kopf.DatenEnde = g.kopf.DatenStart + (n - 1.0) * g.kopf.P_Daten_Zyklus / 86400.0;
    daten.kopf = g.kopf;
    std::vector<std::int32_t> einheitLaenge(static_cast<std::size_t>(s)),
        namenLaenge(static_cast<std::size_t>(s));
    daten.serien.assign(static_cast<std::size_t>(s), FunktionsSerie{});
    for (std::int32_t i = 1; i <= s; ++i) {
        const qint64 kb = kKanalBlock + 30LL * i;
        einheitLaenge[static_cast<std::size_t>(i - 1)] = l.lese<qint32>(kb);
        namenLaenge[static_cast<std::size_t>(i - 1)] = l.lese<qint32>(kb + 4);
        daten.serien[static_cast<std::size_t>(i - 1)].dp = l.lese<qint16>(kb + 8);
    }
    VariablerTeil v;
    if (LeseErgebnis e = leseVariablenTeil(l, g.kommentarPosition, seite, v); !e.ok()) {
        return e;
    }
    daten.name = v.name;
    daten.kommentar = v.kommentar;
    daten.serienTexteGelesen = v.namenEnde >= 0 && v.namenEnde + 1 < l.groesse();
    if (daten.serienTexteGelesen) {
        qint64 pos = v.namenEnde;
        for (std::int32_t i = 0; i < s; ++i) {
            const auto k = static_cast<std::size_t>(i);
            for (auto [laenge, ziel] : {std::pair{einheitLaenge[k], &daten.serien[k].einheit},
                                        std::pair{namenLaenge[k], &daten.serien[k].name}}) {
                const qint64 anzahl = std::max<qint64>(laenge, 1);
                *ziel = AusAnsi(l.bytes(pos + 1, anzahl), seite);
                pos += 1 + anzahl;
            }
            if (l.fehler()) {
                return alsFehler(FehlerDateiende);
            }
        }
    }
    try {
        daten.werte = dateiWerte(l, puffer, s, n, fortschritt);
    } catch (const std::bad_alloc&) {
        return alsFehler(FehlerNichtGenugSpeicher);
    }
    if (fortschritt) {
        fortschritt(100);
    }
    return {};
}

} // namespace

LeseErgebnis LeseFunktionsDaten(QByteArrayView inhalt, FunktionsDatei& daten, AnsiCodepage seite,
                                const Fortschritt& fortschritt) {
    return leseFunktionsDaten(inhalt, nullptr, daten, seite, fortschritt);
}

DateiFehler SpeichereFunktionsDatei(const FunktionsDatei& daten, const QString& pfad,
                                    const Fortschritt& fortschritt) {
    AtomareDatei datei(pfad);
    if (datei.fehler()) {
        return datei.fehler();
    }
    DateiFehler f = SchreibeFunktionsDaten(
        daten, [&datei](const char* p, std::size_t n) { return datei.schreibe(p, n); }, DateiCodepage(),
        fortschritt);
    if (datei.fehler()) {
        return datei.fehler();
    }
    if (!f && !datei.abschliessen()) {
        f = datei.fehler();
    }
    return f;
}

bool FunktionsDateiLesen(const QString& pfad, FunktionsDatei& daten, const Fortschritt& fortschritt) {
    DateiInhalt inhalt(pfad);
    LeseErgebnis e;
    e.fehler = inhalt.oeffne();
    if (e.ok()) {
        std::vector<double> puffer = inhalt.puffer();
        e = leseFunktionsDaten({reinterpret_cast<const char*>(puffer.data()), inhalt.groesse()}, &puffer,
                               daten, DateiCodepage(), fortschritt);
    }
    return zeigeLeseErgebnis(e, false);
}
