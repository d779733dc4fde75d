/*
 * Relays TCP traffic between the program and a PostgreSQL server and breaks it on demand around a
 * COMMIT. The acceptor thread pairs each client with a new server socket in a Link and starts a
 * relay thread for it, which copies the server's bytes as they come but splits the client's into
 * whole messages to find the COMMIT. The tests steer these threads through atomic flags, while
 * mutex_ guards links_ and the closing of a link's sockets. Other threads only shut a link down;
 * its relay closes it.
 */
#include "support/CutProxy.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace {

bool sendAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed peer into an error return, where SIGPIPE would end the whole test program.
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= size_t(sent);
    }
    return true;
}

int connectTo(const db::ServerSettings& server)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const QByteArray host = server.host.toUtf8();
    const QByteArray port = QByteArray::number(server.port);
    if (getaddrinfo(host.constData(), port.constData(), &hints, &found) != 0)
        return -1;
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (fd >= 0 && ::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    return fd;
}

quint32 bigEndian32(const char* p)
{
    // quint8 comes first because char may be signed: a byte of 0x80 or more would otherwise spread
    // its sign over the higher bits. Bytes 0, 0, 1, 4 give 260.
    return (quint32(quint8(p[0])) << 24) | (quint32(quint8(p[1])) << 16) | (quint32(quint8(p[2])) << 8) | quint32(quint8(p[3]));
}

} // namespace

struct CutProxy::Link
{
    int client = -1;
    int server = -1;
    // Call with mutex_ held. shutdown wakes a relay waiting in poll yet keeps the descriptor
    // numbers reserved, so that thread never touches a reused one. After relay has closed the link
    // both are -1 and this does nothing.
    void drop()
    {
        if (client >= 0)
            ::shutdown(client, SHUT_RDWR);
        if (server >= 0)
            ::shutdown(server, SHUT_RDWR);
    }
};

CutProxy::CutProxy(const db::ServerSettings& server)
    : server_(server)
{
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below.
    address.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 16) != 0)
        throw std::runtime_error("the proxy cannot listen on 127.0.0.1");
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

CutProxy::~CutProxy()
{
    // Set before the shutdown, so that acceptLoop, woken by the failing accept, sees it and
    // returns.
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    // Once the acceptor has ended, links_ and threads_ can no longer grow while they are walked.
    acceptor_.join();
    ::close(listener_);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& link : links_)
            link->drop();
    }
    // The lock is released by now: relay takes mutex_ on its way out, and joining while holding it
    // would deadlock.
    for (std::thread& t : threads_)
        t.join();
}

db::ServerSettings CutProxy::settings() const
{
    db::ServerSettings s = server_;
    s.host = QStringLiteral("127.0.0.1");
    s.port = port_;
    s.sslMode = QStringLiteral("disable");
    return s;
}

void CutProxy::setDown(bool down)
{
    // Set before the links are dropped, so a program reconnecting at once is turned away. A link
    // still being set up is not in links_ yet; its relay finds the flag at the end of its first
    // pass.
    down_ = down;
    if (!down)
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& link : links_)
        link->drop();
}

void CutProxy::acceptLoop()
{
    while (!stopping_) {
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) {
            if (stopping_)
                return;
            continue;
        }
        if (down_) {
            ::close(client);
            continue;
        }
        auto link = std::make_shared<Link>();
        link->client = client;
        link->server = connectTo(server_);
        if (link->server < 0) {
            ::close(client);
            continue;
        }
        // Each message goes on at once, as on a direct connection.
        const int yes = 1;
        ::setsockopt(link->client, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        ::setsockopt(link->server, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        std::lock_guard<std::mutex> lock(mutex_);
        links_.push_back(link);
        threads_.emplace_back([this, link] { relay(link); });
    }
}

void CutProxy::relay(std::shared_ptr<Link> link)
{
    // What the client sent and is not yet a whole message; the first
    // messages (the startup, and a request for encryption before it) carry
    // no type byte.
    QByteArray pending;
    bool started = false;
    char buffer[65536];
    pollfd fds[2] = {{link->client, POLLIN, 0}, {link->server, POLLIN, 0}};
    bool open = true;
    while (open && !stopping_) {
        // The 200 ms limit lets an idle link notice stopping_ or down_ without any traffic.
        if (::poll(fds, 2, 200) < 0)
            break;
        if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t got = ::recv(link->server, buffer, sizeof buffer, 0);
            if (got <= 0 || !sendAll(link->client, buffer, size_t(got)))
                break;
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t got = ::recv(link->client, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            pending.append(buffer, got);
            // Whole messages go on one by one, so that the cut falls right
            // after the COMMIT.
            while (open) {
                qsizetype size = 0;
                bool commit = false;
                if (!started) {
                    if (pending.size() < 4)
                        break;
                    // The length counts its own four bytes. An incomplete message stays in pending
                    // until a later recv completes it.
                    size = qsizetype(bigEndian32(pending.constData()));
                    if (pending.size() < size)
                        break;
                    const quint32 code = size >= 8 ? bigEndian32(pending.constData() + 4) : 0;
                    // After an encryption request the client sends another message without a type
                    // byte, so started stays false until the startup itself.
                    started = code != 80877103 && code != 80877104; // SSLRequest, GSSENCRequest
                } else {
                    if (pending.size() < 5)
                        break;
                    // The length leaves out the type byte: a query "COMMIT" has length 11 (4 + 6
                    // letters + the closing zero), so size is 12 and the text takes the 7 bytes
                    // from offset 5.
                    size = 1 + qsizetype(bigEndian32(pending.constData() + 1));
                    if (pending.size() < size)
                        break;
                    // Counted before the cut is considered, so a COMMIT that is held back counts
                    // too.
                    if (pending[0] == 'Q' || pending[0] == 'S')
                        ++roundTrips_;
                    if (pending[0] == 'Q') {
                        const QByteArray query = QByteArray(pending.constData() + 5, size - 5).trimmed().toUpper();
                        // A prefix test, as the text still carries its closing zero and perhaps a
                        // semicolon.
                        commit = query.startsWith("COMMIT");
                    }
                }
                // The flag is used up only by a COMMIT, and exchange lets just one link take it.
                // With both cuts armed this one goes first, and the other waits for the next
                // COMMIT.
                if (commit && cutBeforeArmed_.exchange(false)) {
                    ++cuts_;
                    open = false;
                    break;
                }
                if (!sendAll(link->server, pending.constData(), size_t(size))) {
                    open = false;
                    break;
                }
                pending.remove(0, size);
                // The server has been sent the COMMIT; leaving without another recv keeps its
                // answer from the client.
                if (commit && cutArmed_.exchange(false)) {
                    ++cuts_;
                    open = false;
                    if (downAfterCut_)
                        down_ = true;
                }
            }
        }
        if (down_)
            open = false;
    }
    // Closing and resetting to -1 under the lock keeps drop() in another thread from shutting down
    // a number the system has given to a new socket.
    std::lock_guard<std::mutex> lock(mutex_);
    link->drop();
    ::close(link->client);
    ::close(link->server);
    link->client = link->server = -1;
}
