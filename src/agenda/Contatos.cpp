/*
 * Edits the contacts on one tab and finds them on three others: by text in a chosen column, by
 * activity, and in a full list. One editable dataset serves the form and the full list, while each
 * search has a read-only query of its own. A search result leads back to the form by its Cod,
 * which is located in the editable dataset. The constructor creates the datasets and their data
 * sources first, then the pages bound to them, and opens the data last.
 */
#include "agenda/Contatos.h"

#include "agenda/ContactList.h"
#include "data/Dados.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/values/LikePattern.h"
#include "platform/report/Printing.h"
#include "platform/ui/Guard.h"
#include "registers/ContatosAtiv.h"
#include "platform/widgets/CountPanel.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/DbMemo.h"
#include "platform/widgets/DbNavigator.h"
#include "platform/widgets/Forms.h"
#include "platform/widgets/LinkLabel.h"
#include "platform/widgets/ScreenToolBar.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The searches list every column of the contacts, by name.
const QString SearchSelect = u"SELECT * FROM Contatos"_s;
// Cod puts contacts of the same name in a fixed order.
const QString SearchOrder = u"ORDER BY Nome, Cod"_s;

db::Dataset* searchQuery(QObject* owner, const QString& name)
{
    auto* query = new db::Dataset(Tab->ADOConnection1, owner, name);
    query->setSqlLines({SearchSelect, u"WHERE 0 = 1"_s, SearchOrder});
    query->setReadOnly(true);
    return query;
}

} // namespace

// The position in this list is also the position in ComboCampo, and search() puts the name found
// there straight into the SQL. An entry must therefore be a real column of Contatos. The first
// one, Nome, is the fallback when nothing is selected.
const QStringList& TFContatos::searchColumns()
{
    static const QStringList columns{u"Nome"_s,  u"Endereco"_s, u"Contato"_s, u"Fone1"_s,
                                     u"Fone2"_s, u"Celular"_s,  u"Email"_s,   u"Servicos"_s};
    return columns;
}

TFContatos::TFContatos(QWidget* parent)
    : ui::Screen(u"Agenda de Contatos"_s, parent)
{
    setEnterMovesNext(true);

    TbContatos = new db::Dataset(Tab->ADOConnection1, this, u"TbContatos"_s);
    TbContatos->setTableName(u"Contatos"_s);
    TbContatos->setIndexFieldNames(u"Cod"_s);
    TbContatos->field(u"Nome"_s).setRequired(true);
    // The state shown beside the city is looked up, not typed: CdCidade is matched with Cod in the
    // city table and UF_Sigla is taken from that row.
    TbContatos->addLookupField(u"U_F"_s, u"CdCidade"_s, Tab->TbCidade, u"Cod"_s, u"UF_Sigla"_s, 2);
    // Stamps the registration date and time when a record is started, so the user sees it, and can
    // change it, before saving.
    TbContatos->onNewRecord = [](db::Dataset& contact) {
        contact.field(u"DataCadastro"_s).setDateTime(QDateTime::currentDateTime());
    };
    // A new contact starts on "Cadastro", with its name.
    TbContatos->afterInsert = [this](db::Dataset&) {
        PageControl1->setCurrentIndex(0);
        DbEditNome->setFocus(Qt::OtherFocusReason);
    };
    // A saved insert changes the number of contacts, so the count on the form is taken again after
    // each post.
    TbContatos->afterPost = [this](db::Dataset&) { showCount(); };
    dsContatos = new db::DataSource(TbContatos, this, u"dsContatos"_s);

    // Each search tab has its own query, so a search by activity leaves the results of the text
    // search as they were.
    QryPesq = searchQuery(this, u"QryPesq"_s);
    dsPesq = new db::DataSource(QryPesq, this, u"dsPesq"_s);
    QryPesqAtiv = searchQuery(this, u"QryPesqAtiv"_s);
    dsPesqAtiv = new db::DataSource(QryPesqAtiv, this, u"dsPesqAtiv"_s);

    ToolBar1 = new widgets::ScreenToolBar(this);
    DbNavigator1 = ToolBar1->addNavigator(dsContatos, widgets::DbNavigator::allButtons());
    DbNavigator1->setAccessibleName(u"Navegar e editar os contatos"_s);
    ToolBar1->addSeparator();
    ButRelatorio = ToolBar1->addButton(u"ButRelatorio"_s, 72, u"Relatório"_s);
    ButSair = ToolBar1->addButton(u"ButSair"_s, 77, u"Sair"_s);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    // This page must stay first: a new contact, a result's "Cadastro" button and the list's button
    // all select the form by index 0.
    PageControl1->addTab(buildCadastro(), u"Cadastro"_s);
    PageControl1->addTab(buildConsulta(), u"Consulta Geral"_s);
    PageControl1->addTab(buildConsultaAtividades(), u"Consulta por Atividades"_s);
    PageControl1->addTab(buildLista(), u"Lista"_s);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(6);
    main->addWidget(ToolBar1);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 2, 8, 8);
    body->addWidget(PageControl1);
    main->addLayout(body, 1);

    connect(ButRelatorio, &QToolButton::clicked, this, ui::guard([this] { printList(); }));
    connect(ButSair, &QToolButton::clicked, this, [this] { closeScreen(); });
    // Comes after the pages are built, because the combo and the grid passed here are created by
    // buildCadastro() and buildLista().
    followState(dsContatos, nullptr, nullptr, nullptr, {ComboPesquisa, DBGridLista});

    setPreferredSize(QSize(820, 640));
    // The tables used for lookups are listed before the contacts that refer to them. Sorting and
    // positioning follow only when openData() reports success, as they need an open contacts
    // table.
    if (openData({Tab->TbEstado, Tab->TbBairro, Tab->TbCidade, Tab->TbContatosAtiv, TbContatos}))
        ui::runGuarded([this] { openContacts(); });
}

// Builds the form page and returns it for the tab. The edits and lookups are all bound to
// dsContatos, so moving to another contact, from whatever tab, changes the whole form.
QWidget* TFContatos::buildCadastro()
{
    auto* page = new QWidget(this);
    page->setObjectName(u"TabCadastro"_s);
    const auto edit = [this, page](const char* name, const char* field) { return widgets::dbEdit(dsContatos, field, name, page); };
    const auto lookup = [this, page](const char* name, const char* field, db::DataSource* list) {
        return widgets::dbLookup(dsContatos, field, list, name, page);
    };

    // "Pesquisa": every contact by name; choosing one makes it current.
    ComboPesquisa = widgets::chooser(page, "ComboPesquisa", dsContatos);
    // On entry the combo shows the current contact and on leaving it is emptied, so it serves as a
    // search box and not as a field of the record. The check avoids reading Cod when there is no
    // row to read it from.
    widgets::onEnter(ComboPesquisa, [this] {
        if (TbContatos->isActive() && !TbContatos->isEmpty())
            ComboPesquisa->setCurrentKey(TbContatos->field(u"Cod"_s).value());
    });
    widgets::onLeave(ComboPesquisa, [this] { ComboPesquisa->setCurrentKey({}); });
    // Choosing a name only moves to that contact. A null key means that nothing was chosen, and
    // the current contact stays.
    connect(ComboPesquisa, &widgets::DbLookupComboBox::keyChosen, this, [this](const db::Value& key) {
        ui::runGuarded([&] {
            if (!key.isNull())
                TbContatos->locate(u"Cod"_s, key);
        });
    });

    DbEditCod = edit("DbEditCod", "Cod");
    DbEditNome = edit("DbEditNome", "Nome");
    DbLookupAtividade = lookup("DbLookupAtividade", "CdAtividade", Tab->dsContatosAtiv);
    DbLookupAtividade->setDropDownRows(21);
    LabelAtividade = new widgets::LinkLabel(u"Atividade +"_s, page);
    LabelAtividade->setObjectName(u"LabelAtividade"_s);
    LabelAtividade->setBuddy(DbLookupAtividade);
    // The label opens the activities dialog through editActivities(), which also refreshes this
    // lookup's list afterwards; the district and city labels name the screen to open instead.
    connect(LabelAtividade, &widgets::LinkLabel::clicked, this, ui::guard([this] { editActivities(); }));
    DbEditContato = edit("DbEditContato", "Contato");
    DbEditEndereco = edit("DbEditEndereco", "Endereco");
    DbLookupBairro = lookup("DbLookupBairro", "CdBairro", Tab->dsBairro);
    LabelBairro = widgets::screenLink(u"LabelBairro"_s, u"Bairro +"_s, DbLookupBairro, this, u"TFBairro"_s);
    DbLookupCidade = lookup("DbLookupCidade", "CdCidade", Tab->dsCidade);
    LabelCidade = widgets::screenLink(u"LabelCidade"_s, u"Cidade +"_s, DbLookupCidade, this, u"TFCidade"_s);
    DbEditUF = edit("DbEditUF", "U_F");
    // The state follows from the city, so the field only displays it. It takes no focus and is
    // therefore left out of the tab order below.
    DbEditUF->link().setDisplayOnly(true);
    DbEditUF->setFocusPolicy(Qt::NoFocus);
    DbEditCep = edit("DbEditCep", "Cep");
    DbEditFone1 = edit("DbEditFone1", "Fone1");
    DbEditFone2 = edit("DbEditFone2", "Fone2");
    DbEditCelular = edit("DbEditCelular", "Celular");
    DbEditEmail = edit("DbEditEmail", "Email");
    DbEditHomePage = edit("DbEditHomePage", "HomePage");
    DbEditServicos = edit("DbEditServicos", "Servicos");
    DbMemoObs = new widgets::DbMemo(dsContatos, u"Obs"_s, page);
    DbMemoObs->setObjectName(u"DbMemoObs"_s);
    DbMemoObs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DbDateCadastro = new widgets::DbDateEdit(dsContatos, u"DataCadastro"_s, page);
    DbDateCadastro->setObjectName(u"DbDateCadastro"_s);
    PanelCadastro = new widgets::CountPanel(u"PanelCadastro"_s, u"Quantidade de contatos"_s, page);

    using widgets::addLabelled;
    // Labels stand on even rows and their fields on the odd row beneath: Nome has its label on row
    // 2 and its edit on row 3. A new field needs a free pair of rows, or a free column within one.
    auto* grid = new QGridLayout(page);
    grid->setHorizontalSpacing(8);
    addLabelled(grid, 0, 0, u"Pesquisa"_s, ComboPesquisa);
    // Row 1 is the field row of "Pesquisa", so the count stands level with the combo.
    grid->addWidget(PanelCadastro, 1, 3, Qt::AlignRight);
    addLabelled(grid, 2, 0, u"Cod"_s, DbEditCod);
    grid->addWidget(widgets::buddyLabel(u"Nome"_s, DbEditNome), 2, 1);
    grid->addWidget(DbEditNome, 3, 1, 1, 3);
    grid->addWidget(LabelAtividade, 4, 0);
    grid->addWidget(DbLookupAtividade, 5, 0, 1, 2);
    addLabelled(grid, 4, 2, u"Contato"_s, DbEditContato);
    grid->addWidget(widgets::buddyLabel(u"Endereco"_s, DbEditEndereco), 6, 0);
    grid->addWidget(DbEditEndereco, 7, 0, 1, 2);
    grid->addWidget(LabelBairro, 6, 2);
    grid->addWidget(DbLookupBairro, 7, 2);
    grid->addWidget(LabelCidade, 8, 0);
    grid->addWidget(DbLookupCidade, 9, 0, 1, 2);
    addLabelled(grid, 8, 2, u"UF"_s, DbEditUF);
    addLabelled(grid, 8, 3, u"CEP"_s, DbEditCep);
    addLabelled(grid, 10, 0, u"Fone 1"_s, DbEditFone1);
    addLabelled(grid, 10, 1, u"Fone 2"_s, DbEditFone2);
    addLabelled(grid, 10, 2, u"Celular"_s, DbEditCelular);
    grid->addWidget(widgets::buddyLabel(u"Email"_s, DbEditEmail), 12, 0);
    grid->addWidget(DbEditEmail, 13, 0, 1, 2);
    grid->addWidget(widgets::buddyLabel(u"HomePage"_s, DbEditHomePage), 12, 2);
    grid->addWidget(DbEditHomePage, 13, 2, 1, 2);
    grid->addWidget(widgets::buddyLabel(u"Serviços"_s, DbEditServicos), 14, 0);
    grid->addWidget(DbEditServicos, 15, 0, 1, 4);
    grid->addWidget(widgets::buddyLabel(u"Obs"_s, DbMemoObs), 16, 0);
    grid->addWidget(DbMemoObs, 17, 0, 1, 4);
    addLabelled(grid, 18, 0, u"DataCadastro"_s, DbDateCadastro);
    // The four columns grow equally, and row 17, which holds the memo, takes all the spare height.
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, 1);
    grid->setRowStretch(17, 1);

    // Enter and Tab follow this list, not the order of creation, so a new field has to be added
    // here at its place on the form.
    widgets::setTabOrder({ComboPesquisa, DbEditCod, DbEditNome, DbLookupAtividade, DbEditContato, DbEditEndereco,
                          DbLookupBairro, DbLookupCidade, DbEditCep, DbEditFone1, DbEditFone2, DbEditCelular,
                          DbEditEmail, DbEditHomePage, DbEditServicos, DbMemoObs, DbDateCadastro});
    return page;
}

// Both searches select all columns of Contatos, so one set of grid columns suits either query. The
// grid's parent is the screen until a page's layout takes it over.
widgets::DbGrid* TFContatos::resultGrid(const char* name, const QString& accessibleName, db::DataSource* source)
{
    return widgets::DbGrid::list(QString::fromLatin1(name), accessibleName, source,
                                 {{u"Cod"_s, {}, 50},      {u"Nome"_s, {}, 260},    {u"Contato"_s, {}, 140},
                                  {u"Endereco"_s, {}, 200}, {u"Cep"_s, {}, 80},      {u"Fone1"_s, {}, 100},
                                  {u"Fone2"_s, {}, 100},    {u"Celular"_s, {}, 100}, {u"Email"_s, {}, 180},
                                  {u"HomePage"_s, {}, 160}, {u"Servicos"_s, {}, 200}, {u"Obs"_s, {}, 200}},
                                 this);
}

QWidget* TFContatos::buildConsulta()
{
    auto* page = new QWidget(this);
    page->setObjectName(u"TabConsulta"_s);
    ComboCampo = new QComboBox(page);
    ComboCampo->setObjectName(u"ComboCampo"_s);
    // Filled from the same list that search() indexes, with nothing sorted or inserted in between,
    // so the positions agree.
    ComboCampo->addItems(searchColumns());
    EditTexto = new QLineEdit(page);
    EditTexto->setObjectName(u"EditTexto"_s);
    // The text is typed in capitals.
    connect(EditTexto, &QLineEdit::textEdited, EditTexto, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        // setText() moves the cursor to the end, so its place is kept and restored. Typing "b"
        // inside "AC" gives "AbC" with the cursor at 2, and after the change it is still at 2 in
        // "ABC".
        const int at = EditTexto->cursorPosition();
        EditTexto->setText(upper);
        EditTexto->setCursorPosition(at);
    });

    auto* forma = new QGroupBox(u" Forma de Pesquisa "_s, page);
    forma->setObjectName(u"GroupForma"_s);
    RadioForma = new QButtonGroup(page);
    auto* formaGrid = new QGridLayout(forma);
    // search() casts the checked button's id to Match, so these captions must stay in the order of
    // that enum's values.
    const QString ways[] = {u"Contenha"_s, u"Primeira Letra"_s, u"Última Letra"_s, u"Exatamente"_s};
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(ways[i], forma);
        radio->setObjectName(u"RadioForma%1"_s.arg(i));
        RadioForma->addButton(radio, i);
        // Two buttons to a row: number 2 goes to row 1, column 0, and number 3 beside it.
        formaGrid->addWidget(radio, i / 2, i % 2);
    }
    // Starts with one way chosen, so a search works without touching the group.
    RadioForma->button(0)->setChecked(true);

    ButPesquisa = new QPushButton(u"Pesquisa"_s, page);
    ButPesquisa->setObjectName(u"ButPesquisa"_s);
    DBGridPesq = resultGrid("DBGridPesq", u"Contatos encontrados"_s, dsPesq);
    ButCadastroPesq = new QPushButton(u"Cadastro"_s, page);
    ButCadastroPesq->setObjectName(u"ButCadastroPesq"_s);
    PanelPesq = new widgets::CountPanel(u"PanelPesq"_s, u"Contatos encontrados"_s, page);

    auto* top = new QGridLayout;
    widgets::addLabelled(top, 0, 0, u"Campo"_s, ComboCampo);
    widgets::addLabelled(top, 0, 1, u"Texto"_s, EditTexto);
    // The group spans both rows, the labels and the fields, while the button sits on the lower
    // one, level with the text.
    top->addWidget(forma, 0, 2, 2, 1);
    top->addWidget(ButPesquisa, 1, 3, Qt::AlignBottom);
    top->setColumnStretch(1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ButCadastroPesq);
    bottom->addStretch(1);
    bottom->addWidget(PanelPesq);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(DBGridPesq, 1);
    layout->addLayout(bottom);

    connect(ButPesquisa, &QPushButton::clicked, this, ui::guard([this] { search(); }));
    // The result grid itself doesn't change the form; this button carries the selected row's
    // contact over to it.
    connect(ButCadastroPesq, &QPushButton::clicked, this, ui::guard([this] { showContactOf(QryPesq); }));
    return page;
}

// Builds the tab that searches by activity. It has no search button: choosing an activity in the
// combo runs the query at once. Its combo lists the activities themselves and isn't bound to a
// contact, so a choice here changes no record.
QWidget* TFContatos::buildConsultaAtividades()
{
    auto* page = new QWidget(this);
    page->setObjectName(u"TabConsultaAtividades"_s);
    ComboAtividades = widgets::chooser(page, "ComboAtividades", Tab->dsContatosAtiv);
    DBGridPesqAtiv = resultGrid("DBGridPesqAtiv", u"Contatos da atividade"_s, dsPesqAtiv);
    ButCadastroAtiv = new QPushButton(u"Cadastro"_s, page);
    ButCadastroAtiv->setObjectName(u"ButCadastroAtiv"_s);
    PanelPesqAtiv = new widgets::CountPanel(u"PanelPesqAtiv"_s, u"Contatos encontrados"_s, page);

    auto* top = new QHBoxLayout;
    top->addWidget(widgets::buddyLabel(u"Atividades"_s, ComboAtividades));
    top->addWidget(ComboAtividades, 1);
    top->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ButCadastroAtiv);
    bottom->addStretch(1);
    bottom->addWidget(PanelPesqAtiv);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(DBGridPesqAtiv, 1);
    layout->addLayout(bottom);

    // The search is wrapped by hand because the signal brings the key along, which has to be
    // passed on.
    connect(ComboAtividades, &widgets::DbLookupComboBox::keyChosen, this,
            [this](const db::Value& key) { ui::runGuarded([&] { searchActivity(key); }); });
    connect(ButCadastroAtiv, &QPushButton::clicked, this, ui::guard([this] { showContactOf(QryPesqAtiv); }));
    return page;
}

QWidget* TFContatos::buildLista()
{
    auto* page = new QWidget(this);
    page->setObjectName(u"TabLista"_s);
    // Bound to the same data source as the form, so selecting a row here already makes that
    // contact the current one. No key has to be carried over when the button is pressed.
    DBGridLista = widgets::DbGrid::list(u"DBGridLista"_s, u"Lista de contatos"_s, dsContatos,
                                        {{u"Nome"_s, {}, 320}, {u"Contato"_s, {}, 0}}, page);
    ButCadastroLista = new QPushButton(u"Cadastro"_s, page);
    ButCadastroLista->setObjectName(u"ButCadastroLista"_s);
    PanelLista = new widgets::CountPanel(u"PanelLista"_s, u"Quantidade de contatos"_s, page);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ButCadastroLista);
    bottom->addStretch(1);
    bottom->addWidget(PanelLista);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(DBGridLista, 1);
    layout->addLayout(bottom);

    connect(ButCadastroLista, &QPushButton::clicked, this, [this] { showList(); });
    return page;
}

void TFContatos::openContacts()
{
    // The contact entered last stays current once the list is in name order.
    TbContatos->last();
    // The table is still in order of Cod here, so the last row has the highest one. With contacts
    // 1, 2 and 7 the key kept is 7. With no contacts it stays null, and the locate below is
    // skipped.
    const db::Value last = TbContatos->isEmpty() ? db::Value() : TbContatos->field(u"Cod"_s).value();
    // Changing the order can leave another row current, hence the key taken before it and the
    // locate after it.
    TbContatos->setIndexFieldNames(u"Nome"_s);
    if (!last.isNull())
        TbContatos->locate(u"Cod"_s, last);
    showCount();
    PanelLista->setCount(TbContatos->recordCount());
}

void TFContatos::showCount()
{
    // Gives 0 while the table is closed, instead of asking it for a count.
    PanelCadastro->setCount(TbContatos->isActive() ? TbContatos->recordCount() : 0);
}

// Turns the column, the text and the way of matching into a condition and a pattern, runs the
// query and shows how many contacts it found. An empty text does nothing, so the earlier results
// and their count stay on the screen.
void TFContatos::search()
{
    const QString text = EditTexto->text();
    if (text.isEmpty())
        return;
    // The column comes from the fixed list, the text goes as a parameter.
    const QString column = searchColumns().value(ComboCampo->currentIndex(), searchColumns().first());
    // checkedId() is -1 when no button is checked; raising it to 0 makes that a search for text
    // contained anywhere.
    const auto match = Match(std::max(0, RadioForma->checkedId()));
    const QString literal = db::likeLiteral(text);
    QString condition = db::likeCondition(column, u"Texto"_s);
    QString pattern;
    switch (match) {
    case Match::Containing: pattern = db::likeContaining(text); break;
    case Match::StartingWith: pattern = db::likeStartingWith(text); break;
    case Match::EndingWith: pattern = db::likeEndingWith(text); break;
    // Two patterns are joined with OR. For "ANA" they are "% ANA%" and "%ANA %": the first finds
    // "MARIA ANA", the second finds "ANA LIMA".
    case Match::Word:
        // The text as a word: just after a blank, or just before one.
        pattern = u"% "_s + literal + u'%';
        condition = u"("_s + condition + u" OR "_s + db::likeCondition(column, u"Texto2"_s) + u')';
        QryPesq->setParam(u"Texto2"_s, db::Value(u'%' + literal + u" %"_s));
        break;
    }
    // The query is closed before its text changes and opened again with the new condition, so the
    // rows and the count below both belong to this search.
    QryPesq->close();
    QryPesq->setSqlLine(1, u"WHERE "_s + condition);
    QryPesq->setParam(u"Texto"_s, db::Value(pattern));
    QryPesq->open();
    PanelPesq->setCount(QryPesq->recordCount());
}

// Lists the contacts of one activity, following the same steps as search() on the other query. The
// key goes in as a parameter.
void TFContatos::searchActivity(const db::Value& activity)
{
    QryPesqAtiv->close();
    // In SQL a comparison with NULL is true for no row, so a null activity lists nothing, not the
    // contacts without an activity.
    QryPesqAtiv->setSqlLine(1, u"WHERE CdAtividade = :Atividade"_s);
    QryPesqAtiv->setParam(u"Atividade"_s, activity);
    QryPesqAtiv->open();
    PanelPesqAtiv->setCount(QryPesqAtiv->recordCount());
}

// Makes the selected result the current contact and shows the form. It serves both searches, which
// pass their own query. The whole record comes from TbContatos by its Cod, as the results are
// read-only. If no search was made, or it found nothing, only the tab changes and the form keeps
// its contact.
void TFContatos::showContactOf(db::Dataset* result)
{
    if (result->isActive() && !result->isEmpty())
        TbContatos->locate(u"Cod"_s, result->field(u"Cod"_s).value());
    PageControl1->setCurrentIndex(0);
}

void TFContatos::showList()
{
    PageControl1->setCurrentIndex(0);
}

void TFContatos::editActivities()
{
    TFContatosAtiv::execute(this);
    // What the dialog saved is offered at once.
    if (Tab->TbContatosAtiv->isActive() && !Tab->TbContatosAtiv->isEditing())
        Tab->TbContatosAtiv->reopen();
}

// Prints all contacts in name order, whatever was searched, because the report runs a query of its
// own. That also leaves this screen's current contact where it is. The pages are laid out in full
// before the preview receives them.
void TFContatos::printList()
{
    ContactListReport list(*Tab->ADOConnection1, *Tab->TbOstrel);
    report::printing().preview(list.layOut());
}

// Closes the three datasets this screen created. The lookup tables opened with them belong to Tab
// and are left open here.
void TFContatos::closingSteps()
{
    TbContatos->close();
    QryPesq->close();
    QryPesqAtiv->close();
}
