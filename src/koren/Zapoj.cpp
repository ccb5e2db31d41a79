#include "koren/Zapoj.h"

#include "core/Zapojeni.h"
#include "models/ModelWhisper.h"
#include "naming/Dopojmenovani.h"
#include "pipeline/ZpBeh.h"
#include "processing/Zpracovani.h"
#include "transcription/WhisperNastroj.h"

namespace kvelo {

void zapoj() {
    // The model catalogue names the files that Cesty gives paths for.
    zaregistrujModely();
    // Cesty::whisper() answers with the recogniser the finder chose.
    WhisperNastroj::zaregistruj();
    zapojKnihovnu();
    // The processing queue turns recordings into transcripts with the
    // pipeline run.
    zpNainstalujBeh(Zpracovani::shared());
    // The processing queue's timer runs the naming layer's deferred naming.
    zapojDoFronty();
    Zapojeni::oznacHotovo();
}

}  // namespace kvelo
