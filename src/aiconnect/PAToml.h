#pragma once

#include "aiconnect/PAChyba.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kvelo {

// One table header line, [a.b] or [[a.b]].
struct PATomlTabulka {
    QStringList cesta;  // decoded parts
    bool jePole = false;
    qint64 radekStart = 0;  // the line's first byte, indentation included
    qint64 radekKonec = 0;  // past the line's line feed, or the input's length
};

// One key/value item outside inline tables.
struct PATomlPolozka {
    // The last header before the item; absent before the first header.
    std::optional<int> tabulka;
    QStringList klic;  // one decoded entry per dotted part
    qint64 radekStart = 0;
    // The value's source text, trimmed, with quotes, escapes, brackets and
    // the line breaks and comments inside a multi-line value kept.
    QString hodnota;
    qint64 konec = 0;  // past the line ending of the value's last line
};

// The server entry as a client's file states it; fields of the wrong kind
// are absent.
struct PATomlServer {
    std::optional<QString> command;
    std::optional<QStringList> args;
    std::optional<bool> enabled;

    bool operator==(const PATomlServer&) const = default;
};

struct PATomlNalez {
    enum class Druh { zaznam, nejasne, bezZaznamu };

    Druh druh = Druh::bezZaznamu;
    PATomlServer server;  // for `zaznam`
    QString text;         // for `nejasne`: which layout is not edited
};

// A scanned TOML file: where every header and item lies, so that the server's
// table can be replaced, appended or cut without touching another byte.
class PATomlDokument {
public:
    // Requires UTF-8; throws PATomlChyba.
    static PATomlDokument nacti(const QByteArray& bajty);

    const QByteArray& bajty() const { return m_bajty; }
    const std::vector<PATomlTabulka>& tabulky() const { return m_tabulky; }
    const std::vector<PATomlPolozka>& polozky() const { return m_polozky; }

    // The header's path followed by the item's key.
    QStringList celaCesta(const PATomlPolozka& polozka) const;

    PATomlNalez najdi(const QString& jmeno) const;
    // The server's table as this system writes it: three lines.
    QString textBloku(const QString& jmeno, const QString& command, const QStringList& args) const;
    // Nothing when the file already holds exactly this server.
    std::optional<QByteArray> sNastavenym(const QString& jmeno, const QString& command,
                                          const QStringList& args) const;
    // Nothing when there is no server to remove.
    std::optional<QByteArray> bezZaznamu(const QString& jmeno) const;
    // Whether `nove` is this file with only the server's table changed to
    // `ocekavany`, or removed when it is absent.
    bool overUpravu(const QByteArray& nove, const QString& jmeno,
                    const std::optional<PATomlServer>& ocekavany) const;

private:
    friend class PATomlSkener;

    struct Blok {
        qint64 start = 0;
        qint64 konec = 0;
        std::vector<bool> tabulky;  // which headers belong to the server
        int hlavicka = 0;

        bool obsahuje(const std::optional<int>& tabulka) const {
            return tabulka && tabulky[*tabulka];
        }
    };

    std::optional<Blok> blok(const QString& jmeno) const;
    std::pair<QStringList, QStringList> ostatni(const QString& jmeno) const;

    QByteArray m_bajty;
    std::vector<PATomlTabulka> m_tabulky;
    std::vector<PATomlPolozka> m_polozky;
};

}  // namespace kvelo
