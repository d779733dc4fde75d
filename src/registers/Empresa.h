#pragma once

#include "platform/ui/Screen.h"

class QToolButton;

namespace db {
class DataSource;
class Dataset;
} // namespace db

namespace widgets {
class DbEdit;
class ScreenToolBar;
} // namespace widgets

// The company's own data ("Dados da Empresa"): the one row of the company
// table Ostrel, whose name, address, telephone and footer head and foot the
// printouts, and the shop's PIX key, with which quotes and the receipt
// screen show a PIX QR code for the order's total. Typing edits the row;
// "Salvar" asks about a CNPJ that does not check and then saves it as
// typed, and the data module's copy of the row is read again so that the
// next printout shows the change. The backup paths stay the backup
// screen's.
class TFEmpresa : public ui::Screen
{
    Q_OBJECT

public:
    explicit TFEmpresa(QWidget* parent = nullptr);

    void cancel();
    void save();

    db::Dataset* TbOstrel;
    db::DataSource* dsOstrel;

    widgets::ScreenToolBar* ToolBar1;
    QToolButton* ButCancelar;
    QToolButton* ButSalvar;
    QToolButton* ButSair;
    widgets::DbEdit* DbEditNome;
    widgets::DbEdit* DbEditEndereco;
    widgets::DbEdit* DbEditBairro;
    widgets::DbEdit* DbEditCidade;
    widgets::DbEdit* DbEditEstado;
    widgets::DbEdit* DbEditCep;
    widgets::DbEdit* DbEditCnpj;
    widgets::DbEdit* DbEditInscricao;
    widgets::DbEdit* DbEditFone;
    widgets::DbEdit* DbEditCelular;
    widgets::DbEdit* DbEditEmail;
    widgets::DbEdit* DbEditSite;
    widgets::DbEdit* DbEditRodape;
    widgets::DbEdit* DbEditImgLogo;
    widgets::DbEdit* DbEditChavePix;

protected:
    void closingSteps() override;
};
