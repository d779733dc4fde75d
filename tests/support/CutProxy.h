#pragma once

#include "platform/db/engine/ServerSettings.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A stand-in for the network between the program and its server: a proxy
// on 127.0.0.1 that passes PostgreSQL's protocol through unchanged, and on
// request cuts the connection at the worst moment, after a COMMIT went to
// the server and before its answer comes back, or stands for a server that
// went away (every connection dropped, none accepted) until it comes back.
// It reads the protocol to find the COMMIT, so the program must reach it
// without TLS (settings() says sslmode=disable).
class CutProxy
{
public:
    explicit CutProxy(const db::ServerSettings& server);
    ~CutProxy();
    CutProxy(const CutProxy&) = delete;
    CutProxy& operator=(const CutProxy&) = delete;

    // The server's settings with the proxy's address in its place.
    db::ServerSettings settings() const;

    // The next COMMIT is passed to the server, and the connection that sent
    // it dropped on both sides before the server's answer is passed back.
    // With thenDown, the server is away from that moment (setDown(true)).
    void cutAfterNextCommit(bool thenDown = false)
    {
        downAfterCut_ = thenDown;
        cutArmed_ = true;
    }
    // The next COMMIT never reaches the server: the connection is dropped
    // in its place, and the server undoes the transaction.
    void cutBeforeNextCommit() { cutBeforeArmed_ = true; }
    // Whether a cut was made since the proxy started.
    int cuts() const { return cuts_; }
    // The round trips the program has made since the proxy started: each
    // simple query and each sync of the extended protocol (a statement, or
    // a pipeline of them) is one wait for the server's answers.
    int roundTrips() const { return roundTrips_; }
    // The server away (true): every connection dropped, new ones closed at
    // once; and back (false).
    void setDown(bool down);

private:
    struct Link;
    void acceptLoop();
    void relay(std::shared_ptr<Link> link);

    db::ServerSettings server_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> cutArmed_{false};
    std::atomic<bool> cutBeforeArmed_{false};
    std::atomic<bool> downAfterCut_{false};
    std::atomic<bool> down_{false};
    std::atomic<int> cuts_{0};
    std::atomic<int> roundTrips_{0};
    std::mutex mutex_;
    std::vector<std::shared_ptr<Link>> links_;
    std::vector<std::thread> threads_;
    std::thread acceptor_;
};
