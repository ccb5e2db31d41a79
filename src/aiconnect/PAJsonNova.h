#pragma once

#include "aiconnect/PAJson.h"

#include <QString>

#include <vector>

namespace kvelo {

struct PAJsonNovaPar;

// A JSON value the system writes into a client's file. Its entries need no
// numbers, booleans or null, so there are none.
struct PAJsonNova {
    enum class Druh { objekt, pole, retezec };

    Druh druh = Druh::retezec;
    std::vector<PAJsonNovaPar> pary;
    std::vector<PAJsonNova> prvky;
    QString text;

    static PAJsonNova objekt(std::vector<PAJsonNovaPar> pary);
    static PAJsonNova pole(std::vector<PAJsonNova> prvky);
    static PAJsonNova retezec(QString text);

    // Whether the parsed node holds exactly this value, member order included.
    bool shoda(const PAJsonUzel& uzel) const;

    bool operator==(const PAJsonNova& jina) const;
};

struct PAJsonNovaPar {
    QString klic;
    PAJsonNova hodnota;

    bool operator==(const PAJsonNovaPar& jiny) const;
};

// The value's JSON text. `odsazeni` is the indentation of the line on which
// the value starts; arrays are always written on one line.
QString paJsonVysaz(const PAJsonNova& hodnota, const QString& odsazeni, const QString& jednotka,
                    const QString& nl, bool kompaktne);

// The JSON string literal for the text, quotes included.
QString paJsonRetezec(const QString& text);

// Whether two parsed nodes hold the same JSON value: offsets, white space,
// comments and the written form of escapes play no part, member order does.
bool paJsonStejne(const PAJsonUzel& a, const PAJsonUzel& b);

}  // namespace kvelo
