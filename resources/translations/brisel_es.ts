<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en">
<context>
    <name>BriselTools</name>
    <message>
        <source>Preview Box</source>
        <translation>Vista previa rápida</translation>
    </message>
    <message>
        <source>btnPreviewBox_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Vista previa rápida&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Muestra u oculta la zona de vista previa. Arrastre el marco para revisar distintas partes de la foto.&lt;br&gt;Haga clic con el botón izquierdo en la vista previa para comparar el resultado con el original.&lt;br&gt;El tamaño de la vista previa se ajusta en las &lt;b&gt;Preferencias&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Effect Area</source>
        <translation>Añadir zona</translation>
    </message>
    <message>
        <source>btnEffectArea_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Añadir zona&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La herramienta añade zonas a la máscara de tonos. Solo funciona &lt;b&gt;con la máscara visible&lt;/b&gt;: muestre la máscara y pinte.</translation>
    </message>
    <message>
        <source>No Effect Area</source>
        <translation>Quitar zona</translation>
    </message>
    <message>
        <source>btnNoEffectArea_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Quitar zona&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La herramienta quita zonas de la máscara de tonos. Solo funciona &lt;b&gt;con la máscara visible&lt;/b&gt;: muestre la máscara y pinte.</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Borrador</translation>
    </message>
    <message>
        <source>btnEraser_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Borrador&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La herramienta borra las correcciones manuales de la máscara y recupera la &lt;b&gt;máscara automática&lt;/b&gt;. Solo funciona &lt;b&gt;con la máscara visible&lt;/b&gt;: muestre la máscara y pinte.</translation>
    </message>
    <message>
        <source>History Brush</source>
        <translation>Pincel de historia</translation>
    </message>
    <message>
        <source>HistoryBrush_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pincel de historia&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La herramienta devuelve las zonas a su estado original. Así corrige el resultado sin retocar la máscara.&lt;br&gt;&lt;br&gt;La herramienta solo funciona en la pestaña &lt;strong&gt;Después&lt;/strong&gt;.</translation>
    </message>
    <message>
        <source>Spot Remover</source>
        <translation>Eliminar manchas</translation>
    </message>
    <message>
        <source>btnSpotRemover_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Eliminar manchas&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La herramienta elimina pequeñas imperfecciones y «cura» los problemas de la piel. Basta con hacer clic sobre el defecto.&lt;br&gt;&lt;br&gt;La herramienta solo funciona en la pestaña &lt;strong&gt;Después&lt;/strong&gt;.</translation>
    </message>
    <message>
        <source>Bleaching of a teeth</source>
        <translation>Blanqueo dental</translation>
    </message>
    <message>
        <source>btnTeethBrush_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Blanqueo dental&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La herramienta blanquea los dientes. Pinte sobre ellos: las zonas se aclaran y los bordes se conservan. Cada nueva pincelada refuerza el efecto. También sirve para el blanco de los ojos.&lt;br&gt;&lt;br&gt;La herramienta solo funciona en la pestaña &lt;strong&gt;Después&lt;/strong&gt;.</translation>
    </message>
    <message>
        <source>Red Eye Correction</source>
        <translation>Ojos rojos</translation>
    </message>
    <message>
        <source>btnRedEyeTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ojos rojos&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La herramienta corrige el efecto de ojos rojos.&lt;br&gt;&lt;br&gt;Solo funciona en la pestaña &lt;strong&gt;Después&lt;/strong&gt;.</translation>
    </message>
    <message>
        <source>Blur Tool</source>
        <translation>Desenfoque</translation>
    </message>
    <message>
        <source>BlurTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Desenfoque&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La herramienta reduce la nitidez disminuyendo el contraste de color entre píxeles vecinos.</translation>
    </message>
</context>
<context>
    <name>BriselUIClass</name>
    <message>
        <source>grpSmoothing_HINT</source>
        <translation>Suavizado</translation>
    </message>
    <message>
        <source>Smoothing</source>
        <translation>Suavizado</translation>
    </message>
    <message>
        <source>hpassBase_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Nivel de suavizado&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Unifica la textura de la piel. Los detalles pequeños se conservan.</translation>
    </message>
    <message>
        <source>Base Blur</source>
        <translation>Nivel de suavizado</translation>
    </message>
    <message>
        <source>hpassDetail_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Desenfoque&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Define el nivel de desenfoque. Cuanto mayor es el valor, más difusa es la textura de la piel y menos detalles pequeños se conservan.</translation>
    </message>
    <message>
        <source>Detail Blur</source>
        <translation>Desenfoque</translation>
    </message>
    <message>
        <source>Correction</source>
        <translation>Corrección</translation>
    </message>
    <message>
        <source>correctContrast_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Contraste&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Aumenta (con valores mayores que 0) o reduce (con valores menores que 0) la diferencia entre las zonas claras y oscuras de la imagen.</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contraste</translation>
    </message>
    <message>
        <source>Glow</source>
        <translation>Resplandor glamour</translation>
    </message>
    <message>
        <source>effectGlowAmount_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intensidad&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Define la fuerza del resplandor.&lt;br&gt;El efecto aporta elegancia, delicadeza y un aire soñador.</translation>
    </message>
    <message>
        <source>Intensity</source>
        <translation>Intensidad</translation>
    </message>
    <message>
        <source>hpassBigSpotsBlur_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Defectos grandes&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Aumente el valor para suavizar irregularidades más grandes (actúa con la máscara de tonos manual).</translation>
    </message>
    <message>
        <source>Big Spots Blur</source>
        <translation>Defectos grandes</translation>
    </message>
    <message>
        <source>hpassNoiseAmount_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Textura de la piel&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Añade un ligero ruido a la piel para un aspecto más natural.</translation>
    </message>
    <message>
        <source>Noise Amount</source>
        <translation>Textura de la piel</translation>
    </message>
    <message>
        <source>maskOpacity_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Atenuación&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mezcla la máscara con la imagen original. Cuanto menor es el valor, más se aprecia la textura original de la piel.</translation>
    </message>
    <message>
        <source>Fade</source>
        <translation>Atenuación</translation>
    </message>
    <message>
        <source>grpTonesMask_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Máscara de tonos&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La máscara de tonos se crea de dos maneras: &lt;b&gt;Automático&lt;/b&gt; y &lt;b&gt;Manual&lt;/b&gt;. En la primera, el programa detecta la cara por sí mismo; en la segunda, usted elige el color de piel en que se basa la máscara. Los parámetros de la máscara se pueden ajustar.</translation>
    </message>
    <message>
        <source>Tones Mask</source>
        <translation>Máscara de tonos</translation>
    </message>
    <message>
        <source>Making:</source>
        <translation>Modo:</translation>
    </message>
    <message>
        <source>briselLockColors_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Conservar colores&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Active la casilla para usar estos colores en todos los ajustes.</translation>
    </message>
    <message>
        <source>Lock Colors</source>
        <translation>Conservar colores</translation>
    </message>
    <message>
        <source>briselAuto_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Máscara automática&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Al cargar una imagen, el programa crea automáticamente una máscara de la cara que se usa al corregir la piel. Por defecto la máscara no se ve. Para verla sobre fondo blanco, negro o transparente, elija la opción en la lista.</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Automático</translation>
    </message>
    <message>
        <source>briselTonesColors_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Elegir color&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Haga clic en una de las tres casillas. Quedará marcada con una línea de puntos y, sobre la imagen, el cursor se convertirá en cuentagotas.&lt;br&gt;Haga clic con el cuentagotas en la cara para tomar un color. Un doble clic en una casilla abre el selector de color; un clic derecho borra su color.</translation>
    </message>
    <message>
        <source>briselManual_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Corrección manual&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;En este modo usted elige el color de piel en que el programa basa la máscara. Muestre la máscara, elija el color y ajuste los parámetros.</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Show Mask:</source>
        <translation>Mostrar máscara:</translation>
    </message>
    <message>
        <source>briselShowMask_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Mostrar máscara&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Al cargar una imagen, el programa crea automáticamente una máscara de la cara que se usa al corregir la piel. Por defecto la máscara no se ve. Para verla sobre fondo blanco, negro o transparente, elija la opción en la lista.</translation>
    </message>
    <message>
        <source>briselFuzziness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Densidad&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Determina cuántos píxeles entran en la máscara.</translation>
    </message>
    <message>
        <source>Fuzziness</source>
        <translation>Densidad</translation>
    </message>
    <message>
        <source>briselLatitude_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Gama de colores&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cambia el número de colores que se usan en la máscara.</translation>
    </message>
    <message>
        <source>Latitude</source>
        <translation>Gama de colores</translation>
    </message>
    <message>
        <source>briselFeathering_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Desvanecer bordes&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Suaviza los bordes de la máscara para una transición más suave entre las zonas tratadas.</translation>
    </message>
    <message>
        <source>Feathering</source>
        <translation>Desvanecer bordes</translation>
    </message>
    <message>
        <source>correctSharpness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Nitidez&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ajusta la nitidez mediante el contraste de los píxeles vecinos. Los valores negativos suavizan la imagen y los positivos la enfocan.</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>Nitidez</translation>
    </message>
    <message>
        <source>correctBrightness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Brillo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Determina la luminosidad de la imagen: con valores altos la imagen se aclara y con valores bajos se oscurece.</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brillo</translation>
    </message>
    <message>
        <source>correctHue_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Tono&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cambia el tono de los colores.</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Tono</translation>
    </message>
    <message>
        <source>correctSaturation_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Saturación&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cambia la intensidad del color, desde un gris neutro hasta el color más vivo.</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturación</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>Efectos</translation>
    </message>
    <message>
        <source>Vignette</source>
        <translation>Viñeta</translation>
    </message>
    <message>
        <source>effectVintageColor_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Color&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Elija el color de la viñeta.</translation>
    </message>
    <message>
        <source>effectVintageAmount_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intensidad&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La cantidad de color de la viñeta.</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Cantidad</translation>
    </message>
    <message>
        <source>effectVintageMidpoint_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Distancia&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Determina a qué distancia del centro de la imagen empieza el oscurecimiento.</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distancia</translation>
    </message>
    <message>
        <source>effectVintageRoundness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Forma&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cambia la forma de la zona sin oscurecer: con valores negativos es un rectángulo de esquinas redondeadas y con valores positivos, un círculo.</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Forma</translation>
    </message>
    <message>
        <source>effectVintageFeather_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Transición suave&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ajusta la suavidad del límite entre el borde oscurecido y el centro. Cuanto mayor es el valor, más gradual es el desvanecimiento.</translation>
    </message>
    <message>
        <source>Smoothness</source>
        <translation>Transición suave</translation>
    </message>
    <message>
        <source>effectVintageShift_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Posición&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mueva el marcador blanco para desplazar la viñeta. Los campos X e Y muestran las coordenadas del centro.</translation>
    </message>
    <message>
        <source>toolRestoreFrom_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Modo de restauración&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Elija el modo:&lt;br&gt;&lt;b&gt;Volver al original&lt;/b&gt;: recupera el estado original y ayuda a corregir el resultado sin retocar la máscara.&lt;br&gt;&lt;b&gt;Corregir pinceles&lt;/b&gt;: corrige el resultado de los pinceles de retoque y conserva el efecto del primer procesamiento.</translation>
    </message>
    <message>
        <source>Restore from</source>
        <translation>Modo:</translation>
    </message>
    <message>
        <source>toolBrushSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Tamaño&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cambia el diámetro de la herramienta.</translation>
    </message>
    <message>
        <source>Brush Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>toolHardness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Dureza&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Define lo difusos que son los bordes de la herramienta. Cuanto menor es el valor, más difusos son.</translation>
    </message>
    <message>
        <source>Hardness</source>
        <translation>Dureza</translation>
    </message>
    <message>
        <source>toolPressure_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Presión&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Determina la fuerza con que la herramienta actúa sobre la imagen.</translation>
    </message>
    <message>
        <source>Pressure</source>
        <translation>Presión</translation>
    </message>
    <message>
        <source>toolEdgeSmooth_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Suavizado&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Determina la suavidad de los bordes del trazo.</translation>
    </message>
    <message>
        <source>Edge Smooth</source>
        <translation>Suavizado</translation>
    </message>
    <message>
        <source>toolTolerance_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Tolerancia&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Determina la sensibilidad de la herramienta: cuanto mayor es el valor, más zonas se modifican.</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Tolerancia</translation>
    </message>
    <message>
        <source>toolOpacity_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Opacidad&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La fuerza de la pincelada: con valores más bajos la pincelada cambia menos la imagen.</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidad</translation>
    </message>
    <message>
        <source>toolPatchSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Tamaño&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cambia el diámetro de la herramienta.</translation>
    </message>
    <message>
        <source>Patch Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>toolBrushMode_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Modo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cómo se aplica el color sobre la piel: &lt;b&gt;Superponer&lt;/b&gt; conserva la textura y el sombreado, &lt;b&gt;Normal&lt;/b&gt; los cubre.</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Modo</translation>
    </message>
    <message>
        <source>toolLipGloss_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Brillo de labios&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Da a los labios un brillo lustroso.</translation>
    </message>
    <message>
        <source>Lip Gloss</source>
        <translation>Brillo de labios</translation>
    </message>
    <message>
        <source>toolPupilSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Tamaño de pupila&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;El tamaño de la pupila que busca la herramienta, en porcentaje de la zona seleccionada.</translation>
    </message>
    <message>
        <source>Pupil Size</source>
        <translation>Tamaño de pupila</translation>
    </message>
    <message>
        <source>toolBlurRadius_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Radio&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La intensidad del efecto: define la zona que se tiene en cuenta al desenfocar. Con valores más altos el radio de desenfoque es mayor.</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Radio</translation>
    </message>
    <message>
        <source>Aligned</source>
        <translation>Alineado</translation>
    </message>
    <message>
        <source>Horizontal Flip</source>
        <translation>Voltear en horizontal</translation>
    </message>
    <message>
        <source>Vertical Flip</source>
        <translation>Voltear en vertical</translation>
    </message>
    <message>
        <source>Scaling, %</source>
        <translation>Escala, %</translation>
    </message>
    <message>
        <source>toolDefaults_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Valores predeterminados&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Restablece los ajustes predeterminados.</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Valores predeterminados</translation>
    </message>
    <message>
        <source>Preview window size (pixels)</source>
        <translation>Tamaño de la vista previa (píxeles)</translation>
    </message>
    <message>
        <source>Result must be ready. Press 'Run', please.</source>
        <translation>El resultado debe estar listo. Pulse «Ejecutar».</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>Repeat the changes made with Retouching Tools ?</source>
        <translation>¿Repetir los cambios hechos con las herramientas de retoque?</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Oculta</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Fondo blanco</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Fondo negro</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>Fondo transparente</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>Superponer</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Original image</source>
        <translation>Volver al original</translation>
    </message>
    <message>
        <source>Result of processing</source>
        <translation>Corregir pinceles</translation>
    </message>
    <message>
        <source>Run Options</source>
        <translation>Parámetros</translation>
    </message>
    <message>
        <source>Tool Options</source>
        <translation>Opciones de herramienta</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>Fuerza</translation>
    </message>
    <message>
        <source>toolStrength_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Fuerza&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La intensidad del efecto.</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Aligned</source>
        <comment>HealingBrush</comment>
        <translation>Alineado</translation>
    </message>
    <message>
        <source>HealingBrush_HINT_Aligned</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Alineado&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Con la casilla activada, el punto de origen sigue al pincel de un trazo a otro; desactivada, cada trazo empieza en el mismo punto de origen.</translation>
    </message>
    <message>
        <source>Horizontal Flip</source>
        <comment>CloneStamp</comment>
        <translation>Voltear en horizontal</translation>
    </message>
    <message>
        <source>Vertical Flip</source>
        <comment>CloneStamp</comment>
        <translation>Voltear en vertical</translation>
    </message>
    <message>
        <source>Scaling, %</source>
        <comment>CloneStamp</comment>
        <translation>Escala, %</translation>
    </message>
    <message>
        <source>CloneStamp_HINT_flipHor</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Voltear en horizontal&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Refleja la zona copiada de izquierda a derecha.</translation>
    </message>
    <message>
        <source>CloneStamp_HINT_flipVert</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Voltear en vertical&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Refleja la zona copiada de arriba abajo.</translation>
    </message>
    <message>
        <source>CloneStamp_HINT_Scaling</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Escala, %&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;El tamaño de la zona copiada en porcentaje del origen.</translation>
    </message>
    <message>
        <source>Point Sample</source>
        <translation>Muestra de punto</translation>
    </message>
    <message>
        <source>3 x 3 Average</source>
        <translation>Promedio de 3 x 3</translation>
    </message>
    <message>
        <source>5 x 5 Average</source>
        <translation>Promedio de 5 x 5</translation>
    </message>
    <message>
        <source>11 x 11 Average</source>
        <translation>Promedio de 11 x 11</translation>
    </message>
    <message>
        <source>31 x 31 Average</source>
        <translation>Promedio de 31 x 31</translation>
    </message>
    <message>
        <source>51 x 51 Average</source>
        <translation>Promedio de 51 x 51</translation>
    </message>
    <message>
        <source>Show Sampling Ring</source>
        <translation>Mostrar anillo de muestreo</translation>
    </message>
    <message>
        <source>Restore data not defined or not valid.</source>
        <translation>Los datos de restauración faltan o no son válidos.</translation>
    </message>
    <message>
        <source>Restore data have different color mode.</source>
        <translation>Los datos de restauración tienen otro modo de color.</translation>
    </message>
    <message>
        <source>Restore data have different bit depth.</source>
        <translation>Los datos de restauración tienen otra profundidad de bits.</translation>
    </message>
    <message>
        <source>Select an image source: hold down the Alt-key and then click on the area.</source>
        <translation>Elija un origen: mantenga pulsada la tecla Alt y haga clic en la zona.</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>Not applicable to the mask</source>
        <translation>No se puede aplicar a la máscara</translation>
    </message>
    <message>
        <source>Not applicable to current channel set</source>
        <translation>No se puede aplicar a los canales actuales</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>VexlarBrush_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pincel Vexlar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La herramienta copia un fragmento de la imagen y adapta la copia a los colores, tonos y textura del nuevo fondo.&lt;br&gt;Para definir el origen, mantenga pulsada la tecla &lt;b&gt;Alt&lt;/b&gt; (Windows) u &lt;b&gt;Opción&lt;/b&gt; (Mac) y haga clic en la zona que desea clonar.</translation>
    </message>
    <message>
        <source>HandTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Mano&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Desplaza la parte visible de la imagen en la ventana. Coloque el cursor sobre la imagen, mantenga pulsado el botón izquierdo y arrastre.&lt;br&gt;También puede mantener pulsada la barra espaciadora y arrastrar la imagen con el botón izquierdo.</translation>
    </message>
    <message>
        <source>ZoomTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Lupa&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La herramienta cambia la escala de la imagen. Trace un rectángulo con el botón izquierdo pulsado: esa zona se amplía al tamaño de la ventana de imagen.</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>%1 help</source>
        <translation>Ayuda de %1</translation>
    </message>
    <message>
        <source>%1 retouches portraits: it smooths skin and keeps its texture, corrects tone and colour, adds glow and a vignette, and offers brushes for the small repairs a portrait needs. It runs inside the program that opened the picture, in a window of its own or as a batch run.</source>
        <translation>%1 retoca retratos: suaviza la piel conservando su textura, corrige tonos y colores, añade brillo y una viñeta, y ofrece pinceles para los pequeños arreglos que necesita un retrato. Funciona dentro del programa que abrió la imagen, en una ventana propia o como proceso por lotes.</translation>
    </message>
    <message>
        <source>The window</source>
        <translation>La ventana</translation>
    </message>
    <message>
        <source>&lt;b&gt;Top bar&lt;/b&gt;: import and export presets, undo and redo, the modes %1 and %2, run, apply, help and the options.</source>
        <translation>&lt;b&gt;Barra superior&lt;/b&gt;: importar y exportar ajustes, deshacer y rehacer, los modos %1 y %2, ejecutar, aplicar, la ayuda y las opciones.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Tools&lt;/b&gt; on the left edge, with the buttons of the split view below them.</source>
        <translation>&lt;b&gt;Herramientas&lt;/b&gt; en el borde izquierdo, con los botones de la vista dividida debajo.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Image view&lt;/b&gt; in the middle: the picture before (%1) and after (%2) retouching, as two tabs, side by side or one above the other.</source>
        <translation>&lt;b&gt;Vista de la imagen&lt;/b&gt; en el centro: la imagen antes (%1) y después (%2) del retoque, en dos pestañas, una junto a otra o una encima de otra.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Settings panel&lt;/b&gt; below it: the presets box, the skin smoothing sliders, the tone mask and the run options.</source>
        <translation>&lt;b&gt;Panel de ajustes&lt;/b&gt; debajo: la lista de ajustes, los controles del suavizado de piel, la máscara de tonos y las opciones de ejecución.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Hints&lt;/b&gt;: the text beside the panel explains the control under the pointer.</source>
        <translation>&lt;b&gt;Sugerencias&lt;/b&gt;: el texto junto al panel explica el control bajo el puntero.</translation>
    </message>
    <message>
        <source>Moving a slider recomputes the preview at once. %1 (%2) computes the whole picture; %3 (%4) sends the result back and closes the window.</source>
        <translation>Al mover un control, la vista previa se recalcula al momento. %1 (%2) calcula la imagen entera; %3 (%4) devuelve el resultado y cierra la ventana.</translation>
    </message>
    <message>
        <source>The size of the quick preview area is set in the %1 dialog.</source>
        <translation>El tamaño de la vista previa se ajusta en el cuadro de diálogo %1.</translation>
    </message>
    <message>
        <source>To define the image source, hold down %1 and left-click on the area to clone.</source>
        <translation>Para definir el origen, mantenga pulsada la tecla %1 y haga clic en la zona que desea clonar.</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Herramientas</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>Herramienta</translation>
    </message>
    <message>
        <source>What it does</source>
        <translation>Qué hace</translation>
    </message>
    <message>
        <source>The options of the chosen tool (its size, hardness, pressure and the like) open in a pop-up when you click the right mouse button in the picture. %1 and %2 make the brush smaller or larger.</source>
        <translation>Las opciones de la herramienta elegida (tamaño, dureza, presión, etc.) se abren en una ventana emergente al hacer clic con el botón derecho del ratón en la imagen. %1 y %2 hacen el pincel más pequeño o más grande.</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Ajustes preestablecidos</translation>
    </message>
    <message>
        <source>A preset holds the settings of the panel. The presets box above the sliders chooses one; once you move a slider, the box offers a name for a preset of your own: %1 stores it, %2 sets the sliders back to the chosen preset, %3 removes a preset of your own. The mode %4 shows every preset on your picture, as a list or as a grid; the heart marks your favourites.</source>
        <translation>Un ajuste preestablecido guarda los ajustes del panel. La lista de ajustes sobre los controles elige uno; en cuanto mueve un control, la lista propone un nombre para un ajuste propio: %1 lo guarda, %2 devuelve los controles al ajuste elegido, %3 elimina un ajuste propio. El modo %4 muestra cada ajuste sobre su imagen, como lista o como cuadrícula; el corazón marca sus favoritos.</translation>
    </message>
    <message>
        <source>Keys and mouse</source>
        <translation>Teclas y ratón</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Teclas</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Comando</translation>
    </message>
    <message>
        <source>Mouse wheel</source>
        <translation>Rueda del ratón</translation>
    </message>
    <message>
        <source>Scrolls the picture up and down</source>
        <translation>Desplaza la imagen arriba y abajo</translation>
    </message>
    <message>
        <source>%1 + mouse wheel</source>
        <translation>%1 + rueda del ratón</translation>
    </message>
    <message>
        <source>Scrolls the picture sideways</source>
        <translation>Desplaza la imagen de lado</translation>
    </message>
    <message>
        <source>Zooms in and out around the pointer</source>
        <translation>Amplía y reduce alrededor del puntero</translation>
    </message>
    <message>
        <source>%1 (held)</source>
        <translation>%1 (mantenida)</translation>
    </message>
    <message>
        <source>Moves the view with the mouse while another tool is chosen</source>
        <translation>Mueve la vista con el ratón mientras otra herramienta está elegida</translation>
    </message>
    <message>
        <source>%1 and %2 take back and repeat brush strokes and changes of the mask. Moves of the sliders are not undone: %3 in the presets box sets the sliders back to the chosen preset.</source>
        <translation>%1 y %2 deshacen y rehacen trazos de pincel y cambios de la máscara. Los movimientos de los controles no se deshacen: %3 en la lista de ajustes devuelve los controles al ajuste elegido.</translation>
    </message>
    <message>
        <source>Batch mode</source>
        <translation>Proceso por lotes</translation>
    </message>
    <message>
        <source>When the host runs %1 without its window, for example on many pictures in turn, %1 applies the settings it was given to the whole picture and shows only a progress window. Closing that window cancels the run and leaves the picture as it was.</source>
        <translation>Cuando el programa anfitrión ejecuta %1 sin su ventana, por ejemplo sobre muchas imágenes seguidas, %1 aplica los ajustes recibidos a la imagen entera y solo muestra una ventana de progreso. Al cerrar esa ventana se cancela el proceso y la imagen queda como estaba.</translation>
    </message>
    <message>
        <source>%1 at the top right: the whole picture with a frame around the part the view shows.</source>
        <translation>%1 arriba a la derecha: la imagen entera con un marco alrededor de la parte que muestra la vista.</translation>
    </message>
</context>
<context>
    <name>HotkeysUI</name>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Ejecutar</translation>
    </message>
    <message>
        <source>Apply Image</source>
        <translation>Aplicar a la imagen</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Acercar</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Alejar</translation>
    </message>
    <message>
        <source>Size down</source>
        <translation>Reducir tamaño</translation>
    </message>
    <message>
        <source>Size up</source>
        <translation>Aumentar tamaño</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rehacer</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Lupa</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>Before</source>
        <translation>Antes</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Después</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>Apply</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Ejecutar</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>A&amp;yuda...</translation>
    </message>
    <message>
        <source>TAVRO web-site</source>
        <translation>Sitio web de TAVRO</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Preferencias...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>Página de inicio de %1...</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>Options</source>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Interface Scale</source>
        <translation>Escala de la interfaz</translation>
    </message>
    <message>
        <source>Interface Theme</source>
        <translation>Tema de la interfaz</translation>
    </message>
    <message>
        <source>Initial Scale:</source>
        <translation>Zoom inicial:</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>Ajustar a la ventana</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100 %</translation>
    </message>
    <message>
        <source>Preview window size (pixels)</source>
        <translation>Tamaño de la vista previa (píxeles)</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Archivos recientes</translation>
    </message>
    <message>
        <source>Hints Panel</source>
        <translation>Panel de ayuda</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Bloquear la barra de control</translation>
    </message>
    <message>
        <source>Use GPU</source>
        <translation>Usar la GPU</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>Under Settings Panel</source>
        <translation>Bajo los ajustes</translation>
    </message>
    <message>
        <source>Under Image Window</source>
        <translation>Bajo la ventana de imagen</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ocultar</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Bienvenido&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Elija una herramienta a la izquierda o cambie los parámetros a la derecha; la pestaña &lt;b&gt;Después&lt;/b&gt; muestra el resultado. Sitúe el puntero sobre un control para leer aquí para qué sirve. Pulse &lt;b&gt;Aplicar&lt;/b&gt; para devolver el resultado y cerrar la ventana.</translation>
    </message>
    <message>
        <source>Error loading image data from host application</source>
        <translation>Error al cargar la imagen desde la aplicación anfitriona</translation>
    </message>
    <message>
        <source>Error saving image data back to host application</source>
        <translation>Error al devolver la imagen a la aplicación anfitriona</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>Warning</source>
        <translation>Atención</translation>
    </message>
    <message>
        <source>Import presets</source>
        <translation>Importar ajustes</translation>
    </message>
    <message>
        <source>BTN_LOAD_PRESET_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Importar ajustes&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Añade a la lista los ajustes de un archivo.</translation>
    </message>
    <message>
        <source>Export presets</source>
        <translation>Exportar ajustes</translation>
    </message>
    <message>
        <source>BTN_SAVE_PRESET_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Exportar ajustes&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Guarda los ajustes elegidos en un archivo.</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Parámetros</translation>
    </message>
    <message>
        <source>Parameters_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Parámetros&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Muestra todos los parámetros del retoque: suavizado, máscara de tonos, corrección y efectos.</translation>
    </message>
    <message>
        <source>Brisel</source>
        <translation>Brisel</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Express</source>
        <translation>Rápido</translation>
    </message>
    <message>
        <source>btnExpress_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Rápido&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Muestra los parámetros básicos para un retoque rápido.</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Avanzado</translation>
    </message>
    <message>
        <source>btnAdvanced_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Parámetros&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Muestra todos los parámetros del retoque.</translation>
    </message>
    <message>
        <source>Presets</source>
        <comment>Top mode button</comment>
        <translation>Ajustes preestablecidos</translation>
    </message>
    <message>
        <source>Gallery_button_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ajustes preestablecidos&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Abre la galería de ajustes con una vista previa de cada uno sobre su imagen. Haga doble clic en un ajuste para aplicarlo.</translation>
    </message>
    <message>
        <source>MAINVIEW_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ventana de imagen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La pestaña &lt;b&gt;Antes&lt;/b&gt; muestra la imagen original y la pestaña &lt;b&gt;Después&lt;/b&gt;, el resultado. La rueda del ratón desplaza; amplíe con la Lupa o con Alt + rueda del ratón.</translation>
    </message>
</context>
<context>
    <name>PresetsComboUIClass</name>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Error loading image data from host application</source>
        <translation>Error al cargar la imagen desde la aplicación anfitriona</translation>
    </message>
    <message>
        <source>Brisel processing image</source>
        <translation>Brisel está procesando la imagen</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>Cancelado por el usuario</translation>
    </message>
</context>
<context>
    <name>TBriselActionSet</name>
    <message>
        <source>No program on this computer opens the page. Open this address in a web browser:</source>
        <translation>Ningún programa de este equipo abre la página. Abra esta dirección en un navegador web:</translation>
    </message>
</context>
<context>
    <name>Tavro::DataView::Navigator</name>
    <message>
        <source>Navigator</source>
        <translation>Navegador</translation>
    </message>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Navegador&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Muestra toda la imagen; el marco indica la parte visible en la ventana de imagen. Arrastre el marco para recorrer la imagen; el regulador o el campo cambian la escala.</translation>
    </message>
</context>
<context>
    <name>TonePaletteClass</name>
    <message>
        <source>Set</source>
        <translation>Paleta</translation>
    </message>
</context>
<context>
    <name>Tones</name>
    <message>
        <source>Toned face cream</source>
        <translation>Crema facial con color</translation>
    </message>
    <message>
        <source>Liquid toned cream</source>
        <translation>Base de maquillaje fluida</translation>
    </message>
    <message>
        <source>Blush</source>
        <translation>Colorete</translation>
    </message>
    <message>
        <source>Lipstick</source>
        <translation>Barra de labios</translation>
    </message>
    <message>
        <source>The sated lipstick</source>
        <translation>Barra de labios intensa</translation>
    </message>
    <message>
        <source>Lipstick-lip gloss</source>
        <translation>Barra de labios con brillo</translation>
    </message>
    <message>
        <source>Pencil for lips</source>
        <translation>Perfilador de labios</translation>
    </message>
    <message>
        <source>Eye shadow</source>
        <translation>Sombra de ojos</translation>
    </message>
    <message>
        <source>Stik-eye shadow</source>
        <translation>Sombra de ojos en barra</translation>
    </message>
    <message>
        <source>Liquid eye shadow</source>
        <translation>Sombra de ojos líquida</translation>
    </message>
    <message>
        <source>Liquid eye tone</source>
        <translation>Tono líquido para ojos</translation>
    </message>
    <message>
        <source>Pencil for eyes</source>
        <translation>Lápiz de ojos</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Vexlar Brush</source>
        <translation>Pincel Vexlar</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Mano</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Lupa</translation>
    </message>
</context>
</TS>
