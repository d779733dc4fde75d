#pragma once

#include "platform/db/engine/Connection.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/os/Settings.h"
#include "platform/ui/ImageLists.h"

#include <QObject>

#include <functional>
#include <optional>

// The data module: the one connection to the shop's database and the tables
// every screen shares, each with its data source. Only the company table is
// opened here; the screens open the others when they need them, and a
// shared table stays open from then on.
class TTab : public QObject
{
    Q_OBJECT

public:
    // Whether the database is opened at construction, or by the caller
    // (connectDatabase(), or connectUnlessKeyRefused() at start).
    enum class Open { Now, Later };
    explicit TTab(const os::DatabaseSettings& settings, QObject* parent = nullptr, Open open = Open::Now);
    ~TTab() override;

    // Closes the connection (if open), opens it on the configured file and
    // opens the company table. A database that cannot be opened is reported
    // through the message service and the program goes on without it.
    void connectDatabase();
    // As connectDatabase(), except that a password that does not open the
    // file (wrong, or none) is not reported: false then, the connection
    // closed, for the caller to ask for the password (setPassword()) and
    // try again. The open itself is the test of the key, which is derived
    // once. A server's password is the server's to refuse, reported.
    bool connectUnlessKeyRefused();
    // Where the database file is and the password that opens it.
    const os::DatabaseSettings& settings() const { return settings_; }
    // The password the next connectDatabase() opens with (after it was
    // changed).
    void setPassword(const QString& password)
    {
        settings_.password = password;
        settings_.server.password = password;
    }

    // Kept under the name the screens know it by, whatever the engine.
    db::Connection* ADOConnection1;

    db::Dataset* TbProdutos;
    db::Dataset* TbProdutoTipo;
    db::Dataset* TbContaTipo;
    db::Dataset* TbConta1;
    db::Dataset* TbConta2;
    db::Dataset* TbConta3;
    db::Dataset* TbCedente;
    db::Dataset* TbFormaPagto;
    db::Dataset* TbCidade;
    db::Dataset* TbEstado;
    db::Dataset* TbBairro;
    db::Dataset* TbClientes;
    db::Dataset* TbContatosAtiv;
    db::Dataset* TbOstrel;
    db::Dataset* TbVendedor;
    db::Dataset* TbProdutosFabric;
    db::Dataset* TbCaixa;
    db::Dataset* TbCaixaFech;
    db::Dataset* TbConfig;
    db::Dataset* TbTarefas;

    db::DataSource* dsProdutos;
    db::DataSource* dsProdutoTipo;
    db::DataSource* dsContaTipo;
    db::DataSource* dsConta1;
    db::DataSource* dsConta2;
    db::DataSource* dsConta3;
    db::DataSource* dsCedente;
    db::DataSource* dsFormaPagto;
    db::DataSource* dsCidade;
    db::DataSource* dsEstado;
    db::DataSource* dsBairro;
    db::DataSource* dsClientes;
    db::DataSource* dsContatosAtiv;
    db::DataSource* dsOstrel;
    db::DataSource* dsVendedor;
    db::DataSource* dsProdutosFabric;
    db::DataSource* dsCaixa;
    db::DataSource* dsCaixaFech;
    db::DataSource* dsConfig;
    db::DataSource* dsTarefas;

    // The program's image lists: menu images and the toolbar images,
    // enabled and disabled.
    const ui::ImageList& Image16;
    const ui::ImageList& Image24Click;
    const ui::ImageList& Image24Disab;

    // The low-stock rule of a product row (EstoqMin true exactly when
    // QtdEstoqMin is above QtdEstoque), run before every save of a product,
    // through the shared table or a screen's own dataset.
    static void markLowStock(db::Dataset& product);

    // A screen saved these products (their Reg): the shared product table,
    // when open, reads those rows again, and the screens that show products
    // hear of them through productsChanged(), to read the same rows.
    void productsSaved(const QList<db::Value>& products);
    // What a screen's own list of products (a table keyed by Reg) does on
    // productsChanged(): the products it lists of those read again (all
    // of them when none are named), so that a save there does not find
    // the row changed by this very terminal. A row being edited is the
    // operator's and stays as it is.
    static void refreshListedProducts(db::Dataset& list, const QList<db::Value>& products);

signals:
    // Rows of a shared list were written by a screen: the screens that show
    // the list subscribe and read it again. Each subscriber guards its own
    // handler, so that one failing does not keep the others from theirs.
    // These products were saved (their Reg); none named: any number of
    // them changed, and the lists are read again whole.
    void productsChanged(const QList<db::Value>& products);
    void suppliersChanged(); // the creditor screen closed (creditors added or changed)
    void cashEntriesClosed(); // the cash closing confirmed entries: they are no longer open

public:
    // A new creditor starts with its name: the creditor screen, the only
    // place creditors are inserted, puts its name field here while open.
    std::function<void()> focusCreditorName;

private:
    db::Dataset* table(const QString& name, const QString& table, db::DataSource*& source, const QString& sourceName);
    void setUpTables();
    void setUpRules();
    // Opens as connectDatabase() does and reports what fails, but for a
    // file's key refused, which is returned.
    std::optional<db::DatabaseError> openReportingAllButTheKey();

    os::DatabaseSettings settings_;
};

// The data module of the running program (set while a TTab exists).
extern TTab* Tab;
