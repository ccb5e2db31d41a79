/*
 * Reads JSON from raw bytes into a tree whose nodes remember their byte ranges. parsuj skips a
 * byte order mark, reads one value and accepts nothing behind it but white space and, in JSONC,
 * comments. hodnota chooses a reader by the first byte, and pole and objekt call it again for
 * nested values. The readers share the position i, which each leaves right behind what it
 * consumed. A failure throws PAJsonChyba and ends the whole parse.
 */
#include "aiconnect/PAJson.h"

#include "core/Unicode.h"

#include <QByteArrayView>

namespace kvelo {

namespace {

// The reader's messages, exactly as the user sees them.
namespace Hlaska {
const char* const konec = "Neočekávaný konec";
const char* const znak = "Neočekávaný znak";
const char* const hodnota = "Neplatná hodnota";
const char* const cislo = "Neplatné číslo";
const char* const hloubka = "Příliš hluboké vnoření";
const char* const neukoncenePole = "Neukončené pole";
const char* const carkaNeboHranata = "Čekám čárku nebo ]";
const char* const carkaPredKoncemPole = "Čárka před koncem pole";
const char* const klic = "Čekám klíč";
const char* const dvojtecka = "Čekám dvojtečku";
const char* const neukoncenyObjekt = "Neukončený objekt";
const char* const carkaNeboSlozena = "Čekám čárku nebo }";
const char* const carkaPredKoncemObjektu = "Čárka před koncem objektu";
const char* const neukoncenyRetezec = "Neukončený řetězec";
const char* const ridiciZnak = "Řídicí znak v řetězci";
const char* const escape = "Neplatná escape sekvence";
const char* const u = "Neplatné \\u";
const char* const neuplnyPar = "Neúplný pár UTF-16";
const char* const neplatnyPar = "Neplatný pár UTF-16";
const char* const osamocena = "Osamocená náhradní hodnota UTF-16";
const char* const neniUtf8 = "Řetězec není UTF-8";
const char* const komentar = "Neukončený komentář";
const char* const zaKoncem = "Za koncem dokumentu je další text";
}  // namespace Hlaska

// Does not return, so the code behind a failed check may rely on the condition that was tested.
[[noreturn]] void chyba(const char* zprava, qint64 pozice) {
    throw PAJsonChyba(QString::fromUtf8(zprava), pozice);
}

// A top value counts as the first of the 256 arrays and objects that may be
// open at once; the limit keeps the recursion far from the stack's end.
constexpr int maxHloubka = 256;

bool jeCislice(char c) {
    return c >= '0' && c <= '9';
}

// Gives -1 for a byte that is no hex digit, which hex4 turns into an error.
int hexHodnota(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Takes back the level that vnor added, whichever return pole or objekt leaves by, so that
// siblings do not add up to depth.
struct Vnoreni {
    int& hloubka;
    ~Vnoreni() { --hloubka; }
};

}  // namespace

// Null means a value of another kind; an object without members gives an empty list instead.
const std::vector<PAJsonClen>* PAJsonUzel::clenove() const {
    return druh == PAJsonDruh::objekt ? &clenoveObjektu : nullptr;
}

const std::vector<PAJsonUzel>* PAJsonUzel::prvky() const {
    return druh == PAJsonDruh::pole ? &prvkyPole : nullptr;
}

std::optional<QString> PAJsonUzel::text() const {
    // The kind has to be tested, because a number keeps its source text in the same field.
    if (druh != PAJsonDruh::retezec) {
        return std::nullopt;
    }
    return hodnotaTextu;
}

const PAJsonUzel* PAJsonUzel::clen(const QString& klic) const {
    if (druh != PAJsonDruh::objekt) {
        return nullptr;
    }
    // With duplicate keys the first member in document order wins.
    for (const PAJsonClen& c : clenoveObjektu) {
        if (Unicode::stejne(c.klic, klic)) {
            return &c.hodnota;
        }
    }
    return nullptr;
}

PAJsonParser::PAJsonParser(const QByteArray& bajty, bool jsonc_)
    : b(bajty.constData()), n(bajty.size()), jsonc(jsonc_) {}

std::optional<PAJsonUzel> PAJsonParser::parsuj(const QByteArray& bajty, bool jsonc) {
    PAJsonParser p(bajty, jsonc);
    // The mark is skipped by moving i and not by cutting the input, so offsets in nodes and errors
    // still count from the first byte.
    if (bajty.startsWith("\xEF\xBB\xBF")) {
        p.i = 3;
    }
    p.preskoc();
    // Input that is empty or holds only skippable text is no error; it gives no value.
    if (p.naKonci()) {
        return std::nullopt;
    }
    PAJsonUzel koren = p.hodnota();
    p.preskoc();
    // Catches leftovers such as the 2 in "1 2", or the 1 in "01", where the number ends after its
    // zero.
    if (!p.naKonci()) {
        chyba(Hlaska::zaKoncem, p.i);
    }
    return koren;
}

void PAJsonParser::preskoc() {
    while (!naKonci()) {
        const char c = znak();
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++i;
        } else if (jsonc && c == '/' && i + 1 < n && b[i + 1] == '/') {
            // The line feed is left for the next round, which skips it as white space; at the end
            // of the input none is needed.
            while (!naKonci() && znak() != '\n') {
                ++i;
            }
        } else if (jsonc && c == '/' && i + 1 < n && b[i + 1] == '*') {
            const qint64 zacatek = i;
            const QByteArrayView zbytek(b + i + 2, n - i - 2);
            const qsizetype konecKomentare = zbytek.indexOf("*/");
            if (konecKomentare < 0) {
                chyba(Hlaska::komentar, zacatek);
            }
            i += 2 + konecKomentare + 2;
        } else {
            return;
        }
    }
}

// Arrays and objects nested 256 deep pass and the next level throws. The count then stays raised,
// which does no harm because the exception ends this parser's run.
void PAJsonParser::vnor(qint64 v) {
    ++hloubka;
    if (hloubka > maxHloubka) {
        chyba(Hlaska::hloubka, v);
    }
}

// Expects white space to be skipped already. The positions before and after the chosen reader
// become start and konec, so the range covers quotes and brackets but no surrounding space.
PAJsonUzel PAJsonParser::hodnota() {
    const qint64 v = i;
    if (naKonci()) {
        chyba(Hlaska::konec, v);
    }
    PAJsonUzel uzel;
    const char c = znak();
    if (c == '"') {
        uzel.druh = PAJsonDruh::retezec;
        uzel.hodnotaTextu = retezec();
    } else if (c == '-' || jeCislice(c)) {
        uzel.druh = PAJsonDruh::cislo;
        uzel.hodnotaTextu = cislo();
    } else if (c == '[') {
        pole(uzel);
    } else if (c == '{') {
        objekt(uzel);
    } else if (c == 't') {
        literal("true");
        uzel.druh = PAJsonDruh::logicka;
        uzel.logicka = true;
    } else if (c == 'f') {
        literal("false");
        uzel.druh = PAJsonDruh::logicka;
    } else if (c == 'n') {
        literal("null");
        uzel.druh = PAJsonDruh::null;
    } else {
        chyba(Hlaska::znak, v);
    }
    uzel.start = v;
    uzel.konec = i;
    return uzel;
}

// Compares only the length of the word: "truex" passes here and the caller then fails on the x.
// The length test comes first to keep the comparison inside the input.
void PAJsonParser::literal(const char* slovo) {
    const qsizetype delka = qstrlen(slovo);
    if (n - i < delka || QByteArrayView(b + i, delka) != QByteArrayView(slovo, delka)) {
        chyba(Hlaska::hodnota, i);
    }
    i += delka;
}

// Returns how many digits it passed; where digits are required, cislo treats 0 as an error.
qint64 PAJsonParser::cislice() {
    const qint64 od = i;
    while (!naKonci() && jeCislice(znak())) {
        ++i;
    }
    return i - od;
}

QString PAJsonParser::cislo() {
    const qint64 od = i;
    if (znak() == '-') {
        ++i;
    }
    // A leading zero ends the integer part, so only a fraction or an exponent may follow it. A
    // lone minus reaches the other branch and fails for want of digits.
    if (!naKonci() && znak() == '0') {
        ++i;
    } else if (cislice() == 0) {
        chyba(Hlaska::cislo, od);
    }
    if (!naKonci() && znak() == '.') {
        ++i;
        if (cislice() == 0) {
            chyba(Hlaska::cislo, od);
        }
    }
    if (!naKonci() && (znak() == 'e' || znak() == 'E')) {
        ++i;
        if (!naKonci() && (znak() == '+' || znak() == '-')) {
            ++i;
        }
        if (cislice() == 0) {
            chyba(Hlaska::cislo, od);
        }
    }
    // The text is kept as written, so 1.50 does not turn into 1.5. Only ASCII bytes can have been
    // passed, so Latin-1 is exact.
    return QString::fromLatin1(b + od, i - od);
}

// Moves i only after all four digits have proved valid, so an error points at the first of them.
// For 00e9 the value runs 0, 0, 14, 14 * 16 + 9 = 233.
char16_t PAJsonParser::hex4() {
    if (n - i < 4) {
        chyba(Hlaska::u, i);
    }
    int hodnota = 0;
    for (int k = 0; k < 4; ++k) {
        const int cislice = hexHodnota(b[i + k]);
        if (cislice < 0) {
            chyba(Hlaska::u, i);
        }
        hodnota = hodnota * 16 + cislice;
    }
    i += 4;
    return static_cast<char16_t>(hodnota);
}

// Gathers the decoded text as UTF-8 bytes and validates it as a whole at the end, since one
// character may take several rounds of the loop. A missing closing quote is reported at the
// opening one, q.
QString PAJsonParser::retezec() {
    const qint64 q = i;
    ++i;
    QByteArray bajty;
    while (true) {
        if (naKonci()) {
            chyba(Hlaska::neukoncenyRetezec, q);
        }
        // Where char is signed, bytes from 0x80 up would be negative and fail the control
        // character test below; the cast prevents that.
        const auto c = static_cast<unsigned char>(znak());
        if (c == '"') {
            ++i;
            break;
        }
        if (c < 0x20) {
            chyba(Hlaska::ridiciZnak, i);
        }
        if (c != '\\') {
            bajty.append(static_cast<char>(c));
            ++i;
            continue;
        }
        const qint64 lomitko = i;
        ++i;
        if (naKonci()) {
            chyba(Hlaska::neukoncenyRetezec, q);
        }
        const char e = znak();
        ++i;
        switch (e) {
            case '"':
            case '\\':
            case '/':
                bajty.append(e);
                break;
            case 'b':
                bajty.append('\b');
                break;
            case 'f':
                bajty.append('\f');
                break;
            case 'n':
                bajty.append('\n');
                break;
            case 'r':
                bajty.append('\r');
                break;
            case 't':
                bajty.append('\t');
                break;
            case 'u': {
                const char16_t jednotka = hex4();
                char32_t bod = jednotka;
                if (jednotka >= 0xD800 && jednotka <= 0xDBFF) {
                    if (n - i < 2 || b[i] != '\\' || b[i + 1] != 'u') {
                        chyba(Hlaska::neuplnyPar, i);
                    }
                    i += 2;
                    const char16_t druha = hex4();
                    if (druha < 0xDC00 || druha > 0xDFFF) {
                        chyba(Hlaska::neplatnyPar, i);
                    }
                    bod = 0x10000 + (char32_t(jednotka) - 0xD800) * 0x400 +
                          (char32_t(druha) - 0xDC00);
                } else if (jednotka >= 0xDC00 && jednotka <= 0xDFFF) {
                    chyba(Hlaska::osamocena, i);
                }
                bajty += QString::fromUcs4(&bod, 1).toUtf8();
                break;
            }
            default:
                chyba(Hlaska::escape, lomitko);
        }
    }
    if (!QByteArrayView(bajty).isValidUtf8()) {
        chyba(Hlaska::neniUtf8, q);
    }
    return QString::fromUtf8(bajty);
}

void PAJsonParser::pole(PAJsonUzel& uzel) {
    const qint64 v = i;
    uzel.druh = PAJsonDruh::pole;
    vnor(v);
    const Vnoreni vnoreni{hloubka};
    ++i;
    preskoc();
    if (!naKonci() && znak() == ']') {
        ++i;
        return;
    }
    // Input that ends where a value is due, as in "[" or "[1,", fails in hodnota; only an end
    // right after a value is reported as an unclosed array.
    while (true) {
        uzel.prvkyPole.push_back(hodnota());
        preskoc();
        if (naKonci()) {
            chyba(Hlaska::neukoncenePole, v);
        }
        if (znak() == ']') {
            ++i;
            return;
        }
        if (znak() != ',') {
            chyba(Hlaska::carkaNeboHranata, i);
        }
        ++i;
        preskoc();
        // Reached only after a comma, so JSONC accepts [1,] while [,] still fails in hodnota.
        if (!naKonci() && znak() == ']') {
            if (!jsonc) {
                chyba(Hlaska::carkaPredKoncemPole, i);
            }
            ++i;
            return;
        }
    }
}

void PAJsonParser::objekt(PAJsonUzel& uzel) {
    const qint64 v = i;
    uzel.druh = PAJsonDruh::objekt;
    vnor(v);
    const Vnoreni vnoreni{hloubka};
    ++i;
    preskoc();
    if (!naKonci() && znak() == '}') {
        ++i;
        return;
    }
    while (true) {
        // This also catches input that ends after the opening brace or after a comma.
        if (naKonci() || znak() != '"') {
            chyba(Hlaska::klic, i);
        }
        PAJsonClen clen;
        clen.klicStart = i;
        clen.klic = retezec();
        preskoc();
        if (naKonci() || znak() != ':') {
            chyba(Hlaska::dvojtecka, i);
        }
        ++i;
        preskoc();
        clen.hodnota = hodnota();
        preskoc();
        if (naKonci()) {
            chyba(Hlaska::neukoncenyObjekt, v);
        }
        if (znak() == ',') {
            // The position has to be stored before the member is moved into the list.
            clen.carkaPo = i;
            uzel.clenoveObjektu.push_back(std::move(clen));
            ++i;
            preskoc();
            if (!naKonci() && znak() == '}') {
                if (!jsonc) {
                    chyba(Hlaska::carkaPredKoncemObjektu, i);
                }
                ++i;
                return;
            }
            continue;
        }
        uzel.clenoveObjektu.push_back(std::move(clen));
        if (znak() == '}') {
            ++i;
            return;
        }
        chyba(Hlaska::carkaNeboSlozena, i);
    }
}

}  // namespace kvelo
