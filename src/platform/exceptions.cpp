/*
 * Builds the message texts of the program's exceptions. A factory with values passes its pattern
 * and those values to format_message and wraps the result in its own class, while the fixed texts
 * go straight to the constructor. The exception is returned, not raised, so the throw stays with
 * the caller.
 */
#include "platform/exceptions.h"

namespace tv {

std::string format_message(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    auto next = args.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Both placeholders insert text unchanged, so numbers must arrive already converted. The
        // bound on i + 1 lets a '%' at the very end be copied like any other character.
        if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == 's' || pattern[i + 1] == 'd')) {
            if (next != args.end()) {
                out.append(*next);
                ++next;
            }
            // The letter is skipped even when the arguments have run out, so a placeholder without
            // a value vanishes from the text.
            ++i;
        } else {
            out.push_back(pattern[i]);
        }
    }
    return out;
}

EConvertError EConvertError::InvalidInteger(std::string_view text) {
    return EConvertError(format_message("'%s' is not a valid integer value", {text}));
}

EConvertError EConvertError::InvalidDate(std::string_view text) {
    return EConvertError(format_message("'%s' is not a valid date", {text}));
}

EConvertError EConvertError::VariantType(std::string_view from, std::string_view to) {
    return EConvertError(format_message("Could not convert variant of type (%s) into type (%s)", {from, to}));
}

EWriteError EWriteError::CannotWrite(std::string_view file_name, std::string_view reason) {
    return EWriteError(format_message("Cannot write file \"%s\". %s", {file_name, reason}));
}

EFOpenError EFOpenError::CannotOpen(std::string_view file_name) {
    return EFOpenError(format_message("Cannot open file %s", {file_name}));
}

EFOpenError EFOpenError::CannotOpen(std::string_view file_name, std::string_view reason) {
    return EFOpenError(format_message("Cannot open file \"%s\". %s", {file_name, reason}));
}

EFOpenError EFOpenError::CannotCreate(std::string_view file_name) {
    return EFOpenError(format_message("Cannot create file %s", {file_name}));
}

EFOpenError EFOpenError::CannotCreate(std::string_view file_name, std::string_view reason) {
    return EFOpenError(format_message("Cannot create file \"%s\". %s", {file_name, reason}));
}

EListError EListError::IndexOutOfBounds(int64_t index) {
    // The temporary string lives until the end of the full expression, so the view of it stays
    // valid while format_message reads it.
    return EListError(format_message("List index out of bounds (%d)", {std::to_string(index)}));
}

EListError EListError::CapacityOutOfBounds(int64_t capacity) {
    return EListError(format_message("List capacity out of bounds (%d)", {std::to_string(capacity)}));
}

// Hides the inherited function of the same name, whose EListError would slip past a handler for
// EStringListError.
EStringListError EStringListError::IndexOutOfBounds(int64_t index) {
    return EStringListError(format_message("List index out of bounds (%d)", {std::to_string(index)}));
}

EStringListError EStringListError::Duplicates() {
    return EStringListError("String list does not allow duplicates");
}

EStringListError EStringListError::SortedListOperation() {
    return EStringListError("Operation not allowed on sorted list");
}

} // namespace tv
