#include "platform/os/FileCopy.h"

#include "support/Files.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <sys/resource.h>

using namespace Qt::StringLiterals;
using os::CopyError;
using os::Overwrite;

namespace {

// The size is also the seed, so a given size gives the same bytes in every run and a failure can
// be repeated. Two files of the same size would be equal, so tests that must tell files apart use
// different sizes.
QByteArray randomBytes(int size)
{
    // The bytes may start uninitialized because the loop below writes each one before anything
    // reads them.
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(size);
    for (char& c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

// Hidden entries are listed because the copy's temporary name starts with a dot; without that flag
// a leftover would go unseen. Folders count too, so one created by mistake also shows. The order
// is by name and case-sensitive, which the expected lists rely on. A folder that does not exist
// gives an empty list.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// What a failed copy must leave: the error of its kind, a message that says
// so, and the target's folder as it was.
void expectRefused(const std::function<void()>& copy, CopyError::Kind kind, const QString& folder, const QStringList& before,
                   const QString& reason)
{
    try {
        copy();
        // ADD_FAILURE records the failure but goes on, so the folder's listing is still compared
        // when a copy succeeds against expectation. An exception of another type is not caught
        // here and fails the test by itself.
        ADD_FAILURE() << "copied";
    } catch (const CopyError& e) {
        EXPECT_EQ(e.kind(), kind) << e.message().toStdString();
        EXPECT_TRUE(e.message().startsWith(u"A cópia não foi feita: "_s)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(reason)) << e.message().toStdString();
    }
    EXPECT_EQ(filesIn(folder), before);
}

class FileCopy : public ::testing::Test
{
protected:
    void SetUp() override
    {
        source = dir.file(u"origem.mdb"_s);
        // 3145745 bytes is an odd number, so with any even block size the last block is a partial
        // one, and a copy that loses or pads its tail is noticed.
        content = randomBytes(3 * 1024 * 1024 + 17); // more than one read
        writeBytes(source, content);
        QDir().mkpath(target.path());
    }
    QString targetFile(const QString& name = u"Ostrel_2027-03-05.bkp"_s) const { return target.file(name); }

    TempDir dir;
    TempDir target;
    QString source;
    QByteArray content;
};

TEST_F(FileCopy, CopiesTheWholeFileReadableByTheOwnerOnlyAndLeavesNothingElse)
{
    // The object holds until the end of the test. Under an open umask, a mode of 0600 has to come
    // from the copy itself and not from bits the umask took away.
    const OpenUmask everyoneMayRead;
    os::copyFile(source, targetFile(), Overwrite::No);
    EXPECT_EQ(bytesOf(targetFile()), content);
    EXPECT_EQ(unixMode(targetFile()), 0600u);
    EXPECT_EQ(filesIn(target.path()), QStringList{u"Ostrel_2027-03-05.bkp"_s});

    // Replacing an earlier file: the new copy is again the owner's only.
    writeBytes(targetFile(u"outro.bkp"_s), "anterior");
    // The earlier file gets mode 0644. The check for 0600 after the replacement therefore fails if
    // the new file takes over the old one's permissions.
    ASSERT_TRUE(QFile::setPermissions(targetFile(u"outro.bkp"_s), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                        | QFileDevice::ReadOther | QFileDevice::ReadGroup));
    os::copyFile(source, targetFile(u"outro.bkp"_s), Overwrite::Yes);
    EXPECT_EQ(bytesOf(targetFile(u"outro.bkp"_s)), content);
    EXPECT_EQ(unixMode(targetFile(u"outro.bkp"_s)), 0600u);
    EXPECT_EQ(filesIn(target.path()), (QStringList{u"Ostrel_2027-03-05.bkp"_s, u"outro.bkp"_s}));
}

TEST_F(FileCopy, TheCheckSeesTheCompleteCopyBeforeItTakesTheName)
{
    int checks = 0;
    // The callback receives the path of the finished temporary file. Expectations inside it
    // describe the moment between the last byte written and the rename.
    os::copyFile(source, targetFile(), Overwrite::No, [&](const QString& copy) {
        ++checks;
        EXPECT_EQ(QFileInfo(copy).absolutePath(), QFileInfo(targetFile()).absolutePath()); // same disk: renamed, not copied again
        EXPECT_NE(copy, targetFile());
        // The target's name must still be free while the check runs, so nobody can open a copy
        // that may yet be refused.
        EXPECT_FALSE(QFileInfo::exists(targetFile()));
        EXPECT_EQ(bytesOf(copy), content);
        EXPECT_EQ(unixMode(copy), 0600u);
    });
    // This also proves that the callback ran at all; otherwise the expectations inside it would
    // pass by never being reached.
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(bytesOf(targetFile()), content);
}

// A disk that does not give back what it was given (a bad memory stick, a
// write it cut short without a word): the copy is read back from the disk
// and compared with what was read from the source, and refused; the earlier
// file of the name stays whole. The fault is put on the disk once the copy
// is written, through the progress the copy tells.
TEST_F(FileCopy, ACopyTheDiskDoesNotGiveBackAsWrittenIsRefused)
{
    const struct
    {
        const char* what;
        std::function<void(int fd)> fault;
    } faults[] = {
        {"one block changed", [](int fd) { ASSERT_EQ(::pwrite(fd, QByteArray(4096, 'x').constData(), 4096, 1 << 20), 4096); }},
        {"one bit flipped",
         [](int fd) {
             char byte = 0;
             ASSERT_EQ(::pread(fd, &byte, 1, 2000000), 1);
             byte = char(byte ^ 0x10);
             ASSERT_EQ(::pwrite(fd, &byte, 1, 2000000), 1);
         }},
        {"cut short", [&](int fd) { ASSERT_EQ(::ftruncate(fd, content.size() - 4096), 0); }},
    };
    writeBytes(targetFile(), "anterior");
    const QStringList before = filesIn(target.path());
    for (const auto& f : faults) {
        SCOPED_TRACE(f.what);
        bool faulted = false;
        const auto onTheDisk = [&](qint64 done, qint64) {
            if (faulted || done < content.size())
                return;
            faulted = true;
            for (const QString& name : filesIn(target.path()))
                if (name.startsWith(u'.') && name.endsWith(u".tmp"_s)) {
                    const int fd = ::open(QFile::encodeName(target.file(name)).constData(), O_RDWR);
                    ASSERT_GE(fd, 0);
                    f.fault(fd);
                    ::close(fd);
                }
        };
        expectRefused([&] { os::copyFile(source, targetFile(), Overwrite::Yes, {}, onTheDisk); }, CopyError::Kind::CheckFailed,
                      target.path(), before, u"não é igual ao original"_s);
        EXPECT_TRUE(faulted);
        EXPECT_EQ(bytesOf(targetFile()), QByteArray("anterior"));
    }

    // Without a fault the progress goes up to its whole: the copy, then its
    // reading back.
    std::vector<std::pair<qint64, qint64>> told;
    os::copyFile(source, targetFile(), Overwrite::Yes, {}, [&](qint64 done, qint64 total) { told.emplace_back(done, total); });
    ASSERT_FALSE(told.empty());
    for (size_t i = 1; i < told.size(); ++i)
        EXPECT_LE(told[i - 1].first, told[i].first);
    EXPECT_EQ(told.back(), std::make_pair(2 * qint64(content.size()), 2 * qint64(content.size())));
    EXPECT_EQ(bytesOf(targetFile()), content);
}

// Every refusal leaves an earlier file of the target's name whole and no
// temporary file behind.
TEST_F(FileCopy, AFailedCopyLeavesTheEarlierFileWholeAndNothingBehind)
{
    writeBytes(targetFile(), "backup anterior");
    const QStringList before = filesIn(target.path());
    // The check throws an error of the database layer, not a CopyError. copyFile has to turn it
    // into CheckFailed and keep its text, which the expected message shows in brackets.
    const auto refuse = [](const QString&) { throw db::DatabaseError(db::DatabaseError::Kind::Damaged, u"arquivo danificado"_s); };
    QDir().mkpath(dir.file(u"uma pasta"_s));

    // The cases hold their copies as functions, so nothing runs until the loop below calls them,
    // one at a time and in this order. They refer to the fixture and the locals by reference,
    // which live as long as the table.
    const struct
    {
        const char* name;
        std::function<void()> copy;
        CopyError::Kind kind;
        QString reason;
    } cases[] = {
        {"no source", [&] { os::copyFile(dir.file(u"nada.mdb"_s), targetFile(), Overwrite::Yes); }, CopyError::Kind::SourceMissing,
         u"o arquivo de origem não foi encontrado"_s},
        {"empty source", [&] { os::copyFile(QString(), targetFile(), Overwrite::Yes); }, CopyError::Kind::SourceMissing,
         u"o arquivo de origem não foi encontrado"_s},
        {"source is a folder", [&] { os::copyFile(dir.file(u"uma pasta"_s), targetFile(), Overwrite::Yes); },
         CopyError::Kind::SourceUnusable, u"a origem não é um arquivo"_s},
        {"target there, no leave to replace", [&] { os::copyFile(source, targetFile(), Overwrite::No); },
         CopyError::Kind::TargetExists, u"o arquivo de destino já existe"_s},
        {"check refuses the copy", [&] { os::copyFile(source, targetFile(), Overwrite::Yes, refuse); },
         CopyError::Kind::CheckFailed, u"não passou na conferência e foi apagada (arquivo danificado)"_s},
        {"target appeared meanwhile",
         [&] {
             // The file is created from inside the check, after the copy has begun. An existence
             // test made only at the start would miss it, so the refusal has to come after the
             // check as well.
             os::copyFile(source, targetFile(u"novo.bkp"_s), Overwrite::No,
                          [&](const QString&) { writeBytes(targetFile(u"novo.bkp"_s), "de outro programa"); });
         },
         CopyError::Kind::TargetExists, u"o arquivo de destino já existe"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList expected = before;
        // This case leaves the other program's file in the folder, so its listing differs from the
        // one taken before. It must stay last in the table: any case after it would find the extra
        // file and fail. The capital O sorts before the small n.
        if (QString::fromLatin1(c.name) == u"target appeared meanwhile"_s)
            expected = QStringList{u"Ostrel_2027-03-05.bkp"_s, u"novo.bkp"_s};
        expectRefused(c.copy, c.kind, target.path(), expected, c.reason);
        // Checked after each case, since several of them were allowed to overwrite and could have
        // damaged the file before failing.
        EXPECT_EQ(bytesOf(targetFile()), QByteArray("backup anterior"));
    }
    EXPECT_EQ(bytesOf(targetFile(u"novo.bkp"_s)), QByteArray("de outro programa"));

    // A folder under the target's name is never replaced.
    QDir().mkpath(targetFile(u"pasta.bkp"_s));
    // The listing passed as an argument is taken before expectRefused starts the copy, so it is
    // the state to be kept, the folder itself included.
    expectRefused([&] { os::copyFile(source, targetFile(u"pasta.bkp"_s), Overwrite::Yes); }, CopyError::Kind::TargetExists,
                  target.path(), filesIn(target.path()), u"já existe uma pasta"_s);
}

TEST_F(FileCopy, AFolderThatVanishedIsTold)
{
    // The folder is made and removed again, like a drive pulled out. The empty list expected for
    // its parent also shows that copyFile does not create the missing folder.
    const QString gone = target.file(u"pen drive"_s);
    QDir().mkpath(gone);
    ASSERT_TRUE(QDir(gone).removeRecursively());
    expectRefused([&] { os::copyFile(source, QDir(gone).filePath(u"Ostrel.bkp"_s), Overwrite::No); },
                  CopyError::Kind::FolderMissing, target.path(), {}, u"a pasta de destino não existe"_s);
}

TEST_F(FileCopy, AFullDiskIsToldAndTheEarlierFileStaysWhole)
{
    // The disk of 1 MiB cannot hold the source of 3 MiB. Mounting it may need rights the test's
    // user lacks, in which case the test is skipped and not failed.
    SmallDisk disk(1024 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no rights to mount a small file system here";
    const QByteArray earlier = randomBytes(200 * 1024);
    writeBytes(disk.file(u"Ostrel_2027-03-05.bkp"_s), earlier);
    // Yes aims at the earlier file, No at a free name. Both must fail alike, and in neither case
    // may the earlier file be given up to make room.
    for (const Overwrite overwrite : {Overwrite::Yes, Overwrite::No}) {
        const QString name = overwrite == Overwrite::Yes ? u"Ostrel_2027-03-05.bkp"_s : u"outro.bkp"_s;
        expectRefused([&] { os::copyFile(source, disk.file(name), overwrite); }, CopyError::Kind::NoSpace, disk.path(),
                      {u"Ostrel_2027-03-05.bkp"_s}, u"não há espaço livre no disco de destino"_s);
        EXPECT_EQ(bytesOf(disk.file(u"Ostrel_2027-03-05.bkp"_s)), earlier);
    }
    // The space of the failed copy is given back: a small file still fits.
    writeBytes(source, randomBytes(300 * 1024));
    // The earlier file takes 200 KiB and this one 300 KiB, together 500 of the disk's 1024 KiB. A
    // partial copy left behind from either round above could take the room it needs.
    os::copyFile(source, disk.file(u"pequeno.bkp"_s), Overwrite::No);
    EXPECT_EQ(QFileInfo(disk.file(u"pequeno.bkp"_s)).size(), 300 * 1024);
}

// A write refused in the middle of the copy (here by the process's file
// size limit, which needs no rights) is a failure like a full disk.
TEST_F(FileCopy, AWriteRefusedHalfWayIsTold)
{
    writeBytes(targetFile(), "backup anterior");
    // The constructor lowers the limit and the destructor puts it back, even when an assertion or
    // exception leaves the block early. Both settings belong to the whole process, so without the
    // restoring later tests would run under them.
    struct Limit
    {
        rlimit saved{};
        void (*handler)(int);
        Limit()
        {
            ::getrlimit(RLIMIT_FSIZE, &saved);
            // By default a write beyond the limit ends the process with SIGXFSZ. With the signal
            // ignored, the write fails with an error instead, which copyFile can report.
            handler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = saved;
            // Only the soft limit is lowered. The hard limit stays, so the process may raise the
            // soft one again without special rights. At 1 MiB the copy of the 3 MiB source is
            // stopped about a third of the way.
            small.rlim_cur = 1024 * 1024;
            ::setrlimit(RLIMIT_FSIZE, &small);
        }
        ~Limit()
        {
            ::setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, handler);
        }
    };
    {
        const Limit limit;
        // The kind is the same as for a full disk, but the message differs: the file is too large,
        // though space may be free.
        expectRefused([&] { os::copyFile(source, targetFile(), Overwrite::Yes); }, CopyError::Kind::NoSpace, target.path(),
                      {u"Ostrel_2027-03-05.bkp"_s}, u"o arquivo é grande demais para o disco de destino"_s);
    }
    EXPECT_EQ(bytesOf(targetFile()), QByteArray("backup anterior"));
}

// A program killed (kill -9) while its copy is complete under the
// temporary name but not yet renamed: the earlier file is whole, and what is
// left is the hidden temporary file only. The copy runs in a child process,
// this test program started again on the test below.
TEST_F(FileCopy, AProgramKilledDuringTheCopyLeavesTheEarlierFileWhole)
{
    writeBytes(targetFile(), "backup anterior");
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both paths travel in one variable, separated by a line break, and the child splits them
    // again. The variable is set only in the child's environment, so the child test stays idle in
    // this process.
    environment.insert(u"OSTREL_COPY_CHILD"_s, source + u'\n' + targetFile());
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {u"--gtest_filter=FileCopyChild.*"_s});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray said;
    // The output arrives in pieces and begins with the test framework's own lines, so it is
    // collected until the word appears. The wait ends after 20 seconds of silence or when the
    // child ends, and the assertion below then shows what was said.
    while (!said.contains("conferindo") && child.waitForReadyRead(20000))
        said += child.readAllStandardOutput();
    ASSERT_TRUE(said.contains("conferindo")) << said.constData();
    child.kill(); // SIGKILL
    ASSERT_TRUE(child.waitForFinished());
    // A normal exit would mean that the child finished before the kill, and the checks below would
    // prove nothing.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    EXPECT_EQ(bytesOf(targetFile()), QByteArray("backup anterior"));
    const QStringList left = filesIn(target.path());
    // The size is asserted because left[0] is read next. The dot sorts before the capital O, so
    // the temporary file comes first.
    ASSERT_EQ(left.size(), 2) << left.join(u", "_s).toStdString();
    EXPECT_TRUE(left[0].startsWith(u".Ostrel_2027-03-05.bkp."_s) && left[0].endsWith(u".tmp"_s)) << left[0].toStdString();
    EXPECT_EQ(unixMode(target.file(left[0])), 0600u);
}

// The child of the test above; does nothing in a normal run.
TEST(FileCopyChild, CopiesAndWaitsToBeKilledBeforeTheRename)
{
    // When the variable is not set, splitting the empty text gives one part and not two, and the
    // test is skipped.
    const QStringList paths = qEnvironmentVariable("OSTREL_COPY_CHILD").split(u'\n');
    if (paths.size() != 2)
        GTEST_SKIP() << "started by AProgramKilledDuringTheCopyLeavesTheEarlierFileWhole only";
    os::copyFile(paths[0], paths[1], Overwrite::Yes, [](const QString&) {
        // Standard output is a pipe here and is buffered, so without the flush the parent would
        // not see the word while this process sleeps.
        std::printf("conferindo\n");
        std::fflush(stdout);
        // The sleep keeps the copy between its check and the rename until the parent kills the
        // process. If no kill comes, the child goes on by itself after 30 seconds.
        QThread::sleep(30);
    });
}

} // namespace
