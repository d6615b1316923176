#include "shell/Programmzustand.h"

#include "autoread/Autoread.h"

void ProgrammZustandZuruecksetzen() {
    // The shell keeps no state of its own beyond its windows; the layers
    // below each reset theirs and everything under them.
    AutoreadZustandZuruecksetzen();
}
