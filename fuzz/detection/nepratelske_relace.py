#!/usr/bin/env python3
"""Writes the hostile Firefox session files of the karty_firefox seeds.

Each is a small recovery.jsonlz4 that unpacks into a great deal of JSON: one
enormous title, hundreds of thousands of tabs, deep nesting, or a size claim
beyond what the reader accepts. The LZ4 blocks are written by hand as runs
(a literal, then a copy of the bytes just before), which is how such files
stay small. Each seed begins with a zero byte, so the fuzz target takes the
rest as the file's bytes unchanged.

Usage: nepratelske_relace.py FOLDER
"""
import struct
import sys
from pathlib import Path


def delka(n):
    """The extra length bytes of an LZ4 token field that holds 15."""
    vysledek = bytearray()
    n -= 15
    while n >= 255:
        vysledek.append(255)
        n -= 255
    vysledek.append(n)
    return bytes(vysledek)


def blok(behy, konec):
    """One LZ4 block of (literal, offset, copied length) runs and a final
    literal of at least 12 bytes, as the format requires."""
    vystup = bytearray()
    for literal, posun, kopie in behy:
        l, m = len(literal), kopie - 4
        vystup.append((min(l, 15) << 4) | min(m, 15))
        if l >= 15:
            vystup += delka(l)
        vystup += literal
        vystup += struct.pack("<H", posun)
        if m >= 15:
            vystup += delka(m)
    l = len(konec)
    vystup.append(min(l, 15) << 4)
    if l >= 15:
        vystup += delka(l)
    vystup += konec
    return bytes(vystup)


def soubor(behy, konec, velikost=None):
    data = blok(behy, konec)
    skutecna = sum(len(l) + k for l, _, k in behy) + len(konec)
    return b"\0mozLz40\0" + struct.pack("<I", velikost or skutecna) + data


def opakovani(zacatek, kus, pocet, konec):
    """zacatek, then `kus` `pocet` times, then konec."""
    return soubor([(zacatek + kus, len(kus), len(kus) * (pocet - 1))], konec)


def main():
    slozka = Path(sys.argv[1])
    mb = 1024 * 1024
    titulek = b'{"windows":[{"tabs":[{"entries":[{"url":"https://meet.google.com/abc-defg-hij","title":"'
    konec = b'"}]}],"selected":1}],"selectedWindow":1}'
    seeds = {
        # One title of 30 MB, within the limit: read, and cut.
        "titulek-30mb": opakovani(titulek, b"A", 30 * mb, konec),
        # The same with 60 MB: refused from its header.
        "titulek-60mb": opakovani(titulek, b"A", 60 * mb, konec),
        # 400,000 tabs.
        "karty-400000": opakovani(b'{"windows":[{"tabs":[',
                                  b'{"entries":[{"url":"https://a.example/","title":"t"}]},',
                                  400000, b'{"entries":[]}],"selected":1}]}'),
        # 15,000 tabs with addresses and titles longer than a line keeps.
        "dlouhe-karty": opakovani(b'{"windows":[{"tabs":[',
                                  b'{"entries":[{"url":"https://a.example/' + b"u" * 900 +
                                  b'","title":"' + b"t" * 900 + b'"}]},',
                                  15000, b'{"entries":[]}],"selected":1}]}'),
        # Nesting far deeper than any session.
        "zanoreni": soubor([(b'{"windows":[[', 1, 2 * mb)], b"]" * 12 + b"]}"),
    }
    for nazev, data in seeds.items():
        (slozka / (nazev + ".jsonlz4")).write_bytes(data)


if __name__ == "__main__":
    main()
