/*
 * Asks for passwords on the terminal device. Each question opens it afresh, writes the prompt,
 * reads one line and puts the saved modes back; readNewPassword asks twice per round and leaves
 * judging the pair to shopkey::passwordProblem.
 */
#include "shell/Terminal.h"

#include "shell/ShopKey.h"

#include <cstdio>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace terminal {
namespace {

// The controlling terminal, opened for one question.
struct Tty
{
    int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    ~Tty()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

bool available()
{
    return Tty().fd >= 0;
}

std::optional<QString> readSecret(const QString& prompt)
{
    Tty tty;
    if (tty.fd < 0)
        return std::nullopt;
    const QByteArray asked = prompt.toLocal8Bit();
    if (::write(tty.fd, asked.constData(), size_t(asked.size())) < 0)
        return std::nullopt;
    termios before{};
    const bool hasModes = ::tcgetattr(tty.fd, &before) == 0;
    if (hasModes) {
        termios quiet = before;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // ECHONL still echoes the newline, so the cursor moves on after the hidden entry;
        // TCSAFLUSH drops unread input typed before the switch.
        quiet.c_lflag |= tcflag_t(ECHONL);
        ::tcsetattr(tty.fd, TCSAFLUSH, &quiet);
    }
    QByteArray line;
    bool ended = false;
    for (;;) {
        char c = 0;
        const ssize_t got = ::read(tty.fd, &c, 1);
        if (got <= 0) {
            // End of input or a read error means no answer only if nothing was read: a bare Enter
            // gives an empty string, and "abc" cut off by the end is still returned.
            ended = line.isEmpty();
            break;
        }
        if (c == '\n' || c == '\r')
            break;
        line.append(c);
    }
    if (hasModes)
        ::tcsetattr(tty.fd, TCSAFLUSH, &before);
    if (ended)
        return std::nullopt;
    QString typed = QString::fromLocal8Bit(line);
    line.fill('\0');
    return typed;
}

std::optional<QString> readNewPassword(QTextStream& err)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::optional<QString> typed = readSecret(QString::fromUtf8("Senha nova do banco de dados: "));
        if (!typed)
            return std::nullopt;
        const std::optional<QString> again = readSecret(QString::fromUtf8("Repita a senha nova: "));
        if (!again)
            return std::nullopt;
        const QString problem = shopkey::passwordProblem(*typed, *again);
        if (problem.isEmpty())
            return typed;
        // A refused pair uses up one try and both questions are asked again; a missing answer ends
        // the loop at once.
        err << problem << Qt::endl;
    }
    return std::nullopt;
}

} // namespace terminal
