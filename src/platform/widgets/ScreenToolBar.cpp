/*
 * Builds a screen's toolbar from a navigator, image buttons and separators, placed in the order of
 * the calls. addRegisterButtons assembles the register screens' fixed set out of addNavigator and
 * addButton and hands the widgets back through the caller's pointers. Both size what they add from
 * the bar's icon size, which the constructor sets beforehand.
 */
#include "platform/widgets/ScreenToolBar.h"

#include "platform/ui/ImageLists.h"

#include <QAction>
#include <QToolButton>

namespace widgets {

ScreenToolBar::ScreenToolBar(QWidget* parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("ToolBar1"));
    setAccessibleName(QStringLiteral("Barra de ferramentas"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(24, 24));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

DbNavigator* ScreenToolBar::addNavigator(db::DataSource* source, DbNavigator::Buttons buttons, const QString& objectName)
{
    auto* navigator = new DbNavigator(this);
    navigator->setObjectName(objectName);
    navigator->setVisibleButtons(buttons);
    navigator->setDataSource(source);
    // Flat like the buttons beside it, and as tall.
    const int height = iconSize().height() + 8;
    // The navigator's button values are single bits: i = 3 asks for 1 << 3 = 8. Each button
    // becomes at least 24 + 8 = 32 pixels square.
    for (int i = 0; i < DbNavigator::ButtonCount; ++i) {
        QToolButton* b = navigator->button(DbNavigator::Button(1 << i));
        b->setAutoRaise(true);
        b->setMinimumSize(height, height);
    }
    addWidget(navigator);
    return navigator;
}

QToolButton* ScreenToolBar::addButton(const QString& objectName, int image, const QString& hint, const QString& accessibleName)
{
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setIcon(ui::toolbarIcon(image));
    button->setIconSize(iconSize());
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(hint);
    button->setAccessibleName(hint.isEmpty() ? accessibleName : hint);
    addWidget(button);
    return button;
}

void ScreenToolBar::setButtonVisible(QToolButton* button, bool visible)
{
    // A button that is not on this bar matches no action, and nothing happens.
    for (QAction* action : actions())
        if (widgetForAction(action) == button)
            action->setVisible(visible);
}

void ScreenToolBar::addRegisterButtons(db::DataSource* source, Hints hints, const RegisterButtons& into)
{
    // With a null source *into.navigator is not written at all. The four button pointers are
    // written unchecked, so they must be valid in either case.
    if (source) {
        DbNavigator* navigator =
            addNavigator(source, DbNavigator::First | DbNavigator::Prior | DbNavigator::Next | DbNavigator::Last);
        if (into.navigator)
            *into.navigator = navigator;
        addSeparator();
    }
    // ExitOnly and None both empty these three hints; the text still goes in as the accessible
    // name.
    const auto hint = [hints](const QString& text) { return hints == Hints::All ? text : QString(); };
    *into.novo = addButton(QStringLiteral("ButNovo"), 1, hint(QStringLiteral("Novo")), QStringLiteral("Novo"));
    *into.cancelar = addButton(QStringLiteral("ButCancelar"), 23, hint(QStringLiteral("Cancelar")), QStringLiteral("Cancelar"));
    *into.salvar = addButton(QStringLiteral("ButSalvar"), 6, hint(QStringLiteral("Salvar")), QStringLiteral("Salvar"));
    addSeparator();
    const QString exit = QStringLiteral("Sair");
    *into.sair = addButton(QStringLiteral("ButSair"), 77, hints == Hints::None ? QString() : exit, exit);
}

} // namespace widgets
