/*
 * Turns a font's name into the stem of the C names in the exported headers, checks a stem the user
 * types, and makes text fit inside a C comment. fromFontName strips the name through plainName,
 * folds it to ASCII letters and digits joined by underscores, then adds "Font" where the result
 * would be refused. problem applies the same keyword list and library lookup to a given stem,
 * testing the rules in a fixed order so that the first broken rule is the one reported.
 * fromFontName only writes an underscore between kept characters, so its result never starts with
 * one.
 */
#include "export/CIdentifier.h"

#include "export/LibraryNames.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace {

// Keywords of C (to C11) and of C++ (to C++20): either may include the header.
const QStringList Keywords = {
    QStringLiteral("alignas"),
    QStringLiteral("alignof"),
    QStringLiteral("and"),
    QStringLiteral("and_eq"),
    QStringLiteral("asm"),
    QStringLiteral("auto"),
    QStringLiteral("bitand"),
    QStringLiteral("bitor"),
    QStringLiteral("bool"),
    QStringLiteral("break"),
    QStringLiteral("case"),
    QStringLiteral("catch"),
    QStringLiteral("char"),
    QStringLiteral("char8_t"),
    QStringLiteral("char16_t"),
    QStringLiteral("char32_t"),
    QStringLiteral("class"),
    QStringLiteral("compl"),
    QStringLiteral("concept"),
    QStringLiteral("const"),
    QStringLiteral("consteval"),
    QStringLiteral("constexpr"),
    QStringLiteral("constinit"),
    QStringLiteral("const_cast"),
    QStringLiteral("continue"),
    QStringLiteral("co_await"),
    QStringLiteral("co_return"),
    QStringLiteral("co_yield"),
    QStringLiteral("decltype"),
    QStringLiteral("default"),
    QStringLiteral("delete"),
    QStringLiteral("do"),
    QStringLiteral("double"),
    QStringLiteral("dynamic_cast"),
    QStringLiteral("else"),
    QStringLiteral("enum"),
    QStringLiteral("explicit"),
    QStringLiteral("export"),
    QStringLiteral("extern"),
    QStringLiteral("false"),
    QStringLiteral("float"),
    QStringLiteral("for"),
    QStringLiteral("friend"),
    QStringLiteral("goto"),
    QStringLiteral("if"),
    QStringLiteral("inline"),
    QStringLiteral("int"),
    QStringLiteral("long"),
    QStringLiteral("mutable"),
    QStringLiteral("namespace"),
    QStringLiteral("new"),
    QStringLiteral("noexcept"),
    QStringLiteral("not"),
    QStringLiteral("not_eq"),
    QStringLiteral("nullptr"),
    QStringLiteral("operator"),
    QStringLiteral("or"),
    QStringLiteral("or_eq"),
    QStringLiteral("private"),
    QStringLiteral("protected"),
    QStringLiteral("public"),
    QStringLiteral("register"),
    QStringLiteral("reinterpret_cast"),
    QStringLiteral("requires"),
    QStringLiteral("restrict"),
    QStringLiteral("return"),
    QStringLiteral("short"),
    QStringLiteral("signed"),
    QStringLiteral("sizeof"),
    QStringLiteral("static"),
    QStringLiteral("static_assert"),
    QStringLiteral("static_cast"),
    QStringLiteral("struct"),
    QStringLiteral("switch"),
    QStringLiteral("template"),
    QStringLiteral("this"),
    QStringLiteral("thread_local"),
    QStringLiteral("throw"),
    QStringLiteral("true"),
    QStringLiteral("try"),
    QStringLiteral("typedef"),
    QStringLiteral("typeid"),
    QStringLiteral("typename"),
    QStringLiteral("union"),
    QStringLiteral("unsigned"),
    QStringLiteral("using"),
    QStringLiteral("virtual"),
    QStringLiteral("void"),
    QStringLiteral("volatile"),
    QStringLiteral("wchar_t"),
    QStringLiteral("while"),
    QStringLiteral("xor"),
    QStringLiteral("xor_eq"),
};

// Font file extensions a font's name carries after Load or Save.
const QStringList FontFileSuffixes = {
    QStringLiteral("pxro"), QStringLiteral("ttf"), QStringLiteral("otf"),
    QStringLiteral("ttc"),  QStringLiteral("bdf"), QStringLiteral("pcf"),
    QStringLiteral("psf"),  QStringLiteral("psfu"), QStringLiteral("hex")};

// Distributions pack their bitmap fonts: "6x13.pcf.gz" is a PCF font.
const QString PackedSuffix = QStringLiteral(".gz");

// Only the 26 ASCII letters count, so any other letter is treated like punctuation: "Café" gives
// "Caf", because the "é" is a trailing gap and nothing follows it.
bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
        (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Only ASCII a-z count; a name of capitals, digits and underscores has the form of a library
// macro.
bool hasSmallLetter(const QString& text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('a') && c <= QLatin1Char('z'); });
}

// A name the libraries have, or one in their macros' form: the stem would
// clash with clock() or expand as HIGH does.
bool takenByLibrary(const QString& identifier)
{
    // Either test alone marks the name as taken: "LCD" fails the first, and a library name such as
    // "clock" fails the second.
    return !hasSmallLetter(identifier) || LibraryNames::find(identifier) != LibraryNames::Library::None;
}

QString tr(const char* text)
{
    return QCoreApplication::translate("CIdentifier", text);
}

} // namespace

QString CIdentifier::plainName(const QString& fontName)
{
    QString text = fontName;
    // The editor keeps the name of a new font escaped for its rich-text label.
    text.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    // The size test keeps a name that is only ".gz" instead of emptying it. The steps run in
    // order, so "6x13.pcf.gz" gives "6x13.pcf" here, then "6x13" below.
    if (text.endsWith(PackedSuffix, Qt::CaseInsensitive) && text.size() > PackedSuffix.size())
        text.chop(PackedSuffix.size());
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    // dot > 0 leaves a name whose only dot comes first, such as ".ttf", whole. Only the last
    // extension is checked, so "a.ttf.ttf" gives "a.ttf".
    if (dot > 0 && FontFileSuffixes.contains(text.mid(dot + 1), Qt::CaseInsensitive))
        text.truncate(dot);
    return text;
}

QString CIdentifier::fromFontName(const QString& name)
{
    const QString text = plainName(name);
    QString identifier;
    // gap records that characters were skipped since the last kept one. An underscore is written
    // only when a letter or digit follows and something is already kept, so leading and trailing
    // runs add none: " DejaVu  Sans!" gives "DejaVu_Sans".
    bool gap = false;
    for (const QChar c : std::as_const(text)) {
        if (isAsciiLetter(c) || isAsciiDigit(c)) {
            if (gap && !identifier.isEmpty())
                identifier += QLatin1Char('_');
            identifier += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    // An empty name, a leading digit or a keyword gets "Font" in front: "" gives "Font", and "int"
    // gives "Fontint".
    if (identifier.isEmpty() || isAsciiDigit(identifier.front()) || Keywords.contains(identifier))
        identifier.prepend(QLatin1String("Font"));
    // This is tested after the prefix, so it judges the final stem: "LCD" has no small letter and
    // becomes "LCDFont".
    if (takenByLibrary(identifier))
        identifier.append(QLatin1String("Font"));
    return identifier;
}

QString CIdentifier::problem(const QString& identifier)
{
    if (identifier.isEmpty())
        return tr("an empty name is no C name");
    // Only ASCII letters, digits and the underscore pass; a single space or "é" fails the whole
    // name.
    const bool characters = std::all_of(identifier.begin(), identifier.end(), [](QChar c) {
        return isAsciiLetter(c) || isAsciiDigit(c) || c == QLatin1Char('_');
    });
    // A leading digit is reported here, before the later tests, so "9LIVES" gets this message and
    // not the one about small letters.
    if (!characters || isAsciiDigit(identifier.front()))
        return tr("\"%1\" is not a name a C compiler takes: ASCII letters, digits and "
                  "underscores, not starting with a digit")
            .arg(identifier);
    if (Keywords.contains(identifier))
        return tr("\"%1\" is a keyword of C or C++").arg(identifier);
    if (identifier.front() == QLatin1Char('_'))
        return tr("\"%1\" starts with an underscore, which C keeps for the compiler and its "
                  "library")
            .arg(identifier);
    // other is the suggestion that the last two messages offer: "HIGH" suggests "HIGHFont".
    const QString other = identifier + QLatin1String("Font");
    if (!hasSmallLetter(identifier))
        return tr("\"%1\" has no small letter, the form of the libraries' macros (HIGH, A0, "
                  "PORTB); choose another, such as \"%2\"")
            .arg(identifier, other);
    QString library;
    // Only a name that no library has passes. Each library case names where the clash lies and
    // falls through to the one shared message.
    switch (LibraryNames::find(identifier)) {
    case LibraryNames::Library::None:
        return QString();
    case LibraryNames::Library::Standard:
        library = tr("the C and C++ standard libraries");
        break;
    case LibraryNames::Library::AvrLibc:
        library = tr("avr-libc");
        break;
    case LibraryNames::Library::Arduino:
        library = tr("the Arduino core");
        break;
    }
    return tr("\"%1\" is already a name of %2; choose another, such as \"%3\"")
        .arg(identifier, library, other);
}

QString CIdentifier::commentText(const QString& text)
{
    QString safe;
    safe.reserve(text.size());
    // Each character outside printable ASCII (0x20-0x7E), including newlines and tabs, becomes "_"
    // first, so the replacements below only ever see ASCII.
    for (const QChar c : text)
        safe += (c.unicode() >= 0x20 && c.unicode() < 0x7f) ? c : QLatin1Char('_');
    // "*/" would end the comment, "/*" draws a warning; "??" could start a trigraph.
    safe.replace(QLatin1String("*/"), QLatin1String("*_"))
        .replace(QLatin1String("/*"), QLatin1String("_*"))
        .replace(QLatin1String("??"), QLatin1String("?_"));
    return safe;
}
