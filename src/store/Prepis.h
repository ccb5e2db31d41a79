#pragma once

#include "store/Odstavec.h"
#include "store/StavSouboru.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <optional>

namespace kvelo {

// One transcript: a Markdown file with a front matter of "key: value" lines
// between two "---" lines, a title heading and timed paragraphs. Kvelo writes
// the file byte for byte the same way every time and reads it back leniently,
// because people, other programs and older versions edit these files too.
// Records are plain values; any thread may build, copy and parse them.
struct Prepis {
    // The values as they were read from the file. A save compares them with
    // the record and with the file on disk to merge changes made elsewhere.
    struct Zaklad {
        QString nazev;
        QString projekt;
        QDateTime datum;
        double delka = 0;
        QString zdroj;
        std::optional<QString> aplikace;
        std::optional<QString> popis;
        QStringList mluvci;
        QStringList navic;
        // A hash of the body, comparable only within the running process;
        // for a record read without its body (nactiBezTela), a hash of the
        // file's status at the read instead, which changes with the body.
        std::size_t teloOtisk = 0;

        friend bool operator==(const Zaklad&, const Zaklad&) = default;
    };

    QString id;
    QString nazev;
    QString projekt;   // read from the folder, never from the file
    QDateTime datum;   // when the meeting started
    double delka = 0;  // seconds
    QString zdroj;     // "mac", "iphone", "icloud", "plaud"...
    std::optional<QString> aplikace;
    std::optional<QString> popis;
    QStringList mluvci;  // in the order of their first appearance
    QString telo;        // the paragraphs, without front matter and title
    QString url;         // the file's absolute path
    // Front-matter lines the reader does not know, written back unchanged.
    QStringList navic;
    std::optional<Zaklad> zaklad;
    // Stands for a file not downloaded yet; its body is a notice.
    bool odlozeny = false;
    // The body was left in the file (pustTelo): `telo` is empty, and
    // sTelem() reads it. A save takes the body from the file.
    bool teloVSouboru = false;

    friend bool operator==(const Prepis&, const Prepis&) = default;

    // The whole file text.
    QString markdown() const;

    // The record of a file's text, or nothing without the two "---" lines or
    // an acceptable id. The location decides the project and the fallback
    // title; every other defect falls back to a default.
    // A text handed over whole (moved) becomes the body without a copy.
    static std::optional<Prepis> parsuj(QString text, const QString& url);

    // The largest transcript file read. A day of talk is a few megabytes of
    // text: anything far larger is not a transcript, and reading it would
    // only take the memory the rest of the library needs.
    static constexpr qint64 nejvetsiSoubor = 64 * 1024 * 1024;

    // How far into a file its front matter may reach (in bytes, its
    // closing "---" included). A header is a few hundred bytes; one whose
    // closing line lies further is no header, so that a file holding a title
    // of megabytes is not read as one nor kept whole in the header cache.
    static constexpr qsizetype nejdelsiHlavicka = 64 * 1024;

    // Reads and parses a file; nothing when it cannot be read, is not a
    // regular file of at most nejvetsiSoubor bytes (logged), is not UTF-8
    // or is no transcript. A file the store reports as not downloaded gives
    // the store's placeholder and is not read.
    static std::optional<Prepis> nacti(const QString& url);
    // The record of a file as nacti and then pustTelo make it, from the
    // file's beginning alone, read up to the end of its header: a list of
    // the library decodes a few hundred bytes of each file, not whole
    // transcripts. A file is refused for the same reasons as by nacti,
    // except that its bytes are checked to be UTF-8 only as far as they are
    // read.
    static std::optional<Prepis> nactiBezTela(const QString& url);

    // Lets go of the body, which stays in the file: a library of ten
    // thousand long calls is listed, searched and saved without holding every
    // body. A placeholder keeps its notice.
    void pustTelo();
    // The record with its body: itself when it holds it, else read again
    // from its file; nothing when the file is gone, cannot be read or holds
    // another transcript now.
    std::optional<Prepis> sTelem() const;

    QList<Odstavec> odstavce() const;
    static QList<Odstavec> parsujOdstavce(const QString& text);
    // The paragraphs of a body one at a time, in order, as parsujOdstavce
    // lists them; stops when `dalsi` returns false.
    static void proOdstavce(const QString& text, const std::function<bool(Odstavec&&)>& dalsi);

    // Whether a text has the form of a transcript's id: the time of the
    // recording with suffixes of letters and digits, or an id imported from
    // a recorder ("plaud-", a kind, "_", letters and digits), of at most
    // nejdelsiId characters.
    static bool platneId(const QString& id);

    // The longest id taken from a file. Kvelo's own are the recording's time
    // (15 characters) with a counter, a placeholder's mark and hash or a
    // copy's "-kopie" with its number, an imported recorder's about 40; a
    // longer one is a damaged or planted field, which would otherwise be
    // repeated whole in every list, search answer and journal record.
    static constexpr qsizetype nejdelsiId = 100;

    // The project of a file: the folder directly under the transcripts
    // folder, "Nezařazeno" for a file at its top, and the name of the holding
    // folder for a file elsewhere.
    static QString projektPodleCesty(const QString& url);

    // "yyyy-MM-dd HHmm", a space, the safe title and ".md".
    static QString nazevSouboru(const QDateTime& datum, const QString& nazev);

    Zaklad otisk() const;

    // The mixed recording in the recording's folder, and whether it exists.
    QString audioURL() const;
    bool maAudio() const;

    // Pieces of the body between spaces and line feeds.
    int pocetSlov() const;
};

// The body of a list of paragraphs: one block per paragraph, an empty line
// between blocks, no trailing line feed.
QString telo(const QList<Odstavec>& odstavce);

// What loading a file needs of the transcript store: the state of files that
// a sync service has not downloaded yet, their placeholder records, and the
// header cache. kvelo::zapoj() installs the store's implementation; loading
// before it is a programming error (std::logic_error).
class NacitaniZeSkladu {
public:
    virtual ~NacitaniZeSkladu() = default;
    virtual std::optional<Sklad::StavSouboru> stavSouboru(const QString& url) const = 0;
    virtual Prepis zastupny(const QString& url, const Sklad::StavSouboru& stav) const = 0;
    // `hlavicka` is the file's header, as Sklad::hlavicka cuts it.
    virtual void zapamatujHlavicku(const QString& url, const QString& hlavicka,
                                   const Sklad::StavSouboru& stav) const = 0;
};

// Installs the store's side of loading; the object must outlive every load.
// nullptr reads plainly: every file counts as downloaded.
void nastavNacitaniZeSkladu(const NacitaniZeSkladu* sklad);

}  // namespace kvelo
