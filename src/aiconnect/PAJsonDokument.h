#pragma once

#include "aiconnect/PAJson.h"
#include "aiconnect/PAJsonNova.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace kvelo {

// Where the entry `jmeno` of the section `sekce` stands in a document.
struct PAJsonNalez {
    enum class Druh {
        zaznam,
        prazdny,
        korenNeniObjekt,
        chybiSekce,
        sekceNeniObjekt,
        dvojznacne,
        bezZaznamu
    };

    Druh druh = Druh::prazdny;
    // The entry's value, for `zaznam`.
    std::optional<PAJsonUzel> uzel;
};

// A client's JSON or JSONC configuration, edited in place: the new bytes are
// the old ones with a few splices, laid out in the file's own indentation and
// line breaks, so that everything but the one entry stays byte for byte.
class PAJsonDokument {
public:
    PAJsonDokument(QByteArray bajty, std::optional<PAJsonUzel> koren, bool jeJsonc);

    // Strict JSON first; JSONC only when allowed and the strict read failed.
    // A missing file is read as empty data.
    static PAJsonDokument nacti(const QByteArray& data, bool povolitJsonc);

    const QByteArray& bajty() const { return m_bajty; }
    const std::optional<PAJsonUzel>& koren() const { return m_koren; }
    bool jeJsonc() const { return m_jeJsonc; }

    PAJsonNalez najdi(const QString& sekce, const QString& jmeno) const;
    // Nothing when the entry already holds `hodnota`.
    std::optional<QByteArray> sNastavenym(const QString& sekce, const QString& jmeno,
                                          const PAJsonNova& hodnota) const;
    // Nothing when there is no entry to remove.
    std::optional<QByteArray> bezZaznamu(const QString& sekce, const QString& jmeno) const;
    // Whether `nove` is this document with only the entry set to `ocekavany`
    // (or removed, without it), read back by this reader and, for strict
    // JSON, by an independent one.
    bool overUpravu(const QByteArray& nove, const QString& sekce, const QString& jmeno,
                    const std::optional<PAJsonNova>& ocekavany) const;

private:
    struct Uprava {
        qint64 od;
        qint64 po;
        QString text;
    };
    struct Rozsah {
        qint64 od;
        qint64 po;
    };
    struct KonecRadku {
        bool prazdny;
        qint64 konecVcetneNL;
    };

    QString jednotka() const;
    QString nl() const;
    qint64 zacatekRadku(qint64 p) const;
    std::optional<qint64> radekZaKomentarem(qint64 p) const;
    QString odsazeniRadku(qint64 p) const;
    bool jenOdsazeniPred(qint64 p) const;
    bool jenBileZnaky(qint64 a, qint64 b) const;
    KonecRadku zbytekRadkuPrazdny(qint64 od) const;
    std::vector<Uprava> vlozeni(const PAJsonUzel& o, const QString& klic,
                                const PAJsonNova& hodnota) const;
    std::vector<Rozsah> vystrizeni(const PAJsonUzel& z, size_t k) const;
    QByteArray aplikuj(std::vector<Uprava> upravy) const;
    // The section and the entry's index in it, or the finding that says why
    // there is none.
    PAJsonNalez::Druh hledej(const QString& sekce, const QString& jmeno,
                             const PAJsonUzel** sekceUzel, size_t* index) const;

    static std::optional<PAJsonUzel> bezKvelo(std::optional<PAJsonUzel> koren, const QString& sekce,
                                              const QString& jmeno);

    QByteArray m_bajty;
    std::optional<PAJsonUzel> m_koren;
    bool m_jeJsonc;
};

}  // namespace kvelo
