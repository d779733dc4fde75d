// The contacts screen, driven through the main window: it opens on the
// contact entered last in a list by name, finds contacts by a text and by
// activity, enters a contact through its navigator, and previews the
// printed list with or without the company's logo.
#include "agenda/AgendaFixture.h"

#include "agenda/Contatos.h"
#include "support/ReportChecks.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/widgets/CountPanel.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/DbMemo.h"
#include "platform/widgets/DbNavigator.h"
#include "platform/widgets/LinkLabel.h"
#include "platform/ui/Modal.h"

#include <QDialog>

#include <QButtonGroup>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

// Checks the contacts screen by driving its widgets as a user would and comparing what the lists,
// fields, counts and printed pages then show. seed() runs before the base SetUp, so the company
// record, the activities and the six contacts are in the database before the tests open the
// screen. The helpers run a search, store a logo path and catch the previewed document. Expected
// lists and counts rest on those six rows and on the order they are inserted in, so a change in
// seed() reaches nearly every test.
class Contatos : public AgendaTest
{
protected:
    void seed() override
    {
        exec(u"UPDATE Ostrel SET Nome = 'Ferragens Boa Vista', Endereco = 'Rua das Flores, 10', Bairro = 'Centro', "
             "Cidade = 'Campinas', Estado = 'SP', Fone = '(19) 3232-0000', Cnpj = '12.345.678/0001-90'"_s);
        // The UPDATE goes to the database behind the open dataset's back, so the dataset is
        // reopened to hold the new company values.
        tab->TbOstrel->reopen();
        // The contacts below all point to city 9. Its state is looked up by the abbreviation SP,
        // so the test does not depend on the code that row has.
        exec(u"INSERT INTO ContatosAtiv (Cod, Nome) VALUES (1, 'Encanador'), (2, 'Contador');"
             "INSERT INTO Bairro (Cod, Nome) VALUES (5, 'Centro');"
             "INSERT INTO Cidade (Cod, Nome, CdEstado) VALUES (9, 'Campinas', (SELECT Cod FROM Estado WHERE Sigla = 'SP'))"_s);
        // Entered in this order: MARCOS last, though ANA MARIA is first by name.
        const char* contacts[][6] = {
            // Nome, Contato, Fone1, Celular, Servicos, CdAtividade
            {"JOAO SILVA", "João", "3232-1111", "99999-0001", "Consertos em geral", "1"},
            {"SILVA COSTA", "Costa", "3232-2222", "", "Escrituração", "2"},
            {"SILVA", "", "3232-3333", "", "", "2"},
            {"Maria das Dores", "Dores", "", "99999-0004", "Encanador e eletricista", "1"},
            {"ANA MARIA", "Ana", "", "", "", "0"},
            {"MARCOS", "Marcos", "3232-6666", "", "Contabilidade", "2"},
        };
        // No Cod is given, so the database numbers the rows in this order: JOAO SILVA gets 1 and
        // MARCOS 6. They all share one DataCadastro, so the date cannot tell which came last. The
        // texts are placed between quotes as they are; a name with an apostrophe would break the
        // statement.
        for (const auto& c : contacts)
            exec(u"INSERT INTO Contatos (Nome, Contato, Fone1, Celular, Servicos, CdAtividade, CdCidade, DataCadastro) "
                 "VALUES ('%1', '%2', '%3', '%4', '%5', %6, 9, '2026-01-02 10:00:00')"_s
                     .arg(QString::fromUtf8(c[0]), QString::fromUtf8(c[1]), QString::fromLatin1(c[2]),
                          QString::fromLatin1(c[3]), QString::fromUtf8(c[4]), QString::fromLatin1(c[5])));
    }
    TFContatos* openContatos() { return openScreen<TFContatos>("mnContatos"); }

    // way is the id of a button in RadioForma: 0 finds the text anywhere, 1 at the start, 2 at the
    // end, 3 as a whole word of a longer name. column is the text of an item in ComboCampo.
    static void searchFor(TFContatos* c, const QString& column, int way, const QString& text)
    {
        c->PageControl1->setCurrentIndex(1);
        pickItem(c->ComboCampo, column);
        clickButton(c->RadioForma->button(way));
        retype(c->EditTexto, text);
        clickButton(c->ButPesquisa);
    }
    // Writes a small picture where the company record's logo will be.
    QString logoFile(const QString& name)
    {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        const QString path = dir.file(name);
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    void setLogo(const QString& path)
    {
        // The path is bound as a parameter, so its characters cannot disturb the statement. The
        // dataset is reopened afterwards, as in seed(), to see the new value.
        tab->ADOConnection1->exec(u"UPDATE Ostrel SET ImgLogo = ?1"_s, {db::Value(path)});
        tab->TbOstrel->reopen();
    }
    report::Document previewList(TFContatos* c)
    {
        // Earlier previews are dropped first, so the count of one below belongs to this click
        // alone and a second preview in the same test is not mixed up with the first.
        printer.previews.clear();
        click(c, "ButRelatorio");
        EXPECT_EQ(printer.previews.size(), 1u);
        // back() on an empty list is undefined, so a preview that never came gives an empty
        // document after the failed expectation.
        return printer.previews.empty() ? report::Document() : printer.previews.back();
    }
    static int images(const report::Page& page)
    {
        return int(std::count_if(page.items.begin(), page.items.end(),
                                 [](const report::Placed& p) { return p.kind == report::Placed::Kind::Image; }));
    }
};

TEST_F(Contatos, OpensOnTheContactEnteredLastInAListByName)
{
    TFContatos* c = openContatos();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->windowTitle(), u"Agenda de Contatos"_s);
    expectToolbar({{c->ButRelatorio, 72, u"Relatório"_s, u"Relatório"_s}, {c->ButSair, 77, u"Sair"_s, u"Sair"_s}});
    QStringList tabs;
    for (int i = 0; i < c->PageControl1->count(); ++i)
        tabs << c->PageControl1->tabText(i);
    // This order fixes the page indexes used throughout the tests: 0 "Cadastro", 1 "Consulta
    // Geral", 2 "Consulta por Atividades", 3 "Lista".
    EXPECT_EQ(tabs, (QStringList{u"Cadastro"_s, u"Consulta Geral"_s, u"Consulta por Atividades"_s, u"Lista"_s}));
    expectLabels(c, {{u"Pesquisa"_s, c->ComboPesquisa}, {u"Nome"_s, c->DbEditNome}, {u"Atividade +"_s, c->DbLookupAtividade},
                     {u"Bairro +"_s, c->DbLookupBairro}, {u"Cidade +"_s, c->DbLookupCidade}, {u"UF"_s, c->DbEditUF},
                     {u"Fone 1"_s, c->DbEditFone1}, {u"Serviços"_s, c->DbEditServicos}, {u"Obs"_s, c->DbMemoObs},
                     {u"Campo"_s, c->ComboCampo}, {u"Texto"_s, c->EditTexto}, {u"Atividades"_s, c->ComboAtividades}});

    // MARCOS is sixth by entry but only third by name, so this cannot pass by landing on the first
    // or last row of the sorted list.
    EXPECT_EQ(c->DbEditNome->text(), u"MARCOS"_s);
    EXPECT_EQ(c->DbLookupAtividade->currentText(), u"Contador"_s);
    EXPECT_EQ(c->DbLookupCidade->currentText(), u"Campinas"_s);
    // The contact's row was given no state; SP is reached through its city 9 and that city's
    // CdEstado.
    EXPECT_EQ(c->DbEditUF->text(), u"SP"_s);
    EXPECT_EQ(c->PanelCadastro->count(), 6);
    EXPECT_EQ(c->PanelLista->count(), 6);
    EXPECT_EQ(listed(c->DBGridLista), (QStringList{u"ANA MARIA"_s, u"JOAO SILVA"_s, u"MARCOS"_s, u"Maria das Dores"_s,
                                                   u"SILVA"_s, u"SILVA COSTA"_s}));

    // "Pesquisa" makes the chosen name current.
    pickItem(c->ComboPesquisa, u"SILVA COSTA"_s);
    EXPECT_EQ(c->DbEditNome->text(), u"SILVA COSTA"_s);
    // "Lista": its "Cadastro" shows the contact of the row.
    c->PageControl1->setCurrentIndex(3);
    // visualRect() answers in viewport coordinates, so the click is sent to the viewport and not
    // to the grid. Row 0 is ANA MARIA, a different contact from the one chosen just before.
    QTest::mouseClick(c->DBGridLista->viewport(), Qt::LeftButton, {},
                      c->DBGridLista->visualRect(c->DBGridLista->model()->index(0, 0)).center());
    clickButton(c->ButCadastroLista);
    EXPECT_EQ(c->PageControl1->currentIndex(), 0);
    EXPECT_EQ(c->DbEditNome->text(), u"ANA MARIA"_s);
}

TEST_F(Contatos, FindsByATextInAColumn)
{
    TFContatos* c = openContatos();
    // The four ways differ on nearly the same text: for "silva", way 2 takes JOAO SILVA and SILVA
    // but not SILVA COSTA, while way 3 takes JOAO SILVA and SILVA COSTA but not SILVA itself.
    const struct { QString column; int way; QString typed; QStringList found; } cases[] = {
        {u"Nome"_s, 3, u"SILVA"_s, {u"JOAO SILVA"_s, u"SILVA COSTA"_s}},               // Exatamente: a word of a longer name
        {u"Nome"_s, 1, u"ma"_s, {u"MARCOS"_s, u"Maria das Dores"_s}},                   // Primeira Letra, any case
        {u"Nome"_s, 0, u"maria"_s, {u"ANA MARIA"_s, u"Maria das Dores"_s}},             // Contenha
        {u"Nome"_s, 2, u"silva"_s, {u"JOAO SILVA"_s, u"SILVA"_s}},                      // Última Letra
        {u"Servicos"_s, 0, u"eletri"_s, {u"Maria das Dores"_s}},
        {u"Fone1"_s, 1, u"3232-2"_s, {u"SILVA COSTA"_s}},
        {u"Nome"_s, 0, u"50%"_s, {}},                                                   // % is a letter like any other
    };
    for (const auto& k : cases) {
        // Adds the column and the typed text to a failure, since every case fails on the same
        // lines.
        SCOPED_TRACE((k.column + u' ' + k.typed).toStdString());
        searchFor(c, k.column, k.way, k.typed);
        // The field turns what is typed into capitals, yet "MA" still finds "Maria das Dores": the
        // search itself has to ignore case.
        EXPECT_EQ(c->EditTexto->text(), k.typed.toUpper());
        EXPECT_EQ(listed(c->DBGridPesq, 1), k.found);
        EXPECT_EQ(c->PanelPesq->count(), k.found.size());
    }

    // An empty text does nothing: the last result stays.
    searchFor(c, u"Nome"_s, 0, u"COSTA"_s);
    // The search for COSTA just before leaves one row on purpose. After the last case of the table
    // the list was empty, and an empty text that cleared it would have gone unnoticed.
    searchFor(c, u"Nome"_s, 0, QString());
    EXPECT_EQ(listed(c->DBGridPesq, 1), QStringList{u"SILVA COSTA"_s});
    EXPECT_EQ(c->PanelPesq->count(), 1);

    clickButton(c->ButCadastroPesq);
    EXPECT_EQ(c->PageControl1->currentIndex(), 0);
    EXPECT_EQ(c->DbEditNome->text(), u"SILVA COSTA"_s);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'\n').toStdString();
}

TEST_F(Contatos, FindsByActivity)
{
    TFContatos* c = openContatos();
    c->PageControl1->setCurrentIndex(2);
    pickItem(c->ComboAtividades, u"Contador"_s);
    // Choosing the activity is enough to fill the list, with no button pressed. The three contacts
    // of activity 2 come by name, although SILVA COSTA was entered first.
    EXPECT_EQ(listed(c->DBGridPesqAtiv, 1), (QStringList{u"MARCOS"_s, u"SILVA"_s, u"SILVA COSTA"_s}));
    EXPECT_EQ(c->PanelPesqAtiv->count(), 3);
    pickItem(c->ComboAtividades, u"Encanador"_s);
    EXPECT_EQ(listed(c->DBGridPesqAtiv, 1), (QStringList{u"JOAO SILVA"_s, u"Maria das Dores"_s}));
    // The second row is chosen so that "Cadastro" has to follow the selected row; the first would
    // give JOAO SILVA.
    clickRow(c->DBGridPesqAtiv, 1);
    clickButton(c->ButCadastroAtiv);
    EXPECT_EQ(c->PageControl1->currentIndex(), 0);
    EXPECT_EQ(c->DbEditNome->text(), u"Maria das Dores"_s);
}

// "Atividade +" shows the activities dialog modally; once it closes, the
// activity lists offer what is there now.
TEST_F(Contatos, TheActivitiesDialogAndTheListsReadAgain)
{
    TFContatos* c = openContatos();
    QString shown;
    // Set up before the click, because the click opens a modal dialog and the test can only act
    // from inside this handler until it closes. The insert stands for an activity entered
    // meanwhile.
    ui::ScopedModal modal([&](QDialog& dialog) {
        shown = dialog.objectName();
        exec(u"INSERT INTO ContatosAtiv (Cod, Nome) VALUES (3, 'Pintor')"_s);
    });
    QTest::mouseClick(c->LabelAtividade, Qt::LeftButton);
    EXPECT_EQ(shown, u"TFContatosAtiv"_s);
    // The list is looked at only after the field gets the focus, as when a user clicks into it.
    // findText() gives -1 for a missing name.
    c->DbLookupAtividade->setFocus(Qt::MouseFocusReason);
    EXPECT_GE(c->DbLookupAtividade->findText(u"Pintor"_s), 0);
    c->PageControl1->setCurrentIndex(2);
    pickItem(c->ComboAtividades, u"Pintor"_s);
    // No contact has activity 3, so a result left from an earlier choice would show here.
    EXPECT_TRUE(listed(c->DBGridPesqAtiv).isEmpty());
    EXPECT_EQ(c->PanelPesqAtiv->count(), 0);
}

// A new contact starts on "Cadastro" with its name and registration date;
// Enter in "Obs" makes a new line; the count follows the save. While it is
// edited the "Pesquisa" list and the list wait.
TEST_F(Contatos, ANewContactThroughTheNavigator)
{
    TFContatos* c = openContatos();
    // Starts away from "Cadastro", so the page check after the insert proves that the screen
    // changed pages.
    c->PageControl1->setCurrentIndex(3);
    // The date is stored in whole seconds: a contact saved at 10:00:05.700 reads back as 10:00:05,
    // before the moment the test began. One second of slack keeps the comparison true.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    click(c->DbNavigator1, "nbInsert");
    EXPECT_EQ(c->PageControl1->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), c->DbEditNome);
    EXPECT_FALSE(c->ComboPesquisa->isEnabled());
    EXPECT_FALSE(c->DBGridLista->isEnabled());
    EXPECT_EQ(c->DbDateCadastro->date(), QDate::currentDate());

    // Saved without a name: refused, the row stays open.
    click(c->DbNavigator1, "nbPost");
    // Fatal, because first() below needs a message to be there.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.texts().first().contains(u"Nome"_s)) << messages.texts().first().toStdString();
    // Cleared so that the check after the second save sees only new messages.
    messages.clear();
    // The refused row is still being inserted, so the typing below completes it and does not begin
    // another.
    EXPECT_EQ(c->TbContatos->state(), db::DatasetState::Insert);

    typeInto(c->DbEditNome, u"Elétrica Paraná"_s);
    QTest::keyClick(c->DbEditNome, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), c->DbLookupAtividade);
    typeInto(c->DbMemoObs, u"linha 1"_s);
    // In a plain field Enter moved the focus on; in the memo it has to stay and break the line,
    // which the saved "linha 1\nlinha 2" confirms.
    QTest::keyClick(c->DbMemoObs, Qt::Key_Return);
    type(c->DbMemoObs, u"linha 2"_s);
    EXPECT_EQ(QApplication::focusWidget(), c->DbMemoObs);
    click(c->DbNavigator1, "nbPost");
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'\n').toStdString();

    // The six seeded contacts hold 1 to 6, so the new one is 7; the refused save used up no
    // number.
    EXPECT_EQ(joined(u"SELECT Nome, Obs FROM Contatos WHERE Cod = 7 ORDER BY Cod"_s), u"Elétrica Paraná|linha 1\nlinha 2"_s);
    const QDateTime registered = QDateTime::fromString(sql(u"SELECT DataCadastro FROM Contatos WHERE Cod = 7"_s), u"yyyy-MM-dd HH:mm:ss"_s);
    EXPECT_GE(registered, before);
    EXPECT_EQ(c->PanelCadastro->count(), 7);
    EXPECT_EQ(c->PanelLista->count(), 6); // as at the opening
    EXPECT_TRUE(c->ComboPesquisa->isEnabled());
    EXPECT_TRUE(c->DBGridLista->isEnabled());
    // Index 1 lies between ANA MARIA and JOAO SILVA, so É is sorted as E. By plain character codes
    // it would come after every other name.
    EXPECT_EQ(listed(c->DBGridLista).indexOf(u"Elétrica Paraná"_s), 1);
}

// Every contact in name order under the company's header, with the logo
// when its file is a picture and without it (and without a word) when not.
TEST_F(Contatos, ThePrintedListWithAndWithoutTheLogo)
{
    TFContatos* c = openContatos();
    const QString logo = logoFile(u"logo.png"_s);
    setLogo(logo);
    report::Document doc = previewList(c);
    EXPECT_EQ(doc.title, u"Lista de Contatos"_s); // what spoolers and PDF readers show
    EXPECT_EQ(doc.previewZoom, report::Report::Zoom::FitPage);
    EXPECT_DOUBLE_EQ(doc.page.width, 210);
    EXPECT_DOUBLE_EQ(doc.page.left, 10);
    ASSERT_EQ(doc.pages.size(), 1u);
    const report::Page& page = doc.pages[0];
    for (const QString& text : {u"Ferragens Boa Vista"_s, u"Rua das Flores, 10"_s, u"Centro"_s, u"Campinas"_s, u"SP"_s,
                                u"Fone: (19) 3232-0000"_s, u"CNPJ: 12.345.678/0001-90"_s, u"Pag: 1"_s, u"Registros: 6"_s,
                                u"Contatos / Fornecedores"_s, u"Celular"_s})
        EXPECT_NE(page.find(text), nullptr) << text.toStdString();
    const QStringList detail = page.texts(u"detail"_s);
    qsizetype previous = -1;
    for (const QString& name : {u"ANA MARIA"_s, u"JOAO SILVA"_s, u"MARCOS"_s, u"Maria das Dores"_s, u"SILVA"_s, u"SILVA COSTA"_s}) {
        const qsizetype at = detail.indexOf(name);
        EXPECT_GT(at, previous) << name.toStdString();
        previous = at;
    }
    EXPECT_TRUE(detail.contains(u"99999-0001"_s));
    ASSERT_EQ(images(page), 1);
    const auto image = std::find_if(page.items.begin(), page.items.end(),
                                    [](const report::Placed& p) { return p.kind == report::Placed::Kind::Image; });
    EXPECT_EQ(image->text, logo);
    EXPECT_TRUE(image->stretch);

    // A relative name is found beside the database file (a database on a
    // server has no folder).
    if (!onServer()) {
        setLogo(u"logo.png"_s);
        EXPECT_EQ(images(previewList(c).pages.at(0)), 1);
    }

    // A file that is missing or not a picture: no logo, no message.
    QFile broken(dir.file(u"quebrado.png"_s));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("não é uma imagem");
    broken.close();
    for (const QString& name : {dir.file(u"sumiu.png"_s), dir.file(u"quebrado.png"_s), QString()}) {
        setLogo(name);
        doc = previewList(c);
        ASSERT_EQ(doc.pages.size(), 1u);
        EXPECT_EQ(images(doc.pages[0]), 0) << name.toStdString();
        EXPECT_NE(doc.pages[0].find(u"Ferragens Boa Vista"_s), nullptr);
    }
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'\n').toStdString();
}

// Every phone prints whole, the longest its field holds too; a name longer
// than its column is cut with an ellipsis that shows it; no column runs
// into the next.
TEST_F(Contatos, ThePrintedListShowsEveryPhoneWholeAndCutsNamesVisibly)
{
    const QString name = u"Distribuidora Paulista de Ferragens e Materiais de Construção Ltda"_s;
    exec(u"INSERT INTO Contatos (Nome, Contato, Fone1, Fone2, Celular, DataCadastro) VALUES "
         "('%1', 'Departamento Comercial AB', '(19) 3491-1450', '(19) 99999-9999', '(19) 98888-7777', "
         "'2026-01-02 10:00:00')"_s.arg(name));
    TFContatos* c = openContatos();
    const report::Document doc = previewList(c);
    ASSERT_EQ(doc.pages.size(), 1u);
    const report::Page& page = doc.pages[0];
    const QStringList detail = page.texts(u"detail"_s);
    for (const QString& phone : {u"(19) 3491-1450"_s, u"(19) 99999-9999"_s, u"(19) 98888-7777"_s})
        EXPECT_TRUE(detail.contains(phone)) << phone.toStdString() << ": " << detail.join(u" | ").toStdString();
    const auto cut = std::find_if(detail.begin(), detail.end(), [](const QString& t) { return t.startsWith(u"Distribuidora"); });
    ASSERT_NE(cut, detail.end());
    EXPECT_TRUE(cut->endsWith(QChar(0x2026))) << cut->toStdString();
    EXPECT_TRUE(name.startsWith(cut->chopped(1)));
    expectNoTextsRunIntoEachOther(page);
}

} // namespace
