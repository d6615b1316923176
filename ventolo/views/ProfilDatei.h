#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

// A profile file: sections in square brackets, one "key=value" line per
// entry, every value text. Section and key names compare without regard to
// case, values lose their surrounding blanks, and a value is read through a
// buffer of 200 characters (longer ones come back cut to 199), as the old
// profile functions did. The reader is strict and bounded: a file that is too
// large or has lines no profile file has is refused as a whole, never half read.
class ProfilDatei {
public:
    // Limits of what the reader accepts.
    static constexpr qsizetype MaxDateiBytes = 1 << 20;
    static constexpr qsizetype MaxZeilenBytes = 4096;
    static constexpr int MaxAbschnitte = 4096;
    static constexpr int MaxSchluessel = 4096; // per section
    static constexpr int WertPuffer = 200;

    // Parses the bytes of a file. Text is UTF-8; a file that is not valid
    // UTF-8 was written under the Windows code page and is read as
    // Windows-1252. Nothing when the bytes are no profile file.
    static std::optional<ProfilDatei> lesen(const QByteArray& bytes);

    // The value, cut to 199 characters; nothing when the section or key is missing.
    std::optional<QString> wert(const QString& abschnitt, const QString& schluessel) const;
    // The value or `vorgabe` when it is missing.
    QString text(const QString& abschnitt, const QString& schluessel,
                 const QString& vorgabe = QString()) const;
    // The leading integer of the value (blanks, a sign, digits; "1234,5" is
    // 1234, "abc" is 0); `vorgabe` when the key is missing.
    int zahl(const QString& abschnitt, const QString& schluessel, int vorgabe) const;
    bool hatAbschnitt(const QString& abschnitt) const;

    // Sets a value; a new section or key goes at the end, an existing one
    // keeps its place.
    void setze(const QString& abschnitt, const QString& schluessel, const QString& wert);
    void setze(const QString& abschnitt, const QString& schluessel, int wert) {
        setze(abschnitt, schluessel, QString::number(wert));
    }

    // The file's text in UTF-8, lines ending in CR LF.
    QByteArray alsBytes() const;

private:
    // Names hash and compare case-folded character by character, so that a
    // lookup needs no folded copy of the name it looks for.
    struct GefaltetHash {
        using is_transparent = void;
        std::size_t operator()(QStringView name) const noexcept;
    };
    struct GefaltetGleich {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const noexcept {
            return a.compare(b, Qt::CaseInsensitive) == 0;
        }
    };
    using NamensIndex = std::unordered_map<QString, std::size_t, GefaltetHash, GefaltetGleich>;

    struct Abschnitt {
        QString name;
        std::vector<std::pair<QString, QString>> eintraege;
        NamensIndex index; // key -> entry
    };
    const Abschnitt* finde(QStringView name) const;
    Abschnitt* finde(QStringView name);
    Abschnitt& neuerAbschnitt(const QString& name);

    // Lookups go through hashes of the names, so that a large file costs
    // time in proportion to its size.
    std::vector<Abschnitt> abschnitte_;
    NamensIndex abschnittIndex_;
};

// The leading integer of a text as the profile functions read it.
int FuehrendeZahl(const QString& text);
