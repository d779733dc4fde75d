#pragma once

#include <QString>

namespace db {

// A database on a PostgreSQL server, for shops with more than one
// terminal: read from ostrel.ini ([Banco] Servidor=, Porta=, Nome=,
// Usuario=, Senha=, TLS=, CertificadoCA=), each overridden by the
// environment (OSTREL_DB_HOST, OSTREL_DB_PORT, OSTREL_DB_NAME,
// OSTREL_DB_USER, OSTREL_DB_PASSWORD, OSTREL_DB_SSLMODE,
// OSTREL_DB_SSLROOTCERT). TLS takes libpq's sslmode words (disable, prefer,
// require, verify-ca, verify-full); empty leaves libpq's default.
// CertificadoCA names the file of the certificate authority that signed
// the server's certificate (libpq's sslrootcert), which verify-ca and
// verify-full check the server against; empty leaves libpq's own place,
// ~/.postgresql/root.crt. Without a server the program keeps its encrypted
// file.
struct ServerSettings
{
    QString host;
    int port = 5432;
    QString name;
    QString user;
    QString password;
    QString sslMode;
    QString caCertificate;

    bool isSet() const { return !host.isEmpty(); }
};

} // namespace db
