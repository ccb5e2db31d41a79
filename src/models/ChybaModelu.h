#pragma once

#include <QString>

#include <exception>
#include <string>
#include <utility>

namespace kvelo {

// Why a model was not made ready. The download code throws it; the manager
// keeps it in the model's state and the views show its title and help text.
class ChybaModelu : public std::exception {
public:
    enum class Druh {
        maloMista,        // potreba, volno
        server,           // kod
        zapis,            // text
        neznama,          // text
        necekanaOdpoved,  // text
        bezPripojeni,
        spojeniPreruseno,
        casovyLimit,
        poskozeny,
    };

    static ChybaModelu maloMista(qint64 potreba, qint64 volno);
    static ChybaModelu server(int kod);
    static ChybaModelu zapis(const QString& text);
    static ChybaModelu neznama(const QString& text);
    static ChybaModelu necekanaOdpoved(const QString& text);
    static ChybaModelu bezPripojeni() { return ChybaModelu(Druh::bezPripojeni); }
    static ChybaModelu spojeniPreruseno() { return ChybaModelu(Druh::spojeniPreruseno); }
    static ChybaModelu casovyLimit() { return ChybaModelu(Druh::casovyLimit); }
    static ChybaModelu poskozeny() { return ChybaModelu(Druh::poskozeny); }

    Druh druh() const { return druh_; }
    qint64 potreba() const { return potreba_; }
    qint64 volno() const { return volno_; }
    int kod() const { return kod_; }
    const QString& text() const { return text_; }

    // An automatic retry makes sense: HTTP 408, 429 and 500 and above, no
    // connection, a lost connection, a time-out.
    bool prechodna() const;

    // The one-line title and the help sentence the user sees.
    QString titulek() const;
    QString napoveda() const;

    // The support address named in the help text of `neznama`, and the
    // maker's web address (without scheme) named for a model that is gone.
    static QString kontakt();
    static QString web();

    // Any exception to a ChybaModelu (see ChybaSite, ChybaSouboru, and the
    // HTTP client's ChybaHttp: a damaged answer or a refused redirect). Not for
    // a cancellation, which callers handle before.
    static ChybaModelu z(const std::exception_ptr& chyba);

    const char* what() const noexcept override { return popis_.c_str(); }

    bool operator==(const ChybaModelu& jina) const;

private:
    explicit ChybaModelu(Druh druh);
    static ChybaModelu sTextem(Druh druh, const QString& text);

    Druh druh_;
    qint64 potreba_ = 0;
    qint64 volno_ = 0;
    int kod_ = 0;
    QString text_;
    std::string popis_;
};

// A failure of the network transfer, with the transport's error code
// (QNetworkReply::NetworkError) and, when the connection said more, what
// exactly failed (a refused certificate's faults).
class ChybaSite : public std::exception {
public:
    explicit ChybaSite(int kod, QString duvod = {}) : kod_(kod), duvod_(std::move(duvod)) {}
    int kod() const { return kod_; }
    const QString& duvod() const { return duvod_; }
    const char* what() const noexcept override { return "chyba sítě"; }

private:
    int kod_;
    QString duvod_;
};

// A failure of a file-system call, with its errno.
class ChybaSouboru : public std::exception {
public:
    explicit ChybaSouboru(int cislo) : cislo_(cislo) {}
    int cislo() const { return cislo_; }
    const char* what() const noexcept override { return "chyba souboru"; }

private:
    int cislo_;
};

// The ensure task was cancelled while this step was awaited.
class Zruseno : public std::exception {
public:
    const char* what() const noexcept override { return "zrušeno"; }
};

}  // namespace kvelo
