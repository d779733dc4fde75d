#include "shell/Ostrel.h"

#include "cashbook/CashbookScreens.h"
#include "data/Dados.h"
#include "data/NewDatabase.h"
#include "platform/ui/ImageLists.h"
#include "payables/PayablesScreens.h"
#include "platform/ui/Messages.h"
#include "registers/RegisterScreens.h"
#include "sales/SalesScreens.h"
#include "shell/Menu.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

void createWithSettings(db::DatabaseSettings& settings)
{
    QDir().mkpath(settings.folder);
    if (settings.password.isEmpty())
        settings.storeNewPassword();
    data::createDatabase(settings.databasePath(), settings.password);
}

void loadTranslations(QApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
}

} // namespace

int initDatabase(db::DatabaseSettings& settings, QTextStream& out)
{
    if (QFileInfo::exists(settings.databasePath())) {
        out << QStringLiteral("O arquivo do banco de dados já existe e não foi alterado: %1\n")
                   .arg(QDir::toNativeSeparators(settings.databasePath()));
        return 1;
    }
    try {
        createWithSettings(settings);
    } catch (const db::Error& e) {
        out << e.message() << '\n';
        return 1;
    }
    out << QStringLiteral("Banco de dados criado: %1\n").arg(QDir::toNativeSeparators(settings.databasePath()));
    return 0;
}

bool offerNewDatabase(db::DatabaseSettings& settings)
{
    if (QFileInfo::exists(settings.databasePath()))
        return true;
    if (!ui::messages().question(QStringLiteral("O banco de dados não foi encontrado em:\n%1\n\nDeseja criar um novo banco de dados?")
                                     .arg(QDir::toNativeSeparators(settings.databasePath()))))
        return false;
    try {
        createWithSettings(settings);
    } catch (const db::Error& e) {
        ui::messages().error(e.message());
        return false;
    }
    return true;
}

int runOstrel(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (QString::fromLocal8Bit(argv[i]) == QLatin1String("--init-database")) {
            QCoreApplication app(argc, argv);
            db::DatabaseSettings settings = db::DatabaseSettings::load(QCoreApplication::applicationDirPath());
            QTextStream out(stdout);
            return initDatabase(settings, out);
        }
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostrel"));
    loadTranslations(app);
    // The program's own icon on the main window and every screen's title bar.
    QApplication::setWindowIcon(ui::toolbarIcon(92));

    db::DatabaseSettings settings = db::DatabaseSettings::load(QCoreApplication::applicationDirPath());
    offerNewDatabase(settings);
    // The data module lives longer than the main window: it is destroyed
    // after it, closing the database once no screen is left.
    TTab tab(settings);

    // The screens are registered here, before the main window builds its
    // menus from them.
    addRegisterScreens();
    addSalesScreens();
    addCashbookScreens();
    addPayablesScreens();
    TFMenu menu(settings.iniPath);
    menu.showMaximized();
    return app.exec();
}
