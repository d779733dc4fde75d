#pragma once

#include <QString>

#include <stdexcept>

namespace db {

// Base of every error the data layer reports to the operator. The text is
// what the error box shows.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message)
    {
    }
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

// A database file that cannot be opened, created or written.
class DatabaseError : public Error
{
public:
    enum class Kind {
        Missing,        // no file at the path
        NotThisProgram, // wrong password, a foreign or an empty file
        Damaged,        // corrupt or truncated
        NoEncryption,   // the engine is plain SQLite, which would ignore the key
        NoPassword,     // no password setting
        AlreadyExists,  // a new database was asked for over an existing file
        ReadOnly,       // the file or its folder cannot be written
        NoPermission,   // the file or its folder may not be read
        InUse,          // another running program holds the file
        DiskFull,       // no room left on the disk
        Busy,           // another connection holds the engine's lock
        IoError,        // the disk or the network share failed
        OutcomeUnknown, // the connection to a server went with a commit's answer, and the server could not be asked since
        Sql,            // any other error of the engine
    };
    DatabaseError(Kind kind, const QString& message, int code = 0)
        : Error(message), kind_(kind), code_(code)
    {
    }
    Kind kind() const noexcept { return kind_; }
    int code() const noexcept { return code_; }

private:
    Kind kind_;
    int code_;
};

// A value refused by a field or a dataset operation refused in its state:
// conversion, range, size, required, read-only, closed dataset.
class DataError : public Error
{
public:
    using Error::Error;
};

// A save or a delete refused because the stored row no longer holds what
// the dataset read: another screen of this program, or another terminal,
// changed (or deleted) it since. The dataset has read the row again, so
// the screen shows what is stored.
class ChangedElsewhere : public DataError
{
public:
    ChangedElsewhere()
        : DataError(QStringLiteral("O registro foi alterado em outra tela ou outro terminal; ele será lido novamente"))
    {
    }
};

// Silent cancellation of an operation from inside an event (a before-post
// rule that refuses the row after telling the operator why). Callers let it
// pass without showing anything.
class Abort : public std::exception
{
public:
    const char* what() const noexcept override { return "operation aborted"; }
};

} // namespace db
