// Tokens of the script language, read one at a time from the program text.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tv {

enum class TScriptTokenKind {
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

struct TScriptToken {
    TScriptTokenKind kind = TScriptTokenKind::End;
    std::string text;  // identifier as written, or the value of a string literal
    std::string upper; // identifier in capitals: names are compared without regard to case
    int32_t intValue = 0;
    long double realValue = 0;
    int32_t line = 1;
    int32_t column = 1;
};

// An error of the program text at a position; the compiler turns it into a diagnostic.
class TScriptSyntaxError : public std::runtime_error {
public:
    TScriptSyntaxError(int32_t line, int32_t column, const std::string& message)
        : std::runtime_error(message), line_(line), column_(column) {}
    int32_t GetLine() const { return line_; }
    int32_t GetColumn() const { return column_; }

private:
    int32_t line_;
    int32_t column_;
};

class TScriptLexer {
public:
    explicit TScriptLexer(std::string_view text) : text_(text) {}
    // The next token; throws TScriptSyntaxError on a character or literal the language lacks.
    TScriptToken Next();

private:
    char Peek(size_t ahead = 0) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }
    bool AtEnd(size_t ahead = 0) const { return pos_ + ahead >= text_.size(); }
    void Advance();
    void SkipBlanksAndComments();
    TScriptToken ReadNumber(TScriptToken token);
    TScriptToken ReadString(TScriptToken token);

    std::string_view text_;
    size_t pos_ = 0;
    int32_t line_ = 1;
    int32_t column_ = 1;
};

std::string ScriptTokenDescription(const TScriptToken& token);
const char* ScriptTokenKindText(TScriptTokenKind kind);

} // namespace tv
