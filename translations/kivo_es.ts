<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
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
        <translation>Kivo calcula el hash de un texto o de un archivo.
El hash se muestra en hexadecimal, en minúsculas.

Hash de un texto
  Escriba o pegue el texto en el campo de arriba.
  Elija un algoritmo de la lista o escriba su nombre.
  Pulse «Kivo texto». El texto se procesa en UTF-8,
  tal cual, con los saltos de línea como LF.

Hash de un archivo
  Pulse «abrir» y elija el archivo.
  Pulse «Kivo archivo». El archivo se lee en bruto,
  por partes, así que sirve cualquier tamaño.
  Kivo solo lee archivos: nunca escribe en ellos.

Copiar el resultado
  Un clic en este cuadro copia todo su texto y un
  salto de línea al portapapeles.

Algoritmos
  blake2b   BLAKE2b, 512 bits (RFC 7693)
  blake2s   BLAKE2s, 256 bits (RFC 7693)
  md5       MD5, 128 bits (RFC 1321); inseguro,
            solo para sumas de verificación
  sha1      SHA-1, 160 bits (FIPS 180-4); inseguro
            para firmas
  sha224    SHA-224, 224 bits (FIPS 180-4)
  sha256    SHA-256, 256 bits (FIPS 180-4)
  sha384    SHA-384, 384 bits (FIPS 180-4)
  sha3_224  SHA3-224, 224 bits (FIPS 202)
  sha3_256  SHA3-256, 256 bits (FIPS 202)
  sha3_384  SHA3-384, 384 bits (FIPS 202)
  sha3_512  SHA3-512, 512 bits (FIPS 202)
  sha512    SHA-512, 512 bits (FIPS 180-4)
  Los nombres son exactos y en minúsculas: otro
  nombre responde «No hay cuchara».

Teclado y ratón
  Intro y Tab escriben en el campo de texto.
  Ctrl+Z deshace lo escrito; Ctrl+Mayús+Z lo rehace.
  Elegir de la lista devuelve el cursor al campo
  de texto.
  Arrastre la barra de título para mover la ventana.
  «?» muestra este texto; «x» cierra Kivo al acto.
  Con un archivo grande, la ventana espera.

Privacidad
  Kivo no guarda nada ni envía nada a ningún sitio.

Licencia
  Kivo es software libre bajo la licencia MIT:
  úselo, cópielo, modifíquelo y compártalo
  libremente. No tiene garantía de ningún tipo.
  Los hashes los calcula OpenSSL; la ventana, Qt.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>digest FILE with NAME, sha256 unless given:</source>
        <extracomment>In --help, after &quot;-a, --algorithm=NAME&quot;; the algorithms&apos; names follow it.</extracomment>
        <translation>calcula el hash de FILE con NAME; si no, con sha256:</translation>
    </message>
    <message>
        <source>show this help and exit</source>
        <translation>muestra esta ayuda y termina</translation>
    </message>
    <message>
        <source>show the version and exit</source>
        <translation>muestra la versión y termina</translation>
    </message>
    <message>
        <source>Try &apos;kivo --help&apos; for more information.</source>
        <translation>Pruebe «kivo --help» para más información.</translation>
    </message>
    <message>
        <source>invalid option -- &apos;%1&apos;</source>
        <translation>opción no válida -- «%1»</translation>
    </message>
    <message>
        <source>unrecognized option &apos;--%1&apos;</source>
        <translation>opción no reconocida «--%1»</translation>
    </message>
    <message>
        <source>extra operand &apos;%1&apos;</source>
        <translation>operando de más «%1»</translation>
    </message>
    <message>
        <source>no algorithm is named &apos;%1&apos;; the names are: %2</source>
        <translation>ningún algoritmo se llama «%1»; los nombres son: %2</translation>
    </message>
    <message>
        <source>Usage: kivo [OPTION]... [FILE]</source>
        <translation>Uso: kivo [OPCIÓN]... [FILE]</translation>
    </message>
    <message>
        <source>Open the window that digests typed text or a chosen file. Given FILE, a path or
a file: URI, choose it and show its digest with the chosen algorithm at once;
the window then compares it with the digest on the clipboard.

</source>
        <extracomment>In --help: lines of 79 characters at most, as a terminal of 80 columns shows them.</extracomment>
        <translation>Abre la ventana que calcula el hash de un texto escrito o de un archivo.
Con FILE, una ruta o una URI file:, elige ese archivo y muestra al momento su
hash con el algoritmo elegido; la ventana lo compara luego con el hash del
portapapeles.

</translation>
    </message>
</context>
<context>
    <name>Descriptions</name>
    <message>
        <source>%1 hash for input &apos;%2&apos;</source>
        <translation>Hash %1 del texto «%2»</translation>
    </message>
    <message>
        <source>%1 hash for file %2</source>
        <translation>Hash %1 del archivo %2</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>No se puede leer %1: %2</translation>
    </message>
    <message>
        <source>Cannot digest the text: %1</source>
        <translation>Error en el hash del texto: %1</translation>
    </message>
    <message>
        <source>Cannot digest %1: %2</source>
        <translation>Error en el hash de %1: %2</translation>
    </message>
    <message>
        <source>No algorithm is named &quot;%1&quot;; choose one from the list</source>
        <translation>Ningún algoritmo se llama «%1»; elija uno de la lista</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation>%1 o %2</translation>
    </message>
    <message>
        <source>Matches the clipboard</source>
        <extracomment>After a check mark, in 172 pixels: the digest shown is the clipboard&apos;s.</extracomment>
        <translation>Igual al portapapeles</translation>
    </message>
    <message>
        <source>Differs from the clipboard</source>
        <extracomment>After a cross, in 172 pixels: the clipboard holds another digest of the algorithm.</extracomment>
        <translation>Distinto del portapapeles</translation>
    </message>
    <message>
        <source>Clipboard: %1</source>
        <translation>Portapapeles: %1</translation>
    </message>
    <message numerus="yes">
        <source>Clipboard: %n other algorithms</source>
        <translation>
            <numerusform>Portapapeles: %n otro algoritmo</numerusform>
            <numerusform>Portapapeles: %n otros algoritmos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n other algorithms</source>
        <translation>
            <numerusform>%n otro algoritmo</numerusform>
            <numerusform>%n otros algoritmos</numerusform>
        </translation>
    </message>
    <message>
        <source>The digest matches the one on the clipboard</source>
        <translation>El hash coincide con el del portapapeles</translation>
    </message>
    <message>
        <source>The digest differs from the one on the clipboard</source>
        <translation>El hash no coincide con el del portapapeles</translation>
    </message>
    <message>
        <source>The clipboard holds a digest of %1, another algorithm</source>
        <translation>El portapapeles contiene un hash de otro algoritmo: %1</translation>
    </message>
</context>
<context>
    <name>HashCommands</name>
    <message>
        <source>There is no spoon</source>
        <translation>No hay cuchara</translation>
    </message>
    <message>
        <source>You need to select a file first</source>
        <translation>Primero elija un archivo</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>open</source>
        <extracomment>A button 60 pixels wide that chooses the file to digest.</extracomment>
        <translation>abrir</translation>
    </message>
    <message>
        <source>Kivo text</source>
        <extracomment>A button 60 pixels wide that digests the typed text; &quot;Kivo&quot; stands for &quot;digest&quot;.</extracomment>
        <translation>Kivo texto</translation>
    </message>
    <message>
        <source>Kivo file</source>
        <extracomment>A button 60 pixels wide that digests the chosen file.</extracomment>
        <translation>Kivo archivo</translation>
    </message>
    <message>
        <source>File: </source>
        <extracomment>Before the chosen file&apos;s path, which starts 31 pixels to its right: five letters or so.</extracomment>
        <translation>Ruta: </translation>
    </message>
    <message>
        <source>No file selected.</source>
        <translation>Ningún archivo elegido.</translation>
    </message>
    <message>
        <source>Copied to clipboard</source>
        <extracomment>For 3 seconds after each copy, in 114 pixels; a screen reader says it too.</extracomment>
        <translation>Copiado</translation>
    </message>
    <message>
        <source>Algorithm</source>
        <translation>Algoritmo</translation>
    </message>
    <message>
        <source>Digest algorithm</source>
        <translation>Algoritmo de hash</translation>
    </message>
    <message>
        <source>Text to digest</source>
        <translation>Texto para calcular el hash</translation>
    </message>
    <message>
        <source>Ctrl+Tab goes to the next control, Ctrl+Shift+Tab to the previous; Tab types a tab</source>
        <translation>Ctrl+Tab va al control siguiente, Ctrl+Mayús+Tab al anterior; Tab inserta un tabulador</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Resultado</translation>
    </message>
    <message>
        <source>Space or Ctrl+C copies the result; S spells a digest in groups of four; the arrow keys, Home, End, Page Up and Page Down read it</source>
        <translation>Espacio o Ctrl+C copia el resultado; S deletrea un hash en grupos de cuatro; las flechas, Inicio, Fin, RePág y AvPág lo leen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
</context>
<context>
    <name>MyTitleBar</name>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>About Kivo</source>
        <translation>Acerca de Kivo</translation>
    </message>
</context>
<context>
    <name>ProgressLine</name>
    <message>
        <source>progress</source>
        <translation>progreso</translation>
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
        <translation>quedan %1 s</translation>
    </message>
    <message>
        <source>%1 min left</source>
        <translation>quedan %1 min</translation>
    </message>
    <message>
        <source>%1 h %2 min left</source>
        <translation>quedan %1 h %2 min</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1&#xa0;%</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <extracomment>How much of the file has been read: &quot;3.0 of 8.0 GB&quot;.</extracomment>
        <translation>%1 de %2</translation>
    </message>
    <message>
        <source>%1 of %2: %3</source>
        <translation>%1 de %2: %3</translation>
    </message>
    <message>
        <source>%1 digest of %2 stopped</source>
        <extracomment>%1 the algorithm, %2 the file&apos;s name.</extracomment>
        <translation>Hash %1 de %2 detenido</translation>
    </message>
</context>
<context>
    <name>Reasons</name>
    <message>
        <source>No such file or directory</source>
        <extracomment>Each reason is a clause after &quot;Cannot read &lt;file&gt;:&quot;, in the case the language gives it.</extracomment>
        <translation>el archivo no existe</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>permiso denegado</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>es un directorio</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>una parte de la ruta no es un directorio</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>error de entrada/salida</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>demasiados niveles de enlaces simbólicos</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>nombre de archivo demasiado largo</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>operación no permitida</translation>
    </message>
    <message>
        <source>No such device or address</source>
        <translation>no existe el dispositivo o la dirección</translation>
    </message>
    <message>
        <source>No such device</source>
        <translation>no existe el dispositivo</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>demasiados archivos abiertos</translation>
    </message>
    <message>
        <source>Cannot allocate memory</source>
        <translation>memoria insuficiente</translation>
    </message>
    <message>
        <source>Stale file handle</source>
        <translation>identificador de archivo obsoleto</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>no es un archivo normal</translation>
    </message>
    <message>
        <source>The file changed while it was read</source>
        <translation>cambió durante la lectura</translation>
    </message>
    <message>
        <source>OpenSSL cannot provide this digest</source>
        <translation>OpenSSL no lo ofrece</translation>
    </message>
    <message>
        <source>OpenSSL failed while computing the digest</source>
        <translation>OpenSSL falló</translation>
    </message>
    <message>
        <source>The name matches more than one file</source>
        <translation>nombre ambiguo</translation>
    </message>
    <message>
        <source>Not a local file</source>
        <translation>no es un archivo local</translation>
    </message>
</context>
</TS>
