#!/usr/bin/env python3
"""TLS WebSocket servers for the Windows build's wss:// tests, run on the
host's Python (a program under Wine can start a Unix program).

    wss_servers.py FOLDER

Makes two certificate authorities ("ours", "theirs", and an intermediate
one under ours) and one server certificate per case in FOLDER, serves each case on its own loopback port,
and writes FOLDER/servers.json: {"case": port, ...}. Every server greets a
client with "SUKSES#KONEKSI" and answers each text with "ECHO#" and the
text; the name each client asks for (SNI) is appended to FOLDER/sni.txt as
"case name" ("-" when none). Ends when FOLDER/stop appears, when FOLDER is
gone, or after five minutes.
"""
import asyncio
import datetime
import ipaddress
import json
import os
import ssl
import sys
import warnings

import websockets
from cryptography import x509
from cryptography.hazmat.primitives.asymmetric.utils import decode_dss_signature
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec
from cryptography.x509.oid import ExtendedKeyUsageOID, NameOID

DAY = datetime.timedelta(days=1)
warnings.filterwarnings("ignore", category=DeprecationWarning)  # the TLS 1.1 server is the point


def name(common_name):
    return x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, common_name)])


def write_pem(path, cert=None, key=None):
    with open(path, "wb") as f:
        if cert is not None:
            f.write(cert.public_bytes(serialization.Encoding.PEM))
        if key is not None:
            f.write(key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                                      serialization.NoEncryption()))


def signed(builder, issuer_key):
    """Signed again until both halves of the ECDSA signature are 32 bytes
    long: now and then one is shorter, and Wine's check of the chain then
    fails ("its signature does not verify"), which Windows does not."""
    while True:
        cert = builder.sign(issuer_key, hashes.SHA256())
        r, s = decode_dss_signature(cert.signature)
        if r.bit_length() > 248 and s.bit_length() > 248:
            return cert


def authority(common_name, issuer=None):
    """A certificate authority; self-signed unless issuer is given."""
    key = ec.generate_private_key(ec.SECP256R1())
    now = datetime.datetime.now(datetime.timezone.utc)
    issuer_cert, issuer_key = issuer if issuer else (None, key)
    builder = (x509.CertificateBuilder().subject_name(name(common_name))
               .issuer_name(issuer_cert.subject if issuer_cert else name(common_name))
               .public_key(key.public_key()).serial_number(x509.random_serial_number())
               .not_valid_before(now - DAY).not_valid_after(now + 30 * DAY)
               .add_extension(x509.BasicConstraints(ca=True, path_length=None), critical=True)
               .add_extension(x509.KeyUsage(False, False, False, False, False, True, True, False, False), critical=True))
    return signed(builder, issuer_key), key


def server(common_name, issuer, alt_names, days=(-1, 30), usage=ExtendedKeyUsageOID.SERVER_AUTH):
    """A server certificate; issuer None makes it self-signed."""
    key = ec.generate_private_key(ec.SECP256R1())
    now = datetime.datetime.now(datetime.timezone.utc)
    issuer_cert, issuer_key = issuer if issuer else (None, key)
    names = [x509.IPAddress(ipaddress.ip_address(a[3:])) if a.startswith("IP:") else x509.DNSName(a[4:])
             for a in alt_names]
    builder = (x509.CertificateBuilder().subject_name(name(common_name))
               .issuer_name(issuer_cert.subject if issuer_cert else name(common_name))
               .public_key(key.public_key()).serial_number(x509.random_serial_number())
               .not_valid_before(now + days[0] * DAY).not_valid_after(now + days[1] * DAY)
               .add_extension(x509.BasicConstraints(ca=False, path_length=None), critical=True)
               .add_extension(x509.ExtendedKeyUsage([usage]), critical=False)
               .add_extension(x509.SubjectAlternativeName(names), critical=False))
    return signed(builder, issuer_key), key


async def main(folder):
    ours, theirs = authority("ours"), authority("theirs")
    write_pem(os.path.join(folder, "ours.pem"), ours[0])
    write_pem(os.path.join(folder, "theirs.pem"), theirs[0])
    write_pem(os.path.join(folder, "key-only.pem"), key=ours[1])
    intermediate = authority("ours-intermediate", ours)
    write_pem(os.path.join(folder, "intermediate.pem"), intermediate[0])
    # case: (certificate, key), lowest and highest TLS version
    tls12, tls13 = ssl.TLSVersion.TLSv1_2, ssl.TLSVersion.TLSv1_3
    cases = {
        "ip": (server("ip", ours, ["IP:127.0.0.1"]), tls12, tls13),
        "name": (server("name", ours, ["DNS:localhost"]), tls12, tls13),
        "theirs": (server("theirs", theirs, ["IP:127.0.0.1"]), tls12, tls13),
        "other-name": (server("other-name", ours, ["DNS:tunnel.example"]), tls12, tls13),
        "expired": (server("expired", ours, ["IP:127.0.0.1"], days=(-30, -1)), tls12, tls13),
        "not-yet-valid": (server("not-yet-valid", ours, ["IP:127.0.0.1"], days=(1, 30)), tls12, tls13),
        "client-only": (server("client-only", ours, ["IP:127.0.0.1"], usage=ExtendedKeyUsageOID.CLIENT_AUTH),
                        tls12, tls13),
        "self-signed": (server("self-signed", None, ["IP:127.0.0.1", "DNS:localhost"]), tls12, tls13),
        "tls13-only": (server("tls13-only", ours, ["IP:127.0.0.1"]), tls13, tls13),
        "tls11-only": (server("tls11-only", ours, ["IP:127.0.0.1"]), ssl.TLSVersion.TLSv1, ssl.TLSVersion.TLSv1_1),
        "via-intermediate": (server("via-intermediate", intermediate, ["IP:127.0.0.1"]), tls12, tls13),
    }
    sni_log = open(os.path.join(folder, "sni.txt"), "a", buffering=1)

    async def handler(ws, path=None):
        try:
            await ws.send("SUKSES#KONEKSI")
            async for text in ws:
                await ws.send("ECHO#" + text)
        except websockets.ConnectionClosed:
            pass

    ports = {}
    servers = []
    for case, ((cert, key), lowest, highest) in cases.items():
        chain = os.path.join(folder, case + ".pem")
        write_pem(chain, cert, key)
        if case == "via-intermediate":  # the server sends its authority's certificate along
            with open(chain, "ab") as f:
                f.write(intermediate[0].public_bytes(serialization.Encoding.PEM))
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        if lowest < tls12:
            context.set_ciphers("DEFAULT:@SECLEVEL=0")
        context.minimum_version, context.maximum_version = lowest, highest
        context.load_cert_chain(chain)
        context.sni_callback = lambda connection, sni, _, case=case: print(case, sni or "-", file=sni_log)
        s = await websockets.serve(handler, "127.0.0.1", 0, ping_interval=None, ssl=context)
        servers.append(s)
        ports[case] = s.sockets[0].getsockname()[1]
    with open(os.path.join(folder, "servers.tmp"), "w") as f:
        json.dump(ports, f)
    os.replace(os.path.join(folder, "servers.tmp"), os.path.join(folder, "servers.json"))

    for _ in range(5 * 60 * 10):
        if os.path.exists(os.path.join(folder, "stop")) or not os.path.isdir(folder):
            break
        await asyncio.sleep(0.1)
    for s in servers:
        s.close()


if __name__ == "__main__":
    asyncio.run(main(sys.argv[1]))
