// Frame exports: version, slot, logging switches, callbacks and the value conversions.
#include "Encoding.h"
#include "State.h"

#include <cstring>

using namespace dx;

namespace {

// Callbacks belong to the calling thread; a thread without a record keeps none.
template <typename Callback> void setCallback(Callback ConnectionState::*slot, Callback callback) {
    // Uses a pointer to a member, so one helper serves every callback slot.
    int16_t status = 0;
    if (ConnectionState* s = currentState(status))
        s->*slot = callback;
}

} // namespace

extern "C" {

int16_t GetVersionNumber(void) {
    // The number is a fixed constant, needing no thread state.
    return 0x220;
}

int32_t ReportTLSPosition(void) {
    return tlsSlot();
}

uint8_t ActivateSysInitProtocolLogging(uint8_t mode, uint8_t telegramFlag, int32_t enableCode,
                                       const char* fileName, int32_t nameLength) {
    int16_t status = 0;
    ConnectionState* s = currentState(status);
    if (!s)
        return 0;
    // The previous mode comes back whether or not the call changes anything.
    const uint8_t previous = s->sysinitProtocolMode;
    // A wrong enable code, a name length outside 0..254, or a missing name with a nonzero length
    // changes nothing.
    if (enableCode != DXLINK32_LOGGING_ENABLE_CODE || nameLength < 0 || nameLength >= 255 ||
        (nameLength > 0 && !fileName))
        return previous;
    s->diagnosticFlag = telegramFlag;
    s->sysinitProtocolMode = mode;
    // Telegram logging takes the mode only when telegramFlag is 1, and is switched off otherwise.
    s->telegramLogging = telegramFlag == 1 ? mode : 0;
    // Zeroed first, so no part of an earlier, longer name remains.
    s->logFileName.fill(0);
    if (nameLength > 0)
        std::memcpy(s->logFileName.data(), fileName, static_cast<size_t>(nameLength));
    return previous;
}

uint8_t GetProtocollLoggingMode(uint8_t* mode, uint8_t* telegramFlag) {
    int16_t status = 0;
    ConnectionState* s = currentState(status);
    if (!s)
        return 0;
    // Either pointer may be null; the mode is also the return value.
    if (mode)
        *mode = s->sysinitProtocolMode;
    if (telegramFlag)
        *telegramFlag = s->diagnosticFlag;
    return s->sysinitProtocolMode;
}

void SetModuleFoundEventCallback(DxModuleFoundCallback callback) {
    setCallback(&ConnectionState::moduleFound, callback);
}

void SetModuleFoundOnNodeEventCallback(DxModuleFoundOnNodeCallback callback) {
    setCallback(&ConnectionState::moduleFoundOnNode, callback);
}

void SetNodeFoundEventCallback(DxNodeFoundCallback callback) {
    setCallback(&ConnectionState::nodeFound, callback);
}

void SetKnotenZuordnungEventCallback(DxKnotenZuordnungCallback callback) {
    setCallback(&ConnectionState::knotenZuordnung, callback);
}

void SetAdresseGeaendertEventCallback(DxAdresseGeaendertCallback callback) {
    setCallback(&ConnectionState::adresseGeaendert, callback);
}

void SetDLLProgressEventCallback(DxDLLProgressCallback callback) {
    setCallback(&ConnectionState::dllProgress, callback);
}

int16_t ConvertFloatToInts(float value, int32_t* low, int32_t* high) {
    int16_t status = 0;
    if (!currentState(status))
        return status;
    if (!low || !high)
        return -33;
    // Splits the float's bit pattern: 1.0f is 0x3F800000, giving low 0 and high 0x3F80 = 16256.
    // Each half is sign-extended through int16_t, so 0xFFFF comes out as -1.
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    *low = static_cast<int16_t>(bits & 0xFFFF);
    *high = static_cast<int16_t>(bits >> 16);
    return 0;
}

int16_t ConvertIntsToFloat(int32_t low, int32_t high, float* value) {
    int16_t status = 0;
    if (!currentState(status))
        return status;
    if (!value)
        return -33;
    // The halves accept sign-extended values as well, since only their low 16 bits count. The
    // patterns 0xFFFF0000 and 0xFFFFFFFF, both NaN, are refused with -33.
    const uint32_t bits = joinHalves(high, low);
    if ((bits >> 16) == 0xFFFF && ((bits & 0xFFFF) == 0 || (bits & 0xFFFF) == 0xFFFF))
        return -33;
    std::memcpy(value, &bits, sizeof bits);
    return 0;
}

int16_t ConvertIntsToDate(int32_t high, int32_t low, double* date) {
    int16_t status = 0;
    if (!currentState(status))
        return status;
    // The order here is high, then low, the reverse of ConvertIntsToFloat. The joined 32-bit count
    // is read as device seconds.
    if (!date)
        return -33;
    *date = deviceSecondsToOleDate(joinHalves(high, low));
    return 0;
}

} // extern "C"
