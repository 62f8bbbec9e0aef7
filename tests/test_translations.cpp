// SPDX-License-Identifier: MIT
// Kivo in German, French and Spanish: the window offscreen in each language, Qt's own file
// dialog with it, and the language that start-up takes from the locale's variables. Wherever no
// catalogue is for the user, Kivo shows its source texts, as the other tests see it.
#include "digest/digest.h"
#include "files.h"
#include "rules/read_progress.h"
#include "window/about.h"
#include "window/application.h"
#include "window/layout.h"
#include "window/main_window.h"
#include "window/translations.h"
#include "window_helpers.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <system_error>

namespace {

// sha256sum of "abc".
const QString ABC_SHA256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// The first argument that makes this program report the language of its start-up instead.
constexpr char START_UP_LANGUAGE[] = "-start-up-language";
// Makes this program answer its other arguments as kivo answers its command line.
constexpr char COMMAND_LINE[] = "-command-line";

// Returns the label's text even while the label is hidden.
QString info_line(const MainWindow& root) { return control<QLabel>(root, "hashinfolabel")->text(); }

QString result(const MainWindow& root)
{
    return control<QPlainTextEdit>(root, "hashedresultbox")->toPlainText();
}

void press(const MainWindow& root, const char* button)
{
    // Clicks the button directly, without hit-testing, so the click lands whatever the translated
    // caption makes of the button's size.
    control<QPushButton>(root, button)->click();
}

// What start-up shows as "open" and Qt as its dialogs' "Cancel", in a program started with the
// locale's variables of `environment` and no others.
QStringList start_up_texts(const QStringList& environment)
{
    // Starts from the test's own environment with the four locale variables removed, so only the
    // row's settings decide the language.
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES" })
        variables.remove(QString::fromLatin1(name));
    // Each setting is NAME=value. It is split at the first '=', and section(u'=', 1) keeps the
    // whole rest as the value.
    for (const QString& setting : environment)
        variables.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    // The offscreen platform lets the child build its widgets without a display.
    variables.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess program;
    program.setProcessEnvironment(variables);
    // The child is this same test program. main() turns it into the start-up report when
    // START_UP_LANGUAGE is its only argument.
    program.start(QCoreApplication::applicationFilePath(), { START_UP_LANGUAGE });
    // On a timeout or a nonzero exit, the child's stderr becomes the single element. The
    // comparison with the expected pair then fails and prints it.
    if (!program.waitForFinished(30000) || program.exitCode() != 0)
        return { QString::fromUtf8(program.readAllStandardError()) };
    // The output is two lines: the caption of "open" and Qt's "Cancel". SkipEmptyParts drops the
    // empty piece after the final newline.
    return QString::fromUtf8(program.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

// Tests switch catalogues with install_translations, and cleanup puts C back after each test
// function. The start-up and command-line tests run this program again as a child with its own
// locale variables.
class TestTranslations : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void captions_data();
    void captions();
    void results_data();
    void results();
    void file_dialog_data();
    void file_dialog();
    void source_texts_data();
    void source_texts();
    void start_up_language_data();
    void start_up_language();
    void command_line_data();
    void command_line();
    void progress_data();
    void progress();
    void reasons_data();
    void reasons();
};

void TestTranslations::initTestCase() { configure_application(); }

void TestTranslations::cleanup() { install_translations(QLocale::c()); }

// Eighteen rows are built, three languages by six controls. Each is named by locale and object
// name: "de_DE btnopenfile", for example, expects "öffnen".
void TestTranslations::captions_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    const struct {
        const char* language;
        const char* captions[6];
    } languages[] {
        { "de_DE",
            { "öffnen", "Kivo-Text", "Kivo-Datei", "Pfad: ", "Keine Datei gewählt.", "Kopiert" } },
        { "fr_FR",
            { "ouvrir", "Kivo texte", "Kivo fichier", "Fich.\u00a0: ", "Aucun fichier choisi.",
                "Copié" } },
        { "es_ES",
            { "abrir", "Kivo texto", "Kivo archivo", "Ruta: ", "Ningún archivo elegido.",
                "Copiado" } },
    };
    // Same order as each captions array, so names[i] is the control whose caption is captions[i].
    const char* names[] { "btnopenfile", "btn", "btnhashfile", "fileinfolabel", "filelocationlabel",
        "copiedlabel" };
    for (const auto& language : languages)
        for (int i = 0; i < 6; ++i)
            QTest::addRow("%s %s", language.language, names[i])
                << language.language << names[i] << QString::fromUtf8(language.captions[i]);
}

// Each caption of the window, and the copy notice as it shows.
void TestTranslations::captions()
{
    QFETCH(QString, language);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    // A non-empty return means a catalogue was loaded. source_texts expects an empty one where
    // none is.
    QVERIFY(!install_translations(QLocale(language)).isEmpty());
    MainWindow root;
    QVERIFY(show_exposed(root));
    click(control(root, "hashedresultbox")); // brings up the copy notice
    const QWidget* widget = control(root, name.toLatin1().constData());
    // The copy notice can appear after the click is handled, so the check is retried.
    QTRY_VERIFY(widget->isVisible());
    // Every named control is either a button or a label, and the cast picks which text to read.
    if (const auto* button = qobject_cast<const QPushButton*>(widget))
        QCOMPARE(button->text(), caption);
    else
        QCOMPARE(qobject_cast<const QLabel*>(widget)->text(), caption);
}

void TestTranslations::results_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("description"); // of "abc" under sha256
    QTest::addColumn<QString>("verdict"); // with the same digest on the clipboard
    QTest::addColumn<QString>("told"); // the verdict as a screen reader hears it
    QTest::addColumn<QString>("no_algorithm");
    QTest::addColumn<QString>("no_file");
    QTest::addColumn<QString>("removed_file"); // "gone", removed after it was chosen
    QTest::addColumn<QString>("about"); // the about text's fourth line
    // The removed_file reason names the file by its last path part, "gone", in each language's own
    // word order.
    QTest::newRow("German") << "de_DE"
                            << "sha256-Hash des Textes „abc“"
                            << "\u2714 Zwischenablage stimmt"
                            << "Der Hashwert stimmt mit dem in der Zwischenablage überein"
                            << "Es gibt keinen Löffel"
                            << "Bitte zuerst eine Datei wählen"
                            << "gone ist nicht lesbar: Datei oder Ordner nicht gefunden"
                            << "Kivo berechnet Hashwerte von Texten und Dateien.";
    QTest::newRow("French") << "fr_FR"
                            << "Empreinte sha256 du texte «\u00a0abc\u00a0»"
                            << "\u2714 Identique au presse-papiers"
                            << "L’empreinte est identique à celle du presse-papiers"
                            << "Il n’y a pas de cuillère"
                            << "Choisissez d’abord un fichier"
                            << "gone illisible\u00a0: fichier introuvable"
                            << "Kivo calcule l’empreinte d’un texte ou d’un fichier.";
    QTest::newRow("Spanish") << "es_ES"
                             << "Hash sha256 del texto «abc»"
                             << "\u2714 Igual al portapapeles"
                             << "El hash coincide con el del portapapeles"
                             << "No hay cuchara"
                             << "Primero elija un archivo"
                             << "No se puede leer gone: el archivo no existe"
                             << "Kivo calcula el hash de un texto o de un archivo.";
}

// What the commands show: a digest's description and the clipboard's verdict on it, the two
// messages, why a file was not read, and the about text.
void TestTranslations::results()
{
    QFETCH(QString, language);
    QFETCH(QString, description);
    QFETCH(QString, verdict);
    QFETCH(QString, told);
    QFETCH(QString, no_algorithm);
    QFETCH(QString, no_file);
    QFETCH(QString, removed_file);
    QFETCH(QString, about);
    QVERIFY(!install_translations(QLocale(language)).isEmpty());
    MainWindow root;
    QVERIFY(show_exposed(root));

    // The clipboard takes ownership of the QMimeData given to setMimeData, so the test does not
    // delete it.
    auto* data = new QMimeData;
    data->setText(ABC_SHA256);
    QGuiApplication::clipboard()->setMimeData(data);
    control<QPlainTextEdit>(root, "hashtext")->setPlainText(QStringLiteral("abc"));
    press(root, "btn");
    QCOMPARE(result(root), ABC_SHA256);
    QCOMPARE(info_line(root), description);
    auto* verdict_label = control<QLabel>(root, "verdictlabel");
    // The verdict label shows only after the digest, so the test waits for it.
    QTRY_VERIFY(verdict_label->isVisible());
    QCOMPARE(verdict_label->text(), verdict);
    // The accessible name is a full sentence, unlike the visible text with its check mark.
    QCOMPARE(verdict_label->accessibleName(), told);

    // Pressed before any file is chosen, to get the no-file message.
    press(root, "btnhashfile");
    QCOMPARE(info_line(root), no_file);
    QTemporaryDir folder;
    const QString gone = write_file(folder.filePath(QStringLiteral("gone")), "abc");
    QVERIFY(drop_file(root, gone));
    // The file is chosen by the drop and then removed, so the digest fails with the C library's
    // "no such file" reason in the catalogue's wording.
    QVERIFY(QFile::remove(gone));
    press(root, "btnhashfile");
    QCOMPARE(info_line(root), removed_file);

    auto* combo = control<QComboBox>(root, "combo");
    // "SHA256" as edit text, in upper case, names no algorithm in the combo. The result box then
    // holds the no-algorithm message instead of a digest.
    combo->setEditText(QStringLiteral("SHA256"));
    press(root, "btn");
    QCOMPARE(result(root), no_algorithm);

    press(root, "other_button");
    // section(u'\n', 3, 3) is only the fourth line, counting from zero.
    QCOMPARE(result(root).section(u'\n', 3, 3), about);
}

void TestTranslations::file_dialog_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("look_in");
    QTest::addColumn<QString>("file_name");
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("cancel");
    // As qt6-translations-l10n words Qt's own dialog.
    QTest::newRow("German") << "de_DE"
                            << "Suchen in:"
                            << "Datei&name:"
                            << "&Öffnen"
                            << "Abbrechen";
    QTest::newRow("French") << "fr_FR"
                            << "Voir dans :"
                            << "&Nom de fichier :"
                            << "&Ouvrir"
                            << "Annuler";
    QTest::newRow("Spanish") << "es_ES"
                             << "Ver en:"
                             << "&Nombre de fichero:"
                             << "&Abrir"
                             << "Cancelar";
    // The C row checks Qt's untranslated wording, with no catalogue loaded.
    QTest::newRow("English") << "C"
                             << "Look in:"
                             << "File &name:"
                             << "&Open"
                             << "Cancel";
}

// Qt's own dialog, which the window shows, speaks the window's language.
void TestTranslations::file_dialog()
{
    QFETCH(QString, language);
    QFETCH(QString, look_in);
    QFETCH(QString, file_name);
    QFETCH(QString, open);
    QFETCH(QString, cancel);
    // Not checked for success, since the C row loads nothing.
    install_translations(QLocale(language));
    MainWindow root;
    QVERIFY(show_exposed(root));
    QString shown_look_in;
    QString shown_file_name;
    QStringList buttons;
    // reject() closes the dialog, so the test does not wait on it after reading its texts.
    QVERIFY(with_dialog(root, [&](QFileDialog& dialog) {
        shown_look_in = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"))->text();
        shown_file_name = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"))->text();
        for (const QAbstractButton* button :
            dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->buttons())
            buttons << button->text();
        dialog.reject();
    }));
    QCOMPARE(shown_look_in, look_in);
    QCOMPARE(shown_file_name, file_name);
    // Exactly two buttons. contains() leaves their order open.
    QCOMPARE(buttons.size(), 2);
    // The message lists the captions actually seen.
    QVERIFY2(buttons.contains(open), qPrintable(buttons.join(", ")));
    QVERIFY2(buttons.contains(cancel), qPrintable(buttons.join(", ")));
}

void TestTranslations::source_texts_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("C") << "C";
    QTest::newRow("American English") << "en_US";
    QTest::newRow("British English") << "en_GB";
    QTest::newRow("Italian, for which Kivo has no catalogue and Qt has one") << "it_IT";
}

// Nothing is loaded, Qt's catalogue neither: the window and its dialog say what they say without
// translations.
void TestTranslations::source_texts()
{
    QFETCH(QString, language);
    // An empty return means nothing was loaded. The Italian row shows that Qt's own Italian
    // catalogue stays unloaded when Kivo has none.
    QCOMPARE(install_translations(QLocale(language)), QString());
    MainWindow root;
    // The window is built but not shown: the captions are read from it as constructed.
    for (const layout::Control& button : layout::BUTTONS)
        QCOMPARE(
            control<QPushButton>(root, button.name)->text(), QString::fromUtf8(button.caption));
    QCOMPARE(control<QLabel>(root, "fileinfolabel")->text(), QStringLiteral("File: "));
    // The "QPlatformTheme" context holds Qt's standard button texts. With no catalogue, translate
    // returns the source "Cancel".
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

void TestTranslations::start_up_language_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("LANG German") << QStringList { "LANG=de_DE.UTF-8" } << "öffnen"
                                 << "Abbrechen";
    // A regional variant with no catalogue of its own falls back to its language's catalogue.
    QTest::newRow("LANG Canadian French, from the French catalogue")
        << QStringList { "LANG=fr_CA.UTF-8" } << "ouvrir"
        << "Annuler";
    QTest::newRow("LANG Mexican Spanish, from the Spanish catalogue")
        << QStringList { "LANG=es_MX.UTF-8" } << "abrir"
        << "Cancelar";
    // LC_ALL overrides LANG.
    QTest::newRow("LC_ALL before LANG")
        << QStringList { "LANG=de_DE.UTF-8", "LC_ALL=es_ES.UTF-8" } << "abrir"
        << "Cancelar";
    // LANGUAGE lists fallbacks in order. Italian has no catalogue, so French, the next one, is
    // used.
    QTest::newRow("LANGUAGE's first language with a catalogue")
        << QStringList { "LANG=it_IT.UTF-8", "LANGUAGE=it:fr:de" } << "ouvrir"
        << "Annuler";
    // English in LANGUAGE means the source texts, and German later in the list is never reached.
    QTest::newRow("LANGUAGE with English before German")
        << QStringList { "LANG=de_DE.UTF-8", "LANGUAGE=en_GB:de" } << "open"
        << "Cancel";
    // A C or POSIX locale ignores LANGUAGE, as GNU gettext does.
    QTest::newRow("C.UTF-8, whatever LANGUAGE says")
        << QStringList { "LANG=C.UTF-8", "LANGUAGE=de" } << "open"
        << "Cancel";
    QTest::newRow("C") << QStringList { "LC_ALL=C" } << "open"
                       << "Cancel";
    // LC_MESSAGES outranks LANG, and being POSIX it also sets LANGUAGE aside.
    QTest::newRow("POSIX, whatever LANGUAGE says")
        << QStringList { "LC_MESSAGES=POSIX", "LANG=fr_FR.UTF-8", "LANGUAGE=fr" } << "open"
        << "Cancel";
    QTest::newRow("no variable at all") << QStringList() << "open"
                                        << "Cancel";
    QTest::newRow("Italian, no catalogue of Kivo's") << QStringList { "LANG=it_IT.UTF-8" } << "open"
                                                     << "Cancel";
}

// Start-up as the program runs it, in a program of its own, whose locale is the row's.
void TestTranslations::start_up_language()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, open);
    QFETCH(QString, cancel);
    // Each row needs a fresh process, because the language is taken from the environment at
    // start-up.
    QCOMPARE(start_up_texts(environment), QStringList({ open, cancel }));
}

void TestTranslations::command_line_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("first_line");
    // Help exits with 0 and prints on stdout. Usage errors exit with 2 and print on stderr.
    QTest::newRow("German help") << "de_DE.UTF-8" << QStringList { "--help" } << 0
                                 << "Aufruf: kivo [OPTION]... [FILE]";
    QTest::newRow("French help") << "fr_FR.UTF-8" << QStringList { "--help" } << 0
                                 << "Utilisation\u00a0: kivo [OPTION]... [FILE]";
    QTest::newRow("Spanish help") << "es_ES.UTF-8" << QStringList { "--help" } << 0
                                  << "Uso: kivo [OPCIÓN]... [FILE]";
    QTest::newRow("English help") << "C.UTF-8" << QStringList { "--help" } << 0
                                  << "Usage: kivo [OPTION]... [FILE]";
    QTest::newRow("German unknown option")
        << "de_DE.UTF-8" << QStringList { "--xy" } << 2 << "kivo: unbekannte Option „--xy“";
    QTest::newRow("French extra operand") << "fr_FR.UTF-8" << QStringList { "a", "b" } << 2
                                          << "kivo: opérande superflu «\u00a0b\u00a0»";
    // An unknown algorithm's error lists every accepted name.
    QTest::newRow("Spanish unknown algorithm")
        << "es_ES.UTF-8" << QStringList { "-a", "x" } << 2
        << "kivo: ningún algoritmo se llama «x»; los nombres son: blake2b, blake2s, md5, sha1, "
           "sha224, sha256, sha384, sha3_224, sha3_256, sha3_384, sha3_512, sha512";
}

// kivo's answers to its command line, which come before any window, speak the user's language;
// the help fits a terminal of 80 columns in each.
void TestTranslations::command_line()
{
    QFETCH(QString, language);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, first_line);
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    // LANG alone sets the language. No offscreen platform is set because the child answers before
    // it creates any application object.
    for (const char* name : { "LANGUAGE", "LC_ALL", "LC_MESSAGES" })
        variables.remove(QString::fromLatin1(name));
    variables.insert(QStringLiteral("LANG"), language);
    QProcess program;
    program.setProcessEnvironment(variables);
    // COMMAND_LINE first makes main() hand the remaining arguments to read_command_line.
    program.start(
        QCoreApplication::applicationFilePath(), QStringList { COMMAND_LINE } + arguments);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitCode(), status);
    // The first line is taken from stdout for help and from stderr for errors.
    const QStringList lines = QString::fromUtf8(
        status == 0 ? program.readAllStandardOutput() : program.readAllStandardError())
                                  .split(u'\n');
    QCOMPARE(lines.front(), first_line);
    // Only help is held to 79 characters a line, one less than the terminal's width.
    if (status == 0)
        for (const QString& line : lines)
            QVERIFY2(line.size() <= 79, qPrintable(line));
}

void TestTranslations::progress_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("stopped");
    QTest::newRow("German")
        << "de_DE"
        << "sha256 von big.img: 37\u00a0% · 3,0 von 8,0 GB · 150 MB/s · noch 34 s"
        << "sha256-Hash von big.img abgebrochen";
    QTest::newRow("French") << "fr_FR"
                            << "sha256 de big.img\u00a0: 37\u00a0% · 3,0 sur 8,0 Go · 150 Mo/s · "
                               "reste 34 s"
                            << "Empreinte sha256 de big.img interrompue";
    QTest::newRow("Spanish")
        << "es_ES"
        << "sha256 de big.img: 37\u00a0% · 3,0 de 8,0 GB · 150 MB/s · quedan 34 s"
        << "Hash sha256 de big.img detenido";
    QTest::newRow("English") << "C"
                             << "sha256 of big.img: 37 % · 3.0 of 8.0 GB · 150 MB/s · 34 s left"
                             << "sha256 digest of big.img stopped";
}

// The progress line of a file digest and the line once it is stopped, their figures written as
// the language writes numbers.
void TestTranslations::progress()
{
    QFETCH(QString, language);
    QFETCH(QString, line);
    QFETCH(QString, stopped);
    install_translations(QLocale(language));
    // The figures follow QLocale's default, so it is set to the language as well. It is put back
    // before the compares, which end the test early on a mismatch.
    QLocale::setDefault(QLocale(language));
    // 3 of 8 GB read and a third field of 20 give the expected line: 37 % (3/8 = 37.5, cut down),
    // 150 MB/s (3'000'000'000 / 20) and 34 s left (5 GB at 150 MB/s is 33.3 s, rounded up).
    const ReadProgress progress { 3'000'000'000, 8'000'000'000, 20 };
    // Only the last path part, big.img, appears in either line.
    const QString shown = progress_line("sha256", "/home/me/big.img", progress);
    const QString stop = stopped_message("sha256", "/home/me/big.img");
    QLocale::setDefault(QLocale::c());
    QCOMPARE(shown, line);
    QCOMPARE(stop, stopped);
}

void TestTranslations::reasons_data()
{
    QTest::addColumn<QString>("language");
    // Rows are named by the locale alone.
    for (const char* language : { "de_DE", "fr_FR", "es_ES" })
        QTest::newRow(language) << language;
}

// Each failure of the digest engine, and the C library's usual ones, has its clause in every
// catalogue: the engine's own reasons are listed in the rules once more, for lupdate.
void TestTranslations::reasons()
{
    QFETCH(QString, language);
    QVERIFY(!install_translations(QLocale(language)).isEmpty());
    QStringList untranslated;
    // Four of the digest engine's DigestError codes and four errno values from the C library.
    for (const std::error_code error : { make_error_code(DigestError::not_a_regular_file),
             make_error_code(DigestError::changed_while_read),
             make_error_code(DigestError::digest_unavailable),
             make_error_code(DigestError::digest_failed),
             std::error_code(ENOENT, std::system_category()),
             std::error_code(EACCES, std::system_category()),
             std::error_code(EISDIR, std::system_category()),
             std::error_code(EIO, std::system_category()) }) {
        // message() gives the English reason, which also serves as the key in the "Reasons"
        // context.
        const QByteArray reason = QByteArray::fromStdString(error.message());
        // translate returns its key unchanged when no translation exists, so an unchanged string
        // marks a missing clause.
        if (QCoreApplication::translate("Reasons", reason.constData()) == QString::fromUtf8(reason))
            untranslated << QString::fromUtf8(reason);
    }
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(", ")));
}

int main(int argc, char* argv[])
{
    // Before any application object, as kivo's main() reads it.
    if (argc >= 2 && qstrcmp(argv[1], COMMAND_LINE) == 0) {
        // argv[0] is dropped, so COMMAND_LINE takes the program-name place and the row's arguments
        // follow it.
        const auto request = read_command_line(argc - 1, argv + 1);
        const int* status = std::get_if<int>(&request);
        // A StartRequest exits with 0. An int is the status read_command_line chose, such as 0
        // after help or 2 on a usage error.
        return status != nullptr ? *status : 0;
    }
    // The start-up report needs the application object for the widgets' captions and Qt's
    // catalogue.
    QApplication app(argc, argv);
    // argc == 2: the flag must stand alone, unlike COMMAND_LINE.
    if (argc == 2 && qstrcmp(argv[1], START_UP_LANGUAGE) == 0) {
        // The child's environment decides the language that configure_application sets up, and so
        // the text printed below.
        configure_application();
        // Two lines on stdout, which start_up_texts reads back.
        std::printf("%s\n%s\n", qUtf8Printable(layout::caption(layout::btnopenfile)),
            qUtf8Printable(QCoreApplication::translate("QPlatformTheme", "Cancel")));
        return 0;
    }
    // Otherwise this is a normal QTest run. QTEST_MAIN is not used because main() must first
    // handle the two child modes.
    TestTranslations test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_translations.moc"
