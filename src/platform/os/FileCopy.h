#pragma once

#include "platform/db/values/Errors.h"

#include <QString>

#include <functional>

class QFileDevice;

namespace os {

// A file being written that holds the shop's data (its database, its
// settings, an export, a printout) is readable and writable by its owner
// only. False when the system refuses.
bool ownerOnly(QFileDevice& file);

// A copy that did not happen. The text says, in Portuguese, what failed and
// where; a file that was already under the target's name is as it was.
class CopyError : public db::Error
{
public:
    enum class Kind {
        SourceMissing,  // no file at the source path
        SourceUnusable, // the source is a folder or cannot be read
        FolderMissing,  // the target's folder does not exist
        TargetExists,   // the target is there and may not be replaced, or is a folder
        NoSpace,        // the target's disk is full (or the file too big for it)
        NoPermission,   // no right to write in the target's folder
        ReadOnly,       // the target's disk is read-only
        Io,             // any other failure of reading or writing
        CheckFailed,    // the copy was made, and its check refused it
    };
    CopyError(Kind kind, const QString& message, int error = 0)
        : db::Error(message), kind_(kind), error_(error)
    {
    }
    Kind kind() const noexcept { return kind_; }
    int systemError() const noexcept { return error_; } // errno, 0 when none

private:
    Kind kind_;
    int error_;
};

enum class Overwrite { No, Yes };

// How far a copy has gone: bytes done of total (the copy written, then read
// back); called after each block.
using CopyProgress = std::function<void(qint64 done, qint64 total)>;

// Copies a whole file so that a failure never leaves a bad file behind: the
// bytes go to a new file under a temporary name in the target's folder,
// readable by its owner only, which is synced, read back from the disk and
// compared with what was read from the source (a hash of each), checked,
// and only then put under the target's name (renamed over it with
// Overwrite::Yes; refused when the name is taken with Overwrite::No). A
// copy that does not read back as it was written (a bad memory stick, a
// short write the system did not tell) is refused as CheckFailed. Whatever
// fails, the temporary file is removed and an earlier file of the target's
// name is left whole.
//
// check, when given, is called with the temporary file once it is complete,
// synced and compared; throwing refuses the copy (db::Error texts are kept
// as the reason). Throws CopyError.
void copyFile(const QString& source, const QString& target, Overwrite overwrite,
              const std::function<void(const QString& copy)>& check = {}, const CopyProgress& progress = {});

// The Portuguese text for a failure of the system (errno) when writing in a
// folder, e.g. "não há espaço livre no disco".
QString writeFailureText(int error);

} // namespace os
