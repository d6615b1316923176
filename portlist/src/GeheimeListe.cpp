/*
 * Reads and writes the JSON object that maps connection names to passwords, keeping every password
 * byte in GeheimerText buffers. Leser is a cursor over the raw bytes. It unescapes JSON strings
 * straight into a buffer sized from the escaped length. LeseGeheimeListe uses it to accept one
 * flat object, keeping string members and skipping any other value. SchreibeGeheimeListe first
 * measures its output with alsJson, then allocates one buffer and writes into it.
 */
#include "GeheimeListe.h"

#include <algorithm>
#include <cctype>

namespace portlist {

namespace {

class Leser {
public:
    explicit Leser(QByteArrayView t) : t_(t) {}

    // Skips only the four JSON whitespace characters; every token reader calls it first.
    void leer() {
        while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r')) {
            ++i_;
        }
    }
    bool zeichen(char c) {
        leer();
        if (i_ < t_.size() && t_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    bool amEnde() {
        leer();
        return i_ == t_.size();
    }
    char naechstes() {
        leer();
        return i_ < t_.size() ? t_[i_] : '\0';
    }

    // A JSON text, unescaped to UTF-8 straight into a wiped buffer.
    std::optional<GeheimerText> text() {
        if (!zeichen('"')) {
            return std::nullopt;
        }
        // The unescaped text is never longer than the escaped one.
        qsizetype ende = i_;
        while (ende < t_.size() && t_[ende] != '"') {
            ende += t_[ende] == '\\' ? 2 : 1;
        }
        // An unterminated text fails before any byte is copied.
        if (ende >= t_.size()) {
            return std::nullopt;
        }
        GeheimerText puffer = GeheimerText::mitGroesse(ende - i_);
        char* aus = puffer.schreibbar();
        qsizetype n = 0;
        while (t_[i_] != '"') {
            const char c = t_[i_++];
            // Raw control bytes are not allowed inside a JSON text, so they fail the whole read.
            if (static_cast<unsigned char>(c) < 0x20) {
                return std::nullopt;
            }
            if (c != '\\') {
                aus[n++] = c;
                continue;
            }
            const char e = t_[i_++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                aus[n++] = e;
                break;
            case 'b':
                aus[n++] = '\b';
                break;
            case 'f':
                aus[n++] = '\f';
                break;
            case 'n':
                aus[n++] = '\n';
                break;
            case 'r':
                aus[n++] = '\r';
                break;
            case 't':
                aus[n++] = '\t';
                break;
            case 'u': {
                std::optional<char32_t> z = hex4();
                if (!z) {
                    return std::nullopt;
                }
                if (*z >= 0xD800 && *z < 0xDC00) {
                    if (i_ + 1 >= t_.size() || t_[i_] != '\\' || t_[i_ + 1] != 'u') {
                        return std::nullopt;
                    }
                    i_ += 2;
                    const std::optional<char32_t> tief = hex4();
                    if (!tief || *tief < 0xDC00 || *tief >= 0xE000) {
                        return std::nullopt;
                    }
                    z = 0x10000 + ((*z - 0xD800) << 10) + (*tief - 0xDC00);
                } else if (*z >= 0xDC00 && *z < 0xE000) {
                    return std::nullopt;
                }
                // Six escaped bytes (twelve for a pair) make at most four in UTF-8.
                n += utf8(*z, aus + n);
                break;
            }
            default:
                return std::nullopt;
            }
        }
        ++i_;
        return GeheimerText(QByteArrayView(puffer.data(), n));
    }

    // Passes over a value that is not a text.
    bool ueberspringe(int tiefe = 0) {
        // The depth limit stops deeply nested input before it can exhaust the stack.
        if (tiefe > 64) {
            return false;
        }
        const char c = naechstes();
        if (c == '"') {
            return text().has_value();
        }
        if (c == '{' || c == '[') {
            const char schluss = c == '{' ? '}' : ']';
            ++i_;
            if (zeichen(schluss)) {
                return true;
            }
            do {
                // Object members need a text key and a colon; array elements go straight to the
                // value.
                if (c == '{' && (!text() || !zeichen(':'))) {
                    return false;
                }
                if (!ueberspringe(tiefe + 1)) {
                    return false;
                }
            } while (zeichen(','));
            return zeichen(schluss);
        }
        const qsizetype anfang = i_;
        // Numbers, true, false and null are passed over as one run of letters, digits, signs and
        // dots; an empty run fails.
        while (i_ < t_.size() && (std::isalnum(static_cast<unsigned char>(t_[i_])) || t_[i_] == '-' ||
                                  t_[i_] == '+' || t_[i_] == '.')) {
            ++i_;
        }
        return i_ > anfang;
    }

private:
    std::optional<char32_t> hex4() {
        // Fewer than four bytes left fails before any is read.
        if (i_ + 4 > t_.size()) {
            return std::nullopt;
        }
        char32_t z = 0;
        for (int k = 0; k < 4; ++k) {
            const char h = t_[i_++];
            z <<= 4;
            if (h >= '0' && h <= '9') {
                z |= char32_t(h - '0');
            } else if (h >= 'a' && h <= 'f') {
                z |= char32_t(h - 'a' + 10);
            } else if (h >= 'A' && h <= 'F') {
                z |= char32_t(h - 'A' + 10);
            } else {
                return std::nullopt;
            }
        }
        return z;
    }
    static qsizetype utf8(char32_t z, char* aus) {
        if (z < 0x80) {
            aus[0] = char(z);
            return 1;
        }
        if (z < 0x800) {
            aus[0] = char(0xC0 | (z >> 6));
            aus[1] = char(0x80 | (z & 0x3F));
            return 2;
        }
        if (z < 0x10000) {
            aus[0] = char(0xE0 | (z >> 12));
            aus[1] = char(0x80 | ((z >> 6) & 0x3F));
            aus[2] = char(0x80 | (z & 0x3F));
            return 3;
        }
        aus[0] = char(0xF0 | (z >> 18));
        aus[1] = char(0x80 | ((z >> 12) & 0x3F));
        aus[2] = char(0x80 | ((z >> 6) & 0x3F));
        aus[3] = char(0x80 | (z & 0x3F));
        return 4;
    }

    QByteArrayView t_;
    qsizetype i_ = 0;
};

// A text in JSON quotes; writes it when aus is given, returns its length.
qsizetype alsJson(QByteArrayView text, char* aus) {
    // Counts the output when aus is null and writes it otherwise, so both passes give the same
    // length.
    static const char hex[] = "0123456789abcdef";
    qsizetype n = 0;
    const auto setze = [&](char c) {
        if (aus) {
            aus[n] = c;
        }
        ++n;
    };
    setze('"');
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            setze('\\');
            setze(c);
        } else if (static_cast<unsigned char>(c) < 0x20) {
            for (const char e : {'\\', 'u', '0', '0', hex[(c >> 4) & 0xF], hex[c & 0xF]}) {
                setze(e);
            }
        } else {
            setze(c);
        }
    }
    setze('"');
    return n;
}

} // namespace

std::optional<GeheimeListe> LeseGeheimeListe(QByteArrayView json) {
    Leser l(json);
    // The input must be one object; anything else, including trailing text after it, gives
    // nothing.
    if (!l.zeichen('{')) {
        return std::nullopt;
    }
    GeheimeListe liste;
    if (!l.zeichen('}')) {
        do {
            std::optional<GeheimerText> name = l.text();
            if (!name || !l.zeichen(':')) {
                return std::nullopt;
            }
            // Only text values are kept; members with other values are checked for syntax and then
            // dropped.
            if (l.naechstes() == '"') {
                std::optional<GeheimerText> wert = l.text();
                if (!wert) {
                    return std::nullopt;
                }
                // A name that appears twice keeps its last value, since SetzeGeheimnis replaces
                // it.
                SetzeGeheimnis(liste, QString::fromUtf8(name->ansicht()), std::move(*wert));
            } else if (!l.ueberspringe()) {
                return std::nullopt;
            }
        } while (l.zeichen(','));
        if (!l.zeichen('}')) {
            return std::nullopt;
        }
    }
    if (!l.amEnde()) {
        return std::nullopt;
    }
    return liste;
}

GeheimerText SchreibeGeheimeListe(const GeheimeListe& liste) {
    std::vector<QByteArray> namen;
    // Two bytes are for the braces. Each entry adds its key, a colon, its value and one byte for a
    // comma. For {"a":"b"} this reserves 2 + 3 + 1 + 3 + 1 = 10 bytes, while n ends at 9.
    qsizetype laenge = 2;
    for (const auto& [name, wert] : liste) {
        // The UTF-8 names are kept so the second pass writes the same bytes that were measured.
        namen.push_back(name.toUtf8());
        laenge += alsJson(namen.back(), nullptr) + 1 + alsJson(wert.ansicht(), nullptr) + 1;
    }
    GeheimerText json = GeheimerText::mitGroesse(laenge);
    char* aus = json.schreibbar();
    qsizetype n = 0;
    aus[n++] = '{';
    for (std::size_t k = 0; k < liste.size(); ++k) {
        if (k > 0) {
            aus[n++] = ',';
        }
        n += alsJson(namen[k], aus + n);
        aus[n++] = ':';
        n += alsJson(liste[k].second.ansicht(), aus + n);
    }
    aus[n++] = '}';
    // Only the n bytes written go into the result.
    return GeheimerText(QByteArrayView(json.data(), n));
}

const GeheimerText* FindeGeheimnis(const GeheimeListe& liste, const QString& name) {
    // Linear search; the first entry with that name is returned, or null when there is none.
    const auto it =
        std::find_if(liste.begin(), liste.end(), [&](const auto& eintrag) { return eintrag.first == name; });
    return it == liste.end() ? nullptr : &it->second;
}

void SetzeGeheimnis(GeheimeListe& liste, const QString& name, GeheimerText wert) {
    // An existing name is replaced in place, so entries keep their first insertion order; new
    // names go to the end.
    for (auto& eintrag : liste) {
        if (eintrag.first == name) {
            eintrag.second = std::move(wert);
            return;
        }
    }
    liste.emplace_back(name, std::move(wert));
}

} // namespace portlist
