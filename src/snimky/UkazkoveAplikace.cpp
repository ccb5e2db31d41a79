#include "snimky/UkazkoveAplikace.h"

#include "detection/DetekceLinux.h"
#include "ui/LiIkonyAplikaci.h"
#include "ui/spolecne/LiVzhled.h"
#include "ui/spolecne/Symboly.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace kvelo {

namespace {

struct Aplikace {
    // The desktop-file id, as the application's package names its entry.
    const char* id;
    const char* nazev;
    // The name in Czech, for a desktop in Czech; none when the entry has
    // no translation.
    const char* nazevCesky;
    const char* program;
    // The sample icon: a symbol of what the application is, on a tile;
    // none for the browser, which gets a globe of our own.
    const char* symbol;
    LiBarva barva;
};

const Aplikace aplikace[] = {
    // The call applications.
    {"google-chrome", "Google Chrome", nullptr, "/usr/bin/google-chrome-stable", nullptr,
     LiBarvy::Knihovna::modra},
    {"Zoom", "Zoom", nullptr, "/usr/bin/zoom", "video", LiBarvy::ja},
    {"teams-for-linux", "Teams for Linux", nullptr, "/usr/bin/teams-for-linux", "person.2.wave.2",
     LiBarvy::Knihovna::svestka},
    {"org.gnome.Calls", "Calls", "Hovory", "/usr/bin/gnome-calls", "iphone", LiBarvy::ostatni},
    {"skypeforlinux", "Skype", nullptr, "/usr/bin/skypeforlinux", "bubble.left",
     LiBarvy::Knihovna::okr},
    // The AI clients that install a desktop entry, by the first entry the
    // connection panel looks for.
    {"claude-desktop", "Claude", nullptr, "/usr/bin/claude-desktop", "sparkles",
     LiBarvy::Knihovna::okr},
    {"chatgpt", "ChatGPT", nullptr, "/usr/bin/chatgpt", "text.bubble", LiBarvy::ostatni},
    {"cursor", "Cursor", nullptr, "/usr/bin/cursor", "pencil", LiBarvy::primarni},
    {"code", "Visual Studio Code", nullptr, "/usr/bin/code", "curlybraces",
     LiBarvy::Knihovna::modra},
    {"lm-studio", "LM Studio", nullptr, "/usr/bin/lm-studio", "cpu", LiBarvy::Knihovna::svestka},
};

// A globe: the sample browser's own sign, of no real browser.
void kresliGlobus(QPainter& p, const QRectF& r, const QColor& barva) {
    p.save();
    p.setPen(QPen(barva, r.width() / 14));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r);
    p.drawEllipse(r.adjusted(r.width() * 0.28, 0, -r.width() * 0.28, 0));
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    const qreal rovnobezka = r.height() * 0.25;
    const qreal sirka = r.width() * 0.43;
    for (const qreal y : {r.center().y() - rovnobezka, r.center().y() + rovnobezka}) {
        p.drawLine(QPointF(r.center().x() - sirka, y), QPointF(r.center().x() + sirka, y));
    }
    p.restore();
}

// Large enough to stay sharp at the largest size a window shows it, at
// twice the density.
constexpr int straneIkony = 256;

QImage ikona(const Aplikace& a) {
    QImage obraz(straneIkony, straneIkony, QImage::Format_ARGB32_Premultiplied);
    obraz.fill(Qt::transparent);
    QPainter p(&obraz);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(a.barva.stala());
    const qreal okraj = straneIkony / 16.0;
    const QRectF dlazdice(okraj, okraj, straneIkony - 2 * okraj, straneIkony - 2 * okraj);
    p.drawRoundedRect(dlazdice, straneIkony / 5.0, straneIkony / 5.0);
    const qreal vnitrek = dlazdice.width() * 0.18;
    const QRectF znak = dlazdice.adjusted(vnitrek, vnitrek, -vnitrek, -vnitrek);
    if (a.symbol == nullptr) {
        kresliGlobus(p, znak, LiBarvy::bila.stala());
    } else {
        kresliNahradu(p, QString::fromUtf8(a.symbol), znak, LiBarvy::bila.stala());
    }
    return obraz;
}

void zapis(const QString& cesta, const QByteArray& obsah) {
    QFile f(cesta);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(obsah);
    }
}

}  // namespace

UkazkoveAplikace::UkazkoveAplikace()
    : predtim_(qgetenv("XDG_DATA_DIRS")),
      bylaNastavena_(qEnvironmentVariableIsSet("XDG_DATA_DIRS")) {
    if (!slozka_.isValid()) {
        return;
    }
    const QDir koren(slozka_.path());
    koren.mkpath(QStringLiteral("applications"));
    koren.mkpath(QStringLiteral("icons"));
    for (const Aplikace& a : aplikace) {
        const QString id = QString::fromUtf8(a.id);
        const QString obraz =
            koren.filePath(QStringLiteral("icons/") + id + QStringLiteral(".png"));
        ikona(a).save(obraz);
        QByteArray zaznam = "[Desktop Entry]\nType=Application\nName=" + QByteArray(a.nazev) + '\n';
        if (a.nazevCesky != nullptr) {
            zaznam += "Name[cs]=" + QByteArray(a.nazevCesky) + '\n';
        }
        zaznam += "Exec=" + QByteArray(a.program) + " %U\nIcon=" + obraz.toUtf8() + '\n';
        zapis(koren.filePath(QStringLiteral("applications/") + id + QStringLiteral(".desktop")),
              zaznam);
    }
    // The desktop's own folders stay after the samples' (the default ones
    // when the variable is empty), so that the icon themes are still found.
    const QByteArray dalsi =
        predtim_.isEmpty() ? QByteArray("/usr/local/share:/usr/share") : predtim_;
    qputenv("XDG_DATA_DIRS", slozka_.path().toUtf8() + ':' + dalsi);
    LiIkonyAplikaci::nastavDalsiJmena(&DetekceLinux::jmenaNaPlose);
    // A render shows the samples' names at once: it waits for the index
    // the views would otherwise redraw with.
    while (!LiIkonyAplikaci::pripraveno()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

UkazkoveAplikace::~UkazkoveAplikace() {
    if (bylaNastavena_) {
        qputenv("XDG_DATA_DIRS", predtim_);
    } else {
        qunsetenv("XDG_DATA_DIRS");
    }
    LiIkonyAplikaci::nastavDalsiJmena({});
}

}  // namespace kvelo
