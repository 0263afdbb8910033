<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
<context>
    <name>Brisel</name>
    <message>
        <source>Brisel preset</source>
        <translation>Пресет Brisel</translation>
    </message>
</context>
<context>
    <name>ColorComponentClass</name>
    <message>
        <source>ColorComponent_Sliders_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Компоненты цвета&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Измените компоненты выбранного цвета: двигайте ползунки или вводите значения. Цветовые модели: оттенки серого, RGB, CMYK и Lab. Модель выбирается правым щелчком.</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>Выбор цвета</translation>
    </message>
</context>
<context>
    <name>CombinerUIClass</name>
    <message>
        <source>General</source>
        <translation>Общие</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>Режим наложения</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Непрозрачность</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Каналы</translation>
    </message>
    <message>
        <source>Blend If</source>
        <translation>Наложение, если</translation>
    </message>
    <message>
        <source>This Layer</source>
        <translation>Этот слой</translation>
    </message>
    <message>
        <source>Underlying Layer</source>
        <translation>Нижний слой</translation>
    </message>
</context>
<context>
    <name>Combiners</name>
    <message>
        <source>Pass Through</source>
        <translation>Пропустить</translation>
    </message>
    <message>
        <source>PassThrough_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Пропустить&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Только для группы: её слои накладываются друг на друга и на нижние слои так, будто они не сгруппированы.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Обычный</translation>
    </message>
    <message>
        <source>Normal_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Обычный&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Слои не взаимодействуют: верхний слой виден без изменений и смешивается с нижним только через непрозрачность.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Dissolve</source>
        <translation>Затухание</translation>
    </message>
    <message>
        <source>Dissolve_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Затухание&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;При неполной непрозрачности пиксели верхнего слоя случайно скрываются, и сквозь них виден нижний слой.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Darken</source>
        <translation>Замена тёмным</translation>
    </message>
    <message>
        <source>Darken_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Замена тёмным&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;В каждом канале побеждает более тёмный из двух слоёв. Белый цвет верхнего слоя не действует.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>Умножение</translation>
    </message>
    <message>
        <source>Multiply_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Умножение&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Верхний слой затемняет нижний, как два слайда, наложенные на световом столе. Белый цвет не действует.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Color Burn</source>
        <translation>Затемнение основы</translation>
    </message>
    <message>
        <source>ColorBurn_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Затемнение основы&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Затемняет нижний слой, повышая его контраст к цвету верхнего. Белый не действует; тени получаются глубже, чем при умножении.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Linear Burn</source>
        <translation>Линейный затемнитель</translation>
    </message>
    <message>
        <source>LinearBurn_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Линейный затемнитель&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Как «Затемнение основы», но мягче: нижний слой затемняется на яркость верхнего.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Darker Color</source>
        <translation>Темнее</translation>
    </message>
    <message>
        <source>DarkerColor_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Темнее&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Показывает более тёмный из двух пикселей целиком, а не по каналам.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Lighten</source>
        <translation>Замена светлым</translation>
    </message>
    <message>
        <source>Lighten_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Замена светлым&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;В каждом канале побеждает более светлый из двух слоёв. Чёрный цвет верхнего слоя не действует.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>Экран</translation>
    </message>
    <message>
        <source>Screen_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Экран&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Верхний слой осветляет нижний по своей яркости, как два проектора на одном экране. Чёрный цвет не действует.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Color Dodge</source>
        <translation>Осветление основы</translation>
    </message>
    <message>
        <source>ColorDodge_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Осветление основы&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Осветляет нижний слой, снижая его контраст к цвету верхнего. Чёрный не действует; света получаются сильнее, чем в режиме «Экран».&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Linear Dodge</source>
        <translation>Линейный осветлитель</translation>
    </message>
    <message>
        <source>LinearDodge_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Линейный осветлитель&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Как «Осветление основы», но слабее: яркость верхнего слоя прибавляется к нижнему.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Lighter Color</source>
        <translation>Светлее</translation>
    </message>
    <message>
        <source>LighterColor_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Светлее&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Показывает более светлый из двух пикселей целиком, а не по каналам.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>Перекрытие</translation>
    </message>
    <message>
        <source>Overlay_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Перекрытие&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Умножение или «Экран» в зависимости от яркости нижнего слоя: его тени и света сохраняют глубину, а верхний слой их окрашивает.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Soft Light</source>
        <translation>Мягкий свет</translation>
    </message>
    <message>
        <source>SoftLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Мягкий свет&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Пиксели верхнего слоя светлее 50% серого мягко осветляют изображение, темнее — затемняют. 50% серый не действует.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Hard Light</source>
        <translation>Жёсткий свет</translation>
    </message>
    <message>
        <source>HardLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Жёсткий свет&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Умножение там, где верхний слой темнее 50% серого, и «Экран», где светлее, с большим контрастом, чем «Мягкий свет». 50% серый не действует.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Linear Light</source>
        <translation>Линейный свет</translation>
    </message>
    <message>
        <source>LinearLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Линейный свет&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Пиксели верхнего слоя светлее 50% серого повышают яркость, темнее — понижают. 50% серый не действует.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Vivid Light</source>
        <translation>Яркий свет</translation>
    </message>
    <message>
        <source>VividLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Яркий свет&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Пиксели верхнего слоя темнее 50% серого повышают контраст и затемняют, светлее — снижают контраст и осветляют. 50% серый не действует.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Pin Light</source>
        <translation>Точечный свет</translation>
    </message>
    <message>
        <source>PinLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Точечный свет&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;В зависимости от того, светлее или темнее 50% серого пиксель верхнего слоя, он заменяет более тёмные или более светлые пиксели нижнего слоя.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Hard Mix</source>
        <translation>Жёсткое смешение</translation>
    </message>
    <message>
        <source>HardMix_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Жёсткое смешение&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Каждый канал суммы слоёв становится полным или нулевым, и изображение сводится к восьми чистым цветам.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Разница</translation>
    </message>
    <message>
        <source>Difference_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Разница&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Показывает тоновую разницу двух слоёв. Белый инвертирует нижний слой, чёрный оставляет его без изменений.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Exclusion</source>
        <translation>Исключение</translation>
    </message>
    <message>
        <source>Exclusion_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Исключение&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Как «Разница», но с меньшим контрастом. Белый инвертирует нижний слой, чёрный оставляет его без изменений.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Вычитание</translation>
    </message>
    <message>
        <source>Subtract_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Вычитание&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Значения верхнего слоя вычитаются из значений нижнего; отрицательные результаты становятся чёрными.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Divide</source>
        <translation>Разделить</translation>
    </message>
    <message>
        <source>Divide_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Разделить&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Значения нижнего слоя делятся на значения верхнего; слой, делённый сам на себя, становится белым.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Цветовой тон</translation>
    </message>
    <message>
        <source>Hue_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Цветовой тон&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Сохраняет яркость и насыщенность нижнего слоя и берёт цветовой тон верхнего.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Насыщенность</translation>
    </message>
    <message>
        <source>Saturation_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Насыщенность&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Сохраняет яркость и цветовой тон нижнего слоя и берёт насыщенность верхнего.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Цветность</translation>
    </message>
    <message>
        <source>Color_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Цветность&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Сохраняет яркость нижнего слоя и берёт цветовой тон и насыщенность верхнего.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Luminosity</source>
        <translation>Яркость</translation>
    </message>
    <message>
        <source>Luminosity_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Яркость&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Сохраняет цветовой тон и насыщенность нижнего слоя и берёт яркость верхнего.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>CommonText</name>
    <message>
        <source>Load image from file</source>
        <translation>Открыть изображение</translation>
    </message>
    <message>
        <source>LoadImage_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Открыть изображение&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Открывает изображение для обработки. Правый щелчок по кнопке показывает недавние файлы.&lt;br&gt;Изображение можно также перетащить в рабочую область программы.</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Сохранить изображение как</translation>
    </message>
    <message>
        <source>SaveImage_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Сохранить изображение как&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Открывает окно &lt;b&gt;Сохранить как&lt;/b&gt; для сохранения обработанного изображения.</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Печать</translation>
    </message>
    <message>
        <source>Print_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Печать&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Открывает окно &lt;b&gt;Печать&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Help_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Справка&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Справка копируется на компьютер при установке программы.&lt;br&gt;Кнопка открывает справку программы. Горячая клавиша: &lt;b&gt;F1&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Info_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;О программе&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Открывает окно &lt;b&gt;О программе&lt;/b&gt; с номером версии и ссылками, где узнать больше.</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>Apply_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Применить&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Применяет результат к изображению и закрывает плагин.</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Настройки&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Открывает окно &lt;b&gt;Настройки&lt;/b&gt; для изменения параметров программы.</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Запустить</translation>
    </message>
    <message>
        <source>Run_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Запустить&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Запускает обработку с текущими настройками.&lt;br&gt;Если вы изменили другие параметры, нажмите кнопку снова, чтобы обработать изображение с новыми настройками.</translation>
    </message>
    <message>
        <source>Cancel the result</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Cancel_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Отмена&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Закрывает плагин без сохранения изменений.</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Отменить&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Отменяет последнее действие. Можно отменить несколько действий подряд.</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Повторить&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Возвращает последнее отменённое действие. Можно вернуть несколько действий подряд.</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Пакетная обработка</translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Пакетная обработка&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Открывает окно &lt;b&gt;Пакетная обработка&lt;/b&gt; для автоматической обработки серии изображений.</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Поделиться</translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Поделиться&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Публикует снимки в социальных сетях прямо из программы.</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source>Layer %1</source>
        <translation>Слой %1</translation>
    </message>
    <message>
        <source>copy</source>
        <translation>копия</translation>
    </message>
    <message>
        <source>Group %1</source>
        <translation>Группа %1</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>No layer selected</source>
        <translation>Слой не выбран</translation>
    </message>
    <message>
        <source>More than one layer selected</source>
        <translation>Выбрано несколько слоёв</translation>
    </message>
    <message>
        <source>Layer inaccessible</source>
        <translation>Слой недоступен</translation>
    </message>
    <message>
        <source>Layer data has non-raster type</source>
        <translation>Слой не содержит пикселей</translation>
    </message>
    <message>
        <source>All layer data locked</source>
        <translation>Все данные слоя заблокированы</translation>
    </message>
    <message>
        <source>Work Space not defined</source>
        <translation>Рабочая область не задана</translation>
    </message>
    <message>
        <source>Work Space in transaction</source>
        <translation>Рабочая область занята</translation>
    </message>
</context>
<context>
    <name>EvalProgressBar</name>
    <message>
        <source>Cancel</source>
        <comment>progress bar button</comment>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>progress bar button</comment>
        <translation>Стоп</translation>
    </message>
</context>
<context>
    <name>GradientEditor</name>
    <message>
        <source>Color</source>
        <translation>Цвет</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Непрозрачность</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Положение</translation>
    </message>
</context>
<context>
    <name>Guidelines</name>
    <message>
        <source>Guidelines is locked</source>
        <translation>Направляющие закреплены</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>After</source>
        <translation>После</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>До</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>%1 home page...</source>
        <translation>Домашняя страница %1...</translation>
    </message>
</context>
<context>
    <name>Measure</name>
    <message>
        <source>pixels</source>
        <translation>пиксели</translation>
    </message>
    <message>
        <source>inches</source>
        <translation>дюймы</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>мм</translation>
    </message>
    <message>
        <source>cm</source>
        <translation>см</translation>
    </message>
    <message>
        <source>points</source>
        <translation>пункты</translation>
    </message>
    <message>
        <source>picas</source>
        <translation>пики</translation>
    </message>
    <message>
        <source>percent</source>
        <translation>проценты</translation>
    </message>
</context>
<context>
    <name>OpenCLlayout</name>
    <message>
        <source>Cannot to use a GPU, turn off it's in options dialog</source>
        <translation>Не удаётся использовать GPU. Отключите его в настройках.</translation>
    </message>
</context>
<context>
    <name>PresetsComboUI</name>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>This name cannot be used for a preset.</source>
        <translation>Это имя нельзя использовать для пресета.</translation>
    </message>
    <message>
        <source>Overwrite this preset?</source>
        <translation>Перезаписать этот пресет?</translation>
    </message>
    <message>
        <source>Delete this preset?</source>
        <translation>Удалить этот пресет?</translation>
    </message>
    <message>
        <source>My Preset %1</source>
        <translation>Мой пресет %1</translation>
    </message>
</context>
<context>
    <name>PresetsComboUIClass</name>
    <message>
        <source>Presets</source>
        <translation>Пресеты</translation>
    </message>
    <message>
        <source>button preset list TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Пресеты&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Выберите пресет из списка: его параметры сразу будут установлены.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>button save preset TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Сохранить&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Сохраняет текущие параметры как пресет с именем из поля.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>button delete preset TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Удалить&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Удаляет выбранный пресет из списка.</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Сбросить</translation>
    </message>
    <message>
        <source>button reset preset TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Сбросить&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Возвращает параметры выбранного пресета.</translation>
    </message>
</context>
<context>
    <name>PresetsDialogUIClass</name>
    <message>
        <source>Import presets</source>
        <translation>Импорт пресетов</translation>
    </message>
    <message>
        <source>Export presets</source>
        <translation>Экспорт пресетов</translation>
    </message>
    <message>
        <source>Cannot read file %1:
%2.</source>
        <translation>Не удаётся прочитать файл %1:
%2.</translation>
    </message>
    <message>
        <source>Parse error in file %1 at line %2, column %3:
%4</source>
        <translation>Ошибка в файле %1, строка %2, столбец %3:
%4</translation>
    </message>
    <message>
        <source>Error opening %1:
%2</source>
        <translation>Ошибка открытия %1:
%2</translation>
    </message>
    <message>
        <source>Error writing %1</source>
        <translation>Ошибка записи %1</translation>
    </message>
    <message>
        <source>User presets</source>
        <translation>Свои пресеты</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Импорт</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Экспорт</translation>
    </message>
    <message>
        <source>Mode: </source>
        <translation>Режим: </translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Выбрать все</translation>
    </message>
    <message>
        <source>Delete all before import</source>
        <translation>Удалить все перед импортом</translation>
    </message>
    <message>
        <source>If preset name already used, then</source>
        <translation>Если имя уже занято:</translation>
    </message>
    <message>
        <source>Rename And Add</source>
        <translation>Переименовать и добавить</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Заменить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>PresetsViewUI</name>
    <message>
        <source>Remove from Favorites</source>
        <translation>Убрать из избранного</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>Добавить в избранное</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>TAVRO presets cannot be renamed.</source>
        <translation>Пресеты TAVRO нельзя переименовать.</translation>
    </message>
</context>
<context>
    <name>PresetsViewUIClass</name>
    <message>
        <source>Presets</source>
        <translation>Пресеты</translation>
    </message>
    <message>
        <source>Show TAVRO presets</source>
        <translation>Показать пресеты TAVRO</translation>
    </message>
    <message>
        <source>Show My presets</source>
        <translation>Показать мои пресеты</translation>
    </message>
    <message>
        <source>Show liked presets only</source>
        <translation>Только избранные</translation>
    </message>
    <message>
        <source>Simple name list</source>
        <translation>Список имён</translation>
    </message>
    <message>
        <source>Preview's image list</source>
        <translation>Список с миниатюрами</translation>
    </message>
    <message>
        <source>Preview's image gallery</source>
        <translation>Галерея миниатюр</translation>
    </message>
    <message>
        <source>Rename preset</source>
        <translation>Переименовать пресет</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>Вверх</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>Вниз</translation>
    </message>
    <message>
        <source>Delete preset</source>
        <translation>Удалить пресет</translation>
    </message>
    <message>
        <source>Select as current for filter</source>
        <translation>Выбрать для фильтра</translation>
    </message>
    <message>
        <source>Show parameters</source>
        <translation>Показать параметры</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Auto</source>
        <translation>Авто</translation>
    </message>
</context>
<context>
    <name>QWidget</name>
    <message>
        <source>
Please send the log file "%1" to %2.
</source>
        <translation>
Отправьте, пожалуйста, файл журнала «%1» по адресу %2.
</translation>
    </message>
    <message>
        <source>No graphic 3d accelerator has been found.
</source>
        <translation>3D-ускоритель не найден.
</translation>
    </message>
    <message>
        <source>Videocard &lt;%1&gt; not supported required caps:
</source>
        <translation>Видеокарта &lt;%1&gt; не поддерживает нужные функции:
</translation>
    </message>
    <message>
        <source> Too small texture size: %1x%1
</source>
        <translation> Слишком малый размер текстуры: %1x%1
</translation>
    </message>
    <message>
        <source> Not enough blend stages: %1
</source>
        <translation> Недостаточно стадий смешивания: %1
</translation>
    </message>
    <message>
        <source> Not supported texture format: %1
</source>
        <translation> Неподдерживаемый формат текстуры: %1
</translation>
    </message>
    <message>
        <source> ARB_multitexture
</source>
        <translation> ARB_multitexture (нет)
</translation>
    </message>
    <message>
        <source> XXX_texture_env_combine
</source>
        <translation> XXX_texture_env_combine (нет)
</translation>
    </message>
</context>
<context>
    <name>QuitDialog</name>
    <message>
        <source>Attention</source>
        <translation>Внимание</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Применить</translation>
    </message>
    <message>
        <source>&amp;Don't apply</source>
        <translation>&amp;Не применять</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Do you want to apply the changes?</source>
        <translation>Применить изменения?</translation>
    </message>
    <message>
        <source>Do you want to apply the changes to %1?</source>
        <translation>Применить изменения к %1?</translation>
    </message>
</context>
<context>
    <name>ShapesLayerUIClass</name>
    <message>
        <source>Font Color</source>
        <translation>Цвет шрифта</translation>
    </message>
    <message>
        <source>ComponentCurrentColor_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Текущий цвет&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Используемый цвет. Щёлкните, чтобы выбрать другой в окне выбора цвета.</translation>
    </message>
    <message>
        <source>Dither</source>
        <translation>Дизеринг</translation>
    </message>
    <message>
        <source>Align with Layer</source>
        <translation>Выровнять по слою</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Масштаб</translation>
    </message>
    <message>
        <source>Intend First Line</source>
        <translation>Отступ первой строки</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>MotionAngle_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Угол&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Направление градиента в градусах против часовой стрелки.</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Угол</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Непрозрачность</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Сгладить</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Ширина</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>Shape Fill</source>
        <translation>Заливка фигуры</translation>
    </message>
    <message>
        <source>Stroke Color</source>
        <translation>Цвет обводки</translation>
    </message>
</context>
<context>
    <name>SplitPanel</name>
    <message>
        <source>To set a tab mode or anything split mode</source>
        <translation>Выбрать вкладки или разделённый вид</translation>
    </message>
    <message>
        <source>To swap views in split mode</source>
        <translation>Поменять виды местами в разделённом виде</translation>
    </message>
    <message>
        <source>To set a color of view background</source>
        <translation>Выбрать цвет фона окна</translation>
    </message>
    <message>
        <source>Run color dialog</source>
        <translation>Открыть выбор цвета</translation>
    </message>
    <message>
        <source>Set custom color</source>
        <translation>Задать свой цвет</translation>
    </message>
    <message>
        <source>Reset to default</source>
        <translation>Сбросить к исходному</translation>
    </message>
    <message>
        <source>Before and After on two tabs</source>
        <translation>«До» и «После» на двух вкладках</translation>
    </message>
    <message>
        <source>One picture split: Before on the left, After on the right</source>
        <translation>Одно изображение, разделённое: слева «До», справа «После»</translation>
    </message>
    <message>
        <source>Before and After side by side</source>
        <translation>«До» и «После» рядом</translation>
    </message>
    <message>
        <source>One picture split: Before above, After below</source>
        <translation>Одно изображение, разделённое: сверху «До», снизу «После»</translation>
    </message>
    <message>
        <source>Before above After</source>
        <translation>«До» над «После»</translation>
    </message>
</context>
<context>
    <name>StyleName</name>
    <message>
        <source>TavroStyle</source>
        <translation>Классическая</translation>
    </message>
    <message>
        <source>MidStyle</source>
        <translation>Средне-серая</translation>
    </message>
    <message>
        <source>DarkStyle</source>
        <translation>Тёмная</translation>
    </message>
    <message>
        <source>ModernStyle</source>
        <translation>Современная</translation>
    </message>
    <message>
        <source>ModernGray</source>
        <translation>Современная серая</translation>
    </message>
</context>
<context>
    <name>Tavro::DataView::Navigator</name>
    <message>
        <source>Navigator</source>
        <translation>Навигатор</translation>
    </message>
    <message>
        <source>Scaling</source>
        <translation>Масштаб</translation>
    </message>
    <message>
        <source>Reduce Scale</source>
        <translation>Уменьшить</translation>
    </message>
    <message>
        <source>Increase Scale</source>
        <translation>Увеличить</translation>
    </message>
    <message>
        <source>Fit image</source>
        <translation>Вписать изображение</translation>
    </message>
    <message>
        <source>Navigator: the whole image with a frame round the part in view. Click or drag in it to move the view; type or choose a zoom below.</source>
        <translation>Навигатор: всё изображение с рамкой вокруг видимой части. Щёлкните или перетащите внутри, чтобы сдвинуть вид; масштаб введите или выберите ниже.</translation>
    </message>
</context>
<context>
    <name>WarningDlgClass</name>
    <message>
        <source>WarningDlg</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>Question, Warning or Message</source>
        <translation>Вопрос, предупреждение или сообщение</translation>
    </message>
</context>
<context>
    <name>compileprogressuiClass</name>
    <message>
        <source>Compilation Progress</source>
        <translation>Компиляция</translation>
    </message>
    <message>
        <source>Preparing for GPU acceleration...</source>
        <translation>Подготовка ускорения на GPU...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>Process will be canceled, you are assured ?</source>
        <translation>Процесс будет прерван. Вы уверены?</translation>
    </message>
    <message>
        <source>Process is canceled, wait for end...</source>
        <translation>Процесс прерывается, подождите...</translation>
    </message>
</context>
</TS>
