<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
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
        <translation>Kivo calcule l’empreinte d’un texte ou d’un fichier.
L’empreinte s’affiche en hexadécimal minuscule.

Empreinte d’un texte
  Tapez ou collez le texte dans le champ du haut.
  Choisissez un algorithme ou tapez son nom.
  Appuyez sur «&#xa0;Kivo texte&#xa0;». Le texte est lu en
  UTF-8, tel que saisi, sauts de ligne en LF.

Empreinte d’un fichier
  Appuyez sur «&#xa0;ouvrir&#xa0;» et choisissez le fichier.
  Appuyez sur «&#xa0;Kivo fichier&#xa0;». Le fichier est lu
  brut, morceau par morceau&#xa0;: toute taille convient.
  Kivo lit les fichiers et n’y écrit jamais.

Copier le résultat
  Un clic dans cette zone copie tout son texte et
  un saut de ligne dans le presse-papiers.

Algorithmes
  blake2b   BLAKE2b, 512 bits (RFC 7693)
  blake2s   BLAKE2s, 256 bits (RFC 7693)
  md5       MD5, 128 bits (RFC 1321)&#x202f;; cassé, pour
            les sommes de contrôle seulement
  sha1      SHA-1, 160 bits (FIPS 180-4)&#x202f;; cassé
            pour les signatures
  sha224    SHA-224, 224 bits (FIPS 180-4)
  sha256    SHA-256, 256 bits (FIPS 180-4)
  sha384    SHA-384, 384 bits (FIPS 180-4)
  sha3_224  SHA3-224, 224 bits (FIPS 202)
  sha3_256  SHA3-256, 256 bits (FIPS 202)
  sha3_384  SHA3-384, 384 bits (FIPS 202)
  sha3_512  SHA3-512, 512 bits (FIPS 202)
  sha512    SHA-512, 512 bits (FIPS 180-4)
  Les noms sont exacts, en minuscules&#xa0;: tout autre
  nom répond «&#xa0;Il n’y a pas de cuillère&#xa0;».

Clavier et souris
  Entrée et Tab s’écrivent dans le champ de texte.
  Ctrl+Z annule la saisie&#x202f;; Ctrl+Maj+Z la rétablit.
  Choisir dans la liste remet le curseur dans
  le champ de texte.
  Glisser la barre de titre déplace la fenêtre.
  «&#xa0;?&#xa0;» affiche ce texte&#x202f;; «&#xa0;x&#xa0;» ferme Kivo aussitôt.
  La fenêtre attend le calcul d’un gros fichier.

Confidentialité
  Kivo ne stocke rien et n’envoie rien nulle part.

Licence
  Kivo est un logiciel libre sous licence MIT&#xa0;:
  utilisez-le, copiez-le, modifiez-le, partagez-le
  librement. Il est fourni sans aucune garantie.
  Empreintes par OpenSSL, fenêtre par Qt.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>digest FILE with NAME, sha256 unless given:</source>
        <extracomment>In --help, after &quot;-a, --algorithm=NAME&quot;; the algorithms&apos; names follow it.</extracomment>
        <translation>calculer l’empreinte de FILE avec NAME, sinon sha256&#xa0;:</translation>
    </message>
    <message>
        <source>show this help and exit</source>
        <translation>afficher cette aide et quitter</translation>
    </message>
    <message>
        <source>show the version and exit</source>
        <translation>afficher la version et quitter</translation>
    </message>
    <message>
        <source>Try &apos;kivo --help&apos; for more information.</source>
        <translation>Saisissez «&#xa0;kivo --help&#xa0;» pour plus d’informations.</translation>
    </message>
    <message>
        <source>invalid option -- &apos;%1&apos;</source>
        <translation>option invalide -- «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>unrecognized option &apos;--%1&apos;</source>
        <translation>option non reconnue «&#xa0;--%1&#xa0;»</translation>
    </message>
    <message>
        <source>extra operand &apos;%1&apos;</source>
        <translation>opérande superflu «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>no algorithm is named &apos;%1&apos;; the names are: %2</source>
        <translation>aucun algorithme ne s’appelle «&#xa0;%1&#xa0;»&#xa0;; les noms sont&#xa0;: %2</translation>
    </message>
    <message>
        <source>Usage: kivo [OPTION]... [FILE]</source>
        <translation>Utilisation&#xa0;: kivo [OPTION]... [FILE]</translation>
    </message>
    <message>
        <source>Open the window that digests typed text or a chosen file. Given FILE, a path or
a file: URI, choose it and show its digest with the chosen algorithm at once;
the window then compares it with the digest on the clipboard.

</source>
        <extracomment>In --help: lines of 79 characters at most, as a terminal of 80 columns shows them.</extracomment>
        <translation>Ouvre la fenêtre qui calcule l’empreinte d’un texte saisi ou d’un fichier.
Avec FILE, un chemin ou une URI file:, choisit ce fichier et affiche aussitôt
son empreinte avec l’algorithme choisi&#xa0;; la fenêtre la compare ensuite à
l’empreinte du presse-papiers.

</translation>
    </message>
</context>
<context>
    <name>Descriptions</name>
    <message>
        <source>%1 hash for input &apos;%2&apos;</source>
        <translation>Empreinte %1 du texte «&#xa0;%2&#xa0;»</translation>
    </message>
    <message>
        <source>%1 hash for file %2</source>
        <translation>Empreinte %1 du fichier %2</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 illisible&#xa0;: %2</translation>
    </message>
    <message>
        <source>Cannot digest the text: %1</source>
        <translation>Empreinte du texte impossible&#xa0;: %1</translation>
    </message>
    <message>
        <source>Cannot digest %1: %2</source>
        <translation>Empreinte de %1 impossible&#xa0;: %2</translation>
    </message>
    <message>
        <source>No algorithm is named &quot;%1&quot;; choose one from the list</source>
        <translation>Aucun algorithme ne s’appelle «&#xa0;%1&#xa0;»&#x202f;; choisissez-en un dans la liste</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation>%1 ou %2</translation>
    </message>
    <message>
        <source>Matches the clipboard</source>
        <extracomment>After a check mark, in 172 pixels: the digest shown is the clipboard&apos;s.</extracomment>
        <translation>Identique au presse-papiers</translation>
    </message>
    <message>
        <source>Differs from the clipboard</source>
        <extracomment>After a cross, in 172 pixels: the clipboard holds another digest of the algorithm.</extracomment>
        <translation>Diffère du presse-papiers</translation>
    </message>
    <message>
        <source>Clipboard: %1</source>
        <translation>Presse-papiers&#xa0;: %1</translation>
    </message>
    <message numerus="yes">
        <source>Clipboard: %n other algorithms</source>
        <translation>
            <numerusform>Presse-papiers&#xa0;: %n autre algorithme</numerusform>
            <numerusform>Presse-papiers&#xa0;: %n autres algorithmes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n other algorithms</source>
        <translation>
            <numerusform>%n autre algorithme</numerusform>
            <numerusform>%n autres algorithmes</numerusform>
        </translation>
    </message>
    <message>
        <source>The digest matches the one on the clipboard</source>
        <translation>L’empreinte est identique à celle du presse-papiers</translation>
    </message>
    <message>
        <source>The digest differs from the one on the clipboard</source>
        <translation>L’empreinte diffère de celle du presse-papiers</translation>
    </message>
    <message>
        <source>The clipboard holds a digest of %1, another algorithm</source>
        <translation>Le presse-papiers contient l’empreinte d’un autre algorithme&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>HashCommands</name>
    <message>
        <source>There is no spoon</source>
        <translation>Il n’y a pas de cuillère</translation>
    </message>
    <message>
        <source>You need to select a file first</source>
        <translation>Choisissez d’abord un fichier</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>open</source>
        <extracomment>A button 60 pixels wide that chooses the file to digest.</extracomment>
        <translation>ouvrir</translation>
    </message>
    <message>
        <source>Kivo text</source>
        <extracomment>A button 60 pixels wide that digests the typed text; &quot;Kivo&quot; stands for &quot;digest&quot;.</extracomment>
        <translation>Kivo texte</translation>
    </message>
    <message>
        <source>Kivo file</source>
        <extracomment>A button 60 pixels wide that digests the chosen file.</extracomment>
        <translation>Kivo fichier</translation>
    </message>
    <message>
        <source>File: </source>
        <extracomment>Before the chosen file&apos;s path, which starts 31 pixels to its right: five letters or so.</extracomment>
        <translation>Fich.&#xa0;: </translation>
    </message>
    <message>
        <source>No file selected.</source>
        <translation>Aucun fichier choisi.</translation>
    </message>
    <message>
        <source>Copied to clipboard</source>
        <extracomment>For 3 seconds after each copy, in 114 pixels; a screen reader says it too.</extracomment>
        <translation>Copié</translation>
    </message>
    <message>
        <source>Algorithm</source>
        <translation>Algorithme</translation>
    </message>
    <message>
        <source>Digest algorithm</source>
        <translation>Algorithme d’empreinte</translation>
    </message>
    <message>
        <source>Text to digest</source>
        <translation>Texte à hacher</translation>
    </message>
    <message>
        <source>Ctrl+Tab goes to the next control, Ctrl+Shift+Tab to the previous; Tab types a tab</source>
        <translation>Ctrl+Tab passe au contrôle suivant, Ctrl+Maj+Tab au précédent&#x202f;; Tab insère une tabulation</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Résultat</translation>
    </message>
    <message>
        <source>Space or Ctrl+C copies the result; S spells a digest in groups of four; the arrow keys, Home, End, Page Up and Page Down read it</source>
        <translation>Espace ou Ctrl+C copie le résultat&#x202f;; S épelle une empreinte par groupes de quatre&#x202f;; les flèches, Début, Fin, Page précédente et Page suivante le lisent</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
</context>
<context>
    <name>MyTitleBar</name>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>About Kivo</source>
        <translation>À propos de Kivo</translation>
    </message>
</context>
<context>
    <name>ProgressLine</name>
    <message>
        <source>progress</source>
        <translation>progression</translation>
    </message>
</context>
<context>
    <name>ReadProgress</name>
    <message>
        <source>TB</source>
        <translation>To</translation>
    </message>
    <message>
        <source>GB</source>
        <translation>Go</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>kB</source>
        <translation>ko</translation>
    </message>
    <message>
        <source>B</source>
        <translation>o</translation>
    </message>
    <message>
        <source>%1 %2/s</source>
        <translation>%1 %2/s</translation>
    </message>
    <message>
        <source>%1 s left</source>
        <translation>reste %1 s</translation>
    </message>
    <message>
        <source>%1 min left</source>
        <translation>reste %1 min</translation>
    </message>
    <message>
        <source>%1 h %2 min left</source>
        <translation>reste %1 h %2 min</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1&#xa0;%</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <extracomment>How much of the file has been read: &quot;3.0 of 8.0 GB&quot;.</extracomment>
        <translation>%1 sur %2</translation>
    </message>
    <message>
        <source>%1 of %2: %3</source>
        <translation>%1 de %2&#xa0;: %3</translation>
    </message>
    <message>
        <source>%1 digest of %2 stopped</source>
        <extracomment>%1 the algorithm, %2 the file&apos;s name.</extracomment>
        <translation>Empreinte %1 de %2 interrompue</translation>
    </message>
</context>
<context>
    <name>Reasons</name>
    <message>
        <source>No such file or directory</source>
        <extracomment>Each reason is a clause after &quot;Cannot read &lt;file&gt;:&quot;, in the case the language gives it.</extracomment>
        <translation>fichier introuvable</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>permission refusée</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>c’est un dossier</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>un élément du chemin n’est pas un dossier</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>erreur d’entrée/sortie</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>trop de niveaux de liens symboliques</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>nom de fichier trop long</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>opération non permise</translation>
    </message>
    <message>
        <source>No such device or address</source>
        <translation>périphérique ou adresse introuvable</translation>
    </message>
    <message>
        <source>No such device</source>
        <translation>périphérique introuvable</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>trop de fichiers ouverts</translation>
    </message>
    <message>
        <source>Cannot allocate memory</source>
        <translation>mémoire insuffisante</translation>
    </message>
    <message>
        <source>Stale file handle</source>
        <translation>descripteur de fichier périmé</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>The file changed while it was read</source>
        <translation>modifié pendant la lecture</translation>
    </message>
    <message>
        <source>OpenSSL cannot provide this digest</source>
        <translation>OpenSSL ne l’offre pas</translation>
    </message>
    <message>
        <source>OpenSSL failed while computing the digest</source>
        <translation>échec d’OpenSSL</translation>
    </message>
    <message>
        <source>The name matches more than one file</source>
        <translation>nom ambigu</translation>
    </message>
    <message>
        <source>Not a local file</source>
        <translation>pas un fichier local</translation>
    </message>
</context>
</TS>
