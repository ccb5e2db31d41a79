/*
 * Builds what the model download tests run on: a source folder behind a loopback server, a target
 * folder, and managers whose surroundings the test can alter. A test first calls model(), which
 * writes the file to be served and returns its catalogue entry, may then change prostredi_, and
 * passes both to spravce(). The manager's change signal fills historie_, which prubeh() reduces to
 * kinds of states. pomocnik() does the same job in a second process, with the catalogue passed
 * through the environment.
 */
#include "StahovaniModelu.h"

#include "TestovaciDomov.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kvelo {

void PrintTo(const StavModelu& stav, std::ostream* os) {
    *os << "{druh " << int(stav.druh) << ", " << stav.prubeh.stazeno << "/" << stav.prubeh.celkem
        << ", " << stav.cesta.toStdString() << ", " << (stav.chyba ? stav.chyba->what() : "-")
        << "}";
}

}  // namespace kvelo

namespace kvelo::test {

std::unique_ptr<QProcess> pomocnik(const QList<ModelWhisper>& katalog, const QString& slozka,
                                   const QString& podpora, std::function<void()> vDiteti) {
    QJsonArray seznam;
    for (const ModelWhisper& m : katalog) {
        seznam.append(QJsonObject{{"id", m.id},
                                  {"soubor", m.soubor},
                                  {"url", m.url.toString()},
                                  {"velikost", m.velikost},
                                  {"sha256", m.sha256}});
    }
    // Starts from this process's own environment, so the child differs only in the variables set
    // below.
    QProcessEnvironment prostredi = QProcessEnvironment::systemEnvironment();
    prostredi.insert("KVELO_TEST_MODELY", QJsonDocument(seznam).toJson(QJsonDocument::Compact));
    if (!podpora.isEmpty()) {
        prostredi.insert("KVELO_PODPORA", podpora);
    }
    auto proces = std::make_unique<QProcess>();
    proces->setProcessEnvironment(prostredi);
    if (vDiteti) {
        // Runs in the child between fork and exec, so a limit set there leaves the test process
        // alone.
        proces->setChildProcessModifier(vDiteti);
    }
    proces->start(QStringLiteral(KVELO_POMOCNIK_MODELU), {slozka});
    // An EXPECT, because ASSERT macros return without a value and cannot be used here.
    EXPECT_TRUE(proces->waitForStarted(10'000));
    return proces;
}

void StahovaniModelu::SetUp() {
    zdroj_ = TestovaciDomov::aktualni().novaSlozka("zdroj");
    slozka_ = TestovaciDomov::aktualni().novaSlozka("modely");
    server_ = std::make_unique<ServerModelu>(zdroj_);
    prostredi_.volneMisto = [](const QString&) { return std::optional<qint64>(); };
    prostredi_.starsiSlozky = {};
    prostredi_.prodlevaZamku = 0.05;
    prostredi_.sit = nullptr;
    prostredi_.probuzeni = nullptr;
    prostredi_.prodleva = [this](int n) {
        // The same lock guards the copy made by prodlevy(), so a test can read the waits while a
        // manager still adds to them.
        const std::lock_guard<std::mutex> drzeni(*zamek_);
        prodlevy_.push_back(n);
        return SpravceModelu::vychoziProdleva(n);
    };
}

ModelWhisper StahovaniModelu::model(const QString& id, qint64 velikost, const QString& rezim,
                                    quint32 semeno) {
    const QString soubor = id + ".bin";
    const QString sha = vytvorSoubor(zdroj_ + "/" + soubor, velikost, semeno);
    return {id, soubor, server_->url(soubor, rezim), velikost, sha};
}

std::unique_ptr<SpravceModelu> StahovaniModelu::spravce(const QList<ModelWhisper>& modely) {
    auto novy = std::make_unique<SpravceModelu>(modely, slozka_, prostredi_);
    SpravceModelu* s = novy.get();
    // With the manager as context the connection ends with it, while the history stays in the
    // fixture.
    QObject::connect(s, &SpravceModelu::stavyZmeneny, s, [this, s] {
        for (auto it = s->stavy().begin(); it != s->stavy().end(); ++it) {
            auto& h = historie_[it.key()];
            if (h.empty() || !(h.back() == it.value())) {
                h.push_back(it.value());
            }
        }
    });
    return novy;
}

std::vector<StavModelu::Druh> StahovaniModelu::prubeh(const QString& id) const {
    std::vector<StavModelu::Druh> druhy;
    for (const StavModelu& stav : historie_.value(id)) {
        // Only neighbours are merged: a kind that returns after another one is listed again.
        if (druhy.empty() || druhy.back() != stav.druh) {
            druhy.push_back(stav.druh);
        }
    }
    return druhy;
}

}  // namespace kvelo::test
