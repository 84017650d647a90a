#pragma once

#include "cheader/CDeclaration.h"
#include "cheader/CTokenizer.h"

#include <vector>

// The variables a C header defines with an initialiser, read from its tokens
// the way font headers write them: `const`, `static` and `PROGMEM` in any
// place, attributes, casts such as (uint8_t *), &Foo[0], hex, decimal, octal,
// binary and character literals, small expressions (0x80 | 1, 96 * 5),
// trailing commas, designated fields and several variables in one file.
// Type definitions, prototypes, function bodies and `extern "C"` blocks are
// stepped over. Throws CHeaderError, naming the line and what was expected,
// for an initialiser that is broken or cut short.
class CDeclarationParser
{
public:
    static std::vector<CDeclaration> parse(const std::vector<CTokenizer::Token>& tokens);

    // Braces inside braces beyond this are refused: no font nests so deep.
    static constexpr int DeepestNesting = 16;
};
