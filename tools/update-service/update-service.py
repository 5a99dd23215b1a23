#!/usr/bin/env python3
"""Our update service for tests, benchmarks and demos: HTTPS on 127.0.0.1 only.

Each run makes, with openssl, in a temporary folder it deletes on exit: a test CA, a server
certificate it signs (IP:127.0.0.1, DNS:localhost), one signed by another CA, an expired one and
one for another host. `--cert` picks the one served. With `--ca-dir DIR` the test CA is kept in DIR
(ca.pem, and its key ca.key readable by the owner only): made there on the first run, or when the
kept one is unreadable or about to expire, and reused after, so that a build can be configured to
trust it. Once listening it prints one JSON line:

    {"event": "ready", "port": 4443, "ca": "/tmp/update-service-.../ca.pem", "cert": "good"}

then one line per request ({"event": "request", "path": ...}) and serves until killed.

    update-service.py [--port N] [--cert good|other-ca|expired|wrong-host] [--files DIR]
                      [--large-size BYTES] [--ca-dir DIR]

Manifests (the checker asks BASE + "/applications.xml", a beta build BASE + "/beta/applications.xml"):
    /updater/applications.xml              equal build (162), higher major version: no update
    /updater/beta/applications.xml         newer build (3.0.6, build 170), changes "The beta build."
    /updater/CASE/applications.xml         and /updater/CASE/beta/applications.xml, CASE one of:
        newer      build 170, WinDownload64 .../updater/files/sized/Corvandel-3.0.6.exe
        equal      build 162 (the running build), major version 4
        none       entries of other applications only
        two        two entries of ours ("Corvandel", "CORVANDEL"); the second names no build
        fraction   build "170.9"
        comment    a comment before the root, then the newer manifest
        missing    404
        empty      200 with an empty body
        html       200 with an HTML page
        slow       the newer manifest after 8 s of silence
        trickle    the newer manifest's first 300 bytes (its announced length), a byte every 0.1 s
        size-N     the equal manifest padded to N bytes, with Content-Length
        unsized-N  the same without Content-Length (the body ends when the connection closes)
        offer/KIND/NAME   build 170 offering .../updater/files/KIND/NAME
Files (2048 bytes of the pattern byte i = i % 251 unless said otherwise; NAME is any last part,
percent-encoded as the client sent it, so hostile names such as %2E%2E, %2F, %5C, %01, an
empty one or one with a query all reach the same answer):
    /updater/files/sized/NAME      with Content-Length
    /updater/files/unsized/NAME    without Content-Length
    /updater/files/redirect/NAME   302 to /updater/files/sized/NAME
    /updater/files/missing/NAME    404
    /updater/files/drop/NAME       Content-Length 2048, the connection dropped after 1024 bytes
    /updater/files/pause/NAME      Content-Length 2048; 512 bytes, then waits for /updater/control/release
                                   (at most 120 s), then the rest
    /updater/files/pause-MS/NAME   the same, the rest after MS milliseconds
    /updater/files/large/NAME      --large-size bytes (default 200 MB), streamed; large-N: N bytes
    /updater/files/trickle-head/NAME   the status line and headers a byte every 0.1 s, padded with
                                   header lines to last 120 s, then the sized file
    /updater/files/dir/NAME        the file NAME of the folder --files DIR (404 when absent)
Control:
    /updater/control/release       lets every paused download go on; answers 200 "released"

Bounds: a request's line and headers are read up to 16 KiB, nothing else; every answer closes
its connection; at most 64 connections at once, each idle for at most 10 s.
"""

import argparse
import http.server
import json
import os
import shutil
import signal
import socket
import ssl
import struct
import subprocess
import sys
import tempfile
import threading
import time
import traceback
import urllib.parse

HEADER_LIMIT = 16 * 1024
MAX_CONNECTIONS = 64
IDLE_SECONDS = 10
PAUSE_LIMIT_SECONDS = 120
TRICKLE_BYTE_SECONDS = 0.1
TRICKLED_HEAD_SECONDS = 120
FILE_SIZE = 2048
CHUNK = 64 * 1024

APP = "Corvandel"
output_lock = threading.Lock()


def emit(event, **fields):
    with output_lock:
        print(json.dumps(dict(event=event, **fields)), flush=True)


# ---------------------------------------------------------------- certificates

def openssl(folder, *arguments):
    subprocess.run(["openssl", *arguments], cwd=folder, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def make_ca(folder, name, subject, days=7):
    openssl(folder, "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-keyout", name + ".key", "-out", name + ".pem", "-days", str(days), "-subj", subject,
            "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")


def make_request(folder, name):
    openssl(folder, "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-keyout", name + ".key", "-out", name + ".csr", "-subj", "/CN=" + name)


def server_extensions(alt_names):
    return ["-addext", "subjectAltName=" + alt_names, "-addext", "extendedKeyUsage=serverAuth",
            "-addext", "basicConstraints=CA:FALSE"]


def sign(folder, name, ca, alt_names="IP:127.0.0.1,DNS:localhost"):
    openssl(folder, "req", "-x509", "-CA", ca + ".pem", "-CAkey", ca + ".key", "-newkey", "ec",
            "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", name + ".key", "-out", name + ".pem",
            "-days", "7", "-subj", "/CN=" + name, *server_extensions(alt_names))


def sign_expired(folder, name, ca):
    """A certificate of the test CA that was valid for one day in 2020."""
    make_request(folder, name)
    with open(os.path.join(folder, name + ".ext"), "w") as f:
        f.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nextendedKeyUsage=serverAuth\nbasicConstraints=CA:FALSE\n")
    with open(os.path.join(folder, "index.txt"), "w"):
        pass
    with open(os.path.join(folder, "ca.cnf"), "w") as f:
        f.write("[ca]\ndefault_ca=test\n[test]\ndatabase=index.txt\nnew_certs_dir=.\nserial=serial\n"
                "default_md=sha256\npolicy=any\n[any]\ncommonName=supplied\n")
    with open(os.path.join(folder, "serial"), "w") as f:
        f.write("1000\n")
    openssl(folder, "ca", "-batch", "-notext", "-config", "ca.cnf", "-cert", ca + ".pem", "-keyfile", ca + ".key",
            "-in", name + ".csr", "-out", name + ".pem", "-startdate", "20200101000000Z",
            "-enddate", "20200102000000Z", "-extfile", name + ".ext")


KEPT_CA_DAYS = 90
KEPT_CA_MARGIN_SECONDS = 7 * 24 * 3600  # longer than the certificates the CA signs


def kept_ca_usable(kept):
    """The kept CA's certificate and key are there, belong together and outlast the margin."""
    pem, key = os.path.join(kept, "ca.pem"), os.path.join(kept, "ca.key")
    if not (os.path.isfile(pem) and os.path.isfile(key)):
        return False
    try:
        openssl(kept, "x509", "-in", "ca.pem", "-noout", "-checkend", str(KEPT_CA_MARGIN_SECONDS))
        certificate_key = subprocess.run(["openssl", "x509", "-in", pem, "-noout", "-pubkey"], check=True,
                                         capture_output=True).stdout
        own_key = subprocess.run(["openssl", "pkey", "-in", key, "-pubout"], check=True, capture_output=True).stdout
    except subprocess.CalledProcessError:
        return False
    return certificate_key == own_key


def use_kept_ca(folder, kept):
    """Copies the CA kept in `kept` into `folder`, making it there first when it is not usable."""
    os.makedirs(kept, mode=0o700, exist_ok=True)
    if not kept_ca_usable(kept):
        make_ca(kept, "ca", "/CN=Corvandel Test CA", KEPT_CA_DAYS)
        os.chmod(os.path.join(kept, "ca.key"), 0o600)
        sys.stderr.write("update-service: made a new CA in %s\n" % kept)
    for name in ("ca.pem", "ca.key"):
        shutil.copy(os.path.join(kept, name), os.path.join(folder, name))


def make_certificates(folder, kept_ca=None):
    if kept_ca:
        use_kept_ca(folder, kept_ca)
    else:
        make_ca(folder, "ca", "/CN=Corvandel Test CA")
    make_ca(folder, "other-ca", "/CN=Another Test CA")
    sign(folder, "good", "ca")
    sign(folder, "other-ca-server", "other-ca")
    sign_expired(folder, "expired", "ca")
    sign(folder, "wrong-host", "ca", "DNS:wrong-host.example")
    return {"good": "good", "other-ca": "other-ca-server", "expired": "expired", "wrong-host": "wrong-host"}


# ---------------------------------------------------------------- answers

def pattern(size):
    return bytes(i % 251 for i in range(size))


FILE_BYTES = pattern(FILE_SIZE)


def entry(app, major, minor, bug, build, download, changes):
    return ("<Application AppName=\"%s\"><CurrentMajorVersion>%s</CurrentMajorVersion>"
            "<CurrentMinorVersion>%s</CurrentMinorVersion><CurrentBugVersion>%s</CurrentBugVersion>"
            "<CurrentBuildVersion>%s</CurrentBuildVersion><OSXDownload>https://127.0.0.1/none.dmg</OSXDownload>"
            "<WinDownload32>https://127.0.0.1/none32.exe</WinDownload32><WinDownload64>%s</WinDownload64>"
            "<Changes>%s</Changes></Application>") % (app, major, minor, bug, build, download, changes)


def document(*entries):
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Applications>%s</Applications>\n"
            % "".join(entries)).encode()


class Manifests:
    def __init__(self, port):
        self.base = "https://127.0.0.1:%d/updater" % port

    def offer(self, file_path, changes="Faster maps.\nFewer faults."):
        return document(entry("Other Program", 9, 9, 9, 999, self.base + "/files/sized/other.exe", "Not ours."),
                        entry(APP, 3, 0, 6, 170, self.base + "/files/" + file_path, changes))

    def equal(self):
        return document(entry(APP, 4, 0, 0, 162, self.base + "/files/sized/Corvandel-4.0.0.exe", "Nothing new."))

    def named(self, case):
        """The body of a manifest case that answers 200 at once, or None."""
        if case == "newer":
            return self.offer("sized/Corvandel-3.0.6.exe")
        if case == "equal":
            return self.equal()
        if case == "none":
            return document(entry("Other Program", 9, 9, 9, 999, self.base + "/files/sized/other.exe", "Not ours."))
        if case == "two":
            second = ("<Application AppName=\"CORVANDEL\"><Changes>Second entry.</Changes>"
                      "<WinDownload64>%s/files/sized/second.exe</WinDownload64></Application>" % self.base)
            return document(entry(APP, 3, 0, 6, 170, self.base + "/files/sized/first.exe", "First entry."), second)
        if case == "fraction":
            return document(entry(APP, 3, 0, 6, "170.9", self.base + "/files/sized/Corvandel-3.0.6.exe", "Fraction."))
        if case == "comment":
            declaration, _, rest = self.offer("sized/Corvandel-3.0.6.exe").partition(b"\n")
            return declaration + b"\n<!-- the service's own note -->\n" + rest
        if case == "empty":
            return b""
        if case == "html":
            return b"<html><head><title>Hello</title></head><body><p>Hello<br></body></html>"
        return None


def padded(body, size):
    """`body` with a comment after it that makes it `size` bytes (at least the body)."""
    filler = size - len(body) - len(b"<!---->")
    return body + (b"<!--" + b"x" * filler + b"-->" if filler >= 0 else b"")


class Pauses:
    """Paused downloads wait until the next release."""

    def __init__(self):
        self.condition = threading.Condition()
        self.generation = 0

    def release(self):
        with self.condition:
            self.generation += 1
            self.condition.notify_all()

    def wait(self):
        with self.condition:
            started = self.generation
            self.condition.wait_for(lambda: self.generation != started, timeout=PAUSE_LIMIT_SECONDS)


class LimitedReader:
    """The request's reading side, bounded to the request line and headers."""

    def __init__(self, raw, limit):
        self.raw = raw
        self.left = limit
        self.overflowed = False

    def readline(self, size=-1):
        if self.left <= 0:
            self.overflowed = True
            return b""
        size = self.left if size is None or size < 0 else min(size, self.left)
        line = self.raw.readline(size)
        self.left -= len(line)
        if self.left <= 0 and not line.endswith(b"\n"):
            self.overflowed = True
        return line

    def read(self, size=-1):
        return b""

    def close(self):
        self.raw.close()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "CorvandelUpdateService/1"
    sys_version = ""

    def setup(self):
        super().setup()
        self.rfile = LimitedReader(self.rfile, HEADER_LIMIT)

    def log_message(self, format, *args):
        pass

    def parse_request(self):
        if not super().parse_request():
            return False
        if self.rfile.overflowed:
            self.send_error(431)
            return False
        return True

    def handle(self):
        # One request per connection.
        self.close_connection = True
        self.handle_one_request()

    def do_HEAD(self):
        self.send_error(405)

    def do_GET(self):
        raw_path = urllib.parse.urlsplit(self.path).path
        emit("request", path=self.path)
        segments = raw_path.split("/")
        if len(segments) < 2 or segments[1] != "updater":
            return self.send_error(404)
        rest = segments[2:]
        if rest[:1] == ["files"]:
            return self.send_file(rest[1] if len(rest) > 1 else "", "/".join(rest[2:]))
        if rest == ["control", "release"]:
            self.server.pauses.release()
            return self.send_body(b"released", "text/plain")
        if rest[-1:] == ["applications.xml"]:
            case = rest[:-1]
            if case[-1:] == ["beta"]:
                case = case[:-1]
                if not case:
                    return self.send_body(self.server.manifests.offer("sized/Corvandel-3.0.6-beta.exe",
                                                                      "The beta build."))
            return self.send_manifest("/".join(case))
        return self.send_error(404)

    # -- manifests

    def send_manifest(self, case):
        manifests = self.server.manifests
        if case == "":
            return self.send_body(manifests.equal())
        body = manifests.named(case)
        if body is not None:
            return self.send_body(body)
        if case == "missing":
            return self.send_error(404)
        if case == "slow":
            time.sleep(8)
            return self.send_body(manifests.offer("sized/Corvandel-3.0.6.exe"))
        if case == "trickle":
            return self.send_trickle(manifests.offer("sized/Corvandel-3.0.6.exe")[:300])
        if case.startswith("offer/"):
            return self.send_body(manifests.offer(case[len("offer/"):]))
        for prefix, with_length in (("size-", True), ("unsized-", False)):
            if case.startswith(prefix) and case[len(prefix):].isdigit():
                size = min(int(case[len(prefix):]), 64 * 1024 * 1024)
                return self.send_body(padded(manifests.equal(), size), with_length=with_length)
        return self.send_error(404)

    def send_trickle(self, body):
        self.send_head(200, "application/xml", len(body))
        for i in range(len(body)):
            self.wfile.write(body[i:i + 1])
            self.wfile.flush()
            time.sleep(0.1)

    # -- files

    def send_file(self, kind, name):
        if kind in ("sized", "unsized"):
            return self.send_body(FILE_BYTES, "application/octet-stream", with_length=kind == "sized")
        if kind == "redirect":
            self.send_response(302)
            self.send_header("Location", "/updater/files/sized/" + name)
            self.send_header("Content-Length", "0")
            self.send_header("Connection", "close")
            return self.end_headers()
        if kind == "drop":
            self.send_head(200, "application/octet-stream", FILE_SIZE)
            self.wfile.write(FILE_BYTES[:1024])
            self.wfile.flush()
            return self.drop()
        if kind == "pause" or (kind.startswith("pause-") and kind[len("pause-"):].isdigit()):
            self.send_head(200, "application/octet-stream", FILE_SIZE)
            self.wfile.write(FILE_BYTES[:512])
            self.wfile.flush()
            if kind == "pause":
                self.server.pauses.wait()
            else:
                time.sleep(min(int(kind[len("pause-"):]), PAUSE_LIMIT_SECONDS * 1000) / 1000)
            self.wfile.write(FILE_BYTES[512:])
            return
        if kind == "large" or (kind.startswith("large-") and kind[len("large-"):].isdigit()):
            size = self.server.large_size if kind == "large" else int(kind[len("large-"):])
            return self.send_large(size)
        if kind == "dir":
            return self.send_from_folder(urllib.parse.unquote(name))
        if kind == "trickle-head":
            return self.send_trickled_head(FILE_BYTES)
        return self.send_error(404)

    def send_large(self, size):
        self.send_head(200, "application/octet-stream", size)
        block = pattern(CHUNK)
        left = size
        while left > 0:
            self.wfile.write(block[:min(left, CHUNK)])
            left -= CHUNK

    def send_trickled_head(self, body):
        """A whole answer whose head comes a byte at a time, never silent for long."""
        head = ("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: %d\r\n"
                "Connection: close\r\n" % len(body)).encode()
        padding_bytes = int(TRICKLED_HEAD_SECONDS / TRICKLE_BYTE_SECONDS) - len(head) - 2
        line = 0
        while padding_bytes > 0:
            padding = ("X-Wait-%d: %s\r\n" % (line, "w" * 40)).encode()
            head += padding
            padding_bytes -= len(padding)
            line += 1
        head += b"\r\n"
        for i in range(len(head)):
            self.wfile.write(head[i:i + 1])
            self.wfile.flush()
            time.sleep(TRICKLE_BYTE_SECONDS)
        self.wfile.write(body)

    def send_from_folder(self, name):
        folder = self.server.files
        if not folder or not name or name.startswith(".") or "/" in name or "\\" in name or "\0" in name:
            return self.send_error(404)
        path = os.path.join(folder, name)
        if not os.path.isfile(path) or os.path.dirname(os.path.realpath(path)) != os.path.realpath(folder):
            return self.send_error(404)
        with open(path, "rb") as f:
            self.send_head(200, "application/octet-stream", os.fstat(f.fileno()).st_size)
            shutil.copyfileobj(f, self.wfile, CHUNK)

    # -- plumbing

    def send_head(self, status, content_type, length=None):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        if length is not None:
            self.send_header("Content-Length", str(length))
        self.send_header("Connection", "close")
        self.end_headers()

    def send_body(self, body, content_type="application/xml", with_length=True):
        self.send_head(200, content_type, len(body) if with_length else None)
        self.wfile.write(body)

    def send_error(self, code, message=None, explain=None):
        body = ("%d\n" % code).encode()
        self.send_head(code, "text/plain", len(body))
        self.wfile.write(body)

    def drop(self):
        """Ends the connection without TLS's closing alert, as a broken link would."""
        self.close_connection = True
        try:
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            socket.socket.shutdown(self.connection, socket.SHUT_RDWR)
        except OSError:
            pass


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, port, context, files, large_size):
        super().__init__(("127.0.0.1", port), Handler)
        self.context = context
        self.files = files
        self.large_size = large_size
        self.pauses = Pauses()
        self.manifests = Manifests(self.server_address[1])
        self.slots = threading.BoundedSemaphore(MAX_CONNECTIONS)

    def process_request(self, request, client_address):
        if not self.slots.acquire(blocking=False):
            self.shutdown_request(request)
            return
        try:
            super().process_request(request, client_address)
        except Exception:
            self.slots.release()
            raise

    def process_request_thread(self, request, client_address):
        try:
            super().process_request_thread(request, client_address)
        finally:
            self.slots.release()

    def finish_request(self, request, client_address):
        # The TLS handshake happens here, in the connection's own thread, so a client that
        # never completes it holds up nobody else.
        request.settimeout(IDLE_SECONDS)
        try:
            tls = self.context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError) as error:
            emit("handshake-failed", reason=str(error))
            return
        try:
            self.RequestHandlerClass(tls, client_address, self)
        except (ssl.SSLError, OSError):
            pass  # the client went away mid-answer
        finally:
            try:
                tls.close()
            except OSError:
                pass

    def handle_error(self, request, client_address):
        emit("error", reason=traceback.format_exc())


def main():
    parser = argparse.ArgumentParser(description="Our HTTPS update service for tests, on 127.0.0.1.")
    parser.add_argument("--port", type=int, default=0, help="the port (default: any free one)")
    parser.add_argument("--cert", choices=["good", "other-ca", "expired", "wrong-host"], default="good",
                        help="the certificate served")
    parser.add_argument("--files", help="a folder whose files /updater/files/dir/NAME serves")
    parser.add_argument("--large-size", type=int, default=200 * 1000 * 1000,
                        help="bytes of /updater/files/large/NAME")
    parser.add_argument("--ca-dir", help="a folder that keeps the test CA across runs (made on the first)")
    arguments = parser.parse_args()

    folder = tempfile.mkdtemp(prefix="update-service-")
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    try:
        names = make_certificates(folder, arguments.ca_dir and os.path.abspath(arguments.ca_dir))
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        served = names[arguments.cert]
        context.load_cert_chain(os.path.join(folder, served + ".pem"), os.path.join(folder, served + ".key"))
        server = Server(arguments.port, context, arguments.files, arguments.large_size)
        ca = os.path.join(os.path.abspath(arguments.ca_dir) if arguments.ca_dir else folder, "ca.pem")
        emit("ready", port=server.server_address[1], ca=ca, cert=arguments.cert)
        server.serve_forever()
    except subprocess.CalledProcessError as error:
        sys.stderr.write("openssl failed: %s\n" % error.stderr.decode(errors="replace"))
        return 1
    except KeyboardInterrupt:
        pass
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
