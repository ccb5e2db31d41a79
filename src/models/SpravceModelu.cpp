#include "models/SpravceModelu.h"

namespace kvelo {

QString SpravceModelu::vychoziSlozka() {
    return Cesty::modely();
}

QStringList SpravceModelu::vychoziStarsiSlozky() {
    return Cesty::starsiModely();
}

QString SpravceModelu::cestaModelu(const ModelWhisper& model, const QString& slozka) {
    return Cesty::cestaModelu(model.souborModelu(), slozka);
}

std::optional<QString> SpravceModelu::hotovyModel(const ModelWhisper& model,
                                                  const QString& slozka) {
    return Cesty::hotovyModel(model.souborModelu(), slozka);
}

}  // namespace kvelo
