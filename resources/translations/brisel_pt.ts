<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_PT" sourcelanguage="en">
<context>
    <name>BriselTools</name>
    <message>
        <source>Preview Box</source>
        <translation>Pré-visualização rápida</translation>
    </message>
    <message>
        <source>btnPreviewBox_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pré-visualização rápida&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mostra ou oculta a área de pré-visualização. Arraste a moldura para examinar várias partes da fotografia.&lt;br&gt;Um clique esquerdo na pré-visualização compara o resultado com o original.&lt;br&gt;O tamanho da pré-visualização define-se nas &lt;b&gt;Preferências&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Effect Area</source>
        <translation>Adicionar área</translation>
    </message>
    <message>
        <source>btnEffectArea_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Adicionar área&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A ferramenta adiciona zonas à máscara de tons. Só funciona &lt;b&gt;com a máscara visível&lt;/b&gt;: mostre a máscara e pinte.</translation>
    </message>
    <message>
        <source>No Effect Area</source>
        <translation>Retirar área</translation>
    </message>
    <message>
        <source>btnNoEffectArea_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Retirar área&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A ferramenta retira zonas da máscara de tons. Só funciona &lt;b&gt;com a máscara visível&lt;/b&gt;: mostre a máscara e pinte.</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Borracha</translation>
    </message>
    <message>
        <source>btnEraser_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Borracha&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A ferramenta apaga as correções manuais da máscara e repõe a &lt;b&gt;máscara automática&lt;/b&gt;. Só funciona &lt;b&gt;com a máscara visível&lt;/b&gt;: mostre a máscara e pinte.</translation>
    </message>
    <message>
        <source>History Brush</source>
        <translation>Pincel de histórico</translation>
    </message>
    <message>
        <source>HistoryBrush_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pincel de histórico&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A ferramenta devolve as zonas ao estado original. Assim corrige o resultado sem retocar a máscara.&lt;br&gt;&lt;br&gt;A ferramenta só funciona no separador &lt;strong&gt;Depois&lt;/strong&gt;.</translation>
    </message>
    <message>
        <source>Spot Remover</source>
        <translation>Remover manchas</translation>
    </message>
    <message>
        <source>btnSpotRemover_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Remover manchas&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A ferramenta elimina pequenas imperfeições e «trata» os problemas da pele. Basta clicar sobre o defeito.&lt;br&gt;&lt;br&gt;A ferramenta só funciona no separador &lt;strong&gt;Depois&lt;/strong&gt;.</translation>
    </message>
    <message>
        <source>Bleaching of a teeth</source>
        <translation>Branqueamento dentário</translation>
    </message>
    <message>
        <source>btnTeethBrush_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Branqueamento dentário&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A ferramenta branqueia os dentes. Pinte sobre eles: as zonas são clareadas e os contornos preservados. Cada nova pincelada reforça o efeito. Também serve para o branco dos olhos.&lt;br&gt;&lt;br&gt;A ferramenta só funciona no separador &lt;strong&gt;Depois&lt;/strong&gt;.</translation>
    </message>
    <message>
        <source>Red Eye Correction</source>
        <translation>Olhos vermelhos</translation>
    </message>
    <message>
        <source>btnRedEyeTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Olhos vermelhos&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A ferramenta corrige o efeito de olhos vermelhos.&lt;br&gt;&lt;br&gt;Só funciona no separador &lt;strong&gt;Depois&lt;/strong&gt;.</translation>
    </message>
    <message>
        <source>Blur Tool</source>
        <translation>Desfocagem</translation>
    </message>
    <message>
        <source>BlurTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Desfocagem&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A ferramenta reduz a nitidez diminuindo o contraste de cor entre píxeis vizinhos.</translation>
    </message>
</context>
<context>
    <name>BriselUIClass</name>
    <message>
        <source>grpSmoothing_HINT</source>
        <translation>Suavização</translation>
    </message>
    <message>
        <source>Smoothing</source>
        <translation>Suavização</translation>
    </message>
    <message>
        <source>hpassBase_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Nível de suavização&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Uniformiza a textura da pele. Os pequenos detalhes mantêm-se.</translation>
    </message>
    <message>
        <source>Base Blur</source>
        <translation>Nível de suavização</translation>
    </message>
    <message>
        <source>hpassDetail_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Desfocagem&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Define o nível de desfocagem. Quanto maior o valor, mais difusa fica a textura da pele e menos detalhes pequenos se mantêm.</translation>
    </message>
    <message>
        <source>Detail Blur</source>
        <translation>Desfocagem</translation>
    </message>
    <message>
        <source>Correction</source>
        <translation>Correção</translation>
    </message>
    <message>
        <source>correctContrast_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Contraste&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Aumenta (com valores acima de 0) ou reduz (com valores abaixo de 0) a diferença entre as zonas claras e escuras da imagem.</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contraste</translation>
    </message>
    <message>
        <source>Glow</source>
        <translation>Brilho glamour</translation>
    </message>
    <message>
        <source>effectGlowAmount_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intensidade&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Define a força do brilho.&lt;br&gt;O efeito confere elegância, delicadeza e um ar sonhador.</translation>
    </message>
    <message>
        <source>Intensity</source>
        <translation>Intensidade</translation>
    </message>
    <message>
        <source>hpassBigSpotsBlur_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Defeitos grandes&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Aumente o valor para suavizar irregularidades maiores (atua com a máscara de tons manual).</translation>
    </message>
    <message>
        <source>Big Spots Blur</source>
        <translation>Defeitos grandes</translation>
    </message>
    <message>
        <source>hpassNoiseAmount_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Textura da pele&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Adiciona um ligeiro ruído à pele para um aspeto mais natural.</translation>
    </message>
    <message>
        <source>Noise Amount</source>
        <translation>Textura da pele</translation>
    </message>
    <message>
        <source>maskOpacity_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Atenuação&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mistura a máscara com a imagem original. Quanto menor o valor, mais se nota a textura original da pele.</translation>
    </message>
    <message>
        <source>Fade</source>
        <translation>Atenuação</translation>
    </message>
    <message>
        <source>grpTonesMask_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Máscara de tons&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A máscara de tons cria-se de duas formas: &lt;b&gt;Automática&lt;/b&gt; e &lt;b&gt;Manual&lt;/b&gt;. Na primeira, o programa deteta o rosto sozinho; na segunda, escolhe a cor de pele em que a máscara se baseia. Os parâmetros da máscara podem ser ajustados.</translation>
    </message>
    <message>
        <source>Tones Mask</source>
        <translation>Máscara de tons</translation>
    </message>
    <message>
        <source>Making:</source>
        <translation>Modo:</translation>
    </message>
    <message>
        <source>briselLockColors_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Manter cores&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Assinale a caixa para usar estas cores em todas as predefinições.</translation>
    </message>
    <message>
        <source>Lock Colors</source>
        <translation>Manter cores</translation>
    </message>
    <message>
        <source>briselAuto_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Máscara automática&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ao carregar uma imagem, o programa cria automaticamente uma máscara do rosto, usada na correção da pele. Por predefinição, a máscara não está visível. Para a ver sobre fundo branco, preto ou transparente, escolha a opção na lista.</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Automática</translation>
    </message>
    <message>
        <source>briselTonesColors_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Escolher cor&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Clique numa das três casas. Fica rodeada por uma linha tracejada e, sobre a imagem, o cursor transforma-se num conta-gotas.&lt;br&gt;Clique com o conta-gotas no rosto para recolher uma cor. Um duplo clique numa casa abre o seletor de cor; um clique direito apaga a sua cor.</translation>
    </message>
    <message>
        <source>briselManual_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Correção manual&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Neste modo escolhe a cor de pele em que o programa baseia a máscara. Mostre a máscara, escolha a cor e ajuste os parâmetros.</translation>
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
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Mostrar máscara&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ao carregar uma imagem, o programa cria automaticamente uma máscara do rosto, usada na correção da pele. Por predefinição, a máscara não está visível. Para a ver sobre fundo branco, preto ou transparente, escolha a opção na lista.</translation>
    </message>
    <message>
        <source>briselFuzziness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Densidade&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Determina quantos píxeis entram na máscara.</translation>
    </message>
    <message>
        <source>Fuzziness</source>
        <translation>Densidade</translation>
    </message>
    <message>
        <source>briselLatitude_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Gama de cores&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Altera o número de cores usadas na máscara.</translation>
    </message>
    <message>
        <source>Latitude</source>
        <translation>Gama de cores</translation>
    </message>
    <message>
        <source>briselFeathering_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Difusão de contornos&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Suaviza os contornos da máscara para uma transição mais suave entre as zonas tratadas.</translation>
    </message>
    <message>
        <source>Feathering</source>
        <translation>Difusão de contornos</translation>
    </message>
    <message>
        <source>correctSharpness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Nitidez&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ajusta a nitidez através do contraste dos píxeis vizinhos. Os valores negativos suavizam a imagem e os positivos tornam-na mais nítida.</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>Nitidez</translation>
    </message>
    <message>
        <source>correctBrightness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Brilho&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Determina a luminosidade da imagem: com valores altos a imagem fica mais clara e com valores baixos mais escura.</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brilho</translation>
    </message>
    <message>
        <source>correctHue_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Matiz&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Altera a matiz das cores.</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Matiz</translation>
    </message>
    <message>
        <source>correctSaturation_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Saturação&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Altera a intensidade da cor, desde o cinzento neutro até à cor mais viva.</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturação</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Repor</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>Efeitos</translation>
    </message>
    <message>
        <source>Vignette</source>
        <translation>Vinheta</translation>
    </message>
    <message>
        <source>effectVintageColor_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Cor&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Escolha a cor da vinheta.</translation>
    </message>
    <message>
        <source>effectVintageAmount_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intensidade&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A quantidade de cor da vinheta.</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Quantidade</translation>
    </message>
    <message>
        <source>effectVintageMidpoint_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Distância&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Determina a que distância do centro da imagem começa o escurecimento.</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distância</translation>
    </message>
    <message>
        <source>effectVintageRoundness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Forma&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Altera a forma da zona não escurecida: com valores negativos é um retângulo de cantos arredondados e com valores positivos um círculo.</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Forma</translation>
    </message>
    <message>
        <source>effectVintageFeather_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Transição suave&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Ajusta a suavidade do limite entre o bordo escurecido e o centro. Quanto maior o valor, mais gradual é o esbatimento.</translation>
    </message>
    <message>
        <source>Smoothness</source>
        <translation>Transição suave</translation>
    </message>
    <message>
        <source>effectVintageShift_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Posição&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mova o marcador branco para deslocar a vinheta. Os campos X e Y mostram as coordenadas do centro.</translation>
    </message>
    <message>
        <source>toolRestoreFrom_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Modo de restauro&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Escolha o modo:&lt;br&gt;&lt;b&gt;Voltar ao original&lt;/b&gt;: repõe o estado original e ajuda a corrigir o resultado sem retocar a máscara.&lt;br&gt;&lt;b&gt;Corrigir pincéis&lt;/b&gt;: corrige o resultado dos pincéis de retoque, mantendo o efeito do primeiro processamento.</translation>
    </message>
    <message>
        <source>Restore from</source>
        <translation>Modo:</translation>
    </message>
    <message>
        <source>toolBrushSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Tamanho&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Altera o diâmetro da ferramenta.</translation>
    </message>
    <message>
        <source>Brush Size</source>
        <translation>Tamanho</translation>
    </message>
    <message>
        <source>toolHardness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Dureza&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Define quão difusos são os contornos da ferramenta. Quanto menor o valor, mais difusos ficam.</translation>
    </message>
    <message>
        <source>Hardness</source>
        <translation>Dureza</translation>
    </message>
    <message>
        <source>toolPressure_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pressão&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Determina a força com que a ferramenta atua sobre a imagem.</translation>
    </message>
    <message>
        <source>Pressure</source>
        <translation>Pressão</translation>
    </message>
    <message>
        <source>toolEdgeSmooth_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Suavização&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Determina a suavidade dos contornos do traço.</translation>
    </message>
    <message>
        <source>Edge Smooth</source>
        <translation>Suavização</translation>
    </message>
    <message>
        <source>toolTolerance_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Tolerância&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Determina a sensibilidade da ferramenta: quanto maior o valor, mais zonas são alteradas.</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Tolerância</translation>
    </message>
    <message>
        <source>toolOpacity_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Opacidade&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A força da pincelada: com valores mais baixos a pincelada altera menos a imagem.</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacidade</translation>
    </message>
    <message>
        <source>toolPatchSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Tamanho&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Altera o diâmetro da ferramenta.</translation>
    </message>
    <message>
        <source>Patch Size</source>
        <translation>Tamanho</translation>
    </message>
    <message>
        <source>toolBrushMode_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Modo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Como a cor é aplicada na pele: &lt;b&gt;Sobrepor&lt;/b&gt; mantém a textura e o sombreado, &lt;b&gt;Normal&lt;/b&gt; cobre-os.</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Modo</translation>
    </message>
    <message>
        <source>toolLipGloss_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Brilho labial&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Dá aos lábios um brilho lustroso.</translation>
    </message>
    <message>
        <source>Lip Gloss</source>
        <translation>Brilho labial</translation>
    </message>
    <message>
        <source>toolPupilSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Tamanho da pupila&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;O tamanho da pupila que a ferramenta procura, em percentagem da área selecionada.</translation>
    </message>
    <message>
        <source>Pupil Size</source>
        <translation>Tamanho da pupila</translation>
    </message>
    <message>
        <source>toolBlurRadius_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Raio&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A intensidade do efeito: define a zona considerada na desfocagem. Com valores mais altos o raio de desfocagem é maior.</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Raio</translation>
    </message>
    <message>
        <source>Aligned</source>
        <translation>Alinhado</translation>
    </message>
    <message>
        <source>Horizontal Flip</source>
        <translation>Inverter na horizontal</translation>
    </message>
    <message>
        <source>Vertical Flip</source>
        <translation>Inverter na vertical</translation>
    </message>
    <message>
        <source>Scaling, %</source>
        <translation>Escala, %</translation>
    </message>
    <message>
        <source>toolDefaults_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Valores predefinidos&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Repõe as definições predefinidas.</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Valores predefinidos</translation>
    </message>
    <message>
        <source>Preview window size (pixels)</source>
        <translation>Tamanho da pré-visualização (píxeis)</translation>
    </message>
    <message>
        <source>Result must be ready. Press 'Run', please.</source>
        <translation>O resultado tem de estar pronto. Prima «Executar».</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>Repeat the changes made with Retouching Tools ?</source>
        <translation>Repetir as alterações feitas com as ferramentas de retoque?</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Oculta</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Fundo branco</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Fundo preto</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>Fundo transparente</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>Sobrepor</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Original image</source>
        <translation>Voltar ao original</translation>
    </message>
    <message>
        <source>Result of processing</source>
        <translation>Corrigir pincéis</translation>
    </message>
    <message>
        <source>Run Options</source>
        <translation>Parâmetros</translation>
    </message>
    <message>
        <source>Tool Options</source>
        <translation>Opções da ferramenta</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>Força</translation>
    </message>
    <message>
        <source>toolStrength_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Força&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A intensidade do efeito.</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Aligned</source>
        <comment>HealingBrush</comment>
        <translation>Alinhado</translation>
    </message>
    <message>
        <source>HealingBrush_HINT_Aligned</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Alinhado&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Com a caixa assinalada, o ponto de origem acompanha o pincel de traço em traço; sem ela, cada traço começa no mesmo ponto de origem.</translation>
    </message>
    <message>
        <source>Horizontal Flip</source>
        <comment>CloneStamp</comment>
        <translation>Inverter na horizontal</translation>
    </message>
    <message>
        <source>Vertical Flip</source>
        <comment>CloneStamp</comment>
        <translation>Inverter na vertical</translation>
    </message>
    <message>
        <source>Scaling, %</source>
        <comment>CloneStamp</comment>
        <translation>Escala, %</translation>
    </message>
    <message>
        <source>CloneStamp_HINT_flipHor</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Inverter na horizontal&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Espelha a área copiada da esquerda para a direita.</translation>
    </message>
    <message>
        <source>CloneStamp_HINT_flipVert</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Inverter na vertical&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Espelha a área copiada de cima para baixo.</translation>
    </message>
    <message>
        <source>CloneStamp_HINT_Scaling</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Escala, %&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;O tamanho da área copiada em percentagem da origem.</translation>
    </message>
    <message>
        <source>Point Sample</source>
        <translation>Amostra pontual</translation>
    </message>
    <message>
        <source>3 x 3 Average</source>
        <translation>Média 3 x 3</translation>
    </message>
    <message>
        <source>5 x 5 Average</source>
        <translation>Média 5 x 5</translation>
    </message>
    <message>
        <source>11 x 11 Average</source>
        <translation>Média 11 x 11</translation>
    </message>
    <message>
        <source>31 x 31 Average</source>
        <translation>Média 31 x 31</translation>
    </message>
    <message>
        <source>51 x 51 Average</source>
        <translation>Média 51 x 51</translation>
    </message>
    <message>
        <source>Show Sampling Ring</source>
        <translation>Mostrar anel de amostragem</translation>
    </message>
    <message>
        <source>Restore data not defined or not valid.</source>
        <translation>Os dados de restauro faltam ou não são válidos.</translation>
    </message>
    <message>
        <source>Restore data have different color mode.</source>
        <translation>Os dados de restauro têm outro modo de cor.</translation>
    </message>
    <message>
        <source>Restore data have different bit depth.</source>
        <translation>Os dados de restauro têm outra profundidade de bits.</translation>
    </message>
    <message>
        <source>Select an image source: hold down the Alt-key and then click on the area.</source>
        <translation>Escolha uma origem: mantenha premida a tecla Alt e clique na área.</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>Not applicable to the mask</source>
        <translation>Não aplicável à máscara</translation>
    </message>
    <message>
        <source>Not applicable to current channel set</source>
        <translation>Não aplicável aos canais atuais</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>VexlarBrush_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pincel Vexlar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A ferramenta copia um fragmento da imagem e adapta a cópia às cores, tons e textura do novo fundo.&lt;br&gt;Para definir a origem, mantenha premida a tecla &lt;b&gt;Alt&lt;/b&gt; (Windows) ou &lt;b&gt;Option&lt;/b&gt; (Mac) e clique na área a clonar.</translation>
    </message>
    <message>
        <source>HandTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Mão&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Desloca a parte visível da imagem na janela. Coloque o cursor sobre a imagem, mantenha premido o botão esquerdo e arraste.&lt;br&gt;Também pode manter premida a barra de espaços e arrastar a imagem com o botão esquerdo.</translation>
    </message>
    <message>
        <source>ZoomTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Lupa&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;A ferramenta altera a escala da imagem. Desenhe um retângulo com o botão esquerdo premido: essa zona é ampliada até ao tamanho da janela de imagem.</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>%1 help</source>
        <translation>Ajuda do %1</translation>
    </message>
    <message>
        <source>%1 retouches portraits: it smooths skin and keeps its texture, corrects tone and colour, adds glow and a vignette, and offers brushes for the small repairs a portrait needs. It runs inside the program that opened the picture, in a window of its own or as a batch run.</source>
        <translation>O %1 retoca retratos: suaviza a pele mantendo a sua textura, corrige tons e cores, acrescenta brilho e uma vinheta e oferece pincéis para os pequenos retoques de que um retrato precisa. Funciona dentro do programa que abriu a imagem, numa janela própria ou como processamento em lote.</translation>
    </message>
    <message>
        <source>The window</source>
        <translation>A janela</translation>
    </message>
    <message>
        <source>&lt;b&gt;Top bar&lt;/b&gt;: import and export presets, undo and redo, the modes %1 and %2, run, apply, help and the options.</source>
        <translation>&lt;b&gt;Barra superior&lt;/b&gt;: importar e exportar predefinições, anular e refazer, os modos %1 e %2, executar, aplicar, a ajuda e as opções.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Tools&lt;/b&gt; on the left edge, with the buttons of the split view below them.</source>
        <translation>&lt;b&gt;Ferramentas&lt;/b&gt; no lado esquerdo, com os botões da vista dividida por baixo.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Image view&lt;/b&gt; in the middle: the picture before (%1) and after (%2) retouching, as two tabs, side by side or one above the other.</source>
        <translation>&lt;b&gt;Vista da imagem&lt;/b&gt; ao centro: a imagem antes (%1) e depois (%2) do retoque, em dois separadores, lado a lado ou uma por cima da outra.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Settings panel&lt;/b&gt; below it: the presets box, the skin smoothing sliders, the tone mask and the run options.</source>
        <translation>&lt;b&gt;Painel de definições&lt;/b&gt; por baixo: a caixa de predefinições, os controlos de suavização da pele, a máscara de tons e as opções de execução.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Hints&lt;/b&gt;: the text beside the panel explains the control under the pointer.</source>
        <translation>&lt;b&gt;Sugestões&lt;/b&gt;: o texto ao lado do painel explica o controlo sob o ponteiro.</translation>
    </message>
    <message>
        <source>Moving a slider recomputes the preview at once. %1 (%2) computes the whole picture; %3 (%4) sends the result back and closes the window.</source>
        <translation>Ao mover um controlo, a pré-visualização é recalculada de imediato. %1 (%2) calcula a imagem inteira; %3 (%4) devolve o resultado e fecha a janela.</translation>
    </message>
    <message>
        <source>The size of the quick preview area is set in the %1 dialog.</source>
        <translation>O tamanho da pré-visualização define-se na caixa de diálogo %1.</translation>
    </message>
    <message>
        <source>To define the image source, hold down %1 and left-click on the area to clone.</source>
        <translation>Para definir a origem, mantenha premida a tecla %1 e clique na área a clonar.</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Ferramentas</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>Ferramenta</translation>
    </message>
    <message>
        <source>What it does</source>
        <translation>O que faz</translation>
    </message>
    <message>
        <source>The options of the chosen tool (its size, hardness, pressure and the like) open in a pop-up when you click the right mouse button in the picture. %1 and %2 make the brush smaller or larger.</source>
        <translation>As opções da ferramenta escolhida (tamanho, dureza, pressão e semelhantes) abrem-se numa janela instantânea quando clica com o botão direito do rato na imagem. %1 e %2 tornam o pincel mais pequeno ou maior.</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Predefinições</translation>
    </message>
    <message>
        <source>A preset holds the settings of the panel. The presets box above the sliders chooses one; once you move a slider, the box offers a name for a preset of your own: %1 stores it, %2 sets the sliders back to the chosen preset, %3 removes a preset of your own. The mode %4 shows every preset on your picture, as a list or as a grid; the heart marks your favourites.</source>
        <translation>Uma predefinição guarda as definições do painel. A caixa de predefinições por cima dos controlos escolhe uma; assim que move um controlo, a caixa propõe um nome para uma predefinição sua: %1 guarda-a, %2 repõe os controlos na predefinição escolhida, %3 elimina uma predefinição sua. O modo %4 mostra cada predefinição na sua imagem, em lista ou em grelha; o coração marca os seus favoritos.</translation>
    </message>
    <message>
        <source>Keys and mouse</source>
        <translation>Teclas e rato</translation>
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
        <translation>Roda do rato</translation>
    </message>
    <message>
        <source>Scrolls the picture up and down</source>
        <translation>Desloca a imagem para cima e para baixo</translation>
    </message>
    <message>
        <source>%1 + mouse wheel</source>
        <translation>%1 + roda do rato</translation>
    </message>
    <message>
        <source>Scrolls the picture sideways</source>
        <translation>Desloca a imagem para os lados</translation>
    </message>
    <message>
        <source>Zooms in and out around the pointer</source>
        <translation>Amplia e reduz à volta do ponteiro</translation>
    </message>
    <message>
        <source>%1 (held)</source>
        <translation>%1 (premida)</translation>
    </message>
    <message>
        <source>Moves the view with the mouse while another tool is chosen</source>
        <translation>Move a vista com o rato enquanto outra ferramenta está escolhida</translation>
    </message>
    <message>
        <source>%1 and %2 take back and repeat brush strokes and changes of the mask. Moves of the sliders are not undone: %3 in the presets box sets the sliders back to the chosen preset.</source>
        <translation>%1 e %2 anulam e refazem pinceladas e alterações da máscara. Os movimentos dos controlos não são anulados: %3 na caixa de predefinições repõe os controlos na predefinição escolhida.</translation>
    </message>
    <message>
        <source>Batch mode</source>
        <translation>Processamento em lote</translation>
    </message>
    <message>
        <source>When the host runs %1 without its window, for example on many pictures in turn, %1 applies the settings it was given to the whole picture and shows only a progress window. Closing that window cancels the run and leaves the picture as it was.</source>
        <translation>Quando o programa anfitrião executa o %1 sem a sua janela, por exemplo em muitas imagens seguidas, o %1 aplica à imagem inteira as definições recebidas e mostra apenas uma janela de progresso. Fechar essa janela cancela o processamento e deixa a imagem como estava.</translation>
    </message>
    <message>
        <source>%1 at the top right: the whole picture with a frame around the part the view shows.</source>
        <translation>%1 no canto superior direito: a imagem inteira com uma moldura à volta da parte que a vista mostra.</translation>
    </message>
</context>
<context>
    <name>HotkeysUI</name>
    <message>
        <source>Help</source>
        <translation>Ajuda</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Executar</translation>
    </message>
    <message>
        <source>Apply Image</source>
        <translation>Aplicar à imagem</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Ampliar</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Reduzir</translation>
    </message>
    <message>
        <source>Size down</source>
        <translation>Diminuir tamanho</translation>
    </message>
    <message>
        <source>Size up</source>
        <translation>Aumentar tamanho</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Anular</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Refazer</translation>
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
        <translation>Depois</translation>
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
        <translation>&amp;Executar</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>A&amp;juda...</translation>
    </message>
    <message>
        <source>TAVRO web-site</source>
        <translation>Site da TAVRO</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Preferências...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>Página inicial de %1...</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>Options</source>
        <translation>Opções</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Interface Scale</source>
        <translation>Escala da interface</translation>
    </message>
    <message>
        <source>Interface Theme</source>
        <translation>Tema da interface</translation>
    </message>
    <message>
        <source>Initial Scale:</source>
        <translation>Zoom inicial:</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>Ajustar à janela</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100 %</translation>
    </message>
    <message>
        <source>Preview window size (pixels)</source>
        <translation>Tamanho da pré-visualização (píxeis)</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Ficheiros recentes</translation>
    </message>
    <message>
        <source>Hints Panel</source>
        <translation>Painel de sugestões</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Bloquear a barra de controlo</translation>
    </message>
    <message>
        <source>Use GPU</source>
        <translation>Usar a GPU</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinido</translation>
    </message>
    <message>
        <source>Under Settings Panel</source>
        <translation>Sob as definições</translation>
    </message>
    <message>
        <source>Under Image Window</source>
        <translation>Sob a janela de imagem</translation>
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
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Bem-vindo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Escolha uma ferramenta à esquerda ou altere os parâmetros à direita; o separador &lt;b&gt;Depois&lt;/b&gt; mostra o resultado. Passe o ponteiro sobre um controlo para ler aqui para que serve. Prima &lt;b&gt;Aplicar&lt;/b&gt; para devolver o resultado e fechar a janela.</translation>
    </message>
    <message>
        <source>Error loading image data from host application</source>
        <translation>Erro ao carregar a imagem da aplicação anfitriã</translation>
    </message>
    <message>
        <source>Error saving image data back to host application</source>
        <translation>Erro ao devolver a imagem à aplicação anfitriã</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>Warning</source>
        <translation>Atenção</translation>
    </message>
    <message>
        <source>Import presets</source>
        <translation>Importar predefinições</translation>
    </message>
    <message>
        <source>BTN_LOAD_PRESET_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Importar predefinições&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Adiciona à lista as predefinições de um ficheiro.</translation>
    </message>
    <message>
        <source>Export presets</source>
        <translation>Exportar predefinições</translation>
    </message>
    <message>
        <source>BTN_SAVE_PRESET_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Exportar predefinições&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Guarda num ficheiro as predefinições escolhidas.</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Parâmetros</translation>
    </message>
    <message>
        <source>Parameters_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Parâmetros&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mostra todos os parâmetros do retoque: suavização, máscara de tons, correção e efeitos.</translation>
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
        <translation>Sair</translation>
    </message>
    <message>
        <source>Express</source>
        <translation>Rápido</translation>
    </message>
    <message>
        <source>btnExpress_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Rápido&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mostra os parâmetros essenciais para um retoque rápido.</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Avançado</translation>
    </message>
    <message>
        <source>btnAdvanced_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Parâmetros&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mostra todos os parâmetros do retoque.</translation>
    </message>
    <message>
        <source>Presets</source>
        <comment>Top mode button</comment>
        <translation>Predefinições</translation>
    </message>
    <message>
        <source>Gallery_button_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Predefinições&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Abre a galeria de predefinições com uma pré-visualização de cada uma na sua imagem. Faça duplo clique numa predefinição para a aplicar.</translation>
    </message>
    <message>
        <source>MAINVIEW_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Janela de imagem&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;O separador &lt;b&gt;Antes&lt;/b&gt; mostra a imagem original e o separador &lt;b&gt;Depois&lt;/b&gt; o resultado. A roda do rato desloca; amplie com a Lupa ou com Alt + roda do rato.</translation>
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
        <translation>Repor</translation>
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
        <translation>Erro ao carregar a imagem da aplicação anfitriã</translation>
    </message>
    <message>
        <source>Brisel processing image</source>
        <translation>O Brisel está a processar a imagem</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>Cancelado pelo utilizador</translation>
    </message>
</context>
<context>
    <name>TBriselActionSet</name>
    <message>
        <source>No program on this computer opens the page. Open this address in a web browser:</source>
        <translation>Nenhum programa neste computador abre a página. Abra este endereço num navegador web:</translation>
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
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Navegador&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mostra a imagem inteira; a moldura indica a parte visível na janela de imagem. Arraste a moldura para percorrer a imagem; o cursor ou o campo alteram a escala.</translation>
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
        <translation>Creme facial com cor</translation>
    </message>
    <message>
        <source>Liquid toned cream</source>
        <translation>Base fluida</translation>
    </message>
    <message>
        <source>Blush</source>
        <translation>Blush</translation>
    </message>
    <message>
        <source>Lipstick</source>
        <translation>Batom</translation>
    </message>
    <message>
        <source>The sated lipstick</source>
        <translation>Batom intenso</translation>
    </message>
    <message>
        <source>Lipstick-lip gloss</source>
        <translation>Batom com brilho</translation>
    </message>
    <message>
        <source>Pencil for lips</source>
        <translation>Lápis de lábios</translation>
    </message>
    <message>
        <source>Eye shadow</source>
        <translation>Sombra de olhos</translation>
    </message>
    <message>
        <source>Stik-eye shadow</source>
        <translation>Sombra de olhos em bastão</translation>
    </message>
    <message>
        <source>Liquid eye shadow</source>
        <translation>Sombra de olhos líquida</translation>
    </message>
    <message>
        <source>Liquid eye tone</source>
        <translation>Tom líquido para olhos</translation>
    </message>
    <message>
        <source>Pencil for eyes</source>
        <translation>Lápis de olhos</translation>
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
        <translation>Mão</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Lupa</translation>
    </message>
</context>
</TS>
