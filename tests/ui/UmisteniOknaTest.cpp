#include "ui/spolecne/UmisteniOkna.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// Where a window's frame opens: a remembered place only where the frame
// still fits one screen's free area whole, else the middle of the primary
// screen's, never with its title bar above the area.
TEST(UmisteniOkna, ARememberedPlaceOnlyWhereItFitsElseTheMiddle) {
    // A 1366 × 768 laptop with a top bar, and a 1920 × 1080 screen right of it.
    const QRect notebook(0, 32, 1366, 736);
    const QRect monitor(1366, 0, 1920, 1040);
    struct Pripad {
        const char* popis;
        QSize ramec;
        QList<QRect> plochy;
        std::optional<QPoint> ulozene;
        QPoint misto;
    };
    const Pripad pripady[] = {
        {"nothing remembered", {616, 500}, {notebook}, std::nullopt, {375, 150}},
        {"taller than the area: at its top", {616, 804}, {notebook}, std::nullopt, {375, 32}},
        {"wider than the area: at its left", {1500, 500}, {notebook}, std::nullopt, {0, 150}},
        {"remembered and fitting", {616, 500}, {notebook}, QPoint(40, 60), {40, 60}},
        {"remembered at the area's edges", {616, 500}, {notebook}, QPoint(750, 268), {750, 268}},
        {"remembered with the title bar above",
         {616, 500},
         {notebook},
         QPoint(40, -20),
         {375, 150}},
        {"remembered under the top bar", {616, 500}, {notebook}, QPoint(40, 10), {375, 150}},
        {"remembered past the bottom", {616, 500}, {notebook}, QPoint(40, 300), {375, 150}},
        {"remembered on the second screen",
         {616, 500},
         {notebook, monitor},
         QPoint(2000, 100),
         {2000, 100}},
        {"remembered across both screens",
         {616, 500},
         {notebook, monitor},
         QPoint(1000, 100),
         {375, 150}},
        {"remembered on a screen gone", {616, 500}, {notebook}, QPoint(2000, 100), {375, 150}},
        {"no screen", {616, 500}, {}, QPoint(2000, 100), {2000, 100}},
        {"no screen, nothing remembered", {616, 500}, {}, std::nullopt, {0, 0}},
    };
    for (const Pripad& p : pripady) {
        EXPECT_EQ(UmisteniOkna::misto(p.ramec, p.plochy, p.ulozene), p.misto) << p.popis;
    }
}

// A window larger than the screen's free area, at its least size too, opens
// inside that area with its title bar: its least size gives way.
TEST(UmisteniOkna, AWindowLargerThanTheScreenAtItsLeastSizeStillFits) {
    const QRect volno = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget okno;
    okno.setMinimumSize(volno.size() + QSize(200, 150));
    okno.resize(okno.minimumSize() + QSize(100, 100));
    UmisteniOkna::umisti(okno);
    EXPECT_TRUE(volno.contains(QRect(okno.pos(), okno.size().grownBy(UmisteniOkna::ramecekPredem))))
        << okno.width() << "×" << okno.height();
}

// Before the window manager has drawn a frame, the window is placed with
// room for its title bar above it: a place where only the window without
// it would fit is no place, and the middle is the frame's.
TEST(UmisteniOkna, TheFrameKeepsRoomForItsTitleBar) {
    const QRect volno = QGuiApplication::primaryScreen()->availableGeometry();
    const int titulek = UmisteniOkna::ramecekPredem.top();
    const QPoint stred(volno.left() + (volno.width() - 400) / 2,
                       volno.top() + (volno.height() - 300 - titulek) / 2);
    const std::optional<QPoint> pripady[] = {
        std::nullopt, QPoint(volno.left(), volno.bottom() + 1 - 300 - titulek / 2)};
    for (const std::optional<QPoint>& ulozene : pripady) {
        QWidget okno;
        okno.resize(400, 300);
        UmisteniOkna::umisti(okno, ulozene);
        EXPECT_EQ(okno.pos(), stred) << okno.pos().x() << "," << okno.pos().y();
    }
}

// A watched window is placed at each show, where it was hidden while that
// still fits, and again when its screen's free area changes under it.
TEST(UmisteniOkna, AWatchedWindowIsPlacedAtEachShowAndWhenItsScreenChanges) {
    QScreen* obrazovka = QGuiApplication::primaryScreen();
    const QRect volno = obrazovka->availableGeometry();
    QWidget okno;
    okno.resize(400, 300);
    UmisteniOkna::hlidej(okno, QPoint(volno.right() + 400, volno.top()));
    okno.show();
    EXPECT_TRUE(volno.contains(okno.frameGeometry()));

    const QPoint vlevoNahore = volno.topLeft() + QPoint(10, 50);
    okno.move(vlevoNahore);
    okno.hide();
    okno.show();
    EXPECT_EQ(okno.frameGeometry().topLeft(), vlevoNahore);

    const QPoint napulMimo(volno.right() - 200, volno.bottom() - 150);
    okno.move(napulMimo);
    okno.hide();
    okno.show();
    EXPECT_TRUE(volno.contains(okno.frameGeometry()))
        << okno.frameGeometry().x() << "," << okno.frameGeometry().y();

    okno.move(napulMimo);
    emit obrazovka->availableGeometryChanged(volno);
    EXPECT_TRUE(volno.contains(okno.frameGeometry()))
        << okno.frameGeometry().x() << "," << okno.frameGeometry().y();

    // A hidden window waits for its next show.
    okno.move(napulMimo);
    okno.hide();
    emit obrazovka->availableGeometryChanged(volno);
    EXPECT_EQ(okno.pos(), napulMimo);
}

// The place remembered as text, and the frame an earlier version stored as
// Qt's saved geometry; anything else is no place.
TEST(UmisteniOkna, ThePlaceAsTextAndAsAnEarlierVersionStoredIt) {
    QWidget okno;
    okno.setGeometry(120, 80, 300, 200);
    EXPECT_EQ(UmisteniOkna::zTextu(UmisteniOkna::text(okno)), okno.frameGeometry().topLeft());
    EXPECT_EQ(UmisteniOkna::zTextu(QString::fromLatin1(okno.saveGeometry().toBase64())),
              okno.frameGeometry().topLeft());
    EXPECT_EQ(UmisteniOkna::zTextu(QStringLiteral("-40, 7")), QPoint(-40, 7));
    for (const char* spatne : {"", "12", "a,b", "1,2,3", "neni base64 !", "AAAA"}) {
        EXPECT_EQ(UmisteniOkna::zTextu(QString::fromLatin1(spatne)), std::nullopt) << spatne;
    }
}

}  // namespace
}  // namespace kvelo
