#!/usr/bin/env bash
# Makes the sample pages the site wizard copies into a new web (install/samples/) with the
# plotvane page commands, as an author would: a new page, then controls inserted into it.
# The pages expect the chart run-time in "plotvane/" beside them, where the wizard puts it.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--help" ] || [ "${1:-}" = "-h" ] || [ $# -ne 1 ]; then
  cat <<'USAGE'
Usage: bash scripts/make-sample-site.sh OUT_DIR

Writes the sample pages into OUT_DIR (made when missing) with the plotvane command in
$PLOTVANE (default build/bin/plotvane) on the installation in install/.
Regenerate the shipped pages with: bash scripts/make-sample-site.sh install/samples
USAGE
  [ $# -eq 1 ] && exit 0 || exit 2
fi

out=$1
plotvane_bin=${PLOTVANE:-build/bin/plotvane}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

pv() { "$plotvane_bin" --install install "$@"; }

nav_items='index.html|Home;bar.html|Bar;line.html|Line;area.html|Area;pie.html|Pie;scatter.html|Scatter;stock.html|Stock;table.html|Table;database.html|Database;buttons.html|Buttons;snippets.html|Snippets'

# skeleton FILE TITLE INTRO: a new page with its heading and introduction; controls go after them.
skeleton() {
  pv page new "$1" --title "$2" --lang en >/dev/null
  awk -v intro="$3" '{ print } /^<h1>/ { print "<p>" intro "</p>" }' "$1" >"$1.tmp"
  mv "$1.tmp" "$1"
}

# contents FILE ROWS COLS VALUES (each a |-separated list): a content document.
contents() {
  local rows cols values
  rows=$(tr '|' '\n' <<<"$2" | sed 's|.*|<row>&</>|' | tr -d '\n')
  cols=$(tr '|' '\n' <<<"$3" | sed 's|.*|<col>&</>|' | tr -d '\n')
  values=$(tr '|' '\n' <<<"$4" | sed 's|.*|<value>&</>|' | tr -d '\n')
  printf '<xml><rows>%s</><cols>%s</><data>%s</></>' "$rows" "$cols" "$values" >"$1"
}

# chart PAGE ID CLASS ROWS COLS VALUES [KEY=VALUE...]
chart() {
  local page=$1 id=$2 class=$3
  contents "$work/$id.xml" "$4" "$5" "$6"
  shift 6
  pv page insert "$page" --class chart --id "$id" --class-name "$class" --width 640 --height 360 \
    --contents "$work/$id.xml" "$@"
}

footer() {
  pv page insert "$1" --class snippet --id Navigation --snippet NavBar "ITEMS=$nav_items"
  pv page insert "$1" --class snippet --id Copyright --snippet Copyright "OWNER=Plotvane sample site"
}

quarters='Q1|Q2|Q3|Q4'
regions='North|South|West'
units='120|90|60|135|95|72|161|88|80|149|102|91'

page=$work/index.html
skeleton "$page" 'Plotvane sample site' 'Charts, chart buttons and snippets, each made with the plotvane page commands. The chart shows units sold by quarter and region; the links at the foot of each page lead to a page for every chart class, to buttons that drive a chart and to snippets.'
chart "$page" Overview 'BAR CHART' "$quarters" "$regions" "$units"
footer "$page"

declare -A titles=([bar]='Bar chart' [line]='Line chart' [area]='Area chart' [pie]='Pie chart'
  [scatter]='Scatter chart' [stock]='Stock chart' [table]='Table')
declare -A classes=([bar]='BAR CHART' [line]='LINE CHART' [area]='AREA CHART' [table]='TABLE')
for kind in bar line area pie scatter stock table; do
  page=$work/$kind.html
  case $kind in
    bar | line | area | table)
      skeleton "$page" "${titles[$kind]}" 'Units sold by quarter and region. Point at a value to see it.'
      chart "$page" Units "${classes[$kind]}" "$quarters" "$regions" "$units" ;;
    pie)
      skeleton "$page" "${titles[$kind]}" 'The share of each office in this year&#39;s sales.'
      chart "$page" Share 'PIE CHART' 'Zurich|Geneva|Basel|Bern' 'Share' '40|25|20|15' ;;
    scatter)
      skeleton "$page" "${titles[$kind]}" 'Wheat and barley yield against rainfall: the first column gives the x values.'
      chart "$page" Yield 'SCATTER CHART' '1|2|3|4|5|6' 'Rainfall|Wheat|Barley' \
        '12|3.1|2.4|18|3.9|2.9|25|4.6|3.8|31|5.2|4.1|40|5.0|4.6|46|4.4|4.9' ;;
    stock)
      skeleton "$page" "${titles[$kind]}" 'Opening, highest, lowest and closing price of each day of a week.'
      chart "$page" Prices 'STOCK CHART' 'Mon|Tue|Wed|Thu|Fri' 'Open|High|Low|Close' \
        '20|24|19|23|23|25|21|22|22|23|18|19|19|22|18|21|21|26|20|25' ;;
  esac
  footer "$page"
done

# A chart fed by a query: the page takes the data of offices.db (beside it) when it is made.
page=$work/database.html
cp install/samples/offices.db "$work/"
skeleton "$page" 'From a database' 'Units sold by office and quarter, read from the SQLite file offices.db beside this page when the page was made: render the page again after the data changes.'
pv page insert "$page" --class chart --id Offices --class-name 'BAR CHART' --width 640 --height 360 \
  DBHTMLCONNECTION=sqlite:offices.db DBHTMLROWLABELCTR=1 \
  "FPDBQUERY=SELECT quarter AS Quarter, sum(CASE office WHEN 'Zürich' THEN units END) AS Zürich, sum(CASE office WHEN 'Genève' THEN units END) AS Genève, sum(CASE office WHEN 'Basel' THEN units END) AS Basel FROM sales GROUP BY quarter ORDER BY quarter"
footer "$page"

page=$work/buttons.html
skeleton "$page" 'Buttons' 'Chart buttons drive the chart above them: step through the rows, turn the chart, show its data as a table, or draw it in 3D.'
chart "$page" Sales 'BAR CHART' "$quarters" "$regions" "$units"
for button in 'Previous:PREVROW:Previous row' 'Next:NEXTROW:Next row' 'Rotate:ROTATE:Rotate' \
  'ShowData:TABLE:Show data' 'ThreeD:THREED:3D view' 'Update:REFRESH:Update'; do
  IFS=: read -r id action label <<<"$button"
  pv page insert "$page" --class button --id "$id" --width 110 --height 30 CHARTID=Sales "ACTION=$action" "LABEL=$label"
done
footer "$page"

page=$work/snippets.html
skeleton "$page" 'Snippets' 'Snippets are reusable pieces of text: a clock, a countdown, the date the page changed and a mail link.'
pv page insert "$page" --class snippet --id Clock --snippet Clock
pv page insert "$page" --class snippet --id Countdown --snippet Countdown DATE=2030-01-01 'TEXT=to 2030'
pv page insert "$page" --class snippet --id Modified --snippet LastModified
pv page insert "$page" --class snippet --id Mail --snippet MailLink 'SUBJECT=The sample site'
footer "$page"

cp "$work"/*.html "$work"/*.db "$out"/
