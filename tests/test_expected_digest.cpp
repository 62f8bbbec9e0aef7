// SPDX-License-Identifier: MIT
// What the clipboard's text says of the digest just shown: texts as users copy them from download
// pages, checksum files and tools, and the verdict on each.
#include "digest/algorithms.h"
#include "rules/expected_digest.h"

#include <QTest>

#include <string_view>

namespace {

// Digests of a file holding the 25 bytes "Kivo 1.1 installer image\n", by sha256sum, sha384sum,
// sha512sum, sha1sum, md5sum and b2sum (GNU coreutils 9.1), SHA3-256 and RIPEMD-160 by RHash
// 1.4, base64 by `openssl dgst -binary | base64` (OpenSSL 3.0).
const QByteArray SHA256 = "4a8360c3c91f7c2aaed601c043c1ccb3bf97839939d10ffe7ebfb7cd5d9d1a46";
const QByteArray SHA256_BASE64 = "SoNgw8kffCqu1gHAQ8HMs7+Xg5k50Q/+fr+3zV2dGkY=";
const QByteArray SHA256_BASE64URL = "SoNgw8kffCqu1gHAQ8HMs7-Xg5k50Q_-fr-3zV2dGkY";
const QByteArray SHA384 = "040c55ca8e7e735e70a72f1a245413f19f6f9826fdfbbdd887fb941df89bb5cb59d8638"
                          "29126813f5c05efbaf9532aa0";
const QByteArray SHA384_BASE64 = "BAxVyo5+c15wpy8aJFQT8Z9vmCb9+73Yh/uUHfibtctZ2GOCkSaBP1wF77r5Uyqg";
const QByteArray SHA512 = "b1ae1a5091d1368e93c5810bdafb1cb1aaa04fff0346b3bbd39da61d8f13633f70873f0"
                          "535c69038676a85b6e221a97b93099acb207b778075587301a83b5cd7";
const QByteArray BLAKE2B = "1402089c9f5dee308472ee0d51f29c7caf9b58cf745570a0b04e46d6052ddc512c0eb9"
                           "fa7bca8fca6e91ad886d9f61467dbfceb41c907aab5e1417c024aea271";
const QByteArray BLAKE2B_256 = "2275799dbfb292fb08dd35123f02ac4e1fa38a1d6d51f3382640cee33260a04c";
const QByteArray SHA3_256 = "e1a4395f56ef4f3469f29b6ae228717309b981e68ac6d1ed28f20d2f908f4685";
const QByteArray SHA1 = "b21d31769fa1dc23ecd2ee442f634c081b819d15";
const QByteArray RIPEMD160 = "e1f2c0be4b58dcd886e13c874e400df2bdfad120";
const QByteArray MD5 = "986db98c3ea1ff89c80b8455d09fcf16";
// sha256sum of "another image\n" and of "a third\n".
const QByteArray OTHER_SHA256 = "349626652bbf0bcc6a14cead3b1b1940a9dc5d58c9b36b2309c1e9dbc67093e7";
const QByteArray THIRD_SHA256 = "c035aa4bb6bfc51c98d9d93b1513060db55b024ec38515bc20d3b99c4d51817a";
// `printf 'Hello, Kivo' | sha256sum`: the text of the README's screenshot.
const QByteArray HELLO_SHA256 = "4b66b5a736d6058fd229941ca3166641f54e91bf76e5104bdeeac06ae319cf4c";

const QByteArray ISO = "debian-12.5.0-amd64-netinst.iso";

// `hex` in groups of `size` digits with `separator` between them.
QByteArray grouped(const QByteArray& hex, int size, char separator)
{
    QByteArray text;
    for (qsizetype i = 0; i < hex.size(); i += size) {
        if (i > 0)
            text += separator;
        text += hex.mid(i, size);
    }
    return text;
}

QString text_of(const Verdict& verdict)
{
    switch (verdict.expectation) {
    case Expectation::none:
        return QStringLiteral("none");
    case Expectation::match:
        return QStringLiteral("match");
    case Expectation::mismatch:
        return QStringLiteral("mismatch");
    case Expectation::other_algorithm:
        break;
    }
    QStringList names;
    for (const std::string_view name : verdict.algorithms)
        names << QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    return QStringLiteral("other algorithm: ") + names.join(u' ');
}

} // namespace

class TestExpectedDigest : public QObject {
    Q_OBJECT

private slots:
    void verdicts_data();
    void verdicts();
    void own_copy_data();
    void own_copy();
};

void TestExpectedDigest::verdicts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("algorithm");
    QTest::addColumn<QByteArray>("digest");
    QTest::addColumn<QByteArray>("file"); // empty for a text digest
    QTest::addColumn<QString>("expected");

    // Checksum files as `sha256sum` writes them, Ubuntu's in binary mode.
    const QByteArray ubuntu_sums = THIRD_SHA256 + " *ubuntu-24.04-live-server-amd64.iso\n" + SHA256
        + " *ubuntu-24.04-desktop-amd64.iso\n" + OTHER_SHA256 + " *ubuntu-24.04-netboot.tar.gz\n";
    QTest::newRow("Ubuntu SHA256SUMS, the chosen file among others")
        << ubuntu_sums << "sha256" << SHA256 << QByteArray("ubuntu-24.04-desktop-amd64.iso")
        << "match";
    QTest::newRow("Ubuntu SHA256SUMS, the chosen file's line holds another digest")
        << ubuntu_sums << "sha256" << SHA256 << QByteArray("ubuntu-24.04-live-server-amd64.iso")
        << "mismatch";
    QTest::newRow("Ubuntu SHA256SUMS, no line for the chosen file")
        << ubuntu_sums << "sha256" << SHA256 << QByteArray("ubuntu-24.04-arm64.iso") << "none";
    QTest::newRow("Ubuntu SHA256SUMS, a text digest")
        << ubuntu_sums << "sha256" << SHA256 << QByteArray() << "none";
    QTest::newRow("text mode, one space, leading blanks, CRLF")
        << "  " + OTHER_SHA256 + "  debian-12.5.0-arm64-netinst.iso\r\n" + SHA256 + " " + ISO
            + "\r\n"
        << "sha256" << SHA256 << ISO << "match";
    QTest::newRow("a name as a Windows path")
        << OTHER_SHA256 + "  C:\\isos\\other.iso\n" + SHA256 + "  C:\\isos\\amd64\\" + ISO + "\n"
        << "sha256" << SHA256 << ISO << "match";
    QTest::newRow("two paths to files of the chosen name")
        << OTHER_SHA256 + "  ./arm64/" + ISO + "\n" + SHA256 + "  ./amd64/" + ISO + "\n"
        << "sha256" << SHA256 << ISO << "none";
    QTest::newRow("a name from a path matches its last component")
        << THIRD_SHA256 + "  ./amd64/other.iso\n" + SHA256 + "  ./amd64/" + ISO + "\n"
        << "sha256" << SHA256 << ISO << "match";
    // coreutils writes "\" before a line whose name it escaped.
    QTest::newRow("a name with a line feed, escaped")
        << "\\" + SHA256 + "  new\\nline.iso\n" + OTHER_SHA256 + "  other.iso\n"
        << "sha256" << SHA256 << QByteArray("new\nline.iso") << "match";
    QTest::newRow("a name with a backslash, escaped")
        << OTHER_SHA256 + "  other.iso\n\\" + SHA256 + "  back\\\\slash.iso\n"
        << "sha256" << SHA256 << QByteArray("back\\slash.iso") << "match";

    // Fedora's CHECKSUM files: BSD tags, clearsigned; the armour's "Hash:" names the signature's.
    const QByteArray signature
        = "-----BEGIN PGP SIGNATURE-----\n\n"
          "iQIzBAEBCAAdFiEEFV7H4hX34nCYFEMBc9gy8wX2e8YFAmYjYg4ACgkQc9gy8wX2\n"
          "e8ZKhRAAh6hU0vh3fQp4fKjU0k3Q8d5sVvG1s0yV9wWm8cQ0dY0Tn2sQe3y3Q2vK\n"
          "=Tb3c\n-----END PGP SIGNATURE-----\n";
    const QByteArray fedora = "-----BEGIN PGP SIGNED MESSAGE-----\nHash: SHA256\n\n"
                              "# Fedora-Workstation-Live-osb-40-1.14.x86_64.iso: 2663383040 bytes\n"
                              "SHA256 (Fedora-Workstation-Live-osb-40-1.14.x86_64.iso) = "
        + OTHER_SHA256
        + "\n# Fedora-Workstation-Live-x86_64-40-1.14.iso: 2295853056 bytes\n"
          "SHA256 (Fedora-Workstation-Live-x86_64-40-1.14.iso) = "
        + SHA256 + "\n" + signature;
    QTest::newRow("Fedora CHECKSUM, clearsigned")
        << fedora << "sha256" << SHA256 << QByteArray("Fedora-Workstation-Live-x86_64-40-1.14.iso")
        << "match";
    QTest::newRow("Fedora CHECKSUM, clearsigned, sha512 chosen")
        << fedora << "sha512" << SHA512 << QByteArray("Fedora-Workstation-Live-x86_64-40-1.14.iso")
        << "other algorithm: sha256";
    // Each line of the signature is 48 bytes in base64, the size of a sha384 digest.
    QTest::newRow("the signature's lines are no digests")
        << "-----BEGIN PGP SIGNED MESSAGE-----\nHash: SHA512\n\nSHA256 (" + ISO + ") = " + SHA256
            + "\n" + signature
        << "sha384" << SHA384 << QByteArray() << "other algorithm: sha256";
    QTest::newRow("a checksum line and a detached signature")
        << SHA256 + "  " + ISO + "\n" + signature << "sha384" << SHA384 << QByteArray()
        << "other algorithm: blake2s sha256 sha3_256";
    // Signed again, the first armour's lines that begin with "-" come dash-escaped.
    QByteArray escaped_signature = signature;
    escaped_signature.replace("-----BEGIN", "- -----BEGIN").replace("-----END", "- -----END");
    QTest::newRow("a clearsigned file signed again")
        << "-----BEGIN PGP SIGNED MESSAGE-----\nHash: SHA256\n\n"
           "- -----BEGIN PGP SIGNED MESSAGE-----\nHash: SHA512\n\nSHA256 ("
            + ISO + ") = " + SHA256 + "\n" + escaped_signature + signature
        << "sha384" << SHA384 << QByteArray() << "other algorithm: sha256";
    QTest::newRow("a dash-escaped list line, clearsigned")
        << "-----BEGIN PGP SIGNED MESSAGE-----\nHash: SHA256\n\n- - SHA3-256: " + SHA3_256 + "\n"
            + signature
        << "sha256" << SHA256 << ISO << "other algorithm: sha3_256";

    // Get-FileHash, as PowerShell prints its table and its list: upper case, Windows paths.
    const QByteArray powershell_table
        = "\r\nAlgorithm       Hash                                                                "
          "   Path\r\n"
          "---------       ----                                                                "
          "   ----\r\n"
          "SHA256          "
        + SHA256.toUpper() + "       C:\\Users\\kim\\Downloads\\" + ISO + "\r\n\r\n\r\n";
    QTest::newRow("PowerShell Get-FileHash table")
        << powershell_table << "sha256" << SHA256 << ISO << "match";
    QTest::newRow("PowerShell Get-FileHash table, sha3_256 chosen")
        << powershell_table << "sha3_256" << SHA3_256 << ISO << "other algorithm: sha256";
    QTest::newRow("PowerShell Get-FileHash table, MD5")
        << "Algorithm       Hash                                   Path\r\n"
           "---------       ----                                   ----\r\n"
           "MD5             "
            + MD5.toUpper() + "       C:\\Users\\kim\\" + ISO + "\r\n"
        << "sha256" << SHA256 << ISO << "other algorithm: md5";
    const QByteArray powershell_list = "\r\n\r\nAlgorithm : SHA256\r\nHash      : "
        + SHA256.toUpper() + "\r\nPath      : C:\\Users\\kim\\Downloads\\" + ISO + "\r\n\r\n";
    QTest::newRow("PowerShell Get-FileHash list")
        << powershell_list << "sha256" << SHA256 << ISO << "match";
    QTest::newRow("PowerShell Get-FileHash list, sha3_256 chosen")
        << powershell_list << "sha3_256" << SHA3_256 << ISO << "other algorithm: sha256";
    QTest::newRow("PowerShell Get-FileHash list of two files")
        << "Algorithm : SHA256\nHash      : " + OTHER_SHA256.toUpper()
            + "\nPath      : C:\\x\\other.iso\n\nAlgorithm : SHA256\nHash      : "
            + SHA256.toUpper() + "\nPath      : C:\\x\\" + ISO + "\n"
        << "sha256" << SHA256 << ISO << "match";
    QTest::newRow("certutil -hashfile, bytes apart")
        << "SHA256 hash of C:\\Users\\kim\\" + ISO + ":\r\n" + grouped(SHA256, 2, ' ')
            + "\r\nCertUtil: -hashfile command completed successfully.\r\n"
        << "sha256" << SHA256 << ISO << "match";

    QTest::newRow("certutil -hashfile on two files")
        << "SHA256 hash of C:\\x\\other.iso:\r\n" + grouped(OTHER_SHA256, 2, ' ')
            + "\r\nCertUtil: -hashfile command completed successfully.\r\n"
              "SHA256 hash of C:\\x\\"
            + ISO + ":\r\n" + grouped(SHA256, 2, ' ')
            + "\r\nCertUtil: -hashfile command completed successfully.\r\n"
        << "sha256" << SHA256 << ISO << "match";

    // Hex as web pages, certificates and tools group it.
    QTest::newRow("groups of eight, blanks around") << "  " + grouped(SHA256, 8, ' ') + " \n"
                                                    << "sha256" << SHA256 << ISO << "match";
    QTest::newRow("colons, upper case")
        << grouped(SHA256.toUpper(), 2, ':') << "sha256" << SHA256 << ISO << "match";
    QTest::newRow("dashes in fours")
        << grouped(SHA256, 4, '-') << "sha256" << SHA256 << ISO << "match";
    QTest::newRow("openssl dgst -c") << "SHA2-256(" + ISO + ")= " + grouped(SHA256, 2, ':') + "\n"
                                     << "sha256" << SHA256 << ISO << "match";
    QTest::newRow("separators mixed")
        << grouped(grouped(SHA256, 2, ':'), 24, '-') << "sha256" << SHA256 << ISO << "none";
    QTest::newRow("upper case in a sentence") << "The SHA-256 checksum is " + SHA256.toUpper() + "."
                                              << "sha256" << SHA256 << ISO << "match";
    QTest::newRow("a docker digest") << "sha256:" + SHA256 << "sha256" << SHA256 << ISO << "match";

    // SRI strings (W3C Subresource Integrity), as npm and CDNs give them.
    QTest::newRow("SRI sha384") << "sha384-" + SHA384_BASE64 << "sha384" << SHA384 << ISO
                                << "match";
    QTest::newRow("SRI sha384 in a script tag") << "<script src=\"kivo.js\" integrity=\"sha384-"
            + SHA384_BASE64 + "\" crossorigin=\"anonymous\"></script>"
                                                << "sha384" << SHA384 << QByteArray() << "match";
    QTest::newRow("SRI sha384, sha256 chosen")
        << "sha384-" + SHA384_BASE64 << "sha256" << SHA256 << ISO << "other algorithm: sha384";
    QTest::newRow("SRI, two hashes with options")
        << "sha256-" + SHA256_BASE64 + " sha384-" + SHA384_BASE64 + "?ct=application/javascript"
        << "sha384" << SHA384 << ISO << "match";
    QTest::newRow("SRI, two hashes, sha512 chosen")
        << "sha256-" + SHA256_BASE64 + " sha384-" + SHA384_BASE64 << "sha512" << SHA512 << ISO
        << "other algorithm: sha256 sha384";
    QTest::newRow("SRI with URL-safe base64")
        << "sha256-" + SHA256_BASE64URL << "sha256" << SHA256 << ISO << "none";

    // Base64 of the digest's bytes.
    QTest::newRow("BSD line in base64") << "SHA256 (" + ISO + ") = " + SHA256_BASE64 + "\n"
                                        << "sha256" << SHA256 << ISO << "match";
    QTest::newRow("bare base64, padded") << SHA256_BASE64 << "sha256" << SHA256 << ISO << "match";
    QTest::newRow("bare base64, URL-safe, unpadded") << " " + SHA256_BASE64URL + "\n"
                                                     << "sha256" << SHA256 << ISO << "match";
    QTest::newRow("base64 in a longer run") << SHA256_BASE64.chopped(1) + "AAAA"
                                            << "sha256" << SHA256 << ISO << "none";
    // The name is 43 characters of URL-safe base64, as a digest of 32 bytes would be.
    QTest::newRow("a name in a sentence is no base64")
        << QByteArray("Built as Kivo-Release-Build_x86-64-linux-gnu-Testing today.") << "sha256"
        << SHA256 << ISO << "none";
    // 43 characters of URL-safe base64 as well, but with no digit or sign.
    QTest::newRow("a file's name alone is no base64")
        << QByteArray("README-for-the-installer-of-kivo-on-windows\n") << "sha256" << SHA256 << ISO
        << "none";
    QByteArray stray_bits = SHA256_BASE64;
    stray_bits[42] = 'Z';
    QTest::newRow("base64 with stray bits in its last character")
        << stray_bits << "sha256" << SHA256 << ISO << "none";
    QTest::newRow("base64 with too much padding") << SHA256_BASE64 + "="
                                                  << "sha256" << SHA256 << ISO << "none";
    QTest::newRow("a sha512 digest and a token of no digest's size")
        << SHA512 + "\nghp_16C7e42F292c6912E7710c838347Ae178B4a\n"
        << "sha256" << SHA256 << ISO << "other algorithm: blake2b sha3_512 sha512";

    // Another algorithm: the text names it, or the digest has another algorithm's size.
    QTest::newRow("sha3_256 bare, sha256 chosen")
        << SHA3_256 << "sha256" << SHA256 << ISO << "mismatch";
    QTest::newRow("sha3_256 BSD-tagged, sha256 chosen")
        << "SHA3-256 (" + ISO + ") = " + SHA3_256 << "sha256" << SHA256 << ISO
        << "other algorithm: sha3_256";
    QTest::newRow("sha3_256 as OpenSSL tags it")
        << "SHA3-256(" + ISO + ")= " + SHA3_256 << "sha3_256" << SHA3_256 << ISO << "match";
    QTest::newRow("sha3_256 under a header")
        << "# SHA3-256\n" + SHA3_256 + "  " + ISO + "\n"
        << "sha256" << SHA256 << ISO << "other algorithm: sha3_256";
    QTest::newRow("a SHA256SUMS header, sha3_256 chosen")
        << "SHA256SUMS\n" + SHA256 + "  " + ISO + "\n"
        << "sha3_256" << SHA3_256 << ISO << "other algorithm: sha256";
    QTest::newRow("one sha512 digest, sha256 chosen")
        << SHA512 << "sha256" << SHA256 << ISO << "other algorithm: blake2b sha3_512 sha512";
    QTest::newRow("sha512 BSD-tagged, sha256 chosen")
        << "SHA512 (" + ISO + ") = " + SHA512 << "sha256" << SHA256 << ISO
        << "other algorithm: sha512";
    QTest::newRow("b2sum --tag") << "BLAKE2b (" + ISO + ") = " + BLAKE2B << "blake2b" << BLAKE2B
                                 << ISO << "match";
    QTest::newRow("BLAKE2b-256, which Kivo does not offer")
        << "BLAKE2b-256 (" + ISO + ") = " + BLAKE2B_256 << "sha256" << SHA256 << ISO << "none";
    QTest::newRow("RIPEMD-160, which Kivo does not offer")
        << "RIPEMD160 (" + ISO + ") = " + RIPEMD160 << "sha1" << SHA1 << ISO << "none";
    QTest::newRow("a tag naming sha256 over a sha512 digest")
        << "SHA256 (" + ISO + ") = " + SHA512 << "sha512" << SHA512 << ISO << "none";
    const QByteArray download_page
        = "MD5: " + MD5 + "\nSHA-1: " + SHA1 + "\nSHA-256 checksum: " + SHA256 + "\n";
    QTest::newRow("a download page's labels")
        << download_page << "sha256" << SHA256 << ISO << "match";
    QTest::newRow("a download page's labels, sha512 chosen")
        << download_page << "sha512" << SHA512 << ISO << "other algorithm: md5 sha1 sha256";
    QTest::newRow("a list of headed sections") << "SHA-256:\n" + SHA256 + "\n\nMD5:\n" + MD5 + "\n"
                                               << "md5" << MD5 << ISO << "match";

    // Strict: whole digests, every digit.
    QTest::newRow("two digests on one line")
        << SHA256 + " " + HELLO_SHA256 << "sha256" << HELLO_SHA256 << QByteArray() << "none";
    QTest::newRow("the digest inside a longer hex run") << SHA256 + "0badf0"
                                                        << "sha256" << SHA256 << ISO << "none";
    QTest::newRow("the digest at the end of a longer hex run")
        << "00" + SHA256 << "sha256" << SHA256 << ISO << "none";
    QTest::newRow("the digest inside a longer run of groups")
        << grouped(SHA256 + "0bad", 4, ' ') << "sha256" << SHA256 << ISO << "none";
    QTest::newRow("the digest with base64's padding after it")
        << SHA256 + "=="
        << "sha256" << SHA256 << ISO << "none";
    QTest::newRow("the digest in a longer word")
        << "x" + SHA256 << "sha256" << SHA256 << ISO << "none";
    QByteArray wrong_digit = SHA256;
    wrong_digit[40] = 'e';
    QTest::newRow("one digit wrong") << wrong_digit << "sha256" << SHA256 << ISO << "mismatch";
    QTest::newRow("one digit missing") << SHA256.chopped(1) << "sha256" << SHA256 << ISO << "none";

    // The digest of another file.
    QTest::newRow("one line naming another file")
        << OTHER_SHA256 + "  debian-12.5.0-arm64-netinst.iso\n"
        << "sha256" << SHA256 << ISO << "mismatch";
    QTest::newRow("several lines, none naming the file")
        << OTHER_SHA256 + "  debian-12.5.0-arm64-netinst.iso\n" + THIRD_SHA256
            + "  debian-edu-12.5.0-amd64-netinst.iso\n"
        << "sha256" << SHA256 << ISO << "none";
    QTest::newRow("several lines, one of them the digest, none naming the file")
        << OTHER_SHA256 + "  a.iso\n" + SHA256 + "  b.iso\n"
        << "sha256" << SHA256 << ISO << "none";
    QTest::newRow("one line naming another file, the digest")
        << SHA256 + "  debian-12.4.0-amd64-netinst.iso\n"
        << "sha256" << SHA256 << ISO << "none";

    // A stale mirror: the chosen release holds the bytes of the one before, and the line for the
    // chosen one is damaged. Only that line may speak for it.
    const QByteArray release_1 = SHA256 + "  kivo-1.0.iso\n";
    const QByteArray release_2 = "kivo-2.0.iso";
    QTest::newRow("the chosen file's line has lost a digit")
        << release_1 + OTHER_SHA256.chopped(1) + "  " + release_2 + "\n"
        << "sha256" << SHA256 << release_2 << "none";
    QTest::newRow("the chosen file's line wrapped after 40 digits")
        << release_1 + OTHER_SHA256.left(40) + "\n" + OTHER_SHA256.mid(40) + "  " + release_2 + "\n"
        << "sha256" << SHA256 << release_2 << "none";
    QTest::newRow("the chosen file's digest with 0x before it")
        << release_1 + "0x" + OTHER_SHA256 + "  " + release_2 + "\n"
        << "sha256" << SHA256 << release_2 << "none";
    QTest::newRow("the chosen file's BSD line holds no digest")
        << "SHA256 (kivo-1.0.iso) = " + SHA256 + "\nSHA256 (" + release_2
            + ") = " + SHA256_BASE64.chopped(3) + "\n"
        << "sha256" << SHA256 << release_2 << "none";
    QTest::newRow("the chosen file's name over a damaged digest")
        << "kivo-1.0.iso\nSHA-256: " + SHA256 + "\n" + release_2
            + "\nSHA-256: " + OTHER_SHA256.chopped(2) + "\n"
        << "sha256" << SHA256 << release_2 << "none";
    QTest::newRow("the chosen file's name over its digest")
        << "kivo-1.0.iso\nSHA-256: " + OTHER_SHA256 + "\n" + release_2 + ":\nSHA-256: " + SHA256
            + "\n"
        << "sha256" << SHA256 << release_2 << "match";
    QTest::newRow("a certutil header names the file of the line below it only")
        << "SHA256 hash of C:\\x\\" + release_2 + ":\r\n" + OTHER_SHA256.chopped(1) + "\r\n"
            + SHA256 + "\r\n"
        << "sha256" << SHA256 << release_2 << "none";
    QTest::newRow("a PowerShell list's path is of the hash above it only")
        << "Algorithm : SHA256\nHash      : " + OTHER_SHA256.chopped(1).toUpper()
            + "\nSHA-256: " + SHA256 + "\nPath      : C:\\x\\" + release_2 + "\n"
        << "sha256" << SHA256 << release_2 << "none";

    // Digests wrapped over lines by a mail client or a terminal.
    QTest::newRow("a sha256 digest wrapped after 40 digits")
        << "The SHA-256 checksum of the image is " + SHA256.left(40) + "\n" + SHA256.mid(40) + "\n"
        << "sha256" << SHA256 << ISO << "match";
    QTest::newRow("a sha256 digest wrapped after 40 digits, quoted")
        << "> SHA-256:\n> " + SHA256.left(40) + "\n> " + SHA256.mid(40) + "\n"
        << "sha256" << SHA256 << ISO << "match";
    QTest::newRow("a sha256 digest wrapped after 56 digits, quoted twice")
        << ">> " + SHA256.left(56) + "\r\n>> " + SHA256.mid(56) + "\r\n"
        << "sha256" << SHA256 << ISO << "match";
    QTest::newRow("a sha512 digest wrapped in three lines of 40 digits")
        << SHA512.left(40) + "\n" + SHA512.mid(40, 40) + "\n" + SHA512.mid(80, 40) + "\n"
            + SHA512.mid(120) + "\n"
        << "sha512" << SHA512 << ISO << "match";
    QTest::newRow("a wrapped digest, one digit wrong")
        << SHA256.left(40) + "\n" + wrong_digit.mid(40) << "sha256" << SHA256 << ISO << "mismatch";
    QTest::newRow("two sha256 digests on two lines are no sha512")
        << SHA256 + "\n" + OTHER_SHA256 + "\n"
        << "sha512" << SHA512 << ISO << "none";
    QTest::newRow("a sha1 digest over a short code")
        << SHA1 + "\n" + "c0ffee42\n"
        << "sha256" << SHA256 << ISO << "other algorithm: sha1";

    // Algorithms Kivo does not offer, named in labels.
    QTest::newRow("a Keccak-256 label")
        << "Keccak-256: " + SHA3_256 << "sha3_256" << SHA3_256 << ISO << "none";
    QTest::newRow("a Keccak-256 label, sha256 chosen")
        << "Keccak-256: " + SHA256 << "sha256" << SHA256 << ISO << "none";
    QTest::newRow("JSON naming blake3") << "{\"blake3\": \"" + OTHER_SHA256 + "\"}"
                                        << "sha256" << SHA256 << ISO << "none";
    QTest::newRow("JSON naming sha256") << "{\"sha256\": \"" + SHA256 + "\"}"
                                        << "sha256" << SHA256 << ISO << "match";
    QTest::newRow("YAML naming sha512, sha256 chosen")
        << "  sha512: \"" + SHA512 + "\"\n"
        << "sha256" << SHA256 << ISO << "other algorithm: sha512";

    // Line ends of every kind.
    QTest::newRow("Ubuntu SHA256SUMS with old Mac line ends")
        << QByteArray(ubuntu_sums).replace('\n', '\r') << "sha256" << SHA256
        << QByteArray("ubuntu-24.04-desktop-amd64.iso") << "match";
    QTest::newRow("line ends mixed")
        << THIRD_SHA256 + "  a.iso\r" + SHA256 + "  " + ISO + "\r\n" + OTHER_SHA256 + "  b.iso\n"
        << "sha256" << SHA256 << ISO << "match";

    // Text digests.
    QTest::newRow("a text digest, the clipboard holding its hex")
        << HELLO_SHA256 << "sha256" << HELLO_SHA256 << QByteArray() << "match";
    QTest::newRow("a text digest, two digests of its size")
        << HELLO_SHA256 + "\n" + SHA256 + "\n"
        << "sha256" << HELLO_SHA256 << QByteArray() << "none";
    QTest::newRow("a text digest, a checksum line for a file")
        << SHA256 + "  " + ISO << "sha256" << HELLO_SHA256 << QByteArray() << "mismatch";
    QTest::newRow("a text digest, a checksum line for a file of its digest")
        << HELLO_SHA256 + "  " + ISO << "sha256" << HELLO_SHA256 << QByteArray() << "match";

    // Text that holds no digest, or is not text.
    QTest::newRow("empty") << QByteArray() << "sha256" << SHA256 << ISO << "none";
    QTest::newRow("blanks") << QByteArray(" \r\n\t\n") << "sha256" << SHA256 << ISO << "none";
    QTest::newRow("prose") << QByteArray("Kivo computes the message digest of text.") << "sha256"
                           << SHA256 << ISO << "none";
    QTest::newRow("binary") << QByteArray::fromHex("89504e470d0a1a0a0000000d49484452") + SHA256
                            << "sha256" << SHA256 << ISO << "none";
    QTest::newRow("invalid UTF-8 around the digest") << "\xff" + SHA256 + "\xc0\xaf"
                                                     << "sha256" << SHA256 << ISO << "none";
    QTest::newRow("a NUL byte after the digest")
        << SHA256 + QByteArray(1, '\0') << "sha256" << SHA256 << ISO << "none";
    QTest::newRow("a UTF-8 byte order mark")
        << "\xef\xbb\xbf" + SHA256 << "sha256" << SHA256 << ISO << "match";
    QTest::newRow("a long line with the digest at its end")
        << QByteArray(1 << 20, 'x') + " " + SHA256 << "sha256" << SHA256 << ISO << "match";
    QTest::newRow("one line of 10 MB")
        << SHA256 + " " + QByteArray(10'000'000, 'a') << "sha256" << SHA256 << ISO << "none";
    QTest::newRow("one byte over the limit") << SHA256
            + QByteArray(static_cast<qsizetype>(CLIPBOARD_TEXT_LIMIT) - SHA256.size() + 1, ' ')
                                             << "sha256" << SHA256 << ISO << "none";
    QTest::newRow("exactly at the limit")
        << SHA256 + QByteArray(static_cast<qsizetype>(CLIPBOARD_TEXT_LIMIT) - SHA256.size(), ' ')
        << "sha256" << SHA256 << ISO << "match";
}

void TestExpectedDigest::verdicts()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, algorithm);
    QFETCH(QByteArray, digest);
    QFETCH(QByteArray, file);
    QFETCH(QString, expected);
    const Algorithm* chosen = find_algorithm(algorithm.toStdString());
    QVERIFY(chosen);
    const Verdict verdict = compare_with_clipboard(std::string_view(text.data(), text.size()),
        *chosen, std::string_view(digest.data(), digest.size()),
        std::string_view(file.data(), file.size()));
    QCOMPARE(text_of(verdict), expected);
}

// A clipboard manager takes over Kivo's own copy, the digest and a line feed, and offers it as
// its own, perhaps without the line feed: that is no digest the user expects.
void TestExpectedDigest::own_copy_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("last_copy");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Kivo's copy as it made it") << SHA256 + "\n"
                                               << SHA256 + "\n"
                                               << "none";
    QTest::newRow("Kivo's copy without its line feed") << SHA256 << SHA256 + "\n"
                                                       << "none";
    QTest::newRow("Kivo's copy with CRLF and blanks") << " " + SHA256 + "\r\n"
                                                      << SHA256 + "\n"
                                                      << "none";
    QTest::newRow("Kivo's copy in upper case is another text") << SHA256.toUpper() << SHA256 + "\n"
                                                               << "match";
    QTest::newRow("Kivo's copy with a byte order mark, as it copied it")
        << "\xef\xbb\xbf" + SHA256 << "\xef\xbb\xbf" + SHA256 + "\n"
        << "none";
    QTest::newRow("Kivo copied something else") << SHA256 << HELLO_SHA256 + "\n"
                                                << "match";
    QTest::newRow("Kivo copied nothing") << SHA256 << QByteArray() << "match";
    QTest::newRow("Kivo copied a blank") << SHA256 << QByteArray(" \n") << "match";
}

void TestExpectedDigest::own_copy()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, last_copy);
    QFETCH(QString, expected);
    const Verdict verdict = compare_with_clipboard(std::string_view(text.data(), text.size()),
        *find_algorithm("sha256"), std::string_view(SHA256.data(), SHA256.size()), ISO.data(),
        std::string_view(last_copy.data(), last_copy.size()));
    QCOMPARE(text_of(verdict), expected);
}

QTEST_GUILESS_MAIN(TestExpectedDigest)
#include "test_expected_digest.moc"
