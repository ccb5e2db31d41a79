#include "naming/UrovenPojmenovani.h"

#include "core/Nastaveni.h"
#include "core/SurovyText.h"

namespace kvelo {

QList<UrovenPojmenovani> vsechnyUrovnePojmenovani() {
    return {UrovenPojmenovani::server, UrovenPojmenovani::claude};
}

QString textUrovne(UrovenPojmenovani uroven) {
    switch (uroven) {
        case UrovenPojmenovani::server:
            return QStringLiteral("server");
        case UrovenPojmenovani::claude:
            return QStringLiteral("claude");
    }
    return {};
}

std::optional<UrovenPojmenovani> urovenZTextu(const QString& text) {
    return zeSurovehoTextu(text, vsechnyUrovnePojmenovani(), textUrovne);
}

UrovenPojmenovani vychoziUroven(std::optional<bool> ulozenyPrepinac, bool claudeVMacu) {
    // The settings compute the same default from raw values before anything
    // above them exists; one rule serves both.
    return *urovenZTextu(vychoziUrovenPojmenovani(ulozenyPrepinac, claudeVMacu));
}

}  // namespace kvelo
