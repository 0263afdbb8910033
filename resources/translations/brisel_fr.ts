<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>BriselTools</name>
    <message>
        <source>Preview Box</source>
        <translation>Aperçu rapide</translation>
    </message>
    <message>
        <source>btnPreviewBox_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Aperçu rapide&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Affiche ou masque la zone d'aperçu. Faites glisser le cadre pour examiner différentes parties de la photo.&lt;br&gt;Un clic gauche dans la zone d'aperçu compare le résultat avec l'original.&lt;br&gt;La taille de l'aperçu se règle dans les &lt;b&gt;Préférences&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Effect Area</source>
        <translation>Ajouter une zone</translation>
    </message>
    <message>
        <source>btnEffectArea_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ajouter une zone&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L'outil ajoute des zones au masque de tons. Il n'agit &lt;b&gt;que si le masque est affiché&lt;/b&gt; : affichez le masque, puis peignez.</translation>
    </message>
    <message>
        <source>No Effect Area</source>
        <translation>Retirer une zone</translation>
    </message>
    <message>
        <source>btnNoEffectArea_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Retirer une zone&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L'outil retire des zones du masque de tons. Il n'agit &lt;b&gt;que si le masque est affiché&lt;/b&gt; : affichez le masque, puis peignez.</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Gomme</translation>
    </message>
    <message>
        <source>btnEraser_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Gomme&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L'outil efface vos corrections manuelles du masque et rétablit le &lt;b&gt;masque automatique&lt;/b&gt;. Il n'agit &lt;b&gt;que si le masque est affiché&lt;/b&gt; : affichez le masque, puis peignez.</translation>
    </message>
    <message>
        <source>History Brush</source>
        <translation>Forme d'historique</translation>
    </message>
    <message>
        <source>HistoryBrush_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Forme d'historique&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L'outil rend aux zones leur état d'origine. Vous corrigez ainsi le résultat sans retoucher le masque.&lt;br&gt;&lt;br&gt;L'outil n'agit que dans l'onglet &lt;strong&gt;Après&lt;/strong&gt;.</translation>
    </message>
    <message>
        <source>Spot Remover</source>
        <translation>Correcteur de taches</translation>
    </message>
    <message>
        <source>btnSpotRemover_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Correcteur de taches&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L'outil supprime les petites imperfections et « soigne » les défauts de peau. Cliquez simplement sur le défaut.&lt;br&gt;&lt;br&gt;L'outil n'agit que dans l'onglet &lt;strong&gt;Après&lt;/strong&gt;.</translation>
    </message>
    <message>
        <source>Bleaching of a teeth</source>
        <translation>Blanchiment des dents</translation>
    </message>
    <message>
        <source>btnTeethBrush_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Blanchiment des dents&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L'outil blanchit les dents. Peignez sur les dents : les zones claires sont éclaircies et les contours préservés. Chaque nouveau passage renforce l'effet. Il convient aussi au blanc des yeux.&lt;br&gt;&lt;br&gt;L'outil n'agit que dans l'onglet &lt;strong&gt;Après&lt;/strong&gt;.</translation>
    </message>
    <message>
        <source>Red Eye Correction</source>
        <translation>Yeux rouges</translation>
    </message>
    <message>
        <source>btnRedEyeTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Yeux rouges&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L'outil corrige l'effet yeux rouges.&lt;br&gt;&lt;br&gt;Il n'agit que dans l'onglet &lt;strong&gt;Après&lt;/strong&gt;.</translation>
    </message>
    <message>
        <source>Blur Tool</source>
        <translation>Flou</translation>
    </message>
    <message>
        <source>BlurTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Flou&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L'outil réduit la netteté en diminuant le contraste des couleurs entre pixels voisins.</translation>
    </message>
</context>
<context>
    <name>BriselUIClass</name>
    <message>
        <source>grpSmoothing_HINT</source>
        <translation>Lissage</translation>
    </message>
    <message>
        <source>Smoothing</source>
        <translation>Lissage</translation>
    </message>
    <message>
        <source>hpassBase_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Niveau de lissage&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Unifie le grain de la peau. Les petits détails sont conservés.</translation>
    </message>
    <message>
        <source>Base Blur</source>
        <translation>Niveau de lissage</translation>
    </message>
    <message>
        <source>hpassDetail_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Flou&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Définit le niveau de flou. Plus la valeur est élevée, plus le grain de peau est flou et moins les petits détails sont conservés.</translation>
    </message>
    <message>
        <source>Detail Blur</source>
        <translation>Flou</translation>
    </message>
    <message>
        <source>Correction</source>
        <translation>Correction</translation>
    </message>
    <message>
        <source>correctContrast_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Contraste&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Augmente (au-dessus de 0) ou réduit (au-dessous de 0) l'écart entre les zones claires et sombres de l'image.</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contraste</translation>
    </message>
    <message>
        <source>Glow</source>
        <translation>Éclat glamour</translation>
    </message>
    <message>
        <source>effectGlowAmount_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intensité&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Définit la force de l'éclat.&lt;br&gt;L'effet donne à l'image élégance, grâce et une touche de rêve.</translation>
    </message>
    <message>
        <source>Intensity</source>
        <translation>Intensité</translation>
    </message>
    <message>
        <source>hpassBigSpotsBlur_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Grands défauts&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Augmentez la valeur pour lisser les irrégularités plus grandes (agit avec le masque de tons manuel).</translation>
    </message>
    <message>
        <source>Big Spots Blur</source>
        <translation>Grands défauts</translation>
    </message>
    <message>
        <source>hpassNoiseAmount_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Grain de peau&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ajoute un léger bruit à la peau pour un rendu plus naturel.</translation>
    </message>
    <message>
        <source>Noise Amount</source>
        <translation>Grain de peau</translation>
    </message>
    <message>
        <source>maskOpacity_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Atténuation&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mélange le masque avec l'image d'origine. Plus la valeur est faible, plus le grain de peau d'origine ressort.</translation>
    </message>
    <message>
        <source>Fade</source>
        <translation>Atténuation</translation>
    </message>
    <message>
        <source>grpTonesMask_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Masque de tons&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Le masque de tons se crée de deux façons : &lt;b&gt;Auto&lt;/b&gt; et &lt;b&gt;Manuel&lt;/b&gt;. Dans la première, le programme détecte le visage lui-même ; dans la seconde, vous choisissez la couleur de peau qui sert de base au masque. Les paramètres du masque sont réglables.</translation>
    </message>
    <message>
        <source>Tones Mask</source>
        <translation>Masque de tons</translation>
    </message>
    <message>
        <source>Making:</source>
        <translation>Mode :</translation>
    </message>
    <message>
        <source>briselLockColors_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Garder les couleurs&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cochez la case pour utiliser ces couleurs dans tous les préréglages.</translation>
    </message>
    <message>
        <source>Lock Colors</source>
        <translation>Garder les couleurs</translation>
    </message>
    <message>
        <source>briselAuto_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Masque automatique&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Au chargement d'une image, le programme crée automatiquement un masque du visage, utilisé pour corriger la peau. Par défaut, le masque est invisible. Pour l'afficher sur fond blanc, noir ou transparent, choisissez l'option voulue dans la liste.</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>briselTonesColors_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Choisir une couleur&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cliquez sur l'une des trois cases. Elle s'entoure d'un pointillé et, au-dessus de l'image, le curseur devient une pipette.&lt;br&gt;Cliquez avec la pipette sur le visage pour prélever une couleur. Un double-clic sur une case ouvre le sélecteur de couleur, un clic droit efface sa couleur.</translation>
    </message>
    <message>
        <source>briselManual_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Correction manuelle&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Dans ce mode, vous choisissez la couleur de peau sur laquelle le programme fonde le masque. Affichez le masque, choisissez la couleur et réglez les paramètres.</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuel</translation>
    </message>
    <message>
        <source>Show Mask:</source>
        <translation>Afficher le masque :</translation>
    </message>
    <message>
        <source>briselShowMask_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Afficher le masque&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Au chargement d'une image, le programme crée automatiquement un masque du visage, utilisé pour corriger la peau. Par défaut, le masque est invisible. Pour l'afficher sur fond blanc, noir ou transparent, choisissez l'option voulue dans la liste.</translation>
    </message>
    <message>
        <source>briselFuzziness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Densité&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Détermine le nombre de pixels retenus dans le masque.</translation>
    </message>
    <message>
        <source>Fuzziness</source>
        <translation>Densité</translation>
    </message>
    <message>
        <source>briselLatitude_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Plage de couleurs&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Modifie le nombre de couleurs prises en compte dans le masque.</translation>
    </message>
    <message>
        <source>Latitude</source>
        <translation>Plage de couleurs</translation>
    </message>
    <message>
        <source>briselFeathering_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Contour progressif&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Adoucit les bords du masque pour une transition plus douce entre les zones traitées.</translation>
    </message>
    <message>
        <source>Feathering</source>
        <translation>Contour progressif</translation>
    </message>
    <message>
        <source>correctSharpness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Netteté&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Règle la netteté par le contraste des pixels voisins. Les valeurs négatives adoucissent l'image, les valeurs positives l'accentuent.</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>Netteté</translation>
    </message>
    <message>
        <source>correctBrightness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Luminosité&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Règle la clarté de l'image : plus la valeur est élevée, plus l'image est claire ; plus elle est basse, plus l'image est sombre.</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Luminosité</translation>
    </message>
    <message>
        <source>correctHue_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Teinte&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Modifie la teinte des couleurs.</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Teinte</translation>
    </message>
    <message>
        <source>correctSaturation_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Saturation&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Modifie l'intensité des couleurs, du gris neutre à la couleur la plus vive.</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>Effets</translation>
    </message>
    <message>
        <source>Vignette</source>
        <translation>Vignetage</translation>
    </message>
    <message>
        <source>effectVintageColor_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Couleur&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Choisissez la couleur du vignetage.</translation>
    </message>
    <message>
        <source>effectVintageAmount_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intensité&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La quantité de couleur du vignetage.</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Quantité</translation>
    </message>
    <message>
        <source>effectVintageMidpoint_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Éloignement&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Détermine à quelle distance du centre de l'image l'assombrissement commence.</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Éloignement</translation>
    </message>
    <message>
        <source>effectVintageRoundness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Forme&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Modifie la forme de la zone non assombrie : avec des valeurs négatives, un rectangle aux coins arrondis ; avec des valeurs positives, un cercle.</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Forme</translation>
    </message>
    <message>
        <source>effectVintageFeather_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Transition douce&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Règle la douceur de la limite entre le bord assombri et le centre. Plus la valeur est élevée, plus le fondu est progressif.</translation>
    </message>
    <message>
        <source>Smoothness</source>
        <translation>Transition douce</translation>
    </message>
    <message>
        <source>effectVintageShift_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Emplacement&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Déplacez le repère blanc pour décaler le vignetage. Les champs X et Y indiquent les coordonnées du centre.</translation>
    </message>
    <message>
        <source>toolRestoreFrom_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Mode de restauration&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Choisissez le mode :&lt;br&gt;&lt;b&gt;Revenir à l'original&lt;/b&gt; : rend l'état d'origine et aide à corriger le résultat sans retoucher le masque.&lt;br&gt;&lt;b&gt;Corriger les pinceaux&lt;/b&gt; : corrige le résultat des pinceaux de retouche en gardant l'effet obtenu lors du premier traitement.</translation>
    </message>
    <message>
        <source>Restore from</source>
        <translation>Mode :</translation>
    </message>
    <message>
        <source>toolBrushSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Taille&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Modifie le diamètre de l'outil.</translation>
    </message>
    <message>
        <source>Brush Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>toolHardness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Dureté&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Définit le flou des bords de l'outil. Plus la valeur est faible, plus les bords sont flous.</translation>
    </message>
    <message>
        <source>Hardness</source>
        <translation>Dureté</translation>
    </message>
    <message>
        <source>toolPressure_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pression&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Règle la force avec laquelle l'outil agit sur l'image.</translation>
    </message>
    <message>
        <source>Pressure</source>
        <translation>Pression</translation>
    </message>
    <message>
        <source>toolEdgeSmooth_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Lissage&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Règle la douceur des bords du trait.</translation>
    </message>
    <message>
        <source>Edge Smooth</source>
        <translation>Lissage</translation>
    </message>
    <message>
        <source>toolTolerance_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Tolérance&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Définit la sensibilité de l'outil : plus la valeur est élevée, plus les zones modifiées sont nombreuses.</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Tolérance</translation>
    </message>
    <message>
        <source>toolOpacity_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Opacité&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La force du trait : plus la valeur est faible, moins le trait modifie l'image.</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>toolPatchSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Taille&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Modifie le diamètre de l'outil.</translation>
    </message>
    <message>
        <source>Patch Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>toolBrushMode_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Mode de fusion&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Comment la couleur se pose sur la peau : &lt;b&gt;Incrustation&lt;/b&gt; garde le grain et le modelé, &lt;b&gt;Normal&lt;/b&gt; les couvre.</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Mode de fusion</translation>
    </message>
    <message>
        <source>toolLipGloss_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Brillant à lèvres&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Donne aux lèvres un éclat brillant.</translation>
    </message>
    <message>
        <source>Lip Gloss</source>
        <translation>Brillant à lèvres</translation>
    </message>
    <message>
        <source>toolPupilSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Taille de la pupille&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La taille de la pupille recherchée par l'outil, en pourcentage de la zone sélectionnée.</translation>
    </message>
    <message>
        <source>Pupil Size</source>
        <translation>Taille de la pupille</translation>
    </message>
    <message>
        <source>toolBlurRadius_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Rayon&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L'intensité de l'effet : il définit la zone prise en compte pour le flou. Plus la valeur est élevée, plus le rayon du flou est grand.</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Rayon</translation>
    </message>
    <message>
        <source>Aligned</source>
        <translation>Aligné</translation>
    </message>
    <message>
        <source>Horizontal Flip</source>
        <translation>Symétrie horizontale</translation>
    </message>
    <message>
        <source>Vertical Flip</source>
        <translation>Symétrie verticale</translation>
    </message>
    <message>
        <source>Scaling, %</source>
        <translation>Échelle, %</translation>
    </message>
    <message>
        <source>toolDefaults_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Valeurs par défaut&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Rétablit les réglages par défaut.</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Valeurs par défaut</translation>
    </message>
    <message>
        <source>Preview window size (pixels)</source>
        <translation>Taille de l'aperçu (pixels)</translation>
    </message>
    <message>
        <source>Result must be ready. Press 'Run', please.</source>
        <translation>Le résultat doit être prêt. Cliquez sur « Exécuter ».</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Repeat the changes made with Retouching Tools ?</source>
        <translation>Répéter les modifications faites avec les outils de retouche ?</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Masqué</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Fond blanc</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Fond noir</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>Fond transparent</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>Incrustation</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Original image</source>
        <translation>Revenir à l'original</translation>
    </message>
    <message>
        <source>Result of processing</source>
        <translation>Corriger les pinceaux</translation>
    </message>
    <message>
        <source>Run Options</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Tool Options</source>
        <translation>Options de l'outil</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>Force</translation>
    </message>
    <message>
        <source>toolStrength_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Force&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L'intensité de l'effet.</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Aligned</source>
        <comment>HealingBrush</comment>
        <translation>Aligné</translation>
    </message>
    <message>
        <source>HealingBrush_HINT_Aligned</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Aligné&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Case cochée, le point source suit le pinceau d'un trait à l'autre ; décochée, chaque trait repart du même point source.</translation>
    </message>
    <message>
        <source>Horizontal Flip</source>
        <comment>CloneStamp</comment>
        <translation>Symétrie horizontale</translation>
    </message>
    <message>
        <source>Vertical Flip</source>
        <comment>CloneStamp</comment>
        <translation>Symétrie verticale</translation>
    </message>
    <message>
        <source>Scaling, %</source>
        <comment>CloneStamp</comment>
        <translation>Échelle, %</translation>
    </message>
    <message>
        <source>CloneStamp_HINT_flipHor</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Symétrie horizontale&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Inverse la zone copiée de gauche à droite.</translation>
    </message>
    <message>
        <source>CloneStamp_HINT_flipVert</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Symétrie verticale&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Inverse la zone copiée de haut en bas.</translation>
    </message>
    <message>
        <source>CloneStamp_HINT_Scaling</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Échelle, %&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La taille de la zone copiée en pourcentage de la source.</translation>
    </message>
    <message>
        <source>Point Sample</source>
        <translation>Échantillon ponctuel</translation>
    </message>
    <message>
        <source>3 x 3 Average</source>
        <translation>Moyenne 3 x 3</translation>
    </message>
    <message>
        <source>5 x 5 Average</source>
        <translation>Moyenne 5 x 5</translation>
    </message>
    <message>
        <source>11 x 11 Average</source>
        <translation>Moyenne 11 x 11</translation>
    </message>
    <message>
        <source>31 x 31 Average</source>
        <translation>Moyenne 31 x 31</translation>
    </message>
    <message>
        <source>51 x 51 Average</source>
        <translation>Moyenne 51 x 51</translation>
    </message>
    <message>
        <source>Show Sampling Ring</source>
        <translation>Afficher l'anneau d'échantillonnage</translation>
    </message>
    <message>
        <source>Restore data not defined or not valid.</source>
        <translation>Les données de restauration sont absentes ou non valides.</translation>
    </message>
    <message>
        <source>Restore data have different color mode.</source>
        <translation>Les données de restauration ont un autre mode colorimétrique.</translation>
    </message>
    <message>
        <source>Restore data have different bit depth.</source>
        <translation>Les données de restauration ont une autre profondeur de couleur.</translation>
    </message>
    <message>
        <source>Select an image source: hold down the Alt-key and then click on the area.</source>
        <translation>Choisissez une source : maintenez la touche Alt enfoncée et cliquez sur la zone.</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>Not applicable to the mask</source>
        <translation>Non applicable au masque</translation>
    </message>
    <message>
        <source>Not applicable to current channel set</source>
        <translation>Non applicable aux couches actuelles</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>VexlarBrush_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pinceau Vexlar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L'outil copie une partie de l'image et adapte la copie aux couleurs, aux tons et à la texture du nouveau fond.&lt;br&gt;Pour définir la source, maintenez la touche &lt;b&gt;Alt&lt;/b&gt; (Windows) ou &lt;b&gt;Option&lt;/b&gt; (Mac) et cliquez sur la zone à cloner.</translation>
    </message>
    <message>
        <source>HandTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Main&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Fait défiler la partie visible de l'image dans la fenêtre. Placez le curseur sur l'image, maintenez le bouton gauche et déplacez l'image.&lt;br&gt;Vous pouvez aussi maintenir la barre d'espace et faire glisser l'image avec le bouton gauche.</translation>
    </message>
    <message>
        <source>ZoomTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Loupe&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L'outil modifie l'échelle d'affichage. Tracez un rectangle en maintenant le bouton gauche : cette zone est agrandie à la taille de la fenêtre d'image.</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>%1 help</source>
        <translation>Aide de %1</translation>
    </message>
    <message>
        <source>%1 retouches portraits: it smooths skin and keeps its texture, corrects tone and colour, adds glow and a vignette, and offers brushes for the small repairs a portrait needs. It runs inside the program that opened the picture, in a window of its own or as a batch run.</source>
        <translation>%1 retouche les portraits : il lisse la peau en préservant sa texture, corrige les tons et les couleurs, ajoute de l'éclat et un vignettage, et propose des pinceaux pour les petites retouches dont un portrait a besoin. Il fonctionne dans le programme qui a ouvert l'image, dans sa propre fenêtre ou en traitement par lots.</translation>
    </message>
    <message>
        <source>The window</source>
        <translation>La fenêtre</translation>
    </message>
    <message>
        <source>&lt;b&gt;Top bar&lt;/b&gt;: import and export presets, undo and redo, the modes %1 and %2, run, apply, help and the options.</source>
        <translation>&lt;b&gt;Barre supérieure&lt;/b&gt; : importer et exporter des préréglages, annuler et rétablir, les modes %1 et %2, exécuter, appliquer, l'aide et les options.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Tools&lt;/b&gt; on the left edge, with the buttons of the split view below them.</source>
        <translation>&lt;b&gt;Outils&lt;/b&gt; sur le bord gauche, avec en dessous les boutons de la vue partagée.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Image view&lt;/b&gt; in the middle: the picture before (%1) and after (%2) retouching, as two tabs, side by side or one above the other.</source>
        <translation>&lt;b&gt;Vue de l'image&lt;/b&gt; au centre : l'image avant (%1) et après (%2) la retouche, en deux onglets, côte à côte ou l'une au-dessus de l'autre.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Settings panel&lt;/b&gt; below it: the presets box, the skin smoothing sliders, the tone mask and the run options.</source>
        <translation>&lt;b&gt;Panneau des réglages&lt;/b&gt; en dessous : la liste des préréglages, les curseurs du lissage de la peau, le masque de tons et les options d'exécution.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Hints&lt;/b&gt;: the text beside the panel explains the control under the pointer.</source>
        <translation>&lt;b&gt;Conseils&lt;/b&gt; : le texte à côté du panneau explique l'élément sous le pointeur.</translation>
    </message>
    <message>
        <source>Moving a slider recomputes the preview at once. %1 (%2) computes the whole picture; %3 (%4) sends the result back and closes the window.</source>
        <translation>Déplacer un curseur recalcule aussitôt l'aperçu. %1 (%2) calcule l'image entière ; %3 (%4) renvoie le résultat et ferme la fenêtre.</translation>
    </message>
    <message>
        <source>The size of the quick preview area is set in the %1 dialog.</source>
        <translation>La taille de l'aperçu se règle dans la boîte de dialogue %1.</translation>
    </message>
    <message>
        <source>To define the image source, hold down %1 and left-click on the area to clone.</source>
        <translation>Pour définir la source, maintenez la touche %1 enfoncée et cliquez sur la zone à cloner.</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Outils</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>Outil</translation>
    </message>
    <message>
        <source>What it does</source>
        <translation>Ce qu'il fait</translation>
    </message>
    <message>
        <source>The options of the chosen tool (its size, hardness, pressure and the like) open in a pop-up when you click the right mouse button in the picture. %1 and %2 make the brush smaller or larger.</source>
        <translation>Les options de l'outil choisi (taille, dureté, pression, etc.) s'ouvrent dans une fenêtre contextuelle quand vous cliquez avec le bouton droit de la souris dans l'image. %1 et %2 réduisent ou agrandissent le pinceau.</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Préréglages</translation>
    </message>
    <message>
        <source>A preset holds the settings of the panel. The presets box above the sliders chooses one; once you move a slider, the box offers a name for a preset of your own: %1 stores it, %2 sets the sliders back to the chosen preset, %3 removes a preset of your own. The mode %4 shows every preset on your picture, as a list or as a grid; the heart marks your favourites.</source>
        <translation>Un préréglage contient les réglages du panneau. La liste des préréglages au-dessus des curseurs en choisit un ; dès que vous déplacez un curseur, la liste propose un nom pour votre propre préréglage : %1 l'enregistre, %2 ramène les curseurs au préréglage choisi, %3 supprime un de vos préréglages. Le mode %4 montre chaque préréglage sur votre image, en liste ou en grille ; le cœur marque vos favoris.</translation>
    </message>
    <message>
        <source>Keys and mouse</source>
        <translation>Touches et souris</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Touches</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Commande</translation>
    </message>
    <message>
        <source>Mouse wheel</source>
        <translation>Molette de la souris</translation>
    </message>
    <message>
        <source>Scrolls the picture up and down</source>
        <translation>Fait défiler l'image vers le haut et vers le bas</translation>
    </message>
    <message>
        <source>%1 + mouse wheel</source>
        <translation>%1 + molette de la souris</translation>
    </message>
    <message>
        <source>Scrolls the picture sideways</source>
        <translation>Fait défiler l'image latéralement</translation>
    </message>
    <message>
        <source>Zooms in and out around the pointer</source>
        <translation>Zoome et dézoome autour du pointeur</translation>
    </message>
    <message>
        <source>%1 (held)</source>
        <translation>%1 (maintenue)</translation>
    </message>
    <message>
        <source>Moves the view with the mouse while another tool is chosen</source>
        <translation>Déplace la vue avec la souris pendant qu'un autre outil est choisi</translation>
    </message>
    <message>
        <source>%1 and %2 take back and repeat brush strokes and changes of the mask. Moves of the sliders are not undone: %3 in the presets box sets the sliders back to the chosen preset.</source>
        <translation>%1 et %2 annulent et rétablissent les coups de pinceau et les modifications du masque. Les mouvements des curseurs ne sont pas annulés : %3 dans la liste des préréglages ramène les curseurs au préréglage choisi.</translation>
    </message>
    <message>
        <source>Batch mode</source>
        <translation>Traitement par lots</translation>
    </message>
    <message>
        <source>When the host runs %1 without its window, for example on many pictures in turn, %1 applies the settings it was given to the whole picture and shows only a progress window. Closing that window cancels the run and leaves the picture as it was.</source>
        <translation>Quand l'hôte exécute %1 sans sa fenêtre, par exemple sur de nombreuses images à la suite, %1 applique à l'image entière les réglages reçus et n'affiche qu'une fenêtre de progression. Fermer cette fenêtre annule le traitement et laisse l'image telle qu'elle était.</translation>
    </message>
    <message>
        <source>%1 at the top right: the whole picture with a frame around the part the view shows.</source>
        <translation>%1 en haut à droite : l'image entière, avec un cadre autour de la partie que montre la vue.</translation>
    </message>
</context>
<context>
    <name>HotkeysUI</name>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Exécuter</translation>
    </message>
    <message>
        <source>Apply Image</source>
        <translation>Appliquer à l'image</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <source>Size down</source>
        <translation>Réduire la taille</translation>
    </message>
    <message>
        <source>Size up</source>
        <translation>Augmenter la taille</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Loupe</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>Before</source>
        <translation>Avant</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Après</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>Apply</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Exécuter</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>&amp;Aide...</translation>
    </message>
    <message>
        <source>TAVRO web-site</source>
        <translation>Site web de TAVRO</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Préférences...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>Page d'accueil de %1...</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Interface Scale</source>
        <translation>Échelle de l'interface</translation>
    </message>
    <message>
        <source>Interface Theme</source>
        <translation>Thème de l'interface</translation>
    </message>
    <message>
        <source>Initial Scale:</source>
        <translation>Zoom initial :</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>Ajuster à la fenêtre</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100 %</translation>
    </message>
    <message>
        <source>Preview window size (pixels)</source>
        <translation>Taille de l'aperçu (pixels)</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Fichiers récents</translation>
    </message>
    <message>
        <source>Hints Panel</source>
        <translation>Panneau d'aide</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Verrouiller la barre de commandes</translation>
    </message>
    <message>
        <source>Use GPU</source>
        <translation>Utiliser le GPU</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Under Settings Panel</source>
        <translation>Sous les réglages</translation>
    </message>
    <message>
        <source>Under Image Window</source>
        <translation>Sous la fenêtre d'image</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Masquer</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Bienvenue&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Choisissez un outil à gauche ou modifiez les paramètres à droite ; l'onglet &lt;b&gt;Après&lt;/b&gt; montre le résultat. Survolez une commande pour lire ici à quoi elle sert. Cliquez sur &lt;b&gt;Appliquer&lt;/b&gt; pour renvoyer le résultat et fermer la fenêtre.</translation>
    </message>
    <message>
        <source>Error loading image data from host application</source>
        <translation>Erreur lors du chargement de l'image depuis l'application hôte</translation>
    </message>
    <message>
        <source>Error saving image data back to host application</source>
        <translation>Erreur lors du renvoi de l'image à l'application hôte</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>Warning</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Import presets</source>
        <translation>Importer des préréglages</translation>
    </message>
    <message>
        <source>BTN_LOAD_PRESET_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Importer des préréglages&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ajoute à la liste les préréglages d'un fichier.</translation>
    </message>
    <message>
        <source>Export presets</source>
        <translation>Exporter des préréglages</translation>
    </message>
    <message>
        <source>BTN_SAVE_PRESET_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Exporter des préréglages&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Enregistre les préréglages choisis dans un fichier.</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Parameters_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Paramètres&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Affiche tous les paramètres de la retouche : lissage, masque de tons, correction et effets.</translation>
    </message>
    <message>
        <source>Brisel</source>
        <translation>Brisel</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Express</source>
        <translation>Rapide</translation>
    </message>
    <message>
        <source>btnExpress_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Rapide&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Affiche les paramètres essentiels pour une retouche rapide.</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Avancé</translation>
    </message>
    <message>
        <source>btnAdvanced_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Paramètres&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Affiche tous les paramètres de la retouche.</translation>
    </message>
    <message>
        <source>Presets</source>
        <comment>Top mode button</comment>
        <translation>Préréglages</translation>
    </message>
    <message>
        <source>Gallery_button_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Préréglages&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ouvre la galerie des préréglages avec un aperçu de chacun sur votre image. Double-cliquez sur un préréglage pour l'appliquer.</translation>
    </message>
    <message>
        <source>MAINVIEW_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Fenêtre d'image&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L'onglet &lt;b&gt;Avant&lt;/b&gt; montre l'image d'origine, l'onglet &lt;b&gt;Après&lt;/b&gt; le résultat. La molette fait défiler ; zoomez avec la Loupe ou Alt + molette.</translation>
    </message>
</context>
<context>
    <name>PresetsComboUIClass</name>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Error loading image data from host application</source>
        <translation>Erreur lors du chargement de l'image depuis l'application hôte</translation>
    </message>
    <message>
        <source>Brisel processing image</source>
        <translation>Brisel traite l'image</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>Annulé par l'utilisateur</translation>
    </message>
</context>
<context>
    <name>TBriselActionSet</name>
    <message>
        <source>No program on this computer opens the page. Open this address in a web browser:</source>
        <translation>Aucun programme de cet ordinateur n'ouvre la page. Ouvrez cette adresse dans un navigateur web :</translation>
    </message>
</context>
<context>
    <name>Tavro::DataView::Navigator</name>
    <message>
        <source>Navigator</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Navigation&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Montre toute l'image ; le cadre indique la partie affichée dans la fenêtre d'image. Faites glisser le cadre pour parcourir l'image ; le curseur ou le champ changent l'échelle.</translation>
    </message>
</context>
<context>
    <name>TonePaletteClass</name>
    <message>
        <source>Set</source>
        <translation>Palette</translation>
    </message>
</context>
<context>
    <name>Tones</name>
    <message>
        <source>Toned face cream</source>
        <translation>Crème teintée</translation>
    </message>
    <message>
        <source>Liquid toned cream</source>
        <translation>Fond de teint fluide</translation>
    </message>
    <message>
        <source>Blush</source>
        <translation>Fard à joues</translation>
    </message>
    <message>
        <source>Lipstick</source>
        <translation>Rouge à lèvres</translation>
    </message>
    <message>
        <source>The sated lipstick</source>
        <translation>Rouge à lèvres intense</translation>
    </message>
    <message>
        <source>Lipstick-lip gloss</source>
        <translation>Rouge à lèvres brillant</translation>
    </message>
    <message>
        <source>Pencil for lips</source>
        <translation>Crayon à lèvres</translation>
    </message>
    <message>
        <source>Eye shadow</source>
        <translation>Fard à paupières</translation>
    </message>
    <message>
        <source>Stik-eye shadow</source>
        <translation>Fard à paupières en stick</translation>
    </message>
    <message>
        <source>Liquid eye shadow</source>
        <translation>Fard à paupières liquide</translation>
    </message>
    <message>
        <source>Liquid eye tone</source>
        <translation>Teinte liquide pour les yeux</translation>
    </message>
    <message>
        <source>Pencil for eyes</source>
        <translation>Crayon pour les yeux</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Vexlar Brush</source>
        <translation>Pinceau Vexlar</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Main</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Loupe</translation>
    </message>
</context>
</TS>
