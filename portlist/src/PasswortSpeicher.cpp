/*
 * Stores passwords either in one private JSON file or in the desktop keyring, with that file as
 * the fallback, both behind the PasswortSpeicher interface. DateiSpeicher reads the whole file
 * into a wiped buffer, changes one entry and writes the whole file back through QSaveFile. An
 * unusable file makes reads and writes fail, and a damaged one is renamed aside and reported
 * through nimmProbleme. KeyringSpeicher runs each keyring job to its end through fuehreAus. Once a
 * job times out or fails with anything but a missing entry, the keyring is switched off for that
 * object and every later call goes to the file.
 */
#include "portlist/PasswortSpeicher.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>
#include <algorithm>
#include <qt6keychain/keychain.h>
#include <sys/stat.h>
#include <utility>

#include "GeheimeListe.h"

namespace portlist {

namespace {

// Keeps no cache: every call reads the whole file again, so two objects on the same path see each
// other's changes at their next call.
class DateiSpeicher final : public PasswortSpeicher {
public:
    explicit DateiSpeicher(QString pfad) : pfad_(std::move(pfad)) {}

    std::optional<GeheimerText> lesen(const QString& schluessel) override {
        const std::optional<GeheimeListe> alle = lesenAlle();
        // A missing file counts as an empty list, so a missing file, a missing name and an
        // unusable file all end in nothing here.
        const GeheimerText* wert = alle ? FindeGeheimnis(*alle, schluessel) : nullptr;
        if (!wert) {
            return std::nullopt;
        }
        return *wert;
    }

    bool schreiben(const QString& schluessel, const GeheimerText& wert) override {
        std::optional<GeheimeListe> alle = lesenAlle();
        // An unusable file is never overwritten: the write fails and the file stays as it is for
        // recovery.
        if (!alle) {
            return false;
        }
        SetzeGeheimnis(*alle, schluessel, wert);
        return schreibenAlle(*alle);
    }

    bool loeschen(const QString& schluessel) override {
        std::optional<GeheimeListe> alle = lesenAlle();
        if (!alle) {
            return false;
        }
        const auto vorher = alle->size();
        alle->erase(std::remove_if(alle->begin(), alle->end(),
                                   [&](const auto& eintrag) { return eintrag.first == schluessel; }),
                    alle->end());
        // Nothing removed means nothing to write, which counts as success; remove_if drops every
        // entry of that name, not just the first.
        return alle->size() == vorher || schreibenAlle(*alle);
    }

    // Hands the collected problems to the caller and leaves the list empty, so each problem is
    // reported once.
    QList<PasswortDateiProblem> nimmProbleme() override { return std::exchange(probleme_, {}); }

private:
    QString pfad_;
    QList<PasswortDateiProblem> probleme_;
    // Keeps unlesbar from warning again on every access; it is reset after a successful read or
    // when the file is gone.
    bool unlesbarGemeldet_ = false;

    // All entries; nothing when the file is there but cannot be used, so that no write replaces it.
    // The file is read unbuffered straight into a wiped buffer.
    std::optional<GeheimeListe> lesenAlle() {
        QFile f(pfad_);
        if (!f.exists()) {
            unlesbarGemeldet_ = false;
            // A missing file is an empty store, not an error; the first write creates it.
            return GeheimeListe();
        }
        if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            return unlesbar();
        }
        // A copy that others could read is made private again before it is used.
        if (f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                               QFileDevice::WriteOther)) {
            ::chmod(QFile::encodeName(pfad_).constData(), S_IRUSR | S_IWUSR);
        }
        // No password file is this large; a larger one is damaged.
        constexpr qint64 MaxBytes = 1 << 20;
        const qint64 groesse = f.size();
        // MaxBytes is 1 << 20, which is 1048576 bytes, so a file of 1048577 bytes is moved aside
        // unread.
        if (groesse > MaxBytes) {
            return beiseiteLegen();
        }
        GeheimerText inhalt = GeheimerText::mitGroesse(groesse);
        qint64 gelesen = 0;
        // Reads until the expected size is reached; a short read stops the loop, and unless the
        // device reports an error, only the bytes read so far are parsed.
        while (gelesen < groesse) {
            const qint64 n = f.read(inhalt.schreibbar() + gelesen, groesse - gelesen);
            if (n <= 0) {
                break;
            }
            gelesen += n;
        }
        if (f.error() != QFileDevice::NoError) {
            return unlesbar();
        }
        f.close();
        unlesbarGemeldet_ = false;
        const QByteArrayView bytes(inhalt.data(), gelesen);
        // An empty or whitespace-only file is taken as an empty list rather than as damaged.
        if (bytes.trimmed().isEmpty()) {
            return GeheimeListe();
        }
        std::optional<GeheimeListe> liste = LeseGeheimeListe(bytes);
        if (liste) {
            return liste;
        }
        // Bytes that are no JSON object count as damaged rather than unreadable, so the file is
        // set aside and an empty list is returned.
        return beiseiteLegen();
    }

    // Moves a damaged file out of the way: its passwords may still be recovered by hand,
    // and the next write starts a new file instead of dropping them unnoticed.
    std::optional<GeheimeListe> beiseiteLegen() {
        const QString basis = pfad_ + QStringLiteral(".damaged-") +
                              QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        for (int n = 1; n <= 99; ++n) {
            // Example: the first try is basis itself; if that name is taken, basis-2 up to
            // basis-99 are tried in turn.
            const QString kopie = n == 1 ? basis : basis + u'-' + QString::number(n);
            if (QFileInfo::exists(kopie)) {
                continue;
            }
            // A failed rename stops the search: the damaged file stays in place and is treated as
            // unusable, so no write replaces it.
            if (!QFile::rename(pfad_, kopie)) {
                break;
            }
            qWarning("portlist: the password file %s is damaged; kept as %s", qUtf8Printable(pfad_),
                     qUtf8Printable(kopie));
            probleme_.append({pfad_, kopie});
            return GeheimeListe();
        }
        return unlesbar();
    }

    // Returns nothing, so callers refuse to write; the problem entry it records has an empty
    // second path.
    std::optional<GeheimeListe> unlesbar() {
        if (!unlesbarGemeldet_) {
            qWarning("portlist: the password file %s cannot be used; passwords are not saved",
                     qUtf8Printable(pfad_));
            probleme_.append({pfad_, QString()});
            unlesbarGemeldet_ = true;
        }
        return std::nullopt;
    }

    bool schreibenAlle(const GeheimeListe& alle) const {
        const QFileInfo info(pfad_);
        // A missing directory is created and made owner-only; an existing one keeps its
        // permissions.
        if (!QDir().exists(info.absolutePath())) {
            if (!QDir().mkpath(info.absolutePath())) {
                return false;
            }
            QFile::setPermissions(info.absolutePath(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        // The old file is replaced only when the new one is complete.
        // Unbuffered, so that the passwords go from their wiped buffer straight to the file.
        QSaveFile datei(pfad_);
        if (!datei.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            return false;
        }
        // The temporary file is made private before any password goes into it.
        if (!datei.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            datei.cancelWriting();
            return false;
        }
        const GeheimerText json = SchreibeGeheimeListe(alle);
        // A short write discards the temporary file, so the old file stays intact.
        if (datei.write(json.data(), json.size()) != json.size()) {
            datei.cancelWriting();
            return false;
        }
        return datei.commit();
    }
};

// Runs one keyring job to its end (or a time limit) on a local event loop.
struct KeyringErgebnis {
    // Stays false when the time limit ends the loop before the job has finished.
    bool fertig = false;
    QKeychain::Error fehler = QKeychain::OtherError;
    GeheimerText text;
};

KeyringErgebnis fuehreAus(QKeychain::Job* job) {
    auto ergebnis = std::make_shared<KeyringErgebnis>();
    QEventLoop schleife;
    job->setAutoDelete(true);
    QObject::connect(job, &QKeychain::Job::finished, &schleife, [ergebnis, &schleife](QKeychain::Job* j) {
        ergebnis->fertig = true;
        ergebnis->fehler = j->error();
        if (auto* lesen = qobject_cast<QKeychain::ReadPasswordJob*>(j)) {
            ergebnis->text = GeheimerText::ausText(lesen->textData());
        }
        schleife.quit();
    });
    // Ten-second limit: the loop quits even when the keyring never answers, and fertig stays
    // false.
    QTimer::singleShot(10000, &schleife, &QEventLoop::quit);
    job->start();
    // A job that already finished during start needs no loop; exec would otherwise wait for the
    // timer.
    if (!ergebnis->fertig) {
        schleife.exec();
    }
    return *ergebnis;
}

class KeyringSpeicher final : public PasswortSpeicher {
public:
    explicit KeyringSpeicher(const QString& ersatzPfad) : ersatz_(ersatzPfad) {}

    std::optional<GeheimerText> lesen(const QString& schluessel) override {
        // Once switched off, the keyring is not asked again for the life of this object.
        if (!keyringTot_) {
            auto* job = new QKeychain::ReadPasswordJob(Dienst);
            job->setKey(schluessel);
            KeyringErgebnis e = fuehreAus(job);
            if (e.fertig && e.fehler == QKeychain::NoError) {
                return std::move(e.text);
            }
            // A missing entry leaves the keyring on, while timeouts and other errors switch it
            // off; in every case without a value the file is asked.
            if (!e.fertig || e.fehler != QKeychain::EntryNotFound) {
                abschalten();
            }
        }
        // Entries written while no keyring answered are still found.
        return ersatz_.lesen(schluessel);
    }

    bool schreiben(const QString& schluessel, const GeheimerText& wert) override {
        if (!keyringTot_) {
            auto* job = new QKeychain::WritePasswordJob(Dienst);
            job->setKey(schluessel);
            // The keyring takes a Qt text; its copies and the desktop bus's are out of reach.
            QString text = wert.alsText();
            job->setTextData(text);
            WischeText(text);
            const KeyringErgebnis e = fuehreAus(job);
            if (e.fertig && e.fehler == QKeychain::NoError) {
                // The file's entry for this key is removed, so no older password stays behind
                // there; the result of that removal is ignored.
                ersatz_.loeschen(schluessel);
                return true;
            }
            abschalten();
        }
        // Reached when the keyring is off or this write just failed, so the password still gets
        // saved in the file.
        return ersatz_.schreiben(schluessel, wert);
    }

    QList<PasswortDateiProblem> nimmProbleme() override { return ersatz_.nimmProbleme(); }

    bool loeschen(const QString& schluessel) override {
        bool ok = true;
        if (!keyringTot_) {
            auto* job = new QKeychain::DeletePasswordJob(Dienst);
            job->setKey(schluessel);
            const KeyringErgebnis e = fuehreAus(job);
            // EntryNotFound is fine for a delete; the file entry is removed in every case, since
            // it may hold a copy written while the keyring was off.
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

    // Logs only at the first switch-off; later calls just keep the flag set.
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
