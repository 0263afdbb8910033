<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Welcome&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Pick a tool on the left or change the parameters on the right; the &lt;b&gt;After&lt;/b&gt; tab shows the result. Rest the pointer on a control to read what it does here. Press &lt;b&gt;Apply&lt;/b&gt; to send the result back and close the window.</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>MAINVIEW_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Image Window&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The &lt;b&gt;Before&lt;/b&gt; tab shows the original image, the &lt;b&gt;After&lt;/b&gt; tab the result. Scroll with the Hand tool, zoom with the Zoom tool or the mouse wheel.</translation>
    </message>
    <message>
        <source>btnExpress_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Express&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Shows the short set of parameters for quick retouching.</translation>
    </message>
    <message>
        <source>btnAdvanced_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Parameters&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Shows all parameters of the retouching.</translation>
    </message>
    <message>
        <source>Parameters_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Parameters&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Shows all parameters of the retouching: smoothing, tone mask, correction and effects.</translation>
    </message>
    <message>
        <source>Gallery_button_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Presets&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Opens the gallery of presets with a preview of each one on your image. Double-click a preset to apply it.</translation>
    </message>
    <message>
        <source>BTN_LOAD_PRESET_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Import presets&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Adds presets from a preset file to the list.</translation>
    </message>
    <message>
        <source>BTN_SAVE_PRESET_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Export presets&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Saves the chosen presets into a preset file.</translation>
    </message>
</context>
<context>
    <name>Tavro::DataView::Navigator</name>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Navigator&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Shows the whole image; the frame marks the part shown in the Image Window. Drag the frame to move through the image, use the slider or the field to change the scale.</translation>
    </message>
</context>
<context>
    <name>BriselUIClass</name>
    <message>
        <source>toolOpacity_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Opacity&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The strength of the brush stroke: at lower values the stroke changes the image less.</translation>
    </message>
    <message>
        <source>toolBrushMode_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Mode&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;How the colour is laid on the skin: &lt;b&gt;Overlay&lt;/b&gt; keeps the texture and shading, &lt;b&gt;Normal&lt;/b&gt; covers it.</translation>
    </message>
    <message>
        <source>toolLipGloss_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Lip Gloss&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Adds a glossy shine to the lips.</translation>
    </message>
    <message>
        <source>toolPupilSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pupil Size&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The size of the pupil the tool looks for, in percent of the selected area.</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>HealingBrush_HINT_Aligned</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Aligned&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;When the check-box is on, the source point follows the brush from stroke to stroke; when it is off, every stroke starts from the same source point.</translation>
    </message>
    <message>
        <source>CloneStamp_HINT_flipHor</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Horizontal Flip&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mirrors the copied area from left to right.</translation>
    </message>
    <message>
        <source>CloneStamp_HINT_flipVert</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Vertical Flip&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Mirrors the copied area from top to bottom.</translation>
    </message>
    <message>
        <source>CloneStamp_HINT_Scaling</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Scaling, %&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The size of the copied area in percent of the source.</translation>
    </message>
</context>
</TS>
