#!/usr/bin/env bash
# Workbook import of a large sheet, .xlsx and .xls: time and peak memory.
# usage: bench/import_sheet.sh [ROWS]   (default 32,767 rows, the most a 16-bit address reaches, of a label
# and 9 numbers)
# The .xls is the largest a BIFF5 sheet holds (16,384 rows); it is written only when the npm
# package xlsx can be installed into the benchmark folder.
set -euo pipefail
cd "$(dirname "$0")/.."
ROWS=${1:-32767}
W=${BENCH_OUT:-/tmp/plotvane-bench}/sheet
mkdir -p "$W"
bash scripts/require-packages.sh time python3
[ -x build/bin/plotvane ] || bash scripts/setup.sh

xlsx=$W/big_$ROWS.xlsx
[ -f "$xlsx" ] || python3 - "$ROWS" "$xlsx" <<'PY'
import sys, zipfile
rows, path = int(sys.argv[1]), sys.argv[2]
def col(c):
    s = ""
    while c:
        c, r = divmod(c - 1, 26)
        s = chr(65 + r) + s
    return s
parts = {
    "[Content_Types].xml": '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>',
    "_rels/.rels": '<Relationships><Relationship Id="r1" Type="x/officeDocument" Target="xl/workbook.xml"/></Relationships>',
    "xl/workbook.xml": '<workbook xmlns:r="r"><sheets><sheet name="Big" sheetId="1" r:id="r1"/></sheets></workbook>',
    "xl/_rels/workbook.xml.rels": '<Relationships><Relationship Id="r1" Type="x/worksheet" Target="worksheets/sheet1.xml"/></Relationships>',
}
with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
    for name, text in parts.items():
        z.writestr(name, text)
    with z.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as f:
        f.write(b"<worksheet><sheetData>")
        for r in range(1, rows + 1):
            cells = ['<c r="A%d" t="inlineStr"><is><t>Row %d</t></is></c>' % (r, r)]
            cells += ['<c r="%s%d"><v>%s</v></c>' % (col(c), r, (r * 37 + c * 11) % 997 / 4) for c in range(2, 11)]
            f.write(('<row r="%d">' % r + "".join(cells) + "</row>").encode())
        f.write(b"</sheetData></worksheet>")
PY

measure() {  # measure LABEL FILE CORNER
    /usr/bin/time -f "%e %M" -o "$W/time" build/bin/plotvane import sheet "$2" --corner "$3" --header --row-labels > "$W/out.xml"
    read -r seconds kb < "$W/time"
    printf '| %s | %d | %.0f | %.2f | %.0f |\n' "$1" "$(stat -c %s "$2")" "$(($(stat -c %s "$W/out.xml") / 1000000))" \
        "$seconds" "$((kb / 1024))"
}
echo "| workbook | file bytes | output MB | seconds | peak MB |"
echo "|---|---|---|---|---|"
measure ".xlsx, $ROWS rows" "$xlsx" "J$ROWS"

xls=$W/big.xls
if [ ! -f "$xls" ] && command -v npm >/dev/null && (cd "$W" && npm install --silent --no-audit --no-fund xlsx@0.18.5 >/dev/null 2>&1); then
    (cd "$W" && node -e '
const X = require("xlsx"); const rows = [];
for (let r = 1; r <= 16384; ++r) { const row = ["Row " + r]; for (let c = 2; c <= 10; ++c) row.push((r * 37 + c * 11) % 997 / 4); rows.push(row); }
const book = X.utils.book_new(); X.utils.book_append_sheet(book, X.utils.aoa_to_sheet(rows), "Big");
X.writeFile(book, "big.xls", {bookType: "biff5"});')
fi
[ -f "$xls" ] && measure ".xls, 16384 rows" "$xls" "J16384"
exit 0
