/* dxlink32: serial port, Dravix bus telegrams, value formats and texts.
 *
 * Every function returns a signed status: 0 or positive is success, negative
 * is an error code whose text GetErrorMessageRet gives. All state is kept per
 * calling thread; a port opened on one thread is used and closed there. */
#ifndef DXLINK32_H
#define DXLINK32_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define DXLINK32_API __attribute__((visibility("default")))
#else
#define DXLINK32_API
#endif

/* Highest port number; the array given to SearchForComPorts needs this many entries. */
#define DXLINK32_MAX_PORT 4096

/* Code that ActivateSysInitProtocolLogging requires before it changes anything. */
#define DXLINK32_LOGGING_ENABLE_CODE 0x44584C47

/* Language offsets added to the codes of the text lookups. */
#define DXLINK32_LANG_GERMAN 0
#define DXLINK32_LANG_ENGLISH 4096
#define DXLINK32_LANG_CZECH 8192
#define DXLINK32_LANG_SPANISH 12288
#define DXLINK32_LANG_FRENCH 16384

/* ---- Library frame ---- */
DXLINK32_API int16_t GetVersionNumber(void);
DXLINK32_API int32_t ReportTLSPosition(void);
DXLINK32_API uint8_t ActivateSysInitProtocolLogging(uint8_t mode, uint8_t telegramFlag, int32_t enableCode,
                                                    const char* fileName, int32_t nameLength);
DXLINK32_API uint8_t GetProtocollLoggingMode(uint8_t* mode, uint8_t* telegramFlag);

typedef void (*DxModuleFoundCallback)(int32_t moduleId, int32_t address);
typedef void (*DxModuleFoundOnNodeCallback)(int32_t nodeId, int32_t channel, int32_t moduleId,
                                            int32_t address);
typedef void (*DxNodeFoundCallback)(int32_t nodeId, int32_t address);
typedef void (*DxKnotenZuordnungCallback)(int32_t a, int32_t b, int32_t c);
typedef void (*DxAdresseGeaendertCallback)(int32_t portNumber, int32_t nodeId, int32_t channel);
typedef void (*DxDLLProgressCallback)(int32_t eventCode, int32_t v1, int32_t v2, int32_t v3, int32_t v4);

DXLINK32_API void SetModuleFoundEventCallback(DxModuleFoundCallback callback);
DXLINK32_API void SetModuleFoundOnNodeEventCallback(DxModuleFoundOnNodeCallback callback);
DXLINK32_API void SetNodeFoundEventCallback(DxNodeFoundCallback callback);
DXLINK32_API void SetKnotenZuordnungEventCallback(DxKnotenZuordnungCallback callback);
DXLINK32_API void SetAdresseGeaendertEventCallback(DxAdresseGeaendertCallback callback);
DXLINK32_API void SetDLLProgressEventCallback(DxDLLProgressCallback callback);

/* ---- Serial port ---- */
/* baudCode: 4800, 9600, 19200, or 3840 for 38400. Returns the clock granularity on success. */
DXLINK32_API int16_t DXOpenCom(int16_t portNumber, int16_t baudCode, int16_t converterType);
/* parity: 0 none, 1 odd, 2 even, 3 mark, 4 space; stopBits: 0 one, 1 one and a half, 2 two. */
DXLINK32_API int16_t UniversalOpenCom(int16_t portNumber, int32_t baudRate, int16_t converterType,
                                      uint8_t parity, uint8_t stopBits);
DXLINK32_API int16_t FastOpenCom(int16_t portNumber);
DXLINK32_API int16_t DXCloseCom(void);
DXLINK32_API int16_t SearchForComPorts(int16_t* ports, int16_t* count);
DXLINK32_API int32_t SetAdditionalDelay(int32_t milliseconds);
DXLINK32_API int32_t GetAdditionalDelay(void);

/* ---- Bus telegrams ---- */
DXLINK32_API int16_t DXTransmit(int16_t addressWord, int16_t command, int16_t* flag, double* value,
                                int32_t* value32);
DXLINK32_API int16_t DXTransmitString(int16_t addressWord, int16_t command, int16_t* flag, char* buffer,
                                      int16_t* length);
/* buffer: 12 bytes. */
DXLINK32_API int32_t GetLastReceivedTransmission(char* buffer);

/* ---- Value conversions ---- */
DXLINK32_API int16_t ConvertFloatToInts(float value, int32_t* low, int32_t* high);
DXLINK32_API int16_t ConvertIntsToFloat(int32_t low, int32_t high, float* value);
DXLINK32_API int16_t ConvertIntsToDate(int32_t high, int32_t low, double* date);

/* ---- Texts (UTF-8 into a caller buffer of at least 256 bytes; result = byte length) ---- */
DXLINK32_API uint8_t GetMeasurement(int16_t code, char* text);
DXLINK32_API uint8_t GetStatusMessage(int16_t code, char* text);
DXLINK32_API uint8_t GetUnit(int16_t code, char* text);
DXLINK32_API uint8_t GetType(int32_t moduleId, char* text);
DXLINK32_API uint8_t GetErrorMessageRet(int16_t code, char* text);
DXLINK32_API int16_t GetErrorMessageFL(double value, char* text);

/* ---- Bus search and address assignment ---- */
/* stopAtGap: non-zero stops at the first silent address above 0. Returns the number found. */
DXLINK32_API int16_t DXSearchAddresses(int16_t stopAtGap);
/* addressWord: 255 every module after a bus reset, -1 without the reset, (int16_t)0xFF80 also
 * assigns the addresses 1..n in ID order. Returns the number of modules found. */
DXLINK32_API int16_t DXSysinit(int16_t addressWord);
DXLINK32_API int16_t DXNodeSysinit(void);
DXLINK32_API int16_t CompleteSystemInitialisation(void);
/* index 0..249: entry of the last search; 255: number found minus one; anything else -1. */
DXLINK32_API int32_t DXReadID(int16_t index);
DXLINK32_API int16_t DXReadAddress(int16_t index);

/* ---- Logger memory ---- */
/* count in/out; startTime in/out as an OLE date; values: room for count doubles.
 * 0, -103 (fewer values than asked) or an error. */
DXLINK32_API int16_t DXReadLogger(int16_t address, int32_t* count, double* startTime, double* values);
DXLINK32_API int16_t KVT_ReadLogger(int16_t address, int32_t record, int32_t* count, double* startTime,
                                    double* values);
/* Difference decoders: one code word each. values needs room for 2 (DeCodieren,
 * Decodierung2), 3 (Decodierung3) or 15 (Decodierung4) entries. */
DXLINK32_API int16_t DeCodieren(int32_t previous, int32_t word, int32_t* values, int16_t fallback);
DXLINK32_API int32_t Decodierung1(int32_t raw, int32_t decimals);
DXLINK32_API int16_t Decodierung2(int32_t word, int32_t unused, int32_t previous, int32_t* values);
DXLINK32_API int16_t Decodierung3(int32_t word, int32_t unused, int32_t previous, int32_t* values);
DXLINK32_API int16_t Decodierung4(int32_t word, int32_t unused, int32_t previous, int32_t* values);

/* ---- Modem ---- */
/* Text buffers get a line end appended and receive the modem's answer: give them 256 bytes. */
DXLINK32_API int16_t DXModemInitString(int16_t portNumber, char* text);
DXLINK32_API int16_t DXModemOpenCom(int16_t portNumber, int16_t converterType, char* dialText);
DXLINK32_API int16_t DXModemEnterPassword(char* password);
DXLINK32_API int16_t DXModemCheckLine(void);

#ifdef __cplusplus
}
#endif

#endif
