<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_PT" sourcelanguage="en">
<context>
    <name>Brisel</name>
    <message>
        <source>Brisel preset</source>
        <translation>Predefinição Brisel</translation>
    </message>
</context>
<context>
    <name>ColorComponentClass</name>
    <message>
        <source>ColorComponent_Sliders_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Componentes de cor&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Altere os componentes da cor escolhida: mova os cursores ou escreva valores. Modelos: tons de cinzento, RGB, CMYK e Lab. Clique com o botão direito para escolher o modelo.</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>Escolher cor</translation>
    </message>
</context>
<context>
    <name>CombinerUIClass</name>
    <message>
        <source>General</source>
        <translation>Geral</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Modo de mistura</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidade</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Canais</translation>
    </message>
    <message>
        <source>Blend If</source>
        <translation>Misturar se</translation>
    </message>
    <message>
        <source>This Layer</source>
        <translation>Esta camada</translation>
    </message>
    <message>
        <source>Underlying Layer</source>
        <translation>Camada subjacente</translation>
    </message>
</context>
<context>
    <name>Combiners</name>
    <message>
        <source>Pass Through</source>
        <translation>Passagem</translation>
    </message>
    <message>
        <source>PassThrough_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Passagem&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Só para grupos: as suas camadas misturam-se entre si e com as camadas inferiores como se não estivessem agrupadas.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Normal_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Normal&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Sem interação: a camada superior aparece tal como está e mistura-se com a inferior apenas através da opacidade.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Dissolve</source>
        <translation>Dissolver</translation>
    </message>
    <message>
        <source>Dissolve_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Dissolver&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Abaixo da opacidade total, alguns píxeis da camada superior são ocultados ao acaso e deixam ver a camada inferior.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Darken</source>
        <translation>Escurecer</translation>
    </message>
    <message>
        <source>Darken_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Escurecer&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Em cada canal prevalece a mais escura das duas camadas. O branco da camada superior não tem efeito.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>Multiplicação</translation>
    </message>
    <message>
        <source>Multiply_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Multiplicação&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;A camada superior escurece a inferior, como dois diapositivos sobrepostos numa mesa de luz. O branco não tem efeito.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Color Burn</source>
        <translation>Superexposição de cor</translation>
    </message>
    <message>
        <source>ColorBurn_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Superexposição de cor&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Escurece a camada inferior aumentando o contraste em direção à cor superior. O branco não tem efeito; as sombras ficam mais profundas do que com Multiplicação.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Linear Burn</source>
        <translation>Superexposição linear</translation>
    </message>
    <message>
        <source>LinearBurn_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Superexposição linear&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Como Superexposição de cor, com um resultado mais suave: a camada inferior é escurecida segundo o brilho da superior.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Darker Color</source>
        <translation>Cor mais escura</translation>
    </message>
    <message>
        <source>DarkerColor_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Cor mais escura&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Mostra o mais escuro dos dois píxeis, inteiro e não canal a canal.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Lighten</source>
        <translation>Clarear</translation>
    </message>
    <message>
        <source>Lighten_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Clarear&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Em cada canal prevalece a mais clara das duas camadas. O preto da camada superior não tem efeito.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>Tela</translation>
    </message>
    <message>
        <source>Screen_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Tela&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;A camada superior clareia a inferior segundo o seu brilho, como dois projetores num mesmo ecrã. O preto não tem efeito.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Color Dodge</source>
        <translation>Subexposição de cor</translation>
    </message>
    <message>
        <source>ColorDodge_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Subexposição de cor&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Clareia a camada inferior reduzindo o contraste em direção à cor superior. O preto não tem efeito; as altas luzes ficam mais fortes do que com Tela.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Linear Dodge</source>
        <translation>Subexposição linear</translation>
    </message>
    <message>
        <source>LinearDodge_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Subexposição linear&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Como Subexposição de cor, com um resultado mais fraco: o brilho da camada superior soma-se à inferior.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Lighter Color</source>
        <translation>Cor mais clara</translation>
    </message>
    <message>
        <source>LighterColor_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Cor mais clara&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Mostra o mais claro dos dois píxeis, inteiro e não canal a canal.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>Sobrepor</translation>
    </message>
    <message>
        <source>Overlay_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Sobrepor&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Multiplicação ou Tela conforme o brilho da camada inferior: as suas sombras e luzes mantêm a profundidade enquanto a camada superior as colore.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Soft Light</source>
        <translation>Luz suave</translation>
    </message>
    <message>
        <source>SoftLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Luz suave&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Os píxeis superiores mais claros do que o cinzento médio clareiam suavemente a imagem; os mais escuros escurecem-na. O cinzento médio não tem efeito.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Hard Light</source>
        <translation>Luz direta</translation>
    </message>
    <message>
        <source>HardLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Luz direta&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Multiplicação onde a camada superior é mais escura do que o cinzento médio, Tela onde é mais clara, com mais contraste do que Luz suave. O cinzento médio não tem efeito.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Linear Light</source>
        <translation>Luz linear</translation>
    </message>
    <message>
        <source>LinearLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Luz linear&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Os píxeis superiores mais claros do que o cinzento médio aumentam o brilho; os mais escuros reduzem-no. O cinzento médio não tem efeito.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Vivid Light</source>
        <translation>Luz brilhante</translation>
    </message>
    <message>
        <source>VividLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Luz brilhante&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Os píxeis superiores mais escuros do que o cinzento médio aumentam o contraste e escurecem; os mais claros reduzem o contraste e clareiam. O cinzento médio não tem efeito.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Pin Light</source>
        <translation>Luz pontual</translation>
    </message>
    <message>
        <source>PinLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Luz pontual&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Conforme o píxel superior seja mais claro ou mais escuro do que o cinzento médio, substitui os píxeis mais escuros ou mais claros da camada inferior.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Hard Mix</source>
        <translation>Mistura sólida</translation>
    </message>
    <message>
        <source>HardMix_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Mistura sólida&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Cada canal da soma das camadas fica cheio ou a zero, o que reduz a imagem a oito cores puras.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Diferença</translation>
    </message>
    <message>
        <source>Difference_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Diferença&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Mostra a diferença tonal entre as duas camadas. O branco inverte a camada inferior; o preto deixa-a igual.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Exclusion</source>
        <translation>Exclusão</translation>
    </message>
    <message>
        <source>Exclusion_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Exclusão&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Como Diferença, com menos contraste. O branco inverte a camada inferior; o preto deixa-a igual.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Subtrair</translation>
    </message>
    <message>
        <source>Subtract_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Subtrair&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Os valores da camada superior são subtraídos aos da inferior; os resultados negativos ficam pretos.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Divide</source>
        <translation>Dividir</translation>
    </message>
    <message>
        <source>Divide_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Dividir&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Os valores da camada inferior são divididos pelos da superior; uma camada dividida por si própria fica branca.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Matiz</translation>
    </message>
    <message>
        <source>Hue_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Matiz&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Mantém o brilho e a saturação da camada inferior e adota a matiz da superior.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturação</translation>
    </message>
    <message>
        <source>Saturation_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Saturação&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Mantém o brilho e a matiz da camada inferior e adota a saturação da superior.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Cor</translation>
    </message>
    <message>
        <source>Color_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Cor&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Mantém o brilho da camada inferior e adota a matiz e a saturação da superior.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Luminosity</source>
        <translation>Luminosidade</translation>
    </message>
    <message>
        <source>Luminosity_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Luminosidade&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Mantém a matiz e a saturação da camada inferior e adota o brilho da superior.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>CommonText</name>
    <message>
        <source>Load image from file</source>
        <translation>Abrir imagem</translation>
    </message>
    <message>
        <source>LoadImage_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Abrir imagem&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Abre uma imagem para processar. Um clique direito no botão mostra os ficheiros recentes.&lt;br&gt;Também pode arrastar a imagem para a área de trabalho.</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Guardar imagem como</translation>
    </message>
    <message>
        <source>SaveImage_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Guardar imagem como&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Abre a caixa &lt;b&gt;Guardar como&lt;/b&gt; para guardar a imagem processada.</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>Print_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Imprimir&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Abre a caixa de diálogo &lt;b&gt;Imprimir&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ajuda</translation>
    </message>
    <message>
        <source>Help_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ajuda&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A ajuda é copiada para o computador durante a instalação.&lt;br&gt;O botão abre a ajuda do programa. Tecla de atalho: &lt;b&gt;F1&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>Acerca do programa</translation>
    </message>
    <message>
        <source>Info_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Acerca do programa&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Abre a janela &lt;b&gt;Acerca de&lt;/b&gt;, que mostra a versão do programa e onde saber mais.</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>Apply_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Aplicar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Aplica o resultado à imagem e fecha o plug-in.</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferências</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Preferências&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Abre a caixa &lt;b&gt;Preferências&lt;/b&gt; para alterar as opções do programa.</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Executar</translation>
    </message>
    <message>
        <source>Run_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Executar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Inicia o processamento com as definições atuais.&lt;br&gt;Se alterar outros parâmetros, prima de novo o botão para processar a imagem com as novas definições.</translation>
    </message>
    <message>
        <source>Cancel the result</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Cancel_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Cancelar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Fecha o plug-in sem guardar as alterações.</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Anular</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Anular&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Anula a última operação. Pode anular várias seguidas.</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Refazer</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Refazer&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Refaz a última operação anulada. Pode refazer várias seguidas.</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Processamento em lote</translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Processamento em lote&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Abre a caixa &lt;b&gt;Processamento em lote&lt;/b&gt; para processar automaticamente uma série de imagens.</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Partilhar</translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Partilhar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Publica imagens nas redes sociais diretamente a partir do programa.</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source>Layer %1</source>
        <translation>Camada %1</translation>
    </message>
    <message>
        <source>copy</source>
        <translation>cópia</translation>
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
        <translation>Nenhuma camada selecionada</translation>
    </message>
    <message>
        <source>More than one layer selected</source>
        <translation>Mais de uma camada selecionada</translation>
    </message>
    <message>
        <source>Layer inaccessible</source>
        <translation>Camada inacessível</translation>
    </message>
    <message>
        <source>Layer data has non-raster type</source>
        <translation>A camada não contém píxeis</translation>
    </message>
    <message>
        <source>All layer data locked</source>
        <translation>Todos os dados da camada estão bloqueados</translation>
    </message>
    <message>
        <source>Work Space not defined</source>
        <translation>Área de trabalho não definida</translation>
    </message>
    <message>
        <source>Work Space in transaction</source>
        <translation>Área de trabalho ocupada</translation>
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
        <translation>Parar</translation>
    </message>
</context>
<context>
    <name>GradientEditor</name>
    <message>
        <source>Color</source>
        <translation>Cor</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidade</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Posição</translation>
    </message>
</context>
<context>
    <name>Guidelines</name>
    <message>
        <source>Guidelines is locked</source>
        <translation>As guias estão bloqueadas</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>After</source>
        <translation>Depois</translation>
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
        <translation>Página inicial de %1...</translation>
    </message>
</context>
<context>
    <name>Measure</name>
    <message>
        <source>pixels</source>
        <translation>píxeis</translation>
    </message>
    <message>
        <source>inches</source>
        <translation>polegadas</translation>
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
        <translation>pontos</translation>
    </message>
    <message>
        <source>picas</source>
        <translation>paicas</translation>
    </message>
    <message>
        <source>percent</source>
        <translation>percentagem</translation>
    </message>
</context>
<context>
    <name>OpenCLlayout</name>
    <message>
        <source>Cannot to use a GPU, turn off it's in options dialog</source>
        <translation>Não é possível usar a GPU. Desative-a nas opções.</translation>
    </message>
</context>
<context>
    <name>PresetsComboUI</name>
    <message>
        <source>Warning</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>This name cannot be used for a preset.</source>
        <translation>Este nome não pode ser usado para uma predefinição.</translation>
    </message>
    <message>
        <source>Overwrite this preset?</source>
        <translation>Substituir esta predefinição?</translation>
    </message>
    <message>
        <source>Delete this preset?</source>
        <translation>Eliminar esta predefinição?</translation>
    </message>
    <message>
        <source>My Preset %1</source>
        <translation>A minha predefinição %1</translation>
    </message>
</context>
<context>
    <name>PresetsComboUIClass</name>
    <message>
        <source>Presets</source>
        <translation>Predefinições</translation>
    </message>
    <message>
        <source>button preset list TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Predefinições&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Escolha uma predefinição da lista: os seus parâmetros são aplicados de imediato.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>button save preset TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Guardar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Guarda os parâmetros atuais como predefinição com o nome indicado no campo.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>button delete preset TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Eliminar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Elimina da lista a predefinição escolhida.</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Repor</translation>
    </message>
    <message>
        <source>button reset preset TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Repor&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Repõe os parâmetros da predefinição escolhida.</translation>
    </message>
</context>
<context>
    <name>PresetsDialogUIClass</name>
    <message>
        <source>Import presets</source>
        <translation>Importar predefinições</translation>
    </message>
    <message>
        <source>Export presets</source>
        <translation>Exportar predefinições</translation>
    </message>
    <message>
        <source>Cannot read file %1:
%2.</source>
        <translation>Não é possível ler o ficheiro %1:
%2.</translation>
    </message>
    <message>
        <source>Parse error in file %1 at line %2, column %3:
%4</source>
        <translation>Erro no ficheiro %1, linha %2, coluna %3:
%4</translation>
    </message>
    <message>
        <source>Error opening %1:
%2</source>
        <translation>Erro ao abrir %1:
%2</translation>
    </message>
    <message>
        <source>Error writing %1</source>
        <translation>Erro ao escrever %1</translation>
    </message>
    <message>
        <source>User presets</source>
        <translation>Predefinições próprias</translation>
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
        <translation>Selecionar tudo</translation>
    </message>
    <message>
        <source>Delete all before import</source>
        <translation>Eliminar tudo antes de importar</translation>
    </message>
    <message>
        <source>If preset name already used, then</source>
        <translation>Se o nome já existir:</translation>
    </message>
    <message>
        <source>Rename And Add</source>
        <translation>Mudar o nome e adicionar</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Substituir</translation>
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
        <translation>Remover dos favoritos</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>Adicionar aos favoritos</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>TAVRO presets cannot be renamed.</source>
        <translation>Não é possível mudar o nome das predefinições TAVRO.</translation>
    </message>
</context>
<context>
    <name>PresetsViewUIClass</name>
    <message>
        <source>Presets</source>
        <translation>Predefinições</translation>
    </message>
    <message>
        <source>Show TAVRO presets</source>
        <translation>Mostrar predefinições TAVRO</translation>
    </message>
    <message>
        <source>Show My presets</source>
        <translation>Mostrar as minhas predefinições</translation>
    </message>
    <message>
        <source>Show liked presets only</source>
        <translation>Só favoritos</translation>
    </message>
    <message>
        <source>Simple name list</source>
        <translation>Lista de nomes</translation>
    </message>
    <message>
        <source>Preview's image list</source>
        <translation>Lista com miniaturas</translation>
    </message>
    <message>
        <source>Preview's image gallery</source>
        <translation>Galeria de miniaturas</translation>
    </message>
    <message>
        <source>Rename preset</source>
        <translation>Mudar o nome</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>Mover para cima</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>Mover para baixo</translation>
    </message>
    <message>
        <source>Delete preset</source>
        <translation>Eliminar predefinição</translation>
    </message>
    <message>
        <source>Select as current for filter</source>
        <translation>Escolher para o filtro</translation>
    </message>
    <message>
        <source>Show parameters</source>
        <translation>Mostrar parâmetros</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Auto</source>
        <translation>Automática</translation>
    </message>
</context>
<context>
    <name>QWidget</name>
    <message>
        <source>
Please send the log file "%1" to %2.
</source>
        <translation>
Envie o ficheiro de registo «%1» para %2.
</translation>
    </message>
    <message>
        <source>No graphic 3d accelerator has been found.
</source>
        <translation>Não foi encontrado nenhum acelerador gráfico 3D.
</translation>
    </message>
    <message>
        <source>Videocard &lt;%1&gt; not supported required caps:
</source>
        <translation>A placa gráfica &lt;%1&gt; não suporta as funções necessárias:
</translation>
    </message>
    <message>
        <source> Too small texture size: %1x%1
</source>
        <translation> Tamanho de textura demasiado pequeno: %1x%1
</translation>
    </message>
    <message>
        <source> Not enough blend stages: %1
</source>
        <translation> Fases de mistura insuficientes: %1
</translation>
    </message>
    <message>
        <source> Not supported texture format: %1
</source>
        <translation> Formato de textura não suportado: %1
</translation>
    </message>
    <message>
        <source> ARB_multitexture
</source>
        <translation> ARB_multitexture (em falta)
</translation>
    </message>
    <message>
        <source> XXX_texture_env_combine
</source>
        <translation> XXX_texture_env_combine (em falta)
</translation>
    </message>
</context>
<context>
    <name>QuitDialog</name>
    <message>
        <source>Attention</source>
        <translation>Atenção</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Aplicar</translation>
    </message>
    <message>
        <source>&amp;Don't apply</source>
        <translation>&amp;Não aplicar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Do you want to apply the changes?</source>
        <translation>Pretende aplicar as alterações?</translation>
    </message>
    <message>
        <source>Do you want to apply the changes to %1?</source>
        <translation>Pretende aplicar as alterações a %1?</translation>
    </message>
</context>
<context>
    <name>ShapesLayerUIClass</name>
    <message>
        <source>Font Color</source>
        <translation>Cor do texto</translation>
    </message>
    <message>
        <source>ComponentCurrentColor_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Cor atual&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;A cor em uso. Clique para escolher outra no seletor de cor.</translation>
    </message>
    <message>
        <source>Dither</source>
        <translation>Pontilhado</translation>
    </message>
    <message>
        <source>Align with Layer</source>
        <translation>Alinhar com a camada</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Escala</translation>
    </message>
    <message>
        <source>Intend First Line</source>
        <translation>Avanço da primeira linha</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>MotionAngle_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Ângulo&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;A direção do gradiente, em graus no sentido contrário ao dos ponteiros do relógio.</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Ângulo</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidade</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Suavizar</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Largura</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Valores predefinidos</translation>
    </message>
    <message>
        <source>Shape Fill</source>
        <translation>Preenchimento</translation>
    </message>
    <message>
        <source>Stroke Color</source>
        <translation>Cor do traço</translation>
    </message>
</context>
<context>
    <name>SplitPanel</name>
    <message>
        <source>To set a tab mode or anything split mode</source>
        <translation>Escolher vista em separadores ou dividida</translation>
    </message>
    <message>
        <source>To swap views in split mode</source>
        <translation>Trocar as vistas na vista dividida</translation>
    </message>
    <message>
        <source>To set a color of view background</source>
        <translation>Escolher a cor de fundo da vista</translation>
    </message>
    <message>
        <source>Run color dialog</source>
        <translation>Abrir o seletor de cor</translation>
    </message>
    <message>
        <source>Set custom color</source>
        <translation>Definir cor personalizada</translation>
    </message>
    <message>
        <source>Reset to default</source>
        <translation>Repor predefinição</translation>
    </message>
    <message>
        <source>Before and After on two tabs</source>
        <translation>Antes e Depois em dois separadores</translation>
    </message>
    <message>
        <source>One picture split: Before on the left, After on the right</source>
        <translation>Uma imagem dividida: Antes à esquerda, Depois à direita</translation>
    </message>
    <message>
        <source>Before and After side by side</source>
        <translation>Antes e Depois lado a lado</translation>
    </message>
    <message>
        <source>One picture split: Before above, After below</source>
        <translation>Uma imagem dividida: Antes em cima, Depois em baixo</translation>
    </message>
    <message>
        <source>Before above After</source>
        <translation>Antes por cima de Depois</translation>
    </message>
</context>
<context>
    <name>StyleName</name>
    <message>
        <source>TavroStyle</source>
        <translation>Clássico</translation>
    </message>
    <message>
        <source>MidStyle</source>
        <translation>Cinzento médio</translation>
    </message>
    <message>
        <source>DarkStyle</source>
        <translation>Escuro</translation>
    </message>
    <message>
        <source>ModernStyle</source>
        <translation>Moderno</translation>
    </message>
    <message>
        <source>ModernGray</source>
        <translation>Moderno cinzento</translation>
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
        <translation>Reduzir</translation>
    </message>
    <message>
        <source>Increase Scale</source>
        <translation>Ampliar</translation>
    </message>
    <message>
        <source>Fit image</source>
        <translation>Ajustar imagem</translation>
    </message>
    <message>
        <source>Navigator: the whole image with a frame round the part in view. Click or drag in it to move the view; type or choose a zoom below.</source>
        <translation>Navegador: a imagem inteira, com uma moldura à volta da parte visível. Clique ou arraste nela para mover a vista; escreva ou escolha um zoom por baixo.</translation>
    </message>
</context>
<context>
    <name>WarningDlgClass</name>
    <message>
        <source>WarningDlg</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>Question, Warning or Message</source>
        <translation>Pergunta, aviso ou mensagem</translation>
    </message>
</context>
<context>
    <name>compileprogressuiClass</name>
    <message>
        <source>Compilation Progress</source>
        <translation>Compilação em curso</translation>
    </message>
    <message>
        <source>Preparing for GPU acceleration...</source>
        <translation>A preparar a aceleração por GPU...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>Process will be canceled, you are assured ?</source>
        <translation>O processo será cancelado. Tem a certeza?</translation>
    </message>
    <message>
        <source>Process is canceled, wait for end...</source>
        <translation>A cancelar o processo, aguarde...</translation>
    </message>
</context>
</TS>
