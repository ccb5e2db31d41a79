/*
 * Scans a whole TOML file once and records the byte range of each header and item, so that edits
 * can later be made on the original bytes. Loading checks the encoding, hands the bytes to the
 * scanner and returns the filled document; the first error ends the scan with an exception and no
 * document comes out. The scanning methods share one position: each starts at its token and leaves
 * the position just behind it, except the key reader, which stops on the terminator for its caller
 * to step over. Beside the scan grows a tree of definitions whose only task is to refuse
 * duplicates.
 */
#include "aiconnect/PAToml.h"
#include "aiconnect/PATomlHodnoty.h"

#include <QByteArrayView>
#include <QDate>
#include <QRegularExpression>

#include <map>
#include <memory>

namespace kvelo {

namespace {

// The reader's messages, exactly as the user sees them.
namespace Hlaska {
const char* const neniUtf8 = "Soubor není v UTF-8";
const char* const zaHodnotou = "Za hodnotou je neočekávaný text";
const char* const hlavickaPole = "Neukončená hlavička pole tabulek";
const char* const konecKlice = "Neočekávaný konec klíče";
const char* const viceradkovyKlic = "Víceřádkový řetězec v klíči";
const char* const klic = "Neplatný klíč";
const char* const retezec = "Neukončený řetězec";
const char* const literal = "Neukončený literál";
const char* const hloubka = "Příliš hluboké vnoření";
const char* const chybiHodnota = "Chybí hodnota";
const char* const hodnota = "Neplatná hodnota";
const char* const viceradkovy = "Neukončený víceřádkový řetězec";
const char* const pole = "Neukončené pole";
const char* const carkaNeboHranata = "Čekám čárku nebo ]";
const char* const tabulka = "Neukončená inline tabulka";
const char* const carkaNeboSlozena = "Čekám čárku nebo }";
const char* const tabulkaVickrat = "Tabulka je v souboru víckrát";
const char* const klicVickrat = "Klíč je v souboru víckrát";
}  // namespace Hlaska

// Callers read the next byte right after an end-of-input check that calls this, so it must never
// return.
[[noreturn]] void chyba(const char* zprava, qint64 pozice) {
    throw PATomlChyba(QString::fromUtf8(zprava), pozice);
}

// At most this many values open at once, the top-level value counted; it
// bounds the recursion on hostile input.
constexpr int maxHloubka = 127;

bool jeHolyZnakKlice(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

// Trims tabs and Unicode space separators but not line breaks, unlike QString::trimmed(). A text
// of blanks only gives an empty string, because the second loop stops at od.
QString orizniVodorovne(QString text) {
    const auto vodorovna = [](QChar c) {
        return c == u'\t' || c.category() == QChar::Separator_Space;
    };
    qsizetype od = 0;
    qsizetype po = text.size();
    while (od < po && vodorovna(text[od])) {
        ++od;
    }
    while (po > od && vodorovna(text[po - 1])) {
        --po;
    }
    return text.sliced(od, po - od);
}

// Lowers the depth on every way out of a value, exceptions included. The counter must be raised
// before the guard is built.
struct Vnoreni {
    int& hloubka;
    ~Vnoreni() { --hloubka; }
};

// A bare value is one the clients read: a boolean, an integer (decimal
// without leading zeros, hexadecimal, octal, binary, with single
// underscores between digits), a float, or a date, time or both with an
// offset. Anything else ("yes", "020") makes the client refuse the whole
// file.
bool jePlatnaHolaHodnota(QByteArrayView text) {
    // The patterns are compiled on the first call and then reused. The anchored form must match
    // the entire text: in 020 the integer part takes only the 0, and the rest makes the match
    // fail.
    static const QRegularExpression cislo(QRegularExpression::anchoredPattern(
        QStringLiteral("true|false|[+-]?(?:inf|nan)|0x[0-9A-Fa-f](?:_?[0-9A-Fa-f])*|"
                       "0o[0-7](?:_?[0-7])*|0b[01](?:_?[01])*|"
                       "[+-]?(?:0|[1-9](?:_?[0-9])*)"
                       "(?:\\.[0-9](?:_?[0-9])*)?(?:[eE][+-]?[0-9](?:_?[0-9])*)?")));
    // A date, with a time and its offset or without; or a time alone.
    static const QRegularExpression datum(QRegularExpression::anchoredPattern(
        QStringLiteral("([0-9]{4})-([0-9]{2})-([0-9]{2})"
                       "(?:[Tt ]([0-9]{2}):([0-9]{2})(?::([0-9]{2})(?:\\.[0-9]+)?)?"
                       "(?:[Zz]|[+-]([0-9]{2}):([0-9]{2}))?)?")));
    static const QRegularExpression cas(QRegularExpression::anchoredPattern(
        QStringLiteral("([0-9]{2}):([0-9]{2})(?::([0-9]{2})(?:\\.[0-9]+)?)?")));
    // Latin-1 maps each byte to one character, so a non-ASCII byte becomes a character that none
    // of the patterns accept.
    const QString t = QString::fromLatin1(text);
    if (cislo.match(t).hasMatch()) {
        return true;
    }
    const auto platnyCas = [](const QRegularExpressionMatch& m, int od) {
        const auto c = [&m](int skupina) { return m.captured(skupina).toInt(); };
        // Second 60 is let through for leap seconds. Seconds left out are captured as an empty
        // string, which toInt() reads as 0, so 07:32 passes, while 24:00 fails on the hour.
        return c(od) < 24 && c(od + 1) < 60 && c(od + 2) <= 60;
    };
    if (const QRegularExpressionMatch m = cas.match(t); m.hasMatch()) {
        return platnyCas(m, 1);
    }
    const QRegularExpressionMatch m = datum.match(t);
    // The pattern checks only the digits' layout; QDate knows the calendar and refuses 2023-02-29.
    if (!m.hasMatch() ||
        !QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()).isValid()) {
        return false;
    }
    // Without group 4 the value is a date alone. With Z as the offset, groups 7 and 8 are empty
    // and count as 0.
    return !m.hasCaptured(4) ||
           (platnyCas(m, 4) && m.captured(7).toInt() < 24 && m.captured(8).toInt() < 60);
}

// What each key of the file defines, so that a table or a key defined twice
// is refused as the clients refuse it: a table by its header once (one
// named only inside a longer header's path may still get its own), a key
// once, a table made by dotted keys never again by a header, a value never
// as a table. Of an array of tables only its last element is open.
struct PATomlDefinice {
    enum class Druh { hodnota, tabulka, poleTabulek };
    // Tells how a table came to be: named inside a longer header's path, by its own header, or by
    // a dotted key. Only the first kind may still receive its own header.
    enum class Puvod { zCesty, zHlavicky, zTeckovehoKlice };

    Druh druh = Druh::tabulka;
    Puvod puvod = Puvod::zCesty;
    std::map<QString, std::unique_ptr<PATomlDefinice>> deti;

    static std::unique_ptr<PATomlDefinice> nova(Druh druh, Puvod puvod) {
        auto d = std::make_unique<PATomlDefinice>();
        d->druh = druh;
        d->puvod = puvod;
        return d;
    }

    // The table a header defines, for the items below it.
    PATomlDefinice& hlavicka(const QStringList& cesta, bool jePole, qint64 pozice) {
        PATomlDefinice* t = this;
        for (qsizetype i = 0; i + 1 < cesta.size(); ++i) {
            // Indexing the map inserts an empty pointer for an unknown name, so a null here means
            // "not defined yet".
            std::unique_ptr<PATomlDefinice>& d = t->deti[cesta[i]];
            if (!d) {
                d = nova(Druh::tabulka, Puvod::zCesty);
            } else if (d->druh == Druh::hodnota) {
                // With a = {} the key a is a value, so a later [a.b] is refused. Tables made by
                // dotted keys may be passed through, and an array of tables leads into its last
                // element.
                chyba(Hlaska::tabulkaVickrat, pozice);
            }
            t = d.get();
        }
        std::unique_ptr<PATomlDefinice>& d = t->deti[cesta.back()];
        if (jePole) {
            if (!d) {
                d = nova(Druh::poleTabulek, Puvod::zHlavicky);
            } else if (d->druh != Druh::poleTabulek) {
                chyba(Hlaska::tabulkaVickrat, pozice);
            }
            // A new element: its keys start afresh.
            d->deti.clear();
        } else if (!d) {
            d = nova(Druh::tabulka, Puvod::zHlavicky);
        } else if (d->druh == Druh::tabulka && d->puvod == Puvod::zCesty) {
            // After [a.b] the table a exists only from the path, so [a] claims it here once; a
            // second [a] finds zHlavicky and is refused.
            d->puvod = Puvod::zHlavicky;
        } else {
            chyba(Hlaska::tabulkaVickrat, pozice);
        }
        return *d;
    }

    // A key and its value in this table (or inline table).
    void klic(const QStringList& klic, qint64 pozice) {
        PATomlDefinice* t = this;
        for (qsizetype i = 0; i + 1 < klic.size(); ++i) {
            std::unique_ptr<PATomlDefinice>& d = t->deti[klic[i]];
            if (!d) {
                // A dotted key cannot reach into a table that has its own header, nor into an
                // array of tables.
                d = nova(Druh::tabulka, Puvod::zTeckovehoKlice);
            } else if (d->druh != Druh::tabulka || d->puvod == Puvod::zHlavicky) {
                chyba(Hlaska::klicVickrat, pozice);
            }
            t = d.get();
        }
        std::unique_ptr<PATomlDefinice>& d = t->deti[klic.back()];
        if (d) {
            chyba(Hlaska::klicVickrat, pozice);
        }
        // An inline table is entered as a plain value too, which closes it: no later header or
        // dotted key can add to it.
        d = nova(Druh::hodnota, Puvod::zTeckovehoKlice);
    }
};

}  // namespace

// One forward pass over the bytes: strings, arrays and inline tables are
// skipped, not built; only keys and single-line basic strings are decoded.
class PATomlSkener {
public:
    // Keeps a raw pointer into the document's bytes, so they must be set before the scanner is
    // built and stay unchanged while it runs.
    explicit PATomlSkener(PATomlDokument& dokument)
        : d(dokument), b(dokument.m_bajty.constData()), n(dokument.m_bajty.size()) {}

    void projdi();

private:
    // Uses >= because a backslash as the last byte of a multi-line string moves the position to n
    // + 1.
    bool naKonci() const { return pozice >= n; }
    bool je(char c) const { return pozice < n && b[pozice] == c; }
    bool jsouTri(char c) const {
        return n - pozice >= 3 && b[pozice] == c && b[pozice + 1] == c && b[pozice + 2] == c;
    }
    void mezery();
    void mezeryARadky();
    void konecRadku();
    QStringList klic(char konci);
    void hodnota(bool vKontejneru);
    QString zakladniRetezec();
    QString literalRetezec();
    void viceradkovyRetezec(char uvozovka);
    // An array, or with '}' an inline table of key = value entries: line
    // breaks and comments may stand between the entries, and a comma before
    // the closing bracket.
    void kontejner(char zaviraci, const char* neukonceny, const char* carkaNebo);
    void holaHodnota(bool vKontejneru);

    PATomlDokument& d;
    const char* b;
    qint64 n;
    // A byte offset from the start of the file, also used for the recorded ranges and for the
    // errors raised in this class.
    qint64 pozice = 0;
    int hloubka = 0;
    PATomlDefinice koren;
    // The table that the items below the last header go into.
    PATomlDefinice* aktualni = &koren;
};

void PATomlSkener::mezery() {
    while (je(' ') || je('\t')) {
        ++pozice;
    }
}

// Skips what may stand between the entries of an array or inline table. A comment is left at its
// line feed, which the next round takes.
void PATomlSkener::mezeryARadky() {
    while (!naKonci()) {
        const char c = b[pozice];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++pozice;
        } else if (c == '#') {
            while (!naKonci() && b[pozice] != '\n') {
                ++pozice;
            }
        } else {
            return;
        }
    }
}

void PATomlSkener::projdi() {
    // A byte order mark is stepped over but still counted, so the recorded offsets fit the bytes
    // as loaded.
    if (d.m_bajty.startsWith("\xEF\xBB\xBF")) {
        pozice = 3;
    }
    while (!naKonci()) {
        // Taken before the indentation is skipped, so that a recorded line includes it.
        const qint64 radekStart = pozice;
        mezery();
        if (naKonci()) {
            return;
        }
        const char c = b[pozice];
        if (c == '\n' || (c == '\r' && pozice + 1 < n && b[pozice + 1] == '\n')) {
            pozice += c == '\n' ? 1 : 2;
        } else if (c == '#') {
            while (!naKonci() && b[pozice] != '\n') {
                ++pozice;
            }
            if (!naKonci()) {
                ++pozice;
            }
        } else if (c == '[') {
            const qint64 zavorka = pozice;
            PATomlTabulka tabulka;
            tabulka.radekStart = radekStart;
            // The two brackets must touch; [ [a]] is read as a plain header and fails on its key.
            tabulka.jePole = pozice + 1 < n && b[pozice + 1] == '[';
            pozice += tabulka.jePole ? 2 : 1;
            mezery();
            tabulka.cesta = klic(']');
            // The key reader stopped on the closing bracket.
            ++pozice;
            if (tabulka.jePole) {
                if (!je(']')) {
                    chyba(Hlaska::hlavickaPole, pozice);
                }
                ++pozice;
            }
            konecRadku();
            tabulka.radekKonec = pozice;
            // Has to be set anew for each header: a repeated [[a]] destroys the old element's
            // children, and the previous pointer may have led to one of them. The new target lives
            // in a heap node, so later insertions do not move it.
            aktualni = &koren.hlavicka(tabulka.cesta, tabulka.jePole, zavorka);
            d.m_tabulky.push_back(std::move(tabulka));
        } else {
            PATomlPolozka polozka;
            polozka.radekStart = radekStart;
            const qint64 zacatekKlice = pozice;
            polozka.klic = klic('=');
            // Checked before the value is read, so a repeated key is reported even when its value
            // is broken as well.
            aktualni->klic(polozka.klic, zacatekKlice);
            ++pozice;
            mezery();
            const qint64 start = pozice;
            hodnota(false);
            // The value's source is cut out by its start and end, whatever its kind. Both ends lie
            // beside ASCII bytes, so no UTF-8 character is split.
            polozka.hodnota = orizniVodorovne(QString::fromUtf8(b + start, pozice - start));
            konecRadku();
            polozka.konec = pozice;
            if (!d.m_tabulky.empty()) {
                // The index of the latest header: below the third one it is 2. Items above the
                // first header keep it absent.
                polozka.tabulka = int(d.m_tabulky.size()) - 1;
            }
            d.m_polozky.push_back(std::move(polozka));
        }
    }
}

// Ends a header or item line: blanks, an optional comment, then a line feed or the end of input.
// After a = "x" y it stops on the y and reports unexpected text.
void PATomlSkener::konecRadku() {
    mezery();
    if (je('#')) {
        while (!naKonci() && b[pozice] != '\n') {
            ++pozice;
        }
    }
    // Takes the carriage return of a CRLF ending; unless the input ends here, a line feed must
    // follow.
    if (je('\r')) {
        ++pozice;
    }
    if (naKonci()) {
        return;
    }
    if (b[pozice] != '\n') {
        chyba(Hlaska::zaHodnotou, pozice);
    }
    ++pozice;
}

// Reads a dotted key up to konci and leaves the position on that byte. Blanks may surround the
// dots, and dots inside quotes do not split: a . "b.c" gives the parts a and b.c. At least one
// part is returned, which the definition tree relies on.
QStringList PATomlSkener::klic(char konci) {
    mezery();
    if (naKonci()) {
        chyba(Hlaska::konecKlice, n);
    }
    QStringList casti;
    while (true) {
        if (je('"')) {
            // Without this test, """ would be taken for the empty key "" followed by a stray
            // quote, and the message would be less exact.
            if (n - pozice >= 3 && b[pozice + 1] == '"' && b[pozice + 2] == '"') {
                chyba(Hlaska::viceradkovyKlic, pozice);
            }
            casti << zakladniRetezec();
        } else if (je('\'')) {
            casti << literalRetezec();
        } else {
            const qint64 od = pozice;
            while (!naKonci() && jeHolyZnakKlice(b[pozice])) {
                ++pozice;
            }
            // An empty bare part is an error, which refuses = 1 and a..b, while a quoted empty key
            // is allowed.
            if (pozice == od) {
                chyba(Hlaska::klic, pozice);
            }
            casti << QString::fromLatin1(b + od, pozice - od);
        }
        mezery();
        if (naKonci()) {
            chyba(Hlaska::klic, n);
        }
        if (b[pozice] == konci) {
            return casti;
        }
        if (b[pozice] != '.') {
            chyba(Hlaska::klic, pozice);
        }
        ++pozice;
        mezery();
        if (naKonci()) {
            chyba(Hlaska::konecKlice, n);
        }
    }
}

QString PATomlSkener::zakladniRetezec() {
    const qint64 q = pozice;
    qint64 k = q + 1;
    while (k < n && b[k] != '"' && b[k] != '\n') {
        // An escaped quote does not end the string. The step of two can also jump over a line feed
        // or past the input; the first is refused by the decoder as an unknown escape, the second
        // by the k >= n test.
        k += b[k] == '\\' ? 2 : 1;
    }
    if (k >= n || b[k] != '"') {
        chyba(Hlaska::retezec, q);
    }
    pozice = k + 1;
    return PATomlHodnoty::dekodujZakladni(QByteArray(b + q, pozice - q));
}

// Nothing is escaped in a literal string, so the first apostrophe on the line closes it.
QString PATomlSkener::literalRetezec() {
    const qint64 q = pozice;
    qint64 k = q + 1;
    while (k < n && b[k] != '\'' && b[k] != '\n') {
        ++k;
    }
    if (k >= n || b[k] != '\'') {
        chyba(Hlaska::literal, q);
    }
    pozice = k + 1;
    return QString::fromUtf8(b + q + 1, k - q - 1);
}

void PATomlSkener::hodnota(bool vKontejneru) {
    ++hloubka;
    const Vnoreni vnoreni{hloubka};
    // The depth is counted here alone, because arrays and inline tables nest only by coming back
    // through this method.
    if (hloubka > maxHloubka) {
        chyba(Hlaska::hloubka, pozice);
    }
    if (naKonci()) {
        chyba(Hlaska::chybiHodnota, pozice);
    }
    // Has to come before the single-quote tests, which would read """ as an empty string and stop
    // on the third quote.
    if (jsouTri('"') || jsouTri('\'')) {
        viceradkovyRetezec(b[pozice]);
    } else if (je('"')) {
        // The decoded text is dropped; decoding still matters, since it throws on invalid escapes.
        zakladniRetezec();
    } else if (je('\'')) {
        literalRetezec();
    } else if (je('[')) {
        kontejner(']', Hlaska::pole, Hlaska::carkaNeboHranata);
    } else if (je('{')) {
        kontejner('}', Hlaska::tabulka, Hlaska::carkaNeboSlozena);
    } else {
        holaHodnota(vKontejneru);
    }
}

void PATomlSkener::viceradkovyRetezec(char uvozovka) {
    const qint64 q = pozice;
    pozice += 3;
    // Only the double-quoted form has escapes; in the other one a backslash before the closing
    // quotes is content.
    const bool escape = uvozovka == '"';
    while (true) {
        if (naKonci()) {
            chyba(Hlaska::viceradkovy, q);
        }
        if (escape && b[pozice] == '\\') {
            pozice += 2;
        } else if (jsouTri(uvozovka)) {
            pozice += 3;
            // Up to two quotes right after the closing three are content.
            for (int k = 0; k < 2 && je(uvozovka); ++k) {
                ++pozice;
            }
            return;
        } else {
            ++pozice;
        }
    }
}

void PATomlSkener::kontejner(char zaviraci, const char* neukonceny, const char* carkaNebo) {
    const qint64 v = pozice;
    ++pozice;
    mezeryARadky();
    if (naKonci()) {
        // Input that ends right after the opening bracket or a comma is reported at the bracket;
        // input that ends after an entry is reported at the end of input.
        chyba(neukonceny, v);
    }
    // An inline table's keys, defined once each as in a table.
    PATomlDefinice klice;
    while (true) {
        // Reached at the start and after a comma, so it accepts both an empty container and a
        // trailing comma. In [,] it does not apply, and the value reader reports a missing value.
        if (je(zaviraci)) {
            ++pozice;
            return;
        }
        if (zaviraci == '}') {
            const qint64 zacatekKlice = pozice;
            klice.klic(klic('='), zacatekKlice);
            ++pozice;
            // Only blanks are skipped after the equals sign, so the value must begin on the key's
            // line even inside a table spread over lines.
            mezery();
        }
        // Tells a bare value to stop at a comma or closing bracket, which at the top level are not
        // separators.
        hodnota(true);
        mezeryARadky();
        if (naKonci()) {
            chyba(carkaNebo, n);
        }
        if (je(',')) {
            ++pozice;
            mezeryARadky();
            if (naKonci()) {
                chyba(neukonceny, v);
            }
        } else if (je(zaviraci)) {
            ++pozice;
            return;
        } else {
            chyba(carkaNebo, pozice);
        }
    }
}

// Reads up to a line end, a comment or, in a container, a separator. Blanks cannot end the value,
// since a date and its time may be parted by a space.
void PATomlSkener::holaHodnota(bool vKontejneru) {
    const qint64 od = pozice;
    qint64 k = od;
    qint64 posledni = od;
    while (k < n) {
        const char c = b[k];
        if (c == '\n' || (c == '\r' && k + 1 < n && b[k + 1] == '\n') || c == '#' ||
            (vKontejneru && (c == ',' || c == ']' || c == '}'))) {
            break;
        }
        // None of these can occur in a bare value, so a = b = 1 fails at the second equals sign
        // instead of at the value's start.
        if (c == '"' || c == '\'' || c == '=' || c == '[' || c == '{') {
            chyba(Hlaska::hodnota, k);
        }
        ++k;
        if (c != ' ' && c != '\t') {
            // Marks the end of the last non-blank byte. In a = 10  # x the value starts at 4, the
            // scan stops at 8 on the comment and posledni is 6, so only 10 is validated.
            posledni = k;
        }
    }
    const bool prazdna = QByteArrayView(b + od, k - od).trimmed().isEmpty();
    if (prazdna) {
        chyba(Hlaska::chybiHodnota, od);
    }
    if (!jePlatnaHolaHodnota(QByteArrayView(b + od, posledni - od))) {
        chyba(Hlaska::hodnota, od);
    }
    // Goes back to the end of the value itself; the blanks behind it are left to the caller.
    pozice = posledni;
}

PATomlDokument PATomlDokument::nacti(const QByteArray& bajty) {
    // Checked for the whole file up front, since the scan compares single bytes: in valid UTF-8 an
    // ASCII byte is never part of a longer character, so quotes and brackets can be found
    // bytewise.
    if (!QByteArrayView(bajty).isValidUtf8()) {
        chyba(Hlaska::neniUtf8, 0);
    }
    PATomlDokument dokument;
    dokument.m_bajty = bajty;
    // The document is filled in place. It holds offsets and indexes, not pointers into the bytes,
    // so it can be returned by value.
    PATomlSkener(dokument).projdi();
    return dokument;
}

// The index refers to this document's headers, so the item must come from the same document. For
// c.d = 1 below [a.b] the result is a, b, c, d; above the first header it is the key alone.
QStringList PATomlDokument::celaCesta(const PATomlPolozka& polozka) const {
    QStringList cesta;
    if (polozka.tabulka) {
        cesta = m_tabulky[*polozka.tabulka].cesta;
    }
    return cesta + polozka.klic;
}

}  // namespace kvelo
