#!/usr/bin/python3
"""A WebSocket peer for the link tests, built on the websockets package.

Listens on 127.0.0.1 (a free port chosen by the system) and prints one JSON
line per event on stdout: {"event": "listening", "port": N} first, then
"open", "recv", "pong", "closed". Reads one JSON command per line on stdin;
commands act on the newest connection:
  {"send": TEXT}             one text message
  {"send_invalid_utf8": HEX} one text frame carrying these bytes as they are
  {"fragments": [TEXT, ...]} one text message in several frames
  {"ping": TEXT}             a ping frame; "pong" is reported when answered
  {"close": CODE}            closing handshake; "closed" reports the peer's code
  {"drop": true}             hang up without a closing handshake
Options: --greet sends "SUKSES#KONEKSI" on every new connection;
--answer-login TEXT answers every "LOGIN#..." with TEXT; --tls CERT KEY
serves TLS with that certificate chain and key (PEM) and reports the name
each client asks for as {"event": "sni", "name": NAME}.
"""
import argparse
import asyncio
import json
import ssl
import sys
import threading

import websockets
from websockets.frames import Opcode


def emit(**event):
    sys.stdout.write(json.dumps(event) + "\n")
    sys.stdout.flush()


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--greet", action="store_true")
    parser.add_argument("--answer-login")
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    args = parser.parse_args()

    context = None
    if args.tls:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.tls[0], args.tls[1])
        context.sni_callback = lambda connection, name, _: emit(event="sni", name=name)

    loop = asyncio.get_running_loop()
    connections = []
    count = 0

    async def handler(ws, path=None):
        nonlocal count
        count += 1
        number = count
        connections.append(ws)
        emit(event="open", n=number, path=ws.path)
        if args.greet:
            await ws.send("SUKSES#KONEKSI")
        try:
            async for message in ws:
                if isinstance(message, bytes):
                    emit(event="recv_binary", n=number, size=len(message))
                    continue
                emit(event="recv", n=number, text=message)
                if args.answer_login and message.startswith("LOGIN#"):
                    await ws.send(args.answer_login)
        except websockets.ConnectionClosed:
            pass
        emit(event="closed", n=number, code=ws.close_code)

    async def run(command):
        if not connections:
            emit(event="error", what="no connection")
            return
        ws = connections[-1]
        try:
            if "send" in command:
                await ws.send(command["send"])
            elif "send_invalid_utf8" in command:
                await ws.write_frame(True, Opcode.TEXT, bytes.fromhex(command["send_invalid_utf8"]))
            elif "fragments" in command:
                await ws.send(iter(command["fragments"]))
            elif "ping" in command:
                waiter = await ws.ping(command["ping"].encode())
                await asyncio.wait_for(waiter, 10)
                emit(event="pong", data=command["ping"])
            elif "close" in command:
                await ws.close(command["close"])
            elif "drop" in command:
                ws.transport.abort()
        except Exception as error:  # reported, the test decides
            emit(event="error", what=repr(error))

    def read_commands():
        for line in sys.stdin:
            if line.strip():
                asyncio.run_coroutine_threadsafe(run(json.loads(line)), loop)
        loop.call_soon_threadsafe(done.set_result, None)

    done = loop.create_future()
    async with websockets.serve(handler, "127.0.0.1", 0, ping_interval=None, max_size=None, ssl=context) as server:
        emit(event="listening", port=server.sockets[0].getsockname()[1])
        threading.Thread(target=read_commands, daemon=True).start()
        await done


asyncio.run(main())
