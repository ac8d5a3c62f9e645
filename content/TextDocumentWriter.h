#pragma once
// The content document of a delimited text, written to a sink as it is produced.

#include "content/DocumentSink.h"
#include "content/TextImport.h"
#include "content/TextImportSource.h"

namespace pv::content {

// Writes the document of the text in `source` to `sink` in blocks, holding one block of input and
// one of output whatever the size of the text or of its lines. The document lists every row label,
// then the column labels, then every value, so the text is read once for each of them; when the
// first field of a line is its row label, the text is read once more beforehand, so that a line
// without one fails before anything is written. Throws DtcError; a failure to read or write part
// way leaves in the sink what was written. With `carriedReferences` the text holds character
// references in their carried form (TextEncoding.h), written out as references.
void WriteTextDocument(TextImportSource& source, const TextImportOptions& options, DocumentSink& sink,
                       bool carriedReferences = false);

} // namespace pv::content
