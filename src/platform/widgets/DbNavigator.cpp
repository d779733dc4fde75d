/*
 * Builds nine buttons and ties them to a dataset. One position, 0 to 8, links a button's name and
 * hint, its drawing, its enabled rule and its Button bit, so these orders must agree. A press or a
 * call to click() runs the before handler, the dataset action and the after handler under one
 * guard. Notifications from the source bring updateButtons(), which works out afresh which buttons
 * are on.
 */
#include "platform/widgets/DbNavigator.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/widgets/AccessibleNamer.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>

#include <bit>

namespace widgets {
namespace {

struct ButtonInfo
{
    const char* objectName;
    const char* hint;
};

// Indexed by slot, in the order of the Button bits: entry 5, nbDelete, belongs to 0x020.
const ButtonInfo infos[DbNavigator::ButtonCount] = {
    {"nbFirst", "Primeiro"}, {"nbPrior", "Anterior"}, {"nbNext", "Próximo"},
    {"nbLast", "Último"},    {"nbInsert", "Novo"},    {"nbDelete", "Excluir"},
    {"nbEdit", "Editar"},    {"nbPost", "Salvar"},    {"nbCancel", "Cancelar"},
};

// The buttons' small drawings: arrows to move, plus and minus, a pencil,
// a tick and a cross.
QIcon buttonIcon(int slot)
{
    const int s = 16;
    QPixmap pixmap(s, s);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x20, 0x20, 0x60);
    p.setPen(QPen(ink, 2));
    p.setBrush(ink);
    // x is the left edge of a triangle 5 wide and 10 high; left makes it point that way.
    auto triangle = [&](qreal x, bool left) {
        QPainterPath path;
        if (left) {
            path.moveTo(x + 5, 3);
            path.lineTo(x, 8);
            path.lineTo(x + 5, 13);
        } else {
            path.moveTo(x, 3);
            path.lineTo(x + 5, 8);
            path.lineTo(x, 13);
        }
        path.closeSubpath();
        p.drawPath(path);
    };
    switch (slot) {
    case 0: p.drawLine(4, 3, 4, 13); triangle(6, true); break;
    case 1: triangle(5, true); break;
    case 2: triangle(6, false); break;
    case 3: triangle(5, false); p.drawLine(12, 3, 12, 13); break;
    case 4: p.drawLine(8, 3, 8, 13); p.drawLine(3, 8, 13, 8); break;
    case 5: p.drawLine(3, 8, 13, 8); break;
    case 6: p.drawLine(4, 12, 12, 4); p.drawLine(3, 13, 5, 13); break;
    case 7: p.setPen(QPen(QColor(0x10, 0x70, 0x10), 2)); p.drawPolyline(QPolygon({{3, 8}, {7, 12}, {13, 4}})); break;
    case 8: p.setPen(QPen(QColor(0xa0, 0x10, 0x10), 2)); p.drawLine(4, 4, 12, 12); p.drawLine(12, 4, 4, 12); break;
    }
    return QIcon(pixmap);
}

} // namespace

DbNavigator::DbNavigator(QWidget* parent)
    : QWidget(parent)
{
    new AccessibleNamer(this, [] { return QStringLiteral("Navegador"); });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < ButtonCount; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(infos[i].objectName));
        b->setIcon(buttonIcon(i));
        b->setAutoRaise(false);
        // A press leaves the focus where it is, so the control being typed in gets no focus-out
        // first.
        b->setFocusPolicy(Qt::NoFocus);
        const QString hint = QString::fromUtf8(infos[i].hint);
        b->setToolTip(hint);
        b->setAccessibleName(hint);
        // From position to flag: i = 5 gives 0x020, Delete. slot() goes the other way.
        const auto which = Button(1 << i);
        connect(b, &QToolButton::clicked, this, [this, which] { click(which); });
        layout->addWidget(b);
        buttons_[size_t(i)] = b;
    }
    updateButtons();
}

int DbNavigator::slot(Button which)
{
    // Counts the zero bits below the flag: Delete, 0x020, gives 5. Exactly one flag must be set;
    // zero would give 32, past the end of buttons_.
    return std::countr_zero(unsigned(which));
}

void DbNavigator::setDataSource(db::DataSource* source)
{
    // A change of rows is always followed by the data notification.
    if (!source_.set(source, [this](db::DataSource& s) {
            connect(&s, &db::DataSource::stateChanged, this, &DbNavigator::updateButtons);
            // A change of one named field has no bearing on the buttons; a notification without a
            // field may mean another row.
            connect(&s, &db::DataSource::dataChanged, this, [this](db::Field* field) {
                if (!field)
                    updateButtons();
            });
        }))
        return;
    updateButtons();
}

void DbNavigator::setVisibleButtons(Buttons buttons)
{
    visible_ = buttons;
    // Hiding is separate from enabling: a hidden button still follows the dataset, and click()
    // still works for it.
    for (int i = 0; i < ButtonCount; ++i)
        buttons_[size_t(i)]->setVisible(buttons.testFlag(Button(1 << i)));
}

QToolButton* DbNavigator::button(Button which) const
{
    return buttons_[size_t(slot(which))];
}

void DbNavigator::setHint(Button which, const QString& hint)
{
    QToolButton* b = button(which);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
}

QString DbNavigator::hint(Button which) const
{
    return button(which)->toolTip();
}

void DbNavigator::click(Button which)
{
    // One guard covers all the steps: an exception from beforeAction or the action skips whatever
    // follows, onClick included.
    ui::runGuarded([&] {
        // A call from code obeys the same enabling as a press.
        if (!button(which)->isEnabled())
            return;
        if (beforeAction)
            beforeAction(which);
        act(which);
        if (onClick)
            onClick(which);
    });
}

void DbNavigator::act(Button which)
{
    // Read after beforeAction has run, so if that handler set another source, the new one is acted
    // on.
    db::Dataset* d = source_ ? source_->dataset() : nullptr;
    if (!d)
        return;
    switch (which) {
    case First: d->first(); break;
    case Prior: d->prior(); break;
    case Next: d->next(); break;
    case Last: d->last(); break;
    case Insert: d->insert(); break;
    case Delete:
        // Throwing, where a plain return would not, makes a declined confirmation skip onClick
        // too.
        if (confirmDelete_ && !ui::messages().confirm(QStringLiteral("Delete record?")))
            throw db::Abort();
        d->remove();
        break;
    case Edit: d->edit(); break;
    case Post: d->post(); break;
    case Cancel: d->cancel(); break;
    }
}

void DbNavigator::updateButtons()
{
    const db::Dataset* d = source_ ? source_->dataset() : nullptr;
    const bool active = d && d->isActive();
    const bool editing = active && d->isEditing();
    const bool browsing = active && !editing;
    const bool canModify = active && !d->readOnly();
    const bool hasRows = active && !d->isEmpty();
    // Rows count from 1: of 5 rows, row 1 turns First and Prior off and row 5 turns Next and Last
    // off; a single row turns off all four.
    const bool atFirst = !active || d->recNo() <= 1;
    const bool atLast = !active || d->recNo() >= d->recordCount();

    // In slot order. Insert doesn't ask for rows, so an empty dataset can get its first one; Post
    // and Cancel depend on editing alone.
    const bool enabled[ButtonCount] = {
        !atFirst,                          // First
        !atFirst,                          // Prior
        !atLast,                           // Next
        !atLast,                           // Last
        browsing && canModify,             // Insert
        browsing && canModify && hasRows,  // Delete
        browsing && canModify && hasRows,  // Edit
        editing,                           // Post
        editing,                           // Cancel
    };
    for (int i = 0; i < ButtonCount; ++i)
        buttons_[size_t(i)]->setEnabled(enabled[i]);
}

} // namespace widgets
