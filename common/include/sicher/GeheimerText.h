#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string.h>
#include <utility>

// Overwrites memory so that the compiler cannot leave the write out.
inline void WischeSpeicher(void* p, std::size_t n) {
    if (p && n) {
        ::explicit_bzero(p, n);
    }
}

// Wipes a Qt text that held a secret and empties it. A text shared with
// another owner is left to that owner: only unshared storage is overwritten,
// so nothing that is still in use is damaged.
inline void WischeText(QString& text) {
    if (text.isDetached() && !text.isEmpty()) {
        WischeSpeicher(text.data(), std::size_t(text.size()) * sizeof(QChar));
    }
    text = QString();
}
inline void WischeText(QByteArray& bytes) {
    if (bytes.isDetached() && !bytes.isEmpty()) {
        WischeSpeicher(bytes.data(), std::size_t(bytes.size()));
    }
    bytes = QByteArray();
}

// A secret (a modem password) as UTF-8 bytes in memory of its own, which is
// overwritten when the text is released. Unlike QString and QByteArray it is
// never shared: a copy is a second buffer that is wiped in turn, and it never
// grows, so no reallocation leaves an old buffer behind unwiped.
class GeheimerText {
public:
    GeheimerText() = default;
    explicit GeheimerText(QByteArrayView bytes) : groesse_(bytes.size()) {
        if (groesse_ > 0) {
            daten_.reset(new char[std::size_t(groesse_) + 1]);
            std::memcpy(daten_.get(), bytes.data(), std::size_t(groesse_));
            daten_[std::size_t(groesse_)] = '\0';
        }
    }
    // Room for n bytes, filled by the caller through schreibbar().
    static GeheimerText mitGroesse(qsizetype n) {
        GeheimerText t;
        if (n > 0) {
            t.daten_.reset(new char[std::size_t(n) + 1]());
            t.groesse_ = n;
        }
        return t;
    }
    // Takes a Qt text over and wipes it (an edit field's text, a keyring's answer).
    static GeheimerText ausText(QString&& text) {
        QByteArray bytes = text.toUtf8();
        GeheimerText t(bytes);
        WischeText(bytes);
        WischeText(text);
        return t;
    }

    GeheimerText(const GeheimerText& andere) : GeheimerText(andere.ansicht()) {}
    GeheimerText& operator=(const GeheimerText& andere) {
        if (this != &andere) {
            *this = GeheimerText(andere);
        }
        return *this;
    }
    GeheimerText(GeheimerText&& andere) noexcept
        : daten_(std::move(andere.daten_)), groesse_(std::exchange(andere.groesse_, 0)) {}
    GeheimerText& operator=(GeheimerText&& andere) noexcept {
        if (this != &andere) {
            wischen();
            daten_ = std::move(andere.daten_);
            groesse_ = std::exchange(andere.groesse_, 0);
        }
        return *this;
    }
    ~GeheimerText() { wischen(); }

    bool isEmpty() const { return groesse_ == 0; }
    qsizetype size() const { return groesse_; }
    // Zero-terminated.
    const char* data() const { return daten_ ? daten_.get() : ""; }
    char* schreibbar() { return daten_.get(); }
    QByteArrayView ansicht() const { return QByteArrayView(data(), groesse_); }

    // For a widget that can only take a Qt text; the caller wipes it with
    // WischeText once the widget has its own copy.
    QString alsText() const { return QString::fromUtf8(data(), groesse_); }

    friend bool operator==(const GeheimerText& a, const GeheimerText& b) {
        return a.ansicht() == b.ansicht();
    }
    friend bool operator!=(const GeheimerText& a, const GeheimerText& b) { return !(a == b); }
    bool operator==(QByteArrayView b) const { return ansicht() == b; }

private:
    void wischen() {
        WischeSpeicher(daten_.get(), std::size_t(groesse_));
        daten_.reset();
        groesse_ = 0;
    }

    std::unique_ptr<char[]> daten_;
    qsizetype groesse_ = 0;
};
