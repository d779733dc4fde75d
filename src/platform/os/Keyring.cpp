#include "platform/os/Keyring.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace os::keyring {
namespace {

const QString Service = QStringLiteral("Ostrel");

// Runs a job to its end; a keyring that does not answer within the time
// counts as none (a desktop session whose keyring hangs must not hang the
// program's start).
bool run(QKeychain::Job& job)
{
    if (!QCoreApplication::instance())
        return false;
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    job.start();
    if (!finished)
        loop.exec();
    return finished && job.error() == QKeychain::NoError;
}

} // namespace

bool enabled()
{
    return qEnvironmentVariable("OSTREL_KEYRING") != QLatin1String("0");
}

std::optional<QString> read(const QString& account)
{
    if (!enabled())
        return std::nullopt;
    QKeychain::ReadPasswordJob job(Service);
    job.setKey(account);
    if (!run(job))
        return std::nullopt;
    return job.textData();
}

bool write(const QString& account, const QString& secret)
{
    if (!enabled())
        return false;
    QKeychain::WritePasswordJob job(Service);
    job.setKey(account);
    job.setTextData(secret);
    return run(job);
}

bool remove(const QString& account)
{
    if (!enabled())
        return false;
    QKeychain::DeletePasswordJob job(Service);
    job.setKey(account);
    return run(job);
}

} // namespace os::keyring
