<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en">
<context>
    <name>Brisel</name>
    <message>
        <source>Brisel preset</source>
        <translation>Ajuste de Brisel</translation>
    </message>
</context>
<context>
    <name>ColorComponentClass</name>
    <message>
        <source>ColorComponent_Sliders_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Componentes de color&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Cambie los componentes del color elegido: mueva los reguladores o escriba valores. Modelos: escala de grises, RGB, CMYK y Lab. Haga clic derecho para elegir el modelo.</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>Elegir color</translation>
    </message>
</context>
<context>
    <name>CombinerUIClass</name>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de fusión</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidad</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Canales</translation>
    </message>
    <message>
        <source>Blend If</source>
        <translation>Fusionar si</translation>
    </message>
    <message>
        <source>This Layer</source>
        <translation>Esta capa</translation>
    </message>
    <message>
        <source>Underlying Layer</source>
        <translation>Capa subyacente</translation>
    </message>
</context>
<context>
    <name>Combiners</name>
    <message>
        <source>Pass Through</source>
        <translation>Pasar</translation>
    </message>
    <message>
        <source>PassThrough_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Pasar&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Solo para grupos: sus capas se funden entre sí y con las capas inferiores como si no estuvieran agrupadas.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Normal_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Normal&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Sin interacción: la capa superior se ve tal cual y se mezcla con la inferior solo mediante su opacidad.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Dissolve</source>
        <translation>Disolver</translation>
    </message>
    <message>
        <source>Dissolve_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Disolver&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Por debajo de la opacidad total, algunos píxeles de la capa superior se ocultan al azar y dejan ver la capa inferior.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Darken</source>
        <translation>Oscurecer</translation>
    </message>
    <message>
        <source>Darken_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Oscurecer&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;En cada canal prevalece la más oscura de las dos capas. El blanco de la capa superior no tiene efecto.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>Multiplicar</translation>
    </message>
    <message>
        <source>Multiply_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Multiplicar&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;La capa superior oscurece la inferior, como dos diapositivas superpuestas sobre una mesa de luz. El blanco no tiene efecto.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Color Burn</source>
        <translation>Subexponer color</translation>
    </message>
    <message>
        <source>ColorBurn_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Subexponer color&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Oscurece la capa inferior aumentando su contraste hacia el color superior. El blanco no tiene efecto; las sombras quedan más profundas que con Multiplicar.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Linear Burn</source>
        <translation>Subexposición lineal</translation>
    </message>
    <message>
        <source>LinearBurn_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Subexposición lineal&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Como Subexponer color, con un resultado más suave: la capa inferior se oscurece según el brillo de la superior.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Darker Color</source>
        <translation>Color más oscuro</translation>
    </message>
    <message>
        <source>DarkerColor_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Color más oscuro&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Muestra el más oscuro de los dos píxeles, completo y no canal por canal.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Lighten</source>
        <translation>Aclarar</translation>
    </message>
    <message>
        <source>Lighten_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Aclarar&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;En cada canal prevalece la más clara de las dos capas. El negro de la capa superior no tiene efecto.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>Trama</translation>
    </message>
    <message>
        <source>Screen_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Trama&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;La capa superior aclara la inferior según su brillo, como dos proyectores sobre una misma pantalla. El negro no tiene efecto.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Color Dodge</source>
        <translation>Sobreexponer color</translation>
    </message>
    <message>
        <source>ColorDodge_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Sobreexponer color&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Aclara la capa inferior reduciendo su contraste hacia el color superior. El negro no tiene efecto; las luces quedan más intensas que con Trama.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Linear Dodge</source>
        <translation>Sobreexposición lineal</translation>
    </message>
    <message>
        <source>LinearDodge_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Sobreexposición lineal&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Como Sobreexponer color, con un resultado más débil: el brillo de la capa superior se suma a la inferior.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Lighter Color</source>
        <translation>Color más claro</translation>
    </message>
    <message>
        <source>LighterColor_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Color más claro&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Muestra el más claro de los dos píxeles, completo y no canal por canal.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>Superponer</translation>
    </message>
    <message>
        <source>Overlay_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Superponer&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Multiplicar o Trama según el brillo de la capa inferior: sus sombras y luces conservan la profundidad mientras la capa superior las colorea.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Soft Light</source>
        <translation>Luz suave</translation>
    </message>
    <message>
        <source>SoftLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Luz suave&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Los píxeles superiores más claros que el gris medio aclaran suavemente la imagen; los más oscuros la oscurecen. El gris medio no tiene efecto.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Hard Light</source>
        <translation>Luz fuerte</translation>
    </message>
    <message>
        <source>HardLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Luz fuerte&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Multiplicar donde la capa superior es más oscura que el gris medio y Trama donde es más clara, con más contraste que Luz suave. El gris medio no tiene efecto.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Linear Light</source>
        <translation>Luz lineal</translation>
    </message>
    <message>
        <source>LinearLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Luz lineal&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Los píxeles superiores más claros que el gris medio aumentan el brillo; los más oscuros lo reducen. El gris medio no tiene efecto.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Vivid Light</source>
        <translation>Luz intensa</translation>
    </message>
    <message>
        <source>VividLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Luz intensa&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Los píxeles superiores más oscuros que el gris medio aumentan el contraste y oscurecen; los más claros reducen el contraste y aclaran. El gris medio no tiene efecto.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Pin Light</source>
        <translation>Luz focal</translation>
    </message>
    <message>
        <source>PinLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Luz focal&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Según el píxel superior sea más claro o más oscuro que el gris medio, sustituye a los píxeles más oscuros o más claros de la capa inferior.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Hard Mix</source>
        <translation>Mezcla definida</translation>
    </message>
    <message>
        <source>HardMix_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Mezcla definida&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Cada canal de la suma de las capas queda lleno o a cero, lo que reduce la imagen a ocho colores puros.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Diferencia</translation>
    </message>
    <message>
        <source>Difference_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Diferencia&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Muestra la diferencia tonal entre las dos capas. El blanco invierte la capa inferior; el negro la deja igual.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Exclusion</source>
        <translation>Exclusión</translation>
    </message>
    <message>
        <source>Exclusion_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Exclusión&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Como Diferencia, con menos contraste. El blanco invierte la capa inferior; el negro la deja igual.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Restar</translation>
    </message>
    <message>
        <source>Subtract_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Restar&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Los valores de la capa superior se restan de los de la inferior; los resultados negativos quedan en negro.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Divide</source>
        <translation>Dividir</translation>
    </message>
    <message>
        <source>Divide_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Dividir&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Los valores de la capa inferior se dividen entre los de la superior; una capa dividida entre sí misma queda en blanco.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Tono</translation>
    </message>
    <message>
        <source>Hue_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Tono&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Conserva el brillo y la saturación de la capa inferior y toma el tono de la superior.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturación</translation>
    </message>
    <message>
        <source>Saturation_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Saturación&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Conserva el brillo y el tono de la capa inferior y toma la saturación de la superior.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Color_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Color&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Conserva el brillo de la capa inferior y toma el tono y la saturación de la superior.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Luminosity</source>
        <translation>Luminosidad</translation>
    </message>
    <message>
        <source>Luminosity_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Luminosidad&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Conserva el tono y la saturación de la capa inferior y toma el brillo de la superior.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>CommonText</name>
    <message>
        <source>Load image from file</source>
        <translation>Abrir imagen</translation>
    </message>
    <message>
        <source>LoadImage_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Abrir imagen&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Abre una imagen para procesarla. Un clic derecho en el botón muestra los archivos recientes.&lt;br&gt;También puede arrastrar la imagen al espacio de trabajo.</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Guardar imagen como</translation>
    </message>
    <message>
        <source>SaveImage_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Guardar imagen como&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Abre el cuadro &lt;b&gt;Guardar como&lt;/b&gt; para guardar la imagen procesada.</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>Print_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Imprimir&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Abre el cuadro de diálogo &lt;b&gt;Imprimir&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Help_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ayuda&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;La ayuda se copia en su equipo durante la instalación.&lt;br&gt;El botón abre la ayuda del programa. Tecla de acceso rápido: &lt;b&gt;F1&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>Acerca del programa</translation>
    </message>
    <message>
        <source>Info_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Acerca del programa&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Abre la ventana &lt;b&gt;Acerca de&lt;/b&gt;, que muestra la versión del programa y dónde obtener más información.</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>Apply_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Aplicar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Aplica el resultado a la imagen y cierra el complemento.</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferencias</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Preferencias&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Abre el cuadro &lt;b&gt;Preferencias&lt;/b&gt; para cambiar las opciones del programa.</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Ejecutar</translation>
    </message>
    <message>
        <source>Run_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ejecutar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Inicia el procesamiento con los ajustes actuales.&lt;br&gt;Si cambia otros parámetros, vuelva a pulsar el botón para procesar la imagen con los nuevos ajustes.</translation>
    </message>
    <message>
        <source>Cancel the result</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Cancel_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Cancelar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Cierra el complemento sin guardar los cambios.</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Deshacer&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Deshace la última operación. Puede deshacer varias seguidas.</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rehacer</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Rehacer&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Rehace la última operación deshecha. Puede rehacer varias seguidas.</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Procesamiento por lotes</translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Procesamiento por lotes&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Abre el cuadro &lt;b&gt;Procesamiento por lotes&lt;/b&gt; para procesar automáticamente una serie de imágenes.</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Compartir</translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Compartir&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Publica imágenes en las redes sociales directamente desde el programa.</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source>Layer %1</source>
        <translation>Capa %1</translation>
    </message>
    <message>
        <source>copy</source>
        <translation>copia</translation>
    </message>
    <message>
        <source>Group %1</source>
        <translation>Grupo %1</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>No layer selected</source>
        <translation>Ninguna capa seleccionada</translation>
    </message>
    <message>
        <source>More than one layer selected</source>
        <translation>Hay más de una capa seleccionada</translation>
    </message>
    <message>
        <source>Layer inaccessible</source>
        <translation>Capa inaccesible</translation>
    </message>
    <message>
        <source>Layer data has non-raster type</source>
        <translation>La capa no contiene píxeles</translation>
    </message>
    <message>
        <source>All layer data locked</source>
        <translation>Todos los datos de la capa están bloqueados</translation>
    </message>
    <message>
        <source>Work Space not defined</source>
        <translation>Espacio de trabajo no definido</translation>
    </message>
    <message>
        <source>Work Space in transaction</source>
        <translation>Espacio de trabajo ocupado</translation>
    </message>
</context>
<context>
    <name>EvalProgressBar</name>
    <message>
        <source>Cancel</source>
        <comment>progress bar button</comment>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>progress bar button</comment>
        <translation>Detener</translation>
    </message>
</context>
<context>
    <name>GradientEditor</name>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidad</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Posición</translation>
    </message>
</context>
<context>
    <name>Guidelines</name>
    <message>
        <source>Guidelines is locked</source>
        <translation>Las guías están bloqueadas</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>After</source>
        <translation>Después</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Antes</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>%1 home page...</source>
        <translation>Página de inicio de %1...</translation>
    </message>
</context>
<context>
    <name>Measure</name>
    <message>
        <source>pixels</source>
        <translation>píxeles</translation>
    </message>
    <message>
        <source>inches</source>
        <translation>pulgadas</translation>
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
        <translation>puntos</translation>
    </message>
    <message>
        <source>picas</source>
        <translation>picas</translation>
    </message>
    <message>
        <source>percent</source>
        <translation>porcentaje</translation>
    </message>
</context>
<context>
    <name>OpenCLlayout</name>
    <message>
        <source>Cannot to use a GPU, turn off it's in options dialog</source>
        <translation>No se puede usar la GPU. Desactívela en las opciones.</translation>
    </message>
</context>
<context>
    <name>PresetsComboUI</name>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>This name cannot be used for a preset.</source>
        <translation>Este nombre no se puede usar para un ajuste.</translation>
    </message>
    <message>
        <source>Overwrite this preset?</source>
        <translation>¿Sobrescribir este ajuste?</translation>
    </message>
    <message>
        <source>Delete this preset?</source>
        <translation>¿Eliminar este ajuste?</translation>
    </message>
    <message>
        <source>My Preset %1</source>
        <translation>Mi ajuste %1</translation>
    </message>
</context>
<context>
    <name>PresetsComboUIClass</name>
    <message>
        <source>Presets</source>
        <translation>Ajustes preestablecidos</translation>
    </message>
    <message>
        <source>button preset list TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ajustes preestablecidos&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Elija un ajuste de la lista: sus parámetros se aplican al instante.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>button save preset TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Guardar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Guarda los parámetros actuales como ajuste con el nombre del campo.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>button delete preset TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Eliminar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Elimina de la lista el ajuste elegido.</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>button reset preset TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Restablecer&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Devuelve los parámetros a los del ajuste elegido.</translation>
    </message>
</context>
<context>
    <name>PresetsDialogUIClass</name>
    <message>
        <source>Import presets</source>
        <translation>Importar ajustes</translation>
    </message>
    <message>
        <source>Export presets</source>
        <translation>Exportar ajustes</translation>
    </message>
    <message>
        <source>Cannot read file %1:
%2.</source>
        <translation>No se puede leer el archivo %1:
%2.</translation>
    </message>
    <message>
        <source>Parse error in file %1 at line %2, column %3:
%4</source>
        <translation>Error en el archivo %1, línea %2, columna %3:
%4</translation>
    </message>
    <message>
        <source>Error opening %1:
%2</source>
        <translation>Error al abrir %1:
%2</translation>
    </message>
    <message>
        <source>Error writing %1</source>
        <translation>Error al escribir %1</translation>
    </message>
    <message>
        <source>User presets</source>
        <translation>Ajustes propios</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importar</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <source>Mode: </source>
        <translation>Modo: </translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Seleccionar todo</translation>
    </message>
    <message>
        <source>Delete all before import</source>
        <translation>Eliminar todo antes de importar</translation>
    </message>
    <message>
        <source>If preset name already used, then</source>
        <translation>Si el nombre ya existe:</translation>
    </message>
    <message>
        <source>Rename And Add</source>
        <translation>Renombrar y añadir</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Reemplazar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>PresetsViewUI</name>
    <message>
        <source>Remove from Favorites</source>
        <translation>Quitar de favoritos</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>Añadir a favoritos</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>TAVRO presets cannot be renamed.</source>
        <translation>Los ajustes de TAVRO no se pueden renombrar.</translation>
    </message>
</context>
<context>
    <name>PresetsViewUIClass</name>
    <message>
        <source>Presets</source>
        <translation>Ajustes preestablecidos</translation>
    </message>
    <message>
        <source>Show TAVRO presets</source>
        <translation>Mostrar ajustes de TAVRO</translation>
    </message>
    <message>
        <source>Show My presets</source>
        <translation>Mostrar mis ajustes</translation>
    </message>
    <message>
        <source>Show liked presets only</source>
        <translation>Solo favoritos</translation>
    </message>
    <message>
        <source>Simple name list</source>
        <translation>Lista de nombres</translation>
    </message>
    <message>
        <source>Preview's image list</source>
        <translation>Lista con miniaturas</translation>
    </message>
    <message>
        <source>Preview's image gallery</source>
        <translation>Galería de miniaturas</translation>
    </message>
    <message>
        <source>Rename preset</source>
        <translation>Renombrar ajuste</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>Subir</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>Bajar</translation>
    </message>
    <message>
        <source>Delete preset</source>
        <translation>Eliminar ajuste</translation>
    </message>
    <message>
        <source>Select as current for filter</source>
        <translation>Elegir para el filtro</translation>
    </message>
    <message>
        <source>Show parameters</source>
        <translation>Mostrar parámetros</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Auto</source>
        <translation>Automático</translation>
    </message>
</context>
<context>
    <name>QWidget</name>
    <message>
        <source>
Please send the log file "%1" to %2.
</source>
        <translation>
Envíe el archivo de registro «%1» a %2.
</translation>
    </message>
    <message>
        <source>No graphic 3d accelerator has been found.
</source>
        <translation>No se ha encontrado ningún acelerador gráfico 3D.
</translation>
    </message>
    <message>
        <source>Videocard &lt;%1&gt; not supported required caps:
</source>
        <translation>La tarjeta gráfica &lt;%1&gt; no admite las funciones necesarias:
</translation>
    </message>
    <message>
        <source> Too small texture size: %1x%1
</source>
        <translation> Tamaño de textura demasiado pequeño: %1x%1
</translation>
    </message>
    <message>
        <source> Not enough blend stages: %1
</source>
        <translation> Etapas de mezcla insuficientes: %1
</translation>
    </message>
    <message>
        <source> Not supported texture format: %1
</source>
        <translation> Formato de textura no admitido: %1
</translation>
    </message>
    <message>
        <source> ARB_multitexture
</source>
        <translation> ARB_multitexture (falta)
</translation>
    </message>
    <message>
        <source> XXX_texture_env_combine
</source>
        <translation> XXX_texture_env_combine (falta)
</translation>
    </message>
</context>
<context>
    <name>QuitDialog</name>
    <message>
        <source>Attention</source>
        <translation>Atención</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Aplicar</translation>
    </message>
    <message>
        <source>&amp;Don't apply</source>
        <translation>&amp;No aplicar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Do you want to apply the changes?</source>
        <translation>¿Desea aplicar los cambios?</translation>
    </message>
    <message>
        <source>Do you want to apply the changes to %1?</source>
        <translation>¿Desea aplicar los cambios a %1?</translation>
    </message>
</context>
<context>
    <name>ShapesLayerUIClass</name>
    <message>
        <source>Font Color</source>
        <translation>Color del texto</translation>
    </message>
    <message>
        <source>ComponentCurrentColor_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Color actual&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;El color en uso. Haga clic para elegir otro en el selector de color.</translation>
    </message>
    <message>
        <source>Dither</source>
        <translation>Tramado</translation>
    </message>
    <message>
        <source>Align with Layer</source>
        <translation>Alinear con la capa</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Escala</translation>
    </message>
    <message>
        <source>Intend First Line</source>
        <translation>Sangría de primera línea</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>MotionAngle_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Ángulo&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;La dirección del degradado, en grados en sentido antihorario.</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Ángulo</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidad</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Suavizar</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Anchura</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Valores predeterminados</translation>
    </message>
    <message>
        <source>Shape Fill</source>
        <translation>Relleno</translation>
    </message>
    <message>
        <source>Stroke Color</source>
        <translation>Color del trazo</translation>
    </message>
</context>
<context>
    <name>SplitPanel</name>
    <message>
        <source>To set a tab mode or anything split mode</source>
        <translation>Elegir vista en pestañas o dividida</translation>
    </message>
    <message>
        <source>To swap views in split mode</source>
        <translation>Intercambiar las vistas en la vista dividida</translation>
    </message>
    <message>
        <source>To set a color of view background</source>
        <translation>Elegir el color de fondo de la vista</translation>
    </message>
    <message>
        <source>Run color dialog</source>
        <translation>Abrir el selector de color</translation>
    </message>
    <message>
        <source>Set custom color</source>
        <translation>Definir color personalizado</translation>
    </message>
    <message>
        <source>Reset to default</source>
        <translation>Restablecer el predeterminado</translation>
    </message>
    <message>
        <source>Before and After on two tabs</source>
        <translation>Antes y Después en dos pestañas</translation>
    </message>
    <message>
        <source>One picture split: Before on the left, After on the right</source>
        <translation>Una imagen dividida: Antes a la izquierda, Después a la derecha</translation>
    </message>
    <message>
        <source>Before and After side by side</source>
        <translation>Antes y Después uno al lado del otro</translation>
    </message>
    <message>
        <source>One picture split: Before above, After below</source>
        <translation>Una imagen dividida: Antes arriba, Después abajo</translation>
    </message>
    <message>
        <source>Before above After</source>
        <translation>Antes encima de Después</translation>
    </message>
</context>
<context>
    <name>StyleName</name>
    <message>
        <source>TavroStyle</source>
        <translation>Clásico</translation>
    </message>
    <message>
        <source>MidStyle</source>
        <translation>Gris medio</translation>
    </message>
    <message>
        <source>DarkStyle</source>
        <translation>Oscuro</translation>
    </message>
    <message>
        <source>ModernStyle</source>
        <translation>Moderno</translation>
    </message>
    <message>
        <source>ModernGray</source>
        <translation>Moderno gris</translation>
    </message>
</context>
<context>
    <name>Tavro::DataView::Navigator</name>
    <message>
        <source>Navigator</source>
        <translation>Navegador</translation>
    </message>
    <message>
        <source>Scaling</source>
        <translation>Escala</translation>
    </message>
    <message>
        <source>Reduce Scale</source>
        <translation>Alejar</translation>
    </message>
    <message>
        <source>Increase Scale</source>
        <translation>Acercar</translation>
    </message>
    <message>
        <source>Fit image</source>
        <translation>Ajustar imagen</translation>
    </message>
    <message>
        <source>Navigator: the whole image with a frame round the part in view. Click or drag in it to move the view; type or choose a zoom below.</source>
        <translation>Navegador: toda la imagen, con un marco alrededor de la parte visible. Haga clic o arrastre en él para mover la vista; escriba o elija un zoom debajo.</translation>
    </message>
</context>
<context>
    <name>WarningDlgClass</name>
    <message>
        <source>WarningDlg</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>Question, Warning or Message</source>
        <translation>Pregunta, advertencia o mensaje</translation>
    </message>
</context>
<context>
    <name>compileprogressuiClass</name>
    <message>
        <source>Compilation Progress</source>
        <translation>Compilación en curso</translation>
    </message>
    <message>
        <source>Preparing for GPU acceleration...</source>
        <translation>Preparando la aceleración por GPU...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>Process will be canceled, you are assured ?</source>
        <translation>Se cancelará el proceso. ¿Está seguro?</translation>
    </message>
    <message>
        <source>Process is canceled, wait for end...</source>
        <translation>Cancelando el proceso, espere...</translation>
    </message>
</context>
</TS>
