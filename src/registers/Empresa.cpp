/*
 * Edits the company's own data, a single row, so the screen has no list, no navigator and no
 * button for a new row. Every edit is bound to dsOstrel, and the state of that source governs
 * "Cancelar" and "Salvar". Saving takes the typed values into the row, has the CNPJ checked,
 * posts, and then reopens the data module's separate copy of the table, from which the printouts
 * read.
 */
#include "registers/Empresa.h"

#include "data/Dados.h"
#include "data/TaxNumber.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/ui/Guard.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/Forms.h"
#include "platform/widgets/ScreenToolBar.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

// The edits take dsOstrel when they are made, so the dataset and its source are built before them.
// Opening the table comes last, once the controls are bound and the buttons follow the state.
TFEmpresa::TFEmpresa(QWidget* parent)
    : ui::Screen(QStringLiteral("Dados da Empresa"), parent)
{
    setEnterMovesNext(true);

    // The one row; a file made without it shows empty fields and saves none.
    TbOstrel = new db::Dataset(Tab->ADOConnection1, this, QStringLiteral("TbOstrel"));
    TbOstrel->setTableName(QStringLiteral("Ostrel"));
    TbOstrel->setIndexFieldNames(QStringLiteral("Cod"));
    dsOstrel = new db::DataSource(TbOstrel, this, QStringLiteral("dsOstrel"));

    ToolBar1 = new widgets::ScreenToolBar(this);
    ButCancelar = ToolBar1->addButton(QStringLiteral("ButCancelar"), 23, {}, QStringLiteral("Cancelar"));
    ButSalvar = ToolBar1->addButton(QStringLiteral("ButSalvar"), 6, {}, QStringLiteral("Salvar"));
    ToolBar1->addSeparator();
    ButSair = ToolBar1->addButton(QStringLiteral("ButSair"), 77, QStringLiteral("Sair"));

    // Captures this and reads dsOstrel at each call, so it may be used only after the source has
    // been created.
    const auto edit = [this](const char* name, const char* field) { return widgets::dbEdit(dsOstrel, field, name, this); };
    DbEditNome = edit("DbEditNome", "Nome");
    DbEditEndereco = edit("DbEditEndereco", "Endereco");
    DbEditBairro = edit("DbEditBairro", "Bairro");
    DbEditCidade = edit("DbEditCidade", "Cidade");
    DbEditEstado = edit("DbEditEstado", "Estado");
    DbEditEstado->setFixedWidth(50);
    DbEditCep = edit("DbEditCep", "Cep");
    DbEditCnpj = edit("DbEditCnpj", "Cnpj");
    DbEditInscricao = edit("DbEditInscricao", "Inscricao");
    DbEditFone = edit("DbEditFone", "Fone");
    DbEditCelular = edit("DbEditCelular", "Celular");
    DbEditEmail = edit("DbEditEmail", "Email");
    DbEditSite = edit("DbEditSite", "Site");
    DbEditRodape = edit("DbEditRodape", "Rodape");
    DbEditImgLogo = edit("DbEditImgLogo", "ImgLogo");
    DbEditChavePix = edit("DbEditChavePix", "ChavePix");

    auto* fields = new QGridLayout;
    fields->setContentsMargins(8, 4, 8, 8);
    fields->setHorizontalSpacing(8);
    widgets::addBeside(fields, 0, 0, QStringLiteral("Nome"), DbEditNome, 3);
    widgets::addBeside(fields, 1, 0, QStringLiteral("Endereço"), DbEditEndereco, 3);
    widgets::addBeside(fields, 2, 0, QStringLiteral("Bairro"), DbEditBairro);
    widgets::addBeside(fields, 2, 2, QStringLiteral("CEP"), DbEditCep);
    widgets::addBeside(fields, 3, 0, QStringLiteral("Cidade"), DbEditCidade);
    // Aligned left because its width is fixed at 50; the other edits fill their columns.
    widgets::addBeside(fields, 3, 2, QStringLiteral("UF"), DbEditEstado, 1, Qt::AlignLeft);
    widgets::addBeside(fields, 4, 0, QStringLiteral("CNPJ"), DbEditCnpj);
    widgets::addBeside(fields, 4, 2, QStringLiteral("Inscrição"), DbEditInscricao);
    widgets::addBeside(fields, 5, 0, QStringLiteral("Fone"), DbEditFone);
    widgets::addBeside(fields, 5, 2, QStringLiteral("Celular"), DbEditCelular);
    widgets::addBeside(fields, 6, 0, QStringLiteral("Email"), DbEditEmail);
    widgets::addBeside(fields, 6, 2, QStringLiteral("Site"), DbEditSite);
    widgets::addBeside(fields, 7, 0, QStringLiteral("Rodapé"), DbEditRodape, 3);
    widgets::addBeside(fields, 8, 0, QStringLiteral("Logotipo"), DbEditImgLogo, 3);
    widgets::addBeside(fields, 9, 0, QStringLiteral("Chave PIX"), DbEditChavePix, 3);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);
    // Row 10 holds no control. It takes all the spare height, which keeps rows 0 to 9 together at
    // the top.
    fields->setRowStretch(10, 1);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(ToolBar1);
    main->addLayout(fields, 1);

    // Follows the rows on the screen, not the order of creation: the CEP stands beside Bairro, so
    // it comes before the city.
    widgets::setTabOrder({DbEditNome, DbEditEndereco, DbEditBairro, DbEditCep, DbEditCidade, DbEditEstado, DbEditCnpj,
                          DbEditInscricao, DbEditFone, DbEditCelular, DbEditEmail, DbEditSite, DbEditRodape,
                          DbEditImgLogo, DbEditChavePix});

    // The null stands where other screens pass their button for a new row.
    followState(dsOstrel, nullptr, ButCancelar, ButSalvar);
    connect(ButCancelar, &QToolButton::clicked, this, ui::guard([this] { cancel(); }));
    connect(ButSalvar, &QToolButton::clicked, this, ui::guard([this] { save(); }));
    connect(ButSair, &QToolButton::clicked, this, [this] { closeScreen(); });

    setPreferredSize(QSize(640, 420));
    openData({TbOstrel});
}

void TFEmpresa::cancel()
{
    cancelRow(*TbOstrel);
}

// Without a pending change there is nothing to post, and the shared table is left as it is.
void TFEmpresa::save()
{
    if (!TbOstrel->isEditing())
        return;
    // Clicking a tool button does not take the focus from the edit, so the last text typed may not
    // be in the row yet. It is brought in first, or the check below would judge the old Cnpj.
    TbOstrel->updateRecord();
    // When the number is not accepted, the row is not posted and stays in editing, ready to be
    // corrected or cancelled.
    if (!data::confirmTaxNumber(*TbOstrel, QStringLiteral("Cnpj")))
        return;
    // Must come before the reopening below, which would otherwise read the old data.
    TbOstrel->post();
    // The printouts read the company through the data module.
    Tab->TbOstrel->reopen();
}

// Closes this screen's table only; the data module's TbOstrel stays open for the printouts.
void TFEmpresa::closingSteps()
{
    TbOstrel->close();
}
