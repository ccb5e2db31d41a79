#pragma once

#include <QString>

#include <initializer_list>
#include <mutex>
#include <vector>

// A group of shared libraries opened when one of their functions is first
// called, not when the program starts. Every library a program links is
// loaded and relocated before main(), in every mode, and the heavy ones (the
// sound server's client with its codec libraries, FFmpeg with a hundred
// codecs) cost `kvelo --mcp` most of its start although it never calls them.
// A file that wraps a library defines each function the program calls under
// its own name (extern "C", with the header's signature) and hands the call
// to the library's function, looked up once through `funkce`; the program
// then links none of the group's libraries. A function the program starts to
// call must be added to its wrapper (the link fails until it is).
//
// Each group lives until the process has ended, never destroyed: the
// wrappers also serve libraries loaded beside ours (Qt's media player calls
// the sound server's client through them), some of which call from their
// exit handlers, after static objects are gone.
namespace kvelo {

class KnihovnaNaZadost {
public:
    // `nazev` names the group in the log; `soubory` are the libraries'
    // file names with their major version, searched in this order.
    KnihovnaNaZadost(const char* nazev, std::initializer_list<const char*> soubory);

    KnihovnaNaZadost(const KnihovnaNaZadost&) = delete;
    KnihovnaNaZadost& operator=(const KnihovnaNaZadost&) = delete;

    // The function `jmeno`; the libraries are opened at the first call.
    // Throws std::runtime_error, after logging why, when none of them has it.
    void* symbol(const char* jmeno) const;

    template <typename Funkce>
    Funkce funkce(const char* jmeno) const {
        return reinterpret_cast<Funkce>(symbol(jmeno));
    }

private:
    void otevri() const;

    const char* nazev_;
    std::vector<const char*> soubory_;
    // Written once, under `otevreno_`, by whichever thread calls first; the
    // handles stay open for the life of the process, since the functions
    // looked up in them do.
    mutable std::once_flag otevreno_;
    mutable std::vector<void*> knihovny_;
    mutable QString chyba_;
};

}  // namespace kvelo
