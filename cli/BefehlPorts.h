#pragma once

// The lines of `ports`, apart from the port search so that a test can hand in
// the ports and a folder laid out like the kernel's USB serial devices.

#include "Befehle.h"

#include <map>
#include <string>

// One line per port (number -> device path): number and path, and for a USB
// serial device (a folder of `usbGeraete`) its driver and, where the kernel
// shows it, the latency timer while the port is open as the library opens it.
// A timer above 1 ms is marked, and after the list the error stream says what
// it costs and gives the udev rule that sets it to 1 ms.
void ListePorts(const std::map<int, std::string>& ports, const std::string& usbGeraete, Ausgaben& a);
