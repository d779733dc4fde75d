// The demo shop copied to the test server with `ostrel --copy-to-server`:
// the consultations show the same figures on the copy as on the file, the
// file keeps its bytes, and a second copy into the filled database is
// refused. Skipped without a test server (scripts/test-server).
#include "cashbook/CaixaCons.h"
#include "data/Dados.h"
#include "demo/DemoShop.h"
#include "payables/PagtoConsulta.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/ui/Messages.h"
#include "platform/widgets/DateEdit.h"
#include "sales/SalesSummary.h"
#include "shell/Ostrel.h"
#include "support/TempDir.h"
#include "support/TestServer.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QDate Today(2026, 11, 18);
const QDate First(2026, 10, 1);
const QDate Last(2026, 10, 31);

QByteArray fileHash(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QString money(db::Money m)
{
    return QString::number(m.raw());
}

// What the consultations of the demo month show, through their own rules
// classes and screens, on the database of the settings.
QStringList consultationFigures(const os::DatabaseSettings& settings)
{
    TTab tab(settings);
    EXPECT_TRUE(tab.ADOConnection1->isOpen());
    QStringList figures;
    SalesSummary summary(tab.ADOConnection1);
    summary.consult(SalesPeriod(First, Last));
    figures << u"vendas: pedidos %1, descontos %2, itens %3, lucros %4"_s.arg(
        money(summary.ordersTotal()), money(summary.discounts()), money(summary.linesTotal()), money(summary.profits()));

    TFCaixaCons cash;
    cash.EditDataInicial->setDate(First);
    cash.EditDataFinal->setDate(Last);
    cash.search();
    figures << u"caixa: %1 lançamentos, créditos %2, débitos %3"_s.arg(cash.QryCaixa->recordCount())
                   .arg(money(cash.QryCaixaSum->field(u"Credito"_s).asMoney()), money(cash.QryCaixaSum->field(u"Debito"_s).asMoney()));

    payables::InstalmentList instalments(tab.ADOConnection1);
    instalments.run(payables::Consultation::of(payables::DuePeriod::between(First, Last), payables::Status::Paid));
    figures << u"pagas: %1, %2"_s.arg(instalments.list->recordCount()).arg(money(instalments.total()));
    instalments.run(payables::Consultation::of(payables::DuePeriod::between(Today, Today.addMonths(3)), payables::Status::Pending));
    figures << u"a pagar: %1, %2"_s.arg(instalments.list->recordCount()).arg(money(instalments.total()));
    return figures;
}

TEST(DemoCopyToServer, TheConsultationsOfTheCopyShowTheFiguresOfTheFile)
{
    if (!testserver::enabled())
        GTEST_SKIP() << "no test server (scripts/test-server)";
    testserver::Database database;
    TempDir dir;
    ui::ScriptedMessages messages;
    ui::ScopedMessageService scopedMessages{messages};
    // One password setting opens the file and logs in to the server.
    os::DatabaseSettings file;
    file.folder = dir.path() + u"/loja"_s;
    file.password = database.settings().password;
    demo::DemoSize size = demo::DemoSize::small();
    size.today = Today;
    demo::createDemoShop(file, size);
    const QByteArray before = fileHash(file.databasePath());

    // As the program is run: the folder and the server from the environment.
    qputenv("OSTREL_DATA_DIR", QFile::encodeName(file.folder));
    qputenv("OSTREL_DB_NAME", database.settings().name.toUtf8());
    QByteArray program = "ostrel", option = "--copy-to-server";
    char* argv[] = {program.data(), option.data(), nullptr};
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    ASSERT_EQ(runOstrel(2, argv, out, err), 0) << outText.toStdString() << errText.toStdString();
    EXPECT_TRUE(outText.contains(u"Conferência: as "_s)) << outText.toStdString();
    EXPECT_TRUE(outText.contains(u"Pedido: "_s)) << outText.toStdString();
    EXPECT_EQ(fileHash(file.databasePath()), before);

    os::DatabaseSettings server = file;
    server.server = database.settings();
    const QStringList onFile = consultationFigures(file);
    EXPECT_EQ(consultationFigures(server), onFile);
    EXPECT_FALSE(onFile[0].contains(u"pedidos 0,"_s)) << onFile[0].toStdString();

    // The filled database is refused, with nothing written.
    outText.clear();
    EXPECT_EQ(runOstrel(2, argv, out, err), 1);
    EXPECT_TRUE(outText.contains(u"O banco de dados do servidor não está vazio"_s)) << outText.toStdString();
    EXPECT_EQ(consultationFigures(server), onFile);
    EXPECT_EQ(fileHash(file.databasePath()), before);
    qunsetenv("OSTREL_DATA_DIR");
    qunsetenv("OSTREL_DB_NAME");
}

TEST(DemoCopyToServer, WithoutAServerTheCommandSaysSoAndCopiesNothing)
{
    const QByteArray host = qgetenv("OSTREL_DB_HOST");
    qunsetenv("OSTREL_DB_HOST");
    TempDir dir;
    qputenv("OSTREL_DATA_DIR", QFile::encodeName(dir.path()));
    QByteArray program = "ostrel", option = "--copy-to-server";
    char* argv[] = {program.data(), option.data(), nullptr};
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    EXPECT_EQ(runOstrel(2, argv, out, err), 1);
    EXPECT_TRUE(outText.startsWith(u"O servidor não está configurado"_s)) << outText.toStdString();
    qunsetenv("OSTREL_DATA_DIR");
    if (!host.isEmpty())
        qputenv("OSTREL_DB_HOST", host);
}

} // namespace
