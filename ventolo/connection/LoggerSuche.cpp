#include "connection/LoggerSuche.h"

#include "base/Globales.h"
#include "base/Meldungen.h"
#include "base/Texte.h"
#include "base/Uhr.h"
#include "connection/BusSuche.h"
#include "connection/BusZugang.h"
#include "connection/DravixTexte.h"
#include "connection/LoggerBefehle.h"
#include "connection/Verbindung.h"

#include <QElapsedTimer>
#include <dxlink32.h>

#include <algorithm>
#include <map>
#include <optional>

namespace {

// The product name: the title of the collision questions.
const QString Produkt = QStringLiteral("Ventolo");
// The modules need this long after a bus reset before they answer again.
constexpr float RuecksetzPause = 0.5f;
// The Varnok master's system initialisation is polled this often and given this long.
constexpr float MasterAbfragePause = 0.5f;
constexpr qint64 MasterHoechstdauerMs = 300000;
// A remote search asks address by address; no bus has more.
constexpr std::int16_t HoechsteAdresse = 254;

// Why a search ended early.
enum class Ende { Weiter, Abbruch, Neustart };

class Suche {
public:
    Suche(const LoggerSuchAuftrag& auftrag, const LoggerSuchAnzeige& anzeige) : a_(auftrag), z_(anzeige) {}

    LoggerSuchErgebnis lauf() {
        for (;;) {
            funde_.clear();
            const Ende ende = a_.remote ? sucheRemote() : sucheLokal();
            if (ende == Ende::Neustart) {
                continue;
            }
            LoggerSuchErgebnis e;
            if (ende == Ende::Weiter) {
                e.vollstaendig = true;
                e.logger = std::move(logger_);
            }
            return e;
        }
    }

private:
    void zeige(const QString& text) const {
        if (z_.fortschritt) {
            z_.fortschritt(text);
        }
    }
    bool abgebrochen() const { return z_.abgebrochen && z_.abgebrochen(); }
    void hinweis(const QString& text, const QString& titel = QString()) const {
        ZeigeMeldung(text, Meldungen::Ok, Meldungen::Information, titel.isEmpty() ? a_.titel : titel);
    }

    // Steps 1 to 9 of a search over a local converter.
    Ende sucheLokal() {
        zeige(LadeText(251) + a_.anschluss + QStringLiteral("..."));
        BusSuchAuftrag b;
        b.wandler = a_.wandler;
        b.voll = !a_.schnell;
        const BusSuchErgebnis r = SucheModule(b);
        if (r.tessik) {
            hinweis(LadeText(747));
            return Ende::Abbruch;
        }
        if (r.tessikFehlt) {
            hinweis(MitPruefliste(LadeText(748), {753}));
            return Ende::Abbruch;
        }
        if (!r.ok()) {
            if (a_.wandler == 0) {
                hinweis(MitPruefliste(FehlerText(r.status), {751, 752, 753, 754, 755}));
            } else if (a_.wandler == 6 && r.ruecksetzStatus == -24) {
                hinweis(MitPruefliste(FehlerText(r.status), {751, 752, 763}));
            } else {
                hinweis(MitPruefliste(FehlerText(r.status), {751, 752}));
            }
            return Ende::Abbruch;
        }
        funde_ = r.funde;
        if (const Ende e = kollisionen(); e != Ende::Weiter) {
            return e;
        }
        if (funde_.empty()) {
            if (a_.wandler == 0) {
                hinweis(MitPruefliste(LadeText(750), {751, 752, 753, 754, 755}));
            } else {
                hinweis(MitPruefliste(LadeText(750), {751, 752, 753, 754}));
            }
            return Ende::Abbruch;
        }
        zeige(LadeText(263));
        const Ende e = leseListe({});
        if (e == Ende::Weiter && logger_.isEmpty()) {
            hinweis(LadeText(750));
        }
        return e;
    }

    // Address by address over a modem, up to the first address nobody
    // answers; before that the factory address, where new modules wait.
    Ende sucheRemote() {
        MerkeAktivitaet();
        if (const Ende e = fabrikadresseRemote(); e != Ende::Weiter) {
            return e;
        }
        std::int16_t vorige = 0;
        for (std::int16_t adresse = 1; adresse <= HoechsteAdresse; ++adresse) {
            if (abgebrochen()) {
                return Ende::Abbruch;
            }
            zeige(LadeText(265) + a_.anschluss + LadeText(266) +
                  (adresse == 1 ? QStringLiteral("1") : QString::number(vorige) + QStringLiteral("...")));
            vorige = adresse;
            std::int32_t id = 0;
            const std::int16_t st = LeseID(adresse, id);
            if (st == -23) {
                break;
            }
            if (IstKollision(st)) {
                funde_.push_back({-1, adresse});
                funde_.push_back({-1, adresse});
            } else if (st < 0) {
                hinweis(MitPruefliste(FehlerText(st), {751, 752, 753, 754}));
                return Ende::Abbruch;
            } else {
                funde_.push_back({id, adresse});
                MerkeAktivitaet();
            }
        }
        if (const Ende e = kollisionen(); e != Ende::Weiter) {
            return e;
        }
        const Ende e = leseListe(LadeText(266));
        if (e != Ende::Weiter) {
            return e;
        }
        if (logger_.isEmpty()) {
            if (a_.wandler == 0) {
                hinweis(MitPruefliste(QStringLiteral("\n") + LadeText(750), {751, 752, 753, 754, 755}));
            } else {
                hinweis(MitPruefliste(QStringLiteral("\n") + LadeText(750), {751, 752, 753, 754, 758, 759}));
            }
            zeige(LadeText(271));
            VerbindungBeenden();
        }
        return Ende::Weiter;
    }

    // Modules still at address 0 are found only by asking there: one is
    // recorded like any other, several collide.
    Ende fabrikadresseRemote() {
        std::int32_t id = 0;
        const std::int16_t st = LeseID(0, id);
        if (IstKollision(st)) {
            funde_.push_back({-1, 0});
            funde_.push_back({-1, 0});
        } else if (st >= 0) {
            funde_.push_back({id, 0});
        } else if (st != -23) {
            hinweis(MitPruefliste(FehlerText(st), {751, 752, 753, 754}));
            return Ende::Abbruch;
        }
        return Ende::Weiter;
    }

    // The first address at which two modules answer, if any.
    std::optional<std::int16_t> kollisionsAdresse() const {
        std::map<std::int16_t, int> anzahl;
        for (const BusFund& f : funde_) {
            if (++anzahl[f.adresse] > 1) {
                return f.adresse;
            }
        }
        return std::nullopt;
    }

    Ende kollisionen() {
        const auto adresse = kollisionsAdresse();
        if (!adresse) {
            return Ende::Weiter;
        }
        if (a_.wandler == 0) {
            return varnokInitialisierung();
        }
        QString frage;
        if (*adresse != 0) {
            frage = LadeText(787) + QString::number(*adresse) + LadeText(788);
        } else if (a_.remote) {
            // Telling a multi-channel logger from single modules needs an ID
            // the remote search does not have.
            frage = LadeText(785);
        } else {
            frage = unzugeordneteModule();
        }
        frage += QStringLiteral("\n") + LadeText(789) + QStringLiteral("\n") + LadeText(790);
        if (ZeigeMeldung(frage, Meldungen::JaNein, Meldungen::Frage, Produkt) != Meldungen::AntwortJa) {
            funde_.clear();
            SendeBusRuecksetzen();
            Warte(RuecksetzPause);
            return Ende::Abbruch;
        }
        return a_.remote ? neueAdressenRemote(*adresse) : neueAdressen();
    }

    // Unassigned modules answer at address 0: one of them is moved aside to
    // tell single modules from a multi-channel logger.
    QString unzugeordneteModule() {
        std::int32_t id = 0;
        for (const BusFund& f : funde_) {
            if (f.adresse == 0 && f.id != -1) {
                id = f.id;
                break;
            }
        }
        SetzeAdresse(251, id);
        std::int32_t zweite = 0;
        if (LeseID(0, zweite) < 0) {
            VerwerfeAdresszuordnung();
            return LadeText(785);
        }
        std::int32_t kanaele = 0;
        const std::int16_t st = LeseKanalzahl(0, kanaele);
        return st < 0 || kanaele <= 1 ? LadeText(785) : LadeText(786);
    }

    // Module i (from 1) of the library's list takes address i.
    Ende neueAdressen() {
        if (z_.liveFensterSchliessen) {
            z_.liveFensterSchliessen();
        }
        for (std::size_t i = 0; i < funde_.size(); ++i) {
            const auto adresse = static_cast<std::int16_t>(i + 1);
            const std::int32_t id = a_.remote ? funde_[i].id : DXReadID(static_cast<std::int16_t>(i));
            const std::int16_t st = SetzeAdresse(adresse, id);
            if (st < 0) {
                hinweis(FehlerText(st));
                return Ende::Abbruch;
            }
            funde_[i] = {id, adresse};
        }
        return Ende::Weiter;
    }

    // Over a modem the colliding modules' IDs are unknown: they answer only
    // together. Setting addresses by position would send an ID nobody has
    // and move every logger after them, so nothing is moved; the user is told.
    Ende neueAdressenRemote(std::int16_t adresse) {
        funde_.clear();
        SendeBusRuecksetzen();
        Warte(RuecksetzPause);
        hinweis(LadeText(587).arg(adresse));
        return Ende::Abbruch;
    }

    // A collision behind a Varnok master is cured by the master's own system
    // initialisation, after which the search starts again.
    Ende varnokInitialisierung() {
        double zustand = 0;
        // Read first: the state must not be taken before the read fills it.
        const std::int16_t status = LeseMasterZustand(zustand);
        if (!MasterInitialisierbar(status, zustand)) {
            hinweis(LadeText(745));
            return Ende::Abbruch;
        }
        if (ZeigeMeldung(LadeText(746), Meldungen::OkAbbrechen, Meldungen::Frage, Produkt) !=
            Meldungen::AntwortOk) {
            return Ende::Abbruch;
        }
        if (z_.liveFensterSchliessen) {
            z_.liveFensterSchliessen();
        }
        StarteSysteminitialisierung();
        zeige(LadeText(262));
        QElapsedTimer dauer;
        dauer.start();
        for (;;) {
            Warte(MasterAbfragePause);
            if (LeseMasterZustand(zustand) >= 0) {
                break;
            }
            if (abgebrochen()) {
                return Ende::Abbruch;
            }
            if (dauer.elapsed() > MasterHoechstdauerMs) {
                hinweis(LadeText(749));
                return Ende::Abbruch;
            }
        }
        Warte(1.0f);
        return Ende::Neustart;
    }

    // Step 8: name and channel count of every accepted module, and the names
    // of the further channels of a multi-channel logger.
    Ende leseListe(const QString& adressText) {
        for (const BusFund& f : funde_) {
            if (f.id == -1 || !IstLogger(f.id)) {
                continue;
            }
            if (abgebrochen()) {
                return Ende::Abbruch;
            }
            zeige(adressText.isEmpty() ? LadeText(263)
                                       : LadeText(263) + adressText + QString::number(f.adresse));
            QString name;
            if (!leseName(f.adresse, name, QStringLiteral("(xString 1)"))) {
                return Ende::Abbruch;
            }
            std::int32_t kanaele = 0;
            const std::int16_t stKanaele = LeseKanalzahl(f.adresse, kanaele);
            if (stKanaele < 0 && stKanaele != -38) {
                fehler(stKanaele, QStringLiteral("(Get#Channels)"));
                return Ende::Abbruch;
            }
            if (stKanaele != -38 && kanaele <= 0) {
                continue; // a further channel of a logger listed with its first
            }
            LetzterLogger l;
            l.adresse = f.adresse;
            l.typ = TypText(f.id);
            l.id = f.id;
            l.markiert = true;
            l.namen << name;
            for (int k = 2; stKanaele >= 0 && k <= kanaele; ++k) {
                std::int16_t adresse = 0;
                const std::int16_t st = LeseAdresseZuID(KanalID(f.id, k), adresse);
                if (st < 0) {
                    fehler(st, QStringLiteral("(GetAddress 2)"));
                    return Ende::Abbruch;
                }
                QString kanalName;
                if (!leseName(adresse, kanalName, QStringLiteral("(xString 2)"))) {
                    return Ende::Abbruch;
                }
                l.namen << kanalName;
            }
            logger_.push_back(l);
        }
        return Ende::Weiter;
    }

    bool leseName(std::int16_t adresse, QString& name, const QString& schritt) const {
        const std::int16_t st = LeseName(adresse, name);
        if (st == -38) {
            name = QStringLiteral("---");
            return true;
        }
        if (st < 0) {
            fehler(st, schritt);
            return false;
        }
        name = name.trimmed();
        return true;
    }

    void fehler(std::int16_t status, const QString& schritt) const {
        hinweis(FehlerText(status), a_.titel + QLatin1Char(' ') + schritt);
    }

    const LoggerSuchAuftrag& a_;
    const LoggerSuchAnzeige& z_;
    std::vector<BusFund> funde_;
    QVector<LetzterLogger> logger_;
};

} // namespace

LoggerSuchErgebnis SucheLogger(const LoggerSuchAuftrag& auftrag, const LoggerSuchAnzeige& anzeige) {
    return Suche(auftrag, anzeige).lauf();
}

QString MitPruefliste(const QString& ersteZeile, std::initializer_list<int> texte) {
    QString text = ersteZeile + QLatin1Char('\n');
    for (const int nummer : texte) {
        text += LadeText(nummer) + QLatin1Char('\n');
    }
    return text;
}

QString LoggerFensterTitel(std::int32_t id) {
    return TypText(id).trimmed() + QLatin1Char(' ') + IDText(id);
}
