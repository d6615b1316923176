#include "documents/DokumentTexte.h"

namespace {

DokumentTexte leer() {
    DokumentTexte t;
    t.einheit = [](int) { return QString(); };
    t.messart = [](int) { return QString(); };
    t.loggerTyp = [](std::uint32_t) { return QString(); };
    t.fehler = [](double) { return QString(); };
    return t;
}

DokumentTexte& texte() {
    static DokumentTexte t = leer();
    return t;
}

} // namespace

const DokumentTexte& dokumentTexte() {
    return texte();
}

void setzeDokumentTexte(DokumentTexte neu) {
    DokumentTexte& t = texte();
    t.einheit = neu.einheit ? std::move(neu.einheit) : [](int) { return QString(); };
    t.messart = neu.messart ? std::move(neu.messart) : [](int) { return QString(); };
    t.loggerTyp = neu.loggerTyp ? std::move(neu.loggerTyp) : [](std::uint32_t) { return QString(); };
    t.fehler = neu.fehler ? std::move(neu.fehler) : [](double) { return QString(); };
}
