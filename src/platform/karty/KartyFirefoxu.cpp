#include "platform/karty/KartyFirefoxu.h"

#include "core/SouborZvenku.h"
#include "platform/karty/TextKaret.h"

#include <lz4.h>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <charconv>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

namespace kvelo {

namespace {

constexpr char hlavicka[] = "mozLz40";  // with its terminating zero: 8 bytes
constexpr qsizetype delkaHlavicky = 12;
// The session is read every 1.5 s while a browser runs, so what it may cost
// is bounded. A real profile of thousands of tabs decompresses to a few MB;
// a larger claim is a damaged or hostile file and is not read at all.
constexpr quint32 nejvetsiRelace = 32u * 1024 * 1024;
constexpr qint64 nejvetsiSoubor = nejvetsiRelace;
// A meeting's name and address need far less than this; a longer address or
// title is cut while it is read, so a single huge one costs nothing.
constexpr int nejviceZnaku = 500;
// The tab text ends after the tab that takes it past this many characters
// (8 MB): with the decompressed session that keeps a read well below 100 MB
// whatever the file holds.
constexpr qsizetype nejvetsiText = 4 * 1024 * 1024;
// Deeper nesting than any session has is a hostile file.
constexpr int nejvetsiHloubka = 512;

// A reader of the session's JSON that builds no document: it walks the
// bytes, skips what the tab text does not need and decodes only the
// addresses and titles of the pages shown, cut to `nejviceZnaku`. Each
// object is walked once to find where its wanted keys are (the last of
// duplicates wins) and then read at those places, so the order of the keys
// in the file does not matter. Any syntax error makes the whole file
// unreadable.
class CteniRelace {
public:
    CteniRelace(const char* zacatek, const char* konec) : p_(zacatek), konec_(konec) {}

    std::optional<QString> precti() {
        const char* koren = hodnota();
        const char* za = preskoc(koren) ? p_ : nullptr;
        p_ = za;
        if (!za || (mezery(), p_ != konec_) || *koren != '{') {
            return std::nullopt;
        }
        const char* okna = nullptr;
        const char* vybrane = nullptr;
        najdi(koren, {{"windows", &okna}, {"selectedWindow", &vybrane}});
        TextKaret text;
        if (!okna || *okna != '[') {
            return text.text();
        }
        const qsizetype pocetOken = pocet(okna);
        if (pocetOken == 0) {
            return text.text();
        }
        const qsizetype predni = index(vybrane, pocetOken, 1);
        QString url;
        QString titulek;
        bool nalezena = false;
        if (predni >= 0) {
            const char* okno = prvek(okna, predni);
            const char* karty = nullptr;
            const char* vybrana = nullptr;
            if (*okno == '{') {
                najdi(okno, {{"tabs", &karty}, {"selected", &vybrana}});
            }
            if (karty && *karty == '[') {
                const qsizetype i = index(vybrana, pocet(karty), 1);
                if (i >= 0) {
                    stranka(prvek(karty, i), url, titulek);
                    nalezena = true;
                }
            }
        }
        nalezena ? text.aktivni(url, titulek) : text.aktivni({}, {});
        p_ = okna + 1;
        for (const char* okno = dalsiPrvek(true); okno; okno = dalsiPrvek(false)) {
            const char* karty = nullptr;
            if (*okno == '{') {
                najdi(okno, {{"tabs", &karty}});
            } else {
                preskoc(okno);
            }
            const char* zaOknem = p_;
            if (karty && *karty == '[') {
                p_ = karty + 1;
                for (const char* karta = dalsiPrvek(true); karta; karta = dalsiPrvek(false)) {
                    const char* zaKartou = stranka(karta, url, titulek);
                    text.karta(url, titulek);
                    if (text.text().size() > nejvetsiText) {
                        return text.text();
                    }
                    p_ = zaKartou;
                }
            }
            p_ = zaOknem;
        }
        return text.text();
    }

private:
    struct Klic {
        const char* nazev;
        const char** hodnota;
    };

    void mezery() {
        while (p_ != konec_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) {
            ++p_;
        }
    }

    // The start of the next value; the end when there is none.
    const char* hodnota() {
        mezery();
        return p_;
    }

    // Moves past the value at `z`; false on a syntax error. The whole
    // document is checked once this way before anything is read from it, so
    // the reading steps below may rely on well-formed values.
    bool preskoc(const char* z, int hloubka = 0) {
        p_ = z;
        if (p_ == konec_ || hloubka > nejvetsiHloubka) {
            return false;
        }
        switch (*p_) {
            case '"':
                return text(nullptr);
            case '{':
            case '[': {
                const bool objekt = *p_ == '{';
                ++p_;
                mezery();
                if (p_ != konec_ && *p_ == (objekt ? '}' : ']')) {
                    ++p_;
                    return true;
                }
                for (;;) {
                    if (objekt) {
                        mezery();
                        if (p_ == konec_ || *p_ != '"' || !text(nullptr)) {
                            return false;
                        }
                        mezery();
                        if (p_ == konec_ || *p_ != ':') {
                            return false;
                        }
                        ++p_;
                    }
                    if (!preskoc(hodnota(), hloubka + 1)) {
                        return false;
                    }
                    mezery();
                    if (p_ == konec_) {
                        return false;
                    }
                    if (*p_ == ',') {
                        ++p_;
                        continue;
                    }
                    if (*p_ != (objekt ? '}' : ']')) {
                        return false;
                    }
                    ++p_;
                    return true;
                }
            }
            case 't':
                return slovo("true");
            case 'f':
                return slovo("false");
            case 'n':
                return slovo("null");
            default:
                return cislo(nullptr);
        }
    }

    bool slovo(std::string_view w) {
        if (static_cast<size_t>(konec_ - p_) < w.size() || std::string_view(p_, w.size()) != w) {
            return false;
        }
        p_ += w.size();
        return true;
    }

    bool cislo(double* kam) {
        const char* z = p_;
        if (p_ != konec_ && *p_ == '-') {
            ++p_;
        }
        const auto cislice = [&] {
            const char* od = p_;
            while (p_ != konec_ && *p_ >= '0' && *p_ <= '9') {
                ++p_;
            }
            return p_ - od;
        };
        if (p_ == konec_ || (*p_ == '0' ? (++p_, false) : cislice() == 0)) {
            return false;
        }
        if (p_ != konec_ && *p_ == '.' && (++p_, cislice() == 0)) {
            return false;
        }
        if (p_ != konec_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ != konec_ && (*p_ == '+' || *p_ == '-')) {
                ++p_;
            }
            if (cislice() == 0) {
                return false;
            }
        }
        if (kam) {
            *kam = 0;
            std::from_chars(z, p_, *kam);
        }
        return true;
    }

    static void pridejZnak(std::string& kam, char32_t znak) {
        if (znak < 0x80) {
            kam += static_cast<char>(znak);
        } else if (znak < 0x800) {
            kam += static_cast<char>(0xC0 | (znak >> 6));
            kam += static_cast<char>(0x80 | (znak & 0x3F));
        } else if (znak < 0x10000) {
            kam += static_cast<char>(0xE0 | (znak >> 12));
            kam += static_cast<char>(0x80 | ((znak >> 6) & 0x3F));
            kam += static_cast<char>(0x80 | (znak & 0x3F));
        } else {
            kam += static_cast<char>(0xF0 | (znak >> 18));
            kam += static_cast<char>(0x80 | ((znak >> 12) & 0x3F));
            kam += static_cast<char>(0x80 | ((znak >> 6) & 0x3F));
            kam += static_cast<char>(0x80 | (znak & 0x3F));
        }
    }

    bool ctyriHex(char32_t& znak) {
        if (konec_ - p_ < 4) {
            return false;
        }
        znak = 0;
        for (int i = 0; i < 4; ++i, ++p_) {
            const char c = *p_;
            const int h = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
            if (h < 0) {
                return false;
            }
            znak = znak << 4 | static_cast<char32_t>(h);
        }
        return true;
    }

    // The string at p_; with `kam`, its first `nejviceZnaku` code points in
    // UTF-8 (a lone surrogate escape becomes U+FFFD).
    bool text(std::string* kam) {
        ++p_;
        int znaku = 0;
        bool beru = true;
        while (p_ != konec_) {
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                return true;
            }
            if (c < 0x20) {
                return false;
            }
            char32_t znak = c;
            if (c == '\\') {
                if (++p_ == konec_) {
                    return false;
                }
                switch (*p_++) {
                    case '"':
                        znak = '"';
                        break;
                    case '\\':
                        znak = '\\';
                        break;
                    case '/':
                        znak = '/';
                        break;
                    case 'b':
                        znak = '\b';
                        break;
                    case 'f':
                        znak = '\f';
                        break;
                    case 'n':
                        znak = '\n';
                        break;
                    case 'r':
                        znak = '\r';
                        break;
                    case 't':
                        znak = '\t';
                        break;
                    case 'u': {
                        if (!ctyriHex(znak)) {
                            return false;
                        }
                        if (znak >= 0xD800 && znak <= 0xDBFF && konec_ - p_ >= 6 && p_[0] == '\\' &&
                            p_[1] == 'u') {
                            const char* zpet = p_;
                            p_ += 2;
                            char32_t nizsi = 0;
                            if (!ctyriHex(nizsi)) {
                                return false;
                            }
                            if (nizsi >= 0xDC00 && nizsi <= 0xDFFF) {
                                znak = 0x10000 + ((znak - 0xD800) << 10) + (nizsi - 0xDC00);
                            } else {
                                p_ = zpet;
                            }
                        }
                        if (znak >= 0xD800 && znak <= 0xDFFF) {
                            znak = 0xFFFD;
                        }
                        break;
                    }
                    default:
                        return false;
                }
                if (kam && znaku < nejviceZnaku) {
                    pridejZnak(*kam, znak);
                }
                ++znaku;
                continue;
            }
            // A raw byte of UTF-8: a byte that is no continuation byte starts
            // a code point, kept whole or not at all; QString::fromUtf8 later
            // replaces what is not valid.
            if ((c & 0xC0) != 0x80) {
                beru = znaku < nejviceZnaku;
                ++znaku;
            }
            if (kam && beru) {
                *kam += static_cast<char>(c);
            }
            ++p_;
        }
        return false;
    }

    // Where the object at `z` holds the wanted keys (the last occurrence);
    // keys not present stay null. Leaves p_ after the object. The document
    // is already checked.
    void najdi(const char* z, std::initializer_list<Klic> klice) {
        p_ = z + 1;
        mezery();
        if (*p_ == '}') {
            ++p_;
            return;
        }
        for (;;) {
            mezery();
            const char* klic = p_ + 1;
            text(nullptr);
            const std::string_view nazev(klic, static_cast<size_t>(p_ - 1 - klic));
            mezery();
            ++p_;  // ':'
            const char* h = hodnota();
            for (const Klic& k : klice) {
                if (nazev == k.nazev) {
                    *k.hodnota = h;
                }
            }
            preskoc(h);
            mezery();
            if (*p_++ == '}') {
                return;
            }
        }
    }

    // The next element of the array whose '[' (first) or ',' p_ is at or
    // after; null at its end.
    const char* dalsiPrvek(bool prvni) {
        mezery();
        if (*p_ == ']') {
            return nullptr;
        }
        if (!prvni) {
            ++p_;  // ','
        }
        return hodnota();
    }

    qsizetype pocet(const char* pole) {
        p_ = pole + 1;
        qsizetype n = 0;
        for (const char* h = dalsiPrvek(true); h; h = dalsiPrvek(false)) {
            preskoc(h);
            ++n;
        }
        return n;
    }

    const char* prvek(const char* pole, qsizetype i) {
        p_ = pole + 1;
        const char* h = dalsiPrvek(true);
        for (; i > 0; --i) {
            preskoc(h);
            h = dalsiPrvek(false);
        }
        return h;
    }

    static bool jeCislo(const char* h) { return *h == '-' || (*h >= '0' && *h <= '9'); }

    // 1-based index into a list, as the session file counts; a value that is
    // no number gives `vychozi`; out of range gives -1.
    qsizetype index(const char* h, qsizetype pocet, qsizetype vychozi) {
        double i = static_cast<double>(vychozi);
        if (h && jeCislo(h)) {
            p_ = h;
            cislo(&i);
        }
        return i >= 1 && i < static_cast<double>(pocet) + 1 ? static_cast<qsizetype>(i) - 1 : -1;
    }

    // The page a tab shows now: the entry its "index" points at, else the
    // last; empty address and title when there is none. Returns where the
    // tab's value ends.
    const char* stranka(const char* karta, QString& url, QString& titulek) {
        url.clear();
        titulek.clear();
        if (*karta != '{') {
            preskoc(karta);
            return p_;
        }
        const char* zaznamy = nullptr;
        const char* i = nullptr;
        najdi(karta, {{"entries", &zaznamy}, {"index", &i}});
        const char* zaKartou = p_;
        if (!zaznamy || *zaznamy != '[') {
            return zaKartou;
        }
        // One walk over the entries finds both the one "index" names and
        // the last, the page shown when there is no index.
        const qsizetype chteny = index(i, std::numeric_limits<qsizetype>::max(), 0);
        const char* vybrany = nullptr;
        const char* posledni = nullptr;
        qsizetype n = 0;
        p_ = zaznamy + 1;
        for (const char* h = dalsiPrvek(true); h; h = dalsiPrvek(false), ++n) {
            if (n == chteny) {
                vybrany = h;
            }
            posledni = h;
            preskoc(h);
        }
        const char* zaznam = !i || !jeCislo(i) ? posledni : vybrany;
        if (zaznam && *zaznam == '{') {
            const char* u = nullptr;
            const char* t = nullptr;
            najdi(zaznam, {{"url", &u}, {"title", &t}});
            url = retezec(u);
            titulek = retezec(t);
        }
        return zaKartou;
    }

    QString retezec(const char* h) {
        if (!h || *h != '"') {
            return {};
        }
        std::string utf8;
        p_ = h;
        text(&utf8);
        return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    }

    const char* p_;
    const char* konec_;
};

}  // namespace

std::optional<QString> kartyZRelaceFirefoxu(QByteArray soubor) {
    if (soubor.size() < delkaHlavicky || std::memcmp(soubor.constData(), hlavicka, 8) != 0) {
        return std::nullopt;
    }
    const auto* d = reinterpret_cast<const unsigned char*>(soubor.constData()) + 8;
    const quint32 delka =
        quint32(d[0]) | quint32(d[1]) << 8 | quint32(d[2]) << 16 | quint32(d[3]) << 24;
    if (delka == 0 || delka > nejvetsiRelace) {
        return std::nullopt;
    }
    QByteArray json(static_cast<qsizetype>(delka), Qt::Uninitialized);
    const int vyslo = LZ4_decompress_safe(soubor.constData() + delkaHlavicky, json.data(),
                                          static_cast<int>(soubor.size() - delkaHlavicky),
                                          static_cast<int>(delka));
    // The compressed bytes are not needed any more; a caller that handed
    // them over lets them go before the session is read.
    soubor = QByteArray();
    if (vyslo < 0) {
        return std::nullopt;
    }
    return CteniRelace(json.constData(), json.constData() + vyslo).precti();
}

QString souborRelaceFirefoxu(const QStringList& slozkyProfilu) {
    QString nejnovejsi;
    QDateTime kdy;
    for (const QString& slozka : slozkyProfilu) {
        const QFileInfoList profily =
            QDir(slozka).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QFileInfo& profil : profily) {
            const QFileInfo soubor(profil.absoluteFilePath() +
                                   QStringLiteral("/sessionstore-backups/recovery.jsonlz4"));
            if (soubor.isFile() && (nejnovejsi.isEmpty() || soubor.lastModified() > kdy)) {
                nejnovejsi = soubor.absoluteFilePath();
                kdy = soubor.lastModified();
            }
        }
    }
    return nejnovejsi;
}

std::optional<QString> kartyFirefoxu(const QStringList& slozkyProfilu) {
    const QString cesta = souborRelaceFirefoxu(slozkyProfilu);
    if (cesta.isEmpty()) {
        return std::nullopt;
    }
    // The bytes read count, not the size the file reports: a link to a
    // file of /proc reports none and never ends.
    auto precteno = SouborZvenku::cti(cesta, nejvetsiSoubor, QStringLiteral("Karty Firefoxu"));
    if (!precteno.data) {
        return std::nullopt;
    }
    return kartyZRelaceFirefoxu(std::move(*precteno.data));
}

}  // namespace kvelo
