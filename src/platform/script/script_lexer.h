// Tokens of the script language, read one at a time from the program text.
#pragma once

#include "platform/exceptions.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

enum class ScriptTokenKind {
    End,
    Identifier,
    IntegerLiteral,
    RealLiteral,
    StringLiteral,
    Assign,    // :=
    Semicolon, // ;
    Colon,     // :
    Comma,     // ,
    Dot,       // .
    LeftParen,
    RightParen,
    Plus,
    Minus,
    Star,
    Slash,
    Equal,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    KwProgram,
    KwUses,
    KwBegin,
    KwEnd,
    KwIf,
    KwThen,
    KwElse,
    KwNot,
    KwAnd,
    KwOr,
    KwXor,
    KwDiv,
    KwMod,
};

struct ScriptToken {
    ScriptTokenKind kind = ScriptTokenKind::End;
    std::string text;  // identifier as written, or the value of a string literal
    std::string upper; // identifier in capitals: names are compared without regard to case
    int32_t intValue = 0;
    long double realValue = 0;
    int32_t line = 1;
    int32_t column = 1;
};

// An error of the program text at a position; the compiler turns it into a diagnostic.
class ScriptSyntaxError : public Exception {
public:
    using Exception::Exception;
    // The error `message` at a line and column of the program text.
    static ScriptSyntaxError At(int32_t line, int32_t column, const std::string& message);
    // "Invalid character '%s'" at a line and column
    static ScriptSyntaxError InvalidCharacter(int32_t line, int32_t column, std::string_view shown);
    int32_t GetLine() const { return f_line; }
    int32_t GetColumn() const { return f_column; }

private:
    int32_t f_line = 1;
    int32_t f_column = 1;
};

class ScriptLexer {
public:
    explicit ScriptLexer(std::string_view text) : f_text(text) {}
    // The next token; throws ScriptSyntaxError on a character or literal the language lacks.
    ScriptToken Next();

private:
    char Peek(size_t ahead = 0) const { return f_pos + ahead < f_text.size() ? f_text[f_pos + ahead] : '\0'; }
    bool AtEnd(size_t ahead = 0) const { return f_pos + ahead >= f_text.size(); }
    void Advance();
    void SkipBlanksAndComments();
    ScriptToken ReadNumber(ScriptToken token);
    ScriptToken ReadString(ScriptToken token);

    std::string_view f_text;
    size_t f_pos = 0;
    int32_t f_line = 1;
    int32_t f_column = 1;
};

std::string script_token_description(const ScriptToken& token);
const char* script_token_kind_text(ScriptTokenKind kind);

} // namespace tv
