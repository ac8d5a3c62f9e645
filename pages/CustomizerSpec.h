#pragma once
// How a customizer reads the variables of its spec section: which become entries of its form
// (captioned editors, dividers, messages, the comment) and what an editor's spec value says.

#include "controls/EditorSpec.h"

#include <string>
#include <vector>

namespace pv::pages {

enum class SpecKind { None, Editor, Divider, Message, Comment };

// What a variable's key makes of it: "_MESSAGESPEC" first, then "_DIVIDERSPEC", then "_SPEC"
// anywhere in the key; exactly "_COMMENT" is the comment.
SpecKind KindOfSpecKey(const std::string& key);
// The variable an editor entry edits: its key up to the first "_".
std::string SpecVariable(const std::string& key);

using pv::EditorSpec;
using pv::ParseEditorSpec;

// The rows a message label of that height takes: 0.4 + height / 300, rounded to the nearest whole
// number, halves to even.
int MessageRows(int heightTwips);

} // namespace pv::pages
