<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>BriselTools</name>
    <message>
        <source>Preview Box</source>
        <translation>Quick Preview</translation>
    </message>
    <message>
        <source>btnPreviewBox_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Quick Preview&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Use the tool to show / hide the preview area.  Drag the frame  to analyze different parts of the photo.  &lt;br&gt;You can compare the result with the original image by left clicking in the preview area. &lt;br&gt; It's possible to change the size of the quick preview area in the program's &lt;b&gt;Preferences&lt;/b&gt;. </translation>
    </message>
    <message>
        <source>Effect Area</source>
        <translation>Keep Area</translation>
    </message>
    <message>
        <source>btnEffectArea_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt; Keep Area&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; The tool adds fragments to the tone mask. You can use it &lt;b&gt;only if the mask is visible&lt;/b&gt;.  Show the mask and use the tool.</translation>
    </message>
    <message>
        <source>No Effect Area</source>
        <translation>Drop Area</translation>
    </message>
    <message>
        <source>btnNoEffectArea_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt; Drop Area&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; The tool removes fragments from the tone mask.  You can use it &lt;b&gt;only if the mask is visible&lt;/b&gt;.  Show the mask and use the tool.</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Eraser</translation>
    </message>
    <message>
        <source>btnEraser_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt; Eraser&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; The tool removes the manual corrections made in the mask, returning to its original form (the &lt;b&gt;auto-mask&lt;/b&gt;).   You can use it &lt;b&gt;only if the mask is visible&lt;/b&gt;.  Show the mask and use the tool.</translation>
    </message>
    <message>
        <source>Bleaching of a teeth</source>
        <translation>Teeth Whitening</translation>
    </message>
    <message>
        <source>btnTeethBrush_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Teeth Whitening&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The tool  lets you make the teeth whiter. Apply the tool to the image, it will lighten the areas finding edges. The effect is increased with each successive brush stroke.  It can be also used to process the whites of eyes. &lt;br&gt;&lt;br&gt; The tool is active only on the &lt;strong&gt;After&lt;/strong&gt; tab.</translation>
    </message>
    <message>
        <source>Red Eye Correction</source>
        <translation>Red Eye Removal</translation>
    </message>
    <message>
        <source>btnRedEyeTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Red Eye Removal&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The  tool  lets you correct the red eye defect.  &lt;br&gt;&lt;br&gt; It is active only on the &lt;strong&gt;After&lt;/strong&gt; tab.</translation>
    </message>
    <message>
        <source>Spot Remover</source>
        <translation>Spot Remover</translation>
    </message>
    <message>
        <source>btnSpotRemover_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Spot Remover&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The tool removes small imperfections and "heals" skin problems. Just click with the tool on the defect to remove it.  &lt;br&gt;&lt;br&gt; This tool is active only on the &lt;strong&gt;After&lt;/strong&gt; tab.</translation>
    </message>
    <message>
        <source>Blur Tool</source>
        <translation>Blur</translation>
    </message>
    <message>
        <source>BlurTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Blur&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The tool reduces image sharpness by decreasing color contrast between neighboring pixels.</translation>
    </message>
    <message>
        <source>History Brush</source>
        <translation>History Brush</translation>
    </message>
    <message>
        <source>HistoryBrush_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;History Brush&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The tool restores areas to their original state. It lets you edit the result without correcting a mask. &lt;br&gt;&lt;br&gt; The tool is active only on the &lt;strong&gt;After&lt;/strong&gt; tab.</translation>
    </message>
</context>
<context>
    <name>BriselUIClass</name>
    <message>
        <source>Smoothing</source>
        <translation>Smoothing</translation>
    </message>
    <message>
        <source>Base Blur</source>
        <translation>Smooth Level</translation>
    </message>
    <message>
        <source>Detail Blur</source>
        <translation>Blur</translation>
    </message>
    <message>
        <source>Correction</source>
        <translation>Correction</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>Glow</source>
        <translation>Glamour Glow</translation>
    </message>
    <message>
        <source>Intensity</source>
        <translation>Intensity</translation>
    </message>
    <message>
        <source>Big Spots Blur</source>
        <translation>Large Defects</translation>
    </message>
    <message>
        <source>Noise Amount</source>
        <translation>Skin Texture</translation>
    </message>
    <message>
        <source>Fade</source>
        <translation>Fade</translation>
    </message>
    <message>
        <source>Tones Mask</source>
        <translation>Tone Mask</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Making:</source>
        <translation>Mode:</translation>
    </message>
    <message>
        <source>Lock Colors</source>
        <translation>Keep Colors</translation>
    </message>
    <message>
        <source>Show Mask:</source>
        <translation>Show Mask:</translation>
    </message>
    <message>
        <source>Fuzziness</source>
        <translation>Density</translation>
    </message>
    <message>
        <source>Latitude</source>
        <translation>Color Range</translation>
    </message>
    <message>
        <source>Feathering</source>
        <translation>Feathering</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>Sharpness</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Vignette</source>
        <translation>Vignette</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Intensity</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Shape</translation>
    </message>
    <message>
        <source>Smoothness</source>
        <translation>Smooth Transition</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>Effects</translation>
    </message>
    <message>
        <source>Restore from</source>
        <translation>Mode:</translation>
    </message>
    <message>
        <source>Brush Size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Hardness</source>
        <translation>Hardness</translation>
    </message>
    <message>
        <source>Pressure</source>
        <translation>Pressure</translation>
    </message>
    <message>
        <source>Edge Smooth</source>
        <translation>Smoothing</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Tolerance</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>Patch Size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Lip Gloss</source>
        <translation>Lip Gloss</translation>
    </message>
    <message>
        <source>Pupil Size</source>
        <translation>Pupil Size</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Radius</translation>
    </message>
    <message>
        <source>Aligned</source>
        <translation>Aligned</translation>
    </message>
    <message>
        <source>Horizontal Flip</source>
        <translation>Horizontal Flip</translation>
    </message>
    <message>
        <source>Vertical Flip</source>
        <translation>Vertical Flip</translation>
    </message>
    <message>
        <source>Scaling, %</source>
        <translation>Scaling, %</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Defaults</translation>
    </message>
    <message>
        <source>Preview window size (pixels)</source>
        <translation>Preview Window Size (pixels)</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Invisible</translation>
    </message>
    <message>
        <source>White</source>
        <translation>White Background</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Black Background</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>Transparent Background</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>Overlay</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Original image</source>
        <translation>Restore to Original</translation>
    </message>
    <message>
        <source>Result of processing</source>
        <translation>Edit Brushes</translation>
    </message>
    <message>
        <source>Run Options</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Tool Options</source>
        <translation>Tool Options</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>Strength</translation>
    </message>
    <message>
        <source>correctBrightness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Brightness&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter affects how the image is illuminated. At higher values the image is brighter while at lower values it is darker.</translation>
    </message>
    <message>
        <source>correctContrast_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Contrast&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter increases (at values greater than 0) or decreases (at values less than 0) the difference between light and dark areas of the image.</translation>
    </message>
    <message>
        <source>correctHue_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Hue&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter  is used to change the color tone.</translation>
    </message>
    <message>
        <source>correctSaturation_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Saturation&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter changes the intensity of color from a neutral gray to the brightest color.</translation>
    </message>
    <message>
        <source>correctSharpness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Sharpness&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter adjusts the clarity of the image by changing the contrast of adjacent pixels. Values in the negative range smoothen the image while values in the postive range sharpen it.</translation>
    </message>
    <message>
        <source>effectGlowAmount_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intensity&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter defines the strength of the glow effect.&lt;br&gt;The effect gives a feeling of elegance and grace, and even dreaminess.</translation>
    </message>
    <message>
        <source>effectVintageAmount_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Intensity&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The amount of color of the vignette.</translation>
    </message>
    <message>
        <source>effectVintageColor_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Color&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Choose the color of the vignette.</translation>
    </message>
    <message>
        <source>effectVintageFeather_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Smooth Transition&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter adjusts the smoothness of the boundary between the shaded area and the central part. Increasing the value increases the fading effect.</translation>
    </message>
    <message>
        <source>effectVintageMidpoint_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Distance&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; The parameter determines how far from the center of the image shading will begin.</translation>
    </message>
    <message>
        <source>effectVintageRoundness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Shape&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter affects the form of the unshaded area of the image. At negatives values it takes the form of a rectangle with rounded edges, while at positive values it takes the form of a circle.</translation>
    </message>
    <message>
        <source>effectVintageShift_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Position&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Move the white marker to shift the vignette. You can see the current coordinates of the center in the X and Y fields.</translation>
    </message>
    <message>
        <source>grpSmoothing_HINT</source>
        <translation>Smoothing</translation>
    </message>
    <message>
        <source>grpTonesMask_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Tone Mask&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;There are two ways to create a tone mask: &lt;b&gt;Auto&lt;/b&gt; and &lt;b&gt;Manual&lt;/b&gt;.   In the first method the program will detect the area of the face automatically, while the second method requires you to manually select the skin color which the program will use as a basis for creating the mask.  You can adjust the Tone Mask parameters.</translation>
    </message>
    <message>
        <source>hpassBase_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Smooth Level&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter evens the skin texture. Small details are preserved.</translation>
    </message>
    <message>
        <source>hpassBigSpotsBlur_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Large Defects&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Increase the parameter to smooth large irregularities (works on the manually created tone mask).</translation>
    </message>
    <message>
        <source>hpassDetail_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Blur&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter sets the level of blurring. The higher its value, the blurrier the skin texture is and the less small details are kept.</translation>
    </message>
    <message>
        <source>hpassNoiseAmount_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Skin Texture&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter adds some noise to the skin for a more natural look.</translation>
    </message>
    <message>
        <source>briselAuto_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Auto Mask&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;When an image is loaded into the program a face mask is created automatically, which is used during the skin correction process. By default the mask is not visible. To view the mask on a white, black, or transparent background, select the appropriate option from the drop-down list. </translation>
    </message>
    <message>
        <source>briselFeathering_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Feathering &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter  smoothes the edges of the mask to enhance the transition between treatment zones. </translation>
    </message>
    <message>
        <source>briselFuzziness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Density&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter affects the number of pixels stored in the mask.</translation>
    </message>
    <message>
        <source>briselLatitude_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Color Range&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter changes the number of colors used in the mask.</translation>
    </message>
    <message>
        <source>briselLockColors_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Keep Colors&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Enable the check-box to use this color set for all presets.</translation>
    </message>
    <message>
        <source>briselManual_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Manual Correction&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;This mode requires you to select the skin color which the program will use as a basis for creating the mask. Show the mask, select the color, and adjust the parameters.</translation>
    </message>
    <message>
        <source>briselShowMask_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Show Mask&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;When an image is loaded into the program a face mask is created automatically, which is used during the skin correction process. By default the mask is not visible.  To view the mask on a white, black, or transparent background, select the appropriate option from the drop-down list.</translation>
    </message>
    <message>
        <source>briselTonesColors_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Select Color&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Left-click over one of three square cells. The cell will then contain a dotted selection, and when the cursor is dragged over the image it will take the form of a eyedropper. &lt;br&gt;To select a color just click with the eyedropper over the face. Double left-clicking over a cell opens the color selection dialog. Right-clicking a cell removes its color.</translation>
    </message>
    <message>
        <source>maskOpacity_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Fade&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The parameter blends the mask with the source image. The smaller the value, the more pronounced the original skin texture appears.</translation>
    </message>
    <message>
        <source>toolBlurRadius_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Radius &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; The intensity of the effect on an image. It specifies the area of the points for blurring: at higher values the blurring radius is larger. </translation>
    </message>
    <message>
        <source>toolBrushSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Size&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; It changes the tool's diameter. </translation>
    </message>
    <message>
        <source>toolDefaults_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Defaults&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Reset to default settings. </translation>
    </message>
    <message>
        <source>toolEdgeSmooth_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt; Smoothing  &lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; It affects the degree of the edge softness of the stroke. </translation>
    </message>
    <message>
        <source>toolHardness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Hardness&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;It defines the blurriness of the tool's edges. The less the value the more blurry the tool's edges become. </translation>
    </message>
    <message>
        <source>toolPatchSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Size&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; It changes the tool's diameter. </translation>
    </message>
    <message>
        <source>toolPressure_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Pressure&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt; It affects the force of the tool applied to the image.</translation>
    </message>
    <message>
        <source>toolRestoreFrom_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Restoration Mode&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Choose between the restoration modes:  &lt;br&gt;&lt;b&gt;Restore to Original&lt;/b&gt;: it lets you return to the original state and  helps to edit the result without correcting a mask. &lt;br&gt;&lt;b&gt;Edit Brushes&lt;/b&gt;: this mode lets you correct the result of the post-processing brushes keeping the effect achieved at the initial stage. </translation>
    </message>
    <message>
        <source>toolStrength_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Strength&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;  The intensity of the effect. </translation>
    </message>
    <message>
        <source>toolTolerance_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Tolerance&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;It determines the sensitivity of the tool: the higher the value, the more areas are changed.</translation>
    </message>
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
    <message>
        <source>Result must be ready. Press 'Run', please.</source>
        <translation>Press the "Run" button (on the top panel) to process the image!</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Repeat the changes made with Retouching Tools ?</source>
        <translation>Repeat the changes made with Retouching Tools ?</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Aligned</source>
        <comment>HealingBrush</comment>
        <translation>Aligned</translation>
    </message>
    <message>
        <source>HealingBrush_HINT_Aligned</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Aligned&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;When the check-box is on, the source point follows the brush from stroke to stroke; when it is off, every stroke starts from the same source point.</translation>
    </message>
    <message>
        <source>Horizontal Flip</source>
        <comment>CloneStamp</comment>
        <translation>Horizontal Flip</translation>
    </message>
    <message>
        <source>Vertical Flip</source>
        <comment>CloneStamp</comment>
        <translation>Vertical Flip</translation>
    </message>
    <message>
        <source>Scaling, %</source>
        <comment>CloneStamp</comment>
        <translation>Scaling, %</translation>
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
    <message>
        <source>Point Sample</source>
        <translation>Point Sample</translation>
    </message>
    <message>
        <source>3 x 3 Average</source>
        <translation>3 x 3 Average</translation>
    </message>
    <message>
        <source>5 x 5 Average</source>
        <translation>5 x 5 Average</translation>
    </message>
    <message>
        <source>11 x 11 Average</source>
        <translation>11 x 11 Average</translation>
    </message>
    <message>
        <source>31 x 31 Average</source>
        <translation>31 x 31 Average</translation>
    </message>
    <message>
        <source>51 x 51 Average</source>
        <translation>51 x 51 Average</translation>
    </message>
    <message>
        <source>Show Sampling Ring</source>
        <translation>Show Sampling Ring</translation>
    </message>
    <message>
        <source>Restore data not defined or not valid.</source>
        <translation>Restore data not defined or not valid.</translation>
    </message>
    <message>
        <source>Restore data have different color mode.</source>
        <translation>Restore data have different color mode.</translation>
    </message>
    <message>
        <source>Restore data have different bit depth.</source>
        <translation>Restore data have different bit depth.</translation>
    </message>
    <message>
        <source>Select an image source: hold down the Alt-key and then click on the area.</source>
        <translation>Select an image source: hold down the Alt-key and then click on the area.</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>Not applicable to the mask</source>
        <translation>Not applicable to the mask</translation>
    </message>
    <message>
        <source>Not applicable to current channel set</source>
        <translation>Not applicable to current channel set</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>VexlarBrush_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Vexlar Brush&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The tool copies a fragment of an image, while adapting the clone to the color palette, tone, texture, etc of the new background. &lt;br&gt;To define the image source, hold down the &lt;b&gt;Alt&lt;/b&gt;-key on Windows, &lt;b&gt;Option&lt;/b&gt; on Mac and left-click on the area to clone. </translation>
    </message>
    <message>
        <source>HandTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Hand&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Scroll the displayed area of the image in the window. To move the image, put the cursor onto the image, press the left button and, keeping it pressed, move the image in the window.&lt;br&gt;Also you can press the spacebar on the keyboard and drag the image with the left mouse button.</translation>
    </message>
    <message>
        <source>ZoomTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Zoom&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The tool changes the image scale. Select the rectangular area while holding the left mouse button, and the scale of this area will increase to the size of the image window.</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>%1 help</source>
        <translation>%1 help</translation>
    </message>
    <message>
        <source>%1 retouches portraits: it smooths skin and keeps its texture, corrects tone and colour, adds glow and a vignette, and offers brushes for the small repairs a portrait needs. It runs inside the program that opened the picture, in a window of its own or as a batch run.</source>
        <translation>%1 retouches portraits: it smooths skin and keeps its texture, corrects tone and colour, adds glow and a vignette, and offers brushes for the small repairs a portrait needs. It runs inside the program that opened the picture, in a window of its own or as a batch run.</translation>
    </message>
    <message>
        <source>The window</source>
        <translation>The window</translation>
    </message>
    <message>
        <source>&lt;b&gt;Top bar&lt;/b&gt;: import and export presets, undo and redo, the modes %1 and %2, run, apply, help and the options.</source>
        <translation>&lt;b&gt;Top bar&lt;/b&gt;: import and export presets, undo and redo, the modes %1 and %2, run, apply, help and the options.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Tools&lt;/b&gt; on the left edge, with the buttons of the split view below them.</source>
        <translation>&lt;b&gt;Tools&lt;/b&gt; on the left edge, with the buttons of the split view below them.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Image view&lt;/b&gt; in the middle: the picture before (%1) and after (%2) retouching, as two tabs, side by side or one above the other.</source>
        <translation>&lt;b&gt;Image view&lt;/b&gt; in the middle: the picture before (%1) and after (%2) retouching, as two tabs, side by side or one above the other.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Settings panel&lt;/b&gt; below it: the presets box, the skin smoothing sliders, the tone mask and the run options.</source>
        <translation>&lt;b&gt;Settings panel&lt;/b&gt; below it: the presets box, the skin smoothing sliders, the tone mask and the run options.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Hints&lt;/b&gt;: the text beside the panel explains the control under the pointer.</source>
        <translation>&lt;b&gt;Hints&lt;/b&gt;: the text beside the panel explains the control under the pointer.</translation>
    </message>
    <message>
        <source>Moving a slider recomputes the preview at once. %1 (%2) computes the whole picture; %3 (%4) sends the result back and closes the window.</source>
        <translation>Moving a slider recomputes the preview at once. %1 (%2) computes the whole picture; %3 (%4) sends the result back and closes the window.</translation>
    </message>
    <message>
        <source>The size of the quick preview area is set in the %1 dialog.</source>
        <translation>The size of the quick preview area is set in the %1 dialog.</translation>
    </message>
    <message>
        <source>To define the image source, hold down %1 and left-click on the area to clone.</source>
        <translation>To define the image source, hold down %1 and left-click on the area to clone.</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>Tool</translation>
    </message>
    <message>
        <source>What it does</source>
        <translation>What it does</translation>
    </message>
    <message>
        <source>The options of the chosen tool (its size, hardness, pressure and the like) open in a pop-up when you click the right mouse button in the picture. %1 and %2 make the brush smaller or larger.</source>
        <translation>The options of the chosen tool (its size, hardness, pressure and the like) open in a pop-up when you click the right mouse button in the picture. %1 and %2 make the brush smaller or larger.</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>A preset holds the settings of the panel. The presets box above the sliders chooses one; once you move a slider, the box offers a name for a preset of your own: %1 stores it, %2 sets the sliders back to the chosen preset, %3 removes a preset of your own. The mode %4 shows every preset on your picture, as a list or as a grid; the heart marks your favourites.</source>
        <translation>A preset holds the settings of the panel. The presets box above the sliders chooses one; once you move a slider, the box offers a name for a preset of your own: %1 stores it, %2 sets the sliders back to the chosen preset, %3 removes a preset of your own. The mode %4 shows every preset on your picture, as a list or as a grid; the heart marks your favourites.</translation>
    </message>
    <message>
        <source>Keys and mouse</source>
        <translation>Keys and mouse</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Command</translation>
    </message>
    <message>
        <source>Mouse wheel</source>
        <translation>Mouse wheel</translation>
    </message>
    <message>
        <source>Scrolls the picture up and down</source>
        <translation>Scrolls the picture up and down</translation>
    </message>
    <message>
        <source>%1 + mouse wheel</source>
        <translation>%1 + mouse wheel</translation>
    </message>
    <message>
        <source>Scrolls the picture sideways</source>
        <translation>Scrolls the picture sideways</translation>
    </message>
    <message>
        <source>Zooms in and out around the pointer</source>
        <translation>Zooms in and out around the pointer</translation>
    </message>
    <message>
        <source>%1 (held)</source>
        <translation>%1 (held)</translation>
    </message>
    <message>
        <source>Moves the view with the mouse while another tool is chosen</source>
        <translation>Moves the view with the mouse while another tool is chosen</translation>
    </message>
    <message>
        <source>%1 and %2 take back and repeat brush strokes and changes of the mask. Moves of the sliders are not undone: %3 in the presets box sets the sliders back to the chosen preset.</source>
        <translation>%1 and %2 take back and repeat brush strokes and changes of the mask. Moves of the sliders are not undone: %3 in the presets box sets the sliders back to the chosen preset.</translation>
    </message>
    <message>
        <source>Batch mode</source>
        <translation>Batch mode</translation>
    </message>
    <message>
        <source>When the host runs %1 without its window, for example on many pictures in turn, %1 applies the settings it was given to the whole picture and shows only a progress window. Closing that window cancels the run and leaves the picture as it was.</source>
        <translation>When the host runs %1 without its window, for example on many pictures in turn, %1 applies the settings it was given to the whole picture and shows only a progress window. Closing that window cancels the run and leaves the picture as it was.</translation>
    </message>
    <message>
        <source>%1 at the top right: the whole picture with a frame around the part the view shows.</source>
        <translation>%1 at the top right: the whole picture with a frame around the part the view shows.</translation>
    </message>
</context>
<context>
    <name>HotkeysUI</name>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Apply Image</source>
        <translation>Apply Image</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>Size down</source>
        <translation>Size down</translation>
    </message>
    <message>
        <source>Size up</source>
        <translation>Size up</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>Before</source>
        <translation>Before</translation>
    </message>
    <message>
        <source>After</source>
        <translation>After</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Run</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>&amp;help...</translation>
    </message>
    <message>
        <source>TAVRO web-site</source>
        <translation>TAVRO web-site</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Preferences...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>Go to %1 Home Page</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Interface Scale</source>
        <translation>Interface Scale</translation>
    </message>
    <message>
        <source>Interface Theme</source>
        <translation>Interface Theme</translation>
    </message>
    <message>
        <source>Initial Scale:</source>
        <translation>Initial Scale:</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>Fit to view</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>Preview window size (pixels)</source>
        <translation>Preview window size (pixels)</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Recent Files</translation>
    </message>
    <message>
        <source>Hints Panel</source>
        <translation>Hints Panel</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>Lock the Control Panel</translation>
    </message>
    <message>
        <source>Use GPU</source>
        <translation>Use GPU</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Under Settings Panel</source>
        <translation>Under Settings Panel</translation>
    </message>
    <message>
        <source>Under Image Window</source>
        <translation>Under Image Window</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Hide</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Welcome&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Pick a tool on the left or change the parameters on the right; the &lt;b&gt;After&lt;/b&gt; tab shows the result. Rest the pointer on a control to read what it does here. Press &lt;b&gt;Apply&lt;/b&gt; to send the result back and close the window.</translation>
    </message>
    <message>
        <source>Error loading image data from host application</source>
        <translation>Error loading image data from host application</translation>
    </message>
    <message>
        <source>Error saving image data back to host application</source>
        <translation>Error saving image data back to host application</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>MAINVIEW_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Image Window&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;The &lt;b&gt;Before&lt;/b&gt; tab shows the original image, the &lt;b&gt;After&lt;/b&gt; tab the result. The mouse wheel scrolls; zoom with the Zoom tool or Alt + mouse wheel.</translation>
    </message>
    <message>
        <source>btnExpress_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Express&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Shows the short set of parameters for quick retouching.</translation>
    </message>
    <message>
        <source>Brisel</source>
        <translation>Brisel</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Express</source>
        <translation>Express</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>btnAdvanced_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Parameters&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Shows all parameters of the retouching.</translation>
    </message>
    <message>
        <source>Presets</source>
        <comment>Top mode button</comment>
        <translation>Presets</translation>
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
        <source>Import presets</source>
        <translation>Import presets</translation>
    </message>
    <message>
        <source>BTN_LOAD_PRESET_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Import presets&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Adds presets from a preset file to the list.</translation>
    </message>
    <message>
        <source>Export presets</source>
        <translation>Export presets</translation>
    </message>
    <message>
        <source>BTN_SAVE_PRESET_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Export presets&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Saves the chosen presets into a preset file.</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Attention</translation>
    </message>
</context>
<context>
    <name>PresetsComboUIClass</name>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Error loading image data from host application</source>
        <translation>Error loading image data from host application</translation>
    </message>
    <message>
        <source>Brisel processing image</source>
        <translation>Brisel processing image</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>Canceled by user</translation>
    </message>
</context>
<context>
    <name>TBriselActionSet</name>
    <message>
        <source>No program on this computer opens the page. Open this address in a web browser:</source>
        <translation>No program on this computer opens the page. Open this address in a web browser:</translation>
    </message>
</context>
<context>
    <name>Tavro::DataView::Navigator</name>
    <message>
        <source>Navigator</source>
        <translation>Navigator</translation>
    </message>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Navigator&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;Shows the whole image; the frame marks the part shown in the Image Window. Drag the frame to move through the image, use the slider or the field to change the scale.</translation>
    </message>
</context>
<context>
    <name>TonePaletteClass</name>
    <message>
        <source>Set</source>
        <translation>Set</translation>
    </message>
</context>
<context>
    <name>Tones</name>
    <message>
        <source>Toned face cream</source>
        <translation>Toned face cream</translation>
    </message>
    <message>
        <source>Liquid toned cream</source>
        <translation>Liquid toned cream</translation>
    </message>
    <message>
        <source>Blush</source>
        <translation>Blush</translation>
    </message>
    <message>
        <source>Lipstick</source>
        <translation>Lipstick</translation>
    </message>
    <message>
        <source>The sated lipstick</source>
        <translation>The sated lipstick</translation>
    </message>
    <message>
        <source>Lipstick-lip gloss</source>
        <translation>Lipstick-lip gloss</translation>
    </message>
    <message>
        <source>Pencil for lips</source>
        <translation>Pencil for lips</translation>
    </message>
    <message>
        <source>Eye shadow</source>
        <translation>Eye shadow</translation>
    </message>
    <message>
        <source>Stik-eye shadow</source>
        <translation>Stik-eye shadow</translation>
    </message>
    <message>
        <source>Liquid eye shadow</source>
        <translation>Liquid eye shadow</translation>
    </message>
    <message>
        <source>Liquid eye tone</source>
        <translation>Liquid eye tone</translation>
    </message>
    <message>
        <source>Pencil for eyes</source>
        <translation>Pencil for eyes</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Vexlar Brush</source>
        <translation>Vexlar Brush</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>Hand</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>Zoom</translation>
    </message>
</context>
</TS>
