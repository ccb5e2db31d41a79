#include "app/nastaveni/ModelSpousteni.h"

#include "startup/Spousteni.h"

namespace kvelo {

ModelSpousteni::ModelSpousteni(std::optional<StavSpousteni> nahled, QObject* rodic)
    : QObject(rodic),
      nahled_(nahled),
      zapnuto_(!nahled && Spousteni::zapnuto()),
      stav_(nahled ? *nahled : Spousteni::system().stav()) {}

bool ModelSpousteni::ukazCekani() const {
    return stav() == StavSpousteni::cekaNaSchvaleni && zapnuto();
}

std::optional<QString> ModelSpousteni::poznamka() const {
    if (chyba_) {
        return QStringLiteral("Nepodařilo se to nastavit: ") + *chyba_;
    }
    if (!nahled_ && stav_ == StavSpousteni::vypnuto && Spousteni::volba() == true) {
        return QStringLiteral("V\u00A0systému je spouštění vypnuté. Zapni ho přepínačem znovu.");
    }
    return std::nullopt;
}

void ModelSpousteni::prepni(bool zapnout) {
    if (nahled_) {
        return;
    }
    chyba_ = Spousteni::nastav(zapnout);
    obnov();
}

void ModelSpousteni::obnov() {
    if (nahled_) {
        return;
    }
    stav_ = Spousteni::system().stav();
    zapnuto_ = Spousteni::zapnuto(Spousteni::volba(), stav_);
    emit zmeneno();
}

void ModelSpousteni::otevriNastaveni() {
    if (!nahled_) {
        Spousteni::system().otevriNastaveni();
    }
}

}  // namespace kvelo
