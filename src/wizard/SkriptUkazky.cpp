// Writes the sample meeting's script of one language to a file, as UTF-8:
// the build reads it aloud into the clip installed with Kvelo, so the clip
// says what the wizard shows.
#include "wizard/ZkusebniSchuzka.h"

#include <QFile>

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    const QString jazyk = QString::fromUtf8(argv[1]);
    if (!kvelo::PruvodceUkazkaSchuzky::texty().contains(jazyk)) {
        return 2;
    }
    QFile soubor(QString::fromLocal8Bit(argv[2]));
    if (!soubor.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return 1;
    }
    const QByteArray text = kvelo::PruvodceUkazkaSchuzky::textJazyka(jazyk).toUtf8() + '\n';
    return soubor.write(text) == text.size() ? 0 : 1;
}
