<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>Brisel</name>
    <message>
        <source>Brisel preset</source>
        <translation>Préréglage Brisel</translation>
    </message>
</context>
<context>
    <name>ColorComponentClass</name>
    <message>
        <source>ColorComponent_Sliders_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Composantes de couleur&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Modifiez les composantes de la couleur choisie : déplacez les curseurs ou saisissez des valeurs. Modèles : niveaux de gris, RVB, CMJN et Lab. Un clic droit permet de choisir le modèle.</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>Choisir une couleur</translation>
    </message>
</context>
<context>
    <name>CombinerUIClass</name>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Mode de fusion</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Couches</translation>
    </message>
    <message>
        <source>Blend If</source>
        <translation>Fusion si</translation>
    </message>
    <message>
        <source>This Layer</source>
        <translation>Ce calque</translation>
    </message>
    <message>
        <source>Underlying Layer</source>
        <translation>Calque sous-jacent</translation>
    </message>
</context>
<context>
    <name>Combiners</name>
    <message>
        <source>Pass Through</source>
        <translation>Transfert</translation>
    </message>
    <message>
        <source>PassThrough_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Transfert&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Pour un groupe seulement : ses calques se fondent entre eux et avec les calques inférieurs comme s'ils n'étaient pas groupés.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Normal_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Normal&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Aucune interaction : le calque supérieur apparaît tel quel et ne se mêle au calque inférieur que par son opacité.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Dissolve</source>
        <translation>Fondu</translation>
    </message>
    <message>
        <source>Dissolve_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Fondu&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;En dessous de l'opacité maximale, des pixels du calque supérieur sont masqués au hasard et laissent voir le calque inférieur.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Darken</source>
        <translation>Obscurcir</translation>
    </message>
    <message>
        <source>Darken_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Obscurcir&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Dans chaque couche, le plus foncé des deux calques l'emporte. Le blanc du calque supérieur est sans effet.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>Produit</translation>
    </message>
    <message>
        <source>Multiply_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Produit&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Le calque supérieur assombrit le calque inférieur, comme deux diapositives superposées sur une table lumineuse. Le blanc est sans effet.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Color Burn</source>
        <translation>Densité couleur +</translation>
    </message>
    <message>
        <source>ColorBurn_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Densité couleur +&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Assombrit le calque inférieur en augmentant son contraste vers la couleur supérieure. Le blanc est sans effet ; les ombres sont plus profondes qu'avec Produit.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Linear Burn</source>
        <translation>Densité linéaire +</translation>
    </message>
    <message>
        <source>LinearBurn_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Densité linéaire +&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Comme Densité couleur +, avec un résultat plus doux : le calque inférieur est assombri selon la luminosité du calque supérieur.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Darker Color</source>
        <translation>Couleur plus foncée</translation>
    </message>
    <message>
        <source>DarkerColor_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Couleur plus foncée&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Affiche le plus foncé des deux pixels, en entier plutôt que couche par couche.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Lighten</source>
        <translation>Éclaircir</translation>
    </message>
    <message>
        <source>Lighten_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Éclaircir&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Dans chaque couche, le plus clair des deux calques l'emporte. Le noir du calque supérieur est sans effet.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>Superposition</translation>
    </message>
    <message>
        <source>Screen_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Superposition&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Le calque supérieur éclaircit le calque inférieur selon sa luminosité, comme deux projecteurs sur un même écran. Le noir est sans effet.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Color Dodge</source>
        <translation>Densité couleur -</translation>
    </message>
    <message>
        <source>ColorDodge_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Densité couleur -&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Éclaircit le calque inférieur en réduisant son contraste vers la couleur supérieure. Le noir est sans effet ; les hautes lumières sont plus fortes qu'avec Superposition.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Linear Dodge</source>
        <translation>Densité linéaire -</translation>
    </message>
    <message>
        <source>LinearDodge_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Densité linéaire -&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Comme Densité couleur -, avec un résultat plus faible : la luminosité du calque supérieur s'ajoute au calque inférieur.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Lighter Color</source>
        <translation>Couleur plus claire</translation>
    </message>
    <message>
        <source>LighterColor_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Couleur plus claire&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Affiche le plus clair des deux pixels, en entier plutôt que couche par couche.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>Incrustation</translation>
    </message>
    <message>
        <source>Overlay_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Incrustation&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Produit ou Superposition selon la luminosité du calque inférieur : ses ombres et ses hautes lumières gardent leur profondeur tandis que le calque supérieur les colore.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Soft Light</source>
        <translation>Lumière tamisée</translation>
    </message>
    <message>
        <source>SoftLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Lumière tamisée&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Les pixels supérieurs plus clairs que le gris moyen éclaircissent doucement l'image, les plus foncés l'assombrissent. Le gris moyen est sans effet.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Hard Light</source>
        <translation>Lumière crue</translation>
    </message>
    <message>
        <source>HardLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Lumière crue&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Produit là où le calque supérieur est plus foncé que le gris moyen, Superposition là où il est plus clair, avec plus de contraste que Lumière tamisée. Le gris moyen est sans effet.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Linear Light</source>
        <translation>Lumière linéaire</translation>
    </message>
    <message>
        <source>LinearLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Lumière linéaire&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Les pixels supérieurs plus clairs que le gris moyen augmentent la luminosité, les plus foncés la diminuent. Le gris moyen est sans effet.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Vivid Light</source>
        <translation>Lumière vive</translation>
    </message>
    <message>
        <source>VividLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Lumière vive&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Les pixels supérieurs plus foncés que le gris moyen augmentent le contraste et assombrissent, les plus clairs réduisent le contraste et éclaircissent. Le gris moyen est sans effet.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Pin Light</source>
        <translation>Lumière ponctuelle</translation>
    </message>
    <message>
        <source>PinLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Lumière ponctuelle&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Selon que le pixel supérieur est plus clair ou plus foncé que le gris moyen, il remplace les pixels plus foncés ou plus clairs du calque inférieur.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Hard Mix</source>
        <translation>Mélange maximal</translation>
    </message>
    <message>
        <source>HardMix_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Mélange maximal&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Chaque couche de la somme des calques devient pleine ou nulle, ce qui réduit l'image à huit couleurs pures.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Différence</translation>
    </message>
    <message>
        <source>Difference_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Différence&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Montre l'écart tonal entre les deux calques. Le blanc inverse le calque inférieur, le noir le laisse inchangé.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Exclusion</source>
        <translation>Exclusion</translation>
    </message>
    <message>
        <source>Exclusion_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Exclusion&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Comme Différence, avec moins de contraste. Le blanc inverse le calque inférieur, le noir le laisse inchangé.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Soustraction</translation>
    </message>
    <message>
        <source>Subtract_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Soustraction&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Les valeurs du calque supérieur sont soustraites de celles du calque inférieur ; les résultats négatifs deviennent noirs.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Divide</source>
        <translation>Division</translation>
    </message>
    <message>
        <source>Divide_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Division&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Les valeurs du calque inférieur sont divisées par celles du calque supérieur ; un calque divisé par lui-même devient blanc.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Teinte</translation>
    </message>
    <message>
        <source>Hue_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Teinte&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Garde la luminosité et la saturation du calque inférieur et prend la teinte du calque supérieur.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Saturation_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Saturation&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Garde la luminosité et la teinte du calque inférieur et prend la saturation du calque supérieur.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Color_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Couleur&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Garde la luminosité du calque inférieur et prend la teinte et la saturation du calque supérieur.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Luminosity</source>
        <translation>Luminosité</translation>
    </message>
    <message>
        <source>Luminosity_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Luminosité&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Garde la teinte et la saturation du calque inférieur et prend la luminosité du calque supérieur.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>CommonText</name>
    <message>
        <source>Load image from file</source>
        <translation>Ouvrir une image</translation>
    </message>
    <message>
        <source>LoadImage_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ouvrir une image&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ouvre une image à traiter. Un clic droit sur le bouton affiche les fichiers récents.&lt;br&gt;Vous pouvez aussi faire glisser l'image dans l'espace de travail.</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Enregistrer l'image sous</translation>
    </message>
    <message>
        <source>SaveImage_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Enregistrer l'image sous&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ouvre la boîte &lt;b&gt;Enregistrer sous&lt;/b&gt; pour enregistrer l'image traitée.</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Print_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Imprimer&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ouvre la boîte de dialogue &lt;b&gt;Imprimer&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Help_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Aide&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;L'aide est copiée sur votre ordinateur lors de l'installation.&lt;br&gt;Le bouton ouvre l'aide du programme. Raccourci : &lt;b&gt;F1&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>À propos du programme</translation>
    </message>
    <message>
        <source>Info_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;À propos du programme&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ouvre la fenêtre &lt;b&gt;À propos&lt;/b&gt;, qui indique la version du programme et où en savoir plus.</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>Apply_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Appliquer&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Applique le résultat à l'image et ferme le module externe.</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Préférences&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ouvre la boîte &lt;b&gt;Préférences&lt;/b&gt; pour modifier les options du programme.</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Exécuter</translation>
    </message>
    <message>
        <source>Run_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Exécuter&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Lance le traitement avec les réglages actuels.&lt;br&gt;Si vous modifiez d'autres paramètres, cliquez de nouveau sur le bouton pour traiter l'image avec les nouveaux réglages.</translation>
    </message>
    <message>
        <source>Cancel the result</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Cancel_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Annuler&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ferme le module externe sans enregistrer les modifications.</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Annuler&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Annule la dernière opération. Vous pouvez annuler plusieurs opérations d'affilée.</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Rétablir&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Rétablit la dernière opération annulée. Vous pouvez en rétablir plusieurs d'affilée.</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Traitement par lots</translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Traitement par lots&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ouvre la boîte &lt;b&gt;Traitement par lots&lt;/b&gt; pour traiter automatiquement une série d'images.</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Partager</translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Partager&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Publie vos images sur les réseaux sociaux directement depuis le programme.</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source>Layer %1</source>
        <translation>Calque %1</translation>
    </message>
    <message>
        <source>copy</source>
        <translation>copie</translation>
    </message>
    <message>
        <source>Group %1</source>
        <translation>Groupe %1</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>No layer selected</source>
        <translation>Aucun calque sélectionné</translation>
    </message>
    <message>
        <source>More than one layer selected</source>
        <translation>Plusieurs calques sélectionnés</translation>
    </message>
    <message>
        <source>Layer inaccessible</source>
        <translation>Calque inaccessible</translation>
    </message>
    <message>
        <source>Layer data has non-raster type</source>
        <translation>Le calque ne contient pas de pixels</translation>
    </message>
    <message>
        <source>All layer data locked</source>
        <translation>Toutes les données du calque sont verrouillées</translation>
    </message>
    <message>
        <source>Work Space not defined</source>
        <translation>Espace de travail non défini</translation>
    </message>
    <message>
        <source>Work Space in transaction</source>
        <translation>Espace de travail occupé</translation>
    </message>
</context>
<context>
    <name>EvalProgressBar</name>
    <message>
        <source>Cancel</source>
        <comment>progress bar button</comment>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>progress bar button</comment>
        <translation>Arrêter</translation>
    </message>
</context>
<context>
    <name>GradientEditor</name>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Emplacement</translation>
    </message>
</context>
<context>
    <name>Guidelines</name>
    <message>
        <source>Guidelines is locked</source>
        <translation>Les repères sont verrouillés</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>After</source>
        <translation>Après</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Avant</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>%1 home page...</source>
        <translation>Page d'accueil de %1...</translation>
    </message>
</context>
<context>
    <name>Measure</name>
    <message>
        <source>pixels</source>
        <translation>pixels</translation>
    </message>
    <message>
        <source>inches</source>
        <translation>pouces</translation>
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
        <translation>points</translation>
    </message>
    <message>
        <source>picas</source>
        <translation>picas</translation>
    </message>
    <message>
        <source>percent</source>
        <translation>pourcentage</translation>
    </message>
</context>
<context>
    <name>OpenCLlayout</name>
    <message>
        <source>Cannot to use a GPU, turn off it's in options dialog</source>
        <translation>Impossible d'utiliser le GPU. Désactivez-le dans les options.</translation>
    </message>
</context>
<context>
    <name>PresetsComboUI</name>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>This name cannot be used for a preset.</source>
        <translation>Ce nom ne peut pas être utilisé pour un préréglage.</translation>
    </message>
    <message>
        <source>Overwrite this preset?</source>
        <translation>Remplacer ce préréglage ?</translation>
    </message>
    <message>
        <source>Delete this preset?</source>
        <translation>Supprimer ce préréglage ?</translation>
    </message>
    <message>
        <source>My Preset %1</source>
        <translation>Mon préréglage %1</translation>
    </message>
</context>
<context>
    <name>PresetsComboUIClass</name>
    <message>
        <source>Presets</source>
        <translation>Préréglages</translation>
    </message>
    <message>
        <source>button preset list TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Préréglages&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Choisissez un préréglage dans la liste : ses paramètres sont appliqués aussitôt.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>button save preset TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Enregistrer&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Enregistre les paramètres actuels comme préréglage sous le nom saisi.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>button delete preset TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Supprimer&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Supprime de la liste le préréglage choisi.</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>button reset preset TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Réinitialiser&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Rétablit les paramètres du préréglage choisi.</translation>
    </message>
</context>
<context>
    <name>PresetsDialogUIClass</name>
    <message>
        <source>Import presets</source>
        <translation>Importer des préréglages</translation>
    </message>
    <message>
        <source>Export presets</source>
        <translation>Exporter des préréglages</translation>
    </message>
    <message>
        <source>Cannot read file %1:
%2.</source>
        <translation>Impossible de lire le fichier %1 :
%2.</translation>
    </message>
    <message>
        <source>Parse error in file %1 at line %2, column %3:
%4</source>
        <translation>Erreur dans le fichier %1, ligne %2, colonne %3 :
%4</translation>
    </message>
    <message>
        <source>Error opening %1:
%2</source>
        <translation>Erreur à l'ouverture de %1 :
%2</translation>
    </message>
    <message>
        <source>Error writing %1</source>
        <translation>Erreur à l'écriture de %1</translation>
    </message>
    <message>
        <source>User presets</source>
        <translation>Préréglages personnels</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importer</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exporter</translation>
    </message>
    <message>
        <source>Mode: </source>
        <translation>Mode : </translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>Delete all before import</source>
        <translation>Tout supprimer avant l'import</translation>
    </message>
    <message>
        <source>If preset name already used, then</source>
        <translation>Si le nom existe déjà :</translation>
    </message>
    <message>
        <source>Rename And Add</source>
        <translation>Renommer et ajouter</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Remplacer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>PresetsViewUI</name>
    <message>
        <source>Remove from Favorites</source>
        <translation>Retirer des favoris</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>Ajouter aux favoris</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>TAVRO presets cannot be renamed.</source>
        <translation>Les préréglages TAVRO ne peuvent pas être renommés.</translation>
    </message>
</context>
<context>
    <name>PresetsViewUIClass</name>
    <message>
        <source>Presets</source>
        <translation>Préréglages</translation>
    </message>
    <message>
        <source>Show TAVRO presets</source>
        <translation>Afficher les préréglages TAVRO</translation>
    </message>
    <message>
        <source>Show My presets</source>
        <translation>Afficher mes préréglages</translation>
    </message>
    <message>
        <source>Show liked presets only</source>
        <translation>Favoris seulement</translation>
    </message>
    <message>
        <source>Simple name list</source>
        <translation>Liste des noms</translation>
    </message>
    <message>
        <source>Preview's image list</source>
        <translation>Liste avec vignettes</translation>
    </message>
    <message>
        <source>Preview's image gallery</source>
        <translation>Galerie de vignettes</translation>
    </message>
    <message>
        <source>Rename preset</source>
        <translation>Renommer le préréglage</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>Monter</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>Descendre</translation>
    </message>
    <message>
        <source>Delete preset</source>
        <translation>Supprimer le préréglage</translation>
    </message>
    <message>
        <source>Select as current for filter</source>
        <translation>Choisir pour le filtre</translation>
    </message>
    <message>
        <source>Show parameters</source>
        <translation>Afficher les paramètres</translation>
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
Veuillez envoyer le fichier journal « %1 » à %2.
</translation>
    </message>
    <message>
        <source>No graphic 3d accelerator has been found.
</source>
        <translation>Aucun accélérateur graphique 3D n'a été trouvé.
</translation>
    </message>
    <message>
        <source>Videocard &lt;%1&gt; not supported required caps:
</source>
        <translation>La carte graphique &lt;%1&gt; ne prend pas en charge les fonctions requises :
</translation>
    </message>
    <message>
        <source> Too small texture size: %1x%1
</source>
        <translation> Taille de texture trop petite : %1x%1
</translation>
    </message>
    <message>
        <source> Not enough blend stages: %1
</source>
        <translation> Pas assez d'étages de mélange : %1
</translation>
    </message>
    <message>
        <source> Not supported texture format: %1
</source>
        <translation> Format de texture non pris en charge : %1
</translation>
    </message>
    <message>
        <source> ARB_multitexture
</source>
        <translation> ARB_multitexture (absent)
</translation>
    </message>
    <message>
        <source> XXX_texture_env_combine
</source>
        <translation> XXX_texture_env_combine (absent)
</translation>
    </message>
</context>
<context>
    <name>QuitDialog</name>
    <message>
        <source>Attention</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Appliquer</translation>
    </message>
    <message>
        <source>&amp;Don't apply</source>
        <translation>&amp;Ne pas appliquer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Do you want to apply the changes?</source>
        <translation>Voulez-vous appliquer les modifications ?</translation>
    </message>
    <message>
        <source>Do you want to apply the changes to %1?</source>
        <translation>Voulez-vous appliquer les modifications à %1 ?</translation>
    </message>
</context>
<context>
    <name>ShapesLayerUIClass</name>
    <message>
        <source>Font Color</source>
        <translation>Couleur du texte</translation>
    </message>
    <message>
        <source>ComponentCurrentColor_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Couleur actuelle&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;La couleur utilisée. Cliquez pour en choisir une autre dans le sélecteur de couleur.</translation>
    </message>
    <message>
        <source>Dither</source>
        <translation>Tramage</translation>
    </message>
    <message>
        <source>Align with Layer</source>
        <translation>Aligner sur le calque</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Échelle</translation>
    </message>
    <message>
        <source>Intend First Line</source>
        <translation>Retrait de première ligne</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>MotionAngle_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Angle&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;La direction du dégradé, en degrés dans le sens inverse des aiguilles d'une montre.</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Lisser</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Largeur</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Valeurs par défaut</translation>
    </message>
    <message>
        <source>Shape Fill</source>
        <translation>Remplissage</translation>
    </message>
    <message>
        <source>Stroke Color</source>
        <translation>Couleur du contour</translation>
    </message>
</context>
<context>
    <name>SplitPanel</name>
    <message>
        <source>To set a tab mode or anything split mode</source>
        <translation>Choisir l'affichage par onglets ou partagé</translation>
    </message>
    <message>
        <source>To swap views in split mode</source>
        <translation>Permuter les vues en affichage partagé</translation>
    </message>
    <message>
        <source>To set a color of view background</source>
        <translation>Choisir la couleur du fond de la vue</translation>
    </message>
    <message>
        <source>Run color dialog</source>
        <translation>Ouvrir le sélecteur de couleur</translation>
    </message>
    <message>
        <source>Set custom color</source>
        <translation>Définir une couleur personnalisée</translation>
    </message>
    <message>
        <source>Reset to default</source>
        <translation>Rétablir la valeur par défaut</translation>
    </message>
    <message>
        <source>Before and After on two tabs</source>
        <translation>Avant et Après sur deux onglets</translation>
    </message>
    <message>
        <source>One picture split: Before on the left, After on the right</source>
        <translation>Une image partagée : Avant à gauche, Après à droite</translation>
    </message>
    <message>
        <source>Before and After side by side</source>
        <translation>Avant et Après côte à côte</translation>
    </message>
    <message>
        <source>One picture split: Before above, After below</source>
        <translation>Une image partagée : Avant en haut, Après en bas</translation>
    </message>
    <message>
        <source>Before above After</source>
        <translation>Avant au-dessus d'Après</translation>
    </message>
</context>
<context>
    <name>StyleName</name>
    <message>
        <source>TavroStyle</source>
        <translation>Classique</translation>
    </message>
    <message>
        <source>MidStyle</source>
        <translation>Gris moyen</translation>
    </message>
    <message>
        <source>DarkStyle</source>
        <translation>Sombre</translation>
    </message>
    <message>
        <source>ModernStyle</source>
        <translation>Moderne</translation>
    </message>
    <message>
        <source>ModernGray</source>
        <translation>Moderne gris</translation>
    </message>
</context>
<context>
    <name>Tavro::DataView::Navigator</name>
    <message>
        <source>Navigator</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>Scaling</source>
        <translation>Échelle</translation>
    </message>
    <message>
        <source>Reduce Scale</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <source>Increase Scale</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>Fit image</source>
        <translation>Ajuster l'image</translation>
    </message>
    <message>
        <source>Navigator: the whole image with a frame round the part in view. Click or drag in it to move the view; type or choose a zoom below.</source>
        <translation>Navigation : toute l'image, avec un cadre autour de la partie affichée. Cliquez ou faites glisser dedans pour déplacer la vue ; saisissez ou choisissez un zoom en dessous.</translation>
    </message>
</context>
<context>
    <name>WarningDlgClass</name>
    <message>
        <source>WarningDlg</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Question, Warning or Message</source>
        <translation>Question, avertissement ou message</translation>
    </message>
</context>
<context>
    <name>compileprogressuiClass</name>
    <message>
        <source>Compilation Progress</source>
        <translation>Compilation en cours</translation>
    </message>
    <message>
        <source>Preparing for GPU acceleration...</source>
        <translation>Préparation de l'accélération GPU...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Process will be canceled, you are assured ?</source>
        <translation>Le traitement va être annulé. Êtes-vous sûr ?</translation>
    </message>
    <message>
        <source>Process is canceled, wait for end...</source>
        <translation>Annulation en cours, veuillez patienter...</translation>
    </message>
</context>
</TS>
