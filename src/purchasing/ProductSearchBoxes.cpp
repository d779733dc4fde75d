/*
 * Makes a tinted search box and connects a code box and a name box to one ProductList. The code
 * box searches once, when it is left, while the name box searches at each change of its text.
 */
#include "purchasing/ProductSearchBoxes.h"

#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/widgets/Forms.h"
#include "purchasing/ProductList.h"

#include <QColor>
#include <QLineEdit>

QLineEdit* productSearchBox(const char* objectName, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    widgets::setBaseColour(box, QColor(0xea, 0xf4, 0xff));
    return box;
}

void connectProductSearches(QLineEdit* code, QLineEdit* name, ProductList& list, const QString& notFound,
                            std::function<void()> listed)
{
    widgets::onEnter(code, [code, &list, listed] {
        // Emptied on entry, so that leaving again without typing finds no text and shows no
        // message.
        code->clear();
        list.releaseForSearch();
        listed();
    });
    widgets::onLeave(code, [code, &list, notFound] {
        const QString typed = code->text().trimmed();
        if (!typed.isEmpty() && !list.findCode(typed))
            ui::messages().information(notFound);
    });
    widgets::onEnter(name, [&list, listed] {
        list.releaseForSearch();
        listed();
    });
    // textChanged also comes when the program changes the text; an emptied box moves nothing, as
    // findName ignores empty text.
    QObject::connect(name, &QLineEdit::textChanged, name,
                     [&list](const QString& text) { ui::runGuarded([&list, &text] { list.findName(text); }); });
}
