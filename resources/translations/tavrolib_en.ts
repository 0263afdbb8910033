<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>Brisel</name>
    <message>
        <source>Brisel preset</source>
        <translation>Brisel preset</translation>
    </message>
</context>
<context>
    <name>ColorComponentClass</name>
    <message>
        <source>ColorComponent_Sliders_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Color Components&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Change the components of the selected color. Move the sliders or type values into the fields. The color models are Grayscale, RGB, CMYK and Lab. Right-click to choose the color model.</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>Select Color</translation>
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
        <translation>Blend Mode</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Channels</translation>
    </message>
    <message>
        <source>Blend If</source>
        <translation>Blend If</translation>
    </message>
    <message>
        <source>This Layer</source>
        <translation>This Layer</translation>
    </message>
    <message>
        <source>Underlying Layer</source>
        <translation>Underlying Layer</translation>
    </message>
</context>
<context>
    <name>Combiners</name>
    <message>
        <source>Pass Through</source>
        <translation>Pass Through</translation>
    </message>
    <message>
        <source>PassThrough_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Pass Through&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Only for a group: its layers blend with each other and with the layers below as if they were not grouped.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Normal_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Normal&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;No interaction between the layers: the upper layer shows unchanged and blends with the lower one only through its opacity.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Dissolve</source>
        <translation>Dissolve</translation>
    </message>
    <message>
        <source>Dissolve_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Dissolve&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Below full opacity, pixels of the upper layer are hidden at random so that the lower layer shows through them.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Darken</source>
        <translation>Darken</translation>
    </message>
    <message>
        <source>Darken_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Darken&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;The darker of the two layers wins in each channel. White on the upper layer has no effect.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>Multiply</translation>
    </message>
    <message>
        <source>Multiply_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Multiply&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;The upper layer darkens the lower one, like two slides stacked on a light box. White has no effect.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Color Burn</source>
        <translation>Color Burn</translation>
    </message>
    <message>
        <source>ColorBurn_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Color Burn&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Darkens the lower layer by raising its contrast towards the upper colour. White has no effect; the shadows become deeper than with Multiply.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Linear Burn</source>
        <translation>Linear Burn</translation>
    </message>
    <message>
        <source>LinearBurn_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Linear Burn&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Like Color Burn, with a softer result: the lower layer is darkened by the brightness of the upper one.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Darker Color</source>
        <translation>Darker Color</translation>
    </message>
    <message>
        <source>DarkerColor_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Darker Color&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Shows whichever of the two pixels is darker, as a whole pixel rather than channel by channel.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Lighten</source>
        <translation>Lighten</translation>
    </message>
    <message>
        <source>Lighten_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Lighten&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;The lighter of the two layers wins in each channel. Black on the upper layer has no effect.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>Screen</translation>
    </message>
    <message>
        <source>Screen_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Screen&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;The upper layer lightens the lower one according to its brightness, like two projectors on one screen. Black has no effect.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Color Dodge</source>
        <translation>Color Dodge</translation>
    </message>
    <message>
        <source>ColorDodge_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Color Dodge&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Lightens the lower layer by lowering its contrast towards the upper colour. Black has no effect; light areas become stronger than with Screen.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Linear Dodge</source>
        <translation>Linear Dodge</translation>
    </message>
    <message>
        <source>LinearDodge_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Linear Dodge&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Like Color Dodge, with a weaker result: the brightness of the upper layer is added to the lower one.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Lighter Color</source>
        <translation>Lighter Color</translation>
    </message>
    <message>
        <source>LighterColor_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Lighter Color&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Shows whichever of the two pixels is lighter, as a whole pixel rather than channel by channel.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>Overlay</translation>
    </message>
    <message>
        <source>Overlay_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Overlay&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Multiply or Screen depending on the brightness of the lower layer: its shadows and highlights keep their depth while the upper layer colours them.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Soft Light</source>
        <translation>Soft Light</translation>
    </message>
    <message>
        <source>SoftLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Soft Light&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Upper pixels lighter than mid-grey lighten the image softly, darker ones darken it. Mid-grey has no effect.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Hard Light</source>
        <translation>Hard Light</translation>
    </message>
    <message>
        <source>HardLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Hard Light&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Multiply where the upper layer is darker than mid-grey, Screen where it is lighter, with more contrast than Soft Light. Mid-grey has no effect.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Linear Light</source>
        <translation>Linear Light</translation>
    </message>
    <message>
        <source>LinearLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Linear Light&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Upper pixels lighter than mid-grey raise the brightness, darker ones lower it. Mid-grey has no effect.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Vivid Light</source>
        <translation>Vivid Light</translation>
    </message>
    <message>
        <source>VividLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Vivid Light&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Upper pixels darker than mid-grey raise the contrast and darken, lighter ones lower the contrast and lighten. Mid-grey has no effect.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Pin Light</source>
        <translation>Pin Light</translation>
    </message>
    <message>
        <source>PinLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Pin Light&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Depending on whether the upper pixel is lighter or darker than mid-grey, darker or lighter pixels of the lower layer are replaced by it.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Hard Mix</source>
        <translation>Hard Mix</translation>
    </message>
    <message>
        <source>HardMix_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Hard Mix&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Each channel of the sum of the layers becomes full or zero, which posterises the image to eight pure colours.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>Difference_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Difference&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Shows the tonal difference of the two layers. White inverts the lower layer, black leaves it unchanged.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Exclusion</source>
        <translation>Exclusion</translation>
    </message>
    <message>
        <source>Exclusion_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Exclusion&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Like Difference with lower contrast. White inverts the lower layer, black leaves it unchanged.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Subtract</translation>
    </message>
    <message>
        <source>Subtract_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Subtract&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;The values of the upper layer are subtracted from those of the lower one; negative results become black.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Divide</source>
        <translation>Divide</translation>
    </message>
    <message>
        <source>Divide_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Divide&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;The values of the lower layer are divided by those of the upper one; a layer divided by itself becomes white.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>Hue_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Hue&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Keeps the brightness and the saturation of the lower layer and takes the hue of the upper layer.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Saturation_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Saturation&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Keeps the brightness and the hue of the lower layer and takes the saturation of the upper layer.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Color_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Color&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Keeps the brightness of the lower layer and takes the hue and the saturation of the upper layer.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Luminosity</source>
        <translation>Luminosity</translation>
    </message>
    <message>
        <source>Luminosity_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Luminosity&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;Keeps the hue and the saturation of the lower layer and takes the brightness of the upper layer.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>CommonText</name>
    <message>
        <source>Load image from file</source>
        <translation>Open Image</translation>
    </message>
    <message>
        <source>LoadImage_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Open Image&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The button opens an image for processing. Right mouse click on this button displays the list of recent files.&lt;br&gt;You can also drag the  image into the workspace of the program.</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Save Image As</translation>
    </message>
    <message>
        <source>SaveImage_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Save Image As&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The button opens the &lt;b&gt;Save As&lt;/b&gt; dialog to save the processed image.</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Print_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Print&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The button opens the &lt;b&gt;Print&lt;/b&gt; dialog.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Help_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Help&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The Help files are copied to your computer during the installation of the program.&lt;br&gt;Press this button to open the help files of the program. The hot key is &lt;b&gt;F1&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>About the Program</translation>
    </message>
    <message>
        <source>Info_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;About the Program&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The button opens the &lt;b&gt;About&lt;/b&gt; window, which shows the version of the program and where to find more about it.</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Apply_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Apply&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The button applies the result to the image and closes the plugin.</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Preferences&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The button opens the &lt;b&gt;Preferences&lt;/b&gt; dialog box for changing the program's options.</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Run_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Run &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The button starts image processing with the current settings. &lt;br&gt;When you change other parameters, you have to press the button  to have the image processed once again with the new settings.</translation>
    </message>
    <message>
        <source>Cancel the result</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Cancel_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Cancel&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Click the button to close the plugin without saving the changes.</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Undo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Use the button to cancel the last operation. It is possible to cancel several operations in a row.</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Redo&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Use the button to return the last cancelled operation. It is possible to return several operations in a row.</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Batch Processing</translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Batch Processing&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The button opens the &lt;b&gt;Batch Processing&lt;/b&gt; dialog to automatically process a series of images.</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Share&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The button lets posting pictures from the program to the social networks.</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source>Layer %1</source>
        <translation>Layer %1</translation>
    </message>
    <message>
        <source>copy</source>
        <translation>copy</translation>
    </message>
    <message>
        <source>Group %1</source>
        <translation>Group %1</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>No layer selected</source>
        <translation>No layer selected</translation>
    </message>
    <message>
        <source>More than one layer selected</source>
        <translation>More than one layer selected</translation>
    </message>
    <message>
        <source>Layer inaccessible</source>
        <translation>Layer inaccessible</translation>
    </message>
    <message>
        <source>Layer data has non-raster type</source>
        <translation>Layer data has non-raster type</translation>
    </message>
    <message>
        <source>All layer data locked</source>
        <translation>All layer data locked</translation>
    </message>
    <message>
        <source>Work Space not defined</source>
        <translation>Work Space not defined</translation>
    </message>
    <message>
        <source>Work Space in transaction</source>
        <translation>Work Space in transaction</translation>
    </message>
</context>
<context>
    <name>EvalProgressBar</name>
    <message>
        <source>Cancel</source>
        <comment>progress bar button</comment>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>progress bar button</comment>
        <translation>Stop</translation>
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
        <translation>Opacity</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
</context>
<context>
    <name>Guidelines</name>
    <message>
        <source>Guidelines is locked</source>
        <translation>Guidelines is locked</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>After</source>
        <translation>After</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Before</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>%1 home page...</source>
        <translation>Go to %1 Home Page</translation>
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
        <translation>inches</translation>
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
        <translation>percent</translation>
    </message>
</context>
<context>
    <name>OpenCLlayout</name>
    <message>
        <source>Cannot to use a GPU, turn off it's in options dialog</source>
        <translation>Cannot to use a GPU, turn off it's in options dialog</translation>
    </message>
</context>
<context>
    <name>PresetsComboUI</name>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>This name cannot be used for a preset.</source>
        <translation>This name cannot be used for a preset.</translation>
    </message>
    <message>
        <source>Overwrite this preset?</source>
        <translation>Overwrite this preset?</translation>
    </message>
    <message>
        <source>Delete this preset?</source>
        <translation>Delete this preset?</translation>
    </message>
    <message>
        <source>My Preset %1</source>
        <translation>My Preset %1</translation>
    </message>
</context>
<context>
    <name>PresetsComboUIClass</name>
    <message>
        <source>Presets</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>button preset list TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Presets&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Choose a preset from the list: its parameters are set at once.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>button save preset TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Save&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Saves the current parameters as a preset under the name in the field.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>button delete preset TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Delete&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Deletes the chosen preset from the list.</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>button reset preset TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Reset&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Sets the parameters back to those of the chosen preset.</translation>
    </message>
</context>
<context>
    <name>PresetsDialogUIClass</name>
    <message>
        <source>Import presets</source>
        <translation>Import presets</translation>
    </message>
    <message>
        <source>Export presets</source>
        <translation>Export presets</translation>
    </message>
    <message>
        <source>Cannot read file %1:
%2.</source>
        <translation>Cannot read file %1:
%2.</translation>
    </message>
    <message>
        <source>Parse error in file %1 at line %2, column %3:
%4</source>
        <translation>Parse error in file %1 at line %2, column %3:
%4</translation>
    </message>
    <message>
        <source>Error opening %1:
%2</source>
        <translation>Error opening %1:
%2</translation>
    </message>
    <message>
        <source>Error writing %1</source>
        <translation>Error writing %1</translation>
    </message>
    <message>
        <source>User presets</source>
        <translation>User presets</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Mode: </source>
        <translation>Mode: </translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Delete all before import</source>
        <translation>Delete all before import</translation>
    </message>
    <message>
        <source>If preset name already used, then</source>
        <translation>If preset name already used, then</translation>
    </message>
    <message>
        <source>Rename And Add</source>
        <translation>Rename And Add</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>PresetsViewUI</name>
    <message>
        <source>Remove from Favorites</source>
        <translation>Remove from Favorites</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>Add to Favorites</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>TAVRO presets cannot be renamed.</source>
        <translation>TAVRO presets cannot be renamed.</translation>
    </message>
</context>
<context>
    <name>PresetsViewUIClass</name>
    <message>
        <source>Presets</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>Show TAVRO presets</source>
        <translation>Show TAVRO presets</translation>
    </message>
    <message>
        <source>Show My presets</source>
        <translation>Show My presets</translation>
    </message>
    <message>
        <source>Show liked presets only</source>
        <translation>Show liked presets only</translation>
    </message>
    <message>
        <source>Simple name list</source>
        <translation>Simple name list</translation>
    </message>
    <message>
        <source>Preview's image list</source>
        <translation>Preview's image list</translation>
    </message>
    <message>
        <source>Preview's image gallery</source>
        <translation>Preview's image gallery</translation>
    </message>
    <message>
        <source>Rename preset</source>
        <translation>Rename preset</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>Delete preset</source>
        <translation>Delete preset</translation>
    </message>
    <message>
        <source>Select as current for filter</source>
        <translation>Select as current for filter</translation>
    </message>
    <message>
        <source>Show parameters</source>
        <translation>Show parameters</translation>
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
Please send the log file "%1" to %2.
</translation>
    </message>
    <message>
        <source>No graphic 3d accelerator has been found.
</source>
        <translation>No graphic 3d accelerator has been found.
</translation>
    </message>
    <message>
        <source>Videocard &lt;%1&gt; not supported required caps:
</source>
        <translation>Videocard &lt;%1&gt; not supported required caps:
</translation>
    </message>
    <message>
        <source> Too small texture size: %1x%1
</source>
        <translation> Too small texture size: %1x%1
</translation>
    </message>
    <message>
        <source> Not enough blend stages: %1
</source>
        <translation> Not enough blend stages: %1
</translation>
    </message>
    <message>
        <source> Not supported texture format: %1
</source>
        <translation> Not supported texture format: %1
</translation>
    </message>
    <message>
        <source> ARB_multitexture
</source>
        <translation> ARB_multitexture
</translation>
    </message>
    <message>
        <source> XXX_texture_env_combine
</source>
        <translation> XXX_texture_env_combine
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
        <translation>&amp;Apply</translation>
    </message>
    <message>
        <source>&amp;Don't apply</source>
        <translation>&amp;Don't apply</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Do you want to apply the changes to %1?</source>
        <translation>Do you want to apply the changes to %1?</translation>
    </message>
    <message>
        <source>Do you want to apply the changes?</source>
        <translation>Do you want to apply the changes?</translation>
    </message>
</context>
<context>
    <name>ShapesLayerUIClass</name>
    <message>
        <source>Font Color</source>
        <translation>Font Color</translation>
    </message>
    <message>
        <source>ComponentCurrentColor_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Current Color&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;The color in use. Click to choose another one in the color dialog.</translation>
    </message>
    <message>
        <source>Dither</source>
        <translation>Dither</translation>
    </message>
    <message>
        <source>Align with Layer</source>
        <translation>Align with Layer</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Intend First Line</source>
        <translation>Intend First Line</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>MotionAngle_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;Angle&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;The direction of the gradient, in degrees counter-clockwise.</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Smooth</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Defaults</translation>
    </message>
    <message>
        <source>Shape Fill</source>
        <translation>Shape Fill</translation>
    </message>
    <message>
        <source>Stroke Color</source>
        <translation>Stroke Color</translation>
    </message>
</context>
<context>
    <name>SplitPanel</name>
    <message>
        <source>To set a tab mode or anything split mode</source>
        <translation>To set a tab mode or anything split mode</translation>
    </message>
    <message>
        <source>To swap views in split mode</source>
        <translation>To swap views in split mode</translation>
    </message>
    <message>
        <source>To set a color of view background</source>
        <translation>To set a color of view background</translation>
    </message>
    <message>
        <source>Run color dialog</source>
        <translation>Run color dialog</translation>
    </message>
    <message>
        <source>Set custom color</source>
        <translation>Set custom color</translation>
    </message>
    <message>
        <source>Reset to default</source>
        <translation>Reset to default</translation>
    </message>
    <message>
        <source>Before and After on two tabs</source>
        <translation>Before and After on two tabs</translation>
    </message>
    <message>
        <source>One picture split: Before on the left, After on the right</source>
        <translation>One picture split: Before on the left, After on the right</translation>
    </message>
    <message>
        <source>Before and After side by side</source>
        <translation>Before and After side by side</translation>
    </message>
    <message>
        <source>One picture split: Before above, After below</source>
        <translation>One picture split: Before above, After below</translation>
    </message>
    <message>
        <source>Before above After</source>
        <translation>Before above After</translation>
    </message>
</context>
<context>
    <name>StyleName</name>
    <message>
        <source>TavroStyle</source>
        <translation>Classic</translation>
    </message>
    <message>
        <source>MidStyle</source>
        <translation>Mid Gray</translation>
    </message>
    <message>
        <source>DarkStyle</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>ModernStyle</source>
        <translation>Modern</translation>
    </message>
    <message>
        <source>ModernGray</source>
        <translation>Modern Gray</translation>
    </message>
</context>
<context>
    <name>Tavro::DataView::Navigator</name>
    <message>
        <source>Navigator</source>
        <translation>Navigator</translation>
    </message>
    <message>
        <source>Scaling</source>
        <translation>Scaling</translation>
    </message>
    <message>
        <source>Reduce Scale</source>
        <translation>Reduce Scale</translation>
    </message>
    <message>
        <source>Increase Scale</source>
        <translation>Increase Scale</translation>
    </message>
    <message>
        <source>Fit image</source>
        <translation>Fit image</translation>
    </message>
    <message>
        <source>Navigator: the whole image with a frame round the part in view. Click or drag in it to move the view; type or choose a zoom below.</source>
        <translation>Navigator: the whole image with a frame round the part in view. Click or drag in it to move the view; type or choose a zoom below.</translation>
    </message>
</context>
<context>
    <name>WarningDlgClass</name>
    <message>
        <source>WarningDlg</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Question, Warning or Message</source>
        <translation>Question, Warning or Message</translation>
    </message>
</context>
<context>
    <name>compileprogressuiClass</name>
    <message>
        <source>Compilation Progress</source>
        <translation>Compilation Progress</translation>
    </message>
    <message>
        <source>Preparing for GPU acceleration...</source>
        <translation>Preparing for GPU acceleration...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Process will be canceled, you are assured ?</source>
        <translation>Process will be canceled, you are assured ?</translation>
    </message>
    <message>
        <source>Process is canceled, wait for end...</source>
        <translation>Process is canceled, wait for end...</translation>
    </message>
</context>
</TS>
