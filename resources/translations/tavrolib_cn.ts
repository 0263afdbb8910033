<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>Brisel</name>
    <message>
        <source>Brisel preset</source>
        <translation>Brisel 预设</translation>
    </message>
</context>
<context>
    <name>ColorComponentClass</name>
    <message>
        <source>ColorComponent_Sliders_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;颜色分量&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;修改所选颜色的分量：拖动滑块或输入数值。颜色模型有灰度、RGB、CMYK 和 Lab。右键单击可选择颜色模型。</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>选择颜色</translation>
    </message>
</context>
<context>
    <name>CombinerUIClass</name>
    <message>
        <source>General</source>
        <translation>常规</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>混合模式</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Blend If</source>
        <translation>混合颜色带</translation>
    </message>
    <message>
        <source>This Layer</source>
        <translation>本图层</translation>
    </message>
    <message>
        <source>Underlying Layer</source>
        <translation>下一图层</translation>
    </message>
</context>
<context>
    <name>Combiners</name>
    <message>
        <source>Pass Through</source>
        <translation>穿透</translation>
    </message>
    <message>
        <source>PassThrough_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;穿透&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;仅用于组：组内图层彼此之间以及与下方图层的混合，就像没有编组一样。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>Normal_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;正常&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;图层之间不相互作用：上方图层原样显示，仅通过不透明度与下方图层混合。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Dissolve</source>
        <translation>溶解</translation>
    </message>
    <message>
        <source>Dissolve_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;溶解&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;不透明度低于 100% 时，上方图层的像素被随机隐藏，露出下方图层。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Darken</source>
        <translation>变暗</translation>
    </message>
    <message>
        <source>Darken_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;变暗&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;在每个通道中取两个图层中较暗的一个。上方图层的白色不起作用。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>正片叠底</translation>
    </message>
    <message>
        <source>Multiply_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;正片叠底&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;上方图层使下方图层变暗，就像灯箱上叠放的两张幻灯片。白色不起作用。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Color Burn</source>
        <translation>颜色加深</translation>
    </message>
    <message>
        <source>ColorBurn_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;颜色加深&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;通过向上方颜色提高对比度使下方图层变暗。白色不起作用；阴影比正片叠底更深。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Linear Burn</source>
        <translation>线性加深</translation>
    </message>
    <message>
        <source>LinearBurn_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;线性加深&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;与颜色加深类似，但效果更柔和：按上方图层的亮度使下方图层变暗。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Darker Color</source>
        <translation>深色</translation>
    </message>
    <message>
        <source>DarkerColor_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;深色&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;显示两个像素中较暗的一个，按整个像素而不是逐通道比较。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Lighten</source>
        <translation>变亮</translation>
    </message>
    <message>
        <source>Lighten_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;变亮&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;在每个通道中取两个图层中较亮的一个。上方图层的黑色不起作用。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>滤色</translation>
    </message>
    <message>
        <source>Screen_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;滤色&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;上方图层按其亮度使下方图层变亮，就像两台投影仪投在同一块幕布上。黑色不起作用。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Color Dodge</source>
        <translation>颜色减淡</translation>
    </message>
    <message>
        <source>ColorDodge_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;颜色减淡&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;通过向上方颜色降低对比度使下方图层变亮。黑色不起作用；高光比滤色更强。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Linear Dodge</source>
        <translation>线性减淡</translation>
    </message>
    <message>
        <source>LinearDodge_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;线性减淡&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;与颜色减淡类似，但效果较弱：将上方图层的亮度加到下方图层。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Lighter Color</source>
        <translation>浅色</translation>
    </message>
    <message>
        <source>LighterColor_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;浅色&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;显示两个像素中较亮的一个，按整个像素而不是逐通道比较。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>叠加</translation>
    </message>
    <message>
        <source>Overlay_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;叠加&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;根据下方图层的亮度采用正片叠底或滤色：保留其阴影和高光的层次，同时由上方图层着色。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Soft Light</source>
        <translation>柔光</translation>
    </message>
    <message>
        <source>SoftLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;柔光&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;上方像素比 50% 灰亮时柔和地提亮图像，比 50% 灰暗时使其变暗。50% 灰不起作用。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Hard Light</source>
        <translation>强光</translation>
    </message>
    <message>
        <source>HardLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;强光&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;上方图层比 50% 灰暗处用正片叠底，亮处用滤色，对比度比柔光更强。50% 灰不起作用。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Linear Light</source>
        <translation>线性光</translation>
    </message>
    <message>
        <source>LinearLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;线性光&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;上方像素比 50% 灰亮时提高亮度，比 50% 灰暗时降低亮度。50% 灰不起作用。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Vivid Light</source>
        <translation>亮光</translation>
    </message>
    <message>
        <source>VividLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;亮光&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;上方像素比 50% 灰暗时提高对比度并加深，比 50% 灰亮时降低对比度并减淡。50% 灰不起作用。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Pin Light</source>
        <translation>点光</translation>
    </message>
    <message>
        <source>PinLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;点光&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;根据上方像素比 50% 灰亮还是暗，替换下方图层中较暗或较亮的像素。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Hard Mix</source>
        <translation>实色混合</translation>
    </message>
    <message>
        <source>HardMix_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;实色混合&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;两个图层之和的每个通道变为最大值或零，使图像色调分离为八种纯色。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>差值</translation>
    </message>
    <message>
        <source>Difference_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;差值&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;显示两个图层之间的色调差异。白色使下方图层反相，黑色使其保持不变。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Exclusion</source>
        <translation>排除</translation>
    </message>
    <message>
        <source>Exclusion_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;排除&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;与差值类似，但对比度较低。白色使下方图层反相，黑色使其保持不变。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>减去</translation>
    </message>
    <message>
        <source>Subtract_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;减去&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;从下方图层的值中减去上方图层的值；负值结果变为黑色。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Divide</source>
        <translation>划分</translation>
    </message>
    <message>
        <source>Divide_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;划分&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;用上方图层的值去除下方图层的值；图层除以自身变为白色。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>色相</translation>
    </message>
    <message>
        <source>Hue_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;色相&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;保留下方图层的明度和饱和度，采用上方图层的色相。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>饱和度</translation>
    </message>
    <message>
        <source>Saturation_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;饱和度&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;保留下方图层的明度和色相，采用上方图层的饱和度。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Color_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;颜色&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;保留下方图层的明度，采用上方图层的色相和饱和度。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Luminosity</source>
        <translation>明度</translation>
    </message>
    <message>
        <source>Luminosity_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;明度&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;保留下方图层的色相和饱和度，采用上方图层的明度。&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>CommonText</name>
    <message>
        <source>Load image from file</source>
        <translation>打开图像</translation>
    </message>
    <message>
        <source>LoadImage_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;打开图像&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;打开要处理的图像。右键单击此按钮可显示最近的文件。&lt;br&gt;也可以将图像拖到程序的工作区。</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>图像另存为</translation>
    </message>
    <message>
        <source>SaveImage_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;图像另存为&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;打开&lt;b&gt;另存为&lt;/b&gt;对话框，保存处理后的图像。</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>Print_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;打印&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;打开&lt;b&gt;打印&lt;/b&gt;对话框。</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Help_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;帮助&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;帮助文件在安装时复制到您的计算机。&lt;br&gt;按此按钮打开程序帮助。快捷键为 &lt;b&gt;F1&lt;/b&gt;。</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>关于本程序</translation>
    </message>
    <message>
        <source>Info_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;关于本程序&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;打开&lt;b&gt;关于&lt;/b&gt;窗口，显示程序版本及了解更多信息的途径。</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Apply_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;应用&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;将结果应用到图像并关闭插件。</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>首选项</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;首选项&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;打开&lt;b&gt;首选项&lt;/b&gt;对话框，修改程序选项。</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>运行</translation>
    </message>
    <message>
        <source>Run_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;运行&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;按当前设置开始处理图像。&lt;br&gt;修改其他参数后，需再次按此按钮，才能用新设置重新处理图像。</translation>
    </message>
    <message>
        <source>Cancel the result</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Cancel_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;取消&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;关闭插件，不保存更改。</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;撤销&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;撤销上一步操作。可连续撤销多步。</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;重做&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;恢复上一步撤销的操作。可连续重做多步。</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>批处理</translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;批处理&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;打开&lt;b&gt;批处理&lt;/b&gt;对话框，自动处理一系列图像。</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>分享</translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;分享&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;直接从程序将照片发布到社交网络。</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source>Layer %1</source>
        <translation>图层 %1</translation>
    </message>
    <message>
        <source>copy</source>
        <translation>副本</translation>
    </message>
    <message>
        <source>Group %1</source>
        <translation>组 %1</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>No layer selected</source>
        <translation>未选择图层</translation>
    </message>
    <message>
        <source>More than one layer selected</source>
        <translation>选择了多个图层</translation>
    </message>
    <message>
        <source>Layer inaccessible</source>
        <translation>无法访问图层</translation>
    </message>
    <message>
        <source>Layer data has non-raster type</source>
        <translation>图层不含像素</translation>
    </message>
    <message>
        <source>All layer data locked</source>
        <translation>图层数据已全部锁定</translation>
    </message>
    <message>
        <source>Work Space not defined</source>
        <translation>未定义工作区</translation>
    </message>
    <message>
        <source>Work Space in transaction</source>
        <translation>工作区正忙</translation>
    </message>
</context>
<context>
    <name>EvalProgressBar</name>
    <message>
        <source>Cancel</source>
        <comment>progress bar button</comment>
        <translation>取消</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>progress bar button</comment>
        <translation>停止</translation>
    </message>
</context>
<context>
    <name>GradientEditor</name>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
</context>
<context>
    <name>Guidelines</name>
    <message>
        <source>Guidelines is locked</source>
        <translation>参考线已锁定</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>After</source>
        <translation>处理后</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>处理前</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>%1 home page...</source>
        <translation>%1 主页...</translation>
    </message>
</context>
<context>
    <name>Measure</name>
    <message>
        <source>pixels</source>
        <translation>像素</translation>
    </message>
    <message>
        <source>inches</source>
        <translation>英寸</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>毫米</translation>
    </message>
    <message>
        <source>cm</source>
        <translation>厘米</translation>
    </message>
    <message>
        <source>points</source>
        <translation>点</translation>
    </message>
    <message>
        <source>picas</source>
        <translation>派卡</translation>
    </message>
    <message>
        <source>percent</source>
        <translation>百分比</translation>
    </message>
</context>
<context>
    <name>OpenCLlayout</name>
    <message>
        <source>Cannot to use a GPU, turn off it's in options dialog</source>
        <translation>无法使用 GPU，请在选项中将其关闭。</translation>
    </message>
</context>
<context>
    <name>PresetsComboUI</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>This name cannot be used for a preset.</source>
        <translation>此名称不能用作预设名。</translation>
    </message>
    <message>
        <source>Overwrite this preset?</source>
        <translation>是否覆盖此预设？</translation>
    </message>
    <message>
        <source>Delete this preset?</source>
        <translation>是否删除此预设？</translation>
    </message>
    <message>
        <source>My Preset %1</source>
        <translation>我的预设 %1</translation>
    </message>
</context>
<context>
    <name>PresetsComboUIClass</name>
    <message>
        <source>Presets</source>
        <translation>预设</translation>
    </message>
    <message>
        <source>button preset list TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;预设&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;从列表中选择预设，其参数会立即生效。</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>button save preset TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;保存&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;以输入框中的名称将当前参数保存为预设。</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>button delete preset TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;删除&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;从列表中删除所选预设。</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>复位</translation>
    </message>
    <message>
        <source>button reset preset TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;复位&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;将参数恢复为所选预设的值。</translation>
    </message>
</context>
<context>
    <name>PresetsDialogUIClass</name>
    <message>
        <source>Import presets</source>
        <translation>导入预设</translation>
    </message>
    <message>
        <source>Export presets</source>
        <translation>导出预设</translation>
    </message>
    <message>
        <source>Cannot read file %1:
%2.</source>
        <translation>无法读取文件 %1：
%2。</translation>
    </message>
    <message>
        <source>Parse error in file %1 at line %2, column %3:
%4</source>
        <translation>文件 %1 第 %2 行第 %3 列有错误：
%4</translation>
    </message>
    <message>
        <source>Error opening %1:
%2</source>
        <translation>打开 %1 时出错：
%2</translation>
    </message>
    <message>
        <source>Error writing %1</source>
        <translation>写入 %1 时出错</translation>
    </message>
    <message>
        <source>User presets</source>
        <translation>用户预设</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Mode: </source>
        <translation>模式：</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Delete all before import</source>
        <translation>导入前全部删除</translation>
    </message>
    <message>
        <source>If preset name already used, then</source>
        <translation>如果预设名已存在：</translation>
    </message>
    <message>
        <source>Rename And Add</source>
        <translation>重命名并添加</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>替换</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>PresetsViewUI</name>
    <message>
        <source>Remove from Favorites</source>
        <translation>从收藏中移除</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>添加到收藏</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>TAVRO presets cannot be renamed.</source>
        <translation>TAVRO 预设不能重命名。</translation>
    </message>
</context>
<context>
    <name>PresetsViewUIClass</name>
    <message>
        <source>Presets</source>
        <translation>预设</translation>
    </message>
    <message>
        <source>Show TAVRO presets</source>
        <translation>显示 TAVRO 预设</translation>
    </message>
    <message>
        <source>Show My presets</source>
        <translation>显示我的预设</translation>
    </message>
    <message>
        <source>Show liked presets only</source>
        <translation>只显示收藏</translation>
    </message>
    <message>
        <source>Simple name list</source>
        <translation>名称列表</translation>
    </message>
    <message>
        <source>Preview's image list</source>
        <translation>缩略图列表</translation>
    </message>
    <message>
        <source>Preview's image gallery</source>
        <translation>缩略图库</translation>
    </message>
    <message>
        <source>Rename preset</source>
        <translation>重命名预设</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>下移</translation>
    </message>
    <message>
        <source>Delete preset</source>
        <translation>删除预设</translation>
    </message>
    <message>
        <source>Select as current for filter</source>
        <translation>设为滤镜当前预设</translation>
    </message>
    <message>
        <source>Show parameters</source>
        <translation>显示参数</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
</context>
<context>
    <name>QWidget</name>
    <message>
        <source>
Please send the log file "%1" to %2.
</source>
        <translation>
请将日志文件“%1”发送至 %2。
</translation>
    </message>
    <message>
        <source>No graphic 3d accelerator has been found.
</source>
        <translation>未找到 3D 图形加速器。
</translation>
    </message>
    <message>
        <source>Videocard &lt;%1&gt; not supported required caps:
</source>
        <translation>显卡 &lt;%1&gt; 不支持所需功能：
</translation>
    </message>
    <message>
        <source> Too small texture size: %1x%1
</source>
        <translation> 纹理尺寸过小：%1x%1
</translation>
    </message>
    <message>
        <source> Not enough blend stages: %1
</source>
        <translation> 混合级数不足：%1
</translation>
    </message>
    <message>
        <source> Not supported texture format: %1
</source>
        <translation> 不支持的纹理格式：%1
</translation>
    </message>
    <message>
        <source> ARB_multitexture
</source>
        <translation> ARB_multitexture（缺失）
</translation>
    </message>
    <message>
        <source> XXX_texture_env_combine
</source>
        <translation> XXX_texture_env_combine（缺失）
</translation>
    </message>
</context>
<context>
    <name>QuitDialog</name>
    <message>
        <source>Attention</source>
        <translation>注意</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>应用(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Don't apply</source>
        <translation>不应用(&amp;D)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Do you want to apply the changes?</source>
        <translation>是否应用更改？</translation>
    </message>
    <message>
        <source>Do you want to apply the changes to %1?</source>
        <translation>是否将更改应用到 %1？</translation>
    </message>
</context>
<context>
    <name>ShapesLayerUIClass</name>
    <message>
        <source>Font Color</source>
        <translation>字体颜色</translation>
    </message>
    <message>
        <source>ComponentCurrentColor_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;当前颜色&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;正在使用的颜色。单击可在拾色器中选择其他颜色。</translation>
    </message>
    <message>
        <source>Dither</source>
        <translation>仿色</translation>
    </message>
    <message>
        <source>Align with Layer</source>
        <translation>与图层对齐</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>缩放</translation>
    </message>
    <message>
        <source>Intend First Line</source>
        <translation>首行缩进</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>MotionAngle_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;角度&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;渐变的方向，以逆时针度数表示。</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>角度</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>平滑</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>宽度</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>默认值</translation>
    </message>
    <message>
        <source>Shape Fill</source>
        <translation>形状填充</translation>
    </message>
    <message>
        <source>Stroke Color</source>
        <translation>描边颜色</translation>
    </message>
</context>
<context>
    <name>SplitPanel</name>
    <message>
        <source>To set a tab mode or anything split mode</source>
        <translation>选择标签视图或拆分视图</translation>
    </message>
    <message>
        <source>To swap views in split mode</source>
        <translation>在拆分视图中交换两侧</translation>
    </message>
    <message>
        <source>To set a color of view background</source>
        <translation>设置视图背景颜色</translation>
    </message>
    <message>
        <source>Run color dialog</source>
        <translation>打开拾色器</translation>
    </message>
    <message>
        <source>Set custom color</source>
        <translation>设置自定义颜色</translation>
    </message>
    <message>
        <source>Reset to default</source>
        <translation>恢复默认</translation>
    </message>
    <message>
        <source>Before and After on two tabs</source>
        <translation>处理前和处理后分两个标签页显示</translation>
    </message>
    <message>
        <source>One picture split: Before on the left, After on the right</source>
        <translation>单张图片分割：左侧为处理前，右侧为处理后</translation>
    </message>
    <message>
        <source>Before and After side by side</source>
        <translation>处理前和处理后并排显示</translation>
    </message>
    <message>
        <source>One picture split: Before above, After below</source>
        <translation>单张图片分割：上方为处理前，下方为处理后</translation>
    </message>
    <message>
        <source>Before above After</source>
        <translation>处理前在处理后上方</translation>
    </message>
</context>
<context>
    <name>StyleName</name>
    <message>
        <source>TavroStyle</source>
        <translation>经典</translation>
    </message>
    <message>
        <source>MidStyle</source>
        <translation>中灰</translation>
    </message>
    <message>
        <source>DarkStyle</source>
        <translation>深色</translation>
    </message>
    <message>
        <source>ModernStyle</source>
        <translation>现代</translation>
    </message>
    <message>
        <source>ModernGray</source>
        <translation>现代灰</translation>
    </message>
</context>
<context>
    <name>Tavro::DataView::Navigator</name>
    <message>
        <source>Navigator</source>
        <translation>导航器</translation>
    </message>
    <message>
        <source>Scaling</source>
        <translation>缩放比例</translation>
    </message>
    <message>
        <source>Reduce Scale</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Increase Scale</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Fit image</source>
        <translation>适合窗口</translation>
    </message>
    <message>
        <source>Navigator: the whole image with a frame round the part in view. Click or drag in it to move the view; type or choose a zoom below.</source>
        <translation>导航器：整幅图像，方框标出当前显示的部分。在其中单击或拖动可移动视图；在下方输入或选择缩放比例。</translation>
    </message>
</context>
<context>
    <name>WarningDlgClass</name>
    <message>
        <source>WarningDlg</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Question, Warning or Message</source>
        <translation>提问、警告或消息</translation>
    </message>
</context>
<context>
    <name>compileprogressuiClass</name>
    <message>
        <source>Compilation Progress</source>
        <translation>正在编译</translation>
    </message>
    <message>
        <source>Preparing for GPU acceleration...</source>
        <translation>正在准备 GPU 加速...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Process will be canceled, you are assured ?</source>
        <translation>将取消处理，确定吗？</translation>
    </message>
    <message>
        <source>Process is canceled, wait for end...</source>
        <translation>正在取消处理，请稍候...</translation>
    </message>
</context>
</TS>
