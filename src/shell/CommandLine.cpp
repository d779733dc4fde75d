/*
 * Parses the program's options against a table given by the caller, and writes the usage text from
 * the same kind of table. Parsing stops at the first mistake, with a Portuguese message in error;
 * options read before it remain in values. Options meant for Qt are passed over without being
 * recorded.
 */
#include "shell/CommandLine.h"

namespace {

// Options QGuiApplication reads itself, with whether a value follows.
const QMap<QString, bool>& qtOptions()
{
    static const QMap<QString, bool> options = {
        {QStringLiteral("-platform"), true}, {QStringLiteral("-platformpluginpath"), true},
        {QStringLiteral("-platformtheme"), true}, {QStringLiteral("-display"), true},
        {QStringLiteral("-style"), true}, {QStringLiteral("-stylesheet"), true},
        {QStringLiteral("-session"), true}, {QStringLiteral("-qwindowgeometry"), true},
        {QStringLiteral("-qwindowtitle"), true}, {QStringLiteral("-reverse"), false},
    };
    return options;
}

} // namespace

// The first argument is already treated as an option, so the caller leaves the program name out.
ParsedCommandLine parseCommandLine(const QStringList& arguments, const QList<CommandOption>& options)
{
    ParsedCommandLine parsed;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (const auto qt = qtOptions().constFind(argument); qt != qtOptions().cend()) {
            // Skips the value too, as in "-style fusion". If the value is missing, the index
            // passes the end and the loop simply stops.
            i += qt.value() ? 1 : 0;
            continue;
        }
        const auto option = std::find_if(options.begin(), options.end(),
                                         [&](const CommandOption& o) { return o.name == argument; });
        if (option == options.end()) {
            parsed.error = QString::fromUtf8("Opção desconhecida: %1").arg(argument);
            return parsed;
        }
        if (parsed.has(argument)) {
            parsed.error = QString::fromUtf8("A opção %1 foi dada mais de uma vez.").arg(argument);
            return parsed;
        }
        QString value;
        if (!option->valueName.isEmpty()) {
            if (i + 1 >= arguments.size()) {
                parsed.error = QString::fromUtf8("A opção %1 precisa de %2.").arg(argument, option->valueName);
                return parsed;
            }
            // The next argument is taken as the value whatever it looks like, even if it is itself
            // an option name.
            value = arguments[++i];
        }
        parsed.values.insert(argument, value);
    }
    return parsed;
}

QString usageText(const QString& program, const QList<CommandOption>& options)
{
    QStringList lines{QString::fromUtf8("Uso: %1 [opção]").arg(program), {}};
    qsizetype width = 0;
    QStringList heads;
    for (const CommandOption& o : options) {
        heads << (o.valueName.isEmpty() ? o.name : o.name + u' ' + o.valueName);
        width = std::max(width, heads.last().size());
    }
    // The negative width pads on the right: with heads of 6 and 14 characters, both help texts
    // start after 18.
    for (qsizetype i = 0; i < options.size(); ++i)
        lines << QStringLiteral("  %1  %2").arg(heads[i], -int(width)).arg(options[i].help);
    lines << QString() << QString::fromUtf8("Sem opções, o programa abre a sua janela principal.");
    return lines.join(u'\n') + u'\n';
}
