<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>BriselTools</name>
    <message>
        <source>Preview Box</source>
        <translation>Schnellvorschau</translation>
    </message>
    <message>
        <source>btnPreviewBox_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Schnellvorschau&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Blendet den Vorschaubereich ein oder aus. Ziehen Sie den Rahmen, um verschiedene Teile des Fotos zu prüfen.&lt;br&gt;Mit einem Linksklick in den Vorschaubereich vergleichen Sie das Ergebnis mit dem Original.&lt;br&gt;Die Größe des Vorschaubereichs stellen Sie in den &lt;b&gt;Einstellungen&lt;/b&gt; ein.</translation>
    </message>
    <message>
        <source>Effect Area</source>
        <translation>Bereich hinzufügen</translation>
    </message>
    <message>
        <source>btnEffectArea_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Bereich hinzufügen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Das Werkzeug fügt der Tonmaske Bereiche hinzu. Es wirkt &lt;b&gt;nur bei sichtbarer Maske&lt;/b&gt;: Blenden Sie die Maske ein und malen Sie.</translation>
    </message>
    <message>
        <source>No Effect Area</source>
        <translation>Bereich entfernen</translation>
    </message>
    <message>
        <source>btnNoEffectArea_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Bereich entfernen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Das Werkzeug entfernt Bereiche aus der Tonmaske. Es wirkt &lt;b&gt;nur bei sichtbarer Maske&lt;/b&gt;: Blenden Sie die Maske ein und malen Sie.</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Radiergummi</translation>
    </message>
    <message>
        <source>btnEraser_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Radiergummi&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Das Werkzeug nimmt Ihre Handkorrekturen an der Maske zurück und stellt die &lt;b&gt;automatische Maske&lt;/b&gt; wieder her. Es wirkt &lt;b&gt;nur bei sichtbarer Maske&lt;/b&gt;: Blenden Sie die Maske ein und malen Sie.</translation>
    </message>
    <message>
        <source>History Brush</source>
        <translation>Protokollpinsel</translation>
    </message>
    <message>
        <source>HistoryBrush_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Protokollpinsel&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Das Werkzeug stellt Bereiche im Originalzustand wieder her. So bearbeiten Sie das Ergebnis, ohne die Maske zu korrigieren.&lt;br&gt;&lt;br&gt;Das Werkzeug wirkt nur auf der Registerkarte &lt;strong&gt;Nachher&lt;/strong&gt;.</translation>
    </message>
    <message>
        <source>Spot Remover</source>
        <translation>Makel entfernen</translation>
    </message>
    <message>
        <source>btnSpotRemover_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Makel entfernen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Das Werkzeug entfernt kleine Unreinheiten und „heilt“ Hautprobleme. Klicken Sie einfach auf den Makel.&lt;br&gt;&lt;br&gt;Das Werkzeug wirkt nur auf der Registerkarte &lt;strong&gt;Nachher&lt;/strong&gt;.</translation>
    </message>
    <message>
        <source>Bleaching of a teeth</source>
        <translation>Zahnaufhellung</translation>
    </message>
    <message>
        <source>btnTeethBrush_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Zahnaufhellung&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mit diesem Werkzeug machen Sie Zähne weißer. Malen Sie über die Zähne: Die Flächen werden aufgehellt, Kanten bleiben erhalten. Jeder weitere Pinselstrich verstärkt die Wirkung. Auch das Weiße der Augen lässt sich so aufhellen.&lt;br&gt;&lt;br&gt;Das Werkzeug wirkt nur auf der Registerkarte &lt;strong&gt;Nachher&lt;/strong&gt;.</translation>
    </message>
    <message>
        <source>Red Eye Correction</source>
        <translation>Rote Augen entfernen</translation>
    </message>
    <message>
        <source>btnRedEyeTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Rote Augen entfernen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Das Werkzeug korrigiert rote Augen.&lt;br&gt;&lt;br&gt;Es wirkt nur auf der Registerkarte &lt;strong&gt;Nachher&lt;/strong&gt;.</translation>
    </message>
    <message>
        <source>Blur Tool</source>
        <translation>Weichzeichnen</translation>
    </message>
    <message>
        <source>BlurTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Weichzeichnen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Das Werkzeug verringert die Schärfe, indem es den Farbkontrast benachbarter Pixel senkt.</translation>
    </message>
</context>
<context>
    <name>BriselUIClass</name>
    <message>
        <source>grpSmoothing_HINT</source>
        <translation>Glättung</translation>
    </message>
    <message>
        <source>Smoothing</source>
        <translation>Glättung</translation>
    </message>
    <message>
        <source>hpassBase_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Glättungsstärke&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Gleicht die Hautstruktur aus. Feine Details bleiben erhalten.</translation>
    </message>
    <message>
        <source>Base Blur</source>
        <translation>Glättungsstärke</translation>
    </message>
    <message>
        <source>hpassDetail_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Weichzeichnen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Bestimmt die Stärke der Weichzeichnung. Je höher der Wert, desto weicher die Hautstruktur und desto weniger feine Details bleiben.</translation>
    </message>
    <message>
        <source>Detail Blur</source>
        <translation>Weichzeichnen</translation>
    </message>
    <message>
        <source>Correction</source>
        <translation>Korrektur</translation>
    </message>
    <message>
        <source>correctContrast_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Kontrast&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Verstärkt (bei Werten über 0) oder verringert (bei Werten unter 0) den Unterschied zwischen hellen und dunklen Bildbereichen.</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Kontrast</translation>
    </message>
    <message>
        <source>Glow</source>
        <translation>Glamour-Schein</translation>
    </message>
    <message>
        <source>effectGlowAmount_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intensität&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Bestimmt die Stärke des Schein-Effekts.&lt;br&gt;Der Effekt verleiht dem Bild Eleganz, Anmut und einen verträumten Ausdruck.</translation>
    </message>
    <message>
        <source>Intensity</source>
        <translation>Intensität</translation>
    </message>
    <message>
        <source>hpassBigSpotsBlur_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Große Makel&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Erhöhen Sie den Wert, um größere Unebenheiten zu glätten (wirkt mit der manuell erstellten Tonmaske).</translation>
    </message>
    <message>
        <source>Big Spots Blur</source>
        <translation>Große Makel</translation>
    </message>
    <message>
        <source>hpassNoiseAmount_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Hautstruktur&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Fügt der Haut ein feines Rauschen hinzu, damit sie natürlicher wirkt.</translation>
    </message>
    <message>
        <source>Noise Amount</source>
        <translation>Hautstruktur</translation>
    </message>
    <message>
        <source>maskOpacity_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Verblassen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mischt die Maske mit dem Ausgangsbild. Je kleiner der Wert, desto deutlicher bleibt die ursprüngliche Hautstruktur sichtbar.</translation>
    </message>
    <message>
        <source>Fade</source>
        <translation>Verblassen</translation>
    </message>
    <message>
        <source>grpTonesMask_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Tonmaske&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Die Tonmaske entsteht auf zwei Arten: &lt;b&gt;Auto&lt;/b&gt; und &lt;b&gt;Manuell&lt;/b&gt;. Bei der ersten erkennt das Programm das Gesicht selbst, bei der zweiten wählen Sie die Hautfarbe, nach der die Maske erstellt wird. Die Parameter der Tonmaske lassen sich anpassen.</translation>
    </message>
    <message>
        <source>Tones Mask</source>
        <translation>Tonmaske</translation>
    </message>
    <message>
        <source>Making:</source>
        <translation>Modus:</translation>
    </message>
    <message>
        <source>briselLockColors_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Farben behalten&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Aktivieren Sie das Kontrollkästchen, um diese Farben für alle Vorgaben zu verwenden.</translation>
    </message>
    <message>
        <source>Lock Colors</source>
        <translation>Farben behalten</translation>
    </message>
    <message>
        <source>briselAuto_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Automatische Maske&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Beim Laden eines Bildes erstellt das Programm automatisch eine Gesichtsmaske, die bei der Hautkorrektur verwendet wird. Standardmäßig ist die Maske unsichtbar. Um sie auf weißem, schwarzem oder transparentem Hintergrund zu sehen, wählen Sie die passende Option in der Liste.</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>briselTonesColors_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Farbe wählen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Klicken Sie mit der linken Maustaste auf eines der drei Farbfelder. Es wird gestrichelt markiert, und über dem Bild wird der Zeiger zur Pipette.&lt;br&gt;Klicken Sie mit der Pipette auf das Gesicht, um eine Farbe aufzunehmen. Ein Doppelklick auf ein Feld öffnet den Farbwähler, ein Rechtsklick löscht seine Farbe.</translation>
    </message>
    <message>
        <source>briselManual_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Manuelle Korrektur&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;In diesem Modus wählen Sie die Hautfarbe, nach der das Programm die Maske erstellt. Blenden Sie die Maske ein, wählen Sie die Farbe und passen Sie die Parameter an.</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuell</translation>
    </message>
    <message>
        <source>Show Mask:</source>
        <translation>Maske zeigen:</translation>
    </message>
    <message>
        <source>briselShowMask_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Maske zeigen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Beim Laden eines Bildes erstellt das Programm automatisch eine Gesichtsmaske, die bei der Hautkorrektur verwendet wird. Standardmäßig ist die Maske unsichtbar. Um sie auf weißem, schwarzem oder transparentem Hintergrund zu sehen, wählen Sie die passende Option in der Liste.</translation>
    </message>
    <message>
        <source>briselFuzziness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Dichte&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Bestimmt, wie viele Pixel in die Maske aufgenommen werden.</translation>
    </message>
    <message>
        <source>Fuzziness</source>
        <translation>Dichte</translation>
    </message>
    <message>
        <source>briselLatitude_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Farbbereich&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ändert die Anzahl der Farben, die in die Maske eingehen.</translation>
    </message>
    <message>
        <source>Latitude</source>
        <translation>Farbbereich</translation>
    </message>
    <message>
        <source>briselFeathering_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Weiche Kante&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Glättet die Ränder der Maske für einen weicheren Übergang zwischen bearbeiteten Bereichen.</translation>
    </message>
    <message>
        <source>Feathering</source>
        <translation>Weiche Kante</translation>
    </message>
    <message>
        <source>correctSharpness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Schärfe&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Regelt die Bildschärfe über den Kontrast benachbarter Pixel. Negative Werte zeichnen das Bild weich, positive schärfen es.</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>Schärfe</translation>
    </message>
    <message>
        <source>correctBrightness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Helligkeit&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Bestimmt, wie hell das Bild wirkt: Höhere Werte hellen es auf, niedrigere dunkeln es ab.</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Helligkeit</translation>
    </message>
    <message>
        <source>correctHue_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Farbton&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Verschiebt den Farbton des Bildes.</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Farbton</translation>
    </message>
    <message>
        <source>correctSaturation_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sättigung&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ändert die Farbintensität von neutralem Grau bis zur kräftigsten Farbe.</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Sättigung</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>Effekte</translation>
    </message>
    <message>
        <source>Vignette</source>
        <translation>Vignette</translation>
    </message>
    <message>
        <source>effectVintageColor_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Farbe&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Wählen Sie die Farbe der Vignette.</translation>
    </message>
    <message>
        <source>effectVintageAmount_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intensität&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Wie stark die Vignette gefärbt ist.</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Stärke</translation>
    </message>
    <message>
        <source>effectVintageMidpoint_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Abstand&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Bestimmt, wie weit von der Bildmitte entfernt die Abdunklung beginnt.</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Abstand</translation>
    </message>
    <message>
        <source>effectVintageRoundness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Form&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Bestimmt die Form des nicht abgedunkelten Bereichs: Bei negativen Werten ist er ein Rechteck mit abgerundeten Ecken, bei positiven ein Kreis.</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>effectVintageFeather_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Weicher Übergang&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Regelt, wie weich der Übergang zwischen abgedunkeltem Rand und Bildmitte ist. Höhere Werte lassen die Vignette sanfter auslaufen.</translation>
    </message>
    <message>
        <source>Smoothness</source>
        <translation>Weicher Übergang</translation>
    </message>
    <message>
        <source>effectVintageShift_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Position&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ziehen Sie die weiße Markierung, um die Vignette zu verschieben. Die Felder X und Y zeigen die Koordinaten der Mitte.</translation>
    </message>
    <message>
        <source>toolRestoreFrom_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Wiederherstellungsmodus&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Wählen Sie den Modus:&lt;br&gt;&lt;b&gt;Zum Original&lt;/b&gt;: stellt den Originalzustand wieder her und hilft, das Ergebnis ohne Maskenkorrektur zu bearbeiten.&lt;br&gt;&lt;b&gt;Pinsel bearbeiten&lt;/b&gt;: korrigiert das Ergebnis der Retusche-Pinsel und behält die Wirkung der ersten Bearbeitung.</translation>
    </message>
    <message>
        <source>Restore from</source>
        <translation>Modus:</translation>
    </message>
    <message>
        <source>toolBrushSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Größe&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ändert den Durchmesser des Werkzeugs.</translation>
    </message>
    <message>
        <source>Brush Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>toolHardness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Härte&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Bestimmt die Unschärfe der Werkzeugkante. Je kleiner der Wert, desto weicher die Kante.</translation>
    </message>
    <message>
        <source>Hardness</source>
        <translation>Härte</translation>
    </message>
    <message>
        <source>toolPressure_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Druck&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Bestimmt, wie stark das Werkzeug auf das Bild wirkt.</translation>
    </message>
    <message>
        <source>Pressure</source>
        <translation>Druck</translation>
    </message>
    <message>
        <source>toolEdgeSmooth_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Glättung&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Bestimmt, wie weich die Ränder des Pinselstrichs sind.</translation>
    </message>
    <message>
        <source>Edge Smooth</source>
        <translation>Glättung</translation>
    </message>
    <message>
        <source>toolTolerance_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Toleranz&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Bestimmt die Empfindlichkeit des Werkzeugs: Je höher der Wert, desto mehr Bereiche werden verändert.</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Toleranz</translation>
    </message>
    <message>
        <source>toolOpacity_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Deckkraft&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Die Stärke des Pinselstrichs: Bei niedrigeren Werten verändert der Strich das Bild weniger.</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>toolPatchSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Größe&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ändert den Durchmesser des Werkzeugs.</translation>
    </message>
    <message>
        <source>Patch Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>toolBrushMode_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Modus&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Wie die Farbe auf die Haut aufgetragen wird: &lt;b&gt;Ineinanderkopieren&lt;/b&gt; erhält Struktur und Schattierung, &lt;b&gt;Normal&lt;/b&gt; deckt sie ab.</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Modus</translation>
    </message>
    <message>
        <source>toolLipGloss_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Lipgloss&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Verleiht den Lippen einen glänzenden Schimmer.</translation>
    </message>
    <message>
        <source>Lip Gloss</source>
        <translation>Lipgloss</translation>
    </message>
    <message>
        <source>toolPupilSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pupillengröße&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Die Größe der Pupille, nach der das Werkzeug sucht, in Prozent des gewählten Bereichs.</translation>
    </message>
    <message>
        <source>Pupil Size</source>
        <translation>Pupillengröße</translation>
    </message>
    <message>
        <source>toolBlurRadius_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Radius&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Die Stärke der Wirkung: Er bestimmt den Bereich, über den weichgezeichnet wird. Je höher der Wert, desto größer der Radius.</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Radius</translation>
    </message>
    <message>
        <source>Aligned</source>
        <translation>Ausgerichtet</translation>
    </message>
    <message>
        <source>Horizontal Flip</source>
        <translation>Horizontal spiegeln</translation>
    </message>
    <message>
        <source>Vertical Flip</source>
        <translation>Vertikal spiegeln</translation>
    </message>
    <message>
        <source>Scaling, %</source>
        <translation>Skalierung, %</translation>
    </message>
    <message>
        <source>toolDefaults_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Standardwerte&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Setzt die Einstellungen auf die Standardwerte zurück.</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Standardwerte</translation>
    </message>
    <message>
        <source>Preview window size (pixels)</source>
        <translation>Größe des Vorschaufensters (Pixel)</translation>
    </message>
    <message>
        <source>Result must be ready. Press 'Run', please.</source>
        <translation>Das Ergebnis muss fertig sein. Bitte „Ausführen“ drücken.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Repeat the changes made with Retouching Tools ?</source>
        <translation>Die mit den Retusche-Werkzeugen vorgenommenen Änderungen wiederholen?</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Unsichtbar</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Weißer Hintergrund</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Schwarzer Hintergrund</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>Transparenter Hintergrund</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>Ineinanderkopieren</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Original image</source>
        <translation>Zum Original</translation>
    </message>
    <message>
        <source>Result of processing</source>
        <translation>Pinsel bearbeiten</translation>
    </message>
    <message>
        <source>Run Options</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Tool Options</source>
        <translation>Werkzeugoptionen</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>Stärke</translation>
    </message>
    <message>
        <source>toolStrength_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Stärke&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Die Stärke der Wirkung.</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Aligned</source>
        <comment>HealingBrush</comment>
        <translation>Ausgerichtet</translation>
    </message>
    <message>
        <source>HealingBrush_HINT_Aligned</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ausgerichtet&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Bei aktiviertem Kontrollkästchen folgt der Quellpunkt dem Pinsel von Strich zu Strich; sonst beginnt jeder Strich am selben Quellpunkt.</translation>
    </message>
    <message>
        <source>Horizontal Flip</source>
        <comment>CloneStamp</comment>
        <translation>Horizontal spiegeln</translation>
    </message>
    <message>
        <source>Vertical Flip</source>
        <comment>CloneStamp</comment>
        <translation>Vertikal spiegeln</translation>
    </message>
    <message>
        <source>Scaling, %</source>
        <comment>CloneStamp</comment>
        <translation>Skalierung, %</translation>
    </message>
    <message>
        <source>CloneStamp_HINT_flipHor</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Horizontal spiegeln&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Spiegelt den kopierten Bereich von links nach rechts.</translation>
    </message>
    <message>
        <source>CloneStamp_HINT_flipVert</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Vertikal spiegeln&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Spiegelt den kopierten Bereich von oben nach unten.</translation>
    </message>
    <message>
        <source>CloneStamp_HINT_Scaling</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Skalierung, %&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Die Größe des kopierten Bereichs in Prozent der Quelle.</translation>
    </message>
    <message>
        <source>Point Sample</source>
        <translation>Einzelner Pixel</translation>
    </message>
    <message>
        <source>3 x 3 Average</source>
        <translation>3 x 3 Durchschnitt</translation>
    </message>
    <message>
        <source>5 x 5 Average</source>
        <translation>5 x 5 Durchschnitt</translation>
    </message>
    <message>
        <source>11 x 11 Average</source>
        <translation>11 x 11 Durchschnitt</translation>
    </message>
    <message>
        <source>31 x 31 Average</source>
        <translation>31 x 31 Durchschnitt</translation>
    </message>
    <message>
        <source>51 x 51 Average</source>
        <translation>51 x 51 Durchschnitt</translation>
    </message>
    <message>
        <source>Show Sampling Ring</source>
        <translation>Aufnahmering anzeigen</translation>
    </message>
    <message>
        <source>Restore data not defined or not valid.</source>
        <translation>Wiederherstellungsdaten fehlen oder sind ungültig.</translation>
    </message>
    <message>
        <source>Restore data have different color mode.</source>
        <translation>Die Wiederherstellungsdaten haben einen anderen Farbmodus.</translation>
    </message>
    <message>
        <source>Restore data have different bit depth.</source>
        <translation>Die Wiederherstellungsdaten haben eine andere Farbtiefe.</translation>
    </message>
    <message>
        <source>Select an image source: hold down the Alt-key and then click on the area.</source>
        <translation>Wählen Sie eine Bildquelle: Halten Sie die Alt-Taste gedrückt und klicken Sie auf den Bereich.</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>Not applicable to the mask</source>
        <translation>Auf die Maske nicht anwendbar</translation>
    </message>
    <message>
        <source>Not applicable to current channel set</source>
        <translation>Auf die aktuellen Kanäle nicht anwendbar</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>VexlarBrush_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Vexlar-Pinsel&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Das Werkzeug kopiert einen Bildbereich und passt die Kopie an Farben, Tonwerte und Struktur des neuen Untergrunds an.&lt;br&gt;Um die Quelle festzulegen, halten Sie unter Windows die &lt;b&gt;Alt&lt;/b&gt;-Taste, auf dem Mac die &lt;b&gt;Wahltaste&lt;/b&gt; gedrückt und klicken Sie auf den zu kopierenden Bereich.</translation>
    </message>
    <message>
        <source>HandTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Hand&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Verschiebt den sichtbaren Bildausschnitt im Fenster. Setzen Sie den Zeiger auf das Bild, halten Sie die linke Maustaste gedrückt und ziehen Sie.&lt;br&gt;Sie können auch die Leertaste gedrückt halten und das Bild mit der linken Maustaste ziehen.</translation>
    </message>
    <message>
        <source>ZoomTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Zoom&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Das Werkzeug ändert den Abbildungsmaßstab. Ziehen Sie mit gedrückter linker Maustaste ein Rechteck auf: Dieser Bereich wird auf die Größe des Bildfensters vergrößert.</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>%1 help</source>
        <translation>Hilfe zu %1</translation>
    </message>
    <message>
        <source>%1 retouches portraits: it smooths skin and keeps its texture, corrects tone and colour, adds glow and a vignette, and offers brushes for the small repairs a portrait needs. It runs inside the program that opened the picture, in a window of its own or as a batch run.</source>
        <translation>%1 retuschiert Porträts: Es glättet die Haut und erhält ihre Struktur, korrigiert Tonwerte und Farben, fügt Glanz und eine Vignette hinzu und bietet Pinsel für die kleinen Reparaturen, die ein Porträt braucht. Es läuft in dem Programm, das das Bild geöffnet hat, in einem eigenen Fenster oder als Stapelverarbeitung.</translation>
    </message>
    <message>
        <source>The window</source>
        <translation>Das Fenster</translation>
    </message>
    <message>
        <source>&lt;b&gt;Top bar&lt;/b&gt;: import and export presets, undo and redo, the modes %1 and %2, run, apply, help and the options.</source>
        <translation>&lt;b&gt;Obere Leiste&lt;/b&gt;: Vorgaben importieren und exportieren, Rückgängig und Wiederholen, die Modi %1 und %2, Ausführen, Anwenden, Hilfe und die Einstellungen.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Tools&lt;/b&gt; on the left edge, with the buttons of the split view below them.</source>
        <translation>&lt;b&gt;Werkzeuge&lt;/b&gt; am linken Rand, darunter die Schaltflächen der geteilten Ansicht.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Image view&lt;/b&gt; in the middle: the picture before (%1) and after (%2) retouching, as two tabs, side by side or one above the other.</source>
        <translation>&lt;b&gt;Bildansicht&lt;/b&gt; in der Mitte: das Bild vor (%1) und nach (%2) der Retusche, als zwei Registerkarten, nebeneinander oder übereinander.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Settings panel&lt;/b&gt; below it: the presets box, the skin smoothing sliders, the tone mask and the run options.</source>
        <translation>&lt;b&gt;Einstellungsbereich&lt;/b&gt; darunter: das Vorgabenfeld, die Regler der Hautglättung, die Tonmaske und die Ausführungsoptionen.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Hints&lt;/b&gt;: the text beside the panel explains the control under the pointer.</source>
        <translation>&lt;b&gt;Hinweise&lt;/b&gt;: Der Text neben dem Bereich erklärt das Element unter dem Mauszeiger.</translation>
    </message>
    <message>
        <source>Moving a slider recomputes the preview at once. %1 (%2) computes the whole picture; %3 (%4) sends the result back and closes the window.</source>
        <translation>Wenn Sie einen Regler bewegen, wird die Vorschau sofort neu berechnet. %1 (%2) berechnet das ganze Bild; %3 (%4) gibt das Ergebnis zurück und schließt das Fenster.</translation>
    </message>
    <message>
        <source>The size of the quick preview area is set in the %1 dialog.</source>
        <translation>Die Größe des Vorschaubereichs stellen Sie im Dialog %1 ein.</translation>
    </message>
    <message>
        <source>To define the image source, hold down %1 and left-click on the area to clone.</source>
        <translation>Um die Quelle festzulegen, halten Sie %1 gedrückt und klicken Sie auf den zu kopierenden Bereich.</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Werkzeuge</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>Werkzeug</translation>
    </message>
    <message>
        <source>What it does</source>
        <translation>Was es tut</translation>
    </message>
    <message>
        <source>The options of the chosen tool (its size, hardness, pressure and the like) open in a pop-up when you click the right mouse button in the picture. %1 and %2 make the brush smaller or larger.</source>
        <translation>Die Optionen des gewählten Werkzeugs (Größe, Härte, Druck und Ähnliches) öffnen sich in einem Popup, wenn Sie mit der rechten Maustaste in das Bild klicken. %1 und %2 machen den Pinsel kleiner oder größer.</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Vorgaben</translation>
    </message>
    <message>
        <source>A preset holds the settings of the panel. The presets box above the sliders chooses one; once you move a slider, the box offers a name for a preset of your own: %1 stores it, %2 sets the sliders back to the chosen preset, %3 removes a preset of your own. The mode %4 shows every preset on your picture, as a list or as a grid; the heart marks your favourites.</source>
        <translation>Eine Vorgabe enthält die Einstellungen des Bereichs. Das Vorgabenfeld über den Reglern wählt eine aus; sobald Sie einen Regler bewegen, schlägt das Feld einen Namen für eine eigene Vorgabe vor: %1 speichert sie, %2 setzt die Regler auf die gewählte Vorgabe zurück, %3 entfernt eine eigene Vorgabe. Der Modus %4 zeigt jede Vorgabe auf Ihrem Bild, als Liste oder als Raster; das Herz markiert Ihre Favoriten.</translation>
    </message>
    <message>
        <source>Keys and mouse</source>
        <translation>Tasten und Maus</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Tasten</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Befehl</translation>
    </message>
    <message>
        <source>Mouse wheel</source>
        <translation>Mausrad</translation>
    </message>
    <message>
        <source>Scrolls the picture up and down</source>
        <translation>Verschiebt das Bild nach oben und unten</translation>
    </message>
    <message>
        <source>%1 + mouse wheel</source>
        <translation>%1 + Mausrad</translation>
    </message>
    <message>
        <source>Scrolls the picture sideways</source>
        <translation>Verschiebt das Bild seitwärts</translation>
    </message>
    <message>
        <source>Zooms in and out around the pointer</source>
        <translation>Zoomt um den Mauszeiger herum ein und aus</translation>
    </message>
    <message>
        <source>%1 (held)</source>
        <translation>%1 (gehalten)</translation>
    </message>
    <message>
        <source>Moves the view with the mouse while another tool is chosen</source>
        <translation>Verschiebt die Ansicht mit der Maus, während ein anderes Werkzeug gewählt ist</translation>
    </message>
    <message>
        <source>%1 and %2 take back and repeat brush strokes and changes of the mask. Moves of the sliders are not undone: %3 in the presets box sets the sliders back to the chosen preset.</source>
        <translation>%1 und %2 nehmen Pinselstriche und Änderungen der Maske zurück und wiederholen sie. Reglerbewegungen werden nicht rückgängig gemacht: %3 im Vorgabenfeld setzt die Regler auf die gewählte Vorgabe zurück.</translation>
    </message>
    <message>
        <source>Batch mode</source>
        <translation>Stapelverarbeitung</translation>
    </message>
    <message>
        <source>When the host runs %1 without its window, for example on many pictures in turn, %1 applies the settings it was given to the whole picture and shows only a progress window. Closing that window cancels the run and leaves the picture as it was.</source>
        <translation>Wenn das Hostprogramm %1 ohne Fenster ausführt, etwa für viele Bilder nacheinander, wendet %1 die übergebenen Einstellungen auf das ganze Bild an und zeigt nur ein Fortschrittsfenster. Das Schließen dieses Fensters bricht den Lauf ab und lässt das Bild unverändert.</translation>
    </message>
    <message>
        <source>%1 at the top right: the whole picture with a frame around the part the view shows.</source>
        <translation>%1 oben rechts: das ganze Bild mit einem Rahmen um den Teil, den die Ansicht zeigt.</translation>
    </message>
</context>
<context>
    <name>HotkeysUI</name>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Ausführen</translation>
    </message>
    <message>
        <source>Apply Image</source>
        <translation>Bild anwenden</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Size down</source>
        <translation>Pinsel kleiner</translation>
    </message>
    <message>
        <source>Size up</source>
        <translation>Pinsel größer</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>Before</source>
        <translation>Vorher</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Nachher</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>Apply</source>
        <translation>Anwenden</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Ausführen</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>&amp;Hilfe...</translation>
    </message>
    <message>
        <source>TAVRO web-site</source>
        <translation>TAVRO-Website</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Einstellungen...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>%1-Startseite...</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Interface Scale</source>
        <translation>Skalierung der Oberfläche</translation>
    </message>
    <message>
        <source>Interface Theme</source>
        <translation>Design der Oberfläche</translation>
    </message>
    <message>
        <source>Initial Scale:</source>
        <translation>Anfangszoom:</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>Einpassen</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100 %</translation>
    </message>
    <message>
        <source>Preview window size (pixels)</source>
        <translation>Größe des Vorschaufensters (Pixel)</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Zuletzt verwendete Dateien</translation>
    </message>
    <message>
        <source>Hints Panel</source>
        <translation>Hinweisbereich</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Bedienleiste fixieren</translation>
    </message>
    <message>
        <source>Use GPU</source>
        <translation>GPU verwenden</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Under Settings Panel</source>
        <translation>Unter den Einstellungen</translation>
    </message>
    <message>
        <source>Under Image Window</source>
        <translation>Unter dem Bildfenster</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Willkommen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Wählen Sie links ein Werkzeug oder ändern Sie rechts die Parameter; die Registerkarte &lt;b&gt;Nachher&lt;/b&gt; zeigt das Ergebnis. Zeigen Sie auf ein Bedienelement, um hier zu lesen, was es tut. Mit &lt;b&gt;Anwenden&lt;/b&gt; geben Sie das Ergebnis zurück und schließen das Fenster.</translation>
    </message>
    <message>
        <source>Error loading image data from host application</source>
        <translation>Fehler beim Laden der Bilddaten aus der Hostanwendung</translation>
    </message>
    <message>
        <source>Error saving image data back to host application</source>
        <translation>Fehler beim Zurückschreiben der Bilddaten in die Hostanwendung</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>Warning</source>
        <translation>Achtung</translation>
    </message>
    <message>
        <source>Import presets</source>
        <translation>Vorgaben importieren</translation>
    </message>
    <message>
        <source>BTN_LOAD_PRESET_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Vorgaben importieren&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Fügt der Liste Vorgaben aus einer Vorgabendatei hinzu.</translation>
    </message>
    <message>
        <source>Export presets</source>
        <translation>Vorgaben exportieren</translation>
    </message>
    <message>
        <source>BTN_SAVE_PRESET_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Vorgaben exportieren&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Speichert die gewählten Vorgaben in einer Vorgabendatei.</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Parameters_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Parameter&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Zeigt alle Parameter der Retusche: Glättung, Tonmaske, Korrektur und Effekte.</translation>
    </message>
    <message>
        <source>Brisel</source>
        <translation>Brisel</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Express</source>
        <translation>Express</translation>
    </message>
    <message>
        <source>btnExpress_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Express&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Zeigt die kurze Auswahl der Parameter für eine schnelle Retusche.</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Erweitert</translation>
    </message>
    <message>
        <source>btnAdvanced_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Parameter&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Zeigt alle Parameter der Retusche.</translation>
    </message>
    <message>
        <source>Presets</source>
        <comment>Top mode button</comment>
        <translation>Vorgaben</translation>
    </message>
    <message>
        <source>Gallery_button_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Vorgaben&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Öffnet die Galerie der Vorgaben mit einer Vorschau jeder Vorgabe auf Ihrem Bild. Doppelklicken Sie auf eine Vorgabe, um sie anzuwenden.</translation>
    </message>
    <message>
        <source>MAINVIEW_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Bildfenster&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Die Registerkarte &lt;b&gt;Vorher&lt;/b&gt; zeigt das Originalbild, &lt;b&gt;Nachher&lt;/b&gt; das Ergebnis. Das Mausrad verschiebt das Bild; zoomen Sie mit dem Zoom-Werkzeug oder Alt + Mausrad.</translation>
    </message>
</context>
<context>
    <name>PresetsComboUIClass</name>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Error loading image data from host application</source>
        <translation>Fehler beim Laden der Bilddaten aus der Hostanwendung</translation>
    </message>
    <message>
        <source>Brisel processing image</source>
        <translation>Brisel bearbeitet das Bild</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>Vom Benutzer abgebrochen</translation>
    </message>
</context>
<context>
    <name>TBriselActionSet</name>
    <message>
        <source>No program on this computer opens the page. Open this address in a web browser:</source>
        <translation>Kein Programm auf diesem Computer öffnet die Seite. Öffnen Sie diese Adresse in einem Webbrowser:</translation>
    </message>
</context>
<context>
    <name>Tavro::DataView::Navigator</name>
    <message>
        <source>Navigator</source>
        <translation>Navigator</translation>
    </message>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Navigator&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Zeigt das ganze Bild; der Rahmen markiert den Ausschnitt im Bildfenster. Ziehen Sie den Rahmen, um sich im Bild zu bewegen; mit dem Regler oder dem Feld ändern Sie den Maßstab.</translation>
    </message>
</context>
<context>
    <name>TonePaletteClass</name>
    <message>
        <source>Set</source>
        <translation>Farbset</translation>
    </message>
</context>
<context>
    <name>Tones</name>
    <message>
        <source>Toned face cream</source>
        <translation>Getönte Gesichtscreme</translation>
    </message>
    <message>
        <source>Liquid toned cream</source>
        <translation>Flüssige getönte Creme</translation>
    </message>
    <message>
        <source>Blush</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>Lipstick</source>
        <translation>Lippenstift</translation>
    </message>
    <message>
        <source>The sated lipstick</source>
        <translation>Satter Lippenstift</translation>
    </message>
    <message>
        <source>Lipstick-lip gloss</source>
        <translation>Lippenstift mit Glanz</translation>
    </message>
    <message>
        <source>Pencil for lips</source>
        <translation>Lippenkonturenstift</translation>
    </message>
    <message>
        <source>Eye shadow</source>
        <translation>Lidschatten</translation>
    </message>
    <message>
        <source>Stik-eye shadow</source>
        <translation>Lidschattenstift</translation>
    </message>
    <message>
        <source>Liquid eye shadow</source>
        <translation>Flüssiger Lidschatten</translation>
    </message>
    <message>
        <source>Liquid eye tone</source>
        <translation>Flüssiger Augenton</translation>
    </message>
    <message>
        <source>Pencil for eyes</source>
        <translation>Kajalstift</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Vexlar Brush</source>
        <translation>Vexlar-Pinsel</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Hand</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Zoom</translation>
    </message>
</context>
</TS>
