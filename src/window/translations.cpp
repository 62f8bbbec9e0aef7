// SPDX-License-Identifier: MIT
#include "window/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include <memory>

namespace {

// The catalogues in use, owned by the application; null when none is.
QPointer<QTranslator> own_catalogue;
QPointer<QTranslator> qt_catalogue;

// Uninstalls and deletes the catalogue; the QPointer then reads null, so a second call does
// nothing.
void remove(QPointer<QTranslator>& catalogue)
{
    if (catalogue) {
        QCoreApplication::removeTranslator(catalogue);
        delete catalogue;
    }
}

} // namespace

QLocale user_locale()
{
    for (const char* variable : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const QString name = qEnvironmentVariable(variable);
        if (name.isEmpty())
            continue;
        if (name == u"C" || name.startsWith(u"C.") || name == u"POSIX")
            return QLocale::c();
        // A set variable naming any other locale ends the search and leaves the choice to the
        // system locale.
        break;
    }
    return QLocale::system();
}

QString translations_folder()
{
    // The macro is a string literal joined at compile time after the slash, so it is a path
    // relative to the program's folder.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/" KIVO_TRANSLATIONS_FROM_BIN);
}

QString install_translations(const QLocale& locale, const QString& folder)
{
    // Both earlier catalogues go first, so an English or C locale, or one with no catalogue,
    // leaves none installed.
    remove(own_catalogue);
    remove(qt_catalogue);
    if (locale.language() == QLocale::C)
        return {};
    auto catalogue = std::make_unique<QTranslator>(QCoreApplication::instance());
    for (const QString& name : locale.uiLanguages()) {
        const QLocale language(name);
        // Stops before any later language: for "en-US", "de" nothing loads.
        if (language.language() == QLocale::English || language.language() == QLocale::C)
            return {};
        // "kivo_de_DE" falls back to "kivo_de".
        if (catalogue->load(QStringLiteral("kivo_") + language.name(), folder))
            break;
    }
    // No language matched: nothing is installed, and the unique_ptr deletes the unused catalogue.
    if (catalogue->isEmpty())
        return {};
    QString language = catalogue->language();
    own_catalogue = catalogue.release();
    QCoreApplication::installTranslator(own_catalogue);
    // From qt6-translations-l10n; without it Qt's dialogs stay English.
    auto qt = std::make_unique<QTranslator>(QCoreApplication::instance());
    // Qt's catalogue is optional; without it Kivo's own stays installed and its language is still
    // returned.
    if (qt->load(QStringLiteral("qtbase_") + language,
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        qt_catalogue = qt.release();
        QCoreApplication::installTranslator(qt_catalogue);
    }
    return language;
}
