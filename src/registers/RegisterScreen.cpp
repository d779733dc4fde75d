/*
 * Fills a screen with a RegisterForm, turns the form's exit into closeScreen and hands its
 * buttons, navigator and list to followState. The form is built first because its constructor
 * creates those controls.
 */
#include "registers/RegisterScreen.h"

#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbNavigator.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace registers {

RegisterScreen::RegisterScreen(const QString& title, const RegisterLayout& layout, QWidget* parent)
    : ui::Screen(title, parent)
{
    Form = new RegisterForm(layout, this);
    Form->exit = [this] { closeScreen(); };
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(Form);
    followState(layout.source, Form->ButNovo, Form->ButCancelar, Form->ButSalvar, {Form->DbNavigator1, Form->DbGrid1});
    setPreferredSize(QSize(440, 400));
}

} // namespace registers
