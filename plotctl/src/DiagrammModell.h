#pragma once

#include "Texte.h"

#include <QString>
#include <QtGlobal>

#include <span>
#include <vector>

namespace plotctl {

// What a value axis shows.
struct Wertebereich {
    double min = 0, max = 1;
};

struct Serie {
    QString name;
    int art = 0, slot = 0, nr = 0; // the source: window kind, window slot, series in that window
    std::vector<double> t, y;
    bool sortiert = true;
    bool bereich = false;
    double bereichMin = 0, bereichMax = 0;
    int farbIndex = 0;

    double tErste = 0, tLetzte = -1; // span of the valid times; empty when tLetzte < tErste

    void setzeDaten(std::span<const double> zeiten, std::span<const double> werte);
    // Index (0-based) of the point nearest to `zeit` inside the series' time span, or -1.
    long naechsterPunkt(double zeit) const;
};

struct Gruppe {
    QString einheit, messart;
    std::vector<Serie> serien;
};

// One view of the chart: what the axes show and how many zoom steps led there.
struct Ansicht {
    double tmin = 0, tmax = 1;
    std::vector<Wertebereich> y; // one per group
    int stufeX = 0;
    std::vector<int> stufeY;
};

struct Beschriftung {
    int gruppe = 0, serie = 0;
    qint32 punkt = 0;
    QString text;
};

// The chart's state apart from any drawing: the series in their groups, the view and the zoom
// steps back from it, labels, cursor and settings. Numbers of groups, series and points count
// from 1, as the control's interface does.
class DiagrammModell {
public:
    DiagrammModell();

    // Settings that change nothing else by themselves.
    QString titel;
    bool legendeAn = false, symboleAn = false;
    bool gitter = true, messbereich = false;
    int linienbreite = 1;
    int sprache = SpracheEnglisch;

    QString text(int nr) const { return ladeText(sprache + nr); }

    // --- series ---
    const std::vector<Gruppe>& gruppen() const { return gruppen_; }
    bool gruppeGueltig(int g) const { return g >= 1 && g <= static_cast<int>(gruppen_.size()); }
    const Serie* serie(int g, int s) const;
    Serie* serie(int g, int s);
    // Joins the group of that unit and measuring kind or opens a new one; the series gets the
    // next colour.
    void serieHinzufuegen(Serie s, const QString& einheit, const QString& messart);
    // Gives every series of that source the new data; false when none has that source.
    bool serienAktualisieren(int art, int slot, int nr, std::span<const double> zeiten,
                             std::span<const double> werte);
    // Removes the series, its labels and, once empty, its group; false when there is no such series.
    bool serieEntfernen(int g, int s);

    // --- view and zoom ---
    const Ansicht& aktuell() const { return aktuell_; }
    int zoomTiefe() const { return static_cast<int>(verlauf_.size()); }
    bool irgendwoGezoomt() const;
    void zoomAlles();
    // Live data moved the end of the series: the view follows unless the user chose one.
    void datenNachfuehren();
    bool zoomZurueck();
    bool zoom(int g, double tmin, double tmax, double ymin, double ymax);
    bool zoomErweitert(int g, double tmin, double tmax, double ymin, double ymax);
    // The user dragged a rectangle: every axis shows its part of it. `y` has one range per group.
    void zoomAufRechteck(double tmin, double tmax, const std::vector<Wertebereich>& y);
    // Wheel turned by `schritte` notches around the time `mitte`; false when nothing changed.
    bool radZoom(double mitte, double schritte);
    // Anything but the wheel ends a turn of it.
    void radFolgeBeenden() { letzteAktionRad_ = false; }

    // --- cursor ---
    bool cursorAn() const { return cursorAn_; }
    double cursorZeit() const { return cursorZeit_; }
    void cursorUmschalten();
    // False for a time that is no number.
    bool setzeCursorZeit(double zeit);
    // The value of the series at the cursor, LueckenWert when there is none.
    double cursorWert(const Serie& s) const;
    QString cursorText() const;

    // --- labels ---
    const std::vector<Beschriftung>& labels() const { return labels_; }
    bool setzeLabel(int g, int s, qint32 punkt, const QString& text);
    // Removes the labels at these 0-based positions (ascending); false when none was removed.
    bool labelsEntfernen(const std::vector<int>& positionen);

private:
    bool datenZeitraum(double& von, double& bis) const;
    Wertebereich wertBereich(const Gruppe& g) const;
    Ansicht alles() const;
    void merke();

    std::vector<Gruppe> gruppen_;
    Ansicht aktuell_;
    std::vector<Ansicht> verlauf_;
    std::vector<Beschriftung> labels_;
    bool cursorAn_ = false;
    double cursorZeit_ = 0;
    bool letzteAktionRad_ = false;
    int farbZaehler_ = 0;
};

} // namespace plotctl
