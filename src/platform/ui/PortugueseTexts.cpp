/*
 * Installs two translators on the application: the Qt catalogue when it loads, then a small fixed
 * table that is consulted before it and passes on whatever it does not hold.
 */
#include "platform/ui/PortugueseTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>

namespace ui {
namespace {

// Texts of Qt that its pt_BR catalogue has no translation for; installed
// after the catalogue, so asked first, and answering only these.
class MissingQtTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                      int /*n*/) const override
    {
        struct Text
        {
            const char* context;
            const char* source;
            const char* portuguese;
        };
        // Both context and source must match exactly; %1 stays in the translation for the caller
        // to fill, so "PDF" gives "Arquivo PDF".
        static constexpr Text texts[] = {
            {"QAbstractFileIconProvider", "Folder", "Pasta"},
            {"QAbstractFileIconProvider", "Drive", "Unidade"},
            {"QAbstractFileIconProvider", "File", "Arquivo"},
            {"QAbstractFileIconProvider", "%1 File", "Arquivo %1"},
            {"QAbstractFileIconProvider", "Shortcut", "Atalho"},
            {"QAbstractFileIconProvider", "Alias", "Atalho"},
        };
        if (!context || !source)
            return {};
        for (const Text& text : texts) {
            if (std::strcmp(context, text.context) == 0 && std::strcmp(source, text.source) == 0)
                return QString::fromUtf8(text.portuguese);
        }
        // A null string means no translation here, so Qt goes on to the catalogue.
        return {};
    }
    // With no file loaded the base class would report empty, and installTranslator() would then
    // not send LanguageChange.
    bool isEmpty() const override { return false; }
};

} // namespace

void loadPortugueseTexts(QCoreApplication& app)
{
    // The application owns both translators, which must outlive this call because installing does
    // not copy them.
    auto* catalogue = new QTranslator(&app);
    if (catalogue->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(catalogue);
    app.installTranslator(new MissingQtTexts(&app));
}

} // namespace ui
