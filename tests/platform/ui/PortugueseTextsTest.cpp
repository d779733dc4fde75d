// Qt's texts as the program shows them: in Portuguese, the ones its own
// catalogue lacks included.
#include "platform/ui/PortugueseTexts.h"

#include "support/TempDir.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

class PortugueseTexts : public ::testing::Test
{
protected:
    void SetUp() override { ui::loadPortugueseTexts(*qApp); }
    // The other tests of this program see Qt's texts as they were.
    void TearDown() override { qDeleteAll(qApp->findChildren<QTranslator*>()); }
};

// The kind column of the file dialog's list names a folder "Pasta".
TEST_F(PortugueseTexts, FileDialogsNameAFolderInPortuguese)
{
    TempDir dir;
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(dir.path())), QStringLiteral("Pasta"));

    QFileDialog dialog(nullptr, QStringLiteral("Abrir"), dir.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QDir(dir.path()).mkdir(QStringLiteral("Backups"));
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    const QModelIndex folder = model->index(dir.file(QStringLiteral("Backups")));
    ASSERT_TRUE(folder.isValid());
    EXPECT_EQ(model->type(folder), QStringLiteral("Pasta"));
}

// Texts the catalogue has stay its own.
TEST_F(PortugueseTexts, TheCatalogueStillAnswersTheRest)
{
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Nothing of Qt's"), QStringLiteral("Nothing of Qt's"));
}

} // namespace
