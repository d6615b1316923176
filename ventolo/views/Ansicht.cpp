#include "views/Ansicht.h"

#include "base/Einstellungen.h"
#include "base/TextHilfen.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

const QString MDI = QStringLiteral("MDI");

QString loggerAbschnitt(int n) {
    return QStringLiteral("Logger%1").arg(n);
}
QString funktionsAbschnitt(int n) {
    return QStringLiteral("Funktionen%1").arg(n);
}
QString diagrammAbschnitt(int n) {
    return QStringLiteral("Diagramm%1").arg(n);
}

void schreibePlatz(ProfilDatei& d, const QString& abschnitt, const FensterPlatz& p, bool immer) {
    d.setze(abschnitt, QStringLiteral("State"), p.zustand);
    if (!immer && p.zustand != 0) {
        return;
    }
    const auto setze = [&](const char* schluessel, const std::optional<int>& wert) {
        if (wert) {
            d.setze(abschnitt, QString::fromLatin1(schluessel), *wert);
        }
    };
    setze("Top", p.oben);
    setze("Left", p.links);
    setze("Width", p.breite);
    setze("Height", p.hoehe);
}

FensterPlatz lesePlatz(const ProfilDatei& d, const QString& abschnitt) {
    FensterPlatz p;
    p.zustand = d.zahl(abschnitt, QStringLiteral("State"), 0);
    const auto lies = [&](const char* schluessel) -> std::optional<int> {
        if (auto w = d.wert(abschnitt, QString::fromLatin1(schluessel))) {
            return FuehrendeZahl(*w);
        }
        return std::nullopt;
    };
    p.oben = lies("Top");
    p.links = lies("Left");
    p.breite = lies("Width");
    p.hoehe = lies("Height");
    return p;
}

bool flag(const ProfilDatei& d, const QString& abschnitt, const char* schluessel, bool vorgabe) {
    const auto w = d.wert(abschnitt, QString::fromLatin1(schluessel));
    return w ? FuehrendeZahl(*w) != 0 : vorgabe;
}

// A count from the file, kept within what the reader goes through.
int anzahl(const ProfilDatei& d, const QString& abschnitt, const QString& schluessel, int grenze) {
    return std::clamp(d.zahl(abschnitt, schluessel, 0), 0, grenze);
}

} // namespace

QString AnsichtZahlText(double wert) {
    QString text = QString::number(wert, 'g', 15);
    return text.replace(QLatin1Char('.'), regionalwerte().sDecimal);
}

std::optional<double> AnsichtZahlAusText(const QString& text) {
    QString t = text.trimmed();
    if (!regionalwerte().sDecimal.isEmpty()) {
        t.replace(regionalwerte().sDecimal, QStringLiteral("."));
    }
    bool ok = false;
    const double wert = t.toDouble(&ok);
    if (!ok || !std::isfinite(wert)) {
        return std::nullopt;
    }
    return wert;
}

QString AnsichtDatumText(double datum) {
    return DatumText(datum) + QLatin1Char(' ') + ZeitText(datum);
}

std::optional<double> AnsichtDatumAusText(const QString& text) {
    const QString t = text.trimmed();
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    if (blank <= 0) {
        return std::nullopt;
    }
    const QString datum = t.left(blank);
    const QString zeit = t.mid(blank + 1).trimmed();
    if (PruefeDatumZeit(zeit, datum) != 0) {
        return std::nullopt;
    }
    return DatumZeitAusFeldern(zeit, datum);
}

namespace {
long long versionsStufe(const QString& version) {
    const QStringList teile = version.split(QLatin1Char('.'));
    return static_cast<long long>(FuehrendeZahl(teile.value(0))) * 10000 +
           FuehrendeZahl(teile.value(1)) * 100;
}
} // namespace

bool AlteAnsichtVersion(const QString& version, const QString& eigene) {
    const long long stufe = versionsStufe(version);
    const long long eigeneStufe = versionsStufe(eigene);
    return stufe < 71300 && (stufe > eigeneStufe || eigeneStufe >= 71300);
}

ProfilDatei AnsichtZuProfil(const Ansicht& a) {
    ProfilDatei d;
    d.setze(MDI, QStringLiteral("Version"), a.version);
    d.setze(MDI, QStringLiteral("Program"), a.programm);
    schreibePlatz(d, MDI, a.hauptfenster, false);

    // Sources are named by the number of their window's section.
    std::map<int, int> loggerNr;
    std::map<int, int> funktionsNr;
    for (std::size_t i = 0; i < a.logger.size(); ++i) {
        loggerNr[a.logger[i].slot] = static_cast<int>(i) + 1;
    }
    for (std::size_t i = 0; i < a.funktionen.size(); ++i) {
        funktionsNr[a.funktionen[i].slot] = static_cast<int>(i) + 1;
    }
    const auto nummer = [](const std::map<int, int>& m, int slot) {
        const auto it = m.find(slot);
        return it != m.end() ? it->second : 0;
    };

    int n = 0;
    for (const AnsichtLogger& l : a.logger) {
        const QString s = loggerAbschnitt(++n);
        d.setze(s, QStringLiteral("Name"), l.name);
        d.setze(s, QStringLiteral("Schnittstelle"), l.adresse);
        if (l.pfad) {
            d.setze(s, QStringLiteral("Pfad"), *l.pfad);
        } else {
            d.setze(s, QStringLiteral("Verbindung"), l.verbindung);
        }
        d.setze(s, QStringLiteral("Index"), n);
        d.setze(s, QStringLiteral("Tab"), l.tab);
        d.setze(s, QStringLiteral("Daten"), l.daten);
        schreibePlatz(d, s, l.platz, true);
        d.setze(s, QStringLiteral("Mehrfach"), FlagText(l.mehrfach));
        d.setze(s, QStringLiteral("MehrfachNr"), l.mehrfachNr);
    }
    d.setze(MDI, QStringLiteral("LoggerZahl"), n);
    d.setze(MDI, QStringLiteral("Port"), a.port);

    n = 0;
    for (const AnsichtFunktion& f : a.funktionen) {
        const QString s = funktionsAbschnitt(++n);
        if (f.pfad) {
            d.setze(s, QStringLiteral("Pfad"), *f.pfad);
        } else {
            d.setze(s, QStringLiteral("Name"), f.name);
            d.setze(s, QStringLiteral("Funktionszahl"), static_cast<int>(f.reihen.size()));
            int j = 0;
            for (const FunktionsDefinition& r : f.reihen) {
                ++j;
                d.setze(s, QStringLiteral("Funktion%1").arg(j), r.typ);
                d.setze(s, QStringLiteral("DP%1").arg(j), r.dp);
                d.setze(s, QStringLiteral("Bezeichner%1").arg(j), r.name);
                d.setze(s, QStringLiteral("Einheit%1").arg(j), r.einheit);
                d.setze(s, QStringLiteral("KonstZahl%1").arg(j), static_cast<int>(r.konstanten.size()));
                for (std::size_t l = 0; l < r.konstanten.size(); ++l) {
                    d.setze(s, QStringLiteral("Konst%1_%2").arg(j).arg(l + 1),
                            AnsichtZahlText(r.konstanten[l]));
                }
                d.setze(s, QStringLiteral("VarZahl%1").arg(j), static_cast<int>(r.quellen.size()));
                for (std::size_t l = 0; l < r.quellen.size(); ++l) {
                    d.setze(s, QStringLiteral("VarQuelle%1_%2").arg(j).arg(l + 1),
                            nummer(loggerNr, r.quellen[l].fenster));
                    d.setze(s, QStringLiteral("VarIndex%1_%2").arg(j).arg(l + 1), r.quellen[l].serie);
                }
            }
        }
        d.setze(s, QStringLiteral("Index"), n);
        d.setze(s, QStringLiteral("Tab"), f.tab);
        d.setze(s, QStringLiteral("Daten"), f.daten);
        schreibePlatz(d, s, f.platz, true);
    }
    d.setze(MDI, QStringLiteral("FunktionenZahl"), n);

    n = 0;
    for (const AnsichtDiagramm& g : a.diagramme) {
        const QString s = diagrammAbschnitt(++n);
        schreibePlatz(d, s, g.platz, true);
        d.setze(s, QStringLiteral("Toolbar"), FlagText(g.toolbar));
        int k = 0;
        for (const AnsichtKurve& kurve : g.kurven) {
            const int quelle = nummer(kurve.art == 1 ? funktionsNr : loggerNr, kurve.quelle);
            QString text = QStringLiteral("%1,%2").arg(quelle).arg(kurve.serie);
            if (kurve.art == 1) {
                text += QStringLiteral(",1");
            }
            d.setze(s, QStringLiteral("Kurve%1").arg(++k), text);
        }
        if (g.xmin && g.xmax) {
            d.setze(s, QStringLiteral("Xmin"), *g.xmin);
            d.setze(s, QStringLiteral("Xmax"), *g.xmax);
            for (const AnsichtGruppenZoom& z : g.zooms) {
                d.setze(s, QStringLiteral("Ymin%1").arg(z.gruppe), AnsichtZahlText(z.ymin));
                d.setze(s, QStringLiteral("Ymax%1").arg(z.gruppe), AnsichtZahlText(z.ymax));
            }
        }
        d.setze(s, QStringLiteral("Name"), g.name);
        d.setze(s, QStringLiteral("Cursor"), FlagText(g.cursor));
        d.setze(s, QStringLiteral("Legende"), FlagText(g.legende));
        d.setze(s, QStringLiteral("Symbole"), FlagText(g.symbole));
        d.setze(s, QStringLiteral("Xall"), FlagText(g.xall));
        d.setze(s, QStringLiteral("Lcount"), static_cast<int>(g.labels.size()));
        int i = 0;
        for (const AnsichtLabel& l : g.labels) {
            ++i;
            d.setze(s, QStringLiteral("Ltext%1").arg(i), l.text);
            d.setze(s, QStringLiteral("Lgroup%1").arg(i), l.gruppe);
            d.setze(s, QStringLiteral("Lseries%1").arg(i), l.serie);
            d.setze(s, QStringLiteral("Lpoint%1").arg(i), l.punkt);
        }
    }
    d.setze(MDI, QStringLiteral("DiagrammZahl"), n);
    return d;
}

Ansicht AnsichtAusProfil(const ProfilDatei& d) {
    Ansicht a;
    a.programm = d.text(MDI, QStringLiteral("Program"));
    if (a.programm != AnsichtProgramm) {
        return a;
    }
    a.version = d.text(MDI, QStringLiteral("Version"));
    a.hauptfenster = lesePlatz(d, MDI);
    a.port = d.zahl(MDI, QStringLiteral("Port"), 0);

    const int loggerZahl = anzahl(d, MDI, QStringLiteral("LoggerZahl"), AnsichtMaxFenster);
    for (int n = 1; n <= loggerZahl; ++n) {
        const QString s = loggerAbschnitt(n);
        AnsichtLogger l;
        l.slot = d.zahl(s, QStringLiteral("Index"), 0);
        l.name = d.text(s, QStringLiteral("Name"));
        l.adresse = d.zahl(s, QStringLiteral("Schnittstelle"), 0);
        l.pfad = d.wert(s, QStringLiteral("Pfad"));
        l.verbindung = d.text(s, QStringLiteral("Verbindung"));
        l.tab = d.zahl(s, QStringLiteral("Tab"), 0);
        l.daten = d.zahl(s, QStringLiteral("Daten"), 0);
        l.platz = lesePlatz(d, s);
        l.mehrfach = flag(d, s, "Mehrfach", false);
        l.mehrfachNr = d.zahl(s, QStringLiteral("MehrfachNr"), 0);
        a.logger.push_back(l);
    }

    const int funktionenZahl = anzahl(d, MDI, QStringLiteral("FunktionenZahl"), AnsichtMaxFenster);
    for (int n = 1; n <= funktionenZahl; ++n) {
        const QString s = funktionsAbschnitt(n);
        AnsichtFunktion f;
        f.slot = d.zahl(s, QStringLiteral("Index"), 0);
        f.pfad = d.wert(s, QStringLiteral("Pfad"));
        f.name = d.text(s, QStringLiteral("Name"));
        if (!f.pfad) {
            const int zahl = anzahl(d, s, QStringLiteral("Funktionszahl"), FunktionsDaten::MaxSerien);
            for (int j = 1; j <= zahl; ++j) {
                // Missing integers of a function read as 1.
                const auto ganz = [&](const QString& schluessel) { return d.zahl(s, schluessel, 1); };
                FunktionsDefinition r;
                r.typ = ganz(QStringLiteral("Funktion%1").arg(j));
                r.dp = ganz(QStringLiteral("DP%1").arg(j));
                r.name = d.text(s, QStringLiteral("Bezeichner%1").arg(j));
                r.einheit = d.text(s, QStringLiteral("Einheit%1").arg(j));
                const int konst =
                    std::clamp(ganz(QStringLiteral("KonstZahl%1").arg(j)), 0, AnsichtMaxKonstanten);
                for (int l = 1; l <= konst; ++l) {
                    const QString text = d.text(s, QStringLiteral("Konst%1_%2").arg(j).arg(l));
                    r.konstanten.push_back(AnsichtZahlAusText(text).value_or(0.0));
                }
                const int var = std::clamp(ganz(QStringLiteral("VarZahl%1").arg(j)), 0, AnsichtMaxKonstanten);
                for (int l = 1; l <= var; ++l) {
                    QuellenVerweis v;
                    v.fenster = ganz(QStringLiteral("VarQuelle%1_%2").arg(j).arg(l));
                    v.serie = ganz(QStringLiteral("VarIndex%1_%2").arg(j).arg(l));
                    r.quellen.push_back(v);
                }
                f.reihen.push_back(r);
            }
        }
        f.tab = d.zahl(s, QStringLiteral("Tab"), 0);
        f.daten = d.zahl(s, QStringLiteral("Daten"), 0);
        f.platz = lesePlatz(d, s);
        a.funktionen.push_back(f);
    }

    const int diagrammZahl = anzahl(d, MDI, QStringLiteral("DiagrammZahl"), AnsichtMaxFenster);
    for (int n = 1; n <= diagrammZahl; ++n) {
        const QString s = diagrammAbschnitt(n);
        AnsichtDiagramm g;
        g.platz = lesePlatz(d, s);
        g.toolbar = flag(d, s, "Toolbar", true);
        for (int k = 1; k <= AnsichtMaxKurven; ++k) {
            const auto text = d.wert(s, QStringLiteral("Kurve%1").arg(k));
            if (!text) {
                break;
            }
            const QStringList teile = text->split(QLatin1Char(','));
            AnsichtKurve kurve;
            kurve.quelle = FuehrendeZahl(teile.value(0));
            kurve.serie = FuehrendeZahl(teile.value(1));
            kurve.art = teile.size() >= 3 && FuehrendeZahl(teile.value(2)) == 1 ? 1 : 0;
            g.kurven.push_back(kurve);
        }
        g.xmin = d.wert(s, QStringLiteral("Xmin"));
        g.xmax = d.wert(s, QStringLiteral("Xmax"));
        for (int gruppe = 1; gruppe <= 2; ++gruppe) {
            const auto ymin = d.wert(s, QStringLiteral("Ymin%1").arg(gruppe));
            const auto ymax = d.wert(s, QStringLiteral("Ymax%1").arg(gruppe));
            if (ymin && ymax) {
                const auto unten = AnsichtZahlAusText(*ymin);
                const auto oben = AnsichtZahlAusText(*ymax);
                if (unten && oben) {
                    g.zooms.push_back({gruppe, *unten, *oben});
                }
            }
        }
        g.name = d.text(s, QStringLiteral("Name"));
        g.cursor = flag(d, s, "Cursor", false);
        g.legende = flag(d, s, "Legende", false);
        g.symbole = flag(d, s, "Symbole", false);
        g.xall = flag(d, s, "Xall", true);
        const int lcount = d.zahl(s, QStringLiteral("Lcount"), 0);
        if (lcount > 0 && lcount <= AnsichtMaxLabels) {
            for (int i = 1; i <= lcount; ++i) {
                const auto text = d.wert(s, QStringLiteral("Ltext%1").arg(i));
                const auto gruppe = d.wert(s, QStringLiteral("Lgroup%1").arg(i));
                const auto serie = d.wert(s, QStringLiteral("Lseries%1").arg(i));
                const auto punkt = d.wert(s, QStringLiteral("Lpoint%1").arg(i));
                const auto numerisch = [](const std::optional<QString>& w) {
                    bool ok = false;
                    if (w) {
                        w->trimmed().toInt(&ok);
                    }
                    return ok;
                };
                if (text && numerisch(gruppe) && numerisch(serie) && numerisch(punkt)) {
                    g.labels.push_back({*text, gruppe->trimmed().toInt(), serie->trimmed().toInt(),
                                        punkt->trimmed().toInt()});
                }
            }
        }
        a.diagramme.push_back(g);
    }
    return a;
}
