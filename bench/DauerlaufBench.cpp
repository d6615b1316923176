// Months of unattended automatic reading in one process: the long-run
// harness of reliability/ (ten simulated loggers on two connections, 20
// daily jobs at the full hours, every run checked), VENTOLO_TAGE simulated
// days (default 30). After each day it prints the process's resident memory
// (VmRSS), the day's runs, reads, files and report lines, and the sizes of
// the report and the settings file; at the end the memory growth from the
// first day to the last. Exit status 1 when a check failed.

#include "Dauerlauf.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <malloc.h>

namespace {

// A figure of this process's memory in kB from /proc/self/status ("VmRSS:",
// "RssAnon:", "RssFile:").
long statusKb(const QByteArray& schluessel) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& zeile : f.readAll().split('\n')) {
        if (zeile.startsWith(schluessel)) {
            return zeile.mid(schluessel.size()).trimmed().split(' ').value(0).toLong();
        }
    }
    return -1;
}

// The resident set in all.
long vmRssKb() {
    return statusKb("VmRSS:");
}

// The part of the resident set that is the process's own data (heap, stacks),
// as opposed to pages of the program and its libraries read in from disk,
// which grow as code runs for the first time.
long rssAnonKb() {
    return statusKb("RssAnon:");
}

// Bytes the allocator has handed out and not got back, in kB: grows with a
// leak, where the resident set may also grow with fragmentation alone.
long heapKb() {
    return static_cast<long>(mallinfo2().uordblks / 1024);
}

// Freed memory the allocator keeps for reuse, in kB: when the resident set
// grows with this and not with the memory in use, nothing is leaked.
long freiKb() {
    return static_cast<long>(mallinfo2().fordblks / 1024);
}

} // namespace

int main(int argc, char** argv) {
    // The loggers' clocks keep standard time all year: a zone without
    // daylight saving time keeps the civil clock on theirs.
    setenv("TZ", "UTC", 1);
    tzset();
    QCoreApplication app(argc, argv);
    const int tage = DauerlaufTage(30);

    QElapsedTimer gesamt;
    gesamt.start();
    Dauerlauf lauf;
    if (!lauf.bereit()) {
        std::fprintf(stderr, "%s\n", qPrintable(lauf.fehler().join('\n')));
        return 1;
    }
    std::printf("start: VmRSS %ld kB\n", vmRssKb());
    std::printf("%4s %6s %5s %6s %6s %6s %9s %10s %11s %8s %7s %7s %7s %7s %7s\n", "day", "steps", "runs",
                "reads", "files", "lines", "values", "report_B", "settings_B", "files_n", "wall_s", "rss_kB",
                "anon_kB", "heap_kB", "free_kB");
    long rssTag1 = 0;
    long anonTag1 = 0;
    long anon = 0;
    long heapTag1 = 0;
    long rss = 0;
    int laeufe = 0, lesungen = 0, dateien = 0, zeilen = 0;
    qint64 werte = 0;
    for (int tag = 1; tag <= tage; ++tag) {
        QElapsedTimer uhr;
        uhr.start();
        const DauerlaufTag t = lauf.naechsterTag();
        rss = vmRssKb();
        anon = rssAnonKb();
        if (tag == 1) {
            rssTag1 = rss;
            anonTag1 = anon;
            heapTag1 = heapKb();
        }
        laeufe += t.laeufe;
        lesungen += t.lesungen;
        dateien += t.dateien;
        zeilen += t.zeilen;
        werte += t.werte;
        std::printf("%4d %6d %5d %6d %6d %6d %9lld %10lld %11lld %8d %7.1f %7ld %7ld %7ld %7ld\n", t.tag,
                    t.schritte, t.laeufe, t.lesungen, t.dateien, t.zeilen, static_cast<long long>(t.werte),
                    static_cast<long long>(t.berichtBytes), static_cast<long long>(t.einstellungenBytes),
                    t.dateienImOrdner, static_cast<double>(uhr.elapsed()) / 1000.0, rss, anon, heapKb(),
                    freiKb());
        std::fflush(stdout);
    }
    std::printf("total: %d days, %d runs, %d reads, %d files, %d report lines, %lld values checked, %.0f s\n",
                tage, laeufe, lesungen, dateien, zeilen, static_cast<long long>(werte),
                static_cast<double>(gesamt.elapsed()) / 1000.0);
    std::printf("VmRSS day 1: %ld kB, day %d: %ld kB, growth %ld kB\n", rssTag1, tage, rss, rss - rssTag1);
    std::printf("of it the process's own data (RssAnon) day 1: %ld kB, day %d: %ld kB, growth %ld kB\n",
                anonTag1, tage, anon, anon - anonTag1);
    std::printf("heap in use day 1: %ld kB, day %d: %ld kB, growth %ld kB\n", heapTag1, tage, heapKb(),
                heapKb() - heapTag1);
    std::printf("faults: %d\n", lauf.fehlerzahl());
    for (const QString& f : lauf.fehler()) {
        std::printf("  %s\n", qPrintable(f));
    }
    return lauf.fehlerzahl() == 0 ? 0 : 1;
}
