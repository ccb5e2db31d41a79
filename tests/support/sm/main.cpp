// A session manager for tests (XSMP over ICE): it listens for clients,
// prints "adresa <network ids>" (the value for SESSION_MANAGER) once it
// listens, and appends what its clients do to the file given as its argument,
// one line each: "registrovan", "ulozeno" (a save done), "die" (sent),
// "odpojen". A line "odhlas 1" on its standard input ends the session as a
// desktop's log-out does: every client is asked to save for the session's end
// with the user's interaction allowed ("odhlas 0": none allowed), and told to
// die once it has saved. It grants local clients without ICE authentication
// and no one else; it ends on SIGTERM or when its input closes.
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

FILE* zapis = nullptr;
// Every accepted connection, and the session-management clients among them.
std::vector<IceConn> spojeni;
std::map<IceConn, SmsConn> klienti;
bool konciSezeni = false;
volatile std::sig_atomic_t konec = 0;

void zaznam(const char* radek) {
    std::fprintf(zapis, "%s\n", radek);
    std::fflush(zapis);
}

// Local clients only: no one from the network.
Bool jenMistni(char* odkud) {
    return std::strncmp(odkud, "local/", 6) == 0 || std::strncmp(odkud, "unix/", 5) == 0 ? True
                                                                                         : False;
}

Status registrace(SmsConn sms, SmPointer, char*) {
    char* id = SmsGenerateClientID(sms);
    SmsRegisterClientReply(sms, id);
    std::free(id);
    zaznam("registrovan");
    // The first save of a new client, without the session's end, as the
    // protocol has it.
    SmsSaveYourself(sms, SmSaveLocal, False, SmInteractStyleNone, False);
    return 1;
}

void zadostODialog(SmsConn sms, SmPointer, int) {
    SmsInteract(sms);
}

void dialogHotov(SmsConn, SmPointer, Bool) {}

void zadostOUlozeni(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

void druhaFaze(SmsConn sms, SmPointer) {
    SmsSaveYourselfPhase2(sms);
}

void ulozeno(SmsConn sms, SmPointer, Bool) {
    zaznam("ulozeno");
    if (konciSezeni) {
        SmsDie(sms);
        zaznam("die");
    }
}

void odpojeni(SmsConn sms, SmPointer, int pocet, char** duvody) {
    SmFreeReasons(pocet, duvody);
    IceConn ice = SmsGetIceConnection(sms);
    klienti.erase(ice);
    std::erase(spojeni, ice);
    SmsCleanUp(sms);
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
    zaznam("odpojen");
}

void vlastnosti(SmsConn, SmPointer, int pocet, SmProp** seznam) {
    for (int i = 0; i < pocet; ++i) {
        SmFreeProperty(seznam[i]);
    }
    std::free(seznam);
}

void smazaniVlastnosti(SmsConn, SmPointer, int pocet, char** nazvy) {
    for (int i = 0; i < pocet; ++i) {
        std::free(nazvy[i]);
    }
    std::free(nazvy);
}

void dotazNaVlastnosti(SmsConn sms, SmPointer) {
    SmsReturnProperties(sms, 0, nullptr);
}

Status novyKlient(SmsConn sms, SmPointer, unsigned long* maska, SmsCallbacks* volani, char**) {
    *maska = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
             SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
             SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
             SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    volani->register_client = {&registrace, nullptr};
    volani->interact_request = {&zadostODialog, nullptr};
    volani->interact_done = {&dialogHotov, nullptr};
    volani->save_yourself_request = {&zadostOUlozeni, nullptr};
    volani->save_yourself_phase2_request = {&druhaFaze, nullptr};
    volani->save_yourself_done = {&ulozeno, nullptr};
    volani->close_connection = {&odpojeni, nullptr};
    volani->set_properties = {&vlastnosti, nullptr};
    volani->delete_properties = {&smazaniVlastnosti, nullptr};
    volani->get_properties = {&dotazNaVlastnosti, nullptr};
    klienti[SmsGetIceConnection(sms)] = sms;
    return 1;
}

void odhlas(int styl) {
    konciSezeni = true;
    for (const auto& [ice, sms] : klienti) {
        SmsSaveYourself(sms, SmSaveLocal, True, styl, False);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "použití: kvelo_test_sm <soubor>\n");
        return 2;
    }
    zapis = std::fopen(argv[1], "a");
    if (!zapis) {
        return 1;
    }
    std::signal(SIGTERM, [](int) { konec = 1; });
    std::signal(SIGPIPE, SIG_IGN);
    char chyba[256] = {};
    if (!SmsInitialize("kvelo-test", "1", &novyKlient, nullptr, &jenMistni, sizeof chyba, chyba)) {
        std::fprintf(stderr, "SmsInitialize: %s\n", chyba);
        return 1;
    }
    int pocet = 0;
    IceListenObj* naslech = nullptr;
    if (!IceListenForConnections(&pocet, &naslech, sizeof chyba, chyba)) {
        std::fprintf(stderr, "IceListenForConnections: %s\n", chyba);
        return 1;
    }
    for (int i = 0; i < pocet; ++i) {
        IceSetHostBasedAuthProc(naslech[i], &jenMistni);
    }
    // Only the local ones are given out; the socket files go at the end.
    std::string adresa;
    std::vector<std::string> soubory;
    for (int i = 0; i < pocet; ++i) {
        char* id = IceGetListenConnectionString(naslech[i]);
        const std::string s(id);
        std::free(id);
        if (s.rfind("local/", 0) != 0 && s.rfind("unix/", 0) != 0) {
            continue;
        }
        adresa += (adresa.empty() ? "" : ",") + s;
        const std::size_t dvojtecka = s.find(':');
        if (s.rfind("unix/", 0) == 0 && dvojtecka != std::string::npos) {
            soubory.push_back(s.substr(dvojtecka + 1));
        }
    }
    std::printf("adresa %s\n", adresa.c_str());
    std::fflush(stdout);

    std::string vstup;
    while (!konec) {
        std::vector<pollfd> fd;
        fd.push_back({STDIN_FILENO, POLLIN, 0});
        for (int i = 0; i < pocet; ++i) {
            fd.push_back({IceGetListenConnectionNumber(naslech[i]), POLLIN, 0});
        }
        const std::vector<IceConn> otevrena = spojeni;
        for (IceConn ice : otevrena) {
            fd.push_back({IceConnectionNumber(ice), POLLIN, 0});
        }
        if (::poll(fd.data(), fd.size(), 200) <= 0) {
            continue;
        }
        if (fd[0].revents != 0) {
            char kus[256];
            const ssize_t n = ::read(STDIN_FILENO, kus, sizeof kus);
            if (n <= 0) {
                break;
            }
            vstup.append(kus, static_cast<std::size_t>(n));
            for (std::size_t konecRadku; (konecRadku = vstup.find('\n')) != std::string::npos;) {
                const std::string radek = vstup.substr(0, konecRadku);
                vstup.erase(0, konecRadku + 1);
                if (radek.rfind("odhlas ", 0) == 0) {
                    odhlas(radek == "odhlas 0" ? SmInteractStyleNone : SmInteractStyleAny);
                }
            }
        }
        for (int i = 0; i < pocet; ++i) {
            if (fd[static_cast<std::size_t>(i) + 1].revents == 0) {
                continue;
            }
            IceAcceptStatus stav;
            IceConn ice = IceAcceptConnection(naslech[i], &stav);
            if (!ice) {
                continue;
            }
            IceConnectStatus pripojeni;
            while ((pripojeni = IceConnectionStatus(ice)) == IceConnectPending) {
                if (IceProcessMessages(ice, nullptr, nullptr) == IceProcessMessagesIOError) {
                    break;
                }
            }
            if (pripojeni == IceConnectAccepted) {
                spojeni.push_back(ice);
            } else {
                IceCloseConnection(ice);
            }
        }
        for (std::size_t i = 0; i < otevrena.size(); ++i) {
            IceConn ice = otevrena[i];
            if (fd[i + 1 + static_cast<std::size_t>(pocet)].revents == 0 ||
                std::find(spojeni.begin(), spojeni.end(), ice) == spojeni.end()) {
                continue;
            }
            if (IceProcessMessages(ice, nullptr, nullptr) == IceProcessMessagesIOError) {
                auto sms = klienti.find(ice);
                if (sms != klienti.end()) {
                    SmsCleanUp(sms->second);
                    klienti.erase(sms);
                    zaznam("odpojen");
                }
                std::erase(spojeni, ice);
                IceSetShutdownNegotiation(ice, False);
                IceCloseConnection(ice);
            }
        }
    }
    IceFreeListenObjs(pocet, naslech);
    for (const std::string& soubor : soubory) {
        ::unlink(soubor.c_str());
    }
    return 0;
}
