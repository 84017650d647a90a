/*
 * Turns the tokens of a C header into the list of variables it initialises. Parser walks the file
 * statement by statement: it gathers the words before a top-level '=', and steps over statements
 * that have none, such as prototypes, typedefs, and struct and function bodies. It treats the
 * braces of extern "C" and namespace blocks as empty statements, so their contents read like the
 * rest of the file. For each initialised variable, declarator() takes the name, type and array
 * dimensions from those words, and initialiser() reads the braces as nested lists of items, each
 * item handed to Expression for its value. Pointers and typedefs are read past but not kept, and
 * malformed input throws CHeaderError naming a line.
 */
#include "cheader/CDeclarationParser.h"

#include "cheader/CHeaderError.h"
#include "io/FileExcerpt.h"

#include <QCoreApplication>
#include <QSet>
#include <QString>

#include <optional>

namespace {

using Token = CTokenizer::Token;
using Kind = CTokenizer::Kind;
using Value = CDeclaration::Value;

// Translates in the parser's own context, so its messages are found under "CDeclarationParser".
QString tr(const char* text)
{
    return QCoreApplication::translate("CDeclarationParser", text);
}

using FileExcerpt::shown;

bool is(const Token& token, char punctuator)
{
    return token.kind == Kind::Punctuator && token.symbol == punctuator;
}

// Words that say where or how a variable is kept, not what it is.
bool isQualifier(const QByteArray& word)
{
    static const QSet<QByteArray> words {"const",      "static",  "extern",      "volatile",
                                         "constexpr",  "inline",  "register",    "thread_local",
                                         "_Thread_local", "__flash", "__memx",   "__far",
                                         "__near",     "__code",  "code",        "typename"};
    return words.contains(word);
}

// Memory placement macros of the embedded toolchains: all capitals.
bool isPlacementMacro(const QByteArray& word)
{
    // Capitals, digits and '_' only: "PROGMEM" and "FONT_ATTR" pass, "Progmem" does not, and an
    // empty word fails.
    for (const char c : word) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return !word.isEmpty();
}

bool isKnownAttribute(const QByteArray& word)
{
    static const QSet<QByteArray> words {"PROGMEM",           "PROGMEM_LATE", "ICACHE_RODATA_ATTR",
                                         "ICACHE_FLASH_ATTR", "DRAM_ATTR",    "IRAM_ATTR",
                                         "__flash",           "__memx"};
    return words.contains(word);
}

bool isBuiltInTypeWord(const QByteArray& word)
{
    static const QSet<QByteArray> words {"unsigned", "signed", "short", "long", "int",
                                         "char",     "float",  "double", "bool", "_Bool",
                                         "void",     "wchar_t", "char8_t", "char16_t", "char32_t"};
    return words.contains(word);
}

// Words a cast is made of: (uint8_t *), (const GFXglyph *), (unsigned char).
bool isTypeWord(const QByteArray& word)
{
    static const QSet<QByteArray> words {"GFXglyph", "GFXfont", "PagesFont", "byte", "BYTE",
                                         "uchar",    "u8",      "s8",        "u16",  "s16"};
    // Any word ending in "_t" counts, so uint8_t and size_t both do.
    return isQualifier(word) || isBuiltInTypeWord(word) || word.endsWith("_t") ||
        words.contains(word) || word == "struct";
}

// A small expression of one initialiser item: numbers, names of other
// variables, casts, unary and binary operators. Anything it cannot work out
// becomes a Value of kind Other: a reader refuses it only where it needs it.
class Expression
{
public:
    // Works on the half-open range [begin, end) of a token vector it refers to, and that vector
    // must outlive it.
    Expression(const std::vector<Token>& tokens, size_t begin, size_t end)
        : tokens(tokens), pos(begin), end(end), begin(begin)
    { }

    Value evaluate()
    {
        Value value;
        value.line = tokens[begin].line;
        const std::optional<Term> term = expression(0);
        // Only a parse that takes every token counts: "3 4" reads 3 but stops short of the end,
        // and becomes Other.
        if (term && pos == end) {
            // A term with a name is a Name: "&Font[4]" gives text Font and index 4, and "(uint8_t
            // *)Bits" gives Bits.
            value.kind = term->name.isEmpty() ? Value::Kind::Number : Value::Kind::Name;
            value.number = term->number;
            value.text = term->name;
            value.index = term->index;
            return value;
        }
        value.kind = Value::Kind::Other;
        QByteArray text;
        // The message text joins tokens with spaces and stops adding once it reaches 60 bytes, so
        // the last token may run past that.
        for (size_t i = begin; i < end && text.size() < 60; ++i)
            text += (text.isEmpty() ? QByteArray() : QByteArray(" ")) + tokens[i].spelled();
        value.text = text;
        return value;
    }

private:
    // A number, or a variable's name and an index into it.
    struct Term
    {
        qint64 number = 0;
        QByteArray name;
        qint64 index = 0;
    };

    const Token* peek(size_t ahead = 0) const
    {
        return pos + ahead < end ? &tokens[pos + ahead] : nullptr;
    }

    bool takePunctuator(char c)
    {
        if (const Token* token = peek(); token && is(*token, c)) {
            ++pos;
            return true;
        }
        return false;
    }

    // Binary operators by precedence, lowest first.
    static int precedence(const QByteArray& op)
    {
        if (op == "|")
            return 1;
        if (op == "^")
            return 2;
        if (op == "&")
            return 3;
        if (op == "<<" || op == ">>")
            return 4;
        if (op == "+" || op == "-")
            return 5;
        if (op == "*" || op == "/" || op == "%")
            return 6;
        return 0;
    }

    // The operator at pos (<< and >> are two tokens), or empty.
    QByteArray peekOperator() const
    {
        const Token* first = peek();
        if (!first || first->kind != Kind::Punctuator)
            return {};
        const Token* second = peek(1);
        const QByteArray op(1, first->symbol);
        // Two '<' or two '>' in a row make a shift. A single one has no precedence, so it ends the
        // expression.
        if ((is(*first, '<') || is(*first, '>')) && second && is(*second, first->symbol))
            return op + op;
        return precedence(op) > 0 ? op : QByteArray();
    }

    // Precedence climbing: an operator is taken only if it binds tighter than lowest, and its
    // right side is read at its own level, so operators of equal level group to the left. In "8 -
    // 2 - 1", the right side of the first '-' stops before the second, giving 6, and then 6 - 1
    // gives 5. In "1 + 2 * 3", the right side of '+' takes 2 * 3, giving 7.
    std::optional<Term> expression(int lowest)
    {
        std::optional<Term> left = unary();
        while (left) {
            const QByteArray op = peekOperator();
            const int level = op.isEmpty() ? 0 : precedence(op);
            if (level == 0 || level <= lowest)
                return left;
            pos += size_t(op.size());
            const std::optional<Term> right = expression(level);
            // Arithmetic is on numbers only: "Foo + 1" fails, and the item becomes Other.
            if (!right || !left->name.isEmpty() || !right->name.isEmpty())
                return std::nullopt;
            // An overflow leaves left empty, which ends the loop and fails the whole expression.
            left = apply(op, left->number, right->number);
        }
        return left;
    }

    static std::optional<Term> apply(const QByteArray& op, qint64 a, qint64 b)
    {
        Term result;
        qint64& r = result.number;
        if (op == "+") {
            // The GCC and Clang overflow builtins refuse results outside qint64 instead of
            // wrapping.
            if (__builtin_add_overflow(a, b, &r))
                return std::nullopt;
        } else if (op == "-") {
            if (__builtin_sub_overflow(a, b, &r))
                return std::nullopt;
        } else if (op == "*") {
            if (__builtin_mul_overflow(a, b, &r))
                return std::nullopt;
        } else if (op == "/" || op == "%") {
            // Division by zero fails, and so does INT64_MIN / -1, whose result does not fit.
            if (b == 0 || (a == INT64_MIN && b == -1))
                return std::nullopt;
            r = op == "/" ? a / b : a % b;
        } else if (op == "<<" || op == ">>") {
            // A shift needs a non-negative left side and a count from 0 to 62.
            if (b < 0 || b > 62 || a < 0)
                return std::nullopt;
            if (op == ">>") {
                r = a >> b;
            } else {
                // A left shift fails if bits would reach the sign: 1 << 62 passes, 2 << 62 does
                // not.
                if (a > (INT64_MAX >> b))
                    return std::nullopt;
                r = a << b;
            }
        } else if (op == "&") {
            r = a & b;
        } else if (op == "|") {
            r = a | b;
        } else {
            // peekOperator() yields no other operator, so the rest is '^'.
            r = a ^ b;
        }
        return result;
    }

    // A cast: only type words, const and * between the parentheses, and
    // something to cast after them.
    bool castAhead() const
    {
        // Scans from the token after '(' to the first ')'. "(uint8_t *)Foo" is a cast; "(x)" is
        // not, as x is no type word; and "(int)" at the end of the range is not, having nothing to
        // cast.
        size_t i = pos + 1;
        bool typed = false;
        for (; i < end; ++i) {
            const Token& token = tokens[i];
            if (is(token, ')'))
                break;
            if (is(token, '*')) {
                typed = true;
                continue;
            }
            if (token.kind != Kind::Identifier || !isTypeWord(token.text))
                return false;
            typed = true;
        }
        return typed && i + 1 < end;
    }

    std::optional<Term> unary()
    {
        // Parentheses and signs nest by recursion: a hostile run of them
        // ends here instead of at the end of the stack.
        struct Depth
        {
            explicit Depth(int& depth) : depth(++depth) { }
            ~Depth() { --depth; }
            int& depth;
        } guard(depth);
        const Token* token = peek();
        // guard raises depth on entry and lowers it on every return, so more than
        // DeepestExpression active unary() calls fail the term. Running out of tokens, as after "5
        // +", fails it too.
        if (!token || depth > DeepestExpression)
            return std::nullopt;
        // Signs apply to numbers only. '+' leaves the value, and '-' refuses INT64_MIN, whose
        // negation overflows.
        if (is(*token, '-') || is(*token, '+') || is(*token, '~') || is(*token, '!')) {
            const char op = token->symbol;
            ++pos;
            std::optional<Term> operand = unary();
            if (!operand || !operand->name.isEmpty())
                return std::nullopt;
            qint64& n = operand->number;
            if (op == '-') {
                if (n == INT64_MIN)
                    return std::nullopt;
                n = -n;
            } else if (op == '~') {
                n = ~n;
            } else if (op == '!') {
                // '!' gives 1 for 0 and 0 for anything else, as in C.
                n = n == 0 ? 1 : 0;
            }
            return operand;
        }
        // '&' applies to names only: "&Font[2]" keeps Font with index 2, and "&5" fails.
        if (is(*token, '&')) {
            ++pos;
            std::optional<Term> operand = unary();
            if (!operand || operand->name.isEmpty())
                return std::nullopt;
            return operand;
        }
        if (is(*token, '(')) {
            if (castAhead()) {
                // castAhead() saw a ')' before end, so this loop stops there. The cast itself is
                // dropped: "(uint8_t)300" stays 300.
                while (!is(tokens[pos], ')'))
                    ++pos;
                ++pos;
                return unary();
            }
            ++pos;
            std::optional<Term> inner = expression(0);
            if (!takePunctuator(')'))
                return std::nullopt;
            // A parenthesised name can still be indexed, as in "(Font)[3]".
            return inner ? postfix(*inner) : inner;
        }
        return primary();
    }

    std::optional<Term> primary()
    {
        // unary() has already checked that a token is there.
        const Token& token = tokens[pos];
        Term term;
        if (token.kind == Kind::Number) {
            // A number token the tokenizer marked invalid fails the term.
            if (!token.valid)
                return std::nullopt;
            ++pos;
            term.number = token.value;
            return term;
        }
        if (token.kind != Kind::Identifier)
            return std::nullopt;
        ++pos;
        const QByteArray& word = token.text;
        if (word == "NULL" || word == "nullptr" || word == "false") {
            term.number = 0;
            return term;
        }
        if (word == "true") {
            term.number = 1;
            return term;
        }
        // Arduino's binary constants: B0 to B11111111.
        if (word.size() >= 2 && word.size() <= 9 && word.at(0) == 'B') {
            bool binary = true;
            qint64 value = 0;
            for (qsizetype i = 1; i < word.size(); ++i) {
                binary = binary && (word.at(i) == '0' || word.at(i) == '1');
                value = value * 2 + (word.at(i) == '1');
            }
            if (binary) {
                term.number = value;
                return term;
            }
        }
        term.name = word;
        return postfix(term);
    }

    // Foo[4]: the element's index, kept with the name.
    std::optional<Term> postfix(Term term)
    {
        while (const Token* token = peek()) {
            if (!is(*token, '['))
                break;
            // Only a name can be indexed, so "(5)[1]" fails.
            if (term.name.isEmpty())
                return std::nullopt;
            ++pos;
            const std::optional<Term> index = expression(0);
            // The index must be a number: "Font[N]" with N a name fails.
            if (!index || !index->name.isEmpty() || !takePunctuator(']'))
                return std::nullopt;
            if (__builtin_add_overflow(term.index, index->number, &term.index))
                return std::nullopt;
        }
        return term;
    }

    static constexpr int DeepestExpression = 64;

    const std::vector<Token>& tokens;
    size_t pos;
    const size_t end;
    const size_t begin;
    int depth = 0;
};

class Parser
{
public:
    explicit Parser(const std::vector<Token>& tokens) : tokens(tokens) { }

    // Each pass reads one statement. A stray ';' or '}' at the top level is stepped over, so
    // statement() always starts on something else.
    std::vector<CDeclaration> run()
    {
        while (pos < tokens.size()) {
            const Token& token = tokens[pos];
            // Empty statements, and the end of an extern "C" or namespace
            // block (or of one whose start a skipped #ifdef held).
            if (is(token, ';') || is(token, '}')) {
                ++pos;
                continue;
            }
            statement();
        }
        return std::move(declarations);
    }

private:
    struct Declarator
    {
        QByteArray type;
        QByteArray name;
        int line = 0;
        bool isArray = false;
        std::vector<qint64> dimensions;
        bool pointer = false;
    };

    [[noreturn]] void fail(int line, const QString& reason) const
    {
        throw CHeaderError {tr("line %1: %2").arg(line).arg(reason)};
    }

    QString found(const Token& token) const
    {
        return QStringLiteral("'%1'").arg(shown(token.spelled()));
    }

    void statement();
    void skipBraces();
    std::optional<Declarator> declarator(const std::vector<Token>& words) const;
    Value initialiser(const QByteArray& owner, int depth);
    Value list(const QByteArray& owner, int depth);
    Value item(const QByteArray& owner, const Token& open);

    const std::vector<Token>& tokens;
    size_t pos = 0;
    std::vector<CDeclaration> declarations;
};

// Steps over a balanced { ... } from the brace at pos: a struct's members or
// a function's body. A file that ends inside is left at its end.
void Parser::skipBraces()
{
    // pos must be on '{'. depth counts nested braces, and the loop returns just past the brace
    // that closes the first one.
    int depth = 0;
    while (pos < tokens.size()) {
        const Token& token = tokens[pos++];
        if (is(token, '{'))
            ++depth;
        else if (is(token, '}') && --depth == 0)
            return;
    }
}

void Parser::statement()
{
    // The words before '=': what is declared, and how.
    std::vector<Token> words;
    // Parentheses and brackets are counted, so an '=' inside them, as in "void f(int a = 3);", is
    // kept as a word and the statement ends at its ';'.
    int depth = 0;
    while (true) {
        if (pos >= tokens.size())
            return;
        const Token& token = tokens[pos];
        if (is(token, '(') || is(token, '['))
            ++depth;
        else if ((is(token, ')') || is(token, ']')) && depth > 0)
            --depth;
        if (depth == 0) {
            if (is(token, '='))
                break;
            if (is(token, ';')) {
                // A declaration without an initialiser, a prototype, a typedef.
                ++pos;
                return;
            }
            // Not taken here: run() steps over this '}' as the end of a block.
            if (is(token, '}'))
                return;
            if (is(token, '{')) {
                // extern "C" { and namespace … { open a block whose contents are read as top-level
                // statements.
                const bool block = !words.empty() &&
                    ((words[0].text == "extern" && words.size() == 2 &&
                      words[1].kind == Kind::String) ||
                     words[0].text == "namespace");
                if (block) {
                    // Its declarations are read as any others; its '}' is an empty statement.
                    ++pos;
                    return;
                }
                // A body after ')' belongs to a function, which ends without ';'. Any other body,
                // such as a struct's, is stepped over and the words go on: "struct P { int x; } p
                // = {1};" leaves struct, P and p.
                const bool function = !words.empty() && is(words.back(), ')');
                skipBraces();
                if (function)
                    return;
                continue;
            }
        }
        words.push_back(token);
        ++pos;
    }

    // The line of the '=' token, used to name a variable whose declarator cannot be read.
    const int line = tokens[pos].line;
    ++pos; // '='
    // A statement with typedef anywhere is not a variable; its initialiser is still read, to step
    // over it.
    bool typedefOrUnknown = false;
    for (const Token& word : words)
        typedefOrUnknown = typedefOrUnknown || word.text == "typedef";
    std::optional<Declarator> first = typedefOrUnknown ? std::nullopt : declarator(words);
    // owner names the variable in messages. Without a declarator, it is "the variable on line"
    // followed by the line of the '='.
    const QByteArray owner = first ? first->name : QByteArray("the variable on line ") +
            QByteArray::number(line);
    Value value = initialiser(owner, 0);
    // A pointer's initialiser is read but not kept: "const uint8_t *p = Font;" adds nothing.
    if (first && !first->pointer) {
        CDeclaration declaration;
        declaration.type = first->type;
        declaration.name = first->name;
        declaration.line = first->line;
        declaration.isArray = first->isArray;
        declaration.dimensions = first->dimensions;
        declaration.value = std::move(value);
        declarations.push_back(std::move(declaration));
    }

    // More variables of the same type: `a[] = {...}, b[] = {...};`
    while (pos < tokens.size() && is(tokens[pos], ',')) {
        ++pos;
        std::vector<Token> more;
        if (first) {
            // The first variable's type is passed on as one identifier token, which may hold
            // several words, such as "unsigned char".
            Token type;
            type.kind = Kind::Identifier;
            type.line = line;
            type.text = first->type;
            more.push_back(type);
        }
        while (pos < tokens.size() && !is(tokens[pos], '=') && !is(tokens[pos], ';') &&
               !is(tokens[pos], ','))
            more.push_back(tokens[pos++]);
        // A variable without '=', as in "a = 1, b;", is stepped over, and the loop then stops at
        // ';'.
        if (pos >= tokens.size() || !is(tokens[pos], '='))
            continue;
        ++pos;
        // Once the first declarator has failed, later ones are not read either, though their
        // initialisers are still stepped over.
        const std::optional<Declarator> next = first ? declarator(more) : std::nullopt;
        Value nextValue = initialiser(next ? next->name : owner, 0);
        if (next && !next->pointer) {
            CDeclaration declaration;
            declaration.type = next->type;
            declaration.name = next->name;
            declaration.line = next->line;
            declaration.isArray = next->isArray;
            declaration.dimensions = next->dimensions;
            declaration.value = std::move(nextValue);
            declarations.push_back(std::move(declaration));
        }
    }
    if (pos >= tokens.size())
        throw CHeaderError {
            tr("the file ends after the initialiser of %1; expected ';'").arg(shown(owner))};
    if (!is(tokens[pos], ';'))
        fail(tokens[pos].line, tr("expected ';' after the initialiser of %1, found %2")
                                   .arg(shown(owner), found(tokens[pos])));
    ++pos;
}

// The variable's name, type and dimensions from the words before '='.
std::optional<Parser::Declarator> Parser::declarator(const std::vector<Token>& raw) const
{
    // Attributes and placement macros with arguments go: __attribute__((...)),
    // alignas(4), SECTION("name"); so do C++ [[attributes]].
    std::vector<Token> words;
    for (size_t i = 0; i < raw.size(); ++i) {
        const Token& token = raw[i];
        // An identifier followed by '(' is dropped together with its balanced parentheses, so
        // "__attribute__((aligned(4)))" goes whole.
        if (token.kind == Kind::Identifier && i + 1 < raw.size() && is(raw[i + 1], '(')) {
            int depth = 0;
            for (++i; i < raw.size(); ++i) {
                if (is(raw[i], '('))
                    ++depth;
                else if (is(raw[i], ')') && --depth == 0)
                    break;
            }
            continue;
        }
        if (is(token, '[') && i + 1 < raw.size() && is(raw[i + 1], '[')) {
            // Stops on the first ']' of the closing ']]'; the next line and the loop's own step
            // pass both brackets.
            for (i += 2; i + 1 < raw.size() && !(is(raw[i], ']') && is(raw[i + 1], ']')); ++i) { }
            ++i;
            continue;
        }
        words.push_back(token);
    }

    Declarator result;
    // An array: the name stands before its first '['.
    size_t bracket = 0;
    // The first '[' makes the variable an array, named by the identifier before it.
    while (bracket < words.size() && !is(words[bracket], '['))
        ++bracket;
    size_t nameAt = words.size();
    if (bracket < words.size()) {
        if (bracket == 0 || words[bracket - 1].kind != Kind::Identifier)
            return std::nullopt;
        nameAt = bracket - 1;
        result.isArray = true;
        for (size_t i = bracket; i < words.size(); ++i) {
            if (!is(words[i], '['))
                continue;
            size_t close = i + 1;
            while (close < words.size() && !is(words[close], ']'))
                ++close;
            // A dimension that is empty or not a plain number is -1: "Font[]" gives -1,
            // "Font[2][8]" gives 2 and 8, and "Font[N]" gives -1.
            qint64 size = -1;
            if (close > i + 1) {
                const Value value = Expression(words, i + 1, close).evaluate();
                if (value.kind == Value::Kind::Number)
                    size = value.number;
            }
            result.dimensions.push_back(size);
            i = close;
        }
    } else {
        // Otherwise the name is the first word after the type.
        size_t i = 0;
        // Leading qualifiers, known attributes, and all-capital macros followed by another
        // identifier are passed over: in "static const PROGMEM uint8_t x", only uint8_t and x are
        // left.
        while (i < words.size() && words[i].kind == Kind::Identifier &&
               (isQualifier(words[i].text) || isKnownAttribute(words[i].text) ||
                (isPlacementMacro(words[i].text) && i + 1 < words.size() &&
                 words[i + 1].kind == Kind::Identifier)))
            ++i;
        if (i < words.size() && words[i].kind == Kind::Identifier) {
            // struct, union and enum take their tag with them. A run of built-in words counts as
            // one type, so "unsigned long int x" stops at x.
            if (words[i].text == "struct" || words[i].text == "union" || words[i].text == "enum")
                ++i;
            else
                while (i + 1 < words.size() && isBuiltInTypeWord(words[i].text) &&
                       isBuiltInTypeWord(words[i + 1].text))
                    ++i;
            ++i;
        }
        while (i < words.size() &&
               (is(words[i], '*') || is(words[i], '&') ||
                (words[i].kind == Kind::Identifier &&
                 (isQualifier(words[i].text) || isKnownAttribute(words[i].text))))) {
            // Stars after the type make a pointer, so "const char * const name" is one.
            result.pointer = result.pointer || is(words[i], '*');
            ++i;
        }
        if (i >= words.size() || words[i].kind != Kind::Identifier)
            return std::nullopt;
        nameAt = i;
    }
    result.name = words[nameAt].text;
    result.line = words[nameAt].line;
    for (size_t i = 0; i < nameAt; ++i) {
        // Only a non-array counts as a pointer here, so an array of pointers such as "const char
        // *names[]" is kept.
        if (is(words[i], '*') && !result.isArray)
            result.pointer = true;
        // The type is made of the identifiers before the name, less qualifiers, known attributes
        // and "struct": "static const uint8_t PROGMEM Font[]" has type uint8_t.
        if (words[i].kind != Kind::Identifier || isQualifier(words[i].text) ||
            isKnownAttribute(words[i].text) || words[i].text == "struct")
            continue;
        result.type += (result.type.isEmpty() ? QByteArray() : QByteArray(" ")) + words[i].text;
    }
    return result;
}

Value Parser::initialiser(const QByteArray& owner, int depth)
{
    if (pos >= tokens.size())
        throw CHeaderError {
            tr("the file ends after '=' of %1; expected its initialiser").arg(shown(owner))};
    if (is(tokens[pos], '{'))
        return list(owner, depth);
    return item(owner, tokens[pos]);
}

Value Parser::list(const QByteArray& owner, int depth)
{
    const Token& open = tokens[pos];
    // The outermost list is depth 0 and each nested list is one deeper, so a list at
    // DeepestNesting fails.
    if (depth >= CDeclarationParser::DeepestNesting)
        fail(open.line, tr("the initialiser of %1 nests more than %2 braces deep")
                            .arg(shown(owner))
                            .arg(CDeclarationParser::DeepestNesting));
    ++pos;
    Value value;
    value.kind = Value::Kind::List;
    value.line = open.line;
    while (true) {
        if (pos >= tokens.size())
            throw CHeaderError {tr("the file ends inside the initialiser of %1, whose brace opens "
                                   "on line %2; expected '}'")
                                    .arg(shown(owner))
                                    .arg(open.line)};
        if (is(tokens[pos], '}')) {
            ++pos;
            return value;
        }
        // A designated item: .field = value, or [index] = value.
        QByteArray field;
        // ".first = 32" reads the 32 and records "first" as its field.
        if (is(tokens[pos], '.') && pos + 2 < tokens.size() &&
            tokens[pos + 1].kind == Kind::Identifier && is(tokens[pos + 2], '=')) {
            field = tokens[pos + 1].text;
            pos += 3;
        }
        // Items are read with the list's opening brace, so that messages can cite its line.
        Value element = pos < tokens.size() && is(tokens[pos], '{') ? list(owner, depth + 1)
                                                                    : item(owner, open);
        element.field = field;
        value.items.push_back(std::move(element));
        // Past the end of the tokens, the next turn throws the error for an unclosed list.
        if (pos >= tokens.size())
            continue;
        // A trailing comma is allowed: "{1, 2,}" ends at the '}' after it.
        if (is(tokens[pos], ','))
            ++pos;
        else if (!is(tokens[pos], '}'))
            fail(tokens[pos].line, tr("expected ',' or '}' in the initialiser of %1 (its brace "
                                      "opens on line %2), found %3")
                                       .arg(shown(owner))
                                       .arg(open.line)
                                       .arg(found(tokens[pos])));
    }
}

// One expression, up to the ',' or '}' (or ';' at the outermost level) that ends it.
Value Parser::item(const QByteArray& owner, const Token& open)
{
    const size_t begin = pos;
    int depth = 0;
    // Parentheses and brackets are counted, so commas inside them, as in "f(1, 2)", do not end the
    // item. A '{', or a ';' inside parentheses, is an error.
    while (pos < tokens.size()) {
        const Token& token = tokens[pos];
        if (is(token, '(') || is(token, '['))
            ++depth;
        else if ((is(token, ')') || is(token, ']')) && depth > 0)
            --depth;
        else if (depth == 0 && (is(token, ',') || is(token, '}') || is(token, ';')))
            break;
        else if (is(token, '{') || is(token, ';'))
            fail(token.line, tr("expected ',' or '}' in the initialiser of %1, found %2")
                                 .arg(shown(owner), found(token)));
        ++pos;
    }
    // An empty item, as between the commas of "{1,,2}", is an error.
    if (pos == begin) {
        if (pos >= tokens.size())
            throw CHeaderError {
                tr("the file ends inside the initialiser of %1; expected a value").arg(shown(owner))};
        fail(tokens[pos].line, tr("expected a value in the initialiser of %1 (its brace opens on "
                                  "line %2), found %3")
                                   .arg(shown(owner))
                                   .arg(open.line)
                                   .arg(found(tokens[pos])));
    }
    return Expression(tokens, begin, pos).evaluate();
}

} // namespace

std::vector<CDeclaration> CDeclarationParser::parse(const std::vector<CTokenizer::Token>& tokens)
{
    // A new Parser is made for each call, so no state carries over between headers; a malformed
    // header throws CHeaderError.
    return Parser(tokens).run();
}
