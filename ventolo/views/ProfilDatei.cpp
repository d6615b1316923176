/*
 * Reads, queries, edits and writes profile text held as ordered sections, each an ordered list of
 * key/value pairs. lesen decodes the bytes with alsText, walks them line by line and builds
 * sections through finde and neuerAbschnitt. wert, text and zahl look up through the same finde
 * and then through each section's key index. abschnittIndex_ and every section's index map a name,
 * compared without case, to a position in abschnitte_ or eintraege, so each index and its vector
 * must grow together. alsBytes writes sections and keys in the order they were first added.
 */
#include "views/ProfilDatei.h"

#include "documents/Codepage.h"

#include <QStringConverter>
#include <limits>

namespace {

// The text of the file: UTF-8 when it is valid UTF-8, else the Windows code page.
QString alsText(const QByteArray& bytes) {
    // A stateless decoder reports through hasError whether any byte sequence was invalid; only
    // then is the whole text taken as Windows-1252, never a mix of both.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError()) {
        // A UTF-8 byte order mark decodes to U+FEFF, which trimming keeps and which would stop the
        // first line from starting with '['.
        if (text.startsWith(QChar(0xFEFF))) {
            text.remove(0, 1);
        }
        return text;
    }
    return AusAnsi(bytes, AnsiCodepage::Windows1252);
}

// Values in double quotes lose them, as the profile functions returned them.
QStringView ohneAnfuehrung(QStringView wert) {
    // Both ends must be quotes: a lone " stays, ""ab"" becomes "ab", and "ab"x is kept whole.
    if (wert.size() >= 2 && wert.front() == u'"' && wert.back() == u'"') {
        return wert.sliced(1, wert.size() - 2);
    }
    return wert;
}

} // namespace

// Skips blanks and tabs, takes at most one sign, then reads digits up to the first non-digit; no
// digits gives 0. " -12x" gives -12, "--5" stops at the second sign and gives 0.
int FuehrendeZahl(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) {
        ++i;
    }
    bool negativ = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negativ = text[i] == QLatin1Char('-');
        ++i;
    }
    long long wert = 0;
    while (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
        wert = wert * 10 + (text[i].unicode() - '0');
        // Beyond the range of an int the number stays at its limit.
        if (wert > std::numeric_limits<int>::max()) {
            wert = std::numeric_limits<int>::max();
        }
        ++i;
    }
    return static_cast<int>(negativ ? -wert : wert);
}

std::optional<ProfilDatei> ProfilDatei::lesen(const QByteArray& bytes) {
    // Both checks come before decoding: an oversized file is never converted, and a NUL byte marks
    // the bytes as binary.
    if (bytes.size() > MaxDateiBytes || bytes.contains('\0')) {
        return std::nullopt;
    }
    ProfilDatei datei;
    Abschnitt* aktuell = nullptr;
    const QString text = alsText(bytes);
    const QStringView alles(text);
    qsizetype anfang = 0;
    // <= lets the text after the last line break, or the whole text when there is none, be read as
    // a final line; after a trailing break that line is empty and skipped.
    while (anfang <= alles.size()) {
        qsizetype ende = alles.indexOf(u'\n', anfang);
        if (ende < 0) {
            ende = alles.size();
        }
        // Counted in UTF-16 code units of the decoded text, CR included.
        if (ende - anfang > MaxZeilenBytes) {
            return std::nullopt;
        }
        QStringView zeile = alles.sliced(anfang, ende - anfang);
        anfang = ende + 1;
        if (zeile.endsWith(u'\r')) {
            zeile.chop(1);
        }
        zeile = zeile.trimmed();
        if (zeile.isEmpty() || zeile.startsWith(u';')) {
            continue;
        }
        // Text after the closing bracket is ignored; a header naming an existing section, compared
        // without case, continues that section rather than opening a second one.
        if (zeile.startsWith(u'[')) {
            const qsizetype zu = zeile.indexOf(u']');
            if (zu < 0) {
                return std::nullopt;
            }
            const QStringView name = zeile.sliced(1, zu - 1).trimmed();
            aktuell = datei.finde(name);
            if (aktuell == nullptr) {
                if (static_cast<int>(datei.abschnitte_.size()) >= MaxAbschnitte) {
                    return std::nullopt;
                }
                aktuell = &datei.neuerAbschnitt(name.toString());
            }
            continue;
        }
        // A line starting with '=' gives 0 here and is refused like a line without '='.
        const qsizetype gleichheit = zeile.indexOf(u'=');
        // A line that is neither a section nor an entry, or an entry before
        // any section: no profile file.
        if (gleichheit <= 0 || aktuell == nullptr) {
            return std::nullopt;
        }
        const QStringView schluessel = zeile.first(gleichheit).trimmed();
        if (schluessel.isEmpty()) {
            return std::nullopt;
        }
        // The first of two equal keys counts, as a lookup finds it first.
        if (aktuell->index.contains(schluessel)) {
            continue;
        }
        if (static_cast<int>(aktuell->eintraege.size()) >= MaxSchluessel) {
            return std::nullopt;
        }
        const QString name = schluessel.toString();
        // The index takes the position before emplace_back, which is where the new entry lands.
        aktuell->index.emplace(name, aktuell->eintraege.size());
        // The value is trimmed before its quotes go, so blanks inside quotes stay: k = " a " reads
        // as a value with a blank at each end.
        aktuell->eintraege.emplace_back(name,
                                        ohneAnfuehrung(zeile.sliced(gleichheit + 1).trimmed()).toString());
    }
    return datei;
}

std::size_t ProfilDatei::GefaltetHash::operator()(QStringView name) const noexcept {
    // FNV-1a over the case-folded code points; ASCII, which nearly every
    // name is, folds without the Unicode tables.
    std::size_t h = 14695981039346656037ull;
    const char16_t* z = name.utf16();
    const char16_t* const ende = z + name.size();
    while (z != ende) {
        char32_t zeichen = *z++;
        if (zeichen < 0x80) {
            if (zeichen >= u'A' && zeichen <= u'Z') {
                zeichen += u'a' - u'A';
            }
        } else {
            // A surrogate pair folds as one code point; a lone surrogate is folded by itself.
            if (QChar::isHighSurrogate(zeichen) && z != ende && QChar::isLowSurrogate(*z)) {
                zeichen = QChar::surrogateToUcs4(char16_t(zeichen), *z++);
            }
            zeichen = QChar::toCaseFolded(zeichen);
        }
        h = (h ^ zeichen) * 1099511628211ull;
    }
    return h;
}

const ProfilDatei::Abschnitt* ProfilDatei::finde(QStringView name) const {
    // The transparent hash and equality let a QStringView find QString keys without building a
    // QString.
    const auto it = abschnittIndex_.find(name);
    return it != abschnittIndex_.end() ? &abschnitte_[it->second] : nullptr;
}

ProfilDatei::Abschnitt& ProfilDatei::neuerAbschnitt(const QString& name) {
    // The index records the position push_back is about to fill; the returned reference lasts only
    // until another section is added.
    abschnittIndex_.emplace(name, abschnitte_.size());
    abschnitte_.push_back({name, {}, {}});
    return abschnitte_.back();
}

ProfilDatei::Abschnitt* ProfilDatei::finde(QStringView name) {
    return const_cast<Abschnitt*>(std::as_const(*this).finde(name));
}

bool ProfilDatei::hatAbschnitt(const QString& abschnitt) const {
    return finde(abschnitt) != nullptr;
}

std::optional<QString> ProfilDatei::wert(const QString& abschnitt, const QString& schluessel) const {
    if (const Abschnitt* a = finde(abschnitt)) {
        const auto it = a->index.find(QStringView(schluessel));
        if (it != a->index.end()) {
            // left(WertPuffer - 1) keeps one buffer place for a terminator: a 250-character value
            // comes back as its first 199.
            return a->eintraege[it->second].second.left(WertPuffer - 1);
        }
    }
    return std::nullopt;
}

QString ProfilDatei::text(const QString& abschnitt, const QString& schluessel, const QString& vorgabe) const {
    return wert(abschnitt, schluessel).value_or(vorgabe);
}

int ProfilDatei::zahl(const QString& abschnitt, const QString& schluessel, int vorgabe) const {
    const std::optional<QString> w = wert(abschnitt, schluessel);
    // A present but empty value reads as 0, not as vorgabe.
    return w ? FuehrendeZahl(*w) : vorgabe;
}

void ProfilDatei::setze(const QString& abschnitt, const QString& schluessel, const QString& wert) {
    Abschnitt* a = finde(abschnitt);
    if (a == nullptr) {
        a = &neuerAbschnitt(abschnitt);
    }
    // A line break in a value would end the line: it becomes a blank.
    QString w = wert;
    // Each CR and each LF becomes its own blank, so a CR LF pair leaves two blanks.
    if (w.contains(u'\r') || w.contains(u'\n')) {
        w.replace(u'\r', u' ').replace(u'\n', u' ');
    }
    // An existing key keeps the spelling it was first written with; only its value changes.
    if (const auto it = a->index.find(QStringView(schluessel)); it != a->index.end()) {
        a->eintraege[it->second].second = w;
        return;
    }
    a->index.emplace(schluessel, a->eintraege.size());
    a->eintraege.emplace_back(schluessel, w);
}

// Values are written as stored, so surrounding blanks or a pair of enclosing quotes are lost when
// lesen reads them back; a section without entries still writes its header.
QByteArray ProfilDatei::alsBytes() const {
    QString text;
    for (const Abschnitt& a : abschnitte_) {
        text += QLatin1Char('[') + a.name + QStringLiteral("]\r\n");
        for (const auto& [k, w] : a.eintraege) {
            text += k + QLatin1Char('=') + w + QStringLiteral("\r\n");
        }
    }
    return text.toUtf8();
}
