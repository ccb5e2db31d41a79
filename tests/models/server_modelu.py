#!/usr/bin/env python3
"""A loopback HTTP server for the model download tests.

Serves the files of one folder with Range support, over https when a third
argument names a PEM file with the certificate and its key. Prints its port on the
first line of standard output, logs every request as one JSON line to the
log file, and ends by itself when standard input closes (the test ended or
died) or after a minute without requests.

Fault modes, as query parameters of the file's address (comma-free, one each):
  rozsah=ignoruj      answer 200 with the whole file even to a range request
  rozsah=zacatek      answer 206 starting 100 bytes earlier than asked
  rozsah=celkem       answer 206 with a wrong complete length
  kod=416|404|…       always answer this status
  kody=N              the first N requests of this address answer 503
  bezdelky=1          no Content-Length; the connection end ends the body
  preruseni=K         send at most K bytes of a body, then drop the connection
  pomalu=MS           wait this long between chunks of 64 KiB
  poskozeni=N         the first N whole-file answers carry one altered byte
  presmeruj=1|PORT    answer 302 with an absolute Location to the same address
                      without this parameter, on this server (1) or on the
                      loopback server of that port
  smycka=1            answer 302 to the very same address, without end
  lokace=ADRESA       answer 302 with this Location, exactly as given
  delka=N             announce this Content-Length instead of the body's
  nekonecne=1         after the body, send zero bytes until the client hangs up
  kapky=MS            send the body one byte at a time, this long apart
  bezkonce=hlavicky|pole|radek|velikost|rozsireni
                      after the status line, send long or short header lines
                      without end, or one header line, or (chunked) a
                      chunk-size line or a chunk extension that never ends,
                      until the client hangs up
  kusy=N              send the body chunked, N bytes a chunk
  poskozena=stav|velikost|crlf
                      a status line that is not HTTP, or (chunked) a second
                      chunk with a size that is not hexadecimal or without the
                      line end after its data
"""
import http.server
import json
import os
import ssl
import sys
import threading
import time
import urllib.parse

slozka, logfile = sys.argv[1], sys.argv[2]
pocty = {}
zamek = threading.Lock()
posledni = [time.monotonic()]


class Obsluha(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        posledni[0] = time.monotonic()
        adresa = urllib.parse.urlsplit(self.path)
        parametry = dict(urllib.parse.parse_qsl(adresa.query))
        with zamek:
            poradi = pocty.get(self.path, 0)
            pocty[self.path] = poradi + 1
            with open(logfile, "a") as log:
                log.write(json.dumps({
                    "cesta": adresa.path,
                    "range": self.headers.get("Range"),
                    "accept-encoding": self.headers.get("Accept-Encoding"),
                }) + "\n")
        if parametry.get("bezkonce"):
            return self.bez_konce(parametry["bezkonce"])
        if parametry.get("poskozena") == "stav":
            self.wfile.write(b"HTPT/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello")
            self.close_connection = True
            return
        if "lokace" in parametry:
            return self.prazdna(302, {"Location": parametry["lokace"]})
        if parametry.get("smycka"):
            return self.prazdna(302, {"Location": self.adresa(adresa.path, parametry)})
        if parametry.get("presmeruj"):
            kam = int(parametry.pop("presmeruj"))
            port = self.server.server_address[1] if kam == 1 else kam
            return self.prazdna(302, {"Location": self.adresa(adresa.path, parametry, port)})
        if "kod" in parametry:
            return self.prazdna(int(parametry["kod"]))
        if poradi < int(parametry.get("kody", 0)):
            return self.prazdna(503)
        cesta = os.path.join(slozka, os.path.basename(adresa.path))
        try:
            with open(cesta, "rb") as soubor:
                data = soubor.read()
        except OSError:
            return self.prazdna(404)
        velikost = len(data)
        zacatek = 0
        rozsah = self.headers.get("Range")
        if rozsah and parametry.get("rozsah") != "ignoruj":
            zacatek = int(rozsah.split("=")[1].split("-")[0])
            if zacatek >= velikost:
                return self.prazdna(416, {"Content-Range": "bytes */%d" % velikost})
        telo = data[zacatek:]
        if zacatek == 0 and self.poskozene(adresa.path, parametry):
            telo = bytes([telo[0] ^ 0xFF]) + telo[1:]
        usek = bool(rozsah) and parametry.get("rozsah") != "ignoruj"
        self.send_response(206 if usek else 200)
        if usek:
            prvni = zacatek - 100 if parametry.get("rozsah") == "zacatek" else zacatek
            celkem = velikost + 1000 if parametry.get("rozsah") == "celkem" else velikost
            self.send_header("Content-Range", "bytes %d-%d/%d" % (prvni, velikost - 1, celkem))
        if parametry.get("kusy"):
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            return self.po_kusech(telo, int(parametry["kusy"]), parametry.get("poskozena"))
        if parametry.get("bezdelky"):
            self.send_header("Connection", "close")
            self.close_connection = True
        else:
            self.send_header("Content-Length", parametry.get("delka", str(len(telo))))
        self.end_headers()
        limit = int(parametry.get("preruseni", len(telo)))
        pomalu = int(parametry.get("pomalu", 0)) / 1000.0
        kapky = int(parametry.get("kapky", 0)) / 1000.0
        odeslano = 0
        krok = 1 if kapky else 1 << 16
        try:
            while odeslano < min(limit, len(telo)):
                kus = telo[odeslano:min(odeslano + krok, limit)]
                self.wfile.write(kus)
                odeslano += len(kus)
                if pomalu or kapky:
                    self.wfile.flush()
                    time.sleep(pomalu or kapky)
            while parametry.get("nekonecne"):
                self.wfile.write(bytes(1 << 16))
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True
            return
        if odeslano < len(telo):
            self.wfile.flush()
            self.close_connection = True

    def po_kusech(self, telo, velikost, poskozena):
        kusy = [telo[i:i + velikost] for i in range(0, len(telo), velikost)]
        try:
            for poradi, kus in enumerate(kusy):
                if poradi == 1 and poskozena == "velikost":
                    self.wfile.write(b"zz\r\n" + kus + b"\r\n")
                    break
                konec = b"XY" if poradi == 1 and poskozena == "crlf" else b"\r\n"
                self.wfile.write(b"%x;a=b\r\n" % len(kus) + kus + konec)
                if konec != b"\r\n":
                    break
            else:
                self.wfile.write(b"0\r\nX-Konec: 1\r\n\r\n")
            self.wfile.flush()
        except (BrokenPipeError, ConnectionResetError):
            pass
        self.close_connection = True

    def bez_konce(self, co):
        zacatek = b"HTTP/1.1 200 OK\r\n"
        opakovani = b"X-Dalsi: 0123456789abcdef\r\n"
        if co == "hlavicky":
            opakovani = b"X-Dalsi: " + b"a" * 1015 + b"\r\n"
        elif co == "radek":
            zacatek += b"X-Bez-Konce: "
            opakovani = b"a" * 64
        elif co in ("velikost", "rozsireni"):
            zacatek += b"Transfer-Encoding: chunked\r\n\r\n"
            zacatek += b"1" if co == "velikost" else b"10;a="
            opakovani = b"1" * 64 if co == "velikost" else b"b" * 64
        self.close_connection = True
        try:
            self.wfile.write(zacatek)
            blok = opakovani * (65536 // len(opakovani))
            while True:
                self.wfile.write(blok)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def adresa(self, cesta, parametry, port=None):
        port = port or self.server.server_address[1]
        dotaz = "?" + urllib.parse.urlencode(parametry) if parametry else ""
        return "http://127.0.0.1:%d%s%s" % (port, cesta, dotaz)

    def poskozene(self, cesta, parametry):
        klic = "celych:" + cesta
        with zamek:
            kolikate = pocty.get(klic, 0)
            pocty[klic] = kolikate + 1
        return kolikate < int(parametry.get("poskozeni", 0))

    def prazdna(self, kod, hlavicky=None):
        self.send_response(kod)
        for nazev, hodnota in (hlavicky or {}).items():
            self.send_header(nazev, hodnota)
        self.send_header("Content-Length", "0")
        self.end_headers()


def hlidej(server):
    """Ends the server when the test is gone or nothing came for a minute."""
    def konec_vstupu():
        sys.stdin.read()
        os._exit(0)
    threading.Thread(target=konec_vstupu, daemon=True).start()
    while time.monotonic() - posledni[0] < 60:
        time.sleep(1)
    os._exit(0)


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        """A client that hangs up early is part of the tests, not a fault."""


server = Server(("127.0.0.1", 0), Obsluha)
if len(sys.argv) > 3:
    kontext = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    kontext.load_cert_chain(sys.argv[3])
    server.socket = kontext.wrap_socket(server.socket, server_side=True)
server.daemon_threads = True
print(server.server_address[1], flush=True)
threading.Thread(target=hlidej, args=(server,), daemon=True).start()
server.serve_forever()
