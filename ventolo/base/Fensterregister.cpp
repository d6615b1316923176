#include "base/Fensterregister.h"

Fensterregistrierung& fensterregister() {
    static Fensterregistrierung r;
    return r;
}

int FreierLoggerPlatz() {
    return fensterregister().logger.freierPlatz();
}
int FreierFunktionsPlatz() {
    return fensterregister().funktionen.freierPlatz();
}
int FreierDiagrammPlatz() {
    return fensterregister().diagramme.freierPlatz();
}

bool DokumentFensterOffen() {
    return fensterregister().logger.irgendeinBelegt() || fensterregister().diagramme.irgendeinBelegt();
}

bool LiveLoggerFensterOffen() {
    const auto& reg = fensterregister().logger;
    for (int i = 1; i <= reg.obereGrenze(); ++i) {
        if (reg.fenster(i) != nullptr && reg.satz(i).Quelladresse != DateiAdresse) {
            return true;
        }
    }
    return false;
}

void EchtzeitRundeAusfuehren(EchtzeitRunde& runde, const std::function<std::int64_t()>& millisekunden,
                             const std::function<bool(int)>& lese, const std::function<void(int)>& anzeigen,
                             const std::function<void(int)>& fehler) {
    auto& reg = fensterregister().logger;
    const std::int64_t start = millisekunden();
    int i = runde.position + 1;
    for (; i <= reg.obereGrenze(); ++i) {
        if (millisekunden() - start >= runde.budgetMs) {
            // The slot that did not get its turn is polled first next time.
            runde.position = i - 1;
            return;
        }
        if (!reg.belegt(i) || reg.satz(i).Quelladresse == 256) {
            continue;
        }
        if (lese(i)) {
            // The record may be gone if the poll closed windows.
            if (!reg.belegt(i)) {
                continue;
            }
            auto& satz = reg.satz(i);
            ++satz.MesswertZaehler;
            if (satz.MesswertZaehler > 6) {
                anzeigen(i);
                satz.MesswertZaehler = 0;
            }
        } else {
            fehler(i);
        }
    }
    runde.position = 0;
}
