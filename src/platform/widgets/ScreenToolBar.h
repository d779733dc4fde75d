#pragma once

#include "platform/widgets/DbNavigator.h"

#include <QToolBar>

class QToolButton;

namespace widgets {

// The toolbar at the top of a screen: image-only buttons from the 24-pixel
// toolbar lists (enabled and disabled images), separators, and where the
// screen has one, its navigator. As on the program's screens, the buttons
// take no focus (the Tab key goes from control to control of the screen);
// each shows its hint as tool tip and is known to assistive technology by
// its hint, or by what it does when it has no hint.
class ScreenToolBar : public QToolBar
{
    Q_OBJECT

public:
    explicit ScreenToolBar(QWidget* parent = nullptr);

    // A navigator over source with the given buttons.
    DbNavigator* addNavigator(db::DataSource* source, DbNavigator::Buttons buttons,
                              const QString& objectName = QStringLiteral("DbNavigator1"));
    // A button showing image; hint may be empty (no tool tip), and then
    // accessibleName says what the button does.
    QToolButton* addButton(const QString& objectName, int image, const QString& hint,
                           const QString& accessibleName = {});
    // Shows or hides a button of this toolbar (a toolbar does it through
    // the button's action, not the button itself).
    void setButtonVisible(QToolButton* button, bool visible);

    // The register screens' toolbar: a navigator over source (first, prior,
    // next, last; none for a null source) | Novo Cancelar Salvar | Sair,
    // stored into the screen's members. Buttons without a hint are still
    // named for what they do.
    enum class Hints { All, ExitOnly, None };
    struct RegisterButtons
    {
        DbNavigator** navigator; // DbNavigator1; null without a navigator
        QToolButton** novo;      // ButNovo
        QToolButton** cancelar;  // ButCancelar
        QToolButton** salvar;    // ButSalvar
        QToolButton** sair;      // ButSair
    };
    void addRegisterButtons(db::DataSource* source, Hints hints, const RegisterButtons& into);
};

} // namespace widgets
