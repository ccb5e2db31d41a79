#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace kvelo {

// A header value without the blanks and tabs around it.
template <typename Text>
Text bezOkrajovychMezer(Text text) {
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t')) {
        text = text.sliced(1);
    }
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t')) {
        text.chop(1);
    }
    return text;
}

// What ended a request other than the network: an answer that is not HTTP
// as it must be, or a redirect that is not followed. The text says what,
// without the address, so that it may go to the log.
class ChybaHttp : public std::exception {
public:
    enum class Druh { poskozenaOdpoved, presmerovani };

    ChybaHttp(Druh druh, QString text)
        : druh_(druh), text_(std::move(text)), popis_(text_.toStdString()) {}

    Druh druh() const { return druh_; }
    const QString& text() const { return text_; }
    const char* what() const noexcept override { return popis_.c_str(); }

private:
    Druh druh_;
    QString text_;
    std::string popis_;
};

// The status and header fields of an HTTP answer.
struct HlavickaHttp {
    int kod = 0;
    QList<std::pair<QByteArray, QByteArray>> pole;  // names as sent, values trimmed
    // The announced length of the body; none when the body is chunked or
    // lasts until the connection ends.
    std::optional<qint64> delka;

    // The value of the first field of that name, compared without case.
    std::optional<QByteArray> hodnota(QByteArrayView nazev) const;
};

// Reads an HTTP/1.1 answer from the bytes of its connection. Every part
// whose length the server does not announce (the status line, a header
// line, the header block, a chunk-size line with its extensions, the
// trailer) has a limit, so a server that never ends one can make the reader
// hold no more than that; a damaged answer fails with ChybaHttp
// (poskozenaOdpoved) naming what is wrong.
class CteniOdpovediHttp {
public:
    static constexpr qsizetype nejdelsiRadek = 8192;       // a status or header line
    static constexpr qsizetype nejvetsiHlavicka = 65536;   // a header block or trailer
    static constexpr int nejvicePoli = 100;                // fields of one block
    static constexpr qsizetype nejdelsiRadekUseku = 4096;  // a chunk-size line, extensions included

    // `hlavicka` gets the final answer's header once and answers whether
    // its body is wanted; `data` gets the body as it comes and answers
    // whether to go on.
    CteniOdpovediHttp(std::function<bool(const HlavickaHttp&)> hlavicka,
                      std::function<bool(QByteArrayView)> data);

    // Reads the next bytes; false once the answer is complete or a callback
    // stopped it (the rest is not looked at).
    bool pridej(QByteArrayView bajty);

    // Whether the connection's end completes the answer: a body without a
    // length or chunks lasts until then.
    bool konciSeSpojenim() const { return stav_ == Stav::teloDoKonce; }

private:
    enum class Stav {
        stavovyRadek,
        pole,
        telo,
        teloDoKonce,
        velikostUseku,
        usek,
        konecUseku,
        koncovaPole,
        hotovo,
    };

    std::optional<QByteArray> radek(QByteArrayView& bajty, qsizetype limit, const char* co);
    void poleHlavicky(const QByteArray& radek);
    void spocitejRadek(qsizetype delka);
    bool hlavickaHotova();
    bool predejData(QByteArrayView& bajty, qint64 nejvic);

    std::function<bool(const HlavickaHttp&)> naHlavicku_;
    std::function<bool(QByteArrayView)> naData_;
    Stav stav_ = Stav::stavovyRadek;
    QByteArray radek_;  // the unfinished line, never longer than its limit
    HlavickaHttp hlavicka_;
    qsizetype bajtuBloku_ = 0;
    int poliBloku_ = 0;
    qint64 zbyva_ = 0;  // of the body or of the current chunk
};

}  // namespace kvelo
