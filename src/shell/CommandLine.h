#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The program's command-line options, declared once in a table: the parser
// and the usage text both read it.
struct CommandOption
{
    QString name;      // "--print-quote"
    QString valueName; // what must follow it ("N"); empty for a flag
    QString help;      // one line of the usage text
};

struct ParsedCommandLine
{
    QMap<QString, QString> values; // option name -> its value ("" for a flag)
    QString error;                 // what was wrong; empty when all was understood

    bool has(const QString& name) const { return values.contains(name); }
    QString value(const QString& name) const { return values.value(name); }
};

// Reads the arguments after the program's name. Qt's own window options
// (-platform NAME, -style NAME, ...) are let through for the application to
// read; anything else the table does not name is an error.
ParsedCommandLine parseCommandLine(const QStringList& arguments, const QList<CommandOption>& options);

// "Uso: ostrel [opção]" and one line per option.
QString usageText(const QString& program, const QList<CommandOption>& options);
