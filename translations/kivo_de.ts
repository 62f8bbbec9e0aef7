<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>About</name>
    <message>
        <source>Kivo computes the message digest of a text or of a file.
The digest shows as lowercase hexadecimal digits.

Digesting text
  Type or paste the text into the field at the top.
  Choose an algorithm from the list, or type its name.
  Press &quot;Kivo text&quot;. The text is digested as UTF-8,
  exactly as typed, with line breaks as line feeds.

Digesting a file
  Press &quot;open&quot; and choose the file.
  Press &quot;Kivo file&quot;. The file is read as raw bytes,
  piece by piece, so files of any size are fine.
  Kivo only reads files; it never writes them.

Copying the result
  Click anywhere in this box: its whole text and a
  line feed go to the clipboard.

Algorithms
  blake2b   BLAKE2b, 512 bits (RFC 7693)
  blake2s   BLAKE2s, 256 bits (RFC 7693)
  md5       MD5, 128 bits (RFC 1321); broken, for
            checksums only
  sha1      SHA-1, 160 bits (FIPS 180-4); broken
            for signatures
  sha224    SHA-224, 224 bits (FIPS 180-4)
  sha256    SHA-256, 256 bits (FIPS 180-4)
  sha384    SHA-384, 384 bits (FIPS 180-4)
  sha3_224  SHA3-224, 224 bits (FIPS 202)
  sha3_256  SHA3-256, 256 bits (FIPS 202)
  sha3_384  SHA3-384, 384 bits (FIPS 202)
  sha3_512  SHA3-512, 512 bits (FIPS 202)
  sha512    SHA-512, 512 bits (FIPS 180-4)
  Names are exact and lowercase: any other name
  answers &quot;There is no spoon&quot;.

Keyboard and mouse
  Return and Tab type into the text field.
  Ctrl+Z undoes typing; Ctrl+Shift+Z redoes it.
  Choosing from the list puts the caret back in
  the text field.
  Drag the title bar to move the window.
  &quot;?&quot; shows this text; &quot;x&quot; closes Kivo at once.
  While a large file is digested the window waits.

Privacy
  Kivo stores nothing and sends nothing anywhere.

Licence
  Kivo is free software under the MIT licence:
  use, copy, change and share it freely. It comes
  with no warranty of any kind.
  Digests are computed by OpenSSL; the window by Qt.</source>
        <extracomment>Lines 4 to 57 of the about text in the result box, 54 lines. The box breaks a longer line anywhere, within words too: keep each line within the width of the English ones.</extracomment>
        <translation>Kivo berechnet Hashwerte von Texten und Dateien.
Sie erscheinen hexadezimal, in Kleinbuchstaben.

Hashwert eines Textes
  Den Text oben ins Feld tippen oder einfügen.
  Einen Algorithmus wählen oder seinen Namen tippen.
  „Kivo-Text“ drücken. Gehasht wird der Text als
  UTF-8, genau wie getippt, Umbrüche als Zeilenvorschub.

Hashwert einer Datei
  „öffnen“ drücken und die Datei wählen.
  „Kivo-Datei“ drücken. Die Datei wird als rohe
  Bytes stückweise gelesen, jede Größe geht also.
  Kivo liest Dateien nur, es schreibt sie nie.

Ergebnis kopieren
  Ein Klick in dieses Feld kopiert seinen ganzen
  Text samt Zeilenvorschub in die Zwischenablage.

Algorithmen
  blake2b   BLAKE2b, 512 Bit (RFC 7693)
  blake2s   BLAKE2s, 256 Bit (RFC 7693)
  md5       MD5, 128 Bit (RFC 1321); unsicher, nur
            für Prüfsummen
  sha1      SHA-1, 160 Bit (FIPS 180-4); unsicher
            für Signaturen
  sha224    SHA-224, 224 Bit (FIPS 180-4)
  sha256    SHA-256, 256 Bit (FIPS 180-4)
  sha384    SHA-384, 384 Bit (FIPS 180-4)
  sha3_224  SHA3-224, 224 Bit (FIPS 202)
  sha3_256  SHA3-256, 256 Bit (FIPS 202)
  sha3_384  SHA3-384, 384 Bit (FIPS 202)
  sha3_512  SHA3-512, 512 Bit (FIPS 202)
  sha512    SHA-512, 512 Bit (FIPS 180-4)
  Namen gelten genau und kleingeschrieben: jeder
  andere Name ergibt „Es gibt keinen Löffel“.

Tastatur und Maus
  Eingabetaste und Tab schreiben ins Textfeld.
  Strg+Z nimmt Tippen zurück, Strg+Umschalt+Z
  stellt es wieder her. Eine Wahl aus der Liste
  setzt die Schreibmarke zurück ins Textfeld.
  Ziehen an der Titelleiste bewegt das Fenster.
  „?“ zeigt diesen Text; „x“ schließt Kivo sofort.
  Beim Hashen großer Dateien wartet das Fenster.

Datenschutz
  Kivo speichert nichts und sendet nichts.

Lizenz
  Kivo ist freie Software unter der MIT-Lizenz:
  frei nutzen, kopieren, ändern und weitergeben.
  Ohne jede Gewährleistung.
  Hashwerte berechnet OpenSSL, das Fenster Qt.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>digest FILE with NAME, sha256 unless given:</source>
        <extracomment>In --help, after &quot;-a, --algorithm=NAME&quot;; the algorithms&apos; names follow it.</extracomment>
        <translation>den Hash von FILE mit NAME berechnen, sonst mit sha256:</translation>
    </message>
    <message>
        <source>show this help and exit</source>
        <translation>diese Hilfe anzeigen und beenden</translation>
    </message>
    <message>
        <source>show the version and exit</source>
        <translation>die Version anzeigen und beenden</translation>
    </message>
    <message>
        <source>Try &apos;kivo --help&apos; for more information.</source>
        <translation>„kivo --help“ gibt weitere Informationen.</translation>
    </message>
    <message>
        <source>invalid option -- &apos;%1&apos;</source>
        <translation>ungültige Option -- „%1“</translation>
    </message>
    <message>
        <source>unrecognized option &apos;--%1&apos;</source>
        <translation>unbekannte Option „--%1“</translation>
    </message>
    <message>
        <source>extra operand &apos;%1&apos;</source>
        <translation>überzähliger Operand „%1“</translation>
    </message>
    <message>
        <source>no algorithm is named &apos;%1&apos;; the names are: %2</source>
        <translation>kein Algorithmus heißt „%1“; die Namen sind: %2</translation>
    </message>
    <message>
        <source>Usage: kivo [OPTION]... [FILE]</source>
        <translation>Aufruf: kivo [OPTION]... [FILE]</translation>
    </message>
    <message>
        <source>Open the window that digests typed text or a chosen file. Given FILE, a path or
a file: URI, choose it and show its digest with the chosen algorithm at once;
the window then compares it with the digest on the clipboard.

</source>
        <extracomment>In --help: lines of 79 characters at most, as a terminal of 80 columns shows them.</extracomment>
        <translation>Öffnet das Fenster, das Hashwerte von Text oder einer gewählten Datei bildet.
Mit FILE, einem Pfad oder einer file:-URI, wählt es diese Datei und zeigt
sofort ihren Hash mit dem gewählten Algorithmus; das Fenster vergleicht ihn
dann mit dem Hash in der Zwischenablage.

</translation>
    </message>
</context>
<context>
    <name>Descriptions</name>
    <message>
        <source>%1 hash for input &apos;%2&apos;</source>
        <translation>%1-Hash des Textes „%2“</translation>
    </message>
    <message>
        <source>%1 hash for file %2</source>
        <translation>%1-Hash der Datei %2</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 ist nicht lesbar: %2</translation>
    </message>
    <message>
        <source>Cannot digest the text: %1</source>
        <translation>Kein Hash für den Text: %1</translation>
    </message>
    <message>
        <source>Cannot digest %1: %2</source>
        <translation>Kein Hash für %1: %2</translation>
    </message>
    <message>
        <source>No algorithm is named &quot;%1&quot;; choose one from the list</source>
        <translation>Kein Algorithmus heißt „%1“; wählen Sie einen aus der Liste</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation>%1 oder %2</translation>
    </message>
    <message>
        <source>Matches the clipboard</source>
        <extracomment>After a check mark, in 172 pixels: the digest shown is the clipboard&apos;s.</extracomment>
        <translation>Zwischenablage stimmt</translation>
    </message>
    <message>
        <source>Differs from the clipboard</source>
        <extracomment>After a cross, in 172 pixels: the clipboard holds another digest of the algorithm.</extracomment>
        <translation>Zwischenablage weicht ab</translation>
    </message>
    <message>
        <source>Clipboard: %1</source>
        <translation>Zwischenablage: %1</translation>
    </message>
    <message numerus="yes">
        <source>Clipboard: %n other algorithms</source>
        <translation>
            <numerusform>Zwischenablage: %n anderer Algorithmus</numerusform>
            <numerusform>Zwischenablage: %n andere Algorithmen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n other algorithms</source>
        <translation>
            <numerusform>%n anderer Algorithmus</numerusform>
            <numerusform>%n andere Algorithmen</numerusform>
        </translation>
    </message>
    <message>
        <source>The digest matches the one on the clipboard</source>
        <translation>Der Hashwert stimmt mit dem in der Zwischenablage überein</translation>
    </message>
    <message>
        <source>The digest differs from the one on the clipboard</source>
        <translation>Der Hashwert weicht von dem in der Zwischenablage ab</translation>
    </message>
    <message>
        <source>The clipboard holds a digest of %1, another algorithm</source>
        <translation>Die Zwischenablage enthält einen Hashwert eines anderen Algorithmus: %1</translation>
    </message>
</context>
<context>
    <name>HashCommands</name>
    <message>
        <source>There is no spoon</source>
        <translation>Es gibt keinen Löffel</translation>
    </message>
    <message>
        <source>You need to select a file first</source>
        <translation>Bitte zuerst eine Datei wählen</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>open</source>
        <extracomment>A button 60 pixels wide that chooses the file to digest.</extracomment>
        <translation>öffnen</translation>
    </message>
    <message>
        <source>Kivo text</source>
        <extracomment>A button 60 pixels wide that digests the typed text; &quot;Kivo&quot; stands for &quot;digest&quot;.</extracomment>
        <translation>Kivo-Text</translation>
    </message>
    <message>
        <source>Kivo file</source>
        <extracomment>A button 60 pixels wide that digests the chosen file.</extracomment>
        <translation>Kivo-Datei</translation>
    </message>
    <message>
        <source>File: </source>
        <extracomment>Before the chosen file&apos;s path, which starts 31 pixels to its right: five letters or so.</extracomment>
        <translation>Pfad: </translation>
    </message>
    <message>
        <source>No file selected.</source>
        <translation>Keine Datei gewählt.</translation>
    </message>
    <message>
        <source>Copied to clipboard</source>
        <extracomment>For 3 seconds after each copy, in 114 pixels; a screen reader says it too.</extracomment>
        <translation>Kopiert</translation>
    </message>
    <message>
        <source>Algorithm</source>
        <translation>Algorithmus</translation>
    </message>
    <message>
        <source>Digest algorithm</source>
        <translation>Hash-Algorithmus</translation>
    </message>
    <message>
        <source>Text to digest</source>
        <translation>Zu hashender Text</translation>
    </message>
    <message>
        <source>Ctrl+Tab goes to the next control, Ctrl+Shift+Tab to the previous; Tab types a tab</source>
        <translation>Strg+Tab geht zum nächsten Element, Strg+Umschalt+Tab zum vorigen; Tab fügt einen Tabulator ein</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Space or Ctrl+C copies the result; S spells a digest in groups of four; the arrow keys, Home, End, Page Up and Page Down read it</source>
        <translation>Leertaste oder Strg+C kopiert das Ergebnis; S buchstabiert einen Hashwert in Vierergruppen; die Pfeiltasten, Pos1, Ende, Bild auf und Bild ab lesen es</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
</context>
<context>
    <name>MyTitleBar</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>About Kivo</source>
        <translation>Über Kivo</translation>
    </message>
</context>
<context>
    <name>ProgressLine</name>
    <message>
        <source>progress</source>
        <translation>Fortschritt</translation>
    </message>
</context>
<context>
    <name>ReadProgress</name>
    <message>
        <source>TB</source>
        <translation>TB</translation>
    </message>
    <message>
        <source>GB</source>
        <translation>GB</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>kB</source>
        <translation>kB</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>%1 %2/s</source>
        <translation>%1 %2/s</translation>
    </message>
    <message>
        <source>%1 s left</source>
        <translation>noch %1 s</translation>
    </message>
    <message>
        <source>%1 min left</source>
        <translation>noch %1 min</translation>
    </message>
    <message>
        <source>%1 h %2 min left</source>
        <translation>noch %1 h %2 min</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1&#xa0;%</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <extracomment>How much of the file has been read: &quot;3.0 of 8.0 GB&quot;.</extracomment>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>%1 of %2: %3</source>
        <translation>%1 von %2: %3</translation>
    </message>
    <message>
        <source>%1 digest of %2 stopped</source>
        <extracomment>%1 the algorithm, %2 the file&apos;s name.</extracomment>
        <translation>%1-Hash von %2 abgebrochen</translation>
    </message>
</context>
<context>
    <name>Reasons</name>
    <message>
        <source>No such file or directory</source>
        <extracomment>Each reason is a clause after &quot;Cannot read &lt;file&gt;:&quot;, in the case the language gives it.</extracomment>
        <translation>Datei oder Ordner nicht gefunden</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>keine Berechtigung</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>ein Ordner</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>ein Teil des Pfads ist kein Ordner</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Ein-/Ausgabefehler</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>zu viele Ebenen symbolischer Links</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>Dateiname zu lang</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>nicht erlaubt</translation>
    </message>
    <message>
        <source>No such device or address</source>
        <translation>Gerät oder Adresse nicht gefunden</translation>
    </message>
    <message>
        <source>No such device</source>
        <translation>Gerät nicht gefunden</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>zu viele offene Dateien</translation>
    </message>
    <message>
        <source>Cannot allocate memory</source>
        <translation>nicht genug Speicher</translation>
    </message>
    <message>
        <source>Stale file handle</source>
        <translation>veraltetes Dateihandle</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>The file changed while it was read</source>
        <translation>beim Lesen geändert</translation>
    </message>
    <message>
        <source>OpenSSL cannot provide this digest</source>
        <translation>OpenSSL fehlt dieser Hash</translation>
    </message>
    <message>
        <source>OpenSSL failed while computing the digest</source>
        <translation>OpenSSL ist gescheitert</translation>
    </message>
    <message>
        <source>The name matches more than one file</source>
        <translation>Name mehrdeutig</translation>
    </message>
    <message>
        <source>Not a local file</source>
        <translation>keine lokale Datei</translation>
    </message>
</context>
</TS>
