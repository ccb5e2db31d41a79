#!/usr/bin/env python3
"""A loopback stand-in for the naming web service, for tests only.

Usage: server_pojmenovani.py SCENARIO LOG

SCENARIO is a JSON list of answers served in order, one per request:
  {"status": 200, "body": {...}}        a JSON body
  {"status": 200, "raw": "text"}        a body that is not JSON
  {"retry_after": "120"}                 adds the header
  {"location": "http://…"}              adds the header (for redirects)
  {"delay": 1.5}                         waits before answering
  {"never": true}                        accepts the request and never answers
  {"endless": "text"}                    a 200 without a length: the text, then
                                         "A" until the client hangs up
  {"hostile": "radek"|"pole"|"telo"|"usek"}
                                         an answer that never ends its header
                                         line, its header block, its body or
                                         its chunk-size line; sent until the
                                         client hangs up or 64 MB went out
Each request is appended to LOG as one JSON line (path, content type, body),
and the end of a hostile answer as one more: {"odeslano": bytes sent,
"zaveseno": whether the client hung up}.
Prints the port, then serves on 127.0.0.1 until 30 s have passed.
"""
import json
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

odpovedi = json.load(open(sys.argv[1]))
zaznam = sys.argv[2]
zamek = threading.Lock()


class Obsluha(BaseHTTPRequestHandler):
    def do_POST(self):
        delka = int(self.headers.get("Content-Length", "0"))
        telo = self.rfile.read(delka).decode("utf-8")
        with zamek:
            with open(zaznam, "a") as log:
                log.write(json.dumps({"path": self.path,
                                      "content_type": self.headers.get("Content-Type"),
                                      "body": telo}) + "\n")
            odpoved = odpovedi.pop(0) if odpovedi else {"status": 500}
        if odpoved.get("never"):
            time.sleep(30)
            return
        if "hostile" in odpoved:
            self.posli_nepratelsky(odpoved["hostile"])
            return
        if "endless" in odpoved:
            self.posli_bez_konce(odpoved["endless"].encode())
            return
        time.sleep(odpoved.get("delay", 0))
        data = (odpoved["raw"].encode() if "raw" in odpoved
                else json.dumps(odpoved.get("body", {})).encode())
        self.send_response(odpoved.get("status", 200))
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        if "retry_after" in odpoved:
            self.send_header("Retry-After", odpoved["retry_after"])
        if "location" in odpoved:
            self.send_header("Location", odpoved["location"])
        self.end_headers()
        self.wfile.write(data)

    def posli_bez_konce(self, zacatek):
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.end_headers()
        kus = b"A" * 65536
        try:
            self.wfile.write(zacatek)
            while True:
                self.wfile.write(kus)
        except OSError:
            pass

    def posli_nepratelsky(self, druh):
        zacatek, kus = {
            "radek": (b"HTTP/1.1 200 OK\r\nX-Bez-Konce: ", b"A" * 65536),
            "pole": (b"HTTP/1.1 200 OK\r\n", b"X-Pole: A\r\n" * 4096),
            "telo": (b"HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n",
                     b"A" * 65536),
            "usek": (b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n",
                     b"0" * 65536),
        }[druh]
        odeslano = 0
        zaveseno = False
        try:
            self.wfile.write(zacatek)
            odeslano += len(zacatek)
            while odeslano < 64 << 20:
                self.wfile.write(kus)
                odeslano += len(kus)
        except OSError:
            zaveseno = True
        with zamek:
            with open(zaznam, "a") as log:
                log.write(json.dumps({"odeslano": odeslano, "zaveseno": zaveseno}) + "\n")

    # A client that follows a redirect with GET is recorded as well.
    do_GET = do_POST

    def log_message(self, *args):
        pass


server = ThreadingHTTPServer(("127.0.0.1", 0), Obsluha)
server.daemon_threads = True
print(server.server_address[1], flush=True)
threading.Timer(30, server.shutdown).start()
server.serve_forever()
