#include "autoread/AutoreadMail.h"

#include "base/Texte.h"

#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <cstring>
#include <curl/curl.h>
#include <mutex>
#include <utility>

namespace {

// libcurl's global setup is not thread-safe, so it runs once, on first use.
void curlEinrichten() {
    static std::once_flag einmal;
    std::call_once(einmal, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Vorrat {
    QByteArray daten;
    qsizetype pos = 0;
};

size_t liesVorrat(char* ziel, size_t groesse, size_t anzahl, void* nutzer) {
    auto* v = static_cast<Vorrat*>(nutzer);
    const size_t n = std::min(groesse * anzahl, static_cast<size_t>(v->daten.size() - v->pos));
    std::memcpy(ziel, v->daten.constData() + v->pos, n);
    v->pos += static_cast<qsizetype>(n);
    return n;
}

QByteArray adresse(const QString& a) {
    return '<' + a.trimmed().toUtf8() + '>';
}

// A header value outside ASCII as an RFC 2047 encoded word.
QByteArray kopfText(const QString& text) {
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

} // namespace

bool IstLoopbackServer(const QString& server) {
    const QString s = server.trimmed();
    static const QRegularExpression ipv4(QStringLiteral("^127(\\.\\d{1,3}){3}$"));
    return s.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 || s == QStringLiteral("::1") ||
           ipv4.match(s).hasMatch();
}

QByteArray MailText(const MailEinstellungen& e, const AutoreadMeldung& m, const QDateTime& zeit) {
    QStringList an;
    for (const QString& r : e.empfaenger) {
        an.append(r.trimmed());
    }
    const QString betreff = m.betreff + QStringLiteral(" - ") + (m.logger.isEmpty() ? m.auftrag : m.logger);
    QByteArray t;
    t += "Date: " + zeit.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    t += "From: " + e.absender.trimmed().toUtf8() + "\r\n";
    t += "To: " + an.join(QStringLiteral(", ")).toUtf8() + "\r\n";
    t += "Subject: " + kopfText(betreff) + "\r\n";
    t += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@ventolo>\r\n";
    t += "MIME-Version: 1.0\r\n";
    t += "Content-Type: text/plain; charset=UTF-8\r\n";
    t += "Content-Transfer-Encoding: base64\r\n\r\n";
    const QByteArray rumpf = (m.text + QStringLiteral("\r\n")).toUtf8().toBase64();
    for (qsizetype i = 0; i < rumpf.size(); i += 76) {
        t += rumpf.mid(i, 76) + "\r\n";
    }
    return t;
}

MailKanal::MailKanal(MailEinstellungen einstellungen, GeheimerText passwort, int wartezeitMs)
    : e_(std::move(einstellungen)), passwort_(std::move(passwort)), wartezeitMs_(wartezeitMs) {}

QString MailKanal::titel() const {
    return LadeText(545);
}

bool MailKanal::sende(const AutoreadMeldung& m, QString& fehler) {
    QStringList empfaenger;
    for (const QString& r : e_.empfaenger) {
        if (!r.trimmed().isEmpty()) {
            empfaenger.append(r.trimmed());
        }
    }
    if (e_.server.trimmed().isEmpty() || e_.absender.trimmed().isEmpty() || empfaenger.isEmpty()) {
        fehler = LadeText(548);
        return false;
    }
    if (e_.sicherheit == MailSicherheit::Keine && !IstLoopbackServer(e_.server)) {
        fehler = LadeText(547);
        return false;
    }
    curlEinrichten();
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        fehler = LadeText(546).arg(QStringLiteral("libcurl"));
        return false;
    }
    QString host = e_.server.trimmed();
    if (host.contains(QLatin1Char(':'))) {
        host = QLatin1Char('[') + host + QLatin1Char(']'); // an IPv6 address
    }
    const QByteArray url = (e_.sicherheit == MailSicherheit::Tls ? QStringLiteral("smtps://%1:%2")
                                                                 : QStringLiteral("smtp://%1:%2"))
                               .arg(host)
                               .arg(e_.port)
                               .toUtf8();
    const QByteArray von = adresse(e_.absender);
    const QByteArray benutzer = e_.benutzer.toUtf8();
    curl_slist* an = nullptr;
    for (const QString& r : empfaenger) {
        an = curl_slist_append(an, adresse(r).constData());
    }
    Vorrat vorrat{MailText(e_, m, QDateTime::currentDateTime()), 0};
    char puffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, von.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, an);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, liesVorrat);
    curl_easy_setopt(curl, CURLOPT_READDATA, &vorrat);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, puffer);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(wartezeitMs_));
    // The pass may run on any thread; no signal may interrupt a name lookup there.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (e_.sicherheit == MailSicherheit::StartTls) {
        curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    }
    if (!e_.benutzer.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, benutzer.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, passwort_.data());
    }
    const CURLcode ergebnis = curl_easy_perform(curl);
    curl_slist_free_all(an);
    curl_easy_cleanup(curl);
    if (ergebnis != CURLE_OK) {
        const QString grund = QString::fromUtf8(puffer).trimmed();
        fehler = LadeText(546).arg(grund.isEmpty() ? QString::fromUtf8(curl_easy_strerror(ergebnis)) : grund);
        return false;
    }
    return true;
}
