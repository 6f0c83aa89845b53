#pragma once

#include <string>
#include <string_view>

namespace vm {

// The one case rule for subject names: sorting, the "name taken" check and the merge of two
// stores all compare names after this folding, so that they agree on which names are the
// same.
//
// Simple (one character to one character) case folding of ASCII, the Latin-1 Supplement
// (with µ to Greek μ), Latin Extended-A (ſ to s, and İ to i as the old sort did), Greek
// (accented capitals, final ς to σ, the symbol variants ϐ ϑ ϕ ϖ ϰ ϱ ϵ) and Cyrillic
// (U+0400 to U+052F). Characters with no single-character fold keep their case: ß stays ß
// (it does not become "ss"), and other scripts are left as they are.
char32_t FoldCodePoint(char32_t code);

// text with every character folded; bytes that are not well-formed UTF-8 are kept as they
// are.
std::string FoldCase(std::string_view text);

// The folded characters of text, one code point each, for ordering names; a byte that is not
// part of a well-formed UTF-8 sequence counts as the code point of its value.
std::u32string FoldedCodePoints(std::string_view text);

// Whether a and b are the same after folding.
bool EqualFolded(std::string_view a, std::string_view b);

} // namespace vm
