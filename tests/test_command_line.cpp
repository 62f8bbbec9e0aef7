// SPDX-License-Identifier: MIT
// The command line as the rules read it: the options and FILE, their errors, the help, and the
// file that FILE names on disk.
#include "files.h"
#include "rules/command_line.h"
#include "rules/local_path.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using Request = CommandLine::Request;
// Registers Request with QMetaType so it can be a column of QTest's data tables.
Q_DECLARE_METATYPE(Request)

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void options_data();
    void options();
    void errors_data();
    void errors();
    void help_fits_a_terminal();
    void path_of_argument_data();
    void path_of_argument();
    void why_unreadable_data();
    void why_unreadable();
};

void TestCommandLine::options_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Request>("request");
    QTest::addColumn<QString>("file"); // "" for none
    QTest::addColumn<QString>("algorithm"); // "" for the default

    // Left out, file and algorithm become empty strings, which the columns read as no FILE and the
    // default algorithm.
    const auto row = [](const char* name, const QStringList& arguments, Request request,
                         const QString& file = {}, const QString& algorithm = {}) {
        QTest::newRow(name) << arguments << request << file << algorithm;
    };
    row("nothing", {}, Request::window);
    row("a file", { "hello.txt" }, Request::window, "hello.txt");
    row("-a NAME", { "-a", "sha512", "x.iso" }, Request::window, "x.iso", "sha512");
    row("-aNAME", { "-asha512", "x.iso" }, Request::window, "x.iso", "sha512");
    row("--algorithm NAME", { "--algorithm", "md5", "x.iso" }, Request::window, "x.iso", "md5");
    row("--algorithm=NAME", { "--algorithm=md5", "x.iso" }, Request::window, "x.iso", "md5");
    // Options may follow FILE, so parsing goes on past the first operand.
    row("the option after FILE", { "x.iso", "-a", "sha1" }, Request::window, "x.iso", "sha1");
    row("an algorithm without FILE", { "-a", "blake2s" }, Request::window, {}, "blake2s");
    row("the last -a wins", { "-a", "md5", "-a", "sha1" }, Request::window, {}, "sha1");
    row("a name in capitals", { "-a", "SHA3_256" }, Request::window, {}, "sha3_256");
    row("a name as sha512sum's output names it", { "-a", "SHA-512" }, Request::window, {},
        "sha512");
    row("a name as OpenSSL spells it", { "-a", "sha3-384" }, Request::window, {}, "sha3_384");
    row("BLAKE2b by its size", { "-a", "BLAKE2b-512" }, Request::window, {}, "blake2b");
    // After "--" an argument that looks like an option is taken as FILE.
    row("-- ends the options", { "--", "-a" }, Request::window, "-a");
    row("a lone dash is a file", { "-" }, Request::window, "-");
    // An empty argument still counts as a given FILE; options() tells it from no FILE by looking
    // for the empty string among the arguments.
    row("an empty FILE", { "" }, Request::window, "");
    row("a URI as given", { "file:///tmp/a%20b" }, Request::window, "file:///tmp/a%20b");
    row("--help", { "--help" }, Request::help);
    row("-h", { "-h" }, Request::help);
    // --help wins even where the other arguments would be an error (two FILEs, an unknown
    // algorithm) or ask for the version.
    row("--help over everything else", { "a", "b", "-a", "nonesuch", "--help", "--version" },
        Request::help);
    row("--version", { "--version" }, Request::version);
    // Two FILEs would be a usage error, yet --version still wins over them.
    row("--version over FILEs", { "a", "b", "--version" }, Request::version);
}

void TestCommandLine::options()
{
    QFETCH(QStringList, arguments);
    QFETCH(Request, request);
    QFETCH(QString, file);
    QFETCH(QString, algorithm);

    const CommandLine line = parse_command_line(arguments);
    QCOMPARE(line.request, request);
    QCOMPARE(line.error, QString());
    if (request != Request::window)
        return;
    // The file column uses "" for none, so an empty FILE is found by the empty string among the
    // arguments; then the parsed file must be present and empty.
    const bool file_given = !file.isEmpty() || arguments.contains(QString());
    QCOMPARE(line.file.has_value(), file_given);
    QCOMPARE(line.file.value_or(QString()), file);
    // The algorithm is compared by its name field; no algorithm compares as the empty string, the
    // column's default.
    QCOMPARE(line.algorithm ? QString::fromLatin1(line.algorithm->name) : QString(), algorithm);
}

void TestCommandLine::errors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    // The twelve accepted names, lower case and sorted, which every unknown-name error lists in
    // full.
    const QString names = "blake2b, blake2s, md5, sha1, sha224, sha256, sha384, sha3_224, "
                          "sha3_256, sha3_384, sha3_512, sha512";
    QTest::newRow("two FILEs") << QStringList { "a.iso", "b.iso" } << "extra operand 'b.iso'";
    // Only the first extra operand is named, even with options between it and further ones.
    QTest::newRow("three FILEs, around an option")
        << QStringList { "a.iso", "-a", "md5", "b.iso", "c.iso" } << "extra operand 'b.iso'";
    // The escape character comes back in the message as the four characters \x1b, so the control
    // character is not written out as is.
    QTest::newRow("a FILE with a terminal's escape")
        << QStringList { "a.iso", "\x1b]0;b" } << "extra operand '\\x1b]0;b'";
    QTest::newRow("an unknown long option")
        << QStringList { "--algo", "md5" } << "unrecognized option '--algo'";
    QTest::newRow("an unknown short option") << QStringList { "-x" } << "invalid option -- 'x'";
    // -a as the last argument has no value to take.
    QTest::newRow("-a without its name")
        << QStringList { "x.iso", "-a" } << "missing value after '-a'";
    QTest::newRow("a value for --version")
        << QStringList { "--version=1" } << "unexpected value after '--version'";
    QTest::newRow("an unknown algorithm") << QStringList { "-a", "sha-1024",
        "x.iso" } << "no algorithm is named 'sha-1024'; the names are: " + names;
    QTest::newRow("an algorithm Kivo lacks")
        << QStringList { "--algorithm=crc32" }
        << "no algorithm is named 'crc32'; the names are: " + names;
    // An empty value after -a counts as an unknown name and is quoted as ''.
    QTest::newRow("an empty name")
        << QStringList { "-a", "" } << "no algorithm is named ''; the names are: " + names;
}

void TestCommandLine::errors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);

    const CommandLine line = parse_command_line(arguments);
    QCOMPARE(line.request, Request::usage_error);
    QCOMPARE(line.error, error);
}

void TestCommandLine::help_fits_a_terminal()
{
    const QString help = help_text();
    // The help opens with the usage line, and every one of its lines holds at most 79 characters.
    QVERIFY(help.startsWith(usage_line() + '\n'));
    for (const QString& line : help.split('\n'))
        QVERIFY2(line.size() < 80, qPrintable(line));
    // simplified() turns each run of white space, line feeds included, into one space, so text
    // wrapped over two lines is still found.
    QString options_words = help.simplified();
    for (const char* option : { "-a, --algorithm=NAME", "-h, --help", "--version" })
        QVERIFY2(options_words.contains(QLatin1String(option)), option);
    // Each available algorithm name must appear as a whole word; the \b on both sides keeps a name
    // from counting when it is only part of a longer word.
    for (const std::string_view name : algos_available())
        QVERIFY2(QRegularExpression("\\b" + QString::fromLatin1(name) + "\\b")
                     .match(options_words)
                     .hasMatch(),
            name.data());
}

void TestCommandLine::path_of_argument_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<std::optional<QString>>("path");

    // The working folder that relative arguments are joined to.
    const QString home = "/home/ana";
    QTest::newRow("a name in the working folder")
        << "hello.txt" << home << std::optional<QString>("/home/ana/hello.txt");
    QTest::newRow("a relative path with . and doubled slashes")
        << "./iso//x.iso" << home << std::optional<QString>("/home/ana/iso/x.iso");
    // ".." is kept rather than resolved, because the folder before it may be a link.
    QTest::newRow(".. kept, as a link may lead elsewhere")
        << "../x.iso" << home << std::optional<QString>("/home/ana/../x.iso");
    QTest::newRow("an absolute path")
        << "/tmp/x.iso" << home << std::optional<QString>("/tmp/x.iso");
    // Percent escapes in a file: URI are decoded, so %20 becomes a space.
    QTest::newRow("a file: URI") << "file:///tmp/a%20b.iso" << home
                                 << std::optional<QString>("/tmp/a b.iso");
    QTest::newRow("a file: URI of localhost")
        << "file://localhost/tmp/x.iso" << home << std::optional<QString>("/tmp/x.iso");
    QTest::newRow("a file: URI in capitals")
        << "FILE:///tmp/x.iso" << home << std::optional<QString>("/tmp/x.iso");
    // The byte 0xFF is no UTF-8: kept as it is, it names the file again.
    QTest::newRow("a file: URI of a name that is not UTF-8")
        << "file:///tmp/%FF.iso" << home
        << std::optional<QString>(path_of_local_file_name("/tmp/\xff.iso"));
    // path_of_local_file_name gives the QString Qt uses for a raw byte name, so the same byte
    // appears both in the argument and in the expected path.
    QTest::newRow("a name that is not UTF-8")
        << path_of_local_file_name("\xfe.iso") << home
        << std::optional<QString>(path_of_local_file_name("/home/ana/\xfe.iso"));
    // Without a working folder a relative argument cannot be made absolute, so no path comes back.
    QTest::newRow("a relative path without a working folder") << "hello.txt"
                                                              << "" << std::optional<QString>();
    // A file: URI names a local file only with an empty host or localhost; any other host gives no
    // path.
    QTest::newRow("a file: URI of another host")
        << "file://server/tmp/x.iso" << home << std::optional<QString>();
    QTest::newRow("another scheme's URI")
        << "https://example.org/x.iso" << home << std::optional<QString>();
    // The empty argument, accepted as FILE by the parser, still names no file here.
    QTest::newRow("the empty text") << "" << home << std::optional<QString>();
}

void TestCommandLine::path_of_argument()
{
    QFETCH(QString, argument);
    QFETCH(QString, folder);
    QFETCH(std::optional<QString>, path);

    QCOMPARE(::path_of_argument(argument, folder), path);
}

void TestCommandLine::why_unreadable_data()
{
    QTest::addColumn<QString>("name"); // in the test's folder
    QTest::addColumn<QString>("reason");

    // An empty reason means the file can be read; an empty file can be read too.
    QTest::newRow("a file") << "file.txt"
                            << "";
    QTest::newRow("an empty file") << "empty.txt"
                                   << "";
    QTest::newRow("no such file") << "missing.txt"
                                  << "No such file or directory";
    QTest::newRow("a folder") << "folder"
                              << "Is a directory";
    // A named pipe is refused as not a regular file, since reading it waits for a writer.
    QTest::newRow("a pipe, which a digest would wait on") << "pipe"
                                                          << "Not a regular file";
    // The path goes through a regular file as if it were a folder.
    QTest::newRow("a name below a file") << "file.txt/x"
                                         << "Not a directory";
    QTest::newRow("a file without read permission") << "secret.txt"
                                                    << "Permission denied";
}

void TestCommandLine::why_unreadable()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);

    // QTemporaryDir removes the folder and everything in it when the test ends, so each data row
    // builds its own files.
    const QTemporaryDir folder;
    QVERIFY(!write_file(folder.filePath("file.txt"), "abc").isEmpty());
    QVERIFY(!write_file(folder.filePath("empty.txt"), {}).isEmpty());
    QVERIFY(!write_file(folder.filePath("secret.txt"), "abc").isEmpty());
    // Empty permissions take away every access, the owner's included.
    QVERIFY(QFile::setPermissions(folder.filePath("secret.txt"), {}));
    QVERIFY(QDir(folder.path()).mkdir("folder"));
    QCOMPARE(::mkfifo(qPrintable(folder.filePath("pipe")), 0600), 0);
    // The fixtures are made before the skip; root ignores permission bits, so that one row could
    // not fail as expected.
    if (name == "secret.txt" && ::geteuid() == 0)
        QSKIP("root reads a file without read permission");
    QCOMPARE(::why_unreadable(folder.filePath(name)), reason);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
