// The text exports: each copies its UTF-8 text with the terminating zero into the
// caller's buffer and returns the text's byte length. They need no per-thread state,
// so they work (and explain -62/-63) even on a thread the library has no record for.
#include "Texts.h"

#include "dxlink32.h"

#include <cstring>

namespace {

// A null buffer is treated as a length query instead of a crash.
std::size_t copyOut(std::string_view text, char* buffer) {
    if (buffer != nullptr) {
        // An empty text may have no storage at all; copying from it is undefined.
        if (!text.empty()) {
            std::memcpy(buffer, text.data(), text.size());
        }
        buffer[text.size()] = '\0';
    }
    return text.size();
}

// Every table text is far below 256 bytes, so the one-byte length is exact.
std::uint8_t copyOutByte(std::string_view text, char* buffer) {
    return static_cast<std::uint8_t>(copyOut(text, buffer));
}

// The 16-bit code is handed on as the caller's bit pattern; its high part names the language.
std::uint32_t asCodeBits(int16_t code) {
    return static_cast<std::uint16_t>(code);
}

} // namespace

extern "C" {

DXLINK32_API uint8_t GetMeasurement(int16_t code, char* text) {
    return copyOutByte(dx::texts::measurementNameForCode(asCodeBits(code)), text);
}

DXLINK32_API uint8_t GetStatusMessage(int16_t code, char* text) {
    return copyOutByte(dx::texts::statusMessageForCode(asCodeBits(code)), text);
}

DXLINK32_API uint8_t GetUnit(int16_t code, char* text) {
    return copyOutByte(dx::texts::unitNameForCode(asCodeBits(code)), text);
}

DXLINK32_API uint8_t GetType(int32_t moduleId, char* text) {
    return copyOutByte(dx::texts::typeName(static_cast<std::uint32_t>(moduleId)), text);
}

DXLINK32_API uint8_t GetErrorMessageRet(int16_t code, char* text) {
    return copyOutByte(dx::texts::errorMessageForCode(code), text);
}

DXLINK32_API int16_t GetErrorMessageFL(double value, char* text) {
    return static_cast<int16_t>(copyOut(dx::texts::errorValueMessageForValue(value), text));
}

} // extern "C"
