#pragma once

#include "Cekani.h"
#include "TestovaciSoubory.h"
#include "core/Hodiny.h"
#include "core/PodrizeneProcesy.h"
#include "core/PodrizenyProces.h"
#include "processing/ZpHlasitostMic.h"
#include "processing/Zvuk.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QtEndian>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace kvelo::test {

// A real child (sleep) in the child-process registry, as the runner leaves
// it there while it runs; ended and removed at the end of the test.
class Spici {
public:
    Spici()
        : proces_(std::make_shared<PodrizenyProces>("/bin/sleep", QStringList{"60"}, QStringList{},
                                                    std::nullopt, std::nullopt)) {
        PodrizeneProcesy::pridej(proces_);
    }
    ~Spici() {
        PodrizeneProcesy::odeber(proces_);
        proces_->posliSignal(SIGKILL);
    }
    pid_t pid() const { return proces_->pid(); }
    // Collects it once it ended; true when it did within 20 s.
    bool skoncil() { return proces_->cekejDo(Hodiny::monotonni() + 20); }

private:
    std::shared_ptr<PodrizenyProces> proces_;
};

// The 16-bit samples of a work WAV.
inline std::vector<qint16> vzorky(const QString& cesta) {
    const auto blok = ZpHlasitostMic::blokDat(cesta);
    EXPECT_TRUE(blok.has_value());
    QFile f(cesta);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    f.seek(static_cast<qint64>(blok->first));
    const QByteArray data = f.read(blok->second);
    std::vector<qint16> v(static_cast<size_t>(data.size() / 2));
    for (size_t i = 0; i < v.size(); ++i) {
        v[i] = qFromLittleEndian<qint16>(data.constData() + 2 * i);
    }
    return v;
}

// A work WAV of `sekund` seconds whose every sample is `hodnota`.
inline void wav(const QString& cesta, double sekund, qint16 hodnota) {
    QByteArray data;
    for (qint64 i = 0; i < std::llround(sekund * 16000); ++i) {
        char b[2];
        qToLittleEndian(hodnota, b);
        data.append(b, 2);
    }
    zapisSoubor(cesta, Zvuk::hlavickaWav(static_cast<quint32>(data.size())) + data);
}

// Makes a test file at `cesta` with the real ffmpeg program from a lavfi
// source given in `argumenty` (with its output options).
inline QString vyrobFfmpegem(const QString& cesta, const QStringList& argumenty) {
    QProcess ffmpeg;
    ffmpeg.start("/usr/bin/ffmpeg",
                 QStringList{"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi"} + argumenty +
                     QStringList{cesta});
    EXPECT_TRUE(ffmpeg.waitForFinished(60000));
    EXPECT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
    return cesta;
}

// The first audio stream and the format of a file as the real ffprobe
// program reports them: {"stream": {...}, "format": {...}}.
inline QJsonObject ffprobe(const QString& cesta) {
    QProcess p;
    p.start("/usr/bin/ffprobe",
            {"-v", "error", "-select_streams", "a:0", "-show_entries",
             "stream=codec_name,sample_rate,channels:format=format_name,duration", "-of", "json",
             cesta});
    EXPECT_TRUE(p.waitForFinished(60000));
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    const auto proudy = o.value("streams").toArray();
    return {{"stream", proudy.isEmpty() ? QJsonObject() : proudy.first().toObject()},
            {"format", o.value("format").toObject()}};
}

}  // namespace kvelo::test
