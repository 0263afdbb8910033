<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="en">
<context>
    <name>BriselTools</name>
    <message>
        <source>Preview Box</source>
        <translation>Anteprima rapida</translation>
    </message>
    <message>
        <source>btnPreviewBox_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Anteprima rapida&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mostra o nasconde l'area di anteprima. Trascina la cornice per esaminare parti diverse della foto.&lt;br&gt;Un clic sinistro nell'anteprima confronta il risultato con l'originale.&lt;br&gt;La dimensione dell'anteprima si imposta nelle &lt;b&gt;Preferenze&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Effect Area</source>
        <translation>Aggiungi area</translation>
    </message>
    <message>
        <source>btnEffectArea_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Aggiungi area&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lo strumento aggiunge aree alla maschera toni. Funziona &lt;b&gt;solo con la maschera visibile&lt;/b&gt;: mostra la maschera e dipingi.</translation>
    </message>
    <message>
        <source>No Effect Area</source>
        <translation>Togli area</translation>
    </message>
    <message>
        <source>btnNoEffectArea_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Togli area&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lo strumento toglie aree dalla maschera toni. Funziona &lt;b&gt;solo con la maschera visibile&lt;/b&gt;: mostra la maschera e dipingi.</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Gomma</translation>
    </message>
    <message>
        <source>btnEraser_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Gomma&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lo strumento cancella le correzioni manuali della maschera e ripristina la &lt;b&gt;maschera automatica&lt;/b&gt;. Funziona &lt;b&gt;solo con la maschera visibile&lt;/b&gt;: mostra la maschera e dipingi.</translation>
    </message>
    <message>
        <source>History Brush</source>
        <translation>Pennello storia</translation>
    </message>
    <message>
        <source>HistoryBrush_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pennello storia&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lo strumento riporta le aree allo stato originale. Così correggi il risultato senza ritoccare la maschera.&lt;br&gt;&lt;br&gt;Lo strumento agisce solo nella scheda &lt;strong&gt;Dopo&lt;/strong&gt;.</translation>
    </message>
    <message>
        <source>Spot Remover</source>
        <translation>Rimozione macchie</translation>
    </message>
    <message>
        <source>btnSpotRemover_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Rimozione macchie&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lo strumento elimina le piccole imperfezioni e «cura» i difetti della pelle. Basta un clic sul difetto.&lt;br&gt;&lt;br&gt;Lo strumento agisce solo nella scheda &lt;strong&gt;Dopo&lt;/strong&gt;.</translation>
    </message>
    <message>
        <source>Bleaching of a teeth</source>
        <translation>Sbiancamento denti</translation>
    </message>
    <message>
        <source>btnTeethBrush_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sbiancamento denti&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lo strumento sbianca i denti. Dipingi sui denti: le aree vengono schiarite e i contorni preservati. Ogni nuova pennellata rafforza l'effetto. Serve anche per il bianco degli occhi.&lt;br&gt;&lt;br&gt;Lo strumento agisce solo nella scheda &lt;strong&gt;Dopo&lt;/strong&gt;.</translation>
    </message>
    <message>
        <source>Red Eye Correction</source>
        <translation>Occhi rossi</translation>
    </message>
    <message>
        <source>btnRedEyeTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Occhi rossi&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lo strumento corregge l'effetto occhi rossi.&lt;br&gt;&lt;br&gt;Agisce solo nella scheda &lt;strong&gt;Dopo&lt;/strong&gt;.</translation>
    </message>
    <message>
        <source>Blur Tool</source>
        <translation>Sfocatura</translation>
    </message>
    <message>
        <source>BlurTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sfocatura&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lo strumento riduce la nitidezza diminuendo il contrasto di colore tra pixel vicini.</translation>
    </message>
</context>
<context>
    <name>BriselUIClass</name>
    <message>
        <source>grpSmoothing_HINT</source>
        <translation>Levigatura</translation>
    </message>
    <message>
        <source>Smoothing</source>
        <translation>Levigatura</translation>
    </message>
    <message>
        <source>hpassBase_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Livello di levigatura&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Uniforma la grana della pelle. I piccoli dettagli vengono conservati.</translation>
    </message>
    <message>
        <source>Base Blur</source>
        <translation>Livello di levigatura</translation>
    </message>
    <message>
        <source>hpassDetail_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sfocatura&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Definisce il livello di sfocatura. Più alto è il valore, più sfocata è la grana della pelle e meno dettagli piccoli restano.</translation>
    </message>
    <message>
        <source>Detail Blur</source>
        <translation>Sfocatura</translation>
    </message>
    <message>
        <source>Correction</source>
        <translation>Correzione</translation>
    </message>
    <message>
        <source>correctContrast_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Contrasto&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Aumenta (con valori sopra 0) o riduce (con valori sotto 0) la differenza tra le zone chiare e scure dell'immagine.</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contrasto</translation>
    </message>
    <message>
        <source>Glow</source>
        <translation>Bagliore glamour</translation>
    </message>
    <message>
        <source>effectGlowAmount_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intensità&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Definisce la forza del bagliore.&lt;br&gt;L'effetto dona eleganza, grazia e un'atmosfera sognante.</translation>
    </message>
    <message>
        <source>Intensity</source>
        <translation>Intensità</translation>
    </message>
    <message>
        <source>hpassBigSpotsBlur_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Difetti grandi&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Aumenta il valore per levigare le irregolarità più grandi (agisce con la maschera toni manuale).</translation>
    </message>
    <message>
        <source>Big Spots Blur</source>
        <translation>Difetti grandi</translation>
    </message>
    <message>
        <source>hpassNoiseAmount_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Grana della pelle&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Aggiunge un leggero disturbo alla pelle per un aspetto più naturale.</translation>
    </message>
    <message>
        <source>Noise Amount</source>
        <translation>Grana della pelle</translation>
    </message>
    <message>
        <source>maskOpacity_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Dissolvenza&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Fonde la maschera con l'immagine originale. Più basso è il valore, più si vede la grana originale della pelle.</translation>
    </message>
    <message>
        <source>Fade</source>
        <translation>Dissolvenza</translation>
    </message>
    <message>
        <source>grpTonesMask_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Maschera toni&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La maschera toni si crea in due modi: &lt;b&gt;Automatica&lt;/b&gt; e &lt;b&gt;Manuale&lt;/b&gt;. Nel primo il programma riconosce il viso da solo; nel secondo scegli tu il colore della pelle su cui si basa la maschera. I parametri della maschera sono regolabili.</translation>
    </message>
    <message>
        <source>Tones Mask</source>
        <translation>Maschera toni</translation>
    </message>
    <message>
        <source>Making:</source>
        <translation>Metodo:</translation>
    </message>
    <message>
        <source>briselLockColors_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Mantieni colori&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Seleziona la casella per usare questi colori in tutti i predefiniti.</translation>
    </message>
    <message>
        <source>Lock Colors</source>
        <translation>Mantieni colori</translation>
    </message>
    <message>
        <source>briselAuto_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Maschera automatica&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Quando carichi un'immagine, il programma crea automaticamente una maschera del viso usata per correggere la pelle. Per impostazione predefinita la maschera non è visibile. Per vederla su sfondo bianco, nero o trasparente, scegli l'opzione nell'elenco.</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Automatica</translation>
    </message>
    <message>
        <source>briselTonesColors_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Scegli colore&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Fai clic su una delle tre caselle. Verrà contornata da una linea tratteggiata e, sopra l'immagine, il cursore diventerà un contagocce.&lt;br&gt;Fai clic con il contagocce sul viso per prelevare un colore. Un doppio clic su una casella apre il selettore colore, un clic destro ne cancella il colore.</translation>
    </message>
    <message>
        <source>briselManual_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Correzione manuale&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;In questo metodo scegli il colore della pelle su cui il programma basa la maschera. Mostra la maschera, scegli il colore e regola i parametri.</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuale</translation>
    </message>
    <message>
        <source>Show Mask:</source>
        <translation>Mostra maschera:</translation>
    </message>
    <message>
        <source>briselShowMask_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Mostra maschera&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Quando carichi un'immagine, il programma crea automaticamente una maschera del viso usata per correggere la pelle. Per impostazione predefinita la maschera non è visibile. Per vederla su sfondo bianco, nero o trasparente, scegli l'opzione nell'elenco.</translation>
    </message>
    <message>
        <source>briselFuzziness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Densità&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Determina quanti pixel entrano nella maschera.</translation>
    </message>
    <message>
        <source>Fuzziness</source>
        <translation>Densità</translation>
    </message>
    <message>
        <source>briselLatitude_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intervallo colori&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Modifica il numero di colori usati nella maschera.</translation>
    </message>
    <message>
        <source>Latitude</source>
        <translation>Intervallo colori</translation>
    </message>
    <message>
        <source>briselFeathering_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sfumatura bordi&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ammorbidisce i bordi della maschera per una transizione più dolce tra le zone trattate.</translation>
    </message>
    <message>
        <source>Feathering</source>
        <translation>Sfumatura bordi</translation>
    </message>
    <message>
        <source>correctSharpness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Nitidezza&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Regola la nitidezza tramite il contrasto dei pixel vicini. I valori negativi ammorbidiscono l'immagine, quelli positivi la rendono più nitida.</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>Nitidezza</translation>
    </message>
    <message>
        <source>correctBrightness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Luminosità&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Determina quanto è luminosa l'immagine: con valori alti si schiarisce, con valori bassi si scurisce.</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Luminosità</translation>
    </message>
    <message>
        <source>correctHue_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Tonalità&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Modifica la tonalità dei colori.</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Tonalità</translation>
    </message>
    <message>
        <source>correctSaturation_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Saturazione&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Modifica l'intensità del colore, dal grigio neutro al colore più vivo.</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturazione</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Ripristina</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>Effetti</translation>
    </message>
    <message>
        <source>Vignette</source>
        <translation>Vignettatura</translation>
    </message>
    <message>
        <source>effectVintageColor_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Colore&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Scegli il colore della vignettatura.</translation>
    </message>
    <message>
        <source>effectVintageAmount_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intensità&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La quantità di colore della vignettatura.</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Quantità</translation>
    </message>
    <message>
        <source>effectVintageMidpoint_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Distanza&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Determina a quale distanza dal centro dell'immagine inizia lo scurimento.</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distanza</translation>
    </message>
    <message>
        <source>effectVintageRoundness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Forma&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Modifica la forma dell'area non scurita: con valori negativi è un rettangolo con angoli arrotondati, con valori positivi un cerchio.</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Forma</translation>
    </message>
    <message>
        <source>effectVintageFeather_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Transizione morbida&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Regola la morbidezza del confine tra bordo scurito e parte centrale. Più alto è il valore, più graduale è la sfumatura.</translation>
    </message>
    <message>
        <source>Smoothness</source>
        <translation>Transizione morbida</translation>
    </message>
    <message>
        <source>effectVintageShift_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Posizione&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Sposta l'indicatore bianco per spostare la vignettatura. I campi X e Y mostrano le coordinate del centro.</translation>
    </message>
    <message>
        <source>toolRestoreFrom_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Metodo di ripristino&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Scegli il metodo:&lt;br&gt;&lt;b&gt;Torna all'originale&lt;/b&gt;: ripristina lo stato originale e aiuta a correggere il risultato senza ritoccare la maschera.&lt;br&gt;&lt;b&gt;Correggi pennelli&lt;/b&gt;: corregge il risultato dei pennelli di ritocco mantenendo l'effetto della prima elaborazione.</translation>
    </message>
    <message>
        <source>Restore from</source>
        <translation>Metodo:</translation>
    </message>
    <message>
        <source>toolBrushSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Dimensione&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Modifica il diametro dello strumento.</translation>
    </message>
    <message>
        <source>Brush Size</source>
        <translation>Dimensione</translation>
    </message>
    <message>
        <source>toolHardness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Durezza&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Definisce quanto sono sfumati i bordi dello strumento. Più basso è il valore, più sono sfumati.</translation>
    </message>
    <message>
        <source>Hardness</source>
        <translation>Durezza</translation>
    </message>
    <message>
        <source>toolPressure_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pressione&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Determina la forza con cui lo strumento agisce sull'immagine.</translation>
    </message>
    <message>
        <source>Pressure</source>
        <translation>Pressione</translation>
    </message>
    <message>
        <source>toolEdgeSmooth_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Levigatura&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Determina la morbidezza dei bordi della pennellata.</translation>
    </message>
    <message>
        <source>Edge Smooth</source>
        <translation>Levigatura</translation>
    </message>
    <message>
        <source>toolTolerance_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Tolleranza&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Determina la sensibilità dello strumento: più alto è il valore, più aree vengono modificate.</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Tolleranza</translation>
    </message>
    <message>
        <source>toolOpacity_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Opacità&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La forza della pennellata: con valori più bassi la pennellata modifica meno l'immagine.</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacità</translation>
    </message>
    <message>
        <source>toolPatchSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Dimensione&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Modifica il diametro dello strumento.</translation>
    </message>
    <message>
        <source>Patch Size</source>
        <translation>Dimensione</translation>
    </message>
    <message>
        <source>toolBrushMode_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Metodo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Come il colore si posa sulla pelle: &lt;b&gt;Sovrapponi&lt;/b&gt; conserva grana e ombreggiatura, &lt;b&gt;Normale&lt;/b&gt; le copre.</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Metodo</translation>
    </message>
    <message>
        <source>toolLipGloss_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Lucidalabbra&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Dona alle labbra una lucentezza brillante.</translation>
    </message>
    <message>
        <source>Lip Gloss</source>
        <translation>Lucidalabbra</translation>
    </message>
    <message>
        <source>toolPupilSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Dimensione pupilla&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La dimensione della pupilla cercata dallo strumento, in percentuale dell'area selezionata.</translation>
    </message>
    <message>
        <source>Pupil Size</source>
        <translation>Dimensione pupilla</translation>
    </message>
    <message>
        <source>toolBlurRadius_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Raggio&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L'intensità dell'effetto: definisce l'area considerata per la sfocatura. Con valori più alti il raggio di sfocatura è maggiore.</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Raggio</translation>
    </message>
    <message>
        <source>Aligned</source>
        <translation>Allineato</translation>
    </message>
    <message>
        <source>Horizontal Flip</source>
        <translation>Rifletti in orizzontale</translation>
    </message>
    <message>
        <source>Vertical Flip</source>
        <translation>Rifletti in verticale</translation>
    </message>
    <message>
        <source>Scaling, %</source>
        <translation>Scala, %</translation>
    </message>
    <message>
        <source>toolDefaults_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Valori predefiniti&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ripristina le impostazioni predefinite.</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Valori predefiniti</translation>
    </message>
    <message>
        <source>Preview window size (pixels)</source>
        <translation>Dimensione anteprima (pixel)</translation>
    </message>
    <message>
        <source>Result must be ready. Press 'Run', please.</source>
        <translation>Il risultato deve essere pronto. Premi «Esegui».</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avviso</translation>
    </message>
    <message>
        <source>Repeat the changes made with Retouching Tools ?</source>
        <translation>Ripetere le modifiche fatte con gli strumenti di ritocco?</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Nascosta</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Sfondo bianco</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Sfondo nero</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>Sfondo trasparente</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>Sovrapponi</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normale</translation>
    </message>
    <message>
        <source>Original image</source>
        <translation>Torna all'originale</translation>
    </message>
    <message>
        <source>Result of processing</source>
        <translation>Correggi pennelli</translation>
    </message>
    <message>
        <source>Run Options</source>
        <translation>Parametri</translation>
    </message>
    <message>
        <source>Tool Options</source>
        <translation>Opzioni strumento</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>Forza</translation>
    </message>
    <message>
        <source>toolStrength_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Forza&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L'intensità dell'effetto.</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Aligned</source>
        <comment>HealingBrush</comment>
        <translation>Allineato</translation>
    </message>
    <message>
        <source>HealingBrush_HINT_Aligned</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Allineato&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Con la casella selezionata, il punto di origine segue il pennello da una pennellata all'altra; altrimenti ogni pennellata riparte dallo stesso punto.</translation>
    </message>
    <message>
        <source>Horizontal Flip</source>
        <comment>CloneStamp</comment>
        <translation>Rifletti in orizzontale</translation>
    </message>
    <message>
        <source>Vertical Flip</source>
        <comment>CloneStamp</comment>
        <translation>Rifletti in verticale</translation>
    </message>
    <message>
        <source>Scaling, %</source>
        <comment>CloneStamp</comment>
        <translation>Scala, %</translation>
    </message>
    <message>
        <source>CloneStamp_HINT_flipHor</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Rifletti in orizzontale&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Specchia l'area copiata da sinistra a destra.</translation>
    </message>
    <message>
        <source>CloneStamp_HINT_flipVert</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Rifletti in verticale&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Specchia l'area copiata dall'alto in basso.</translation>
    </message>
    <message>
        <source>CloneStamp_HINT_Scaling</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Scala, %&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La dimensione dell'area copiata in percentuale dell'origine.</translation>
    </message>
    <message>
        <source>Point Sample</source>
        <translation>Campione puntiforme</translation>
    </message>
    <message>
        <source>3 x 3 Average</source>
        <translation>Media 3 x 3</translation>
    </message>
    <message>
        <source>5 x 5 Average</source>
        <translation>Media 5 x 5</translation>
    </message>
    <message>
        <source>11 x 11 Average</source>
        <translation>Media 11 x 11</translation>
    </message>
    <message>
        <source>31 x 31 Average</source>
        <translation>Media 31 x 31</translation>
    </message>
    <message>
        <source>51 x 51 Average</source>
        <translation>Media 51 x 51</translation>
    </message>
    <message>
        <source>Show Sampling Ring</source>
        <translation>Mostra anello di campionamento</translation>
    </message>
    <message>
        <source>Restore data not defined or not valid.</source>
        <translation>I dati di ripristino mancano o non sono validi.</translation>
    </message>
    <message>
        <source>Restore data have different color mode.</source>
        <translation>I dati di ripristino hanno un altro metodo colore.</translation>
    </message>
    <message>
        <source>Restore data have different bit depth.</source>
        <translation>I dati di ripristino hanno un'altra profondità di bit.</translation>
    </message>
    <message>
        <source>Select an image source: hold down the Alt-key and then click on the area.</source>
        <translation>Scegli un'origine: tieni premuto il tasto Alt e fai clic sull'area.</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>Not applicable to the mask</source>
        <translation>Non applicabile alla maschera</translation>
    </message>
    <message>
        <source>Not applicable to current channel set</source>
        <translation>Non applicabile ai canali attuali</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>VexlarBrush_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pennello Vexlar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lo strumento copia una parte dell'immagine e adatta la copia ai colori, ai toni e alla grana del nuovo sfondo.&lt;br&gt;Per definire l'origine, tieni premuto &lt;b&gt;Alt&lt;/b&gt; (Windows) o &lt;b&gt;Opzione&lt;/b&gt; (Mac) e fai clic sull'area da clonare.</translation>
    </message>
    <message>
        <source>HandTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Mano&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Scorre la parte visibile dell'immagine nella finestra. Posiziona il cursore sull'immagine, tieni premuto il tasto sinistro e trascina.&lt;br&gt;Puoi anche tenere premuta la barra spaziatrice e trascinare l'immagine con il tasto sinistro.</translation>
    </message>
    <message>
        <source>ZoomTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Zoom&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lo strumento cambia la scala di visualizzazione. Traccia un rettangolo tenendo premuto il tasto sinistro: quell'area viene ingrandita fino alla finestra immagine.</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>%1 help</source>
        <translation>Guida di %1</translation>
    </message>
    <message>
        <source>%1 retouches portraits: it smooths skin and keeps its texture, corrects tone and colour, adds glow and a vignette, and offers brushes for the small repairs a portrait needs. It runs inside the program that opened the picture, in a window of its own or as a batch run.</source>
        <translation>%1 ritocca i ritratti: leviga la pelle conservandone la trama, corregge toni e colori, aggiunge bagliore e vignettatura e offre pennelli per i piccoli ritocchi di cui un ritratto ha bisogno. Funziona all'interno del programma che ha aperto l'immagine, in una finestra propria o come elaborazione in batch.</translation>
    </message>
    <message>
        <source>The window</source>
        <translation>La finestra</translation>
    </message>
    <message>
        <source>&lt;b&gt;Top bar&lt;/b&gt;: import and export presets, undo and redo, the modes %1 and %2, run, apply, help and the options.</source>
        <translation>&lt;b&gt;Barra superiore&lt;/b&gt;: importare ed esportare predefiniti, annullare e ripetere, le modalità %1 e %2, eseguire, applicare, la guida e le opzioni.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Tools&lt;/b&gt; on the left edge, with the buttons of the split view below them.</source>
        <translation>&lt;b&gt;Strumenti&lt;/b&gt; sul bordo sinistro, con sotto i pulsanti della vista divisa.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Image view&lt;/b&gt; in the middle: the picture before (%1) and after (%2) retouching, as two tabs, side by side or one above the other.</source>
        <translation>&lt;b&gt;Vista immagine&lt;/b&gt; al centro: l'immagine prima (%1) e dopo (%2) il ritocco, in due schede, affiancate o una sopra l'altra.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Settings panel&lt;/b&gt; below it: the presets box, the skin smoothing sliders, the tone mask and the run options.</source>
        <translation>&lt;b&gt;Pannello delle impostazioni&lt;/b&gt; sotto: l'elenco dei predefiniti, i cursori della levigatura della pelle, la maschera dei toni e le opzioni di esecuzione.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Hints&lt;/b&gt;: the text beside the panel explains the control under the pointer.</source>
        <translation>&lt;b&gt;Suggerimenti&lt;/b&gt;: il testo accanto al pannello spiega il controllo sotto il puntatore.</translation>
    </message>
    <message>
        <source>Moving a slider recomputes the preview at once. %1 (%2) computes the whole picture; %3 (%4) sends the result back and closes the window.</source>
        <translation>Spostando un cursore l'anteprima viene ricalcolata subito. %1 (%2) calcola l'intera immagine; %3 (%4) restituisce il risultato e chiude la finestra.</translation>
    </message>
    <message>
        <source>The size of the quick preview area is set in the %1 dialog.</source>
        <translation>La dimensione dell'anteprima si imposta nella finestra di dialogo %1.</translation>
    </message>
    <message>
        <source>To define the image source, hold down %1 and left-click on the area to clone.</source>
        <translation>Per definire l'origine, tieni premuto %1 e fai clic sull'area da clonare.</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Strumenti</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>Strumento</translation>
    </message>
    <message>
        <source>What it does</source>
        <translation>Che cosa fa</translation>
    </message>
    <message>
        <source>The options of the chosen tool (its size, hardness, pressure and the like) open in a pop-up when you click the right mouse button in the picture. %1 and %2 make the brush smaller or larger.</source>
        <translation>Le opzioni dello strumento scelto (dimensione, durezza, pressione e simili) si aprono in un riquadro a comparsa quando fai clic con il tasto destro del mouse nell'immagine. %1 e %2 rimpiccioliscono o ingrandiscono il pennello.</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Predefiniti</translation>
    </message>
    <message>
        <source>A preset holds the settings of the panel. The presets box above the sliders chooses one; once you move a slider, the box offers a name for a preset of your own: %1 stores it, %2 sets the sliders back to the chosen preset, %3 removes a preset of your own. The mode %4 shows every preset on your picture, as a list or as a grid; the heart marks your favourites.</source>
        <translation>Un predefinito contiene le impostazioni del pannello. L'elenco dei predefiniti sopra i cursori ne sceglie uno; appena sposti un cursore, l'elenco propone un nome per un predefinito tuo: %1 lo salva, %2 riporta i cursori al predefinito scelto, %3 elimina un tuo predefinito. La modalità %4 mostra ogni predefinito sulla tua immagine, come elenco o come griglia; il cuore indica i preferiti.</translation>
    </message>
    <message>
        <source>Keys and mouse</source>
        <translation>Tasti e mouse</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Tasti</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Comando</translation>
    </message>
    <message>
        <source>Mouse wheel</source>
        <translation>Rotellina del mouse</translation>
    </message>
    <message>
        <source>Scrolls the picture up and down</source>
        <translation>Scorre l'immagine in alto e in basso</translation>
    </message>
    <message>
        <source>%1 + mouse wheel</source>
        <translation>%1 + rotellina del mouse</translation>
    </message>
    <message>
        <source>Scrolls the picture sideways</source>
        <translation>Scorre l'immagine di lato</translation>
    </message>
    <message>
        <source>Zooms in and out around the pointer</source>
        <translation>Ingrandisce e riduce intorno al puntatore</translation>
    </message>
    <message>
        <source>%1 (held)</source>
        <translation>%1 (tenuto premuto)</translation>
    </message>
    <message>
        <source>Moves the view with the mouse while another tool is chosen</source>
        <translation>Sposta la vista con il mouse mentre è scelto un altro strumento</translation>
    </message>
    <message>
        <source>%1 and %2 take back and repeat brush strokes and changes of the mask. Moves of the sliders are not undone: %3 in the presets box sets the sliders back to the chosen preset.</source>
        <translation>%1 e %2 annullano e ripetono le pennellate e le modifiche della maschera. Gli spostamenti dei cursori non vengono annullati: %3 nell'elenco dei predefiniti riporta i cursori al predefinito scelto.</translation>
    </message>
    <message>
        <source>Batch mode</source>
        <translation>Elaborazione in batch</translation>
    </message>
    <message>
        <source>When the host runs %1 without its window, for example on many pictures in turn, %1 applies the settings it was given to the whole picture and shows only a progress window. Closing that window cancels the run and leaves the picture as it was.</source>
        <translation>Quando il programma ospite esegue %1 senza la sua finestra, ad esempio su molte immagini di seguito, %1 applica all'intera immagine le impostazioni ricevute e mostra solo una finestra di avanzamento. Chiudendo quella finestra l'elaborazione si annulla e l'immagine resta com'era.</translation>
    </message>
    <message>
        <source>%1 at the top right: the whole picture with a frame around the part the view shows.</source>
        <translation>%1 in alto a destra: l'intera immagine con un riquadro intorno alla parte mostrata dalla vista.</translation>
    </message>
</context>
<context>
    <name>HotkeysUI</name>
    <message>
        <source>Help</source>
        <translation>Guida</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Esegui</translation>
    </message>
    <message>
        <source>Apply Image</source>
        <translation>Applica all'immagine</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Ingrandisci</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Riduci</translation>
    </message>
    <message>
        <source>Size down</source>
        <translation>Riduci dimensione</translation>
    </message>
    <message>
        <source>Size up</source>
        <translation>Aumenta dimensione</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Ripeti</translation>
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
        <translation>Prima</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Dopo</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>Apply</source>
        <translation>Applica</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Esegui</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>&amp;Guida...</translation>
    </message>
    <message>
        <source>TAVRO web-site</source>
        <translation>Sito web di TAVRO</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Preferenze...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>Home page di %1...</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>Options</source>
        <translation>Opzioni</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <source>Interface Scale</source>
        <translation>Scala dell'interfaccia</translation>
    </message>
    <message>
        <source>Interface Theme</source>
        <translation>Tema dell'interfaccia</translation>
    </message>
    <message>
        <source>Initial Scale:</source>
        <translation>Zoom iniziale:</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>Adatta alla finestra</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>Preview window size (pixels)</source>
        <translation>Dimensione anteprima (pixel)</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>File recenti</translation>
    </message>
    <message>
        <source>Hints Panel</source>
        <translation>Pannello suggerimenti</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Blocca la barra dei comandi</translation>
    </message>
    <message>
        <source>Use GPU</source>
        <translation>Usa la GPU</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinito</translation>
    </message>
    <message>
        <source>Under Settings Panel</source>
        <translation>Sotto le impostazioni</translation>
    </message>
    <message>
        <source>Under Image Window</source>
        <translation>Sotto la finestra immagine</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Nascondi</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Benvenuto&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Scegli uno strumento a sinistra o modifica i parametri a destra; la scheda &lt;b&gt;Dopo&lt;/b&gt; mostra il risultato. Passa il puntatore su un comando per leggere qui a cosa serve. Premi &lt;b&gt;Applica&lt;/b&gt; per restituire il risultato e chiudere la finestra.</translation>
    </message>
    <message>
        <source>Error loading image data from host application</source>
        <translation>Errore durante il caricamento dell'immagine dall'applicazione host</translation>
    </message>
    <message>
        <source>Error saving image data back to host application</source>
        <translation>Errore durante la restituzione dell'immagine all'applicazione host</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>Warning</source>
        <translation>Attenzione</translation>
    </message>
    <message>
        <source>Import presets</source>
        <translation>Importa predefiniti</translation>
    </message>
    <message>
        <source>BTN_LOAD_PRESET_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Importa predefiniti&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Aggiunge all'elenco i predefiniti di un file.</translation>
    </message>
    <message>
        <source>Export presets</source>
        <translation>Esporta predefiniti</translation>
    </message>
    <message>
        <source>BTN_SAVE_PRESET_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Esporta predefiniti&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Salva in un file i predefiniti scelti.</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Parametri</translation>
    </message>
    <message>
        <source>Parameters_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Parametri&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mostra tutti i parametri del ritocco: levigatura, maschera toni, correzione ed effetti.</translation>
    </message>
    <message>
        <source>Brisel</source>
        <translation>Brisel</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Apri</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>Express</source>
        <translation>Rapido</translation>
    </message>
    <message>
        <source>btnExpress_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Rapido&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mostra i parametri essenziali per un ritocco veloce.</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Avanzate</translation>
    </message>
    <message>
        <source>btnAdvanced_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Parametri&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mostra tutti i parametri del ritocco.</translation>
    </message>
    <message>
        <source>Presets</source>
        <comment>Top mode button</comment>
        <translation>Predefiniti</translation>
    </message>
    <message>
        <source>Gallery_button_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Predefiniti&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Apre la galleria dei predefiniti con un'anteprima di ciascuno sulla tua immagine. Fai doppio clic su un predefinito per applicarlo.</translation>
    </message>
    <message>
        <source>MAINVIEW_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Finestra immagine&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La scheda &lt;b&gt;Prima&lt;/b&gt; mostra l'immagine originale, la scheda &lt;b&gt;Dopo&lt;/b&gt; il risultato. La rotellina del mouse scorre; ingrandisci con lo Zoom o con Alt + rotellina.</translation>
    </message>
</context>
<context>
    <name>PresetsComboUIClass</name>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Ripristina</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Error loading image data from host application</source>
        <translation>Errore durante il caricamento dell'immagine dall'applicazione host</translation>
    </message>
    <message>
        <source>Brisel processing image</source>
        <translation>Brisel sta elaborando l'immagine</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>Annullato dall'utente</translation>
    </message>
</context>
<context>
    <name>TBriselActionSet</name>
    <message>
        <source>No program on this computer opens the page. Open this address in a web browser:</source>
        <translation>Nessun programma su questo computer apre la pagina. Aprire questo indirizzo in un browser web:</translation>
    </message>
</context>
<context>
    <name>Tavro::DataView::Navigator</name>
    <message>
        <source>Navigator</source>
        <translation>Navigatore</translation>
    </message>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Navigatore&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mostra l'intera immagine; la cornice indica la parte visibile nella finestra immagine. Trascina la cornice per spostarti; il cursore o il campo cambiano la scala.</translation>
    </message>
</context>
<context>
    <name>TonePaletteClass</name>
    <message>
        <source>Set</source>
        <translation>Tavolozza</translation>
    </message>
</context>
<context>
    <name>Tones</name>
    <message>
        <source>Toned face cream</source>
        <translation>Crema colorata viso</translation>
    </message>
    <message>
        <source>Liquid toned cream</source>
        <translation>Fondotinta fluido</translation>
    </message>
    <message>
        <source>Blush</source>
        <translation>Fard</translation>
    </message>
    <message>
        <source>Lipstick</source>
        <translation>Rossetto</translation>
    </message>
    <message>
        <source>The sated lipstick</source>
        <translation>Rossetto intenso</translation>
    </message>
    <message>
        <source>Lipstick-lip gloss</source>
        <translation>Rossetto lucido</translation>
    </message>
    <message>
        <source>Pencil for lips</source>
        <translation>Matita labbra</translation>
    </message>
    <message>
        <source>Eye shadow</source>
        <translation>Ombretto</translation>
    </message>
    <message>
        <source>Stik-eye shadow</source>
        <translation>Ombretto in stick</translation>
    </message>
    <message>
        <source>Liquid eye shadow</source>
        <translation>Ombretto liquido</translation>
    </message>
    <message>
        <source>Liquid eye tone</source>
        <translation>Tinta liquida occhi</translation>
    </message>
    <message>
        <source>Pencil for eyes</source>
        <translation>Matita occhi</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Vexlar Brush</source>
        <translation>Pennello Vexlar</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Mano</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Zoom</translation>
    </message>
</context>
</TS>
