#pragma once

#include "TestovaciDomov.h"
#include "TestovaciSoubory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

namespace kvelo::test {

// The real whisper-cli that the build carries, and whisper.cpp's test files.
inline QString pravyWhisper() {
    return QStringLiteral(KVELO_WHISPER_CLI);
}
inline QString dataWhisperu(const QString& soubor) {
    return QStringLiteral(KVELO_DATA_WHISPERU) + QLatin1Char('/') + soubor;
}

// A substitute whisper-cli at `cesta`: a copy of tests/transcription's
// script, which records each call beside itself and plays the shell code of
// its scenario. Each substitute lives in a folder of its own.
class NahradniWhisper {
public:
    explicit NahradniWhisper(QString cesta, const QString& scenar = {}) : cesta_(std::move(cesta)) {
        QDir().mkpath(slozka());
        QFile::remove(cesta_);
        EXPECT_TRUE(QFile::copy(QStringLiteral(KVELO_NAHRADNI_WHISPER), cesta_));
        QFile::setPermissions(cesta_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        nastavScenar(scenar);
    }

    const QString& cesta() const { return cesta_; }
    QString slozka() const { return QFileInfo(cesta_).absolutePath(); }

    void nastavScenar(const QString& scenar) const {
        zapisSoubor(slozka() + QStringLiteral("/scenar"), scenar.toUtf8());
    }

    // How many times it was started.
    int pocetVolani() const {
        int n = 0;
        while (QFile::exists(slozka() + QStringLiteral("/volani-%1.argv").arg(n + 1))) {
            ++n;
        }
        return n;
    }

    // The arguments of the n-th call (from 1).
    QStringList argumenty(int n) const {
        QStringList radky =
            QString::fromUtf8(prectiSoubor(slozka() + QStringLiteral("/volani-%1.argv").arg(n)))
                .split(QLatin1Char('\n'));
        if (!radky.isEmpty() && radky.last().isEmpty()) {
            radky.removeLast();
        }
        return radky;
    }

    // A new version of the file: other contents, so a new fingerprint.
    void zmenSoubor() const {
        QFile soubor(cesta_);
        ASSERT_TRUE(soubor.open(QIODevice::Append));
        soubor.write("# nová verze\n");
    }

private:
    QString cesta_;
};

// The help text of a build that knows every option the recogniser needs.
inline QString scenarNapovedy() {
    return QStringLiteral(
        "if [[ $1 == --help ]]; then\n"
        "  echo 'usage: whisper-cli [options] file0 file1 ...'\n"
        "  echo '  -mc N,     --max-context N   [-1] maximum number of text context tokens'\n"
        "  echo '  -ojf,      --output-json-full'\n"
        "  echo '  -pp,       --print-progress'\n"
        "  echo '             --prompt PROMPT'\n"
        "  echo '  -sns,      --suppress-nst'\n"
        "  echo '             --vad'\n"
        "  echo '  -vm FNAME, --vad-model FNAME'\n"
        "  exit 0\n"
        "fi\n");
}

}  // namespace kvelo::test
