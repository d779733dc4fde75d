#include "data/Schema.h"

#include "platform/db/engine/Connection.h"
#include "platform/db/engine/TextSql.h"

namespace data::schema {

using namespace Qt::StringLiterals;
using enum ColumnType;

namespace {

// Gives the last argument of col() and text() a readable name in the table lists; leaving it out
// makes the column optional.
constexpr bool Required = true;

// For types without a width, which is stored as 0. The required flag has no effect on
// AutoIncrement and Boolean columns, whose declarations are fixed.
Column col(const char* name, ColumnType type, bool required = false)
{
    return Column{QString::fromLatin1(name), type, 0, required};
}

// The size ends up in the file's VARCHAR(n) and in the server's column comment; neither engine
// cuts or refuses longer text because of it.
Column text(const char* name, int size, bool required = false)
{
    return Column{QString::fromLatin1(name), Text, size, required};
}

QList<Table> buildTables()
{
    return {
        // Registers
        {u"Produtos"_s, {
            col("Reg", AutoIncrement),
            col("Cod", LargeInt), // a scanned EAN-13 has 13 digits
            col("CdTipo", Word),
            text("Nome", 50, Required),
            text("Unid", 5),
            col("QtdEstoque", Float),
            col("VrVenda", Currency),
            col("VrMinimo", Currency),
            col("VrTotal", Currency),
            col("QtdUltCp", Float),
            col("VrUltCp", Currency),
            col("DataUltCp", DateTime),
            col("CdFornecedor", SmallInt),
            col("QtdEstoqMin", Float),
            col("EstoqMin", Boolean),
            col("Ativo", Boolean),
            col("CdFabricante", SmallInt),
            col("AtuEstok", Boolean),
            col("DataAtuEstok", DateTime),
            text("Fornecedor", 20),
        }},
        {u"ProdutosTipo"_s, {
            col("Cod", AutoIncrement),
            text("Nome", 30, Required),
        }},
        {u"ProdutosFabric"_s, {
            col("Cod", AutoIncrement),
            text("Nome", 25, Required),
        }},
        {u"Clientes"_s, {
            col("Cod", AutoIncrement),
            text("Nome", 50, Required),
            text("Endereco", 50),
            col("CdBairro", SmallInt),
            col("CdCidade", SmallInt),
            text("CEP", 15),
            text("Cpf", 20),
            text("Identidade", 15),
            text("Fone", 30),
            text("Celular", 30),
            text("Email", 50),
            col("DataCadastro", DateTime),
            col("Ativo", Boolean),
        }},
        {u"Cidade"_s, {
            col("Cod", AutoIncrement),
            text("Nome", 50, Required),
            text("UF", 50),
            col("CdEstado", Word),
        }},
        {u"Estado"_s, {
            col("Cod", AutoIncrement),
            text("Nome", 20, Required),
            text("Sigla", 2),
        }},
        {u"Bairro"_s, {
            col("Cod", AutoIncrement),
            text("Nome", 30),
        }},
        // NomePedido, Conta1 and Conta2 are only demanded by the salesperson
        // screen, so the database accepts them empty. CdBairro and CdCidade
        // hold the chosen row's code as text.
        {u"Vendedor"_s, {
            col("Cod", AutoIncrement),
            text("Nome", 50, Required),
            text("NomePedido", 12),
            text("Endereco", 50),
            text("CdBairro", 50),
            text("CdCidade", 50),
            text("CPF", 50),
            text("Identidade", 50),
            text("Fone", 50),
            text("Celular", 50),
            col("Conta1", SmallInt),
            col("Conta2", SmallInt),
            col("Conta3", SmallInt),
            col("Ativo", Boolean),
        }},
        {u"Cedente"_s, {
            col("Cod", AutoIncrement),
            text("Nome", 50, Required),
            col("Ativo", Boolean),
            text("Contato", 30),
            text("Fone", 30),
            col("Fornecedor", Boolean),
        }},
        // Despesa is a rate from 0 to 100; the field layer checks the range.
        {u"FormaPagto"_s, {
            col("Cod", AutoIncrement),
            col("CdTipo", SmallInt),
            text("Nome", 30, Required),
            col("Despesa", Currency),
            col("Ativo", Boolean),
        }},
        {u"ContaTipo"_s, {
            col("Cod", AutoIncrement),
            text("Nome", 10),
        }},
        {u"Conta1"_s, {
            col("Cod", AutoIncrement),
            text("Nome", 50, Required),
            col("Ativo", Boolean),
            col("CdTipo", Word),
        }},
        // Spelled CDConta1 here and CdConta1 in queries; SQLite compares
        // column names without regard to case.
        {u"Conta2"_s, {
            col("Cod", AutoIncrement),
            text("Nome", 50, Required),
            col("CDConta1", Word),
            col("Ativo", Boolean),
            col("CdTipo", Word),
        }},
        {u"Conta3"_s, {
            col("Cod", AutoIncrement),
            text("Nome", 50, Required),
            col("CdConta2", SmallInt),
            col("Ativo", Boolean),
            col("CdTipo", Word),
        }},
        {u"ContatosAtiv"_s, {
            col("Cod", AutoIncrement),
            text("Nome", 30, Required),
        }},
        {u"Contatos"_s, {
            col("Cod", AutoIncrement),
            text("Nome", 70, Required),
            text("Contato", 25),
            text("Endereco", 40),
            col("CdBairro", SmallInt),
            col("CdCidade", SmallInt),
            text("Cep", 10),
            text("Fone1", 14),
            text("Fone2", 14),
            text("Celular", 14),
            text("Email", 70),
            text("HomePage", 50),
            col("CdAtividade", SmallInt),
            text("Servicos", 70),
            col("Obs", Memo),
            col("DataCadastro", DateTime),
        }},
        {u"Tarefas"_s, {
            col("Cod", AutoIncrement),
            col("Data", DateTime, Required),
            text("Descricao", 50, Required),
            text("Obs", 50),
            col("Realizado", Boolean),
            col("DataOk", DateTime),
        }},

        // Cash book. Data and Historico are demanded by the screens only: a
        // blanked entry has no date.
        {u"Caixa"_s, {
            col("Cod", AutoIncrement),
            col("Data", DateTime),
            text("Doc", 10),
            text("Historico", 50),
            text("Obs", 50),
            col("Conta1", SmallInt),
            col("Conta2", SmallInt),
            col("Conta3", SmallInt),
            col("CdFormaPagto", Word),
            col("CdTipo", Word),
            col("Credito", Currency),
            col("Debito", Currency),
            col("Saldo", Currency),
            col("Ok", Boolean),
        }},
        {u"CaixaFech"_s, {
            col("Cod", AutoIncrement),
            col("DataInicial", DateTime),
            col("DataFinal", DateTime),
            col("SaldoInicial", Currency),
            col("VrCreditos", Currency),
            col("VrDebitos", Currency),
            col("SaldoFinal", Currency),
            col("Ativo", Boolean),
        }},
        // The removal log: what a cash entry held when the cash screen
        // blanked it (CdCaixa is its Caixa.Cod), and when that happened.
        {u"CaixaExclusao"_s, {
            col("Cod", AutoIncrement),
            col("CdCaixa", Integer),
            col("DataExclusao", DateTime),
            col("Data", DateTime),
            text("Doc", 10),
            text("Historico", 50),
            text("Obs", 50),
            col("Conta1", SmallInt),
            col("Conta2", SmallInt),
            col("Conta3", SmallInt),
            col("CdFormaPagto", Word),
            col("CdTipo", Word),
            col("Credito", Currency),
            col("Debito", Currency),
            col("Ok", Boolean),
        }},

        // Settings and the company record, one row each.
        {u"Config"_s, {
            col("Cod", AutoIncrement),
            col("IndeceVrVenda", Currency),
            col("IndeceVrMinimo", Currency),
        }},
        {u"Ostrel"_s, {
            col("Cod", AutoIncrement),
            text("Nome", 70),
            text("Endereco", 50),
            text("Bairro", 50),
            text("Cidade", 50),
            text("Estado", 2),
            text("Cnpj", 20),
            text("Inscricao", 20),
            text("Fone", 50),
            text("Celular", 50),
            text("Email", 50),
            text("Site", 50),
            text("ImgLogo", 50),
            text("ImgFundo", 150),
            text("BackupOrig", 150),
            text("BackupDest", 150),
            text("Cep", 12),
            text("Rodape", 150),
            text("ChavePix", 77), // the shop's PIX key, for the QR code of quotes and receipts
        }},

        // Orders and quotes. Data is demanded by the order screen only.
        {u"Pedido"_s, {
            col("Cod", AutoIncrement),
            col("CdCliente", Integer), // customers outnumber a 16-bit key over the years
            col("CdVendedor", SmallInt),
            col("Data", DateTime),
            col("VrProdutos", Currency),
            col("VrDesconto", Currency),
            col("VrFrete", Currency),
            col("VrToral", Currency),
            col("BaixaEstoque", Boolean),
            col("CdSituacao", Word),
            col("CdFormaPagto", Word),
            col("DataVecto", DateTime),
            col("Pago", Boolean),
            text("LocalEntrega", 35),
            col("Concluido", Boolean),
            col("Ativo", Boolean),
            text("Contato", 30),
            col("CdTipo", Word),
        }},
        // CdItem is the product's Reg, not its Cod.
        {u"PedidoItens"_s, {
            col("Cod", AutoIncrement),
            col("CdPedido", Integer, Required),
            col("CdCliente", Integer), // customers outnumber a 16-bit key over the years
            col("CdVendedor", SmallInt),
            col("CdFatric", SmallInt),
            col("Data", DateTime),
            col("CdItem", Integer), // Produtos.Reg, a 32-bit key
            col("Qtd", Float, Required),
            col("VrUnitario", Currency),
            col("VrTotal", Currency),
            col("VrTotalMin", Currency),
            col("BaixaEstoque", Boolean),
            col("VrLuc", Currency),
        }},
        {u"PedidoSituacao"_s, {
            col("Cod", AutoIncrement),
            text("Nome", 20),
        }},

        // Purchases.
        {u"Compras"_s, {
            col("Cod", AutoIncrement),
            col("CdCedente", SmallInt, Required),
            col("Data", DateTime, Required),
            text("Doc", 12),
            col("Valor", Currency),
            col("Estok", Boolean),
        }},
        {u"ComprasItens"_s, {
            col("Cod", AutoIncrement),
            col("CdCompra", Integer, Required), // Compras.Cod and Produtos.Reg: 32-bit keys
            col("CdItem", Integer, Required),
            col("Qtd", Float, Required),
            col("VrUnit", Currency, Required),
            col("VrVenda", Currency, Required),
            col("VrMin", Currency, Required),
            col("VrTotal", Currency),
        }},

        // Accounts payable: amounts are floating point here, not currency.
        // Parcela is 7 wide because the instalment-change screen lets 7
        // characters be typed; instalment entry writes at most 5 ("12/12").
        {u"Pagtos"_s, {
            col("Reg", AutoIncrement),
            text("Doc", 10),
            col("CdCedente", SmallInt),
            col("CdConta1", SmallInt),
            col("CdConta2", SmallInt),
            col("CdConta3", SmallInt),
            col("CdForPgto", SmallInt),
            text("Parcela", 7),
            col("Valor", Float),
            col("Juros", Float),
            col("Desconto", Float),
            col("DataReg", DateTime),
            col("DataVcto", DateTime),
            col("DataPgto", DateTime),
            col("PgtoOk", Boolean),
            text("Obs", 40),
        }},

        // The old merchandise list, kept so that existing data carries over;
        // nothing in the program reads or writes it.
        {u"Mercadorias"_s, {
            col("Reg", AutoIncrement),
            col("Codd", Float),
            text("Decircao", 255),
            text("Unid", 255),
            col("qtdd", Float),
            col("VrUnitt", Float),
            col("vrTot", Float),
            col("QtdUltC", Float),
            col("VrUltC", Float),
            col("DataAtuSaldo", DateTime),
            col("DataUltimaCom", DateTime),
            text("Fornecedor", 255),
            col("CdFornec", SmallInt),
        }},

        // The identities of the actions of several rows (a receipt, a
        // posting, a closing...), each written inside the action's own
        // transaction on a server, so that one whose commit's answer the
        // network lost can be looked up: its row is there exactly when the
        // action was saved. A month's are kept.
        {u"AcaoGravada"_s, {
            col("Cod", AutoIncrement),
            text("Ident", 36, true),
            col("Data", DateTime),
        }},
    };
}

// An index to create, with its name derived from the table and the columns instead of stored.
struct Index {
    QString table;
    // The order matters: with CDConta1 before Nome, the index finds the accounts of one parent and
    // gives them already sorted by name, which is the order TbConta2 asks for.
    QStringList columns;
};

// The columns lists are ordered by and searched on. Text columns of an index
// take the column's collation, so name lists come from the index in the
// program's Portuguese order. Estado gets none: its names carry accents, and
// in files made before the order had a name of its own (declared NOCASE) an
// index there would be out of order for every other tool.
const QList<Index>& indexes()
{
    static const QList<Index> list = {
        {u"Produtos"_s, {u"Nome"_s}},
        {u"Produtos"_s, {u"Cod"_s}},
        {u"ProdutosTipo"_s, {u"Nome"_s}},
        {u"ProdutosFabric"_s, {u"Nome"_s}},
        {u"Clientes"_s, {u"Nome"_s}},
        {u"Cidade"_s, {u"Nome"_s}},
        {u"Bairro"_s, {u"Nome"_s}},
        {u"Vendedor"_s, {u"Nome"_s}},
        {u"Cedente"_s, {u"Nome"_s}},
        {u"FormaPagto"_s, {u"Nome"_s}},
        {u"ContaTipo"_s, {u"Nome"_s}},
        {u"Conta1"_s, {u"Nome"_s}},
        {u"Conta2"_s, {u"CDConta1"_s, u"Nome"_s}},
        {u"Conta3"_s, {u"CdConta2"_s, u"Nome"_s}},
        {u"ContatosAtiv"_s, {u"Nome"_s}},
        {u"Contatos"_s, {u"Nome"_s}},
        {u"Tarefas"_s, {u"Data"_s}},
        {u"Caixa"_s, {u"Data"_s, u"Cod"_s}},
        {u"Caixa"_s, {u"Ok"_s, u"CdTipo"_s}},
        {u"CaixaFech"_s, {u"Ativo"_s}},
        {u"CaixaExclusao"_s, {u"DataExclusao"_s}},
        {u"Pedido"_s, {u"Concluido"_s, u"Pago"_s}},
        {u"Pedido"_s, {u"Data"_s}},
        {u"Pedido"_s, {u"CdCliente"_s}},
        {u"PedidoItens"_s, {u"CdPedido"_s}},
        {u"PedidoItens"_s, {u"Data"_s}},
        {u"PedidoItens"_s, {u"CdItem"_s}},
        {u"Compras"_s, {u"Data"_s}},
        {u"ComprasItens"_s, {u"CdCompra"_s}},
        {u"Pagtos"_s, {u"DataVcto"_s}},
        {u"Pagtos"_s, {u"CdCedente"_s}},
        {u"Pagtos"_s, {u"PgtoOk"_s, u"DataVcto"_s}},
        {u"AcaoGravada"_s, {u"Ident"_s}},
        {u"AcaoGravada"_s, {u"Data"_s}},
    };
    return list;
}

// Takes the name from the database layer, so that the columns declared here and the code there
// speak of the same collation.
QString textCollation()
{
    return QString::fromLatin1(db::TextCollation);
}

// Wraps a name in double quotes and doubles any inside it, so a"b becomes "a""b". The copy is
// needed because replace() changes the string it is called on.
QString quoted(const QString& identifier)
{
    return u'"' + QString(identifier).replace(u'"', u"\"\""_s) + u'"';
}

// The same for a text value, with single quotes: d'Oeste becomes 'd''Oeste'. The result includes
// its quotes and goes into a statement as it is.
QString literal(const QString& value)
{
    return u'\'' + QString(value).replace(u'\'', u"''"_s) + u'\'';
}

QString declaration(const Column& column)
{
    const QString notNull = column.required ? u" NOT NULL"_s : QString();
    switch (column.type) {
    case AutoIncrement: return u"INTEGER PRIMARY KEY AUTOINCREMENT"_s;
    case Integer:       return u"INTEGER"_s + notNull;
    case LargeInt:      return u"BIGINT"_s + notNull;
    case Word:          return u"WORD INTEGER"_s + notNull;
    case SmallInt:      return u"SMALLINT"_s + notNull;
    case Float:         return u"FLOAT"_s + notNull;
    case Currency:      return u"CURRENCY INTEGER"_s + notNull;
    case DateTime:      return u"DATETIME TEXT"_s + notNull;
    case Boolean:       return u"BOOLEAN INTEGER NOT NULL DEFAULT 0"_s;
    case Text:          return u"VARCHAR(%1)"_s.arg(column.size) + notNull + u" COLLATE "_s + textCollation();
    case Memo:          return u"MEMO TEXT"_s + notNull + u" COLLATE "_s + textCollation();
    }
    Q_UNREACHABLE();
}

// Finds a table by its exact name, case included. The name must exist: an unknown one runs into
// Q_UNREACHABLE(), which is undefined behaviour in a release build. The reference points into the
// list kept by tables() and stays valid.
const Table& tableNamed(const QString& name)
{
    for (const Table& table : tables())
        if (table.name == name)
            return table;
    Q_UNREACHABLE();
}

// Returns a quoted literal ready for a VALUES list. Year first and zero-padded, such texts sort in
// time order, which the DATETIME TEXT columns depend on.
QString dateAtMidnight(const QDate& day)
{
    return literal(day.toString(u"yyyy-MM-dd"_s) + u" 00:00:00"_s);
}

}  // namespace

// The list is built on the first call and then shared, so callers may keep references to its
// tables. Initialisation of a local static is thread-safe in C++.
const QList<Table>& tables()
{
    static const QList<Table> list = buildTables();
    return list;
}

namespace {

// ProdutosTipo, for example, becomes CREATE TABLE "ProdutosTipo" with "Cod" INTEGER PRIMARY KEY
// AUTOINCREMENT and "Nome" VARCHAR(30) NOT NULL plus the collation. Both parts go in through one
// arg() call, so a percent sign followed by a digit in the first could not be taken for a
// placeholder.
QString createTable(const Table& table)
{
    QStringList columns;
    for (const Column& column : table.columns)
        columns << quoted(column.name) + u' ' + declaration(column);
    return u"CREATE TABLE %1 (%2)"_s.arg(quoted(table.name), columns.join(u", "_s));
}

QString createIndex(const Index& index)
{
    QStringList columns;
    for (const QString& column : index.columns)
        columns << quoted(column);
    // Index names share one namespace in the database, so the table and all the columns go into
    // the name. The two indexes on Caixa become ix_Caixa_Data_Cod and ix_Caixa_Ok_CdTipo.
    const QString name = u"ix_"_s + index.table + u'_' + index.columns.join(u'_');
    return u"CREATE INDEX %1 ON %2 (%3)"_s.arg(quoted(name), quoted(index.table), columns.join(u", "_s));
}

}  // namespace

namespace {

// The column's type as the file's engine reports it (PRAGMA table_info):
// its declaration up to the first constraint.
QString fileType(const Column& column)
{
    switch (column.type) {
    case AutoIncrement: return u"INTEGER"_s;
    case Integer:       return u"INTEGER"_s;
    case LargeInt:      return u"BIGINT"_s;
    case Word:          return u"WORD INTEGER"_s;
    case SmallInt:      return u"SMALLINT"_s;
    case Float:         return u"FLOAT"_s;
    case Currency:      return u"CURRENCY INTEGER"_s;
    case DateTime:      return u"DATETIME TEXT"_s;
    case Boolean:       return u"BOOLEAN INTEGER"_s;
    case Text:          return u"VARCHAR(%1)"_s.arg(column.size);
    case Memo:          return u"MEMO TEXT"_s;
    }
    Q_UNREACHABLE();
}

// PostgreSQL folds unquoted names to lower case, so a lower-case name is found by a query that
// writes it unquoted in any case. CDConta1 and CdConta1 both become cdconta1. The quotes keep a
// name valid even if it is a reserved word.
QString serverName(const QString& name)
{
    return quoted(name.toLower());
}

// Widths stay the field layer's to enforce, as on the file: a text column
// is text.
QString serverDeclaration(const Column& column)
{
    const QString notNull = column.required ? u" NOT NULL"_s : QString();
    const QString collation = u" COLLATE "_s + textCollation().toLower();
    switch (column.type) {
    case AutoIncrement: return u"bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"_s;
    case Integer:
    case LargeInt:
    case Currency:      return u"bigint"_s + notNull;
    case Word:
    case SmallInt:      return u"integer"_s + notNull;
    case Float:         return u"double precision"_s + notNull;
    case DateTime:      return u"text COLLATE ucs_basic"_s + notNull;
    case Boolean:       return u"integer NOT NULL DEFAULT 0"_s;
    case Text:
    case Memo:          return u"text"_s + collation + notNull;
    }
    Q_UNREACHABLE();
}

}  // namespace

namespace {

QStringList serverTableStatements(const Table& table)
{
    QStringList columns;
    for (const Column& column : table.columns)
        columns << serverName(column.name) + u' ' + serverDeclaration(column);
    QStringList statements{u"CREATE TABLE %1 (%2)"_s.arg(serverName(table.name), columns.join(u", "_s)),
                           u"COMMENT ON TABLE %1 IS %2"_s.arg(serverName(table.name), literal(table.name))};
    for (const Column& column : table.columns)
        statements << serverCommentStatement({table.name, column.name});
    return statements;
}

// Differs from createIndex() in the lower-case names and the place of NULL, which PostgreSQL puts
// last in an ascending index unless told otherwise.
QString serverIndex(const Index& index)
{
    QStringList columns;
    // NULL first, as the file sorts it (and as the server engine asks).
    for (const QString& column : index.columns)
        columns << serverName(column) + u" NULLS FIRST"_s;
    // The name is put together in mixed case and lowered by serverName(), so the Conta2 index is
    // called ix_conta2_cdconta1_nome.
    const QString name = u"ix_"_s + index.table + u'_' + index.columns.join(u'_');
    return u"CREATE INDEX %1 ON %2 (%3)"_s.arg(serverName(name), serverName(index.table), columns.join(u", "_s));
}

}  // namespace

QStringList serverCreateStatements()
{
    QStringList statements{u"CREATE COLLATION %1 (provider = icu, locale = 'pt-BR-u-ks-level2', deterministic = false)"_s
                               .arg(textCollation().toLower())};
    for (const Table& table : tables())
        statements << serverTableStatements(table);
    for (const Index& index : indexes())
        statements << serverIndex(index);
    statements << serverRuleStatements();
    return statements;
}

QStringList serverRuleStatements()
{
    // An open entry written while a closing on another terminal holds the
    // open period (its UPDATE locks the row) waits for that closing, so
    // that the closing, which reads the open entries after taking the
    // period, lists every entry written before it; and an entry that had
    // to wait is saved into the period the closing opened, dated at its
    // first day when it was dated inside the period just closed. Entries
    // written with no closing under way share the lock and never wait for
    // each other.
    return {
        u"CREATE OR REPLACE FUNCTION caixa_periodo_aberto() RETURNS trigger LANGUAGE plpgsql AS $$\n"
        "DECLARE inicio text;\n"
        "BEGIN\n"
        "  IF NEW.ok <> 0 OR NEW.cdtipo NOT IN (2, 3) THEN RETURN NEW; END IF;\n"
        "  PERFORM 1 FROM caixafech WHERE ativo = 1 FOR SHARE SKIP LOCKED;\n"
        "  IF FOUND OR NOT EXISTS (SELECT 1 FROM caixafech WHERE ativo = 1) THEN RETURN NEW; END IF;\n"
        "  PERFORM 1 FROM caixafech WHERE ativo = 1 FOR SHARE;\n"
        "  SELECT datainicial INTO inicio FROM caixafech WHERE ativo = 1 ORDER BY cod LIMIT 1 FOR SHARE;\n"
        "  IF TG_OP = 'INSERT' AND inicio IS NOT NULL AND NEW.data < inicio THEN NEW.data = inicio; END IF;\n"
        "  RETURN NEW;\n"
        "END $$"_s,
        u"CREATE OR REPLACE TRIGGER caixa_periodo_aberto BEFORE INSERT OR UPDATE OF ok, cdtipo, data, credito, debito "
        "ON caixa FOR EACH ROW EXECUTE FUNCTION caixa_periodo_aberto()"_s,
    };
}

// For one table added to a server database already in use. It does not create the collation, which
// must be there from the full set of statements; creating it twice would be an error.
QStringList serverCreateStatements(const QString& table)
{
    QStringList statements = serverTableStatements(tableNamed(table));
    for (const Index& index : indexes())
        if (index.table == table)
            statements << serverIndex(index);
    return statements;
}

// The file's counterpart of the server list. No statement creates the collation here, because
// SQLite takes collations from the connection: it must be registered there before these statements
// run.
QStringList createStatements()
{
    QStringList statements;
    for (const Table& table : tables())
        statements << createTable(table);
    for (const Index& index : indexes())
        statements << createIndex(index);
    return statements;
}

const QStringList& addedTables()
{
    static const QStringList list{u"CaixaExclusao"_s, u"AcaoGravada"_s};
    return list;
}

const QList<ColumnRef>& addedColumns()
{
    static const QList<ColumnRef> list{{u"Ostrel"_s, u"ChavePix"_s}};
    return list;
}

const QList<ColumnRef>& widenedColumns()
{
    static const QList<ColumnRef> list{{u"Produtos"_s, u"Cod"_s}};
    return list;
}

const Column& columnOf(const ColumnRef& ref)
{
    for (const Column& column : tableNamed(ref.table).columns)
        if (column.name == ref.column)
            return column;
    Q_UNREACHABLE();
}

QString addColumnStatement(const ColumnRef& ref, bool server)
{
    const Column& column = columnOf(ref);
    if (server)
        return u"ALTER TABLE %1 ADD COLUMN %2 %3"_s.arg(serverName(ref.table), serverName(column.name),
                                                        serverDeclaration(column));
    return u"ALTER TABLE %1 ADD COLUMN %2 %3"_s.arg(quoted(ref.table), quoted(column.name), declaration(column));
}

QString serverCommentStatement(const ColumnRef& ref)
{
    const Column& column = columnOf(ref);
    return u"COMMENT ON COLUMN %1.%2 IS %3"_s.arg(serverName(ref.table), serverName(column.name),
                                                  literal(serverCommentOf(column)));
}

QString serverWidenStatement(const ColumnRef& ref)
{
    return u"ALTER TABLE %1 ALTER COLUMN %2 TYPE bigint"_s.arg(serverName(ref.table), serverName(columnOf(ref).name));
}

QString fileTypeOf(const Column& column)
{
    return fileType(column);
}

QString serverCommentOf(const Column& column)
{
    return column.name + u' ' + fileType(column);
}

// For one table added to a file already in use: the table first, then those of the indexes that
// name it.
QStringList createStatements(const QString& table)
{
    QStringList statements{createTable(tableNamed(table))};
    for (const Index& index : indexes())
        if (index.table == table)
            statements << createIndex(index);
    return statements;
}

// Returns the INSERTs for a database whose tables have just been created and are still empty. The
// rows carry fixed keys, so running them a second time would fail on the primary key. The day
// given is used for the start of the first cash period and the registration of the first customer.
QStringList startingRowStatements(const QDate& today)
{
    QStringList statements;

    // The codes are written out because other tables refer to them: CdTipo of the three account
    // tables is looked up in Cod here, so 2 shows as Crédito.
    statements << u"INSERT INTO \"ContaTipo\" (\"Cod\", \"Nome\") VALUES "
                  "(1, 'Neutro'), (2, 'Crédito'), (3, 'Débito')"_s;

    // The 26 states and the Federal District, in alphabetical order of name.
    static const char16_t* const states[][2] = {
        {u"Acre", u"AC"},
        {u"Alagoas", u"AL"},
        {u"Amapá", u"AP"},
        {u"Amazonas", u"AM"},
        {u"Bahia", u"BA"},
        {u"Ceará", u"CE"},
        {u"Distrito Federal", u"DF"},
        {u"Espírito Santo", u"ES"},
        {u"Goiás", u"GO"},
        {u"Maranhão", u"MA"},
        {u"Mato Grosso", u"MT"},
        {u"Mato Grosso do Sul", u"MS"},
        {u"Minas Gerais", u"MG"},
        {u"Pará", u"PA"},
        {u"Paraíba", u"PB"},
        {u"Paraná", u"PR"},
        {u"Pernambuco", u"PE"},
        {u"Piauí", u"PI"},
        {u"Rio de Janeiro", u"RJ"},
        {u"Rio Grande do Norte", u"RN"},
        {u"Rio Grande do Sul", u"RS"},
        {u"Rondônia", u"RO"},
        {u"Roraima", u"RR"},
        {u"Santa Catarina", u"SC"},
        {u"São Paulo", u"SP"},
        {u"Sergipe", u"SE"},
        {u"Tocantins", u"TO"},
    };
    // All states go into one INSERT. Their codes come from the position in the array: Acre is 1,
    // São Paulo 25 and Tocantins 27. Reordering the array would give new databases other codes
    // than those already stored in existing ones, where Cidade.CdEstado refers to them.
    QStringList stateRows;
    int cod = 0;
    // The first arg() fills the code, the second the two texts, quoted by literal(); the first
    // pass yields (1, 'Acre', 'AC').
    for (const auto& state : states)
        stateRows << u"(%1, %2, %3)"_s.arg(++cod).arg(literal(QString::fromUtf16(state[0])),
                                                        literal(QString::fromUtf16(state[1])));
    statements << u"INSERT INTO \"Estado\" (\"Cod\", \"Nome\", \"Sigla\") VALUES "_s + stateRows.join(u", "_s);

    // A single row with both values at 0, so a reader finds numbers here and not NULL.
    statements << u"INSERT INTO \"Config\" (\"Cod\", \"IndeceVrVenda\", \"IndeceVrMinimo\") VALUES (1, 0, 0)"_s;

    // The company row: every text empty except the name and the footer,
    // which the printouts show until the shop fills in its own.
    QStringList companyColumns{quoted(u"Cod"_s)};
    // The names and the values grow in step, and the same position in both lists belongs to one
    // column. Cod is put in by hand because the loop takes text columns only.
    QStringList companyValues{u"1"_s};
    for (const Column& column : tableNamed(u"Ostrel"_s).columns) {
        // Passes over Cod, the one column of this table that is not text. A text column added to
        // the table later gets an empty string here without further work; one of another type
        // would be left out of the INSERT.
        if (column.type != Text)
            continue;
        companyColumns << quoted(column.name);
        if (column.name == u"Nome")
            companyValues << u"'Nome da Empresa'"_s;
        else if (column.name == u"Rodape")
            companyValues << u"'Obrigado pela preferência!'"_s;
        else
            companyValues << u"''"_s;
    }
    statements << u"INSERT INTO \"Ostrel\" (%1) VALUES (%2)"_s.arg(companyColumns.join(u", "_s),
                                                                   companyValues.join(u", "_s));

    // The first open cash period starts today with nothing in the till.
    statements << u"INSERT INTO \"CaixaFech\" (\"Cod\", \"DataInicial\", \"SaldoInicial\", \"Ativo\") "
                  "VALUES (1, %1, 0, 1)"_s.arg(dateAtMidnight(today));

    // Fixed codes again, from 1 for an open order to 4 for a cancelled one.
    statements << u"INSERT INTO \"PedidoSituacao\" (\"Cod\", \"Nome\") VALUES "
                  "(1, 'Aberto'), (2, 'Concluído'), (3, 'Recebido'), (4, 'Cancelado')"_s;

    // The walk-in customer every new order starts with.
    statements << u"INSERT INTO \"Clientes\" (\"Cod\", \"Nome\", \"DataCadastro\", \"Ativo\") "
                  "VALUES (1, 'CONSUMIDOR', %1, 1)"_s.arg(dateAtMidnight(today));

    return statements;
}

// Recognises a database by its mark if it has one, and otherwise by its tables. Connection::open()
// receives this function for a file, while TTab::connectDatabase() calls it directly for a server.
bool isShopDatabase(db::Connection& connection)
{
    const qint64 id = connection.isServer() ? 0 : connection.scalar(u"PRAGMA application_id"_s).toInt();
    // A mark that is set decides alone: a file marked by another program is refused even if it has
    // tables with these names, and one with this program's mark is accepted without looking at its
    // tables.
    if (id != 0)
        return id == ApplicationId;
    // Files made before the mark: the company table and the movement tables.
    for (const char* table : {"Ostrel", "Produtos", "Pedido", "Caixa"})
        if (!connection.hasTable(QString::fromLatin1(table)))
            return false;
    return true;
}

}  // namespace data::schema
