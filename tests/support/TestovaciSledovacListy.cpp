/*
 * Starts the watcher process and plays the panel's part towards the items registered with it. The
 * watcher is read through files: polozky.txt lists the items and a second file beside it lists
 * their signals. The items themselves are asked directly over the private bus, with the
 * "service/path" text from polozky() split into the two halves of a D-Bus address. vlastnost() is
 * the base of popisek(), obrazek() and the menu lookup.
 */
#include "TestovaciSledovacListy.h"

#include "Uklid.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFile>

#include <arpa/inet.h>

namespace kvelo::test {

namespace {

const QString rozhrani = QStringLiteral("org.kde.StatusNotifierItem");

// One connection per call: the test's own thread may have none of Qt's.
QDBusMessage zavolej(const QString& adresa, const QDBusMessage& volani) {
    // Qt keeps connections by name and would return an existing one for the same name, whatever
    // the address. Disconnecting after the call makes the next one connect to the bus it was
    // given.
    const QString jmeno = QStringLiteral("kvelo-test-sni");
    QDBusConnection spojeni = QDBusConnection::connectToBus(adresa, jmeno);
    // A timeout after 5 s comes back as an error message, so callers check the type of the reply.
    const QDBusMessage odpoved = spojeni.call(volani, QDBus::Block, 5000);
    QDBusConnection::disconnectFromBus(jmeno);
    return odpoved;
}

// Splits at the first slash, which stays with the path: ":1.7/StatusNotifierItem" gives ":1.7" and
// "/StatusNotifierItem".
std::pair<QString, QString> rozdel(const QString& polozka) {
    const qsizetype lomitko = polozka.indexOf(QLatin1Char('/'));
    return {polozka.left(lomitko), polozka.mid(lomitko)};
}

// a(iiay): ARGB32 in network byte order; the largest one.
QImage nejvetsi(const QDBusArgument& pole) {
    QImage vysledek;
    pole.beginArray();
    while (!pole.atEnd()) {
        int sirka = 0;
        int vyska = 0;
        QByteArray data;
        pole.beginStructure();
        pole >> sirka >> vyska >> data;
        pole.endStructure();
        // Skips sizes that are not positive, data shorter than 4 bytes a pixel (22 x 22 needs
        // 1936) and pictures no larger than the best so far, so the first of equal ones wins. The
        // structure is already read to its end here, so continue goes on at the next element.
        if (sirka <= 0 || vyska <= 0 || data.size() < qsizetype(sirka) * vyska * 4 ||
            sirka * vyska <= vysledek.width() * vysledek.height()) {
            continue;
        }
        QImage obraz(sirka, vyska, QImage::Format_ARGB32);
        const auto* body = reinterpret_cast<const quint32*>(data.constData());
        for (int y = 0; y < vyska; ++y) {
            auto* radek = reinterpret_cast<quint32*>(obraz.scanLine(y));
            for (int x = 0; x < sirka; ++x) {
                // QImage holds ARGB32 pixels as numbers in the machine's byte order, so each one
                // is converted from network order.
                radek[x] = ntohl(body[y * sirka + x]);
            }
        }
        vysledek = obraz;
    }
    pole.endArray();
    return vysledek;
}

// The id of the entry labelled `text` in a (ia{sv}av) layout node.
std::optional<int> vNabidce(const QDBusArgument& uzel, const QString& text) {
    // Searches depth first, a node before its children, so the first match in menu order is
    // returned.
    int id = 0;
    QVariantMap vlastnosti;
    uzel.beginStructure();
    uzel >> id >> vlastnosti;
    std::optional<int> nalez;
    if (vlastnosti.value(QStringLiteral("label")).toString() == text) {
        nalez = id;
    }
    uzel.beginArray();
    while (!uzel.atEnd()) {
        QDBusVariant dite;
        uzel >> dite;
        if (!nalez) {
            // Each child comes wrapped in a variant with its own argument to read. After a hit the
            // remaining children are read but no longer searched.
            nalez = vNabidce(dite.variant().value<QDBusArgument>(), text);
        }
    }
    uzel.endArray();
    uzel.endStructure();
    return nalez;
}

}  // namespace

TestovaciSledovacListy::TestovaciSledovacListy(const SoukromaSbernice& sbernice)
    : sbernice_(sbernice) {
    bezi_ = spustSluzbu(proces_, sbernice, QStringLiteral(KVELO_TEST_SNI_PROGRAM),
                        {slozka_.filePath(QStringLiteral("polozky.txt"))},
                        QStringLiteral("kvelo_test_sni"), chyba_);
}

TestovaciSledovacListy::~TestovaciSledovacListy() {
    ukonciProces(proces_);
}

QStringList TestovaciSledovacListy::polozky() const {
    QFile soubor(slozka_.filePath(QStringLiteral("polozky.txt")));
    if (!soubor.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(soubor.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

int TestovaciSledovacListy::pocetSignalu(const QString& nazev) const {
    QFile soubor(slozka_.filePath(QStringLiteral("polozky.txt.signaly")));
    if (!soubor.open(QIODevice::ReadOnly)) {
        return 0;
    }
    // Counts whole lines equal to the name, so "NewIcon" does not count a line that merely begins
    // with it.
    return int(QString::fromUtf8(soubor.readAll()).split(QLatin1Char('\n')).count(nazev));
}

// An invalid QVariant stands for a failed call; the callers notice it when they convert the value.
QVariant TestovaciSledovacListy::vlastnost(const QString& polozka, const QString& nazev) const {
    const auto [sluzba, cesta] = rozdel(polozka);
    QDBusMessage volani = QDBusMessage::createMethodCall(
        sluzba, cesta, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    volani << rozhrani << nazev;
    const QDBusMessage odpoved = zavolej(sbernice_.adresa(), volani);
    if (odpoved.type() != QDBusMessage::ReplyMessage || odpoved.arguments().isEmpty()) {
        return {};
    }
    // Get returns the value inside a D-Bus variant, which is unwrapped here.
    return odpoved.arguments().constFirst().value<QDBusVariant>().variant();
}

std::optional<QString> TestovaciSledovacListy::popisek(const QString& polozka) const {
    const QVariant v = vlastnost(polozka, QStringLiteral("ToolTip"));
    // Qt hands over a structure it has no registered type for as an unread QDBusArgument; a failed
    // call does not convert and ends here.
    if (!v.canConvert<QDBusArgument>()) {
        return std::nullopt;
    }
    // (sa(iiay)ss): icon name, icon pixmaps, title, text.
    const QDBusArgument arg = v.value<QDBusArgument>();
    QString ikona;
    QString titulek;
    QString text;
    arg.beginStructure();
    arg >> ikona;
    // Called only to move the reader past the pixmaps; without it the title would be read from the
    // wrong place.
    nejvetsi(arg);
    arg >> titulek >> text;
    arg.endStructure();
    return titulek;
}

QImage TestovaciSledovacListy::obrazek(const QString& polozka) const {
    const QVariant pixmapy = vlastnost(polozka, QStringLiteral("IconPixmap"));
    if (pixmapy.canConvert<QDBusArgument>()) {
        const QImage obraz = nejvetsi(pixmapy.value<QDBusArgument>());
        if (!obraz.isNull()) {
            return obraz;
        }
    }
    const QString nazev = vlastnost(polozka, QStringLiteral("IconName")).toString();
    const QString cesta = vlastnost(polozka, QStringLiteral("IconThemePath")).toString();
    // The name is tried as a file path first, then inside the theme folder: "ikona" with "/tmp/x"
    // becomes "/tmp/x/ikona.png". The first file that loads as an image wins.
    for (const QString& soubor :
         {nazev, cesta + QLatin1Char('/') + nazev + QStringLiteral(".png")}) {
        QImage obraz(soubor);
        if (!obraz.isNull()) {
            return obraz;
        }
    }
    return {};
}

bool TestovaciSledovacListy::aktivuj(const QString& polozka, int x, int y) const {
    const auto [sluzba, cesta] = rozdel(polozka);
    QDBusMessage volani =
        QDBusMessage::createMethodCall(sluzba, cesta, rozhrani, QStringLiteral("Activate"));
    volani << x << y;
    return zavolej(sbernice_.adresa(), volani).type() == QDBusMessage::ReplyMessage;
}

}  // namespace kvelo::test

namespace kvelo::test {

bool TestovaciSledovacListy::klikniVNabidce(const QString& polozka, const QString& text) const {
    const auto [sluzba, cesta] = rozdel(polozka);
    // The menu is an object of the same service; an item without the property gives an empty path.
    const QString nabidka =
        vlastnost(polozka, QStringLiteral("Menu")).value<QDBusObjectPath>().path();
    if (nabidka.isEmpty()) {
        return false;
    }
    const QString dbusmenu = QStringLiteral("com.canonical.dbusmenu");
    QDBusMessage rozlozeni =
        QDBusMessage::createMethodCall(sluzba, nabidka, dbusmenu, QStringLiteral("GetLayout"));
    // Asks from the root entry 0, to unlimited depth (-1), with all properties (an empty list of
    // names).
    rozlozeni << 0 << -1 << QStringList();
    const QDBusMessage odpoved = zavolej(sbernice_.adresa(), rozlozeni);
    // The reply holds the layout's revision and then the root node, hence index 1.
    if (odpoved.type() != QDBusMessage::ReplyMessage || odpoved.arguments().size() < 2) {
        return false;
    }
    const auto id = vNabidce(odpoved.arguments().at(1).value<QDBusArgument>(), text);
    if (!id) {
        return false;
    }
    QDBusMessage udalost =
        QDBusMessage::createMethodCall(sluzba, nabidka, dbusmenu, QStringLiteral("Event"));
    // The arguments are id, event type, a variant of data and a timestamp; 0u keeps the timestamp
    // unsigned, as the method's signature requires.
    udalost << *id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0)) << 0u;
    const QString jmeno = QStringLiteral("kvelo-test-sni-klik");
    QDBusConnection spojeni = QDBusConnection::connectToBus(sbernice_.adresa(), jmeno);
    // Sent and flushed, not awaited: a question opened by the click holds the
    // answer back until it is answered.
    const bool odeslano = spojeni.send(udalost);
    // Messages of one connection reach the bus in order, so the answer to this harmless question
    // shows that the bus has taken the click before the connection closes.
    spojeni.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                QStringLiteral("/org/freedesktop/DBus"),
                                                QStringLiteral("org.freedesktop.DBus"),
                                                QStringLiteral("GetId")),
                 QDBus::Block, 5000);
    QDBusConnection::disconnectFromBus(jmeno);
    // Tells only that the message was queued for sending, not that the item acted on it.
    return odeslano;
}

}  // namespace kvelo::test
