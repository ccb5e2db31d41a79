#include "updates/SouboryInstalace.h"

#include "updates/InstalaceAktualizace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kvelo::SouboryInstalace {

namespace {

[[noreturn]] void chyba(const QString& text) {
    throw ChybaInstalace(text.toStdString());
}

QString chybaSystemu() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

std::optional<struct stat> lstatCesty(const QString& cesta) {
    struct stat s {};
    if (::lstat(QFile::encodeName(cesta).constData(), &s) != 0) {
        return std::nullopt;
    }
    return s;
}

// The tree's files and links, relative to it; its folders only hold them.
void souboryStromu(const QDir& koren, const QString& slozka, QStringList& vysledek) {
    for (const QFileInfo& i : QDir(slozka).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                         QDir::System | QDir::NoDotAndDotDot)) {
        if (i.isDir() && !i.isSymLink()) {
            souboryStromu(koren, i.filePath(), vysledek);
        } else {
            vysledek.append(koren.relativeFilePath(i.filePath()));
        }
    }
}

void uloz(const QString& instalace, const QStringList& soubory) {
    const QString cesta = QDir(instalace).filePath(seznam());
    QSaveFile f(cesta);
    if (!QDir().mkpath(QFileInfo(cesta).path()) || !f.open(QIODevice::WriteOnly) ||
        (!soubory.isEmpty() &&
         f.write((soubory.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) < 0) ||
        !f.commit()) {
        chyba(QStringLiteral("seznam souborů instalace nejde zapsat: ") + f.errorString());
    }
}

QStringList sjednoceni(const QStringList& a, const QStringList& b) {
    QStringList v = a + b;
    v.sort();
    v.removeDuplicates();
    return v;
}

// A fresh hidden name beside the file's place, so that the rename over the
// place stays in one folder; empty when none can be made there.
QString vedle(const QString& cesta) {
    const QFileInfo i(cesta);
    QByteArray sablona = QFile::encodeName(i.path() + QStringLiteral("/.") + i.fileName() +
                                           QStringLiteral(".kvelo-nova-XXXXXX"));
    if (!QDir().mkpath(i.path())) {
        return {};
    }
    const int fd = ::mkstemp(sablona.data());
    if (fd < 0) {
        return {};
    }
    ::close(fd);
    return QFile::decodeName(sablona);
}

bool prejmenuj(const QString& z, const QString& na) {
    return ::rename(QFile::encodeName(z).constData(), QFile::encodeName(na).constData()) == 0;
}

}  // namespace

QString seznam() {
    return QStringLiteral("libexec/kvelo/seznam-souboru");
}

QStringList nacti(const QString& instalace) {
    QFile f(QDir(instalace).filePath(seznam()));
    if (!f.open(QIODevice::ReadOnly)) {
        chyba(QStringLiteral("instalace nemá seznam svých souborů (") + seznam() +
              QStringLiteral("), aktualizace by nevěděla, co smí nahradit; nainstaluj Kvelo "
                             "znovu přes cmake --install"));
    }
    QStringList soubory;
    int cislo = 0;
    for (const QByteArray& radek : f.readAll().split('\n')) {
        ++cislo;
        if (radek.isEmpty()) {
            continue;
        }
        const auto casti = InstalaceAktualizace::castiCesty(QFile::decodeName(radek));
        if (!casti) {
            chyba(QStringLiteral("seznam souborů instalace je poškozený (řádek %1)").arg(cislo));
        }
        soubory.append(casti->join(QLatin1Char('/')));
    }
    return soubory;
}

void vymen(const QString& strom, const QString& instalace) {
    const QStringList stare = nacti(instalace);
    const QSet<QString> kvelova(stare.cbegin(), stare.cend());
    const QDir cil(instalace);
    QStringList nove;
    souboryStromu(QDir(strom), strom, nove);
    nove.removeAll(seznam());
    nove.sort();
    // The program last: until then the old one starts with its old helpers.
    std::stable_partition(nove.begin(), nove.end(),
                          [](const QString& s) { return s != QLatin1String("bin/kvelo"); });
    for (const QString& s : nove) {
        const auto stav = lstatCesty(cil.filePath(s));
        if (stav && S_ISDIR(stav->st_mode)) {
            chyba(QStringLiteral("na místě „%1“ je v instalaci složka").arg(s));
        }
        if (stav && !kvelova.contains(s)) {
            chyba(
                QStringLiteral("„%1“ v instalaci nepatří Kvelu, aktualizace ho nepřepíše").arg(s));
        }
    }

    // Until the end, the list names the new files as well, so that an update
    // cut short leaves none of them unlisted.
    uloz(instalace, sjednoceni(stare, nove));
    QStringList pripravene;
    for (const QString& s : nove) {
        const QString kam = vedle(cil.filePath(s));
        if (!kam.isEmpty()) {
            pripravene.append(kam);
        }
        if (kam.isEmpty() || !prejmenuj(QDir(strom).filePath(s), kam)) {
            const QString duvod = chybaSystemu();
            for (const QString& p : pripravene) {
                ::unlink(QFile::encodeName(p).constData());
            }
            uloz(instalace, stare);
            chyba(QStringLiteral("„%1“ nejde připravit v instalaci: %2").arg(s, duvod));
        }
    }
    for (qsizetype i = 0; i < nove.size(); ++i) {
        if (!prejmenuj(pripravene[i], cil.filePath(nove[i]))) {
            chyba(QStringLiteral("„%1“ nejde dát na místo: %2").arg(nove[i], chybaSystemu()));
        }
    }
    // An old file that cannot be removed stays on the list: it is still Kvelo's.
    const QSet<QString> zustava(nove.cbegin(), nove.cend());
    QStringList zbyle;
    for (const QString& s : stare) {
        const auto stav = lstatCesty(cil.filePath(s));
        if (!zustava.contains(s) && stav && !S_ISDIR(stav->st_mode) &&
            ::unlink(QFile::encodeName(cil.filePath(s)).constData()) != 0) {
            zbyle.append(s);
        }
    }
    uloz(instalace, sjednoceni(nove, zbyle));
    QDir(strom).removeRecursively();
}

}  // namespace kvelo::SouboryInstalace
