#!/usr/bin/env bash
# Draws every chart class with a few kinds of data, and every style switch of the README's "What
# the chart styles do", three ways: the engine's PNG and SVG (plotvane chart draw) and the browser
# run-time's SVG (install/runtime/plotvane.js in Node), with an index.html that shows them side
# by side. Whatever the engine draws is drawn; a case it refuses shows its message.
set -euo pipefail
source_dir=$(realpath "$(dirname "$0")/..")

usage() {
  cat <<'USAGE'
Usage: bash scripts/gallery.sh [--bin DIR] [--out DIR]

  --bin DIR   the folder holding the plotvane command (default build/bin of the source tree)
  --out DIR   the gallery folder, emptied first (default build/gallery of the source tree)

Writes OUT/index.html, the engine's pictures in OUT/engine/ (NAME.png, NAME.svg), the browser
run-time's in OUT/browser/ (NAME.svg), and the documents drawn in OUT/data/ and OUT/styles/.
Needs node.
USAGE
}

bin=$source_dir/build/bin
out=$source_dir/build/gallery
while [ $# -gt 0 ]; do
  case $1 in
    --bin) bin=${2:?--bin needs a folder}; shift 2 ;;
    --out) out=${2:?--out needs a folder}; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) echo "gallery.sh: unexpected argument \"$1\" (see --help)" >&2; exit 2 ;;
  esac
done
plotvane=$(realpath -m "$bin/plotvane")
[ -x "$plotvane" ] || { echo "gallery.sh: no plotvane command in $bin (build it first)" >&2; exit 1; }
command -v node >/dev/null || { echo "gallery.sh: node is needed for the browser run-time's drawings" >&2; exit 1; }
# Emptied first, but only when it is an earlier gallery (or empty): --out . must not wipe a tree.
if [ -d "$out" ] && [ -n "$(ls -A "$out")" ] && [ ! -f "$out/cases.tsv" ]; then
  echo "gallery.sh: $out is not empty and holds no earlier gallery; give another --out" >&2
  exit 1
fi
rm -rf "$out"
mkdir -p "$out"/{data,styles,engine,browser}
out=$(realpath "$out")
cd "$source_dir"

# --- Data: content documents, in the system's code page (windows-1252).

# doc NAME ROW_TITLE COL_TITLE DATA_TITLE "ROW..." "COL..." "VALUE...": lists separated by "|",
# texts already escaped ("&amp;").
doc() {
  local name=$1 rowTitle=$2 colTitle=$3 dataTitle=$4 IFS='|' x text
  text="<xml><rows>$rowTitle"
  for x in $5; do text+="<row>$x</>"; done
  text+="</><cols>$colTitle"
  for x in $6; do text+="<col>$x</>"; done
  text+="</><data>$dataTitle"
  for x in $7; do text+="<value>$x</>"; done
  printf '%s</></>' "$text" | iconv -f UTF-8 -t WINDOWS-1252 >"$out/data/$name.xml"
}

doc sales Region Quarter "Sales (k€)" "North|South|East|West" "Q1|Q2|Q3|Q4" \
  "120|135|150|172|98|104|99|121|143|160|171|190|60|72|85|80"
doc long-labels Product Channel "Units sold" \
  "Industrial dehumidifiers, wall-mounted|Replacement filters for air purifiers|Extended warranty contracts (3 years)|Café machines &amp; accessories" \
  "Shops and resellers|Online shop" "1520|2310|860|1240|410|980|2750|1930"
doc negative Month Result "EUR thousand" "Jan|Feb|Mar|Apr|May|Jun" "Profit|Cash flow" \
  "12.5|8|-4.25|-11|-20|-6.5|3|14|18.75|9|25|31"
doc one-row Year Segment "Revenue" "2024" "Retail|Wholesale|Services" "420|310|95"
doc wide Country Measure "People" "Iceland|Ireland|Spain|Germany|India" "Population|Cars" \
  "390000|290000|5100000|2300000|48000000|29000000|84000000|49000000|1430000000|340000000"
doc revenue Quarter Figure "" "Q1|Q2|Q3|Q4|Q5|Q6" "Revenue (k€)|Margin %" \
  "1200|12.5|1350|14|990|9.5|1600|16.25|1720|17|1810|15.5"
printf '<xml><rows/><cols/><data/></>' >"$out/data/empty.xml"
doc years Year Product "Units" "1990|2000|2005|2006|2010|2024" "Tents|Stoves" \
  "120|40|150|65|210|80|190|95|260|90|330|140"
doc gaps Month Measure "Count" "Jan|Feb|Mar|Apr|May|Jun|Jul" "Visits|Orders" \
  "40|12|55||48|15|61|19||21|70|25|66|23"

# Sixty days of three measurements.
rows= cols="Visitors|Orders|Returns" values=
for d in $(seq 1 60); do
  rows+="${rows:+|}Day $d"
  values+="${values:+|}$((400 + (d * 37) % 230 + d * 4))|$((60 + (d * 13) % 45))|$(((d * 7) % 12))"
done
doc many-rows Day Measure "Count" "$rows" "$cols" "$values"

# Twenty trading days of open, high, low and close.
rows= values= price=100
for d in $(seq 1 20); do
  move=$(( (d * 53) % 11 - 5 ))
  open=$price close=$((price + move))
  high=$(( (open > close ? open : close) + (d * 7) % 4 + 1 ))
  low=$(( (open < close ? open : close) - (d * 5) % 3 - 1 ))
  rows+="${rows:+|}2024-03-$(printf %02d "$d")"
  values+="${values:+|}$open|$high|$low|$close"
  price=$close
done
doc stock Day Price "USD" "$rows" "Open|High|Low|Close" "$values"

# Twelve series, to tell apart by colour past the palette's first ten.
cols="" values=""
for s in $(seq 1 12); do cols+="${cols:+|}Line $s"; done
for r in 1 2 3 4; do
  for s in $(seq 1 12); do values+="${values:+|}$(( (s * 7 + r * 5) % 23 + s ))"; done
done
doc twelve Quarter Line "Units" "Q1|Q2|Q3|Q4" "$cols" "$values"
# Three series whose areas overlap and cross.
doc overlap Month Plan "Hours" "Jan|Feb|Mar|Apr|May|Jun" "Small|Large|Crossing" \
  "3|20|2|4|22|6|2|19|12|5|21|18|3|18|24|4|20|8"

# --- Cases: NAME|CLASS|DATA|STYLE ELEMENTS|WHAT IT SHOWS

cases=()
for class in "BAR CHART" "LINE CHART" "AREA CHART" "PIE CHART" "SCATTER CHART" "STOCK CHART" "TABLE"; do
  short=$(echo "${class%% *}" | tr 'A-Z' 'a-z')
  for data in sales long-labels negative many-rows one-row empty; do
    cases+=("$short-$data|$class|$data||$class, data \"$data\"")
  done
done
cases+=("bar-twelve|BAR CHART|twelve||twelve series, each in a colour of its own"
        "line-twelve|LINE CHART|twelve||twelve series, each in a colour of its own"
        "area-overlap|AREA CHART|overlap||overlapping areas: the largest at the back, in legend colours"
        "line-fill-overlap|LINE CHART|overlap|<STYLES curveStyle=\"2\"/>|curveStyle 2: tints overlapping, the largest at the back"
        "area-overlap-3d|AREA CHART|overlap|<STYLES bIs3D=\"true\"/>|overlapping areas in 3D")
cases+=("stock-stock|STOCK CHART|stock||STOCK CHART, open, high, low and close"
        "line-stock|LINE CHART|stock||LINE CHART of the same prices"
        "table-stock|TABLE|stock||TABLE of the same prices")

for class in "BAR CHART" "LINE CHART" "AREA CHART" "PIE CHART" "SCATTER CHART"; do
  short=$(echo "${class%% *}" | tr 'A-Z' 'a-z')
  cases+=("$short-3d|$class|sales|<STYLES bIs3D=\"true\"/>|bIs3D on a $class")
done
cases+=("stock-3d|STOCK CHART|stock|<STYLES bIs3D=\"true\"/>|bIs3D on a STOCK CHART"
        "bar-3d-negative|BAR CHART|negative|<STYLES bIs3D=\"true\"/>|bIs3D with negative values"
        "bar-3d-zgrid|BAR CHART|sales|<STYLES bIs3D=\"true\" bIsZGridVisible=\"true\"/>|bIsZGridVisible in 3D"
        "line-3d-zgrid|LINE CHART|sales|<STYLES bIs3D=\"true\" bIsZGridVisible=\"true\"/>|bIsZGridVisible in 3D"
        "bar-zgrid-flat|BAR CHART|sales|<STYLES bIsZGridVisible=\"true\"/>|bIsZGridVisible without 3D (no depth to draw on)")
for r in 1 2 3; do
  cases+=("bar-reverse-$r|BAR CHART|negative|<STYLES Reverse=\"$r\"/>|Reverse $r")
done
cases+=("pie-reverse-1|PIE CHART|sales|<STYLES Reverse=\"1\"/>|Reverse 1 on a pie (anticlockwise)"
        "scatter-reverse-1|SCATTER CHART|sales|<STYLES Reverse=\"1\"/>|Reverse 1 on a scatter plot")
for l in 1 2 3; do
  cases+=("bar-labelstyle-$l|BAR CHART|sales|<STYLES LabelStyle=\"$l\"/>|LabelStyle $l"
          "line-labelstyle-$l-second-axis|LINE CHART|revenue|<STYLES LabelStyle=\"$l\"/><SERIES INDEX=\"1\" bSecondYAxis=\"true\"/>|LabelStyle $l with a second value axis")
done
for p in 1 2 3; do
  for class in "BAR CHART" "AREA CHART" "PIE CHART"; do
    short=$(echo "${class%% *}" | tr 'A-Z' 'a-z')
    cases+=("$short-paintstyle-$p|$class|sales|<STYLES paintStyle=\"$p\"/>|paintStyle $p on a $class")
  done
done
for c in 1 2 3; do
  for class in "LINE CHART" "AREA CHART" "SCATTER CHART"; do
    short=$(echo "${class%% *}" | tr 'A-Z' 'a-z')
    cases+=("$short-curvestyle-$c|$class|negative|<STYLES curveStyle=\"$c\"/>|curveStyle $c on a $class")
  done
done
cases+=("line-zlabels|LINE CHART|sales|<STYLES bShowZLabels=\"true\"/>|bShowZLabels"
        "line-zlabels-many|LINE CHART|many-rows|<STYLES bShowZLabels=\"true\"/>|bShowZLabels with close last values"
        "pie-exploded|PIE CHART|sales|<STYLES PieStyle=\"1\"/>|PieStyle 1 (exploded)"
        "pie-type-1|PIE CHART|sales|<STYLES PieType=\"1\"/>|PieType 1"
        "line-scale-arithmetic|LINE CHART|wide|<AXIS NAME=\"yAxis\" scaleType=\"1\"/>|scaleType 1 on yAxis"
        "line-scale-geometric|LINE CHART|wide|<AXIS NAME=\"yAxis\" scaleType=\"2\"/>|scaleType 2 on yAxis"
        "bar-scale-geometric-negative|BAR CHART|negative|<AXIS NAME=\"yAxis\" scaleType=\"2\"/>|scaleType 2 with values of 0 or less"
        "bar-second-axis|BAR CHART|revenue|<AXIS NAME=\"yAxis2\" Title=\"Margin %\"/><SERIES INDEX=\"1\" bSecondYAxis=\"true\"/>|a series with bSecondYAxis"
        "bar-background|BAR CHART|sales|<STYLES BackgroundImage=\"background.png\"/>|BackgroundImage"
        "pie-background|PIE CHART|sales|<STYLES BackgroundImage=\"background.png\"/>|BackgroundImage on a pie")
for shape in LINE:2 STEP:8 PYRAMID:3 CYLINDER:7; do
  cases+=("bar-shape-$(echo "${shape%:*}" | tr 'A-Z' 'a-z')|BAR CHART|sales|<SERIES INDEX=\"1\" shapeStyle=\"${shape#*:}\"/>|series 2 with shapeStyle ${shape%:*}")
done
cases+=("line-gaps|LINE CHART|gaps||empty values bridged"
        "line-gaps-forcebreak|LINE CHART|gaps|<SERIES INDEX=\"0\" bForceBreak=\"true\"/>|series 1 with bForceBreak (broken at its empty values)"
        "area-gaps-forcebreak|AREA CHART|gaps|<SERIES INDEX=\"1\" bForceBreak=\"true\"/>|series 2 with bForceBreak on an area"
        "bar-scale-not-absolute|BAR CHART|sales|<AXIS NAME=\"yAxis\" scaleMin=\"50\" scaleMax=\"400\"/>|scaleMin 50 and scaleMax 400 without bIsAbsolute (the data's scale)"
        "bar-scale-absolute|BAR CHART|sales|<AXIS NAME=\"yAxis\" bIsAbsolute=\"true\" scaleMin=\"50\" scaleMax=\"400\"/>|bIsAbsolute with scaleMin 50 and scaleMax 400"
        "line-labelcount|LINE CHART|sales|<AXIS NAME=\"yAxis\" labelCount=\"12\"/>|labelCount 12 on yAxis"
        "table-fixed|TABLE|many-rows|<STYLES FixedRows=\"2\" FixedCols=\"1\"/>|FixedRows 2 and FixedCols 1 (shaded, a double line after them)"
        "table-scrollbars-always|TABLE|sales|<STYLES VScrollbarPolicy=\"1\" HScrollbarPolicy=\"1\"/>|both scroll bars Always"
        "table-scrollbars-never|TABLE|many-rows|<STYLES VScrollbarPolicy=\"2\"/>|VScrollbarPolicy Never on a long table"
        "table-own-widths|TABLE|sales|<STYLES doAutoResize=\"false\" DefaultColWidth=\"110\"/><COLWIDTH INDEX=\"0\" VALUE=\"60\"/>|doAutoResize off: DefaultColWidth 110, column 1 60 wide (a horizontal bar)"
        "table-heatmap|TABLE|negative|<STYLES hmMinColor=\"#FFF5E6\" hmMaxColor=\"#7F2704\"/>|hmMinColor and hmMaxColor: value cells shaded from the smallest to the largest"
        "table-equal-rows|TABLE|sales|<STYLES doAutoResize=\"false\"/><ROWHEIGHT INDEX=\"1\" VALUE=\"36\"/>|row 2 36 high; EqualRows makes the others as tall"
        "table-unequal-rows|TABLE|sales|<STYLES doAutoResize=\"false\" EqualRows=\"false\"/><ROWHEIGHT INDEX=\"1\" VALUE=\"36\"/>|row 2 36 high, EqualRows off"
        "line-years|LINE CHART|years||years as categories, spaced evenly"
        "line-value-axis|LINE CHART|years|<AXIS NAME=\"xAxis\" axisType=\"1\"/>|axisType 1 on xAxis (the years placed by value)"
        "bar-value-axis|BAR CHART|years|<AXIS NAME=\"xAxis\" axisType=\"1\"/>|axisType 1 on xAxis with bars"
        "bar-scrolled|BAR CHART|many-rows|<STYLES scrollOrigin=\"10\" scrollExtent=\"12\"/>|scrollExtent 12 from scrollOrigin 10 (days 11 to 22)"
        "bar-multiline-labels|BAR CHART|long-labels|<AXIS NAME=\"xAxis\" bMultiLineLabel=\"true\"/>|bMultiLineLabel on xAxis (labels on several lines, not turned)")
cases+=("line-shape-step|LINE CHART|negative|<SERIES INDEX=\"0\" shapeStyle=\"8\"/>|series 1 with shapeStyle STEP"
        "bar-3d-shape-cylinder|BAR CHART|sales|<STYLES bIs3D=\"true\"/><SERIES INDEX=\"1\" shapeStyle=\"7\"/>|shapeStyle CYLINDER in 3D")

# The background image: a soft diagonal gradient, drawn by Node's zlib.
node -e '
const zlib = require("zlib"), fs = require("fs"), w = 200, h = 150;
const raw = Buffer.alloc((w * 3 + 1) * h);
for (let y = 0; y < h; y++) for (let x = 0; x < w; x++) {
  const t = (x + y) / (w + h), o = y * (w * 3 + 1) + 1 + x * 3;
  raw[o] = 255 - 40 * t; raw[o + 1] = 235 - 10 * t; raw[o + 2] = 200 + 50 * t;
}
const crcTable = [...Array(256)].map((_, n) => { let c = n; for (let k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1; return c >>> 0; });
const crc = (b) => { let c = 0xFFFFFFFF; for (const v of b) c = crcTable[(c ^ v) & 255] ^ (c >>> 8); return (c ^ 0xFFFFFFFF) >>> 0; };
const chunk = (type, data) => { const len = Buffer.alloc(4), sum = Buffer.alloc(4), td = Buffer.concat([Buffer.from(type), data]);
  len.writeUInt32BE(data.length); sum.writeUInt32BE(crc(td)); return Buffer.concat([len, td, sum]); };
const head = Buffer.alloc(13); head.writeUInt32BE(w, 0); head.writeUInt32BE(h, 4); head[8] = 8; head[9] = 2;
fs.writeFileSync(process.argv[1], Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk("IHDR", head),
  chunk("IDAT", zlib.deflateSync(raw)), chunk("IEND", Buffer.alloc(0))]));
' "$out/background.png"

# --- The engine's pictures. It runs in the gallery folder, where the background image's
# relative name points.

manifest=$out/cases.tsv
: >"$manifest"
failed=0
for c in "${cases[@]}"; do
  IFS='|' read -r name class data elements what <<<"$c"
  printf '<XML>\r\n<CHART CLASS="%s"/>\r\n%s</>\r\n' "$class" "${elements:+$elements$'\r\n'}" >"$out/styles/$name.xml"
  status=ok
  for format in png svg; do
    if ! (cd "$out" && "$plotvane" chart draw "data/$data.xml" --style "styles/$name.xml" --format "$format" \
            -o "engine/$name.$format") 2>>"$out/engine/$name.err"; then
      status=failed
    fi
  done
  [ -s "$out/engine/$name.err" ] || rm -f "$out/engine/$name.err"
  [ $status = ok ] || failed=$((failed + 1))
  printf '%s\t%s\t%s\t%s\t%s\n' "$name" "$class" "$data" "$what" "$status" >>"$manifest"
done

# --- The browser run-time's drawings and the index.
node scripts/gallery.js "$out"
echo "Gallery of ${#cases[@]} cases, $failed refused by the engine: $out/index.html"
