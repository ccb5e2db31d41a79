#include "models/SpravceModelu.h"

#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/PravidlaVlaken.h"
#include "models/ChybaModelu.h"
#include "models/ZamekSlozky.h"
#include "models/Zruseni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace kvelo {
namespace {

using D = StavModelu::Druh;

std::optional<qint64> velikostSouboru(const QString& cesta) {
    const QFileInfo info(cesta);
    if (!info.exists() || !info.isFile()) {
        return std::nullopt;
    }
    return info.size();
}

void smazIgnoruj(const QString& cesta) {
    QFile::remove(cesta);
}

// The system's atomic rename, replacing a file of the new name. A failure is
// a write error with the system's text for it.
void prejmenuj(const QString& z, const QString& na) {
    if (std::rename(QFile::encodeName(z).constData(), QFile::encodeName(na).constData()) != 0) {
        throw ChybaModelu::zapis(QString::fromLocal8Bit(std::strerror(errno)));
    }
}

}  // namespace

// One ensure task: its number, its cancellation and its worker thread.
struct SpravceModelu::Prace {
    int cislo = 0;
    Zruseni zruseni;
    std::unique_ptr<QThread> vlakno;
    std::shared_ptr<Prace> nasledujici;  // started when this one has finished
    bool skoncila = false;               // main thread only
    bool zahodit = false;                // discard partial files once it ends
};

// The ensure loop and the operations it awaits, run on the task's worker
// thread. It keeps its own copy of the states it sets and hands each change
// to the manager on the main thread, in order.
class SpravceModelu::Beh {
public:
    Beh(SpravceModelu& spravce, const Zruseni& zruseni)
        : spravce_(&spravce),
          modely_(spravce.modely_),
          slozka_(spravce.slozka_),
          prostredi_(spravce.prostredi_),
          zruseni_(zruseni),
          stavy_(spravce.stavy_) {}

    void zajisti();

private:
    QString cesta(const ModelWhisper& m) const { return cestaModelu(m, slozka_); }
    QString castecna(const ModelWhisper& m) const { return cesta(m) + ".part"; }

    void naHlavni(std::function<void(SpravceModelu&)> ukol) const {
        SpravceModelu* spravce = spravce_;
        QMetaObject::invokeMethod(
            spravce, [spravce, ukol = std::move(ukol)] { ukol(*spravce); }, Qt::QueuedConnection);
    }

    void nastav(const ModelWhisper& m, const StavModelu& stav) {
        stavy_[m.id] = stav;
        naHlavni([id = m.id, stav](SpravceModelu& s) { s.nastavStav(id, stav); });
    }

    void nastavVse(const StavyModelu& stavy) {
        stavy_ = stavy;
        naHlavni([stavy](SpravceModelu& s) { s.nastavStavy(stavy); });
    }

    bool vsePripraveno() const { return SpravceModelu::vsePripraveno(modely_, stavy_); }

    void pripravSlozku() const;
    bool prevezmiStarsi(const ModelWhisper& m);
    void stahni(const ModelWhisper& m);

    SpravceModelu* spravce_;
    const QList<ModelWhisper> modely_;
    const QString slozka_;
    const Prostredi prostredi_;
    const Zruseni& zruseni_;
    StavyModelu stavy_;
};

void SpravceModelu::Beh::zajisti() {
    for (const ModelWhisper& m : modely_) {
        if (stavy_.value(m.id).druh == D::nezjisteno) {
            nastavVse(stavyZDisku(modely_, slozka_));
            break;
        }
    }

    // The download holds no activity of the system. Such an activity only
    // keeps a program in the background from being throttled while it
    // works, and a Linux desktop throttles no background program; an
    // inhibitor of sleep would be the wrong stand-in, since the computer
    // may sleep while a model downloads (the download resumes after).
    try {
        pripravSlozku();
    } catch (...) {
        for (const ModelWhisper& m : modely_) {
            if (stavy_.value(m.id).druh != D::pripraven) {
                nastav(m, StavModelu::chybou(ChybaModelu::z(std::current_exception()), 0));
                break;
            }
        }
        return;
    }

    ZamekSlozky zamek(slozka_ + "/.zamek");
    bool cekali = false;
    while (!zamek.zkus()) {
        cekali = true;
        // Another process downloads: show how far its files have grown.
        StavyModelu cizi;
        for (const ModelWhisper& m : modely_) {
            if (velikostSouboru(cesta(m)) == m.velikost) {
                cizi[m.id] = StavModelu::pripraven(cesta(m));
            } else {
                const qint64 p = std::min(velikostSouboru(castecna(m)).value_or(0), m.velikost);
                cizi[m.id] = StavModelu::stahuje({p, m.velikost, std::nullopt});
            }
        }
        nastavVse(cizi);
        if (vsePripraveno()) {
            return;
        }
        if (!zruseni_.cekej(std::max(prostredi_.prodlevaZamku, 0.01))) {
            nastavVse(stavyZDisku(modely_, slozka_));
            return;
        }
    }
    // The other process may have finished its files between the last look
    // and giving the lock up; only what lies on disk now says what is left.
    if (cekali) {
        nastavVse(stavyZDisku(modely_, slozka_));
    }

    for (const ModelWhisper& m : modely_) {
        if (stavy_.value(m.id).druh == D::pripraven) {
            continue;
        }
        try {
            if (!prevezmiStarsi(m)) {
                stahni(m);
            }
        } catch (const Zruseno&) {
            const qint64 p = velikostSouboru(castecna(m)).value_or(0);
            nastav(m, p < 1 ? StavModelu::chybi() : StavModelu::pozastaveno(p, m.velikost));
            return;
        } catch (...) {
            ChybaModelu chyba = ChybaModelu::z(std::current_exception());
            const qint64 p = velikostSouboru(castecna(m)).value_or(0);
            if (chyba.druh() == ChybaModelu::Druh::maloMista && chyba.potreba() == 0 &&
                chyba.volno() == 0) {
                chyba = ChybaModelu::maloMista(m.velikost - p,
                                               prostredi_.volneMisto(slozka_).value_or(0));
            }
            // The user sees the title; why exactly (a refused certificate, a
            // redirect to a bad address) is in the log for the problem report.
            log(QStringLiteral("Stahování modelu ") + m.id + QStringLiteral(": ") +
                chyba.titulek() +
                (chyba.text().isEmpty() ? QString()
                                        : QStringLiteral(" (") + chyba.text() + QLatin1Char(')')));
            nastav(m, StavModelu::chybou(chyba, p));
        }
    }
}

void SpravceModelu::Beh::pripravSlozku() const {
    std::error_code chyba;
    std::filesystem::create_directories(QFile::encodeName(slozka_).toStdString(), chyba);
    if (chyba) {
        throw ChybaSouboru(chyba.value());
    }
    // Linux has no system-wide mark that keeps a folder out of backups; the
    // cache-directory tag is the one that backup tools (tar, borg, restic,
    // duplicity…) honour, so the big model files stay out of the user's
    // backups. A tag that cannot be written changes nothing else.
    QFile znacka(QDir(slozka_).filePath(QStringLiteral("CACHEDIR.TAG")));
    if (znacka.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        znacka.write(
            "Signature: 8a477f597d28d172789f06886806bc55\n"
            "# This folder holds Kvelo's speech models, downloaded again when missing.\n"
            "# For information about cache directory tags see https://bford.info/cachedir/\n");
    }
}

bool SpravceModelu::Beh::prevezmiStarsi(const ModelWhisper& m) {
    for (const QString& starsi : prostredi_.starsiSlozky) {
        const QString kandidat = QDir(starsi).filePath(m.soubor);
        if (velikostSouboru(kandidat) != m.velikost) {
            continue;
        }
        nastav(m, StavModelu::overuje());
        try {
            if (sha256(kandidat) != m.sha256) {
                continue;
            }
        } catch (const ChybaSouboru&) {
            continue;
        }
        const QString kopie = cesta(m) + ".kopie";
        smazIgnoruj(kopie);
        try {
            if (!QFile::copy(kandidat, kopie)) {
                throw ChybaModelu::zapis(QStringLiteral("kopie"));
            }
            prejmenuj(kopie, cesta(m));
        } catch (const ChybaModelu&) {
            smazIgnoruj(kopie);
            continue;
        }
        nastav(m, StavModelu::pripraven(cesta(m)));
        return true;
    }
    return false;
}

void SpravceModelu::Beh::stahni(const ModelWhisper& m) {
    const QString P = castecna(m);
    const qint64 V = m.velikost;
    int pocet = 0;         // failed attempts in a row
    qint64 nejvetsi = -1;  // the largest partial file seen in this call
    bool prvniKolo = true;
    // When and at what size the download last brought the least a download
    // must (KonfiguraceSite::prubeh). Growth after a whole window without
    // that earns no fresh retries, so a trickle runs out of them.
    const NejmensiPrubeh& nejmene = prostredi_.konfigurace.prubeh;
    VzorekRychlosti znatelnyPrubeh;
    bool znovuPoOtisku = false;  // already downloaded again for a wrong digest
    // The last attempt found no network: the offline state stays on show
    // until an attempt brings data again.
    bool bezSite = false;
    for (;;) {
        if (zruseni_.zruseno()) {
            throw Zruseno();
        }
        qint64 mame = velikostSouboru(P).value_or(0);
        if (mame > V) {
            smazIgnoruj(P);
            mame = 0;
        }
        if (mame > nejvetsi) {
            const double ted = Hodiny::monotonni();
            if (prvniKolo || mame - znatelnyPrubeh.bajty >= nejmene.bajtu) {
                znatelnyPrubeh = {ted, mame};
            }
            nejvetsi = mame;
            // An attempt that made the partial file grow earns fresh retries.
            if (!prvniKolo && ted - znatelnyPrubeh.cas < nejmene.sekund) {
                pocet = 0;
            }
        }
        prvniKolo = false;

        if (mame < V) {
            if (const auto volno = prostredi_.volneMisto(slozka_)) {
                const qint64 potreba = V - mame + prostredi_.rezerva;
                if (*volno < potreba) {
                    throw ChybaModelu::maloMista(potreba, *volno);
                }
            }
            if (!bezSite) {
                nastav(m, StavModelu::stahuje({mame, V, std::nullopt}));
            }
            naHlavni([id = m.id, vzorek = VzorekRychlosti{Hodiny::monotonni(), mame}](
                         SpravceModelu& s) { s.mereni_[id] = vzorek; });

            UsekStahovani usek(m.url, P, V,
                               [this, m, mame, V, cekaNaData = bezSite](qint64 n) mutable {
                                   if (cekaNaData) {
                                       if (n <= mame) {
                                           return;
                                       }
                                       cekaNaData = false;
                                       nastav(m, StavModelu::stahuje({mame, V, std::nullopt}));
                                   }
                                   naHlavni([m, n](SpravceModelu& s) { s.hlasPrubeh(m, n); });
                               });
            std::exception_ptr selhani;
            VysledekUseku vysledek = VysledekUseku::hotovo;
            try {
                vysledek = usek.spust(prostredi_.konfigurace, zruseni_);
            } catch (const Zruseno&) {
                throw;
            } catch (...) {
                selhani = std::current_exception();
            }
            if (selhani) {
                const ChybaModelu chyba = ChybaModelu::z(selhani);
                if (!chyba.prechodna() || pocet >= prostredi_.pokusu) {
                    throw chyba;
                }
                const double prodleva = prostredi_.prodleva(pocet + 1);
                log(QStringLiteral("Stahování modelu ") + m.id + QStringLiteral(": ") +
                    chyba.titulek() + QStringLiteral(" Další pokus za ") +
                    QString::number(prodleva) + QStringLiteral(" s"));
                // Offline the retries take a while; meanwhile the user sees
                // why, not a download standing at its old share.
                bezSite = chyba.druh() == ChybaModelu::Druh::bezPripojeni;
                if (bezSite) {
                    nastav(m, StavModelu::chybou(chyba, mame));
                }
                if (!zruseni_.cekej(prodleva)) {
                    throw Zruseno();
                }
                ++pocet;
                continue;
            }
            bezSite = false;
            const qint64 po = velikostSouboru(P).value_or(0);
            if (vysledek == VysledekUseku::rozsahMimo && po != V) {
                // The server refuses a range although the file is incomplete:
                // start over from nothing, at once.
                smazIgnoruj(P);
                if (pocet >= prostredi_.pokusu) {
                    throw ChybaModelu::poskozeny();
                }
                ++pocet;
                continue;
            }
            // A partial file that is gone or short after a transfer that
            // ended normally is an early end, never a success.
            if (po < V) {
                if (pocet >= prostredi_.pokusu) {
                    throw ChybaModelu::spojeniPreruseno();
                }
                ++pocet;
                continue;
            }
        }

        nastav(m, StavModelu::overuje());
        if (sha256(P) == m.sha256) {
            prejmenuj(P, cesta(m));
            nastav(m, StavModelu::pripraven(cesta(m)));
            return;
        }
        // A wrong digest is never kept: one full download more, then the
        // model counts as damaged.
        smazIgnoruj(P);
        if (znovuPoOtisku) {
            throw ChybaModelu::poskozeny();
        }
        znovuPoOtisku = true;
    }
}

// --- the manager on the main thread ---

SpravceModelu::SpravceModelu(QList<ModelWhisper> modely, QString slozka)
    : SpravceModelu(std::move(modely), std::move(slozka), Prostredi()) {}

SpravceModelu::SpravceModelu(QList<ModelWhisper> modely, QString slozka, Prostredi prostredi)
    : modely_(std::move(modely)), slozka_(std::move(slozka)), prostredi_(std::move(prostredi)) {
    for (const ModelWhisper& m : modely_) {
        stavy_.insert(m.id, StavModelu::nezjisteno());
    }
    vsePripraveno_ = vsePripraveno();
}

SpravceModelu::~SpravceModelu() {
    // The workers never wait for the main thread, so they end soon after
    // the cancellation; what they would still hand over is dropped with
    // this object.
    for (const auto& prace : spustene_) {
        prace->zruseni.zrus();
    }
    for (const auto& prace : spustene_) {
        prace->vlakno->wait();
    }
}

QString SpravceModelu::vychoziSlozka() {
    return Cesty::modely();
}

QStringList SpravceModelu::vychoziStarsiSlozky() {
    return Cesty::starsiModely();
}

std::optional<qint64> SpravceModelu::volneMisto(const QString& cesta) {
    QString zkoumana = QDir::cleanPath(QFileInfo(cesta).absoluteFilePath());
    while (!QFileInfo::exists(zkoumana) && zkoumana.count('/') >= 2) {
        zkoumana = QFileInfo(zkoumana).path();
    }
    struct statvfs svazek {};
    if (::statvfs(QFile::encodeName(zkoumana).constData(), &svazek) != 0) {
        return std::nullopt;
    }
    return qint64(svazek.f_bavail) * qint64(svazek.f_frsize);
}

double SpravceModelu::vychoziProdleva(int n) {
    return std::min(std::pow(2.0, n - 1), 30.0);
}

QString SpravceModelu::cestaModelu(const ModelWhisper& model, const QString& slozka) {
    return Cesty::cestaModelu(model.souborModelu(), slozka);
}

std::optional<QString> SpravceModelu::hotovyModel(const ModelWhisper& model,
                                                  const QString& slozka) {
    return Cesty::hotovyModel(model.souborModelu(), slozka);
}

bool SpravceModelu::vsePripraveno(const QList<ModelWhisper>& modely, const StavyModelu& stavy) {
    return std::all_of(modely.begin(), modely.end(), [&](const ModelWhisper& m) {
        return stavy.value(m.id).druh == D::pripraven;
    });
}

QString SpravceModelu::sha256(const QString& cesta) {
    const int fd = ::open(QFile::encodeName(cesta).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw ChybaSouboru(errno);
    }
    // OpenSSL's SHA-256 uses the processor's SHA instructions where Qt's
    // portable code does not, which makes verifying the speech model several
    // times faster. It keeps state per thread; that is freed here, because
    // the verifying threads are short-lived and end without telling OpenSSL.
    struct Vypocet {
        EVP_MD_CTX* kontext = EVP_MD_CTX_new();
        int fd;
        explicit Vypocet(int soubor) : fd(soubor) {}
        ~Vypocet() {
            EVP_MD_CTX_free(kontext);
            ::close(fd);
            OPENSSL_thread_stop();
        }
        Vypocet(const Vypocet&) = delete;
        Vypocet& operator=(const Vypocet&) = delete;
    } vypocet(fd);
    if (vypocet.kontext == nullptr ||
        EVP_DigestInit_ex(vypocet.kontext, EVP_sha256(), nullptr) != 1) {
        throw ChybaSouboru(ENOMEM);
    }
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    // One block of 8 MiB, reused: hashing the speech model needs no more.
    constexpr std::size_t blok = 8 * 1024 * 1024;
    const std::unique_ptr<unsigned char[]> buffer(new unsigned char[blok]);
    for (;;) {
        const ssize_t precteno = ::read(fd, buffer.get(), blok);
        if (precteno < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw ChybaSouboru(errno);
        }
        if (precteno == 0) {
            break;
        }
        EVP_DigestUpdate(vypocet.kontext, buffer.get(), static_cast<std::size_t>(precteno));
    }
    unsigned char otisk[EVP_MAX_MD_SIZE];
    unsigned int delka = 0;
    EVP_DigestFinal_ex(vypocet.kontext, otisk, &delka);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(otisk), static_cast<qsizetype>(delka)).toHex());
}

QString SpravceModelu::cesta(const ModelWhisper& model) const {
    KVELO_JEN_HLAVNI_VLAKNO();
    return cestaModelu(model, slozka_);
}

QString SpravceModelu::castecna(const ModelWhisper& model) const {
    KVELO_JEN_HLAVNI_VLAKNO();
    return cesta(model) + ".part";
}

StavModelu SpravceModelu::stav(const ModelWhisper& model) const {
    KVELO_JEN_HLAVNI_VLAKNO();
    return stavy_.value(model.id);
}

std::optional<QString> SpravceModelu::pripravenaCesta(const ModelWhisper& model) const {
    KVELO_JEN_HLAVNI_VLAKNO();
    const StavModelu s = stav(model);
    return s.druh == D::pripraven ? std::optional<QString>(s.cesta) : std::nullopt;
}

bool SpravceModelu::vsePripraveno() const {
    KVELO_JEN_HLAVNI_VLAKNO();
    return vsePripraveno(modely_, stavy_);
}

SouhrnModelu SpravceModelu::souhrn() const {
    KVELO_JEN_HLAVNI_VLAKNO();
    return SouhrnModelu::z(modely_, stavy_);
}

void SpravceModelu::nastavStavy(const StavyModelu& stavy) {
    stavy_ = stavy;
    emit stavyZmeneny();
    const bool vse = vsePripraveno();
    if (vse != vsePripraveno_) {
        vsePripraveno_ = vse;
        emit vsePripravenoZmeneno(vse);
    }
}

void SpravceModelu::nastavStav(const QString& id, const StavModelu& stav) {
    StavyModelu stavy = stavy_;
    stavy[id] = stav;
    nastavStavy(stavy);
}

void SpravceModelu::hlasPrubeh(const ModelWhisper& model, qint64 n) {
    const StavModelu s = stav(model);
    // A late report after the download moved on is dropped.
    if (s.druh != D::stahuje) {
        return;
    }
    std::optional<double> rychlost = s.prubeh.rychlost;
    if (const auto vzorek = mereni_.find(model.id); vzorek != mereni_.end()) {
        rychlost = dalsiRychlost(rychlost, *vzorek, n, Hodiny::monotonni());
    }
    nastavStav(model.id,
               StavModelu::stahuje({std::min(model.velikost, n), s.prubeh.celkem, rychlost}));
}

void SpravceModelu::zkontroluj() {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (!prace_) {
        nastavStavy(stavyZDisku(modely_, slozka_));
    }
}

bool SpravceModelu::obnovPoZtrate() {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (prace_) {
        return vsePripraveno();
    }
    nastavStavy(stavyZDisku(modely_, slozka_));
    const bool vse = vsePripraveno();
    if (!vse) {
        spust();
    }
    return vse;
}

void SpravceModelu::spust() {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (prace_ && !prace_->zruseni.zruseno()) {
        return;
    }
    auto nova = std::make_shared<Prace>();
    nova->cislo = ++cisloPrace_;
    const std::shared_ptr<Prace> predchozi = prace_;
    prace_ = nova;
    if (predchozi && !predchozi->skoncila) {
        // Two loops never run together: this one waits for the cancelled one.
        predchozi->nasledujici = nova;
    } else {
        zacni(nova);
    }
    emit beziZmeneno(true);
}

void SpravceModelu::zacni(const std::shared_ptr<Prace>& prace) {
    auto beh = std::make_shared<Beh>(*this, prace->zruseni);
    // The thread holds its task weakly: the task owns the thread, and
    // spustene_ keeps the task alive until the thread has been waited for.
    const std::weak_ptr<Prace> slaba = prace;
    prace->vlakno.reset(QThread::create([this, beh, slaba] {
        beh->zajisti();
        QMetaObject::invokeMethod(
            this,
            [this, slaba] {
                if (const auto hotova = slaba.lock()) {
                    dokonceno(hotova);
                }
            },
            Qt::QueuedConnection);
    }));
    spustene_.push_back(prace);
    prace->vlakno->start();
}

void SpravceModelu::dokonceno(const std::shared_ptr<Prace>& prace) {
    prace->vlakno->wait();
    prace->skoncila = true;
    std::erase(spustene_, prace);
    if (prace->zahodit) {
        zahodCastecneSoubory();
    }
    if (prace->nasledujici) {
        zacni(prace->nasledujici);
    } else if (prace_ && prace_->cislo == prace->cislo) {
        prace_.reset();
        emit beziZmeneno(false);
    }
}

void SpravceModelu::zrus() {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (prace_) {
        prace_->zruseni.zrus();
    }
}

void SpravceModelu::zahodCastecne() {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (prace_) {
        prace_->zruseni.zrus();
        // What the task still writes before it notices goes too.
        prace_->zahodit = true;
    }
    zahodCastecneSoubory();
}

void SpravceModelu::zahodCastecneSoubory() {
    StavyModelu stavy = stavy_;
    for (const ModelWhisper& m : modely_) {
        smazIgnoruj(castecna(m));
        if (stavy.value(m.id).druh != D::pripraven) {
            stavy[m.id] = StavModelu::chybi();
        }
    }
    nastavStavy(stavy);
}

void SpravceModelu::sledujSitASpanek() {
    if (sleduje_) {
        return;
    }
    sleduje_ = true;
    sit_ = prostredi_.sit ? prostredi_.sit() : nullptr;
    pozorovatelProbuzeni_ = prostredi_.probuzeni ? prostredi_.probuzeni() : nullptr;
    for (ZdrojObnoveni* zdroj : {sit_.get(), pozorovatelProbuzeni_.get()}) {
        if (zdroj) {
            connect(zdroj, &ZdrojObnoveni::obnoveno, this, &SpravceModelu::navazPoObnoveni,
                    Qt::QueuedConnection);
        }
    }
}

void SpravceModelu::navazPoObnoveni() {
    if (prace_) {
        return;
    }
    for (const ModelWhisper& m : modely_) {
        const StavModelu s = stav(m);
        if (s.druh == D::pripraven && velikostSouboru(s.cesta) != m.velikost) {
            obnovPoZtrate();
            return;
        }
    }
    for (const ModelWhisper& m : modely_) {
        const StavModelu s = stav(m);
        if (s.druh == D::chyba && s.chyba && s.chyba->prechodna()) {
            spust();
            return;
        }
    }
}

StavyModelu stavyZDisku(const QList<ModelWhisper>& modely, const QString& slozka) {
    StavyModelu stavy;
    for (const ModelWhisper& m : modely) {
        const QString cesta = SpravceModelu::cestaModelu(m, slozka);
        if (velikostSouboru(cesta) == m.velikost) {
            stavy[m.id] = StavModelu::pripraven(cesta);
            continue;
        }
        const qint64 p = velikostSouboru(cesta + ".part").value_or(0);
        stavy[m.id] = p < 1 ? StavModelu::chybi()
                            : StavModelu::pozastaveno(std::min(p, m.velikost), m.velikost);
    }
    return stavy;
}

}  // namespace kvelo
