<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>Brisel</name>
    <message>
        <source>Brisel preset</source>
        <translation>Brisel-Vorgabe</translation>
    </message>
</context>
<context>
    <name>ColorComponentClass</name>
    <message>
        <source>ColorComponent_Sliders_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Farbkomponenten&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Ändern Sie die Komponenten der gewählten Farbe: Ziehen Sie die Regler oder geben Sie Werte ein. Farbmodelle: Graustufen, RGB, CMYK und Lab. Mit einem Rechtsklick wählen Sie das Farbmodell.</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>Farbe wählen</translation>
    </message>
</context>
<context>
    <name>CombinerUIClass</name>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Füllmethode</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Kanäle</translation>
    </message>
    <message>
        <source>Blend If</source>
        <translation>Farbbereich</translation>
    </message>
    <message>
        <source>This Layer</source>
        <translation>Diese Ebene</translation>
    </message>
    <message>
        <source>Underlying Layer</source>
        <translation>Darunter liegende Ebene</translation>
    </message>
</context>
<context>
    <name>Combiners</name>
    <message>
        <source>Pass Through</source>
        <translation>Hindurchwirken</translation>
    </message>
    <message>
        <source>PassThrough_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Hindurchwirken&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Nur für Gruppen: Ihre Ebenen verrechnen sich miteinander und mit den Ebenen darunter, als wären sie nicht gruppiert.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Normal_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Normal&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Keine Wechselwirkung: Die obere Ebene erscheint unverändert und mischt sich mit der unteren nur über ihre Deckkraft.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Dissolve</source>
        <translation>Sprenkeln</translation>
    </message>
    <message>
        <source>Dissolve_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Sprenkeln&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Unter voller Deckkraft werden Pixel der oberen Ebene zufällig ausgeblendet, sodass die untere Ebene durchscheint.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Darken</source>
        <translation>Abdunkeln</translation>
    </message>
    <message>
        <source>Darken_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Abdunkeln&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;In jedem Kanal setzt sich die dunklere der beiden Ebenen durch. Weiß auf der oberen Ebene bewirkt nichts.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>Multiplizieren</translation>
    </message>
    <message>
        <source>Multiply_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Multiplizieren&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Die obere Ebene dunkelt die untere ab, wie zwei übereinandergelegte Dias auf einem Leuchtpult. Weiß bewirkt nichts.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Color Burn</source>
        <translation>Farbig nachbelichten</translation>
    </message>
    <message>
        <source>ColorBurn_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Farbig nachbelichten&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Dunkelt die untere Ebene ab, indem der Kontrast zur oberen Farbe hin erhöht wird. Weiß bewirkt nichts; die Schatten werden tiefer als mit Multiplizieren.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Linear Burn</source>
        <translation>Linear nachbelichten</translation>
    </message>
    <message>
        <source>LinearBurn_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Linear nachbelichten&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Wie Farbig nachbelichten, mit weicherem Ergebnis: Die untere Ebene wird um die Helligkeit der oberen abgedunkelt.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Darker Color</source>
        <translation>Dunklere Farbe</translation>
    </message>
    <message>
        <source>DarkerColor_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Dunklere Farbe&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Zeigt das dunklere der beiden Pixel, als ganzes Pixel statt Kanal für Kanal.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Lighten</source>
        <translation>Aufhellen</translation>
    </message>
    <message>
        <source>Lighten_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Aufhellen&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;In jedem Kanal setzt sich die hellere der beiden Ebenen durch. Schwarz auf der oberen Ebene bewirkt nichts.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>Negativ multiplizieren</translation>
    </message>
    <message>
        <source>Screen_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Negativ multiplizieren&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Die obere Ebene hellt die untere entsprechend ihrer Helligkeit auf, wie zwei Projektoren auf einer Leinwand. Schwarz bewirkt nichts.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Color Dodge</source>
        <translation>Farbig abwedeln</translation>
    </message>
    <message>
        <source>ColorDodge_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Farbig abwedeln&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Hellt die untere Ebene auf, indem der Kontrast zur oberen Farbe hin verringert wird. Schwarz bewirkt nichts; Lichter werden stärker als mit Negativ multiplizieren.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Linear Dodge</source>
        <translation>Linear abwedeln</translation>
    </message>
    <message>
        <source>LinearDodge_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Linear abwedeln&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Wie Farbig abwedeln, mit schwächerem Ergebnis: Die Helligkeit der oberen Ebene wird zur unteren addiert.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Lighter Color</source>
        <translation>Hellere Farbe</translation>
    </message>
    <message>
        <source>LighterColor_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Hellere Farbe&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Zeigt das hellere der beiden Pixel, als ganzes Pixel statt Kanal für Kanal.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>Ineinanderkopieren</translation>
    </message>
    <message>
        <source>Overlay_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Ineinanderkopieren&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Multiplizieren oder Negativ multiplizieren, je nach Helligkeit der unteren Ebene: Ihre Tiefen und Lichter bleiben erhalten, während die obere Ebene sie einfärbt.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Soft Light</source>
        <translation>Weiches Licht</translation>
    </message>
    <message>
        <source>SoftLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Weiches Licht&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Obere Pixel heller als Mittelgrau hellen das Bild sanft auf, dunklere dunkeln es ab. Mittelgrau bewirkt nichts.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Hard Light</source>
        <translation>Hartes Licht</translation>
    </message>
    <message>
        <source>HardLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Hartes Licht&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Multiplizieren, wo die obere Ebene dunkler als Mittelgrau ist, Negativ multiplizieren, wo sie heller ist, mit mehr Kontrast als Weiches Licht. Mittelgrau bewirkt nichts.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Linear Light</source>
        <translation>Lineares Licht</translation>
    </message>
    <message>
        <source>LinearLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Lineares Licht&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Obere Pixel heller als Mittelgrau erhöhen die Helligkeit, dunklere senken sie. Mittelgrau bewirkt nichts.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Vivid Light</source>
        <translation>Strahlendes Licht</translation>
    </message>
    <message>
        <source>VividLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Strahlendes Licht&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Obere Pixel dunkler als Mittelgrau erhöhen den Kontrast und dunkeln ab, hellere senken den Kontrast und hellen auf. Mittelgrau bewirkt nichts.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Pin Light</source>
        <translation>Lichtpunkt</translation>
    </message>
    <message>
        <source>PinLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Lichtpunkt&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Je nachdem, ob das obere Pixel heller oder dunkler als Mittelgrau ist, werden dunklere oder hellere Pixel der unteren Ebene durch es ersetzt.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Hard Mix</source>
        <translation>Hart mischen</translation>
    </message>
    <message>
        <source>HardMix_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Hart mischen&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Jeder Kanal der Summe beider Ebenen wird voll oder null; das Bild wird auf acht reine Farben reduziert.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Differenz</translation>
    </message>
    <message>
        <source>Difference_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Differenz&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Zeigt den Tonwertunterschied der beiden Ebenen. Weiß kehrt die untere Ebene um, Schwarz lässt sie unverändert.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Exclusion</source>
        <translation>Ausschluss</translation>
    </message>
    <message>
        <source>Exclusion_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Ausschluss&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Wie Differenz, mit geringerem Kontrast. Weiß kehrt die untere Ebene um, Schwarz lässt sie unverändert.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Subtrahieren</translation>
    </message>
    <message>
        <source>Subtract_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Subtrahieren&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Die Werte der oberen Ebene werden von denen der unteren abgezogen; negative Ergebnisse werden schwarz.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Divide</source>
        <translation>Dividieren</translation>
    </message>
    <message>
        <source>Divide_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Dividieren&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Die Werte der unteren Ebene werden durch die der oberen geteilt; eine Ebene geteilt durch sich selbst wird weiß.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Farbton</translation>
    </message>
    <message>
        <source>Hue_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Farbton&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Behält Helligkeit und Sättigung der unteren Ebene und übernimmt den Farbton der oberen.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Sättigung</translation>
    </message>
    <message>
        <source>Saturation_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Sättigung&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Behält Helligkeit und Farbton der unteren Ebene und übernimmt die Sättigung der oberen.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Color_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Farbe&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Behält die Helligkeit der unteren Ebene und übernimmt Farbton und Sättigung der oberen.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Luminosity</source>
        <translation>Luminanz</translation>
    </message>
    <message>
        <source>Luminosity_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Luminanz&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Behält Farbton und Sättigung der unteren Ebene und übernimmt die Helligkeit der oberen.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>CommonText</name>
    <message>
        <source>Load image from file</source>
        <translation>Bild öffnen</translation>
    </message>
    <message>
        <source>LoadImage_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Bild öffnen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Öffnet ein Bild zur Bearbeitung. Ein Rechtsklick auf die Schaltfläche zeigt die zuletzt verwendeten Dateien.&lt;br&gt;Sie können ein Bild auch in den Arbeitsbereich ziehen.</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Bild speichern unter</translation>
    </message>
    <message>
        <source>SaveImage_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Bild speichern unter&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Öffnet den Dialog &lt;b&gt;Speichern unter&lt;/b&gt;, um das bearbeitete Bild zu speichern.</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Print_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Drucken&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Öffnet den Dialog &lt;b&gt;Drucken&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Help_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Hilfe&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Die Hilfe wird bei der Installation auf Ihren Computer kopiert.&lt;br&gt;Die Schaltfläche öffnet die Hilfe des Programms. Tastenkürzel: &lt;b&gt;F1&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>Über das Programm</translation>
    </message>
    <message>
        <source>Info_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Über das Programm&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Öffnet das Fenster &lt;b&gt;Über&lt;/b&gt; mit der Programmversion und Hinweisen, wo Sie mehr erfahren.</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Anwenden</translation>
    </message>
    <message>
        <source>Apply_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Anwenden&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Wendet das Ergebnis auf das Bild an und schließt das Plug-in.</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Einstellungen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Öffnet den Dialog &lt;b&gt;Einstellungen&lt;/b&gt;, in dem Sie die Programmoptionen ändern.</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Ausführen</translation>
    </message>
    <message>
        <source>Run_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ausführen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Startet die Bearbeitung mit den aktuellen Einstellungen.&lt;br&gt;Wenn Sie andere Parameter ändern, drücken Sie die Schaltfläche erneut, damit das Bild mit den neuen Einstellungen bearbeitet wird.</translation>
    </message>
    <message>
        <source>Cancel the result</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cancel_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Abbrechen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Schließt das Plug-in, ohne die Änderungen zu übernehmen.</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Rückgängig&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Macht den letzten Schritt rückgängig. Mehrere Schritte nacheinander sind möglich.</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Wiederholen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Stellt den zuletzt rückgängig gemachten Schritt wieder her. Mehrere Schritte nacheinander sind möglich.</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Stapelverarbeitung</translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Stapelverarbeitung&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Öffnet den Dialog &lt;b&gt;Stapelverarbeitung&lt;/b&gt;, um eine Bildserie automatisch zu bearbeiten.</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Teilen</translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Teilen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Veröffentlicht Bilder direkt aus dem Programm in sozialen Netzwerken.</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source>Layer %1</source>
        <translation>Ebene %1</translation>
    </message>
    <message>
        <source>copy</source>
        <translation>Kopie</translation>
    </message>
    <message>
        <source>Group %1</source>
        <translation>Gruppe %1</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>No layer selected</source>
        <translation>Keine Ebene ausgewählt</translation>
    </message>
    <message>
        <source>More than one layer selected</source>
        <translation>Mehr als eine Ebene ausgewählt</translation>
    </message>
    <message>
        <source>Layer inaccessible</source>
        <translation>Ebene nicht zugänglich</translation>
    </message>
    <message>
        <source>Layer data has non-raster type</source>
        <translation>Die Ebene enthält keine Pixeldaten</translation>
    </message>
    <message>
        <source>All layer data locked</source>
        <translation>Alle Ebenendaten sind fixiert</translation>
    </message>
    <message>
        <source>Work Space not defined</source>
        <translation>Kein Arbeitsbereich festgelegt</translation>
    </message>
    <message>
        <source>Work Space in transaction</source>
        <translation>Der Arbeitsbereich ist beschäftigt</translation>
    </message>
</context>
<context>
    <name>EvalProgressBar</name>
    <message>
        <source>Cancel</source>
        <comment>progress bar button</comment>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>progress bar button</comment>
        <translation>Stopp</translation>
    </message>
</context>
<context>
    <name>GradientEditor</name>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
</context>
<context>
    <name>Guidelines</name>
    <message>
        <source>Guidelines is locked</source>
        <translation>Hilfslinien sind fixiert</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>After</source>
        <translation>Nachher</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Vorher</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>%1 home page...</source>
        <translation>%1-Startseite...</translation>
    </message>
</context>
<context>
    <name>Measure</name>
    <message>
        <source>pixels</source>
        <translation>Pixel</translation>
    </message>
    <message>
        <source>inches</source>
        <translation>Zoll</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>cm</source>
        <translation>cm</translation>
    </message>
    <message>
        <source>points</source>
        <translation>Punkt</translation>
    </message>
    <message>
        <source>picas</source>
        <translation>Pica</translation>
    </message>
    <message>
        <source>percent</source>
        <translation>Prozent</translation>
    </message>
</context>
<context>
    <name>OpenCLlayout</name>
    <message>
        <source>Cannot to use a GPU, turn off it's in options dialog</source>
        <translation>Die GPU kann nicht verwendet werden. Schalten Sie sie in den Optionen aus.</translation>
    </message>
</context>
<context>
    <name>PresetsComboUI</name>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>This name cannot be used for a preset.</source>
        <translation>Dieser Name kann für eine Vorgabe nicht verwendet werden.</translation>
    </message>
    <message>
        <source>Overwrite this preset?</source>
        <translation>Diese Vorgabe überschreiben?</translation>
    </message>
    <message>
        <source>Delete this preset?</source>
        <translation>Diese Vorgabe löschen?</translation>
    </message>
    <message>
        <source>My Preset %1</source>
        <translation>Meine Vorgabe %1</translation>
    </message>
</context>
<context>
    <name>PresetsComboUIClass</name>
    <message>
        <source>Presets</source>
        <translation>Vorgaben</translation>
    </message>
    <message>
        <source>button preset list TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Vorgaben&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Wählen Sie eine Vorgabe aus der Liste: Ihre Parameter werden sofort eingestellt.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>button save preset TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Speichern&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Speichert die aktuellen Parameter als Vorgabe unter dem Namen im Feld.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>button delete preset TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Löschen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Löscht die gewählte Vorgabe aus der Liste.</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>button reset preset TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Zurücksetzen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Setzt die Parameter auf die der gewählten Vorgabe zurück.</translation>
    </message>
</context>
<context>
    <name>PresetsDialogUIClass</name>
    <message>
        <source>Import presets</source>
        <translation>Vorgaben importieren</translation>
    </message>
    <message>
        <source>Export presets</source>
        <translation>Vorgaben exportieren</translation>
    </message>
    <message>
        <source>Cannot read file %1:
%2.</source>
        <translation>Die Datei %1 kann nicht gelesen werden:
%2.</translation>
    </message>
    <message>
        <source>Parse error in file %1 at line %2, column %3:
%4</source>
        <translation>Fehler in der Datei %1, Zeile %2, Spalte %3:
%4</translation>
    </message>
    <message>
        <source>Error opening %1:
%2</source>
        <translation>Fehler beim Öffnen von %1:
%2</translation>
    </message>
    <message>
        <source>Error writing %1</source>
        <translation>Fehler beim Schreiben von %1</translation>
    </message>
    <message>
        <source>User presets</source>
        <translation>Eigene Vorgaben</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Mode: </source>
        <translation>Modus: </translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Delete all before import</source>
        <translation>Vor dem Import alle löschen</translation>
    </message>
    <message>
        <source>If preset name already used, then</source>
        <translation>Wenn der Name schon vergeben ist:</translation>
    </message>
    <message>
        <source>Rename And Add</source>
        <translation>Umbenennen und hinzufügen</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>PresetsViewUI</name>
    <message>
        <source>Remove from Favorites</source>
        <translation>Aus Favoriten entfernen</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>Zu Favoriten hinzufügen</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>TAVRO presets cannot be renamed.</source>
        <translation>TAVRO-Vorgaben können nicht umbenannt werden.</translation>
    </message>
</context>
<context>
    <name>PresetsViewUIClass</name>
    <message>
        <source>Presets</source>
        <translation>Vorgaben</translation>
    </message>
    <message>
        <source>Show TAVRO presets</source>
        <translation>TAVRO-Vorgaben zeigen</translation>
    </message>
    <message>
        <source>Show My presets</source>
        <translation>Eigene Vorgaben zeigen</translation>
    </message>
    <message>
        <source>Show liked presets only</source>
        <translation>Nur Favoriten zeigen</translation>
    </message>
    <message>
        <source>Simple name list</source>
        <translation>Einfache Namensliste</translation>
    </message>
    <message>
        <source>Preview's image list</source>
        <translation>Liste mit Vorschaubildern</translation>
    </message>
    <message>
        <source>Preview's image gallery</source>
        <translation>Galerie der Vorschaubilder</translation>
    </message>
    <message>
        <source>Rename preset</source>
        <translation>Vorgabe umbenennen</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Delete preset</source>
        <translation>Vorgabe löschen</translation>
    </message>
    <message>
        <source>Select as current for filter</source>
        <translation>Für den Filter auswählen</translation>
    </message>
    <message>
        <source>Show parameters</source>
        <translation>Parameter zeigen</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
</context>
<context>
    <name>QWidget</name>
    <message>
        <source>
Please send the log file "%1" to %2.
</source>
        <translation>
Bitte senden Sie die Protokolldatei „%1“ an %2.
</translation>
    </message>
    <message>
        <source>No graphic 3d accelerator has been found.
</source>
        <translation>Es wurde kein 3D-Grafikbeschleuniger gefunden.
</translation>
    </message>
    <message>
        <source>Videocard &lt;%1&gt; not supported required caps:
</source>
        <translation>Die Grafikkarte &lt;%1&gt; unterstützt nicht alle nötigen Funktionen:
</translation>
    </message>
    <message>
        <source> Too small texture size: %1x%1
</source>
        <translation> Zu kleine Texturgröße: %1x%1
</translation>
    </message>
    <message>
        <source> Not enough blend stages: %1
</source>
        <translation> Zu wenige Mischstufen: %1
</translation>
    </message>
    <message>
        <source> Not supported texture format: %1
</source>
        <translation> Nicht unterstütztes Texturformat: %1
</translation>
    </message>
    <message>
        <source> ARB_multitexture
</source>
        <translation> ARB_multitexture (fehlt)
</translation>
    </message>
    <message>
        <source> XXX_texture_env_combine
</source>
        <translation> XXX_texture_env_combine (fehlt)
</translation>
    </message>
</context>
<context>
    <name>QuitDialog</name>
    <message>
        <source>Attention</source>
        <translation>Achtung</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Anwenden</translation>
    </message>
    <message>
        <source>&amp;Don't apply</source>
        <translation>&amp;Nicht anwenden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Do you want to apply the changes?</source>
        <translation>Möchten Sie die Änderungen anwenden?</translation>
    </message>
    <message>
        <source>Do you want to apply the changes to %1?</source>
        <translation>Möchten Sie die Änderungen auf %1 anwenden?</translation>
    </message>
</context>
<context>
    <name>ShapesLayerUIClass</name>
    <message>
        <source>Font Color</source>
        <translation>Schriftfarbe</translation>
    </message>
    <message>
        <source>ComponentCurrentColor_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Aktuelle Farbe&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Die verwendete Farbe. Klicken Sie, um im Farbdialog eine andere zu wählen.</translation>
    </message>
    <message>
        <source>Dither</source>
        <translation>Dithering</translation>
    </message>
    <message>
        <source>Align with Layer</source>
        <translation>An Ebene ausrichten</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Skalierung</translation>
    </message>
    <message>
        <source>Intend First Line</source>
        <translation>Erste Zeile einrücken</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>MotionAngle_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Winkel&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Die Richtung des Verlaufs in Grad, gegen den Uhrzeigersinn.</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Winkel</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Glätten</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Standardwerte</translation>
    </message>
    <message>
        <source>Shape Fill</source>
        <translation>Formfüllung</translation>
    </message>
    <message>
        <source>Stroke Color</source>
        <translation>Konturfarbe</translation>
    </message>
</context>
<context>
    <name>SplitPanel</name>
    <message>
        <source>To set a tab mode or anything split mode</source>
        <translation>Registeransicht oder geteilte Ansicht wählen</translation>
    </message>
    <message>
        <source>To swap views in split mode</source>
        <translation>Ansichten in der geteilten Ansicht tauschen</translation>
    </message>
    <message>
        <source>To set a color of view background</source>
        <translation>Hintergrundfarbe der Ansicht festlegen</translation>
    </message>
    <message>
        <source>Run color dialog</source>
        <translation>Farbwähler öffnen</translation>
    </message>
    <message>
        <source>Set custom color</source>
        <translation>Eigene Farbe festlegen</translation>
    </message>
    <message>
        <source>Reset to default</source>
        <translation>Auf Standard zurücksetzen</translation>
    </message>
    <message>
        <source>Before and After on two tabs</source>
        <translation>Vorher und Nachher auf zwei Registerkarten</translation>
    </message>
    <message>
        <source>One picture split: Before on the left, After on the right</source>
        <translation>Ein geteiltes Bild: Vorher links, Nachher rechts</translation>
    </message>
    <message>
        <source>Before and After side by side</source>
        <translation>Vorher und Nachher nebeneinander</translation>
    </message>
    <message>
        <source>One picture split: Before above, After below</source>
        <translation>Ein geteiltes Bild: Vorher oben, Nachher unten</translation>
    </message>
    <message>
        <source>Before above After</source>
        <translation>Vorher über Nachher</translation>
    </message>
</context>
<context>
    <name>StyleName</name>
    <message>
        <source>TavroStyle</source>
        <translation>Klassisch</translation>
    </message>
    <message>
        <source>MidStyle</source>
        <translation>Mittelgrau</translation>
    </message>
    <message>
        <source>DarkStyle</source>
        <translation>Dunkel</translation>
    </message>
    <message>
        <source>ModernStyle</source>
        <translation>Modern</translation>
    </message>
    <message>
        <source>ModernGray</source>
        <translation>Modern Grau</translation>
    </message>
</context>
<context>
    <name>Tavro::DataView::Navigator</name>
    <message>
        <source>Navigator</source>
        <translation>Navigator</translation>
    </message>
    <message>
        <source>Scaling</source>
        <translation>Maßstab</translation>
    </message>
    <message>
        <source>Reduce Scale</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Increase Scale</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Fit image</source>
        <translation>Einpassen</translation>
    </message>
    <message>
        <source>Navigator: the whole image with a frame round the part in view. Click or drag in it to move the view; type or choose a zoom below.</source>
        <translation>Navigator: das ganze Bild mit einem Rahmen um den sichtbaren Ausschnitt. Klicken oder ziehen Sie darin, um die Ansicht zu verschieben; den Zoom geben Sie unten ein oder wählen ihn aus.</translation>
    </message>
</context>
<context>
    <name>WarningDlgClass</name>
    <message>
        <source>WarningDlg</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Question, Warning or Message</source>
        <translation>Frage, Warnung oder Mitteilung</translation>
    </message>
</context>
<context>
    <name>compileprogressuiClass</name>
    <message>
        <source>Compilation Progress</source>
        <translation>Kompilierung</translation>
    </message>
    <message>
        <source>Preparing for GPU acceleration...</source>
        <translation>GPU-Beschleunigung wird vorbereitet...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Process will be canceled, you are assured ?</source>
        <translation>Der Vorgang wird abgebrochen. Sind Sie sicher?</translation>
    </message>
    <message>
        <source>Process is canceled, wait for end...</source>
        <translation>Vorgang wird abgebrochen, bitte warten...</translation>
    </message>
</context>
</TS>
