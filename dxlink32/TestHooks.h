// Test-only entry points of dxlink32. Not part of the public interface: they let
// tests reach the library's "missing state" paths on purpose.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Releases the calling thread's record, so that the next call returns -63
// (UniversalOpenCom creates a new one).
__attribute__((visibility("default"))) void dxlink32_test_dropThreadState(void);

// Releases (released = 1) or restores (0) the process-wide slot, so calls return -62.
__attribute__((visibility("default"))) void dxlink32_test_setSlotReleased(int32_t released);

#ifdef __cplusplus
}
#endif
