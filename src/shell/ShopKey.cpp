/*
 * Checks a chosen password, judges its strength, lays out the recovery sheet and changes the key
 * of a database file. The functions share no state: the text ones only build messages in
 * Portuguese for the operator. Only changePassword alters anything, working through the settings
 * it is given, and it needs the current password there to match the file.
 */
#include "shell/ShopKey.h"

#include "platform/db/engine/Rekey.h"
#include "platform/db/values/Errors.h"
#include "platform/report/Report.h"

#include <QDir>

namespace shopkey {

QString passwordProblem(const QString& typed, const QString& again)
{
    // Length is tested first, so two short entries that also differ get the length message; 7
    // characters fail and 8 pass.
    if (typed.size() < MinimumLength)
        return QString::fromUtf8("A senha precisa ter pelo menos %1 caracteres.").arg(MinimumLength);
    if (typed != again)
        return QString::fromUtf8("As duas senhas digitadas não são iguais; digite a mesma senha nas duas caixas.");
    return {};
}

QString strengthHint(const QString& password)
{
    if (password.isEmpty())
        return QString::fromUtf8("Use uma frase de várias palavras que só você conheça, ou peça uma senha gerada.");
    int kinds = 0;
    bool lower = false, upper = false, digit = false, other = false;
    for (const QChar c : password) {
        lower |= c.isLower();
        upper |= c.isUpper();
        digit |= c.isDigit();
        other |= !c.isLetterOrNumber();
    }
    kinds = int(lower) + int(upper) + int(digit) + int(other);
    if (password.size() < MinimumLength)
        return QString::fromUtf8("Curta demais: a senha precisa ter pelo menos %1 caracteres.").arg(MinimumLength);
    // Length can make up for variety: 16 lower-case letters are strong, while 12 characters need
    // three of the four kinds. "Casa-2024x" has 10 characters and four kinds, so it falls to the
    // next test and is reasonable; "abc12345" has 8 and ends as weak.
    if (password.size() >= 16 || (password.size() >= 12 && kinds >= 3))
        return QString::fromUtf8("Senha forte: difícil de adivinhar.");
    if (password.size() >= 10 && kinds >= 2)
        return QString::fromUtf8("Senha razoável: mais alguns caracteres a deixariam forte.");
    return QString::fromUtf8("Senha fraca: fácil de adivinhar. Use mais caracteres, misturando letras, números e sinais, "
                             "ou uma frase de várias palavras.");
}

report::Document recoverySheet(const RecoveryFacts& facts)
{
    report::Report sheet(QString::fromUtf8("Folha de recuperação da senha - %1").arg(facts.shop));
    sheet.setPreviewZoom(report::Report::Zoom::FitPage);
    report::Band& page = sheet.title(250);
    double y = 0;
    // Draws at the current y and then moves it, so advance is the distance down to the next item
    // and call order is page order.
    const auto line = [&](const QString& text, double points, bool bold = false, double advance = 8) {
        page.label(0, y, text).points(points).bold(bold);
        y += advance;
    };
    line(QString::fromUtf8("Folha de recuperação da senha do banco de dados"), 16, true, 14);
    line(QString::fromUtf8("Loja: %1").arg(facts.shop), 12, true);
    line(QString::fromUtf8("Banco de dados: %1").arg(QDir::toNativeSeparators(facts.database)), 10);
    line(QString::fromUtf8("Data: %1").arg(facts.date.toString(QStringLiteral("dd/MM/yyyy"))), 10, false, 14);
    line(QString::fromUtf8("Senha do banco de dados:"), 12, true, 9);
    // Placed directly because line sets no fixed pitch; y must then be advanced by hand, or the
    // warnings would overprint the password.
    page.label(0, y, facts.password).points(18).bold().fixedPitch();
    y += 16;
    for (const char* text : {
             "Sem esta senha, nem o banco de dados nem nenhuma cópia de backup dele pode ser aberta:",
             "ninguém, nem o fornecedor do programa, consegue recuperar os dados.",
             "",
             "Guarde esta folha em lugar seguro, longe do computador (um cofre, a casa do dono).",
             "Não a deixe junto das cópias de backup, e não a fotografe nem a envie por e-mail.",
             "Se a senha for alterada, as cópias de backup feitas antes continuam com a senha antiga:",
             "guarde também a folha antiga enquanto guardar aquelas cópias.",
         })
        line(QString::fromUtf8(text), 10, false, 6);
    return report::layOut(sheet);
}

QString serverPasswordText(const db::ServerSettings& server)
{
    // Both values go into one arg call, so a host containing "%2" is not itself taken for a
    // placeholder.
    return QString::fromUtf8("O banco de dados está no servidor %1: a senha é a do usuário \"%2\" do servidor, e quem a "
                             "altera é o administrador do servidor. Nada foi alterado.")
        .arg(server.host, server.user);
}

void changePassword(os::DatabaseSettings& settings, const QString& newPassword)
{
    if (settings.server.isSet())
        throw db::Error(serverPasswordText(settings.server));
    db::changeFilePassword(settings.databasePath(), settings.password, newPassword);
    // The file already has the new password here, so a failure to store it is rethrown with a text
    // that says so. A throw from changeFilePassword skips this block and storePassword is not
    // called.
    try {
        settings.storePassword(newPassword);
    } catch (const db::Error& e) {
        throw db::Error(QString::fromUtf8("A senha do banco de dados foi alterada, mas não foi possível guardá-la neste "
                                          "computador:\n%1\n\nNa próxima abertura o programa pedirá a senha nova.")
                            .arg(e.message()));
    }
}

QString changedText()
{
    return QString::fromUtf8("A senha do banco de dados foi alterada.\n\nAs cópias de backup feitas antes continuam abrindo "
                             "somente com a senha antiga: guarde-a enquanto guardar essas cópias.");
}

} // namespace shopkey
