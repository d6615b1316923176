#pragma once

// Every process-wide state the program keeps back to its start, layer by
// layer from automatic reading down to the base: what a test runs before it
// builds a main window.
void ProgrammZustandZuruecksetzen();
