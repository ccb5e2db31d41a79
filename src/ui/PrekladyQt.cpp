/*
 * Loads Qt's Czech catalogue from the folder QLibraryInfo reports and installs it in the
 * application, which as the translator's parent also deletes it.
 */
#include "ui/PrekladyQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kvelo {

QString slozkaPrekladuQt() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

QTranslator* nactiPrekladyQt() {
    // "qt_cs" gathers the modules' catalogues (qtbase_cs among them).
    auto* preklad = new QTranslator(QCoreApplication::instance());
    if (!preklad->load(QLocale(QLocale::Czech, QLocale::CzechRepublic), QStringLiteral("qt"),
                       QStringLiteral("_"), slozkaPrekladuQt())) {
        // Without this the application would keep the empty translator as its child until exit.
        delete preklad;
        return nullptr;
    }
    QCoreApplication::installTranslator(preklad);
    return preklad;
}

}  // namespace kvelo
