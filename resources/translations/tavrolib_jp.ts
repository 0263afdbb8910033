<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>Brisel</name>
    <message>
        <source>Brisel preset</source>
        <translation>Brisel プリセット</translation>
    </message>
</context>
<context>
    <name>ColorComponentClass</name>
    <message>
        <source>ColorComponent_Sliders_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;カラー成分&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;選択した色の成分を変更します。スライダーを動かすか、値を入力してください。カラーモデルはグレースケール、RGB、CMYK、Lab です。右クリックでカラーモデルを選べます。</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>色を選択</translation>
    </message>
</context>
<context>
    <name>CombinerUIClass</name>
    <message>
        <source>General</source>
        <translation>一般</translation>
    </message>
    <message>
        <source>Blend Mode</source>
        <translation>描画モード</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>チャンネル</translation>
    </message>
    <message>
        <source>Blend If</source>
        <translation>ブレンド条件</translation>
    </message>
    <message>
        <source>This Layer</source>
        <translation>このレイヤー</translation>
    </message>
    <message>
        <source>Underlying Layer</source>
        <translation>下になっているレイヤー</translation>
    </message>
</context>
<context>
    <name>Combiners</name>
    <message>
        <source>Pass Through</source>
        <translation>通過</translation>
    </message>
    <message>
        <source>PassThrough_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;通過&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;グループ専用です。グループ内のレイヤーが、グループ化されていないかのように互いに、また下のレイヤーと合成されます。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>通常</translation>
    </message>
    <message>
        <source>Normal_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;通常&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;レイヤー同士は作用しません。上のレイヤーはそのまま表示され、不透明度によってのみ下のレイヤーと混ざります。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Dissolve</source>
        <translation>ディザ合成</translation>
    </message>
    <message>
        <source>Dissolve_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;ディザ合成&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;不透明度が 100% 未満のとき、上のレイヤーのピクセルがランダムに隠れ、下のレイヤーが透けて見えます。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Darken</source>
        <translation>比較 (暗)</translation>
    </message>
    <message>
        <source>Darken_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;比較 (暗)&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;チャンネルごとに、2 つのレイヤーの暗い方が残ります。上のレイヤーの白は影響しません。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>乗算</translation>
    </message>
    <message>
        <source>Multiply_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;乗算&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;ライトボックスに重ねた 2 枚のスライドのように、上のレイヤーが下のレイヤーを暗くします。白は影響しません。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Color Burn</source>
        <translation>焼き込みカラー</translation>
    </message>
    <message>
        <source>ColorBurn_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;焼き込みカラー&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;上の色に向けてコントラストを上げ、下のレイヤーを暗くします。白は影響せず、乗算よりも深いシャドウになります。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Linear Burn</source>
        <translation>焼き込み (リニア)</translation>
    </message>
    <message>
        <source>LinearBurn_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;焼き込み (リニア)&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;焼き込みカラーより柔らかな結果になります。上のレイヤーの明るさの分だけ下のレイヤーが暗くなります。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Darker Color</source>
        <translation>カラー比較 (暗)</translation>
    </message>
    <message>
        <source>DarkerColor_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;カラー比較 (暗)&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;2 つのピクセルのうち暗い方を、チャンネルごとではなくピクセル全体で表示します。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Lighten</source>
        <translation>比較 (明)</translation>
    </message>
    <message>
        <source>Lighten_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;比較 (明)&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;チャンネルごとに、2 つのレイヤーの明るい方が残ります。上のレイヤーの黒は影響しません。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>スクリーン</translation>
    </message>
    <message>
        <source>Screen_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;スクリーン&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;1 枚のスクリーンに 2 台のプロジェクターで映すように、上のレイヤーがその明るさに応じて下のレイヤーを明るくします。黒は影響しません。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Color Dodge</source>
        <translation>覆い焼きカラー</translation>
    </message>
    <message>
        <source>ColorDodge_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;覆い焼きカラー&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;上の色に向けてコントラストを下げ、下のレイヤーを明るくします。黒は影響せず、スクリーンよりも強いハイライトになります。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Linear Dodge</source>
        <translation>覆い焼き (リニア)</translation>
    </message>
    <message>
        <source>LinearDodge_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;覆い焼き (リニア)&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;覆い焼きカラーより弱い結果になります。上のレイヤーの明るさが下のレイヤーに加算されます。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Lighter Color</source>
        <translation>カラー比較 (明)</translation>
    </message>
    <message>
        <source>LighterColor_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;カラー比較 (明)&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;2 つのピクセルのうち明るい方を、チャンネルごとではなくピクセル全体で表示します。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>オーバーレイ</translation>
    </message>
    <message>
        <source>Overlay_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;オーバーレイ&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;下のレイヤーの明るさに応じて乗算またはスクリーンになります。シャドウとハイライトの深みを保ったまま、上のレイヤーが色を付けます。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Soft Light</source>
        <translation>ソフトライト</translation>
    </message>
    <message>
        <source>SoftLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;ソフトライト&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;上のピクセルが 50% グレーより明るければ画像を柔らかく明るくし、暗ければ暗くします。50% グレーは影響しません。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Hard Light</source>
        <translation>ハードライト</translation>
    </message>
    <message>
        <source>HardLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;ハードライト&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;上のレイヤーが 50% グレーより暗い所は乗算、明るい所はスクリーンになり、ソフトライトより強いコントラストになります。50% グレーは影響しません。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Linear Light</source>
        <translation>リニアライト</translation>
    </message>
    <message>
        <source>LinearLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;リニアライト&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;上のピクセルが 50% グレーより明るければ明るさを上げ、暗ければ下げます。50% グレーは影響しません。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Vivid Light</source>
        <translation>ビビッドライト</translation>
    </message>
    <message>
        <source>VividLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;ビビッドライト&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;上のピクセルが 50% グレーより暗ければコントラストを上げて暗くし、明るければコントラストを下げて明るくします。50% グレーは影響しません。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Pin Light</source>
        <translation>ピンライト</translation>
    </message>
    <message>
        <source>PinLight_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;ピンライト&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;上のピクセルが 50% グレーより明るいか暗いかに応じて、下のレイヤーの暗いピクセルか明るいピクセルがそのピクセルに置き換わります。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Hard Mix</source>
        <translation>ハードミックス</translation>
    </message>
    <message>
        <source>HardMix_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;ハードミックス&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;レイヤーの和の各チャンネルが最大か 0 になり、画像は 8 つの純色にポスタリゼーションされます。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>差の絶対値</translation>
    </message>
    <message>
        <source>Difference_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;差の絶対値&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;2 つのレイヤーの階調の差を表示します。白は下のレイヤーを反転し、黒は変化させません。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Exclusion</source>
        <translation>除外</translation>
    </message>
    <message>
        <source>Exclusion_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;除外&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;差の絶対値よりコントラストの低い結果になります。白は下のレイヤーを反転し、黒は変化させません。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>減算</translation>
    </message>
    <message>
        <source>Subtract_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;減算&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;下のレイヤーの値から上のレイヤーの値を引きます。マイナスになった所は黒になります。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Divide</source>
        <translation>除算</translation>
    </message>
    <message>
        <source>Divide_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;除算&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;下のレイヤーの値を上のレイヤーの値で割ります。同じレイヤー同士で割ると白になります。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>色相</translation>
    </message>
    <message>
        <source>Hue_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;色相&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;下のレイヤーの輝度と彩度を保ち、上のレイヤーの色相を使います。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>彩度</translation>
    </message>
    <message>
        <source>Saturation_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;彩度&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;下のレイヤーの輝度と色相を保ち、上のレイヤーの彩度を使います。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>カラー</translation>
    </message>
    <message>
        <source>Color_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;カラー&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;下のレイヤーの輝度を保ち、上のレイヤーの色相と彩度を使います。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Luminosity</source>
        <translation>輝度</translation>
    </message>
    <message>
        <source>Luminosity_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;輝度&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;p&gt;下のレイヤーの色相と彩度を保ち、上のレイヤーの輝度を使います。&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>CommonText</name>
    <message>
        <source>Load image from file</source>
        <translation>画像を開く</translation>
    </message>
    <message>
        <source>LoadImage_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;画像を開く&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;処理する画像を開きます。ボタンを右クリックすると、最近使ったファイルの一覧が表示されます。&lt;br&gt;画像を作業領域にドラッグしても開けます。</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>画像を別名で保存</translation>
    </message>
    <message>
        <source>SaveImage_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;画像を別名で保存&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;&lt;b&gt;別名で保存&lt;/b&gt;ダイアログを開き、処理した画像を保存します。</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>印刷</translation>
    </message>
    <message>
        <source>Print_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;印刷&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;&lt;b&gt;印刷&lt;/b&gt;ダイアログを開きます。</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>Help_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ヘルプ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ヘルプはインストール時にコンピューターにコピーされます。&lt;br&gt;このボタンでプログラムのヘルプを開きます。ショートカットキーは &lt;b&gt;F1&lt;/b&gt; です。</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>プログラムについて</translation>
    </message>
    <message>
        <source>Info_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;プログラムについて&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;&lt;b&gt;バージョン情報&lt;/b&gt;ウィンドウを開き、プログラムのバージョンと詳しい情報の入手先を表示します。</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>適用</translation>
    </message>
    <message>
        <source>Apply_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;適用&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;結果を画像に適用し、プラグインを閉じます。</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>環境設定</translation>
    </message>
    <message>
        <source>BTN_OPTION_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;環境設定&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;&lt;b&gt;環境設定&lt;/b&gt;ダイアログを開き、プログラムのオプションを変更します。</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>実行</translation>
    </message>
    <message>
        <source>Run_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;実行&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;現在の設定で画像の処理を始めます。&lt;br&gt;ほかのパラメーターを変更したときは、もう一度このボタンを押すと新しい設定で処理し直します。</translation>
    </message>
    <message>
        <source>Cancel the result</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Cancel_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;キャンセル&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;変更を保存せずにプラグインを閉じます。</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>取り消し</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;取り消し&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;直前の操作を取り消します。続けて複数の操作を取り消せます。</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>やり直し</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;やり直し&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;取り消した操作をやり直します。続けて複数の操作をやり直せます。</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>バッチ処理</translation>
    </message>
    <message>
        <source>BTN_BATCH_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;バッチ処理&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;&lt;b&gt;バッチ処理&lt;/b&gt;ダイアログを開き、複数の画像をまとめて自動処理します。</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>共有</translation>
    </message>
    <message>
        <source>BTN_SHARE_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;共有&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;プログラムから直接 SNS に写真を投稿します。</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source>Layer %1</source>
        <translation>レイヤー %1</translation>
    </message>
    <message>
        <source>copy</source>
        <translation>のコピー</translation>
    </message>
    <message>
        <source>Group %1</source>
        <translation>グループ %1</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>No layer selected</source>
        <translation>レイヤーが選択されていません</translation>
    </message>
    <message>
        <source>More than one layer selected</source>
        <translation>複数のレイヤーが選択されています</translation>
    </message>
    <message>
        <source>Layer inaccessible</source>
        <translation>レイヤーにアクセスできません</translation>
    </message>
    <message>
        <source>Layer data has non-raster type</source>
        <translation>レイヤーにピクセルがありません</translation>
    </message>
    <message>
        <source>All layer data locked</source>
        <translation>レイヤーのデータはすべてロックされています</translation>
    </message>
    <message>
        <source>Work Space not defined</source>
        <translation>作業領域が定義されていません</translation>
    </message>
    <message>
        <source>Work Space in transaction</source>
        <translation>作業領域は処理中です</translation>
    </message>
</context>
<context>
    <name>EvalProgressBar</name>
    <message>
        <source>Cancel</source>
        <comment>progress bar button</comment>
        <translation>キャンセル</translation>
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
        <translation>カラー</translation>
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
        <translation>ガイドはロックされています</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>After</source>
        <translation>補正後</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>補正前</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>%1 home page...</source>
        <translation>%1 ホームページ...</translation>
    </message>
</context>
<context>
    <name>Measure</name>
    <message>
        <source>pixels</source>
        <translation>ピクセル</translation>
    </message>
    <message>
        <source>inches</source>
        <translation>インチ</translation>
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
        <translation>ポイント</translation>
    </message>
    <message>
        <source>picas</source>
        <translation>パイカ</translation>
    </message>
    <message>
        <source>percent</source>
        <translation>パーセント</translation>
    </message>
</context>
<context>
    <name>OpenCLlayout</name>
    <message>
        <source>Cannot to use a GPU, turn off it's in options dialog</source>
        <translation>GPU を使用できません。オプションでオフにしてください。</translation>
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
        <translation>この名前はプリセットに使えません。</translation>
    </message>
    <message>
        <source>Overwrite this preset?</source>
        <translation>このプリセットを上書きしますか？</translation>
    </message>
    <message>
        <source>Delete this preset?</source>
        <translation>このプリセットを削除しますか？</translation>
    </message>
    <message>
        <source>My Preset %1</source>
        <translation>マイプリセット %1</translation>
    </message>
</context>
<context>
    <name>PresetsComboUIClass</name>
    <message>
        <source>Presets</source>
        <translation>プリセット</translation>
    </message>
    <message>
        <source>button preset list TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;プリセット&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;一覧からプリセットを選ぶと、そのパラメーターがすぐに設定されます。</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>button save preset TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;保存&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;現在のパラメーターを、入力欄の名前でプリセットとして保存します。</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>button delete preset TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;削除&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;選んだプリセットを一覧から削除します。</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>リセット</translation>
    </message>
    <message>
        <source>button reset preset TEXT hint</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;リセット&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;パラメーターを選んだプリセットの値に戻します。</translation>
    </message>
</context>
<context>
    <name>PresetsDialogUIClass</name>
    <message>
        <source>Import presets</source>
        <translation>プリセットの読み込み</translation>
    </message>
    <message>
        <source>Export presets</source>
        <translation>プリセットの書き出し</translation>
    </message>
    <message>
        <source>Cannot read file %1:
%2.</source>
        <translation>ファイル %1 を読み込めません:
%2。</translation>
    </message>
    <message>
        <source>Parse error in file %1 at line %2, column %3:
%4</source>
        <translation>ファイル %1 の %2 行 %3 列にエラーがあります:
%4</translation>
    </message>
    <message>
        <source>Error opening %1:
%2</source>
        <translation>%1 を開けません:
%2</translation>
    </message>
    <message>
        <source>Error writing %1</source>
        <translation>%1 に書き込めません</translation>
    </message>
    <message>
        <source>User presets</source>
        <translation>ユーザープリセット</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>読み込み</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>書き出し</translation>
    </message>
    <message>
        <source>Mode: </source>
        <translation>モード: </translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>すべて選択</translation>
    </message>
    <message>
        <source>Delete all before import</source>
        <translation>読み込み前にすべて削除</translation>
    </message>
    <message>
        <source>If preset name already used, then</source>
        <translation>同じ名前のプリセットがある場合:</translation>
    </message>
    <message>
        <source>Rename And Add</source>
        <translation>名前を変えて追加</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>置き換え</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>PresetsViewUI</name>
    <message>
        <source>Remove from Favorites</source>
        <translation>お気に入りから外す</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>お気に入りに追加</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>TAVRO presets cannot be renamed.</source>
        <translation>TAVRO プリセットの名前は変更できません。</translation>
    </message>
</context>
<context>
    <name>PresetsViewUIClass</name>
    <message>
        <source>Presets</source>
        <translation>プリセット</translation>
    </message>
    <message>
        <source>Show TAVRO presets</source>
        <translation>TAVRO プリセットを表示</translation>
    </message>
    <message>
        <source>Show My presets</source>
        <translation>マイプリセットを表示</translation>
    </message>
    <message>
        <source>Show liked presets only</source>
        <translation>お気に入りのみ表示</translation>
    </message>
    <message>
        <source>Simple name list</source>
        <translation>名前の一覧</translation>
    </message>
    <message>
        <source>Preview's image list</source>
        <translation>サムネール付き一覧</translation>
    </message>
    <message>
        <source>Preview's image gallery</source>
        <translation>サムネールギャラリー</translation>
    </message>
    <message>
        <source>Rename preset</source>
        <translation>プリセット名を変更</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>上へ移動</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>下へ移動</translation>
    </message>
    <message>
        <source>Delete preset</source>
        <translation>プリセットを削除</translation>
    </message>
    <message>
        <source>Select as current for filter</source>
        <translation>フィルターに使用</translation>
    </message>
    <message>
        <source>Show parameters</source>
        <translation>パラメーターを表示</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Auto</source>
        <translation>自動</translation>
    </message>
</context>
<context>
    <name>QWidget</name>
    <message>
        <source>
Please send the log file "%1" to %2.
</source>
        <translation>
ログファイル「%1」を %2 まで送ってください。
</translation>
    </message>
    <message>
        <source>No graphic 3d accelerator has been found.
</source>
        <translation>3D グラフィックアクセラレーターが見つかりません。
</translation>
    </message>
    <message>
        <source>Videocard &lt;%1&gt; not supported required caps:
</source>
        <translation>ビデオカード &lt;%1&gt; は必要な機能に対応していません:
</translation>
    </message>
    <message>
        <source> Too small texture size: %1x%1
</source>
        <translation> テクスチャサイズが小さすぎます: %1x%1
</translation>
    </message>
    <message>
        <source> Not enough blend stages: %1
</source>
        <translation> ブレンドステージが足りません: %1
</translation>
    </message>
    <message>
        <source> Not supported texture format: %1
</source>
        <translation> 対応していないテクスチャ形式: %1
</translation>
    </message>
    <message>
        <source> ARB_multitexture
</source>
        <translation> ARB_multitexture (なし)
</translation>
    </message>
    <message>
        <source> XXX_texture_env_combine
</source>
        <translation> XXX_texture_env_combine (なし)
</translation>
    </message>
</context>
<context>
    <name>QuitDialog</name>
    <message>
        <source>Attention</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>適用(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Don't apply</source>
        <translation>適用しない(&amp;D)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Do you want to apply the changes?</source>
        <translation>変更を適用しますか？</translation>
    </message>
    <message>
        <source>Do you want to apply the changes to %1?</source>
        <translation>%1 に変更を適用しますか？</translation>
    </message>
</context>
<context>
    <name>ShapesLayerUIClass</name>
    <message>
        <source>Font Color</source>
        <translation>文字の色</translation>
    </message>
    <message>
        <source>ComponentCurrentColor_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;現在の色&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;使用中の色です。クリックするとカラーピッカーで別の色を選べます。</translation>
    </message>
    <message>
        <source>Dither</source>
        <translation>ディザ</translation>
    </message>
    <message>
        <source>Align with Layer</source>
        <translation>レイヤーに揃える</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>比率</translation>
    </message>
    <message>
        <source>Intend First Line</source>
        <translation>1 行目のインデント</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>MotionAngle_HINT</source>
        <translation>&lt;font color="#18115A"&gt;&lt;b&gt;角度&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;グラデーションの方向を、反時計回りの角度で指定します。</translation>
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
        <translation>滑らかに</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>幅</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>初期値</translation>
    </message>
    <message>
        <source>Shape Fill</source>
        <translation>塗り</translation>
    </message>
    <message>
        <source>Stroke Color</source>
        <translation>線の色</translation>
    </message>
</context>
<context>
    <name>SplitPanel</name>
    <message>
        <source>To set a tab mode or anything split mode</source>
        <translation>タブ表示または分割表示を選択</translation>
    </message>
    <message>
        <source>To swap views in split mode</source>
        <translation>分割表示の左右を入れ替え</translation>
    </message>
    <message>
        <source>To set a color of view background</source>
        <translation>表示の背景色を選択</translation>
    </message>
    <message>
        <source>Run color dialog</source>
        <translation>カラーピッカーを開く</translation>
    </message>
    <message>
        <source>Set custom color</source>
        <translation>カスタムカラーを設定</translation>
    </message>
    <message>
        <source>Reset to default</source>
        <translation>初期設定に戻す</translation>
    </message>
    <message>
        <source>Before and After on two tabs</source>
        <translation>補正前と補正後を2つのタブで表示</translation>
    </message>
    <message>
        <source>One picture split: Before on the left, After on the right</source>
        <translation>1枚の画像を分割：左に補正前、右に補正後</translation>
    </message>
    <message>
        <source>Before and After side by side</source>
        <translation>補正前と補正後を左右に並べて表示</translation>
    </message>
    <message>
        <source>One picture split: Before above, After below</source>
        <translation>1枚の画像を分割：上に補正前、下に補正後</translation>
    </message>
    <message>
        <source>Before above After</source>
        <translation>補正前を補正後の上に表示</translation>
    </message>
</context>
<context>
    <name>StyleName</name>
    <message>
        <source>TavroStyle</source>
        <translation>クラシック</translation>
    </message>
    <message>
        <source>MidStyle</source>
        <translation>ミドルグレー</translation>
    </message>
    <message>
        <source>DarkStyle</source>
        <translation>ダーク</translation>
    </message>
    <message>
        <source>ModernStyle</source>
        <translation>モダン</translation>
    </message>
    <message>
        <source>ModernGray</source>
        <translation>モダングレー</translation>
    </message>
</context>
<context>
    <name>Tavro::DataView::Navigator</name>
    <message>
        <source>Navigator</source>
        <translation>ナビゲーター</translation>
    </message>
    <message>
        <source>Scaling</source>
        <translation>表示倍率</translation>
    </message>
    <message>
        <source>Reduce Scale</source>
        <translation>縮小</translation>
    </message>
    <message>
        <source>Increase Scale</source>
        <translation>拡大</translation>
    </message>
    <message>
        <source>Fit image</source>
        <translation>全体表示</translation>
    </message>
    <message>
        <source>Navigator: the whole image with a frame round the part in view. Click or drag in it to move the view; type or choose a zoom below.</source>
        <translation>ナビゲーター: 画像全体と、表示中の範囲を囲む枠です。クリックまたはドラッグで表示範囲を移動し、下の欄で表示倍率を入力または選択します。</translation>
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
        <translation>質問、警告またはメッセージ</translation>
    </message>
</context>
<context>
    <name>compileprogressuiClass</name>
    <message>
        <source>Compilation Progress</source>
        <translation>コンパイル中</translation>
    </message>
    <message>
        <source>Preparing for GPU acceleration...</source>
        <translation>GPU アクセラレーションを準備中...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Process will be canceled, you are assured ?</source>
        <translation>処理を中止します。よろしいですか？</translation>
    </message>
    <message>
        <source>Process is canceled, wait for end...</source>
        <translation>処理を中止しています。お待ちください...</translation>
    </message>
</context>
</TS>
