/*
 * Joins the sound of successive sources into one track of numbered CAF segments and decides which
 * source records and where one segment meets the next. Buffers come through zarad and the write
 * queue or directly through prijmi; both ways end in prijmiZdroje, which treats a buffer by its
 * source's role: active, waiting, draining or replaced. The roles are guarded by zamek_, and
 * helpers named BezZamku expect it to be held. Errors, handover reports and the change signal are
 * gathered in PoOdemceni and sent by dokonci after unlocking. Once zavri has set zavreno_, no
 * buffer is taken.
 */
#include "recorder/NahravacStopa.h"

#include "core/Hodiny.h"
#include "core/Log.h"
#include "recorder/NahravacChyba.h"
#include "recorder/NahravacRestart.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <thread>

namespace kvelo {

namespace {

// Source ids are unique across both tracks of the process.
int dalsiId() {
    // Atomic because two tracks create sources under separate locks. The first id is 1.
    static std::atomic<int> posledni{0};
    return ++posledni;
}

QString nazevZapisu(const NahravacZdroj& z) {
    return z.zapis ? z.zapis->nazevSouboru() : QStringLiteral("?");
}

// Null when the id is not in the list. Callers rely on that, since a source can take over or be
// ended before a task queued for it runs.
std::shared_ptr<NahravacZdroj> najdi(const std::vector<std::shared_ptr<NahravacZdroj>>& zdroje,
                                     int id) {
    const auto it =
        std::find_if(zdroje.begin(), zdroje.end(),
                     [id](const std::shared_ptr<NahravacZdroj>& z) { return z->id == id; });
    return it == zdroje.end() ? nullptr : *it;
}

// An opened segment without frames counts as no old data: there is no end to join a new segment
// to.
bool maSnimky(const NahravacZdroj& z) {
    return z.zapis && z.zapis->pocetSnimku() > 0;
}

// Whether frames od … od + pocet - 1 of a new source, counted through its
// first buffer and the ones held after it, carry any sound.
bool maZvuk(const BufferPcm& prvni, std::span<const NahravacZdroj::Drzeny> dalsi, std::int64_t od,
            std::int64_t pocet) {
    // `zacatek` is the running position of the next buffer. With buffers of 4800 frames, od = 4000
    // and pocet = 2000, the first gives its frames 4000 to 4799 and the second its frames 0 to
    // 1199.
    std::int64_t zacatek = 0;
    const auto kus = [&](const BufferPcm& b) {
        const std::int64_t z = std::max(od, zacatek);
        const std::int64_t k = std::min(od + pocet, zacatek + b.delka());
        zacatek += b.delka();
        if (k <= z) {
            return false;
        }
        // `zacatek` has already moved past this buffer, so its own start is zacatek - b.delka().
        const std::optional<BufferPcm> vyrez =
            NahravacZapis::vyrez(b, z - (zacatek - b.delka()), k - z);
        return vyrez && NahravacUroven::rms(*vyrez) > 0;
    };
    // The buffers have to be visited in order, as each call moves the position on for the next.
    if (kus(prvni)) {
        return true;
    }
    return std::any_of(dalsi.begin(), dalsi.end(),
                       [&](const NahravacZdroj::Drzeny& d) { return kus(d.buffer); });
}

}  // namespace

// The receiver is set here and not in the constructor, because weak_from_this works only once a
// shared_ptr owns the object.
std::shared_ptr<NahravacStopa> NahravacStopa::create(Stopa stopa, QString slozka, QDateTime zacatek,
                                                     Zpetna zpetna) {
    auto s = std::shared_ptr<NahravacStopa>(
        new NahravacStopa(stopa, std::move(slozka), std::move(zacatek), std::move(zpetna)));
    // A fragment holds the track only while it is received, like a task.
    s->fronta_->nastavPrijem(
        [slaba = s->weak_from_this()](const HlavickaFragmentu& h, const BufferPcm& buffer) {
            // The fragment brings its own time along, so waiting in the queue does not count as
            // silence of a source. The queued duration is lowered only after the buffer has been
            // received; what zavri finds left in it is the sound not yet written.
            if (const auto ziva = slaba.lock()) {
                ziva->prijmiZdroje(buffer, h.host, h.zdroj, h.ted, true);
                ziva->naFronteUs_ -= mikrosekund(h.snimku, h.format.frekvence);
            }
        });
    return s;
}

NahravacStopa::NahravacStopa(Stopa stopa, QString slozka, QDateTime zacatek, Zpetna zpetna)
    : stopa_(stopa),
      slozka_(std::move(slozka)),
      zacatek_(std::move(zacatek)),
      zpetna_(std::move(zpetna)),
      fronta_(std::make_shared<FrontaZapisu>(
          QStringLiteral("com.kvelo.mac.nahravac.zapis.") + textStopy(stopa),
          static_cast<std::size_t>(sekundFronty * 48000 * 2 * sizeof(float)), fragmentuFronty)) {}

NahravacStopa::~NahravacStopa() {
    // A queued task holds the track only while it runs; when the last other
    // owner has let go meanwhile, the track ends on its own write queue. The
    // queue can't wait for its own worker, so another thread does.
    if (fronta_->jeNaFronte()) {
        // The queue moves into the thread, so its last reference goes there and the wait for the
        // worker happens outside the worker.
        std::thread([fronta = std::move(fronta_)]() mutable { fronta.reset(); }).detach();
    }
}

QString NahravacStopa::nazevStopy() const {
    return textStopy(stopa_);
}

void NahravacStopa::ohlasChybu(const QString& text) const {
    if (zpetna_.chyba) {
        zpetna_.chyba(velkymPismenem(text));
    }
}

// Call without zamek_ held: the callbacks may take locks whose holders are waiting for this track.
// Errors go out first, then handovers, then the general change signal.
void NahravacStopa::dokonci(PoOdemceni& po) const {
    for (const QString& text : po.chyby) {
        ohlasChybu(text);
    }
    for (const NahravacPredani& p : po.predani) {
        if (zpetna_.predani) {
            zpetna_.predani(p);
        }
    }
    if (po.zmena && zpetna_.zmena) {
        zpetna_.zmena();
    }
}

// `vznik` stands in for the time of the last buffer until the first one comes, so silence is
// measurable from the start.
NahravacStopa::Zdroj NahravacStopa::novyZdrojBezZamku(double ted) {
    auto z = std::make_shared<NahravacZdroj>();
    z->id = dalsiId();
    z->vznik = ted;
    return z;
}

// Puts `novy` in the waiting place and moves the former waiting source to nahrazene_. There it can
// still take over with buffers queued earlier, until dokonciNahrazeni removes it.
void NahravacStopa::nahradCekajici(const Zdroj& novy, PoOdemceni& po) {
    const Zdroj stary = std::exchange(cekajici_, novy);
    if (!stary) {
        return;
    }
    po.zmena = true;
    nahrazene_.push_back(stary);
    if (fronta_->jeNaFronte()) {
        // Everything the old source queued before this point has been
        // received already.
        dokonciNahrazeniBezZamku(stary->id);
        return;
    }
    // Its buffers still queued were delivered before the new source came:
    // they are received first, and the replacement takes effect behind them.
    fronta_->async([slaba = weak_from_this(), id = stary->id] {
        if (const auto stopa = slaba.lock()) {
            stopa->dokonciNahrazeni(id);
        }
    });
}

void NahravacStopa::dokonciNahrazeni(int id) {
    const Zamek zamek(zamek_);
    dokonciNahrazeniBezZamku(id);
}

// A missing id is normal: the source took over from its queued buffers, was ended by ukonciZdroj,
// or the track was closed meanwhile.
void NahravacStopa::dokonciNahrazeniBezZamku(int id) {
    const Zdroj z = najdi(nahrazene_, id);
    if (!z) {
        return;
    }
    log(QStringLiteral("Nahrávač: ") + nazevStopy() + QStringLiteral(" zdroj ") +
        QString::number(id) + QStringLiteral(" nahrazen dřív, než převzal nahrávání"));
    if (z->zapis) {
        z->zapis->zavri();
    }
    std::erase(nahrazene_, z);
}

// With `nahradit` the source becomes the waiting one at once and a prepared one is dropped.
// Without it the source is only prepared and the waiting one keeps its place, so a start that
// fails costs nothing. After closing, the id is still returned but stav gives konec for it.
int NahravacStopa::novyZdroj(bool nahradit) {
    const double ted = nahravacUptime();
    PoOdemceni po;
    int id;
    {
        const Zamek zamek(zamek_);
        Zdroj z = novyZdrojBezZamku(ted);
        id = z->id;
        if (zavreno_) {
            return id;
        }
        if (nahradit) {
            pripraveny_.reset();
            nahradCekajici(z, po);
        } else {
            pripraveny_ = z;
        }
    }
    dokonci(po);
    return id;
}

void NahravacStopa::potvrdZdroj(int id) {
    PoOdemceni po;
    {
        const Zamek zamek(zamek_);
        if (!pripraveny_ || pripraveny_->id != id) {
            return;
        }
        // Silence counts from the confirmation, so the time the source took to start is not held
        // against it.
        pripraveny_->vznik = nahravacUptime();
        nahradCekajici(std::exchange(pripraveny_, nullptr), po);
    }
    dokonci(po);
}

// A source in nahrazene_ reads as konec although its queued buffers may still make it active; a
// later call can then return aktivni for the same id.
NahravacStavZdroje NahravacStopa::stav(int id) const {
    const Zamek zamek(zamek_);
    if (aktivni_ && aktivni_->id == id) {
        return NahravacStavZdroje::aktivni;
    }
    if ((cekajici_ && cekajici_->id == id) || (pripraveny_ && pripraveny_->id == id)) {
        return NahravacStavZdroje::cekajici;
    }
    for (const Zdroj& z : dobihajici_) {
        if (z->id == id) {
            return NahravacStavZdroje::dobiha;
        }
    }
    return NahravacStavZdroje::konec;
}

// Finds the source by its role, since each role leaves different things behind. An active one
// closes its segment with no successor, while a draining one still owes its handover report. An
// unknown id changes nothing.
void NahravacStopa::ukonciZdroj(int id) {
    PoOdemceni po;
    {
        const Zamek zamek(zamek_);
        if (aktivni_ && aktivni_->id == id) {
            QString soubor = QStringLiteral("bez segmentu");
            if (aktivni_->zapis) {
                soubor = aktivni_->zapis->nazevSouboru();
                aktivni_->zapis->zavri();
            }
            log(QStringLiteral("Nahrávač: ") + nazevStopy() + QStringLiteral(" zdroj ") +
                QString::number(id) + QStringLiteral(" ukončen (") + soubor + QLatin1Char(')'));
            aktivni_.reset();
            po.zmena = true;
        } else if (cekajici_ && cekajici_->id == id) {
            if (cekajici_->zapis) {
                cekajici_->zapis->zavri();
            }
            cekajici_.reset();
            po.zmena = true;
        } else if (pripraveny_ && pripraveny_->id == id) {
            pripraveny_.reset();
            po.zmena = true;
        } else if (najdi(nahrazene_, id)) {
            dokonciNahrazeniBezZamku(id);
        } else if (const Zdroj z = najdi(dobihajici_, id)) {
            // Ended ahead of its handover point, so the report carries whatever is still missing.
            po.predani.push_back(ukonciDobihajici(z));
            po.zmena = true;
        }
    }
    dokonci(po);
}

// Copies the blocks into queue fragments piece by piece. A block count that does not fit the
// format drops the buffer, because the copying below relies on one block for each the format has.
void NahravacStopa::zarad(std::span<const BlokZvuku> bloky, const FormatZvuku& format,
                          std::int64_t snimku, std::optional<HostCas> hostTime, int zdroj) {
    if (static_cast<int>(bloky.size()) != format.bloku()) {
        return;
    }
    const auto naSnimek = static_cast<std::size_t>(format.bajtuNaSnimek());
    // Fills one fragment with `pocet` frames from frame `od`, block after block, each taking
    // `delka` bytes. For a block of 1000 bytes, zacatek 800 and delka 400, it copies 200 bytes and
    // clears 200. The inner min keeps the unsigned subtraction from wrapping when zacatek lies
    // past the block's end.
    zarad(format, snimku, hostTime, zdroj,
          [&](std::int64_t od, std::int64_t pocet, std::byte* cil) {
              const std::size_t delka = static_cast<std::size_t>(pocet) * naSnimek;
              const std::size_t zacatek = static_cast<std::size_t>(od) * naSnimek;
              for (const BlokZvuku& b : bloky) {
                  // A block shorter than the first leaves silence behind its
                  // end.
                  const std::size_t ma =
                      b.data == nullptr ? 0 : std::min(delka, b.bajtu - std::min(b.bajtu, zacatek));
                  if (ma > 0) {
                      std::memcpy(cil, b.data + zacatek, ma);
                  }
                  std::memset(cil + ma, 0, delka - ma);
                  cil += delka;
              }
          });
}

void NahravacStopa::zarad(const BufferPcm& buffer, std::optional<HostCas> hostTime, int zdroj) {
    zarad(buffer.bloky(), buffer.format(), buffer.delka(), hostTime, zdroj);
}

// For callers without a source id: the buffer goes to the active source, which is created if there
// is none. The lock is let go before the second call, which takes it again.
void NahravacStopa::prijmi(const BufferPcm& buffer, std::optional<HostCas> hostTime) {
    int id;
    {
        const Zamek zamek(zamek_);
        if (zavreno_) {
            return;
        }
        id = aktivniNeboNovy(nahravacUptime())->id;
    }
    prijmi(buffer, hostTime, id);
}

NahravacStopa::Zdroj NahravacStopa::aktivniNeboNovy(double ted) {
    if (!aktivni_) {
        aktivni_ = novyZdrojBezZamku(ted);
    }
    return aktivni_;
}

void NahravacStopa::prijmi(const BufferPcm& buffer, std::optional<HostCas> hostTime, int zdroj,
                           double ted) {
    prijmiZdroje(buffer, hostTime, zdroj, ted, false);
}

// The one place where buffers enter the roles. Empty buffers are dropped before the lock, and a
// closed track drops the rest.
void NahravacStopa::prijmiZdroje(const BufferPcm& buffer, std::optional<HostCas> hostTime,
                                 int zdroj, double ted, bool zFronty) {
    if (buffer.delka() <= 0) {
        return;
    }
    PoOdemceni po;
    {
        const Zamek zamek(zamek_);
        if (zavreno_) {
            return;
        }
        // A first buffer proves that the prepared source works, so it is confirmed here as by
        // potvrdZdroj. This comes before the roles are checked, so the same buffer is then handled
        // as one of the waiting source.
        if (pripraveny_ && pripraveny_->id == zdroj) {
            pripraveny_->vznik = ted;
            nahradCekajici(std::exchange(pripraveny_, nullptr), po);
        }
        if (aktivni_ && aktivni_->id == zdroj) {
            zapisAktivni(*aktivni_, buffer, hostTime, ted, po);
        } else if (cekajici_ && cekajici_->id == zdroj) {
            zkusPredat(cekajici_, buffer, hostTime, ted, po);
        } else if (const Zdroj z = najdi(dobihajici_, zdroj)) {
            // A replaced source is heard only through the queue: those buffers were delivered
            // before the replacement. One passed in directly came after it and is dropped.
            dobiha(z, buffer, hostTime, ted, po);
        } else if (const Zdroj n = najdi(nahrazene_, zdroj); n && zFronty) {
            zkusPredat(n, buffer, hostTime, ted, po);
        }
    }
    dokonci(po);
}

// Writes to the active source's segment, or first opens a new one when the format changed, the gap
// is too long to fill or the computer slept. The level goes in before that, so it moves even when
// no segment can be opened.
void NahravacStopa::zapisAktivni(NahravacZdroj& a, const BufferPcm& buffer,
                                 std::optional<HostCas> host, double ted, PoOdemceni& po) {
    const float rms = NahravacUroven::rms(buffer);
    uroven_.pridej(NahravacUroven::ukazatel(rms), ted);

    bool novySegment = true;
    std::optional<Navaz> navaz;
    if (a.zapis && a.zapis->otevreny()) {
        NahravacZapis& z = *a.zapis;
        const std::int64_t snimku = z.pocetSnimku();
        if (!NahravacZapis::kompatibilni(buffer.format(), z.format())) {
            log(QStringLiteral("Nahrávač: ") + nazevStopy() + QStringLiteral(" změna formátu ") +
                NahravacZapis::popis(z.format()) + QStringLiteral(" → ") +
                NahravacZapis::popis(buffer.format()));
            if (z.konecHost()) {
                // On a format change the new segment is chained to the old: its position is the
                // old offset plus the host time between the old segment's start and this buffer. A
                // long gap or a sleep leaves navaz empty, so the clock decides.
                navaz = Navaz{a.segOffset + NahravacCas::sekundy(z.zacatekHost(),
                                                                 host.value_or(NahravacCas::ted())),
                              static_cast<double>(snimku) / z.format().frekvence,
                              NahravacCas::spalo(z.spanekPriZalozeni())};
            }
        } else if (host && snimku > 0 && z.mezera(*host) > maxDorovnani) {
            log(QStringLiteral("Nahrávač: ") + nazevStopy() + QStringLiteral(" mezera ") +
                QString::number(static_cast<long long>(z.mezera(*host))) +
                QStringLiteral(" s, začínám nový segment"));
        } else if (snimku > 0 && NahravacCas::spalo(z.spanekPriZalozeni())) {
            log(QStringLiteral("Nahrávač: ") + nazevStopy() +
                QStringLiteral(" počítač spal, začínám nový segment"));
        } else {
            novySegment = false;
        }
    }
    if (novySegment) {
        // At most one attempt, and one message, per source every 2 s.
        if (ted - a.posledniNeuspech < 2.0) {
            return;
        }
        try {
            zahajBezZamku(a, buffer.format(), host.value_or(NahravacCas::ted()), navaz);
        } catch (const std::exception& e) {
            a.posledniNeuspech = ted;
            log(QStringLiteral("Nahrávač: ") + nazevStopy() +
                QStringLiteral(" segment nejde založit: ") + popisChyby(e));
            po.chyby.push_back(popisChyby(e));
            return;
        }
    }

    // Set only once a segment is there. While opening fails, the source goes on looking as if it
    // had delivered nothing.
    a.posledniBuffer = ted;
    if (rms > 0) {
        a.posledniZvuk = ted;
    }
    // Finishes a cut that reached past the buffers known at the handover. With 6000 frames to
    // leave out and buffers of 4800, the first is dropped whole and the second is written from
    // frame 1200.
    const std::int64_t skip = std::min(a.vynechatSnimku, buffer.delka());
    a.vynechatSnimku -= skip;
    if (skip < buffer.delka()) {
        zapisDo(a, buffer, host, skip, po);
    }
}

// Writes from frame `od` and keeps the sample history level with the file. Failures don't reach
// the caller: they are counted, logged at chosen counts and told to the user once per segment. The
// first success after them logs the count and clears it.
void NahravacStopa::zapisDo(NahravacZdroj& z, const BufferPcm& buffer, std::optional<HostCas> host,
                            std::int64_t od, PoOdemceni& po) {
    try {
        if (!z.zapis) {
            throw NahravacChyba::soubor(QStringLiteral("bez segmentu"));
        }
        const std::int64_t pred = z.zapis->pocetSnimku();
        z.zapis->zapis(buffer, host, od);
        // What was written ends the segment; silence filled in before it
        // counts in the frames but is not the buffer's.
        const std::int64_t konec = z.zapis->pocetSnimku();
        // If 480 frames of silence are filled in before a buffer of 4800, the file grows by 5280.
        // The min gives 4800, so the history gets those frames at their true place, konec - 4800.
        const std::int64_t zapsano = std::min(konec - pred, buffer.delka() - od);
        z.historie.pridej(buffer, od, zapsano, konec - zapsano);
    } catch (const std::exception& e) {
        ++z.nezapsano;
        if (NahravacRestart::logovatSelhaniZapisu(z.nezapsano)) {
            log(QStringLiteral("Nahrávač: zápis ") + nazevZapisu(z) + QStringLiteral(" selhal (") +
                QString::number(z.nezapsano) + QStringLiteral("×): ") + popisChyby(e));
        }
        if (!z.chybaZapisuNahlasena) {
            z.chybaZapisuNahlasena = true;
            po.chyby.push_back(NahravacChyba::soubor(popisChyby(e)).popis());
        }
        return;
    }
    if (z.nezapsano > 0) {
        log(QStringLiteral("Nahrávač: zápis ") + nazevZapisu(z) +
            QStringLiteral(" zase jde, nezapsáno ") + QString::number(z.nezapsano) +
            QStringLiteral(" bufferů"));
        z.nezapsano = 0;
    }
}

// Decides whether a source that is not yet active may take over with this buffer, has to be held
// for a match, or is ignored. The shared_ptr is taken by value because the caller passes
// cekajici_, which predej resets.
void NahravacStopa::zkusPredat(Zdroj n, const BufferPcm& buffer, std::optional<HostCas> host,
                               double ted, PoOdemceni& po) {
    const float rms = NahravacUroven::rms(buffer);
    n->posledniBuffer = ted;
    if (rms > 0) {
        n->posledniZvuk = ted;
    }
    const Zdroj a = aktivni_;
    double staryMlci = 0;
    if (a) {
        // Silence of the old source runs from its last buffer, or from its creation if it has
        // delivered none. Without an active source it stays 0.
        staryMlci = ted - (a->posledniBuffer >= 0 ? a->posledniBuffer : a->vznik);
    }
    // Once buffers are held the takeover is already decided, so the question is not asked again.
    // After a failed attempt the source waits 2 s before the next.
    if (n->drzene.empty() && (!NahravacRestart::predat(a != nullptr, rms > 0, staryMlci) ||
                              ted - n->posledniNeuspech < 2.0)) {
        return;
    }
    if (a && drzet(*n, *a, buffer, host, staryMlci)) {
        return;
    }
    if (n->drzene.empty()) {
        predej(n, a, {}, buffer, host, ted, rms, staryMlci, po);
        return;
    }
    // The held buffers come first, this one after them.
    std::vector<NahravacZdroj::Drzeny> drzene = std::exchange(n->drzene, {});
    drzene.push_back({buffer, host});
    const NahravacZdroj::Drzeny& prvni = drzene.front();
    predej(n, a, std::span(drzene).subspan(1), prvni.buffer, prvni.host, ted,
           NahravacUroven::rms(prvni.buffer), staryMlci, po);
}

// Finds the old segment's frame that holds the same sound as frame 0 of `buffer`. `vice` reports a
// pattern found more than once, which settles no position; the caller must tell that apart from no
// match at all.
std::optional<std::int64_t> NahravacStopa::shoda(const NahravacZdroj& a, const BufferPcm& buffer,
                                                 bool& vice) const {
    vice = false;
    // The history has to end exactly where the file does, otherwise a place found in it would give
    // a wrong frame of the segment.
    if (!a.zapis || !NahravacZapis::kompatibilni(buffer.format(), a.zapis->format()) ||
        a.historie.konec() != a.zapis->pocetSnimku()) {
        return std::nullopt;
    }
    const std::vector<float> nove = ShodaVzorku::prvniKanal(buffer, 0, buffer.delka());
    const std::optional<std::int64_t> od = ShodaVzorku::okenko(nove);
    if (!od) {
        return std::nullopt;
    }
    const ShodaVzorku::Nalez nalez = ShodaVzorku::najdi(a.historie.vzorky(), nove, *od);
    vice = nalez.druh == ShodaVzorku::Nalez::Druh::vice;
    if (nalez.druh != ShodaVzorku::Nalez::Druh::jedno) {
        return std::nullopt;
    }
    // The old segment's frame that equals the new buffer's frame 0.
    return a.historie.konec() - static_cast<std::int64_t>(a.historie.vzorky().size()) + nalez.kde -
           *od;
}

// True means the buffer was stored and the handover waits; false lets it go ahead with what is
// known. The first buffer held is the one tested again each time, since the cut is made from its
// start.
bool NahravacStopa::drzet(NahravacZdroj& n, const NahravacZdroj& a, const BufferPcm& buffer,
                          std::optional<HostCas> host, double staryMlci) {
    const BufferPcm& prvni = n.drzene.empty() ? buffer : n.drzene.front().buffer;
    const std::optional<HostCas> prvniHost = n.drzene.empty() ? host : n.drzene.front().host;
    // Samples are matched only between streams of one format: a new source
    // in another format would be held for a match that can't come.
    if (!maSnimky(a) || !prvniHost ||
        !NahravacZapis::kompatibilni(prvni.format(), a.zapis->format())) {
        return false;
    }
    bool vice = false;
    // A single match gives the exact cut and a repeated one won't get clearer by waiting, so both
    // end the holding.
    if (shoda(a, prvni, vice) || vice) {
        return false;
    }
    // Not in what the old source wrote: either it has not delivered those
    // frames yet, or it records other sound. Only the first is worth
    // waiting for, and only while the old source still delivers.
    double drzeno = 0;
    // Counts the buffers held so far without the current one, so the total may pass the limit by
    // one buffer.
    for (const NahravacZdroj::Drzeny& d : n.drzene) {
        drzeno += static_cast<double>(d.buffer.delka()) / d.buffer.format().frekvence;
    }
    const std::optional<HostCas> konecA = a.zapis->konecHost();
    // A match needs a full window of the new sound inside the old data. Only when the old end is
    // past the new start by that window plus the timestamp uncertainty does a missing match show
    // that the sound differs.
    const bool pozadu = konecA && NahravacCas::sekundy(*prvniHost, *konecA) <
                                      nejistotaCasu + static_cast<double>(ShodaVzorku::okno) /
                                                          prvni.format().frekvence;
    // Bounded in two ways, by the sound held and by the old source's silence, so a stalled old
    // source can't block the handover. A buffer with no usable window has nothing to match.
    if (!pozadu || drzeno >= limitDrzeni || staryMlci >= limitDrzeni ||
        !ShodaVzorku::okenko(ShodaVzorku::prvniKanal(prvni, 0, prvni.delka()))) {
        return false;
    }
    n.drzene.push_back({buffer, host});
    return true;
}

// Makes `n` the active source. First it finds the handover point `c` and how many leading frames
// of `n` to skip: by matching samples, else by timestamps. Then it decides whether the old source
// must still fill up to that point, opens the new segment, writes the held buffers and reports.
// `a` may be null. The roles change only after the new segment is open, so a failure there leaves
// `a` active.
void NahravacStopa::predej(Zdroj n, const Zdroj& a, std::span<const NahravacZdroj::Drzeny> dalsi,
                           const BufferPcm& buffer, std::optional<HostCas> host, double ted,
                           float rms, double staryMlci, PoOdemceni& po) {
    const std::int64_t pocet = buffer.delka();
    const double rate = buffer.format().frekvence;
    // A buffer without a time is taken to end now.
    const HostCas start =
        host.value_or(NahravacCas::ted() - NahravacCas::host(static_cast<double>(pocet) / rate));

    // The old source has opened a segment but written nothing, so the new one takes that file over
    // with its offset and no empty segment is left.
    if (a && a->zapis && a->zapis->otevreny() && a->zapis->pocetSnimku() == 0 && !n->zapis) {
        n->zapis = std::move(a->zapis);
        n->segOffset = a->segOffset;
    }

    // The handover point: the buffer's start, or the end of the old data
    // when the buffer overlaps it by at most a second.
    HostCas c = start;
    std::optional<HostCas> konecA;
    std::int64_t snimkuA = 0;
    std::optional<std::int64_t> presne;
    if (a && maSnimky(*a)) {
        konecA = a->zapis->konecHost();
        snimkuA = a->zapis->pocetSnimku();
        if (konecA && *konecA > start && NahravacCas::sekundy(start, *konecA) <= 1.0) {
            c = *konecA;
        }
        // Where the old source recorded the same sound, the samples tell
        // the overlap exactly and the timestamps only how far they erred.
        bool vice = false;
        presne = shoda(*a, buffer, vice);
    }
    // Frames of the new source already covered by the old. A start at 1.45 against an old end of
    // 1.5 gives 0.05 × 24000 = 1200.
    std::int64_t skip = std::llround(NahravacCas::sekundy(start, c) * rate);
    std::optional<double> chybaCasuMs;
    if (presne) {
        // With 72000 old frames and frame 0 equal to old frame 69600, 2400 frames are skipped. If
        // the timestamps gave 2880, they were off by 480 frames, +10 ms at 48 kHz. The point then
        // moves to where the samples say.
        const std::int64_t presnySkip = snimkuA - *presne;
        chybaCasuMs = static_cast<double>(skip - presnySkip) / rate * 1000.0;
        skip = presnySkip;
        c = start + NahravacCas::host(static_cast<double>(skip) / rate);
    }
    // Where the old source wrote digital silence over what the new one
    // heard, the old stream has lost its sound (the applications' streams
    // moved to another output) and the new one has it: the silence goes
    // and the new source's sound takes its place. Where both heard the same
    // sound the samples above already cut exactly.
    std::int64_t nahrazenoTicha = 0;
    if (!presne && skip > 0 && a && konecA &&
        NahravacZapis::kompatibilni(buffer.format(), a->zapis->format())) {
        // With skip 4800 and 3000 silent frames at the old end, frames 1800 to 4799 of the new
        // source are tested for sound. If they carry some, the old file loses its silence and the
        // skip drops to 1800.
        const std::int64_t tiche = std::min(a->zapis->tichyKonec(), skip);
        if (static_cast<double>(tiche) / rate >= minTichoPredani &&
            maZvuk(buffer, dalsi, skip - tiche, tiche)) {
            try {
                nahrazenoTicha = a->zapis->zkrat(tiche);
            } catch (const std::exception& e) {
                log(QStringLiteral("Nahrávač: ") + a->zapis->nazevSouboru() +
                    QStringLiteral(" nejde zkrátit o ticho před předáním: ") + popisChyby(e));
            }
            // The count that zkrat returns is used, not the one asked for. Frames, skip, end and
            // point move together, or the new segment would no longer meet the old one. If
            // shortening throws, the cut stays at the old end.
            if (nahrazenoTicha > 0) {
                snimkuA -= nahrazenoTicha;
                skip -= nahrazenoTicha;
                konecA = a->zapis->konecHost();
                c = *konecA;
            }
        }
    }

    // Positions are content time throughout: what a source heard at host
    // time t belongs at t, whatever small gaps or overlaps its writer closed
    // up or kept before (see the class comment).
    bool dobihat = false;
    std::optional<Navaz> navaz;
    if (a && konecA) {
        const double rateA = a->zapis->format().frekvence;
        // With matched samples both streams hold the cut, so there is no gap, whatever the
        // timestamps say.
        const double chybi = presne ? 0.0 : NahravacCas::sekundy(*konecA, c);
        if (NahravacRestart::dorovnatDoPredani(chybi)) {
            // A gap under half a frame has nothing to fill, so the old source can close now.
            dobihat = chybi * rateA >= 0.5;
            const HostCas konecStareho = dobihat ? c : *konecA;
            // The position counts to the handover point even if the old source has yet to get
            // there. With the old start at 1.5, its data ending at 1.75 and the point at 1.8, the
            // new segment is placed 0.3 s after the old offset, while the written length is 0.25
            // s.
            navaz =
                Navaz{a->segOffset + NahravacCas::sekundy(a->zapis->zacatekHost(), konecStareho),
                      static_cast<double>(snimkuA) / rateA,
                      NahravacCas::spalo(a->zapis->spanekPriZalozeni())};
        } else {
            log(QStringLiteral("Nahrávač: ") + nazevStopy() + QStringLiteral(" předchozí zdroj ") +
                QString::number(a->id) + QStringLiteral(" mlčel ") +
                QString::number(static_cast<long long>(chybi)) + QStringLiteral(" s, ") +
                a->zapis->nazevSouboru() +
                QStringLiteral(" se nedorovnává a nový segment začne podle hodin"));
        }
    }

    std::optional<double> rozdil;
    try {
        rozdil = zahajBezZamku(*n, buffer.format(), c, navaz);
    } catch (const std::exception& e) {
        // The held buffers are let go and the next attempt is put off by 2 s; the source stays in
        // its waiting role.
        n->posledniNeuspech = ted;
        n->drzene.clear();
        log(QStringLiteral("Nahrávač: ") + nazevStopy() +
            QStringLiteral(" segment nového zdroje nejde založit, nahrává dál předchozí: ") +
            popisChyby(e));
        po.chyby.push_back(popisChyby(e));
        return;
    }

    uroven_.pridej(NahravacUroven::ukazatel(rms), ted);
    // The skip may reach into the buffers held after the first.
    std::int64_t zbyva = skip;
    if (zbyva < pocet) {
        zapisDo(*n, buffer, host, std::max<std::int64_t>(zbyva, 0), po);
        zbyva = 0;
    } else {
        zbyva -= pocet;
    }
    for (const NahravacZdroj::Drzeny& d : dalsi) {
        if (zbyva < d.buffer.delka()) {
            zapisDo(*n, d.buffer, d.host, zbyva, po);
            zbyva = 0;
        } else {
            zbyva -= d.buffer.delka();
        }
    }
    n->vynechatSnimku = zbyva;

    // `n` can come from the waiting place or from nahrazene_. It has to leave both, or a queued
    // dokonciNahrazeni would close the segment it is now recording.
    aktivni_ = n;
    if (cekajici_ == n) {
        cekajici_.reset();
    }
    std::erase(nahrazene_, n);
    QString duvod;
    if (!a) {
        duvod = QStringLiteral("první buffer");
    } else if (rms > 0) {
        duvod = QStringLiteral("první zvuk");
    } else {
        duvod = QString::asprintf("předchozí %.0f ms mlčí", staryMlci * 1000.0);
    }
    QString radek = QStringLiteral("Nahrávač: ") + nazevStopy() + QStringLiteral(" zdroj ") +
                    QString::number(n->id) + QStringLiteral(" převzal nahrávání (") + duvod +
                    QLatin1Char(')');
    if (a) {
        radek += QStringLiteral(" od zdroje ") + QString::number(a->id);
    }
    if (skip >= 1) {
        radek += QString::asprintf(", vynechán začátek %.1f ms",
                                   static_cast<double>(skip) / rate * 1000.0);
    }
    if (nahrazenoTicha > 0) {
        radek += QString::asprintf(", místo ticha předchozího zdroje %.1f ms nového zvuku",
                                   static_cast<double>(nahrazenoTicha) / rate * 1000.0);
    }
    if (chybaCasuMs) {
        radek += QString::asprintf(", podle shody vzorků (časové značky se lišily o %+.1f ms)",
                                   *chybaCasuMs);
    }
    log(radek);

    const QString novy = n->zapis ? n->zapis->nazevSouboru() : QString();
    const std::optional<double> rozdilMs =
        rozdil ? std::optional<double>(*rozdil * 1000.0) : std::nullopt;
    // Three endings for the old source. Without frames it is reported with no file name; with its
    // data up to the point it closes and is reported now; otherwise it drains, and
    // ukonciDobihajici sends the report later.
    if (a) {
        if (!maSnimky(*a)) {
            const NahravacPredani p{stopa_, std::nullopt, novy, 0, rozdilMs};
            zalogujPredani(p);
            po.predani.push_back(p);
        } else if (!dobihat) {
            const NahravacPredani p{stopa_,   a->zapis->nazevSouboru(), novy, 0,
                                    rozdilMs, presne.has_value()};
            a->zapis->zavri();
            zalogujPredani(p);
            po.predani.push_back(p);
        } else {
            a->bodPredani = c;
            a->dobihaOd = ted;
            a->predanoDo = novy;
            a->rozdilHodin = rozdil;
            dobihajici_.push_back(a);
        }
    }
    po.zmena = true;
}

// Writes the old source's remaining sound up to the handover point, where the writer reports the
// end. A changed format, a closed writer or a failed write ends the draining early, and the report
// then shows what is missing.
void NahravacStopa::dobiha(Zdroj x, const BufferPcm& buffer, std::optional<HostCas> host,
                           double ted, PoOdemceni& po) {
    x->posledniBuffer = ted;
    bool konec = !x->zapis || !x->zapis->otevreny() ||
                 !NahravacZapis::kompatibilni(buffer.format(), x->zapis->format());
    if (!konec) {
        try {
            konec = x->zapis->zapis(buffer, host, 0, std::nullopt, x->bodPredani);
        } catch (const std::exception& e) {
            log(QStringLiteral("Nahrávač: dopsání ") + x->zapis->nazevSouboru() +
                QStringLiteral(" do bodu předání selhalo: ") + popisChyby(e));
            konec = true;
        }
    }
    if (konec) {
        po.predani.push_back(ukonciDobihajici(x));
        po.zmena = true;
    }
}

NahravacPredani NahravacStopa::ukonciDobihajici(Zdroj x) {
    std::erase(dobihajici_, x);
    NahravacPredani p{stopa_, std::nullopt, x->predanoDo, 0, std::nullopt};
    if (x->zapis) {
        x->zapis->zavri();
        if (const std::optional<HostCas> konec = x->zapis->konecHost()) {
            p.chybiMs = std::max(0.0, NahravacCas::sekundy(*konec, x->bodPredani)) * 1000.0;
        }
        p.stary = x->zapis->nazevSouboru();
    }
    if (x->rozdilHodin) {
        p.rozdilHodinMs = *x->rozdilHodin * 1000.0;
    }
    zalogujPredani(p);
    return p;
}

void NahravacStopa::zalogujPredani(const NahravacPredani& p) const {
    // Only samples both sources recorded prove a seamless cut; otherwise it
    // is as good as the sources' timestamps, and the line says so.
    QString mezera =
        p.chybiMs < 0.5 ? QStringLiteral("navazuje bez mezery")
                        : QString::asprintf("mezera %.0f ms (předchozí zdroj nedoběhl)", p.chybiMs);
    if (p.podleVzorku) {
        mezera += QStringLiteral(" (ověřeno shodou vzorků)");
    } else if (p.stary && p.chybiMs < 0.5) {
        mezera += QStringLiteral(" podle časových značek");
    }
    const QString hodiny =
        p.rozdilHodinMs ? QString::asprintf(", offset %+.1f ms proti hodinám", *p.rozdilHodinMs)
                        : QStringLiteral(", offset podle hodin");
    log(QStringLiteral("Nahrávač: předání ") + p.stary.value_or(QStringLiteral("—")) +
        QStringLiteral(" → ") + p.novy + QStringLiteral(": ") + mezera + hodiny);
}

// Opens a segment for `z`, works out its offset and announces it. Returns how far a chained offset
// differs from the clock, or nothing when the clock set it or an empty segment was reused. Throws
// when the file can't be created, so callers must be ready for `z` without a writer.
std::optional<double> NahravacStopa::zahajBezZamku(NahravacZdroj& z, const FormatZvuku& format,
                                                   HostCas host, std::optional<Navaz> navaz) {
    // A segment that has not been written to yet is reused: no new file and
    // no new announcement, re-created in place when the format changed.
    if (z.zapis && z.zapis->otevreny() && z.zapis->pocetSnimku() == 0) {
        if (NahravacZapis::kompatibilni(format, z.zapis->format())) {
            return std::nullopt;
        }
        const QString url = z.zapis->url();
        const QString nazev = z.zapis->nazevSouboru();
        const FormatZvuku stary = z.zapis->format();
        // The start time is carried over because the offset already announced for this segment was
        // worked out from it.
        const HostCas zacatekHost = z.zapis->zacatekHost();
        // The old writer has to let go of the file before another one opens the same path. If the
        // new format fails, the old one is tried again, so the source may keep a usable segment
        // even though the error is thrown.
        z.zapis.reset();
        try {
            z.zapis = std::make_unique<NahravacZapis>(url, format, zacatekHost);
        } catch (const std::exception& e) {
            try {
                z.zapis = std::make_unique<NahravacZapis>(url, stary, zacatekHost);
            } catch (const std::exception&) {
                z.zapis.reset();
            }
            throw NahravacChyba::soubor(nazev + QStringLiteral(": ") + popisChyby(e));
        }
        log(QStringLiteral("Nahrávač: ") + nazev + QStringLiteral(" znovu založen ve formátu ") +
            NahravacZapis::popis(format));
        return std::nullopt;
    }

    // Error counts and history belong to one file. An old history left here would no longer end at
    // the new segment's frame count, and shoda would refuse it.
    z.zapis.reset();
    z.chybaZapisuNahlasena = false;
    z.nezapsano = 0;
    z.historie = {};

    // A number once taken is never reused, even when its file failed.
    QString nazev;
    const QDir slozka(slozka_);
    // Also passes over files already in the folder, for instance from another track object of the
    // same kind: with 001 and 002 present, the next is 003.
    do {
        ++cislo_;
        nazev = nazevStopy() + QString::asprintf("-%03d.caf", cislo_);
    } while (QFileInfo::exists(slozka.filePath(nazev)));

    try {
        z.zapis = std::make_unique<NahravacZapis>(slozka.filePath(nazev), format, host);
    } catch (const std::exception& e) {
        throw NahravacChyba::soubor(nazev + QStringLiteral(": ") + popisChyby(e));
    }

    // The clock offset is the time since the track began minus the age of the host time: begun 50
    // s ago with a buffer from 40 s ago gives 10 s. It can't fall below 0, even for sound from
    // before the start.
    const double v = std::max(0.0, static_cast<double>(zacatek_.msecsTo(Hodiny::ted())) / 1000.0 -
                                       NahravacCas::sekundy(host, NahravacCas::ted()));
    double pozice = v;
    std::optional<double> rozdil;
    if (!navaz) {
        // kotva_ remembers the last offset taken from the clock, the start of the current chain of
        // joined segments.
        kotva_ = v;
    } else {
        // Length of the chain so far, at least that of the last segment. With the anchor at 10 s
        // and the new position at 25 s it is 15 s, even if the last segment had only 5 s.
        const double delka =
            std::max(navaz->delkaRetezu, navaz->pozice - kotva_.value_or(navaz->pozice));
        pozice = NahravacRestart::offset(navaz->pozice, v, delka, navaz->spalo);
        // A result equal to the clock offset means the chain ends here, so the anchor moves.
        // Otherwise the difference is returned for the handover report.
        if (pozice == v) {
            kotva_ = v;
        } else {
            rozdil = pozice - v;
        }
    }
    z.segOffset = pozice;
    QString radek = QStringLiteral("Nahrávač: nový segment ") + nazev + QStringLiteral(" (") +
                    NahravacZapis::popis(format) + QStringLiteral(", offset ") +
                    QString::asprintf("%.3f s", pozice);
    if (rozdil) {
        radek += QString::asprintf(", navazuje, podle hodin %.3f s", v);
    }
    log(radek + QLatin1Char(')'));
    // Announced while the lock is still held, so a segment is known before the handover report
    // that names it.
    if (zpetna_.ohlas) {
        zpetna_.ohlas(Segment{stopa_, nazev, pozice});
    }
    return rozdil;
}

// Ends the sources that have been draining for at least `limit` seconds. Works on a copy of the
// list, because ukonciDobihajici erases from the original.
void NahravacStopa::vyprsDobihani(double limit, double ted) {
    PoOdemceni po;
    {
        const Zamek zamek(zamek_);
        const std::vector<Zdroj> vsechny = dobihajici_;
        for (const Zdroj& x : vsechny) {
            if (ted - x->dobihaOd >= limit) {
                po.predani.push_back(ukonciDobihajici(x));
                po.zmena = true;
            }
        }
    }
    dokonci(po);
}

// Applies the limit behind the buffers already queued, so a source is not cut off while its last
// sound is still waiting. The time is read when the task runs.
void NahravacStopa::vyprsDobihaniPoZapisu(double limit) {
    fronta_->async([slaba = weak_from_this(), limit] {
        if (const auto stopa = slaba.lock()) {
            stopa->vyprsDobihani(limit, nahravacUptime());
        }
    });
}

// With no active source the answer is true, as there is nothing that could still deliver.
bool NahravacStopa::aktivniMlci(double limit, double ted) const {
    const Zamek zamek(zamek_);
    if (!aktivni_) {
        return true;
    }
    const double od = aktivni_->posledniBuffer >= 0 ? aktivni_->posledniBuffer : aktivni_->vznik;
    return ted - od >= limit;
}

// Returns when the tasks queued before the call have run. Called on the queue itself it would wait
// for its own end.
void NahravacStopa::dopis() {
    assert(!fronta_->jeNaFronte() && "dopis() waits for its own write queue");
    fronta_->sync([] {});
}

// Opens a segment before any sound comes; the first buffer then reuses it while it is empty.
// Clearing both times makes dorucila false again and lets silence count from now. A file that
// can't be created throws to the caller.
void NahravacStopa::zahajSegment(const FormatZvuku& format, HostCas host) {
    const double ted = nahravacUptime();
    const Zamek zamek(zamek_);
    if (zavreno_) {
        return;
    }
    NahravacZdroj& a = *aktivniNeboNovy(ted);
    zahajBezZamku(a, format, host, std::nullopt);
    a.vznik = ted;
    a.posledniBuffer = -1;
    a.posledniZvuk = -1;
}

// Waits up to `limit` seconds for the queue, then closes the writers and drops the sources. The
// wait must not hold zamek_, since the queued buffers need it to be written. On the queue itself
// the wait is left out. A second call reports no further loss.
void NahravacStopa::zavri(double limit) {
    bool zavrena;
    {
        const Zamek zamek(zamek_);
        zavrena = zavreno_;
    }
    if (!zavrena && !fronta_->jeNaFronte()) {
        struct Signal {
            std::mutex zamek;
            std::condition_variable podminka;
            bool hotovo = false;
        };
        // Shared with the queued task, because that task may run after the limit has passed and
        // this call has returned.
        auto signal = std::make_shared<Signal>();
        fronta_->async([signal] {
            const std::lock_guard zamek(signal->zamek);
            signal->hotovo = true;
            signal->podminka.notify_one();
        });
        std::unique_lock zamek(signal->zamek);
        const bool stihla = signal->podminka.wait_for(zamek, std::chrono::duration<double>(limit),
                                                      [&] { return signal->hotovo; });
        if (!stihla) {
            log(QStringLiteral("Nahrávač: ") + nazevStopy() +
                QStringLiteral(" frontu zápisu se nepodařilo dopsat do ") + QString::number(limit) +
                QStringLiteral(" s, zbytek se zahodí"));
        }
    }
    std::optional<QString> ztrata;
    {
        const Zamek zamek(zamek_);
        // Whatever is still queued now is discarded when it runs: the user
        // must learn that the recording misses it.
        const double ztraceno = static_cast<double>(naFronteUs_.load()) / 1e6;
        if (!zavreno_ && ztraceno > 0) {
            ztrata = zpravaNezapsanoPriStopu(stopa_ == Stopa::mic, ztraceno);
        }
        zavreno_ = true;
        for (const Zdroj& z : {aktivni_, cekajici_}) {
            if (z && z->zapis) {
                z->zapis->zavri();
            }
        }
        for (const Zdroj& z : dobihajici_) {
            if (z->zapis) {
                z->zapis->zavri();
            }
        }
        aktivni_.reset();
        cekajici_.reset();
        pripraveny_.reset();
        dobihajici_.clear();
        nahrazene_.clear();
    }
    // Told after the lock is let go: the recorder's callbacks take its own
    // lock, which its control queues hold while they take this one.
    if (ztrata) {
        ohlasChybu(*ztrata);
    }
    uroven_.vynuluj();
}

// The waiting source comes before the active one, so a new source that delivers nothing shows up
// although the old one still records. A prepared source is not watched. Call with zamek_ held and
// don't keep the pointer after unlocking.
const NahravacZdroj* NahravacStopa::sledovany() const {
    return cekajici_ ? cekajici_.get() : aktivni_.get();
}

// Looks at the active source even while another is waiting, unlike bezDat. Empty when there is
// none.
std::optional<double> NahravacStopa::aktivniBezDat(double ted) const {
    const Zamek zamek(zamek_);
    if (!aktivni_) {
        return std::nullopt;
    }
    return ted - (aktivni_->posledniBuffer >= 0 ? aktivni_->posledniBuffer : aktivni_->vznik);
}

// Without a watched source the answer is 0, so an idle track does not look stalled.
double NahravacStopa::bezDat(double ted) const {
    const Zamek zamek(zamek_);
    const NahravacZdroj* z = sledovany();
    if (!z) {
        return 0;
    }
    return ted - (z->posledniBuffer >= 0 ? z->posledniBuffer : z->vznik);
}

// Like bezDat, but buffers of pure zeros don't count. A source that never gave sound is measured
// from its creation.
double NahravacStopa::bezZvuku(double ted) const {
    const Zamek zamek(zamek_);
    const NahravacZdroj* z = sledovany();
    if (!z) {
        return 0;
    }
    return ted - (z->posledniZvuk >= 0 ? z->posledniZvuk : z->vznik);
}

// False for a source that has not given a sound yet, however new it is. With a limit of 2.5 s,
// sound from 1 s ago counts and from 9 s ago does not.
bool NahravacStopa::slysiZvuk(double limit, double ted) const {
    const Zamek zamek(zamek_);
    const NahravacZdroj* z = sledovany();
    return z && z->posledniZvuk >= 0 && ted - z->posledniZvuk < limit;
}

bool NahravacStopa::dorucila() const {
    const Zamek zamek(zamek_);
    const NahravacZdroj* z = sledovany();
    return z && z->posledniBuffer >= 0;
}

// Empty when no source is active or the active one has no segment open yet, even if a waiting
// source already delivers.
std::optional<FormatZvuku> NahravacStopa::aktualniFormat() const {
    const Zamek zamek(zamek_);
    if (aktivni_ && aktivni_->zapis) {
        return aktivni_->zapis->format();
    }
    return std::nullopt;
}

std::optional<QString> NahravacStopa::aktualniSoubor() const {
    const Zamek zamek(zamek_);
    if (aktivni_ && aktivni_->zapis) {
        return aktivni_->zapis->url();
    }
    return std::nullopt;
}

}  // namespace kvelo
