#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTimer>
#include <qt6keychain/keychain.h>
#include <sys/stat.h>
#include <utility>

#include "portlist/Umgebung.h"

namespace portlist {

namespace {

class DateiSpeicher final : public PasswortSpeicher {
public:
    explicit DateiSpeicher(QString pfad) : pfad_(std::move(pfad)) {}

    std::optional<QString> lesen(const QString& schluessel) override {
        const std::optional<QJsonObject> alle = lesenAlle();
        const QJsonValue wert = alle ? alle->value(schluessel) : QJsonValue();
        if (!wert.isString()) {
            return std::nullopt;
        }
        return wert.toString();
    }

    bool schreiben(const QString& schluessel, const QString& wert) override {
        std::optional<QJsonObject> alle = lesenAlle();
        if (!alle) {
            return false;
        }
        alle->insert(schluessel, wert);
        return schreibenAlle(*alle);
    }

    bool loeschen(const QString& schluessel) override {
        std::optional<QJsonObject> alle = lesenAlle();
        if (!alle) {
            return false;
        }
        if (!alle->contains(schluessel)) {
            return true;
        }
        alle->remove(schluessel);
        return schreibenAlle(*alle);
    }

    QList<PasswortDateiProblem> nimmProbleme() override { return std::exchange(probleme_, {}); }

private:
    QString pfad_;
    QList<PasswortDateiProblem> probleme_;
    bool unlesbarGemeldet_ = false;

    // All entries; nothing when the file is there but cannot be used, so that no write replaces it.
    std::optional<QJsonObject> lesenAlle() {
        QFile f(pfad_);
        if (!f.exists()) {
            unlesbarGemeldet_ = false;
            return QJsonObject();
        }
        if (!f.open(QIODevice::ReadOnly)) {
            return unlesbar();
        }
        // A copy that others could read is made private again before it is used.
        if (f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                               QFileDevice::WriteOther)) {
            ::chmod(QFile::encodeName(pfad_).constData(), S_IRUSR | S_IWUSR);
        }
        const QByteArray inhalt = f.readAll();
        if (f.error() != QFileDevice::NoError) {
            return unlesbar();
        }
        f.close();
        unlesbarGemeldet_ = false;
        if (inhalt.trimmed().isEmpty()) {
            return QJsonObject();
        }
        QJsonParseError fehler{};
        const QJsonDocument dokument = QJsonDocument::fromJson(inhalt, &fehler);
        if (fehler.error == QJsonParseError::NoError && dokument.isObject()) {
            return dokument.object();
        }
        return beiseiteLegen();
    }

    // Moves a damaged file out of the way: its passwords may still be recovered by hand,
    // and the next write starts a new file instead of dropping them unnoticed.
    std::optional<QJsonObject> beiseiteLegen() {
        const QString basis = pfad_ + QStringLiteral(".damaged-") +
                              QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        for (int n = 1; n <= 99; ++n) {
            const QString kopie = n == 1 ? basis : basis + u'-' + QString::number(n);
            if (QFileInfo::exists(kopie)) {
                continue;
            }
            if (!QFile::rename(pfad_, kopie)) {
                break;
            }
            qWarning("portlist: the password file %s is damaged; kept as %s", qUtf8Printable(pfad_),
                     qUtf8Printable(kopie));
            probleme_.append({pfad_, kopie});
            return QJsonObject();
        }
        return unlesbar();
    }

    std::optional<QJsonObject> unlesbar() {
        if (!unlesbarGemeldet_) {
            qWarning("portlist: the password file %s cannot be used; passwords are not saved",
                     qUtf8Printable(pfad_));
            probleme_.append({pfad_, QString()});
            unlesbarGemeldet_ = true;
        }
        return std::nullopt;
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
        // The old file is replaced only when the new one is complete.
        QSaveFile datei(pfad_);
        if (!datei.open(QIODevice::WriteOnly)) {
            return false;
        }
        // The temporary file is made private before any password goes into it.
        if (!datei.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            datei.cancelWriting();
            return false;
        }
        datei.write(QJsonDocument(alle).toJson(QJsonDocument::Indented));
        return datei.commit();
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

    QList<PasswortDateiProblem> nimmProbleme() override { return ersatz_.nimmProbleme(); }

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
