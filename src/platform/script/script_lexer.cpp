#include "platform/script/script_lexer.h"

#include "platform/exceptions.h"
#include "platform/script/script_program.h"

#include <charconv>
#include <limits>

namespace tv {

namespace {

bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

std::string to_upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

struct Keyword {
    const char* upper;
    TScriptTokenKind kind;
};

constexpr Keyword kKeywords[] = {
    {"PROGRAM", TScriptTokenKind::KwProgram}, {"USES", TScriptTokenKind::KwUses},
    {"BEGIN", TScriptTokenKind::KwBegin},     {"END", TScriptTokenKind::KwEnd},
    {"IF", TScriptTokenKind::KwIf},           {"THEN", TScriptTokenKind::KwThen},
    {"ELSE", TScriptTokenKind::KwElse},       {"NOT", TScriptTokenKind::KwNot},
    {"AND", TScriptTokenKind::KwAnd},         {"OR", TScriptTokenKind::KwOr},
    {"XOR", TScriptTokenKind::KwXor},         {"DIV", TScriptTokenKind::KwDiv},
    {"MOD", TScriptTokenKind::KwMod},
};

} // namespace

void TScriptLexer::Advance() {
    const char c = text_[pos_++];
    // CR LF, LF and a lone CR each end one line.
    if (c == '\n' || (c == '\r' && Peek() != '\n')) {
        ++line_;
        column_ = 1;
    } else {
        ++column_;
    }
}

void TScriptLexer::SkipBlanksAndComments() {
    for (;;) {
        while (!AtEnd() && static_cast<unsigned char>(Peek()) <= ' ' && Peek() != '\0')
            Advance();
        if (Peek() == '/' && Peek(1) == '/') {
            while (!AtEnd() && Peek() != '\n' && Peek() != '\r')
                Advance();
        } else if (Peek() == '{' || (Peek() == '(' && Peek(1) == '*')) {
            const int32_t line = line_, column = column_;
            const bool brace = Peek() == '{';
            Advance();
            if (!brace)
                Advance();
            for (;;) {
                if (AtEnd())
                    throw TScriptSyntaxError(line, column, "Unterminated comment");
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

TScriptToken TScriptLexer::Next() {
    SkipBlanksAndComments();
    TScriptToken token;
    token.line = line_;
    token.column = column_;
    if (AtEnd())
        return token;

    const char c = Peek();
    if (is_letter(c)) {
        const size_t start = pos_;
        while (!AtEnd() && (is_letter(Peek()) || is_digit(Peek())))
            Advance();
        token.text = std::string(text_.substr(start, pos_ - start));
        token.upper = to_upper(token.text);
        token.kind = TScriptTokenKind::Identifier;
        for (const Keyword& kw : kKeywords)
            if (token.upper == kw.upper)
                token.kind = kw.kind;
        return token;
    }
    if (is_digit(c))
        return ReadNumber(std::move(token));
    if (c == '\'')
        return ReadString(std::move(token));

    auto symbol = [&](TScriptTokenKind kind, int length) {
        for (int i = 0; i < length; ++i)
            Advance();
        token.kind = kind;
        return token;
    };
    switch (c) {
    case ':':
        return Peek(1) == '=' ? symbol(TScriptTokenKind::Assign, 2) : symbol(TScriptTokenKind::Colon, 1);
    case ';':
        return symbol(TScriptTokenKind::Semicolon, 1);
    case ',':
        return symbol(TScriptTokenKind::Comma, 1);
    case '.':
        return symbol(TScriptTokenKind::Dot, 1);
    case '(':
        return symbol(TScriptTokenKind::LeftParen, 1);
    case ')':
        return symbol(TScriptTokenKind::RightParen, 1);
    case '+':
        return symbol(TScriptTokenKind::Plus, 1);
    case '-':
        return symbol(TScriptTokenKind::Minus, 1);
    case '*':
        return symbol(TScriptTokenKind::Star, 1);
    case '/':
        return symbol(TScriptTokenKind::Slash, 1);
    case '=':
        return symbol(TScriptTokenKind::Equal, 1);
    case '<':
        if (Peek(1) == '>')
            return symbol(TScriptTokenKind::NotEqual, 2);
        if (Peek(1) == '=')
            return symbol(TScriptTokenKind::LessEqual, 2);
        return symbol(TScriptTokenKind::Less, 1);
    case '>':
        return Peek(1) == '=' ? symbol(TScriptTokenKind::GreaterEqual, 2)
                              : symbol(TScriptTokenKind::Greater, 1);
    default:
        break;
    }
    const unsigned char u = static_cast<unsigned char>(c);
    std::string shown = (u >= 0x20 && u < 0x7F) ? std::string(1, c) : "#" + std::to_string(u);
    throw TScriptSyntaxError(token.line, token.column, format_message("Invalid character '%s'", {shown}));
}

TScriptToken TScriptLexer::ReadNumber(TScriptToken token) {
    const size_t start = pos_;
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
        size_t ahead = 1;
        if (Peek(ahead) == '+' || Peek(ahead) == '-')
            ++ahead;
        if (!is_digit(Peek(ahead)))
            throw TScriptSyntaxError(token.line, token.column, "Invalid number: exponent without digits");
        integral = false;
        for (size_t i = 0; i < ahead; ++i)
            Advance();
        while (is_digit(Peek()))
            Advance();
    }
    if (is_letter(Peek()))
        throw TScriptSyntaxError(token.line, token.column, "Invalid number: letter after digits");

    const std::string_view digits = text_.substr(start, pos_ - start);
    token.text = std::string(digits);
    if (integral) {
        int64_t v = 0;
        const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        if (res.ec == std::errc() && v <= std::numeric_limits<int32_t>::max()) {
            token.kind = TScriptTokenKind::IntegerLiteral;
            token.intValue = static_cast<int32_t>(v);
            return token;
        }
        // Too large for an Integer: substituted values of large magnitude are written without
        // decimals, and must still compute.
    }
    long double v = 0;
    const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (res.ec != std::errc())
        throw TScriptSyntaxError(token.line, token.column, "Invalid number: out of range");
    token.kind = TScriptTokenKind::RealLiteral;
    token.realValue = v;
    return token;
}

TScriptToken TScriptLexer::ReadString(TScriptToken token) {
    Advance(); // opening quote
    std::string value;
    for (;;) {
        if (AtEnd() || Peek() == '\n' || Peek() == '\r')
            throw TScriptSyntaxError(token.line, token.column, "Unterminated string");
        if (Peek() == '\'') {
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
    if (value.size() > kScriptMaxStringLength)
        throw TScriptSyntaxError(token.line, token.column, "String literal too long");
    token.kind = TScriptTokenKind::StringLiteral;
    token.text = std::move(value);
    return token;
}

const char* ScriptTokenKindText(TScriptTokenKind kind) {
    switch (kind) {
    case TScriptTokenKind::End:
        return "end of program";
    case TScriptTokenKind::Identifier:
        return "identifier";
    case TScriptTokenKind::IntegerLiteral:
    case TScriptTokenKind::RealLiteral:
        return "number";
    case TScriptTokenKind::StringLiteral:
        return "string";
    case TScriptTokenKind::Assign:
        return "':='";
    case TScriptTokenKind::Semicolon:
        return "';'";
    case TScriptTokenKind::Colon:
        return "':'";
    case TScriptTokenKind::Comma:
        return "','";
    case TScriptTokenKind::Dot:
        return "'.'";
    case TScriptTokenKind::LeftParen:
        return "'('";
    case TScriptTokenKind::RightParen:
        return "')'";
    case TScriptTokenKind::Plus:
        return "'+'";
    case TScriptTokenKind::Minus:
        return "'-'";
    case TScriptTokenKind::Star:
        return "'*'";
    case TScriptTokenKind::Slash:
        return "'/'";
    case TScriptTokenKind::Equal:
        return "'='";
    case TScriptTokenKind::NotEqual:
        return "'<>'";
    case TScriptTokenKind::Less:
        return "'<'";
    case TScriptTokenKind::Greater:
        return "'>'";
    case TScriptTokenKind::LessEqual:
        return "'<='";
    case TScriptTokenKind::GreaterEqual:
        return "'>='";
    case TScriptTokenKind::KwProgram:
        return "'PROGRAM'";
    case TScriptTokenKind::KwUses:
        return "'USES'";
    case TScriptTokenKind::KwBegin:
        return "'BEGIN'";
    case TScriptTokenKind::KwEnd:
        return "'END'";
    case TScriptTokenKind::KwIf:
        return "'IF'";
    case TScriptTokenKind::KwThen:
        return "'THEN'";
    case TScriptTokenKind::KwElse:
        return "'ELSE'";
    case TScriptTokenKind::KwNot:
        return "'NOT'";
    case TScriptTokenKind::KwAnd:
        return "'AND'";
    case TScriptTokenKind::KwOr:
        return "'OR'";
    case TScriptTokenKind::KwXor:
        return "'XOR'";
    case TScriptTokenKind::KwDiv:
        return "'DIV'";
    case TScriptTokenKind::KwMod:
        return "'MOD'";
    }
    return "token";
}

std::string ScriptTokenDescription(const TScriptToken& token) {
    switch (token.kind) {
    case TScriptTokenKind::Identifier:
        return "'" + token.text + "'";
    case TScriptTokenKind::IntegerLiteral:
    case TScriptTokenKind::RealLiteral:
        return "'" + token.text + "'";
    case TScriptTokenKind::StringLiteral:
        return "string";
    default:
        return ScriptTokenKindText(token.kind);
    }
}

} // namespace tv
