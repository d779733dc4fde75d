/*
 * Reads the user tables of an Access (Jet) database through libmdb and reports each failure it
 * detects as a ReadError. File checks the path, the signature and the size before it opens the
 * database and loads the catalog; table() finds an entry there and Table reads its columns. Each
 * next() then fetches one row and decode() turns its fields into cells_. The tables read through
 * the handle that File closes, so the File must outlive them. They also share its page buffer, so
 * a row must be decoded before another page is read.
 */
#include "platform/jet/JetFile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mdbtools.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace jet {

using namespace Qt::StringLiterals;

namespace {

// A row's bytes sit at most one page from its start (4096 in Jet 4).
constexpr int OffsetMask = 0x1fff;
// The definition page of a Jet 4 table keeps, at this offset, the last
// number its auto-increment column gave.
constexpr int LastAutoNumberOffset = 20;
// Memos: a 12-byte header (length and flags, then where the text lies).
constexpr int MemoHeader = 12;

MdbHandle* handle(void* mdb)
{
    return static_cast<MdbHandle*>(mdb);
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

Kind kindOf(int type)
{
    switch (type) {
    case MDB_BOOL: return Kind::Boolean;
    case MDB_BYTE: return Kind::Byte;
    case MDB_INT: return Kind::Integer;
    case MDB_LONGINT: return Kind::LongInteger;
    case MDB_MONEY: return Kind::Money;
    case MDB_FLOAT: return Kind::Single;
    case MDB_DOUBLE: return Kind::Double;
    case MDB_DATETIME: return Kind::DateTime;
    case MDB_TEXT: return Kind::Text;
    case MDB_MEMO: return Kind::Memo;
    // Types not listed still get a column; decode() then records only whether the value is null.
    default: return Kind::Other;
    }
}

// The fixed size each kind's value takes in the row.
int fixedSize(Kind kind)
{
    switch (kind) {
    case Kind::Byte: return 1;
    case Kind::Integer: return 2;
    case Kind::LongInteger:
    case Kind::Single: return 4;
    case Kind::Money:
    case Kind::Double:
    case Kind::DateTime: return 8;
    // 0 means no fixed size to check: decode() handles yes/no by its null flag, and text and memo
    // by their own lengths.
    default: return 0;
    }
}

// Little-endian, as Jet stores every number.
template <typename T>
T stored(const unsigned char* bytes)
{
    // Copied byte by byte because a value may start at any offset in the page, where reading
    // through a T pointer could be misaligned.
    unsigned char ordered[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i)
        ordered[i] = bytes[i];
#if Q_BYTE_ORDER == Q_BIG_ENDIAN
    std::reverse(ordered, ordered + sizeof(T));
#endif
    T value;
    std::memcpy(&value, ordered, sizeof(T));
    return value;
}

// The page size of the file's version: the byte at 0x14 is 0 for Jet 3
// (pages of 2 KiB), 1 for Jet 4 and more for ACE (4 KiB).
qint64 pageSizeOf(const QByteArray& header)
{
    return header.size() > 0x14 && header[0x14] == 0 ? 2048 : 4096;
}

} // namespace

// Jet counts days from 1899-12-30, with the time of day as the fraction. The fraction counts
// forward even in a negative number, hence the fabs: 1.5 is 1899-12-31 12:00:00 and -1.25 is
// 1899-12-29 06:00:00. The result is empty for a value that is not finite or whose year falls
// outside 100 to 9999.
QString dateTimeText(double days)
{
    // Also keeps the cast to qint64 below within range.
    if (!std::isfinite(days) || std::fabs(days) > 3e6)
        return {};
    const double whole = std::trunc(days);
    qint64 day = qint64(whole);
    qint64 seconds = std::llround(std::fabs(days - whole) * 86400.0);
    if (seconds >= 86400) { // 23:59:59.6 and later: the next day's midnight
        seconds -= 86400;
        ++day;
    }
    const QDate date = QDate(1899, 12, 30).addDays(day);
    if (!date.isValid() || date.year() < 100 || date.year() > 9999)
        return {};
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", date.year(), date.month(), date.day(), int(seconds / 3600),
                             int(seconds / 60 % 60), int(seconds % 60));
}

bool isJetFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(0x20);
    // The lengths are given explicitly because the signatures contain zero bytes, at which a plain
    // C string would end. The name takes 16 bytes from offset 4, its closing zero included.
    return header.size() == 0x20 && header.startsWith(QByteArray("\x00\x01\x00\x00", 4))
        && (header.mid(4, 16) == QByteArray("Standard Jet DB\0", 16) || header.mid(4, 16) == QByteArray("Standard ACE DB\0", 16));
}

File::File(const QString& path) : path_(path)
{
    const QFileInfo info(path);
    // The checks run from the general to the particular, so that the message names the first thing
    // wrong: missing, unreadable, not a Jet file, cut, and only then what libmdb itself refuses.
    if (!info.exists())
        throw ReadError(u"O arquivo %1 não foi encontrado."_s.arg(native(path)));
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        throw ReadError(u"O arquivo %1 não pode ser lido (permissão negada ou não é um arquivo)."_s.arg(native(path)));
    const QByteArray header = file.read(0x20);
    file.close();
    if (!isJetFile(path))
        throw ReadError(u"O arquivo %1 não é um banco de dados do Access (Jet)."_s.arg(native(path)));
    // libmdb reads a file cut at a page boundary as one with fewer rows,
    // saying so only on the error stream; a size that is not whole pages
    // is told here, fewer rows than counted by Table::next().
    const qint64 page = pageSizeOf(header);
    if (info.size() % page != 0)
        throw ReadError(u"O arquivo %1 está cortado ou danificado: seu tamanho (%2 bytes) não é um número inteiro de páginas de %3 bytes."_s
                            .arg(native(path))
                            .arg(info.size())
                            .arg(page));
    MdbHandle* mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!mdb)
        throw ReadError(u"O arquivo %1 não pôde ser aberto como banco de dados do Access (Jet)."_s.arg(native(path)));
    mdb_ = mdb;
    if (!mdb_read_catalog(mdb, MDB_TABLE)) {
        // Closed by hand: the destructor does not run for an object whose constructor throws.
        mdb_close(mdb);
        mdb_ = nullptr;
        throw ReadError(u"O arquivo %1 está danificado: a lista das suas tabelas não pôde ser lida."_s.arg(native(path)));
    }
}

File::~File()
{
    if (mdb_)
        mdb_close(handle(mdb_));
}

QStringList File::tableNames() const
{
    QStringList names;
    MdbHandle* mdb = handle(mdb_);
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        // The catalog also lists the system tables that Jet keeps for itself; they are left out
        // here and cannot be opened through table() either.
        if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry))
            names << QString::fromUtf8(entry->object_name);
    }
    return names;
}

std::unique_ptr<Table> File::table(const QString& name)
{
    MdbHandle* mdb = handle(mdb_);
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        // Names match without regard to case, and the first match wins. The entry still belongs to
        // the handle's catalog; the Table only reads from it.
        if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry)
            && QString::fromUtf8(entry->object_name).compare(name, Qt::CaseInsensitive) == 0)
            return std::unique_ptr<Table>(new Table(*this, entry));
    }
    throw ReadError(u"O arquivo %1 não tem a tabela %2."_s.arg(native(path_), name));
}

// Owns the libmdb definition of one table. As a member already built, it is destroyed even when
// the Table constructor throws halfway, so the definition is freed then too.
struct Table::Raw
{
    MdbTableDef* table = nullptr;
    std::vector<MdbField> fields;
    ~Raw()
    {
        if (table)
            mdb_free_tabledef(table);
    }
};

Table::Table(File& file, void* catalogEntry) : file_(file), raw_(std::make_unique<Raw>())
{
    auto* entry = static_cast<MdbCatalogEntry*>(catalogEntry);
    MdbHandle* mdb = handle(file.mdb_);
    // Set before anything that can fail, since fail() puts the name in its message.
    name_ = QString::fromUtf8(entry->object_name);
    raw_->table = mdb_read_table(entry);
    if (!raw_->table || !mdb_read_columns(raw_->table))
        fail(u"a definição da tabela não pôde ser lida"_s);
    MdbTableDef* table = raw_->table;
    for (unsigned int i = 0; i < table->num_cols; ++i) {
        const auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        const Kind kind = kindOf(column->col_type);
        columns_ << Column{QString::fromUtf8(column->name), kind, kind == Kind::Text ? column->col_size / 2 : 0};
    }
    cells_.resize(size_t(table->num_cols));
    raw_->fields.resize(size_t(std::max(1u, table->num_cols)));
    declaredRows_ = table->num_rows;
    // For a Jet 3 file this step is skipped and lastAutoNumber_ keeps its initial value.
    if (mdb->f->jet_version != MDB_VER_JET3) {
        if (mdb_read_pg(mdb, entry->table_pg) != mdb->fmt->pg_size)
            fail(u"a página de definição da tabela não pôde ser lida"_s);
        // The number must be taken now: pg_buf holds the definition page only until the next page
        // is read.
        lastAutoNumber_ = stored<qint32>(mdb->pg_buf + LastAutoNumberOffset);
    }
    // Puts the table at its first row for the first next().
    mdb_rewind_table(table);
}

// Defined here because unique_ptr can delete a Raw only where the type is complete.
Table::~Table() = default;

// The position of the first column with this name, case ignored, or -1 when there is none.
int Table::columnIndex(const QString& name) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void Table::fail(const QString& why) const
{
    throw ReadError(u"Não foi possível ler a tabela %1 do arquivo %2: %3."_s.arg(name_, native(file_.path_), why));
}

// Moves to the next row and fills cells_. False means that the rows ended and their number is the
// one the table declares; any other end throws, so a caller never takes a partial table for a
// whole one.
bool Table::next()
{
    MdbTableDef* table = raw_->table;
    MdbHandle* mdb = handle(file_.mdb_);
    if (table->num_cols == 0 || !mdb_fetch_row(table)) {
        // With 100 rows declared and 97 read, the end of the data is an error, not a normal end.
        if (rowsRead_ != declaredRows_)
            fail(u"foram encontradas %1 linhas das %2 que a tabela registra (o arquivo está cortado ou danificado)"_s
                     .arg(rowsRead_)
                     .arg(declaredRows_));
        return false;
    }
    // mdb_fetch_row has left the row's page in pg_buf and stepped past it:
    // the row itself is cracked again here for each field's null flag,
    // start and length.
    int start = 0;
    size_t length = 0;
    // cur_row already points to the following row, hence the - 1.
    if (mdb_find_row(mdb, int(table->cur_row) - 1, &start, &length) != 0)
        fail(u"a linha %1 está danificada"_s.arg(rowsRead_ + 1));
    // Keeps the low 13 bits, the position in the page, and drops the row flags stored above them.
    start &= OffsetMask;
    // Fewer fields than columns, or a negative result, means the row's layout could not be
    // followed.
    if (mdb_crack_row(table, start, length, raw_->fields.data()) < int(table->num_cols))
        fail(u"a linha %1 está danificada"_s.arg(rowsRead_ + 1));
    decode();
    // Counted only after decoding, which is why the messages for the current row use rowsRead_ +
    // 1.
    ++rowsRead_;
    return true;
}

void Table::decode()
{
    MdbHandle* mdb = handle(file_.mdb_);
    const unsigned char* page = mdb->pg_buf;
    for (size_t i = 0; i < cells_.size(); ++i) {
        const MdbField& field = raw_->fields[i];
        // The cell is chosen by the field's own column number, not by its place in the list, so
        // cells_ always runs parallel to columns_.
        const int index = field.colnum;
        const Column& column = columns_[index];
        Cell& cell = cells_[size_t(index)];
        // Clears what the previous row left, so that a null field does not show an old value.
        cell = Cell{};
        if (column.kind == Kind::Boolean) {
            // A yes/no has no bytes: its null flag is its value.
            cell.null = false;
            cell.integer = field.is_null ? 0 : 1;
            continue;
        }
        if (field.is_null)
            continue;
        cell.null = false;
        const int size = fixedSize(column.kind);
        // Checked before any byte is read: an 8-byte value starting at 4090 would end at 4098,
        // past a 4096-byte page.
        if (size > 0 && (field.siz < size || field.start < 0 || field.start + size > int(mdb->fmt->pg_size)))
            fail(u"o valor da coluna %1 na linha %2 está danificado"_s.arg(column.name).arg(rowsRead_ + 1));
        const unsigned char* bytes = page + field.start;
        switch (column.kind) {
        case Kind::Byte: cell.integer = bytes[0]; break;
        case Kind::Integer: cell.integer = stored<qint16>(bytes); break;
        case Kind::LongInteger: cell.integer = stored<qint32>(bytes); break;
        // Jet money is a 64-bit count of ten-thousandths, so 12.50 arrives as 125000 and no
        // rounding takes place.
        case Kind::Money: cell.integer = stored<qint64>(bytes); break;
        case Kind::Single: cell.real = double(stored<float>(bytes)); break;
        case Kind::Double:
        case Kind::DateTime: cell.real = stored<double>(bytes); break;
        case Kind::Text:
        case Kind::Memo: {
            // Two bytes a character at most in the file (one when
            // compressed): twice the stored length holds its UTF-8.
            qint64 stored_length = field.siz;
            if (column.kind == Kind::Memo) {
                if (field.siz < MemoHeader)
                    fail(u"o texto da coluna %1 na linha %2 está danificado"_s.arg(column.name).arg(rowsRead_ + 1));
                // A memo's field may hold only the header while the text lies elsewhere, so its
                // size says little. The low 30 bits of the header's first number are the text's
                // length; the two above are flags.
                stored_length = std::max<qint64>(stored_length, stored<quint32>(bytes) & 0x3fffffffu);
            }
            const size_t bind = size_t(2 * stored_length + 16);
            // The bind size belongs to the shared handle and limits the text the next call
            // returns, so it is set anew for each value: 1000 stored bytes give 2016.
            mdb_set_bind_size(mdb, bind);
            char* text = mdb_col_to_string(mdb, mdb->pg_buf, field.start, column.kind == Kind::Memo ? MDB_MEMO : MDB_TEXT,
                                           field.siz);
            const size_t length = text ? std::strlen(text) : 0;
            cell.text = QString::fromUtf8(text, qsizetype(length));
            // libmdb allocated the text with GLib and left it to the caller; cell.text holds its
            // own copy by now.
            g_free(text);
            // A text that fills the buffer may have been cut, so it is refused: with a bind size
            // of 56, 55 bytes are already too many.
            if (length + 1 >= bind)
                fail(u"o texto da coluna %1 na linha %2 não coube na leitura"_s.arg(column.name).arg(rowsRead_ + 1));
            // An empty result is right only when the header also says zero; otherwise the text was
            // lost on the way and must not pass for an empty memo.
            if (column.kind == Kind::Memo && length == 0 && (stored<quint32>(bytes) & 0x3fffffffu) != 0)
                fail(u"o texto longo da coluna %1 na linha %2 não pôde ser lido"_s.arg(column.name).arg(rowsRead_ + 1));
            break;
        }
        default:
            // A kind this reader does not take (binary, OLE, ...): its
            // presence is known, its value is not read.
            break;
        }
    }
}

} // namespace jet
