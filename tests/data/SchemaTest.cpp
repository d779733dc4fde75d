#include "data/Schema.h"
#include "platform/db/engine/TextSql.h"

#include <QRegularExpression>
#include <QVariant>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <optional>

using namespace data::schema;
using namespace Qt::StringLiterals;

namespace {

// A new database built in memory from the schema, read back through the raw
// C API so that nothing of our own database layer stands in between.
class SchemaTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body but still run TearDown, so the
    // handle is closed even after a half-built schema.
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        // Has to come before the schema: the text columns and their indexes name the PTBR
        // collation, which plain SQLite does not have, and it refuses a CREATE that names an
        // unknown collation.
        ASSERT_EQ(db::registerTextFunctions(db), SQLITE_OK);
        for (const QString& sql : createStatements())
            ASSERT_TRUE(exec(sql)) << sql.toStdString();
        // The date is passed in and not read from the clock, so the rows that carry it can be
        // compared with a literal such as 2024-03-15 00:00:00.
        for (const QString& sql : startingRowStatements(today))
            ASSERT_TRUE(exec(sql)) << sql.toStdString();
    }

    // Closing a null handle does nothing, and sqlite3_close refuses a connection with open
    // statements, which is why rows() finalizes its statement before it returns.
    void TearDown() override { sqlite3_close(db); }

    // Runs SQL that gives no rows back. The failure is recorded here with the SQL text, and the
    // result is returned so that the caller can stop with ASSERT_TRUE.
    bool exec(const QString& sql)
    {
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
        if (rc != SQLITE_OK)
            ADD_FAILURE() << (error ? error : "") << "\n  in: " << sql.toStdString();
        // SQLite allocates the message, so it must be released with its own function; on success
        // the pointer is still null and the call does nothing.
        sqlite3_free(error);
        return rc == SQLITE_OK;
    }

    // Every row of a query, each value as integer, double, text or null.
    QList<QVariantList> rows(const QString& sql)
    {
        QList<QVariantList> result;
        sqlite3_stmt* stmt = nullptr;
        // When preparing fails, SQLite leaves the statement null, so the early return has nothing
        // to finalize.
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db) << "\n  in: " << sql.toStdString();
            return result;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QVariantList row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                // The type is asked before the value is read, since SQLite leaves the type
                // undefined once a column getter has converted the value.
                switch (sqlite3_column_type(stmt, i)) {
                case SQLITE_INTEGER: row << QVariant(qint64(sqlite3_column_int64(stmt, i))); break;
                case SQLITE_FLOAT:   row << QVariant(sqlite3_column_double(stmt, i)); break;
                case SQLITE_NULL:    row << QVariant(); break;
                default:
                    // The pointer belongs to SQLite and holds only until the next step or
                    // finalize, so the text is copied into a QString at once.
                    row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
                }
            }
            result << row;
        }
        sqlite3_finalize(stmt);
        return result;
    }

    // First column of the first row, for queries that give one value. An empty result is recorded
    // as a failure, because the empty QVariant returned would read as 0 and could satisfy a test
    // that expects a count of 0.
    QVariant value(const QString& sql)
    {
        const QList<QVariantList> all = rows(sql);
        if (all.isEmpty() || all.first().isEmpty()) {
            ADD_FAILURE() << "no value from: " << sql.toStdString();
            return {};
        }
        return all.first().first();
    }

    struct Info { QString type; bool notNull; bool pk; };

    // The column as PRAGMA table_info reports it; names must match exactly.
    std::optional<Info> info(const QString& table, const QString& column)
    {
        // The fields of table_info are, by position, cid, name, type, notnull, default and pk,
        // hence 1, 2, 3 and 5 here. A table that does not exist gives no rows and so ends as
        // nullopt, not as an error.
        for (const QVariantList& row : rows(u"PRAGMA table_info(\"%1\")"_s.arg(table)))
            if (row[1].toString() == column)
                return Info{row[2].toString(), row[3].toInt() != 0, row[5].toInt() != 0};
        return std::nullopt;
    }

    // Fixed, so that the expected texts of the starting rows do not depend on the day the tests
    // run.
    const QDate today{2024, 3, 15};
    sqlite3* db = nullptr;
};

// GoogleTest prints a std::string as readable text when a comparison fails, and it compares
// directly with the plain C strings of the case tables.
std::string str(const QString& s) { return s.toStdString(); }

// Expectations written out by hand, not taken from tables(), so that a change of the schema's own
// list is noticed here. Column names are compared with case, so qtdd and CDConta1 have to stay
// spelled exactly so.
TEST_F(SchemaTest, DeclaresColumnsWithTheirTypesAndSpellings)
{
    struct Case { const char* table; const char* column; const char* type; bool notNull; };
    // In the two-word types the second word decides how SQLite stores the value: a type containing
    // INT gets integer affinity, one containing TEXT gets text affinity. DATETIME alone would be
    // numeric.
    const Case cases[] = {
        {"Produtos", "Reg", "INTEGER", false},
        {"Produtos", "Cod", "BIGINT", false}, // a barcode of 13 digits
        {"Produtos", "CdTipo", "WORD INTEGER", false},
        {"Produtos", "CdFornecedor", "SMALLINT", false},
        {"Produtos", "QtdEstoque", "FLOAT", false},
        {"Produtos", "VrVenda", "CURRENCY INTEGER", false},
        {"Produtos", "DataUltCp", "DATETIME TEXT", false},
        {"Produtos", "EstoqMin", "BOOLEAN INTEGER", true},
        {"Produtos", "Nome", "VARCHAR(50)", true},
        {"Contatos", "Obs", "MEMO TEXT", false},
        {"Tarefas", "Data", "DATETIME TEXT", true},
        {"PedidoItens", "CdPedido", "INTEGER", true},
        {"ComprasItens", "VrUnit", "CURRENCY INTEGER", true},
        // required on a screen only
        {"Caixa", "Data", "DATETIME TEXT", false},
        {"Caixa", "Historico", "VARCHAR(50)", false},
        {"Pedido", "Data", "DATETIME TEXT", false},
        {"Vendedor", "NomePedido", "VARCHAR(12)", false},
        {"Vendedor", "Conta1", "SMALLINT", false},
        // codes held as text
        {"Vendedor", "CdBairro", "VARCHAR(50)", false},
        {"Pagtos", "Parcela", "VARCHAR(7)", false},
        {"Pagtos", "Valor", "FLOAT", false},
        // spellings as they are
        {"Pedido", "VrToral", "CURRENCY INTEGER", false},
        {"PedidoItens", "CdFatric", "SMALLINT", false},
        {"Conta2", "CDConta1", "WORD INTEGER", false},
        {"Conta3", "CdConta2", "SMALLINT", false},
        {"Config", "IndeceVrVenda", "CURRENCY INTEGER", false},
        {"Config", "IndeceVrMinimo", "CURRENCY INTEGER", false},
        {"Mercadorias", "Reg", "INTEGER", false},
        {"Mercadorias", "Codd", "FLOAT", false},
        {"Mercadorias", "Decircao", "VARCHAR(255)", false},
        {"Mercadorias", "qtdd", "FLOAT", false},
        {"Mercadorias", "VrUnitt", "FLOAT", false},
        {"Mercadorias", "vrTot", "FLOAT", false},
        {"Mercadorias", "QtdUltC", "FLOAT", false},
        {"Mercadorias", "VrUltC", "FLOAT", false},
        {"Mercadorias", "DataAtuSaldo", "DATETIME TEXT", false},
        {"Mercadorias", "DataUltimaCom", "DATETIME TEXT", false},
        {"Mercadorias", "CdFornec", "SMALLINT", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const auto column = info(QString::fromLatin1(c.table), QString::fromLatin1(c.column));
        // Stops before the optional is read, since dereferencing an empty one is undefined.
        ASSERT_TRUE(column.has_value());
        EXPECT_EQ(str(column->type), c.type);
        EXPECT_EQ(column->notNull, c.notNull);
    }
}

// Compares the schema's description with the stored tables position by position, so a column that
// is swapped, missing or extra fails even if its type is right.
TEST_F(SchemaTest, EveryColumnIsStoredInOrderWithTheDeclaredTypeOfItsKind)
{
    // The declared type written out a second time, apart from the code that builds the CREATE
    // statements. A text column of size 50 gives VARCHAR(50); a kind without a case gives an empty
    // string, which matches no declared type.
    auto declared = [](const Column& c) -> QString {
        switch (c.type) {
        case ColumnType::AutoIncrement: return u"INTEGER"_s;
        case ColumnType::Integer:       return u"INTEGER"_s;
        case ColumnType::LargeInt:      return u"BIGINT"_s;
        case ColumnType::Word:          return u"WORD INTEGER"_s;
        case ColumnType::SmallInt:      return u"SMALLINT"_s;
        case ColumnType::Float:         return u"FLOAT"_s;
        case ColumnType::Currency:      return u"CURRENCY INTEGER"_s;
        case ColumnType::DateTime:      return u"DATETIME TEXT"_s;
        case ColumnType::Boolean:       return u"BOOLEAN INTEGER"_s;
        case ColumnType::Text:          return u"VARCHAR(%1)"_s.arg(c.size);
        case ColumnType::Memo:          return u"MEMO TEXT"_s;
        }
        return {};
    };

    QStringList names;
    for (const Table& table : tables()) {
        names << table.name;
        const QList<QVariantList> stored = rows(u"PRAGMA table_info(\"%1\")"_s.arg(table.name));
        // The sizes must agree before the loop, which uses one index for both lists.
        ASSERT_EQ(stored.size(), table.columns.size()) << str(table.name);
        for (qsizetype i = 0; i < stored.size(); ++i) {
            const Column& c = table.columns[i];
            SCOPED_TRACE(str(table.name + u'.' + c.name));
            EXPECT_EQ(str(stored[i][1].toString()), str(c.name));
            EXPECT_EQ(str(stored[i][2].toString()), str(declared(c)));
            // A boolean is NOT NULL even when it is not marked required, so it never has a third
            // state beside true and false.
            EXPECT_EQ(stored[i][3].toInt() != 0, c.required || c.type == ColumnType::Boolean);
            EXPECT_EQ(stored[i][5].toInt() != 0, c.type == ColumnType::AutoIncrement);
            // A size belongs to text columns alone; in other kinds it must not be positive, and a
            // text column without one would be declared VARCHAR(0).
            EXPECT_EQ(c.size > 0, c.type == ColumnType::Text);
        }
        // Every table has its key first; it keeps counting after removed rows.
        EXPECT_EQ(table.columns.first().type, ColumnType::AutoIncrement) << str(table.name);
        // table_info does not report AUTOINCREMENT, so it is looked for in the CREATE text that
        // SQLite keeps in sqlite_master.
        EXPECT_TRUE(value(u"SELECT sql FROM sqlite_master WHERE name = '%1'"_s.arg(table.name))
                        .toString().contains(u"AUTOINCREMENT"_s)) << str(table.name);
    }

    // The order counts as well as the names, since both lists are joined into one string before
    // they are compared.
    const QStringList expected{
        u"Produtos"_s, u"ProdutosTipo"_s, u"ProdutosFabric"_s, u"Clientes"_s, u"Cidade"_s, u"Estado"_s,
        u"Bairro"_s, u"Vendedor"_s, u"Cedente"_s, u"FormaPagto"_s, u"ContaTipo"_s, u"Conta1"_s,
        u"Conta2"_s, u"Conta3"_s, u"ContatosAtiv"_s, u"Contatos"_s, u"Tarefas"_s, u"Caixa"_s,
        u"CaixaFech"_s, u"CaixaExclusao"_s, u"Config"_s, u"Ostrel"_s, u"Pedido"_s, u"PedidoItens"_s, u"PedidoSituacao"_s,
        u"Compras"_s, u"ComprasItens"_s, u"Pagtos"_s, u"Mercadorias"_s, u"AcaoGravada"_s};
    EXPECT_EQ(str(names.join(u' ')), str(expected.join(u' ')));
    // Catches a table that is created but missing from tables(). SQLite makes sqlite_sequence by
    // itself for the AUTOINCREMENT keys, so it is left out of the count.
    EXPECT_EQ(value(u"SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                    "AND name <> 'sqlite_sequence'"_s).toInt(), expected.size());
}

TEST_F(SchemaTest, IndexesServeTheListOrders)
{
    // Each entry is the index name followed by its key columns in key order, as the loop below
    // builds it: ix_Caixa_Data_Cod on Data and Cod becomes "ix_Caixa_Data_Cod Data Cod".
    const QStringList expected{
        u"ix_Produtos_Nome Nome"_s, u"ix_Produtos_Cod Cod"_s, u"ix_ProdutosTipo_Nome Nome"_s,
        u"ix_ProdutosFabric_Nome Nome"_s, u"ix_Clientes_Nome Nome"_s, u"ix_Cidade_Nome Nome"_s,
        u"ix_Bairro_Nome Nome"_s, u"ix_Vendedor_Nome Nome"_s, u"ix_Cedente_Nome Nome"_s,
        u"ix_FormaPagto_Nome Nome"_s, u"ix_ContaTipo_Nome Nome"_s, u"ix_Conta1_Nome Nome"_s,
        u"ix_Conta2_CDConta1_Nome CDConta1 Nome"_s, u"ix_Conta3_CdConta2_Nome CdConta2 Nome"_s,
        u"ix_ContatosAtiv_Nome Nome"_s, u"ix_Contatos_Nome Nome"_s, u"ix_Tarefas_Data Data"_s,
        u"ix_Caixa_Data_Cod Data Cod"_s, u"ix_Caixa_Ok_CdTipo Ok CdTipo"_s, u"ix_CaixaFech_Ativo Ativo"_s,
        u"ix_CaixaExclusao_DataExclusao DataExclusao"_s,
        u"ix_Pedido_Concluido_Pago Concluido Pago"_s, u"ix_Pedido_Data Data"_s,
        u"ix_Pedido_CdCliente CdCliente"_s, u"ix_PedidoItens_CdPedido CdPedido"_s,
        u"ix_PedidoItens_Data Data"_s, u"ix_PedidoItens_CdItem CdItem"_s, u"ix_Compras_Data Data"_s,
        u"ix_ComprasItens_CdCompra CdCompra"_s, u"ix_Pagtos_DataVcto DataVcto"_s,
        u"ix_Pagtos_CdCedente CdCedente"_s, u"ix_Pagtos_PgtoOk_DataVcto PgtoOk DataVcto"_s,
        u"ix_AcaoGravada_Ident Ident"_s, u"ix_AcaoGravada_Data Data"_s};

    // Index name with its key columns; a text key must sort with the
    // column's own (case-insensitive) collation, or ordered lists sort anew.
    QStringList found;
    // An index that SQLite makes for a constraint has a null sql and is left out. The rowid order
    // of sqlite_master is the order of creation, which the expected list follows.
    for (const QVariantList& index : rows(u"SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' "
                                          "AND sql IS NOT NULL ORDER BY rowid"_s)) {
        QString entry = index[0].toString();
        // In index_xinfo, field 2 is the column name, 4 the collation and 5 whether the column is
        // part of the key.
        for (const QVariantList& key : rows(u"PRAGMA index_xinfo(\"%1\")"_s.arg(index[0].toString()))) {
            if (key[5].toInt() == 0)
                continue;  // the rowid that ends every index entry
            entry += u' ' + key[2].toString();
            const auto column = info(index[1].toString(), key[2].toString());
            // Only VARCHAR counts as text here. A DATETIME TEXT key stays BINARY, which is enough
            // because dates written year first already sort by time.
            const bool isText = column && column->type.startsWith(u"VARCHAR"_s);
            EXPECT_EQ(str(key[4].toString()), isText ? "PTBR" : "BINARY") << str(entry);
        }
        found << entry;
    }
    EXPECT_EQ(found, expected);

    // No index on Estado: it is read in stored order and its names carry
    // accents, which in files declared NOCASE other tools order differently.
    EXPECT_EQ(value(u"SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Estado'"_s).toInt(), 0);

    // The lists walk the index instead of sorting.
    const char* const lists[] = {
        "SELECT * FROM \"Clientes\" ORDER BY \"Nome\"",
        "SELECT * FROM \"Conta2\" WHERE \"CdConta1\" = 1 ORDER BY \"Nome\"",
        "SELECT * FROM \"Caixa\" WHERE \"Data\" >= '2024-03-01' ORDER BY \"Data\", \"Cod\"",
        "SELECT * FROM \"Pagtos\" WHERE \"PgtoOk\" = 0 ORDER BY \"DataVcto\"",
        "SELECT * FROM \"Produtos\" WHERE \"Nome\" >= 'parafuso' ORDER BY \"Nome\"",
    };
    // An equality on the first key column leaves the index ordered by the next one, so PgtoOk = 0
    // can be listed by DataVcto without a sort. SQLite column names ignore case, so CdConta1 finds
    // CDConta1.
    for (const char* sql : lists) {
        QString plan;
        // The last column of EXPLAIN QUERY PLAN is the readable step.
        for (const QVariantList& step : rows(u"EXPLAIN QUERY PLAN "_s + QString::fromLatin1(sql)))
            plan += step.last().toString() + u"; "_s;
        EXPECT_TRUE(plan.contains(u"INDEX ix_"_s)) << sql << "\n  " << str(plan);
        // SQLite reports a separate sort as a temporary B-tree, so this text would mean the index
        // was used for finding rows but not for their order.
        EXPECT_FALSE(plan.contains(u"TEMP B-TREE"_s)) << sql << "\n  " << str(plan);
    }
}

TEST_F(SchemaTest, NewDatabaseHasItsStartingRows)
{
    // Tables not named here must be empty in a new database: the loop below starts from 0 and
    // raises it only on a matching name.
    const QList<std::pair<QString, int>> counts{
        {u"ContaTipo"_s, 3}, {u"Estado"_s, 27}, {u"Config"_s, 1}, {u"Ostrel"_s, 1},
        {u"CaixaFech"_s, 1}, {u"PedidoSituacao"_s, 4}, {u"Clientes"_s, 1}};
    for (const Table& table : tables()) {
        int expected = 0;
        for (const auto& [name, count] : counts)
            if (name == table.name)
                expected = count;
        EXPECT_EQ(value(u"SELECT count(*) FROM \"%1\""_s.arg(table.name)).toInt(), expected) << str(table.name);

        // Every starting text fits its column.
        for (const Column& c : table.columns) {
            if (c.type != ColumnType::Text)
                continue;
            // SQLite does not enforce the length in VARCHAR(n), so a longer starting text would be
            // stored without an error. For an empty table max() is null, and coalesce turns it
            // into 0.
            EXPECT_LE(value(u"SELECT coalesce(max(length(\"%1\")), 0) FROM \"%2\""_s.arg(c.name, table.name))
                          .toInt(), c.size) << str(table.name + u'.' + c.name);
        }
    }

    using Row = QVariantList;
    const QVariant null;
    // Each query must give exactly one row, which is why the lists are folded with group_concat.
    // The search for 'consumidor' finds CONSUMIDOR because the column's collation ignores case.
    const struct { const char* sql; Row row; } cases[] = {
        {"SELECT Cod, Nome, Ativo, DataCadastro FROM Clientes WHERE Nome = 'consumidor'",
         {1, u"CONSUMIDOR"_s, 1, u"2024-03-15 00:00:00"_s}},
        {"SELECT Cod, Nome FROM Estado WHERE Sigla = 'SP'", {25, u"São Paulo"_s}},
        {"SELECT Nome, Sigla FROM Estado WHERE Cod = 3", {u"Amapá"_s, u"AP"_s}},
        {"SELECT group_concat(Cod || ' ' || Nome, '|') FROM (SELECT * FROM ContaTipo ORDER BY Cod)",
         {u"1 Neutro|2 Crédito|3 Débito"_s}},
        {"SELECT group_concat(Cod || ' ' || Nome, '|') FROM (SELECT * FROM PedidoSituacao ORDER BY Cod)",
         {u"1 Aberto|2 Concluído|3 Recebido|4 Cancelado"_s}},
        {"SELECT Cod, IndeceVrVenda, IndeceVrMinimo FROM Config", {1, 0, 0}},
        {"SELECT Cod, Nome, Rodape, Endereco, Cep, BackupOrig FROM Ostrel",
         {1, u"Nome da Empresa"_s, u"Obrigado pela preferência!"_s, u""_s, u""_s, u""_s}},
        {"SELECT Cod, DataInicial, SaldoInicial, Ativo, DataFinal, VrCreditos, VrDebitos, SaldoFinal FROM CaixaFech",
         {1, u"2024-03-15 00:00:00"_s, 0, 1, null, null, null, null}},
        // the keys go on counting from the starting rows
        {"SELECT seq FROM sqlite_sequence WHERE name = 'Estado'", {27}},
    };
    for (const auto& c : cases) {
        const QList<Row> got = rows(QString::fromLatin1(c.sql));
        // Both sizes are settled before the loop indexes into the row.
        ASSERT_EQ(got.size(), 1) << c.sql;
        ASSERT_EQ(got.first().size(), c.row.size()) << c.sql;
        for (qsizetype i = 0; i < c.row.size(); ++i) {
            // Null is compared apart from the text, since a null and an empty string both turn
            // into "". Without this the empty Endereco of Ostrel and the null DataFinal of
            // CaixaFech would look alike.
            EXPECT_EQ(got.first()[i].isNull(), c.row[i].isNull()) << c.sql << " #" << i;
            EXPECT_EQ(str(got.first()[i].toString()), str(c.row[i].toString())) << c.sql << " #" << i;
        }
    }

    // States in alphabetical order of name, accents and case aside, with
    // distinct two-letter abbreviations.
    auto fold = [](const QString& s) {
        // Decomposes each accented letter into its base and a combining mark, drops the marks and
        // folds case, so "São Paulo" is compared as "sao paulo". Compared by code alone, accented
        // letters would sort after z.
        return s.normalized(QString::NormalizationForm_D).remove(QRegularExpression(u"\\p{Mn}"_s)).toCaseFolded();
    };
    QStringList names;
    QStringList abbreviations;
    // Read in key order, so the sorted check below proves that the numbers themselves follow the
    // names.
    for (const Row& state : rows(u"SELECT Nome, Sigla FROM Estado ORDER BY Cod"_s)) {
        names << fold(state[0].toString());
        abbreviations << state[1].toString();
    }
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << str(names.join(u", "_s));
    // Duplicates go first, so that a size of 27 means 27 different abbreviations and not merely 27
    // rows.
    abbreviations.removeDuplicates();
    EXPECT_EQ(abbreviations.size(), 27);
    EXPECT_EQ(abbreviations.filter(QRegularExpression(u"^[A-Z]{2}$"_s)).size(), 27);
}

TEST_F(SchemaTest, ValuesLandInTheStorageClassOfTheirKind)
{
    // The literal is pasted into the INSERT as it stands, quotes included. '150000' therefore
    // arrives as text and the column's integer affinity converts it, while an unquoted 12 put in
    // Parcela becomes text.
    const struct { const char* table; const char* column; const char* literal; const char* type; const char* stored; } cases[] = {
        {"Caixa", "Credito", "'150000'", "integer", "150000"},        // currency in ten-thousandths
        {"CaixaFech", "SaldoFinal", "-25000", "integer", "-25000"},
        {"Pedido", "VrToral", "955000", "integer", "955000"},
        {"Pedido", "CdCliente", "'1'", "integer", "1"},
        {"Pagtos", "Valor", "100", "real", "100.0"},                  // float stays floating point
        {"Mercadorias", "Codd", "'12'", "real", "12.0"},
        {"Caixa", "Data", "'2024-03-15 00:00:00'", "text", "2024-03-15 00:00:00"},
        {"Ostrel", "Cep", "'01001000'", "text", "01001000"},          // no leading zero lost
        {"Pagtos", "Parcela", "12", "text", "12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const QString table = QString::fromLatin1(c.table);
        // Only one column is named, so these tables must accept a row with the others left out.
        ASSERT_TRUE(exec(u"INSERT INTO \"%1\" (\"%2\") VALUES (%3)"_s.arg(table, QString::fromLatin1(c.column),
                                                                           QString::fromLatin1(c.literal))));
        const qint64 row = sqlite3_last_insert_rowid(db);
        // typeof gives the storage class of this very value, not the declared type. The cast to
        // text shows whether a number was kept as real: 100 in a FLOAT column reads 100.0.
        const QList<QVariantList> got = rows(u"SELECT typeof(\"%1\"), CAST(\"%1\" AS TEXT) FROM \"%2\" WHERE rowid = %3"_s
                                                 .arg(QString::fromLatin1(c.column), table).arg(row));
        ASSERT_EQ(got.size(), 1);
        EXPECT_EQ(str(got[0][0].toString()), c.type);
        EXPECT_EQ(str(got[0][1].toString()), c.stored);

        // Booleans left out of the INSERT read false, never null.
        const auto t = std::find_if(tables().begin(), tables().end(), [&](const Table& candidate) { return candidate.name == table; });
        // Guards the dereference below against a table name in the cases that the schema does not
        // have.
        ASSERT_NE(t, tables().end());
        for (const Column& b : t->columns) {
            if (b.type != ColumnType::Boolean)
                continue;
            // A missing row or column gives an empty QVariant instead of an out-of-range access,
            // and that differs from the integer 0, so null and absent both fail here.
            EXPECT_EQ(rows(u"SELECT \"%1\" FROM \"%2\" WHERE rowid = %3"_s.arg(b.name, table).arg(row)).value(0).value(0),
                      QVariant(qint64(0))) << str(b.name);
        }
    }
}

}  // namespace
