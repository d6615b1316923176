#pragma once

// Why this user may not open a port's device, in words that name the remedy:
// a serial device belongs to a group (usually "dialout") whose members may use
// it, and a new membership counts only from the next login.

#include <QString>
#include <cstdint>

// The explanation for port number `port`, or an empty text when nothing
// stands in the way of this user (or the port has no device at all).
QString PortZugriffText(std::int16_t port);
