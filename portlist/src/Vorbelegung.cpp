/*
 * Offers two calls on the saved connections without any dialog: TrageVerbindungEin appends a new
 * connection by name, and LeseVerbindung returns the saved one of a name. Both use the default
 * settings path for an empty path. Given no store, both use a keyring store with the default
 * password file as its fallback.
 */
#include "portlist/Vorbelegung.h"

#include "portlist/PasswortSpeicher.h"
#include "portlist/Speicher.h"

namespace portlist {

bool TrageVerbindungEin(const QString& name, int port, int converter, const QString& speicherPfad,
                        std::shared_ptr<PasswortSpeicher> passwoerter) {
    const QString pfad = speicherPfad.isEmpty() ? VerbindungsSpeicher::standardPfad() : speicherPfad;
    const QString name_ = name.trimmed();
    // Refuses a name that is empty after trimming, a port below 1 or a converter outside 0..10;
    // nothing is opened then.
    if (name_.isEmpty() || port < 1 || converter < 0 || converter > 10) {
        return false;
    }
    // The password store is only touched to carry the existing passwords over unchanged.
    if (!passwoerter) {
        passwoerter = keyringPasswortSpeicher(VerbindungsSpeicher::standardPasswortPfad());
    }
    VerbindungsSpeicher speicher(pfad, std::move(passwoerter));
    QList<Verbindung> liste = speicher.leseListe();
    for (const Verbindung& v : liste) {
        // A name that is already saved is refused rather than added twice.
        if (v.name == name_) {
            return false;
        }
    }
    Verbindung neu;
    neu.name = name_;
    neu.port = port;
    neu.converter = converter;
    liste.append(neu);
    Verbindung aktuelle = speicher.leseAktuelle();
    // With no selected connection yet, the new one becomes the selected one as well.
    if (aktuelle.name.isEmpty()) {
        aktuelle = neu;
    }
    return speicher.schreibe(&aktuelle, liste);
}

std::optional<GespeicherteVerbindung> LeseVerbindung(const QString& name, const QString& speicherPfad,
                                                     std::shared_ptr<PasswortSpeicher> passwoerter) {
    const QString pfad = speicherPfad.isEmpty() ? VerbindungsSpeicher::standardPfad() : speicherPfad;
    if (!passwoerter) {
        passwoerter = keyringPasswortSpeicher(VerbindungsSpeicher::standardPasswortPfad());
    }
    VerbindungsSpeicher speicher(pfad, std::move(passwoerter));
    const QList<Verbindung> liste = speicher.leseListe();
    // Searched from the end, so among entries of the same name the last one wins.
    for (auto it = liste.crbegin(); it != liste.crend(); ++it) {
        if (it->name != name) {
            continue;
        }
        GespeicherteVerbindung g;
        g.name = it->name;
        g.number = it->number;
        g.remote = it->remote;
        g.port = it->port;
        g.converter = it->converter;
        g.additionalDelay = it->additionalDelay;
        g.remoteInitString = it->remoteInitString;
        g.offHookEnabled = it->offHookEnabled;
        g.offHookTime = it->offHookTime;
        // "0" is how an entry without a saved password is kept.
        if (it->pwc != QByteArrayView("0")) {
            g.password = it->pwc;
        }
        return g;
    }
    return std::nullopt;
}

} // namespace portlist
