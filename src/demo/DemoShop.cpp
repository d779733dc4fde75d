/*
 * Fills a new database with an invented shop: its registers, then day by day its orders, receipts,
 * purchases, expenses, payments and cash closings. Rows are written through the program's own
 * datasets and its order, purchase, payables and cash classes; direct SQL only reads.
 * createDemoShop() makes the database in a work folder, runs ShopWriter::write() in one
 * transaction and moves the file into place after the commit. Early steps keep the keys of the
 * rows they save, and later ones pick from those lists by position. One Dice serves all steps, so
 * an added or moved draw changes what follows it.
 */
#include "demo/DemoShop.h"

#include "cashbook/CaixaClosing.h"
#include "cashbook/CaixaData.h"
#include "cashbook/CaixaMovement.h"
#include "data/Dados.h"
#include "data/NewDatabase.h"
#include "payables/Payables.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/FileLock.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/values/Errors.h"
#include "purchasing/ComprasPurchase.h"
#include "sales/PedidoOrder.h"
#include "sales/SalesReceipt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTime>

#include <memory>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;

namespace demo {

// The smallest useful shop: the days start on the first of last month, each has two or three
// orders, and each goods of the catalogue comes in its first variant. The other members keep their
// defaults.
DemoSize DemoSize::small()
{
    DemoSize size;
    size.months = 1;
    size.ordersPerDay = 2;
    size.productVariants = 1;
    return size;
}

namespace {

// The demo's dice: the standard engine with a fixed seed, read through our
// own arithmetic so that every library draws the same shop.
class Dice
{
public:
    // Gives 0 to n - 1. An n of 1 or less gives 0 without drawing, so it does not advance the
    // sequence.
    int below(int n) { return n <= 1 ? 0 : int(engine_() % std::uint32_t(n)); }
    // Both ends are included: between(1, 5) can give 1 and 5, and equal ends give that number
    // without a draw.
    int between(int low, int high) { return low + below(high - low + 1); }
    bool chance(int percent) { return below(100) < percent; }
    // Returns a reference into the list, which must not be empty: below(0) gives 0, and the first
    // element would be read all the same.
    template <typename List>
    const auto& pick(const List& list) { return list[below(int(std::size(list)))]; }

private:
    std::mt19937 engine_{20261221u};
};

// One new row of a dataset, saved through the dataset and its rules.
class NewRow
{
public:
    explicit NewRow(db::Dataset& dataset) : dataset_(dataset)
    {
        // Registers are opened by the first row written to them. The new row stays pending in the
        // dataset until save(), so one NewRow has to be saved before another is started on the
        // same dataset.
        if (!dataset_.isActive())
            dataset_.open();
        dataset_.append();
    }
    NewRow& set(const char* column, const db::Value& value)
    {
        dataset_.field(QString::fromLatin1(column)).setValue(value);
        return *this;
    }
    NewRow& text(const char* column, const QString& value)
    {
        dataset_.field(QString::fromLatin1(column)).setString(value);
        return *this;
    }
    NewRow& flag(const char* column, bool value)
    {
        dataset_.field(QString::fromLatin1(column)).setBoolean(value);
        return *this;
    }
    NewRow& date(const char* column, const QDate& value)
    {
        dataset_.field(QString::fromLatin1(column)).setDate(value);
        return *this;
    }
    NewRow& money(const char* column, db::Money value)
    {
        dataset_.field(QString::fromLatin1(column)).setMoney(value);
        return *this;
    }
    // Saves the row; its key.
    db::Value save(const char* key = "Cod")
    {
        // The key is read after the post, when a number given on saving is in the field. Products
        // ask for Reg instead, since their Cod is a code the caller has set.
        dataset_.post();
        return dataset_.field(QString::fromLatin1(key)).value();
    }

private:
    db::Dataset& dataset_;
};

// Turns a literal of the tables below into a QString. It reads up to the terminating zero, so the
// text must have one.
QString u16(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// The shop's goods: a base name in variants, its type, unit, cost in
// centavos of the first variant (each further one costs a little more),
// its supplier and the makers it comes from.
struct Goods
{
    // A position in Types, and by the same order in ShopWriter::types_.
    int type;
    const char16_t* name;
    const char16_t* unit;
    const char16_t* variants; // separated by '|'
    int cost;
    // A position in Suppliers, not a key; restock() buys the goods from this supplier alone.
    int supplier;
    const char16_t* makers; // separated by '|'
};

// The catalogue refers to these by position, so a new type belongs at the end: one put in the
// middle would move the goods after it to another type.
const char16_t* const Types[] = {u"Ferramentas", u"Fixação", u"Elétrica", u"Hidráulica", u"Tintas", u"Mercearia",
                                 u"Bebidas", u"Limpeza", u"Higiene"};

struct Supplier
{
    const char16_t* name;
    const char16_t* contact;
    const char16_t* phone;
};
// Also referred to by position, from the catalogue and from restock(), which makes one purchase
// per entry.
const Supplier Suppliers[] = {
    {u"Distribuidora Paulista de Ferragens Ltda", u"Marcos Vieira", u"(19) 3251-4410"},
    {u"Eletro Hidráulica Campinas Ltda", u"Cláudia Rezende", u"(19) 3232-1877"},
    {u"Atacadão de Tintas Interior", u"Renato Gouveia", u"(19) 3869-0022"},
    {u"Comercial de Alimentos Bandeirantes", u"Sônia Prado", u"(19) 3741-5590"},
    {u"Distribuidora Limpa Bem", u"Edson Farias", u"(19) 3272-3301"},
};

// The order of the entries decides the product codes, which count up from 1001 through the goods
// and their variants. An entry put in the middle shifts the codes after it. The variants of an
// entry are priced by position, the first at the cost given here.
const Goods Catalogue[] = {
    {0, u"Martelo de Unha", u"UN", u"23 mm|25 mm|27 mm|29 mm", 2190, 0, u"Tramontina|Vonder|Stanley"},
    {0, u"Chave de Fenda", u"UN", u"1/8 x 4\"|3/16 x 6\"|1/4 x 6\"|5/16 x 8\"", 690, 0, u"Tramontina|Gedore|Vonder"},
    {0, u"Chave Phillips", u"UN", u"1/8 x 4\"|3/16 x 6\"|1/4 x 6\"", 720, 0, u"Tramontina|Gedore|Vonder"},
    {0, u"Alicate Universal", u"UN", u"6\"|7\"|8\"", 2450, 0, u"Tramontina|Gedore"},
    {0, u"Trena de Aço", u"UN", u"3 m|5 m|8 m", 1290, 0, u"Stanley|Vonder"},
    {0, u"Serrote", u"UN", u"18\"|20\"|22\"", 2890, 0, u"Tramontina|Stanley"},
    {0, u"Broca para Concreto", u"UN", u"5 mm|6 mm|8 mm|10 mm|12 mm", 390, 0, u"Bosch|Irwin"},
    {0, u"Disco de Corte", u"UN", u"4 1/2\" Ferro|4 1/2\" Inox|7\" Ferro", 390, 0, u"Norton|Bosch"},
    {0, u"Colher de Pedreiro", u"UN", u"7\"|8\"|9\"", 1190, 0, u"Tramontina|Vonder"},
    {1, u"Parafuso Chipboard", u"CX", u"3,5 x 25 mm|4,0 x 40 mm|4,5 x 50 mm|5,0 x 60 mm", 1490, 0, u"Ciser|Belenus"},
    {1, u"Parafuso Sextavado Zincado", u"CX", u"1/4 x 1\"|5/16 x 2\"|3/8 x 3\"", 2290, 0, u"Ciser|Belenus"},
    {1, u"Bucha de Nylon", u"PCT", u"S6|S8|S10|S12", 590, 0, u"Fischer|Ciser"},
    {1, u"Prego com Cabeça", u"KG", u"12 x 12|15 x 15|17 x 27|18 x 30", 1290, 0, u"Gerdau|ArcelorMittal"},
    {1, u"Arruela Lisa Zincada", u"PCT", u"1/4\"|5/16\"|3/8\"", 450, 0, u"Ciser|Belenus"},
    {2, u"Fio Flexível", u"RL", u"1,5 mm 100 m|2,5 mm 100 m|4,0 mm 100 m|6,0 mm 100 m", 13900, 1,
     u"Sil|Cobrecom|Corfio"},
    {2, u"Tomada 2P+T 10 A", u"UN", u"Branca|Preta|Cinza", 690, 1, u"Pial Legrand|Tramontina|Fame"},
    {2, u"Interruptor Simples", u"UN", u"1 Tecla|2 Teclas|3 Teclas", 790, 1, u"Pial Legrand|Tramontina|Fame"},
    {2, u"Lâmpada LED Bulbo", u"UN", u"9 W|12 W|15 W|20 W", 790, 1, u"Philips|Osram|Avant"},
    {2, u"Disjuntor Unipolar", u"UN", u"10 A|16 A|20 A|25 A|32 A", 1190, 1, u"Steck|Schneider"},
    {2, u"Fita Isolante", u"UN", u"10 m|20 m", 450, 1, u"3M|Tigre"},
    {2, u"Extensão Elétrica", u"UN", u"3 m|5 m|10 m", 1990, 1, u"Fame|Tramontina"},
    {3, u"Tubo Soldável PVC", u"BR", u"20 mm|25 mm|32 mm|40 mm|50 mm", 1390, 1, u"Tigre|Amanco|Krona"},
    {3, u"Joelho 90° Soldável", u"UN", u"20 mm|25 mm|32 mm|40 mm", 90, 1, u"Tigre|Amanco|Krona"},
    {3, u"Registro de Gaveta", u"UN", u"1/2\"|3/4\"|1\"", 3490, 1, u"Docol|Deca|Fabrimar"},
    {3, u"Torneira para Jardim", u"UN", u"1/2\"|3/4\"", 1590, 1, u"Docol|Fabrimar"},
    {3, u"Cola para PVC", u"UN", u"75 g|175 g|850 g", 690, 1, u"Tigre|Amanco"},
    {3, u"Veda Rosca", u"UN", u"18 mm x 10 m|18 mm x 25 m|18 mm x 50 m", 290, 1, u"Tigre|Amanco"},
    {4, u"Tinta Acrílica Fosca", u"GL", u"Branco Neve 3,6 L|Gelo 3,6 L|Areia 3,6 L|Branco Neve 18 L|Gelo 18 L", 6990,
     2, u"Suvinil|Coral|Sherwin-Williams"},
    {4, u"Esmalte Sintético", u"GL", u"Branco 3,6 L|Preto 3,6 L|Cinza 3,6 L|Tabaco 3,6 L", 7490, 2,
     u"Suvinil|Coral|Sherwin-Williams"},
    {4, u"Massa Corrida", u"GL", u"3,6 L|18 L", 2490, 2, u"Suvinil|Coral"},
    {4, u"Rolo de Lã", u"UN", u"9 cm|15 cm|23 cm", 890, 2, u"Atlas|Tigre"},
    {4, u"Pincel", u"UN", u"1\"|2\"|3\"|4\"", 390, 2, u"Atlas|Tigre"},
    {4, u"Lixa d'Água", u"UN", u"Grão 100|Grão 150|Grão 220|Grão 400", 150, 2, u"Norton|3M"},
    {5, u"Arroz Agulhinha Tipo 1", u"PCT", u"1 kg|5 kg", 590, 3, u"Camil|Tio João|Prato Fino"},
    {5, u"Feijão Carioca Tipo 1", u"PCT", u"1 kg|2 kg", 690, 3, u"Camil|Kicaldo|Broto Legal"},
    {5, u"Açúcar Refinado", u"PCT", u"1 kg|5 kg", 390, 3, u"União|Caravelas|Guarani"},
    {5, u"Café Torrado e Moído", u"PCT", u"250 g|500 g", 990, 3, u"Pilão|Melitta|3 Corações"},
    {5, u"Óleo de Soja", u"UN", u"900 ml", 690, 3, u"Soya|Liza|Cocamar"},
    {5, u"Macarrão Espaguete", u"PCT", u"500 g|1 kg", 390, 3, u"Renata|Adria|Barilla"},
    {5, u"Farinha de Trigo", u"PCT", u"1 kg|5 kg", 450, 3, u"Dona Benta|Renata"},
    {5, u"Leite Integral UHT", u"UN", u"1 L", 450, 3, u"Italac|Piracanjuba|Parmalat"},
    {5, u"Molho de Tomate", u"UN", u"300 g|520 g", 250, 3, u"Quero|Fugini|Heinz"},
    {6, u"Refrigerante", u"UN", u"Cola 2 L|Guaraná 2 L|Laranja 2 L|Cola Lata 350 ml", 590, 3,
     u"Coca-Cola|Antarctica|Fanta"},
    {6, u"Água Mineral sem Gás", u"UN", u"500 ml|1,5 L|5 L", 150, 3, u"Crystal|Bonafont|Minalba"},
    {6, u"Suco Integral", u"UN", u"Uva 1 L|Laranja 1 L", 890, 3, u"Del Valle|Aurora"},
    {7, u"Detergente Líquido", u"UN", u"Neutro 500 ml|Limão 500 ml|Coco 500 ml", 190, 4, u"Ypê|Limpol"},
    {7, u"Água Sanitária", u"UN", u"1 L|2 L|5 L", 350, 4, u"Qboa|Ypê"},
    {7, u"Sabão em Pó", u"CX", u"800 g|1,6 kg", 890, 4, u"Omo|Brilhante|Ypê"},
    {7, u"Desinfetante", u"UN", u"Lavanda 2 L|Pinho 2 L|Eucalipto 2 L", 790, 4, u"Pinho Sol|Veja|Ypê"},
    {7, u"Esponja Dupla Face", u"PCT", u"3 unidades|10 unidades", 290, 4, u"Scotch-Brite|Bettanin"},
    {7, u"Saco de Lixo", u"PCT", u"30 L|50 L|100 L", 490, 4, u"Dover Roll|Embalixo"},
    {8, u"Papel Higiênico Folha Dupla", u"PCT", u"4 rolos|12 rolos", 590, 4, u"Neve|Personal|Mili"},
    {8, u"Sabonete em Barra", u"UN", u"85 g|90 g", 190, 4, u"Lux|Dove|Protex"},
    {8, u"Creme Dental", u"UN", u"70 g|90 g", 290, 4, u"Colgate|Sorriso|Close Up"},
    {0, u"Chave Combinada", u"UN", u"8 mm|10 mm|13 mm|17 mm|19 mm", 1190, 0, u"Gedore|Tramontina|Vonder"},
    {0, u"Nível de Alumínio", u"UN", u"12\"|18\"|24\"", 1990, 0, u"Stanley|Vonder"},
    {0, u"Espátula de Aço", u"UN", u"4 cm|6 cm|8 cm|10 cm", 490, 0, u"Tramontina|Atlas"},
    {1, u"Abraçadeira Rosca Sem Fim", u"UN", u"1/2\"|3/4\"|1\"|1 1/2\"", 190, 0, u"Ciser|Belenus"},
    {1, u"Cadeado de Latão", u"UN", u"20 mm|30 mm|40 mm|50 mm", 1490, 0, u"Papaiz|Pado|Stam"},
    {1, u"Dobradiça de Aço", u"PAR", u"3\"|3 1/2\"|4\"", 690, 0, u"Papaiz|Pado"},
    {2, u"Plugue Macho 2P+T", u"UN", u"10 A|20 A", 490, 1, u"Pial Legrand|Fame"},
    {2, u"Canaleta Adesiva", u"BR", u"10 x 10 mm|20 x 10 mm|20 x 20 mm", 590, 1, u"Pial Legrand|Tramontina"},
    {3, u"Luva Soldável PVC", u"UN", u"20 mm|25 mm|32 mm|40 mm", 90, 1, u"Tigre|Amanco|Krona"},
    {3, u"Tê Soldável PVC", u"UN", u"20 mm|25 mm|32 mm|40 mm", 120, 1, u"Tigre|Amanco|Krona"},
    {3, u"Sifão Sanfonado", u"UN", u"Universal|Branco 72 cm", 690, 1, u"Tigre|Astra"},
    {4, u"Spray Multiuso", u"UN", u"Preto Fosco|Branco Brilhante|Alumínio|Vermelho", 1290, 2, u"Colorgin|Chemicolor"},
    {4, u"Fita Crepe", u"UN", u"18 mm x 50 m|24 mm x 50 m|48 mm x 50 m", 490, 2, u"Adelbras|3M|Tekbond"},
    {5, u"Sal Refinado", u"PCT", u"1 kg", 190, 3, u"Cisne|Lebre"},
    {5, u"Biscoito Recheado", u"PCT", u"Chocolate 140 g|Morango 140 g|Baunilha 140 g", 250, 3, u"Trakinas|Passatempo|Bauducco"},
    {5, u"Achocolatado em Pó", u"UN", u"400 g|800 g", 690, 3, u"Nescau|Toddy"},
    {6, u"Cerveja Lata", u"UN", u"Pilsen 350 ml|Puro Malte 350 ml", 290, 3, u"Brahma|Skol|Itaipava"},
    {7, u"Limpador Multiuso", u"UN", u"Original 500 ml|Limão 500 ml", 390, 4, u"Veja|Ypê"},
    {8, u"Shampoo", u"UN", u"350 ml|Anticaspa 200 ml", 990, 4, u"Seda|Elseve|Clear"},
};

const char16_t* const FirstNames[] = {
    u"José", u"Maria", u"João", u"Ana", u"Antônio", u"Francisca", u"Carlos", u"Antônia", u"Paulo", u"Adriana",
    u"Pedro", u"Juliana", u"Lucas", u"Márcia", u"Luiz", u"Fernanda", u"Marcos", u"Patrícia", u"Luís", u"Aline",
    u"Gabriel", u"Sandra", u"Rafael", u"Camila", u"Daniel", u"Amanda", u"Marcelo", u"Bruna", u"Bruno", u"Jéssica",
    u"Eduardo", u"Letícia", u"Felipe", u"Júlia", u"Raimundo", u"Luciana", u"Rodrigo", u"Vanessa", u"Sebastião",
    u"Mariana"};
const char16_t* const Surnames[] = {
    u"Silva", u"Santos", u"Oliveira", u"Souza", u"Rodrigues", u"Ferreira", u"Alves", u"Pereira", u"Lima", u"Gomes",
    u"Costa", u"Ribeiro", u"Martins", u"Carvalho", u"Almeida", u"Lopes", u"Soares", u"Fernandes", u"Vieira",
    u"Barbosa", u"Rocha", u"Dias", u"Nascimento", u"Andrade", u"Moreira", u"Nunes", u"Marques", u"Machado",
    u"Mendes", u"Freitas", u"Cardoso", u"Ramos", u"Gonçalves", u"Santana", u"Teixeira"};
const char16_t* const Streets[] = {
    u"Rua Barão de Jaguara", u"Avenida Francisco Glicério", u"Rua Coronel Quirino", u"Rua José Paulino",
    u"Avenida Orosimbo Maia", u"Rua Dr. Quirino", u"Rua Conceição", u"Avenida Brasil", u"Rua Maria Monteiro",
    u"Rua Sampainho", u"Avenida Aquidabã", u"Rua Padre Vieira", u"Rua Ferreira Penteado", u"Avenida Andrade Neves",
    u"Rua Irmã Serafina"};
const char16_t* const Cities[] = {u"Campinas", u"Valinhos", u"Sumaré", u"Hortolândia", u"Paulínia", u"Vinhedo"};
const char16_t* const Neighbourhoods[] = {
    u"Centro", u"Cambuí", u"Taquaral", u"Barão Geraldo", u"Jardim Proença", u"Vila Industrial", u"Botafogo",
    u"Jardim Guanabara", u"Castelo", u"Nova Campinas", u"Jardim Chapadão", u"Parque Itália", u"Swift", u"Bosque",
    u"Jardim do Trevo"};
const int SaoPaulo = 25; // the state's code among the starting rows

// A CPF with its two check digits right, as the shop's customers give it.
QString cpf(Dice& dice)
{
    // Nine digits are drawn and two computed. The weights fall from check + 1 to 2, and ten times
    // the sum modulo 11 gives the digit directly, with 10 written as 0. For 111444777 the first
    // sum is 162, and 1620 leaves 3; the second is 204, and 2040 leaves 5. The text is then
    // 111.444.777-35.
    int digits[11];
    for (int i = 0; i < 9; ++i)
        digits[i] = dice.below(10);
    for (int check = 9; check < 11; ++check) {
        int sum = 0;
        for (int i = 0; i < check; ++i)
            sum += digits[i] * (check + 1 - i);
        const int rest = sum * 10 % 11;
        digits[check] = rest == 10 ? 0 : rest;
    }
    QString text;
    for (int i = 0; i < 11; ++i) {
        text += QChar(u'0' + digits[i]);
        if (i == 2 || i == 5)
            text += u'.';
        else if (i == 8)
            text += u'-';
    }
    return text;
}

QString landline(Dice& dice)
{
    // The last part is padded with zeros to four digits, so a draw of 42 reads 0042.
    return u"(19) 3%1-%2"_s.arg(dice.between(200, 899)).arg(dice.between(0, 9999), 4, 10, QChar(u'0'));
}

QString mobile(Dice& dice)
{
    // The result has 15 characters, one more than the agenda holds; writeContacts() takes the
    // space out.
    return u"(19) 9%1-%2"_s.arg(dice.between(7000, 9999)).arg(dice.between(0, 9999), 4, 10, QChar(u'0'));
}

// The accounts of the chart the demo books under.
struct Account
{
    // The keys of one account at each of the three levels of the chart. Bookings store all three,
    // so they are kept together.
    db::Value level1;
    db::Value level2;
    db::Value level3;
};

struct Product
{
    // The key of the row, by which stock and order lines find the product. Purchase lines are
    // entered by code instead.
    db::Value reg;
    qint64 code = 0;
    // The position in Suppliers, copied from the catalogue.
    int supplier = 0;
    db::Money cost;
    int target = 0; // the stock a purchase brings it back to
};

// Writes the whole shop in one call of write(). The private steps depend on lists and accounts
// that earlier steps have filled, and none of them checks that they are there, so the order in
// write() must be kept. A failure leaves as an exception; the transaction around the call belongs
// to the caller.
class ShopWriter
{
public:
    // The connection is the data module's own, so what is written through the datasets and through
    // the classes made in write() belongs to the same transaction.
    ShopWriter(TTab& tab, const DemoSize& size) : tab_(tab), size_(size), connection_(*tab.ADOConnection1) {}

    void write()
    {
        // The first day of the month, size_.months months back: with 1 month and a today of 15
        // March the demo starts on 1 February.
        start_ = QDate(size_.today.year(), size_.today.month(), 1).addMonths(-size_.months);
        writeCompany();
        // The registers come first for their keys: products need types and suppliers, people need
        // neighbourhoods and cities. The chart comes before the people because each salesperson
        // carries an account of it.
        writeRegisters();
        writeChart();
        writePeople();
        writeProducts();
        startCash();

        // These objects are made once, after the registers are filled, and serve all the days of
        // the loop.
        orders_ = std::make_unique<PedidoOrder>(&connection_);
        for (db::Dataset* dataset : orders_->datasets())
            dataset->open();
        receipts_ = std::make_unique<SalesReceipt>(tab_);
        purchases_ = std::make_unique<ComprasPurchase>(tab_);
        purchases_->open();
        payables_ = std::make_unique<payables::Payables>(&connection_);
        instalments_ = std::make_unique<db::Dataset>(&connection_, nullptr, u"TbPagto"_s);
        instalments_->setTableName(u"Pagtos"_s);
        // Only unpaid instalments, by due date. payDue() finds its rows here, and launch() is
        // handed the same dataset.
        instalments_->setFilter(u"PgtoOk = False"_s);
        instalments_->setIndexFieldNames(u"DataVcto"_s);
        instalments_->open();
        book_ = std::make_unique<cashbook::CaixaMovement>(&connection_);
        book_->open();

        // The rent is launched before the days are walked, so that payDue() meets its instalments
        // as their dates come up.
        launchRent();
        for (QDate day = start_; day <= size_.today; day = day.addDays(1)) {
            // The shop is closed on Sundays. What would fall on one is looked after by the
            // neighbouring days: payDue() reaches back from Monday, and the closing below is
            // brought forward to Saturday.
            if (day.dayOfWeek() == Qt::Sunday)
                continue;
            const bool firstWorkingDay = day == start_ || (day.day() <= 2 && day.addDays(-1).month() != day.month()
                                                           && (day.day() == 1 || day.addDays(-1).dayOfWeek() == Qt::Sunday));
            // Goods come in before the day's orders take them out, as the products are registered
            // with no stock.
            if (firstWorkingDay)
                restock(day);
            writeOrders(day);
            writeExpenses(day);
            payDue(day);
            // The cash closes on the last day of the month, or on the Saturday before when that
            // day is a Sunday: Saturday the 30th closes a month of 31 days. It comes last so that
            // the day's receipts, expenses and payments are already booked.
            if (day.addDays(1).month() != day.month() || (day.addDays(1).dayOfWeek() == Qt::Sunday
                                                          && day.addDays(2).month() != day.month()))
                closeCash(day);
        }
        writeQuotes();
        writeTasks();
        writeContacts();

        // Everything open is let go here, so no dataset of these objects is still open when the
        // caller commits.
        instalments_.reset();
        book_.reset();
        payables_.reset();
        purchases_.reset();
        receipts_.reset();
        orders_.reset();
    }

private:
    void writeCompany()
    {
        db::Dataset& company = *tab_.TbOstrel;
        company.open();
        // The row already in the table is edited, none is added; the configuration below and the
        // cash period in startCash() are treated the same way.
        company.first();
        company.edit();
        const std::pair<const char*, const char16_t*> values[] = {
            {"Nome", u"Casa Ribeiro Ferragens e Mercearia"}, {"Endereco", u"Rua Barão de Jaguara, 1250"},
            {"Bairro", u"Centro"}, {"Cidade", u"Campinas"}, {"Estado", u"SP"}, {"Cep", u"13015-002"},
            {"Cnpj", u"12.345.678/0001-95"}, {"Inscricao", u"244.123.456.119"}, {"Fone", u"(19) 3231-4455"},
            {"Email", u"contato@casaribeiro.com.br"}, {"Rodape", u"Obrigado pela preferência! Volte sempre."},
        };
        for (const auto& [column, value] : values)
            company.field(QString::fromLatin1(column)).setString(u16(value));
        company.post();

        // Sale and minimum prices proposed on each purchase: cost plus 45 % and 25 %.
        db::Dataset& config = *tab_.TbConfig;
        config.open();
        config.first();
        config.edit();
        // Percentages held in money fields, as whole units. With them a cost of 10,00 proposes a
        // sale price of 14,50 and a minimum of 12,50.
        config.field(u"IndeceVrVenda"_s).setMoney(db::Money::fromUnits(45));
        config.field(u"IndeceVrMinimo"_s).setMoney(db::Money::fromUnits(25));
        config.post();
    }

    void writeRegisters()
    {
        // The keys are appended in the order of the arrays, which is what lets types_[goods.type]
        // and suppliers_[supplier] find the right row. The first city is also the one most people
        // are given.
        for (const char16_t* city : Cities)
            cities_ << NewRow(*tab_.TbCidade).text("Nome", u16(city)).text("UF", u"SP"_s).set("CdEstado", SaoPaulo).save();
        for (const char16_t* name : Neighbourhoods)
            neighbourhoods_ << NewRow(*tab_.TbBairro).text("Nome", u16(name)).save();
        for (const char16_t* type : Types)
            types_ << NewRow(*tab_.TbProdutoTipo).text("Nome", u16(type)).save();
        for (const Supplier& supplier : Suppliers)
            suppliers_ << NewRow(*tab_.TbCedente)
                              .text("Nome", u16(supplier.name))
                              .text("Contato", u16(supplier.contact))
                              .text("Fone", u16(supplier.phone))
                              .flag("Fornecedor", true)
                              .save();
        // Kept out of suppliers_ and without the supplier flag: restock() walks that list by
        // position, and the rent needs only this key.
        landlord_ = NewRow(*tab_.TbCedente)
                        .text("Nome", u"Imobiliária Campos Elíseos"_s)
                        .text("Contato", u"Beatriz Arantes"_s)
                        .text("Fone", u"(19) 3254-7788"_s)
                        .save();
        // Used by position: 0 pays the expenses from the till, 0 to 3 are drawn for orders, and 4
        // goes on the payables.
        const char16_t* const forms[] = {u"Dinheiro", u"PIX", u"Cartão de Débito", u"Cartão de Crédito", u"Boleto"};
        for (const char16_t* form : forms)
            paymentForms_ << NewRow(*tab_.TbFormaPagto).set("CdTipo", 1).text("Nome", u16(form)).save();
        // Also used by position, by the activity of each contact in writeContacts().
        const char16_t* const activities[] = {u"Fornecedor", u"Prestador de Serviço", u"Representante", u"Contabilidade"};
        for (const char16_t* activity : activities)
            activities_ << NewRow(*tab_.TbContatosAtiv).text("Nome", u16(activity)).save();
    }

    // Adds one account to a level of the chart and returns its key. The parent column differs from
    // level to level, so the caller names it; the first level has no parent and leaves it out.
    db::Value account(db::Dataset& table, const char16_t* name, int kind, const char* parentColumn = nullptr,
                      const db::Value& parent = {})
    {
        NewRow row(table);
        row.text("Nome", u16(name)).flag("Ativo", true).set("CdTipo", kind);
        if (parentColumn)
            row.set(parentColumn, parent);
        return row.save();
    }

    void writeChart()
    {
        const int credit = cashbook::Credit;
        const int debit = cashbook::Debit;
        // Parents are saved before their children, which store the parent's key. Each Account
        // below is put together from two keys already known and the third-level row saved on the
        // spot.
        const db::Value income = account(*tab_.TbConta1, u"Receitas", credit);
        const db::Value expenses = account(*tab_.TbConta1, u"Despesas", debit);
        const db::Value sales = account(*tab_.TbConta2, u"Vendas", credit, "CDConta1", income);
        const db::Value fixed = account(*tab_.TbConta2, u"Despesas Fixas", debit, "CDConta1", expenses);
        const db::Value goods = account(*tab_.TbConta2, u"Compras de Mercadorias", debit, "CDConta1", expenses);
        const db::Value variable = account(*tab_.TbConta2, u"Despesas Variáveis", debit, "CDConta1", expenses);
        counterSales_ = {income, sales, account(*tab_.TbConta3, u"Vendas Balcão", credit, "CdConta2", sales)};
        deliverySales_ = {income, sales, account(*tab_.TbConta3, u"Vendas com Entrega", credit, "CdConta2", sales)};
        rent_ = {expenses, fixed, account(*tab_.TbConta3, u"Aluguel", debit, "CdConta2", fixed)};
        power_ = {expenses, fixed, account(*tab_.TbConta3, u"Energia Elétrica", debit, "CdConta2", fixed)};
        water_ = {expenses, fixed, account(*tab_.TbConta3, u"Água e Esgoto", debit, "CdConta2", fixed)};
        phone_ = {expenses, fixed, account(*tab_.TbConta3, u"Telefone e Internet", debit, "CdConta2", fixed)};
        suppliersAccount_ = {expenses, goods, account(*tab_.TbConta3, u"Fornecedores", debit, "CdConta2", goods)};
        cleaning_ = {expenses, variable, account(*tab_.TbConta3, u"Material de Limpeza", debit, "CdConta2", variable)};
        fuel_ = {expenses, variable, account(*tab_.TbConta3, u"Combustível", debit, "CdConta2", variable)};
        upkeep_ = {expenses, variable, account(*tab_.TbConta3, u"Manutenção", debit, "CdConta2", variable)};
    }

    // Two names, or three in 60 of 100 cases. The parts are parted by single blanks, which
    // writePeople() relies on to take the first and the last for the e-mail.
    QString personName()
    {
        QString name = u16(dice_.pick(FirstNames)) + u' ' + u16(dice_.pick(Surnames));
        if (dice_.chance(60))
            name += u' ' + u16(dice_.pick(Surnames));
        return name;
    }

    QString address() { return u"%1, %2"_s.arg(u16(dice_.pick(Streets))).arg(dice_.between(10, 2400)); }

    void writePeople()
    {
        // Salespeople: the counter's sales and the deliveries' under their accounts.
        const std::pair<const char16_t*, const char16_t*> sellers[] = {
            {u"Roberto Carlos Ribeiro", u"Roberto"}, {u"Luciana Aparecida Moraes", u"Luciana"},
            {u"Anderson Luiz Pacheco", u"Anderson"}};
        int n = 0;
        for (const auto& [name, short_] : sellers) {
            // The comparison uses the count before it is raised, so only the third salesperson (n
            // is 2) books under the deliveries.
            const Account& sales = n++ == 2 ? deliverySales_ : counterSales_;
            // Here the keys of neighbourhood and city are written as text, whereas the customers
            // below take them as values. The city is the first one for each salesperson.
            salespeople_ << NewRow(*tab_.TbVendedor)
                                .text("Nome", u16(name))
                                .text("NomePedido", u16(short_))
                                .text("Endereco", address())
                                .text("CdBairro", QString::number(dice_.pick(neighbourhoods_).toInt()))
                                .text("CdCidade", QString::number(cities_.first().toInt()))
                                .text("CPF", cpf(dice_))
                                .text("Celular", mobile(dice_))
                                .set("Conta1", sales.level1)
                                .set("Conta2", sales.level2)
                                .set("Conta3", sales.level3)
                                .flag("Ativo", true)
                                .save();
        }
        // Ten customers for each daily order, but at least 12: 2 orders a day give 20 customers, 1
        // order gives 12.
        const int customers = std::max(12, size_.ordersPerDay * 10);
        // Must stay first in the list, because writeOrder() takes customers_.first() as the
        // walk-in customer.
        customers_ << db::Value(1); // the walk-in customer of the starting rows
        for (int i = 0; i < customers; ++i) {
            const QString name = personName();
            // The address is made of the first and the last word of the name, in small letters; a
            // middle surname is left out.
            QString email = name.section(u' ', 0, 0).toLower() + u'.' + name.section(u' ', -1).toLower();
            // Form D splits an accented letter into the plain letter and a combining mark, and
            // removing the marks leaves an address without accents: "joão" becomes "joao".
            email = email.normalized(QString::NormalizationForm_D);
            email.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
            // 70 in 100 customers get the first city outright, and the rest draw from all six, the
            // first included, so about 75 in 100 end up there. The parts of the CEP are padded to
            // three digits, 7 becoming 007.
            customers_ << NewRow(*tab_.TbClientes)
                              .text("Nome", name)
                              .text("Endereco", address())
                              .set("CdBairro", dice_.pick(neighbourhoods_))
                              .set("CdCidade", cities_[dice_.chance(70) ? 0 : dice_.below(int(cities_.size()))])
                              .text("CEP", u"13%1-%2"_s.arg(dice_.between(0, 999), 3, 10, QChar(u'0'))
                                               .arg(dice_.between(0, 999), 3, 10, QChar(u'0')))
                              .text("Cpf", cpf(dice_))
                              .text("Fone", landline(dice_))
                              .text("Celular", mobile(dice_))
                              .text("Email", email + u"@gmail.com"_s)
                              .date("DataCadastro", start_.addDays(-dice_.between(30, 900)))
                              .flag("Ativo", true)
                              .save();
        }
    }

    // The product's name with its maker's, when the register's width holds both.
    static QString productName(const QString& goods, const QString& maker)
    {
        // The goods' name is never cut: when the two do not fit in 50 characters, the maker alone
        // is dropped. A name of 38 characters and a maker of 16 make 55 with the blank, so the
        // name stands by itself.
        const QString named = goods + u' ' + maker;
        return named.size() <= 50 ? named : goods;
    }

    void writeProducts()
    {
        // Makers are registered when first drawn and shared by the products that draw them later.
        // One that is never drawn gets no row.
        QMap<QString, db::Value> makers;
        qint64 code = 1000;
        for (const Goods& goods : Catalogue) {
            const QStringList variants = u16(goods.variants).split(u'|');
            const QStringList makerNames = u16(goods.makers).split(u'|');
            // A productVariants of 0 or less means all the variants; a larger number is capped at
            // those the goods has.
            const int count = size_.productVariants > 0 ? std::min<int>(size_.productVariants, int(variants.size()))
                                                        : int(variants.size());
            for (int v = 0; v < count; ++v) {
                const QString maker = makerNames[dice_.below(int(makerNames.size()))];
                if (!makers.contains(maker))
                    makers.insert(maker, NewRow(*tab_.TbProdutosFabric).text("Nome", maker).save());
                Product product;
                product.code = ++code;
                // Multiplied before dividing, since these are whole numbers. A cost of 2190 for
                // the third variant (v is 2) at 30 % gives 2190 + 1314 = 3504 centavos. The first
                // variant keeps its cost, though a percentage is drawn for it too.
                product.supplier = goods.supplier;
                // Each larger variant costs more; the cents end as shops price them.
                const int cents = goods.cost + goods.cost * v * dice_.between(20, 45) / 100;
                // The centavos are cut down to a multiple of ten, 3504 to 3500, and times 100
                // become the ten-thousandths that Money holds: 350000, or 35,00.
                product.cost = db::Money::fromRaw(qint64(cents - cents % 10) * 100);
                // Goods under 10,00 are stocked in quantity, the others sparsely. writeOrder()
                // tells the two groups apart by a target above 30, so the two ranges must stay on
                // either side of it.
                product.target = goods.cost < 1000 ? dice_.between(40, 120) : dice_.between(8, 30);
                // The stock starts at zero and is brought in by purchases, so that it has its
                // postings behind it. The minimum is a quarter of the target in whole numbers: 30
                // gives 7.
                product.reg = NewRow(*tab_.TbProdutos)
                                  .set("Cod", product.code)
                                  .set("CdTipo", types_[goods.type])
                                  .text("Nome", productName(u16(goods.name) + u' ' + variants[v], maker))
                                  .text("Unid", u16(goods.unit))
                                  .set("QtdEstoque", 0.0)
                                  .set("QtdEstoqMin", double(product.target / 4))
                                  .set("CdFornecedor", suppliers_[goods.supplier])
                                  .set("CdFabricante", makers.value(maker))
                                  .flag("Ativo", true)
                                  .save("Reg");
                products_.push_back(product);
            }
        }
    }

    // The first cash period opens on the demo's first day.
    void startCash()
    {
        // Done before the first cash entry is written, so that bookings from start_ on find their
        // period already open.
        db::Dataset& periods = *tab_.TbCaixaFech;
        periods.open();
        periods.first();
        periods.edit();
        periods.field(u"DataInicial"_s).setDate(start_);
        periods.field(u"SaldoInicial"_s).setMoney(db::Money::fromUnits(15000));
        periods.post();
    }

    // Launches count monthly instalments of value each, so value is one instalment and not the
    // total. A refusal is returned, not thrown; callers pass the result to refuse().
    std::optional<payables::Refusal> launch(const QString& doc, const db::Value& creditor, const Account& account,
                                            const QDate& registered, const QDate& firstDue, double value, int count,
                                            const QString& obs)
    {
        payables::Series series;
        series.period = payables::Period::Mes;
        series.doc = doc;
        series.creditor = creditor;
        series.account1 = account.level1;
        series.account2 = account.level2;
        series.account3 = account.level3;
        series.paymentForm = paymentForms_[4]; // "Boleto"
        series.registered = registered;
        series.firstDue = firstDue;
        series.value = value;
        series.obs = obs;
        series.count = count;
        return payables_->launch(*instalments_, series);
    }

    // A demo has no operator to answer a refusal, so it becomes an exception. That leaves
    // createDemoShop() before its commit, and no database is put in place.
    void refuse(const std::optional<payables::Refusal>& refusal)
    {
        if (refusal)
            throw db::Error(refusal->message);
    }

    // The rent, due on the 10th, from the first month to two months ahead.
    void launchRent()
    {
        // The months from the first to the current one are size_.months + 1, and two more lie
        // ahead. One month back from March gives four instalments: February to May.
        refuse(launch(u"ALUG"_s, landlord_, rent_, start_, QDate(start_.year(), start_.month(), 10), 3200.0,
                      size_.months + 3, u"Aluguel da loja"_s));
    }

    // On the first working day of each month, each supplier's products are
    // brought back to their stock, the purchase posted, and its invoice paid
    // in three monthly instalments.
    void restock(const QDate& day)
    {
        // The stock is read once for all the suppliers. That holds because a product has a single
        // supplier, so posting one purchase does not change the figures the next one uses. A stock
        // stored as null counts as 0.
        QHash<qint64, double> stock;
        db::Statement st = connection_.prepare(u"SELECT Reg, QtdEstoque FROM Produtos"_s, false);
        while (st.step())
            stock.insert(st.intAt(0), st.isNull(1) ? 0.0 : st.realAt(1));
        for (int supplier = 0; supplier < int(std::size(Suppliers)); ++supplier) {
            purchases_->newPurchase();
            // Raised before use, so the numbers run 10137, 10274 and on. A purchase removed below
            // for having no lines uses up its number as well.
            const QString invoice = QString::number(10000 + 137 * ++invoices_);
            purchases_->TbCompras->field(u"CdCedente"_s).setValue(suppliers_[supplier]);
            purchases_->TbCompras->field(u"Data"_s).setDate(day);
            purchases_->TbCompras->field(u"Doc"_s).setString(u"NF "_s + invoice);
            // The header is saved before the lines are added to it; its value is filled in further
            // down, once they are known.
            purchases_->TbCompras->post();
            for (const Product& product : products_) {
                // A stock below zero is made up too: a target of 20 with -3 in stock buys 23. Less
                // than one unit missing is not worth a line.
                const double missing = product.target - stock.value(product.reg.toInt());
                if (product.supplier != supplier || missing < 1)
                    continue;
                purchases_->newLine();
                // The product is given by its code as text, the way an operator types it.
                if (!purchases_->setLineProduct(QString::number(product.code)))
                    throw db::Error(u"Produto %1 não encontrado."_s.arg(product.code));
                db::Dataset& line = *purchases_->TbComprasItens;
                line.field(u"Qtd"_s).setFloat(std::ceil(missing));
                // Supplier prices move a little from month to month.
                line.field(u"VrUnit"_s).setMoney(product.cost + db::Money::fromRaw(dice_.between(0, 5) * 100 * 10));
                // Comes after the unit price is set, as the sale and minimum prices are worked out
                // from it. That price is the product's cost plus 0,00 to 0,50, in steps of 0,10.
                purchases_->proposeLinePrices();
                purchases_->saveLine();
            }
            // Nothing was missing from this supplier: the header goes away again, and no
            // instalments are launched for it.
            if (purchases_->lineCount() == 0) {
                purchases_->TbCompras->remove();
                continue;
            }
            // The total of the saved lines is written to the header before the purchase is posted.
            const db::Money total = purchases_->total();
            purchases_->TbCompras->edit();
            purchases_->TbCompras->field(u"Valor"_s).setMoney(total);
            purchases_->TbCompras->post();
            // The refusal is asked for before posting, and a text that is not empty ends the whole
            // run.
            if (const QString refusal = purchases_->refusalToPost(); !refusal.isEmpty())
                throw db::Error(refusal);
            purchases_->postToStock();
            // Three equal instalments to the cent; the first carries what is left.
            const qint64 cents = (total.raw() + 50) / 100;
            // Works on the total rounded to centavos. A total of 100,00 is 10000 centavos, a third
            // is 3333, and the first instalment is 10000 - 6666 = 3334, so the three add up to the
            // total again.
            const qint64 third = cents / 3;
            // The first instalment is a series of its own because its value may differ. The other
            // two are equal and go as one series of two, under the invoice number with "-2",
            // starting a month after the first.
            refuse(launch(invoice, suppliers_[supplier], suppliersAccount_, day, day.addDays(28),
                          double(cents - 2 * third) / 100.0, 1, u"Compra NF %1"_s.arg(invoice)));
            refuse(launch(invoice + u"-2"_s, suppliers_[supplier], suppliersAccount_, day,
                          payables::dueDate(day.addDays(28), payables::Period::Mes, 1), double(third) / 100.0, 2,
                          u"Compra NF %1"_s.arg(invoice)));
        }
        // The order object was opened before these purchases, so its products are read again to
        // have the new stock and prices.
        orders_->reloadProducts();
    }

    // One order through the order screen's rules: customer, salesperson and
    // payment form, its lines at the products' prices, then concluded.
    db::Value writeOrder(const QDateTime& when, bool conclude)
    {
        // The order takes its date and time from this clock, not from the computer's. The moment
        // is copied into the function, which outlives this call.
        orders_->setClock([when] { return when; });
        // In 55 of 100 orders the customer is the walk-in one; the other draws run over the whole
        // list and can hit it as well.
        orders_->insertOrder(dice_.chance(55) ? customers_.first() : dice_.pick(customers_));
        db::Dataset& order = *orders_->TbPedido;
        order.edit();
        order.field(u"CdVendedor"_s).setValue(dice_.pick(salespeople_));
        // Draws from the first four forms only; the fifth, "Boleto", is kept for the payables.
        order.field(u"CdFormaPagto"_s).setValue(paymentForms_[dice_.below(4)]);
        order.post();
        const db::Value key = order.field(u"Cod"_s).value();
        const int lines = dice_.between(1, 5);
        for (int i = 0; i < lines; ++i) {
            const Product& product = products_[size_t(dice_.below(int(products_.size())))];
            // addProductLine() is given only a quantity, so the product has to be located first. A
            // product already in the order is skipped and not drawn again, so an order can have
            // fewer lines than drawn.
            if (!orders_->locateProduct(product.reg) || orders_->isDuplicate(product.reg))
                continue;
            // A target above 30 marks the cheap goods, sold up to six at a time; the dearer ones
            // go one or two at a time.
            orders_->addProductLine(product.target > 30 ? dice_.between(1, 6) : dice_.between(1, 2));
        }
        if (conclude)
            orders_->conclude();
        return key;
    }

    void writeOrders(const QDate& day)
    {
        // Up to half as many again as the usual number: 2 gives 2 or 3 orders, 10 gives 10 to 15.
        const int count = size_.ordersPerDay + dice_.below(size_.ordersPerDay / 2 + 1);
        // The last working days' orders are partly still awaiting payment.
        const bool recent = day.daysTo(size_.today) <= 2;
        QTime time(8, 10);
        for (int i = 0; i < count; ++i) {
            // The time moves on before each order, so the first falls between 8:25 and 9:20, and
            // each later one 15 to 70 minutes after the one before.
            time = time.addSecs(60 * dice_.between(15, 70));
            const db::Value key = writeOrder(QDateTime(day, time), true);
            // Recent means today and the two days before it. The order stays concluded but unpaid;
            // on older days no number is drawn here and each order is received.
            if (recent && dice_.chance(40))
                continue;
            db::Dataset& awaiting = *receipts_->TbPedido;
            // Both datasets are opened again so that they include the order just concluded. The
            // receipt then works on the row located, so an order that is not found must stop the
            // run before receive().
            awaiting.close();
            awaiting.open();
            receipts_->TbPedidoItens->close();
            receipts_->TbPedidoItens->open();
            if (!awaiting.locate(u"Cod"_s, key))
                throw db::Error(u"Pedido %1 não está entre os concluídos a receber."_s.arg(key.toInt()));
            receipts_->receive(day);
        }
    }

    // Today's quotes: open orders the customers have not decided on.
    void writeQuotes()
    {
        // The quotes are entered at 9:00, 10:05 and 11:10 and left unconcluded, so no receipt
        // follows.
        for (int i = 0; i < 3; ++i)
            writeOrder(QDateTime(size_.today, QTime(9 + i, 5 * i)), false);
    }

    void cashDebit(const QDate& day, const QString& doc, const QString& history, const Account& account,
                   db::Money amount)
    {
        // Opens a debit entry, fills it and saves it, in that order. The payment form is the first
        // one, cash, whatever the expense.
        book_->newEntry(cashbook::Debit);
        db::Dataset& entry = *book_->QryCaixa;
        entry.field(u"Data"_s).setDate(day);
        entry.field(u"Doc"_s).setString(doc);
        entry.field(u"Historico"_s).setString(history);
        entry.field(u"Conta1"_s).setValue(account.level1);
        entry.field(u"Conta2"_s).setValue(account.level2);
        entry.field(u"Conta3"_s).setValue(account.level3);
        entry.field(u"CdFormaPagto"_s).setValue(paymentForms_[0]);
        entry.field(u"Debito"_s).setMoney(amount);
        book_->save();
    }

    // The expenses paid from the till: the monthly bills and the week's small ones.
    void writeExpenses(const QDate& day)
    {
        // Takes limits in centavos and gives money: 38000 is 380,00. Equal limits give a fixed
        // amount, as for the telephone.
        const auto amount = [this](int low, int high) { return db::Money::fromRaw(qint64(dice_.between(low, high)) * 100); };
        // The monthly bills are paid on the 15th, or on Monday the 16th when the 15th is a Sunday.
        if (day.day() == 15 || (day.day() == 16 && day.addDays(-1).dayOfWeek() == Qt::Sunday)) {
            cashDebit(day, u"CPFL"_s, u"Conta de energia"_s, power_, amount(38000, 52000));
            cashDebit(day, u"SANASA"_s, u"Conta de água"_s, water_, amount(9000, 14000));
            cashDebit(day, u"VIVO"_s, u"Telefone e internet"_s, phone_, amount(14990, 14990));
        }
        if (day.dayOfWeek() == Qt::Monday)
            cashDebit(day, {}, u"Material de limpeza da loja"_s, cleaning_, amount(2500, 6000));
        if (day.dayOfWeek() == Qt::Friday)
            cashDebit(day, {}, u"Combustível da entrega"_s, fuel_, amount(12000, 20000));
        if (day.day() == 20)
            cashDebit(day, u"OS"_s + QString::number(day.month()), u"Conserto da porta de aço"_s, upkeep_,
                      amount(15000, 30000));
    }

    // The instalments falling due today (or on the Sunday before) paid from the till.
    void payDue(const QDate& day)
    {
        // Instalments due today are left open, and closeCash() likewise leaves today's cash open.
        if (day >= size_.today)
            return;
        // On a Monday the range starts a day earlier, to take in what fell due on the Sunday that
        // write() skipped.
        const QDate from = day.dayOfWeek() == Qt::Monday ? day.addDays(-1) : day;
        // The keys are gathered first and the rows settled afterwards, so the query is not being
        // read while its table changes.
        QList<db::Value> due;
        db::Statement st = connection_.prepare(
            u"SELECT Reg FROM Pagtos WHERE PgtoOk = 0 AND DataVcto >= ?1 AND DataVcto < ?2 ORDER BY DataVcto, Reg"_s,
            false);
        st.bind(1, db::Value(from.toString(u"yyyy-MM-dd"_s)));
        // The upper end is the next day, left out, so a due date stored with a time of day still
        // counts.
        st.bind(2, db::Value(day.addDays(1).toString(u"yyyy-MM-dd"_s)));
        while (st.step())
            due << db::Value(st.intAt(0));
        // Read again to include instalments launched since the last opening, such as those of this
        // morning's purchases.
        instalments_->close();
        instalments_->open();
        for (const db::Value& reg : due) {
            if (!instalments_->locate(u"Reg"_s, reg))
                continue;
            // The payment date is entered with the row in editing, and settle() is handed the
            // dataset in that state. A refusal ends the run through refuse().
            instalments_->edit();
            instalments_->field(u"DataPgto"_s).setDate(day);
            refuse(payables_->settle(*instalments_, day));
        }
    }

    void closeCash(const QDate& day)
    {
        if (day >= size_.today)
            return;
        cashbook::CaixaClosing closing(&connection_);
        closing.open();
        // The figures are refreshed for the same day that is then confirmed. An outcome other than
        // Done stops the demo, since later bookings count on the period being closed.
        closing.refresh(day);
        if (closing.confirm(day) != cashbook::CaixaClosing::Outcome::Done)
            throw db::Error(u"O fechamento do caixa de %1 não foi confirmado."_s.arg(day.toString(u"dd/MM/yyyy"_s)));
        // The cash book was opened before this closing, so it is read again before the next
        // entries.
        book_->refresh();
    }

    void writeTasks()
    {
        // The days are counted from today, negative ones in the past, so the list looks current
        // whenever the demo is made.
        const std::pair<int, const char16_t*> tasks[] = {
            {-20, u"Conferir estoque de tintas"}, {-12, u"Ligar para a Distribuidora Paulista"},
            {-6, u"Trocar lâmpadas da vitrine"}, {-2, u"Pagar taxa do alvará"}, {1, u"Receber representante da Tigre"},
            {3, u"Inventário da mercearia"}, {7, u"Renovar seguro da loja"}, {14, u"Reunião com o contador"},
        };
        for (const auto& [days, description] : tasks) {
            // The tasks of 20, 12 and 6 days ago are done, each a day after its date. The one of 2
            // days ago stays open and overdue.
            const bool done = days < -3;
            NewRow row(*tab_.TbTarefas);
            row.date("Data", size_.today.addDays(days)).text("Descricao", u16(description)).flag("Realizado", done);
            if (done)
                row.date("DataOk", size_.today.addDays(days + 1));
            row.save();
        }
    }

    void writeContacts()
    {
        // A dataset made just for this step, on the shared connection so that its rows join the
        // same transaction. NewRow opens it with the first contact.
        db::Dataset contacts(&connection_, nullptr, u"TbContatos"_s);
        contacts.setTableName(u"Contatos"_s);
        struct Contact
        {
            const char16_t* name;
            const char16_t* person;
            // A position in the activities of writeRegisters(): 3 is the accounting one.
            int activity;
            const char16_t* services;
        };
        const Contact list[] = {
            {u"Escritório Contábil Moraes & Filhos", u"Dr. Hélio Moraes", 3, u"Contabilidade e folha de pagamento"},
            {u"Elétrica Luz Forte Manutenções", u"Valdir", 1, u"Instalações e reparos elétricos"},
            {u"Chaveiro Central", u"Seu Jorge", 1, u"Cópias de chaves e aberturas"},
            {u"Tigre S.A. - Representação", u"Fábio Tanaka", 2, u"Linha hidráulica e elétrica"},
            {u"Suvinil - Representação Regional", u"Patrícia Okuda", 2, u"Tintas e sistema tintométrico"},
            {u"Camil Alimentos - Vendas", u"Renan Soares", 0, u"Arroz, feijão e açúcar"},
        };
        for (const Contact& contact : list)
            NewRow(contacts)
                .text("Nome", u16(contact.name))
                .text("Contato", u16(contact.person))
                .text("Endereco", address())
                .set("CdBairro", dice_.pick(neighbourhoods_))
                .set("CdCidade", cities_.first())
                .text("Fone1", landline(dice_))
                .text("Celular", mobile(dice_).remove(u' ')) // the agenda keeps 14 characters
                .set("CdAtividade", activities_[contact.activity])
                .text("Servicos", u16(contact.services))
                .date("DataCadastro", start_.addDays(-dice_.between(10, 400)))
                .save();
    }

    TTab& tab_;
    DemoSize size_;
    db::Connection& connection_;
    // Shared by all the steps, which therefore draw in the order in which write() calls them.
    Dice dice_;
    QDate start_;
    int invoices_ = 0;

    // Keys of the saved rows, in the order they were written. The lists drawn from must be filled
    // before the first draw.
    QList<db::Value> cities_, neighbourhoods_, types_, suppliers_, paymentForms_, activities_, salespeople_, customers_;
    db::Value landlord_;
    Account counterSales_, deliverySales_, rent_, power_, water_, phone_, suppliersAccount_, cleaning_, fuel_, upkeep_;
    std::vector<Product> products_;

    // Set only while write() runs; the steps that use them cannot be called before it makes them.
    std::unique_ptr<PedidoOrder> orders_;
    std::unique_ptr<SalesReceipt> receipts_;
    std::unique_ptr<ComprasPurchase> purchases_;
    std::unique_ptr<payables::Payables> payables_;
    std::unique_ptr<db::Dataset> instalments_;
    std::unique_ptr<cashbook::CaixaMovement> book_;
};

} // namespace

namespace {

// A run killed halfway leaves its work folder behind (hidden, ".demo-…"):
// the next run removes those no running program still works in (the
// database of a live run is locked by its data module; one without a
// database yet is a minute old at most).
void removeLeftWorkFolders(const QString& folder)
{
    const QDir dir(folder);
    // The Hidden filter is needed because names beginning with a dot are hidden on Unix and would
    // otherwise not be listed.
    for (const QFileInfo& work : dir.entryInfoList({u".demo-*"_s}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString database = QDir(work.absoluteFilePath()).filePath(QString::fromLatin1(os::DatabaseSettings::FileName));
        if (QFileInfo::exists(database)) {
            db::FileLock lock;
            try {
                // Taking the lock is the test: it fails while a running program has the database.
                // The lock is held only inside this block and has gone out of scope when the
                // folder is removed below.
                lock.acquire(database);
            } catch (const db::DatabaseError&) {
                continue; // a run still at work
            }
        } else if (work.lastModified().secsTo(QDateTime::currentDateTime()) < 60) {
            continue;
        }
        QDir(work.absoluteFilePath()).removeRecursively();
    }
}

} // namespace

// Makes the demo database where the settings point, or throws db::Error and leaves no file there.
// It may change the settings: an empty password is replaced by a new stored one.
void createDemoShop(os::DatabaseSettings& settings, const DemoSize& size)
{
    removeLeftWorkFolders(settings.folder);
    const QString path = settings.databasePath();
    // Checked before the folder, the password or the work database is made, so a shop already
    // there is met with a refusal and nothing else.
    if (QFileInfo::exists(path))
        throw db::Error(u"O arquivo do banco de dados já existe e não foi alterado: %1"_s.arg(QDir::toNativeSeparators(path)));
    QDir().mkpath(settings.folder);
    if (settings.password.isEmpty())
        settings.storeNewPassword();
    // The shop is made in a folder of its own beside the file and moved into
    // place once whole: a failure, or the program killed halfway, leaves no
    // database file behind, and the command can simply be run again.
    QTemporaryDir making(QDir(settings.folder).filePath(u".demo-XXXXXX"_s));
    if (!making.isValid())
        throw db::Error(u"Não foi possível criar a pasta de trabalho em: %1"_s.arg(QDir::toNativeSeparators(settings.folder)));
    // Copied after the password is settled, so the work database is made with the password that
    // will open it once moved. Only the folder differs.
    os::DatabaseSettings work = settings;
    work.folder = making.path();
    data::createDatabase(work.databasePath(), work.password);
    {
        TTab tab(work);
        // A data module that could not open its database is still constructed, so the connection
        // has to be asked.
        if (!tab.ADOConnection1->isOpen())
            throw db::Error(u"O banco de dados novo não abriu: %1"_s.arg(QDir::toNativeSeparators(work.databasePath())));
        // One transaction holds the whole shop: an exception from write() skips the commit. It is
        // declared after the data module and so ends before it, and both are gone before the file
        // is moved.
        db::Transaction shop(*tab.ADOConnection1);
        ShopWriter(tab, size).write();
        shop.commit();
    }
    // Looked at again because another run may have put a file there meanwhile; QFile::rename()
    // does not replace an existing one either. When this fails, the QTemporaryDir removes the work
    // folder with the database in it.
    if (QFileInfo::exists(path) || !QFile::rename(work.databasePath(), path))
        throw db::Error(u"O arquivo do banco de dados já existe e não foi alterado: %1"_s.arg(QDir::toNativeSeparators(path)));
}

} // namespace demo
