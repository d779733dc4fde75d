#pragma once

#include <QtGlobal>

// A file system between the engine and the disk that fails on purpose: it
// runs out of room (writes that would grow a file past the space left fail
// as a full disk does, SQLITE_FULL) or kills the process with SIGKILL at a
// chosen write or sync, in the middle of whatever the engine is writing.
// Installed as the engine's default, so every connection opened afterwards
// goes through it.
class FaultVfs
{
public:
    static FaultVfs& install();
    static void uninstall();

    // Bytes the files may still grow by; negative: unlimited.
    void setSpaceLeft(qint64 bytes);
    qint64 spaceLeft() const;
    // SIGKILL at the n-th write or sync from now (counted together); 0: never.
    void killAtWrite(qint64 n);
    qint64 writesSoFar() const;
};
