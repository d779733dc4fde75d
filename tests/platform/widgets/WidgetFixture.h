/*
 * Gives each widget test its own database, with a dataset and a data source on each table, and a
 * window that takes the controls. SetUp() opens the datasets; a test then adds its controls, calls
 * show() so that the window is active, and moves the focus with typeInto() and leave(). What came
 * of it is read back from the database with sql() and from the scripted messages with errors().
 */
#pragma once

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/ui/Messages.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

// Readable failures: these print as text instead of bytes.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// A shop's items and their groups, each open on a data source, and a
// window to put the controls in. Messages go to a script.
class WidgetTest : public ::testing::Test
{
protected:
    // The group keys have gaps (1, 3, 7), so a key cannot pass for a position in the list. Items
    // refer to groups by number in CdGrupo and by text in GrupoTexto, with NULLs in both.
    static QStringList schema()
    {
        return {
            QStringLiteral("CREATE TABLE \"Itens\" (\"Cod\" INTEGER PRIMARY KEY AUTOINCREMENT, "
                           "\"Nome\" VARCHAR(10) NOT NULL COLLATE PTBR, \"Preco\" CURRENCY INTEGER, "
                           "\"Data\" DATETIME TEXT, \"Ativo\" BOOLEAN INTEGER NOT NULL DEFAULT 0, "
                           "\"CdGrupo\" INTEGER, \"GrupoTexto\" VARCHAR(5), \"Obs\" MEMO TEXT)"),
            QStringLiteral("CREATE TABLE \"Grupos\" (\"Cod\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Nome\" VARCHAR(20))"),
            QStringLiteral("INSERT INTO Grupos (Cod, Nome) VALUES (1, 'Bebidas'), (3, 'Frios'), (7, 'Limpeza')"),
            QStringLiteral("INSERT INTO Itens (Cod, Nome, Preco, Data, Ativo, CdGrupo, GrupoTexto) VALUES "
                           "(1, 'Arroz', 50000, '2026-01-10 00:00:00', 1, 7, '3'), "
                           "(2, 'Feijao', 80000, NULL, 0, 1, NULL), "
                           "(3, 'Macarrao', 45000, NULL, 0, NULL, '7'), "
                           "(4, 'Sal', 20000, NULL, 0, 3, NULL)"),
        };
    }

    // The order of these members matters: each is built from those above it and destroyed before
    // them. The window comes after the data sources, so it and the controls it owns go while the
    // datasets still exist.
    ui::ScriptedMessages messages;
    ui::ScopedMessageService scopedMessages{messages};
    TestDatabase database{schema()};
    db::Dataset itens{&database.connection, nullptr, QStringLiteral("TbItens")};
    db::DataSource dsItens{&itens};
    db::Dataset grupos{&database.connection, nullptr, QStringLiteral("TbGrupos")};
    db::DataSource dsGrupos{&grupos};
    QWidget window;
    QVBoxLayout* layout = new QVBoxLayout(&window);
    // Somewhere else to put the focus.
    QLineEdit* elsewhere = new QLineEdit(&window);

    void SetUp() override
    {
        itens.setTableName(QStringLiteral("Itens"));
        itens.setIndexFieldNames(QStringLiteral("Cod"));
        itens.open();
        grupos.setTableName(QStringLiteral("Grupos"));
        // Sorted by name the groups read Bebidas, Frios, Limpeza, which is the order the combos
        // are expected to show.
        grupos.setIndexFieldNames(QStringLiteral("Nome"));
        grupos.open();
        layout->addWidget(elsewhere);
    }

    template <typename W>
    W* add(W* widget)
    {
        // The layout makes the widget a child of the window, which then owns it, so a test must
        // not delete it.
        layout->addWidget(widget);
        if (window.isVisible())
            widget->show();
        return widget;
    }

    void show()
    {
        window.show();
        window.activateWindow();
        // A failed assertion here returns from show() only; the test that called it goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The operator tabs into the control and types.
    static void typeInto(QWidget* control, const QString& text)
    {
        control->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(control, text);
    }
    void leave() { elsewhere->setFocus(Qt::TabFocusReason); }

    QString sql(const QString& query)
    {
        const db::Value v = database.connection.scalar(query);
        // Any value that is neither null nor text is read as a whole number. To compare several
        // columns, join them into one text in the query.
        return v.isNull() ? QStringLiteral("NULL") : v.isText() ? v.toText() : QString::number(v.toInt());
    }
    // Gives an empty text when no error was shown, so a case without an error compares equal to an
    // empty string.
    QString errors() const
    {
        QStringList out;
        for (const auto& m : messages.shown())
            if (m.kind == ui::ScriptedMessages::Message::Kind::Error)
                out << m.text;
        return out.join(u'|');
    }
};
