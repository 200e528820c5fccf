#include <gtest/gtest.h>

#include "tunnel/link/transport/ws_handshake.h"
#include "tunnel/link/transport/ws_url.h"

using namespace nt;

// Covers the defaults: no port means 9002 for ws and 443 for wss, and no path means "/". The
// scheme is matched in any case, and an IPv6 host loses its brackets.
TEST(WsUrl, ReadsHostPortPathAndTls) {
    struct Case { const char* url; const char* host; int port; const char* path; bool tls; };
    const Case cases[] = {
        {"ws://localhost:9002/", "localhost", 9002, "/", false},
        {"ws://10.0.0.5:9002", "10.0.0.5", 9002, "/", false},
        {"WS://tunnel.example:80/x/y", "tunnel.example", 80, "/x/y", false},
        {"ws://tunnel.example/", "tunnel.example", 9002, "/", false},
        {"ws://[::1]:9002/", "::1", 9002, "/", false},
        {"wss://tunnel.example/", "tunnel.example", 443, "/", true},
        {"WSS://tunnel.example:9443/t", "tunnel.example", 9443, "/t", true},
        {"wss://[::1]", "::1", 443, "/", true},
    };
    for (const auto& c : cases) {
        const WsEndpoint ep = parse_ws_url(c.url);
        EXPECT_EQ(ep.host, c.host) << c.url;
        EXPECT_EQ(ep.port, c.port) << c.url;
        EXPECT_EQ(ep.path, c.path) << c.url;
        EXPECT_EQ(ep.tls, c.tls) << c.url;
    }
    // Each breaks one rule: a foreign or absent scheme, a single slash, an empty host, or a port
    // that is empty, not all digits or outside 1 to 65535 (0 and 65536 are the nearest values on
    // either side).
    for (const char* bad : {"http://localhost:9002/", "https://host/", "ws:/host/", "wss://:443/", "ws://:9002/",
                            "ws://host:0/", "ws://host:65536/", "ws://host:90a2/", "ws://host:/", "localhost:9002"})
        EXPECT_THROW(parse_ws_url(bad), std::invalid_argument) << bad;
    // The built-in default has to pass the same parser.
    EXPECT_EQ(parse_ws_url(kDefaultServerUrl).port, 9002);
}

TEST(WsHandshake, RequestHasExactlyTheListedLines) {
    WsEndpoint ep{"tunnel.local", 9002, "/"};
    // Compares the whole text, so an added header, another order or a missing blank line fails
    // too.
    EXPECT_EQ(build_handshake_request(ep, "dGhlIHNhbXBsZSBub25jZQ=="),
              "GET / HTTP/1.1\r\n"
              "Host: tunnel.local:9002\r\n"
              "Connection: Upgrade\r\n"
              "Upgrade: websocket\r\n"
              "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
              "Sec-WebSocket-Version: 13\r\n"
              "\r\n");
    const std::string key = make_ws_key();
    // Five groups of three bytes and one last byte make six groups of four characters; the lone
    // byte is why the key ends in "==".
    EXPECT_EQ(key.size(), 24u);  // 16 bytes in Base64
    EXPECT_TRUE(key.ends_with("=="));
    EXPECT_NE(key, make_ws_key());
}

TEST(WsHandshake, AcceptKeyIsSha1OfKeyAndGuid) {
    // The worked example of RFC 6455 section 1.3.
    EXPECT_EQ(ws_accept_for("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
}

TEST(WsHandshake, AnswerChecks) {
    const std::string key = "dGhlIHNhbXBsZSBub25jZQ==";
    const std::string accept = "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=";
    auto answer = [&](std::string status, std::string connection, std::string upgrade, std::string acc,
                      std::string extra = "") {
        return "HTTP/1.1 " + status + "\r\nConnection: " + connection + "\r\nUpgrade: " + upgrade +
               "\r\nSec-WebSocket-Accept: " + acc + "\r\n" + extra;
    };
    struct Case { std::string head; bool accepted; };
    const Case cases[] = {
        {answer("101 Switching Protocols", "Upgrade", "websocket", accept), true},
        {answer("101 Switching Protocols", "UPGRADE", "websocket", accept), true},
        {answer("101", "upgrade", "websocket", accept), true},
        {answer("101 Switching Protocols", "upgrade", "websocket", "s3pPLMBiTxaQ9kYGzzhZRbK+xOo"), true},
        {"http/1.1 101 Switching Protocols\r\nConnection: upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Accept: " +
             accept,
         false},
        {"HTTP/1.0 101 Switching Protocols\r\nConnection: upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Accept: " +
             accept,
         false},
        {answer("200 OK", "upgrade", "websocket", accept), false},
        {answer("1010 Odd", "upgrade", "websocket", accept), false},
        {answer("101 Switching Protocols", "keep-alive", "websocket", accept), false},
        // Connection is a list of tokens (a proxy adds its own), Upgrade a
        // token in any case, and a field may come on several lines.
        {answer("101 Switching Protocols", "keep-alive, Upgrade", "websocket", accept), true},
        {answer("101 Switching Protocols", "Upgrade ,close", "websocket", accept), true},
        {answer("101 Switching Protocols", "keep-alive", "websocket", accept, "Connection: upgrade\r\n"), true},
        {answer("101 Switching Protocols", "keep-alive, upgraded", "websocket", accept), false},
        {answer("101 Switching Protocols", "upgrade-insecure", "websocket", accept), false},
        {answer("101 Switching Protocols", "upgrade", "WebSocket", accept), true},
        {answer("101 Switching Protocols", "upgrade", "websockets", accept), false},
        {answer("101 Switching Protocols", "upgrade", "websocket", "AAAA" + accept.substr(4)), false},
        {"HTTP/1.1 101 Switching Protocols\r\nConnection: upgrade\r\nUpgrade: websocket", false},
        // Nothing was asked for beyond the protocol itself: an extension or a
        // subprotocol in the answer would change what the frames mean.
        {answer("101 Switching Protocols", "upgrade", "websocket", accept,
                "Sec-WebSocket-Extensions: permessage-deflate\r\n"),
         false},
        {answer("101 Switching Protocols", "upgrade", "websocket", accept, "sec-websocket-protocol: chat\r\n"), false},
        {answer("101 Switching Protocols", "upgrade", "websocket", accept, "Sec-WebSocket-Extensions:\r\n"), true},
    };
    for (const auto& c : cases) EXPECT_EQ(judge_handshake_answer(c.head, key).accepted, c.accepted) << c.head;

    const HandshakeVerdict refused = judge_handshake_answer("HTTP/1.1 403 Forbidden\r\nContent-Length: 12", key);
    EXPECT_FALSE(refused.accepted);
    EXPECT_EQ(refused.content_length, 12u);
    EXPECT_NE(refused.reason.find("403"), std::string::npos);

    const HandshakeVerdict extension = judge_handshake_answer(
        answer("101 Switching Protocols", "upgrade", "websocket", accept, "Sec-WebSocket-Extensions: x-webkit-deflate-frame"),
        key);
    EXPECT_EQ(extension.reason, "Sec-WebSocket-Extensions \"x-webkit-deflate-frame\" that was not asked for");
}
