/*
 * Makes the widgets that the product list screens have in common and ties two search boxes to a
 * ProductList. Each widget is created under the parent given, which then owns it. The wiring keeps
 * no state of its own: whether a name search must be undone is known to the list, and the screen
 * refreshes what depends on the rows through the listed callback.
 */
#include "purchasing/ProductListParts.h"

#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/widgets/DbText.h"
#include "platform/widgets/Forms.h"
#include "purchasing/ProductList.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>

widgets::DbText* productNameHeader(db::DataSource* products, QWidget* parent)
{
    auto* name = new widgets::DbText(products, QStringLiteral("Nome"), parent);
    name->setObjectName(QStringLiteral("DBTextNome"));
    name->setAccessibleName(QStringLiteral("Produto atual"));
    QFont large = name->font();
    large.setPointSize(16);
    large.setBold(true);
    name->setFont(large);
    widgets::setTextColour(name, Qt::blue);
    return name;
}

QLabel* productCountPanel(QWidget* parent)
{
    auto* panel = new QLabel(QStringLiteral("0"), parent);
    panel->setObjectName(QStringLiteral("PanelContador"));
    panel->setAccessibleName(QStringLiteral("Produtos na lista"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    panel->setMinimumWidth(80);
    return panel;
}

QLineEdit* productSearchBox(const char* objectName, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    widgets::setBaseColour(box, QColor(0xea, 0xf4, 0xff));
    return box;
}

// list is captured by reference and must still exist whenever a box sends an event; notFound and
// listed are copied into the handlers.
void connectProductSearches(QLineEdit* code, QLineEdit* name, ProductList& list, const QString& notFound,
                            std::function<void()> listed)
{
    widgets::onEnter(code, [code, &list, listed] {
        code->clear();
        list.releaseForSearch();
        // This runs on every entry, also when releaseForSearch had nothing to undo.
        listed();
    });
    widgets::onLeave(code, [code, &list, notFound] {
        const QString typed = code->text().trimmed();
        // A box holding only spaces is empty after trimming, so it neither searches nor shows the
        // message.
        if (!typed.isEmpty() && !list.findCode(typed))
            ui::messages().information(notFound);
    });
    widgets::onEnter(name, [&list, listed] {
        list.releaseForSearch();
        listed();
    });
    QObject::connect(name, &QLineEdit::textChanged, name,
                     [&list](const QString& text) { ui::runGuarded([&list, &text] { list.findName(text); }); });
}
