<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
<context>
    <name>BriselTools</name>
    <message>
        <source>Preview Box</source>
        <translation>Быстрый просмотр</translation>
    </message>
    <message>
        <source>btnPreviewBox_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Быстрый просмотр&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Показывает или скрывает область предпросмотра. Перетаскивайте рамку, чтобы оценить разные участки фотографии.&lt;br&gt;Щелчок левой кнопкой в области предпросмотра сравнивает результат с оригиналом.&lt;br&gt;Размер области задаётся в &lt;b&gt;Настройках&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Effect Area</source>
        <translation>Добавить область</translation>
    </message>
    <message>
        <source>btnEffectArea_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Добавить область&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Инструмент добавляет участки в тоновую маску. Он работает &lt;b&gt;только при видимой маске&lt;/b&gt;: включите показ маски и рисуйте.</translation>
    </message>
    <message>
        <source>No Effect Area</source>
        <translation>Исключить область</translation>
    </message>
    <message>
        <source>btnNoEffectArea_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Исключить область&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Инструмент убирает участки из тоновой маски. Он работает &lt;b&gt;только при видимой маске&lt;/b&gt;: включите показ маски и рисуйте.</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Ластик</translation>
    </message>
    <message>
        <source>btnEraser_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ластик&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Инструмент стирает ручные правки маски и возвращает &lt;b&gt;автоматическую маску&lt;/b&gt;. Он работает &lt;b&gt;только при видимой маске&lt;/b&gt;: включите показ маски и рисуйте.</translation>
    </message>
    <message>
        <source>History Brush</source>
        <translation>Архивная кисть</translation>
    </message>
    <message>
        <source>HistoryBrush_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Архивная кисть&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Инструмент возвращает участки в исходное состояние. Так можно править результат, не исправляя маску.&lt;br&gt;&lt;br&gt;Инструмент работает только на вкладке &lt;strong&gt;После&lt;/strong&gt;.</translation>
    </message>
    <message>
        <source>Spot Remover</source>
        <translation>Удаление пятен</translation>
    </message>
    <message>
        <source>btnSpotRemover_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Удаление пятен&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Инструмент убирает мелкие несовершенства и «лечит» проблемную кожу. Просто щёлкните по дефекту.&lt;br&gt;&lt;br&gt;Инструмент работает только на вкладке &lt;strong&gt;После&lt;/strong&gt;.</translation>
    </message>
    <message>
        <source>Bleaching of a teeth</source>
        <translation>Отбеливание зубов</translation>
    </message>
    <message>
        <source>btnTeethBrush_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Отбеливание зубов&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Инструмент делает зубы белее. Проведите кистью по зубам: участки осветляются, края сохраняются. Каждый новый мазок усиливает эффект. Подходит и для белков глаз.&lt;br&gt;&lt;br&gt;Инструмент работает только на вкладке &lt;strong&gt;После&lt;/strong&gt;.</translation>
    </message>
    <message>
        <source>Red Eye Correction</source>
        <translation>Красные глаза</translation>
    </message>
    <message>
        <source>btnRedEyeTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Красные глаза&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Инструмент устраняет эффект красных глаз.&lt;br&gt;&lt;br&gt;Работает только на вкладке &lt;strong&gt;После&lt;/strong&gt;.</translation>
    </message>
    <message>
        <source>Blur Tool</source>
        <translation>Размытие</translation>
    </message>
    <message>
        <source>BlurTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Размытие&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Инструмент снижает резкость, уменьшая цветовой контраст соседних пикселей.</translation>
    </message>
</context>
<context>
    <name>BriselUIClass</name>
    <message>
        <source>grpSmoothing_HINT</source>
        <translation>Сглаживание</translation>
    </message>
    <message>
        <source>Smoothing</source>
        <translation>Сглаживание</translation>
    </message>
    <message>
        <source>hpassBase_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Степень сглаживания&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Выравнивает текстуру кожи. Мелкие детали сохраняются.</translation>
    </message>
    <message>
        <source>Base Blur</source>
        <translation>Степень сглаживания</translation>
    </message>
    <message>
        <source>hpassDetail_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Размытие&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Задаёт степень размытия. Чем больше значение, тем мягче текстура кожи и тем меньше сохраняется мелких деталей.</translation>
    </message>
    <message>
        <source>Detail Blur</source>
        <translation>Размытие</translation>
    </message>
    <message>
        <source>Correction</source>
        <translation>Коррекция</translation>
    </message>
    <message>
        <source>correctContrast_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Контраст&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Усиливает (при значениях больше 0) или ослабляет (при значениях меньше 0) разницу между светлыми и тёмными участками изображения.</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Контраст</translation>
    </message>
    <message>
        <source>Glow</source>
        <translation>Гламурное свечение</translation>
    </message>
    <message>
        <source>effectGlowAmount_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Интенсивность&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Задаёт силу свечения.&lt;br&gt;Эффект придаёт снимку элегантность, изящество и мечтательность.</translation>
    </message>
    <message>
        <source>Intensity</source>
        <translation>Интенсивность</translation>
    </message>
    <message>
        <source>hpassBigSpotsBlur_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Крупные дефекты&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Увеличьте значение, чтобы сгладить крупные неровности (действует по маске, созданной вручную).</translation>
    </message>
    <message>
        <source>Big Spots Blur</source>
        <translation>Крупные дефекты</translation>
    </message>
    <message>
        <source>hpassNoiseAmount_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Текстура кожи&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Добавляет коже лёгкий шум для естественного вида.</translation>
    </message>
    <message>
        <source>Noise Amount</source>
        <translation>Текстура кожи</translation>
    </message>
    <message>
        <source>maskOpacity_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ослабление&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Смешивает маску с исходным изображением. Чем меньше значение, тем заметнее исходная текстура кожи.</translation>
    </message>
    <message>
        <source>Fade</source>
        <translation>Ослабление</translation>
    </message>
    <message>
        <source>grpTonesMask_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Тоновая маска&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Тоновую маску можно создать двумя способами: &lt;b&gt;Авто&lt;/b&gt; и &lt;b&gt;Вручную&lt;/b&gt;. В первом программа сама находит лицо, во втором вы выбираете цвет кожи, по которому строится маска. Параметры маски можно настроить.</translation>
    </message>
    <message>
        <source>Tones Mask</source>
        <translation>Тоновая маска</translation>
    </message>
    <message>
        <source>Making:</source>
        <translation>Режим:</translation>
    </message>
    <message>
        <source>briselLockColors_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Сохранить цвета&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Установите флажок, чтобы использовать эти цвета во всех пресетах.</translation>
    </message>
    <message>
        <source>Lock Colors</source>
        <translation>Сохранить цвета</translation>
    </message>
    <message>
        <source>briselAuto_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Автоматическая маска&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;При загрузке изображения программа автоматически создаёт маску лица, по которой корректируется кожа. По умолчанию маска не видна. Чтобы увидеть её на белом, чёрном или прозрачном фоне, выберите нужный пункт в списке.</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Авто</translation>
    </message>
    <message>
        <source>briselTonesColors_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Выбор цвета&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Щёлкните левой кнопкой по одной из трёх ячеек. Она выделится пунктиром, а над изображением курсор примет вид пипетки.&lt;br&gt;Чтобы взять цвет, щёлкните пипеткой по лицу. Двойной щелчок по ячейке открывает окно выбора цвета, правый щелчок удаляет её цвет.</translation>
    </message>
    <message>
        <source>briselManual_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Ручная коррекция&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;В этом режиме вы выбираете цвет кожи, по которому программа строит маску. Включите показ маски, выберите цвет и настройте параметры.</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Вручную</translation>
    </message>
    <message>
        <source>Show Mask:</source>
        <translation>Показать маску:</translation>
    </message>
    <message>
        <source>briselShowMask_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Показать маску&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;При загрузке изображения программа автоматически создаёт маску лица, по которой корректируется кожа. По умолчанию маска не видна. Чтобы увидеть её на белом, чёрном или прозрачном фоне, выберите нужный пункт в списке.</translation>
    </message>
    <message>
        <source>briselFuzziness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Плотность&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Определяет, сколько пикселей попадает в маску.</translation>
    </message>
    <message>
        <source>Fuzziness</source>
        <translation>Плотность</translation>
    </message>
    <message>
        <source>briselLatitude_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Диапазон цветов&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Изменяет число цветов, по которым строится маска.</translation>
    </message>
    <message>
        <source>Latitude</source>
        <translation>Диапазон цветов</translation>
    </message>
    <message>
        <source>briselFeathering_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Растушёвка&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Смягчает края маски для более плавного перехода между обработанными участками.</translation>
    </message>
    <message>
        <source>Feathering</source>
        <translation>Растушёвка</translation>
    </message>
    <message>
        <source>correctSharpness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Резкость&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Регулирует чёткость через контраст соседних пикселей. Отрицательные значения смягчают изображение, положительные повышают резкость.</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>Резкость</translation>
    </message>
    <message>
        <source>correctBrightness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Яркость&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Определяет освещённость изображения: при больших значениях оно светлее, при меньших — темнее.</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Яркость</translation>
    </message>
    <message>
        <source>correctHue_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Цветовой тон&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Изменяет цветовой тон.</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Цветовой тон</translation>
    </message>
    <message>
        <source>correctSaturation_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Насыщенность&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Изменяет насыщенность цвета от нейтрального серого до самого яркого цвета.</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Насыщенность</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Сбросить</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>Эффекты</translation>
    </message>
    <message>
        <source>Vignette</source>
        <translation>Виньетка</translation>
    </message>
    <message>
        <source>effectVintageColor_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Цвет&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Выберите цвет виньетки.</translation>
    </message>
    <message>
        <source>effectVintageAmount_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Интенсивность&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Насыщенность цвета виньетки.</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Количество</translation>
    </message>
    <message>
        <source>effectVintageMidpoint_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Расстояние&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Определяет, на каком расстоянии от центра изображения начинается затемнение.</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Расстояние</translation>
    </message>
    <message>
        <source>effectVintageRoundness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Форма&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Меняет форму незатемнённой области: при отрицательных значениях это прямоугольник со скруглёнными углами, при положительных — круг.</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>effectVintageFeather_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Плавный переход&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Регулирует мягкость границы между затемнённым краем и центром. Чем больше значение, тем плавнее переход.</translation>
    </message>
    <message>
        <source>Smoothness</source>
        <translation>Плавный переход</translation>
    </message>
    <message>
        <source>effectVintageShift_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Положение&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Перетащите белый маркер, чтобы сдвинуть виньетку. Поля X и Y показывают координаты центра.</translation>
    </message>
    <message>
        <source>toolRestoreFrom_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Режим восстановления&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Выберите режим:&lt;br&gt;&lt;b&gt;К исходному&lt;/b&gt;: возвращает исходное состояние и помогает править результат, не исправляя маску.&lt;br&gt;&lt;b&gt;Правка кистей&lt;/b&gt;: исправляет результат кистей ретуши, сохраняя эффект первой обработки.</translation>
    </message>
    <message>
        <source>Restore from</source>
        <translation>Режим:</translation>
    </message>
    <message>
        <source>toolBrushSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Размер&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Изменяет диаметр инструмента.</translation>
    </message>
    <message>
        <source>Brush Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>toolHardness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Жёсткость&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Определяет размытость краёв инструмента. Чем меньше значение, тем мягче края.</translation>
    </message>
    <message>
        <source>Hardness</source>
        <translation>Жёсткость</translation>
    </message>
    <message>
        <source>toolPressure_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Нажим&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Определяет силу воздействия инструмента на изображение.</translation>
    </message>
    <message>
        <source>Pressure</source>
        <translation>Нажим</translation>
    </message>
    <message>
        <source>toolEdgeSmooth_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Сглаживание&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Определяет мягкость краёв мазка.</translation>
    </message>
    <message>
        <source>Edge Smooth</source>
        <translation>Сглаживание</translation>
    </message>
    <message>
        <source>toolTolerance_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Допуск&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Определяет чувствительность инструмента: чем больше значение, тем больше участков изменяется.</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Допуск</translation>
    </message>
    <message>
        <source>toolOpacity_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Непрозрачность&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Сила мазка: при меньших значениях мазок меньше меняет изображение.</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Непрозрачность</translation>
    </message>
    <message>
        <source>toolPatchSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Размер&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Изменяет диаметр инструмента.</translation>
    </message>
    <message>
        <source>Patch Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>toolBrushMode_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Режим&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Как цвет ложится на кожу: &lt;b&gt;Перекрытие&lt;/b&gt; сохраняет текстуру и светотень, &lt;b&gt;Обычный&lt;/b&gt; перекрывает их.</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Режим</translation>
    </message>
    <message>
        <source>toolLipGloss_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Блеск для губ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Придаёт губам глянцевый блеск.</translation>
    </message>
    <message>
        <source>Lip Gloss</source>
        <translation>Блеск для губ</translation>
    </message>
    <message>
        <source>toolPupilSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Размер зрачка&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Размер зрачка, который ищет инструмент, в процентах от выделенной области.</translation>
    </message>
    <message>
        <source>Pupil Size</source>
        <translation>Размер зрачка</translation>
    </message>
    <message>
        <source>toolBlurRadius_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Радиус&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Сила воздействия: задаёт область, по которой выполняется размытие. Чем больше значение, тем больше радиус размытия.</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Радиус</translation>
    </message>
    <message>
        <source>Aligned</source>
        <translation>Выравнивание</translation>
    </message>
    <message>
        <source>Horizontal Flip</source>
        <translation>Отразить по горизонтали</translation>
    </message>
    <message>
        <source>Vertical Flip</source>
        <translation>Отразить по вертикали</translation>
    </message>
    <message>
        <source>Scaling, %</source>
        <translation>Масштаб, %</translation>
    </message>
    <message>
        <source>toolDefaults_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;По умолчанию&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Возвращает настройки по умолчанию.</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>Preview window size (pixels)</source>
        <translation>Размер окна предпросмотра (пикс.)</translation>
    </message>
    <message>
        <source>Result must be ready. Press 'Run', please.</source>
        <translation>Результат должен быть готов. Нажмите «Запустить».</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>Repeat the changes made with Retouching Tools ?</source>
        <translation>Повторить изменения, сделанные инструментами ретуши?</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Скрыта</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Белый фон</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Чёрный фон</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>Прозрачный фон</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>Перекрытие</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Обычный</translation>
    </message>
    <message>
        <source>Original image</source>
        <translation>К исходному</translation>
    </message>
    <message>
        <source>Result of processing</source>
        <translation>Правка кистей</translation>
    </message>
    <message>
        <source>Run Options</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Tool Options</source>
        <translation>Параметры инструмента</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>Сила</translation>
    </message>
    <message>
        <source>toolStrength_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Сила&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Сила эффекта.</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Aligned</source>
        <comment>HealingBrush</comment>
        <translation>Выравнивание</translation>
    </message>
    <message>
        <source>HealingBrush_HINT_Aligned</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Выравнивание&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Если флажок установлен, точка-источник следует за кистью от мазка к мазку; если снят, каждый мазок начинается с одной и той же точки.</translation>
    </message>
    <message>
        <source>Horizontal Flip</source>
        <comment>CloneStamp</comment>
        <translation>Отразить по горизонтали</translation>
    </message>
    <message>
        <source>Vertical Flip</source>
        <comment>CloneStamp</comment>
        <translation>Отразить по вертикали</translation>
    </message>
    <message>
        <source>Scaling, %</source>
        <comment>CloneStamp</comment>
        <translation>Масштаб, %</translation>
    </message>
    <message>
        <source>CloneStamp_HINT_flipHor</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Отразить по горизонтали&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Отражает копируемую область слева направо.</translation>
    </message>
    <message>
        <source>CloneStamp_HINT_flipVert</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Отразить по вертикали&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Отражает копируемую область сверху вниз.</translation>
    </message>
    <message>
        <source>CloneStamp_HINT_Scaling</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Масштаб, %&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Размер копируемой области в процентах от источника.</translation>
    </message>
    <message>
        <source>Point Sample</source>
        <translation>Точка</translation>
    </message>
    <message>
        <source>3 x 3 Average</source>
        <translation>Среднее 3 x 3</translation>
    </message>
    <message>
        <source>5 x 5 Average</source>
        <translation>Среднее 5 x 5</translation>
    </message>
    <message>
        <source>11 x 11 Average</source>
        <translation>Среднее 11 x 11</translation>
    </message>
    <message>
        <source>31 x 31 Average</source>
        <translation>Среднее 31 x 31</translation>
    </message>
    <message>
        <source>51 x 51 Average</source>
        <translation>Среднее 51 x 51</translation>
    </message>
    <message>
        <source>Show Sampling Ring</source>
        <translation>Показывать кольцо пробы</translation>
    </message>
    <message>
        <source>Restore data not defined or not valid.</source>
        <translation>Данные для восстановления отсутствуют или неверны.</translation>
    </message>
    <message>
        <source>Restore data have different color mode.</source>
        <translation>Данные для восстановления в другом цветовом режиме.</translation>
    </message>
    <message>
        <source>Restore data have different bit depth.</source>
        <translation>Данные для восстановления другой битовой глубины.</translation>
    </message>
    <message>
        <source>Select an image source: hold down the Alt-key and then click on the area.</source>
        <translation>Выберите источник: удерживая клавишу Alt, щёлкните по области.</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>Not applicable to the mask</source>
        <translation>Неприменимо к маске</translation>
    </message>
    <message>
        <source>Not applicable to current channel set</source>
        <translation>Неприменимо к текущим каналам</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>VexlarBrush_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Кисть Vexlar&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Инструмент копирует фрагмент изображения и подгоняет копию под цвета, тона и фактуру нового фона.&lt;br&gt;Чтобы задать источник, удерживайте клавишу &lt;b&gt;Alt&lt;/b&gt; в Windows или &lt;b&gt;Option&lt;/b&gt; на Mac и щёлкните по копируемой области.</translation>
    </message>
    <message>
        <source>HandTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Рука&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Прокручивает видимую часть изображения в окне. Наведите курсор на изображение, нажмите левую кнопку и, не отпуская её, перемещайте изображение.&lt;br&gt;Можно также удерживать пробел и перетаскивать изображение левой кнопкой мыши.</translation>
    </message>
    <message>
        <source>ZoomTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Масштаб&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Инструмент меняет масштаб изображения. Выделите прямоугольную область, удерживая левую кнопку мыши, и она увеличится до размера окна изображения.</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>%1 help</source>
        <translation>Справка %1</translation>
    </message>
    <message>
        <source>%1 retouches portraits: it smooths skin and keeps its texture, corrects tone and colour, adds glow and a vignette, and offers brushes for the small repairs a portrait needs. It runs inside the program that opened the picture, in a window of its own or as a batch run.</source>
        <translation>%1 ретуширует портреты: сглаживает кожу, сохраняя её текстуру, корректирует тона и цвета, добавляет свечение и виньетку и предлагает кисти для мелких исправлений, которые нужны портрету. Он работает внутри программы, открывшей изображение, в собственном окне или в пакетном режиме.</translation>
    </message>
    <message>
        <source>The window</source>
        <translation>Окно</translation>
    </message>
    <message>
        <source>&lt;b&gt;Top bar&lt;/b&gt;: import and export presets, undo and redo, the modes %1 and %2, run, apply, help and the options.</source>
        <translation>&lt;b&gt;Верхняя панель&lt;/b&gt;: импорт и экспорт пресетов, отмена и повтор, режимы %1 и %2, запуск, применение, справка и настройки.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Tools&lt;/b&gt; on the left edge, with the buttons of the split view below them.</source>
        <translation>&lt;b&gt;Инструменты&lt;/b&gt; у левого края, под ними кнопки разделённого просмотра.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Image view&lt;/b&gt; in the middle: the picture before (%1) and after (%2) retouching, as two tabs, side by side or one above the other.</source>
        <translation>&lt;b&gt;Окно просмотра&lt;/b&gt; посередине: изображение до (%1) и после (%2) ретуши — на двух вкладках, рядом или одно над другим.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Settings panel&lt;/b&gt; below it: the presets box, the skin smoothing sliders, the tone mask and the run options.</source>
        <translation>&lt;b&gt;Панель настроек&lt;/b&gt; под ним: список пресетов, ползунки сглаживания кожи, тоновая маска и параметры запуска.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Hints&lt;/b&gt;: the text beside the panel explains the control under the pointer.</source>
        <translation>&lt;b&gt;Подсказки&lt;/b&gt;: текст рядом с панелью объясняет элемент под указателем.</translation>
    </message>
    <message>
        <source>Moving a slider recomputes the preview at once. %1 (%2) computes the whole picture; %3 (%4) sends the result back and closes the window.</source>
        <translation>При перемещении ползунка предпросмотр сразу пересчитывается. %1 (%2) обрабатывает всё изображение; %3 (%4) возвращает результат и закрывает окно.</translation>
    </message>
    <message>
        <source>The size of the quick preview area is set in the %1 dialog.</source>
        <translation>Размер области быстрого просмотра задаётся в окне «%1».</translation>
    </message>
    <message>
        <source>To define the image source, hold down %1 and left-click on the area to clone.</source>
        <translation>Чтобы задать источник, удерживайте клавишу %1 и щёлкните по копируемой области.</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Инструменты</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>Инструмент</translation>
    </message>
    <message>
        <source>What it does</source>
        <translation>Что делает</translation>
    </message>
    <message>
        <source>The options of the chosen tool (its size, hardness, pressure and the like) open in a pop-up when you click the right mouse button in the picture. %1 and %2 make the brush smaller or larger.</source>
        <translation>Параметры выбранного инструмента (размер, жёсткость, нажим и т. п.) открываются во всплывающем окне по щелчку правой кнопкой мыши на изображении. %1 и %2 уменьшают или увеличивают кисть.</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Пресеты</translation>
    </message>
    <message>
        <source>A preset holds the settings of the panel. The presets box above the sliders chooses one; once you move a slider, the box offers a name for a preset of your own: %1 stores it, %2 sets the sliders back to the chosen preset, %3 removes a preset of your own. The mode %4 shows every preset on your picture, as a list or as a grid; the heart marks your favourites.</source>
        <translation>Пресет хранит настройки панели. Список пресетов над ползунками выбирает один из них; как только вы сдвинете ползунок, список предложит имя для вашего собственного пресета: %1 сохраняет его, %2 возвращает ползунки к выбранному пресету, %3 удаляет ваш пресет. Режим %4 показывает каждый пресет на вашем изображении списком или сеткой; сердечко отмечает избранное.</translation>
    </message>
    <message>
        <source>Keys and mouse</source>
        <translation>Клавиши и мышь</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Клавиши</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Команда</translation>
    </message>
    <message>
        <source>Mouse wheel</source>
        <translation>Колесо мыши</translation>
    </message>
    <message>
        <source>Scrolls the picture up and down</source>
        <translation>Прокручивает изображение вверх и вниз</translation>
    </message>
    <message>
        <source>%1 + mouse wheel</source>
        <translation>%1 + колесо мыши</translation>
    </message>
    <message>
        <source>Scrolls the picture sideways</source>
        <translation>Прокручивает изображение вбок</translation>
    </message>
    <message>
        <source>Zooms in and out around the pointer</source>
        <translation>Увеличивает и уменьшает масштаб вокруг указателя</translation>
    </message>
    <message>
        <source>%1 (held)</source>
        <translation>%1 (удерживать)</translation>
    </message>
    <message>
        <source>Moves the view with the mouse while another tool is chosen</source>
        <translation>Перемещает вид мышью, пока выбран другой инструмент</translation>
    </message>
    <message>
        <source>%1 and %2 take back and repeat brush strokes and changes of the mask. Moves of the sliders are not undone: %3 in the presets box sets the sliders back to the chosen preset.</source>
        <translation>%1 и %2 отменяют и повторяют мазки кисти и изменения маски. Перемещения ползунков не отменяются: %3 в списке пресетов возвращает ползунки к выбранному пресету.</translation>
    </message>
    <message>
        <source>Batch mode</source>
        <translation>Пакетная обработка</translation>
    </message>
    <message>
        <source>When the host runs %1 without its window, for example on many pictures in turn, %1 applies the settings it was given to the whole picture and shows only a progress window. Closing that window cancels the run and leaves the picture as it was.</source>
        <translation>Когда основная программа запускает %1 без окна, например для многих изображений подряд, %1 применяет полученные настройки ко всему изображению и показывает только окно хода выполнения. Закрытие этого окна отменяет обработку и оставляет изображение без изменений.</translation>
    </message>
    <message>
        <source>%1 at the top right: the whole picture with a frame around the part the view shows.</source>
        <translation>%1 справа вверху: всё изображение с рамкой вокруг той части, которую показывает окно просмотра.</translation>
    </message>
</context>
<context>
    <name>HotkeysUI</name>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Запустить</translation>
    </message>
    <message>
        <source>Apply Image</source>
        <translation>Применить к изображению</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Увеличить</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Уменьшить</translation>
    </message>
    <message>
        <source>Size down</source>
        <translation>Уменьшить кисть</translation>
    </message>
    <message>
        <source>Size up</source>
        <translation>Увеличить кисть</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Масштаб</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>Before</source>
        <translation>До</translation>
    </message>
    <message>
        <source>After</source>
        <translation>После</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>Apply</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Запустить</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>&amp;Справка...</translation>
    </message>
    <message>
        <source>TAVRO web-site</source>
        <translation>Сайт TAVRO</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Настройки...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>Домашняя страница %1...</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>Options</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>Interface Scale</source>
        <translation>Масштаб интерфейса</translation>
    </message>
    <message>
        <source>Interface Theme</source>
        <translation>Тема интерфейса</translation>
    </message>
    <message>
        <source>Initial Scale:</source>
        <translation>Начальный масштаб:</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>По размеру окна</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100 %</translation>
    </message>
    <message>
        <source>Preview window size (pixels)</source>
        <translation>Размер окна предпросмотра (пикс.)</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Недавние файлы</translation>
    </message>
    <message>
        <source>Hints Panel</source>
        <translation>Панель подсказок</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Закрепить панель управления</translation>
    </message>
    <message>
        <source>Use GPU</source>
        <translation>Использовать GPU</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>Under Settings Panel</source>
        <translation>Под панелью настроек</translation>
    </message>
    <message>
        <source>Under Image Window</source>
        <translation>Под окном изображения</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Скрыть</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Добро пожаловать&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Выберите инструмент слева или измените параметры справа; вкладка &lt;b&gt;После&lt;/b&gt; показывает результат. Наведите указатель на элемент управления, чтобы прочитать здесь, что он делает. Нажмите &lt;b&gt;Применить&lt;/b&gt;, чтобы вернуть результат и закрыть окно.</translation>
    </message>
    <message>
        <source>Error loading image data from host application</source>
        <translation>Ошибка загрузки изображения из основной программы</translation>
    </message>
    <message>
        <source>Error saving image data back to host application</source>
        <translation>Ошибка передачи изображения в основную программу</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>Warning</source>
        <translation>Внимание</translation>
    </message>
    <message>
        <source>Import presets</source>
        <translation>Импорт пресетов</translation>
    </message>
    <message>
        <source>BTN_LOAD_PRESET_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Импорт пресетов&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Добавляет в список пресеты из файла.</translation>
    </message>
    <message>
        <source>Export presets</source>
        <translation>Экспорт пресетов</translation>
    </message>
    <message>
        <source>BTN_SAVE_PRESET_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Экспорт пресетов&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Сохраняет выбранные пресеты в файл.</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Parameters_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Параметры&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Показывает все параметры ретуши: сглаживание, тоновую маску, коррекцию и эффекты.</translation>
    </message>
    <message>
        <source>Brisel</source>
        <translation>Brisel</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Express</source>
        <translation>Экспресс</translation>
    </message>
    <message>
        <source>btnExpress_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Экспресс&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Показывает основные параметры для быстрой ретуши.</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Расширенный</translation>
    </message>
    <message>
        <source>btnAdvanced_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Параметры&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Показывает все параметры ретуши.</translation>
    </message>
    <message>
        <source>Presets</source>
        <comment>Top mode button</comment>
        <translation>Пресеты</translation>
    </message>
    <message>
        <source>Gallery_button_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Пресеты&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Открывает галерею пресетов с предпросмотром каждого на вашем изображении. Дважды щёлкните по пресету, чтобы применить его.</translation>
    </message>
    <message>
        <source>MAINVIEW_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Окно изображения&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Вкладка &lt;b&gt;До&lt;/b&gt; показывает исходное изображение, вкладка &lt;b&gt;После&lt;/b&gt; — результат. Колесо мыши прокручивает изображение; масштабируйте инструментом «Масштаб» или Alt + колесо мыши.</translation>
    </message>
</context>
<context>
    <name>PresetsComboUIClass</name>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Сбросить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Error loading image data from host application</source>
        <translation>Ошибка загрузки изображения из основной программы</translation>
    </message>
    <message>
        <source>Brisel processing image</source>
        <translation>Brisel обрабатывает изображение</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>Отменено пользователем</translation>
    </message>
</context>
<context>
    <name>TBriselActionSet</name>
    <message>
        <source>No program on this computer opens the page. Open this address in a web browser:</source>
        <translation>На этом компьютере нет программы, открывающей страницу. Откройте этот адрес в веб-браузере:</translation>
    </message>
</context>
<context>
    <name>Tavro::DataView::Navigator</name>
    <message>
        <source>Navigator</source>
        <translation>Навигатор</translation>
    </message>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Навигатор&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Показывает всё изображение; рамка отмечает часть, видимую в окне изображения. Перетаскивайте рамку, чтобы перемещаться по изображению; ползунок или поле меняют масштаб.</translation>
    </message>
</context>
<context>
    <name>TonePaletteClass</name>
    <message>
        <source>Set</source>
        <translation>Набор</translation>
    </message>
</context>
<context>
    <name>Tones</name>
    <message>
        <source>Toned face cream</source>
        <translation>Тональный крем</translation>
    </message>
    <message>
        <source>Liquid toned cream</source>
        <translation>Жидкий тональный крем</translation>
    </message>
    <message>
        <source>Blush</source>
        <translation>Румяна</translation>
    </message>
    <message>
        <source>Lipstick</source>
        <translation>Помада</translation>
    </message>
    <message>
        <source>The sated lipstick</source>
        <translation>Насыщенная помада</translation>
    </message>
    <message>
        <source>Lipstick-lip gloss</source>
        <translation>Помада-блеск</translation>
    </message>
    <message>
        <source>Pencil for lips</source>
        <translation>Карандаш для губ</translation>
    </message>
    <message>
        <source>Eye shadow</source>
        <translation>Тени для век</translation>
    </message>
    <message>
        <source>Stik-eye shadow</source>
        <translation>Тени-карандаш</translation>
    </message>
    <message>
        <source>Liquid eye shadow</source>
        <translation>Жидкие тени</translation>
    </message>
    <message>
        <source>Liquid eye tone</source>
        <translation>Жидкий тон для глаз</translation>
    </message>
    <message>
        <source>Pencil for eyes</source>
        <translation>Карандаш для глаз</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Vexlar Brush</source>
        <translation>Кисть Vexlar</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Рука</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Масштаб</translation>
    </message>
</context>
</TS>
