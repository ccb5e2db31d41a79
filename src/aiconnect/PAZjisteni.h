#pragma once

#include <QString>

#include <optional>

namespace kvelo {

// What a client's configuration says about the server "kvelo".
struct PAStav {
    enum class Druh {
        // The entry starts another copy of Kvelo; `text` is its command.
        jinaKopie,
        // The entry starts another program; `text` is its command, empty
        // when the entry has none (a remote server, not an object).
        obsazeno,
        // The configuration cannot be read or judged safely; `text` is the
        // file's name.
        nezname,
        zjistuji,
        nenainstalovano,
        nepripojeno,
        // The entry starts exactly this executable with exactly ["--mcp"].
        pripojeno,
        // No entry, but Kvelo is installed as a Claude Desktop extension.
        rozsireni
    };

    Druh druh = Druh::zjistuji;
    QString text;

    bool operator==(const PAStav&) const = default;
};

struct PAZjisteni {
    PAStav stav;
    // The panel may offer to connect or repair by itself.
    bool automaticky = false;
    // The configuration file, for an installed client.
    std::optional<QString> soubor;
    // The client's desktop entry, when one was found.
    std::optional<QString> aplikace;

    bool operator==(const PAZjisteni&) const = default;
};

// The outcome of connecting or disconnecting: success, with whether anything
// changed, or the user's text of why nothing (or, where that text says so,
// only part) was done.
struct PAVysledek {
    bool hotovo = false;
    bool zmeneno = false;
    QString chyba;

    static PAVysledek uspech(bool zmeneno) { return {true, zmeneno, {}}; }
    static PAVysledek selhani(QString text) { return {false, false, std::move(text)}; }

    bool operator==(const PAVysledek&) const = default;
};

}  // namespace kvelo
