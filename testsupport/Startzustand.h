#pragma once

// The process-wide state back to its start where a fixture is built. As the
// fixture's first member it runs before the members after it install a fake
// clock, scripted message boxes or a bus, which a reset in SetUp would take
// away again. `zuruecksetzen` is the reset of the layer the fixture drives
// (BasisZustandZuruecksetzen and those above it).
class Startzustand {
public:
    explicit Startzustand(void (*zuruecksetzen)()) { zuruecksetzen(); }
};
