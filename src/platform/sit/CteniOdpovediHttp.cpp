/*
 * Turns the bytes of one connection into a header and a body through a state machine that pridej()
 * drives. The bytes may be cut anywhere: an unfinished line waits in radek_, and zbyva_ counts
 * down what is left of a body or chunk. After the empty line, hlavickaHotova() decides how the
 * body is framed and shows the header to the caller before any body byte goes out. Damage is
 * thrown as ChybaHttp through pridej(), while a callback's refusal moves the state to hotovo.
 * Nothing leaves hotovo, so another answer needs a new object.
 */
#include "platform/sit/CteniOdpovediHttp.h"

#include <algorithm>
#include <limits>

namespace kvelo {
namespace {

// Never returns, which is why callers use a value right after checking it, like `*velikost` in
// pridej(). The state is not moved to hotovo, so the same reader must not be fed again after the
// throw.
[[noreturn]] void poskozena(const QString& text) {
    throw ChybaHttp(ChybaHttp::Druh::poskozenaOdpoved, text);
}

bool jeCislice(char znak) {
    return znak >= '0' && znak <= '9';
}

// The characters of a field name (a token).
bool jeZnakNazvu(char znak) {
    if ((znak >= 'a' && znak <= 'z') || (znak >= 'A' && znak <= 'Z') || jeCislice(znak)) {
        return true;
    }
    return QByteArrayView("!#$%&'*+-.^_`|~").contains(znak);
}

// A number of decimal or hexadecimal digits only; none for anything else,
// an empty text or an overflow.
std::optional<qint64> cislo(QByteArrayView text, int zaklad) {
    if (text.isEmpty()) {
        return std::nullopt;
    }
    qint64 hodnota = 0;
    for (const char znak : text) {
        // Setting bit 0x20 turns `A` to `F` into `a` to `f`, so both cases share one range check.
        // Digits are tested on the original character.
        const char mala = char(znak | 0x20);
        const int cislice = jeCislice(znak)                              ? znak - '0'
                            : zaklad == 16 && mala >= 'a' && mala <= 'f' ? mala - 'a' + 10
                                                                         : -1;
        if (cislice < 0) {
            return std::nullopt;
        }
        // Tested before the multiplication, because a signed overflow would be undefined. Base 16
        // with "1A" goes 0, 1, then 1 * 16 + 10 = 26.
        if (hodnota > (std::numeric_limits<qint64>::max() - cislice) / zaklad) {
            return std::nullopt;
        }
        hodnota = hodnota * zaklad + cislice;
    }
    return hodnota;
}

// The values of every field of that name, split at commas and trimmed.
QList<QByteArray> hodnoty(const HlavickaHttp& hlavicka, QByteArrayView nazev) {
    QList<QByteArray> vsechny;
    for (const auto& [jmeno, hodnota] : hlavicka.pole) {
        if (QByteArrayView(jmeno).compare(nazev, Qt::CaseInsensitive) != 0) {
            continue;
        }
        // An empty value still gives one empty element. A field that is present but blank
        // therefore reaches the checks in hlavickaHotova() and fails there, instead of passing for
        // a missing one.
        for (const QByteArray& cast : hodnota.split(',')) {
            vsechny.append(bezOkrajovychMezer(QByteArrayView(cast)).toByteArray());
        }
    }
    return vsechny;
}

}  // namespace

std::optional<QByteArray> HlavickaHttp::hodnota(QByteArrayView nazev) const {
    for (const auto& [jmeno, hodnota] : pole) {
        if (QByteArrayView(jmeno).compare(nazev, Qt::CaseInsensitive) == 0) {
            return hodnota;
        }
    }
    return std::nullopt;
}

CteniOdpovediHttp::CteniOdpovediHttp(std::function<bool(const HlavickaHttp&)> hlavicka,
                                     std::function<bool(QByteArrayView)> data)
    : naHlavicku_(std::move(hlavicka)), naData_(std::move(data)) {}

// Takes one line off the front of `bajty` and returns it without its end, or returns nothing when
// the line is not complete yet. In that case all of `bajty` has moved to radek_, and the next call
// goes on from there.
std::optional<QByteArray> CteniOdpovediHttp::radek(QByteArrayView& bajty, qsizetype limit,
                                                   const char* co) {
    const qsizetype konec = bajty.indexOf('\n');
    const qsizetype delka = konec < 0 ? bajty.size() : konec + 1;
    // Checked before appending, so radek_ never grows past the limit, and the line end counts too.
    // With 8000 bytes waiting and 300 more without a line end, 8300 is over 8192 and the answer
    // fails.
    if (radek_.size() + delka > limit) {
        poskozena(QString::fromUtf8(co) + QStringLiteral(" delší než ") + QString::number(limit) +
                  QStringLiteral(" B"));
    }
    radek_.append(bajty.first(delka));
    bajty = bajty.sliced(delka);
    if (konec < 0) {
        return std::nullopt;
    }
    QByteArray hotovy = std::exchange(radek_, {});
    hotovy.chop(1);
    // A bare line feed is accepted as a line end as well as the usual pair.
    if (hotovy.endsWith('\r')) {
        hotovy.chop(1);
    }
    return hotovy;
}

void CteniOdpovediHttp::spocitejRadek(qsizetype delka) {
    // The 2 stands for the line end that radek() removed; a line ended by a bare line feed is
    // counted one byte longer than it was.
    bajtuBloku_ += delka + 2;
    if (bajtuBloku_ > nejvetsiHlavicka) {
        poskozena(QStringLiteral("hlavička odpovědi delší než ") +
                  QString::number(nejvetsiHlavicka) + QStringLiteral(" B"));
    }
}

void CteniOdpovediHttp::poleHlavicky(const QByteArray& radek) {
    if (++poliBloku_ > nejvicePoli) {
        poskozena(QStringLiteral("hlavička odpovědi má víc než ") + QString::number(nejvicePoli) +
                  QStringLiteral(" polí"));
    }
    const qsizetype dvojtecka = radek.indexOf(':');
    // Without a colon the index is -1 and the name becomes empty, so the line is refused before
    // `dvojtecka + 1` is used. A blank is no name character either, which also refuses a
    // continuation line and a blank before the colon.
    const QByteArrayView nazev = QByteArrayView(radek).first(std::max<qsizetype>(dvojtecka, 0));
    if (nazev.isEmpty() || !std::all_of(nazev.begin(), nazev.end(), jeZnakNazvu)) {
        poskozena(QString::fromUtf8("poškozený řádek hlavičky"));
    }
    // Trailer fields pass the same checks and count toward the same limits, but they are dropped:
    // the caller already has the header.
    if (stav_ == Stav::pole) {
        hlavicka_.pole.append(
            {nazev.toByteArray(),
             bezOkrajovychMezer(QByteArrayView(radek).sliced(dvojtecka + 1)).toByteArray()});
    }
}

// Runs at the empty line after the fields and chooses the next state. False means that nothing
// more is to be read, either because the caller refused or because the answer has no body.
bool CteniOdpovediHttp::hlavickaHotova() {
    if (hlavicka_.kod >= 100 && hlavicka_.kod < 200 && hlavicka_.kod != 101) {
        // An interim answer: the final one follows, within the same limits.
        hlavicka_ = {};
        // bajtuBloku_ is deliberately not reset here: interim answers and the final header share
        // one byte limit, so an endless row of interim answers still ends in an error.
        poliBloku_ = 0;
        stav_ = Stav::stavovyRadek;
        return true;
    }
    const QList<QByteArray> kodovani = hodnoty(hlavicka_, "Transfer-Encoding");
    bool poKusech = false;
    if (!kodovani.isEmpty()) {
        for (const QByteArray& jedno : kodovani) {
            if (jedno.compare("chunked", Qt::CaseInsensitive) != 0) {
                poskozena("Transfer-Encoding " + QString::fromLatin1(jedno));
            }
        }
        // Chunks take precedence: a Content-Length sent beside them is not looked at, and delka
        // stays empty.
        poKusech = true;
    } else if (const QList<QByteArray> delky = hodnoty(hlavicka_, "Content-Length");
               !delky.isEmpty()) {
        hlavicka_.delka = cislo(delky.first(), 10);
        // A repeated length is accepted only when all copies have the same text: "5, 5" gives 5,
        // while "5, 6" or "5, 05" fails.
        if (!hlavicka_.delka || delky.count(delky.first()) != delky.size()) {
            poskozena(QString::fromUtf8("poškozená délka obsahu"));
        }
    }
    if (!naHlavicku_(hlavicka_)) {
        stav_ = Stav::hotovo;
        return false;
    }
    // 204 and 304 have no body whatever length they announce. A zero length must end here too,
    // since the telo state finishes only after a delivery and would wait for a byte that never
    // comes.
    if (hlavicka_.kod == 204 || hlavicka_.kod == 304 || hlavicka_.delka == 0) {
        stav_ = Stav::hotovo;
    } else if (poKusech) {
        stav_ = Stav::velikostUseku;
    } else if (hlavicka_.delka) {
        zbyva_ = *hlavicka_.delka;
        stav_ = Stav::telo;
    } else {
        stav_ = Stav::teloDoKonce;
    }
    return stav_ != Stav::hotovo;
}

// Delivers at most `nejvic` bytes without copying, so the callback must not keep the view after it
// returns. With 10 bytes left and 4 at hand it passes on 4 and leaves zbyva_ at 6. In teloDoKonce
// zbyva_ drops below zero, but nothing reads it there.
bool CteniOdpovediHttp::predejData(QByteArrayView& bajty, qint64 nejvic) {
    const QByteArrayView kus = bajty.first(std::min<qint64>(nejvic, bajty.size()));
    bajty = bajty.sliced(kus.size());
    zbyva_ -= kus.size();
    if (!naData_(kus)) {
        stav_ = Stav::hotovo;
        return false;
    }
    return true;
}

bool CteniOdpovediHttp::pridej(QByteArrayView bajty) {
    // Each pass takes at least one byte or ends the answer, and one call may cross several states,
    // for instance from the last header line into the body.
    while (!bajty.isEmpty() && stav_ != Stav::hotovo) {
        switch (stav_) {
            case Stav::stavovyRadek: {
                const auto radek = this->radek(bajty, nejdelsiRadek, "stavový řádek");
                if (!radek) {
                    break;
                }
                spocitejRadek(radek->size());
                // "HTTP/1.1 200 OK": the version, a blank, three digits and
                // an optional reason after a blank.
                const bool spravny = radek->size() >= 12 && radek->startsWith("HTTP/1.") &&
                                     jeCislice(radek->at(7)) && radek->at(8) == ' ' &&
                                     jeCislice(radek->at(9)) && jeCislice(radek->at(10)) &&
                                     jeCislice(radek->at(11)) &&
                                     (radek->size() == 12 || radek->at(12) == ' ');
                if (!spravny) {
                    poskozena(QString::fromUtf8("stavový řádek není HTTP"));
                }
                // Safe to convert without a check, as positions 9 to 11 were just proved to be
                // digits.
                hlavicka_.kod = radek->mid(9, 3).toInt();
                stav_ = Stav::pole;
                break;
            }
            case Stav::pole:
            case Stav::koncovaPole: {
                const auto radek = this->radek(bajty, nejdelsiRadek, "řádek hlavičky");
                if (!radek) {
                    break;
                }
                spocitejRadek(radek->size());
                if (!radek->isEmpty()) {
                    poleHlavicky(*radek);
                } else if (stav_ == Stav::koncovaPole) {
                    stav_ = Stav::hotovo;
                } else if (!hlavickaHotova()) {
                    return false;
                }
                break;
            }
            case Stav::telo:
            case Stav::usek:
                // zbyva_ is above zero on entry: a zero length ends in hlavickaHotova() and a zero
                // chunk goes to the trailer.
                if (!predejData(bajty, zbyva_)) {
                    return false;
                }
                if (zbyva_ == 0) {
                    stav_ = stav_ == Stav::telo ? Stav::hotovo : Stav::konecUseku;
                }
                break;
            case Stav::teloDoKonce:
                if (!predejData(bajty, bajty.size())) {
                    return false;
                }
                break;
            case Stav::velikostUseku: {
                const auto radek = this->radek(bajty, nejdelsiRadekUseku, "řádek velikosti úseku");
                if (!radek) {
                    break;
                }
                // The size in hexadecimal; extensions after a semicolon
                // are ignored.
                const qsizetype strednik = radek->indexOf(';');
                // "1a;x=y" is cut to "1a" and read as 26.
                const auto velikost = cislo(bezOkrajovychMezer(QByteArrayView(*radek).first(
                                                strednik < 0 ? radek->size() : strednik)),
                                            16);
                if (!velikost) {
                    poskozena(QString::fromUtf8("poškozená velikost úseku"));
                }
                zbyva_ = *velikost;
                if (zbyva_ == 0) {
                    // The trailer is a block of its own and gets the full limits again, not what
                    // the header left of them.
                    bajtuBloku_ = 0;
                    poliBloku_ = 0;
                    stav_ = Stav::koncovaPole;
                } else {
                    stav_ = Stav::usek;
                }
                break;
            }
            case Stav::konecUseku:
                // Nothing but the line end may follow a chunk's data.
                if (bajty.front() == '\r' && radek_.isEmpty()) {
                    // radek_ remembers the carriage return in case the line feed comes only with
                    // the next call. It must be empty again before velikostUseku, because radek()
                    // would put the leftover in front of the size.
                    radek_.append('\r');
                } else if (bajty.front() == '\n') {
                    radek_.clear();
                    stav_ = Stav::velikostUseku;
                } else {
                    poskozena(QString::fromUtf8("za úsekem chybí konec řádku"));
                }
                bajty = bajty.sliced(1);
                break;
            case Stav::hotovo:
                break;
        }
    }
    return stav_ != Stav::hotovo;
}

}  // namespace kvelo
