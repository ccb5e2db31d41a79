#include "models/ModelWhisper.h"

namespace kvelo {

const ModelWhisper& ModelWhisper::prepis() {
    static const ModelWhisper model{QStringLiteral("large-v3-turbo-q5_0"),
                                    QStringLiteral("ggml-large-v3-turbo-q5_0.bin"), 574'041'195};
    return model;
}

const ModelWhisper& ModelWhisper::vad() {
    static const ModelWhisper model{QStringLiteral("silero-v5.1.2"),
                                    QStringLiteral("ggml-silero-v5.1.2.bin"), 885'098};
    return model;
}

void zaregistrujModely() {
    Cesty::nastavModely(ModelWhisper::prepis().souborModelu(), ModelWhisper::vad().souborModelu());
}

}  // namespace kvelo
