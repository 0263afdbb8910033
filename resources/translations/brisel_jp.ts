<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>BriselTools</name>
    <message>
        <source>Preview Box</source>
        <translation>クイックプレビュー</translation>
    </message>
    <message>
        <source>btnPreviewBox_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;クイックプレビュー&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;プレビュー枠の表示・非表示を切り替えます。枠をドラッグすると写真の各部分を確認できます。&lt;br&gt;プレビュー枠内を左クリックすると、結果を元画像と比べられます。&lt;br&gt;プレビュー枠のサイズは&lt;b&gt;環境設定&lt;/b&gt;で変更できます。</translation>
    </message>
    <message>
        <source>Effect Area</source>
        <translation>範囲を追加</translation>
    </message>
    <message>
        <source>btnEffectArea_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;範囲を追加&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;トーンマスクに範囲を追加します。&lt;b&gt;マスクの表示中のみ&lt;/b&gt;使えます。マスクを表示してから描いてください。</translation>
    </message>
    <message>
        <source>No Effect Area</source>
        <translation>範囲を除外</translation>
    </message>
    <message>
        <source>btnNoEffectArea_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;範囲を除外&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;トーンマスクから範囲を除外します。&lt;b&gt;マスクの表示中のみ&lt;/b&gt;使えます。マスクを表示してから描いてください。</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>消しゴム</translation>
    </message>
    <message>
        <source>btnEraser_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;消しゴム&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;マスクに加えた手動の修正を消し、&lt;b&gt;自動マスク&lt;/b&gt;に戻します。&lt;b&gt;マスクの表示中のみ&lt;/b&gt;使えます。マスクを表示してから描いてください。</translation>
    </message>
    <message>
        <source>History Brush</source>
        <translation>ヒストリーブラシ</translation>
    </message>
    <message>
        <source>HistoryBrush_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ヒストリーブラシ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;なぞった範囲を元の状態に戻します。マスクを修正せずに結果を調整できます。&lt;br&gt;&lt;br&gt;このツールは&lt;strong&gt;補正後&lt;/strong&gt;タブでのみ使えます。</translation>
    </message>
    <message>
        <source>Spot Remover</source>
        <translation>シミ除去</translation>
    </message>
    <message>
        <source>btnSpotRemover_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;シミ除去&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;小さな欠点を取り除き、肌のトラブルを目立たなくします。欠点をクリックするだけです。&lt;br&gt;&lt;br&gt;このツールは&lt;strong&gt;補正後&lt;/strong&gt;タブでのみ使えます。</translation>
    </message>
    <message>
        <source>Bleaching of a teeth</source>
        <translation>歯のホワイトニング</translation>
    </message>
    <message>
        <source>btnTeethBrush_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;歯のホワイトニング&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;歯を白くします。歯の上をなぞると、輪郭を保ったまま明るくなります。なぞるたびに効果が強まります。白目にも使えます。&lt;br&gt;&lt;br&gt;このツールは&lt;strong&gt;補正後&lt;/strong&gt;タブでのみ使えます。</translation>
    </message>
    <message>
        <source>Red Eye Correction</source>
        <translation>赤目修正</translation>
    </message>
    <message>
        <source>btnRedEyeTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;赤目修正&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;赤目を修正します。&lt;br&gt;&lt;br&gt;&lt;strong&gt;補正後&lt;/strong&gt;タブでのみ使えます。</translation>
    </message>
    <message>
        <source>Blur Tool</source>
        <translation>ぼかし</translation>
    </message>
    <message>
        <source>BlurTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ぼかし&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;隣り合うピクセルの色のコントラストを下げて、シャープさを弱めます。</translation>
    </message>
</context>
<context>
    <name>BriselUIClass</name>
    <message>
        <source>grpSmoothing_HINT</source>
        <translation>スムージング</translation>
    </message>
    <message>
        <source>Smoothing</source>
        <translation>スムージング</translation>
    </message>
    <message>
        <source>hpassBase_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;スムージングの強さ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;肌の質感を均一にします。細部は保たれます。</translation>
    </message>
    <message>
        <source>Base Blur</source>
        <translation>スムージングの強さ</translation>
    </message>
    <message>
        <source>hpassDetail_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ぼかし&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ぼかしの強さを決めます。値を上げるほど肌の質感がぼけ、細部が残りにくくなります。</translation>
    </message>
    <message>
        <source>Detail Blur</source>
        <translation>ぼかし</translation>
    </message>
    <message>
        <source>Correction</source>
        <translation>補正</translation>
    </message>
    <message>
        <source>correctContrast_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;コントラスト&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;画像の明るい部分と暗い部分の差を、0 より大きい値で強め、0 より小さい値で弱めます。</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>コントラスト</translation>
    </message>
    <message>
        <source>Glow</source>
        <translation>グラマーグロー</translation>
    </message>
    <message>
        <source>effectGlowAmount_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;強さ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;グロー効果の強さを決めます。&lt;br&gt;エレガントで優美な、夢のような雰囲気になります。</translation>
    </message>
    <message>
        <source>Intensity</source>
        <translation>強さ</translation>
    </message>
    <message>
        <source>hpassBigSpotsBlur_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;大きな欠点&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;値を上げると、大きめの凹凸をなめらかにします (手動で作ったトーンマスクに作用します)。</translation>
    </message>
    <message>
        <source>Big Spots Blur</source>
        <translation>大きな欠点</translation>
    </message>
    <message>
        <source>hpassNoiseAmount_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;肌の質感&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;肌にわずかなノイズを加えて、自然な見た目にします。</translation>
    </message>
    <message>
        <source>Noise Amount</source>
        <translation>肌の質感</translation>
    </message>
    <message>
        <source>maskOpacity_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;フェード&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;マスクを元画像と混ぜ合わせます。値を下げるほど、元の肌の質感がはっきり残ります。</translation>
    </message>
    <message>
        <source>Fade</source>
        <translation>フェード</translation>
    </message>
    <message>
        <source>grpTonesMask_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;トーンマスク&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;トーンマスクの作り方は&lt;b&gt;自動&lt;/b&gt;と&lt;b&gt;手動&lt;/b&gt;の 2 つです。自動ではプログラムが顔を検出し、手動ではマスクの基準になる肌の色をユーザーが選びます。マスクのパラメーターは調整できます。</translation>
    </message>
    <message>
        <source>Tones Mask</source>
        <translation>トーンマスク</translation>
    </message>
    <message>
        <source>Making:</source>
        <translation>モード:</translation>
    </message>
    <message>
        <source>briselLockColors_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;色を保持&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;チェックすると、この色のセットをすべてのプリセットで使います。</translation>
    </message>
    <message>
        <source>Lock Colors</source>
        <translation>色を保持</translation>
    </message>
    <message>
        <source>briselAuto_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;自動マスク&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;画像を読み込むと、肌の補正に使う顔のマスクが自動で作られます。初期設定ではマスクは見えません。白、黒、透明の背景で表示するには、リストから選んでください。</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>briselTonesColors_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;色を選択&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;3 つの四角いセルのどれかを左クリックします。セルが点線で囲まれ、画像の上ではカーソルがスポイトになります。&lt;br&gt;スポイトで顔をクリックすると色を取り込みます。セルをダブルクリックするとカラーピッカーが開き、右クリックするとその色を消します。</translation>
    </message>
    <message>
        <source>briselManual_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;手動補正&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;このモードでは、マスクの基準になる肌の色を選びます。マスクを表示し、色を選んでからパラメーターを調整してください。</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>手動</translation>
    </message>
    <message>
        <source>Show Mask:</source>
        <translation>マスク表示:</translation>
    </message>
    <message>
        <source>briselShowMask_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;マスク表示&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;画像を読み込むと、肌の補正に使う顔のマスクが自動で作られます。初期設定ではマスクは見えません。白、黒、透明の背景で表示するには、リストから選んでください。</translation>
    </message>
    <message>
        <source>briselFuzziness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;密度&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;マスクに含めるピクセルの量を決めます。</translation>
    </message>
    <message>
        <source>Fuzziness</source>
        <translation>密度</translation>
    </message>
    <message>
        <source>briselLatitude_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;色域&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;マスクに使う色の数を変えます。</translation>
    </message>
    <message>
        <source>Latitude</source>
        <translation>色域</translation>
    </message>
    <message>
        <source>briselFeathering_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;境界のぼかし&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;マスクの境界をぼかし、補正した部分との境目をなめらかにします。</translation>
    </message>
    <message>
        <source>Feathering</source>
        <translation>境界のぼかし</translation>
    </message>
    <message>
        <source>correctSharpness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;シャープネス&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;隣り合うピクセルのコントラストでシャープさを調整します。マイナスの値で柔らかく、プラスの値でくっきりします。</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>シャープネス</translation>
    </message>
    <message>
        <source>correctBrightness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;明るさ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;画像の明るさを決めます。値を上げると明るく、下げると暗くなります。</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>明るさ</translation>
    </message>
    <message>
        <source>correctHue_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;色相&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;色合いを変えます。</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>色相</translation>
    </message>
    <message>
        <source>correctSaturation_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;彩度&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;色の鮮やかさを、無彩色のグレーから最も鮮やかな色まで変えます。</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>彩度</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>リセット</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>効果</translation>
    </message>
    <message>
        <source>Vignette</source>
        <translation>周辺減光</translation>
    </message>
    <message>
        <source>effectVintageColor_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;カラー&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;周辺減光の色を選びます。</translation>
    </message>
    <message>
        <source>effectVintageAmount_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;強さ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;周辺減光の色の量です。</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>量</translation>
    </message>
    <message>
        <source>effectVintageMidpoint_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;距離&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;画像の中心からどのくらい離れた所から暗くなり始めるかを決めます。</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>距離</translation>
    </message>
    <message>
        <source>effectVintageRoundness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;形状&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;暗くしない範囲の形を変えます。マイナスの値では角の丸い長方形、プラスの値では円になります。</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>形状</translation>
    </message>
    <message>
        <source>effectVintageFeather_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;なめらかな移行&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;暗くした周辺部と中央部の境目のなめらかさを調整します。値を上げるほど、なだらかに変化します。</translation>
    </message>
    <message>
        <source>Smoothness</source>
        <translation>なめらかな移行</translation>
    </message>
    <message>
        <source>effectVintageShift_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;位置&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;白いマーカーをドラッグして周辺減光を移動します。X と Y の欄に中心の座標が表示されます。</translation>
    </message>
    <message>
        <source>toolRestoreFrom_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;復元モード&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;復元モードを選びます。&lt;br&gt;&lt;b&gt;元画像に戻す&lt;/b&gt;: 元の状態に戻し、マスクを修正せずに結果を調整できます。&lt;br&gt;&lt;b&gt;ブラシ結果を修正&lt;/b&gt;: 最初の処理の効果を保ったまま、レタッチブラシの結果を修正します。</translation>
    </message>
    <message>
        <source>Restore from</source>
        <translation>モード:</translation>
    </message>
    <message>
        <source>toolBrushSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;サイズ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ツールの直径を変えます。</translation>
    </message>
    <message>
        <source>Brush Size</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <source>toolHardness_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;硬さ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ツールの縁のぼけ具合を決めます。値を下げるほど縁がぼけます。</translation>
    </message>
    <message>
        <source>Hardness</source>
        <translation>硬さ</translation>
    </message>
    <message>
        <source>toolPressure_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;筆圧&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ツールが画像に与える力の強さを決めます。</translation>
    </message>
    <message>
        <source>Pressure</source>
        <translation>筆圧</translation>
    </message>
    <message>
        <source>toolEdgeSmooth_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;スムージング&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ストロークの縁の柔らかさを決めます。</translation>
    </message>
    <message>
        <source>Edge Smooth</source>
        <translation>スムージング</translation>
    </message>
    <message>
        <source>toolTolerance_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;許容値&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ツールの感度を決めます。値を上げるほど、変更される範囲が広がります。</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>許容値</translation>
    </message>
    <message>
        <source>toolOpacity_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;不透明度&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ストロークの強さです。値を下げるほど、画像の変化が小さくなります。</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>toolPatchSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;サイズ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ツールの直径を変えます。</translation>
    </message>
    <message>
        <source>Patch Size</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <source>toolBrushMode_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;描画モード&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;肌への色ののせ方です。&lt;b&gt;オーバーレイ&lt;/b&gt;は質感と陰影を残し、&lt;b&gt;通常&lt;/b&gt;は覆い隠します。</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>描画モード</translation>
    </message>
    <message>
        <source>toolLipGloss_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;リップグロス&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;唇につややかな光沢を加えます。</translation>
    </message>
    <message>
        <source>Lip Gloss</source>
        <translation>リップグロス</translation>
    </message>
    <message>
        <source>toolPupilSize_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;瞳孔のサイズ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ツールが探す瞳孔の大きさを、選択範囲に対するパーセントで指定します。</translation>
    </message>
    <message>
        <source>Pupil Size</source>
        <translation>瞳孔のサイズ</translation>
    </message>
    <message>
        <source>toolBlurRadius_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;半径&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;効果の強さです。ぼかしに使う範囲を決め、値を上げるほどぼかしの半径が大きくなります。</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>半径</translation>
    </message>
    <message>
        <source>Aligned</source>
        <translation>調整あり</translation>
    </message>
    <message>
        <source>Horizontal Flip</source>
        <translation>左右反転</translation>
    </message>
    <message>
        <source>Vertical Flip</source>
        <translation>上下反転</translation>
    </message>
    <message>
        <source>Scaling, %</source>
        <translation>拡大率、%</translation>
    </message>
    <message>
        <source>toolDefaults_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;初期値&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;設定を初期値に戻します。</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>初期値</translation>
    </message>
    <message>
        <source>Preview window size (pixels)</source>
        <translation>プレビューのサイズ (ピクセル)</translation>
    </message>
    <message>
        <source>Result must be ready. Press 'Run', please.</source>
        <translation>結果がまだありません。「実行」を押してください。</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Repeat the changes made with Retouching Tools ?</source>
        <translation>レタッチツールで行った変更を繰り返しますか？</translation>
    </message>
    <message>
        <source>None</source>
        <translation>非表示</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白背景</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>黒背景</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>透明背景</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>オーバーレイ</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>通常</translation>
    </message>
    <message>
        <source>Original image</source>
        <translation>元画像に戻す</translation>
    </message>
    <message>
        <source>Result of processing</source>
        <translation>ブラシ結果を修正</translation>
    </message>
    <message>
        <source>Run Options</source>
        <translation>パラメーター</translation>
    </message>
    <message>
        <source>Tool Options</source>
        <translation>ツールオプション</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>強さ</translation>
    </message>
    <message>
        <source>toolStrength_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;強さ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;効果の強さです。</translation>
    </message>
</context>
<context>
    <name>Brushes</name>
    <message>
        <source>Aligned</source>
        <comment>HealingBrush</comment>
        <translation>調整あり</translation>
    </message>
    <message>
        <source>HealingBrush_HINT_Aligned</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;調整あり&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;チェックすると、コピー元の点がストロークごとにブラシに合わせて動きます。オフにすると、どのストロークも同じコピー元から始まります。</translation>
    </message>
    <message>
        <source>Horizontal Flip</source>
        <comment>CloneStamp</comment>
        <translation>左右反転</translation>
    </message>
    <message>
        <source>Vertical Flip</source>
        <comment>CloneStamp</comment>
        <translation>上下反転</translation>
    </message>
    <message>
        <source>Scaling, %</source>
        <comment>CloneStamp</comment>
        <translation>拡大率、%</translation>
    </message>
    <message>
        <source>CloneStamp_HINT_flipHor</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;左右反転&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;コピーする範囲を左右に反転します。</translation>
    </message>
    <message>
        <source>CloneStamp_HINT_flipVert</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;上下反転&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;コピーする範囲を上下に反転します。</translation>
    </message>
    <message>
        <source>CloneStamp_HINT_Scaling</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;拡大率、%&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;コピーする範囲の大きさを、コピー元に対するパーセントで指定します。</translation>
    </message>
    <message>
        <source>Point Sample</source>
        <translation>指定したピクセル</translation>
    </message>
    <message>
        <source>3 x 3 Average</source>
        <translation>3 x 3 ピクセルの平均</translation>
    </message>
    <message>
        <source>5 x 5 Average</source>
        <translation>5 x 5 ピクセルの平均</translation>
    </message>
    <message>
        <source>11 x 11 Average</source>
        <translation>11 x 11 ピクセルの平均</translation>
    </message>
    <message>
        <source>31 x 31 Average</source>
        <translation>31 x 31 ピクセルの平均</translation>
    </message>
    <message>
        <source>51 x 51 Average</source>
        <translation>51 x 51 ピクセルの平均</translation>
    </message>
    <message>
        <source>Show Sampling Ring</source>
        <translation>サンプルリングを表示</translation>
    </message>
    <message>
        <source>Restore data not defined or not valid.</source>
        <translation>復元データがないか、無効です。</translation>
    </message>
    <message>
        <source>Restore data have different color mode.</source>
        <translation>復元データのカラーモードが異なります。</translation>
    </message>
    <message>
        <source>Restore data have different bit depth.</source>
        <translation>復元データのビット数が異なります。</translation>
    </message>
    <message>
        <source>Select an image source: hold down the Alt-key and then click on the area.</source>
        <translation>コピー元を選んでください: Alt キーを押しながら範囲をクリックします。</translation>
    </message>
</context>
<context>
    <name>DocumentFilters</name>
    <message>
        <source>Not applicable to the mask</source>
        <translation>マスクには適用できません</translation>
    </message>
    <message>
        <source>Not applicable to current channel set</source>
        <translation>現在のチャンネルには適用できません</translation>
    </message>
</context>
<context>
    <name>DocumentTools</name>
    <message>
        <source>VexlarBrush_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;Vexlar ブラシ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;画像の一部をコピーし、新しい背景の色、トーン、質感に合わせてなじませます。&lt;br&gt;コピー元を指定するには、Windows では &lt;b&gt;Alt&lt;/b&gt; キー、Mac では &lt;b&gt;Option&lt;/b&gt; キーを押しながら、コピーしたい範囲をクリックします。</translation>
    </message>
    <message>
        <source>HandTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;手のひら&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;ウィンドウに表示する範囲をスクロールします。画像の上で左ボタンを押したままドラッグしてください。&lt;br&gt;スペースキーを押しながら左ボタンでドラッグしても移動できます。</translation>
    </message>
    <message>
        <source>ZoomTool_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ズーム&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;画像の表示倍率を変えます。左ボタンを押したまま長方形を描くと、その範囲が画像ウィンドウいっぱいに拡大されます。</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>%1 help</source>
        <translation>%1 ヘルプ</translation>
    </message>
    <message>
        <source>%1 retouches portraits: it smooths skin and keeps its texture, corrects tone and colour, adds glow and a vignette, and offers brushes for the small repairs a portrait needs. It runs inside the program that opened the picture, in a window of its own or as a batch run.</source>
        <translation>%1 はポートレートをレタッチします。肌の質感を保ちながら滑らかにし、トーンと色を補正し、グローとビネットを加え、ポートレートに必要な細かな修正のためのブラシを備えています。画像を開いたプログラムの中で、専用のウィンドウまたはバッチ処理として動作します。</translation>
    </message>
    <message>
        <source>The window</source>
        <translation>ウィンドウ</translation>
    </message>
    <message>
        <source>&lt;b&gt;Top bar&lt;/b&gt;: import and export presets, undo and redo, the modes %1 and %2, run, apply, help and the options.</source>
        <translation>&lt;b&gt;上部バー&lt;/b&gt;：プリセットの読み込みと書き出し、元に戻す・やり直し、モード %1 と %2、実行、適用、ヘルプ、オプション。</translation>
    </message>
    <message>
        <source>&lt;b&gt;Tools&lt;/b&gt; on the left edge, with the buttons of the split view below them.</source>
        <translation>&lt;b&gt;ツール&lt;/b&gt;は左端にあり、その下に分割表示のボタンがあります。</translation>
    </message>
    <message>
        <source>&lt;b&gt;Image view&lt;/b&gt; in the middle: the picture before (%1) and after (%2) retouching, as two tabs, side by side or one above the other.</source>
        <translation>&lt;b&gt;画像表示&lt;/b&gt;は中央にあります。レタッチ前（%1）と後（%2）の画像を、2 つのタブ、左右または上下に並べて表示します。</translation>
    </message>
    <message>
        <source>&lt;b&gt;Settings panel&lt;/b&gt; below it: the presets box, the skin smoothing sliders, the tone mask and the run options.</source>
        <translation>&lt;b&gt;設定パネル&lt;/b&gt;はその下にあります。プリセットボックス、肌のスムージングのスライダー、トーンマスク、実行オプションがあります。</translation>
    </message>
    <message>
        <source>&lt;b&gt;Hints&lt;/b&gt;: the text beside the panel explains the control under the pointer.</source>
        <translation>&lt;b&gt;ヒント&lt;/b&gt;：パネルの横のテキストが、ポインターの下のコントロールを説明します。</translation>
    </message>
    <message>
        <source>Moving a slider recomputes the preview at once. %1 (%2) computes the whole picture; %3 (%4) sends the result back and closes the window.</source>
        <translation>スライダーを動かすとすぐにプレビューが再計算されます。%1（%2）で画像全体を計算し、%3（%4）で結果を返してウィンドウを閉じます。</translation>
    </message>
    <message>
        <source>The size of the quick preview area is set in the %1 dialog.</source>
        <translation>プレビュー枠のサイズは %1 ダイアログで変更できます。</translation>
    </message>
    <message>
        <source>To define the image source, hold down %1 and left-click on the area to clone.</source>
        <translation>コピー元を指定するには、%1 キーを押しながら、コピーしたい範囲をクリックします。</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>ツール</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>ツール</translation>
    </message>
    <message>
        <source>What it does</source>
        <translation>機能</translation>
    </message>
    <message>
        <source>The options of the chosen tool (its size, hardness, pressure and the like) open in a pop-up when you click the right mouse button in the picture. %1 and %2 make the brush smaller or larger.</source>
        <translation>選択したツールのオプション（サイズ、硬さ、筆圧など）は、画像の中でマウスの右ボタンをクリックするとポップアップで開きます。%1 と %2 でブラシを小さくまたは大きくします。</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>プリセット</translation>
    </message>
    <message>
        <source>A preset holds the settings of the panel. The presets box above the sliders chooses one; once you move a slider, the box offers a name for a preset of your own: %1 stores it, %2 sets the sliders back to the chosen preset, %3 removes a preset of your own. The mode %4 shows every preset on your picture, as a list or as a grid; the heart marks your favourites.</source>
        <translation>プリセットはパネルの設定を保持します。スライダーの上のプリセットボックスで選択します。スライダーを動かすと、ボックスに独自のプリセットの名前が提案されます。%1 で保存し、%2 でスライダーを選択中のプリセットに戻し、%3 で独自のプリセットを削除します。モード %4 では、すべてのプリセットを画像上にリストまたはグリッドで表示します。ハートはお気に入りを示します。</translation>
    </message>
    <message>
        <source>Keys and mouse</source>
        <translation>キーとマウス</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>キー</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>コマンド</translation>
    </message>
    <message>
        <source>Mouse wheel</source>
        <translation>マウスホイール</translation>
    </message>
    <message>
        <source>Scrolls the picture up and down</source>
        <translation>画像を上下にスクロールします</translation>
    </message>
    <message>
        <source>%1 + mouse wheel</source>
        <translation>%1 + マウスホイール</translation>
    </message>
    <message>
        <source>Scrolls the picture sideways</source>
        <translation>画像を横にスクロールします</translation>
    </message>
    <message>
        <source>Zooms in and out around the pointer</source>
        <translation>ポインターを中心に拡大・縮小します</translation>
    </message>
    <message>
        <source>%1 (held)</source>
        <translation>%1（押したまま）</translation>
    </message>
    <message>
        <source>Moves the view with the mouse while another tool is chosen</source>
        <translation>別のツールを選択中に、マウスで表示を移動します</translation>
    </message>
    <message>
        <source>%1 and %2 take back and repeat brush strokes and changes of the mask. Moves of the sliders are not undone: %3 in the presets box sets the sliders back to the chosen preset.</source>
        <translation>%1 と %2 は、ブラシのストロークとマスクの変更を取り消し、やり直します。スライダーの移動は元に戻せません。プリセットボックスの %3 でスライダーを選択中のプリセットに戻します。</translation>
    </message>
    <message>
        <source>Batch mode</source>
        <translation>バッチ処理</translation>
    </message>
    <message>
        <source>When the host runs %1 without its window, for example on many pictures in turn, %1 applies the settings it was given to the whole picture and shows only a progress window. Closing that window cancels the run and leaves the picture as it was.</source>
        <translation>ホストがウィンドウなしで %1 を実行すると（たとえば多数の画像を順に処理する場合）、%1 は渡された設定を画像全体に適用し、進行状況ウィンドウだけを表示します。このウィンドウを閉じると処理が取り消され、画像は元のままになります。</translation>
    </message>
    <message>
        <source>%1 at the top right: the whole picture with a frame around the part the view shows.</source>
        <translation>%1は右上にあります。画像全体と、表示中の部分を囲む枠が表示されます。</translation>
    </message>
</context>
<context>
    <name>HotkeysUI</name>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>実行</translation>
    </message>
    <message>
        <source>Apply Image</source>
        <translation>画像に適用</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>ズームイン</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>ズームアウト</translation>
    </message>
    <message>
        <source>Size down</source>
        <translation>ブラシを小さく</translation>
    </message>
    <message>
        <source>Size up</source>
        <translation>ブラシを大きく</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>取り消し</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>やり直し</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>ズーム</translation>
    </message>
</context>
<context>
    <name>ImageWindow</name>
    <message>
        <source>Before</source>
        <translation>補正前</translation>
    </message>
    <message>
        <source>After</source>
        <translation>補正後</translation>
    </message>
</context>
<context>
    <name>MacMenu</name>
    <message>
        <source>Apply</source>
        <translation>適用</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>実行(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;help...</source>
        <translation>ヘルプ(&amp;H)...</translation>
    </message>
    <message>
        <source>TAVRO web-site</source>
        <translation>TAVRO ウェブサイト</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>環境設定...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>%1 home page...</source>
        <translation>%1 ホームページ...</translation>
    </message>
</context>
<context>
    <name>OptionsUIClass</name>
    <message>
        <source>Options</source>
        <translation>オプション</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>Interface Scale</source>
        <translation>インターフェースの拡大率</translation>
    </message>
    <message>
        <source>Interface Theme</source>
        <translation>インターフェースのテーマ</translation>
    </message>
    <message>
        <source>Initial Scale:</source>
        <translation>初期表示:</translation>
    </message>
    <message>
        <source>Fit to view</source>
        <translation>画面に合わせる</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>Preview window size (pixels)</source>
        <translation>プレビューのサイズ (ピクセル)</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>最近使ったファイル</translation>
    </message>
    <message>
        <source>Hints Panel</source>
        <translation>ヒントパネル</translation>
    </message>
    <message>
        <source>Lock the Control Panel</source>
        <translation>コントロールパネルを固定</translation>
    </message>
    <message>
        <source>Use GPU</source>
        <translation>GPU を使用</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>初期設定</translation>
    </message>
    <message>
        <source>Under Settings Panel</source>
        <translation>設定パネルの下</translation>
    </message>
    <message>
        <source>Under Image Window</source>
        <translation>画像ウィンドウの下</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>非表示</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>startTEXT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ようこそ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;左側でツールを選ぶか、右側でパラメーターを変更してください。&lt;b&gt;補正後&lt;/b&gt;タブに結果が表示されます。コントロールにポインターを合わせると、その働きがここに表示されます。&lt;b&gt;適用&lt;/b&gt;を押すと結果を返してウィンドウを閉じます。</translation>
    </message>
    <message>
        <source>Error loading image data from host application</source>
        <translation>ホストアプリケーションから画像を読み込めませんでした</translation>
    </message>
    <message>
        <source>Error saving image data back to host application</source>
        <translation>ホストアプリケーションに画像を返せませんでした</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>Warning</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>Import presets</source>
        <translation>プリセットの読み込み</translation>
    </message>
    <message>
        <source>BTN_LOAD_PRESET_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;プリセットの読み込み&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;プリセットファイルからプリセットを一覧に追加します。</translation>
    </message>
    <message>
        <source>Export presets</source>
        <translation>プリセットの書き出し</translation>
    </message>
    <message>
        <source>BTN_SAVE_PRESET_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;プリセットの書き出し&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;選んだプリセットをプリセットファイルに保存します。</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>パラメーター</translation>
    </message>
    <message>
        <source>Parameters_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;パラメーター&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;スムージング、トーンマスク、補正、効果など、レタッチのすべてのパラメーターを表示します。</translation>
    </message>
    <message>
        <source>Brisel</source>
        <translation>Brisel</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Express</source>
        <translation>エクスプレス</translation>
    </message>
    <message>
        <source>btnExpress_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;エクスプレス&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;手早くレタッチするための基本パラメーターを表示します。</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>詳細</translation>
    </message>
    <message>
        <source>btnAdvanced_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;パラメーター&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;レタッチのすべてのパラメーターを表示します。</translation>
    </message>
    <message>
        <source>Presets</source>
        <comment>Top mode button</comment>
        <translation>プリセット</translation>
    </message>
    <message>
        <source>Gallery_button_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;プリセット&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;プリセットのギャラリーを開き、それぞれをお使いの画像でプレビューします。プリセットをダブルクリックすると適用されます。</translation>
    </message>
    <message>
        <source>MAINVIEW_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;画像ウィンドウ&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;&lt;b&gt;補正前&lt;/b&gt;タブに元画像、&lt;b&gt;補正後&lt;/b&gt;タブに結果が表示されます。マウスホイールでスクロールし、ズームツールか Alt + マウスホイールで拡大・縮小します。</translation>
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
        <translation>リセット</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Error loading image data from host application</source>
        <translation>ホストアプリケーションから画像を読み込めませんでした</translation>
    </message>
    <message>
        <source>Brisel processing image</source>
        <translation>Brisel で画像を処理中</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>ユーザーがキャンセルしました</translation>
    </message>
</context>
<context>
    <name>TBriselActionSet</name>
    <message>
        <source>No program on this computer opens the page. Open this address in a web browser:</source>
        <translation>このコンピューターにはページを開くプログラムがありません。次のアドレスをWebブラウザーで開いてください:</translation>
    </message>
</context>
<context>
    <name>Tavro::DataView::Navigator</name>
    <message>
        <source>Navigator</source>
        <translation>ナビゲーター</translation>
    </message>
    <message>
        <source>NAVIGATOR_HINT</source>
        <translation>&lt;FONT COLOR="#18115A"&gt;&lt;b&gt;ナビゲーター&lt;/b&gt;&lt;/FONT&gt;&lt;br&gt;&lt;br&gt;画像全体を表示します。枠は画像ウィンドウに表示中の範囲です。枠をドラッグして表示範囲を移動し、スライダーか入力欄で倍率を変えます。</translation>
    </message>
</context>
<context>
    <name>TonePaletteClass</name>
    <message>
        <source>Set</source>
        <translation>セット</translation>
    </message>
</context>
<context>
    <name>Tones</name>
    <message>
        <source>Toned face cream</source>
        <translation>カラークリーム</translation>
    </message>
    <message>
        <source>Liquid toned cream</source>
        <translation>リキッドファンデーション</translation>
    </message>
    <message>
        <source>Blush</source>
        <translation>チーク</translation>
    </message>
    <message>
        <source>Lipstick</source>
        <translation>口紅</translation>
    </message>
    <message>
        <source>The sated lipstick</source>
        <translation>濃い口紅</translation>
    </message>
    <message>
        <source>Lipstick-lip gloss</source>
        <translation>グロス口紅</translation>
    </message>
    <message>
        <source>Pencil for lips</source>
        <translation>リップライナー</translation>
    </message>
    <message>
        <source>Eye shadow</source>
        <translation>アイシャドウ</translation>
    </message>
    <message>
        <source>Stik-eye shadow</source>
        <translation>スティックアイシャドウ</translation>
    </message>
    <message>
        <source>Liquid eye shadow</source>
        <translation>リキッドアイシャドウ</translation>
    </message>
    <message>
        <source>Liquid eye tone</source>
        <translation>リキッドアイカラー</translation>
    </message>
    <message>
        <source>Pencil for eyes</source>
        <translation>アイライナー</translation>
    </message>
</context>
<context>
    <name>UndoRedo</name>
    <message>
        <source>Vexlar Brush</source>
        <translation>Vexlar ブラシ</translation>
    </message>
    <message>
        <source>Hand Tool</source>
        <translation>手のひら</translation>
    </message>
    <message>
        <source>Zoom Tool</source>
        <translation>ズーム</translation>
    </message>
</context>
</TS>
