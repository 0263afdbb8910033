<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="en">
<context>
    <name>Brisel</name>
    <message>
        <source>Brisel preset</source>
        <translation>Predefinito Brisel</translation>
    </message>
</context>
<context>
    <name>ColorComponentClass</name>
    <message>
        <source>ColorComponent_Sliders_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Componenti colore&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Modifica i componenti del colore scelto: sposta i cursori o digita i valori. Modelli: scala di grigio, RGB, CMYK e Lab. Con un clic destro scegli il modello.</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>Scegli colore</translation>
    </message>
</context>
<context>
    <name>CombinerUIClass</name>
    <message>
        <source>General</source>
        <translation>Generale</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Metodo di fusione</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacità</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Canali</translation>
    </message>
    <message>
        <source>Blend If</source>
        <translation>Fondi se</translation>
    </message>
    <message>
        <source>This Layer</source>
        <translation>Questo livello</translation>
    </message>
    <message>
        <source>Underlying Layer</source>
        <translation>Livello sottostante</translation>
    </message>
</context>
<context>
    <name>Combiners</name>
    <message>
        <source>Pass Through</source>
        <translation>Passante</translation>
    </message>
    <message>
        <source>PassThrough_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Passante&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Solo per i gruppi: i loro livelli si fondono tra loro e con i livelli sottostanti come se non fossero raggruppati.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normale</translation>
    </message>
    <message>
        <source>Normal_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Normale&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Nessuna interazione: il livello superiore appare com'è e si fonde con quello inferiore solo tramite l'opacità.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Dissolve</source>
        <translation>Dissolvi</translation>
    </message>
    <message>
        <source>Dissolve_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Dissolvi&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Sotto l'opacità piena, alcuni pixel del livello superiore vengono nascosti a caso e lasciano vedere il livello inferiore.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Darken</source>
        <translation>Scurisci</translation>
    </message>
    <message>
        <source>Darken_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Scurisci&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;In ogni canale prevale il più scuro dei due livelli. Il bianco del livello superiore non ha effetto.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>Moltiplica</translation>
    </message>
    <message>
        <source>Multiply_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Moltiplica&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Il livello superiore scurisce quello inferiore, come due diapositive sovrapposte su un visore. Il bianco non ha effetto.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Color Burn</source>
        <translation>Brucia colore</translation>
    </message>
    <message>
        <source>ColorBurn_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Brucia colore&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Scurisce il livello inferiore aumentandone il contrasto verso il colore superiore. Il bianco non ha effetto; le ombre diventano più profonde che con Moltiplica.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Linear Burn</source>
        <translation>Brucia lineare</translation>
    </message>
    <message>
        <source>LinearBurn_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Brucia lineare&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Come Brucia colore, con un risultato più morbido: il livello inferiore è scurito in base alla luminosità di quello superiore.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Darker Color</source>
        <translation>Colore più scuro</translation>
    </message>
    <message>
        <source>DarkerColor_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Colore più scuro&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Mostra il più scuro dei due pixel, per intero e non canale per canale.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Lighten</source>
        <translation>Schiarisci</translation>
    </message>
    <message>
        <source>Lighten_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Schiarisci&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;In ogni canale prevale il più chiaro dei due livelli. Il nero del livello superiore non ha effetto.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>Scolora</translation>
    </message>
    <message>
        <source>Screen_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Scolora&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Il livello superiore schiarisce quello inferiore in base alla sua luminosità, come due proiettori sullo stesso schermo. Il nero non ha effetto.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Color Dodge</source>
        <translation>Colore scherma</translation>
    </message>
    <message>
        <source>ColorDodge_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Colore scherma&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Schiarisce il livello inferiore riducendone il contrasto verso il colore superiore. Il nero non ha effetto; le luci diventano più forti che con Scolora.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Linear Dodge</source>
        <translation>Scherma lineare</translation>
    </message>
    <message>
        <source>LinearDodge_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Scherma lineare&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Come Colore scherma, con un risultato più debole: la luminosità del livello superiore si somma a quello inferiore.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Lighter Color</source>
        <translation>Colore più chiaro</translation>
    </message>
    <message>
        <source>LighterColor_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Colore più chiaro&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Mostra il più chiaro dei due pixel, per intero e non canale per canale.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>Sovrapponi</translation>
    </message>
    <message>
        <source>Overlay_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Sovrapponi&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Moltiplica o Scolora secondo la luminosità del livello inferiore: ombre e luci mantengono la profondità mentre il livello superiore le colora.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Soft Light</source>
        <translation>Luce soffusa</translation>
    </message>
    <message>
        <source>SoftLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Luce soffusa&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;I pixel superiori più chiari del grigio medio schiariscono dolcemente l'immagine, quelli più scuri la scuriscono. Il grigio medio non ha effetto.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Hard Light</source>
        <translation>Luce intensa</translation>
    </message>
    <message>
        <source>HardLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Luce intensa&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Moltiplica dove il livello superiore è più scuro del grigio medio, Scolora dove è più chiaro, con più contrasto di Luce soffusa. Il grigio medio non ha effetto.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Linear Light</source>
        <translation>Luce lineare</translation>
    </message>
    <message>
        <source>LinearLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Luce lineare&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;I pixel superiori più chiari del grigio medio aumentano la luminosità, quelli più scuri la riducono. Il grigio medio non ha effetto.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Vivid Light</source>
        <translation>Luce vivida</translation>
    </message>
    <message>
        <source>VividLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Luce vivida&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;I pixel superiori più scuri del grigio medio aumentano il contrasto e scuriscono, quelli più chiari riducono il contrasto e schiariscono. Il grigio medio non ha effetto.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Pin Light</source>
        <translation>Luce puntiforme</translation>
    </message>
    <message>
        <source>PinLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Luce puntiforme&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;A seconda che il pixel superiore sia più chiaro o più scuro del grigio medio, sostituisce i pixel più scuri o più chiari del livello inferiore.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Hard Mix</source>
        <translation>Miscela solida</translation>
    </message>
    <message>
        <source>HardMix_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Miscela solida&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Ogni canale della somma dei livelli diventa pieno o nullo, riducendo l'immagine a otto colori puri.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Differenza</translation>
    </message>
    <message>
        <source>Difference_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Differenza&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Mostra la differenza tonale dei due livelli. Il bianco inverte il livello inferiore, il nero lo lascia invariato.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Exclusion</source>
        <translation>Esclusione</translation>
    </message>
    <message>
        <source>Exclusion_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Esclusione&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Come Differenza, con meno contrasto. Il bianco inverte il livello inferiore, il nero lo lascia invariato.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Sottrai</translation>
    </message>
    <message>
        <source>Subtract_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Sottrai&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;I valori del livello superiore vengono sottratti da quelli inferiori; i risultati negativi diventano neri.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Divide</source>
        <translation>Dividi</translation>
    </message>
    <message>
        <source>Divide_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Dividi&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;I valori del livello inferiore vengono divisi per quelli superiori; un livello diviso per sé stesso diventa bianco.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Tonalità</translation>
    </message>
    <message>
        <source>Hue_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Tonalità&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Mantiene luminosità e saturazione del livello inferiore e prende la tonalità di quello superiore.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturazione</translation>
    </message>
    <message>
        <source>Saturation_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Saturazione&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Mantiene luminosità e tonalità del livello inferiore e prende la saturazione di quello superiore.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Colore</translation>
    </message>
    <message>
        <source>Color_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Colore&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Mantiene la luminosità del livello inferiore e prende tonalità e saturazione di quello superiore.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Luminosity</source>
        <translation>Luminosità</translation>
    </message>
    <message>
        <source>Luminosity_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Luminosità&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Mantiene tonalità e saturazione del livello inferiore e prende la luminosità di quello superiore.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>CommonText</name>
    <message>
        <source>Load image from file</source>
        <translation>Apri immagine</translation>
    </message>
    <message>
        <source>LoadImage_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Apri immagine&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Apre un'immagine da elaborare. Un clic destro sul pulsante mostra i file recenti.&lt;br&gt;Puoi anche trascinare l'immagine nell'area di lavoro.</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Salva immagine con nome</translation>
    </message>
    <message>
        <source>SaveImage_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Salva immagine con nome&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Apre la finestra &lt;b&gt;Salva con nome&lt;/b&gt; per salvare l'immagine elaborata.</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Stampa</translation>
    </message>
    <message>
        <source>Print_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Stampa&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Apre la finestra &lt;b&gt;Stampa&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Guida</translation>
    </message>
    <message>
        <source>Help_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Guida&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La guida viene copiata sul computer durante l'installazione.&lt;br&gt;Il pulsante apre la guida del programma. Tasto di scelta rapida: &lt;b&gt;F1&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>Informazioni sul programma</translation>
    </message>
    <message>
        <source>Info_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Informazioni sul programma&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Apre la finestra &lt;b&gt;Informazioni&lt;/b&gt;, con la versione del programma e dove saperne di più.</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Applica</translation>
    </message>
    <message>
        <source>Apply_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Applica&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Applica il risultato all'immagine e chiude il plug-in.</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferenze</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Preferenze&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Apre la finestra &lt;b&gt;Preferenze&lt;/b&gt; per modificare le opzioni del programma.</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Esegui</translation>
    </message>
    <message>
        <source>Run_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Esegui&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Avvia l'elaborazione con le impostazioni attuali.&lt;br&gt;Se modifichi altri parametri, premi di nuovo il pulsante per elaborare l'immagine con le nuove impostazioni.</translation>
    </message>
    <message>
        <source>Cancel the result</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Cancel_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Annulla&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Chiude il plug-in senza salvare le modifiche.</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Annulla&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Annulla l'ultima operazione. Puoi annullarne diverse di seguito.</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Ripeti</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ripeti&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ripristina l'ultima operazione annullata. Puoi ripristinarne diverse di seguito.</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Elaborazione in batch</translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Elaborazione in batch&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Apre la finestra &lt;b&gt;Elaborazione in batch&lt;/b&gt; per elaborare automaticamente una serie di immagini.</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Condividi</translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Condividi&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Pubblica le immagini sui social network direttamente dal programma.</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source>Layer %1</source>
        <translation>Livello %1</translation>
    </message>
    <message>
        <source>copy</source>
        <translation>copia</translation>
    </message>
    <message>
        <source>Group %1</source>
        <translation>Gruppo %1</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>No layer selected</source>
        <translation>Nessun livello selezionato</translation>
    </message>
    <message>
        <source>More than one layer selected</source>
        <translation>Più di un livello selezionato</translation>
    </message>
    <message>
        <source>Layer inaccessible</source>
        <translation>Livello non accessibile</translation>
    </message>
    <message>
        <source>Layer data has non-raster type</source>
        <translation>Il livello non contiene pixel</translation>
    </message>
    <message>
        <source>All layer data locked</source>
        <translation>Tutti i dati del livello sono bloccati</translation>
    </message>
    <message>
        <source>Work Space not defined</source>
        <translation>Area di lavoro non definita</translation>
    </message>
    <message>
        <source>Work Space in transaction</source>
        <translation>Area di lavoro occupata</translation>
    </message>
</context>
<context>
    <name>EvalProgressBar</name>
    <message>
        <source>Cancel</source>
        <comment>progress bar button</comment>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>progress bar button</comment>
        <translation>Interrompi</translation>
    </message>
</context>
<context>
    <name>GradientEditor</name>
    <message>
        <source>Color</source>
        <translation>Colore</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacità</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Posizione</translation>
    </message>
</context>
<context>
    <name>Guidelines</name>
    <message>
        <source>Guidelines is locked</source>
        <translation>Le guide sono bloccate</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>After</source>
        <translation>Dopo</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Prima</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>%1 home page...</source>
        <translation>Home page di %1...</translation>
    </message>
</context>
<context>
    <name>Measure</name>
    <message>
        <source>pixels</source>
        <translation>pixel</translation>
    </message>
    <message>
        <source>inches</source>
        <translation>pollici</translation>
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
        <translation>punti</translation>
    </message>
    <message>
        <source>picas</source>
        <translation>pica</translation>
    </message>
    <message>
        <source>percent</source>
        <translation>percentuale</translation>
    </message>
</context>
<context>
    <name>OpenCLlayout</name>
    <message>
        <source>Cannot to use a GPU, turn off it's in options dialog</source>
        <translation>Impossibile usare la GPU. Disattivala nelle opzioni.</translation>
    </message>
</context>
<context>
    <name>PresetsComboUI</name>
    <message>
        <source>Warning</source>
        <translation>Avviso</translation>
    </message>
    <message>
        <source>This name cannot be used for a preset.</source>
        <translation>Questo nome non può essere usato per un predefinito.</translation>
    </message>
    <message>
        <source>Overwrite this preset?</source>
        <translation>Sovrascrivere questo predefinito?</translation>
    </message>
    <message>
        <source>Delete this preset?</source>
        <translation>Eliminare questo predefinito?</translation>
    </message>
    <message>
        <source>My Preset %1</source>
        <translation>Il mio predefinito %1</translation>
    </message>
</context>
<context>
    <name>PresetsComboUIClass</name>
    <message>
        <source>Presets</source>
        <translation>Predefiniti</translation>
    </message>
    <message>
        <source>button preset list TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Predefiniti&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Scegli un predefinito dall'elenco: i suoi parametri vengono impostati subito.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>button save preset TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Salva&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Salva i parametri attuali come predefinito con il nome nel campo.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>button delete preset TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Elimina&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Elimina dall'elenco il predefinito scelto.</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Ripristina</translation>
    </message>
    <message>
        <source>button reset preset TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ripristina&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Riporta i parametri a quelli del predefinito scelto.</translation>
    </message>
</context>
<context>
    <name>PresetsDialogUIClass</name>
    <message>
        <source>Import presets</source>
        <translation>Importa predefiniti</translation>
    </message>
    <message>
        <source>Export presets</source>
        <translation>Esporta predefiniti</translation>
    </message>
    <message>
        <source>Cannot read file %1:
%2.</source>
        <translation>Impossibile leggere il file %1:
%2.</translation>
    </message>
    <message>
        <source>Parse error in file %1 at line %2, column %3:
%4</source>
        <translation>Errore nel file %1, riga %2, colonna %3:
%4</translation>
    </message>
    <message>
        <source>Error opening %1:
%2</source>
        <translation>Errore durante l'apertura di %1:
%2</translation>
    </message>
    <message>
        <source>Error writing %1</source>
        <translation>Errore durante la scrittura di %1</translation>
    </message>
    <message>
        <source>User presets</source>
        <translation>Predefiniti personali</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importa</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Esporta</translation>
    </message>
    <message>
        <source>Mode: </source>
        <translation>Metodo: </translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Seleziona tutto</translation>
    </message>
    <message>
        <source>Delete all before import</source>
        <translation>Elimina tutto prima di importare</translation>
    </message>
    <message>
        <source>If preset name already used, then</source>
        <translation>Se il nome esiste già:</translation>
    </message>
    <message>
        <source>Rename And Add</source>
        <translation>Rinomina e aggiungi</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Sostituisci</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
</context>
<context>
    <name>PresetsViewUI</name>
    <message>
        <source>Remove from Favorites</source>
        <translation>Rimuovi dai preferiti</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>Aggiungi ai preferiti</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avviso</translation>
    </message>
    <message>
        <source>TAVRO presets cannot be renamed.</source>
        <translation>I predefiniti TAVRO non possono essere rinominati.</translation>
    </message>
</context>
<context>
    <name>PresetsViewUIClass</name>
    <message>
        <source>Presets</source>
        <translation>Predefiniti</translation>
    </message>
    <message>
        <source>Show TAVRO presets</source>
        <translation>Mostra predefiniti TAVRO</translation>
    </message>
    <message>
        <source>Show My presets</source>
        <translation>Mostra i miei predefiniti</translation>
    </message>
    <message>
        <source>Show liked presets only</source>
        <translation>Solo preferiti</translation>
    </message>
    <message>
        <source>Simple name list</source>
        <translation>Elenco dei nomi</translation>
    </message>
    <message>
        <source>Preview's image list</source>
        <translation>Elenco con miniature</translation>
    </message>
    <message>
        <source>Preview's image gallery</source>
        <translation>Galleria di miniature</translation>
    </message>
    <message>
        <source>Rename preset</source>
        <translation>Rinomina predefinito</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>Sposta su</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>Sposta giù</translation>
    </message>
    <message>
        <source>Delete preset</source>
        <translation>Elimina predefinito</translation>
    </message>
    <message>
        <source>Select as current for filter</source>
        <translation>Scegli per il filtro</translation>
    </message>
    <message>
        <source>Show parameters</source>
        <translation>Mostra parametri</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Auto</source>
        <translation>Automatica</translation>
    </message>
</context>
<context>
    <name>QWidget</name>
    <message>
        <source>
Please send the log file "%1" to %2.
</source>
        <translation>
Invia il file di registro «%1» a %2.
</translation>
    </message>
    <message>
        <source>No graphic 3d accelerator has been found.
</source>
        <translation>Non è stato trovato alcun acceleratore grafico 3D.
</translation>
    </message>
    <message>
        <source>Videocard &lt;%1&gt; not supported required caps:
</source>
        <translation>La scheda video &lt;%1&gt; non supporta le funzioni richieste:
</translation>
    </message>
    <message>
        <source> Too small texture size: %1x%1
</source>
        <translation> Dimensione texture troppo piccola: %1x%1
</translation>
    </message>
    <message>
        <source> Not enough blend stages: %1
</source>
        <translation> Stadi di fusione insufficienti: %1
</translation>
    </message>
    <message>
        <source> Not supported texture format: %1
</source>
        <translation> Formato texture non supportato: %1
</translation>
    </message>
    <message>
        <source> ARB_multitexture
</source>
        <translation> ARB_multitexture (mancante)
</translation>
    </message>
    <message>
        <source> XXX_texture_env_combine
</source>
        <translation> XXX_texture_env_combine (mancante)
</translation>
    </message>
</context>
<context>
    <name>QuitDialog</name>
    <message>
        <source>Attention</source>
        <translation>Attenzione</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Applica</translation>
    </message>
    <message>
        <source>&amp;Don't apply</source>
        <translation>&amp;Non applicare</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Do you want to apply the changes?</source>
        <translation>Applicare le modifiche?</translation>
    </message>
    <message>
        <source>Do you want to apply the changes to %1?</source>
        <translation>Applicare le modifiche a %1?</translation>
    </message>
</context>
<context>
    <name>ShapesLayerUIClass</name>
    <message>
        <source>Font Color</source>
        <translation>Colore testo</translation>
    </message>
    <message>
        <source>ComponentCurrentColor_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Colore attuale&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Il colore in uso. Fai clic per sceglierne un altro nel selettore colore.</translation>
    </message>
    <message>
        <source>Dither</source>
        <translation>Dithering</translation>
    </message>
    <message>
        <source>Align with Layer</source>
        <translation>Allinea al livello</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Scala</translation>
    </message>
    <message>
        <source>Intend First Line</source>
        <translation>Rientro prima riga</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>MotionAngle_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Angolo&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;La direzione della sfumatura, in gradi in senso antiorario.</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Angolo</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacità</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Smussa</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Larghezza</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Valori predefiniti</translation>
    </message>
    <message>
        <source>Shape Fill</source>
        <translation>Riempimento</translation>
    </message>
    <message>
        <source>Stroke Color</source>
        <translation>Colore traccia</translation>
    </message>
</context>
<context>
    <name>SplitPanel</name>
    <message>
        <source>To set a tab mode or anything split mode</source>
        <translation>Scegli la vista a schede o divisa</translation>
    </message>
    <message>
        <source>To swap views in split mode</source>
        <translation>Scambia le viste nella vista divisa</translation>
    </message>
    <message>
        <source>To set a color of view background</source>
        <translation>Scegli il colore di sfondo della vista</translation>
    </message>
    <message>
        <source>Run color dialog</source>
        <translation>Apri il selettore colore</translation>
    </message>
    <message>
        <source>Set custom color</source>
        <translation>Imposta colore personalizzato</translation>
    </message>
    <message>
        <source>Reset to default</source>
        <translation>Ripristina predefinito</translation>
    </message>
    <message>
        <source>Before and After on two tabs</source>
        <translation>Prima e Dopo su due schede</translation>
    </message>
    <message>
        <source>One picture split: Before on the left, After on the right</source>
        <translation>Un'immagine divisa: Prima a sinistra, Dopo a destra</translation>
    </message>
    <message>
        <source>Before and After side by side</source>
        <translation>Prima e Dopo affiancati</translation>
    </message>
    <message>
        <source>One picture split: Before above, After below</source>
        <translation>Un'immagine divisa: Prima sopra, Dopo sotto</translation>
    </message>
    <message>
        <source>Before above After</source>
        <translation>Prima sopra Dopo</translation>
    </message>
</context>
<context>
    <name>StyleName</name>
    <message>
        <source>TavroStyle</source>
        <translation>Classico</translation>
    </message>
    <message>
        <source>MidStyle</source>
        <translation>Grigio medio</translation>
    </message>
    <message>
        <source>DarkStyle</source>
        <translation>Scuro</translation>
    </message>
    <message>
        <source>ModernStyle</source>
        <translation>Moderno</translation>
    </message>
    <message>
        <source>ModernGray</source>
        <translation>Moderno grigio</translation>
    </message>
</context>
<context>
    <name>Tavro::DataView::Navigator</name>
    <message>
        <source>Navigator</source>
        <translation>Navigatore</translation>
    </message>
    <message>
        <source>Scaling</source>
        <translation>Scala</translation>
    </message>
    <message>
        <source>Reduce Scale</source>
        <translation>Riduci</translation>
    </message>
    <message>
        <source>Increase Scale</source>
        <translation>Ingrandisci</translation>
    </message>
    <message>
        <source>Fit image</source>
        <translation>Adatta immagine</translation>
    </message>
    <message>
        <source>Navigator: the whole image with a frame round the part in view. Click or drag in it to move the view; type or choose a zoom below.</source>
        <translation>Navigatore: l'intera immagine, con una cornice intorno alla parte visibile. Fai clic o trascina al suo interno per spostare la vista; digita o scegli uno zoom qui sotto.</translation>
    </message>
</context>
<context>
    <name>WarningDlgClass</name>
    <message>
        <source>WarningDlg</source>
        <translation>Avviso</translation>
    </message>
    <message>
        <source>Question, Warning or Message</source>
        <translation>Domanda, avviso o messaggio</translation>
    </message>
</context>
<context>
    <name>compileprogressuiClass</name>
    <message>
        <source>Compilation Progress</source>
        <translation>Compilazione in corso</translation>
    </message>
    <message>
        <source>Preparing for GPU acceleration...</source>
        <translation>Preparazione dell'accelerazione GPU...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avviso</translation>
    </message>
    <message>
        <source>Process will be canceled, you are assured ?</source>
        <translation>L'elaborazione verrà annullata. Sei sicuro?</translation>
    </message>
    <message>
        <source>Process is canceled, wait for end...</source>
        <translation>Annullamento in corso, attendere...</translation>
    </message>
</context>
</TS>
