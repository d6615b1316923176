/*
 * Holds the chart's data and view state: groups of series sharing unit and measurement kind,
 * labels on points, the current view with zoom levels, an undo history of views and the cursor.
 * Times are OLE day numbers throughout; groups, series and points are 1-based in the calls and
 * stored 0-based. The zoom calls store the current view with merke before changing it so
 * zoomZurueck can step back, the wheel only at the start of a wheel sequence; zoomAlles and
 * datenNachfuehren clear the history instead. The view's y list holds one range per group, kept in
 * step in the current and the stored views when a group is added to a non-empty chart or removed.
 */
#include "DiagrammModell.h"

#include "Darstellung.h"
#include "plotctl/Dezimierung.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <cmath>
#include <limits>

namespace plotctl {

// t and y may differ in length; the drawing code uses the shorter of the two.
void Serie::setzeDaten(std::span<const double> zeiten, std::span<const double> werte) {
    t.assign(zeiten.begin(), zeiten.end());
    y.assign(werte.begin(), werte.end());
    // Times that are no number cannot be searched; such a series is drawn without reduction.
    const bool alleGueltig = std::all_of(t.begin(), t.end(), [](double z) { return std::isfinite(z); });
    // sortiert needs every time finite and ascending; only then are binary search and reduction
    // used.
    sortiert = alleGueltig && std::is_sorted(t.begin(), t.end());
    // tErste and tLetzte span only the finite times; !(tErste <= tLetzte) also catches the
    // infinities left when there are none, and the span then becomes 0..-1, which later checks
    // read as empty.
    tErste = std::numeric_limits<double>::infinity();
    tLetzte = -tErste;
    for (double z : t) {
        if (std::isfinite(z)) {
            tErste = std::min(tErste, z);
            tLetzte = std::max(tLetzte, z);
        }
    }
    if (!(tErste <= tLetzte)) {
        tErste = 0;
        tLetzte = -1;
    }
}

long Serie::naechsterPunkt(double zeit) const {
    // Outside the time span, or with an empty span, there is no nearest point.
    if (tLetzte < tErste || zeit < tErste || zeit > tLetzte) {
        return -1;
    }
    // Unsorted series are scanned in full; on a tie the earlier index stays.
    if (!sortiert) {
        long best = -1;
        for (size_t i = 0; i < t.size(); ++i) {
            if (std::isfinite(t[i]) && (best < 0 || std::abs(t[i] - zeit) < std::abs(t[best] - zeit))) {
                best = static_cast<long>(i);
            }
        }
        return best;
    }
    // lower_bound gives the first time not before zeit, and the one before wins when at least as
    // close. Example: t = {1, 2, 4}, zeit 3: lower_bound gives index 2, t[1] = 2 is as close as 4,
    // so index 1 is returned.
    const auto it = std::lower_bound(t.begin(), t.end(), zeit);
    long i = static_cast<long>(it - t.begin());
    if (i >= static_cast<long>(t.size())) {
        i = static_cast<long>(t.size()) - 1;
    }
    if (i > 0 && std::abs(t[i - 1] - zeit) <= std::abs(t[i] - zeit)) {
        --i;
    }
    return i;
}

DiagrammModell::DiagrammModell() {
    // An empty chart shows today.
    const double heute = sekundenZuOle(QDateTime::currentSecsSinceEpoch());
    // The integer part of an OLE day number counts days, so floor gives the start of the day and
    // +1 the next one.
    aktuell_.tmin = std::floor(heute);
    aktuell_.tmax = aktuell_.tmin + 1;
}

// --- series ---

const Serie* DiagrammModell::serie(int g, int s) const {
    // g and s are 1-based; any other number gives nullptr.
    if (!gruppeGueltig(g)) {
        return nullptr;
    }
    const auto& liste = gruppen_[g - 1].serien;
    return s >= 1 && s <= static_cast<int>(liste.size()) ? &liste[s - 1] : nullptr;
}

Serie* DiagrammModell::serie(int g, int s) {
    // Shares the const lookup; the cast is sound because this overload runs on a non-const object.
    return const_cast<Serie*>(std::as_const(*this).serie(g, s));
}

void DiagrammModell::serieHinzufuegen(Serie s, const QString& einheit, const QString& messart) {
    const bool warLeer = gruppen_.empty();
    // A series joins the group with the same unit and measurement kind, or starts a new group at
    // the end.
    auto gruppe = std::find_if(gruppen_.begin(), gruppen_.end(),
                               [&](const Gruppe& g) { return g.einheit == einheit && g.messart == messart; });
    const bool neueGruppe = gruppe == gruppen_.end();
    if (neueGruppe) {
        gruppen_.push_back(Gruppe{einheit, messart, {}});
        gruppe = gruppen_.end() - 1;
    }
    // The counter keeps running across removals, so a new series takes the next colour in the
    // cycle, not a removed series' one.
    s.farbIndex = farbZaehler_++;
    gruppe->serien.push_back(std::move(s));

    // The first series shows everything and drops any history.
    if (warLeer) {
        aktuell_ = alles();
        verlauf_.clear();
    } else if (neueGruppe) {
        // A new axis starts showing all of its data, in every remembered view as well.
        const Wertebereich r = wertBereich(*gruppe);
        aktuell_.y.push_back(r);
        aktuell_.stufeY.push_back(0);
        for (auto& a : verlauf_) {
            a.y.push_back(r);
            a.stufeY.push_back(0);
        }
    }
}

bool DiagrammModell::serienAktualisieren(int art, int slot, int nr, std::span<const double> zeiten,
                                         std::span<const double> werte) {
    bool gefunden = false;
    for (auto& g : gruppen_) {
        for (auto& s : g.serien) {
            // Every series matching art, slot and nr gets the same data; views and zoom stay as
            // they are.
            if (s.art == art && s.slot == slot && s.nr == nr) {
                s.setzeDaten(zeiten, werte);
                gefunden = true;
            }
        }
    }
    return gefunden;
}

bool DiagrammModell::serieEntfernen(int gruppe, int serie) {
    if (!this->serie(gruppe, serie)) {
        return false;
    }
    auto& liste = gruppen_[gruppe - 1].serien;
    liste.erase(liste.begin() + (serie - 1));
    // Labels on the removed series go; labels on later series of the same group shift down by one,
    // so they still name the same series.
    std::erase_if(labels_, [&](const Beschriftung& l) { return l.gruppe == gruppe && l.serie == serie; });
    for (auto& l : labels_) {
        if (l.gruppe == gruppe && l.serie > serie) {
            --l.serie;
        }
    }
    // An emptied group goes with its y range and zoom level in every view, and label group numbers
    // above it shift down.
    if (liste.empty()) {
        gruppen_.erase(gruppen_.begin() + (gruppe - 1));
        for (auto& l : labels_) {
            if (l.gruppe > gruppe) {
                --l.gruppe;
            }
        }
        auto entferne = [gruppe](Ansicht& a) {
            // Views that hold no range for this group are left alone.
            if (gruppe <= static_cast<int>(a.y.size())) {
                a.y.erase(a.y.begin() + (gruppe - 1));
                a.stufeY.erase(a.stufeY.begin() + (gruppe - 1));
            }
        };
        entferne(aktuell_);
        std::for_each(verlauf_.begin(), verlauf_.end(), entferne);
    }
    if (gruppen_.empty()) {
        // With no groups left the history goes and the x zoom level returns to zero.
        verlauf_.clear();
        aktuell_.stufeX = 0;
    }
    return true;
}

// --- ranges ---

bool DiagrammModell::datenZeitraum(double& von, double& bis) const {
    // Only series with a non-empty time span count; with none, von stays +inf and bis -inf and the
    // result is false.
    von = std::numeric_limits<double>::infinity();
    bis = -von;
    for (const auto& g : gruppen_) {
        for (const auto& s : g.serien) {
            if (s.tErste <= s.tLetzte) {
                von = std::min(von, s.tErste);
                bis = std::max(bis, s.tLetzte);
            }
        }
    }
    return von <= bis;
}

Wertebereich DiagrammModell::wertBereich(const Gruppe& g) const {
    // With measuring-range scaling on, the union of the series' declared ranges wins; ranges with
    // min not below max are ignored, and with none left the data decide.
    if (messbereich) {
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        for (const auto& s : g.serien) {
            if (s.bereich && s.bereichMin < s.bereichMax) {
                lo = std::min(lo, s.bereichMin);
                hi = std::max(hi, s.bereichMax);
            }
        }
        if (lo < hi) {
            return {lo, hi};
        }
    }
    // The data range is padded by 5% on each side: 10..20 gives 9.5..20.5. A single value v gets
    // 5% of |v| each way, or 1 around zero; no values give 0..1.
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (const auto& s : g.serien) {
        for (double v : s.y) {
            if (!istLuecke(v) && std::isfinite(v)) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
    }
    if (!(lo <= hi)) {
        return {0, 1};
    }
    if (lo == hi) {
        const double rand = lo == 0 ? 1.0 : std::abs(lo) * 0.05;
        return {lo - rand, hi + rand};
    }
    const double rand = (hi - lo) * 0.05;
    return {lo - rand, hi + rand};
}

Ansicht DiagrammModell::alles() const {
    Ansicht a;
    double von, bis;
    if (datenZeitraum(von, bis)) {
        // A single instant is widened by 1/48 day, half an hour, each way; without data the
        // current time range stays.
        if (von == bis) {
            von -= 1.0 / 48;
            bis += 1.0 / 48;
        }
        a.tmin = von;
        a.tmax = bis;
    } else {
        a.tmin = aktuell_.tmin;
        a.tmax = aktuell_.tmax;
    }
    for (const auto& g : gruppen_) {
        a.y.push_back(wertBereich(g));
        a.stufeY.push_back(0);
    }
    return a;
}

// --- zoom ---

bool DiagrammModell::irgendwoGezoomt() const {
    // The view counts as zoomed when the x level or any group's y level is above zero.
    return aktuell_.stufeX > 0 ||
           std::any_of(aktuell_.stufeY.begin(), aktuell_.stufeY.end(), [](int s) { return s > 0; });
}

// Storing a view ends any wheel sequence, so a following wheel turn records its own step.
void DiagrammModell::merke() {
    // A long session of zooming keeps the last hundred views, not every one.
    if (verlauf_.size() >= 100) {
        verlauf_.erase(verlauf_.begin());
    }
    verlauf_.push_back(aktuell_);
    letzteAktionRad_ = false;
}

void DiagrammModell::zoomAlles() {
    aktuell_ = alles();
    verlauf_.clear();
    letzteAktionRad_ = false;
}

void DiagrammModell::datenNachfuehren() {
    // Only an unzoomed view follows new data; a zoomed view stays where it was set.
    if (!irgendwoGezoomt()) {
        aktuell_ = alles();
        verlauf_.clear();
    }
}

bool DiagrammModell::zoomZurueck() {
    if (verlauf_.empty()) {
        return false;
    }
    aktuell_ = verlauf_.back();
    verlauf_.pop_back();
    letzteAktionRad_ = false;
    return true;
}

bool DiagrammModell::zoom(int g, double tmin, double tmax, double ymin, double ymax) {
    // Needs a valid 1-based group and finite, strictly increasing ranges; x and that group's y are
    // zoomed, other groups keep theirs.
    if (!gruppeGueltig(g) || !std::isfinite(tmin) || !std::isfinite(tmax) || !std::isfinite(ymin) ||
        !std::isfinite(ymax) || !(tmin < tmax) || !(ymin < ymax)) {
        return false;
    }
    merke();
    aktuell_.tmin = tmin;
    aktuell_.tmax = tmax;
    aktuell_.y[g - 1] = {ymin, ymax};
    ++aktuell_.stufeX;
    ++aktuell_.stufeY[g - 1];
    return true;
}

bool DiagrammModell::zoomErweitert(int g, double tmin, double tmax, double ymin, double ymax) {
    // Unlike zoom, tmin == tmax passes and the time range is clipped to the data span.
    if (!gruppeGueltig(g) || !std::isfinite(tmin) || !std::isfinite(tmax) || !std::isfinite(ymin) ||
        !std::isfinite(ymax) || tmin > tmax) {
        return false;
    }
    const Ansicht gesamt = alles();
    double von, bis;
    const bool daten = datenZeitraum(von, bis);
    bool xGezoomt = true;
    if (daten) {
        tmin = std::max(tmin, von);
        tmax = std::min(tmax, bis);
        if (!(tmin < tmax)) {
            // Nothing of the data lies inside: show it all rather than an empty plot.
            tmin = gesamt.tmin;
            tmax = gesamt.tmax;
        }
        // x counts as zoomed only when the clipped range is narrower than the data. With data
        // 10..20, a request of 5..15 gives 10..15 and raises stufeX; 5..25 gives 10..20 and does
        // not.
        xGezoomt = tmin > von || tmax < bis;
    } else if (!(tmin < tmax)) {
        return false;
    }
    // Reversed y bounds are swapped, and a zero-height range gets the same padding as wertBereich.
    if (ymin > ymax) {
        std::swap(ymin, ymax);
    }
    if (ymin == ymax) {
        const double rand = ymin == 0 ? 1.0 : std::abs(ymin) * 0.05;
        ymin -= rand;
        ymax += rand;
    }
    merke();
    aktuell_.tmin = tmin;
    aktuell_.tmax = tmax;
    aktuell_.y[g - 1] = {ymin, ymax};
    if (xGezoomt) {
        ++aktuell_.stufeX;
    }
    ++aktuell_.stufeY[g - 1];
    return true;
}

// rechteckZoom passes ordered bounds and one range per axis; ranges beyond the group count are
// ignored.
void DiagrammModell::zoomAufRechteck(double tmin, double tmax, const std::vector<Wertebereich>& y) {
    merke();
    aktuell_.tmin = tmin;
    aktuell_.tmax = tmax;
    ++aktuell_.stufeX;
    for (size_t i = 0; i < gruppen_.size() && i < y.size(); ++i) {
        aktuell_.y[i] = y[i];
        ++aktuell_.stufeY[i];
    }
}

bool DiagrammModell::radZoom(double mitte, double schritte) {
    if (schritte == 0 || gruppen_.empty()) {
        return false;
    }
    // One turn of the wheel is one step back for ZoomBack, not one per notch.
    if (!letzteAktionRad_) {
        merke();
        ++aktuell_.stufeX;
    }
    letzteAktionRad_ = true;
    // Each step forward shrinks the range around mitte by 0.85, negative steps widen it. With
    // 0..1, mitte 0.5 and one step: 0.5 ± 0.425 gives 0.075..0.925.
    const double faktor = std::pow(0.85, schritte);
    const double tmin = mitte + (aktuell_.tmin - mitte) * faktor;
    const double tmax = mitte + (aktuell_.tmax - mitte) * faktor;
    // Zooming in stops once the width would reach 1e-7 day or less; the call still reports a
    // change.
    if (tmax - tmin > 1e-7) {
        aktuell_.tmin = tmin;
        aktuell_.tmax = tmax;
    }
    return true;
}

// --- cursor ---

void DiagrammModell::cursorUmschalten() {
    cursorAn_ = !cursorAn_;
    // Turning on places the cursor mid-view when its old time is outside the view or not a number.
    if (cursorAn_ && !(cursorZeit_ >= aktuell_.tmin && cursorZeit_ <= aktuell_.tmax)) {
        cursorZeit_ = (aktuell_.tmin + aktuell_.tmax) / 2;
    }
}

bool DiagrammModell::setzeCursorZeit(double zeit) {
    if (!std::isfinite(zeit)) {
        return false;
    }
    cursorZeit_ = zeit;
    return true;
}

double DiagrammModell::cursorWert(const Serie& s) const {
    // Without a nearest point the result is the gap value, shown as no value.
    const long i = s.naechsterPunkt(cursorZeit_);
    return i < 0 || i >= static_cast<long>(s.y.size()) ? LueckenWert : s.y[i];
}

QString DiagrammModell::cursorText() const {
    // The first line is the cursor time, then one line per series with its value and the group's
    // unit.
    QStringList zeilen{oleText(cursorZeit_)};
    for (const auto& g : gruppen_) {
        for (const auto& s : g.serien) {
            const double v = cursorWert(s);
            zeilen << (istLuecke(v) ? QStringLiteral("%1: %2").arg(s.name, text(T_KeinWert))
                                    : QStringLiteral("%1: %2 %3").arg(s.name, zahlText(v), g.einheit));
        }
    }
    return zeilen.join(u'\n');
}

// --- labels ---

bool DiagrammModell::setzeLabel(int g, int s, qint32 punkt, const QString& text) {
    const Serie* kurve = serie(g, s);
    // punkt is 1-based and checked against the count of times.
    if (!kurve || punkt < 1 || punkt > static_cast<qint64>(kurve->t.size())) {
        return false;
    }
    // One label per point: placing another one there replaces its text.
    auto vorhanden = std::find_if(labels_.begin(), labels_.end(), [&](const Beschriftung& l) {
        return l.gruppe == g && l.serie == s && l.punkt == punkt;
    });
    if (vorhanden != labels_.end()) {
        vorhanden->text = text;
    } else {
        labels_.push_back(Beschriftung{g, s, punkt, text});
    }
    return true;
}

// Walking backwards needs the positions ascending, as AuswahlDialog::angehakt gives them;
// positions outside the list are skipped.
bool DiagrammModell::labelsEntfernen(const std::vector<int>& positionen) {
    bool geloescht = false;
    // From the last one backwards, so the positions still to remove stay valid.
    for (auto i = positionen.rbegin(); i != positionen.rend(); ++i) {
        if (*i >= 0 && *i < static_cast<int>(labels_.size())) {
            labels_.erase(labels_.begin() + *i);
            geloescht = true;
        }
    }
    return geloescht;
}

} // namespace plotctl
