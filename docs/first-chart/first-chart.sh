#!/usr/bin/env bash
# Your first chart: a CSV file to a page ready to publish, as the README shows it. Run it in a folder
# holding sales.csv; it makes site/ with sales.html and the chart run-time beside it.
set -euo pipefail

mkdir -p site
plotvane import text sales.csv --header --row-labels > sales.xml
plotvane page insert site/sales.html --title "Sales by city" --class chart --id Sales --class-name "LINE CHART" --width 640 --height 360 --contents sales.xml --style "yAxis.Title=Units sold" --style xAxis.Title=Month
plotvane page insert site/sales.html --class button --id Table CHARTID=Sales ACTION=TABLE "LABEL=Show data"
