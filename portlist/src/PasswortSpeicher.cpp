#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <qt6keychain/keychain.h>
#include <sys/stat.h>
#include <unistd.h>

#include "portlist/Umgebung.h"

namespace portlist {

namespace {

class DateiSpeicher final : public PasswortSpeicher {
public:
    explicit DateiSpeicher(QString pfad) : pfad_(std::move(pfad)) {}

    std::optional<QString> lesen(const QString& schluessel) override {
        const QJsonObject alle = lesenAlle();
        const QJsonValue wert = alle.value(schluessel);
        if (!wert.isString()) {
            return std::nullopt;
        }
        return wert.toString();
    }

    bool schreiben(const QString& schluessel, const QString& wert) override {
        QJsonObject alle = lesenAlle();
        alle.insert(schluessel, wert);
        return schreibenAlle(alle);
    }

    bool loeschen(const QString& schluessel) override {
        QJsonObject alle = lesenAlle();
        if (!alle.contains(schluessel)) {
            return true;
        }
        alle.remove(schluessel);
        return schreibenAlle(alle);
    }

private:
    QString pfad_;

    QJsonObject lesenAlle() const {
        QFile f(pfad_);
        if (!f.open(QIODevice::ReadOnly)) {
            return {};
        }
        // A copy that others could read is made private again before it is used.
        if (f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                               QFileDevice::WriteOther)) {
            ::chmod(QFile::encodeName(pfad_).constData(), S_IRUSR | S_IWUSR);
        }
        return QJsonDocument::fromJson(f.readAll()).object();
    }

    bool schreibenAlle(const QJsonObject& alle) const {
        const QFileInfo info(pfad_);
        if (!QDir().exists(info.absolutePath())) {
            if (!QDir().mkpath(info.absolutePath())) {
                return false;
            }
            QFile::setPermissions(info.absolutePath(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        // mkstemp creates the file with mode 0600; it replaces the old one only when complete.
        QByteArray vorlage = QFile::encodeName(pfad_) + ".XXXXXX";
        const int fd = ::mkstemp(vorlage.data());
        if (fd < 0) {
            return false;
        }
        const QByteArray inhalt = QJsonDocument(alle).toJson(QJsonDocument::Indented);
        qsizetype geschrieben = 0;
        while (geschrieben < inhalt.size()) {
            const ssize_t n = ::write(fd, inhalt.constData() + geschrieben, inhalt.size() - geschrieben);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            geschrieben += n;
        }
        const bool ok = geschrieben == inhalt.size() && ::fsync(fd) == 0;
        ::close(fd);
        if (!ok || ::rename(vorlage.constData(), QFile::encodeName(pfad_).constData()) != 0) {
            ::unlink(vorlage.constData());
            return false;
        }
        return true;
    }
};

// Runs one keyring job to its end (or a time limit) on a local event loop.
struct KeyringErgebnis {
    bool fertig = false;
    QKeychain::Error fehler = QKeychain::OtherError;
    QString text;
};

KeyringErgebnis fuehreAus(QKeychain::Job* job) {
    auto ergebnis = std::make_shared<KeyringErgebnis>();
    QEventLoop schleife;
    job->setAutoDelete(true);
    QObject::connect(job, &QKeychain::Job::finished, &schleife, [ergebnis, &schleife](QKeychain::Job* j) {
        ergebnis->fertig = true;
        ergebnis->fehler = j->error();
        if (auto* lesen = qobject_cast<QKeychain::ReadPasswordJob*>(j)) {
            ergebnis->text = lesen->textData();
        }
        schleife.quit();
    });
    QTimer::singleShot(10000, &schleife, &QEventLoop::quit);
    job->start();
    if (!ergebnis->fertig) {
        schleife.exec();
    }
    return *ergebnis;
}

class KeyringSpeicher final : public PasswortSpeicher {
public:
    explicit KeyringSpeicher(const QString& ersatzPfad) : ersatz_(ersatzPfad) {}

    std::optional<QString> lesen(const QString& schluessel) override {
        if (!keyringTot_) {
            auto* job = new QKeychain::ReadPasswordJob(Dienst);
            job->setKey(schluessel);
            const KeyringErgebnis e = fuehreAus(job);
            if (e.fertig && e.fehler == QKeychain::NoError) {
                return e.text;
            }
            if (!e.fertig || e.fehler != QKeychain::EntryNotFound) {
                abschalten();
            }
        }
        // Entries written while no keyring answered are still found.
        return ersatz_.lesen(schluessel);
    }

    bool schreiben(const QString& schluessel, const QString& wert) override {
        if (!keyringTot_) {
            auto* job = new QKeychain::WritePasswordJob(Dienst);
            job->setKey(schluessel);
            job->setTextData(wert);
            const KeyringErgebnis e = fuehreAus(job);
            if (e.fertig && e.fehler == QKeychain::NoError) {
                ersatz_.loeschen(schluessel);
                return true;
            }
            abschalten();
        }
        return ersatz_.schreiben(schluessel, wert);
    }

    bool loeschen(const QString& schluessel) override {
        bool ok = true;
        if (!keyringTot_) {
            auto* job = new QKeychain::DeletePasswordJob(Dienst);
            job->setKey(schluessel);
            const KeyringErgebnis e = fuehreAus(job);
            if (!e.fertig || (e.fehler != QKeychain::NoError && e.fehler != QKeychain::EntryNotFound)) {
                abschalten();
            }
        }
        ok &= ersatz_.loeschen(schluessel);
        return ok;
    }

private:
    static inline const QString Dienst = QStringLiteral("Ventolo ConnectionsStore");
    DateiSpeicher ersatz_;
    bool keyringTot_ = false;

    void abschalten() {
        if (!keyringTot_) {
            qInfo("portlist: no keyring answers; saved passwords go to the private password file");
        }
        keyringTot_ = true;
    }
};

} // namespace

std::shared_ptr<PasswortSpeicher> dateiPasswortSpeicher(const QString& pfad) {
    return std::make_shared<DateiSpeicher>(pfad);
}

std::shared_ptr<PasswortSpeicher> keyringPasswortSpeicher(const QString& ersatzPfad) {
    return std::make_shared<KeyringSpeicher>(ersatzPfad);
}

} // namespace portlist
