#pragma once

#include "aiconnect/PAChyba.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace kvelo {

enum class PAJsonDruh { objekt, pole, retezec, cislo, logicka, null };

struct PAJsonClen;

// One parsed value with the byte range [start, konec) it occupies in the
// input, so that an edit can splice the input instead of rewriting it.
struct PAJsonUzel {
    PAJsonDruh druh = PAJsonDruh::null;
    // Members of an object, in document order, duplicates kept.
    std::vector<PAJsonClen> clenoveObjektu;
    std::vector<PAJsonUzel> prvkyPole;
    // A string's decoded text, or a number's exact source text.
    QString hodnotaTextu;
    bool logicka = false;
    qint64 start = 0;
    qint64 konec = 0;

    const std::vector<PAJsonClen>* clenove() const;
    const std::vector<PAJsonUzel>* prvky() const;
    // A string's text; nothing for every other kind, numbers included.
    std::optional<QString> text() const;
    // The value of the first member whose key equals `klic`.
    const PAJsonUzel* clen(const QString& klic) const;
};

struct PAJsonClen {
    QString klic;
    qint64 klicStart = 0;  // the key's opening quote
    PAJsonUzel hodnota;
    // The comma behind the value, trailing ones of JSONC included.
    std::optional<qint64> carkaPo;
};

// A recursive-descent reader over raw bytes: strict JSON, or with `jsonc`
// also comments and trailing commas. Nothing for an input that holds no value.
class PAJsonParser {
public:
    static std::optional<PAJsonUzel> parsuj(const QByteArray& bajty, bool jsonc);

private:
    PAJsonParser(const QByteArray& bajty, bool jsonc);

    bool naKonci() const { return i >= n; }
    char znak() const { return b[i]; }
    void preskoc();
    PAJsonUzel hodnota();
    QString retezec();
    QString cislo();
    qint64 cislice();
    char16_t hex4();
    void literal(const char* slovo);
    void pole(PAJsonUzel& uzel);
    void objekt(PAJsonUzel& uzel);
    void vnor(qint64 v);

    const char* b;
    qint64 n;
    bool jsonc;
    qint64 i = 0;
    int hloubka = 0;
};

}  // namespace kvelo
