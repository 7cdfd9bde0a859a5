/*
 * Cuts script text into tokens on demand. Each call of Next skips blanks and comments, notes the
 * position, and lets the first character decide between a name or keyword, a number, a string and
 * a symbol. The cursor, made of offset, line and column, moves only through Advance, which keeps
 * reported positions in step with the text. Text that forms no token leaves as a ScriptSyntaxError
 * carrying its position. The lexer holds a view, so the program text must outlive it. The
 * functions at the end word tokens for messages.
 */
#include "platform/script/script_lexer.h"

#include "platform/exceptions.h"
#include "platform/number_text.h"
#include "platform/script/script_program.h"
#include "platform/text_utils.h"

namespace tv {

ScriptSyntaxError ScriptSyntaxError::At(int32_t line, int32_t column, const std::string& message) {
    ScriptSyntaxError error(message);
    error.f_line = line;
    error.f_column = column;
    return error;
}

// `shown` goes into the message as it is, so the caller first turns unprintable bytes into
// something readable.
ScriptSyntaxError ScriptSyntaxError::InvalidCharacter(int32_t line, int32_t column, std::string_view shown) {
    return At(line, column, format_message("Invalid character '%s'", {shown}));
}

namespace {

// ASCII only, whatever the locale. A UTF-8 "é" after "caf" ends the identifier there, and the next
// call of Next reports its first byte as '#195'.
bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

struct Keyword {
    // Must be in capitals: it is compared with the capitalised form of the identifier.
    const char* upper;
    ScriptTokenKind kind;
};

constexpr Keyword kKeywords[] = {
    {"PROGRAM", ScriptTokenKind::KwProgram}, {"USES", ScriptTokenKind::KwUses},
    {"BEGIN", ScriptTokenKind::KwBegin},     {"END", ScriptTokenKind::KwEnd},
    {"IF", ScriptTokenKind::KwIf},           {"THEN", ScriptTokenKind::KwThen},
    {"ELSE", ScriptTokenKind::KwElse},       {"NOT", ScriptTokenKind::KwNot},
    {"AND", ScriptTokenKind::KwAnd},         {"OR", ScriptTokenKind::KwOr},
    {"XOR", ScriptTokenKind::KwXor},         {"DIV", ScriptTokenKind::KwDiv},
    {"MOD", ScriptTokenKind::KwMod},
};

} // namespace

// The caller must know that a character is left, as the text is indexed here without a bounds
// check. Columns count bytes, so a two-byte UTF-8 character takes two columns.
void ScriptLexer::Advance() {
    // The offset moves first, so Peek below sees the character after c. For CR LF the CR only adds
    // a column and the LF then starts the new line.
    const char c = f_text[f_pos++];
    // CR LF, LF and a lone CR each end one line.
    if (c == '\n' || (c == '\r' && Peek() != '\n')) {
        ++f_line;
        f_column = 1;
    } else {
        ++f_column;
    }
}

void ScriptLexer::SkipBlanksAndComments() {
    for (;;) {
        // The cast keeps bytes from 0x80 up, negative where char is signed, from passing as
        // blanks. A NUL byte inside the text is no blank either, so Next rejects it as '#0'.
        while (!AtEnd() && static_cast<unsigned char>(Peek()) <= ' ' && Peek() != '\0')
            Advance();
        // Stops in front of the line break, which the next round of the outer loop skips as a
        // blank.
        if (Peek() == '/' && Peek(1) == '/') {
            while (!AtEnd() && Peek() != '\n' && Peek() != '\r')
                Advance();
        } else if (Peek() == '{' || (Peek() == '(' && Peek(1) == '*')) {
            // Kept for the error: an unterminated comment is reported where it opens, not at the
            // end of the text.
            const int32_t line = f_line, column = f_column;
            const bool brace = Peek() == '{';
            Advance();
            // Both characters of the opener are consumed before the closer is sought, so the star
            // in "(*)" does not also close the comment.
            if (!brace)
                Advance();
            // Comments do not nest, and each style ends only with its own closer: a "*)" inside
            // braces is plain comment text.
            for (;;) {
                if (AtEnd())
                    throw ScriptSyntaxError::At(line, column, "Unterminated comment");
                if (brace && Peek() == '}') {
                    Advance();
                    break;
                }
                if (!brace && Peek() == '*' && Peek(1) == ')') {
                    Advance();
                    Advance();
                    break;
                }
                Advance();
            }
        } else {
            return;
        }
    }
}

// The position is taken after the skipping, so it marks the token's first character. At the end of
// the text the token keeps its default kind End, and further calls return End again.
ScriptToken ScriptLexer::Next() {
    SkipBlanksAndComments();
    ScriptToken token;
    token.line = f_line;
    token.column = f_column;
    if (AtEnd())
        return token;

    const char c = Peek();
    if (is_letter(c)) {
        const size_t start = f_pos;
        while (!AtEnd() && (is_letter(Peek()) || is_digit(Peek())))
            Advance();
        token.text = std::string(f_text.substr(start, f_pos - start));
        token.upper = ascii_upper(token.text);
        token.kind = ScriptTokenKind::Identifier;
        // Keywords are identifiers whose capitals are in the table: "Begin" keeps that spelling in
        // `text` but gets the kind KwBegin.
        for (const Keyword& kw : kKeywords)
            if (token.upper == kw.upper)
                token.kind = kw.kind;
        return token;
    }
    // A number starts with a digit and has no sign: "-5" gives Minus and then 5, and ".5" gives
    // Dot and then 5.
    if (is_digit(c))
        return ReadNumber(std::move(token));
    if (c == '\'')
        return ReadString(std::move(token));

    // Consumes the symbol's characters and sets the kind; `text` stays empty, as the kind alone
    // identifies a symbol.
    auto symbol = [&](ScriptTokenKind kind, int length) {
        for (int i = 0; i < length; ++i)
            Advance();
        token.kind = kind;
        return token;
    };
    switch (c) {
    case ':':
        // The longer symbol is tried first, otherwise ":=" would come out as a colon and an equal
        // sign. The two characters must touch: ": =" is two tokens.
        return Peek(1) == '=' ? symbol(ScriptTokenKind::Assign, 2) : symbol(ScriptTokenKind::Colon, 1);
    case ';':
        return symbol(ScriptTokenKind::Semicolon, 1);
    case ',':
        return symbol(ScriptTokenKind::Comma, 1);
    case '.':
        return symbol(ScriptTokenKind::Dot, 1);
    // A "(" followed by "*" does not get here, as it was skipped as a comment; the same goes for
    // "//" and the slash below.
    case '(':
        return symbol(ScriptTokenKind::LeftParen, 1);
    case ')':
        return symbol(ScriptTokenKind::RightParen, 1);
    case '+':
        return symbol(ScriptTokenKind::Plus, 1);
    case '-':
        return symbol(ScriptTokenKind::Minus, 1);
    case '*':
        return symbol(ScriptTokenKind::Star, 1);
    case '/':
        return symbol(ScriptTokenKind::Slash, 1);
    case '=':
        return symbol(ScriptTokenKind::Equal, 1);
    case '<':
        if (Peek(1) == '>')
            return symbol(ScriptTokenKind::NotEqual, 2);
        if (Peek(1) == '=')
            return symbol(ScriptTokenKind::LessEqual, 2);
        return symbol(ScriptTokenKind::Less, 1);
    case '>':
        return Peek(1) == '=' ? symbol(ScriptTokenKind::GreaterEqual, 2)
                              : symbol(ScriptTokenKind::Greater, 1);
    default:
        break;
    }
    const unsigned char u = static_cast<unsigned char>(c);
    // Printable ASCII is shown as itself, other bytes as "#" and their decimal value.
    std::string shown = (u >= 0x20 && u < 0x7F) ? std::string(1, c) : "#" + std::to_string(u);
    throw ScriptSyntaxError::InvalidCharacter(token.line, token.column, shown);
}

// Scans the whole literal first and converts it afterwards. "12" becomes an integer, while "1.5",
// "1e3" and whole numbers beyond 32 bits become reals.
ScriptToken ScriptLexer::ReadNumber(ScriptToken token) {
    const size_t start = f_pos;
    bool integral = true;
    while (is_digit(Peek()))
        Advance();
    // "1." followed by something other than a digit stays an integer and a dot, as in "end.".
    if (Peek() == '.' && is_digit(Peek(1))) {
        integral = false;
        Advance();
        while (is_digit(Peek()))
            Advance();
    }
    if (Peek() == 'e' || Peek() == 'E') {
        // Looks past the "e" and an optional sign before consuming them. In "2e-7" the digit is
        // found at offset 2, so two characters are passed and the digits follow. "1end" fails
        // here, since its "e" is taken for an exponent.
        size_t ahead = 1;
        if (Peek(ahead) == '+' || Peek(ahead) == '-')
            ++ahead;
        if (!is_digit(Peek(ahead)))
            throw ScriptSyntaxError::At(token.line, token.column, "Invalid number: exponent without digits");
        integral = false;
        for (size_t i = 0; i < ahead; ++i)
            Advance();
        while (is_digit(Peek()))
            Advance();
    }
    // A number must not run into a name or keyword: "5DIV 2" is an error, "5 DIV 2" is not.
    if (is_letter(Peek()))
        throw ScriptSyntaxError::At(token.line, token.column, "Invalid number: letter after digits");

    const std::string_view digits = f_text.substr(start, f_pos - start);
    token.text = std::string(digits);
    IntegerText integer;
    // 2147483647 is still an integer and 2147483648 falls through to a real. As the sign is a
    // token of its own, the digits of -2147483648 become a real literal too.
    if (integral && read_integer_text(digits, IntegerLimits::Of<int32_t>(), integer) == 0) {
        token.kind = ScriptTokenKind::IntegerLiteral;
        token.intValue = integer.As<int32_t>();
        return token;
    }
    // Too large for an Integer: substituted values of large magnitude are written without
    // decimals, and must still compute.
    long double v = 0;
    if (read_decimal_text(digits, v, DecimalUnderflow::IsError) != 0)
        throw ScriptSyntaxError::At(token.line, token.column, "Invalid number: out of range");
    token.kind = ScriptTokenKind::RealLiteral;
    token.realValue = v;
    return token;
}

// Called with the cursor on the opening quote. A literal must close on the line it starts on.
ScriptToken ScriptLexer::ReadString(ScriptToken token) {
    Advance(); // opening quote
    // Built character by character because doubled quotes shrink to one, so the value can differ
    // from the source text.
    std::string value;
    for (;;) {
        if (AtEnd() || Peek() == '\n' || Peek() == '\r')
            throw ScriptSyntaxError::At(token.line, token.column, "Unterminated string");
        if (Peek() == '\'') {
            // Tested before the quote is taken as the end: 'it''s' gives it's, and '''' gives a
            // single quote.
            if (Peek(1) == '\'') {
                value.push_back('\'');
                Advance();
                Advance();
                continue;
            }
            Advance();
            break;
        }
        value.push_back(Peek());
        Advance();
    }
    // Measures the value after doubled quotes have shrunk; a value of exactly the limit is
    // accepted.
    if (value.size() > kScriptMaxStringLength)
        throw ScriptSyntaxError::At(token.line, token.column, "String literal too long");
    token.kind = ScriptTokenKind::StringLiteral;
    token.text = std::move(value);
    return token;
}

// Words a kind without a token at hand. The switch has no default, so compilers that check enum
// switches can point out a kind added without a text.
const char* script_token_kind_text(ScriptTokenKind kind) {
    switch (kind) {
    case ScriptTokenKind::End:
        return "end of program";
    case ScriptTokenKind::Identifier:
        return "identifier";
    case ScriptTokenKind::IntegerLiteral:
    case ScriptTokenKind::RealLiteral:
        return "number";
    case ScriptTokenKind::StringLiteral:
        return "string";
    case ScriptTokenKind::Assign:
        return "':='";
    case ScriptTokenKind::Semicolon:
        return "';'";
    case ScriptTokenKind::Colon:
        return "':'";
    case ScriptTokenKind::Comma:
        return "','";
    case ScriptTokenKind::Dot:
        return "'.'";
    case ScriptTokenKind::LeftParen:
        return "'('";
    case ScriptTokenKind::RightParen:
        return "')'";
    case ScriptTokenKind::Plus:
        return "'+'";
    case ScriptTokenKind::Minus:
        return "'-'";
    case ScriptTokenKind::Star:
        return "'*'";
    case ScriptTokenKind::Slash:
        return "'/'";
    case ScriptTokenKind::Equal:
        return "'='";
    case ScriptTokenKind::NotEqual:
        return "'<>'";
    case ScriptTokenKind::Less:
        return "'<'";
    case ScriptTokenKind::Greater:
        return "'>'";
    case ScriptTokenKind::LessEqual:
        return "'<='";
    case ScriptTokenKind::GreaterEqual:
        return "'>='";
    case ScriptTokenKind::KwProgram:
        return "'PROGRAM'";
    case ScriptTokenKind::KwUses:
        return "'USES'";
    case ScriptTokenKind::KwBegin:
        return "'BEGIN'";
    case ScriptTokenKind::KwEnd:
        return "'END'";
    case ScriptTokenKind::KwIf:
        return "'IF'";
    case ScriptTokenKind::KwThen:
        return "'THEN'";
    case ScriptTokenKind::KwElse:
        return "'ELSE'";
    case ScriptTokenKind::KwNot:
        return "'NOT'";
    case ScriptTokenKind::KwAnd:
        return "'AND'";
    case ScriptTokenKind::KwOr:
        return "'OR'";
    case ScriptTokenKind::KwXor:
        return "'XOR'";
    case ScriptTokenKind::KwDiv:
        return "'DIV'";
    case ScriptTokenKind::KwMod:
        return "'MOD'";
    }
    return "token";
}

// Words a token that was read. Names and numbers appear as written, keywords in capitals. A string
// literal is only called "string", which keeps its possibly very long contents out of messages.
std::string script_token_description(const ScriptToken& token) {
    switch (token.kind) {
    case ScriptTokenKind::Identifier:
        return "'" + token.text + "'";
    case ScriptTokenKind::IntegerLiteral:
    case ScriptTokenKind::RealLiteral:
        return "'" + token.text + "'";
    case ScriptTokenKind::StringLiteral:
        return "string";
    default:
        return script_token_kind_text(token.kind);
    }
}

} // namespace tv
