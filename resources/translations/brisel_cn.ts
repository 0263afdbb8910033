<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>BriselTools</name>
    <message>
        <source>Preview Box</source>
        <translation>快速预览</translation>
    </message>
    <message>
        <source>btnPreviewBox_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;快速预览&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;显示或隐藏预览区域。拖动预览框可查看照片的不同部分。&lt;br&gt;在预览区域内单击左键可将结果与原图对比。&lt;br&gt;预览区域的大小可在&lt;b&gt;首选项&lt;/b&gt;中设置。</translation>
    </message>
    <message>
        <source>Effect Area</source>
        <translation>添加区域</translation>
    </message>
    <message>
        <source>btnEffectArea_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;添加区域&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;此工具向色调蒙版添加区域。&lt;b&gt;仅在蒙版可见时&lt;/b&gt;可用：请先显示蒙版再涂抹。</translation>
    </message>
    <message>
        <source>No Effect Area</source>
        <translation>去除区域</translation>
    </message>
    <message>
        <source>btnNoEffectArea_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;去除区域&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;此工具从色调蒙版中去除区域。&lt;b&gt;仅在蒙版可见时&lt;/b&gt;可用：请先显示蒙版再涂抹。</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>橡皮擦</translation>
    </message>
    <message>
        <source>btnEraser_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;橡皮擦&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;此工具擦除对蒙版的手动修改，恢复为&lt;b&gt;自动蒙版&lt;/b&gt;。&lt;b&gt;仅在蒙版可见时&lt;/b&gt;可用：请先显示蒙版再涂抹。</translation>
    </message>
    <message>
        <source>History Brush</source>
        <translation>历史记录画笔</translation>
    </message>
    <message>
        <source>HistoryBrush_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;历史记录画笔&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;此工具将区域恢复到原始状态，无需修改蒙版即可调整结果。&lt;br&gt;&lt;br&gt;此工具仅在&lt;strong&gt;处理后&lt;/strong&gt;标签中可用。</translation>
    </message>
    <message>
        <source>Spot Remover</source>
        <translation>去斑</translation>
    </message>
    <message>
        <source>btnSpotRemover_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;去斑&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;此工具去除细小瑕疵，“修复”皮肤问题。只需在瑕疵上单击。&lt;br&gt;&lt;br&gt;此工具仅在&lt;strong&gt;处理后&lt;/strong&gt;标签中可用。</translation>
    </message>
    <message>
        <source>Bleaching of a teeth</source>
        <translation>牙齿美白</translation>
    </message>
    <message>
        <source>btnTeethBrush_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;牙齿美白&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;此工具使牙齿更白。在牙齿上涂抹即可提亮，边缘保持不变。每多涂一次，效果就更强。也可用于眼白。&lt;br&gt;&lt;br&gt;此工具仅在&lt;strong&gt;处理后&lt;/strong&gt;标签中可用。</translation>
    </message>
    <message>
        <source>Red Eye Correction</source>
        <translation>去除红眼</translation>
    </message>
    <message>
        <source>btnRedEyeTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;去除红眼&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;此工具校正红眼。&lt;br&gt;&lt;br&gt;仅在&lt;strong&gt;处理后&lt;/strong&gt;标签中可用。</translation>
    </message>
    <message>
        <source>Blur Tool</source>
        <translation>模糊</translation>
    </message>
    <message>
        <source>BlurTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;模糊&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;此工具通过降低相邻像素间的颜色对比度来减弱锐度。</translation>
    </message>
</context>
<context>
    <name>BriselUIClass</name>
    <message>
        <source>grpSmoothing_HINT</source>
        <translation>平滑</translation>
    </message>
    <message>
        <source>Smoothing</source>
        <translation>平滑</translation>
    </message>
    <message>
        <source>hpassBase_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;平滑程度&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;使皮肤纹理均匀，细小的细节得以保留。</translation>
    </message>
    <message>
        <source>Base Blur</source>
        <translation>平滑程度</translation>
    </message>
    <message>
        <source>hpassDetail_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;模糊&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;决定模糊的程度。数值越高，皮肤纹理越模糊，保留的细节越少。</translation>
    </message>
    <message>
        <source>Detail Blur</source>
        <translation>模糊</translation>
    </message>
    <message>
        <source>Correction</source>
        <translation>校正</translation>
    </message>
    <message>
        <source>correctContrast_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;对比度&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;数值大于 0 时增强、小于 0 时减弱图像亮部与暗部之间的差别。</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>对比度</translation>
    </message>
    <message>
        <source>Glow</source>
        <translation>魅力柔光</translation>
    </message>
    <message>
        <source>effectGlowAmount_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;强度&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;决定柔光效果的强弱。&lt;br&gt;该效果让照片显得优雅、柔美，富有梦幻感。</translation>
    </message>
    <message>
        <source>Intensity</source>
        <translation>强度</translation>
    </message>
    <message>
        <source>hpassBigSpotsBlur_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;大瑕疵&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;增大数值可平滑较大的不平整处（作用于手动创建的色调蒙版）。</translation>
    </message>
    <message>
        <source>Big Spots Blur</source>
        <translation>大瑕疵</translation>
    </message>
    <message>
        <source>hpassNoiseAmount_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;皮肤纹理&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;为皮肤添加少量杂色，使其看起来更自然。</translation>
    </message>
    <message>
        <source>Noise Amount</source>
        <translation>皮肤纹理</translation>
    </message>
    <message>
        <source>maskOpacity_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;渐隐&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;将蒙版与原图混合。数值越小，原始皮肤纹理越明显。</translation>
    </message>
    <message>
        <source>Fade</source>
        <translation>渐隐</translation>
    </message>
    <message>
        <source>grpTonesMask_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;色调蒙版&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;色调蒙版有两种创建方式：&lt;b&gt;自动&lt;/b&gt;和&lt;b&gt;手动&lt;/b&gt;。自动方式由程序识别面部；手动方式由您选择作为蒙版依据的肤色。色调蒙版的参数可以调整。</translation>
    </message>
    <message>
        <source>Tones Mask</source>
        <translation>色调蒙版</translation>
    </message>
    <message>
        <source>Making:</source>
        <translation>模式：</translation>
    </message>
    <message>
        <source>briselLockColors_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;保留颜色&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;勾选此框可在所有预设中使用这组颜色。</translation>
    </message>
    <message>
        <source>Lock Colors</source>
        <translation>保留颜色</translation>
    </message>
    <message>
        <source>briselAuto_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;自动蒙版&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;载入图像时，程序会自动创建面部蒙版，用于皮肤校正。默认情况下蒙版不可见。要在白色、黑色或透明背景上查看蒙版，请在列表中选择相应选项。</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>briselTonesColors_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;选择颜色&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;左键单击三个方格中的一个，方格会显示虚线框，光标移到图像上时变为吸管。&lt;br&gt;用吸管在面部单击即可取色。双击方格打开拾色器，右键单击方格清除其颜色。</translation>
    </message>
    <message>
        <source>briselManual_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;手动校正&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;在此模式下，您选择程序创建蒙版所依据的肤色。请显示蒙版、选择颜色，然后调整参数。</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>手动</translation>
    </message>
    <message>
        <source>Show Mask:</source>
        <translation>显示蒙版：</translation>
    </message>
    <message>
        <source>briselShowMask_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;显示蒙版&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;载入图像时，程序会自动创建面部蒙版，用于皮肤校正。默认情况下蒙版不可见。要在白色、黑色或透明背景上查看蒙版，请在列表中选择相应选项。</translation>
    </message>
    <message>
        <source>briselFuzziness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;密度&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;决定纳入蒙版的像素数量。</translation>
    </message>
    <message>
        <source>Fuzziness</source>
        <translation>密度</translation>
    </message>
    <message>
        <source>briselLatitude_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;色彩范围&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;改变蒙版所用颜色的数量。</translation>
    </message>
    <message>
        <source>Latitude</source>
        <translation>色彩范围</translation>
    </message>
    <message>
        <source>briselFeathering_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;羽化&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;柔化蒙版边缘，使处理区域之间的过渡更平滑。</translation>
    </message>
    <message>
        <source>Feathering</source>
        <translation>羽化</translation>
    </message>
    <message>
        <source>correctSharpness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;锐度&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;通过相邻像素的对比度调整清晰度。负值使图像柔和，正值使图像锐利。</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>锐度</translation>
    </message>
    <message>
        <source>correctBrightness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;亮度&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;决定图像的明暗：数值越高图像越亮，越低越暗。</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>亮度</translation>
    </message>
    <message>
        <source>correctHue_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;色相&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;改变颜色的色调。</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>色相</translation>
    </message>
    <message>
        <source>correctSaturation_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;饱和度&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;改变颜色的浓度，从中性灰到最鲜艳的颜色。</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>饱和度</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>复位</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>效果</translation>
    </message>
    <message>
        <source>Vignette</source>
        <translation>暗角</translation>
    </message>
    <message>
        <source>effectVintageColor_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;颜色&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;选择暗角的颜色。</translation>
    </message>
    <message>
        <source>effectVintageAmount_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;强度&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;暗角颜色的浓度。</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>effectVintageMidpoint_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;距离&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;决定从离图像中心多远处开始变暗。</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>距离</translation>
    </message>
    <message>
        <source>effectVintageRoundness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;形状&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;改变未变暗区域的形状：负值时为圆角矩形，正值时为圆形。</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>形状</translation>
    </message>
    <message>
        <source>effectVintageFeather_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;平滑过渡&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;调整暗角边缘与中心部分之间过渡的柔和程度。数值越大，过渡越平缓。</translation>
    </message>
    <message>
        <source>Smoothness</source>
        <translation>平滑过渡</translation>
    </message>
    <message>
        <source>effectVintageShift_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;位置&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;拖动白色标记可移动暗角。X 和 Y 栏显示中心的坐标。</translation>
    </message>
    <message>
        <source>toolRestoreFrom_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;恢复模式&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;选择恢复模式：&lt;br&gt;&lt;b&gt;恢复原图&lt;/b&gt;：恢复到原始状态，无需修改蒙版即可调整结果。&lt;br&gt;&lt;b&gt;修正画笔效果&lt;/b&gt;：修正修饰画笔的结果，同时保留初次处理的效果。</translation>
    </message>
    <message>
        <source>Restore from</source>
        <translation>模式：</translation>
    </message>
    <message>
        <source>toolBrushSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;大小&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;改变工具的直径。</translation>
    </message>
    <message>
        <source>Brush Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>toolHardness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;硬度&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;决定工具边缘的模糊程度。数值越小，边缘越模糊。</translation>
    </message>
    <message>
        <source>Hardness</source>
        <translation>硬度</translation>
    </message>
    <message>
        <source>toolPressure_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;压力&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;决定工具作用于图像的力度。</translation>
    </message>
    <message>
        <source>Pressure</source>
        <translation>压力</translation>
    </message>
    <message>
        <source>toolEdgeSmooth_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;平滑&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;决定笔触边缘的柔和程度。</translation>
    </message>
    <message>
        <source>Edge Smooth</source>
        <translation>平滑</translation>
    </message>
    <message>
        <source>toolTolerance_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;容差&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;决定工具的灵敏度：数值越高，被修改的区域越多。</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>容差</translation>
    </message>
    <message>
        <source>toolOpacity_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;不透明度&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;笔触的强度：数值越低，笔触对图像的改变越小。</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>toolPatchSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;大小&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;改变工具的直径。</translation>
    </message>
    <message>
        <source>Patch Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>toolBrushMode_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;混合模式&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;颜色如何覆盖在皮肤上：&lt;b&gt;叠加&lt;/b&gt;保留纹理和明暗，&lt;b&gt;正常&lt;/b&gt;将其覆盖。</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>混合模式</translation>
    </message>
    <message>
        <source>toolLipGloss_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;唇彩&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;为嘴唇增添光泽。</translation>
    </message>
    <message>
        <source>Lip Gloss</source>
        <translation>唇彩</translation>
    </message>
    <message>
        <source>toolPupilSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;瞳孔大小&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;工具查找的瞳孔大小，以所选区域的百分比表示。</translation>
    </message>
    <message>
        <source>Pupil Size</source>
        <translation>瞳孔大小</translation>
    </message>
    <message>
        <source>toolBlurRadius_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;半径&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;效果的强度：决定模糊所用的范围，数值越大，模糊半径越大。</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>半径</translation>
    </message>
    <message>
        <source>Aligned</source>
        <translation>对齐</translation>
    </message>
    <message>
        <source>Horizontal Flip</source>
        <translation>水平翻转</translation>
    </message>
    <message>
        <source>Vertical Flip</source>
        <translation>垂直翻转</translation>
    </message>
    <message>
        <source>Scaling, %</source>
        <translation>缩放，%</translation>
    </message>
    <message>
        <source>toolDefaults_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;默认值&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;恢复默认设置。</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>默认值</translation>
    </message>
    <message>
        <source>Preview window size (pixels)</source>
        <translation>预览窗口大小（像素）</translation>
    </message>
    <message>
        <source>Result must be ready. Press 'Run', please.</source>
        <translation>结果尚未生成。请按“运行”。</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Repeat the changes made with Retouching Tools ?</source>
        <translation>是否重复使用修饰工具所做的更改？</translation>
    </message>
    <message>
        <source>None</source>
        <translation>不显示</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白色背景</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>黑色背景</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>透明背景</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>叠加</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>Original image</source>
        <translation>恢复原图</translation>
    </message>
    <message>
        <source>Result of processing</source>
        <translation>修正画笔效果</translation>
    </message>
    <message>
        <source>Run Options</source>
        <translation>参数</translation>
    </message>
    <message>
        <source>Tool Options</source>
        <translation>工具选项</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>力度</translation>
    </message>
    <message>
        <source>toolStrength_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;力度&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;效果的强度。</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Aligned</source>
        <comment>HealingBrush</comment>
        <translation>对齐</translation>
    </message>
    <message>
        <source>HealingBrush_HINT_Aligned</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;对齐&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;勾选时，取样点随画笔在笔触之间移动；不勾选时，每一笔都从同一取样点开始。</translation>
    </message>
    <message>
        <source>Horizontal Flip</source>
        <comment>CloneStamp</comment>
        <translation>水平翻转</translation>
    </message>
    <message>
        <source>Vertical Flip</source>
        <comment>CloneStamp</comment>
        <translation>垂直翻转</translation>
    </message>
    <message>
        <source>Scaling, %</source>
        <comment>CloneStamp</comment>
        <translation>缩放，%</translation>
    </message>
    <message>
        <source>CloneStamp_HINT_flipHor</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;水平翻转&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;将复制的区域左右翻转。</translation>
    </message>
    <message>
        <source>CloneStamp_HINT_flipVert</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;垂直翻转&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;将复制的区域上下翻转。</translation>
    </message>
    <message>
        <source>CloneStamp_HINT_Scaling</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;缩放，%&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;复制区域的大小，以源区域的百分比表示。</translation>
    </message>
    <message>
        <source>Point Sample</source>
        <translation>取样点</translation>
    </message>
    <message>
        <source>3 x 3 Average</source>
        <translation>3 x 3 平均</translation>
    </message>
    <message>
        <source>5 x 5 Average</source>
        <translation>5 x 5 平均</translation>
    </message>
    <message>
        <source>11 x 11 Average</source>
        <translation>11 x 11 平均</translation>
    </message>
    <message>
        <source>31 x 31 Average</source>
        <translation>31 x 31 平均</translation>
    </message>
    <message>
        <source>51 x 51 Average</source>
        <translation>51 x 51 平均</translation>
    </message>
    <message>
        <source>Show Sampling Ring</source>
        <translation>显示取样环</translation>
    </message>
    <message>
        <source>Restore data not defined or not valid.</source>
        <translation>恢复数据不存在或无效。</translation>
    </message>
    <message>
        <source>Restore data have different color mode.</source>
        <translation>恢复数据的颜色模式不同。</translation>
    </message>
    <message>
        <source>Restore data have different bit depth.</source>
        <translation>恢复数据的位深度不同。</translation>
    </message>
    <message>
        <source>Select an image source: hold down the Alt-key and then click on the area.</source>
        <translation>请选择图像源：按住 Alt 键并单击该区域。</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>Not applicable to the mask</source>
        <translation>不能用于蒙版</translation>
    </message>
    <message>
        <source>Not applicable to current channel set</source>
        <translation>不能用于当前通道</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>VexlarBrush_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Vexlar 画笔&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;此工具复制图像的一部分，并使其适应新背景的颜色、色调和纹理。&lt;br&gt;要指定图像源，在 Windows 上按住 &lt;b&gt;Alt&lt;/b&gt; 键，在 Mac 上按住 &lt;b&gt;Option&lt;/b&gt; 键，然后单击要复制的区域。</translation>
    </message>
    <message>
        <source>HandTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;抓手&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;在窗口中滚动图像的可见部分。将光标放在图像上，按住左键拖动即可移动图像。&lt;br&gt;也可以按住空格键，用鼠标左键拖动图像。</translation>
    </message>
    <message>
        <source>ZoomTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;缩放&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;此工具改变图像的显示比例。按住左键拖出一个矩形，该区域将放大到图像窗口大小。</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>%1 help</source>
        <translation>%1 帮助</translation>
    </message>
    <message>
        <source>%1 retouches portraits: it smooths skin and keeps its texture, corrects tone and colour, adds glow and a vignette, and offers brushes for the small repairs a portrait needs. It runs inside the program that opened the picture, in a window of its own or as a batch run.</source>
        <translation>%1 用于修饰人像：在保留肌肤纹理的同时使其平滑，校正色调和颜色，添加光晕和暗角，并提供修复人像细节所需的画笔。它在打开图片的程序中运行，可以在自己的窗口中使用，也可以批量处理。</translation>
    </message>
    <message>
        <source>The window</source>
        <translation>窗口</translation>
    </message>
    <message>
        <source>&lt;b&gt;Top bar&lt;/b&gt;: import and export presets, undo and redo, the modes %1 and %2, run, apply, help and the options.</source>
        <translation>&lt;b&gt;顶部栏&lt;/b&gt;：导入和导出预设、撤销和重做、%1 和 %2 模式、运行、应用、帮助以及选项。</translation>
    </message>
    <message>
        <source>&lt;b&gt;Tools&lt;/b&gt; on the left edge, with the buttons of the split view below them.</source>
        <translation>&lt;b&gt;工具&lt;/b&gt;位于左侧边缘，下方是拆分视图的按钮。</translation>
    </message>
    <message>
        <source>&lt;b&gt;Image view&lt;/b&gt; in the middle: the picture before (%1) and after (%2) retouching, as two tabs, side by side or one above the other.</source>
        <translation>&lt;b&gt;图像视图&lt;/b&gt;位于中间：显示修饰前（%1）和修饰后（%2）的图片，可以是两个标签页、左右并排或上下排列。</translation>
    </message>
    <message>
        <source>&lt;b&gt;Settings panel&lt;/b&gt; below it: the presets box, the skin smoothing sliders, the tone mask and the run options.</source>
        <translation>&lt;b&gt;设置面板&lt;/b&gt;位于其下方：预设框、肌肤平滑滑块、色调蒙版和运行选项。</translation>
    </message>
    <message>
        <source>&lt;b&gt;Hints&lt;/b&gt;: the text beside the panel explains the control under the pointer.</source>
        <translation>&lt;b&gt;提示&lt;/b&gt;：面板旁的文字说明指针下的控件。</translation>
    </message>
    <message>
        <source>Moving a slider recomputes the preview at once. %1 (%2) computes the whole picture; %3 (%4) sends the result back and closes the window.</source>
        <translation>移动滑块会立即重新计算预览。%1（%2）计算整张图片；%3（%4）送回结果并关闭窗口。</translation>
    </message>
    <message>
        <source>The size of the quick preview area is set in the %1 dialog.</source>
        <translation>预览区域的大小可在 %1 对话框中设置。</translation>
    </message>
    <message>
        <source>To define the image source, hold down %1 and left-click on the area to clone.</source>
        <translation>要指定图像源，请按住 %1 键，然后单击要复制的区域。</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>工具</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>工具</translation>
    </message>
    <message>
        <source>What it does</source>
        <translation>作用</translation>
    </message>
    <message>
        <source>The options of the chosen tool (its size, hardness, pressure and the like) open in a pop-up when you click the right mouse button in the picture. %1 and %2 make the brush smaller or larger.</source>
        <translation>在图片中单击鼠标右键，即可在弹出窗口中打开所选工具的选项（大小、硬度、压力等）。%1 和 %2 可缩小或放大画笔。</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>预设</translation>
    </message>
    <message>
        <source>A preset holds the settings of the panel. The presets box above the sliders chooses one; once you move a slider, the box offers a name for a preset of your own: %1 stores it, %2 sets the sliders back to the chosen preset, %3 removes a preset of your own. The mode %4 shows every preset on your picture, as a list or as a grid; the heart marks your favourites.</source>
        <translation>预设保存面板的设置。滑块上方的预设框用于选择预设；移动滑块后，预设框会为您自己的预设建议一个名称：%1 保存它，%2 将滑块恢复为所选预设，%3 删除您自己的预设。%4 模式在您的图片上显示每个预设，可以列表或网格方式查看；心形标记您的收藏。</translation>
    </message>
    <message>
        <source>Keys and mouse</source>
        <translation>按键和鼠标</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>按键</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>命令</translation>
    </message>
    <message>
        <source>Mouse wheel</source>
        <translation>鼠标滚轮</translation>
    </message>
    <message>
        <source>Scrolls the picture up and down</source>
        <translation>上下滚动图片</translation>
    </message>
    <message>
        <source>%1 + mouse wheel</source>
        <translation>%1 + 鼠标滚轮</translation>
    </message>
    <message>
        <source>Scrolls the picture sideways</source>
        <translation>左右滚动图片</translation>
    </message>
    <message>
        <source>Zooms in and out around the pointer</source>
        <translation>以指针为中心放大和缩小</translation>
    </message>
    <message>
        <source>%1 (held)</source>
        <translation>%1（按住）</translation>
    </message>
    <message>
        <source>Moves the view with the mouse while another tool is chosen</source>
        <translation>在选择其他工具时用鼠标移动视图</translation>
    </message>
    <message>
        <source>%1 and %2 take back and repeat brush strokes and changes of the mask. Moves of the sliders are not undone: %3 in the presets box sets the sliders back to the chosen preset.</source>
        <translation>%1 和 %2 用于撤销和重做画笔笔触及蒙版更改。滑块的移动不会被撤销：使用预设框中的 %3 可将滑块恢复为所选预设。</translation>
    </message>
    <message>
        <source>Batch mode</source>
        <translation>批量处理</translation>
    </message>
    <message>
        <source>When the host runs %1 without its window, for example on many pictures in turn, %1 applies the settings it was given to the whole picture and shows only a progress window. Closing that window cancels the run and leaves the picture as it was.</source>
        <translation>当宿主程序在不打开窗口的情况下运行 %1（例如依次处理多张图片）时，%1 会将收到的设置应用到整张图片，并只显示一个进度窗口。关闭该窗口会取消处理，图片保持原样。</translation>
    </message>
    <message>
        <source>%1 at the top right: the whole picture with a frame around the part the view shows.</source>
        <translation>%1位于右上角：显示整张图片，并用方框标出视图显示的部分。</translation>
    </message>
</context>
<context>
    <name>HotkeysUI</name>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>运行</translation>
    </message>
    <message>
        <source>Apply Image</source>
        <translation>应用到图像</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Size down</source>
        <translation>缩小画笔</translation>
    </message>
    <message>
        <source>Size up</source>
        <translation>放大画笔</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>缩放</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>Before</source>
        <translation>处理前</translation>
    </message>
    <message>
        <source>After</source>
        <translation>处理后</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>运行(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>帮助(&amp;H)...</translation>
    </message>
    <message>
        <source>TAVRO web-site</source>
        <translation>TAVRO 网站</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>首选项...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>%1 主页...</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>Options</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Interface Scale</source>
        <translation>界面缩放</translation>
    </message>
    <message>
        <source>Interface Theme</source>
        <translation>界面主题</translation>
    </message>
    <message>
        <source>Initial Scale:</source>
        <translation>初始缩放：</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>适合窗口</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>Preview window size (pixels)</source>
        <translation>预览窗口大小（像素）</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>最近的文件</translation>
    </message>
    <message>
        <source>Hints Panel</source>
        <translation>提示面板</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>锁定控制面板</translation>
    </message>
    <message>
        <source>Use GPU</source>
        <translation>使用 GPU</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>Under Settings Panel</source>
        <translation>设置面板下方</translation>
    </message>
    <message>
        <source>Under Image Window</source>
        <translation>图像窗口下方</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>隐藏</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;欢迎&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;在左侧选择工具，或在右侧修改参数；&lt;b&gt;处理后&lt;/b&gt;标签显示结果。将指针停在控件上，可在此处阅读其作用。按&lt;b&gt;应用&lt;/b&gt;将结果返回并关闭窗口。</translation>
    </message>
    <message>
        <source>Error loading image data from host application</source>
        <translation>从宿主程序载入图像时出错</translation>
    </message>
    <message>
        <source>Error saving image data back to host application</source>
        <translation>将图像传回宿主程序时出错</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>Warning</source>
        <translation>注意</translation>
    </message>
    <message>
        <source>Import presets</source>
        <translation>导入预设</translation>
    </message>
    <message>
        <source>BTN_LOAD_PRESET_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;导入预设&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;将预设文件中的预设添加到列表。</translation>
    </message>
    <message>
        <source>Export presets</source>
        <translation>导出预设</translation>
    </message>
    <message>
        <source>BTN_SAVE_PRESET_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;导出预设&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;将所选预设保存到预设文件。</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>参数</translation>
    </message>
    <message>
        <source>Parameters_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;参数&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;显示修饰的全部参数：平滑、色调蒙版、校正和效果。</translation>
    </message>
    <message>
        <source>Brisel</source>
        <translation>Brisel</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Express</source>
        <translation>快速</translation>
    </message>
    <message>
        <source>btnExpress_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;快速&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;显示用于快速修饰的精简参数。</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>高级</translation>
    </message>
    <message>
        <source>btnAdvanced_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;参数&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;显示修饰的全部参数。</translation>
    </message>
    <message>
        <source>Presets</source>
        <comment>Top mode button</comment>
        <translation>预设</translation>
    </message>
    <message>
        <source>Gallery_button_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;预设&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;打开预设库，在您的图像上预览每个预设。双击预设即可应用。</translation>
    </message>
    <message>
        <source>MAINVIEW_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;图像窗口&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;&lt;b&gt;处理前&lt;/b&gt;标签显示原图，&lt;b&gt;处理后&lt;/b&gt;标签显示结果。鼠标滚轮滚动图像，用缩放工具或 Alt + 鼠标滚轮缩放。</translation>
    </message>
</context>
<context>
    <name>PresetsComboUIClass</name>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>复位</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Error loading image data from host application</source>
        <translation>从宿主程序载入图像时出错</translation>
    </message>
    <message>
        <source>Brisel processing image</source>
        <translation>Brisel 正在处理图像</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>已被用户取消</translation>
    </message>
</context>
<context>
    <name>TBriselActionSet</name>
    <message>
        <source>No program on this computer opens the page. Open this address in a web browser:</source>
        <translation>此计算机上没有可打开该页面的程序。请在网页浏览器中打开此地址：</translation>
    </message>
</context>
<context>
    <name>Tavro::DataView::Navigator</name>
    <message>
        <source>Navigator</source>
        <translation>导航器</translation>
    </message>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;导航器&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;显示整幅图像；方框标出图像窗口中显示的部分。拖动方框可在图像中移动，用滑块或输入框改变缩放比例。</translation>
    </message>
</context>
<context>
    <name>TonePaletteClass</name>
    <message>
        <source>Set</source>
        <translation>色组</translation>
    </message>
</context>
<context>
    <name>Tones</name>
    <message>
        <source>Toned face cream</source>
        <translation>有色面霜</translation>
    </message>
    <message>
        <source>Liquid toned cream</source>
        <translation>粉底液</translation>
    </message>
    <message>
        <source>Blush</source>
        <translation>腮红</translation>
    </message>
    <message>
        <source>Lipstick</source>
        <translation>口红</translation>
    </message>
    <message>
        <source>The sated lipstick</source>
        <translation>浓色口红</translation>
    </message>
    <message>
        <source>Lipstick-lip gloss</source>
        <translation>亮泽口红</translation>
    </message>
    <message>
        <source>Pencil for lips</source>
        <translation>唇线笔</translation>
    </message>
    <message>
        <source>Eye shadow</source>
        <translation>眼影</translation>
    </message>
    <message>
        <source>Stik-eye shadow</source>
        <translation>眼影棒</translation>
    </message>
    <message>
        <source>Liquid eye shadow</source>
        <translation>液体眼影</translation>
    </message>
    <message>
        <source>Liquid eye tone</source>
        <translation>液体眼彩</translation>
    </message>
    <message>
        <source>Pencil for eyes</source>
        <translation>眼线笔</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Vexlar Brush</source>
        <translation>Vexlar 画笔</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>抓手</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>缩放</translation>
    </message>
</context>
</TS>
