# English words for the messages whose source is a key rather than a text.
from common import H

T = {
    "button preset list TEXT hint": H % ("Presets", "Choose a preset from the list: its parameters are set at once."),
    "button save preset TEXT hint": H % ("Save", "Saves the current parameters as a preset under the name in the field."),
    "button delete preset TEXT hint": H % ("Delete", "Deletes the chosen preset from the list."),
    "button reset preset TEXT hint": H % ("Reset", "Sets the parameters back to those of the chosen preset."),
    "StyleName|TavroStyle": "Classic",
    "StyleName|MidStyle": "Mid Gray",
    "StyleName|DarkStyle": "Dark",
    "StyleName|ModernStyle": "Modern",
    "StyleName|ModernGray": "Modern Gray",
    "WarningDlgClass|WarningDlg": "Warning",
}

# The image window's hint.
T["MAINVIEW_HINT"] = H % ("Image Window", "The <b>Before</b> tab shows the original image, the <b>After</b> tab the result. The mouse wheel scrolls; zoom with the Zoom tool or Alt + mouse wheel.")
