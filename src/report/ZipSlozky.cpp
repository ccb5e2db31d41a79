#include "report/Hlaseni.h"

#include "core/AtomickyZapis.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <zip.h>

#include <memory>

namespace kvelo::Hlaseni {

namespace {

// Adds the folder's files and subfolders under `predpona` ("name/"),
// sorted, so that the archive lists them in a stable order.
// Unpacked, the folders are the recipient's own 0755 and the files 0644,
// whatever the package's private modes were: nothing becomes writable for
// everyone.
bool nastavPrava(zip_t* zip, zip_int64_t index, mode_t mod) {
    return index >= 0 && zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0,
                                                          ZIP_OPSYS_UNIX,
                                                          static_cast<zip_uint32_t>(mod) << 16) == 0;
}

bool pridejSlozku(zip_t* zip, const QString& slozka, const QString& predpona) {
    if (!nastavPrava(zip, zip_dir_add(zip, predpona.toUtf8().constData(), ZIP_FL_ENC_UTF_8),
                     S_IFDIR | 0755)) {
        return false;
    }
    const QFileInfoList polozky = QDir(slozka).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
        QDir::Name);
    for (const QFileInfo& info : polozky) {
        const QString nazev = predpona + info.fileName();
        if (info.isDir()) {
            if (!pridejSlozku(zip, info.filePath(), nazev + u'/')) {
                return false;
            }
            continue;
        }
        const QByteArray cesta = QFile::encodeName(info.filePath());
        zip_source_t* zdroj = zip_source_file(zip, cesta.constData(), 0, -1);
        if (zdroj == nullptr) {
            return false;
        }
        const zip_int64_t index =
            zip_file_add(zip, nazev.toUtf8().constData(), zdroj, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(zdroj);
            return false;
        }
        if (!nastavPrava(zip, index, S_IFREG | 0644)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The archive is put together in memory and written in one atomic step: no
// half-written zip is ever left under its name, and libzip needs no
// temporary file beside it.
bool zabal(const QString& slozka, const QString& cil) {
    zip_error_t chyba;
    zip_error_init(&chyba);
    zip_source_t* pamet = zip_source_buffer_create(nullptr, 0, 0, &chyba);
    if (pamet == nullptr) {
        return false;
    }
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> drzena(pamet, &zip_source_free);
    zip_t* zip = zip_open_from_source(pamet, ZIP_TRUNCATE, &chyba);
    if (zip == nullptr) {
        return false;
    }
    // The archive's close releases its source; the data is read after it.
    zip_source_keep(pamet);
    const QFileInfo info(slozkaBalicku(slozka));
    if (!pridejSlozku(zip, info.filePath(), info.fileName() + u'/')) {
        zip_discard(zip);
        return false;
    }
    // The files are read only now, when the archive is written.
    if (zip_close(zip) < 0) {
        zip_discard(zip);
        return false;
    }
    if (zip_source_open(pamet) < 0) {
        return false;
    }
    QByteArray data;
    char blok[65536];
    zip_int64_t precteno = 0;
    while ((precteno = zip_source_read(pamet, blok, sizeof blok)) > 0) {
        data.append(blok, static_cast<qsizetype>(precteno));
    }
    zip_source_close(pamet);
    if (precteno < 0) {
        return false;
    }
    try {
        zapisAtomicky(cil, data, 0600);
    } catch (const ChybaZapisu&) {
        return false;
    }
    return true;
}

bool jeArchivBalicku(const QString& cesta, const QString& nazev) {
    int kod = 0;
    std::unique_ptr<zip_t, decltype(&zip_discard)> zip(
        zip_open(QFile::encodeName(cesta).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &kod),
        &zip_discard);
    if (!zip) {
        return false;
    }
    const QString slozka = nazev + u'/';
    const zip_int64_t pocet = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < pocet; ++i) {
        const char* jmeno = zip_get_name(zip.get(), static_cast<zip_uint64_t>(i), 0);
        const QString polozka = jmeno == nullptr ? QString() : QString::fromUtf8(jmeno);
        if (!polozka.startsWith(slozka)) {
            return false;
        }
        QString vBalicku = polozka.mid(slozka.size());
        const bool jeSlozka = vBalicku.endsWith(u'/');
        if (jeSlozka) {
            vBalicku.chop(1);
        }
        if (!vBalicku.isEmpty() && !jeMistoBalicku(vBalicku, jeSlozka)) {
            return false;
        }
    }
    return pocet > 0;
}

}  // namespace kvelo::Hlaseni
