// Low latency on a serial device: its driver passes received bytes on at once instead of
// collecting them (the latency timer of a USB converter drops to 1 ms).
#pragma once

namespace dx {

// Asks the driver of the open device `fd` for low latency. True when this call switched it on,
// so that dropLowLatency switches it off again; false where it was on already or where the
// device has no such setting (a pseudo-terminal, a driver without it), which changes nothing.
bool requestLowLatency(int fd);

// Switches low latency off again after requestLowLatency switched it on; the driver's other
// settings stay as they are now.
void dropLowLatency(int fd);

} // namespace dx
