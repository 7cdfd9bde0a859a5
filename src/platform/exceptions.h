// Exception classes that carry the program's own message texts.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tv {

// Base of every exception the program raises on purpose. The message is the text shown to the user.
// Every exception class derives from it. A message made from a pattern and values is built by a
// static function of its exception class, named after the case (EListError::IndexOutOfBounds),
// which holds the pattern; a fixed text goes to the constructor.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// Replaces each "%s" and "%d" of a message pattern, in order, with the given texts.
// Patterns are the program's own constants, never outside input.
std::string format_message(std::string_view pattern, std::initializer_list<std::string_view> args);

class EStreamError : public Exception {
public:
    using Exception::Exception;
};

class EReadError : public EStreamError {
public:
    EReadError() : EStreamError("Stream read error") {}
    explicit EReadError(const std::string& message) : EStreamError(message) {}
    // "Stream read error" at a known stream position: where the read that failed began.
    static EReadError At(int64_t position) {
        EReadError error;
        error.f_position = position;
        return error;
    }
    // The stream position of the failed read, or -1 when the raiser did not know it.
    int64_t GetPosition() const { return f_position; }

private:
    int64_t f_position = -1;
};

class EWriteError : public EStreamError {
public:
    EWriteError() : EStreamError("Stream write error") {}
    explicit EWriteError(const std::string& message) : EStreamError(message) {}
    // "Cannot write file \"%s\". %s" with the system's reason
    static EWriteError CannotWrite(std::string_view file_name, std::string_view reason);
};

// A file that cannot be created or opened.
class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
    // "Cannot open file %s"
    static EFOpenError CannotOpen(std::string_view file_name);
    // "Cannot open file \"%s\". %s" with the system's reason
    static EFOpenError CannotOpen(std::string_view file_name, std::string_view reason);
    // "Cannot create file %s"
    static EFOpenError CannotCreate(std::string_view file_name);
    // "Cannot create file \"%s\". %s" with the system's reason
    static EFOpenError CannotCreate(std::string_view file_name, std::string_view reason);
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
    // "'%s' is not a valid integer value"
    static EConvertError InvalidInteger(std::string_view text);
    // "'%s' is not a valid date"
    static EConvertError InvalidDate(std::string_view text);
    // "Could not convert variant of type (%s) into type (%s)"
    static EConvertError VariantType(std::string_view from, std::string_view to);
};

class EListError : public Exception {
public:
    using Exception::Exception;
    // "List index out of bounds (%d)"
    static EListError IndexOutOfBounds(int64_t index);
    // "List capacity out of bounds (%d)"
    static EListError CapacityOutOfBounds(int64_t capacity);
};

// Errors of the string list. It derives from the list error so that a caller catching list
// errors sees the string list's index errors too.
class EStringListError : public EListError {
public:
    using EListError::EListError;
    // "List index out of bounds (%d)"
    static EStringListError IndexOutOfBounds(int64_t index);
    // "String list does not allow duplicates"
    static EStringListError Duplicates();
    // "Operation not allowed on sorted list"
    static EStringListError SortedListOperation();
};

} // namespace tv
