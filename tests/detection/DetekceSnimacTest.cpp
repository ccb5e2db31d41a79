/*
 * Exercises the scanner that turns audio streams, process facts and sleep locks into one record
 * per process. The fixture hands the substitutes to the scanner but keeps shared pointers to their
 * data, so a test sets the streams, processes, devices or locks and then asks again. Scans run
 * through projdi directly or through procesy, which puts the check of capture devices in front,
 * while webrtcVlastnici starts from the locks instead of the streams. The scanner remembers
 * process facts and counts samples between calls, so the order of calls within a test matters.
 */
#include "detection/DetekceSnimac.h"

#include "Nahradni.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using test::NahradneZamky;
using test::NahradniJadro;
using test::NahradniZvuk;

// The scanner over a substitute sound server and process table: the rules of
// grouping, the device check and the attribution to applications, which a
// real server cannot be made to show on demand.
class DetekceSnimacSNahradnimServerem : public ::testing::Test {
protected:
    // Each data pointer is taken before its substitute is moved into the scanner; afterwards the
    // shared data is the one way left to change what the scanner will read.
    DetekceSnimacSNahradnimServerem() {
        auto z = std::make_unique<NahradniZvuk>();
        zvuk = z->data;
        auto l = std::make_unique<NahradneZamky>();
        zamky = l->data;
        snimac = std::make_unique<DetekceSnimac>(std::move(z), jadro, std::move(l));
    }

    void proudy(std::vector<ZvukovyProud> p) { zvuk->proudy = std::move(p); }

    // Tests edit this table after the scanner is built and expect the next scan to see it. It is
    // declared before snimac, so it is destroyed after it.
    NahradniJadro jadro;
    std::shared_ptr<NahradniZvuk::Data> zvuk;
    std::shared_ptr<std::optional<std::vector<ZamekSpanku>>> zamky;
    std::unique_ptr<DetekceSnimac> snimac;
};

// A stream is given as process, application identifier, capture or playback, and running or idle.
// Process 10 has a running capture and an idle playback stream, so it gets the microphone but no
// output. Process 20 has the reverse and gets output alone. Process 0 is dropped, and 30, with
// nothing running, is left out of the plain scan.
TEST_F(DetekceSnimacSNahradnimServerem, ProudyJednohoProcesuDajiJedenZaznam) {
    jadro.procesy[10] = {"/usr/bin/parecord", 1, "parecord"};
    jadro.procesy[20] = {"/opt/zoom/zoom", 1, "zoom"};
    proudy({{10, "", true, true},
            {20, "", false, true},
            {10, "", false, false},
            {20, "us.zoom.Zoom", true, false},
            {0, "org.example.Bez", true, true},
            {30, "org.example.Stoji", true, false}});

    const std::vector<DetekceProces> p = snimac->projdi(false, false);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0],
              (DetekceProces{10, "", std::nullopt, 10, std::nullopt, "parecord", true, false}));
    // The identifier comes from the second, idle stream of process 20, as the first has none. The
    // stream's us.zoom.Zoom is reported as us.zoom.xos, the same name that the program path gives,
    // so both sources agree on one application.
    EXPECT_EQ(p[1], (DetekceProces{20, "us.zoom.xos", "us.zoom.xos", 20, "us.zoom.xos", "zoom",
                                   false, true}));

    // With both flags set, process 20 counts as holding the microphone although its capture stream
    // is idle; its playback is running. Process 30 has just an idle capture stream, so it is
    // listed with both flags false. Process 0 stays out even here.
    const std::vector<DetekceProces> vse = snimac->projdi(true, true);
    ASSERT_EQ(vse.size(), 3u);
    EXPECT_TRUE(vse[1].mikrofon);
    EXPECT_EQ(vse[2].pid, 30);
    EXPECT_FALSE(vse[2].mikrofon || vse[2].vystup);
}

// A browser's audio helper belongs to the browser's main process, through
// the zygote; a program started from a shell is its own main process.
TEST_F(DetekceSnimacSNahradnimServerem, OdpovednyProcesJeHlavniProcesAplikace) {
    // Stream owner 102 climbs through 101 to 100 and stops there, because the parent 50 is a shell
    // with another program. Process 60 has that same shell as its parent and therefore stays its
    // own.
    jadro.procesy[100] = {"/opt/google/chrome/chrome", 50, "chrome"};
    jadro.procesy[101] = {"/opt/google/chrome/chrome", 100, "chrome"};
    jadro.procesy[102] = {"/opt/google/chrome/chrome", 101, "chrome"};
    jadro.procesy[50] = {"/usr/bin/bash", 1, "bash"};
    jadro.procesy[60] = {"/usr/bin/pacat", 50, "parecord"};
    jadro.procesy[70] = {"/app/bin/zoom", 1, "zoom", "us.zoom.Zoom"};
    // The helper runs a different program from its parent 70, but both carry us.zoom.Zoom, which
    // ties them together. Processes 80 and 81 have no such identifier and are tied by programs in
    // the same directory.
    jadro.procesy[71] = {"/app/extra/ZoomWebviewHost", 70, "ZoomWebviewHost", "us.zoom.Zoom"};
    jadro.procesy[80] = {"/home/u/.local/share/tool/tool", 1, "tool"};
    jadro.procesy[81] = {"/home/u/.local/share/tool/helper", 80, "helper"};
    proudy(
        {{102, "", true, true}, {60, "", true, true}, {71, "", true, true}, {81, "", true, true}});

    const std::vector<DetekceProces> p = snimac->projdi(false, false);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].odpovednyPID, 100);
    EXPECT_EQ(p[0].odpovednyBundleID, "com.google.Chrome");
    EXPECT_EQ(p[1].odpovednyPID, 60);
    EXPECT_EQ(p[1].odpovednyBundleID, std::nullopt);
    EXPECT_EQ(p[2].bundleID, "us.zoom.xos");
    EXPECT_EQ(p[2].odpovednyPID, 70);
    EXPECT_EQ(p[3].odpovednyPID, 80);
}

TEST_F(DetekceSnimacSNahradnimServerem, FaktaSePamatujiDokudSeNezmeniProgram) {
    jadro.procesy[10] = {"/opt/zoom/zoom", 1, "zoom"};
    proudy({{10, "", true, true}});
    ASSERT_EQ(snimac->projdi(false, false)[0].aplikaceZCesty, "us.zoom.xos");
    // An unchanged count of parent questions shows that the second scan took its facts from
    // memory.
    const int rodicu = jadro.dotazuNaRodice;
    EXPECT_EQ(snimac->projdi(false, false)[0].aplikaceZCesty, "us.zoom.xos");
    EXPECT_EQ(jadro.dotazuNaRodice, rodicu);

    // The process identifier reused by another program gets fresh facts.
    jadro.procesy[10] = {"/usr/bin/pacat", 1, "parecord"};
    const DetekceProces novy = snimac->projdi(false, false)[0];
    EXPECT_EQ(novy.aplikaceZCesty, std::nullopt);
    EXPECT_EQ(novy.jmeno, "parecord");

    // A cache of more than 300 processes starts afresh rather than grow.
    std::vector<ZvukovyProud> mnoho;
    // Processes 1000 to 1301 make 302, just past the limit of 300.
    for (qint32 pid = 1000; pid < 1302; ++pid) {
        jadro.procesy[pid] = {QStringLiteral("/opt/x/p"), 1, QString::number(pid)};
        mnoho.push_back({pid, "", true, true});
    }
    proudy(mnoho);
    EXPECT_EQ(snimac->projdi(false, false).size(), 302u);
    // The path stays the same and just the name changes, so remembered facts would still give the
    // old name, "1000". Seeing the new one shows that the memory was emptied.
    jadro.procesy[1000].jmeno = QStringLiteral("jine");
    EXPECT_EQ(snimac->projdi(false, false)[0].jmeno, "jine");
}

// While no capture device runs, nine samples of ten skip the stream list;
// a server whose devices do not tell switches the check off for good.
TEST_F(DetekceSnimacSNahradnimServerem, Predkontrola) {
    jadro.procesy[10] = {"/opt/zoom/zoom", 1, "zoom"};
    proudy({{10, "", false, true}});

    // No answer, an empty list and one running device among several all count as a possibly
    // running input, so the scan goes ahead. Skipping needs a list in which no device runs.
    zvuk->zarizeni = std::nullopt;
    EXPECT_TRUE(snimac->bezivstup());
    zvuk->zarizeni = std::vector<ZvukoveZarizeni>{};
    EXPECT_TRUE(snimac->bezivstup());
    zvuk->zarizeni = std::vector<ZvukoveZarizeni>{{1, false}, {2, true}};
    EXPECT_TRUE(snimac->bezivstup());
    EXPECT_EQ(snimac->procesy().size(), 1u);

    zvuk->zarizeni = std::vector<ZvukoveZarizeni>{{1, false}};
    zvuk->dotazuNaProudy = 0;
    for (int i = 1; i < 10; ++i) {
        EXPECT_TRUE(snimac->procesy().empty());
    }
    EXPECT_EQ(zvuk->dotazuNaProudy, 0);
    // The tenth sample reads the streams despite the idle device. It finds playback but no
    // capture, which agrees with the device list, so the check stays on.
    EXPECT_EQ(snimac->procesy().size(), 1u);
    EXPECT_EQ(zvuk->dotazuNaProudy, 1);
    EXPECT_FALSE(snimac->predkontrolaVypnuta);
    // Either of these argument sets reads the streams at once, without waiting for a tenth sample.
    // They leave the count alone too: nine more plain samples are skipped below.
    EXPECT_EQ(snimac->procesy(true).size(), 1u);
    EXPECT_EQ(snimac->procesy(false, false, false).size(), 1u);

    // Now a capture stream runs while the device list still denies it. The contradiction shows up
    // at the next tenth sample, which turns the check off, and the sample after that reads the
    // streams straight away.
    proudy({{10, "", true, true}});
    for (int i = 1; i < 10; ++i) {
        EXPECT_TRUE(snimac->procesy().empty());
    }
    EXPECT_EQ(snimac->procesy().size(), 1u);
    EXPECT_TRUE(snimac->predkontrolaVypnuta);
    EXPECT_EQ(snimac->procesy().size(), 1u);
}

TEST_F(DetekceSnimacSNahradnimServerem, DrziteleWebRTC) {
    // Unreadable locks give no value, while a readable list without holders gives an empty one;
    // callers can tell "unknown" from "nobody".
    EXPECT_EQ(snimac->webrtcVlastnici(), std::nullopt);
    *zamky = std::vector<ZamekSpanku>{};
    EXPECT_EQ(snimac->webrtcVlastnici(), std::vector<DetekceProces>{});

    jadro.procesy[100] = {"/opt/google/chrome/chrome", 1, "chrome"};
    jadro.procesy[200] = {"/usr/bin/gnome-shell", 1, "gnome-shell"};
    *zamky = std::vector<ZamekSpanku>{{100, "Google Chrome", "WebRTC has active PeerConnections"},
                                      {100, "Google Chrome", "webrtc"},
                                      {200, "gnome-shell", "Inhibit suspend"},
                                      {0, "x", "webrtc"}};
    const auto drzitele = snimac->webrtcVlastnici();
    ASSERT_TRUE(drzitele);
    // Four locks leave one holder: the two of process 100 merge, the reason of 200 has nothing to
    // do with WebRTC, and process 0 is dropped. Both audio flags are false in the record, since a
    // lock says nothing about streams.
    ASSERT_EQ(drzitele->size(), 1u);
    EXPECT_EQ((*drzitele)[0], (DetekceProces{100, "com.google.Chrome", "com.google.Chrome", 100,
                                             "com.google.Chrome", "chrome", false, false}));
}

}  // namespace
}  // namespace kvelo
