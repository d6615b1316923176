#pragma once

#include "documents/DateiFehler.h"

#include <QString>
#include <cstddef>

// Writes a file so that a failure or a crash never leaves a half-written
// target: the bytes go to a temporary file in the target's folder, which is
// flushed to disk and then renamed over the target. Until abschliessen()
// succeeds the old file stays as it was; an unfinished temporary file is
// removed when the object goes away, and has no name at all while it is
// written where the file system allows it. What a killed process still left
// (it had named the file and not yet renamed it) the next save removes.
class AtomareDatei {
public:
    explicit AtomareDatei(const QString& ziel);
    ~AtomareDatei();
    AtomareDatei(const AtomareDatei&) = delete;
    AtomareDatei& operator=(const AtomareDatei&) = delete;

    // The first error stops everything after it; fehler() keeps it.
    bool schreibe(const void* daten, std::size_t laenge);
    bool abschliessen();
    const DateiFehler& fehler() const { return fehler_; }

private:
    void verwerfen();
    // Gives the unnamed temporary file a name beside the target (temp_).
    bool benenne();

    QString ziel_;
    QString temp_;
    int fd_ = -1;
    DateiFehler fehler_;
};
