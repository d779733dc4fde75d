/*
 * Takes two labels bound to one dataset through a single sequence of steps and compares both texts
 * after each. The steps act on the dataset alone, so every new text has to reach the labels
 * through the data source.
 */
#include "WidgetFixture.h"

#include "platform/db/dataset/Field.h"
#include "platform/widgets/DbText.h"

#include <functional>

using namespace Qt::StringLiterals;
using widgets::DbText;

namespace {

class DbTextTest : public WidgetTest
{
};

// The label shows the field of the current row in its display format and
// follows the row, its changes and the dataset's opening and closing.
TEST_F(DbTextTest, ShowsTheCurrentRowsFieldAsItChanges)
{
    itens.field(u"Preco"_s).setDisplayFormat(u",0.00"_s);
    auto* nome = add(new DbText(&dsItens, u"Nome"_s));
    auto* preco = add(new DbText(&dsItens, u"Preco"_s));
    show();
    struct Step
    {
        const char* what;
        std::function<void()> act;
        QString nome, preco;
    };
    // Each step builds on the one before: cancelling brings back the 8,00 that the edit had turned
    // into 1.234,50 without a post, and opening again lands on the first row.
    const Step steps[] = {
        {"opened", [] {}, u"Arroz"_s, u"5,00"_s},
        {"next row", [&] { itens.next(); }, u"Feijao"_s, u"8,00"_s},
        {"field changed", [&] { itens.edit(); itens.field(u"Preco"_s).setText(u"1234,5"_s); }, u"Feijao"_s, u"1.234,50"_s},
        {"cancelled", [&] { itens.cancel(); }, u"Feijao"_s, u"8,00"_s},
        {"new row", [&] { itens.append(); }, {}, {}},
        {"closed", [&] { itens.close(); }, {}, {}},
        {"opened again", [&] { itens.open(); }, u"Arroz"_s, u"5,00"_s},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(nome->text(), s.nome);
        EXPECT_EQ(preco->text(), s.preco);
    }
    // As plain text, a field's value that contains markup is shown literally.
    EXPECT_EQ(nome->textFormat(), Qt::PlainText);
    EXPECT_TRUE(errors().isEmpty()) << errors().toStdString();
}

} // namespace
