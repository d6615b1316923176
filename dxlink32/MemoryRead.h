// Reading a time range of logger memory: read pointer, times, blocks of values.
#pragma once

#include "BusAccess.h"

#include <cstdint>

namespace dx {

constexpr int kValuesPerBlock = 100;
// Start positions of a block must stay inside a 16-bit window; the read pointer
// moves on by whole blocks once the window is used up.
constexpr int kPointerWindow = (65535 / kValuesPerBlock) * kValuesPerBlock;

// DXReadLogger: count in/out, start in/out (OLE date), values out.
int16_t readLogger(BusAccess& bus, int address, int32_t& count, double& start, double* values);

// KVT_ReadLogger for handheld instruments.
int16_t kvtReadLogger(BusAccess& bus, int address, int32_t record, int32_t& count, double& start,
                      double* values);

} // namespace dx
