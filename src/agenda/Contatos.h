#pragma once

#include "platform/db/values/Value.h"
#include "platform/ui/Screen.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace db {
class DataSource;
class Dataset;
} // namespace db

namespace widgets {
class CountPanel;
class DbDateEdit;
class DbEdit;
class DbGrid;
class DbLookupComboBox;
class DbMemo;
class DbNavigator;
class LinkLabel;
class ScreenToolBar;
} // namespace widgets

// The shop's address book (table Contatos) in "Agenda de Contatos": people
// and firms with address, phones, e-mail, home page, services and an
// activity. The contacts are listed by name; the screen opens on the
// contact entered last.
//
// Four tabs: "Cadastro" edits the current contact through the toolbar's
// navigator; "Consulta Geral" finds contacts by a text in one column (its
// start, its end, anywhere, or a whole word); "Consulta por Atividades" by
// activity; "Lista" lists them all. "Relatório" previews the printed list
// (ContactListReport). While a contact is edited the "Pesquisa" list and
// the "Lista" grid wait. Enter moves to the next control, except in "Obs",
// where it starts a new line.
class TFContatos : public ui::Screen
{
    Q_OBJECT

public:
    // The ways of the text search, in the order offered.
    enum class Match { Containing, StartingWith, EndingWith, Word };

    explicit TFContatos(QWidget* parent = nullptr);

    // The screen's actions; errors reach the caller.
    void search();
    void searchActivity(const db::Value& activity);
    void showContactOf(db::Dataset* result);
    void showList();
    void editActivities();
    void printList();

    // The columns "Campo" offers, as the column names of Contatos.
    static const QStringList& searchColumns();

    db::Dataset* TbContatos;
    db::DataSource* dsContatos;
    db::Dataset* QryPesq;
    db::DataSource* dsPesq;
    db::Dataset* QryPesqAtiv;
    db::DataSource* dsPesqAtiv;

    widgets::ScreenToolBar* ToolBar1;
    widgets::DbNavigator* DbNavigator1;
    QToolButton* ButRelatorio;
    QToolButton* ButSair;
    QTabWidget* PageControl1;

    // "Cadastro"
    widgets::DbLookupComboBox* ComboPesquisa;
    widgets::DbEdit* DbEditCod;
    widgets::DbEdit* DbEditNome;
    widgets::LinkLabel* LabelAtividade;
    widgets::DbLookupComboBox* DbLookupAtividade;
    widgets::DbEdit* DbEditContato;
    widgets::DbEdit* DbEditEndereco;
    widgets::LinkLabel* LabelBairro;
    widgets::DbLookupComboBox* DbLookupBairro;
    widgets::LinkLabel* LabelCidade;
    widgets::DbLookupComboBox* DbLookupCidade;
    widgets::DbEdit* DbEditUF;
    widgets::DbEdit* DbEditCep;
    widgets::DbEdit* DbEditFone1;
    widgets::DbEdit* DbEditFone2;
    widgets::DbEdit* DbEditCelular;
    widgets::DbEdit* DbEditEmail;
    widgets::DbEdit* DbEditHomePage;
    widgets::DbEdit* DbEditServicos;
    widgets::DbMemo* DbMemoObs;
    widgets::DbDateEdit* DbDateCadastro;
    widgets::CountPanel* PanelCadastro;

    // "Consulta Geral"
    QComboBox* ComboCampo;
    QLineEdit* EditTexto;
    QButtonGroup* RadioForma;
    QPushButton* ButPesquisa;
    widgets::DbGrid* DBGridPesq;
    QPushButton* ButCadastroPesq;
    widgets::CountPanel* PanelPesq;

    // "Consulta por Atividades"
    widgets::DbLookupComboBox* ComboAtividades;
    widgets::DbGrid* DBGridPesqAtiv;
    QPushButton* ButCadastroAtiv;
    widgets::CountPanel* PanelPesqAtiv;

    // "Lista"
    widgets::DbGrid* DBGridLista;
    QPushButton* ButCadastroLista;
    widgets::CountPanel* PanelLista;

protected:
    void closingSteps() override;

private:
    QWidget* buildCadastro();
    QWidget* buildConsulta();
    QWidget* buildConsultaAtividades();
    QWidget* buildLista();
    widgets::DbGrid* resultGrid(const char* name, const QString& accessibleName, db::DataSource* source);
    void openContacts();
    void showCount();
};
