/*
 * Keeps a journal of JSON lines in a current file and one rotated predecessor. zaznam builds a
 * normalised record, zapis turns it into a line and appends it under a lock, and posledni reads
 * the lines back from both files. The size check, the rotation and the append form one step under
 * that lock. File errors met while appending go to the log and not to the caller.
 */
#include "mcp/DenikAI.h"

#include "core/AtomickyZapis.h"
#include "core/Cesty.h"
#include "core/Log.h"
#include "core/SoukromaSlozka.h"
#include "core/Unicode.h"
#include "core/ZamekSouboru.h"
#include "mcp/KompaktniJson.h"
#include "store/Prepis.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <fcntl.h>
#include <unistd.h>
#include <atomic>
#include <cstring>
#include <mutex>

namespace kvelo::DenikAI {

namespace {

constexpr int maxZnakuJmena = 60;

// The caller must hold the lock: two writers rotating at once could delete the predecessor that
// one of them has just made. With a limit of 262144 and a file of 262100 bytes, a 44-byte line
// still fits and a 45-byte line rotates first. A missing file is not rotated, so a line longer
// than the limit is still written.
void pripisPodZamkem(const QString& cesta, const QByteArray& radek, qint64 limit) {
    const QFileInfo info(cesta);
    if (info.exists() && info.size() + radek.size() > limit) {
        // QFile::rename does not overwrite, so the old predecessor has to go first.
        QFile::remove(starsi(cesta));
        // When the journal cannot be rotated the line is still appended: an
        // entry matters more than the size limit. Said once per process, as
        // every later line would fail the same way.
        static std::atomic<bool> oznameno = false;
        if (!QFile::rename(cesta, starsi(cesta)) && !oznameno.exchange(true)) {
            log(QStringLiteral("Deník AI: rotace selhala, zapisuje se dál do stejného souboru"));
        }
    }
    // O_APPEND keeps a line whole even beside a writer that holds no lock.
    const int fd = ::open(QFile::encodeName(cesta).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        log(QStringLiteral("Deník AI: soubor nejde otevřít k zápisu"));
        return;
    }
    if (const int chyba = zapisVse(fd, radek)) {
        log(QStringLiteral("Deník AI: zápis selhal (%1)")
                .arg(QString::fromLocal8Bit(std::strerror(chyba))));
    }
    ::close(fd);
}

}  // namespace

QString soubor() {
    return Cesty::podpora() + QStringLiteral("/ai-pristupy.jsonl");
}

QString starsi(const QString& cesta) {
    const qsizetype lomitko = cesta.lastIndexOf(u'/');
    // A dot counts as the start of an extension only inside the file name and not as its first
    // character: "/a.b/denik" becomes "/a.b/denik.1.jsonl", with the folder's dot left alone.
    const qsizetype tecka = cesta.lastIndexOf(u'.');
    const QString bezPripony = tecka > lomitko + 1 ? cesta.left(tecka) : cesta;
    return bezPripony + QStringLiteral(".1.jsonl");
}

QString iso(const QDateTime& cas) {
    return cas.toUTC().toString(Qt::ISODate);
}

std::optional<QDateTime> zIso(const QString& text) {
    static const QRegularExpression tvar(QStringLiteral(
        "^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}(Z|[+-][0-9]{2}:[0-9]{2})$"));
    // The pattern demands a full time with an offset, because Qt's own parser also takes shorter
    // forms. It checks the shape alone; a month 13 passes it and is caught by isValid() below.
    if (!tvar.match(text).hasMatch()) {
        return std::nullopt;
    }
    const QDateTime cas = QDateTime::fromString(text, Qt::ISODate);
    if (!cas.isValid()) {
        return std::nullopt;
    }
    return cas;
}

std::optional<QString> cisteJmeno(const std::optional<QString>& jmeno) {
    if (!jmeno) {
        return std::nullopt;
    }
    // Cleaning and trimming come before the cut, so blanks at the start do not use up the 60
    // characters.
    const QString ciste = Unicode::bezRidicichZnaku(*jmeno).trimmed();
    if (ciste.isEmpty()) {
        return std::nullopt;
    }
    return Unicode::prvniZnaky(ciste, maxZnakuJmena);
}

ZaznamPristupu zaznam(const std::optional<QString>& klient, const QString& nastroj,
                      const QStringList& ids, const QString& vysledek, const QDateTime& cas) {
    QStringList platne;
    QSet<QString> videne;
    for (const QString& id : ids) {
        if (Prepis::platneId(id) && !videne.contains(id)) {
            videne.insert(id);
            platne.append(id);
        }
    }
    // The count is taken before the list is cut: 25 distinct valid ids give 20 stored ids and a
    // count of 25. The values are positional and must follow the order that ZaznamPristupu
    // expects.
    return {iso(cas),
            cisteJmeno(klient),
            Unicode::prvniZnaky(nastroj, maxZnakuJmena),
            platne.mid(0, maxIds),
            static_cast<int>(platne.size()),
            vysledek};
}

void zapis(const ZaznamPristupu& zaznam, const QString& cesta, qint64 limit) {
    static std::mutex zamek;
    const std::lock_guard drzim(zamek);
    // The line feed belongs to the line, so the size check counts it, and posledni splits the file
    // on it.
    const QByteArray radek = kompaktniJson(zaznam.json()) + '\n';
    vytvorSoukromouSlozku(QFileInfo(cesta).path());
    ZamekSouboru::s(cesta, [&] { pripisPodZamkem(cesta, radek, limit); });
}

QList<ZaznamPristupu> posledni(int pocet, const QString& cesta) {
    QList<ZaznamPristupu> vysledek;
    for (const QString& soubor : {cesta, starsi(cesta)}) {
        // The rotated file is opened only when the current one gave too few records; a count of
        // zero or less reads nothing.
        if (vysledek.size() >= pocet) {
            break;
        }
        QFile f(soubor);
        if (!f.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QList<QByteArray> radky = f.readAll().split('\n');
        // Lines are appended, so going backwards gives the newest first. The line feed at the end
        // of the file leaves an empty last element, which is skipped.
        for (auto it = radky.crbegin(); it != radky.crend() && vysledek.size() < pocet; ++it) {
            if (it->isEmpty()) {
                continue;
            }
            if (std::optional<ZaznamPristupu> z = ZaznamPristupu::zRadku(*it)) {
                vysledek.append(*z);
            }
        }
    }
    return vysledek;
}

}  // namespace kvelo::DenikAI
