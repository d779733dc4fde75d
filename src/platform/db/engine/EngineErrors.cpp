/*
 * Maps a captured SQLite failure to the DatabaseError shown to the operator. The result code,
 * together with the extended code and errno, picks a kind and a Portuguese text, and the engine's
 * own message follows as detail. Everything is read from the EngineFailure and nothing is asked of
 * the connection, so the result stays the same even if a rollback has run since. The error is
 * returned, not thrown; that is left to the caller.
 */
#include "platform/db/engine/EngineErrors.h"

#include <sqlite3.h>

#include <cerrno>

namespace db {

DatabaseError engineError(const EngineFailure& failure, const QString& context)
{
    using Kind = DatabaseError::Kind;
    // Stays Sql when no branch below recognises the code.
    Kind kind = Kind::Sql;
    QString text;
    // Extended codes keep the primary code in their low byte, so 778 (SQLITE_IOERR_WRITE) becomes
    // 10, SQLITE_IOERR, and matches the branches below.
    const int code = failure.code & 0xFF;
    // A write that ran out of room may come back as an I/O error (growing
    // the shared-memory index, a short write): the system's errno tells.
    const bool noRoom = code == SQLITE_FULL || failure.extendedCode == SQLITE_IOERR_SHMSIZE
        || failure.osError == ENOSPC || failure.osError == EDQUOT;
    // Must come first: an I/O error with ENOSPC also matches the SQLITE_IOERR branch, which would
    // tell the operator to check the disk instead of freeing space.
    if (noRoom) {
        kind = Kind::DiskFull;
        text = QStringLiteral("O disco está cheio: não há espaço para gravar no banco de dados, e nada desta operação foi "
                              "gravado. Libere espaço no disco e tente de novo.");
    } else if (code == SQLITE_READONLY) {
        kind = Kind::ReadOnly;
        text = QStringLiteral("O banco de dados está somente para leitura (o arquivo ou a sua pasta não permitem "
                              "gravação), e nada desta operação foi gravado. Peça permissão de gravação no arquivo e "
                              "na pasta e abra o programa de novo.");
    } else if (code == SQLITE_PERM || code == SQLITE_CANTOPEN || code == SQLITE_AUTH) {
        kind = Kind::NoPermission;
        text = QStringLiteral("Sem permissão para usar o arquivo do banco de dados ou a sua pasta; a operação não foi "
                              "concluída. Verifique as permissões do arquivo e da pasta e abra o programa de novo.");
    } else if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) {
        kind = Kind::Damaged;
        text = QStringLiteral("O arquivo do banco de dados está danificado; a operação não foi concluída. Feche o "
                              "programa e restaure a última cópia de segurança.");
    } else if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
        kind = Kind::Busy;
        text = QStringLiteral("O banco de dados está ocupado por outro programa, e nada desta operação foi gravado. "
                              "Aguarde um momento e tente de novo.");
    } else if (code == SQLITE_IOERR) {
        kind = Kind::IoError;
        text = QStringLiteral("Erro de leitura ou gravação no disco do banco de dados; a operação não foi concluída. "
                              "Verifique o disco (ou a pasta compartilhada na rede) e tente de novo.");
    } else {
        text = QStringLiteral("Erro do banco de dados.");
    }
    QString detail = failure.text;
    // With a context the detail reads "context: message"; without one no stray colon is left.
    if (!context.isEmpty())
        detail = context + QStringLiteral(": ") + detail;
    // The extended code is both shown and stored, as it tells apart failures that share one kind
    // and text.
    return DatabaseError(kind, text + QStringLiteral("\n\nDetalhe: %1 (código %2)").arg(detail).arg(failure.extendedCode),
                         failure.extendedCode);
}

} // namespace db
