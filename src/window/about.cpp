// SPDX-License-Identifier: MIT
#include "window/about.h"

#include <QCoreApplication>

//: Lines 4 to 57 of the about text in the result box, 54 lines. The box breaks a longer line
//: anywhere, within words too: keep each line within the width of the English ones.
const char* const ABOUT_TRAILER = QT_TRANSLATE_NOOP("About",
    "Kivo computes the message digest of a text or of a file.\n"
    "The digest shows as lowercase hexadecimal digits.\n"
    "\n"
    "Digesting text\n"
    "  Type or paste the text into the field at the top.\n"
    "  Choose an algorithm from the list, or type its name.\n"
    "  Press \"Kivo text\". The text is digested as UTF-8,\n"
    "  exactly as typed, with line breaks as line feeds.\n"
    "\n"
    "Digesting a file\n"
    "  Press \"open\" and choose the file.\n"
    "  Press \"Kivo file\". The file is read as raw bytes,\n"
    "  piece by piece, so files of any size are fine.\n"
    "  Kivo only reads files; it never writes them.\n"
    "\n"
    "Copying the result\n"
    "  Click anywhere in this box: its whole text and a\n"
    "  line feed go to the clipboard.\n"
    "\n"
    "Algorithms\n"
    "  blake2b   BLAKE2b, 512 bits (RFC 7693)\n"
    "  blake2s   BLAKE2s, 256 bits (RFC 7693)\n"
    "  md5       MD5, 128 bits (RFC 1321); broken, for\n"
    "            checksums only\n"
    "  sha1      SHA-1, 160 bits (FIPS 180-4); broken\n"
    "            for signatures\n"
    "  sha224    SHA-224, 224 bits (FIPS 180-4)\n"
    "  sha256    SHA-256, 256 bits (FIPS 180-4)\n"
    "  sha384    SHA-384, 384 bits (FIPS 180-4)\n"
    "  sha3_224  SHA3-224, 224 bits (FIPS 202)\n"
    "  sha3_256  SHA3-256, 256 bits (FIPS 202)\n"
    "  sha3_384  SHA3-384, 384 bits (FIPS 202)\n"
    "  sha3_512  SHA3-512, 512 bits (FIPS 202)\n"
    "  sha512    SHA-512, 512 bits (FIPS 180-4)\n"
    "  Names are exact and lowercase: any other name\n"
    "  answers \"There is no spoon\".\n"
    "\n"
    "Keyboard and mouse\n"
    "  Return and Tab type into the text field.\n"
    "  Ctrl+Z undoes typing; Ctrl+Shift+Z redoes it.\n"
    "  Choosing from the list puts the caret back in\n"
    "  the text field.\n"
    "  Drag the title bar to move the window.\n"
    "  \"?\" shows this text; \"x\" closes Kivo at once.\n"
    "  While a large file is digested the window waits.\n"
    "\n"
    "Privacy\n"
    "  Kivo stores nothing and sends nothing anywhere.\n"
    "\n"
    "Licence\n"
    "  Kivo is free software under the MIT licence:\n"
    "  use, copy, change and share it freely. It comes\n"
    "  with no warranty of any kind.\n"
    "  Digests are computed by OpenSSL; the window by Qt.");

// Builds the whole about text at each call rather than once, so the translation is looked up with
// whichever translators are installed when it is asked for. The result is the version line, the
// project page, a line holding one space, then the 54 translated lines, with no line feed at the
// end. Those three lines before the trailer are why its lines count from 4.
QString about_text()
{
    // KIVO_VERSION is pasted into the format by literal concatenation, so it must be a
    // string-literal macro. The two-argument arg() fills %1 and %2 in one pass, so a percent sign
    // in the page or in a translation is not taken as a further marker. The context "About" and
    // the untranslated text must match those given to QT_TRANSLATE_NOOP, or the lookup finds no
    // translation and returns the English.
    return QStringLiteral("Kivo v" KIVO_VERSION "\n%1\n \n%2")
        .arg(QLatin1String(PROJECT_PAGE), QCoreApplication::translate("About", ABOUT_TRAILER));
}
