#pragma once

#include "platform/energie/ZamkySpanku.h"
#include "platform/procesy/ProcesyJadra.h"
#include "platform/zvuk/ZvukovySystem.h"

#include <QHash>

#include <atomic>
#include <memory>
#include <mutex>

namespace kvelo::test {

// A sound server whose devices and streams the test sets; counts the
// questions it was asked. Shared with the test through a shared pointer, as
// the scanner owns its server.
struct NahradniZvuk final : ZvukovySystem {
    struct Data {
        std::mutex zamek;
        std::optional<std::vector<ZvukoveZarizeni>> zarizeni = std::vector<ZvukoveZarizeni>{};
        std::optional<std::vector<ZvukovyProud>> proudy = std::vector<ZvukovyProud>{};
        int dotazuNaProudy = 0;
    };
    std::shared_ptr<Data> data = std::make_shared<Data>();

    std::optional<std::vector<ZvukoveZarizeni>> zarizeni() override {
        std::lock_guard z(data->zamek);
        return data->zarizeni;
    }
    std::optional<std::vector<ZvukovyProud>> proudy() override {
        std::lock_guard z(data->zamek);
        ++data->dotazuNaProudy;
        return data->proudy;
    }
};

// A process table the test fills.
struct NahradniJadro final : ProcesyJadra {
    struct Proces {
        QString cesta;
        qint32 rodic = 1;
        QString jmeno;
        QString flatpak;
        QString jednotka;
    };
    QHash<qint32, Proces> procesy;
    mutable int dotazuNaRodice = 0;

    std::optional<QString> cesta(qint32 pid) const override {
        const auto i = procesy.constFind(pid);
        return i == procesy.cend() || i->cesta.isEmpty() ? std::nullopt : std::optional(i->cesta);
    }
    QString jmeno(qint32 pid) const override { return procesy.value(pid).jmeno; }
    std::optional<qint32> rodic(qint32 pid) const override {
        ++dotazuNaRodice;
        const auto i = procesy.constFind(pid);
        return i == procesy.cend() ? std::nullopt : std::optional(i->rodic);
    }
    QString flatpak(qint32 pid) const override { return procesy.value(pid).flatpak; }
    QString jednotkaAplikace(qint32 pid) const override { return procesy.value(pid).jednotka; }
    std::vector<qint32> vsechny() const override {
        return std::vector<qint32>(procesy.keyBegin(), procesy.keyEnd());
    }
};

// Sleep locks the test sets; nothing means the list cannot be read. Counts
// how often the list was read.
struct NahradneZamky final : ZamkySpanku {
    std::shared_ptr<std::optional<std::vector<ZamekSpanku>>> data =
        std::make_shared<std::optional<std::vector<ZamekSpanku>>>();
    std::shared_ptr<std::atomic<int>> cteni = std::make_shared<std::atomic<int>>(0);
    std::optional<std::vector<ZamekSpanku>> seznam() override {
        ++*cteni;
        return *data;
    }
};

}  // namespace kvelo::test

#include "detection/Prohlizece.h"

#include <QSet>

#include <condition_variable>
#include <stdexcept>

namespace kvelo::test {

// Browsers whose tabs the test sets. A browser can be made to hang until the
// test lets it go, or to fail with an exception.
struct NahradniProhlizece final : Prohlizece {
    std::mutex zamek;
    std::condition_variable uvolni;
    QSet<QString> sKartami{QStringLiteral("com.google.Chrome"),
                           QStringLiteral("org.mozilla.firefox")};
    QSet<QString> bezici;
    QHash<QString, std::optional<QString>> odpovedi;
    QSet<QString> visi;
    QSet<QString> selze;
    int cteni = 0;

    bool maKarty(const DetekceAplikace& a) const override { return sKartami.contains(a.bundleID); }
    bool nainstalovan(const QString& id) const override { return sKartami.contains(id); }
    bool bezi(const QString& id) const override { return bezici.contains(id); }
    std::optional<QString> karty(const DetekceAplikace& a) override {
        std::unique_lock z(zamek);
        ++cteni;
        uvolni.wait(z, [&] { return !visi.contains(a.bundleID); });
        if (selze.contains(a.bundleID)) {
            throw std::runtime_error("prohlížeč neodpovídá");
        }
        return odpovedi.value(a.bundleID);
    }
    void pust(const QString& id) {
        {
            std::lock_guard z(zamek);
            visi.remove(id);
        }
        uvolni.notify_all();
    }
};

}  // namespace kvelo::test
