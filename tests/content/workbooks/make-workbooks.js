// Writes the fixture workbooks beside this file. Needs the npm package "xlsx" (0.18.5):
//   npm install xlsx@0.18.5 && node make-workbooks.js
// The .xls is written as BIFF5, the form Debian's reader of the older format understands.
// Dates are stored as Excel stores them: serial numbers with a date format. The .xlsx keeps its
// text in the shared string table; the .xls in cell records (the reader skips BIFF5 string tables).
const XLSX = require('xlsx');
const path = require('path');

const sales = [
    ['Region', 'Q1', 'Q2', 'Open', 'Since'],
    ['North', 10, 2.5, true, new Date(Date.UTC(2024, 2, 31))],
    ['South', 0.1 + 0.2, -7, false, null],
    ['<East>', 1e20, 1.5e-7, null, 'Z\u00fcrich'],
];
const book = XLSX.utils.book_new();
XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet(sales), 'Sales');
XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet([]), 'Empty');
// A long sheet too: it also keeps the .xls's workbook stream above 4096 bytes, below which the
// file would keep it in the compound file's mini stream, which Debian's reader refuses.
const squares = [];
for (let i = 1; i <= 200; ++i) squares.push([i, i * i]);
XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet(squares), 'Squares');
XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet([['x', 'y'], [1, 2]]), 'Third & last');

for (const [name, bookType] of [['sample.xlsx', 'xlsx'], ['sample.xls', 'biff5']])
    XLSX.writeFile(book, path.join(__dirname, name), {bookType, bookSST: bookType === 'xlsx'});
