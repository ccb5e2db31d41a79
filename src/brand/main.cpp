// kvelo-kresby: renders Kvelo's brand graphics into PNG files. With a folder
// it writes every graphic for review; with --ikony and a folder, the icon
// theme's sizes that the installation carries.
#include "brand/Nahledy.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication aplikace(argc, argv);
    const QStringList argumenty = QCoreApplication::arguments().mid(1);
    QString chyba;
    if (argumenty.size() == 2 && argumenty[0] == QLatin1String("--ikony")) {
        chyba = kvelo::KveloZnacka::vykresliIkony(argumenty[1]);
    } else if (argumenty.size() == 1 && !argumenty[0].startsWith(QLatin1Char('-'))) {
        chyba = kvelo::KveloZnacka::vykresliNahledy(argumenty[0]);
    } else {
        std::fputs("Použití: kvelo-kresby <složka> | kvelo-kresby --ikony <složka>\n", stderr);
        return 2;
    }
    if (!chyba.isEmpty()) {
        std::fprintf(stderr, "%s\n", chyba.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
