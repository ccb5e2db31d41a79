#pragma once

#include "detection/DetektorHovoru.h"
#include "store/Prepis.h"
#include "store/Seance.h"

#include <QObject>

// The recorder's types in the signals below are complete in the generated
// meta-object code only; this header leaves them declared.
Q_MOC_INCLUDE("recorder/NahravacStopa.h")

namespace kvelo {

struct NahravacPredani;

// What the layers below the controllers report, each on the main thread and
// named after the hook it comes from (zapojOvladac() installs the hooks).
// The controllers' handlers and the models' follow these signals,
// never a hook; a test emits them to stand in for a layer.
class ZpravyVrstev : public QObject {
    Q_OBJECT

signals:
    void zpracovaniZmena();                                       // Zpracovani::onZmena
    void zpracovaniHotovo(const kvelo::Prepis& prepis);           // Zpracovani::onHotovo
    void zpracovaniSelhalo(const kvelo::Seance& seance);          // Zpracovani::onSelhalo
    void zpracovaniCekaNaModel();                                 // Zpracovani::onCekaNaModel
    void skladOdeprenPristup(const QString& popisSlozky);         // Sklad::priOdepreniPristupu
    void nahravacSegment(const kvelo::Segment& segment);          // Nahravac::onSegment
    void nahravacChyba(const QString& text);                      // Nahravac::onChyba
    void nahravacPredani(const kvelo::NahravacPredani& predani);  // Nahravac::onPredani
    void detektorZacatek(const kvelo::ZjistenyHovor& hovor);      // DetektorHovoru::onZacatek
    void detektorKonec(const kvelo::ZjistenyHovor& hovor);        // DetektorHovoru::onKonec
};

}  // namespace kvelo
